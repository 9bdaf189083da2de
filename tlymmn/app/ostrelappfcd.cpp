/*
 * Registers what is open in the application and decides when it may go. An open item or window is
 * entered in a map by kind, node and browser flag with separate item and window use counts, while
 * comparison facades and shared nodes have counts of their own. Acquire calls add uses and Close
 * or Release calls give them back; the last one takes the object out of its register and normally
 * queues it for the close procedure instead of deleting it on the spot. The open map, the facades,
 * the nodes and the image ids each have their own lock, and the find functions hand out pointers
 * without adding a use.
 */
#include "tlymmn/app/ostrelappfcd.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {
// Holds the open-map lock for one scope.
class CReadLock {
 public:
  explicit CReadLock(CQVLock& lock) : m_lock(lock) { m_lock.AcquireReadLock(); }
  ~CReadLock() { m_lock.ReleaseReadLock(); }

 private:
  CQVLock& m_lock;
};
// The exclusive counterpart, taken wherever a pointer or count in the open map may change; pure
// lookups use CReadLock.
class CWriteLock {
 public:
  explicit CWriteLock(CQVLock& lock) : m_lock(lock) { m_lock.AcquireWriteLock(); }
  ~CWriteLock() { m_lock.ReleaseWriteLock(); }

 private:
  CQVLock& m_lock;
};
}  // namespace

// The target of messages to the application's main thread: the thread that
// built the facade dispatches them, and the idle pass follows.
class COstrelAppFcd::CThreadWnd : public plt::Window {
 public:
  intptr_t WindowProc(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

COstrelAppFcd* COstrelAppFcd::Get() { return CQVSingleton<COstrelAppFcd>::Get(); }

void COstrelAppFcd::DestroyInstance() {
  // What is still queued is destroyed while the facade is still the one its
  // units reach: a unit dropped here would take a whole root facade, with
  // its rows and connections, past the exit. Openings are the owner's to
  // have ended (FinishCloses), since a facade its owner deleted itself may
  // still be counted as open here.
  if (Exists()) Get()->FinishCloses(false);
  CQVSingleton<COstrelAppFcd>::Destroy();
}

bool COstrelAppFcd::Exists() { return CQVSingleton<COstrelAppFcd>::Exists(); }

COstrelAppFcd::COstrelAppFcd()
    : m_lockNotify(0, plt::WM_APP_WAIT_FIRST, plt::WM_APP_WAIT_LAST),
      m_lockOpen(0, plt::WM_APP_WAIT_FIRST, plt::WM_APP_WAIT_LAST),
      m_pThreadWnd(std::make_unique<CThreadWnd>()),
      m_mruDBMSCmp("MRUDBMSComparison64", "DBMS Comparison", COstrelOption::MRU_MAX),
      m_mruCreatedFile("MRUCreatedFile", "Created File", COstrelOption::MRU_MAX),
      m_mruSaveAsPreview("MRUSaveAsPreview", "Limit", 8),
      m_mruCommitInterval("MRUCommitInterval", "Interval", 12) {
  LoadSettings();
  // Comes last, when the locks, the thread window and the settings are in place.
  InitCloseProc();
}

COstrelAppFcd::~COstrelAppFcd() {
  // The node workers are waited for before the close procedure stops, so that none of them is
  // still running against a facade whose closing has ended.
  WaitNodeWorkers();
  CloseProcStopWait();
  std::lock_guard g(m_lockUIClose);
  // Drops the records only: a tagDeleteVal holds plain pointers, so nothing they point at is
  // deleted here.
  m_queueUIClose.clear();
}

plt::WindowId COstrelAppFcd::GetThreadWnd() const { return m_pThreadWnd->GetSafeHwnd(); }

// The facade implements both interfaces, so code that knows only the interface gets the one
// instance through these.
INodeHost* INodeHost::Get() { return COstrelAppFcd::Get(); }
IOpenItemHost* IOpenItemHost::Get() { return COstrelAppFcd::Get(); }

void COstrelAppFcd::RefreshNodeItem(NODE* node) {
  // The view is read once into a local, because the atomic may be cleared by another thread
  // between the test and the call. Without a main view nothing happens.
  if (CWOstrel* view = GetWnd()) view->RefreshItem(node);
}

// ---- open items

bool COstrelAppFcd::FindOpen(tagOpenVal& out, const SYNCID& kind, const NODE* node, bool browser) {
  // The browser flag is part of the key, so one kind and node can be open twice, once in the
  // explorer page and once in a page of its own.
  tagOpenKey key(kind, node, browser ? 1 : 0);
  CReadLock g(m_lockOpen);
  auto it = m_mapOpen.find(key);
  if (it == m_mapOpen.end()) return false;
  // The entry is copied while the lock is held, so the caller sees pointers and counts that belong
  // together. No use is added: the pointers last only as long as someone else holds the item or
  // window.
  out = it->second;
  return true;
}

COstrelBase* COstrelAppFcd::FindSync(const SYNCID& kind, const NODE* node, bool browser) {
  tagOpenVal v;
  return FindOpen(v, kind, node, browser) ? v.m_pItem : nullptr;
}

IOstrelItemWnd* COstrelAppFcd::FindWnd(const SYNCID& kind, const NODE* node, bool browser) {
  tagOpenVal v;
  return FindOpen(v, kind, node, browser) ? v.m_pWnd : nullptr;
}

// Both outputs are set to null when there is no entry. A true result can still come with a null
// item or a null page, since an entry lives on while either count is above zero.
bool COstrelAppFcd::GetOpen(const NODE* node, const SYNCID& kind, bool browser, COstrelBase*& item,
                            IOstrelItemWnd*& page) {
  tagOpenVal v;
  bool found = FindOpen(v, kind, node, browser);
  item = found ? v.m_pItem : nullptr;
  page = found ? v.m_pWnd : nullptr;
  return found;
}

// Appends to the list without clearing it and adds no uses. An entry left with only a window is
// skipped.
bool COstrelAppFcd::GetOpen(std::vector<COstrelBase*>& items, const SYNCID& kind) {
  CReadLock g(m_lockOpen);
  bool any = false;
  for (auto& [key, val] : m_mapOpen)
    if (key.m_nSyncID == kind.GetID() && val.m_pItem) {
      items.push_back(val.m_pItem);
      any = true;
    }
  return any;
}

int32_t COstrelAppFcd::GetOpenTab(NODE* node) {
  if (!node) return -1;
  const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
  if (kind.Is(SYNCID::None)) return -1;
  if (node->IsVirtualUninitialized() && node->InitVirtualNode() < 0) return -1;
  tagOpenVal v;
  if (!FindOpen(v, kind, node, false) || !v.m_pItem || !v.m_pWnd) return -1;
  CWOstrel* view = GetWnd();
  return view ? view->GetTabIndex(v.m_pWnd) : -1;
}

// The caller must hold the open lock and pass an item that is not null. An item that belongs to an
// object facade is looked up as that facade, since the facade is what is registered.
COstrelAppFcd::OpenMap::iterator COstrelAppFcd::FindEx(COstrelBase* item) {
  if (COstrelBase* fcd = item->GetObjectFcd()) item = fcd;
  // The browser key is tried first, then the plain one, and a hit counts only if it holds this
  // very item, because another item may be registered under the same kind and node.
  for (uint32_t flags : {1u, 0u}) {
    auto it = m_mapOpen.find(tagOpenKey(item->GetSyncID(), item->GetNode(), flags));
    if (it != m_mapOpen.end() && it->second.m_pItem == item) return it;
  }
  // Falls back to a full scan for an item whose entry stands under a key other than the one its
  // present kind and node give.
  for (auto it = m_mapOpen.begin(); it != m_mapOpen.end(); ++it)
    if (it->second.m_pItem == item) return it;
  return m_mapOpen.end();
}

bool COstrelAppFcd::IncrementRefCount(COstrelBase* item) {
  if (!item) return false;
  CWriteLock g(m_lockOpen);
  auto it = FindEx(item);
  if (it == m_mapOpen.end()) return false;
  ++it->second.m_nItemRef;
  return true;
}

bool COstrelAppFcd::IsSingleReference(COstrelBase* item, bool browser) {
  if (!item) return false;
  if (COstrelBase* fcd = item->GetObjectFcd()) item = fcd;
  tagOpenVal v;
  // The answer is a snapshot: the lock is released before the count is compared, so another thread
  // may change the count right after.
  return FindOpen(v, item->GetSyncID(), item->GetNode(), browser) && v.m_nItemRef == 1;
}

bool COstrelAppFcd::IsSingleReferenceWnd(COstrelBase* item, bool browser) {
  if (!item) return false;
  if (COstrelBase* fcd = item->GetObjectFcd()) item = fcd;
  tagOpenVal v;
  return FindOpen(v, item->GetSyncID(), item->GetNode(), browser) && v.m_nWndRef == 1;
}

bool COstrelAppFcd::IsBrowser(COstrelBase* item, const NODE* node) {
  if (!item) return false;
  if (COstrelBase* fcd = item->GetObjectFcd()) item = fcd;
  if (!item->GetSyncID().IsBrowseAllowed()) return false;
  if (!node) node = item->GetNode();
  return FindSync(item->GetSyncID(), node, true) == item;
}

// Gives up one item use, and a window use if flag 1 is set or this is the last item use. With 2
// item uses and 1 window use, flags 0 leaves 1 and 1, and a second such call releases both and
// erases the entry; flag 1 on the first call would release the window at once and keep the item at
// 1. The caller must hold the write lock.
COstrelAppFcd::OpenMap::iterator COstrelAppFcd::Close(OpenMap::iterator pos, tagDeleteVal& del, uint32_t flags) {
  del = tagDeleteVal();
  if (pos == m_mapOpen.end()) return pos;
  tagOpenVal& v = pos->second;
  if (v.m_pWnd && ((flags & 1) || (v.m_pItem && v.m_nItemRef == 1))) {
    if (--v.m_nWndRef <= 0) {
      v.m_nWndRef = 0;
      del.m_pWnd = v.m_pWnd;
      v.m_pWnd = nullptr;
    }
  }
  if (v.m_pItem && --v.m_nItemRef <= 0) {
    v.m_nItemRef = 0;
    del.m_pItem = v.m_pItem;
    v.m_pItem = nullptr;
  }
  // Without flag 2 the released objects are queued here and del is emptied; with it they stay in
  // del and the caller has to destroy them.
  if ((del.m_pItem || del.m_pWnd) && !(flags & 2)) {
    AddToClose(del);
    del = tagDeleteVal();
  }
  // The entry stays while either count is above zero, so it can outlast its item when window uses
  // remain; that is why lookups test m_pItem as well. The returned iterator is the next entry,
  // valid even after the erase.
  if (v.m_nItemRef > 0 || v.m_nWndRef > 0) return std::next(pos);
  return m_mapOpen.erase(pos);
}

int32_t COstrelAppFcd::Close(COstrelBase* item, COstrelBase* other, uint32_t flags) {
  if (!item) return -1;
  // Two items that share one object facade count as one use, matching AcquireOpenItem, which adds
  // none for a requester whose facade is already the item. Giving one up here would take a use
  // that was never added.
  if (COstrelBase* fcd = item->GetObjectFcd())
    if (other && other->GetObjectFcd() == fcd) return 0;
  tagDeleteVal del;
  bool found;
  {
    CWriteLock g(m_lockOpen);
    auto it = FindEx(item);
    found = it != m_mapOpen.end();
    Close(it, del, flags);
  }
  // Runs after the lock's scope has ended, so the immediate destruction asked for by flag 2 does
  // not happen with the open map locked.
  if ((flags & 2) && !del.IsEmpty()) {
    OnAddToClose(del);
    CloseItem(del, flags);
  }
  return found ? 0 : -1;
}

int32_t COstrelAppFcd::Close(IOstrelItemWnd* page) {
  if (!page) return -1;
  CWriteLock g(m_lockOpen);
  for (auto it = m_mapOpen.begin(); it != m_mapOpen.end(); ++it)
    if (it->second.m_pWnd == page) {
      tagDeleteVal del;
      // Flag 1 gives up the window use even while other item uses remain; one item use goes with
      // it.
      Close(it, del, 1);
      return 0;
    }
  return -1;
}

// Counts the window against an entry that already exists and never makes one, so the item has to
// be registered under the key first. The window is created before the lock is taken.
IOstrelItemWnd* COstrelAppFcd::AcquireWnd(NODE* node, const tagOpenKey& key) {
  const SYNCID& kind = SYNCID::GetFromID(key.m_nSyncID);
  IOstrelItemWnd* wnd = kind.AcquireWnd(node, key);
  if (!wnd) {
    // A kind without a window of its own is named; an id that is no kind
    // has only its code.
    const std::string text = kind.Is(SYNCID::None)
                                 ? QVFormatMessage("Unknown syncid: %1!s!", {kind.GetCD()})
                                 : QVFormatMessage("No view is available for %1!s! (%2!s!)", {kind.GetLabel(), kind.GetCD()});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, nullptr, 0, "AcquireWnd");
    return nullptr;
  }
  if (wnd->Create()) {
    wnd->SetBrowser(key.m_bBrowser);
    CWriteLock g(m_lockOpen);
    auto it = m_mapOpen.find(key);
    if (it != m_mapOpen.end()) {
      if (!it->second.m_pWnd) it->second.m_pWnd = wnd;
      ++it->second.m_nWndRef;
    }
    return wnd;
  }
  std::string text;
  if (node) {
    std::string link;
    node->GetNameAsLink(link, nullptr);
    text = QVFormatMessage("Failed to create %1!s! window. Too many tabs may be open", {link});
  } else {
    // The text inserts only the second argument, so the first merely fills its place.
    text = QVFormatMessage("Failed to create %2!s! window. Too many tabs may be open", {"", kind.GetLabel()});
  }
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), nullptr, 0, "AcquireWnd");
  // The item is read before the window is queued, since the window may be destroyed from then on.
  // The window was never entered in the map, so Close could not find it and it needs a unit of its
  // own; Close then gives back the item's use.
  COstrelBase* item = wnd->GetItem();
  tagDeleteVal del;
  del.m_pWnd = wnd;
  AddToClose(del);
  Close(item, nullptr, 0);
  return nullptr;
}

// Adds a use to the open items of the node itself and of its ancestors up to the root, so they
// cannot be destroyed while the caller works on them. The list has to go back through
// ReleaseObjects.
size_t COstrelAppFcd::AcquireParentObjects(NODE* node, std::vector<COstrelBase*>& items) {
  std::set<const NODE*> path;
  for (const NODE* p = node; p; p = p->GetParentNode()) path.insert(p);
  size_t n = 0;
  CWriteLock g(m_lockOpen);
  for (auto& [key, val] : m_mapOpen)
    if (val.m_pItem && path.count(val.m_pItem->GetNode())) {
      ++val.m_nItemRef;
      items.push_back(val.m_pItem);
      ++n;
    }
  return n;
}

void COstrelAppFcd::ReleaseObjects(std::vector<COstrelBase*>& items) {
  for (COstrelBase* item : items) Close(item, nullptr, 0);
  items.clear();
}

COstrelBase* COstrelAppFcd::AcquireOpenItem(const tagOpenKey& key, NODE* node, COstrelBase* requester,
                                            const std::function<COstrelBase*(NODE*)>& create) {
  auto take = [&](tagOpenVal& v) {
    // A requester whose own facade is the registered item adds no use; otherwise the facade would
    // hold itself open.
    if (!(requester && v.m_pItem && requester->GetObjectFcd() == v.m_pItem)) ++v.m_nItemRef;
    return v.m_pItem;
  };
  {
    CWriteLock g(m_lockOpen);
    auto it = m_mapOpen.find(key);
    if (it != m_mapOpen.end() && it->second.m_pItem) return take(it->second);
  }
  // The lock is not held while the item is built, so two threads may both get this far for one
  // key. The second look under the lock decides: the first to enter wins, and the loser deletes
  // its own and takes a use of the winner's.
  COstrelBase* made = create ? create(node) : nullptr;
  if (!made) return nullptr;
  COstrelBase* found = nullptr;
  {
    CWriteLock g(m_lockOpen);
    auto it = m_mapOpen.find(key);
    if (it != m_mapOpen.end() && it->second.m_pItem) {
      found = take(it->second);
    } else {
      // The entry may already exist with a window but no item; it is then filled in and keeps its
      // window and window count.
      tagOpenVal& v = m_mapOpen[key];
      v.m_pItem = made;
      v.m_nItemRef = 1;
      return made;
    }
  }
  // Another thread registered the key meanwhile: its facade is the one.
  delete made;
  return found;
}

bool COstrelAppFcd::GetOpenCounts(const tagOpenKey& key, int32_t& itemRef, int32_t& wndRef) {
  CReadLock g(m_lockOpen);
  auto it = m_mapOpen.find(key);
  itemRef = it == m_mapOpen.end() ? 0 : it->second.m_nItemRef;
  wndRef = it == m_mapOpen.end() ? 0 : it->second.m_nWndRef;
  return it != m_mapOpen.end();
}

size_t COstrelAppFcd::GetOpenCount() {
  CReadLock g(m_lockOpen);
  return m_mapOpen.size();
}

// ---- comparison facades

int32_t COstrelAppFcd::AcquireFcd(COstrelFcd* fcd) {
  if (!fcd) return -1;
  std::lock_guard g(m_lockFcd);
  // A facade not yet in the map starts at 0 and so gets 1 with its first use.
  ++m_mapFcd[fcd];
  return 0;
}

// After two acquires the first release leaves 1 and returns; the second erases the entry and
// queues the facade. One that is not registered gives -1 and is not queued, so a surplus release
// cannot queue it twice.
int32_t COstrelAppFcd::ReleaseFcd(COstrelFcd* fcd) {
  if (!fcd) return -1;
  {
    std::lock_guard g(m_lockFcd);
    auto it = m_mapFcd.find(fcd);
    if (it == m_mapFcd.end()) return -1;
    if (--it->second > 0) return 0;
    m_mapFcd.erase(it);
  }
  tagDeleteVal del;
  del.m_pFcd = fcd;
  AddToClose(del);
  return 0;
}

size_t COstrelAppFcd::GetOpenCmpRootCount() {
  std::lock_guard g(m_lockFcd);
  return m_mapFcd.size();
}

bool COstrelAppFcd::IsCmpRootOpening() {
  // A facade in the map holds a use, so asking it is safe under the lock.
  std::lock_guard g(m_lockFcd);
  for (const auto& [fcd, uses] : m_mapFcd)
    if (fcd->IsOpening()) return true;
  return false;
}

int32_t COstrelAppFcd::GetFcdUseCount(COstrelFcd* fcd) {
  std::lock_guard g(m_lockFcd);
  auto it = m_mapFcd.find(fcd);
  return it == m_mapFcd.end() ? 0 : it->second;
}

// ---- shared nodes

NODE* COstrelAppFcd::AcquireNode(const NODE& node, std::set<NODE*, VirtualNodePtrLess>* reuse) {
  if (reuse) {
    auto it = reuse->find(const_cast<NODE*>(&node));
    if (it != reuse->end()) {
      NODE* n = *it;
      // A match leaves the set, so it can serve only one request; if it is no longer registered, a
      // new copy is made instead.
      reuse->erase(it);
      if (IsAllocatedNode(n)) {
        n->Acquire();
        return n;
      }
    }
  }
  NODE* copy = new NODE(node);
  // The copy starts with one use of its own, whatever the original's count, and without the
  // original's tree item and source node.
  copy->ExchangeRef(1);
  copy->SetHandleItem(nullptr);
  copy->SetSrcNode(nullptr);
  copy->SetHasVirtualChildren(copy->GetRsType(0).IsVirtualChildren());
  copy->SetVirtualChildrenSet(false);
  if (copy->HasVirtualChildren()) copy->SetVirtualChildrenSet(true);
  std::lock_guard g(m_lockNodes);
  m_setNodes.insert(copy);
  // The latest copy with a number takes over the number's entry, so several live nodes can share a
  // number while the map names just one.
  if (copy->GetNodeNo() >= 0) m_mapNodeNo[copy->GetNodeNo()] = copy;
  return copy;
}

// Returns 1 only when this call deleted the node. It leaves both registers before the delete, so a
// lookup by address or number cannot return a node that is already gone.
int32_t COstrelAppFcd::ReleaseNode(NODE* node) {
  if (!node || node->GetRefCount() == 0) return 0;
  if (!node->DecrementRef()) return 0;
  {
    std::lock_guard g(m_lockNodes);
    m_setNodes.erase(node);
    if (node->GetNodeNo() >= 0) {
      auto it = m_mapNodeNo.find(node->GetNodeNo());
      // The number is freed only if it still names this node: when A and then B were entered with
      // number 7, releasing A must leave 7 pointing to B.
      if (it != m_mapNodeNo.end() && it->second == node) m_mapNodeNo.erase(it);
    }
  }
  delete node;
  return 1;
}

int32_t COstrelAppFcd::ReleaseNodeQueued(NODE* node) {
  tagDeleteVal del;
  del.m_pNode = node;
  AddToClose(del);
  return 0;
}

bool COstrelAppFcd::IsAllocatedNode(const NODE* node) {
  if (!node) return false;
  std::lock_guard g(m_lockNodes);
  // Compares addresses only and does not read the node, so a pointer to a deleted node may be
  // asked about.
  return m_setNodes.count(node) != 0;
}

NODE* COstrelAppFcd::ResolveNodeLink(const void* ref, uint32_t id) {
  std::lock_guard g(m_lockNodes);
  auto it = m_setNodes.find(static_cast<const NODE*>(ref));
  // The address must be found before the id is read, as the reference may be stale. The id then
  // rejects a newer node that was allocated at the same address.
  if (it == m_setNodes.end() || (*it)->GetID() != id) return nullptr;
  return const_cast<NODE*>(*it);
}

NODE* COstrelAppFcd::GetNodeFromNodeNo(int32_t nodeNo) {
  std::lock_guard g(m_lockNodes);
  auto it = m_mapNodeNo.find(nodeNo);
  return it == m_mapNodeNo.end() ? nullptr : it->second;
}

// The old number's entry is removed before the field changes, because it is found through the old
// number. Going from 7 to 12 erases 7, if it names this node, and enters 12; a negative number is
// stored in the node but not mapped.
void COstrelAppFcd::SetNodeNo(NODE* node, int32_t nodeNo) {
  if (!node) return;
  std::lock_guard g(m_lockNodes);
  if (node->GetNodeNo() >= 0) {
    auto it = m_mapNodeNo.find(node->GetNodeNo());
    if (it != m_mapNodeNo.end() && it->second == node) m_mapNodeNo.erase(it);
  }
  node->SetNodeNoField(nodeNo);
  if (nodeNo >= 0) m_mapNodeNo[nodeNo] = node;
}

void COstrelAppFcd::ClearNodeNo(NODE* node) {
  if (!node || node->GetNodeNo() == -1) return;
  SetNodeNo(node, -1);
}

// The stripes are re-entrant like the critical sections callers expect: a
// thread that holds one node's stripe may lock another node on the same one.
void COstrelAppFcd::LockNode(const NODE* node) { m_stripes[reinterpret_cast<uintptr_t>(node) % 128].lock(); }
// Can fail although nobody holds this node: another thread may hold a different node whose address
// falls on the same one of the 128 stripes.
bool COstrelAppFcd::TryLockNode(const NODE* node) {
  return m_stripes[reinterpret_cast<uintptr_t>(node) % 128].try_lock();
}
// Must be called by the thread that took the lock, once for each successful lock.
void COstrelAppFcd::UnlockNode(const NODE* node) { m_stripes[reinterpret_cast<uintptr_t>(node) % 128].unlock(); }

uint32_t COstrelAppFcd::GetImageID(uint32_t first, uint32_t second) {
  std::lock_guard g(m_lockImages);
  auto key = std::make_pair(first, second);
  auto it = m_mapImages.find(key);
  if (it != m_mapImages.end()) return it->second;
  // Ids follow the map's size: the first pair gets 1400, the second 1401, and asking for the first
  // again returns 1400. They stay unique only as long as no pair is removed from the map.
  uint32_t id = FIRST_IMAGE_ID + static_cast<uint32_t>(m_mapImages.size());
  m_mapImages.emplace(key, id);
  return id;
}
