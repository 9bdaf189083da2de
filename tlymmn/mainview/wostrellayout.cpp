#include "tlymmn/mainview/wostrellayout.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

namespace {

struct Frame {
  int W, H, p, X, M;
};

Frame FrameOf(const tagViewLayoutIn& in) {
  const double s = in.m_dScale;
  Frame f;
  f.W = in.m_cx - ScaleTrunc(2, s) - ScaleTrunc(4, s);
  f.H = in.m_cy - ScaleTrunc(2, s) - ScaleTrunc(4, s);
  f.p = ScaleTrunc(4, s);
  f.X = in.m_nStartCx + 2 * f.p;
  f.M = f.W - in.m_nEndCx - f.X - f.p;
  return f;
}

// A pane or bar at its place, with no negative size: a client area smaller
// than the panes (the view's first size, before the frame gives it its own)
// leaves a pane that does not fit empty.
wxRect Pane(int x, int y, int cx, int cy) { return wxRect(x, y, std::max(cx, 0), std::max(cy, 0)); }

}  // namespace

tagViewLayout CalcViewLayout(const tagViewLayoutIn& in) {
  const Frame f = FrameOf(in);
  tagViewLayout out;
  out.m_nLowerCy = in.m_nLowerCy;
  int mainCy = f.H;
  if (in.m_bShowLower) {
    mainCy = f.H - f.p - out.m_nLowerCy;
    if (mainCy < in.m_nMainMinCy) {
      // The main tab keeps its minimum: the lower pane gives way, down to 0.
      out.m_nLowerCy = f.H - in.m_nMainMinCy - f.p;
      if (out.m_nLowerCy < 0) {
        out.m_nLowerCy = 0;
        out.m_bLowerReset = true;
      }
      mainCy = f.H - f.p - out.m_nLowerCy;
    }
  }
  out.m_rcTree = Pane(f.p, f.p, in.m_nStartCx, f.H - f.p);
  out.m_rcStartBar = Pane(f.p + in.m_nStartCx, f.p, f.p, f.H);
  out.m_rcMain = Pane(f.X, f.p, f.M, mainCy);
  out.m_rcLowerBar = Pane(f.X, f.p + mainCy, f.M, f.p);
  out.m_rcLower = Pane(f.X, 2 * f.p + mainCy, f.M, out.m_nLowerCy);
  out.m_rcEndBar = Pane(f.X + f.M, f.p, f.p, f.H);
  out.m_rcSide = Pane(f.W - in.m_nEndCx, f.p, in.m_nEndCx, f.H);

  out.m_nStartMin = f.p + in.m_nTreeMinCx;
  out.m_nStartMax = f.W - in.m_nEndCx - f.p - ScaleTrunc(2, in.m_dScale) - in.m_nMainMinCx;
  out.m_nLowerMin = f.p + in.m_nMainMinCy;
  out.m_nLowerMax = f.H - 2 * f.p - in.m_nLowerMinCy;
  out.m_nEndMin = f.X + in.m_nMainMinCx;
  out.m_nEndMax = f.W - in.m_nSideMinCx;
  return out;
}

int StartCxFromBar(const tagViewLayoutIn& in, int position) { return position - FrameOf(in).p; }

int EndCxFromBar(const tagViewLayoutIn& in, int position) {
  // The end bar lies at W - end width - p.
  const Frame f = FrameOf(in);
  return f.W - f.p - position;
}

int LowerCyFromBar(const tagViewLayoutIn& in, int position) {
  // The lower bar lies at H - lower height.
  return FrameOf(in).H - position;
}

std::string OstrelMonitorSection(const wxWindow* wnd) {
  std::string section = "window\\Frame\\";
  int n = wnd ? wxDisplay::GetFromWindow(wnd) : wxNOT_FOUND;
  if (n == wxNOT_FOUND) n = 0;
  std::string name;
  if (unsigned(n) < wxDisplay::GetCount()) name = wxDisplay(unsigned(n)).GetName().utf8_string();
  // A display without a name is known by its number.
  if (name.empty()) name = "DISPLAY" + std::to_string(n + 1);
  for (char& c : name)
    if (c == '\\' || c == '[' || c == ']' || c == '\n' || c == '\r') c = '_';
  return section + name;
}
