// The window of a query comparison: a top view with one item page, the
// query data view, which shows the rows of both sides' queries with the
// data view's machinery (column settings, matching columns by hand,
// synchronising), edits the two queries in its two-sided query pane, and
// reads the comparison's columns again on idle once the node names other
// queries - only while it is shown.
#pragma once

#include <cstdint>

#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"

class CDOstrelCmpQueryData;
class COstrelCmpQueryData;
class COstrelCmpQueryFcd;
class CWndOstrelCmpQueryFcd;
class CWndOstrelCmpSettings;

class CWndOstrelCmpQueryData : public CWndOstrelCmpDBObj {
 public:
  static constexpr int CREATE_ON_DEMAND_ID = 757;
  static constexpr int ID_PANE_QUERY0 = 1064;  // the side lists, side 0 first

  CWndOstrelCmpQueryData(COstrelCmpQueryData* cmp, CWndOstrelCmpQueryFcd* top);
  COstrelCmpQueryData* GetCmpQueryData() const { return m_pCmpQuery; }
  // The side's query retrieval data object; null without a comparison.
  CDOstrelCmpQueryData* GetDoQuery(int side) const;
  CWndOstrelCmpQueryFcd* GetWndCmpQueryFcd() const { return m_pWndTop; }
  // How many refreshes the view started on idle.
  int GetIdleRefreshes() const { return m_nIdleRefreshes; }

  const MAIN_VIEW& GetMainView() const override { return MAIN_VIEW::Contents; }
  CWndOstrelPropertyGrid* GetWndGridCmpUpd() const override { return nullptr; }
  // The settings window also lets the user match the two queries' columns by hand.
  void SetWndCmpSettings(CWndOstrelCmpSettings* wnd) override;
  CWndOstrelPropertyGrid* CreateAdvancedGrid(CWndOstrelProperty* page) override;
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;
  // Shown, with a comparison whose node names other queries than those it
  // bound, and free to refresh: the comparison is read again (not its rows).
  // The data view's retrieve on idle does not apply to queries.
  void OnIdleUpdateCmdUI() override;

  // The lists take the columns of the queries as the pair was bound: the
  // binding lays them out, maybe after the lists were set up.
  void OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) override;

  // The two-sided query pane follows the view (each only once it exists).
  intptr_t OnDoChange(uintptr_t wParam, intptr_t lParam) override;
  int32_t SaveSilentUpdates(uint32_t flags) override;
  // The SQL pane stops showing this view's query pane (its own one shows again).
  void OnDetach() override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  int GetPaneID(int side) const override { return ID_PANE_QUERY0 + (side & 1); }

 private:
  COstrelCmpQueryData* m_pCmpQuery;
  CWndOstrelCmpQueryFcd* m_pWndTop;
  int m_nIdleRefreshes = 0;
};

class CWndOstrelCmpQueryFcd : public CWndOstrelCmpObjAncFcd {
 public:
  explicit CWndOstrelCmpQueryFcd(COstrelCmpQueryFcd* fcd);
  ~CWndOstrelCmpQueryFcd() override;
  COstrelCmpQueryFcd* GetCmpQueryFcd() const { return m_pQueryFcd; }
  // The query data view (null until the window exists).
  CWndOstrelCmpQueryData* GetWndCmpMain() const { return m_pWndQuery; }
  // The SQL tab shows the view's two queries.
  CWndOstrelDualQuery* GetWndDualQuery() const override;
  void DestroyWindow() override;

 protected:
  // The query data view, created at once on the item page.
  void OnInitWnd() override;

 private:
  COstrelCmpQueryFcd* m_pQueryFcd;
  CWndOstrelCmpQueryData* m_pWndQuery = nullptr;
};
