// The script item pane: lists the SQL scripts of one side's result set,
// edits and stores them, and runs the whole script, the selected text or a
// script file on the script executor's worker. In the scripts view of a
// schema-object comparison it follows the result set's default script; in
// the script editor dialog the user picks any script of the result set.
// Two property grids go with it into the Properties pane: the connection
// and separator of the script, and whether its scripts may change data.
#pragma once

#include <wx/window.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvcomu/dialogs/qvitem.h"
#include "tlymmn/tabs/wndexecutescript.h"
#include "tlymmn/tabs/wndostrelitemedit.h"
#include "tlymmn/tabs/wndostrelstatus.h"

class COstrelCmpObjAncFcd;
class COstrelSvcEdit;
class CWndOstrelPropertyGridItemScriptMain;
class CWndOstrelPropertyGridItemScriptUpd;
class CWndOstrelPropertyPane;
class IOstrelResultSet;
class MAIN_VIEW;
class STMTSEP;
class SYNCID;

// What the pane asks of the schema-object view that owns it (the top view
// of a schema-object comparison, made in a library above this one).
class IOstrelItemScriptView {
 public:
  virtual ~IOstrelItemScriptView() = default;
  // The view's comparison facade, or null.
  virtual COstrelCmpObjAncFcd* GetCmpObjAncFcd() const = 0;
  // The title of one side's scripts; nothing by default.
  virtual void GetScriptsTitleInfo(int side, tagTitleInfo& info) {
    (void)side;
    (void)info;
  }
};

class CWndOstrelItemScript : public MXWndExecuteScript<CWndOstrelItemEdit>, public IQVDialogWnd {
 public:
  using Base = MXWndExecuteScript<CWndOstrelItemEdit>;
  static constexpr const char* ITEM_LABEL = "Script";
  static constexpr const char* NA_MESSAGE = "\n-- Scripts view is not applicable to current item";
  static constexpr unsigned NAME_LIMIT = 256;
  static constexpr uint32_t IMAGE_ID[2] = {16065, 16080};
  static constexpr uint32_t IDR_PAGE_MENU = 1133;
  static constexpr uint32_t IDR_SCRIPT_EDITOR_MENU = 1134;
  static constexpr int ID_CREATE_SCRIPTS_VIEW = 718;
  static constexpr int ID_CREATE = 717;
  static constexpr int ID_STATUS = 1759;
  // The flags that together make the pane the scripts view of a view.
  static constexpr uint32_t SCRIPTS_VIEW_FLAGS = 0x100E;
  // Sent to the owner window when the current script changed (wParam, lParam 0).
  static constexpr uint32_t WM_SCRIPT_CHANGED = plt::WM_APP + 0x5E9;
  static constexpr const char* NEW_NAME = "New Script";
  static constexpr const char* NEW_TEXT = "-- enter sql script text here";

  CWndOstrelItemScript(COstrelExecuteScript* executor, IOstrelResultSet* rs, wxWindow* parent,
                       IOstrelItemScriptView* view, uint32_t flags);
  ~CWndOstrelItemScript() override;

  bool IsScriptsView() const { return m_bScriptsView; }
  IOstrelResultSet* GetResultSet() const { return m_pResultSet; }
  COstrelCmpObjAncFcd* GetCmpObjAncFcd() const;
  IOstrelItemScriptView* GetView() const { return m_pView; }
  CWndOstrelStatusItemScript* GetWndStatusScript() const { return m_pStatus; }
  wxWindow* GetWndStatus() const override;
  COstrelSvcEdit* GetSvcEdit() const { return m_pSvcEdit.get(); }
  CWndOstrelPropertyGridItemScriptMain* GetGridMain() const { return m_pGridMain; }
  CWndOstrelPropertyGridItemScriptUpd* GetGridUpd() const { return m_pGridUpd; }
  int GetSide() const { return int(GetID()); }
  // The Properties pane the grids go into (the program's when not given).
  void SetPropertyPane(CWndOstrelPropertyPane* pane) { m_pGivenPane = pane; }

  // ---- the script's separator
  const char* GetScriptStmtSepCD() const;
  const STMTSEP* GetStmtSep() const override;
  int32_t SetScriptStmtSepCD(const char* code);

  // ---- the result set
  void OnRsOidChange();
  void RefreshScriptUpdateProperties();
  void RefreshScriptUpdatePropertiesDisplay();
  bool IsNodeChanging() const;
  bool IsConnected() const;
  int32_t SelectDefaultItem();

  // ---- running
  bool AllowUpdates() const override;
  bool AllowExecute() const override { return true; }
  COstrelDsPoolList* GetExecuteScriptDsPool() override;
  bool OnPreExecuteScript(const char* routine) override;
  CQVWndEdit* GetWndScript() override;
  bool IsSetActive() const override;
  bool IsReadOnlySource() const override;
  int GetLoadSQLSide() const override { return GetSide(); }
  void EnableScriptControls(bool enable) override { EnableControls(enable); }
  void OnBusyBegin() override;
  void OnBusyEnd(intptr_t wParam, intptr_t lParam) override;
  intptr_t OnExecuteScriptBeginW() override;
  intptr_t OnExecuteScriptEnd(intptr_t wParam, intptr_t lParam) override;
  bool IsActive() override { return Base::IsActive(); }
  bool IsActive() const override { return Base::IsActive(); }
  void StopTasks() override { Base::StopTasks(); }
  void StopTasksWait() override { Base::StopTasksWait(); }

  // ---- the tab page
  int OnCreate() override;
  // The dialog's detail: the pane made below the dialog's toolbar.
  bool CreateWnd(const wxRect& rect, wxWindow* parent) override { return CreateOnDemand(parent, rect); }
  const MAIN_VIEW& GetItemType() const;
  uint32_t GetItemTypeID() const override;
  const SYNCID& GetSyncID() const override;
  int GetMenuID() const override { return IsUseTitle() ? int(IDR_PAGE_MENU) : -1; }
  COstrelFcd* GetFcd() const override;
  NODE* GetNode() const override;
  void GetTitleInfo(tagTitleInfo& info) override;
  bool IsDrawDetailNA() const override;
  void GetDetailNARect(const wxRect& client, wxRect& out) const override;
  void OnDetach() override;
  void OnPrePopupMenu(wxMenu* menu, const wxPoint& point) override;

  // ---- the items
  bool IsValid() const override { return m_pResultSet != nullptr; }
  long GetItemOid() override;
  const char* GetItemLabel() const override { return ITEM_LABEL; }
  unsigned GetNameLimit() const override { return NAME_LIMIT; }
  void GetImageInfo(ImageInfo& info, int64_t rowID) override;
  void GetItemData(std::vector<std::pair<std::string, int64_t>>& items) override;
  bool GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) override;
  using CWndOstrelItemEdit::GetItemInfo;
  int64_t GetRowIDFromItemOid(long oid) override;
  int32_t GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) override;
  const char* GetNAMessage() const override { return NA_MESSAGE; }
  void GetNewItemInfo(std::string& name, std::string& text, std::string& prefix, std::string& suffix) override;
  using CWndOstrelItemEdit::GetNewItemInfo;
  bool IsCustomOrderByClause() const override { return false; }
  bool IsItemNameChangeOnSelChange() const override { return false; }
  bool IsFileOpenApplicable() const override { return true; }
  bool IsTaskStartApplicable() const override { return true; }
  bool IsEnableFileNew() override;
  bool IsReadOnly() const override;
  bool IsRefreshAllPending() override;
  int32_t InsertNewItem(const char* name, const char* text, int64_t& rowID) override;
  int32_t UpdateItem(const char* name, const char* text, int64_t rowID) override;
  int32_t UpdateItemName(const char* name, int64_t rowID) override;
  int32_t UpdateItemText(const char* text, int64_t rowID) override;
  int32_t UpdateCustomOrderByClauseText(const char* text) override {
    (void)text;
    return -1;
  }
  int32_t TestItem(const char* text, const char* prefix, const char* suffix) override;
  int32_t DeleteItem() override;
  int32_t OnItemChange(long oldOid, long newOid, const char* name) override;
  void OnItemChanged(long oid) override;
  void OnFileNew() override;
  void OnDeleteNew() override;
  void OnNodeChanged(const NODE* node) override;
  void OnRefreshAll() override;
  void OnIdleUpdateCmdUI() override;
  const std::string& GetSaveAsFileName(std::string& name) override;

  // ---- commands
  void OnFileOpen();
  void OnUpdateFileOpen(wxUpdateUIEvent& event);
  bool OnCmd(int id) override;
  bool UpdateCmd(wxUpdateUIEvent& event) override;

 private:
  // The executor's counts and times as the status strip reads them.
  class CRunInfo : public IOstrelScriptRunInfo {
   public:
    explicit CRunInfo(CWndOstrelItemScript& pane) : m_pane(pane) {}
    bool IsActive() const override { return m_pane.Base::IsActive(); }
    std::string GetStatusLabel() const override;
    int64_t GetElapsedTime() const override;
    int32_t GetPercentDone() const override;
    int64_t GetExecutedCount() const override;
    int64_t GetErrorCount() const override;

   private:
    CWndOstrelItemScript& m_pane;
  };

  CWndOstrelPropertyPane* GetPropertyPane() const;
  bool CreateGrids();
  void DestroyGrids();
  void RefreshGridMain();
  void NotifyScriptChanged();
  void ReleaseEditor();
  // The scripts view hides the list and the editor while its result set
  // does not apply.
  bool IsScriptsNA() const;
  // The script's row store row id, as the pane keeps it.
  static int64_t ToPaneRow(uint64_t rowID);

  bool m_bScriptsView;
  // A run holds the editor read-only until its worker has ended.
  bool m_bRunHeld = false;
  const STMTSEP* m_pNewStmtSep = nullptr;
  IOstrelResultSet* m_pResultSet;
  std::unique_ptr<COstrelSvcEdit> m_pSvcEdit;
  IOstrelItemScriptView* m_pView;
  CWndOstrelStatusItemScript* m_pStatus = nullptr;
  CWndOstrelPropertyGridItemScriptMain* m_pGridMain = nullptr;
  CWndOstrelPropertyGridItemScriptUpd* m_pGridUpd = nullptr;
  CRunInfo m_runInfo;
  CWndOstrelPropertyPane* m_pGivenPane = nullptr;
  wxWeakRef<CWndOstrelPropertyPane> m_pPane;
};
