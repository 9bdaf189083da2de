// Lengths designed at 96 DPI as lengths in a window's own coordinates: the
// window's DPI scale (of CQVDpiInfo, so that a test can set the DPI) less
// what the toolkit already scales by itself.
#pragma once

class wxWindow;

// DPI / 96 and the image scale factor (1.0, 1.25, ... 5.0), in the window's
// coordinates.
double QVWndTextScale(const wxWindow* wnd);
double QVWndImageScale(const wxWindow* wnd);
// trunc(n x the text scale) and trunc(n x the image scale).
int QVWndScaleText(const wxWindow* wnd, double n);
int QVWndScaleImage(const wxWindow* wnd, double n);
// A length in the window's coordinates back at 96 DPI.
int QVWndScaleTextToBase(const wxWindow* wnd, int n);
// The classic window edge: two pixels at 96 DPI, at least one.
int QVWndEdge(const wxWindow* wnd);
