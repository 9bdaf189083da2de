/*
 * Tells a parent when typing in a combo box has ended and asks it for a height. Both go out as
 * events on the stack, and the parent's answer is read from the event as soon as the send returns,
 * so it has to be set during the handling. Enter, Tab and a loss of focus all lead to
 * NotifyParentEditEnd, and the text field's modified mark decides whether a loss of focus still
 * has something to report.
 */
#include "qvcomu/controls/qvcomboseam.h"

#include <wx/textctrl.h>

#include "qvcomu/helpers/qvuievent.h"

wxDEFINE_EVENT(QVEVT_SEAM_EDIT_END, CQVSeamEditEndEvent);
wxDEFINE_EVENT(QVEVT_SEAM_DESIRED_HEIGHT, CQVSeamDesiredHeightEvent);

CQVSeamEditEndEvent::CQVSeamEditEndEvent(wxWindow* combo, int key)
    : wxEvent(combo ? combo->GetId() : 0, QVEVT_SEAM_EDIT_END), m_pCombo(combo), m_nKey(key) {
  SetEventObject(combo);
}

CQVSeamDesiredHeightEvent::CQVSeamDesiredHeightEvent(wxWindow* combo)
    : wxEvent(combo ? combo->GetId() : 0, QVEVT_SEAM_DESIRED_HEIGHT) {
  SetEventObject(combo);
}

CQVSeamComboBox::CQVSeamComboBox() { Bind(wxEVT_COMBOBOX, &CQVSeamComboBox::OnSelChange, this); }

bool CQVSeamComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!wxOwnerDrawnComboBox::Create(parent, id, wxString(), pos, size, 0, nullptr, style)) return false;
  if (wxTextCtrl* text = GetTextCtrl()) {
    text->Bind(wxEVT_KEY_DOWN, &CQVSeamComboBox::OnEditKeyDown, this);
    text->Bind(wxEVT_KILL_FOCUS, &CQVSeamComboBox::OnEditKillFocus, this);
  }
  const int height = GetDesiredHeight();
  if (height > 0) SetSize(wxSize(GetSize().x, height));
  return true;
}

int CQVSeamComboBox::GetDesiredHeight() {
  wxWindow* parent = GetParent();
  if (!parent) return -1;
  CQVSeamDesiredHeightEvent event(this);
  QVSendToParent(parent, event);
  return event.GetHeight();
}

int CQVSeamComboBox::NotifyParentEditEnd(int key) {
  CQVSeamEditEndEvent event(this, key);
  // Holds back OnEditKillFocus while the parent handles the event: a message box opened there
  // takes the focus and would otherwise report the same edit again.
  m_bNotifying = true;
  QVSendToParent(GetParent(), event);
  m_bNotifying = false;
  // An accepted text is committed: leaving the box afterwards commits
  // nothing more.
  if (event.GetResult() >= 0)
    if (wxTextCtrl* text = GetTextCtrl()) text->DiscardEdits();
  return event.GetResult();
}

int CQVSeamComboBox::AcceptText() {
  wxTextCtrl* text = GetTextCtrl();
  if (!IsEditable() || !text || !text->IsModified()) return 0;
  return NotifyParentEditEnd(0);
}

void CQVSeamComboBox::OnEditKeyDown(wxKeyEvent& event) {
  if (IsEditable()) {
    switch (event.GetKeyCode()) {
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER:
        if (NotifyParentEditEnd(WXK_RETURN) >= 0) GetTextCtrl()->SelectAll();
        return;
      case WXK_TAB:
        // A rejected Tab is swallowed, so the focus stays. An accepted one is passed on and moves
        // the focus, but the modified mark is already cleared, so AcceptText does not report it
        // again.
        if (NotifyParentEditEnd(WXK_TAB) < 0) return;
        break;
      default: break;
    }
  }
  event.Skip();
}

void CQVSeamComboBox::OnEditKillFocus(wxFocusEvent& event) {
  event.Skip();
  // Focus moving between the box's own parts is no loss of focus.
  wxWindow* to = event.GetWindow();
  // A null window, as when the focus goes to another program, counts as leaving.
  if (to && (to == this || IsDescendant(to))) return;
  if (!m_bNotifying) AcceptText();
}

void CQVSeamComboBox::OnSelChange(wxCommandEvent& event) {
  event.Skip();
  if (wxTextCtrl* text = GetTextCtrl()) text->DiscardEdits();
}
