// A single-line edit in the pooled font of its DPI, without a border colour,
// with a context menu chosen by resource id (the toolkit's own edit menu
// without one).
#pragma once

#include <wx/textctrl.h>

#include <cstdint>

class CQVEdit : public wxTextCtrl {
 public:
  static constexpr uint32_t NO_MENU = 0xFFFFFFFFu;

  CQVEdit();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxString(), const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  void SetMenuID(uint32_t id) { m_nMenuID = id; }
  uint32_t GetMenuID() const { return m_nMenuID; }
  // Opens the menu at the screen point, owned by the main window; -1 when
  // the edit has no menu, else 0 once it closed.
  int PopupMenu(const wxPoint& screenPoint);
  using wxTextCtrl::PopupMenu;

 private:
  void OnContextMenu(wxContextMenuEvent& event);
  void OnDpiChanged(wxDPIChangedEvent& event);
  void UsePoolFont();

  uint32_t m_nMenuID = NO_MENU;
};
