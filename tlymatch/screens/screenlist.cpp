// Every window the program has, one line each.
#include <wx/window.h>

#include "tlymatch/screens/screens.h"
#include "tlymmn/about/aboutdlg.h"

using namespace screens_qvcomu;

const std::vector<tagScreen>& GetScreens() {
  static const std::vector<tagScreen> screens = {
      {"qvbuttonoption", true, ButtonOption},
      {"qvbuttonoption-hot", true, ButtonOption, Hover},
      {"qvbuttonoption-disabled", true, ButtonOptionDisabled},
      {"qvsplitterbar", true, Splitter},
      {"qvsplitterbar-drag", true, Splitter, DragSplitter},
      {"qvwndlink", true, Link},
      {"qvwndlink-hover", true, Link, Hover},
      {"qvstatic", true, Static},
      {"qvdialog-gridparent", true, GridParentDialog},
      {"aboutdlg", true, [](wxWindow*) -> wxWindow* { return new CAboutDlg(nullptr); }},
  };
  return screens;
}
