#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane {

// The shape of GBK bytes as the boards read them: a byte of 0x80 or more leads a double-byte
// character, whatever the byte after it; every other byte is a character of its own.
constexpr bool IsLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// The bytes of the character that starts at i: 2 for a lead byte with a byte after it, else 1
// (a lead byte at the very end stands alone).
constexpr size_t CharacterBytes(std::string_view text, size_t i) {
  return IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

}  // namespace quorvane
