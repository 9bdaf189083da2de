// The detail object a scheduled run drives: the data-only facade that the
// comparison kind of the node's detail view opens for the node. A run points
// it at the node, then starts the compare, synchronize or sync-script task of
// the facade's comparison tree (folders and roots) or the retrieve of one
// comparison inside it (a table pair), and waits for the thread handed back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tlymmn/scheduler/ostrelschedtask.h"

class COstrelBase;
class COstrelCmpDyn;
class COstrelCmpObjAncFcd;
class COstrelCmpTree;
class SYNCITEM_DATA;

// A facade's comparison tree as the scheduler starts its tasks.
class COstrelSchedCmpTree : public IOstrelSchedCmpTree {
 public:
  explicit COstrelSchedCmpTree(COstrelCmpTree& tree) : m_tree(tree) {}
  // The whole tree anew, prepared for a scheduled task when flag 1 is set:
  // 0 started, 1 another task runs (its thread handed out), 4096 another
  // start holds the tree, -1 failed.
  int32_t StartTask(CQVThread*& thread, int32_t runOid, uint32_t flags) override;
  // The tree's sync-script and synchronize tasks over every item, with the
  // same results.
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread*& thread, uint32_t flags) override;
  int32_t Synchronize(const tagSyncFolderData& data, CQVThread*& thread, uint32_t flags) override;
  CQVMultiLog& GetLogChain() override;
  // The items, how many completed and failed, and how many differ.
  std::string GetTaskCounts() override;

 private:
  COstrelCmpTree& m_tree;
};

// One comparison of a facade as the scheduler retrieves it.
class COstrelSchedCmp : public IOstrelSchedCmp {
 public:
  explicit COstrelSchedCmp(COstrelCmpDyn& cmp) : m_cmp(cmp) {}
  // Starts the comparison's thread: a compare, or with parm.m_bSync a
  // compare that synchronizes every operation toward side parm.m_nIndex with
  // the update properties stored for the pair. 0 started, 1 one already runs
  // (handed out), 4096 refused (no update type allowed, warned), -1 failed
  // (reported).
  int32_t Retrieve(NODE* node, CQVThread*& thread, const tagSchedRetrieveParm& parm, uint32_t flags) override;
  void LogTaskResults(const TASK_TYPE& task, const char* text, int32_t index) override;
  CQVMultiLog& GetLogChain() override;
  // The rows only on each side, the different and the same rows.
  std::string GetTaskCounts() override;

 private:
  // Fills the sync data with the pair's effective update properties toward
  // its side; false (warned) when they allow no update type.
  bool TakeUpdateProperties(NODE* node, SYNCITEM_DATA& sync);

  COstrelCmpDyn& m_cmp;
};

class COstrelSchedDetail : public IOstrelSchedDetail {
 public:
  // Opens (or shares) the facade of the node's detail kind; IsOpen() is false
  // when the kind builds none.
  explicit COstrelSchedDetail(NODE* node);
  // Gives the use of the facade back to the application.
  ~COstrelSchedDetail() override;
  COstrelSchedDetail(const COstrelSchedDetail&) = delete;
  COstrelSchedDetail& operator=(const COstrelSchedDetail&) = delete;

  bool IsOpen() const { return m_pFcd != nullptr; }
  COstrelCmpObjAncFcd* GetFcd() const { return m_pFcd; }

  int32_t SetThreadWait(NODE* node) override;
  IOstrelSchedCmpTree* GetCmpTree() override;
  IOstrelSchedCmp* GetCmpBase(const SYNCID& kind) override;
  CQVMultiLog& GetLogChain() override;

 private:
  COstrelBase* m_pItem = nullptr;
  COstrelCmpObjAncFcd* m_pFcd = nullptr;
  std::unique_ptr<COstrelSchedCmpTree> m_pTree;
  std::map<const SYNCID*, std::unique_ptr<COstrelSchedCmp>> m_mapCmp;
};
