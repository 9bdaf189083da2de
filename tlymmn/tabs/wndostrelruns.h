// The runs pane: the run history of a schedule in one owner-data list of
// runs. It is a data-object pane over the run rows: the pane answers what
// the list asks of its pane (its item, its comparison kind) and keeps the
// list as its default focus.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcom/vocab/mainview.h"
#include "tlymmn/listctrl/listctrlostrelruns.h"
#include "tlymmn/scheduler/ostrelruns.h"
#include "tlymmn/tabs/wndostreldual.h"

// Over the data-object pane of its list; it answers the list's questions
// of its pane itself.
class CWndOstrelRuns : public CWndOstrelDoStat<CListCtrlOstrelRuns>, public IOstrelDoPaneHost {
 public:
  static constexpr int CREATE_ON_DEMAND_ID = 809;
  static constexpr int ID_LIST = 1090;

  explicit CWndOstrelRuns(COstrelRuns* runs);
  ~CWndOstrelRuns() override;

  COstrelRuns* GetRuns() const { return m_pRuns; }
  COstrelBase* GetBase() override { return CWndOstrelBase::GetBase(); }
  const SYNCID_ANC& GetSyncID() override;
  using CWndOstrelBase::GetSyncID;
  CListCtrlOstrelDoBase* GetListDo() const { return GetList(); }
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}
  CListCtrlOstrelRuns* GetList() const { return m_pList; }
  wxWindow* GetDefaultFocus() override;
  const MAIN_VIEW& GetItemType() const override { return MAIN_VIEW::Items; }
  // Makes the pane's window, then the list's: false when either fails.
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  // The list's window; false when it cannot be made.
  virtual bool CreateList();
  // Lays the list over the whole pane.
  void RecalcView() override;

 private:
  COstrelRuns* m_pRuns;
  // Owned: deleted with the pane, with or without its window.
  CListCtrlOstrelRuns* m_pList;
};
