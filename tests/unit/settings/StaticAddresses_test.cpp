/*
 * Table-driven check of IsUsableStatic. Each row pairs a role with an address text and whether a
 * board may be given that value in that role. On a mismatch, the loop prints the role as its
 * integer and the text in quotes.
 */
#include "settings/StaticAddresses.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(IsUsableStatic, RefusesWhatTakesABoardOffTheNetwork) {
  using enum StaticAddressRole;
  const struct {
    StaticAddressRole role;
    const char* value;
    bool usable;
  } cases[] = {
      {Device, "192.168.1.50", true},
      {Device, "10.0.0.1", true},
      {Device, "1.0.0.0", true},
      {Device, "223.255.255.254", true},
      {Device, "192.168.01.5", true},  // the boxes let a leading zero be typed: read as decimal
      {Device, "0.0.0.0", false},
      {Device, "0.1.2.3", false},
      {Device, "127.0.0.1", false},
      {Device, "127.255.0.9", false},
      {Device, "224.0.0.1", false},
      {Device, "239.255.255.250", false},
      {Device, "255.255.255.255", false},
      {Device, "", false},
      {Device, "10.0.0", false},
      {Device, "10.0.0.256", false},
      {Device, "10.0.0.1 ", false},
      {Device, "a.b.c.d", false},
      {Gateway, "192.168.1.1", true},
      {Gateway, "0.0.0.0", true},  // no router: the board stays on its own network
      {Gateway, "127.0.0.1", false},
      {Gateway, "224.0.0.1", false},
      {Gateway, "239.1.2.3", false},
      {Gateway, "255.255.255.255", false},
      {Gateway, "1.2.3", false},
      {Netmask, "255.255.255.0", true},
      {Netmask, "255.255.255.254", true},
      {Netmask, "255.255.252.0", true},
      {Netmask, "128.0.0.0", true},
      {Netmask, "0.0.0.0", false},
      {Netmask, "255.255.255.255", false},
      {Netmask, "255.0.255.0", false},
      {Netmask, "255.255.255.1", false},
      {Netmask, "0.255.255.255", false},
      {Netmask, "255.255.256.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUsableStatic(c.role, c.value), c.usable)
        << static_cast<int>(c.role) << " \"" << c.value << '"';
  }
}

}  // namespace
}  // namespace quorvane
