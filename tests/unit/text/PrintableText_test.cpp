/*
 * Checks two text helpers against case tables. PrintableText must turn characters a terminal would
 * act on (C0 controls, DEL, the C1 CSI and the Unicode line separator) into visible backslash
 * escapes, and must leave letters of any script as they are. CheckSendable must either accept a
 * value or refuse it with a Chinese message that names the box and the kind of fault.
 */
#include "text/PrintableText.h"

#include <gtest/gtest.h>

#include "text/SendableText.h"

namespace quorvane {
namespace {

TEST(PrintableText, EscapesWhatATerminalWouldObey) {
  const struct {
    QString board;
    QString printed;
  } cases[] = {
      {QStringLiteral("Hall-1 大厅"), QStringLiteral("Hall-1 大厅")},
      {QStringLiteral("\x1b[2Jgone"), QStringLiteral("\\x1b[2Jgone")},
      {QStringLiteral("\x1b]0;title\x07"), QStringLiteral("\\x1b]0;title\\x07")},
      {QStringLiteral("a\nFAKE 10.0.0.9"), QStringLiteral("a\\nFAKE 10.0.0.9")},
      {QStringLiteral("a\r\tb\x7f"), QStringLiteral("a\\r\\tb\\x7f")},
      {QString(QChar(u'\x9b')) + QStringLiteral("2J"), QStringLiteral("\\x9b2J")},  // C1 CSI
      {QStringLiteral("a") + QChar(u'\x2028') + QStringLiteral("b"), QStringLiteral("a\\u2028b")},
  };
  // The table has no case names, so the expected text is streamed to show which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(PrintableText(c.board), c.printed) << c.printed.toStdString();
}

TEST(CheckSendable, NamesTheBoxAndTheFault) {
  const QString name = QStringLiteral("WiFi名称");
  const struct {
    QString value;
    // Matter makes '|' a refused character, but control characters are refused either way, as the
    // a\x7f case under DoNotMatter shows.
    Separators separators;
    std::optional<QString> message;
  } cases[] = {
      {QStringLiteral("home"), Separators::Matter, std::nullopt},
      {QStringLiteral("a|b"), Separators::Matter,
       QStringLiteral("WiFi名称中不能含有字符“|”，请修改！")},
      {QStringLiteral("a|b"), Separators::DoNotMatter, std::nullopt},
      {QStringLiteral("a\nb"), Separators::Matter,
       QStringLiteral("WiFi名称中不能含有控制字符，请修改！")},
      {QStringLiteral("a\x7f"), Separators::DoNotMatter,
       QStringLiteral("WiFi名称中不能含有控制字符，请修改！")},
      {QStringLiteral("😀"), Separators::Matter,
       QStringLiteral("WiFi名称中含有无法发送给设备的字符，请修改！")},
  };
  for (const auto& c : cases) {
    const Result<void, QString> checked = CheckSendable(name, c.value, c.separators);
    // A case without a message must be accepted. One with a message must be refused with exactly
    // that text, and ASSERT_FALSE ends the test before Error() could be read from an accepted
    // result.
    if (!c.message) {
      EXPECT_TRUE(checked) << c.value.toStdString();
      continue;
    }
    ASSERT_FALSE(checked) << c.value.toStdString();
    EXPECT_EQ(checked.Error(), *c.message) << c.value.toStdString();
  }
}

}  // namespace
}  // namespace quorvane
