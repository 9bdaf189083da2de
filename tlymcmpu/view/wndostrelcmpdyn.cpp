#include "tlymcmpu/view/wndostrelcmpdyn.h"

#include <wx/app.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/dialogs/dialogostrelsyncitemdata.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

using namespace cmpview;

namespace {
constexpr const char* kSyncCaption = "Synchronize Data";
constexpr const char* kGenCaption = "Generate Sync Script";
constexpr const char* kReRetrieveSync = "Data needs to be re-retrieved for synchronize. Do you want to continue?";
constexpr const char* kClearBeforeSync =
    "All pending updates will be cleared before synchronizing item. Do you want to continue?";
constexpr const char* kRetrieveGen = "Data needs to be retrieved in order to generate sync script. Do you want to continue?";
constexpr const char* kInlineKeyCaption = "Inline Comparison Character Key Column";
constexpr const char* kInlineKeyText =
    "You may get incorrect comparison results for character comparison key columns if the columns character "
    "set/collation sequence are not the same when data is sorted at the server. See application help for more "
    "information about using inline comparison property";
}  // namespace

// ---- a comparison list as a display's side list ---------------------------------------

wxWindow* CDisplayListCmp::GetListWnd() { return m_pList; }
int64_t CDisplayListCmp::GetItemCount() const { return m_pList->GetItemCount(); }
void CDisplayListCmp::SetItemCountEx(int64_t count, uint32_t flags) { m_pList->SetItemCountEx(int32_t(count), flags); }
int CDisplayListCmp::GetScrollPosH() const { return m_pList->GetScrollPos(wxHORIZONTAL); }
int64_t CDisplayListCmp::GetTopIndex() const { return m_pList->GetTopIndex(); }
void CDisplayListCmp::ScrollTo(int, int64_t topRow) { m_pList->EnsureVisible(int32_t(topRow)); }

void CDisplayListCmp::SetRedraw(bool on) {
  if (on && m_pList->IsFrozen()) m_pList->Thaw();
  if (!on && !m_pList->IsFrozen()) m_pList->Freeze();
  if (on) m_pList->Refresh();
}

void CDisplayListCmp::UpdateDisplay(uint32_t) { m_pList->OnUpdateDisplay(); }
short CDisplayListCmp::GetColumnCount() const { return short(m_pList->GetSubItemCount()); }
short CDisplayListCmp::GetFilteredColCount() const { return m_pList->GetFilteredColCount(); }
short CDisplayListCmp::GetHiddenColCount() const { return m_pList->GetHiddenColCount(); }
void CDisplayListCmp::SetUpDo(bool, bool) { m_pList->SetUpColumns(0); }
void CDisplayListCmp::OnPreRetrieve() { m_pList->OnPreRetrieve(); }
void CDisplayListCmp::OnPostRetrieve() { m_pList->OnPostRetrieve(); }
void CDisplayListCmp::OnRsChanged() { m_pList->OnRsChanged(); }
bool CDisplayListCmp::HasRowSelection() const { return m_pList->HasRowSelection(); }
int64_t CDisplayListCmp::GetSelectedRowCount() const { return int64_t(m_pList->GetSelectedCount()); }

std::vector<int64_t> CDisplayListCmp::GetSelectedItems() const {
  std::vector<int32_t> rows;
  m_pList->GetSelectedItems(rows);
  return std::vector<int64_t>(rows.begin(), rows.end());
}

void CDisplayListCmp::ClearRowSelection() { m_pList->ClearRowSelection(); }

void CDisplayListCmp::SelectRow(const std::vector<int64_t>& items) {
  std::vector<int32_t> rows(items.begin(), items.end());
  m_pList->SelectRow(rows, true, false);
}

long CDisplayListCmp::FindInDisplay(unsigned column, bool flag) { return m_pList->FindInDisplay(int32_t(column), flag); }
long CDisplayListCmp::FindInDisplay(const char* column, bool flag) { return m_pList->FindInDisplay(column, flag); }

long CDisplayListCmp::GoToItem(int64_t item) {
  m_pList->GoToItem(int32_t(item));
  return long(item);
}

std::vector<unsigned> CDisplayListCmp::GetSearchColumns() const {
  const std::vector<uint32_t>& c = m_pList->GetSearchColumns();
  return std::vector<unsigned>(c.begin(), c.end());
}

// ---- the data comparison view ---------------------------------------------------------------

CWndOstrelCmpDyn::CWndOstrelCmpDyn(COstrelCmpDyn* cmp) : CWndOstrelCmp<TDOstrelCmpDyn>(cmp), m_pCmpDyn(cmp) {
  Bind(wxEVT_IDLE, &CWndOstrelCmpDyn::OnIdleView, this);
}

CWndOstrelCmpDyn::~CWndOstrelCmpDyn() {
  if (m_bDropRegistered && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->RevokdeDropTarget(this);
}

void CWndOstrelCmpDyn::OnInitWnd() {
  CWndOstrelCmp<TDOstrelCmpDyn>::OnInitWnd();
  if (COstrelAppFcd::Exists()) m_bDropRegistered = COstrelAppFcd::Get()->RegisterDropTarget(this) >= 0;
  // Every child window shows the engine as it is now.
  OnDoChange(0, 0);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnCmprnsOidChange();
  OnNodeChanged(nullptr);
  if (GetWndStatus()) GetWndStatus()->UpdateInfo();
  // A view opened while work runs shows it.
  if (m_pCmpDyn && m_pCmpDyn->IsSaveUpdatesRunning())
    plt::SendMessage(GetSafeHwnd(), cmpnotify::kSaveUpdatesBegin, 0, 0);
  else if (m_pCmpDyn && m_pCmpDyn->IsMainRunning())
    plt::SendMessage(GetSafeHwnd(), cmpnotify::kTaskBegin, 0, 0);
}

bool CWndOstrelCmpDyn::AllowTSPrecPropertyChange() const { return m_pCmpDyn && m_pCmpDyn->AllowCpEdit(); }
bool CWndOstrelCmpDyn::AllowSQLCharRTrimPropertyChange() const { return m_pCmpDyn && m_pCmpDyn->AllowCpEdit(); }
bool CWndOstrelCmpDyn::AllowUpdSQLCharRTrimPropertyChange(int side) const {
  return m_pCmpDyn && m_pCmpDyn->AllowUpEdit(side);
}

void CWndOstrelCmpDyn::OnRecompareEnd() { NotifyGrids(GRIDNOTICE::RecompareEnd); }

void CWndOstrelCmpDyn::OnIdleView(wxIdleEvent& event) {
  event.Skip();
  OnIdleUpdateCmdUI();
}

bool CWndOstrelCmpDyn::AskYes(const char* text, const char* caption) {
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text, caption, qvmb::MB_YESNO, "CWndOstrelCmpDyn", this) ==
         qvmb::IDYES;
}

// ---- commands ------------------------------------------------------------------------------

void CWndOstrelCmpDyn::OnTaskCancel() {
  if (m_pCmpDyn && !m_pCmpDyn->AllowSignalStop() && m_matchCol.GetState() != COstrelSvcCmpMatchCol::None) {
    m_matchCol.OnKeyDownEscape();
    return;
  }
  OnTaskStop();
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateTaskCancel(bool popup) const {
  tagCmdUI ui;
  if (m_pCmpDyn && !m_pCmpDyn->AllowSignalStop() && m_matchCol.GetState() != COstrelSvcCmpMatchCol::None) {
    ui.m_strText = LoadViewString(312);
    if (!popup) ui.m_strText += "\t" + LoadViewString(311);
    ui.m_bEnabled = true;
    return ui;
  }
  ui.m_bEnabled = OnUpdateTaskStop(ui.m_strText, popup);
  return ui;
}

bool CWndOstrelCmpDyn::OnCmd(int id) {
  switch (id) {
    case ID_START:
      OnTaskStart();
      return true;
    case ID_STOP:
      OnTaskStop();
      return true;
    case ID_CANCEL:
      OnTaskCancel();
      return true;
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::OnCmd(id);
  }
}

bool CWndOstrelCmpDyn::OnUpdateCmd(int id) const {
  std::string text;
  switch (id) {
    case ID_START:
      return OnUpdateTaskStart(text);
    case ID_STOP:
      return OnUpdateTaskStop(text, true);
    case ID_CANCEL:
      return OnUpdateTaskCancel(true).m_bEnabled;
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::OnUpdateCmd(id);
  }
}

tagSideState CWndOstrelCmpDyn::GetSideState(int side) const {
  tagSideState s;
  COstrelCmpDyn* c = m_pCmpDyn;
  s.m_bEngine = c != nullptr;
  if (!c) return s;
  side &= 1;
  s.m_bReadOnly = c->IsReadOnly(side);
  s.m_bPartiallySet = c->IsPartiallySet();
  s.m_bTableData = c->GetSyncID().Is(SYNCID::CMPTABLE_DATA);
  s.m_bAllowUpdate = c->GetEffectivePropertyAllowUpdate(side);
  s.m_bActive = c->IsActive();
  s.m_bCompared = c->IsCompared();
  s.m_bNoRowNewDif = c->HasNoRowNewDif();
  s.m_bSetActive = c->IsSetActive();
  s.m_bPendingUpdates =
      c->GetPendingDeleteCount(side) + c->GetPendingInsertCount(side) + c->GetPendingUpdateCount(side) > 0;
  s.m_bSaveUpdatesRunning = c->IsSaveUpdatesRunning();
  s.m_bSaveAsRunning = c->IsSaveAsRunning();
  s.m_bScriptAsXMLRunning = c->IsScriptAsXMLRunning(0) || c->IsScriptAsXMLRunning(1);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) {
    tagTitleInfo info;
    d->GetTitleInfo(unsigned(side), info);
    std::string title;
    info.GetDisplayString(title);
    s.m_strTitle = title;
  }
  return s;
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateSynchronize(int side, bool popup) const {
  return GetSynchronizeUI(GetSideState(side), popup);
}

void CWndOstrelCmpDyn::OnSynchronize(int side) {
  m_strSideNote.clear();
  // The rule that enables the command holds again now: nothing is written
  // to a read-only side or one whose updates are not allowed.
  if (!IsSideWritable(GetSideState(side))) {
    m_strSideNote = "refused";
    return;
  }
  SYNCITEM_DATA data(SYNCITEM_DATA::SIDF_DO[side & 1]);
  const bool confirmed = RunSyncItemDialog(data);
  CQVMsg::Get().ProcessLastMessage("OnSynchronize", this);
  if (!confirmed) return;
  if (m_pCmpDyn->IsRetrieveRequired(data)) {
    if (SaveSilentUpdates(0) < 0) return;
    if (m_pCmpDyn->HasData() && !m_pCmpDyn->AllowContinue()) {
      m_strSideNote = kReRetrieveSync;
      if (!AskYes(kReRetrieveSync, kSyncCaption)) return;
    }
  } else if (GetSideState(0).m_bPendingUpdates || GetSideState(1).m_bPendingUpdates) {
    m_strSideNote = kClearBeforeSync;
    if (!AskYes(kClearBeforeSync, kSyncCaption)) return;
  }
  if (CWndOstrelLogTask* log = GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  m_pCmpDyn->SynchronizeItem(data);
  CQVMsg::Get().ProcessLastMessage("OnSynchronize", this);
}

bool CWndOstrelCmpDyn::RunSyncItemDialog(SYNCITEM_DATA& data) {
  CDialogOstrelSyncItemData dlg(this, &data);
  return dlg.ShowModal() == wxID_OK;
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateGenerateSyncScript(int side, bool popup) const {
  return GetGenerateSyncScriptUI(GetSideState(side), popup);
}

void CWndOstrelCmpDyn::OnGenerateSyncScript(int side) {
  m_strSideNote.clear();
  if (!GetGenerateSyncScriptUI(GetSideState(side), true).m_bEnabled) return;
  SAVEUPDATES_AS_RUN options;
  options.m_pType = &UPDATESTYPE::SyncScript;
  options.m_nSide = side & 1;
  const bool confirmed = RunSaveUpdatesAsDialog(options, side & 1);
  CQVMsg::Get().ProcessLastMessage("OnGenerateSyncScript", this);
  if (!confirmed) return;
  if (m_pCmpDyn->IsRetrieveRequired(options)) {
    if (SaveSilentUpdates(0) < 0) return;
    if (m_pCmpDyn->HasData() && !m_pCmpDyn->AllowContinue()) {
      m_strSideNote = kRetrieveGen;
      if (!AskYes(kRetrieveGen, kGenCaption)) return;
    }
  }
  m_pCmpDyn->GenerateSyncScriptEx(options);
  CQVMsg::Get().ProcessLastMessage("OnGenerateSyncScript", this);
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateSaveUpdatesAs(int side, bool popup) const {
  return GetSaveUpdatesAsUI(GetSideState(side), popup);
}

void CWndOstrelCmpDyn::OnSaveUpdatesAs(int side) {
  m_strSideNote.clear();
  if (!GetSaveUpdatesAsUI(GetSideState(side), true).m_bEnabled) return;
  SAVEUPDATES_AS_RUN options;
  options.m_pType = &UPDATESTYPE::Pending;
  options.m_nSide = side & 1;
  const bool confirmed = RunSaveUpdatesAsDialog(options, side & 1);
  CQVMsg::Get().ProcessLastMessage("OnSaveUpdatesAs", this);
  if (!confirmed) return;
  m_pCmpDyn->SaveUpdatesAsPending(options);
}

// ---- private messages ----------------------------------------------------------------------

intptr_t CWndOstrelCmpDyn::OnMessage(const plt::Message& msg) {
  switch (msg.message) {
    case WM_CP_KEY_CHANGED: {
      CDisplayOstrelCmpBase* d = GetDisplay();
      if (d && (m_nColFilter & (kColKey | kColNonKey))) d->OnColVisibleChanged();
      if (d) d->UpdateDisplay(2);
      UpdateSettingsDisplay();
      NotifyGrids(GRIDNOTICE::ComparisonKeyChanged);
      if (msg.wParam == 1 && msg.lParam == 1 && m_pCmpDyn && m_pCmpDyn->IsEffectivePropertyInline() &&
          m_pCmpDyn->GetCharComparisonKeyCount() == 1)
        CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, kInlineKeyText, kInlineKeyCaption, 0, "OnCpKeyChanged");
      return 0;
    }
    case WM_COMPARE_FOR_SYNC_SCRIPT_END:
      OnCompareForGenSyncScriptEnd(intptr_t(msg.wParam), msg.lParam);
      return 0;
    case WM_SYNC_SCRIPT_NO_DIF:
      OnGenSyncScriptNoDifFound(intptr_t(msg.wParam), msg.lParam);
      return 0;
    case WM_SYNC_SCRIPT_INLINE_END:
      OnGenSyncScriptInlineEnded(intptr_t(msg.wParam), msg.lParam);
      return 0;
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::OnMessage(msg);
  }
}

// ---- a dropped tree node -------------------------------------------------------------------------

bool CWndOstrelCmpDyn::IsApplicableDropData(const DragData& data) { return data.GetNode() != nullptr; }

bool CWndOstrelCmpDyn::AllowDrop(bool) { return m_bDragging && m_drag.GetNode() != nullptr; }

uint32_t CWndOstrelCmpDyn::OnDragEnter(const DragData& data, int, int) {
  m_drag = data;
  m_bDragging = IsApplicableDropData(data);
  return AllowDrop(false) ? 1 : 0;
}

uint32_t CWndOstrelCmpDyn::OnDragOver(int, int) { return AllowDrop(false) ? 1 : 0; }

void CWndOstrelCmpDyn::OnDragLeave() {
  m_drag.Clear();
  m_bDragging = false;
}

int32_t CWndOstrelCmpDyn::OnDrop(bool copy) {
  NODE* node = AllowDrop(copy) ? m_drag.GetNode() : nullptr;
  OnDragLeave();
  if (!node || !COstrelAppFcd::Exists()) return 0;
  return COstrelAppFcd::Get()->Explore(node);
}

// ---- the data view of a schema-object comparison ------------------------------------------------

CWndOstrelCmpDBObj::CWndOstrelCmpDBObj(COstrelCmpDyn* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpDyn(cmp), m_pTop(top) {}

CWndOstrelCmpDBObj::~CWndOstrelCmpDBObj() {
  // The lists are children of the window; the display only points at them.
  m_pDisplay.reset();
  if (m_pGivenSettings && m_pCmpDyn && m_pCmpDyn->GetSubjectSettings() == m_pGivenSettings)
    m_pCmpDyn->SetSettingsCmp(nullptr);
}

void CWndOstrelCmpDBObj::AttachColSettings() {
  if (!m_fnColSettings || !m_pCmpDyn || m_pCmpDyn->GetSubjectSettings()) return;
  if (COstrelCmpSettings* settings = m_fnColSettings()) {
    m_pCmpDyn->SetSettingsCmp(settings);
    m_pGivenSettings = settings;
  }
}

void CWndOstrelCmpDBObj::OnPostRetrieve(NODE* node) {
  AttachColSettings();
  CWndOstrelCmpDyn::OnPostRetrieve(node);
}

void CWndOstrelCmpDBObj::OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) {
  const bool had = m_pCmpDyn && m_pCmpDyn->GetSubjectSettings();
  AttachColSettings();
  if (!had && m_pCmpDyn && m_pCmpDyn->GetSubjectSettings())
    if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnColVisibleChanged();
  CWndOstrelCmpDyn::OnMainCompareEnded(wParam, lParam);
}

void CWndOstrelCmpDBObj::OnInitWnd() {
  CreatePanes();
  CWndOstrelCmpDyn::OnInitWnd();
}

bool CWndOstrelCmpDBObj::CreatePanes() {
  m_pDisplay = std::make_unique<CDisplayListOstrelCmpBase>(this);
  for (int s : {0, 1}) {
    m_pList[s] = new CListCtrlOstrelCmpDBObj(this, uint32_t(s));
    if (!m_pList[s]->Create(this, ID_PANE0 + s)) return false;
    auto* header = new CHeaderCtrlCmpDBObj(*m_pList[s]);
    m_pList[s]->SetHeaderCtrl(header);
    m_pList[s]->SetRowSelectSvc(&GetRowSelectSvc());
    m_pAdapter[s] = std::make_unique<CDisplayListCmp>(m_pList[s]);
    m_pDisplay->SetPane(m_pAdapter[s].get(), unsigned(s));
  }
  m_pList[0]->SetPaneOther(m_pList[1]);
  m_pList[1]->SetPaneOther(m_pList[0]);
  m_pDisplay->SetDisplayType(m_nDisplayType == Horizontal ? ::DISPLAYTYPE::Horizontal : ::DISPLAYTYPE::Vertical);
  m_pStatusMain = new CWndOstrelStatusCmpMain(this, this);
  if (!m_pStatusMain->Create(this, ID_STATUS)) return false;
  SetStatus(m_pStatusMain);
  return true;
}

void CWndOstrelCmpDBObj::OnCloseScriptDialog(int side) { (void)side; }

int32_t CWndOstrelCmpDBObj::Set(NODE* node) {
  if (!m_pTop) return CWndOstrelCmpDyn::Set(node);
  m_pTop->SetNodeThread(node, 0);
  return 0;
}

bool CWndOstrelCmpDBObj::IsEffectivelySet(const NODE* node) const {
  return m_pTop ? m_pTop->IsEffectivelySet(node) : CWndOstrelCmpDyn::IsEffectivelySet(node);
}

void CWndOstrelCmpDBObj::OnIdleUpdateCmdUI() {
  COstrelCmpDyn* c = m_pCmpDyn;
  if (!IsRetrieveOnDemand() || !IsCreated() || !IsShownOnScreen() || !c) return;
  COstrelFcd* fcd = c->GetFcd();
  if (!fcd || fcd->IsClosing() || c->IsSetActive()) return;
  NODE* node = c->GetNode();
  // A side has a result set to read (its columns are known only once read).
  if (!node || IsRetrieved() || (!c->GetResultSet(0) && !c->GetResultSet(1)) || c->IsMainRunning()) return;
  if (c->Retrieve(node, 1) >= 0) ++m_nIdleRetrieves;
}
