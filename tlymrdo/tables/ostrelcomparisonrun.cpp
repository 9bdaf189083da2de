/*
 * Maps the ostrel_comparison_run table onto a C++ row buffer and builds the SQL that reads and
 * writes it. The constructor ties column names to values and null indicators in tagBUF, and
 * SetStmtAttr uses the resulting parameter attributes to assemble the statement for a given id.
 * Retrieve and DeleteByCmprsnOid put their keys in the bind row first and then run a statement by
 * id, so the named parameters find their values there. Start and end times come from stmt.GetNow()
 * instead of the buffer.
 */
#include "tlymrdo/tables/ostrelcomparisonrun.h"

#include "qvcom/base/qvformat.h"

// The key names must keep the spelling of the :name markers in SetStmtAttr, because DefineColumn
// takes the name from here while the where clauses repeat it by hand.
const char* const CDOstrelComparisonRun::szCN_run_oid = "run_oid";
const char* const CDOstrelComparisonRun::szCN_cmp_type_cd = "cmp_type_cd";
const char* const CDOstrelComparisonRun::szCN_cmprsn_oid = "cmprsn_oid";
const char* const CDOstrelComparisonRun::szCN_run_status_cd = "run_status_cd";
const char* const CDOstrelComparisonRun::szCN_upd_pass_cd = "upd_pass_cd";
const char* const CDOstrelComparisonRun::szCN_run_start_dtm = "run_start_dtm";
const char* const CDOstrelComparisonRun::szCN_run_end_dtm = "run_end_dtm";
const char* const CDOstrelComparisonRun::szCN_row_count_dif = "row_count_dif";
const char* const CDOstrelComparisonRun::szCN_row_count_same = "row_count_same";
const char* const CDOstrelComparisonRun::szCN_col_count_dif = "col_count_dif";
const char* const CDOstrelComparisonRun::szCN_col_count_same = "col_count_same";
const char* const CDOstrelComparisonRun::szCN_col_count_key = "col_count_key";

CDOstrelComparisonRun::CDOstrelComparisonRun(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunOid, &m_parmRunOid, szCN_run_oid, &tagBUF::ind_run_oid, &tagBUF::run_oid);
  DefineColumn<K::Char>(m_bcaCmpTypeCd, &m_parmCmpTypeCd, szCN_cmp_type_cd, &tagBUF::ind_cmp_type_cd,
                        &tagBUF::cmp_type_cd);
  DefineColumn<K::Integer>(m_bcaCmprsnOid, &m_parmCmprsnOid, szCN_cmprsn_oid, &tagBUF::ind_cmprsn_oid,
                           &tagBUF::cmprsn_oid);
  DefineColumn<K::Char>(m_bcaRunStatusCd, &m_parmRunStatusCd, szCN_run_status_cd, &tagBUF::ind_run_status_cd,
                        &tagBUF::run_status_cd);
  DefineColumn<K::Char>(m_bcaUpdPassCd, &m_parmUpdPassCd, szCN_upd_pass_cd, &tagBUF::ind_upd_pass_cd,
                        &tagBUF::upd_pass_cd);
  DefineColumn<K::Timestamp>(m_bcaRunStartDtm, &m_parmRunStartDtm, szCN_run_start_dtm, &tagBUF::ind_run_start_dtm,
                             &tagBUF::run_start_dtm);
  DefineColumn<K::Timestamp>(m_bcaRunEndDtm, &m_parmRunEndDtm, szCN_run_end_dtm, &tagBUF::ind_run_end_dtm,
                             &tagBUF::run_end_dtm);
  DefineColumn<K::Integer>(m_bcaRowCountDif, &m_parmRowCountDif, szCN_row_count_dif, &tagBUF::ind_row_count_dif,
                           &tagBUF::row_count_dif);
  DefineColumn<K::Integer>(m_bcaRowCountSame, &m_parmRowCountSame, szCN_row_count_same, &tagBUF::ind_row_count_same,
                           &tagBUF::row_count_same);
  DefineColumn<K::Integer>(m_bcaColCountDif, &m_parmColCountDif, szCN_col_count_dif, &tagBUF::ind_col_count_dif,
                           &tagBUF::col_count_dif);
  DefineColumn<K::Integer>(m_bcaColCountSame, &m_parmColCountSame, szCN_col_count_same, &tagBUF::ind_col_count_same,
                           &tagBUF::col_count_same);
  DefineColumn<K::Integer>(m_bcaColCountKey, &m_parmColCountKey, szCN_col_count_key, &tagBUF::ind_col_count_key,
                           &tagBUF::col_count_key);
  FinishColumns();
}

void CDOstrelComparisonRun::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_oid: ", row->ind_run_oid, row->run_oid, "NULL");
  IdentifyCol(os, ", cmp_type_cd: ", row->ind_cmp_type_cd, row->cmp_type_cd, "NULL");
  IdentifyCol(os, ", cmprsn_oid: ", row->ind_cmprsn_oid, row->cmprsn_oid, "NULL");
}

int16_t CDOstrelComparisonRun::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kKey =
      "where run_oid = :run_oid and cmp_type_cd = :cmp_type_cd and cmprsn_oid = :cmprsn_oid";
  // Adds the key together with status and pass, which the insert variants share; what differs
  // between them is the time column that follows, if there is one.
  auto keyCols = [&] {
    for (const NAMEDPARMATTR* p :
         {&m_parmRunOid, &m_parmCmpTypeCd, &m_parmCmprsnOid, &m_parmRunStatusCd, &m_parmUpdPassCd})
      stmt.AddParm(*p, nullptr);
  };
  switch (id) {
    // Fetches the rows of the whole run, not of one item: only run_oid is compared.
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_comparison_run where run_oid = :run_oid");
    case SelectByKeyID:
      // kKey begins with the word where, so the from text needs its trailing space. The joined
      // string is a temporary that lives until BuildSelectAll returns.
      return BuildSelectAll(stmt, (std::string("from ostrel_comparison_run ") + kKey).c_str());
    case InsertID:
    // InsertID, the id behind RowInsertStmtID, builds the same text as InsertStartID, so a plain
    // row insert also stamps run_start_dtm.
    case InsertStartID:
      keyCols();
      stmt.AddParm(m_parmRunStartDtm, stmt.GetNow());
      return BuildInsert(
          stmt, {&m_parmRowCountDif, &m_parmRowCountSame, &m_parmColCountDif, &m_parmColCountSame, &m_parmColCountKey},
          OstrelAudit::ServerAll);
    // A pending row names neither time column, so the database gives both their defaults.
    case InsertPendingID:
      keyCols();
      return BuildInsert(
          stmt, {&m_parmRowCountDif, &m_parmRowCountSame, &m_parmColCountDif, &m_parmColCountSame, &m_parmColCountKey},
          OstrelAudit::ServerAll);
    case InsertEndID:
      keyCols();
      stmt.AddParm(m_parmRunEndDtm, stmt.GetNow());
      return BuildInsert(
          stmt, {&m_parmRowCountDif, &m_parmRowCountSame, &m_parmColCountDif, &m_parmColCountSame, &m_parmColCountKey},
          OstrelAudit::ServerAll);
    case DeleteID:
      return BuildDelete(stmt, "where run_oid = :run_oid");
    case DeleteByCmprsnOidID:
      return BuildDelete(stmt, "where cmprsn_oid = :cmprsn_oid");
    // Each id sets one of the two times: 9 writes run_start_dtm, 10 writes run_end_dtm, and the
    // other time keeps what the row had.
    case UpdateStartID:
    case UpdateEndID:
      stmt.AddParm(m_parmRunStatusCd, nullptr);
      stmt.AddParm(m_parmUpdPassCd, nullptr);
      stmt.AddParm(id == UpdateStartID ? m_parmRunStartDtm : m_parmRunEndDtm, stmt.GetNow());
      return BuildUpdate(
          stmt, {&m_parmRowCountDif, &m_parmRowCountSame, &m_parmColCountDif, &m_parmColCountSame, &m_parmColCountKey},
          kKey);
    default:
      return 0;
  }
}

int16_t CDOstrelComparisonRun::Retrieve(int32_t runOid, const char* cmpTypeCd, int32_t cmprsnOid, uint64_t& count) {
  tagBUF* b = GetBindRow();
  count = 0;
  if (!b) return -1;
  // A negative id becomes NULL, and in standard SQL an equality test with NULL is not true, so
  // such a key matches no row.
  SetColOrNull(b->ind_run_oid, b->run_oid, runOid);
  SetCol(b->ind_cmp_type_cd, b->cmp_type_cd, cmpTypeCd);
  SetColOrNull(b->ind_cmprsn_oid, b->cmprsn_oid, cmprsnOid);
  std::string cmpType = cmpTypeCd ? cmpTypeCd : "";
  bool canceled = false;
  return RetrieveRowsText(SelectByKeyID, count, canceled, [&] {
    // The numbered inserts follow the argument list, not the sentence: for 7, A and 3 the text
    // reads Failed to retrieve ostrel_comparison_run rows for run_oid 7, cmp_type_cd A, cmprsn_oid
    // 3.
    return QVFormatMessage("Failed to retrieve %4!s! rows for run_oid %1!d!, cmp_type_cd %2!s!, cmprsn_oid %3!d!",
                           {runOid, cmpType, cmprsnOid, GetSQLTableName()});
  });
}

int16_t CDOstrelComparisonRun::DeleteByCmprsnOid(int32_t cmprsnOid, int64_t& deleted) {
  deleted = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetColOrNull(b->ind_cmprsn_oid, b->cmprsn_oid, cmprsnOid);
  // A comparison that never ran has nothing to delete, which is no failure.
  SetAllowSQLNoDataFound(b, true);
  int16_t rc = UpdateRow(deleted, b, DeleteByCmprsnOidID, 0);
  // Other codes, SQL_SUCCESS_WITH_INFO included, pass through unchanged, so a caller must not take
  // every nonzero result for a failure.
  return rc == SQL_NO_DATA ? 0 : rc;
}
