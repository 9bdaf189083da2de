#include "tlymcmpu/grid/propertygridcmpschedules.h"

#include <wx/menu.h>
#include <wx/settings.h>

#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"
#include "tlymmn/tabs/wndostrelbase.h"
#include "tlymmn/workspace/node.h"

namespace {

COstrelScheduler* Scheduler() { return COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr; }

using E = CEditEllipsisOstrelSchedule;
constexpr int kCommands[] = {E::ID_OPEN,    E::ID_FILE_OPEN, E::ID_RUN,
                             E::ID_STOP,    E::ID_SUSPEND,   E::ID_DETACH,
                             E::ID_COPY_RUN_CMD_CLIPBOARD, E::ID_COPY_RUN_CMD_MESSAGES, E::ID_REFRESH};

}  // namespace

void RegisterCmpSchedulesResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    QVRegisterMenu(E::IDR_MENU, {{0,
                                  "Schedule",
                                  {{E::ID_OPEN, "&Open...", {}},
                                   {0, "", {}},
                                   {E::ID_RUN, "&Run Now", {}},
                                   {E::ID_STOP, "S&top", {}},
                                   {E::ID_SUSPEND, "&Suspend", {}},
                                   {0, "", {}},
                                   {E::ID_DETACH, "&Detach Schedule", {}},
                                   {0, "", {}},
                                   {E::ID_COPY, "&Copy", {}},
                                   {0,
                                    "Co&py Run Command To",
                                    {{E::ID_COPY_RUN_CMD_CLIPBOARD, "&Clipboard", {}},
                                     {E::ID_COPY_RUN_CMD_MESSAGES, "&Messages", {}}}},
                                   {E::ID_SELECT_ALL, "Select &All", {}},
                                   {0, "", {}},
                                   {E::ID_REFRESH, "Re&fresh", {}}}}});
    const std::pair<uint32_t, const char*> strings[] = {
        {106, "&Suspend"}, {109, "&Resume"}, {418, "Ctrl+O"}, {419, "&Open..."}};
    std::string have;
    for (const auto& [id, text] : strings)
      if (!QVLoadString(id, have)) QVRegisterString(id, text);
  });
}

// ---- the cell editor ------------------------------------------------------------------

CEditEllipsisOstrelSchedule::CEditEllipsisOstrelSchedule(IOstrelSchedule* schedule, CWndOstrelBase* wnd,
                                                         CWndOstrelPropertyGridCmpSchedules* grid)
    : CQVEditEllipsis(0), m_pSchedule(schedule), m_pWnd(wnd), m_pGrid(grid) {
  RegisterCmpSchedulesResources();
  SetMenuID(IDR_MENU);
  for (int id : kCommands) {
    Bind(wxEVT_MENU, &CEditEllipsisOstrelSchedule::OnMenu, this, id);
    Bind(wxEVT_UPDATE_UI, &CEditEllipsisOstrelSchedule::OnUpdate, this, id);
  }
}

int32_t CEditEllipsisOstrelSchedule::GetSchedOid() const {
  return m_pSchedule && m_pSchedule->HasSchedOid() ? m_pSchedule->GetSchedOid() : -1;
}

std::string CEditEllipsisOstrelSchedule::GetRunCommand() const {
  std::string text;
  COstrelScheduler* s = Scheduler();
  if (s && GetSchedOid() >= 0) s->GetAsRunCommand(text, GetSchedOid());
  return text;
}

void CEditEllipsisOstrelSchedule::RefreshText() {
  ChangeValue(wxString::FromUTF8(m_pSchedule ? m_pSchedule->GetSchedName() : std::string()));
  Refresh();
}

int32_t CEditEllipsisOstrelSchedule::RunScheduleDialog(int32_t current) {
  CDialogOstrelItemSchedule dlg(m_pGrid ? static_cast<wxWindow*>(m_pGrid) : this,
                                tagOpenDialogParam{"Schedules", "", 900, 1}, current,
                                CWndOstrelItemSchedule::ITEMF_HIDE_REFERENCED);
  return dlg.ShowModal();
}

void CEditEllipsisOstrelSchedule::OnLinkChanged(int32_t oldID, int32_t newID) {
  COstrelScheduler* s = Scheduler();
  NODE* node = m_pWnd ? m_pWnd->GetNode() : nullptr;
  if (!s || !m_pSchedule || !node) return;
  const int32_t side = m_pSchedule->GetID() == 0xFFFFFFFFu ? -1 : int32_t(m_pSchedule->GetID());
  s->OnUpdateNodeSchedule(node, m_pSchedule->GetSyncID(), m_pSchedule->GetTaskType(), side, oldID, newID);
}

int32_t CEditEllipsisOstrelSchedule::OpenSchedule() {
  if (!m_pSchedule) return CANCELED;
  const int32_t current = GetSchedOid();
  const int32_t answer = RunScheduleDialog(current);
  if (answer != CANCELED && answer != current) {
    if (m_pSchedule->UpdateSchedOid(answer) < 0) CQVMsg::Get().ProcessLastMessage("OpenSchedule", this);
    else OnLinkChanged(current, answer);
  }
  if (answer != CANCELED) RefreshText();
  return answer;
}

void CEditEllipsisOstrelSchedule::OnDetachSchedule() {
  if (!m_pSchedule) return;
  const int32_t old = GetSchedOid();
  if (m_pSchedule->UpdateSchedOid(-1) < 0) CQVMsg::Get().ProcessLastMessage("OnDetachSchedule", this);
  else OnLinkChanged(old, -1);
  RefreshText();
}

bool CEditEllipsisOstrelSchedule::OnCmd(int id) {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetSchedOid();
  switch (id) {
    case ID_OPEN:
    case ID_FILE_OPEN: OpenSchedule(); return true;
    case ID_RUN:
      if (s && oid >= 0 && s->AllowRunTask(oid)) s->RunTask(oid);
      return true;
    case ID_STOP:
      if (s && oid >= 0 && s->AllowStopTask(oid)) s->StopTask(oid);
      return true;
    case ID_SUSPEND:
      if (s && oid >= 0) s->SuspendResume(oid);
      return true;
    case ID_DETACH: OnDetachSchedule(); return true;
    case ID_COPY_RUN_CMD_CLIPBOARD:
      if (const std::string text = GetRunCommand(); !text.empty()) CopyToClipboardA(text.c_str());
      return true;
    case ID_COPY_RUN_CMD_MESSAGES:
      if (const std::string text = GetRunCommand(); !text.empty()) CQVMsg::Get().LogInformation(text.c_str());
      return true;
    case ID_REFRESH: RefreshText(); return true;
    default: return false;
  }
}

void CEditEllipsisOstrelSchedule::OnMenu(wxCommandEvent& event) {
  if (!OnCmd(event.GetId())) event.Skip();
}

void CEditEllipsisOstrelSchedule::OnUpdate(wxUpdateUIEvent& event) {
  COstrelScheduler* s = Scheduler();
  const int32_t oid = GetSchedOid();
  const bool has = s && oid >= 0;
  switch (event.GetId()) {
    case ID_OPEN:
    case ID_FILE_OPEN: {
      event.Enable(IsEnabled() && IsShownOnScreen());
      std::string text, accel;
      QVLoadString(419, text);
      // A menu bar shows the shortcut; a pop-up menu does not.
      if (dynamic_cast<wxMenu*>(event.GetEventObject()) &&
          dynamic_cast<wxMenu*>(event.GetEventObject())->GetMenuBar() && QVLoadString(418, accel))
        text += "\t" + accel;
      event.SetText(wxString::FromUTF8(text));
      break;
    }
    case ID_RUN: event.Enable(has && s->AllowRunTask(oid)); break;
    case ID_STOP: event.Enable(has && s->AllowStopTask(oid)); break;
    case ID_SUSPEND: {
      event.Enable(has && s->AllowSuspendResume(oid));
      std::string text;
      QVLoadString(has && s->IsSuspended(oid) ? 109 : 106, text);
      event.SetText(wxString::FromUTF8(text));
      break;
    }
    case ID_DETACH:
    case ID_COPY_RUN_CMD_CLIPBOARD:
    case ID_COPY_RUN_CMD_MESSAGES: event.Enable(has); break;
    case ID_REFRESH: event.Enable(true); break;
    default: event.Skip();
  }
}

// ---- one row ---------------------------------------------------------------------------

COstrelSvcGridCmpSchedule::COstrelSvcGridCmpSchedule(CWndOstrelPropertyGridCmpSchedules* grid, int id,
                                                     uint32_t category, IOstrelSchedule* schedule, CWndOstrelBase* wnd)
    : COstrelSvcGrid(grid), m_nID(id), m_nCategory(category), m_pSchedule(schedule), m_pWnd(wnd) {}

COstrelSvcGridCmpSchedule::~COstrelSvcGridCmpSchedule() {
  if (m_pEdit) m_pEdit->Destroy();
}

bool COstrelSvcGridCmpSchedule::OnCreate() {
  auto* grid = static_cast<CWndOstrelPropertyGridCmpSchedules*>(GetGrid());
  m_pEdit = new CEditEllipsisOstrelSchedule(m_pSchedule, m_pWnd, grid);
  if (!m_pEdit->Create(grid, m_nID)) {
    delete m_pEdit;
    m_pEdit = nullptr;
    return false;
  }
  m_pEdit->SetEditable(false);
  m_pEdit->GetEdit()->SetMaxLength(256);
  m_nRow = InsertItem(m_nCategory, m_pSchedule ? m_pSchedule->GetTaskType().GetLabel() : "", *m_pEdit,
                      CQVWndPropertyGrid::IIF_SHOW);
  return true;
}

void COstrelSvcGridCmpSchedule::UpdateInfo() {
  COstrelSvcGrid::UpdateInfo();
  if (!m_pEdit) return;
  m_pEdit->RefreshText();
  EnableItem(m_nCategory, m_nRow, m_pSchedule && m_pSchedule->IsScheduleEnable());
}

int32_t COstrelSvcGridCmpSchedule::OnOpen() {
  const int32_t answer = m_pEdit ? m_pEdit->OpenSchedule() : CEditEllipsisOstrelSchedule::CANCELED;
  if (answer != CEditEllipsisOstrelSchedule::CANCELED) {
    if (GetGrid()) GetGrid()->Refresh();
    m_bPendingUpdateInfo = false;
  }
  return answer;
}

// ---- the grid ---------------------------------------------------------------------------

CWndOstrelPropertyGridCmpSchedules::CWndOstrelPropertyGridCmpSchedules(CWndOstrelPropertyPane* pane,
                                                                       CWndOstrelBase* wnd)
    : CWndOstrelPropertyGrid(pane), m_pWnd(wnd) {
  RegisterCmpSchedulesResources();
  Bind(QVEVT_ELLIPSIS_CLICK, &CWndOstrelPropertyGridCmpSchedules::OnEllipsis, this);
  // The grid and its rows' editors have ids that are also commands of the
  // window around them (1411 is Save Pending Updates As): their update
  // events stop here, or those commands' handlers would grey them.
  for (int id : {CREATE_ON_DEMAND_ID, ID_COMPARE, ID_GEN_SYNC[0], ID_GEN_SYNC[1], ID_SYNC[0], ID_SYNC[1]})
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, id);
  Bind(wxEVT_MENU, &CWndOstrelPropertyGridCmpSchedules::OnRefresh, this, CEditEllipsisOstrelSchedule::ID_REFRESH);
  Bind(wxEVT_UPDATE_UI,
       [this](wxUpdateUIEvent& e) {
         COstrelBase* item = m_pWnd ? m_pWnd->GetBase() : nullptr;
         e.Enable(item && item->GetNode() && !item->IsSetActive());
       },
       CEditEllipsisOstrelSchedule::ID_REFRESH);
}

// The rows' editors are children of the grid: they go before it does.
CWndOstrelPropertyGridCmpSchedules::~CWndOstrelPropertyGridCmpSchedules() {
  m_pCompare.reset();
  for (int s : {0, 1}) {
    m_pGenSync[s].reset();
    m_pSync[s].reset();
  }
}

const char* CWndOstrelPropertyGridCmpSchedules::GetClassType(std::string& out) const {
  out = m_pWnd ? m_pWnd->GetSyncID().GetCD() : "";
  return out.c_str();
}

void CWndOstrelPropertyGridCmpSchedules::GetNAMessage(std::string& text, wxColour& background) const {
  CWndOstrelPropertyGrid::GetNAMessage(text, background);
  NODE* node = m_pWnd ? m_pWnd->GetNode() : nullptr;
  if (!node || !node->IsVirtualFlag()) return;
  std::string label = GetPropertiesType().GetDisplayName();
  if (!label.empty()) InitialCap(label.data());
  text = QVFormatMessage("%1!s! properties not applicable to virtual item", {label});
}

bool CWndOstrelPropertyGridCmpSchedules::IsApplicableNode() const {
  NODE* node = m_pWnd ? m_pWnd->GetNode() : nullptr;
  return node && !node->IsVirtualFlag() && node->IsOpen();
}

bool CWndOstrelPropertyGridCmpSchedules::IsApplicableCmprsn() const {
  NODE* node = m_pWnd ? m_pWnd->GetNode() : nullptr;
  return node && !node->IsVirtualFlag() && node->GetNodeNo() >= 0;
}

void CWndOstrelPropertyGridCmpSchedules::OnInitWnd() {
  CWndOstrelPropertyGrid::OnInitWnd();
  CatOption hidden;
  hidden.m_nFlags = CatOption::CATF_HIDE;
  m_nCatItem = AddCategory("Item", -1, hidden);
  RefreshCatItem();
  m_pCompare = std::make_unique<COstrelSvcGridCmpSchedule>(this, ID_COMPARE, m_nCatItem, GetCompareSchedule(), m_pWnd);
  m_pCompare->OnCreate();
  for (int side : {0, 1}) {
    CatOption option;
    option.m_nFlags = CatOption::CATF_HIDE | 0x4000;
    m_nCatRs[side] = AddCategory(CATEGORY_NA, -1, option);
    if (IOstrelSchedule* gen = GetGenSyncSchedule(side)) {
      m_pGenSync[side] = std::make_unique<COstrelSvcGridCmpSchedule>(this, ID_GEN_SYNC[side], m_nCatRs[side], gen, m_pWnd);
      m_pGenSync[side]->OnCreate();
    }
    if (IOstrelSchedule* sync = GetSyncSchedule(side)) {
      m_pSync[side] = std::make_unique<COstrelSvcGridCmpSchedule>(this, ID_SYNC[side], m_nCatRs[side], sync, m_pWnd);
      m_pSync[side]->OnCreate();
    }
  }
  RefreshCatRs(0);
  RefreshCatRs(1);
  UpdateInfo();
  OnIdleUpdateUI(0);
}

void CWndOstrelPropertyGridCmpSchedules::UpdateInfo() {
  if (!GetHandle()) return;
  if (m_pCompare) m_pCompare->UpdateInfo();
  UpdateInfo(0);
  UpdateInfo(1);
}

void CWndOstrelPropertyGridCmpSchedules::UpdateInfo(int side) {
  if (m_pGenSync[side & 1]) m_pGenSync[side & 1]->UpdateInfo();
  if (m_pSync[side & 1]) m_pSync[side & 1]->UpdateInfo();
}

void CWndOstrelPropertyGridCmpSchedules::OnNodeChanged(const NODE*) {
  if (m_pCompare) m_pCompare->UpdateInfo();
}

void CWndOstrelPropertyGridCmpSchedules::OnCmprnsOidChange() {
  UpdateInfo(0);
  UpdateInfo(1);
}

void CWndOstrelPropertyGridCmpSchedules::RefreshCatItem() {
  NODE* node = m_pWnd ? m_pWnd->GetNode() : nullptr;
  std::string name;
  ImageInfo image(IMAGE_DEFAULT, 0);
  if (node) {
    node->GetDisplayName(name, 0);
    if (!node->GetImageInfo(image)) image.set(IMAGE_DEFAULT, 0);
  }
  RenameCategory(m_nCatItem, name.c_str(), image);
}

void CWndOstrelPropertyGridCmpSchedules::RefreshCatRs(int side) {
  tagTitleInfo info;
  GetTitleInfo(side, info);
  std::string text;
  info.GetDisplayString(text);
  if (text.empty()) text = CATEGORY_NA;
  RenameCategory(m_nCatRs[side & 1], text.c_str(), info.m_image);
}

void CWndOstrelPropertyGridCmpSchedules::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGrid::OnIdleUpdateUI(flags);
  const bool node = IsApplicableNode();
  ShowCategory(m_nCatItem, node);
  if (node) RefreshCatItem();
  COstrelBase* item = m_pWnd ? m_pWnd->GetBase() : nullptr;
  if (m_pCompare) EnableItem(m_nCatItem, m_pCompare->GetRow(), node && !(item && item->IsSetActive()));
  const bool cmprsn = IsApplicableCmprsn();
  if (cmprsn) {
    RefreshCatRs(0);
    RefreshCatRs(1);
  }
  COstrelCmpBase* main = GetCmpMain();
  bool shown = false;
  for (int side : {0, 1}) {
    if (m_pGenSync[side]) shown = true;
    COstrelSvcGridCmpSchedule* sync = m_pSync[side].get();
    if (!sync) continue;
    const bool enable = main && !main->IsNodeChanging() && !main->IsSetActive() && main->GetEffectivePropertyAllowUpdate(side);
    EnableItem(m_nCatRs[side], sync->GetRow(), enable);
    const bool show = (enable || sync->GetSchedule()->HasSchedOid()) && sync->GetSchedule()->IsScheduleApplicable();
    ShowItem(m_nCatRs[side], sync->GetRow(), show);
    shown = shown || show;
  }
  for (int side : {0, 1}) ShowCategory(m_nCatRs[side], cmprsn && shown);
}

void CWndOstrelPropertyGridCmpSchedules::OnOpenCompare() {
  if (m_pCompare) m_pCompare->OnOpen();
}

void CWndOstrelPropertyGridCmpSchedules::OnOpenGenSync(int side) {
  if (m_pGenSync[side & 1]) m_pGenSync[side & 1]->OnOpen();
}

void CWndOstrelPropertyGridCmpSchedules::OnOpenSync(int side) {
  if (m_pSync[side & 1]) m_pSync[side & 1]->OnOpen();
}

void CWndOstrelPropertyGridCmpSchedules::OnEllipsis(CQVNotifyEvent& event) {
  const int id = event.GetSender() ? event.GetSender()->GetId() : -1;
  if (id == ID_COMPARE) OnOpenCompare();
  else if (id == ID_GEN_SYNC[0] || id == ID_GEN_SYNC[1]) OnOpenGenSync(id - ID_GEN_SYNC[0]);
  else if (id == ID_SYNC[0] || id == ID_SYNC[1]) OnOpenSync(id - ID_SYNC[0]);
  else event.Skip();
}

void CWndOstrelPropertyGridCmpSchedules::OnRefresh(wxCommandEvent&) { UpdateInfo(); }

// ---- the two kinds of window ------------------------------------------------------------------

CWndOstrelPropertyGridCmpSchedules1::CWndOstrelPropertyGridCmpSchedules1(CWndOstrelPropertyPane* pane,
                                                                         CWndOstrelCmpBase* wnd)
    : CWndOstrelPropertyGridCmpSchedules(pane, wnd), m_pWndCmp(wnd) {}

COstrelCmpBase* CWndOstrelPropertyGridCmpSchedules1::GetCmpBase() const {
  return m_pWndCmp ? m_pWndCmp->GetCmpBase() : nullptr;
}

IOstrelSchedule* CWndOstrelPropertyGridCmpSchedules1::GetCompareSchedule() const {
  COstrelCmpBase* cmp = GetCmpBase();
  return cmp ? cmp->GetCompareSchedule() : nullptr;
}

IOstrelSchedule* CWndOstrelPropertyGridCmpSchedules1::GetGenSyncSchedule(int side) const {
  COstrelCmpBase* cmp = GetCmpBase();
  return cmp ? cmp->GetGenSyncSchedule(side) : nullptr;
}

void CWndOstrelPropertyGridCmpSchedules1::GetTitleInfo(int side, tagTitleInfo& info) const {
  info.clear();
  if (m_pWndCmp) m_pWndCmp->GetTitleInfo(unsigned(side & 1), info);
}

CWndOstrelPropertyGridCmpSchedules2::CWndOstrelPropertyGridCmpSchedules2(CWndOstrelPropertyPane* pane,
                                                                         CWndOstrelBase* view, COstrelCmpTree* tree)
    : CWndOstrelPropertyGridCmpSchedules(pane, view), m_pTree(tree) {}

COstrelCmpBase* CWndOstrelPropertyGridCmpSchedules2::GetCmpMain() const {
  return m_pTree ? m_pTree->GetCmpMain() : nullptr;
}

IOstrelSchedule* CWndOstrelPropertyGridCmpSchedules2::GetCompareSchedule() const {
  return m_pTree ? m_pTree->GetCompareSchedule() : nullptr;
}

IOstrelSchedule* CWndOstrelPropertyGridCmpSchedules2::GetGenSyncSchedule(int side) const {
  return m_pTree ? m_pTree->GetGenSyncSchedule(side) : nullptr;
}

IOstrelSchedule* CWndOstrelPropertyGridCmpSchedules2::GetSyncSchedule(int side) const {
  return m_pTree ? m_pTree->GetSyncSchedule(side) : nullptr;
}

void CWndOstrelPropertyGridCmpSchedules2::GetTitleInfo(int side, tagTitleInfo& info) const {
  info.clear();
  if (GetWnd()) GetWnd()->GetTitleInfo(info);
  // The two title texts of the side, joined.
  info.m_strItem = QVFormatMessage("%1!s! %2!s!", {info.m_strDataSource, info.m_strItem});
  (void)side;
}
