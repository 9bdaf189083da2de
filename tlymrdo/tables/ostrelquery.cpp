/*
 * Holds the queries of one data source in memory and writes changes to them straight to the
 * database. Retrieve replaces the held rows; the update methods take a row id, change that held
 * row and run the statement that covers the changed columns. Delete and GetQueryUseCount bypass
 * the held rows: they put the query's number in m_rsOid and work on the database alone, so a
 * deleted query's row stays held until the caller deals with it.
 */
#include "tlymrdo/tables/ostrelquery.h"

#include <cstring>
#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/base/ostrellongtext.h"

const char* const CDOstrelQuery::szCN_rs_oid = "rs_oid";
const char* const CDOstrelQuery::szCN_ds_oid = "ds_oid";
const char* const CDOstrelQuery::szCN_usr_oid = "usr_oid";
const char* const CDOstrelQuery::szCN_query_name = "query_name";
const char* const CDOstrelQuery::szCN_query_text = "query_text";

CDOstrelQuery::CDOstrelQuery() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::Integer>(m_bcaUsrOid, &m_parmUsrOid, szCN_usr_oid, &tagBUF::ind_usr_oid, &tagBUF::usr_oid);
  DefineColumn<K::VarChar>(m_bcaQueryName, &m_parmQueryName, szCN_query_name, &tagBUF::ind_query_name,
                           &tagBUF::query_name);
  // The row holds a pointer for this column where query_name has an array, which is why the update
  // methods set the text through SetLongText and the name through SetCol.
  DefineColumn<K::LongText>(m_bcaQueryText, &m_parmQueryText, szCN_query_text, &tagBUF::ind_query_text,
                            &tagBUF::query_text);
  FinishColumns();
  // A second parameter for the same kind of number under its own name: the SQL picks the row's
  // value with :rs_oid and the object's with :own_rs_oid.
  m_rsOid.Define("own_rs_oid");
  DefineParm(&m_rsOid.parm);
  // The count column is bound afresh for every count.
  SetRebuild(UseCountID, true);
}

void CDOstrelQuery::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
}

int16_t CDOstrelQuery::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kWhere = "where rs_oid = :rs_oid ";
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_query where ds_oid = :ds_oid ");
    case InsertID:
      return BuildInsert(stmt, {&m_parmRsOid, &m_parmDsOid, &m_parmUsrOid, &m_parmQueryName, &m_parmQueryText},
                         OstrelAudit::Server);
    case UpdateID:
      // The numbers rs_oid, ds_oid and usr_oid are written on insert and left alone by the
      // updates.
      return BuildUpdate(stmt, {&m_parmQueryName, &m_parmQueryText}, kWhere);
    case DeleteID:
      return BuildDelete(stmt, kWhere);
    case DeleteByRsOidID:
      // The object's own value: no row offset applies to it.
      return stmt.SetSQLDelete(GetSQLTableName(), "where rs_oid = :own_rs_oid ");
    case UpdateNameID:
      return BuildUpdate(stmt, {&m_parmQueryName}, kWhere);
    case UpdateTextID:
      return BuildUpdate(stmt, {&m_parmQueryText}, kWhere);
    case UseCountID:
      AddRowCountResultsetCol(stmt);
      // Distinct counts a node once even if it uses the query on both sides: node 4 with it on
      // both and node 9 with it on one give 2.
      return stmt.SetSQL(
          "select count( distinct node_no ) from ostrel_node_resultset where rs_oid = :own_rs_oid or "
          "rs_oid_other = :own_rs_oid ",
          STMTTYPE::NONE);
    default:
      return 0;
  }
}

// The rows held before are dropped at the start, so they are gone even if the retrieve then fails
// or is canceled.
int16_t CDOstrelQuery::Retrieve(int32_t dsOid, uint64_t& rows) {
  rows = 0;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_ds_oid, b->ds_oid, dsOid);
  bool canceled = false;
  int16_t rc = Execute(SelectID, nullptr, canceled);
  // Checked before the failure test, so that a cancel by the user is not reported as an SQL error.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    std::string text = "Error retrieving query rows for ds_oid: " + std::to_string(dsOid);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "Retrieve", rc);
    return rc;
  }
  return FetchAll(rows, canceled, 0, nullptr);
}

// m_rsOid has to be set before the statement runs, as its parameter reads the value from there.
int16_t CDOstrelQuery::Delete(int32_t rsOid) {
  m_rsOid.Set(rsOid);
  int16_t rc = Execute(DeleteByRsOidID);
  // A failed delete is handed back as it is; no message is added here.
  if (QVSqlFailed(rc)) return rc;
  CQVSQLStmt* stmt = GetStmt(DeleteByRsOidID);
  SQLLEN count = 0;
  // The count belongs to the statement just executed, so nothing else may run on it in between.
  // Without a statement or handle the code becomes SQL_INVALID_HANDLE and ends in the message
  // below.
  SQLRETURN r = stmt && stmt->GetHandle() ? SQLRowCount(stmt->GetHandle(), &count) : SQL_INVALID_HANDLE;
  // Some drivers answer success to a delete of nothing: the count tells.
  if (QVSqlOk(r)) return count == 0 ? int16_t{SQL_NO_DATA} : int16_t{0};
  std::string text = "Failed to determine number of rows affected on deleting rs_Oid " + std::to_string(rsOid) +
                     " from " + GetSQLTableName();
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Number of Affected Rows", 0, "Delete", r);
  return r;
}

uint64_t CDOstrelQuery::FindRsOid(int32_t rsOid) const {
  return FindRowID(&tagBUF::ind_rs_oid, &tagBUF::rs_oid, rsOid);
}

// Null when the query is not among the held rows; the database is not asked.
const TDOstrelQuery::tagOstrelQuery* CDOstrelQuery::GetQueryRow(int32_t rsOid) const {
  uint64_t id = FindRsOid(rsOid);
  return id == qvdo::None ? nullptr : GetRowFromID(id);
}

uint64_t CDOstrelQuery::GetRowIDFromRsOid(int32_t rsOid) const { return FindRsOid(rsOid); }

// Failure is all ones and not 0, because 0 means that no node uses the query. A caller has to test
// for it before treating the result as a count.
uint64_t CDOstrelQuery::GetQueryUseCount(int32_t rsOid) {
  m_rsOid.Set(rsOid);
  int16_t rc = Execute(UseCountID);
  if (QVSqlFailed(rc)) {
    std::string text = "Error retrieving query node use count for rs_oid " + std::to_string(rsOid);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "GetQueryUseCount", rc);
    return ~uint64_t{0};
  }
  if (QVSqlFailed(FetchCount())) return ~uint64_t{0};
  return GetRowCountValue();
}

// Returns -1 when the row id is not held or the text cannot be stored; in both cases the name is
// unchanged and nothing is written.
int16_t CDOstrelQuery::UpdateQuery(const char* name, const char* text, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  if (!ostreltable::SetLongText(*this, r, r->ind_query_text, r->query_text, text, UpdateID, "UpdateQuery")) return -1;
  // The name changes only once the text has its buffer.
  SetCol(r->ind_query_name, r->query_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateID, 0);
}

int16_t CDOstrelQuery::UpdateQueryName(const char* name, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  // A null name counts as empty. The comparison is exact, so a change of case alone is still
  // written.
  if (std::strcmp(name ? name : "", r->query_name) == 0) return 0;
  SetCol(r->ind_query_name, r->query_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateNameID, 0);
}

// There is no comparison with the held text as there is for the name: the same text again is
// written again.
int16_t CDOstrelQuery::UpdateQueryText(const char* text, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  if (!ostreltable::SetLongText(*this, r, r->ind_query_text, r->query_text, text, UpdateTextID, "UpdateQueryText"))
    return -1;
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateTextID, 0);
}
