// The main frame's status bar: the message pane with a progress control at
// its right end, the profile name, the repository's server, database and
// login, the focused editor's line and column, and a tray of state images
// (busy, scheduling, command-line run) with their own tooltips and menus.
// Panes are named by command id; a pane whose text is too wide is drawn
// shortened and shows its whole text as its tooltip.
#pragma once

#include <wx/statusbr.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymmn/mainview/svcnodeschedule.h"

class IQVProgress;
class wxGauge;
class wxMenu;

// What the bar needs of the frame, the scheduler and the command line; the
// frame implements it. The defaults stand for a frame without them.
class IOstrelStatusBarHost {
 public:
  virtual ~IOstrelStatusBarHost() = default;
  virtual bool IsConnectedToRepository() { return false; }
  // The repository lines of the busy indicator's tooltip.
  virtual std::string GetRepositoryTooltip() { return {}; }
  // The user's choice to show the bar (or a run command that forces it).
  virtual bool IsShowStatusBar() { return true; }
  // The frame lays out again after the bar was shown or hidden.
  virtual void OnStatusBarShown(bool shown) { (void)shown; }
  virtual bool IsCommandLineRun() { return false; }
  virtual bool HasActiveTask() { return false; }
  virtual bool HasPendingSchedule() { return false; }
  virtual std::string GetRunCmdTooltip() { return {}; }
  virtual std::string GetWorkSpaceTooltip() { return {}; }
  // The scheduler the scheduling menu lists and acts through; by default
  // the program's (null while there is none).
  virtual IOstrelSchedules* GetSchedules() { return IOstrelSchedules::Program(); }
};

class CStatusBarOstrel : public wxStatusBarGeneric, public plt::Window, public IQVSharedImageList {
 public:
  // A worker changed the application's progress: the bar reads it.
  struct CRefreshProgressMsg {
    static constexpr uint32_t kId = plt::WM_APP + 0x5E8;
    IQVProgress* progress = nullptr;
  };
  static constexpr uint32_t WM_REFRESH_PROGRESS = CRefreshProgressMsg::kId;

  static constexpr uint32_t ID_SEPARATOR = 0;
  static constexpr uint32_t ID_PROFILE = 1489;
  static constexpr uint32_t ID_REPOSITORY_SERVER = 162;
  static constexpr uint32_t ID_REPOSITORY_DATABASE = 163;
  static constexpr uint32_t ID_REPOSITORY_LOGIN = 164;
  static constexpr uint32_t ID_INDICATOR_LINE = 6138;
  static constexpr uint32_t ID_INDICATOR_COL = 6139;
  static constexpr uint32_t ID_APP_TRAY = 1483;
  // A pane drawn by the bar itself.
  static constexpr uint32_t SBPS_OWNERDRAW = 0x1000;

  static constexpr uint32_t IDR_STATUSBAR_MENU = 1449;
  static constexpr uint32_t IDR_SCHEDULING_MENU = 1436;
  static constexpr int ID_VIEW_STATUS_BAR = 59393;
  static constexpr int ID_VIEW_REPOSITORY_INFO = 2110;
  static constexpr int ID_SCHEDULING = 1735;

  // Images of the shared pool.
  static constexpr uint32_t IMAGE_BUSY = 16470;
  static constexpr uint32_t IMAGE_READY = 16455;
  static constexpr uint32_t IMAGE_TASK_ACTIVE = 16485;
  static constexpr uint32_t IMAGE_COMMAND_IDLE = 8000;
  static constexpr uint32_t IMAGE_RUN_COMMAND = 16560;
  static constexpr uint32_t IMAGE_SCHEDULE_PENDING = 16515;
  static constexpr uint32_t IMAGE_NOT_CONNECTED = 15495;
  static constexpr uint32_t IMAGE_NOT_CONNECTED_EXTRA = 16440;

  // The kinds of tray image: tooltip id and context menu (-1 none).
  struct TRAYIMAGE {
    uint32_t m_nID;
    uint32_t m_nTooltipID;
    int32_t m_nMenuID;
    static const TRAYIMAGE RunCmd;
    static const TRAYIMAGE Scheduling;
    static const TRAYIMAGE Busy;
  };
  struct tagAppTrayImage {
    ImageInfo m_image;
    const TRAYIMAGE* m_pKind = nullptr;
    wxRect m_rect;
  };

  explicit CStatusBarOstrel(IOstrelStatusBarHost* host = nullptr);
  ~CStatusBarOstrel() override;
  // Creates the bar with its hidden progress control; false when either
  // cannot be created.
  // (The toolkit takes no window id above 32767: the bar keeps its command
  // id, ID_VIEW_STATUS_BAR, apart from its window id.)
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

  // ---- panes
  bool SetIndicators(const uint32_t* ids, int count);
  // Fits each listed pane to its text; one wider than 16 default font
  // heights is cut to that and drawn shortened.
  void AdjustIndicatorWidth(const uint32_t* ids, int count);
  int CommandToIndex(uint32_t id) const;
  uint32_t GetItemID(int index) const;
  int GetIndicatorCount() const { return m_nCount; }
  void SetPaneText(int index, const std::string& text);
  std::string GetPaneText(int index) const;
  uint32_t GetPaneStyle(int index) const;
  void SetPaneStyle(int index, uint32_t style);
  int GetPaneWidth(int index) const;
  void SetPaneWidth(int index, int width);

  // ---- tray
  void SetUpAppTray();
  void RefreshAppTray();
  void RefreshBusyIndicator() { RefreshAppTray(); }
  void GetAppTrayImages(std::vector<tagAppTrayImage>& out) const;
  // The tray images as last drawn, with their rectangles.
  const std::vector<tagAppTrayImage>& GetDrawnTrayImages() const { return m_vTrayImages; }
  int CalcAppTrayWidth(size_t count) const;
  int UpdateAppTrayWidth(size_t count, bool force);

  // ---- progress
  void RefreshProgress(IQVProgress* app);
  wxGauge* GetProgressCtrl() const { return m_pProgress; }
  int GetLastProgress() const { return m_nLastProgress; }
  bool IsMarquee() const { return m_timerMarquee.IsRunning(); }

  // ---- tooltips and menus
  // The tool under the client point: a pane id, or a tray image's tooltip
  // id, with its rectangle; -1 when none.
  int OnToolHitTest(const wxPoint& point, wxRect* rect) const;
  // The tooltip text of a tool id; empty for none.
  std::string GetToolTipText(int toolId) const;
  // The menu a right click at the client point shows: -1 for none.
  int32_t GetContextMenuID(const wxPoint& point) const;
  // The schedule commands of the scheduling menu.
  COstrelSvcNodeSchedule& GetScheduleService() { return m_svcSchedule; }
  // Shows the menu at the client point; its chosen command (0 none).
  int PopupMenuAt(int32_t menuId, const wxPoint& point);
  // The command the user chooses from the next menu instead of tracking it
  // (tests); the menu shown is handed to the callback first.
  static void SetMenuChoiceForTests(std::function<int(wxMenu*)> choose);

  wxWindow* getWnd() const override { return const_cast<CStatusBarOstrel*>(this); }
  intptr_t OnMessage(const plt::Message& msg) override;

 protected:
  void DrawField(wxDC& dc, int i, int textHeight) override;

 private:
  struct tagPane {
    uint32_t m_nID = 0;
    uint32_t m_nStyle = 0;
    int m_nWidth = 0;
  };
  void ApplyWidths();
  void UpdateMinHeight();
  void PositionProgress();
  int MessagePaneWidth();
  void DrawPaneText(wxDC& dc, const wxRect& rect, int index);
  void DrawAppTray(wxDC& dc, const wxRect& rect);
  void SetMarquee(bool on);
  void OnSize(wxSizeEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnDpiChanged(wxDPIChangedEvent& event);

  IOstrelStatusBarHost* m_pHost;
  IOstrelStatusBarHost m_noHost;
  int m_nLastProgress = -2;
  wxGauge* m_pProgress = nullptr;
  COstrelSvcNodeSchedule m_svcSchedule{this};
  wxTimer m_timerMarquee;
  int m_nCount = 0;
  std::vector<tagPane> m_vPanes;
  std::vector<tagAppTrayImage> m_vTrayImages;
  int m_nToolID = -1;
  std::string m_strToolTip;
};
