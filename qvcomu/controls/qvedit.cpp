/*
 * Gives a text field the pooled font, fetched again on each DPI change, and the window colour
 * without a frame, and shows a resource menu in place of the toolkit's context menu when one is
 * set.
 */
#include "qvcomu/controls/qvedit.h"

#include <wx/settings.h>

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvuimenu.h"

CQVEdit::CQVEdit() {
  Bind(wxEVT_CONTEXT_MENU, &CQVEdit::OnContextMenu, this);
  Bind(wxEVT_DPI_CHANGED, &CQVEdit::OnDpiChanged, this);
}

bool CQVEdit::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                     long style) {
  // No frame: nothing but the window colour around the text.
  if (!wxTextCtrl::Create(parent, id, value, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE)) return false;
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  UsePoolFont();
  return true;
}

void CQVEdit::UsePoolFont() {
  // Without a pooled font the current one stays. Create calls this only after the window exists,
  // as the font is chosen for that window.
  if (const wxFont* font = CQVFontPool::Get().GetFont(this, FONTTYPE::Normal)) SetFont(*font);
  Refresh();
}

int CQVEdit::PopupMenu(const wxPoint& screenPoint) { return QVTrackPopupMenu(this, m_nMenuID, screenPoint); }

void CQVEdit::OnContextMenu(wxContextMenuEvent& event) {
  SetFocus();
  // Without a menu of its own the toolkit shows the edit's menu.
  if (PopupMenu(QVContextMenuPoint(this, event.GetPosition())) < 0) event.Skip();
}

void CQVEdit::OnDpiChanged(wxDPIChangedEvent& event) {
  event.Skip();
  UsePoolFont();
}
