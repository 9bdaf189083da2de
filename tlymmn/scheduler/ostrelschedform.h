// What the schedule editor's fields say, without a window: the fields of a
// new schedule, and the fields read into a schedule row and its weekdays,
// refused with the message and the control to focus when they do not make a
// schedule. The editor shows and focuses what this answers.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tlymrdo/base/schedule.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "tlymrdo/tables/ostrelscheduleweekday.h"

class IOstrelSchedClock;

// The editor's fields; times are seconds since the epoch, read in the local
// calendar of the clock.
struct tagScheduleForm {
  // Controls a refusal focuses.
  static constexpr int ID_TYPE = 1350;
  static constexpr int ID_INTERVAL = 1306;
  static constexpr int ID_EVERY = 1357;
  static constexpr int ID_MONDAY = 1362;
  static constexpr int ID_END_TIME = 1353;
  static constexpr int ID_KEEP_MAX = 1381;

  const SCHEDULE_TYPE* m_pType = nullptr;  // none chosen
  int64_t m_tmAt = 0;                       // its time of day is the start's
  int64_t m_tmFrom = 0;                     // its date is the start's
  bool m_bRepeat = false;
  const SCHEDULE_INTERVAL* m_pInterval = nullptr;
  std::string m_strEvery;
  // Monday to Saturday, then Sunday, as the boxes stand.
  std::array<bool, 7> m_aDays{};
  bool m_bUntil = false;
  int64_t m_tmUntilTime = 0;
  int64_t m_tmUntilDate = 0;
  std::string m_strEndProc;
  bool m_bTrim = true;
  std::string m_strKeepMax;

  // The fields of a new schedule at now: Daily from now, Hour as the
  // interval with no value, no end, the history trimmed to 30 days.
  static tagScheduleForm New(int64_t now);
  // The fields showing a stored row and its weekdays; now stands for the
  // times the row does not hold.
  static tagScheduleForm FromRow(const TDOstrelSchedule::tagOstrelSchedule& row, const OstrelWeekdaySet& days,
                                 int64_t now, const IOstrelSchedClock& clock);

  // Reads the fields into row and days (row cleared first): 0, or -1 with
  // text the message and control the control to focus.
  int32_t Validate(TDOstrelSchedule::tagOstrelSchedule& row, OstrelWeekdaySet& days, std::string& text, int& control,
                   const IOstrelSchedClock& clock) const;
};

// What the Schedules dialog offers, by the flags it is opened with.
struct tagSchedulesChoice {
  // Lists only the schedules no node link references, and the given one:
  // choosing the schedule of a task.
  static constexpr uint32_t HIDE_REFERENCED = 256;
  // Lists the given schedule alone: opening one schedule from a menu.
  static constexpr uint32_t KEEP_ONLY = 512;
  // The dialog's result when it is cancelled.
  static constexpr int32_t CANCELED = -2;
  // Its height at 96 DPI, never less.
  static constexpr int MIN_HEIGHT_DIP = 540;

  uint32_t m_nFlags = 0;
  int32_t m_nGiven = -1;  // the schedule it was opened with; -1 none

  // The ids of all that the dialog lists, in their order.
  std::vector<int32_t> Listed(const std::vector<int32_t>& all, const std::set<int32_t>& referenced) const;
  // OK is enabled while the pane has changes to save, or, choosing for a
  // task, while another schedule than the task's is chosen.
  bool AllowOK(bool paneAllowsSave, int32_t current) const;
};
