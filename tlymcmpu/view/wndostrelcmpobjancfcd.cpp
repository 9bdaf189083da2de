/*
 * Shows a schema-object comparison as a window of pages and drives it by command ids. Creation
 * makes the comparison tree page and up to two script pages, one per side, and binds a handler and
 * a state handler to the window's commands. A view command first makes sure the view's toolbar is
 * shown and then selects its page; the toolbar commands toggle. Node, log and browser changes are
 * passed on to the pages, while questions such as busy or saving go to the current page. The
 * window deletes the pages it made itself, so their pointers are also dropped from the search
 * targets before they go.
 */
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/controls/qvwnd.h"
#include "qvcomu/helpers/qvfittext.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/tabs/tabevent.h"
#include "tlymmn/tabs/wndostrelitemscript.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// The maker is shared by every window and is empty until SetScriptPageMaker fills it. Being a
// function-local static, it is built at its first use, whatever the order in which other statics
// are initialized.
CWndOstrelCmpObjAncFcd::ScriptPageMaker& ScriptMaker() {
  static CWndOstrelCmpObjAncFcd::ScriptPageMaker maker;
  return maker;
}

// The text of a string resource, or the fallback when it has none.
std::string Res(uint32_t id, const char* fallback) {
  std::string text;
  return QVLoadString(id, text) ? text : std::string(fallback);
}

// BuildItemViewMenu gives these views fixed entries at the end of the menu, and OnItemView refuses
// them by number. Both use this one test, so a view left out of the numbered entries cannot be
// reached by a number either.
bool IsExcludedFromItemMenu(const MAIN_VIEW& view) {
  return view.Is(MAIN_VIEW::Items) || view.Is(MAIN_VIEW::Scripts0) || view.Is(MAIN_VIEW::Scripts1);
}

}  // namespace

// OnCreate reads the maker when a window is created, so a new one has no effect on windows that
// already have their script pages.
void CWndOstrelCmpObjAncFcd::SetScriptPageMaker(ScriptPageMaker maker) { ScriptMaker() = std::move(maker); }

// Called by the constructor of each window, but the work runs once per process. An entry is added
// where the lookup finds none, so a resource that is already registered keeps its own text, menu,
// buttons or image.
void CWndOstrelCmpObjAncFcd::RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct Str {
      uint32_t id;
      const char* text;
    } strings[] = {{IDS_ITEMS_KEY, "Ctrl+Shift+I"},          {IDS_SCRIPTS0_KEY, "Ctrl+Shift+Y"},
                   {IDS_SCRIPTS1_KEY, "Ctrl+Shift+K"},       {IDS_CLOSE_VIEWS, "Close %1!s! Views"},
                   {IDS_CLOSE_VIEW_OF, "Close %1!s! View"},  {IDS_CLOSE_VIEW, "Close View"},
                   {IDS_CLOSE_VIEW_KEY, "Ctrl+Shift+Q"}};
    for (const Str& s : strings) {
      std::string have;
      if (!QVLoadString(s.id, have)) QVRegisterString(s.id, s.text);
    }
    if (!QVLoadPopupMenu(uint32_t(IDR_MENU_TOOLBAR)))
      QVRegisterMenu(uint32_t(IDR_MENU_TOOLBAR),
                     {tagQVMenuItemDef{0, "Toolbar",
                                       {tagQVMenuItemDef{ID_FILTER_ON, "Filter On", {}},
                                        tagQVMenuItemDef{},
                                        tagQVMenuItemDef{CQVWndItemTabpgToolBar<TITEMTABPAGECmpObjAncFcd>::ID_TOOLBAR_DFLT,
                                                         "Default", {}, true}}}});
    // One button per view of each toolbar, in the toolbar's order.
    for (const TOOLBARTYPE_CMP* type : TOOLBARTYPE_CMP::GetRows()) {
      QVToolBarDef have;
      if (QVLoadToolBar(type->GetResourceID(), have)) continue;
      QVToolBarDef buttons;
      // The buttons carry the views' own command ids, the ids BindCommands binds state handlers
      // to, so button and menu item share one enabled and checked state.
      for (const MAIN_VIEW* view : type->GetItemTypes()) buttons.push_back(view->GetCmdID());
      QVRegisterToolBar(type->GetResourceID(), buttons);
    }
    struct Image {
      const MAIN_VIEW* view;
      QVIconNames icons;
    } images[] = {
        {&MAIN_VIEW::Contents, {"x-office-document", "text-x-generic"}},
        {&MAIN_VIEW::DataType, {"preferences-desktop-font", "text-x-generic"}},
        {&MAIN_VIEW::Items, {"view-list", "format-justify-fill"}},
        {&MAIN_VIEW::Col, {"view-grid", "x-office-spreadsheet"}},
        {&MAIN_VIEW::PK, {"dialog-password", "emblem-important"}},
        {&MAIN_VIEW::Index, {"edit-find", "system-search"}},
        {&MAIN_VIEW::FKIn, {"insert-link", "go-jump"}},
        {&MAIN_VIEW::CheckConstraint, {"emblem-ok", "object-select", "emblem-default"}},
        {&MAIN_VIEW::Trigger, {"media-playback-start", "system-run"}},
        {&MAIN_VIEW::FKOut, {"go-jump", "insert-link"}},
        {&MAIN_VIEW::Priv, {"system-users", "emblem-shared"}},
        {&MAIN_VIEW::PCol, {"format-justify-left", "view-list"}},
        {&MAIN_VIEW::Scripts0, {"text-x-script", "document-edit"}},
        {&MAIN_VIEW::Scripts1, {"text-x-script", "document-edit"}},
    };
    for (const Image& image : images)
      if (!QVHasCommandImage(image.view->GetCmdID())) QVRegisterCommandImage(image.view->GetCmdID(), image.icons);
  });
}

CWndOstrelCmpObjAncFcd::CWndOstrelCmpObjAncFcd(COstrelCmpObjAncFcd* fcd) : Base(fcd, nullptr), m_pFcd(fcd) {
  RegisterResources();
}

// After DestroyWindow the page pointers are null and this call does nothing; it matters for a
// window that is deleted without it.
CWndOstrelCmpObjAncFcd::~CWndOstrelCmpObjAncFcd() { DeletePages(); }

// Takes the pointers into a local list and clears the members first, so that code called during
// the removal finds no page that is about to go. This also makes a second call harmless, which
// DestroyWindow and the destructor rely on.
void CWndOstrelCmpObjAncFcd::DeletePages() {
  std::vector<CWndOstrelTabpg*> pages = {m_pWndCmpTree, m_pWndItemScript[0], m_pWndItemScript[1]};
  m_pWndCmpTree = nullptr;
  m_pWndItemScript[0] = m_pWndItemScript[1] = nullptr;
  for (CWndOstrelTabpg* page : pages) {
    if (!page) continue;
    // A page that never became an item, or has already been removed as one, has an index below 0
    // and is just destroyed and deleted.
    if (GetIndex(page) >= 0) RemoveItem(GetIndex(page));
    // The search targets are bare pointers, so they must be dropped before the page is deleted.
    // Erasing one that is already gone does nothing.
    m_setSearch.erase(page);
    std::erase(m_vSearch, static_cast<wxWindow*>(page));
    // A page's window leaves its item before the object goes.
    if (auto* base = dynamic_cast<CWndOstrelBase*>(page)) base->DestroyWindow();
    delete page;
  }
}

// The pages and search toolbars are children of this window, so they go while it still stands; the
// base destroys the window last.
void CWndOstrelCmpObjAncFcd::DestroyWindow() {
  DeletePages();
  // The search toolbars are children of the window.
  DeleteSearchToolbars(true);
  ForgetToolbarWindows();
  Base::DestroyWindow();
}

// The low bit of side picks the page, so 0 and 1 are the sides. The result is null without a page,
// and also when the registered maker supplied a page of another class.
CWndOstrelItemScript* CWndOstrelCmpObjAncFcd::GetWndItemScript(int side) const {
  return dynamic_cast<CWndOstrelItemScript*>(m_pWndItemScript[side & 1]);
}

COstrelFcd* CWndOstrelCmpObjAncFcd::GetFcd() const { return m_pFcd ? m_pFcd->GetFcd() : nullptr; }

// Answers whether the page is still an item of this window: the same pointer without its const
// when it is, null otherwise.
CWndOstrelTabpg* CWndOstrelCmpObjAncFcd::GetWndbase(const CWndOstrelTabpg* page) const {
  return page && GetIndex(page) >= 0 ? const_cast<CWndOstrelTabpg*>(page) : nullptr;
}

// ---- creation

bool CWndOstrelCmpObjAncFcd::Create() {
  // A repeated call is a success and leaves the existing window alone.
  if (IsCreated()) return true;
  if (!m_pCreateParent) return Base::Create();
  // wxWidgets takes Hide before creation as a wish to be created hidden, so the window does not
  // flash up before it is shown as a page.
  Hide();
  return CreateOnDemand(m_pCreateParent, wxRect());
}

// OnInitWnd returns nothing, so a failure of OnCreate travels through m_bCreateFailed. The flag is
// cleared before the window is made, so an earlier failure cannot spoil a new attempt, and read
// afterwards.
bool CWndOstrelCmpObjAncFcd::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  m_bCreateFailed = false;
  if (!CWndOstrelTabpg::CreateOnDemand(parent, rect)) return false;
  return !m_bCreateFailed;
}

void CWndOstrelCmpObjAncFcd::OnInitWnd() {
  // On failure the base's initialization and the node's toolbars are skipped, since the pages they
  // would work on are not there.
  if (OnCreate() < 0) {
    m_bCreateFailed = true;
    return;
  }
  Base::OnInitWnd();
  // The node's remembered toolbars.
  OnNodeChanged(GetNode());
}

// Returns 0, or -1 when the tab control or the comparison tree page cannot be made. A missing
// script page is no failure: its pointer stays null, and the code that uses it tests for that.
int CWndOstrelCmpObjAncFcd::OnCreate() {
  if (!OnCreateTabpg()) return -1;
  BindCommands();
  wxRect rect;
  GetTabpgRect(rect);
  // The tree is null without a comparison or when the comparison's tree is of another class; the
  // page is made all the same and gets the null.
  auto* tree = m_pFcd ? dynamic_cast<COstrelCmpTree*>(m_pFcd->GetCmpTree()) : nullptr;
  m_pWndCmpTree = new CWndOstrelCmpTree(tree, m_pFcd);
  if (!m_pWndCmpTree->CreateOnDemand(this, rect)) {
    // The page is not an item yet, so it is deleted right here and the pointer cleared; otherwise
    // DeletePages would delete it a second time.
    delete m_pWndCmpTree;
    m_pWndCmpTree = nullptr;
    return -1;
  }
  SetItemTabpg(m_pWndCmpTree, 0);
  AddWndBase(m_pWndCmpTree);
  for (int side = 0; side < 2; ++side) {
    // The side travels in the lowest bit of the flags: side 0 leaves SCRIPT_PAGE_FLAGS as it is,
    // side 1 sets that bit.
    const uint32_t flags = SCRIPT_PAGE_FLAGS | uint32_t(side);
    // A registered maker decides for both sides: when it returns null, that side has no script
    // page, and the built-in one is not tried. The built-in page needs both the side's script
    // executor and its result set.
    if (const ScriptPageMaker& maker = ScriptMaker()) {
      m_pWndItemScript[side] = maker(this, side, flags);
    } else if (m_pFcd && m_pFcd->GetExecuteScript(side) && m_pFcd->GetResultSet(side)) {
      m_pWndItemScript[side] =
          new CWndOstrelItemScript(m_pFcd->GetExecuteScript(side), m_pFcd->GetResultSet(side), this, this, flags);
    }
    // CreateOnDemand is called here for the tree page alone, so OnViewToolbarScripts and
    // OnRsOidChange ask IsCreated before they use a script page.
    if (m_pWndItemScript[side]) SetItemTabpg(m_pWndItemScript[side], 0);
  }
  return 0;
}

// OnCmd and OnUpdateCmd send their events through these bindings too, so a command bound here
// works the same from a menu, a toolbar or a direct call.
void CWndOstrelCmpObjAncFcd::BindCommands() {
  auto command = [this](int id, auto fn) {
    // The member pointer is captured by value because the handler runs long after the helper and
    // its arguments are gone.
    Bind(wxEVT_MENU, [this, fn](wxCommandEvent&) { (this->*fn)(); }, id);
  };
  command(ID_VIEW_CONTENTS, &CWndOstrelCmpObjAncFcd::OnViewContents);
  command(ID_VIEW_CMPTREE, &CWndOstrelCmpObjAncFcd::OnViewCmpTree);
  command(ID_VIEW_SCRIPTS0, &CWndOstrelCmpObjAncFcd::OnViewScripts0);
  command(ID_VIEW_SCRIPTS1, &CWndOstrelCmpObjAncFcd::OnViewScripts1);
  command(ID_TOOLBAR_FKOUT, &CWndOstrelCmpObjAncFcd::OnViewToolbarCmpTableFKOut);
  command(ID_TOOLBAR_PRIV, &CWndOstrelCmpObjAncFcd::OnViewToolbarCmpTablePriv);
  command(ID_TOOLBAR_ITEMS, &CWndOstrelCmpObjAncFcd::OnViewToolbarItems);
  command(ID_TOOLBAR_SCRIPTS0, &CWndOstrelCmpObjAncFcd::OnViewToolbarScripts0);
  command(ID_TOOLBAR_SCRIPTS1, &CWndOstrelCmpObjAncFcd::OnViewToolbarScripts1);
  command(ID_CLOSE_VIEW_TOOLBAR, &CWndOstrelCmpObjAncFcd::OnCloseViewToolbar);
  command(ID_VIEW_BACK, &CWndOstrelCmpObjAncFcd::OnViewBack);
  command(ID_VIEW_FORWARD, &CWndOstrelCmpObjAncFcd::OnViewForward);
  // The nine ids must be consecutive, as the view number is the distance from the first id plus
  // one: ID_ITEM_VIEW_1 + 3 selects view 4.
  for (int id = ID_ITEM_VIEW_1; id <= ID_ITEM_VIEW_9; ++id)
    Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnItemView(unsigned(id - ID_ITEM_VIEW_1 + 1)); }, id);

  auto update = [this](int id, auto fn) {
    Bind(wxEVT_UPDATE_UI, [this, fn](wxUpdateUIEvent& e) { (this->*fn)(e); }, id);
  };
  update(ID_VIEW_CONTENTS, &CWndOstrelCmpObjAncFcd::OnUpdateViewContents);
  update(ID_VIEW_CMPTREE, &CWndOstrelCmpObjAncFcd::OnUpdateViewCmpTree);
  update(ID_VIEW_SCRIPTS0, &CWndOstrelCmpObjAncFcd::OnUpdateViewScripts0);
  update(ID_VIEW_SCRIPTS1, &CWndOstrelCmpObjAncFcd::OnUpdateViewScripts1);
  update(ID_TOOLBAR_FKOUT, &CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarCmpTableFKOut);
  update(ID_TOOLBAR_PRIV, &CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarCmpTablePriv);
  update(ID_TOOLBAR_ITEMS, &CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarItems);
  update(ID_TOOLBAR_SCRIPTS0, &CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarScripts0);
  update(ID_TOOLBAR_SCRIPTS1, &CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarScripts1);
  update(ID_CLOSE_VIEW_TOOLBAR, &CWndOstrelCmpObjAncFcd::OnUpdateCloseViewToolbar);
  update(ID_VIEW_BACK, &CWndOstrelCmpObjAncFcd::OnUpdateViewBack);
  update(ID_VIEW_FORWARD, &CWndOstrelCmpObjAncFcd::OnUpdateViewForward);
  // The other views are there when their pages are.
  for (const MAIN_VIEW* view : MAIN_VIEW::GetValues()) {
    const int id = int(view->GetCmdID());
    // These four have state handlers of their own above. wxWidgets tries the handler bound last
    // first, so binding the general one for them as well would put it ahead of theirs, and the
    // scripts would lose their extra conditions.
    if (view->GetCmdID() == MAIN_VIEW::NoCommand || id == ID_VIEW_CONTENTS || id == ID_VIEW_CMPTREE ||
        id == ID_VIEW_SCRIPTS0 || id == ID_VIEW_SCRIPTS1)
      continue;
    Bind(wxEVT_UPDATE_UI, [this, view](wxUpdateUIEvent& e) {
      e.Enable(Has(*view));
      e.Check(IsCurSel(*view));
    }, id);
  }
  for (int id = ID_ITEM_VIEW_1; id <= ID_ITEM_VIEW_9; ++id)
    Bind(wxEVT_UPDATE_UI, [this, id](wxUpdateUIEvent& e) {
      e.Enable(OnUpdateItemView(unsigned(id - ID_ITEM_VIEW_1 + 1)));
    }, id);
}

// ---- search targets

void CWndOstrelCmpObjAncFcd::AddWndBase(wxWindow* wnd) {
  // The set keeps out duplicates and the vector keeps the order of adding. The two must hold the
  // same windows, so whoever removes a page erases it from both.
  if (!wnd || !m_setSearch.insert(wnd).second) return;
  m_vSearch.push_back(wnd);
}

// Places the toolbar at the right end, centred in a strip cy high. With a margin of 4 pixels, a
// 200 by 24 toolbar in a strip 800 wide and 30 high goes to x = 800 - 200 - 4 = 596 and y = (30 -
// 24) / 2 = 3. A strip narrower than the toolbar and its margin gives a negative x.
bool CWndOstrelCmpObjAncFcd::GetSearchToolbarPosInfo(wxPoint& at, const wxSize& toolbar, int cx, int cy) const {
  const int margin = FromDIP(4);
  at = wxPoint(cx - toolbar.GetWidth() - margin, (cy - toolbar.GetHeight()) / 2);
  return true;
}

bool CWndOstrelCmpObjAncFcd::GetSearchToolbarPosInfo(const wxSize& toolbar, int cx, int cy, wxPoint& at) {
  wxPoint bar, page;
  wxSize size;
  GetSizeInfo(bar, page, size, cx, cy);
  // The height passed on is the top of the page area, not that of the window, so the toolbar is
  // centred in the band above the page.
  return GetSearchToolbarPosInfo(at, toolbar, cx, page.y);
}

// ---- supported views

bool CWndOstrelCmpObjAncFcd::SideSupports(int side, uint16_t function) const {
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* list = fcd ? fcd->GetDsPoolList(side) : nullptr;
  // A side without a connection object or a pool list counts as not supporting the function.
  return list && list->IsFunctionSupported(function);
}

// Views that are always supported pass even without a connection. Any other view needs a function
// id, a connection and at least one side that supports the function.
bool CWndOstrelCmpObjAncFcd::IsEitherSupported(const MAIN_VIEW& view) const {
  if (view.IsAlwaysSupported()) return true;
  if (view.GetFunctionID() == MAIN_VIEW::NoFunction) return false;
  COstrelFcd* fcd = GetFcd();
  if (!fcd || !fcd->IsConnected()) return false;
  return SideSupports(0, view.GetFunctionID()) || SideSupports(1, view.GetFunctionID());
}

// This is not the opposite of IsEitherSupported: without a connection both return false, as
// nothing is known of the sides. A command that is disabled on this answer therefore stays
// available while disconnected.
bool CWndOstrelCmpObjAncFcd::IsBothNotSupported(const MAIN_VIEW& view) const {
  if (view.IsAlwaysSupported() || view.GetFunctionID() == MAIN_VIEW::NoFunction) return false;
  COstrelFcd* fcd = GetFcd();
  if (!fcd || !fcd->IsConnected()) return false;
  return !SideSupports(0, view.GetFunctionID()) && !SideSupports(1, view.GetFunctionID());
}

// ---- page answers

const MAIN_VIEW& CWndOstrelCmpObjAncFcd::GetItemType() const {
  // Before the window is created, or while it has no current page, the type is Contents.
  const CWndOstrelTabpg* page = IsCreated() ? GetCurrent() : nullptr;
  return page ? TITEMTABPAGECmpObjAncFcd::TypeOf(page) : MAIN_VIEW::Contents;
}

int32_t CWndOstrelCmpObjAncFcd::GetImageID() const {
  NODE* node = GetNode();
  return node ? int32_t(node->GetImageID()) : -1;
}

bool CWndOstrelCmpObjAncFcd::IsActive() const {
  const CWndOstrelTabpg* page = GetCurrent();
  return (page && page->IsActive()) || Base::IsActive();
}

bool CWndOstrelCmpObjAncFcd::IsBusy() const {
  const CWndOstrelTabpg* page = GetCurrent();
  return (page && page->IsBusy()) || Base::IsBusy();
}

// Unlike IsBusy and IsSavingAs, the answer comes from the current page alone; the base is not
// asked.
bool CWndOstrelCmpObjAncFcd::IsSaving() const {
  const CWndOstrelTabpg* page = GetCurrent();
  return page && page->IsSaving();
}

bool CWndOstrelCmpObjAncFcd::IsSavingAs() const {
  const CWndOstrelTabpg* page = GetCurrent();
  return (page && page->IsSavingAs()) || Base::IsSavingAs();
}

bool CWndOstrelCmpObjAncFcd::IsEffectivelySet(const NODE* node) const {
  return m_pFcd && m_pFcd->IsEffectivelySet(node);
}

void CWndOstrelCmpObjAncFcd::EnableCmpItems(bool on) {
  auto* tree = m_pFcd ? dynamic_cast<COstrelCmpTree*>(m_pFcd->GetCmpTree()) : nullptr;
  if (tree) tree->Enable(on);
}

// ---- closing

int CWndOstrelCmpObjAncFcd::CloseQuery() {
  // The current page is asked first and without a test for a prompt, because it is already in
  // view. The others are brought to the front, so those with nothing to ask are passed over in the
  // loop.
  CWndOstrelTabpg* cur = GetCurrent();
  if (cur && cur->IsCreated())
    if (const int answer = cur->CloseQuery()) return answer;
  std::vector<CWndOstrelTabpg*> pages;
  GetItems(pages);
  for (CWndOstrelTabpg* page : pages) {
    if (page == cur || !page->IsCreated() || !page->IsCloseQueryPrompt()) continue;
    // The page shows before it asks.
    Select(TITEMTABPAGECmpObjAncFcd::TypeOf(page));
    // The selection's idle work and the painting are finished first, so that the user sees the
    // page the question is about. There may be no application object, hence the test.
    if (wxTheApp) wxTheApp->ProcessIdle();
    page->Update();
    if (const int answer = page->CloseQuery()) return answer;
  }
  return 0;
}

bool CWndOstrelCmpObjAncFcd::IsCloseQueryPrompt() {
  std::vector<CWndOstrelTabpg*> pages;
  GetItems(pages);
  for (CWndOstrelTabpg* page : pages)
    if (page->IsCreated() && page->IsCloseQueryPrompt()) return true;
  return false;
}

// ---- notifications passed to the pages

void CWndOstrelCmpObjAncFcd::OnNodeNameChanged() {
  std::vector<CWndOstrelTabpg*> pages;
  GetItems(pages);
  for (CWndOstrelTabpg* page : pages)
    if (page->IsCreated()) page->OnNodeNameChanged();
  // In the browser the base is not told of the new name and the parent is not repainted; the pages
  // have heard of it by then in either case.
  if (IsBrowser()) return;
  // The main tab names this view's tab after the node again.
  Base::OnNodeNameChanged();
  if (wxWindow* parent = GetParent()) parent->Refresh();
}

// The window as a whole is being shown, so no page is left behind. The page is told here, and the
// null passed as the old page keeps the other overload from telling it a second time.
void CWndOstrelCmpObjAncFcd::OnShowTab() {
  if (CWndOstrelTabpg* page = GetCurrent()) page->OnShowTab();
  OnShowTab(nullptr, GetCurrent());
}

// Also serves a switch between two pages, where old is set and the new page gets its notice here.
void CWndOstrelCmpObjAncFcd::OnShowTab(CWndOstrelTabpg* old, CWndOstrelTabpg* page) {
  if (page && old) page->OnShowTab();
  // The shown page's filter-on toolbar shows, the one left behind hides.
  OnCurTabpgChanged(old, page);
  if (wxWindow* parent = GetParent())
    PostTabMsg(parent, COstrelTabEvent(COstrelTabEvent::WM_CUR_ITEM_CHANGED, static_cast<wxWindow*>(this)));
}

void CWndOstrelCmpObjAncFcd::OnTreeViewSelectionChange(NODE* node) {
  if (!IsBrowser()) return;
  // This comes before Set because IsEffectivelySet has to compare with the node still bound.
  // Selecting the same node again keeps its log.
  if (CWndOstrelLogTask* pane = GetWndLogTask(); pane && !IsEffectivelySet(node))
    if (CQVLog* log = pane->GetLog()) RemoveLog(log);
  Set(node);
  const MAIN_VIEW& cur = GetItemType();
  // The page in view may not exist for the new node, or neither side may support it; Contents then
  // takes its place. Without a connection this applies to every view that is not always supported.
  if (!IsEitherSupported(cur) || !HasItemType(cur)) Select(MAIN_VIEW::Contents);
}

void CWndOstrelCmpObjAncFcd::SetBrowser(bool browser) {
  Base::SetBrowser(browser);
  ForEachPage([&](CWndOstrelTabpg* page) { page->SetBrowser(browser); });
}

void CWndOstrelCmpObjAncFcd::SetWndLogTask(CWndOstrelLogTask* pane) {
  Base::SetWndLogTask(pane);
  ForEachPage([&](CWndOstrelTabpg* page) { page->SetWndLogTask(pane); });
}

void CWndOstrelCmpObjAncFcd::RemoveLog(CQVLog* log) {
  Base::RemoveLog(log);
  ForEachPage([&](CWndOstrelTabpg* page) { page->RemoveLog(log); });
}

void CWndOstrelCmpObjAncFcd::OnDetach() {
  ForEachPage([](CWndOstrelTabpg* page) { page->OnDetach(); });
}

void CWndOstrelCmpObjAncFcd::UpdateDisplay() {
  if (CWndOstrelTabpg* page = GetCurrent(); page && page->IsCreated()) {
    // Refresh only marks the page for painting; Update paints it at once.
    page->Refresh();
    page->Update();
  }
}

// A page that comes with a row filter set shows its filter-on toolbar.
void CWndOstrelCmpObjAncFcd::OnSetItemTabpg(CWndOstrelTabpg* page) { OnSetTabpg(page); }
void CWndOstrelCmpObjAncFcd::OnRemoveItemTabpg(CWndOstrelTabpg* page) {
  if (!page) return;
  OnRemoveTabpg(page);
  // Whoever removes the item may delete the page next, so the search targets must not keep its
  // pointer.
  m_setSearch.erase(page);
  std::erase(m_vSearch, static_cast<wxWindow*>(page));
}

// The command is offered to OnCmdMsg first and then to the handlers of BindCommands. The event is
// processed locally and does not climb to the parent windows, so the result tells whether this
// window took the command.
bool CWndOstrelCmpObjAncFcd::OnCmd(int id) {
  if (OnCmdMsg(id)) return true;
  wxCommandEvent cmd(wxEVT_MENU, id);
  cmd.SetEventObject(this);
  return ProcessWindowEventLocally(cmd);
}

bool CWndOstrelCmpObjAncFcd::OnUpdateCmd(int id) const {
  wxUpdateUIEvent update(id);
  update.SetEventObject(const_cast<CWndOstrelCmpObjAncFcd*>(this));
  // A command without a state handler here is answered by the current page, and counts as disabled
  // when there is none.
  if (!const_cast<CWndOstrelCmpObjAncFcd*>(this)->ProcessWindowEventLocally(update)) {
    const CWndOstrelTabpg* page = GetCurrent();
    return page && page->OnUpdateCmd(id);
  }
  // A handler that took the event but never called Enable has said nothing against the command, so
  // it counts as enabled.
  return !update.GetSetEnabled() || update.GetEnabled();
}

// ---- the Item menu

std::string CWndOstrelCmpObjAncFcd::GetItemMenuText() const {
  NODE* node = GetNode();
  if (!node) return "&Item";
  std::string name;
  node->GetDisplayName(name, 0);
  FitText(const_cast<CWndOstrelCmpObjAncFcd*>(this), name);
  // The ampersand makes the first character the menu's access key: a node displayed as Orders
  // gives &Orders.
  return "&" + name;
}

// Rebuilds the part of the menu below the entry of the default toolbar's first view. That entry
// and whatever stands above it are kept, so the method can run each time the menu is updated
// without piling up entries.
void CWndOstrelCmpObjAncFcd::BuildItemViewMenu(wxMenu* menu) {
  const TOOLBARTYPE_CMP& dflt = GetDfltToolbarType();
  if (!menu || dflt.GetItemTypes().empty()) return;
  const MAIN_VIEW& first = **dflt.GetItemTypes().begin();
  size_t pos = 0;
  // A menu without that entry is not the Item menu and is left untouched.
  if (!menu->FindChildItem(int(first.GetCmdID()), &pos)) return;
  while (menu->GetMenuItemCount() > pos + 1) menu->Destroy(menu->FindItemByPosition(pos + 1));
  // The position moves on with each entry and separator inserted, so the menu fills from top to
  // bottom.
  size_t at = pos + 1;
  auto insert = [&](int id, const std::string& text) { menu->Insert(at++, id, wxString::FromUTF8(text)); };
  ToolbarTypes types;
  GetToolbarTypes(types);
  // The entry that was kept counts as view 1, so the numbering goes on with 2.
  int number = 2;
  bool firstView = true;
  size_t index = 0;
  for (const TOOLBARTYPE_CMP* type : types) {
    bool inserted = false;
    for (const MAIN_VIEW* view : type->GetItemTypes()) {
      // The first view met is taken to be the one already in the menu, which requires the default
      // toolbar type to come first in the set.
      if (firstView) {
        firstView = false;
        continue;
      }
      // An excluded view uses up no number, so the shortcuts of the views after it have no gap.
      if (IsExcludedFromItemMenu(*view)) continue;
      // The first eight carry their shortcut, Ctrl+Shift+2 to 9.
      const std::string text = number <= 9 ? QVFormatMessage("%1!s!\tCtrl+Shift+%2!d!", {view->GetLabel(), number})
                                           : QVFormatMessage("%1!s!", {view->GetLabel()});
      ++number;
      insert(int(view->GetCmdID()), text);
      inserted = true;
    }
    ++index;
    // The index already counts the current type, so with two types the separator follows the first
    // (1 < 2) but not the second. A type that added no entry gets none, which avoids two
    // separators in a row.
    if (inserted && index < types.size()) menu->InsertSeparator(at++);
  }
  insert(int(MAIN_VIEW::Items.GetCmdID()),
         QVFormatMessage("%1!s!\t%2!s!", {MAIN_VIEW::Items.GetLabel(), Res(IDS_ITEMS_KEY, "Ctrl+Shift+I")}));
  menu->InsertSeparator(at++);
  insert(int(MAIN_VIEW::Scripts0.GetCmdID()),
         QVFormatMessage("%1!s!\t%2!s!", {MAIN_VIEW::Scripts0.GetLabel(), Res(IDS_SCRIPTS0_KEY, "Ctrl+Shift+Y")}));
  insert(int(MAIN_VIEW::Scripts1.GetCmdID()),
         QVFormatMessage("%1!s!\t%2!s!", {MAIN_VIEW::Scripts1.GetLabel(), Res(IDS_SCRIPTS1_KEY, "Ctrl+Shift+K")}));
  menu->InsertSeparator(at++);
  insert(ID_PREVIOUS_VIEW, "Pre&vious View\tAlt+X");
  insert(ID_PRECEDING_VIEW, "Pre&ceding View\tCtrl+Shift+<");
  insert(ID_NEXT_VIEW, "&Next View\tCtrl+Shift+>");
  menu->InsertSeparator(at++);
  // The toolkit names the arrow keys Left and Right.
  insert(ID_VIEW_BACK, "&Back\tShift+Alt+Left");
  insert(ID_VIEW_FORWARD, "&Forward\tShift+Alt+Right");
}

void CWndOstrelCmpObjAncFcd::UpdateItemViewMenuItem(wxMenu* menu) {
  if (!menu) return;
  // The menu is either a submenu, whose title is the label of the parent's item, or a top menu,
  // whose title belongs to the menu bar. A popup that is neither has no title to set, but its
  // views are still rebuilt.
  if (wxMenu* parent = menu->GetParent()) {
    for (wxMenuItem* item : parent->GetMenuItems())
      if (item->GetSubMenu() == menu) {
        item->SetItemLabel(wxString::FromUTF8(GetItemMenuText()));
        break;
      }
  } else if (wxMenuBar* bar = menu->GetMenuBar()) {
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
      if (bar->GetMenu(i) == menu) bar->SetMenuLabel(i, wxString::FromUTF8(GetItemMenuText()));
  }
  BuildItemViewMenu(menu);
}

// ---- commands

void CWndOstrelCmpObjAncFcd::ShowToolbarStored(const TOOLBARTYPE_CMP& type) {
  // OnViewToolbar toggles, so without the HasToolbar test a toolbar already shown would be hidden.
  if (type.IsNot(TOOLBARTYPE_CMP::None) && !HasToolbar(type)) OnViewToolbar(type);
}

void CWndOstrelCmpObjAncFcd::OnItemView(unsigned n) {
  const MAIN_VIEW* view = GetItemTypeFromAccelCode(n, false);
  // The comparison tree and the scripts have commands of their own.
  if (!view || IsExcludedFromItemMenu(*view)) return;
  // The toolbar is shown before the base selects the view, so the page comes up with its button in
  // place.
  if (const TOOLBARTYPE_CMP* type = GetToolbarTypeFromItemType(*view)) ShowToolbar(*type);
  Base::OnItemView(n);
}

void CWndOstrelCmpObjAncFcd::OnViewContents() { Select(MAIN_VIEW::Contents); }

void CWndOstrelCmpObjAncFcd::OnViewCmpTree() {
  // Shown (and stored), the items toolbar brings the comparison items back.
  if (!HasToolbar(TOOLBARTYPE_CMP::CmpItemsInterface)) OnViewToolbarItems();
  Select(MAIN_VIEW::Items);
}

void CWndOstrelCmpObjAncFcd::OnViewScripts(int side) {
  // The toolbar comes before the page, as in the other view commands.
  ShowToolbarStored(TOOLBARTYPE_CMP::GetScripts(uint32_t(side)));
  Select(MAIN_VIEW::GetScripts(uint32_t(side)));
}

void CWndOstrelCmpObjAncFcd::OnViewToolbarItems() {
  // Read before the toggle: the comparison items end up enabled exactly when the toolbar ends up
  // shown. Hidden before gives was = false and so Enable(true).
  const bool was = HasToolbar(TOOLBARTYPE_CMP::CmpItemsInterface);
  OnViewToolbar(TOOLBARTYPE_CMP::CmpItemsInterface);
  EnableCmpItems(!was);
}

// Returns false when the user refused to close the scripts; the toolbar is then left as it was.
bool CWndOstrelCmpObjAncFcd::OnViewToolbarScripts(int side) {
  const TOOLBARTYPE_CMP& type = TOOLBARTYPE_CMP::GetScripts(uint32_t(side));
  CWndOstrelTabpg* page = m_pWndItemScript[side & 1];
  // A toolbar that is shown is about to be hidden, and that is the one case where the page may
  // ask. Showing the toolbar never asks.
  if (HasToolbar(type) && page && page->IsCreated() && page->IsCloseQueryPrompt()) {
    const MAIN_VIEW& view = MAIN_VIEW::GetScripts(uint32_t(side));
    if (!IsCurSel(view)) {
      Select(view);
      if (wxTheApp) wxTheApp->ProcessIdle();
    }
    if (page->CloseQuery() != 0) return false;
  }
  OnViewToolbar(type);
  return true;
}

void CWndOstrelCmpObjAncFcd::OnCloseViewToolbar() {
  const TOOLBARTYPE_CMP* type = GetToolbarTypeFromItemType(GetItemType());
  // The default toolbar cannot be closed. The same test disables the command in
  // OnUpdateCloseViewToolbar; it is repeated here because a command can also arrive without its
  // state having been asked.
  if (type && type->IsNot(GetDfltToolbarType()) && HasToolbar(*type)) OnViewToolbar(*type);
}

// ---- command states

void CWndOstrelCmpObjAncFcd::OnUpdateViewContents(wxUpdateUIEvent& e) {
  // The menu that holds Contents is the Item submenu: its item and its
  // views are built afresh.
  if (auto* menu = wxDynamicCast(e.GetEventObject(), wxMenu); menu && menu->FindChildItem(ID_VIEW_CONTENTS))
    UpdateItemViewMenuItem(menu);
  e.Enable(Has(MAIN_VIEW::Contents));
  e.Check(IsCurSel(MAIN_VIEW::Contents));
}

void CWndOstrelCmpObjAncFcd::OnUpdateViewCmpTree(wxUpdateUIEvent& e) const {
  e.Enable(Has(MAIN_VIEW::Items));
  e.Check(IsCurSel(MAIN_VIEW::Items));
}

void CWndOstrelCmpObjAncFcd::OnUpdateViewScripts(int side, wxUpdateUIEvent& e) const {
  const MAIN_VIEW& view = MAIN_VIEW::GetScripts(uint32_t(side));
  ToolbarTypes offered;
  GetToolbarTypes(offered);
  // A page alone is not enough: the side's toolbar type must also be among those offered for this
  // comparison.
  bool enable = Has(view) && offered.count(&TOOLBARTYPE_CMP::GetScripts(uint32_t(side))) != 0;
  // With the same data object on both sides, side 0's scripts are side 1's.
  if (enable && side == 0 && m_pFcd && m_pFcd->IsSameDo()) enable = false;
  e.Enable(enable);
  e.Check(IsCurSel(view));
}

void CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarItems(wxUpdateUIEvent& e) const {
  OnUpdateViewToolbar(TOOLBARTYPE_CMP::CmpItemsInterface, e);
}

void CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarScripts(int side, wxUpdateUIEvent& e) const {
  OnUpdateViewToolbar(TOOLBARTYPE_CMP::GetScripts(uint32_t(side)), e);
}

void CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarCmpTableFKOut(wxUpdateUIEvent& e) const {
  OnUpdateViewToolbar(TOOLBARTYPE_CMP::CmpTableFKOut, e);
  // Comes after the general state, which would otherwise overwrite it: without a page, or when
  // neither side supports foreign keys out, the command is disabled whatever the toolbar allows.
  if (!Has(MAIN_VIEW::FKOut) || IsBothNotSupported(MAIN_VIEW::FKOut)) e.Enable(false);
}

void CWndOstrelCmpObjAncFcd::OnUpdateViewToolbarCmpTablePriv(wxUpdateUIEvent& e) const {
  OnUpdateViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv, e);
  if (!Has(MAIN_VIEW::Priv) || IsBothNotSupported(MAIN_VIEW::Priv)) e.Enable(false);
}

void CWndOstrelCmpObjAncFcd::OnUpdateCloseViewToolbar(wxUpdateUIEvent& e) const {
  const TOOLBARTYPE_CMP* type = GetToolbarTypeFromItemType(GetItemType());
  std::string text;
  // The text follows the toolbar of the current view: one with several views names the toolbar and
  // the plural, one with a single view names that view, and a view without a toolbar gets the
  // plain text and a disabled command.
  if (!type) text = Res(IDS_CLOSE_VIEW, "Close View");
  else if (type->GetItemTypes().size() > 1)
    text = QVFormatMessage(Res(IDS_CLOSE_VIEWS, "Close %1!s! Views").c_str(), {type->GetLabel()});
  else
    text = QVFormatMessage(Res(IDS_CLOSE_VIEW_OF, "Close %1!s! View").c_str(),
                           {(*type->GetItemTypes().begin())->GetDisplayName()});
  // The tab separates the label from the shortcut, as wxWidgets expects in a menu text.
  text += "\t" + Res(IDS_CLOSE_VIEW_KEY, "Ctrl+Shift+Q");
  e.SetText(wxString::FromUTF8(text));
  e.Enable(type && type->IsNot(GetDfltToolbarType()));
}

// ---- messages

intptr_t CWndOstrelCmpObjAncFcd::OnMessage(const plt::Message& msg) {
  switch (msg.message) {
    case WM_BUSY_BEGIN: return OnBusyBegin(msg.wParam, msg.lParam);
    case WM_BUSY_END: return OnBusyEnd(msg.wParam, msg.lParam);
    case WM_SET_BEGIN: return OnSetBegin(msg.wParam, msg.lParam);
    case WM_SET_END: return OnSetEnd(msg.wParam, msg.lParam);
    case WM_PRE_DATA_RESET: return OnPreDataReset(msg);
    case WM_RS_OID_CHANGE: return OnRsOidChange(msg.wParam, msg.lParam);
    case WM_REFRESH_SCRIPT_UPDATE_PROPERTIES: return OnRefreshScriptUpdatePropertiesDisplay(msg.wParam, msg.lParam);
    default: return Base::OnMessage(msg);
  }
}

// The parent learns that this view is busy (or no longer is).
intptr_t CWndOstrelCmpObjAncFcd::OnBusyBegin(uintptr_t, intptr_t) {
  qvwnd::SendBusy(this, true);
  return 0;
}
intptr_t CWndOstrelCmpObjAncFcd::OnBusyEnd(uintptr_t, intptr_t) {
  qvwnd::SendBusy(this, false);
  return 0;
}
// Binding a node counts as being busy, so the parent gets the same notice as for any other work,
// and OnSetEnd takes it back.
intptr_t CWndOstrelCmpObjAncFcd::OnSetBegin(uintptr_t wParam, intptr_t lParam) { return OnBusyBegin(wParam, lParam); }
intptr_t CWndOstrelCmpObjAncFcd::OnSetEnd(uintptr_t wParam, intptr_t lParam) { return OnBusyEnd(wParam, lParam); }

// The poster waits until the view has seen the reset coming.
intptr_t CWndOstrelCmpObjAncFcd::OnPreDataReset(const plt::Message& msg) {
  IQVNotifyHolder::HandlerEnd(msg);
  return 0;
}

intptr_t CWndOstrelCmpObjAncFcd::OnRsOidChange(uintptr_t side, intptr_t) {
  // GetWndItemScript looks only at the low bit, so without this test a value of 2 would reach the
  // script of side 0.
  if (side > 1) return 0;
  if (CWndOstrelItemScript* script = GetWndItemScript(int(side)); script && script->IsCreated()) script->OnRsOidChange();
  return 0;
}

intptr_t CWndOstrelCmpObjAncFcd::OnRefreshScriptUpdatePropertiesDisplay(uintptr_t side, intptr_t) {
  if (side > 1) return 0;
  if (CWndOstrelItemScript* script = GetWndItemScript(int(side))) script->RefreshScriptUpdatePropertiesDisplay();
  return 0;
}

// ---- the data view as a page of the window

CWndOstrelCmpObjAncFcd* CWndOstrelCmpDBObj::GetWndCmpDBObjFcd() const {
  // The search climbs from the direct parent and stops at the nearest window of the class, so it
  // does not matter how many windows lie between the view and its top window.
  for (wxWindow* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* top = dynamic_cast<CWndOstrelCmpObjAncFcd*>(parent)) return top;
  return nullptr;
}
