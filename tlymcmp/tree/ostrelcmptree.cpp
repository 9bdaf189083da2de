/*
 * Keeps a tree of data comparisons consistent while the window, worker threads and the repository
 * act on it. Set binds the tree to a node: it stops the threads, empties everything through
 * ResetData, lets OnSetNode load the node's schedules, sort and stored properties, then lays out
 * the columns again. Rows live in m_do, and the mark setters change a row's flag together with the
 * matching tree-wide counter, so totals can be read without scanning rows. Stored properties sit
 * in a single row of m_pAttr and are written back one cell at a time through UpdatePropertiesCell
 * and UpdateProperties. The visible list and its position index have separate locks but are
 * replaced together.
 */
#include "tlymcmp/tree/ostrelcmptree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/thread.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/saveas/iostrelsaveas.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymrdo/tables/ostrelcmptreeattr.h"

// Both orderings answer false for nodes that compare equal, as an ordered container requires of
// its comparator. The nodes are dereferenced without a test, so a null must not be used as a key.
bool COstrelCmpTree::NodeRsLess::operator()(const NODE* a, const NODE* b) const { return a->ResultSetCmp(*b) < 0; }
bool COstrelCmpTree::NodeAlphaRsLess::operator()(const NODE* a, const NODE* b) const {
  return a->AlphaResultSetCmp(*b) < 0;
}

// One compare schedule serves the whole tree, while script generation and synchronization have one
// schedule per side. The item store only keeps the pointer it is given, so it can take it before
// construction has ended.
COstrelCmpTree::COstrelCmpTree(IOstrelCmpTreeOwner* owner, COstrel* parent)
    : COstrelBaseDo<TDOstrelCmpTree>(SYNCID::CMPTREE_DATA, parent),
      m_pOwner(owner),
      m_pAttr(std::make_unique<CDOstrelCmpTreeAttr>()),
      m_pCmpSchedule(std::make_unique<COstrelNodeSchedule>(SYNCID::CMPTREE_DATA, TASK_TYPE::Compare)),
      m_do(this) {
  for (int side = 0; side < 2; ++side) {
    m_pGenSyncSchedule[side] =
        std::make_unique<COstrelNodeRsSchedule>(SYNCID::CMPTREE_DATA, TASK_TYPE::GenerateSyncScript, uint32_t(side));
    m_pSyncSchedule[side] =
        std::make_unique<COstrelNodeRsSchedule>(SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, uint32_t(side));
  }
}

COstrelCmpTree::~COstrelCmpTree() {
  // Threads are stopped and joined first because they may still work on rows and nodes; only then
  // are the objects released and the node let go. The application object is asked for only if it
  // exists, since it may be gone by the time the last tree is destroyed.
  StopThreadsWait();
  StopAndJoinThreads();
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->UnregisterForNotify(this);
  ReleaseObjects();
  SetNode(nullptr);
}

// ---- tests ------------------------------------------------------------------

bool COstrelCmpTree::IsRunning() const { return m_pThreadTask && m_pThreadTask->IsRunning(); }

bool COstrelCmpTree::IsInitializeRunning() const {
  std::lock_guard g(m_csInit);
  return m_pThreadInit && m_pThreadInit->IsRunning();
}

bool COstrelCmpTree::AllowStart() const {
  // Needs at least one item: an empty tree can't be started.
  return !IsRunning() && !IsInitializeRunning() && !IsSavingAs() && GetAllCount() > 0;
}

bool COstrelCmpTree::AllowContinue() const {
  if (IsSavingAs()) return false;
  // Something is left to continue when an item is itself continuable, or when the last run was
  // partial. With 5 items complete and 2 canceled the answer is true; with 0 complete and 7
  // pending it is false unless an item is continuable, because that is a first start.
  return m_nContinuable.load() > 0 ||
         (GetCompleteCount() > 0 && (GetPendingCount() > 0 || GetCanceledCount() > 0));
}

bool COstrelCmpTree::AllowSignalStop() const { return IsRunning() || IsSavingAs(); }

void COstrelCmpTree::SetSaveAs(IOstrelSaveAs* saveAs) {
  // The pointer is changed under the same lock that IsSavingAs holds during its call into the
  // object. Once SetSaveAs(nullptr) has returned, no IsSavingAs call is still using the old
  // object.
  std::lock_guard g(m_csSaveAs);
  m_pSaveAs = saveAs;
}

bool COstrelCmpTree::IsSavingAs() const {
  std::lock_guard g(m_csSaveAs);
  return m_pSaveAs && m_pSaveAs->IsSaveAsRunning();
}

int32_t COstrelCmpTree::GetPercentDone() const {
  {
    // The lock is held through the call, not just the test, so that the initialize thread object
    // can't be replaced between the two. Initialization takes precedence over the tree's task; -2
    // means that neither runs.
    std::lock_guard g(m_csInit);
    if (m_pThreadInit && m_pThreadInit->IsRunning()) return m_pThreadInit->GetPercentDone();
  }
  if (IsRunning()) return m_pThreadTask->GetPercentDone();
  return -2;
}

const char* COstrelCmpTree::GetStatusCaption(std::string& out) const {
  // Sources are tried in turn until one gives a text: the initialize thread, the running task,
  // then the base class. The returned pointer belongs to the caller's string and is valid only as
  // long as that string is unchanged.
  out.clear();
  {
    std::lock_guard g(m_csInit);
    if (m_pThreadInit && m_pThreadInit->IsRunning()) m_pThreadInit->GetCaption(out);
  }
  if (out.empty() && IsRunning()) m_pThreadTask->GetCaption(out);
  if (out.empty()) COstrelBase::GetStatusCaption(out);
  return out.c_str();
}

bool COstrelCmpTree::AllowRowFilter() const { return !IsInitializeRunning(); }
bool COstrelCmpTree::AllowRowSort() const { return !IsSavingAs() && !IsInitializeRunning(); }

bool COstrelCmpTree::IsSetActive() const {
  return (m_pOwner && m_pOwner->IsOwnerSetActive()) || COstrelBase::IsSetActive();
}

bool COstrelCmpTree::IsActive() const {
  // Wider than IsBusy: a sort, a save and the threads that add nodes count here too. The thread
  // list is locked and walked only when the cheaper tests have all failed.
  if (IsRunning() || IsInitializeRunning() || IsSetActive() || IsRowFilterRunning() || IsSortRunning() ||
      IsSavingAs())
    return true;
  std::lock_guard g(m_csAddNodeThread);
  for (const auto& t : m_vNodeThreads)
    if (t->IsRunning()) return true;
  return false;
}

bool COstrelCmpTree::IsBusy() const {
  return IsRunning() || IsSetActive() || IsInitializeRunning() || IsRowFilterRunning();
}

bool COstrelCmpTree::IsSetNA() const {
  NODE* n = GetNode();
  // The tree can show only a node that has a facade and is a comparison tree root; no node at all
  // also counts as not applicable.
  return !n || !n->GetFcd() || !n->IsCmpTreeRoot();
}

bool COstrelCmpTree::IsPendingEmpty() {
  std::lock_guard g(m_csPending);
  return m_setPending.empty();
}

int32_t COstrelCmpTree::GetNodeNo() const {
  NODE* n = GetNode();
  return n ? n->GetNodeNo() : -1;
}

// ---- counts -----------------------------------------------------------------

int32_t COstrelCmpTree::GetTaskStatusCount(const TASK_STATUS& s) const { return m_nTaskStatus[s.GetID() & 7].load(); }
int32_t COstrelCmpTree::GetActiveCount() const { return GetTaskStatusCount(TASK_STATUS::ACTIVE); }
int32_t COstrelCmpTree::GetPendingCount() const { return GetTaskStatusCount(TASK_STATUS::PENDING); }
int32_t COstrelCmpTree::GetCompleteCount() const { return GetTaskStatusCount(TASK_STATUS::Complete); }
int32_t COstrelCmpTree::GetCanceledCount() const { return GetTaskStatusCount(TASK_STATUS::Canceled); }
int32_t COstrelCmpTree::GetErrorCount() const { return GetTaskStatusCount(TASK_STATUS::ERR); }
uint64_t COstrelCmpTree::GetAllCount() const {
  std::lock_guard g(m_csItemMap);
  return m_mapItems.size();
}

bool COstrelCmpTree::IsEveryItemComplete() const {
  // An empty tree is not complete. The count is clamped at 0 before the cast, as a negative value
  // such as -1 would turn into a huge unsigned number. The two counts are read one after the
  // other, so the answer is a momentary one while tasks run.
  const uint64_t all = GetAllCount();
  return all > 0 && static_cast<uint64_t>(std::max(GetCompleteCount(), 0)) == all;
}

// ---- stored properties ---------------------------------------------------------

bool COstrelCmpTree::HasAttrRow() const { return m_pAttr->RowCount() == 1; }

std::string COstrelCmpTree::GetPropertiesKeepCmpObjCD() const {
  if (!HasAttrRow()) return {};
  const auto* r = m_pAttr->GetRow(0);
  if (r->ind_keep_cmp_obj_cd == SQL_NULL_DATA) return {};
  // The buffer may be filled to its last byte without a terminator, hence the bounded length.
  // Trailing blanks are cut so that a blank-padded code compares equal to the plain one.
  std::string s(r->keep_cmp_obj_cd, strnlen(r->keep_cmp_obj_cd, sizeof r->keep_cmp_obj_cd));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const char* COstrelCmpTree::GetPropertiesKeepCmpObjCDDefault() { return KEEP_CMP_OBJ::IF_DIFF.GetCD(); }

int16_t COstrelCmpTree::GetPropertiesMaxThreadCount() const {
  // A missing row and a NULL cell both fall back to the default, so callers never have to tell
  // them apart.
  if (!HasAttrRow()) return MAX_ACTIVE::GetDefault().GetCode();
  const auto* r = m_pAttr->GetRow(0);
  return r->ind_max_thread_count == SQL_NULL_DATA ? MAX_ACTIVE::GetDefault().GetCode() : r->max_thread_count;
}

int16_t COstrelCmpTree::GetPropertiesMaxThreadCountDefault() { return MAX_ACTIVE::Medium.GetCode(); }

uint32_t COstrelCmpTree::GetPropertiesRowFilterMask(bool sync) const {
  if (!HasAttrRow()) return 0;
  const auto* r = m_pAttr->GetRow(0);
  SQLLEN ind = sync ? r->ind_row_filter_mask_sync : r->ind_row_filter_mask;
  const char* text = sync ? r->row_filter_mask_sync : r->row_filter_mask;
  if (ind == SQL_NULL_DATA) return 0;
  // Eight hex digits are copied into a zeroed buffer of nine, which supplies the terminator that
  // strtoul needs. The stored text "0000001f" gives 31. A missing row or a NULL cell gives 0.
  char buf[9] = {};
  std::memcpy(buf, text, 8);
  return static_cast<uint32_t>(std::strtoul(buf, nullptr, 16));
}

int16_t COstrelCmpTree::GetMaxActiveCount() const {
  // A processor count of 0 in the member means it is not set, and the machine is asked instead.
  // The stored setting is then resolved against that number.
  uint32_t cpus = m_nProcessors ? m_nProcessors : MAX_ACTIVE::GetProcessorCount();
  return MAX_ACTIVE::GetResolvedCount(GetPropertiesMaxThreadCount(), cpus);
}

namespace {
// A repository connection for one write, given back on every path.
class CTreeRepository {
 public:
  // A connection passed in stays the caller's: it is neither released nor, as Own tells, committed
  // or rolled back here. Acquiring one can fail, so get() must be tested for null before use.
  explicit CTreeRepository(COstrelDsRepository* given) : m_pTr(given) {
    if (!m_pTr) {
      m_pTr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
      m_bOwn = m_pTr != nullptr;
    }
  }
  ~CTreeRepository() {
    // The pool ends the transaction: a read alone leaves one open, and on
    // SQLite its lock would keep every other writer out.
    if (m_bOwn) COstrelComFcd::Get()->ReleaseRepository(m_pTr, DSPOOL::Whole);
  }
  COstrelDsRepository* get() const { return m_pTr; }
  bool Own() const { return m_bOwn; }

 private:
  COstrelDsRepository* m_pTr;
  bool m_bOwn = false;
};
constexpr const char* kUpdPropsCaption = "Update Properties";
constexpr const char* kUpdPropsRoutine = "UpdateProperties";
}  // namespace

// Writes the attribute row and returns 0 when exactly one row was stored, 1 when no row was
// affected and -1 on failure. With a given connection the transaction is left open on every path,
// and the caller must commit or roll back. Without one, the method does both itself.
int32_t COstrelCmpTree::UpdateProperties(int stmtID, COstrelDsRepository* given) {
  if (!HasAttrRow()) return -1;
  CTreeRepository rep(given);
  if (!rep.get()) return -1;
  auto* row = m_pAttr->GetRow(0);
  const ROW_STATUS& status = m_pAttr->GetRowStatus(uint64_t{0});
  // A row that was never stored can't be updated, so the requested statement is replaced by the
  // insert, which carries all cells.
  const bool insert = status == ROW_STATUS::New || status == ROW_STATUS::NewModified;
  if (insert) {
    stmtID = CDOstrelCmpTreeAttr::InsertID;
    m_pAttr->SetRowStatus(row, ROW_STATUS::NewModified);
  } else {
    m_pAttr->SetRowStatus(row, ROW_STATUS::DataModified);
  }
  m_pAttr->SetTransObject(rep.get());
  int64_t affected = 0;
  int16_t rc = m_pAttr->UpdateRow(affected, row, stmtID, 0);
  m_pAttr->ClearTransObject();
  // The insert's success is taken as one row, so the check below doesn't depend on a row count
  // being reported for it.
  if (insert && QVSqlOk(rc) && rc != SQL_NO_DATA) affected = 1;
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    if (rep.Own()) rep.get()->Rollback();
    return -1;
  }
  // Only now is the row marked as not modified. When the connection is the method's own, the
  // commit comes first, so a failed commit never leaves the row looking stored.
  if (rc != SQL_NO_DATA && affected == 1) {
    if (rep.Own() && QVSqlFailed(rep.get()->Commit())) {
      rep.get()->Rollback();
      return -1;
    }
    m_pAttr->SetRowStatus(m_pAttr->GetRow(0), ROW_STATUS::NotModified);
    return 0;
  }
  // More than one row means the key did not single out this node's row. The write is undone rather
  // than kept, by the owner of the transaction.
  if (rc != SQL_NO_DATA && affected > 1) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        "Expected to update one row, number of row updated " + std::to_string(affected) + ". Update will be rolled back",
        kUpdPropsCaption, 0, kUpdPropsRoutine, rc);
    if (rep.Own()) rep.get()->Rollback();
    return -1;
  }
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Expected to update one row, no rows were affected by the update",
                               kUpdPropsCaption, 0, kUpdPropsRoutine, rc);
  if (rep.Own()) rep.get()->Rollback();
  return 1;
}

// Applies a change to the row in memory, stores it and puts the old values back if that fails.
// Callers see just 0 or -1: the "no rows affected" result 1 of UpdateProperties is turned into -1.
int32_t COstrelCmpTree::UpdatePropertiesCell(const std::function<void(CDOstrelCmpTreeAttr::tagBUF&)>& change,
                                             int stmtID) {
  if (!HasAttrRow()) return -1;
  auto* r = m_pAttr->GetRow(0);
  // The whole row is copied, so the change may touch any cell, indicators included, and still be
  // undone.
  const CDOstrelCmpTreeAttr::tagBUF before = *r;
  change(*r);
  // A write that stored nothing (1 included) leaves the row as it was, so
  // that a later read or an equal write never takes it as stored.
  if (UpdateProperties(stmtID, nullptr) == 0) return 0;
  *m_pAttr->GetRow(0) = before;
  return -1;
}

int32_t COstrelCmpTree::UpdatePropertiesKeepCmpObjCd(const char* code) {
  return UpdatePropertiesCell(
      [&](CDOstrelCmpTreeAttr::tagBUF& r) { m_pAttr->SetCol(r.ind_keep_cmp_obj_cd, r.keep_cmp_obj_cd, code ? code : ""); },
      CDOstrelCmpTreeAttr::UpdateKeepCmpObjCdID);
}

int32_t COstrelCmpTree::UpdatePropertiesMaxThreadCount(int16_t count) {
  if (!HasAttrRow()) return -1;
  const auto* r = m_pAttr->GetRow(0);
  // An equal value is not written again. Here 1 means that nothing had to be done, unlike the 1 of
  // UpdateProperties.
  if (r->ind_max_thread_count != SQL_NULL_DATA && r->max_thread_count == count) return 1;
  return UpdatePropertiesCell(
      [&](CDOstrelCmpTreeAttr::tagBUF& row) { m_pAttr->SetCol(row.ind_max_thread_count, row.max_thread_count, count); },
      CDOstrelCmpTreeAttr::UpdateMaxThreadCountID);
}

int32_t COstrelCmpTree::UpdatePropertiesRowFilterMask(uint32_t mask, bool sync) {
  char hex[16];
  // Zero-padded to the eight digits that GetPropertiesRowFilterMask reads back: 31 becomes
  // "0000001f".
  std::snprintf(hex, sizeof hex, "%08x", mask);
  return UpdatePropertiesCell(
      [&](CDOstrelCmpTreeAttr::tagBUF& r) {
        if (sync)
          m_pAttr->SetCol(r.ind_row_filter_mask_sync, r.row_filter_mask_sync, hex);
        else
          m_pAttr->SetCol(r.ind_row_filter_mask, r.row_filter_mask, hex);
      },
      sync ? CDOstrelCmpTreeAttr::UpdateRowFilterMaskSyncID : CDOstrelCmpTreeAttr::UpdateRowFilterMaskID);
}

// Reads the node's attribute row, or creates and stores one with defaults when there is none, so
// that the property updates have a row to work on. After a failed insert the row is dropped again
// and HasAttrRow is false.
int32_t COstrelCmpTree::LoadAttributes(NODE* node) {
  m_pAttr->ResetRows();
  CTreeRepository rep(nullptr);
  if (!rep.get()) return -1;
  m_pAttr->SetTransObject(rep.get());
  uint64_t count = 0;
  bool canceled = false;
  int16_t rc = m_pAttr->Retrieve(node->GetNodeNo(), count, canceled);
  m_pAttr->ClearTransObject();
  if (rc == SQL_NO_DATA || (QVSqlOk(rc) && count == 0)) {
    auto* r = m_pAttr->AddRow();
    if (!r) return -1;
    m_pAttr->SetCol(r->ind_node_no, r->node_no, node->GetNodeNo());
    m_pAttr->SetCol(r->ind_keep_cmp_obj_cd, r->keep_cmp_obj_cd, GetPropertiesKeepCmpObjCDDefault());
    m_pAttr->SetCol(r->ind_max_thread_count, r->max_thread_count, GetPropertiesMaxThreadCountDefault());
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", TASK_STATUS::ACTIVE.GetFilterMask());
    m_pAttr->SetCol(r->ind_row_filter_mask, r->row_filter_mask, hex);
    m_pAttr->SetCol(r->ind_row_filter_mask_sync, r->row_filter_mask_sync, hex);
    // The read ends before the insert (see UpdateProperties' callers on SQLite).
    rep.get()->Rollback();
    // The connection is passed on, so UpdateProperties doesn't commit; that is done here, and a
    // failed commit is handled like a failed insert.
    int32_t written = UpdateProperties(CDOstrelCmpTreeAttr::InsertID, rep.get());
    if (written == 0 && QVSqlOk(rep.get()->Commit())) return 0;
    rep.get()->Rollback();
    m_pAttr->ResetRows();
    return -1;
  }
  return QVSqlFailed(rc) ? -1 : 0;
}

// ---- marks and counters of a row ------------------------------------------------

void COstrelCmpTree::SetRowStatus(tagBUF* row, const TASK_STATUS& status) {
  // Moves the row from one status count to another, with ACTIVE left out on both sides: pending to
  // ACTIVE only lowers pending, and ACTIVE to complete only raises complete. The new count is
  // raised before the old one falls, so a concurrent reader doesn't see the item missing from
  // both. The error total only grows here, even when the row later leaves the error status. The
  // row keeps the address of the status, which must therefore outlive it.
  const TASK_STATUS* old = row->task_status;
  if (old && old->Is(status)) return;
  if (!status.Is(TASK_STATUS::ACTIVE)) ++StatusCount(status);
  if (old && !old->Is(TASK_STATUS::ACTIVE)) --StatusCount(*old);
  if (status.Is(TASK_STATUS::ERR)) ++m_nTaskItemErrors;
  row->task_status = &status;
}

namespace {

bool TreeRowHasDifferences(const CDOstrelCmpTree::tagBUF* row) {
  return row->has_row_same_dif[0] || row->has_row_new[0] || row->has_row_new[1];
}

}  // namespace

void COstrelCmpTree::OnDifferencesMark(const tagBUF* row, bool before) {
  // Must run after the mark has changed, with the state from before it. A row counts once however
  // many of the three marks it has: if side 0 already has new rows and side 1 gets its mark, both
  // states are true and m_nHasDifferences stays put.
  const bool now = TreeRowHasDifferences(row);
  if (now != before) now ? ++m_nHasDifferences : --m_nHasDifferences;
}

void COstrelCmpTree::SetSameMark(tagBUF* row, int index, bool on) {
  uint8_t& m = row->has_row_same_dif[index & 1];
  if (bool(m) == on) return;
  // The earlier state has to be taken before the mark is overwritten, or OnDifferencesMark would
  // see no transition. Index 1, for equal rows, has its own counter but doesn't affect the
  // differences count.
  const bool before = TreeRowHasDifferences(row);
  m = on;
  on ? ++m_nHasRowSameDif[index & 1] : --m_nHasRowSameDif[index & 1];
  OnDifferencesMark(row, before);
}

void COstrelCmpTree::SetNewMark(tagBUF* row, int side, bool on) {
  uint8_t& m = row->has_row_new[side & 1];
  if (bool(m) == on) return;
  const bool before = TreeRowHasDifferences(row);
  m = on;
  on ? ++m_nHasRowNew[side & 1] : --m_nHasRowNew[side & 1];
  OnDifferencesMark(row, before);
}

void COstrelCmpTree::SetNoneMark(tagBUF* row, bool on) {
  if (bool(row->has_row_none) == on) return;
  row->has_row_none = on;
  on ? ++m_nHasRowNone : --m_nHasRowNone;
}

void COstrelCmpTree::SetComparedMark(tagBUF* row, bool on) {
  if (bool(row->compared) == on) return;
  row->compared = on;
  // The counter runs opposite to the mark: it holds the rows not yet compared, so setting the mark
  // lowers it.
  on ? --m_nNotCompared : ++m_nNotCompared;
}

void COstrelCmpTree::SetHasRowUpdError(int s, int t, tagBUF* row) {
  s &= 1;
  t %= 3;
  if (row->has_row_upd_error[s][t]) return;  // counted once per mark
  // The per-side total counts rows with at least one failed kind, so it is tested before this mark
  // is set. If kinds 0 and 2 fail on side 1, both kind counters rise by one, but
  // m_nHasRowUpdatesError[1] rises only for the first.
  if (!row->has_row_upd_error[s][0] && !row->has_row_upd_error[s][1] && !row->has_row_upd_error[s][2])
    ++m_nHasRowUpdatesError[s];
  ++m_nHasRowUpdError[s][t];
  row->has_row_upd_error[s][t] = 1;
}

void COstrelCmpTree::ClearHasRowUpdError(int s, int t, tagBUF* row) {
  s &= 1;
  t %= 3;
  if (!row->has_row_upd_error[s][t]) return;
  --m_nHasRowUpdError[s][t];
  row->has_row_upd_error[s][t] = 0;
  // Tested after the mark is cleared, the mirror of SetHasRowUpdError: the side's total falls only
  // when its last failed kind is gone.
  if (!row->has_row_upd_error[s][0] && !row->has_row_upd_error[s][1] && !row->has_row_upd_error[s][2])
    --m_nHasRowUpdatesError[s];
}

void COstrelCmpTree::ClearUpdateErrorInfo(int s, int t, tagBUF* row) {
  ClearHasRowUpdError(s, t, row);
  row->row_upd_error_count[s & 1][t % 3].SetNull();
}

void COstrelCmpTree::SetHasRowUpd(int s, int t, tagBUF* row) {
  if (row->has_row_upd[s & 1][t % 3]) return;
  row->has_row_upd[s & 1][t % 3] = 1;
  ++m_nHasRowUpd[s & 1][t % 3];
}

void COstrelCmpTree::AlignUpdateMarks(const COstrelBase* cmp, tagBUF* row) {
  for (int s = 0; s < 2; ++s)
    for (int t = 0; t < 3; ++t) {
      // Brings the marks in line with the counts of the comparison. Above 0 sets a mark and
      // exactly 0 clears it, while a negative count means no value and leaves the mark as it was.
      // The counts captured in the row are not touched.
      const int32_t written = cmptreeitem::GetUpdatedRowCount(cmp, s, t);
      if (written > 0) {
        SetHasRowUpd(s, t, row);
      } else if (written == 0 && row->has_row_upd[s][t]) {
        row->has_row_upd[s][t] = 0;
        --m_nHasRowUpd[s][t];
      }
      const int32_t failed = cmptreeitem::GetUpdatesErrorCount(cmp, s, t);
      if (failed > 0)
        SetHasRowUpdError(s, t, row);
      else if (failed == 0)
        ClearHasRowUpdError(s, t, row);
    }
}

void COstrelCmpTree::ClearUpdateInfo(int s, int t, tagBUF* row) {
  if (row->has_row_upd[s & 1][t % 3]) {
    --m_nHasRowUpd[s & 1][t % 3];
    row->has_row_upd[s & 1][t % 3] = 0;
    row->row_upd_count[s & 1][t % 3].SetNull();
  }
  ClearUpdateErrorInfo(s, t, row);
}

void COstrelCmpTree::ClearUpdateInfo(int s, tagBUF* row) {
  for (int t = 0; t < 3; ++t) ClearUpdateInfo(s, t, row);
}

// Keeps the number of rows whose column count is above zero, with NULL and 0 treated alike. From
// NULL to 3 adds one, from 3 to 5 changes nothing, and from 3 to -1 (NULL) takes one away. The
// result tells whether the counter moved.
bool COstrelCmpTree::UpdateHasColCount(std::atomic<int32_t>& count, int16_t nv, const tagTreeCounter& old) {
  if (old.IsNull()) {
    if (nv == -1 || nv == 0) return false;
    ++count;
    return true;
  }
  const uint32_t ov = old.value;
  if (nv == -1) {
    if (ov == 0) return false;
    --count;
    return true;
  }
  if (uint32_t(nv) == ov) return false;
  if (ov != 0 && nv == 0) {
    --count;
    return true;
  }
  if (ov == 0 && nv != 0) {
    ++count;
    return true;
  }
  return false;
}

int32_t COstrelCmpTree::UpdateHasColCounts(const COstrelBase* cmp, tagBUF* row) {
  int32_t changed = 0;
  auto apply = [&](std::atomic<int32_t>& count, int16_t nv, tagTreeCounter& cell) {
    // The counter is adjusted against the old cell value, so the cell may be overwritten only
    // afterwards. The |= runs the update for every cell, even when an earlier one already reported
    // a change.
    changed |= UpdateHasColCount(count, nv, cell);
    cell.Set(nv);
  };
  for (int side = 0; side < 2; ++side) {
    apply(m_nHasColNew[side], cmptreeitem::GetColNewCount(cmp, side), row->col_count_new[side]);
    apply(m_nHasColExclude[side], cmptreeitem::GetColExcludeSelCount(cmp, side), row->col_count_exclude[side]);
  }
  apply(m_nHasColIgnore, cmptreeitem::GetColIgnoreCount(cmp), row->col_count_ignore);
  return changed;
}

int32_t COstrelCmpTree::ResetHasColCounts(tagBUF* row) {
  int32_t changed = 0;
  auto reset = [&](std::atomic<int32_t>& count, tagTreeCounter& cell) {
    // Passing -1 takes the row out of the counter if it was in it; on a cell that is already NULL
    // or 0 this does nothing, so a repeated reset is harmless to the totals.
    changed |= UpdateHasColCount(count, -1, cell);
    cell.SetNull();
  };
  for (int side = 0; side < 2; ++side) {
    reset(m_nHasColNew[side], row->col_count_new[side]);
    reset(m_nHasColExclude[side], row->col_count_exclude[side]);
  }
  reset(m_nHasColIgnore, row->col_count_ignore);
  return changed;
}

void COstrelCmpTree::CaptureCmpResults(const COstrelBase* cmp, tagBUF* row) {
  // Copies the counts into the row so that they can still be shown once the comparison object is
  // gone. Marks and tree-wide counters are left alone. In the same/different pair the loop
  // variable is not a side but the index: 0 different, 1 same.
  for (int side = 0; side < 2; ++side) {
    for (int t = 0; t < 3; ++t) {
      row->row_upd_count[side][t].Set(cmptreeitem::GetUpdatedRowCount(cmp, side, t));
      row->row_upd_error_count[side][t].Set(cmptreeitem::GetUpdatesErrorCount(cmp, side, t));
    }
    row->row_count_new[side].Set(cmptreeitem::GetRowNewCount(cmp, side));
    row->row_count_same_dif[side].Set(cmptreeitem::GetRowSameDifCount(cmp, side));
    row->row_count[side].Set(cmptreeitem::GetRowCount(cmp, side));
  }
}

void COstrelCmpTree::ClearComparisonInfo(tagBUF* row) {
  // Puts the row back to "not compared" by way of the mark setters, so each tree-wide counter
  // gives up exactly what this row had added. Assigning the flags directly would leave the totals
  // too high. Status, node and comparison object stay.
  for (int side = 0; side < 2; ++side) {
    ClearUpdateInfo(side, row);
    SetNewMark(row, side, false);
    SetSameMark(row, side, false);
    row->row_count_new[side].SetNull();
    row->row_count_same_dif[side].SetNull();
    row->row_count[side].SetNull();
  }
  SetNoneMark(row, false);
  SetComparedMark(row, false);
  row->synchronized = 0;
  ResetHasColCounts(row);
}

// ---- lookups ---------------------------------------------------------------------

COstrelCmpTree::tagBUF* COstrelCmpTree::FindRow(int64_t rowID) {
  // The lock covers only the lookup. The caller must keep the row from being deleted for as long
  // as it uses the pointer.
  std::lock_guard g(m_csItemMap);
  return m_do.GetRow(rowID);
}

int64_t COstrelCmpTree::GetItemRowID(const NODE* node) {
  if (!node) return -1;
  std::lock_guard g(m_csItemMap);
  auto it = m_mapItems.find(const_cast<NODE*>(node));
  return it == m_mapItems.end() ? -1 : it->second;
}

void COstrelCmpTree::AcquireSrcNodes(const std::vector<NODE*>& nodes) {
  // Each call needs a matching ReleaseSrcNodes on the same list, and the list must hold no null.
  for (NODE* n : nodes) n->Acquire();
}

void COstrelCmpTree::ReleaseSrcNodes(const std::vector<NODE*>& nodes) {
  for (NODE* n : nodes) n->Release();
}

int32_t COstrelCmpTree::GetItem(int64_t rowID) {
  // The inverse of GetRowID: row id to position in the visible list, -1 for a row that is not in
  // it.
  std::lock_guard g(m_csPosition);
  auto it = m_mapPosition.find(rowID);
  return it == m_mapPosition.end() ? -1 : it->second;
}

int64_t COstrelCmpTree::GetRowID(int32_t position) {
  std::lock_guard g(m_csVisible);
  if (position < 0 || size_t(position) >= m_vVisible.size()) return -1;
  return m_vVisible[size_t(position)];
}

NODE* COstrelCmpTree::GetNodeAt(int32_t position) {
  std::lock_guard g(m_csVisible);
  if (position < 0 || size_t(position) >= m_vVisible.size()) return nullptr;
  return m_do.GetNode(m_vVisible[size_t(position)]);
}

std::vector<int64_t> COstrelCmpTree::GetVisibleList() {
  std::lock_guard g(m_csVisible);
  return m_vVisible;
}

int64_t COstrelCmpTree::GetActiveRowID(const COstrelBase* cmp) {
  // The comparison serves only as a key and is not dereferenced.
  std::lock_guard g(m_csActive);
  auto it = m_mapActive.find(cmp);
  return it == m_mapActive.end() ? -1 : it->second.rowID;
}

bool COstrelCmpTree::IsActiveRowID(int64_t rowID) {
  std::lock_guard g(m_csActive);
  // The map is keyed by comparison, so finding a row id takes a walk over the active entries.
  for (const auto& entry : m_mapActive)
    if (entry.second.rowID == rowID) return true;
  return false;
}

int32_t COstrelCmpTree::GetActiveItems(std::set<int64_t>& rowIDs) {
  rowIDs.clear();
  std::lock_guard g(m_csActive);
  for (const auto& entry : m_mapActive) rowIDs.insert(entry.second.rowID);
  return 1;
}

void COstrelCmpTree::LockRowID(int64_t rowID) { m_csRows.Lock(uint64_t(rowID)); }
void COstrelCmpTree::UnlockRowID(int64_t rowID) { m_csRows.Unlock(uint64_t(rowID)); }

void COstrelCmpTree::RebuildVisibleList() {
  std::lock_guard f(m_csFilter);
  std::lock_guard s(m_csSwap);
  std::vector<int64_t> ids;
  {
    std::lock_guard g(m_csItemMap);
    // Sorting happens before the visible list is locked, so readers wait only for the two swaps
    // below.
    ids = m_do.SortByDefaultOrder();
  }
  std::map<int64_t, int32_t> pos;
  // The index is the list inverted: ids 7, 3, 9 give 7 at 0, 3 at 1 and 9 at 2.
  for (size_t i = 0; i < ids.size(); ++i) pos[ids[i]] = int32_t(i);
  // Both locks are held across both swaps, so no reader that takes the two can find a position
  // that disagrees with the list.
  std::lock_guard v(m_csVisible);
  std::lock_guard p(m_csPosition);
  m_vVisible.swap(ids);
  m_mapPosition.swap(pos);
}


void COstrelCmpTree::PostToOwner(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Sent on the user-interface thread; any other thread (a worker, or a
  // comparison's own thread) posts and never waits for the window.
  NotifyParentWindow(message, wParam, lParam, !plt::IsUIThread());
}

void COstrelCmpTree::LogItem(const LOGTYPE& level, const std::string& text) { Log(level, text.c_str()); }

// ---- binding -----------------------------------------------------------------------

void COstrelCmpTree::Enable(bool on) {
  // The exchange makes a repeated call with the same value do nothing. Disabling binds the tree to
  // no node, which empties it.
  if (m_bEnabled.exchange(on) == on) return;
  NODE* node = on && m_pOwner ? m_pOwner->GetOwnerNode() : nullptr;
  Set(node, 0);
}

// Returns 0 when the node was set, 1 when it was already bound, -1 without a repository connection
// and RC_STOPPED when the calling worker was told to stop. A null node is never taken as already
// bound, so it always clears the tree.
int32_t COstrelCmpTree::Set(NODE* node, uint32_t) {
  if (!COstrelComFcd::Get()->IsConnectedToRepository()) return -1;
  NotifyParentWindow(CCmpSetBeginMsg{node}, !plt::IsUIThread());
  // The exit message goes out from the destructor, so each return after the begin message is
  // paired with one.
  struct tagDone {
    COstrelCmpTree* tree;
    NODE* node;
    ~tagDone() { tree->NotifyParentWindowOnThreadExit(CCmpSetExitMsg{node}); }
  } done{this, node};
  if (GetNode() == node && node) return 1;
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (worker && worker->IsStopSignaled()) return RC_STOPPED;
  LockNodeWrite();
  if (GetNode() == node && node) {
    ReleaseNodeWrite();
    return 1;
  }
  // The node lock is given up before waiting for the threads, so the wait doesn't hold it against
  // them.
  ReleaseNodeWrite();
  StopThreadsWait();
  UnregisterForNotify();
  ResetData();
  NODE* previous = GetNode();
  // An extra reference keeps the old node valid after SetNode has replaced it, for OnSetNode and
  // the end message that still name it.
  if (previous) previous->Acquire();
  LockNodeWrite();
  SetNode(node);
  ReleaseNodeWrite();
  m_bInitialized = false;
  OnSetNode(previous, false);
  m_do.ClearDataObject();
  if (node && node->IsCmpTreeRoot()) {
    // The schema columns are named by the words the sides' drivers use.
    std::string terms[2];
    if (COstrelFcd* fcd = node->GetFcd())
      for (int side = 0; side < 2; ++side)
        if (CQVTr* tr = fcd->GetTr(side)) terms[side] = tr->GetSchemaTerm();
    m_do.SetDataObject(terms[0], terms[1]);
  }
  NotifyParentWindow(CCmpSetEndMsg{nullptr, previous}, !plt::IsUIThread());
  if (previous) previous->Release();
  return 0;
}

void COstrelCmpTree::OnSetNode(NODE*, bool) {
  // Properties of the old node go first, so a node that is no comparison root leaves the tree
  // without an attribute row.
  m_pAttr->ResetRows();
  NODE* node = GetNode();
  // The schedules of the node's tasks; a node that does not qualify has none.
  m_pCmpSchedule->RetrieveSchedule(node);
  for (int side = 0; side < 2; ++side) {
    m_pGenSyncSchedule[side]->RetrieveSchedule(node);
    m_pSyncSchedule[side]->RetrieveSchedule(node);
  }
  if (!node || !node->IsCmpTreeRoot()) {
    m_vSortBy.clear();
    m_bUserSort = false;
    return;
  }
  // The node's stored sort and column widths follow it.
  IOstrelNodeSort::OnNodeChanged();
  IOstrelNodeColumn::OnNodeChanged();
  // Evaluated after the stored sort was loaded. No sort, or "Name" alone, is the default order;
  // "Name" with a second column already counts as the user's own.
  m_bUserSort = m_vSortBy.size() > 1 || (m_vSortBy.size() == 1 && m_vSortBy[0].m_strColumnName != "Name");
  LoadAttributes(node);
}

bool COstrelCmpTree::IsApplicableSortItem() const {
  NODE* n = GetNode();
  return n && n->IsCmpTreeRoot();
}

void COstrelCmpTree::UnregisterForNotify() {
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->UnregisterForNotify(this);
}

// ---- reset ------------------------------------------------------------------------

void COstrelCmpTree::ResetData() {
  PostToOwner(WM_RESET, 0, 0);
  {
    // These locks are taken in the same order as in RebuildVisibleList, filter and swap before
    // visible and position; another order could deadlock the two.
    std::lock_guard f(m_csFilter);
    std::lock_guard s(m_csSwap);
    std::lock_guard v(m_csVisible);
    std::lock_guard p(m_csPosition);
    std::lock_guard i(m_csItemMap);
    std::lock_guard pe(m_csPending);
    std::lock_guard a(m_csActive);
    std::lock_guard sp(m_csSpawned);
    m_mapItems.clear();
    m_mapActive.clear();
    m_setPending.clear();
    m_bAllItems = false;
    m_vVisible.clear();
    m_mapPosition.clear();
  }
  // Runs with the locks above released and before ResetRows, while the rows still exist.
  ReleaseObjects();
  {
    std::lock_guard i(m_csItemMap);
    m_do.ResetRows();
  }
  // The rows were dropped without passing through the mark setters, so these counters are zeroed
  // by hand; otherwise the old node's totals would carry over to the next.
  m_nContinuable = 0;
  for (auto& c : m_nTaskStatus) c = 0;
  for (int s = 0; s < 2; ++s) {
    m_nHasRowNew[s] = 0;
    m_nHasRowSameDif[s] = 0;
    m_nHasRowUpdatesError[s] = 0;
    m_nHasColNew[s] = 0;
    m_nHasColExclude[s] = 0;
    for (int t = 0; t < 3; ++t) {
      m_nHasRowUpd[s][t] = 0;
      m_nHasRowUpdError[s][t] = 0;
    }
  }
  m_nHasDifferences = 0;
  m_nHasColIgnore = 0;
  m_nHasRowNone = 0;
  m_nNotCompared = 0;
}
