// The main view and the status bar of the program as the frame holds them:
// the view that is the application facade's main view, and the status bar
// with its tray pane, told by the frame what it shows.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcom/base/qvprogress.h"

#include "tlymmn/mainframe/framestatusbar.h"
#include "tlymmn/mainframe/mainframeview.h"
#include "tlymmn/mainview/statusbarostrel.h"
#include "tlymmn/mainview/wostrelview.h"

class CMainFrame;

// The application's progress as the main window shows it: each change
// reaches the status bar's progress control, at once on the user-interface
// thread, and from a worker by a message posted to the bar; one such message
// stands for every change until the bar has read the value.
class CFrameProgress : public IQVProgress {
 public:
  // The status bar that shows it; 0: none (its changes go nowhere).
  void SetBar(plt::WindowId bar) { m_bar = bar; }
  // The bar reads the value now: the next change posts again.
  void OnRead() { m_bPosted = false; }

 protected:
  void OnProgressChange() override;

 private:
  std::atomic<plt::WindowId> m_bar{0};
  std::atomic<bool> m_bPosted{false};
};

class CMainFrameViewOstrel : public CWOstrelView, public IMainFrameView {
 public:
  wxWindow* GetViewWnd() override { return this; }
  CWOstrel* GetOstrel() override { return this; }
  std::string GetTitle() const override;
  CTabCtrlOstrelMain* GetTabCtrlMain() override { return CWOstrelView::GetTabCtrlMain(); }
  wxTreeCtrl* GetWorkspaceTree() override;
  void BuildRecentFilesMenu(wxMenu* popup) override { CWOstrelView::BuildRecentFilesMenu(popup); }
};

class CMainFrameStatusBar : public CStatusBarOstrel, public IFrameStatusBar, public IOstrelStatusBarHost {
 public:
  explicit CMainFrameStatusBar(CMainFrame& frame) : CStatusBarOstrel(this), m_frame(frame) {}

  // ---- IFrameStatusBar
  wxWindow* GetWindow() override { return this; }
  bool SetIndicators(const std::vector<uint32_t>& ids) override;
  const std::vector<uint32_t>& GetIndicators() const override { return m_ids; }
  void SetPaneText(uint32_t id, const std::string& text) override;
  std::string GetPaneText(uint32_t id) const override;
  void SetPaneStyle(uint32_t id, uint32_t style) override;
  uint32_t GetPaneStyle(uint32_t id) const override;
  void AdjustIndicatorWidth(uint32_t id) override;
  void SetUpAppTray() override { CStatusBarOstrel::SetUpAppTray(); }
  void RefreshAppTray() override { CStatusBarOstrel::RefreshAppTray(); }
  void UpdateCmdUI() override;
  void RefreshBusyIndicator() override { CStatusBarOstrel::RefreshBusyIndicator(); }
  intptr_t OnMessage(const plt::Message& msg) override;

  // ---- IOstrelStatusBarHost
  bool IsConnectedToRepository() override;
  std::string GetRepositoryTooltip() override;
  bool IsShowStatusBar() override;
  void OnStatusBarShown(bool shown) override;
  bool IsCommandLineRun() override;
  bool HasActiveTask() override;
  bool HasPendingSchedule() override;
  std::string GetWorkSpaceTooltip() override;

 private:
  CMainFrame& m_frame;
  std::vector<uint32_t> m_ids;
};
