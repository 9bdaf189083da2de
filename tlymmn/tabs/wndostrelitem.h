// The item pane: a tab page that picks, makes, renames, deletes and edits
// one stored item of a list of named items (a side's queries or where
// clauses, the synchronize scripts, the schedules). An item bar at the top
// holds the drop-down list of the items, or the one-line name edit while a
// name is typed; below it the detail window shows and edits the chosen
// item. The base owns the bar, the new, rename, delete and refresh
// commands, the name rules, the modified state, the close questions and
// the layout; the kinds of items fill the storage through the virtual
// operations.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvedit.h"
#include "qvcomu/dialogs/qvitem.h"
#include "tlymmn/tabs/wndeditostrel.h"
#include "tlymmn/tabs/wndostreltabpg.h"

class wxCommandEvent;
class wxMenu;
class wxUpdateUIEvent;

class CWndOstrelItem : public CWndOstrelTabpg, public IQVItem, public IQVItemTask {
 public:
  // Controls of the item bar.
  static constexpr int ID_ITEM_LIST = 165;
  static constexpr int ID_NAME_EDIT = 161;
  // Commands.
  static constexpr int ID_ITEM_BAR = 1723;
  static constexpr int ID_FILE_NEW = 57600;
  static constexpr int ID_FILE_DELETE = 1163;
  static constexpr int ID_FILE_RENAME = 158;
  static constexpr int ID_FILE_REFRESH = 784;
  static constexpr int ID_REFRESH_ALL = 2137;
  static constexpr int ID_START = 110;
  static constexpr int ID_STOP = 600;
  // Sent to the owner when the current item's name changed, or the item was
  // stored or deleted: wParam the side, lParam 0.
  static constexpr uint32_t WM_ITEM_NAME_CHANGED = plt::WM_APP + 0x5D0;
  // Construction flags; the other bits are the derived panes'.
  static constexpr uint32_t ITEMF_SIDE1 = 0x1;
  static constexpr uint32_t ITEMF_TITLE = 0x2;
  static constexpr uint32_t ITEMF_STATUS = 0x4;
  static constexpr uint32_t ITEMF_PROPERTIES = 0x8;
  // The construction flag of each side.
  static const uint32_t ITEMF_DO[2];
  // Validation flags: store without testing the detail, quiet (no
  // messages, no focus moves), the name only, passed on by a change of item.
  static constexpr uint32_t VALIDATE_NO_TEST = 0x1;
  static constexpr uint32_t VALIDATE_QUIET = 0x2;
  static constexpr uint32_t VALIDATE_NAME_ONLY = 0x4;
  static constexpr uint32_t VALIDATE_CHANGE = 0x8;
  // SetCurItem: select as the user would, with the whole change procedure.
  static constexpr uint32_t SCI_NOTIFY = 0x1;
  // CloseQuery's answers.
  static constexpr int CLOSE_OK = 0, CLOSE_KEEP = 1, CLOSE_CANCEL = 2;

  // The layout: title, item bar, detail, status strip.
  struct tagCalcView {
    wxRect m_rcTitle;
    wxRect m_rcItemBar;
    wxRect m_rcDetail;
    wxRect m_rcStatus;
  };

  CWndOstrelItem(wxWindow* parent, uint32_t flags);
  ~CWndOstrelItem() override;

  // ---- creation
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  // Makes the item bar and the detail and fills the list: 0, or -1.
  virtual int OnCreate();

  // ---- flags and state
  bool AllowShowTitle() const override { return m_bUseTitle; }
  bool IsUseTitle() const { return m_bUseTitle; }
  bool IsUseStatusWnd() const { return m_bUseStatusWnd; }
  bool IsUsePropertiesGrid() const { return m_bUsePropertiesGrid; }
  bool IsNew() const { return m_bNew; }
  bool IsNameEdit() const { return m_bNameEdit; }
  unsigned GetID() const { return m_nID; }
  const wxSize& GetInitialDetailSize() const { return m_szDetail; }
  IOstrelItemDetail* GetDetail() const { return m_pDetail; }
  wxWindow* GetWndDetail() const { return m_pDetail ? m_pDetail->GetDetailWnd() : nullptr; }
  CQVComboBoxEx* GetComboBox() const { return m_pItems; }
  CQVEdit* GetNameEditWnd() const { return m_pName; }
  // The index of the entry last accepted: the current item.
  int GetRememberedIndex() const { return m_nRemembered; }

  // ---- IQVItem, IQVItemTask
  long GetItemOid() override = 0;
  bool IsModified() override;
  long Validate(uint32_t flags) override;
  bool IsActive() override { return false; }
  bool IsActive() const override { return const_cast<CWndOstrelItem*>(this)->IsActive(); }
  void StopTasks() override {}
  void StopTasksWait() override {}

  // ---- the tab page
  const std::string& GetName(std::string& name) const override;
  int CloseQuery() override;
  bool IsCloseQueryPrompt() override;
  void RecalcView() override;
  void OnPrePopupMenu(wxMenu* menu, const wxPoint& point) override;
  void OnThemeChanged(wxSysColourChangedEvent& event) override;
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;

  // ---- what the kinds of items fill
  virtual bool AllowChange(long oid, uint32_t flags) { (void)oid; return AllowChange(flags); }
  virtual bool AllowChange(uint32_t flags);
  virtual bool AllowDelete();
  virtual wxWindow* GetWndStatus() const { return nullptr; }
  virtual long GetItemOidFromRowID(int64_t rowID) = 0;
  // The item's oid, with its name.
  virtual long GetItemInfo(int64_t rowID, std::string& name) = 0;
  // The kind's label ("Query").
  virtual const char* GetItemLabel() const = 0;
  virtual bool GetItemName(int64_t rowID, const char*& name) = 0;
  virtual bool IsRefreshPending() const { return m_bRefreshPending; }
  virtual void SetRefreshPending(bool pending) { m_bRefreshPending = pending; }
  virtual bool AllowRefreshAll();
  virtual int32_t DeleteItem() = 0;
  virtual uint32_t GetItemMenuResourceID() const = 0;
  virtual int64_t GetRowIDFromItemOid(long oid) = 0;
  virtual unsigned GetNameLimit() const = 0;
  virtual void GetImageInfo(ImageInfo& info, int64_t rowID) = 0;
  virtual bool IsClearLogDisplayOnValidate() const { return true; }
  virtual bool IsEnableFileNew() = 0;
  virtual bool IsItemNameChangeOnSelChange() const = 0;
  virtual bool IsUniqueItemName(const char* name);
  virtual bool IsTaskStartApplicable() const = 0;
  virtual bool IsValid() const = 0;
  virtual int32_t UpdateItemName(const char* name, int64_t rowID) = 0;
  virtual int32_t OnItemChange(long oldOid, long newOid, const char* name) = 0;
  virtual void OnItemChanged(long oid) { (void)oid; }
  virtual void OnItemNameChanged();
  virtual void ResetItem();
  virtual void PopulateComboBox();
  virtual void GetItemData(std::vector<std::pair<std::string, int64_t>>& items) = 0;
  virtual int32_t ValidateDetail(const char* name, uint32_t flags) = 0;
  virtual void OnCbnSelchangeComboBox();
  virtual void OnDeleteNew() {}
  virtual void OnFileNew();
  virtual void OnUpdateFileNew(wxUpdateUIEvent& event);
  virtual void OnFileRename();
  virtual void OnFileDelete();
  virtual bool IsRefreshAllPending() = 0;
  virtual void OnRefreshAll();
  virtual void OnUpdateRefreshAll(wxUpdateUIEvent& event);

  // The other commands and their updates.
  void OnItemBar();
  void OnUpdateItemBar(wxUpdateUIEvent& event);
  void OnUpdateFileDelete(wxUpdateUIEvent& event);
  void OnUpdateFileRename(wxUpdateUIEvent& event);
  void OnFileRefresh();
  void OnUpdateFileRefresh(wxUpdateUIEvent& event);
  // Whether each command is enabled now (what its update handler sets).
  bool IsEnableFileDelete() { return AllowDelete(); }
  bool IsEnableFileRename();
  bool IsEnableItemBar();
  bool IsEnableFileRefresh();

  // ---- the item list
  int AddEmptyItem();
  int AddItem(const char* name, int64_t rowID);
  // Empties the list, adds the empty entry and selects it; the detail shows
  // no item.
  void Clear();
  // The same without the detail.
  void ResetComboBox();
  int GetIndexFromRowID(int64_t rowID) const;
  int64_t GetRowID(int index) const;
  // The selected entry's row id, -1 when none.
  int64_t GetRowID() const;
  // The row id at the remembered index, -1 when it is negative.
  int64_t GetRowIDFromIndex() const;
  // The selected entry's name: null while new, for entry 0 or with nothing
  // selected.
  const char* GetItemName(const char*& name) const;
  const std::string& GetItemName(std::string& name) const;
  bool HasName() const;
  bool IsNameModified() const;
  bool IsNewOrValidItem() const { return m_bNew || IsValidItem(); }
  bool IsValidItem() const { return m_nRemembered > 0; }
  void SetItem(int index, const char* name);
  // Selects the item: its index, or negative when refused or not found.
  int SetCurItem(int64_t rowID, uint32_t flags);
  void CalcView(const wxRect& client, tagCalcView& out);
  // Tips: the tool under a point of the client area (the item list), and
  // the text of a tool; the other tools are the tab page's.
  static constexpr uint32_t TTF_IDISHWND = 0x1, TTF_TRANSPARENT = 0x100;
  struct tagToolInfo {
    int m_nID = -1;
    wxRect m_rect;
    uint32_t m_nFlags = 0;
  };
  int OnToolHitTest(const wxPoint& point, tagToolInfo& info) const;
  bool OnTTNeedText(int id, std::string& text) const;

 protected:
  void SetWndDetail(IOstrelItemDetail* detail) { m_pDetail = detail; }
  void SetNew(bool isNew) { m_bNew = isNew; }
  void SetNameEdit(bool shown) { m_bNameEdit = shown; }
  // Shows the name edit in place of the list, or the list again.
  void ShowNameEdit(bool show);
  // Shows the hub's last message for the routine.
  void ShowLastMessage(const char* routine);
  // The label with its first letter a capital.
  std::string GetItemLabelCap() const;
  // Sets an update's text: the string with the label for "%s", and the
  // accelerator after a tab unless the menu is a context menu.
  static void SetCmdText(wxUpdateUIEvent& event, const std::string& text, const char* accel);
  static std::string WithLabel(const char* format, const char* label);
  // Whether the keyboard focus is in the item list or a child of it.
  bool IsFocusInList() const;
  // Clears the name edit's modify flag.
  void ResetNameModified();
  // Runs the update handler of the pane's command: false for another command.
  virtual bool UpdateCmd(wxUpdateUIEvent& event);
  // Selects the entry and makes it the current item, without telling anyone.
  void SelectRemembered(int index);

 private:
  void OnSize(wxSizeEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUpdate(wxUpdateUIEvent& event);
  void OnComboSel(wxCommandEvent& event);

  bool m_bUseTitle;
  bool m_bUseStatusWnd;
  bool m_bUsePropertiesGrid;
  wxSize m_szDetail;
  bool m_bRefreshPending = false;
  bool m_bNew = false;
  bool m_bNameEdit = false;
  unsigned m_nID;
  // Children of the pane: the toolkit deletes them with it.
  CQVComboBoxEx* m_pItems = nullptr;
  CQVEdit* m_pName = nullptr;
  int m_nRemembered = -1;
  IOstrelItemDetail* m_pDetail = nullptr;
  // The title mode the layout was last made for.
  int m_nTitleMode = 0;
  mutable std::string m_strItemName;
};
