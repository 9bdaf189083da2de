// The worker thread of one schedule entry: it holds the entry's timing and
// the run log through which the lines of its runs reach the repository under
// the run id. The run loop itself is the scheduler's (ScheduleEx).
#pragma once

#include <cstdint>
#include <string>

#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/runlog/ostrelrunlogsink.h"
#include "tlymmn/scheduler/ostrelschedtiming.h"
#include "tlymmn/scheduler/schedkey.h"

class COstrelScheduler;

struct tagScheduleThreadParam {
  static constexpr uint32_t RUN_ONCE = 0x1;
  static constexpr uint32_t COMMAND_LINE = 0x2;
  int32_t schedOid = -1;
  tagScheduledInfo info;
  COstrelScheduler* scheduler = nullptr;
  uint32_t flags = 0;
};

class CThreadOstrelSchedule : public COstrelThread {
 public:
  CThreadOstrelSchedule(THREADPROC proc, tagScheduleThreadParam* param, uint32_t flags);
  ~CThreadOstrelSchedule() override;

  // Works out the first due time and sets the entry's timer: 0, or -1 when
  // the schedule cannot be armed.
  int32_t ArmTimer(int32_t schedOid, const tagScheduledInfo& info);
  void LogNextStart(int64_t t, const std::string& scheduleName, const tagScheduledInfo& info);
  bool IsTrimDue(int64_t now) const { return now - m_tmLastTrim >= 172800; }
  void SetTrimmed(int64_t now) { m_tmLastTrim = now; }
  void GetNextRunText(int64_t& time, std::string& text) const;

  COstrelSchedTiming& Timing() { return m_timing; }
  COstrelRunLog& RunLog() { return m_runLog; }
  COstrelScheduler* GetScheduler() const { return m_pScheduler; }

 private:
  COstrelScheduler* m_pScheduler;
  COstrelSchedTiming m_timing;
  int64_t m_tmLastTrim = 0;
  COstrelRunLog m_runLog;
};
