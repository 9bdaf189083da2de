/*
 * Pairs the items below a folder node of the comparison tree. A retrieval takes the node's
 * children from the tree, keeps a use on each, and lets the two side stores read them before the
 * base matches the rows; each result then gets the node of its row. Two atomics, shared by the
 * calling and the retrieving thread, steer resets: one marks the reset that opens a retrieval, the
 * other carries a failed or canceled read of the children to whichever step handles it first.
 */
#include "tlymcob/compare/ostrelcmpfolder.h"

#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpfolder.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/workspaceui.h"

COstrelCmpFolder::COstrelCmpFolder(COstrelCmpSchObjFcd* fcd, COstrel* owner)
    : COstrelCmpSchObjBase(fcd, SYNCID::CMPFOLDER_CONTENT, owner ? owner : fcd) {
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpFolder(this, static_cast<uint32_t>(s)));
}

COstrelCmpFolder::~COstrelCmpFolder() {
  // A retrieve thread may still be storing children, so it has to end before their uses are given
  // back.
  StopRetrieveThreadsWait();
  ReleaseChildNodes();
}

void COstrelCmpFolder::SetDo(int side, CDOstrelCmpFolder* store) {
  COstrelCmpSchObjBase::SetDo(side, store);
  // The typed copy follows the base's store, so GetDoCmpFolder needs no cast.
  m_pDoFolder[side & 1] = store;
}

CDOstrelCmpFolder* COstrelCmpFolder::GetDoCmpFolder(int side) const {
  CDOstrelCmpFolder* d = m_pDoFolder[side & 1];
  return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
}

void COstrelCmpFolder::ReleaseChildNodes() {
  std::lock_guard lock(m_lockNodes);
  // Gives back the one use per node that ReadChildren acquired.
  for (NODE* n : m_vNodes) n->Release(0);
  m_vNodes.clear();
}

// The copy carries no uses of its own: its nodes are held by this comparison until the next read
// or its destruction.
std::vector<NODE*> COstrelCmpFolder::GetChildNodes() const {
  std::lock_guard lock(m_lockNodes);
  return m_vNodes;
}

// ---- inherited properties ----------------------------------------------------------------------------

bool COstrelCmpFolder::IsRootOrNone() const {
  // Without a node, or at the comparison root, the inherit properties below all answer false.
  NODE* node = GetNode();
  return !node || node->IsCmpRoot();
}
bool COstrelCmpFolder::IsInlineInheritApplicable() const {
  return !IsRootOrNone() && GetSyncID().IsInlineInheritApplicable();
}
bool COstrelCmpFolder::IsSQLCharRTrimInheritApplicable() const {
  return !IsRootOrNone() && COstrelCmpSchObjBase::IsSQLCharRTrimInheritApplicable();
}
bool COstrelCmpFolder::IsUpdSQLCharRTrimInheritApplicable() const {
  return !IsRootOrNone() && COstrelCmpSchObjBase::IsUpdSQLCharRTrimInheritApplicable();
}
bool COstrelCmpFolder::IsUpdateInheritApplicable() const {
  return !IsRootOrNone() && COstrelCmpSchObjBase::IsUpdateInheritApplicable();
}
bool COstrelCmpFolder::IsGenScriptInheritApplicable() const {
  return !IsRootOrNone() && COstrelCmpSchObjBase::IsGenScriptInheritApplicable();
}

bool COstrelCmpFolder::IsEffectivelySet(const NODE* node) const {
  const int32_t rs0 = node ? node->GetRsOid(0) : -1, rs1 = node ? node->GetRsOid(1) : -1;
  // A null node counts as -1 on both sides. Equal ids are not enough: both stores must also have a
  // row set, so a side left at -1 makes the answer false.
  return GetRsOid(0) == rs0 && GetRsOid(1) == rs1 && GetDoRsOid(0) != -1 && GetDoRsOid(1) != -1;
}

std::vector<tagColPair> COstrelCmpFolder::GetRowFilterToolTipCols() const {
  std::vector<tagColPair> out;
  const CDOstrelCmpFolder* d = GetDoCmpFolder(0);
  if (!d) return out;
  for (int64_t c : {d->GetColNumObjectCat(), d->GetColNumObjectSchem(), d->GetColNumObjectName(),
                    d->GetColNumObjectSig()}) {
    if (c < 0) continue;
    // Column numbers are those of side 0; an identity column without a counterpart on side 1 is
    // still listed, paired with None.
    const int64_t x = GetColX(0, c);
    out.emplace_back(static_cast<uint32_t>(c), x < 0 ? tagColPair::None : static_cast<uint32_t>(x));
  }
  return out;
}

// ---- resetting and retrieving ------------------------------------------------------------------------

void COstrelCmpFolder::ResetDataOwn(uint32_t flags) { COstrelCmpSchObjBase::ResetData(flags); }

void COstrelCmpFolder::ResetData(uint32_t flags) {
  // The reset that opens a retrieval clears this comparison's rows only: the
  // metadata comparisons may be what asked for the items.
  if (m_bRetrieveReset.exchange(false) || !m_pFcd) {
    ResetDataOwn(flags);
    return;
  }
  m_pFcd->ResetData(0);
}

bool COstrelCmpFolder::IsRootClosed(NODE* node) {
  return node && node->IsCmpRoot() && !node->IsCmpRootOpen();
}

int32_t COstrelCmpFolder::Retrieve(NODE* node, uint32_t flags) {
  if (IsRootClosed(node ? node : GetNode())) return 0;
  const int32_t rc = COstrelCmpSchObjBase::Retrieve(node, flags);
  // Unread children end the retrieval before anything is reset or compared.
  if (m_nChildrenFailure.exchange(0) != 0) ResetAfterUnreadChildren();
  return rc;
}

int32_t COstrelCmpFolder::Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) {
  if (IsRootClosed(node ? node : GetNode())) {
    // The caller's pointer is cleared because no thread was started for a closed root.
    if (thread) *thread = nullptr;
    return 0;
  }
  return COstrelCmpSchObjBase::Retrieve(node, go, thread, flags);
}

void COstrelCmpFolder::ResetAfterUnreadChildren() {
  // The facade's reset, not the one that opens a retrieval.
  m_bRetrieveReset = false;
  ResetData(RESET_FREE);
}

int32_t COstrelCmpFolder::Tallymatch() {
  const int32_t failed = m_nChildrenFailure.load();
  // Only a negative code ends here; a cancellation is positive and goes on to the base. Clearing
  // the code keeps Retrieve and OnCompareEnding from resetting a second time.
  if (failed >= 0) return COstrelCmpSchObjBase::Tallymatch();
  // The engine resets a failed comparison: that reset is the facade's.
  m_nChildrenFailure = 0;
  m_bRetrieveReset = false;
  return failed;
}

void COstrelCmpFolder::OnCompareEnding(CQVThread* thread, const tagRetParam& param, int32_t rc) {
  COstrelCmpSchObjBase::OnCompareEnding(thread, param, rc);
  // Does for a threaded retrieval what Retrieve does for a direct one; the exchange lets just one
  // of them act on a failure.
  if (m_nChildrenFailure.exchange(0) != 0) ResetAfterUnreadChildren();
}

int32_t COstrelCmpFolder::RetrieveCommon(CQVThread* thread, uint64_t counts[2], bool& stopped) {
  const int32_t rc = ReadChildren(thread, counts, stopped);
  // Keeps errors and cancellations alike; a good read stores 0 and so wipes an older failure.
  m_nChildrenFailure = rc < 0 || (rc & CQVThread::ResultCanceled) ? rc : 0;
  return rc;
}

int32_t COstrelCmpFolder::ReadChildren(CQVThread* thread, uint64_t counts[2], bool& stopped) {
  stopped = false;
  // Armed before any row is read, so that the next ResetData clears this comparison's rows and
  // leaves the facade's others alone.
  m_bRetrieveReset = true;
  for (int s : {0, 1}) {
    counts[s] = 0;
    if (CDOstrelCmpFolder* d = GetDoCmpFolder(s)) {
      d->SetRetrieveItemCount(-1);
      d->ClearPending();
    }
  }
  ReleaseChildNodes();
  NODE* node = GetNode();
  CDOstrelCmpFolder* d0 = GetDoCmpFolder(0);
  CDOstrelCmpFolder* d1 = GetDoCmpFolder(1);
  // With no row set on either side there is nothing to read, which counts as success with zero
  // items. One side set is enough to go on.
  if ((!d0 || d0->GetRsOid() == -1) && (!d1 || d1->GetRsOid() == -1)) return 0;
  if (!node) return 0;
  // The tree's children of the node, in tree order.
  std::vector<NODE*> children;
  IOstrelTree* tree = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr;
  if (tree) tree->GetChildren(node, children);
  // Acquired before the list is published, since another thread may release whatever m_vNodes
  // holds.
  for (NODE* n : children) n->Acquire();
  // Another retrieve may have stored its children since the release above:
  // their uses go, or they would outlive the comparison.
  std::vector<NODE*> replaced;
  {
    std::lock_guard lock(m_lockNodes);
    replaced.swap(m_vNodes);
    m_vNodes = children;
  }
  for (NODE* n : replaced) n->Release(0);
  if (thread && thread->IsStopSignaled()) stopped = true;
  // An empty folder succeeds with no items. After a stop the children stay stored, and their uses
  // go with the next read or the destructor.
  if (children.empty() || stopped) return stopped ? CQVThread::ResultCanceled : 0;
  for (int s : {0, 1})
    if (CDOstrelCmpFolder* d = GetDoCmpFolder(s)) d->SetRetrieveItemCount(static_cast<int64_t>(children.size()));
  const int32_t rc = CDOstrelCmpFolder::ReadItems(*this, children, thread, stopped);
  // An error takes precedence over a stop signaled during the same read.
  if (rc < 0) return rc;
  return stopped ? CQVThread::ResultCanceled : 0;
}

void COstrelCmpFolder::OnComparisonResultAdding(tagCmpResult& result) {
  // Side 0 wins when both have a row: row ids 3 and 7 take the node of row 3 on side 0, while -1
  // and 7 take that of row 7 on side 1. With -1 on both, the check below leaves the result without
  // a node.
  const int side = result.m_nRowID[0] != -1 ? 0 : 1;
  CDOstrelCmpFolder* d = GetDoCmpFolder(side);
  if (!d || result.m_nRowID[side] < 0) return;
  result.SetNode(d->GetRowNode(result.m_nRowID[side]));
}

void COstrelCmpFolder::OnAddNode(NODE* node, NodeList& nodes) {
  NODE* own = GetNode();
  // Re-read only when the comparison's own node is the one passed, and before the base handles the
  // addition.
  if (own && node == own) Retrieve(own, 1);
  COstrelCmpSchObjBase::OnAddNode(node, nodes);
}

void COstrelCmpFolder::OnRemoveNode(NodeList& nodes) {
  // Unlike an addition, a removal re-reads the folder whichever nodes are in the list.
  if (NODE* own = GetNode()) Retrieve(own, 1);
  COstrelCmpSchObjBase::OnRemoveNode(nodes);
}
