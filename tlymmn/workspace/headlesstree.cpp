/*
 * Keeps a tree of nodes in two maps, child lists by parent and parent by child, beside a list of
 * the nodes it holds a use of. A load message builds a root's subtree from its facade's stored
 * rows and may then reopen the saved tabs. Deleting takes a node out of the maps first and gives
 * up its use last, because that release can delete it. A root that first arrives with a message is
 * listed but not owned.
 */
#include "tlymmn/workspace/headlesstree.h"

#include <algorithm>

#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/workspace/cmproot.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/treemsg.h"
#include "tlymrdo/tables/ostrelnode.h"

CHeadlessTree::~CHeadlessTree() {
  for (NODE* n : m_vOwned) Disown(n);
}

// The tree holds a use of every node it made, so that a node a caller still
// uses outlives its removal from the tree and goes with the last use.
NODE* CHeadlessTree::Own(std::unique_ptr<NODE> node) {
  NODE* n = node.release();
  n->Acquire();
  m_vOwned.push_back(n);
  return n;
}

void CHeadlessTree::Disown(NODE* n) {
  if (n->DecrementRef()) delete n;
}

// A node the tree did not make is passed over, so its use count stays untouched. The list entry
// goes before the use, while the pointer is still good.
void CHeadlessTree::Forget(NODE* n) {
  auto it = std::find(m_vOwned.begin(), m_vOwned.end(), n);
  if (it == m_vOwned.end()) return;
  m_vOwned.erase(it);
  Disown(n);
}

intptr_t CHeadlessTree::OnMessage(const plt::Message& msg) {
  const auto* loaded = plt::ArgsOf<CTreeLoadCmpRootMsg>(msg);
  if (!loaded) return 0;
  NODE* root = loaded->root;
  // A root with no rows below it gives 0 and still counts as loaded; only -1 skips the tabs, which
  // also keeps a null root from being read on the next line.
  if (BuildCmpRoot(root) >= 0 && m_bRestoreTabs) {
    if (auto* fcd = dynamic_cast<ICmpRoot*>(root->GetFcd())) fcd->RestoreOpenState(root, *this);
  }
  return 0;
}

int32_t CHeadlessTree::BuildCmpRoot(NODE* root) {
  auto* fcd = root ? dynamic_cast<ICmpRoot*>(root->GetFcd()) : nullptr;
  if (!fcd) return -1;
  root->SetActiveType(NODEACTIVETYPE::LOADING);
  // A root from AddComparison, or one loaded again, is already listed and must not appear twice.
  if (std::find(m_vRoots.begin(), m_vRoots.end(), root) == m_vRoots.end()) m_vRoots.push_back(root);
  DropChildren(root);
  // The root stands for the data sources' shared pair, whose settings every
  // node below inherits.
  for (int side = 0; side < 2; ++side) root->SetRsOid(side, fcd->GetSharedRsOid(side));
  CDOstrelNode* table = fcd->GetNodeDo();
  // Each parent's rows by predecessor, so that a sibling list is followed in order.
  std::map<int32_t, std::map<int32_t, const CDOstrelNode::tagBUF*>> byParent;
  for (uint64_t i = 0; i < table->RowCount(); ++i) {
    const auto* r = table->GetRow(i);
    if (!r || r->ind_parent_node_no == SQL_NULL_DATA) continue;
    int32_t prev = r->ind_prev_node_no == SQL_NULL_DATA ? -1 : r->prev_node_no;
    // With rows 5 (no predecessor), 7 (after 5) and 6 (after 7) under one parent, the keys are -1,
    // 5 and 7, and following them from -1 yields 5, 7, 6 whatever the table's order. Of two rows
    // naming the same predecessor, the later in the table replaces the earlier.
    byParent[r->parent_node_no][prev] = r;
  }
  int32_t built = 0;
  std::vector<std::pair<NODE*, int32_t>> todo = {{root, fcd->GetRootNodeNo()}};
  while (!todo.empty()) {
    // Copied out because pop_back destroys the entry. Taking the last folder first affects only
    // the order of building, not that of siblings.
    auto [parent, number] = todo.back();
    todo.pop_back();
    auto& rows = byParent[number];
    std::vector<NODE*>& children = m_mapChildren[parent];
    // A broken list ends where its next link is missing, and never loops.
    for (int32_t prev = -1; rows.count(prev) && children.size() < rows.size();) {
      const auto* r = rows[prev];
      auto node = std::make_unique<NODE>(NODETYPE::GetFromCD(r->node_type_cd));
      node->SetNodeNoField(r->node_no);
      node->SetParentNodeNo(number);
      node->SetNodeName(r->node_name);
      node->SetParentNode(parent);
      // A NULL column leaves the node's initial value in place, here and for the ids below.
      if (r->ind_rs_type_cd != SQL_NULL_DATA) node->SetRsType(0, RSTYPE::GetFromCD(r->rs_type_cd));
      if (r->ind_rs_type_cd_other != SQL_NULL_DATA)
        node->SetRsType(1, RSTYPE::GetFromCD(r->rs_type_cd_other));
      if (r->ind_rs_oid != SQL_NULL_DATA) node->SetRsOid(0, r->rs_oid);
      if (r->ind_rs_oid_other != SQL_NULL_DATA) node->SetRsOid(1, r->rs_oid_other);
      if (r->ind_wcl_oid != SQL_NULL_DATA) node->SetWclOid(0, r->wcl_oid);
      if (r->ind_wcl_oid_other != SQL_NULL_DATA) node->SetWclOid(1, r->wcl_oid_other);
      // The schema object of each side: what a table pair compares.
      auto text = [](SQLLEN ind, const char* value) { return ind == SQL_NULL_DATA ? std::string() : std::string(value); };
      node->SetSchemObject(0, tagSchemObject(text(r->ind_object_cat, r->object_cat),
                                             text(r->ind_object_schem, r->object_schem),
                                             text(r->ind_object_name, r->object_name),
                                             text(r->ind_object_sig, r->object_sig)));
      node->SetSchemObject(1, tagSchemObject(text(r->ind_object_cat_other, r->object_cat_other),
                                             text(r->ind_object_schem_other, r->object_schem_other),
                                             text(r->ind_object_name_other, r->object_name_other),
                                             text(r->ind_object_sig_other, r->object_sig_other)));
      node->SetSubtype(0, text(r->ind_object_subtype, r->object_subtype));
      node->SetSubtype(1, text(r->ind_object_subtype_other, r->object_subtype_other));
      NODE* child = Own(std::move(node));
      children.push_back(child);
      m_mapParent[child] = parent;
      ++built;
      // Folders hold stored children; object lists' children are virtual and wait.
      if (child->GetNodeType().IsFolder()) todo.push_back({child, r->node_no});
      prev = r->node_no;
    }
  }
  // Loaded: the root counts as open again (it is busy only while building).
  root->ClearActiveType();
  return built;
}

void CHeadlessTree::DropChildren(NODE* folder) {
  auto it = m_mapChildren.find(folder);
  if (it == m_mapChildren.end()) return;
  std::vector<NODE*> children = std::move(it->second);
  // The entry is erased before the walk, which runs over the local list, because the recursion
  // erases further entries of the same map.
  m_mapChildren.erase(it);
  for (NODE* c : children) {
    DropChildren(c);
    m_mapParent.erase(c);
    if (m_pSelected == c) m_pSelected = nullptr;
    Forget(c);
  }
}

// Searches direct children only; an unknown parent gains an empty list in the map.
NODE* CHeadlessTree::Find(NODE* parent, int32_t nodeNo) {
  for (NODE* c : m_mapChildren[parent])
    if (c->GetNodeNo() == nodeNo) return c;
  return nullptr;
}

NODE* CHeadlessTree::Find(NODE* parent, const std::string& name) {
  for (NODE* c : m_mapChildren[parent])
    if (c->GetNodeName() == name) return c;
  return nullptr;
}

// Climbs the parent map and ends in null when a node that is no root has no parent entry.
NODE* CHeadlessTree::GetCmpRoot(NODE* node) {
  while (node && !node->IsCmpRoot()) {
    auto it = m_mapParent.find(node);
    node = it == m_mapParent.end() ? nullptr : it->second;
  }
  return node;
}

// Puts a parent before its children; a node without comparison data is left out, but the search
// still goes below it.
void CHeadlessTree::CollectCmpTreeDataItems(NODE* node, std::vector<NODE*>& out) {
  auto it = m_mapChildren.find(node);
  if (it == m_mapChildren.end()) return;
  for (NODE* c : it->second) {
    if (c->IsCmpTreeItem()) {
      c->Acquire();
      out.push_back(c);
    }
    CollectCmpTreeDataItems(c, out);
  }
}

void CHeadlessTree::GetCmpTreeDataItems(NODE* node, std::vector<NODE*>& out, bool includeSelf) {
  // Only drops the pointers, so uses taken by an earlier call must be released by the caller
  // beforehand.
  out.clear();
  if (!node) return;
  CollectCmpTreeDataItems(node, out);
  if (includeSelf && node->IsCmpTreeItem()) {
    node->Acquire();
    out.push_back(node);
  }
}

// A copy remembers its source, which is the caller's and soon gone: the
// tree's own nodes stand alone.
NODE* CHeadlessTree::AddWorkSpace(const NODE& node) {
  m_pWorkSpace = Own(std::make_unique<NODE>(node));
  m_pWorkSpace->SetSrcNode(nullptr);
  return m_pWorkSpace;
}

NODE* CHeadlessTree::AddComparison(const NODE& node) {
  NODE* root = Own(std::make_unique<NODE>(node));
  root->SetSrcNode(nullptr);
  // The root gets no parent entry, so DeleteItems passes over it.
  m_vRoots.push_back(root);
  return root;
}

// Copies the list without taking uses, so the pointers last only as long as something else holds
// the nodes.
void CHeadlessTree::GetChildren(NODE* folder, std::vector<NODE*>& out) {
  auto it = m_mapChildren.find(folder);
  if (it == m_mapChildren.end())
    out.clear();
  else
    out = it->second;
}

void CHeadlessTree::DeleteItems(const std::vector<NODE*>& nodes) {
  for (NODE* n : nodes) {
    auto p = m_mapParent.find(n);
    // If the list names a folder and then its child, removing the folder has already erased the
    // child's entry, and the child is skipped by pointer comparison without being read.
    if (p == m_mapParent.end()) continue;
    std::erase(m_mapChildren[p->second], n);
    DropChildren(n);
    m_mapParent.erase(p);
    if (m_pSelected == n) m_pSelected = nullptr;
    Forget(n);
  }
}

// Splits the direct children by kind, keeping their order. The removed nodes lose their parent
// entry but not the tree's use, so the caller can still read them.
void CHeadlessTree::ClearContents(NODE* node, const NODETYPE& kind, std::vector<NODE*>& removed,
                                  std::vector<NODE*>& remaining) {
  removed.clear();
  remaining.clear();
  for (NODE* c : m_mapChildren[node]) (c->GetNodeType().Is(kind) ? removed : remaining).push_back(c);
  m_mapChildren[node] = remaining;
  for (NODE* c : removed) m_mapParent.erase(c);
}
