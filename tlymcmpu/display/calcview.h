// Where a comparison display puts its parts: the title and pane of each side
// and the status strip, for the two panes one above the other (Horizontal)
// or side by side (Vertical), titles above or below them, on one row or one
// per pane. Pure arithmetic, so that the display only gathers the sizes.
#pragma once

struct tagCalcRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const tagCalcRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Title of side 0, pane of side 0, title of side 1, pane of side 1, status
// strip; an empty rectangle is not placed.
struct tagCalcView {
  tagCalcRect title0, pane0, title1, pane1, status;
};

struct tagCalcViewIn {
  tagCalcRect client;
  double scale = 1.0;  // DPI / 96
  bool vertical = false;  // side by side; else one above the other
  bool ownerExists = true;
  bool allowTitles = true;
  int titleMode = 1;  // 0 none, 1 above, 2 below
  bool titlesSideBySide = false;
  int titleCy = 0;
  bool statusShown = false;  // a strip that exists and that the application shows
  int statusCy = 0;
  bool pane0Exists = true, pane1Exists = true;
  int padMiddle = 4;  // the display type's pad between the panes, at 96 DPI
};

void CalcViewLayout(const tagCalcViewIn& in, tagCalcView& out);

// The stacked settings lists: both panes re-split so that they show the same
// height of rows below side 0's header (headerCy; no header: unchanged).
void CalcViewSettingsLayout(const tagCalcViewIn& in, bool hasHeader, int headerCy, tagCalcView& out);
// The re-split alone, on a layout of two stacked panes.
void SplitStackedLists(tagCalcView& out, int headerCy);
