/*
 * Collects the columns of ostrel_dbms_column that are marked for scripting, for one product,
 * object type and SQL type. RetrieveScriptColumns puts the three keys into the bind row, runs the
 * one statement that SetStmtAttr builds, fetches all rows and turns them into entries keyed by
 * column name. The fetched rows are only a stage on the way; the caller works with the filled
 * container.
 */
#include "tlymrdo/tables/ostreldbmscolumn.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelDBMSColumn::szCN_dbms_cd = "dbms_cd";
const char* const CDOstrelDBMSColumn::szCN_object_type_cd = "object_type_cd";
const char* const CDOstrelDBMSColumn::szCN_sql_type_cd = "sql_type_cd";
const char* const CDOstrelDBMSColumn::szCN_column_name = "column_name";
const char* const CDOstrelDBMSColumn::szCN_script_ind = "script_ind";
const char* const CDOstrelDBMSColumn::szCN_identifier_ind = "identifier_ind";

CDOstrelDBMSColumn::CDOstrelDBMSColumn(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &tagBUF::ind_dbms_cd, &tagBUF::dbms_cd);
  DefineColumn<K::Char>(m_bcaObjectTypeCd, &m_parmObjectTypeCd, szCN_object_type_cd, &tagBUF::ind_object_type_cd,
                        &tagBUF::object_type_cd);
  DefineColumn<K::Char>(m_bcaSqlTypeCd, &m_parmSqlTypeCd, szCN_sql_type_cd, &tagBUF::ind_sql_type_cd,
                        &tagBUF::sql_type_cd);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  // The two indicators are read but never bound as parameters: the query compares script_ind with
  // a literal 0 and does not test identifier_ind.
  DefineColumn<K::SmallInt>(m_bcaScriptInd, nullptr, szCN_script_ind, &tagBUF::ind_script_ind, &tagBUF::script_ind);
  DefineColumn<K::SmallInt>(m_bcaIdentifierInd, nullptr, szCN_identifier_ind, &tagBUF::ind_identifier_ind,
                            &tagBUF::identifier_ind);
  FinishColumns();
  if (tr) SetTransObject(tr);
}

void CDOstrelDBMSColumn::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
  IdentifyCol(os, ", object_type_cd: ", row->ind_object_type_cd, row->object_type_cd);
  IdentifyCol(os, ", sql_type_cd: ", row->ind_sql_type_cd, row->sql_type_cd);
  IdentifyCol(os, ", column_name: ", row->ind_column_name, row->column_name);
}

int16_t CDOstrelDBMSColumn::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectScriptColumnsID) return 0;
  // The comparison with 0 also drops rows whose script_ind is NULL, since NULL != 0 is not true in
  // SQL.
  return BuildSelect(stmt,
                     {&m_bcaDbmsCd, &m_bcaObjectTypeCd, &m_bcaSqlTypeCd, &m_bcaColumnName, &m_bcaScriptInd,
                      &m_bcaIdentifierInd},
                     "from ostrel_dbms_column where dbms_cd = :dbms_cd and object_type_cd = :object_type_cd and "
                     "sql_type_cd = :sql_type_cd and script_ind != 0");
}

int16_t CDOstrelDBMSColumn::RetrieveScriptColumns(const char* dbmsCd, const char* objectTypeCd,
                                                  const char* sqlTypeCd, ScriptColumns& columns, bool& canceled) {
  // Cleared before anything can fail, so each early return leaves the container empty and not with
  // the entries of a previous call.
  columns.clear();
  canceled = false;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
  SetCol(b->ind_object_type_cd, b->object_type_cd, objectTypeCd);
  SetCol(b->ind_sql_type_cd, b->sql_type_cd, sqlTypeCd);
  const char* d = dbmsCd ? dbmsCd : "";
  const char* o = objectTypeCd ? objectTypeCd : "";
  const char* s = sqlTypeCd ? sqlTypeCd : "";
  int16_t rc = Execute(SelectScriptColumnsID, nullptr, canceled);
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Failed to retrieve script columns for %1!s!, %2!s!, %3!s!", {d, o, s}).c_str());
    return rc;
  }
  uint64_t count = 0;
  rc = FetchAll(count, canceled, 0, nullptr);
  if (canceled) return rc;
  // SQL_NO_DATA is let through: a product without script columns is a normal result, logged
  // nowhere here, and the caller gets that code together with an empty container.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    ResetRows();
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Failed to fetch script columns for %1!s!, %2!s!, %3!s!", {d, o, s}).c_str());
    return rc;
  }
  for (uint64_t i = 0; i < RowCount(); ++i) {
    const tagBUF* r = GetRow(i);
    // The indicator is tested before the value, which means nothing when the column is NULL. Of
    // three rows with script_ind 1, 0 and NULL only the first would be entered.
    if (!r || r->ind_script_ind == SQL_NULL_DATA || r->script_ind == 0) continue;
    columns.emplace(r->column_name, tagDBMSColScriptInfo(*r));
  }
  return rc;
}
