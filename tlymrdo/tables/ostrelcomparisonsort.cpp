/*
 * Keeps the sort columns of a comparison's result set in ostrel_comparison_sort and converts
 * between those rows and a list of tagSortBy. Retrieve loads the rows by sort_order, after which
 * GetSortBy turns them into a list and UpdateSortType can change the direction of one loaded
 * column. UpdateSortBy goes the other way, deleting the stored order and writing the list as new
 * rows. UpdateAscending and the delete methods need nothing loaded: they place their keys in the
 * bind row and run one statement.
 */
#include "tlymrdo/tables/ostrelcomparisonsort.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"

#include "qvcom/base/qvformat.h"

const char* const CDOstrelComparisonSort::szCN_cmp_type_cd = "cmp_type_cd";
const char* const CDOstrelComparisonSort::szCN_cmprsn_oid = "cmprsn_oid";
const char* const CDOstrelComparisonSort::szCN_rs_oid = "rs_oid";
const char* const CDOstrelComparisonSort::szCN_column_name = "column_name";
const char* const CDOstrelComparisonSort::szCN_sort_order = "sort_order";
const char* const CDOstrelComparisonSort::szCN_ascending_ind = "ascending_ind";

CDOstrelComparisonSort::CDOstrelComparisonSort(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaCmpTypeCd, &m_parmCmpTypeCd, szCN_cmp_type_cd, &tagBUF::ind_cmp_type_cd,
                        &tagBUF::cmp_type_cd);
  DefineColumn<K::Integer>(m_bcaCmprsnOid, &m_parmCmprsnOid, szCN_cmprsn_oid, &tagBUF::ind_cmprsn_oid,
                           &tagBUF::cmprsn_oid);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  DefineColumn<K::SmallInt>(m_bcaSortOrder, &m_parmSortOrder, szCN_sort_order, &tagBUF::ind_sort_order,
                            &tagBUF::sort_order);
  DefineColumn<K::SmallInt>(m_bcaAscendingInd, &m_parmAscendingInd, szCN_ascending_ind, &tagBUF::ind_ascending_ind,
                            &tagBUF::ascending_ind);
  FinishColumns();
}

void CDOstrelComparisonSort::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ncmp_type_cd: ", row->ind_cmp_type_cd, row->cmp_type_cd);
  IdentifyCol(os, ", cmprsn_oid: ", row->ind_cmprsn_oid, row->cmprsn_oid);
  IdentifyCol(os, ", rs_oid: ", row->ind_rs_oid, row->rs_oid);
  IdentifyCol(os, ", column_name: ", row->ind_column_name, row->column_name);
}

int16_t CDOstrelComparisonSort::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kWhere3 = "where cmp_type_cd = :cmp_type_cd and cmprsn_oid = :cmprsn_oid and rs_oid = :rs_oid";
  switch (id) {
    // The order by lets GetSortBy return the columns in the sequence that UpdateSortBy numbered
    // them.
    case SelectID:
      return BuildSelectAll(stmt,
                            "from ostrel_comparison_sort where cmp_type_cd = :cmp_type_cd and cmprsn_oid = "
                            ":cmprsn_oid and rs_oid = :rs_oid order by sort_order");
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmCmpTypeCd, &m_parmCmprsnOid, &m_parmRsOid, &m_parmColumnName, &m_parmSortOrder,
                          &m_parmAscendingInd},
                         OstrelAudit::Server);
    // column_name joins the key here, so one column's direction changes while its position is
    // untouched.
    case UpdateAscendingID:
      return BuildUpdate(stmt, {&m_parmAscendingInd},
                         "where cmp_type_cd = :cmp_type_cd and cmprsn_oid = :cmprsn_oid and rs_oid = :rs_oid and "
                         "column_name = :column_name");
    case DeleteID:
      return BuildDelete(stmt, kWhere3);
    case DeleteByCmprsnOidID:
      return BuildDelete(stmt, "where cmprsn_oid = :cmprsn_oid");
    // The where clause is shared with CDOstrelResultSetXRef. Delete(int32_t) fills in rs_oid
    // alone, so the clause must not come to need another parameter.
    case DeleteByRsOidID:
      return BuildDelete(stmt, CDOstrelResultSetXRef::WHERE_CMPRSN_OF_RS_OID);
    default:
      return 0;
  }
}

// Leaves column_name alone; UpdateAscending and UpdateSortBy, which need it, set it themselves.
void CDOstrelComparisonSort::SetKeys(tagBUF* row, const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid) {
  SetCol(row->ind_cmp_type_cd, row->cmp_type_cd, cmpTypeCd);
  ostreltable::SetKeyCol(row->ind_cmprsn_oid, row->cmprsn_oid, cmprsnOid);
  ostreltable::SetKeyCol(row->ind_rs_oid, row->rs_oid, rsOid);
}

int16_t CDOstrelComparisonSort::Retrieve(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid, uint64_t& count,
                                         bool& canceled) {
  // Both outputs are reset before the first exit, so they are defined even when there is no bind
  // row.
  count = 0;
  canceled = false;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetKeys(b, cmpTypeCd, cmprsnOid, rsOid);
  std::string code = cmpTypeCd ? cmpTypeCd : "";
  return RetrieveRows(SelectID, count, canceled, [&] {
    return " cmp_type_cd: " + code + ", cmprsn_oid: " + std::to_string(cmprsnOid) +
           ", rs_oid: " + std::to_string(rsOid);
  });
}

// Replaces the list's contents with one entry per loaded row and does not touch the database. A
// NULL name becomes an empty one, and a direction that is NULL or not 1 counts as descending.
void CDOstrelComparisonSort::GetSortBy(std::list<tagSortBy>& sortBy) const {
  sortBy.clear();
  for (uint64_t i = 0; i < RowCount(); ++i) {
    const tagBUF* r = GetRow(i);
    const char* name = r->ind_column_name == SQL_NULL_DATA ? "" : r->column_name;
    sortBy.emplace_back(name, r->ind_ascending_ind != SQL_NULL_DATA && r->ascending_ind == 1);
  }
}

// Replaces the whole order instead of comparing old and new. For NAME ascending and then CITY
// descending, the new rows get sort_order 0 with ascending_ind 1 and sort_order 1 with
// ascending_ind 0.
int32_t CDOstrelComparisonSort::UpdateSortBy(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid,
                                            const std::list<tagSortBy>& sortBy) {
  int16_t rc = Delete(cmpTypeCd, cmprsnOid, rsOid);
  // There may be no earlier rows, as on a first save, so SQL_NO_DATA is let through.
  if (rc != SQL_NO_DATA && QVSqlFailed(rc)) return -1;
  ResetRows();
  // An empty list means no sort columns, and the delete has already done that work.
  if (sortBy.empty()) return 0;
  int64_t position = 0;
  for (const tagSortBy& item : sortBy) {
    tagBUF* r = AddRow();
    if (!r) return -1;
    SetKeys(r, cmpTypeCd, cmprsnOid, rsOid);
    SetCol(r->ind_column_name, r->column_name, item.m_strColumnName.c_str());
    // position is 64 bits wide and does not wrap at the int16_t limit; from 32768 on the value no
    // longer fits the column and NULL is stored.
    if (position <= 32767)
      SetCol(r->ind_sort_order, r->sort_order, static_cast<int16_t>(position));
    else
      SetColNull(r->ind_sort_order, r->sort_order);
    SetCol(r->ind_ascending_ind, r->ascending_ind, static_cast<int16_t>(item.m_bAscending ? 1 : 0));
    ++position;
  }
  int64_t affected = 0;
  return Update(affected) == 0 ? 0 : -1;
}

// Works on the loaded rows, so Retrieve or UpdateSortBy has to come first. The statement takes its
// keys from the row found; the three key arguments only word the failure message.
int32_t CDOstrelComparisonSort::UpdateSortType(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid,
                                              const char* columnName, bool ascending) {
  tagBUF* r = Find(columnName ? columnName : "", static_cast<int64_t>(offsetof(tagBUF, column_name)));
  if (!r) return -1;
  SetCol(r->ind_ascending_ind, r->ascending_ind, static_cast<int16_t>(ascending ? 1 : 0));
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, r, UpdateAscendingID, 0);
  if (QVSqlOk(rc)) return 0;
  std::string text = QVFormatMessage(
      "Failed to update ascending attribute for cmp_type_cd %1!s!, cmprsn_oid %2!d!, rs_oid %3!d!, column_name %4!s!",
      {cmpTypeCd ? cmpTypeCd : "", static_cast<int64_t>(cmprsnOid), static_cast<int64_t>(rsOid),
       columnName ? columnName : ""});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Update Sort Type", 0, "UpdateSortType", 0);
  return -1;
}

// Changes one column's direction without searching the loaded rows. The result is the statement's
// own code, and an update count other than one is reported through the message.
int16_t CDOstrelComparisonSort::UpdateAscending(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid,
                                                const char* columnName, bool ascending) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetKeys(b, cmpTypeCd, cmprsnOid, rsOid);
  SetCol(b->ind_column_name, b->column_name, columnName);
  SetCol(b->ind_ascending_ind, b->ascending_ind, static_cast<int16_t>(ascending ? 1 : 0));
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, b, UpdateAscendingID, 0);
  if (QVSqlOk(rc) && affected == 1) return rc;
  // SQL_NO_DATA is kept out of this branch, so a missing row gets the row count message below and
  // not the SQL error text.
  if (rc != SQL_NO_DATA && QVSqlFailed(rc)) {
    std::string text = "Error updating ascending ind " + Identify(b, UpdateAscendingID);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "UpdateAscending", rc);
    return rc;
  }
  std::string text = std::string("Updating ") + GetSQLTableName() + " ascending ind. Expected to update one row for " +
                     Identify(b, UpdateAscendingID) + ". Number of rows updated: " + std::to_string(affected);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "UpdateAscending", rc);
  return rc;
}

// Shared last step of both Delete overloads, which fill in the keys first. The text in what starts
// with a space because it directly follows the table name. SQL_NO_DATA is returned without a
// message, and callers have to tell it from a failure, as UpdateSortBy does.
int16_t CDOstrelComparisonSort::ExecuteDelete(int id, const std::string& what) {
  // The keys are in the bind row: no row offset applies.
  int16_t rc = ExecuteBindRow(id);
  if (rc != SQL_NO_DATA && QVSqlFailed(rc)) {
    std::string text = std::string("Error deleting from ") + GetSQLTableName() + what;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Delete", rc);
  }
  return rc;
}

int16_t CDOstrelComparisonSort::Delete(int32_t rsOid) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  ostreltable::SetKeyCol(b->ind_rs_oid, b->rs_oid, rsOid);
  return ExecuteDelete(DeleteByRsOidID, " for rs_oid " + std::to_string(rsOid));
}

// Removes the whole stored order of one result set within one comparison, whatever the column
// names.
int16_t CDOstrelComparisonSort::Delete(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetKeys(b, cmpTypeCd, cmprsnOid, rsOid);
  return ExecuteDelete(DeleteID, std::string(" for cmp_type ") + (cmpTypeCd ? cmpTypeCd : "") + ", cmprsn_oid " +
                                     std::to_string(cmprsnOid) + ", rs_oid " + std::to_string(rsOid));
}

int16_t CDOstrelComparisonSort::DeleteByCmprsnOid(int32_t cmprsnOid, int64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  ostreltable::SetKeyCol(b->ind_cmprsn_oid, b->cmprsn_oid, cmprsnOid);
  SetAllowSQLNoDataFound(b, true);
  int16_t rc = UpdateRow(count, b, DeleteByCmprsnOidID, 0);
  // The bind row serves the other methods too, so the allowance is withdrawn before returning,
  // whatever rc is.
  SetAllowSQLNoDataFound(b, false);
  return rc;
}
