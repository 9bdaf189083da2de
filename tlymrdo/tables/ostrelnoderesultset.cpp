/*
 * Builds the SQL for ostrel_node_resultset by statement id and runs it to load rows, to change one
 * side of a comparison and to count the nodes that use a where clause. The retrieving methods put
 * their keys into the bind row and execute an id whose text SetStmtAttr supplies; the use count
 * takes its key from m_member instead. Both setters run a direct update and, for two different
 * data sources, a mirror update fed from the same row, and stop at the first one that does not
 * change exactly one row. SetWhereClause takes its keys from row 0, so rows must be loaded before
 * it is called.
 */
#include "tlymrdo/tables/ostrelnoderesultset.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <sstream>

const char* const CDOstrelNodeResultSet::szCN_node_no = "node_no";
const char* const CDOstrelNodeResultSet::szCN_ds_oid = "ds_oid";
const char* const CDOstrelNodeResultSet::szCN_ds_oid_other = "ds_oid_other";
const char* const CDOstrelNodeResultSet::szCN_rs_oid = "rs_oid";
const char* const CDOstrelNodeResultSet::szCN_rs_oid_other = "rs_oid_other";
const char* const CDOstrelNodeResultSet::szCN_wcl_oid = "wcl_oid";
const char* const CDOstrelNodeResultSet::szCN_wcl_oid_other = "wcl_oid_other";

namespace {

// Both keys bind the same row and differ only in which column each parameter meets. With node 7,
// ds_oid 1 and ds_oid_other 2, the direct key finds the row (7, 1, 2) and the mirror key finds (7,
// 2, 1), without touching the values in the row.
const char* const kDirectKey = "where node_no = :node_no and ds_oid = :ds_oid and ds_oid_other = :ds_oid_other";
const char* const kMirrorKey = "where node_no = :node_no and ds_oid = :ds_oid_other and ds_oid_other = :ds_oid";

// The indicator has to be tested first: for a NULL column the value field holds no meaningful
// number, and printing it would show a key that is not in the table.
void WriteOrNULL(std::ostream& os, const char* label, SQLLEN ind, int32_t v) {
  os << label;
  if (ind == SQL_NULL_DATA)
    os << "NULL";
  else
    os << v;
}

// A key that is negative (none) is stored as NULL.
void SetOrNull(SQLLEN& ind, int32_t& value, int32_t v) {
  // Zero counts as a real key; only values below it mean none. So -1 gives SQL_NULL_DATA with the
  // value cleared to 0, while 0 gives the value 0 with a length of 4 in the indicator.
  if (v < 0) {
    ind = SQL_NULL_DATA;
    value = 0;
  } else {
    value = v;
    ind = sizeof v;
  }
}

}  // namespace

CDOstrelNodeResultSet::CDOstrelNodeResultSet(CQVTr* tr) : CDOstrelTable<TDOstrelNodeResultSet>(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::Integer>(m_bcaDsOidOther, &m_parmDsOidOther, szCN_ds_oid_other, &tagBUF::ind_ds_oid_other,
                           &tagBUF::ds_oid_other);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaRsOidOther, &m_parmRsOidOther, szCN_rs_oid_other, &tagBUF::ind_rs_oid_other,
                           &tagBUF::rs_oid_other);
  DefineColumn<K::Integer>(m_bcaWclOid, &m_parmWclOid, szCN_wcl_oid, &tagBUF::ind_wcl_oid, &tagBUF::wcl_oid);
  DefineColumn<K::Integer>(m_bcaWclOidOther, &m_parmWclOidOther, szCN_wcl_oid_other, &tagBUF::ind_wcl_oid_other,
                           &tagBUF::wcl_oid_other);
  FinishColumns();
  InitRow(&m_member);
  SetRebuild(SelectRowID, true);
  SetRebuild(SelectWclUseCountID, true);
}

void CDOstrelNodeResultSet::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  WriteOrNULL(os, "\nNode No: ", row->ind_node_no, row->node_no);
  WriteOrNULL(os, "\nds_oid: ", row->ind_ds_oid, row->ds_oid);
  WriteOrNULL(os, "\nds_oid_other: ", row->ind_ds_oid_other, row->ds_oid_other);
}

void CDOstrelNodeResultSet::OnResetUpdates() {
  // Runs from the last row to the first, so that discarding a row cannot shift the ones still to
  // be visited. The test comes before the decrement takes effect, which lets the unsigned index
  // stop at 0 and skips the loop for an empty object.
  for (uint64_t i = RowCount(); i-- > 0;) {
    tagBUF* r = GetRow(i);
    if (r && r->drop) DiscardRow(i);
  }
}

int16_t CDOstrelNodeResultSet::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  // Mirror writes swap the sides in their text: side 1 of this row is side 2 of the other.
  auto mirror = [&](const char* set) -> int16_t {
    // Written out by hand because the column set and the parameter read have different names, as
    // in rs_oid_other = :rs_oid. The text therefore has to set the update time and user columns
    // itself.
    std::string sql = std::string("update ostrel_node_resultset set ") + set + ", ctrl_upd_dtm = " +
                      (ostreltable::AuditNow(stmt) ? ostreltable::AuditNow(stmt) : "") + ", ctrl_usr_id = " +
                      (stmt.GetUser() ? stmt.GetUser() : "") + " " + kMirrorKey;
    stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
    SetParamBindOffset(stmt, 0);
    return 0;
  };
  switch (id) {
    case SelectPairID:
      return BuildSelectAll(stmt, "from ostrel_node_resultset where ds_oid = :ds_oid and ds_oid_other = :ds_oid_other ");
    case SelectRsOidPairsID:
      return BuildSelect(stmt, {&m_bcaRsOid, &m_bcaRsOidOther},
                         "from ostrel_node_resultset where rs_oid is not null and rs_oid_other is not null and "
                         "rs_oid <= rs_oid_other");
    case SelectRoots124ID:
      // The columns come from a join in which node_no exists in both tables, so each is added with
      // the osnrs alias. The condition ds_oid <= ds_oid_other keeps one of two mirrored rows: (3,
      // 8) stays, (8, 3) is left out, and a self-comparison (4, 4) stays.
      for (const tagBoundColAttr* c : {&m_bcaNodeNo, &m_bcaDsOid, &m_bcaDsOidOther, &m_bcaRsOid, &m_bcaRsOidOther})
        stmt.AddResultSetCol("osnrs", *c);
      return FinishSelect(stmt,
                          "from ostrel_node osn, ostrel_node_resultset osnrs where osn.node_type_cd = 'CMPRSNRT' "
                          "and osn.node_no = osnrs.node_no and osnrs.ds_oid <= osnrs.ds_oid_other");
    case SelectRowID: {
      // The text depends on which keys are NULL, because "= NULL" is never true in SQL and would
      // find nothing. With rs_oid 5 and no other result set it reads "rs_oid =:rs_oid and
      // rs_oid_other is NULL". A text built for one combination of NULLs is wrong for another. A
      // null row is treated as having both keys NULL.
      std::string where = "from ostrel_node_resultset where node_no = :node_no and ";
      where += row && row->ind_rs_oid != SQL_NULL_DATA ? "rs_oid =:rs_oid" : "rs_oid is NULL";
      where += " and ";
      where += row && row->ind_rs_oid_other != SQL_NULL_DATA ? "rs_oid_other =:rs_oid_other" : "rs_oid_other is NULL";
      // With the pair of data sources the row of that ordering, never its mirror.
      if (row && row->ind_ds_oid != SQL_NULL_DATA && row->ind_ds_oid_other != SQL_NULL_DATA)
        where += " and ds_oid = :ds_oid and ds_oid_other = :ds_oid_other";
      return BuildSelect(stmt,
                         {&m_bcaNodeNo, &m_bcaRsOid, &m_bcaRsOidOther, &m_bcaDsOid, &m_bcaDsOidOther, &m_bcaWclOid,
                          &m_bcaWclOidOther, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm, &m_bcaCtrlUsrId},
                         where.c_str());
    }
    case InsertID:
      return BuildInsert(stmt, {&m_parmNodeNo, &m_parmDsOid, &m_parmDsOidOther, &m_parmRsOid, &m_parmRsOidOther,
                                &m_parmWclOid, &m_parmWclOidOther},
                         OstrelAudit::Server);
    case DeleteID:
      return BuildDelete(stmt, "where node_no = :node_no");
    case UpdateRsOidID:
      return BuildUpdate(stmt, {&m_parmRsOid}, kDirectKey);
    case UpdateRsOidMirrorID:
      return mirror("rs_oid_other = :rs_oid");
    case UpdateRsOidOtherID:
      return BuildUpdate(stmt, {&m_parmRsOidOther}, kDirectKey);
    case UpdateRsOidOtherMirrorID:
      return mirror("rs_oid = :rs_oid_other");
    case UpdateRsPairID:
      return BuildUpdate(stmt, {&m_parmRsOid, &m_parmRsOidOther}, kDirectKey);
    case UpdateRsPairMirrorID:
      return BuildUpdate(stmt, {&m_parmRsOid, &m_parmRsOidOther}, kMirrorKey);
    case UpdateWclOidID:
      return BuildUpdate(stmt, {&m_parmWclOid}, kDirectKey);
    case UpdateWclOidMirrorID:
      return mirror("wcl_oid_other = :wcl_oid");
    case UpdateWclOidOtherID:
      return BuildUpdate(stmt, {&m_parmWclOidOther}, kDirectKey);
    case UpdateWclOidOtherMirrorID:
      return mirror("wcl_oid = :wcl_oid_other");
    case SelectWclUseCountID:
      // Counting distinct nodes keeps mirrored rows from counting twice: if node 7 uses the clause
      // in (7, 1, 2) and again in (7, 2, 1), the result is 1. The same holds when both sides of
      // one row use it.
      stmt.SetSQL(
          "select count(distinct node_no) from ostrel_node_resultset where wcl_oid = :wcl_oid or wcl_oid_other = "
          ":wcl_oid ",
          STMTTYPE::NONE);
      // The count lands in the object, so no row offset.
      AddRowCountResultsetCol(stmt);
      SetParamBindOffset(stmt, 0);
      return 0;
    default:
      // UpdateID also ends up here, so no SQL is set for it although the result is 0. A new
      // statement id needs its own case above.
      return 0;
  }
}

int16_t CDOstrelNodeResultSet::Retrieve(int32_t dsOid, int32_t dsOidOther, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // The order of the pair matters: (1, 2) and (2, 1) load different rows, each with the sides as
  // seen from its first data source.
  SetCol(b->ind_ds_oid, b->ds_oid, dsOid);
  SetCol(b->ind_ds_oid_other, b->ds_oid_other, dsOidOther);
  bool canceled = false;
  return RetrieveRows(SelectPairID, count, canceled, [&] {
    std::ostringstream os;
    os << " rows for ds_oid " << dsOid << ", ds_oid_other  " << dsOidOther;
    return os.str();
  });
}

int16_t CDOstrelNodeResultSet::RetrieveRow(int32_t node, int32_t rs, int32_t rsOther, uint64_t& count,
                                           int32_t dsOid, int32_t dsOidOther) {
  // Cleared before anything can fail, so an early return reports no rows instead of the count of
  // an earlier call.
  count = 0;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, node);
  SetOrNull(b->ind_rs_oid, b->rs_oid, rs);
  SetOrNull(b->ind_rs_oid_other, b->rs_oid_other, rsOther);
  // The pair is used only as a whole. With dsOid 3 and dsOidOther left at -1, both columns become
  // NULL and the search goes by node and result sets alone.
  if (dsOid >= 0 && dsOidOther >= 0) {
    SetCol(b->ind_ds_oid, b->ds_oid, dsOid);
    SetCol(b->ind_ds_oid_other, b->ds_oid_other, dsOidOther);
  } else {
    // SetStmtAttr decides by these indicators whether to add the data source condition, so values
    // left from an earlier call must not remain here; they would narrow the search to the wrong
    // pair.
    SetColNull(b->ind_ds_oid, b->ds_oid);
    SetColNull(b->ind_ds_oid_other, b->ds_oid_other);
  }
  bool canceled = false;
  int16_t rc = Execute(SelectRowID, b, canceled);
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    std::ostringstream os;
    os << "Error retrieving ostrel_node_resultset rows for node " << node << ", rs_oid " << rs << ", rs_oid_other "
       << rsOther;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "SQL Error", 0, "RetrieveRow", rc);
    return rc;
  }
  rc = FetchAll(count, canceled, 0, nullptr);
  // A count other than 1 only raises a warning and leaves rc as it was, so a caller that needs
  // exactly one row has to check count too. A canceled fetch returns without a message.
  if (canceled || count == 1) return rc;
  std::ostringstream os;
  os << "Expected to retrieve one row for node/resultset Node number " << node << ", rs_oid " << rs
     << ", rs_oid_other " << rsOther << "\nRows Retrieved: " << count;
  CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, os.str().c_str(), "Retrieve Rows", 0, "RetrieveRow", 0);
  return rc;
}

int16_t CDOstrelNodeResultSet::RetrieveRsOidPairs(uint64_t& count) {
  bool canceled = false;
  return RetrieveRows(
      SelectRsOidPairsID, count, canceled, [] { return std::string(" resultset pairs"); }, true,
      "RetrieveRsOidPairs");
}

int16_t CDOstrelNodeResultSet::RetrieveRoots124(uint64_t& count) {
  bool canceled = false;
  return RetrieveRows(
      SelectRoots124ID, count, canceled, [] { return std::string(" repository 124 roots"); }, true,
      "RetrieveRoots124");
}

// Uses the caller's row as the carrier of the parameters: the node, the pair and the chosen side
// are overwritten, while the result set of the other side is neither changed nor written.
int32_t CDOstrelNodeResultSet::SetNodeQuery(tagBUF* row, int32_t node, const int32_t pair[2], int32_t rs, int side) {
  if (!row) return -1;
  SetCol(row->ind_node_no, row->node_no, node);
  SetCol(row->ind_ds_oid, row->ds_oid, pair[0]);
  SetCol(row->ind_ds_oid_other, row->ds_oid_other, pair[1]);
  int ids[2];
  if (side == 0) {
    SetOrNull(row->ind_rs_oid, row->rs_oid, rs);
    ids[0] = UpdateRsOidID, ids[1] = UpdateRsOidMirrorID;
  } else {
    SetOrNull(row->ind_rs_oid_other, row->rs_oid_other, rs);
    ids[0] = UpdateRsOidOtherID, ids[1] = UpdateRsOidOtherMirrorID;
  }
  // With pair {1, 2}, side 0 and rs 9, the first pass sets rs_oid to 9 in the (1, 2) row and the
  // second sets rs_oid_other to 9 in the (2, 1) row. For an equal pair the mirror key would find
  // the same row again and overwrite its other side as well, so the second pass must not run.
  for (int k = 0; k < (pair[0] != pair[1] ? 2 : 1); ++k) {
    int64_t count = 0;
    int16_t rc = UpdateRow(count, row, ids[k], 0);
    // ODBC 3 reports an update that matched no row as SQL_NO_DATA, so that code gets the same row
    // count warning as any count other than 1.
    if (rc == SQL_NO_DATA || (QVSqlOk(rc) && count != 1)) {
      std::ostringstream os;
      os << "Expected to updated one query node row. Number of rows updated was " << count;
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, os.str().c_str(), "Update Row Count", 0, "SetNodeQuery", 0);
      return -1;
    }
    if (QVSqlFailed(rc)) return -1;
  }
  return 0;
}

int32_t CDOstrelNodeResultSet::SetWhereClause(int32_t wcl, int side) {
  // The node and data source keys of the updates come from this loaded row. With nothing loaded
  // the method returns -1 without a message.
  tagBUF* row = GetRow(0);
  if (!row) return -1;
  int ids[2];
  if (side == 0) {
    SetOrNull(row->ind_wcl_oid, row->wcl_oid, wcl);
    ids[0] = UpdateWclOidID, ids[1] = UpdateWclOidMirrorID;
  } else {
    SetOrNull(row->ind_wcl_oid_other, row->wcl_oid_other, wcl);
    ids[0] = UpdateWclOidOtherID, ids[1] = UpdateWclOidOtherMirrorID;
  }
  // Plays the part of the pair test in SetNodeQuery, but reads the pair from the row. A row such
  // as (7, 4, 4) has no mirror and is written once, which keeps the clause of its other side
  // intact.
  bool mirrored = row->ind_ds_oid != row->ind_ds_oid_other || row->ds_oid != row->ds_oid_other;
  for (int k = 0; k < (mirrored ? 2 : 1); ++k) {
    int64_t count = 0;
    int16_t rc = UpdateRow(count, row, ids[k], 0);
    if (QVSqlFailed(rc)) {
      std::ostringstream os;
      os << "Error updating node where clause number node_no: " << row->node_no << ", wcl_oid: " << wcl;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "Update Error", 0, "SetWhereClause", 0);
      return -1;
    }
    if (count != 1) {
      std::ostringstream os;
      os << "Expected to updated one row when updating node where clause. Number of rows updated was " << count;
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, os.str().c_str(), "Update Row Count Error", 0, "SetWhereClause",
                                   0);
      return -1;
    }
  }
  return 0;
}

// Failure gives the largest value instead of 0, so a failed query cannot be taken for a clause
// that no node uses.
uint64_t CDOstrelNodeResultSet::GetWhereClauseUseCount(int32_t wcl) {
  SetCol(m_member.ind_wcl_oid, m_member.wcl_oid, wcl);
  // Execute gets no row here, so the offset has to direct the named parameter to m_member before
  // the call. The loaded rows are not used for the key.
  ParamBindOffset() = GetRowBindOffset(&m_member);
  bool canceled = false;
  int16_t rc = Execute(SelectWclUseCountID, nullptr, canceled);
  if (QVSqlFailed(rc)) {
    std::ostringstream os;
    os << "Error retrieving where clause node use count for wcl_oid " << wcl;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "SQL Error", 0, "GetWhereClauseUseCount", rc);
    return UINT64_MAX;
  }
  rc = FetchCount();
  if (QVSqlFailed(rc)) return UINT64_MAX;
  return GetRowCountValue();
}
