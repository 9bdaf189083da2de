// The schedule windows: the Schedules dialog and its schedule pane with a
// weekly schedule being made, and the runs pane of a schedule.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "tlymatch/screens/screens.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"
#include "tlymmn/tabs/wndostrelitemschedule.h"
#include "tlymmn/tabs/wndostrelruns.h"

namespace screens_tlymmn {

namespace {

// A new weekly schedule, every 4 hours on Monday and Friday.
void FillNewSchedule(CWndOstrelItemSchedule& pane) {
  wxCommandEvent makeNew(wxEVT_MENU, CWndOstrelItem::ID_FILE_NEW);
  pane.ProcessWindowEvent(makeNew);
  pane.GetNameEditWnd()->ChangeValue("Nightly customer compare");
  CDialogOstrelSchedule& form = pane.GetDetailDialog();
  using D = CDialogOstrelSchedule;
  if (auto* type = dynamic_cast<wxChoice*>(form.FindWindow(D::IDC_TYPE)))
    type->SetStringSelection(SCHEDULE_TYPE::Weekly.GetLabel());
  if (auto* repeat = dynamic_cast<wxCheckBox*>(form.FindWindow(D::IDC_REPEAT))) repeat->SetValue(true);
  if (auto* every = dynamic_cast<wxTextCtrl*>(form.FindWindow(D::IDC_EVERY))) every->ChangeValue("4");
  for (int day : {D::IDC_DAYS[0], D::IDC_DAYS[4]})
    if (auto* box = dynamic_cast<wxCheckBox*>(form.FindWindow(day))) box->SetValue(true);
  if (auto* proc = dynamic_cast<wxTextCtrl*>(form.FindWindow(D::IDC_END_PROC))) proc->ChangeValue("log_compare_end");
  pane.UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

}  // namespace

wxWindow* SchedulesDialog(wxWindow*) {
  return new CDialogOstrelItemSchedule(nullptr, tagOpenDialogParam{"Schedules", "", 900, 1}, -1, 0);
}

void FillSchedulesDialog(wxWindow* made) {
  if (auto* dlg = dynamic_cast<CDialogOstrelItemSchedule*>(made)) FillNewSchedule(dlg->GetPane());
}

wxWindow* SchedulePane(wxWindow* host) {
  auto* pane = new CWndOstrelItemSchedule(host, 0);
  if (!pane->CreateOnDemand(host, wxRect(host->FromDIP(wxSize(460, 560))))) return pane;
  FillNewSchedule(*pane);
  return pane;
}

wxWindow* RunsPane(wxWindow* host) {
  // The run history of a schedule that has not run yet: its columns.
  static COstrelRuns runs(nullptr, -1);
  auto* pane = new CWndOstrelRuns(&runs);
  pane->CreateOnDemand(host, wxRect(host->FromDIP(wxSize(620, 180))));
  return pane;
}

}  // namespace screens_tlymmn
