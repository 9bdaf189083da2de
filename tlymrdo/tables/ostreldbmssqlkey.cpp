/*
 * Looks up, for one product, object type and statement type, the key columns listed in
 * ostrel_dbms_sql_key, and puts the caller's own names in place of the catalogue's. Retrieve sets
 * the three search values in the bind row, runs the select and fetches the rows. The rename map
 * travels through the fetch as a context pointer, and the hook set in the constructor uses it to
 * rewrite key_col in each row.
 */
#include "tlymrdo/tables/ostreldbmssqlkey.h"

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"

const char* const CDOstrelDBMSSQLKey::szCN_dbms_cd = "dbms_cd";
const char* const CDOstrelDBMSSQLKey::szCN_object_type_cd = "object_type_cd";
const char* const CDOstrelDBMSSQLKey::szCN_sql_type_cd = "sql_type_cd";
const char* const CDOstrelDBMSSQLKey::szCN_key_col = "key_col";

CDOstrelDBMSSQLKey::CDOstrelDBMSSQLKey(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &tagBUF::ind_dbms_cd, &tagBUF::dbms_cd);
  DefineColumn<K::Char>(m_bcaObjectTypeCd, &m_parmObjectTypeCd, szCN_object_type_cd, &tagBUF::ind_object_type_cd,
                        &tagBUF::object_type_cd);
  DefineColumn<K::Char>(m_bcaSqlTypeCd, &m_parmSqlTypeCd, szCN_sql_type_cd, &tagBUF::ind_sql_type_cd,
                        &tagBUF::sql_type_cd);
  // No parameter goes with key_col: it is only read, never searched by.
  DefineColumn<K::VarChar>(m_bcaKeyCol, nullptr, szCN_key_col, &tagBUF::ind_key_col, &tagBUF::key_col);
  FinishColumns();
  SetOnFetchRow(SelectID, [this](tagBUF* row, void* context) { OnFetchRow(row, context); });
  if (tr) SetTransObject(tr);
}

void CDOstrelDBMSSQLKey::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
  IdentifyCol(os, ", object_type_cd: ", row->ind_object_type_cd, row->object_type_cd);
  IdentifyCol(os, ", sql_type_cd: ", row->ind_sql_type_cd, row->sql_type_cd);
}

int16_t CDOstrelDBMSSQLKey::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildSelectAll(stmt,
                        "from ostrel_dbms_sql_key where dbms_cd = :dbms_cd and object_type_cd = :object_type_cd and "
                        "sql_type_cd = :sql_type_cd");
}

void CDOstrelDBMSSQLKey::OnFetchRow(tagBUF* row, const void* rename) const {
  if (!row || !rename || row->ind_key_col == SQL_NULL_DATA) return;
  const RenameMap& map = *static_cast<const RenameMap*>(rename);
  // The map's order ignores case, so an entry TABLE_CAT also matches a row holding table_cat. A
  // name without an entry stays as fetched.
  auto it = map.find(row->key_col);
  if (it == map.end()) return;
  SetBuf(row->key_col, sizeof row->key_col, &row->ind_key_col, it->second.c_str());
}

int16_t CDOstrelDBMSSQLKey::Retrieve(const CQVTr* tr, const char* objectTypeCd, const char* sqlTypeCd,
                                     const RenameMap& rename, uint64_t& count, bool& canceled) {
  count = 0;
  canceled = false;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b || !tr) return -1;
  const char* dbmsCd = tr->GetDBMSType().GetCD();
  SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
  SetCol(b->ind_object_type_cd, b->object_type_cd, objectTypeCd);
  SetCol(b->ind_sql_type_cd, b->sql_type_cd, sqlTypeCd);
  int16_t rc = Execute(SelectID, nullptr, canceled);
  // Cancelling is tested before failure, so that a cancelled query is not reported as an error.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    // The null checks are needed because adding a null char pointer to a std::string is undefined.
    std::string tail = std::string(" for dbms_cd '") + (dbmsCd ? dbmsCd : "") + "', object_type_cd '" +
                       (objectTypeCd ? objectTypeCd : "") + "', sql_type_cd '" + (sqlTypeCd ? sqlTypeCd : "") + "'";
    ostreltable::ReportRetrieveError(GetSQLTableName(), tail, rc);
    return rc;
  }
  tagFetchRowsParam param;
  // The context is only read by OnFetchRow, which casts it back to a const map. The caller's map
  // must live until FetchAll returns.
  param.m_pFetchContext = const_cast<RenameMap*>(&rename);
  return FetchAll(count, canceled, param, 0);
}
