#include "text/ValueFault.h"

namespace quorvane {

std::optional<ValueFault> FaultOfPiece(std::string_view gbk) {
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (byte >= 0x80) {
      if (i + 1 == gbk.size()) return ValueFault::Unsendable;
      ++i;  // a double-byte character, whatever its trail
    } else if (byte == '|') {
      return ValueFault::Separator;
    } else if (IsControlByte(byte)) {
      return ValueFault::ControlCharacter;
    }
  }
  return std::nullopt;
}

}  // namespace quorvane
