// The data comparison view's save-updates-as dialog: the view's commands
// open it and its engine's notices reach it while it is open. These members
// of the view are defined with the dialog's layer, which builds on the view's
// headers, so that the view's own files need no header of the dialogs.
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/dialogs/dialogostrelsaveupdatesas.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "tlymcmpu/grid/saveupdatesaswriter.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/options/inheritformat.h"
#include "qvcom/report/qvlog.h"
#include "tlymmn/msgpane/wndostrelmsg.h"

bool CWndOstrelCmpDyn::RunSaveUpdatesAsDialog(SAVEUPDATES_AS_RUN& options, int side) {
  if (!m_pCmpDyn || m_pSaveUpdatesAsDlg) return false;
  const bool pending = options.GetType().Is(UPDATESTYPE::Pending);
  SAVEUPDATES_AS_OPT opt(options.GetType(), m_pCmpDyn->GetDBMSType(side & 1), side & 1,
                         pending ? SAVEUPDATES_SQL::FLAG_SORT : 0);
  tagSaveUpdatesAsHost host;
  host.m_fnTitleInfo = [this](int s, tagTitleInfo& info) {
    if (CDisplayOstrelCmpBase* d = GetDisplay()) d->GetTitleInfo(unsigned(s), info);
  };
  host.m_fnSaveSilentUpdates = [this] { return int32_t(SaveSilentUpdates(0)); };
  host.m_fnClearTaskLog = [this] {
    if (CWndOstrelLogTask* log = GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  };
  auto* dlg = new CDialogOstrelSaveUpdatesAs(this, m_pCmpDyn, &opt, std::move(host));
  m_pSaveUpdatesAsDlg = dlg;
  const int answer = dlg->ShowModal();
  m_pSaveUpdatesAsDlg = nullptr;
  dlg->Destroy();
  if (answer != wxID_OK) return false;
  opt.ToRun(options);
  m_pSaveUpdatesAsWriter = std::make_unique<COstrelSaveUpdatesAsWriter>(*m_pCmpDyn, opt);
  options.m_pWriter = m_pSaveUpdatesAsWriter.get();
  return true;
}

void CWndOstrelCmpDyn::OnCompareForGenSyncScriptEnd(intptr_t result, intptr_t lParam) {
  (void)lParam;
  if (m_pSaveUpdatesAsDlg) m_pSaveUpdatesAsDlg->OnCompareForGenSyncScriptEnd(result);
}

void CWndOstrelCmpDyn::OnGenSyncScriptNoDifFound(intptr_t result, intptr_t lParam) {
  (void)lParam;
  if (m_pSaveUpdatesAsDlg) m_pSaveUpdatesAsDlg->OnSaveAsEnded(result);
}

void CWndOstrelCmpDyn::OnGenSyncScriptInlineEnded(intptr_t result, intptr_t lParam) {
  (void)lParam;
  if (m_pSaveUpdatesAsDlg) m_pSaveUpdatesAsDlg->OnSaveAsEnded(result);
}

void CWndOstrelCmpDyn::OnSaveAsEnded(intptr_t result) {
  if (m_pSaveUpdatesAsDlg) m_pSaveUpdatesAsDlg->OnSaveAsEnded(result);
}
