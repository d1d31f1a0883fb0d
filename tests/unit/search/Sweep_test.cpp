#include "search/Sweep.h"

#include <gtest/gtest.h>

#include "search/SearchTargets.h"
#include "tests/support/RecordingLink.h"

namespace quorvane {
namespace {

std::vector<NamedNetwork> Networks(const char* text) { return *ParseNetworks(text); }

TEST(Sweep, BroadcastsFirstThenEveryHostPaced) {
  Sweep sweep(Networks("10.2.0.0/30, 10.3.0.0/29"), false, 1000);
  RecordingLink link;
  sweep.SendDue(link, 0);  // only the first is due at the start
  ASSERT_EQ(link.sent.size(), 1u);
  sweep.SendDue(link, 2'200'000);  // at 1,000 a second, 5% under: one every 1.053 ms
  ASSERT_EQ(link.sent.size(), 3u);
  sweep.SendDue(link, 1'000'000'000);
  EXPECT_TRUE(sweep.Done());
  std::vector<std::string> targets;
  for (const auto& sent : link.sent) {
    EXPECT_EQ(sent.text, "ss");
    targets.push_back(sent.ip);
  }
  EXPECT_EQ(targets,
            (std::vector<std::string>{"10.2.0.3", "10.3.0.7", "10.2.0.1", "10.2.0.2", "10.3.0.1",
                                      "10.3.0.2", "10.3.0.3", "10.3.0.4", "10.3.0.5", "10.3.0.6"}));
  // The last of ten datagrams at 1,000 a second leaves 9.47 ms after the first.
  EXPECT_EQ(sweep.DueNs(9), 9'473'684);
}

TEST(Sweep, BroadcastOnlyAndThisMachinesOwnBroadcastsLeftOut) {
  std::uint32_t own = 0;
  ASSERT_TRUE(ParseDottedAddress("10.0.1.255", own));
  Sweep broadcasts(Networks("10.2.0.0/24, 10.3.0.0/24"), true, 2000);
  EXPECT_EQ(broadcasts.Datagrams().size(), 2u);
  // A named /20 that holds this machine's own /24: its broadcast address is never swept.
  Sweep wide(Networks("10.0.0.0/20"), false, 2000, {own});
  EXPECT_EQ(wide.Datagrams().size(), 1u + 4094u - 1u);
  for (const SweepDatagram& datagram : wide.Datagrams()) EXPECT_NE(datagram.address, own);
  EXPECT_EQ(wide.NetworkOf(own), 0);
  EXPECT_EQ(wide.Broadcasts(), std::vector<std::string>{"10.0.15.255"});
  // This machine's networks as the search sees them: their broadcast and their own address.
  const std::set<std::uint32_t> local =
      LocalBroadcasts({{"eth0", true, false, {"10.0.1.255"}, {}, {"10.0.1.0"}}});
  Sweep around(Networks("10.0.0.0/20"), false, 2000, local);
  for (const SweepDatagram& datagram : around.Datagrams()) {
    EXPECT_NE(DottedAddress(datagram.address), "10.0.1.0");
    EXPECT_NE(DottedAddress(datagram.address), "10.0.1.255");
  }
  EXPECT_EQ(around.Datagrams().size(), 1u + 4094u - 2u);
}

TEST(Sweep, ADatagramTheLinkRefusesIsCounted) {
  Sweep sweep(Networks("10.2.0.0/30"), false, 2000);
  RecordingLink link;
  link.sendSucceeds = false;
  sweep.SendDue(link, 1'000'000'000);
  EXPECT_TRUE(sweep.Done());
  EXPECT_EQ(sweep.Unsent(), 2u);  // the two hosts; the broadcast went
}

// A stall of the caller does not turn into a burst: a hundredth of a second's worth at most,
// then the pace again from there.
TEST(Sweep, AfterAStallTheRestKeepsItsPace) {
  Sweep sweep(Networks("10.2.0.0/24"), false, 1000);
  RecordingLink link;
  sweep.SendDue(link, 1'000'000'000);  // a second late: 255 were due
  EXPECT_EQ(link.sent.size(), 10u);
  EXPECT_EQ(sweep.NextDueNs(), 1'000'000'000 + sweep.DueNs(1));
  sweep.SendDue(link, 1'000'000'000 + sweep.DueNs(1));
  EXPECT_EQ(link.sent.size(), 11u);
  sweep.SendDue(link, 1'000'000'000 + sweep.DueNs(5) + 1000);  // a microsecond for rounding
  EXPECT_EQ(link.sent.size(), 15u);
}

}  // namespace
}  // namespace quorvane
