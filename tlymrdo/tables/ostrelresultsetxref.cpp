/*
 * Reads, writes and deletes the settings rows kept for ordered pairs of result sets. Two local
 * macros produce the column names and the column definitions, and SetStmtAttr builds the SQL for
 * each statement id from them. Settings are updated by small statements, one for each setting,
 * rather than by one that writes the whole row. The reads and deletes put their key into the bind
 * row before executing, so that row is shared state which each call overwrites. RetrieveRows goes
 * further and runs the same select twice, the second time with the pair swapped.
 */
#include "tlymrdo/tables/ostrelresultsetxref.h"

#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/base/inlinetype.h"

// Builds the member name and its text from one token: XREF_CN(upd_ind) defines szCN_upd_ind as
// "upd_ind". The two can't drift apart, and a misspelt name doesn't compile because the class
// declares no such member.
#define XREF_CN(c) const char* const CDOstrelResultSetXRef::szCN_##c = #c
XREF_CN(rs_oid);
XREF_CN(rs_oid_other);
XREF_CN(cmprsn_oid);
XREF_CN(upd_ind);
XREF_CN(upd_wcl_key_cd);
XREF_CN(commit_interval);
XREF_CN(commit_interval_inherit);
XREF_CN(error_limit);
XREF_CN(error_limit_inherit);
XREF_CN(order_by_clause_cd);
XREF_CN(keep_row_limit_new);
XREF_CN(keep_row_limit_new_inherit);
XREF_CN(sync_item_delete_ind);
XREF_CN(sync_item_insert_ind);
XREF_CN(sync_item_update_ind);
XREF_CN(sync_item_existing_rows_cd);
XREF_CN(sync_item_existing_rows_inhrt);
XREF_CN(sync_item_fk_constraint_cd);
XREF_CN(sync_item_fk_constraint_inhrt);
XREF_CN(sync_item_identitycol_cd);
XREF_CN(sync_item_identitycol_inherit);
XREF_CN(sync_item_pre_script_oid);
XREF_CN(sync_item_post_script_oid);
XREF_CN(inline_upd_mask_cd);
XREF_CN(inline_upd_mask_inherit);
XREF_CN(gen_max_row_per_insert);
XREF_CN(gen_max_row_per_insert_inherit);
XREF_CN(max_write_thread_count);
XREF_CN(max_write_thread_count_inherit);
XREF_CN(sql_char_rtrim_cd);
XREF_CN(upd_sql_char_rtrim_cd);
#undef XREF_CN

// The inner select finds the comparisons with the result set on either side. If the pair (5, 7)
// belongs to comparison 3, both 5 and 7 lead to 3. Once the pairs are deleted it finds nothing,
// and rows of other tables picked through this clause would stay behind.
const char* const CDOstrelResultSetXRef::WHERE_CMPRSN_OF_RS_OID =
    "where cmprsn_oid in (select cmprsn_oid from ostrel_resultset_xref where rs_oid = :rs_oid or rs_oid_other = "
    ":rs_oid )";

namespace {
const char* const kFrom = "from ostrel_resultset_xref where rs_oid = :rs_oid and rs_oid_other = :rs_oid_other";
// The same condition as in kFrom, without the from part. Both match the two ids in order, so (5,
// 7) doesn't touch (7, 5); a change to the key has to be made in both texts.
const char* const kWherePair = "where rs_oid = :rs_oid and rs_oid_other = :rs_oid_other";
// Uses :rs_oid for both columns, so a single bound id covers either side: with 5 it matches (5, 7)
// as well as (7, 5). The rs_oid_other field of the bind row plays no part.
const char* const kWhereEither = "where rs_oid = :rs_oid or rs_oid_other = :rs_oid";
}  // namespace

CDOstrelResultSetXRef::CDOstrelResultSetXRef(CQVTr* tr) : MXQVPropertyVal(tr) {
  using K = OstrelColKind;
// Pastes the two spellings of a column into its members: XREF_COL(SmallInt, UpdInd, upd_ind) ties
// m_bcaUpdInd, m_parmUpdInd and szCN_upd_ind to the fields ind_upd_ind and upd_ind. The kind must
// fit the C++ type of the field, for example SmallInt for int16_t and Integer for int32_t.
#define XREF_COL(kind, Name, c) \
  DefineColumn<K::kind>(m_bca##Name, &m_parm##Name, szCN_##c, &tagBUF::ind_##c, &tagBUF::c)
  XREF_COL(Integer, RsOid, rs_oid);
  XREF_COL(Integer, RsOidOther, rs_oid_other);
  XREF_COL(Integer, CmprsnOid, cmprsn_oid);
  XREF_COL(SmallInt, UpdInd, upd_ind);
  XREF_COL(Char, UpdWclKeyCd, upd_wcl_key_cd);
  XREF_COL(Integer, CommitInterval, commit_interval);
  XREF_COL(SmallInt, CommitIntervalInherit, commit_interval_inherit);
  XREF_COL(Integer, ErrorLimit, error_limit);
  XREF_COL(SmallInt, ErrorLimitInherit, error_limit_inherit);
  XREF_COL(Char, OrderByClauseCd, order_by_clause_cd);
  XREF_COL(Integer, KeepRowLimitNew, keep_row_limit_new);
  XREF_COL(SmallInt, KeepRowLimitNewInherit, keep_row_limit_new_inherit);
  XREF_COL(SmallInt, SyncItemDeleteInd, sync_item_delete_ind);
  XREF_COL(SmallInt, SyncItemInsertInd, sync_item_insert_ind);
  XREF_COL(SmallInt, SyncItemUpdateInd, sync_item_update_ind);
  XREF_COL(Char, SyncItemExistingRowsCd, sync_item_existing_rows_cd);
  XREF_COL(SmallInt, SyncItemExistingRowsInhrt, sync_item_existing_rows_inhrt);
  XREF_COL(Char, SyncItemFkConstraintCd, sync_item_fk_constraint_cd);
  XREF_COL(SmallInt, SyncItemFkConstraintInhrt, sync_item_fk_constraint_inhrt);
  XREF_COL(Char, SyncItemIdentitycolCd, sync_item_identitycol_cd);
  XREF_COL(SmallInt, SyncItemIdentitycolInherit, sync_item_identitycol_inherit);
  XREF_COL(Integer, SyncItemPreScriptOid, sync_item_pre_script_oid);
  XREF_COL(Integer, SyncItemPostScriptOid, sync_item_post_script_oid);
  XREF_COL(Char, InlineUpdMaskCd, inline_upd_mask_cd);
  XREF_COL(SmallInt, InlineUpdMaskInherit, inline_upd_mask_inherit);
  XREF_COL(Integer, GenMaxRowPerInsert, gen_max_row_per_insert);
  XREF_COL(SmallInt, GenMaxRowPerInsertInherit, gen_max_row_per_insert_inherit);
  XREF_COL(SmallInt, MaxWriteThreadCount, max_write_thread_count);
  XREF_COL(SmallInt, MaxWriteThreadCountInherit, max_write_thread_count_inherit);
  XREF_COL(Char, SqlCharRtrimCd, sql_char_rtrim_cd);
  XREF_COL(Char, UpdSqlCharRtrimCd, upd_sql_char_rtrim_cd);
#undef XREF_COL
  // ctrl_ins_dtm is never written by this class: it has no parameter.
  FinishColumns(NoInsDtmParm);
}

// Gives a new row its defaults: all nine inherit flags are on and the order-by code is Yes. The
// base version runs first so that it can't overwrite these values. A new setting with an inherit
// flag has to be added to both lists below, once for the flag and once for its indicator.
void CDOstrelResultSetXRef::InitRow(tagBUF* row) {
  MXQVPropertyVal::InitRow(row);
  for (auto flag : {&tagBUF::commit_interval_inherit, &tagBUF::error_limit_inherit,
                    &tagBUF::keep_row_limit_new_inherit, &tagBUF::sync_item_existing_rows_inhrt,
                    &tagBUF::sync_item_fk_constraint_inhrt, &tagBUF::sync_item_identitycol_inherit,
                    &tagBUF::inline_upd_mask_inherit, &tagBUF::gen_max_row_per_insert_inherit,
                    &tagBUF::max_write_thread_count_inherit})
    row->*flag = 1;
  // A value counts only if its indicator says it isn't NULL, so each flag set above also needs its
  // length here. Without this step the 1 could be stored as NULL.
  for (auto ind : {&tagBUF::ind_commit_interval_inherit, &tagBUF::ind_error_limit_inherit,
                   &tagBUF::ind_keep_row_limit_new_inherit, &tagBUF::ind_sync_item_existing_rows_inhrt,
                   &tagBUF::ind_sync_item_fk_constraint_inhrt, &tagBUF::ind_sync_item_identitycol_inherit,
                   &tagBUF::ind_inline_upd_mask_inherit, &tagBUF::ind_gen_max_row_per_insert_inherit,
                   &tagBUF::ind_max_write_thread_count_inherit})
    row->*ind = sizeof(int16_t);
  SetCol(row->ind_order_by_clause_cd, row->order_by_clause_cd, ORDER_BY_CLAUSE::Yes.GetCD());
}

void CDOstrelResultSetXRef::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
  IdentifyCol(os, "\nrs_oid_other: ", row->ind_rs_oid_other, row->rs_oid_other);
}

// Serves the settings that have no inherit flag beside them. The id is not used, because the
// parameter alone decides which column is written.
int16_t CDOstrelResultSetXRef::SetUpdateStmtAttr(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt, int) {
  return BuildUpdate(stmt, {&parm}, kWherePair);
}

int16_t CDOstrelResultSetXRef::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, kFrom);
    case SelectGenScriptID:
      // Fields not listed here don't come from the table: error_limit_inherit, for example, keeps
      // the 1 from InitRow whatever is stored. A row read this way must not be taken for the full
      // settings of the pair.
      return BuildSelect(stmt,
                         {&m_bcaRsOid, &m_bcaRsOidOther, &m_bcaCmprsnOid, &m_bcaGenMaxRowPerInsert,
                          &m_bcaGenMaxRowPerInsertInherit, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm, &m_bcaCtrlUsrId},
                         kFrom);
    case InsertID:
      // Names each column defined in the constructor. A column added there but not here would be
      // read by the full select yet left out of new rows, so its value in the buffer would be lost
      // on insert.
      return BuildInsert(
          stmt,
          {&m_parmRsOid,
           &m_parmRsOidOther,
           &m_parmCmprsnOid,
           &m_parmUpdInd,
           &m_parmUpdWclKeyCd,
           &m_parmCommitInterval,
           &m_parmCommitIntervalInherit,
           &m_parmErrorLimit,
           &m_parmErrorLimitInherit,
           &m_parmOrderByClauseCd,
           &m_parmKeepRowLimitNew,
           &m_parmKeepRowLimitNewInherit,
           &m_parmSyncItemDeleteInd,
           &m_parmSyncItemInsertInd,
           &m_parmSyncItemUpdateInd,
           &m_parmSyncItemExistingRowsCd,
           &m_parmSyncItemExistingRowsInhrt,
           &m_parmSyncItemFkConstraintCd,
           &m_parmSyncItemFkConstraintInhrt,
           &m_parmSyncItemIdentitycolCd,
           &m_parmSyncItemIdentitycolInherit,
           &m_parmSyncItemPreScriptOid,
           &m_parmSyncItemPostScriptOid,
           &m_parmInlineUpdMaskCd,
           &m_parmInlineUpdMaskInherit,
           &m_parmGenMaxRowPerInsert,
           &m_parmGenMaxRowPerInsertInherit,
           &m_parmMaxWriteThreadCount,
           &m_parmMaxWriteThreadCountInherit,
           &m_parmSqlCharRtrimCd,
           &m_parmUpdSqlCharRtrimCd},
          OstrelAudit::Server);
    case DeleteRowID:
      // A row deleted by its status takes its own pair only; the pairs of its
      // mirror and of other comparisons stay (Delete(rs_oid) removes them all).
    case DeletePairID:
      return BuildDelete(stmt, kWherePair);
    case DeleteByRsOidID: {
      // Read from the bind row, where Delete put the key: no offset.
      int16_t rc = stmt.SetSQLDelete(GetSQLTableName(), kWhereEither);
      return QVSqlFailed(rc) ? rc : 0;
    }
    case UpdateUpdIndID:
      return BuildUpdate(stmt, {&m_parmUpdInd}, kWherePair);
    case UpdateUpdWclKeyCdID:
      return BuildUpdate(stmt, {&m_parmUpdWclKeyCd}, kWherePair);
    case UpdateCommitIntervalID:
      // The value and its inherit flag are written by one statement, so the stored row can't end
      // up with a new interval beside an old flag. The other settings that have a flag follow the
      // same pattern.
      return BuildUpdate(stmt, {&m_parmCommitInterval, &m_parmCommitIntervalInherit}, kWherePair);
    case UpdateErrorLimitID:
      return BuildUpdate(stmt, {&m_parmErrorLimit, &m_parmErrorLimitInherit}, kWherePair);
    case UpdateSyncItemDeleteIndID:
      return BuildUpdate(stmt, {&m_parmSyncItemDeleteInd}, kWherePair);
    case UpdateSyncItemInsertIndID:
      return BuildUpdate(stmt, {&m_parmSyncItemInsertInd}, kWherePair);
    case UpdateSyncItemUpdateIndID:
      return BuildUpdate(stmt, {&m_parmSyncItemUpdateInd}, kWherePair);
    case UpdateSyncItemExistingRowsID:
      return BuildUpdate(stmt, {&m_parmSyncItemExistingRowsCd, &m_parmSyncItemExistingRowsInhrt}, kWherePair);
    case UpdateSyncItemFkConstraintID:
      return BuildUpdate(stmt, {&m_parmSyncItemFkConstraintCd, &m_parmSyncItemFkConstraintInhrt}, kWherePair);
    case UpdateSyncItemIdentitycolID:
      return BuildUpdate(stmt, {&m_parmSyncItemIdentitycolCd, &m_parmSyncItemIdentitycolInherit}, kWherePair);
    case UpdateSyncItemPreScriptOidID:
      return BuildUpdate(stmt, {&m_parmSyncItemPreScriptOid}, kWherePair);
    case UpdateSyncItemPostScriptOidID:
      return BuildUpdate(stmt, {&m_parmSyncItemPostScriptOid}, kWherePair);
    case UpdateInlineUpdMaskID:
      return BuildUpdate(stmt, {&m_parmInlineUpdMaskCd, &m_parmInlineUpdMaskInherit}, kWherePair);
    case UpdateGenMaxRowPerInsertID:
      return BuildUpdate(stmt, {&m_parmGenMaxRowPerInsert, &m_parmGenMaxRowPerInsertInherit}, kWherePair);
    case UpdateMaxWriteThreadCountID:
      return BuildUpdate(stmt, {&m_parmMaxWriteThreadCount, &m_parmMaxWriteThreadCountInherit}, kWherePair);
    case UpdateSqlCharRtrimCdID:
      return SetUpdateStmtAttr(m_parmSqlCharRtrimCd, stmt, id);
    case UpdateUpdSqlCharRtrimCdID:
      return SetUpdateStmtAttr(m_parmUpdSqlCharRtrimCd, stmt, id);
    default:
      return 0;
  }
}

// Uses the bind row without a null check, so callers must test GetBindRow() first, as both
// retrieving methods do. It overwrites the key of the previous call.
void CDOstrelResultSetXRef::BindPair(int32_t rsOid, int32_t rsOidOther) {
  tagBUF* b = GetBindRow();
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
}

std::string CDOstrelResultSetXRef::PairText(int32_t rsOid, int32_t rsOidOther) const {
  return "\n\nrs_oid: " + std::to_string(rsOid) + "\nrs_oid_other: " + std::to_string(rsOidOther);
}

int16_t CDOstrelResultSetXRef::Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count) {
  bool canceled = false;
  return Retrieve(SelectID, rsOid, rsOidOther, count, canceled);
}

int16_t CDOstrelResultSetXRef::RetrieveGenScript(int32_t rsOid, int32_t rsOidOther, uint64_t& count) {
  bool canceled = false;
  return Retrieve(SelectGenScriptID, rsOid, rsOidOther, count, canceled);
}

// The shared path behind the full and the script-generation reads; the id decides which columns
// are filled. Old rows are dropped and count is zeroed before anything can fail, so an early
// return never leaves the caller with the result of an earlier pair.
int16_t CDOstrelResultSetXRef::Retrieve(int id, int32_t rsOid, int32_t rsOidOther, uint64_t& count,
                                        bool& canceled) {
  count = 0;
  canceled = false;
  ResetRows(false);
  if (!GetBindRow()) return -1;
  BindPair(rsOid, rsOidOther);
  int16_t rc = Execute(id, nullptr, canceled);
  // A cancel is tested before the failure branch, so a read that was stopped on purpose isn't
  // reported as an error. The caller learns of it through the flag.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows(false);
    ostreltable::ReportRetrieveError(GetSQLTableName(), PairText(rsOid, rsOidOther), rc);
    return rc;
  }
  return FetchAll(count, canceled, 0, nullptr);
}

int16_t CDOstrelResultSetXRef::RetrieveRows(int32_t rsOid, int32_t rsOidOther, uint64_t& count) {
  count = 0;
  ResetRows(false);
  if (!GetBindRow()) return -1;
  // Drops the rows already read as well as reporting. If the second select fails, the first row
  // goes too, so the caller isn't left with half a pair in the row set.
  auto fail = [&](const char* what, int32_t a, int32_t b, int16_t rc) {
    ResetRows(false);
    std::string text = std::string(what) + GetSQLTableName() + PairText(a, b);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Retrieve Rows", 0, "RetrieveRows", rc);
    return rc;
  };
  BindPair(rsOid, rsOidOther);
  bool canceled = false;
  int16_t rc = Execute(SelectID, nullptr, canceled);
  if (QVSqlFailed(rc)) return fail("Error retrieving ", rsOid, rsOidOther, rc);
  rc = FetchAll(count, canceled, 0, nullptr);
  // No first row means no mirror is looked for; one result set on both sides has none.
  if (QVSqlFailed(rc) || rsOid == rsOidOther || canceled) return rc;
  // The same select runs again with the ids swapped. RetrieveRows(5, 7, count) reads (5, 7) first
  // and then (7, 5), while RetrieveRows(5, 5, count) has already returned above. There is no
  // ResetRows in between, since that would discard the first row.
  BindPair(rsOidOther, rsOid);
  rc = Execute(SelectID, nullptr, canceled);
  if (QVSqlFailed(rc)) return fail("Error retrieving matching row for ", rsOidOther, rsOid, rc);
  // The second fetch counts into its own variable, so when the mirror is missing, count still
  // holds the figure from the first fetch.
  uint64_t mirrored = 0;
  rc = FetchAll(mirrored, canceled, 0x1, nullptr);
  if (QVSqlFailed(rc)) return rc;
  // Covers both fetches: with the row and its mirror present, count becomes 2.
  count = RowCount();
  return rc;
}

int16_t CDOstrelResultSetXRef::Delete(int32_t rsOid) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  int16_t rc = Execute(DeleteByRsOidID);
  // Leaves before the failure branch, so a result set that takes part in no pair returns 100 with
  // no error message.
  if (rc == SQL_NO_DATA) return SQL_NO_DATA;
  if (QVSqlFailed(rc)) {
    std::string text = "Error deleting rs_oid " + std::to_string(rsOid) + " rows from " + GetSQLTableName();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Delete", rc);
    return rc;
  }
  SQLLEN count = 0;
  // Asks the statement that has just run; its handle holds the count of its latest execution.
  SQLRETURN r = SQLRowCount(GetStmt(DeleteByRsOidID)->GetHandle(), &count);
  if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) {
    std::string text = std::string("Failed to determine number of rows affected deleting rs_Oid ") +
                       std::to_string(rsOid) + " from " + GetSQLTableName();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Number of Affected Rows", 0, "Delete", r);
    return r;
  }
  // Drivers that answer success with no row touched say so through the count.
  return count == 0 ? SQL_NO_DATA : 0;
}

int16_t CDOstrelResultSetXRef::Delete(int32_t rsOid, int32_t rsOidOther, int64_t& count) {
  count = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // A negative id is no result set: NULL, which matches no row.
  ostreltable::SetKeyCol(b->ind_rs_oid, b->rs_oid, rsOid);
  ostreltable::SetKeyCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
  // The bind row serves as the row to delete, so the key set above reaches the statement without a
  // fetched row. Naming DeletePairID picks the statement directly instead of leaving it to the
  // row's status, and the number of rows deleted comes back in count.
  return UpdateRow(count, b, DeletePairID, 0x2);
}
