// The application class the executable derives from: the process exit code,
// whether this is a command-line run, and the hooks through which the
// libraries reach the executable without linking against it.
#pragma once

#include <cstdint>

#include "qvcom/ui/qvwinapp.h"

class COstrelApp : public CQVWinApp {
 public:
  ~COstrelApp() override = default;

  // The base's start-up; its answer does not stop this one.
  bool InitInstance() override;
  // The base's shutdown first; the stored exit code is the process's.
  int ExitInstance() override;
  void SetExitCode(int32_t code) { m_nExitCode = code; }
  int32_t GetExitCode() const { return m_nExitCode; }
  // The command line asked for a run; it must have been parsed.
  bool IsCommandLineRun() const;

  // The application object of the process, when it is one of these.
  static COstrelApp* GetApp();

  virtual void ExitWithCode(int32_t code) = 0;
  virtual void ConnectRepository(int32_t dsEntry, bool useEntry) = 0;
  virtual void RunNextCommand(int32_t result) = 0;
  virtual int32_t RunCommandTask(void* cmpRoot) = 0;
  virtual void OnCommandTaskEnd(int32_t result) = 0;
  virtual bool AllowRepositoryChange() = 0;
  virtual void OnRepositoryChanging() = 0;
  virtual void OnRepositoryChanged() = 0;
  virtual void OnRepositoryDisconnecting() = 0;
  virtual void NextRunCommand() = 0;
  virtual void NextRunTask() = 0;

  // Posted to the main window: the batch goes on with the result in the
  // first parameter; the scheduler's end of a command-line task.
  static constexpr uint32_t WM_BATCH_RUN = 0x8000 + 0x55F;
  static constexpr uint32_t WM_NEXT_RUN_TASK = 0x8000 + 0x560;

 protected:
  COstrelApp() = default;

 private:
  int32_t m_nExitCode = 0;
};
