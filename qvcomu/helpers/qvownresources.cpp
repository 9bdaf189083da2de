/*
 * Supplies default menus, strings, a toolbar, cursors and command images for the shared controls,
 * filling only the numbers that are still free. Each kind is looked up first and registered just
 * when the lookup fails, since registering would replace an existing entry. The cursors are drawn
 * pixel by pixel and stored as encoded bitmaps. All of it runs once per process, so the lookups
 * see what was registered before the first call.
 */
#include "qvcomu/helpers/qvownresources.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>

#include <cmath>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvresource.h"

namespace {

// The loaded text is dropped; only whether the number is taken matters.
void StringIfMissing(uint32_t id, const char* text) {
  std::string have;
  if (!QVLoadString(id, have)) QVRegisterString(id, text);
}

// An image as the bytes of a resource.
std::vector<uint8_t> Encode(const wxImage& img) {
  // The toolkit's BMP handler is always present, so this does not depend on other image handlers
  // having been set up.
  wxMemoryOutputStream out;
  img.SaveFile(out, wxBITMAP_TYPE_BMP);
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  return data;
}

// A drag cursor, 32 x 32 with its hot spot at the arrow's tip (0, 0): the
// arrow with a page under it (move), with a plus (copy), or a barred circle
// (no drop).
enum class DragCursor { No, Move, Copy };
std::vector<uint8_t> CursorBitmap(DragCursor kind) {
  wxImage img(32, 32);
  img.SetRGB(wxRect(0, 0, 32, 32), 0xF0, 0xF0, 0xF0);
  // Row y spans x from 0 to y * 3 / 5 in whole numbers: row 5 is 4 pixels wide, the last row, 17,
  // is 11. The border is black, the inside white.
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x <= y * 3 / 5; ++x) {
      const bool edge = x == 0 || x == y * 3 / 5 || y == 17;
      img.SetRGB(x, y, edge ? 0 : 0xFF, edge ? 0 : 0xFF, edge ? 0 : 0xFF);
    }
  if (kind == DragCursor::No) {
    for (int y = 14; y < 32; ++y)
      for (int x = 12; x < 30; ++x) {
        // Distance from the centre (21, 23): the ring lies between 6.5 and 8.5, and the bar runs
        // where dx and dy nearly cancel out, from lower left to upper right.
        const double dx = x - 21, dy = y - 23, r = std::sqrt(dx * dx + dy * dy);
        if ((r >= 6.5 && r <= 8.5) || (r < 8.5 && std::abs(dx + dy) < 1.2)) img.SetRGB(x, y, 0xC0, 0, 0);
      }
    return Encode(img);
  }
  // Only the outline of the page is drawn, 12 by 10 pixels; its inside keeps the background grey.
  for (int y = 20; y < 30; ++y)
    for (int x = 10; x < 22; ++x)
      if (x == 10 || x == 21 || y == 20 || y == 29) img.SetRGB(x, y, 0, 0, 0);
  if (kind == DragCursor::Copy) {
    // The white square covers the page's lower right corner, so the plus, whose bars cross at (26,
    // 26), stands clear of the outline.
    img.SetRGB(wxRect(22, 22, 9, 9), 0xFF, 0xFF, 0xFF);
    img.SetRGB(wxRect(26, 23, 1, 7), 0, 0, 0);
    img.SetRGB(wxRect(23, 26, 7, 1), 0, 0, 0);
  }
  return Encode(img);
}

}  // namespace

void QVRegisterOwnResources() {
  static std::once_flag once;
  // Concurrent callers wait here until the first has finished, so the resources are in place for
  // whoever returns.
  std::call_once(once, [] {
    // The lookup builds a whole menu, which is discarded at once.
    if (!QVLoadPopupMenu(IDR_QV_SEARCH_MENU, 0)) {
      QVRegisterMenu(IDR_QV_SEARCH_MENU,
                     {{0, "Search", {{ID_QV_SEARCH_CLEAR, "C&lear", {}}, {0, "", {}}, {ID_QV_SEARCH_CLOSE, "&Close", {}}}}});
    }
    for (int id = ID_QV_SEARCH_TARGET_FIRST; id <= ID_QV_SEARCH_TARGET_LAST; ++id)
      StringIfMissing(uint32_t(id), "Select filter target");
    StringIfMissing(ID_QV_SEARCH_CLOSE, "Close filter on\nClose filter on");
    StringIfMissing(ID_QV_SEARCH_CLEAR, "Clear filter on");
    StringIfMissing(IDS_QV_SAVE_CHANGES_CAPTION, "Save Changes");
    StringIfMissing(IDS_QV_SAVE_CHANGES, "Changes were made.\nDo you want to save changes?");
    QVToolBarDef toolbar;
    if (!QVLoadToolBar(IDR_QV_SEARCH_TOOLBAR, toolbar))
      QVRegisterToolBar(IDR_QV_SEARCH_TOOLBAR, {uint32_t(ID_QV_SEARCH_CLOSE), uint32_t(ID_QV_SEARCH_PLACEHOLDER)});
    const std::pair<uint32_t, DragCursor> cursors[] = {
        {6032, DragCursor::No}, {6033, DragCursor::Move}, {6034, DragCursor::Copy}};
    // The bitmap is drawn only for a number that has no resource yet.
    for (const auto& [id, kind] : cursors)
      if (!plt::FindResource(id)) plt::RegisterResource(id, CursorBitmap(kind));
    // The search toolbar's buttons: close the filter; the search field.
    const std::pair<int, QVIconNames> images[] = {{ID_QV_SEARCH_CLOSE, {"window-close", "process-stop"}},
                                                  {ID_QV_SEARCH_CLEAR, {"edit-clear", "edit-delete"}},
                                                  {ID_QV_SEARCH_PLACEHOLDER, {"edit-find", "system-search"}}};
    for (const auto& [cmd, names] : images)
      if (!QVHasCommandImage(uint32_t(cmd))) QVRegisterCommandImage(uint32_t(cmd), names);
  });
}
