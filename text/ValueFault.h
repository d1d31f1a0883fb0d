#pragma once

#include <optional>
#include <string_view>

namespace quorvane {

// Why a value cannot go to a board as it is.
enum class ValueFault {
  Separator,         // a "|" of its own would shift every later piece on the board
  ControlCharacter,  // NUL, another C0 control, DEL or a line break: the board cuts or misreads it
  Unsendable,        // no GBK form, or a lead byte at its end that would swallow the next "|"
};

// The fault of one piece of GBK bytes that travels between "|" separators; nothing when the
// board reads it back exactly. A trail byte is never taken for a "|" or a control.
std::optional<ValueFault> FaultOfPiece(std::string_view gbk);

// Whether a byte outside a double-byte character is a control the boards do not take.
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace quorvane
