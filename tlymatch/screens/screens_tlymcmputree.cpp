// The folder synchronize and sync-script wizards over the sample's folder
// of tables, compared: each wizard's first page, and its settings page for
// the second side (SampleB).
#include <wx/radiobut.h>

#include <memory>

#include "platform/msgqueue.h"
#include "tlymatch/screens/screens.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/tree/cmptreegssdata.h"
#include "tlymcmpu/view/dialogostrelsyncwizard.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcmpu/view/wndostrelgridgensyncscript.h"
#include "tlymcmpu/view/wndostrelgridsynchronize.h"
#include "tlymcom/vocab/syncitemdata.h"

namespace screens_tlymmn {

namespace {

// What the wizard shown last works on; kept until the next one.
std::unique_ptr<tagSyncFolderData> s_sync;
std::unique_ptr<tagGenFolderSyncScriptData> s_script;
CWndOstrelCmpTree::ItemLists s_lists;

CWndOstrelCmpTree* FindTreeView(wxWindow* w) {
  if (auto* view = dynamic_cast<CWndOstrelCmpTree*>(w); view && view->IsShownOnScreen()) return view;
  for (wxWindow* child : w->GetChildren())
    if (CWndOstrelCmpTree* view = FindTreeView(child)) return view;
  return nullptr;
}

}  // namespace

wxWindow* SampleFolderWizard(wxWindow* host, bool script, bool settings) {
  // The wizards follow one another over the same folder, compared and
  // given updates as below.
  wxWindow* frame = SampleTakeKept("wizard");
  if (!frame) frame = SampleCmpTreeView(host, true, false);
  if (!frame) return nullptr;
  SampleChanged();
  CWndOstrelCmpTree* view = FindTreeView(frame);
  if (!view) return nullptr;
  CQVDialogWizard* wizard = nullptr;
  // The sample leaves its folder read-only; here SampleB takes updates, as
  // a user sets it on the folder's Updates page.
  if (COstrelCmpBase* main = view->GetCmpTree()->GetCmpMain()) main->UpdatePropertyAllowUpdate(1, true, false);
  if (script) {
    const COstrelCmpBase* main = view->GetCmpTree()->GetCmpMain();
    const DBMSTYPE* dbms[2] = {&main->GetDBMSType(0), &main->GetDBMSType(1)};
    const uint32_t flags[2] = {0, 0};
    s_script = std::make_unique<tagGenFolderSyncScriptData>(dbms, flags, -1);
    view->FillFolderOptions(s_script->Option(), s_lists, false);
    wizard = new CDialogOstrelGenerateSyncScriptWizard(view, s_script.get(), &s_lists, nullptr, view);
  } else {
    s_sync = std::make_unique<tagSyncFolderData>();
    view->FillFolderOptions(*s_sync, s_lists, true);
    wizard = new CDialogOstrelSynchronizeWizard(view, view->GetWndCmpMain(), s_sync.get(), &s_lists, nullptr, view);
  }
  wizard->SetSize(wizard->FromDIP(wxSize(480, 520)));
  wizard->Show();
  ScreenPumpUntil([&] { return wizard->IsShownOnScreen() && wizard->GetPage() != nullptr; });
  if (settings) {
    // Side 1 (SampleB) receives the changes; Next shows its settings.
    if (auto* sync = dynamic_cast<CDialogOstrelSynchronizeWizard*>(wizard)) {
      sync->GetBeginPage()->GetTargetButton(1)->SetValue(true);
    } else if (auto* gen = dynamic_cast<CDialogOstrelGenerateSyncScriptWizard*>(wizard)) {
      gen->GetBeginPage()->GetTargetButton(1)->SetValue(true);
      gen->ShowSidePage(1);
    }
    wizard->OnOK();
    ScreenPumpUntil([&] {
      plt::ProcessMessageQueue();
      return wizard->GetIndex() == 1 && wizard->GetPage() && wizard->GetPage()->IsShownOnScreen();
    });
  }
  SampleKeepAs("wizard");
  return wizard;
}

}  // namespace screens_tlymmn
