/*
 * The comparison base runs here against answers held in public fields, while counters show which
 * hooks it called. What it reports is gathered by two recorders, one for direct calls to an owner
 * and one for window messages, each behind its own lock so that a worker thread can add entries
 * while the test reads. Gates let a test hold a call partway and look at the state meanwhile. A
 * comparison joins its threads in its destructor, and the fixture ends the application facade
 * after the test body.
 */
#pragma once
// A small concrete comparison over the comparison base: its row stores are
// plain counts the test sets, and the derived controller's hooks are
// opened up for the tests.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/app/ostrelthread.h"
#include "testsupport/doubles/apptest.h"

namespace cmptest {

// Records the notices an owner receives.
class NoticeOwner : public COstrel {
 public:
  // The side becomes part of the text: a first new row on side 1 is noted as "FirstNew1".
  void OnFirstNew(COstrelBase*, CQVThread*, int side) override { Note("FirstNew" + std::to_string(side)); }
  void OnFirstDifference(COstrelBase*, CQVThread*) override { Note("FirstDifference"); }
  void OnRemoveLastNew(COstrelBase*, CQVThread*, int side) override { Note("RemoveLastNew" + std::to_string(side)); }
  void OnRemoveLastDifference(COstrelBase*, CQVThread*) override { Note("RemoveLastDifference"); }
  void OnClearComparison(COstrelBase*, NODE*, CQVThread*) override { Note("ClearComparison"); }
  std::vector<std::string> Notes() {
    // The list is copied under the lock, so the caller can walk its copy while further notices
    // arrive.
    std::lock_guard g(m_lock);
    return m_notes;
  }

 protected:
  void Note(const std::string& s) {
    std::lock_guard g(m_lock);
    m_notes.push_back(s);
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_notes;
};

// The notify window: the messages it got, in order.
class NoticeWindow : public plt::Window {
 public:
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t) override {
    std::lock_guard g(m_lock);
    m_got.emplace_back(message, wParam);
    return 0;
  }
  std::vector<std::pair<uint32_t, uintptr_t>> Got() {
    // The queue is pumped before m_lock is taken, because WindowProc takes the same lock and a
    // std::mutex can't be locked twice by one thread.
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    return m_got;
  }
  size_t Count(uint32_t message) {
    size_t n = 0;
    // Got pumps the queue and returns a copy, so messages still waiting are counted too; each
    // match adds 1.
    for (auto& [m, w] : Got()) n += m == message;
    return n;
  }

 private:
  std::mutex m_lock;
  std::vector<std::pair<uint32_t, uintptr_t>> m_got;
};

// A workspace facade that also answers what comparisons ask of it.
class TestCmpFcd : public mmntest::TestFcd, public IOstrelCmpFcd {
 public:
  bool IsBothConnected() const override { return m_bConnected; }
  // Masking with 1 keeps the index within the two entries: side 2 reads entry 0 and side 3 entry
  // 1. The pointer is null until the test sets a dialect.
  const DBMSTYPE* GetDBMSType(int side) const override { return m_pDialect[side & 1]; }
  bool IsReadOnly(int side) const override { return m_bReadOnly[side & 1]; }
  int32_t GetSharedRsOid(const CMPTYPE&, int) const override { return -1; }
  int32_t GetSharedCmprsnSortRsOid(const CMPTYPE&) const override { return -1; }
  void GetSharedCmprsnSortBy(const CMPTYPE&, std::list<tagSortBy>& sortBy) const override { sortBy.clear(); }
  int32_t GetSharedCmprsnOid(const CMPTYPE&) const override { return -1; }
  const DBMSTYPE* m_pDialect[2] = {nullptr, nullptr};
  bool m_bReadOnly[2] = {false, false};
};

// Nodes reach the application facade when their uses go: a test that made
// it ends it, so that no close thread outlives the test.
inline void DropAppFcd() {
  if (!COstrelAppFcd::Exists()) return;
  // The order matters: close processing is waited for first, then OnIdle is repeated until no UI
  // close is left, and only then is the instance destroyed. Destroying it earlier would take it
  // from under closes still pending.
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  COstrelAppFcd::DestroyInstance();
}

// A test of a comparison without a repository.
class CmpTest : public ::testing::Test {
 protected:
  // Locals of the test body are already destroyed when TearDown runs, so a comparison made there
  // has joined its threads before the facade goes.
  void TearDown() override { DropAppFcd(); }
};

class TestCmp : public COstrelCmpBase {
 public:
  explicit TestCmp(const SYNCID& kind = SYNCID::CMPTABLE_DATA, COstrel* owner = nullptr)
      : COstrelCmpBase(kind, owner) {}
  // Threads must end here and not in the base destructor: by then the overrides below no longer
  // apply and the fields they read are gone.
  ~TestCmp() override { StopAndJoinThreads(); }

  using COstrelCmpBase::AddRecompareThread;
  using COstrelCmpBase::AppendResult;
  using COstrelCmpBase::RemoveRecompareThread;
  using COstrelCmpBase::WaitRecompareThreads;
  using COstrelCmpBase::GetCmpResultW;
  using COstrelCmpBase::ReserveResults;
  using COstrelCmpBase::SetComparisonKey;
  using COstrelCmpBase::SetCompared;
  using COstrelCmpBase::SetDoRsOid;
  using COstrelCmpBase::SetInline;
  using COstrelCmpBase::StartCounters;

  // Binds to the node the way a derived controller's Set would.
  int32_t Set(NODE* node, uint32_t) override {
    // Counted before the gate, so a test can see that Set has been entered while it is still held
    // there.
    ++m_nSet;
    // Calls from other than worker threads pass straight through, so the test's own thread can
    // call Set without blocking on a gate it has yet to open.
    if (m_pSetGate && CQVThread::IsWorkerThread()) m_pSetGate->Wait();
    SetNode(node);
    // A null node unbinds: both sides get -1, and the method returns 0 without reaching
    // OnCmprsnChanging or OnSetNode.
    SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
    for (int side = 0; side < 2; ++side) SetDoRsOid(side, node ? node->GetRsOid(side) : -1);
    if (!node) return 0;
    // A nonzero result stops the binding with -1 before OnSetNode, yet the node and ids set above
    // remain. With m_bLoad false this step is skipped.
    if (m_bLoad && OnCmprsnChanging() != 0) return -1;
    OnSetNode(node, false);
    return 0;
  }
  void ResetData() override {
    // The count rises before the wait, so a test can tell that a reset has begun while the gate
    // keeps it from finishing.
    ++m_nResetData;
    if (m_pGate) m_pGate->Wait();
  }
  bool AllowRowSort() const override { return true; }
  bool AllowRowFilter() const override { return true; }
  void StopThreads() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}
  uint64_t GetRowCount(int side) const override { return m_nRows[side & 1]; }
  uint64_t GetPendingDeleteCount(int side) const override { return m_nPendingDel[side & 1]; }
  uint64_t GetPendingInsertCount(int side) const override { return m_nPendingIns[side & 1]; }
  uint64_t GetPendingUpdateCount() const override { return m_nPendingUpd; }
  size_t GetUpdateListCols(int, std::vector<uint32_t>& cols) const override {
    cols = m_vUpdCols;
    return cols.size();
  }
  bool IsUpdateListItemID(uint64_t, int, const std::vector<uint32_t>&) const override { return true; }
  // The returned pointer refers to the caller's string, so it holds only until that string is
  // changed or destroyed.
  const char* GetKeyStringFromID(int, uint64_t, std::string& text, const char*) const override {
    text = m_strKey;
    return text.c_str();
  }
  const char* GetDataObjectColName(int, uint32_t, std::string& name) const override {
    name = m_strCol;
    return name.c_str();
  }
  int32_t Retrieve(NODE*, uint32_t) override {
    ++m_nRetrieve;
    return 0;
  }
  // The size returned is that of the list copied out: 0 until the test fills m_vEffKey.
  size_t GetEffectiveKey(std::vector<tagColPair>& key) const override {
    key = m_vEffKey;
    return key.size();
  }
  bool IsManyDifIndApplicable() const override { return m_bManyDefaults; }
  bool GetManyDifIndDflt() const override { return true; }
  bool IsManyNewIndApplicable(int) const override { return m_bManyDefaults; }
  // The two sides differ on purpose of the answer: side 1 gives true and side 0 false, so mixing
  // them up shows in a result.
  bool GetManyNewIndDflt(int side) const override { return side == 1; }
  int32_t ApplyTsPrecChange() override {
    ++m_nApplyTsPrec;
    return 1;
  }
  int32_t ApplySQLCharRTrimChange(int) override {
    ++m_nApplyRTrim;
    return 1;
  }

  bool CreateWorkerThread(CQVThread* thread) override {
    // With the switch on, the call fails before the base sees the thread, which lets a test follow
    // the path taken when no worker can be created.
    return m_bFailThreads ? false : COstrelCmpBase::CreateWorkerThread(thread);
  }

  bool m_bFailThreads = false;
  uint64_t m_nRows[2] = {0, 0};
  uint64_t m_nPendingDel[2] = {0, 0};
  uint64_t m_nPendingIns[2] = {0, 0};
  uint64_t m_nPendingUpd = 0;
  // One column, number 1, is in the update list by default, so GetUpdateListCols returns 1 unless
  // the test changes this.
  std::vector<uint32_t> m_vUpdCols{1};
  std::vector<tagColPair> m_vEffKey;
  std::string m_strKey = "k";
  std::string m_strCol = "col";
  bool m_bLoad = true;
  bool m_bManyDefaults = false;
  mmntest::Gate* m_pGate = nullptr;     // ResetData waits at it
  mmntest::Gate* m_pSetGate = nullptr;  // Set on a worker thread waits at it
  // Atomic because Set can run on a worker thread while the test reads the counters.
  std::atomic<int> m_nSet{0}, m_nResetData{0}, m_nRetrieve{0}, m_nApplyTsPrec{0}, m_nApplyRTrim{0};
};

}  // namespace cmptest
