// What the two side lists of a comparison decide without a window: the
// display column record, the state a row has for a side, which cells are
// hatched or placeholders, which columns a column command takes, the
// header's counts, and the moves that keep the two lists in step (scroll
// offsets, widths, the column brought into view). The lists ask these for
// every paint; tests ask them directly over real comparisons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcmp/rowstore/dostreldo.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcom/vocab/cellkey.h"
#include "tlymcom/vocab/valuedisplay.h"
#include "tlymmn/listctrl/listlayout.h"

class COstrelCmpBase;
class COstrelCmpDyn;
struct tagColInfo;
struct tagTDOstrelCmpSettingsBuf;

// One list column of one side.
struct tagSubItem {
  static constexpr int64_t NoID = -1;
  const PlaceHolderType* m_pPlaceHolder = &PlaceHolderType::None;
  uint8_t m_bUnmatched = 0;
  int32_t m_nResultSetCol = -1;
  int32_t m_nAlignment = 0;  // bit 0 right, bit 1 centred
  tagSubCounter m_subCounter;
  tagValueMap m_valueMap;
  std::string m_strLabel;
  std::vector<std::string> m_vToolTip;
  int64_t m_nSettingsItemID = NoID;
  int64_t m_nSettingsRowID = NoID, m_nSettingsRowIDOther = NoID;

  bool IsPlain() const { return !m_pPlaceHolder || m_pPlaceHolder->GetID() == PlaceHolderType::None.GetID(); }
  // A plain column of this side's result set.
  bool HasResultSetCol() const { return IsPlain() && m_nResultSetCol >= 0; }
  bool IsImageMap() const { return m_valueMap.m_pType->Is(VALUEMAP_TYPE::IMAGE) && m_valueMap.m_image != nullptr; }
  bool IsStrMap() const { return m_valueMap.m_pType->Is(VALUEMAP_TYPE::STR) && m_valueMap.m_str != nullptr; }
};

// What a row is, seen from both sides at once.
enum class CMP_ROWSTATE : uint8_t { Same, Different, OnlyLeft, OnlyRight, Pending };
const char* CmpRowStateName(CMP_ROWSTATE s);

namespace cmplist {

// The display columns of a side from the comparison's column list (one
// record per settings item the list shows, in list order).
std::vector<tagSubItem> MakeSubItems(const COstrelCmpDyn& cmp, int side, const std::vector<tagColInfo>& infos,
                                     const std::vector<uint64_t>& items);

// The row's state: pending when either side has it queued, else by the
// sides that have it and whether its values differ.
CMP_ROWSTATE RowState(const COstrelCmpBase& cmp, uint64_t item);

// The row is drawn hatched on the side: missing there, hatching on (style
// 0 or more), and nothing is queued or written for it there.
bool IsHatchedRow(const COstrelCmpBase& cmp, int side, uint64_t item, int32_t hatchStyle);

// A cell of the side differs in a way the user still sees (a compared,
// matched column whose difference is not queued away).
bool IsCellDif(const COstrelCmpDyn& cmp, int side, uint64_t item, const tagSubItem& sub);

// The columns a column command takes: the effective one first, then, unless
// Ctrl is held, the other text-selected columns in their order when the
// selection includes the effective (or the header popup's) column.
// popupCol -1: no header popup; markHasEffective: the row at the selection
// mark has the effective column text-selected.
std::vector<int32_t> EffectiveColumns(int32_t effective, const std::vector<int32_t>& selectedCols, int32_t popupCol,
                                      bool markHasEffective, bool ctrl);

// The two counts a column's header shows for a side.
struct tagColCount {
  int64_t m_nDif = -1, m_nUnique = -1;
};
tagColCount ColumnCount(const COstrelCmpDyn& cmp, int side, const tagSubItem& sub);

// Counts the plain, matched display columns with a result-set column: by
// whether the side's difference count is non-zero.
void DisplayColCount(const COstrelCmpDyn& cmp, int side, const std::vector<tagSubItem>& subs, int16_t& differing,
                     int16_t& same);

// ---- the moves of a pair of lists --------------------------------------------
// What the other list scrolls by after this one scrolled vertically: a
// line step that came without a scroll bar (wheel, keys) also aligns the
// horizontal positions; the rows always follow.
struct tagScrollMove {
  int32_t m_nDx = 0, m_nDy = 0;
  bool IsNone() const { return !m_nDx && !m_nDy; }
};
tagScrollMove VScrollFollow(int32_t code, bool fromScrollBar, int32_t position, int32_t thisX, int32_t otherX,
                            int32_t thisTop, int32_t otherTop, int32_t rowHeight);
// The horizontal position that brings a column into view: centred when it
// is narrower than the client area, else its left edge at the left.
int32_t FindInDisplayTarget(int32_t left, int32_t width, int32_t clientWidth);
// An automatic width of a column in both lists: the wider side, capped by
// the maximum when flag 8 is given (maxWidth 0: no maximum).
int32_t PairedAutoWidth(int32_t width0, int32_t width1, int32_t maxWidth, uint32_t flags);

// The tip of a differing cell: this side's text, a line break, the other's.
std::string DifToolTip(const std::string& mine, const std::string& other);

// What the row-filter submenu of a side's list shows: the differing pairs
// as the side names them, and per listed side what is pending there (a
// context menu lists only its own side). The pairs and the pending-update
// columns behind the numbered entries come back in order.
cpmenu::tagRowFilterInput RowFilterInput(const COstrelCmpDyn& cmp, uint32_t side, bool popup,
                                         std::vector<tagColPair>& difPairs, std::vector<uint32_t> updCols[2]);
// ---- widths and content types from the column settings -------------------------
// A column's stored width in average character widths: this side's row's,
// else the other side's; 0 when neither holds one.
double StoredDisplayWidth(const tagTDOstrelCmpSettingsBuf* mine, const tagTDOstrelCmpSettingsBuf* other);
// The pixels of a stored width (0: none stored, the list fits the column),
// and the width a resized column stores.
int32_t WidthToPixels(double chars, double pixelsPerChar, int32_t pad);
double PixelsToWidth(int32_t pixels, int32_t pad, double pixelsPerChar);
// Where a column for the settings item goes: after every column of a lower
// or equal item.
int32_t InsertColumnIndex(const std::vector<tagSubItem>& subs, int64_t item);
// The content type a cell of the column is opened as: the row's stored
// type, unless it names a program (then none).
std::string SettingsExt(const tagTDOstrelCmpSettingsBuf* mine);

// The side's updates as the frame menu names them.
std::string GetUpdatesItemDisplayName(uint32_t side, const std::string& nodeText);

}  // namespace cmplist
