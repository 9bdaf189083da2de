// The Properties pane: the rows placeholder's text, a rows grid with a
// node's two sort columns and its entry row, and the main grid of a
// comparison window before its first compare.
#include "tlymatch/screens/screens.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/iostrelnodesort.h"

namespace {

// A node's sort as the repository would give it.
class ShownSort : public IOstrelNodeSort {
 public:
  ShownSort() { m_vSortBy = {tagSortBy("name", true), tagSortBy("city", false)}; }
  int32_t GetNodeNo() const override { return -1; }
  const SYNCID& GetSyncID() const override { return SYNCID::CMPTABLE_DATA; }
  int32_t SetRowSort(const std::vector<tagSortBy>&) override { return 0; }
  bool AllowSort() const override { return true; }
  bool IsApplicableSortItem() const override { return true; }
};

// The pane at the side tab's usual size; a grid given to it goes with it.
CWndOstrelPropertyPane* MakePane(wxWindow* host) {
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(host);
  if (pane) pane->SetInitialSize(host->FromDIP(wxSize(300, 420)));
  return pane;
}

// The pane showing a grid of its own in place of the kind's placeholder.
CWndOstrelPropertyPane* WithGrid(CWndOstrelPropertyPane* pane, CWndOstrelPropertyGrid* grid) {
  wxRect rect;
  pane->GetTabpgRect(rect);
  if (!grid->CreateOnDemand(pane, rect)) {
    delete grid;
    return pane;
  }
  pane->SetPageGrid(grid);
  pane->Show(grid->GetItemType());
  return pane;
}

}  // namespace

namespace screens_tlymcmpu {

wxWindow* PropertiesRowsNA(wxWindow* host) {
  CWndOstrelPropertyPane* pane = MakePane(host);
  if (pane) pane->Show(PROPERTIES_TYPE::ROWS);
  return pane;
}

wxWindow* PropertiesRows(wxWindow* host) {
  CWndOstrelPropertyPane* pane = MakePane(host);
  if (!pane) return nullptr;
  static ShownSort sort;
  auto* grid = new CWndOstrelPropertyGridRows(pane, &sort, SYNCID::CMPTABLE_DATA.GetCD());
  grid->SetSortableColumns({"id", "name", "city", "email"});
  return WithGrid(pane, grid);
}

wxWindow* PropertiesMain(wxWindow* host) {
  CWndOstrelPropertyPane* pane = MakePane(host);
  if (!pane) return nullptr;
  // No comparison behind it: the grid's categories and rows without counts.
  return WithGrid(pane, new CWndOstrelPropertyGridCmpMain(pane, nullptr));
}

}  // namespace screens_tlymcmpu
