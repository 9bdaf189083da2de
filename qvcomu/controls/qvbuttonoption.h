// A push button with a drop-down part on its right: a click on the text part
// is an ordinary button click (wxEVT_BUTTON to the parent), a click on the
// arrow part opens a menu under the button whose commands reach the parent.
#pragma once

#include <wx/control.h>

#include <cstdint>

class wxMenu;

class CQVButtonOption : public wxControl {
 public:
  static constexpr uint32_t NO_MENU = 0xFFFFFFFFu;

  CQVButtonOption() : CQVButtonOption(NO_MENU) {}
  explicit CQVButtonOption(uint32_t menuId);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  // The menu resource whose first popup the arrow opens (NO_MENU: none).
  void SetMenuID(uint32_t id) { m_nMenuID = id; }
  uint32_t GetMenuID() const { return m_nMenuID; }
  // Called with the menu before it opens; tells the parent (QVEVT_POPUP_MENU
  // at the point (0, 0)), which may adjust it.
  virtual void OnPrePopupMenu(wxMenu* menu);

  // The parts as last laid out, in client coordinates.
  const wxRect& GetArrowRect() const { return m_rcArrow; }
  const wxRect& GetTextRect() const { return m_rcText; }
  bool IsHot() const { return m_bHot; }
  bool IsMenuOpen() const { return m_bMenuOpen; }

  // The width of the arrow part for a content width: 12 percent of it, at
  // least 11 pixels (at 96 DPI).
  int GetArrowWidth(int contentWidth) const;

  bool AcceptsFocus() const override { return true; }

 protected:
  virtual void DrawItem(wxDC& dc);
  // Opens the menu under the button; nothing without a menu.
  void PopupMenu();
  using wxControl::PopupMenu;
  wxSize DoGetBestClientSize() const override;

 private:
  void LayoutParts(const wxRect& content);
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void Click();

  uint32_t m_nMenuID;
  bool m_bHot = false;
  bool m_bMenuOpen = false;
  bool m_bPressed = false;  // an ordinary click is under way
  wxRect m_rcArrow;
  wxRect m_rcText;
  wxRect m_rcFace;
};
