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
#include <vector>

#include "tlymmn/tabs/tabevent.h"
#include "tlymmn/tabs/wndostreltabpg.h"

template <class T>
class CQVWndItemTabpg : public wxPanel, public T::TABPG {
 public:
  using PAGE = typename T::PAGE;
  using ITEMTYPE = typename T::ITEMTYPE;

  CQVWndItemTabpg() { Init(); }
  ~CQVWndItemTabpg() override = default;

  bool CreateTabpg(wxWindow* parent, wxWindowID id) {
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
      return false;
    Bind(TLYEVT_TAB_MSG, &CQVWndItemTabpg::OnPageTabMsg, this);
    return true;
  }
  wxWindow* GetWnd() override { return this; }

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
  const std::string& GetTitle(std::string& title) const override {
    const PAGE* page = GetCurrent();
    return title = page ? std::string(T::Label(T::TypeOf(page))) : std::string();
  }
  bool RequiresAttention() const override {
    std::vector<PAGE*> pages;
    GetItems(pages);
    for (PAGE* page : pages)
      if (T::RequiresAttention(page)) return true;
    return false;
  }

 protected:
  // A page's attention notice goes on to the parent with the tab page as
  // its second argument; a notice without a page goes nowhere.
  virtual int OnAttentionNotice(uint32_t msg, const tagTabAttention& notice) {
    if (!notice.pane && !notice.task) return -1;
    tagTabAttention up = notice;
    up.page = static_cast<IOstrelTabpg*>(static_cast<typename T::TABPG*>(this));
    if (GetParent()) PostTabMsg(GetParent(), COstrelTabEvent(msg, up));
    return 0;
  }

 private:
  void OnPageTabMsg(COstrelTabEvent& event) {
    const tagTabAttention* notice = event.GetAttention();
    if (!notice) {
      event.Skip();
      return;
    }
    event.SetResult(OnAttentionNotice(event.GetMsg(), *notice));
  }

  std::map<uint32_t, PAGE*> m_mapDflt;
};
