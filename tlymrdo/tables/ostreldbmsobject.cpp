#include "tlymrdo/tables/ostreldbmsobject.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <string>

const char* const CDOstrelDBMSObject::szCN_dbms_cd = "dbms_cd";
const char* const CDOstrelDBMSObject::szCN_object_type_cd = "object_type_cd";
const char* const CDOstrelDBMSObject::szCN_sql_type_cd = "sql_type_cd";
const char* const CDOstrelDBMSObject::szCN_ref_dbms_cd = "ref_dbms_cd";
const char* const CDOstrelDBMSObject::szCN_ref_object_type_cd = "ref_object_type_cd";
const char* const CDOstrelDBMSObject::szCN_ref_sql_type_cd = "ref_sql_type_cd";
const char* const CDOstrelDBMSObject::szCN_object_sql = "object_sql";
const char* const CDOstrelDBMSObject::szCN_object_script = "object_script";
const char* const CDOstrelDBMSObject::szCN_object_sql_cat_col = "object_sql_cat_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_schem_col = "object_sql_schem_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_parent_name_col = "object_sql_parent_name_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_name_col = "object_sql_name_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_sig_col = "object_sql_sig_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_subtype_col = "object_sql_subtype_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_ord_position_col = "object_sql_ord_position_col";
const char* const CDOstrelDBMSObject::szCN_object_sql_text_col = "object_sql_text_col";
const char* const CDOstrelDBMSObject::szCN_side_effect_desc = "side_effect_desc";
// Bound under the name of the column it is read from.
const char* const CDOstrelDBMSObject::szCN_object_sql_text_part_ind = "part_ind";

CDOstrelDBMSObject::CDOstrelDBMSObject(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &tagBUF::ind_dbms_cd, &tagBUF::dbms_cd);
  DefineColumn<K::Char>(m_bcaObjectTypeCd, &m_parmObjectTypeCd, szCN_object_type_cd, &tagBUF::ind_object_type_cd, &tagBUF::object_type_cd);
  DefineColumn<K::Char>(m_bcaSqlTypeCd, &m_parmSqlTypeCd, szCN_sql_type_cd, &tagBUF::ind_sql_type_cd, &tagBUF::sql_type_cd);
  DefineColumn<K::Char>(m_bcaRefDbmsCd, &m_parmRefDbmsCd, szCN_ref_dbms_cd, &tagBUF::ind_ref_dbms_cd, &tagBUF::ref_dbms_cd);
  DefineColumn<K::Char>(m_bcaRefObjectTypeCd, &m_parmRefObjectTypeCd, szCN_ref_object_type_cd, &tagBUF::ind_ref_object_type_cd, &tagBUF::ref_object_type_cd);
  DefineColumn<K::Char>(m_bcaRefSqlTypeCd, &m_parmRefSqlTypeCd, szCN_ref_sql_type_cd, &tagBUF::ind_ref_sql_type_cd, &tagBUF::ref_sql_type_cd);
  DefineColumn<K::LongText>(m_bcaObjectSql, nullptr, szCN_object_sql, &tagBUF::ind_object_sql, &tagBUF::object_sql);
  DefineColumn<K::LongText>(m_bcaObjectScript, nullptr, szCN_object_script, &tagBUF::ind_object_script, &tagBUF::object_script);
  DefineColumn<K::VarChar>(m_bcaObjectSqlCatCol, nullptr, szCN_object_sql_cat_col, &tagBUF::ind_object_sql_cat_col, &tagBUF::object_sql_cat_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlSchemCol, nullptr, szCN_object_sql_schem_col, &tagBUF::ind_object_sql_schem_col, &tagBUF::object_sql_schem_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlParentNameCol, nullptr, szCN_object_sql_parent_name_col, &tagBUF::ind_object_sql_parent_name_col, &tagBUF::object_sql_parent_name_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlNameCol, nullptr, szCN_object_sql_name_col, &tagBUF::ind_object_sql_name_col, &tagBUF::object_sql_name_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlSigCol, nullptr, szCN_object_sql_sig_col, &tagBUF::ind_object_sql_sig_col, &tagBUF::object_sql_sig_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlSubtypeCol, nullptr, szCN_object_sql_subtype_col, &tagBUF::ind_object_sql_subtype_col, &tagBUF::object_sql_subtype_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlOrdPositionCol, nullptr, szCN_object_sql_ord_position_col, &tagBUF::ind_object_sql_ord_position_col, &tagBUF::object_sql_ord_position_col);
  DefineColumn<K::VarChar>(m_bcaObjectSqlTextCol, nullptr, szCN_object_sql_text_col, &tagBUF::ind_object_sql_text_col, &tagBUF::object_sql_text_col);
  DefineColumn<K::VarChar>(m_bcaSideEffectDesc, nullptr, szCN_side_effect_desc, &tagBUF::ind_side_effect_desc, &tagBUF::side_effect_desc);
  DefineColumn<K::SmallInt>(m_bcaObjectSqlTextPartInd, nullptr, szCN_object_sql_text_part_ind,
                            &tagBUF::ind_object_sql_text_part_ind, &tagBUF::object_sql_text_part_ind);
  FinishColumns();
  if (tr) SetTransObject(tr);
}

void CDOstrelDBMSObject::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
  IdentifyCol(os, ", object_type_cd: ", row->ind_object_type_cd, row->object_type_cd);
  IdentifyCol(os, ", sql_type_cd: ", row->ind_sql_type_cd, row->sql_type_cd);
}

int16_t CDOstrelDBMSObject::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  for (const tagBoundColAttr* c :
       {&m_bcaDbmsCd, &m_bcaObjectTypeCd, &m_bcaSqlTypeCd, &m_bcaRefDbmsCd, &m_bcaRefObjectTypeCd, &m_bcaRefSqlTypeCd, &m_bcaObjectSqlCatCol, &m_bcaObjectSqlSchemCol, &m_bcaObjectSqlParentNameCol, &m_bcaObjectSqlNameCol, &m_bcaObjectSqlSigCol, &m_bcaObjectSqlSubtypeCol, &m_bcaObjectSqlOrdPositionCol, &m_bcaObjectSqlTextCol, &m_bcaSideEffectDesc,
        &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm, &m_bcaCtrlUsrId})
    stmt.AddResultSetCol("osdo", *c);
  // The definition comes back also when its text column has no column row.
  stmt.AddResultSetCol("osdc", m_bcaObjectSqlTextPartInd);
  stmt.AddResultSetCol("osdo", m_bcaObjectSql);
  stmt.AddResultSetCol("osdo", m_bcaObjectScript);
  return FinishSelect(stmt,
                      "from { oj ostrel_dbms_object osdo LEFT OUTER JOIN ostrel_dbms_column osdc ON osdo.dbms_cd = "
                      "osdc.dbms_cd and osdo.object_type_cd = osdc.object_type_cd and osdo.sql_type_cd = "
                      "osdc.sql_type_cd and osdo.object_sql_text_col = osdc.column_name } where osdo.dbms_cd = "
                      ":dbms_cd and osdo.object_type_cd = :object_type_cd and osdo.sql_type_cd = :sql_type_cd");
}

int16_t CDOstrelDBMSObject::Retrieve(const char* dbmsCd, const char* objectTypeCd, const char* sqlTypeCd,
                                     uint64_t& count, bool& canceled) {
  count = 0;
  canceled = false;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
  SetCol(b->ind_object_type_cd, b->object_type_cd, objectTypeCd);
  SetCol(b->ind_sql_type_cd, b->sql_type_cd, sqlTypeCd);
  int16_t rc = Execute(SelectID, nullptr, canceled);
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    std::string tail = std::string(" for dbms_cd '") + (dbmsCd ? dbmsCd : "") + "', object_type_cd '" +
                       (objectTypeCd ? objectTypeCd : "") + "', sql_type_cd '" + (sqlTypeCd ? sqlTypeCd : "") + "'";
    ostreltable::ReportRetrieveError(GetSQLTableName(), tail, rc);
    return rc;
  }
  return FetchAll(count, canceled, 0x2, nullptr);
}
