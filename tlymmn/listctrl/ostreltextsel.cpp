/*
 * Keeps which rows, columns or cells of a grid are chosen as text, and turns that choice into
 * ascending row and column lists for the clipboard or a file. A click or extend reaches the model,
 * which clears the competing kinds, changes an index set, the exclusions or the rectangle, and
 * calls OnSelectText. Copy and save then read the result through GetSelectedText, which expands
 * the kind in use with the owner's counts and tests. The all-rows state and the rectangle point
 * back to their model, so the pointers must be set again after a copy. ValidateSelectText belongs
 * after a change in what may be selected, since stored row and column sets are handed out
 * untested.
 */
#include "tlymmn/listctrl/ostreltextsel.h"

#include <algorithm>
#include <map>

#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/saveasformat.h"

// ---- ItemSel ---------------------------------------------------------------

int32_t IOstrelTextSel::ItemSel::SelectItem(int32_t index, bool toggle) {
  if (index < 0) return 0;
  if (toggle) {
    // erase returns 0 when the index was not in the set, and only then is it inserted, so one
    // lookup decides the toggle.
    if (!m_setItems.erase(index)) m_setItems.insert(index);
  } else {
    m_setItems.clear();
    m_setItems.insert(index);
  }
  // The index becomes the anchor even when the toggle has just removed it, so a following extend
  // starts there.
  m_nAnchor = index;
  // Forgetting the end makes the next SetEnd begin a new extent instead of shrinking the previous
  // one.
  m_nEnd = -1;
  return 1;
}

// Replaces the whole set; negative indexes are dropped and duplicates merge. With no anchor left,
// a following SetEnd starts at its own index.
void IOstrelTextSel::ItemSel::SelectItem(const std::vector<int32_t>& items) {
  m_setItems.clear();
  for (int32_t i : items)
    if (i >= 0) m_setItems.insert(i);
  m_nAnchor = m_nEnd = -1;
}

// Both ends are included and may come in either order; a negative start is cut to 0, so -2 to 1
// touches 0 and 1.
void IOstrelTextSel::ItemSel::SelectRange(int32_t first, int32_t last, bool add) {
  if (first > last) std::swap(first, last);
  for (int32_t i = std::max(first, 0); i <= last; ++i) {
    if (add) m_setItems.insert(i);
    else m_setItems.erase(i);
    // Leaves before ++i can overflow: with last at INT32_MAX the loop condition would never turn
    // false.
    if (i == INT32_MAX) break;
  }
}

// Example with anchor 3: SetEnd(6) selects 3 to 6, SetEnd(5) gives back 6, SetEnd(1) crosses the
// anchor and leaves 1 to 3. Giving back erases every index in the stretch, including ones that
// were selected before the extend began.
void IOstrelTextSel::ItemSel::SetEnd(int32_t index) {
  if (index < 0) return;
  // Extending without an anchor starts at the index itself.
  if (m_nAnchor < 0) m_nAnchor = index;
  const int32_t a = m_nAnchor, e = m_nEnd;
  // Extending to a selected anchor with no other extent open toggles it off: after SelectItem(3,
  // false), SetEnd(3) empties the set. The anchor itself stays for the next extend.
  if (index == a && IsSelected(a) && (e < 0 || e == a)) {
    m_setItems.erase(a);
    m_nEnd = -1;
    return;
  }
  // First extend of a gesture: nothing has to be given back, so the range from the anchor is
  // simply added to what the set holds.
  if (e < 0) {
    SelectRange(a, index, true);
    m_nEnd = index;
    return;
  }
  if (index == e) {
    if (!IsSelected(index)) {
      m_nEnd = index;
    } else {
      // Repeating the same end takes back the whole extent, anchor index included. With 3 to 6
      // selected, a second SetEnd(6) removes all four, and the next SetEnd builds again from 3.
      SelectRange(a, e, false);
      m_nEnd = -1;
    }
    return;
  }
  // The new end lies on the other side of the anchor, so no part of the old extent except the
  // anchor belongs to the new one.
  const bool crossed = (e < a && index > a) || (e > a && index < a);
  if (crossed) {
    SelectRange(a, e, false);
    SelectRange(a, index, true);
  } else if (std::abs(int64_t(index) - a) > std::abs(int64_t(e) - a)) {
    // Farther out on the same side: only the stretch from the old end is added; adding the old end
    // twice does nothing to a set.
    SelectRange(e, index, true);
  } else {
    // Nearer to the anchor: the stretch between new and old end goes, both included, so the new
    // end has to be put back afterwards. From 3 to 6, moving to 5 erases 5 and 6 and inserts 5.
    SelectRange(index, e, false);
    m_setItems.insert(index);
  }
  m_nEnd = index;
}

// ---- AllSel ----------------------------------------------------------------

void IOstrelTextSel::AllSel::ExcludeItem(int32_t row) {
  if (!m_bState) return;
  // The toggle means that excluding the same row twice takes it back into the selection.
  m_exclItems.SelectItem(row, true);
  ClearWhenAllExcluded();
}

void IOstrelTextSel::AllSel::ExcludeSubItem(int32_t col) {
  if (!m_bState) return;
  m_exclSubItems.SelectItem(col, true);
  ClearWhenAllExcluded();
}

void IOstrelTextSel::AllSel::SetExcludeItemEnd(int32_t row) {
  if (!m_bState) return;
  m_exclItems.SetEnd(row);
  ClearWhenAllExcluded();
}

void IOstrelTextSel::AllSel::SetExcludeSubItemEnd(int32_t col) {
  if (!m_bState) return;
  m_exclSubItems.SetEnd(col);
  ClearWhenAllExcluded();
}

// Either side alone is enough: with 3 rows and 5 columns, the third excluded row ends the
// selection, as nothing would be left of it. A count of 0 or less is not compared, since an empty
// exclusion set would already reach it.
void IOstrelTextSel::AllSel::ClearWhenAllExcluded() {
  if (!m_pOwner) return;
  const int32_t rows = m_pOwner->GetSelectTextItemCount(), cols = m_pOwner->GetSelectTextSubItemCount();
  if ((rows > 0 && m_exclItems.GetCount() >= size_t(rows)) || (cols > 0 && m_exclSubItems.GetCount() >= size_t(cols)))
    Clear();
}

// Ends the all-rows state when the grid is empty or has no selectable row or no selectable column.
// The arguments (0, -1) ask about the whole grid.
void IOstrelTextSel::AllSel::ValidateSelection() {
  if (!m_bState || !m_pOwner) return;
  IOstrelTextSel& o = *m_pOwner;
  if (o.GetSelectTextAllItemCount() <= 0 || o.GetSelectTextAllSubItemCount() <= 0 || !o.HasSomeSelectTextItem(0, -1) ||
      !o.HasSomeSelectTextSubItem(0, -1)) {
    Clear();
    return;
  }
  if (m_exclItems.HasSelection())
    m_exclItems.ValidateSelection([&](int32_t r) { return o.IsSelectTextItem(r); });
  else
    m_exclSubItems.ValidateSelection([&](int32_t c) { return o.IsSelectTextSubItem(c); });
}

// ---- CellRange -------------------------------------------------------------

void IOstrelTextSel::CellRange::SetAnchor(const tagCell& cell, bool reset) {
  // Without reset the old rectangle stays in force until SetEnd replaces it. The end is cleared in
  // both cases, so ExtendEndItem and ExtendEndSubItem do nothing until a new end is set.
  m_anchor = cell;
  m_end.Clear();
  if (reset) ClearRect();
}

void IOstrelTextSel::CellRange::SetEnd(const tagCell& cell) {
  if (!m_anchor.IsValid() || !cell.IsValid()) return;
  m_end = cell;
  // Cleared before the owner is asked, so a refused range leaves no rectangle behind. The end just
  // stored remains, and a later extend can grow the range from it.
  ClearRect();
  // Anchor and end may be any two opposite corners: anchor (5, 2) with end (3, 4) gives first (3,
  // 2) and last (5, 4).
  const tagCell first(std::min(m_anchor.m_nRow, cell.m_nRow), std::min(m_anchor.m_nCol, cell.m_nCol));
  const tagCell last(std::max(m_anchor.m_nRow, cell.m_nRow), std::max(m_anchor.m_nCol, cell.m_nCol));
  if (m_pOwner && (!m_pOwner->HasSomeSelectTextItem(first.m_nRow, last.m_nRow) ||
                   !m_pOwner->HasSomeSelectTextSubItem(first.m_nCol, last.m_nCol)))
    return;
  m_first = first;
  m_last = last;
}

// Moves the end to another row and keeps its column. Returns 0 when there is no end or nothing
// changes; 1 means the end moved, not that a rectangle exists. Unlike SetSelectTextCellEnd, this
// path neither clears the other kinds nor calls OnSelectText.
int32_t IOstrelTextSel::CellRange::ExtendEndItem(int32_t row) {
  if (!m_end.IsValid() || row < 0 || row == m_end.m_nRow) return 0;
  SetEnd(tagCell(row, m_end.m_nCol));
  return 1;
}

int32_t IOstrelTextSel::CellRange::ExtendEndSubItem(int32_t col) {
  if (!m_end.IsValid() || col < 0 || col == m_end.m_nCol) return 0;
  SetEnd(tagCell(m_end.m_nRow, col));
  return 1;
}

// The rectangle is dropped only when no row or no column in it can be selected, and is never
// shrunk; single unselectable rows and columns are filtered out on reading. Anchor and end
// survive.
void IOstrelTextSel::CellRange::ValidateSelection() {
  if (!IsValid() || !m_pOwner) return;
  if (!m_pOwner->HasSomeSelectTextItem(m_first.m_nRow, m_last.m_nRow) ||
      !m_pOwner->HasSomeSelectTextSubItem(m_first.m_nCol, m_last.m_nCol))
    ClearRect();
}

// ---- the model -------------------------------------------------------------

IOstrelTextSel::IOstrelTextSel() {
  // Only the pointer is stored here; the owner's virtual methods cannot be asked yet, because the
  // derived object is not built.
  m_allSel.SetTextSel(this);
  m_cellRange.SetTextSel(this);
}

IOstrelTextSel::IOstrelTextSel(const IOstrelTextSel& o)
    : m_allSel(o.m_allSel), m_itemSel(o.m_itemSel), m_subItemSel(o.m_subItemSel), m_cellRange(o.m_cellRange) {
  // The member copy took over the source's owner pointer, and a copied rectangle starts with none.
  // Both must point to this model, or its exclusions would be checked against the other one.
  m_allSel.SetTextSel(this);
  m_cellRange.SetTextSel(this);
}

IOstrelTextSel& IOstrelTextSel::operator=(const IOstrelTextSel& o) {
  m_allSel = o.m_allSel;
  m_itemSel = o.m_itemSel;
  m_subItemSel = o.m_subItemSel;
  m_cellRange = o.m_cellRange;
  // Assigning m_allSel also copied the other model's pointer, which could dangle once that model
  // is gone.
  m_allSel.SetTextSel(this);
  m_cellRange.SetTextSel(this);
  return *this;
}

int32_t IOstrelTextSel::SelectTextAll() {
  m_subItemSel.Clear();
  m_cellRange.Clear();
  m_itemSel.Clear();
  m_allSel.SelectAll();
  OnSelectText();
  return 1;
}

int32_t IOstrelTextSel::SelectTextItem(int32_t row, bool modifier) {
  if (row < 0) return 0;
  // With all rows selected, a modifier click on row 4 leaves row 4 out and a second one takes it
  // back. Otherwise the click works on the row set: the modifier toggles the row and keeps the
  // others, a plain click selects it alone.
  if (modifier && m_allSel.GetState()) {
    m_allSel.GetExcludeItemSel().SetAnchor(row);
    m_allSel.ExcludeItem(row);
  } else {
    m_allSel.Clear();
    m_subItemSel.Clear();
    m_cellRange.Clear();
    m_itemSel.SelectItem(row, modifier);
  }
  OnSelectText();
  return 1;
}

int32_t IOstrelTextSel::SelectTextSubItem(int32_t col, bool modifier) {
  if (col < 0) return 0;
  // The column counterpart: the modifier leaves a column out of an all-rows selection, and
  // otherwise toggles it in the column set.
  if (modifier && m_allSel.GetState()) {
    m_allSel.GetExcludeSubItemSel().SetAnchor(col);
    m_allSel.ExcludeSubItem(col);
  } else {
    m_allSel.Clear();
    m_itemSel.Clear();
    m_cellRange.Clear();
    m_subItemSel.SelectItem(col, modifier);
  }
  OnSelectText();
  return 1;
}

int32_t IOstrelTextSel::SetSelectTextItemEnd(int32_t row, bool modifier) {
  if (row < 0) return 0;
  // Exclusions are extended only after one has set their anchor. Otherwise the all-rows state ends
  // and a plain row range begins; SelectTextAll cleared that set's anchor, so the range is this
  // row alone unless SetSelectTextItemAnchor was called since.
  if (modifier && m_allSel.GetState() && m_allSel.GetExcludeItemSel().HasAnchor()) {
    m_allSel.SetExcludeItemEnd(row);
  } else {
    m_allSel.Clear();
    m_subItemSel.Clear();
    m_cellRange.Clear();
    m_itemSel.SetEnd(row);
  }
  OnSelectText();
  return 1;
}

int32_t IOstrelTextSel::SetSelectTextSubItemEnd(int32_t col, bool modifier) {
  if (col < 0) return 0;
  if (modifier && m_allSel.GetState() && m_allSel.GetExcludeSubItemSel().HasAnchor()) {
    m_allSel.SetExcludeSubItemEnd(col);
  } else {
    m_allSel.Clear();
    m_itemSel.Clear();
    m_cellRange.Clear();
    m_subItemSel.SetEnd(col);
  }
  OnSelectText();
  return 1;
}

// Without reset the other kinds and the old rectangle stay until SetSelectTextCellEnd is called.
// OnSelectText is not called, even when a reset has cleared a selection.
void IOstrelTextSel::SetSelectTextCellAnchor(int32_t row, int32_t col, bool reset) {
  if (reset) {
    m_allSel.Clear();
    m_itemSel.Clear();
    m_subItemSel.Clear();
  }
  m_cellRange.SetAnchor(tagCell(row, col), reset);
}

// The other kinds are cleared even when the rectangle is then refused, for example for lack of an
// anchor, so a return of 1 can leave nothing selected.
int32_t IOstrelTextSel::SetSelectTextCellEnd(int32_t row, int32_t col) {
  if (row < 0 || col < 0) return 0;
  m_allSel.Clear();
  m_itemSel.Clear();
  m_subItemSel.Clear();
  m_cellRange.SetEnd(tagCell(row, col));
  OnSelectText();
  return 1;
}

// With all false, only columns and the rectangle go, while an all-rows or row selection stays.
// OnSelectText is not called here.
void IOstrelTextSel::ClearTextSelection(bool all) {
  m_subItemSel.Clear();
  m_cellRange.Clear();
  if (all) {
    m_allSel.Clear();
    m_itemSel.Clear();
  }
}

void IOstrelTextSel::ValidateSelectText(int32_t row) {
  if (row >= 0 && ((m_allSel.GetState() && (m_allSel.IsExcludeItem(row) || !IsSelectTextItem(row))) ||
                   (m_itemSel.IsSelected(row) && !IsSelectTextItem(row)))) {
    // An excluded row of an all-rows selection is taken back in, an
    // unselectable one is left out.
    if (m_allSel.GetState() && m_allSel.IsExcludeItem(row) && !IsSelectTextItem(row)) return;
    // The toggle reverses the state just tested: an excluded row comes back, an unselectable one
    // becomes excluded or leaves the row set. Excluding the last row this way ends the all-rows
    // state.
    SelectTextItem(row, true);
    return;
  }
  m_cellRange.ValidateSelection();
}

void IOstrelTextSel::ValidateSelectText() {
  m_allSel.ValidateSelection();
  m_itemSel.ValidateSelection([&](int32_t r) { return IsSelectTextItem(r); });
  m_subItemSel.ValidateSelection([&](int32_t c) { return IsSelectTextSubItem(c); });
  m_cellRange.ValidateSelection();
}

bool IOstrelTextSel::HasTextSelection() const {
  return m_allSel.GetState() || m_itemSel.HasSelection() || m_subItemSel.HasSelection() || m_cellRange.IsValid();
}

// Answers for the row as a whole: a selected column or a rectangle that crosses it does not count.
bool IOstrelTextSel::IsTextSelected(int32_t row) {
  if (row < 0 || !IsSelectTextItem(row)) return false;
  return m_allSel.IsSelectedItem(row) || m_itemSel.IsSelected(row);
}

bool IOstrelTextSel::IsTextSelected(int32_t row, int32_t col) {
  // The owner is asked first, so an index still stored in a set but no longer selectable reads as
  // not selected.
  if (row < 0 || col < 0 || !HasTextSelection() || !IsSelectTextItem(row) || !IsSelectTextSubItem(col)) return false;
  return m_allSel.IsSelected(row, col) || m_itemSel.IsSelected(row) || m_subItemSel.IsSelected(col) ||
         m_cellRange.Contains(row, col);
}

bool IOstrelTextSel::HasTextSelectionSubItem(int32_t col) {
  std::vector<int32_t> cols;
  GetSelectedTextSubItems(cols, false);
  // The binary search relies on ascending columns, which GetSelectedTextSubItems delivers from a
  // sorted set or an upward loop.
  return std::binary_search(cols.begin(), cols.end(), col);
}

// Also true for a rectangle one column wide, or for selected rows in a grid with a single
// selectable column.
bool IOstrelTextSel::HasTextSelectionOneSubItem() {
  std::vector<int32_t> cols;
  GetSelectedTextSubItems(cols, false);
  return cols.size() == 1;
}

bool IOstrelTextSel::IsOnlySelectedTextItem(int32_t row) const {
  return !m_allSel.GetState() && !m_subItemSel.HasSelection() && !m_cellRange.IsValid() &&
         m_itemSel.GetCount() == 1 && m_itemSel.IsSelected(row);
}

bool IOstrelTextSel::IsOnlySelectedTextSubItem(int32_t col) const {
  return !m_allSel.GetState() && !m_itemSel.HasSelection() && !m_cellRange.IsValid() &&
         m_subItemSel.GetCount() == 1 && m_subItemSel.IsSelected(col);
}

// A negative last means up to the final row: with 5 rows, (0, -1) tests 0 to 4, and an empty grid
// gives false. A last beyond the grid is not cut, so the owner's test must cope with it.
bool IOstrelTextSel::HasSomeSelectTextItem(int32_t first, int32_t last) {
  if (last < 0) last = GetSelectTextAllItemCount() - 1;
  for (int32_t i = std::max(first, 0); i <= last; ++i)
    if (IsSelectTextItem(i)) return true;
  return false;
}

bool IOstrelTextSel::HasSomeSelectTextSubItem(int32_t first, int32_t last) {
  if (last < 0) last = GetSelectTextAllSubItemCount() - 1;
  for (int32_t i = std::max(first, 0); i <= last; ++i)
    if (IsSelectTextSubItem(i)) return true;
  return false;
}

// Gives the rows and columns whose crossings form the selection, both ascending. Either both lists
// are filled or both are empty.
void IOstrelTextSel::GetSelectedText(std::vector<int32_t>& rows, std::vector<int32_t>& cols) {
  rows.clear();
  cols.clear();
  if (!HasTextSelection() || GetSelectTextItemCount() <= 0 || GetSelectTextSubItemCount() <= 0) return;
  if (m_allSel.GetState()) {
    const int32_t nr = GetSelectTextAllItemCount(), nc = GetSelectTextAllSubItemCount();
    for (int32_t r = 0; r < nr; ++r)
      if (!m_allSel.IsExcludeItem(r) && IsSelectTextItem(r)) rows.push_back(r);
    for (int32_t c = 0; c < nc; ++c)
      if (!m_allSel.IsExcludeSubItem(c) && IsSelectTextSubItem(c)) cols.push_back(c);
  } else if (m_itemSel.HasSelection()) {
    // The stored rows are taken without asking IsSelectTextItem again; only the columns are
    // tested.
    rows.assign(m_itemSel.GetItems().begin(), m_itemSel.GetItems().end());
    const int32_t nc = GetSelectTextSubItemCount();
    for (int32_t c = 0; c < nc; ++c)
      if (IsSelectTextSubItem(c)) cols.push_back(c);
  } else if (m_subItemSel.HasSelection()) {
    cols.assign(m_subItemSel.GetItems().begin(), m_subItemSel.GetItems().end());
    const int32_t nr = GetSelectTextItemCount();
    for (int32_t r = 0; r < nr; ++r)
      if (IsSelectTextItem(r)) rows.push_back(r);
  } else if (m_cellRange.IsValid()) {
    const tagCell& f = m_cellRange.GetFirst();
    const tagCell& l = m_cellRange.GetLast();
    // Unselectable rows inside the rectangle are skipped: rows 2 to 5 with 3 unselectable give 2,
    // 4 and 5.
    for (int32_t r = f.m_nRow; r <= l.m_nRow; ++r)
      if (IsSelectTextItem(r)) rows.push_back(r);
    for (int32_t c = f.m_nCol; c <= l.m_nCol; ++c)
      if (IsSelectTextSubItem(c)) cols.push_back(c);
  }
  // Rows without a column hold no cell, so a one-sided result becomes empty on both sides.
  if (rows.empty() || cols.empty()) {
    rows.clear();
    cols.clear();
  }
}

void IOstrelTextSel::GetSelectedText(std::vector<int32_t>& rows, std::set<int32_t>& cols) {
  std::vector<int32_t> v;
  GetSelectedText(rows, v);
  cols = std::set<int32_t>(v.begin(), v.end());
}

// Counts rows touched by any kind of selection, including columns and rectangles, and gives 0 when
// no column can be selected.
size_t IOstrelTextSel::GetSelectedTextItems(std::vector<int32_t>& rows) {
  std::vector<int32_t> cols;
  GetSelectedText(rows, cols);
  return rows.size();
}

// With rowsOnly, a row set or a rectangle yields no columns, while a column set or an all-rows
// selection still does. Rows are not examined, so columns may come back where GetSelectedText
// would give nothing.
void IOstrelTextSel::GetSelectedTextSubItems(std::vector<int32_t>& cols, bool rowsOnly) {
  cols.clear();
  if (m_subItemSel.HasSelection()) {
    cols.assign(m_subItemSel.GetItems().begin(), m_subItemSel.GetItems().end());
  } else if (m_allSel.GetState()) {
    const int32_t nc = GetSelectTextAllSubItemCount();
    for (int32_t c = 0; c < nc; ++c)
      if (!m_allSel.IsExcludeSubItem(c) && IsSelectTextSubItem(c)) cols.push_back(c);
  } else if (rowsOnly) {
    return;
  } else if (m_itemSel.HasSelection()) {
    const int32_t nc = GetSelectTextSubItemCount();
    for (int32_t c = 0; c < nc; ++c)
      if (IsSelectTextSubItem(c)) cols.push_back(c);
  } else if (m_cellRange.IsValid()) {
    for (int32_t c = m_cellRange.GetFirst().m_nCol; c <= m_cellRange.GetLast().m_nCol; ++c)
      if (IsSelectTextSubItem(c)) cols.push_back(c);
  }
}

// Filled only when whole rows are selected; a column set or a rectangle leaves the list empty.
void IOstrelTextSel::GetTextSelectedItems(std::vector<int32_t>& rows) {
  rows.clear();
  if (m_allSel.GetState() || m_itemSel.HasSelection()) {
    std::vector<int32_t> cols;
    GetSelectedText(rows, cols);
  }
}

// Ignores the text selection: rows come from the given test, columns are all the selectable ones.
// One list may be empty while the other is not, so SaveTextAs checks both. The body is not in the
// header, so new callers have to live here.
template <class Test>
void IOstrelTextSel::GetSelectionTextEx(std::vector<int32_t>& rows, std::vector<int32_t>& cols, Test rowTest) {
  rows.clear();
  cols.clear();
  const int32_t nr = GetSelectTextAllItemCount(), nc = GetSelectTextAllSubItemCount();
  if (nr <= 0 || nc <= 0) return;
  for (int32_t r = 0; r < nr; ++r)
    if (rowTest(r)) rows.push_back(r);
  for (int32_t c = 0; c < nc; ++c)
    if (IsSelectTextSubItem(c)) cols.push_back(c);
}

void IOstrelTextSel::GetRowSelectionText(std::vector<int32_t>& rows, std::vector<int32_t>& cols) {
  GetSelectionTextEx(rows, cols, [&](int32_t r) { return IsRowSelected(r); });
}

void IOstrelTextSel::GetAllSelectableText(std::vector<int32_t>& rows, std::vector<int32_t>& cols) {
  GetSelectionTextEx(rows, cols, [&](int32_t r) { return IsSelectTextItem(r); });
}

// ---- copy and save ---------------------------------------------------------

namespace {
constexpr const char* kCopyCaption = "Copy Selected Text";
constexpr uint32_t kCopyFlags = GETTEXT::USE_VALUE_MAP | GETTEXT::SHOW_TAB_FLAG | GETTEXT::SHOW_LINE_ENDINGS_FLAG;
// Size of the buffer reused for each cell; a cell that does not fit is fetched a second time with
// its own buffer.
constexpr uint64_t kCopyBuf = 8192;
}  // namespace

size_t IOstrelTextSel::BuildSelectedText(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols,
                                         std::u16string& out) {
  out.clear();
  // Characters replaced by markers, per column label.
  std::map<std::string, GETTEXT::ReplacedCount> replaced;
  size_t cellsReplaced = 0;
  GETTEXT gt(kCopyBuf, kCopyFlags);
  std::string label;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Separators go before every row and cell but the first, so two rows of two cells become a,
    // tab, b, CR LF, c, tab, d with no trailing line end.
    if (i) out += u"\r\n";
    for (size_t j = 0; j < cols.size(); ++j) {
      if (j) out += u'\t';
      // The same object serves every cell, so its count is reset to hold this cell's replacements
      // alone.
      gt.ClearReplacedCount();
      GetSelectedText(rows[i], cols[j], gt);
      if (gt.IsTruncated()) {
        // A long cell is rendered again at its full size.
        GETTEXT full(gt.GetRequiredTotal() + 16, kCopyFlags);
        GetSelectedText(rows[i], cols[j], full);
        {
          const std::string t = full.GetText();
          out += qvutf::Utf8ToUtf16Lenient(t.data(), t.size());
        }
        if (full.GetReplacedCount().HasCount()) {
          ++cellsReplaced;
          // Columns that share a label are added up under one entry, and the notice lists the
          // entries in label order, not column order.
          replaced[GetSelectTextSubItemLabel(cols[j], label)].Add(full.GetReplacedCount());
        }
        // Skips the short-cell path, which would append the cut text as well and count the cell
        // twice.
        continue;
      }
      // A NULL cell adds no text, but its tab is already written, so later cells keep their
      // column.
      if (!gt.IsNULL()) {
        const std::string t = gt.GetText();
        out += qvutf::Utf8ToUtf16Lenient(t.data(), t.size());
      }
      if (gt.GetReplacedCount().HasCount()) {
        ++cellsReplaced;
        replaced[GetSelectTextSubItemLabel(cols[j], label)].Add(gt.GetReplacedCount());
      }
    }
  }
  if (!replaced.empty()) {
    std::string text = "Tab/line-end characters were found and replaced in copied text:\n", counts;
    for (const auto& [name, c] : replaced) text += name + ": " + c.ToString(counts) + "\n";
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text, kCopyCaption, 0, "CopySelectedTextToClipboard");
  }
  return cellsReplaced;
}

int32_t IOstrelTextSel::CopySelectedTextToClipboard() {
  std::vector<int32_t> rows, cols;
  GetSelectedText(rows, cols);
  if (rows.empty() || cols.empty()) return 1;
  std::u16string text;
  BuildSelectedText(rows, cols, text);
  // Cells that are all empty still count as a copy: the clipboard is then set to empty text and 0
  // is returned.
  if (PutSelectedTextOnClipboard(text) != 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to set clipboard data", kCopyCaption, 0,
                                 "CopySelectedTextToClipboard");
    return -1;
  }
  return 0;
}

bool IOstrelTextSel::ChooseSaveAsFile(const std::string&, const std::vector<const SAVEAS_FORMAT*>&, const std::string&,
                                      std::string&, const SAVEAS_FORMAT*&) {
  // An owner that supplies no dialog is treated as cancelled, so SaveTextAs returns 1 and writes
  // nothing.
  return false;
}

std::vector<const SAVEAS_FORMAT*> IOstrelTextSel::GetSaveAsFormats() {
  // The pointers refer to shared format objects, so the caller must not delete them. The SQL
  // formats follow only where the owner says they apply.
  std::vector<const SAVEAS_FORMAT*> v = {&SAVEAS_FORMAT::Text, &SAVEAS_FORMAT::TextWithHeaders, &SAVEAS_FORMAT::CSV,
                                         &SAVEAS_FORMAT::JSON, &SAVEAS_FORMAT::XML};
  if (IsSaveTextAsSQLDeleteApplicable()) v.push_back(&SAVEAS_FORMAT::SQLDelete);
  if (IsSaveTextAsSQLInsertApplicable()) v.push_back(&SAVEAS_FORMAT::SQLInsert);
  if (IsSaveTextAsSQLUpdateApplicable()) v.push_back(&SAVEAS_FORMAT::SQLUpdate);
  return v;
}

std::string IOstrelTextSel::GetSaveAsTitle(uint32_t flags) {
  std::string t;
  if (flags & SAVE_TEXT) t = "Save Selected Text &As...";
  else if ((flags & SAVE_ROWS) && (flags & SAVE_FILTERED)) t = "Save Ro&ws As (Filtered)...";
  else if (flags & SAVE_ROWS) t = "Save Ro&ws As...";
  else t = "Save Selected Ro&ws As...";
  // The titles are written as menu texts, so dots and ampersands are removed: "Save Ro&ws As
  // (Filtered)..." becomes "Save Rows As (Filtered)".
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '.' || c == '&'; }), t.end());
  return t;
}

void IOstrelTextSel::SaveSelectedTextAs(bool shift) {
  std::vector<int32_t> rows, cols;
  GetSelectedText(rows, cols);
  // Shift changes nothing in this class; it travels in the flags to the owner's
  // SaveSelectedTextAs.
  SaveTextAs(rows, cols, SAVE_TEXT | (shift ? SAVE_SHIFT : 0));
}

void IOstrelTextSel::SaveSelectedRowsAs(bool shift) {
  std::vector<int32_t> rows, cols;
  // Takes the rows selected in the list itself, whatever the text selection holds.
  GetRowSelectionText(rows, cols);
  SaveTextAs(rows, cols, SAVE_SELECTED_ROWS | (shift ? SAVE_SHIFT : 0));
}

void IOstrelTextSel::SaveRowsAs(bool filtered, bool shift) {
  std::vector<int32_t> rows, cols;
  GetAllSelectableText(rows, cols);
  SaveTextAs(rows, cols, SAVE_ROWS | (filtered ? SAVE_FILTERED : 0) | (shift ? SAVE_SHIFT : 0));
}

int32_t IOstrelTextSel::SaveTextAs(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols,
                                   uint32_t flags) {
  // 1 stands for nothing to save as well as for a cancelled dialog; otherwise the owner's result
  // is returned. The three public save methods drop it, so the owner has to report its own
  // failures.
  if (rows.empty() || cols.empty()) return 1;
  std::string name, label;
  GetSelectTextSaveAsFileName(name);
  // A single column adds its label to the proposed file name, which keeps saves of different
  // columns apart.
  if (cols.size() == 1) name += std::string(COstrelOption::SAVEAS_NAME_SEP) + GetSelectTextSubItemLabel(cols[0], label);
  std::string path;
  const SAVEAS_FORMAT* format = nullptr;
  const auto formats = GetSaveAsFormats();
  // A missing format counts as cancelled too, because it is dereferenced in the next step.
  if (!ChooseSaveAsFile(GetSaveAsTitle(flags), formats, name, path, format) || !format) return 1;
  return SaveSelectedTextAs(rows, cols, path.c_str(), *format, flags);
}
