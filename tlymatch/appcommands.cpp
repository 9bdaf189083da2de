/*
 * Puts four menu commands behind two handlers: OnCommand carries a command out, and OnUpdate sets
 * whether its item is enabled. Both ask GetSchedulingText about the scheduling command, so the
 * item and the action follow the same command-line test. No scheduling state is kept here; it is
 * read afresh from the scheduler and the application facade at each event.
 */
#include "tlymatch/appcommands.h"

#include "tlymcom/app/ostrelcmdline.h"
#include "tlymmn/about/aboutdlg.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogostreldslist.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"

namespace tlyapp {

CAppCommands::CAppCommands(CMainFrame& frame) : m_frame(frame) {
  for (int id : {ID_ABOUT, ID_DATA_SOURCES, ID_SCHEDULING, ID_SCHEDULES}) {
    Bind(wxEVT_MENU, &CAppCommands::OnCommand, this, id);
    Bind(wxEVT_UPDATE_UI, &CAppCommands::OnUpdate, this, id);
  }
}

std::string CAppCommands::GetSchedulingText(bool& enabled) {
  // Either sign of a command-line run is enough. Each singleton is tested before it is used, as
  // either may not exist yet.
  const bool commandLine = (COstrelCmdLine::Get() && COstrelCmdLine::Get()->IsRunCmd()) ||
                           (COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsCommandLineRun());
  enabled = !commandLine;
  // Scheduling stays shut down for the whole of a command-line run.
  if (commandLine) return "Scheduling Disabled (command line task)";
  // Without a scheduler the pointer stays null and the last return gives the "no eligible
  // schedule" text, with enabled still true.
  COstrelScheduler* scheduler = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
  if (scheduler && scheduler->IsShutDown())
    return scheduler->HasShutDownTask() ? "Start &Up Scheduling" : "Start &Up Scheduling (no eligible schedule)";
  return scheduler && scheduler->HasScheduledTask() ? "Sh&ut Down Scheduling"
                                                    : "Sh&ut Down Scheduling (no eligible schedule)";
}

void CAppCommands::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_ABOUT: {
      CAboutDlg about(&m_frame);
      about.DoModal();
      break;
    }
    case ID_DATA_SOURCES: {
      // The dialog may choose or connect another repository: the panes
      // follow.
      CDialogOstrelDsList dlg(nullptr);
      dlg.ShowModal();
      // Runs whatever ShowModal returned, so a cancelled dialog refreshes the panes too.
      m_frame.SetRepositoryPanes();
      break;
    }
    case ID_SCHEDULES: {
      // Every schedule, none chosen first.
      if (!COstrelScheduler::Exists()) break;
      CDialogOstrelItemSchedule dlg(&m_frame, tagOpenDialogParam{"Schedules", "", 900, 1}, -1, 0);
      dlg.ShowModal();
      break;
    }
    case ID_SCHEDULING: {
      bool enabled = false;
      GetSchedulingText(enabled);
      if (!enabled || !COstrelScheduler::Exists()) break;
      COstrelScheduler* scheduler = COstrelScheduler::Get();
      // The direction comes from the scheduler's state at this moment, not from the text the menu
      // last showed.
      if (scheduler->IsShutDown()) scheduler->StartScheduling();
      else scheduler->ShutDown();
      m_frame.UpdateNotifyIcon();
      break;
    }
    default:
      // Without Skip, wxWidgets would take the event as handled and look no further.
      event.Skip();
  }
}

void CAppCommands::OnUpdate(wxUpdateUIEvent& event) {
  if (event.GetId() == ID_SCHEDULES) {
    event.Enable(COstrelScheduler::Exists());
    return;
  }
  if (event.GetId() != ID_SCHEDULING) {
    event.Enable(true);
    return;
  }
  bool enabled = false;
  const std::string text = GetSchedulingText(enabled);
  event.SetText(wxString::FromUTF8(text));
  event.Enable(enabled);
}

}  // namespace tlyapp
