/*
 * Reads the ostrel_dbms row of one dbms_cd and defines what an empty row looks like. Retrieve puts
 * the key into the bind row, runs SelectID and lets FetchAll bring in the result. A tagOstrelDBMS
 * sets itself up through Init, so a value made outside the table object also starts in a known
 * state.
 */
#include "tlymrdo/tables/ostreldbms.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <string>

const char* const CDOstrelDBMS::szCN_dbms_cd = "dbms_cd";
const char* const CDOstrelDBMS::szCN_description = "description";
const char* const CDOstrelDBMS::szCN_base_dbms_cd = "base_dbms_cd";
const char* const CDOstrelDBMS::szCN_script_primary_key_mask = "script_primary_key_mask";
const char* const CDOstrelDBMS::szCN_script_alternate_key_mask = "script_alternate_key_mask";
const char* const CDOstrelDBMS::szCN_script_foreign_key_mask = "script_foreign_key_mask";
const char* const CDOstrelDBMS::szCN_script_table_check_mask = "script_table_check_mask";
const char* const CDOstrelDBMS::szCN_script_column_check_mask = "script_column_check_mask";
const char* const CDOstrelDBMS::szCN_script_table_drop_mask = "script_table_drop_mask";

void TDOstrelDBMS::tagOstrelDBMS::Init() {
  ctrl = tagRowCtrl{};
  ctrl.m_nStatus = ROW_STATUS::New.Val();
  // Every indicator has to be in this list: the default constructor does nothing but call Init, so
  // one left out would hold an indeterminate value. A new column needs its indicator here and its
  // buffer cleared below.
  for (SQLLEN* ind : {&ind_dbms_cd, &ind_description, &ind_base_dbms_cd, &ind_script_primary_key_mask,
                      &ind_script_alternate_key_mask, &ind_script_foreign_key_mask, &ind_script_table_check_mask,
                      &ind_script_column_check_mask, &ind_script_table_drop_mask, &audit.ind_ctrl_ins_dtm,
                      &audit.ind_ctrl_upd_dtm, &audit.ind_ctrl_usr_id})
    *ind = SQL_NULL_DATA;
  // Only the first byte of each text is cleared and the bytes after it stay as they were, so
  // compare these fields as strings, not as raw memory.
  dbms_cd[0] = description[0] = base_dbms_cd[0] = audit.ctrl_usr_id[0] = 0;
  // A mask of 0 does not tell a missing value from a stored 0; only the indicator does.
  script_primary_key_mask = script_alternate_key_mask = script_foreign_key_mask = script_table_check_mask =
      script_column_check_mask = script_table_drop_mask = 0;
  audit.ctrl_ins_dtm = audit.ctrl_upd_dtm = TIMESTAMP_STRUCT{};
}

CDOstrelDBMS::CDOstrelDBMS(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &tagBUF::ind_dbms_cd, &tagBUF::dbms_cd);
  // Only dbms_cd gets a parameter, being the one column the select compares; the columns defined
  // with nullptr are just read.
  DefineColumn<K::VarChar>(m_bcaDescription, nullptr, szCN_description, &tagBUF::ind_description,
                           &tagBUF::description);
  DefineColumn<K::Char>(m_bcaBaseDbmsCd, nullptr, szCN_base_dbms_cd, &tagBUF::ind_base_dbms_cd,
                        &tagBUF::base_dbms_cd);
  DefineColumn<K::USmallInt>(m_bcaScriptPrimaryKeyMask, nullptr, szCN_script_primary_key_mask,
                             &tagBUF::ind_script_primary_key_mask, &tagBUF::script_primary_key_mask);
  DefineColumn<K::USmallInt>(m_bcaScriptAlternateKeyMask, nullptr, szCN_script_alternate_key_mask,
                             &tagBUF::ind_script_alternate_key_mask, &tagBUF::script_alternate_key_mask);
  DefineColumn<K::USmallInt>(m_bcaScriptForeignKeyMask, nullptr, szCN_script_foreign_key_mask,
                             &tagBUF::ind_script_foreign_key_mask, &tagBUF::script_foreign_key_mask);
  DefineColumn<K::USmallInt>(m_bcaScriptTableCheckMask, nullptr, szCN_script_table_check_mask,
                             &tagBUF::ind_script_table_check_mask, &tagBUF::script_table_check_mask);
  DefineColumn<K::USmallInt>(m_bcaScriptColumnCheckMask, nullptr, szCN_script_column_check_mask,
                             &tagBUF::ind_script_column_check_mask, &tagBUF::script_column_check_mask);
  DefineColumn<K::USmallInt>(m_bcaScriptTableDropMask, nullptr, szCN_script_table_drop_mask,
                             &tagBUF::ind_script_table_drop_mask, &tagBUF::script_table_drop_mask);
  FinishColumns();
  if (tr) SetTransObject(tr);
}

void CDOstrelDBMS::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
}

int16_t CDOstrelDBMS::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildSelectAll(stmt, "from ostrel_dbms where dbms_cd = :dbms_cd");
}

int16_t CDOstrelDBMS::Retrieve(const char* dbmsCd, bool& canceled, uint64_t& count) {
  count = 0;
  canceled = false;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
  int16_t rc = Execute(SelectID, nullptr, canceled);
  // Tested before the failure check, so a cancel is not reported as a retrieve error.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    // The code is taken from the argument, as the rows have just been reset. A null argument is
    // shown as '', because appending a null pointer to a std::string is undefined.
    ostreltable::ReportRetrieveError(GetSQLTableName(), std::string(" for DBMS cd '") + (dbmsCd ? dbmsCd : "") + "'",
                                     rc);
    return rc;
  }
  return FetchAll(count, canceled, 0x2, nullptr);
}
