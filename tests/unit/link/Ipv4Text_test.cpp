/*
 * Pins down which address texts are accepted: IsDottedIpv4 checks the written form alone, and
 * IsSingleHostAddress also refuses addresses that reach many hosts or none.
 */
#include "link/Ipv4Text.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(IsDottedIpv4, AcceptsOnlyFourNumbersUpTo255) {
  for (const char* good : {"0.0.0.0", "127.0.0.2", "192.168.1.50", "255.255.255.255"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(IsDottedIpv4(good));
  }
  // Refused: wrong counts of parts, stray spaces or dots, values over 255, and any part written
  // with more digits than its number needs.
  for (const char* bad :
       {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.", ".1.2.3", "a.b.c.d", "1..2.3", "localhost",
        "1.2.3.4 ", " 1.2.3.4", "1234.1.1.1", "1.2.3.0004",
        // Leading zeros: the resolver reads them as octal, 127.000.000.010 as 127.0.0.8.
        "127.000.000.010", "192.168.1.010", "00.1.2.3", "1.2.3.00", "0x7f.0.0.1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsDottedIpv4(bad));
  }
}

TEST(IsSingleHostAddress, RefusesWhatReachesManyOrNone) {
  for (const char* host :
       {"127.0.0.1", "127.0.0.2", "192.168.1.50", "10.0.0.255", "1.0.0.0", "223.255.255.255"}) {
    SCOPED_TRACE(host);
    EXPECT_TRUE(IsSingleHostAddress(host));
  }
  for (const char* many : {"0.0.0.0", "0.1.2.3", "224.0.0.1", "239.255.255.250", "240.0.0.1",
                           "255.255.255.255", "not an address"}) {
    SCOPED_TRACE(many);
    EXPECT_FALSE(IsSingleHostAddress(many));
  }
}

}  // namespace
}  // namespace quorvane
