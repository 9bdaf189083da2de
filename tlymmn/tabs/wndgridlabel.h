// A label hosted in a property-grid cell: lit under the mouse, an optional
// action on click and an optional context menu. The different-columns and
// updated-columns labels of a comparison view jump to their column in the
// view's display.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <string>

#include "qvcomu/controls/qvwnd.h"

class CQVWndPropertyGrid;

// What the labels ask of a comparison view: find a column in its display.
class IOstrelFindInDisplay {
 public:
  virtual ~IOstrelFindInDisplay() = default;
  virtual long FindInDisplay(unsigned side, unsigned column, bool select) = 0;
};

class CWndGridLabel : public CQVWnd {
 public:
  static constexpr uint32_t STYLE = 0x4000010D;

  explicit CWndGridLabel(CQVWndPropertyGrid* grid = nullptr);
  bool Create(wxWindow* parent, int id);

  void SetWindowTextA(const char* text);
  const std::string& GetText() const { return m_strText; }
  void SetMicroHelp(const char* text) { m_strMicroHelp = text ? text : ""; }
  void SetBkColor(int colorIndex) { m_nBkColor = colorIndex; }
  bool IsHover() const { return m_bHover; }
  CQVWndPropertyGrid* GetGrid() const { return m_pGrid; }

  virtual int GetMenuID() const { return 0; }
  virtual bool AllowAction() const { return false; }
  virtual wxColour GetHotLightColor() const { return *wxBLACK; }
  virtual wxColour GetTextColor() const;
  virtual void OnAction(uint32_t flags, const wxPoint& point) {}
  virtual void OnLButtonUp(uint32_t flags, const wxPoint& point);
  // The colour the text is drawn in now.
  wxColour GetDrawColor() const { return m_bHover && AllowAction() ? GetHotLightColor() : GetTextColor(); }

  void OnMouseEnter();
  void OnMouseLeave();

 protected:
  void OnPaintLabel(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnContext(wxContextMenuEvent& event);

 private:
  std::string m_strText;
  std::string m_strMicroHelp;
  CQVWndPropertyGrid* m_pGrid;
  int m_nBkColor;
  bool m_bHover = false;
  bool m_bLButtonDown = false;
  bool m_bStatusBarText = false;
};

// The different-columns summary: a click finds its column on side 0.
class CWndGridLabelDifCol : public CWndGridLabel {
 public:
  static constexpr int ID_MENU = 772;
  static constexpr int ID_FIND_IN_DISPLAY = 773;
  explicit CWndGridLabelDifCol(IOstrelFindInDisplay* view, CQVWndPropertyGrid* grid = nullptr);
  void SetCol(unsigned column) { m_nCol = column; }
  int GetMenuID() const override { return ID_MENU; }
  bool AllowAction() const override { return true; }
  wxColour GetHotLightColor() const override;
  void OnAction(uint32_t flags, const wxPoint& point) override;

 private:
  unsigned m_nCol = unsigned(-1);
  IOstrelFindInDisplay* m_pView;
};

// The updated-columns summary: a click finds the side's column.
class CWndGridLabelUpdCol : public CWndGridLabel {
 public:
  explicit CWndGridLabelUpdCol(IOstrelFindInDisplay* view, CQVWndPropertyGrid* grid = nullptr);
  void SetCol(unsigned first, unsigned second) {
    m_nFirst = first;
    m_nSecond = second;
  }
  int GetMenuID() const override { return CWndGridLabelDifCol::ID_MENU; }
  bool AllowAction() const override { return true; }
  wxColour GetHotLightColor() const override;
  void OnAction(uint32_t flags, const wxPoint& point) override;

 private:
  IOstrelFindInDisplay* m_pView;
  unsigned m_nFirst = 0, m_nSecond = 0;
};
