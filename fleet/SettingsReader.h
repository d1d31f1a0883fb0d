#pragma once

#include <QString>
#include <string>

#include "base/Result.h"
#include "fleet/BoardChannel.h"
#include "settings/ParameterRecord.h"

namespace quorvane {

// A board's settings, or why there are none, in words.
using ReadResult = Result<DecodedParameters, QString>;

// Sends "read" and decodes the board's record.
ReadResult ReadSettings(BoardChannel& channel, const std::string& ip, Patience patience);

// After a write the board restarts and is deaf for a while: asks until it answers or limitMs
// have passed.
ReadResult ReadAfterRestart(BoardChannel& channel, const std::string& ip, int limitMs);

}  // namespace quorvane
