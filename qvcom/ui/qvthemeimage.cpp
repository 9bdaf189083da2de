#include "qvcom/ui/qvthemeimage.h"

#include <wx/artprov.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "qvcom/ui/qvdpi.h"

namespace {

struct ThemeImage {
  QVIconNames names;
  int width = 16, height = 16;
  double turn = 0;
};

std::mutex g_lock;
std::map<uint32_t, ThemeImage>& Images() {
  static std::map<uint32_t, ThemeImage> m;
  return m;
}
std::map<uint32_t, QVIconNames>& Commands() {
  static std::map<uint32_t, QVIconNames> m;
  return m;
}

// Tried after a list's own names: a generic program picture of the theme,
// then the toolkit's built-in art, which needs no theme at all.
const QVIconNames& Fallbacks() {
  static const QVIconNames names = {"application-x-executable", "system-run", "text-x-generic",
                                    std::string(wxART_EXECUTABLE_FILE), std::string(wxART_NORMAL_FILE),
                                    std::string(wxART_INFORMATION)};
  return names;
}

wxImage Draw(const std::string& name, int side) {
  wxLogNull quiet;  // a name the theme lacks is not worth a log line: the next one is tried
  const wxBitmap bmp = wxArtProvider::GetBitmap(wxString::FromUTF8(name), wxART_OTHER, wxSize(side, side));
  if (!bmp.IsOk()) return wxImage();
  wxImage img = bmp.ConvertToImage();
  if (!img.IsOk()) return wxImage();
  if (img.GetWidth() != side || img.GetHeight() != side) img.Rescale(side, side, wxIMAGE_QUALITY_HIGH);
  if (!img.HasAlpha()) img.InitAlpha();
  return img;
}

// A square picture centred on a transparent canvas of the asked size.
wxImage Place(const wxImage& square, int width, int height) {
  if (square.GetWidth() == width && square.GetHeight() == height) return square;
  wxImage canvas(width, height);
  canvas.InitAlpha();
  unsigned char* alpha = canvas.GetAlpha();
  std::fill(alpha, alpha + size_t(width) * size_t(height), 0);
  canvas.Paste(square, (width - square.GetWidth()) / 2, (height - square.GetHeight()) / 2,
               wxIMAGE_ALPHA_BLEND_COMPOSE);
  return canvas;
}

// The name's picture: its full-colour form, else the one-colour form that
// the theme may hold alone (as Adwaita does for most actions).
wxImage DrawAnyForm(const std::string& name, int side) {
  if (name.empty()) return wxImage();
  wxImage img = Draw(name, side);
  if (QVIsBlankImage(img) && !name.ends_with("-symbolic") && name.find('_') == std::string::npos)
    img = Draw(name + "-symbolic", side);
  return QVIsBlankImage(img) ? wxImage() : img;
}

// The first of the names that draws a visible picture.
wxImage FirstDrawn(const QVIconNames& names, int side) {
  for (const QVIconNames* list : {&names, &Fallbacks()})
    for (const std::string& name : *list) {
      wxImage img = DrawAnyForm(name, side);
      if (img.IsOk()) return img;
    }
  return wxImage();
}

// A bundle that draws its names afresh at each size it is asked for.
class CThemeBundleImpl : public wxBitmapBundleImpl {
 public:
  CThemeBundleImpl(QVIconNames names, int side) : m_names(std::move(names)), m_side(side) {}
  wxSize GetDefaultSize() const override { return wxSize(m_side, m_side); }
  wxSize GetPreferredBitmapSizeAtScale(double scale) const override {
    const int side = int(std::lround(m_side * scale));
    return wxSize(side, side);
  }
  wxBitmap GetBitmap(const wxSize& size) override {
    const int side = std::max(1, std::min(size.x, size.y));
    auto it = m_cache.find(side);
    if (it != m_cache.end()) return it->second;
    const wxImage img = Place(FirstDrawn(m_names, side), std::max(1, size.x), std::max(1, size.y));
    wxBitmap bmp = img.IsOk() ? wxBitmap(img) : wxBitmap();
    m_cache.emplace(side, bmp);
    return bmp;
  }

 private:
  QVIconNames m_names;
  int m_side;
  std::map<int, wxBitmap> m_cache;
};

}  // namespace

bool QVThemeHas(const std::string& name) { return DrawAnyForm(name, 16).IsOk(); }

bool QVIsBlankImage(const wxImage& img) {
  if (!img.IsOk() || img.GetWidth() <= 0 || img.GetHeight() <= 0) return true;
  const unsigned char* rgb = img.GetData();
  const unsigned char* alpha = img.HasAlpha() ? img.GetAlpha() : nullptr;
  const bool masked = img.HasMask();
  const unsigned char mr = img.GetMaskRed(), mg = img.GetMaskGreen(), mb = img.GetMaskBlue();
  const size_t n = size_t(img.GetWidth()) * size_t(img.GetHeight());
  bool seen = false;
  unsigned char first[4] = {};
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = rgb + 3 * i;
    const unsigned char a = alpha ? alpha[i] : 255;
    if (a == 0 || (masked && p[0] == mr && p[1] == mg && p[2] == mb)) continue;
    const unsigned char here[4] = {p[0], p[1], p[2], a};
    if (!seen) {
      std::copy(here, here + 4, first);
      seen = true;
    } else if (!std::equal(here, here + 4, first)) {
      return false;
    }
  }
  return true;
}

wxImage QVThemeImage(const QVIconNames& names, int width, int height) {
  if (width <= 0 || height <= 0) return wxImage();
  const wxImage square = FirstDrawn(names, std::min(width, height));
  return square.IsOk() ? Place(square, width, height) : wxImage();
}

wxBitmapBundle QVThemeBundle(const QVIconNames& names, int side) {
  return wxBitmapBundle::FromImpl(new CThemeBundleImpl(names, std::max(1, side)));
}

void QVRegisterThemeImage(uint32_t id, QVIconNames names, int width, int height, double turn) {
  std::lock_guard g(g_lock);
  Images()[id] = ThemeImage{std::move(names), width, height, turn};
}

bool QVFindThemeImage(uint32_t id, QVIconNames& names) {
  std::lock_guard g(g_lock);
  auto it = Images().find(id);
  if (it == Images().end()) return false;
  names = it->second.names;
  return true;
}

bool QVLoadThemeImage(uint32_t id, wxImage& out) {
  ThemeImage image;
  uint32_t step = 0;
  {
    std::lock_guard g(g_lock);
    // The base id at or below the id, within the twelve steps.
    auto it = Images().upper_bound(id);
    if (it == Images().begin()) return false;
    --it;
    step = id - it->first;
    if (step >= 12) return false;
    image = it->second;
  }
  const double f = CQVDpiInfo::imageScaleFactors[step];
  const int w = int(std::lround(image.width * f)), h = int(std::lround(image.height * f));
  out = QVThemeImage(image.names, w, h);
  if (out.IsOk() && image.turn != 0) {
    // Turning grows the canvas; its middle keeps the picture's size.
    const wxImage turned = out.Rotate(-image.turn, wxPoint(w / 2, h / 2), true);
    out = turned.GetSubImage(wxRect((turned.GetWidth() - w) / 2, (turned.GetHeight() - h) / 2, w, h));
  }
  return out.IsOk();
}

void QVRegisterCommandImage(uint32_t cmdId, QVIconNames names) {
  std::lock_guard g(g_lock);
  Commands()[cmdId] = std::move(names);
}

bool QVHasCommandImage(uint32_t cmdId) {
  std::lock_guard g(g_lock);
  return Commands().count(cmdId) != 0;
}

bool QVFindCommandImage(uint32_t cmdId, QVIconNames& names) {
  std::lock_guard g(g_lock);
  auto it = Commands().find(cmdId);
  if (it == Commands().end()) return false;
  names = it->second;
  return true;
}

wxBitmapBundle QVCommandBundle(uint32_t cmdId, int side) {
  QVIconNames names;
  {
    std::lock_guard g(g_lock);
    auto it = Commands().find(cmdId);
    if (it != Commands().end()) names = it->second;
  }
  return QVThemeBundle(names, side);
}
