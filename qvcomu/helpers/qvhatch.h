// The hatch styles with which cells and rows are marked (a missing row, a
// placeholder column) and which the hatch-style picker offers: 53 styles,
// numbered 0 to 52, each an 8 × 8 pattern of foreground and background
// pixels that repeats across what it fills.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <array>
#include <cstdint>

class wxDC;

enum QVHatchStyle : int {
  QVHatchHorizontal = 0,
  QVHatchVertical,
  QVHatchForwardDiagonal,
  QVHatchBackwardDiagonal,
  QVHatchCross,
  QVHatchDiagonalCross,
  QVHatch05Percent,
  QVHatch10Percent,
  QVHatch20Percent,
  QVHatch25Percent,
  QVHatch30Percent,
  QVHatch40Percent,
  QVHatch50Percent,
  QVHatch60Percent,
  QVHatch70Percent,
  QVHatch75Percent,
  QVHatch80Percent,
  QVHatch90Percent,
  QVHatchLightDownwardDiagonal,
  QVHatchLightUpwardDiagonal,
  QVHatchDarkDownwardDiagonal,
  QVHatchDarkUpwardDiagonal,
  QVHatchWideDownwardDiagonal,
  QVHatchWideUpwardDiagonal,
  QVHatchLightVertical,
  QVHatchLightHorizontal,
  QVHatchNarrowVertical,
  QVHatchNarrowHorizontal,
  QVHatchDarkVertical,
  QVHatchDarkHorizontal,
  QVHatchDashedDownwardDiagonal,
  QVHatchDashedUpwardDiagonal,
  QVHatchDashedHorizontal,
  QVHatchDashedVertical,
  QVHatchSmallConfetti,
  QVHatchLargeConfetti,
  QVHatchZigZag,
  QVHatchWave,
  QVHatchDiagonalBrick,
  QVHatchHorizontalBrick,
  QVHatchWeave,
  QVHatchPlaid,
  QVHatchDivot,
  QVHatchDottedGrid,
  QVHatchDottedDiamond,
  QVHatchShingle,
  QVHatchTrellis,
  QVHatchSphere,
  QVHatchSmallGrid,
  QVHatchSmallCheckerBoard,
  QVHatchLargeCheckerBoard,
  QVHatchOutlinedDiamond,
  QVHatchSolidDiamond,
};
constexpr int QV_HATCH_STYLE_COUNT = 53;

// The style's rows, top first; bit 0x80 is a row's leftmost pixel, a set bit
// a foreground pixel. All zero for a style out of range.
std::array<uint8_t, 8> QVHatchPattern(int style);
// Whether the pixel at (x, y) of the device context's coordinates is a
// foreground pixel: the patterns are laid from the context's origin, so
// that neighbouring fills join seamlessly.
bool QVHatchIsForeground(int style, int x, int y);
// Fills the rectangle with the style's pattern in the two colours (fully
// opaque). Nothing for a style out of range.
void QVFillHatch(wxDC& dc, const wxRect& rect, int style, const wxColour& fore, const wxColour& back);
