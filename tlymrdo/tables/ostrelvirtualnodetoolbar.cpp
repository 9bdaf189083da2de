#include "tlymrdo/tables/ostrelvirtualnodetoolbar.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <sstream>
#include <string>

const char* const CDOstrelVirtualNodeToolbar::szCN_parent_node_no = "parent_node_no";
const char* const CDOstrelVirtualNodeToolbar::szCN_object_oid = "object_oid";
const char* const CDOstrelVirtualNodeToolbar::szCN_object_oid_other = "object_oid_other";
const char* const CDOstrelVirtualNodeToolbar::szCN_sync_cd = "sync_cd";
const char* const CDOstrelVirtualNodeToolbar::szCN_toolbar_cd = "toolbar_cd";

CDOstrelVirtualNodeToolbar::CDOstrelVirtualNodeToolbar(CQVTr* tr) : CDOstrelTable<TDOstrelVirtualNodeToolbar>(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaParentNodeNo, &m_parmParentNodeNo, szCN_parent_node_no, &tagBUF::ind_parent_node_no,
                           &tagBUF::parent_node_no);
  DefineColumn<K::Integer>(m_bcaObjectOid, &m_parmObjectOid, szCN_object_oid, &tagBUF::ind_object_oid,
                           &tagBUF::object_oid);
  DefineColumn<K::Integer>(m_bcaObjectOidOther, &m_parmObjectOidOther, szCN_object_oid_other,
                           &tagBUF::ind_object_oid_other, &tagBUF::object_oid_other);
  DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &tagBUF::ind_sync_cd, &tagBUF::sync_cd);
  DefineColumn<K::Char>(m_bcaToolbarCd, &m_parmToolbarCd, szCN_toolbar_cd, &tagBUF::ind_toolbar_cd,
                        &tagBUF::toolbar_cd);
  FinishColumns();
}

void CDOstrelVirtualNodeToolbar::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, " for parent_node_no: ", row->ind_parent_node_no, row->parent_node_no);
  IdentifyCol(os, ", object_oid: ", row->ind_object_oid, row->object_oid);
  IdentifyCol(os, ", object_oid_other: ", row->ind_object_oid_other, row->object_oid_other);
  IdentifyCol(os, ", sync_cd: ", row->ind_sync_cd, row->sync_cd);
  IdentifyCol(os, ", toolbar_cd: ", row->ind_toolbar_cd, row->toolbar_cd);
}

int16_t CDOstrelVirtualNodeToolbar::BuildToolbarSelect(CQVSQLStmt& stmt, const char* objectCondition) {
  stmt.AddResultSetCol("osvnt", m_bcaParentNodeNo);
  stmt.AddResultSetCol("osvnt", m_bcaObjectOid);
  stmt.AddResultSetCol("osvnt", m_bcaObjectOidOther);
  stmt.AddResultSetCol("osst", m_bcaSyncCd);
  stmt.AddResultSetCol("osst", m_bcaToolbarCd);
  stmt.AddResultSetCol("osvnt", m_bcaCtrlInsDtm);
  stmt.AddResultSetCol("osvnt", m_bcaCtrlUpdDtm);
  stmt.AddResultSetCol("osvnt", m_bcaCtrlUsrId);
  std::string from =
      "from\n{oj ostrel_syncid_toolbar osst\n  LEFT OUTER JOIN ostrel_virtual_node_toolbar osvnt ON\n"
      "osst.sync_cd = osvnt.sync_cd and\nosst.toolbar_cd = osvnt.toolbar_cd and\n"
      "osvnt.parent_node_no = :parent_node_no\nand ";
  from += objectCondition;
  from += "},\nostrel_toolbar ost\nwhere\nosst.sync_cd = :sync_cd and\nosst.toolbar_cd = ost.toolbar_cd\norder by\n"
          "ost.sort_seq";
  return FinishSelect(stmt, from.c_str());
}

int16_t CDOstrelVirtualNodeToolbar::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  auto del = [&](const char* objectCondition) {
    std::string where = std::string("where\nparent_node_no = :parent_node_no\nand ") + objectCondition +
                        " and sync_cd = :sync_cd\nand toolbar_cd = :toolbar_cd";
    return BuildDelete(stmt, where.c_str());
  };
  switch (id) {
    case SelectID:
      return BuildToolbarSelect(stmt, "osvnt.object_oid = :object_oid and osvnt.object_oid_other = :object_oid_other");
    case SelectNoOtherID:
      return BuildToolbarSelect(stmt, "osvnt.object_oid = :object_oid and osvnt.object_oid_other is null");
    case SelectNoObjectID:
      return BuildToolbarSelect(stmt, "osvnt.object_oid is null and osvnt.object_oid_other = :object_oid_other");
    case SelectNoIdsID:
      return BuildToolbarSelect(stmt, "osvnt.object_oid is null and osvnt.object_oid_other is null");
    case InsertID:
      return BuildInsert(stmt, {&m_parmParentNodeNo, &m_parmObjectOid, &m_parmObjectOidOther, &m_parmSyncCd,
                                &m_parmToolbarCd},
                         OstrelAudit::Server);
    case DeleteID:
      return del("object_oid = :object_oid and object_oid_other = :object_oid_other");
    case DeleteNoOtherID:
      return del("object_oid = :object_oid and object_oid_other is null");
    case DeleteNoObjectID:
      return del("object_oid is null and object_oid_other = :object_oid_other");
    case DeleteNoIdsID:
      return del("object_oid is null and object_oid_other is null");
    case DeleteParentID:
      return BuildDelete(stmt, "where\nparent_node_no = :parent_node_no");
    case DeleteParentSyncID:
      return BuildDelete(stmt, "where\nparent_node_no = :parent_node_no\nand sync_cd = :sync_cd");
    default:
      return 0;
  }
}

CDOstrelVirtualNodeToolbar::tagBUF* CDOstrelVirtualNodeToolbar::SetChoice(int32_t parent, const char* sync,
                                                                           const char* toolbar) {
  tagBUF* b = GetBindRow();
  if (!b) return nullptr;
  SetCol(b->ind_parent_node_no, b->parent_node_no, parent);
  SetCol(b->ind_sync_cd, b->sync_cd, sync);
  SetCol(b->ind_toolbar_cd, b->toolbar_cd, toolbar);
  return b;
}

void CDOstrelVirtualNodeToolbar::SetIds(int32_t objectOid, int32_t objectOidOther) {
  tagBUF* b = GetBindRow();
  if (objectOid < 0)
    SetColNull(b->ind_object_oid, b->object_oid);
  else
    SetCol(b->ind_object_oid, b->object_oid, objectOid);
  if (objectOidOther < 0)
    SetColNull(b->ind_object_oid_other, b->object_oid_other);
  else
    SetCol(b->ind_object_oid_other, b->object_oid_other, objectOidOther);
}

int CDOstrelVirtualNodeToolbar::PickStmt(int32_t objectOid, int32_t objectOidOther, bool select) {
  // With neither id an equality test on NULL would never match the stored
  // (NULL, NULL) row: both sides are tested for NULL instead.
  if (objectOid < 0 && objectOidOther < 0) return select ? SelectNoIdsID : DeleteNoIdsID;
  if (objectOidOther < 0) return select ? SelectNoOtherID : DeleteNoOtherID;
  if (objectOid < 0) return select ? SelectNoObjectID : DeleteNoObjectID;
  return select ? SelectID : DeleteID;
}

namespace {
// Every negative id means "none": two of them are the same id.
bool SameIds(int32_t a, int32_t b) { return a == b || (a < 0 && b < 0); }
}  // namespace

int16_t CDOstrelVirtualNodeToolbar::Retrieve(int32_t parent, int32_t objectOid, int32_t objectOidOther,
                                             const char* sync, uint64_t& count) {
  count = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  if (parent < 0)
    SetColNull(b->ind_parent_node_no, b->parent_node_no);
  else
    SetCol(b->ind_parent_node_no, b->parent_node_no, parent);
  SetIds(objectOid, objectOidOther);
  SetCol(b->ind_sync_cd, b->sync_cd, sync);
  bool canceled = false;
  std::string code = sync ? sync : "";
  return RetrieveRows(PickStmt(objectOid, objectOidOther, true), count, canceled, [&] {
    std::ostringstream os;
    os << " for parent_node_no: " << parent << ", object_oid: " << objectOid << ", object_oid_other: "
       << objectOidOther << ", sync_cd : " << code;
    return os.str();
  });
}

int16_t CDOstrelVirtualNodeToolbar::Insert(int32_t parent, int32_t objectOid, int32_t objectOidOther,
                                           const char* sync, const char* toolbar) {
  tagBUF* b = SetChoice(parent, sync, toolbar);
  if (!b) return -1;
  auto insert = [&](int32_t first, int32_t second) {
    SetIds(first, second);
    int16_t rc = ExecuteBindRow(InsertID);
    if (QVSqlFailed(rc)) {
      std::string text = std::string("Error inserting into ") + GetSQLTableName() + Identify(b, InsertID);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Insert", rc);
    }
    return rc;
  };
  int16_t rc = insert(objectOid, objectOidOther);
  if (QVSqlFailed(rc) || SameIds(objectOid, objectOidOther)) return rc;
  return insert(objectOidOther, objectOid);
}

int16_t CDOstrelVirtualNodeToolbar::Delete(int32_t parent, int32_t objectOid, int32_t objectOidOther,
                                           const char* sync, const char* toolbar) {
  tagBUF* b = SetChoice(parent, sync, toolbar);
  if (!b) return -1;
  auto erase = [&](int32_t first, int32_t second) {
    SetIds(first, second);
    int id = PickStmt(first, second, false);
    int16_t rc = ExecuteBindRow(id);
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
      std::string text = std::string("Error deleting from ") + GetSQLTableName() + Identify(b, id);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Delete", rc);
    }
    return rc;
  };
  int16_t rc = erase(objectOid, objectOidOther);
  if ((QVSqlFailed(rc) && rc != SQL_NO_DATA) || SameIds(objectOid, objectOidOther)) return rc;
  return erase(objectOidOther, objectOid);
}

int16_t CDOstrelVirtualNodeToolbar::Delete(int32_t parent) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_parent_node_no, b->parent_node_no, parent);
  int16_t rc = ExecuteBindRow(DeleteParentID);
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    std::string text = std::string("Error deleting from ") + GetSQLTableName() + " for parent_node_no " +
                       std::to_string(parent);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Delete", rc);
  }
  return rc;
}

int32_t CDOstrelVirtualNodeToolbar::DeleteNodes(const std::vector<int32_t>& parents) {
  return DeleteByKeys(DeleteParentID, &tagBUF::ind_parent_node_no, &tagBUF::parent_node_no, parents);
}
