/*
 * Tests how SettingsForm shows pipe-separated "parameter" records from the selected board, and how
 * its own controls react to clicks. From the cases, the fields after "parameter" carry the
 * power-on choice, the mode (which also picks tab page 1 to 5), static or dynamic IP, the
 * custom-ID flag, the ID, three comma-separated addresses, and then a tail that depends on the
 * mode. Records too short for a group, or with unknown digits, leave the controls of that group as
 * they were. ClearSettingsForm resets the form between states. Record ensures that a board is
 * selected so that the form accepts the text.
 */
#include "settings/SettingsForm.h"

#include <QTest>
#include <algorithm>

#include "tests/support/PartsFixture.h"

namespace quorvane {
namespace {

class SettingsFormTest : public PartsFixture {
 protected:
  // A record from the selected board; without a selection a board is listed and selected first.
  void Record(const QString& text) {
    // The form ignores records from unselected boards, so a throwaway board is listed and its row
    // selected. The last index is used because other boards may already be listed.
    if (board.selected < 0) {
      board.List(QStringLiteral("10.9.9.9"), QStringLiteral("T01"));
      board.Select(static_cast<int>(board.boards.size()) - 1);
    }
    ReceiveFromSelected(text);
  }
  QStringList Mqtt() {
    return {W().mqtt地址编辑框->text(), W().mqtt端口编辑框->text(), W().mqtt账号编辑框->text(),
            W().mqtt密码编辑框->text(), W().mqtt_ID编辑框->text(),  W().mqtt订阅编辑框->text(),
            W().mqtt发布编辑框->text()};
  }
  QAbstractButton* CheckedMode() {
    const auto radios = form.ModeRadios();
    const int index = CheckedIndex(radios);
    // CheckedIndex gives a negative index when no mode radio is checked; that case becomes
    // nullptr.
    return index < 0 ? nullptr : radios[static_cast<size_t>(index)];
  }
  int CheckedModeCount() {
    const auto radios = form.ModeRadios();
    // Used to show that exactly one mode radio is checked after each change.
    return static_cast<int>(std::ranges::count_if(radios, [](auto* b) { return b->isChecked(); }));
  }
};

TEST_F(SettingsFormTest, ShowsATcpClientRecord) {
  // The tail holds server address, port, heartbeat kind (2 here), then the two heartbeat flags (1
  // and 0).
  Record(
      QStringLiteral("parameter|1|1|1|1|A01|192,168,1,50|192,168,1,1|255,255,255,0|"
                     "srv.example|8080|2|1|0"));
  EXPECT_TRUE(W().上电开单选框->isChecked());
  EXPECT_FALSE(W().上电关单选框->isChecked());
  EXPECT_TRUE(W().自定ID选择框->isChecked());
  EXPECT_EQ(W().自定ID编辑框->text(), QStringLiteral("A01"));
  EXPECT_FALSE(W().自定ID编辑框->isEnabled());  // only the operator's click enables it
  EXPECT_TRUE(W().静态IP单选框->isChecked());
  EXPECT_FALSE(W().动态IP单选框->isChecked());
  EXPECT_EQ(W().IP编辑框->Text(), QStringLiteral("192.168.1.50"));
  EXPECT_EQ(W().网关编辑框->Text(), QStringLiteral("192.168.1.1"));  // not the PC's 192.168.7.1
  EXPECT_EQ(W().掩码编辑框->Text(), QStringLiteral("255.255.255.0"));
  EXPECT_TRUE(W().IP编辑框->isEnabled());
  EXPECT_EQ(W().高级选择夹->currentIndex(), 1);
  EXPECT_EQ(CheckedMode(), W().Client单选框);
  EXPECT_EQ(CheckedModeCount(), 1);
  EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("srv.example"));
  EXPECT_EQ(W().服务器TCP端口编辑框->text(), QStringLiteral("8080"));
  EXPECT_TRUE(W().ID心跳单选框->isChecked());
  EXPECT_FALSE(W().Heartbeat心跳单选框->isChecked());
  EXPECT_TRUE(W().间隔1小时选择框->isChecked());
  EXPECT_FALSE(W().收不到100秒选择框->isChecked());
}

// All four records come from one selected board in sequence. After each record, the page and the
// single checked radio follow the mode digit, and IP digit 0 means dynamic with a disabled IP box.
TEST_F(SettingsFormTest, ShowsEachModeOnItsPage) {
  struct Case {
    const char* name;
    QString record;
    int page;
    QAbstractButton* radio;
  } cases[] = {
      {"TCP server", QStringLiteral("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"), 2,
       W().Server单选框},
      {"HTTP GET", QStringLiteral("parameter|0|3|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"), 3,
       W().http单选框},
      {"Bemfa", QStringLiteral("parameter|0|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|密钥abc"), 4,
       W().巴法TCP单选框},
      {"MQTT", QStringLiteral("parameter|2|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|||c|in|out"), 5,
       W().MQTT单选框},
  };
  // Selected here so that Record adds no board of its own and the derived texts below use
  // 10.0.0.2.
  board.List(QStringLiteral("10.0.0.2"), QStringLiteral("A01"));
  board.Select(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record(c.record);
    EXPECT_EQ(W().高级选择夹->currentIndex(), c.page);
    EXPECT_EQ(CheckedMode(), c.radio);
    EXPECT_EQ(CheckedModeCount(), 1);
    EXPECT_TRUE(W().动态IP单选框->isChecked());
    EXPECT_FALSE(W().IP编辑框->isEnabled());
  }
  EXPECT_EQ(W().透明标签10->text(), QStringLiteral("设备TCP地址：10.0.0.2    端口：8282"));
  EXPECT_EQ(W().get编辑框->text(), QStringLiteral("http://10.0.0.2/?command=c1"));
  // The Bemfa key from the third record survives the later MQTT record, so a record for one mode
  // leaves the other pages alone.
  EXPECT_EQ(W().巴法云私钥编辑框->text(), QStringLiteral("密钥abc"));
  // The two empty tail fields leave the account and password boxes empty. Power digit 2 checks the
  // third power radio.
  EXPECT_EQ(Mqtt(), (Strings({"h", "1883", "", "", "c", "in", "out"})));
  EXPECT_TRUE(W().断电记忆单选框->isChecked());
}

TEST_F(SettingsFormTest, RecordsCountOnlyFromTheSelectedBoard) {
  const QString record = QStringLiteral("parameter|1|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|forged");
  board.List(QStringLiteral("10.0.0.2"), QStringLiteral("A01"));
  board.List(QStringLiteral("10.0.0.3"), QStringLiteral("B02"));
  // Receive's second argument is the sender IP. Before any selection, the record is ignored.
  Receive(record, QStringLiteral("10.0.0.2"));  // nothing selected: nobody asked
  board.Select(1);
  Receive(record, QStringLiteral("10.0.0.2"));   // another board
  Receive(record, QStringLiteral("10.0.0.66"));  // a stranger
  Receive(record);                               // no known sender
  // None of the four records so far counts: the page stays 0 and the key box stays empty.
  EXPECT_EQ(W().高级选择夹->currentIndex(), 0);
  EXPECT_EQ(W().巴法云私钥编辑框->text(), QString());
  // Only a record from the selected board's IP changes the page and the key.
  Receive(record, QStringLiteral("10.0.0.3"));
  EXPECT_EQ(W().高级选择夹->currentIndex(), 4);
  EXPECT_EQ(W().巴法云私钥编辑框->text(), QStringLiteral("forged"));
}

TEST_F(SettingsFormTest, PartialRecordsChangeOnlyWhatTheyCarry) {
  // Every case starts from the same form full of earlier values: a TCP client record shown
  // over an MQTT one, so both pages hold values.
  auto fillForm = [this] {
    form.ClearSettingsForm();
    Record(QStringLiteral("parameter|1|1|1|1|OLD|10,0,0,5|10,0,0,1|255,0,0,0|old.srv|99|0|1|1"));
    Record(QStringLiteral("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|mh|1|ma|mp|mc|ms|mo"));
    // The second TCP client record ends the fill on page 1, with both the client page and the MQTT
    // page holding values.
    Record(QStringLiteral("parameter|1|1|1|1|OLD|10,0,0,5|10,0,0,1|255,0,0,0|old.srv|99|0|1|1"));
  };

  struct Case {
    const char* name;
    QString record;
    std::function<void()> verify;
  } cases[] = {
      {"five pieces change nothing", QStringLiteral("parameter|2|3|0|0"),
       [&] {
         EXPECT_TRUE(W().上电开单选框->isChecked());
         EXPECT_EQ(W().高级选择夹->currentIndex(), 1);
       }},
      {"static without addresses blanks and enables the boxes",
       QStringLiteral("parameter|2|1|1|0|ID|1,2,3,4"),
       [&] {
         EXPECT_TRUE(W().断电记忆单选框->isChecked());
         EXPECT_TRUE(W().静态IP单选框->isChecked());
         EXPECT_EQ(W().IP编辑框->Text(), QString());
         EXPECT_EQ(W().网关编辑框->Text(), QString());
         EXPECT_TRUE(W().IP编辑框->isEnabled());
         EXPECT_FALSE(W().自定ID选择框->isChecked());
         EXPECT_EQ(W().自定ID编辑框->text(), QString());
         EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("old.srv"));
       }},
      {"TCP client tail too short keeps the page's values",
       QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|new.srv|1"),
       [&] {
         EXPECT_EQ(W().高级选择夹->currentIndex(), 1);
         EXPECT_TRUE(W().Client单选框->isChecked());
         EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("old.srv"));
         EXPECT_TRUE(W().无心跳单选框->isChecked());
         EXPECT_TRUE(W().收不到100秒选择框->isChecked());
       }},
      {"unknown digits leave their controls as they were",
       QStringLiteral("parameter|7|9|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"),
       [&] {
         EXPECT_TRUE(W().上电开单选框->isChecked());
         EXPECT_TRUE(W().Client单选框->isChecked());
         EXPECT_EQ(W().高级选择夹->currentIndex(), 1);
         EXPECT_TRUE(W().动态IP单选框->isChecked());
       }},
      {"unknown heartbeat keeps the heartbeat radios",
       QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|s|2|8|0|0"),
       [&] {
         EXPECT_TRUE(W().无心跳单选框->isChecked());
         EXPECT_FALSE(W().收不到100秒选择框->isChecked());
         EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("s"));
       }},
      {"other modes' pages keep their values",
       QStringLiteral("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"),
       [&] {
         EXPECT_EQ(Mqtt(), (Strings({"mh", "1", "ma", "mp", "mc", "ms", "mo"})));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillForm();
    Record(c.record);
    c.verify();
  }
}

// The record must set the publish box after the subscribe box, or the mirror would overwrite the
// stored publish topic.
TEST_F(SettingsFormTest, PublishTopicOfTheRecordWinsOverAMirrorOfTheSubscribeBox) {
  // Copying subscribe into publish on every change, as the MQTT tools do.
  QObject::connect(W().mqtt订阅编辑框, &QLineEdit::textChanged, W().mqtt发布编辑框,
                   &QLineEdit::setText);
  Record(
      QStringLiteral("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|||c|relay/in|relay/out"));
  EXPECT_EQ(W().mqtt发布编辑框->text(), QStringLiteral("relay/out"));
  form.ClearSettingsForm();
  // The mirror copies the emptied subscribe box into the publish box, and the publish box also
  // stays empty.
  EXPECT_EQ(W().mqtt发布编辑框->text(), QString());
}

TEST_F(SettingsFormTest, ClearLeavesOnlyTheDefaultHeartbeat) {
  Record(QStringLiteral("parameter|1|1|1|1|A|10,0,0,5|10,0,0,1|255,0,0,0|s|9|2|1|1"));
  W().返回内容标签->setText(QStringLiteral("返回：200 OK"));
  W().get编辑框->setText(QStringLiteral("http://x/?command=c1"));
  W().巴法云私钥编辑框->setText(QStringLiteral("k"));
  W().透明标签10->setText(QStringLiteral("设备TCP地址：1.2.3.4    端口：8282"));
  W().自定ID编辑框->setEnabled(true);
  // Controls are set by hand before clearing, so that each one's reset (or survival) can be
  // checked.
  form.ClearSettingsForm();

  EXPECT_EQ(W().高级选择夹->currentIndex(), 0);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           W().上电关单选框, W().上电开单选框, W().断电记忆单选框, W().自定ID选择框,
           W().静态IP单选框, W().动态IP单选框, W().Client单选框, W().Server单选框, W().http单选框,
           W().巴法TCP单选框, W().MQTT单选框, W().无心跳单选框, W().ID心跳单选框,
           W().间隔1小时选择框, W().收不到100秒选择框}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_FALSE(b->isChecked());
  }
  // The only control left checked after clearing.
  EXPECT_TRUE(W().Heartbeat心跳单选框->isChecked());
  for (QLineEdit* box : std::initializer_list<QLineEdit*>{
           (W().自定ID编辑框), W().服务器TCP地址编辑框, W().服务器TCP端口编辑框, W().get编辑框,
           W().巴法云私钥编辑框}) {
    EXPECT_EQ(box->text(), QString());
  }
  EXPECT_EQ(Mqtt(), QStringList(7, QString()));
  EXPECT_EQ(W().IP编辑框->Text(), QString());
  EXPECT_EQ(W().返回内容标签->text(), QString());
  // Enabled states and the TCP server caption stay.
  EXPECT_TRUE(W().IP编辑框->isEnabled());
  EXPECT_TRUE(W().自定ID编辑框->isEnabled());
  EXPECT_EQ(W().透明标签10->text(), QStringLiteral("设备TCP地址：1.2.3.4    端口：8282"));
}

TEST_F(SettingsFormTest, ModeRadioClicksTurnPagesAndFillDerivedTexts) {
  Show();
  Click(W().Server单选框);
  EXPECT_EQ(W().高级选择夹->currentIndex(), 2);
  // With no row selected, the device-address part of the label shows a fixed placeholder.
  EXPECT_EQ(W().透明标签10->text(), QStringLiteral("设备TCP地址：设备IP    端口：8282"));
  Click(W().http单选框);
  EXPECT_EQ(W().高级选择夹->currentIndex(), 3);
  EXPECT_EQ(W().get编辑框->text(), QStringLiteral("http://设备IP地址/?command=c1"));
  EXPECT_EQ(CheckedModeCount(), 1);

  // Once a row is selected, both derived texts use that row's IP.
  board.List(QStringLiteral("10.1.1.8"), QStringLiteral("A"));
  board.Select(0);
  Click(W().Server单选框);
  EXPECT_EQ(W().透明标签10->text(), QStringLiteral("设备TCP地址：10.1.1.8    端口：8282"));
  Click(W().http单选框);
  EXPECT_EQ(W().get编辑框->text(), QStringLiteral("http://10.1.1.8/?command=c1"));

  W().mqtt地址编辑框->setText(QStringLiteral("kept"));
  const int pages[] = {1, 4, 5};
  QAbstractButton* radios[] = {W().Client单选框, W().巴法TCP单选框, W().MQTT单选框};
  for (int i = 0; i < 3; ++i) {
    Click(radios[i]);
    EXPECT_EQ(W().高级选择夹->currentIndex(), pages[i]);
    EXPECT_TRUE(radios[i]->isChecked());
    EXPECT_EQ(CheckedModeCount(), 1);
  }
  // Switching modes turns pages only and leaves the MQTT boxes' contents alone.
  EXPECT_EQ(W().mqtt地址编辑框->text(), QStringLiteral("kept"));
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(SettingsFormTest, StaticIpClickProposesTheGatewayOfThisPc) {
  Show();
  Record(QStringLiteral("parameter|0|2|1|0|ID|10,0,0,5|10,0,0,254|255,0,0,0"));
  Click(W().动态IP单选框);
  EXPECT_FALSE(W().IP编辑框->isEnabled());
  // Turning dynamic on disables the box but keeps the address from the record.
  EXPECT_EQ(W().IP编辑框->Text(), QStringLiteral("10.0.0.5"));  // contents stay
  Click(W().静态IP单选框);
  EXPECT_TRUE(W().IP编辑框->isEnabled());
  EXPECT_TRUE(W().网关编辑框->isEnabled());
  EXPECT_EQ(W().IP编辑框->Text(), QStringLiteral("10.0.0.5"));
  // Clicking static proposes gateway and mask from the fixture host's addresses, replacing the
  // record's gateway.
  EXPECT_EQ(W().网关编辑框->Text(), QStringLiteral("192.168.7.1"));  // 127.0.1.1 skipped
  EXPECT_EQ(W().掩码编辑框->Text(), QStringLiteral("255.255.255.0"));

  // With only a loopback address there is nothing to propose: the typed gateway stays, while the
  // mask is still set.
  host.addresses = {"127.0.0.1"};
  W().网关编辑框->SetText(QStringLiteral("10.0.0.254"));
  Click(W().静态IP单选框);
  EXPECT_EQ(W().网关编辑框->Text(), QStringLiteral("10.0.0.254"));
  EXPECT_EQ(W().掩码编辑框->Text(), QStringLiteral("255.255.255.0"));
}

TEST_F(SettingsFormTest, CustomIdCheckBoxEnablesAndEmptiesItsBox) {
  Show();
  Record(QStringLiteral("parameter|0|2|0|1|A01|0,0,0,0|0,0,0,0|0,0,0,0"));
  // A record can check the custom-ID box and fill the ID, but it leaves the edit box disabled.
  EXPECT_FALSE(W().自定ID编辑框->isEnabled());
  EXPECT_EQ(W().自定ID编辑框->text(), QStringLiteral("A01"));
  // Unchecking by click both disables and empties the box.
  Click(W().自定ID选择框);  // unchecked now
  EXPECT_FALSE(W().自定ID编辑框->isEnabled());
  EXPECT_EQ(W().自定ID编辑框->text(), QString());
  Click(W().自定ID选择框);  // checked again
  // Checking again enables the box without bringing back the old ID.
  EXPECT_TRUE(W().自定ID编辑框->isEnabled());
  EXPECT_EQ(W().自定ID编辑框->text(), QString());
}

}  // namespace
}  // namespace quorvane
