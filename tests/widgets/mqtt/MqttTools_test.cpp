/*
 * Tests the MQTT page of the main screen through ScreenFixture's W() widgets. It covers the page
 * layout, client IDs from the fixture clock, filling both topic boxes from the selected device
 * row, mirroring the subscribe box into the publish box, and saving and loading a GBK template
 * file at TemplatePath(). Boxes and Fill read and write the seven boxes in one fixed order, and
 * every seven-item list in these tests follows that order. Template tests read the raw file bytes
 * to check exactly what was written, including line endings and encoding.
 */
#include "mqtt/MqttTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "tests/support/ScreenFixture.h"
#include "tests/support/Typing.h"

namespace quorvane {
namespace {

class MqttToolsTest : public ScreenFixture {
 protected:
  QStringList Boxes() {
    return {W().mqtt地址编辑框->text(), W().mqtt端口编辑框->text(), W().mqtt账号编辑框->text(),
            W().mqtt密码编辑框->text(), W().mqtt_ID编辑框->text(),  W().mqtt订阅编辑框->text(),
            W().mqtt发布编辑框->text()};
  }
  void Fill(const QStringList& texts) {
    ByteLimitedLineEdit* boxes[] = {W().mqtt地址编辑框, W().mqtt端口编辑框, W().mqtt账号编辑框,
                                    W().mqtt密码编辑框, W().mqtt_ID编辑框,  W().mqtt订阅编辑框,
                                    W().mqtt发布编辑框};
    // texts must hold at least seven entries; the loop indexes without checking.
    for (int i = 0; i < 7; ++i) boxes[i]->setText(texts[i]);
  }
  QByteArray TemplateBytes() {
    QFile file(TemplatePath());
    // EXPECT rather than ASSERT: a missing file records a failure and readAll then gives empty
    // bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

TEST_F(MqttToolsTest, PageHasItsPlacesAndNothingOverlaps) {
  Show();
  // The page at tab index 5 is made current after Show so that its children are laid out before
  // their geometry is read.
  W().高级选择夹->setCurrentIndex(5);
  struct Placed {
    QWidget* widget;
    QRect place;
  } rows[] = {
      {W().标签8, {8, 6, 80, 28}},
      {W().mqtt地址编辑框, {96, 7, 520, 28}},
      {W().标签9, {8, 40, 80, 28}},
      {W().mqtt端口编辑框, {96, 41, 264, 28}},
      {W().标签10, {8, 72, 80, 28}},
      {W().mqtt账号编辑框, {96, 73, 520, 28}},
      {W().标签11, {8, 104, 80, 28}},
      {W().mqtt密码编辑框, {96, 105, 520, 28}},
      {W().标签12, {8, 136, 80, 28}},
      {W().mqtt_ID编辑框, {96, 137, 456, 28}},
      {W().mqtt生成按钮, {560, 136, 56, 28}},
      {W().标签13, {8, 168, 80, 28}},
      {W().mqtt订阅编辑框, {96, 169, 456, 28}},
      {W().mqtt填入按钮, {560, 168, 56, 28}},
      {W().标签14, {8, 200, 80, 28}},
      {W().mqtt发布编辑框, {96, 201, 520, 28}},
      {W().mqtt存模板按钮, {632, 216, 72, 28}},
      {W().mqtt使用模板按钮, {712, 216, 72, 28}},
      {W().透明标签9, {646, 9, 304, 21}},
  };
  for (const Placed& row : rows) {
    SCOPED_TRACE(row.widget->objectName().toStdString());
    EXPECT_EQ(row.widget->geometry(), row.place);
  }
  QWidget* page = W().mqtt地址编辑框->parentWidget();
  const QList<QWidget*> children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* a : children) {
    EXPECT_TRUE(page->rect().contains(a->geometry()))
        << a->objectName().toStdString() << " outside the page of " << page->width() << " x "
        << page->height();
    for (QWidget* b : children) {
      // Comparing pointers visits each unordered pair of children once and skips a widget paired
      // with itself.
      if (a < b) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
      }
    }
  }
}

TEST_F(MqttToolsTest, GenerateMakesAClientIdFromTheClock) {
  Click(W().mqtt生成按钮);
  EXPECT_EQ(W().mqtt_ID编辑框->text(), QStringLiteral("ESP_638440848001229952"));
  // The ID depends only on the fixture clock, so repeated clicks within one millisecond give the
  // same ID.
  Click(W().mqtt生成按钮);  // the same millisecond: the same ID
  EXPECT_EQ(W().mqtt_ID编辑框->text(), QStringLiteral("ESP_638440848001229952"));
  // Changing only the millisecond changes only the trailing digits of the ID.
  clock.now.millisecond = 124;
  Click(W().mqtt生成按钮);
  EXPECT_EQ(W().mqtt_ID编辑框->text(), QStringLiteral("ESP_638440848001240064"));
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MqttToolsTest, FillPutsTheBoardIdOrClockDigitsIntoBothTopics) {
  W().mqtt发布编辑框->setText(QStringLiteral("old"));
  // With no row selected, both topics get the same clock-derived digits, and the old publish text
  // is replaced.
  Click(W().mqtt填入按钮);  // no row selected
  EXPECT_EQ(W().mqtt订阅编辑框->text(), QStringLiteral("708488000123"));
  EXPECT_EQ(W().mqtt发布编辑框->text(), QStringLiteral("708488000123"));

  Receive(QStringLiteral("IP,ABC123,10.0.0.2,2.3"));
  Receive(QStringLiteral("IP,客厅,10.0.0.3,2.3"));
  // After two records add rows, the selected row's ID goes into both topics, including a non-ASCII
  // ID.
  screen->devices.SelectRow(1);
  Click(W().mqtt填入按钮);
  EXPECT_EQ(W().mqtt订阅编辑框->text(), QStringLiteral("客厅"));
  EXPECT_EQ(W().mqtt发布编辑框->text(), QStringLiteral("客厅"));
  screen->devices.SelectRow(0);
  Click(W().mqtt填入按钮);
  EXPECT_EQ(W().mqtt发布编辑框->text(), QStringLiteral("ABC123"));
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MqttToolsTest, TypingIntoTheSubscribeBoxIsMirroredButNotTheOtherWay) {
  // Each change copies the whole subscribe text into the publish box. Typing into the publish box
  // does not flow back.
  TypeText(W().mqtt订阅编辑框, QStringLiteral("a"));
  TypeText(W().mqtt订阅编辑框, QStringLiteral("b"));
  EXPECT_EQ(W().mqtt订阅编辑框->text(), QStringLiteral("ab"));
  EXPECT_EQ(W().mqtt发布编辑框->text(), QStringLiteral("ab"));
  TypeText(W().mqtt发布编辑框, QStringLiteral("x"));
  EXPECT_EQ(W().mqtt订阅编辑框->text(), QStringLiteral("ab"));
  EXPECT_EQ(W().mqtt发布编辑框->text(), QStringLiteral("abx"));
}

TEST_F(MqttToolsTest, LoadWithoutAFileAsksForATemplate) {
  Fill(Strings({"h", "1", "a", "p", "c", "s", "o"}));
  Click(W().mqtt使用模板按钮);
  // With no template file, the first box gets a prompt text, the other six are emptied, and no
  // message box appears.
  EXPECT_EQ(Boxes(), Strings({"请先存模板", "", "", "", "", "", ""}));
  EXPECT_TRUE(person.boxes.empty());
}

TEST_F(MqttToolsTest, SaveWritesTheFileAndLoadBringsItBack) {
  Fill(Strings({"代理.local", "1883", "", "pw", "ESP_1", "t1", "t2"}));
  Click(W().mqtt存模板按钮);
  EXPECT_TRUE(person.boxes.empty());
  // The file is GBK with CRLF line endings: one section header, then seven keys in box order. The
  // empty account is written as an empty value.
  EXPECT_EQ(TemplateBytes(), ScreenFixture::Gbk(QStringLiteral(
                                 "[MQTT参数]\r\n地址=代理.local\r\n端口=1883\r\n账号=\r\n"
                                 "密码=pw\r\nID=ESP_1\r\nTopic=t1\r\n发布=t2\r\n")));
  Fill(Strings({"", "", "x", "", "", "", ""}));
  Click(W().mqtt使用模板按钮);
  // The subscribe topic first, then the publish topic, which keeps its stored value.
  EXPECT_EQ(Boxes(), Strings({"代理.local", "1883", "", "pw", "ESP_1", "t1", "t2"}));

  // Saving all-empty boxes and then loading them shows that an empty stored address is kept empty
  // rather than replaced by the prompt.
  Fill(QStringList(7, QString()));
  Click(W().mqtt存模板按钮);
  Fill(Strings({"h", "1", "a", "p", "c", "s", "o"}));
  Click(W().mqtt使用模板按钮);
  EXPECT_EQ(Boxes(), QStringList(7, QString()));  // an empty address stays empty
}

TEST_F(MqttToolsTest, AFailedSaveSaysSo) {
  // Nowhere to write: where the template's folder should be is a file.
  ASSERT_TRUE(QDir(templateDirectory.path()).removeRecursively());
  QFile blocker(templateDirectory.path());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Fill(Strings({"h", "1", "a", "p", "c", "s", "o"}));
  Click(W().mqtt存模板按钮);
  EXPECT_EQ(person.Texts(), Strings({"模板保存失败！"}));
  EXPECT_EQ(Boxes(), Strings({"h", "1", "a", "p", "c", "s", "o"}));
}

TEST_F(MqttToolsTest, AValueWithALineBreakIsNeverWrittenIntoTheTemplate) {
  Fill(Strings({"h", "1", "a", "p", "c", "s", "o"}));
  Click(W().mqtt存模板按钮);
  // A valid save first, so that each refused case can be compared against these exact bytes.
  const QByteArray before = TemplateBytes();
  // A board's record can put anything into the boxes; this one would add a section.
  const struct {
    int box;
    const char* value;
    const char* message;
  } cases[] = {
      {0, "host1\r\n端口=6666\r\n[Other]\r\nx=1", "MQTT服务器地址中含有换行，无法保存到模板！"},
      {3, "pw\nx", "MQTT密码中含有换行，无法保存到模板！"},
      {6, "out\r", "发布订阅中含有换行，无法保存到模板！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    person.boxes.clear();
    QStringList texts = Strings({"h2", "2", "a2", "p2", "c2", "s2", "o2"});
    texts[c.box] = QString::fromUtf8(c.value);
    Fill(texts);
    Click(W().mqtt存模板按钮);
    EXPECT_EQ(person.Texts(), Strings({c.message}));
    // A refused save leaves the file byte-for-byte as it was.
    EXPECT_EQ(TemplateBytes(), before);
  }
}

TEST_F(MqttToolsTest, QuotesAndBlanksComeBackAsTheyWereSaved) {
  // Surrounding blanks, quotes and a percent sign must survive a save and load unchanged in all
  // seven boxes.
  const QStringList values =
      Strings({" broker ", "1883", "\"pa%ss\"", "'pw'", " ID", "t ", "\"\""});
  Fill(values);
  Click(W().mqtt存模板按钮);
  EXPECT_TRUE(person.boxes.empty());
  Fill(QStringList(7, QString()));
  Click(W().mqtt使用模板按钮);
  // The publish box mirrors the subscribe box as it is filled, then takes its own value.
  EXPECT_EQ(Boxes(), values);
}

TEST_F(MqttToolsTest, ALinkToNothingIsRefusedAndCreatesNothing) {
  const QString target = templateDirectory.filePath(QStringLiteral("elsewhere/shared.ini"));
  // The template path becomes a symbolic link to a file in a folder that does not exist.
  ASSERT_TRUE(QFile::link(target, TemplatePath()));
  Fill(Strings({"h", "1", "a", "p", "c", "s", "o"}));
  Click(W().mqtt存模板按钮);
  EXPECT_EQ(person.Texts(), Strings({"模板保存失败！"}));
  // A refused save creates neither the target file nor its folder.
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).path()));

  // A link to an existing file is a shared template: it is written through the link.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
  QFile shared(target);
  ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
  shared.write("[Other]\r\nkeep=1\r\n");
  shared.close();
  person.boxes.clear();
  Click(W().mqtt存模板按钮);
  EXPECT_TRUE(person.boxes.empty());
  // The save keeps the link in place rather than replacing it with a regular file.
  EXPECT_TRUE(QFileInfo(TemplatePath()).isSymLink());
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  // The existing section stays at the start, and the MQTT values go into the same file, as the
  // subscribe box's value under Topic shows.
  EXPECT_TRUE(bytes.startsWith("[Other]\r\nkeep=1\r\n")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("Topic=s")) << bytes.toStdString();
}

}  // namespace
}  // namespace quorvane
