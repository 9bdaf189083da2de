// Where the parts of a pane's title bar go: the state glyph, the DBMS icon,
// the first and second texts with the login-ID icon between them, the item
// icon and the third text. Pure arithmetic over measured widths, so that the
// window only measures and draws.
#pragma once

#include <cstdint>
#include <vector>

// Ids of the title items; each side adds its side number (0 or 1).
enum TITLEITEM : uint32_t {
  TI_READONLY = 2150,
  TI_DBMS = 2152,
  TI_TEXT1 = 2154,
  TI_LOGINID = 2156,
  TI_TEXT2 = 2158,
  TI_ITEMICON = 2160,
  TI_TEXT3 = 2162,
};

struct tagTitleLayoutIn {
  // The title's rectangle in client coordinates.
  int left = 0, top = 0, right = 0, bottom = 0;
  // Image and text scale of the window.
  double f = 1.0, t = 1.0;
  int imgCx = 16, imgCy = 16, stCx = 12;
  // Width of 20 average characters: the most the first text gets.
  int maxFirst = 0;
  // Width of one blank in the title font.
  int blankCx = 0;
  bool hasState = false;     // a state glyph is drawn
  bool stateReadOnly = false;  // it is the side's read-only glyph
  bool showDbms = false;     // the DBMS icon option is on and the title has a DBMS image
  bool loginOption = false;  // the login-ID icon option is on
  bool noItemIcon = false;   // the title asks for no item icon (and no room for one)
  bool showItemIcon = false;  // the item icon option is on and the title has an image
  int itemImageCx = 0;       // width of the title's image information
  // Natural widths of the three texts (0: empty).
  int w1 = 0, w2 = 0, w3 = 0;
};

struct tagTitleBox {
  uint32_t id = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  // The width the item's text needs; a text box narrower than it is cut off.
  int need = 0;
  int Width() const { return right - left; }
  bool IsCut() const { return need > Width(); }
};

struct tagTitleLayout {
  std::vector<tagTitleBox> boxes;
  // Where images go and how far texts stay above the bottom.
  int imgTop = 0;
  int vm = 0;
  const tagTitleBox* Find(uint32_t id) const;
};

// The title's layout for a side; nothing when the rectangle is empty.
tagTitleLayout CalcTitleLayout(const tagTitleLayoutIn& in, unsigned side);
