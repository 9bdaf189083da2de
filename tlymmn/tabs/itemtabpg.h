// A tab page that holds several item pages of one family, one page per item
// type, and shows one at a time. T names the family:
//   T::TABPG     the tab page interface the window implements
//   T::PAGE      the page class
//   T::ITEMTYPE  the item type table
//   T::TypeOf(page), T::Label(type)
// The page list and the current page belong to the variant (a row of item
// toolbars, or a combo box); this base keeps the default page of each item
// type, names the tab after the current page, offers commands to the current
// page first and passes the pages' attention notices on to its parent.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tlymmn/tabs/tabevent.h"
#include "tlymmn/tabs/wndostreltabpg.h"

// The window under a family whose tag names none (T::WNDBASE): a plain
// panel that is the family's tab page interface.
template <class TABPG>
class CQVWndItemTabpgPanel : public wxPanel, public TABPG {
 public:
  wxWindow* GetWnd() override { return this; }

 protected:
  bool CreateTabpgWnd(wxWindow* parent, wxWindowID id) {
    return wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
  }
};

namespace itemtabpg {
template <class T, class = void>
struct Wnd {
  using type = CQVWndItemTabpgPanel<typename T::TABPG>;
  static constexpr bool kPanel = true;
};
// A family whose pages sit in a comparison window names that window's base.
template <class T>
struct Wnd<T, std::void_t<typename T::WNDBASE>> {
  using type = typename T::WNDBASE;
  static constexpr bool kPanel = false;
};
}  // namespace itemtabpg

template <class T>
class CQVWndItemTabpg : public itemtabpg::Wnd<T>::type {
 public:
  using Base = typename itemtabpg::Wnd<T>::type;
  using PAGE = typename T::PAGE;
  using ITEMTYPE = typename T::ITEMTYPE;
  static constexpr uint32_t WM_REQUIRE_ATTENTION = COstrelTabEvent::WM_REQUIRE_ATTENTION;
  static constexpr uint32_t WM_RESET_ATTENTION = COstrelTabEvent::WM_RESET_ATTENTION;

  // The arguments go to the window base: none for a panel, the comparison
  // item (and parent page) for a comparison window.
  template <class... A>
  explicit CQVWndItemTabpg(A&&... args) : Base(std::forward<A>(args)...) {
    Init();
    this->Bind(TLYEVT_TAB_MSG, &CQVWndItemTabpg::OnPageTabMsg, this);
  }
  ~CQVWndItemTabpg() override = default;

  // A panel family's window; a comparison window is created as its tab's
  // page is (CreateOnDemand).
  bool CreateTabpg(wxWindow* parent, wxWindowID id) {
    if constexpr (itemtabpg::Wnd<T>::kPanel) return this->CreateTabpgWnd(parent, id);
    else {
      (void)id;
      return this->CreateOnDemand(parent, wxRect(wxPoint(0, 0), parent ? parent->GetClientSize() : wxSize()));
    }
  }

  // ---- what the variant supplies
  virtual int32_t SetItemTabpg(PAGE* page, unsigned long flags) = 0;
  virtual void RemoveItem(int32_t index) = 0;
  virtual PAGE* GetCurrent() const = 0;
  virtual int32_t GetIndex(const PAGE* page) const = 0;
  virtual int32_t GetIndex(const ITEMTYPE& type) const = 0;
  virtual size_t GetItems(std::vector<PAGE*>& out) const = 0;

  // ---- the default pages
  void Init() { m_mapDflt.clear(); }
  void SetItemTabpgDflt(const ITEMTYPE& type, PAGE* page) { m_mapDflt[type.GetID()] = page; }
  PAGE* GetItemTabpgDflt(const ITEMTYPE& type) const {
    auto it = m_mapDflt.find(type.GetID());
    return it == m_mapDflt.end() ? nullptr : it->second;
  }
  PAGE* GetItemTabpgDflt(const PAGE* page) const { return page ? GetItemTabpgDflt(T::TypeOf(page)) : nullptr; }
  // The page leaves: the type's default page comes back in its place, else
  // its entry goes.
  void RemoveItemTabpg(PAGE* page) {
    if (!page) return;
    PAGE* dflt = GetItemTabpgDflt(page);
    if (dflt && dflt != page) {
      SetItemTabpg(dflt, 0);
      return;
    }
    const int32_t index = GetIndex(page);
    if (index >= 0) RemoveItem(index);
  }
  void ResetItemTabpg(const ITEMTYPE& type) {
    PAGE* dflt = GetItemTabpgDflt(type);
    if (dflt) SetItemTabpg(dflt, 0);
    else if (GetIndex(type) >= 0) RemoveItem(GetIndex(type));
  }

  using IOstrelTabpg::GetTitle;
  // The label of the current page's item type; empty without a page.
  const std::string& GetTitle(std::string& title) const override {
    const PAGE* page = GetCurrent();
    return title = page ? std::string(T::Label(T::TypeOf(page))) : std::string();
  }
  // The current page names itself anew; without one nothing changes.
  void RefreshTitle() {
    if (PAGE* page = GetCurrent()) T::RefreshTitle(page);
  }
  // A command goes to the current page first (when its window exists):
  // true when the page ran it.
  bool OnCmdMsg(int id) {
    PAGE* page = GetCurrent();
    return page && page->GetHandle() && T::OnCmd(page, id);
  }
  bool RequiresAttention() const override {
    std::vector<PAGE*> pages;
    GetItems(pages);
    for (PAGE* page : pages)
      if (T::RequiresAttention(page)) return true;
    return false;
  }

  // A page asks for attention, or no longer does: the notice goes on to the
  // parent with the tab page as its page.
  int OnRequireAttention(const tagTabAttention& notice) { return OnAttention(WM_REQUIRE_ATTENTION, notice); }
  int OnResetAttention(const tagTabAttention& notice) { return OnAttention(WM_RESET_ATTENTION, notice); }

 protected:
  // A notice without a pane goes nowhere (-1); otherwise it is posted to a
  // parent that still exists, and the answer is 0.
  virtual int OnAttention(uint32_t msg, const tagTabAttention& notice) {
    if (!notice.pane && !notice.task) return -1;
    tagTabAttention up = notice;
    up.page = static_cast<IOstrelTabpg*>(this);
    if (wxWindow* parent = this->GetParent(); parent && !parent->IsBeingDeleted()) PostTabMsg(parent, COstrelTabEvent(msg, up));
    return 0;
  }

 private:
  void OnPageTabMsg(COstrelTabEvent& event) {
    const tagTabAttention* notice = event.GetAttention();
    if (!notice) {
      event.Skip();
      return;
    }
    if (event.GetMsg() == WM_REQUIRE_ATTENTION) event.SetResult(OnRequireAttention(*notice));
    else if (event.GetMsg() == WM_RESET_ATTENTION) event.SetResult(OnResetAttention(*notice));
    else event.SetResult(OnAttention(event.GetMsg(), *notice));
  }

  std::map<uint32_t, PAGE*> m_mapDflt;
};
