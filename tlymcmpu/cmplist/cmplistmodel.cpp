/*
 * Turns the state of a comparison into plain values that the two side lists can draw or act on.
 * MakeSubItems builds the column records first; the cell, count and insert helpers then rely on
 * the result-set column, the unmatched mark and the settings item kept in them. The row helpers
 * ask the comparison directly, and the scroll and width helpers are plain arithmetic on their
 * arguments. Sides are 0 for left and 1 for right.
 */
#include "tlymcmpu/cmplist/cmplistmodel.h"

#include <algorithm>

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"
#include "tlymmn/listctrl/paneostrel.h"

const char* CmpRowStateName(CMP_ROWSTATE s) {
  switch (s) {
    case CMP_ROWSTATE::Same: return "same";
    case CMP_ROWSTATE::Different: return "different";
    case CMP_ROWSTATE::OnlyLeft: return "only left";
    case CMP_ROWSTATE::OnlyRight: return "only right";
    case CMP_ROWSTATE::Pending: return "pending";
  }
  return "?";
}

namespace cmplist {

std::vector<tagSubItem> MakeSubItems(const COstrelCmpDyn& cmp, int side, const std::vector<tagColInfo>& infos,
                                     const std::vector<uint64_t>& items) {
  side &= 1;
  std::vector<tagSubItem> out;
  out.reserve(infos.size());
  for (size_t i = 0; i < infos.size(); ++i) {
    const tagDOColInfo& mine = infos[i].m_side[side];
    const tagDOColInfo& other = infos[i].m_side[side ^ 1];
    tagSubItem s;
    // A missing placeholder becomes None here, so the record holds a valid pointer before IsPlain
    // picks the label, column and alignment below.
    s.m_pPlaceHolder = mine.m_pPlaceHolder ? mine.m_pPlaceHolder : &PlaceHolderType::None;
    // A placeholder carries the other side's label: the column exists there.
    s.m_strLabel = s.IsPlain() ? mine.m_strLabel : other.m_strLabel;
    s.m_bUnmatched = mine.m_bOtherMissing ? 1 : 0;
    // With -1, HasResultSetCol is false for a placeholder, which keeps the cell and count helpers
    // from asking the comparison about it.
    s.m_nResultSetCol = s.IsPlain() ? mine.m_nDataCol : -1;
    s.m_nAlignment = s.IsPlain() ? mine.m_nAlign : other.m_nAlign;
    s.m_vToolTip = mine.m_vToolTip;
    // A list of items shorter than infos is allowed; the columns past its end get NoID.
    s.m_nSettingsItemID = i < items.size() ? int64_t(items[i]) : tagSubItem::NoID;
    if (s.m_nResultSetCol >= 0 && cmp.GetDo(side)) {
      if (const tagValueMap* vm = cmp.GetDoDyn(side)->GetValueMap(s.m_nResultSetCol)) s.m_valueMap = *vm;
      const uint64_t row = cmp.GetResultSetColSettingsRowID(side, s.m_nResultSetCol);
      if (row != tagRsColExCmp::NoSettingsRow) s.m_nSettingsRowID = int64_t(row);
    }
    // Asked even when this side is a placeholder, since the other side may still have a settings
    // row for the column.
    if (other.m_nDataCol >= 0 && cmp.GetDo(side ^ 1)) {
      const uint64_t row = cmp.GetResultSetColSettingsRowID(side ^ 1, other.m_nDataCol);
      if (row != tagRsColExCmp::NoSettingsRow) s.m_nSettingsRowIDOther = int64_t(row);
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Pending is tested first, so a row with a queued change reads as pending even if it is missing on
// one side. Values are compared only once the row is known to be on both sides: a row missing on
// side 1 is OnlyLeft.
CMP_ROWSTATE RowState(const COstrelCmpBase& cmp, uint64_t item) {
  if (cmp.IsPendingUpdate(0, item) || cmp.IsPendingUpdate(1, item)) return CMP_ROWSTATE::Pending;
  if (cmp.IsMissing(1, item)) return CMP_ROWSTATE::OnlyLeft;
  if (cmp.IsMissing(0, item)) return CMP_ROWSTATE::OnlyRight;
  return cmp.IsItemSame(item) ? CMP_ROWSTATE::Same : CMP_ROWSTATE::Different;
}

bool IsHatchedRow(const COstrelCmpBase& cmp, int side, uint64_t item, int32_t hatchStyle) {
  return hatchStyle >= 0 && cmp.IsMissing(side & 1, item) && !cmp.IsPendingUpdate(side & 1, item) &&
         !cmp.IsPendingVerifyItemID(side & 1, cmp.GetItemID(item));
}

bool IsCellDif(const COstrelCmpDyn& cmp, int side, uint64_t item, const tagSubItem& sub) {
  // HasResultSetCol must come first, so that a column of -1 never reaches the comparison.
  return sub.HasResultSetCol() && !sub.m_bUnmatched && cmp.IsItemEffectiveColDif(side & 1, item, sub.m_nResultSetCol);
}

// With effective 4 and selected 2, 4, 7, a header popup on column 2 gives 4, 2, 7, while a popup
// on unselected column 3 gives just 4. Without a popup, markHasEffective decides instead. A
// negative effective column gives an empty list.
std::vector<int32_t> EffectiveColumns(int32_t effective, const std::vector<int32_t>& selectedCols, int32_t popupCol,
                                      bool markHasEffective, bool ctrl) {
  std::vector<int32_t> out;
  if (effective < 0) return out;
  out.push_back(effective);
  if (ctrl) return out;
  const auto holds = [&](int32_t c) { return std::find(selectedCols.begin(), selectedCols.end(), c) != selectedCols.end(); };
  const bool take = popupCol >= 0 ? holds(popupCol) : markHasEffective;
  if (!take) return out;
  for (int32_t c : selectedCols)
    if (c != effective) out.push_back(c);
  return out;
}

// Both counts stay -1 where the column has nothing to count, which keeps that case apart from a
// real count of 0.
tagColCount ColumnCount(const COstrelCmpDyn& cmp, int side, const tagSubItem& sub) {
  tagColCount n;
  if (!sub.HasResultSetCol() || sub.m_bUnmatched || !cmp.GetDo(side & 1)) return n;
  n.m_nDif = int64_t(cmp.GetColEffectiveDifCount(side & 1, sub.m_nResultSetCol));
  n.m_nUnique = int64_t(cmp.GetColEffectiveUniqueDifCount(side & 1, sub.m_nResultSetCol));
  return n;
}

void DisplayColCount(const COstrelCmpDyn& cmp, int side, const std::vector<tagSubItem>& subs, int16_t& differing,
                     int16_t& same) {
  differing = same = 0;
  for (const tagSubItem& s : subs) {
    if (!s.HasResultSetCol() || s.m_bUnmatched) continue;
    // This is the plain difference count, not the effective one that ColumnCount reads.
    if (cmp.GetColDifCount(side & 1, s.m_nResultSetCol)) ++differing;
    else ++same;
  }
}

// Codes 0 and 1 are the line up and line down scroll codes. The vertical move is the gap in top
// rows times the row height: tops 12 and 10 with rows of 18 pixels give 36.
tagScrollMove VScrollFollow(int32_t code, bool fromScrollBar, int32_t position, int32_t thisX, int32_t otherX,
                            int32_t thisTop, int32_t otherTop, int32_t rowHeight) {
  tagScrollMove m;
  if ((code == 0 || code == 1) && !fromScrollBar && position == 0) m.m_nDx = thisX - otherX;
  m.m_nDy = (thisTop - otherTop) * rowHeight;
  return m;
}

// A column at 500, 100 wide, in a client area of 400 gives 500 + 50 - 200 = 350. The result is not
// clamped: the same column at 0 gives -150.
int32_t FindInDisplayTarget(int32_t left, int32_t width, int32_t clientWidth) {
  if (width < clientWidth) return left + width / 2 - clientWidth / 2;
  return left;
}

// Widths 120 and 180 with a maximum of 150 give 150 with flag 8 and 180 without it.
int32_t PairedAutoWidth(int32_t width0, int32_t width1, int32_t maxWidth, uint32_t flags) {
  int32_t w = std::max(width0, width1);
  if ((flags & 8) && maxWidth > 0 && maxWidth < w) w = maxWidth;
  return w;
}

std::string DifToolTip(const std::string& mine, const std::string& other) { return mine + "\n" + other; }

cpmenu::tagRowFilterInput RowFilterInput(const COstrelCmpDyn& cmp, uint32_t side, bool popup,
                                         std::vector<tagColPair>& difPairs, std::vector<uint32_t> updCols[2]) {
  cpmenu::tagRowFilterInput in;
  in.m_bPopup = popup;
  in.m_nSide = side & 1;
  difPairs = cmp.GetDifPairs();
  // Cut before the names are made, so that entry n of m_vDifPairs and difPairs[n] stay the same
  // pair.
  if (difPairs.size() > cpmenu::MAX_DIF_COLS) difPairs.resize(cpmenu::MAX_DIF_COLS);
  const uint32_t mine = side & 1, theirs = mine ^ 1;
  for (const tagColPair& p : difPairs) {
    const char* a = cmp.GetResultSetColName(int(mine), p.m_aCol[mine]);
    const char* b = cmp.GetResultSetColName(int(theirs), p.m_aCol[theirs]);
    in.m_vDifPairs.push_back(cpmenu::PairName(a ? a : "", b ? b : ""));
  }
  for (uint32_t s : {0u, 1u}) {
    // Cleared before the side can be skipped, so the caller never keeps columns from an earlier
    // call.
    updCols[s].clear();
    const CDOstrelCmpDyn* d = cmp.GetDoDyn(int(s));
    if (!d || (popup && s != mine)) continue;
    cpmenu::tagRowFilterSide& out = in.m_sides[s];
    out.m_bDeletes = d->GetPendingDeleteCount() != 0;
    out.m_bInserts = d->GetPendingInsertCount() != 0;
    out.m_bUpdates = d->GetPendingUpdateCount() != 0;
    for (size_t type = 0; type < 3; ++type) out.m_bErrors = out.m_bErrors || !cmp.GetSyncErrorQueue(int(s), type).empty();
    if (!out.Any()) continue;
    out.m_strTitle = GetUpdatesItemDisplayName(s, {});
    d->GetPendingUpdColumns(updCols[s]);
    if (updCols[s].size() > cpmenu::MAX_UPD_COLS) updCols[s].resize(cpmenu::MAX_UPD_COLS);
    for (uint32_t c : updCols[s]) {
      const char* n = cmp.GetResultSetColName(int(s), c);
      // A column without a name still adds an empty entry, which keeps the names in step with
      // updCols.
      out.m_vUpdCols.push_back(n ? n : "");
    }
  }
  return in;
}

// Only a null indicator passes the choice on to the other side; a stored width of 0 on this side
// is returned as it is.
double StoredDisplayWidth(const tagTDOstrelCmpSettingsBuf* mine, const tagTDOstrelCmpSettingsBuf* other) {
  for (const tagTDOstrelCmpSettingsBuf* r : {mine, other})
    if (r && r->display_width_ind != SQL_NULL_DATA) return r->display_width;
  return 0;
}

// Rounds to the nearest pixel before adding the padding: 10 characters at 7.2 pixels with a
// padding of 6 give 78. The negated tests also turn NaN into 0.
int32_t WidthToPixels(double chars, double pixelsPerChar, int32_t pad) {
  if (!(chars > 0) || !(pixelsPerChar > 0)) return 0;
  return int32_t(chars * pixelsPerChar + 0.5) + pad;
}

// Reverses WidthToPixels, apart from its rounding: 78 pixels less 6, at 7.2 per character, give
// 10. A column narrower than its padding gives 0, not a negative width.
double PixelsToWidth(int32_t pixels, int32_t pad, double pixelsPerChar) {
  if (!(pixelsPerChar > 0)) return 0;
  return std::max(0, pixels - pad) / pixelsPerChar;
}

// The count is a position only while subs is in item order: for items 1, 3, 3, 5 a new column of
// item 3 goes to index 3. Columns with NoID count as lower.
int32_t InsertColumnIndex(const std::vector<tagSubItem>& subs, int64_t item) {
  return int32_t(std::count_if(subs.begin(), subs.end(),
                               [&](const tagSubItem& s) { return s.m_nSettingsItemID <= item; }));
}

std::string SettingsExt(const tagTDOstrelCmpSettingsBuf* mine) {
  if (!mine || mine->ext_ind == SQL_NULL_DATA || !*mine->ext) return {};
  // One leading dot is dropped before the program check, so ".txt" and "txt" give the same type.
  std::string ext = mine->ext[0] == '.' ? mine->ext + 1 : mine->ext;
  return IPaneOstrel::IsProgramExtension(ext) ? std::string() : ext;
}

std::string GetUpdatesItemDisplayName(uint32_t side, const std::string& nodeText) {
  const std::string base = side ? "Right Updates" : "Left Updates";
  return nodeText.empty() ? base : base + " of " + nodeText;
}

}  // namespace cmplist
