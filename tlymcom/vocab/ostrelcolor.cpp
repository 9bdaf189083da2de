/*
 * Builds the colour scheme from the system colours, picks the text colour for a task status and
 * writes a colour as HTML text. Current takes a snapshot of the system colours and Reset derives
 * all pens and colours from it, so a changed system colour reaches them only when both are run
 * again.
 */
#include "tlymcom/vocab/ostrelcolor.h"

#include <cstdio>

#include "qvcom/odbc/qvstatus.h"
#include "qvcom/report/qvmsgtype.h"

tagSysColors tagSysColors::Current() {
  // Without a toolkit there is no themed button face; the usual light grey.
  return {QVGetSysWindowColor(), QVGetSysWindowTextColor(), QVRGB(240, 240, 240)};
}

// Keeps emphasised text distinct from ordinary text: if the window text is itself pure blue, a
// darker blue is used. Only the exact value counts; (0, 0, 254) still gives (0, 0, 255).
QVCOLORREF EmphasisBlue(QVCOLORREF windowText) {
  return windowText == QVRGB(0, 0, 255) ? QVRGB(0, 0, 160) : QVRGB(0, 0, 255);
}

void tagOstrelColor::Reset(const tagSysColors& sys) {
  const QVCOLORREF blue = EmphasisBlue(sys.m_clrWindowText);
  const QVCOLORREF w = sys.m_clrWindow;
  // Pens are matched by position. Pen 6 alone has a fixed second background instead of the window
  // colour.
  const struct {
    QVCOLORREF text, bk2;
  } pens[PenCount] = {
      {QVRGB(128, 0, 0), w},   {QVRGB(128, 0, 0), w},       {QVRGB(255, 0, 0), w},   {QVRGB(255, 225, 225), w},
      {QVRGB(255, 64, 255), w}, {QVRGB(0, 255, 255), w},    {blue, QVRGB(255, 255, 119)}, {QVRGB(0, 128, 0), w},
      {blue, w},                {QVRGB(128, 128, 128), w},  {QVRGB(211, 211, 211), w},
  };
  for (int i = 0; i < PenCount; ++i) {
    m_aPen[i].m_clrText = pens[i].text;
    m_aPen[i].m_clrBk2 = pens[i].bk2;
  }
  // GDI+ form: alpha in the top byte, then red, green, blue.
  const QVCOLORREF argb = 0xFF000000u | (QVCOLORREF(QVGetRValue(sys.m_clrBtnFace)) << 16) |
                          (QVCOLORREF(QVGetGValue(sys.m_clrBtnFace)) << 8) | QVGetBValue(sys.m_clrBtnFace);
  // Matched to m_aColor by position, so the order is binding. Only the first entry is in the GDI+
  // form; a face of (240, 240, 240) becomes 0xFFF0F0F0.
  const QVCOLORREF colors[ColorCount] = {
      argb,
      w,
      QVRGB(247, 247, 247),
      QVRGB(247, 247, 247),
      QVRGB(128, 128, 128),
      QVRGB(0, 0, 0),
      QVRGB(255, 240, 240),
      w,
      QVRGB(230, 230, 230),
      QVRGB(255, 255, 204),
      w,
      QVRGB(128, 0, 0),
      sys.m_clrWindowText,
      QVRGB(0, 128, 0),
      LOGTYPE::WARNING.GetColor(),
      LOGTYPE::ERR.GetColor(),
      QVRGB(255, 0, 0),
      QVRGB(206, 232, 254),
      QVRGB(128, 0, 0),
      blue,
      QVRGB(128, 128, 128),
  };
  for (int i = 0; i < ColorCount; ++i) m_aColor[i] = colors[i];
}

QVCOLORREF tagOstrelColor::GetTextColor(const TR_STATUS& s) const {
  if (s == TR_STATUS::BUSY || s == TR_STATUS::CONNECTING || s == TR_STATUS::TESTING_CONNECTION ||
      s == TR_STATUS::EXECUTING || s == TR_STATUS::CANCELING_EXECUTION || s == TR_STATUS::CANCEL_FAILED ||
      s == TR_STATUS::FETCHING)
    return GetTaskActiveColor();
  if (s == TR_STATUS::CONNECT_FAILED || s == TR_STATUS::ERR) return GetTaskErrorColor();
  if (s == TR_STATUS::EXECUTION_CANCELED || s == TR_STATUS::FETCH_CANCELED) return GetTaskCanceledColor();
  if (s == TR_STATUS::SUCCESS) return GetTaskCompleteColor();
  // Any other status takes the system's text colour as it is now, not the one given to Reset.
  return QVGetSysWindowTextColor();
}

const std::string& HTMLColor::SetText(std::string& out) const {
  // Eight bytes hold exactly "#", six hex digits and the closing NUL; (255, 128, 0) gives
  // "#FF8000".
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", QVGetRValue(m_clr), QVGetGValue(m_clr), QVGetBValue(m_clr));
  out = buf;
  return out;
}
