/*
 * Reads the system clock and splits the instant into local calendar fields, its milliseconds and
 * the local offset from UTC, in seconds.
 */
#include <chrono>
#include <ctime>

#include "clock/Clock.h"

namespace quorvane {

LocalTime SystemClock::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part of the current second already past: now minus now truncated to whole seconds.
  const auto sinceSecond = now - std::chrono::time_point_cast<std::chrono::seconds>(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);  // the same, with its arguments the other way round
  std::tm copy = local;
  // _mkgmtime reads the local fields as if they were UTC, so the difference is the offset: local
  // 13:00 at 12:00 UTC gives 3600; a copy is passed because _mkgmtime may normalize its argument.
  const auto offset = static_cast<int>(_mkgmtime(&copy) - seconds);
#else
  localtime_r(&seconds, &local);
  // tm_gmtoff is seconds east of UTC.
  const auto offset = static_cast<int>(local.tm_gmtoff);
#endif
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  return LocalTime{
      local.tm_year + 1900,
      local.tm_mon + 1,
      local.tm_mday,
      local.tm_hour,
      local.tm_min,
      local.tm_sec,
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count()),
      offset};
}

}  // namespace quorvane
