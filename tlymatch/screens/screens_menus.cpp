// Pictures of popup menus as a user sees them over the sample's customer
// view: the column popup of the data list's header, and the data list's
// context menu with its Row Filter submenu open. A menu is a window of the
// display's own, outside every window of the program, and shows only while
// the program waits in it: the menu is opened by real input on the display
// (xdotool), and once it has shown the screen is grabbed with ImageMagick's
// `import -window root`, cut to the view's window and the menus.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/eventfilter.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tlymatch/screens/screens.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/listctrl/headerctrlbase.h"
#include "tlymmn/mainview/wostrellayout.h"
#include "tlymmn/mainview/wostrelview.h"

extern char** environ;

namespace screens_tlymmn {

namespace {

// Runs a program of the display's tools with its arguments (no shell) and
// waits for it; whether it ended well.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "screens: %s could not be started\n", argv[0]);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole screen as the display shows it.
wxImage GrabScreen() {
  char name[] = "/tmp/tlyscreens-menuXXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return wxImage();
  ::close(fd);
  const std::string png = std::string(name) + ".png";
  wxImage img;
  if (Run({"import", "-window", "root", png})) img.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
  std::error_code ec;
  std::filesystem::remove(name, ec);
  std::filesystem::remove(png, ec);
  return img;
}

// The bounds of what differs between two grabs of the screen (empty when
// nothing does).
wxRect Changed(const wxImage& before, const wxImage& after) {
  if (!before.IsOk() || !after.IsOk() || before.GetSize() != after.GetSize()) return wxRect();
  int left = after.GetWidth(), top = after.GetHeight(), right = -1, bottom = -1;
  const unsigned char* a = before.GetData();
  const unsigned char* b = after.GetData();
  for (int y = 0; y < after.GetHeight(); ++y)
    for (int x = 0; x < after.GetWidth(); ++x) {
      const size_t i = (size_t(y) * size_t(after.GetWidth()) + size_t(x)) * 3;
      if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

// Watches the menus that open while the program waits in a popup: once the
// popup (or, when asked, its submenu the keys opened) has shown, grabs the
// screen and closes the menus with Escape.
class MenuShot : public wxEventFilter, public wxTimer {
 public:
  // `keys`: what to press in the open popup before the picture (xdotool key
  // names, made from the popup), none for the popup itself.
  explicit MenuShot(std::function<std::vector<std::string>(wxMenu*)> keys) : m_keys(std::move(keys)) {
    wxEvtHandler::AddFilter(this);
  }
  ~MenuShot() override {
    Stop();
    wxEvtHandler::RemoveFilter(this);
  }
  int FilterEvent(wxEvent& e) override {
    if (e.GetEventType() == wxEVT_MENU_OPEN) {
      wxMenu* menu = static_cast<wxMenuEvent&>(e).GetMenu();
      if (!m_pPopup && menu) {
        m_pPopup = menu;
        m_vPress = m_keys ? m_keys(menu) : std::vector<std::string>();
        if (m_keys && m_vPress.empty()) m_strWhy = "the popup lacks the entry";
        m_bWantSub = !m_vPress.empty();
        StartOnce(kShown);
      } else if (m_bWantSub && menu && menu != m_pPopup && !m_bSubShown) {
        m_bSubShown = true;
        StartOnce(kShown);
      }
    } else if (e.GetEventType() == wxEVT_MENU_CLOSE && m_pPopup &&
               static_cast<wxMenuEvent&>(e).GetMenu() == m_pPopup) {
      m_bClosed = true;
    }
    return Event_Skip;
  }
  void Notify() override {
    if (m_bWantSub && !m_bSubShown) {
      if (m_bPressed) {
        m_strWhy = "the submenu did not open";
        Close();
        return;
      }
      // The keys reach the popup, which holds the keyboard while it shows.
      m_bPressed = true;
      std::vector<std::string> args{"xdotool", "key", "--delay", "60"};
      args.insert(args.end(), m_vPress.begin(), m_vPress.end());
      Run(args);
      StartOnce(kSubmenuWait);
      return;
    }
    m_image = GrabScreen();
    if (!m_image.IsOk()) m_strWhy = "the screen could not be grabbed";
    Close();
  }
  bool IsDone() const { return m_bClosed; }
  bool IsOpened() const { return m_pPopup != nullptr; }
  const wxImage& GetImage() const { return m_image; }
  const std::string& GetWhy() const { return m_strWhy; }

 private:
  // The popup draws itself once it is mapped: a moment to show.
  static constexpr int kShown = 400;
  static constexpr int kSubmenuWait = 3000;
  void Close() { Run({"xdotool", "key", "--delay", "60", "Escape", "Escape"}); }
  std::function<std::vector<std::string>(wxMenu*)> m_keys;
  std::vector<std::string> m_vPress;
  wxMenu* m_pPopup = nullptr;
  bool m_bWantSub = false, m_bSubShown = false, m_bPressed = false, m_bClosed = false;
  wxImage m_image;
  std::string m_strWhy;
};

// Right-clicks at a point of the window (screen coordinates) with the
// display's own input, takes the menu as MenuShot does and cuts the grab to
// the window and the menus.
wxImage TakeMenu(wxWindow* frame, const wxPoint& at, std::function<std::vector<std::string>(wxMenu*)> keys) {
  const wxImage before = GrabScreen();
  if (!before.IsOk()) {
    std::fprintf(stderr, "screens: the screen could not be grabbed (is ImageMagick's import there?)\n");
    return wxImage();
  }
  MenuShot shot(std::move(keys));
  if (!Run({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "3"})) {
    std::fprintf(stderr, "screens: xdotool could not click\n");
    return wxImage();
  }
  const bool done = ScreenPumpUntil([&] { return shot.IsDone(); }, 20000);
  if (!done || !shot.GetImage().IsOk()) {
    std::fprintf(stderr, "screens: no menu picture: %s\n",
                 !shot.IsOpened() ? "no menu opened" : shot.GetWhy().empty() ? "the menu did not close" : shot.GetWhy().c_str());
    return wxImage();
  }
  wxRect area = frame->GetScreenRect();
  area.Union(Changed(before, shot.GetImage()));
  area.Intersect(wxRect(wxPoint(0, 0), shot.GetImage().GetSize()));
  return shot.GetImage().GetSubImage(area);
}

// The customer view's first data list, shown.
CListCtrlOstrelCmpBase* CustomerList() {
  CWndOstrelCmpDBObj* view = SampleCmpViewShown();
  CListCtrlOstrelCmpBase* list = view ? view->GetList(0) : nullptr;
  return list && list->IsShownOnScreen() && list->GetItemCount() > 1 ? list : nullptr;
}

// The xdotool keys that open the entry's submenu from a popup that has no
// item selected: Down to each item the menu lets the keyboard reach
// (enabled, no separator) up to the entry, then Right.
std::vector<std::string> KeysToSubmenu(wxMenu* menu, const wxString& label) {
  std::vector<std::string> keys;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator() || !item->IsEnabled()) continue;
    keys.push_back("Down");
    if (item->GetItemLabelText() == label && item->GetSubMenu()) {
      keys.push_back("Right");
      return keys;
    }
  }
  return {};
}

}  // namespace

wxImage SampleColumnPopupShot(wxWindow* made) {
  CListCtrlOstrelCmpBase* list = CustomerList();
  CHeaderCtrlBase* header = list ? list->GetHeaderCtrl() : nullptr;
  if (!header) {
    std::fprintf(stderr, "screens: the customer view shows no data list\n");
    return wxImage();
  }
  // On the header of the list's third column (email in the sample's
  // order is further right: the popup names the column it was opened on).
  const int32_t col = std::min<int32_t>(2, header->GetItemCount() - 1);
  const tagListRect rc = header->GetItemRect(col);
  const wxPoint at = header->ClientToScreen(wxPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
  return TakeMenu(wxGetTopLevelParent(made), at, {});
}

wxImage SampleRowFilterMenuShot(wxWindow* made) {
  CListCtrlOstrelCmpBase* list = CustomerList();
  if (!list) {
    std::fprintf(stderr, "screens: the customer view shows no data list\n");
    return wxImage();
  }
  // On a cell of the list's second row: its context menu, the Row Filter
  // submenu opened from the keyboard.
  const wxRect cell = list->GetSubItemRect(1, std::min(1, list->GetHeaderCtrl()->GetItemCount() - 1));
  const wxPoint at = list->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
  return TakeMenu(wxGetTopLevelParent(made), at, [](wxMenu* menu) { return KeysToSubmenu(menu, "Row Filter"); });
}

// Whether a tip has come up between two grabs of the same place: the
// theme's tips are dark boxes, so a band of pixels turned dark (a hover's
// own changes, a scroll bar shown or a cell lit, are not).
bool TipShown(const wxImage& before, const wxImage& now, double scale) {
  if (!before.IsOk() || !now.IsOk() || before.GetSize() != now.GetSize()) return false;
  const unsigned char* a = before.GetData();
  const unsigned char* b = now.GetData();
  size_t dark = 0;
  const size_t n = size_t(now.GetWidth()) * size_t(now.GetHeight());
  for (size_t i = 0; i < n * 3; i += 3)
    if ((a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) && b[i] < 64 && b[i + 1] < 64 && b[i + 2] < 64)
      ++dark;
  return double(dark) > 600 * scale * scale;
}

// The customer view's two lists side by side, every row in view (customer
// 5 hatched on SampleB's side, 6 on SampleA's; Zoë's missing email shown as
// NULL), with the pointer resting on customer 2's differing city on
// SampleA's side: the tip shows both sides' values. A tip, like a menu, is a
// window of the display's own: the screen is grabbed once the tip has shown
// below the pointer.
wxImage SamplePairTipShot(wxWindow* made) {
  CWndOstrelCmpDBObj* view = SampleCmpViewShown();
  CListCtrlOstrelCmpBase* list = CustomerList();
  if (!view || !list) {
    std::fprintf(stderr, "screens: the customer view shows no data list\n");
    return wxImage();
  }
  // Side by side for the picture. At a scale of 2 the display holds half
  // the window: the tree and the properties are narrowed for the lists, as
  // a user drags them, and the lower pane is hidden. The stored layout is
  // put back afterwards.
  CWOstrelView* main = nullptr;
  for (wxWindow* w = view; w && !main; w = w->GetParent()) main = dynamic_cast<CWOstrelView*>(w);
  const double k = list->GetContentScaleFactor();
  struct Pane {
    const char* key;
    int narrow;
    int stored;
  } panes[] = {{CWOstrelView::REG_PANE_START_CX, 60, -1}, {CWOstrelView::REG_PANE_END_CX, 60, -1},
               {CWOstrelView::REG_PANE_LOWER_CY, 40, -1}};
  const std::string section = main ? OstrelMonitorSection(main) : std::string();
  if (main && k > 1) {
    for (Pane& p : panes) {
      p.stored = COstrelOption::Get().Int(section, p.key, -1);
      COstrelOption::Get().SaveInt(section, p.key, p.narrow);
    }
    main->InitPanesWidth(true);
    main->SetShowLowerTab(false);
  }
  view->OnViewHorizontal();
  struct Back {
    CWndOstrelCmpDBObj* v;
    CWOstrelView* main;
    const std::string& section;
    Pane* panes;
    bool narrowed;
    ~Back() {
      wxUIActionSimulator().MouseMove(wxPoint(0, 0));
      v->OnViewHorizontal();
      if (!narrowed) return;
      for (int i = 0; i < 3; ++i)
        if (panes[i].stored < 0) COstrelOption::Get().ClearOption(section, panes[i].key);
        else COstrelOption::Get().SaveInt(section, panes[i].key, panes[i].stored);
      main->InitPanesWidth(true);
      main->SetShowLowerTab(true);
    }
  } back{view, main, section, panes, main && k > 1};
  ScreenPumpUntil([] { return false; }, 300);
  // Customer 2's row and the city column.
  int32_t row = -1, city = -1;
  std::string label;
  for (int32_t c = 0; c < list->GetHeaderCtrl()->GetItemCount(); ++c)
    if (std::string(list->GetSubItemLabel(c, label)) == "city") city = c;
  GETTEXT gt(64, 0);
  for (int32_t r = 0; r < list->GetItemCount() && row < 0; ++r) {
    list->GetDisplayText(r, 0, gt, 0);
    if (gt.GetText() == "2") row = r;
  }
  if (row < 0 || city < 0) {
    std::fprintf(stderr, "screens: customer 2's city is not in the list\n");
    return wxImage();
  }
  // The display's input and grabs count device pixels; the windows, at a
  // scale of 2, logical ones.
  auto device = [k](const wxRect& r) {
    return wxRect(int(r.x * k), int(r.y * k), int(r.width * k), int(r.height * k));
  };
  const wxRect cell = list->GetSubItemRect(row, city);
  const wxRect cellOnScreen = device(wxRect(list->ClientToScreen(cell.GetPosition()), cell.GetSize()));
  // On the cell's text, clear of a scroll bar over the list's right edge.
  const wxPoint onCell = list->ClientToScreen(wxPoint(cell.x + std::min(cell.width / 2, 16), cell.y + cell.height / 2));
  const wxPoint at(int(onCell.x * k), int(onCell.y * k));
  const wxImage before = GrabScreen();
  if (!before.IsOk()) {
    std::fprintf(stderr, "screens: the screen could not be grabbed (is ImageMagick's import there?)\n");
    return wxImage();
  }
  // The pointer moved as the toolkit moves it: onto the cell, and once the
  // tip's text is set, a pixel on, which shows it.
  wxUIActionSimulator sim;
  sim.MouseMove(onCell);
  if (!ScreenPumpUntil([&] { return list->GetToolTip() != nullptr; }, 20000)) {
    std::fprintf(stderr, "screens: the city cell gave no tip\n");
    return wxImage();
  }
  sim.MouseMove(onCell + wxPoint(1, 0));
  // The tip's place: below the cell, from a little left of the pointer.
  const wxRect below = wxRect(at.x - int(40 * k), cellOnScreen.GetBottom() + 2, int(480 * k), int(160 * k))
                           .Intersect(wxRect(wxPoint(0, 0), before.GetSize()));
  // A loaded machine may take a while to show it.
  wxImage shown;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!shown.IsOk() && std::chrono::steady_clock::now() < giveUp) {
    ScreenPumpUntil([] { return false; }, 200);
    const wxImage now = GrabScreen();
    if (now.IsOk() && TipShown(before.GetSubImage(below), now.GetSubImage(below), k)) shown = now;
  }
  if (!shown.IsOk()) {
    std::fprintf(stderr, "screens: the tip did not show\n");
    return wxImage();
  }
  // Drawn whole: the grab once the tip has settled.
  ScreenPumpUntil([] { return false; }, 300);
  wxImage settled = GrabScreen();
  if (!settled.IsOk()) settled = shown;
  wxRect area = device(wxGetTopLevelParent(made)->GetScreenRect());
  area.Union(Changed(before, settled));
  area.Intersect(wxRect(wxPoint(0, 0), settled.GetSize()));
  return settled.GetSubImage(area);
}

}  // namespace screens_tlymmn
