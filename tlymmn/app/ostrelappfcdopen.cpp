// Opening nodes of the workspace tree in tabs of the main tab control.
#include <set>
#include <utility>

#include "platform/msgqueue.h"
#include "platform/waitable.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvbusy.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/treemsg.h"

namespace {
// Opens nodes of the workspace tree in tabs, on pages of their own or on shared explorer pages,
// and guards changes that collide with an open page. The shared state is m_mapOpen under
// m_lockOpen: a key joins kind, node and a 0 or 1 that tells an own page from a browser page, and
// an entry counts its uses. OpenNodes goes through OpenNode to OpenData, which finds or acquires a
// page and gives it a tab. The virtual folder methods work on the list comparison behind a folder
// node.
bool IsEscapeDown() { return CQVAppSite::IsEscapeDown(); }
}  // namespace

// A page can be open without a tab, so a page that is found still has to be looked up in the tab
// control. A negative result covers both a node that is not open and one without a tab.
int32_t COstrelAppFcd::GetOpenTabIndex(NODE* node) {
  if (!node || !m_pTabs) return -1;
  IOstrelItemWnd* page = FindWnd(node->GetSyncID(VIEWID::DETAIL), node, false);
  return page ? m_pTabs->GetTabIndex(page) : -1;
}

int32_t COstrelAppFcd::Explore(NODE* node) {
  if (!node || !m_pTree || !m_pTree->SelectNode(node)) return -1;
  // An explorer page that will not leave its node keeps the selection.
  if (m_pTree->GetSelected() != node) return -1;
  return OpenInExplorer(node, VIEWID::DETAIL, true, OPEN_SELECT, -1);
}

int32_t COstrelAppFcd::OpenInExplorer(NODE* node, const VIEWID& view, bool browser, uint32_t flags, int32_t index) {
  if (!node || !m_pTabs) return -1;
  const SYNCID& kind = node->GetSyncID(view);
  if (kind.Is(SYNCID::None)) return -1;
  CQVAppSite::SetBusy(true, 0);
  if (node->IsVirtualUninitialized() && node->InitVirtualNode() < 0) return -1;
  // One explorer page per kind serves every node of that kind.
  const tagOpenKey key(kind, node, browser && kind.IsBrowseAllowed() ? 1 : 0);
  IOstrelItemWnd* page = nullptr;
  // The read lock covers only the lookup and is gone before AcquireWnd and the tab control are
  // called, so the entry is looked up again further down.
  m_lockOpen.AcquireReadLock();
  auto found = m_mapOpen.find(key);
  if (found != m_mapOpen.end() && found->second.m_pItem) page = found->second.m_pWnd;
  m_lockOpen.ReleaseReadLock();
  bool made = false;
  if (!page) {
    page = AcquireWnd(node, key);
    if (!page) return -1;
    // A page acquired here already carries the use its tab will hold; a page found in the map
    // carries only the uses of its other holders.
    made = true;
  }
  bool attached = false;
  const int32_t tab = m_pTabs->AttachExplorer(page, node, index, attached);
  if (tab < 0) {
    // Only a page made here goes with the failure; one shown elsewhere stays.
    if (made) Close(page);
    return -1;
  }
  if (!made && !attached) {
    // The explorer tab holds one more use of a page that was already open.
    m_lockOpen.AcquireWriteLock();
    // The map may have changed since the first lookup, so the counts go up only if the key still
    // leads to this very page.
    auto it = m_mapOpen.find(key);
    if (it != m_mapOpen.end() && it->second.m_pWnd == page) {
      ++it->second.m_nItemRef;
      ++it->second.m_nWndRef;
    }
    m_lockOpen.ReleaseWriteLock();
  }
  if (flags & OPEN_SELECT) m_pTabs->SelectTab(tab);
  else m_pTabs->Repaint();
  return tab;
}

// This and the view commands after it do nothing while there is no main view.
void COstrelAppFcd::ViewMsgApp() {
  if (CWOstrel* view = GetWnd()) view->OnViewMsgApp();
}

void COstrelAppFcd::ViewMsgScheduling() {
  if (CWOstrel* view = GetWnd()) view->OnViewMsgScheduling();
}

void COstrelAppFcd::ViewMsgTask() {
  if (CWOstrel* view = GetWnd()) view->OnViewMsgTask();
}

void COstrelAppFcd::ViewMsgToolWindows() {
  if (CWOstrel* view = GetWnd()) view->OnViewMsgToolWindows();
}

void COstrelAppFcd::ViewSQL() {
  if (CWOstrel* view = GetWnd()) view->ViewSQL();
}

CTabCtrlOstrelLower* COstrelAppFcd::GetTabCtrlLower() const {
  CWOstrel* view = GetWnd();
  return view ? view->GetTabCtrlLower() : nullptr;
}

CWndOstrelProperty* COstrelAppFcd::GetWndProperty() const {
  CWOstrel* view = GetWnd();
  return view ? view->GetWndProperty() : nullptr;
}

CWndOstrelMsg* COstrelAppFcd::GetWndMsg() const {
  CWOstrel* view = GetWnd();
  return view ? view->GetWndMsg() : nullptr;
}

wxWindow* COstrelAppFcd::GetWndLogApp() const {
  CWOstrel* view = GetWnd();
  return view ? view->GetWndLogApp() : nullptr;
}

wxWindow* COstrelAppFcd::GetWndLogScheduling() const {
  CWOstrel* view = GetWnd();
  return view ? view->GetWndLogScheduling() : nullptr;
}

wxWindow* COstrelAppFcd::GetWndLogToolWindows() const {
  CWOstrel* view = GetWnd();
  return view ? view->GetWndLogToolWindows() : nullptr;
}

// The null log stands in when there is no view and when the view has no log, so callers can use
// the reference without a test.
CQVLog& COstrelAppFcd::GetAppLog() const {
  CWOstrel* view = GetWnd();
  CQVLog* log = view ? view->GetAppLog() : nullptr;
  return log ? *log : CQVNullLog::GetInstance();
}

// Tells three cases apart: the page is open with a tab and is at most selected, it is open without
// one and gets a tab, or it is not open and is acquired. Returns the tab index, negative on
// failure.
int32_t COstrelAppFcd::OpenData(NODE* node, const VIEWID& view, uint32_t flags, int32_t index) {
  const SYNCID& kind = node ? node->GetSyncID(view) : view.GetDfltSyncID();
  if (kind.Is(SYNCID::None) || !node || !m_pTabs) return -1;
  CQVAppSite::SetBusy(true, 0);
  if (node->IsVirtualUninitialized() && node->InitVirtualNode() < 0) return -1;
  tagOpenKey key(kind, node, 0);
  IOstrelItemWnd* shown = nullptr;
  // The lock is taken for writing although this starts as a lookup, since the same step may raise
  // the counts.
  m_lockOpen.AcquireWriteLock();
  auto it = m_mapOpen.find(key);
  if (it != m_mapOpen.end() && it->second.m_pItem && it->second.m_pWnd) {
    shown = it->second.m_pWnd;
    if (m_pTabs->GetTabIndex(shown) < 0) {
      // The page lives on (another view holds it) without a tab: it gets one.
      ++it->second.m_nItemRef;
      ++it->second.m_nWndRef;
      // The counts went up before the lock is released, so the page already carries the new tab's
      // use while InsertTab runs unlocked.
      m_lockOpen.ReleaseWriteLock();
      int32_t tab = m_pTabs->InsertTab(shown, node, index);
      if (tab >= 0 && (flags & OPEN_SELECT)) m_pTabs->SelectTab(tab);
      return tab;
    }
  }
  m_lockOpen.ReleaseWriteLock();
  if (shown) {
    int32_t tab = m_pTabs->GetTabIndex(shown);
    if (flags & OPEN_SELECT) m_pTabs->SelectTab(tab);
    return tab;
  }
  IOstrelItemWnd* page = AcquireWnd(node, key);
  if (!page) return -1;
  int32_t tab = m_pTabs->InsertTab(page, node, index);
  if (tab < 0) {
    // Gives back the use AcquireWnd took, as no tab holds it.
    Close(page);
    return -1;
  }
  // A page of its own is never moved by the tree's selection: it is given
  // its node once, here.
  page->Set(node);
  if (flags & OPEN_SELECT) m_pTabs->SelectTab(tab);
  else m_pTabs->Repaint();
  return tab;
}

int32_t COstrelAppFcd::OpenNode(NODE* node, uint32_t flags, int32_t index) {
  if (!node) return -1;
  std::string name;
  node->GetDisplayName(name, 0);
  CQVMsg::Get().LogStatus(QVFormatMessage("Opening %1!s!", {name}).c_str());
  int32_t tab = OpenData(node, VIEWID::DETAIL, flags, index);
  CQVMsg::Get().ClearLogEntry();
  return tab;
}

// Opens the nodes in list order and selects only the last one that got a tab. Returns 1 if at
// least one did, even when the list was broken off later. Null nodes, virtual nodes that fail to
// initialize and repeated ones are skipped, while a failed open ends the loop.
int32_t COstrelAppFcd::OpenNodes(const std::vector<NODE*>& nodes, uint32_t flags, int32_t index) {
  if (!m_pTabs) return 0;
  auto escape = m_fnEscape ? m_fnEscape : &IsEscapeDown;
  // The application shows the progress over the list and, past a second,
  // the busy state.
  IQVProgress* app = CQVAppSite::GetAppProgress();
  if (app) app->PushProgressInfo(nodes.size(), 0);
  CQVBusy busy;
  std::set<std::pair<int32_t, int32_t>> opened;
  int32_t last = -1;
  uint64_t lastPump = plt::GetTickCount64();
  for (size_t i = 0; i < nodes.size(); ++i) {
    NODE* node = nodes[i];
    busy.Check();
    if (app) app->SetDoneCount(i);
    // The node at i is not opened yet and counts as remaining: with 5 nodes and i = 2 the message
    // says 3. The error case below leaves out the node that failed and would say 2.
    if (escape()) {
      CQVMsg::Get().LogWarning(
          QVFormatMessage("Opening of remaing %1!d! items(s) is canceled per user request",
                          {static_cast<long long>(nodes.size() - i)})
              .c_str());
      break;
    }
    // Between nodes the user-interface thread keeps answering now and then.
    if (i > 0 && plt::GetTickCount64() - lastPump >= 250) {
      plt::ProcessMessageQueue();
      lastPump = plt::GetTickCount64();
    }
    if (!node) continue;
    // Initialization comes before the duplicate test, because that test reads the node's oids.
    if (node->IsVirtualUninitialized() && node->InitVirtualNode() < 0) continue;
    if (node->HasValidResultset() && !opened.insert({node->GetRsOid(0), node->GetRsOid(1)}).second) continue;
    int32_t tab = -1;
    int32_t current = (flags & OPEN_MOVE) ? GetOpenTabIndex(node) : -1;
    // With OPEN_MOVE a node that has a tab keeps its page, and the tab moves only if a place was
    // asked for; a negative index leaves it where it is.
    if (current >= 0) {
      tab = index < 0 ? current : index;
      if (tab != current) m_pTabs->MoveTab(current, tab);
    } else {
      // OPEN_SELECT is not passed on, since the selection waits until the loop has ended.
      tab = OpenNode(node, OPEN_TAKE_BROWSER, index);
    }
    if (tab < 0) {
      if (i + 1 < nodes.size())
        CQVMsg::Get().LogWarning(
            QVFormatMessage("Opening of remaing %1!d! item(s) is being canceled due to error",
                            {static_cast<long long>(nodes.size() - i - 1)})
                .c_str());
      break;
    }
    m_pTabs->EnsureVisible(tab);
    last = tab;
    // The next node lines up behind this one: if the first tab lands at 3, the second is asked for
    // at 4.
    if (index >= 0) index = tab + 1;
  }
  if (app) app->PopProgressInfo();
  if (last >= 0) m_pTabs->SelectTab(last);
  return last >= 0 ? 1 : 0;
}

// The change is tried on a copy, which yields the key the node would have afterwards; the node
// itself is left alone. An unchanged oid needs no question.
bool COstrelAppFcd::AllowQueryRsOidChange(NODE* node, int32_t rsOid, int side, bool browser) {
  if (!node || node->GetRsOid(side) == rsOid) return true;
  NODE changed(*node);
  changed.SetRsOid(side, rsOid);
  return AllowItemChange(node, &changed, SYNCID::CMPQUERY_FCD, browser);
}

bool COstrelAppFcd::AllowWclOidChange(NODE* node, int32_t wclOid, int side, bool browser) {
  if (!node || node->GetWclOid(side) == wclOid) return true;
  NODE changed(*node);
  changed.SetWclOid(side, wclOid);
  return AllowItemChange(node, &changed, SYNCID::CMPTABLE_FCD, browser);
}

// Collects what stands in the way under the lock, asks with the lock released, and closes or
// clears only after the last yes. A no to the second question therefore leaves the tab of the
// first one open.
bool COstrelAppFcd::AllowItemChange(NODE* node, NODE* changed, const SYNCID& kind, bool browser) {
  constexpr const char* ROUTINE = "AllowItemChange";
  IOstrelItemWnd* other = nullptr;
  COstrelBase* toClear = nullptr;
  m_lockOpen.AcquireReadLock();
  auto it = m_mapOpen.find(tagOpenKey(kind, changed, 0));
  if (it != m_mapOpen.end() && it->second.m_pWnd) {
    other = it->second.m_pWnd;
    // From a browser page only a node open in a tab of its own counts.
    if (browser) {
      auto own = m_mapOpen.find(tagOpenKey(kind, node, 0));
      if (own == m_mapOpen.end() || !own->second.m_pWnd) other = nullptr;
    }
  }
  if (kind.Is(SYNCID::CMPQUERY_FCD)) {
    // Looks for the counterpart page of the same query: key 0 when the change comes from a browser
    // page, key 1 otherwise. It matters only if it shows this very node and holds items.
    auto cmp = m_mapOpen.find(tagOpenKey(kind, node, browser ? 0 : 1));
    if (cmp != m_mapOpen.end() && cmp->second.m_pItem && cmp->second.m_pItem->GetNode() == node &&
        cmp->second.m_pItem->GetItemCountBase() > 0)
      toClear = cmp->second.m_pItem;
  }
  m_lockOpen.ReleaseReadLock();
  auto ask = [&](const std::string& text) {
    return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), "Close Open Item",
                                  qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2, ROUTINE, nullptr) == qvmb::IDYES;
  };
  std::string name;
  if (other) {
    // The name the other tab shows.
    NODE* shown = other->GetNode();
    (shown ? shown : changed)->GetDisplayName(name, 0);
    if (!ask(QVFormatMessage("'%1!s!' is already open in another tab. Do you want to close it to continue?", {name})))
      return false;
  }
  if (toClear) {
    node->GetDisplayName(name, 0);
    if (!ask(QVFormatMessage("This will clear '%1!s!' comparison open in another tab. Do you want to continue?",
                             {name})))
      return false;
  }
  if (other) {
    // A page without a tab cannot be closed this way, and the tab control may refuse; in both
    // cases the change is not allowed.
    int32_t tab = m_pTabs ? m_pTabs->GetTabIndex(other) : -1;
    if (tab < 0 || !m_pTabs->CloseTab(tab)) return false;
  }
  if (toClear && toClear->AllowClearComparison()) toClear->ClearComparison(1);
  return true;
}

// The result tells whether an item is open under the key. An active comparison is left as it is
// and reported through busy, so 1 alone does not mean that something was cleared.
int32_t COstrelAppFcd::ClearDataComparison(const SYNCID& kind, NODE* node, bool browser, bool& busy) {
  busy = false;
  m_lockOpen.AcquireWriteLock();
  auto it = m_mapOpen.find(tagOpenKey(kind, node, browser ? 1 : 0));
  bool open = it != m_mapOpen.end() && it->second.m_pItem;
  if (open) {
    COstrelBase* cmp = kind.GetTlymatch(it->second.m_pItem);
    if (cmp && cmp->IsActive()) busy = true;
    else if (cmp) cmp->ClearComparison(0);
  }
  m_lockOpen.ReleaseWriteLock();
  return open ? 1 : 0;
}

// Goes over the node's own page and the browser page, but only the own page counts for the result:
// 0 can come back although a browser page was cleared.
int32_t COstrelAppFcd::ClearSettings(const SYNCID& kind, NODE* node, bool& busy) {
  busy = false;
  bool cleared = false;
  bool open = false;
  m_lockOpen.AcquireWriteLock();
  for (bool browser : {false, true}) {
    auto it = m_mapOpen.find(tagOpenKey(kind, node, browser ? 1 : 0));
    if (it == m_mapOpen.end() || !it->second.m_pItem) continue;
    if (!browser) open = true;
    COstrelBase* cmp = kind.GetTlymatch(it->second.m_pItem);
    if (!cmp) continue;
    if (cmp->IsActive()) {
      busy = true;
      continue;
    }
    // A browser shows whatever node was picked last: only this node's counts.
    if (browser && !cmp->IsEffectivelySet(node)) continue;
    cmp->ClearColumnSettings();
    cleared = true;
  }
  m_lockOpen.ReleaseWriteLock();
  if (!cleared && node)
    if (COstrelFcd* fcd = node->GetFcd())
      fcd->ClearSettings(kind.GetTlymatchCmpType(), node->GetRsOid(0), node->GetRsOid(1));
  return open ? 1 : 0;
}

namespace {
// The main list comparison of a list facade, as the kind's constructors
// reach it.
COstrelBase* ListCmpOf(const SYNCID& kind, COstrelBase* fcd) {
  tagCmpCtors ctors = SYNCID::GetCtors(kind);
  return fcd && ctors.m_fnData ? ctors.m_fnData(fcd) : nullptr;
}

bool IsListRsType(const RSTYPE& t) { return t.Is(RSTYPE::TABLELS) || t.Is(RSTYPE::PROCLS) || t.Is(RSTYPE::SEQLS); }
}  // namespace

// Takes a use of the list object behind a folder node and returns its main comparison. The use
// passes to the caller, who gives it back through Close as PopulateVirtual does.
COstrelBase* COstrelAppFcd::AcquirePopulateVirtualCmp(NODE* node) {
  if (!node) return nullptr;
  const RSTYPE& type = node->GetRsType(0).Is(RSTYPE::NONE) ? node->GetRsType(1) : node->GetRsType(0);
  if (!IsListRsType(type)) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR, std::string("Populate virtual items for RSTYPE: ") + type.GetCD() + " is not implemented",
        "Populate Virtual Items", 0, "AcquirePopulateVirtualCmp");
    return nullptr;
  }
  const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
  COstrelBase* fcd = kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0));
  COstrelBase* cmp = ListCmpOf(kind, fcd);
  // Without a comparison to return, the use just taken would have no holder.
  if (fcd && !cmp) Close(fcd, nullptr, 0);
  return cmp;
}

// Relies on its callers to have tested the node for null. A null result means that there is no
// list to object to the caller's plan.
COstrelBase* COstrelAppFcd::FindVirtualListCmp(NODE* node) {
  const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
  return ListCmpOf(kind, FindSync(kind, node, false));
}

bool COstrelAppFcd::AllowRefreshVirtual(NODE* node) {
  if (!node || !node->GetFcd() || !node->GetRsType(0).IsVirtualChildren() || !node->IsVirtualChildrenPopulated())
    return false;
  COstrelBase* cmp = FindVirtualListCmp(node);
  return !cmp || cmp->AllowRetrieve();
}

// Unlike the refresh test, this accepts a folder that is not populated yet and asks only that its
// list is not active.
bool COstrelAppFcd::AllowRetrieveVirtual(NODE* node) {
  if (!node || !node->GetFcd() || !node->GetRsType(0).IsVirtualChildren()) return false;
  COstrelBase* cmp = FindVirtualListCmp(node);
  return !cmp || !cmp->IsActive();
}

// Afterwards the folder counts as not populated, so AllowRefreshVirtual turns it down until it has
// been filled again.
void COstrelAppFcd::ClearVirtualContents(NODE* node, const NODETYPE& kind) {
  if (!node || !m_pTree) return;
  std::vector<NODE*> removed, remaining;
  m_pTree->ClearContents(node, kind, removed, remaining);
  node->SetVirtualChildrenPopulated(false);
  if (m_pTabs) m_pTabs->OnDeleteNode(removed);
  // The set is rebuilt from what the tree still shows.
  node->SetVirtualChildrenSet(false);
  node->SetVirtualChildrenSet(true);
  if (NodeSet* set = node->GetVirtualChildren())
    for (NODE* child : remaining) set->insert(child);
}

// Null does not tell failure from success: with DROP the comparison is closed and null returned
// even after a good retrieve. On a worker thread the call waits for the retrieve to end; on
// another thread it hands the work over and returns at once.
COstrelBase* COstrelAppFcd::PopulateVirtual(NODE* node, uint32_t flags) {
  constexpr uint32_t DROP = 0x1, SHOW_REFRESHING = 0x2;
  COstrelBase* cmp = AcquirePopulateVirtualCmp(node);
  if (!cmp) return nullptr;
  auto done = [&]() -> COstrelBase* {
    if (!(flags & DROP)) return cmp;
    Close(cmp, nullptr, 0);
    return nullptr;
  };
  if (cmp->IsActive()) return done();
  if (!CQVThread::GetWorkerThread()) {
    // The list fills the folder on a worker of its own, which gives the use
    // back once it has ended: closed here, the list would be destroyed on a
    // later idle pass while that worker still reads it.
    cmp->PopulateVirtual(node, flags | DROP);
    return nullptr;
  }
  cmp->SetThreadWait(node, 0);
  CQVMsg::Get().ProcessLastMessage("PopulateVirtual", nullptr);
  if (!cmp->AllowRetrieve()) {
    NotifyTree(plt::MakeMessage(0, CTreeClearPlaceholderMsg{node}));
    Close(cmp, nullptr, 0);
    return nullptr;
  }
  // The retrieve gets the address of this local event, so the wait below has to be over before the
  // function returns.
  plt::Event go(true, false);
  cmp->SaveFilter();
  if (flags & SHOW_REFRESHING) node->SetActiveType(NODEACTIVETYPE::Refreshing);
  CQVThread* thread = nullptr;
  int32_t rc = cmp->Retrieve(node, &go, &thread, 257);
  go.Set();
  // The retrieve goes on on its own worker; this call ends with it.
  if (thread) thread->MsgWaitForSingleObject();
  // The mark is taken off for a failure, for 1 and for a positive code with the RC_CANCEL bit;
  // other codes leave it untouched here.
  if ((flags & SHOW_REFRESHING) && (rc < 0 || rc == 1 || (rc > 0 && (rc & RC_CANCEL)))) node->ClearActiveType();
  return done();
}
