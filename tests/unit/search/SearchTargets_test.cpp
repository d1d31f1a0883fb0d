/*
 * Checks how search broadcasts are chosen and sent. SearchTargets gives the limited broadcast on
 * any interface, then each broadcast address of each up interface once. Choosing an interface by
 * its shown name or its system name limits the list to that interface and leaves out the limited
 * broadcast. SendSearch sends "ss" to each target through the link and returns the targets whose
 * send failed.
 */
#include "search/SearchTargets.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingLink.h"

namespace quorvane {
namespace {

const std::vector<NetworkInterface> kMachine = {
    {"lo", true, true, {}},
    {"eth0", true, false, {"192.168.1.255", "192.168.1.255", "10.8.0.255"}},
    {"wlan0", true, false, {"172.20.3.255"}},
    {"eth1", false, false, {"10.9.255.255"}},  // down
    {"tun0", true, false, {}},                 // point to point: no broadcast address
};

TEST(SearchTargets, TheLimitedBroadcastAndEveryUpNetworkOnce) {
  EXPECT_EQ(SearchTargets(kMachine), (std::vector<SearchTarget>{{kAnyInterface, "255.255.255.255"},
                                                                {"eth0", "192.168.1.255"},
                                                                {"eth0", "10.8.0.255"},
                                                                {"wlan0", "172.20.3.255"}}));
  EXPECT_EQ(SearchTargets(kMachine, "wlan0"),
            (std::vector<SearchTarget>{{"wlan0", "172.20.3.255"}}));
  // A chosen interface that is down gives no targets at all, not even the limited broadcast.
  EXPECT_EQ(SearchTargets(kMachine, "eth1"), std::vector<SearchTarget>());
  EXPECT_EQ(SearchTargets({}), (std::vector<SearchTarget>{{kAnyInterface, "255.255.255.255"}}));
}

// Windows shows its adapters as 以太网 and WLAN; its internal names still select them.
TEST(SearchTargets, AnInterfaceIsChosenByTheNameShownOrTheSystemsOwn) {
  const std::vector<NetworkInterface> windows = {
      {"以太网", true, false, {"192.168.1.255"}, "ethernet_32768"},
      {"WLAN", true, false, {"172.20.3.255"}, "wireless_32768"},
  };
  for (const char* chosen : {"以太网", "ethernet_32768"}) {
    SCOPED_TRACE(chosen);
    EXPECT_EQ(SearchTargets(windows, chosen),
              (std::vector<SearchTarget>{{"以太网", "192.168.1.255"}}));
  }
  EXPECT_EQ(SearchTargets(windows, "wireless_32768"),
            (std::vector<SearchTarget>{{"WLAN", "172.20.3.255"}}));
  // A partial name matches neither the shown name nor the system name.
  EXPECT_EQ(SearchTargets(windows, "ethernet"), std::vector<SearchTarget>());
}

TEST(SendSearch, SendsSsToEachTargetAndNamesTheFailures) {
  RecordingLink link;
  link.failingBroadcasts = {"10.8.0.255"};
  const std::vector<SearchTarget> targets = SearchTargets(kMachine);
  EXPECT_EQ(SendSearch(link, targets), (std::vector<SearchTarget>{{"eth0", "10.8.0.255"}}));
  EXPECT_EQ(
      link.sent,
      (std::vector<RecordingLink::Sent>{
          {"ss", ""}, {"ss", "192.168.1.255"}, {"ss", "10.8.0.255"}, {"ss", "172.20.3.255"}}));
}

}  // namespace
}  // namespace quorvane
