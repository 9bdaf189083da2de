// The application base: the busy state with its wait cursor, the no-prompt
// switch of command-line runs, application-wide progress counters, the
// version and event-log source name, the popup window, and the two counter
// display options kept in the profile section "Option\Display".
#pragma once

#include <wx/app.h>

#include <cstdint>
#include <string>

#include "platform/msgqueue.h"
#include "qvcom/base/qvcounter.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/base/qvprompt.h"

class wxWindow;

class CQVWinApp : public wxApp, public IQVProgress, public IQVPrompt, public CQVCounterOptions {
 public:
  // SetBusy flags: a change to busy leaves the cursor as it is.
  static constexpr uint32_t BUSY_KEEP_CURSOR = 0x1;

  ~CQVWinApp() override;

  // Whether the application is still busy with work; asked on idle.
  virtual bool IsAppBusy() const = 0;
  // On the user-interface thread: stores the state and shows the wait or the
  // arrow cursor; on a worker it does nothing. True when the state changed.
  virtual bool SetBusy(bool busy, uint32_t flags = 0);
  // Dispatches every posted message of the calling thread in the range.
  virtual void ProcessMessageQueue(uint32_t first, uint32_t last);

  // Start-up and shutdown; derived applications call them from theirs.
  virtual bool InitInstance();
  virtual int ExitInstance();
  // Lets the display's primary selection go when this program holds it.
  // The editors offer each selection of theirs as the primary selection and
  // the toolkit keeps its copy of the text for as long as the program owns
  // it, past the toolkit's own end; ExitInstance lets it go.
  static void ReleasePrimarySelection();
  bool OnInit() override { return InitInstance(); }
  int OnExit() override { return ExitInstance(); }
  // The idle pass: ends the busy state once the application is no longer
  // busy and no modal dialog has disabled the main window.
  virtual bool OnIdle(long count);
  bool ProcessIdle() override;

  bool IsNoPrompt() const override { return m_bNoPrompt; }
  bool IsBusy() const { return m_bBusy; }
  bool AllowSignalStop() const { return m_bAllowSignalStop; }
  void SetAllowSignalStop(bool on) { m_bAllowSignalStop = on; }
  wxWindow* GetPopupWnd() const { return m_pPopupWnd; }
  bool HasPopupWnd() const { return m_pPopupWnd != nullptr; }
  void SetPopupWnd(wxWindow* wnd) { m_pPopupWnd = wnd; }

  void SetVersion(const std::string& version);
  const std::string& GetVersion() const { return m_strVersion; }
  std::string& GetEventLogSourceName(std::string& out) const;

  // Narrow text is UTF-8 throughout this program.
  static bool IsACPUtf8() { return true; }
  bool IsWindowsXPOrLater();
  static bool IsWindowsVistaOrLater() { return true; }

  // The application object of the process, when it is one of these: kept
  // apart from the toolkit's own, so that code without windows asks it
  // without linking the toolkit.
  static CQVWinApp* GetApp() { return s_pApp; }

 protected:
  CQVWinApp();

 private:
  bool m_bBusy = true;
  bool m_bAllowSignalStop = false;
  std::string m_strVersion;
  wxWindow* m_pPopupWnd = nullptr;
  int32_t m_nWindowsXP = -1;
  bool m_bWaitCursor = false;
  inline static CQVWinApp* s_pApp = nullptr;
};
