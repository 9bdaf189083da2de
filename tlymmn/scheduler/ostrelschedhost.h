// What the scheduler needs of the application around it: the workspace's
// nodes and open roots, the detail objects its runs drive, the windows it
// tells (tray and status refresh, the Scheduling log pane, the exit code of a
// command-line run). The application facade provides it; tests provide
// their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/msgqueue.h"

class CQVLog;
class IOstrelSchedDetail;
class NODE;
class SYNCID;

// Posted to the main window: a node's schedule state is to be refreshed (the
// tray, the status bar). The message holds one use of the node, given back
// when it has been handled or dropped.
struct CScheduleRefreshMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x55B;
  std::shared_ptr<NODE> node;
};

class IOstrelSchedHost {
 public:
  // Posted to the main window: the exit code of a command-line run.
  static constexpr uint32_t WM_COMMAND_LINE_RESULT = 0x8000 + 0x560;

  virtual ~IOstrelSchedHost() = default;
  // The node of a stored node number of an open root; null when none.
  virtual NODE* GetNodeFromNodeNo(int32_t nodeNo) = 0;
  // The comparison id of an open root; -1 when it has none.
  virtual int32_t GetCmpOid(const NODE* root) = 0;
  // Whether the node belongs to the root's comparison.
  virtual bool IsNodeOfRoot(const NODE* node, const NODE* root) = 0;
  // Whether the root of the node is open.
  virtual bool IsCmpRootOpen(const NODE* node) = 0;
  // Whether the root of the node is being closed.
  virtual bool IsFcdClosing(const NODE* node) = 0;
  // Adds or releases a use of a node.
  virtual void AcquireNode(NODE* node) = 0;
  virtual void ReleaseNode(NODE* node) = 0;
  // Opens the detail object of the kind for the node; null when it cannot.
  virtual IOstrelSchedDetail* AcquireDetail(NODE* node, const SYNCID& kind) = 0;
  virtual void CloseDetail(IOstrelSchedDetail* detail) = 0;
  // The Scheduling log pane; null when there is none.
  virtual CQVLog* GetSchedulingLog() = 0;
  // Brings the Scheduling pane forward.
  virtual void ViewSchedulingLog() {}
  // CScheduleRefreshMsg with one use of the node, which goes with the message.
  virtual void PostScheduleRefresh(NODE* node) = 0;
  // 0x8560 with the result of a command-line run.
  virtual void PostCommandLineResult(int32_t result) = 0;
  virtual bool IsCommandLineRun() = 0;
  virtual bool IsClosing() = 0;
  // The two names of the root that the command line's -r option takes.
  virtual bool GetCmpRootRunNames(const NODE* root, std::string& first, std::string& second) { return false; }
};
