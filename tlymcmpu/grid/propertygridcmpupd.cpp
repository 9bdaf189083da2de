/*
 * Shows and edits the update settings of both sides of a comparison by passing each event to one
 * of two settings services. The id of the control that fired tells which side and which setting is
 * meant, so one handler serves both sides. The services exist from construction on, but their rows
 * are made in OnInitWnd, so most refresh methods do nothing until the grid is created. Changes
 * from outside either refresh rows at once or mark them for the next idle pass.
 */
#include "tlymcmpu/grid/propertygridcmpupd.h"

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcom/vocab/syncvocab.h"

using Svc = COstrelSvcGridUpdate;

CWndOstrelPropertyGridCmpUpd::CWndOstrelPropertyGridCmpUpd(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd,
                                                           COstrelCmpTree* tree)
    : CWndOstrelPropertyGridCmpBaseUpd(pane, wnd), m_pTree(tree) {
  // Made here, before any handler is bound, because the handlers use m_pSvc without a null test.
  // The array index is the side number handed to the service.
  for (int s : {0, 1}) m_pSvc[s] = std::make_unique<COstrelSvcGridUpdate>(this, wnd, tree, uint32_t(s), false);
  Bind(wxEVT_COMBOBOX, &CWndOstrelPropertyGridCmpUpd::OnComboBox, this);
  Bind(QVEVT_ELLIPSIS_CLICK, [this](CQVNotifyEvent& e) {
    if (!e.GetSender()) return;
    int side = 0;
    // GetBaseID splits the control's id into a setting id common to both sides and the side, which
    // it writes to its second argument.
    const int base = Svc::GetBaseID(e.GetSender()->GetId(), side);
    if (base == Svc::ID_PRE_SCRIPT) m_pSvc[side]->OnOpenScript(SYNCITEM_SCRIPTTYPE::Pre);
    else if (base == Svc::ID_POST_SCRIPT) m_pSvc[side]->OnOpenScript(SYNCITEM_SCRIPTTYPE::Post);
  });
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileRefresh(); }, ID_FILE_REFRESH);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateFileRefresh()); }, ID_FILE_REFRESH);
}

CWndOstrelPropertyGridCmpUpd::~CWndOstrelPropertyGridCmpUpd() {
  // The services' windows go before the grid's own clean-up.
  for (auto& svc : m_pSvc) svc.reset();
}

bool CWndOstrelPropertyGridCmpUpd::OnCreate() {
  // Stops at the first side that fails, so side 1 gets no rows when side 0 could not make its own.
  for (auto& svc : m_pSvc)
    if (svc->CreateItems() < 0) return false;
  return true;
}

void CWndOstrelPropertyGridCmpUpd::OnInitWnd() {
  CWndOstrelPropertyGridCmpBaseUpd::OnInitWnd();
  MapEditEnd();
  if (!OnCreate()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the update properties", "Create Window", 0,
                                 "OnCreate", -1);
    return;
  }
  // Comes last, since the rows must exist before values can be put in them.
  UpdateInfo();
}

// Offers the control to side 0, then to side 1. EDIT_NOT_MINE is only the signal to ask the other
// service and never reaches the caller, who gets 0 when neither side owns the control.
long CWndOstrelPropertyGridCmpUpd::OnEditEnd(wxWindow* combo, int) {
  if (!combo) return 0;
  long rc = m_pSvc[0]->OnEditEnd(combo);
  if (rc == Svc::EDIT_NOT_MINE) rc = m_pSvc[1]->OnEditEnd(combo);
  return rc == Svc::EDIT_NOT_MINE ? 0 : rc;
}

void CWndOstrelPropertyGridCmpUpd::OnComboBox(wxCommandEvent& event) {
  int side = 0;
  const int base = Svc::GetBaseID(event.GetId(), side);
  // A negative base means the id belongs to neither service; Skip lets other handlers see the
  // event.
  if (base < 0) {
    event.Skip();
    return;
  }
  Svc& svc = *m_pSvc[side];
  switch (base) {
    case Svc::ID_ALLOW_UPDATES: svc.OnAllowUpdatesChange(); break;
    case Svc::ID_WCL_KEY: svc.OnUpdWclKeyChange(); break;
    case Svc::ID_RTRIM: svc.OnUpdSQLCharRTrimCDChange(); break;
    case Svc::ID_COMMIT_INTERVAL: svc.OnCommitIntervalChange(); break;
    case Svc::ID_ERROR_LIMIT: svc.OnErrorLimitChange(); break;
    case Svc::ID_FILTER_DELETE: svc.OnSyncItemUpdChange(SYNCITEM_UPDTYPE::Del); break;
    case Svc::ID_FILTER_INSERT: svc.OnSyncItemUpdChange(SYNCITEM_UPDTYPE::Ins); break;
    case Svc::ID_FILTER_UPDATE: svc.OnSyncItemUpdChange(SYNCITEM_UPDTYPE::Upd); break;
    case Svc::ID_EXISTING_ROWS: svc.OnSyncItemExistingRowsChange(); break;
    case Svc::ID_FK_CONSTRAINT: svc.OnSyncItemFKConstraintChange(); break;
    case Svc::ID_IDENTITY_COL: svc.OnSyncItemIdentityColChange(); break;
    case Svc::ID_IDENT_COLUMN: svc.OnSyncItemIdentColumnNameChange(); break;
    case Svc::ID_IDENT_SEQ_SCHEM: svc.OnSyncItemIdentSeqSchemChange(); break;
    case Svc::ID_IDENT_SEQ_NAME: svc.OnSyncItemIdentSeqNameChange(); break;
    case Svc::ID_INLINE_UPD_MASK: svc.OnInlineUpdMaskChange(); break;
    default: event.Skip(); break;
  }
}

void CWndOstrelPropertyGridCmpUpd::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGridCmpBaseUpd::OnIdleUpdateUI(flags);
  // The services may show or hide rows in their idle pass. Comparing the state before and after
  // limits the Recalc to passes that changed something, as idle passes are frequent.
  const std::vector<bool> before = Svc::GetShowState(*this);
  for (auto& svc : m_pSvc) svc->OnIdleUpdateUI(flags);
  if (IsCreated() && Svc::GetShowState(*this) != before) Recalc(0, 0, true);
}

void CWndOstrelPropertyGridCmpUpd::OnIdleUpdateCmdUI() {
  CWndOstrelPropertyGridCmpBaseUpd::OnIdleUpdateCmdUI();
  OnIdleUpdateUI(0);
}

void CWndOstrelPropertyGridCmpUpd::OnShowWindow(bool show) {
  // The services first: the base's idle pass then hides what does not apply.
  for (auto& svc : m_pSvc) svc->OnShow(show);
  CWndOstrelPropertyGridCmpBaseUpd::OnShowWindow(show);
}

void CWndOstrelPropertyGridCmpUpd::UpdateInfo() {
  UpdateInfo(0);
  UpdateInfo(1);
}

void CWndOstrelPropertyGridCmpUpd::UpdateInfo(int side) {
  if (!IsCreated()) return;
  const bool shown = IsShown();
  // Freeze and Thaw must stay paired, so the shown state is read once and the same value decides
  // both.
  if (shown) Freeze();
  m_pSvc[side & 1]->UpdateInfo();
  if (shown) {
    Thaw();
    Refresh();
  }
}

void CWndOstrelPropertyGridCmpUpd::OnNodeChanged(const NODE*) { UpdateInfo(); }

// Run when the compare key changes or a compare or recompare ends; it refreshes the key lists and
// dependent filters, not the whole page.
void CWndOstrelPropertyGridCmpUpd::RefreshKeys() {
  if (!IsCreated()) return;
  for (auto& svc : m_pSvc) svc->RefreshWclKeyAndFilters();
}

void CWndOstrelPropertyGridCmpUpd::OnCpKeyChanged() { RefreshKeys(); }
void CWndOstrelPropertyGridCmpUpd::OnMainCompareEnded() { RefreshKeys(); }
void CWndOstrelPropertyGridCmpUpd::OnRecompareEnd() { RefreshKeys(); }

void CWndOstrelPropertyGridCmpUpd::OnNodeNameChanged(int side) {
  if (IsCreated()) m_pSvc[side & 1]->RefreshTitles();
}

// Refreshes the one row at once, unlike RefreshUpdatePropertiesDisplay, which waits for idle.
void CWndOstrelPropertyGridCmpUpd::RefreshUpdSQLCharRTrimPropertyDisplay(int side) {
  if (IsCreated()) m_pSvc[side & 1]->RefreshRTrim();
}

void CWndOstrelPropertyGridCmpUpd::RefreshUpdatePropertiesDisplay(int side) {
  if (!IsCreated()) return;
  // Marked only: the next idle pass refreshes, so a burst costs one refresh.
  if (side < 0) {
    for (auto& svc : m_pSvc) svc->InvalidateInfo();
  } else {
    m_pSvc[side & 1]->InvalidateInfo();
  }
}

// Hands both script ids of the side to its service; without a comparison each id is -1.
void CWndOstrelPropertyGridCmpUpd::RefreshScripts(int side) {
  for (const SYNCITEM_SCRIPTTYPE* t : {&SYNCITEM_SCRIPTTYPE::Pre, &SYNCITEM_SCRIPTTYPE::Post})
    m_pSvc[side & 1]->SetScriptOid(*t, m_pCmp ? m_pCmp->GetPropertySyncItemScriptOid(*t, side & 1) : -1);
}

void CWndOstrelPropertyGridCmpUpd::OnFileRefresh() {
  // Tested again here, as the comparison may have become active since the command was last
  // enabled. The test also guarantees that m_pCmp is not null below.
  if (!OnUpdateFileRefresh()) return;
  m_pCmp->RefreshUpdateProperties(nullptr, 1);
  UpdateInfo();
}

// The pointer tests come first because the later calls go through m_pCmp. A partially set or
// active comparison refuses the refresh.
bool CWndOstrelPropertyGridCmpUpd::OnUpdateFileRefresh() const {
  return m_pWnd && m_pCmp && m_pCmp->GetFcd() && m_pCmp->GetNode() && !m_pCmp->IsPartiallySet() &&
         !m_pCmp->IsActive();
}
