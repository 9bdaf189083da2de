// Dropping and reloading what a comparison read from the repository: on a
// new node, a new result-set pair, a new repository, a parent's change and
// the user's refresh.
#include <mutex>

#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"

// Drops and re-reads what a comparison keeps from the repository: inherited property values and
// the comparison, cross-reference, type and sort rows. A new node or a new result-set pair clears
// the old state and loads again, while a repository connect only clears. The handlers for a
// parent's change re-read one property group each and then apply it or tell the parent window. A
// user refresh must not run on the UI thread, so it is handed to a worker through this struct; the
// worker calls the same method again and there takes the direct path.
struct COstrelCmpBase::tagRefreshParam {
  COstrelCmpBase* m_pItem;
  NODE* m_pNode;
  uint32_t m_nFlags;
};

void COstrelCmpBase::OnSetNode(NODE* node, bool) {
  if (!node) return;
  LoadInheritedProperties(true, true);
  // The capture locks rank below the property locks: they are taken first.
  std::scoped_lock g(m_lockCapture[0], m_lockCapture[1], m_lockTsPrec, m_lockUpdProps);
  // Each applicable property group adds its row handler, and the list is handed over in one call
  // below. The old values are cleared whether or not the group applies, so a group that no longer
  // applies keeps nothing from the previous node.
  std::vector<RowHandler> handlers;
  ClearInheritedInline();
  if (IsInlinePropertyApplicable()) handlers.push_back(&COstrelCmpBase::SetInheritedInlinePropertiesFromRow);
  m_inhUpdSQLChar[0].Clear();
  m_inhUpdSQLChar[1].Clear();
  // One applicable side is enough to add the handlers of both sides.
  if (IsUpdatePropertyApplicable(0) || IsUpdatePropertyApplicable(1)) {
    handlers.push_back(&COstrelCmpBase::SetInheritedUpdSQLCharPropertiesFromRow0);
    handlers.push_back(&COstrelCmpBase::SetInheritedUpdSQLCharPropertiesFromRow1);
  }
  m_inhSQLChar[0].Clear();
  m_inhSQLChar[1].Clear();
  if (IsSQLCharRTrimPropertyApplicable()) {
    handlers.push_back(&COstrelCmpBase::SetInheritedSQLCharPropertiesFromRow0);
    handlers.push_back(&COstrelCmpBase::SetInheritedSQLCharPropertiesFromRow1);
  }
  m_inhTsPrec.Clear();
  if (IsTSPrecPropertyApplicable()) handlers.push_back(&COstrelCmpBase::SetInheritedTSPrecPropertiesFromRow);
  SetCmprsnInheritedProperties(handlers);
  COstrelNodeSchedule& schedule = GetCmpSchedule();
  schedule.RetrieveSchedule(node);
  // A node that is only partially set, or set as not applicable, keeps its schedule but has it
  // disabled.
  schedule.Enable(!IsPartiallySet() && !IsSetNA());
}

// Creates the schedule on first use. OnRepositoryConnect tests the pointer itself instead, so that
// clearing does not create one.
COstrelNodeSchedule& COstrelCmpBase::GetCmpSchedule() {
  if (!m_pCmpSchedule) m_pCmpSchedule = std::make_unique<COstrelNodeSchedule>(GetSyncID());
  return *m_pCmpSchedule;
}

// Returns 0 when the new pair is loaded or there is no full pair to load, and -1 on failure. The
// cached state is emptied first, so whichever way it ends nothing of the previous pair is left.
int32_t COstrelCmpBase::OnCmprsnChanging() {
  m_nCmprsnOid = -1;
  m_nSortSide = -1;
  m_listSortBy.clear();
  {
    // The scope ends before a repository connection is acquired, so these locks are not held while
    // waiting for one.
    std::scoped_lock g(m_lockCapture[0], m_lockCapture[1], m_lockTsPrec, m_lockCmprsnRow);
    ClearInheritedInline();
    m_inhTsPrec.Clear();
    for (int side = 0; side < 2; ++side) {
      m_inhUpdate[side].Clear();
      m_inhGenScript[side].Clear();
      m_inhSQLChar[side].Clear();
      m_inhUpdSQLChar[side].Clear();
    }
    m_doCmprsn.ResetRows();
    m_doXRef.ResetRows();
    m_doCmpType.ResetRows();
    m_doSort.ResetRows();
  }
  // A side without a result set (-1) is no error: the comparison just stays empty.
  if (m_nRsOid[0] == -1 || m_nRsOid[1] == -1) return 0;
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
  if (!tr) return -1;
  // The way out for failures between acquiring the repository and accepting the comparison row. It
  // empties both row stores, detaches them and only then releases the connection they were using.
  auto fail = [&] {
    m_doCmprsn.ResetRows();
    m_doXRef.ResetRows();
    m_nCmprsnOid = -1;
    m_doCmprsn.ClearTransObject();
    m_doXRef.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(tr, 0);
    return -1;
  };
  m_doCmprsn.SetTransObject(tr);
  uint64_t count = 0;
  bool canceled = false;
  int16_t rc = m_doCmprsn.Retrieve(m_nRsOid[0], m_nRsOid[1], count, canceled);
  // Codes 0 and 1 are success and success with information. A cancel or an empty result fails too,
  // which is why the row can be dereferenced further down without another test.
  if ((rc != 0 && rc != 1) || canceled || !m_doCmprsn.GetRow(0)) return fail();
  m_doXRef.SetTransObject(tr);
  uint64_t xcount = 0;
  rc = m_doXRef.RetrieveRows(m_nRsOid[0], m_nRsOid[1], xcount);
  // A result set compared with itself has one row: the pair 12, 12 expects 1, the pair 12, 15
  // expects 2.
  const uint64_t expected = m_nRsOid[0] == m_nRsOid[1] ? 1 : 2;
  CQVThread* self = CQVThread::GetWorkerThread();
  const bool stopped = self && self->IsStopSignaled();
  if (rc == SQL_NO_DATA || ((rc == 0 || rc == 1) && xcount != expected)) {
    // A stop can cut the retrieve short, so a wrong count is then not reported as an error; the
    // method fails all the same.
    if (!stopped) {
      std::string text = "Expected to retrieve " + std::to_string(expected) + " from " + m_doXRef.GetSQLTableName() +
                         " for rs_oids " + std::to_string(m_nRsOid[0]) + ", " + std::to_string(m_nRsOid[1]) +
                         "\nNumber of rows retrieved is " + std::to_string(xcount);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Get Comparison XRef Rows", 0, "OnCmprsnChanging", -1);
    }
    return fail();
  }
  if ((rc != 0 && rc != 1) || stopped) return fail();
  // Set only after both retrieves passed their checks. The type retrieve below needs it as its
  // key.
  m_nCmprsnOid = m_doCmprsn.GetRow(0)->cmprsn_oid;
  int32_t result = 0;
  if (!GetCmpType().Is(CMPTYPE::NONE)) {
    int32_t trc = SetCmparisonCmpTypeInfo(m_doCmpType, GetCmpType(), m_nCmprsnOid, tr, false);
    // Unlike the failures above, this one keeps the comparison row and its id; only the result
    // code and the skipped sort tell of it.
    if (trc != 0) result = -1;
  }
  const auto* type = m_doCmpType.GetRow(0);
  if (result == 0 && type) {
    const bool shared = type->ind_shared_settings_ind != SQL_NULL_DATA && type->shared_settings_ind == 1;
    IOstrelCmpFcd* fcd = GetCmpFcd();
    // A comparison with settings of its own reads its sort rows first, because the sort list is
    // taken after that retrieve.
    if (!shared && type->ind_sort_rs_oid != SQL_NULL_DATA && type->sort_rs_oid >= 0) {
      m_doSort.SetTransObject(tr);
      uint64_t n = 0;
      bool c = false;
      if (m_doSort.Retrieve(GetCmpType().GetCD(), m_nCmprsnOid, type->sort_rs_oid, n, c) <= 1)
        GetPropertiesSortBy(m_listSortBy);
      m_doSort.ClearTransObject();
      // With shared settings no sort rows are retrieved here. If the facade knows no shared
      // comparison for this type, the side stays -1 and the list empty.
      m_nSortSide = static_cast<int32_t>(GetPropertiesSortSide());
    } else if (shared && fcd && fcd->GetSharedCmprsnOid(GetCmpType()) != -1) {
      m_nSortSide = static_cast<int32_t>(GetPropertiesSortSide());
      GetPropertiesSortBy(m_listSortBy);
    }
  }
  m_doCmprsn.ClearTransObject();
  m_doXRef.ClearTransObject();
  m_doCmpType.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(tr, 0);
  return result;
}

// Only forgets what came from the previous repository; nothing is read from the new one here.
int32_t COstrelCmpBase::OnRepositoryConnect() {
  ClearInheritedInline();
  {
    std::scoped_lock g(m_lockCapture[0], m_lockCapture[1], m_lockTsPrec, m_lockCmprsnRow);
    m_inhTsPrec.Clear();
    for (int side = 0; side < 2; ++side) {
      m_inhUpdate[side].Clear();
      m_inhSQLChar[side].Clear();
      m_inhUpdSQLChar[side].Clear();
    }
    m_doCmprsn.ResetRows();
  }
  m_doCmpType.ResetRows();
  m_doSort.ResetRows();
  m_doXRef.ResetRows();
  if (m_pCmpSchedule) m_pCmpSchedule->Clear();
  return 0;
}

// A refresh replaces settings that running work relies on, so retrieve, set, save, save-as and
// both sides' XML scripting must all be at rest.
bool COstrelCmpBase::IsIdleForRefresh() const {
  NODE* node = GetNode();
  return node && node->IsRetrieveItem() && !IsMainRunning() && !IsSetActive() && !IsSaveUpdatesRunning() &&
         !IsSaveAsRunning() && !IsScriptAsXMLRunning(0) && !IsScriptAsXMLRunning(1);
}

bool COstrelCmpBase::AllowRefresh() const { return GetSubjectSettings() && IsIdleForRefresh(); }

// Stricter than AllowRefresh: the settings must also hold data, not merely exist.
bool COstrelCmpBase::AllowRetrieve() const {
  const COstrelCmpSettings* settings = GetSubjectSettings();
  return settings && settings->HasData() && IsIdleForRefresh();
}

int32_t COstrelCmpBase::Refresh(uint32_t flags) {
  if (!IsIdleForRefresh()) return -1;
  return RefreshSettings(flags);
}

// On the UI thread the result only says whether the worker was started. On any other thread it is
// the result of Set, even when a retrieve follows.
int32_t COstrelCmpBase::RefreshSettings(uint32_t flags) {
  if (CQVThread::IsUIThread()) return RefreshSettingsThread(flags);
  NODE* node = GetNode();
  if (!node) return -1;
  // This reference keeps the node alive through the reset, the set and the optional retrieve, so
  // it is released last.
  node->Acquire();
  LockNodeWrite();
  Reset();
  int32_t rc = Set(node, 0);
  ReleaseNodeWrite();
  // Runs after the write lock is given back. With flags 1, a Set result of 0 goes on to retrieve,
  // while a negative one or one carrying 0x1000 does not.
  if (rc >= 0 && !(rc & 0x1000) && (flags & 0x1)) Retrieve(node, 1);
  node->Release(0);
  return rc;
}

int32_t COstrelCmpBase::RefreshSettingsThread(uint32_t flags) {
  NODE* node = GetNode();
  if (!node) return -1;
  auto* param = new tagRefreshParam{this, node, flags};
  // The worker gets this reference and the parameter block. If it cannot be started, both are
  // given back here; otherwise the thread procedure does so, and this method must not touch them
  // again.
  node->Acquire();
  int32_t rc = StartSetNodeWork(node, flags, &RefreshSettingsThreadProc, param,
                                "Failed to create refresh settings thread", "RefreshSettingsThread");
  if (rc != 0) {
    node->Release(0);
    delete param;
  }
  return rc;
}

uint32_t COstrelCmpBase::RefreshSettingsThreadProc(void* p) {
  auto* param = static_cast<tagRefreshParam*>(p);
  // Already off the UI thread, so this call does the work itself. It takes its own node reference;
  // the one released next is the starter's.
  int32_t rc = param->m_pItem->RefreshSettings(param->m_nFlags);
  param->m_pNode->Release(0);
  delete param;
  return static_cast<uint32_t>(rc);
}

void COstrelCmpBase::OnInlineParentPropertyChange() {
  if (!IsInlinePropertyApplicable()) return;
  SetInheritedInlineProperties();
  NotifyParentWindow(WM_INLINE_REFRESHED, 0, 0, true);
}

void COstrelCmpBase::OnSQLCharRTrimParentPropertyChange(int side) {
  if (!IsSQLCharRTrimPropertyApplicable()) return;
  SetInheritedSQLCharProperties(side);
  ApplySQLCharRTrimChange(side);
}

void COstrelCmpBase::OnUpdSQLCharRTrimParentPropertyChange(int side) {
  if (!IsUpdSQLCharRTrimPropertyApplicable(side)) return;
  SetInheritedUpdSQLCharProperties(side);
  ApplyUpdSQLCharRTrimChange(side);
}

void COstrelCmpBase::OnTSPrecParentPropertyChange() {
  if (!IsTSPrecPropertyApplicable()) return;
  SetInheritedTSPrecProperties();
  ApplyTsPrecChange();
}

void COstrelCmpBase::OnUpdateParentPropertyChange(uint32_t flags) {
  if (!IsUpdatePropertyApplicable(0) && !IsUpdatePropertyApplicable(1)) return;
  SetInheritedUpdateProperties();
  // Bit 0x1 silences only the notification; the values have been re-read either way.
  if (!(flags & 0x1)) NotifyParentWindow(WM_UPDATE_REFRESHED, 0, 0, true);
}

// Re-reads just the comparison row, leaving inherited values and sort alone. The window is told
// after the lock and the connection are released, but not at all if the pair is incomplete or no
// repository was acquired.
void COstrelCmpBase::RefreshCmprsnProperties(COstrelBase*, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (m_nRsOid[0] == -1 || m_nRsOid[1] == -1) return;
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
  if (!tr) return;
  {
    std::lock_guard g(m_lockCmprsnRow);
    m_doCmprsn.SetTransObject(tr);
    uint64_t count = 0;
    bool canceled = false;
    const int16_t rc = m_doCmprsn.Retrieve(m_nRsOid[0], m_nRsOid[1], count, canceled);
    m_doCmprsn.ClearTransObject();
    if (rc > 1) CQVMsg::Get().ProcessLastMessage("RefreshCmprsnProperties", nullptr);
  }
  COstrelComFcd::Get()->ReleaseRepository(tr, 0);
  NotifyParentWindow(message, wParam, lParam, true);
}

void COstrelCmpBase::OnDoChanged() { NotifyParentWindow(WM_DO_CHANGED, 0, 0, !CQVThread::IsUIThread()); }
