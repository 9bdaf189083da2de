// The clock and the local calendar of the scheduler. Every due time is
// worked out in local calendar fields and held as 64-bit seconds since the
// epoch; the clock and the zone are replaceable so that the timing can be
// driven by a test (a clock that moves only when told, another time zone).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class IOstrelSchedClock {
 public:
  virtual ~IOstrelSchedClock() = default;
  // Seconds since the epoch.
  virtual int64_t Now() const = 0;
  // How long a wait for the due time may last before the time is looked at
  // again; plt::Infinite when a change of this clock wakes the waiters itself.
  virtual uint32_t WaitMs(int64_t due) const;
  // Local calendar fields of a time; false when it cannot be converted.
  virtual bool ToLocal(int64_t t, std::tm& out) const;
  // The time of local calendar fields (out-of-range fields carry over, the
  // daylight-saving state is found by the zone); -1 when there is none.
  virtual int64_t FromLocal(std::tm fields) const;

  // ---- calendar helpers built on the two conversions
  // The same local time of day `days` calendar days later (or earlier).
  int64_t AddDays(int64_t t, int days) const;
  // The local time of day of `tod` on the local date of `day` moved by
  // `addDays` calendar days. The date is taken before the time of day is
  // set, so a time of day that a daylight-saving change moved on one day
  // does not carry over to the next.
  int64_t AtTimeOfDay(int64_t day, int64_t tod, int addDays = 0) const;
  bool SameDate(int64_t a, int64_t b) const;
  // Day of the week (0 = Sunday), -1 when the time cannot be converted.
  int WeekDay(int64_t t) const;
  // strftime of the local time into a 128-character buffer.
  std::string Format(int64_t t, const char* format) const;

  // The process's clock: the system clock unless a test set another (null
  // restores the system clock). The clock must outlive its use.
  static IOstrelSchedClock& Get();
  static void Set(IOstrelSchedClock* clock);
};

// The system clock in the process's time zone.
class COstrelSystemClock : public IOstrelSchedClock {
 public:
  int64_t Now() const override { return static_cast<int64_t>(std::time(nullptr)); }
};
