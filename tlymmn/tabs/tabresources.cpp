/*
 * Supplies default menus, strings, a toolbar and a button image for the tab controls. Each default
 * is registered only after a lookup of its id fails, so whatever the program registered earlier
 * wins. That makes the order matter: a program's own resources have to be in place before the
 * first call here.
 */
#include "tlymmn/tabs/tabresources.h"

#include <wx/menu.h>

#include <mutex>
#include <string>
#include <vector>

#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/tabs/tabctrlostrel.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tree/treeimages.h"

namespace {

// The loaded text is dropped; only the success of the lookup counts.
void StringIfMissing(uint32_t id, const char* text) {
  std::string have;
  if (!QVLoadString(id, have)) QVRegisterString(id, text);
}

// A menu counts as present when its first popup, index 0, loads.
void MenuIfMissing(uint32_t id, QVMenuDef menu) {
  if (!QVLoadPopupMenu(id, 0)) QVRegisterMenu(id, std::move(menu));
}

}  // namespace

void RegisterTabResources() {
  static std::once_flag once;
  // Later calls return without looking anything up again, and a call from a second thread waits
  // until the first has finished.
  std::call_once(once, [] {
    using M = CTabCtrlOstrelMain;
    MenuIfMissing(M::IDR_POPUP_MENU,
                  {{0,
                    "Main Tab Popup",
                    {{M::ID_START, "&Start\tF5", {}},
                     {M::ID_EXPLORE, "&Explore", {}},
                     {M::ID_OPEN_IN_NEW_TAB, "&Open in New Tab", {}},
                     {0, "", {}},
                     {M::ID_COPY, "&Copy", {}},
                     {0, "", {}},
                     {M::ID_CLOSE_TAB, "C&lose", {}},
                     {M::ID_CLOSE_TAB_RIGHT, "Close Tabs To The Right", {}},
                     {M::ID_CLOSE_BUT_EXPLORER, "Close All But Explorer Tab", {}},
                     {M::ID_CLOSE_OTHERS, "Close &Other Tabs", {}}}}});
    MenuIfMissing(CTabCtrlOstrelLower::IDR_BACKGROUND_MENU,
                  {{0,
                    "LowerTab",
                    {{CTabCtrlOstrelLower::ID_FILTER_ON, "Filter On\tCtrl+Shift+F", {}},
                     {CTabCtrlOstrelLower::ID_HIDE, "&Hide", {}},
                     {CTabCtrlOstrelLower::ID_STATUS_BAR, "Status Bar", {}}}}});
    // The one entry is a placeholder that carries the first id of the tab range, so the popup is
    // not empty before a real list is built. The history menu below does the same with its own
    // first id.
    MenuIfMissing(M::IDR_ACTIVE_TABS_MENU, {{0, "Active Tabs", {{M::ID_SELECT_TAB_FIRST, "(no Window)", {}}}}});
    MenuIfMissing(M::IDR_HISTORY_MENU, {{0, "Recent Items", {{M::ID_HISTORY_FIRST, "(No Item History)", {}}}}});
    MenuIfMissing(CTabCtrlOstrel::IDR_DROP_MENU,
                  {{0,
                    "Drop",
                    {{CTabCtrlOstrel::ID_DROP_MOVE, "&Move here", {}},
                     {CTabCtrlOstrel::ID_DROP_COPY, "&Copy Here", {}},
                     {0, "", {}},
                     {CTabCtrlOstrel::ID_DROP_CANCEL, "C&ancel", {}}}}});
    StringIfMissing(M::IDS_BACK, "&Back");
    StringIfMissing(M::IDS_FORWARD, "&Forward");
    StringIfMissing(M::IDS_UP_ONE_LEVEL, "&Up One Level");
    StringIfMissing(M::IDS_RECOMPARE, "&Recompare");
    StringIfMissing(M::IDS_RECOMPARE_KEY, "F6");
    StringIfMissing(M::ID_ACTIVE_TABS, "Show the list of open tabs\nActive tabs");
    StringIfMissing(M::ID_OPEN_IN_NEW_TAB, "Open in new tab\nOpen in new tab");
    StringIfMissing(M::ID_EXPLORE, "Open item in explorer tab\nExplore");
    StringIfMissing(M::ID_COPY, "Copy item to application clipboard\nCopy");
    StringIfMissing(M::ID_CLOSE_TAB, "Close tab\nClose");
    StringIfMissing(M::ID_CLOSE_TAB_RIGHT, "Close tabs on the right of this tab\nClose Tabs To The Right");
    StringIfMissing(M::ID_CLOSE_BUT_EXPLORER, "Close all tabs except explorer tab\nClose All But Explorer Tab");
    StringIfMissing(M::ID_CLOSE_OTHERS, "Close other tabs\nClose Other Tabs");
    // Both bounds are inclusive: 1548 to 1595 gives 48 tab entries, and the history loop below
    // covers 1870 to 1885, 16 entries. The ids in a range share one text, so widening a range
    // needs no new string here.
    for (int id = M::ID_SELECT_TAB_FIRST; id <= M::ID_SELECT_TAB_LAST; ++id) StringIfMissing(uint32_t(id), "Select tab");
    for (int id = M::ID_HISTORY_FIRST; id <= M::ID_HISTORY_LAST; ++id) StringIfMissing(uint32_t(id), "Explore item");
    QVToolBarDef bar;
    // The definition in bar only serves the lookup. The default toolbar has a single button, whose
    // command id is also the id of its string above and of its image below.
    if (!QVLoadToolBar(M::IDR_TOOLBAR, bar)) QVRegisterToolBar(M::IDR_TOOLBAR, {uint32_t(M::ID_ACTIVE_TABS)});
    // The Active-tabs button: a list of the open tabs.
    if (!QVHasCommandImage(uint32_t(M::ID_ACTIVE_TABS)))
      QVRegisterCommandImage(uint32_t(M::ID_ACTIVE_TABS), {"view-list", "view-list-bullet", "tab-new"});
    // The tabs show the pictures of the tree's node kinds and the lower views.
    RegisterTreeImages();
  });
}
