/*
 * Turns the comparison engine's messages, menu commands and option changes into updates of the
 * side lists, property grids, status strip and settings window. Commands go to the engine, whose
 * progress returns through OnMessage; for some messages the handler and a worker thread take turns
 * by a handshake. The column filter is kept here in m_nColFilter, while row filters and sorts are
 * the engine's and the view only spreads their result. While a comparison is active, each paint
 * starts a one-shot timer whose pass reads new counts and repaints. GetDisplay and the engine
 * pointer may be null, and the handlers test for that.
 */
#include "tlymcmpu/view/wndostrelcmpbase.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/settings/cmpsettingsmsg.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmpapply.h"
#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcom/vocab/searchtext.h"
#include "tlymmn/workspace/node.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/workstatus.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/wndostrelstatus.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"

using namespace cmpview;

namespace {

// Steady clock, so the differences OnRepaintClock takes are not disturbed when the system time is
// changed.
uint64_t TickMs() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// ---- what the side lists' services and the appliers ask of the view ------------------

namespace {

// The view's settings window, or the view when it is one.
CWndOstrelCmpSettings* SettingsWndOf(CWndOstrelCmpBase& view) {
  // A view's own settings window wins; a view that is itself the settings window stands for
  // itself. Null when neither holds, and the callers below test for it.
  if (CWndOstrelCmpSettings* w = view.GetWndCmpSettings()) return w;
  return view.IsSettings() ? dynamic_cast<CWndOstrelCmpSettings*>(&view) : nullptr;
}

// The settings window as the column services reach it.
class CCmpViewSettingsLink : public ICmpSettingsViewLink {
 public:
  // Only a reference is kept. The view owns this object through m_pLink, so the reference is good
  // for as long as the link lives.
  explicit CCmpViewSettingsLink(CWndOstrelCmpBase& view) : m_view(view) {}
  void OnMatchUnmatch(uint32_t side, int64_t rowID, int mode) override {
    // The settings window passes it to this view first, then aligns its lists.
    if (CWndOstrelCmpSettings* w = SettingsWndOf(m_view))
      w->OnMatchUnmatch(int(side), rowID, uint32_t(mode));
    else
      m_view.OnMatchUnmatch(int(side), rowID, uint32_t(mode));
  }
  // The caller names no side, so the item is refreshed on both.
  void UpdateSettingsItem(int32_t item) override {
    m_view.UpdateSettingsItem(0, item);
    m_view.UpdateSettingsItem(1, item);
  }
  // The filter is set before the window is brought forward, so the page appears with its rows
  // already narrowed. Refused while a set is active or when there is no settings window; false
  // then also means nothing was filtered.
  bool FilterSettings(const std::string& text) override {
    CWndOstrelCmpSettings* w = SettingsWndOf(m_view);
    if (!w || IsSetActive()) return false;
    w->SetRowFilter(SEARCHTARGET::ResultSet, text, 0);
    return ShowSettings(*w);
  }
  // The page is shown first, since the item is scrolled to and focused in a list the user must be
  // able to see. A negative item is refused. Once the page is shown the result is true, even if
  // that side has no list.
  bool GoToSettingsItem(uint32_t side, int32_t item) override {
    CWndOstrelCmpSettings* w = SettingsWndOf(m_view);
    if (!w || IsSetActive() || item < 0) return false;
    if (!ShowSettings(*w)) return false;
    if (CListCtrlOstrelCmpSettings* list = w->GetList(int(side))) {
      list->GoToItem(item);
      list->SetFocus();
    }
    return true;
  }
  bool IsSetActive() const override { return m_view.GetCmpBase() && m_view.GetCmpBase()->IsSetActive(); }

 private:
  // The settings window becomes the shown page of the lower tab control's settings tab.
  static bool ShowSettings(CWndOstrelCmpSettings& w) {
    // Without a lower tab control there is no tab to select, so the answer is just whether the
    // window exists.
    CTabCtrlOstrelLower* lower = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTabCtrlLower() : nullptr;
    if (!lower) return w.IsCreated();
    const tagViewType kind(VIEWID::SETTINGS, false);
    const int32_t index = lower->GetItem(kind, &w, true);
    if (index < 0) return false;
    // The settings tab may currently hold another view's page. That page is only detached, not
    // destroyed, and this window takes over the tab at the same kind; selecting without the swap
    // would show the other comparison's settings.
    const tagTabItem* item = lower->GetTabItem(index);
    if (item && item->m_pPage != &w) {
      lower->DetachTabOnly(index, &w);
      lower->AttachTab(kind, &w, true);
    }
    lower->SelectTab(index);
    return true;
  }
  CWndOstrelCmpBase& m_view;
};

// The view as the column-setting appliers refresh it.
class CCmpViewApply : public IOstrelCmpApplyView {
 public:
  // Owned by the view through m_pApply, like the settings link, and holds a plain reference to it.
  explicit CCmpViewApply(CWndOstrelCmpBase& view) : m_view(view) {}
  void OnRsPendingChange(int side) override { m_view.OnRsPendingChange(side); }
  void UpdateSettingsDisplay() override { m_view.UpdateSettingsDisplay(); }
  // The appliers pass a signed side; masking with 1 keeps it to 0 or 1 before it becomes unsigned.
  void UpdateSettingsItem(int side, int32_t number) override { m_view.UpdateSettingsItem(unsigned(side & 1), number); }

 private:
  CWndOstrelCmpBase& m_view;
};

}  // namespace

// ---- construction -----------------------------------------------------------------

CWndOstrelCmpBase::CWndOstrelCmpBase(COstrelCmpBase* cmp)
    : CWndOstrelBase(cmp, nullptr),
      m_pCmp(cmp),
      m_pLink(std::make_unique<CCmpViewSettingsLink>(*this)),
      m_pApply(std::make_unique<CCmpViewApply>(*this)) {
  // Comes before anything that may load a text by id, such as GetEmptyViewText during a paint.
  RegisterViewStrings();
  // The engine reaches the view from the start: the side lists may be
  // shown before the tab page has its window.
  if (m_pCmp) m_pCmp->SetNotifyWindow(this);
  // The timer's events carry TIMER_REPAINT, the id the wxEVT_TIMER binding below listens for. It
  // is not started here; OnPaintView does that when the comparison is active.
  m_timer.SetOwner(this, TIMER_REPAINT);
  Bind(wxEVT_PAINT, &CWndOstrelCmpBase::OnPaintView, this);
  Bind(wxEVT_SIZE, &CWndOstrelCmpBase::OnSizeView, this);
  Bind(wxEVT_TIMER, &CWndOstrelCmpBase::OnTimerView, this, TIMER_REPAINT);
  Bind(wxEVT_MENU, &CWndOstrelCmpBase::OnMenuView, this);
  Bind(wxEVT_UPDATE_UI, &CWndOstrelCmpBase::OnUpdateUIView, this);
}

// The timer goes first so that no pass runs on a half-destroyed view. The settings window is
// deleted next, because it was made with a pointer to this view.
CWndOstrelCmpBase::~CWndOstrelCmpBase() {
  m_timer.Stop();
  SetWndCmpSettings(nullptr);
  // The engine may have been given to another window since the constructor ran; only a link that
  // still points here is cleared, so the newer one stays intact.
  if (m_pCmp && m_pCmp->GetNotifyWindow() == static_cast<plt::Window*>(this)) m_pCmp->ClearNotifyWindow();
  // The strip is a child of the view: it goes with the view's window.
  m_pStatus = nullptr;
  CQVMsg::Get().ProcessLastMessage("CWndOstrelCmpBase", this);
}

// Can be called again on a window that exists: it then only makes sure of the settings window.
// With a create parent set, the view is hidden before it is made on demand there with an empty
// rectangle. A failure to make the settings window undoes the view as well, so callers get both or
// neither.
bool CWndOstrelCmpBase::Create() {
  bool made = IsCreated();
  if (!made && !m_pCreateParent) {
    made = CWndOstrelBase::Create();
  } else if (!made) {
    Hide();
    made = CreateOnDemand(m_pCreateParent, wxRect());
  }
  if (!made) return false;
  // The settings window of the engine's column settings goes in the lower
  // tab control; without it the view is not made.
  if (!CreateWndCmpSettings()) {
    DestroyWindow();
    return false;
  }
  return true;
}

// Leaves the object itself alive, so Create can build the window again. The destructor repeats the
// same steps, which then find nothing left to do.
void CWndOstrelCmpBase::DestroyWindow() {
  m_timer.Stop();
  SetWndCmpSettings(nullptr);
  // The children go with the window, the strip among them.
  m_pStatus = nullptr;
  CWndOstrelBase::DestroyWindow();
}

void CWndOstrelCmpBase::OnInitWnd() {
  CWndOstrelBase::OnInitWnd();
  RecalcView();
}

// Null both without an engine and with an engine of another kind. Row filter, sort and recompare
// go through this cast and do nothing, or fall back to the base class, when it fails.
COstrelCmpDyn* CWndOstrelCmpBase::GetCmpDyn() const { return dynamic_cast<COstrelCmpDyn*>(m_pCmp); }

// The vector holds plain pointers and owns nothing. Adding a list twice has no effect, so each
// list is updated once by UpdateDisplayLists.
void CWndOstrelCmpBase::AddList(CListCtrlOstrelCmpBase* list) {
  if (std::find(m_vLists.begin(), m_vLists.end(), list) == m_vLists.end()) m_vLists.push_back(list);
}

// A list has to be removed before it is destroyed, since UpdateDisplayLists calls through every
// pointer left here. Removing a list that was never added does nothing.
void CWndOstrelCmpBase::RemoveList(CListCtrlOstrelCmpBase* list) {
  m_vLists.erase(std::remove(m_vLists.begin(), m_vLists.end(), list), m_vLists.end());
}

// Passing null drops the strip but leaves m_nStatusBar as it was.
void CWndOstrelCmpBase::SetStatus(CWndOstrelStatus* status) {
  m_pStatus = status;
  if (status) m_nStatusBar = 1;
}

// The match tool lives in the settings window, so without that window the result is null and the
// tool's command is disabled.
COstrelSvcCmpMatchCol* CWndOstrelCmpBase::GetSvcMatchCol() {
  CWndOstrelCmpSettings* w = GetWndCmpSettings();
  return w ? w->GetSvcMatchCol() : nullptr;
}

COstrelCmpSettings* CWndOstrelCmpBase::GetCmpSettings() const {
  return m_pCmp ? m_pCmp->GetSubjectSettings() : nullptr;
}

// Takes ownership of wnd and deletes the window held before. The members are switched first, so
// anything that asks the view for its settings window while the old one is going down gets the new
// value instead of the dying one.
void CWndOstrelCmpBase::SetWndCmpSettings(CWndOstrelCmpSettings* wnd) {
  CWndOstrelCmpSettings* old = GetWndCmpSettings();
  // Both tests are needed: if the getter gives null while the raw pointer is still set, the call
  // goes on and clears that pointer.
  if (old == wnd && m_pSettingsWnd == wnd) return;
  m_pSettingsWnd = wnd;
  m_settingsGuard = wnd;
  // The remembered tab control is used only while its guard is still set; it may have been
  // destroyed before this view.
  CTabCtrlOstrelLower* made = m_settingsTabsGuard ? m_pSettingsTabs : nullptr;
  m_pSettingsTabs = nullptr;
  m_settingsTabsGuard = nullptr;
  if (!old) return;
  // The tab control the window was put in forgets it before it goes, and so
  // does the application's lower tab control where that is another one: the
  // window may outlive the main view's link to the application (a program
  // ending under its window), and a tab left on it would paint it after.
  CTabCtrlOstrelLower* current = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTabCtrlLower() : nullptr;
  // When both are the same tab control, the second entry becomes null so that it is not searched
  // twice.
  for (CTabCtrlOstrelLower* lower : {made, current != made ? current : nullptr}) {
    if (!lower) continue;
    // Looked up afresh after each detach because the indices shift. A detach that fails ends the
    // loop, which would otherwise find the same tab forever.
    for (int32_t i = lower->GetItem(old, true); i >= 0; i = lower->GetItem(old, true))
      if (lower->DetachTabOnly(i, old) < 0) break;
  }
  old->DestroyWindow();
  delete old;
}

// True also means "nothing to make": the window exists, this view is itself a settings view, or
// there are no settings or no lower tab control yet. Only a window that could not be created gives
// false, and Create then gives up the whole view.
bool CWndOstrelCmpBase::CreateWndCmpSettings() {
  // The m_bSettings test keeps settings windows from nesting one inside another.
  if (GetWndCmpSettings() || m_bSettings) return true;
  COstrelCmpSettings* settings = GetCmpSettings();
  CTabCtrlOstrelLower* lower = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTabCtrlLower() : nullptr;
  if (!settings || !lower) return true;
  auto* wnd = new CWndOstrelCmpSettings(settings, this);
  wnd->SetCreateParent(lower);
  // The members and the tab are set only after this succeeds, so a failed window can be deleted
  // here with nothing pointing at it.
  if (!wnd->Create()) {
    wnd->DestroyWindow();
    delete wnd;
    return false;
  }
  m_pSettingsWnd = wnd;
  m_settingsGuard = wnd;
  // The tab control is remembered with a guard because the application may have a different one,
  // or none, by the time SetWndCmpSettings has to take the tab off again.
  m_pSettingsTabs = lower;
  m_settingsTabsGuard = lower;
  lower->InsertTab(wnd, tagViewType(VIEWID::SETTINGS, false), tagViewType(VIEWID::SETTINGS, false), -1, nullptr);
  return true;
}

// Each pane has a veto: one refusal is enough. Empty slots are skipped, so a view with no panes
// set allows the change.
bool CWndOstrelCmpBase::AllowInlineCDChange() const {
  for (IOstrelCmpDualPaneChange* p : m_pDual)
    if (p && !p->AllowInlineCDChange()) return false;
  return true;
}

bool CWndOstrelCmpBase::AllowOrderByClauseCDChange(int side) const {
  for (IOstrelCmpDualPaneChange* p : m_pDual)
    if (p && !p->AllowOrderByClauseCDChange(side)) return false;
  return true;
}

void CWndOstrelCmpBase::OnInlineCDPropertyChange() {
  for (IOstrelCmpDualPaneChange* p : m_pDual)
    if (p) p->OnInlineCDPropertyChange();
}

void CWndOstrelCmpBase::OnOrderByClauseCDChange(int side) {
  for (IOstrelCmpDualPaneChange* p : m_pDual)
    if (p) p->OnOrderByClauseCDChange(side);
}

// -1 stands for "no display", which a caller can tell from 0, a display that hides no column.
int64_t CWndOstrelCmpBase::GetHiddenColCount(unsigned side) const {
  CDisplayOstrelCmpBase* d = GetDisplay();
  return d ? int64_t(d->GetHiddenColCount(side & 1)) : -1;
}

// Cleared first, so that without a display the caller is left with a blank title and not with the
// values of an earlier call.
void CWndOstrelCmpBase::GetTitleInfo(unsigned side, tagTitleInfo& info) const {
  info.clear();
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->GetTitleInfo(side & 1, info);
}

// Runs the steps of a finished comparison without one having ended, so counts, lists and grids
// catch up with rows the engine already holds. The arguments are zeros because OnMainCompareEnded
// ignores them.
void CWndOstrelCmpBase::OnPrevRetrieveCompare() {
  OnMainCompareEnded(0, 0);
  UpdateDisplay();
}

void CWndOstrelCmpBase::UpdateSettingsDisplay(unsigned side) {
  if (CWndOstrelCmpSettings* w = GetWndCmpSettings()) w->UpdateSettingsDisplay(side);
}

void CWndOstrelCmpBase::UpdateSettingsItem(unsigned side, int64_t item) {
  if (CWndOstrelCmpSettings* w = GetWndCmpSettings()) w->UpdateSettingsItem(side, item);
}

void CWndOstrelCmpBase::UpdatePropertiesStampDisplay(unsigned side, int64_t item) {
  if (CWndOstrelCmpSettings* w = GetWndCmpSettings()) w->UpdatePropertiesStampDisplay(side, item);
}

// The setting is stored by sync id, so views that share one share it too. With no application
// object the strip counts as shown.
bool CWndOstrelCmpBase::IsShowStatusBar() const {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  return !app || app->GetShowStatusBar(GetSyncID());
}

int CWndOstrelCmpBase::GetTitleCy() { return CWndOstrelTabpg::GetTitleCy(CQVDpiInfo(this)); }

// ---- state ----------------------------------------------------------------------------

int64_t CWndOstrelCmpBase::GetResultSetColCount(int side) const { (void)side; return -1; }

bool CWndOstrelCmpBase::IsMainRunning() const { return m_pCmp && m_pCmp->IsMainRunning(); }
bool CWndOstrelCmpBase::IsRetrieved() const { return m_pCmp && m_pCmp->IsRetrieved(); }
bool CWndOstrelCmpBase::IsCompared() const { return m_pCmp && m_pCmp->IsCompared(); }

// Both the type of the node and the engine have to agree; no engine or no node means no.
bool CWndOstrelCmpBase::AllowRetrieve() const {
  if (!m_pCmp) return false;
  NODE* node = m_pCmp->GetNode();
  if (!node || !node->GetNodeType().AllowRetrieve()) return false;
  return m_pCmp->AllowRetrieve();
}

bool CWndOstrelCmpBase::AllowRecompare() const {
  // Not after an inline comparison let rows go past its keep limits: the
  // engine holds only the rows it kept.
  return m_pCmp && m_pCmp->IsRetrieved() && !m_pCmp->IsActive() && !m_pCmp->IsSetActive() &&
         !m_pCmp->HasLostRows();
}

bool CWndOstrelCmpBase::AllowColFilter() const { return m_pCmp && !m_pCmp->IsSetNA() && !m_pCmp->IsSetActive(); }

bool CWndOstrelCmpBase::IsSaveUpdatesRunning() const { return m_pCmp && m_pCmp->IsSaveUpdatesRunning(); }

// Looks at the status as well as the running flag, so the two synchronizing states count as saving
// even when no update thread runs.
bool CWndOstrelCmpBase::IsSaving() const {
  if (IsSaveUpdatesRunning()) return true;
  const uint32_t s = GetStatus().GetID();
  return s == CMP_STATUS::SYNCHRONIZING.GetID() || s == BASE_STATUS::SYNCHRONIZING_INLINE.GetID();
}

bool CWndOstrelCmpBase::RequiresAttention() const { return false; }

const std::string& CWndOstrelCmpBase::GetRowSelectInfo(std::string& text) const {
  CDisplayOstrelCmpBase* d = GetDisplay();
  text = d ? cmpview::GetRowSelectInfo(d->GetSelectedRowCount(0), d->GetSelectedRowCount(1)) : std::string();
  return text;
}

// The const_cast is there because GetSvcMatchCol is not const; nothing is changed through it here.
const std::string& CWndOstrelCmpBase::GetPointerToolText(std::string& text) const {
  const COstrelSvcCmpMatchCol* tool = const_cast<CWndOstrelCmpBase*>(this)->GetSvcMatchCol();
  text = tool ? tool->GetStatus() : std::string();
  return text;
}

wxWindow* CWndOstrelCmpBase::GetPaneWnd(unsigned side) const {
  CDisplayOstrelCmpBase* d = GetDisplay();
  return d ? d->GetPaneWnd(side) : nullptr;
}

int CWndOstrelCmpBase::GetID(const wxWindow* wnd) const {
  // Needed because GetPaneWnd gives null without a display: a null window would otherwise compare
  // equal to pane 0.
  if (!wnd) return -1;
  if (wnd == GetPaneWnd(0)) return 0;
  if (wnd == GetPaneWnd(1)) return 1;
  return -1;
}

bool CWndOstrelCmpBase::HasResultSet() const { return HasResultSetOn(0) || HasResultSetOn(1); }

// A reference is returned, so the answer without an engine has to be a lasting object,
// DO_STATUS::None, and not a temporary.
const DO_STATUS& CWndOstrelCmpBase::GetDoStatus(int side) const {
  return m_pCmp ? m_pCmp->GetDoStatus(side) : DO_STATUS::None;
}

// ---- task commands ------------------------------------------------------------------

namespace {
// Takes one snapshot of what the engine and view allow, which the rules in cmpview turn into
// flags, enabled states and texts. Without an engine the defaults are returned with m_bEngine
// false, so the update handlers can be asked at any time.
tagTaskState TaskState(const CWndOstrelCmpBase& v) {
  tagTaskState s;
  COstrelCmpBase* cmp = v.GetCmpBase();
  s.m_bEngine = cmp != nullptr;
  if (!cmp) return s;
  s.m_bAllowContinue = cmp->AllowContinue();
  s.m_bAllowRetrieve = v.AllowRetrieve();
  s.m_bComparing = v.GetStatus().GetID() == BASE_STATUS::COMPARING.GetID();
  s.m_bAllowRecompare = v.AllowRecompare();
  s.m_bClearApplicable = cmp->IsClearComparisonApplicable();
  s.m_bAllowClear = cmp->AllowClearComparison();
  return s;
}
}  // namespace

// Start, continue and restart all come through here. The rules choose the flags or refuse with a
// negative value; then pending updates are saved, and a failed save stops the run before the
// engine touches its rows. A result of -1 from these checks means nothing was started.
int32_t CWndOstrelCmpBase::OnTaskStartEx(bool continueRun) {
  const tagTaskState s = TaskState(*this);
  const int32_t flags = GetStartFlags(s, continueRun);
  if (flags < 0) return -1;
  if (SaveSilentUpdates(8) < 0) return -1;
  NODE* node = m_pCmp->GetNode();
  if (!node) return -1;
  // Recorded only when the run is really handed to the engine, so a refused start leaves the flags
  // of the last one.
  m_nLastRetrieveFlags = uint32_t(flags);
  return m_pCmp->Retrieve(node, uint32_t(flags));
}

void CWndOstrelCmpBase::OnTaskStart() {
  // Continues when the engine can; otherwise it is a fresh start. OnTaskRestart differs only in
  // never continuing.
  OnTaskStartEx(m_pCmp && m_pCmp->AllowContinue());
  CQVMsg::Get().ProcessLastMessage("CWndOstrelCmpBase", this);
}

bool CWndOstrelCmpBase::OnUpdateTaskStart(std::string& text) const {
  const tagCmdUI ui = GetTaskStartUI(TaskState(*this), false);
  text = ui.m_strText;
  return ui.m_bEnabled;
}

void CWndOstrelCmpBase::OnTaskRestart() {
  OnTaskStartEx(false);
  CQVMsg::Get().ProcessLastMessage("CWndOstrelCmpBase", this);
}

bool CWndOstrelCmpBase::OnUpdateTaskRestart() const { return GetTaskRestartUI(TaskState(*this)).m_bEnabled; }

void CWndOstrelCmpBase::OnTaskRecompare() {
  auto* dyn = GetCmpDyn();
  if (!dyn) return;
  // The view turns busy before the engine starts its work, and kRecompareBegin makes it busy
  // again. OnBusyEnd sets the count to zero, so the doubled begin does not need a second end.
  OnBusyBegin();
  OnRecompareBegin();
  dyn->Recompare();
  // The remembered pairs belong to the old results. With the list empty, OnRecompareColEnd sees a
  // different count as soon as the engine reports a differing pair.
  m_vDifColumns.clear();
}

bool CWndOstrelCmpBase::OnUpdateTaskRecompare() const { return GetTaskRecompareUI(TaskState(*this)).m_bEnabled; }

void CWndOstrelCmpBase::OnTaskPause() {
  // Threads are stopped only in the comparing state; in other states, such as a running save, the
  // command does nothing.
  if (m_pCmp && GetStatus().GetID() == BASE_STATUS::COMPARING.GetID()) m_pCmp->StopThreads();
}

bool CWndOstrelCmpBase::OnUpdateTaskPause() const { return GetTaskPauseUI(TaskState(*this)).m_bEnabled; }

void CWndOstrelCmpBase::OnClearComparison() {
  if (m_pCmp) m_pCmp->ClearComparison(0);
}

bool CWndOstrelCmpBase::OnUpdateClearComparison(std::string& text, bool popup) const {
  const tagCmdUI ui = GetClearComparisonUI(TaskState(*this), popup);
  text = ui.m_strText;
  return ui.m_bEnabled;
}

// ---- view commands -----------------------------------------------------------------------

void CWndOstrelCmpBase::OnViewHorizontal() {
  // The display has to know the new direction before RecalcView lays its panes out.
  m_nDisplayType = m_nDisplayType == Horizontal ? Vertical : Horizontal;
  if (CDisplayOstrelCmpBase* d = GetDisplay())
    d->SetDisplayType(m_nDisplayType == Horizontal ? ::DISPLAYTYPE::Horizontal : ::DISPLAYTYPE::Vertical);
  Refresh();
  RecalcView();
}

namespace {
// Converts left, top, right, bottom into position and size. {10, 0, 110, 20} becomes 100 wide and
// 20 high; a right edge left of the left edge gives width 0, so the rectangle is empty and callers
// skip it.
wxRect TitleRect(const tagTitleInfo& info) {
  return wxRect(info.m_rect[0], info.m_rect[1], std::max(0, info.m_rect[2] - info.m_rect[0]),
                std::max(0, info.m_rect[3] - info.m_rect[1]));
}
COstrelAppFcd* InheritApp() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr; }
}  // namespace

// Invalidates only the two title bars, not the lists, and paints them at once through Update. The
// version for one side leaves the painting to the next paint event.
void CWndOstrelCmpBase::RefreshTitle() {
  if (!IsCreated() || !AllowShowTitle() || GetTitleMode() == 0 || !IsShownOnScreen() || !GetDisplay()) return;
  for (unsigned side : {0u, 1u}) {
    tagTitleInfo info;
    GetTitleInfo(side, info);
    if (const wxRect rc = TitleRect(info); !rc.IsEmpty()) RefreshRect(rc);
  }
  Update();
}

void CWndOstrelCmpBase::RefreshTitle(unsigned side) {
  if (!IsCreated() || !AllowShowTitle() || GetTitleMode() == 0 || !IsShownOnScreen() || !GetDisplay()) return;
  tagTitleInfo info;
  GetTitleInfo(side & 1, info);
  if (const wxRect rc = TitleRect(info); !rc.IsEmpty()) RefreshRect(rc);
}

// Takes screen coordinates, while the title rectangles are in client coordinates, hence the
// conversion before the test.
bool CWndOstrelCmpBase::IsPointInTitle(const wxPoint& screenPoint) {
  if (!IsCreated() || !AllowShowTitle() || GetTitleMode() == 0 || !GetDisplay()) return false;
  const wxPoint at = ScreenToClient(screenPoint);
  for (unsigned side : {0u, 1u}) {
    tagTitleInfo info;
    GetTitleInfo(side, info);
    if (TitleRect(info).Contains(at)) return true;
  }
  return false;
}

void CWndOstrelCmpBase::OnInlineInheritablePropertyChange() {
  // The application is told which engine the change came from. Without an application or an engine
  // there is nobody to tell and the change ends here.
  if (COstrelAppFcd* app = InheritApp(); app && m_pCmp) app->OnInlineInheritablePropertyChange(m_pCmp);
}

void CWndOstrelCmpBase::OnSQLCharRTrimInheritablePropertyChange(int side) {
  if (COstrelAppFcd* app = InheritApp(); app && m_pCmp) app->OnSQLCharRTrimInheritablePropertyChange(side & 1, m_pCmp);
  // Runs even when there is no application object: the settings window of this view shows the
  // value either way.
  if (CWndOstrelCmpSettings* settings = GetWndCmpSettings()) settings->UpdateSettingsDisplay(unsigned(side & 1));
}

void CWndOstrelCmpBase::OnTSPrecInheritablePropertyChange() {
  if (COstrelAppFcd* app = InheritApp(); app && m_pCmp) app->OnTSPrecInheritablePropertyChange(m_pCmp);
}

void CWndOstrelCmpBase::OnUpdSQLCharRTrimInheritablePropertyChange(int side) {
  if (COstrelAppFcd* app = InheritApp(); app && m_pCmp) app->OnUpdSQLCharRTrimInheritablePropertyChange(side & 1, m_pCmp);
  if (CWndOstrelCmpSettings* settings = GetWndCmpSettings()) settings->UpdateSettingsDisplay(unsigned(side & 1));
}

void CWndOstrelCmpBase::OnUpdateInheritablePropertyChange() {
  if (COstrelAppFcd* app = InheritApp(); app && m_pCmp) app->OnUpdateInheritablePropertyChange(m_pCmp);
}

void CWndOstrelCmpBase::OnTitleSideBySide() {
  CDisplayOstrelCmpBase* d = GetDisplay();
  if (!d) return;
  d->SetTitleSideBySide(!d->IsTitleSideBySide());
  // Stores what the display reports after the change, not what was asked for, so the saved option
  // matches the screen if the display keeps its old state.
  COstrelOption::Get().SetTitleSideBySide(GetSyncID(), d->IsTitleSideBySide());
  Refresh();
  RecalcView();
}

void CWndOstrelCmpBase::OnViewStatusbar() {
  if (!m_pStatus || !AllowHideStatusBar()) return;
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  // Read before the option is written below; afterwards it would give the new state and the toggle
  // would be lost.
  const bool show = !IsShowStatusBar();
  if (app) app->SetShowStatusBar(GetSyncID(), show);
  m_pStatus->Show(show);
  m_nStatusBar = show ? 1 : 0;
  Refresh();
  RecalcView();
}

// One place for the state of the view's commands, shared by menus, popups and OnUpdateCmd. Returns
// false for an id it does not know and then leaves enabled untouched, so callers set it
// beforehand. A popup gets texts without the shortcut part.
bool CWndOstrelCmpBase::GetCmdUI(int id, bool popup, bool& enabled, bool& checked, std::string& text) const {
  checked = false;
  text.clear();
  // A check mark means the bit is part of the current filter; other bits may be set with it. With
  // kColNew1 and kColDif both in the filter, both items are checked.
  auto colFilterItem = [&](uint16_t bit) {
    enabled = AllowColFilter();
    checked = (m_nColFilter & bit) != 0;
    return true;
  };
  auto rowFilterItem = [&](uint32_t bit) {
    enabled = m_pCmp && m_pCmp->AllowRowFilter();
    checked = m_pCmp && m_pCmp->IsPartRowFilter(bit);
    return true;
  };
  switch (id) {
    case ID_TASK_START:
    case 110:
      enabled = OnUpdateTaskStart(text);
      // Cuts the shortcut that follows the tab: a text "Start\tF5" becomes "Start". Without a tab
      // find gives npos and the whole text stays.
      if (popup) text = text.substr(0, text.find('\t'));
      return true;
    case 652:
      enabled = OnUpdateTaskPause();
      return true;
    case 653:
      enabled = OnUpdateTaskRestart();
      return true;
    case 654:
      enabled = OnUpdateTaskRecompare();
      return true;
    case ID_CLEAR_COMPARISON:
      enabled = OnUpdateClearComparison(text, popup);
      return true;
    case ID_VIEW_STATUSBAR:
      enabled = OnUpdateViewStatusbar(checked);
      return true;
    case ID_VIEW_HORIZONTAL:
      enabled = true;
      checked = m_nDisplayType == Horizontal;
      return true;
    case ID_MATCH_COL_TOOL: {
      COstrelSvcCmpMatchCol* tool = const_cast<CWndOstrelCmpBase*>(this)->GetSvcMatchCol();
      // Set first because the tool fills it in only when there is one; checked was already cleared
      // at the top.
      enabled = false;
      if (tool) tool->OnUpdateMatchColTool(enabled, checked);
      text = popup ? "&Match Column Tool" : "&Match Column Tool\tCtrl+M";
      return true;
    }
    case ID_TITLE_SIDE_BY_SIDE: {
      CDisplayOstrelCmpBase* d = GetDisplay();
      // The choice exists only in the horizontal layout. In the vertical one the item is greyed
      // but checked, since the titles stand side by side there anyway.
      enabled = AllowShowTitle() && m_nDisplayType == Horizontal;
      checked = (d && d->IsTitleSideBySide()) || m_nDisplayType == Vertical;
      return true;
    }
    case ID_COL_FILTER_CLEAR:
    case ID_COL_FILTER_INVERT:
      // Clearing and inverting both need a filter to work on, so they are disabled together when
      // none is set.
      enabled = AllowColFilter() && HasColFilter();
      return true;
    case ID_COL_FILTER_NEW1:
    case ID_COL_FILTER_ADD_FIRST:
      return colFilterItem(kColNew1);
    case ID_COL_FILTER_NEW2:
    case ID_COL_FILTER_ADD_FIRST + 1:
      return colFilterItem(kColNew2);
    case ID_COL_FILTER_DIF:
    case ID_COL_FILTER_ADD_FIRST + 2:
      return colFilterItem(kColDif);
    case ID_COL_FILTER_SAME:
    case ID_COL_FILTER_ADD_FIRST + 3:
      return colFilterItem(kColSame);
    case ID_COL_FILTER_KEY:
    case ID_COL_FILTER_ADD_FIRST + 4:
      return colFilterItem(kColKey);
    case ID_ROW_FILTER_NEW1:
    case ID_ROW_FILTER_ADD_FIRST:
      return rowFilterItem(1);
    case ID_ROW_FILTER_NEW2:
    case ID_ROW_FILTER_ADD_FIRST + 1:
      return rowFilterItem(2);
    case ID_ROW_FILTER_DIF:
    case ID_ROW_FILTER_ADD_FIRST + 2:
      return rowFilterItem(4);
    case ID_ROW_FILTER_SAME:
    case ID_ROW_FILTER_ADD_FIRST + 3:
      return rowFilterItem(8);
    default:
      return false;
  }
}

// An unknown id counts as disabled. The popup form is asked for only because the text is thrown
// away.
bool CWndOstrelCmpBase::OnUpdateCmd(int id) const {
  bool enabled = false, checked = false;
  std::string text;
  return GetCmdUI(id, true, enabled, checked, text) && enabled;
}

// Carries out a command and tells whether the id was one of the view's. Single commands are
// handled by the switch, the filter commands by position in a range below it. True means the id
// was recognised, not that the action succeeded.
bool CWndOstrelCmpBase::OnCmd(int id) {
  const bool shift = wxGetKeyState(WXK_SHIFT);
  // The order of both tables follows the order of the command ids; a reordered entry would make a
  // command set another filter.
  const uint16_t colBits[] = {kColNew1, kColNew2, kColDif, kColSame, kColKey};
  const uint32_t rowBits[] = {1, 2, 4, 8};
  switch (id) {
    case ID_TASK_START:
    case 110:
      OnTaskStart();
      return true;
    case 652:
      OnTaskPause();
      return true;
    case 653:
      OnTaskRestart();
      return true;
    case 654:
      OnTaskRecompare();
      return true;
    case ID_CLEAR_COMPARISON:
      OnClearComparison();
      return true;
    case ID_VIEW_STATUSBAR:
      OnViewStatusbar();
      return true;
    case ID_VIEW_HORIZONTAL:
      OnViewHorizontal();
      return true;
    case ID_MATCH_COL_TOOL:
      if (COstrelSvcCmpMatchCol* tool = GetSvcMatchCol()) tool->OnMatchColTool();
      return true;
    case ID_TITLE_SIDE_BY_SIDE:
      OnTitleSideBySide();
      return true;
    case ID_COL_FILTER_CLEAR:
      SetColFilter(0, 0);
      return true;
    case ID_COL_FILTER_INVERT:
      InvertColFilter();
      return true;
    default:
      break;
  }
  // These ids lie two apart, so only even distances count. The id at NEW1 + 4 gives index 2, which
  // is kColDif; NEW1 + 3 is not taken here and goes on to the next tests. Shift adds the bit to
  // the filter instead of replacing it.
  if (id >= ID_COL_FILTER_NEW1 && id <= ID_COL_FILTER_KEY && (id - ID_COL_FILTER_NEW1) % 2 == 0) {
    SetColFilter(colBits[(id - ID_COL_FILTER_NEW1) / 2], shift ? kColFilterAdd : 0);
    return true;
  }
  // The "add" ids follow each other without gaps, so the distance is the index itself: FIRST + 4
  // is kColKey. Shift makes no difference here.
  if (id >= ID_COL_FILTER_ADD_FIRST && id < ID_COL_FILTER_ADD_FIRST + 5) {
    SetColFilter(colBits[id - ID_COL_FILTER_ADD_FIRST], kColFilterAdd);
    return true;
  }
  // Same two-step scheme as for columns, with the row bits: a distance of 6 gives index 3 and bit
  // 8.
  if (id >= ID_ROW_FILTER_NEW1 && id <= ID_ROW_FILTER_SAME && (id - ID_ROW_FILTER_NEW1) % 2 == 0) {
    SetRowFilter(rowBits[(id - ID_ROW_FILTER_NEW1) / 2], shift ? 1u : 0u);
    return true;
  }
  if (id >= ID_ROW_FILTER_ADD_FIRST && id < ID_ROW_FILTER_ADD_FIRST + 4) {
    SetRowFilter(rowBits[id - ID_ROW_FILTER_ADD_FIRST], 1u);
    return true;
  }
  return false;
}

void CWndOstrelCmpBase::OnMenuView(wxCommandEvent& event) {
  // Skipping lets wxWidgets go on looking for a handler; without it commands of other windows
  // would end here.
  if (!OnCmd(event.GetId())) event.Skip();
}

void CWndOstrelCmpBase::OnUpdateUIView(wxUpdateUIEvent& event) {
  bool enabled = false, checked = false;
  std::string text;
  if (!GetCmdUI(event.GetId(), false, enabled, checked, text)) {
    event.Skip();
    return;
  }
  event.Enable(enabled);
  // Only a checkable item may be given a check state, and an empty text below means the item keeps
  // the label it has.
  if (event.IsCheckable()) event.Check(checked);
  if (!text.empty()) event.SetText(QVWx(text));
}

// ---- column filter ---------------------------------------------------------------------------

bool CWndOstrelCmpBase::IsPartColFilter(uint16_t mask) const { return cmpview::IsPartColFilter(m_nColFilter, mask); }
bool CWndOstrelCmpBase::IsResultsColFilter() const { return cmpview::IsResultsColFilter(m_nColFilter); }

// The rules work out the new filter from the old one, the mask and the options. Result 1 leaves
// everything as it was; otherwise the filter is stored, and the display is told only if the rules
// ask for it. The filter is stored first because the listeners read it back.
int32_t CWndOstrelCmpBase::SetColFilter(uint16_t mask, uint32_t options) {
  const tagColFilterChange c = cmpview::SetColFilter(m_nColFilter, mask, options);
  if (c.m_nResult == 1) return 1;
  m_nColFilter = c.m_nFilter;
  if (c.m_bNotify) OnColFilterChanged();
  return 0;
}

// A refusal from the rules gives -1 and keeps the old filter, as the result goes to a local first.
int32_t CWndOstrelCmpBase::InvertColFilter() {
  uint16_t out = 0;
  if (cmpview::InvertColFilter(m_nColFilter, out) < 0) return -1;
  m_nColFilter = out;
  OnColFilterChanged();
  return 0;
}

namespace {
// No engine or no settings counts as no ignored columns.
bool HasIgnoredColumns(const COstrelCmpBase* cmp) {
  const COstrelCmpSettings* s = cmp ? cmp->GetSubjectSettings() : nullptr;
  return s && s->GetRowIgnoreCount() > 0;
}
}  // namespace

// Sends no notice; a caller that must show a changed filter calls OnColFilterChanged itself.
int32_t CWndOstrelCmpBase::AdjustColFilter() { return cmpview::AdjustColFilter(m_nColFilter, HasIgnoredColumns(m_pCmp)); }

// OnRecompareColEnd takes 0 to mean that the filter changed. No notice goes out from here, so the
// caller decides when the columns are rebuilt.
int32_t CWndOstrelCmpBase::PopIgnoreFilter() { return cmpview::PopIgnoreFilter(m_nColFilter, HasIgnoredColumns(m_pCmp)); }

// The display chooses its columns anew before the grids hear of it, so a grid that asks for the
// shown columns in its handler gets the new set.
void CWndOstrelCmpBase::OnColFilterChanged() {
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnColVisibleChanged();
  NotifyGrids(GRIDNOTICE::ColFilterChanged);
  if (m_pStatus) m_pStatus->Refresh();
  if (IsCreated()) Refresh();
}

void CWndOstrelCmpBase::SetColFilterOption(tagCmpColFilterOption& option) const {
  option.Clear();
  option.Set(m_nColFilter);
}

// Puts the submenu at a position, replacing the item that is there. In a menu of 5 items, position
// 2 replaces the third one, 5 appends, and 6 or a negative value does nothing.
void CWndOstrelCmpBase::UpdateColFilterMenu(wxMenu* menu, int position, bool popup) const {
  if (!menu || position < 0 || size_t(position) > menu->GetMenuItemCount()) return;
  // The old item is destroyed, not just removed, so its submenu goes with it and repeated calls do
  // not pile up menus.
  if (size_t(position) < menu->GetMenuItemCount()) menu->Destroy(menu->FindItemByPosition(size_t(position)));
  struct Item {
    int id;
    const char* text;
    const char* shortcut;
  };
  static const Item kItems[] = {
      {ID_COL_FILTER_CLEAR, "C&lear", "Ctrl+K, Alt+0"}, {0, nullptr, nullptr},
      {ID_COL_FILTER_NEW1, "New &1", "Ctrl+K, Alt+1"},  {ID_COL_FILTER_NEW2, "New &2", "Ctrl+K, Alt+2"},
      {ID_COL_FILTER_DIF, "&Different", "Ctrl+K, Alt+3"}, {ID_COL_FILTER_SAME, "&Same", "Ctrl+K, Alt+4"},
      {0, nullptr, nullptr},                            {ID_COL_FILTER_KEY, "&Key", "Ctrl+K, Alt+K"},
      {0, nullptr, nullptr},                            {ID_COL_FILTER_INVERT, "In&vert", "Ctrl+K, Alt+I"},
  };
  auto* sub = new wxMenu;
  for (const Item& i : kItems) {
    if (!i.id) {
      sub->AppendSeparator();
      continue;
    }
    std::string text = i.text;
    if (!popup) text += std::string("\t") + i.shortcut;
    // Clear and Invert are actions without a state. wxWidgets allows Check only on checkable
    // items, so the kind chosen here also decides whether Check is called below.
    const bool check = i.id != ID_COL_FILTER_CLEAR && i.id != ID_COL_FILTER_INVERT;
    wxMenuItem* item = sub->Append(i.id, QVWx(text), wxString(), check ? wxITEM_CHECK : wxITEM_NORMAL);
    bool enabled = false, checked = false;
    std::string unused;
    GetCmdUI(i.id, popup, enabled, checked, unused);
    item->Enable(enabled);
    if (check) item->Check(checked);
  }
  menu->Insert(size_t(position), wxID_ANY, "Co&lumn Filter", sub);
}

// ---- row filter, sort and search ------------------------------------------------------------

bool CWndOstrelCmpBase::AllowRowSort() const { return m_pCmp && m_pCmp->AllowSort(); }
bool CWndOstrelCmpBase::AllowRowFilter() const { return m_pCmp && m_pCmp->AllowRowFilter(); }

// Engines other than COstrelCmpDyn are filtered by the base class. The result passes through
// OnSetRowFilter, which tells the grids unless the filter failed or was stopped.
int32_t CWndOstrelCmpBase::SetRowFilter(uint32_t mask, uint32_t add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  if (!dyn) return CWndOstrelBase::SetRowFilter(mask, add);
  // The add bit is the engine's toggle bit; the lists' other flags pass on.
  static_assert(COstrelCmpDyn::FILTER_TOGGLE == 1);
  return OnSetRowFilter(dyn->SetRowFilter(mask, add));
}

int32_t CWndOstrelCmpBase::SetRowFilter(const tagColPair& pair, bool add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  // An invalid pair is treated like a missing engine: -1, with no filter set and no notice.
  return OnSetRowFilter(dyn && pair.IsValid() ? dyn->SetRowFilter(pair, add) : -1);
}

int32_t CWndOstrelCmpBase::SetRowFilter(int side, uint32_t col, bool add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return OnSetRowFilter(dyn ? dyn->SetRowFilter(side, col, add) : -1);
}

void CWndOstrelCmpBase::SetRowFilter(const SEARCHTARGET& target, const std::string& text, uint32_t flags) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  CDisplayOstrelCmpBase* d = GetDisplay();
  if (!dyn) return;
  // One list of searched columns for each side: those the display names or, failing that, all of
  // the side. GetResultSetColCount of this class gives -1, so the fallback loop then adds nothing
  // and the list stays empty.
  std::vector<uint32_t> cols[2];
  for (unsigned side : {1u, 0u}) {
    if (d)
      for (unsigned c : d->GetSearchColumns(side)) cols[side].push_back(c);
    // A pane that names no searchable columns is searched in all of its side's.
    if (cols[side].empty())
      for (int64_t c = 0; c < GetResultSetColCount(int(side)); ++c) cols[side].push_back(uint32_t(c));
  }
  SEARCHTEXT_CMP search(target, cols[0], cols[1], text);
  OnSetRowFilter(dyn->SetRowFilter(search, flags));
}

// Only a result of 0 refreshes the view: new item count, lists and grids. A negative or positive
// result is handed back without any notice, as the shown rows are not settled then.
int32_t CWndOstrelCmpBase::InvertRowFilter() {
  COstrelCmpDyn* dyn = GetCmpDyn();
  if (!dyn) return -1;
  const int32_t rc = dyn->InvertRowFilter();
  if (rc >= 0) {
    if (rc > 0 && (rc & COstrelCmpBase::FILTER_STOPPED)) return rc;
    if (rc == 0) OnRowFilterChanged();
  }
  if (rc != 0) return rc;
  if (CDisplayOstrelCmpBase* d = GetDisplay()) {
    d->SetItemCount(int64_t(m_pCmp->GetItemCount()), 1);
    d->UpdateDisplay(0);
  }
  UpdateDisplayLists();
  NotifyGrids(GRIDNOTICE::RefreshInfo);
  return 0;
}

// The grids hear of the new order only when the sort was neither refused nor stopped. The engine's
// result is returned unchanged in each case.
int32_t CWndOstrelCmpBase::SetRowSort(int side, uint32_t col, bool ascending, bool add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  if (!dyn) return -1;
  const int32_t rc = dyn->SetRowSort(side, col, ascending, add);
  if (rc >= 0 && !(rc > 0 && (rc & COstrelCmpBase::FILTER_STOPPED))) OnRowSortChanged();
  return rc;
}

int32_t CWndOstrelCmpBase::OnSetRowFilter(int32_t result) {
  // The stopped flag is a bit and is tested only in positive results, because a negative error
  // code could have the same bit set.
  if (result < 0 || (result > 0 && (result & COstrelCmpBase::FILTER_STOPPED))) return result;
  OnRowFilterChanged();
  return result;
}

void CWndOstrelCmpBase::OnRowFilterChanged() {
  NotifyGrids(GRIDNOTICE::RowFilterChanged);
  if (m_pStatus) m_pStatus->Refresh();
}

void CWndOstrelCmpBase::OnRowSortChanged() { NotifyGrids(GRIDNOTICE::RowSortChanged); }

void CWndOstrelCmpBase::AdjustSearchFilter() {
  // The search bar of the tab page holds the text a search filters by;
  // without one there is nothing to apply again.
}

void CWndOstrelCmpBase::GetSearchTargets(std::vector<const SEARCHTARGET*>& out) const {
  out = {&SEARCHTARGET::ResultSet, &SEARCHTARGET::ResultSet1, &SEARCHTARGET::ResultSet2};
}

void CWndOstrelCmpBase::GetSearchTextRowFilter(const SEARCHTARGET*& target, std::string& text) const {
  target = nullptr;
  text.clear();
}

// ---- notifications --------------------------------------------------------------------------

// A message nobody waits for begins and ends at once.
bool CWndOstrelCmpBase::WaitBegin(const plt::Message& msg) { return IQVNotifyHolder::HandlerBegin(msg); }

void CWndOstrelCmpBase::WaitDone(const plt::Message& msg) { IQVNotifyHolder::HandlerEnd(msg); }

void CWndOstrelCmpBase::Interlock(const plt::Message& msg) {
  // Ready, then wait for the worker's go, its stop or end, or the engine
  // losing its window: never without limit.
  if (IQVNotifyHolder::HandlerSignalAndWait(msg) && m_pCmp) m_pCmp->ReleaseEventWait2(msg);
}

void CWndOstrelCmpBase::UpdateDisplayLists() {
  // Calls through the registered pointers, null not being expected, so AddList must not be given
  // one.
  for (CListCtrlOstrelCmpBase* l : m_vLists) l->OnUpdateDisplay();
}

// Receives what the engine and the settings commands report. The display is read once and may be
// null, so its uses are guarded. Where a worker waits, the order inside a case matters: what is
// done before the handshake is finished while the worker stands still. Unknown messages go to the
// base class.
intptr_t CWndOstrelCmpBase::OnMessage(const plt::Message& msg) {
  using namespace cmpnotify;
  CDisplayOstrelCmpBase* d = GetDisplay();
  const uintptr_t w = msg.wParam;
  const intptr_t l = msg.lParam;
  switch (msg.message) {
    case kBindBegin:
      OnBusyBegin();
      return 0;
    case kBindEnd:
      OnBusyEnd();
      return 0;
    case kCmprsnChanged:
      NotifyGrids(GRIDNOTICE::CmprsnChanged);
      if (d) d->OnCmprnsOidChange();
      return 0;
    case kRsOidChanged:
      OnRsOidChange(int(w));
      return 0;
    case kPreDataReset:
      // Posted before the engine resets its rows; wParam 1 when it keeps part of them.
      if (d) d->OnPreDataReset(w == 0);
      return 0;
    case kDataReset:
      if (m_pStatus) m_pStatus->UpdateInfo();
      NotifyGrids(GRIDNOTICE::DataReset, intptr_t(w));
      if (d) d->OnDataReset(w == 1);
      // After a full reset, a filter that depends on results no longer describes the columns, so
      // they are chosen again. With wParam 1 part of the rows stays and so do the columns.
      if (w != 1 && IsResultsColFilter()) OnColFilterChanged();
      return 0;
    case kSortChanged:
      if (d) d->RefreshSortIndicator();
      return 0;
    case kMainCompareStarted:
      OnMainCompareStarted();
      return 0;
    case kMainCompareEnded:
      OnMainCompareEnded(w, l);
      return 0;
    case kRsChanged:
      if (d) d->OnRsChanged();
      AdjustSearchFilter();
      NotifyGrids(GRIDNOTICE::RsChanged);
      return 0;
    case kRecompareBegin:
      // Posted as the recompare thread starts: the rows are about to be rebuilt.
      OnBusyBegin();
      if (d) d->SetItemCount(0, 3);
      return 0;
    case kRecompareEnd:
      // Order kept: the end of the recompare is handled before the work that follows on it.
      OnRecompareEnd();
      OnEndRecompare();
      return 0;
    case kRecompareColEnd:
      OnRecompareColEnd(w, l);
      return 0;
    case kCountUniqueDifEnd:
      OnCountUniqueDifEnd();
      return 0;
    case kContinueBegin:
      // A continued run goes through the same begin as a new one; the 1 in lParam is what marks it
      // as continued.
      return OnTaskBegin(0, 1);
    case kContinueEnd:
      OnBusyEnd();
      return 0;
    case kRowFilterBegin: {
      // Empties the list before the worker is let go, so that the list does not ask for rows the
      // filter is rebuilding.
      OnPreRowFilter();
      const bool interlocked = IQVNotifyHolder::HandlerSignalAndWait(msg);
      NotifyGrids(GRIDNOTICE::RowFilterChanged);
      if (m_pStatus) m_pStatus->Refresh();
      UpdateSettingsWndDisplay();
      OnBusyBegin();
      // Second half of the handshake: the worker is released only after the grids, settings and
      // busy state are done. Without a successful first half there is nobody to release.
      if (interlocked && m_pCmp) m_pCmp->ReleaseEventWait2(msg);
      return 0;
    }
    case kRowFilterEnd:
      if (d) d->SetItemCount(m_pCmp ? int64_t(m_pCmp->GetItemCount()) : 0, 0x10003);
      UpdateDisplayLists();
      NotifyGrids(GRIDNOTICE::RowFilterChanged);
      if (m_pStatus) m_pStatus->Refresh();
      UpdateSettingsWndDisplay();
      OnBusyEnd();
      return 0;
    case kRowFilterInvert:
      // The list is emptied only between the begin and the end of the wait, when the engine stands
      // still. If the wait cannot begin, the list is left alone.
      if (WaitBegin(msg)) {
        OnPreRowFilter();
        WaitDone(msg);
      }
      return 0;
    case kRowSortBegin:
      if (WaitBegin(msg)) WaitDone(msg);
      OnBusyBegin();
      return 0;
    case kRowSortApply: {
      // The selection by engine ids, kept across the reorder.
      auto* list = dynamic_cast<CDisplayListOstrelCmpBase*>(d);
      int side = -1;
      std::vector<int64_t> items;
      std::vector<uint64_t> ids;
      // Has to run before the handshake: the item numbers are still the old order here, and only
      // the ids survive the sort.
      if (list && m_pCmp && list->GetSelectedItems(side, items) >= 0)
        for (int64_t item : items) ids.push_back(m_pCmp->GetItemID(uint64_t(item)));
      // The engine applies the new order during this call, so item numbers read before it must not
      // be used after it.
      Interlock(msg);
      if (list && m_pCmp && side >= 0) {
        list->ClearRowSelection();
        std::vector<int64_t> again;
        m_pCmp->GetItemFromItemID(again, ids, 0);
        // An entry of -1 stands for no item; it is dropped, as it cannot be selected. Items 7, -1,
        // 2 leave 7 and 2. If nothing is left the selection stays cleared.
        again.erase(std::remove(again.begin(), again.end(), int64_t(-1)), again.end());
        if (!again.empty()) list->SelectRow(unsigned(side), again);
      }
      UpdateDisplayLists();
      return 0;
    }
    case kRowSortEnd:
      UpdateDisplayLists();
      // The second parameter is taken when it is not zero, otherwise the first: lParam 0 with
      // wParam 2 passes on 2.
      OnRowSortEnded(l ? l : intptr_t(w));
      return 0;
    case kVisibleChange:
      // Sent both with and without a waiting engine; only a message that carries the handshake may
      // be answered with one.
      if (IQVNotifyHolder::IsInterlocked(msg)) Interlock(msg);
      return 0;
    case kPreSettingsSet:
      if (WaitBegin(msg)) {
        OnPreDoChange();
        WaitDone(msg);
      }
      return 0;
    case kSaveUpdatesBegin:
      return OnSaveUpdatesBeginW(msg);
    case kSaveAsBegin:
      return OnSaveAsBeginW(msg);
    case kSaveUpdatesEnd:
      UpdateSettingsWndDisplay();
      OnSaveUpdatesEnd();
      CQVMsg::Get().ProcessLastMessage("OnSaveUpdatesEnd", this);
      return 0;
    case kSaveAsEnd:
      // The worker's result comes in the first parameter.
      UpdateSettingsWndDisplay();
      OnSaveAsEnded(intptr_t(w));
      OnBusyEnd();
      return 0;
    case kSaveSideBegin0:
    case kSaveSideBegin1:
      return OnSaveBeginWx(msg, msg.message == kSaveSideBegin1 ? 1 : 0);
    case kSaveSideEnd0:
    case kSaveSideEnd1:
      OnSaveEnd(msg.message == kSaveSideEnd1 ? 1 : 0);
      return 0;
    case kParentSet:
      OnPrevRetrieveCompare();
      return 0;
    case kSearchChanged:
      // Climbs the whole parent chain and does not stop at the first match, so each ancestor that
      // is a plt::Window gets the notice.
      for (wxWindow* p = GetParent(); p; p = p->GetParent())
        if (auto* target = dynamic_cast<plt::Window*>(p)) plt::Send(target->GetSafeHwnd(), CCmpSearchChangedMsg{this, l});
      return 0;
    case kSyncItemsStart:
      OnSyncItemsStart();
      return 0;
    case kSyncItemsEnd:
      OnSyncItemsEnd();
      return 0;
    case kUnsyncItemsStart:
      return OnUnsyncItemsStart();
    case kUnsyncItemsEnd:
      OnUnsyncItemsEnd();
      return 0;
    case kUpdateDisplay:
      if (d) d->OnUpdateDisplay();
      UpdateDisplayLists();
      return 0;
    case kInlineRefreshed:
      NotifyGrids(GRIDNOTICE::InlineRefreshed);
      return 0;
    case kSQLCharRefreshed:
      NotifyGrids(GRIDNOTICE::SQLCharRefreshed, intptr_t(w));
      UpdateSettingsDisplay(unsigned(w & 1));
      return 0;
    case kUpdSQLCharRefreshed:
      NotifyGrids(GRIDNOTICE::UpdSQLCharRefreshed, intptr_t(w));
      UpdateSettingsDisplay(unsigned(w & 1));
      return 0;
    case kTsPrecRefreshed:
      NotifyGrids(GRIDNOTICE::TsPrecRefreshed);
      return 0;
    case kUpdateRefreshed:
      NotifyGrids(GRIDNOTICE::UpdateRefreshed);
      return 0;
    case kScriptAsXMLBegin:
      if (m_pStatus) m_pStatus->Refresh();
      OnBusyBegin();
      return 0;
    case kScriptAsXMLEnd:
      OnBusyEnd();
      return 0;
    // The settings commands' notices carry their status (typed), the
    // engine's own the status in wParam.
    case kUniqueDifSetting: {
      const auto* a = plt::ArgsOf<CCmpUniqueDifChangedMsg>(msg);
      // The typed message carries its own status; without it wParam is the status. Only status 0
      // makes the view busy, since a refused setting starts no work that would end it again.
      if ((a ? a->status : int32_t(w)) == 0) OnBusyBegin();
      UpdateSettingsDisplay();
      UpdateCmpGridDisplay();
      return 0;
    }
    case kCpChanged: {
      const auto* a = plt::ArgsOf<CCmpPropertyChangedMsg>(msg);
      NotifyGrids(GRIDNOTICE::CpChanged);
      // The engine's own notice with status 0 makes the view busy; a typed one from a settings
      // command refreshes the settings display instead.
      if (!a && w == 0) OnBusyBegin();
      if (a) UpdateSettingsDisplay();
      return 0;
    }
    case kUpChanged:
      UpdateDisplay();
      NotifyGrids(GRIDNOTICE::UpChanged);
      if (plt::ArgsOf<CCmpUpdateSettingChangedMsg>(msg)) UpdateSettingsDisplay();
      return 0;
    case kColHideChanged:
      if (d) d->OnColVisibleChanged();
      NotifyGrids(GRIDNOTICE::ColHideChanged);
      if (plt::ArgsOf<CCmpColumnsShownChangedMsg>(msg)) UpdateSettingsDisplay();
      return 0;
    case kExcludeUpdCount:
      // wParam is the side, 0 or 1; other values are refused with -1. The columns are rebuilt only
      // if the filter uses the bit of that very side.
      if (w > 1) return -1;
      if (m_nColFilter & (w == 0 ? kColExcludeUpd1 : kColExcludeUpd2)) OnColFilterChanged();
      return 0;
    case kComparisonKeyChanged:
      // Key columns decide what these two filter bits show, so a changed key changes the shown
      // columns; with other filters only the grids need to know.
      if (m_nColFilter & (kColKey | kColNonKey)) OnColFilterChanged();
      NotifyGrids(GRIDNOTICE::ComparisonKeyChanged);
      return 0;
    default:
      return CWndOstrelBase::OnMessage(msg);
  }
}

// The task's begin, acknowledged by the page around this call.
intptr_t CWndOstrelCmpBase::OnTaskBegin(uintptr_t, intptr_t lParam) {
  const bool continueRun = lParam == 1;
  NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr;
  SaveSilentUpdates(0);
  NotifyGrids(GRIDNOTICE::TaskBegin);
  OnPreRetrieve(node, continueRun);
  if (continueRun) {
    // A continued run keeps its earlier results, so the differing pairs found so far become the
    // base that OnRepaintClock compares against. A new run starts from none, so its first
    // differing pair already counts as a change.
    if (auto* dyn = GetCmpDyn()) m_vDifColumns = dyn->GetDifPairs();
  } else {
    m_vDifColumns.clear();
  }
  OnBusyBegin();
  return 0;
}

intptr_t CWndOstrelCmpBase::OnTaskEnd(uintptr_t wParam, intptr_t) {
  // The signed result travels in an unsigned parameter; the cast brings a negative code back, so
  // -1 arrives as -1 and OnPostRetrieve is skipped below.
  const int32_t result = int32_t(intptr_t(wParam));
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->RefreshItemCount(1);
  if (m_pStatus) m_pStatus->UpdateInfo();
  NotifyGrids(GRIDNOTICE::TaskEnd, result);
  if (result >= 0) OnPostRetrieve(m_pCmp ? m_pCmp->GetNode() : nullptr);
  UpdateDisplayLists();
  OnBusyEnd();
  CQVMsg::Get().ProcessLastMessage("CWndOstrelCmpBase", this);
  return 0;
}

intptr_t CWndOstrelCmpBase::OnPreResetDataObject(uintptr_t, intptr_t lParam) {
  // Acknowledged by the page around this call.
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnPreResetDataObject(unsigned(lParam & 1));
  return 0;
}

intptr_t CWndOstrelCmpBase::OnDoChange(uintptr_t, intptr_t) {
  // The filter is adjusted to the new settings before the display reads it in OnDoChange.
  AdjustColFilter();
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnDoChange(nullptr);
  AdjustSearchFilter();
  if (m_pStatus) m_pStatus->UpdateInfo();
  NotifyGrids(GRIDNOTICE::DoChanged);
  UpdateSettingsWndDisplay();
  if (IsCreated()) Refresh();
  return 0;
}

void CWndOstrelCmpBase::OnNodeChanged(NODE* node) {
  NotifyGrids(GRIDNOTICE::NodeChanged);
  (void)node;
  RefreshTitle();
}

void CWndOstrelCmpBase::OnTreeViewSelectionChange(NODE* node) {
  if (!IsBrowser()) return;
  // Asked before Set, because afterwards the new node would be the set one and the old node's log
  // would never be cleared. Selecting the node already shown keeps its log.
  if (CWndOstrelLogTask* pane = GetWndLogTask(); pane && pane->GetLog() && !IsEffectivelySet(node))
    pane->GetLog()->ClearLogDisplay();
  Set(node);
}

bool CWndOstrelCmpBase::IsEffectivelySet(const NODE* node) const { return m_pCmp && m_pCmp->IsEffectivelySet(node); }

void CWndOstrelCmpBase::OnNodeNameChanged() {
  RefreshTitle();
  // One notice for each side, as the node's name can appear on both.
  NotifyGrids(GRIDNOTICE::NodeNameChanged, 0);
  NotifyGrids(GRIDNOTICE::NodeNameChanged, 1);
}

void CWndOstrelCmpBase::OnPreRetrieve(NODE* node, bool silent) {
  // A continued run comes with silent set: the display keeps what it shows instead of preparing
  // for new columns.
  if (silent) return;
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnPreRetrieve(node);
}

void CWndOstrelCmpBase::OnPostRetrieve(NODE* node) {
  CDisplayOstrelCmpBase* d = GetDisplay();
  if (!d) return;
  // A first retrieve is what describes the sides' columns: the panes read
  // them now.
  if (d->GetDisplayColCount() == 0) d->OnColVisibleChanged();
  d->OnPostRetrieve(node);
}

void CWndOstrelCmpBase::OnPreRowFilter() {
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->SetItemCount(0, 3);
}

void CWndOstrelCmpBase::OnMainCompareStarted() {
  UpdateSettingsWndDisplay();
  NotifyGrids(GRIDNOTICE::MainCompareStarted);
}

void CWndOstrelCmpBase::OnMainCompareEnded(uintptr_t, intptr_t) {
  // Without an engine the list is set to 0 rows, so it does not go on asking for rows of a
  // comparison that is gone.
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->SetItemCount(m_pCmp ? int64_t(m_pCmp->GetItemCount()) : 0, 0x10001);
  UpdateDisplayLists();
  UpdateSettingsWndDisplay();
  NotifyGrids(GRIDNOTICE::MainCompareEnded);
}

// After columns were compared again, decides whether the shown columns still fit the filter and
// rebuilds them only then, since a rebuild is far more than the plain refresh at the end.
void CWndOstrelCmpBase::OnRecompareColEnd(uintptr_t options, intptr_t) {
  CDisplayOstrelCmpBase* d = GetDisplay();
  auto* dyn = GetCmpDyn();
  bool changed = false;
  const uint16_t f = m_nColFilter;
  // With both bits set, a column that moves from same to different stays shown either way, so
  // counting is left out.
  const bool both = (f & (kColDif | kColSame)) == (kColDif | kColSame);
  if (f && !both && (f & (kColDif | kColSame)) && dyn) {
    // The display shows only the filter's columns: the engine's count of
    // that kind tells whether the shown set still holds.
    const short shown = d ? d->GetDisplayColCount() : 0;
    if (f & kColDif) {
      const std::vector<tagColPair> dif = dyn->GetDifPairs();
      // Two checks: the engine's count against the shown columns, and against the pairs remembered
      // last. With 5 columns shown and 6 pairs now differing, the columns are rebuilt.
      changed = int64_t(dif.size()) != int64_t(shown) || dif.size() != m_vDifColumns.size();
      m_vDifColumns = dif;
    } else {
      changed = int64_t(dyn->GetColSameDifCount(1)) != int64_t(shown);
    }
  }
  // Called outside the condition below so that it runs each time; inside, an earlier true term
  // would skip it. The test for kColIgnore after it therefore sees the filter as it is after the
  // pop.
  const bool popped = PopIgnoreFilter() == 0;
  if (((options & 0x6) && (m_nColFilter & kColIgnore)) || changed || popped) OnColFilterChanged();
  UpdateDisplay();
  NotifyGrids(GRIDNOTICE::RefreshInfo);
}

void CWndOstrelCmpBase::OnRowSortEnded(intptr_t) { OnBusyEnd(); }

// The view is marked busy before WaitDone lets the worker start saving. If the wait cannot begin,
// the view is not made busy.
intptr_t CWndOstrelCmpBase::OnSaveUpdatesBeginW(const plt::Message& msg) {
  if (!WaitBegin(msg)) return 0;
  OnBusyBegin();
  UpdateSettingsWndDisplay();
  WaitDone(msg);
  return 0;
}

intptr_t CWndOstrelCmpBase::OnSaveAsBeginW(const plt::Message& msg) {
  UpdateSettingsWndDisplay();
  // The worker goes on once the view is busy.
  const bool waited = WaitBegin(msg);
  // Unlike the update save, this also runs when nobody waits: kSaveAsEnd ends the busy state in
  // either case.
  OnBusyBegin();
  if (waited) WaitDone(msg);
  return 0;
}

intptr_t CWndOstrelCmpBase::OnSaveBeginWx(const plt::Message& msg, int side) {
  if (!WaitBegin(msg)) return 0;
  // Runs while the worker is held, so the side is prepared before its first row is saved.
  OnSaveBegin(side);
  WaitDone(msg);
  return 0;
}

void CWndOstrelCmpBase::OnUnsyncItemsEnd() {
  UpdateDisplay();
  UpdateCmpGridDisplay();
}

const std::string& CWndOstrelCmpBase::GetUpdatesItemDisplayName(std::string& text, int side) const {
  // Sides count from 0 but are named from 1: side 1 gives "Pending Updates 2".
  text = QVFormatMessage("Pending Updates %1!d!", {(side & 1) + 1});
  return text;
}

// The result says whether the command is enabled, the argument whether it is checked. Without a
// strip the item is never checked.
bool CWndOstrelCmpBase::OnUpdateViewStatusbar(bool& checked) const {
  checked = IsShowStatusBar() && m_pStatus;
  return AllowHideStatusBar();
}

void CWndOstrelCmpBase::OnRsPendingChange(int side) {
  // The filter is corrected first, so the display and grids told below already work with the right
  // one.
  PopIgnoreFilter();
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnRsPendingChange(unsigned(side & 1));
  AdjustSearchFilter();
  NotifyGrids(GRIDNOTICE::RsPendingChange, side);
}

void CWndOstrelCmpBase::OnMatchUnmatch(int side, int64_t row, uint32_t flags) {
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnMatchUnmatch(unsigned(side & 1), row, flags);
  UpdateSettingsWndDisplay();
  NotifyGrids(GRIDNOTICE::MatchUnmatch, side);
}

void CWndOstrelCmpBase::OnBusyBegin() {
  // May run several times for one end, for example by a recompare command and then by its message.
  // The window's own busy state needs a created window, but grids and display are told in any
  // case.
  ++m_nBusy;
  if (IsCreated()) CWndOstrelBase::OnBusyBegin();
  NotifyGrids(GRIDNOTICE::BusyBegin);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnBusyBegin();
  if (IsCreated()) Refresh();
}

void CWndOstrelCmpBase::OnBusyEnd() {
  // Begin and end are not counted by the engine: each end ends it.
  m_nBusy = 0;
  if (IsCreated()) CWndOstrelBase::OnBusyEnd();
  NotifyGrids(GRIDNOTICE::BusyEnd);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnBusyEnd();
  if (m_pStatus) m_pStatus->UpdateInfo();
  if (IsCreated()) Refresh();
}

// ---- layout and paint ------------------------------------------------------------------------------

void CWndOstrelCmpBase::RecalcView() {
  if (!IsCreated()) return;
  // The title mode has to be set before the display lays itself out, since the space for the panes
  // depends on whether titles are shown. The display takes edges, not a size, hence the sums
  // below.
  SetShowTitle(GetTitleMode());
  const wxRect rc = GetClientRect();
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->RecalcView({rc.x, rc.y, rc.x + rc.width, rc.y + rc.height});
}

void CWndOstrelCmpBase::UpdateDisplay() {
  CWndOstrelTabpg::UpdateDisplay();
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->UpdateDisplay(0);
  UpdateDisplayLists();
}

void CWndOstrelCmpBase::OnShowTab() {
  CDisplayOstrelCmpBase* d = GetDisplay();
  if (!d) return;
  // Switching tabs lays the view out again only if the display's options no longer fit or the
  // title mode changed while the tab was hidden.
  if (!d->AdjustRecalcViewOptions() || GetShowTitle() != GetTitleMode()) {
    Refresh();
    RecalcView();
  }
}

void CWndOstrelCmpBase::OnDetach() {
  // The grids belong to the page the view leaves, so each slot is emptied and no notice goes to
  // them afterwards.
  for (uint32_t g = 0; g < PROPERTY_GRID_COUNT; ++g) SetWndPropertyGrid(g, nullptr);
}

// An empty string means the view has columns to show and OnPaintView writes nothing. Otherwise the
// text depends on whether a comparison is set, whether a result set exists and which column filter
// may be hiding everything.
std::string CWndOstrelCmpBase::GetEmptyViewText() const {
  CDisplayOstrelCmpBase* d = GetDisplay();
  if (d && d->GetDisplayColCount() > 0) return {};
  const bool setNA = !m_pCmp || m_pCmp->IsSetNA();
  return LoadViewString(GetEmptyViewStringID(setNA, HasResultSet(), m_nColFilter));
}

wxRect CWndOstrelCmpBase::GetEmptyViewTextRect() const {
  // Starts a quarter of the way down and takes the rest: at a height of 400 it begins at 100 and
  // is 300 high. The integer quarter is subtracted from the height, so the lower edge always meets
  // the client area's.
  const wxRect rc = GetClientRect();
  return wxRect(rc.x, rc.y + rc.height / 4, rc.width, rc.height - rc.height / 4);
}

void CWndOstrelCmpBase::OnPaintView(wxPaintEvent&) {
  // Drawn into a buffer and then copied, so the repeated repaints of a running comparison do not
  // flicker. The buffer has to be cleared first, as its content is otherwise undefined.
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  CDisplayOstrelCmpBase* d = GetDisplay();
  if (d && AllowShowTitle() && GetTitleMode() != 0) {
    for (unsigned side : {0u, 1u}) {
      tagTitleInfo info;
      d->GetTitleInfo(side, info);
      DrawTitle(dc, info, side);
    }
  }
  const std::string empty = GetEmptyViewText();
  if (!empty.empty()) {
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.SetFont(wxWindow::GetFont());
    const wxRect rc = GetEmptyViewTextRect();
    dc.DrawLabel(QVWx(empty), rc, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
  }
  // The clock runs only while the comparison is active.
  if (IsActive() && !m_timer.IsRunning()) m_timer.StartOnce(REPAINT_MS);
}

void CWndOstrelCmpBase::OnSizeView(wxSizeEvent& event) {
  Refresh();
  RecalcView();
  // Lets the base window handle the size event too.
  event.Skip();
}

void CWndOstrelCmpBase::OnTimerView(wxTimerEvent&) { OnRepaintClock(); }

// One pass of the clock while the engine works: it picks up new differing columns and row counts,
// then repaints. The timer is one-shot, so a slow pass delays the next one instead of piling up
// behind it.
void CWndOstrelCmpBase::OnRepaintClock() {
  const uint64_t tick = TickMs();
  m_timer.Stop();
  ++m_nClockPasses;
  CDisplayOstrelCmpBase* d = GetDisplay();
  auto* dyn = GetCmpDyn();
  if (IsMainRunning()) {
    if ((m_nColFilter & (kColDif | kColSame)) && dyn) {
      std::vector<tagColPair> dif = dyn->GetDifPairs();
      // The columns are rebuilt only when the number of differing pairs has changed, say from 3 to
      // 4; a rebuild at each pass would disturb the panes for nothing.
      if (dif.size() != m_vDifColumns.size()) {
        m_vDifColumns = std::move(dif);
        OnColFilterChanged();
      }
    }
    // An inline comparison adds rows while it runs, so the list follows the engine's count.
    if (d && m_pCmp->IsInline()) d->SetItemCount(int64_t(m_pCmp->GetItemCount()), 1);
  } else if (IsRowFilterRunning() && d && m_pCmp && m_pCmp->GetResultsLock().try_lock()) {
    const int64_t count = int64_t(m_pCmp->GetItemCount());
    // The lock is held just for reading the count and given back before the display is touched. It
    // is only tried, never waited for, so a busy filter thread cannot freeze the window; a failed
    // try leaves the count to a later pass.
    m_pCmp->GetResultsLock().unlock();
    if (count != d->GetItemCount() && tick - m_nLastTick > 500) {
      d->SetItemCount(count, 3);
      d->UpdateDisplay(0);
    }
  }
  if (IsCreated()) {
    Refresh();
    // Paints now instead of at the next idle moment, so progress stays visible and the paint can
    // start the timer again.
    Update();
  }
  m_nLastTick = tick;
}
