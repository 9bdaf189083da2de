// Where the main view puts its five panes and three splitter bars, and how
// far each bar may be dragged: plain arithmetic on the client size, the
// pane sizes and the panes' minimum sizes, all in the view's pixels.
#pragma once

#include <wx/gdicmn.h>

#include <string>

class wxWindow;

struct tagViewLayoutIn {
  int m_cx = 0, m_cy = 0;  // client size
  double m_dScale = 1.0;   // DPI / 96
  int m_nStartCx = 0, m_nEndCx = 0, m_nLowerCy = 0;
  bool m_bShowLower = true;
  // Minimum sizes, already scaled.
  int m_nTreeMinCx = 0, m_nMainMinCx = 0, m_nMainMinCy = 0, m_nSideMinCx = 0, m_nLowerMinCy = 0;
};

struct tagViewLayout {
  wxRect m_rcTree, m_rcStartBar, m_rcMain, m_rcLowerBar, m_rcLower, m_rcEndBar, m_rcSide;
  // The lower height after fitting; m_bLowerReset when it had to become 0
  // (its stored value is then forgotten).
  int m_nLowerCy = 0;
  bool m_bLowerReset = false;
  // Drag limits of the start, lower and end bars (minimum, maximum).
  int m_nStartMin = 0, m_nStartMax = 0, m_nLowerMin = 0, m_nLowerMax = 0, m_nEndMin = 0, m_nEndMax = 0;
};

tagViewLayout CalcViewLayout(const tagViewLayoutIn& in);

// The pane size a bar dropped at `position` gives (the inverse of the
// layout, so that dropping a bar where it lies changes nothing).
int StartCxFromBar(const tagViewLayoutIn& in, int position);
int EndCxFromBar(const tagViewLayoutIn& in, int position);
int LowerCyFromBar(const tagViewLayoutIn& in, int position);

// trunc(n x scale).
inline int ScaleTrunc(double n, double scale) { return int(n * scale); }

// The profile section of the monitor that shows the window:
// "window\Frame\" and the monitor's device name.
std::string OstrelMonitorSection(const wxWindow* wnd);
