/*
 * Ties each column of ostrel_where_clause to its place in the row buffer and builds the SQL for a
 * statement id when SetStmtAttr is asked for it. Retrieves by result set or clause number go
 * through the shared table base, and the lookups search the rows already held. Updates take a row
 * id, change the held row first and then write it with the statement that covers just the changed
 * columns. The clause text sits behind a pointer, so it is replaced through SetLongText, and a
 * failure there ends the update with -1 before any SQL runs.
 */
#include "tlymrdo/tables/ostrelwhereclause.h"

#include <cstring>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/base/ostrellongtext.h"

const char* const CDOstrelWhereClause::szCN_wcl_oid = "wcl_oid";
const char* const CDOstrelWhereClause::szCN_rs_oid = "rs_oid";
const char* const CDOstrelWhereClause::szCN_clause_name = "clause_name";
const char* const CDOstrelWhereClause::szCN_clause_text = "clause_text";

CDOstrelWhereClause::CDOstrelWhereClause(CQVTr* tr) {
  using K = OstrelColKind;
  // The kind, the indicator and the value member must agree with the row struct: clause_text is a
  // char* and so needs LongText, while clause_name is an array inside the row and uses VarChar.
  DefineColumn<K::Integer>(m_bcaWclOid, &m_parmWclOid, szCN_wcl_oid, &tagBUF::ind_wcl_oid, &tagBUF::wcl_oid);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::VarChar>(m_bcaClauseName, &m_parmClauseName, szCN_clause_name, &tagBUF::ind_clause_name,
                           &tagBUF::clause_name);
  DefineColumn<K::LongText>(m_bcaClauseText, &m_parmClauseText, szCN_clause_text, &tagBUF::ind_clause_text,
                            &tagBUF::clause_text);
  FinishColumns();
  // Its text is written from the name's NULL state of each execution.
  SetRebuild(IdentityID, true);
  if (tr) SetTransObject(tr);
}

void CDOstrelWhereClause::IdentifyRow(std::ostream& os, const tagBUF* row, int id) {
  if (id == InsertID)
    IdentifyCol(os, "\nWhere Clause Name: ", row->ind_clause_name, row->clause_name);
  else
    IdentifyCol(os, "\nWhere Clause No: ", row->ind_wcl_oid, row->wcl_oid);
}

// An id without a case, such as 0 or the unused 7, builds no SQL and still returns 0, so an empty
// slot is not an error.
int16_t CDOstrelWhereClause::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  static const char* const kWhere = "where wcl_oid = :wcl_oid ";
  switch (id) {
    case SelectByWclOidID:
      return BuildSelectAll(stmt, "from ostrel_where_clause where wcl_oid = :wcl_oid ");
    case SelectByRsOidID:
      return BuildSelectAll(stmt, "from ostrel_where_clause where rs_oid = :rs_oid ");
    case InsertID:
      // wcl_oid is not among the inserted columns; IdentityID finds the number of the new row
      // afterwards.
      return BuildInsert(stmt, {&m_parmRsOid, &m_parmClauseName, &m_parmClauseText}, OstrelAudit::Server);
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmClauseName, &m_parmClauseText}, kWhere);
    case DeleteID:
      return BuildDelete(stmt, kWhere);
    case IdentityID: {
      // The select by result set and name is built only when BuildNativeIdentity reports false.
      if (BuildNativeIdentity(stmt, m_bcaWclOid)) return 0;
      // A result set's clause names are unique, so the new row is found by
      // them; an empty name is stored as NULL, which no "=" matches.
      const tagBUF* r = row ? row : GetBindRow();
      // The row passed in is preferred to the bind row, and with neither the clause counts as
      // unnamed. That text has no :clause_name parameter, so the two variants differ in their
      // parameters as well as their condition.
      const bool noName = !r || r->ind_clause_name == SQL_NULL_DATA;
      int16_t rc = BuildSelect(stmt, {&m_bcaWclOid},
                               noName ? "from ostrel_where_clause where rs_oid = :rs_oid and clause_name is NULL "
                                      : "from ostrel_where_clause where rs_oid = :rs_oid and clause_name = :clause_name ");
      if (QVSqlFailed(rc)) return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case UpdateNameID:
      return BuildUpdate(stmt, {&m_parmClauseName}, kWhere);
    case UpdateTextID:
      return BuildUpdate(stmt, {&m_parmClauseText}, kWhere);
    default:
      return 0;
  }
}

int16_t CDOstrelWhereClause::RetrieveByRsOid(int32_t rsOid, uint64_t& rows) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // The :rs_oid parameter reads its value from the bind row, so the key must be stored there
  // before the select runs.
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  bool canceled = false;
  return RetrieveRows(
      SelectByRsOidID, rows, canceled, [rsOid] { return " rows for rs_oid: " + std::to_string(rsOid); }, true,
      "RetrieveByRsOid");
}

int16_t CDOstrelWhereClause::RetrieveByWclOid(int32_t wclOid, uint64_t& rows) {
  return RetrieveByKey(SelectByWclOidID, &tagBUF::ind_wcl_oid, &tagBUF::wcl_oid, wclOid, rows,
                       "Error retrieving where clause wcl_oid %1!d!", "RetrieveByWclOid");
}

int16_t CDOstrelWhereClause::DeleteWhereClause(uint64_t rowID) { return DeleteHeldRow(rowID, DeleteID); }

uint64_t CDOstrelWhereClause::GetRowIDFromWclOid(int32_t wclOid) const {
  return FindRowID(&tagBUF::ind_wcl_oid, &tagBUF::wcl_oid, wclOid);
}

// The pointer leads into the held row itself, not to a copy, and is null when no held row has this
// number.
const TDOstrelWhereClause::tagOstrelWhereClause* CDOstrelWhereClause::GetWhereClauseRow(int32_t wclOid) const {
  uint64_t id = GetRowIDFromWclOid(wclOid);
  return id == qvdo::None ? nullptr : GetRowFromID(id);
}

// An unknown row id gives -1, as does a text that cannot be stored; otherwise the result is that
// of UpdateRow.
int16_t CDOstrelWhereClause::UpdateWhereClause(const char* name, const char* text, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  if (!ostreltable::SetLongText(*this, r, r->ind_clause_text, r->clause_text, text, UpdateID, "UpdateWhereClause"))
    return -1;
  // The name changes only once the text has its buffer.
  SetCol(r->ind_clause_name, r->clause_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateID, 0);
}

int16_t CDOstrelWhereClause::UpdateWhereClauseName(const char* name, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  // A null name and an empty one compare as equal here. The comparison is by case, so going from
  // "Open" to "OPEN" is written.
  if (std::strcmp(name ? name : "", r->clause_name) == 0) return 0;
  SetCol(r->ind_clause_name, r->clause_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateNameID, 0);
}

// Unlike a rename, this makes no comparison with the text held, so passing the same text again
// still runs the update. The name is not among the columns it passes to the statement.
int16_t CDOstrelWhereClause::UpdateWhereClauseText(const char* text, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  if (!ostreltable::SetLongText(*this, r, r->ind_clause_text, r->clause_text, text, UpdateTextID,
                                "UpdateWhereClauseText"))
    return -1;
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateTextID, 0);
}
