/*
 * Looks images up in the process-wide pool for the window that getWnd names and draws them from
 * the pool's lists. The simple overloads fetch a list and a position and draw once; the composite
 * overload places up to three images in a box, using the normal and small lists together. A
 * position belongs to the list of its own size, so the two must be asked for with the same small
 * flag.
 */
#include "qvcomu/controls/qvsharedimagelist.h"

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/window.h>

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvuiwnd.h"

namespace {

// A missing list or a negative position draws nothing, so an image that could not be loaded is
// passed over without stopping the rest of a composite.
void DrawAt(wxImageList* list, int position, wxDC& dc, int x, int y) {
  if (list && position >= 0) list->Draw(position, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

}  // namespace

int IQVSharedImageList::getImage(uint32_t id, bool small) const {
  return CQVImagePool::get().getImage(getWnd(), id, small);
}

wxImageList* IQVSharedImageList::getImageList(bool small) const {
  return CQVImagePool::get().getImageList(getWnd(), small);
}

int IQVSharedImageList::getStateImage(uint32_t id) const { return CQVImagePool::get().getStateImage(getWnd(), id); }

wxImageList* IQVSharedImageList::getStateImageList() const { return CQVImagePool::get().getStateImageList(getWnd()); }

void IQVSharedImageList::drawImage(wxDC& dc, uint32_t id, const wxPoint& at, bool small) const {
  DrawAt(getImageList(small), getImage(id, small), dc, at.x, at.y);
}

void IQVSharedImageList::drawImage(wxDC& dc, int position, const wxRect& box, int align, bool small) const {
  wxImageList* list = getImageList(small);
  if (!list || position < 0) return;
  const wxSize size = list->GetSize();
  // Any align but 0 and 2 becomes 1, so 5 is drawn at the right.
  DrawImage(dc, *list, position, box, align == 0 || align == 2 ? align : 1, size.x, size.y);
}

void IQVSharedImageList::drawImage(wxDC& dc, const ImageInfo& info, const wxRect& box) const {
  const uint32_t flags = info.getFlags();
  // No flags means one normal image at the box's corner, whatever the box's height.
  if (flags == 0) {
    drawImage(dc, info.getImageID(), box.GetTopLeft(), false);
    return;
  }
  if (box.height <= 0) return;
  wxImageList* normal = getImageList(false);
  wxImageList* small = getImageList(true);
  if (!normal || !small) return;
  const bool firstSmall = info.isSmall(0), secondSmall = info.isSmall(1);
  const int first = getImage(info.getImageID(), firstSmall);
  const int second = getImage(info.getImageID2(), secondSmall);
  // Without an extra image the position is -1, which DrawAt ignores at the end.
  const int extra = info.hasExtra() ? getImage(info.getImageIDExtra(), false) : -1;
  wxImageList* firstList = firstSmall ? small : normal;
  wxImageList* secondList = secondSmall ? small : normal;

  const wxSize n = normal->GetSize(), s = small->GetSize();
  // The image scale in this window's coordinates: the DPI's scale less what
  // the toolkit scales by itself.
  const wxWindow* wnd = getWnd();
  const double scale = CQVDpiInfo(wnd).getScaleFactor() / CQVDpiInfo::getToolkitScale(wnd);
  // Fractions are cut off: a scale of 1.5 gives offsets of 1 and 3.
  const int s1 = int(scale), s2 = int(2 * scale);
  const int left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height;

  if (info.isNormSmall()) {
    DrawAt(firstList, first, dc, left, top);
    // The small image goes to the lower left of the normal one: with heights 32 and 16 at scale 1,
    // it starts 32 - 1 - 16 = 15 below the top.
    DrawAt(secondList, second, dc, left, top + n.y - s1 - s.y);
  } else if (info.isNormNorm()) {
    DrawAt(firstList, first, dc, left, top);
    DrawAt(secondList, second, dc, left, top);
  } else if (info.isSideOnly()) {
    if (flags == ImageInfo::Side) DrawAt(firstList, first, dc, left, top + s2);
    else DrawAt(firstList, first, dc, right - s.x, bottom - s2 - s.y);
  } else if (flags & ImageInfo::Small) {
    DrawAt(firstList, first, dc, left + (n.x - s.x) / 2, top + (n.y - s.y) / 2);
  } else {
    // The remaining pairs lie diagonally, the first at the upper left and the second at the lower
    // right.
    DrawAt(firstList, first, dc, left, top + s2);
    DrawAt(secondList, second, dc, right - s.x, bottom - s2 - s.y);
  }
  // Drawn last so that it lies over the others.
  DrawAt(normal, extra, dc, left, top);
}

void IQVSharedImageList::drawStateImage(wxDC& dc, uint32_t id, const wxPoint& at) const {
  DrawAt(getStateImageList(), getStateImage(id), dc, at.x, at.y);
}

uint32_t IQVSharedImageList::GetStateImageID(bool connected, unsigned side, unsigned long flags) {
  if (connected) return side == 0 ? 8045 : 8060;
  return (flags & 1) ? 8030 : 8015;
}
