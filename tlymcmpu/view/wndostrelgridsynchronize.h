// The settings page of the folder synchronize wizard: the synchronize
// settings of both sides of the folder's comparison in one grid, each side
// in detached mode (nothing is stored while the user chooses), only the
// chosen target side's categories shown. Finish takes the target side's
// choices into the folder data and stores the settings that changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qvcomu/controls/mxqvalwayscreate.h"
#include "qvcomu/controls/qvwndpropertygrid.h"

class COstrelSvcGridUpdate;
class CQVWizardPageLeaveEvent;
class CWndOstrelCmpBase;
class SYNCITEM_DATA;
class SYNCITEM_UPDTYPE;
struct tagSyncFolderData;
class wxCommandEvent;

class CWndOstrelGridSynchronize : public MXQVAlwaysCreate<CQVWndPropertyGrid> {
 public:
  static constexpr int CREATE_ID = 795;

  // view: the comparison view whose engine holds the folder's settings;
  // wizard: the window the page lives in.
  CWndOstrelGridSynchronize(CWndOstrelCmpBase* view, tagSyncFolderData* data, wxWindow* wizard);
  ~CWndOstrelGridSynchronize() override;

  COstrelSvcGridUpdate* GetSvc(int side) const { return m_pSvc[side & 1].get(); }
  const char* GetClassKey(std::string& out) const override { return (out = "Synchronize Wizard").c_str(); }
  const char* GetClassType(std::string& out) const override { return (out = "Synchronize").c_str(); }
  // The grid's creation, then both sides' rows and values.
  void OnInitWnd() override;
  void UpdateInfo() override;
  void UpdateInfo(int side);
  // Shown: only the target side's categories appear.
  void OnShowWindow(bool show) override;
  void OnIdleUpdateCmdUI() override;
  long OnEditEnd(wxWindow* combo, int key) override;

  // ---- each list's change, per side
  void OnAllowUpdatesChange(int side);
  void OnAllowUpdatesChange0() { OnAllowUpdatesChange(0); }
  void OnAllowUpdatesChange1() { OnAllowUpdatesChange(1); }
  void OnUpdWclKeyChange(int side);
  void OnUpdSQLCharRTrimCDChange(int side);
  void OnCommitIntervalChange(int side);
  void OnErrorLimitChange(int side);
  void OnSyncItemUpdChange(int side, const SYNCITEM_UPDTYPE& type);
  void OnSyncItemExistingRowsChange(int side);
  void OnSyncItemFKConstraintChange(int side);
  void OnSyncItemIdentityColChange(int side);
  void OnSyncItemIdentColumnNameChange(int side);
  void OnSyncItemIdentSeqSchemChange(int side);
  void OnSyncItemIdentSeqNameChange(int side);
  void OnInlineUpdMaskChange(int side);
  long OnCommitIntervalEditEnd(int side);
  long OnErrorLimitEditEnd(int side);
  // The ellipsis of a script cell: opens that side's script; 0.
  int32_t OnOpenPreScript0() { return OnOpenScript(0, true); }
  int32_t OnOpenPreScript1() { return OnOpenScript(1, true); }
  int32_t OnOpenPostScript0() { return OnOpenScript(0, false); }
  int32_t OnOpenPostScript1() { return OnOpenScript(1, false); }

  // 0 when the target side's choices make a run, -1 otherwise; the record
  // is reset from the grid.
  int32_t Validate(SYNCITEM_DATA& item);
  // The Finish button: enabled while Validate succeeds on a fresh record.
  bool OnUpdateNext();
  // Finish: the target side's choices into the folder data and the changed
  // settings stored; -1 keeps the wizard on the page.
  int32_t OnWizardNext();

 private:
  int32_t OnOpenScript(int side, bool pre);
  int32_t GetTarget() const;
  void OnComboBox(wxCommandEvent& event);
  // Shows the target side's categories and hides the other side's.
  void ShowTarget();

  tagSyncFolderData* m_pData;
  wxWindow* m_pWizard;
  CWndOstrelCmpBase* m_pView;
  std::unique_ptr<COstrelSvcGridUpdate> m_pSvc[2];
};
