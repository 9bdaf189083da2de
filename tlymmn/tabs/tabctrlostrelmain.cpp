/*
 * Runs the main tab strip: it opens, selects and closes tabs, and keeps one kind of tab, the
 * explorer tab, in step with the tree. A tree selection reaches that tab through SetNode, which
 * either updates the shown page or has the host open a page of the right kind. Pages may refuse to
 * give up their contents, so closing and node changes ask them first and report a nonzero code on
 * refusal. Selecting or deleting a tab also moves the lower pane's log to match. Menu commands act
 * on the effective popup tab, while drops are judged from the shared drag state in m_drag.
 */
#include "tlymmn/tabs/tabctrlostrelmain.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>

#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/tabs/tabresources.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

std::string MenuText(uint32_t id) {
  std::string s;
  QVLoadString(id, s);
  return s;
}

// "%1!d!" and "%2!s!" filled in.
std::string FormatItem(const char* pattern, int n, const std::string& text) {
  std::string out = pattern;
  // The search resumes after the inserted value, so a value that contains its own key is not
  // expanded again and the loop ends.
  auto put = [&](const char* key, const std::string& value) {
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
      out.replace(at, std::char_traits<char>::length(key), value);
  };
  // The number goes in first, so a text that happens to hold "%1!d!" keeps it. With "&%1!d!
  // %2!s!", 3 and "Orders" the result is "&3 Orders".
  put("%1!d!", std::to_string(n));
  put("%2!s!", text);
  return out;
}

}  // namespace

CTabCtrlOstrelMain::CTabCtrlOstrelMain(IOstrelTabHost* host)
    : MXQVToolbarParent<CTabCtrlOstrel>(host), CQVItemHistory<tagNodeHistoryItem>(10, ID_HISTORY_FIRST, ID_HISTORY_LAST, 0) {
  RegisterTabResources();
  SetBoldSelected(true);
}

CTabCtrlOstrelMain::~CTabCtrlOstrelMain() {
  // The host must drop its reference to this window as a drop target before the window goes away.
  if (m_pHost) m_pHost->RevokeDropTarget(this);
  if (m_pToolBar) m_pToolBar->Destroy();
  m_pToolBar = nullptr;
  HistoryClear();
  ClearToolTips();
}

// Only a failing base Create makes this return false. A toolbar that can't be built is reported
// and left out, so the other methods have to cope with a null m_pToolBar.
bool CTabCtrlOstrelMain::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!CTabCtrlOstrel::Create(parent, id, pos, size)) return false;
  // When wxWidgets is set to send update events to specified windows only, this style is what lets
  // the strip receive them.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
  auto* bar = new CQVToolBar(IDR_TOOLBAR);
  if (!bar->Create(this, int(IDR_TOOLBAR), wxDefaultPosition, wxDefaultSize, wxAUI_TB_PLAIN_BACKGROUND) ||
      !bar->LoadToolBar(IDR_TOOLBAR)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create main tab toobar", "Create Toolbar", 0,
                                 "PreSubclassWindow");
    // A bar that already has a native window must go through Destroy. One that never got a window
    // is an ordinary heap object and is deleted directly.
    if (bar->GetHandle()) bar->Destroy();
    else delete bar;
  } else {
    m_pToolBar = bar;
    m_pToolBar->SetOwner(this);
    m_pToolBar->SetButtonStyleDropDown(uint32_t(ID_ACTIVE_TABS));
    m_pToolBar->Realize();
    // No texts of its own: the button's string gives its tip.
    m_tips.ApplyToToolBar(this, m_pToolBar);
    // The bar starts hidden, and ShowActiveTabsButton brings it up once there is more than one
    // tab.
    m_pToolBar->Hide();
    m_pToolBar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [this](wxAuiToolBarEvent&) { ShowActiveTabsMenu(); });
    m_pToolBar->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) {
      if (e.GetId() == ID_ACTIVE_TABS) ShowActiveTabsMenu();
      else e.Skip();
    });
  }
  Bind(wxEVT_LEFT_DCLICK, &CTabCtrlOstrelMain::OnDoubleClick, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    // Placement reads the first tab's rectangle, so it waits until the size event has been handled
    // by the other handlers.
    CallAfter([this] { PlaceToolBar(); });
  });
  Bind(QVEVT_BUSY_BEGIN, [this](CQVBusyEvent&) { Refresh(); });
  Bind(QVEVT_BUSY_END, [this](CQVBusyEvent&) { Refresh(); });
  if (m_pHost) m_pHost->RegisterDropTarget(this);
  return true;
}

// ---- sizes and the toolbar

int CTabCtrlOstrelMain::GetMinHeight() { return QVWndScaleText(this, 120); }
int CTabCtrlOstrelMain::GetMinWidth() { return QVWndScaleText(this, 75); }

// Puts the bar at the right end of the strip, as high as the first tab. With a client width of 400
// and a best width of 24 it starts at x 376. Without a tab there is no rectangle to align to, so
// nothing happens.
void CTabCtrlOstrelMain::PlaceToolBar() {
  if (!m_pToolBar || GetItemCount() == 0) return;
  const wxRect first = GetItemRect(0);
  wxSize size = m_pToolBar->GetBestSize();
  size.y = first.height;
  m_pToolBar->SetSize(GetClientSize().x - size.x, first.y, size.x, size.y);
}

// Width to keep free of tabs at the right end: the bar's best width while it is shown, otherwise
// 0.
int CTabCtrlOstrelMain::GetStripReserve() const {
  return m_pToolBar && m_pToolBar->IsShown() ? m_pToolBar->GetBestSize().x : 0;
}

void CTabCtrlOstrelMain::ShowActiveTabsButton() {
  if (!m_pToolBar) return;
  // One tab needs no list.
  const bool show = GetItemCount() != 1 && GetItemCount() != 0;
  // The visibility changes before LayoutTabs, because GetStripReserve depends on whether the bar
  // is shown. Tabs are laid out again only when the visibility flips, which keeps frequent calls
  // from the update handler cheap.
  if (show != m_pToolBar->IsShown()) {
    m_pToolBar->Show(show);
    LayoutTabs();
    Refresh();
  }
  PlaceToolBar();
}

// Runs with the new tab already counted. The first tab gives the button its size, and the control
// is shown again after OnPreDeleteItem hid it with the last tab.
void CTabCtrlOstrelMain::OnInsertItem(int32_t index, IOstrelTabpg* page, NODE*) {
  if (GetItemCount() == 1 && m_pToolBar) {
    const int edge = QVGetSystemMetric(QVMetric::EdgeCy, this);
    // The button is the tab height less three edges, for example 24 - 3 * 2 = 18, and at least 1
    // for very low tabs.
    const int side = std::max(1, GetItemRect(0).height - 3 * edge);
    m_pToolBar->SetButtonSize(side, 1);
    PlaceToolBar();
    if (page && page->GetWnd()) page->GetWnd()->Show();
    Show();
  }
  (void)index;
  ShowActiveTabsButton();
}

// ---- queries

NODE* CTabCtrlOstrelMain::GetNode(int32_t index) const {
  IOstrelTabpg* page = GetTabpg(index);
  return page ? page->GetNode() : nullptr;
}

// False for a null node and for a node without an FCD, so callers that need a node must test for
// it separately.
bool CTabCtrlOstrelMain::IsNodeClosing(const NODE* node) const {
  return node && node->GetFcd() && node->GetFcd()->IsClosing();
}

bool CTabCtrlOstrelMain::AllowClose(int32_t index) { return IsValidTab(index); }

bool CTabCtrlOstrelMain::IsActive(int32_t index) {
  IOstrelTabpg* page = GetTabpg(index);
  return page && page->IsActive();
}

// True as soon as one of the visible tabs has an active page.
bool CTabCtrlOstrelMain::IsActive() {
  for (int32_t i : GetVisibleItems())
    if (IsActive(i)) return true;
  return false;
}

// True when the lower pane is absent, has no window or is hidden, since its messages can't be seen
// then even for the current tab.
bool CTabCtrlOstrelMain::IsShowRequiresAttentionIfCurSel() {
  CTabCtrlOstrelLower* lower = m_pHost ? m_pHost->GetTabCtrlLower() : nullptr;
  return !lower || !lower->GetHandle() || !lower->IsShown();
}

// Builds the title from the current page, and falls back to the given text when there is no page,
// no page title or no node.
std::string CTabCtrlOstrelMain::GetTitle(const std::string& text) {
  IOstrelTabpg* page = GetTabpg();
  if (!page) return text;
  const std::string title = page->GetTitle();
  if (title.empty()) return text;
  NODE* node = page->GetNode();
  if (!node) return text;
  const std::string name = page->GetName();
  std::string out;
  // Below a root the parts are root title, name and page title, joined by TITLE_SEP, and an empty
  // name is left out together with its separator. A root, or a node without an FCD, starts with
  // the page name instead.
  if (node->GetFcd() && !node->IsCmpRoot()) {
    node->GetCmpRootTitle(out);
    if (!name.empty()) out += std::string(TITLE_SEP) + name;
  } else {
    out = name;
  }
  return out + TITLE_SEP + title;
}

// ---- closing

int32_t CTabCtrlOstrelMain::CloseTab(int32_t index, uint32_t flags) {
  // Returns 0 once the tab is deleted, -1 for a negative index, or the page's own nonzero code
  // when it refuses, in which case the tab stays.
  if (index < 0) return -1;
  IOstrelTabpg* page = GetTabpg(index);
  if (page) {
    // A page that is going to prompt is brought to the front first, so the user sees what the
    // question is about.
    if (page->IsCloseQueryPrompt() && index != GetCurSel()) SelectTab(index);
    const int32_t refused = page->CloseQuery();
    if (refused != 0) return refused;
  }
  // The page is looked up again because tabs may have moved while CloseQuery ran. The passed index
  // serves when the lookup finds nothing.
  DeleteItem(GetItem(page, false) >= 0 ? GetItem(page, false) : index, flags);
  if (!(flags & DI_NO_REPAINT)) {
    Refresh();
    Update();
  }
  return 0;
}

// A page that has no tab gives a negative index, which the other overload answers with -1.
int32_t CTabCtrlOstrelMain::CloseTab(IOstrelTabpg* page) { return CloseTab(GetItem(page, false), 0); }

// Prepares the strip for losing a tab. A nonzero result comes from SetNode and means that the page
// of the tab to be selected next refused the tree's node.
int32_t CTabCtrlOstrelMain::OnPreDeleteItem(int32_t index, bool selected) {
  if (GetItemCount() == 1) {
    Hide();
    return 0;
  }
  // The tree may have moved on while the next tab was in the background, so that tab receives the
  // tree's selection before it is shown. The test for prev >= 0 matters because SetNode reads -1
  // as the current tab.
  const int32_t prev = GetPreviousSelection(index, true);
  if (selected && prev >= 0 && prev != index) return SetNode(m_pHost ? m_pHost->GetTreeSelected() : nullptr, prev, 0);
  return 0;
}

void CTabCtrlOstrelMain::OnDeleteItem(int32_t index, uint32_t flags) {
  const tagTabItem* item = GetTabItem(index);
  if (!item) return;
  // Bit 1 moves the lower pane's log to a neighbouring tab. Bit 2 makes the pages get OnDetach
  // before the host closes them.
  const bool wasCurrent = flags & 1;
  const bool notCurrent = flags & 2;
  CWndOstrelMsg* msg = nullptr;
  if (m_pHost && m_pHost->GetTabCtrlLower()) msg = m_pHost->GetTabCtrlLower()->GetWndMsg();
  // The record is still in the list at index; the strip has one tab less.
  const int32_t remaining = int32_t(GetItemCount()) - 1;
  if (wasCurrent && msg) {
    if (remaining == 0) {
      msg->ShowLogTask(nullptr);
      msg->Select(LOGPANE_TYPE::TASK);
    } else {
      // The deleted record still takes up its index, so the right neighbour is index + 1. Of three
      // tabs, deleting 1 leaves remaining at 2 and picks 2, while deleting the last, 2, picks 1.
      const int32_t neighbour = index < remaining ? index + 1 : index - 1;
      CWndOstrelLogTask* pane = GetWndLogTask(neighbour);
      msg->ShowLogTask(pane);
      if (!pane) msg->Select(LOGPANE_TYPE::TASK);
    }
  }
  IOstrelTabpg* own = item->m_pPage;
  // The page lets go of the log pane it shares with this tab record, but a different pane set on
  // the page is left alone.
  if (own && own->GetWndLogTask() == item->m_pLogTask) own->SetWndLogTask(nullptr);
  // Iterates over a copy, since closing a page can change the record's own list. The tab's own
  // page is skipped here and closed last.
  for (IOstrelTabpg* page : std::vector<IOstrelTabpg*>(item->m_vPages)) {
    if (page == own) continue;
    if (page->GetWndLogTask() == item->m_pLogTask) page->SetWndLogTask(nullptr);
    if (notCurrent) page->OnDetach();
    if (m_pHost) m_pHost->Close(page);
  }
  // The history belongs to the explorer tab and ends with it.
  if (item->m_viewType.browser) HistoryClear();
  if (own) {
    if (notCurrent) own->OnDetach();
    if (m_pHost) m_pHost->Close(own);
  }
  // The record is still counted here, so whether the button is needed can be decided only after
  // the deletion has finished.
  CallAfter([this] { ShowActiveTabsButton(); });
}

void CTabCtrlOstrelMain::OnDetachTab(IOstrelTabpg* page) {
  if (m_pHost) m_pHost->Close(page);
}

// History entries hold plain NODE pointers. They must be gone before the node is, or building a
// history menu would read a dead node.
int32_t CTabCtrlOstrelMain::OnCloseNode(NODE* node) {
  RemoveHistoryIf([&](const tagNodeHistoryItem& e) { return e.m_pNode == node; });
  return CTabCtrlOstrel::OnCloseNode(node);
}

void CTabCtrlOstrelMain::OnDeleteNode(const std::vector<NODE*>& nodes) {
  for (NODE* node : nodes) OnCloseNode(node);
}

// Drops every history entry that shares the root's FCD, not just the root itself. When the root
// has no FCD, no entry matches and no tab is closed.
void CTabCtrlOstrelMain::OnCloseCmpRoot(NODE* root) {
  if (!root) return;
  COstrelFcd* fcd = root->GetFcd();
  RemoveHistoryIf([&](const tagNodeHistoryItem& e) { return e.m_pNode && fcd && e.m_pNode->GetFcd() == fcd; });
  if (fcd) OnCloseFcd(fcd);
}

// The index -1 stands for the current tab, which takes up whatever the tree selects once the root
// is gone.
void CTabCtrlOstrelMain::OnCmpRootCloseComplete() { SetNode(m_pHost ? m_pHost->GetTreeSelected() : nullptr, -1, 0); }

// ---- the explorer tab and the tree

const SYNCID& CTabCtrlOstrelMain::KindFor(int32_t tab, NODE* node) const {
  // With no node the explorer tab counts as showing the root kind, so a cleared selection can
  // still reach a root page.
  if (!node) return SYNCID::CMPDBMSROOT_FCD;
  return node->GetSyncID(GetItemViewID(tab));
}

// Makes an explorer tab show a node; -1 means the current tab. A result of 1 means a page refused
// and the tab keeps its contents. The result 0 covers success, tabs that don't follow the tree,
// and a refusal in the current tab that was settled by moving the tree back.
int32_t CTabCtrlOstrelMain::SetNode(NODE* node, int32_t index, uint32_t flags) {
  // A node that is being closed must not be shown, so the tab is cleared as for no selection, and
  // without the question that flag 1 asks for.
  if (IsNodeClosing(node)) {
    node = nullptr;
    flags = 0;
  }
  if (index == -1) index = GetCurSel();
  if (index < 0) return 0;
  const tagTabItem* item = GetTabItem(index);
  if (!item || !item->m_viewType.browser || !item->m_bViewTab) return 0;
  const SYNCID& kind = KindFor(index, node);
  IOstrelTabpg* page = item->m_pPage;
  const bool current = index == GetCurSel();
  if (page && page->GetSyncID().GetID() == kind.GetID() && page->IsBrowser()) {
    // A background tab is asked in any case, the current one only with flag 1, as OnTcnSelChange
    // passes it. The question is skipped when the page already shows the node or has nothing to
    // prompt about.
    if ((!current || (flags & 1)) && !page->IsEffectivelySet(node) && page->IsCloseQueryPrompt() && page->CloseQuery() != 0)
      return 1;
    page->OnTreeViewSelectionChange(node);
    if (node) HistoryAddItem(tagNodeHistoryItem{node}, 0);
    RefreshLabel(index);
    return 0;
  }
  // A null node can clear a page of the matching kind above, but gives nothing to open when the
  // kind differs.
  if (!node || !m_pHost) return 0;
  const VIEWID& view = *item->m_viewType.view;
  const bool browsable = m_pHost->IsBrowsable(kind);
  const uint32_t openFlags = current ? 32 : 0;
  if (browsable) {
    // A page of the wanted kind may already be open. If it shows the node it is simply brought in,
    // and the page shown until now is told that browsing has left it.
    if (IOstrelTabpg* open = m_pHost->GetOpen(kind)) {
      if (open->IsEffectivelySet(node)) {
        m_pHost->OpenData(node, view, browsable, openFlags, -1);
        if (page && page->IsBrowser()) page->OnBrowseOther();
        RefreshLabel(index);
        return 0;
      }
      // The open page won't give up its contents. A background tab reports that to the caller,
      // while the current tab sends the tree back to the page's own node and shows that node, so
      // tree and tab agree again.
      if (open->IsCloseQueryPrompt() && open->CloseQuery() != 0) {
        if (!current) return 1;
        NODE* own = open->GetNode();
        if (own) m_pHost->SelectTreeNode(own);
        m_pHost->OpenData(own, view, browsable, openFlags, -1);
        RefreshLabel(index);
        return 0;
      }
    }
  }
  m_pHost->OpenData(node, view, browsable, openFlags, -1);
  if (page && page->IsBrowser()) page->OnBrowseOther();
  return 0;
}

// Asks the current page whether the tree may leave its node. The answer is true when the page
// isn't concerned: no explorer tab, no item, or an item of another kind, for which SetNode works
// with a different page.
bool CTabCtrlOstrelMain::AllowTreeViewSelectionChange(NODE* item) {
  const int32_t cur = GetCurSel();
  const tagTabItem* tab = GetTabItem(cur);
  if (!tab || !tab->m_viewType.browser || !tab->m_bViewTab || !tab->m_pPage || !item) return true;
  IOstrelTabpg* page = tab->m_pPage;
  if (KindFor(cur, item).GetID() != page->GetSyncID().GetID() || !page->IsBrowser()) return true;
  return page->AllowTreeViewSelectionChange(item);
}

int32_t CTabCtrlOstrelMain::OnTcnSelChanging() { return CTabCtrlOstrel::OnTcnSelChanging(); }

// Brings the surroundings in line with the newly selected tab: first the lower pane's log, then,
// for an explorer tab, the tree.
void CTabCtrlOstrelMain::OnTcnSelChange() {
  if (GetCurSel() < 0) return;
  CTabCtrlOstrel::OnTcnSelChange();
  CTabCtrlOstrelLower* lower = m_pHost ? m_pHost->GetTabCtrlLower() : nullptr;
  if (lower && lower->GetWndMsg()) {
    CWndOstrelLogTask* pane = GetWndLogTask(GetCurSel());
    lower->GetWndMsg()->ShowLogTask(pane);
    if (!pane) lower->GetWndMsg()->Select(LOGPANE_TYPE::TASK);
  }
  IOstrelTabpg* page = GetTabpg();
  // The tree selection can change while another tab is in front. The page is then offered the new
  // node with flag 1, and if it refuses, the tree returns to the page's node.
  if (IsBrowser() && page && m_pHost) {
    NODE* selected = m_pHost->GetTreeSelected();
    if (selected && selected != page->GetNode()) {
      if (SetNode(selected, GetCurSel(), 1) != 0 && page->GetNode()) m_pHost->SelectTreeNode(page->GetNode());
    }
  }
}

// Runs when one page takes the place of another; the same page twice is ignored. Either page may
// be null.
void CTabCtrlOstrelMain::OnShowTab(IOstrelTabpg* old, IOstrelTabpg* page, bool browsing) {
  if (old == page) return;
  // While browsing, the item type chosen on the old page is carried over to the new one. Both must
  // be of the four listed kinds and have a current type, and the new page must both support and
  // contain that type.
  if (old && page && browsing && IsBrowser()) {
    auto schemaKind = [](const IOstrelTabpg* p) {
      const uint32_t id = p->GetSyncID().GetID();
      return id == SYNCID::CMPTABLE_FCD.GetID() || id == SYNCID::CMPTABLELS_FCD.GetID() ||
             id == SYNCID::CMPDBMSROOT_FCD.GetID() || id == SYNCID::CMPFOLDER_FCD.GetID();
    };
    const MAIN_VIEW* type = old->GetCurItemType();
    if (schemaKind(old) && schemaKind(page) && type && page->GetCurItemType() && page->IsEitherSupported(*type) &&
        page->HasItemType(*type))
      page->SelectItemType(*type);
  }
  if (page) page->OnShowTab();
  // The shown view's two-sided query pane, else its where-clause pane, is
  // the SQL pane's result set; without one the SQL pane shows its own.
  if (CTabCtrlOstrelLower* lower = m_pHost ? m_pHost->GetTabCtrlLower() : nullptr) {
    CWndOstrelDual* dual = nullptr;
    if (auto* tabpg = dynamic_cast<CWndOstrelTabpg*>(page)) {
      dual = tabpg->GetWndDualQuery();
      if (!dual) dual = tabpg->GetWndDualWcl();
    }
    lower->SetSQLWnd(dual);
  }
}

// ---- the tab list and the history menus

void CTabCtrlOstrelMain::BuildWindowMenu(wxMenu* menu, bool markPopup, int atMost) {
  // Rebuilds the tab entries behind the ID_SELECT_TAB_FIRST item, which stands for the first tab
  // and must already be in the menu. Everything after it is removed, so nothing else may follow it
  // there.
  if (!menu) return;
  const int at = GetMenuItemPosition(menu, ID_SELECT_TAB_FIRST);
  if (at < 0) return;
  while (int(menu->GetMenuItemCount()) > at + 1) menu->Destroy(menu->FindItemByPosition(size_t(at) + 1));
  const int n = int(GetItemCount());
  const int limit = atMost > 48 ? ID_MORE_TABS : ID_SELECT_TAB_FIRST + atMost;
  const int end = std::min(ID_SELECT_TAB_FIRST + n, limit);
  // The first tab has its item already, so this starts at the second. With 13 tabs and atMost 10
  // it appends nine, making ten, and the last line reads "(Next 3 Item(s) not shown)". "Item" is a
  // filler that OnUpdateSelectTab replaces.
  for (int id = ID_SELECT_TAB_FIRST + 1; id < end; ++id) menu->Append(id, "Item");
  const int listed = limit - ID_SELECT_TAB_FIRST;
  if (n > listed) {
    const std::string more = FormatItem("(Next %1!d! Item(s) not shown)", n - listed, "");
    menu->Append(ID_MORE_TABS, wxString::FromUTF8(more));
  }
  if (markPopup) SetPopupMenu(menu, true);
}

// Gives one entry its label, state and mark. In a menu not marked as popup, the update of the
// first entry also rebuilds the list, so the later entries exist by the time they are updated.
void CTabCtrlOstrelMain::OnUpdateSelectTab(wxMenu* menu, int id) {
  if (!menu) return;
  if (id == ID_SELECT_TAB_FIRST && !IsPopupMenu(menu)) BuildWindowMenu(menu, false, 10);
  wxMenuItem* item = menu->FindChildItem(id);
  if (!item) return;
  const int32_t tab = id - ID_SELECT_TAB_FIRST;
  std::string text;
  GetItemText(tab, text);
  if (text.size() > 256) text.resize(256);
  if (NODE* node = GetNode(tab)) node->GetDisplayName(text, 0);
  std::string label;
  // Numbers in labels count from 1. The tab at 0 named "Orders" becomes "&1 Orders" with the key
  // text "Ctrl+1", the tab at 2 becomes "&3 Orders", and popup menus show the name alone.
  if (GetItemCount() == 0)
    label = "<no tabs>";
  else if (IsPopupMenu(menu) && !text.empty())
    label = FormatItem("%2!s!", tab + 1, text);
  else if (id == ID_SELECT_TAB_FIRST)
    label = FormatItem("&%1!d! %2!s!", tab + 1, text) + "\t" + FormatItem("Ctrl+%1!d!", tab + 1, text);
  else
    label = FormatItem("&%1!d! %2!s!", tab + 1, text);
  if (!item->IsCheckable() && IsValidTab(tab)) {
    // A radio mark needs a checkable item; the menu keeps its place.
    const int pos = GetMenuItemPosition(menu, id);
    menu->Destroy(item);
    item = menu->InsertCheckItem(size_t(pos), id, wxString::FromUTF8(label));
  }
  item->SetItemLabel(wxString::FromUTF8(label));
  item->Enable(IsValidTab(tab));
  if (item->IsCheckable()) item->Check(tab == GetCurSel());
}

// Lists the tabs below the button, or at the left under the strip when the button is hidden, and
// selects the one picked. A dismissed menu gives no id in the range, so nothing is selected.
void CTabCtrlOstrelMain::ShowActiveTabsMenu() {
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_ACTIVE_TABS_MENU, 0);
  if (!menu) return;
  BuildWindowMenu(menu.get(), true, 48);
  // BuildWindowMenu has marked the menu as popup by now, which keeps the first update from
  // rebuilding it with ten entries. Ids without an item return early.
  for (int id = ID_SELECT_TAB_FIRST; id <= ID_SELECT_TAB_LAST; ++id) OnUpdateSelectTab(menu.get(), id);
  wxPoint at(0, GetTabHeight());
  if (m_pToolBar && m_pToolBar->IsShown()) at = wxPoint(m_pToolBar->GetPosition().x, m_pToolBar->GetRect().GetBottom());
  const int cmd = TrackMenu(menu.get(), at);
  if (cmd >= ID_SELECT_TAB_FIRST && cmd <= ID_SELECT_TAB_LAST) SelectTab(cmd - ID_SELECT_TAB_FIRST);
}

// Returns true even without a node, with the text left empty.
bool tagNodeHistoryItem::GetMenuText(std::string& text) const {
  text.clear();
  if (m_pNode) m_pNode->GetDisplayName(text, 0);
  return true;
}

void CTabCtrlOstrelMain::InsertItemHistoryMenu(wxMenu* menu) { HistoryInsertMenu(menu); }

namespace {
std::function<wxRect()>& HistoryAnchor() {
  // Created on first use and shared by all callers, so a newly set anchor replaces the previous
  // one.
  static std::function<wxRect()> anchor;
  return anchor;
}
}  // namespace

void CTabCtrlOstrelMain::SetHistoryAnchor(std::function<wxRect()> anchor) { HistoryAnchor() = std::move(anchor); }

// The anchor gives the button's rectangle in screen coordinates, and the menu opens one pixel
// below it. With no anchor, or an empty rectangle for a button that isn't there, the menu opens
// under the strip at the left.
wxPoint CTabCtrlOstrelMain::GetHistoryMenuPoint() {
  if (HistoryAnchor())
    if (const wxRect button = HistoryAnchor()(); !button.IsEmpty())
      return ScreenToClient(wxPoint(button.GetLeft(), button.GetBottom() + 1));
  return wxPoint(0, GetTabHeight());
}

void CTabCtrlOstrelMain::ShowHistoryMenu() {
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_HISTORY_MENU, 0);
  if (!menu) return;
  InsertItemHistoryMenu(menu.get());
  const int cmd = TrackMenu(menu.get(), GetHistoryMenuPoint());
  // The command's distance from ID_HISTORY_FIRST is the history index, and it is tested before use
  // because an entry's node may no longer be reachable.
  if (cmd >= ID_HISTORY_FIRST && cmd <= ID_HISTORY_LAST && HistoryAllowSetCurrent(unsigned(cmd - ID_HISTORY_FIRST)))
    HistorySetCurrent(unsigned(cmd - ID_HISTORY_FIRST));
}

// An entry can be visited only while its node still has an item in the tree, since
// HistorySelectItem works by selecting it there.
bool CTabCtrlOstrelMain::HistoryAllowGoTo(const tagNodeHistoryItem& entry) const {
  return entry.m_pNode && m_pHost && m_pHost->HasTreeItem(entry.m_pNode);
}

void CTabCtrlOstrelMain::HistorySelectItem(tagNodeHistoryItem& entry) {
  if (m_pHost) m_pHost->SelectTreeNode(entry.m_pNode);
}

// ---- the context menu

void CTabCtrlOstrelMain::OnPrePopupMenu(wxMenu* menu) {
  // A menu that comes up during a drag from this strip is left unchanged.
  if (GetDrag().m_data.IsValid() && IsDragSource()) return;
  const int32_t tab = GetEffectivePopupItem();
  int explore = GetMenuItemPosition(menu, ID_EXPLORE);
  // Tracks the last position filled, so both blocks line up under ID_EXPLORE. With that item at 2,
  // the separator goes to 3, Back to 4, Forward to 5 and Up to 6, and the schedules follow at 7
  // and 8.
  int below = explore;
  if (explore >= 0 && IsBrowser(tab)) {
    menu->InsertSeparator(size_t(++below));
    menu->Insert(size_t(++below), ID_BACK_MENU, wxString::FromUTF8(MenuText(IDS_BACK)));
    menu->Insert(size_t(++below), ID_FORWARD_MENU, wxString::FromUTF8(MenuText(IDS_FORWARD)));
    menu->Insert(size_t(++below), ID_UP_ONE_LEVEL, wxString::FromUTF8(MenuText(IDS_UP_ONE_LEVEL)));
  }
  NODE* node = GetNode(tab);
  if (node && m_pHost && explore >= 0) {
    // The menu takes ownership of the submenu on insertion, hence the release. If the host has no
    // schedules to add, the unique_ptr frees the empty one.
    auto sub = std::make_unique<wxMenu>();
    if (m_pHost->InsertSchedulesMenu(node, sub.get(), 0)) {
      menu->InsertSeparator(size_t(++below));
      menu->Insert(size_t(++below), wxID_ANY, "Schedules", sub.release());
    }
  }
  IOstrelTabpg* page = GetTabpg(tab);
  // Looked up after the insertions above, which may have shifted it.
  const int start = GetMenuItemPosition(menu, ID_START);
  if (page && page->AllowRecompare() && start >= 0)
    menu->Insert(size_t(start) + 1, ID_RECOMPARE,
                 wxString::FromUTF8(MenuText(IDS_RECOMPARE) + "\t" + MenuText(IDS_RECOMPARE_KEY)));
}

// ---- commands

void CTabCtrlOstrelMain::OnTabTaskStart() {
  if (IOstrelTabpg* page = GetTabpg(GetEffectivePopupItem())) page->OnCmd(ID_START_PAGE);
}

bool CTabCtrlOstrelMain::OnUpdateTabTaskStart() {
  IOstrelTabpg* page = GetTabpg(GetEffectivePopupItem());
  return page && page->OnUpdateCmd(ID_START_PAGE);
}

namespace {
// The page whose node Add To Tree (Add Here in the tree) adds: a shown page.
CWndOstrelTabpg* AddToTreePage(IOstrelTabpg* page) {
  // Null for a missing or hidden window and for a window of another class, so callers need just
  // one test.
  wxWindow* wnd = page ? page->GetWnd() : nullptr;
  return wnd && wnd->IsShown() ? dynamic_cast<CWndOstrelTabpg*>(wnd) : nullptr;
}
}  // namespace

// Acts on the effective popup tab, which need not be the current one. True means the id is handled
// here, even when its conditions fail and nothing happens; other ids go to the base class.
bool CTabCtrlOstrelMain::OnCommand(int id) {
  const int32_t tab = GetEffectivePopupItem();
  IOstrelTabpg* page = GetTabpg(tab);
  NODE* node = GetNode(tab);
  switch (id) {
    case ID_RECOMPARE:
      if (page) page->OnCmd(ID_RECOMPARE_PAGE);
      return true;
    case CWndOstrelTabpg::ID_ADD_TO_TREE:
      // A kind that adds items of its own (a list's selection) does so;
      // any other page adds the node its tab shows.
      if (page && page->OnUpdateCmd(id)) page->OnCmd(id);
      else if (CWndOstrelTabpg* own = AddToTreePage(page)) own->OnAddToTree(node);
      return true;
    case ID_OPEN_IN_NEW_TAB:
      if (page && IsBrowser(tab) && page->AllowOpenInNewTab()) page->OpenInNewTab();
      return true;
    case ID_EXPLORE:
      if (node && !IsBrowser(tab) && !IsNodeClosing(node) && m_pHost) m_pHost->Explore(node);
      return true;
    case ID_COPY:
      if (node && node->AllowCopy()) {
        if (m_pHost) m_pHost->CopyNodeToClipboard(node);
        std::string text;
        GetItemText(tab, text);
        if (wxTheClipboard->Open()) {
          // The clipboard takes ownership of the data object, so it is not deleted here.
          wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
          wxTheClipboard->Close();
        }
      }
      return true;
    case ID_CLOSE:
    case ID_CLOSE_TAB:
    case ID_CLOSE_DOCUMENT:
      OnCloseTab();
      return true;
    case ID_CLOSE_TAB_RIGHT:
      OnCloseTabToTheRight();
      return true;
    case ID_CLOSE_BUT_EXPLORER:
      OnCloseTabButExplorer();
      return true;
    case ID_CLOSE_OTHERS:
      OnCloseTabOthers();
      return true;
    case ID_BACK:
    case ID_BACK_MENU:
      if (HistoryAllowGoBack()) HistoryGoBack();
      return true;
    case ID_FORWARD:
    case ID_FORWARD_MENU:
      if (HistoryAllowGoForward()) HistoryGoForward();
      return true;
    case ID_RECENT_ITEMS:
      ShowHistoryMenu();
      return true;
    case ID_UP_ONE_LEVEL:
      if (node && node->GetParentNode() && m_pHost) m_pHost->SelectTreeNode(node->GetParentNode());
      return true;
    case ID_ACTIVE_TABS:
      ShowActiveTabsMenu();
      return true;
    case ID_SCHEDULE_DETACH:
      return true;
    case ID_SCHEDULE_OPEN:
    case ID_SCHEDULE_RUN:
    case ID_SCHEDULE_STOP:
    case ID_SCHEDULE_SUSPEND:
    case ID_SCHEDULE_COPY_NAME:
    case ID_SCHEDULE_COPY_RUN:
    case ID_SCHEDULE_RUN_TO_MSG:
      if (m_pHost) m_pHost->OnScheduleCmd(node, id);
      return true;
    default:
      break;
  }
  if (id >= ID_SELECT_TAB_FIRST && id <= ID_SELECT_TAB_LAST) {
    SelectTab(id - ID_SELECT_TAB_FIRST);
    return true;
  }
  if (id >= ID_HISTORY_FIRST && id <= ID_HISTORY_LAST) {
    if (HistoryAllowSetCurrent(unsigned(id - ID_HISTORY_FIRST))) HistorySetCurrent(unsigned(id - ID_HISTORY_FIRST));
    return true;
  }
  return CTabCtrlOstrel::OnCommand(id);
}

namespace {
// The submenu the updated menu item opens, null when it opens none.
wxMenu* UpdatedSubMenu(const wxUpdateUIEvent& event) {
  // The event comes from a menu or from some other control such as a toolbar. In the latter case
  // the cast gives null, and so does the result.
  const wxMenu* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
  const wxMenuItem* item = menu ? menu->FindChildItem(event.GetId()) : nullptr;
  return item && item->IsSubMenu() ? item->GetSubMenu() : nullptr;
}
}  // namespace

// Mirrors the conditions of OnCommand, so a command changed there needs the same change here. Page
// commands look at the effective popup tab.
bool CTabCtrlOstrelMain::OnUpdateCommand(wxUpdateUIEvent& event) {
  const int id = event.GetId();
  wxMenu* sub = UpdatedSubMenu(event);
  const int32_t tab = GetEffectivePopupItem();
  IOstrelTabpg* page = GetTabpg(tab);
  NODE* node = GetNode(tab);
  // The history follows the explorer tab, so its commands are enabled only while that tab is the
  // current one.
  const bool explorerCurrent = IsBrowser(GetCurSel());
  switch (id) {
    case ID_RECOMPARE:
      event.Enable(page && page->OnUpdateCmd(ID_RECOMPARE_PAGE));
      return true;
    case CWndOstrelTabpg::ID_ADD_TO_TREE: {
      CWndOstrelTabpg* own = AddToTreePage(page);
      event.Enable((page && page->OnUpdateCmd(id)) || (own && own->OnUpdateAddToTree(node)));
      return true;
    }
    case ID_OPEN_IN_NEW_TAB:
      event.Enable(page && IsBrowser(tab) && page->AllowOpenInNewTab());
      return true;
    case ID_EXPLORE:
      event.Enable(!IsBrowser(tab) && node && !IsNodeClosing(node));
      return true;
    case ID_COPY:
      event.Enable(node && node->AllowCopy());
      return true;
    case ID_CLOSE:
    case ID_CLOSE_TAB:
    case ID_CLOSE_DOCUMENT:
      event.Enable(OnUpdateCloseTab());
      return true;
    case ID_CLOSE_TAB_RIGHT:
      event.Enable(OnUpdateCloseTabToTheRight());
      return true;
    case ID_CLOSE_BUT_EXPLORER:
      event.Enable(OnUpdateCloseTabButExplorer());
      return true;
    case ID_CLOSE_OTHERS:
      event.Enable(OnUpdateCloseTabOthers());
      return true;
    case ID_BACK:
    case ID_BACK_MENU: {
      const bool enable = explorerCurrent && HistoryAllowGoBack();
      event.Enable(enable);
      // Back as a submenu lists the history to go back to.
      if (sub && enable) {
        while (sub->GetMenuItemCount()) sub->Destroy(sub->FindItemByPosition(0));
        // The submenu is emptied and given a single entry with the first history id before the
        // history is inserted. The list is thus fresh on each update.
        sub->Append(ID_HISTORY_FIRST, "(No Item History)");
        InsertItemHistoryMenu(sub);
      }
      return true;
    }
    case ID_FORWARD:
    case ID_FORWARD_MENU:
      event.Enable(explorerCurrent && HistoryAllowGoForward());
      return true;
    case ID_RECENT_ITEMS:
      event.Enable(explorerCurrent && HistoryHasMoreThanOneItem());
      return true;
    case ID_UP_ONE_LEVEL:
      event.Enable(tab == GetCurSel() && IsBrowser(tab) && node && node->GetParentNode());
      return true;
    case ID_ACTIVE_TABS:
      event.Enable(GetItemCount() >= 1);
      // The update event doubles as a regular check that the button's visibility fits the number
      // of tabs.
      ShowActiveTabsButton();
      return true;
    case ID_SCHEDULE_DETACH:
    case ID_SCHEDULE_COPY_NAME:
    case ID_SCHEDULE_RUN_TO_MSG:
      // These three need a schedule just as opening does, so they share the test of
      // ID_SCHEDULE_OPEN.
      event.Enable(m_pHost && m_pHost->OnUpdateScheduleCmd(node, ID_SCHEDULE_OPEN));
      return true;
    case ID_SCHEDULE_OPEN:
    case ID_SCHEDULE_RUN:
    case ID_SCHEDULE_STOP:
    case ID_SCHEDULE_SUSPEND:
    case ID_SCHEDULE_COPY_RUN:
      // An item that opens the schedules submenu is left as it is.
      if (id == ID_SCHEDULE_OPEN && sub) return true;
      event.Enable(m_pHost && m_pHost->OnUpdateScheduleCmd(node, id));
      return true;
    default:
      break;
  }
  if (id >= ID_SELECT_TAB_FIRST && id <= ID_SELECT_TAB_LAST) {
    event.Enable(IsValidTab(id - ID_SELECT_TAB_FIRST));
    if (IsValidTab(id - ID_SELECT_TAB_FIRST)) event.Check(id - ID_SELECT_TAB_FIRST == GetCurSel());
    return true;
  }
  if (id >= ID_HISTORY_FIRST && id <= ID_HISTORY_LAST) {
    const int n = id - ID_HISTORY_FIRST;
    // The current entry stays enabled as well, so that its check mark doesn't appear on a greyed
    // item.
    event.Enable(explorerCurrent && (HistoryAllowSetCurrent(unsigned(n)) || HistoryIsCurrent(unsigned(n))));
    event.Check(HistoryIsCurrent(unsigned(n)));
    return true;
  }
  return CTabCtrlOstrel::OnUpdateCommand(event);
}

// Attention messages refresh the label of the tab concerned and return 0, or -1 when no tab
// belongs to them. Messages not handled here go to the base class.
int CTabCtrlOstrelMain::OnTabMsg(const COstrelTabEvent& event) {
  if (const tagTabAttention* a = event.GetAttention()) {
    int32_t tab = GetItem(a->page, true);
    // A message page without a tab of its own can still be traced to one through the task. The
    // test for a non-null page keeps two null pointers from counting as a match.
    CTabCtrlOstrelLower* lower = m_pHost ? m_pHost->GetTabCtrlLower() : nullptr;
    // The lower pane's message page holds the task logs of every tab.
    if (tab < 0 && lower && a->page && a->page == static_cast<IOstrelTabpg*>(lower->GetWndMsg()) && a->task)
      tab = GetItemFromLogTask(a->task);
    if (tab < 0) return -1;
    RefreshLabel(tab);
    return 0;
  }
  if (event.GetMsg() == COstrelTabEvent::WM_CUR_ITEM_CHANGED) {
    Refresh();
    return 0;
  }
  return CTabCtrlOstrel::OnTabMsg(event);
}

void CTabCtrlOstrelMain::OnDoubleClick(wxMouseEvent& event) {
  event.Skip();
  const int32_t tab = HitTest(event.GetPosition());
  if (tab >= 0 && IsBrowser(tab)) OnCommand(ID_OPEN_IN_NEW_TAB);
}

// ---- drag and drop

bool CTabCtrlOstrelMain::SetDragData(DragData& data, int32_t tab) {
  // Cleared before the check, so a failed call leaves no data of an earlier drag behind.
  data.Clear();
  if (!IsValidTab(tab)) return false;
  return data.Set(*this, tab);
}

bool CTabCtrlOstrelMain::IsCtrlDown() const {
  // A value of 0 or more overrides the keyboard, with 0 meaning not pressed. A negative value
  // reads the real key.
  return m_nCtrlDown >= 0 ? m_nCtrlDown != 0 : wxGetKeyState(WXK_CONTROL);
}

NODE* CTabCtrlOstrelMain::DragNode(const DragData& data) const { return data.GetNode(); }

// An FCD counts as one item whatever else the data holds. Otherwise there must be exactly one node
// or exactly one row.
bool CTabCtrlOstrelMain::IsOneItem(const DragData& data) const {
  std::list<NODE*> nodes;
  if (data.GetFcd()) return true;
  if (data.GetNodes(nodes) == 1) return true;
  return data.m_vRows.size() == 1;
}

bool CTabCtrlOstrelMain::IsApplicableDropData(const DragData& data) {
  if (data.m_pTabs == this && data.m_nTab >= 0 && data.m_pSource == this) return true;
  std::list<NODE*> nodes;
  return data.GetFcd() || data.GetNodes(nodes) > 0 || !data.m_vRows.empty();
}

// For a drag from this strip, dropping on a tab is a copy, and between tabs just the explorer tab
// with Ctrl held copies; the rest are moves. Data from elsewhere is copied if it has any content.
bool CTabCtrlOstrelMain::IsDragCopy() {
  const DragData& data = GetDrag().m_data;
  if (IsDragSource()) {
    if (m_drag.m_nDropTab >= 0) return true;
    return IsBrowser(data.m_nTab) && IsCtrlDown();
  }
  std::list<NODE*> nodes;
  return data.GetFcd() || data.GetNodes(nodes) > 0 || !data.m_vRows.empty();
}

// Decides whether a drop would have an effect. There are two targets: on a tab, when m_nDropTab is
// set, or into the gap beside the insertion mark.
bool CTabCtrlOstrelMain::AllowDrop(bool copy) {
  const DragData& data = GetDrag().m_data;
  const bool fromHere = IsDragSource() && data.m_pTabs == this;
  const int32_t mark = m_drag.m_nInsertMark;
  const bool after = m_drag.m_bInsertAfter;
  if (m_drag.m_nDropTab >= 0) {
    NODE* target = GetNode(m_drag.m_nDropTab);
    // Dropping a tab on itself, or on a tab that shows the same node, would change nothing.
    if (fromHere && copy) return data.m_nTab != m_drag.m_nDropTab && GetNode(data.m_nTab) != target;
    if (!IsOneItem(data) || !copy) return false;
    NODE* node = DragNode(data);
    return node != target;
  }
  if (mark < 0) return false;
  if (fromHere) {
    const int32_t from = data.m_nTab;
    if (copy) return IsBrowser(from);
    // A move that leaves the tab where it is.
    if (mark == from) return false;
    // Both sides of the dragged tab lead back to its own place. For tab 2, the gaps after 1 and
    // before 3 are refused, like either side of tab 2 itself.
    if (after && mark == from - 1) return false;
    if (!after && mark == from + 1) return false;
    return true;
  }
  // Several items are accepted as a copy without the checks below, which compare a single node.
  if (!IsOneItem(data)) return copy;
  if (!copy) return false;
  NODE* node = DragNode(data);
  // The neighbours on the insertion side already showing the node.
  const int32_t other = after ? mark + 1 : mark - 1;
  for (int32_t t : {mark, other})
    if (IsValidTab(t) && node && GetNode(t) == node && !IsBrowser(t)) return false;
  if (node && m_pHost) {
    // A node that already has a tab would end up where it is if dropped beside that tab, so those
    // gaps are refused, as for a move.
    const int32_t open = m_pHost->GetOpenTab(node);
    if (open >= 0) {
      if (mark == open) return false;
      if (after && mark == open - 1) return false;
      if (!after && mark == open + 1) return false;
    }
  }
  return true;
}

// Turns the mark into the index to insert before, with -1 for no mark and for the end of the
// strip.
int32_t CTabCtrlOstrelMain::GetDropInsertPos() const {
  if (m_drag.m_nInsertMark < 0) return -1;
  if (!m_drag.m_bInsertAfter) return m_drag.m_nInsertMark;
  // With four tabs, after 1 gives 2, while after 3 would give 4, which is past the last tab and
  // becomes -1.
  const int32_t pos = m_drag.m_nInsertMark + 1;
  return pos >= int32_t(GetItemCount()) ? -1 : pos;
}

int32_t CTabCtrlOstrelMain::OnDrop(bool copy) {
  // Copied, because opening nodes or moving tabs may change the drag state while this is still
  // using it.
  const DragData data = GetDrag().m_data;
  const bool fromHere = IsDragSource() && data.m_pTabs == this;
  if (m_drag.m_nInsertMark >= 0 && m_drag.m_nDropTab < 0) {
    const int32_t pos = GetDropInsertPos();
    if (fromHere) {
      if (copy) {
        NODE* node = GetNode(data.m_nTab);
        // An explorer tab stays where it is when copied; its node is opened in a tab at the
        // position instead.
        return node && m_pHost ? m_pHost->OpenNodes({node}, ON_AT_POSITION, pos) : 0;
      }
      // Before the tab at the position, or at the end.
      return MoveTab(data.m_nTab, pos) >= 0 ? 1 : 0;
    }
    std::list<NODE*> list;
    data.GetNodes(list);
    std::vector<NODE*> nodes(list.begin(), list.end());
    return !nodes.empty() && m_pHost ? m_pHost->OpenNodes(nodes, ON_AT_POSITION, pos) : 0;
  }
  if (m_drag.m_nDropTab >= 0) {
    // For a drag from this strip the node is read from the dragged tab, otherwise from the drag
    // data. The node is then explored, and a node that is closing is ignored with the result 0.
    NODE* node = fromHere ? GetNode(data.m_nTab) : DragNode(data);
    if (node && !IsNodeClosing(node) && m_pHost) return m_pHost->Explore(node) >= 0 ? 1 : 0;
  }
  return 0;
}
