// Drawing the images of the process-wide image pool: single images at a point
// or in a box, composites of two or three images, and state glyphs. Windows
// mix it in and answer getWnd, whose top-level window and DPI select the
// pool's image lists.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>

#include "qvcom/base/qvimageinfo.h"

class wxDC;
class wxImageList;
class wxWindow;

class IQVSharedImageList {
 public:
  // The busy animation: shown one after the other (frame counter modulo 8)
  // wherever a control shows that work is under way.
  static constexpr uint32_t m_nImageIDBusy[8] = {8120, 8135, 8150, 8165, 8180, 8195, 8210, 8225};

  virtual ~IQVSharedImageList() = default;
  virtual wxWindow* getWnd() const = 0;

  // The image's position in the pool's normal or small list (added on first
  // use; the same image keeps its position); -1 when it cannot be loaded.
  int getImage(uint32_t id, bool small) const;
  wxImageList* getImageList(bool small) const;
  int getStateImage(uint32_t id) const;
  wxImageList* getStateImageList() const;

  // The image by id at the point.
  void drawImage(wxDC& dc, uint32_t id, const wxPoint& at, bool small) const;
  // The image at a list position inside the box: at its left for align 0,
  // centred for 2, at its right otherwise; centred vertically (at the top
  // when the box is lower than the image); cut at the box's right edge.
  void drawImage(wxDC& dc, int position, const wxRect& box, int align, bool small) const;
  // A composite as the image info describes it.
  void drawImage(wxDC& dc, const ImageInfo& info, const wxRect& box) const;
  void drawStateImage(wxDC& dc, uint32_t id, const wxPoint& at) const;

  // The data-source state glyph: connected gives 8045 for side 0 and 8060
  // for any other; not connected gives 8030 with flag bit 1, else 8015.
  static uint32_t GetStateImageID(bool connected, unsigned side, unsigned long flags);
};
