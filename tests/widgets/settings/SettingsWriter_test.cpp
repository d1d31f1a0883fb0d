/*
 * Drives the settings form through its write button and checks three things: the message the
 * operator gets, where focus lands, and which parameter records reach the link. Each test starts
 * from a shown window with one board listed. ReadBoard loads that board's record into the form and
 * then empties link.sent, so only what the write sends is inspected. Refused input expects one
 * plain box and nothing sent. Accepted input expects a question first, answered from
 * person.answers, before a record goes to the board's address.
 */
#include "settings/SettingsWriter.h"

#include <QScrollBar>
#include <QTest>
#include <functional>

#include "tests/support/PartsFixture.h"
#include "tests/support/Typing.h"

namespace quorvane {
namespace {

class WriteSettings : public PartsFixture {
 protected:
  void SetUp() override {
    Show();
    board.List(QStringLiteral("127.0.0.2"), QStringLiteral("板01"));
  }
  // A board's record shown once it is selected, as an operator would have it.
  void ReadBoard(const QString& record) {
    board.Select(0);
    ReceiveFromSelected(record);
    // Cleared so that whatever selecting or receiving put on the link is not mistaken for output
    // of the write that follows.
    link.sent.clear();
  }
  void Write() { Click(W().确认保存按钮); }
  // Only lines starting with "parameter|" count, so other traffic on the link does not disturb the
  // comparisons of written records.
  std::vector<RecordingLink::Sent> Records() {
    std::vector<RecordingLink::Sent> out;
    for (const auto& s : link.sent) {
      if (s.text.starts_with("parameter|")) out.push_back(s);
    }
    return out;
  }
};

// The cases show the order of the checks. The first case fails every check yet may raise only the
// selection message. Each later case satisfies the checks before its own and fails exactly one.
TEST_F(WriteSettings, ChecksInOrderWithMessageAndFocus) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* message;
    QWidget* focus;  // nullptr: focus stays where the click put it
  } cases[] = {
      {"no row selected wins over everything",
       [&] {
         // The form is cleared as well, so every later check would also fail; the expected message
         // must still be the selection one alone.
         form.ClearSettingsForm();
         board.Select(-1);
       },
       "没有选择设备！请先在列表里面选择被设置设备！", nullptr},
      {"after a search the power message comes first",
       [&] {
         board.Select(0);
         form.ClearSettingsForm();
       },
       "请设置一种上电状态！", nullptr},
      {"custom ID checked and empty",
       [&] {
         board.Select(0);
         form.ClearSettingsForm();
         // Setting power first lets the custom ID check be reached; ticking its box with the ID
         // box empty fails next.
         Click(W().上电开单选框);
         Click(W().自定ID选择框);
       },
       "请输入要设置的自定义ID！", nullptr},
      {"no address mode",
       [&] {
         board.Select(0);
         form.ClearSettingsForm();
         // Only power is set, so the address mode is the first choice still missing.
         Click(W().上电开单选框);
       },
       "请选择一种获取IP的方式！", nullptr},
      {"static with the gateway blank",
       [&] {
         // A fourth record field of 1 loads a static address with IP, gateway and mask filled.
         // Blanking the gateway alone shows that any one empty part is refused.
         ReadBoard(QStringLiteral("parameter|0|2|1|0|ID|10,0,0,5|10,0,0,1|255,0,0,0"));
         W().网关编辑框->SetText(QString());
       },
       "请完整输入静态IP相关的信息！", nullptr},
      {"no work mode",
       [&] {
         board.Select(0);
         // Power and dynamic address are set, leaving the work mode as the first unset choice.
         form.ClearSettingsForm();
         Click(W().上电开单选框);
         Click(W().动态IP单选框);
       },
       "请选择一种工作模式！", nullptr},
      {"TCP client without server address",
       [&] {
         // A mode 1 record carries server address, port and three flags. Clearing the address
         // leaves the page otherwise complete, and focus must move to that box.
         ReadBoard(QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|s|80|1|0|0"));
         W().服务器TCP地址编辑框->clear();
       },
       "请输入TCP服务器地址！", W().服务器TCP地址编辑框},
      {"TCP client without server port",
       [&] {
         ReadBoard(QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|s|80|1|0|0"));
         W().服务器TCP端口编辑框->clear();
       },
       "请输入TCP服务器端口！", W().服务器TCP端口编辑框},
      {"empty Bemfa key",
       [&] {
         // A mode 4 record carries a single key field after the mask.
         ReadBoard(QStringLiteral("parameter|0|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|k"));
         W().巴法云私钥编辑框->clear();
       },
       "请输入巴法云物联网平台的私钥！", W().巴法云私钥编辑框},
      {"MQTT without client ID",
       [&] {
         // A mode 5 record carries host, port, account, password, client ID, subscribe topic and
         // publish topic, in that order.
         ReadBoard(QStringLiteral("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1|a|p|c|s|o"));
         W().mqtt_ID编辑框->clear();
       },
       "请输入MQTT_ClientID！", W().mqtt_ID编辑框},
      {"MQTT publish topic empty",
       [&] {
         ReadBoard(QStringLiteral("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1|a|p|c|s|o"));
         W().mqtt发布编辑框->clear();
       },
       "请输入发布订阅！", W().mqtt发布编辑框},
      {"a bar in the MQTT password",
       [&] {
         ReadBoard(QStringLiteral("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1|a|p|c|s|o"));
         // Record fields are joined by '|', so a bar inside a value would shift every later field;
         // it is refused with focus on the box.
         W().mqtt密码编辑框->setText(QStringLiteral("p|w"));
       },
       "MQTT密码中不能含有字符“|”，请修改！", W().mqtt密码编辑框},
      {"a bar in the server address",
       [&] {
         ReadBoard(QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|s|80|1|0|0"));
         W().服务器TCP地址编辑框->setText(QStringLiteral("a|b"));
       },
       "TCP服务器地址中不能含有字符“|”，请修改！", W().服务器TCP地址编辑框},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    person.boxes.clear();
    link.sent.clear();
    c.prepare();
    // Cleared again after prepare, so the empty-link expectation judges only what Write sends.
    link.sent.clear();
    Write();
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_EQ(person.boxes[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(person.boxes[0].caption, QStringLiteral("信息："));
    EXPECT_FALSE(person.boxes[0].question);
    // Without a box to point at, the focus stays on the button that was pressed.
    EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus : W().确认保存按钮);
    EXPECT_TRUE(link.sent.empty());
  }
}

// A static address no board can use would take the board off the network: refused right
// after the empty check, with the focus in the first offending box.
TEST_F(WriteSettings, AStaticAddressNoBoardCanUseIsRefusedInItsBox) {
  const struct {
    const char* name;
    const char* ip;
    const char* gateway;
    const char* mask;
    Ipv4AddressBox* focus;  // nullptr: accepted, the question is asked
  } cases[] = {
      {"address 0.0.0.0", "0.0.0.0", "10.0.0.1", "255.0.0.0", W().IP编辑框},
      {"multicast address before a bad mask", "224.0.0.1", "10.0.0.1", "0.0.0.0", W().IP编辑框},
      {"gateway 255.255.255.255", "10.0.0.5", "255.255.255.255", "255.0.0.0", W().网关编辑框},
      {"mask with a hole", "10.0.0.5", "10.0.0.1", "255.0.255.0", W().掩码编辑框},
      {"no router", "10.0.0.5", "0.0.0.0", "255.0.0.0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reloads a valid static record, so only the three values set below differ from a
    // form that passes.
    ReadBoard(QStringLiteral("parameter|0|2|1|0|ID|10,0,0,5|10,0,0,1|255,0,0,0"));
    person.boxes.clear();
    W().IP编辑框->SetText(QString::fromUtf8(c.ip));
    W().网关编辑框->SetText(QString::fromUtf8(c.gateway));
    W().掩码编辑框->SetText(QString::fromUtf8(c.mask));
    // Only the accepted case reaches the question. Answering no keeps the link empty, so both
    // kinds of case share the empty-link check.
    if (!c.focus) person.answers = {false};
    Write();
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_TRUE(link.sent.empty());
    // A zero gateway is accepted: the case with no router ends at the question, not at the
    // invalid-address box.
    if (!c.focus) {
      EXPECT_TRUE(person.boxes[0].question);
      continue;
    }
    EXPECT_EQ(person.boxes[0].text, QStringLiteral("静态IP地址、网关或掩码无效，请修改！"));
    EXPECT_EQ(person.boxes[0].caption, QStringLiteral("信息："));
    EXPECT_FALSE(person.boxes[0].question);
    // Exactly one of the three boxes may hold focus: the first offender in the order IP, gateway,
    // mask. In the multicast case the mask is bad too, but focus stays on the IP box.
    for (Ipv4AddressBox* box : {W().IP编辑框, W().网关编辑框, W().掩码编辑框}) {
      EXPECT_EQ(box->hasFocus(), box == c.focus) << box->objectName().toStdString();
    }
  }
}

TEST_F(WriteSettings, AsksThenSendsTheRecordToTheSelectedBoard) {
  ReadBoard(QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|old|80|0|0|0"));
  W().服务器TCP地址编辑框->setText(QStringLiteral("new.example"));
  // 断电记忆 shows up as 2 in the record's first field, in place of the 0 that was read.
  Click(W().断电记忆单选框);
  // One true answer confirms the question. The second box is the success message, which asks
  // nothing.
  person.answers = {true};
  Write();
  ASSERT_EQ(person.boxes.size(), 2u);
  EXPECT_TRUE(person.boxes[0].question);
  EXPECT_EQ(person.boxes[0].text,
            QStringLiteral("确定要保存设备（设备IP：127.0.0.2-设备ID：板01） 的当前设置参数吗？"));
  EXPECT_EQ(person.boxes[0].caption, QStringLiteral("写入储存提示"));
  // Only the power field and the server address differ from the loaded record; port and the three
  // flags pass through as read.
  EXPECT_EQ(
      Records(),
      (std::vector<RecordingLink::Sent>{
          {"parameter|2|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|new.example|80|0|0|0", "127.0.0.2"}}));
  EXPECT_EQ(person.boxes[1].text, QStringLiteral("写入指令发送成功！设备将自动重启生效！"));
  EXPECT_EQ(person.boxes[1].caption, QStringLiteral("信息："));
  // The form is neither cleared nor reloaded.
  EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("new.example"));
}

// 1920x1080 at 150 % is 1280x720 for Qt; a task bar takes the rest.
TEST_F(WriteSettings, OnAScreenSmallerThanTheWindowTheWriteButtonIsReachedByScrolling) {
  ReadBoard(QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|old|80|0|0|0"));
  // 1280x720 less a 40-pixel task bar leaves 680 pixels of height.
  const QRect free(0, 0, 1280, 680);
  W().FitInto(free);
  QCoreApplication::processEvents();
  EXPECT_TRUE(free.contains(W().frameGeometry()));
  QPushButton* write = W().确认保存按钮;
  // Before scrolling, the write button lies wholly outside the shown area.
  EXPECT_TRUE(write->visibleRegion().isEmpty()) << "below the window's edge before scrolling";

  QScrollBar* bar = W().scroller->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  // Scrolling to the end must bring the whole button into view.
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  EXPECT_EQ(write->visibleRegion().boundingRect(), write->rect());
  // childAt at the button's centre returning the button shows that nothing covers it.
  EXPECT_EQ(W().childAt(write->mapTo(&W(), write->rect().center())), write);

  person.answers = {true};
  Write();
  // The record read is sent unchanged, so writing works from the scrolled position.
  EXPECT_EQ(Records(),
            (std::vector<RecordingLink::Sent>{
                {"parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|old|80|0|0|0", "127.0.0.2"}}));
}

TEST_F(WriteSettings, OnAScreenLargeEnoughTheWindowStaysAsItIs) {
  const QRect before = W().geometry();
  // At 1366x768 the 1006x768 frame already fits, so FitInto must leave the geometry as it was and
  // show no scroll bars.
  W().FitInto(QRect(0, 0, 1366, 768));
  QCoreApplication::processEvents();
  EXPECT_EQ(W().geometry(), before);
  EXPECT_FALSE(W().scroller->verticalScrollBar()->isVisible());
  EXPECT_FALSE(W().scroller->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(W().确认保存按钮->visibleRegion().isEmpty());
}

TEST_F(WriteSettings, CancelSendsNothingAndSaysNothing) {
  ReadBoard(QStringLiteral("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"));
  // Answering no ends the write after the question: no record is sent and no further box appears.
  person.answers = {false};
  Write();
  EXPECT_TRUE(link.sent.empty());
  ASSERT_EQ(person.boxes.size(), 1u);
  EXPECT_TRUE(person.boxes[0].question);
}

TEST_F(WriteSettings, AFailedSendIsSilent) {
  ReadBoard(QStringLiteral("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"));
  // The record is still handed to the link once. Without success, no box follows the question.
  link.sendSucceeds = false;
  person.answers = {true};
  Write();
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(person.boxes.size(), 1u);  // only the question
}

TEST_F(WriteSettings, RecordTakesOnlyWhatTheChosenModeWrites) {
  struct Case {
    const char* name;
    QString record;
    std::function<void()> edit;
    std::string expected;
  } cases[] = {
      {"dynamic ignores stale addresses and other pages",
       QStringLiteral("parameter|1|1|1|0|ID|10,0,0,5|10,0,0,1|255,0,0,0|srv|80|1|0|0"),
       [&] {
         // Dynamic mode writes zeros for the three addresses read. Server mode drops the client
         // fields, and text left in the MQTT box is not written.
         Click(W().动态IP单选框);
         W().mqtt地址编辑框->setText(QStringLiteral("not written"));
         Click(W().Server单选框);
       },
       "parameter|1|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"},
      {"no heartbeat chosen becomes Heartbeat",
       QStringLiteral("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"),
       [&] {
         // With no heartbeat radio checked, the record gets 1 right after the port, the value the
         // Heartbeat choice writes.
         CheckOnly(form.HeartbeatRadios(), nullptr);
         Click(W().Client单选框);
         W().服务器TCP地址编辑框->setText(QStringLiteral("s"));
         W().服务器TCP端口编辑框->setText(QStringLiteral("1"));
       },
       "parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|s|1|1|0|0"},
      {"custom ID of blanks travels unchanged",
       QStringLiteral("parameter|0|3|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0"),
       [&] {
         // The two spaces are sent untrimmed as the ID, and the flag after the address mode
         // becomes 1.
         Click(W().自定ID选择框);
         TypeText(W().自定ID编辑框, QStringLiteral("  "));
       },
       "parameter|0|3|0|1|  |0,0,0,0|0,0,0,0|0,0,0,0"},
      {"static addresses in wire form",
       QStringLiteral("parameter|0|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|key"),
       [&] {
         Click(W().静态IP单选框);  // proposes 192.168.7.1 and 255.255.255.0
         // Gateway and mask keep the proposed values. All three addresses are written with commas
         // in place of dots.
         W().IP编辑框->SetText(QStringLiteral("192.168.7.40"));
       },
       "parameter|0|4|1|0|ID|192,168,7,40|192,168,7,1|255,255,255,0|key"},
      {"MQTT with empty account and password, GBK topic",
       QStringLiteral("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|a|p|c|s|o"),
       [&] {
         // Empty account and password leave two empty fields between port and client ID. The
         // subscribe topic is expected as the byte sequence given, not as UTF-8.
         W().mqtt账号编辑框->clear();
         W().mqtt密码编辑框->clear();
         W().mqtt订阅编辑框->setText(QStringLiteral("继电器/in"));  // mirrored into publish
         W().mqtt发布编辑框->setText(QStringLiteral("o"));
       },
       "parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|||c|\xBC\xCC\xB5\xE7\xC6\xF7/in|o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    person.boxes.clear();
    ReadBoard(c.record);
    c.edit();
    person.answers = {true};
    Write();
    // On failure the texts of every box shown are printed, which usually names the check that
    // stopped the write.
    ASSERT_EQ(Records().size(), 1u) << person.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Records()[0].text, c.expected);
  }
}

TEST_F(WriteSettings, ALongValueShownWholeIsWrittenWhole) {
  const std::string password(40000, 'p');  // more than an edit box keeps by default
  ReadBoard(QString::fromStdString("parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|a|" +
                                   password + "|c|s|o"));
  // The box keeps all 40000 characters as loaded, even though its byte limit is 64.
  EXPECT_EQ(W().mqtt密码编辑框->text().size(), 40000);
  person.answers = {true};
  Write();
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].text,
            "parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|a|" + password + "|c|s|o");
}

TEST_F(WriteSettings, HeartbeatChoiceStaysEvenWhenCancelled) {
  ReadBoard(QStringLiteral("parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|s|1|0|0|0"));
  // With no heartbeat checked, the writer checks Heartbeat before asking, so the choice remains
  // after the question is cancelled.
  CheckOnly(form.HeartbeatRadios(), nullptr);
  person.answers = {false};
  Write();
  EXPECT_TRUE(W().Heartbeat心跳单选框->isChecked());
  EXPECT_TRUE(link.sent.empty());
}

}  // namespace
}  // namespace quorvane
