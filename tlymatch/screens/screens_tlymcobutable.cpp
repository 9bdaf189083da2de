// Over the sample's main window: the customer table opened from the tree in
// its window of nine pages, shown on its Columns page and on its exported
// foreign keys (the orders that reference a customer).
#include <wx/toplevel.h>

#include <cstdio>

#include "tlymatch/screens/screens.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcobu/view/wndostrelcmptable.h"
#include "tlymcobu/view/wndostrelcmptablefcd.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"

namespace screens_tlymcobu {

wxWindow* SampleTablePage(wxWindow* host, int command) {
  CWndOstrelCmpDBObj* data = screens_tlymmn::SampleCustomerView(host);
  if (!data) return nullptr;
  auto fail = [](const char* what) -> wxWindow* {
    std::fprintf(stderr, "screens: cmptable: %s\n", what);
    screens_tlymmn::EndSampleMainWindow(nullptr);
    return nullptr;
  };
  auto* top = dynamic_cast<CWndOstrelCmpTableFcd*>(data->GetWndCmpDBObjFcd());
  if (!top) return fail("the customer table did not open in the table's window");
  // The page's command, as the Item menu sends it.
  wxCommandEvent show(wxEVT_MENU, command);
  show.SetEventObject(top);
  top->ProcessWindowEvent(show);
  const MAIN_VIEW& view = command == CWndOstrelCmpSchObjFcd::ID_VIEW_COL ? MAIN_VIEW::Col : MAIN_VIEW::FKOut;
  auto* page = dynamic_cast<CWndOstrelCmpTableMetaData*>(top->GetPage(view));
  if (!page) return fail("the table's window has no such page");
  const bool shown = ScreenPumpUntil(
      [&] {
        if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnIdle(0);
        return top->GetCurTabpg() == page && page->IsCreated() && page->GetCmpDBObj()->IsRetrieved() &&
               !page->GetCmpDBObj()->IsActive() && page->GetList(0)->GetItemCount() > 0 &&
               page->GetList(1)->GetItemCount() > 0;
      },
      60000);
  if (!shown) return fail("the page's lists did not fill");
  return wxGetTopLevelParent(page);
}

}  // namespace screens_tlymcobu
