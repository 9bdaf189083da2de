/*
 * Run, Stop and SuspendResume change two sets of ids, running and suspended, and the Allow and Is
 * queries read them back, so the state a command leaves is what the next query reports. These
 * commands and Open also add a line such as "run 11" to one log, in call order.
 */
#pragma once
// The scheduler as the schedule commands of the status bar and the tree see
// it: two schedules, and what each command did.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tlymmn/mainview/svcnodeschedule.h"

namespace tlytest {

class RecordingSchedules : public IOstrelSchedules {
 public:
  void GetAllSchedules(std::vector<tagScheduleEntry>& out) override { out = m_vList; }
  bool AllowRun(int32_t oid) override { return !m_setRunning.count(oid); }
  // AllowRun isn't asked here: a second Run of 11 is logged again, while the set still holds 11
  // once.
  void Run(int32_t oid) override { Did("run", oid), m_setRunning.insert(oid); }
  bool AllowStop(int32_t oid) override { return m_setRunning.count(oid) != 0; }
  void Stop(int32_t oid) override { Did("stop", oid), m_setRunning.erase(oid); }
  bool AllowSuspend(int32_t oid) override { return oid != m_nExpired; }
  void SuspendResume(int32_t oid) override {
    Did("suspend", oid);
    // erase returns how many ids it removed, so a suspended id is resumed and another is
    // suspended; two calls for 12 leave the set as it was.
    if (!m_setSuspended.erase(oid)) m_setSuspended.insert(oid);
  }
  std::string GetName(int32_t oid) override {
    for (const tagScheduleEntry& e : m_vList)
      if (e.m_nOid == oid) return e.m_strName;
    // An id outside the list gets an empty name.
    return {};
  }
  // An expired schedule has no run command.
  std::string GetRunCommand(int32_t oid) override {
    return oid == m_nExpired ? std::string() : "tallymatch -r \"" + GetName(oid) + "\"";
  }
  void Open(int32_t oid, wxWindow*) override { Did("open", oid); }
  bool IsSuspended(int32_t oid) override { return m_setSuspended.count(oid) != 0; }
  void Did(const char* what, int32_t oid) { m_vDone.push_back(std::string(what) + " " + std::to_string(oid)); }

  std::vector<tagScheduleEntry> m_vList{{11, "Nightly"}, {12, "Hourly; drop table x"}};
  std::set<int32_t> m_setRunning;
  std::set<int32_t> m_setSuspended;
  int32_t m_nExpired = -1;
  std::vector<std::string> m_vDone;
};

}  // namespace tlytest
