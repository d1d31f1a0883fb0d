/*
 * Walks a GBK piece one character at a time and reports the first fault it meets.
 */
#include "text/ValueFault.h"

#include "text/GbkBytes.h"

namespace quorvane {

std::optional<ValueFault> FaultOfPiece(std::string_view gbk) {
  // Stepping by CharacterBytes skips each trail byte, so a trail byte of 0x7C is not read as "|".
  for (size_t i = 0; i < gbk.size(); i += CharacterBytes(gbk, i)) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (IsLeadByte(gbk[i])) {
      if (i + 1 == gbk.size()) return ValueFault::Unsendable;  // it would take the next "|"
    } else if (byte == '|') {
      return ValueFault::Separator;
    } else if (IsControlByte(byte)) {
      return ValueFault::ControlCharacter;
    }
  }
  return std::nullopt;
}

}  // namespace quorvane
