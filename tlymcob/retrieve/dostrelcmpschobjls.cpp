/*
 * Keeps the patterns and subtype filter of one side stored in the repository, and turns the
 * patterns into the parameters of the list query. A pattern write runs through SetPattern:
 * repository row first, then commit, and only then the workspace node. The filter is reread when
 * the data object is set and written by SaveFilter inside the caller's transaction. Fetched rows
 * may carry a counted use of a tree node in their row tag. That tag is guarded by m_lockRowNodes
 * and must be given back before the rows go.
 */
#include "tlymcob/retrieve/dostrelcmpschobjls.h"

#include <strings.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcob/compare/iostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// An empty pattern matches every object.
std::string OrAll(const std::string& pattern) {
  // Trimming comes before the test, so a pattern made only of blanks also ends up as "%".
  std::string t = dostreldo::Trim(pattern);
  return t.empty() ? std::string("%") : t;
}

}  // namespace

CDOstrelCmpSchObjLs::CDOstrelCmpSchObjLs(COstrelCmpSchObjLs* cmp, uint32_t side)
    : MXFcdItemIdentity(cmp, side), m_pCmpLs(cmp) {}

CDOstrelCmpSchObjLs::~CDOstrelCmpSchObjLs() {
  // Both buffers let go of their repository connection before the members are destroyed.
  m_pattern.ClearTransObject();
  m_filter.ClearTransObject();
  std::lock_guard g(m_lockRowNodes);
  // This has to happen here: once this destructor has ended, a virtual ResetRows called by a base
  // destructor no longer reaches this class, and the nodes' uses would stay counted.
  ReleaseRowNodes();
}

// ---- patterns ---------------------------------------------------------------------------------------

int32_t CDOstrelCmpSchObjLs::SetObjectCat(const char* text) { return SetPattern(PARM_CAT, text); }
int32_t CDOstrelCmpSchObjLs::SetObjectSchem(const char* text) { return SetPattern(PARM_SCHEM, text); }
int32_t CDOstrelCmpSchObjLs::SetObjectName(const char* text) { return SetPattern(PARM_NAME, text); }

// Edits the buffered row, tries an update, falls back to an insert for a row not known to be
// stored, and commits when exactly one row was written. Each early return leaves the node
// untouched, so the node does not run ahead of the repository.
int32_t CDOstrelCmpSchObjLs::SetPattern(int parm, const char* text) {
  const int32_t rsOid = GetRsOid();
  if (rsOid < 0) return 1;
  using TP = TDOstrelObjectPattern;
  // One buffered row serves the three patterns and outlives the call; its status tells the next
  // call whether the row is known to be stored.
  if (m_pattern.RowCount() == 0) m_pattern.AddRow();
  TP::tagBUF* row = m_pattern.GetRow(0);
  if (!row) return -1;
  CDOstrelObjectPattern::SetCol(row->ind_rs_oid, row->rs_oid, rsOid);
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  if (fcd && fcd->GetDsID(GetSideIndex()) >= 0)
    CDOstrelObjectPattern::SetCol(row->ind_ds_oid, row->ds_oid, fcd->GetDsID(GetSideIndex()));
  // Each pattern has its own update statement, so storing a new name does not rewrite the catalog
  // or schema columns.
  int update = TP::UpdateObjectNameID;
  switch (parm) {
    case PARM_CAT:
      CDOstrelObjectPattern::SetCol(row->ind_object_cat, row->object_cat, text);
      update = TP::UpdateObjectCatID;
      break;
    case PARM_SCHEM:
      CDOstrelObjectPattern::SetCol(row->ind_object_schem, row->object_schem, text);
      update = TP::UpdateObjectSchemID;
      break;
    default:
      CDOstrelObjectPattern::SetCol(row->ind_object_name, row->object_name, text);
      break;
  }
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* rep = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!rep) return -1;
  m_pattern.SetTransObject(rep);
  const ROW_STATUS& status = m_pattern.GetRowStatus(row);
  // Must be read before the write. On a new row the update is still tried first: if it affects 0
  // rows, the insert follows and affected is set to 1; if it affects 1, another writer had stored
  // the row and no insert is made.
  const bool stored = !(status == ROW_STATUS::New || status == ROW_STATUS::NewModified);
  int64_t affected = 0;
  int16_t rc = m_pattern.UpdateRow(affected, row, update, 0);
  // The tree may have stored the side's row already: only a row that is
  // nowhere yet is inserted.
  if (!stored && (rc == SQL_NO_DATA || (QVSqlOk(rc) && affected == 0))) {
    rc = m_pattern.UpdateRow(affected, row, TP::InsertID, 0);
    if (QVSqlOk(rc)) affected = 1;
  }
  m_pattern.ClearTransObject();
  int32_t result;
  if (QVSqlOk(rc) && affected == 1) {
    // A commit the repository refused keeps the row pending, to be written again.
    if (rep->CommitOrRollback(true)) {
      m_pattern.SetRowStatus(row, ROW_STATUS::NotModified);
      result = 0;
    } else {
      result = -1;
    }
  } else if ((QVSqlOk(rc) && affected == 0) || rc == SQL_NO_DATA) {
    // Reached when a row believed to be stored was not found by the update; the result 1 sets this
    // apart from a failure.
    rep->Rollback();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Expected to update one row, no rows were affected by the update",
                                 "Update Properties", 0, "UpdateProperties", rc);
    result = 1;
  } else {
    // More rows than one, or a count the driver cannot tell: nothing is kept.
    if (QVSqlOk(rc))
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::ERR,
          QVFormatMessage("Expected to update one row, number of row updated %1!d!. Update will be rolled back",
                          {affected}),
          "Update Properties", 0, "UpdateProperties", rc);
    rep->Rollback();
    result = -1;
  }
  // The connection goes back on success and failure alike, and before the node is changed.
  com->ReleaseRepository(rep, DSPOOL::Whole);
  if (result != 0) return result;
  if (NODE* node = m_pCmpLs ? m_pCmpLs->GetNode() : nullptr) {
    // The node's object is changed as a whole: a copy is taken, one part replaced and the copy set
    // back, which keeps the other parts.
    tagSchemObject obj = node->GetSchemObject(GetSideIndex());
    std::string value = text ? text : "";
    // Drops trailing blanks only: "AB  " has its last other character at 1 and is cut from 2. For
    // blanks alone the search gives npos, and npos + 1 wraps to 0, so the value becomes empty.
    value.erase(value.find_last_not_of(' ') + 1);
    if (parm == PARM_CAT)
      obj.m_strCatalog = value;
    else if (parm == PARM_SCHEM)
      obj.m_strSchema = value;
    else
      obj.m_strName = value;
    node->SetSchemObject(GetSideIndex(), obj);
  }
  return 0;
}

// ---- the subtype filter ------------------------------------------------------------------------------

int32_t CDOstrelCmpSchObjLs::SaveFilter(COstrelDsRepository* repository) {
  if (!repository) return -1;
  auto lock = LockFilter();
  // A deleted row no longer shows in the primary buffer, so deletions are checked separately; the
  // scan then stops at the first new or changed row.
  bool changed = m_filter.RowCount(DO_BUFFER::DELETE) != 0;
  for (uint64_t i = 0; i < m_filter.RowCount() && !changed; ++i) {
    const ROW_STATUS& s = m_filter.GetRowStatus(i);
    changed = s == ROW_STATUS::NewModified || s == ROW_STATUS::DataModified;
  }
  if (!changed) return 1;
  m_filter.SetTransObject(repository);
  int64_t affected = 0;
  const int32_t rc = m_filter.Update(affected);
  // The connection belongs to the caller, so it is detached before the result is looked at, on
  // failure too.
  m_filter.ClearTransObject();
  if (rc < 0 || QVSqlFailed(rc)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error saving table type filer", "Update Error", 0, "SaveFilter", rc);
    return -1;
  }
  return 0;
}

void CDOstrelCmpSchObjLs::OnSetDataObject() {
  CDOstrelCmpSchObjBase::OnSetDataObject();
  const int32_t rsOid = GetRsOid();
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* rep = com && rsOid >= 0 ? com->AcquireRepository(0) : nullptr;
  if (!rep) return;
  auto lock = LockFilter();
  // Rows already stored are read again; rows not yet written stay.
  for (uint64_t i = m_filter.RowCount(); i-- > 0;)
    if (m_filter.GetRowStatus(i) == ROW_STATUS::NotModified) m_filter.DeleteRow(i);
  // Dropping the rows above was only meant to make room for the reread. Left in the delete buffer,
  // they would count as a change in SaveFilter.
  m_filter.DiscardDeletes();
  m_filter.SetTransObject(rep);
  uint64_t rows = 0;
  const int16_t rc = m_filter.Retrieve(rsOid, rows);
  // No data is no error here: a side may have no stored filter.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA)
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error retrieving object filter for \nrs_oid: " + std::to_string(rsOid),
                                 "Retrieve Error", 0, "OnSetDataObject", rc);
  m_filter.ClearTransObject();
  com->ReleaseRepository(rep, 0);
}

// ---- retrieving ---------------------------------------------------------------------------------------

int32_t CDOstrelCmpSchObjLs::Retrieve(uint64_t& count) {
  // The parameters must be filled before the base class runs the query with them.
  SetObjectParms(OrAll(GetObjectCat()).c_str(), OrAll(GetObjectSchem()).c_str(), OrAll(GetObjectName()).c_str(),
                 OrAll(GetObjectSig()).c_str(), OrAll(GetObjectSubtype()).c_str());
  return CDOstrelCmpSchObjBase::Retrieve(count);
}

int32_t CDOstrelCmpSchObjLs::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr || !m_pCmpLs) return 0;
  if (tr->IsObjectCatSupported())
    if (tagQVSQLColumnsRow* r = FindColumn(columns, m_pCmpLs->GetColumnNameObjectCat()))
      columns.AdjustColumn(r, tr->GetCatalogTerm(), -1, 0x11);
  if (tr->IsSchemaNameSupported())
    if (tagQVSQLColumnsRow* r = FindColumn(columns, m_pCmpLs->GetColumnNameObjectSchem()))
      columns.AdjustColumn(r, tr->GetSchemaTerm(), -1, 0x11);
  // The key number runs on from the name to the signature, so the name has to be handled first.
  int16_t k = 1;
  if (tagQVSQLColumnsRow* r = FindColumn(columns, m_pCmpLs->GetColumnNameObjectName())) {
    columns.AdjustColumnDataType(r);
    columns.AdjustKeySeq(r, k);
  }
  const OBJECTTYPE& kind = GetObjectType();
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  // Without a kind or a pool the signature and subtype column names cannot be asked for, and those
  // columns stay as they are.
  if (!kind.Is(OBJECTTYPE::NONE) && rep) {
    std::string sigCol, subtypeCol;
    rep->GetObjectSQLSigCol(tr, kind, SQLTYPE::RS, sigCol);
    rep->GetObjectSQLSubTypeCol(tr, kind, SQLTYPE::RS, subtypeCol);
    if (tagQVSQLColumnsRow* r = FindColumn(columns, sigCol)) columns.AdjustKeySeq(r, k);
    if (tagQVSQLColumnsRow* r = FindColumn(columns, subtypeCol)) columns.AdjustColumnDataType(r);
  }
  columns.DiscardDeletes();
  return 0;
}

// ---- the objects of the rows ---------------------------------------------------------------------------

const char* CDOstrelCmpSchObjLs::GetObjectSubtypeDescription(std::string& text, uint64_t) const {
  text.clear();
  return text.c_str();
}

// ---- the rows' nodes in the workspace tree -----------------------------------------------------------

NODE* CDOstrelCmpSchObjLs::GetRowNode(int64_t rowID) const {
  // The node is returned without a use of its own. It is the row's use that keeps it, so a caller
  // that needs it beyond the row's life must acquire one.
  std::lock_guard g(m_lockRowNodes);
  const RowT* row = rowID >= 0 ? GetRowFromIDChecked(rowID) : nullptr;
  return row ? static_cast<NODE*>(GetRowCtrl(row)->m_pTag) : nullptr;
}

void CDOstrelCmpSchObjLs::SetRowNode(int64_t rowID, NODE* node) {
  std::lock_guard g(m_lockRowNodes);
  RowT* row = rowID >= 0 ? GetRowFromIDChecked(rowID) : nullptr;
  if (!row) return;
  void*& tag = GetRowCtrl(row)->m_pTag;
  // Setting the same node again must not change its use count.
  if (tag == node) return;
  // The new node is acquired before the old one is released, and the tag is replaced last, all
  // under the lock.
  if (node) node->Acquire();
  if (tag) static_cast<NODE*>(tag)->Release(0);
  tag = node;
}

// The caller must hold m_lockRowNodes; the mutex is not recursive, so it cannot be taken again
// here. Deleted rows are visited as well, because they keep their tag until they are discarded.
void CDOstrelCmpSchObjLs::ReleaseRowNodes() {
  for (const DO_BUFFER* buf : {&DO_BUFFER::PRIMARY, &DO_BUFFER::DELETE})
    for (uint64_t i = 0; i < RowCount(*buf); ++i) {
      tagRowCtrl* ctrl = GetRowCtrl(GetRow(i, *buf));
      if (!ctrl || !ctrl->m_pTag) continue;
      static_cast<NODE*>(ctrl->m_pTag)->Release(0);
      // The row's memory may hold a later row: it must not name the node.
      ctrl->m_pTag = nullptr;
    }
}

void CDOstrelCmpSchObjLs::ResetRows(bool trim) {
  // Held until the base class has removed the rows, so GetRowNode cannot meet a row that is just
  // going. The base call must therefore not come back into GetRowNode or SetRowNode.
  std::lock_guard g(m_lockRowNodes);
  ReleaseRowNodes();
  MXFcdItemIdentity::ResetRows(trim);
}
