// Closing comparison roots together (all of them, or all but one, kept for
// reopening while the repository changes), closing the open items of nodes,
// and the notices that redraw what shows a node.
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

int32_t COstrelAppFcd::CloseAll(uint32_t flags, NODE* node) {
  m_setReopen.clear();
  COstrelFcd* keep = node ? node->GetFcd() : nullptr;
  // The roots of a snapshot of the open facades, in the facades' order.
  std::vector<NODE*> roots;
  {
    std::lock_guard g(m_lockFcd);
    for (const auto& [fcd, uses] : m_mapFcd) {
      NODE* root = fcd->GetCmpRoot();
      if (fcd != keep && root && root->GetFcd() == fcd) roots.push_back(root);
    }
  }
  const uint32_t closeFlags =
      (flags & CLOSEALL_ASK) ? CLOSE_ASK_TABS | CLOSE_SAVE_TABS | CLOSE_NOT_OPEN : CLOSE_SAVE_TABS;
  int32_t result = 0;
  for (NODE* root : roots) {
    if (flags & CLOSEALL_REOPEN) m_setReopen.insert(root);
    const int32_t rc = CloseCmpRoot(root, closeFlags);
    if (m_pTree) m_pTree->Repaint();
    if (rc < 0 || (rc > 0 && (rc & RC_CANCEL))) {
      // A root that stays open is not one to reopen.
      m_setReopen.erase(root);
      CQVMsg::Get().ProcessLastMessage("CloseAll", nullptr);
      if (result == 0) result = rc;
      if (flags & CLOSEALL_ASK) break;
    }
  }
  return result;
}

void COstrelAppFcd::OnCmpRootCloseComplete(NODE* root) {
  if (!root) return;
  if (m_pTree) m_pTree->RefreshItem(root);
  if (m_pTabs) m_pTabs->Repaint();
  if (m_setReopen.erase(root)) OpenCmpRoot(root, 0);
}

void COstrelAppFcd::OnRepositoryChanging() { CloseAll(CLOSEALL_REOPEN, nullptr); }

void COstrelAppFcd::OnRepositoryDisconnecting() {
  CloseAll(0, nullptr);
  m_setReopen.clear();
}

void COstrelAppFcd::RefreshRepositoryName() {
  if (!COstrelComFcd::Get()->IsConnectedToRepository()) return;
  tagDataSourceEntry entry;
  if (COstrelDsSetup::Get().GetRepositry(entry) < 0) return;
  if (CWOstrel* view = GetWnd()) view->RefreshRepositoryPanes(entry.m_strName);
}

int32_t COstrelAppFcd::Close(const NodeList& nodes) {
  if (nodes.empty()) return 0;
  std::vector<NODE*> parents;
  parents.reserve(nodes.size());
  for (NODE* node : nodes) {
    if (m_pTabs) m_pTabs->OnCloseNode(node);
    // A virtual node or an information node has no folder item to tell.
    parents.push_back(node && !node->IsVirtual() && !node->IsInfoNode() ? node->GetParentNode() : nullptr);
  }
  RemoveNodeThread(nodes, parents, false);
  return 0;
}

void COstrelAppFcd::OnWclOidChange(NODE* node, NODE* newNode, int side, bool browser) {
  if (!node || !newNode || node->GetWclOid(side) == newNode->GetWclOid(side)) return;
  OnNodeItemChange(node, newNode, tagOpenKey(SYNCID::CMPTABLE_FCD, node, browser ? 1 : 0),
                   tagOpenKey(SYNCID::CMPTABLE_FCD, newNode, browser ? 1 : 0));
}

void COstrelAppFcd::OnNodeScheduleChanged(NODE* node) {
  if (!node) return;
  COstrelFcd* fcd = node->GetFcd();
  const bool closing = fcd && fcd->IsClosing();
  if (!closing && m_pTabs) m_pTabs->RefreshNodeLabel(node);
  if ((!closing || node->IsCmpRoot()) && m_pTree) m_pTree->RefreshItem(node);
}
