/*
 * Keeps the file extension stored for each column of a result set, through the table
 * ostrel_column. The constructor defines the columns and one extra parameter, and SetStmtAttr
 * supplies the SQL for each statement id. The public methods first put their keys into the bind
 * row or that extra parameter and then run a statement. Two of the reads share RetrieveKey, while
 * the list of distinct extensions needs no key and runs on its own.
 */
#include "tlymrdo/tables/ostrelcolumn.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <string>

const char* const CDOstrelColumn::szCN_cmp_type_cd = "cmp_type_cd";
const char* const CDOstrelColumn::szCN_rs_oid = "rs_oid";
const char* const CDOstrelColumn::szCN_column_name = "column_name";
const char* const CDOstrelColumn::szCN_ext = "ext";

CDOstrelColumn::CDOstrelColumn(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaCmpTypeCd, &m_parmCmpTypeCd, szCN_cmp_type_cd, &tagBUF::ind_cmp_type_cd,
                        &tagBUF::cmp_type_cd);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  DefineColumn<K::VarChar>(m_bcaExt, &m_parmExt, szCN_ext, &tagBUF::ind_ext, &tagBUF::ext);
  FinishColumns(NoInsDtmParm);
  // rs_oid_other is not a column of this table, so it has no field in the row buffer; the object
  // holds the value itself and registers it as a further parameter for the join.
  m_rsOidOther.Define("rs_oid_other");
  DefineParm(&m_rsOidOther.parm);
  if (tr) SetTransObject(tr);
}

void CDOstrelColumn::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ncmp_type_cd: ", row->ind_cmp_type_cd, row->cmp_type_cd);
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
}

int16_t CDOstrelColumn::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_column where cmp_type_cd = :cmp_type_cd and rs_oid = :rs_oid");
    // The count is selected only for ordering and just ext is added as a result column. With txt
    // stored 5 times, sql 5 times and xml twice, the rows come back as sql, txt, xml.
    case SelectExtsID: {
      int16_t rc = stmt.SetSQL(
          "select ext, count(ext) from    ostrel_column  where   ext is not null group by ext    order by 2 desc, 1 asc",
          STMTTYPE::SELECT);
      if (QVSqlFailed(rc)) return rc;
      stmt.AddResultSetCol(nullptr, m_bcaExt);
      SetRowBindOffset(stmt, 0);
      return 0;
    }
    case SelectExtNoColumnCmpID:
      // The osc prefix is needed because both joined tables have columns named cmp_type_cd, rs_oid
      // and column_name.
      for (const tagBoundColAttr* c : GetColumns()) stmt.AddResultSetCol("osc", *c);
      // The test on rs_oid_other sits in the ON clause so that a column without a mapping survives
      // the join with NULLs, which the where clause then picks out. If column A is mapped to
      // result set 9 and column B only to 7, a call for 9 returns B and not A.
      return FinishSelect(stmt,
                          "from { oj ostrel_column osc LEFT OUTER JOIN ostrel_column_cmp oscc ON     "
                          "osc.cmp_type_cd = oscc.cmp_type_cd and     osc.rs_oid = oscc.rs_oid and     "
                          "osc.column_name = oscc.column_name and     oscc.rs_oid_other = :rs_oid_other } "
                          "where osc.cmp_type_cd = :cmp_type_cd and osc.rs_oid = :rs_oid and "
                          "oscc.rs_oid_other is null and osc.ext is not null");
    case InsertID:
      return BuildInsert(stmt, {&m_parmCmpTypeCd, &m_parmRsOid, &m_parmColumnName, &m_parmExt}, OstrelAudit::Server);
    case DeleteByRsOidID:
      return BuildDelete(stmt, "where rs_oid = :rs_oid");
    // Only ext is assigned; the other three columns identify the row.
    case UpdateExtID:
      return BuildUpdate(stmt, {&m_parmExt},
                         "where cmp_type_cd = :cmp_type_cd and rs_oid = :rs_oid and column_name = :column_name");
    default:
      return 0;
  }
}

// Common path of the two keyed reads: it fills the kind and result set in the bind row and runs
// the given select. The callers supply the message tail, the routine name and whether rows are
// reset after a failure.
int16_t CDOstrelColumn::RetrieveKey(int id, const char* cmpTypeCd, int32_t rsOid, uint64_t& count,
                                    const std::string& tail, const char* routine, bool resetOnFail) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_cmp_type_cd, b->cmp_type_cd, cmpTypeCd);
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  // The cancel flag stays local, so callers of the keyed reads have only the return code and count
  // to go by.
  bool canceled = false;
  return RetrieveRows(
      id, count, canceled, [&] { return tail; }, resetOnFail, routine);
}

int16_t CDOstrelColumn::Retrieve(const char* cmpTypeCd, int32_t rsOid, uint64_t& count) {
  // A std::string must not be built from a null pointer, so a null kind is shown as empty text.
  std::string tail = std::string(" for cmp_type_cd: '") + (cmpTypeCd ? cmpTypeCd : "") + "', rs_oid: " +
                     std::to_string(rsOid);
  return RetrieveKey(SelectID, cmpTypeCd, rsOid, count, tail, "Retrieve", true);
}

int16_t CDOstrelColumn::RetrieveExtNoColumCmp(const char* cmpTypeCd, int32_t rsOid, int32_t rsOidOther,
                                              uint64_t& count) {
  // Set before RetrieveKey, which fills only the two keys held in the bind row and knows nothing
  // of this third one.
  m_rsOidOther.Set(rsOidOther);
  std::string tail = std::string(" for cmp_type_cd: '") + (cmpTypeCd ? cmpTypeCd : "") + "', rs_oid: " +
                     std::to_string(rsOid) + ", rs_oid_other: " + std::to_string(rsOidOther);
  return RetrieveKey(SelectExtNoColumnCmpID, cmpTypeCd, rsOid, count, tail, "RetrieveExtNoColumCmp", false);
}

int16_t CDOstrelColumn::RetrieveExts(uint64_t& count, bool& canceled) {
  count = 0;
  canceled = false;
  // Rows of an earlier read are dropped first, so the list holds extensions from this run only.
  ResetRows();
  int16_t rc = Execute(SelectExtsID, nullptr, canceled);
  // Cancellation is tested before failure, so a stop by the user returns without an error message.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error retrieving Exts", "SQL Error", 0, "RetrieveExts", rc);
    return rc;
  }
  return FetchAll(count, canceled, 0, nullptr);
}

// Tries an update and falls back to an insert from the same bind row, so all four fields must be
// set before the first write.
int32_t CDOstrelColumn::UpdateExt(const char* cmpTypeCd, int32_t rsOid, const char* columnName, const char* ext) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_cmp_type_cd, b->cmp_type_cd, cmpTypeCd);
  if (rsOid < 0)
    SetColNull(b->ind_rs_oid, b->rs_oid);
  else
    SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetCol(b->ind_column_name, b->column_name, columnName);
  std::string e = ext ? ext : "";
  // Null, empty and all-space extensions end up as NULL, which keeps them out of the selects that
  // require ext to be set. Only spaces count as blank, and other text is stored untrimmed.
  if (e.find_first_not_of(' ') == std::string::npos)
    SetColNull(b->ind_ext, b->ext);
  else
    SetCol(b->ind_ext, b->ext, ext);
  // A missing row is an expected outcome here: the update must be able to report SQL_NO_DATA, as
  // that code alone leads to the insert.
  SetAllowSQLNoDataFound(b, true);
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, b, UpdateExtID, 0);
  if (rc == SQL_NO_DATA) rc = UpdateRow(affected, b, InsertID, 0);
  return QVSqlFailed(rc) ? -1 : 0;
}

int16_t CDOstrelColumn::Delete(int32_t rsOid, int64_t& count) {
  count = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // A negative id is bound as NULL, and an SQL equality with NULL matches no row, so such a call
  // deletes nothing.
  if (rsOid < 0)
    SetColNull(b->ind_rs_oid, b->rs_oid);
  else
    SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetAllowSQLNoDataFound(b, true);
  return UpdateRow(count, b, DeleteByRsOidID, 0);
}
