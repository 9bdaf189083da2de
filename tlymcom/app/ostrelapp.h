// The application class the executable derives from: the process exit code
// on the window toolkit's application, with the hooks of IOstrelAppHost.
#pragma once

#include <cstdint>

#include "qvcom/ui/qvwinapp.h"
#include "tlymcom/app/ostrelapphost.h"

class COstrelApp : public CQVWinApp, public IOstrelAppHost {
 public:
  ~COstrelApp() override {
    if (s_pOstrelApp == this) s_pOstrelApp = nullptr;
  }

  // The base's start-up; its answer does not stop this one.
  bool InitInstance() override;
  // The base's shutdown first; the stored exit code is the process's.
  int ExitInstance() override;
  void SetExitCode(int32_t code) { m_nExitCode = code; }
  int32_t GetExitCode() const { return m_nExitCode; }

  // The application object of the process, when it is one of these.
  static COstrelApp* GetApp() { return s_pOstrelApp; }

  // Posted to the main window: the batch goes on with the result in the
  // first parameter; the scheduler's end of a command-line task.
  static constexpr uint32_t WM_BATCH_RUN = 0x8000 + 0x55F;
  static constexpr uint32_t WM_NEXT_RUN_TASK = 0x8000 + 0x560;

 protected:
  COstrelApp() { s_pOstrelApp = this; }

 private:
  int32_t m_nExitCode = 0;
  inline static COstrelApp* s_pOstrelApp = nullptr;
};
