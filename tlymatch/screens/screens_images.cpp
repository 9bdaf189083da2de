// Every picture the windows take from the icon theme, on one panel: the
// toolbars of the main window, the tabs, the data-source dialog and the
// search field, the tray's picture of each scheduling state, then each node
// kind's and tab's picture at 16, 24 and 32 pixels.
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <set>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvownresources.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymatch/screens/screens.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabresources.h"
#include "tlymmn/tree/treeimages.h"

namespace screens_tlymmn {

wxWindow* Pictures(wxWindow* host) {
  tlyapp::RegisterMainFrameResources();
  QVRegisterOwnResources();
  RegisterTabResources();
  RegisterDsSetupResources();
  auto* panel = new wxPanel(host);
  auto* column = new wxBoxSizer(wxVERTICAL);
  const int gap = panel->FromDIP(6);
  auto caption = [&](const char* text) {
    column->Add(new wxStaticText(panel, wxID_ANY, text), 0, wxLEFT | wxTOP, gap);
  };
  auto bar = [&](const char* text, CQVToolBar* made, uint32_t id) {
    caption(text);
    made->Create(panel, wxID_ANY);
    made->LoadToolBar(id);
    column->Add(made, 0, wxLEFT | wxRIGHT, gap);
  };
  bar("Main window", new CMainToolbar, 900);
  bar("Tabs", new CQVToolBar(CTabCtrlOstrelMain::IDR_TOOLBAR), CTabCtrlOstrelMain::IDR_TOOLBAR);
  bar("Data source", new CToolbarDsSetup, CDialogOstrelDsSetup::IDR_TOOLBAR);
  bar("Search", new CQVToolBar(IDR_QV_SEARCH_TOOLBAR), IDR_QV_SEARCH_TOOLBAR);

  caption("Tray");
  auto* tray = new wxBoxSizer(wxHORIZONTAL);
  for (uint32_t state : {CMainFrame::IDI_TRAY_IDLE, CMainFrame::IDI_TRAY_PENDING, CMainFrame::IDI_TRAY_ACTIVE,
                         CMainFrame::IDI_TRAY_SHUTDOWN, CMainFrame::IDI_TRAY_CMDLINE,
                         CMainFrame::IDI_TRAY_CMDLINE_ACTIVE})
    tray->Add(new wxStaticBitmap(panel, wxID_ANY, CMainFrame::GetNotifyIconPicture(state)), 0, wxALL, 2);
  column->Add(tray, 0, wxLEFT | wxRIGHT, gap);

  // The pictures at the DPI steps of 16, 24 and 32 pixels; at twice the
  // scale the toolkit draws the pixels of the step twice as large.
  const double toolkit = CQVDpiInfo::getToolkitScale(panel);
  for (uint32_t step : {0u, 2u, 4u}) {
    caption(step == 0 ? "Node kinds and tabs, 16 px" : step == 2 ? "24 px" : "32 px");
    auto* row = new wxGridSizer(24, 0, 0);
    // One of each picture: the database products share a few.
    std::set<QVIconNames> shown;
    for (uint32_t id : GetTreeImageIds()) {
      QVIconNames names;
      if (QVFindThemeImage(id, names) && !shown.insert(names).second && (id < 8120 || id > 8225)) continue;
      wxImage img;
      if (!QVLoadImageResource(id + step, img)) continue;
      row->Add(new wxStaticBitmap(panel, wxID_ANY, wxBitmap(img, -1, toolkit)), 0, wxALL, 2);
    }
    column->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
  }
  panel->SetSizer(column);
  column->SetSizeHints(panel);
  return panel;
}

}  // namespace screens_tlymmn
