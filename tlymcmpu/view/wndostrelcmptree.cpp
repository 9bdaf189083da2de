/*
 * Runs the page that lists the items of a folder comparison: it lays out the list, titles and
 * status strip, starts and stops tasks, opens the synchronize and script wizards, and saves or
 * copies the list. The tree holds the rows with their filter and sort; this window mostly turns
 * commands into calls on it. Progress comes back as messages to OnMessage, whose handlers bring
 * the list, the item count and the property grids up to date. Some begin and swap messages come
 * from a worker that waits, so their handlers call Answer before they read the tree. The grids sit
 * in a property pane that can be gone before this window, so they are attached and detached apart
 * from the window itself.
 */
#include "tlymcmpu/view/wndostrelcmptree.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/settings.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/report/qvnotifyholder.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcmp/tree/ostrelcmptreesaveas.h"
#include "tlymcmpu/cmplist/listctrlostrelcmptree.h"
#include "tlymcomu/helpers/saveparams.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcom/report/qvlog.h"
#include "tlymcmpu/view/dialogostrelsyncwizard.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/grid/propertygridcmpschedules.h"
#include "tlymcmpu/grid/wndostrelpropertygridcmptree.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

namespace {

// The folder's own comparison seen as a view without a window: what the
// settings grids ask of a view (the engine, its titles) when no
// object-comparison view gives one.
class CWndOstrelCmpFolderMain : public CWndOstrelCmpBase {
 public:
  using CWndOstrelCmpBase::CWndOstrelCmpBase;
  const MAIN_VIEW& GetItemType() const override { return MAIN_VIEW::Items; }
};

}  // namespace

// The tree and the facade may both be null, so options and row data are taken only from a tree
// that exists. The list object is made here without a window; OnInitWnd gives it one.
CWndOstrelCmpTree::CWndOstrelCmpTree(COstrelCmpTree* tree, COstrelCmpObjAncFcd* fcd)
    : CWndOstrelDoStat<CListCtrlOstrelCmpTree>(tree), m_pTree(tree), m_pFcd(fcd) {
  SetCreateOnDemandID(CREATE_ID);
  // The white space setting is stored by the tree's sync id, the same key SetViewWhiteSpace
  // writes.
  if (tree) m_bViewWhiteSpace = COstrelOption::Get().GetViewWhiteSpace(tree->GetSyncID());
  m_pList = new CListCtrlOstrelCmpTree(this, tree ? &tree->GetDo() : nullptr);
  SetList(m_pList);
}

CWndOstrelCmpTree::~CWndOstrelCmpTree() {
  // The grids were built with this view or its tree, so they leave while both pointers can still
  // be used.
  DetachGrid();
  // GetWndCmpMain hands out bare pointers to this object, so it goes only after the grids that may
  // have asked for it.
  m_pOwnCmpMain.reset();
  // The list is a child window once made; until then it is ours.
  if (!m_bListWindow) delete m_pList;
}

COstrelBase* CWndOstrelCmpTree::GetBase() { return m_pTree; }

// A main view given from outside wins. Otherwise a view without a window is made over the folder's
// main comparison at the first request and kept. It is made again when the tree's main comparison
// is another object, which ends the earlier one, so callers should ask again and not keep the
// pointer. The result is null when there is neither.
CWndOstrelCmpBase* CWndOstrelCmpTree::GetWndCmpMain() {
  if (m_pWndCmpMain) return m_pWndCmpMain;
  COstrelCmpBase* main = m_pTree ? m_pTree->GetCmpMain() : nullptr;
  if (!main) return nullptr;
  if (!m_pOwnCmpMain || m_pOwnCmpMain->GetCmpBase() != main) m_pOwnCmpMain = std::make_unique<CWndOstrelCmpFolderMain>(main);
  return m_pOwnCmpMain.get();
}

void CWndOstrelCmpTree::GetTitleInfo(int side, tagTitleInfo& info) const {
  // Cleared first because each part below is filled only when its source exists; a missing pool or
  // node leaves the text empty.
  info.clear();
  side &= 1;
  const wxRect rc = TitleRect(side);
  info.m_rect[0] = rc.GetLeft();
  info.m_rect[1] = rc.GetTop();
  // wxRect gives the last pixel inside as its right and bottom, while this array wants the first
  // one outside. A rectangle at x 4 with width 100 has GetRight 103, so 104 is stored.
  info.m_rect[2] = rc.GetRight() + 1;
  info.m_rect[3] = rc.GetBottom() + 1;
  COstrelFcd* fcd = m_pTree ? m_pTree->GetFcd() : nullptr;
  if (COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr) info.m_strDataSource = pool->GetName();
  if (NODE* node = m_pTree ? m_pTree->GetNode() : nullptr) {
    info.m_strItem = node->GetName(side);
    // A side without a name of its own shows the node's display name, so the title does not stay
    // blank.
    if (info.m_strItem.empty()) node->GetDisplayName(info.m_strItem, 0);
  }
}

// Builds the page's grids and registers each one twice: in the pane as a page grid, and in this
// view under its properties kind. An earlier set is dropped first so that grids never double up.
// Null comes back when there is no pane or the main grid cannot be made. The schedules and rows
// grids are extras: if one fails, it is destroyed and the others stay.
CWndOstrelPropertyGridCmpTree* CWndOstrelCmpTree::AttachGrid(CWndOstrelPropertyPane* pane) {
  DetachGrid();
  if (!pane) return nullptr;
  auto* grid = new CWndOstrelPropertyGridCmpTree(pane, this);
  wxRect rect;
  pane->GetTabpgRect(rect);
  if (!grid->CreateOnDemand(pane, rect)) {
    // wxWidgets windows are given up with Destroy, not delete. No member refers to this grid yet,
    // so there is nothing else to undo.
    grid->Destroy();
    return nullptr;
  }
  pane->SetPageGrid(grid);
  m_pGridPane = pane;
  m_pGridTree = grid;
  SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::MAIN), grid);
  // The tree's schedules and its row sort, each in the pane's place for its kind.
  if (m_pTree) {
    auto* schedules = new CWndOstrelPropertyGridCmpSchedules2(pane, this, m_pTree);
    if (schedules->CreateOnDemand(pane, rect)) {
      m_pGridSchedules = schedules;
      SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::Schedules), schedules);
      pane->SetPageGrid(schedules);
    } else {
      schedules->Destroy();
    }
    auto* rows = new CWndOstrelPropertyGridRows(pane, m_pTree, GetSyncID().GetCD());
    if (rows->CreateOnDemand(pane, rect)) {
      m_pGridRows = rows;
      SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::ROWS), rows);
      pane->SetPageGrid(rows);
    } else {
      rows->Destroy();
    }
  }
  CQVMsg::Get().ProcessLastMessage("AttachGrid", this);
  return grid;
}

// Undoes AttachGrid. The main grid's pointer stands for the whole set, so a second call does
// nothing; that matters because OnDetach, DestroyWindow and the destructor all come here. The
// view's registrations are cleared before the grids are destroyed, so a lookup during that work
// cannot return a dying grid. The members become null at the end, which lets OnShowTab build a new
// set.
void CWndOstrelCmpTree::DetachGrid() {
  if (!m_pGridTree) return;
  CWndOstrelPropertyGrid* grids[] = {m_pGridTree, m_pGridSchedules, m_pGridRows};
  for (const PROPERTIES_TYPE* t : {&PROPERTIES_TYPE::MAIN, &PROPERTIES_TYPE::Schedules, &PROPERTIES_TYPE::ROWS})
    SetWndPropertyGrid(uint32_t(*t), nullptr);
  // A pane gone first (at the program's end) took its grids with it.
  if (CWndOstrelPropertyPane* pane = m_pGridPane.get())
    for (CWndOstrelPropertyGrid* grid : grids)
      if (grid) {
        // The pane drops its reference before the grid is destroyed, so it is not left with a dead
        // page.
        pane->RemovePageGrid(grid);
        grid->Destroy();
      }
  m_pGridTree = nullptr;
  m_pGridSchedules = nullptr;
  m_pGridRows = nullptr;
  m_pGridPane = nullptr;
}

// The pane given to this page comes first, then the application's property window. The cast gives
// null when that window is missing or of another kind, and AttachGrid takes null as nothing to do.
CWndOstrelPropertyPane* CWndOstrelCmpTree::GetPropertyPane() const {
  if (m_pGivenPane) return m_pGivenPane;
  CWndOstrelProperty* page = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetWndProperty() : nullptr;
  return dynamic_cast<CWndOstrelPropertyPane*>(page);
}

void CWndOstrelCmpTree::OnShowTab() {
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::OnShowTab();
  // The shown page's grid is the pane's (made again after a detach).
  if (!m_pGridTree) {
    // AttachGrid already puts the new grids in the pane, so the loop below is not needed in this
    // case.
    AttachGrid(GetPropertyPane());
    return;
  }
  // Grids that could not be made are null and are skipped. With the pane gone there is no place to
  // show them, and the members are left as they are until DetachGrid.
  if (CWndOstrelPropertyPane* pane = m_pGridPane.get())
    for (CWndOstrelPropertyGrid* grid : {static_cast<CWndOstrelPropertyGrid*>(m_pGridTree), m_pGridSchedules, m_pGridRows})
      if (grid) pane->SetPageGrid(grid);
}

void CWndOstrelCmpTree::OnDetach() {
  DetachGrid();
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::OnDetach();
}

// The grids are made in the pane and not in this window, so destroying the window would not take
// them along; they have to be removed first.
void CWndOstrelCmpTree::DestroyWindow() {
  DetachGrid();
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::DestroyWindow();
}

void CWndOstrelCmpTree::UpdateGridInfo() {
  if (m_pGridTree) m_pGridTree->UpdateInfo();
}

const SYNCID_ANC& CWndOstrelCmpTree::GetSyncID() {
  return m_pTree ? static_cast<const SYNCID_ANC&>(m_pTree->GetSyncID()) : SYNCID_ANC::None;
}

bool CWndOstrelCmpTree::IsRunning() const { return m_pTree && m_pTree->IsRunning(); }

// Can be called again: an existing window answers true at once. The rectangle is empty because the
// real size arrives later with the size event and RecalcView.
bool CWndOstrelCmpTree::Create() {
  if (IsCreated()) return true;
  if (!m_pCreateParent) return CWndOstrelDoStat<CListCtrlOstrelCmpTree>::Create();
  return CreateOnDemand(m_pCreateParent, wxRect());
}

// The facade gets the node only when no other view holds this page and it is on a different node;
// every other case goes to the base class. The 0 returned here says only that the facade was
// asked, since the result of SetNodeThread is not passed on.
int32_t CWndOstrelCmpTree::Set(NODE* node) {
  // An object-comparison view that holds the page binds the facade itself;
  // a facade already on the node sets nothing again.
  if (m_pFcd && !m_pWndCmpObj && !m_pWndCmpMain && m_pFcd->GetNode() != node) {
    m_pFcd->SetNodeThread(node, 0);
    return 0;
  }
  return CWndOstrelDoStat<CListCtrlOstrelCmpTree>::Set(node);
}

void CWndOstrelCmpTree::EnableTree(bool on) {
  if (m_pTree) m_pTree->Enable(on);
}

// Order matters. The strip and the list come first because the size, idle and paint handlers use
// them. The grids are attached and the tree enabled before OnNodeChanged, which then brings all of
// them to the current node. RecalcView runs last, when every child exists and the list's
// visibility has been decided.
void CWndOstrelCmpTree::OnInitWnd() {
  m_pStatus = new CWndOstrelStatusCmpTree(this, this);
  m_pStatus->Create(this, ID_STATUS);
  m_bListWindow = m_pList->Create(this, ID_LIST, false);
  Bind(wxEVT_PAINT, &CWndOstrelCmpTree::OnPaintView, this);
  // Taking the erase event without Skip stops the default background fill. OnPaintView covers the
  // whole client area itself, so a separate erase would only flicker.
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(wxEVT_SIZE, &CWndOstrelCmpTree::OnSizeView, this);
  Bind(wxEVT_IDLE, &CWndOstrelCmpTree::OnIdleView, this);
  // The list's save and copy requests.
  Bind(TLYEVT_SAVE_AS_TEXT, [this](CSaveAsTextEvent& e) { OnCopyTextAs(e.GetParam()); });
  // wxAutoBufferedPaintDC in OnPaintView requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Each id gets its own pair of handlers with the id captured by value, since the loop variable
  // is gone when an event arrives. A menu command missing from this list does not reach OnCmd
  // through these bindings.
  for (int id : {ID_START, ID_START_ALT, ID_RESTART, ID_START_SEL, ID_START_FILTER, ID_STOP, ID_CANCEL, ID_STOP_ITEM,
                 ID_TITLE_SIDE_BY_SIDE, ID_ADD_TO_TREE, ID_VIEW_WHITE_SPACE, ID_SAVE_CMPRSN_AS,
                 ID_SYNCHRONIZE, ID_SYNCHRONIZE_ALL, ID_SYNCHRONIZE_SEL, ID_SYNCHRONIZE_FILTER, ID_GEN_SYNC_SCRIPT,
                 ID_GEN_SYNC_SCRIPT_ALL, ID_GEN_SYNC_SCRIPT_SEL, ID_GEN_SYNC_SCRIPT_FILTER, ID_CLEAR_ALL, ID_CLEAR_SEL,
                 ID_CLEAR_SETTINGS}) {
    Bind(wxEVT_MENU, [this, id](wxCommandEvent& e) {
      // An id that OnCmd does not take is passed on so that handlers further up can still see it.
      if (!OnCmd(id)) e.Skip();
    }, id);
    Bind(wxEVT_UPDATE_UI, [this, id](wxUpdateUIEvent& e) {
      const cmpview::tagCmdUI ui = OnUpdateCmd(id, false);
      e.Enable(ui.m_bEnabled);
      // Only these two commands are toggles. wxWidgets objects to a check state on a plain menu
      // item, so the others never set one.
      if (id == ID_TITLE_SIDE_BY_SIDE || id == ID_VIEW_WHITE_SPACE) e.Check(ui.m_bChecked);
      // An empty text means the menu keeps the label it has.
      if (!ui.m_strText.empty()) e.SetText(wxString::FromUTF8(ui.m_strText));
    }, id);
  }
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::OnInitWnd();
  // The test is needed because OnShowTab may have attached the grids already.
  if (!m_pGridTree) AttachGrid(GetPropertyPane());
  if (m_pTree) m_pTree->Enable(true);
  OnNodeChanged(m_pTree ? m_pTree->GetNode() : nullptr);
  RecalcView();
}

// ---- layout and drawing -------------------------------------------------------------------------

wxRect CWndOstrelCmpTree::ListRect() const {
  // The list gets what the insets, the strip and the title band leave over. Take unscaled pixels,
  // a client of 800 by 600, a shown strip 20 high and a title 18 high above the list. Then bottom
  // is 600 - 20 - 4 = 576, band is 18 + 3 = 21 and top is 2 + 21 = 23, which gives the rectangle
  // 4, 23, 792, 553.
  const wxSize client = GetClientSize();
  const int inset = FromDIP(4), gap = FromDIP(3);
  int top = FromDIP(2);
  int bottom = client.GetHeight();
  const bool strip = m_pStatus && m_pStatus->IsShown();
  if (strip) bottom -= m_pStatus->GetHeight() + FromDIP(4);
  if (IsTitleShown()) {
    const int band = const_cast<CWndOstrelCmpTree*>(this)->GetTitleCy(CQVDpiInfo(this)) + gap;
    // Mode 1 puts the band above the list, any other mode below it. Below, with the same sizes,
    // top stays 2 and bottom becomes 576 - (21 - 1) = 556. TitleRect then places the title from
    // 559 to 577, clear of the strip that starts at 580.
    if (GetTitleMode() == 1)
      top += band;
    else
      bottom -= band - (strip ? FromDIP(1) : 0);
  }
  // A window smaller than its margins gives 0 and not a negative size, which matters because
  // wxWidgets reads -1 as a default size.
  return wxRect(inset, top, std::max(0, client.GetWidth() - 2 * inset), std::max(0, bottom - top));
}

// Works backwards from ListRect, so the gap of 3 here has to match the one reserved there. With a
// list at x 4 and 792 wide, each half is (792 - 4) / 2 = 394; side 1 starts at 4 + 394 + 4 = 402
// and ends at 796, level with the list. The result is empty when there is no window or no title.
wxRect CWndOstrelCmpTree::TitleRect(int side) const {
  if (!IsCreated() || !IsTitleShown()) return {};
  const wxRect list = ListRect();
  const int gap = FromDIP(4), cy = const_cast<CWndOstrelCmpTree*>(this)->GetTitleCy(CQVDpiInfo(this));
  const int half = std::max(0, (list.GetWidth() - gap) / 2);
  const int x = list.GetLeft() + (side & 1 ? half + gap : 0);
  const int y = GetTitleMode() == 1 ? list.GetTop() - FromDIP(3) - cy : list.GetBottom() + 1 + FromDIP(3);
  return wxRect(x, y, half, cy);
}

// TitleRect works in client coordinates, so the screen point is converted first. Hidden titles
// have empty rectangles, which contain no point, so the answer is then false.
bool CWndOstrelCmpTree::IsPointInTitle(const wxPoint& screenPoint) {
  const wxPoint at = ScreenToClient(screenPoint);
  return TitleRect(0).Contains(at) || TitleRect(1).Contains(at);
}

void CWndOstrelCmpTree::RefreshTitle() {
  if (!IsCreated() || !IsTitleShown() || !IsShownOnScreen()) return;
  for (int side = 0; side < 2; ++side) RefreshRect(TitleRect(side), false);
}

// Places the strip along the bottom edge and the list by ListRect. The titles are painted by this
// window itself and move with the list, so the whole client area is drawn again at the end.
void CWndOstrelCmpTree::RecalcView() {
  const wxSize client = GetClientSize();
  if (m_pStatus) {
    const int h = m_pStatus->GetHeight();
    m_pStatus->SetSize(0, client.GetHeight() - h, client.GetWidth(), h);
  }
  if (m_pList) m_pList->SetSize(ListRect());
  Refresh(false);
}

void CWndOstrelCmpTree::OnSizeView(wxSizeEvent& e) {
  e.Skip();
  RecalcView();
}

// An empty result means that the list has columns and there is nothing to say. A list without
// columns is hidden by OnNodeChanged, and OnPaintView draws this text in its place.
std::string CWndOstrelCmpTree::GetNotAvailableText() const {
  if (m_pList && m_pList->GetColumnCount() > 0) return {};
  NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
  return node && node->IsVirtual() ? "View is not available for virtual item" : "View is not available";
}

void CWndOstrelCmpTree::OnPaintView(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  if (IsTitleShown())
    for (unsigned side = 0; side < 2; ++side) {
      tagTitleInfo info;
      GetTitleInfo(int(side), info);
      DrawTitle(dc, info, side);
    }
  const std::string text = GetNotAvailableText();
  if (text.empty()) return;
  wxRect rc = ListRect();
  // The text starts a quarter of the way down the list's area: with a list at y 23 and 553 high,
  // at 23 + 138 = 161.
  rc.Offset(0, rc.GetHeight() / 4);
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  dc.DrawLabel(wxString::FromUTF8(text), rc, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
}

void CWndOstrelCmpTree::UpdateDisplay() {
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::UpdateDisplay();
  if (m_pList) m_pList->UpdateDisplay(2);
}

void CWndOstrelCmpTree::OnIdleView(wxIdleEvent& e) {
  e.Skip();
  if (!m_pTree || !IsShownOnScreen()) return;
  // Idle events keep coming, so the tree is initialized only when it is neither initialized, nor
  // being initialized, nor being set; without these tests each idle event could start it again.
  // The wait for IsShownOnScreen keeps a page that is never looked at from doing this work.
  NODE* node = m_pTree->GetNode();
  if (node && node->IsCmpTreeRoot() && m_pTree->IsEnabled() && !m_pTree->IsInitialized() &&
      !m_pTree->IsInitializeRunning() && !m_pTree->IsSetActive())
    m_pTree->InitNodeThread(nullptr);
  // The task handlers make the same check; here it catches a header change that came with no
  // message.
  if (m_pList && m_pList->GetTree() && m_pList->IsShown() && m_pList->IsHeaderStateChanged()) m_pList->ResetItems();
}

void CWndOstrelCmpTree::OnNodeChanged(NODE* node) {
  (void)node;
  // The argument is ignored and the tree is asked instead, so the page always follows the node the
  // tree holds now. The columns are set up first because both the list's visibility and the text
  // in OnPaintView depend on their count.
  if (!m_pList) return;
  m_pList->SetUpDo(false, false);
  // A list without columns is hidden so that the text painted behind it can be seen.
  m_pList->Show(m_pList->GetColumnCount() > 0);
  if (m_pStatus && m_pTree) m_pStatus->SetItemCount(CListCtrlOstrelCmpTree::VisibleCount(m_pTree));
  NODE* shown = m_pTree ? m_pTree->GetNode() : nullptr;
  if (m_pGridTree) m_pGridTree->OnNodeChanged(shown);
  for (CWndOstrelPropertyGrid* grid : {m_pGridUpd, m_pGridSchedules, m_pGridRows, m_pGridAdv})
    if (grid) grid->OnNodeChanged(shown);
  UpdateGridInfo();
  RefreshTitle();
  m_pLastNode = m_pTree ? m_pTree->GetNode() : nullptr;
  Refresh(false);
}

void CWndOstrelCmpTree::OnRowFilterChanged() {
  if (m_pList) m_pList->RefreshItemCountKeepSelection(2);
  if (m_pGridTree) m_pGridTree->UpdateFilterStates();
}

void CWndOstrelCmpTree::OnRowSortChanged() {
  if (m_pList) m_pList->UpdateHeaderDisplay();
  // The member is held by its base type, and the cast also lets a null grid through as null.
  if (auto* rows = dynamic_cast<CWndOstrelPropertyGridRows*>(m_pGridRows)) rows->OnRowSortChanged();
}

// ---- filter and sort ------------------------------------------------------------------------------

bool CWndOstrelCmpTree::AllowRowSort() const { return m_pTree && m_pTree->AllowRowSort(); }
bool CWndOstrelCmpTree::AllowRowFilter() const { return m_pTree && m_pTree->AllowRowFilter(); }

int32_t CWndOstrelCmpTree::SetRowFilter(uint32_t mask, uint32_t add) {
  if (!m_pTree) return OnSetRowFilter(-1);
  return OnSetRowFilter(m_pTree->SetRowFilter(mask, add ? 1u : 0u));
}

int32_t CWndOstrelCmpTree::SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags) {
  if (!m_pTree) return -1;
  // The text search covers only the columns the list names for it; a null text becomes an empty
  // one.
  const SEARCHTEXT_ITEMS search(target, m_pList ? m_pList->GetSearchColumns() : std::vector<uint32_t>{},
                                text ? text : "");
  return OnSetRowFilter(m_pTree->SetRowFilter(search, flags));
}

// Sorts by the column as the last key. With add, an order of A, B and a call for A descending
// gives B, A descending; without add, only A descending remains. The header and the rows grid
// follow only when the tree accepted the sort, and the tree's result is returned either way.
int32_t CWndOstrelCmpTree::SetRowSort(const std::string& column, bool descending, bool add) {
  if (!m_pTree) return -1;
  std::vector<tagSortBy> sort;
  if (add) m_pTree->GetPropertiesSortBy(sort);
  // The column's earlier entry is removed first, so that no column stands twice in the order.
  sort.erase(std::remove_if(sort.begin(), sort.end(), [&](const tagSortBy& s) { return s.m_strColumnName == column; }),
             sort.end());
  // The entry stores an ascending flag, hence the negation.
  sort.emplace_back(column.c_str(), !descending);
  const int32_t rc = m_pTree->SetRowSort(sort);
  if (rc >= 0) OnRowSortChanged();
  return rc;
}

// ---- tasks ---------------------------------------------------------------------------------------

int32_t CWndOstrelCmpTree::OnTaskStartEx(const std::vector<int32_t>& rows, bool restart) {
  // An empty row list means the whole tree, as OnTaskStart and OnTaskRestart pass it. That is why
  // OnTaskStartSel and OnTaskStartFilter must stop by themselves when they have no rows; otherwise
  // they would compare everything.
  if (!m_pTree || !(m_pTree->AllowContinue() || m_pTree->AllowStart())) return -1;
  // A negative result here ends the start before the tree has been asked for anything.
  if (SaveSilentUpdates(0) < 0) return -1;
  return m_pTree->StartTask(rows, restart, nullptr, -1, 0);
}

// Continues a task that can be continued and otherwise restarts: the restart flag is the opposite
// of AllowContinue. Without a tree the flag is true, but OnTaskStartEx then refuses with -1.
void CWndOstrelCmpTree::OnTaskStart() { OnTaskStartEx({}, !(m_pTree && m_pTree->AllowContinue())); }
void CWndOstrelCmpTree::OnTaskRestart() { OnTaskStartEx({}, true); }
bool CWndOstrelCmpTree::OnUpdateTaskRestart() const { return m_pTree && m_pTree->AllowRestart(); }

std::vector<int32_t> CWndOstrelCmpTree::GetSelectedRows() const {
  std::vector<int32_t> rows;
  if (m_pList) m_pList->GetSelectedItems(rows);
  return rows;
}

std::vector<int32_t> CWndOstrelCmpTree::GetFilterRows() const {
  std::vector<int32_t> rows;
  // With a filtered count of 0 the result is empty and not every visible row, so the filter
  // commands have nothing to work on. Otherwise the result is the visible positions: 3 visible
  // rows give 0, 1, 2.
  if (!m_pTree || m_pTree->GetFilteredRowCount() == 0) return rows;
  const int32_t n = CListCtrlOstrelCmpTree::VisibleCount(m_pTree);
  for (int32_t i = 0; i < n; ++i) rows.push_back(i);
  return rows;
}

void CWndOstrelCmpTree::OnTaskStartSel() {
  const std::vector<int32_t> rows = GetSelectedRows();
  if (!rows.empty()) OnTaskStartEx(rows, true);
}

void CWndOstrelCmpTree::OnTaskStartFilter() {
  const std::vector<int32_t> rows = GetFilterRows();
  if (!rows.empty()) OnTaskStartEx(rows, true);
}

void CWndOstrelCmpTree::OnStopItem() {
  // Stopping goes by row id, while the start commands pass row positions.
  if (m_pTree && m_pList) m_pTree->StopItem(m_pList->GetSelectedRowIDs());
}

// Needs rows, an owner and an idle tree. Whether a side can be written is not asked here;
// AllowSynchronize adds that test.
bool CWndOstrelCmpTree::AllowGenerateSyncScript() const {
  return m_pTree && m_pTree->GetAllCount() > 0 && m_pTree->GetOwner() && !m_pTree->IsActive();
}

// With side 0 read-only and side 1 writable the command stays allowed; FillFolderOptions then
// marks which side can be the target. A missing main comparison does not refuse it either.
bool CWndOstrelCmpTree::AllowSynchronize() const {
  if (!AllowGenerateSyncScript()) return false;
  const COstrelCmpBase* main = m_pTree->GetCmpMain();
  // Refused only when neither side can be written.
  return !(main && main->IsReadOnly(0) && main->IsReadOnly(1));
}

// ---- synchronize and sync script ---------------------------------------------------------------

void CWndOstrelCmpTree::FillFolderOptions(tagSyncFolderOptionAnc& options, ItemLists& lists, bool checkUpdates) {
  // Prepares what both wizards start from. With checkUpdates, a side can be the target only when
  // there is a main comparison, the side is not read-only and its updates are allowed. Script
  // generation passes false, and then both sides can be targets.
  const COstrelCmpBase* main = m_pTree ? m_pTree->GetCmpMain() : nullptr;
  COstrelFcd* fcd = m_pTree ? m_pTree->GetFcd() : nullptr;
  for (int side = 0; side < 2; ++side) {
    COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
    options.m_strDsName[side] = pool ? pool->GetName() : "";
    options.m_bCanBeTarget[side] =
        !checkUpdates || (main && !main->IsReadOnly(side) && main->GetEffectivePropertyAllowUpdate(side));
  }
  // The lists are indexed by the kind's id. The one for All stays empty, because its count comes
  // from the tree without any row list.
  for (auto& l : lists) l.clear();
  lists[ITEMSTYPE::Selection.GetID()] = GetSelectedRows();
  lists[ITEMSTYPE::Filter.GetID()] = GetFilterRows();
  options.m_aItemCount[ITEMSTYPE::All.GetID()] = m_pTree ? m_pTree->GetUpdatableCount() : 0;
  for (const ITEMSTYPE* kind : {&ITEMSTYPE::Selection, &ITEMSTYPE::Filter}) {
    const auto& rows = lists[kind->GetID()];
    // Only rows that can be updated are counted, so 5 selected rows may give 3. An empty list
    // gives 0 without asking the tree, which keeps it apart from the call without rows that counts
    // the whole tree.
    options.m_aItemCount[kind->GetID()] = m_pTree && !rows.empty() ? m_pTree->GetUpdatableCount(rows) : 0;
  }
}

int CWndOstrelCmpTree::RunSyncWizard(tagSyncFolderData& data, const ItemLists& lists, const ITEMSTYPE* kind) {
  CDialogOstrelSynchronizeWizard wizard(this, GetWndCmpMain(), &data, &lists, kind, this);
  const int rc = wizard.ShowModal();
  CQVMsg::Get().ProcessLastMessage("OnSynchronize", this);
  return rc;
}

int CWndOstrelCmpTree::RunGenSyncScriptWizard(tagGenFolderSyncScriptData& data, const ItemLists& lists,
                                              const ITEMSTYPE* kind) {
  CDialogOstrelGenerateSyncScriptWizard wizard(this, &data, &lists, kind, this);
  const int rc = wizard.ShowModal();
  CQVMsg::Get().ProcessLastMessage("OnGenerateSyncScript", this);
  return rc;
}

void CWndOstrelCmpTree::OnSynchronize(const ITEMSTYPE* kind) {
  // Tested here as well as in OnUpdateCmd, because OnCmd calls this without looking at the menu
  // state.
  if (!AllowSynchronize()) return;
  // The folder's update grid shows the settings the wizard starts from.
  if (auto* upd = dynamic_cast<CWndOstrelPropertyGridCmp*>(m_pGridUpd))
    for (int side = 0; side < 2; ++side) upd->UpdateInfo(side);
  tagSyncFolderData data;
  ItemLists lists;
  FillFolderOptions(data, lists, true);
  // The wizard works on local data, so leaving it without OK changes nothing in the tree.
  if (RunSyncWizard(data, lists, kind) != wxID_OK) return;
  // The thread is not kept: the end of the work arrives as WM_SYNC_END in OnMessage.
  CQVThread* thread = nullptr;
  m_pTree->Synchronize(data, lists, &thread, 0);
}

void CWndOstrelCmpTree::OnGenerateSyncScript(const ITEMSTYPE* kind) {
  if (!AllowGenerateSyncScript()) return;
  const COstrelCmpBase* main = m_pTree->GetCmpMain();
  // Both database types are null when there is no main comparison to ask.
  const DBMSTYPE* dbms[2] = {main ? &main->GetDBMSType(0) : nullptr, main ? &main->GetDBMSType(1) : nullptr};
  const uint32_t flags[2] = {0, 0};
  tagGenFolderSyncScriptData data(dbms, flags, -1);
  ItemLists lists;
  FillFolderOptions(data.Option(), lists, false);
  if (RunGenSyncScriptWizard(data, lists, kind) != wxID_OK) return;
  CQVThread* thread = nullptr;
  m_pTree->GenerateSyncScript(data, lists.data(), thread, 0);
}

// ---- clearing ---------------------------------------------------------------------------------------

bool CWndOstrelCmpTree::AskWarning(const std::string& text, const char* caption, const char* routine, int* answer) {
  // The second button, No, is the default, so pressing Enter by accident declines. Any answer
  // other than Yes counts as a refusal; a caller that needs the exact one passes answer.
  const int32_t rc = CQVMsg::DisplayMessage(MSGTYPE::WARNING, text.c_str(), caption,
                                            qvmb::MB_YESNO | qvmb::MB_ICONWARNING | qvmb::MB_DEFBUTTON2, routine, this);
  if (answer) *answer = rc;
  return rc == qvmb::IDYES;
}

void CWndOstrelCmpTree::OnEditClearAll() {
  if (m_pTree) m_pTree->ClearComparisons(3);
}

// Results are cleared without a question, while OnClearSettings asks first. An empty selection
// clears nothing.
void CWndOstrelCmpTree::OnClearComparison() {
  if (!m_pTree || !m_pList) return;
  std::vector<NODE*> nodes = m_pList->GetSelectedNodes();
  if (!nodes.empty()) m_pTree->ClearComparisons(nodes, 3);
}

void CWndOstrelCmpTree::OnClearSettings() {
  if (!m_pTree || !m_pList || m_pList->GetSelectedCount() == 0) return;
  // With 3 rows selected the first line reads "Settings for 3 item(s) will be cleared".
  const std::string text = QVFormatMessage("Settings for %1!d! item(s) will be cleared\nDo you want to continue?",
                                           {int64_t(m_pList->GetSelectedCount())});
  if (!AskWarning(text, "Clear Settings", "OnClearSettings")) return;
  m_pTree->ClearSettings(m_pList->GetSelectedNodes());
}

// A result of 0 lets the view close and any other value stops it. An objection from the base class
// is returned at once, so the user is not asked a second question, and a tree that is not running
// closes without one.
int CWndOstrelCmpTree::CloseQuery() {
  if (const int base = CWndOstrelDoStat<CListCtrlOstrelCmpTree>::CloseQuery()) return base;
  if (!IsRunning()) return 0;
  int answer = 0;
  if (AskWarning("Task(s) are in progress and may get canceled\nDo you want to proceed?", "Close View", "CloseQuery",
                 &answer))
    return 0;
  return answer == qvmb::IDCANCEL ? 2 : 1;
}

// Has to be true in the cases where CloseQuery asks, so the two conditions must change together.
bool CWndOstrelCmpTree::IsCloseQueryPrompt() {
  return CWndOstrelDoStat<CListCtrlOstrelCmpTree>::IsCloseQueryPrompt() || IsRunning();
}

// ---- commands -------------------------------------------------------------------------------------

bool CWndOstrelCmpTree::OnCmd(int id) {
  // True means that the id is known here, even when the action then found nothing to do. A new id
  // needs a case here, one in OnUpdateCmd and a place in the list in OnInitWnd.
  switch (id) {
    case ID_START: case ID_START_ALT: OnTaskStart(); return true;
    case ID_RESTART: OnTaskRestart(); return true;
    case ID_START_SEL: OnTaskStartSel(); return true;
    case ID_START_FILTER: OnTaskStartFilter(); return true;
    case ID_STOP: case ID_CANCEL: OnTaskStop(); return true;
    case ID_STOP_ITEM: OnStopItem(); return true;
    case ID_CLEAR_ALL: OnEditClearAll(); return true;
    case ID_CLEAR_SEL: OnClearComparison(); return true;
    case ID_CLEAR_SETTINGS: OnClearSettings(); return true;
    case ID_SYNCHRONIZE: OnSynchronize(nullptr); return true;
    case ID_SYNCHRONIZE_ALL: OnSynchronizeAll(); return true;
    case ID_SYNCHRONIZE_SEL: OnSynchronizeSel(); return true;
    case ID_SYNCHRONIZE_FILTER: OnSynchronizeFilter(); return true;
    case ID_GEN_SYNC_SCRIPT: OnGenerateSyncScript(nullptr); return true;
    case ID_GEN_SYNC_SCRIPT_ALL: OnGenerateSyncScriptAll(); return true;
    case ID_GEN_SYNC_SCRIPT_SEL: OnGenerateSyncScriptSel(); return true;
    case ID_GEN_SYNC_SCRIPT_FILTER: OnGenerateSyncScriptFilter(); return true;
    case ID_ADD_TO_TREE: OnAddToTree(); return true;
    // The titles always stand side by side, so the command is accepted and changes nothing;
    // OnUpdateTitleSideBySide shows it checked and disabled.
    case ID_TITLE_SIDE_BY_SIDE: return true;
    case ID_VIEW_WHITE_SPACE: OnViewWhiteSpace(); return true;
    case ID_SAVE_CMPRSN_AS: OnSaveCmprsnAs(); return true;
    default: return false;
  }
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateCmd(int id, bool popup) const {
  cmpview::tagCmdUI ui;
  const bool tree = m_pTree != nullptr;
  const std::vector<int32_t> sel = GetSelectedRows();
  // One idle row is enough: with row 2 active and row 5 idle the answer is true. It is false for
  // an empty selection or when every selected row is active.
  auto someSelectedIdle = [&] {
    if (!tree) return false;
    for (int32_t r : sel)
      if (!m_pTree->IsActiveRowID(m_pTree->GetRowID(r))) return true;
    return false;
  };
  const bool filtered = tree && m_pTree->GetFilteredRowCount() != 0;
  switch (id) {
    case ID_START: case ID_START_ALT: {
      // Continue is offered only while nothing runs; otherwise the text falls back to the plain
      // compare, enabled by AllowStart alone.
      const bool cont = tree && m_pTree->AllowContinue() && !m_pTree->IsActive();
      ui.m_strText = cont ? "&Continue Compare All" : "&Compare All";
      // The shortcut is left out of the text in a popup menu.
      if (!popup) ui.m_strText += "\tF5";
      ui.m_bEnabled = cont || (tree && m_pTree->AllowStart());
      break;
    }
    case ID_RESTART: ui.m_bEnabled = OnUpdateTaskRestart(); break;
    case ID_START_SEL: return OnUpdateTaskStartSel();
    case ID_START_FILTER: return OnUpdateTaskStartFilter();
    case ID_STOP: case ID_CANCEL: ui.m_bEnabled = tree && m_pTree->AllowSignalStop(); break;
    case ID_STOP_ITEM: return OnUpdateStopItem();
    case ID_SYNCHRONIZE: case ID_SYNCHRONIZE_ALL: ui.m_bEnabled = AllowSynchronize(); break;
    case ID_SYNCHRONIZE_SEL: ui.m_bEnabled = AllowSynchronize() && !sel.empty(); break;
    case ID_SYNCHRONIZE_FILTER: ui.m_bEnabled = AllowSynchronize() && filtered; break;
    case ID_GEN_SYNC_SCRIPT: case ID_GEN_SYNC_SCRIPT_ALL: ui.m_bEnabled = AllowGenerateSyncScript(); break;
    case ID_GEN_SYNC_SCRIPT_SEL: ui.m_bEnabled = AllowGenerateSyncScript() && !sel.empty(); break;
    case ID_GEN_SYNC_SCRIPT_FILTER: ui.m_bEnabled = AllowGenerateSyncScript() && filtered; break;
    case ID_CLEAR_ALL: return OnUpdateEditClearAll();
    case ID_CLEAR_SEL:
      ui.m_strText = "C&lear Selected Comparisons\tCtrl+Del";
      ui.m_bEnabled = someSelectedIdle();
      break;
    case ID_CLEAR_SETTINGS:
      ui.m_strText = "C&lear Settings";
      ui.m_bEnabled = someSelectedIdle();
      break;
    case ID_TITLE_SIDE_BY_SIDE: return OnUpdateTitleSideBySide();
    case ID_ADD_TO_TREE: return OnUpdateAddToTree();
    case ID_VIEW_WHITE_SPACE: return OnUpdateViewWhiteSpace();
    case ID_SAVE_CMPRSN_AS: return OnUpdateSaveCmprsnAs();
    default: break;
  }
  return ui;
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateTaskStartSel() const {
  cmpview::tagCmdUI ui;
  ui.m_strText = "Compare Se&lected Items\tCtrl+F5";
  ui.m_bEnabled = !GetSelectedRows().empty() && m_pTree && m_pTree->AllowStart();
  return ui;
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateTaskStartFilter() const {
  cmpview::tagCmdUI ui;
  const std::vector<int32_t> rows = GetFilterRows();
  // With 12 rows the text becomes "Compare &Filter Items (12)", followed by its shortcut. Without
  // rows there is no number and the command is disabled.
  ui.m_strText = rows.empty() ? std::string("Compare Filter Items")
                              : QVFormatMessage("Compare &Filter Items (%1!d!)", {int64_t(rows.size())});
  ui.m_strText += "\tShift+F5";
  ui.m_bEnabled = !rows.empty() && m_pTree && m_pTree->AllowStart();
  return ui;
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateStopItem() const {
  cmpview::tagCmdUI ui;
  ui.m_strText = "Cancel Selected Items\tCtrl+Shift+Break";
  ui.m_bEnabled = m_pList && m_pList->HasActiveItem(GetSelectedRows());
  return ui;
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateEditClearAll() const {
  cmpview::tagCmdUI ui;
  ui.m_strText = "C&lear All Comparisons\tCtrl+Shift+Del";
  ui.m_bEnabled = m_pTree && m_pTree->AllowClearComparisons();
  return ui;
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateTitleSideBySide() const {
  cmpview::tagCmdUI ui;
  ui.m_bEnabled = false;
  ui.m_bChecked = true;
  return ui;
}

void CWndOstrelCmpTree::OnAddToTree() {
  if (!m_pList) return;
  wxCommandEvent e(wxEVT_MENU, ID_ADD_TO_TREE);
  m_pList->GetEventHandler()->ProcessEvent(e);
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateAddToTree() const {
  // The items list offers no Add To Tree of its own.
  cmpview::tagCmdUI ui;
  ui.m_bEnabled = false;
  return ui;
}

// The setting is written under the tree's sync id, where the constructor of the next page for that
// id finds it. Without a tree it lasts only as long as this page.
void CWndOstrelCmpTree::SetViewWhiteSpace(bool on) {
  m_bViewWhiteSpace = on;
  if (m_pTree) COstrelOption::Get().SetViewWhiteSpace(m_pTree->GetSyncID(), on);
  if (m_pList) m_pList->Refresh(false);
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateViewWhiteSpace() const {
  cmpview::tagCmdUI ui;
  ui.m_strText = "Show &White Space\tCtrl+K, Ctrl+W";
  ui.m_bEnabled = true;
  ui.m_bChecked = m_bViewWhiteSpace;
  return ui;
}

// ---- save the comparison as HTML --------------------------------------------------------------------

int32_t CWndOstrelCmpTree::OnSaveCmprsnAs() {
  // Returns 0 when the comparison was saved, 1 when no file was chosen, and -1 when there is no
  // node or the save failed.
  NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
  if (!node) return -1;
  // The comparison's name made a file name: it cannot leave the folder chosen.
  std::string name;
  node->GetDisplayName(name, 0);
  name = GenSyncFolderName(name);
  const std::string filter = "comparison with details (*.html)|*.html|";
  const char* title = "Save Comparison As";
  COstrelOption& opt = COstrelOption::Get();
  const std::string folder = opt.RestoreOption(RE_CMPRSN_SAVEAS_PATH, std::string());
  std::string chosen;
  bool ok = false;
  // A function set here takes the place of the file dialog and gives back the chosen path in the
  // same way.
  if (m_fnSaveFile) {
    ok = m_fnSaveFile(title, filter, folder, name + ".html", chosen);
  } else {
    wxFileDialog dlg(this, title, wxString::FromUTF8(folder), wxString::FromUTF8(name + ".html"),
                     "comparison with details (*.html)|*.html", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    ok = dlg.ShowModal() == wxID_OK;
    if (ok) chosen = dlg.GetPath().utf8_string();
  }
  if (!ok || chosen.empty()) return 1;
  const auto slash = chosen.rfind('/');
  // The folder is remembered before the save, so it is kept even if that fails. "/a/b.html" stores
  // "/a"; for "/b.html" the slash is at 0, and a length of 1 stores "/" instead of an empty text.
  if (slash != std::string::npos) opt.SaveOption(RE_CMPRSN_SAVEAS_PATH, chosen.substr(0, slash ? slash : 1));
  uint32_t flags = 0;
  if (opt.GetSaveAsHTMLLineHorizontal()) flags |= tagSaveAsHTML::LINE_HORZ;
  if (opt.GetSaveAsHTMLLineVertical()) flags |= tagSaveAsHTML::LINE_VERT;
  if (opt.GetSaveAsHTMLSparseDataDetail()) flags |= tagSaveAsHTML::SPARSE_DATA;
  tagSaveAsHTML options(chosen, flags);
  // The log is emptied first so that it shows only the messages of this save.
  if (CWndOstrelLogTask* log = GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  const int32_t rc = SaveCmpTreeAsHTML(*m_pTree, options, chosen);
  CQVMsg::Get().ProcessLastMessage("OnSaveCmprsnAs", this);
  return rc < 0 ? -1 : 0;
}

cmpview::tagCmdUI CWndOstrelCmpTree::OnUpdateSaveCmprsnAs() const {
  cmpview::tagCmdUI ui;
  ui.m_strText = "Save Co&mparison As...\tCtrl+K, Ctrl+M";
  ui.m_bEnabled = m_pTree && m_pTree->GetNode() && !m_pTree->IsActive();
  return ui;
}

// ---- save and copy as text --------------------------------------------------------------------------

int32_t CWndOstrelCmpTree::SaveOrCopyTextAs(const tagSaveAsTextParam& request) {
  // The request's file name decides: with a name the list is saved to that file, without one it
  // goes to the clipboard. The result is 0, or -1 on any failure.
  if (!m_pTree) return -1;
  if (!request.m_strFileName.empty()) {
    if (CWndOstrelLogTask* log = GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
    const int32_t rc = SaveCmpTreeAs(*m_pTree, request.m_format, request.m_strFileName);
    CQVMsg::Get().ProcessLastMessage("SaveOrCopyTextAs", this);
    return rc < 0 ? -1 : 0;
  }
  // The clipboard takes the same text, written to a file of its own first.
  char path[] = "/tmp/tallymatch-copy-XXXXXX";
  // mkstemp creates the file and writes its unique name over the X letters, so the path must be a
  // writable array and not a string literal. The descriptor is closed at once because
  // SaveCmpTreeAs takes the file by name.
  const int fd = mkstemp(path);
  if (fd < 0) return -1;
  close(fd);
  const int32_t rc = SaveCmpTreeAs(*m_pTree, request.m_format, path);
  std::string text;
  if (rc >= 0) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Removed before the result is tested, so the file goes away on failure as well.
  std::remove(path);
  if (rc < 0) {
    CQVMsg::Get().ProcessLastMessage("SaveOrCopyTextAs", this);
    return -1;
  }
  return CopyToClipboardA(text.c_str()) < 0 ? -1 : 0;
}

int32_t CWndOstrelCmpTree::OnCopyTextAs(const tagSaveAsTextParam* request) {
  return request ? SaveOrCopyTextAs(*request) : -1;
}

// ---- the tree's messages ------------------------------------------------------------------------------

// A worker that waits for the page: an interlocked one is signalled ready
// (and waits for the worker's go), another acknowledged.
void CWndOstrelCmpTree::Answer(const plt::Message& msg) {
  // The first call says whether the message was interlocked; HandlerEnd follows only when it was
  // not, so each message is answered in one way only.
  if (!IQVNotifyHolder::HandlerSignalAndWait(msg)) IQVNotifyHolder::HandlerEnd(msg);
}

intptr_t CWndOstrelCmpTree::OnMessage(const plt::Message& msg) {
  // A case that returns keeps the message to this page. A case that breaks also passes it to the
  // base class afterwards, and the base's result is returned instead of the handler's. A new case
  // has to choose between the two.
  switch (msg.message) {
    case COstrelCmpTree::WM_INIT_BEGIN:
      OnInitObjectsBegin(msg);
      break;
    case COstrelCmpTree::WM_INIT_END: return OnInitObjectsEnded(msg);
    case COstrelCmpTree::WM_ITEM_ACTIVE: return OnSubTaskBegin(msg);
    case COstrelCmpTree::WM_ITEM_ENDED: return OnSubTaskEnd(msg);
    case COstrelCmpTree::WM_ITEMS_CHANGED:
      OnRefreshCounters(msg);
      break;
    case COstrelCmpTree::WM_ITEM_SET_FAILED:
      OnRefreshItem(msg);
      break;
    case COstrelCmpTree::WM_TASK_BEGIN: return OnCmpTreeBeginW(msg);
    case COstrelCmpTree::WM_SORT_BEGIN: return OnRowSortStartedW(msg);
    case COstrelCmpTree::WM_SYNC_BEGIN: return OnSyncFolderDataBeginW(msg);
    case COstrelCmpTree::WM_GENSYNC_BEGIN: return OnGenFolderSyncScriptDataBeginW(msg);
    case COstrelCmpTree::WM_TASK_END:
    case COstrelCmpTree::WM_SYNC_END:
      OnCmpTreeEnd(msg);
      break;
    case COstrelCmpTree::WM_GENSYNC_END:
      OnGenFolderSyncScriptDataEnd(msg);
      break;
    case COstrelCmpTree::WM_ITEMS_CLEARED:
    case COstrelCmpTree::WM_RESET:
      OnCmpTreeReset(msg);
      break;
    case COstrelCmpTree::WM_VISIBLE_SWAP: return OnSetItemCount(msg);
    case COstrelCmpTree::WM_SORT_SWAP: return OnApplyRowSort(msg);
    case COstrelCmpTree::WM_VISIBLE_SWAPPED:
    case COstrelCmpTree::WM_SORT_END:
      OnRefreshItemCount(msg);
      break;
    case COstrelCmpTree::WM_ROW_FILTER_SET:
      OnRefreshItemCount(msg);
      if (m_pGridTree) m_pGridTree->UpdateFilterStates();
      break;
    case CListCtrlOstrelCmpTree::WM_INVALIDATE:
      // A redraw request concerns the list alone, so it ends here without the base class.
      if (m_pList) m_pList->OnTreeMessage(msg.message, msg.wParam);
      return 0;
    default: break;
  }
  return CWndOstrelDoStat<CListCtrlOstrelCmpTree>::OnMessage(msg);
}

// ---- busy ---------------------------------------------------------------------------------------

void CWndOstrelCmpTree::OnBusyBegin() {
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::OnBusyBegin();
  if (m_pGridTree) m_pGridTree->OnBusyBegin();
  Refresh(false);
}

void CWndOstrelCmpTree::OnBusyEnd() {
  CWndOstrelDoStat<CListCtrlOstrelCmpTree>::OnBusyEnd();
  if (m_pGridTree) m_pGridTree->OnBusyEnd();
  Refresh(false);
}

// A begin without its end (a page made while a task ran) leaves nothing busy.
void CWndOstrelCmpTree::BusyOn() {
  // A flag and not a counter: begin, begin, end leaves the page idle after the single end. It
  // changes before OnBusyBegin runs, so a nested call returns at once.
  if (m_bBusy) return;
  m_bBusy = true;
  OnBusyBegin();
}

void CWndOstrelCmpTree::BusyOff() {
  if (!m_bBusy) return;
  m_bBusy = false;
  OnBusyEnd();
}

// ---- the tree's messages ------------------------------------------------------------------------

intptr_t CWndOstrelCmpTree::OnInitObjectsBegin(const plt::Message&) {
  BusyOn();
  return 0;
}

intptr_t CWndOstrelCmpTree::OnInitObjectsEnded(const plt::Message& msg) {
  // The page leaves the busy state before the list and grids take up the new rows.
  BusyOff();
  if (m_pList) m_pList->OnTreeMessage(msg.message, msg.wParam);
  if (m_pStatus) m_pStatus->SetItemCount(CListCtrlOstrelCmpTree::VisibleCount(m_pTree));
  UpdateGridInfo();
  return 0;
}

intptr_t CWndOstrelCmpTree::OnSubTaskBegin(const plt::Message& msg) {
  if (m_pList) {
    m_pList->OnTreeMessage(msg.message, msg.wParam);
    // OnNodeChanged hides a list without columns; once columns have appeared, the first item
    // message shows it again.
    if (!m_pList->IsShown() && m_pList->GetColumnCount() > 0) m_pList->Show();
  }
  UpdateGridInfo();
  return 0;
}

intptr_t CWndOstrelCmpTree::OnSubTaskEnd(const plt::Message& msg) {
  // The ended item's row is drawn again.
  return OnSubTaskBegin(msg);
}

intptr_t CWndOstrelCmpTree::OnRefreshCounters(const plt::Message&) {
  // A changed header needs the rows set up anew; otherwise only the grid's figures are brought up
  // to date.
  if (m_pList && m_pList->IsHeaderStateChanged()) m_pList->ResetItems();
  UpdateGridInfo();
  return 0;
}

intptr_t CWndOstrelCmpTree::OnRefreshItem(const plt::Message&) {
  if (m_pList) m_pList->Refresh(false);
  return 0;
}

intptr_t CWndOstrelCmpTree::OnCmpTreeBeginW(const plt::Message& msg) {
  // The waiting worker is answered before the page does its own work. For an interlocked message
  // this returns only after the worker's go, so the header check below sees the tree as it is
  // after that.
  Answer(msg);
  BusyOn();
  if (m_pList && m_pList->IsHeaderStateChanged()) m_pList->ResetItems();
  return 0;
}

intptr_t CWndOstrelCmpTree::OnSyncFolderDataBeginW(const plt::Message& msg) { return OnCmpTreeBeginW(msg); }
intptr_t CWndOstrelCmpTree::OnGenFolderSyncScriptDataBeginW(const plt::Message& msg) { return OnCmpTreeBeginW(msg); }

intptr_t CWndOstrelCmpTree::OnCmpTreeEnd(const plt::Message& msg) {
  // Ends the busy state that OnCmpTreeBeginW began; comparing, synchronizing and script generation
  // all finish through here.
  BusyOff();
  return OnCmpTreeReset(msg);
}

intptr_t CWndOstrelCmpTree::OnGenFolderSyncScriptDataEnd(const plt::Message& msg) { return OnCmpTreeEnd(msg); }

intptr_t CWndOstrelCmpTree::OnCmpTreeReset(const plt::Message&) {
  if (m_pList) {
    // A changed header makes the list reset its items. With the same header only the count is
    // refreshed, which keeps the user's selection.
    if (m_pList->IsHeaderStateChanged())
      m_pList->ResetItems();
    else
      m_pList->RefreshItemCountKeepSelection(2);
    m_pList->Refresh(false);
  }
  UpdateGridInfo();
  return 0;
}

intptr_t CWndOstrelCmpTree::OnRowSortStartedW(const plt::Message& msg) {
  // Sorting does not make the page busy, so WM_SORT_END needs no BusyOff and goes straight to
  // OnRefreshItemCount.
  Answer(msg);
  if (m_pList && m_pList->IsHeaderStateChanged()) m_pList->ResetItems();
  return 0;
}

// The worker swaps the visible list while the page waits; then the list
// takes the new count with its selection kept (by row id).
intptr_t CWndOstrelCmpTree::OnSetItemCount(const plt::Message& msg) {
  // The swap happens during this wait. Taking the count before it would set the list up for the
  // old rows.
  Answer(msg);
  return OnRefreshItemCount(msg);
}

// A sort can leave the count as it was but moves rows to other positions, so it needs the same
// wait and the same restoring of the selection.
intptr_t CWndOstrelCmpTree::OnApplyRowSort(const plt::Message& msg) { return OnSetItemCount(msg); }

intptr_t CWndOstrelCmpTree::OnRefreshItemCount(const plt::Message&) {
  // The list and the strip are updated in the same step, so the number shown agrees with the rows
  // listed.
  if (m_pList) m_pList->RefreshItemCountKeepSelection(2);
  if (m_pStatus) m_pStatus->SetItemCount(CListCtrlOstrelCmpTree::VisibleCount(m_pTree));
  UpdateGridInfo();
  return 0;
}
