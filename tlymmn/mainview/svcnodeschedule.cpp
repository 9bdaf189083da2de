#include "tlymmn/mainview/svcnodeschedule.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymmn/scheduler/ostrelscheduler.h"

namespace {

constexpr int kPropertiesSchedules = 2117;

void CopyText(const std::string& text) {
  if (text.empty() || !wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Close();
}

// The program's scheduler as the commands see it.
class SchedulerCmds : public IOstrelSchedules {
 public:
  void GetAllSchedules(std::vector<tagScheduleEntry>& out) override {
    out.clear();
    ScheduleInfoList list;
    S()->GetWorkSpaceSchedules(list);
    for (const tagScheduleInfo& info : list) out.push_back({info.schedOid, info.name});
  }
  bool AllowRun(int32_t oid) override { return S()->AllowRunTask(oid); }
  void Run(int32_t oid) override { S()->RunTask(oid); }
  bool AllowStop(int32_t oid) override { return S()->AllowStopTask(oid); }
  void Stop(int32_t oid) override { S()->StopTask(oid); }
  bool AllowSuspend(int32_t oid) override {
    return S()->GetRowID(oid) != COstrelScheduler::NO_ROW && !S()->IsExpired(oid);
  }
  void SuspendResume(int32_t oid) override { S()->SuspendResume(oid); }
  std::string GetName(int32_t oid) override { return S()->GetSchedName(oid); }
  std::string GetRunCommand(int32_t oid) override {
    std::string text;
    S()->GetAsRunCommand(text, oid);
    return text;
  }
  void Open(int32_t) override {
    // The schedules are edited on the Properties pane's Schedules page.
    if (wxWindow* main = QVGetMainWnd()) {
      wxCommandEvent show(wxEVT_MENU, kPropertiesSchedules);
      main->GetEventHandler()->ProcessEvent(show);
    }
  }

 private:
  static COstrelScheduler* S() { return COstrelScheduler::Get(); }
};

}  // namespace

IOstrelSchedules* IOstrelSchedules::Program() {
  static SchedulerCmds cmds;
  return COstrelScheduler::Exists() ? &cmds : nullptr;
}

bool COstrelSvcNodeSchedule::IsCommand(int id) {
  return (id >= ID_RUN_SCHEDULE && id <= ID_OPEN_SCHEDULE) || id == ID_DETACH_SCHEDULE || id == ID_COPY_SCHEDULE_NAME ||
         id == ID_COPY_RUN_CMD_CLIPBOARD || id == ID_COPY_RUN_CMD_MESSAGES;
}

bool COstrelSvcNodeSchedule::InsertSchedulesMenu(wxMenu* menu, int pos, IOstrelSchedules* schedules) {
  m_pSchedules = schedules;
  m_mapMenus.clear();
  m_nSchedOid = -1;
  if (!menu || !schedules) return false;
  std::vector<tagScheduleEntry> list;
  schedules->GetAllSchedules(list);
  size_t at = size_t(std::max(0, pos));
  for (const tagScheduleEntry& entry : list) {
    auto* sub = new wxMenu;
    sub->Append(ID_OPEN_SCHEDULE, "Open schedule");
    sub->AppendSeparator();
    sub->Append(ID_RUN_SCHEDULE, "Run scheduled task now");
    sub->Append(ID_STOP_SCHEDULE, "Stop scheduled task");
    sub->Append(ID_SUSPEND_SCHEDULE, "Suspend/resume future runs");
    sub->AppendSeparator();
    sub->Append(ID_DETACH_SCHEDULE, "Detach schedule");
    sub->Append(ID_COPY_SCHEDULE_NAME, "Copy schedule name");
    sub->Append(ID_COPY_RUN_CMD_CLIPBOARD, "Copy run command to clipboard");
    sub->Append(ID_COPY_RUN_CMD_MESSAGES, "Copy run command to messages pane");
    // The submenu a command comes from names its schedule.
    const int32_t oid = entry.m_nOid;
    sub->Bind(wxEVT_MENU, [this, oid](wxCommandEvent& event) {
      m_nSchedOid = oid;
      event.Skip();
    });
    m_mapMenus[sub] = oid;
    at = std::min(at, menu->GetMenuItemCount());
    menu->Insert(at++, new wxMenuItem(menu, ID_OPEN_SCHEDULE, wxString::FromUTF8(entry.m_strName), wxEmptyString,
                                      wxITEM_NORMAL, sub));
  }
  return !list.empty();
}

void COstrelSvcNodeSchedule::SetSchedOid(const wxUpdateUIEvent& event) {
  auto it = m_mapMenus.find(dynamic_cast<const wxMenu*>(event.GetEventObject()));
  m_nSchedOid = it != m_mapMenus.end() ? it->second : -1;
}

bool COstrelSvcNodeSchedule::OnCmd(int id) {
  switch (id) {
    case ID_OPEN_SCHEDULE: OnOpenSchedule(); return true;
    case ID_RUN_SCHEDULE: OnRunSchedule(); return true;
    case ID_STOP_SCHEDULE: OnStopSchedule(); return true;
    case ID_SUSPEND_SCHEDULE: OnSuspendSchedule(); return true;
    case ID_DETACH_SCHEDULE: OnDetachSchedule(); return true;
    case ID_COPY_SCHEDULE_NAME: OnCopyScheduleName(); return true;
    case ID_COPY_RUN_CMD_CLIPBOARD: OnCopyRunCmdToClipboard(); return true;
    case ID_COPY_RUN_CMD_MESSAGES: OnCopyRunCmdToMessages(); return true;
    default: return false;
  }
}

bool COstrelSvcNodeSchedule::OnUpdateCmd(wxUpdateUIEvent& event) {
  const int id = event.GetId();
  if (!IsCommand(id)) return false;
  const wxMenu* menu = dynamic_cast<const wxMenu*>(event.GetEventObject());
  if (id == ID_OPEN_SCHEDULE && menu && !m_mapMenus.count(menu)) {
    // The item that opens a schedule's submenu keeps its state.
    return true;
  }
  SetSchedOid(event);
  switch (id) {
    case ID_RUN_SCHEDULE: OnUpdateRunSchedule(event); break;
    case ID_STOP_SCHEDULE: OnUpdateStopSchedule(event); break;
    case ID_SUSPEND_SCHEDULE: OnUpdateSuspendSchedule(event); break;
    case ID_COPY_RUN_CMD_CLIPBOARD: OnUpdateCopyRunCmdToClipboard(event); break;
    case ID_COPY_RUN_CMD_MESSAGES: OnUpdateCopyRunCmdToMessages(event); break;
    default: OnUpdateOpenSchedule(event); break;
  }
  return true;
}

void COstrelSvcNodeSchedule::OnUpdateOpenSchedule(wxUpdateUIEvent& event) const { event.Enable(IsChosen()); }

void COstrelSvcNodeSchedule::OnUpdateRunSchedule(wxUpdateUIEvent& event) const {
  event.Enable(IsChosen() && m_pSchedules->AllowRun(m_nSchedOid));
}

void COstrelSvcNodeSchedule::OnUpdateStopSchedule(wxUpdateUIEvent& event) const {
  event.Enable(IsChosen() && m_pSchedules->AllowStop(m_nSchedOid));
}

void COstrelSvcNodeSchedule::OnUpdateSuspendSchedule(wxUpdateUIEvent& event) const {
  event.Enable(IsChosen() && m_pSchedules->AllowSuspend(m_nSchedOid));
}

void COstrelSvcNodeSchedule::OnUpdateCopyRunCmdToClipboard(wxUpdateUIEvent& event) const {
  event.Enable(IsChosen() && !m_pSchedules->GetRunCommand(m_nSchedOid).empty());
}

void COstrelSvcNodeSchedule::OnOpenSchedule() {
  if (m_nSchedOid >= 0 && m_pSchedules) m_pSchedules->Open(m_nSchedOid);
}

void COstrelSvcNodeSchedule::OnRunSchedule() {
  if (m_nSchedOid >= 0 && m_pSchedules && m_pSchedules->AllowRun(m_nSchedOid)) m_pSchedules->Run(m_nSchedOid);
}

void COstrelSvcNodeSchedule::OnStopSchedule() {
  if (m_nSchedOid >= 0 && m_pSchedules && m_pSchedules->AllowStop(m_nSchedOid)) m_pSchedules->Stop(m_nSchedOid);
}

void COstrelSvcNodeSchedule::OnSuspendSchedule() {
  if (m_nSchedOid >= 0 && m_pSchedules && m_pSchedules->AllowSuspend(m_nSchedOid))
    m_pSchedules->SuspendResume(m_nSchedOid);
}

void COstrelSvcNodeSchedule::OnCopyScheduleName() {
  if (m_nSchedOid >= 0 && m_pSchedules) CopyText(m_pSchedules->GetName(m_nSchedOid));
}

void COstrelSvcNodeSchedule::OnCopyRunCmdToClipboard() {
  if (m_nSchedOid >= 0 && m_pSchedules) CopyText(m_pSchedules->GetRunCommand(m_nSchedOid));
}

void COstrelSvcNodeSchedule::OnCopyRunCmdToMessages() {
  if (m_nSchedOid < 0 || !m_pSchedules) return;
  const std::string text = m_pSchedules->GetRunCommand(m_nSchedOid);
  if (!text.empty()) CQVMsg::Get().LogInformation(text.c_str());
}
