#include "tlymmn/tree/treeimages.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/ui/qvdpi.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kMask{0xF0, 0xF0, 0xF0};
constexpr Rgb kInk{0x40, 0x40, 0x40};

// A picture drawn on a grid of `w` x `h` units: the colour of a unit.
using Painter = std::function<Rgb(int x, int y)>;

std::vector<uint8_t> Encode(wxImage& img) {
  // The smallest compression state: hundreds of pictures are encoded at the
  // first start of a tree, each a few hundred bytes, and the default state
  // costs more memory per picture than the pictures themselves.
  img.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_MEM_LEVEL, 1);
  wxMemoryOutputStream out;
  img.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  return data;
}

// The picture at every DPI step: id + step, each drawn at its own size.
void Register(uint32_t id, int w, int h, const Painter& paint) {
  for (uint32_t step = 0; step < 12; ++step) {
    if (plt::FindResource(id + step)) continue;
    const double f = CQVDpiInfo::imageScaleFactors[step];
    const int pw = int(std::lround(w * f)), ph = int(std::lround(h * f));
    wxImage img(pw, ph);
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        const Rgb c = paint(int(x / f), int(y / f));
        img.SetRGB(x, y, c.r, c.g, c.b);
      }
    plt::RegisterResource(id + step, Encode(img));
  }
}

bool In(int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; }

Painter Folder(Rgb body, bool outline) {
  return [=](int x, int y) {
    const bool tab = In(x, y, 1, 3, 6, 4);
    const bool box = In(x, y, 1, 5, 14, 13);
    if (!tab && !box) return kMask;
    const bool edge = x == 1 || x == 14 || y == 13 || y == 5 || (tab && (y == 3 || x == 6));
    if (edge) return Rgb{0x80, 0x60, 0x10};
    return outline ? kMask : body;
  };
}

// A database drum; `shade` tells the database kinds apart.
Painter Drum(Rgb body) {
  return [=](int x, int y) {
    const double dx = (x - 7.5) / 6.5;
    if (std::abs(dx) > 1 || y < 1 || y > 14) return kMask;
    const double cap = 2 * std::sqrt(1 - dx * dx);
    if (y < 3 - cap || y > 12 + cap) return kMask;
    const bool top = y <= 3 + cap && y >= 3 - cap;
    if (top && y <= 3) return Rgb{uint8_t(std::min(255, body.r + 70)), uint8_t(std::min(255, body.g + 70)),
                                  uint8_t(std::min(255, body.b + 70))};
    return body;
  };
}

Painter Table(Rgb head) {
  return [=](int x, int y) {
    if (!In(x, y, 1, 2, 14, 13)) return kMask;
    if (y <= 4) return head;
    if (x == 1 || x == 14 || y == 13 || y % 4 == 0 || x == 7) return kInk;
    return Rgb{0xFF, 0xFF, 0xFF};
  };
}

// Eight dots on a ring; the frame's dot is dark, the one before it grey.
Painter Busy(int frame) {
  return [=](int x, int y) {
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      const double cx = 7.5 + 5 * std::cos(a), cy = 7.5 + 5 * std::sin(a);
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 2.3) {
        if (i == frame) return Rgb{0x20, 0x40, 0x90};
        if (i == (frame + 7) % 8) return Rgb{0x70, 0x88, 0xC0};
        return Rgb{0xC8, 0xC8, 0xC8};
      }
    }
    return kMask;
  };
}

// A state glyph (12 x 16): a dot on the left half for side 0, the right
// half for side 1, in the colour of the side's state.
Painter Glyph(Rgb colour, int side) {
  return [=](int x, int y) {
    const double cx = side == 0 ? 3.5 : 8.5, cy = 8.5;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 6.5 ? colour : kMask;
  };
}

Painter Disc(Rgb colour, bool clockHands) {
  return [=](int x, int y) {
    const double d = (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5);
    if (d > 42) return kMask;
    if (clockHands && ((x == 7 && y >= 3 && y <= 8) || (y == 8 && x >= 7 && x <= 11))) return kInk;
    if (!clockHands && x >= 5 && x <= 11 && std::abs(y - 7.5) <= (11 - x) * 0.6) return Rgb{0xFF, 0xFF, 0xFF};
    return colour;
  };
}

Rgb ShadeOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  return Rgb{uint8_t(40 + h % 140), uint8_t(40 + (h >> 8) % 140), uint8_t(60 + (h >> 16) % 160)};
}

}  // namespace

void RegisterTreeImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    Register(15525, 16, 16, [](int x, int y) {  // the workspace: a desk of panes
      if (!In(x, y, 1, 2, 14, 13)) return kMask;
      if (x == 1 || x == 14 || y == 2 || y == 13 || x == 7 || y == 7) return Rgb{0x30, 0x50, 0x90};
      return Rgb{0xB0, 0xD0, 0xF0};
    });
    Register(15540, 16, 16, Folder({0xF0, 0xC8, 0x40}, false));
    Register(15555, 16, 16, Folder({0xF0, 0xC8, 0x40}, true));
    Register(15765, 16, 16, Folder({0xF0, 0xC8, 0x40}, false));
    Register(15780, 16, 16, [](int x, int y) {  // a list: sheets one behind the other
      for (int k = 0; k < 3; ++k)
        if (In(x, y, 1 + 2 * k, 1 + 2 * k, 10 + 2 * k, 10 + 2 * k))
          return (x == 1 + 2 * k || y == 1 + 2 * k || x == 10 + 2 * k || y == 10 + 2 * k) ? kInk
                                                                                       : Rgb{0xFF, 0xFF, 0xFF};
      return kMask;
    });
    Register(15570, 16, 16, Table({0x40, 0x70, 0xB0}));  // tables and views
    Register(15585, 16, 16, Table({0x40, 0x70, 0xB0}));
    Register(15660, 16, 16, Disc({0x80, 0x50, 0xA0}, false));  // procedures
    Register(15675, 16, 16, Disc({0x80, 0x50, 0xA0}, false));
    Register(15735, 16, 16, [](int x, int y) {  // sequences: rising bars
      const int bar = (x - 1) / 4;
      return x >= 1 && x <= 14 && (x - 1) % 4 != 3 && y >= 13 - 3 * bar && y <= 14 ? Rgb{0x30, 0x90, 0x60} : kMask;
    });
    Register(15750, 16, 16, [](int x, int y) {
      const int bar = (x - 1) / 4;
      return x >= 1 && x <= 14 && (x - 1) % 4 != 3 && y >= 13 - 3 * bar && y <= 14 ? Rgb{0x30, 0x90, 0x60} : kMask;
    });
    Register(15630, 16, 16, Table({0x90, 0x60, 0x30}));  // queries
    Register(15645, 16, 16, Table({0x90, 0x60, 0x30}));
    Register(8000, 16, 16, [](int, int) { return kMask; });
    // Databases: a drum per kind, grey while not connected.
    Register(15495, 16, 16, Drum({0x90, 0x90, 0x90}));
    Register(15510, 16, 16, Drum({0x90, 0x90, 0x90}));
    for (const DBMSTYPE* d : DBMSTYPE::GetValues()) {
      const uint32_t id = d->GetImageID();
      if (id == static_cast<uint32_t>(-1) || id == 0) continue;
      const Rgb shade = ShadeOf(d->GetShortName());
      Register(id, 16, 16, Drum(shade));
      Register(id + 15, 16, 16, Drum(shade));
    }
    for (int frame = 0; frame < 8; ++frame) Register(8120 + 15 * uint32_t(frame), 16, 16, Busy(frame));
    // State glyphs: not connected, flagged, connected read-only per side.
    Register(8015, 12, 16, Glyph({0xB0, 0xB0, 0xB0}, 0));
    Register(8030, 12, 16, Glyph({0xC0, 0x30, 0x30}, 0));
    Register(8045, 12, 16, Glyph({0xD0, 0x90, 0x20}, 0));
    Register(8060, 12, 16, Glyph({0xD0, 0x90, 0x20}, 1));
    // Schedules: a task of the node runs; the node is scheduled.
    Register(16530, 16, 16, Disc({0x30, 0xA0, 0x40}, false));
    Register(16545, 16, 16, Disc({0xE8, 0xE8, 0xE8}, true));
  });
}
