/*
 * Tests the right-click maintenance menu on the device list. The fixture lists two boards; Choose
 * selects a row, queues a menu caption for the scripted operator and pops the menu up. Each entry
 * acts on the selected row: it may send a command to the row's IP, copy its ID or IP to the
 * clipboard, ask for confirmation or open a modal window. Windows are played by queued scripts,
 * and questions are answered from person.answers in order. Without a selected row, most entries do
 * nothing at all.
 */
#include "maintenance/MaintenanceMenu.h"

#include <QAction>
#include <QTest>

#include "tests/support/PartsFixture.h"

namespace quorvane {
namespace {

using Sent = std::vector<RecordingLink::Sent>;

class PopupMenu : public PartsFixture {
 protected:
  void SetUp() override {
    board.List(QStringLiteral("10.0.0.2"), QStringLiteral("A01"));
    board.List(QStringLiteral("10.0.0.3"), QStringLiteral("厨房"));
  }

  // The popup opened on the row (the device list opens it on a right click), then the entry
  // chosen from it.
  void Choose(int row, const QString& caption) {
    board.Select(row);
    person.menuChoices.push_back(caption);
    maintenance.Popup(QPoint(300, 180));
  }

  // Plays a window by closing it at once, as the title-bar button does.
  void CloseNextWindow() {
    person.modalScripts.push_back([](QDialog& window) {
      window.reject();
      return window.result();
    });
  }

  MaintenanceMenu& Menu() { return maintenance; }
};

TEST_F(PopupMenu, HasItsEntriesInOrderWithSeparators) {
  QStringList captions;
  // Separators are recorded as "-"; every real entry must have no shortcut, be enabled and not be
  // checkable.
  for (QAction* action : Menu().Menu().actions()) {
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_TRUE(action->shortcut().isEmpty());
    EXPECT_FALSE(action->isCheckable());
    EXPECT_TRUE(action->isEnabled());
  }
  // The upgrade caption carries trailing spaces, and Choose must pass it with those spaces to find
  // the entry.
  EXPECT_EQ(captions, Strings({"搜索ID", "-", "复制ID", "-", "复制IP", "-", "重启设备", "-",
                               "设置禁止", "-", "修改WiFi连接", "-", "解锁开关", "-",
                               "上电配网状态", "-", "强制升级固件       "}));
  EXPECT_EQ(Menu().Menu().title(), QStringLiteral("复制"));
}

TEST_F(PopupMenu, EachEntryActsOnTheRowItWasOpenedOn) {
  struct Case {
    const char* entry;
    // script runs before Choose, so that any window script is already queued when the entry opens
    // its window.
    std::function<void()> script;  // what the person will answer
    Sent sent;
    QStringList boxes;
    std::vector<QString> windows;
    QStringList clipboard;
  } cases[] = {
      {"复制ID", [] {}, {}, Strings({"ID已复制"}), {}, Strings({"厨房"})},
      {"复制IP", [] {}, {}, Strings({"IP已复制"}), {}, Strings({"10.0.0.3"})},
      {"重启设备", [] {}, {{"rest", "10.0.0.3"}}, Strings({"重启指令发送成功"}), {}, {}},
      {"解锁开关", [] {}, {{"qh", "10.0.0.3"}}, {}, {}, {}},
      {"上电配网状态", [] {}, {{"appz=?", "10.0.0.3"}}, {}, {}, {}},
      {"搜索ID", [this] { CloseNextWindow(); }, {}, {}, {QStringLiteral("SearchIdWindow")}, {}},
      {"设置禁止", [this] { CloseNextWindow(); }, {}, {}, {QStringLiteral("PasswordWindow")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    link.sent.clear();
    person.boxes.clear();
    person.windows.clear();
    person.clipboard.clear();
    c.script();
    Choose(1, QString::fromUtf8(c.entry));
    EXPECT_EQ(link.sent, c.sent);
    EXPECT_EQ(person.Texts(), c.boxes);
    EXPECT_EQ(person.windows, c.windows);
    EXPECT_EQ(person.clipboard, c.clipboard);
    // No action changes the selected row.
    EXPECT_EQ(board.selected, 1);
  }
}

TEST_F(PopupMenu, FailuresShowNothing) {
  // When the send fails, neither restart nor upgrade shows its result box; only the two upgrade
  // questions appear.
  link.sendSucceeds = false;
  Choose(0, QStringLiteral("重启设备"));
  person.answers = {true, true};
  Choose(0, QStringLiteral("强制升级固件       "));
  EXPECT_EQ(link.sent, (Sent{{"rest", "10.0.0.2"}, {"OTA", "10.0.0.2"}}));
  EXPECT_EQ(person.boxes.size(), 2u);  // the two upgrade questions, no result box
  person.boxes.clear();

  // A clipboard failure on copy shows no box at all.
  person.clipboardWorks = false;
  Choose(0, QStringLiteral("复制ID"));
  EXPECT_TRUE(person.boxes.empty());
}

TEST_F(PopupMenu, UpgradeNeedsBothConfirmations) {
  const QString first = QStringLiteral("升级固件有风险！建议没有问题情况下勿升级！确认要升级吗？");
  const QString second =
      QStringLiteral("升级过程中请勿断网断电！否则将导致无法开机！确认设备已经连接互联网了吗？");
  struct Case {
    const char* name;
    // Answers are taken from the front of the deque, one for each question asked.
    std::deque<bool> answers;
    QStringList questions;
    Sent sent;
  } cases[] = {
      {"Cancel at the first", {false}, {first}, {}},
      {"Cancel at the second", {true, false}, {first, second}, {}},
      {"OK at both", {true, true}, {first, second}, {{"OTA", "10.0.0.2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.sent.clear();
    person.boxes.clear();
    person.answers = c.answers;
    Choose(0, QStringLiteral("强制升级固件       "));
    EXPECT_EQ(link.sent, c.sent);
    QStringList questions;
    for (const auto& box : person.boxes) {
      if (box.question) {
        questions << box.text;
        EXPECT_EQ(box.caption, QStringLiteral("提示"));
      }
    }
    EXPECT_EQ(questions, c.questions);
  }
  // Boxes are cleared per case, so these are the last case's two questions followed by its result
  // box.
  ASSERT_EQ(person.boxes.size(), 3u);
  EXPECT_EQ(person.boxes[2].caption, QStringLiteral("提示"));
  EXPECT_EQ(person.boxes[2].text,
            QStringLiteral("升级指令已发送成功！升级过程根据网速一般在30-60秒左右，升级完成后如搜索"
                           "不出设备请重新配网！"));
}

TEST_F(PopupMenu, WifiWindowOpensOnlyAfterTheWarning) {
  // Refusing the warning opens no window; accepting it opens WifiWindow, which sends nothing by
  // itself.
  person.answers = {false};
  Choose(0, QStringLiteral("修改WiFi连接"));
  EXPECT_TRUE(person.windows.empty());
  ASSERT_EQ(person.boxes.size(), 1u);
  EXPECT_EQ(person.boxes[0].caption, QStringLiteral("谨慎操作"));
  EXPECT_TRUE(
      person.boxes[0].text.startsWith(QStringLiteral("修改WiFi连接会导致设备连接到新WiFi")));

  person.answers = {true};
  CloseNextWindow();
  Choose(0, QStringLiteral("修改WiFi连接"));
  EXPECT_EQ(person.windows, std::vector<QString>{QStringLiteral("WifiWindow")});
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(PopupMenu, WithoutASelectedRowOnlySearchAndTheWifiWarningDoAnything) {
  // With no row selected, copying, restart, prohibit and both queries show and send nothing.
  board.Select(-1);
  Menu().CopyId();
  Menu().CopyIp();
  Menu().Restart();
  Menu().SetProhibit();
  Menu().QueryKeyLock();
  Menu().QueryConfigMode();
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_TRUE(person.windows.empty());
  EXPECT_TRUE(person.clipboard.isEmpty());

  person.answers = {true, true};
  // The upgrade still asks both questions before it looks for a row, and then sends nothing.
  Menu().ForceUpgrade();  // asks both questions, then finds no board
  EXPECT_EQ(person.boxes.size(), 2u);

  // SearchId and ChangeWifi do not need a row, so both windows open.
  CloseNextWindow();
  Menu().SearchId();
  person.answers = {true};
  CloseNextWindow();
  Menu().ChangeWifi();
  EXPECT_EQ(person.windows,
            (std::vector<QString>{QStringLiteral("SearchIdWindow"), QStringLiteral("WifiWindow")}));
  EXPECT_TRUE(link.sent.empty());
}

}  // namespace
}  // namespace quorvane
