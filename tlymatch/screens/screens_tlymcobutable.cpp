// Over the sample's main window: a table opened from the tree in its window
// of nine pages, shown on one of its pages: the customer's Columns, primary
// key and exported foreign keys (the orders that reference a customer), the
// orders' foreign keys and indexes (SampleB lacks SampleA's index by date).
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <functional>

#include "tlymatch/screens/screens.h"
#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcobu/view/wndostrelcmptable.h"
#include "tlymcobu/view/wndostrelcmptablefcd.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"

namespace screens_tlymcobu {

wxWindow* SampleTablePage(wxWindow* host, int command, const char* table) {
  CWndOstrelCmpDBObj* data = screens_tlymmn::SampleTableView(host, table, "Tables", false);
  if (!data) return nullptr;
  screens_tlymmn::SampleChanged();
  auto fail = [](const char* what) -> wxWindow* {
    std::fprintf(stderr, "screens: cmptable: %s\n", what);
    screens_tlymmn::EndSampleMainWindow(nullptr);
    return nullptr;
  };
  auto* top = dynamic_cast<CWndOstrelCmpTableFcd*>(data->GetWndCmpDBObjFcd());
  if (!top) return fail("the table did not open in the table's window");
  // The page's command, as the Item menu sends it.
  wxCommandEvent show(wxEVT_MENU, command);
  show.SetEventObject(top);
  top->ProcessWindowEvent(show);
  const MAIN_VIEW* view = nullptr;
  for (const MAIN_VIEW* v : {&MAIN_VIEW::Col, &MAIN_VIEW::PK, &MAIN_VIEW::FKIn, &MAIN_VIEW::FKOut, &MAIN_VIEW::Index})
    if (int(v->GetCmdID()) == command) view = v;
  if (!view) return fail("no page of the table's window has that command");
  auto* page = dynamic_cast<CWndOstrelCmpTableMetaData*>(top->GetPage(*view));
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

// The table's Columns page with its first list's context menu open on a
// column and the Script As submenu shown, as the keyboard opens it. The
// menu shows in an event loop of its own: the picture is taken while it
// shows, then Escape closes the submenu and the menu.
void SampleTableScriptAsMenuOpen(wxWindow* made) {
  wxWindow* frame = made ? wxGetTopLevelParent(made) : nullptr;
  if (!frame) return;
  CListCtrlOstrelCmpSchObjBase* list = nullptr;
  // The shown page's first list with rows.
  std::function<void(wxWindow*)> find = [&](wxWindow* w) {
    for (wxWindow* c : w->GetChildren()) {
      if (list) return;
      if (auto* l = dynamic_cast<CListCtrlOstrelCmpSchObjBase*>(c); l && l->IsShownOnScreen() && l->GetItemCount() > 0)
        list = l;
      else
        find(c);
    }
  };
  find(frame);
  if (!list) {
    std::fprintf(stderr, "screens: cmptable-scriptas-menu: no list shows\n");
    return;
  }
  list->SetFocus();
  list->SelectRow(0, true, true);
  // Where the submenu lies among the entries the keyboard walks.
  int downs = -1;
  list->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    wxMenu* menu = e.GetMenu();
    if (!menu || downs >= 0 || menu->GetParent()) return;
    int n = 0;
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator() || !item->IsEnabled()) continue;
      ++n;
      if (item->GetSubMenu() && item->GetItemLabelText().StartsWith("Script")) {
        downs = n;
        break;
      }
    }
  });
  struct Keys : wxTimer {
    int ticks = 0;
    int* downs = nullptr;
    void Notify() override {
      wxUIActionSimulator sim;
      ++ticks;
      // A few ticks for the menu to show, then down to the submenu and open it.
      if (ticks == 6 && *downs > 0)
        for (int i = 0; i < *downs; ++i) sim.Char(WXK_DOWN);
      if (ticks == 8) sim.Char(WXK_RIGHT);
      if (ticks == 16) ScreenTakeNow();
      if (ticks >= 16) sim.Char(WXK_ESCAPE);
      if (ticks > 40) Stop();
    }
  } keys;
  keys.downs = &downs;
  keys.Start(50);
  const wxRect row = list->GetScreenRect();
  list->PopupMenu(wxPoint(row.x + 40, row.y + row.height / 3));
  keys.Stop();
}

}  // namespace screens_tlymcobu
