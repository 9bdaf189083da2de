// The application as the sample's set-up and report steps drive it, without
// a window: the profile's repository, its restored workspace in a headless
// tree, and the comparison root of the sample's two data sources.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tlymmn/workspace/headlesstree.h"
#include "tlymmn/workspace/ostrelworkspace.h"

class CHeadlessFrame;
class COstrelCmpRootFcd;
class NODE;

namespace tlysample {

// The data sources' names, the profile, and the folder of the root whose
// tables the sample compares.
constexpr const char* kProfile = "sample";
constexpr const char* kSideNames[2] = {"SampleA", "SampleB"};
constexpr const char* kTables[3] = {"customer", "orders", "product"};
constexpr const char* kScheduleCompare = "Compare";
constexpr const char* kScheduleSyncScript = "SyncScript";
// The side the sync script brings up to date (SampleB).
constexpr int kScriptTarget = 1;

class CSampleSession {
 public:
  CSampleSession();
  ~CSampleSession();
  CSampleSession(const CSampleSession&) = delete;
  CSampleSession& operator=(const CSampleSession&) = delete;

  // Connects the profile's repository and restores its workspace: 0, or -1
  // (reported).
  int32_t Start();
  // The data-source entry of the name, -1 when there is none.
  static int32_t FindDataSource(const std::string& name);
  // The root of the two entries: added to the workspace through the add
  // dialog's path when asked, opened, its subtree built; null on failure.
  NODE* OpenRoot(const int32_t entries[2], bool add);
  COstrelCmpRootFcd* GetRootFcd(NODE* root) const;
  CHeadlessTree& GetTree() { return m_tree; }
  // Pumps the thread's queue until the condition holds: false on time-out.
  static bool PumpUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::minutes(5));

 private:
  CHeadlessTree m_tree;
  COstrelWorkSpace m_workspaces;
  std::unique_ptr<CHeadlessFrame> m_pFrame;
  bool m_bStarted = false;
};

// Complains on standard error; -1 for the caller to return.
int32_t Fail(const std::string& text);

}  // namespace tlysample
