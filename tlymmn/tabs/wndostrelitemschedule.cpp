#include "tlymmn/tabs/wndostrelitemschedule.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <set>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/scheduler/ostrelscheduler.h"

namespace {

COstrelScheduler* Scheduler() { return COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr; }

uint64_t ToRow(int64_t rowID) { return rowID < 0 ? COstrelScheduler::NO_ROW : uint64_t(rowID); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr int kCommands[] = {CWndOstrelItemSchedule::ID_FILE_SAVE,
                             CWndOstrelItemSchedule::ID_RUN,
                             CWndOstrelItemSchedule::ID_STOP_TASK,
                             CWndOstrelItemSchedule::ID_SUSPEND,
                             CWndOstrelItemSchedule::ID_COPY,
                             CWndOstrelItemSchedule::ID_COPY_RUN_CMD_CLIPBOARD,
                             CWndOstrelItemSchedule::ID_COPY_RUN_CMD_MESSAGES};

}  // namespace

void RegisterItemScheduleResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    using P = CWndOstrelItemSchedule;
    const QVMenuDef context = {
        {0,
         "Schedule",
         {{P::ID_FILE_NEW, "&New\tCtrl+N", {}},
          {P::ID_FILE_RENAME, "&Rename\tF2", {}},
          {P::ID_FILE_DELETE, "&Delete\tCtrl+Shift+D", {}},
          {P::ID_FILE_SAVE, "Save Schedule\tCtrl+S", {}},
          {P::ID_FILE_REFRESH, "Re&fresh", {}},
          {0, "", {}},
          {P::ID_RUN, "&Run Now", {}},
          {P::ID_STOP_TASK, "S&top", {}},
          {P::ID_SUSPEND, "&Suspend", {}},
          {0, "", {}},
          {P::ID_COPY, "&Copy", {}},
          {0,
           "Co&py Run Command To",
           {{P::ID_COPY_RUN_CMD_CLIPBOARD, "&Clipboard", {}}, {P::ID_COPY_RUN_CMD_MESSAGES, "&Messages", {}}}}}}};
    QVRegisterMenu(P::IDR_CONTEXT_MENU, context);
    QVRegisterMenu(P::IDR_ITEM_MENU, {{0,
                                       "Schedule",
                                       {{P::ID_FILE_NEW, "&New", {}},
                                        {P::ID_FILE_RENAME, "&Rename", {}},
                                        {P::ID_FILE_DELETE, "&Delete", {}},
                                        {P::ID_FILE_REFRESH, "Re&fresh", {}}}}});
    const std::pair<uint32_t, const char*> strings[] = {{106, "&Suspend"}, {109, "&Resume"}};
    std::string have;
    for (const auto& [id, text] : strings)
      if (!QVLoadString(id, have)) QVRegisterString(id, text);
  });
}

CWndOstrelItemSchedule::CWndOstrelItemSchedule(wxWindow* parent, uint32_t flags)
    : CWndOstrelItem(parent, flags),
      m_bHideReferenced((flags & ITEMF_HIDE_REFERENCED) != 0),
      m_bSingleSchedule((flags & ITEMF_SINGLE_SCHEDULE) != 0),
      m_dialog(this) {
  RegisterItemScheduleResources();
  SetCreateOnDemandID(CREATE_ON_DEMAND_ID);
  SetWndDetail(&m_dialog);
  for (int id : kCommands) {
    Bind(wxEVT_MENU, &CWndOstrelItemSchedule::OnMenu, this, id);
    Bind(wxEVT_UPDATE_UI, &CWndOstrelItemSchedule::OnUpdate, this, id);
  }
  // The list of a pane opened for one schedule offers no other.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_bSingleSchedule && IsEnableItemBar()); },
       ID_ITEM_LIST);
  Bind(wxEVT_CONTEXT_MENU, &CWndOstrelItemSchedule::OnContextMenu, this);
}

// The form is a member: it leaves the pane's children as it goes, before
// the pane's window takes its other children down.
CWndOstrelItemSchedule::~CWndOstrelItemSchedule() = default;

bool CWndOstrelItemSchedule::CreateWnd(const wxRect& rect, wxWindow* parent) { return CreateOnDemand(parent, rect); }

// ---- items through the scheduler ------------------------------------------------------------

int32_t CWndOstrelItemSchedule::GetCurOid() {
  if (IsNew()) return -1;
  return int32_t(GetItemOid());
}

long CWndOstrelItemSchedule::GetItemOid() {
  if (GetRememberedIndex() <= 0) return -1;
  COstrelScheduler* s = Scheduler();
  return s ? s->GetSchedOid(ToRow(GetRowIDFromIndex())) : -1;
}

long CWndOstrelItemSchedule::GetItemOidFromRowID(int64_t rowID) {
  COstrelScheduler* s = Scheduler();
  return s && rowID >= 0 ? s->GetSchedOid(uint64_t(rowID)) : -1;
}

int64_t CWndOstrelItemSchedule::GetRowIDFromItemOid(long oid) {
  COstrelScheduler* s = Scheduler();
  if (!s || oid < 0) return -1;
  const uint64_t row = s->GetRowID(int32_t(oid));
  return row == COstrelScheduler::NO_ROW ? -1 : int64_t(row);
}

long CWndOstrelItemSchedule::GetItemInfo(int64_t rowID, std::string& name) {
  name.clear();
  COstrelScheduler* s = Scheduler();
  if (!s || rowID < 0) return -1;
  COstrelScheduler::Row row;
  if (!s->GetScheduleFromRowID(uint64_t(rowID), row)) return -1;
  name = s->GetSchedNameFromRowID(uint64_t(rowID));
  return row.sched_oid;
}

bool CWndOstrelItemSchedule::GetItemName(int64_t rowID, const char*& name) {
  name = nullptr;
  COstrelScheduler* s = Scheduler();
  if (!s || rowID < 0) return false;
  m_strNameBuf = s->GetSchedNameFromRowID(uint64_t(rowID));
  name = m_strNameBuf.c_str();
  return true;
}

void CWndOstrelItemSchedule::GetItemData(std::vector<std::pair<std::string, int64_t>>& items) {
  items.clear();
  COstrelScheduler* s = Scheduler();
  if (!s) return;
  std::vector<std::pair<std::string, uint64_t>> all;
  s->GetScheduleInfo(all);
  for (const auto& [name, row] : all) items.emplace_back(name, int64_t(row));
}

void CWndOstrelItemSchedule::GetImageInfo(ImageInfo& info, int64_t rowID) {
  info.set(IMAGE_IDLE, 0);
  COstrelScheduler* s = Scheduler();
  if (!s || rowID < 0) return;
  const int32_t oid = s->GetSchedOid(uint64_t(rowID));
  if (s->IsActive(oid)) info.set(IMAGE_ACTIVE, 0);
  else if (s->IsScheduled(oid)) info.set(IMAGE_SCHEDULED, 0);
}

bool CWndOstrelItemSchedule::IsUniqueItemName(const char* name) {
  COstrelScheduler* s = Scheduler();
  if (!s || !name) return true;
  // Every schedule counts, also those the list leaves out; case aside.
  std::vector<std::pair<std::string, uint64_t>> all;
  s->GetScheduleInfo(all);
  const int64_t own = IsNew() ? -1 : GetRowIDFromIndex();
  for (const auto& [other, row] : all)
    if (SameIgnoringCase(other, name) && int64_t(row) != own) return false;
  return true;
}

int32_t CWndOstrelItemSchedule::UpdateItemName(const char* name, int64_t rowID) {
  COstrelScheduler* s = Scheduler();
  return s ? s->UpdateScheduleName(name ? name : "", ToRow(rowID)) : -1;
}

int32_t CWndOstrelItemSchedule::DeleteItem() {
  const int32_t answer =
      CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Are you sure you want to delete this schedule?", "Delete schedule",
                             qvmb::MB_YESNO | qvmb::MB_ICONQUESTION | qvmb::MB_DEFBUTTON2, "DeleteItem", this);
  if (answer != qvmb::IDYES) return -1;
  COstrelScheduler* s = Scheduler();
  return s ? s->DeleteSchedule(ToRow(GetRowID())) : -1;
}

bool CWndOstrelItemSchedule::AllowDelete() {
  // The one task a schedule runs keeps it: detach it there first.
  if (m_dialog.HasSingleNodeReference()) return false;
  return CWndOstrelItem::AllowDelete();
}

int32_t CWndOstrelItemSchedule::ValidateDetail(const char* name, uint32_t) {
  if (!name || !*name) {
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::INFORMATION, "Please enter a schedule name", "Schedule",
                                        qvmb::MB_OK | qvmb::MB_ICONINFORMATION, "ValidateDetail", -1);
    return -1;
  }
  COstrelScheduler::Row row;
  OstrelWeekdaySet days;
  wxWindow* control = nullptr;
  if (m_dialog.Validate(row, days, control, 0) != 0) {
    if (control) control->SetFocus();
    return -1;
  }
  CDOstrelSchedule::SetCol(row.ind_sched_name, row.sched_name, std::string(name).substr(0, NAME_LIMIT).c_str());
  COstrelScheduler* s = Scheduler();
  if (!s) return -1;
  if (IsNew()) {
    uint64_t rowID = COstrelScheduler::NO_ROW;
    const int32_t oid = s->InsertSchedule(row, days, rowID);
    if (oid < 0) {
      CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "Failed to insert new schedule", "Schedule",
                                          qvmb::MB_OK | qvmb::MB_ICONERROR, "ValidateDetail", -1);
      return -1;
    }
    const int index = GetRememberedIndex();
    const long oldOid = GetItemOid();
    // No longer new: the list shows again, with the stored schedule chosen.
    ResetItem();
    ResetNameModified();
    const int at = AddItem(name, int64_t(rowID));
    SelectRemembered(at);
    // The form takes the stored row (its id, the clock's reading) as saved.
    m_dialog.OnSetCurItem(int64_t(rowID));
    if (OnItemChange(oldOid, oid, name) != 0) {
      SetCurItem(GetRowID(index), SCI_NOTIFY);
      return -1;
    }
    OnItemNameChanged();
    return 0;
  }
  if (!m_dialog.IsModified()) return 0;
  const int64_t rc = s->UpdateSchedule(row, days, ToRow(GetRowIDFromIndex()));
  if (rc < 0 || (rc > 0 && (rc & 0x1000))) return -1;
  COstrelScheduler::Row stored;
  if (s->GetScheduleFromRowID(ToRow(GetRowIDFromIndex()), stored)) m_dialog.SetScheduleData(stored, days);
  else m_dialog.SetScheduleData(row, days);
  return 0;
}

bool CWndOstrelItemSchedule::AllowSave() {
  if (IsNew()) {
    // The name typed so far; the list has no entry for it yet.
    const wxString typed = GetNameEditWnd() ? GetNameEditWnd()->GetValue() : wxString();
    return !wxString(typed).Trim(true).Trim(false).empty();
  }
  return IsValidItem() && (IsNameModified() || m_dialog.IsModified());
}

void CWndOstrelItemSchedule::KeepOnlySchedule(int32_t oid) {
  CQVComboBoxEx* list = GetComboBox();
  if (!list) return;
  for (int i = int(list->GetCount()) - 1; i > 0; --i)
    if (GetItemOidFromRowID(GetRowID(i)) != oid) list->Delete(unsigned(i));
}

void CWndOstrelItemSchedule::RemoveReferencedSchedules(int32_t oid) {
  CQVComboBoxEx* list = GetComboBox();
  COstrelScheduler* s = Scheduler();
  if (!list || !s) return;
  std::set<int32_t> used;
  s->GetReferencedSchedules(used);
  for (int i = int(list->GetCount()) - 1; i > 0; --i) {
    const long id = GetItemOidFromRowID(GetRowID(i));
    if (id != oid && used.count(int32_t(id))) list->Delete(unsigned(i));
  }
}

std::string CWndOstrelItemSchedule::GetRunCommand() {
  std::string text;
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  if (s && oid >= 0) s->GetAsRunCommand(text, oid);
  return text;
}

// ---- commands ----------------------------------------------------------------------------

void CWndOstrelItemSchedule::OnFileSave() {
  if (!AllowSave()) return;
  if (Validate(0) != 0) ShowLastMessage("OnFileSave");
}

void CWndOstrelItemSchedule::OnRunSchedule() {
  // Unsaved changes are saved first; a schedule that did not save does not run.
  if (AllowSave() && Validate(0) != 0) {
    ShowLastMessage("OnRunSchedule");
    return;
  }
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  if (s && oid >= 0 && s->AllowRunTask(oid)) s->RunTask(oid);
}

void CWndOstrelItemSchedule::OnStopSchedule() {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  if (s && oid >= 0 && s->AllowStopTask(oid)) s->StopTask(oid);
}

void CWndOstrelItemSchedule::OnSuspendSchedule() {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  if (s && oid >= 0) s->SuspendResume(oid);
}

void CWndOstrelItemSchedule::OnCopyScheduleName() {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  if (s && oid >= 0) CopyToClipboardA(s->GetSchedName(oid).c_str());
}

void CWndOstrelItemSchedule::OnCopyRunCmdToClipboard() {
  const std::string text = GetRunCommand();
  if (!text.empty()) CopyToClipboardA(text.c_str());
}

void CWndOstrelItemSchedule::OnCopyRunCmdToMessages() {
  const std::string text = GetRunCommand();
  if (!text.empty()) CQVMsg::Get().LogInformation(text.c_str());
}

void CWndOstrelItemSchedule::OnUpdateFileSave(wxUpdateUIEvent& event) { event.Enable(AllowSave()); }

void CWndOstrelItemSchedule::OnUpdateRunSchedule(wxUpdateUIEvent& event) {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  event.Enable(s && oid >= 0 && s->AllowRunTask(oid));
  event.SetText("&Run Now");
}

void CWndOstrelItemSchedule::OnUpdateStopSchedule(wxUpdateUIEvent& event) {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  event.Enable(s && oid >= 0 && s->AllowStopTask(oid));
  event.SetText("S&top");
}

void CWndOstrelItemSchedule::OnUpdateSuspendSchedule(wxUpdateUIEvent& event) {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetCurOid();
  const bool suspended = s && oid >= 0 && s->IsSuspended(oid);
  event.Enable(s && oid >= 0);
  std::string text;
  QVLoadString(suspended ? 109 : 106, text);
  event.SetText(wxString::FromUTF8(text));
  // A toolbar button shows the state pressed; a menu item has no check.
  if (dynamic_cast<wxToolBar*>(event.GetEventObject())) event.Check(suspended);
}

void CWndOstrelItemSchedule::OnUpdateCopyScheduleName(wxUpdateUIEvent& event) { event.Enable(GetCurOid() >= 0); }

void CWndOstrelItemSchedule::OnUpdateCopyRunCmd(wxUpdateUIEvent& event) { event.Enable(!GetRunCommand().empty()); }

bool CWndOstrelItemSchedule::OnCmd(int id) {
  switch (id) {
    case ID_FILE_SAVE: OnFileSave(); return true;
    case ID_RUN: OnRunSchedule(); return true;
    case ID_STOP_TASK: OnStopSchedule(); return true;
    case ID_SUSPEND: OnSuspendSchedule(); return true;
    case ID_COPY: OnCopyScheduleName(); return true;
    case ID_COPY_RUN_CMD_CLIPBOARD: OnCopyRunCmdToClipboard(); return true;
    case ID_COPY_RUN_CMD_MESSAGES: OnCopyRunCmdToMessages(); return true;
    default: return CWndOstrelItem::OnCmd(id);
  }
}

bool CWndOstrelItemSchedule::OnUpdateCmd(int id) const {
  wxUpdateUIEvent event(id);
  auto* self = const_cast<CWndOstrelItemSchedule*>(this);
  switch (id) {
    case ID_FILE_SAVE: self->OnUpdateFileSave(event); break;
    case ID_RUN: self->OnUpdateRunSchedule(event); break;
    case ID_STOP_TASK: self->OnUpdateStopSchedule(event); break;
    case ID_SUSPEND: self->OnUpdateSuspendSchedule(event); break;
    case ID_COPY: self->OnUpdateCopyScheduleName(event); break;
    case ID_COPY_RUN_CMD_CLIPBOARD:
    case ID_COPY_RUN_CMD_MESSAGES: self->OnUpdateCopyRunCmd(event); break;
    default: return CWndOstrelItem::OnUpdateCmd(id);
  }
  return event.GetEnabled();
}

void CWndOstrelItemSchedule::OnMenu(wxCommandEvent& event) {
  if (!OnCmd(event.GetId())) event.Skip();
}

void CWndOstrelItemSchedule::OnUpdate(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case ID_FILE_SAVE: OnUpdateFileSave(event); break;
    case ID_RUN: OnUpdateRunSchedule(event); break;
    case ID_STOP_TASK: OnUpdateStopSchedule(event); break;
    case ID_SUSPEND: OnUpdateSuspendSchedule(event); break;
    case ID_COPY: OnUpdateCopyScheduleName(event); break;
    case ID_COPY_RUN_CMD_CLIPBOARD:
    case ID_COPY_RUN_CMD_MESSAGES: OnUpdateCopyRunCmd(event); break;
    default: event.Skip();
  }
}

void CWndOstrelItemSchedule::ShowContextMenu(const wxPoint& point) {
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_CONTEXT_MENU, 0);
  if (!menu) return;
  wxPoint at = point;
  if (at == wxDefaultPosition) {
    // From the keyboard: at the mouse when it is over the pane, else centred.
    const wxPoint mouse = wxWindow::ScreenToClient(wxGetMousePosition());
    at = wxRect(GetClientSize()).Contains(mouse) ? mouse : wxPoint(GetClientSize().x / 2, GetClientSize().y / 2);
  }
  OnPrePopupMenu(menu.get(), at);
  wxWindow::PopupMenu(menu.get(), at);
}

void CWndOstrelItemSchedule::OnContextMenu(wxContextMenuEvent& event) {
  const wxPoint screen = event.GetPosition();
  ShowContextMenu(screen == wxDefaultPosition ? screen : wxWindow::ScreenToClient(screen));
}
