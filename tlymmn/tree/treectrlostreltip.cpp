// The workspace tree's item tooltips: shown at once over the item's label,
// in the tree's font, so that the text appears to grow out of the label
// rather than beside the cursor.
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "qvcomu/helpers/qvwndscale.h"
#include "tlymmn/tree/treectrlostrel.h"

namespace {
// The tip stays up this long unless the mouse leaves the item first.
constexpr int kTipAutoPopMs = 32767;
}  // namespace

wxPoint CTreeCtrlOstrel::GetToolTipTextPos(const wxTreeItemId& item) const {
  wxRect rc;
  if (!item.IsOk() || !GetBoundingRect(item, rc, true)) return wxDefaultPosition;
  wxPoint at = ClientToScreen(rc.GetTopLeft());
  at.x += QVWndEdge(this);
  at.y += 1;
  return at;
}

void CTreeCtrlOstrel::ShowItemToolTip(const wxTreeItemId& item) {
  std::string text;
  const wxPoint at = GetToolTipTextPos(item);
  if (!item.IsOk() || at == wxDefaultPosition || !GetItemToolTip(item, text)) {
    HideItemToolTip();
    return;
  }
  if (!m_pTip) {
    m_pTip = new wxPopupWindow(this, wxBORDER_SIMPLE);
    m_pTipText = new wxStaticText(m_pTip, wxID_ANY, wxString());
    m_pTip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    m_pTipText->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTipText, 0, wxALL, FromDIP(2));
    m_pTip->SetSizer(sizer);
  }
  m_pTipText->SetFont(GetFont());
  // One line per line of the text: no wrapping however long.
  m_pTipText->SetLabelText(wxString::FromUTF8(text));
  m_pTip->Layout();
  m_pTip->GetSizer()->Fit(m_pTip);
  // The window goes where its text lands on the label.
  const wxPoint textOffset = m_pTipText->GetPosition() + wxPoint(m_pTip->GetClientAreaOrigin());
  const wxSize border = m_pTip->GetSize() - m_pTip->GetClientSize();
  m_pTip->Move(at - textOffset - wxPoint(border.x / 2, border.y / 2));
  m_hTipItem = item;
  m_pTip->Show();
  m_timerTip.StartOnce(kTipAutoPopMs);
}

void CTreeCtrlOstrel::HideItemToolTip() {
  m_timerTip.Stop();
  m_hTipItem = wxTreeItemId();
  if (m_pTip && m_pTip->IsShown()) m_pTip->Hide();
}

wxWindow* CTreeCtrlOstrel::GetToolTipWindow() const { return m_pTip && m_pTip->IsShown() ? m_pTip : nullptr; }

wxString CTreeCtrlOstrel::GetToolTipWindowText() const { return m_pTipText ? m_pTipText->GetLabelText() : wxString(); }

wxPoint CTreeCtrlOstrel::GetToolTipWindowTextPos() const {
  return m_pTip ? m_pTipText->GetScreenPosition() : wxDefaultPosition;
}

void CTreeCtrlOstrel::OnGetToolTip(wxTreeEvent& e) {
  // Items with a tip of their own get it over the label; the control's
  // built-in tip then says nothing, so that only one shows.
  std::string text;
  if (GetItemToolTip(e.GetItem(), text)) {
    ShowItemToolTip(e.GetItem());
    e.Veto();
    return;
  }
  HideItemToolTip();
  e.Skip();
}

void CTreeCtrlOstrel::OnToolTipMotion(wxMouseEvent& e) {
  e.Skip();
  if (!m_hTipItem.IsOk()) return;
  int flags = 0;
  if (HitTest(e.GetPosition(), flags) != m_hTipItem) HideItemToolTip();
}

void CTreeCtrlOstrel::OnToolTipLeave(wxMouseEvent& e) {
  e.Skip();
  HideItemToolTip();
}
