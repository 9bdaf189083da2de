// What the tab controls need of the windows they show: a tab page (every
// comparison view, the message pane host, the SQL pane, the column settings
// view, the Properties pane), the task message pane a tab keeps for its
// page, and the panes the lower and side tab controls hold. The windows
// themselves are built by the view layers; the tabs only call through these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymmn/kind/syncid.h"

class wxWindow;
class CQVToolbarSearch;
class COstrelFcd;
class LOGPANE_TYPE;
class MAIN_VIEW;
class NODE;
class PROPERTIES_TYPE;
class SEARCHTARGET;
class SQL_TYPE;

// A tab's task message pane: the log of the tasks its page runs. Owned by
// the tab; the page only shows it.
class CWndOstrelLogTask {
 public:
  virtual ~CWndOstrelLogTask() = default;
  virtual wxWindow* GetWnd() = 0;
  // Destroys the window; the object is then deleted.
  virtual void DestroyWnd() = 0;
};

class CWndOstrelTabpg {
 public:
  virtual ~CWndOstrelTabpg() = default;
  virtual wxWindow* GetWnd() = 0;

  virtual NODE* GetNode() const { return nullptr; }
  virtual COstrelFcd* GetFcd() const { return nullptr; }
  // The comparison kind the page shows.
  virtual const SYNCID& GetSyncID() const { return SYNCID::None; }
  // An explorer page: it follows the tree.
  virtual bool IsBrowser() const { return false; }
  // The tab image the page asks for; -1 for the node's.
  virtual int32_t GetImageID() const { return -1; }
  virtual bool RequiresAttention() const { return false; }
  virtual bool IsBusy() const { return false; }
  virtual bool IsSaving() const { return false; }
  virtual bool IsActive() const { return false; }
  // The page's name and its title text (the caption of the main window).
  virtual std::string GetName() const { return {}; }
  virtual std::string GetTitle() const { return {}; }
  // The tip of the page's tab: by default its name.
  virtual const std::string& GetToolTip(std::string& text) const { return text = GetName(); }
  // The page this one sits in (a log pane's host), null when none.
  virtual CWndOstrelTabpg* GetWndParent() const { return nullptr; }

  // Closing: whether CloseQuery would ask the user; non-zero refuses.
  virtual bool IsCloseQueryPrompt() const { return false; }
  virtual int32_t CloseQuery() { return 0; }
  // The page left its tab (it may still be shown elsewhere).
  virtual void OnDetach() {}
  // The page became its tab's shown page.
  virtual void OnShowTab() {}
  // Shows what it shows anew, at once: by default the window is repainted.
  virtual void UpdateDisplay();
  // Explorer pages: moving to another node of the same kind.
  virtual bool IsEffectivelySet(const NODE* node) const { return GetNode() == node; }
  virtual void OnTreeViewSelectionChange(NODE* node) { (void)node; }
  virtual bool AllowTreeViewSelectionChange(NODE* node) { (void)node; return true; }
  // The explorer tab shows another kind now (the page stays for its kind).
  virtual void OnBrowseOther() {}
  virtual void ResetLogAttention() {}

  // Commands of the main tab's context menu.
  virtual bool AllowOpenInNewTab() const { return false; }
  virtual void OpenInNewTab() {}
  virtual bool AllowRecompare() const { return false; }
  // Offers a command to the page: true when it handled it; the update tells
  // whether the page enables it (false when it does not know the command).
  virtual bool OnCmd(int id) { (void)id; return false; }
  virtual bool OnUpdateCmd(int id) const { (void)id; return false; }

  // Schema-object comparison views: the item page shown (null for other
  // pages), whether a side supports one, whether the view has it, showing it.
  virtual const MAIN_VIEW* GetCurItemType() const { return nullptr; }
  virtual bool IsEitherSupported(const MAIN_VIEW& type) const { (void)type; return false; }
  virtual bool HasItemType(const MAIN_VIEW& type) const { (void)type; return false; }
  virtual void SelectItemType(const MAIN_VIEW& type) { (void)type; }

  // Filter on: a text that filters the page's rows.
  virtual bool IsFilterOnApplicable() const { return false; }
  virtual bool AllowRowFilter() const { return IsFilterOnApplicable(); }
  virtual void SetRowFilter(const SEARCHTARGET& target, const std::string& text, uint32_t flags) {
    (void)target, (void)text, (void)flags;
  }
  // The filter set on the page (by another window): target null for the default.
  virtual void GetSearchTextRowFilter(const SEARCHTARGET*& target, std::string& text) const {
    target = nullptr;
    text.clear();
  }
  virtual void GetSearchTargets(std::vector<const SEARCHTARGET*>& out) const { out.clear(); }

  CQVToolbarSearch* GetToolbarSearch() const { return m_pToolbarSearch; }
  void SetToolbarSearch(CQVToolbarSearch* bar) { m_pToolbarSearch = bar; }
  CWndOstrelLogTask* GetWndLogTask() const { return m_pLogTask; }
  void SetWndLogTask(CWndOstrelLogTask* pane) { m_pLogTask = pane; }

 private:
  CQVToolbarSearch* m_pToolbarSearch = nullptr;
  CWndOstrelLogTask* m_pLogTask = nullptr;
};

// The message pane host of the lower tab control: the application, task,
// scheduling and tool-window logs, one shown at a time.
class CWndOstrelMsg : public CWndOstrelTabpg {
 public:
  virtual int32_t Select(const LOGPANE_TYPE& type) = 0;
  virtual bool Has(const LOGPANE_TYPE& type) const = 0;
  virtual bool IsCurSel(const LOGPANE_TYPE& type) const = 0;
  // Shows a tab's task log pane in place of the Task log; null returns to it.
  virtual void ShowLogTask(CWndOstrelLogTask* pane) = 0;
  // The Application log's own window; null when the host shows it itself.
  virtual wxWindow* GetWndLogApp() const { return nullptr; }
};

// A two-sided pane (the SQL of both sides).
class CWndOstrelDual {
 public:
  virtual ~CWndOstrelDual() = default;
};

// The SQL pane of the lower tab control.
class CWndOstrelSQL : public CWndOstrelTabpg {
 public:
  virtual int32_t Select(const SQL_TYPE& type) = 0;
  virtual bool Has(const SQL_TYPE& type) const = 0;
  virtual bool IsCurSel(const SQL_TYPE& type) const = 0;
  virtual CWndOstrelDual* GetSQLTypeWnd(const SQL_TYPE& type) const = 0;
  virtual void SetSQLWnd(CWndOstrelDual* wnd) = 0;
};

// The run-history pane.
class CWndOstrelRuns : public CWndOstrelTabpg {};

// The Properties pane of the side tab control.
class CWndOstrelProperty : public CWndOstrelTabpg {
 public:
  virtual void Show(const PROPERTIES_TYPE& type) = 0;
  virtual bool Has(const PROPERTIES_TYPE& type) const = 0;
  virtual bool IsCurSel(const PROPERTIES_TYPE& type) const = 0;
};
