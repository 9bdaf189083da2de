// The data page of a table's window: the rows of the table on both sides in
// two side lists that synchronize rows to each other, with the table's main
// grid (and each side's pending-updates section), the update grid, and the
// two where clauses that restrict each side's rows in the SQL tab.
#pragma once

#include <cstdint>

#include "tlymcobu/cmplist/listctrlostrelcmptabledata.h"
#include "tlymcobu/view/wndostrelcmpschobj.h"

class CDOstrelCmpTableData;
class COstrelCmpTableData;
class CWndOstrelCmpObjAncFcd;
class CWndOstrelCmpTableFcd;
class CWndOstrelPropertyGridCmpTableData;

class CWndOstrelCmpTableData : public CWndOstrelCmpSchObjBase {
 public:
  static constexpr int32_t IMAGE_ID = 166;
  static constexpr int CREATE_ID = 102;

  // The comparison and the window of the table it is a page of (null: none).
  CWndOstrelCmpTableData(COstrelCmpTableData* cmp, CWndOstrelCmpObjAncFcd* tableView);
  ~CWndOstrelCmpTableData() override;

  COstrelCmpTableData* GetCmpTableData() const { return m_pCmpTableData; }
  // The side's rows store; null without a comparison.
  CDOstrelCmpTableData* GetDoData(int side) const;
  CListCtrlOstrelCmpTableData* GetListCtrl(int side) const;
  // The table's window this view is a page of (null outside one).
  CWndOstrelCmpTableFcd* GetWndCmpTableFcd() const;
  CWndOstrelPropertyGrid* GetWndGridCmpMain() const override;
  CWndOstrelPropertyGrid* GetWndGridCmpUpd() const override;
  CWndOstrelDualWhereClause* GetWndDualWcl() const override;

  const MAIN_VIEW& GetMainView() const override { return MAIN_VIEW::Contents; }
  int32_t GetImageID() const override { return IMAGE_ID; }
  // The side's scripts may update exactly where the table's rows may.
  bool GetEffectivePropertyAllowUpdate(int side) const override;
  const char* GetScriptAsItemName(int side) const override;
  // Registers the settings window, then lets its columns be matched by hand.
  void SetWndCmpSettings(CWndOstrelCmpSettings* wnd) override;
  CWndOstrelPropertyGrid* CreateAdvancedGrid(CWndOstrelProperty* page) override;
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;
  // The update grid also sets the table window's comparison tree.
  CWndOstrelPropertyGridCmpUpd* CreateUpdGrid(CWndOstrelPropertyPane* pane) override;

  // The where-clause pane follows the view: it leaves the SQL tab with it,
  // reads the sides' clauses again when a side's store changes, follows the
  // node, and saves its edits with the view's (-1 when either fails).
  void OnDetach() override;
  intptr_t OnDoChange(uintptr_t wParam, intptr_t lParam) override;
  void OnNodeChanged(NODE* node) override;
  int32_t SaveSilentUpdates(uint32_t flags) override;

 protected:
  void OnInitWnd() override;
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;

 private:
  COstrelCmpTableData* m_pCmpTableData;
  CWndOstrelCmpObjAncFcd* m_pTableView;
};
