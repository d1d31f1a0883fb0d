// A box opened by a board's answer, on the real link in a private network namespace: the socket
// goes on reading while it is open.
#include <gtest/gtest.h>
#include <QTest>

#include "tests/support/LiveScreen.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

TEST(OpenBox, NewAnswersAreListedWhileAnAnswersBoxIsOpen) {
  BoardSimulator simulator;
  simulator.AddBoard({.id = "A01", .ip = "127.0.0.2", .record = DefaultRecordFor(2, "")});
  ASSERT_TRUE(simulator.Start());
  LiveScreen live;
  ASSERT_NO_FATAL_FAILURE(live.Open());
  ReportListView& list = *live.W().超级列表框1;
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.RowCount() == 1; }, 3000));
  live.screen->devices.SelectRow(0);

  bool listedWhileOpen = false;
  live.person.answers = {false};
  live.person.whileAsking = [&] {
    // The question waits for the person; meanwhile two more boards answer.
    simulator.SendAs("127.0.0.3", "IP,B02,127.0.0.3,2.3,0");
    simulator.SendAs("127.0.0.4", "IP,C03,127.0.0.4,2.3,0");
    listedWhileOpen = QTest::qWaitFor([&] { return list.RowCount() == 3; }, 5000);
  };
  simulator.SendAs("127.0.0.2", "ksok");  // the board's key-lock answer asks a question
  ASSERT_TRUE(QTest::qWaitFor([&] { return !live.person.boxes.empty(); }, 5000));
  EXPECT_TRUE(listedWhileOpen);
  EXPECT_EQ(live.person.boxes.size(), 1u);
  EXPECT_EQ(list.RowCount(), 3);
}

}  // namespace
}  // namespace quorvane
