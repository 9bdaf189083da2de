// The application's own commands in the main window: the About box, the
// Data Sources and Schedules dialogs, and shutting scheduling down or starting it up
// again. The frame routes a command here once no window and not the frame
// itself took it.
#pragma once

#include <wx/event.h>

#include <string>

class CMainFrame;

namespace tlyapp {

class CAppCommands : public wxEvtHandler {
 public:
  static constexpr int ID_ABOUT = 57664;
  static constexpr int ID_DATA_SOURCES = 134;
  static constexpr int ID_SCHEDULING = 1735;
  // Tools > Schedules: the Schedules dialog over every schedule.
  static constexpr int ID_SCHEDULES = 1718;

  explicit CAppCommands(CMainFrame& frame);

  // The text the scheduling command shows now, as its menu item gets it.
  static std::string GetSchedulingText(bool& enabled);

 private:
  void OnCommand(wxCommandEvent& event);
  void OnUpdate(wxUpdateUIEvent& event);

  CMainFrame& m_frame;
};

}  // namespace tlyapp
