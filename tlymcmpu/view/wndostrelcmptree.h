// The Items page of a folder or root comparison: every compared item below
// the comparison's node in one list, with a status strip counting them.
// From it the user compares all, the selected or the filtered items, stops
// items, clears comparisons or settings, and synchronizes or scripts the
// items through the wizards (the wizards plug in through RunSyncWizard and
// RunGenSyncScriptWizard). The tree's workers reach the page only through
// the messages it posts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/weakref.h>

#include "tlymcmp/tree/cmptreegssdata.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/listctrl/listctrlostreldo.h"
#include "tlymmn/tabs/wndostreldual.h"

class CListCtrlOstrelCmpTree;
class COstrelCmpObjAncFcd;
class CWndOstrelCmpBase;
class CWndOstrelCmpObjAncFcd;
class CWndOstrelPropertyGrid;
struct tagSaveAsTextParam;
class CWndOstrelStatusCmpTree;
class CWndOstrelPropertyGridCmpTree;
class CWndOstrelPropertyPane;
class wxPaintEvent;
class wxSizeEvent;

class CWndOstrelCmpTree : public CWndOstrelDoStat<CListCtrlOstrelCmpTree>, public IOstrelDoPaneHost {
 public:
  static constexpr int ID_LIST = 1089, ID_STATUS = 1393, CREATE_ID = 812, IMAGE_ID = 166;
  static constexpr int ID_START = 110, ID_START_ALT = 732, ID_RESTART = 653, ID_START_SEL = 2050,
                       ID_START_FILTER = 2051, ID_STOP = 600, ID_CANCEL = 1780, ID_STOP_ITEM = 1712;
  static constexpr int ID_GEN_SYNC_SCRIPT = 1407, ID_GEN_SYNC_SCRIPT_ALL = 2063, ID_GEN_SYNC_SCRIPT_SEL = 2059,
                       ID_GEN_SYNC_SCRIPT_FILTER = 2061;
  static constexpr int ID_SYNCHRONIZE = 1511, ID_SYNCHRONIZE_ALL = 2069, ID_SYNCHRONIZE_SEL = 2067,
                       ID_SYNCHRONIZE_FILTER = 2068;
  static constexpr int ID_CLEAR_ALL = 57633, ID_CLEAR_SEL = 1519, ID_CLEAR_SETTINGS = 1833;
  static constexpr int ID_TITLE_SIDE_BY_SIDE = 1825, ID_ADD_TO_TREE = 144, ID_VIEW_WHITE_SPACE = 1797,
                       ID_SAVE_CMPRSN_AS = 1331;
  // The platform's save-file dialog: title, filter, folder and name in, the
  // chosen path out; false when canceled. Tests put their answer here.
  using SaveFileFn = std::function<bool(const std::string& title, const std::string& filter,
                                        const std::string& folder, const std::string& name, std::string& chosen)>;
  static constexpr uint32_t IDS_NA = 71, IDS_NA_VIRTUAL = 334;
  // Which items a synchronize or script covers.
  enum class Items { None = -1, All = 0, Selection = 1, Filter = 2 };

  CWndOstrelCmpTree(COstrelCmpTree* tree, COstrelCmpObjAncFcd* fcd);
  ~CWndOstrelCmpTree() override;

  COstrelCmpTree* GetCmpTree() const { return m_pTree; }
  COstrelCmpObjAncFcd* GetCmpObjAncFcd() const { return m_pFcd; }
  // The view of the folder's own comparison, whose engine holds the
  // folder's update settings: the one the object-comparison view gives, else
  // one of the page's own without a window.
  CWndOstrelCmpBase* GetWndCmpMain();
  void SetWndCmpMain(CWndOstrelCmpBase* view) { m_pWndCmpMain = view; }
  // The object-comparison view that holds the page, when there is one.
  CWndOstrelCmpObjAncFcd* GetWndCmpObjAncFcd() const { return m_pWndCmpObj; }
  void SetWndCmpObjAncFcd(CWndOstrelCmpObjAncFcd* view) { m_pWndCmpObj = view; }
  // The advanced and update grids of the folder's comparison, attached by
  // the view that makes them (not owned).
  CWndOstrelPropertyGrid* GetWndGridCmpAdv() const { return m_pGridAdv; }
  void SetWndGridCmpAdv(CWndOstrelPropertyGrid* grid) { m_pGridAdv = grid; }
  CWndOstrelPropertyGrid* GetWndGridCmpUpd() const { return m_pGridUpd; }
  void SetWndGridCmpUpd(CWndOstrelPropertyGrid* grid) { m_pGridUpd = grid; }
  // The title record of a side: its place, its data source and the node's name.
  void GetTitleInfo(int side, tagTitleInfo& info) const;
  // Where a side's title is drawn (empty while titles do not show).
  wxRect TitleRect(int side) const;
  bool IsPointInTitle(const wxPoint& screenPoint) override;
  void RefreshTitle() override;
  using CWndOstrelDoStat<CListCtrlOstrelCmpTree>::GetTitleInfo;
  CListCtrlOstrelCmpTree* GetTreeList() const { return m_pList; }
  CWndOstrelStatusCmpTree* GetStatusTree() const { return m_pStatus; }
  bool IsRunning() const;
  void EnableTree(bool on);
  // The window the page is created in (the main tab control); without one,
  // as a tab page's base creates it.
  void SetCreateParent(wxWindow* parent) { m_pCreateParent = parent; }
  bool Create() override;
  // The page's node: the folder's facade follows it (its own comparison
  // holds the update settings the wizards show, and it sets the tree), else
  // the tree alone.
  int32_t Set(NODE* node) override;

  // ---- the tree's grid on a properties pane: made there, told of the
  // tree's changes, taken down with the page or when detached.
  CWndOstrelPropertyGridCmpTree* AttachGrid(CWndOstrelPropertyPane* pane);
  void DetachGrid();
  // The pane the grids go on: the one given, else the application's
  // Properties pane.
  CWndOstrelPropertyPane* GetPropertyPane() const;
  void SetPropertyPane(CWndOstrelPropertyPane* pane) { m_pGivenPane = pane; }
  void OnShowTab() override;
  void OnDetach() override;
  void DestroyWindow() override;
  CWndOstrelPropertyGridCmpTree* GetWndGridCmpTree() const { return m_pGridTree; }
  CWndOstrelPropertyGrid* GetWndGridCmpSchedules() const { return m_pGridSchedules; }
  CWndOstrelPropertyGrid* GetWndGridRows() const { return m_pGridRows; }

  // ---- the pane host of the list
  COstrelBase* GetBase() override;
  const SYNCID_ANC& GetSyncID() override;
  using CWndOstrelBase::GetSyncID;

  // ---- page
  const MAIN_VIEW& GetItemType() const override { return MAIN_VIEW::Items; }
  bool AllowShowTitle() const override { return true; }
  void SetBrowser(bool) override { CWndOstrelBase::SetBrowser(false); }
  int32_t GetImageID() const override { return IMAGE_ID; }
  void RecalcView() override;
  void UpdateDisplay() override;
  int CloseQuery() override;
  bool IsCloseQueryPrompt() override;
  void OnNodeChanged(NODE* node) override;
  void OnRowFilterChanged() override;
  void OnRowSortChanged() override;
  // The text drawn where the list would be when it has no columns; empty
  // while the list shows.
  std::string GetNotAvailableText() const;

  // ---- filter and sort
  int32_t SetRowFilter(uint32_t mask, uint32_t add) override;
  int32_t SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags);
  int32_t SetRowSort(const std::string& column, bool descending, bool add);
  bool AllowRowSort() const override;
  bool AllowRowFilter() const override;

  // ---- tasks
  // Starts the compare task on the rows (all when empty): -1 refused.
  int32_t OnTaskStartEx(const std::vector<int32_t>& rows, bool restart);
  void OnTaskStart() override;
  void OnTaskRestart() override;
  bool OnUpdateTaskRestart() const override;
  void OnTaskStartSel();
  void OnTaskStartFilter();
  void OnStopItem();
  cmpview::tagCmdUI OnUpdateTaskStartSel() const;
  cmpview::tagCmdUI OnUpdateTaskStartFilter() const;
  cmpview::tagCmdUI OnUpdateStopItem() const;
  bool AllowGenerateSyncScript() const;
  bool AllowSynchronize() const;
  // The rows the filter shows; empty when the filter hides none.
  std::vector<int32_t> GetFilterRows() const;
  std::vector<int32_t> GetSelectedRows() const;

  // ---- synchronize and sync script over all, the selected or the filtered
  // items (kind null: the wizard chooses)
  using ItemLists = std::array<std::vector<int32_t>, 3>;
  // The folder options of the sides and the item lists by kind: names,
  // which sides can be written (or scripted), the counts of each kind.
  void FillFolderOptions(tagSyncFolderOptionAnc& options, ItemLists& lists, bool checkUpdates);
  void OnSynchronize(const ITEMSTYPE* kind);
  void OnSynchronizeAll() { OnSynchronize(&ITEMSTYPE::All); }
  void OnSynchronizeSel() { OnSynchronize(&ITEMSTYPE::Selection); }
  void OnSynchronizeFilter() { OnSynchronize(&ITEMSTYPE::Filter); }
  void OnGenerateSyncScript(const ITEMSTYPE* kind);
  void OnGenerateSyncScriptAll() { OnGenerateSyncScript(&ITEMSTYPE::All); }
  void OnGenerateSyncScriptSel() { OnGenerateSyncScript(&ITEMSTYPE::Selection); }
  void OnGenerateSyncScriptFilter() { OnGenerateSyncScript(&ITEMSTYPE::Filter); }
  // The wizards, modal over the page: wxID_OK to go on.
  virtual int RunSyncWizard(tagSyncFolderData& data, const ItemLists& lists, const ITEMSTYPE* kind);
  virtual int RunGenSyncScriptWizard(tagGenFolderSyncScriptData& data, const ItemLists& lists, const ITEMSTYPE* kind);

  // ---- clearing
  void OnEditClearAll();
  cmpview::tagCmdUI OnUpdateEditClearAll() const;
  void OnClearComparison();
  void OnClearSettings();
  // "Side by Side" titles: never for this page (disabled, checked).
  cmpview::tagCmdUI OnUpdateTitleSideBySide() const;
  // "&Add To Tree" goes to the list, which does not offer it.
  void OnAddToTree();
  cmpview::tagCmdUI OnUpdateAddToTree() const;

  // ---- white space shown in the list's texts (kept per comparison kind)
  bool GetViewWhiteSpace() const { return m_bViewWhiteSpace; }
  void SetViewWhiteSpace(bool on);
  void OnViewWhiteSpace() { SetViewWhiteSpace(!m_bViewWhiteSpace); }
  cmpview::tagCmdUI OnUpdateViewWhiteSpace() const;

  // ---- the whole comparison saved as HTML: 0 saved, 1 canceled, -1 failed
  int32_t OnSaveCmprsnAs();
  cmpview::tagCmdUI OnUpdateSaveCmprsnAs() const;
  void SetSaveFileFn(SaveFileFn fn) { m_fnSaveFile = std::move(fn); }

  // ---- save and copy the list as text
  // The view's items in the request's format, to its file or (no file) to
  // the clipboard: 0, or -1 failed.
  int32_t SaveOrCopyTextAs(const tagSaveAsTextParam& request);
  int32_t OnCopyTextAs(const tagSaveAsTextParam* request);

  // ---- commands: enabled, checked and text of each, and running them
  bool OnCmd(int id);
  cmpview::tagCmdUI OnUpdateCmd(int id, bool popup) const;

  intptr_t OnMessage(const plt::Message& msg) override;
  // ---- the tree's messages, each under its handler
  intptr_t OnInitObjectsBegin(const plt::Message& msg);
  intptr_t OnInitObjectsEnded(const plt::Message& msg);
  intptr_t OnSubTaskBegin(const plt::Message& msg);
  intptr_t OnSubTaskEnd(const plt::Message& msg);
  intptr_t OnRefreshCounters(const plt::Message& msg);
  intptr_t OnRefreshItem(const plt::Message& msg);
  intptr_t OnCmpTreeBeginW(const plt::Message& msg);
  intptr_t OnCmpTreeEnd(const plt::Message& msg);
  intptr_t OnSyncFolderDataBeginW(const plt::Message& msg);
  intptr_t OnGenFolderSyncScriptDataBeginW(const plt::Message& msg);
  intptr_t OnGenFolderSyncScriptDataEnd(const plt::Message& msg);
  intptr_t OnCmpTreeReset(const plt::Message& msg);
  intptr_t OnRowSortStartedW(const plt::Message& msg);
  intptr_t OnApplyRowSort(const plt::Message& msg);
  intptr_t OnRefreshItemCount(const plt::Message& msg);
  intptr_t OnSetItemCount(const plt::Message& msg);
  // Busy on the page, its status strip, its grid and its list.
  void OnBusyBegin() override;
  void OnBusyEnd() override;
  bool IsBusy() const { return m_bBusy; }

 protected:
  void OnInitWnd() override;
  void OnPaintView(wxPaintEvent& e);
  void OnSizeView(wxSizeEvent& e);
  void OnIdleView(wxIdleEvent& e);
  wxRect ListRect() const;
  static void Answer(const plt::Message& msg);
  bool AskWarning(const std::string& text, const char* caption, const char* routine, int* answer = nullptr);

  COstrelCmpTree* m_pTree;
  COstrelCmpObjAncFcd* m_pFcd;
  CListCtrlOstrelCmpTree* m_pList = nullptr;
  CWndOstrelStatusCmpTree* m_pStatus = nullptr;
  NODE* m_pLastNode = nullptr;
  bool m_bListWindow = false;  // the list is a child window, gone with the page
  wxWindow* m_pCreateParent = nullptr;
  wxWeakRef<CWndOstrelPropertyPane> m_pGridPane;
  CWndOstrelPropertyPane* m_pGivenPane = nullptr;
  CWndOstrelPropertyGridCmpTree* m_pGridTree = nullptr;
  CWndOstrelCmpBase* m_pWndCmpMain = nullptr;
  CWndOstrelCmpObjAncFcd* m_pWndCmpObj = nullptr;
  CWndOstrelPropertyGrid* m_pGridAdv = nullptr;
  CWndOstrelPropertyGrid* m_pGridSchedules = nullptr;
  CWndOstrelPropertyGrid* m_pGridRows = nullptr;
  CWndOstrelPropertyGrid* m_pGridUpd = nullptr;
  bool m_bBusy = false;
  bool m_bViewWhiteSpace = false;
  SaveFileFn m_fnSaveFile;
  void BusyOn();
  void BusyOff();
  std::unique_ptr<CWndOstrelCmpBase> m_pOwnCmpMain;
  void UpdateGridInfo();
};
