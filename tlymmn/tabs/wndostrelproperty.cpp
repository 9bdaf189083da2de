/*
 * Runs the Properties pane and the grids shown in it, above all the grid that edits a node's sort
 * order as rows of paired column and direction combo boxes. The stored rows live behind the sort
 * service, and the boxes are only a view of them. A change in a box is written to the service
 * first, then ShowRows lays the boxes out again from what is stored. The boxes are cached by
 * control id and reused, so a rebuild mostly hides, refills and reinserts them. The pane itself
 * starts with one placeholder grid per properties type and selects the main one.
 */
#include "tlymmn/tabs/wndostrelproperty.h"

#include <wx/settings.h>

#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/iostrelnodesort.h"

// ---- the grid base --------------------------------------------------------------

void CWndOstrelPropertyGrid::GetNAMessage(std::string& text, wxColour& background) const {
  // The main type shows a single blank on the button face colour instead of a sentence. Other
  // types build one from their display name, so a name of "rows" would read "Rows properties not
  // applicable".
  if (GetPropertiesType() == PROPERTIES_TYPE::MAIN) {
    text = " ";
    background = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return;
  }
  std::string label = GetPropertiesType().GetDisplayName();
  if (!label.empty()) InitialCap(label.data());
  text = QVFormatMessage("%1!s! properties not applicable", {label});
  background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

bool CWndOstrelPropertyGrid::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  // A second call succeeds without doing anything: an existing grid keeps its first parent and
  // rectangle.
  if (IsCreated()) return true;
  return CQVWndPropertyGrid::Create(parent, GetCreateOnDemandID(), rect.GetPosition(), rect.GetSize(),
                                    wxCLIP_CHILDREN | wxVSCROLL);
}

void CWndOstrelPropertyGrid::SetCurrent() {
  if (m_pPane) m_pPane->SetCurrent(this);
}

// ---- the rows grid ----------------------------------------------------------------

CWndOstrelPropertyGridRows::CWndOstrelPropertyGridRows(CWndOstrelPropertyPane* pane, IOstrelNodeSort* sort,
                                                       std::string classType)
    : CWndOstrelPropertyGrid(pane), m_strClassType(std::move(classType)) {
  // Without a sort there is no service. The row methods test m_pSvc and do nothing then, and
  // FocusedRow returns -1, so the handlers bound below pass their events on.
  if (sort) m_pSvc = std::make_unique<COstrelSvcGridNodeSort>(this, sort);
  // Delete item and Insert reach the rows while a sort box has the focus;
  // elsewhere they go on to whoever else handles them.
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    if (FocusedRow() >= 0) OnEditDelete();
    else e.Skip();
  }, ID_DELETE);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    if (FocusedRow() >= 0) OnEditInsert();
    else e.Skip();
  }, ID_INSERT);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (FocusedRow() >= 0) e.Enable(OnUpdateEditDelete());
    else e.Skip();
  }, ID_DELETE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (FocusedRow() >= 0) e.Enable(OnUpdateEditInsert());
    else e.Skip();
  }, ID_INSERT);
}

CWndOstrelPropertyGridRows::~CWndOstrelPropertyGridRows() = default;

void CWndOstrelPropertyGridRows::SetSortableColumns(std::vector<std::string> columns) {
  if (!m_pSvc) return;
  m_pSvc->GetRows().SetColumns(std::move(columns));
  // Before the window exists the columns are only stored; OnInitWnd shows the rows later.
  if (IsCreated()) OnRowSortChanged();
}

void CWndOstrelPropertyGridRows::OnInitWnd() {
  CWndOstrelPropertyGrid::OnInitWnd();
  if (!m_pSvc) return;
  // The category must exist before the rows are shown, because ShowRows inserts the boxes under
  // m_nCategory.
  m_nCategory = AddCategory("Sort", IMAGE_SORT, catOptionDflt);
  Bind(wxEVT_COMBOBOX, &CWndOstrelPropertyGridRows::OnComboSelect, this);
  OnRowSortChanged();
}

void CWndOstrelPropertyGridRows::OnNodeChanged(const NODE*) {
  if (!m_pSvc || !IsCreated()) return;
  // The sort is told of the node change first, so that the rows set up next are read from its new
  // state.
  m_pSvc->GetNodeSort()->OnNodeChanged();
  OnRowSortChanged();
}

void CWndOstrelPropertyGridRows::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGrid::OnIdleUpdateUI(flags);
  IOstrelNodeSort* sort = GetNodeSort();
  // The category stays NONE until OnInitWnd has added it, and for good in a grid without a sort.
  if (!sort || !IsCreated() || m_nCategory == CQVWndPropertyGrid::NONE) return;
  // ShowRows makes the category visible unconditionally; this idle pass hides it again when
  // sorting does not apply to the item.
  ShowCategory(m_nCategory, sort->IsApplicableSortItem());
  EnableCategory(m_nCategory, sort->AllowSort());
}

void CWndOstrelPropertyGridRows::OnRowSortChanged() {
  if (!m_pSvc || !IsCreated()) return;
  m_pSvc->SetUpSortByNode();
  ShowRows();
}

// Hands out the box pair for a column control id, creating it on first use and reusing it
// afterwards. The column list is refilled through init on each call, so a reused box follows a
// changed set of columns. The grid is the parent of the boxes, and out receives plain pointers
// that are valid until CleanSortCol.
int COstrelSortRowBoxes::AcquireSortCol(CQVWndPropertyGrid* grid, int colID, const InitColumns& init,
                                        tagSortColumn& out) {
  tagSortColumn& b = m_mapBoxes[colID];
  if (!b.m_pCol) {
    b.m_pCol = new CQVComboBoxGrid;
    b.m_pCol->Create(grid, colID, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
    b.m_pDir = new CQVComboBoxGrid;
    // The direction box takes the same offset in its own id range: the column box ID_COL_FIRST + 2
    // is paired with ID_DIR_FIRST + 2. An event id from either box can thus be traced to its row.
    b.m_pDir->Create(grid, colID - COstrelSortRows::ID_COL_FIRST + COstrelSortRows::ID_DIR_FIRST, wxDefaultPosition,
                     wxDefaultSize, wxCB_READONLY);
    // The order matters: index 0 is ascending and 1 descending, both in Show and in OnComboSelect.
    b.m_pDir->AddItem("Asc", nullptr);
    b.m_pDir->AddItem("Desc", nullptr);
  }
  b.m_pDir->SetCurSel(0);
  if (init) init(*b.m_pCol);
  out = b;
  return 1;
}

// Only hides the pair. The boxes stay in the map for the next AcquireSortCol with that id.
void COstrelSortRowBoxes::ReleaseSortCol(const tagSortColumn& pair) {
  if (pair.m_pCol) pair.m_pCol->Hide();
  if (pair.m_pDir) pair.m_pDir->Hide();
}

void COstrelSortRowBoxes::ReleaseSortCol() {
  for (auto& [id, b] : m_mapBoxes) ReleaseSortCol(b);
}

// Destroys the windows, unlike ReleaseSortCol. The map is cleared with them so that no dead
// pointer is handed out and the next AcquireSortCol creates new boxes.
void COstrelSortRowBoxes::CleanSortCol() {
  for (auto& [id, b] : m_mapBoxes) {
    if (b.m_pCol) b.m_pCol->Destroy();
    if (b.m_pDir) b.m_pDir->Destroy();
  }
  m_mapBoxes.clear();
}

void COstrelSortRowBoxes::SetTabOrder(const tagSortColumn& pair, wxWindow* after) {
  if (!pair.m_pCol || !pair.m_pDir) return;
  if (after) pair.m_pCol->MoveAfterInTabOrder(after);
  pair.m_pDir->MoveAfterInTabOrder(pair.m_pCol);
}

// Lays the boxes out again from the stored rows. The old items leave the category and all cached
// boxes are hidden first, so boxes of rows that no longer exist stay out of sight. Without init
// the column boxes are filled from the rows' own column list.
void COstrelSortRowBoxes::Show(CQVWndPropertyGrid* grid, uint32_t category, const COstrelSortRows& rows,
                               wxWindow* previous, const InitColumns& init) {
  grid->DeleteItem(category);
  ReleaseSortCol();
  const InitColumns fill = init ? init : InitColumns([&rows](CQVComboBoxGrid& box) {
    box.Clear();
    for (const std::string& c : rows.GetColumns()) box.AddItem(c.c_str(), nullptr);
  });
  for (const COstrelSortRows::tagRow& r : rows.GetRows()) {
    tagSortColumn b;
    AcquireSortCol(grid, r.m_nColID, fill, b);
    // A stored column that is not in the list leaves -1, which shows the box with no selection. If
    // a name occurs twice, the last one is selected.
    int at = -1;
    for (int i = 0; i < int(b.m_pCol->GetCount()); ++i)
      if (b.m_pCol->GetItemText(i) == r.m_strColumn) at = i;
    b.m_pCol->SetCurSel(at);
    b.m_pDir->SetCurSel(r.m_bAscending ? 0 : 1);
    // The keyboard goes through the rows in order: column, then direction.
    SetTabOrder(b, previous);
    // The next row's column box follows this direction box; for two rows the order is column 0,
    // direction 0, column 1, direction 1.
    previous = b.m_pDir;
    grid->InsertItem(category, b.m_pCol, b.m_pDir);
  }
}

// Goes from the row's index to its control id and then to the map, since the boxes are keyed by id
// and not by position. Returns null for an index past the last row or a row whose boxes were not
// made yet.
CQVComboBoxGrid* COstrelSortRowBoxes::GetColumnBox(const COstrelSortRows& rows, size_t row) const {
  if (row >= rows.GetRows().size()) return nullptr;
  auto it = m_mapBoxes.find(rows.GetRows()[row].m_nColID);
  return it == m_mapBoxes.end() ? nullptr : it->second.m_pCol;
}

CQVComboBoxGrid* COstrelSortRowBoxes::GetDirectionBox(const COstrelSortRows& rows, size_t row) const {
  if (row >= rows.GetRows().size()) return nullptr;
  auto it = m_mapBoxes.find(rows.GetRows()[row].m_nColID);
  return it == m_mapBoxes.end() ? nullptr : it->second.m_pDir;
}

// Callers must have checked m_pSvc. While m_bShowing is set, OnComboSelect ignores combo events,
// so filling the boxes cannot write back into the rows being shown.
void CWndOstrelPropertyGridRows::ShowRows() {
  m_bShowing = true;
  m_boxes.Show(this, m_nCategory, m_pSvc->GetRows(), m_pSvc->GetTabOrderFirst(),
               [this](CQVComboBoxGrid& box) { m_pSvc->InitSortByColumns(box); });
  ShowCategory(m_nCategory, true);
  m_bShowing = false;
}

CQVComboBoxGrid* CWndOstrelPropertyGridRows::GetColumnBox(size_t row) const {
  return m_pSvc ? m_boxes.GetColumnBox(m_pSvc->GetRows(), row) : nullptr;
}

CQVComboBoxGrid* CWndOstrelPropertyGridRows::GetDirectionBox(size_t row) const {
  return m_pSvc ? m_boxes.GetDirectionBox(m_pSvc->GetRows(), row) : nullptr;
}

// Climbs from the focused window towards the grid, because the focus may sit in a child of a combo
// box rather than in the box whose id belongs to a row.
int CWndOstrelPropertyGridRows::FocusedRow() const {
  if (!m_pSvc) return -1;
  for (wxWindow* w = wxWindow::FindFocus(); w && w != this; w = w->GetParent()) {
    bool dir = false;
    const int row = m_pSvc->GetRows().GetIndex(w->GetId(), dir);
    if (row >= 0) return row;
  }
  return -1;
}

bool CWndOstrelPropertyGridRows::OnUpdateEditDelete() const {
  const int row = FocusedRow();
  return row >= 0 && m_pSvc->GetRows().CanDelete(size_t(row));
}

bool CWndOstrelPropertyGridRows::OnUpdateEditInsert() const { return FocusedRow() >= 0; }

void CWndOstrelPropertyGridRows::OnEditDelete() {
  const int row = FocusedRow();
  if (row < 0) return;
  m_pSvc->OnEditDelete(size_t(row));
  ShowRows();
}

void CWndOstrelPropertyGridRows::OnEditInsert() {
  const int row = FocusedRow();
  // A refused insert leaves the rows and the focus as they were.
  if (row < 0 || !m_pSvc->GetRows().Insert(size_t(row))) return;
  ShowRows();
  // The box is looked up again after ShowRows, which may have created or reassigned boxes.
  if (CQVComboBoxGrid* box = GetColumnBox(size_t(row))) box->SetFocus();
}

void CWndOstrelPropertyGridRows::OnComboSelect(wxCommandEvent& event) {
  if (m_bShowing || !m_pSvc) return;
  bool dir = false;
  const int row = m_pSvc->GetRows().GetIndex(event.GetId(), dir);
  if (row < 0) {
    event.Skip();
    return;
  }
  const int sel = event.GetSelection();
  if (dir) {
    m_pSvc->OnSortByTypeChange(size_t(row), sel == 0);
  } else {
    const auto& cols = m_pSvc->GetRows().GetColumns();
    // No selection (-1) or an index past the list stores an empty column name: with three columns,
    // 2 gives the last one and 3 gives an empty string.
    m_pSvc->OnSortByColChange(size_t(row), sel >= 0 && size_t(sel) < cols.size() ? cols[size_t(sel)] : std::string());
  }
  // After the event: the boxes are shown again from what is stored.
  CallAfter([this] {
    if (m_pSvc) ShowRows();
  });
}

// ---- the pane -------------------------------------------------------------------

CWndOstrelPropertyPane::~CWndOstrelPropertyPane() {
  // The placeholders are children: the toolkit destroys them with the pane.
  m_vPlaceholders.clear();
}

const SYNCID& CWndOstrelPropertyPane::GetSyncID() const { return SYNCID::PROPERTIES; }

size_t CWndOstrelPropertyPane::GetToolbarTypes(ToolbarTypes& out) const {
  out = {&TOOLBARTYPE_PROPERTIES::Default};
  return out.size();
}

// Runs once per process and fills only gaps: a toolbar, string or image already present under its
// id is kept. The toolbar shows its buttons in the order of the list below.
void CWndOstrelPropertyPane::RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    const uint32_t bar = TOOLBARTYPE_PROPERTIES::Default.GetResourceID();
    QVToolBarDef have;
    if (!QVLoadToolBar(bar, have)) {
      QVToolBarDef buttons;
      for (const PROPERTIES_TYPE* t : {&PROPERTIES_TYPE::MAIN, &PROPERTIES_TYPE::UPDATE, &PROPERTIES_TYPE::Schedules,
                                       &PROPERTIES_TYPE::ROWS, &PROPERTIES_TYPE::Advanced})
        buttons.push_back(t->GetCmdID());
      QVRegisterToolBar(bar, buttons);
    }
    struct Button {
      const PROPERTIES_TYPE* type;
      const char* text;
      QVIconNames icons;
    } buttons[] = {
        {&PROPERTIES_TYPE::MAIN, "Main properties\nMain", {"document-properties", "dialog-information"}},
        {&PROPERTIES_TYPE::UPDATE, "Update properties\nUpdates", {"view-refresh", "system-software-update"}},
        {&PROPERTIES_TYPE::Schedules, "Schedules\nSchedules", {"x-office-calendar", "appointment-new"}},
        {&PROPERTIES_TYPE::ROWS, "Row properties\nRows", {"view-sort-ascending", "view-list"}},
        {&PROPERTIES_TYPE::Advanced, "Advanced properties\nAdvanced", {"preferences-system", "emblem-system"}},
    };
    for (const Button& b : buttons) {
      std::string text;
      if (!QVLoadString(b.type->GetCmdID(), text)) QVRegisterString(b.type->GetCmdID(), b.text);
      if (!QVHasCommandImage(b.type->GetCmdID())) QVRegisterCommandImage(b.type->GetCmdID(), b.icons);
    }
  });
}

// Resources are registered before the pane is built. On failure, a pane that already has a native
// window goes through Destroy, which also takes its children, while one that never got a window is
// simply deleted. Returns null then.
CWndOstrelPropertyPane* CWndOstrelPropertyPane::Make(wxWindow* parent) {
  RegisterResources();
  auto* pane = new CWndOstrelPropertyPane;
  if (!pane->CreatePane(parent)) {
    if (pane->GetHandle()) pane->Destroy();
    else delete pane;
    return nullptr;
  }
  return pane;
}

bool CWndOstrelPropertyPane::CreatePane(wxWindow* parent) {
  if (!CreateTabpg(parent, wxID_ANY)) return false;
  wxRect rect;
  GetTabpgRect(rect);
  CWndOstrelPropertyGrid* grids[] = {new CWndOstrelPropertyGridNAMain(this), new CWndOstrelPropertyGridNAUpd(this),
                                     new CWndOstrelPropertyGridNARows(this),
                                     new CWndOstrelPropertyGridNASchedules(this),
                                     new CWndOstrelPropertyGridNAAdvanced(this)};
  bool ok = true;
  for (CWndOstrelPropertyGrid* g : grids) {
    // After the first failure the remaining grids are deleted without being created. If the third
    // fails, the third to fifth are deleted here, and the first two, already children, go with the
    // pane.
    if (ok && g->CreateOnDemand(this, rect)) {
      m_vPlaceholders.push_back(g);
      SetItemTabpg(g, 0);
      // Also makes the placeholder the default for its item type.
      SetItemTabpgDflt(g->GetItemType(), g);
    } else {
      ok = false;
      delete g;
    }
  }
  if (!ok) return false;
  Select(PROPERTIES_TYPE::MAIN);
  return true;
}
