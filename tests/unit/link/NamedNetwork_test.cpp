/*
 * Checks how network entries are parsed. ParseNetwork turns one CIDR entry into a NamedNetwork
 * with its broadcast address and host range. A bad entry is refused with a reason, the entry as
 * typed and, where host bits are set, the network that was meant. ParseNetworks splits a list,
 * keeps each network once and drops any network that lies inside another. ParseDottedAddress and
 * DottedAddress convert between dotted text and the 32-bit address on both sides of each check.
 */
#include "link/NamedNetwork.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Gives the 32-bit address that IsHost takes. A parse failure is recorded as a test failure naming
// the text, and 0 is still returned so the checks go on.
std::uint32_t At(const char* dotted) {
  std::uint32_t address = 0;
  EXPECT_TRUE(ParseDottedAddress(dotted, address)) << dotted;
  return address;
}

TEST(NamedNetwork, ParsedWithItsBroadcastAndHosts) {
  const auto network = ParseNetwork("10.2.0.0/24");
  ASSERT_TRUE(network);
  EXPECT_EQ(network->Text(), "10.2.0.0/24");
  EXPECT_EQ(DottedAddress(network->Broadcast()), "10.2.0.255");
  const std::vector<std::uint32_t> hosts = network->Hosts();
  ASSERT_EQ(hosts.size(), 254u);
  EXPECT_EQ(DottedAddress(hosts.front()), "10.2.0.1");
  EXPECT_EQ(DottedAddress(hosts.back()), "10.2.0.254");
  EXPECT_TRUE(network->IsHost(At("10.2.0.7")));
  EXPECT_FALSE(network->IsHost(At("10.2.0.0")));
  EXPECT_FALSE(network->IsHost(At("10.2.0.255")));
  EXPECT_FALSE(network->IsHost(At("10.2.1.7")));

  // The widest taken, and the narrowest, which have no broadcast address.
  EXPECT_EQ(ParseNetwork("172.16.0.0/20")->Hosts().size(), 4094u);
  // A /20 gives 2^12 - 2 = 4094 hosts. A /31 has no broadcast, so both of its addresses count as
  // hosts, and a /32 is its one address.
  EXPECT_FALSE(ParseNetwork("192.168.5.4/31")->HasBroadcast());
  EXPECT_EQ(ParseNetwork("192.168.5.4/31")->Hosts().size(), 2u);
  EXPECT_EQ(ParseNetwork("192.168.5.9/32")->Hosts().size(), 1u);
}

TEST(NamedNetwork, EntriesRefusedWithTheirReason) {
  struct Case {
    const char* entry;
    NetworkRefusal why;
  };
  for (const Case& c :
       {Case{"10.2.0.0", NetworkRefusal::Malformed}, Case{"10.2.0.0/", NetworkRefusal::Malformed},
        Case{"10.2.0.0/33", NetworkRefusal::Malformed},
        Case{"10.2.0.0/024", NetworkRefusal::Malformed},
        Case{"10.2.0/24", NetworkRefusal::Malformed},
        Case{"010.2.0.0/24", NetworkRefusal::Malformed},
        Case{"board.local/24", NetworkRefusal::Malformed},
        Case{"10.2.0.5/24", NetworkRefusal::NotANetwork},
        Case{"10.2.0.0/19", NetworkRefusal::TooWide}, Case{"10.2.0.0/4", NetworkRefusal::TooWide},
        Case{"10.2.0.0/8", NetworkRefusal::TooWide},
        Case{"0.0.0.0/24", NetworkRefusal::NotSearched},
        Case{"127.0.0.0/24", NetworkRefusal::NotSearched},
        Case{"224.0.0.0/24", NetworkRefusal::NotSearched},
        Case{"255.255.255.255/32", NetworkRefusal::NotSearched}}) {
    SCOPED_TRACE(c.entry);
    const auto parsed = ParseNetwork(c.entry);
    // The refused result has no value, and its Error() keeps the reason together with the entry
    // exactly as it was typed.
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error().why, c.why);
    EXPECT_EQ(parsed.Error().entry, c.entry);
  }
  EXPECT_EQ(ParseNetwork("10.2.0.5/24").Error().meant, "10.2.0.0/24");
  EXPECT_EQ(RefusalText(ParseNetwork("10.2.0.5/24").Error()),
            "\"10.2.0.5/24\" is not a network's own address; did you mean 10.2.0.0/24?");
}

TEST(NamedNetwork, AListSeparatedByCommasOrBlanksEachOnce) {
  const auto networks = ParseNetworks(" 10.2.0.0/24,10.3.0.0/24  10.2.0.0/24,\t192.168.9.0/28 ");
  ASSERT_TRUE(networks);
  EXPECT_EQ(NetworksText(*networks), "10.2.0.0/24, 10.3.0.0/24, 192.168.9.0/28");
  // As a Chinese input method types them: the full-width comma, 、 and the ideographic space.
  EXPECT_EQ(NetworksText(*ParseNetworks("10.2.0.0/24，10.3.0.0/24、10.4.0.0/24\u3000"
                                        "10.5.0.0/24")),
            "10.2.0.0/24, 10.3.0.0/24, 10.4.0.0/24, 10.5.0.0/24");
  // A network within another is searched with it.
  EXPECT_EQ(NetworksText(*ParseNetworks("10.2.1.0/24, 10.3.0.0/24, 10.2.0.0/20, 10.2.4.0/22")),
            "10.2.0.0/20, 10.3.0.0/24");
  // An empty list, or one of separators only, is accepted as no networks rather than refused.
  EXPECT_TRUE(ParseNetworks("")->empty());
  EXPECT_TRUE(ParseNetworks(" , ")->empty());
  // One bad entry refuses the whole list, naming that entry.
  const auto refused = ParseNetworks("10.2.0.0/24, 10.3.0.1/24");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Error().entry, "10.3.0.1/24");
}

}  // namespace
}  // namespace quorvane
