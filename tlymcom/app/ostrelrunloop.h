// The batch of a command-line run: the run commands of the command line are
// worked through one task at a time, each on its comparison root, and the
// process ends with the outcome of all of them: -1 when any step failed,
// else 4096 when any was canceled, else 0.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcom/app/ostrelcmdline.h"

// What the run loop needs of the executable: its workspace, its scheduler and
// its main window. A root is whatever the host uses for a comparison root.
class IOstrelRunHost {
 public:
  using Root = void*;
  virtual ~IOstrelRunHost() = default;
  // The root whose two data sources carry these names (case ignored), or null.
  virtual Root FindCmpRoot(const std::string names[2]) = 0;
  virtual std::string GetCmpRootName(Root root) = 0;
  virtual std::string GetWorkspaceName() = 0;
  // 0 or 1: opening, the host calls OnCmpRootOpened when done; 2: already
  // open; anything else: failed.
  virtual int32_t OpenCmpRoot(Root root) = 0;
  // Hands the task to the scheduler: 0 when accepted (its end comes back
  // through OnCommandTaskEnd), else the scheduler's failure.
  virtual int32_t RunScheduledTask(Root root, const std::string& task) = 0;
  // Continues the batch later with this result (the main window's batch-run
  // message).
  virtual void PostBatchRun(int32_t result) = 0;
  virtual void LogSchedulingError(const std::string& text) = 0;
  virtual void ExitWithCode(int32_t code) = 0;
};

class COstrelRunLoop {
 public:
  COstrelRunLoop(const COstrelCmdLine& cmdLine, IOstrelRunHost& host) : m_cmdLine(cmdLine), m_host(host) {}

  // Starts the batch once the workspace is restored; a run whose arguments
  // are incomplete ends at once with -1.
  void Start();
  void RunNextCommand(int32_t result);
  int32_t RunCommandTask(IOstrelRunHost::Root root);
  void OnCommandTaskEnd(int32_t result);
  // The end of opening a root for the run.
  void OnCmpRootOpened(IOstrelRunHost::Root root, bool ok);
  void NextRunCommand() {
    ++m_nCmd;
    m_nTask = 0;
  }
  void NextRunTask();
  // The process was asked to stop: no further task starts, and the batch
  // ends canceled (unless a step failed) once the running step has ended.
  void Cancel();

  uint32_t GetCmdIndex() const { return m_nCmd; }
  uint32_t GetTaskIndex() const { return m_nTask; }
  // The task the loop is at; empty past the last.
  std::string GetCurrentTask() const;
  // The batch's exit code so far (see the top of this file).
  int32_t GetOutcome() const { return m_nOutcome; }
  // Folds one step's result into an outcome: any failure (the sign bit set,
  // 0x80000000 included) wins, then a cancel (a positive result with 0x1000).
  static int32_t CombineOutcome(int32_t outcome, int32_t result);
  // A process status has 8 bits: -1 reads 255 and 4096 would read 0, so a
  // canceled batch ends the process with 16.
  static int ToProcessStatus(int32_t code);

 private:
  void LogTaskOutcome(int32_t result);

  const COstrelCmdLine& m_cmdLine;
  IOstrelRunHost& m_host;
  int32_t m_nOutcome = 0;
  bool m_bCanceled = false;
  uint32_t m_nCmd = 0;
  uint32_t m_nTask = 0;
};
