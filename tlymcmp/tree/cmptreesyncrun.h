// Runs the operations of a synchronize run on a bounded number of helper
// threads: each helper takes the best ready operation, runs it, and the
// operations waiting for it become ready when it ends. A failed operation
// takes the operations that wait for it with it: they are skipped and
// reported, never left waiting until someone stops the task.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "tlymcmp/tree/cmptreedeporder.h"

class COstrelSyncOpRun {
 public:
  // Runs one operation: 0 (or a positive status) done, negative failed,
  // 4096 stopped.
  using RunOp = std::function<int32_t(const tagSyncDataAvailItem& op)>;
  static constexpr int32_t RC_STOPPED = 4096;

  COstrelSyncOpRun(SyncDataDepMap deps, SyncDataAvailSet avail)
      : m_deps(std::move(deps)), m_avail(std::move(avail)) {}

  // Runs everything on `helpers` threads (the calling thread waits). 0 when
  // every operation ended well, -1 when one failed, 4096 when stopped.
  int32_t Run(int32_t helpers, const RunOp& run);
  void Stop();

  // The operations that failed, and those skipped because they waited for a
  // failed one, in the order it happened.
  const std::vector<tagSyncDataItem>& GetFailed() const { return m_failed; }
  const std::vector<tagSyncDataItem>& GetSkipped() const { return m_skipped; }
  // The helper that took the last operation and so ended the others (1-based).
  int32_t GetSentinelHelper() const { return m_nSentinelBy; }
  // The order in which operations were taken.
  const std::vector<tagSyncDataItem>& GetTaken() const { return m_taken; }
  // Whether `op` is still to run or waiting (not yet ended).
  bool IsPending(NODE* node);
  // Whether an operation of `node` still takes part in the waits between
  // operations (others wait for it, or it waits for others).
  bool IsInDependencies(NODE* node);
  // Empties the dependency state: the waiting and the ready operations, and
  // the end of the work. Run does it once its helpers ended, so that nothing
  // is pending after a run, whether it ran out of work or was stopped; what
  // failed and what was skipped stays to be reported.
  void ClearDependInfo();

 private:
  // What one helper thread is given, and its result.
  struct tagHelperParam {
    COstrelSyncOpRun* m_pRun = nullptr;
    int32_t m_nID = 0;  // 1-based
    const RunOp* m_pOp = nullptr;
    int32_t m_nResult = 0;
  };
  // The thread procedure of a helper (param: its tagHelperParam): runs
  // SynchronizeHelper and keeps its result. 0 ran out of work, 4096 stopped.
  static uint32_t SynchronizeHelperProc(void* param);
  // 0 ran out of work, 4096 stopped.
  int32_t SynchronizeHelper(int32_t id, const RunOp& run);
  void OnNodeOpEnd(const tagSyncDataItem& op, bool failed);

  std::mutex m_lock;
  std::condition_variable m_cv;
  SyncDataDepMap m_deps;
  SyncDataAvailSet m_avail;
  size_t m_nRunning = 0;
  bool m_bSentinel = false;
  bool m_bStop = false;
  int32_t m_nSentinelBy = 0;
  std::vector<tagSyncDataItem> m_failed, m_skipped, m_taken;
};
