/*
 * Turns a local wall-clock reading into decimal text stamps: whole seconds from the stamp epoch
 * followed by three millisecond digits, and a tick count derived from that same text.
 */
#include "mqtt/TimeStamps.h"

namespace quorvane {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian), as in H. Hinnant's algorithm.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Shifts January and February into the previous year so each year runs March to February and the
  // leap day falls last; for 1970-01-01 the steps give era 4, yoe 369, doy 306, doe 135080, and
  // the result is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kEpochOffsetSeconds = 8 * 3600;  // the epoch is 08:00 local
constexpr double kTicksTo1970 = 621355968000000000.0;

// For 1700000000 seconds and 5 ms this gives "1700000000005"; the millisecond part is always three
// digits, and the seconds part has no fixed width.
std::string StampOf(const LocalTime& time) {
  return std::to_string(SecondsSinceStampEpoch(time)) +
         ZeroPadLeft(std::to_string(time.millisecond), 3);
}

}  // namespace

std::string ZeroPadLeft(const std::string& text, size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), '0') + text;
}

std::int64_t SecondsSinceStampEpoch(const LocalTime& t) {
  const std::int64_t days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second - kEpochOffsetSeconds;
}

std::string MillisecondStamp(const LocalTime& now) {
  std::string stamp = StampOf(now);
  if (stamp.size() < 13) stamp.append(13 - stamp.size(), '0');
  return stamp;
}

std::string TickStamp(const LocalTime& now) {
  // The text is parsed back, so the ticks follow the millisecond count exactly as printed, not a
  // separately computed value.
  const std::int64_t n = std::stoll(StampOf(now));
  const double x = static_cast<double>(n) * 10000.0;
  const double y = x + kTicksTo1970;
  return std::to_string(static_cast<std::int64_t>(y));
}

}  // namespace quorvane
