#pragma once
// A button of a dialog pressed as the toolkit reports a click: the button's
// own command event, handled before the call returns.
#include <gtest/gtest.h>
#include <wx/dialog.h>

namespace dialogtest {

inline void Click(wxDialog* dlg, int id) {
  wxWindow* button = dlg->FindWindow(id);
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

}  // namespace dialogtest
