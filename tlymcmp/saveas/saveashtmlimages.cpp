#include "tlymcmp/saveas/saveashtmlimages.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/resource.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kMask{240, 240, 240};      // made transparent when written
constexpr Rgb kPlaceholder{204, 236, 255};  // mapped to the header colour
constexpr Rgb kHatch{160, 160, 160};
constexpr Rgb kGold{200, 150, 20};
constexpr Rgb kDrum{70, 110, 170};
constexpr Rgb kDrumTop{150, 180, 220};

// A 16 x 16 24-bit bottom-up BMP file of the pixels that `at` gives.
std::vector<uint8_t> Bitmap(const std::function<Rgb(int x, int y)>& at) {
  constexpr int w = 16, h = 16, row = w * 3;
  constexpr uint32_t data = 54, size = data + row * h;
  std::vector<uint8_t> b(size, 0);
  auto put16 = [&](size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v), put16(at + 2, v >> 16); };
  b[0] = 'B', b[1] = 'M';
  put32(2, size);
  put32(10, data);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  put16(26, 1);
  put16(28, 24);
  put32(34, row * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = at(x, y);
      const size_t o = data + size_t(h - 1 - y) * row + size_t(x) * 3;
      b[o] = c.b, b[o + 1] = c.g, b[o + 2] = c.r;
    }
  return b;
}

void RegisterIfMissing(uint32_t id, const std::function<Rgb(int, int)>& at) {
  if (!plt::FindResource(id)) plt::RegisterResource(id, Bitmap(at));
}

}  // namespace

void RegisterSaveAsHTMLImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The pictures are BMP files, which the image writer reads itself.
    // Row placeholder: diagonal hatching; column placeholder: vertical.
    RegisterIfMissing(16773, [](int x, int y) { return (x + y) % 4 == 0 ? kHatch : kPlaceholder; });
    RegisterIfMissing(16758, [](int x, int) { return x % 4 == 0 ? kHatch : kPlaceholder; });
    // Pictures placed through an item's image info are three numbers above
    // the info's id: the key mark (16365) and the blank picture (8000).
    RegisterIfMissing(16365 + 3, [](int x, int y) {
      const bool bow = (x - 4) * (x - 4) + (y - 8) * (y - 8) <= 9;
      const bool shaft = y == 8 && x >= 4 && x <= 14;
      const bool tooth = (x == 11 || x == 13) && y >= 8 && y <= 10;
      return bow || shaft || tooth ? kGold : kMask;
    });
    RegisterIfMissing(8000 + 3, [](int, int) { return kMask; });
  });
}

void RegisterSaveAsHTMLDbmsImage(uint32_t imageId) {
  RegisterSaveAsHTMLImages();
  // A database drum, for a DBMS whose own picture the program does not carry.
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  RegisterIfMissing(imageId + 3, [](int x, int y) {
    const int dx = x - 8;
    const bool side = x >= 2 && x <= 13 && y >= 4 && y <= 13;
    const bool top = dx * dx * 4 + (y - 4) * (y - 4) * 36 <= 144;
    const bool bottom = dx * dx * 4 + (y - 13) * (y - 13) * 36 <= 144;
    return top ? kDrumTop : side || bottom ? kDrum : kMask;
  });
}

void RegisterSaveAsHTMLItemImage(uint32_t imageId) {
  if (imageId == 0xFFFFFFFFu) return;
  RegisterSaveAsHTMLImages();
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  RegisterIfMissing(imageId + 3, [](int x, int y) {
    const bool inside = x >= 2 && x <= 13 && y >= 3 && y <= 12;
    const bool line = x == 2 || x == 13 || y == 3 || y == 12 || y == 6 || x == 7;
    return !inside ? kMask : line ? kDrum : Rgb{255, 255, 255};
  });
}
