#include "qvcom/ui/qvdpi.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/ui/qvwndhelp.h"

namespace {
std::mutex g_providerLock;
std::function<int(const wxWindow*)> g_dpiProvider;
std::function<double(const wxWindow*)> g_scaleProvider;
std::function<int(int)> g_msgFontProvider;
}  // namespace

// ---- CQVDpiInfo --------------------------------------------------------------

CQVDpiInfo::CQVDpiInfo(const wxWindow* wnd) { init(getDpi(wnd)); }

CQVDpiInfo::CQVDpiInfo(int dpi) { init(dpi); }

void CQVDpiInfo::init(int dpi) {
  m_nDpi = dpi;
  m_nStep = getStep(dpi);
  m_dImageScale = imageScaleFactors[m_nStep];
  m_dTextScale = double(dpi) / BASE_DPI;
}

int CQVDpiInfo::getDpi(const wxWindow* wnd) {
  {
    std::lock_guard g(g_providerLock);
    if (g_dpiProvider) return g_dpiProvider(wnd);
  }
  if (!wnd) return BASE_DPI;
  return int(std::lround(BASE_DPI * wnd->GetDPIScaleFactor()));
}

void CQVDpiInfo::SetDpiProvider(std::function<int(const wxWindow*)> provider) {
  std::lock_guard g(g_providerLock);
  g_dpiProvider = std::move(provider);
}

double CQVDpiInfo::getToolkitScale(const wxWindow* wnd) {
  {
    std::lock_guard g(g_providerLock);
    if (g_scaleProvider) return g_scaleProvider(wnd);
  }
  const double scale = wnd ? wnd->GetContentScaleFactor() : 1.0;
  return scale > 0 ? scale : 1.0;
}

void CQVDpiInfo::SetToolkitScaleProvider(std::function<double(const wxWindow*)> provider) {
  std::lock_guard g(g_providerLock);
  g_scaleProvider = std::move(provider);
}

uint32_t CQVDpiInfo::getStep(int dpi) {
  const double x = double(dpi) / BASE_DPI;
  for (uint32_t s = 0; s + 1 < 12; ++s)
    if (x < imageScaleFactors[s + 1]) return s;
  return 11;
}

int CQVDpiInfo::scaleForBitmap(int n) const { return int(std::lround(n * m_dImageScale)); }

// The toolkit does not tell the focus-border size: 1, not remembered, so a
// later answer would be taken.
int CQVDpiInfo::getFocusWidth() {
  if (m_nFocusCx == -1) return 1;
  return int(m_nFocusCx * m_dTextScale);
}

int CQVDpiInfo::getFocusHeight() {
  if (m_nFocusCy == -1) return 1;
  return int(m_nFocusCy * m_dTextScale);
}

int ImageInfo::getImageCx(const CQVDpiInfo& dpi) const {
  return m_nFlags == Composite ? dpi.getCompositeImageCx() : dpi.getImageCx();
}

// ---- CQVDisplayUnit ----------------------------------------------------------

void CQVDisplayUnit::set(wxDC* dc, const wxFont* font) {
  if (!dc || !font || !dc->IsOk()) return;
  wxFont old = dc->GetFont();
  dc->SetFont(*font);
  wxCoord w = 0, h = 0;
  dc->GetTextExtent("Microsoft SQL Server 2019", &w, &h);
  m_dWidth = w / 25.0;
  dc->SetFont(old.IsOk() ? old : wxNullFont);
}

int CQVDisplayUnit::toPixels(double chars) const { return int(std::lround(chars * m_dWidth)); }

// ---- FONTTYPE ----------------------------------------------------------------

const FONTTYPE FONTTYPE::ForNULL("ForNULL", 800, false, 0.7);
const FONTTYPE FONTTYPE::Normal("Normal", 400, false, 1.0);
const FONTTYPE FONTTYPE::Medium("Medium", 500, false, 1.0);
const FONTTYPE FONTTYPE::SemiBold("SemiBold", 600, false, 1.0);
const FONTTYPE FONTTYPE::Bold("Bold", 700, false, 1.0);
const FONTTYPE FONTTYPE::Italic("Italic", 400, true, 1.0);

// ---- pools -------------------------------------------------------------------

tagImageInfo::tagImageInfo() = default;
tagImageInfo::~tagImageInfo() = default;

template <class T>
wxWindow* CQVRootPool<T>::GetRoot(wxWindow* wnd) {
  while (wnd && wnd->GetParent()) wnd = wnd->GetParent();
  return wnd;
}

template <class T>
typename CQVRootPool<T>::Info& CQVRootPool<T>::GetInfo(wxWindow* wnd, int* dpiOut) {
  wxWindow* root = GetRoot(wnd);
  int dpi = CQVDpiInfo::getDpi(wnd);
  if (dpiOut) *dpiOut = dpi;
  auto& rec = m_map[root][dpi];
  if (!rec) rec = std::make_unique<Info>();
  return *rec;
}

template <class T>
void CQVRootPool<T>::Clear(wxWindow* wnd) {
  if (!wnd || GetRoot(wnd) != wnd) return;
  m_map.erase(wnd);
}

template <class T>
void CQVRootPool<T>::OnDpiChanged(wxWindow* wnd) {
  if (!wnd || GetRoot(wnd) != wnd) return;
  auto it = m_map.find(wnd);
  if (it == m_map.end()) return;
  int dpi = CQVDpiInfo::getDpi(wnd);
  std::erase_if(it->second, [dpi](const auto& kv) { return kv.first != dpi; });
}

template <class T>
size_t CQVRootPool<T>::GetRecordCount(wxWindow* root) const {
  auto it = m_map.find(root);
  return it == m_map.end() ? 0 : it->second.size();
}

template class CQVRootPool<FontPooltype>;
template class CQVRootPool<IMAGEPooltype>;

CQVFontPool& CQVFontPool::Get() {
  static CQVFontPool pool;
  return pool;
}

void CQVFontPool::SetMessageFontHeightProvider(std::function<int(int)> provider) {
  std::lock_guard g(g_providerLock);
  g_msgFontProvider = std::move(provider);
}

int CQVFontPool::PointToPixel(double points, int dpi) { return int(std::lround(dpi * points / 72.0)); }

namespace {
int SystemMessageFontHeight(int dpi) {
  {
    std::lock_guard g(g_providerLock);
    if (g_msgFontProvider) return g_msgFontProvider(dpi);
  }
  if (!wxTheApp) return 0;
  wxFont f = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!f.IsOk() || f.GetFractionalPointSize() <= 0) return 0;
  return -CQVFontPool::PointToPixel(f.GetFractionalPointSize(), dpi);
}
}  // namespace

void CQVFontPool::FillDefault(tagFontInfo& info, int dpi) {
  tagQVLogFont lf;
  lf.lfHeight = SystemMessageFontHeight(dpi);
  if (lf.lfHeight == 0) lf.lfHeight = -int(std::lround(dpi * 8 / 72.0));
  // The dialog face of the original platform does not exist here; the
  // toolkit's own interface font plays its part.
  if (wxTheApp) lf.lfFaceName = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName().utf8_string();
  lf.lfWeight = 400;
  lf.lfCharSet = 1;  // the default character set: text is UTF-8 throughout
  info.m_lfDefault = lf;
}

const tagQVLogFont& CQVFontPool::GeDefaultLogFont(wxWindow* wnd) {
  int dpi = 0;
  tagFontInfo& info = GetInfo(wnd, &dpi);
  if (info.m_lfDefault.lfHeight == 0) FillDefault(info, dpi);
  return info.m_lfDefault;
}

const wxFont* CQVFontPool::GetFont(wxWindow* wnd, const FONTTYPE& type) {
  int dpi = 0;
  tagFontInfo& info = GetInfo(wnd, &dpi);
  auto& slot = info.m_font[type.GetID()];
  if (!slot) {
    if (info.m_lfDefault.lfHeight == 0) FillDefault(info, dpi);
    tagQVLogFont lf = info.m_lfDefault;
    lf.lfWeight = type.GetWeight();
    lf.lfItalic = type.GetItalic();
    if (type.GetHeightScaleFactor() != 1.0) lf.lfHeight = int(lf.lfHeight * type.GetHeightScaleFactor() + 0.5);
    // The description is in device pixels; the font is made in window pixels.
    const double scale = CQVDpiInfo::getToolkitScale(wnd);
    wxFontInfo fi(wxSize(0, std::max(1, int(std::lround(std::abs(lf.lfHeight) / scale)))));
    if (!lf.lfFaceName.empty()) fi.FaceName(wxString::FromUTF8(lf.lfFaceName));
    fi.Italic(lf.lfItalic);
    auto font = std::make_unique<wxFont>(fi);
    if (font->IsOk()) font->SetNumericWeight(lf.lfWeight);
    slot = std::move(font);
    info.m_lfFont[type.GetID()] = lf;
  }
  return slot.get();
}

const tagQVLogFont& CQVFontPool::GetFontDescription(wxWindow* wnd, const FONTTYPE& type) {
  GetFont(wnd, type);
  return GetInfo(wnd).m_lfFont[type.GetID()];
}

int CQVFontPool::GetDefaultFontHeight(wxWindow* wnd) { return std::abs(GeDefaultLogFont(wnd).lfHeight); }

int CQVFontPool::GetDefaultFontCellHeight(wxWindow* wnd) {
  int h = GetDefaultFontHeight(wnd);
  tagFontInfo& info = GetInfo(wnd);
  if (info.m_nInternalLeading != -1) return h + info.m_nInternalLeading;
  if (!wnd || !wxTheApp) return h;
  const wxFont* font = GetFont(wnd, FONTTYPE::Normal);
  if (!font || !font->IsOk()) return h;
  wxClientDC dc(wnd);
  if (!dc.IsOk()) return h;
  dc.SetFont(*font);
  wxFontMetrics fm = dc.GetFontMetrics();
  info.m_nInternalLeading = fm.internalLeading;
  return h + info.m_nInternalLeading;
}

CQVImagePool& CQVImagePool::get() {
  static CQVImagePool pool;
  return pool;
}

wxImageList* CQVImagePool::List(tagImageInfo& info, ImgType type, int dpi, double scale) {
  auto& e = info.m_entry[type];
  if (!e.m_list) {
    CQVDpiInfo di(dpi);
    bool state = type == IMG_STATE;
    // Sized in window pixels; the bitmaps keep the DPI's own resolution.
    e.m_list = std::make_unique<wxImageList>(int(std::lround(di.getImageCx(type) / scale)),
                                             int(std::lround(di.getImageCy(type) / scale)), true, state ? 8 : 20);
    e.m_dScale = scale;
    if (state) AddImage(*e.m_list, di.getBitmapID(STATE_IMAGE_STRIP), QV_MASK_COLOR, scale);
  }
  return e.m_list.get();
}

int CQVImagePool::getImage(wxWindow* wnd, uint32_t bitmapId, ImgType type) {
  if (bitmapId == 0xFFFFFFFFu) return -1;
  int dpi = 0;
  tagImageInfo& info = GetInfo(wnd, &dpi);
  auto& e = info.m_entry[type];
  auto it = e.m_index.find(bitmapId);
  if (it != e.m_index.end()) return it->second;
  wxImageList* list = List(info, type, dpi, CQVDpiInfo::getToolkitScale(wnd));
  int idx = AddImage(*list, bitmapId + CQVDpiInfo::getStep(dpi), QV_MASK_COLOR, e.m_dScale);
  if (idx < 0) return -1;  // not remembered: the next request tries again
  e.m_index[bitmapId] = idx;
  return idx;
}

int CQVImagePool::getImage(wxWindow* wnd, uint32_t bitmapId, bool small) {
  return getImage(wnd, bitmapId, small ? IMG_SMALL : IMG_NORMAL);
}

wxImageList* CQVImagePool::getImageList(wxWindow* wnd, bool small) {
  int dpi = 0;
  tagImageInfo& info = GetInfo(wnd, &dpi);
  return List(info, small ? IMG_SMALL : IMG_NORMAL, dpi, CQVDpiInfo::getToolkitScale(wnd));
}

wxImageList* CQVImagePool::getStateImageList(wxWindow* wnd) {
  int dpi = 0;
  tagImageInfo& info = GetInfo(wnd, &dpi);
  return List(info, IMG_STATE, dpi, CQVDpiInfo::getToolkitScale(wnd));
}

void CQVImagePool::getImageLists(std::vector<wxImageList*>& lists, wxWindow* wnd) {
  lists.clear();
  lists.push_back(getImageList(wnd, false));
  lists.push_back(getImageList(wnd, true));
}
