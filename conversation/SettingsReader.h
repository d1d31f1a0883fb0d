#pragma once

#include <QString>
#include <functional>
#include <string>

#include "base/Result.h"
#include "conversation/BoardChannel.h"
#include "settings/ParameterRecord.h"

namespace quorvane {

// A board's settings, or why there are none, in words.
using ReadResult = Result<DecodedParameters, QString>;

// Sends "read" and decodes the board's record.
ReadResult ReadSettings(BoardChannel& channel, const std::string& ip, Patience patience);

// Whether a record read back is the one that was written.
using RecordTest = std::function<bool(const DecodedParameters& record)>;

// After a write the board restarts and is deaf for a while: asks until it answers with a
// record that passes the test or limitMs have passed. A late answer to a question before the
// write (the old record) does not end the wait. When only other records came, the last of them,
// so the caller can say what differs.
ReadResult ReadAfterRestart(BoardChannel& channel, const std::string& ip, int limitMs,
                            const RecordTest& written);

// "two different answers from ADDRESS": the board's record cannot be trusted.
QString TwoAnswersMessage(const std::string& ip);

}  // namespace quorvane
