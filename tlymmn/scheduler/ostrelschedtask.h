// What a scheduled run needs of the comparison it drives. A run opens the
// detail object of its node's comparison kind, points it at the node, and
// starts the compare, synchronize or generate-sync-script task either of the
// object's comparison tree (folders and roots) or of one comparison inside
// it. Each start hands back the thread that performs the task, which the run
// waits for, may stop, and whose exit code is the run's result.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcmp/tree/cmptreegssdata.h"
#include "tlymcmp/tree/cmptreesyncdata.h"

class CQVMultiLog;
class CQVThread;
class NODE;
class SYNCID;
class TASK_TYPE;

// A task start was refused because another task of the tree is starting:
// no thread comes back.
constexpr int32_t OSTREL_TASK_REFUSED = 0x1000;
// A task start that another task of the tree is running: the thread handed
// back is that task's; the run waits for it and starts again.
constexpr int32_t OSTREL_TASK_BUSY = 1;
// A start result that is a started task although its top bit is set.
constexpr int32_t OSTREL_TASK_STARTED_ANYWAY = static_cast<int32_t>(0x80000000u);

// The retrieve of one comparison as a scheduled task.
struct tagSchedRetrieveParm {
  int32_t m_nRunOid = -1;
  bool m_bSync = false;  // synchronize with every operation toward m_nIndex
  int32_t m_nIndex = -1;
};

// Flag of the tree tasks: prepare the tree for a scheduled task first.
constexpr uint32_t OSTREL_TREE_SCHEDULED = 1;
// Retrieve flags of a scheduled compare and of a scheduled synchronize.
constexpr uint32_t OSTREL_RETRIEVE_SCHED_COMPARE = 131;
constexpr uint32_t OSTREL_RETRIEVE_SCHED_SYNC = 179;

// The comparison tree of a folder or root.
class IOstrelSchedCmpTree {
 public:
  virtual ~IOstrelSchedCmpTree() = default;
  virtual int32_t StartTask(CQVThread*& thread, int32_t runOid, uint32_t flags) = 0;
  virtual int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread*& thread, uint32_t flags) = 0;
  virtual int32_t Synchronize(const tagSyncFolderData& data, CQVThread*& thread, uint32_t flags) = 0;
  virtual CQVMultiLog& GetLogChain() = 0;
  // The counts of the task that ended, as a command-line run reports them.
  virtual std::string GetTaskCounts() { return {}; }
};

// One comparison.
class IOstrelSchedCmp {
 public:
  virtual ~IOstrelSchedCmp() = default;
  virtual int32_t Retrieve(NODE* node, CQVThread*& thread, const tagSchedRetrieveParm& parm, uint32_t flags) = 0;
  // Logs the counts of a finished task.
  virtual void LogTaskResults(const TASK_TYPE& task, const char* text, int32_t index) {}
  virtual CQVMultiLog& GetLogChain() = 0;
  // The counts of the task that ended, as a command-line run reports them.
  virtual std::string GetTaskCounts() { return {}; }
};

// The detail object of a node's comparison kind.
class IOstrelSchedDetail {
 public:
  virtual ~IOstrelSchedDetail() = default;
  // Points the object at the node and waits for it: negative or stopped
  // (bit 0x1000) on failure.
  virtual int32_t SetThreadWait(NODE* node) = 0;
  // The comparison tree; null when the object has none.
  virtual IOstrelSchedCmpTree* GetCmpTree() = 0;
  // The comparison of the kind inside the object; null when it has none.
  virtual IOstrelSchedCmp* GetCmpBase(const SYNCID& kind) = 0;
  virtual CQVMultiLog& GetLogChain() = 0;
};
