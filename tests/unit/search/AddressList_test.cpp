/*
 * Checks ParseAddressList, which joins several strings, each holding comma-separated addresses,
 * into one list of board addresses. Blank pieces are skipped and a repeat is kept only at its
 * first place. Anything but a single host's dotted IPv4 address refuses the whole list, with a
 * message quoting that piece.
 */
#include "search/AddressList.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using Addresses = std::vector<std::string>;

TEST(AddressList, EachBoardOnceInTheOrderFirstNamed) {
  const struct {
    QStringList values;
    Addresses addresses;
  } cases[] = {
      {{QStringLiteral("10.0.0.5")}, {"10.0.0.5"}},
      {{QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.5")}, {"10.0.0.5"}},
      {{QStringLiteral("10.0.0.6, 10.0.0.5,10.0.0.6"), QStringLiteral("10.0.0.5")},
       {"10.0.0.6", "10.0.0.5"}},
      {{QStringLiteral(",10.0.0.5,,"), QString()}, {"10.0.0.5"}},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseAddressList(c.values);
    ASSERT_TRUE(parsed) << c.values.join(u'|').toStdString();
    EXPECT_EQ(*parsed, c.addresses);
  }
}

TEST(AddressList, NothingOrAnythingButOneHostIsRefused) {
  const struct {
    QStringList values;
    const char* error;
  } cases[] = {
      {{}, "no address"},
      {{QString()}, "no address"},
      {{QStringLiteral(" , ,")}, "no address"},
      {{QStringLiteral("10.0.0.5,127.000.000.003")},
       "\"127.000.000.003\" is not the dotted IPv4 address of one board (such as 192.168.1.50)"},
      {{QStringLiteral("10.0.0.5"), QStringLiteral("255.255.255.255")},
       "\"255.255.255.255\" is not the dotted IPv4 address of one board (such as 192.168.1.50)"},
      {{QStringLiteral("224.0.0.1")},
       "\"224.0.0.1\" is not the dotted IPv4 address of one board (such as 192.168.1.50)"},
      {{QStringLiteral("board.local")},
       "\"board.local\" is not the dotted IPv4 address of one board (such as 192.168.1.50)"},
  };
  // Zero-padded octets, the limited broadcast and multicast addresses are refused just like a host
  // name. A list with no pieces, only empty values, or only blanks and commas gets "no address"
  // instead.
  for (const auto& c : cases) {
    const auto parsed = ParseAddressList(c.values);
    ASSERT_FALSE(parsed) << c.values.join(u'|').toStdString();
    EXPECT_EQ(parsed.Error(), QString::fromUtf8(c.error));
  }
}

}  // namespace
}  // namespace quorvane
