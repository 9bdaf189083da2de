// The part of image saving that needs no window toolkit: reading 24- and
// 32-bit BMP resources, the palette the image is written with, the PNG and
// GIF writers, and pen attributes. It is linked without the toolkit (see
// qvcom/CMakeLists.txt); the toolkit's means come through tagQVImageToolkit.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>

#include "platform/resource.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvimagesave.h"

namespace {

std::atomic<const tagQVImageToolkit*> g_pToolkit{nullptr};

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += (c < 0x80) ? char(c) : '?';
  return out;
}

// 0xAARRGGBB, the colour form the palette map is keyed by.
uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
uint32_t OpaqueArgb(QVCOLORREF c) { return Argb(255, QVGetRValue(c), QVGetGValue(c), QVGetBValue(c)); }

// ---- BMP resources ------------------------------------------------------------

uint32_t Get16(const std::vector<uint8_t>& d, size_t at) { return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8); }
uint32_t Get32(const std::vector<uint8_t>& d, size_t at) { return Get16(d, at) | (Get16(d, at + 2) << 16); }

// An uncompressed 24- or 32-bit BMP file; false for anything else.
bool DecodeBmp(const std::vector<uint8_t>& d, int& w, int& h, std::vector<uint32_t>& argb) {
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t offset = Get32(d, 10), header = Get32(d, 14), bits = Get16(d, 28), compression = Get32(d, 30);
  const int32_t width = int32_t(Get32(d, 18)), height = int32_t(Get32(d, 22));
  if (header < 40 || compression != 0 || (bits != 24 && bits != 32)) return false;
  if (width <= 0 || height == 0 || width > 4096 || height > 4096 || height < -4096) return false;
  const bool topDown = height < 0;
  w = width;
  h = topDown ? -height : height;
  const size_t pixel = bits / 8, row = (size_t(w) * pixel + 3) & ~size_t(3);
  if (offset > d.size() || d.size() - offset < row * size_t(h)) return false;
  argb.assign(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    const size_t src = offset + size_t(topDown ? y : h - 1 - y) * row;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &d[src + size_t(x) * pixel];
      argb[size_t(y) * size_t(w) + size_t(x)] = Argb(255, p[2], p[1], p[0]);
    }
  }
  return true;
}

bool LoadResource(uint32_t id, int& w, int& h, std::vector<uint32_t>& argb) {
  plt::ResourceData data = plt::FindResource(id);
  if (!data || data->empty()) return false;
  if (DecodeBmp(*data, w, h, argb)) return true;
  const tagQVImageToolkit* toolkit = g_pToolkit.load();
  return toolkit && toolkit->decode(*data, w, h, argb) && w > 0 && h > 0 &&
         argb.size() == size_t(w) * size_t(h);
}

// ---- a minimal writer of 8-bit palette PNG files -----------------------------

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x >> 24));
  v.push_back(uint8_t(x >> 16));
  v.push_back(uint8_t(x >> 8));
  v.push_back(uint8_t(x));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc32(body.data(), body.size()));
}

bool WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

bool WritePalettePng(const std::string& file, int w, int h, const std::vector<uint8_t>& pixels,
                     const std::vector<uint32_t>& palette) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, uint32_t(w));
  Put32(ihdr, uint32_t(h));
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter, no interlace
  Chunk(png, "IHDR", ihdr);
  std::vector<uint8_t> plte, trns;
  bool anyAlpha = false;
  for (uint32_t c : palette) {
    plte.insert(plte.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    trns.push_back(uint8_t(c >> 24));
    anyAlpha |= (c >> 24) != 255;
  }
  Chunk(png, "PLTE", plte);
  if (anyAlpha) Chunk(png, "tRNS", trns);
  std::vector<uint8_t> raw;
  raw.reserve(size_t(w + 1) * size_t(h));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), pixels.begin() + ptrdiff_t(y) * w, pixels.begin() + ptrdiff_t(y + 1) * w);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> idat(size);
  if (compress2(idat.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return false;
  idat.resize(size);
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  return WriteFile(file, png);
}

// ---- a GIF writer: one image, its palette, the transparent entry ------------

// Variable-length LZW codes, least significant bit first, in sub-blocks.
class CGifCodes {
 public:
  explicit CGifCodes(std::vector<uint8_t>& out) : m_out(out) {}
  void Write(uint32_t code, int size) {
    m_bits |= code << m_count;
    m_count += size;
    while (m_count >= 8) {
      Byte(uint8_t(m_bits));
      m_bits >>= 8;
      m_count -= 8;
    }
  }
  void Finish() {
    if (m_count > 0) Byte(uint8_t(m_bits));
    Flush();
    m_out.push_back(0);  // block terminator
  }

 private:
  void Byte(uint8_t b) {
    m_block.push_back(b);
    if (m_block.size() == 255) Flush();
  }
  void Flush() {
    if (m_block.empty()) return;
    m_out.push_back(uint8_t(m_block.size()));
    m_out.insert(m_out.end(), m_block.begin(), m_block.end());
    m_block.clear();
  }
  std::vector<uint8_t>& m_out;
  std::vector<uint8_t> m_block;
  uint32_t m_bits = 0;
  int m_count = 0;
};

bool WritePaletteGif(const std::string& file, int w, int h, const std::vector<uint8_t>& pixels,
                     const std::vector<uint32_t>& palette) {
  int tableBits = 1;
  while ((size_t(1) << tableBits) < palette.size()) ++tableBits;
  int clear = -1;
  for (size_t i = 0; i < palette.size(); ++i)
    if ((palette[i] >> 24) == 0) {
      clear = int(i);
      break;
    }
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  // Byte by byte: GCC 12's optimizer misreads a two-byte insert into the
  // six-byte header as a copy out of bounds.
  auto put16 = [&](uint32_t v) {
    gif.push_back(uint8_t(v));
    gif.push_back(uint8_t(v >> 8));
  };
  put16(uint32_t(w));
  put16(uint32_t(h));
  gif.insert(gif.end(), {uint8_t(0xF0 | (tableBits - 1)), 0, 0});  // global table, 8-bit colour
  for (size_t i = 0; i < (size_t(1) << tableBits); ++i) {
    const uint32_t c = i < palette.size() ? palette[i] : 0;
    gif.insert(gif.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  }
  if (clear >= 0) gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(clear), 0});
  gif.push_back(0x2C);
  put16(0);
  put16(0);
  put16(uint32_t(w));
  put16(uint32_t(h));
  gif.push_back(0);
  const int minSize = std::max(2, tableBits);
  gif.push_back(uint8_t(minSize));
  const uint32_t clearCode = 1u << minSize;
  CGifCodes codes(gif);
  std::map<std::pair<uint32_t, uint8_t>, uint32_t> dict;
  int size = minSize + 1;
  uint32_t maxCode = clearCode + 1;
  codes.Write(clearCode, size);
  int64_t cur = -1;
  for (uint8_t p : pixels) {
    if (cur < 0) {
      cur = p;
      continue;
    }
    auto it = dict.find({uint32_t(cur), p});
    if (it != dict.end()) {
      cur = it->second;
      continue;
    }
    codes.Write(uint32_t(cur), size);
    dict[{uint32_t(cur), p}] = ++maxCode;
    if (maxCode >= (1u << size)) ++size;
    if (maxCode == 4095) {
      codes.Write(clearCode, size);
      dict.clear();
      size = minSize + 1;
      maxCode = clearCode + 1;
    }
    cur = p;
  }
  if (cur >= 0) {
    codes.Write(uint32_t(cur), size);
    // A reader adds a table entry for the last code too, and widens its codes
    // when that entry fills the width: the end code comes at its width.
    if (maxCode < 4095 && ++maxCode >= (1u << size) && size < 12) ++size;
  }
  codes.Write(clearCode + 1, size);
  codes.Finish();
  gif.push_back(0x3B);
  return WriteFile(file, gif);
}

// The encoders the core has; the toolkit's take the others.
enum class CoreFormat { None, Png, Gif };
CoreFormat CoreFormatOf(const std::u16string& mime) {
  if (mime == u"image/png") return CoreFormat::Png;
  if (mime == u"image/gif") return CoreFormat::Gif;
  return CoreFormat::None;
}

}  // namespace

void QVSetImageToolkit(const tagQVImageToolkit* toolkit) { g_pToolkit.store(toolkit); }

int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName, const std::u16string& mimeType,
                    QVCOLORREF transparent, const std::vector<_COLORMAP>& colorMap) {
  const CoreFormat core = CoreFormatOf(mimeType);
  const tagQVImageToolkit* toolkit = g_pToolkit.load();
  if (core == CoreFormat::None && !(toolkit && toolkit->hasEncoder(mimeType))) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR, QVFormatMessage("No image encoder for the type %1!s!", {Narrow(mimeType)}).c_str(),
        "Get image class encoder", 0, "SaveImageAs", 0);
    return -1;
  }
  int w = 0, h = 0;
  std::vector<uint32_t> src;
  if (!LoadResource(bitmapId, w, h, src)) return -1;

  // Palette indexes in the order in which colours first appear, row by row.
  std::map<uint32_t, int> index;
  std::vector<uint32_t> order;  // index -> colour, for mapping colours past 256
  std::vector<uint8_t> pixels(size_t(w) * size_t(h));
  for (size_t at = 0; at < src.size(); ++at) {
    const uint32_t c = src[at];
    auto it = index.find(c);
    int i;
    if (it != index.end()) {
      i = it->second;
    } else if (index.size() < 256) {
      i = int(index.size());
      index.emplace(c, i);
      order.push_back(c);
    } else {
      // Past 256 colours a pixel takes the nearest colour of the palette.
      long best = -1;
      i = 0;
      for (size_t k = 0; k < order.size(); ++k) {
        long dr = long((order[k] >> 16) & 0xFF) - long((c >> 16) & 0xFF);
        long dg = long((order[k] >> 8) & 0xFF) - long((c >> 8) & 0xFF);
        long db = long(order[k] & 0xFF) - long(c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < best) best = d, i = int(k);
      }
    }
    pixels[at] = uint8_t(i);
  }

  for (const auto& m : colorMap) {
    uint32_t from = OpaqueArgb(m.from), to = OpaqueArgb(m.to);
    auto f = index.find(from);
    if (f == index.end() || index.count(to)) continue;
    int i = f->second;
    index.erase(f);
    index.emplace(to, i);
  }

  const size_t count = std::clamp<size_t>(index.size(), 1, 256);
  std::vector<uint32_t> palette(count, Argb(255, 0, 0, 0));
  size_t visited = 0;
  for (const auto& [c, i] : index) {
    if (visited++ >= count) break;
    if (size_t(i) >= count) continue;
    bool clear = transparent != QV_NO_COLOR && (c & 0xFFFFFF) == (OpaqueArgb(transparent) & 0xFFFFFF);
    palette[size_t(i)] = (c & 0xFFFFFF) | (clear ? 0u : 0xFF000000u);
  }

  struct stat st;
  if (::stat(fileName.c_str(), &st) == 0 && ::unlink(fileName.c_str()) != 0) {
    CQVMsg::Get().GetLastError("Delete image File", fileName.c_str(), 0, "SaveImageAs");
    return -1;
  }
  switch (core) {
    case CoreFormat::Png:
      return WritePalettePng(fileName, w, h, pixels, palette) ? 0 : -1;
    case CoreFormat::Gif:
      return WritePaletteGif(fileName, w, h, pixels, palette) ? 0 : -1;
    case CoreFormat::None:
      break;
  }
  return toolkit->encode(fileName, mimeType, w, h, pixels, palette, transparent) ? 0 : -1;
}

int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName, QVCOLORREF transparent,
                    const std::vector<_COLORMAP>& colorMap) {
  std::string ext;
  size_t slash = fileName.find_last_of('/');
  size_t dot = fileName.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    ext = fileName.substr(dot + 1);
  }
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "jpg") ext = "jpeg";
  std::u16string mime = u"image/";
  for (char c : ext) mime += char16_t(static_cast<unsigned char>(c));
  return SaveImageAs(bitmapId, fileName, mime, transparent, colorMap);
}

int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName) {
  return SaveImageAs(bitmapId, fileName, QV_NO_COLOR, {});
}

QVCOLORREF QVGetSysWindowColor() {
  const tagQVImageToolkit* toolkit = g_pToolkit.load();
  return toolkit ? toolkit->windowColor() : QVRGB(255, 255, 255);
}

QVCOLORREF QVGetSysWindowTextColor() {
  const tagQVImageToolkit* toolkit = g_pToolkit.load();
  return toolkit ? toolkit->windowTextColor() : QVRGB(0, 0, 0);
}

QVCOLORREF QVGetSysActiveCaptionColor() {
  const tagQVImageToolkit* toolkit = g_pToolkit.load();
  return toolkit ? toolkit->activeCaptionColor() : QVRGB(153, 180, 209);
}

bool QVGetTooltipMetrics(const wxWindow* window, uint32_t& workAreaHeight, uint32_t& cellHeight) {
  workAreaHeight = cellHeight = 0;
  const tagQVImageToolkit* toolkit = g_pToolkit.load();
  return toolkit && toolkit->tooltipMetrics(window, workAreaHeight, cellHeight);
}

tagPenAttr::tagPenAttr() : m_bOverride(false), m_bItalic(false) { InitColor(); }

tagPenAttr::tagPenAttr(PEN_ATTR_FLAGS_ONLY_T, uint32_t style)
    : m_bOverride(style & 0x1), m_bItalic(style & 0x4) {
  InitColor();
}

tagPenAttr::tagPenAttr(QVCOLORREF text, uint32_t style, QVCOLORREF bk)
    : m_clrText(text),
      m_clrBk(bk == QV_NO_COLOR ? QVGetSysWindowColor() : bk),
      m_clrBk2(QVGetSysWindowColor()),
      m_bOverride(style & 0x1),
      m_bItalic(style & 0x4) {}

void tagPenAttr::InitColor() {
  m_clrText = QVGetSysWindowTextColor();
  m_clrBk = m_clrBk2 = QVGetSysWindowColor();
}
