/*
 * Gives its host a filter toolbar per tab page, made on first need and kept in a map with an open
 * flag. Typing in the edit or changing the target sets the row filter of the current page; in the
 * other direction, RefreshSearch and OnSetTabpg copy a page's filter into the edit without
 * notification. Switching pages shows and hides the bars by that flag. A page has to pass through
 * OnRemoveTabpg before it is destroyed, since the map is keyed by its pointer.
 */
#include "tlymmn/tabs/toolbarostrelsearch.h"

#include <wx/textctrl.h>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymmn/tabs/itemtabpgsearch.h"

template <class TAG>
MXToolbarOstrelSearch<TAG>::~MXToolbarOstrelSearch() {
  // With false no page is dereferenced, so it does not matter here whether the pages still exist.
  DeleteSearchToolbars(false);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::DeleteSearchToolbars(bool tellPages) {
  for (auto& [page, info] : m_mapSearch) {
    // A page that has meanwhile been given another toolbar keeps it.
    if (tellPages && page->GetToolbarSearch() == info.m_pToolbar) page->SetToolbarSearch(nullptr);
    if (info.m_pToolbar) info.m_pToolbar->Destroy();
  }
  m_mapSearch.clear();
}

template <class TAG>
tagSearchInfo* MXToolbarOstrelSearch<TAG>::GetSearchInfo() {
  IOstrelTabpg* page = GetCurTabpg();
  // A page that does not apply the filter at the moment yields null even if it has a bar in the
  // map, so the getters built on this report none as well.
  if (!page || !page->IsFilterOnApplicable()) return nullptr;
  auto it = m_mapSearch.find(page);
  return it == m_mapSearch.end() ? nullptr : &it->second;
}

template <class TAG>
CQVEditSearch* MXToolbarOstrelSearch<TAG>::GetWndSearch() {
  tagSearchInfo* info = GetSearchInfo();
  return info && info->m_pToolbar ? info->m_pToolbar->GetWndSearch() : nullptr;
}

template <class TAG>
CQVToolbarSearch* MXToolbarOstrelSearch<TAG>::GetWndToolbarSearch() {
  tagSearchInfo* info = GetSearchInfo();
  return info ? info->m_pToolbar : nullptr;
}

template <class TAG>
bool MXToolbarOstrelSearch<TAG>::IsFilterOnOpen() {
  tagSearchInfo* info = GetSearchInfo();
  return info && info->m_pToolbar && info->m_bOpen;
}

template <class TAG>
bool MXToolbarOstrelSearch<TAG>::IsFilterOnCommandApplicable() {
  IOstrelTabpg* page = GetCurTabpg();
  return page && page->IsFilterOnApplicable();
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::PlaceToolbar(CQVToolbarSearch* bar, const wxSize& size) {
  wxPoint at;
  const wxSize client = this->GetClientSize();
  if (!GetSearchToolbarPosInfo(size, client.x, client.y, at)) return;
  bar->SetSize(wxRect(at, size));
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::BindToolbar(CQVToolbarSearch* bar) {
  // The edit tells its toolbar; the toolbar's parent is this control.
  bar->Bind(QVEVT_SEARCH_CLOSE, [this](CQVNotifyEvent&) { CloseFilterOn(); });
  bar->Bind(QVEVT_SEARCH_TARGET, [this](CQVNotifyEvent&) { SetSearchRowFilter(); });
  // Text events travel up from child windows, so the id check keeps other controls from setting
  // the filter.
  bar->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    if (e.GetId() == CQVToolbarSearch::ID_SEARCH_EDIT) SetSearchRowFilter();
  });
}

template <class TAG>
tagSearchInfo* MXToolbarOstrelSearch<TAG>::CreateSearchToolbar(IOstrelTabpg* page) {
  if (!page) return nullptr;
  auto it = m_mapSearch.find(page);
  // A page gets one bar; repeated calls return the existing entry with its open flag unchanged.
  if (it != m_mapSearch.end()) return &it->second;
  auto* bar = new CQVToolbarSearch;
  bool ok = bar->Create(this, ID_TOOLBAR_SEARCH, wxDefaultPosition, wxDefaultSize, wxAUI_TB_PLAIN_BACKGROUND);
  if (ok) bar->Hide();
  if (!ok || !bar->LoadToolBar(IDR_QV_SEARCH_TOOLBAR)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create/load search toobar", "Create Search Toolbar", 0,
                                 "CreateSearchToolbar");
    // Once created, the window must go through Destroy; if Create failed there is no window, and
    // the object is deleted directly.
    if (ok) bar->Destroy();
    else delete bar;
    return nullptr;
  }
  bar->SetMenuID(IDR_QV_SEARCH_MENU);
  bar->SetOwner(this);
  bar->Realize();
  const wxSize size = bar->GetBestSize();
  PlaceToolbar(bar, size);
  // Just behind its page, or the page just behind it.
  if (page->GetWnd()) {
    if (IsInsertSearchWndBefore()) page->GetWnd()->Lower();
    else bar->Raise();
  }
  BindToolbar(bar);
  // The entry is made only after the bar has loaded, so entries added here hold a bar. RecalcView
  // and the page switch rely on that and do not test for null.
  tagSearchInfo& info = m_mapSearch[page];
  info.m_pToolbar = bar;
  info.m_bOpen = false;
  std::vector<const SEARCHTARGET*> targets;
  page->GetSearchTargets(targets);
  bar->GetWndSearch()->SetSearchTargets(targets);
  page->SetToolbarSearch(bar);
  return &info;
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OpenFilterOn() {
  IOstrelTabpg* page = GetCurTabpg();
  if (!page || !page->IsFilterOnApplicable()) return;
  tagSearchInfo* info = CreateSearchToolbar(page);
  if (!info) return;
  if (!info->m_bOpen) {
    info->m_bOpen = true;
    info->m_pToolbar->Show();
  }
  wxTextCtrl* edit = info->m_pToolbar->GetWndSearch()->GetEdit();
  // This also runs when the bar is already open: the command then moves the focus back to the
  // edit, with the old text selected so that typing replaces it.
  edit->SelectAll();
  edit->ShowPosition(edit->GetInsertionPoint());
  edit->SetFocus();
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::CloseFilterOn() {
  tagSearchInfo* info = GetSearchInfo();
  if (!info || !info->m_pToolbar) return;
  CQVEditSearch* search = info->m_pToolbar->GetWndSearch();
  // The previous focus is read before the bar is hidden and cleared, and is restored last.
  wxWindow* prev = search->GetWndPrevFocus();
  info->m_bOpen = false;
  info->m_pToolbar->Hide();
  // Clearing tells the change, which lifts the row filter.
  search->ClearAll();
  if (prev) prev->SetFocus();
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::SetSearchRowFilter() {
  IOstrelTabpg* page = GetCurTabpg();
  if (!page || !page->IsFilterOnApplicable()) return;
  tagSearchInfo* info = GetSearchInfo();
  if (!info || !info->m_pToolbar) return;
  CQVEditSearch* search = info->m_pToolbar->GetWndSearch();
  std::string text;
  search->GetText(text);
  page->SetRowFilter(search->GetSearchTarget(), text, 0);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::RefreshSearch(IOstrelTabpg* page) {
  if (!page || !page->IsFilterOnApplicable()) return;
  const SEARCHTARGET* target = nullptr;
  std::string text;
  page->GetSearchTextRowFilter(target, text);
  tagSearchInfo* info = CreateSearchToolbar(page);
  if (!info) return;
  // The flag follows the text: an empty filter closes the bar, any other text opens it.
  info->m_bOpen = !text.empty();
  CQVEditSearch* search = info->m_pToolbar->GetWndSearch();
  if (target) search->SetSearchTarget(*target);
  // A notification would run SetSearchRowFilter, which acts on the current page, and that need not
  // be the page refreshed here.
  search->SetWindowTextNoNotify(text.c_str());
  // For a hidden page only the flag is set; OnCurTabpgChanged shows the bar when the page becomes
  // current.
  if (page->GetWnd() && page->GetWnd()->IsShown()) info->m_pToolbar->Show(info->m_bOpen);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OnSetTabpg(IOstrelTabpg* page) {
  if (!page || !page->IsFilterOnApplicable()) return;
  const SEARCHTARGET* target = nullptr;
  std::string text;
  page->GetSearchTextRowFilter(target, text);
  // Unlike RefreshSearch, this makes no bar for a page without filter text.
  if (text.empty()) return;
  tagSearchInfo* info = CreateSearchToolbar(page);
  if (!info) return;
  info->m_bOpen = true;
  CQVEditSearch* search = info->m_pToolbar->GetWndSearch();
  if (target) search->SetSearchTarget(*target);
  search->SetWindowTextNoNotify(text.c_str());
  info->m_pToolbar->Show();
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OnCurTabpgChanged(IOstrelTabpg* old, IOstrelTabpg* page) {
  if (page) {
    auto it = m_mapSearch.find(page);
    if (it != m_mapSearch.end() && it->second.m_bOpen) it->second.m_pToolbar->Show();
  }
  if (old && old != page) {
    auto it = m_mapSearch.find(old);
    // The open flag stays set, so the bar comes back when its page is current again.
    if (it != m_mapSearch.end()) it->second.m_pToolbar->Hide();
  }
}

template <class TAG>
bool MXToolbarOstrelSearch<TAG>::OnCommand(int id) {
  if (id == ID_FILTER_ON) {
    // Routes on when the page applies no filter-on.
    if (!IsFilterOnCommandApplicable()) return false;
    OpenFilterOn();
    return true;
  }
  if (id == ID_QV_SEARCH_CLOSE) {
    CloseFilterOn();
    return true;
  }
  if (id == ID_QV_SEARCH_CLEAR) {
    // IsFilterOnOpen has to be tested first, as it ensures that there is a toolbar to take the
    // edit from.
    if (IsFilterOnOpen()) GetWndSearch()->ClearAll();
    return true;
  }
  return TAG::Base::OnCommand(id);
}

template <class TAG>
bool MXToolbarOstrelSearch<TAG>::OnUpdateCommand(wxUpdateUIEvent& event) {
  const int id = event.GetId();
  if (id == ID_FILTER_ON) {
    if (!IsFilterOnCommandApplicable()) return false;
    event.Enable(true);
    return true;
  }
  if (id == ID_QV_SEARCH_CLOSE) {
    event.Enable(IsFilterOnCommandApplicable() && IsFilterOnOpen());
    return true;
  }
  if (id == ID_QV_SEARCH_CLEAR) {
    event.Enable(IsFilterOnOpen() && GetWndSearch()->HasText());
    return true;
  }
  if (id >= ID_QV_SEARCH_TARGET_FIRST && id <= ID_QV_SEARCH_TARGET_LAST) {
    // Without an edit the target commands are disabled here; with one, false leaves their state to
    // another handler.
    if (!GetWndSearch()) {
      event.Enable(false);
      return true;
    }
    return false;
  }
  if (id == CQVToolbarSearch::ID_SEARCH_EDIT) {
    IOstrelTabpg* page = GetCurTabpg();
    event.Enable(GetWndToolbarSearch() && page && page->AllowRowFilter());
    return true;
  }
  return TAG::Base::OnUpdateCommand(event);
}

template <class TAG>
int MXToolbarOstrelSearch<TAG>::OnTabMsg(const COstrelTabEvent& event) {
  if (event.GetMsg() == COstrelTabEvent::WM_REFRESH_SEARCH) {
    RefreshSearch(event.GetPage());
    return 0;
  }
  return TAG::Base::OnTabMsg(event);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OnRemoveTabpg(IOstrelTabpg* page) {
  auto it = m_mapSearch.find(page);
  if (it == m_mapSearch.end()) return;
  // The page drops its pointer before the bar is destroyed, so it is not left with a dangling one.
  page->SetToolbarSearch(nullptr);
  if (it->second.m_pToolbar) it->second.m_pToolbar->Destroy();
  m_mapSearch.erase(it);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OnDetachTab(IOstrelTabpg* page) {
  OnRemoveTabpg(page);
  TAG::Base::OnDetachTab(page);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OnDeleteItem(int32_t index, uint32_t flags) {
  // The bars go before the base call, while the index still leads to the item and its pages.
  if (const tagTabItem* item = this->GetTabItem(index))
    for (IOstrelTabpg* page : item->m_vPages) OnRemoveTabpg(page);
  TAG::Base::OnDeleteItem(index, flags);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::RecalcView(int cx, int cy) {
  TAG::Base::RecalcView(cx, cy);
  // The size below is read from the first entry, so the map must not be empty. That one size is
  // used for all bars.
  if (m_mapSearch.empty()) return;
  const wxSize size = m_mapSearch.begin()->second.m_pToolbar->GetSize();
  for (auto& [page, info] : m_mapSearch) PlaceToolbar(info.m_pToolbar, size);
}

template <class TAG>
void MXToolbarOstrelSearch<TAG>::OnDPIChangedBeforeParent() {
  TAG::Base::OnDPIChangedBeforeParent();
  for (auto& [page, info] : m_mapSearch) info.m_pToolbar->ReloadToolBar();
}

// The template bodies are in this source file, so another host type needs its own instantiation
// here or it will not link.
template class MXToolbarOstrelSearch<SEARCHTABCTRL>;
template class MXToolbarOstrelSearch<SEARCHCItemTabpgToolBar>;
