// What the items view of a comparison tree shows: its columns and the text
// of each cell.
#include <cstdio>
#include <sstream>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/workspace/node.h"

namespace {
// The colour of a counter kind in the options, window text when it has none.
int64_t CmpTreeKindColour(const COUNTER_TYPE& kind) {
  const OstrelColorGetter get = kind.GetColorGetter();
  return get ? int64_t((COstrelOption::Get().GetColor().*get)()) : int64_t(QVGetSysWindowTextColor());
}

using T = COstrelCmpTree;

// kind must match the member that get carries, since the union itself does not record it. The
// result keeps the address of kind, so kind has to outlive it.
tagDoCompute CmpTreeValue(const DO_COMPUTE_TYPE& kind, PFCOMPUTE_UNION get) {
  tagDoCompute c;
  c.m_pType = &kind;
  c.m_pf = get;
  return c;
}
}  // namespace

// Builds the columns in display order and returns how many there are. The list depends on the
// items' counts and on whether a task is running, so column numbers can shift between calls.
int32_t COstrelCmpTree::GetColInfo(std::vector<tagColInfo>& out) const {
  using D = CDOstrelCmpTree;
  using namespace cmptreefilter;
  using K = COUNTER_TYPE_OBJ;
  out.clear();
  const DO_COMPUTE_TYPE& text = DO_COMPUTE_TYPE::STR;
  const DO_COMPUTE_TYPE& num = DO_COMPUTE_TYPE::Int;
  const DO_COMPUTE_TYPE& count = DO_COMPUTE_TYPE::LONG;
  const BASE_FORMATTER_TYPE& fInt = BASE_FORMATTER_TYPE::Int;
  const BASE_FORMATTER_TYPE& fLong = BASE_FORMATTER_TYPE::LONG;
  auto add = [&out](const std::string& label, int align, uint32_t bit, int64_t colour, tagDoCompute value,
                    tagBaseFormatter fmt, HeaderCounter counter, ImageInfo image) {
    out.push_back({label, align, bit, colour, value, fmt, counter, image});
  };
  // A column that counts items is shown only while some item has its kind.
  auto counted = [this](HeaderCounter counter) { return (this->*counter)() > 0; };
  const ImageInfo none;
  // The schema column of a side exists only when the store gives it a name.
  for (int side = 0; side < 2; ++side)
    if (!m_do.GetSchemColumnName(side).empty())
      add(m_do.GetSchemColumnName(side), 0, 0, -1, CmpTreeValue(text, D::m_pfCompObjectSchem[side]),
          T::StrFormatter(&T::FormatKeyCol), nullptr, none);
  add(D::szCN_name, 0, 0, -1, CmpTreeValue(text, D::TextGetter(&D::GetCompDisplayName)), T::StrFormatter(&T::FormatKeyCol), nullptr, none);
  // The task column comes and goes with a running task, and shifts the columns after it by one.
  if (IsMainTaskActive() || IsRunning()) {
    add(D::szCN_task, 0, 0, -1, CmpTreeValue(text, D::TextGetter(&D::GetCompTaskCaption)), T::StrFormatter(&T::FormatDfltText), nullptr, none);
  }
  const int64_t windowText = int64_t(QVGetSysWindowTextColor());
  // New columns have no colour kind of their own here, so they borrow that of the new rows on the
  // same side.
  const uint32_t colNew[2] = {COL_NEW1, COL_NEW2};
  const K* rowNew[2] = {&K::ROW_NEW1, &K::ROW_NEW2};
  const HeaderCounter hasColNew[2] = {&T::GetHasColNew0Count, &T::GetHasColNew1Count};
  for (int side = 0; side < 2; ++side)
    if (counted(hasColNew[side]))
      add(D::szCN_col_count_new[side], 2, colNew[side], CmpTreeKindColour(*rowNew[side]),
          CmpTreeValue(num, D::m_pfCompColCountNew[side]), T::IntFormatter(fInt, &T::FormatNewCounterInt),
          hasColNew[side], ImageInfo(16380, 0).setSide(uint32_t(side)));
  const uint32_t colExclude[2] = {COL_EXCLUDE_SEL1, COL_EXCLUDE_SEL2};
  const HeaderCounter hasExclude[2] = {&T::GetHasColExcludeSel0Count, &T::GetHasColExcludeSel1Count};
  for (int side = 0; side < 2; ++side)
    if (counted(hasExclude[side]))
      add(D::szCN_col_count_exclude[side], 2, colExclude[side], windowText,
          CmpTreeValue(num, D::m_pfCompColCountExclude[side]), T::IntFormatter(fInt, &T::FormatDfltCounterInt),
          hasExclude[side], ImageInfo(16200, 0).setSide(uint32_t(side)));
  if (counted(&T::GetHasColIgnoreCount))
    add(D::szCN_col_count_ignore, 2, COL_IGNORE, int64_t(COstrelOption::Get().GetColor().GetIgnoreTextColor()),
        CmpTreeValue(num, D::m_pfCompColCountIgnore), T::IntFormatter(fInt, &T::FormatIgnoreCounter),
        &T::GetHasColIgnoreCount, ImageInfo(16230, 0));
  // The second index is 0 for deletes, 1 for inserts and 2 for updates. The column names, the
  // filter bits and the getters are read with the same index, so the order must agree in all of
  // them.
  const HeaderCounter hasUpd[2][3] = {{&T::GetHasRowDel0Count, &T::GetHasRowIns0Count, &T::GetHasRowUpd0Count},
                                      {&T::GetHasRowDel1Count, &T::GetHasRowIns1Count, &T::GetHasRowUpd1Count}};
  for (int side = 0; side < 2; ++side)
    for (int type = 0; type < 3; ++type)
      if (counted(hasUpd[side][type]))
        add(D::szCN_row_upd_count[side][type], 1, RowUpdateBit(side, type), -1,
            CmpTreeValue(count, D::m_pfCompRowUpdCount[side][type]), T::IntFormatter(fLong, &T::FormatDfltCounter),
            hasUpd[side][type], none);
  const uint32_t errors[2] = {ROW_ERROR1, ROW_ERROR2};
  const HeaderCounter hasErrors[2] = {&T::GetHasRowUpdates0ErrorCount, &T::GetHasRowUpdates1ErrorCount};
  // Both error columns are drawn in the colour of the first side's counter.
  for (int side = 0; side < 2; ++side)
    if (counted(hasErrors[side]))
      add(D::szCN_row_updates_error_count[side], 2, errors[side], CmpTreeKindColour(K::ROW_ERROR1),
          CmpTreeValue(count, D::m_pfCompRowUpdatesErrorCount[side]), T::IntFormatter(fLong, &T::FormatErrorCounter),
          hasErrors[side], ImageInfo(16395, 0).setSide(uint32_t(side)));
  // From here on the columns are added without the counted test, so they show even when no item
  // has such rows.
  add(D::szCN_row_count_new[0], 1, ROW_NEW1, CmpTreeKindColour(K::ROW_NEW1), CmpTreeValue(count, D::m_pfCompRowCountNew[0]),
      T::IntFormatter(fLong, &T::FormatNewCounter), &T::GettHasRowNew0Count, none);
  add(D::szCN_row_count_new[1], 1, ROW_NEW2, CmpTreeKindColour(K::ROW_NEW2), CmpTreeValue(count, D::m_pfCompRowCountNew[1]),
      T::IntFormatter(fLong, &T::FormatNewCounter), &T::GetHasRowNew1Count, none);
  // The index of the same_dif arrays is not a side: 0 holds the different rows and 1 the same
  // rows.
  add(D::szCN_row_count_same_dif[0], 1, ROW_DIF, CmpTreeKindColour(K::ROW_DIF),
      CmpTreeValue(count, D::m_pfCompRowCountSameDif[0]), T::IntFormatter(fLong, &T::FormatDifCounter),
      &T::GetHasRowSameDif0Count, none);
  add(D::szCN_row_count_same_dif[1], 1, ROW_SAME, CmpTreeKindColour(K::ROW_SAME),
      CmpTreeValue(count, D::m_pfCompRowCountSameDif[1]), T::IntFormatter(fLong, &T::FormatSameCounter),
      &T::GetHasRowSameDif1Count, none);
  // The total row counts carry no filter bit and no header counter.
  for (int side = 0; side < 2; ++side)
    add(D::szCN_row_count[side], 1, 0, -1, CmpTreeValue(count, D::m_pfCompRowCount[side]),
        T::IntFormatter(fLong, &T::FormatDfltCounter), nullptr, none);
  add(D::szCN_status, 2, 0, -1, CmpTreeValue(text, D::TextGetter(&D::GetCompTaskStatus)), T::StrFormatter(&T::FormatTaskStatus), nullptr, none);
  return int32_t(out.size());
}

// ---- cell text ---------------------------------------------------------------------------------

const char* COstrelCmpTree::GetDisplayTextFromRowID(int64_t rowID, const tagDoCompute& value,
                                                    const tagBaseFormatter& formatter, GETTEXT& text) {
  // The marker is set first, so a missing row or a column without a value getter returns it as it
  // stands.
  text.DisplayNull();
  // Held over the lookup, the computing and the formatting, so the row cannot leave the map's
  // protection halfway through a cell.
  std::lock_guard g(m_csItemMap);
  if (!m_do.GetRow(rowID) || value.IsNone()) return text.GetBuf();
  // Without a formatter the value is written as plain text. A formatter is also given the tree and
  // the row, from which it can choose the pen.
  if (formatter.IsNone())
    value.GetDisplayText(m_do, uint64_t(rowID), text);
  else
    formatter.Format(*this, uint64_t(rowID), m_do, value, text);
  // A cell without a value shows the NULL marker.
  return text.IsNULL() ? text.DisplayNull() : text.GetBuf();
}

// A converter marked as unformatted gets the empty formatter, which leads the other overload to
// the plain text branch. An unknown column shows the NULL marker.
const char* COstrelCmpTree::GetDisplayTextFromRowID(int64_t rowID, int32_t column, GETTEXT& text) {
  text.Clear();
  const CDOstrelCmpTree::tagStatCol* col = m_do.GetStatCol(column);
  if (!col) return text.DisplayNull();
  static const tagBaseFormatter plain;
  return GetDisplayTextFromRowID(rowID, col->m_compute, text.IsNoFormat() ? plain : col->m_formatter, text);
}

const char* COstrelCmpTree::GetDisplayText(int32_t position, const tagDoCompute& value,
                                           const tagBaseFormatter& formatter, GETTEXT& text) {
  // A position counts in the filtered and sorted view, while rows are found by id. A position
  // without a row gives a negative id.
  const int64_t rowID = GetRowID(position);
  if (rowID < 0) return text.DisplayNull();
  return GetDisplayTextFromRowID(rowID, value, formatter, text);
}

const char* COstrelCmpTree::GetDisplayText(int32_t position, int32_t column, GETTEXT& text) {
  const int64_t rowID = GetRowID(position);
  if (rowID < 0) return text.DisplayNull();
  return GetDisplayTextFromRowID(rowID, column, text);
}

// Formats the cell into a converter that carries a pen and keeps only the pen, so the colours come
// from the same formatter that makes the text.
tagPenAttr COstrelCmpTree::GetCellPen(int64_t rowID, int32_t column) {
  GETTEXT_PEN text(256, 0);
  GetDisplayTextFromRowID(rowID, column, text);
  return text.GetPen();
}

// ---- formatters --------------------------------------------------------------------------------

tagBaseFormatter COstrelCmpTree::IntFormatter(const BASE_FORMATTER_TYPE& kind, IntFormatMember f) {
  // The member is stored as one of the base class, which a static_cast allows. Calling it is valid
  // only on an object that really is a COstrelCmpTree, and GetDisplayTextFromRowID passes *this.
  PFFORMAT_UNION u{};
  u.m_pfInt = static_cast<const char* (COstrelBase::*)(GETTEXT&, uint64_t, int32_t, SQLLEN)>(f);
  return tagBaseFormatter(kind, u);
}

tagBaseFormatter COstrelCmpTree::StrFormatter(StrFormatMember f) {
  // The same cast as in IntFormatter, for members that work on text already in the converter and
  // take no value.
  PFFORMAT_UNION u{};
  u.m_pfStr = static_cast<const char* (COstrelBase::*)(GETTEXT&, uint64_t)>(f);
  return tagBaseFormatter(BASE_FORMATTER_TYPE::STR, u);
}

// An item that is not complete takes the text colour of its status. A complete one takes pen 7
// when both sides are the same and pen 6 when they differ. Without a row or a status the pen stays
// as it was.
void COstrelCmpTree::SetDfltItemColor(tagPenAttr& pen, int64_t rowID) {
  const tagBUF* row = m_do.GetRow(rowID);
  if (!row || !row->task_status) return;
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  const TASK_STATUS& status = *row->task_status;
  if (!status.IsComplete()) {
    const OstrelColorGetter get = status.GetCounterType().GetColorGetter();
    pen.m_clrText = get ? (colors.*get)() : QVGetSysWindowTextColor();
    return;
  }
  // Complete items take the pair of the same or the different rows.
  const tagPenAttr& pair = colors.m_aPen[m_do.IsSame(rowID) ? 7 : 6];
  pen.m_clrText = pair.m_clrText;
  // The pair's background goes into m_clrBk2, and m_clrBk is left alone.
  pen.m_clrBk2 = pair.m_clrBk;
}

namespace {
// The pen of the converter, reset to the default, when it carries one.
tagPenAttr* CmpTreePen(GETTEXT& text) {
  // A plain converter has no pen and gives null, in which case the formatters produce only the
  // text.
  tagPenAttr* pen = GETTEXT_PEN::PenOf(text);
  // One converter may serve many cells, so the colours of the previous cell are wiped first.
  if (pen) *pen = tagPenAttr();
  return pen;
}

// The options' pen while the count is above 0, else the item's own pen.
const char* CmpTreeCountPen(COstrelCmpTree& tree, GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind,
                            int optionPen) {
  // With optionPen 6, a count of 3 is drawn in that pen, while a count of 0 or a NULL falls back
  // to the item's colours.
  if (tagPenAttr* pen = CmpTreePen(text)) {
    if (value > 0 && ind != tagTreeCounter::NULL_IND)
      GETTEXT_PEN::Of(text)->SetColor(COstrelOption::Get().GetColor().m_aPen[optionPen]);
    else
      tree.SetDfltItemColor(*pen, int64_t(rowID));
  }
  return text.FormatCounter(value, ind);
}
}  // namespace

const char* COstrelCmpTree::FormatDfltText(GETTEXT& text, uint64_t rowID) {
  if (tagPenAttr* pen = CmpTreePen(text)) SetDfltItemColor(*pen, int64_t(rowID));
  return text.GetBuf();
}

const char* COstrelCmpTree::FormatKeyCol(GETTEXT& text, uint64_t rowID) {
  if (tagPenAttr* pen = CmpTreePen(text)) {
    // CmpTreePen has just reset the pen, so the override has to be set after it.
    SetDfltItemColor(*pen, int64_t(rowID));
    // Key columns are drawn in the list's own (bold) font.
    pen->m_bOverride = true;
  }
  return text.GetBuf();
}

const char* COstrelCmpTree::FormatTaskStatus(GETTEXT& text, uint64_t rowID) {
  // Called only to reset the pen; the pen itself is fetched again through Of for its setters.
  CmpTreePen(text);
  GETTEXT_PEN* pen = GETTEXT_PEN::Of(text);
  const tagBUF* row = m_do.GetRow(int64_t(rowID));
  if (pen && row && row->task_status) {
    // Complete items keep the colour of their status here, unlike in SetDfltItemColor, which gives
    // them the same or different pair.
    const OstrelColorGetter get = row->task_status->GetCounterType().GetColorGetter();
    pen->SetColorText(get ? (COstrelOption::Get().GetColor().*get)() : QVGetSysWindowTextColor());
  }
  return text.GetBuf();
}

const char* COstrelCmpTree::FormatDfltCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  if (tagPenAttr* pen = CmpTreePen(text)) SetDfltItemColor(*pen, int64_t(rowID));
  return text.FormatCounter(value, ind);
}

const char* COstrelCmpTree::FormatDfltCounterInt(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  return FormatDfltCounter(text, rowID, value, ind);
}

// Pen 0 applies whatever the count is, so a 0 or a NULL is drawn in it too.
const char* COstrelCmpTree::FormatNewCounter(GETTEXT& text, uint64_t, int32_t value, SQLLEN ind) {
  if (tagPenAttr* pen = CmpTreePen(text)) *pen = COstrelOption::Get().GetColor().m_aPen[0];
  return text.FormatCounter(value, ind);
}

// Forwards to the LONG version, so both kinds of counter column look alike.
const char* COstrelCmpTree::FormatNewCounterInt(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  return FormatNewCounter(text, rowID, value, ind);
}

const char* COstrelCmpTree::FormatDifCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  return CmpTreeCountPen(*this, text, rowID, value, ind, 6);
}

// Uses pen 7 without looking at the count, whereas FormatDifCounter falls back to the item's
// colours at 0.
const char* COstrelCmpTree::FormatSameCounter(GETTEXT& text, uint64_t, int32_t value, SQLLEN ind) {
  if (tagPenAttr* pen = CmpTreePen(text)) *pen = COstrelOption::Get().GetColor().m_aPen[7];
  return text.FormatCounter(value, ind);
}

const char* COstrelCmpTree::FormatIgnoreCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  return CmpTreeCountPen(*this, text, rowID, value, ind, 9);
}

const char* COstrelCmpTree::FormatErrorCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  // Any count other than 0 takes the error colour on the window background. A NULL or a 0 is drawn
  // in the item's own colours.
  if (tagPenAttr* pen = CmpTreePen(text)) {
    if (ind != tagTreeCounter::NULL_IND && value != 0)
      *pen = tagPenAttr(COstrelOption::Get().GetColor().GetTaskErrorColor(), 0, QVGetSysWindowColor());
    else
      SetDfltItemColor(*pen, int64_t(rowID));
  }
  return text.FormatCounter(value, ind);
}

const char* COstrelCmpTree::FormatPercentDone(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind) {
  if (tagPenAttr* pen = CmpTreePen(text)) SetDfltItemColor(*pen, int64_t(rowID));
  return text.FormatPercentDone(value, ind);
}

const char* COstrelCmpTree::FormatRowFilter(std::string& text, uint32_t mask) {
  // Room for eight hex digits and the terminating zero. A mask of 0x2a becomes "0000002a", and the
  // returned pointer stays valid only until text changes or goes away.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", mask);
  text = buf;
  return text.c_str();
}

// Returns 1 with the node's image, or 0 with info cleared when the row has no node.
int32_t COstrelCmpTree::GetItemImageInfoFromRowID(int64_t rowID, ImageInfo& info) {
  info.clear();
  std::lock_guard g(m_csItemMap);
  const NODE* node = m_do.GetNode(rowID);
  if (!node) return 0;
  node->GetImageInfo(info);
  return 1;
}

int32_t COstrelCmpTree::GetItemImageInfo(int32_t position, ImageInfo& info) {
  const int64_t rowID = GetRowID(position);
  if (rowID < 0) {
    info.clear();
    return 0;
  }
  return GetItemImageInfoFromRowID(rowID, info);
}

// Writes the names of the items that meet mask, one per line, and returns how many. A result of -1
// means that a lock was busy or that filtering or sorting failed, and then nothing has been
// written.
int32_t COstrelCmpTree::RowCounterToolTip(uint32_t mask, std::ostream& out, uint32_t max) {
  // A busy tree gives no tooltip rather than a blocked user interface.
  if (!m_lockNodeAdd.AcquireReadLock(0)) return -1;
  // If the second lock is busy, the first must be given back before leaving, or it would stay
  // held.
  if (!m_lockItem.AcquireReadLock(0)) {
    m_lockNodeAdd.ReleaseReadLock();
    return -1;
  }
  std::vector<int64_t> ids;
  std::map<int64_t, int32_t> positions;
  // A max of uint32_t(-1) reaches the filter as 0; other values pass unchanged.
  const size_t limit = max == uint32_t(-1) ? 0 : size_t(max);
  // Works on local lists, so the rows shown in the view stay as they are.
  int32_t rc = FilterDataEx(cmptreefilter::tagItemRowFilterOption(mask), ids, positions, limit,
                            CQVThread::GetWorkerThread());
  // Only the ids the filter returned are sorted. Without sort columns they keep the filter's
  // order.
  if (rc == 0 && !m_vSortBy.empty()) rc = SortDataEx(ids, nullptr);
  int32_t written = -1;
  if (rc == 0) {
    written = 0;
    GETTEXT text(256, 0);
    const int32_t nameCol = m_do.GetColNumName();
    for (int64_t id : ids) {
      // The line break goes before each name but the first, so three names give two breaks and
      // none at the end.
      if (written) out << '\n';
      out << GetDisplayTextFromRowID(id, nameCol, text);
      ++written;
    }
  }
  m_lockItem.ReleaseReadLock();
  m_lockNodeAdd.ReleaseReadLock();
  return written;
}
