/*
 * Keeps the stored options row of one tree node and side in step with the repository. SetInfo has
 * to succeed first: it reads the row into the member table or inserts a default one in the same
 * transaction, and after a failure it leaves the table empty. LoadInfo and SaveInfo then work on
 * that held row and refuse when there is not exactly one. SetInfo and SaveInfo borrow a pooled
 * repository connection for the length of the call and detach the table from it before it goes
 * back.
 */
#include "tlymcmp/tree/ostrelsvcgensyncscript.h"

#include <cstdlib>

#include "qvcom/base/qvdatetime.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelsvcobject.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Gives back a repository connection taken from the pool, rolling back
// whatever was left open.
class CGssRepository {
 public:
  // A null from the pool is kept as it is, so callers test get() before any use and the destructor
  // releases only what was obtained.
  CGssRepository() : m_pTr(COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole)) {}
  ~CGssRepository() {
    if (m_pTr) COstrelComFcd::Get()->ReleaseRepository(m_pTr, DSPOOL::Whole);
  }
  COstrelDsRepository* get() const { return m_pTr; }

 private:
  COstrelDsRepository* m_pTr;
};

}  // namespace

// The mask keeps the side at 0 or 1 (3 becomes 1), which lets m_nSide ^ 1 name the opposite side
// everywhere else. The tree is borrowed, not owned.
COstrelSvcGenerateSyncScript::COstrelSvcGenerateSyncScript(COstrelCmpTree* tree, uint32_t side)
    : m_nSide(side & 1), m_pTree(tree), m_pDo(std::make_unique<CDOstrelGenerateSyncScript>()) {}

// The copy shares the tree pointer but gets a table of its own. The held row is not carried over,
// so the copy needs its own SetInfo before LoadInfo or SaveInfo.
COstrelSvcGenerateSyncScript::COstrelSvcGenerateSyncScript(const COstrelSvcGenerateSyncScript& o)
    : m_nSide(o.m_nSide),
      m_pTree(o.m_pTree),
      m_pDo(std::make_unique<CDOstrelGenerateSyncScript>()),
      m_strDocuments(o.m_strDocuments) {}

COstrelSvcGenerateSyncScript::~COstrelSvcGenerateSyncScript() = default;

COstrelFcd* COstrelSvcGenerateSyncScript::GetFcd() const {
  NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
  return node ? node->GetFcd() : nullptr;
}

// -1 means no result set, here because there is no tree or node. AddDefaultRow turns it into a
// NULL key column.
int32_t COstrelSvcGenerateSyncScript::GetRsOid() const {
  NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
  return node ? node->GetRsOid(static_cast<int>(m_nSide)) : -1;
}

int32_t COstrelSvcGenerateSyncScript::GetRsOidOther() const {
  NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
  return node ? node->GetRsOid(static_cast<int>(m_nSide ^ 1)) : -1;
}

bool COstrelSvcGenerateSyncScript::HasOneRow() const { return m_pDo->RowCount() == 1; }

// SaveInfo marks the row DataModified before it tries to store it, so a save that finds no
// connection leaves the row pending.
bool COstrelSvcGenerateSyncScript::IsPendingUpdate() const {
  if (!HasOneRow()) return false;
  const ROW_STATUS& s = m_pDo->GetRowStatus(uint64_t{0});
  return s != ROW_STATUS::NotModified;
}

int32_t COstrelSvcGenerateSyncScript::SetInfo() {
  m_pDo->ResetRows();
  CGssRepository rep;
  if (!rep.get()) return -1;
  // The lookup decides the insert: the write lock first (SQLite), and the
  // transaction ended on every way out, so that the pooled connection keeps
  // neither the lock nor an old snapshot.
  rep.get()->TakeWriteLock(true);
  // Declared after rep and therefore destroyed before it: the rollback runs while the connection
  // is still held.
  const CQVScopeGuard endTransaction([tr = rep.get()] { tr->Rollback(); });
  m_pDo->SetTransObject(rep.get());
  uint64_t count = 0;
  bool canceled = false;
  const int16_t rc = m_pDo->Retrieve(GetRsOid(), GetRsOidOther(), count, canceled);
  m_pDo->ClearTransObject();
  if (canceled) {
    m_pDo->ResetRows();
    return COstrelCmpTree::RC_STOPPED;
  }
  // No data is not a failure here; it means that the row has still to be created.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    m_pDo->ResetRows();
    return -1;
  }
  // With several rows for one key pair nothing tells which is the node's, so none is kept.
  if (m_pDo->RowCount() > 1) {
    m_pDo->ResetRows();
    return -1;
  }
  if (m_pDo->RowCount() == 1) return 0;
  // AddDefaultRow may read the shared pair's row over this same connection, so that read also
  // falls under the write lock.
  if (AddDefaultRow(rep.get(), *m_pDo) != 0 || !HasOneRow()) {
    m_pDo->ResetRows();
    return -1;
  }
  auto* row = m_pDo->GetRow(0);
  // The row may have been retrieved under the shared pair's key, so its status is set to that of a
  // new row before the insert.
  m_pDo->SetRowStatus(row, ROW_STATUS::NewModified);
  m_pDo->SetTransObject(rep.get());
  int64_t affected = 0;
  const int16_t wrc = m_pDo->UpdateRow(affected, row, CDOstrelGenerateSyncScript::InsertID, 0);
  m_pDo->ClearTransObject();
  // The commit is tried only after the write succeeded. If either fails the row is dropped, so
  // that LoadInfo cannot offer options that were never stored.
  if (QVSqlFailed(wrc) || QVSqlFailed(rep.get()->Commit())) {
    m_pDo->ResetRows();
    return -1;
  }
  m_pDo->SetRowStatus(m_pDo->GetRow(0), ROW_STATUS::NotModified);
  return 0;
}

int32_t COstrelSvcGenerateSyncScript::AddDefaultRow(COstrelDsRepository* tr, CDOstrelGenerateSyncScript& d) {
  d.ResetRows();
  COstrelFcd* fcd = GetFcd();
  if (!fcd) return -1;
  // Overwrites both key columns, with NULL for -1. In a copied row this replaces the shared pair's
  // key with the node's own.
  auto setKey = [&](CDOstrelGenerateSyncScript::tagBUF* r) {
    if (GetRsOid() == -1) CDOstrelGenerateSyncScript::SetColNull(r->ind_rs_oid, r->rs_oid);
    else CDOstrelGenerateSyncScript::SetCol(r->ind_rs_oid, r->rs_oid, GetRsOid());
    if (GetRsOidOther() == -1) CDOstrelGenerateSyncScript::SetColNull(r->ind_rs_oid_other, r->rs_oid_other);
    else CDOstrelGenerateSyncScript::SetCol(r->ind_rs_oid_other, r->rs_oid_other, GetRsOidOther());
  };
  // The node starts with a copy of what the workspace shares, when it shares a row.
  if (auto* root = dynamic_cast<COstrelCmpRootFcd*>(fcd); root && tr) {
    const int32_t shared = root->GetSharedRsOid(static_cast<int>(m_nSide));
    const int32_t sharedOther = root->GetSharedRsOid(static_cast<int>(m_nSide ^ 1));
    if (shared != -1 || sharedOther != -1) {
      d.SetTransObject(tr);
      uint64_t count = 0;
      bool canceled = false;
      const int16_t rc = d.Retrieve(shared, sharedOther, count, canceled);
      d.ClearTransObject();
      if (QVSqlOk(rc) && !canceled && d.RowCount() == 1) {
        setKey(d.GetRow(0));
        return 0;
      }
      // A failed, canceled or ambiguous read may leave rows behind, and the default row added
      // below has to be the only one.
      d.ResetRows();
    }
  }
  auto* r = d.AddRow();
  if (!r) return -1;
  setKey(r);
  std::string name;
  if (NODE* node = m_pTree ? m_pTree->GetNode() : nullptr) name = GenSyncFolderName(node->GetNodeName());
  FillDefaultGenSyncScriptRow(*r, -1, GetDefaultWorkFolderPath(true),
                              name + "." + SAVEAS_FORMAT::SQL.GetExt());
  return 0;
}

// A folder given to SetDocumentsFolder wins. Without one, and with HOME unset or empty, the result
// is ./Documents.
std::string COstrelSvcGenerateSyncScript::GetDocumentsFolder() const {
  if (!m_strDocuments.empty()) return m_strDocuments;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/Documents";
}

std::string COstrelSvcGenerateSyncScript::GetDefaultWorkFolderPath(bool create) const {
  std::string ds, node;
  // A missing facade, pool or node leaves its name empty and does not stop the path from being
  // built.
  if (COstrelFcd* fcd = GetFcd())
    if (COstrelDsPoolList* pool = fcd->GetDsPoolList(static_cast<int>(m_nSide))) ds = pool->GetName();
  if (NODE* n = m_pTree ? m_pTree->GetNode() : nullptr) n->GetDisplayName(node, 16);
  return GetDefaultSyncWorkFolder(GetDocumentsFolder(), ds, node, create);
}

int32_t COstrelSvcGenerateSyncScript::LoadInfo(GENSYNCSCRIPT& o) {
  if (!HasOneRow()) return 0;
  // Without a connection the facts keep their initial values, and the options are still filled
  // from the row.
  tagGenSyncTargetFacts facts;
  if (COstrelFcd* fcd = GetFcd()) {
    CQVTr* tr = fcd->AcquireConnection(static_cast<int>(m_nSide), DSPOOL::Whole);
    if (tr) {
      facts.schemaInDml = (tr->GetSchemaUsage() & 1u) != 0;  // schema names in data-manipulation statements
      const char* q = tr->GetIdentifierQuoteChar();
      // ODBC drivers report a blank when they do not support quoted identifiers, so a blank counts
      // as no quote character.
      facts.identQuoteChar = q && *q && *q != ' ';
      facts.transactions = tr->IsTransactionCapable();
      fcd->ReleaseConnection(static_cast<int>(m_nSide), tr, DSPOOL::Whole);
    }
  }
  LoadGenSyncScriptRow(*m_pDo->GetRow(0), facts, o);
  return 1;
}

int32_t COstrelSvcGenerateSyncScript::SaveInfo(const GENSYNCSCRIPT& o) {
  if (!HasOneRow()) return -1;
  auto* row = m_pDo->GetRow(0);
  StoreGenSyncScriptRow(o, *row);
  m_pDo->SetRowStatus(row, ROW_STATUS::DataModified);
  CGssRepository rep;
  if (!rep.get()) return -1;
  m_pDo->SetTransObject(rep.get());
  int64_t affected = 0;
  const int16_t rc = m_pDo->UpdateRow(affected, row, CDOstrelGenerateSyncScript::UpdateID, 0);
  m_pDo->ClearTransObject();
  // Exactly one row must have changed; zero means the stored row is no longer there. The tests run
  // left to right, so nothing is committed unless the update passed both.
  if (QVSqlFailed(rc) || affected != 1 || QVSqlFailed(rep.get()->Commit())) {
    rep.get()->Rollback();
    return -1;
  }
  m_pDo->SetRowStatus(m_pDo->GetRow(0), ROW_STATUS::NotModified);
  return 0;
}
