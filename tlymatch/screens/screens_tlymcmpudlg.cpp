// The Generate Sync Script dialog over the sample's customer table, towards
// its second side: the settings page, and the preview of the deletes, the
// inserts and the updates the script would hold.
#include <memory>

#include "platform/msgqueue.h"
#include "tlymatch/screens/screens.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/dialogs/dialogostrelsaveupdatesas.h"
#include "tlymcmpu/dialogs/wndostrelsaveaspreview.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/options/inheritformat.h"

namespace screens_tlymmn {

namespace {

std::unique_ptr<SAVEUPDATES_AS_OPT> s_options;

CDialogOstrelSaveUpdatesAs* OpenDialog(wxWindow* host) {
  CWndOstrelCmpDBObj* view = SampleCustomerView(host);
  COstrelCmpDyn* cmp = view ? view->GetCmpDynView() : nullptr;
  if (!cmp) return nullptr;
  s_options = std::make_unique<SAVEUPDATES_AS_OPT>(UPDATESTYPE::SyncScript, cmp->GetDBMSType(1), 1);
  tagSaveUpdatesAsHost host2;
  host2.m_fnTitleInfo = [view](int side, tagTitleInfo& info) {
    if (CDisplayOstrelCmpBase* d = view->GetDisplay()) d->GetTitleInfo(unsigned(side), info);
  };
  auto* dlg = new CDialogOstrelSaveUpdatesAs(view, cmp, s_options.get(), std::move(host2));
  // One file per kind, so that each kind has its own text.
  CWndOstrelGridGenerateSyncScriptAnc::SetYes(*dlg->GetSaveAsGrid()->GetSingleFileList(), false);
  dlg->SetSize(dlg->FromDIP(wxSize(460, 560)));
  dlg->Show();
  return dlg;
}

}  // namespace

wxWindow* SampleSaveUpdatesAsGrid(wxWindow* host) { return OpenDialog(host); }

wxWindow* SampleSaveUpdatesAsPreview(wxWindow* host, int kind) {
  CDialogOstrelSaveUpdatesAs* dlg = OpenDialog(host);
  if (!dlg) return nullptr;
  dlg->SaveAsPreview(-1);
  CWndOstrelSaveAsPreview* preview = dlg->GetPreviewWnd();
  ScreenPumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        preview->OnIdleUpdate();
        return !preview->IsGenerating();
      },
      60000);
  const int cmds[3] = {CWndOstrelSaveAsPreview::ID_DELETES, CWndOstrelSaveAsPreview::ID_INSERTS,
                       CWndOstrelSaveAsPreview::ID_UPDATES};
  preview->OnCommand(cmds[kind % 3]);
  return dlg;
}

}  // namespace screens_tlymmn
