/*
 * Reads and writes a comparison root's tree rows through the root's facade. A write runs on one of
 * three connections: a short-lived one settled at once, the insert connection in m_pInsert, or the
 * state save's in m_pState. The insert methods get theirs from BeginInsert and leave the result
 * uncommitted until EndInsert or, within a batch, EndBatch. Between BeginStateSave and
 * EndStateSave the expand and selection updates share one transaction. Connections still open when
 * the store is destroyed are rolled back.
 */
#include "tlymmn/tree/cmproottreestore.h"

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {
// Null for a null root, a root without a facade and a facade of another type alike, so callers
// have one test to make.
COstrelCmpRootFcd* FcdOf(NODE* root) { return root ? dynamic_cast<COstrelCmpRootFcd*>(root->GetFcd()) : nullptr; }

// Commits a success, rolls back anything else and a commit that failed (the
// connection has reported it): 0, or -1.
[[nodiscard]] int32_t Settle(CQVTr* tr, bool ok) {
  if (ok && QVSqlOk(tr->Commit())) return 0;
  tr->Rollback();
  return -1;
}

// Settles a write whose caller has no result to give: a change that was not
// saved is said.
void SettleOrSay(CQVTr* tr, bool ok) {
  // Settle gives -1 both for a requested rollback and for a failed commit; ok tells them apart,
  // and only the failed commit is logged.
  if (Settle(tr, ok) != 0 && ok) CQVMsg::Get().LogError("The comparison tree's changes were not saved");
}
}  // namespace

// Without a comparison facade the three numbers are left untouched, so the result must be checked
// before they are used.
CDOstrelNode* COstrelCmpRootTreeStore::GetNodeRows(NODE* root, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  if (!fcd) return nullptr;
  rootNo = fcd->GetRootNodeNo();
  homeNo = fcd->GetHomeBookmarkNo();
  selectedNo = fcd->GetSelectedNodeNo();
  return fcd->GetNodeDo();
}

int32_t COstrelCmpRootTreeStore::AddFolder(NODE* root, const std::string& name, int32_t parentNo, int32_t prevNo,
                                           int32_t rsOid[2]) {
  rsOid[0] = rsOid[1] = -1;
  COstrelCmpRootFcd* fcd = FcdOf(root);
  // A folder is compared through result sets of its own, stored with it as
  // the folders a new root starts with are: without them its comparison
  // would have no sides to list its items on.
  auto insert = [&](CQVTr* tr) {
    int32_t cmprsn = -1;
    return fcd->InsertFolderNode(tr, name.c_str(), parentNo, prevNo, NODETYPE::COMPARISON_FOLDER, cmprsn, rsOid);
  };
  // In a batch the folder joins the batch's transaction. A failure is only returned here, and the
  // rollback is left to EndBatch.
  if (m_bBatch) return fcd ? insert(m_pInsert->Get()) : -1;
  COstrelOwnRepository own(COstrelOwnRepository::Write);
  if (!fcd || !own.Get()) return -1;
  const int32_t no = insert(own.Get());
  if (Settle(own.Get(), no >= 0) == 0) return no;
  // The insert may have filled these in before the commit failed, and after the rollback they
  // would name rows that do not exist.
  rsOid[0] = rsOid[1] = -1;
  return -1;
}

// The facade is handed no connection here, neither a batch's nor a state save's.
int32_t COstrelCmpRootTreeStore::MoveNode(NODE* root, int32_t nodeNo, int32_t parentNo, int32_t afterNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  return fcd ? fcd->MoveNode(nodeNo, parentNo, afterNo) : -1;
}

std::unique_ptr<CDOstrelNode> COstrelCmpRootTreeStore::RetrieveNodeRows(NODE* root) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  COstrelOwnRepository own;
  if (!fcd || !own.Get()) return nullptr;
  auto rows = std::make_unique<CDOstrelNode>();
  uint64_t count = 0;
  rows->SetTransObject(own.Get());
  const int16_t rc = rows->Retrieve(fcd->GetDsOid(0), fcd->GetDsOid(1), count);
  // The rows outlive this method's connection, so they must let go of it before they are handed
  // out.
  rows->ClearTransObject();
  // Ends the read's transaction: a repository file stays unlocked for others.
  const bool ok = Settle(own.Get(), rc == 0 || rc == 1 || rc == SQL_NO_DATA) == 0;
  // The codes 0 and 1 are ODBC's plain success and success with information. SQL_NO_DATA is
  // accepted too, so a root without rows gives an empty set, while null means a failure.
  return ok ? std::move(rows) : nullptr;
}

void COstrelCmpRootTreeStore::GetSelectedNode(NODE* root, int32_t& parentNo, std::vector<std::string>& names) {
  parentNo = -1;
  names.clear();
  if (COstrelCmpRootFcd* fcd = FcdOf(root)) fcd->GetSelectedNode(parentNo, names);
}

namespace {
// Runs a write on the state save's connection, or on one of its own that
// it settles at once: 0, or -1.
template <class F>
int32_t Write(COstrelDsRepository* state, F write) {
  // A failed write is only reported here. Settling now would also end the state save's earlier
  // writes, so that is left to EndStateSave.
  if (state) return write(state) ? 0 : -1;
  COstrelOwnRepository own(COstrelOwnRepository::Write);
  if (!own.Get()) return -1;
  return Settle(own.Get(), write(own.Get()));
}
}  // namespace

// The node number alone finds the row, so no facade is needed and the root is ignored.
int32_t COstrelCmpRootTreeStore::UpdateExpandInd(NODE*, int32_t nodeNo, bool expanded) {
  return Write(m_pState, [&](CQVTr* tr) {
    CDOstrelNode t;
    t.SetTransObject(tr);
    const int16_t rc = t.UpdateExpandInd(nodeNo, expanded);
    t.ClearTransObject();
    // Only negative codes are failures; a positive one such as SQL_NO_DATA (100) counts as done.
    return rc >= 0;
  });
}

int32_t COstrelCmpRootTreeStore::UpdateSelectedNode(NODE* root, int32_t nodeNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  if (!fcd) return -1;
  return Write(m_pState, [&](CQVTr* tr) { return fcd->UpdateSelectedNode(tr, nodeNo) >= 0; });
}

int32_t COstrelCmpRootTreeStore::UpdateSelectedNode(NODE* root, const std::vector<NODE*>& path) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  if (!fcd) return -1;
  return Write(m_pState, [&](CQVTr* tr) { return fcd->UpdateSelectedNode(tr, path) >= 0; });
}

bool COstrelCmpRootTreeStore::BeginStateSave(NODE*, COstrelDsRepository* repository) {
  // A state save that was never ended is rolled back before the new one starts.
  EndStateSave(false);
  if (!repository) {
    m_pStateOwn = std::make_unique<COstrelOwnRepository>(COstrelOwnRepository::Write);
    repository = m_pStateOwn->Get();
    if (!repository) {
      m_pStateOwn.reset();
      return false;
    }
  }
  // From here on Write uses this connection. One given by the caller must stay alive until
  // EndStateSave, which commits or rolls it back as it does the store's own.
  m_pState = repository;
  return true;
}

void COstrelCmpRootTreeStore::EndStateSave(bool commit) {
  if (!m_pState) return;
  SettleOrSay(m_pState, commit);
  // Cleared before the store's own connection is destroyed, since it may point to that one.
  m_pState = nullptr;
  m_pStateOwn.reset();
}

// Defined here and not in the header, where COstrelOwnRepository is only declared and the
// unique_ptr members could not be destroyed.
COstrelCmpRootTreeStore::COstrelCmpRootTreeStore() = default;

COstrelCmpRootTreeStore::~COstrelCmpRootTreeStore() {
  EndStateSave(false);
  // Must come before EndInsert, which does nothing while a batch is open. The batch's facade is
  // called here, so it must still exist.
  EndBatch(false);
  EndInsert(false);
}

COstrelCmpRootFcd* COstrelCmpRootTreeStore::BeginInsert(NODE* root) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  // The batch's connection is already in m_pInsert and serves all its inserts.
  if (m_bBatch) return fcd;
  // Rolls back an insert nobody settled: outside a batch, each insert needs its EndInsert(true)
  // before the next one begins, or it is lost.
  EndInsert(false);
  if (!fcd) return nullptr;
  m_pInsert = std::make_unique<COstrelOwnRepository>(COstrelOwnRepository::Write);
  // On failure m_pInsert keeps an object without a connection, which is why EndInsert tests Get()
  // before settling.
  return m_pInsert->Get() ? fcd : nullptr;
}

// The node gets its numbers only after the insert succeeded; the rows themselves still wait for
// EndInsert or EndBatch. Index 0 and 1 in each array are the two sides of the comparison.
int32_t COstrelCmpRootTreeStore::InsertObject(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) {
  COstrelCmpRootFcd* fcd = BeginInsert(root);
  if (!fcd) return -1;
  COstrelDsList* const sides[2] = {fcd->GetDs(0), fcd->GetDs(1)};
  const tagSchemObject objects[2] = {node.GetSchemObject(0), node.GetSchemObject(1)};
  const std::string subtypes[2] = {node.GetSubtype(0), node.GetSubtype(1)};
  const RSTYPE* const types[2] = {&node.GetRsType(0), &node.GetRsType(1)};
  const int32_t wcl[2] = {node.GetWclOid(0), node.GetWclOid(1)};
  int32_t nodeNo = -1, cmprsn = -1, rs[2] = {-1, -1};
  if (fcd->InsertObject(m_pInsert->Get(), sides, objects, subtypes, types, parentNo, prevNo, nodeNo, cmprsn, rs, wcl) <
      0)
    return -1;
  node.SetNodeNoField(nodeNo);
  node.SetParentNodeNo(parentNo);
  node.SetCmprsnOid(cmprsn);
  for (int s : {0, 1}) node.SetRsOid(s, rs[s]);
  return 0;
}

int32_t COstrelCmpRootTreeStore::InsertQuery(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) {
  COstrelCmpRootFcd* fcd = BeginInsert(root);
  if (!fcd) return -1;
  // The query node's result sets exist already and are passed in, whereas InsertObject receives
  // new numbers and stores them in the node.
  const int32_t rs[2] = {node.GetRsOid(0), node.GetRsOid(1)};
  int32_t no = fcd->InsertQueryNode(m_pInsert->Get(), node.GetNodeName().c_str(), parentNo, prevNo, rs);
  if (no < 0) return -1;
  node.SetNodeNoField(no);
  node.SetParentNodeNo(parentNo);
  return 0;
}

int32_t COstrelCmpRootTreeStore::InsertObjectList(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo,
                                                  bool defaults, bool tables, bool views) {
  COstrelCmpRootFcd* fcd = BeginInsert(root);
  if (!fcd) return -1;
  // The type of side 0 decides for both sides. The tables and views flags count only for TABLELS.
  const RSTYPE& type = node.GetRsType(0);
  int32_t nodeNo = -1, cmprsn = -1, ds[2] = {-1, -1}, rs[2] = {-1, -1};
  tagVirtualFolderInfo folders[2];
  std::string catalogs[2], schemas[2], names[2];
  // Copies are taken because the node is initialized anew below, from these same values.
  for (int s : {0, 1}) {
    catalogs[s] = node.GetSchemObject(s).m_strCatalog;
    schemas[s] = node.GetSchemObject(s).m_strSchema;
    names[s] = node.GetSchemObject(s).m_strName;
  }
  const std::string name = node.GetNodeName();
  CQVTr* tr = m_pInsert->Get();
  int32_t rc = type.Is(RSTYPE::TABLELS)
                   ? fcd->InsertTableRI(tr, name.c_str(), parentNo, prevNo, nodeNo, ds, cmprsn, rs, folders, catalogs,
                                        schemas, names, defaults, tables, views)
                   : fcd->InsertDBObjLs(tr, name.c_str(), parentNo, prevNo, type, nodeNo, ds, cmprsn, rs, folders,
                                        catalogs, schemas, names, defaults);
  if (rc < 0) return -1;
  // A duplicate keeps the table-type filters of the one it copies.
  const int32_t src[2] = {node.GetRsOid(0), node.GetRsOid(1)};
  // The source numbers in src were read before InitCmpDBObjLs replaces them with the new ones.
  // Both must be stored numbers: with 12 and -1 the filters are not copied. If copying fails, the
  // rows already inserted stay pending until the caller ends the insert.
  if (!defaults && type.Is(RSTYPE::TABLELS) && src[0] >= 0 && src[1] >= 0 &&
      fcd->InitTableRIFilter(tr, src, rs) < 0)
    return -1;
  const char* const cats[2] = {catalogs[0].c_str(), catalogs[1].c_str()};
  const char* const schs[2] = {schemas[0].c_str(), schemas[1].c_str()};
  const char* const nms[2] = {names[0].c_str(), names[1].c_str()};
  // The node gives up its former facade before it is initialized with the root's.
  node.ReleaseFcd();
  node.InitCmpDBObjLs(nodeNo, name.c_str(), parentNo, rs, folders, cats, schs, nms, type, fcd);
  node.SetCmprsnOid(cmprsn);
  return 0;
}

bool COstrelCmpRootTreeStore::BeginBatch(NODE* root) {
  // The batch goes first: while m_bBatch is set, EndInsert would return without settling anything.
  EndBatch(false);
  EndInsert(false);
  COstrelCmpRootFcd* fcd = FcdOf(root);
  if (!fcd) return false;
  m_pInsert = std::make_unique<COstrelOwnRepository>(COstrelOwnRepository::Write);
  m_bBatch = m_pInsert->Get() != nullptr;
  if (!m_bBatch) {
    m_pInsert.reset();
    return false;
  }
  // The batch's nodes are written through one set of rows and statements.
  m_pBatchFcd = fcd;
  // Paired with EndInsertRun in EndBatch, which needs the facade kept in m_pBatchFcd.
  fcd->BeginInsertRun(m_pInsert->Get());
  return true;
}

void COstrelCmpRootTreeStore::EndBatch(bool commit) {
  if (!m_bBatch) return;
  // Cleared before EndInsert is called, which would otherwise return at once and leave the
  // transaction open.
  m_bBatch = false;
  // The run was opened on the insert connection, so it is closed before that connection is settled
  // and destroyed.
  if (m_pBatchFcd) m_pBatchFcd->EndInsertRun();
  m_pBatchFcd = nullptr;
  EndInsert(commit);
}

void COstrelCmpRootTreeStore::EndInsert(bool commit) {
  // Callers can end each insert the same way inside a batch and outside. Three inserts, each
  // followed by EndInsert(true), make three commits outside a batch but a single one, in EndBatch,
  // inside.
  if (m_bBatch || !m_pInsert) return;
  if (m_pInsert->Get()) SettleOrSay(m_pInsert->Get(), commit);
  m_pInsert.reset();
}

void COstrelCmpRootTreeStore::RestoreOpenState(NODE* root) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  IOstrelTree* tree = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr;
  if (fcd && tree) fcd->RestoreOpenState(root, *tree);
}
