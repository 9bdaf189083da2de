// What the application facade needs of the windows built by the window
// layers: a comparison window (a tab page or another view of an open item),
// the main view with its workspace tree and tabs, and the scheduler whose
// threads the exit waits for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/msgqueue.h"

class COstrelBase;
class CQVLog;
class CTabCtrlOstrelLower;
class CWndOstrelProperty;
class CWndOstrelMsg;
class NODE;
class SYNCID;
class TASK_TYPE;
class wxWindow;

// The window of an open item as the facade holds it; the tab page bound to
// an item (CWndOstrelBase, tlymmn/tabs/wndostrelbase.h) is one.
class IOstrelItemWnd {
 public:
  virtual ~IOstrelItemWnd() = default;
  // The open item the window shows.
  virtual COstrelBase* GetItem() const = 0;
  virtual NODE* GetNode() const = 0;
  virtual void SetBrowser(bool browser) = 0;
  virtual bool IsBrowser() const = 0;
  // Creates the window inside the main tab control's page; false on failure.
  virtual bool Create() = 0;
  // Destroys the window (on the user-interface thread); the object is then deleted.
  virtual void DestroyWindow() = 0;
  // The node the window shows was renamed.
  virtual void OnNodeNameChanged() {}
  // Gives the window the node it shows: a page opened in a tab of its own
  // gets its node here, an explorer page as the tree's selection moves.
  virtual int32_t Set(NODE* node) {
    (void)node;
    return 0;
  }
};

class CWOstrel {
 public:
  virtual ~CWOstrel() = default;
  // The workspace tree, target of the tree's private messages.
  virtual plt::WindowId GetTreeWnd() const = 0;
  virtual void RefreshItem(NODE* node) = 0;
  // The index of the page in the main tab control, -1 when it has none.
  virtual int32_t GetTabIndex(const IOstrelItemWnd* page) const = 0;
  // Flushes the log panes; true when more remains.
  virtual bool FlushLogPanes() = 0;
  virtual void ShowWaitCursor() = 0;
  // Destroys the main window and posts the quit message with the code.
  virtual void Quit(int32_t exitCode) = 0;
  // 0 when every open page may close; otherwise a page objected.
  virtual int32_t CloseQuery() { return 0; }
  // The panes that name the repository show the entry's name.
  virtual void RefreshRepositoryPanes(const std::string& name) { (void)name; }
  // The lower pane shows the Application log, or the SQL pane.
  virtual void OnViewMsgApp() {}
  virtual void ViewSQL() {}
  // The lower pane shows the Task, Scheduling or Tool Windows log.
  virtual void OnViewMsgTask() {}
  virtual void OnViewMsgScheduling() {}
  virtual void OnViewMsgToolWindows() {}
  // Runs one of the view's own commands, as its menu item would; false when
  // the view has no such command.
  virtual bool DoCommand(int id) {
    (void)id;
    return false;
  }
  // The lower tab control, its message pane host and the window of the
  // host's Application log; null while missing.
  virtual CTabCtrlOstrelLower* GetTabCtrlLower() { return nullptr; }
  // The side tab control's Properties pane; null while missing.
  virtual CWndOstrelProperty* GetWndProperty() { return nullptr; }
  virtual CWndOstrelMsg* GetWndMsg() { return nullptr; }
  virtual wxWindow* GetWndLogApp() { return nullptr; }
  // The host's Scheduling and Tool Windows logs, and the Application log
  // the host writes to; null while missing.
  virtual wxWindow* GetWndLogScheduling() { return nullptr; }
  virtual wxWindow* GetWndLogToolWindows() { return nullptr; }
  virtual CQVLog* GetAppLog() { return nullptr; }
};

class IOstrelScheduler {
 public:
  virtual ~IOstrelScheduler() = default;
  // Waits until the scheduler's worker threads have ended.
  virtual void WaitForThreadsExit() = 0;
  // Reloads the schedules after a repository change.
  virtual void OnRepositoryConnect() {}
  // Forgets the schedule state of a root being closed.
  virtual void OnCloseCmpRoot(NODE* root) {}
  // Arms the schedules of a root that has opened.
  virtual void OnOpenCmpRoot(NODE* root) {}
  // Forgets the schedules of a node being deleted.
  virtual void OnDeleteNode(NODE* node) {}
  // A stored node of the root was deleted (told only after the delete
  // committed); the node may never have been loaded, so it is named by number.
  virtual void OnDeleteNode(NODE* root, int32_t nodeNo) {}
  // The schedule linked to a task of the node changed from oldID to newID
  // (-1: none); told only after the link was stored.
  virtual void OnUpdateNodeSchedule(NODE* node, const SYNCID& kind, const TASK_TYPE& task, int32_t index,
                                    int32_t oldID, int32_t newID) {}
};

struct DragData;

// A window that accepts drops of nodes, tabs and rows; the facade finds it
// by its window. Points are in the target's client coordinates; drop
// effects are 0 none, 1 copy, 2 move. A target that takes nothing keeps the
// refusing defaults.
class IOstrelDropTarget {
 public:
  virtual ~IOstrelDropTarget() = default;
  // The window, 0 when it has none.
  virtual plt::WindowId GetDropWnd() const = 0;
  // May the current data be dropped at the current position.
  virtual bool AllowDrop(bool copy) { return false; }
  // Does this target take this kind of data at all.
  virtual bool IsApplicableDropData(const DragData& data) { return false; }
  // Would a drop now copy.
  virtual bool IsDragCopy() { return false; }
  // Stops the target's auto-scroll timer before the drop menu shows.
  virtual void OnDropPrePopupMenu() {}
  virtual uint32_t OnDragEnter(const DragData& data, int x, int y) { return 0; }
  virtual void OnDragLeave() {}
  virtual uint32_t OnDragOver(int x, int y) { return 0; }
  // Non-zero when something was dropped.
  virtual int32_t OnDrop(bool copy) { return 0; }
  // The effect a drop of the data would have now; a right-button drag that
  // may not move may still copy.
  uint32_t GetDropEffect(const DragData& data);
};
