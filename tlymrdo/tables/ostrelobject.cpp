#include "tlymrdo/tables/ostrelobject.h"

#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const int CDOstrelObject::m_nStmtIDMAP[2][2][2] = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
const CDOstrelObject::tagStmtAttr CDOstrelObject::m_stmtattr[9] = {
    {0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

const char* const CDOstrelObject::szCN_rs_oid = "rs_oid";
const char* const CDOstrelObject::szCN_ds_oid = "ds_oid";
const char* const CDOstrelObject::szCN_rs_type_cd = "rs_type_cd";
const char* const CDOstrelObject::szCN_object_cat = "object_cat";
const char* const CDOstrelObject::szCN_object_schem = "object_schem";
const char* const CDOstrelObject::szCN_object_name = "object_name";
const char* const CDOstrelObject::szCN_object_sig = "object_sig";
const char* const CDOstrelObject::szCN_object_subtype = "object_subtype";
const char* const CDOstrelObject::szCN_object_ignore_ind = "object_ignore_ind";

namespace {

// A parameter reading a text or number of the key row under its own name.
void KeyParm(NAMEDPARMATTR& p, const NAMEDPARMATTR& like, const char* name, void* base, void* value, SQLLEN* ind) {
  p = NAMEDPARMATTR(like, name);
  p.m_pRowBase = base;
  p.m_pValue = value;
  p.m_pInd = reinterpret_cast<int64_t*>(ind);
}

}  // namespace

CDOstrelObject::CDOstrelObject(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::Char>(m_bcaRsTypeCd, nullptr, szCN_rs_type_cd, &tagBUF::ind_rs_type_cd, &tagBUF::rs_type_cd);
  DefineColumn<K::VarChar>(m_bcaObjectCat, &m_parmObjectCat, szCN_object_cat, &tagBUF::ind_object_cat,
                           &tagBUF::object_cat);
  DefineColumn<K::VarChar>(m_bcaObjectSchem, &m_parmObjectSchem, szCN_object_schem, &tagBUF::ind_object_schem,
                           &tagBUF::object_schem);
  DefineColumn<K::VarChar>(m_bcaObjectName, &m_parmObjectName, szCN_object_name, &tagBUF::ind_object_name,
                           &tagBUF::object_name);
  DefineColumn<K::VarChar>(m_bcaObjectSig, &m_parmObjectSig, szCN_object_sig, &tagBUF::ind_object_sig,
                           &tagBUF::object_sig);
  DefineColumn<K::VarChar>(m_bcaObjectSubtype, &m_parmObjectSubtype, szCN_object_subtype,
                           &tagBUF::ind_object_subtype, &tagBUF::object_subtype);
  DefineColumn<K::SmallInt>(m_bcaObjectIgnoreInd, &m_parmObjectIgnoreInd, szCN_object_ignore_ind,
                            &tagBUF::ind_object_ignore_ind, &tagBUF::object_ignore_ind);
  FinishColumns(NoInsDtmParm);
  tagOstrelObject* k = &m_keyRow;
  KeyParm(m_parmKeyDsOid, m_parmDsOid, "key_ds_oid", k, &k->ds_oid, &k->ind_ds_oid);
  KeyParm(m_parmKeyObjectCat, m_parmObjectCat, "key_object_cat", k, k->object_cat, &k->ind_object_cat);
  KeyParm(m_parmKeyObjectSchem, m_parmObjectSchem, "key_object_schem", k, k->object_schem, &k->ind_object_schem);
  KeyParm(m_parmKeyObjectName, m_parmObjectName, "key_object_name", k, k->object_name, &k->ind_object_name);
  KeyParm(m_parmKeyObjectSig, m_parmObjectSig, "key_object_sig", k, k->object_sig, &k->ind_object_sig);
  for (NAMEDPARMATTR* p :
       {&m_parmKeyDsOid, &m_parmKeyObjectCat, &m_parmKeyObjectSchem, &m_parmKeyObjectName, &m_parmKeyObjectSig})
    DefineParm(p);
  k->ctrl.m_nStatus = ROW_STATUS::New.Val();
  if (tr) SetTransObject(tr);
}

void CDOstrelObject::InitRow(tagBUF* row) {
  CDOstrelTable<TDOstrelObject>::InitRow(row);
  SetCol(row->ind_object_ignore_ind, row->object_ignore_ind, int16_t{0});
}

void CDOstrelObject::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
  auto text = [&](const char* label, SQLLEN ind, const char* v) {
    os << label << (ind == SQL_NULL_DATA ? "NULL" : v);
  };
  text("\nCatalog: ", row->ind_object_cat, row->object_cat);
  text("\nSchema: ", row->ind_object_schem, row->object_schem);
  text("\nName: ", row->ind_object_name, row->object_name);
  text("\nSig: ", row->ind_object_sig, row->object_sig);
}

int16_t CDOstrelObject::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id >= 1 && id <= 8) {
    const tagStmtAttr& a = m_stmtattr[id];
    std::string sql = "select rs_oid, object_ignore_ind FROM ostrel_object where ds_oid = :key_ds_oid and ";
    sql += std::string("object_cat") + (a.object_cat ? " =:key_object_cat" : " is NULL") + " and ";
    sql += std::string("object_schem") + (a.object_schem ? " =:key_object_schem" : " is NULL") + " and ";
    sql += "object_name = :key_object_name and ";
    sql += std::string("object_sig") + (a.object_sig ? " =:key_object_sig" : " is NULL");
    int16_t rc = stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
    if (QVSqlFailed(rc)) return rc;
    stmt.AddResultSetCol(nullptr, m_bcaRsOid);
    stmt.AddResultSetCol(nullptr, m_bcaObjectIgnoreInd);
    // The values land in the bind row itself.
    SetRowBindOffset(stmt, 0x2);
    return 0;
  }
  switch (id) {
    case SelectIgnoredID:
      return BuildSelect(stmt,
                         {&m_bcaDsOid, &m_bcaObjectCat, &m_bcaObjectSchem, &m_bcaObjectName, &m_bcaObjectSig,
                          &m_bcaObjectIgnoreInd},
                         "from ostrel_object where ds_oid = :ds_oid and object_ignore_ind <> 0");
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmRsOid, &m_parmDsOid, &m_parmObjectCat, &m_parmObjectSchem, &m_parmObjectName,
                          &m_parmObjectSig, &m_parmObjectSubtype, &m_parmObjectIgnoreInd},
                         OstrelAudit::Server);
    case UpdateIgnoreIndID:
      return BuildUpdate(stmt, {&m_parmObjectIgnoreInd}, "where rs_oid = :rs_oid ");
    default:
      return 0;
  }
}

int32_t CDOstrelObject::GetRsOid(int32_t dsOid, const char* cat, const char* schem, const char* name,
                                 const char* sig, bool& ignore) {
  ignore = false;
  tagOstrelObject* k = &m_keyRow;
  SetCol(k->ind_ds_oid, k->ds_oid, dsOid);
  SetCol(k->ind_object_cat, k->object_cat, cat);
  SetCol(k->ind_object_schem, k->object_schem, schem);
  SetCol(k->ind_object_name, k->object_name, name);
  SetCol(k->ind_object_sig, k->object_sig, sig);
  int id = m_nStmtIDMAP[k->ind_object_cat == SQL_NULL_DATA][k->ind_object_schem == SQL_NULL_DATA]
                       [k->ind_object_sig == SQL_NULL_DATA];
  int16_t rc = Execute(id);
  if (QVSqlFailed(rc)) return -1;
  rc = FetchNextRow();
  if (QVSqlFailed(rc)) return -1;
  tagBUF* b = GetBindRow();
  int32_t rsOid = b->ind_rs_oid == SQL_NULL_DATA ? -1 : b->rs_oid;
  ignore = b->ind_object_ignore_ind != SQL_NULL_DATA && b->object_ignore_ind != 0;
  rc = FetchNextRow();
  if (rc == SQL_NO_DATA) return rsOid;
  if (QVSqlFailed(rc)) return -1;
  if (CQVSQLStmt* stmt = GetStmt(id)) stmt->SQLFreeStmt(SQL_CLOSE);
  auto part = [](SQLLEN ind, const char* v) { return ind == SQL_NULL_DATA ? std::string("Null") : std::string(v); };
  std::string text = "More than one row was returned when looking up object in repository";
  text += "\nFirst value (rs_oid " + std::to_string(rsOid) + ") will be used";
  text += "\nLogical object key:";
  text += "\nDs oid: " + std::to_string(dsOid);
  text += "\nobject cat: " + part(k->ind_object_cat, k->object_cat);
  text += "\nobject schema: " + part(k->ind_object_schem, k->object_schem);
  text += "\nobject name: " + part(k->ind_object_name, k->object_name);
  text += "\nobject sig: " + part(k->ind_object_sig, k->object_sig);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Multiple Rows Found", 0, "GetRsOid", rc);
  return rsOid;
}

int16_t CDOstrelObject::RetrieveIgnoredObjects(int32_t dsOid, uint64_t& rows) {
  rows = 0;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_ds_oid, b->ds_oid, dsOid);
  bool canceled = false;
  int16_t rc = Execute(SelectIgnoredID, nullptr, canceled);
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    std::string text = QVFormatMessage("Error retrieving ignored objects for data source %1!d!", {dsOid});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "RetrieveIgnoredObjects", rc);
    return rc;
  }
  return FetchAll(rows, canceled, 0, nullptr);
}

int16_t CDOstrelObject::UpdateIgnoreInd(int32_t rsOid, bool ignore) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetCol(b->ind_object_ignore_ind, b->object_ignore_ind, static_cast<int16_t>(ignore ? 1 : 0));
  int64_t affected = 0;
  // The statement reads the bind row, whatever row was written before.
  ParamBindOffset() = 0;
  int16_t rc = Execute(UpdateIgnoreIndID);
  if (QVSqlOk(rc)) {
    rc = GetAffectedCount(UpdateIgnoreIndID, affected, nullptr);
    if (QVSqlOk(rc) && affected == 1) return rc;
    // A count other than one is a failure, never a success.
    if (QVSqlOk(rc)) rc = affected == 0 ? int16_t{SQL_NO_DATA} : int16_t{-1};
  }
  std::string text = QVFormatMessage("Failed to update object ignore indicator. rs_oid: %1!d!, rows updated: %2!d!",
                                     {rsOid, static_cast<long long>(affected < 0 ? 0 : affected)});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Update Object Ignore Indicator", 0, "UpdateIgnoreInd", 0);
  return rc;
}
