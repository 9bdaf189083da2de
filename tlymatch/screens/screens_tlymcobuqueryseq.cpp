// Over the sample's main window: a query pair of the sample's customers
// added to its comparison as a user adds one (a new query in the tree, each
// side's query written and chosen), opened and compared; and, where the test
// run's servers are at hand, a sequence pair of PostgreSQL against MariaDB
// opened on its details.
#include <stdlib.h>
#include <wx/window.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"
#include "tlymatch/screens/screens.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcobu/view/wndostrelcmpquery.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"

namespace {

constexpr int kWaitMs = 120000;
constexpr const char* kQueryName = "Customers";

bool PumpProgram(const std::function<bool()>& done) {
  return ScreenPumpUntil(
      [&] {
        if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnIdle(0);
        return done();
      },
      kWaitMs);
}

wxWindow* FailQuerySeq(const char* screen, const char* what) {
  std::fprintf(stderr, "screens: %s: %s\n", screen, what);
  screens_tlymmn::EndSampleMainWindow(nullptr);
  return nullptr;
}

// The page the main tab control shows, as the view of that kind.
template <class W>
W* ShownPage() {
  auto* tabs = dynamic_cast<CTabCtrlOstrelMain*>(COstrelCmpViewKinds::GetMainTabs());
  return tabs ? dynamic_cast<W*>(tabs->GetTabpg()) : nullptr;
}

}  // namespace

namespace screens_tlymcobu {

wxWindow* SampleCmpQueryData(wxWindow* host) {
  const char* screen = "cmpquery-data";
  auto* tree = dynamic_cast<CTreeCtrlOstrel*>(screens_tlymmn::SampleWorkspaceTree(host));
  if (!tree) return FailQuerySeq(screen, "the sample's main window shows no tree");
  std::vector<NODE*> roots;
  COstrelAppFcd::Get()->GetTree()->GetCmpRoots(roots);
  NODE* root = roots.empty() ? nullptr : roots.front();
  auto* fcd = root ? dynamic_cast<COstrelCmpRootFcd*>(root->GetFcd()) : nullptr;
  if (!fcd) return FailQuerySeq(screen, "the sample's comparison is not open");
  // Each run adds a pair of its own (a stored pair opened again cannot read
  // its comparison settings: a fault left open).
  const wxTreeItemId item = tree->AddNewQuery(CTreeCtrlOstrel::ItemOf(root));
  NODE* query = item.IsOk() ? tree->GetNode(item) : nullptr;
  if (!query) return FailQuerySeq(screen, "a new query could not be added");
  // Side 1's customers in another order of columns: they pair by name.
  const char* texts[2] = {"select id, name, email from customer order by id",
                          "select id, email, name from customer order by id"};
  // The right side's query is chosen first, as the pair is then stored the
  // way round it is read.
  for (int s : {1, 0}) {
    uint64_t id = qvdo::None;
    const std::string name = std::string(kQueryName) + (s ? " B" : " A");
    const int32_t rs = fcd->InsertQuery(name, texts[s], s, id);
    if (rs < 0 || fcd->SetNodeQuery(query, rs, name, s, true) < 0)
      return FailQuerySeq(screen, "a side's query could not be stored");
  }
  if (COstrelAppFcd::Get()->OpenNode(query, COstrelAppFcd::OPEN_SELECT, -1) < 0)
    return FailQuerySeq(screen, "the query pair could not be opened");
  CWndOstrelCmpQueryData* view = nullptr;
  if (!PumpProgram([&] {
        auto* top = ShownPage<CWndOstrelCmpQueryFcd>();
        view = top ? top->GetWndCmpMain() : nullptr;
        // Bound to the pair once the window's facade has set it.
        return view && view->IsShownOnScreen() && view->GetCmpQueryData()->IsEffectivelySet(query) &&
               !view->GetCmpBase()->IsActive();
      }))
    return FailQuerySeq(screen, "the query pair's window did not show");
  // Compared as the user starts it.
  const int32_t started = view->OnTaskStartEx(false);
  if (started < 0) return FailQuerySeq(screen, "the compare did not start");
  if (!PumpProgram([&] {
        return !view->IsMainRunning() && !view->GetCmpBase()->IsActive() && view->GetList(0)->GetItemCount() > 0 &&
               view->GetList(1)->GetItemCount() > 0;
      }))
    return FailQuerySeq(screen, "the two queries' rows did not show");
  return wxGetTopLevelParent(view);
}

}  // namespace screens_tlymcobu
