/*
 * Reads and edits the rows of ostrel_node, where siblings form a chain: a row names its parent and
 * its previous sibling, and the first sibling has NULL for the latter. SetStmtAttr supplies the
 * SQL and bindings for a statement id. The lookups and link updates put their values into one
 * shared row, m_member, run through ExecuteMember or WriteMember, and read a single node number
 * back from m_nodeNoResult. MoveNode checks a move against the stored tree, closes the gap in the
 * old chain and then splices the node into the new one. In node number arguments and results, -1
 * stands for no node.
 */
#include "tlymrdo/tables/ostrelnode.h"

#include <sstream>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelNode::TABLE_NAME = "ostrel_node";
// These names also serve as parameter names: the where clauses in SetStmtAttr use them after a
// colon, as in node_no = :node_no. Changing one means changing the SQL text that spells it out.
const char* const CDOstrelNode::szCN_node_no = "node_no";
const char* const CDOstrelNode::szCN_cmp_oid = "cmp_oid";
const char* const CDOstrelNode::szCN_node_name = "node_name";
const char* const CDOstrelNode::szCN_parent_node_no = "parent_node_no";
const char* const CDOstrelNode::szCN_prev_node_no = "prev_node_no";
const char* const CDOstrelNode::szCN_node_type_cd = "node_type_cd";
const char* const CDOstrelNode::szCN_expand_ind = "expand_ind";
// From here on the names belong to values the tree select joins in from other tables. The insert
// and update statements do not write them.
const char* const CDOstrelNode::szCN_cmprsn_oid = "cmprsn_oid";
const char* const CDOstrelNode::szCN_rs_oid = "rs_oid";
const char* const CDOstrelNode::szCN_rs_oid_other = "rs_oid_other";
const char* const CDOstrelNode::szCN_wcl_oid = "wcl_oid";
const char* const CDOstrelNode::szCN_wcl_oid_other = "wcl_oid_other";
const char* const CDOstrelNode::szCN_rs_type_cd = "rs_type_cd";
const char* const CDOstrelNode::szCN_rs_type_cd_other = "rs_type_cd_other";
const char* const CDOstrelNode::szCN_clause_name = "clause_name";
const char* const CDOstrelNode::szCN_clause_name_other = "clause_name_other";
const char* const CDOstrelNode::szCN_query_name = "query_name";
const char* const CDOstrelNode::szCN_query_name_other = "query_name_other";
const char* const CDOstrelNode::szCN_object_cat = "object_cat";
const char* const CDOstrelNode::szCN_object_cat_other = "object_cat_other";
const char* const CDOstrelNode::szCN_object_schem = "object_schem";
const char* const CDOstrelNode::szCN_object_schem_other = "object_schem_other";
const char* const CDOstrelNode::szCN_object_name = "object_name";
const char* const CDOstrelNode::szCN_object_name_other = "object_name_other";
const char* const CDOstrelNode::szCN_object_sig = "object_sig";
const char* const CDOstrelNode::szCN_object_sig_other = "object_sig_other";
const char* const CDOstrelNode::szCN_object_subtype = "object_subtype";
const char* const CDOstrelNode::szCN_object_subtype_other = "object_subtype_other";
const char* const CDOstrelNode::szCN_object_ignore_ind = "object_ignore_ind";
const char* const CDOstrelNode::szCN_object_ignore_ind_other = "object_ignore_ind_other";
const char* const CDOstrelNode::szCN_object_pattern_ind = "object_pattern_ind";
const char* const CDOstrelNode::szCN_object_pattern_ind_other = "object_pattern_ind_other";
// These six carry real values only in the half of the tree select that reads object patterns. In
// the other half the select list puts the constant -1 in their place, not NULL.
const char* const CDOstrelNode::szCN_new_1_cmprsn_oid = "new_1_cmprsn_oid";
const char* const CDOstrelNode::szCN_new_2_cmprsn_oid = "new_2_cmprsn_oid";
const char* const CDOstrelNode::szCN_new_1_rs_oid = "new_1_rs_oid";
const char* const CDOstrelNode::szCN_new_2_rs_oid = "new_2_rs_oid";
const char* const CDOstrelNode::szCN_new_1_rs_oid_other = "new_1_rs_oid_other";
const char* const CDOstrelNode::szCN_new_2_rs_oid_other = "new_2_rs_oid_other";
const char* const CDOstrelNode::szCN_ds_oid = "ds_oid";
const char* const CDOstrelNode::szCN_ds_oid_other = "ds_oid_other";

namespace {

// The two halves of the tree select: nodes whose result sets are not object
// patterns (with or without a result-set row), and nodes whose two result
// sets are both object patterns, with the pattern's new result-set pairs.
const char* const kTreeSelect =
    "select osn.node_no, osn.node_name, osn.parent_node_no, osn.prev_node_no, osn.node_type_cd, osn.expand_ind, "
    "osn.ctrl_ins_dtm, osn.ctrl_upd_dtm, osn.ctrl_usr_id, osrx.cmprsn_oid, osnr.rs_oid, osnr.rs_oid_other, "
    "osnr.wcl_oid, osnr.wcl_oid_other, osr1.rs_type_cd, osr2.rs_type_cd, oswcl1.clause_name, oswcl2.clause_name, "
    "osq1.query_name, osq2.query_name, oso1.object_cat, oso2.object_cat, oso1.object_schem, oso2.object_schem, "
    "oso1.object_name, oso2.object_name, oso1.object_sig, oso2.object_sig, oso1.object_subtype, "
    "oso2.object_subtype, oso1.object_ignore_ind, oso2.object_ignore_ind, osrst1.object_pattern_ind, "
    "osrst2.object_pattern_ind, -1, -1, -1, -1, -1, -1\n"
    "from ostrel_ds_xref osdx, { oj ostrel_node osn "
    "left outer join ostrel_node_resultset osnr on osn.node_no = osnr.node_no and osnr.ds_oid = :ds_oid "
    "and osnr.ds_oid_other = :ds_oid_other "
    "left outer join ostrel_where_clause oswcl1 on osnr.wcl_oid = oswcl1.wcl_oid "
    "left outer join ostrel_where_clause oswcl2 on osnr.wcl_oid_other = oswcl2.wcl_oid "
    "left outer join ostrel_resultset osr1 on osnr.rs_oid = osr1.rs_oid "
    "left outer join ostrel_resultset osr2 on osnr.rs_oid_other = osr2.rs_oid "
    "left outer join ostrel_rs_type osrst1 on osr1.rs_type_cd = osrst1.rs_type_cd "
    "left outer join ostrel_rs_type osrst2 on osr2.rs_type_cd = osrst2.rs_type_cd "
    "left outer join ostrel_object oso1 on osr1.rs_oid = oso1.rs_oid "
    "left outer join ostrel_object oso2 on osr2.rs_oid = oso2.rs_oid "
    "left outer join ostrel_query osq1 on osr1.rs_oid = osq1.rs_oid "
    "left outer join ostrel_query osq2 on osr2.rs_oid = osq2.rs_oid "
    "left outer join ostrel_resultset_xref osrx on osnr.rs_oid = osrx.rs_oid "
    "and osnr.rs_oid_other = osrx.rs_oid_other }\n"
    "where osdx.ds_oid = :ds_oid and osdx.ds_oid_other = :ds_oid_other and osdx.cmp_oid = osn.cmp_oid "
    "and ( osrst1.object_pattern_ind = 0 or osrst1.object_pattern_ind is null ) "
    "and ( osrst2.object_pattern_ind = 0 or osrst2.object_pattern_ind is null )\n"
    "union all\n"
    "select osn.node_no, osn.node_name, osn.parent_node_no, osn.prev_node_no, osn.node_type_cd, osn.expand_ind, "
    "osn.ctrl_ins_dtm, osn.ctrl_upd_dtm, osn.ctrl_usr_id, osrx.cmprsn_oid, osnr.rs_oid, osnr.rs_oid_other, "
    "osnr.wcl_oid, osnr.wcl_oid_other, osr1.rs_type_cd, osr2.rs_type_cd, oswcl1.clause_name, oswcl2.clause_name, "
    "osq1.query_name, osq2.query_name, osop1.object_cat, osop2.object_cat, osop1.object_schem, "
    "osop2.object_schem, osop1.object_name, osop2.object_name, oso.object_sig, oso.object_sig, "
    "oso.object_subtype, oso.object_subtype, 0, 0, osrst1.object_pattern_ind, osrst2.object_pattern_ind, "
    "osrx1.cmprsn_oid, osrx2.cmprsn_oid, osop1.new_1_rs_oid, osop1.new_2_rs_oid, osop2.new_1_rs_oid, "
    "osop2.new_2_rs_oid\n"
    "from ostrel_ds_xref osdx, ostrel_node osn, ostrel_resultset osr1, ostrel_resultset osr2, "
    "ostrel_rs_type osrst1, ostrel_rs_type osrst2, ostrel_object_pattern osop1, ostrel_object_pattern osop2, "
    "ostrel_resultset_xref osrx, ostrel_resultset_xref osrx1, ostrel_resultset_xref osrx2, "
    "{ oj ostrel_node_resultset osnr "
    "left outer join ostrel_where_clause oswcl1 on osnr.wcl_oid = oswcl1.wcl_oid "
    "left outer join ostrel_where_clause oswcl2 on osnr.wcl_oid_other = oswcl2.wcl_oid "
    "left outer join ostrel_object oso on osnr.rs_oid = oso.rs_oid "
    "left outer join ostrel_query osq1 on osnr.rs_oid = osq1.rs_oid "
    "left outer join ostrel_query osq2 on osnr.rs_oid_other = osq2.rs_oid }\n"
    "where osdx.ds_oid = :ds_oid and osdx.ds_oid_other = :ds_oid_other and osdx.cmp_oid = osn.cmp_oid "
    "and osn.node_no = osnr.node_no and osnr.ds_oid = osdx.ds_oid and osnr.ds_oid_other = osdx.ds_oid_other "
    "and osnr.rs_oid = osr1.rs_oid and osnr.rs_oid_other = osr2.rs_oid "
    "and osr1.rs_type_cd = osrst1.rs_type_cd and osr2.rs_type_cd = osrst2.rs_type_cd "
    "and osr1.rs_oid = osop1.rs_oid and osr2.rs_oid = osop2.rs_oid "
    "and osnr.rs_oid = osrx.rs_oid and osnr.rs_oid_other = osrx.rs_oid_other "
    "and osop1.new_1_rs_oid = osrx1.rs_oid and osop2.new_1_rs_oid = osrx1.rs_oid_other "
    "and osop1.new_2_rs_oid = osrx2.rs_oid and osop2.new_2_rs_oid = osrx2.rs_oid_other "
    "and osrst1.object_pattern_ind = 1 and osrst2.object_pattern_ind = 1";

// Shared by the updates and the delete, so they touch the row whose number is in the bound node_no
// column. That column must be set before the statement runs.
const char* const kWhereNode = "where node_no = :node_no ";

// Hands a composed text to the message store as the last message. The lookups pass the SQL status
// as result, while the splice and update methods pass 0 because their text already contains the
// return code.
void Report(const std::ostringstream& os, const char* caption, const char* routine, int32_t result,
            const MSGTYPE& type = MSGTYPE::ERR) {
  CQVMsg::Get().SetLastMessage(type, os.str().c_str(), caption, 0, routine, result);
}

}  // namespace

CDOstrelNode::CDOstrelNode() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Integer>(m_bcaCmpOid, &m_parmCmpOid, szCN_cmp_oid, &tagBUF::ind_cmp_oid, &tagBUF::cmp_oid);
  DefineColumn<K::VarChar>(m_bcaNodeName, &m_parmNodeName, szCN_node_name, &tagBUF::ind_node_name,
                           &tagBUF::node_name);
  DefineColumn<K::Integer>(m_bcaParentNodeNo, &m_parmParentNodeNo, szCN_parent_node_no, &tagBUF::ind_parent_node_no,
                           &tagBUF::parent_node_no);
  DefineColumn<K::Integer>(m_bcaPrevNodeNo, &m_parmPrevNodeNo, szCN_prev_node_no, &tagBUF::ind_prev_node_no,
                           &tagBUF::prev_node_no);
  DefineColumn<K::Char>(m_bcaNodeTypeCd, &m_parmNodeTypeCd, szCN_node_type_cd, &tagBUF::ind_node_type_cd,
                        &tagBUF::node_type_cd);
  DefineColumn<K::SmallInt>(m_bcaExpandInd, &m_parmExpandInd, szCN_expand_ind, &tagBUF::ind_expand_ind,
                            &tagBUF::expand_ind);
  // Counts through m_bcaJoined. The tree select adds this array to its result columns in index
  // order, so the order of the lines below must be the order of the select list after ctrl_usr_id.
  int j = 0;
// Expands one name into the column name, indicator and value: rs_oid gives szCN_rs_oid, ind_rs_oid
// and rs_oid. The parameter pointer is null because these columns are read and not bound as
// statement parameters.
#define TLY_JOINED(kind, c) DefineColumn<K::kind>(m_bcaJoined[j++], nullptr, szCN_##c, &tagBUF::ind_##c, &tagBUF::c)
  TLY_JOINED(Integer, cmprsn_oid);
  TLY_JOINED(Integer, rs_oid);
  TLY_JOINED(Integer, rs_oid_other);
  TLY_JOINED(Integer, wcl_oid);
  TLY_JOINED(Integer, wcl_oid_other);
  TLY_JOINED(Char, rs_type_cd);
  TLY_JOINED(Char, rs_type_cd_other);
  TLY_JOINED(VarChar, clause_name);
  TLY_JOINED(VarChar, clause_name_other);
  TLY_JOINED(VarChar, query_name);
  TLY_JOINED(VarChar, query_name_other);
  TLY_JOINED(VarChar, object_cat);
  TLY_JOINED(VarChar, object_cat_other);
  TLY_JOINED(VarChar, object_schem);
  TLY_JOINED(VarChar, object_schem_other);
  TLY_JOINED(VarChar, object_name);
  TLY_JOINED(VarChar, object_name_other);
  TLY_JOINED(VarChar, object_sig);
  TLY_JOINED(VarChar, object_sig_other);
  TLY_JOINED(VarChar, object_subtype);
  TLY_JOINED(VarChar, object_subtype_other);
  TLY_JOINED(SmallInt, object_ignore_ind);
  TLY_JOINED(SmallInt, object_ignore_ind_other);
  TLY_JOINED(SmallInt, object_pattern_ind);
  TLY_JOINED(SmallInt, object_pattern_ind_other);
  // The last six of 31 entries, following the two pattern indicators. Together with the nine
  // columns listed by hand in SetStmtAttr they make up the 40 values of each half of the union.
  TLY_JOINED(Integer, new_1_cmprsn_oid);
  TLY_JOINED(Integer, new_2_cmprsn_oid);
  TLY_JOINED(Integer, new_1_rs_oid);
  TLY_JOINED(Integer, new_2_rs_oid);
  TLY_JOINED(Integer, new_1_rs_oid_other);
  TLY_JOINED(Integer, new_2_rs_oid_other);
#undef TLY_JOINED
  // The pair's parameters of the tree select.
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::Integer>(m_bcaDsOidOther, &m_parmDsOidOther, szCN_ds_oid_other, &tagBUF::ind_ds_oid_other,
                           &tagBUF::ds_oid_other);
  FinishColumns();
  // m_member is the row the single-node statements take their parameters from. It is initialised
  // after the columns are defined, because InitRow sets the default expand_ind only when the
  // column list is not empty.
  InitRow(&m_member);
  // Binds to a field of this object instead of a row field, so a lookup of one node number can run
  // without disturbing the retrieved rows.
  CQVDataObjectBase::Bind(m_bcaMNodeNo, "m_node_no", SQL_C_SLONG, SQL_INTEGER, &m_nodeNoResult,
                          &m_nodeNoResult.value, sizeof m_nodeNoResult.value, &m_nodeNoResult.ind, 1);
  SetServerInitStmtID(InsertID, NowAndUserID);
  // The text of the identity select depends on which columns of the row are NULL, so a statement
  // built for one row would be wrong for another and has to be built again.
  SetRebuild(IdentityID, true);
}

// Gives a new row expand_ind 0 on top of the base class defaults. While no columns are defined,
// the row keeps what the base class gave it.
void CDOstrelNode::InitRow(tagBUF* row) {
  CDOstrelTable<TDOstrelNode>::InitRow(row);
  if (!GetColumns().empty()) SetCol(row->ind_expand_ind, row->expand_ind, int16_t{0});
}

void CDOstrelNode::IdentifyRow(std::ostream& os, const tagBUF* row, int id) {
  // Before the insert there is no node number yet.
  if (id == InsertID || id == NowAndUserID)
    IdentifyCol(os, "\nNode Name: ", row->ind_node_name, row->node_name);
  else
    IdentifyCol(os, "\nNode No: ", row->ind_node_no, row->node_no);
}

// Fills stmt for one statement id. The row matters only for IdentityID, whose where clause follows
// the NULLs in it; an id without a case leaves stmt untouched and returns 0.
int16_t CDOstrelNode::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  switch (id) {
    case SelectTreeID: {
      // Outer joins in the first half keep a node that has no result set for this pair, with NULL
      // in the joined columns. Neither half is sorted, so the order of the rows means nothing and
      // sibling order has to come from prev_node_no.
      stmt.SetSQL(kTreeSelect, STMTTYPE::NONE);
      // Columns are matched to the select list by position. Names could not do it, since the list
      // has pairs such as osr1.rs_type_cd and osr2.rs_type_cd that share one. A column added to
      // the SQL must be added at the same place here, and in both halves of the union.
      for (const tagBoundColAttr* c : {&m_bcaNodeNo, &m_bcaNodeName, &m_bcaParentNodeNo, &m_bcaPrevNodeNo,
                                       &m_bcaNodeTypeCd, &m_bcaExpandInd, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm,
                                       &m_bcaCtrlUsrId})
        stmt.AddResultSetCol(nullptr, *c);
      for (const tagBoundColAttr& c : m_bcaJoined) stmt.AddResultSetCol(nullptr, c);
      SetRowBindOffset(stmt, 0);
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case InsertID:
      // node_no is not among the inserted columns. The number of the new row is obtained
      // afterwards with the IdentityID statement.
      return BuildInsert(stmt, {&m_parmCmpOid, &m_parmNodeName, &m_parmParentNodeNo, &m_parmPrevNodeNo,
                                &m_parmNodeTypeCd, &m_parmExpandInd},
                         OstrelAudit::Row);
    case UpdateID:
      // cmp_oid is left out, so an update cannot carry a node over to another cmp_oid.
      return BuildUpdate(stmt, {&m_parmNodeName, &m_parmParentNodeNo, &m_parmPrevNodeNo, &m_parmNodeTypeCd,
                                &m_parmExpandInd},
                         kWhereNode);
    case UpdatePrevNodeNoRowID:
    case UpdatePrevNodeNoID:
      return BuildUpdate(stmt, {&m_parmPrevNodeNo}, kWhereNode);
    case DeleteID:
      return BuildDelete(stmt, kWhereNode);
    case IdentityID: {
      // A true result means the statement is already complete, and the search by column values
      // below is not needed.
      if (BuildNativeIdentity(stmt, m_bcaNodeNo)) return 0;
      // Without a native query the row is found again by what was inserted,
      // NULL columns tested as NULL.
      std::string where = "from ostrel_node where cmp_oid = :cmp_oid and ";
      // In SQL a comparison with NULL is not true even for a NULL column, so each nullable column
      // gets its own form of test. A row with a name, no parent and previous node 7 yields:
      // node_name =:node_name and parent_node_no is NULL and prev_node_no =:prev_node_no and. The
      // trailing "and" joins on to the fixed tests appended afterwards. Without a row, all three
      // are tested as NULL.
      auto test = [&](const char* col, SQLLEN ind) {
        where += col;
        where += row && ind != SQL_NULL_DATA ? std::string(" =:") + col : std::string(" is NULL");
        where += " and ";
      };
      test(szCN_node_name, row ? row->ind_node_name : SQL_NULL_DATA);
      test(szCN_parent_node_no, row ? row->ind_parent_node_no : SQL_NULL_DATA);
      test(szCN_prev_node_no, row ? row->ind_prev_node_no : SQL_NULL_DATA);
      where +=
          "node_type_cd = :node_type_cd and expand_ind = :expand_ind and ctrl_ins_dtm = :ctrl_ins_dtm and "
          "ctrl_upd_dtm = :ctrl_upd_dtm and ctrl_usr_id = :ctrl_usr_id ";
      stmt.AddResultSetCol(nullptr, m_bcaNodeNo);
      if (int16_t rc = FinishSelect(stmt, where.c_str()); QVSqlFailed(rc)) return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case SelectFirstChildID:
    case SelectPrevNodeNoID:
    case SelectNextNodeNoID:
    case SelectParentNodeNoID: {
      // The previous and parent lookups read a column of the node's own row. The next lookup
      // searches for the row that names the node as its predecessor, and the first child is the
      // one child whose prev_node_no is null.
      const char* sql =
          id == SelectFirstChildID
              ? "select node_no from ostrel_node where parent_node_no = :parent_node_no and prev_node_no is null"
          : id == SelectPrevNodeNoID ? "select prev_node_no from ostrel_node where node_no = :node_no "
          : id == SelectNextNodeNoID ? "select node_no from ostrel_node where prev_node_no = :node_no "
                                     : "select parent_node_no from ostrel_node where node_no = :node_no ";
      stmt.SetSQL(sql, STMTTYPE::NONE);
      // The value lands in the object, not in a row.
      stmt.AddResultSetCol(nullptr, m_bcaMNodeNo);
      SetRowBindOffset(stmt, 0x2);
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case UpdateParentPrevID:
      return BuildUpdate(stmt, {&m_parmParentNodeNo, &m_parmPrevNodeNo}, kWhereNode);
    case UpdateExpandIndID:
      return BuildUpdate(stmt, {&m_parmExpandInd}, kWhereNode);
    case UpdateNodeNameID:
      return BuildUpdate(stmt, {&m_parmNodeName}, kWhereNode);
    default:
      return 0;
  }
}

// Points the parameter bindings at m_member before running the statement. The caller must have set
// the columns that the statement uses, since m_member still holds whatever earlier calls left in
// it.
int16_t CDOstrelNode::ExecuteMember(int id, bool& canceled) {
  ParamBindOffset() = GetRowBindOffset(&m_member);
  return Execute(id, nullptr, canceled);
}

// Runs a write on m_member and reports how many rows it changed: -1 if that is unknown, 0 if
// nothing matched. A good return code alone does not prove that a row was changed, so callers also
// require count to be 1.
int16_t CDOstrelNode::WriteMember(int id, int64_t& count) {
  count = -1;
  bool canceled = false;
  int16_t rc = ExecuteMember(id, canceled);
  // Some drivers answer an update that matches nothing with no data.
  if (rc == SQL_NO_DATA) {
    count = 0;
    return rc;
  }
  if (QVSqlFailed(rc)) return rc;
  int16_t crc = GetAffectedCount(id, count, nullptr);
  if (QVSqlFailed(crc)) {
    count = -1;
    return crc;
  }
  return rc;
}

// Loads the tree for one pair of ds_oid values. The pair travels through m_member as the
// statement's parameters, and the lambda supplies the wording that identifies the pair.
int16_t CDOstrelNode::Retrieve(int32_t dsOid, int32_t dsOidOther, uint64_t& count) {
  SetCol(m_member.ind_ds_oid, m_member.ds_oid, dsOid);
  SetCol(m_member.ind_ds_oid_other, m_member.ds_oid_other, dsOidOther);
  ParamBindOffset() = GetRowBindOffset(&m_member);
  bool canceled = false;
  return RetrieveRows(SelectTreeID, count, canceled, [&] {
    std::ostringstream os;
    os << " rows for ds_oid: " << dsOid << ", ds_oid_other:  " << dsOidOther;
    return os.str();
  });
}

// Runs one of the four single-number selects and returns the number, or -1. Since -1 covers a NULL
// value, an absent row and a failure, callers tell them apart by status: SQL_NO_DATA means that no
// row was found. execFailed is set only when the execution itself failed, and the callers report
// just that case.
int32_t CDOstrelNode::LookupNodeNo(int id, int16_t& status, bool& execFailed) {
  // Reset first, so that a number left by an earlier lookup cannot pass for the result of this
  // one.
  m_nodeNoResult.ind = SQL_NULL_DATA;
  bool canceled = false;
  status = ExecuteMember(id, canceled);
  execFailed = QVSqlFailed(status);
  if (execFailed) return -1;
  status = FetchStaticCol();
  if (QVSqlFailed(status) && status != SQL_NO_DATA) {
    // More than one row leaves the cursor open; the next lookup needs it closed.
    if (CQVSQLStmt* s = GetStmt(id)) s->SQLFreeStmt(SQL_CLOSE);
    return -1;
  }
  return status == SQL_NO_DATA || m_nodeNoResult.ind == SQL_NULL_DATA ? -1 : m_nodeNoResult.value;
}

// Returns -1 with SQL_NO_DATA in status when the parent has no children, which is not reported as
// an error.
int32_t CDOstrelNode::GetFirstChild(int32_t parent, int16_t& status) {
  SetCol(m_member.ind_parent_node_no, m_member.parent_node_no, parent);
  bool execFailed = false;
  int32_t node = LookupNodeNo(SelectFirstChildID, status, execFailed);
  if (execFailed) {
    std::ostringstream os;
    os << "Failed to get first child for parent node no " << parent;
    Report(os, "SQL Error", "GetFirstChild", status);
  }
  return node;
}

int32_t CDOstrelNode::GetSiblingNodeNo(int32_t node, bool prev, int16_t& status) {
  SetCol(m_member.ind_node_no, m_member.node_no, node);
  bool execFailed = false;
  int32_t no = LookupNodeNo(prev ? SelectPrevNodeNoID : SelectNextNodeNoID, status, execFailed);
  if (execFailed) {
    std::ostringstream os;
    os << (prev ? "Error retrieving prev node no for node_no" : "Error retrieving next node no for node_no") << node;
    Report(os, "SQL Error", "GetSiblingNodeNo", status);
  }
  return no;
}

// The last sibling has no row naming it as predecessor, so SQL_NO_DATA is the normal end of the
// chain here and gives no message.
int32_t CDOstrelNode::GetNextNodeNo(int32_t node, int16_t& status) { return GetSiblingNodeNo(node, false, status); }

// This lookup reads the node's own row, so SQL_NO_DATA means the node does not exist and is
// reported. A first sibling does have a row: it returns -1 with a good status.
int32_t CDOstrelNode::GetPrevNodeNo(int32_t node, int16_t& status) {
  int32_t prev = GetSiblingNodeNo(node, true, status);
  if (status == SQL_NO_DATA) {
    std::ostringstream os;
    os << "Failed to find prev node no for node " << node;
    Report(os, "SQL No Data Found", "GetPrevNodeNo", SQL_NO_DATA);
  }
  return prev;
}

// Lists the retrieved rows except those in leaveOut and gives the index of node in that list. With
// rows 5, 8 and 9, leaveOut holding 5 and node 9, the list is 8, 9 and pos is 1. If node is absent
// or left out, pos is the list size. The pointers refer to this object's own rows and are not
// copies.
void CDOstrelNode::GetNodeList(int32_t node, const std::set<int32_t>& leaveOut, std::vector<const tagBUF*>& list,
                               size_t& pos) const {
  list.clear();
  pos = SIZE_MAX;
  for (uint64_t i = 0; i < RowCount(); ++i) {
    const tagBUF* r = GetRow(i);
    // A row without a number counts as -1, so putting -1 into leaveOut drops such rows.
    int32_t no = r->ind_node_no == SQL_NULL_DATA ? -1 : r->node_no;
    if (leaveOut.count(no)) continue;
    if (pos == SIZE_MAX && no == node) pos = list.size();
    list.push_back(r);
  }
  if (pos == SIZE_MAX) pos = list.size();
}

// Completes the insert of a node whose own prev_node_no is already stored, by making next point
// back to it. For the chain 4, 6 and a new node 9 after 4, the call with node 9 and next 6 sets
// the predecessor of 6 to 9. The caller must find next before the insert: afterwards both 6 and 9
// name 4, and a lookup by predecessor would meet two rows. A next of -1 means the node is last and
// needs no change.
int16_t CDOstrelNode::SpliceInsertedNodeIn(int32_t node, int32_t next) {
  if (node == next) return -1;
  if (next == -1) return 0;
  SetCol(m_member.ind_node_no, m_member.node_no, next);
  SetCol(m_member.ind_prev_node_no, m_member.prev_node_no, node);
  int64_t count = -1;
  int16_t rc = WriteMember(UpdatePrevNodeNoID, count);
  if (QVSqlOk(rc) && count == 1) return 0;
  std::ostringstream os;
  os << "Failed to splice in node " << node << " before node " << next << ". Rows updated: " << count
     << ", update returned : " << rc;
  Report(os, "Splice Inserted Node in", "SpliceInsertedNodeIn", 0);
  return -1;
}

// Places an existing node after prev, or first under parent when prev is -1. Two rows are written:
// the follower's link and then the node's own parent and predecessor.
int16_t CDOstrelNode::SpliceNodeIn(int32_t node, int32_t parent, int32_t prev) {
  if (node == prev || node == parent) return -1;
  int16_t status = 0;
  // The follower is looked up before the node's own row is written. Once the node names prev as
  // well, the search for the row after prev would find two.
  int32_t follower = prev == -1 ? GetFirstChild(parent, status) : GetNextNodeNo(prev, status);
  if (QVSqlFailed(status) && status != SQL_NO_DATA) return status;
  if (follower != -1) {
    SetCol(m_member.ind_node_no, m_member.node_no, follower);
    SetCol(m_member.ind_prev_node_no, m_member.prev_node_no, node);
    int64_t count = -1;
    int16_t rc = WriteMember(UpdatePrevNodeNoID, count);
    if (QVSqlFailed(rc) || count != 1) {
      std::ostringstream os;
      os << "Failed to splice in node " << node << " before node " << follower << ". Rows updated: " << count
         << ", update returned : " << rc;
      Report(os, "Splice Node In", "SpliceNodeIn", 0);
      return -1;
    }
  }
  // m_member.node_no still holds the number used by the previous step, prev or the follower, so it
  // must be set again or the wrong row would be updated.
  SetCol(m_member.ind_node_no, m_member.node_no, node);
  // A top node has no parent, not parent -1.
  if (parent < 0)
    SetColNull(m_member.ind_parent_node_no, m_member.parent_node_no);
  else
    SetCol(m_member.ind_parent_node_no, m_member.parent_node_no, parent);
  // The first sibling is stored with NULL because the first-child select tests prev_node_no is
  // null. A stored -1 would hide it from that lookup.
  if (prev < 0)
    SetColNull(m_member.ind_prev_node_no, m_member.prev_node_no);
  else
    SetCol(m_member.ind_prev_node_no, m_member.prev_node_no, prev);
  int64_t count = -1;
  int16_t rc = WriteMember(UpdateParentPrevID, count);
  if (QVSqlOk(rc) && count == 1) return 0;
  std::ostringstream os;
  os << "Failed to update node " << node << " parent node to " << parent << ", previous node to " << prev
     << ". Rows updated: " << count << ", update returned: " << rc;
  Report(os, "Splice Node In", "SpliceNodeIn", 0);
  return -1;
}

// Closes the gap a node leaves by linking its follower to its predecessor. In the chain 1, 2, 3,
// taking out 2 sets the predecessor of 3 to 1; taking out 1 sets that of 2 to NULL. The node's own
// row is not changed, so it keeps its old parent and predecessor until SpliceNodeIn overwrites
// them.
int16_t CDOstrelNode::SpliceNodeOut(int32_t node) {
  int16_t status = 0;
  int32_t follower = GetNextNodeNo(node, status);
  // No row names this node as predecessor, so it is last and there is no link to repair.
  if (status == SQL_NO_DATA) return 0;
  if (QVSqlFailed(status)) return status;
  int32_t prev = GetPrevNodeNo(node, status);
  if (QVSqlFailed(status)) return status;
  SetCol(m_member.ind_node_no, m_member.node_no, follower);
  if (prev < 0)
    SetColNull(m_member.ind_prev_node_no, m_member.prev_node_no);
  else
    SetCol(m_member.ind_prev_node_no, m_member.prev_node_no, prev);
  int64_t count = -1;
  int16_t rc = WriteMember(UpdatePrevNodeNoID, count);
  if (QVSqlOk(rc) && count == 1) return rc;
  std::ostringstream os;
  os << "Failed to splice out node \nNodeNo: " << node << "\nRows Updated: " << count << "\nUpdate Returned: " << rc;
  Report(os, "Splice Node Out", "SpliceNodeOut", 0);
  return -1;
}

// Returns -1 both for a top node, whose parent is NULL, and for a node that does not exist. Only
// status separates the two, and MoveNode uses this as its test for existence.
int32_t CDOstrelNode::GetParentNodeNo(int32_t node, int16_t& status) {
  SetCol(m_member.ind_node_no, m_member.node_no, node);
  bool execFailed = false;
  int32_t parent = LookupNodeNo(SelectParentNodeNoID, status, execFailed);
  if (execFailed) {
    std::ostringstream os;
    os << "Error retrieving parent node no for node_no" << node;
    Report(os, "SQL Error", "GetParentNodeNo", status);
  }
  return parent;
}

// Tells whether target is node itself or lies below it. With 1 above 2 above 3, asking for node 1
// and target 3 climbs from 3 to 2 to 1 and finds it inside; node 3 with target 2 climbs to the top
// and is outside. After a failed lookup, inside stays false, so the return code must be checked
// first.
int16_t CDOstrelNode::IsInSubtree(int32_t node, int32_t target, bool& inside) {
  inside = false;
  // Walk up from target; a chain longer than the table could hold is a cycle
  // already stored, which no move should add to.
  std::set<int32_t> seen;
  for (int32_t cur = target; cur != -1;) {
    if (cur == node || !seen.insert(cur).second) {
      inside = true;
      return 0;
    }
    int16_t status = 0;
    cur = GetParentNodeNo(cur, status);
    // The chain ends at a row that does not exist, which counts as outside. MoveNode tests
    // separately that the new parent exists.
    if (status == SQL_NO_DATA) return 0;
    if (QVSqlFailed(status)) return status;
  }
  return 0;
}

// Moves a node with its subtree: children refer to it by number, so their rows need no change. The
// checks all come before the first write, so a refused move leaves the table as it was. Returns 0
// when the node is moved or already in place.
int16_t CDOstrelNode::MoveNode(int32_t node, int32_t parent, int32_t prev) {
  if (node == prev || node == parent) return -1;
  // A node moved below itself would take its subtree out of the tree.
  bool inside = false;
  int16_t rc = parent == -1 ? 0 : IsInSubtree(node, parent, inside);
  if (QVSqlFailed(rc)) return rc;
  if (inside) {
    std::ostringstream os;
    os << "Failed to move node " << node << " under node " << parent << ": node " << parent
       << " lies in the subtree of node " << node;
    Report(os, "Move Node", "MoveNode", 0);
    return -1;
  }
  // The new parent must exist, and the new predecessor must be one of its
  // children: a move anywhere else would take the node out of the tree.
  int16_t status = 0;
  if (parent != -1) {
    // Only the status is of interest here; the number of the grandparent is not used.
    GetParentNodeNo(parent, status);
    if (status == SQL_NO_DATA) {
      std::ostringstream os;
      os << "Failed to move node " << node << " under node " << parent << ": node " << parent << " does not exist";
      Report(os, "Move Node", "MoveNode", 0);
      return -1;
    }
    if (QVSqlFailed(status)) return status;
  }
  if (prev != -1) {
    int32_t prevParent = GetParentNodeNo(prev, status);
    if (QVSqlFailed(status) && status != SQL_NO_DATA) return status;
    // A top-level prev has parent -1 from the lookup, which matches a parent argument of -1, so
    // the same comparison serves moves to the top level.
    if (status == SQL_NO_DATA || prevParent != parent) {
      std::ostringstream os;
      os << "Failed to move node " << node << " after node " << prev << ": node " << prev
         << (status == SQL_NO_DATA ? " does not exist" : " is not a child of node " + std::to_string(parent));
      Report(os, "Move Node", "MoveNode", 0);
      return -1;
    }
  }
  // Its own place: nothing changes. Splicing it out and in again would meet
  // its own stale link to the same predecessor.
  int32_t curParent = GetParentNodeNo(node, status);
  if (QVSqlFailed(status) && status != SQL_NO_DATA) return status;
  if (status != SQL_NO_DATA && curParent == parent) {
    int32_t curPrev = GetPrevNodeNo(node, status);
    if (QVSqlFailed(status)) return status;
    // A first sibling has no predecessor on either side of the comparison, so two negative numbers
    // count as the same place.
    if (curPrev == prev || (curPrev < 0 && prev < 0)) return 0;
  }
  // The order matters. In the chain 1, 2, 3, moving 2 after 3 first sets the predecessor of 3 to 1
  // and then that of 2 to 3, giving 1, 3, 2. Splicing in first would make 2 follow 3 while 3 still
  // follows 2, and splicing out would then link 3 to itself.
  rc = SpliceNodeOut(node);
  if (QVSqlFailed(rc)) return rc;
  rc = SpliceNodeIn(node, parent, prev);
  // Turns a success code other than 0, such as SQL_SUCCESS_WITH_INFO, into plain 0.
  return QVSqlFailed(rc) ? rc : 0;
}

int16_t CDOstrelNode::UpdateExpandInd(int32_t node, bool expanded) {
  SetCol(m_member.ind_node_no, m_member.node_no, node);
  SetCol(m_member.ind_expand_ind, m_member.expand_ind, static_cast<int16_t>(expanded ? 1 : 0));
  int64_t count = -1;
  int16_t rc = WriteMember(UpdateExpandIndID, count);
  if (QVSqlOk(rc) && count == 1) return 0;
  std::ostringstream os;
  os << "Failed to update expand indicator for node. Node no: " << node << ", rows updated: " << count
     << ", update returned: " << rc;
  Report(os, "Update Node Expand Indicator", "UpdateExpandInd", 0);
  // A real SQL error is passed on unchanged. An update that ran but did not change exactly one
  // row, for instance because the node does not exist, returns -1.
  return QVSqlFailed(rc) && rc != SQL_NO_DATA ? rc : -1;
}

// Checks the encoding and length of a name and puts the reason for a refusal into why, which is
// empty on success. The limit counts characters and not bytes: a name of one ASCII letter and one
// two-byte letter has 3 bytes but 2 characters. A null name counts as empty and passes.
bool CDOstrelNode::CheckNodeName(const char* name, std::string& why) {
  why.clear();
  const size_t len = name ? std::char_traits<char>::length(name) : 0;
  size_t chars = 0;
  for (size_t at = 0; at < len; ++chars) {
    const size_t n = qvutf::ValidUtf8SeqLen(name + at, len - at);
    if (n == 0) {
      // The position is counted from 1 and in bytes: a bad byte after two ASCII letters is found
      // at offset 2 and reported as position 3.
      why = QVFormatMessage("The node name is not valid UTF-8 text (a byte at position %1!u! is not part of a "
                            "character)",
                            {static_cast<uint64_t>(at + 1)});
      return false;
    }
    at += n;
  }
  if (chars <= NODE_NAME_CHARS) return true;
  why = QVFormatMessage("The node name has %1!u! characters: a node name may have at most %2!u!",
                        {static_cast<uint64_t>(chars), static_cast<uint64_t>(NODE_NAME_CHARS)});
  return false;
}

int16_t CDOstrelNode::UpdateNodeName(int32_t node, const char* name) {
  // A name cut to fit would be stored while the tree keeps the whole one.
  if (std::string why; !CheckNodeName(name, why)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, why.c_str(), "Update Node Name", 0, "UpdateNodeName", -1);
    return -1;
  }
  SetCol(m_member.ind_node_no, m_member.node_no, node);
  SetCol(m_member.ind_node_name, m_member.node_name, name);
  int64_t count = -1;
  int16_t rc = WriteMember(UpdateNodeNameID, count);
  if (QVSqlOk(rc) && count == 1) return 0;
  std::ostringstream os;
  os << "Failed to update node name for node. Node no: " << node << ", rows updated: " << count
     << ", update returned: " << rc;
  Report(os, "Update Node Name", "UpdateNodeName", 0);
  return QVSqlFailed(rc) && rc != SQL_NO_DATA ? rc : -1;
}
