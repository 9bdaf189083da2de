// The main window with what it works over: the frame with its view and
// status bar, the application facade over the profile's workspace list, the
// new-comparison dialog, the application's own commands, the progress the
// status bar shows and the scheduler of the open roots. The interactive
// start runs one; the tests of the whole window run one on their display, so
// that what they drive is what a user starts.
#pragma once

#include <wx/event.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "tlymmn/mainframe/mainframeparts.h"
#include "tlymmn/scheduler/ostrelappschedhost.h"
#include "tlymmn/workspace/ostrelworkspace.h"

class CAddCmpRootDlgUI;
class CMainFrame;
class CQVThread;

namespace tlyapp {

class CAppCommands;
class CConsoleLog;

class CWindowSession {
 public:
  CWindowSession();
  ~CWindowSession();
  CWindowSession(const CWindowSession&) = delete;
  CWindowSession& operator=(const CWindowSession&) = delete;

  // The terminal's log: it shows the status lines from the moment the
  // repository is connected (or given up); while the repository is made,
  // only those of the user-interface thread (the start's and the close's
  // own), not the many the creation logs.
  void SetConsole(CConsoleLog* console) { m_pConsole = console; }

  // Builds and shows the frame (in the tray instead when the program was
  // started minimized) and sets the facades up over it; the frame restores
  // the workspace once its messages are pumped. False (reported) when the
  // frame could not be made.
  bool Open();
  // Connects the profile's repository and then starts (Start). When the
  // embedded repository is still to be made it is made first, on a thread
  // of its own, while the frame waits disabled ("Creating embedded
  // repository"); the frame's end of the creation has the session connect
  // and start then. In that case it returns at once.
  void ConnectRepository();
  // After the repository was connected (or not): arms the schedules, shows
  // the repository's panes and posts the opening of the workspace, whose end
  // logs "Ready".
  void Start();
  // What is left once the frame is gone (or never was): a creation still
  // running waited for, the workspace closed, the queued items and the
  // scheduler's threads waited for, and the facades let go of the frame's
  // parts. The application facade itself stays.
  void Close();

  bool IsCreatingRepository() const { return m_bCreating; }
  bool IsStarted() const { return m_bStarted; }

  // Null once the frame is destroyed.
  CMainFrame* GetFrame() const { return m_pFrame; }
  CMainFrameViewOstrel* GetView() const { return m_pFrame ? m_pView : nullptr; }
  CMainFrameStatusBar* GetStatusBar() const { return m_pFrame ? m_pStatusBar : nullptr; }

 private:
  void OnFrameDestroy(wxWindowDestroyEvent& e);
  // The frame asks the application to connect: after the creation, or when
  // the repository changed.
  void OnConnectRequest();
  void ConnectNow();
  static uint32_t CreationProc(void* param);
  // The terminal shows the status lines of every thread (true) or of this
  // one only.
  void ShowStatusOnConsole(bool everyThread);

  CMainFrame* m_pFrame = nullptr;
  CMainFrameViewOstrel* m_pView = nullptr;
  CMainFrameStatusBar* m_pStatusBar = nullptr;
  COstrelWorkSpace m_workspaces;
  COstrelAppSchedHost m_schedHost;
  // The dialog the facade's new-comparison command shows over the frame.
  std::unique_ptr<CAddCmpRootDlgUI> m_pAddCmpRoot;
  std::unique_ptr<CAppCommands> m_pAppCommands;
  // What the repository's creation and the scripts report as the
  // application's progress.
  CFrameProgress m_progress;
  CConsoleLog* m_pConsole = nullptr;
  // The creation of the embedded repository (a worker, which shows no wait
  // cursor and asks nothing of the window), its file, and its result.
  std::unique_ptr<CQVThread> m_pCreation;
  std::atomic<int> m_nCreated{0};
  std::string m_strCreating;
  plt::WindowId m_creationFrame = 0;
  bool m_bCreating = false;
  bool m_bStarted = false;
  bool m_bClosed = true;
};

}  // namespace tlyapp
