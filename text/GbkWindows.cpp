#include <windows.h>

#include <algorithm>
#include <utility>

#include "text/Gbk.h"

namespace quorvane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr UINT kCodePage = 936;

// Code page 936 also maps what glibc's GBK refuses: the user-defined areas (to U+E000..U+F8FF)
// and 0xFF. They are refused here too, so that the Windows build accepts and refuses exactly the
// bytes the Linux build does.
bool IsPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// glibc's GBK and Windows' code page 936 both have the euro sign as the single byte 0x80; Wine's
// table lacks it, so it is spelled out here.
constexpr unsigned char kEuroByte = 0x80;
constexpr char32_t kEuro = 0x20AC;

struct Character {
  char32_t code;
  size_t length;  // bytes taken
};

// The GBK character at the start of bytes; nothing when they start none.
std::optional<Character> DecodeGbk(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  if (lead < 0x80) return Character{lead, 1};
  if (lead == kEuroByte) return Character{kEuro, 1};
  if (lead == 0xFF || bytes.size() < 2) return std::nullopt;  // 0xFF starts nothing in GBK
  wchar_t wide[2];
  const int count = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), 2, wide, 2);
  // Two characters: the second byte was no trail byte, so the pair is no character.
  if (count != 1 || IsPrivateUse(wide[0])) return std::nullopt;
  return Character{static_cast<char32_t>(wide[0]), 2};
}

// The UTF-8 character at the start of text, as strict as glibc: no overlong forms, surrogates
// or code points past U+10FFFF.
std::optional<Character> DecodeUtf8(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Character{lead, 1};
  size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Character{code, length};
}

// A character's GBK bytes; nothing when GBK has no form for it.
std::optional<std::string> EncodeGbk(char32_t code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (code == kEuro) return std::string(1, static_cast<char>(kEuroByte));
  if (code > 0xFFFF || IsPrivateUse(code)) return std::nullopt;  // GBK holds no more
  const wchar_t wide = static_cast<wchar_t>(code);
  char bytes[4];
  BOOL usedDefault = FALSE;
  const int count = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                        sizeof bytes, nullptr, &usedDefault);
  if (count < 1 || count > 2 || usedDefault) return std::nullopt;
  // Only bytes that decode back to the same character under the rules above travel.
  const std::string_view encoded(bytes, static_cast<size_t>(count));
  const auto back = DecodeGbk(encoded);
  if (!back || back->code != code || back->length != encoded.size()) return std::nullopt;
  return std::string(encoded);
}

void AppendUtf8(char32_t code, std::string& out) {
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
}

// How far to skip past text that cannot be encoded: the character its lead byte announces, cut
// at the first byte that does not continue it (as the Linux build skips after iconv stops).
size_t SkippedLength(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8.front());
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  length = std::min(length, utf8.size());
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return i;
  }
  return length;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  while (!gbk.empty()) {
    if (auto character = DecodeGbk(gbk)) {
      AppendUtf8(character->code, out);
      gbk.remove_prefix(character->length);
    } else {
      out.append(kReplacement);
      gbk.remove_prefix(1);
    }
  }
  return out;
}

std::string Utf8ToGbkReplacing(std::string_view utf8, char replacement) {
  std::string out;
  while (!utf8.empty()) {
    const auto character = DecodeUtf8(utf8);
    const auto bytes = character ? EncodeGbk(character->code) : std::nullopt;
    if (bytes) {
      out.append(*bytes);
      utf8.remove_prefix(character->length);
    } else {
      out.push_back(replacement);
      utf8.remove_prefix(SkippedLength(utf8));
    }
  }
  return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const auto character = DecodeUtf8(utf8);
    if (!character) return std::nullopt;
    const auto bytes = EncodeGbk(character->code);
    if (!bytes) return std::nullopt;
    out.append(*bytes);
    utf8.remove_prefix(character->length);
  }
  return out;
}

}  // namespace quorvane
