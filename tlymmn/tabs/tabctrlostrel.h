// The owner-drawn tab control the main, lower and side tab controls of the
// main view are built on. One tab per view type; a tab holds the page
// windows attached to it, one of which (its page) shows while the tab is
// selected. The control draws the tabs itself (image, label, busy and saving
// animation, attention colour, drop highlight, insert mark), keeps labels no
// wider than the explorer tab, keeps a selection history, scrolls the strip,
// closes tabs by middle click and by the close commands, shows the tab and
// background menus, lets tabs be dragged, and routes commands to the current
// page. The derived controls decide what may be closed, dropped and shown.
#pragma once

#include <wx/control.h>
#include <wx/timer.h>

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/tabs/tabevent.h"
#include "tlymmn/tabs/wndostreltabpg.h"
#include "tlymmn/tree/dragdata.h"

class wxDC;
class wxMenu;
class IOstrelTabHost;

// The key of a tab.
struct tagViewType {
  const VIEWID* view = &VIEWID::NONE;
  bool browser = false;
  tagViewType() = default;
  tagViewType(const VIEWID& v, bool b) : view(&v), browser(b) {}
  bool operator==(const tagViewType& o) const { return view->Is(*o.view) && browser == o.browser; }
};

struct tagTabItem {
  uint32_t m_nID = 0;
  tagViewType m_viewType;
  // The tab stands for its view type: label and image come from the view.
  bool m_bViewTab = false;
  // -1 none; IMAGE_NODE the node's own image.
  int32_t m_nImage = -1;
  uint32_t m_nFrame = 0;
  bool m_bAnimating = false;
  IOstrelTabpg* m_pPage = nullptr;
  CWndOstrelLogTask* m_pLogTask = nullptr;
  std::vector<IOstrelTabpg*> m_vPages;
  // What the platform tab holds: its text and item data (the label comes
  // from the node).
  std::string m_strText;
  bool m_bLabelFromNode = false;
  // Where the last layout put it.
  wxRect m_rect;
};

class CTabCtrlOstrel : public wxControl, public IOstrelDragSource, public IQVSharedImageList, public IOstrelDropTarget {
 public:
  // The drag state of the control.
  class tagDrag : public IOstrelDrag {
   public:
    void Clear() override {
      IOstrelDrag::Clear();
      m_nDropTab = -1;
      m_nInsertMark = -1;
      m_bInsertAfter = false;
    }
    int32_t m_nDropTab = -1;
    int32_t m_nInsertMark = -1;
    bool m_bInsertAfter = false;
  };

  static constexpr const char* CLASS_LIST = "TAB";
  static constexpr const char* RK_TOOLBAR_LOCATION = "ToolBarLoc";
  // The weight of the selected tab's text when it is shown in bold.
  static const FONTTYPE& m_ftStrong;
  static constexpr int32_t IMAGE_NODE = 8000;
  static constexpr uint32_t IMAGE_BROWSER = 15795;
  static constexpr uint32_t m_nImageIDSave[8] = {16725, 16725, 16725, 16725, 16740, 16740, 16740, 16740};

  // Commands of the base.
  static constexpr int ID_DISPLAY_SCHEME_CHANGED = 638;
  // DeleteItem and CloseTab flags.
  static constexpr uint32_t DI_NO_REPAINT = 0x1;
  // Timers.
  static constexpr int TIMER_ANIMATE = 1;
  static constexpr int TIMER_DRAG_SCROLL = 3;
  // The drop menu and its commands.
  static constexpr uint32_t IDR_DROP_MENU = 1485;
  static constexpr int ID_DROP_MOVE = 2267;
  static constexpr int ID_DROP_COPY = 2268;
  static constexpr int ID_DROP_CANCEL = 2269;

  explicit CTabCtrlOstrel(IOstrelTabHost* host);
  ~CTabCtrlOstrel() override;
  // Creates the window and sets it up (what pre-subclassing does); false on failure.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  // ---- virtual operations
  virtual bool AllowClose(int32_t index) { (void)index; return false; }
  virtual int32_t CloseTab(int32_t index, uint32_t flags);
  virtual bool IsActive(int32_t index) = 0;
  virtual bool IsActive() = 0;
  virtual int32_t DeleteItem(int32_t index, uint32_t flags);
  virtual int GetMinHeight() { return 0; }
  virtual int GetMinWidth() { return 0; }
  virtual std::string GetTitle(const std::string& text) { (void)text; return {}; }
  virtual int32_t OnCloseNode(NODE* node);
  virtual void OnDeleteNode(const std::vector<NODE*>& nodes) { (void)nodes; }
  virtual void OnTabTaskStart() {}
  virtual bool OnUpdateTabTaskStart() { return false; }
  virtual void OnCloseTab();
  virtual bool OnUpdateCloseTab();
  virtual void OnCloseTabToTheRight();
  virtual bool OnUpdateCloseTabToTheRight();
  virtual void OnCloseTabButExplorer();
  virtual bool OnUpdateCloseTabButExplorer();
  virtual void OnCloseTabOthers();
  virtual bool OnUpdateCloseTabOthers();
  virtual bool AllowCompositeImages() { return false; }
  virtual bool AllowToolBarOnBottom() { return true; }
  virtual bool AllowToolBarOnLeft() { return true; }
  virtual bool AllowToolBarOnRight() { return true; }
  virtual bool AllowToolBarOnTop() { return true; }
  virtual int32_t GetMenuResourceID() { return -1; }
  virtual int32_t GetMenuDefaultItemID() { return -1; }
  virtual int32_t GetBackgroundMenuResourceID() { return -1; }
  virtual const char* GetSection() = 0;
  virtual void RecalcView(int cx, int cy);
  virtual bool IsOnBackground(const wxPoint& point);
  virtual bool IsShowRequiresAttentionIfCurSel() { return true; }
  virtual void OnAttachTab(int32_t index, IOstrelTabpg* page, IOstrelTabpg* old, bool makeCurrent);
  // 0 allows the deletion.
  virtual int32_t OnPreDeleteItem(int32_t index, bool selected) { (void)index, (void)selected; return 0; }
  // Flag bit 0: the tab was selected; bit 1: its page is not the current page.
  virtual void OnDeleteItem(int32_t index, uint32_t flags) { (void)index, (void)flags; }
  virtual void OnDetachTab(IOstrelTabpg* page) { (void)page; }
  virtual void OnInsertItem(int32_t index, IOstrelTabpg* page, NODE* node) { (void)index, (void)page, (void)node; }
  virtual void RefreshBusyDisplay(int32_t index);
  virtual void RefreshBusyDisplay(IOstrelTabpg* page);
  virtual void OnPrePopupMenu(wxMenu* menu) { (void)menu; }
  virtual void OnShowTab(IOstrelTabpg* old, IOstrelTabpg* page, bool browsing) { (void)old, (void)page, (void)browsing; }
  virtual void OnTcnSelChange();
  // Non-zero vetoes the change.
  virtual int32_t OnTcnSelChanging();
  virtual bool SetDragData(DragData& data, int32_t tab) { data.Clear(); (void)tab; return false; }
  virtual void OnDPIChangedBeforeParent();
  virtual void OnDPIChangedAfterParent();
  virtual void OnDragPrePopupMenu(wxMenu* menu) { (void)menu; }

  // ---- drag source
  IOstrelDrag& GetDrag() override { return m_drag; }
  COstrelFcd* GetDragFcd() override { return nullptr; }
  void OnEndDrag(uint32_t flags) override;
  // ---- drop target
  plt::WindowId GetDropWnd() const override;
  uint32_t OnDragEnter(const DragData& data, int x, int y) override;
  void OnDragLeave() override;
  uint32_t OnDragOver(int x, int y) override;
  // ---- shared image list
  wxWindow* getWnd() const override { return const_cast<CTabCtrlOstrel*>(this); }

  // ---- queries
  size_t GetItemCount() const { return m_vItems.size(); }
  int32_t GetCurSel() const { return m_nCurSel; }
  int32_t GetItem(const tagViewType& viewType) const;
  int32_t GetItem(const tagViewType& viewType, const IOstrelTabpg* page, bool alsoAttached) const;
  int32_t GetItem(const IOstrelTabpg* page, bool alsoAttached, int32_t skipIndex = -1) const;
  int32_t GetItemFromID(uint32_t id) const;
  int32_t GetItemFromLogTask(const CWndOstrelLogTask* pane) const;
  bool HasItem(const VIEWID& view) const;
  int64_t GetTabID(int32_t index) const;
  int64_t GetTabID(const tagViewType& viewType) const;
  const tagTabItem* GetTabItem(int32_t index) const;
  tagViewType GetItemType(int32_t index) const;
  tagViewType GetItemType() const { return GetItemType(m_nCurSel); }
  const VIEWID& GetItemViewID(int32_t index) const;
  bool IsBrowser(int32_t index) const;
  bool IsBrowser() const { return IsBrowser(m_nCurSel); }
  bool IsValidTab(int32_t index) const { return index >= 0 && size_t(index) < m_vItems.size(); }
  IOstrelTabpg* GetTabpg() const { return GetTabpg(m_nCurSel); }
  IOstrelTabpg* GetTabpg(int32_t index) const;
  IOstrelTabpg* GetTabpg(int32_t index, size_t n) const;
  IOstrelTabpg* GetTabpg(const tagViewType& viewType) const;
  size_t GetTabpages(int32_t index, std::vector<IOstrelTabpg*>& pages) const;
  size_t GetTabs(std::vector<IOstrelTabpg*>& pages) const;
  const std::vector<int32_t>& GetItems(const IOstrelTabpg* page);
  CWndOstrelLogTask* GetWndLogTask(int32_t index) const;
  const std::set<int32_t>& GetVisibleItems() const { return m_setVisible; }
  int32_t GetPrevSel() const { return m_nPrevSel; }
  int32_t GetPopupItem() const { return m_nPopupItem; }
  int32_t GetEffectivePopupItem() const;
  bool GetItemText(int32_t index, std::string& text) const;
  bool GetTabpgInfo(wxRect& rect) const;
  bool GetTabpgInfo(int& x, int& y, int& cx, int& cy) const;
  int32_t GetPreviousSelection(int32_t index, bool excludeOne) const;
  const std::list<int32_t>& GetSelectionHistory() const { return m_listSelHistory; }
  bool GetBoldSelected() const { return m_bBoldSelected; }
  int GetMaxLabelWidth() const { return m_nMaxLabelWidth; }
  // The tab under the client point, -1 for none.
  int32_t HitTest(const wxPoint& point) const;
  wxRect GetItemRect(int32_t index) const { return IsValidTab(index) ? m_vItems[size_t(index)]->m_rect : wxRect(); }
  // The up-down control's position and upper limit (0 when the tabs fit).
  int GetScrollPosition() const { return m_nScrollPos; }
  int GetScrollUpper() const { return m_nScrollUpper; }

  // ---- changes
  int32_t InsertTab(IOstrelTabpg* page, const tagViewType& viewType, bool viewTab, int32_t index, NODE* node);
  int32_t InsertTab(IOstrelTabpg* page, const tagViewType& viewType, const tagViewType& tabViewType,
                    int32_t index, NODE* node);
  int32_t AttachTab(const tagViewType& viewType, IOstrelTabpg* page, bool makeCurrent, bool* attached = nullptr);
  int32_t AttachTab(const tagViewType& viewType, IOstrelTabpg* page) { return AttachTab(viewType, page, true); }
  int32_t DetachTab(int32_t index, IOstrelTabpg* page, bool* removed);
  int32_t DetachTab(int32_t index) { return DetachTab(index, GetTabpg(index), nullptr); }
  int32_t DetachTab(const tagViewType& viewType, IOstrelTabpg* page);
  int32_t DetachTabOnly(int32_t index, IOstrelTabpg* page);
  bool ReplaceTabpg(int32_t index, size_t n, IOstrelTabpg* page);
  int32_t MoveTab(int32_t from, int32_t to);
  size_t DeleteAllItems();
  int32_t CloseTabs(std::vector<int32_t> indexes);
  int32_t SelectTab(int32_t index);
  int32_t SelectTab(const VIEWID& view);
  int32_t SelectTab(const IOstrelTabpg* page);
  int32_t SelectNextTab();
  int32_t SelectPreviousTab();
  bool OnUpdateSelectNextTab() const;
  bool OnUpdateSelectPreviousTab() const;
  void EnsureVisible(int32_t index);
  int32_t ScrollItems(int delta);
  void RefreshLabel(int32_t index);
  void RefreshLabel(const IOstrelTabpg* page);
  void RefreshLabel(const NODE* node);
  bool RefreshItemText(int32_t index, const std::string& current, const std::string& text, uint32_t flags);
  bool SetItemText(int32_t index, const std::string& text);
  void InvalidateLastActive();
  // The text, or the explorer label when it is wider than that.
  std::string GetDefaultLabelText(wxDC& dc, const std::string& text) const;
  // Closes the tabs showing a page of the facade (browser pages excepted);
  // the pages handled.
  int32_t OnCloseFcd(const COstrelFcd* fcd);
  // Places a page in the page area.
  void InitPositionSize(IOstrelTabpg* page);
  // The private messages of the control; -1 when it does not take one.
  virtual int OnTabMsg(const COstrelTabEvent& event);

  // ---- options of the control's section
  int32_t RestoreOption(const char* key, int32_t dflt);
  uint32_t RestoreOption(const char* key, uint32_t dflt);
  bool RestoreOption(const char* key, bool dflt);
  void SaveOption(const char* key, int32_t value);
  void SaveOption(const char* key, uint32_t value);
  void SaveOption(const char* key, bool value);

  // ---- popup menus: the tab menu at a client point; the chosen command, -1 for none
  int PopupMenu(const wxPoint& point);
  bool ShowBackgroundMenu(const wxPoint& point);
  // Where the image of a tab goes.
  wxRect GetImageRectangle(int32_t index, uint32_t imageFlags) const;
  IOstrelTabHost* GetHost() const { return m_pHost; }
  // The command the user chose from the next menu this control tracks
  // instead of tracking it (tests); 0 tracks as usual.
  static void SetMenuChoiceForTests(int id) { s_nMenuChoice = id; }

 protected:
  void SetBoldSelected(bool bold) { m_bBoldSelected = bold; }
  // The menu shown by the tab menu (tests see what was offered).
  virtual void OnMenuTracked(wxMenu* menu) { (void)menu; }
  // Tracks the menu at the client point; the chosen command (or 0).
  int TrackMenu(wxMenu* menu, const wxPoint& point);
  // Shows the page and hides the other; reports nothing.
  void ShowPage(IOstrelTabpg* page, bool show);
  void LayoutTabs();
  virtual void DrawItem(wxDC& dc, int32_t index);
  // Width kept free at the strip's right end (a toolbar there).
  virtual int GetStripReserve() const { return 0; }
  int32_t DoCloseFcdOrNode(const NODE* node, const COstrelFcd* fcd);
  static COstrelFcd* PageFcd(const IOstrelTabpg* page);
  wxFont GetTabFont(bool bold) const;
  int GetTabHeight() const { return m_nTabHeight; }
  // The commands the control takes itself; false routes them to the page.
  virtual bool OnCommand(int id);
  virtual bool OnUpdateCommand(wxUpdateUIEvent& event);

  IOstrelTabHost* m_pHost;
  std::vector<std::unique_ptr<tagTabItem>> m_vItems;
  tagDrag m_drag;
  int32_t m_nPopupItem = -1;

 private:
  void CreateImageList();
  void ResetFont();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnTabMsgEvent(COstrelTabEvent& event);
  void OnDpiChanged(wxDPIChangedEvent& event);
  void OnBeginDrag(int32_t tab);
  void RunMenuCommand(int cmd);
  // The tab menu at the point, its command run.
  void TrackTabMenu(const wxPoint& point);
  void SetInsertMark(int32_t tab, bool after, int32_t dropTab);
  void PushSelection(int32_t index);
  std::string LabelFor(const tagTabItem& item, bool* pathForm, std::string* sep) const;

  uint32_t m_nNextID = 0;
  int32_t m_nCurSel = -1;
  int32_t m_nPrevSel = -1;
  bool m_bBoldSelected = false;
  int m_nMaxLabelWidth = 0;
  int m_nTabHeight = 0;
  wxSize m_szImageList;
  int m_nScrollPos = 0;
  int m_nScrollUpper = 0;
  std::list<int32_t> m_listSelHistory;
  std::set<int32_t> m_setVisible;
  std::vector<int32_t> m_vItemsBuffer;
  wxPoint m_ptButtonDown = wxDefaultPosition;
  bool m_bRightButtonDown = false;
  int32_t m_nMiddleTab = -1;
  bool m_bAnimatePending = false;
  wxTimer m_timerAnimate;
  wxTimer m_timerDragScroll;
  wxFont m_font;
  wxFont m_fontBold;
  static int s_nMenuChoice;
};
