// A tab page with one page per item type and a row of item toolbars above
// the pages, through whose buttons the user picks the item type, with a
// back and forward history of the views shown. T names the family (see
// itemtabpg.h) and adds:
//   T::TOOLBARTYPE  the toolbar type table (its rows hold the item types)
// The pages (T::PAGE, windows that are children of the tab page) have an
// item type (T::TypeOf), answer SaveSilentUpdates() (negative: the page
// refuses to be left), and may be created on demand (IsCreated() false
// until Create()).
#pragma once

#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymmn/tabs/itemhistory.h"
#include "tlymmn/tabs/itemtabpg.h"

// One view of the history: an item type of the table T.
template <class T>
struct ToolbarViewHistoryItem {
  // Points at a row of the item type table and does not own it, so the row has to outlive the
  // history.
  const T* m_pType = nullptr;
  // Equality is by address. The window relies on it when it builds a fresh item from a type and
  // asks the history to drop the matching one.
  bool operator==(const ToolbarViewHistoryItem& o) const { return m_pType == o.m_pType; }
  bool IsEmpty() const { return m_pType == nullptr; }
  bool GetMenuText(std::string& text) const {
    // An empty item still sets the text, to "", and the false result tells the caller there is no
    // view to name.
    text = m_pType ? m_pType->GetDisplayName() : "";
    return m_pType != nullptr;
  }
};

// Ties three things together: the pages with the index of the current one, the toolbars with their
// visible flags, and the history of types shown. Buttons, accelerators, menu commands and history
// moves all end in Select(), which asks the old page to save, creates the new one if needed,
// records it and swaps the two. Toolbars decide which views are offered, while pages stay held
// when their toolbar is hidden.
template <class T>
class CQVWndItemTabpgToolBar : public CQVWndItemTabpg<T>,
                               public CQVItemHistory<ToolbarViewHistoryItem<typename T::ITEMTYPE>> {
 public:
  using PAGE = typename T::PAGE;
  using ITEMTYPE = typename T::ITEMTYPE;
  using TOOLBARTYPE = typename T::TOOLBARTYPE;
  using HISTORYITEM = ToolbarViewHistoryItem<ITEMTYPE>;
  using History = CQVItemHistory<HISTORYITEM>;
  using ToolbarTypes = std::set<const TOOLBARTYPE*, TypePtrLess<TOOLBARTYPE>>;

  // Of these four commands, the default toolbar and previous view ones are handled
  // unconditionally; the preceding and next ones depend on AllowPreviousNextView().
  static constexpr int ID_TOOLBAR_DFLT = 6120;
  static constexpr int ID_PREVIOUS_VIEW = 6121;
  static constexpr int ID_PRECEDING_VIEW = 6122;
  static constexpr int ID_NEXT_VIEW = 6123;

  // A page and the window in it that last had the focus; a window destroyed
  // while its page is hidden is forgotten.
  struct TABPGITEM {
    // Kept as a plain pointer: removing or replacing a page drops it from the list and hides it,
    // but does not delete it.
    PAGE* m_pPage = nullptr;
    wxWeakRef<wxWindow> m_pFocus;
  };
  // m_bVisible is the user's choice, and the window follows it at the next RecalcToolbarView(). A
  // hidden toolbar keeps its entry and its window, so showing it again loads nothing.
  struct tagToolbar {
    std::unique_ptr<CQVToolBar> m_pBar;
    bool m_bVisible = false;
  };

  // A history of 20 views, each once; the arguments go to the window base.
  template <class... A>
  explicit CQVWndItemTabpgToolBar(A&&... args)
      : CQVWndItemTabpg<T>(std::forward<A>(args)...),
        History(20, History::kNone, History::kNone, History::NO_DUPLICATE) {}
  // Releasing the pointer avoids a second delete of a bar that the window owns. A bar whose window
  // was never created has no such owner, so its unique_ptr deletes it as usual.
  ~CQVWndItemTabpgToolBar() override {
    // The toolbars are children of the window: the window deletes them.
    for (auto& [type, bar] : m_mapToolbars)
      if (bar.m_pBar->GetHandle()) bar.m_pBar.release();
  }

  // ---- what the concrete window supplies
  virtual size_t GetToolbarTypes(ToolbarTypes& out) const = 0;
  // The height of this toolbar fixes where the pages start, and its menu item is shown checked and
  // disabled.
  virtual const TOOLBARTYPE& GetDfltToolbarType() const = 0;
  // A negative id means no toolbar menu: the context menu event is then passed on.
  virtual int32_t GetMenuResourceID() const { return -1; }
  virtual void OnPrePopupMenu(wxMenu* menu) { (void)menu; }
  // Runs when a page has been appended, before it may become current. A page that takes the place
  // of another of its type does not trigger it.
  virtual void OnSetItemTabpg(PAGE* page) { (void)page; }
  // Runs after the page has left the list and the history but before the current index is
  // adjusted, so an override should work from its argument and not from GetCurrent().
  virtual void OnRemoveItemTabpg(PAGE* page) { (void)page; }
  // Called at the end of Select(), if the window is shown and the page exists, and after the
  // current page is removed, when the new page is null if none is left. SetCurrentEx() does not
  // call it.
  virtual void OnShowTab(PAGE* old, PAGE* page) { (void)old, (void)page; }
  virtual void OnToolbarDflt() {}
  // While this is false, the preceding and next view commands are skipped and go on to other
  // handlers.
  virtual bool AllowPreviousNextView() const { return false; }

  // Creates the window with its default toolbar; false on failure.
  bool CreateTabpg(wxWindow* parent, wxWindowID id) {
    // The order matters: toolbars are created as children, so the window must exist before
    // OnCreateTabpg() runs.
    return CQVWndItemTabpg<T>::CreateTabpg(parent, id) && OnCreateTabpg();
  }
  // The toolbars and handlers of a window just created; false when the
  // default toolbar cannot be made.
  bool OnCreateTabpg() {
    // No layout is asked for here because RecalcView() below places everything once.
    if (AddToolbar(GetDfltToolbarType(), false) < 0) return false;
    // Toolbars added before the window existed are in the map without a window of their own; they
    // get it now.
    for (auto& [type, bar] : m_mapToolbars)
      if (!bar.m_pBar->GetHandle() && !CreateToolbar(*type, *bar.m_pBar)) return false;
    // The handlers are bound without an id, so each sees events meant for others and has to skip
    // what it does not handle. Run this once per window, or the handlers are bound twice.
    this->Bind(wxEVT_SIZE, &CQVWndItemTabpgToolBar::OnSizeEvent, this);
    this->Bind(wxEVT_MENU, &CQVWndItemTabpgToolBar::OnCommandEvent, this);
    this->Bind(wxEVT_UPDATE_UI, &CQVWndItemTabpgToolBar::OnUpdateEvent, this);
    this->Bind(wxEVT_CONTEXT_MENU, &CQVWndItemTabpgToolBar::OnToolbarContextMenu, this);
    RecalcView();
    return true;
  }

  // ---- pages
  int32_t SetItemTabpg(PAGE* page, unsigned long flags) override {
    // A null page or one already held is refused, which keeps a page from being listed twice.
    if (!page || GetIndex(page) >= 0) return -1;
    wxRect rect;
    GetTabpgRect(rect);
    if (page->IsCreated()) RecalPos(page, rect.GetPosition(), rect.GetSize());
    // A page of a type already present takes over that page's index, so the order and the current
    // index stay valid.
    const int32_t same = GetIndex(T::TypeOf(page));
    if (same >= 0) {
      ReplaceItem(same, page);
      return same;
    }
    m_vPages.push_back({page, nullptr});
    OnSetItemTabpg(page);
    const int32_t index = int32_t(m_vPages.size()) - 1;
    // The first page becomes current by itself unless bit 0x1 of the flags is set; with the bit
    // set, m_nCur stays -1 until something is selected. A page not yet created is recorded as
    // current but is not created here.
    if (m_nCur < 0 && !(flags & 0x1)) {
      m_nCur = index;
      this->HistoryAddItem(HISTORYITEM{&T::TypeOf(page)}, 0);
      if (page->IsCreated()) page->Show();
      UpdateFocus();
    } else if (page->IsCreated()) {
      page->Hide();
    }
    return index;
  }
  // The history is left alone, which fits a replacement of the same item type. The old page is not
  // asked to save. The remembered focus is reset, since it belonged to the old page's windows.
  void ReplaceItem(int32_t index, PAGE* page) {
    if (index < 0 || index >= int32_t(m_vPages.size())) return;
    PAGE* old = m_vPages[size_t(index)].m_pPage;
    m_vPages[size_t(index)] = {page, nullptr};
    if (index != m_nCur) {
      if (page->IsCreated()) page->Hide();
      return;
    }
    // The test for the same page keeps a page that replaces itself from being hidden just before
    // it is shown.
    if (old && old != page && old->IsCreated()) old->Hide();
    CreateOnDemand(page);
    if (page->IsCreated()) page->Show();
  }
  // Removing the current page makes page 0 current. Removing one before it only shifts the index:
  // with pages A, B, C and C current at 2, removing A leaves m_nCur at 1, still C. The removed
  // page is not asked to save.
  void RemoveItem(int32_t index) override {
    if (index < 0 || index >= int32_t(m_vPages.size())) return;
    PAGE* removed = m_vPages[size_t(index)].m_pPage;
    m_vPages.erase(m_vPages.begin() + index);
    // The removed type leaves the history before a successor is added, so going back cannot lead
    // to a page that is no longer held.
    this->HistoryRemoveItem(HISTORYITEM{&T::TypeOf(removed)});
    OnRemoveItemTabpg(removed);
    if (index == m_nCur) {
      if (m_vPages.empty()) {
        m_nCur = -1;
        this->HistoryClear();
      } else {
        m_nCur = 0;
        PAGE* first = m_vPages[0].m_pPage;
        this->HistoryAddItem(HISTORYITEM{&T::TypeOf(first)}, 0);
        CreateOnDemand(first);
        if (first->IsCreated()) first->Show();
        UpdateFocus();
      }
      if (removed->IsCreated()) removed->Hide();
      OnShowTab(removed, GetCurrent());
    } else if (index < m_nCur) {
      --m_nCur;
    }
  }
  // Where the family has a default page for the type, that page is put in place of the held one
  // and the view survives. Otherwise the page is removed, and a type without a page is ignored.
  void RemoveItemTabpg(const ITEMTYPE& type) {
    if (PAGE* dflt = this->GetItemTabpgDflt(type)) {
      SetItemTabpg(dflt, 0);
      return;
    }
    if (GetIndex(type) >= 0) RemoveItem(GetIndex(type));
  }
  using CQVWndItemTabpg<T>::RemoveItemTabpg;

  // Shows the page of the item type; -1 when it has none or the current page
  // refuses to be left.
  int32_t Select(const ITEMTYPE& type) {
    const int32_t index = GetIndex(type);
    if (index < 0) return -1;
    // Selecting the current page again succeeds without a save and without a new history entry.
    if (index == m_nCur) return index;
    PAGE* old = GetCurrent();
    // Saving comes before any change, so a refusal leaves the page, the index and the history as
    // they were. A page not yet created has no window to save from and is not asked.
    if (old && old->IsCreated() && SavePage(old) < 0) return -1;
    PAGE* page = m_vPages[size_t(index)].m_pPage;
    // This does nothing while the window is hidden. The index below still moves, but the page is
    // then neither recorded in the history nor shown, which is why IsCreated() is tested again.
    CreateOnDemand(page);
    const int32_t before = m_nCur;
    m_nCur = index;
    if (page->IsCreated()) {
      // The old page's focus has to be noted while that page is still visible and before
      // UpdateFocus() moves the focus away; once it is hidden, SetTabpgItemFocus() returns without
      // storing anything.
      if (before >= 0) SetTabpgItemFocus(before);
      this->HistoryAddItem(HISTORYITEM{&type}, 0);
      page->Show();
      UpdateFocus();
    }
    if (old && old->IsCreated()) old->Hide();
    if (this->IsShown() && page->IsCreated()) OnShowTab(old, page);
    return index;
  }
  // Switches by index much as Select() does, but without asking the old page to save and without
  // calling OnShowTab(). Callers that must respect a refusal use Select().
  void SetCurrentEx(int32_t index) {
    if (index < 0 || index >= int32_t(m_vPages.size()) || index == m_nCur) return;
    PAGE* old = GetCurrent();
    PAGE* page = m_vPages[size_t(index)].m_pPage;
    CreateOnDemand(page);
    const int32_t before = m_nCur;
    m_nCur = index;
    if (page->IsCreated()) {
      if (before >= 0) SetTabpgItemFocus(before);
      this->HistoryAddItem(HISTORYITEM{&T::TypeOf(page)}, 0);
      page->Show();
      UpdateFocus();
    }
    if (old && old->IsCreated()) old->Hide();
  }
  void SetCurrent(PAGE* page) {
    const int32_t index = GetIndex(page);
    if (index >= 0 && index != m_nCur) SetCurrentEx(index);
  }
  // Relies on m_nCur being -1 or a valid index into m_vPages; there is no upper bound check.
  PAGE* GetCurrent() const override { return m_nCur < 0 ? nullptr : m_vPages[size_t(m_nCur)].m_pPage; }
  // Compares addresses, whereas GetIndex() uses Is(), so the argument has to be the table's own
  // row.
  bool IsCurSel(const ITEMTYPE& type) const { return GetCurPageItemType() == &type; }
  // (The tab page's own GetCurItemType answers for comparison views only.)
  const ITEMTYPE* GetCurPageItemType() const { return GetCurrent() ? &T::TypeOf(GetCurrent()) : nullptr; }
  const ITEMTYPE* GetItemType(const PAGE* page) const { return page ? &T::TypeOf(page) : nullptr; }
  int32_t GetIndex(const PAGE* page) const override {
    for (size_t i = 0; i < m_vPages.size(); ++i)
      if (m_vPages[i].m_pPage == page) return int32_t(i);
    return -1;
  }
  // Returns the first match; SetItemTabpg() replaces a page of the same type, so it does not add a
  // second one.
  int32_t GetIndex(const ITEMTYPE& type) const override {
    for (size_t i = 0; i < m_vPages.size(); ++i)
      if (T::TypeOf(m_vPages[i].m_pPage).Is(type)) return int32_t(i);
    return -1;
  }
  PAGE* GetTabpg(int32_t index) const {
    return index < 0 || index >= int32_t(m_vPages.size()) ? nullptr : m_vPages[size_t(index)].m_pPage;
  }
  PAGE* GetWnd(const ITEMTYPE& type) const { return GetTabpg(GetIndex(type)); }
  bool Has(const ITEMTYPE& type) const { return GetIndex(type) >= 0; }
  size_t GetItems(std::vector<PAGE*>& out) const override {
    out.clear();
    for (const TABPGITEM& item : m_vPages) out.push_back(item.m_pPage);
    return out.size();
  }
  // The pointer goes into the vector and is invalid once a page is added or removed.
  const TABPGITEM* GetTabpgItem(int32_t index) const {
    return index < 0 || index >= int32_t(m_vPages.size()) ? nullptr : &m_vPages[size_t(index)];
  }
  const TABPGITEM* GetCurTabpgItem() const { return GetTabpgItem(m_nCur); }
  int32_t GetCurIndex() const { return m_nCur; }
  wxWindow* GetTabpgItemFocus(int32_t index) const {
    const TABPGITEM* item = GetTabpgItem(index);
    return item ? item->m_pFocus.get() : nullptr;
  }

  // ---- toolbars
  // 0 added or shown, 1 already shown, -1 the toolbar could not be made.
  int AddToolbar(const TOOLBARTYPE& type, bool recalc) {
    // A toolbar known from earlier is only marked visible again. With recalc false the caller can
    // change several toolbars and then lay them out once through RecalcToolbarView().
    auto it = m_mapToolbars.find(&type);
    if (it != m_mapToolbars.end()) {
      const bool was = it->second.m_bVisible;
      it->second.m_bVisible = true;
      if (recalc) RecalcToolbarView();
      return was ? 1 : 0;
    }
    auto bar = std::make_unique<CQVToolBar>(type.GetResourceID());
    // Before the window exists the bar is stored without a window, and OnCreateTabpg() completes
    // it. If creation fails, the map is left unchanged and the bar is deleted on return.
    if (this->GetHandle() && !CreateToolbar(type, *bar)) return -1;
    m_mapToolbars[&type] = {std::move(bar), true};
    if (recalc) RecalcToolbarView();
    return 0;
  }
  // 0 hidden, 1 already hidden, -1 unknown.
  int RemoveToolbar(const TOOLBARTYPE& type, bool recalc) {
    // Clears the flag but leaves the entry, the pages and the current view alone. ToggleToolbar()
    // is the one that moves to another view when the current one is no longer offered.
    auto it = m_mapToolbars.find(&type);
    if (it == m_mapToolbars.end()) return -1;
    if (!it->second.m_bVisible) return 1;
    it->second.m_bVisible = false;
    if (recalc) RecalcToolbarView();
    // Without this, back and forward could reach a view whose button has just been hidden.
    for (const ITEMTYPE* item : type.GetItemTypes()) this->HistoryRemoveItem(HISTORYITEM{item});
    return 0;
  }
  // Returns 0 for a toolbar already visible, where AddToolbar() would return 1.
  int ShowToolbar(const TOOLBARTYPE& type) { return HasToolbar(type) ? 0 : AddToolbar(type, true); }
  void ToggleToolbar(const TOOLBARTYPE& type) {
    if (!HasToolbar(type)) {
      AddToolbar(type, true);
      return;
    }
    RemoveToolbar(type, true);
    const ITEMTYPE* cur = GetCurPageItemType();
    // The current view may also be on another visible toolbar, and then it stays.
    if (cur && HasItemType(*cur)) return;
    // The first view shows, else the first page a shown toolbar offers.
    if (Select(ITEMTYPE::GetDefault()) >= 0) return;
    // A type without a page, or a refused selection, moves the search on. If every attempt fails,
    // the current page stays although no visible toolbar offers it.
    for (size_t i = 0; i < m_vPages.size(); ++i) {
      const ITEMTYPE& other = T::TypeOf(m_vPages[i].m_pPage);
      if (HasItemType(other) && Select(other) >= 0) return;
    }
  }
  bool HasToolbar(const TOOLBARTYPE& type) const {
    auto it = m_mapToolbars.find(&type);
    return it != m_mapToolbars.end() && it->second.m_bVisible;
  }
  bool HasItemType(const ITEMTYPE& item) const {
    for (const auto& [type, bar] : m_mapToolbars)
      if (bar.m_bVisible && type->HasItemType(item)) return true;
    return false;
  }
  size_t GetVisibleToolbarTypes(ToolbarTypes& out) const {
    out.clear();
    for (const auto& [type, bar] : m_mapToolbars)
      if (bar.m_bVisible) out.insert(type);
    return out.size();
  }
  // Searches all toolbars offered, whether visible or not; null when none holds the type.
  const TOOLBARTYPE* GetToolbarTypeFromItemType(const ITEMTYPE& item) const {
    ToolbarTypes offered;
    GetToolbarTypes(offered);
    for (const TOOLBARTYPE* type : offered)
      if (type->HasItemType(item)) return type;
    return nullptr;
  }
  // The n-th item type (from 1) over the visible toolbars or all offered.
  const ITEMTYPE* GetItemTypeFromAccelCode(unsigned n, bool visibleOnly) const {
    ToolbarTypes types;
    if (visibleOnly) GetVisibleToolbarTypes(types);
    else GetToolbarTypes(types);
    // Counting runs on across toolbars: with toolbars of 3 and 2 types, n = 4 gives the first type
    // of the second toolbar. Zero or a number past the end gives null.
    unsigned i = 0;
    for (const TOOLBARTYPE* type : types)
      for (const ITEMTYPE* item : type->GetItemTypes())
        if (++i == n) return item;
    return nullptr;
  }
  // Positions here start at 0, unlike the accelerator numbers, and cover visible toolbars only.
  // With visible toolbars of 3 and 2 types, the first type of the second is at 3. A type on no
  // visible toolbar gives -1.
  int32_t GetOrdinalPosition(const ITEMTYPE& item) const {
    ToolbarTypes types;
    GetVisibleToolbarTypes(types);
    int32_t i = 0;
    for (const TOOLBARTYPE* type : types)
      for (const ITEMTYPE* it : type->GetItemTypes()) {
        if (it->Is(item)) return i;
        ++i;
      }
    return -1;
  }
  int32_t GetCurrentOrdinalPosition() const { return GetCurPageItemType() ? GetOrdinalPosition(*GetCurPageItemType()) : -1; }
  // Gives the bound for the positions of GetOrdinalPosition(), which walks the same toolbars.
  size_t GetVisibleViewCount() const {
    size_t n = 0;
    for (const auto& [type, bar] : m_mapToolbars)
      if (bar.m_bVisible) n += type->GetItemTypes().size();
    return n;
  }
  // The window's children are about to go before the window does (its
  // toolbars with them): the toolbars are let go first.
  void ForgetToolbarWindows() {
    // Releasing the pointer leaves the deletion to the window; erasing the entry keeps later
    // layout or lookups from touching a dead bar. Bars without a window stay.
    for (auto it = m_mapToolbars.begin(); it != m_mapToolbars.end();) {
      if (it->second.m_pBar->GetHandle()) {
        it->second.m_pBar.release();
        it = m_mapToolbars.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Also returns hidden toolbars and ones not yet created; null means the type was never added or
  // has been forgotten.
  CQVToolBar* GetToolbar(const TOOLBARTYPE& type) const {
    auto it = m_mapToolbars.find(&type);
    return it == m_mapToolbars.end() ? nullptr : it->second.m_pBar.get();
  }

  // ---- layout
  void GetSizeInfo(wxPoint& toolbarOrigin, wxPoint& pageOrigin, wxSize& pageSize, int cx, int cy) const {
    // The margin is 2 pixels at 96 dpi, cut to a whole number after scaling. With a toolbar 28
    // high and a client of 800 by 600, the toolbars start at y = 2 and the pages at y = 32 with
    // size 800 by 568. At 144 dpi the margin is 3.
    const double s = CQVDpiInfo::getDpi(this) / 96.0;
    const int b = int(2 * s);
    int h = 0;
    // Only the default toolbar's height counts, so showing or hiding others does not move the
    // pages. Without that toolbar the height is 0.
    if (CQVToolBar* bar = GetToolbar(GetDfltToolbarType())) h = bar->GetBestSize().GetHeight();
    toolbarOrigin = wxPoint(0, b);
    pageOrigin = wxPoint(0, h + 2 * b);
    // A client shorter than the toolbar band gives height 0, not a negative one.
    pageSize = wxSize(cx, std::max(0, cy - h - 2 * b));
  }
  void GetTabpgRect(wxRect& rect) const {
    const wxSize client = this->GetClientSize();
    wxPoint bar, at;
    wxSize size;
    GetSizeInfo(bar, at, size, client.GetWidth(), client.GetHeight());
    rect = wxRect(at, size);
  }
  void RecalcToolbarView() {
    const wxSize client = this->GetClientSize();
    wxPoint bar, at;
    wxSize size;
    GetSizeInfo(bar, at, size, client.GetWidth(), client.GetHeight());
    RecalcToolbarView(bar);
  }
  // Places the visible bars from left to right in map order; a hidden one takes no width. Bars of
  // widths 120, 80 and 60 with the second hidden start at x = 0 and x = 120.
  void RecalcToolbarView(const wxPoint& origin) {
    int x = origin.x;
    bool shown = false;
    for (auto& [type, bar] : m_mapToolbars) {
      CQVToolBar* wnd = bar.m_pBar.get();
      if (!wnd->GetHandle()) continue;
      if (!bar.m_bVisible) {
        wnd->Hide();
        continue;
      }
      const wxSize best = wnd->GetBestSize();
      wnd->SetSize(x, origin.y, best.GetWidth(), best.GetHeight());
      x += best.GetWidth();
      if (!wnd->IsShown()) {
        wnd->Show();
        shown = true;
      }
    }
    // A toolbar shown again takes its buttons' states at once.
    if (shown)
      for (auto& [type, bar] : m_mapToolbars)
        if (bar.m_bVisible && bar.m_pBar->GetHandle()) bar.m_pBar->UpdateButtons();
  }
  void RecalcView() {
    const wxSize client = this->GetClientSize();
    RecalcView(client.GetWidth(), client.GetHeight());
  }
  void RecalcView(int cx, int cy) {
    wxPoint bar, at;
    wxSize size;
    GetSizeInfo(bar, at, size, cx, cy);
    RecalcToolbarView(bar);
    // Hidden pages are sized too, so a page fits when it is selected later. Pages not yet created
    // are sized by CreateOnDemand().
    for (TABPGITEM& item : m_vPages)
      if (item.m_pPage->IsCreated()) RecalPos(item.m_pPage, at, size);
  }
  void RecalcView(PAGE* page) {
    wxRect rect;
    GetTabpgRect(rect);
    RecalPos(page, rect.GetPosition(), rect.GetSize());
  }
  void RecalPos(PAGE* page, const wxPoint& at, const wxSize& size) {
    if (page && page->IsCreated()) page->SetSize(at.x, at.y, size.GetWidth(), size.GetHeight());
  }

  // ---- focus
  void SetTabpgItemFocus(int32_t index) {
    if (index < 0 || index >= int32_t(m_vPages.size())) return;
    TABPGITEM& item = m_vPages[size_t(index)];
    // Leaves the earlier remembered focus in place when the page is not on screen.
    if (!item.m_pPage->IsCreated() || !item.m_pPage->IsShown()) return;
    wxWindow* focus = wxWindow::FindFocus();
    const bool inside = focus && (focus == item.m_pPage || item.m_pPage->IsDescendant(focus));
    // Focus outside the page, or on a hidden window, clears the memory, and UpdateFocus() then
    // falls back to the page itself.
    item.m_pFocus = inside && focus->IsShown() ? focus : nullptr;
  }
  void SetTabpgItemFocus(PAGE* page) { SetTabpgItemFocus(GetIndex(page)); }
  void UpdateFocus() {
    const TABPGITEM* item = GetCurTabpgItem();
    if (!item || !item->m_pPage->IsCreated()) return;
    if (wxWindow* focus = item->m_pFocus.get()) focus->SetFocus();
    else item->m_pPage->SetFocus();
  }

  // ---- the history's hooks
  bool HistoryAllowGoTo(const HISTORYITEM& item) const override { return item.m_pType != nullptr; }
  // Back and forward come through Select() as well, so the current page can refuse to be left here
  // too.
  void HistorySelectItem(HISTORYITEM& item) override {
    if (item.m_pType) Select(*item.m_pType);
  }
  bool HistorySelectionChanging(unsigned) override { return true; }
  void HistorySelectionChanged(unsigned) override {}

  // ---- commands
  void OnViewBack() {
    if (this->HistoryAllowGoBack()) this->HistoryGoBack();
  }
  void OnViewForward() {
    if (this->HistoryAllowGoForward()) this->HistoryGoForward();
  }
  void OnViewPreviousView() { this->HistoryGoPrevious(); }
  void OnUpdateViewBack(wxUpdateUIEvent& e) { e.Enable(this->HistoryAllowGoBack()); }
  void OnUpdateViewForward(wxUpdateUIEvent& e) { e.Enable(this->HistoryAllowGoForward()); }
  void OnUpdateViewPreviousView(wxUpdateUIEvent& e) { e.Enable(this->HistoryHasMoreThanOneItem()); }
  // The visible view before / after the current one.
  void OnViewPrecedingView() { SelectOrdinal(GetCurrentOrdinalPosition() - 1); }
  // Past the last view nothing is found and the selection stays. If the current view is on no
  // visible toolbar, its position is -1 and this goes to position 0.
  void OnViewNextView() { SelectOrdinal(GetCurrentOrdinalPosition() + 1); }
  // Sends the command the button itself would send, so handlers bound on the window see the same
  // event in both cases. The number counts over all offered toolbars, hidden ones included.
  virtual void OnItemView(unsigned n) {
    const ITEMTYPE* item = GetItemTypeFromAccelCode(n, false);
    if (!item) return;
    wxCommandEvent cmd(wxEVT_MENU, int(item->GetCmdID()));
    cmd.SetEventObject(this);
    this->ProcessWindowEvent(cmd);
  }
  void OnItemView1() { OnItemView(1); }
  void OnItemView9() { OnItemView(9); }
  bool OnUpdateItemView(unsigned n) const { return GetItemTypeFromAccelCode(n, false) != nullptr; }
  bool OnUpdateItemView1() const { return OnUpdateItemView(1); }
  bool OnUpdateItemView9() const { return OnUpdateItemView(9); }
  void OnUpdateToolbarDflt(wxUpdateUIEvent& e) {
    e.Enable(false);
    e.Check(true);
    e.SetText(wxString::FromUTF8(GetDfltToolbarType().GetLabel()));
  }
  // Whether a context menu asked for comes from the toolbar band: one of
  // the toolbars (they pass it up), or the window itself above its pages.
  bool IsToolbarBandEvent(const wxContextMenuEvent& e) const {
    for (const auto& [type, bar] : m_mapToolbars)
      if (e.GetEventObject() == bar.m_pBar.get()) return true;
    if (e.GetEventObject() != this) return false;
    // wxDefaultPosition marks a menu asked for by keyboard; with no point to test, it counts as
    // the band.
    if (e.GetPosition() == wxDefaultPosition) return true;
    wxRect pages;
    GetTabpgRect(pages);
    // The event's point is in screen coordinates and the page area in client ones. With pages
    // starting at 32, a click at client y = 20 is on the band and one at 40 is not.
    return this->ScreenToClient(e.GetPosition()).y < pages.GetTop();
  }
  // A right click on the toolbar band opens the window's toolbar menu,
  // filled by the window first; its commands come to the window.
  void OnToolbarContextMenu(wxContextMenuEvent& e) {
    const int32_t id = GetMenuResourceID();
    std::unique_ptr<wxMenu> menu = id < 0 || !IsToolbarBandEvent(e) ? nullptr : QVLoadPopupMenu(uint32_t(id));
    if (!menu) {
      e.Skip();
      return;
    }
    OnPrePopupMenu(menu.get());
    SetPopupMenu(menu.get(), true);
    // PopupMenu() returns once the menu is closed, so the menu can be freed at the end of this
    // method.
    this->wxWindow::PopupMenu(menu.get(), this->ScreenToClient(QVContextMenuPoint(this, e.GetPosition())));
  }
  // After the item 6120, the offered toolbars other than the default.
  void BuildToolbarMenu(wxMenu* menu) {
    size_t pos = 0;
    // A menu without the default toolbar's item is left as it is.
    if (!menu || !menu->FindChildItem(ID_TOOLBAR_DFLT, &pos)) return;
    ++pos;
    // Clears the entries up to the next separator, so filling the same menu again adds no
    // duplicates. The position does not advance, because each removal moves the next item into it.
    while (pos < menu->GetMenuItemCount() && !menu->FindItemByPosition(pos)->IsSeparator())
      menu->Destroy(menu->FindItemByPosition(pos));
    ToolbarTypes offered;
    GetToolbarTypes(offered);
    for (const TOOLBARTYPE* type : offered)
      if (type->IsNot(GetDfltToolbarType()))
        menu->Insert(pos++, int(type->GetCmdID()), wxString::FromUTF8(type->GetLabel()));
  }

 protected:
  // Makes and loads a toolbar; a failure is recorded and false returned.
  bool CreateToolbar(const TOOLBARTYPE& type, CQVToolBar& bar) {
    // The toolkit's window ids stop below the platform's toolbar id.
    bool made = bar.Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND) &&
                bar.LoadToolBar(type.GetResourceID()) != 0;
    // Loading is tried only after the window was created, and either failure ends here. The caller
    // must then not keep the bar as usable.
    if (!made) {
      CQVMsg::Get().DisplayMessage(MSGTYPE::ERR,
                                   QVFormatMessage("Failed to create/load %1!s! toobar", {type.GetLabel()}).c_str(),
                                   "Create Toolbar", 0, "CreateToolbar", nullptr);
      return false;
    }
    bar.SetOwner(this);
    const TOOLBARDISPLAY& display = type.GetDefaultDisplay();
    if (display.HasText()) {
      std::vector<std::string> texts;
      for (const ITEMTYPE* item : type.GetItemTypes()) texts.push_back(item->GetDisplayName());
      bar.SetDisplay(display, texts);
    }
    return true;
  }
  void CreateOnDemand(PAGE* page) {
    // Creation waits until the window is shown. Callers therefore cannot assume that the page
    // exists afterwards and test IsCreated().
    if (!page || page->IsCreated() || !this->IsShown()) return;
    wxRect rect;
    GetTabpgRect(rect);
    if (CreatePage(page, rect)) RecalPos(page, rect.GetPosition(), rect.GetSize());
  }
  // A family may say how its pages are made and kept (T::CreatePage,
  // T::SavePage); by default the page's own Create and SaveSilentUpdates.
  bool CreatePage(PAGE* page, const wxRect& rect) {
    if constexpr (requires { T::CreatePage(page, this, rect); }) return T::CreatePage(page, this, rect);
    else return page->Create(this, rect);
  }
  static long SavePage(PAGE* page) {
    if constexpr (requires { T::SavePage(page); }) return T::SavePage(page);
    else return page->SaveSilentUpdates();
  }

 private:
  // Walks the visible toolbars in the order GetOrdinalPosition() uses, so a position from there
  // leads back to the same type. Negative or too large positions are ignored.
  void SelectOrdinal(int32_t n) {
    if (n < 0) return;
    ToolbarTypes types;
    GetVisibleToolbarTypes(types);
    int32_t i = 0;
    for (const TOOLBARTYPE* type : types)
      for (const ITEMTYPE* item : type->GetItemTypes())
        if (i++ == n) {
          Select(*item);
          return;
        }
  }
  void OnSizeEvent(wxSizeEvent& e) {
    // Skipping lets other size handlers run as well.
    e.Skip();
    if (!this->IsIconized()) RecalcView();
  }
  bool IsIconized() const { return false; }
  // The fixed ids are tried first, then the buttons of the pages held. An item type that has no
  // page is not matched, and its command is skipped to other handlers.
  void OnCommandEvent(wxCommandEvent& e) {
    switch (e.GetId()) {
      case ID_TOOLBAR_DFLT: OnToolbarDflt(); return;
      case ID_PREVIOUS_VIEW: OnViewPreviousView(); return;
      case ID_PRECEDING_VIEW:
        if (AllowPreviousNextView()) {
          OnViewPrecedingView();
          return;
        }
        break;
      case ID_NEXT_VIEW:
        if (AllowPreviousNextView()) {
          OnViewNextView();
          return;
        }
        break;
      default: break;
    }
    // An item type's button shows its page.
    for (const TABPGITEM& item : m_vPages)
      if (int(T::TypeOf(item.m_pPage).GetCmdID()) == e.GetId()) {
        Select(T::TypeOf(item.m_pPage));
        return;
      }
    e.Skip();
  }
  void OnUpdateEvent(wxUpdateUIEvent& e) {
    const int32_t pos = GetCurrentOrdinalPosition();
    switch (e.GetId()) {
      case ID_TOOLBAR_DFLT: OnUpdateToolbarDflt(e); return;
      case ID_PREVIOUS_VIEW: OnUpdateViewPreviousView(e); return;
      case ID_PRECEDING_VIEW:
        if (!AllowPreviousNextView()) break;
        e.Enable(pos > 0);
        return;
      case ID_NEXT_VIEW:
        if (!AllowPreviousNextView()) break;
        // The first test rules out position -1. With 5 visible views, position 3 enables the
        // command and position 4, the last, disables it.
        e.Enable(pos >= 0 && size_t(pos + 1) < GetVisibleViewCount());
        return;
      default: break;
    }
    for (const TABPGITEM& item : m_vPages)
      if (int(T::TypeOf(item.m_pPage).GetCmdID()) == e.GetId()) {
        e.Enable(true);
        // Just the current page's button is checked, so the buttons act as a radio group across
        // all toolbars.
        e.Check(item.m_pPage == GetCurrent());
        return;
      }
    e.Skip();
  }

  // The comparison used here also orders ToolbarTypes, so the bars on screen, the accelerator
  // numbers and the ordinal positions follow one order.
  std::map<const TOOLBARTYPE*, tagToolbar, TypePtrLess<TOOLBARTYPE>> m_mapToolbars;
  // Kept in the order the pages were added, which is independent of the toolbar order.
  std::vector<TABPGITEM> m_vPages;
  // Index into m_vPages, or -1 when no page is current; code that inserts or erases pages has to
  // keep it in step.
  int32_t m_nCur = -1;
};
