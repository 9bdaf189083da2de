// Opening a comparison root: both sides connect on threads of their own, then
// the rows of the data-source pair are found or created and the tree rows and
// saved tabs are read.
#include <sstream>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/framemsg.h"
#include "tlymmn/workspace/treemsg.h"

namespace {

// The open roots' data-source pairs, claimed by the opening that checked them.
std::mutex g_lockDsPairs;
// Guarded by g_lockDsPairs. ClaimDsPair calls through the keys, so an entry must be erased before
// its facade is destroyed.
std::map<const COstrelCmpRootFcd*, std::pair<int32_t, int32_t>> g_mapDsPairs;
// Atomic because it is set by SetTreeWindow and read by an opening on its worker thread. Null
// means that there is no tree to tell.
std::atomic<plt::Window*> g_pTreeWindow{nullptr};

// Allocated by OpenCmpRootExec, one for each side, and freed by SetConnectionProc once its thread
// runs.
struct tagConnectParam {
  COstrelCmpRootFcd* fcd;
  int side;
};

std::string RootNameLink(const NODE* node) {
  std::string link;
  if (node) node->GetNameAsLink(link, nullptr);
  return link;
}

// A positive result is a warning and still opens the root, unless it carries the canceled flag.
bool IsOpenSuccess(int32_t rc) { return rc == 0 || (rc > 0 && !(rc & CQVThread::ResultCanceled)); }

// "first line", a blank line and the pair lined up.
std::string PairMessage(const char* first, int32_t d0, int32_t d1) {
  std::ostringstream os;
  os << first << "\n\nds_oid:       " << d0 << "\nds_oid_other: " << d1;
  return os.str();
}

void SqlError(const std::string& text) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "SetDataSourceXRefInfo");
}

// Takes the pointer by reference and clears it, so giving back the same slot twice does nothing
// the second time.
void GiveBackList(COstrelDsList*& list) {
  if (!list) return;
  if (list->IsConnected()) list->Disconnect();
  delete list;
  list = nullptr;
}

}  // namespace

void COstrelCmpRootFcd::SetTreeWindow(plt::Window* window) { g_pTreeWindow = window; }

// ---- opening -----------------------------------------------------------------------------------

void COstrelCmpRootFcd::GiveBackLists() {
  for (COstrelDsList*& list : m_pHandedLists) GiveBackList(list);
}

// Takes over both lists whatever the outcome: the caller must not use them afterwards. Returns 0
// when the opening thread started, 1 when an opening was already running and -1 when no thread
// could be started. A null array is allowed and hands over nothing.
int32_t COstrelCmpRootFcd::OpenCmpRoot(COstrelDsList* const lists[2]) {
  if (IsOpening()) {
    // The running opening has lists of its own; these go back at once.
    for (int side = 0; lists && side < 2; ++side) {
      // The array's elements are const pointers, so a local copy is needed for GiveBackList to
      // clear.
      COstrelDsList* list = lists[side];
      GiveBackList(list);
    }
    return 1;
  }
  // Lists left from an earlier opening are freed before their slots are overwritten.
  GiveBackLists();
  for (int side = 0; lists && side < 2; ++side) m_pHandedLists[side] = lists[side];
  m_bCanceling = false;
  // The lists are given back once both sides have connected on their own.
  if (!StartOpeningThread([this](CQVThread*) { return static_cast<int32_t>(OpenCmpRootProc(this)); })) {
    // OpenCmpRootProc, which normally gives the lists back, never runs in this case.
    GiveBackLists();
    if (m_pRoot) m_pRoot->ReleaseFcd();
    return -1;
  }
  return 0;
}

// Only signals and returns at once. The opening looks at the signal after both side threads have
// ended, so a connection attempt in progress is waited for first.
void COstrelCmpRootFcd::CancelCmpRootOpen() {
  if (!IsOpening()) return;
  m_bCanceling = true;
  m_pOpenThread->SignalStop();
}

bool COstrelCmpRootFcd::IsCancelingCmpRootOpen() const {
  return IsOpening() && m_pOpenThread->IsStopSignaled();
}

uint32_t COstrelCmpRootFcd::OpenCmpRootProc(void* param) {
  auto* fcd = static_cast<COstrelCmpRootFcd*>(param);
  const int32_t rc = fcd->OpenCmpRootExec();
  // OpenCmpRootExec has joined both side threads by now, so neither of them can still be using a
  // list.
  fcd->GiveBackLists();
  return static_cast<uint32_t>(rc);
}

uint32_t COstrelCmpRootFcd::SetConnectionProc(void* param) {
  // The thread owns its parameter block from here, so it is freed on every way out of
  // SetConnection.
  std::unique_ptr<tagConnectParam> p(static_cast<tagConnectParam*>(param));
  return static_cast<uint32_t>(p->fcd->SetConnection(p->side));
}

// Runs on the opening thread: connects both sides in parallel, then has OnConnectAll prepare the
// repository rows, and reports the end to the parent window. On failure the pair's claim and the
// root's hold on this facade are given up.
int32_t COstrelCmpRootFcd::OpenCmpRootExec() {
  NODE* root = m_pRoot;
  int32_t rc = 0;
  // The root shows the state of the opening it holds, never of another.
  if (root && root->GetFcd() == this) root->SetActiveType(NODEACTIVETYPE::Connecting);
  NotifyParentWindow(CCmpRootOpenBeginMsg{root}, true);
  std::unique_ptr<CQVThread> threads[2];
  for (int side = 0; side < 2 && rc == 0; ++side) {
    auto* param = new tagConnectParam{this, side};
    threads[side] = std::make_unique<CQVThread>(&SetConnectionProc, param, CQVThread::GetWorkerThread(), 0);
    // Both threads are created suspended and resumed only when both exist. If the second cannot be
    // created, the first has not begun to connect and there is nothing to wait for.
    if (!CreateThreadSuspend(threads[side].get())) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create connect DBMS comparison thread", "Create Thread",
                                   0, "OpenCmpRootExec");
      delete param;
      threads[side].reset();
      if (side == 1) {
        // Side 0's thread never ran: its parameter block is still ours.
        threads[0].reset();
      }
      rc = -1;
    }
  }
  if (rc == 0) {
    for (auto& t : threads) ResumeThread(t.get());
    for (auto& t : threads) t->Join();
    for (auto& t : threads)
      if (static_cast<int32_t>(t->GetExitCode()) < 0) rc = -1;
  }
  for (auto& t : threads) t.reset();
  CQVThread* self = CQVThread::GetWorkerThread();
  // A stop signal outranks the connection result, even if both sides connected. Without a
  // repository connection the next branch is skipped, and the opening succeeds with the sides
  // alone.
  if (self && self->IsStopSignaled())
    rc = OPEN_CANCELED;
  else if (IsOpenSuccess(rc) && COstrelComFcd::Get()->IsConnectedToRepository()) {
    rc = OnConnectAll();
    if (IsOpenSuccess(rc)) SetRepositoryPool();
  }
  NotifyParentWindowOnThreadExit(CCmpRootOpenEndMsg{rc, root});
  if (!IsOpenSuccess(rc)) {
    // Frees the pair for another opening. Nothing happens if this facade never got as far as
    // claiming it.
    UnclaimDsPair();
    if (root) ReleaseRootAfterFailure(root);
  }
  return rc;
}

void COstrelCmpRootFcd::ReleaseRootAfterFailure(NODE* root) {
  // A root closed while it opened was let go of by its closer, and may hold
  // the facade of a later opening: that is not this opening's to clear.
  std::lock_guard g(m_lockRootUse);
  if (m_bClosing.load() || root->GetFcd() != this) return;
  root->ClearActiveType();
  root->ReleaseFcd();
}

// Returns an empty string when the pair is claimed, otherwise the name of the root that holds it.
// Check and claim happen under one lock, so two openings of the same pair cannot both pass.
std::string COstrelCmpRootFcd::ClaimDsPair(int32_t a, int32_t b) {
  std::lock_guard g(g_lockDsPairs);
  for (const auto& [fcd, pair] : g_mapDsPairs) {
    // A closed facade keeps its claim until it goes, some time after its
    // close; only one that still opens may still write the pair's rows.
    if (fcd == this || (fcd->IsClosing() && !fcd->IsOpening())) continue;
    // The order of the sides does not matter: an open comparison of 3 with 7 also blocks 7 with 3.
    if ((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a))
      return RootNameLink(fcd->GetCmpRoot());
  }
  g_mapDsPairs[this] = {a, b};
  return {};
}

void COstrelCmpRootFcd::UnclaimDsPair() {
  std::lock_guard g(g_lockDsPairs);
  g_mapDsPairs.erase(this);
}

// The repository part of an opening, run after both sides have connected. The steps build on each
// other: the cross reference supplies the shared result sets, these give the comparison's number,
// and only then are tree rows and saved tabs read.
int32_t COstrelCmpRootFcd::OnConnectAll() {
  COstrelDsList* ds[2] = {GetDs(0), GetDs(1)};
  if (!ds[0] || !ds[1]) return -1;
  int32_t d0 = GetDsOid(0), d1 = GetDsOid(1);
  std::string other = ClaimDsPair(d0, d1);
  if (!other.empty()) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::WARNING,
        QVFormatMessage("Can not open DBMS comparison because equivalent DBMS comparison %1!s! is already open",
                        {other})
            .c_str(),
        "Open DBMS Comparison", 0, "OnConnectAll");
    return -1;
  }
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return -1;
  // Used for each failure from here on, because the pooled connection must go back on every path.
  // Only the successful end releases it with the Committed flag.
  auto fail = [&] {
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
    return -1;
  };
  NODE* root = m_pRoot;
  if (root && root->GetFcd() == this) root->SetActiveType(NODEACTIVETYPE::Retrieving);
  CQVMsg::Get().LogStatus(QVFormatMessage("Retrieving %1!s! items", {RootNameLink(root)}).c_str());
  if (SetDataSourceXRefInfo(tr, d0, d1) != 0) return fail();
  // Uses m_nSharedRsOid and m_nSharedRsOidOther, which SetDataSourceXRefInfo has just set, so the
  // two calls cannot change places.
  int32_t cmprsn = SetResultsetXRefInfo(tr, m_nSharedRsOid, m_nSharedRsOidOther, false);
  if (cmprsn < 0) {
    Rollback(tr, false);
    return fail();
  }
  if (QVSqlFailed(Commit(tr, false))) return fail();
  // Set only after the commit, so the shared sort methods, which refuse a negative number, do not
  // work with one that was rolled back.
  m_nSharedCmprsnOid = cmprsn;
  uint64_t count = 0;
  m_pNode->SetTransObject(tr);
  int16_t got = m_pNode->Retrieve(d0, d1, count);
  m_pNode->ClearTransObject();
  if (got != 0 && got != 1 && got != SQL_NO_DATA) return fail();
  // A command-line run restores no tabs, so the saved ones are not read.
  if (!COstrelAppFcd::Get()->IsCommandLineRun()) {
    m_pOpen->SetTransObject(tr);
    got = m_pOpen->RetrieveCmpOid(m_nCmpOid, count);
    m_pOpen->ClearTransObject();
    if (got != 0 && got != 1 && got != SQL_NO_DATA) return fail();
    m_pOpenRowFilter->SetTransObject(tr);
    got = m_pOpenRowFilter->RetrieveCmpOid(m_nCmpOid, count);
    m_pOpenRowFilter->ClearTransObject();
    if (got != 0 && got != 1 && got != SQL_NO_DATA) return fail();
  }
  // Ends the reads' transaction: a repository file stays unlocked for others.
  if (QVSqlFailed(Commit(tr, false))) return fail();
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  // The facade goes with the message, so that the tree loads only a root
  // that still holds it.
  if (plt::Window* tree = g_pTreeWindow.load()) {
    const CTreeLoadCmpRootMsg loaded{root, static_cast<COstrelFcd*>(this)};
    if (CQVThread::IsWorkerThread())
      plt::Post(tree->GetSafeHwnd(), loaded);
    else
      plt::Send(tree->GetSafeHwnd(), loaded);
  }
  IsFunctionSupported(67);
  IsFunctionSupported(1654);
  return 0;
}

// ---- cross references --------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::SetResultsetXRefInfo(CQVTr* repository, int32_t rsOid, int32_t rsOidOther,
                                                bool fillDefaults) {
  CQVTr* const sides[2] = {GetDs(0), GetDs(1)};
  // m_svcComparison is shared by all callers of this facade; the lock makes a find-or-create
  // complete before the next one begins.
  std::lock_guard g(m_lockXRef);
  bool created = false;
  return m_svcComparison.InitGetCmprsnOid(repository, sides, rsOid, rsOidOther, created, fillDefaults ? 1 : 0);
}

// Inserts the shared result sets without committing; the caller commits or rolls back. If the
// second insert fails, ids[0] is already set, so the ids count only when 0 is returned. A source
// compared with itself gets one row, whose number is used for both sides.
int32_t COstrelCmpRootFcd::AddSharedResultSet(CQVTr* repository, int32_t ids[2], bool sameDs) {
  ids[0] = ids[1] = -1;
  CDOstrelResultSet rs(repository);
  for (int side = 0; side < (sameDs ? 1 : 2); ++side) {
    auto* row = rs.AddRow();
    int64_t affected = 0;
    int16_t rc = -1;
    if (row) {
      rs.SetCol(row->ind_rs_type_cd, row->rs_type_cd, RSTYPE::SHARED.GetCD());
      rc = rs.UpdateRow(affected, row, 0);
    }
    if (QVSqlFailed(rc)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to insert a shared rs_oid", "SQL Error", 0,
                                   "AddSharedResultSet");
      rs.ClearTransObject();
      return -1;
    }
    ids[side] = row->rs_oid;
  }
  if (sameDs) ids[1] = ids[0];
  rs.ClearTransObject();
  return 0;
}

// Creates the root folder or the home bookmark and stores its number in row 0 of m_doDsCmp, which
// must be loaded already. Node and reference are committed together, so neither is kept without
// the other.
int32_t COstrelCmpRootFcd::AddDsCmpNode(CQVTr* repository, bool root) {
  auto* row = m_doDsCmp.GetRow(0);
  if (!row) return -1;
  int32_t nodeNo = -1;
  if (root) {
    int32_t cmprsnOid = -1, rsOid[2];
    nodeNo = InsertFolderNode(repository, NODE_NAME_ROOT, -1, -1, NODETYPE::COMPARISON_ROOT, cmprsnOid, rsOid);
  } else {
    nodeNo = InsertBookmark(repository, NODE_NAME_HOME_BOOKMARK, -1, -1);
  }
  if (nodeNo < 0) {
    Rollback(repository, true);
    return -1;
  }
  if (root) {
    m_doDsCmp.SetCol(row->ind_root_node_no, row->root_node_no, nodeNo);
    m_doDsCmp.SetCol(row->ind_sel_node_no, row->sel_node_no, nodeNo);
  } else {
    m_doDsCmp.SetCol(row->ind_home_bookmark_no, row->home_bookmark_no, nodeNo);
  }
  m_doDsCmp.SetRowStatus(row, ROW_STATUS::DataModified);
  int64_t affected = 0;
  int16_t rc = m_doDsCmp.Update(affected);
  // The affected count is checked as well, since an update that matches no row can end without an
  // error.
  if (QVSqlOk(rc) && affected == 1 && QVSqlOk(Commit(repository, true))) return 0;
  Rollback(repository, true);
  // The held row is set back to null to agree with the repository after the rollback.
  if (root) {
    m_doDsCmp.SetColNull(row->ind_root_node_no, row->root_node_no);
    m_doDsCmp.SetColNull(row->ind_sel_node_no, row->sel_node_no);
  } else {
    m_doDsCmp.SetColNull(row->ind_home_bookmark_no, row->home_bookmark_no);
  }
  std::ostringstream os;
  os << "Failed to update data source comparison row\n\ncmp_oid: " << m_nCmpOid;
  SqlError(os.str());
  return -1;
}

// Finds the rows of a data-source pair or creates them, and leaves their numbers in m_nCmpOid,
// m_nSharedRsOid, m_nSharedRsOidOther, m_nRootNodeNo and m_nHomeBookmarkNo. Returns 0 or -1.
int32_t COstrelCmpRootFcd::SetDataSourceXRefInfo(CQVTr* repository, int32_t d0, int32_t d1) {
  if (!repository) return -1;
  m_doDsCmp.SetTransObject(repository);
  m_doDsXRef.SetTransObject(repository);
  auto leave = [&](int32_t rc) {
    m_doDsXRef.ClearTransObject();
    m_doDsCmp.ClearTransObject();
    return rc;
  };
  uint64_t count = 0;
  int16_t rc = m_doDsXRef.Retrieve(d0, d1, count);
  if (rc != 0 && rc != 1 && rc != SQL_NO_DATA) return leave(-1);
  if (count > 1) {
    std::ostringstream os;
    os << "Expected no or 1 rows, retrieve returned " << count << " rows\n\nds_oid: " << d0
       << "\nds_oid_other: " << d1;
    CQVMsg::Get().SetLastMessage(3, os.str().c_str(), 0, "SetDataSourceXRefInfo", -1);
    return leave(-1);
  }
  bool same = d0 == d1;
  if (count == 1) {
    auto* x = m_doDsXRef.GetRow(0);
    bool missing0 = x->ind_shared_rs_oid == SQL_NULL_DATA;
    bool missing1 = !same && x->ind_shared_rs_oid_other == SQL_NULL_DATA;
    if (x->ind_shared_rs_oid == SQL_NULL_DATA || x->ind_shared_rs_oid_other == SQL_NULL_DATA) {
      int32_t ids[2];
      if (AddSharedResultSet(repository, ids, same) != 0) {
        Rollback(repository, true);
        return leave(-1);
      }
      int64_t affected = 0;
      if (missing0) {
        m_doDsXRef.SetCol(x->ind_shared_rs_oid, x->shared_rs_oid, ids[0]);
        if (same) m_doDsXRef.SetCol(x->ind_shared_rs_oid_other, x->shared_rs_oid_other, ids[0]);
        // A pair is stored in both directions, so a repaired number is written to the row itself
        // and to its mirror, where the sides are swapped.
        if (QVSqlFailed(m_doDsXRef.UpdateRow(affected, x, CDOstrelDsXRef::UpdateSharedRsOidID, 0x2)) ||
            QVSqlFailed(m_doDsXRef.UpdateRow(affected, x, CDOstrelDsXRef::UpdateSharedRsOidMirrorID, 0x2))) {
          Rollback(repository, true);
          SqlError(PairMessage("Error fixing missing shared_rs_oid", d0, d1));
          return leave(-1);
        }
      }
      if (missing1) {
        m_doDsXRef.SetCol(x->ind_shared_rs_oid_other, x->shared_rs_oid_other, ids[1]);
        if (QVSqlFailed(m_doDsXRef.UpdateRow(affected, x, CDOstrelDsXRef::UpdateSharedRsOidOtherID, 0x2)) ||
            QVSqlFailed(m_doDsXRef.UpdateRow(affected, x, CDOstrelDsXRef::UpdateSharedRsOidOtherMirrorID, 0x2))) {
          Rollback(repository, true);
          SqlError(PairMessage("Error fixing missing shared_rs_oid_other", d0, d1));
          return leave(-1);
        }
      }
      if (QVSqlFailed(Commit(repository, true))) return leave(-1);
    }
    int32_t cmp = x->cmp_oid;
    rc = m_doDsCmp.Retrieve(cmp, count);
    if (rc != 0 && rc != 1 && rc != SQL_NO_DATA) return leave(-1);
    // The cross reference names this row, so finding none is an error here and not a reason to
    // create one.
    if (count != 1) {
      std::ostringstream os;
      os << "Expected to find one data source comparison row, found " << count << " rows\n\ncmp_oid: " << cmp;
      CQVMsg::Get().SetLastMessage(3, os.str().c_str(), 0, "SetDataSourceXRefInfo", -1);
      return leave(-1);
    }
    m_nCmpOid = cmp;
    m_nSharedRsOid = x->shared_rs_oid;
    m_nSharedRsOidOther = x->shared_rs_oid_other;
  } else {
    int32_t ids[2];
    if (AddSharedResultSet(repository, ids, same) != 0) {
      Rollback(repository, true);
      return leave(-1);
    }
    m_doDsCmp.ResetRows();
    auto* doc = m_doDsCmp.AddRow();
    int64_t affected = 0;
    if (!doc || QVSqlFailed(m_doDsCmp.UpdateRow(affected, doc, 0x1))) {
      Rollback(repository, true);
      SqlError("Error inserting data source comparison row");
      return leave(-1);
    }
    int32_t cmp = doc->cmp_oid;
    m_doDsXRef.ResetRows();
    // Two different sources get one row for each direction. For sources 3 and 7 with shared result
    // sets 20 and 21, the rows are (3, 7, 20, 21) and (7, 3, 21, 20). A source compared with
    // itself has a single row, as its mirror would be the same.
    for (int k = 0; k < (same ? 1 : 2); ++k) {
      auto* r = m_doDsXRef.AddRow();
      bool ok = r != nullptr;
      if (ok) {
        m_doDsXRef.SetCol(r->ind_ds_oid, r->ds_oid, k ? d1 : d0);
        m_doDsXRef.SetCol(r->ind_ds_oid_other, r->ds_oid_other, k ? d0 : d1);
        m_doDsXRef.SetCol(r->ind_cmp_oid, r->cmp_oid, cmp);
        m_doDsXRef.SetCol(r->ind_shared_rs_oid, r->shared_rs_oid, ids[k]);
        m_doDsXRef.SetCol(r->ind_shared_rs_oid_other, r->shared_rs_oid_other, ids[1 - k]);
        ok = QVSqlOk(m_doDsXRef.UpdateRow(affected, r, 0x1));
      }
      if (!ok) {
        Rollback(repository, true);
        SqlError(PairMessage("Error inserting data source xref rows", d0, d1));
        return leave(-1);
      }
    }
    m_nCmpOid = cmp;
    m_nSharedRsOid = ids[0];
    m_nSharedRsOidOther = ids[1];
    if (QVSqlFailed(Commit(repository, true))) return leave(-1);
    // Read back, so that the held row carries what the repository has.
    rc = m_doDsCmp.Retrieve(cmp, count);
    if (rc != 0 || count != 1) return leave(-1);
  }
  // Only reads since the last commit: ended, so that the root folders a new
  // tree makes on a connection of their own find the repository unlocked.
  if (QVSqlFailed(Commit(repository, false))) return leave(-1);
  auto* doc = m_doDsCmp.GetRow(0);
  // Noted before AddDsCmpNode sets the indicator; afterwards the row no longer shows that the tree
  // is new.
  bool newTree = doc->ind_root_node_no == SQL_NULL_DATA;
  if (newTree && AddDsCmpNode(repository, true) != 0) return leave(-1);
  // doc points to the row that AddDsCmpNode fills, so it holds the new number as well as one read
  // from the repository.
  m_nRootNodeNo = doc->root_node_no;
  if (doc->ind_home_bookmark_no == SQL_NULL_DATA && AddDsCmpNode(repository, false) != 0) return leave(-1);
  m_nHomeBookmarkNo = doc->home_bookmark_no;
  // Comes last because InitTree adds an open item to the home bookmark, whose number has to be
  // known by then.
  if (newTree && InitTree(repository, m_nRootNodeNo) != 0) return leave(-1);
  return leave(0);
}

int32_t COstrelCmpRootFcd::InitTree(CQVTr* repository, int32_t rootNodeNo) {
  std::string catalogs[2], schemas[2];
  for (int side = 0; side < 2; ++side) GetDefaultPattern(side, catalogs[side], schemas[side]);
  // last is the node that the next folder is placed after, -1 for the first. With tables and views
  // on both sides the order is tables, views, own comparisons; without a common table type the
  // views come first.
  int32_t last = -1, tables = -1, views = -1;
  if (IsCommonTableType(TABLETYPE::TABLE)) {
    if (AddTableRINode(repository, tables, TABLETYPE::TABLE.GetListLabel(), rootNodeNo, last, TABLETYPE::TABLE,
                       catalogs, schemas) != 0)
      return -1;
    last = tables;
  }
  if (IsCommonTableType(TABLETYPE::VIEW)) {
    if (AddTableRINode(repository, views, TABLETYPE::VIEW.GetListLabel(), rootNodeNo, last, TABLETYPE::VIEW,
                       catalogs, schemas) != 0)
      return -1;
    last = views;
  }
  int32_t cmprsnOid = -1, rsOid[2];
  if (InsertFolderNode(repository, NODE_NAME_MY_COMPARISONS, rootNodeNo, last, NODETYPE::COMPARISON_FOLDER,
                       cmprsnOid, rsOid) < 0) {
    Rollback(repository, true);
    return -1;
  }
  // The folders are committed before the selection and the open item are tried, so a failure there
  // cannot undo the tree.
  if (QVSqlFailed(Commit(repository, true))) return -1;
  // The tree opens on the table list (the view list without one); a
  // selection that cannot be stored only costs the first selection.
  const int32_t selected = tables >= 0 ? tables : views;
  if (selected >= 0) {
    // A commit that fails has rolled back already.
    if (UpdateSelectedNode(repository, selected) < 0 || QVSqlFailed(Commit(repository, false)))
      Rollback(repository, false);
  }
  // The home bookmark's one open item: the browser's detail view.
  m_pOpen->SetTransObject(repository);
  m_pOpen->ResetRows();
  // Failing to store this item is not an error of the tree: the change is rolled back and InitTree
  // still returns 0.
  if (m_pOpen->AddItem(m_nHomeBookmarkNo, 0, VIEWID::DETAIL.GetCD(), nullptr, true, -1, nullptr, -1)) {
    int64_t affected = 0;
    if (QVSqlFailed(m_pOpen->Update(affected)) || QVSqlFailed(Commit(repository, true))) Rollback(repository, true);
  }
  // The row is dropped from memory here; OnConnectAll reads the saved items afresh from the
  // repository.
  m_pOpen->ResetRows();
  m_pOpen->ClearTransObject();
  return 0;
}
