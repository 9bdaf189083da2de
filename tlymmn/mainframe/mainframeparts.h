// The main view and the status bar of the program as the frame holds them:
// the view that is the application facade's main view, and the status bar
// with its tray pane, told by the frame what it shows.
#pragma once

#include <string>
#include <vector>

#include "tlymmn/mainframe/framestatusbar.h"
#include "tlymmn/mainframe/mainframeview.h"
#include "tlymmn/mainview/statusbarostrel.h"
#include "tlymmn/mainview/wostrelview.h"

class CMainFrame;

class CMainFrameViewOstrel : public CWOstrelView, public IMainFrameView {
 public:
  wxWindow* GetViewWnd() override { return this; }
  CWOstrel* GetOstrel() override { return this; }
  std::string GetTitle() const override;
  CTabCtrlOstrelMain* GetTabCtrlMain() override { return CWOstrelView::GetTabCtrlMain(); }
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
