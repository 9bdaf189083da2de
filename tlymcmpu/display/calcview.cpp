/*
 * Works out, from the client area and scale alone, where two panes, their titles and a status line
 * go, side by side or stacked. Heights for titles and status are taken off first, the panes share
 * the rest, and titles are then placed from the finished panes. The settings variant moves the
 * border between stacked panes afterwards.
 */
#include "tlymcmpu/display/calcview.h"

void CalcViewLayout(const tagCalcViewIn& in, tagCalcView& out) {
  out = tagCalcView();
  if (!in.ownerExists) return;
  const tagCalcRect& R = in.client;
  const int W = R.right - R.left;
  const double s = in.scale;
  // Each margin is cut to whole pixels by itself: a scale of 1.25 gives 1, 2, 3 and 5.
  const int m1 = int(s), m2 = int(2 * s), m3 = int(3 * s), m4 = int(4 * s);

  const bool above = in.allowTitles && in.titleMode == 1;
  const bool below = in.allowTitles && in.titleMode == 2;
  const bool titles = above || below;
  const int T = in.titleCy;
  const int S = in.statusShown ? in.statusCy : 0;

  int y0 = R.top + m2;
  int H = (R.bottom - R.top) - m2;
  if (titles) {
    // Stacked panes need a title row each, unless both titles share one.
    const int rows = (in.vertical || in.titlesSideBySide) ? 1 : 2;
    H -= rows * (T + m3);
    if (above) {
      y0 = R.top + m3 + T;
      H += m2;
    }
  }
  if (in.statusShown) {
    H -= S + m4;
    if (below) H += m1;
  }
  const int P = int(in.padMiddle * s);

  if (in.vertical) {
    const int w = (W - P - m4 - m1) / 2;
    if (in.pane0Exists) out.pane0 = {m1, y0, m1 + w, y0 + H};
    if (in.pane1Exists) out.pane1 = {m1 + w + P, y0, m1 + 2 * w + P, y0 + H};
  } else {
    H -= P;
    // The lower pane takes the odd pixel: 301 gives 150 and 151.
    const int h = H / 2, r = H - 2 * h;
    if (in.pane0Exists) out.pane0 = {m1, y0, W - m4, y0 + h};
    int top = y0 + h + P;
    if (titles && !in.titlesSideBySide) top += T + m3;
    if (in.pane1Exists) out.pane1 = {m1, top, W - m4, top + h + r};
  }
  if (in.statusShown) out.status = {m1, R.bottom - S, R.right - m4, R.bottom};

  if (!titles) return;
  auto titleOf = [&](const tagCalcRect& pane) {
    if (pane.IsEmpty()) return tagCalcRect();
    if (above) return tagCalcRect{pane.left, pane.top - m3 - T, pane.right, pane.top - m3};
    return tagCalcRect{pane.left, pane.bottom + m3, pane.right, pane.bottom + m3 + T};
  };
  out.title0 = titleOf(out.pane0);
  out.title1 = titleOf(out.pane1);
  if (in.titlesSideBySide && !in.vertical) {
    // Both titles on one row, split in two.
    const int tw = (W - P - m4 - m1) / 2;
    // The shared row lies above the upper pane or below the lower one.
    const tagCalcRect row = above ? out.title0 : (out.title1.IsEmpty() ? out.title0 : out.title1);
    if (!out.title0.IsEmpty() || !row.IsEmpty())
      out.title0 = out.pane0.IsEmpty() ? tagCalcRect() : tagCalcRect{row.left, row.top, row.left + tw, row.bottom};
    if (!out.title1.IsEmpty()) out.title1 = {tw + P + m1, row.top, tw + P + m1 + tw, row.bottom};
  }
}

// Gives both lists equal room below the header. Heights of 100 and 100, a gap of 5 and a header of
// 20 leave 177, so half is 88: the upper pane becomes 108 and the lower 97, odd pixel included.
void SplitStackedLists(tagCalcView& out, int headerCy) {
  if (out.pane0.IsEmpty() || out.pane1.IsEmpty()) return;
  const int h0 = out.pane0.Height(), h1 = out.pane1.Height();
  const int gap = out.pane1.top - out.pane0.bottom;
  // The 8 is in pixels: it is not scaled.
  const int total = h0 + h1 + gap - 8 - headerCy;
  const int half = total / 2, r = total - 2 * half;
  out.pane0.bottom = out.pane0.top + headerCy + half + (h0 != h1 ? r : 0);
  out.pane1.top = out.pane1.bottom - 8 - half - (h0 == h1 ? r : 0);
}

void CalcViewSettingsLayout(const tagCalcViewIn& in, bool hasHeader, int headerCy, tagCalcView& out) {
  CalcViewLayout(in, out);
  if (!in.vertical && hasHeader) SplitStackedLists(out, headerCy);
}
