// The window toolkit's part of image saving: resources of the formats the
// core does not read, the BMP, JPEG and TIFF encoders, and the desktop's
// colours (the rest is in qvimagecore.cpp, which needs no toolkit).
#include "qvcom/ui/qvimagesave.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/window.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/settings.h>

#include <mutex>

#include "qvcom/ui/qvwndhelp.h"

namespace {

// The encoders the toolkit adds, by MIME type.
struct Encoder {
  const char16_t* mime;
  wxBitmapType type;
};
const Encoder kEncoders[] = {
    {u"image/bmp", wxBITMAP_TYPE_BMP},
    {u"image/jpeg", wxBITMAP_TYPE_JPEG},
    {u"image/tiff", wxBITMAP_TYPE_TIFF},
};

void EnsureHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF)) wxImage::AddHandler(new wxTIFFHandler);
  });
}

const Encoder* FindEncoder(const std::u16string& mime) {
  EnsureHandlers();
  for (const auto& e : kEncoders)
    if (mime == e.mime && wxImage::FindHandler(e.type)) return &e;
  return nullptr;
}

bool Decode(const std::vector<uint8_t>& data, int& w, int& h, std::vector<uint32_t>& argb) {
  EnsureHandlers();
  wxImage src;
  wxMemoryInputStream in(data.data(), data.size());
  wxLogNull quiet;  // a bad resource is reported by the caller's result, not a log box
  if (!src.LoadFile(in, wxBITMAP_TYPE_ANY) || !src.IsOk()) return false;
  w = src.GetWidth(), h = src.GetHeight();
  const bool alpha = src.HasAlpha();
  argb.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      argb[size_t(y) * size_t(w) + size_t(x)] = (uint32_t(alpha ? src.GetAlpha(x, y) : 255) << 24) |
                                                 (uint32_t(src.GetRed(x, y)) << 16) |
                                                 (uint32_t(src.GetGreen(x, y)) << 8) | src.GetBlue(x, y);
  return true;
}

bool HasEncoder(const std::u16string& mime) { return FindEncoder(mime) != nullptr; }

// The palette image as the encoder takes it, the transparent colour as its
// mask where the format keeps one.
bool Encode(const std::string& fileName, const std::u16string& mime, int w, int h, const std::vector<uint8_t>& pixels,
            const std::vector<uint32_t>& palette, QVCOLORREF transparent) {
  const Encoder* enc = FindEncoder(mime);
  if (!enc) return false;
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
  std::vector<unsigned char> pr, pg, pb;
  for (uint32_t c : palette) {
    pr.push_back(uint8_t(c >> 16));
    pg.push_back(uint8_t(c >> 8));
    pb.push_back(uint8_t(c));
  }
  out.SetPalette(wxPalette(int(palette.size()), pr.data(), pg.data(), pb.data()));
  wxLogNull quiet;
  return out.SaveFile(wxString::FromUTF8(fileName), enc->type);
}

QVCOLORREF WindowColor() {
  if (!wxTheApp) return QVRGB(255, 255, 255);
  return QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

QVCOLORREF WindowTextColor() {
  if (!wxTheApp) return QVRGB(0, 0, 0);
  return QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

QVCOLORREF ActiveCaptionColor() {
  if (!wxTheApp) return QVRGB(153, 180, 209);
  return QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
}

bool TooltipMetrics(const wxWindow* window, uint32_t& workAreaHeight, uint32_t& cellHeight) {
  if (!wxTheApp || !window) return false;
  const int display = wxDisplay::GetFromWindow(window);
  if (display == wxNOT_FOUND) return false;
  const wxRect area = wxDisplay(unsigned(display)).GetClientArea();
  const int cell = window->GetCharHeight();
  if (area.height <= 0 || cell <= 0) return false;
  workAreaHeight = uint32_t(area.height);
  cellHeight = uint32_t(cell);
  return true;
}

const tagQVImageToolkit kToolkit{&Decode,      &HasEncoder,         &Encode,
                                 &WindowColor, &WindowTextColor,    &ActiveCaptionColor,
                                 &TooltipMetrics};

}  // namespace

void QVUseToolkitImages() { QVSetImageToolkit(&kToolkit); }
