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
#include "tlymmn/tabs/wndostrelbase.h"

// A pane over one data object of the row kind T, shown by a list the
// derived pane makes; both list pointers name the same list.
template <class T>
class CWndOstrelDoStat : public CWndOstrelBase, public IOstrelDoPaneHost {
 public:
  explicit CWndOstrelDoStat(COstrelBase* item) : CWndOstrelBase(item, nullptr) {}

  COstrelBase* GetBase() override { return CWndOstrelBase::GetBase(); }
  const SYNCID_ANC& GetSyncID() override;
  using CWndOstrelBase::GetSyncID;
  CListCtrlOstrelDoBase* GetListDo() const { return m_pListDo; }
  CListCtrlOstrelDoStat<TDOstrelRun>* GetListDoStat() const { return m_pListDoStat; }
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}

 protected:
  void SetList(CListCtrlOstrelDoStat<TDOstrelRun>* list) {
    m_pListDo = list;
    m_pListDoStat = list;
  }

 private:
  CListCtrlOstrelDoBase* m_pListDo = nullptr;
  CListCtrlOstrelDoStat<TDOstrelRun>* m_pListDoStat = nullptr;
};

class CWndOstrelRuns : public CWndOstrelDoStat<tagTDOstrelRunsBuf> {
 public:
  static constexpr int CREATE_ON_DEMAND_ID = 809;
  static constexpr int ID_LIST = 1090;

  explicit CWndOstrelRuns(COstrelRuns* runs);
  ~CWndOstrelRuns() override;

  COstrelRuns* GetRuns() const { return m_pRuns; }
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
