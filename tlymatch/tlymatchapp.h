// The application object of a command-line batch: it holds the batch's
// position (through the run loop) and its exit code, starts the chain of
// run commands once the workspace is restored, and ends the application
// with the code of the last step.
#pragma once

#include <cstdint>

#include "tlymcom/app/ostrelrunloop.h"

class COstrelTlymatchApp {
 public:
  explicit COstrelTlymatchApp(COstrelRunLoop& loop) : m_loop(loop) {}
  COstrelTlymatchApp(const COstrelTlymatchApp&) = delete;
  COstrelTlymatchApp& operator=(const COstrelTlymatchApp&) = delete;

  // Works through the run commands from the loop's position with the code
  // so far: opens each root and starts its tasks; with none left, ends the
  // application with the batch's outcome.
  void RunCommandLineRoots(int32_t code) { m_loop.RunNextCommand(code); }
  // Stores the exit code and starts the application's close: the workspace
  // goes and the application's loop ends.
  void ExitApp(int32_t code);

  int32_t GetExitCode() const { return m_nExitCode; }
  bool IsExiting() const { return m_bExiting; }

 private:
  COstrelRunLoop& m_loop;
  int32_t m_nExitCode = 0;
  bool m_bExiting = false;
};
