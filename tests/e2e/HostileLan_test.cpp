// Whatever answers on the LAN, in a private network namespace: a mixed flood of valid,
// over-long, forged and meaningless datagrams from many addresses against the real link and
// main screen.
#include <gtest/gtest.h>
#include <QTest>

#include <set>

#include "boardpanel/BoardListPanel.h"
#include "link/SearchAnswer.h"
#include "tests/support/LiveScreen.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

class HostileLan : public testing::Test {
 protected:
  void SetUp() override {
    simulator.AddBoard({.id = "REAL", .ip = "127.0.0.2", .record = DefaultRecordFor(2, "")});
    ASSERT_TRUE(simulator.Start());
    live.Open();
  }

  // Sends one batch, then a marker box from the last sender, and waits until the tool has read
  // it all: datagrams from one socket arrive in order. Batches stay small, so that even the
  // stock receive buffer of an unprivileged user holds one.
  void Flood(const std::vector<std::pair<std::string, std::string>>& batch) {
    const size_t boxes = live.person.boxes.size();
    for (const auto& [from, bytes] : batch) simulator.SendAs(from, bytes);
    simulator.SendAs("127.0.0.66", "appz_ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.person.boxes.size() > boxes; }, 10000));
  }

  ReportListView& List() { return *live.W().超级列表框1; }

  // A board's own address, far from the real board's: 127.1.0.0 onward.
  static std::string Stranger(int n) {
    return "127.1." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
  }

  BoardSimulator simulator;
  LiveScreen live;
};

TEST_F(HostileLan, AFloodListsOnlyValidAnswersWithinTheBoundAndNeverFillsTheForm) {
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().RowCount() == 1; }, 3000));
  live.screen->devices.SelectRow(0);  // the real board

  const std::string forged("parameter|1|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|stolen-key");
  const int strangers = static_cast<int>(kMaxBoards) + 500;
  constexpr int kBatch = 100;
  for (int first = 0; first < strangers; first += kBatch) {
    std::vector<std::pair<std::string, std::string>> batch;
    for (int n = first; n < std::min(first + kBatch, strangers); ++n) {
      // Valid answers: each names the address it comes from, and says it twice.
      batch.emplace_back(Stranger(n), "IP,F" + std::to_string(n) + "," + Stranger(n) + ",2.3,0");
      batch.emplace_back(Stranger(n), "IP,F" + std::to_string(n) + "," + Stranger(n) + ",2.3,0");
    }
    // Answers speaking for other addresses are an impostor's, the broadcast address among them.
    batch.emplace_back("127.0.0.66", "IP,BCAST,255.255.255.255,2.5,0");
    batch.emplace_back("127.0.0.66", "IP,IMPOSTOR,127.0.0.2,2.5,0");
    batch.emplace_back("127.0.0.66", "IP,FAR,10.1.2.3,2.3,0");
    batch.emplace_back("127.0.0.66",
                       "IP," + std::string(kMaxSearchCellBytes + 1, 'x') + ",127.0.0.66,2.3");
    batch.emplace_back("127.0.0.66", std::string(65507, '\x81'));
    batch.emplace_back("127.0.0.66", forged);
    batch.emplace_back("127.0.0.66", "ksok");  // a question nobody answers would block: refused
    batch.emplace_back("127.0.0.66", "garbage");
    live.person.answers.push_back(false);
    ASSERT_NO_FATAL_FAILURE(Flood(batch));
  }
  ASSERT_EQ(List().RowCount(), static_cast<int>(kMaxBoards));
  EXPECT_EQ(List().CellText(0, 2), QStringLiteral("REAL"));  // not the impostor's
  std::set<QString> addresses;
  for (int row = 1; row < List().RowCount(); ++row) {
    const QString ip = List().CellText(row, 1);
    ASSERT_EQ(ip.toStdString(), Stranger(row - 1)) << row;  // in the order first heard
    addresses.insert(ip);
  }
  EXPECT_EQ(addresses.size(), kMaxBoards - 1);  // each address once
  // The form shows no forged record: none came from the selected board.
  EXPECT_EQ(live.W().高级选择夹->currentIndex(), 0);
  EXPECT_EQ(live.W().巴法云私钥编辑框->text(), QString());

  // Full: a new board is dropped, a listed one still updates its row.
  Flood({{Stranger(strangers + 1), "IP,LATE," + Stranger(strangers + 1) + ",2.3,0"},
         {Stranger(5), "IP,RENAMED," + Stranger(5) + ",2.4,1"}});
  EXPECT_EQ(List().RowCount(), static_cast<int>(kMaxBoards));
  EXPECT_EQ(List().CellText(6, 2), QStringLiteral("RENAMED"));
  EXPECT_EQ(List().CellText(6, 4), QStringLiteral("已禁止"));

  // The real board's record still comes back when asked, from the real board alone.
  simulator.ClearReceived();
  live.screen->devices.SelectRow(0);
  live.screen->devices.ReadSelectedDevice();
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.W().高级选择夹->currentIndex() == 2; }, 3000));
  ASSERT_EQ(simulator.Received().size(), 1u);
  EXPECT_EQ(simulator.Received()[0].destination, QHostAddress(QStringLiteral("127.0.0.2")));
}

// Answers forged through a raw socket with the source they name: a broadcast, multicast or
// "this network" address, or the searched network's broadcast. Each would seem to come from
// its own board, but a command sent there reaches many boards or none.
class ForgedSources : public HostileLan {
 protected:
  void SetUp() override {
    // A network the search goes to, besides the loopback the simulator answers on.
    live.interfaces = [] {
      return std::vector<NetworkInterface>{{"qf0", true, false, {"10.77.1.255"}}};
    };
    HostileLan::SetUp();
  }
};

TEST_F(ForgedSources, AnswersNamingAnAddressOfManyOrNoBoardsAreNotListed) {
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().RowCount() == 1; }, 3000));
  const size_t boxes = live.person.boxes.size();
  for (const char* forged : {"255.255.255.255", "224.0.0.1", "10.77.1.255", "0.0.0.0",
                             // The same path with an ordinary host's address: it is listed.
                             "127.1.0.9"}) {
    ASSERT_TRUE(BoardSimulator::SendForgedAs(forged, "IP,F," + std::string(forged) + ",2.3,0"))
        << forged << ": a raw socket needs the private namespace's CAP_NET_RAW";
  }
  // The same way, so it arrives after them.
  ASSERT_TRUE(BoardSimulator::SendForgedAs("127.0.0.66", "appz_ok"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.person.boxes.size() > boxes; }, 10000));
  QStringList listed;
  for (int row = 0; row < List().RowCount(); ++row) {
    listed << List().CellText(row, 1);
  }
  EXPECT_EQ(listed, (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.1.0.9")}));
}

}  // namespace
}  // namespace quorvane
