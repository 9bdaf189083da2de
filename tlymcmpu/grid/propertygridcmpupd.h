// The "Updates" page of the Properties pane of a comparison that can be
// synchronized: the synchronize settings of each side, in direct mode
// (every change stored in the comparison at once), one settings service per
// side. Refresh (784) reads the stored settings again while the comparison
// is idle.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcmpu/grid/propertygridcmp.h"

class COstrelCmpTree;
class COstrelSvcGridUpdate;

class CWndOstrelPropertyGridCmpBaseUpd : public CWndOstrelPropertyGridCmp {
 public:
  using CWndOstrelPropertyGridCmp::CWndOstrelPropertyGridCmp;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::UPDATE; }
  int GetCreateOnDemandID() const override { return 795; }
  virtual void RefreshScriptUpdatePropertiesDisplay() {}
  virtual void RefreshUpdSQLCharRTrimPropertyDisplay(int side) { (void)side; }
  virtual void RefreshUpdatePropertiesDisplay(int side) { (void)side; }
};

class CWndOstrelPropertyGridCmpUpd : public CWndOstrelPropertyGridCmpBaseUpd {
 public:
  static constexpr int ID_FILE_REFRESH = 784;

  // tree: the tree engine of a comparison that runs as a tree, else null.
  CWndOstrelPropertyGridCmpUpd(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd, COstrelCmpTree* tree);
  ~CWndOstrelPropertyGridCmpUpd() override;

  COstrelSvcGridUpdate* GetSvc(int side) const { return m_pSvc[side & 1].get(); }
  COstrelCmpTree* GetTree() const { return m_pTree; }
  // The grid, then both sides' rows; false when a control cannot be made.
  bool OnCreate();
  void OnInitWnd() override;
  long OnEditEnd(wxWindow* combo, int key) override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnIdleUpdateCmdUI() override;
  void OnShowWindow(bool show) override;
  // Both sides, side 0 first; one side with the redraw held while shown.
  void UpdateInfo() override;
  void UpdateInfo(int side) override;
  void OnNodeChanged(const NODE* node) override;
  void OnCpKeyChanged() override;
  void OnMainCompareEnded() override;
  void OnRecompareEnd() override;
  void OnNodeNameChanged(int side) override;
  void RefreshUpdSQLCharRTrimPropertyDisplay(int side) override;
  // -1: both sides.
  void RefreshUpdatePropertiesDisplay(int side) override;
  void RefreshScripts(int side);
  void OnFileRefresh();
  bool OnUpdateFileRefresh() const;

 private:
  // Both sides' key lists and the filters that depend on the key.
  void RefreshKeys();
  void OnComboBox(wxCommandEvent& event);

  COstrelCmpTree* m_pTree;
  std::unique_ptr<COstrelSvcGridUpdate> m_pSvc[2];
};
