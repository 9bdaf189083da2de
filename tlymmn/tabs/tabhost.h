// What the tab controls need of the application facade, the main view and
// the scheduler: the panes they create, the tree selection, opening and
// closing items, the drop targets and the schedules of a node. The main view
// implements it; every operation has a harmless default so that a control
// can stand alone.
#pragma once

#include <cstdint>
#include <vector>

class wxMenu;
class wxWindow;
class CTabCtrlOstrelLower;
class CTabCtrlOstrelMain;
class CWndOstrelLogTask;
class CWndOstrelMsg;
class CWndOstrelProperty;
class CWndOstrelSQL;
class IOstrelTabpg;
class IOstrelDropTarget;
class NODE;
class SYNCID;
class VIEWID;

class IOstrelTabHost {
 public:
  virtual ~IOstrelTabHost() = default;

  // The panes, created as children of `parent` (null when they cannot be).
  virtual CWndOstrelLogTask* CreateLogTask(wxWindow* parent) { (void)parent; return nullptr; }
  virtual CWndOstrelMsg* CreateWndMsg(wxWindow* parent) { (void)parent; return nullptr; }
  virtual CWndOstrelSQL* CreateWndSQL(wxWindow* parent) { (void)parent; return nullptr; }
  // The column settings view on a controller without a comparison.
  virtual IOstrelTabpg* CreateCmpSettings(wxWindow* parent) { (void)parent; return nullptr; }
  virtual CWndOstrelProperty* CreateWndProperty(wxWindow* parent) { (void)parent; return nullptr; }

  virtual CTabCtrlOstrelMain* GetTabCtrlMain() { return nullptr; }
  virtual CTabCtrlOstrelLower* GetTabCtrlLower() { return nullptr; }

  // The workspace tree.
  virtual NODE* GetTreeSelected() { return nullptr; }
  virtual bool SelectTreeNode(NODE* node) { (void)node; return false; }
  virtual bool HasTreeItem(NODE* node) { (void)node; return false; }
  // Copies the node to the application clipboard.
  virtual void CopyNodeToClipboard(NODE* node) { (void)node; }

  // The facade's open items.
  virtual int32_t Explore(NODE* node) { (void)node; return -1; }
  virtual int32_t OpenNodes(const std::vector<NODE*>& nodes, uint32_t flags, int32_t index) {
    (void)nodes, (void)flags, (void)index;
    return 0;
  }
  // Opens the node's data in the explorer tab's view type.
  virtual int32_t OpenData(NODE* node, const VIEWID& view, bool browser, uint32_t flags, int32_t pos) {
    (void)node, (void)view, (void)browser, (void)flags, (void)pos;
    return -1;
  }
  // The open explorer page of the kind, null when none.
  virtual IOstrelTabpg* GetOpen(const SYNCID& kind) { (void)kind; return nullptr; }
  virtual bool IsBrowsable(const SYNCID& kind) { (void)kind; return false; }
  // The tab that shows the node as an item, -1 when none.
  virtual int32_t GetOpenTab(NODE* node) { (void)node; return -1; }
  // Closes the page (its item goes when nothing else shows it).
  virtual void Close(IOstrelTabpg* page) { (void)page; }
  // Shows the explorer's not-applicable page in place of the browser page.
  virtual void ReplaceBrowserNA(IOstrelTabpg* page) { (void)page; }

  virtual int32_t RegisterDropTarget(IOstrelDropTarget* target) { (void)target; return 0; }
  virtual void RevokeDropTarget(IOstrelDropTarget* target) { (void)target; }

  // The schedule service of a node: inserts the Schedules submenu at the
  // position (false when the node has no schedules and none may be
  // attached), runs and updates its commands.
  virtual bool InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) {
    (void)node, (void)menu, (void)pos;
    return false;
  }
  virtual bool OnScheduleCmd(NODE* node, int id) { (void)node, (void)id; return false; }
  virtual bool OnUpdateScheduleCmd(NODE* node, int id) { (void)node, (void)id; return false; }
};
