/*
 * Checks reading and writing one key in INI-style profile text. ReadProfileValue matches section
 * and key without regard to letter case and trims blanks around the name and the value. It strips
 * one matching pair of quotes, skips ";" comments and returns at most kMaxProfileValueBytes.
 * WriteProfileValue returns the whole text with only that key changed or added, quoting a value
 * only when the reader would otherwise alter it, so every value it writes reads back unchanged.
 */
#include "mqtt/ProfileText.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(ReadProfileValue, FollowsTheProfileConvention) {
  // Mixes \n and \r\n line ends and puts Topic in two sections, so a lookup must stay inside the
  // section it names. The last value is 20000 bytes, longer than the reader returns.
  const std::string file =
      "; written by another editor\n"
      "[Other]\n"
      "Topic=not this one\n"
      "[mqtt]\r\n"
      "  topic  =  \"abc\"  \r\n"
      "Empty=\r\n"
      "Single='x'\r\n"
      "Odd=\"half\r\n"
      "Equals=a=b\r\n"
      ";Hidden=1\r\n"
      "[Third]\n"
      "Long=" +
      std::string(20000, 'v') + "\n";
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"MQTT", "Topic", "abc"},  // letter case, blanks around "=", one pair of quotes
      {"Mqtt", "empty", ""},
      {"mqtt", "Single", "x"},
      {"mqtt", "Odd", "\"half"},
      {"mqtt", "Equals", "a=b"},
      {"mqtt", "Hidden", std::nullopt},  // a comment
      {"mqtt", "Missing", std::nullopt},
      {"Nowhere", "Topic", std::nullopt},
      {"Other", "TOPIC", "not this one"},
      {"third", "long", std::string(kMaxProfileValueBytes, 'v')},
  };
  // An unmatched quote, as in "half, is kept with the value, and only the first "=" splits the
  // name from the value.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ReadProfileValue(file, c.section, c.key), c.value);
  }
  // Empty text has no sections, so any lookup is absent.
  EXPECT_EQ(ReadProfileValue("", "a", "b"), std::nullopt);
}

TEST(WriteProfileValue, ChangesOnlyWhatItWrites) {
  struct Case {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"replaced in place, its line end kept", "[s]\nA=1\nk = old\nZ=2\n", "S", "K", "new",
       "[s]\nA=1\nK=new\nZ=2\n"},
      {"added after the section's last entry", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "c", "3",
       "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n"},
      {"section appended at the end", "[T]\r\nb=2", "S", "k", "", "[T]\r\nb=2\r\n[S]\r\nk=\r\n"},
      {"into an empty section at the end without line end", "[S]", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"comments and other sections stay", ";c\r\n[S]\r\n;k=x\r\nk=1\r\n", "S", "k", "2",
       ";c\r\n[S]\r\n;k=x\r\nk=2\r\n"},
  };
  // A key that is found is rewritten as key=value with the caller's spelling of the key, keeping
  // that line's own end. A new key goes after the section's last entry, ahead of any blank line. A
  // missing section is appended with \r\n line ends, after a line end is added to an unterminated
  // last line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteProfileValue(c.file, c.section, c.key, c.value), c.expected);
  }
}

TEST(WriteProfileValue, EveryValueReadsBackExactly) {
  for (const char* value :
       {"plain", "", "\"pa%ss\"", " user ", "user ", "\tx", "'single'", "\"\"", "\"", "'", "\"open",
        "close\"", "\"mixed'", "a = b", "\"\"both\"\"", " \"q\" ", "x;y", "[S]"}) {
    SCOPED_TRACE(value);
    // Each value is written into a section that already holds another key, and then both keys are
    // read back. Quoting must therefore survive outer blanks, quotes of either kind, ";" and "="
    // inside the value and text that looks like a section, while the other key stays 1.
    const std::string file = WriteProfileValue("[S]\r\nother=1\r\n", "S", "k", value);
    EXPECT_EQ(ReadProfileValue(file, "S", "k"), value) << file;
    EXPECT_EQ(ReadProfileValue(file, "S", "other"), "1");
  }
  // Values the reader keeps as they are are written as they are.
  EXPECT_EQ(WriteProfileValue("", "S", "k", "pa%ss"), "[S]\r\nk=pa%ss\r\n");
  // Outer blanks would be trimmed on read, so " user " is written inside double quotes, while
  // pa%ss reads back unchanged and is written bare.
  EXPECT_EQ(WriteProfileValue("", "S", "k", " user "), "[S]\r\nk=\" user \"\r\n");
}

}  // namespace
}  // namespace quorvane
