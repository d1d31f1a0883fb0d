#pragma once

#include <QJsonObject>
#include <atomic>
#include <optional>
#include <string>

#include "conversation/BoardChannel.h"
#include "fleet/BoardReport.h"
#include "fleet/FleetLimits.h"

namespace quorvane {

// A board to apply settings to.
struct ApplyTarget {
  std::string ip;
  std::string id;  // from the search; empty for an address given by hand
  bool readable = true;
  // The ID the board at ip must have: it is asked for its own first.
  std::optional<std::string> expectedId;
  // Refused when the IDs differ (or the board cannot say); otherwise the difference is said and
  // the board written, as the operator named its address.
  bool identityRequired = false;
  std::string network{};  // the named network the search found it in, if any
};

struct ApplyChoices {
  bool dryRun = false;
  Patience patience = kReadPatience;
  // Set by whoever cancels the run: a board not yet written is left alone.
  const std::atomic<bool>* cancelled = nullptr;
};

// One board: read, overlay the wanted settings, the window's write checks on the result, write,
// wait for the restart, read back and compare. What became of it; its lines go to notes as
// they happen, and notes is asked before the write.
BoardReport ApplyToBoard(BoardChannel& channel, const ApplyTarget& target,
                         const QJsonObject& wanted, ApplyChoices choices, RunNotes& notes);

}  // namespace quorvane
