/*
 * Forwards category and item calls to a property grid and keeps a node's sort as editable rows. An
 * edit goes from its handler to COstrelSortRows, which repairs the row list, and then through
 * m_pSort to the store. AfterStore reads the stored sort back and applies it, or rebuilds the rows
 * from it when the store failed. The rows draw their control ids from one pool, so the ids of a
 * removed row come back later. Without m_pSort the edit handlers return -1 and leave the rows
 * alone.
 */
#include "tlymmn/tabs/ostrelsvcgrid.h"

#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymmn/workspace/iostrelnodesort.h"

void COstrelSvcGrid::OnIdleUpdateUI(uint32_t) {
  // The base UpdateInfo clears the pending flag, so an override has to clear it too; otherwise
  // every idle pass refreshes again.
  if (IsPendingUpdateInfo()) UpdateInfo();
}

uint32_t COstrelSvcGrid::AddCategory(const char* title, uint32_t imageId, const CatOption& option) {
  return m_pGrid ? m_pGrid->AddCategory(title, imageId, option) : CQVWndPropertyGrid::NONE;
}
uint32_t COstrelSvcGrid::AddCategory(std::function<const char*(std::string&)> title, uint32_t imageId,
                                     const CatOption& option) {
  return m_pGrid ? m_pGrid->AddCategory(std::move(title), imageId, option) : CQVWndPropertyGrid::NONE;
}
void COstrelSvcGrid::EnableCategory(uint32_t category, bool enable) {
  if (m_pGrid) m_pGrid->EnableCategory(category, enable);
}
void COstrelSvcGrid::EnableItem(uint32_t category, uint32_t item, bool enable) {
  if (m_pGrid) m_pGrid->EnableItem(category, item, enable);
}
uint32_t COstrelSvcGrid::InsertItem(uint32_t category, const char* label, wxWindow& value, uint32_t flags) {
  return m_pGrid ? m_pGrid->InsertItem(category, label, value, flags) : CQVWndPropertyGrid::NONE;
}
uint32_t COstrelSvcGrid::InsertItem(uint32_t category, const char* label, wxWindow& first, wxWindow& second,
                                    uint32_t flags) {
  return m_pGrid ? m_pGrid->InsertItem(category, label, first, second, flags) : CQVWndPropertyGrid::NONE;
}
uint32_t COstrelSvcGrid::InsertItem(uint32_t category, const char* label, const char* value, uint32_t flags) {
  return m_pGrid ? m_pGrid->InsertItem(category, label, value, flags) : CQVWndPropertyGrid::NONE;
}
uint32_t COstrelSvcGrid::InsertItem(uint32_t category, const char* label, uint32_t flags) {
  return m_pGrid ? m_pGrid->InsertItem(category, label, flags) : CQVWndPropertyGrid::NONE;
}
bool COstrelSvcGrid::IsItemEnabled(uint32_t category, uint32_t item) const {
  return m_pGrid && m_pGrid->IsItemEnabled(category, item);
}
int COstrelSvcGrid::RenameCategory(uint32_t category, const char* title) {
  // Without a grid the renames answer -1, whereas ShowItem and ShowItemEx answer 0.
  return m_pGrid ? m_pGrid->RenameCategory(category, title) : -1;
}
int COstrelSvcGrid::RenameItem(uint32_t category, uint32_t item, const char* label) {
  return m_pGrid ? m_pGrid->RenameItem(category, item, label) : -1;
}
void COstrelSvcGrid::ShowCategory(uint32_t category, bool show) {
  if (m_pGrid) m_pGrid->ShowCategory(category, show, 0);
}
int COstrelSvcGrid::ShowItem(uint32_t category, uint32_t item, bool show) {
  return m_pGrid ? m_pGrid->ShowItem(category, item, show, 0) : 0;
}
int COstrelSvcGrid::ShowItemEx(uint32_t category, uint32_t item, bool show) {
  return m_pGrid ? m_pGrid->ShowItemEx(category, item, show) : 0;
}

// ---- the sort rows ------------------------------------------------------------

COstrelSortRows::tagRow COstrelSortRows::NewRow() {
  tagRow r;
  if (!m_vSpare.empty()) {
    std::tie(r.m_nColID, r.m_nDirID) = m_vSpare.back();
    m_vSpare.pop_back();
    return r;
  }
  r.m_nColID = ID_COL_FIRST + m_nIDCounter;
  r.m_nDirID = ID_DIR_FIRST + m_nIDCounter;
  // The counter stops at 31, since 1190 + 31 is 1221. The test comes after the assignment, so the
  // row that reaches the last id still gets it.
  if (ID_COL_FIRST + m_nIDCounter < ID_COL_LAST) ++m_nIDCounter;
  return r;
}

void COstrelSortRows::Append(const std::string& column, bool ascending) {
  tagRow r = NewRow();
  // A column that is no longer sortable shows as no choice.
  if (std::find(m_vColumns.begin(), m_vColumns.end(), column) != m_vColumns.end()) r.m_strColumn = column;
  r.m_bAscending = ascending;
  m_vRows.push_back(std::move(r));
}

void COstrelSortRows::SetUp(const std::vector<tagSortBy>& stored) {
  // Ids are released before the rows are cleared, so that rebuilding does not use up the range.
  // They return last in, first out: after rows with 1190, 1191 and 1192 the first new row gets
  // 1192, so ids say nothing about row order.
  for (const tagRow& r : m_vRows) m_vSpare.emplace_back(r.m_nColID, r.m_nDirID);
  m_vRows.clear();
  for (const tagSortBy& s : stored) Append(s.m_strColumnName, s.m_bAscending);
  Append({}, true);
}

// Row indexes held by the caller may be wrong afterwards, because rows are added and removed here.
// With rows A, B and the entry row, choosing A in row 1 clears row 0, which then goes as a leading
// empty row, leaving A and the entry row. An empty row between two filled ones stays.
void COstrelSortRows::OnColChange(size_t row, const std::string& column) {
  if (row >= m_vRows.size()) return;
  std::string chosen = column;
  if (!chosen.empty() && std::find(m_vColumns.begin(), m_vColumns.end(), chosen) == m_vColumns.end()) chosen.clear();
  m_vRows[row].m_strColumn = chosen;
  // A column is used once.
  if (!chosen.empty())
    for (size_t i = 0; i < m_vRows.size(); ++i)
      if (i != row && m_vRows[i].m_strColumn == chosen) m_vRows[i].m_strColumn.clear();
  // The entry row stays last and empty.
  if (!m_vRows.back().m_strColumn.empty()) Append({}, true);
  // Rows without a column directly before the entry row go.
  while (m_vRows.size() >= 2 && m_vRows[m_vRows.size() - 2].m_strColumn.empty()) {
    // This reference points into m_vRows, so the ids are copied out before the erase ends its
    // life.
    const tagRow& gone = m_vRows[m_vRows.size() - 2];
    m_vSpare.emplace_back(gone.m_nColID, gone.m_nDirID);
    m_vRows.erase(m_vRows.end() - 2);
  }
  // Leading rows without a column go too, never the entry row.
  while (m_vRows.size() >= 2 && m_vRows.front().m_strColumn.empty()) {
    m_vSpare.emplace_back(m_vRows.front().m_nColID, m_vRows.front().m_nDirID);
    m_vRows.erase(m_vRows.begin());
  }
}

void COstrelSortRows::OnTypeChange(size_t row, bool ascending) {
  if (row < m_vRows.size()) m_vRows[row].m_bAscending = ascending;
}

bool COstrelSortRows::Delete(size_t row) {
  if (!CanDelete(row)) return false;
  m_vSpare.emplace_back(m_vRows[row].m_nColID, m_vRows[row].m_nDirID);
  m_vRows.erase(m_vRows.begin() + std::ptrdiff_t(row));
  return true;
}

bool COstrelSortRows::Insert(size_t row) {
  if (!CanInsert(row)) return false;
  // NewRow changes the spare list and the counter but not m_vRows, so the insert position stays
  // valid whichever argument is evaluated first.
  m_vRows.insert(m_vRows.begin() + std::ptrdiff_t(row), NewRow());
  return true;
}

std::vector<tagSortBy> COstrelSortRows::GetSortBy() const {
  std::vector<tagSortBy> out;
  // Skipping rows without a column drops the entry row and any gap in the middle, so the list
  // needs no tidying before it is stored.
  for (const tagRow& r : m_vRows)
    if (!r.m_strColumn.empty()) out.emplace_back(r.m_strColumn.c_str(), r.m_bAscending);
  return out;
}

// On -1 isDirection keeps the caller's value, so test the result before using it.
int COstrelSortRows::GetIndex(int id, bool& isDirection) const {
  for (size_t i = 0; i < m_vRows.size(); ++i) {
    if (m_vRows[i].m_nColID == id) return isDirection = false, int(i);
    if (m_vRows[i].m_nDirID == id) return isDirection = true, int(i);
  }
  return -1;
}

// ---- the node sort service ----------------------------------------------------

void COstrelSvcGridNodeSort::InitSortByColumns(CQVComboBoxGrid& box) const {
  // Emptied first, so that filling the same box again does not list the columns twice.
  box.Clear();
  for (const std::string& c : m_rows.GetColumns()) box.AddItem(c.c_str(), nullptr);
}

void COstrelSvcGridNodeSort::SetUpSortByNode() {
  std::vector<tagSortBy> stored;
  // Without a node sort the list stays empty and SetUp leaves just the entry row.
  if (m_pSort) m_pSort->GetPropertiesSortBy(stored);
  m_rows.SetUp(stored);
}

int32_t COstrelSvcGridNodeSort::OnSortByColChange(size_t row, const std::string& column) {
  if (!m_pSort) return -1;
  m_rows.OnColChange(row, column);
  return UpdateSortBy();
}

int32_t COstrelSvcGridNodeSort::OnSortByTypeChange(size_t row, bool ascending) {
  if (!m_pSort || row >= m_rows.GetRows().size()) return -1;
  const std::string column = m_rows.GetRows()[row].m_strColumn;
  // A row without a column has nothing to store: the call succeeds, but the row keeps its old
  // direction.
  if (column.empty()) return 0;
  m_rows.OnTypeChange(row, ascending);
  return UpdateSortType(column, ascending);
}

int32_t COstrelSvcGridNodeSort::OnEditDelete(size_t row) {
  if (!m_pSort || !m_rows.Delete(row)) return -1;
  return UpdateSortBy();
}

int32_t COstrelSvcGridNodeSort::UpdateSortBy() {
  // m_pSort must be set here; the edit handlers test it before they call.
  return AfterStore(m_pSort->UpdatePropertiesSortBy(m_rows.GetSortBy()), "UpdateSortBy");
}

int32_t COstrelSvcGridNodeSort::UpdateSortType(const std::string& column, bool ascending) {
  return AfterStore(m_pSort->UpdatePropertiesSortType(column, ascending), "OnSortByTypeChange");
}

// The store call has already run as the argument rc. OnNodeChanged comes before the test, so both
// outcomes read the sort after it. Success leaves the rows as edited, gaps included.
int32_t COstrelSvcGridNodeSort::AfterStore(int32_t rc, const char* routine) {
  // What the repository holds now is what the rows show.
  m_pSort->OnNodeChanged();
  if (rc < 0) {
    CQVMsg::Get().ProcessLastMessage(routine, nullptr);
    SetUpSortByNode();
    return -1;
  }
  std::vector<tagSortBy> stored;
  m_pSort->GetPropertiesSortBy(stored);
  m_pSort->SetRowSort(stored);
  return 0;
}
