#include "tlymmn/mainview/tabctrlostrelmaintabs.h"

#include <algorithm>
#include <vector>

#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/workspace/node.h"

namespace {

const IOstrelTabpg* AsTabpg(const IOstrelItemWnd* page) { return dynamic_cast<const IOstrelTabpg*>(page); }

COstrelFcd* FcdOf(const IOstrelTabpg* page) {
  if (!page) return nullptr;
  if (COstrelFcd* fcd = page->GetFcd()) return fcd;
  return page->GetNode() ? page->GetNode()->GetFcd() : nullptr;
}

}  // namespace

void CTabCtrlOstrelMainTabs::GetFcdTabs(COstrelFcd* fcd, std::vector<int32_t>& out) {
  out.clear();
  if (!fcd) return;
  const int32_t cur = m_tabs.GetCurSel();
  if (m_tabs.IsValidTab(cur) && FcdOf(m_tabs.GetTabpg(cur)) == fcd) out.push_back(cur);
  for (int32_t i = 0; i < int32_t(m_tabs.GetItemCount()); ++i)
    if (i != cur && FcdOf(m_tabs.GetTabpg(i)) == fcd) out.push_back(i);
}

void CTabCtrlOstrelMainTabs::SelectTab(int32_t index) {
  if (m_tabs.IsValidTab(index)) m_tabs.SelectTab(index);
}

bool CTabCtrlOstrelMainTabs::CloseTab(int32_t index) { return m_tabs.IsValidTab(index) && m_tabs.CloseTab(index, 0) == 0; }

int32_t CTabCtrlOstrelMainTabs::GetTabIndex(const IOstrelItemWnd* page) {
  const IOstrelTabpg* tabpg = AsTabpg(page);
  return tabpg ? m_tabs.GetItem(tabpg, false) : -1;
}

int32_t CTabCtrlOstrelMainTabs::InsertTab(IOstrelItemWnd* page, NODE* node, int32_t index) {
  auto* tabpg = dynamic_cast<IOstrelTabpg*>(page);
  if (!tabpg) return -1;
  // An item's tab is labelled by its node.
  return m_tabs.InsertTab(tabpg, tagViewType(VIEWID::DETAIL, false), false, index, node);
}

void CTabCtrlOstrelMainTabs::MoveTab(int32_t from, int32_t to) {
  if (m_tabs.IsValidTab(from)) m_tabs.MoveTab(from, to);
}

void CTabCtrlOstrelMainTabs::EnsureVisible(int32_t index) {
  if (m_tabs.IsValidTab(index)) m_tabs.EnsureVisible(index);
}

void CTabCtrlOstrelMainTabs::Repaint() {
  m_tabs.Refresh();
  m_tabs.Update();
}

void CTabCtrlOstrelMainTabs::OnCloseCmpRoot(NODE* root) { m_tabs.OnCloseCmpRoot(root); }

void CTabCtrlOstrelMainTabs::OnCloseNode(NODE* node) { m_tabs.OnCloseNode(node); }

void CTabCtrlOstrelMainTabs::OnDeleteNode(const std::vector<NODE*>& nodes) { m_tabs.OnDeleteNode(nodes); }

void CTabCtrlOstrelMainTabs::DeleteAllItems() { m_tabs.DeleteAllItems(); }

void CTabCtrlOstrelMainTabs::RefreshNodeLabel(NODE* node) { m_tabs.RefreshLabel(static_cast<const NODE*>(node)); }

int32_t CTabCtrlOstrelMainTabs::AttachExplorer(IOstrelItemWnd* page, NODE* node, int32_t index, bool& attached) {
  attached = false;
  auto* tabpg = dynamic_cast<IOstrelTabpg*>(page);
  if (!tabpg) return -1;
  const tagViewType explorer(VIEWID::DETAIL, true);
  int32_t tab = m_tabs.GetItem(explorer);
  if (tab < 0) {
    tab = m_tabs.InsertTab(tabpg, explorer, true, index, node);
  } else {
    attached = m_tabs.GetItem(explorer, tabpg, true) == tab;
    if (m_tabs.GetTabpg(tab) != tabpg) {
      // A page the tab holds already is taken out first, so that attaching
      // makes it the shown one.
      if (attached) m_tabs.DetachTabOnly(tab, tabpg);
      tab = m_tabs.AttachTab(explorer, tabpg, true);
    }
  }
  if (tab < 0) return -1;
  // A page showing another node of the same pair shows the same rows, but
  // it follows the node picked: its where clauses, toolbars and name are
  // that node's (a listed table's clauses cannot be written, a stored one's can).
  if (tabpg->IsBrowser() && node && (tabpg->GetNode() != node || !tabpg->IsEffectivelySet(node)))
    tabpg->OnTreeViewSelectionChange(node);
  // The tree's selection may have recorded the node already: the history
  // keeps no repeat of its newest item.
  if (node) m_tabs.HistoryAddItem(tagNodeHistoryItem{node}, 0);
  m_tabs.RefreshLabel(tab);
  return tab;
}

bool CTabCtrlOstrelMainTabs::ReplaceTabpg(const IOstrelItemWnd* old, IOstrelItemWnd* page) {
  const IOstrelTabpg* from = AsTabpg(old);
  auto* to = dynamic_cast<IOstrelTabpg*>(page);
  if (!from || !to || from == to) return false;
  bool replaced = false;
  std::vector<IOstrelTabpg*> pages;
  for (int32_t i = 0; i < int32_t(m_tabs.GetItemCount()); ++i) {
    m_tabs.GetTabpages(i, pages);
    auto it = std::find(pages.begin(), pages.end(), from);
    if (it != pages.end() && m_tabs.ReplaceTabpg(i, size_t(it - pages.begin()), to)) replaced = true;
  }
  return replaced;
}
