// The views of row-data comparisons: CWndOstrelCmpDyn drives a data
// comparison (start, stop, cancel, pause, restart, recompare, save) and its
// per-side synchronize, generate-sync-script and save-pending-updates-as
// commands, and takes a dropped tree node; CWndOstrelCmpDBObj is the data
// view of a schema-object comparison (table data, query data), which shows
// both sides' rows in two lists with a status strip and retrieves its node
// by itself once it is idle and visible.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <wx/weakref.h>

#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcomu/helpers/saveparams.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/tabs/wndostreldual.h"

class COstrelCmpDyn;
class COstrelCmpObjAncFcd;
template <class T>
class COstrelCmpSaveAs;
class IOstrelCmpSaveHost;
class CWndOstrelPropertyPane;
class CWndOstrelPropertyGridCmpMain;
class CWndOstrelPropertyGridCmpUpd;
class CWndOstrelPropertyGridCmpSchedules;
class CWndOstrelPropertyGridCmpRows;
class CWndOstrelPropertyGridCmpAdvanced;
class COstrelCmpSettings;
class CListCtrlOstrelCmpBase;
class CListCtrlOstrelCmpDyn;
class CHeaderCtrlCmpBase;
class CWndOstrelStatusCmpMain;
struct SAVEUPDATES_AS_RUN;
class CDialogOstrelSaveUpdatesAs;
class IOstrelSaveUpdatesAs;
class SYNCITEM_DATA;
class wxIdleEvent;

// A comparison list as a display's side list: a data list sets its columns
// up from the engine's column list, any other list as it sets itself up.
class CDisplayListCmp : public IOstrelCmpDisplayList {
 public:
  explicit CDisplayListCmp(CListCtrlOstrelCmpDyn* list);
  explicit CDisplayListCmp(CListCtrlOstrelCmpBase* list) : m_pList(list) {}
  CListCtrlOstrelCmpBase* GetList() const { return m_pList; }
  wxWindow* GetListWnd() override;
  int64_t GetItemCount() const override;
  void SetItemCountEx(int64_t count, uint32_t flags) override;
  int GetScrollPosH() const override;
  int64_t GetTopIndex() const override;
  void ScrollTo(int hpos, int64_t topRow) override;
  void SetRedraw(bool on) override;
  void UpdateDisplay(uint32_t flags) override;
  short GetColumnCount() const override;
  short GetFilteredColCount() const override;
  short GetHiddenColCount() const override;
  void SetUpDo(bool resetRows, bool keepHScroll) override;
  void OnPreRetrieve() override;
  void OnPostRetrieve() override;
  void OnRsChanged() override;
  bool HasRowSelection() const override;
  int64_t GetSelectedRowCount() const override;
  std::vector<int64_t> GetSelectedItems() const override;
  void ClearRowSelection() override;
  void SelectRow(const std::vector<int64_t>& items) override;
  long FindInDisplay(unsigned column, bool flag) override;
  long FindInDisplay(const char* column, bool flag) override;
  long GoToItem(int64_t item) override;
  std::vector<unsigned> GetSearchColumns() const override;

 private:
  CListCtrlOstrelCmpBase* m_pList;
  CListCtrlOstrelCmpDyn* m_pDyn = nullptr;
};

class CWndOstrelCmpDyn : public CWndOstrelCmp<TDOstrelCmpDyn>, public IOstrelDropTarget {
 public:
  static constexpr int ID_START = 110, ID_STOP = 600, ID_CANCEL = 1780, ID_PAUSE = 652, ID_RESTART = 653,
                       ID_RECOMPARE = 654, ID_FILE_SAVE = 57603;
  static constexpr int ID_SYNCHRONIZE = 1511, ID_GENERATE_SYNC_SCRIPT = 1407, ID_SAVE_UPDATES_AS = 1411;
  // Private messages of the view.
  static constexpr uint32_t WM_CP_KEY_CHANGED = plt::WM_APP + 0x5B1;
  static constexpr uint32_t WM_COMPARE_FOR_SYNC_SCRIPT_END = plt::WM_APP + 0x5CC;
  static constexpr uint32_t WM_SYNC_SCRIPT_NO_DIF = plt::WM_APP + 0x5CD;
  static constexpr uint32_t WM_SYNC_SCRIPT_INLINE_END = plt::WM_APP + 0x5CE;
  static constexpr uint32_t WM_COL_INITIAL_VALUE = plt::WM_APP + 0x5DF;

  explicit CWndOstrelCmpDyn(COstrelCmpDyn* cmp);
  ~CWndOstrelCmpDyn() override;
  COstrelCmpDyn* GetCmpDynView() const { return m_pCmpDyn; }

  // The kind of page the concrete view is.
  virtual const MAIN_VIEW& GetMainView() const { return MAIN_VIEW::Contents; }
  const MAIN_VIEW& GetItemType() const override { return GetMainView(); }
  bool AllowTSPrecPropertyChange() const;
  bool AllowSQLCharRTrimPropertyChange() const;
  bool AllowUpdSQLCharRTrimPropertyChange(int side) const;

  // ---- commands
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;
  void OnTaskCancel();
  cmpview::tagCmdUI OnUpdateTaskCancel(bool popup) const;
  // What the per-side commands need to know of the engine.
  cmpview::tagSideState GetSideState(int side) const;
  // The side of the list that has the keyboard (or holds the window that
  // has it); -1 when neither does. The main window's Task menu sends the
  // per-side commands for that side.
  int GetFocusSide() const;
  // The per-side commands, which each side list routes with its side.
  void OnSynchronize(int side);
  cmpview::tagCmdUI OnUpdateSynchronize(int side, bool popup) const;
  void OnGenerateSyncScript(int side);
  cmpview::tagCmdUI OnUpdateGenerateSyncScript(int side, bool popup) const;
  void OnSaveUpdatesAs(int side);
  cmpview::tagCmdUI OnUpdateSaveUpdatesAs(int side, bool popup) const;

  // ---- the dialogs of the per-side commands: the synchronize item dialog
  // (shown modally) and the save-updates-as dialog of the side; true when
  // the user confirmed, the options then carrying the writer of the files
  // chosen.
  virtual bool RunSyncItemDialog(SYNCITEM_DATA& data);
  virtual bool RunSaveUpdatesAsDialog(SAVEUPDATES_AS_RUN& options, int side);
  // The save-updates-as dialog while it runs; null otherwise.
  CDialogOstrelSaveUpdatesAs* GetSaveUpdatesAsDialog() const { return m_pSaveUpdatesAsDlg; }
  // The last refusal or question of a per-side command, for the tests and the log.
  const std::string& GetLastSideNote() const { return m_strSideNote; }

  // ---- save and copy as
  static constexpr int ID_SAVE_CMPRSN_AS = 1331;
  // Save Comparison As: the whole comparison as an HTML page, in a file the
  // user chooses.
  void OnSaveCmprsnAs();
  cmpview::tagCmdUI OnUpdateSaveCmprsnAs(bool popup) const;
  // A pane's rows saved to a file or copied to the clipboard in its format:
  // the writer's result, -1 when nothing was done.
  int32_t SaveOrCopyTextAs(const tagSaveAsTextParam& request);
  // The values of one column of a pane's rows, each saved to a file in the
  // request's folder: the worker's start, -1 when nothing was started.
  int32_t OnSaveItemData(const tagSaveItemDataParam& request);
  // Save Updates: the pending updates written to the data sources.
  void OnFileSave() { SavePendingUpdates(true); }
  cmpview::tagCmdUI OnUpdateFileSave(bool popup) const;
  // 0 when a save already runs, -1 when a silent edit or the check fails,
  // else the engine's start of the save.
  int32_t SavePendingUpdates(bool confirm);
  // The file Save Comparison As writes, from the platform's save dialog
  // (the tests answer it); false when cancelled.
  virtual bool AskSaveFile(const std::string& title, const std::string& folder, const std::string& name,
                           std::string& file);
  // What the save helpers ask of this view (null without an engine).
  IOstrelCmpSaveHost* GetSaveHost() const { return m_pSaveHost.get(); }
  // The engine's writers of text, JSON, XML, HTML and item data, made at the first save.
  COstrelCmpSaveAs<TDOstrelCmpDyn>* GetSaveAs();
  bool GetCmdUI(int id, bool popup, bool& enabled, bool& checked, std::string& text) const override;

  // ---- a dropped tree node
  plt::WindowId GetDropWnd() const override { return GetSafeHwnd(); }
  bool AllowDrop(bool copy) override;
  bool IsApplicableDropData(const DragData& data) override;
  uint32_t OnDragEnter(const DragData& data, int x, int y) override;
  uint32_t OnDragOver(int x, int y) override;
  void OnDragLeave() override;
  int32_t OnDrop(bool copy) override;

  void OnRecompareEnd() override;
  virtual void OnIdleUpdateCmdUI() {}

  // ---- the property grids in the side tab's Properties pane
  // The pane the grids go to: the program's, unless one is given (null: no grids).
  CWndOstrelPropertyPane* GetPropertyPane() const;
  void SetPropertyPane(CWndOstrelPropertyPane* pane) { m_pGivenPane = pane; }
  // Makes the main, updates, schedules, rows and advanced grids in the pane
  // and hands them over; true when the main grid exists. A grid that cannot
  // be made leaves its kind to the pane's placeholder.
  virtual bool CreateGrids();
  // Takes the grids back from the pane and destroys them.
  void DestroyGrids();
  CWndOstrelPropertyGridCmpMain* GetGridCmpMain() const;
  CWndOstrelPropertyGridCmpUpd* GetGridCmpUpdates() const;
  CWndOstrelPropertyGridCmpSchedules* GetGridCmpSchedulesPage() const;
  CWndOstrelPropertyGridCmpRows* GetGridCmpRowsPage() const;
  CWndOstrelPropertyGridCmpAdvanced* GetGridCmpAdvancedPage() const;
  CWndOstrelPropertyGrid* GetWndGridCmpUpd() const override;
  CWndOstrelPropertyGrid* GetWndGridCmpSchedules() const override;
  CWndOstrelPropertyGrid* GetWndGridCmpRows() const override;
  CWndOstrelPropertyGrid* GetWndGridCmpAdvanced() const override;
  void OnNodeChanged(NODE* node) override;
  // Passes the notice to the grid it concerns.
  void NotifyGrids(GRIDNOTICE notice, intptr_t arg = 0) override;
  void OnShowTab() override;
  void OnDetach() override;
  void DestroyWindow() override;
  // The advanced grid of the view, made (not yet created) for the property
  // page; null when the page is not the Properties pane.
  virtual CWndOstrelPropertyGrid* CreateAdvancedGrid(CWndOstrelProperty* page);
  // The main grid of the view, made (not yet created) for the pane: the
  // comparison's counters here, a kind's own grid in the kinds' views.
  virtual CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane);
  // The update grid likewise: over no comparison tree here.
  virtual CWndOstrelPropertyGridCmpUpd* CreateUpdGrid(CWndOstrelPropertyPane* pane);
  // The sync-script run's ends, for the save-updates-as dialog while it is
  // open (its own layer takes them; lParam 0 when they are its).
  virtual void OnCompareForGenSyncScriptEnd(intptr_t result, intptr_t lParam);
  virtual void OnGenSyncScriptNoDifFound(intptr_t result, intptr_t lParam);
  virtual void OnGenSyncScriptInlineEnded(intptr_t result, intptr_t lParam);
  void OnSaveAsEnded(intptr_t result) override;

 protected:
  // Creates a grid made for the pane in its page area; the grid is gone when it cannot be.
  template <class P, class G>
  static G* CreateInPane(P* pane, G* grid) {
    if (!grid) return nullptr;
    wxRect rect;
    pane->GetTabpgRect(rect);
    if (!grid->CreateOnDemand(pane, rect)) {
      delete grid;
      return nullptr;
    }
    return grid;
  }
  void OnInitWnd() override;
  intptr_t OnMessage(const plt::Message& msg) override;
  void OnIdleView(wxIdleEvent& event);
  // Asks a question with Yes and No; true for Yes.
  bool AskYes(const char* text, const char* caption);

  void OnSaveAsTextEvent(CSaveAsTextEvent& event);
  void OnSaveItemDataEvent(CSaveItemDataEvent& event);

  COstrelCmpDyn* m_pCmpDyn;
  CWndOstrelPropertyPane* m_pGivenPane = nullptr;
  // The grid and its pane are windows of the side tab, which may go first.
  wxWeakRef<CWndOstrelPropertyPane> m_pPane;
  wxWeakRef<CWndOstrelPropertyGridCmpMain> m_pGridMain;
  wxWeakRef<CWndOstrelPropertyGridCmpUpd> m_pGridUpd;
  wxWeakRef<CWndOstrelPropertyGridCmpSchedules> m_pGridSchedules;
  wxWeakRef<CWndOstrelPropertyGridCmpRows> m_pGridRows;
  wxWeakRef<CWndOstrelPropertyGridCmpAdvanced> m_pGridAdvanced;
  std::unique_ptr<COstrelCmpSaveAs<TDOstrelCmpDyn>> m_pSaveAs;
  std::unique_ptr<IOstrelCmpSaveHost> m_pSaveHost;
  DragData m_drag;
  bool m_bDragging = false;
  bool m_bDropRegistered = false;
  std::string m_strSideNote;
  CDialogOstrelSaveUpdatesAs* m_pSaveUpdatesAsDlg = nullptr;
  // The writer of the last confirmed save-updates-as: the engine's run uses it.
  std::unique_ptr<IOstrelSaveUpdatesAs> m_pSaveUpdatesAsWriter;
};

class CWndOstrelCmpObjAncFcd;

class CWndOstrelCmpDBObj : public CWndOstrelCmpDyn {
 public:
  static constexpr int ID_PANE0 = 1006;  // the side lists, side 0 first
  CWndOstrelCmpDBObj(COstrelCmpDyn* cmp, COstrelCmpObjAncFcd* top);
  ~CWndOstrelCmpDBObj() override;
  COstrelCmpObjAncFcd* GetTop() const { return m_pTop; }
  // The schema-object window the view is a page of; null in a tab of its own.
  CWndOstrelCmpObjAncFcd* GetWndCmpDBObjFcd() const;

  CDisplayOstrelCmpBase* GetDisplay() const override { return m_pDisplay.get(); }
  CListCtrlOstrelCmpDyn* GetList(int side) const { return m_pList[side & 1]; }
  CWndOstrelStatusCmpMain* GetStatusMain() const { return m_pStatusMain; }
  bool AllowHideStatusBar() const override { return true; }
  // The registered data views retrieve their node once they are idle and visible.
  bool IsRetrieveOnDemand() const override { return m_bRetrieveOnDemand; }
  void SetRetrieveOnDemand(bool on) { m_bRetrieveOnDemand = on; }
  void OnIdleUpdateCmdUI() override;
  void OnCloseScriptDialog(int side) override;
  // The node is bound through the top comparison, which sets its data
  // comparison with it; without one, the data comparison itself.
  int32_t Set(NODE* node) override;
  bool IsEffectivelySet(const NODE* node) const override;
  // How many retrieves the view started on idle.
  int GetIdleRetrieves() const { return m_nIdleRetrieves; }
  // Where the data comparison's column settings come from when it has none
  // of its own: the lists take their columns from them. The view gives them
  // to the comparison once its tables are described and takes them back
  // when it goes.
  void SetColSettingsSource(std::function<COstrelCmpSettings*()> source) { m_fnColSettings = std::move(source); }
  void OnPostRetrieve(NODE* node) override;
  void OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) override;
  // The two query editors of a query comparison, the two where-clause
  // editors of a table's: made when first asked for, shown in the SQL tab
  // while this view's tab is, and gone with the view.
  CWndOstrelDualQuery* GetWndDualQuery() const override;
  CWndOstrelDualWhereClause* GetWndDualWcl() const override;
  void OnNodeChanged(NODE* node) override;

 protected:
  void OnInitWnd() override;
  // Makes the two side lists, the display and the status strip.
  virtual bool CreatePanes();
  // The side list and its header a kind of view shows (not yet created):
  // the schema-object row list and its header here.
  virtual CListCtrlOstrelCmpDyn* NewList(int side);
  virtual CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list);
  // The control id of a side list.
  virtual int GetPaneID(int side) const { return ID_PANE0 + (side & 1); }
  // The two-sided pane when it was made; never makes it.
  CWndOstrelDual* GetWndDualMade() const { return m_pDual.get(); }

 private:
  COstrelCmpObjAncFcd* m_pTop;
  std::unique_ptr<CDisplayListOstrelCmpBase> m_pDisplay;
  CListCtrlOstrelCmpDyn* m_pList[2] = {nullptr, nullptr};
  std::unique_ptr<CDisplayListCmp> m_pAdapter[2];
  CWndOstrelStatusCmpMain* m_pStatusMain = nullptr;
  bool m_bRetrieveOnDemand = true;
  // The panes have taken the columns of the comparison as last read.
  bool m_bColsRead = false;
  int m_nIdleRetrieves = 0;
  std::function<COstrelCmpSettings*()> m_fnColSettings;
  COstrelCmpSettings* m_pGivenSettings = nullptr;
  // The SQL tab's window is the parent once shown: when it goes first, it
  // takes the pane with it, and the reference empties.
  mutable wxWeakRef<CWndOstrelDual> m_pDual;
  mutable bool m_bDualMade = false;
  void AttachColSettings();
};
