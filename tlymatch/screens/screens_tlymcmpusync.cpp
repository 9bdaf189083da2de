// Over the sample's customer view: the synchronize dialog toward each side,
// the Updates, Advanced and Rows pages of its properties, and the dialog
// that hosts a settings grid on a small grid of its own.
#include <wx/frame.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "tlymatch/screens/screens.h"
#include "tlymcmpu/dialogs/dialogostrelsyncitemdata.h"
#include "tlymcmpu/dialogs/qvdialoggridparent.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmprows.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/tabs/wndostrelproperty.h"

namespace {

// The record each side's dialog fills; it outlives the dialog.
SYNCITEM_DATA& Item(int side) {
  static SYNCITEM_DATA items[2] = {SYNCITEM_DATA(SYNCITEM_DATA::SIDF_DO[0]), SYNCITEM_DATA(SYNCITEM_DATA::SIDF_DO[1])};
  return items[side & 1];
}

// What a maker made beyond the sample's window: the frame or dialog, and
// the page's grid in its pane.
struct tagMade {
  wxWindow* m_pTop = nullptr;
  CWndOstrelPropertyPane* m_pPane = nullptr;
  CWndOstrelPropertyGrid* m_pGrid = nullptr;
};
tagMade& Made() {
  static tagMade made;
  return made;
}

// A page of the Properties pane over the view, in a frame of its own at the
// side tab's usual size.
wxWindow* PageFrame(CWndOstrelCmpDBObj* view, CWndOstrelPropertyGrid* (*make)(CWndOstrelPropertyPane*,
                                                                               CWndOstrelCmpDBObj*)) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Properties", wxDefaultPosition, wxDefaultSize);
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(frame);
  if (!pane) {
    frame->Destroy();
    return nullptr;
  }
  pane->SetInitialSize(frame->FromDIP(wxSize(320, 560)));
  CWndOstrelPropertyGrid* grid = make(pane, view);
  wxRect rect;
  pane->GetTabpgRect(rect);
  if (!grid->CreateOnDemand(pane, rect)) {
    delete grid;
    frame->Destroy();
    return nullptr;
  }
  pane->SetPageGrid(grid);
  pane->Show(grid->GetItemType());
  frame->SetClientSize(pane->GetSize());
  Made() = {frame, pane, grid};
  return frame;
}

// A settings grid of two rows for the dialog that hosts one.
class ShownGrid : public CQVWndPropertyGrid {
 public:
  const char* GetClassKey(std::string& out) const override { return (out = "ScreensGridParent").c_str(); }
  const char* GetClassType(std::string& out) const override { return (out = "Shown").c_str(); }
  void UpdateInfo() override {}
  void OnInitWnd() override {
    CQVWndPropertyGrid::OnInitWnd();
    const uint32_t cat = AddCategory("Options", uint32_t(-1), CatOption());
    InsertItem(cat, "Commit Interval", "1,000");
    InsertItem(cat, "Error Limit", "No Limit");
  }
};

class ShownGridDialog : public CQVDialogGridParent<SaveUpdatesAstype> {
 public:
  explicit ShownGridDialog(ShownGrid* grid) : CQVDialogGridParent(grid, nullptr), m_pShown(grid) {}
  ~ShownGridDialog() override { delete m_pShown; }
  const char* GetClassKey(std::string& out) const override { return (out = "ScreensGridParent").c_str(); }
  const char* GetTitle(std::string& out) const override { return (out = "Grid Parent Dialog").c_str(); }
  using CQVDialogGridParent::GetTitle;

 private:
  ShownGrid* m_pShown;
};

}  // namespace

namespace screens_tlymcmpu {

wxWindow* SyncItemDialog(wxWindow* host, int side) {
  CWndOstrelCmpDBObj* view = screens_tlymmn::SampleCustomerView(host);
  if (!view) return nullptr;
  auto* dlg = new CDialogOstrelSyncItemData(view, &Item(side));
  Made() = {dlg, nullptr, nullptr};
  return dlg;
}

wxWindow* PropertiesUpdates(wxWindow* host) {
  CWndOstrelCmpDBObj* view = screens_tlymmn::SampleCustomerView(host);
  if (!view) return nullptr;
  return PageFrame(view, [](CWndOstrelPropertyPane* pane, CWndOstrelCmpDBObj* v) -> CWndOstrelPropertyGrid* {
    return new CWndOstrelPropertyGridCmpUpd(pane, v, nullptr);
  });
}

wxWindow* PropertiesAdvanced(wxWindow* host) {
  CWndOstrelCmpDBObj* view = screens_tlymmn::SampleCustomerView(host);
  if (!view) return nullptr;
  return PageFrame(view, [](CWndOstrelPropertyPane* pane, CWndOstrelCmpDBObj* v) -> CWndOstrelPropertyGrid* {
    return new CWndOstrelPropertyGridCmpAdvanced1(pane, v);
  });
}

wxWindow* PropertiesRowsCmp(wxWindow* host) {
  CWndOstrelCmpDBObj* view = screens_tlymmn::SampleCustomerView(host);
  if (!view) return nullptr;
  return PageFrame(view, [](CWndOstrelPropertyPane* pane, CWndOstrelCmpDBObj* v) -> CWndOstrelPropertyGrid* {
    return new CWndOstrelPropertyGridCmpRows(pane, v);
  });
}

void EndOverSample(wxWindow*) {
  tagMade& made = Made();
  if (made.m_pPane && made.m_pGrid) {
    made.m_pPane->RemovePageGrid(made.m_pGrid);
    made.m_pGrid->Destroy();
  }
  if (made.m_pTop) made.m_pTop->Destroy();
  made = {};
  screens_tlymmn::EndSampleMainWindow(nullptr);
}

wxWindow* GridParentDialog(wxWindow*) { return new ShownGridDialog(new ShownGrid); }

}  // namespace screens_tlymcmpu
