// DPI scaling: sizes are designed at 96 DPI and scaled by the DPI of the
// window's monitor; bitmaps exist in twelve size variants (steps). The font
// and image pools share fonts and image lists per top-level window and DPI
// and drop them when the window moves to another DPI or is destroyed.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvconst.h"

class wxDC;
class wxImageList;
class wxWindow;

// The kinds of pooled image lists.
enum ImgType : uint32_t { IMG_NORMAL = 0, IMG_SMALL = 1, IMG_STATE = 2 };

class CQVDpiInfo {
 public:
  static constexpr double imageScaleFactors[12] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0};
  // Base image sizes at 96 DPI by ImgType: {width, height}.
  static constexpr int m_czImage[3][2] = {{16, 16}, {10, 10}, {12, 16}};
  static constexpr int BASE_DPI = 96;

  explicit CQVDpiInfo(const wxWindow* wnd);
  explicit CQVDpiInfo(int dpi);
  CQVDpiInfo(const CQVDpiInfo&) = default;
  CQVDpiInfo& operator=(const CQVDpiInfo&) = default;
  virtual ~CQVDpiInfo() = default;

  // The window's current DPI: 96 times the toolkit's scale factor of the
  // window, unless a provider is set (tests, or a toolkit that knows more).
  static int getDpi(const wxWindow* wnd);
  static void SetDpiProvider(std::function<int(const wxWindow*)> provider);
  // How many device pixels the toolkit draws for one pixel of the window's
  // coordinates: the display's scale where the toolkit scales windows itself
  // (GTK), 1 where windows work in device pixels. Pooled fonts and image
  // lists are sized in window pixels by it. Replaceable for tests.
  static double getToolkitScale(const wxWindow* wnd);
  static void SetToolkitScaleProvider(std::function<double(const wxWindow*)> provider);
  static uint32_t getStep(int dpi);

  int getDpi() const { return m_nDpi; }
  uint32_t getStep() const { return m_nStep; }
  double getScaleFactor() const { return m_dImageScale; }
  double getTextScaleFactor() const { return m_dTextScale; }

  uint32_t getBitmapID(uint32_t id) const { return id + m_nStep; }
  uint32_t getToolbarBitmapID(uint32_t id) const { return id + m_nStep + 1; }
  static uint32_t getBitmapIDForHtml(uint32_t id) { return id + 3; }

  int getImageCx() const { return scaleBitmap(16); }
  int getImageCy() const { return scaleBitmap(16); }
  int getImageCx(ImgType t) const { return scaleBitmap(m_czImage[t][0]); }
  int getImageCy(ImgType t) const { return scaleBitmap(m_czImage[t][1]); }
  int getSmallImageCx() const { return scaleBitmap(10); }
  int getSmallImageCy() const { return scaleBitmap(10); }
  int getStateImageCx() const { return scaleBitmap(12); }
  int getStateImageCy() const { return scaleBitmap(16); }
  int getCompositeImageCx() const { return scaleBitmap(2 * 10 + 2); }
  int getToolbarImageCx() const { return scaleBitmap(16); }
  int getToolbarImageCy() const { return scaleBitmap(16); }
  int getSmallSmallPaddingCy() const { return scaleBitmap(2); }
  int getTreeItemPaddingLeft() const { return scaleBitmap(4); }
  int getToolbarImagePaddingCx(bool flag) const { return scaleForBitmap(flag ? 12 : 16); }
  int getToolbarImagePaddingCy() const { return scaleForBitmap(14); }
  int scaleBitmap(int n) const { return int(n * m_dImageScale); }
  int scaleForBitmap(int n) const;

  int getFilterDx() const { return scaleText(5); }
  int getFilterPadCx() const { return scaleText(8); }
  int getSortImageCx() const { return scaleText(8); }
  int getSortImageCy() const { return scaleText(6); }
  int scaleText(int n) const { return int(n * m_dTextScale); }
  int scaleTextToBase(int n) const { return int(n / m_dTextScale); }
  wxPoint scale(const wxPoint& pt) const { return wxPoint(scaleText(pt.x), scaleText(pt.y)); }
  wxRect scale(const wxRect& rc) const { return wxRect(rc.x, rc.y, scaleText(rc.width), scaleText(rc.height)); }
  wxRect scaleToBase(const wxRect& rc) const {
    return wxRect(rc.x, rc.y, scaleTextToBase(rc.width), scaleTextToBase(rc.height));
  }
  int getFocusWidth();
  int getFocusHeight();

 private:
  void init(int dpi);
  int m_nDpi;
  uint32_t m_nStep;
  double m_dImageScale;
  double m_dTextScale;
  int m_nFocusCx = -1;
  int m_nFocusCy = -1;
};

// Converts lengths in average character widths of a font into pixels.
class CQVDisplayUnit {
 public:
  CQVDisplayUnit() = default;
  CQVDisplayUnit(wxDC* dc, const wxFont* font) { set(dc, font); }
  void set(wxDC* dc, const wxFont* font);
  bool isSet() const { return m_dWidth > 0; }
  double getWidth() const { return m_dWidth; }
  int toPixels(double chars) const;

 private:
  double m_dWidth = 0;
};

class FONTTYPE : public CQVConst<FONTTYPE> {
 public:
  static const FONTTYPE ForNULL;
  static const FONTTYPE Normal;
  static const FONTTYPE Medium;
  static const FONTTYPE SemiBold;
  static const FONTTYPE Bold;
  static const FONTTYPE Italic;
  static const FONTTYPE& GetDefault() { return Normal; }

  int32_t GetWeight() const { return m_nWeight; }
  bool GetItalic() const { return m_bItalic; }
  double GetHeightScaleFactor() const { return m_dHeightScale; }
  // The six values by id.
  static inline const std::vector<const FONTTYPE*>& m_pAFontType = Table().m_vID;

 private:
  FONTTYPE(const char* label, int32_t weight, bool italic, double heightScale)
      : CQVConst(nullptr, label), m_nWeight(weight), m_bItalic(italic), m_dHeightScale(heightScale) {}
  int32_t m_nWeight;
  bool m_bItalic;
  double m_dHeightScale;
};

// A logical font description: height in pixels (negative: character height
// without internal leading), weight 1..1000, italic, character set, face.
struct tagQVLogFont {
  int32_t lfHeight = 0;
  int32_t lfWeight = 0;
  bool lfItalic = false;
  uint8_t lfCharSet = 0;
  std::string lfFaceName;
};

struct tagFontInfo {
  tagQVLogFont m_lfDefault;
  int32_t m_nInternalLeading = -1;
  std::unique_ptr<wxFont> m_font[6];
  tagQVLogFont m_lfFont[6];  // the description each font was made from
};

struct tagImageInfo {
  struct Entry {
    std::unique_ptr<wxImageList> m_list;
    std::map<uint32_t, int> m_index;  // 96-DPI bitmap id -> index in the list
    double m_dScale = 1.0;            // device pixels per list pixel
  };
  Entry m_entry[3];
  tagImageInfo();
  ~tagImageInfo();
};

struct FontPooltype {
  using Info = tagFontInfo;
};
struct IMAGEPooltype {
  using Info = tagImageInfo;
};

template <class T>
class CQVRootPool {
 public:
  using Info = typename T::Info;
  CQVRootPool() = default;
  CQVRootPool(const CQVRootPool&) = delete;
  CQVRootPool& operator=(const CQVRootPool&) = delete;
  virtual ~CQVRootPool() = default;

  // Drops every record of a top-level window; nothing for other windows.
  void Clear(wxWindow* wnd);
  // Keeps only the record of the top-level window's current DPI.
  void OnDpiChanged(wxWindow* wnd);
  // How many DPI records a top-level window has (0 when none).
  size_t GetRecordCount(wxWindow* root) const;

  static wxWindow* GetRoot(wxWindow* wnd);

 protected:
  Info& GetInfo(wxWindow* wnd, int* dpiOut = nullptr);
  std::map<wxWindow*, std::map<int, std::unique_ptr<Info>>> m_map;
};

class CQVFontPool : public CQVRootPool<FontPooltype> {
 public:
  static CQVFontPool& Get();

  const wxFont* GetFont(wxWindow* wnd, const FONTTYPE& type);
  const tagQVLogFont& GeDefaultLogFont(wxWindow* wnd);
  // The description the pooled font of that kind was made from.
  const tagQVLogFont& GetFontDescription(wxWindow* wnd, const FONTTYPE& type);
  int GetDefaultFontHeight(wxWindow* wnd);
  int GetDefaultFontCellHeight(wxWindow* wnd);
  static int PointToPixel(double points, int dpi);

  // The height of the system's message font at a DPI, as a logical-font
  // height; 0 when the system cannot say. Replaceable for tests.
  static void SetMessageFontHeightProvider(std::function<int(int dpi)> provider);

 private:
  void FillDefault(tagFontInfo& info, int dpi);
};

class CQVImagePool : public CQVRootPool<IMAGEPooltype> {
 public:
  static CQVImagePool& get();

  int getImage(wxWindow* wnd, uint32_t bitmapId, bool small);
  int getImage(wxWindow* wnd, uint32_t bitmapId, ImgType type);
  int addImage(wxWindow* wnd, uint32_t bitmapId, ImgType type) { return getImage(wnd, bitmapId, type); }
  int getStateImage(wxWindow* wnd, uint32_t bitmapId) { return getImage(wnd, bitmapId, IMG_STATE); }
  wxImageList* getImageList(wxWindow* wnd, bool small);
  wxImageList* getStateImageList(wxWindow* wnd);
  void getImageLists(std::vector<wxImageList*>& lists, wxWindow* wnd);

  static constexpr uint32_t STATE_IMAGE_STRIP = 8015;

 private:
  wxImageList* List(tagImageInfo& info, ImgType type, int dpi, double scale);
};
