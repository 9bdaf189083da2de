#include "tlymcmp/facade/ostrelkeydelete.h"

#include <algorithm>

namespace {

struct tagKeyDeleteStmt {
  const char* table;
  const char* where;
};

// One entry per kind, in the kind's order.
const tagKeyDeleteStmt kKeyDeleteStmts[] = {
    {"ostrel_cmp_tree_attr", "where node_no = :key_no"},
    {"ostrel_node_sort", "where node_no = :key_no"},
    {"ostrel_node_toolbar", "where node_no = :key_no"},
    {"ostrel_virtual_node_toolbar", "where parent_node_no = :key_no"},
    {"ostrel_node_column", "where node_no = :key_no"},
    {"ostrel_node_rs_schedule", "where node_no = :key_no"},
    {"ostrel_node_schedule", "where node_no = :key_no"},
    {"ostrel_node_resultset", "where node_no = :key_no"},
    {"ostrel_node", "where node_no = :key_no"},
    {"ostrel_column_cmp", "where rs_oid = :key_no or rs_oid_other = :key_no"},
    {"ostrel_resultset_xref", "where rs_oid = :key_no or rs_oid_other = :key_no"},
    {"ostrel_script", "where rs_oid = :key_no"},
    {"ostrel_object_pattern_filter", "where rs_oid = :key_no"},
    {"ostrel_object_pattern", "where rs_oid = :key_no"},
    {"ostrel_resultset", "where rs_oid = :key_no"},
    {"ostrel_comparison_sort", "where cmprsn_oid = :key_no"},
    {"ostrel_comparison_cmp_type", "where cmprsn_oid = :key_no"},
    {"ostrel_comparison", "where cmprsn_oid = :key_no"},
    {"ostrel_comparison_sort",
     "where cmprsn_oid in (select cmprsn_oid from ostrel_resultset_xref where rs_oid = :key_no or rs_oid_other = "
     ":key_no)"},
    {"ostrel_comparison_cmp_type",
     "where cmprsn_oid in (select cmprsn_oid from ostrel_resultset_xref where rs_oid = :key_no or rs_oid_other = "
     ":key_no)"},
};

const tagKeyDeleteStmt& StmtOf(CDOstrelKeyDelete::Kind kind) { return kKeyDeleteStmts[static_cast<int>(kind)]; }

}  // namespace

CDOstrelKeyDelete::CDOstrelKeyDelete(Kind kind) : m_kind(kind) {
  DefineColumn<OstrelColKind::Integer>(m_bcaKeyNo, &m_parmKeyNo, "key_no", &tagBUF::ind_key_no, &tagBUF::key_no);
  FinishColumns();
}

const char* CDOstrelKeyDelete::GetSQLTableName() { return StmtOf(m_kind).table; }

int16_t CDOstrelKeyDelete::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != DeleteID) return 0;
  return BuildDelete(stmt, StmtOf(m_kind).where);
}

void CDOstrelKeyDelete::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  if (row) IdentifyCol(os, "key: ", row->ind_key_no, row->key_no);
}

void CDOstrelKeyDelete::AddKey(int32_t key) {
  if (key < 0 || std::find(m_vKeys.begin(), m_vKeys.end(), key) != m_vKeys.end()) return;
  m_vKeys.push_back(key);
}

int32_t CDOstrelKeyDelete::Write() {
  if (m_vKeys.empty()) return 0;
  return DeleteByKeys(DeleteID, &tagBUF::ind_key_no, &tagBUF::key_no, m_vKeys);
}

int16_t CDOstrelKeyDelete::DeleteOne(int32_t key, int64_t& deleted) {
  return DeleteByKey(DeleteID, &tagBUF::ind_key_no, &tagBUF::key_no, key, deleted);
}
