#include "qvcom/ui/qvimagesave.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/settings.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvwndhelp.h"

namespace {

// The encoders this program has, by MIME type.
struct Encoder {
  const char16_t* mime;
  wxBitmapType type;
};
const Encoder kEncoders[] = {
    {u"image/bmp", wxBITMAP_TYPE_BMP},   {u"image/jpeg", wxBITMAP_TYPE_JPEG}, {u"image/gif", wxBITMAP_TYPE_GIF},
    {u"image/tiff", wxBITMAP_TYPE_TIFF}, {u"image/png", wxBITMAP_TYPE_PNG},
};

void EnsureHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF)) wxImage::AddHandler(new wxTIFFHandler);
  });
}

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
  wxMemoryOutputStream mem;
  {
    wxZlibOutputStream z(mem, wxZ_BEST_COMPRESSION, wxZLIB_ZLIB);
    z.Write(raw.data(), raw.size());
    if (!z.Close()) return false;
  }
  std::vector<uint8_t> idat(mem.GetSize());
  mem.CopyTo(idat.data(), idat.size());
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace

int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName, const std::u16string& mimeType,
                    QVCOLORREF transparent, const std::vector<_COLORMAP>& colorMap) {
  EnsureHandlers();
  const Encoder* enc = nullptr;
  for (const auto& e : kEncoders)
    if (mimeType == e.mime) enc = &e;
  if (!enc || (enc->type != wxBITMAP_TYPE_PNG && !wxImage::FindHandler(enc->type))) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR, QVFormatMessage("No image encoder for the type %1!s!", {Narrow(mimeType)}).c_str(),
        "Get image class encoder", 0, "SaveImageAs", 0);
    return -1;
  }
  wxImage src;
  if (!QVLoadImageResource(bitmapId, src)) return -1;
  const int w = src.GetWidth(), h = src.GetHeight();

  // Palette indexes in the order in which colours first appear, row by row.
  std::map<uint32_t, int> index;
  std::vector<uint32_t> order;  // index -> colour, for mapping colours past 256
  std::vector<uint8_t> pixels(size_t(w) * size_t(h));
  const bool alpha = src.HasAlpha();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = Argb(alpha ? src.GetAlpha(x, y) : 255, src.GetRed(x, y), src.GetGreen(x, y), src.GetBlue(x, y));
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
      pixels[size_t(y) * size_t(w) + size_t(x)] = uint8_t(i);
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

  if (enc->type == wxBITMAP_TYPE_PNG) return WritePalettePng(fileName, w, h, pixels, palette) ? 0 : -1;

  // Other formats: the palette image as the encoder takes it, the
  // transparent colour as its mask where the format keeps one.
  wxImage out(w, h);
  bool hasClear = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = palette[pixels[size_t(y) * size_t(w) + size_t(x)]];
      out.SetRGB(x, y, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
      hasClear |= (c >> 24) == 0;
    }
  if (hasClear && transparent != QV_NO_COLOR)
    out.SetMaskColour(QVGetRValue(transparent), QVGetGValue(transparent), QVGetBValue(transparent));
  // Palette formats (GIF) take the palette as it is.
  std::vector<unsigned char> pr, pg, pb;
  for (uint32_t c : palette) {
    pr.push_back(uint8_t(c >> 16));
    pg.push_back(uint8_t(c >> 8));
    pb.push_back(uint8_t(c));
  }
  out.SetPalette(wxPalette(int(palette.size()), pr.data(), pg.data(), pb.data()));
  wxLogNull quiet;
  return out.SaveFile(wxString::FromUTF8(fileName), enc->type) ? 0 : -1;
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
  if (!wxTheApp) return QVRGB(255, 255, 255);
  return QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

QVCOLORREF QVGetSysWindowTextColor() {
  if (!wxTheApp) return QVRGB(0, 0, 0);
  return QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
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
