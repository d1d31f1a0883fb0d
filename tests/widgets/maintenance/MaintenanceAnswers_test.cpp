/*
 * Tests how the window reacts to maintenance answers from boards. State answers such as ksok, sdok
 * and appz=0/1 ask a yes/no question and, on OK, send the opposite command to the row selected at
 * that moment. Result answers only inform, and text that does not match exactly is ignored. Each
 * kind of box or window is open at most once: while it is open, more answers of the same kind are
 * dropped, but another kind can still open above it. An accepted password opens the ProhibitWindow
 * as a modal window, and answers that arrive meanwhile nest inside it.
 */
#include "maintenance/MaintenanceAnswers.h"

#include <QTest>

#include "maintenance/ProhibitWindow.h"
#include "tests/support/PartsFixture.h"

namespace quorvane {
namespace {

using Sent = std::vector<RecordingLink::Sent>;

class MaintenanceAnswersTest : public PartsFixture {
 protected:
  void SetUp() override {
    board.List(QStringLiteral("10.0.0.2"), QStringLiteral("A01"));
    board.List(QStringLiteral("10.0.0.3"), QStringLiteral("B02"));
  }
};

TEST_F(MaintenanceAnswersTest, StateAnswersAskAndOkSendsTheOppositeToTheRowSelectedThen) {
  struct Case {
    const char* answer;
    const char* question;
    const char* followUp;
  } cases[] = {
      {"ksok", "当前设备按键没有被锁定状态！可以手动控制开关，是否需要将其锁定禁止使用？", "sd"},
      {"sdok", "当前设备按键已经被锁定！不能手动控制开关，是否需要将其解除锁定？", "ks"},
      {"appz=0", "当前设备【上电30秒自动进入配网状态】是关闭状态，是否要开启？", "appz=1"},
      {"appz=1", "当前设备【上电30秒自动进入配网状态】是开启状态，是否要关闭？", "appz=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    for (int selected : {-1, 1}) {
      for (bool ok : {true, false}) {
        link.sent.clear();
        person.boxes.clear();
        // The selection is cleared first, so that case -1 really has no row even after an earlier
        // case selected one.
        board.Select(-1);
        if (selected >= 0) board.Select(selected);
        person.answers = {ok};
        Receive(QString::fromUtf8(c.answer));
        ASSERT_EQ(person.boxes.size(), 1u);
        EXPECT_TRUE(person.boxes[0].question);
        EXPECT_EQ(person.boxes[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(person.boxes[0].caption, QStringLiteral("状态提示"));
        // The question is asked even without a row, but the follow-up goes out only on OK with a
        // row selected; row 1 makes the target 10.0.0.3.
        const Sent expected = ok && selected >= 0 ? Sent{{c.followUp, "10.0.0.3"}} : Sent{};
        EXPECT_EQ(link.sent, expected) << "selected " << selected << " ok " << ok;
      }
    }
  }
}

TEST_F(MaintenanceAnswersTest, ResultAnswersOnlyInform) {
  struct Case {
    const char* answer;
    const char* message;
    Operator::Icon icon;
  } cases[] = {
      {"password=0", "密码错误", Operator::Icon::Error},
      {"wifi_ok", "修改指令已执行成功！", Operator::Icon::None},
      {"appz_ok", "上电30秒自动进入配网状态设置指令执行成功", Operator::Icon::None},
  };
  board.Select(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    person.boxes.clear();
    Receive(QString::fromUtf8(c.answer));
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_FALSE(person.boxes[0].question);
    EXPECT_EQ(person.boxes[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(person.boxes[0].caption, QStringLiteral("信息："));
    EXPECT_EQ(person.boxes[0].icon, c.icon);
  }
  // Matching is exact: a trailing CRLF, upper case, an unknown appz value or an empty password
  // shows nothing, so the count stays at the last case's single box.
  for (const char* noise : {"wifi_ok\r\n", "WIFI_OK", "appz=2", "password="}) {
    Receive(QString::fromUtf8(noise));
  }
  EXPECT_EQ(person.boxes.size(), 1u);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(person.windows.empty());
}

TEST_F(MaintenanceAnswersTest, AFloodOfOneAnswerOpensOneQuestion) {
  board.Select(0);
  // Answers are used in the order the questions close: the nested appz question takes false, then
  // the outer ksok takes true.
  person.answers = {false, true};  // the inner question is answered first
  person.whileAsking = [this] {
    for (int i = 0; i < 1000; ++i) Receive(QStringLiteral("ksok"));  // dropped: its box is open
    Receive(QStringLiteral("appz=0"));  // another kind may still ask, above it
  };
  Receive(QStringLiteral("ksok"));
  ASSERT_EQ(person.boxes.size(), 2u);
  EXPECT_TRUE(person.boxes[1].text.contains(QStringLiteral("上电30秒")));
  // Only sd went out: the 1000 repeated ksok were dropped and the appz question was refused.
  EXPECT_EQ(link.sent, (Sent{{"sd", "10.0.0.2"}}));  // the appz question was refused
  // Closed again: the next answer asks again.
  person.answers = {false};
  Receive(QStringLiteral("ksok"));
  // Once the first box is closed, the guard is released and the next ksok asks again.
  EXPECT_EQ(person.boxes.size(), 3u);
}

TEST_F(MaintenanceAnswersTest, AResultBoxAndTheProhibitWindowAreOpenOnceAtATime) {
  board.Select(0);
  person.whileShowing = [this] {
    for (int i = 0; i < 100; ++i) Receive(QStringLiteral("wifi_ok"));  // dropped: its box is open
    Receive(QStringLiteral("password=0"));  // another kind may still show, above it
  };
  Receive(QStringLiteral("wifi_ok"));
  // The 100 repeats were dropped while the first box was open, but password=0, a different kind,
  // still showed above it.
  EXPECT_EQ(person.Texts(), Strings({"修改指令已执行成功！", "密码错误"}));
  Receive(QStringLiteral("wifi_ok"));  // closed again: shown again
  EXPECT_EQ(person.boxes.size(), 3u);

  // The scripted window receives 100 more password=1 answers while it is open, then is rejected,
  // so nothing is sent and only one window is recorded.
  person.modalScripts.push_back([this](QDialog& window) {
    for (int i = 0; i < 100; ++i) Receive(QStringLiteral("password=1"));  // dropped
    window.reject();
    return window.result();
  });
  Receive(QStringLiteral("password=1"));
  EXPECT_EQ(person.windows, std::vector<QString>{QStringLiteral("ProhibitWindow")});
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MaintenanceAnswersTest, AcceptedPasswordOpensTheProhibitWindowAndAnswersNestInside) {
  board.Select(0);
  // While the prohibit window waits for the person, a key-lock answer arrives and asks above it.
  person.modalScripts.push_back([this](QDialog& window) {
    person.answers = {true};
    Receive(QStringLiteral("ksok"));
    EXPECT_EQ(link.sent, (Sent{{"sd", "10.0.0.2"}}));
    auto& prohibit = static_cast<ProhibitWindow&>(window);
    prohibit.选择框1->setChecked(true);
    QTest::mouseClick(prohibit.按钮1, Qt::LeftButton);
    return window.result();
  });
  Receive(QStringLiteral("password=1"));
  EXPECT_EQ(person.windows, std::vector<QString>{QStringLiteral("ProhibitWindow")});
  EXPECT_EQ(link.sent, (Sent{{"sd", "10.0.0.2"}, {"prohibit=1", "10.0.0.2"}}));
  EXPECT_EQ(person.Texts().last(),
            QStringLiteral("操作指令发送成功！请重新搜索设备验证是否设置成功！"));
}

}  // namespace
}  // namespace quorvane
