// Deleting a stored node with its stored descendants and everything that
// hangs on them, in one transaction: the whole delete is prepared first
// (every key gathered), then written, then the node rows go one by one.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelkeydelete.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"

namespace {

using DeleteKeyKind = CDOstrelKeyDelete::Kind;

// The deletes of one node delete, gathered per kind and written in the
// order that leaves no row pointing at a deleted one.
class DeleteNodePlan {
 public:
  DeleteNodePlan() {
    for (DeleteKeyKind k : kWriteOrder) m_map.emplace(k, std::make_unique<CDOstrelKeyDelete>(k));
    m_map.emplace(DeleteKeyKind::Node, std::make_unique<CDOstrelKeyDelete>(DeleteKeyKind::Node));
  }
  CDOstrelKeyDelete& Of(DeleteKeyKind k) { return *m_map.at(k); }

  void AddNode(int32_t node) {
    for (DeleteKeyKind k : {DeleteKeyKind::NodeCmpTreeAttr, DeleteKeyKind::NodeSort, DeleteKeyKind::NodeToolbar, DeleteKeyKind::VirtualNodeToolbar,
                   DeleteKeyKind::NodeColumn, DeleteKeyKind::NodeRsSchedule, DeleteKeyKind::NodeSchedule, DeleteKeyKind::NodeResultSet})
      Of(k).AddKey(node);
    m_vNodes.push_back(node);
  }
  void AddResultSet(int32_t rs) {
    for (DeleteKeyKind k : {DeleteKeyKind::ColumnCmp, DeleteKeyKind::ResultSetXRef, DeleteKeyKind::Script, DeleteKeyKind::ObjectPatternFilter, DeleteKeyKind::ObjectPattern,
                   DeleteKeyKind::ResultSet})
      Of(k).AddKey(rs);
  }
  void AddComparison(int32_t cmp) {
    for (DeleteKeyKind k : {DeleteKeyKind::ComparisonSort, DeleteKeyKind::ComparisonCmpType, DeleteKeyKind::Comparison}) Of(k).AddKey(cmp);
  }
  // 0, or the first failed write's status.
  int32_t Write(CQVTr* tr) {
    for (DeleteKeyKind k : kWriteOrder) {
      CDOstrelKeyDelete& d = Of(k);
      d.SetTransObject(tr);
      int32_t rc = d.Write();
      d.ClearTransObject();
      if (!COstrelOwnRepository::IsOk(rc)) return rc < 0 ? rc : -1;
    }
    return 0;
  }
  const std::vector<int32_t>& Nodes() const { return m_vNodes; }

 private:
  static constexpr DeleteKeyKind kWriteOrder[] = {
      DeleteKeyKind::NodeResultSet, DeleteKeyKind::NodeCmpTreeAttr,   DeleteKeyKind::NodeSort,       DeleteKeyKind::NodeToolbar,
      DeleteKeyKind::VirtualNodeToolbar, DeleteKeyKind::NodeColumn,   DeleteKeyKind::ColumnCmp,      DeleteKeyKind::ResultSetXRef,
      DeleteKeyKind::ComparisonSort, DeleteKeyKind::ComparisonCmpType, DeleteKeyKind::Comparison,    DeleteKeyKind::ObjectPatternFilter,
      DeleteKeyKind::ObjectPattern,  DeleteKeyKind::Script,            DeleteKeyKind::NodeRsSchedule, DeleteKeyKind::NodeSchedule,
      DeleteKeyKind::ResultSet};
  std::map<DeleteKeyKind, std::unique_ptr<CDOstrelKeyDelete>> m_map;
  std::vector<int32_t> m_vNodes;
};

bool IsDeleteReadOk(int16_t rc) { return rc == 0 || rc == 1 || rc == SQL_NO_DATA; }

int32_t DeleteValueOr(SQLLEN ind, int32_t v) { return ind == SQL_NULL_DATA ? -1 : v; }

// Gathers the deletes of one stored node.
void PrepareDeleteOfNode(DeleteNodePlan& plan, const CDOstrelNode::tagBUF* r) {
  plan.AddNode(r->node_no);
  const NODETYPE& type = NODETYPE::GetFromCD(r->node_type_cd);
  bool pattern[2] = {r->ind_rs_type_cd != SQL_NULL_DATA && RSTYPE::GetFromCD(r->rs_type_cd).IsObjectPattern(),
                     r->ind_rs_type_cd_other != SQL_NULL_DATA &&
                         RSTYPE::GetFromCD(r->rs_type_cd_other).IsObjectPattern()};
  // A plain comparison node keeps its result sets and comparison: other
  // nodes may compare the same pair.
  bool folder = type.Is(NODETYPE::COMPARISON_FOLDER);
  if (!folder && !(type.Is(NODETYPE::RESULTSET) && (pattern[0] || pattern[1]))) return;
  int32_t rs[2] = {DeleteValueOr(r->ind_rs_oid, r->rs_oid), DeleteValueOr(r->ind_rs_oid_other, r->rs_oid_other)};
  if (folder) {
    plan.AddResultSet(rs[0]);
    plan.AddResultSet(rs[1]);
  } else {
    if (rs[0] >= 0) {
      plan.AddResultSet(DeleteValueOr(r->ind_new_1_rs_oid, r->new_1_rs_oid));
      plan.AddResultSet(DeleteValueOr(r->ind_new_2_rs_oid, r->new_2_rs_oid));
      plan.AddComparison(DeleteValueOr(r->ind_new_1_cmprsn_oid, r->new_1_cmprsn_oid));
      plan.AddResultSet(rs[0]);
    }
    if (rs[1] >= 0) {
      plan.AddResultSet(DeleteValueOr(r->ind_new_1_rs_oid_other, r->new_1_rs_oid_other));
      plan.AddResultSet(DeleteValueOr(r->ind_new_2_rs_oid_other, r->new_2_rs_oid_other));
      plan.AddComparison(DeleteValueOr(r->ind_new_2_cmprsn_oid, r->new_2_cmprsn_oid));
      plan.AddResultSet(rs[1]);
    }
  }
  plan.AddComparison(DeleteValueOr(r->ind_cmprsn_oid, r->cmprsn_oid));
}

}  // namespace

int32_t COstrelCmpRootFcd::DeleteNode(NODE* node) {
  if (!node || node->GetNodeNo() < 0) return -1;
  COstrelOwnRepository own(COstrelOwnRepository::Write);
  CQVTr* tr = own.Get();
  if (!tr) return -1;
  const int32_t top = node->GetNodeNo();
  // The stored tree as it is now: what hangs on each node is read with it.
  CDOstrelNode tree;
  tree.SetTransObject(tr);
  uint64_t count = 0;
  std::map<int32_t, const CDOstrelNode::tagBUF*> rows;
  DeleteNodePlan plan;
  auto* selection = m_doDsCmp.GetRow(0);
  const std::optional<CDOstrelDsCmp::tagBUF> savedSelection =
      selection ? std::optional<CDOstrelDsCmp::tagBUF>(*selection) : std::nullopt;
  m_doDsCmp.SetTransObject(tr);
  m_pOpen->SetTransObject(tr);
  m_pOpenRowFilter->SetTransObject(tr);
  auto fail = [&](int32_t rc) {
    tree.ClearTransObject();
    m_doDsCmp.ClearTransObject();
    m_pOpen->ClearTransObject();
    m_pOpenRowFilter->ClearTransObject();
    Rollback(tr, true);
    if (selection && savedSelection) *selection = *savedSelection;
    return rc;
  };
  if (!IsDeleteReadOk(tree.Retrieve(GetDsOid(0), GetDsOid(1), count))) return fail(-1);
  for (uint64_t i = 0; i < tree.RowCount(); ++i)
    if (const auto* r = tree.GetRow(i)) rows.emplace(r->node_no, r);

  // Prepares one stored node; a node the tree read does not show (its rows
  // are inconsistent) cannot be prepared, and the delete stops there rather
  // than leave what hangs on it behind.
  auto prepare = [&](int32_t nodeNo) {
    auto it = rows.find(nodeNo);
    if (it == rows.end()) {
      std::ostringstream os;
      os << "Failed to prepare the delete of node " << nodeNo;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "Delete Node", 0, "DeleteNode");
      return -1;
    }
    PrepareDeleteOfNode(plan, it->second);
    return 0;
  };
  if (prepare(top) != 0) return fail(-1);
  // The descendants in tree order, following the stored sibling lists.
  std::set<int32_t> seen = {top};
  std::vector<int32_t> stack = {top};
  while (!stack.empty()) {
    int32_t parent = stack.back();
    stack.pop_back();
    std::vector<int32_t> children;
    int16_t status = 0;
    for (int32_t c = tree.GetFirstChild(parent, status); c >= 0; c = tree.GetNextNodeNo(c, status)) {
      if (!seen.insert(c).second) break;
      children.push_back(c);
    }
    if (!IsDeleteReadOk(status)) return fail(-1);
    for (int32_t c : children) {
      auto it = rows.find(c);
      if (it != rows.end() && NODETYPE::GetFromCD(it->second->node_type_cd).IsInfoNode()) continue;
      if (prepare(c) != 0) return fail(-1);
    }
    for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
  }
  // The saved tabs of the deleted nodes.
  std::vector<OstrelOpenItemKey> items;
  m_pOpen->DeleteNodeItems(plan.Nodes(), items);
  m_pOpenRowFilter->DeleteItems(items);
  int64_t affected = 0;
  if (m_pOpenRowFilter->Update(affected) < 0 || m_pOpen->Update(affected) < 0) return fail(-1);
  if (plan.Write(tr) != 0) return fail(-1);
  if (tree.SpliceNodeOut(top) > 1) return fail(-1);

  // The node rows last, the deepest first and the node itself at the end.
  CDOstrelKeyDelete& nodes = plan.Of(DeleteKeyKind::Node);
  nodes.SetTransObject(tr);
  const std::vector<int32_t>& order = plan.Nodes();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* sel = m_doDsCmp.GetRow(0);
    if (sel && sel->ind_sel_node_no != SQL_NULL_DATA && sel->sel_node_no == *it &&
        m_doDsCmp.UpdateSelectedNode(-1) < 0) {
      nodes.ClearTransObject();
      return fail(-1);
    }
    if (sel && sel->ind_sel_parent_node_no != SQL_NULL_DATA && sel->sel_parent_node_no == *it &&
        m_doDsCmp.ClearSelectedParentNode() < 0) {
      nodes.ClearTransObject();
      return fail(-1);
    }
    int64_t deleted = 0;
    int16_t rc = nodes.DeleteOne(*it, deleted);
    if (QVSqlFailed(rc) || deleted != 1) {
      if (QVSqlOk(rc) || rc == SQL_NO_DATA) {
        auto r = rows.find(*it);
        std::ostringstream os;
        os << "Expected to delete one row in repository for node " << "'"
           << (r != rows.end() ? r->second->node_name : "") << "' " << "( " << *it << " ). " << "Rows deleted: "
           << deleted << "\n"
           << "Rolling back the delete. Please refresh tree  by closing and re-opening the database comparison";
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "Delete Node", 0, "DeleteNode");
      }
      nodes.ClearTransObject();
      return fail(-1);
    }
  }
  nodes.ClearTransObject();
  tree.ClearTransObject();
  m_doDsCmp.ClearTransObject();
  m_pOpen->ClearTransObject();
  m_pOpenRowFilter->ClearTransObject();
  if (QVSqlFailed(Commit(tr, true))) {
    // A failed commit is a failed delete: the connection is rolled back.
    Rollback(tr, true);
    if (selection && savedSelection) *selection = *savedSelection;
    return -1;
  }
  if (IOstrelScheduler* scheduler = COstrelAppFcd::Get()->GetScheduler()) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) scheduler->OnDeleteNode(m_pRoot, *it);
  }
  return 0;
}
