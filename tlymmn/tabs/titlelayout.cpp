/*
 * Places the title parts from left to right with a running left edge that each part moves on by
 * its width and spacing. When the texts do not fit, the first two are narrowed so that the third
 * keeps its room.
 */
#include "tlymmn/tabs/titlelayout.h"

#include <algorithm>

const tagTitleBox* tagTitleLayout::Find(uint32_t id) const {
  for (const tagTitleBox& b : boxes)
    if (b.id == id) return &b;
  return nullptr;
}

tagTitleLayout CalcTitleLayout(const tagTitleLayoutIn& in, unsigned side) {
  tagTitleLayout out;
  if (in.right <= in.left || in.bottom <= in.top) return out;
  const double f = in.f;
  const int s2 = int(2 * f), s4 = int(4 * f);
  int left = in.left + int(0 * f);
  const int right = in.right - int(3 * f);
  const int height = in.bottom - in.top;
  // For a height of 24, an image of 16 and scale 1, vm is 5 and images start 4 below the top.
  out.vm = int(f) + (height - in.imgCy) / 2;
  out.imgTop = in.top + (height - in.imgCy) / 2;
  const int textBottom = in.bottom - out.vm;
  auto add = [&](uint32_t id, int l, int t, int r, int b, int need) {
    out.boxes.push_back(tagTitleBox{id + side, l, t, r, b, need});
  };

  if (in.hasState) {
    if (in.stateReadOnly) add(TI_READONLY, left, out.imgTop, left + in.stCx, out.imgTop + in.stCx, 0);
    left += in.stCx + int(f);
  }
  if (in.showDbms) {
    add(TI_DBMS, left, out.imgTop, left + in.imgCx, out.imgTop + in.imgCy, 0);
    left += in.imgCx + s4 + int(2 * f);
  }
  const int gap = int(in.blankCx * 1.7);
  if (in.w1 > 0 || in.w2 > 0) {
    const bool login = in.loginOption && in.w2 > 0;
    const int loginCx = login ? s4 + s2 + in.imgCx : 0;
    int w1 = std::min(in.w1, in.maxFirst), w2 = in.w2;
    const int g1 = w1 ? gap : 0, g2 = w2 ? gap : 0;
    const int need1 = g1 + w1 + g2 + loginCx + w2;
    const int keep = in.w3 + int(2 * in.t) + s4 + s2 + in.imgCx;
    if (need1 + keep > right - left) {
      const int r = right - keep - left;
      // With 200 free, gaps of 5, keep 84, no login icon and widths 20 and 100, r is 116, share
      // 106 and q 53. The first text stays at 20 and the second gets the remaining 86.
      if (r < 0 || r < need1) {
        // The third text keeps its room, but the first two never drop below
        // a quarter of what is free, shared equally.
        const int share = std::max(0, std::max(r, (right - left) / 4) - g1 - g2 - loginCx);
        const int n = (w1 ? 1 : 0) + (w2 ? 1 : 0);
        const int q = n ? share / n : 0;
        w1 = std::min(w1, q);
        if (w2 > q) w2 = share - w1;
      }
    }
    if (w1 > 0) {
      // The need is the natural width, so a text capped by maxFirst also reads as cut.
      add(TI_TEXT1, left, in.top, left + w1, textBottom, in.w1);
      left += w1 + gap;
    }
    if (login) {
      left += s2;
      add(TI_LOGINID, left, out.imgTop, left + in.imgCx, out.imgTop + in.imgCy, 0);
      left += in.imgCx + s4;
    }
    if (w2 > 0) {
      add(TI_TEXT2, left, in.top, left + w2, textBottom, in.w2);
      left += w2 + gap;
    }
  }
  if (!in.noItemIcon) {
    if (in.showItemIcon) {
      left += s2;
      add(TI_ITEMICON, left, out.imgTop, left + in.itemImageCx, out.imgTop + in.imgCy, 0);
    }
    // The icon's room is kept even when it is not drawn.
    left += in.itemImageCx + s4;
  }
  left += s2;
  // Without room left the box gets width 0, not a negative one.
  if (in.w3 > 0) add(TI_TEXT3, left, in.top, std::max(left, std::min(right, left + in.w3)), textBottom, in.w3);
  return out;
}
