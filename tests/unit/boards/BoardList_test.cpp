#include "boards/BoardList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Writes down what the list tells its view.
struct Recorder : BoardListListener {
  std::vector<std::string> events;
  void BoardsCleared(RetiredBoards&& retired) override {
    events.push_back("cleared " + std::to_string(retired.boards.size()));
  }
  void BoardAdded(int row) override { events.push_back("added " + std::to_string(row)); }
  void BoardChanged(int row) override { events.push_back("changed " + std::to_string(row)); }
  void SelectionChanged(int row) override { events.push_back("selected " + std::to_string(row)); }
};

std::string Address(size_t i) {
  return "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
         std::to_string(i % 256);
}

TEST(BoardList, OneAddressIsOneBoardUpdatedInPlace) {
  BoardList boards;
  Recorder view;
  boards.SetListener(&view);
  EXPECT_EQ(boards.Add({"A", "10.0.0.2", "2.3", false}, "eth0"), BoardList::Outcome::Added);
  EXPECT_EQ(boards.Add({"A", "10.0.0.3", "2.3", false}, "eth0"), BoardList::Outcome::Added);
  // The same board heard again, on another network and with news: one row, updated.
  EXPECT_EQ(boards.Add({"B", "10.0.0.2", "2.4", true}, "wlan0"), BoardList::Outcome::Updated);
  ASSERT_EQ(boards.Count(), 2);
  const ListedBoard& first = boards.Boards()[0];
  EXPECT_EQ(first.answer.id, "B");
  EXPECT_EQ(first.answer.version, "2.4");
  EXPECT_TRUE(first.answer.prohibited);
  EXPECT_EQ(first.interfaceName, "eth0");  // first heard wins
  EXPECT_EQ(boards.RowOf("10.0.0.3"), 1);
  EXPECT_EQ(boards.RowOf("10.0.0.9"), std::nullopt);
  EXPECT_EQ(view.events, (std::vector<std::string>{"added 0", "added 1", "changed 0"}));

  // Thousands of IDs from one address are one board, not a full list.
  BoardList flooded;
  for (int i = 0; i < 12000; ++i) flooded.Add({std::to_string(i), "10.0.0.2", "", false});
  EXPECT_EQ(flooded.Count(), 1);
  EXPECT_EQ(flooded.Boards()[0].answer.id, "11999");
}

TEST(BoardList, AnAddressThatReachesManyBoardsOrNoneIsNoBoard) {
  const std::vector<std::string> searched{"255.255.255.255", "10.77.1.255", "192.168.3.127"};
  const struct {
    const char* ip;
    bool board;
  } cases[] = {
      {"10.77.1.10", true},
      {"192.168.3.128", true},     // the next /25 begins here: not a broadcast
      {"10.77.2.255", true},       // a network nobody searched: an ordinary address to us
      {"127.0.0.2", true},         // the simulator's boards
      {"255.255.255.255", false},  // the limited broadcast
      {"10.77.1.255", false},      // a searched network's broadcast
      {"192.168.3.127", false},    // the same for a /25
      {"224.0.0.1", false},        // multicast
      {"239.255.255.250", false},
      {"0.0.0.0", false},  // "this network"
      {"0.1.2.3", false},
      {"240.0.0.1", false},  // reserved
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ip);
    EXPECT_EQ(CanBeABoardAddress(c.ip, searched), c.board);
    BoardList boards;
    Recorder view;
    boards.SetListener(&view);
    boards.SetSearchedBroadcasts(searched);
    EXPECT_EQ(boards.Add({"X", c.ip, "2.3", false}),
              c.board ? BoardList::Outcome::Added : BoardList::Outcome::NotABoard);
    EXPECT_EQ(boards.Count(), c.board ? 1 : 0);
    EXPECT_EQ(view.events.size(), c.board ? 1u : 0u);
    // The searched networks outlive the clearing that a new search makes.
    boards.Clear();
    EXPECT_EQ(boards.Add({"X", c.ip, "2.3", false}),
              c.board ? BoardList::Outcome::Added : BoardList::Outcome::NotABoard);
  }
}

// A board behind a router is listed with the network it was searched in, once however often it
// answers (the network's broadcast and its own address both reach it); that network's own and
// broadcast addresses are no board's.
TEST(BoardList, ABoardOfANamedNetworkIsListedWithItOnce) {
  BoardList boards;
  boards.SetNamedNetworks(*ParseNetworks("10.2.0.0/24, 10.3.0.0/30"));
  EXPECT_EQ(boards.Add({"A", "10.2.0.7", "2.3", false}, "eth0"), BoardList::Outcome::Added);
  EXPECT_EQ(boards.Add({"A", "10.2.0.7", "2.3", false}, "eth0"), BoardList::Outcome::Updated);
  EXPECT_EQ(boards.Add({"B", "10.3.0.2", "2.3", false}, "eth0"), BoardList::Outcome::Added);
  EXPECT_EQ(boards.Add({"C", "192.168.1.9", "2.3", false}, "eth1"), BoardList::Outcome::Added);
  for (const char* notBoard : {"10.2.0.0", "10.2.0.255", "10.3.0.0", "10.3.0.3"}) {
    SCOPED_TRACE(notBoard);
    EXPECT_EQ(boards.Add({"X", notBoard, "2.3", false}), BoardList::Outcome::NotABoard);
  }
  ASSERT_EQ(boards.Count(), 3);
  EXPECT_EQ(boards.NetworkTextOf(boards.Boards()[0]), "10.2.0.0/24");
  EXPECT_EQ(boards.NetworkTextOf(boards.Boards()[1]), "10.3.0.0/30");
  EXPECT_EQ(boards.NetworkTextOf(boards.Boards()[2]), "");
}

TEST(BoardList, IsBoundedAndStillUpdatesWhenFull) {
  BoardList full;
  for (size_t i = 0; i < kMaxBoards; ++i) {
    ASSERT_EQ(full.Add({"B", Address(i), "", false}), BoardList::Outcome::Added);
  }
  EXPECT_EQ(full.Add({"one more", "11.0.0.1", "", false}), BoardList::Outcome::Full);
  EXPECT_EQ(full.Add({"news", Address(7), "", false}), BoardList::Outcome::Updated);
  EXPECT_EQ(full.Count(), static_cast<int>(kMaxBoards));
  EXPECT_EQ(full.Boards()[7].answer.id, "news");
}

TEST(BoardList, TheSelectionIsTheCurrentBoard) {
  BoardList boards;
  Recorder view;
  boards.SetListener(&view);
  EXPECT_EQ(boards.SelectedAddress(), std::nullopt);
  EXPECT_EQ(boards.SelectedId(), std::nullopt);
  boards.Add({"A01", "10.0.0.2", "2.3", false});
  boards.Add({"a01", "10.0.0.3", "2.3", false});
  boards.Add({"A01", "10.0.0.4", "2.3", false});
  boards.Select(1);
  EXPECT_EQ(boards.SelectedAddress(), "10.0.0.3");
  EXPECT_EQ(boards.SelectedId(), "a01");
  // By ID: whole bytes, letter case and all, the first of several.
  EXPECT_TRUE(boards.SelectById("A01"));
  EXPECT_EQ(boards.SelectedRow(), 0);
  EXPECT_FALSE(boards.SelectById("A0"));
  EXPECT_EQ(boards.SelectedRow(), 0);  // a failed search keeps the selection
  boards.Select(5);                    // no such row: none
  EXPECT_EQ(boards.SelectedRow(), -1);
  boards.Select(2);
  boards.Clear();
  EXPECT_EQ(boards.SelectedRow(), -1);
  EXPECT_EQ(boards.Count(), 0);
  EXPECT_EQ(boards.RowOf("10.0.0.2"), std::nullopt);
  EXPECT_EQ(view.events,
            (std::vector<std::string>{"added 0", "added 1", "added 2", "selected 1", "selected 0",
                                      "selected -1", "selected 2", "cleared 3"}));
}

}  // namespace
}  // namespace quorvane
