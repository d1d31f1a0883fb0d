#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "maintenance/PasswordWindow.h"
#include "maintenance/ProhibitWindow.h"
#include "maintenance/SearchIdWindow.h"
#include "maintenance/WifiWindow.h"
#include "tests/support/PartsFixture.h"
#include "tests/support/Typing.h"

namespace quorvane {
namespace {

using Sent = std::vector<RecordingLink::Sent>;

class MaintenanceWindows : public PartsFixture {
 protected:
  void SetUp() override {
    board.List(QStringLiteral("10.0.0.2"), QStringLiteral("A01"));
    board.List(QStringLiteral("10.0.0.3"), QStringLiteral("a01"));
    board.List(QStringLiteral("10.0.0.4"), QStringLiteral("A01"));
    board.List(QStringLiteral("10.0.0.5"), QStringLiteral("A011"));
    board.Select(0);
  }
  // Builds a new BoardAccess over the fixture members for each window. Tests that substitute their
  // own link (TimedLink, FailSecond) build the BoardAccess themselves instead.
  BoardAccess Access() { return BoardAccess{board, link, person}; }
  // True only after accept(). A window that is still open or was rejected keeps a result other
  // than Accepted and reads false.
  static bool Closed(const QDialog& window) { return window.result() == QDialog::Accepted; }
  // Shown and active, as the person sees it: only then does a dialog give Enter to a button.
  static void ShowActive(QDialog& window, QWidget* focus) {
    window.show();
    window.activateWindow();
    // A fatal assertion here returns only from this helper, so the calling test goes on running
    // after a failure.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focus->setFocus();
  }
};

// One expected child of a dialog: the member pointer, its objectName, the expected caption, and
// its exact geometry relative to the dialog.
struct Control {
  QWidget* widget;
  const char* name;
  const char* caption;  // nullptr for an edit box
  QRect place;
};

// Checks that the window is top-level with the given title and size. For each control, it checks
// that the objectName lookup yields that very member and that the geometry is exact. Labels must
// be plain text, and edit boxes must start empty with normal echo. The caption is compared only
// when non-null, which is why edit boxes pass nullptr.
void ExpectLayout(const QDialog& window, const char* caption, QSize size,
                  const std::vector<Control>& controls) {
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(caption));
  EXPECT_EQ(window.size(), size);
  EXPECT_EQ(window.parentWidget(), nullptr);
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    // findChild returns the first child with that name, so equality also shows that no other child
    // carries the same objectName ahead of this member.
    EXPECT_EQ(window.findChild<QWidget*>(QString::fromUtf8(c.name)), c.widget);
    EXPECT_EQ(c.widget->geometry(), c.place);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(c.widget)) {
      text = label->text();
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    } else if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
      text = button->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
      EXPECT_EQ(edit->text(), QString());
      EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);  // passwords show as typed
    }
    if (c.caption) {
      EXPECT_EQ(text, QString::fromUtf8(c.caption));
    }
  }
}

// Three windows are 333 x 196 and the prohibit window is 380 x 250. Every rect is in pixels
// relative to its dialog.
TEST_F(MaintenanceWindows, HaveTheirCaptionsSizesAndControls) {
  PasswordWindow password(Access());
  ExpectLayout(password, "设备密码验证", {333, 196},
               {{password.标签1, "标签1", "验证密码", {34, 31, 56, 24}},
                {password.编辑框1, "编辑框1", nullptr, {98, 31, 184, 28}},
                {password.按钮1, "按钮1", "确定", {127, 93, 80, 32}},
                {password.标签2, "标签2", "设备初始密码：5937", {8, 142, 312, 24}}});
  ProhibitWindow prohibit(Access());
  ExpectLayout(prohibit, "设置禁止", {380, 250},
               {{prohibit.选择框1, "选择框1", "禁止设置（隐藏参数）", {128, 40, 160, 24}},
                {prohibit.标签1, "标签1", "修改密码", {32, 113, 64, 28}},
                {prohibit.编辑框1, "编辑框1", nullptr, {104, 113, 168, 28}},
                {prohibit.标签2, "标签2", "留空不改", {280, 112, 64, 28}},
                {prohibit.按钮1, "按钮1", "确认设置", {148, 173, 80, 32}}});
  EXPECT_FALSE(prohibit.选择框1->isChecked());
  WifiWindow wifi(Access());
  ExpectLayout(wifi, "修改WiFi连接", {333, 196},
               {{wifi.标签3, "标签3", "不支持中文WiFi名称", {128, 8, 176, 16}},
                {wifi.标签1, "标签1", "新WiFi名称（SSID）", {8, 31, 112, 24}},
                {wifi.编辑框1, "编辑框1", nullptr, {122, 31, 184, 28}},
                {wifi.标签2, "标签2", "新WiFi密码", {40, 72, 72, 24}},
                {wifi.编辑框2, "编辑框2", nullptr, {122, 72, 184, 28}},
                {wifi.按钮1, "按钮1", "确定修改", {119, 125, 89, 32}}});
  SearchIdWindow search(Access());
  ExpectLayout(search, "寻找设备ID", {333, 196},
               {{search.标签1, "标签1", "设备ID", {26, 31, 56, 24}},
                {search.编辑框1, "编辑框1", nullptr, {82, 31, 206, 28}},
                {search.按钮1, "按钮1", "搜索", {127, 93, 80, 32}}});
}

TEST_F(MaintenanceWindows, PasswordWindowSendsOnButtonAndEnter) {
  {
    PasswordWindow window(Access());
    ShowActive(window, window.编辑框1);
    // Enter reaches the default button only because ShowActive made the window active. With an
    // empty box it yields one message and no datagram.
    QTest::keyClick(window.编辑框1, Qt::Key_Return);  // empty
    EXPECT_EQ(person.Texts(), Strings({"密码不能为空！"}));
    EXPECT_TRUE(link.sent.empty());
    EXPECT_FALSE(Closed(window));

    QTest::keyClicks(window.编辑框1, QStringLiteral("  "));  // blanks travel unchanged
    QTest::keyClick(window.编辑框1, Qt::Key_Return);
    // Two blanks count as a non-empty password and are sent untrimmed to the selected row's IP.
    EXPECT_EQ(link.sent, (Sent{{"password=  ", "10.0.0.2"}}));
    EXPECT_TRUE(Closed(window));
  }
  // Both recorders are emptied so that the second block's expectations count only its own traffic.
  link.sent.clear();
  person.boxes.clear();
  {
    PasswordWindow window(Access());
    QTest::keyClicks(window.编辑框1, QStringLiteral("5937"));
    // Sending fails only from this point. RecordingLink still records the attempt, which is why
    // the datagram appears below even though the send fails.
    link.sendSucceeds = false;
    QTest::mouseClick(window.按钮1, Qt::LeftButton);
    EXPECT_EQ(person.Texts(), Strings({"指令发送失败！"}));
    EXPECT_FALSE(Closed(window));
    // A failed send leaves the typed password in place for another try.
    EXPECT_EQ(window.编辑框1->text(), QStringLiteral("5937"));
    EXPECT_EQ(link.sent, (Sent{{"password=5937", "10.0.0.2"}}));
  }
}

// The flag datagram always comes first, as prohibit=0 or prohibit=1 from the check box. The
// szpassword datagram follows only when the box is non-empty. The box holds at most 4 bytes, so
// typing "12345" yields "1234". Every successful case ends with the same success message and an
// accepted window.
TEST_F(MaintenanceWindows, ProhibitWindowSendsFlagThenNewPassword) {
  struct Case {
    const char* name;
    bool tick;
    const char* typed;
    Sent sent;
  } cases[] = {
      {"unticked at once", false, "", {{"prohibit=0", "10.0.0.2"}}},
      {"ticked, no password", true, "", {{"prohibit=1", "10.0.0.2"}}},
      {"a fifth character has no effect",
       false,
       "12345",
       {{"prohibit=0", "10.0.0.2"}, {"szpassword=1234", "10.0.0.2"}}},
  };
  // Each case gets a new window and empty recorders, so the state of the check box and earlier
  // sends cannot carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.sent.clear();
    person.boxes.clear();
    ProhibitWindow window(Access());
    window.选择框1->setChecked(c.tick);
    QTest::keyClicks(window.编辑框1, QString::fromUtf8(c.typed));
    QTest::mouseClick(window.按钮1, Qt::LeftButton);
    EXPECT_EQ(link.sent, c.sent);
    EXPECT_TRUE(Closed(window));
    EXPECT_EQ(person.Texts(), Strings({"操作指令发送成功！请重新搜索设备验证是否设置成功！"}));
  }
  link.sent.clear();
  person.boxes.clear();
  ProhibitWindow window(Access());
  QTest::keyClicks(window.编辑框1, QStringLiteral("99"));
  // Enter on the password box triggers the same two sends as the button; ShowActive is not used
  // here.
  QTest::keyClick(window.编辑框1, Qt::Key_Return);
  EXPECT_EQ(link.sent, (Sent{{"prohibit=0", "10.0.0.2"}, {"szpassword=99", "10.0.0.2"}}));
  // Checked on a temporary window, separate from the one clicked above.
  EXPECT_EQ(ProhibitWindow(Access()).编辑框1->MaxBytes(), 4);
}

TEST_F(MaintenanceWindows, ProhibitWindowPausesBetweenTheTwoCommands) {
  // Stamps each send with milliseconds elapsed since the clock was started, then records it as
  // usual.
  struct TimedLink : RecordingLink {
    bool SendCommand(const std::string& text, const std::string& ip) override {
      atMs.push_back(clock.elapsed());
      return RecordingLink::SendCommand(text, ip);
    }
    QElapsedTimer clock;
    std::vector<qint64> atMs;
  } timed;
  timed.clock.start();
  ProhibitWindow window(BoardAccess{board, timed, person});
  QTest::keyClicks(window.编辑框1, QStringLiteral("1"));
  QTest::mouseClick(window.按钮1, Qt::LeftButton);
  ASSERT_EQ(timed.atMs.size(), 2u);
  // The two sends must be at least 100 ms apart. For example, sends at 3 ms and 105 ms pass, while
  // sends at 3 ms and 50 ms fail.
  EXPECT_GE(timed.atMs[1] - timed.atMs[0], 100);
}

TEST_F(MaintenanceWindows, ProhibitWindowReportsEachFailedSend) {
  link.sendSucceeds = false;
  ProhibitWindow first(Access());
  QTest::keyClicks(first.编辑框1, QStringLiteral("1"));
  QTest::mouseClick(first.按钮1, Qt::LeftButton);
  // The flag datagram failed, so the second datagram is never attempted.
  EXPECT_EQ(link.sent, (Sent{{"prohibit=0", "10.0.0.2"}}));  // no new password after a failure
  EXPECT_EQ(person.Texts(), Strings({"禁止指令发送失败！"}));
  EXPECT_FALSE(Closed(first));

  // The second datagram fails: the first has gone out all the same.
  struct FailSecond : RecordingLink {
    bool SendCommand(const std::string& text, const std::string& ip) override {
      RecordingLink::SendCommand(text, ip);
      // The count already includes this send, so the first call returns true (1 < 2) and the
      // second returns false (2 < 2 fails).
      return sent.size() < 2;
    }
  } failSecond;
  // The link list needs no clearing because failSecond keeps its own sent vector.
  person.boxes.clear();
  ProhibitWindow second(BoardAccess{board, failSecond, person});
  QTest::keyClicks(second.编辑框1, QStringLiteral("1"));
  QTest::mouseClick(second.按钮1, Qt::LeftButton);
  EXPECT_EQ(failSecond.sent.size(), 2u);
  EXPECT_EQ(person.Texts(), Strings({"修改密码指令发送失败！"}));
  EXPECT_FALSE(Closed(second));
}

// Each case has exactly one fault, so the order of the checks is not tested. On success, one
// datagram carries "wifi=", the SSID in GBK, "|", then the password with its blanks kept. Because
// "|" separates the two values, it is refused in either field.
TEST_F(MaintenanceWindows, WifiWindowChecksSendsAndRefusesTheSeparator) {
  struct Case {
    const char* name;
    const char* ssid;
    const char* password;
    const char* message;  // nullptr: sent and closed
  } cases[] = {
      {"no SSID", "", "pw", "请输入正确的WiFi名称"},
      {"no password", "home", "", "请输入正确的WiFi器密码"},
      {"bar in the SSID", "a|b", "c", "WiFi名称中不能含有字符“|”，请修改！"},
      {"bar in the password", "ab", "c|d", "WiFi密码中不能含有字符“|”，请修改！"},
      {"both filled", "家里 WiFi", " pw ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.sent.clear();
    person.boxes.clear();
    WifiWindow window(Access());
    TypeText(window.编辑框1, QString::fromUtf8(c.ssid));
    TypeText(window.编辑框2, QString::fromUtf8(c.password));
    // The window is made active after typing, so that Enter could reach a default button if one
    // were bound.
    ShowActive(window, window.编辑框2);
    QTest::keyClick(window.编辑框2, Qt::Key_Return);  // Enter is not bound here
    EXPECT_TRUE(link.sent.empty());
    QTest::mouseClick(window.按钮1, Qt::LeftButton);
    if (c.message) {
      EXPECT_EQ(person.Texts(), Strings({c.message}));
      EXPECT_TRUE(link.sent.empty());
      EXPECT_FALSE(Closed(window));
    } else {
      // A successful WiFi send shows no message box, unlike the prohibit window.
      EXPECT_TRUE(person.boxes.empty());
      const std::string gbkSsid = "\xBC\xD2\xC0\xEF WiFi";  // 家里 in GBK
      EXPECT_EQ(link.sent, (Sent{{"wifi=" + gbkSsid + "| pw ", "10.0.0.2"}}));
      EXPECT_TRUE(Closed(window));
    }
  }
}

// NUL, CR/LF, tab and DEL are each refused with a message naming the field. Nothing is sent, the
// window stays open, and focus moves to the offending box.
TEST_F(MaintenanceWindows, ControlCharactersAreRefusedBeforeAnythingIsSent) {
  // A pasted or scripted value: the board would cut it at a NUL or take a line break as its end.
  const QString nul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
  struct Case {
    const char* name;
    // A factory returning the dialog as a QDialog, so one loop covers three window types.
    std::function<std::unique_ptr<QDialog>(BoardAccess)> open;
    const char* box;  // the edit box that gets the value; the other one holds "ok"
    QString value;
    const char* message;
  } cases[] = {
      {"WiFi name", [](BoardAccess a) { return std::make_unique<WifiWindow>(a); }, "编辑框1", nul,
       "WiFi名称中不能含有控制字符，请修改！"},
      {"WiFi password", [](BoardAccess a) { return std::make_unique<WifiWindow>(a); }, "编辑框2",
       QStringLiteral("pw\r\n"), "WiFi密码中不能含有控制字符，请修改！"},
      {"access password", [](BoardAccess a) { return std::make_unique<PasswordWindow>(a); },
       "编辑框1", QStringLiteral("59\t37"), "密码中不能含有控制字符，请修改！"},
      {"new password", [](BoardAccess a) { return std::make_unique<ProhibitWindow>(a); }, "编辑框1",
       QStringLiteral("1\x7f"), "新密码中不能含有控制字符，请修改！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.sent.clear();
    person.boxes.clear();
    std::unique_ptr<QDialog> window = c.open(Access());
    // Every edit box whose name starts with the prefix gets a valid value, so only the case's
    // value can trigger the refusal.
    for (auto* edit :
         window->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^编辑框")))) {
      edit->setText(QStringLiteral("ok"));
    }
    auto* box = window->findChild<QLineEdit*>(QString::fromUtf8(c.box));
    // setText skips keystroke handling, so the refusal has to come from the check on click.
    box->setText(c.value);  // as a paste puts it
    // Focus starts on the button, so the final focus check shows that the window itself moved
    // focus to the box.
    ShowActive(*window, window->findChild<QPushButton*>(QStringLiteral("按钮1")));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
    EXPECT_EQ(person.Texts(), Strings({c.message}));
    EXPECT_TRUE(link.sent.empty());
    EXPECT_FALSE(Closed(*window));
    EXPECT_EQ(QApplication::focusWidget(), box);
  }
}

TEST_F(MaintenanceWindows, WifiWindowWithoutRowOrWithFailedSendStaysSilentAndOpen) {
  link.sendSucceeds = false;
  WifiWindow failing(Access());
  QTest::keyClicks(failing.编辑框1, QStringLiteral("n"));
  QTest::keyClicks(failing.编辑框2, QStringLiteral("p"));
  QTest::mouseClick(failing.按钮1, Qt::LeftButton);
  // A failed WiFi send is attempted once and leaves the window open.
  EXPECT_EQ(link.sent.size(), 1u);
  EXPECT_FALSE(Closed(failing));

  link.sent.clear();
  // With no selected row, nothing is sent. person.boxes is never cleared in this test, so the
  // emptiness check covers the failed send above as well.
  board.Select(-1);
  WifiWindow noRow(Access());
  QTest::keyClicks(noRow.编辑框1, QStringLiteral("n"));
  QTest::keyClicks(noRow.编辑框2, QStringLiteral("p"));
  QTest::mouseClick(noRow.按钮1, Qt::LeftButton);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(person.boxes.empty());
}

// "A0" does not match A01 (whole match only). "a01" picks row 1, not row 0 (case-sensitive). "A01"
// picks row 0, not row 2 (first match). The selection is reset to 2 before each case, so a miss
// leaves it at 2 and a hit moves it.
TEST_F(MaintenanceWindows, SearchSelectsTheFirstWholeCaseSensitiveMatchWithoutReading) {
  struct Case {
    const char* id;
    int selected;  // -1: not found
  } cases[] = {
      {"A01", 0}, {"a01", 1}, {"A0", -1}, {"A011", 3}, {"B", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    person.boxes.clear();
    board.Select(2);
    SearchIdWindow window(Access());
    QTest::keyClicks(window.编辑框1, QString::fromUtf8(c.id));
    ShowActive(window, window.编辑框1);
    QTest::keyClick(window.编辑框1, Qt::Key_Return);  // Enter is not bound here
    // Enter alone must not change the selection.
    EXPECT_EQ(board.selected, 2);
    QTest::mouseClick(window.按钮1, Qt::LeftButton);
    if (c.selected < 0) {
      EXPECT_EQ(person.Texts(), Strings({"未找到相关设备"}));
      EXPECT_FALSE(Closed(window));
      EXPECT_EQ(board.selected, 2);
    } else {
      EXPECT_TRUE(person.boxes.empty());
      EXPECT_TRUE(Closed(window));
      EXPECT_EQ(board.selected, c.selected);
    }
  }
  // Across all five cases, the search changes only the selection and sends no datagram.
  EXPECT_TRUE(link.sent.empty());  // selecting reads nothing

  SearchIdWindow empty(Access());
  QTest::mouseClick(empty.按钮1, Qt::LeftButton);
  // The boxes were not cleared after the loop, so last() picks this window's message rather than
  // the one left by the final not-found case.
  EXPECT_EQ(person.Texts().last(), QStringLiteral("设备ID不能为空"));
}

TEST_F(MaintenanceWindows, WithoutASelectedRowNothingIsSent) {
  // Without a selected row, both windows must send nothing, show nothing and stay open.
  board.Select(-1);
  PasswordWindow password(Access());
  QTest::keyClicks(password.编辑框1, QStringLiteral("5937"));
  QTest::mouseClick(password.按钮1, Qt::LeftButton);
  ProhibitWindow prohibit(Access());
  QTest::mouseClick(prohibit.按钮1, Qt::LeftButton);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_FALSE(Closed(password));
  EXPECT_FALSE(Closed(prohibit));
}

}  // namespace
}  // namespace quorvane
