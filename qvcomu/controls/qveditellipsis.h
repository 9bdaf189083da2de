// An edit with a "..." button at its right end, shown while it has the
// focus, that tells the parent when clicked (QVEVT_ELLIPSIS_CLICK); without
// the focus it shows its text shortened in the middle like a path. File and
// folder fields, value cells that open an editor. The text is typed into an
// edit inside it, in the pooled font, with the same context menu as CQVEdit.
#pragma once

#include <wx/control.h>
#include <wx/textctrl.h>

#include <cstdint>

class CQVEditEllipsis : public wxControl {
 public:
  // Construction style: a border around the edit; a read-only edit never
  // shows the button and is drawn as a plain edit.
  static constexpr uint32_t STYLE_BORDER = 0x1;
  static constexpr uint32_t STYLE_SHOW_READONLY_DISABLED = 0x2;
  static constexpr uint32_t NO_MENU = 0xFFFFFFFFu;
  static const char* const BUTTON_TEXT;

  explicit CQVEditEllipsis(uint32_t style = 0);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxString(), const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  // The edit the text is typed into.
  wxTextCtrl* GetEdit() const { return m_pEdit; }
  wxString GetValue() const { return m_pEdit->GetValue(); }
  void SetValue(const wxString& value);
  void ChangeValue(const wxString& value);
  void SetEditable(bool editable);
  bool IsEditable() const { return m_pEdit->IsEditable(); }
  bool Enable(bool enable = true) override;

  void SetMenuID(uint32_t id) { m_nMenuID = id; }
  uint32_t GetMenuID() const { return m_nMenuID; }
  int PopupMenu(const wxPoint& screenPoint);
  using wxControl::PopupMenu;

  virtual void DrawButton(wxDC& dc);
  virtual bool IsPointInButtonRect(const wxPoint& screenPoint) const;
  // The edit has the focus, is enabled, and is not read-only with
  // STYLE_SHOW_READONLY_DISABLED.
  virtual bool IsShowButton() const;

  // The parts, in client coordinates: where the text goes, and the button
  // (empty when there is no room for it).
  const wxRect& GetTextRect() const { return m_rcText; }
  const wxRect& GetButtonRect() const { return m_rcButton; }
  // What the edit shows without the focus.
  wxString GetShownText(wxDC& dc) const;
  bool HasBorder() const { return (m_nStyle & STYLE_BORDER) != 0; }
  bool IsHot() const { return m_bHot; }
  bool IsPressed() const { return m_bPressed; }

  bool AcceptsFocus() const override;

 protected:
  wxSize DoGetBestClientSize() const override;

 private:
  bool IsPlainReadOnly() const;
  void Relayout();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnEditSetFocus(wxFocusEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnDpiChanged(wxDPIChangedEvent& event);

  uint32_t m_nStyle;
  uint32_t m_nMenuID = NO_MENU;
  wxTextCtrl* m_pEdit = nullptr;
  wxRect m_rcText;
  wxRect m_rcButton;
  bool m_bTracking = false;
  bool m_bHot = false;
  bool m_bPressed = false;
};
