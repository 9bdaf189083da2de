// The filter-on toolbar of a tab control's pages: a small search toolbar at
// the right end of the tab strip, one per page, through which the user types
// a text that filters the rows of the current page.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "qvcomu/controls/qvtoolbar.h"
#include "tlymmn/tabs/tabctrlostrel.h"

class wxUpdateUIEvent;

// Names the tab control base as the window class the mix-in goes over.
struct SEARCHTABCTRL {
  using Base = CTabCtrlOstrel;
};

struct tagSearchInfo {
  CQVToolbarSearch* m_pToolbar = nullptr;
  bool m_bOpen = false;
};

template <class TAG>
class MXToolbarOstrelSearch : public TAG::Base {
 public:
  static constexpr int ID_FILTER_ON = 1491;
  static constexpr int ID_TOOLBAR_SEARCH = 5900;

  using TAG::Base::Base;
  ~MXToolbarOstrelSearch() override;

  virtual IOstrelTabpg* GetCurTabpg() { return this->GetTabpg(); }
  // Where the toolbar of the size goes in a client of the size; false
  // places nothing.
  virtual bool GetSearchToolbarPosInfo(const wxSize& toolbar, int cx, int cy, wxPoint& at) = 0;
  virtual bool IsInsertSearchWndBefore() { return false; }
  virtual void OnCurTabpgChanged(IOstrelTabpg* old, IOstrelTabpg* page);

  tagSearchInfo* GetSearchInfo();
  CQVEditSearch* GetWndSearch();
  CQVToolbarSearch* GetWndToolbarSearch();
  bool IsFilterOnOpen();
  bool IsFilterOnCommandApplicable();
  // The page's toolbar, made when missing; null when it cannot be.
  tagSearchInfo* CreateSearchToolbar(IOstrelTabpg* page);
  void OpenFilterOn();
  void CloseFilterOn();
  void SetSearchRowFilter();
  void RefreshSearch(IOstrelTabpg* page);
  void OnSetTabpg(IOstrelTabpg* page);
  // The page leaves: its toolbar goes with it.
  void OnRemoveTabpg(IOstrelTabpg* page);
  const std::map<IOstrelTabpg*, tagSearchInfo>& GetSearchMap() const { return m_mapSearch; }

 protected:
  bool OnCommand(int id) override;
  bool OnUpdateCommand(wxUpdateUIEvent& event) override;
  int OnTabMsg(const COstrelTabEvent& event) override;
  void OnDetachTab(IOstrelTabpg* page) override;
  // A deleted tab's pages lose their toolbars too.
  void OnDeleteItem(int32_t index, uint32_t flags) override;
  void RecalcView(int cx, int cy) override;
  void OnDPIChangedBeforeParent() override;
  void PlaceToolbar(CQVToolbarSearch* bar, const wxSize& size);
  // Pages that are already gone are not told.
  void DeleteSearchToolbars(bool tellPages);

 private:
  void BindToolbar(CQVToolbarSearch* bar);
  std::map<IOstrelTabpg*, tagSearchInfo> m_mapSearch;
};
