// The runs list: the run history of a schedule (its ostrel_run rows), one
// column per column of the run-history data object, with a header that
// counts nothing and sorts nothing.
#pragma once

#include <memory>

#include "tlymmn/listctrl/listctrlostreldo.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"
#include "tlymmn/scheduler/dostrelruns.h"

using tagTDOstrelRunsBuf = TDOstrelRun::tagBUF;

class CHeaderCtrlRuns : public CHeaderCtrlDoBase {
 public:
  using CHeaderCtrlDoBase::CHeaderCtrlDoBase;
};

class CListCtrlOstrelRuns : public CListCtrlOstrelDoStat<TDOstrelRun> {
 public:
  static constexpr int32_t MENU_RUNS = 1450;
  CListCtrlOstrelRuns(IOstrelDoPaneHost* pane, CDOstrelRuns* runs);
  ~CListCtrlOstrelRuns() override;
  CDOstrelRuns* GetRuns() const { return m_pRuns; }
  // Makes the window and puts the list's header on it.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, bool shown = true);
  CHeaderCtrlRuns* GetHeaderRuns() const { return m_pHeaderRuns; }

  int32_t GetMenuResourceID() override { return MENU_RUNS; }
  int64_t GetSubCounterValue(int32_t, int64_t& state) override { return state = -1, 0; }
  int64_t GetSubCounterUniqueValue(int32_t, int64_t& state) override { return state = -1, 0; }
  double GetDisplayWidth(int32_t) override { return 0.0; }
  bool IsItemImageApplicable() override { return false; }
  // Offered only when there are runs to filter.
  bool AllowEnableRowilter() override { return m_pRuns && m_pRuns->GetBaseCount() != 0; }
  COstrelSvcPane* GetSvcPane() override { return m_pSvcPane.get(); }
  bool HasRowFiltered() override { return false; }
  // The columns again: one per run-history column, left aligned; the rows
  // the data object holds.
  void SetUpDo(bool clear, bool keepScroll) override;
  bool IsSortItem(int32_t) override { return true; }
  bool AllowUpdates() override { return false; }
  bool AllowSubCounterFilter(int32_t) override { return false; }
  bool IsFirstSortItem(int32_t, bool&) override { return false; }
  using CListCtrlOstrelBase::IsFirstSortItem;
  bool IsKeyItem(int32_t) override { return false; }
  bool IsSubCounter(int32_t) override { return false; }
  bool IsSubCounterPartOfFilter(int32_t) override { return false; }
  int32_t GetCounterUniqueToolTipText(int32_t, int32_t, std::ostream&) override { return 0; }
  int32_t GetCounterUniqueToolTipText(int32_t, std::ostream&) override { return 0; }
  void SetRowSort(int32_t, bool, bool) override {}
  void SetRowFilter(const SEARCHTARGET&, const char*, uint32_t) override {}
  void OnColumnResize(int32_t, int32_t) override {}
  void UpdateRowFilterMenu(wxMenu*, uint32_t) override {}

 private:
  std::unique_ptr<COstrelSvcPane> m_pSvcPane;
  CHeaderCtrlRuns* m_pHeaderRuns = nullptr;
  CDOstrelRuns* m_pRuns;
};
