/*
 * Checks how the search turns the machine's interfaces into broadcast targets and how SendSearch
 * sends to them through a RecordingLink that fails the broadcasts the test lists.
 */
#include "fleet/SearchTargets.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingLink.h"

namespace quorvane {
namespace {

// Each case the target list must handle: loopback, eth0 repeating one broadcast address, an
// interface that is down and one with no broadcast address.
const std::vector<NetworkInterface> kMachine = {
    {"lo", true, true, {}},
    {"eth0", true, false, {"192.168.1.255", "192.168.1.255", "10.8.0.255"}},
    {"wlan0", true, false, {"172.20.3.255"}},
    {"eth1", false, false, {"10.9.255.255"}},  // down
    {"tun0", true, false, {}},                 // point to point: no broadcast address
};

TEST(SearchTargets, TheLimitedBroadcastAndEveryUpNetworkOnce) {
  EXPECT_EQ(SearchTargets(kMachine), (std::vector<SearchTarget>{{"*", "255.255.255.255"},
                                                                {"eth0", "192.168.1.255"},
                                                                {"eth0", "10.8.0.255"},
                                                                {"wlan0", "172.20.3.255"}}));
  // Naming an interface keeps only its own broadcasts and drops the limited broadcast, so a down
  // interface gives no target at all.
  EXPECT_EQ(SearchTargets(kMachine, "wlan0"),
            (std::vector<SearchTarget>{{"wlan0", "172.20.3.255"}}));
  EXPECT_EQ(SearchTargets(kMachine, "eth1"), std::vector<SearchTarget>());
  EXPECT_EQ(SearchTargets({}), (std::vector<SearchTarget>{{"*", "255.255.255.255"}}));
}

TEST(SendSearch, SendsSsToEachTargetAndNamesTheFailures) {
  RecordingLink link;
  link.failingBroadcasts = {"10.8.0.255"};
  const std::vector<SearchTarget> targets = SearchTargets(kMachine);
  // Only the target whose send failed comes back; the limited broadcast is recorded with an empty
  // target.
  EXPECT_EQ(SendSearch(link, targets), (std::vector<SearchTarget>{{"eth0", "10.8.0.255"}}));
  EXPECT_EQ(
      link.sent,
      (std::vector<RecordingLink::Sent>{
          {"ss", ""}, {"ss", "192.168.1.255"}, {"ss", "10.8.0.255"}, {"ss", "172.20.3.255"}}));
}

}  // namespace
}  // namespace quorvane
