/*
 * Builds the schedule submenus, decides which schedule a menu event belongs to, and passes the
 * command to the scheduler interface. InsertSchedulesMenu stores the interface and maps the new
 * submenus to schedule ids. A UI update looks up its menu in that map and leaves the result in
 * m_nSchedOid. A chosen item sets m_nSchedOid again and lets the event travel on, so that the
 * window's handler can call OnCmd. The menu must therefore be built before updates and commands
 * can find a schedule.
 */
#include "tlymmn/mainview/svcnodeschedule.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvformat.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvfittext.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"

namespace {

// Empty text leaves the clipboard's present contents alone.
void CopyText(const std::string& text) {
  if (!text.empty()) CopyToClipboardA(text.c_str());
}

// The program's scheduler as the commands see it.
class SchedulerCmds : public IOstrelSchedules {
 public:
  // The active flag is read once per schedule while the list is made, so a menu shows the state at
  // the time it was built.
  void GetAllSchedules(std::vector<tagScheduleEntry>& out) override {
    out.clear();
    ScheduleInfoList list;
    S()->GetWorkSpaceSchedules(list);
    for (const tagScheduleInfo& info : list) out.push_back({info.schedOid, info.name, S()->IsActive(info.schedOid)});
  }
  bool AllowRun(int32_t oid) override { return S()->AllowRunTask(oid); }
  void Run(int32_t oid) override { S()->RunTask(oid); }
  bool AllowStop(int32_t oid) override { return S()->AllowStopTask(oid); }
  void Stop(int32_t oid) override { S()->StopTask(oid); }
  // One permission covers both directions, as SuspendResume is also a single call; IsSuspended
  // only decides the label.
  bool AllowSuspend(int32_t oid) override { return S()->AllowSuspendResume(oid); }
  void SuspendResume(int32_t oid) override { S()->SuspendResume(oid); }
  bool IsSuspended(int32_t oid) override { return S()->IsSuspended(oid); }
  std::string GetName(int32_t oid) override { return S()->GetSchedName(oid); }
  std::string GetRunCommand(int32_t oid) override {
    std::string text;
    S()->GetAsRunCommand(text, oid);
    return text;
  }
  // The schedule alone in the Schedules dialog.
  void Open(int32_t oid, wxWindow* owner) override {
    const std::string title = QVFormatMessage("Schedule - %1!s!", {S()->GetSchedName(oid)});
    CDialogOstrelItemSchedule dlg(owner, tagOpenDialogParam{title, "", 900, 1}, oid,
                                  CWndOstrelItemSchedule::ITEMF_SINGLE_SCHEDULE);
    dlg.ShowModal();
  }

 private:
  static COstrelScheduler* S() { return COstrelScheduler::Get(); }
};

}  // namespace

// The adapter keeps no state, so one static object serves all callers. Its methods call Get()
// without asking Exists() themselves; that test is made here, when the pointer is handed out.
IOstrelSchedules* IOstrelSchedules::Program() {
  static SchedulerCmds cmds;
  return COstrelScheduler::Exists() ? &cmds : nullptr;
}

// The range test relies on run, stop, suspend and open having adjacent ids, 1741 to 1744. A
// command added outside it needs its own test here as well as a case in OnCmd and OnUpdateCmd.
bool COstrelSvcNodeSchedule::IsCommand(int id) {
  return (id >= ID_RUN_SCHEDULE && id <= ID_OPEN_SCHEDULE) || id == ID_DETACH_SCHEDULE || id == ID_COPY_SCHEDULE_NAME ||
         id == ID_COPY_RUN_CMD_CLIPBOARD || id == ID_COPY_RUN_CMD_MESSAGES;
}

// Passing the same list twice makes the sizes equal, so the "A&ll Schedules" group is not added.
// With null schedules the list stays empty and the result is false.
bool COstrelSvcNodeSchedule::InsertSchedulesMenu(wxMenu* menu, int pos, IOstrelSchedules* schedules) {
  std::vector<tagScheduleEntry> list;
  if (schedules) schedules->GetAllSchedules(list);
  return InsertSchedulesMenu(menu, pos, list, list, schedules);
}

bool COstrelSvcNodeSchedule::InsertSchedulesMenu(wxMenu* menu, int pos, const std::vector<tagScheduleEntry>& node,
                                                 const std::vector<tagScheduleEntry>& all,
                                                 IOstrelSchedules* schedules) {
  // The old state is dropped before the null checks, so even a call that returns false ends the
  // link to menus built earlier.
  m_pSchedules = schedules;
  m_mapMenus.clear();
  m_nSchedOid = -1;
  if (!menu || !schedules) return false;
  // The position is clamped to the menu: in a menu of 5 items, -1 becomes 0 and 99 becomes 5.
  size_t at = std::min(size_t(std::max(0, pos)), menu->GetMenuItemCount());
  const size_t first = at;
  std::vector<tagScheduleEntry> active;
  for (const tagScheduleEntry& e : all)
    if (e.m_bActive) active.push_back(e);
  if (!active.empty()) InsertGroup(menu, at, "Active Schedules", active);
  if (!node.empty()) InsertGroup(menu, at, "&Schedules", node);
  // Only the counts are compared: 2 of the node's against 5 in all adds the group, 5 against 5
  // does not.
  if (!all.empty() && all.size() != node.size()) InsertGroup(menu, at, "A&ll Schedules", all);
  return at != first;
}

// Takes the entries by value, so sorting leaves the caller's list in its order. Names compare byte
// by byte, which puts "Zeta" before "alpha"; equal names keep their order.
void COstrelSvcNodeSchedule::InsertGroup(wxMenu* menu, size_t& at, const char* title,
                                         std::vector<tagScheduleEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const tagScheduleEntry& a, const tagScheduleEntry& b) { return a.m_strName < b.m_strName; });
  auto* group = new wxMenu;
  for (const tagScheduleEntry& entry : entries) {
    auto* sub = new wxMenu;
    sub->Append(ID_OPEN_SCHEDULE, "&Open...");
    sub->AppendSeparator();
    sub->Append(ID_RUN_SCHEDULE, "&Run Now");
    sub->Append(ID_STOP_SCHEDULE, "S&top");
    sub->Append(ID_SUSPEND_SCHEDULE, "&Suspend");
    sub->AppendSeparator();
    sub->Append(ID_COPY_SCHEDULE_NAME, "&Copy");
    auto* copyTo = new wxMenu;
    copyTo->Append(ID_COPY_RUN_CMD_CLIPBOARD, "&Clipboard");
    copyTo->Append(ID_COPY_RUN_CMD_MESSAGES, "&Messages");
    sub->Append(new wxMenuItem(sub, ID_COPY_RUN_CMD_CLIPBOARD, "Copy Run command To", wxEmptyString, wxITEM_NORMAL,
                               copyTo));
    // The submenu a command comes from names its schedule (the menu's own
    // events and those of the "Copy Run command To" items below it).
    const int32_t oid = entry.m_nOid;
    // The handler captures this object by pointer, so the object must outlive the menu. The id is
    // copied because the entry is gone once the loop ends. Without Skip() the event would stop
    // here and the command would not reach the window.
    sub->Bind(wxEVT_MENU, [this, oid](wxCommandEvent& event) {
      m_nSchedOid = oid;
      event.Skip();
    });
    // The map does not own these menus; their parent menus delete them. It must be cleared when
    // they go, or a later menu at the same address would be taken for an old one.
    m_mapMenus[sub] = oid;
    m_mapMenus[copyTo] = oid;
    // Only the label is shortened; the commands work by id and ask the scheduler for the full
    // name. Without a window the name goes in whole.
    std::string name = entry.m_strName;
    if (m_pWnd) FitText(m_pWnd, name, "", 2.0f, 0);
    group->Append(new wxMenuItem(group, ID_OPEN_SCHEDULE, wxString::FromUTF8(name), wxEmptyString, wxITEM_NORMAL, sub));
  }
  // Three entries give a title such as "Active Schedules (3)". Advancing the position places the
  // next group below this one and tells the caller that something was inserted.
  const std::string text = QVFormatMessage("%1!s! (%2!d!)", {std::string(title), int(entries.size())});
  menu->Insert(at++, new wxMenuItem(menu, wxID_ANY, wxString::FromUTF8(text), wxEmptyString, wxITEM_NORMAL, group));
}

// An event object that is no menu casts to null, which is never a key in the map, so it yields -1
// like an unknown menu.
int32_t COstrelSvcNodeSchedule::GetEffectiveSchedOid(const wxUpdateUIEvent& event) const {
  auto it = m_mapMenus.find(dynamic_cast<const wxMenu*>(event.GetEventObject()));
  return it != m_mapMenus.end() ? it->second : -1;
}

void COstrelSvcNodeSchedule::SetSchedOid(const wxUpdateUIEvent& event) { m_nSchedOid = GetEffectiveSchedOid(event); }

// True means that the id belongs here, not that something was done: the handlers do nothing when
// no schedule is chosen.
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
  // A group's own menu is not in the map, so going on would choose no schedule and disable the
  // very item that leads to the submenu.
  if ((id == ID_OPEN_SCHEDULE || id == ID_COPY_RUN_CMD_CLIPBOARD) && menu && !m_mapMenus.count(menu)) {
    // The items that open the groups and the schedules' submenus keep
    // their state.
    return true;
  }
  // This must come before the switch, since the update methods read m_nSchedOid.
  SetSchedOid(event);
  switch (id) {
    case ID_RUN_SCHEDULE: OnUpdateRunSchedule(event); break;
    case ID_STOP_SCHEDULE: OnUpdateStopSchedule(event); break;
    case ID_SUSPEND_SCHEDULE: OnUpdateSuspendSchedule(event); break;
    case ID_COPY_SCHEDULE_NAME: OnUpdateCopyScheduleName(event); break;
    case ID_DETACH_SCHEDULE: OnUpdateDetachSchedule(event); break;
    case ID_COPY_RUN_CMD_CLIPBOARD: OnUpdateCopyRunCmdToClipboard(event); break;
    case ID_COPY_RUN_CMD_MESSAGES: OnUpdateCopyRunCmdToMessages(event); break;
    // IsCommand has let only known ids through, so what remains here is ID_OPEN_SCHEDULE.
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

// Sets the label on each update because one item serves both actions; with no schedule chosen it
// reads "&Suspend" and is disabled.
void COstrelSvcNodeSchedule::OnUpdateSuspendSchedule(wxUpdateUIEvent& event) const {
  event.Enable(IsChosen() && m_pSchedules->AllowSuspend(m_nSchedOid));
  event.SetText(IsChosen() && m_pSchedules->IsSuspended(m_nSchedOid) ? "&Resume" : "&Suspend");
}

void COstrelSvcNodeSchedule::OnUpdateCopyRunCmdToClipboard(wxUpdateUIEvent& event) const {
  event.Enable(IsChosen() && !m_pSchedules->GetRunCommand(m_nSchedOid).empty());
}

void COstrelSvcNodeSchedule::OnOpenSchedule() {
  if (m_nSchedOid >= 0 && m_pSchedules) m_pSchedules->Open(m_nSchedOid, m_pWnd);
}

// Permission is asked again here because the task's state may have changed since the menu item was
// enabled. Id 0 counts as a schedule; only negative ids mean none.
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

// The menu item is enabled without looking at the run command, so an empty one is caught here and
// logs nothing.
void COstrelSvcNodeSchedule::OnCopyRunCmdToMessages() {
  if (m_nSchedOid < 0 || !m_pSchedules) return;
  const std::string text = m_pSchedules->GetRunCommand(m_nSchedOid);
  if (!text.empty()) CQVMsg::Get().LogInformation(text.c_str());
}
