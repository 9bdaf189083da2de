#include "tlymcmpu/dialogs/dialogostrelsyncitemdata.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/node.h"

namespace {
// The side-0 ids of the lists; side 1 adds 1.
using Svc = COstrelSvcGridUpdate;
}  // namespace

// ---- the grid ------------------------------------------------------------------------------

CWndOstrelGridSyncItemData::CWndOstrelGridSyncItemData(CWndOstrelCmpBase* view, uint32_t side)
    : m_nSide(side & 1), m_pView(view),
      m_pSvc(std::make_unique<COstrelSvcGridUpdate>(this, view, nullptr, side & 1, true)) {
  Bind(wxEVT_COMBOBOX, &CWndOstrelGridSyncItemData::OnComboBox, this);
  Bind(QVEVT_ELLIPSIS_CLICK, [this](CQVNotifyEvent& e) {
    if (e.GetSender()) OnOpenScript(e.GetSender()->GetId());
  });
}

CWndOstrelGridSyncItemData::~CWndOstrelGridSyncItemData() {
  // The service's windows go before the grid's own clean-up.
  m_pSvc.reset();
}

const char* CWndOstrelGridSyncItemData::GetClassType(std::string& out) const {
  return (out = m_pView ? m_pView->GetSyncID().GetCD() : "").c_str();
}

void CWndOstrelGridSyncItemData::OnInitWnd() {
  CQVWndPropertyGrid::OnInitWnd();
  MapEditEnd();
  if (m_pSvc->CreateItems() < 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the synchronize settings", "Create Window", 0,
                                 "OnCreate", -1);
    return;
  }
  m_pSvc->UpdateInfo();
}

void CWndOstrelGridSyncItemData::UpdateInfo() { m_pSvc->UpdateInfo(); }

void CWndOstrelGridSyncItemData::OnIdleUpdateUI(uint32_t flags) {
  CQVWndPropertyGrid::OnIdleUpdateUI(flags);
  const std::vector<bool> before = Svc::GetShowState(*this);
  m_pSvc->OnIdleUpdateUI(flags);
  if (IsCreated() && Svc::GetShowState(*this) != before) Recalc(0, 0, true);
}

void CWndOstrelGridSyncItemData::OnIdleUpdateCmdUI() {
  CQVWndPropertyGrid::OnIdleUpdateCmdUI();
  OnIdleUpdateUI(0);
}

long CWndOstrelGridSyncItemData::OnEditEnd(wxWindow* combo, int) {
  if (!combo) return 0;
  const long rc = m_pSvc->OnEditEnd(combo);
  return rc == Svc::EDIT_NOT_MINE ? 0 : rc;
}

void CWndOstrelGridSyncItemData::OnComboBox(wxCommandEvent& event) {
  // Both sides' ids reach the one service.
  int side = 0;
  switch (Svc::GetBaseID(event.GetId(), side)) {
    case Svc::ID_ALLOW_UPDATES: OnAllowUpdatesChange(); break;
    case Svc::ID_WCL_KEY: OnUpdWclKeyChange(); break;
    case Svc::ID_RTRIM: OnUpdSQLCharRTrimCDChange(); break;
    case Svc::ID_COMMIT_INTERVAL: OnCommitIntervalChange(); break;
    case Svc::ID_ERROR_LIMIT: OnErrorLimitChange(); break;
    case Svc::ID_FILTER_DELETE: OnSyncItemDeleteChange(); break;
    case Svc::ID_FILTER_INSERT: OnSyncItemInsertChange(); break;
    case Svc::ID_FILTER_UPDATE: OnSyncItemUpdateChange(); break;
    case Svc::ID_EXISTING_ROWS: OnSyncItemExistingRowsChange(); break;
    case Svc::ID_FK_CONSTRAINT: OnSyncItemFKConstraintChange(); break;
    case Svc::ID_IDENTITY_COL: OnSyncItemIdentityColChange(); break;
    case Svc::ID_IDENT_COLUMN: OnSyncItemIdentColumnNameChange(); break;
    case Svc::ID_IDENT_SEQ_SCHEM: OnSyncItemIdentSeqSchemChange(); break;
    case Svc::ID_IDENT_SEQ_NAME: OnSyncItemIdentSeqNameChange(); break;
    case Svc::ID_INLINE_UPD_MASK: OnInlineUpdMaskChange(); break;
    default: event.Skip(); break;
  }
}

void CWndOstrelGridSyncItemData::OnAllowUpdatesChange() { m_pSvc->OnAllowUpdatesChange(); }
void CWndOstrelGridSyncItemData::OnUpdWclKeyChange() { m_pSvc->OnUpdWclKeyChange(); }
void CWndOstrelGridSyncItemData::OnUpdSQLCharRTrimCDChange() { m_pSvc->OnUpdSQLCharRTrimCDChange(); }
void CWndOstrelGridSyncItemData::OnCommitIntervalChange() { m_pSvc->OnCommitIntervalChange(); }
void CWndOstrelGridSyncItemData::OnErrorLimitChange() { m_pSvc->OnErrorLimitChange(); }
void CWndOstrelGridSyncItemData::OnSyncItemDeleteChange() { m_pSvc->OnSyncItemUpdChange(SYNCITEM_UPDTYPE::Del); }
void CWndOstrelGridSyncItemData::OnSyncItemInsertChange() { m_pSvc->OnSyncItemUpdChange(SYNCITEM_UPDTYPE::Ins); }
void CWndOstrelGridSyncItemData::OnSyncItemUpdateChange() { m_pSvc->OnSyncItemUpdChange(SYNCITEM_UPDTYPE::Upd); }
void CWndOstrelGridSyncItemData::OnSyncItemExistingRowsChange() { m_pSvc->OnSyncItemExistingRowsChange(); }
void CWndOstrelGridSyncItemData::OnSyncItemFKConstraintChange() { m_pSvc->OnSyncItemFKConstraintChange(); }
void CWndOstrelGridSyncItemData::OnSyncItemIdentityColChange() { m_pSvc->OnSyncItemIdentityColChange(); }
void CWndOstrelGridSyncItemData::OnSyncItemIdentColumnNameChange() { m_pSvc->OnSyncItemIdentColumnNameChange(); }
void CWndOstrelGridSyncItemData::OnSyncItemIdentSeqSchemChange() { m_pSvc->OnSyncItemIdentSeqSchemChange(); }
void CWndOstrelGridSyncItemData::OnSyncItemIdentSeqNameChange() { m_pSvc->OnSyncItemIdentSeqNameChange(); }
void CWndOstrelGridSyncItemData::OnInlineUpdMaskChange() { m_pSvc->OnInlineUpdMaskChange(); }
long CWndOstrelGridSyncItemData::OnCommitIntervalEditEnd() { return m_pSvc->OnCommitIntervalEditEnd(); }
long CWndOstrelGridSyncItemData::OnErrorLimitEditEnd() { return m_pSvc->OnErrorLimitEditEnd(); }

int32_t CWndOstrelGridSyncItemData::OnOpenScript(int controlId) {
  int side = 0;
  const int id = Svc::GetBaseID(controlId, side);
  if (id == Svc::ID_PRE_SCRIPT) m_pSvc->OnOpenScript(SYNCITEM_SCRIPTTYPE::Pre);
  else if (id == Svc::ID_POST_SCRIPT) m_pSvc->OnOpenScript(SYNCITEM_SCRIPTTYPE::Post);
  return 0;
}

int CWndOstrelGridSyncItemData::Validate(SYNCITEM_DATA& item) {
  m_pSvc->InitInfo(item);
  COstrelCmpBase* cmp = m_pSvc->GetCmpBase();
  if (!item.IsValid() || !cmp) return -1;
  if (!item.IsUpdType(SYNCITEM_UPDTYPE::Del) && !item.IsUpdType(SYNCITEM_UPDTYPE::Upd)) return 0;
  return cmp->IsUpdatesWclKeyAvailable(*item.m_pWclKey, int(m_nSide), false) ? 0 : -1;
}

int CWndOstrelGridSyncItemData::AcceptInfo(SYNCITEM_DATA& item) {
  if (AcceptText() < 0) return -1;
  if (Validate(item) < 0) return -1;
  return m_pSvc->AcceptInfo(item);
}

bool CWndOstrelGridSyncItemData::Apply(uint32_t flags) { return m_pSvc->Apply(flags); }

bool CWndOstrelGridSyncItemData::IsPendingApply() { return m_pSvc->IsPendingApply(); }

// ---- the dialog ----------------------------------------------------------------------------

CDialogOstrelSyncItemData::CDialogOstrelSyncItemData(CWndOstrelCmpBase* view, SYNCITEM_DATA* item)
    : CQVDialogGridParent(new CWndOstrelGridSyncItemData(view, uint32_t(item->GetTargetSide() & 1)), view),
      m_pItem(item), m_pCmp(view ? view->GetCmpBase() : nullptr), m_pView(view),
      m_pSyncGrid(static_cast<CWndOstrelGridSyncItemData*>(GetGrid())) {
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateOK()); }, wxID_OK);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateApply()); }, wxID_APPLY);
}

CDialogOstrelSyncItemData::~CDialogOstrelSyncItemData() {
  // The grid window is the dialog's to delete, before the toolkit's clean-up.
  delete m_pSyncGrid;
  m_pSyncGrid = nullptr;
  m_pGrid = nullptr;
}

const char* CDialogOstrelSyncItemData::GetClassKey(std::string& out) const {
  return (out = "SyncItemData" + std::to_string(m_pItem->GetTargetSide() & 1)).c_str();
}

const char* CDialogOstrelSyncItemData::GetTitle(std::string& out) const {
  std::string first, second;
  COstrelSvcGridUpdate::GetSideTitle(m_pView, m_pItem->GetTargetSide() & 1, first, second);
  return (out = QVFormatMessage("Synchronize %1!s! %2!s!", {first, second})).c_str();
}

bool CDialogOstrelSyncItemData::OnInitDialog() {
  CQVDialogGridParent::OnInitDialog();
  qvtbdlg::SetIconResource(this, int(ICON));
  if (m_pOK) m_pOK->SetLabel("Synchronize");
  return true;
}

intptr_t CDialogOstrelSyncItemData::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  const intptr_t rc = CQVDialogGridParent::OnKickIdle(wParam, lParam);
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->OnIdle(0);
  return rc;
}

bool CDialogOstrelSyncItemData::OnUpdateOK() {
  if (!m_pSyncGrid || !m_pSyncGrid->IsCreated()) return false;
  SYNCITEM_DATA copy(*m_pItem);
  return m_pSyncGrid->Validate(copy) == 0;
}

bool CDialogOstrelSyncItemData::OnUpdateApply() {
  return m_pSyncGrid && m_pSyncGrid->IsCreated() && m_pSyncGrid->IsPendingApply();
}

void CDialogOstrelSyncItemData::AfterStore() {
  const int side = m_pItem->GetTargetSide() & 1;
  if (m_pView)
    if (auto* grid = dynamic_cast<CWndOstrelPropertyGridCmp*>(m_pView->GetWndGridCmpUpd())) grid->UpdateInfo(side);
  NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr;
  std::string link;
  if (node) node->GetNameAsLink(link, node->GetName(side).c_str());
  CQVMsg::Get().Log(LOGTYPE::WARNING,
                    QVFormatMessage("Updates properties for %1!s! successfully updated", {link}).c_str());
}

void CDialogOstrelSyncItemData::OnBnClickedApply() {
  if (!m_pSyncGrid) return;
  m_pSyncGrid->Apply(0);
  AfterStore();
}

void CDialogOstrelSyncItemData::OnOK() {
  if (!m_pSyncGrid) return;
  if (m_pSyncGrid->AcceptInfo(*m_pItem) < 0) {
    CQVMsg::Get().ProcessLastMessage("OnOK", this);
    return;
  }
  if (!m_pSyncGrid->Apply(0)) AfterStore();
  CQVDialogGridParent::OnOK();
}

void CDialogOstrelSyncItemData::OnCancel() { CQVDialogGridParent::OnCancel(); }
