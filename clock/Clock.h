#pragma once

namespace quorvane {

// A reading of the local wall clock, as a person reads it, and how far it is ahead of UTC.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0..999
  int utcOffsetSeconds = 0;
};

// The local clock, replaceable so that tests can set the time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
};

// The machine's local clock.
class SystemClock : public Clock {
 public:
  LocalTime Now() const override;
};

}  // namespace quorvane
