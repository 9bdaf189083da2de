/*
 * Shows the per-column settings of a comparison as two paired lists, one per side, above a status
 * strip, with a tool that matches columns between the sides. Create leads to OnCreate, which
 * builds the strip, the lists and the adapters through which the display lays the lists out.
 * Switches decide which columns appear; the columns actually present are compared with them
 * whenever the view is shown, and rebuilt when stale. Matches and pending changes are passed to
 * the owning view, which may be null. Lists and strip are tested before use, because they exist
 * only between creation and DestroyWindow.
 */
#include "tlymcmpu/view/wndostrelcmpsettings.h"

#include <wx/menu.h>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"

const SYNCID& SYNCID_None() { return SYNCID::None; }

namespace {

// Null when there are no settings, no subject, or the subject has no data comparison; callers take
// null as "no comparison" and switch features off.
COstrelCmpDyn* DataCmpOf(const COstrelCmpSettings* s) {
  return s && s->GetSubject() ? s->GetSubject()->GetDataCmp() : nullptr;
}

// The settings column that a switch shows (each switch shows it among others).
const char* ColumnOfSwitch(const SETTINGSSHOWCOL& sw) {
  if (sw == SETTINGSSHOWCOL::Match) return "column_name_other";
  // The names cross here: the data_type switch stands for the type_name column, while the column
  // called data_type belongs to sql_data_type.
  if (sw == SETTINGSSHOWCOL::data_type) return "type_name";
  if (sw == SETTINGSSHOWCOL::sql_data_type) return "data_type";
  if (sw == SETTINGSSHOWCOL::column_size) return "column_size";
  if (sw == SETTINGSSHOWCOL::decimal_digits) return "decimal_digits";
  if (sw == SETTINGSSHOWCOL::desc_unsigned) return "desc_unsigned";
  if (sw == SETTINGSSHOWCOL::col_id) return "ordinal_position";
  if (sw == SETTINGSSHOWCOL::Comparison) return "cmp_ind";
  if (sw == SETTINGSSHOWCOL::Update) return "upd_ind";
  // Whatever was not matched above lands here, so a further switch needs its own test or it would
  // be reported by the state of this column.
  return "count_unique_dif_ind";
}

// A settings list as the display's side list: the display splits stacked
// lists by the height of their headers.
class CDisplayListSettings : public CDisplayListCmp {
 public:
  // The base gets the list as its general type; the settings type is kept beside it because
  // GetHeaderCy needs the height of that list's header.
  explicit CDisplayListSettings(CListCtrlOstrelCmpSettings* list)
      : CDisplayListCmp(static_cast<CListCtrlOstrelCmpBase*>(list)), m_pSettingsList(list) {}
  int GetHeaderCy() const override { return m_pSettingsList->GetHeaderHeight(); }

 private:
  CListCtrlOstrelCmpSettings* m_pSettingsList;
};

// The owning view as the settings lists ask it.
class COwnerSubject : public IWndCmpSubject {
 public:
  explicit COwnerSubject(CWndOstrelCmpBase* owner) : m_pOwner(owner) {}
  bool IsRetrieveOnDemand() const override { return m_pOwner && m_pOwner->IsRetrieveOnDemand(); }
  int32_t FindInDisplay(uint32_t side, const char* columnName, bool select) override {
    CDisplayOstrelCmpBase* d = m_pOwner ? m_pOwner->GetDisplay() : nullptr;
    // Without an owner or a display the answer is -1. The side is masked to 0 or 1 before it
    // reaches the display.
    return d ? int32_t(d->FindInDisplay(side & 1, columnName, select)) : -1;
  }

 private:
  CWndOstrelCmpBase* m_pOwner;
};

}  // namespace

// ---- the match-column tool of the settings view ----------------------------------------------

COstrelSvcCmpMatchCol::COstrelSvcCmpMatchCol(CWndOstrelCmpSettings* wnd)
    : COstrelCmpMatchColTool(nullptr),
      m_pWnd(wnd),
      m_host(wnd ? wnd->GetCmpSettings() : nullptr, wnd ? DataCmpOf(wnd->GetCmpSettings()) : nullptr) {
  BindHost();
}

COstrelSvcCmpMatchCol::COstrelSvcCmpMatchCol(const COstrelSvcCmpMatchCol& other)
    : COstrelCmpMatchColTool(other), m_pWnd(other.m_pWnd), m_host(other.m_host) {
  // The copied host still carries callbacks made for the other tool, and the copied base may point
  // at the other tool's host. Binding again makes this object refer to its own members.
  BindHost();
}

COstrelSvcCmpMatchCol& COstrelSvcCmpMatchCol::operator=(const COstrelSvcCmpMatchCol& other) {
  // Past this test the order matters: m_pWnd is assigned before BindHost, which captures it in the
  // new callbacks.
  if (this == &other) return *this;
  COstrelCmpMatchColTool::operator=(other);
  m_pWnd = other.m_pWnd;
  m_host = other.m_host;
  BindHost();
  return *this;
}

// Has to run after each construction, copy or assignment, since m_pHost must be the address of
// this object's own m_host.
void COstrelSvcCmpMatchCol::BindHost() {
  // The tool asks its own host, which tells the settings view.
  m_pHost = &m_host;
  // The callbacks capture this local pointer and not the tool, so they stay usable if the tool is
  // copied or goes away. They do need the view to be alive when they run.
  CWndOstrelCmpSettings* wnd = m_pWnd;
  m_host.m_fnMatchUnmatch = [wnd](int side, int64_t row, uint32_t flags, bool) {
    if (wnd) wnd->OnMatchUnmatch(side, row, flags);
  };
  m_host.m_fnToolChange = [wnd] {
    if (!wnd) return;
    // The cursors and the tool text follow, in both views.
    wnd->OnPointerToolChange();
    if (CWndOstrelCmpBase* owner = wnd->GetWndOwner()) owner->OnPointerToolChange();
  };
}

COstrelCmpSettings* COstrelSvcCmpMatchCol::GetCmpSettings() const { return m_pWnd ? m_pWnd->GetCmpSettings() : nullptr; }
COstrelCmpDyn* COstrelSvcCmpMatchCol::GetCmpSubject() const { return DataCmpOf(GetCmpSettings()); }
CWndOstrelCmpBase* COstrelSvcCmpMatchCol::GetWndCmpSubject() const { return m_pWnd ? m_pWnd->GetWndOwner() : nullptr; }

// ---- the settings view ------------------------------------------------------------------------

CWndOstrelCmpSettings::CWndOstrelCmpSettings(COstrelCmpSettings* settings, CWndOstrelCmpBase* owner)
    : CWndOstrelCmpStat<TDOstrelCmpSettings>(settings),
      m_pSettings(settings),
      m_pOwner(owner),
      m_show(owner ? owner->GetSyncID().GetCD() : SYNCID_None().GetCD(), GetSyncID().GetCD()),
      m_matchColSvc(this) {
  m_bSettings = true;
  // The lists' questions about the owner go through a small adapter that the view owns; with no
  // owner none is made and m_pWndSubject is not set here.
  if (owner) {
    m_pOwnerSubject = std::make_unique<COwnerSubject>(owner);
    m_pWndSubject = m_pOwnerSubject.get();
  }
  m_pDisplay = std::make_unique<CDisplayListOstrelCmpSettings>(this);
  m_matchColSvc.Enable(true);
  Bind(wxEVT_SHOW, &CWndOstrelCmpSettings::OnShowWindow, this);
}

CWndOstrelCmpSettings::~CWndOstrelCmpSettings() {
  // The display holds plain pointers to the adapters, so it goes before DestroyLists frees them.
  m_pDisplay.reset();
  DestroyLists();
}

// Iterates by reference so that each slot becomes null, which makes a second call harmless:
// DestroyWindow and the destructor may both come here. The adapters go last; they refer to the
// lists but do not use them while being freed.
void CWndOstrelCmpSettings::DestroyLists() {
  for (CListCtrlOstrelCmpSettings*& list : m_pList) {
    if (!list) continue;
    // A made list is a child window; one never made is only an object.
    if (list->GetHandle())
      list->Destroy();
    else
      delete list;
    list = nullptr;
  }
  for (auto& a : m_pAdapter) a.reset();
}

void CWndOstrelCmpSettings::DestroyWindow() {
  m_pDisplay.reset();
  DestroyLists();
  // Cleared so that the later tests in OnShowView, RecalcView and the update methods skip the
  // strip.
  m_pStatusSettings = nullptr;
  CWndOstrelCmpStat<TDOstrelCmpSettings>::DestroyWindow();
}

COstrelCmpDyn* CWndOstrelCmpSettings::GetCmpSubject() const { return DataCmpOf(m_pSettings); }

CDisplayOstrelCmpBase* CWndOstrelCmpSettings::GetDisplay() const { return m_pDisplay.get(); }

// OnInitWnd has no return value, so a failed OnCreate is passed on through m_bCreateFailed. The
// flag is reset first, so an earlier failure does not count, and read once the base has finished;
// a half-built view is then taken down again.
bool CWndOstrelCmpSettings::Create() {
  m_bCreateFailed = false;
  if (!CWndOstrelCmpStat<TDOstrelCmpSettings>::Create()) return false;
  if (!m_bCreateFailed) return true;
  DestroyWindow();
  return false;
}

void CWndOstrelCmpSettings::OnInitWnd() {
  // The strip and lists are made before the base's own initialisation, which runs even when this
  // failed.
  if (!OnCreate()) m_bCreateFailed = true;
  CWndOstrelCmpStat<TDOstrelCmpSettings>::OnInitWnd();
}

bool CWndOstrelCmpSettings::OnCreate() {
  m_pStatusSettings = new CWndOstrelStatusCmpSettings(this, this);
  if (!m_pStatusSettings->Create(this, ID_STATUS_SETTINGS)) {
    m_pStatusSettings = nullptr;
    return false;
  }
  SetStatus(m_pStatusSettings);
  // Remembers the state last applied, so that OnShowView lays the view out again only when the
  // option has changed.
  m_bStatusShown = IsShowStatusBar();
  m_pStatusSettings->Show(m_bStatusShown);
  // The lists are made with their windows: a list without one is never
  // among the view's lists.
  for (int s : {0, 1}) {
    auto* list = new CListCtrlOstrelCmpSettings(this, m_pSettings ? m_pSettings->GetStatDo(s) : nullptr, uint32_t(s));
    // Stored before Create is tried, so that after a failure DestroyLists still finds the list
    // and, as it has no window, deletes it.
    m_pList[s] = list;
    if (!list->Create(this, ID_LIST0 + s)) return false;
    list->SetHeaderCtrl(new CHeaderCtrlCmpSettings(*list));
    list->SetRowSelectSvc(&GetRowSelectSvc());
    // The view owns the adapter and the display only gets its address, so an adapter must not be
    // replaced while it is set as a pane.
    m_pAdapter[s] = std::make_unique<CDisplayListSettings>(list);
    m_pDisplay->SetPane(m_pAdapter[s].get(), unsigned(s));
  }
  // Each list needs the other's pointer, so the pairing waits until the loop has made both.
  m_pList[0]->SetPaneOther(m_pList[1]);
  m_pList[1]->SetPaneOther(m_pList[0]);
  for (CListCtrlOstrelCmpSettings* list : m_pList) list->SetUpDo(true, false);
  AdjustColumnWidth();
  m_pDisplay->RefreshItemCount(0);
  return true;
}

void CWndOstrelCmpSettings::OnShowWindow(wxShowEvent& event) {
  event.Skip();
  // Reacts to the view's own show event only; Skip above leaves the event to other handlers too.
  if (event.GetEventObject() == this) OnShowView(event.IsShown());
}

// Brings up to date what may have changed while the view was hidden: first the columns, then the
// strip. The columns are checked even when there is no strip.
void CWndOstrelCmpSettings::OnShowView(bool show) {
  if (!show) return;
  CheckColumnDisplay();
  if (!m_pStatusSettings) return;
  const bool want = IsShowStatusBar();
  if (want == m_bStatusShown) return;
  m_bStatusShown = want;
  m_pStatusSettings->Show(want);
  RecalcView();
}

void CWndOstrelCmpSettings::OnShowTab() {
  CWndOstrelCmpStat<TDOstrelCmpSettings>::OnShowTab();
  // Reaches the same check as the show event. Coming through both ways costs little, as nothing is
  // rebuilt unless it is stale.
  OnShowView(true);
}

void CWndOstrelCmpSettings::RecalcView() {
  if (!IsCreated()) return;
  wxRect rc = GetClientRect();
  // The strip along the bottom, the lists above it.
  if (m_pStatusSettings && m_pStatusSettings->IsShown()) {
    const int cy = m_pStatusSettings->GetBestSize().GetHeight();
    // GetBottom is the last row inside the rectangle, hence the + 1. With y 0, height 400 and a
    // strip of 22, the bottom is 399, the strip starts at 378, and the lists keep 378 rows.
    m_pStatusSettings->SetSize(rc.x, rc.GetBottom() + 1 - cy, rc.width, cy);
    // A window lower than the strip would give a negative height; the lists then get 0.
    rc.height = std::max(0, rc.height - cy);
  }
  SetShowTitle(GetTitleMode());
  // The display takes edges, not a size: left, top, right, bottom.
  if (m_pDisplay) m_pDisplay->RecalcView({rc.x, rc.y, rc.x + rc.width, rc.y + rc.height});
}

// ---- the switches ---------------------------------------------------------------------------

void CWndOstrelCmpSettings::ShowCol(const SETTINGSSHOWCOL& sw, bool on) {
  // The callback rebuilds the columns first and then adjusts the search filter.
  m_show.ShowCol(sw, on, [this] {
    UpdateColumnDisplay();
    AdjustSearchFilter();
  });
}

std::array<bool, 10> CWndOstrelCmpSettings::GetShownGroups() const {
  // Indexed by the switch's numeric value, so those values must stay below 10. All entries stay
  // false when there is no list to ask.
  std::array<bool, 10> shown{};
  const std::vector<CListCtrlOstrelCmpSettings*> lists = GetSettingsLists();
  // Side 0 speaks for both lists; if it has no window, the first list that has one is asked
  // instead.
  const CListCtrlOstrelCmpSettings* list = m_pList[0] && m_pList[0]->GetHandle() ? m_pList[0]
                                           : lists.empty()                       ? nullptr
                                                                                 : lists.front();
  if (!list) return shown;
  // A switch counts as shown when its column has an index in the list; a negative index means the
  // column is absent.
  for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues())
    shown[uint32_t(*sw)] = list->GetSI(ColumnOfSwitch(*sw)) >= 0;
  return shown;
}

bool CWndOstrelCmpSettings::CheckColumnDisplay() {
  // With no lists, GetShownGroups would report everything hidden and could look stale, so this
  // stops first. True is returned only when the columns were rebuilt.
  if (GetSettingsLists().empty()) return false;
  if (!m_show.IsColumnDisplayStale(GetShownGroups(), IsUpdatesApplicable())) return false;
  UpdateColumnDisplay();
  return true;
}

std::vector<CListCtrlOstrelCmpSettings*> CWndOstrelCmpSettings::GetSettingsLists() const {
  std::vector<CListCtrlOstrelCmpSettings*> out;
  // The base's lists are of a general type; those of another type or without a window are left
  // out, so callers can use the result untested.
  for (CListCtrlOstrelCmpBase* l : GetLists())
    if (auto* list = dynamic_cast<CListCtrlOstrelCmpSettings*>(l); list && list->GetHandle()) out.push_back(list);
  return out;
}

void CWndOstrelCmpSettings::UpdateColumnDisplay() {
  const std::vector<CListCtrlOstrelCmpSettings*> lists = GetSettingsLists();
  for (CListCtrlOstrelCmpSettings* list : lists) {
    // Both lists are frozen before either changes and thawed only after the widths are set, so the
    // half-built columns are not painted.
    if (!list->IsFrozen()) list->Freeze();
    list->SetUpDo(false, false);
  }
  AdjustColumnWidth();
  for (CListCtrlOstrelCmpSettings* list : lists) {
    if (list->IsFrozen()) list->Thaw();
    list->Refresh();
    list->Update();
  }
}

bool CWndOstrelCmpSettings::IsUpdatesApplicable() const {
  const COstrelCmpDyn* dyn = GetCmpSubject();
  // One side that can take property updates is enough; no comparison means no.
  return dyn && (dyn->IsUpdatePropertyApplicable(0) || dyn->IsUpdatePropertyApplicable(1));
}

void CWndOstrelCmpSettings::ResetItemCount() {
  for (CListCtrlOstrelCmpSettings* list : m_pList)
    if (list && list->GetHandle()) {
      // Empties the display only; the settings themselves keep their items.
      list->SetItemCountEx(0);
      list->Refresh();
    }
}

void CWndOstrelCmpSettings::AdjustColumnWidth() {
  for (CListCtrlOstrelCmpSettings* list : GetSettingsLists()) list->AdjustColumnWidth();
}

void CWndOstrelCmpSettings::SetColFilterOption(tagCmpColFilterOption& option) const {
  const COstrelCmpDyn* dyn = GetCmpSubject();
  const IOstrelCmpSettingsSubject* subject = m_pSettings ? m_pSettings->GetSubject() : nullptr;
  // Excluding is refused only when a comparison and a subject exist and the subject disallows it;
  // if either is missing, true is passed.
  m_show.SetColFilterOption(option, !dyn || !subject || subject->AllowExcludeFromSelect());
}

// ---- rows again -----------------------------------------------------------------------------

void CWndOstrelCmpSettings::UpdateSettingsItem(unsigned side, int64_t row) {
  CListCtrlOstrelCmpSettings* list = m_pList[side & 1];
  if (list && list->GetHandle() && row >= 0) list->UpdateItem(int32_t(row), 0);
}

void CWndOstrelCmpSettings::UpdateSettingsDisplay(unsigned side) {
  CListCtrlOstrelCmpSettings* list = m_pList[side & 1];
  if (list && list->GetHandle()) list->OnUpdateDisplay();
}

void CWndOstrelCmpSettings::UpdatePropertiesStampDisplay(unsigned side, int64_t row) {
  CListCtrlOstrelCmpSettings* list = m_pList[side & 1];
  // Differs from UpdateSettingsItem only in the flag, which asks for the row's header. A negative
  // row is ignored.
  if (list && list->GetHandle() && row >= 0) list->UpdateItem(int32_t(row), CListCtrlOstrelBase::UPDATE_HEADER);
}

// ---- what the owning view hears of ----------------------------------------------------------

void CWndOstrelCmpSettings::OnRsPendingChange(int side) {
  if (m_pOwner) m_pOwner->OnRsPendingChange(side);
}

// Turns a side's row ID into a list position by a linear search. If side 1 holds the IDs 7, 3, 9
// in list order, ID 3 gives position 1. A negative ID, or one not found, gives -1, and items
// without a result are passed over.
int32_t CWndOstrelCmpSettings::FindRow(int side, int64_t rowID) const {
  if (!m_pSettings || rowID < 0) return -1;
  const uint64_t n = m_pSettings->GetItemCount();
  for (uint64_t i = 0; i < n; ++i) {
    const tagCmpResult* r = m_pSettings->GetCmpResult(m_pSettings->GetItemID(i));
    if (r && r->m_nRowID[side & 1] == rowID) return int32_t(i);
  }
  return -1;
}

void CWndOstrelCmpSettings::OnMatchUnmatch(int side, int64_t row, uint32_t flags) {
  side &= 1;
  // The owner hears of every change, before this view updates itself and even when the flags end
  // the method below.
  if (m_pOwner) m_pOwner->OnMatchUnmatch(side, row, flags);
  // Bit 1 keeps this view's lists as they are: flags of 2 or 3 stop here, 0 or 1 go on.
  if (flags & 2) return;
  CListCtrlOstrelCmpSettings* mine = m_pList[side];
  CListCtrlOstrelCmpSettings* other = m_pList[1 - side];
  if (!mine || !other || !mine->GetHandle() || !other->GetHandle()) return;
  // The row passed in is a row ID, not a position, so it is looked up before the list can go to
  // it.
  const int32_t pos = FindRow(side, row);
  if (!other->IsFrozen()) other->Freeze();
  mine->OnUpdateDisplay();
  other->OnUpdateDisplay();
  if (pos >= 0) {
    mine->GoToItem(pos);
  }
  // Both lists start at the same row.
  if (mine->GetTopIndex() != other->GetTopIndex()) other->ScrollToRow(mine->GetTopIndex());
  if (other->IsFrozen()) other->Thaw();
  mine->Refresh();
  other->Refresh();
}

intptr_t CWndOstrelCmpSettings::OnDoChange(uintptr_t wParam, intptr_t lParam) {
  // The base handles the change first, so the counts and the strip are refreshed from the state it
  // leaves; its result is returned unchanged.
  const intptr_t rc = CWndOstrelCmpStat<TDOstrelCmpSettings>::OnDoChange(wParam, lParam);
  OnSubjectDoChange();
  return rc;
}

void CWndOstrelCmpSettings::OnSubjectDoChange() {
  if (m_pDisplay) {
    // The item count is set before the redraw, so that rows are drawn for the new number of items.
    m_pDisplay->RefreshItemCount(0);
    m_pDisplay->UpdateDisplay(0);
  }
  if (m_pStatusSettings) m_pStatusSettings->UpdateInfo();
}

void CWndOstrelCmpSettings::OnSettingsCommandEnd(uintptr_t wParam, intptr_t lParam) {
  (void)wParam, (void)lParam;
  if (m_pStatusSettings) m_pStatusSettings->UpdateInfo();
}

intptr_t CWndOstrelCmpSettings::OnMessage(const plt::Message& msg) {
  if (msg.message == WM_SETTINGS_COMMAND_END) {
    OnSettingsCommandEnd(msg.wParam, msg.lParam);
    // Handled completely here; the base does not see this message.
    return 0;
  }
  return CWndOstrelCmpStat<TDOstrelCmpSettings>::OnMessage(msg);
}

// ---- Clear Settings ---------------------------------------------------------------------------

bool CWndOstrelCmpSettings::OnUpdateClearSettings(std::string& text, bool menuNotPopup) const {
  // The text is filled in whatever the state, so a disabled command still has its caption.
  text = COstrelCmpSettingsShow::GetClearSettingsText(menuNotPopup);
  const COstrelCmpDyn* dyn = GetCmpSubject();
  // No comparison here is a new virtual one (made in memory and never stored).
  return COstrelCmpSettingsShow::IsClearSettingsEnabled(dyn != nullptr, dyn && dyn->IsActive(),
                                                        false,
                                                        m_pSettings && m_pSettings->IsSetNA(),
                                                        m_pSettings && m_pSettings->IsPartiallySet());
}

bool CWndOstrelCmpSettings::AskYes(const char* text, const char* routine) {
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text, "", qvmb::MB_YESNO, routine, this) == qvmb::IDYES;
}

// Returns true only when something was cleared. A disabled command, a question not answered with
// Yes and a failed clear all return false.
bool CWndOstrelCmpSettings::OnClearSettings() {
  COstrelCmpDyn* dyn = GetCmpSubject();
  if (!dyn || !m_pSettings) return false;
  std::string text;
  // The command's state is tested here as well, since OnCmd calls this without asking for it.
  if (!OnUpdateClearSettings(text, false)) return false;
  const bool onDemand = m_pOwner && m_pOwner->IsRetrieveOnDemand();
  // The question is put only when IsClearSettingsAsked calls for it; otherwise the && skips it and
  // the clearing goes ahead.
  if (COstrelCmpSettingsShow::IsClearSettingsAsked(onDemand, dyn->GetItemCountBase(), dyn->AllowContinue(),
                                                   dyn->IsRetrieved()) &&
      !AskYes(COstrelCmpSettingsShow::CLEAR_SETTINGS_QUESTION, "OnClearSettings"))
    return false;
  // Only a positive result is success; at zero or below the last message is shown to the user.
  if (m_pSettings->ClearComparison(0) > 0) return true;
  CQVMsg::Get().ProcessLastMessage("OnClearSettings", this);
  return false;
}

bool CWndOstrelCmpSettings::GetCmdUI(int id, bool popup, bool& enabled, bool& checked, std::string& text) const {
  switch (id) {
    case ID_CLEAR_SETTINGS:
      checked = false;
      // The parameter has the opposite sense: OnUpdateClearSettings wants to know that this is a
      // menu and not a popup.
      enabled = OnUpdateClearSettings(text, !popup);
      return true;
    case ID_COL_FILTER_NEW1:
    case ID_COL_FILTER_NEW2:
      // The base's state, then off: a settings row is never new on one side.
      CWndOstrelCmpStat<TDOstrelCmpSettings>::GetCmdUI(id, popup, enabled, checked, text);
      // Only the enabled state is replaced; the check mark and text set by the base remain.
      enabled = id == ID_COL_FILTER_NEW1 ? OnUpdateColFilterNew1() : OnUpdateColFilterNew2();
      return true;
    default:
      return CWndOstrelCmpStat<TDOstrelCmpSettings>::GetCmdUI(id, popup, enabled, checked, text);
  }
}

bool CWndOstrelCmpSettings::OnUpdateCmd(int id) const {
  bool enabled = false, checked = false;
  std::string text;
  // A command for which GetCmdUI returns false counts as disabled.
  return GetCmdUI(id, true, enabled, checked, text) && enabled;
}

bool CWndOstrelCmpSettings::OnCmd(int id) {
  if (id == ID_CLEAR_SETTINGS) {
    OnClearSettings();
    // The command is reported as handled even when the clearing was refused or failed, so it does
    // not go on to the base.
    return true;
  }
  // A disabled filter command is swallowed here: returning true keeps the base from carrying it
  // out.
  if ((id == ID_COL_FILTER_NEW1 || id == ID_COL_FILTER_NEW2) && !OnUpdateCmd(id)) return true;
  return CWndOstrelCmpStat<TDOstrelCmpSettings>::OnCmd(id);
}
