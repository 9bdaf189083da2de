#pragma once
// Small doubles of what later layers provide (a comparison item, a workspace
// facade, the main view with its tree, the scheduler) and the fixture that
// gives each test a fresh application facade.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/msgqueue.h"
#include "testsupport/logcapture.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace mmntest {

// A gate a test opens once: threads that wait at it block until then.
class Gate {
 public:
  void Open() {
    std::lock_guard g(m_lock);
    m_bOpen = true;
    m_cv.notify_all();
  }
  void Wait() {
    std::unique_lock g(m_lock);
    ++m_nWaiting;
    m_cv.notify_all();
    m_cv.wait(g, [&] { return m_bOpen; });
  }
  // Waits until n threads are waiting (or the gate is open).
  void WaitForWaiters(int n) {
    std::unique_lock g(m_lock);
    m_cv.wait(g, [&] { return m_nWaiting >= n || m_bOpen; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bOpen = false;
  int m_nWaiting = 0;
};

// A comparison item whose work is supplied by the test.
class TestItem : public COstrelBase {
 public:
  static std::atomic<int> s_nDestroyed;

  explicit TestItem(const SYNCID& kind, COstrel* owner = nullptr) : COstrelBase(kind, owner) {}
  ~TestItem() override {
    StopAndJoinThreads();
    ++s_nDestroyed;
  }

  bool AllowRowSort() const override { return true; }
  bool AllowRowFilter() const override { return true; }
  bool IsActive() const override { return false; }
  bool IsSetNA() const override { return false; }
  uint64_t GetFilteredRowCount() const override { return 0; }
  int32_t Set(NODE* node, uint32_t flags) override {
    ++m_nSet;
    if (m_fnSet) return m_fnSet(node, flags);
    SetNode(node);
    return 0;
  }
  bool AllowContinue() const override { return false; }
  bool AllowSignalStop() const override { return true; }
  bool IsPaused() const override { return false; }
  void StopThreads() override {}
  void ResetData() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t flags) override {
    {
      std::lock_guard g(m_lock);
      m_vFilterFlags.push_back(flags);
      m_vFilterThreads.push_back(std::this_thread::get_id());
    }
    if (m_fnFilter) m_fnFilter(flags);
  }
  void SortData(uint32_t flags) override {
    ++m_nSort;
    if (m_fnSort) m_fnSort();
  }
  void StopThreadsAllWait() override {
    if (m_fnStopWait) m_fnStopWait();
    COstrelBase::StopThreadsAllWait();
  }
  COstrelBase* GetObjectFcd() const override { return m_pObjectFcd; }
  // A node the item answers with, without holding a use of it.
  NODE* GetNode() const override { return m_pFakeNode ? m_pFakeNode : COstrelBase::GetNode(); }
  NODE* m_pFakeNode = nullptr;
  bool m_bFailThreads = false;

 protected:
  bool CreateWorkerThread(CQVThread* thread) override {
    return m_bFailThreads ? false : COstrelBase::CreateWorkerThread(thread);
  }

 public:

  // Notifications received, by name.
  void OnCompareBegin(COstrelBase*, NODE*, CQVThread*, bool) override { Note("CompareBegin"); }
  void OnSaveBegin(COstrelBase*, NODE*, CQVThread*) override { Note("SaveBegin"); }
  void OnFirstDifference(COstrelBase*, CQVThread*) override { Note("FirstDifference"); }
  void OnGenerateSyncScriptBegin(COstrelBase*, NODE*, CQVThread*, const SAVEUPDATES_AS*) override {
    Note("GenerateSyncScriptBegin");
  }
  void RefreshInlineProperties(COstrelBase*) override { Note("RefreshInline"); }
  bool SomeInlineInheritApplicable() const override { return m_bInherit; }
  void OnInlineParentPropertyChange() override { Note("InlineParentChange"); }
  void OnNodeItemChange(NODE*, NODE*) override { Note("NodeItemChange"); }
  int32_t OnRepositoryConnect() override {
    Note("RepositoryConnect");
    return 0;
  }
  bool m_bInherit = false;

  std::vector<std::string> Notes() {
    std::lock_guard g(m_lock);
    return m_vNotes;
  }
  std::vector<uint32_t> FilterFlags() {
    std::lock_guard g(m_lock);
    return m_vFilterFlags;
  }
  std::vector<std::thread::id> FilterThreads() {
    std::lock_guard g(m_lock);
    return m_vFilterThreads;
  }

  std::function<int32_t(NODE*, uint32_t)> m_fnSet;
  std::function<void(uint32_t)> m_fnFilter;
  std::function<void()> m_fnSort;
  std::function<void()> m_fnStopWait;
  std::function<void(const std::string&)> m_fnOnNote;
  std::atomic<int> m_nSet{0};
  std::atomic<int> m_nSort{0};
  COstrelBase* m_pObjectFcd = nullptr;

 private:
  void Note(const std::string& what) {
    {
      std::lock_guard g(m_lock);
      m_vNotes.push_back(what);
    }
    if (m_fnOnNote) m_fnOnNote(what);
  }
  std::mutex m_lock;
  std::vector<std::string> m_vNotes;
  std::vector<uint32_t> m_vFilterFlags;
  std::vector<std::thread::id> m_vFilterThreads;
};

// A workspace facade of a root whose state the test sets.
class TestFcd : public COstrelFcd {
 public:
  static std::atomic<int> s_nDestroyed;
  ~TestFcd() override { ++s_nDestroyed; }
  bool IsConnected() const override { return m_bConnected; }
  bool IsOpening() const override { return m_bOpening; }
  bool IsClosing() const override { return m_bClosing; }
  bool IsCanceling() const override { return m_bCanceling; }
  CQVTr* GetTr(int side) const override { return m_pTr[side & 1]; }
  COstrelDsPoolList* GetDsPoolList(int side) const override { return m_pPool[side & 1]; }
  int32_t GetDsID(int side) const override { return m_nDsID[side & 1]; }
  NODE* GetCmpRoot() const override { return m_pRoot; }
  long InitVirtualNode(NODE*) override { return m_nInitVirtual; }

  bool m_bConnected = true;
  bool m_bOpening = false;
  bool m_bClosing = false;
  bool m_bCanceling = false;
  CQVTr* m_pTr[2] = {nullptr, nullptr};
  COstrelDsPoolList* m_pPool[2] = {nullptr, nullptr};
  int32_t m_nDsID[2] = {1, 2};
  NODE* m_pRoot = nullptr;
  long m_nInitVirtual = 0;
};

// The workspace tree: records the messages it gets and the thread they ran on.
class TestTree : public plt::Window {
 public:
  struct Got {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    std::lock_guard g(m_lock);
    m_vGot.push_back({message, wParam, lParam});
    return 0;
  }
  std::vector<Got> TakeGot() {
    std::lock_guard g(m_lock);
    return std::move(m_vGot);
  }

 private:
  std::mutex m_lock;
  std::vector<Got> m_vGot;
};

class TestView : public CWOstrel {
 public:
  plt::WindowId GetTreeWnd() const override { return m_tree.GetSafeHwnd(); }
  void RefreshItem(NODE*) override { ++m_nRefresh; }
  int32_t GetTabIndex(const CWndOstrelBase* page) const override { return page ? m_nTab : -1; }
  bool FlushLogPanes() override { return false; }
  void ShowWaitCursor() override {}
  void Quit(int32_t code) override {
    ++m_nQuit;
    m_nQuitCode = code;
  }
  TestTree m_tree;
  int32_t m_nTab = 3;
  int m_nRefresh = 0;
  int m_nQuit = 0;
  int32_t m_nQuitCode = -1;
};

class TestWnd : public CWndOstrelBase {
 public:
  static std::atomic<int> s_nDestroyed;
  explicit TestWnd(COstrelBase* item, bool create = true) : m_pItem(item), m_bCreate(create) {}
  ~TestWnd() override { ++s_nDestroyed; }
  COstrelBase* GetItem() const override { return m_pItem; }
  NODE* GetNode() const override { return m_pItem ? m_pItem->GetNode() : nullptr; }
  void SetBrowser(bool b) override { m_bBrowser = b; }
  bool IsBrowser() const override { return m_bBrowser; }
  bool Create() override { return m_bCreate; }
  void DestroyWindow() override { m_bDestroyedWindow = true; }
  COstrelBase* m_pItem;
  bool m_bCreate;
  bool m_bBrowser = false;
  bool m_bDestroyedWindow = false;
};

class TestScheduler : public IOstrelScheduler {
 public:
  void WaitForThreadsExit() override {
    ++m_nWaits;
    if (m_pGate) m_pGate->Wait();
  }
  std::atomic<int> m_nWaits{0};
  Gate* m_pGate = nullptr;
};

// Each test gets a fresh facade; what a test leaves open is its own to free.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestItem::s_nDestroyed = 0;
    TestFcd::s_nDestroyed = 0;
    TestWnd::s_nDestroyed = 0;
    m_app = COstrelAppFcd::Get();
  }
  void TearDown() override {
    m_app->SetWnd(nullptr);
    m_app->SetScheduler(nullptr);
    // Destruction waits for the close thread; what reached the user-interface
    // queue is destroyed here as the idle passes would.
    m_app->CloseProcProcessAllWait();
    while (m_app->GetUICloseCount()) m_app->OnIdle(0);
    COstrelAppFcd::DestroyInstance();
    plt::ProcessMessageQueue();
  }
  // Registers the item under the key with one use, as a kind's factory does.
  COstrelBase* Open(const tagOpenKey& key, COstrelBase* item, NODE* node = nullptr) {
    return m_app->AcquireOpenItem(key, node, nullptr, [item](NODE*) { return item; });
  }
  // Runs idle passes until the predicate holds; between passes that found
  // nothing it waits for the close procedure to hand over a unit. False
  // when the predicate never held.
  bool IdleUntil(const std::function<bool()>& pred, int maxPasses = 200) {
    for (int i = 0; i < maxPasses; ++i) {
      if (pred()) return true;
      if (m_app->OnIdle(i)) continue;
      for (uint64_t end = plt::GetTickCount64() + 5000; !pred() && !m_app->GetUICloseCount();) {
        if (plt::GetTickCount64() > end) return false;
        std::this_thread::yield();
      }
    }
    return pred();
  }
  COstrelAppFcd* m_app = nullptr;
};

// A heap node the facade may destroy.
inline NODE* NewNode(const NODETYPE& kind, const RSTYPE& rs0 = RSTYPE::NONE, const RSTYPE& rs1 = RSTYPE::NONE) {
  NODE* n = new NODE(kind);
  n->SetRsType(0, rs0);
  n->SetRsType(1, rs1);
  return n;
}

}  // namespace mmntest
