/*
 * Converts between epoch seconds and local calendar fields for the scheduler. Day arithmetic is
 * done on the fields, so a time of day holds across a daylight-saving change. The helpers go
 * through the virtual ToLocal and FromLocal, so a replacement clock given to Set can bring its own
 * zone.
 */
#include "tlymmn/scheduler/ostrelschedclock.h"

#include <algorithm>
#include <atomic>

#include "platform/waitable.h"

namespace {
COstrelSystemClock g_systemClock;
std::atomic<IOstrelSchedClock*> g_clock{nullptr};
}  // namespace

uint32_t IOstrelSchedClock::WaitMs(int64_t due) const {
  // The wall clock may be changed under a wait: look again at least every minute.
  int64_t ms = (due - Now()) * 1000;
  // A due time 90 seconds ahead gives 60000, one already past gives 0.
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, 60000));
}

bool IOstrelSchedClock::ToLocal(int64_t t, std::tm& out) const {
  std::time_t tt = static_cast<std::time_t>(t);
  return localtime_r(&tt, &out) != nullptr;
}

int64_t IOstrelSchedClock::FromLocal(std::tm fields) const {
  // A flag carried over from another date could shift the result by an hour; -1 makes mktime work
  // it out.
  fields.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&fields));
}

int64_t IOstrelSchedClock::AddDays(int64_t t, int days) const {
  std::tm tm{};
  if (!ToLocal(t, tm)) return t + int64_t{86400} * days;
  // 31 January plus 1 becomes day 32, which carries over to 1 February.
  tm.tm_mday += days;
  return FromLocal(tm);
}

int64_t IOstrelSchedClock::AtTimeOfDay(int64_t day, int64_t tod, int addDays) const {
  std::tm d{}, s{};
  if (!ToLocal(day, d) || !ToLocal(tod, s)) return day;
  d.tm_mday += addDays;
  d.tm_hour = s.tm_hour;
  d.tm_min = s.tm_min;
  d.tm_sec = s.tm_sec;
  return FromLocal(d);
}

bool IOstrelSchedClock::SameDate(int64_t a, int64_t b) const {
  std::tm x{}, y{};
  if (!ToLocal(a, x) || !ToLocal(b, y)) return false;
  return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

int IOstrelSchedClock::WeekDay(int64_t t) const {
  std::tm tm{};
  return ToLocal(t, tm) ? tm.tm_wday : -1;
}

std::string IOstrelSchedClock::Format(int64_t t, const char* format) const {
  std::tm tm{};
  if (!ToLocal(t, tm)) return {};
  char buf[128];
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  // strftime returns 0 when the text does not fit, which gives an empty string.
  return std::string(buf, n);
}

IOstrelSchedClock& IOstrelSchedClock::Get() {
  IOstrelSchedClock* c = g_clock.load();
  return c ? *c : g_systemClock;
}

void IOstrelSchedClock::Set(IOstrelSchedClock* clock) { g_clock = clock; }
