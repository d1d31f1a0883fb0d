#pragma once

#include <QString>
#include <string>

#include "conversation/BoardChannel.h"
#include "fleet/BoardReport.h"

namespace quorvane {

// Whether the board at ip is still the one with this ID (GBK bytes), asked by a search sent to
// that address alone: addresses change hands, and a list may be older than its rows. When it is
// not, or cannot say, the report says so (NoAnswer; Refused with Snag::OtherBoard and the ID
// found), its error ending with "nothing was <left>".
bool IsStillTheBoard(BoardChannel& channel, const std::string& ip, const std::string& id,
                     Patience patience, BoardReport& report, const QString& left);

}  // namespace quorvane
