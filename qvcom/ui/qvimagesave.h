// Writing bitmap resources to image files as 8-bit palette images with one
// transparent colour (the HTML export writes its pictures this way), and the
// pen attributes with which cell and item texts are drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/ui/qvcolor.h"

struct _COLORMAP {
  QVCOLORREF from;
  QVCOLORREF to;
};

constexpr QVCOLORREF QV_NO_COLOR = 0xFFFFFFFFu;

// 0 when the file was written, -1 otherwise. The MIME type picks the encoder
// (image/png, image/bmp, image/gif, image/jpeg, image/tiff).
int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName, const std::u16string& mimeType,
                    QVCOLORREF transparent, const std::vector<_COLORMAP>& colorMap);
// The MIME type from the file name's extension ("jpg" counts as "jpeg").
int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName, QVCOLORREF transparent,
                    const std::vector<_COLORMAP>& colorMap);
int32_t SaveImageAs(uint32_t bitmapId, const std::string& fileName);

// The system colours that pen attributes start from; fixed defaults where no
// toolkit is running.
QVCOLORREF QVGetSysWindowColor();
QVCOLORREF QVGetSysWindowTextColor();
QVCOLORREF QVGetSysActiveCaptionColor();
class wxWindow;
// The height of the work area of the window's monitor and the cell height of
// the window's font, in pixels; false where no toolkit runs or either is
// unknown.
bool QVGetTooltipMetrics(const wxWindow* window, uint32_t& workAreaHeight, uint32_t& cellHeight);

// The images are read and written without the window toolkit (qvimagecore.cpp:
// 24- and 32-bit BMP resources, PNG and GIF files), so that a program without
// windows writes them too. The window layer adds the toolkit's means: the
// resources of other formats, the other file formats and the desktop's
// colours (QVUseToolkitImages, in the toolkit's library).
struct tagQVImageToolkit {
  // A resource the core cannot read, as 0xAARRGGBB pixels row by row.
  bool (*decode)(const std::vector<uint8_t>& data, int& width, int& height, std::vector<uint32_t>& argb);
  // Whether there is an encoder for the MIME type, and the palette image
  // written with it (a palette entry whose alpha is 0 is transparent).
  bool (*hasEncoder)(const std::u16string& mimeType);
  bool (*encode)(const std::string& fileName, const std::u16string& mimeType, int width, int height,
                 const std::vector<uint8_t>& pixels, const std::vector<uint32_t>& palette, QVCOLORREF transparent);
  QVCOLORREF (*windowColor)();
  QVCOLORREF (*windowTextColor)();
  QVCOLORREF (*activeCaptionColor)();
  bool (*tooltipMetrics)(const wxWindow* window, uint32_t& workAreaHeight, uint32_t& cellHeight);
};
// Installed once, for the rest of the process; null takes it away (tests).
void QVSetImageToolkit(const tagQVImageToolkit* toolkit);
void QVUseToolkitImages();

struct PEN_ATTR_FLAGS_ONLY_T {};
constexpr PEN_ATTR_FLAGS_ONLY_T PEN_ATTR_FLAGS_ONLY{};

struct tagPenAttr {
  QVCOLORREF m_clrText;
  QVCOLORREF m_clrBk;
  QVCOLORREF m_clrBk2;
  bool m_bOverride;  // style bit 0: the drawing control's override font
  bool m_bItalic;    // style bit 2: the pooled italic font

  tagPenAttr();
  tagPenAttr(PEN_ATTR_FLAGS_ONLY_T, uint32_t style);
  tagPenAttr(QVCOLORREF text, uint32_t style, QVCOLORREF bk);
  void InitColor();
  bool operator==(const tagPenAttr& o) const {
    return m_clrText == o.m_clrText && m_clrBk == o.m_clrBk && m_clrBk2 == o.m_clrBk2 &&
           m_bOverride == o.m_bOverride && m_bItalic == o.m_bItalic;
  }
  bool operator!=(const tagPenAttr& o) const { return !(*this == o); }
};
