// The real link on the product's ports against the board simulator program, inside a private
// network namespace.
#include <gtest/gtest.h>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <set>

#include "tests/support/Printers.h"

#include "tests/support/LiveScreen.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

// Fixture that starts the board simulator program, waits until its output says "ready 8113", and
// only then opens the screen, so the first search already has boards to answer it; TearDown kills
// the process and waits for it.
class Discovery : public testing::Test {
 protected:
  void SetUp() override {
    simulator.setProgram(QStringLiteral(QUORVANE_BOARDSIM));
    // Each "--board" starts a new board's options. The first board carries "--prohibit", which the
    // test expects as its row's status, and the third reports version 1.9, below 2.0.
    simulator.setArguments({
        QStringLiteral("--board"),    QStringLiteral("127.0.0.2"), QStringLiteral("--id"),
        QStringLiteral("A01"),        QStringLiteral("--version"), QStringLiteral("2.3"),
        QStringLiteral("--prohibit"), QStringLiteral("--board"),   QStringLiteral("127.0.0.3"),
        QStringLiteral("--id"),       QStringLiteral("厨房"),      QStringLiteral("--version"),
        QStringLiteral("2.0"),        QStringLiteral("--board"),   QStringLiteral("127.0.0.4"),
        QStringLiteral("--id"),       QStringLiteral("OLD"),       QStringLiteral("--version"),
        QStringLiteral("1.9"),
    });
    simulator.start();
    ASSERT_TRUE(simulator.waitForStarted(5000));
    // The streamed log shows what the simulator printed when the wait times out.
    ASSERT_TRUE(WaitForLog(QStringLiteral("ready 8113"))) << log.toStdString();

    live.Open();
  }

  void TearDown() override {
    simulator.kill();
    simulator.waitForFinished();
  }

  // Each poll appends all new output to log rather than replacing it, so lines read during one
  // wait can still be found by later waits. Returns false after 5 seconds.
  bool WaitForLog(const QString& line) {
    return QTest::qWaitFor(
        [&] {
          log += QString::fromUtf8(simulator.readAllStandardOutput());
          return log.contains(line);
        },
        5000);
  }

  QProcess simulator;
  QString log;
  LiveScreen live;
};

TEST_F(Discovery, SearchListsEveryBoardAndAClickReadsTheClickedOne) {
  ReportListView& list = *live.W().超级列表框1;
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  // The simulator prints each datagram as sender, destination, hex bytes and text: here the
  // broadcast "ss" (7373) from port 8114.
  ASSERT_TRUE(WaitForLog(QStringLiteral("recv 0.0.0.0:8114 -> 255.255.255.255 7373 ss")))
      << log.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.RowCount() == 3; }, 3000));

  auto row = [&](int r) {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << list.CellText(r, c);
    return cells;
  };
  // Rows can arrive in any order, so each expected row is looked up instead of checked at a fixed
  // index.
  QList<QStringList> rows = {row(0), row(1), row(2)};
  EXPECT_TRUE(rows.contains(Strings({"设备信息", "127.0.0.2", "A01", "2.3", "已禁止"})));
  EXPECT_TRUE(rows.contains(Strings({"设备信息", "127.0.0.3", "厨房", "2.0", "允许"})));
  EXPECT_TRUE(rows.contains(Strings({"设备信息", "127.0.0.4", "OLD", "1.9", "允许"})));

  // Rows are found by their address cell, because their order is unknown.
  for (int r = 0; r < 3; ++r) {
    if (list.CellText(r, 1) == QStringLiteral("127.0.0.3")) live.ClickRow(r);
  }
  // Exactly the four bytes "read", from port 8114 to the clicked board's address.
  ASSERT_TRUE(WaitForLog(QStringLiteral("recv 127.0.0.1:8114 -> 127.0.0.3 72656164 read")))
      << log.toStdString();

  for (int r = 0; r < 3; ++r) {
    if (list.CellText(r, 1) == QStringLiteral("127.0.0.4")) live.ClickRow(r);
  }
  // Clicking the 1.9 board must show exactly one box, and the rest of the test checks that it sent
  // nothing.
  ASSERT_EQ(live.person.boxes.size(), 1u);
  EXPECT_TRUE(live.person.boxes[0].text.startsWith(QStringLiteral("固件版本低于2.0的设备")));
  // A later read of another board is a marker: whatever the 1.9 click sent would precede it.
  for (int r = 0; r < 3; ++r) {
    if (list.CellText(r, 1) == QStringLiteral("127.0.0.2")) live.ClickRow(r);
  }
  ASSERT_TRUE(WaitForLog(QStringLiteral("-> 127.0.0.2 72656164 read"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("-> 127.0.0.4"))) << log.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("recv ")), 3) << log.toStdString();
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// However fast the answers of a new search are read, the rows of the search before are gone
// before the first of them is listed: a list never mixes two searches.
TEST(DiscoveryOfMany, ASearchClearsTheOldRowsBeforeAnyNewAnswerIsListed) {
  constexpr int kBoards = 600;  // more than one turn of the link
  BoardSimulator simulator;
  for (int i = 0; i < kBoards; ++i) {
    simulator.AddBoard({.id = "Old" + std::to_string(i), .ip = BoardAddress(i)});
  }
  ASSERT_TRUE(simulator.Start());
  LiveScreen live;
  ASSERT_NO_FATAL_FAILURE(live.Open());
  ReportListView& list = *live.W().超级列表框1;
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.RowCount() == kBoards; }, 5000));

  // New ids make every answer to the second search tell itself apart from the rows of the first.
  for (int i = 0; i < kBoards; ++i)
    simulator.Board(BoardAddress(i))->id = "New" + std::to_string(i);
  std::vector<std::string> events;
  int mixed = 0;
  // Runs on every reset, removal and insertion and counts any row whose id does not start with
  // "New". An old row left beside newly inserted ones adds to mixed.
  const auto check = [&](const char* event) {
    events.push_back(event);
    for (int row = 0; row < list.RowCount(); ++row) {
      if (!list.CellText(row, BoardTableModel::kId).startsWith(QStringLiteral("New"))) {
        ++mixed;
      }
    }
  };
  QAbstractItemModel* model = list.model();
  // Declared after events and mixed, so it is destroyed first and its connections end before the
  // lambdas could touch freed data.
  QObject watching;  // ends the watch before what it writes to goes
  QObject::connect(model, &QAbstractItemModel::modelReset, &watching, [&] { check("cleared"); });
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &watching, [&] { check("cleared"); });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &watching, [&] { check("listed"); });
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  // Waiting for the last row to read "New" makes sure the whole second search was listed, not just
  // the row count.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return list.RowCount() == kBoards &&
               list.CellText(kBoards - 1, BoardTableModel::kId).startsWith(u"New");
      },
      5000));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "cleared");
  EXPECT_EQ(mixed, 0) << "rows of the old search were listed beside new answers";
  // A second clear would mean the list was wiped again partway through the search.
  EXPECT_EQ(std::count(events.begin(), events.end(), "cleared"), 1);
}

// The simulator's many boards: 127.0.0.2 onward, never an x.x.x.255, each address once.
TEST(SimulatedBoardAddresses, FollowOnePerIndexPassingOverEveryBroadcast) {
  const std::pair<size_t, const char*> known[] = {{0, "127.0.0.2"},   {252, "127.0.0.254"},
                                                  {253, "127.0.1.0"}, {507, "127.0.1.254"},
                                                  {508, "127.0.2.0"}, {50000, "127.0.196.22"}};
  for (const auto& [index, address] : known) EXPECT_EQ(BoardAddress(index), address) << index;
  std::set<std::string> seen;
  for (size_t i = 0; i < 70000; ++i) {
    const std::string address = BoardAddress(i);
    ASSERT_FALSE(address.ends_with(".255")) << i;
    // A failed insert into the set means the address was already produced by an earlier index.
    ASSERT_TRUE(seen.insert(address).second) << address;
  }
}

}  // namespace
}  // namespace quorvane
