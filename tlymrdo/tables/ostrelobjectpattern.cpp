#include "tlymrdo/tables/ostrelobjectpattern.h"

const char* const CDOstrelObjectPattern::szCN_rs_oid = "rs_oid";
const char* const CDOstrelObjectPattern::szCN_ds_oid = "ds_oid";
const char* const CDOstrelObjectPattern::szCN_object_cat = "object_cat";
const char* const CDOstrelObjectPattern::szCN_object_schem = "object_schem";
const char* const CDOstrelObjectPattern::szCN_object_name = "object_name";
const char* const CDOstrelObjectPattern::szCN_new_1_rs_oid = "new_1_rs_oid";
const char* const CDOstrelObjectPattern::szCN_new_2_rs_oid = "new_2_rs_oid";
const char* const CDOstrelObjectPattern::szCN_rs_type_cd = "rs_type_cd";

CDOstrelObjectPattern::CDOstrelObjectPattern() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::VarChar>(m_bcaObjectCat, &m_parmObjectCat, szCN_object_cat, &tagBUF::ind_object_cat,
                           &tagBUF::object_cat);
  DefineColumn<K::VarChar>(m_bcaObjectSchem, &m_parmObjectSchem, szCN_object_schem, &tagBUF::ind_object_schem,
                           &tagBUF::object_schem);
  DefineColumn<K::VarChar>(m_bcaObjectName, &m_parmObjectName, szCN_object_name, &tagBUF::ind_object_name,
                           &tagBUF::object_name);
  DefineColumn<K::Integer>(m_bcaNew1RsOid, &m_parmNew1RsOid, szCN_new_1_rs_oid, &tagBUF::ind_new_1_rs_oid,
                           &tagBUF::new_1_rs_oid);
  DefineColumn<K::Integer>(m_bcaNew2RsOid, &m_parmNew2RsOid, szCN_new_2_rs_oid, &tagBUF::ind_new_2_rs_oid,
                           &tagBUF::new_2_rs_oid);
  // Callers keep the list's kind here; no statement writes it.
  DefineColumn<K::Char>(m_bcaRsTypeCd, nullptr, szCN_rs_type_cd, &tagBUF::ind_rs_type_cd, &tagBUF::rs_type_cd);
  FinishColumns(NoInsDtmParm);
}

void CDOstrelObjectPattern::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
  os << "\nCatalog: " << (row->ind_object_cat == SQL_NULL_DATA ? "NULL" : row->object_cat);
  os << "\nSchema: " << (row->ind_object_schem == SQL_NULL_DATA ? "NULL" : row->object_schem);
  os << "\nObject Name: " << row->object_name;
}

int16_t CDOstrelObjectPattern::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kWhere = "where rs_oid = :rs_oid ";
  switch (id) {
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmRsOid, &m_parmDsOid, &m_parmObjectCat, &m_parmObjectSchem, &m_parmObjectName,
                          &m_parmNew1RsOid, &m_parmNew2RsOid},
                         OstrelAudit::Server);
    case UpdateObjectCatID:
      return BuildUpdate(stmt, {&m_parmObjectCat}, kWhere);
    case UpdateObjectSchemID:
      return BuildUpdate(stmt, {&m_parmObjectSchem}, kWhere);
    case UpdateObjectNameID:
      return BuildUpdate(stmt, {&m_parmObjectName}, kWhere);
    case UpdateNewRsOidsID:
      return BuildUpdate(stmt, {&m_parmNew1RsOid, &m_parmNew2RsOid}, kWhere);
    case DeleteID:
      return BuildDelete(stmt, "where rs_oid = :rs_oid");
    default:
      return 0;
  }
}
