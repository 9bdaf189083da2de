/*
 * Hosts the schedule pane in a dialog with a toolbar above it and an OK and Cancel row below. The
 * constructor registers the command resources and ties the buttons' state to the pane.
 * OnInitDialog then narrows the pane's list, selects the starting schedule and enlarges the window
 * until the form fits. RecalcView splits the client area between the pane and the button row at
 * each layout.
 */
#include "tlymmn/tabs/dialogostrelitemschedule.h"

#include <wx/display.h>

#include <algorithm>
#include <mutex>

#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/scheduler/ostrelscheduler.h"

namespace {
using P = CWndOstrelItemSchedule;
}  // namespace

// Each table, image and text is looked up first and registered only if the lookup fails, so an
// entry already held under the same id stays in force. The once flag lets later dialogs skip the
// work.
void RegisterItemScheduleDialogResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    QVToolBarDef bar;
    if (!QVLoadToolBar(CDialogOstrelItemSchedule::IDR_TOOLBAR, bar))
      QVRegisterToolBar(CDialogOstrelItemSchedule::IDR_TOOLBAR,
                        {uint32_t(P::ID_FILE_NEW), uint32_t(P::ID_FILE_SAVE), uint32_t(P::ID_FILE_DELETE), 0,
                         uint32_t(P::ID_RUN), uint32_t(P::ID_STOP_TASK), uint32_t(P::ID_SUSPEND)});
    if (!QVLoadAccel(CDialogOstrelItemSchedule::IDR_ACCEL))
      QVRegisterAccel(CDialogOstrelItemSchedule::IDR_ACCEL,
                      {{QV_ACCEL_CTRL, 'N', uint32_t(P::ID_FILE_NEW)},
                       {QV_ACCEL_CTRL, 'S', uint32_t(P::ID_FILE_SAVE)},
                       {QV_ACCEL_CTRL | QV_ACCEL_SHIFT, 'D', uint32_t(P::ID_FILE_DELETE)},
                       {0, WXK_F2, uint32_t(P::ID_FILE_RENAME)}});
    const std::pair<int, QVIconNames> images[] = {{P::ID_FILE_NEW, {"document-new"}},
                                                  {P::ID_FILE_SAVE, {"document-save"}},
                                                  {P::ID_FILE_DELETE, {"edit-delete", "user-trash"}},
                                                  {P::ID_RUN, {"media-playback-start"}},
                                                  {P::ID_STOP_TASK, {"media-playback-stop", "process-stop"}},
                                                  {P::ID_SUSPEND, {"media-playback-pause"}}};
    for (const auto& [cmd, names] : images)
      if (!QVHasCommandImage(uint32_t(cmd))) QVRegisterCommandImage(uint32_t(cmd), names);
    const std::pair<uint32_t, const char*> strings[] = {
        {uint32_t(P::ID_FILE_NEW), "New schedule\nNew"},
        {uint32_t(P::ID_FILE_SAVE), "Save the schedule\nSave"},
        {uint32_t(P::ID_FILE_DELETE), "Delete the schedule\nDelete"},
        {uint32_t(P::ID_RUN), "Run scheduled task now\nRun Now"},
        {uint32_t(P::ID_STOP_TASK), "Stop scheduled task\nStop"},
        {uint32_t(P::ID_SUSPEND), "Suspend/resume future runs\nSuspend"}};
    std::string text;
    for (const auto& [id, s] : strings)
      if (!QVLoadString(id, text)) QVRegisterString(id, s);
  });
}

// Drops whatever the caller had in the list, so no button is reported as carrying text.
int CToolbarItemSchedule::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list.clear();
  return 0;
}

// The base constructor runs before m_pane is built, so it may keep the pointer but not use the
// pane yet.
CDialogOstrelItemSchedule::CDialogOstrelItemSchedule(wxWindow* parent, const tagOpenDialogParam& param,
                                                     int32_t schedOid, uint32_t flags)
    : CQVDialogToolbarWnd<itemScheduleTYPE>(parent, param, &m_pane, 0),
      m_pane(this, flags),
      m_nSchedOid(schedOid),
      m_nPaneFlags(flags) {
  RegisterItemScheduleDialogResources();
  SetTitle(wxString::FromUTF8(param.m_strTitle));
  m_pOK = new wxButton(this, wxID_OK, "OK");
  m_pCancel = new wxButton(this, wxID_CANCEL, "Cancel");
  m_pOK->SetDefault();
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsOKEnabled()); }, wxID_OK);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(AllowClose()); }, wxID_CANCEL);
}

// The pane is a member: it leaves the dialog's children as it goes.
CDialogOstrelItemSchedule::~CDialogOstrelItemSchedule() = default;

// When choosing for a task, picking another schedule is enough even with nothing to save: opened
// on 5, moving to 8 enables OK, while going back to 5 leaves the answer to AllowSave alone.
bool CDialogOstrelItemSchedule::IsOKEnabled() {
  if (m_pane.AllowSave()) return true;
  return (m_nPaneFlags & CWndOstrelItemSchedule::ITEMF_HIDE_REFERENCED) && m_pane.GetItemOid() != m_nSchedOid;
}

bool CDialogOstrelItemSchedule::GetPreferredSize(wxSize& out) const {
  if (!CQVDialogToolbarWnd<itemScheduleTYPE>::GetPreferredSize(out)) return false;
  // At a scale of 1.5 the minimum is int(540 * 1.5 + 0.5) = 810 pixels, so a base height of 700
  // becomes 810.
  out.y = std::max(out.y, GetMinHeight(GetDPIScaleFactor()));
  return true;
}

bool CDialogOstrelItemSchedule::OnInitDialog() {
  const bool done = CQVDialogToolbarWnd<itemScheduleTYPE>::OnInitDialog();
  // The list is narrowed before a row is selected. If both flags are set, leaving out the
  // referenced schedules wins.
  if (m_nPaneFlags & CWndOstrelItemSchedule::ITEMF_HIDE_REFERENCED)
    m_pane.RemoveReferencedSchedules(m_nSchedOid);
  else if (m_nPaneFlags & CWndOstrelItemSchedule::ITEMF_SINGLE_SCHEDULE)
    m_pane.KeepOnlySchedule(m_nSchedOid);
  COstrelScheduler* s = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
  // Without a scheduler, or with a negative id, the row stays NO_ROW, which is passed to the pane
  // as -1.
  const uint64_t row = s && m_nSchedOid >= 0 ? s->GetRowID(m_nSchedOid) : COstrelScheduler::NO_ROW;
  m_pane.SetCurItem(row == COstrelScheduler::NO_ROW ? -1 : int64_t(row), 0);
  if (wxSize want; GetPreferredSize(want)) {
    // Room for the whole form below the item bar, besides the toolbar and
    // the buttons.
    const wxSize form = m_pane.GetDetailDialog().GetBestSize();
    // The part of the dialog outside the pane. A 600x500 dialog with a 580x420 pane gives 20x80;
    // with a 30 high bar and a 560x400 form at 96 DPI, the wanted size is then at least 588x522.
    const wxSize around = GetSize() - m_pane.GetSize();
    const int bar = m_pane.GetComboBox() ? m_pane.GetComboBox()->GetSize().y : 0;
    want.IncTo(wxSize(around.x + form.x + FromDIP(8), around.y + bar + form.y + FromDIP(12)));
    // The display caps the wanted size; a window that is on no display is measured against the
    // first one.
    const int index = wxDisplay::GetFromWindow(this);
    want.DecTo(wxDisplay(unsigned(index == wxNOT_FOUND ? 0 : index)).GetClientArea().GetSize());
    const wxSize size = GetSize();
    // Only grows the window, each side by itself: 700x400 with 588x522 wanted becomes 700x522.
    if (size.x < want.x || size.y < want.y) SetSize(wxSize(std::max(size.x, want.x), std::max(size.y, want.y)));
  }
  m_pane.UpdateWindowUI(wxUPDATE_UI_RECURSE);
  m_pane.Show();
  return done;
}

// Nothing is laid out until both buttons exist. Both take OK's best size: with 80x30 buttons and a
// gap of 7 the band is 44, so a 400x300 area leaves the pane 256 high, Cancel at x 313 and OK at x
// 226.
void CDialogOstrelItemSchedule::RecalcView(int cx, int cy) {
  if (!m_pOK || !m_pCancel) return;
  const wxSize button = m_pOK->GetBestSize();
  const int gap = FromDIP(7);
  const int band = button.y + 2 * gap;
  CQVDialogToolbarWnd<itemScheduleTYPE>::RecalcView(cx, std::max(0, cy - band));
  m_pCancel->SetSize(wxRect(wxPoint(cx - gap - button.x, cy - gap - button.y), button));
  m_pOK->SetSize(wxRect(wxPoint(cx - 2 * gap - 2 * button.x, cy - gap - button.y), button));
}
