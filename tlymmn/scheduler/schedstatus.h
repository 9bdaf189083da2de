// The states a listed schedule shows, and one listed schedule entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymmn/scheduler/schedkey.h"

// The private constructor leaves outside code only copies of the named constants. Equality and
// order look at the id alone, never at the code or label text.
class SCHED_STATUS {
 public:
  static const SCHED_STATUS None;
  static const SCHED_STATUS Active;
  static const SCHED_STATUS Pending;
  static const SCHED_STATUS Shutdown;
  static const SCHED_STATUS Suspended;
  static const SCHED_STATUS Expired;
  static const SCHED_STATUS Inactive;
  static const SCHED_STATUS ClosedOrAvailable;
  static const SCHED_STATUS ClosedOrAvailableExpired;

  SCHED_STATUS(const SCHED_STATUS&) = default;
  SCHED_STATUS& operator=(const SCHED_STATUS&) = default;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  bool Is(const SCHED_STATUS& o) const { return m_nID == o.m_nID; }
  bool IsNot(const SCHED_STATUS& o) const { return m_nID != o.m_nID; }
  bool operator==(const SCHED_STATUS& o) const { return m_nID == o.m_nID; }
  bool operator!=(const SCHED_STATUS& o) const { return m_nID != o.m_nID; }
  bool operator<(const SCHED_STATUS& o) const { return m_nID < o.m_nID; }

 private:
  // Keeps the two text pointers as given and copies no characters, so the texts must outlive every
  // copy of the status, as string literals do.
  constexpr SCHED_STATUS(uint32_t id, const char* cd, const char* label) : m_nID(id), m_szCD(cd), m_szLabel(label) {}
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};

struct tagScheduleInfo {
  // Stays -1 until a schedule's own id is filled in.
  int32_t schedOid = -1;
  std::string name;
  // The key points at its node, kind and task type and owns none of them, so a listed entry must
  // not be used after its node is gone.
  tagScheduledAK key;
  SCHED_STATUS status = SCHED_STATUS::None;
  int64_t nextRun = 0;
  std::string nextRunText;

  // "task kind" for a node schedule, "task kind n" for a result-set side.
  std::string GetTaskLabel() const;
};
using ScheduleInfoList = std::vector<tagScheduleInfo>;
