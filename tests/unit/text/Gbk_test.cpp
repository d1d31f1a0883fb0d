/*
 * Tests of the GBK conversions. Utf8ToGbk refuses text containing any character with no GBK form,
 * while Utf8ToGbkReplacing puts '?' in its place. GbkToUtf8 never fails and marks bytes it cannot
 * decode. Two exhaustive tests hash every decoded byte and byte pair, and every encoded BMP
 * character, and compare the hashes with fixed fingerprints. On a mismatch, they write the full
 * table to the temp directory.
 */
#include "text/Gbk.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

namespace quorvane {
namespace {

TEST(Gbk, EncodesChineseAsTwoBytesEachAndBack) {
  auto gbk = Utf8ToGbk("设备A");
  ASSERT_TRUE(gbk.has_value());
  EXPECT_EQ(*gbk,
            "\xC9\xE8\xB1\xB8"
            "A");
  EXPECT_EQ(GbkToUtf8(*gbk), "设备A");
}

TEST(Gbk, RefusesCharactersWithoutGbkForm) {
  EXPECT_FALSE(Utf8ToGbk("ok😀").has_value());
  EXPECT_FALSE(Utf8ToGbk("\xC3").has_value());  // broken UTF-8
  EXPECT_EQ(Utf8ToGbk(""), std::string());
}

TEST(Gbk, DecodingNeverFailsAndMarksBrokenBytes) {
  struct Case {
    const char* name;
    std::string gbk;
    std::string utf8;
  } cases[] = {
      {"lead byte at the end", "ab\x81", "ab\xEF\xBF\xBD"},
      {"invalid pair in the middle",
       "a\xFF\xFF"
       "b",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
      {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

TEST(Gbk, DecodesAnyBytesOfAFullDatagram) {
  // The fixed seed makes the 65507 bytes, the largest IPv4 UDP payload, the same on every run.
  // Requiring at least half the input length catches output that is dropped wholesale.
  std::mt19937 random(7);
  std::string bytes(65507, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  std::string text = GbkToUtf8(bytes);
  EXPECT_GE(text.size(), bytes.size() / 2);
  // Valid UTF-8 survives a round trip through QString unchanged; broken UTF-8 would not.
  EXPECT_EQ(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString(),
            text);
}

// Every one- and two-byte sequence decoded and every character of the Basic Multilingual Plane
// encoded, compared with fingerprints of glibc's GBK tables: the Windows build (code page 936)
// must accept and refuse exactly the bytes and characters the Linux build does. On a difference
// the whole table is written out, to compare with the same file from the other platform.
std::uint64_t Fingerprint(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
  // The hash is order-sensitive, so a line that changes or moves alters the result.
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  return hash;
}

// This writes only the one- to three-byte forms, which is enough because EncodingTable never
// passes anything above 0xFFFF.
std::string Utf8Of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    out.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return out;
}

// There is one line for each single byte. For first bytes from 0x80 up, there is a line for every
// pair, which gives 256 + 128 * 256 lines. An ASCII first byte gets no pairs.
std::string DecodingTable() {
  std::string table;
  for (int first = 0; first < 256; ++first) {
    table += Hex(std::string(1, static_cast<char>(first))) + ' ' +
             Hex(GbkToUtf8(std::string(1, static_cast<char>(first)))) + '\n';
    if (first < 0x80) continue;
    for (int second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      table += Hex(pair) + ' ' + Hex(GbkToUtf8(pair)) + '\n';
    }
  }
  return table;
}

std::string EncodingTable() {
  std::string table;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;  // no characters
    // A '-' for a refused character puts refusals into the fingerprint as well as encodings.
    const auto gbk = Utf8ToGbk(Utf8Of(code));
    table += Hex(Utf8Of(code)) + ' ' + (gbk ? Hex(*gbk) : std::string("-")) + '\n';
  }
  return table;
}

void ExpectFingerprint(const std::string& table, std::uint64_t expected, const char* name) {
  const std::uint64_t actual = Fingerprint(table);
  if (actual == expected) return;
  const auto path = std::filesystem::temp_directory_path() / name;
  // Binary mode keeps line ends as \n on every platform, so tables from the Windows and Linux
  // builds compare directly.
  std::ofstream(path, std::ios::binary) << table;
  ADD_FAILURE() << name << ": fingerprint " << std::hex << actual << ", glibc's is " << expected
                << "; the table is in " << path.string();
}

TEST(Gbk, DecodesEveryByteAndPairAsGlibcDoes) {
  ExpectFingerprint(DecodingTable(), 0x0876ffa53350bef2ull, "gbk-decoding.txt");
}

TEST(Gbk, EncodesEveryCharacterAsGlibcDoes) {
  ExpectFingerprint(EncodingTable(), 0x655b271b7b487fb6ull, "gbk-encoding.txt");
}

// Each character with no GBK form, and each broken UTF-8 sequence (truncated, overlong, surrogate,
// or a lead byte before ASCII), becomes one '?'. The bytes that follow are still read.
TEST(Gbk, ReplacesWhatCannotTravelAlike) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string gbk;
  } cases[] = {
      {"euro sign, one byte", "a\u20ACb",
       "a\x80"
       "b"},
      {"private use (a user-defined area)", "\uE000\uE4C5", "??"},
      {"emoji", "\xF0\x9F\x98\x80!", "?!"},
      {"cut off at the end", "\xE8\xAE", "?"},
      {"lead byte before ASCII",
       "\xE8"
       "A",
       "?A"},
      {"overlong", "\xC0\x80x", "?x"},
      {"surrogate", "\xED\xA0\x80y", "?y"},
      {"Chinese kept", "设备", "\xC9\xE8\xB1\xB8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToGbkReplacing(c.utf8), c.gbk);
  }
}

}  // namespace
}  // namespace quorvane
