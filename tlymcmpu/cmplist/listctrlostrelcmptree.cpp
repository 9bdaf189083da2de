/*
 * Shows the items of a comparison tree as list rows and turns the user's filter, sort, open and
 * delete actions into calls on the window, the tree and the application object. SetUpDo builds the
 * columns from WantedColumns; after that, a display column number indexes m_vTreeCols for text,
 * counters, widths and sorting. Tree messages arrive through OnTreeMessage and timer ticks through
 * OnTimerTick; both rebuild or redraw only as much as the change asks for. Selections survive a
 * rebuild because they are carried as row ids, not as row numbers. Create must succeed before
 * commands work, since it attaches the header and binds the handlers.
 */
#include "tlymcmpu/cmplist/listctrlostrelcmptree.h"

#include <algorithm>

#include <wx/menu.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymcmp/tree/cmptreefilter.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

namespace {

using namespace cmptreefilter;

// A column's sample text, which sizes it when no width is stored.
std::string SampleOf(const std::string& name) {
  // Wide columns get a typical long value as their sample, so that the first layout leaves room
  // for data and not just for the heading.
  if (name == CDOstrelCmpTree::szCN_name) return "OSTREL_DBMS_INCLUDE_INCLUDE";
  if (name == CDOstrelCmpTree::szCN_task) return "Retrieving In...";
  if (name == CDOstrelCmpTree::szCN_percent_done) return "100%";
  if (name == CDOstrelCmpTree::szCN_status) return "Synchronized";
  // The per-side names come in arrays of two, so both entries are tested against the same samples.
  for (int s = 0; s < 2; ++s) {
    if (name == CDOstrelCmpTree::szCN_row_count_new[s]) return "999999";
    if (name == CDOstrelCmpTree::szCN_row_count_same_dif[s] || name == CDOstrelCmpTree::szCN_row_count[s])
      return "9999999";
    if (name == CDOstrelCmpTree::szCN_row_updates_error_count[s]) return "99999";
    if (name == CDOstrelCmpTree::szCN_col_count_new[s] || name == CDOstrelCmpTree::szCN_col_count_exclude[s])
      return "999";
  }
  if (name == CDOstrelCmpTree::szCN_col_count_ignore) return "999";
  // A column without a sample is sized by its own name, so its heading sets the width.
  return name;
}

// Maps a task-status command to its status object; null tells FilterBitOf that the id is no status
// command.
const TASK_STATUS* StatusOfCommand(int id) {
  switch (id) {
    case CListCtrlOstrelCmpTree::ID_FILTER_ACTIVE: return &TASK_STATUS::ACTIVE;
    case CListCtrlOstrelCmpTree::ID_FILTER_PENDING: return &TASK_STATUS::PENDING;
    case CListCtrlOstrelCmpTree::ID_FILTER_COMPLETE: return &TASK_STATUS::Complete;
    case CListCtrlOstrelCmpTree::ID_FILTER_COMPLETE_PASS: return &TASK_STATUS::CompleteInsUpdPass;
    case CListCtrlOstrelCmpTree::ID_FILTER_CANCELED: return &TASK_STATUS::Canceled;
    case CListCtrlOstrelCmpTree::ID_FILTER_ERROR: return &TASK_STATUS::ERR;
    default: return nullptr;
  }
}

}  // namespace

// Computes all minus hidden, held at zero. With 10 items and 3 hidden it gives 7; with a hidden
// count of 12 the unsigned subtraction would wrap, so the comparison returns 0 first. A null tree
// counts as empty.
int32_t CListCtrlOstrelCmpTree::VisibleCount(const COstrelCmpTree* tree) {
  if (!tree) return 0;
  const uint64_t all = tree->GetAllCount(), hidden = tree->GetFilteredRowCount();
  return hidden >= all ? 0 : int32_t(all - hidden);
}

// The tree is taken from the window once, here, and may be null, which is why the methods below
// test m_pTree before they use it.
CListCtrlOstrelCmpTree::CListCtrlOstrelCmpTree(CWndOstrelCmpTree* wnd, CDOstrelCmpTree* rows)
    : CListCtrlOstrelDoStat<TDOstrelCmpTree>(wnd, nullptr), m_pTree(wnd ? wnd->GetCmpTree() : nullptr),
      m_pRows(rows), m_pWnd(wnd) {
  m_pSvcPane = std::make_unique<COstrelSvcPane>(this);
  // The header knows nothing of the tree: it gets three callbacks, for a column's filter bit, for
  // changing the filter and for a counter's tooltip. They capture this list, so they may run only
  // while it lives. The bit is 0 for a column number outside m_vTreeCols.
  m_pHeaderTree = new CHeaderCtrlCmpTree(
      *this,
      [this](int32_t col) -> uint32_t { return col >= 0 && size_t(col) < m_vTreeCols.size() ? m_vTreeCols[size_t(col)].info.filterBit : 0; },
      [this](uint32_t word, bool add) {
        // The filter goes through the window and not straight to the tree, as it does for the menu
        // commands in OnFilterCommand.
        if (m_pWnd) m_pWnd->SetRowFilter(word, add ? 1 : 0);
      },
      [this](uint32_t word, std::ostream& os, int32_t limit) -> int32_t {
        return m_pTree ? m_pTree->RowCounterToolTip(word, os, uint32_t(limit)) : -1;
      });
}

CListCtrlOstrelCmpTree::~CListCtrlOstrelCmpTree() {
  // A wxWidgets parent destroys its child windows, so the header is deleted here only while it has
  // no parent, as when Create was not called or failed early. Deleting it in both places would
  // free it twice.
  if (m_pHeaderTree && !m_pHeaderTree->GetParent()) delete m_pHeaderTree;
}

// The base window has to exist before the header is attached. On failure nothing is attached or
// bound, and the destructor still frees the header.
bool CListCtrlOstrelCmpTree::Create(wxWindow* parent, wxWindowID id, bool shown) {
  if (!CListCtrlOstrelDoStat<TDOstrelCmpTree>::Create(parent, id, wxDefaultPosition, wxDefaultSize, shown)) return false;
  SetHeaderCtrl(m_pHeaderTree);
  BindCommands();
  return true;
}

// ---- columns ---------------------------------------------------------------------------------

std::vector<COstrelCmpTree::tagColInfo> CListCtrlOstrelCmpTree::WantedColumns() const {
  std::vector<COstrelCmpTree::tagColInfo> cols;
  NODE* root = m_pTree ? m_pTree->GetNode() : nullptr;
  // An empty result means "no columns": it is returned without a tree, without a node, or when the
  // node is not a comparison tree root.
  if (!root || !root->IsCmpTreeRoot()) return cols;
  m_pTree->GetColInfo(cols);
  // The task columns show while some item runs, and only then.
  cols.erase(std::remove_if(cols.begin(), cols.end(),
                            [](const COstrelCmpTree::tagColInfo& c) { return c.label == CDOstrelCmpTree::szCN_task; }),
             cols.end());
  if (m_pTree->HasActiveItem()) {
    // The pair goes right behind the name column, or to the front when there is no name column.
    // Name and status thus become name, task, percent done, status.
    auto at = std::find_if(cols.begin(), cols.end(), [](const COstrelCmpTree::tagColInfo& c) {
      return c.label == CDOstrelCmpTree::szCN_name;
    });
    at = at == cols.end() ? cols.begin() : at + 1;
    COstrelCmpTree::tagColInfo task;
    task.label = CDOstrelCmpTree::szCN_task;
    task.alignment = 0;
    task.filterBit = 0;
    // Copied from the task column, so it also has filter bit 0; only the label and the alignment
    // differ.
    COstrelCmpTree::tagColInfo progress = task;
    progress.label = CDOstrelCmpTree::szCN_percent_done;
    progress.alignment = 1;
    // Inserting can move the vector's storage, so the position is taken anew from the return value
    // before the second insert.
    at = cols.insert(at, task);
    cols.insert(at + 1, progress);
  }
  return cols;
}

// Widths are kept in average character widths, so they follow a change of font, and become pixels
// only here. With an average of 7, a sample 70 pixels wide is stored as 10.0; with a padding of 8
// the result is 8 + int(70.5) = 78.
int32_t CListCtrlOstrelCmpTree::ColumnWidth(const std::string& name, const std::string& sample) {
  const int32_t pad = GetColumnPadCx(0);
  // At least 1, because the sample's width is divided by it below.
  const double avg = std::max(1, GetCharWidth());
  double w = m_pTree ? m_pTree->GetDisplayWidth(name) : 0.0;
  // Zero or less means that no width is stored for this name, so the sample is measured and the
  // result handed to the tree.
  if (w <= 0.0) {
    // The sample's own width: the cell's padding comes on top of it.
    w = double(TextWidth(sample)) / avg;
    if (m_pTree) m_pTree->SetColWidth(name, w);
  }
  // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting the fraction off.
  return pad + int32_t(w * avg + 0.5);
}

// Rebuilds both column sets, m_vCols of the base and m_vTreeCols here. An entry's number must mean
// the same column in both, so they are filled in step, one entry each per pass. The second
// parameter is ignored.
void CListCtrlOstrelCmpTree::SetUpDo(bool clear, bool) {
  DeleteColumns();
  m_vTreeCols.clear();
  if (clear) SetItemCountEx(0, 0);
  const std::vector<COstrelCmpTree::tagColInfo> cols = WantedColumns();
  // Without columns the header stays empty and the row count is not refreshed.
  if (cols.empty()) return;
  for (const COstrelCmpTree::tagColInfo& c : cols) {
    tagCol col;
    col.info = c;
    // Stays -1 when there is no row store; a column at -1 is left out of the data and search lists
    // below.
    col.storeCol = m_pRows ? m_pRows->GetColNum(c.label.c_str()) : -1;
    // The progress column is too narrow for its name, so its heading is blank and the name moves
    // to a tooltip.
    const bool progress = c.label == CDOstrelCmpTree::szCN_percent_done;
    // Counter columns carry their counter: the base asks GetSubCounterValue.
    const int32_t index = int32_t(m_vCols.size());
    tagDisplayCol d;
    d.m_nDoCol = col.storeCol;
    d.m_nFormat = c.alignment;
    d.m_nRowFilter = c.filterBit;
    d.m_subCounter.m_nTextColor = int32_t(c.colour);
    m_vCols.push_back(d);
    if (col.storeCol >= 0) {
      m_vDataObjectColumns.push_back(uint32_t(col.storeCol));
      m_vSearchColumns.push_back(uint32_t(col.storeCol));
    }
    // Recorded under the display index, the same number that IsSubCounter and GetSubCounterValue
    // receive.
    if (c.counter) m_setSubCounters.insert(index);
    m_vTreeCols.push_back(col);
    if (m_pHeader)
      m_pHeader->InsertItem(index, progress ? "    " : c.label.c_str(), c.alignment,
                            ColumnWidth(c.label, SampleOf(c.label)), c.image);
    if (progress) AddToolTip(uint64_t(index), c.label);
  }
  // New columns keep the rows selected (by their ids).
  RefreshItemCountKeepSelection(2);
}

// Compares labels in order, so a column that appears, vanishes or moves counts as a change, while
// a new width or colour does not.
bool CListCtrlOstrelCmpTree::IsHeaderStateChanged() const {
  const std::vector<COstrelCmpTree::tagColInfo> want = WantedColumns();
  // Equal sizes are settled first, which lets the loop index both vectors with one counter.
  if (want.size() != m_vTreeCols.size()) return true;
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i].label != m_vTreeCols[i].info.label) return true;
  return false;
}

void CListCtrlOstrelCmpTree::ResetItems() {
  // Read once, so that Freeze and Thaw stay paired even if visibility changes during the rebuild.
  const bool shown = IsShownOnScreen();
  if (shown) Freeze();
  SetUpDo(false, true);
  if (shown) Thaw();
  UpdateDisplay(2);
}

int32_t CListCtrlOstrelCmpTree::FindColumn(const std::string& name) const {
  for (size_t i = 0; i < m_vTreeCols.size(); ++i)
    if (m_vTreeCols[i].info.label == name) return int32_t(i);
  return -1;
}

std::vector<std::string> CListCtrlOstrelCmpTree::GetColumnNames() const {
  std::vector<std::string> out;
  for (const tagCol& c : m_vTreeCols) out.push_back(c.info.label);
  return out;
}

// A column with a value of its own is formatted by the tree from that value; the others are read
// through their row-store column. A bad column number or a missing tree gives a null text.
const char* CListCtrlOstrelCmpTree::GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t) {
  if (!m_pTree || col < 0 || size_t(col) >= m_vTreeCols.size()) return gt.ResetToNull();
  const tagCol& c = m_vTreeCols[size_t(col)];
  if (!c.info.value.IsNone()) return m_pTree->GetDisplayText(row, c.info.value, c.info.formatter, gt);
  return m_pTree->GetDisplayText(row, c.storeCol, gt);
}

int32_t CListCtrlOstrelCmpTree::GetItemImageInfo(int32_t row, ImageInfo& info) {
  if (m_pTree) return m_pTree->GetItemImageInfo(row, info);
  return CListCtrlOstrelBase::GetItemImageInfo(row, info);
}

int32_t CListCtrlOstrelCmpTree::GetItemImageWidth() { return CListCtrlOstrelBase::GetItemImageWidth(); }

// A column without a counter gets state -1 and the value 0: the comma expression sets the state
// and then returns the 0.
int64_t CListCtrlOstrelCmpTree::GetSubCounterValue(int32_t col, int64_t& state) {
  if (col < 0 || size_t(col) >= m_vTreeCols.size() || !m_vTreeCols[size_t(col)].info.counter || !m_pTree)
    return state = -1, 0;
  state = 8;
  // The counter is a pointer to a member function of the tree, so the number is computed on each
  // call and not cached here.
  return (m_pTree->*m_vTreeCols[size_t(col)].info.counter)();
}

bool CListCtrlOstrelCmpTree::IsSubCounter(int32_t col) {
  return col >= 0 && size_t(col) < m_vTreeCols.size() && m_vTreeCols[size_t(col)].info.counter != nullptr;
}

bool CListCtrlOstrelCmpTree::IsSubCounterPartOfFilter(int32_t col) {
  if (!m_pTree || col < 0 || size_t(col) >= m_vTreeCols.size()) return false;
  return m_pTree->IsPartRowFilter(m_vTreeCols[size_t(col)].info.filterBit);
}

// Only the first entry of the tree's sort list is compared. The direction is written as soon as
// any sort exists, even if another column leads it, so it describes this column only when the
// result is true.
bool CListCtrlOstrelCmpTree::IsFirstSortItem(int32_t col, bool& ascending) {
  if (!m_pTree || col < 0 || size_t(col) >= m_vTreeCols.size()) return false;
  std::vector<tagSortBy> sort;
  m_pTree->GetPropertiesSortBy(sort);
  if (sort.empty()) return false;
  ascending = sort.front().m_bAscending;
  return sort.front().m_strColumnName == m_vTreeCols[size_t(col)].info.label;
}

// The window sorts by column name, not by number, so the request does not depend on which columns
// are shown at the moment.
void CListCtrlOstrelCmpTree::SetRowSort(int32_t col, bool descending, bool add) {
  if (!m_pWnd || col < 0 || size_t(col) >= m_vTreeCols.size()) return;
  m_pWnd->SetRowSort(m_vTreeCols[size_t(col)].info.label, descending, add);
}

void CListCtrlOstrelCmpTree::SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags) {
  if (m_pWnd) m_pWnd->SetRowFilter(target, text, flags);
}

bool CListCtrlOstrelCmpTree::AllowRowSort() { return m_pWnd && m_pWnd->AllowRowSort(); }
bool CListCtrlOstrelCmpTree::AllowRowFilter() { return m_pWnd && m_pWnd->AllowRowFilter(); }
// Asks for rows in the store, not for visible ones, so a filter that hides every row does not
// change the answer.
bool CListCtrlOstrelCmpTree::AllowEnableRowilter() { return m_pRows && m_pRows->RowCount() != 0; }

bool CListCtrlOstrelCmpTree::IsActiveForTimer() {
  return m_pTree && (m_pTree->HasActiveItem() || m_pTree->IsActive());
}

bool CListCtrlOstrelCmpTree::IsRowSelectionAllowed() { return m_pTree && !m_pTree->IsSetActive(); }

bool CListCtrlOstrelCmpTree::AllowCopy(int32_t row, int32_t col) {
  return m_pTree && !m_pTree->IsSetActive() && CListCtrlOstrelBase::AllowCopy(row, col);
}

bool CListCtrlOstrelCmpTree::AllowCopy() { return CListCtrlOstrelBase::AllowCopy() || GetSelectedCount() > 0; }

double CListCtrlOstrelCmpTree::GetDisplayWidth(int32_t col) {
  if (!m_pTree || col < 0 || size_t(col) >= m_vTreeCols.size()) return 0.0;
  return m_pTree->GetDisplayWidth(m_vTreeCols[size_t(col)].info.label);
}

// The reverse of ColumnWidth: padding comes off before the division. A new width of 78 with a
// padding of 8 and an average of 7 is stored as 10.0.
void CListCtrlOstrelCmpTree::OnColumnResize(int32_t col, int32_t width) {
  if (!m_pTree || col < 0 || size_t(col) >= m_vTreeCols.size()) return;
  const double avg = std::max(1, GetCharWidth());
  m_pTree->UpdateColDisplayWidth(m_vTreeCols[size_t(col)].info.label, double(width - GetColumnPadCx(col)) / avg);
}

bool CListCtrlOstrelCmpTree::HasRowFiltered() { return m_pTree && m_pTree->GetFilteredRowCount() != 0; }

// ---- rows ------------------------------------------------------------------------------------

std::vector<int64_t> CListCtrlOstrelCmpTree::GetSelectedRowIDs() const {
  std::vector<int64_t> out;
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  for (int32_t r : rows)
    if (m_pTree) out.push_back(m_pTree->GetRowID(r));
  return out;
}

// Rows for which the tree has no node are left out, so the result can be shorter than the
// selection.
std::vector<NODE*> CListCtrlOstrelCmpTree::GetSelectedNodes() const {
  std::vector<NODE*> out;
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  for (int32_t r : rows)
    if (NODE* n = m_pTree ? m_pTree->GetNodeAt(r) : nullptr) out.push_back(n);
  return out;
}

// Both the delete command and its enabled state use this list, so they agree on what can be
// deleted.
std::vector<NODE*> CListCtrlOstrelCmpTree::GetDeletableSelectedNodes() const {
  std::vector<NODE*> out;
  for (NODE* n : GetSelectedNodes())
    if (n->AllowDelete()) out.push_back(n);
  return out;
}

bool CListCtrlOstrelCmpTree::HasActiveItem(const std::vector<int32_t>& rows) const {
  if (!m_pTree) return false;
  for (int32_t r : rows)
    if (m_pTree->IsActiveRowID(m_pTree->GetRowID(r))) return true;
  return false;
}

void CListCtrlOstrelCmpTree::RefreshItem(int64_t rowID, uint32_t flags) {
  if (!m_pTree) return;
  // The tree may place the row beyond the list's present count, or nowhere; neither is redrawn,
  // since the list has no such row.
  const int32_t row = m_pTree->GetItem(rowID);
  if (row >= 0 && row < GetItemCount()) UpdateItem(row, flags);
}

// Sets the row count and then restores selection and focus from row ids. Ids whose row is gone or
// outside the visible count are dropped silently.
void CListCtrlOstrelCmpTree::SetItemCountSelect(int64_t focusRowID, const std::vector<int64_t>& rowIDs,
                                                uint32_t flags) {
  if (!m_pTree) return;
  const int32_t n = VisibleCount(m_pTree);
  // The old selection is cleared before the count changes, because its row numbers may stand for
  // other items afterwards.
  SelectRow(-1, false, false);
  SetItemCountEx(n, (flags & 1) ? 2 : 0);
  std::vector<int32_t> rows;
  for (int64_t id : rowIDs) {
    const int32_t r = m_pTree->GetItem(id);
    if (r >= 0 && r < n) rows.push_back(r);
  }
  if (!rows.empty()) SelectRow(rows, true, false);
  // A negative focus id means that there was no mark; focus and mark are then left alone.
  const int32_t focus = focusRowID >= 0 ? m_pTree->GetItem(focusRowID) : -1;
  if (focus >= 0 && focus < n) {
    SetFocusItem(focus);
    m_nSelectionMark = focus;
  }
}

void CListCtrlOstrelCmpTree::RefreshItemCountKeepSelection(uint32_t flags) {
  if (!m_pTree) return;
  const int32_t n = VisibleCount(m_pTree);
  // Flag 2 forces the work even at an equal count, which SetUpDo needs after new columns. With 7
  // rows listed and 7 visible, flags 1 returns here and flags 2 goes on.
  if (GetItemCount() == n && !(flags & 2)) return;
  // The mark is turned into a row id here, and the selection just below, before SetItemCountSelect
  // clears it.
  const int64_t mark = GetSelectionMark() >= 0 ? m_pTree->GetRowID(GetSelectionMark()) : -1;
  SetItemCountSelect(mark, GetSelectedRowIDs(), flags);
}

void CListCtrlOstrelCmpTree::UpdateHeaderDisplay() {
  if (m_pHeader) m_pHeader->Refresh();
}

void CListCtrlOstrelCmpTree::OnRefreshTick() {
  // Each tick stops the timer first, and nothing in this method starts it again.
  m_timerActive.Stop();
  if (!m_pTree) return;
  m_setActive.clear();
  // A changed count needs a full recount, and m_setActive then stays empty; only at an equal count
  // are the active rows collected and refreshed one by one.
  if (GetItemCount() != VisibleCount(m_pTree)) {
    RefreshItemCountKeepSelection(1);
  } else if (m_pTree->GetActiveItems(m_setActive)) {
    for (int64_t id : m_setActive) RefreshItem(id, 5);
  }
  Refresh(false);
  // Paints at once instead of waiting for the next paint event, so progress shows even when the
  // event loop is busy.
  Update();
}

void CListCtrlOstrelCmpTree::OnTimerTick(wxTimerEvent& e) {
  if (e.GetId() != TIMER_ACTIVE) {
    // Other timers' events are passed on, so that further handlers can still receive them.
    e.Skip();
    return;
  }
  OnRefreshTick();
}

void CListCtrlOstrelCmpTree::OnTreeMessage(uint32_t message, uintptr_t wParam) {
  if (message == COstrelCmpTree::WM_INIT_END) {
    // Columns come before the count: ResetItems rebuilds them, and the final row count is set
    // after that.
    if (IsHeaderStateChanged()) ResetItems();
    SetItemCountEx(VisibleCount(m_pTree), 0x10001);
  } else if (message == COstrelCmpTree::WM_ITEM_ACTIVE || message == COstrelCmpTree::WM_ITEM_ENDED) {
    // An item that starts or ends can bring or remove the task columns or a counter column, which
    // calls for a rebuild. Otherwise one row is enough, and wParam holds its row id.
    if (IsHeaderStateChanged())
      ResetItems();
    else
      RefreshItem(int64_t(wParam), 0);
  } else if (message == WM_INVALIDATE) {
    Refresh(false);
  }
}

// ---- filter commands ---------------------------------------------------------------------------

uint32_t CListCtrlOstrelCmpTree::FilterBitOf(int id) {
  switch (id) {
    case ID_FILTER_NEW1: case 482: case 492: return ROW_NEW1;
    case ID_FILTER_NEW2: case 484: case 493: return ROW_NEW2;
    case ID_FILTER_DIF: case 486: case 494: return ROW_DIF;
    case ID_FILTER_SAME: case 488: case 495: return ROW_SAME;
    case ID_FILTER_EMPTY: return ROW_NONE;
    case ID_FILTER_NOT_COMPARED: return NOT_COMPARED;
    default: break;
  }
  const TASK_STATUS* s = StatusOfCommand(id);
  return s ? StatusBit(*s) : 0;
}

void CListCtrlOstrelCmpTree::OnFilterCommand(int id, bool shift) {
  if (!m_pWnd) return;
  // Clear is handled first because it has no bit and would be dropped by the test below.
  if (id == ID_ROW_FILTER_CLEAR) {
    m_pWnd->SetRowFilter(0, 1);
    return;
  }
  const uint32_t bit = FilterBitOf(id);
  if (!bit) return;
  // Ids 492 to 495 pass 1 whatever the Shift key does. So 493 sends ROW_NEW2 with 1, while 451
  // sends the same bit with 0 unless Shift is held.
  const bool always = id >= 492 && id <= 495;
  m_pWnd->SetRowFilter(bit, (always || shift) ? 1 : 0);
}

void CListCtrlOstrelCmpTree::GetFilterCommandState(int id, bool& enabled, bool& checked) const {
  // Both results are set up front, so each early return below reports a disabled, unchecked
  // command.
  enabled = checked = false;
  if (!m_pTree) return;
  if (id == ID_ROW_FILTER_CLEAR) {
    enabled = m_pTree->AllowRowFilter() && m_pTree->GetRowFilterMask() != 0;
    return;
  }
  const uint32_t bit = FilterBitOf(id);
  if (!bit) return;
  enabled = m_pTree->AllowRowFilter();
  checked = m_pTree->IsPartRowFilter(bit);
  // Also enabled while it is part of the filter, so the user can still switch it off after the
  // last such item is gone.
  if (id == ID_FILTER_COMPLETE_PASS)
    enabled = enabled && (m_pTree->GetTaskStatusCount(TASK_STATUS::CompleteInsUpdPass) > 0 || checked);
}

std::vector<int> CListCtrlOstrelCmpTree::GetRowFilterMenuIDs() const {
  std::vector<int> ids{ID_ROW_FILTER_CLEAR, 0, ID_FILTER_NEW1, ID_FILTER_NEW2, ID_FILTER_DIF, ID_FILTER_SAME,
                       ID_FILTER_EMPTY, ID_FILTER_NOT_COMPARED, 0, ID_FILTER_ACTIVE, ID_FILTER_PENDING,
                       ID_FILTER_COMPLETE};
  // The same condition as in GetFilterCommandState, so the entry is listed only when it has items
  // or is already in the filter.
  const bool pass = m_pTree && (m_pTree->GetTaskStatusCount(TASK_STATUS::CompleteInsUpdPass) > 0 ||
                                m_pTree->IsPartRowFilter(FilterBitOf(ID_FILTER_COMPLETE_PASS)));
  if (pass) ids.push_back(ID_FILTER_COMPLETE_PASS);
  ids.push_back(ID_FILTER_CANCELED);
  ids.push_back(ID_FILTER_ERROR);
  return ids;
}

void CListCtrlOstrelCmpTree::UpdateRowFilterMenu(wxMenu* menu, uint32_t position) {
  // The position must name an existing entry, because that entry is replaced.
  if (!menu || position >= menu->GetMenuItemCount()) return;
  static const std::pair<int, const char*> kText[] = {
      {ID_ROW_FILTER_CLEAR, "Clea&r"}, {ID_FILTER_NEW1, "New &1"}, {ID_FILTER_NEW2, "New &2"},
      {ID_FILTER_DIF, "&Different"}, {ID_FILTER_SAME, "&Same"}, {ID_FILTER_EMPTY, "&Empty"},
      {ID_FILTER_NOT_COMPARED, "&Not Compared"}, {ID_FILTER_ACTIVE, "&Active"}, {ID_FILTER_PENDING, "&Pending"},
      {ID_FILTER_COMPLETE, "&Complete"}, {ID_FILTER_COMPLETE_PASS, "C&omplete (ins/upd pass)"},
      {ID_FILTER_CANCELED, "Cance&led"}, {ID_FILTER_ERROR, "&Error"}};
  auto* sub = new wxMenu;
  for (int id : GetRowFilterMenuIDs()) {
    if (!id) {
      sub->AppendSeparator();
      continue;
    }
    for (const auto& t : kText)
      if (t.first == id) sub->AppendCheckItem(id, wxString::FromUTF8(t.second));
  }
  // The old entry goes first, so the new submenu takes exactly its position. Once inserted, the
  // submenu belongs to the menu, which frees it.
  menu->Destroy(menu->FindItemByPosition(position));
  menu->Insert(position, wxID_ANY, "&Row Filter", sub);
}

void CListCtrlOstrelCmpTree::OnPrePopupMenu(wxMenu* menu) {
  // The base prepares the menu first; the entries below are placed relative to what it then holds.
  CListCtrlOstrelDoStat<TDOstrelCmpTree>::OnPrePopupMenu(menu);
  if (!menu || !m_pTree) return;
  // Looks up the position anew for each insertion, because every insert shifts the entries behind
  // it. It gives -1 when the id is absent, and the extra entry is then left out.
  auto positionOf = [menu](int id) -> int {
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
      if (menu->FindItemByPosition(i)->GetId() == id) return int(i);
    return -1;
  };
  if (GetSelectedCount() > 0) {
    if (int at = positionOf(ID_CLEAR_ALL); at >= 0) menu->Insert(size_t(at), ID_CLEAR_SEL, "C&lear Selected Comparisons");
    std::vector<int32_t> rows;
    GetSelectedItems(rows);
    if (HasActiveItem(rows))
      if (int at = positionOf(ID_EXPLORE); at >= 0) menu->Insert(size_t(at + 1), ID_STOP_ITEM, "Cancel Selected Items");
    if (int at = positionOf(ID_START); at >= 0)
      menu->Insert(size_t(at), ID_COMPARE_SEL,
                   wxString::FromUTF8(QVFormatMessage("Compare Se&lected Items (%1!d!)", {int64_t(GetSelectedCount())})));
  }
  // Does not depend on the selection. If ID_START is at 5, the selected-items entry takes 5 and
  // moves it to 6; this one then takes 6, so it ends up between the two.
  if (m_pTree->GetFilteredRowCount() != 0 && !m_pTree->IsActive())
    if (int at = positionOf(ID_START); at >= 0)
      menu->Insert(size_t(at), ID_COMPARE_FILTER,
                   wxString::FromUTF8(QVFormatMessage("Compare Filter Items (%1!d!)", {int64_t(VisibleCount(m_pTree))})));
}

// ---- edit commands ----------------------------------------------------------------------------

void CListCtrlOstrelCmpTree::OnEditDelete() {
  const std::vector<NODE*> nodes = GetDeletableSelectedNodes();
  if (nodes.empty()) return;
  std::string text, name;
  // The warning about a running synchronize task takes precedence over the item name or count,
  // whatever the number of items.
  if (m_pTree && m_pTree->IsSynchronizeActive())
    text = "Deleting items while synchronize task is active may result in canceling task.\n\nDo you want to continue with delete?";
  else if (nodes.size() == 1)
    text = QVFormatMessage("Are you sure you want to delete item?\n%1!s!", {std::string(nodes.front()->GetDisplayName(name, 0))});
  else
    text = QVFormatMessage("Are you sure you want to delete (%1!d!) selected items?", {int64_t(nodes.size())});
  // The second button, No, is the default, so pressing Enter by habit deletes nothing.
  if (CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), nodes.size() == 1 ? "Delete item" : "Delete items",
                             qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2, "OnEditDelete", this) != qvmb::IDYES)
    return;
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->DeleteNode(nodes);
}

void CListCtrlOstrelCmpTree::OnUpdateEditDelete(wxUpdateUIEvent& e) {
  e.SetText("&Delete\tDel");
  e.Enable(!GetDeletableSelectedNodes().empty());
}

void CListCtrlOstrelCmpTree::OnEditCopy() {
  if (CListCtrlOstrelBase::AllowCopy()) CListCtrlOstrelBase::OnEditCopy();
}

// Called once, from Create; a second call would bind the handlers again. A new filter command
// needs its id in this list as well as in FilterBitOf.
void CListCtrlOstrelCmpTree::BindCommands() {
  Bind(wxEVT_TIMER, &CListCtrlOstrelCmpTree::OnTimerTick, this);
  for (int id : {ID_ROW_FILTER_CLEAR, ID_FILTER_NEW1, ID_FILTER_NEW2, ID_FILTER_DIF, ID_FILTER_SAME, ID_FILTER_EMPTY,
                 ID_FILTER_NOT_COMPARED, ID_FILTER_ACTIVE, ID_FILTER_PENDING, ID_FILTER_COMPLETE,
                 ID_FILTER_COMPLETE_PASS, ID_FILTER_CANCELED, ID_FILTER_ERROR, 482, 484, 486, 488, 492, 493, 494, 495}) {
    // The id is captured by value, since the loop variable is gone when the handler runs. Shift is
    // read at the moment of the command.
    Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnFilterCommand(id, wxGetKeyState(WXK_SHIFT)); }, id);
    Bind(wxEVT_UPDATE_UI,
         [this, id](wxUpdateUIEvent& e) {
           bool enabled = false, checked = false;
           GetFilterCommandState(id, enabled, checked);
           e.Enable(enabled);
           // Clear is an action and not a state, so it gets no check mark.
           if (id != ID_ROW_FILTER_CLEAR) e.Check(checked);
         },
         id);
  }
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (COstrelAppFcd::Exists() && GetSelectedCount() > 0) COstrelAppFcd::Get()->OpenNodes(GetSelectedNodes(), 0, -1);
  }, ID_OPEN);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(GetSelectedCount() > 0); }, ID_OPEN);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    const std::vector<NODE*> nodes = GetSelectedNodes();
    // Counts nodes and not rows, so a selected row without a node opens nothing.
    if (COstrelAppFcd::Exists() && nodes.size() == 1) COstrelAppFcd::Get()->Explore(nodes.front());
  }, ID_EXPLORE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(GetSelectedCount() == 1); }, ID_EXPLORE);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->IgnoreObject(GetSelectedNodes(), 1);
    // Redraws the list without erasing the background first, after the ignore request has been
    // passed on.
    Refresh(false);
  }, ID_IGNORE_OBJECT);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    e.SetText(GetSelectedCount() > 1 ? "&Ignore Selected Objects" : "&Ignore Object");
    e.Enable(GetSelectedCount() > 0);
  }, ID_IGNORE_OBJECT);
}
