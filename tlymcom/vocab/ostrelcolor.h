// The display colour set (kept in the options, named by the counter types)
// and the HTML form of a colour.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "qvcom/ui/qvcolor.h"
#include "qvcom/ui/qvimagesave.h"

class TR_STATUS;

// The system colours the defaults are built from.
struct tagSysColors {
  QVCOLORREF m_clrWindow;
  QVCOLORREF m_clrWindowText;
  QVCOLORREF m_clrBtnFace;
  static tagSysColors Current();
};

struct tagOstrelColor {
  static constexpr int PenCount = 11;
  static constexpr int ColorCount = 21;
  // Pens, in order: new rows, second new-rows pen, deleted rows, fourth pen,
  // inserted rows, updated rows, differences, same rows, same values in a
  // differing row, ignored, ignored object in the workspace tree.
  tagPenAttr m_aPen[PenCount];
  // Colours 12 to 32 of the set, index 0 being colour 12.
  QVCOLORREF m_aColor[ColorCount] = {};

  QVCOLORREF GetNewTextColor() const { return m_aPen[0].m_clrText; }
  QVCOLORREF GetDeleteTextColor() const { return m_aPen[2].m_clrText; }
  QVCOLORREF GetInsertTextColor() const { return m_aPen[4].m_clrText; }
  QVCOLORREF GetUpdateTextColor() const { return m_aPen[5].m_clrText; }
  QVCOLORREF GetDifTextColor() const { return m_aPen[6].m_clrText; }
  QVCOLORREF GetSameTextColor() const { return m_aPen[7].m_clrText; }
  QVCOLORREF GetSameButRowDifTextColor() const { return m_aPen[8].m_clrText; }
  QVCOLORREF GetIgnoreTextColor() const { return m_aPen[9].m_clrText; }
  QVCOLORREF GetIgnoreObjectTextColor() const { return m_aPen[10].m_clrText; }
  QVCOLORREF GetBtnFaceARGB() const { return m_aColor[0]; }
  QVCOLORREF GetKeyColumnColor() const { return m_aColor[2]; }
  QVCOLORREF GetTaskActiveColor() const { return m_aColor[11]; }
  QVCOLORREF GetTaskPendingColor() const { return m_aColor[12]; }
  QVCOLORREF GetTaskCompleteColor() const { return m_aColor[13]; }
  QVCOLORREF GetTaskCanceledColor() const { return m_aColor[14]; }
  QVCOLORREF GetTaskErrorColor() const { return m_aColor[15]; }
  QVCOLORREF GetAttentionTextColor() const { return m_aColor[16]; }
  QVCOLORREF GetSelectedTabColor() const { return m_aColor[17]; }
  QVCOLORREF GetCmpRootActive() const { return m_aColor[18]; }
  QVCOLORREF GetCmpRootOpen() const { return m_aColor[19]; }
  QVCOLORREF GetCmpRootOpenFailed() const { return m_aColor[20]; }

  // The colour a connection status is drawn in.
  QVCOLORREF GetTextColor(const TR_STATUS& status) const;

  // Every field to its default, from the given system colours.
  void Reset(const tagSysColors& sys);
  void Reset() { Reset(tagSysColors::Current()); }
};

// The blue of emphasis: a darker one where window text is already pure blue.
QVCOLORREF EmphasisBlue(QVCOLORREF windowText);

using OstrelColorGetter = QVCOLORREF (tagOstrelColor::*)() const;

class HTMLColor {
 public:
  explicit HTMLColor(QVCOLORREF c) : m_clr(c) { SetText(m_strText); }
  HTMLColor(const HTMLColor&) = default;
  QVCOLORREF GetRGB() const { return m_clr; }
  const std::string& GetText() const { return m_strText; }
  // "#RRGGBB" with upper-case hexadecimal digits.
  const std::string& SetText(std::string& out) const;

 private:
  QVCOLORREF m_clr;
  std::string m_strText;
};

inline std::ostream& operator<<(std::ostream& os, const HTMLColor& c) { return os << c.GetText(); }
