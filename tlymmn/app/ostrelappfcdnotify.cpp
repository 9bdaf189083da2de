// The notification registry of the application facade and its broadcasts.
#include "qvcom/runtime/qvthread.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/treemsg.h"

// Keeps the registered items in three indexes, by key, by node and by item, which are filled and
// emptied together under the write side of m_lockNotify. An event finds its targets by key under
// the read lock, takes a use of each, calls them after the lock is released and then gives the
// uses back. Events that touch virtual children also go to the tree. Inherited properties and
// repository changes do not use the registry but walk the open map under m_lockOpen, and a node
// whose ids change has its window moved to a new key there.
int32_t COstrelAppFcd::RegisterForNotify(COstrelBase* item, const SYNCID& kind, NODE* node) {
  m_lockNotify.AcquireWriteLock();
  m_mapNotifyKey[tagOpenKey(kind, node, 0)].insert(item);
  // The result speaks for the node index alone: an item registered under the same node with a
  // second kind gets its new key, yet the call returns 1.
  bool added = m_mapNotifyNode[node].insert(item).second;
  // The record keeps the address of kind, not a copy, so the object passed must outlive the
  // registration.
  m_mapNotifyItem[item].insert(tagRegItem{&kind, node});
  m_lockNotify.ReleaseWriteLock();
  return added ? 0 : 1;
}

int32_t COstrelAppFcd::UnregisterForNotify(COstrelBase* item, const SYNCID& kind, NODE* node) {
  return UnregisterForNotify(item, tagRegItem{&kind, node});
}

// Takes one registration out of all three indexes. Returns 0 if any of them held it and -1 if none
// did, so a repeated call does no harm.
int32_t COstrelAppFcd::UnregisterForNotify(COstrelBase* item, const tagRegItem& reg) {
  bool removed = false;
  m_lockNotify.AcquireWriteLock();
  // The node's ids may have changed since it registered, so a key that no
  // longer finds the item is looked for everywhere: nothing may keep a
  // pointer to an item that is about to go.
  auto dropFromKey = [&](std::map<tagOpenKey, NotifyTargets>::iterator it) {
    if (it == m_mapNotifyKey.end() || !it->second.erase(item)) return false;
    if (it->second.empty()) m_mapNotifyKey.erase(it);
    return true;
  };
  if (dropFromKey(m_mapNotifyKey.find(tagOpenKey(*reg.m_pSyncID, reg.m_pNode, 0)))) {
    removed = true;
  } else {
    for (auto it = m_mapNotifyKey.begin(); it != m_mapNotifyKey.end();) {
      // The successor is fetched first because dropFromKey may erase the entry that it points to.
      auto next = std::next(it);
      if (it->first.m_nSyncID == reg.m_pSyncID->GetID() && dropFromKey(it)) removed = true;
      it = next;
    }
  }
  // The item registered under the node itself; a copied node also names its
  // source, so both entries are cleared.
  const NODE* nodes[2] = {reg.m_pNode, reg.m_pNode ? reg.m_pNode->GetSrcNode() : nullptr};
  for (const NODE* n : nodes) {
    // Skips a source that does not exist, but lets a registration made under a null node through:
    // for null the first entry equals reg.m_pNode, while a node without a source has null only in
    // the second.
    if (!n && n != reg.m_pNode) continue;
    auto it = m_mapNotifyNode.find(n);
    if (it != m_mapNotifyNode.end() && it->second.erase(item)) {
      removed = true;
      if (it->second.empty()) m_mapNotifyNode.erase(it);
    }
  }
  auto it = m_mapNotifyItem.find(item);
  if (it != m_mapNotifyItem.end() && it->second.erase(reg)) {
    removed = true;
    if (it->second.empty()) m_mapNotifyItem.erase(it);
  }
  m_lockNotify.ReleaseWriteLock();
  return removed ? 0 : -1;
}

int32_t COstrelAppFcd::UnregisterForNotify(COstrelBase* item) {
  m_lockNotify.AcquireWriteLock();
  // The records are copied because the call in the loop erases from the very set they come from,
  // and finally the set itself.
  std::set<tagRegItem> regs;
  auto it = m_mapNotifyItem.find(item);
  if (it != m_mapNotifyItem.end()) regs = it->second;
  // The called overload takes the write lock again while it is held here, so m_lockNotify has to
  // admit its holder a second time.
  for (const tagRegItem& reg : regs) UnregisterForNotify(item, reg);
  m_lockNotify.ReleaseWriteLock();
  return static_cast<int32_t>(regs.size());
}

// Hands out plain pointers without taking a use, so they say who is registered but do not keep an
// item alive. AcquireNotifyTargets is the form for calling the items.
size_t COstrelAppFcd::GetNotifyList(NotifyTargets& out, const SYNCID& kind, const NODE* node) {
  out.clear();
  m_lockNotify.AcquireReadLock();
  auto it = m_mapNotifyKey.find(tagOpenKey(kind, node, 0));
  if (it != m_mapNotifyKey.end()) out = it->second;
  m_lockNotify.ReleaseReadLock();
  return out.size();
}

size_t COstrelAppFcd::GetNotifyList(NotifyTargets& out, COstrelBase* item, const NODE* node) {
  out.clear();
  // Without a node the item's own is used, so item itself must not be null here.
  if (!node) node = item->GetNode();
  bool browser = IsBrowser(item, node);
  m_lockNotify.AcquireReadLock();
  auto it = m_mapNotifyKey.find(tagOpenKey(item->GetSyncID(), node, browser ? 1 : 0));
  if (it != m_mapNotifyKey.end()) out = it->second;
  m_lockNotify.ReleaseReadLock();
  return out.size();
}

// Bit 1 of flags selects a match by object and where-clause ids on both sides, which also finds
// items registered under other nodes with equal ids. Without that bit, as with the value 2 used by
// callers, only the node index is asked. The caller must pass the result to ReleaseNotifyTargets
// or close each target itself.
size_t COstrelAppFcd::AcquireNotifyTargets(NODE* node, NotifyTargets& out, uint32_t flags) {
  out.clear();
  NotifyTargets found;
  m_lockNotify.AcquireReadLock();
  if (flags & 1) {
    for (auto& [key, targets] : m_mapNotifyKey)
      if (node && key.m_nRsOid[0] == node->GetRsOid(0) && key.m_nRsOid[1] == node->GetRsOid(1) &&
          key.m_nWclOid[0] == node->GetWclOid(0) && key.m_nWclOid[1] == node->GetWclOid(1))
        found.insert(targets.begin(), targets.end());
  } else {
    // A copied node is looked up under its source, so items registered for the source are found
    // through the copy as well.
    const NODE* n = node && node->GetSrcNode() ? node->GetSrcNode() : node;
    auto it = m_mapNotifyNode.find(n);
    if (it != m_mapNotifyNode.end()) found = it->second;
  }
  // Uses are taken while the registry still holds the targets, so none of
  // them can be unregistered and destroyed in between.
  for (COstrelBase* t : found)
    if (IncrementRefCount(t)) out.insert(t);
  m_lockNotify.ReleaseReadLock();
  // The count can be lower than the number registered, as a target whose use could not be taken is
  // left out.
  return out.size();
}

void COstrelAppFcd::ReleaseNotifyTargets(NotifyTargets& targets) {
  for (COstrelBase* t : targets) Close(t, nullptr, 0);
  // Clearing the set keeps a second call from giving the same uses back twice.
  targets.clear();
}

// The common path of the events below. Without a node the key is built from the item's own node.
// An item with no registered targets results in no calls.
void COstrelAppFcd::Broadcast(COstrelBase* item, const NODE* node, const std::function<void(COstrel*)>& call) {
  if (!item) return;
  if (!node) node = item->GetNode();
  bool browser = IsBrowser(item, node);
  NotifyTargets held;
  m_lockNotify.AcquireReadLock();
  auto it = m_mapNotifyKey.find(tagOpenKey(item->GetSyncID(), node, browser ? 1 : 0));
  // Each target is held open for the call: one closing meanwhile is
  // destroyed only after its last use, which is ours.
  if (it != m_mapNotifyKey.end())
    for (COstrelBase* t : it->second)
      if (IncrementRefCount(t)) held.insert(t);
  m_lockNotify.ReleaseReadLock();
  // The lock is already released here, so a target may register or unregister from within its
  // handler; with the lock held, that would need the write side while this thread still reads.
  for (COstrelBase* t : held) call(t);
  ReleaseNotifyTargets(held);
}

bool COstrelAppFcd::HasVirtualChildrenKind(COstrelBase* item) const {
  return item && item->GetSyncID().IsVirtualChildren();
}

// On the UI thread the tree handles the message before this returns. From a worker it is only
// posted, so the worker goes on without waiting. With no view or tree window the message is
// dropped.
void COstrelAppFcd::NotifyTree(plt::Message msg) {
  CWOstrel* view = GetWnd();
  msg.hwnd = view ? view->GetTreeWnd() : 0;
  if (!msg.hwnd) return;
  if (CQVThread::IsUIThread()) plt::SendMessage(std::move(msg));
  else plt::PostMessage(std::move(msg));
}

// Posting lets the caller carry on without waiting for the thread window.
void COstrelAppFcd::OnEmptyLogQueueAddItem() { plt::PostMessage(GetThreadWnd(), WM_IDLE_WAKE, 0, 0); }

void COstrelAppFcd::OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) {
  Broadcast(item, node, [&](COstrel* t) { t->OnSetFailed(item, node, thread, rc); });
}

// The targets are found through the item's own node, while the node argument is only passed on to
// them.
void COstrelAppFcd::OnClearComparison(COstrelBase* item, NODE* node, CQVThread* thread) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnClearComparison(item, node, thread); });
}

// Looks up the key with 0 as its last part even for a browser, and with the node exactly as given,
// where Broadcast would derive both from the item. The uses are held and returned in the same way.
void COstrelAppFcd::OnClearSettings(COstrelBase* item, NODE* node, CQVThread* thread) {
  if (!item) return;
  NotifyTargets held;
  m_lockNotify.AcquireReadLock();
  auto it = m_mapNotifyKey.find(tagOpenKey(item->GetSyncID(), node, 0));
  if (it != m_mapNotifyKey.end())
    for (COstrelBase* t : it->second)
      if (IncrementRefCount(t)) held.insert(t);
  m_lockNotify.ReleaseReadLock();
  for (COstrelBase* t : held) t->OnClearSettings(item, node, thread);
  ReleaseNotifyTargets(held);
}

void COstrelAppFcd::OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnRetrieveNodeEnding(item, thread, rc); });
}

void COstrelAppFcd::OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) {
  // The tree is told first to drop the old virtual children, which belong to the results about to
  // be replaced. A virtual folder is left out, as is an item kind without virtual children.
  if (HasVirtualChildrenKind(item) && node && !node->IsVirtualFolder())
    NotifyTree(plt::MakeMessage(0, CTreeClearVirtualMsg{node}));
  Broadcast(item, node, [&](COstrel* t) { t->OnCompareBegin(item, node, thread, flag); });
}

namespace {
// A list comparison has ended: the tree rebuilds the list's children from
// its results, and a worker waits until it has read them.
void PopulateTreeFrom(CWOstrel* view, COstrelBase* item) {
  NODE* node = item ? item->GetNode() : nullptr;
  if (!node || node->IsVirtualFolder()) return;
  plt::WindowId tree = view ? view->GetTreeWnd() : 0;
  if (!tree) return;
  // The UI thread must send directly: posting and then waiting would block the very thread that
  // has to handle the message.
  if (CQVThread::IsUIThread())
    plt::Send(tree, CTreePopulateVirtualMsg{item, {}});
  else
    QVPostAndWait(tree, CTreePopulateVirtualMsg{item, {}});
}
}  // namespace

void COstrelAppFcd::OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  // The tree reads the results before any target hears of the end, since the call returns only
  // when the tree is done, on a worker too.
  if (HasVirtualChildrenKind(item)) PopulateTreeFrom(GetWnd(), item);
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnCompareEnding(item, thread, rc); });
}

void COstrelAppFcd::OnRecompareBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  // As with a first comparison, the old virtual children are cleared before the targets are told.
  if (HasVirtualChildrenKind(item) && node && !node->IsVirtualFolder())
    NotifyTree(plt::MakeMessage(0, CTreeClearVirtualMsg{node}));
  Broadcast(item, node, [&](COstrel* t) { t->OnRecompareBegin(item, node, thread); });
}

void COstrelAppFcd::OnRecompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  // This order matters as in OnCompareEnding: the tree is rebuilt first and the targets are called
  // after.
  if (HasVirtualChildrenKind(item)) PopulateTreeFrom(GetWnd(), item);
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnRecompareEnding(item, thread, rc); });
}

// Unlike a full recompare, this leaves the tree's virtual children as they are.
void COstrelAppFcd::OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  Broadcast(item, node, [&](COstrel* t) { t->OnRecompareColBegin(item, node, thread); });
}

void COstrelAppFcd::OnRecompareColEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnRecompareColEnding(item, thread, rc); });
}

void COstrelAppFcd::OnGenerateSyncScriptBegin(COstrelBase* item, NODE* node, CQVThread* thread,
                                              const SAVEUPDATES_AS* saveAs) {
  // Only saving as a sync script is announced. The ending event applies the same test, so a target
  // that heard no beginning hears no ending either.
  if (!saveAs || saveAs->GetType().IsNot(UPDATESTYPE::SyncScript)) return;
  Broadcast(item, node, [&](COstrel* t) { t->OnGenerateSyncScriptBegin(item, node, thread, saveAs); });
}

void COstrelAppFcd::OnGenerateSyncScriptEnding(COstrelBase* item, CQVThread* thread, int32_t rc,
                                               const SAVEUPDATES_AS* saveAs) {
  if (!saveAs || saveAs->GetType().IsNot(UPDATESTYPE::SyncScript)) return;
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnGenerateSyncScriptEnding(item, thread, rc, saveAs); });
}

// The beginning events pass their node on for the lookup, so the targets are those registered for
// that node, which need not be the item's present one.
void COstrelAppFcd::OnSaveBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  Broadcast(item, node, [&](COstrel* t) { t->OnSaveBegin(item, node, thread); });
}
// An ending event carries no node, so null makes Broadcast use the one the item has at that
// moment.
void COstrelAppFcd::OnSaveEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnSaveEnding(item, thread, rc); });
}
void COstrelAppFcd::OnSaveEndingNA(COstrelBase* item, CQVThread* thread, int32_t rc) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnSaveEndingNA(item, thread, rc); });
}
void COstrelAppFcd::OnSyncItemsBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  Broadcast(item, node, [&](COstrel* t) { t->OnSyncItemsBegin(item, node, thread); });
}
void COstrelAppFcd::OnSyncItemsEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnSyncItemsEnding(item, thread, rc); });
}
void COstrelAppFcd::OnUnsyncItemsBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  Broadcast(item, node, [&](COstrel* t) { t->OnUnsyncItemsBegin(item, node, thread); });
}
void COstrelAppFcd::OnUnsyncItemsEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnUnsyncItemsEnding(item, thread, rc); });
}
void COstrelAppFcd::OnFirstNew(COstrelBase* item, CQVThread* thread, int side) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnFirstNew(item, thread, side); });
}
void COstrelAppFcd::OnFirstDifference(COstrelBase* item, CQVThread* thread) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnFirstDifference(item, thread); });
}
void COstrelAppFcd::OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnRemoveLastNew(item, thread, side); });
}
void COstrelAppFcd::OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnRemoveLastDifference(item, thread); });
}
// The lambda holds type by reference, which is sound because Broadcast makes all its calls before
// it returns. A deferred call would need a copy.
void COstrelAppFcd::OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnFirstUpdate(item, thread, side, type); });
}
void COstrelAppFcd::OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side,
                                       const SYNCITEM_UPDTYPE& type) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnRemoveLastUpdate(item, thread, side, type); });
}
void COstrelAppFcd::OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side,
                                       const SYNCITEM_UPDTYPE& type) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnFirstUpdateError(item, thread, side, type); });
}
// Runs on the calling thread like the other events, so a slow target delays the comparison or save
// that raised it.
void COstrelAppFcd::OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side,
                                       const SYNCITEM_UPDTYPE& type) {
  Broadcast(item, nullptr, [&](COstrel* t) { t->OnClearUpdateError(item, thread, side, type); });
}

// ---- inherited properties, repository changes and re-keyed nodes

namespace {
// A node is not below itself: with root, folder and query in line, the query is below root, but
// root is not below root. Callers that want the node included must test for it separately. Null on
// either side gives false.
bool IsBelow(const NODE* node, const NODE* ancestor) {
  if (!node || !ancestor) return false;
  for (const NODE* p = node->GetParentNode(); p; p = p->GetParentNode())
    if (p == ancestor) return true;
  return false;
}
}  // namespace

// Sorts the open items by their place relative to the changed one. Items on the same node take
// over the values through refresh; those further down are told that a parent changed, provided
// applicable says they inherit something; the rest are left alone. An item without a node changes
// nothing. The callbacks run under the read lock of the open map, so they must not add or remove
// its entries.
void COstrelAppFcd::PropertyBroadcast(COstrelBase* item, const std::function<void(COstrelBase*)>& refresh,
                                      const std::function<bool(COstrelBase*)>& applicable,
                                      const std::function<void(COstrelBase*)>& parentChanged) {
  if (!item) return;
  const NODE* changed = item->GetNode();
  m_lockOpen.AcquireReadLock();
  for (auto& [key, val] : m_mapOpen) {
    COstrelBase* open = val.m_pItem;
    const NODE* node = open ? open->GetNode() : nullptr;
    if (!node) continue;
    if (node == changed) refresh(open);
    else if (applicable(open) && IsBelow(node, changed)) parentChanged(open);
  }
  m_lockOpen.ReleaseReadLock();
}

void COstrelAppFcd::OnInlineInheritablePropertyChange(COstrelBase* item) {
  PropertyBroadcast(
      item, [&](COstrelBase* o) { o->RefreshInlineProperties(item); },
      [](COstrelBase* o) { return o->SomeInlineInheritApplicable(); },
      [](COstrelBase* o) { o->OnInlineParentPropertyChange(); });
}

void COstrelAppFcd::OnTSPrecInheritablePropertyChange(COstrelBase* item) {
  PropertyBroadcast(
      item, [&](COstrelBase* o) { o->RefreshTSPrecProperties(item); },
      [](COstrelBase* o) { return o->SomeTSPrecInheritApplicable(); },
      [](COstrelBase* o) { o->OnTSPrecParentPropertyChange(); });
}

void COstrelAppFcd::OnUpdateInheritablePropertyChange(COstrelBase* item) {
  PropertyBroadcast(
      item, [&](COstrelBase* o) { o->RefreshUpdateProperties(item, 2); },
      [](COstrelBase* o) { return o->SomeUpdateInheritApplicable(); },
      [](COstrelBase* o) { o->OnUpdateParentPropertyChange(0); });
}

// The side is captured along with the item, so the inheritance test and both notices concern the
// same side.
void COstrelAppFcd::OnSQLCharRTrimInheritablePropertyChange(int side, COstrelBase* item) {
  PropertyBroadcast(
      item, [&](COstrelBase* o) { o->RefreshSQLCharRTrimProperty(side, item); },
      [&](COstrelBase* o) { return o->SomeSQLCharInheritApplicable(side); },
      [&](COstrelBase* o) { o->OnSQLCharRTrimParentPropertyChange(side); });
}

void COstrelAppFcd::OnUpdSQLCharRTrimInheritablePropertyChange(int side, COstrelBase* item) {
  PropertyBroadcast(
      item, [&](COstrelBase* o) { o->RefreshUpdSQLCharRTrimProperty(side, item); },
      [&](COstrelBase* o) { return o->SomeUpdSQLCharInheritApplicable(side); },
      [&](COstrelBase* o) { o->OnUpdSQLCharRTrimParentPropertyChange(side); });
}

// The node itself counts here as well as those below it, and no inheritance test is made first, so
// the items must decide for themselves whether the value concerns them.
void COstrelAppFcd::OnUpdatePropertyScriptAllowUpdateChange(NODE* node, void* object, int32_t value) {
  m_lockOpen.AcquireReadLock();
  for (auto& [key, val] : m_mapOpen) {
    const NODE* n = val.m_pItem ? val.m_pItem->GetNode() : nullptr;
    if (n && (n == node || IsBelow(n, node))) val.m_pItem->OnScriptUpdateParentPropertyChange(node, object, value);
  }
  m_lockOpen.ReleaseReadLock();
}

void COstrelAppFcd::OnRepositoryChanged() {
  // The scheduler learns of the new repository before the open items do.
  if (IOstrelScheduler* scheduler = m_pScheduler.load()) scheduler->OnRepositoryConnect();
  m_lockOpen.AcquireReadLock();
  for (auto& [key, val] : m_mapOpen)
    if (val.m_pItem) val.m_pItem->OnRepositoryConnect();
  m_lockOpen.ReleaseReadLock();
}

// Moves an open window's entry to another key and returns whether it did. Nothing happens if the
// old key has no window or the new key is taken, so an entry is never overwritten. With bit 1 of
// flags the window must also still show the given node.
bool COstrelAppFcd::UpdateWndOpenMapKey(NODE* node, const tagOpenKey& oldKey, const tagOpenKey& newKey,
                                        uint32_t flags) {
  m_lockOpen.AcquireWriteLock();
  bool moved = false;
  auto it = m_mapOpen.find(oldKey);
  if (it != m_mapOpen.end() && it->second.m_pWnd && (!(flags & 1) || it->second.m_pWnd->GetNode() == node) &&
      !m_mapOpen.count(newKey)) {
    // The value is copied out first, because erasing the entry destroys it.
    tagOpenVal v = it->second;
    m_mapOpen.erase(it);
    m_mapOpen.emplace(newKey, v);
    moved = true;
  }
  m_lockOpen.ReleaseWriteLock();
  return moved;
}

// Re-keys the window first, so that lookups made by the items during their calls already find it
// under the new key. The keys are taken by value because they may be rebuilt here.
void COstrelAppFcd::OnNodeItemChange(NODE* oldNode, NODE* newNode, tagOpenKey oldKey, tagOpenKey newKey) {
  uint32_t check = 0;
  // Equal keys name no move, so both are rebuilt from the nodes. The check flag then makes sure
  // that the entry found belongs to the old node.
  if (oldKey == newKey) {
    const SYNCID& kind = SYNCID::GetFromID(newKey.m_nSyncID);
    oldKey = tagOpenKey(kind, oldNode, 0);
    newKey = tagOpenKey(kind, newNode, 0);
    check = 1;
  }
  UpdateWndOpenMapKey(oldNode, oldKey, newKey, check);
  NotifyTargets targets;
  AcquireNotifyTargets(newNode, targets, 2);
  std::vector<COstrelBase*> parents;
  AcquireParentObjects(oldNode, parents);
  std::vector<COstrelBase*> called(parents);
  std::set<COstrelBase*> seen(parents.begin(), parents.end());
  for (COstrelBase* t : targets) {
    COstrelBase* fcd = t->GetObjectFcd();
    // Spares an item a second notice. If P is among the parents and target W names P as its object
    // facade, only P is called; a target that is itself in the list is skipped as well.
    if ((fcd && seen.count(fcd)) || !seen.insert(t).second) continue;
    called.push_back(t);
  }
  for (COstrelBase* item : called) item->OnNodeItemChange(oldNode, newNode);
  // Both sets are released in full, including the targets skipped above, as each of those holds a
  // use too.
  ReleaseObjects(parents);
  ReleaseNotifyTargets(targets);
}

void COstrelAppFcd::OnNodeQueryChange(NODE* node, NODE* newNode, int side, bool browser) {
  // An unchanged id on this side needs no new key: 12 to 12 returns here, while 12 to 15 goes on.
  // The two nodes must therefore still hold the old and the new id when this is called.
  if (!node || !newNode || node->GetRsOid(side) == newNode->GetRsOid(side)) return;
  OnNodeItemChange(node, newNode, tagOpenKey(SYNCID::CMPQUERY_FCD, node, browser ? 1 : 0),
                   tagOpenKey(SYNCID::CMPQUERY_FCD, newNode, browser ? 1 : 0));
}
