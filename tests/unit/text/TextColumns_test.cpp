#include "text/TextColumns.h"

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

namespace quorvane {
namespace {

TEST(DisplayWidth, CountsTheColumnsATerminalGives) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},           {"Pump4", 5},    {"继电器", 6},
      {"板01", 4},       {"ｆｕｌｌ", 8},  // full-width Latin
      {"한국", 4},                         // Hangul syllables
      {"e\u0301", 1},                      // a combining accent adds nothing
      {"a\u200bb", 2},                     // nor does a zero-width space
      {"\U0001F600", 2},                   // an emoji outside the Basic Multilingual Plane
      {"\U00020000", 2},                   // a CJK character outside it
      {"é", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DisplayWidth(QString::fromUtf8(c.text)), c.width);
  }
}

TEST(AlignColumns, ColumnsStartAtTheSameTerminalColumnWhateverTheScript) {
  const QStringList lines = AlignColumns({
      {QStringLiteral("ADDRESS"), QStringLiteral("ID"), QStringLiteral("INTERFACE")},
      {QStringLiteral("10.77.9.11"), QStringLiteral("继电器"), QStringLiteral("以太网")},
      {QStringLiteral("10.77.9.12"), QStringLiteral("Pump4"), QStringLiteral("WLAN")},
  });
  EXPECT_EQ(lines, (QStringList{
                       QStringLiteral("ADDRESS     ID      INTERFACE"),
                       QStringLiteral("10.77.9.11  继电器  以太网"),
                       QStringLiteral("10.77.9.12  Pump4   WLAN"),
                   }));
}

}  // namespace
}  // namespace quorvane
