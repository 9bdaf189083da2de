/*
 * Shows the synchronize settings of both sides in one grid and lets a wizard page accept those of
 * the target side. Each side has its own COstrelSvcGridUpdate, which creates and handles its
 * items; the grid mainly splits control IDs into a base ID and a side and passes the event to that
 * side's service. The target is read from the shared folder data at each use, so display and
 * validation follow its current value. Items must be created before they are updated or shown.
 * Leaving the page validates, accepts into the folder data and then applies.
 */
#include "tlymcmpu/view/wndostrelgridsynchronize.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/dialogs/qvdialogwizard.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/workspace/node.h"

namespace {
using Svc = COstrelSvcGridUpdate;
}  // namespace

CWndOstrelGridSynchronize::CWndOstrelGridSynchronize(CWndOstrelCmpBase* view, tagSyncFolderData* data,
                                                     wxWindow* wizard)
    : m_pData(data), m_pWizard(wizard), m_pView(view) {
  // Both sides get a service whatever the target is, so a later change of target only switches
  // which items are shown.
  for (uint32_t side = 0; side < 2; ++side)
    m_pSvc[side] = std::make_unique<COstrelSvcGridUpdate>(this, view, nullptr, side, true);
  Bind(wxEVT_COMBOBOX, &CWndOstrelGridSynchronize::OnComboBox, this);
  Bind(QVEVT_ELLIPSIS_CLICK, [this](CQVNotifyEvent& e) {
    if (!e.GetSender()) return;
    int side = 0;
    // GetBaseID returns the ID common to both sides and puts the side into its second argument.
    const int id = Svc::GetBaseID(e.GetSender()->GetId(), side);
    if (id == Svc::ID_PRE_SCRIPT) side ? OnOpenPreScript1() : OnOpenPreScript0();
    if (id == Svc::ID_POST_SCRIPT) side ? OnOpenPostScript1() : OnOpenPostScript0();
  });
  Bind(QVEVT_WIZARD_PAGE_LEAVE, [this](CQVWizardPageLeaveEvent& e) { e.SetResult(OnWizardNext()); });
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateNext()); }, wxID_OK);
}

CWndOstrelGridSynchronize::~CWndOstrelGridSynchronize() {
  // The services' windows go before the grid's own clean-up.
  for (auto& svc : m_pSvc) svc.reset();
}

// Missing data and values other than 0 and 1 all become -1, so after one test for a negative
// result callers can use it as an index into m_pSvc.
int32_t CWndOstrelGridSynchronize::GetTarget() const {
  const int32_t side = m_pData ? m_pData->m_nTargetSide : -1;
  return side == 0 || side == 1 ? side : -1;
}

void CWndOstrelGridSynchronize::OnInitWnd() {
  CQVWndPropertyGrid::OnInitWnd();
  MapEditEnd();
  for (auto& svc : m_pSvc)
    if (svc->CreateItems() < 0) {
      // The message is left for later reporting, and the return keeps UpdateInfo and ShowTarget
      // away from an incomplete set of items.
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the synchronize settings", "Create Window", 0,
                                   "OnCreate", -1);
      return;
    }
  UpdateInfo();
  ShowTarget();
}

void CWndOstrelGridSynchronize::UpdateInfo() {
  for (auto& svc : m_pSvc) svc->UpdateInfo();
}

// The mask keeps the index inside the two services: 2 becomes 0 and 3 becomes 1. The forwarding
// handlers further down rely on the same mask.
void CWndOstrelGridSynchronize::UpdateInfo(int side) { m_pSvc[side & 1]->UpdateInfo(); }

void CWndOstrelGridSynchronize::ShowTarget() {
  const int32_t target = GetTarget();
  // With a target of -1 neither side matches, so the items of both are hidden.
  for (int side = 0; side < 2; ++side) m_pSvc[side]->OnShow(side == target);
  if (IsCreated()) Recalc(0, 0, true);
}

void CWndOstrelGridSynchronize::OnShowWindow(bool show) {
  CQVWndPropertyGrid::OnShowWindow(show);
  // The target may have changed while the page was hidden, so it is applied again at each showing.
  if (show) ShowTarget();
}

void CWndOstrelGridSynchronize::OnIdleUpdateCmdUI() {
  CQVWndPropertyGrid::OnIdleUpdateCmdUI();
  if (!IsShown()) return;
  // The visible items are noted before the services update them. The layout is recalculated only
  // if that set changed; otherwise each idle pass would lay out the grid again.
  std::vector<bool> before = Svc::GetShowState(*this);
  for (auto& svc : m_pSvc) svc->OnIdleUpdateUI(0);
  if (IsCreated() && Svc::GetShowState(*this) != before) Recalc(0, 0, true);
}

long CWndOstrelGridSynchronize::OnEditEnd(wxWindow* combo, int) {
  if (!combo) return 0;
  long rc = m_pSvc[0]->OnEditEnd(combo);
  // Side 1 is asked only when side 0 doesn't own the control; when neither does, the result is 0.
  if (rc == Svc::EDIT_NOT_MINE) rc = m_pSvc[1]->OnEditEnd(combo);
  return rc == Svc::EDIT_NOT_MINE ? 0 : rc;
}

void CWndOstrelGridSynchronize::OnComboBox(wxCommandEvent& event) {
  int side = 0;
  switch (Svc::GetBaseID(event.GetId(), side)) {
    case Svc::ID_ALLOW_UPDATES: side ? OnAllowUpdatesChange1() : OnAllowUpdatesChange0(); break;
    case Svc::ID_WCL_KEY: OnUpdWclKeyChange(side); break;
    case Svc::ID_RTRIM: OnUpdSQLCharRTrimCDChange(side); break;
    case Svc::ID_COMMIT_INTERVAL: OnCommitIntervalChange(side); break;
    case Svc::ID_ERROR_LIMIT: OnErrorLimitChange(side); break;
    // The three filters share one handler and differ only in the update type they pass.
    case Svc::ID_FILTER_DELETE: OnSyncItemUpdChange(side, SYNCITEM_UPDTYPE::Del); break;
    case Svc::ID_FILTER_INSERT: OnSyncItemUpdChange(side, SYNCITEM_UPDTYPE::Ins); break;
    case Svc::ID_FILTER_UPDATE: OnSyncItemUpdChange(side, SYNCITEM_UPDTYPE::Upd); break;
    case Svc::ID_EXISTING_ROWS: OnSyncItemExistingRowsChange(side); break;
    case Svc::ID_FK_CONSTRAINT: OnSyncItemFKConstraintChange(side); break;
    case Svc::ID_IDENTITY_COL: OnSyncItemIdentityColChange(side); break;
    case Svc::ID_IDENT_COLUMN: OnSyncItemIdentColumnNameChange(side); break;
    case Svc::ID_IDENT_SEQ_SCHEM: OnSyncItemIdentSeqSchemChange(side); break;
    case Svc::ID_IDENT_SEQ_NAME: OnSyncItemIdentSeqNameChange(side); break;
    case Svc::ID_INLINE_UPD_MASK: OnInlineUpdMaskChange(side); break;
    // Combo boxes that don't belong to these items are left to other handlers.
    default: event.Skip(); break;
  }
}

void CWndOstrelGridSynchronize::OnAllowUpdatesChange(int side) { m_pSvc[side & 1]->OnAllowUpdatesChange(); }
void CWndOstrelGridSynchronize::OnUpdWclKeyChange(int side) { m_pSvc[side & 1]->OnUpdWclKeyChange(); }
void CWndOstrelGridSynchronize::OnUpdSQLCharRTrimCDChange(int side) {
  m_pSvc[side & 1]->OnUpdSQLCharRTrimCDChange();
}
void CWndOstrelGridSynchronize::OnCommitIntervalChange(int side) { m_pSvc[side & 1]->OnCommitIntervalChange(); }
void CWndOstrelGridSynchronize::OnErrorLimitChange(int side) { m_pSvc[side & 1]->OnErrorLimitChange(); }
void CWndOstrelGridSynchronize::OnSyncItemUpdChange(int side, const SYNCITEM_UPDTYPE& type) {
  m_pSvc[side & 1]->OnSyncItemUpdChange(type);
}
void CWndOstrelGridSynchronize::OnSyncItemExistingRowsChange(int side) {
  m_pSvc[side & 1]->OnSyncItemExistingRowsChange();
}
void CWndOstrelGridSynchronize::OnSyncItemFKConstraintChange(int side) {
  m_pSvc[side & 1]->OnSyncItemFKConstraintChange();
}
void CWndOstrelGridSynchronize::OnSyncItemIdentityColChange(int side) {
  m_pSvc[side & 1]->OnSyncItemIdentityColChange();
}
void CWndOstrelGridSynchronize::OnSyncItemIdentColumnNameChange(int side) {
  m_pSvc[side & 1]->OnSyncItemIdentColumnNameChange();
}
void CWndOstrelGridSynchronize::OnSyncItemIdentSeqSchemChange(int side) {
  m_pSvc[side & 1]->OnSyncItemIdentSeqSchemChange();
}
void CWndOstrelGridSynchronize::OnSyncItemIdentSeqNameChange(int side) {
  m_pSvc[side & 1]->OnSyncItemIdentSeqNameChange();
}
void CWndOstrelGridSynchronize::OnInlineUpdMaskChange(int side) { m_pSvc[side & 1]->OnInlineUpdMaskChange(); }
long CWndOstrelGridSynchronize::OnCommitIntervalEditEnd(int side) { return m_pSvc[side & 1]->OnCommitIntervalEditEnd(); }
long CWndOstrelGridSynchronize::OnErrorLimitEditEnd(int side) { return m_pSvc[side & 1]->OnErrorLimitEditEnd(); }

// The result is 0 whatever the service does with the script.
int32_t CWndOstrelGridSynchronize::OnOpenScript(int side, bool pre) {
  m_pSvc[side & 1]->OnOpenScript(pre ? SYNCITEM_SCRIPTTYPE::Pre : SYNCITEM_SCRIPTTYPE::Post);
  return 0;
}

int32_t CWndOstrelGridSynchronize::Validate(SYNCITEM_DATA& item) {
  const int32_t target = GetTarget();
  if (target < 0) return -1;
  COstrelSvcGridUpdate& svc = *m_pSvc[target];
  // Runs before the checks, so the blank item from OnUpdateNext and the folder's own item from
  // OnWizardNext are both prepared by the target's service.
  svc.InitInfo(item);
  COstrelCmpBase* cmp = svc.GetCmpBase();
  NODE* node = cmp ? cmp->GetNode() : nullptr;
  if (!item.IsValid() || !node) return -1;
  // For a node that isn't a data synchronize item the key check doesn't apply.
  if (!node->IsSynchronizeDataItem()) return 0;
  // Only deletes and updates need a key to find their rows. An item with inserts alone passes
  // here; one with inserts and deletes goes on to the key check and fails if the chosen key isn't
  // available.
  if (!item.IsUpdType(SYNCITEM_UPDTYPE::Del) && !item.IsUpdType(SYNCITEM_UPDTYPE::Upd)) return 0;
  return cmp->IsUpdatesWclKeyAvailable(*item.m_pWclKey, target, false) ? 0 : -1;
}

bool CWndOstrelGridSynchronize::OnUpdateNext() {
  if (!IsCreated()) return false;
  // A throwaway item keeps the folder data untouched, as this runs on each UI update of the
  // button.
  SYNCITEM_DATA fresh;
  return Validate(fresh) == 0;
}

int32_t CWndOstrelGridSynchronize::OnWizardNext() {
  if (AcceptText() < 0) return -1;
  const int32_t target = GetTarget();
  if (target < 0 || !m_pData) return -1;
  // This is a reference into the folder data, so Validate and AcceptInfo work on the shared item
  // directly and not on a copy.
  SYNCITEM_DATA& item = m_pData->GetSid();
  if (Validate(item) < 0) return -1;
  COstrelSvcGridUpdate& svc = *m_pSvc[target];
  // Accepting comes after validation and before Apply. A failure shows its message here and keeps
  // the user on the page.
  if (svc.AcceptInfo(item) < 0) {
    CQVMsg::Get().ProcessLastMessage("OnWizardNext", m_pWizard);
    return -1;
  }
  // Zero means the properties were updated. Only then is the other grid refreshed and the log
  // entry written; the page is left in either case.
  if (!svc.Apply(0)) {
    if (m_pView)
      if (auto* grid = dynamic_cast<CWndOstrelPropertyGridCmp*>(m_pView->GetWndGridCmpUpd())) grid->UpdateInfo(target);
    COstrelCmpBase* cmp = svc.GetCmpBase();
    NODE* node = cmp ? cmp->GetNode() : nullptr;
    std::string link;
    // The link uses the node's name on the target side; without a node it stays empty.
    if (node) node->GetNameAsLink(link, node->GetName(target).c_str());
    CQVMsg::Get().Log(LOGTYPE::WARNING,
                      QVFormatMessage("Updates properties for %1!s! successfully updated", {link}).c_str());
  }
  return 0;
}
