// The main window with what it works over: the frame with its view and
// status bar, the application facade over the profile's workspace list, the
// new-comparison dialog and the scheduler of the open roots. The interactive
// start runs one; the tests of the whole window run one on their display, so
// that what they drive is what a user starts.
#pragma once

#include <wx/event.h>

#include <memory>

#include "tlymmn/scheduler/ostrelappschedhost.h"
#include "tlymmn/workspace/ostrelworkspace.h"

class CAddCmpRootDlgUI;
class CMainFrame;
class CMainFrameViewOstrel;

namespace tlyapp {

class CWindowSession {
 public:
  CWindowSession();
  ~CWindowSession();
  CWindowSession(const CWindowSession&) = delete;
  CWindowSession& operator=(const CWindowSession&) = delete;

  // Builds and shows the frame and sets the facades up over it; the frame
  // restores the workspace once its messages are pumped. False (reported)
  // when the frame could not be made.
  bool Open();
  // After the repository was connected (or not): arms the schedules, shows
  // the repository's panes and posts the opening of the workspace, whose end
  // logs "Ready".
  void Start();
  // What is left once the frame is gone (or never was): the workspace
  // closed, the queued items and the scheduler's threads waited for, and the
  // facades let go of the frame's parts. The application facade itself stays.
  void Close();

  // Null once the frame is destroyed.
  CMainFrame* GetFrame() const { return m_pFrame; }
  CMainFrameViewOstrel* GetView() const { return m_pFrame ? m_pView : nullptr; }

 private:
  void OnFrameDestroy(wxWindowDestroyEvent& e);

  CMainFrame* m_pFrame = nullptr;
  CMainFrameViewOstrel* m_pView = nullptr;
  COstrelWorkSpace m_workspaces;
  COstrelAppSchedHost m_schedHost;
  // The dialog the facade's new-comparison command shows over the frame.
  std::unique_ptr<CAddCmpRootDlgUI> m_pAddCmpRoot;
  bool m_bClosed = true;
};

}  // namespace tlyapp
