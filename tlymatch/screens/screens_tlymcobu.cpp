// Over the sample's main window: the property grid of the indexes of the
// sample's folder "My Comparisons", compared as one comparison over the folder's
// items (the "Many" choices with the folder's counts); and the customer
// table's data page with rows queued towards SampleB, one of them being
// dragged back to take its synchronisation back.
#include <wx/frame.h>

#include <memory>
#include <vector>

#include "tlymatch/screens/screens.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/compare/ostrelcmpfolder.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/view/wndostrelcmptabledata.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/node.h"

namespace {

// Keeps everything SchObjGridMany builds alive after it returns, since the grid works on the view
// and the view on a comparison obtained from the facade. The facade and the view are owned here;
// the frame, pane and grid are wx windows, held as plain pointers and taken down by EndSchObjGrid.
struct tagSchObjGridMade {
  std::unique_ptr<COstrelCmpFolderFcd> m_pFcd;
  std::unique_ptr<CWndOstrelCmpDyn> m_pView;
  wxFrame* m_pFrame = nullptr;
  CWndOstrelPropertyPane* m_pPane = nullptr;
  CWndOstrelPropertyGrid* m_pGrid = nullptr;
};
tagSchObjGridMade& SchObjGridMade() {
  static tagSchObjGridMade made;
  return made;
}

// Returned by reference so that callers can set it; null means no drag is under way.
CListCtrlOstrelCmpTableData*& TableDataDragging() {
  static CListCtrlOstrelCmpTableData* list = nullptr;
  return list;
}

// Can be called at any stage of the build, because EndSchObjGrid tests each window pointer before
// using it. The null result lets a caller fail in one return statement.
wxWindow* FailSchObjGrid(const char* what) {
  std::fprintf(stderr, "screens: schobj-grid: %s\n", what);
  screens_tlymcobu::EndSchObjGrid(nullptr);
  return nullptr;
}

// Searches only the direct children of the first comparison root, not deeper levels, and returns
// the first match.
NODE* SchObjSampleFolder(const char* name) {
  std::vector<NODE*> roots, children;
  IOstrelTree* tree = COstrelAppFcd::Get()->GetTree();
  if (!tree) return nullptr;
  tree->GetCmpRoots(roots);
  if (roots.empty()) return nullptr;
  tree->GetChildren(roots.front(), children);
  for (NODE* child : children)
    if (child->GetName() == name) return child;
  return nullptr;
}

wxWindow* FailTableDataDrag(const char* what) {
  std::fprintf(stderr, "screens: cmptable-data-drag: %s\n", what);
  screens_tlymcobu::EndTableDataDrag(nullptr);
  return nullptr;
}

}  // namespace

namespace screens_tlymcobu {

wxWindow* SchObjGridMany(wxWindow* host) {
  if (!screens_tlymmn::SampleMainWindow(host)) return nullptr;
  screens_tlymmn::SampleChanged();
  NODE* folder = SchObjSampleFolder("My Comparisons");
  if (!folder) return FailSchObjGrid("the sample's comparison shows no folder \"My Comparisons\"");
  tagSchObjGridMade& made = SchObjGridMade();
  made.m_pFcd = std::make_unique<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD, COstrelAppFcd::Get());
  if (made.m_pFcd->Set(folder, 0) != 0) return FailSchObjGrid("the folder's facade could not be bound");
  if (made.m_pFcd->GetCmpFolder()->Retrieve(folder, 0) != 0) return FailSchObjGrid("the folder's items could not be compared");
  auto* indexes = dynamic_cast<COstrelCmpSchObjMetaData*>(made.m_pFcd->GetCmpTableIndex());
  if (!indexes || !indexes->IsMany()) return FailSchObjGrid("the folder has no comparison of its tables' indexes");
  made.m_pView = std::make_unique<CWndOstrelCmpDyn>(indexes);
  made.m_pFrame = new wxFrame(nullptr, wxID_ANY, "Properties", wxDefaultPosition, wxDefaultSize);
  made.m_pPane = CWndOstrelPropertyPane::Make(made.m_pFrame);
  if (!made.m_pPane) return FailSchObjGrid("the Properties pane could not be made");
  made.m_pPane->SetInitialSize(made.m_pFrame->FromDIP(wxSize(320, 560)));
  auto* grid = new CWndOstrelPropertyGridCmpTableMetaData(made.m_pPane, made.m_pView.get());
  wxRect rect;
  made.m_pPane->GetTabpgRect(rect);
  // The grid is not yet recorded in made, so EndSchObjGrid would not find it; on failure it has to
  // be deleted here.
  if (!grid->CreateOnDemand(made.m_pPane, rect)) {
    delete grid;
    return FailSchObjGrid("the grid could not be made");
  }
  made.m_pGrid = grid;
  made.m_pPane->SetPageGrid(grid);
  made.m_pPane->Show(grid->GetItemType());
  grid->OnCmprnsOidChange();
  made.m_pFrame->Fit();
  made.m_pFrame->Show();
  return made.m_pFrame;
}

// The order matters: the grid leaves its pane and goes first, then the frame, then the view the
// grid was given, and last the facade the view's comparison came from. Destroying a wxFrame only
// queues it for deletion, so a grid left to the frame could outlive its view.
void EndSchObjGrid(wxWindow*) {
  tagSchObjGridMade& made = SchObjGridMade();
  if (made.m_pPane && made.m_pGrid) {
    made.m_pPane->RemovePageGrid(made.m_pGrid);
    made.m_pGrid->Destroy();
  }
  if (made.m_pFrame) made.m_pFrame->Destroy();
  made.m_pView.reset();
  made.m_pFcd.reset();
  // Clears the plain pointers too, so a repeated call finds no window to destroy twice.
  made = tagSchObjGridMade{};
  screens_tlymmn::EndSampleMainWindow(nullptr);
}

// The customer rows only SampleA holds (5) and that differ (2) synchronized
// right, then the insert's row dragged back from the right list over the
// left one: the row is drop-highlighted while the drag goes on.
wxWindow* TableDataDrag(wxWindow* host) {
  auto* page = dynamic_cast<CWndOstrelCmpTableData*>(screens_tlymmn::SampleCustomerView(host, "Tables", false));
  if (!page)
    return screens_tlymmn::SampleNeedsNewRun() ? nullptr
                                               : FailTableDataDrag("the customer table does not show in its data page");
  screens_tlymmn::SampleChanged();
  CListCtrlOstrelCmpTableData* left = page->GetListCtrl(0);
  CListCtrlOstrelCmpTableData* right = page->GetListCtrl(1);
  COstrelCmpTableData* cmp = page->GetCmpTableData();
  std::vector<int32_t> rows;
  // Stays -1 when no such row exists; with several, the last one found is kept.
  int32_t onlyA = -1;
  for (uint64_t r = 0; r < cmp->GetItemCount(); ++r) {
    const bool mine = !cmp->IsMissing(0, r);
    if (mine && cmp->IsMissing(1, r)) onlyA = int32_t(r);
    // Rows held only by SampleB fail the first test. With 5 rows only in SampleA and 2 that
    // differ, 7 are collected; IsItemSame is asked only about rows present on both sides.
    if (mine && (cmp->IsMissing(1, r) || !cmp->IsItemSame(r))) rows.push_back(int32_t(r));
  }
  // Both sides are set to take updates before SyncItems queues the rows towards side 1.
  for (int s : {0, 1}) cmp->UpdatePropertyAllowUpdate(s, true, false);
  if (onlyA < 0 || !left->SyncItems(rows, 1)) return FailTableDataDrag("no customer row could be queued right");
  if (!right->BeginDragAt(onlyA)) return FailTableDataDrag("the queued row could not be dragged");
  const wxRect over = left->GetSubItemRect(onlyA, 0);
  // DragMove is called on the right list, so the middle of the left cell goes through screen
  // coordinates into the right list's own. A cell at (10, 40) sized 80 by 20 gives (50, 50) in the
  // left list before conversion.
  right->DragMove(right->ScreenToClient(left->ClientToScreen(over.GetPosition() + wxPoint(over.width / 2, over.height / 2))));
  // Recorded only once the drag has begun, so the failure paths above have no drag to cancel.
  TableDataDragging() = right;
  return wxGetTopLevelParent(page);
}

// Cancels the drag while its list still exists, before the sample's window is ended, and clears
// the pointer so that a later call does not reach a list that is gone.
void EndTableDataDrag(wxWindow* made) {
  if (CListCtrlOstrelCmpTableData* list = TableDataDragging()) list->OnEndDrag(CListCtrlOstrelCmpTableData::END_CANCEL);
  TableDataDragging() = nullptr;
  screens_tlymmn::EndSampleMainWindow(made);
}

}  // namespace screens_tlymcobu
