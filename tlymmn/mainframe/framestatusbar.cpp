/*
 * Keeps status bar panes addressed by id over a toolkit bar that knows only positions.
 * SetIndicators fixes the order, and IndexOf turns an id into its field. Texts, styles and widths
 * are stored by id, so they outlast a rebuild with other panes.
 */
#include "tlymmn/mainframe/framestatusbar.h"

#include <wx/dcclient.h>

#include <algorithm>

CFrameStatusBarBasic::CFrameStatusBarBasic(wxWindow* parent, wxWindowID id)
    : wxStatusBar(parent, id, wxSTB_DEFAULT_STYLE) {}

int CFrameStatusBarBasic::IndexOf(uint32_t id) const {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  return it == m_ids.end() ? -1 : int(it - m_ids.begin());
}

bool CFrameStatusBarBasic::SetIndicators(const std::vector<uint32_t>& ids) {
  if (ids.empty()) return false;
  // The ids and the field count must be in place before texts and widths are set by position.
  m_ids = ids;
  SetFieldsCount(int(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    auto it = m_texts.find(ids[i]);
    SetStatusText(it == m_texts.end() ? wxString() : wxString::FromUTF8(it->second), int(i));
  }
  ApplyWidths();
  return true;
}

void CFrameStatusBarBasic::SetPaneText(uint32_t id, const std::string& text) {
  m_texts[id] = text;
  if (int i = IndexOf(id); i >= 0) SetStatusText(wxString::FromUTF8(text), i);
}

std::string CFrameStatusBarBasic::GetPaneText(uint32_t id) const {
  // Reads the field on the bar, so a pane not shown now gives an empty text even if one is stored.
  int i = IndexOf(id);
  return i < 0 ? std::string() : GetStatusText(i).utf8_string();
}

uint32_t CFrameStatusBarBasic::GetPaneStyle(uint32_t id) const {
  auto it = m_styles.find(id);
  return it == m_styles.end() ? 0 : it->second;
}

void CFrameStatusBarBasic::AdjustIndicatorWidth(uint32_t id) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const std::string text = GetPaneText(id);
  m_widths[id] = dc.GetTextExtent(wxString::FromUTF8(text)).x + FromDIP(16);
  ApplyWidths();
}

void CFrameStatusBarBasic::ApplyWidths() {
  // The message pane takes what the others leave.
  std::vector<int> widths(m_ids.size(), FromDIP(60));
  for (size_t i = 0; i < m_ids.size(); ++i) {
    // The toolkit takes a negative width as a share of the remaining space and a positive one as
    // pixels.
    if (m_ids[i] == 0) widths[i] = -1;
    else if (auto it = m_widths.find(m_ids[i]); it != m_widths.end()) widths[i] = it->second;
  }
  SetStatusWidths(int(widths.size()), widths.data());
}
