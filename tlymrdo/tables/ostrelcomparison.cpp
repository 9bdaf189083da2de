/*
 * Builds the SQL that reads and writes ostrel_comparison and the per-direction settings in
 * ostrel_resultset_xref, and runs the reads. The constructor ties row members to result columns
 * and named parameters, the Retrieve methods put keys into the bind row and start a select by its
 * ID, and SetStmtAttr turns an ID into SQL text. Updates are split by table: a comparison's own
 * settings are written by cmprsn_oid, direction settings by rs_oid and rs_oid_other, so the row
 * must hold the keys of the statement in use. "Other" members belong to the direction row with the
 * two ids swapped.
 */
#include "tlymrdo/tables/ostrelcomparison.h"

#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/base/inlinetype.h"

// The argument serves twice, as the end of the member's name and, through the # operator, as its
// text: CMP_CN(buffers) defines szCN_buffers as "buffers". Renaming a constant therefore also
// changes the column name used in SQL.
#define CMP_CN(c) const char* const CDOstrelComparison::szCN_##c = #c
CMP_CN(cmprsn_oid);
CMP_CN(inline_cd);
CMP_CN(buffers);
CMP_CN(buffers_inherit);
CMP_CN(buffer_size);
CMP_CN(buffer_size_inherit);
CMP_CN(keep_row_limit_dif);
CMP_CN(keep_row_limit_dif_inherit);
CMP_CN(keep_row_limit_same);
CMP_CN(keep_row_limit_same_inherit);
CMP_CN(ts_prec_decimals);
CMP_CN(ts_prec_decimals_inherit);
CMP_CN(ts_prec_decimals_math_cd);
CMP_CN(rs_oid);
CMP_CN(rs_oid_other);
CMP_CN(order_by_clause_cd);
CMP_CN(order_by_clause_cd_other);
CMP_CN(order_by_clause_text);
CMP_CN(order_by_clause_text_other);
CMP_CN(keep_row_limit_new);
CMP_CN(keep_row_limit_new_inherit);
CMP_CN(keep_row_limit_new_other);
CMP_CN(keep_row_limit_new_inherit_other);
CMP_CN(sql_char_rtrim_cd);
CMP_CN(sql_char_rtrim_cd_other);
CMP_CN(upd_sql_char_rtrim_cd);
CMP_CN(upd_sql_char_rtrim_cd_other);
#undef CMP_CN

namespace {
// Passed to BuildUpdate as the table when a setting is held per direction instead of in
// ostrel_comparison.
const char* const kXRef = "ostrel_resultset_xref";
const char* const kWhereComparisonKey = "where cmprsn_oid = :cmprsn_oid";
}  // namespace

CDOstrelComparison::CDOstrelComparison() {
  using K = OstrelColKind;
// Name selects the m_bca and m_parm members, while c selects the name constant, the indicator and
// the value. The kind has to suit the member's C type: Integer goes with int32_t, SmallInt with
// int16_t, Char with a char array and LongText with a char pointer.
#define CMP_COL(kind, Name, c) \
  DefineColumn<K::kind>(m_bca##Name, &m_parm##Name, szCN_##c, &tagBUF::ind_##c, &tagBUF::c)
  CMP_COL(Integer, CmprsnOid, cmprsn_oid);
  CMP_COL(Char, InlineCd, inline_cd);
  CMP_COL(SmallInt, Buffers, buffers);
  CMP_COL(SmallInt, BuffersInherit, buffers_inherit);
  CMP_COL(Integer, BufferSize, buffer_size);
  CMP_COL(SmallInt, BufferSizeInherit, buffer_size_inherit);
  CMP_COL(Integer, KeepRowLimitDif, keep_row_limit_dif);
  CMP_COL(SmallInt, KeepRowLimitDifInherit, keep_row_limit_dif_inherit);
  CMP_COL(Integer, KeepRowLimitSame, keep_row_limit_same);
  CMP_COL(SmallInt, KeepRowLimitSameInherit, keep_row_limit_same_inherit);
  CMP_COL(SmallInt, TsPrecDecimals, ts_prec_decimals);
  CMP_COL(SmallInt, TsPrecDecimalsInherit, ts_prec_decimals_inherit);
  CMP_COL(Char, TsPrecDecimalsMathCd, ts_prec_decimals_math_cd);
  // The two result set ids are columns of the direction table, yet they are defined like the
  // comparison's own, because they serve as keys in the selects and in the direction updates.
  CMP_COL(Integer, RsOid, rs_oid);
  CMP_COL(Integer, RsOidOther, rs_oid_other);
#undef CMP_COL
  // A setting held per direction has one parameter per side, both under the
  // name of the column they write; each statement adds the one it writes,
  // so neither is among the parameters every statement knows.
#define CMP_SIDE(kind, Name, c, parmName)                                                                         \
  DefineColumn<K::kind>(m_bca##Name, &m_parm##Name, szCN_##c, &tagBUF::ind_##c, &tagBUF::c, false);              \
  m_parm##Name.m_szName = parmName
  // The parameter is renamed after DefineColumn has received the column's own name. On this side
  // both names are equal. For OrderByClauseCdOther the result column stays
  // order_by_clause_cd_other while the parameter becomes order_by_clause_cd, the column that the
  // reverse row really has.
  CMP_SIDE(Char, OrderByClauseCd, order_by_clause_cd, szCN_order_by_clause_cd);
  CMP_SIDE(Char, OrderByClauseCdOther, order_by_clause_cd_other, szCN_order_by_clause_cd);
  CMP_SIDE(LongText, OrderByClauseText, order_by_clause_text, szCN_order_by_clause_text);
  CMP_SIDE(LongText, OrderByClauseTextOther, order_by_clause_text_other, szCN_order_by_clause_text);
  CMP_SIDE(Integer, KeepRowLimitNew, keep_row_limit_new, szCN_keep_row_limit_new);
  CMP_SIDE(SmallInt, KeepRowLimitNewInherit, keep_row_limit_new_inherit, szCN_keep_row_limit_new_inherit);
  CMP_SIDE(Integer, KeepRowLimitNewOther, keep_row_limit_new_other, szCN_keep_row_limit_new);
  CMP_SIDE(SmallInt, KeepRowLimitNewInheritOther, keep_row_limit_new_inherit_other,
           szCN_keep_row_limit_new_inherit);
  CMP_SIDE(Char, SqlCharRtrimCd, sql_char_rtrim_cd, szCN_sql_char_rtrim_cd);
  CMP_SIDE(Char, SqlCharRtrimCdOther, sql_char_rtrim_cd_other, szCN_sql_char_rtrim_cd);
  CMP_SIDE(Char, UpdSqlCharRtrimCd, upd_sql_char_rtrim_cd, szCN_upd_sql_char_rtrim_cd);
  CMP_SIDE(Char, UpdSqlCharRtrimCdOther, upd_sql_char_rtrim_cd_other, szCN_upd_sql_char_rtrim_cd);
#undef CMP_SIDE
  FinishColumns();
  // Pairs the insert with the NowAndUserID statement. InsertID is built with OstrelAudit::Row, so
  // the two settings belong together and a change to one needs a look at the other.
  SetServerInitStmtID(InsertID, NowAndUserID);
}

// The base class initialises the row first, so that it cannot overwrite the defaults set here. A
// new row inherits all seven settings that have an inherit flag; the values beside those flags are
// not touched here.
void CDOstrelComparison::InitRow(tagBUF* row) {
  CDOstrelTable::InitRow(row);
  // The first entry spells out std::pair so that the element type of the list can be deduced; the
  // braced entries after it convert to that type. This works because each entry pairs an SQLLEN
  // indicator with an int16_t flag, so a member of another type cannot join the list.
  for (auto p : {std::pair{&tagBUF::ind_buffers_inherit, &tagBUF::buffers_inherit},
                 {&tagBUF::ind_buffer_size_inherit, &tagBUF::buffer_size_inherit},
                 {&tagBUF::ind_keep_row_limit_dif_inherit, &tagBUF::keep_row_limit_dif_inherit},
                 {&tagBUF::ind_keep_row_limit_same_inherit, &tagBUF::keep_row_limit_same_inherit},
                 {&tagBUF::ind_ts_prec_decimals_inherit, &tagBUF::ts_prec_decimals_inherit},
                 {&tagBUF::ind_keep_row_limit_new_inherit, &tagBUF::keep_row_limit_new_inherit},
                 {&tagBUF::ind_keep_row_limit_new_inherit_other, &tagBUF::keep_row_limit_new_inherit_other}})
    SetCol(row->*p.first, row->*p.second, int16_t{1});
  // InsertID writes neither of these codes, nor the two keep_row_limit_new_inherit flags set
  // above. They stay defaults in memory until one of the direction updates writes them.
  SetCol(row->ind_order_by_clause_cd, row->order_by_clause_cd, ORDER_BY_CLAUSE::Yes.GetCD());
  SetCol(row->ind_order_by_clause_cd_other, row->order_by_clause_cd_other, ORDER_BY_CLAUSE::Yes.GetCD());
}

void CDOstrelComparison::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ncmprsn_oid: ", row->ind_cmprsn_oid, row->cmprsn_oid);
}

// Serves the settings that are a single column without an inherit flag, inline_cd and
// ts_prec_decimals_math_cd. The address of parm is passed on, so callers hand in the member
// parameters and no temporaries.
int16_t CDOstrelComparison::SetStmtAttrCD(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt) {
  return BuildUpdate(stmt, {&parm}, kWhereComparisonKey);
}

// The column names stay in place and the "_other" suffix moves between the parameters. With rs_oid
// 5 and rs_oid_other 9 in the row, other = false updates the direction row (5, 9) and other = true
// updates (9, 5). The flag has to agree with the parameter: an Other parameter with false would
// write the reverse side's value into the forward row.
int16_t CDOstrelComparison::SetStmtAttrCDXRef(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt, bool other) {
  std::string where = std::string("where ") + "rs_oid = :rs_oid" + (other ? "_other" : "") + " " +
                      "and rs_oid_other = :rs_oid" + (other ? "" : "_other");
  return BuildUpdate(stmt, {&parm}, where.c_str(), kXRef);
}

// The statement depends on the ID alone; the row argument is unused, since values reach the SQL
// through the named parameters.
int16_t CDOstrelComparison::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelect(stmt,
                         {&m_bcaInlineCd, &m_bcaBuffers, &m_bcaBuffersInherit, &m_bcaBufferSize,
                          &m_bcaBufferSizeInherit, &m_bcaKeepRowLimitDif, &m_bcaKeepRowLimitDifInherit,
                          &m_bcaKeepRowLimitSame, &m_bcaKeepRowLimitSameInherit, &m_bcaTsPrecDecimals,
                          &m_bcaTsPrecDecimalsInherit, &m_bcaTsPrecDecimalsMathCd, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm,
                          &m_bcaCtrlUsrId},
                         "from ostrel_comparison where cmprsn_oid = :cmprsn_oid");
    // Joins the direction table twice. For rs_oid 5 and rs_oid_other 9, osrx1 is the row (5, 9)
    // and osrx2 the row (9, 5), and both must carry the cmprsn_oid of the same comparison.
    case SelectByPairID: {
      for (const tagBoundColAttr* c :
           {&m_bcaCmprsnOid, &m_bcaInlineCd, &m_bcaBuffers, &m_bcaBuffersInherit, &m_bcaBufferSize,
            &m_bcaBufferSizeInherit, &m_bcaKeepRowLimitDif, &m_bcaKeepRowLimitDifInherit, &m_bcaKeepRowLimitSame,
            &m_bcaKeepRowLimitSameInherit, &m_bcaTsPrecDecimals, &m_bcaTsPrecDecimalsInherit,
            &m_bcaTsPrecDecimalsMathCd, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm, &m_bcaCtrlUsrId})
        stmt.AddResultSetCol("osc", *c);
      stmt.AddResultSetCol("osrx1", m_bcaRsOid);
      stmt.AddResultSetCol("osrx1", m_bcaRsOidOther);
      stmt.AddResultSetCol("osrx1", m_bcaOrderByClauseCd);
      // The third argument names the real column. The result column is called
      // order_by_clause_cd_other, a name for this side of the joined row only, while the value is
      // read from osrx2.order_by_clause_cd. The other osrx2 columns follow the same pattern.
      stmt.AddResultSetCol("osrx2", m_bcaOrderByClauseCdOther, szCN_order_by_clause_cd);
      stmt.AddResultSetCol("osrx1", m_bcaKeepRowLimitNew);
      stmt.AddResultSetCol("osrx2", m_bcaKeepRowLimitNewOther, szCN_keep_row_limit_new);
      stmt.AddResultSetCol("osrx1", m_bcaKeepRowLimitNewInherit);
      stmt.AddResultSetCol("osrx2", m_bcaKeepRowLimitNewInheritOther, szCN_keep_row_limit_new_inherit);
      stmt.AddResultSetCol("osrx1", m_bcaSqlCharRtrimCd);
      stmt.AddResultSetCol("osrx2", m_bcaSqlCharRtrimCdOther, szCN_sql_char_rtrim_cd);
      stmt.AddResultSetCol("osrx1", m_bcaUpdSqlCharRtrimCd);
      stmt.AddResultSetCol("osrx2", m_bcaUpdSqlCharRtrimCdOther, szCN_upd_sql_char_rtrim_cd);
      // Long values last: they are read after every bound column.
      stmt.AddResultSetCol("osrx1", m_bcaOrderByClauseText);
      stmt.AddResultSetCol("osrx2", m_bcaOrderByClauseTextOther, szCN_order_by_clause_text);
      return FinishSelect(
          stmt,
          "from ostrel_comparison osc, ostrel_resultset_xref osrx1, ostrel_resultset_xref osrx2 where osc.cmprsn_oid "
          "= osrx1.cmprsn_oid and osc.cmprsn_oid = osrx2.cmprsn_oid and osrx1.rs_oid = :rs_oid and "
          "osrx1.rs_oid_other = :rs_oid_other and osrx2.rs_oid = :rs_oid_other and osrx2.rs_oid_other = :rs_oid");
    }
    // Reads just the key and the audit columns, so callers must not expect settings in these rows.
    case SelectByRsOidID:
      for (const tagBoundColAttr* c : {&m_bcaCmprsnOid, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm, &m_bcaCtrlUsrId})
        stmt.AddResultSetCol("osc", *c);
      // Both direction rows of a pair satisfy the "or": for result set 5, (5, 9) and (9, 5) lead
      // to the same comparison, which the plain join would yield twice. The final argument, which
      // the pair select leaves out, belongs to this case.
      return FinishSelect(stmt,
                          "from ostrel_comparison osc, ostrel_resultset_xref osrx where osc.cmprsn_oid = "
                          "osrx.cmprsn_oid and (osrx.rs_oid = :rs_oid or osrx.rs_oid_other = :rs_oid)",
                          true);
    // The key is not among the parameters, because it is generated on insert and fetched through
    // IdentityID. The direction settings are missing too, as they are not columns of this table.
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmInlineCd, &m_parmBuffers, &m_parmBuffersInherit, &m_parmBufferSize,
                          &m_parmBufferSizeInherit, &m_parmKeepRowLimitDif, &m_parmKeepRowLimitDifInherit,
                          &m_parmKeepRowLimitSame, &m_parmKeepRowLimitSameInherit, &m_parmTsPrecDecimals,
                          &m_parmTsPrecDecimalsInherit, &m_parmTsPrecDecimalsMathCd},
                         OstrelAudit::Row);
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID:
      return BuildIdentity(stmt, m_bcaCmprsnOid, {});
    case UpdateID:
      return BuildUpdate(stmt,
                         {&m_parmInlineCd, &m_parmBuffers, &m_parmBuffersInherit, &m_parmBufferSize,
                          &m_parmBufferSizeInherit, &m_parmKeepRowLimitDif, &m_parmKeepRowLimitDifInherit,
                          &m_parmKeepRowLimitSame, &m_parmKeepRowLimitSameInherit, &m_parmTsPrecDecimals,
                          &m_parmTsPrecDecimalsInherit, &m_parmTsPrecDecimalsMathCd},
                         kWhereComparisonKey);
    case UpdateInlineCdID:
      return SetStmtAttrCD(m_parmInlineCd, stmt);
    case UpdateOrderByClauseCdID:
      return SetStmtAttrCDXRef(m_parmOrderByClauseCd, stmt, false);
    case UpdateOrderByClauseCdOtherID:
      return SetStmtAttrCDXRef(m_parmOrderByClauseCdOther, stmt, true);
    case UpdateOrderByClauseTextID:
      return SetStmtAttrCDXRef(m_parmOrderByClauseText, stmt, false);
    case UpdateOrderByClauseTextOtherID:
      return SetStmtAttrCDXRef(m_parmOrderByClauseTextOther, stmt, true);
    // A value and its inherit flag go out in one statement, so that the table never pairs a new
    // value with an outdated flag. The row must therefore hold both before the update runs.
    case UpdateBuffersID:
      return BuildUpdate(stmt, {&m_parmBuffers, &m_parmBuffersInherit}, kWhereComparisonKey);
    case UpdateBufferSizeID:
      return BuildUpdate(stmt, {&m_parmBufferSize, &m_parmBufferSizeInherit}, kWhereComparisonKey);
    case UpdateKeepRowLimitDifID:
      return BuildUpdate(stmt, {&m_parmKeepRowLimitDif, &m_parmKeepRowLimitDifInherit}, kWhereComparisonKey);
    case UpdateKeepRowLimitSameID:
      return BuildUpdate(stmt, {&m_parmKeepRowLimitSame, &m_parmKeepRowLimitSameInherit}, kWhereComparisonKey);
    // Follows the same direction rule as SetStmtAttrCDXRef, but is written out because that helper
    // takes one parameter and this setting has two columns.
    case UpdateKeepRowLimitNewID:
      return BuildUpdate(stmt, {&m_parmKeepRowLimitNew, &m_parmKeepRowLimitNewInherit},
                         "where rs_oid = :rs_oid and rs_oid_other = :rs_oid_other", kXRef);
    case UpdateKeepRowLimitNewOtherID:
      return BuildUpdate(stmt, {&m_parmKeepRowLimitNewOther, &m_parmKeepRowLimitNewInheritOther},
                         "where rs_oid = :rs_oid_other and rs_oid_other = :rs_oid", kXRef);
    case UpdateTsPrecDecimalsID:
      return BuildUpdate(stmt, {&m_parmTsPrecDecimals, &m_parmTsPrecDecimalsInherit}, kWhereComparisonKey);
    case UpdateTsPrecDecimalsMathCdID:
      return SetStmtAttrCD(m_parmTsPrecDecimalsMathCd, stmt);
    case UpdateSqlCharRtrimCdID:
      return SetStmtAttrCDXRef(m_parmSqlCharRtrimCd, stmt, false);
    case UpdateSqlCharRtrimCdOtherID:
      return SetStmtAttrCDXRef(m_parmSqlCharRtrimCdOther, stmt, true);
    case UpdateUpdSqlCharRtrimCdID:
      return SetStmtAttrCDXRef(m_parmUpdSqlCharRtrimCd, stmt, false);
    case UpdateUpdSqlCharRtrimCdOtherID:
      return SetStmtAttrCDXRef(m_parmUpdSqlCharRtrimCdOther, stmt, true);
    case DeleteID:
      return BuildDelete(stmt, kWhereComparisonKey);
    // An ID without a case builds nothing and still returns 0, which is also SQL_SUCCESS, so a new
    // statement ID needs its case here.
    default:
      return 0;
  }
}

// Without a bind row the result is -1, the value of SQL_ERROR, and no statement runs. A cancel is
// kept in a local variable and not reported, and a missing row raises no warning here; the caller
// sees it in count.
int16_t CDOstrelComparison::Retrieve(int32_t cmprsnOid, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_cmprsn_oid, b->cmprsn_oid, cmprsnOid);
  bool canceled = false;
  return RetrieveRows(SelectID, count, canceled,
                      [cmprsnOid] { return "\n\ncmprsn_oid: " + std::to_string(cmprsnOid); });
}

// The argument order chooses the viewpoint: (5, 9) and (9, 5) find the same comparison, but the
// members with and without "other" trade places.
int16_t CDOstrelComparison::Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
  // Used by the retrieve's message and again by the warning below. It is declared before the call
  // because the lambda holds a reference to it.
  const std::string pair = "rs_oid " + std::to_string(rsOid) + ", rs_oid_other " + std::to_string(rsOidOther);
  int16_t rc = RetrieveRows(SelectByPairID, count, canceled, [&pair] { return " rows for " + pair; });
  // A cancel or a real error leaves here, so that no row count warning follows it. SQL_NO_DATA
  // passes on, because an empty result is just what the check below reports.
  if (canceled || (QVSqlFailed(rc) && rc != SQL_NO_DATA)) return rc;
  // Catches zero rows as well as several. The warning does not change rc, so a caller that needs
  // the row has to test count too.
  if (count != 1) {
    std::string text = std::string("Table: ") + GetSQLTableName() + "\nExpected to retrieve one row for comparison " +
                       pair + "\nRows Retrieved: " + std::to_string(count);
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text.c_str(), "Retrieve Rows", 0, "Retrieve", 0);
  }
  return rc;
}

// Sets rs_oid alone, since the select tests that one parameter against both sides of the pair.
// Finding no comparison is not reported as a problem here.
int16_t CDOstrelComparison::RetrieveByRsOid(int32_t rsOid, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  bool canceled = false;
  return RetrieveRows(SelectByRsOidID, count, canceled,
                      [rsOid] { return "\n\nrs_oid: " + std::to_string(rsOid); });
}
