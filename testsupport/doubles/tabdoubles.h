// Doubles of the windows the tab controls show and of the main view that
// hosts them: plain panels that record what the tabs ask of them.
#pragma once

#include <wx/panel.h>

#include <map>
#include <string>
#include <vector>

#include "qvcom/base/qvconst.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabctrlostrelside.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/workspace/node.h"

namespace tabtest {

// Joins a real wxPanel to one of the pane interfaces, so one object is both the window and the
// pane. wxWidgets destroys a child window with its parent, so a pointer to such a panel is good
// only while the parent lives.
template <class I>
class Panel : public wxPanel, public I {
 public:
  explicit Panel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
  wxWindow* GetWnd() override { return this; }
};

// A tab page whose answers come from public fields the test sets, and whose counters and lists
// show which calls the tabs made.
class Page : public Panel<IOstrelTabpg> {
 public:
  using Panel::Panel;
  NODE* GetNode() const override { return m_pNode; }
  bool IsBrowser() const override { return m_bBrowser; }
  const SYNCID& GetSyncID() const override { return *m_pKind; }
  bool RequiresAttention() const override { return m_bAttention; }
  // One field serves both calls: a nonzero m_nCloseQuery announces a prompt here and is also the
  // answer CloseQuery then gives. With 0 there is no prompt and closing is answered with 0.
  bool IsCloseQueryPrompt() const override { return m_nCloseQuery != 0; }
  int32_t CloseQuery() override {
    ++m_nCloseQueries;
    return m_nCloseQuery;
  }
  void OnDetach() override { ++m_nDetached; }
  void OnShowTab() override { ++m_nShown; }
  bool IsFilterOnApplicable() const override { return m_bFilterOn; }
  // The target is kept by address, so it must outlive any later look at m_pFilterTarget. The
  // counter tells a filter set again with the same text from one that wasn't set again.
  void SetRowFilter(const SEARCHTARGET& target, const std::string& text, uint32_t) override {
    m_strFilter = text;
    m_pFilterTarget = &target;
    ++m_nFilterSets;
  }
  // Reports the text the test put in m_strReported, not what SetRowFilter stored, so the two
  // directions can be checked apart. The target is reported as null.
  void GetSearchTextRowFilter(const SEARCHTARGET*& target, std::string& text) const override {
    target = nullptr;
    text = m_strReported;
  }
  bool AllowOpenInNewTab() const override { return m_bBrowser; }
  void OpenInNewTab() override { ++m_nOpenedInNewTab; }
  // The page follows the tree: after this call GetNode answers with the newly selected node, or
  // null if null was passed.
  void OnTreeViewSelectionChange(NODE* node) override { m_pNode = node; }
  bool OnCmd(int id) override {
    m_vCmds.push_back(id);
    return true;
  }
  bool OnUpdateCmd(int) const override { return true; }

  NODE* m_pNode = nullptr;
  bool m_bBrowser = false;
  // GetSyncID dereferences this pointer, so a test may point it at another kind but must not make
  // it null.
  const SYNCID* m_pKind = &SYNCID::None;
  bool m_bAttention = false;
  int32_t m_nCloseQuery = 0;
  int m_nCloseQueries = 0;
  int m_nDetached = 0;
  int m_nShown = 0;
  int m_nOpenedInNewTab = 0;
  bool m_bFilterOn = false;
  std::string m_strFilter;
  const SEARCHTARGET* m_pFilterTarget = nullptr;
  int m_nFilterSets = 0;
  std::string m_strReported;
  std::vector<int> m_vCmds;
};

// Unlike the other panes this one isn't a window itself but holds a panel, so the two have to be
// ended together.
class LogTask : public CWndOstrelLogTask {
 public:
  explicit LogTask(wxWindow* parent) : m_pWnd(new wxPanel(parent)) {}
  wxWindow* GetWnd() override { return m_pWnd; }
  // Ends the panel and then this object, so it must have been made with new and can't be used
  // afterwards. The parent window also destroys its children, so this call has to come while the
  // parent still exists.
  void DestroyWnd() override {
    m_pWnd->Destroy();
    delete this;
  }
  wxPanel* m_pWnd;
};

class Msg : public Panel<CWndOstrelMsg> {
 public:
  using Panel::Panel;
  int32_t Select(const LOGPANE_TYPE& type) override {
    m_pShown = &type;
    return 0;
  }
  bool Has(const LOGPANE_TYPE&) const override { return true; }
  // Types are matched by id, not by address. LOGPANE_TYPE::APP counts as selected before the first
  // Select, because m_pShown starts there; a null m_pShown matches nothing.
  bool IsCurSel(const LOGPANE_TYPE& type) const override { return m_pShown && m_pShown->GetID() == type.GetID(); }
  // Only remembers the pane; this class neither deletes it nor moves it to another parent.
  void ShowLogTask(CWndOstrelLogTask* pane) override { m_pLogTask = pane; }
  bool RequiresAttention() const override { return m_bAttention; }
  void ResetLogAttention() override { ++m_nResets; }
  const LOGPANE_TYPE* m_pShown = &LOGPANE_TYPE::APP;
  CWndOstrelLogTask* m_pLogTask = nullptr;
  bool m_bAttention = false;
  int m_nResets = 0;
};

class Sql : public Panel<CWndOstrelSQL> {
 public:
  using Panel::Panel;
  int32_t Select(const SQL_TYPE&) override { return 0; }
  bool Has(const SQL_TYPE&) const override { return true; }
  bool IsCurSel(const SQL_TYPE&) const override { return true; }
  // The type is ignored: the window last given to SetSQLWnd is returned for any of them, and null
  // before that.
  CWndOstrelDual* GetSQLTypeWnd(const SQL_TYPE&) const override { return m_pDual; }
  void SetSQLWnd(CWndOstrelDual* wnd) override { m_pDual = wnd; }
  bool IsFilterOnApplicable() const override { return true; }
  void SetRowFilter(const SEARCHTARGET&, const std::string& text, uint32_t) override { m_strFilter = text; }
  CWndOstrelDual* m_pDual = nullptr;
  std::string m_strFilter;
};

class Property : public Panel<CWndOstrelProperty> {
 public:
  using Panel::Panel;
  // Keeps the type's numeric value rather than its address; IsCurSel makes the same conversion
  // before comparing.
  void Show(const PROPERTIES_TYPE& type) override { m_nShown = type; }
  bool Has(const PROPERTIES_TYPE&) const override { return true; }
  bool IsCurSel(const PROPERTIES_TYPE& type) const override { return m_nShown == uint32_t(type); }
  uint32_t m_nShown = 99;
};

// The main view: the panes, the tree selection and what was opened.
class Host : public IOstrelTabHost {
 public:
  bool m_bScheduleCmds = false;
  bool OnUpdateScheduleCmd(NODE*, int) override { return m_bScheduleCmds; }
  CWndOstrelLogTask* CreateLogTask(wxWindow* parent) override { return new LogTask(parent); }
  // The newest pane is remembered for the test, so a second call replaces the pointer while the
  // earlier pane stays with its parent window. CreateLogTask, by contrast, keeps no pointer.
  CWndOstrelMsg* CreateWndMsg(wxWindow* parent) override { return m_pMsg = new Msg(parent); }
  CWndOstrelSQL* CreateWndSQL(wxWindow* parent) override { return m_pSql = new Sql(parent); }
  IOstrelTabpg* CreateCmpSettings(wxWindow* parent) override { return m_pSettings = new Page(parent); }
  CWndOstrelProperty* CreateWndProperty(wxWindow* parent) override { return m_pProperty = new Property(parent); }
  // Null until the test stores its control in m_pMain; the host doesn't create the tab controls.
  CTabCtrlOstrelMain* GetTabCtrlMain() override { return m_pMain; }
  CTabCtrlOstrelLower* GetTabCtrlLower() override { return m_pLower; }
  NODE* GetTreeSelected() override { return m_pSelected; }
  // m_pSelected holds the latest node and m_vSelected the whole sequence, so selecting the same
  // node twice leaves two entries.
  bool SelectTreeNode(NODE* node) override {
    m_pSelected = node;
    m_vSelected.push_back(node);
    return true;
  }
  bool HasTreeItem(NODE* node) override { return node != nullptr; }
  int32_t Explore(NODE* node) override {
    m_vExplored.push_back(node);
    return 0;
  }
  // Copies the node list with its flags and index, so one call makes one entry however many nodes
  // it names. The result is 1 even for an empty list.
  int32_t OpenNodes(const std::vector<NODE*>& nodes, uint32_t flags, int32_t index) override {
    m_vOpened.push_back({nodes, flags, index});
    return 1;
  }
  // Looks up with find, because operator[] would add an entry with index 0 for an unknown node,
  // and 0 would read as an open tab instead of -1.
  int32_t GetOpenTab(NODE* node) override {
    auto it = m_mapOpenTab.find(node);
    return it == m_mapOpenTab.end() ? -1 : it->second;
  }
  // The page is recorded but not destroyed, so a test can still inspect it after the close
  // request.
  void Close(IOstrelTabpg* page) override { m_vClosed.push_back(page); }
  // Numbers start at 1 and rise with each call: the first target gets 1, the second 2.
  int32_t RegisterDropTarget(IOstrelDropTarget*) override { return ++m_nRegistered; }

  struct Opened {
    std::vector<NODE*> nodes;
    uint32_t flags;
    int32_t index;
  };
  Msg* m_pMsg = nullptr;
  Sql* m_pSql = nullptr;
  Page* m_pSettings = nullptr;
  Property* m_pProperty = nullptr;
  CTabCtrlOstrelMain* m_pMain = nullptr;
  CTabCtrlOstrelLower* m_pLower = nullptr;
  NODE* m_pSelected = nullptr;
  std::vector<NODE*> m_vSelected;
  std::vector<NODE*> m_vExplored;
  std::vector<Opened> m_vOpened;
  std::map<NODE*, int32_t> m_mapOpenTab;
  std::vector<IOstrelTabpg*> m_vClosed;
  int m_nRegistered = 0;
};

}  // namespace tabtest
