// The tabs open on a comparison: saved under the home bookmark when the
// comparison closes, reopened in their order when it opens again, and the
// popup windows that go with the comparison.
#include <algorithm>
#include <atomic>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/workspaceui.h"

namespace {

std::atomic<IOstrelOpenStateUI*> g_pOpenStateUI{nullptr};

// The stored node below from with the number, searched depth first.
NODE* FindNodeNoBelow(IOstrelTree& tree, NODE* from, int32_t nodeNo) {
  std::vector<NODE*> children;
  tree.GetChildren(from, children);
  for (NODE* c : children)
    if (c->GetNodeNo() == nodeNo) return c;
  for (NODE* c : children)
    if (NODE* n = FindNodeNoBelow(tree, c, nodeNo)) return n;
  return nullptr;
}

// The child of parent whose display name is name.
NODE* FindChildNamed(IOstrelTree& tree, NODE* parent, const std::string& name) {
  std::vector<NODE*> children;
  tree.GetChildren(parent, children);
  for (NODE* c : children) {
    std::string shown;
    c->GetDisplayName(shown, NODE::DN_SCHEMA);
    if (shown == name || c->GetNodeName() == name) return c;
  }
  return nullptr;
}

}  // namespace

void COstrelCmpRootFcd::SetOpenStateUI(IOstrelOpenStateUI* ui) { g_pOpenStateUI = ui; }
IOstrelOpenStateUI* COstrelCmpRootFcd::GetOpenStateUI() { return g_pOpenStateUI.load(); }

// ---- saving ----------------------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::SaveOpenState() {
  IOstrelOpenStateUI* ui = GetOpenStateUI();
  if (!ui || m_nHomeBookmarkNo < 0) return 0;
  std::vector<tagOpenTab> tabs;
  const int32_t count = ui->GetTabCount();
  for (int32_t i = 0; i < count; ++i) {
    IOstrelOpenStateUI::tagTab tab;
    if (!ui->GetTab(i, tab) || !tab.m_szView || !tab.m_bPage) continue;
    const bool ours = tab.m_pNode && tab.m_pFcd == this;
    if (!tab.m_bBrowser && !ours) continue;
    tagOpenTab t;
    t.m_nPosition = i;
    t.m_szView = tab.m_szView;
    t.m_szMainView = tab.m_szMainView;
    t.m_bBrowser = tab.m_bBrowser;
    // A browser tab on another comparison's node is saved without its node.
    if (ours) {
      if (tab.m_pNode->GetNodeNo() >= 0) {
        t.m_nNodeNo = tab.m_pNode->GetNodeNo();
      } else if (tab.m_pNode->IsVirtual()) {
        tab.m_pNode->GetDisplayName(t.m_strVirtualName, NODE::DN_SCHEMA);
        t.m_nVirtualParentNo = tab.m_nVirtualParentNo;
      }
      if (tab.m_bBrowser) t.m_nNodeNo = -1;
    }
    tabs.push_back(std::move(t));
  }
  return SaveOpenTabs(tabs, ui->GetCurrentTab());
}

// ---- reopening -------------------------------------------------------------------------------------

void COstrelCmpRootFcd::RestoreOpenState(NODE* root, IOstrelTree& tree) {
  if (!root) return;
  IOstrelOpenStateUI* ui = GetOpenStateUI();
  // The rows read at opening, the home bookmark's in tab order.
  std::vector<const CDOstrelOpen::tagBUF*> rows;
  for (uint64_t i = 0; i < m_pOpen->RowCount(); ++i) {
    const auto* r = m_pOpen->GetRow(i);
    if (r && r->ind_bookmark_no != SQL_NULL_DATA && r->bookmark_no == m_nHomeBookmarkNo) rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->item_no < b->item_no; });
  if (!rows.empty()) {
    std::string link;
    root->GetNameAsLink(link, nullptr);
    CQVMsg::Get().LogStatus(QVFormatMessage("Reopening %1!s! items", {link}).c_str());
  }
  std::vector<tagNodeView> list;
  std::set<NODE*> populating;
  for (const auto* r : rows) {
    tagNodeView v;
    v.m_strView = r->ind_view_cd == SQL_NULL_DATA ? "" : r->view_cd;
    v.m_strMainView = r->ind_main_view_cd == SQL_NULL_DATA ? "" : r->main_view_cd;
    v.m_bBrowser = r->ind_browser_ind != SQL_NULL_DATA && r->browser_ind == 1;
    v.m_nItemNo = r->item_no;
    const bool below = r->ind_node_no == SQL_NULL_DATA && r->ind_virtual_node_parent_no != SQL_NULL_DATA &&
                       r->ind_virtual_node_name != SQL_NULL_DATA;
    if (below) {
      NODE* ancestor = FindNodeNoBelow(tree, root, r->virtual_node_parent_no);
      if (!ancestor) continue;
      v.m_nNodeNo = -2;
      v.m_nVirtualParentNo = r->virtual_node_parent_no;
      v.m_strVirtualName = r->virtual_node_name;
      if (!ancestor->IsVirtualChildrenPopulated()) {
        // It opens when the folder has been populated.
        m_mapWaitingTabs[ancestor].push_back(v);
        if (populating.insert(ancestor).second && ui) ui->PopulateVirtual(ancestor);
        continue;
      }
    } else {
      v.m_nNodeNo = r->ind_node_no == SQL_NULL_DATA ? -1 : r->node_no;
      if (!v.m_bBrowser && v.m_nNodeNo < 0) continue;
    }
    if (v.m_strView.empty()) continue;
    list.push_back(std::move(v));
  }
  RestoreOpenState(root, tree, list);
}

void COstrelCmpRootFcd::RestoreOpenState(NODE* root, IOstrelTree& tree, const std::vector<tagNodeView>& list) {
  IOstrelOpenStateUI* ui = GetOpenStateUI();
  if (!root || !ui || list.empty()) return;
  auto* ds = m_doDsCmp.GetRow(0);
  const int32_t selected = ds && ds->ind_sel_item_no != SQL_NULL_DATA ? ds->sel_item_no : -1;
  for (const tagNodeView& v : list) {
    NODE* node = nullptr;
    if (v.m_bBrowser) {
      node = ui->GetCurrentNode();
    } else if (v.m_nNodeNo == -2) {
      if (NODE* parent = FindNodeNoBelow(tree, root, v.m_nVirtualParentNo)) {
        node = FindChildNamed(tree, parent, v.m_strVirtualName);
        if (node && node->IsVirtualUninitialized() && InitVirtualNode(node) < 0) node = nullptr;
      }
    } else if (v.m_nNodeNo >= 0) {
      node = FindNodeNoBelow(tree, root, v.m_nNodeNo);
    }
    if (v.m_strView.empty() || (!node && !v.m_bBrowser)) continue;
    ui->OpenTab(node, v.m_strView.c_str(), v.m_strMainView.empty() ? nullptr : v.m_strMainView.c_str(),
                v.m_bBrowser, v.m_nItemNo, v.m_nItemNo == selected);
  }
}

void COstrelCmpRootFcd::OnVirtualPopulated(NODE* folder, IOstrelTree& tree) {
  auto it = m_mapWaitingTabs.find(folder);
  if (it == m_mapWaitingTabs.end()) return;
  std::vector<tagNodeView> waiting = std::move(it->second);
  m_mapWaitingTabs.erase(it);
  RestoreOpenState(m_pRoot, tree, waiting);
}

// ---- popups ----------------------------------------------------------------------------------------

void COstrelCmpRootFcd::AddPopup(void* window) {
  if (!window) return;
  m_setPopups.insert(window);
  if (IOstrelOpenStateUI* ui = GetOpenStateUI()) ui->RegisterPopup(window);
}

void COstrelCmpRootFcd::ClosePopup(void* window) {
  if (!m_setPopups.erase(window)) return;
  if (IOstrelOpenStateUI* ui = GetOpenStateUI()) {
    ui->UnregisterPopup(window);
    ui->DestroyPopup(window);
  }
}

void COstrelCmpRootFcd::ClosePopups() {
  IOstrelOpenStateUI* ui = GetOpenStateUI();
  while (!m_setPopups.empty()) {
    void* w = *m_setPopups.begin();
    m_setPopups.erase(m_setPopups.begin());
    if (ui) {
      ui->UnregisterPopup(w);
      ui->DestroyPopup(w);
    }
  }
}
