#pragma once

#include <optional>
#include <string>

#include "boards/SelectedBoard.h"
#include "link/CommandLink.h"
#include "operator/Operator.h"

namespace quorvane {

// What every maintenance command works with: the one current board, the link to send to it,
// and the person at the screen.
struct BoardAccess {
  SelectedBoard& board;
  CommandLink& link;
  Operator& person;

  // The selected board's address, read at the moment of the call; nothing without a selection.
  std::optional<std::string> SelectedIp() const { return board.SelectedAddress(); }
};

}  // namespace quorvane
