#include "tlymmn/tabs/tabresources.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/tabs/tabctrlostrel.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"

namespace {

void StringIfMissing(uint32_t id, const char* text) {
  std::string have;
  if (!QVLoadString(id, have)) QVRegisterString(id, text);
}

void MenuIfMissing(uint32_t id, QVMenuDef menu) {
  if (!QVLoadPopupMenu(id, 0)) QVRegisterMenu(id, std::move(menu));
}

// The Active-tabs button: a stack of three tabs with a drop arrow.
std::vector<uint8_t> ActiveTabsBitmap(int side) {
  wxImage img(side, side);
  img.SetRGB(wxRect(0, 0, side, side), 0xF0, 0xF0, 0xF0);
  const double u = side / 16.0;
  for (int k = 0; k < 3; ++k) {
    const int x0 = int(std::lround((2 + 2 * k) * u)), y0 = int(std::lround((3 + 3 * k) * u));
    const int x1 = int(std::lround((10 + 2 * k) * u)), y1 = int(std::lround((8 + 3 * k) * u));
    for (int y = y0; y <= std::min(y1, side - 1); ++y)
      for (int x = x0; x <= std::min(x1, side - 1); ++x) {
        const bool edge = x == x0 || x == std::min(x1, side - 1) || y == y0 || y == std::min(y1, side - 1);
        if (edge) img.SetRGB(x, y, 0x42, 0x7D, 0xBF);
        else img.SetRGB(x, y, 0xFF, 0xFF, 0xFF);
      }
  }
  wxMemoryOutputStream out;
  img.SaveFile(out, wxBITMAP_TYPE_BMP);
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  return data;
}

}  // namespace

void RegisterTabResources() {
  static std::once_flag once;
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
    for (int id = M::ID_SELECT_TAB_FIRST; id <= M::ID_SELECT_TAB_LAST; ++id) StringIfMissing(uint32_t(id), "Select tab");
    for (int id = M::ID_HISTORY_FIRST; id <= M::ID_HISTORY_LAST; ++id) StringIfMissing(uint32_t(id), "Explore item");
    QVToolBarDef bar;
    if (!QVLoadToolBar(M::IDR_TOOLBAR, bar)) QVRegisterToolBar(M::IDR_TOOLBAR, {uint32_t(M::ID_ACTIVE_TABS)});
    if (!plt::FindResource(M::IDR_TOOLBAR)) plt::RegisterResource(M::IDR_TOOLBAR, ActiveTabsBitmap(16));
    for (uint32_t step = 0; step < 12; ++step) {
      const uint32_t id = M::IDR_TOOLBAR + step + 1;
      if (!plt::FindResource(id)) plt::RegisterResource(id, ActiveTabsBitmap(int(16 * CQVDpiInfo::imageScaleFactors[step])));
    }
  });
}
