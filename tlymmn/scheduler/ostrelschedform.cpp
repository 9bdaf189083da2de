/*
 * Translates between the schedule editor's fields and a stored schedule row with its weekdays. New
 * supplies the defaults, FromRow lays a stored row over them, and Validate goes the other way,
 * stopping at the first field it refuses. Times are combined and converted through the clock
 * passed in, so both directions use the same local calendar. The last part decides which schedules
 * the dialog lists and when OK is enabled.
 */
#include "tlymmn/scheduler/ostrelschedform.h"

#include <cctype>
#include <cstdlib>

#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelschedtiming.h"

namespace {

// Index i here is box i of m_aDays; FromRow and Validate both rely on this order, so the two must
// change together.
const WEEKDAY* const kBoxDays[7] = {&WEEKDAY::Mon, &WEEKDAY::Tue, &WEEKDAY::Wed, &WEEKDAY::Thur,
                                    &WEEKDAY::Fri, &WEEKDAY::Sat, &WEEKDAY::Sun};

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A count of one to three digits, as the editor's three-character fields
// hold; 0 for anything else (empty, letters, signs, zero).
int16_t Count(const std::string& text) {
  const std::string t = Trimmed(text);
  // " 45 " counts as 45, while "1000" is refused for its length. Three digits also keep the value
  // at 999 or less, well inside int16_t.
  if (t.empty() || t.size() > 3) return 0;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return static_cast<int16_t>(std::atoi(t.c_str()));
}

TIMESTAMP_STRUCT Stamp(int64_t t, const IOstrelSchedClock& clock) {
  std::tm tm{};
  clock.ToLocal(t, tm);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become the year 2024 and month 1. The
  // fraction is zero, as times are held in whole seconds.
  return TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(tm.tm_year + 1900), static_cast<SQLUSMALLINT>(tm.tm_mon + 1),
                          static_cast<SQLUSMALLINT>(tm.tm_mday),        static_cast<SQLUSMALLINT>(tm.tm_hour),
                          static_cast<SQLUSMALLINT>(tm.tm_min),         static_cast<SQLUSMALLINT>(tm.tm_sec),
                          0};
}

// A stored time read the way the scheduler reads it.
int64_t FromStamp(const TIMESTAMP_STRUCT& ts, const IOstrelSchedClock& clock) {
  return COstrelSchedTiming(clock).FromTimestamp(sizeof(TIMESTAMP_STRUCT), ts);
}

// The date of `date` at the time of day of `time`, whole seconds.
int64_t At(int64_t date, int64_t time, const IOstrelSchedClock& clock) { return clock.AtTimeOfDay(date, time); }

}  // namespace

tagScheduleForm tagScheduleForm::New(int64_t now) {
  tagScheduleForm f;
  f.m_pType = &SCHEDULE_TYPE::Daily;
  // Both fields take the same moment, one for its time of day and one for its date, so together
  // they give now.
  f.m_tmAt = f.m_tmFrom = now;
  f.m_pInterval = &SCHEDULE_INTERVAL::Hour;
  f.m_tmUntilTime = f.m_tmUntilDate = now;
  f.m_bTrim = true;
  f.m_strKeepMax = "30";
  return f;
}

tagScheduleForm tagScheduleForm::FromRow(const TDOstrelSchedule::tagOstrelSchedule& row, const OstrelWeekdaySet& days,
                                         int64_t now, const IOstrelSchedClock& clock) {
  // Starting from the defaults leaves now in the start and end fields when the row has no such
  // times.
  tagScheduleForm f = New(now);
  f.m_pType = row.ind_sched_type_cd == SQL_NULL_DATA ? nullptr : &SCHEDULE_TYPE::GetFromCD(row.sched_type_cd);
  // A null column and the None type both become no choice, which Validate refuses.
  if (f.m_pType == &SCHEDULE_TYPE::None) f.m_pType = nullptr;
  if (row.ind_start_dtm != SQL_NULL_DATA) f.m_tmAt = f.m_tmFrom = FromStamp(row.start_dtm, clock);
  // Repeating has no column of its own: a stored interval code means the schedule repeats. Without
  // one the interval stays at Hour from New, ready for when the user turns repeating on.
  f.m_bRepeat = row.ind_sched_interval_cd != SQL_NULL_DATA;
  if (f.m_bRepeat) f.m_pInterval = &SCHEDULE_INTERVAL::GetFromCD(row.sched_interval_cd);
  f.m_strEvery = row.ind_interval_val == SQL_NULL_DATA ? std::string() : std::to_string(row.interval_val);
  for (size_t i = 0; i < 7; ++i) f.m_aDays[i] = days.count(kBoxDays[i]) != 0;
  f.m_bUntil = row.ind_end_dtm != SQL_NULL_DATA;
  if (f.m_bUntil) f.m_tmUntilTime = f.m_tmUntilDate = FromStamp(row.end_dtm, clock);
  f.m_strEndProc = row.ind_run_end_proc_name == SQL_NULL_DATA ? std::string() : row.run_end_proc_name;
  f.m_bTrim = row.ind_run_history_trim_ind != SQL_NULL_DATA && row.run_history_trim_ind != 0;
  f.m_strKeepMax =
      row.ind_run_history_max_days == SQL_NULL_DATA ? std::string() : std::to_string(row.run_history_max_days);
  return f;
}

// Columns are filled while the checks run, so after -1 the row and days may be partly set and only
// text and control are meant for use. The order of the checks decides which message is shown when
// several fields are wrong.
int32_t tagScheduleForm::Validate(TDOstrelSchedule::tagOstrelSchedule& row, OstrelWeekdaySet& days, std::string& text,
                                  int& control, const IOstrelSchedClock& clock) const {
  row.Clear();
  days.clear();
  text.clear();
  control = 0;
  auto refuse = [&](const char* message, int id) {
    text = message;
    control = id;
    return -1;
  };
  if (!m_pType || m_pType == &SCHEDULE_TYPE::None) return refuse("Please enter a schedule type", ID_TYPE);
  CDOstrelSchedule::SetCol(row.ind_sched_type_cd, row.sched_type_cd, m_pType->GetCD());
  // Boxes ticked under another type are ignored, and days stays empty.
  if (m_pType == &SCHEDULE_TYPE::Weekly) {
    for (size_t i = 0; i < 7; ++i)
      if (m_aDays[i]) days.insert(kBoxDays[i]);
    if (days.empty()) return refuse("Please select at least one week day", ID_MONDAY);
  }
  // With 10 March 15:00 in m_tmFrom and 08:30 on another day in m_tmAt, the start is 10 March
  // 08:30.
  const int64_t start = At(m_tmFrom, m_tmAt, clock);
  row.start_dtm = Stamp(start, clock);
  row.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
  if (m_bUntil) {
    const int64_t end = At(m_tmUntilDate, m_tmUntilTime, clock);
    // The combined times are compared, so an end on the start's date is accepted if its time of
    // day is later; an equal time is refused.
    if (end <= start) return refuse("End time/date must be after start time/date", ID_END_TIME);
    row.end_dtm = Stamp(end, clock);
    row.ind_end_dtm = sizeof(TIMESTAMP_STRUCT);
  }
  if (m_bRepeat) {
    // Continuous is a known interval but is refused here along with none, before its code reaches
    // the row.
    if (!m_pInterval || m_pInterval == &SCHEDULE_INTERVAL::None || m_pInterval == &SCHEDULE_INTERVAL::Continuous)
      return refuse("Please enter an interval type", ID_INTERVAL);
    CDOstrelSchedule::SetCol(row.ind_sched_interval_cd, row.sched_interval_cd, m_pInterval->GetCD());
    const int16_t every = Count(m_strEvery);
    if (every <= 0) return refuse("Please enter an interval value", ID_EVERY);
    CDOstrelSchedule::SetCol(row.ind_interval_val, row.interval_val, every);
  }
  // Blanks go before the cut, so leading ones do not use up the 256 characters. A name of blanks
  // alone leaves the column unset.
  const std::string proc = Trimmed(m_strEndProc).substr(0, 256);
  if (!proc.empty()) CDOstrelSchedule::SetCol(row.ind_run_end_proc_name, row.run_end_proc_name, proc.c_str());
  // Written as 0 or 1 in both cases, while the number of days is checked and stored only when
  // trimming is on.
  CDOstrelSchedule::SetCol(row.ind_run_history_trim_ind, row.run_history_trim_ind, static_cast<int16_t>(m_bTrim ? 1 : 0));
  if (m_bTrim) {
    const int16_t keep = Count(m_strKeepMax);
    if (keep <= 0) return refuse("Please enter history max days value", ID_KEEP_MAX);
    CDOstrelSchedule::SetCol(row.ind_run_history_max_days, row.run_history_max_days, keep);
  }
  return 0;
}

std::vector<int32_t> tagSchedulesChoice::Listed(const std::vector<int32_t>& all,
                                                const std::set<int32_t>& referenced) const {
  std::vector<int32_t> out;
  for (int32_t id : all) {
    // HIDE_REFERENCED takes precedence when both flags are set. With ids 1, 2, 3, given 2 and
    // referenced 2 and 3, it lists 1 and 2; KEEP_ONLY alone lists 2; no flags list all three.
    if ((m_nFlags & HIDE_REFERENCED) && id != m_nGiven && referenced.count(id)) continue;
    if (!(m_nFlags & HIDE_REFERENCED) && (m_nFlags & KEEP_ONLY) && id != m_nGiven) continue;
    out.push_back(id);
  }
  return out;
}

bool tagSchedulesChoice::AllowOK(bool paneAllowsSave, int32_t current) const {
  // Without HIDE_REFERENCED a different selection alone does not enable OK; only the pane's
  // unsaved changes do.
  return paneAllowsSave || ((m_nFlags & HIDE_REFERENCED) && current != m_nGiven);
}
