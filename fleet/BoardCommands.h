#pragma once

#include <atomic>
#include <string>

#include "conversation/BoardChannel.h"
#include "fleet/BoardReport.h"
#include "fleet/FleetLimits.h"

namespace quorvane {

// The maintenance commands sent to many boards at once, each confirmed where the board can
// tell.
enum class BoardCommand { Restart, LockKeys, UnlockKeys, ConfigModeOn, ConfigModeOff };

// The board meant: the address and the ID it had when it was chosen.
struct CommandTarget {
  std::string ip;
  std::string id;
};

// Asks the board at the address its ID (another board's, or none, and nothing is sent), sends
// the command and confirms it: the keys' state asked after "sd" and "ks", "appz_ok" and then the
// state asked after "appz", after "rest" a silence of a second or more and then an answer to a
// search. Changed when confirmed;
// Failed with Snag::Unconfirmed when the board answered otherwise; NoAnswer; Refused with
// Snag::OtherBoard; Cancelled when the run was cancelled before it was sent.
BoardReport CommandBoard(BoardChannel& channel, const CommandTarget& target, BoardCommand command,
                         Patience patience = kReadPatience,
                         const std::atomic<bool>* cancelled = nullptr);

}  // namespace quorvane
