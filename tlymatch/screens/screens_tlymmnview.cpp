// The main view with its panes and bars, and the status bar under it.
#include <wx/frame.h>

#include "tlymatch/screens/screens.h"
#include "tlymmn/mainview/statusbarostrel.h"
#include "tlymmn/mainview/wostrelview.h"
#include "tlymmn/tree/treectrlostrel.h"

namespace {

// A repository connected, a command-line run under way.
class ScreenBarHost : public IOstrelStatusBarHost {
 public:
  bool IsConnectedToRepository() override { return true; }
  bool IsCommandLineRun() override { return true; }
};

}  // namespace

namespace screens_tlymmn {

// The passed window goes unused: a status bar is attached through wxFrame, so this builds a
// top-level frame of its own and returns it still hidden.
wxWindow* MainView(wxWindow*) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Tallymatch", wxDefaultPosition, wxSize(900, 560));
  auto* view = new CWOstrelView();
  view->Create(frame);
  NODE ws(NODETYPE::WORKSPACE);
  ws.SetNodeName("Workspace");
  view->GetTreeCtrl()->AddWorkSpace(ws);
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.SetNodeName("sales : sales_copy");
  view->GetTreeCtrl()->AddComparison(root);

  // Static because the bar is handed this address and lives on in the returned frame after the
  // function ends.
  static ScreenBarHost host;
  auto* bar = new CStatusBarOstrel(&host);
  bar->Create(frame);
  frame->SetStatusBar(bar);
  const uint32_t ids[] = {CStatusBarOstrel::ID_SEPARATOR,         CStatusBarOstrel::ID_REPOSITORY_SERVER,
                          CStatusBarOstrel::ID_REPOSITORY_DATABASE, CStatusBarOstrel::ID_REPOSITORY_LOGIN,
                          CStatusBarOstrel::ID_INDICATOR_LINE,     CStatusBarOstrel::ID_INDICATOR_COL,
                          CStatusBarOstrel::ID_APP_TRAY};
  // The count must match the length of ids. The texts below go by position in that array: 0 is the
  // separator pane, 1 the server, 2 the database, 3 the login.
  bar->SetIndicators(ids, 7);
  bar->SetPaneText(0, "Ready");
  bar->SetPaneText(1, "repository-server.example.internal.with.a.rather.long.name:5432");
  bar->SetPaneText(2, "tallymatch");
  bar->SetPaneText(3, "analyst");
  const uint32_t repo[] = {CStatusBarOstrel::ID_REPOSITORY_SERVER, CStatusBarOstrel::ID_REPOSITORY_DATABASE,
                           CStatusBarOstrel::ID_REPOSITORY_LOGIN};
  // Runs once the texts are in place, the long server name among them; panes are named by id here,
  // not by position.
  bar->AdjustIndicatorWidth(repo, 3);
  bar->SetUpAppTray();
  return frame;
}

}  // namespace screens_tlymmn
