/*
 * Checks that the network text and the sweep rate read back as SearchSettingsText wrote them, that
 * hand-edited \r\n lines in either order are read, and that a rate that is zero, negative,
 * non-numeric, above 20000, trailed by a blank or empty becomes kDefaultSweepRate.
 */
#include "search/SearchSettings.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(SearchSettings, ReadBackAsWrittenAndABadRateIsTheDefault) {
  const SearchSettings written{"10.2.0.0/24, 10.3.0.0/24", 500};
  const SearchSettings read = ParseSearchSettings(SearchSettingsText(written));
  EXPECT_EQ(read.networks, written.networks);
  EXPECT_EQ(read.rate, 500);
  // Edited by hand, on Windows too.
  EXPECT_EQ(ParseSearchSettings("rate=900\r\nnetworks=10.9.0.0/24\r\n").networks, "10.9.0.0/24");
  EXPECT_EQ(ParseSearchSettings("rate=900\r\n").rate, 900);
  for (const char* bad : {"rate=0", "rate=-5", "rate=fast", "rate=20001", "rate=9 ", "rate="}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseSearchSettings(bad).rate, kDefaultSweepRate);
  }
  EXPECT_EQ(ParseSearchSettings("").networks, "");
}

}  // namespace
}  // namespace quorvane
