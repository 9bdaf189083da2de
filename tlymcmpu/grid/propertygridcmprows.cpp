#include "tlymcmpu/grid/propertygridcmprows.h"

#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"

// ---- the sort rows ----------------------------------------------------------------------------

// The boxes are the grid's children: they go with it.
COstrelSvcGridSort::~COstrelSvcGridSort() = default;

void COstrelSvcGridSort::EnableSort(bool enable) { EnableCategory(m_nCatSortBy, enable); }

void COstrelSvcGridSort::OnCreateSortBy() { m_nCatSortBy = AddCategory("Sort By", uint32_t(-1), catOptionDflt); }

void COstrelSvcGridSort::SetUpSortBy(const std::list<tagSortBy>& stored) {
  std::vector<std::string> columns;
  if (!IsSortByNotApplicable() && m_pGrid) {
    // The owner fills a box; its texts are the columns every row offers.
    if (!m_pColumns) {
      m_pColumns = new CQVComboBoxGrid;
      m_pColumns->Create(m_pGrid, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
      m_pColumns->Hide();
    }
    InitSortByColumns(*m_pColumns);
    for (int i = 0; i < int(m_pColumns->GetCount()); ++i) columns.push_back(m_pColumns->GetItemText(i));
  }
  m_rows.SetColumns(columns);
  m_rows.SetUp(IsSortByNotApplicable() ? std::vector<tagSortBy>{} : std::vector<tagSortBy>(stored.begin(), stored.end()));
  ShowRows();
}

std::list<tagSortBy> COstrelSvcGridSort::GetSortBy() const {
  const std::vector<tagSortBy> v = m_rows.GetSortBy();
  return std::list<tagSortBy>(v.begin(), v.end());
}

void COstrelSvcGridSort::ShowRows() {
  if (!m_pGrid || m_nCatSortBy == 0xFFFFFFFFu) return;
  m_bShowing = true;
  if (IsSortByNotApplicable()) {
    m_pGrid->DeleteItem(m_nCatSortBy);
    m_boxes.ReleaseSortCol();
  } else {
    m_boxes.Show(m_pGrid, m_nCatSortBy, m_rows, GetTabOrderFirst(), [this](CQVComboBoxGrid& box) { InitSortByColumns(box); });
  }
  m_bShowing = false;
}

CQVComboBoxGrid* COstrelSvcGridSort::GetColumnBox(size_t row) const { return m_boxes.GetColumnBox(m_rows, row); }

CQVComboBoxGrid* COstrelSvcGridSort::GetDirectionBox(size_t row) const {
  return m_boxes.GetDirectionBox(m_rows, row);
}

int COstrelSvcGridSort::FocusedRow() const {
  for (wxWindow* w = wxWindow::FindFocus(); w && w != m_pGrid; w = w->GetParent()) {
    bool dir = false;
    const int row = m_rows.GetIndex(w->GetId(), dir);
    if (row >= 0) return row;
  }
  return -1;
}

bool COstrelSvcGridSort::HasFocus() const {
  if (FocusedRow() >= 0) return true;
  const wxWindow* side = GetTabOrderFirst();
  for (wxWindow* w = wxWindow::FindFocus(); w && side; w = w->GetParent())
    if (w == side) return true;
  return false;
}

bool COstrelSvcGridSort::OnUpdateEditDelete() const {
  const int row = FocusedRow();
  return row >= 0 && m_rows.CanDelete(size_t(row)) && AllowSort();
}

bool COstrelSvcGridSort::OnUpdateEditInsert() const { return FocusedRow() >= 0 && AllowSort(); }

void COstrelSvcGridSort::OnEditDelete() {
  const int row = FocusedRow();
  if (row < 0 || !m_rows.Delete(size_t(row))) return;
  OnSortByChange();
  ShowRows();
}

void COstrelSvcGridSort::OnEditInsert() {
  const int row = FocusedRow();
  if (row < 0 || !m_rows.Insert(size_t(row))) return;
  ShowRows();
  if (CQVComboBoxGrid* box = GetColumnBox(size_t(row))) box->SetFocus();
}

void COstrelSvcGridSort::OnSortByColChange(int id) {
  if (m_bShowing) return;
  bool dir = false;
  const int row = m_rows.GetIndex(id, dir);
  if (row < 0 || dir) return;
  CQVComboBoxGrid* box = GetColumnBox(size_t(row));
  const int sel = box ? box->GetSelection() : -1;
  const auto& cols = m_rows.GetColumns();
  m_rows.OnColChange(size_t(row), sel >= 0 && size_t(sel) < cols.size() ? cols[size_t(sel)] : std::string());
  OnSortByChange();
  ShowRows();
}

void COstrelSvcGridSort::OnSortByTypeChange(int id) {
  if (m_bShowing) return;
  bool dir = false;
  const int row = m_rows.GetIndex(id, dir);
  if (row < 0 || !dir) return;
  CQVComboBoxGrid* box = GetDirectionBox(size_t(row));
  m_rows.OnTypeChange(size_t(row), !box || box->GetSelection() != 1);
  OnSortTypeChange();
}

void COstrelSvcGridSort::OnIdleUpdateUI(uint32_t flags) {
  COstrelSvcGrid::OnIdleUpdateUI(flags);
  if (m_nCatSortBy == 0xFFFFFFFFu) return;
  ShowCategory(m_nCatSortBy, IsApplicableSortItem());
  EnableSort(AllowSort());
}

// ---- the comparison's sort --------------------------------------------------------------------

COstrelSvcGridCmprsnSort::COstrelSvcGridCmprsnSort(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd)
    : COstrelSvcGridSort(grid), m_pCmp(wnd ? wnd->GetCmpBase() : nullptr),
      m_pSide(std::make_unique<CQVComboBoxGrid>()) {}

COstrelSvcGridCmprsnSort::~COstrelSvcGridCmprsnSort() { m_pSide.reset(); }

int COstrelSvcGridCmprsnSort::OnCreate() {
  if (!m_pGrid) return -1;
  m_nCatSort = AddCategory("Sort", IMAGE_SORT, catOptionDflt);
  if (!m_pSide->Create(m_pGrid, ID_SIDE, wxDefaultPosition, wxSize(20, 300), wxCB_READONLY | wxVSCROLL)) return -1;
  m_nItemSide = InsertItem(m_nCatSort, "Side", *m_pSide, CQVWndPropertyGrid::IIF_SHOW);
  OnCreateSortBy();
  return 0;
}

void COstrelSvcGridCmprsnSort::EnableSort(bool enable) {
  if (!m_pGrid || !m_pGrid->IsCreated()) return;
  EnableCategory(m_nCatSort, enable);
  COstrelSvcGridSort::EnableSort(enable);
}

int32_t COstrelSvcGridCmprsnSort::GetChosenSide() const {
  const int sel = m_pSide->GetHandle() ? m_pSide->GetSelection() : -1;
  return sel < 0 ? SIDE_NONE : int32_t(m_pSide->GetItemData(sel));
}

bool COstrelSvcGridCmprsnSort::IsNoSide() const { return GetChosenSide() == SIDE_NONE; }

wxWindow* COstrelSvcGridCmprsnSort::GetTabOrderFirst() const { return m_pSide.get(); }

void COstrelSvcGridCmprsnSort::FillSortColumns(CQVComboBoxGrid& box) {
  box.Clear();
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  if (!dyn || IsNoSide()) return;
  std::vector<std::string> names;
  dyn->GetResultSetColumns(names, GetChosenSide());
  for (const std::string& n : names) box.AddItem(n.c_str(), nullptr);
}

bool COstrelSvcGridCmprsnSort::AllowSort() const { return m_pCmp && m_pCmp->AllowSort(); }

bool COstrelSvcGridCmprsnSort::IsApplicableSortItem() const { return m_pCmp && !m_pCmp->IsSetNA(); }

void COstrelSvcGridCmprsnSort::FillSide() {
  CQVComboBoxGrid& box = *m_pSide;
  box.ResetContent();
  box.AddItem("", reinterpret_cast<void*>(intptr_t(SIDE_NONE)));
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  if (!dyn || dyn->GetCmprsnOid() == -1) return;
  for (int s : {0, 1})
    if (dyn->HasResultset(s)) box.AddItem(s == 0 ? "1" : "2", reinterpret_cast<void*>(intptr_t(s)));
}

void COstrelSvcGridCmprsnSort::RefreshSort() {
  if (!m_pCmp || !m_pGrid || !m_pGrid->IsCreated()) return;
  FillSide();
  const int32_t stored = int32_t(m_pCmp->GetPropertiesSortSide());
  const int at = m_pSide->FindItemDataPtr(reinterpret_cast<void*>(intptr_t(stored)));
  m_pSide->SetCurSel(at < 0 ? 0 : at);
  std::list<tagSortBy> columns;
  m_pCmp->GetPropertiesSortBy(columns);
  SetUpSortBy(columns);
}

void COstrelSvcGridCmprsnSort::OnSortSideChange() {
  if (!m_pCmp) return;
  const int32_t side = GetChosenSide();
  const int32_t rc = m_pCmp->UpdatePropertiesSortSide(side);
  std::list<tagSortBy> columns;
  m_pCmp->GetPropertiesSortBy(columns);
  if (rc < 0) CQVMsg::Get().ProcessLastMessage("OnSortSideChange", m_pGrid);
  else if (side != SIDE_NONE) m_pCmp->SetRowSort(side, columns);
  SetUpSortBy(columns);
}

void COstrelSvcGridCmprsnSort::OnSortTypeChange() {
  if (!IsSortByNotApplicable()) OnSortByChange();
}

void COstrelSvcGridCmprsnSort::OnSortByChange() {
  if (IsSortByNotApplicable() || !m_pCmp) return;
  const int32_t side = GetChosenSide();
  const std::list<tagSortBy> columns = GetSortBy();
  if (m_pCmp->UpdatePropertiesSortBy(side, columns) < 0) CQVMsg::Get().ProcessLastMessage("UpdateSortBy", m_pGrid);
  else m_pCmp->SetRowSort(side, columns);
}

void COstrelSvcGridCmprsnSort::OnIdleUpdateUI(uint32_t flags) {
  COstrelSvcGridSort::OnIdleUpdateUI(flags);
  if (m_nCatSort != 0xFFFFFFFFu) ShowCategory(m_nCatSort, IsApplicableSortItem());
}

// ---- the grid window ------------------------------------------------------------------------

CWndOstrelPropertyGridCmpRows::CWndOstrelPropertyGridCmpRows(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd)
    : CWndOstrelPropertyGridCmp(pane, wnd) {
  if (m_pCmp) m_pSvc = std::make_unique<COstrelSvcGridCmprsnSort>(this, wnd);
  Bind(wxEVT_COMBOBOX, &CWndOstrelPropertyGridCmpRows::OnComboBox, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    if (m_pSvc && m_pSvc->HasFocus()) m_pSvc->OnEditDelete();
    else e.Skip();
  }, ID_DELETE);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    if (m_pSvc && m_pSvc->HasFocus()) m_pSvc->OnEditInsert();
    else e.Skip();
  }, ID_INSERT);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (m_pSvc && m_pSvc->HasFocus()) e.Enable(m_pSvc->OnUpdateEditDelete());
    else e.Skip();
  }, ID_DELETE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (m_pSvc && m_pSvc->HasFocus()) e.Enable(m_pSvc->OnUpdateEditInsert());
    else e.Skip();
  }, ID_INSERT);
}

CWndOstrelPropertyGridCmpRows::~CWndOstrelPropertyGridCmpRows() { m_pSvc.reset(); }

void CWndOstrelPropertyGridCmpRows::OnInitWnd() {
  CWndOstrelPropertyGridCmp::OnInitWnd();
  MapEditEnd();
  if (!m_pSvc) return;
  if (m_pSvc->OnCreate() < 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the rows properties", "Create Window", 0,
                                 "OnCreate", -1);
    return;
  }
  m_pSvc->RefreshSort();
}

long CWndOstrelPropertyGridCmpRows::OnEditEnd(wxWindow* combo, int key) {
  CWndOstrelPropertyGridCmp::OnEditEnd(combo, key);
  return 0;
}

void CWndOstrelPropertyGridCmpRows::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGridCmp::OnIdleUpdateUI(flags);
  if (m_pSvc) m_pSvc->OnIdleUpdateUI(flags);
}

void CWndOstrelPropertyGridCmpRows::OnCmprnsOidChange() {
  if (m_pSvc) m_pSvc->RefreshSort();
}

void CWndOstrelPropertyGridCmpRows::OnRowSortChanged() {
  if (m_pSvc) m_pSvc->Refresh();
}

void CWndOstrelPropertyGridCmpRows::OnComboBox(wxCommandEvent& event) {
  const int id = event.GetId();
  if (!m_pSvc) return event.Skip();
  if (id == COstrelSvcGridCmprsnSort::ID_SIDE) {
    m_pSvc->OnSortSideChange();
    return;
  }
  if (id >= COstrelSortRows::ID_COL_FIRST && id <= COstrelSortRows::ID_COL_LAST) {
    // After the event: the boxes are made again from the rows.
    CallAfter([this, id] {
      if (m_pSvc) m_pSvc->OnSortByColChange(id);
    });
    return;
  }
  if (id >= COstrelSortRows::ID_DIR_FIRST && id <= COstrelSortRows::ID_DIR_LAST) {
    m_pSvc->OnSortByTypeChange(id);
    return;
  }
  event.Skip();
}
