// The base of every open comparison item: its kind and owner, the node it is
// attached to (under a read/write lock), its status stack and cancel
// support, elapsed time, owner-window notification, an optional private heap,
// and its three kinds of worker thread: the set-node thread that moves it to
// a node, the row-filter thread and the sort thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <ostream>
#include <string>

#include "qvcom/base/qvelapsedtime.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvheapholder.h"
#include "qvcom/runtime/qvlock.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/vocab/workstatus.h"
#include "tlymmn/item/multilogthread.h"
#include "tlymmn/workspace/node.h"

namespace plt {
struct tagRetParam;
class Event;
}
class SYNCID;
class COstrelFcd;

// The product's notify holder: what its items and windows share over the
// runtime's.
class IOstrelNotifyHolder : public IQVNotifyHolder {};

class COstrelBase : public IQVHeapHolder,
                    public MXMultiLogThread<baselogTYPE>,
                    public IQVSQLCancel<BASE_STATUS>,
                    public IQVElapsedTime,
                    public IOstrelNotifyHolder {
 public:
  // Marks a filter that replaces one still running.
  static constexpr uint32_t FILTER_INTERRUPTED = 0x20;
  // A sort that found its stop before it began.
  static constexpr uint32_t SORT_STOPPED = 4096;

  // The set-node thread: a program thread that records its target node.
  class CThreadNode : public COstrelThread {
   public:
    CThreadNode(THREADPROC proc, void* param, CQVThread* parent, uint32_t flags, NODE* node)
        : COstrelThread(proc, param, parent, flags), m_pNode(node) {}
    NODE* GetNode() const { return m_pNode; }

   private:
    NODE* m_pNode;
  };

  COstrelBase(const SYNCID& kind, COstrel* owner);
  ~COstrelBase() override;

  // ---- heap
  CQVHeap* GetHeap() override;
  CQVHeap* GetHeapPtr() const override { return m_pHeap; }
  bool DestroyHeap() override;
  bool UsePrivateHeap() const override { return m_bPrivateHeap; }

  // ---- primary interface
  virtual bool AllowRowSort() const = 0;
  virtual bool AllowRowFilter() const = 0;
  virtual bool AllowInvertRowFilter() const { return AllowRowFilter(); }
  virtual void CloseItem() {}
  virtual COstrelFcd* GetFcd() const { return m_pNode ? m_pNode->GetFcd() : nullptr; }
  virtual COstrelBase* GetObjectFcd() const { return nullptr; }
  virtual NODE* GetNode() const { return m_pNode; }
  virtual int32_t GetPercentDone() const { return -2; }
  virtual const char* GetStatusCaption(std::string& out) const;
  virtual bool IsActive() const = 0;
  virtual bool IsBusy() const { return IsActive(); }
  virtual bool IsEffectivelySet(const NODE* node) const { return node == m_pNode; }
  virtual bool IsNodeChanging() const { return m_nNodeChange.load() > 0; }
  virtual bool IsSetActive() const;
  virtual bool IsSetNA() const = 0;
  virtual bool IsSetNodeRunning() const { return IsSetActive(); }
  virtual bool IsSavingAs() const { return false; }
  virtual bool IsPartRowFilter(uint32_t bits) const { return bits && (m_nRowFilter & bits) == bits; }
  virtual uint64_t GetFilteredRowCount() const = 0;
  virtual bool HasRowFilter(bool flag) const { return m_nRowFilter != 0; }
  virtual void OnAddNode(NODE* node, NodeList& nodes) { nodes.clear(); }
  virtual void OnRemoveNode(NodeList& nodes) { nodes.clear(); }
  virtual void OnNodeItemChange(NODE* oldNode, NODE* newNode) {}
  virtual void OnObjectIgnoreChange(NodeList& nodes) { nodes.clear(); }
  virtual bool SomeInlineInheritApplicable() const { return false; }
  virtual void OnInlineParentPropertyChange() {}
  virtual void RefreshInlineProperties(COstrelBase* item) {}
  virtual bool SomeSQLCharInheritApplicable(int side) const { return false; }
  virtual bool SomeUpdSQLCharInheritApplicable(int side) const { return false; }
  virtual void OnSQLCharRTrimParentPropertyChange(int side) {}
  virtual void OnUpdSQLCharRTrimParentPropertyChange(int side) {}
  virtual void RefreshSQLCharRTrimProperty(int side, COstrelBase* item) {}
  virtual void RefreshUpdSQLCharRTrimProperty(int side, COstrelBase* item) {}
  virtual bool SomeTSPrecInheritApplicable() const { return false; }
  virtual void OnTSPrecParentPropertyChange() {}
  virtual void RefreshTSPrecProperties(COstrelBase* item) {}
  virtual bool SomeUpdateInheritApplicable() const { return false; }
  virtual void OnUpdateParentPropertyChange(uint32_t flags) {}
  virtual void RefreshUpdateProperties(COstrelBase* item, uint32_t flags) {}
  virtual void OnScriptUpdateParentPropertyChange(NODE* node, void* object, int32_t value) {}
  virtual int32_t Set(NODE* node, uint32_t flags) = 0;
  virtual int32_t SetNodeThread(NODE* node, uint32_t flags);
  virtual bool AllowContinue() const = 0;
  virtual bool AllowSignalStop() const = 0;
  virtual bool IsPaused() const = 0;
  virtual void StopThreads() = 0;
  virtual void OnBrowseOther() {}
  virtual void ResetData() = 0;
  virtual void GetRowCounterToolTipText(uint32_t mask, std::ostream& out, uint32_t limit) = 0;
  virtual void SetRowFilter() = 0;
  virtual void UnregisterForNotify() {}
  virtual int32_t UpdateSettings() { return 1; }
  // What a data comparison offers the facade; the comparison base answers.
  virtual uint64_t GetItemCountBase() const { return 0; }
  virtual bool AllowClearComparison() const { return false; }
  // Flag 1: the user asked for it. Negative on failure.
  virtual int32_t ClearComparison(uint32_t flags) { return -1; }
  // Drops the comparison's own column settings. Negative on failure.
  virtual int32_t ClearColumnSettings() { return -1; }
  // Whether a retrieve may start now.
  virtual bool AllowRetrieve() const { return false; }
  // A list comparison fills a virtual folder on the user-interface thread.
  virtual void PopulateVirtual(NODE* node, uint32_t flags) {}
  virtual void SaveFilter() {}
  // Starts retrieving the node. The worker it may hand back waits for `go`
  // before it works. Negative on failure, bit 0x1000 when cancelled.
  virtual int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) { return -1; }
  // The same with the run's parameters: a synchronisation of one operation
  // of the item (the comparison applies only that operation's updates).
  virtual int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                               uint32_t flags) {
    return -1;
  }
  virtual void OnPreDestroyHeap() {}
  virtual void OnSetNode(NODE* node, bool flag) {}
  virtual void SetNode(NODE* node);
  virtual void FilterData(uint32_t flags) = 0;
  virtual void SortData(uint32_t flags) = 0;

  void StopThreadsAllWait() override;

  const SYNCID& GetSyncID() const { return m_kind; }
  COstrel* GetParent() const { return m_pOwner; }
  void LockNodeRead() { m_lockNode.AcquireReadLock(); }
  void ReleaseNodeRead() { m_lockNode.ReleaseReadLock(); }
  void LockNodeWrite() { m_lockNode.AcquireWriteLock(); }
  void ReleaseNodeWrite() { m_lockNode.ReleaseWriteLock(); }
  int32_t SetThreadWait(NODE* node, uint32_t flags);
  int32_t Filter(uint32_t flags);
  int32_t Sort();
  bool IsRowFilterRunning() const;
  bool IsSortRunning() const;
  // The row-filter thread's percent done; -2 when it does not run.
  int32_t GetFilterPercentDone() const;
  void SetRowFilterMask(uint32_t mask) { m_nRowFilter = mask; }
  uint32_t GetRowFilterMask() const { return m_nRowFilter; }
  void IncrementNodeChange() { ++m_nNodeChange; }
  void DecrementNodeChange() { --m_nNodeChange; }
  uint64_t GetRowsTaken(int side) const { return m_nRowsTaken[side & 1].load(); }
  void AddRowsTaken(int side, uint64_t n) { m_nRowsTaken[side & 1] += n; }

 protected:
  // Signals the set-node, filter and sort threads to stop and joins them.
  // The destructor does it too, but a derived item calls it first in its own
  // destructor, since the threads call back into the derived part.
  void StopAndJoinThreads();
  // Signals the filter and sort threads to stop; with wait, then waits for
  // their ends (never for the calling thread). The set-node thread is left
  // alone, so the item may call it from there.
  void StopFilterSortThreads(bool wait);
  // Waits for the running filter and sort threads to end, without stopping
  // them (never for the calling thread).
  void WaitFilterSortThreads();
  // Thread creation; tests make it fail.
  virtual bool CreateWorkerThread(CQVThread* thread) { return CreateThreadSuspend(thread); }
  // Runs proc(param) as the item's set-node thread for the node, so that it
  // cannot overlap a move of the item: -1 at once, with no message and param
  // left to the caller, while a set-node thread runs; -1 with the failure
  // text when the thread cannot be made. The thread logs to the item.
  int32_t StartSetNodeWork(NODE* node, uint32_t flags, CQVThread::THREADPROC proc, void* param,
                           const char* failure, const char* routine);

 private:
  struct tagSetNodeParam;
  struct tagWorkParam;
  // Starts a filter or sort thread in place of the member, under the held lock.
  int32_t StartWorker(std::unique_lock<std::mutex>& g, CQVThread*& member, CQVThread* previous,
                      CQVThread::THREADPROC proc, uint32_t flags, const char* failure, const char* routine);
  static uint32_t SetNodeProc(void* param);
  static uint32_t SetNodeWaitProc(void* param);
  static uint32_t FilterProc(void* param);
  static uint32_t SortProc(void* param);
  static void WaitDelete(CQVThread* previous);
  static bool IsRunning(const CQVThread* t) { return t && t->IsRunning(); }

  bool m_bPrivateHeap;
  CQVHeap* m_pHeap = nullptr;
  uint32_t m_nRowFilter = 0;
  NODE* m_pNode = nullptr;
  CQVLock m_lockNode;
  std::atomic<int32_t> m_nNodeChange{0};
  std::atomic<uint64_t> m_nRowsTaken[2] = {0, 0};
  CThreadNode* m_pThreadNode = nullptr;
  CQVThread* m_pThreadFilter = nullptr;
  CQVThread* m_pThreadSort = nullptr;
  const SYNCID& m_kind;
  COstrel* m_pOwner;
  mutable std::mutex m_lockSetNode;
  mutable std::mutex m_lockFilter;
  mutable std::mutex m_lockSort;
};
