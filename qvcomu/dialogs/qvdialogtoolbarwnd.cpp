/*
 * Puts the closing questions of the toolbar dialog to the user and turns the answers into the
 * small codes that CQVDialogToolbarWnd acts on; it also makes the dialog's toolbar and icon. The
 * functions keep no state of their own, and failed validation or toolbar set-up is reported
 * through CQVMsg.
 */
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"

#include <wx/toplevel.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"

namespace qvtbdlg {

// OnOK and ProcessOnCancel go on only at 0, so both 1 and 2 keep the dialog open.
int AskStopTask(wxWindow* owner, const char* label, IQVItemTask& task) {
  const std::string caption = QVFormatMessage("Close %1!s!", {QVStr(label)});
  const int32_t answer =
      CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Task is in progress. Do you want to stop active task?",
                             caption.c_str(), qvmb::MB_YESNOCANCEL, "CloseQuery", 0, owner, 0);
  switch (answer) {
    case qvmb::IDYES:
      task.StopTasksWait();
      return 0;
    case qvmb::IDNO:
      return 1;
    default:
      return 2;
  }
}

int AskSaveChanges(wxWindow* owner, IQVItem& item) {
  QVRegisterOwnResources();
  std::string text, caption;
  QVLoadString(IDS_QV_SAVE_CHANGES, text);
  QVLoadString(IDS_QV_SAVE_CHANGES_CAPTION, caption);
  const int32_t answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), caption.c_str(),
                                                qvmb::MB_YESNOCANCEL, "ProcessOnCancel", 0, owner, 0);
  if (answer == qvmb::IDNO) return 0;
  // Any answer other than Yes or No counts as Cancel and keeps the dialog open.
  if (answer != qvmb::IDYES) return -1;
  if (item.Validate(0) >= 0) return 0;
  CQVMsg::Get().ProcessLastMessage("ProcessOnCancel", owner);
  return -1;
}

bool ValidateForOK(wxWindow* owner, IQVItem& item) {
  if (item.Validate(0) >= 0) return true;
  CQVMsg::Get().ProcessLastMessage("OnOK", owner);
  return false;
}

bool CreateToolBar(wxWindow* parent, CQVToolBar& bar, uint32_t resourceId) {
  // The resource id is the control id where the toolkit allows it.
  const wxWindowID id = resourceId > 0 && resourceId < 32767 ? wxWindowID(resourceId) : wxID_ANY;
  if (!bar.Create(parent, id, wxDefaultPosition, wxDefaultSize,
                  wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_PLAIN_BACKGROUND)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create toobar", "Create Toolbar", 0, "OnCreate", 0);
    return false;
  }
  // A failed load still returns true: the window exists, and the dialog goes on to lay it out.
  if (!bar.LoadToolBar(resourceId))
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to load toobar", "Load Toolbar", 0, "OnCreate", 0);
  return true;
}

bool SetIconResource(wxTopLevelWindow* dlg, int iconId) {
  wxImage img;
  // The sign is tested before the cast, which would turn -1 into 4294967295.
  if (iconId < 0 || !QVLoadImageResource(uint32_t(iconId), img)) return false;
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(img));
  dlg->SetIcon(icon);
  return true;
}

bool IsFromWindow(const wxEvent& event, const wxWindow* wnd) {
  // An event object that is not a window gives null and so false. The climb ends at a top-level
  // window, so a dialog opened from the detail does not count as part of it.
  for (auto* w = wxDynamicCast(event.GetEventObject(), wxWindow); w; w = w->GetParent()) {
    if (w == wnd) return true;
    if (w->IsTopLevel()) break;
  }
  return false;
}

}  // namespace qvtbdlg
