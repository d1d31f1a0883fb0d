#pragma once

#include <cstddef>

#include "conversation/BoardChannel.h"

namespace quorvane {

// How long a board's answer is waited for, and how often it is asked.
inline constexpr Patience kReadPatience{1000, 3};
// How long a board may take to restart and answer after a write or a restart command.
inline constexpr int kRestartLimitMs = 30000;
// How many boards are asked at once over the one endpoint.
inline constexpr size_t kFleetWidth = 64;

}  // namespace quorvane
