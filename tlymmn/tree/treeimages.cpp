#include "tlymmn/tree/treeimages.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kMask{0xF0, 0xF0, 0xF0};

std::vector<uint8_t> Encode(wxImage& img) {
  // The smallest compression state: the pictures are encoded at the first
  // start of a tree, each a few hundred bytes, and the default state costs
  // more memory per picture than the pictures themselves.
  img.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_MEM_LEVEL, 1);
  wxMemoryOutputStream out;
  img.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  return data;
}

// A state glyph (12 x 16) at every DPI step: a dot on the left half for
// side 0, the right half for side 1, in the colour of the side's state. The
// tree draws both sides' glyphs at one place, so the two dots side by side
// tell each side's state apart at a glance.
void RegisterGlyph(uint32_t id, Rgb colour, int side) {
  for (uint32_t step = 0; step < 12; ++step) {
    if (plt::FindResource(id + step)) continue;
    const double f = CQVDpiInfo::imageScaleFactors[step];
    const int pw = int(std::lround(12 * f)), ph = int(std::lround(16 * f));
    wxImage img(pw, ph);
    const double cx = side == 0 ? 3.5 : 8.5, cy = 8.5;
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        const double ux = int(x / f), uy = int(y / f);
        const bool in = (ux - cx) * (ux - cx) + (uy - cy) * (uy - cy) <= 6.5;
        const Rgb c = in ? colour : kMask;
        img.SetRGB(x, y, c.r, c.g, c.b);
      }
    plt::RegisterResource(id + step, Encode(img));
  }
}

// The picture of a database product: a server, a file on a disk, a sheet or
// a text, as the product keeps its data.
QVIconNames DbmsNames(const DBMSTYPE& d) {
  const char* name = d.GetShortName();
  auto is = [name](const char* n) { return name && std::strcmp(name, n) == 0; };
  if (is("Excel") || is("GoogleSheets")) return {"x-office-spreadsheet", "network-server"};
  if (is("Text")) return {"text-x-generic", "drive-harddisk"};
  if (is("SQLite") || is("Access") || is("dBASE") || is("DBISAM") || is("FileMaker") || is("Firebird"))
    return {"drive-harddisk", "network-server"};
  return {"network-server", "drive-harddisk"};
}

}  // namespace

namespace {
std::vector<uint32_t>& ThemeIds() {
  static std::vector<uint32_t> ids;
  return ids;
}
}  // namespace

std::vector<uint32_t> GetTreeImageIds() {
  RegisterTreeImages();
  std::vector<uint32_t> ids = ThemeIds();
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

void RegisterTreeImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // Each node kind and each tab by meaning; the second id of a pair is the
    // kind's small picture.
    const struct {
      uint32_t id;
      QVIconNames names;
    } kinds[] = {
        {15525, {"user-desktop", "computer"}},                  // the workspace
        {15540, {"folder"}},                                    // a folder of comparisons
        {15555, {"folder-saved-search", "folder"}},             // a folder the tree makes itself
        {15765, {"folder"}},
        {15780, {"view-list", "view-list-bullet"}},             // a list of objects
        {15570, {"x-office-spreadsheet"}},                      // tables and views
        {15585, {"x-office-spreadsheet"}},
        {15600, {"x-office-spreadsheet-template", "x-office-spreadsheet"}},  // views
        {15615, {"x-office-spreadsheet-template", "x-office-spreadsheet"}},
        {15975, {"applications-system", "x-office-spreadsheet"}},            // system tables
        {15990, {"applications-system", "x-office-spreadsheet"}},
        {16005, {"preferences-system", "x-office-spreadsheet-template"}},    // system views
        {16020, {"preferences-system", "x-office-spreadsheet-template"}},
        {16035, {"emblem-symbolic-link", "insert-link"}},                    // synonyms
        {16050, {"emblem-symbolic-link", "insert-link"}},
        {15360, {"format-justify-left", "view-list"}},                       // columns
        {15375, {"dialog-password", "changes-prevent"}},                     // primary keys
        {15390, {"view-sort-ascending"}},                                    // indexes
        {15480, {"view-sort-descending", "view-sort-ascending"}},
        {15405, {"insert-link", "emblem-symbolic-link"}},                    // foreign keys
        {15435, {"changes-prevent", "system-lock-screen"}},                  // permissions
        {15450, {"emblem-ok", "emblem-default"}},                            // check constraints
        {15465, {"weather-storm", "media-flash"}},                           // triggers
        {15660, {"text-x-script", "application-x-executable"}},              // procedures
        {15675, {"text-x-script", "application-x-executable"}},
        {15690, {"format-justify-left", "view-list"}},                       // procedure columns
        {15885, {"format-justify-left", "view-list"}},
        {15735, {"accessories-calculator", "view-list-ordered"}},            // sequences: numbers made in turn
        {15750, {"accessories-calculator", "view-list-ordered"}},
        {15630, {"system-search", "edit-find"}},                             // queries
        {15645, {"system-search", "edit-find"}},
        {16170, {"font-x-generic", "format-text-plaintext"}},                // data types
        {16575, {"x-office-document", "text-x-generic"}},                    // a comparison's data
        {16590, {"view-list-bullet", "view-list"}},                          // a comparison's items
        {1, {"text-x-script", "application-x-executable"}},                  // a procedure's own kind
        {8000, {"x-office-document", "text-x-generic"}},
        {15495, {"network-offline", "network-server"}},                      // databases not connected
        {15510, {"network-offline", "network-server"}},
        {16530, {"media-playback-start"}},                                   // a task of the node runs
        {16545, {"alarm", "appointment-soon"}},                              // the node is scheduled
        // The status bar's marks: ready, busy, a task runs, a command-line run,
        // schedules waiting, and the mark over a side not connected.
        {16455, {"emblem-default", "emblem-ok"}},
        {16470, {"content-loading", "image-loading"}},
        {16485, {"media-playback-start"}},
        {16560, {"utilities-terminal", "application-x-executable"}},
        {16515, {"alarm", "appointment-soon"}},
        {16440, {"action-unavailable", "process-stop"}},
        // Tabs: the explorer, the lower views, a page that is being saved.
        {15795, {"system-file-manager", "folder-open"}},
        {15810, {"dialog-information"}},
        {15825, {"emblem-system", "preferences-system"}},
        {15840, {"text-x-script", "text-x-generic"}},
        {15855, {"document-properties"}},
        {16725, {"document-save"}},
        {16740, {"document-save-as", "document-save"}},
    };
    for (const auto& kind : kinds) {
      QVRegisterThemeImage(kind.id, kind.names);
      ThemeIds().push_back(kind.id);
    }
    for (const DBMSTYPE* d : DBMSTYPE::GetValues()) {
      const uint32_t id = d->GetImageID();
      if (id == static_cast<uint32_t>(-1) || id == 0) continue;
      QVRegisterThemeImage(id, DbmsNames(*d));
      QVRegisterThemeImage(id + 15, DbmsNames(*d));
      ThemeIds().push_back(id);
      ThemeIds().push_back(id + 15);
    }
    // The busy animation: the theme's refresh arrows turned by an eighth of a
    // turn per frame.
    for (int frame = 0; frame < 8; ++frame) {
      QVRegisterThemeImage(8120 + 15 * uint32_t(frame), {"view-refresh", "process-working"}, 16, 16, frame * M_PI / 4);
      ThemeIds().push_back(8120 + 15 * uint32_t(frame));
    }
    // State glyphs: not connected, flagged, connected read-only per side.
    RegisterGlyph(8015, {0xB0, 0xB0, 0xB0}, 0);
    RegisterGlyph(8030, {0xC0, 0x30, 0x30}, 0);
    RegisterGlyph(8045, {0xD0, 0x90, 0x20}, 0);
    RegisterGlyph(8060, {0xD0, 0x90, 0x20}, 1);
  });
}
