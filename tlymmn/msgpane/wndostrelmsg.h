// The lower tab's message pane: a tab page that shows one of its outputs
// (the Application, Task, Scheduling and Tool Windows logs) chosen in a
// combo box labelled "Show output from:", beside the message toolbar with
// the shown output's counts. A tab page of the main tab control with a task
// log of its own shows that log in place of the host's Task output while
// its tab is shown.
#pragma once

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/msgpane/toolbarmsg.h"
#include "tlymmn/msgpane/wndostrellog.h"
#include "tlymmn/tabs/itemtabpg.h"
#include "tlymmn/tabs/wndostreltabpg.h"

// The host keeps pointers to both classes, whose definitions follow it below. Members that need
// the full types are therefore defined in the source file.
class CWndOstrelLogApp;
class CWndOstrelLogTaskPane;

// The host as the tab controls see it; its name is answered apart from the
// window's own name.
class CWndOstrelMsgTabpg : public CWndOstrelMsg {
 public:
  const std::string& GetName(std::string& name) const override { return name = GetTabpgName(); }
  using IOstrelTabpg::GetTitle;

 protected:
  virtual std::string GetTabpgName() const = 0;
};

// The family of the message pane host's pages.
struct TITEMTABPAGELog {
  using TABPG = CWndOstrelMsgTabpg;
  using PAGE = CWndOstrelLog;
  using ITEMTYPE = LOGPANE_TYPE;
  // The page must not be null. The type also identifies the entry, as the combo box holds one page
  // per type.
  static const LOGPANE_TYPE& TypeOf(const CWndOstrelLog* page) { return page->GetLogPaneType(); }
  static const char* Label(const LOGPANE_TYPE& type) { return type.GetDisplayName(); }
  static bool RequiresAttention(const CWndOstrelLog* page) { return page->IsAttentionRequired(); }
};

// The pages as the entries of a combo box above them.
template <class T>
class CWndOstrelItemTabpgComboBox : public CQVWndItemTabpg<T> {
 public:
  using PAGE = typename T::PAGE;
  using ITEMTYPE = typename T::ITEMTYPE;
  static constexpr int ID_COMBO = 1068;
  static constexpr int ID_FOCUS_COMBO = 1723;

  // The combo box, which knows its tab page.
  class CComboBoxItem : public CQVComboBox {
   public:
    explicit CComboBoxItem(CWndOstrelItemTabpgComboBox* tabpg) : m_pTabpg(tabpg) {}
    // Leads from the control back to the pages it lists.
    CWndOstrelItemTabpgComboBox* GetTabpg() const { return m_pTabpg; }

   private:
    CWndOstrelItemTabpgComboBox* m_pTabpg;
  };

  // The combo box just stores the pointer, so it does not matter that the object is still being
  // built.
  CWndOstrelItemTabpgComboBox() : m_combo(this) {}

  bool CreateTabpg(wxWindow* parent, wxWindowID id) {
    if (!CQVWndItemTabpg<T>::CreateTabpg(parent, id)) return false;
    m_combo.SetHasStrings(true);
    m_combo.SetTabStop(m_bTabStop);
    // The position and size are placeholders until RecalcLayout sets them.
    if (!m_combo.Create(this, ID_COMBO, wxPoint(0, 0), wxSize(20, 200), wxCB_READONLY)) return false;
    m_combo.Bind(wxEVT_COMBOBOX, &CWndOstrelItemTabpgComboBox::OnSelChange, this);
    this->Bind(wxEVT_SIZE, &CWndOstrelItemTabpgComboBox::OnSize, this);
    // Gives the shortcut command for the combo box a handler in the page itself.
    this->Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_combo.SetFocus(); }, ID_FOCUS_COMBO);
    // The text is built from the kind's label whenever the state is asked for. What follows the
    // tab character is the shortcut.
    this->Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
          e.Enable(true);
          e.SetText(wxString::FromUTF8(std::string(LOGPANE_TYPE::GetItemLabel()) + " bar\tAlt+D"));
        },
        ID_FOCUS_COMBO);
    return true;
  }

  // ---- the pages
  int32_t SetItemTabpg(PAGE* page, unsigned long flags) override {
    // Answers -1 for a null page and for one that already has an entry, so adding a page twice
    // changes nothing.
    if (!page || GetIndex(page) >= 0) return -1;
    if (page->GetParent() == this) PlacePage(page);
    const int32_t same = GetIndex(T::TypeOf(page));
    // A second page of the same type takes over the existing entry instead of adding one. This is
    // how a tab's task log replaces the host's.
    if (same >= 0) {
      ReplaceItem(same, page);
      return same;
    }
    std::string name;
    page->GetName(name);
    // The page pointer travels as the entry's client data. There is no other list of pages; the
    // lookups below search the combo box.
    const int index = m_combo.AddItem(name.c_str(), page);
    // The first page added is shown at once unless bit 0x1 of the flags is set. OnShowTab is not
    // called for it.
    if (m_combo.GetSelection() < 0 && !(flags & 0x1)) {
      m_combo.SetCurSel(index);
      m_nIndex = index;
      page->Show();
    } else {
      page->Hide();
    }
    return index;
  }
  void ReplaceItem(int32_t index, PAGE* page) {
    PAGE* old = GetTabpg(index);
    if (old && old != page) old->Hide();
    // Read before the text is rewritten, which may drop the selection; SetCurSel below restores
    // it.
    const bool selected = m_combo.GetSelection() == index;
    std::string name;
    page->GetName(name);
    m_combo.SetString(unsigned(index), wxString::FromUTF8(name));
    // From here on GetTabpg answers with the new page, which is why the old one was fetched at the
    // start.
    m_combo.SetClientData(unsigned(index), page);
    if (selected) {
      m_combo.SetCurSel(index);
      PlacePage(page);
      page->Show();
    } else {
      page->Hide();
    }
    // Called last, so the hook finds the new page in place and may move the old one to another
    // parent.
    OnReplaceItem(index, old, page);
  }
  // Takes the page out of the list and hides it, but does not destroy it.
  void RemoveItem(int32_t index) override {
    PAGE* page = GetTabpg(index);
    if (!page) return;
    const bool selected = m_combo.GetSelection() == index;
    m_combo.Delete(unsigned(index));
    if (m_nIndex == index) m_nIndex = -1;
    else if (m_nIndex > index) --m_nIndex;
    if (selected) {
      // When the shown page goes, the first remaining entry takes its place.
      if (m_combo.GetCount()) {
        m_combo.SetCurSel(0);
        m_nIndex = 0;
        if (PAGE* first = GetTabpg(0)) first->Show();
      } else {
        m_nIndex = -1;
      }
    }
    page->Hide();
  }
  // Returns the entry's index, or -1 if no page has the type. A page that is already selected is
  // left alone and OnShowTab is not called.
  int32_t Select(const ITEMTYPE& type) {
    const int32_t index = GetIndex(type);
    if (index < 0 || index == m_combo.GetSelection()) return index;
    PAGE* old = GetTabpg(m_nIndex);
    if (old) old->Hide();
    m_combo.SetCurSel(index);
    PAGE* page = GetTabpg(index);
    // Placed before it is shown, so it appears at its final size.
    PlacePage(page);
    page->Show();
    m_nIndex = index;
    OnShowTab(old, page);
    return index;
  }
  // Switches like Select, but looks for the page itself and does not call OnShowTab.
  void SetCurrent(PAGE* page) {
    const int32_t index = GetIndex(page);
    if (index < 0 || page == GetCurrent()) return;
    if (PAGE* old = GetCurrent()) old->Hide();
    m_combo.SetCurSel(index);
    m_nIndex = index;
    PlacePage(page);
    page->Show();
  }
  void RefreshItem(PAGE* page) {
    const int32_t index = GetIndex(page);
    if (index < 0) return;
    std::string name;
    page->GetName(name);
    // Saved and set again, because rewriting the entry's text may lose the selection.
    const int sel = m_combo.GetSelection();
    m_combo.SetString(unsigned(index), wxString::FromUTF8(name));
    m_combo.SetCurSel(sel);
  }

  // Follows the combo box, not m_nIndex. With nothing selected the index is -1 and the result is
  // null.
  PAGE* GetCurrent() const override { return GetTabpg(m_combo.GetSelection()); }
  PAGE* GetTabpg(int32_t index) const {
    // The negative test has to come first, as -1 turned unsigned would be a huge index.
    if (index < 0 || unsigned(index) >= m_combo.GetCount()) return nullptr;
    // Client data is an untyped pointer. It has to be stored as a PAGE pointer, not as one to
    // another base of the page, for this cast to be right.
    return static_cast<PAGE*>(m_combo.GetClientData(unsigned(index)));
  }
  int32_t GetIndex(const PAGE* page) const override {
    for (unsigned i = 0; i < m_combo.GetCount(); ++i)
      if (m_combo.GetClientData(i) == page) return int32_t(i);
    return -1;
  }
  // Reads the type through each page, so no entry may be without one.
  int32_t GetIndex(const ITEMTYPE& type) const override {
    for (unsigned i = 0; i < m_combo.GetCount(); ++i)
      if (T::TypeOf(GetTabpg(int32_t(i))).Is(type)) return int32_t(i);
    return -1;
  }
  // Fills the list in the order of the entries, after dropping what it held.
  size_t GetItems(std::vector<PAGE*>& out) const override {
    out.clear();
    for (unsigned i = 0; i < m_combo.GetCount(); ++i) out.push_back(GetTabpg(int32_t(i)));
    return out.size();
  }
  bool IsCurSelType(const ITEMTYPE& type) const {
    const PAGE* page = GetCurrent();
    return page && T::TypeOf(page).Is(type);
  }
  CComboBoxItem& GetComboBox() { return m_combo; }

  // ---- the layout
  virtual int GetBarHeight() const { return m_combo.GetSize().GetHeight(); }
  virtual int GetGap() const { return 2; }
  // Here the combo box takes the whole width; the toolbar version below narrows it.
  virtual void GetComboRect(wxRect& rect, int cx) const { rect = wxRect(0, 0, cx, GetBarHeight()); }
  virtual bool IsComboNoStrings() const { return false; }
  // The order matters: the combo box is placed first, then the pages under the bar, and last
  // OnLayout, which reads the combo box's new place to put the toolbar beside it.
  void RecalcLayout() {
    const wxSize size = this->GetClientSize();
    wxRect combo;
    GetComboRect(combo, size.GetWidth());
    // The height of -1 leaves the choice to wxWidgets.
    m_combo.SetSize(combo.GetLeft(), combo.GetTop(), combo.GetWidth(), -1);
    std::vector<PAGE*> pages;
    GetItems(pages);
    // Hidden pages are sized too, so they already fit when they are shown.
    for (PAGE* page : pages) PlacePage(page);
    OnLayout(size.GetWidth(), size.GetHeight());
  }

 protected:
  // Hook for when an entry has changed its page. The host uses it to give a tab's log back.
  virtual void OnReplaceItem(int32_t index, PAGE* old, PAGE* page) { (void)index, (void)old, (void)page; }
  virtual void OnShowTab(PAGE* old, PAGE* page) { (void)old, (void)page; }
  virtual void OnLayout(int cx, int cy) { (void)cx, (void)cy; }
  void PlacePage(PAGE* page) {
    // A page under another window is not this one's to move.
    if (!page || page->GetParent() != this) return;
    const wxSize size = this->GetClientSize();
    const int top = GetBarHeight() + GetGap();
    // With a client area 200 high, a bar of 24 and a gap of 2, the page starts at 26 and is 174
    // high. In an area 20 high it gets 0 instead of -6.
    page->SetSize(0, top, size.GetWidth(), std::max(0, size.GetHeight() - top));
  }

 private:
  void OnSize(wxSizeEvent& event) {
    event.Skip();
    // Skips the layout while there is no width to divide.
    if (this->GetParent() && this->GetClientSize().GetWidth() > 0) RecalcLayout();
  }
  // Runs after the user's choice. The combo box has already moved, so m_nIndex is the one record
  // of which page is still on display.
  void OnSelChange(wxCommandEvent&) {
    PAGE* old = GetTabpg(m_nIndex);
    PAGE* page = GetCurrent();
    if (old == page) return;
    if (old) old->Hide();
    if (page) {
      PlacePage(page);
      page->Show();
    }
    m_nIndex = m_combo.GetSelection();
    OnShowTab(old, page);
  }

  // Index of the page on display, -1 for none. It lags behind the combo box's selection until the
  // pages are switched.
  int32_t m_nIndex = -1;
  bool m_bTabStop = true;
  // A member rather than a heap object, so it is destroyed with this class and not by the parent's
  // clean-up of its children.
  CComboBoxItem m_combo;
};

// The same with a label before the combo box and a toolbar after it.
template <class T>
class CWndOstrelItemTabpgComboBoxTB : public CWndOstrelItemTabpgComboBox<T> {
 public:
  using Base = CWndOstrelItemTabpgComboBox<T>;
  virtual uint32_t GetToolbarResourceID() const = 0;
  // A negative number means no label is made.
  virtual int32_t GetLabelID() const { return -1; }
  // Called once from CreateTabpg. An override can supply its own toolbar class, and the window
  // becomes its parent.
  virtual CQVToolBar* MakeToolbar() { return new CQVToolBar(GetToolbarResourceID()); }

  // Not virtual, so a derived class has to call this version by its own base. The combo box is
  // made first and the toolbar and label join it afterwards.
  bool CreateTabpg(wxWindow* parent, wxWindowID id) {
    if (!Base::CreateTabpg(parent, id)) return false;
    m_pToolbar = MakeToolbar();
    if (!m_pToolbar->Create(this, int(GetToolbarResourceID()), wxDefaultPosition, wxDefaultSize,
                            wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND) ||
        !m_pToolbar->LoadToolBar(GetToolbarResourceID())) {
      CQVMsg::Get().DisplayMessage(MSGTYPE::ERR, "Failed to create/load toobar", "Create Toolbar", 0, "OnCreate",
                                   nullptr);
      return false;
    }
    m_pToolbar->SetOwner(this);
    if (GetLabelID() >= 0) {
      std::string text;
      QVLoadString(uint32_t(GetLabelID()), text);
      m_pLabel = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text), wxPoint(this->FromDIP(8), 0));
    }
    // The toolbar is reloaded for the new scale before the layout, which depends on its size.
    this->Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& e) {
      e.Skip();
      if (m_pToolbar) m_pToolbar->ReloadToolBar();
      this->RecalcLayout();
    });
    return true;
  }
  CQVToolBar* GetToolbar() const { return m_pToolbar; }
  // Null when GetLabelID gives no label, or before CreateTabpg has run.
  wxStaticText* GetLabelWnd() const { return m_pLabel; }

  // The tallest of the three decides: a combo box of 24, a toolbar of 30 and a label of 16 give
  // 30. Pages start below this height.
  int GetBarHeight() const override {
    int h = Base::GetBarHeight();
    if (m_pToolbar) h = std::max(h, m_pToolbar->GetBestSize().GetHeight());
    if (m_pLabel) h = std::max(h, m_pLabel->GetBestSize().GetHeight());
    return h;
  }
  int GetGap() const override { return wxSystemSettings::GetMetric(wxSYS_EDGE_Y, this); }
  void GetComboRect(wxRect& rect, int cx) const override {
    (void)cx;
    // Leaves 10 scaled pixels after the label, or starts at the left edge without one.
    const int left = m_pLabel ? m_pLabel->GetRect().GetRight() + this->FromDIP(10) : 0;
    int width = 300;
    // A device context wants a window it may change, while this method is const, hence the cast.
    wxClientDC dc(const_cast<CWndOstrelItemTabpgComboBoxTB*>(this));
    dc.SetFont(this->GetFont());
    // The width follows the window's font, measured on a sample text. The 300 above stands just
    // for the case that nothing could be measured.
    if (const wxSize text = dc.GetTextExtent("Tool Windows Windows"); text.GetWidth() > 0) width = text.GetWidth();
    const int h = const_cast<CWndOstrelItemTabpgComboBoxTB*>(this)->GetComboBox().GetSize().GetHeight();
    // Centres the combo box in the bar: 24 high in a bar of 30 puts its top at 3.
    rect = wxRect(left, std::max(0, (GetBarHeight() - h) / 2), width, h);
  }

 protected:
  void OnLayout(int cx, int cy) override {
    (void)cy;
    const int bar = GetBarHeight();
    if (m_pLabel) {
      const wxSize label = m_pLabel->GetBestSize();
      m_pLabel->SetSize(this->FromDIP(8), std::max(0, (bar - label.GetHeight()) / 2), label.GetWidth(),
                        label.GetHeight());
    }
    if (!m_pToolbar) return;
    const wxRect combo = this->GetComboBox().GetRect();
    // GetRight is the last pixel inside the rectangle, so the 1 steps past it. A combo box 200
    // wide at 100 ends at 299, and the toolbar starts at 300 plus the gap.
    const int x = combo.GetRight() + 1 + this->FromDIP(4);
    const int h = m_pToolbar->GetBestSize().GetHeight();
    // The toolbar takes what is left of the width, down to 0 in a narrow window.
    m_pToolbar->SetSize(x, std::max(0, (bar - h) / 2), std::max(0, cx - x), h);
  }

 private:
  CQVToolBar* m_pToolbar = nullptr;
  wxStaticText* m_pLabel = nullptr;
};

// The message pane host.
class CWndOstrelMsgHost : public CWndOstrelItemTabpgComboBoxTB<TITEMTABPAGELog> {
 public:
  static constexpr uint32_t IDR_CONTEXT_MENU = 1442;
  static constexpr uint32_t IDR_TOOLBAR = 15240;
  static constexpr uint32_t IDS_LABEL = 363;
  static constexpr int32_t IDB_IMAGE = 15810;
  static constexpr int ID_COUNTER_LABEL = 1960;

  CWndOstrelMsgHost();
  ~CWndOstrelMsgHost() override;
  // Creates the host with its four outputs; false (nothing left) on failure.
  bool Create(wxWindow* parent);
  // Destroys the outputs, then the window.
  bool Destroy() override;

  uint32_t GetToolbarResourceID() const override { return IDR_TOOLBAR; }
  int32_t GetLabelID() const override { return int32_t(IDS_LABEL); }
  CQVToolBar* MakeToolbar() override;
  CToolbarMsg* GetToolbarMsg() const;

  // The output shown, and the ones the host made.
  CWndOstrelLog* GetCurrentLog() const { return GetCurrent(); }
  CWndOstrelLogApp* GetLogApp() const { return m_pApp; }
  CWndOstrelLog* GetLogTaskDflt() const;
  CWndOstrelLog* GetLogScheduling() const { return m_pScheduling; }
  CWndOstrelLog* GetLogToolWindows() const { return m_pToolWindows; }
  // The outputs write what was queued for them; true when more remains.
  bool LogPendingMessages();
  // The toolbar shows the output's counts (only when it is the shown one).
  void RefreshCounters(CWndOstrelLog* pane);
  // Where the message history menu opens: below the back button.
  wxPoint GetHistoryMenuPoint() const;

  // ---- CWndOstrelMsg
  int32_t Select(const LOGPANE_TYPE& type) override { return Base::Select(type); }
  bool Has(const LOGPANE_TYPE& type) const override { return GetIndex(type) >= 0; }
  bool IsCurSel(const LOGPANE_TYPE& type) const override { return IsCurSelType(type); }
  void ShowLogTask(CWndOstrelLogTask* pane) override;
  wxWindow* GetWndLogApp() const override;
  wxWindow* GetWndLogScheduling() const override;
  wxWindow* GetWndLogToolWindows() const override;
  CQVLog* GetAppLog() const override;
  const SYNCID& GetSyncID() const override;
  int32_t GetImageID() const override { return IDB_IMAGE; }
  void ResetLogAttention() override;

 protected:
  void OnShowTab(CWndOstrelLog* old, CWndOstrelLog* page) override;
  void OnReplaceItem(int32_t index, CWndOstrelLog* old, CWndOstrelLog* page) override;
  int OnAttention(uint32_t msg, const tagTabAttention& notice) override;
  std::string GetTabpgName() const override;

 private:
  bool RouteToPage(wxCommandEvent& event);
  void OnCommand(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnShowHost(wxShowEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void MarkAttention(CWndOstrelLog* pane);

  // These four are null until Create makes the panes. They are children of the host window, which
  // destroys them.
  CWndOstrelLogApp* m_pApp = nullptr;
  CWndOstrelLogTaskPane* m_pTask = nullptr;
  CWndOstrelLog* m_pScheduling = nullptr;
  CWndOstrelLog* m_pToolWindows = nullptr;
  // Tabs' task logs shown here, with the window each was made in.
  std::map<CWndOstrelLog*, wxWindow*> m_mapOwners;
  // True while the shown output handles an event from the host, so the same event is not routed a
  // second time.
  bool m_bRouting = false;
};

// ---- the output kinds

// The application's messages; the message hub's sink.
class CWndOstrelLogApp : public CWndOstrelLog {
 public:
  using CWndOstrelLog::CWndOstrelLog;
  const LOGPANE_TYPE& GetLogPaneType() const override { return LOGPANE_TYPE::APP; }

 protected:
  void OnMessageLogged(const LOGTYPE& type) override;
  void OnAttentionRequired() override;
};

// Does not override OnMessageLogged, so a new message here never brings the pane forward.
class CWndOstrelLogScheduling : public CWndOstrelLog {
 public:
  using CWndOstrelLog::CWndOstrelLog;
  const LOGPANE_TYPE& GetLogPaneType() const override { return LOGPANE_TYPE::Scheduling; }
};

// The messages of a tab's tasks: the host's own, and one per tab page whose
// view has a task log. Registered with the application facade while it
// exists, so that idle processing writes its queue.
class CWndOstrelLogTaskPane : public CWndOstrelLog, public CWndOstrelLogTask {
 public:
  explicit CWndOstrelLogTaskPane(CWndOstrelMsgHost* host);
  ~CWndOstrelLogTaskPane() override;
  // Hides the base's CreateLog instead of overriding it. Call it through this class, or the pane
  // is created without being registered.
  bool CreateLog(wxWindow* parent, const std::string& title);
  const LOGPANE_TYPE& GetLogPaneType() const override { return LOGPANE_TYPE::TASK; }
  wxWindow* GetWnd() override { return this; }
  // Goes through the window's Destroy, never a plain delete from the holder of the interface.
  void DestroyWnd() override { Destroy(); }

 protected:
  void OnMessageLogged(const LOGTYPE& type) override;
};

class CWndOstrelLogToolWindows : public CWndOstrelLog {
 public:
  using CWndOstrelLog::CWndOstrelLog;
  const LOGPANE_TYPE& GetLogPaneType() const override { return LOGPANE_TYPE::ToolWindows; }

 protected:
  void OnMessageLogged(const LOGTYPE& type) override;
};
