// The schedules of the workspace tree's item menus: a node's own schedules
// (when it may have any) and those of the nodes below it, listed by the
// program's scheduler; the commands act on the schedule of the submenu they
// were chosen from.
#pragma once

#include <vector>

#include "tlymmn/mainview/svcnodeschedule.h"
#include "tlymmn/tree/treectrlostrel.h"

class NODE;

class COstrelTreeSchedules : public IOstrelTreeScheduleSvc {
 public:
  explicit COstrelTreeSchedules(wxWindow* wnd) : m_svc(wnd) {}

  bool InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) override;
  bool OnCmd(int id) override { return m_svc.OnCmd(id); }
  bool OnUpdateCmd(wxUpdateUIEvent& event) override { return m_svc.OnUpdateCmd(event); }
  void ForgetMenus() override { m_svc.ForgetMenus(); }

  // The schedules of the node in menu order: its own first, then those of
  // the nodes below it (all of a workspace's or an open root's), each once.
  static void GetNodeSchedules(NODE* node, std::vector<tagScheduleEntry>& out);

 private:
  // The scheduler's commands, listing only one node's schedules.
  class NodeList : public IOstrelSchedules {
   public:
    IOstrelSchedules* m_pTarget = nullptr;
    std::vector<tagScheduleEntry> m_vList;
    void GetAllSchedules(std::vector<tagScheduleEntry>& out) override { out = m_vList; }
    bool AllowRun(int32_t oid) override { return m_pTarget->AllowRun(oid); }
    void Run(int32_t oid) override { m_pTarget->Run(oid); }
    bool AllowStop(int32_t oid) override { return m_pTarget->AllowStop(oid); }
    void Stop(int32_t oid) override { m_pTarget->Stop(oid); }
    bool AllowSuspend(int32_t oid) override { return m_pTarget->AllowSuspend(oid); }
    void SuspendResume(int32_t oid) override { m_pTarget->SuspendResume(oid); }
    bool IsSuspended(int32_t oid) override { return m_pTarget->IsSuspended(oid); }
    std::string GetName(int32_t oid) override { return m_pTarget->GetName(oid); }
    std::string GetRunCommand(int32_t oid) override { return m_pTarget->GetRunCommand(oid); }
    void Open(int32_t oid, wxWindow* owner) override { m_pTarget->Open(oid, owner); }
  };

  COstrelSvcNodeSchedule m_svc;
  NodeList m_list;
};
