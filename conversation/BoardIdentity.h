#pragma once

#include <QString>
#include <string>

#include "base/Result.h"
#include "conversation/BoardChannel.h"

namespace quorvane {

// The ID of the board that holds ip now (GBK bytes), from its answer to a search sent to that
// address alone: a board answers from its own address, naming it. Why not, in words.
Result<std::string, QString> ReadBoardId(BoardChannel& channel, const std::string& ip,
                                         Patience patience);

}  // namespace quorvane
