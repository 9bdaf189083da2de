// Changes of a comparison's stored tree that take a repository connection of
// their own: moving, sorting and renaming nodes.
#include <map>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"

#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymrdo/tables/ostrelcolumncmp.h"
#include "tlymrdo/tables/ostrelcomparisonsort.h"

namespace {

using OwnRepository = COstrelOwnRepository;

// Commits a result below 2, rolls back anything else; a commit that failed
// turns the result into -1.
[[nodiscard]] int32_t Settle(CQVTr* tr, int32_t rc) {
  // A warning (1) is committed and returned as it is. A no-data status (100) is outside the range,
  // so it is rolled back but still returned as 100. Only a failed commit changes the value, so
  // callers can tell "nothing matched" from an error.
  const bool ok = rc >= 0 && rc < 2;
  return tr->CommitOrRollback(ok) || !ok ? rc : -1;
}

// The same for a result that may also be a warning's flags (0x1000 canceled):
// kept unless negative or canceled.
[[nodiscard]] int32_t SettleUnlessCanceled(CQVTr* tr, int32_t rc) {
  // Any positive result without the canceled bit counts as success here. A 2 is committed, while
  // Settle would roll it back; 0x1001 carries the canceled flag, so it is rolled back and returned
  // unchanged.
  const bool ok = !(rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled)));
  return tr->CommitOrRollback(ok) || !ok ? rc : -1;
}

}  // namespace

// A node cannot follow itself, so that request is refused before a connection is opened. The
// result is folded to 0 or -1, which means that a move that matched no row (100) is reported as a
// failure too.
int32_t COstrelCmpRootFcd::MoveNode(int32_t nodeNo, int32_t parent, int32_t after) {
  if (nodeNo == after) return -1;
  OwnRepository own(OwnRepository::Write);
  if (!own.Get()) return -1;
  CDOstrelNode t;
  t.SetTransObject(own.Get());
  int32_t rc = Settle(own.Get(), t.MoveNode(nodeNo, parent, after));
  t.ClearTransObject();
  return rc >= 0 && rc < 2 ? 0 : -1;
}

// Stores only the links that changed, since the order is kept as each node's predecessor. From A,
// B, C to A, C, B, node A still has no predecessor and is skipped, C changes from B to A, and B
// from A to C, so two rows are written. Returns 1 when no link changed.
int32_t COstrelCmpRootFcd::SortFolder(NODE*, const std::vector<NODE*>& newOrder, const std::vector<NODE*>& oldOrder) {
  std::map<const NODE*, const NODE*> before;
  const NODE* prev = nullptr;
  for (const NODE* n : oldOrder) {
    before[n] = prev;
    prev = n;
  }
  // The rows are collected before the write connection is opened, so the repository is held only
  // for the update, and not at all when the order is the same.
  CDOstrelNode t;
  prev = nullptr;
  for (const NODE* n : newOrder) {
    auto it = before.find(n);
    // A node missing from the old order also gets a row, as there is no earlier predecessor to
    // compare it with.
    if (it == before.end() || it->second != prev) {
      auto* r = t.AddRow();
      if (!r) return -1;
      t.SetCol(r->ind_node_no, r->node_no, n->GetNodeNo());
      t.SetColOrNull(r->ind_prev_node_no, r->prev_node_no, prev ? prev->GetNodeNo() : -1);
    }
    prev = n;
  }
  if (t.RowCount() == 0) return 1;
  OwnRepository own(OwnRepository::Write);
  if (!own.Get()) return -1;
  // The connection is attached only now, after the rows were added; it has to be detached again
  // before own goes out of scope.
  t.SetTransObject(own.Get());
  int64_t affected = 0;
  int32_t rc = t.Update(affected, CDOstrelNode::UpdatePrevNodeNoRowID);
  t.ResetRows();
  t.ClearTransObject();
  return SettleUnlessCanceled(own.Get(), rc);
}

int32_t COstrelCmpRootFcd::UpdateNodeName(int32_t nodeNo, const std::string& name) {
  OwnRepository own(OwnRepository::Write);
  if (!own.Get()) return 0xFFFF;
  CDOstrelNode t;
  t.SetTransObject(own.Get());
  // The status is kept before the table object is detached, and Settle then decides the
  // transaction: a name update that reports no data is rolled back and comes back as 100.
  int16_t rc = t.UpdateNodeName(nodeNo, name.c_str());
  t.ClearTransObject();
  return Settle(own.Get(), rc);
}

// The stored settings of a result-set pair are removed in both directions by one call, so the
// order of rsOid0 and rsOid1 does not matter to the caller.
int32_t COstrelCmpRootFcd::ClearSettings(const CMPTYPE& type, int32_t rsOid0, int32_t rsOid1) {
  OwnRepository own(OwnRepository::Write);
  if (!own.Get()) return -1;
  CDOstrelColumnCmp t(own.Get());
  int16_t rc = t.DeletePairKindBothWays(type.GetCD(), rsOid0, rsOid1);
  t.ClearTransObject();
  // A delete that warned is not trusted with the user's settings.
  const bool ok = rc == SQL_SUCCESS || rc == SQL_NO_DATA;
  // The status is returned even when the delete was rolled back, so a 1 from here means that
  // nothing was cleared, while 100 means a committed delete that found no rows. The cast keeps the
  // failed commit in the same 16-bit type as rc.
  return own.Get()->CommitOrRollback(ok) || !ok ? rc : int16_t(SQL_ERROR);
}

// ---- shared sort ---------------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::GetSharedCmprsnSortRsOid(const CMPTYPE& type) {
  // The type's ID indexes m_sharedSort, so it is checked before the record is touched. A return of
  // -1 stands both for a failure and for a comparison with no sort side stored; only the record's
  // m_bLoaded tells the two apart.
  if (type.GetID() >= CMPTYPE_COUNT) return -1;
  tagSharedSort& rec = m_sharedSort[type.GetID()];
  // The lock is held through the whole read, so callers that ask for the same type at once wait
  // for the first one and then take its cached answer instead of reading again.
  std::lock_guard g(*rec.m_pLock);
  if (rec.m_bLoaded) return rec.m_nRsOid;
  if (m_nSharedCmprsnOid < 0) return -1;
  // A read, almost always: comparisons ask for it on their workers while
  // holding the type's lock, so it does not wait for the repository's
  // write lock (a writer waiting for that type's lock would stall both).
  OwnRepository own;
  if (!own.Get()) return -1;
  CDOstrelComparisonCmpType t;
  t.SetTransObject(own.Get());
  uint64_t count = 0;
  bool canceled = false;
  int16_t rc = t.Retrieve(type.GetCD(), m_nSharedCmprsnOid, count, canceled);
  int32_t sortRs = -1;
  // The first use of a type finds no row. One is inserted with a null sort side, so that
  // UpdateSharedCmprsnSortSide later has a row to update.
  if (rc == SQL_NO_DATA || (QVSqlOk(rc) && count == 0)) {
    auto* r = t.AddRow();
    int64_t affected = 0;
    // Preset to a failure, so that an AddRow that returned null ends in the same rollback and -1
    // as a failed insert.
    rc = -1;
    if (r) {
      t.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, type.GetCD());
      t.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, m_nSharedCmprsnOid);
      t.SetColNull(r->ind_sort_rs_oid, r->sort_rs_oid);
      rc = t.UpdateRow(affected, r, 0x1);
    }
    if (Settle(own.Get(), rc) < 0) rc = -1;
    t.ClearTransObject();
    if (QVSqlFailed(rc)) return -1;
  } else if (QVSqlFailed(rc)) {
    t.ClearTransObject();
    return -1;
  } else {
    // Duplicate rows are reported but do not stop the read: the first row is used.
    if (count > 1) {
      std::string text = std::string("Table: ") + t.GetSQLTableName() +
                         "\nExpected no or 1 row, retrieve returned " + std::to_string(count) +
                         " rows\n\ncmp_type_cd: " + type.GetCD() +
                         "\ncmprsn_oid: " + std::to_string(m_nSharedCmprsnOid);
      CQVMsg::Get().SetLastMessage(3, text.c_str(), 0, "GetSharedCmprsnSortRsOid", -1);
    }
    auto* r = t.GetRow(0);
    if (r->ind_sort_rs_oid != SQL_NULL_DATA) sortRs = r->sort_rs_oid;
    t.ClearTransObject();
    // A read's commit ends its transaction: the repository file stays unlocked for others.
    if (!own.Get()->CommitOrRollback(true)) return -1;
  }
  std::list<tagSortBy> columns;
  // Sort columns belong to a stored side. With a null side the list stays empty and the second
  // read is skipped.
  if (sortRs >= 0) {
    CDOstrelComparisonSort sort;
    sort.SetTransObject(own.Get());
    rc = sort.Retrieve(type.GetCD(), m_nSharedCmprsnOid, sortRs, count, canceled);
    if (rc != 0 && rc != 1 && rc != SQL_NO_DATA) {
      sort.ClearTransObject();
      return -1;
    }
    sort.GetSortBy(columns);
    sort.ClearTransObject();
    if (!own.Get()->CommitOrRollback(true)) return -1;
  }
  // The record is filled only after the reads and commits have succeeded. Every earlier return
  // leaves m_bLoaded false, so the next call tries again.
  rec.m_bLoaded = true;
  rec.m_nRsOid = sortRs;
  rec.m_vColumns = std::move(columns);
  return rec.m_nRsOid;
}

void COstrelCmpRootFcd::GetSharedCmprsnSortBy(const CMPTYPE& type, std::list<tagSortBy>& out) {
  // Answers from the cache alone and never reads the repository. Until GetSharedCmprsnSortRsOid
  // has loaded the type, the caller gets an empty list, which looks the same as no sort columns.
  out.clear();
  if (type.GetID() >= CMPTYPE_COUNT) return;
  tagSharedSort& rec = m_sharedSort[type.GetID()];
  std::lock_guard g(*rec.m_pLock);
  if (rec.m_bLoaded) out = rec.m_vColumns;
}

int32_t COstrelCmpRootFcd::UpdateSharedCmprsnSortBy(const CMPTYPE& type, int side,
                                                    const std::list<tagSortBy>& columns) {
  // Both lambdas capture by reference, which holds because WriteSharedSort runs them before it
  // returns. The second replaces the whole cached list, matching what the first wrote.
  return WriteSharedSort(
      type, side,
      [&](CDOstrelComparisonSort& sort, int32_t rs) {
        return sort.UpdateSortBy(type.GetCD(), m_nSharedCmprsnOid, rs, columns);
      },
      [&](std::list<tagSortBy>& cached) { cached = columns; });
}

// Writes shared sort rows of the side on a connection of its own, concluded
// by the status; a success then changes the type's cached columns, when read.
int32_t COstrelCmpRootFcd::WriteSharedSort(const CMPTYPE& type, int side,
                                           const std::function<int32_t(CDOstrelComparisonSort&, int32_t)>& write,
                                           const std::function<void(std::list<tagSortBy>&)>& cache) {
  if (type.GetID() >= CMPTYPE_COUNT) return -1;
  OwnRepository own(OwnRepository::Write);
  if (!own.Get()) return -1;
  CDOstrelComparisonSort sort;
  sort.SetTransObject(own.Get());
  int32_t rc = write(sort, GetSharedRsOid(side));
  sort.ClearTransObject();
  const bool ok = own.Get()->CommitOrRollback(COstrelOwnRepository::IsOk(rc));
  if (!ok && COstrelOwnRepository::IsOk(rc)) rc = -1;
  if (ok) {
    tagSharedSort& rec = m_sharedSort[type.GetID()];
    std::lock_guard g(*rec.m_pLock);
    // A record not loaded yet is left alone: its first read will fetch the rows just committed.
    if (rec.m_bLoaded) cache(rec.m_vColumns);
  }
  return rc;
}

int32_t COstrelCmpRootFcd::UpdateSharedCmprsnSortSide(const CMPTYPE& type, int32_t rsOid) {
  if (type.GetID() >= CMPTYPE_COUNT) return -1;
  tagSharedSort& rec = m_sharedSort[type.GetID()];
  std::lock_guard g(*rec.m_pLock);
  // Needs an earlier successful GetSharedCmprsnSortRsOid, which makes sure that the row exists and
  // the cache is filled.
  if (!rec.m_bLoaded || m_nSharedCmprsnOid < 0) return -1;
  int32_t rc = -1;
  {
    // The inner block ends the write connection before the columns are read below through a pooled
    // one.
    OwnRepository own(OwnRepository::Write);
    if (!own.Get()) return -1;
    CDOstrelComparisonCmpType t;
    t.SetTransObject(own.Get());
    if (auto* r = t.AddRow()) {
      t.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, type.GetCD());
      t.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, m_nSharedCmprsnOid);
      t.SetColOrNull(r->ind_sort_rs_oid, r->sort_rs_oid, rsOid);
      int64_t affected = 0;
      rc = t.UpdateRow(affected, r, CDOstrelComparisonCmpType::UpdateSortRsOidID, 0x2);
    }
    t.ResetRows();
    t.ClearTransObject();
    if (!own.Get()->CommitOrRollback(COstrelOwnRepository::IsOk(rc)) && COstrelOwnRepository::IsOk(rc)) rc = -1;
  }
  // A failed update leaves the cached side and columns as they were, in step with the rolled-back
  // row.
  if (!COstrelOwnRepository::IsOk(rc)) return rc;
  std::list<tagSortBy> columns;
  // A negative side means no sort, so nothing is read and the cached list becomes empty.
  if (rsOid >= 0) {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
    if (!tr) return -1;
    CDOstrelComparisonSort sort;
    sort.SetTransObject(tr);
    uint64_t count = 0;
    bool canceled = false;
    int16_t got = sort.Retrieve(type.GetCD(), m_nSharedCmprsnOid, rsOid, count, canceled);
    sort.GetSortBy(columns);
    sort.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(tr, 0);
    if (got != 0 && got != 1 && got != SQL_NO_DATA) return -1;
  }
  rec.m_nRsOid = rsOid < 0 ? -1 : rsOid;
  rec.m_vColumns = std::move(columns);
  return rc;
}

int32_t COstrelCmpRootFcd::UpdateSharedCmprsnSortType(const CMPTYPE& type, int side, const std::string& column,
                                                      bool ascending) {
  return WriteSharedSort(
      type, side,
      [&](CDOstrelComparisonSort& sort, int32_t rs) {
        return sort.UpdateAscending(type.GetCD(), m_nSharedCmprsnOid, rs, column.c_str(), ascending);
      },
      [&](std::list<tagSortBy>& cached) {
        // Only the direction of the first column with this name changes; its place in the sort
        // order stays. A name that is not cached changes nothing.
        for (tagSortBy& c : cached)
          if (c.m_strColumnName == column) {
            c.m_bAscending = ascending;
            break;
          }
      });
}

// ---- saved tabs ----------------------------------------------------------------------------------

bool COstrelCmpRootFcd::AddSaveItem(const tagOpenTab& t, int32_t bookmarkNo) {
  // Adds rows to the held tables only; SaveOpenTabs writes them afterwards. The item and its
  // column pairs share bookmark number and position, which ties them together when they are read
  // back.
  CDOstrelOpen::tagBUF* row = m_pOpen->AddItem(bookmarkNo, t.m_nPosition, t.m_szView, t.m_szMainView, t.m_bBrowser,
                                               t.m_nNodeNo, t.m_strVirtualName.c_str(), t.m_nVirtualParentNo);
  if (!row) return false;
  row->retrieve_ind = t.m_nRetrieve;
  // The value is assigned directly and not through SetCol, so its length indicator has to be set
  // by hand, or the column could still count as null.
  row->ind_retrieve_ind = sizeof row->retrieve_ind;
  m_pOpen->SetRowFilterMask(row, t.m_nRowFilterMask);
  m_pOpen->SetColFilterMask(row, t.m_nColFilterMask);
  for (const auto& [col1, col2] : t.m_vColPairs)
    if (!m_pOpenRowFilter->AddColPair(bookmarkNo, t.m_nPosition, col1, col2)) return false;
  return true;
}

int32_t COstrelCmpRootFcd::SaveOpenTabs(const std::vector<tagOpenTab>& tabs, int32_t current) {
  // With no home bookmark or no connected repository there is nowhere to save. That is reported as
  // 0, not as an error.
  if (m_nHomeBookmarkNo < 0) return 0;
  OwnRepository own(OwnRepository::Write);
  if (!own.Get() || !own.Get()->IsConnected()) return 0;
  CQVTr* tr = own.Get();
  m_pOpen->SetTransObject(tr);
  m_pOpenRowFilter->SetTransObject(tr);
  m_doDsCmp.SetTransObject(tr);
  // Every exit after this point goes through leave. The three tables are members that outlive own,
  // so they must let go of its connection before it ends, and their rows are dropped on success
  // and failure alike. A null failure text rolls back without adding a message.
  auto leave = [&](int32_t rc, const char* failure) {
    if (rc == 0) {
      if (!tr->CommitOrRollback(true)) rc = -1;
    } else {
      if (failure)
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, failure, "Update Error", 0, "SaveOpenState");
      tr->Rollback();
    }
    m_pOpen->ResetRows();
    m_pOpenRowFilter->ResetRows();
    m_pOpen->ClearTransObject();
    m_pOpenRowFilter->ClearTransObject();
    m_doDsCmp.ClearTransObject();
    return rc;
  };
  // The old tabs go in the same transaction as the new ones come: a failure
  // on the way leaves the saved tabs as they were.
  if (m_pOpenRowFilter->Delete(m_nHomeBookmarkNo) < 0 || m_pOpen->Delete(m_nHomeBookmarkNo) < 0)
    return leave(-1, nullptr);
  // The tables may still hold rows read when the comparison was opened; dropped here, so that
  // Update writes just the tabs added below.
  m_pOpen->ResetRows();
  m_pOpenRowFilter->ResetRows();
  bool currentSaved = false;
  for (const tagOpenTab& t : tabs) {
    if (!AddSaveItem(t, m_nHomeBookmarkNo)) return leave(-1, "Failed to save currently open tabs");
    if (t.m_nPosition == current) currentSaved = true;
  }
  int64_t affected = 0;
  int32_t rc = m_pOpen->Update(affected);
  if (rc < 0) return leave(-1, "Failed to save currently open tabs");
  rc = m_pOpenRowFilter->Update(affected);
  if (rc < 0) return leave(-1, "Failed to save currently open tabs row filter vector");
  // The selection is stored only if its tab was saved. With tabs at positions 0, 1 and 3 and
  // current 2, -1 is stored instead of a position that has no item.
  if (m_doDsCmp.UpdateSelectedItem(static_cast<int16_t>(currentSaved ? current : -1)) < 0)
    return leave(-1, "Failed to save current tab selection");
  return leave(0, nullptr);
}
