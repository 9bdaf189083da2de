// The filter-on toolbar of the schema-object comparison window's pages: the
// same search toolbar the tab controls give each page, here one per item
// page, placed at the right end of the window's toolbar band. This is the
// item window seen as the window class the search mix-in goes over: its
// current page, its commands, its page messages and its layout, under the
// names a tab control gives them.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <utility>

#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvownresources.h"
#include "tlymmn/tabs/nodetoolbar.h"
#include "tlymmn/tabs/tabctrlostrel.h"
#include "tlymmn/tabs/tabevent.h"

class CItemTabpgSearchHost : public MXOstrelNodeToolbar<CMPOBJANCFCDNodeToolBar> {
 public:
  using Base = MXOstrelNodeToolbar<CMPOBJANCFCDNodeToolBar>;

  template <class... A>
  explicit CItemTabpgSearchHost(A&&... args) : Base(std::forward<A>(args)...) {
    BindSearchEvents();
  }
  ~CItemTabpgSearchHost() override = default;

  // The page shown; null before the window has one.
  using Base::GetTabpg;
  IOstrelTabpg* GetTabpg() const { return GetCurrent(); }
  // The item window holds its pages itself: no tab items.
  const tagTabItem* GetTabItem(int32_t index) const {
    (void)index;
    return nullptr;
  }

  // The hooks, by a tab control's names.
  virtual bool OnCommand(int id) {
    (void)id;
    return false;
  }
  virtual bool OnUpdateCommand(wxUpdateUIEvent& event) {
    (void)event;
    return false;
  }
  virtual int OnTabMsg(const COstrelTabEvent& event) {
    (void)event;
    return -1;
  }
  virtual void OnDetachTab(IOstrelTabpg* page) { (void)page; }
  virtual void OnDeleteItem(int32_t index, uint32_t flags) { (void)index, (void)flags; }
  using Base::RecalcView;
  // Lays the toolbars and pages out in a client of the size.
  virtual void RecalcView(int cx, int cy) { Base::RecalcView(cx, cy); }
  // The scale changed: the toolbars take the new one (this toolkit tells a
  // child after its parent).
  virtual void OnDPIChangedBeforeParent() {}
  void OnDPIChangedAfterParent(wxDPIChangedEvent& event) override {
    Base::OnDPIChangedAfterParent(event);
    OnDPIChangedBeforeParent();
  }

 private:
  void BindSearchEvents() {
    const int commands[] = {1491, ID_QV_SEARCH_CLOSE, ID_QV_SEARCH_CLEAR};
    for (int id : commands)
      this->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        if (!OnCommand(e.GetId())) e.Skip();
      }, id);
    auto update = [this](wxUpdateUIEvent& e) {
      if (!OnUpdateCommand(e)) e.Skip();
    };
    for (int id : commands) this->Bind(wxEVT_UPDATE_UI, update, id);
    this->Bind(wxEVT_UPDATE_UI, update, ID_QV_SEARCH_TARGET_FIRST, ID_QV_SEARCH_TARGET_LAST);
    this->Bind(wxEVT_UPDATE_UI, update, CQVToolbarSearch::ID_SEARCH_EDIT);
    this->Bind(TLYEVT_TAB_MSG, [this](COstrelTabEvent& e) {
      const int result = OnTabMsg(e);
      if (result < 0) e.Skip();
      else e.SetResult(result);
    });
    this->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      e.Skip();
      const wxSize client = this->GetClientSize();
      RecalcView(client.GetWidth(), client.GetHeight());
    });
  }
};

// Names the item window as the window class the search mix-in goes over.
struct SEARCHCItemTabpgToolBar {
  using Base = CItemTabpgSearchHost;
};
