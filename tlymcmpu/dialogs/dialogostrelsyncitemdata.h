// The dialog shown before one data comparison is synchronized toward one
// side: the side's synchronize settings in a grid (detached: nothing is
// stored while the user chooses), "&Apply" to store the changed settings in
// the comparison, and "Synchronize" (OK) to store them too and fill the
// run's record. OK stays disabled while the choices cannot make a run: no
// kind of row change on, or deletes or updates on without a usable key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qvcomu/controls/mxqvalwayscreate.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymcmpu/dialogs/qvdialoggridparent.h"

class COstrelCmpBase;
class COstrelSvcGridUpdate;
class CWndOstrelCmpBase;
class SYNCITEM_DATA;

class CWndOstrelGridSyncItemData : public MXQVAlwaysCreate<CQVWndPropertyGrid> {
 public:
  CWndOstrelGridSyncItemData(CWndOstrelCmpBase* view, uint32_t side);
  ~CWndOstrelGridSyncItemData() override;

  uint32_t GetID() const { return m_nSide; }
  COstrelSvcGridUpdate* GetSvc() const { return m_pSvc.get(); }
  const char* GetClassKey(std::string& out) const override { return (out = "SyncItem").c_str(); }
  // The code of the view's comparison kind; empty without a view.
  const char* GetClassType(std::string& out) const override;
  // The grid's creation, then the service's rows and values.
  void OnInitWnd() override;
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnIdleUpdateCmdUI() override;
  long OnEditEnd(wxWindow* combo, int key) override;

  // The lists' selection changes, for either side's ids.
  void OnAllowUpdatesChange();
  void OnUpdWclKeyChange();
  void OnUpdSQLCharRTrimCDChange();
  void OnCommitIntervalChange();
  void OnErrorLimitChange();
  void OnSyncItemDeleteChange();
  void OnSyncItemInsertChange();
  void OnSyncItemUpdateChange();
  void OnSyncItemExistingRowsChange();
  void OnSyncItemFKConstraintChange();
  void OnSyncItemIdentityColChange();
  void OnSyncItemIdentColumnNameChange();
  void OnSyncItemIdentSeqSchemChange();
  void OnSyncItemIdentSeqNameChange();
  void OnInlineUpdMaskChange();
  long OnCommitIntervalEditEnd();
  long OnErrorLimitEditEnd();
  // The ellipsis of a script cell: answers 0 and opens the script.
  int32_t OnOpenScript(int controlId);

  // 0 when the record would make a run, -1 otherwise.
  int Validate(SYNCITEM_DATA& item);
  int AcceptInfo(SYNCITEM_DATA& item);
  bool Apply(uint32_t flags);
  bool IsPendingApply();

 private:
  void OnComboBox(wxCommandEvent& event);

  uint32_t m_nSide;
  CWndOstrelCmpBase* m_pView;
  std::unique_ptr<COstrelSvcGridUpdate> m_pSvc;
};

class CDialogOstrelSyncItemData : public CQVDialogGridParent<ItemDatatype> {
 public:
  static constexpr uint32_t ICON = 900;

  // The grid shows the settings of the record's target side.
  CDialogOstrelSyncItemData(CWndOstrelCmpBase* view, SYNCITEM_DATA* item);
  ~CDialogOstrelSyncItemData() override;

  CWndOstrelGridSyncItemData* GetSyncGrid() const { return m_pSyncGrid; }
  const char* GetClassKey(std::string& out) const override;
  const char* GetTitle(std::string& out) const override;
  using CQVDialogGridParent::GetTitle;
  bool OnInitDialog() override;
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;
  void OnBnClickedApply() override;
  void OnOK() override;
  void OnCancel() override;
  // The buttons' states: OK while the choices make a run, Apply while a
  // setting differs from the stored one.
  bool OnUpdateOK();
  bool OnUpdateApply();

 private:
  // The update grid of the view shows the side again and the log says so.
  void AfterStore();

  SYNCITEM_DATA* m_pItem;
  COstrelCmpBase* m_pCmp;
  CWndOstrelCmpBase* m_pView;
  CWndOstrelGridSyncItemData* m_pSyncGrid;
};
