// The editor window's keys and context menu: its accelerator tables come
// before the component's own key bindings, a one-shot table takes the second
// key of a two-key command, and Tab, Enter and Escape keep their dialog
// meaning where the editor does not take them.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"

using namespace qvsci;

// ---- accelerators ---------------------------------------------------------------

void CQVWndEdit::SetAccelerator(uint32_t id, wxWindow* target) {
  m_accel.m_nID = id;
  m_accel.m_pTarget = target;
  m_accel.m_bOneShot = false;
}

void CQVWndEdit::LoadCommandAccelTable(uint32_t id, wxWindow* target) {
  QVAccelHandle table = QVLoadAccel(id);
  if (!table) {
    QVReportAccelFailure(id, "LoadCommandAccelTable");
    return;
  }
  if (!m_accelStack.empty() && m_accelStack.back().m_table == table) return;
  m_accel = tagAccel{id, table, target, true};
  m_accelStack.push_back(m_accel);
}

void CQVWndEdit::SendCommand(wxWindow* target, uint32_t cmd) {
  wxWindow* to = target ? target : this;
  wxCommandEvent event(wxEVT_MENU, int(cmd));
  event.SetEventObject(this);
  to->ProcessWindowEvent(event);
}

void CQVWndEdit::SendKeyCommand(wxWindow* target, uint32_t cmd, const wxKeyEvent& key) {
  const int saved = m_nKeyShift;
  m_nKeyShift = key.ShiftDown() ? 1 : 0;
  SendCommand(target, cmd);
  m_nKeyShift = saved;
}

bool CQVWndEdit::MoveFocusOn(bool backward) {
  // The parents' containers move on to the next control, and out of a
  // nested panel once its last control is passed.
  return Navigate(backward ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
}

bool CQVWndEdit::PressDefaultButton() {
  auto* tlw = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  auto* button = tlw ? dynamic_cast<wxButton*>(tlw->GetDefaultItem()) : nullptr;
  if (!button || !button->IsEnabled()) return false;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
  return true;
}

void CQVWndEdit::PreTranslateKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool modifier = QVIsModifierKey(key);
  if (!m_accelStack.empty() && m_accelStack.back().m_bOneShot && !modifier) {
    // The one-shot table takes this key, matched or not.
    const tagAccel top = m_accelStack.back();
    m_accelStack.pop_back();
    m_accel = m_accelStack.empty() ? tagAccel{} : m_accelStack.back();
    if (const uint32_t cmd = QVTranslateAccel(*top.m_table, event)) SendKeyCommand(top.m_pTarget, cmd, event);
    return;
  }
  // Delete and Insert are the editor's own: no accelerator takes them.
  if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE || key == WXK_INSERT || key == WXK_NUMPAD_INSERT) &&
      !event.ControlDown() && !event.ShiftDown()) {
    event.Skip();
    return;
  }
  // Where the editor asks only for arrows and characters (read-only, or
  // with Ctrl down), Tab moves on as in a dialog; Ctrl+Tab always does.
  const bool dialogKeys = IsReadOnly() || event.ControlDown();
  if (key == WXK_TAB && dialogKeys) {
    MoveFocusOn(event.ShiftDown());
    return;
  }
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && dialogKeys && PressDefaultButton()) return;
  if (m_accel.m_table && !modifier) {
    if (const uint32_t cmd = QVTranslateAccel(*m_accel.m_table, event)) {
      SendKeyCommand(m_accel.m_pTarget, cmd, event);
      return;
    }
  }
  event.Skip();
}

// ---- the context menu ---------------------------------------------------------

wxPoint CQVWndEdit::GetContextMenuPoint(const wxPoint& point) const {
  if (point != wxDefaultPosition) return point;
  const wxPoint mouse = wxGetMousePosition();
  if (GetScreenRect().Contains(mouse)) return mouse;
  const int pos = CallScintillaInt(SCI_GETCURRENTPOS);
  const wxPoint caret(CallScintillaInt(SCI_POINTXFROMPOSITION, 0, pos),
                      CallScintillaInt(SCI_POINTYFROMPOSITION, 0, pos));
  if (wxRect(GetClientSize()).Contains(caret)) return ClientToScreen(caret);
  const wxRect window = GetScreenRect();
  return window.GetPosition() + wxSize(window.width / 2, window.height / 2);
}

void CQVWndEdit::OnPrePopupMenu(wxMenu* menu, const wxPoint& point) {
  NotifyParentOnPopupMenu(this, GetParent(), menu, point);
}

std::unique_ptr<wxMenu> CQVWndEdit::PrepareContextMenu(const wxPoint& point) {
  const uint32_t id = GetMenuID();
  if (id == 0) return nullptr;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(id, 0);
  if (!menu) return nullptr;
  OnPrePopupMenu(menu.get(), point);
  SetPopupMenu(menu.get(), true);
  return menu;
}

int CQVWndEdit::PopupContextMenu(const wxPoint& point) {
  std::unique_ptr<wxMenu> menu = PrepareContextMenu(point);
  if (!menu) return -1;
  // Inside a tool window the main window must know whose menu is open, as
  // its command routing asks that window first.
  CQVWinApp* app = CQVWinApp::GetApp();
  const bool tool = app && IsToolWindowChild(this, app->GetTopWindow());
  if (tool) app->SetPopupWnd(this);
  PopupMenu(menu.get(), ScreenToClient(point));
  // Cleared once the menu's command has been handled.
  if (tool) app->CallAfter([app] { app->SetPopupWnd(nullptr); });
  return 0;
}

void CQVWndEdit::OnContextMenuEvent(wxContextMenuEvent& event) {
  PopupContextMenu(GetContextMenuPoint(event.GetPosition()));
}

void CQVWndEdit::OnRightButtonDown(wxMouseEvent& event) {
  event.Skip();
  if (!HasFocus()) SetFocus();
}
