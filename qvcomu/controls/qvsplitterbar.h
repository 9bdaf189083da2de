// A thin bar the user drags to move the boundary between two panes. While it
// is dragged a checkered bar follows the mouse over the parent; when the
// button is released the parent gets QVEVT_SPLITTER_MOVED with the new
// position (only when the bar really moved) and moves its panes and the bar.
#pragma once

#include <wx/window.h>

class wxPopupWindow;

class CQVSplitterBar : public wxWindow {
 public:
  // A horizontal bar moves up and down, a vertical one left and right.
  static constexpr int HORIZONTAL = 0;
  static constexpr int VERTICAL = 1;

  explicit CQVSplitterBar(int orientation);
  ~CQVSplitterBar() override;

  bool Create(const char* windowName, long style, const wxRect& rect, wxWindow* parent, wxWindowID id);
  // The bar goes no further than these positions in the parent; a maximum of
  // 0 sets no limit, the minimum always holds.
  void SetLimits(int minimum, int maximum);

  int GetOrientation() const { return m_nOrientation; }
  bool IsDragging() const { return m_bDragging; }
  // Where the bar would land, in the parent's client coordinates.
  const wxRect& GetDragRect() const { return m_rcDrag; }

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  // The checkered feedback over the parent, at the drag rectangle; its own
  // window, so that nothing of it stays behind on the panes.
  void ShowTracker();
  void HideTracker();
  void EndDrag();

  int m_nOrientation;
  int m_nMin = 0;
  int m_nMax = 0;
  wxRect m_rcDrag;
  bool m_bDragging = false;
  wxWindow* m_pParent = nullptr;
  wxPopupWindow* m_pTracker = nullptr;
};
