// The side lists of the comparison kinds and their headers: the data
// comparison's list of rows (columns from the engine's column list), the
// schema-object list on it, the column-settings list with its window and
// header, and the small header of the comparison-tree list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <set>
#include <ostream>
#include <string>

#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "tlymcmp/settings/dostrelcmpsettings.h"
#include "tlymcmp/tree/dostrelcmptree.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcmpu/cmplist/listctrlostrelcmp.h"
#include "tlymcmpu/cmplist/settingslistmodel.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"

class CQVComboBoxEdit;

class COstrelCmpDyn;
class COstrelCmpObjAncFcd;
class CWndOstrelCmpDyn;
class CWndOstrelCmpDBObj;

namespace cmplist {
// The pixels of one average character of the list's font (0 before the window exists).
double ListPixelsPerChar(wxWindow& list);
// The parts the context menus of the comparison lists share: Copy, Select
// All and Select Text with a separator after them; the fit, filter, view,
// save and comparison-properties entries that end them.
QVMenuDef CopyMenuItems();
QVMenuDef ViewMenuItems(const char* propertiesLabel);
// The "Open Item With" submenu: open, open and match, the three diff
// programs and the choice of a program.
tagQVMenuItemDef OpenItemWithMenu();
}  // namespace cmplist

// The rows of a data comparison: its columns are the engine's column list
// for this side.
class CListCtrlOstrelCmpDyn : public CListCtrlOstrelCmp<TDOstrelCmpDyn> {
 public:
  // Binds the synchronize entries of its context menu to the view's commands for its side.
  CListCtrlOstrelCmpDyn(CWndOstrelCmp<TDOstrelCmpDyn>* wnd, uint32_t side);
  // The same over a row store of the list's own (null: the engine's store of the side).
  CListCtrlOstrelCmpDyn(CWndOstrelCmp<TDOstrelCmpDyn>* wnd, CDOstrelCmp<TDOstrelCmpDyn>* rowStore, uint32_t side);
  // The data view that owns the list; null under any other window.
  CWndOstrelCmpDyn* GetCmpDynView() const;
  // Clear Pending Updates: this side's pending changes taken off their
  // queues (all, or of one update type by its id), unless the updates are
  // being saved; the text selection is checked again afterwards. Each
  // entry is enabled while the side has such pending changes.
  void OnClearAllPendingUpdates();
  void OnClearPendingUpdates(size_t type);
  void OnClearPendingDeletes();
  void OnClearPendingInserts();
  void OnClearPendingUpdates();
  bool OnUpdateClearPendingUpdates(size_t type) const;  // type -1: any
  // Sync Left (785, towards side 0) and Sync Right (786, towards side 1):
  // whether some of the rows may be queued towards the target side (never
  // this list's own; the target must have rows and let the other list
  // update, and a row must have something to insert or a differing update
  // column that its switches allow), and queuing them, each queued row
  // deselected; true when one was. The commands check again before they
  // queue, and SyncItems queues nothing to a read-only target or one whose
  // updates are not allowed.
  bool CanSyncItems(const std::vector<int32_t>& rows, int target) const;
  bool SyncItems(const std::vector<int32_t>& rows, int target);
  bool SyncSelectedItems(int target);
  static constexpr int ID_FIND_IN_DISPLAY = 683;
  // Takes the row's queued synchronisation on this side off again; the
  // comparison's answer.
  int32_t UnSyncItem(int32_t item) override;
  // Refresh: the view's silent edits saved, the comparison read again and,
  // when it had been retrieved, retrieved again; negative when refused.
  int32_t OnFileRefresh();
  bool OnUpdateFileRefresh() const;
  // Shows the engine's column list for the side, each column as wide as its
  // settings store it; the number of columns.
  int32_t SetUpColumns(int32_t width = 0);
  // Stored widths in average character widths, read and written through the
  // column settings of the column's side.
  double GetDisplayWidth(int32_t col) override;
  void OnColumnResize(int32_t col, int32_t width) override;
  // The pixels of one average character of the list's font.
  double GetPixelsPerChar();
  int32_t GetInsertColumnIndex(int64_t settingsItem) const;
  // The content type stored for the column, and the file type a cell is opened as.
  const char* GetSubItemSettingsExt(int32_t col, std::string& ext);
  const char* GetSubItemDfltExt(int32_t col, std::string& ext) override;
  // The comparison list's context menu (its resource is registered on first
  // use): "&Recompare" after the start command when the comparison may
  // recompare, then the synchronize and refresh entries. Synchronize,
  // Generate Sync Script, Save Pending Updates As and Clear Comparison are
  // the view's commands for this list's side, enabled as the view says.
  static constexpr int32_t MENU_CMP_LIST = 623;
  int32_t GetMenuResourceID() override;
  void OnPrePopupMenu(wxMenu* menu) override;
  static constexpr int ID_START = 139, ID_RECOMPARE = 654;
};

class CHeaderCtrlCmpDBObj : public CHeaderCtrlCmpDyn {
 public:
  using CHeaderCtrlCmpDyn::CHeaderCtrlCmpDyn;
};

// The rows of a schema-object comparison: the lists of the schema-object
// kinds build on it with the side's retrieval data object as their rows.
class CListCtrlOstrelCmpDBObj : public CListCtrlOstrelCmpDyn {
 public:
  using CListCtrlOstrelCmpDyn::CListCtrlOstrelCmpDyn;
  CListCtrlOstrelCmpDBObj(CWndOstrelCmpDBObj* wnd, CDOstrelCmp<TDOstrelCmpDyn>* rowStore, uint32_t side);
  // The data view that owns the list; null under any other window.
  CWndOstrelCmpDBObj* GetWndCmpDBObj() const;
  // The object-comparison facade of the owning view (null without one).
  COstrelCmpObjAncFcd* GetCmpObjAncFcd() const;
  // Rows of schema objects are not selected as rows here: the kinds that
  // act on selected rows say so themselves.
  bool IsRowSelectionAllowed() override { return false; }
};

// The column pairs of a comparison, each row with its image: one row per
// column, one list column per shown setting.
class CListCtrlOstrelCmpSettings : public CListCtrlOstrelCmpStat<TDOstrelCmpSettings> {
 public:
  using GROUP = settingslist::GROUP;
  // A click handler: the list operation that toggles the setting (none for
  // a column edited in place) and the engine's menu state of the setting.
  using ClickOp = void (CListCtrlOstrelCmpSettings::*)();
  using MenuState = void (COstrelCmpSettings::*)(int, const tagTDOstrelCmpSettingsBuf*,
                                                 const tagTDOstrelCmpSettingsBuf*, bool&, bool&, bool&) const;
  static constexpr int ID_INITIAL_VALUE_EDIT = 1066, ID_EXT_EDIT = 1069, ID_PARSE_TYPE_EDIT = 1183;
  static constexpr int32_t MENU_SETTINGS = 174;
  static constexpr int ID_FILE_REFRESH = 784;

  CListCtrlOstrelCmpSettings(CWndOstrelCmpSettings* wnd, CDOstrelCmpStat<TDOstrelCmpSettings>* rowStore, uint32_t side);
  ~CListCtrlOstrelCmpSettings() override;
  CWndOstrelCmpSettings* GetWndSettings() const { return m_pWndSettings; }
  CWndOstrelCmpSettings* GetWndCmpSettings() const { return m_pWndSettings; }
  IWndCmpSubject* GetWndCmpSubject() const { return m_pWndSettings ? m_pWndSettings->GetWndCmpSubject() : nullptr; }
  // The list's own engine is the column-settings comparison.
  COstrelCmpSettings* GetCmpSettings() override;
  CDOstrelCmpSettings* GetDoSettings();
  int32_t GetMenuResourceID() override { return MENU_SETTINGS; }
  // Text-selects the comparison (or the update) columns of every row.
  void OnSelectTextComparison() { SelectTextColumns(GROUP::Comparison); }
  void OnSelectTextUpdate() { SelectTextColumns(GROUP::Update); }
  bool OnUpdateSelectTextComparison() const { return m_pWndSettings && m_pWndSettings->IsShowColComparison(); }
  bool OnUpdateSelectTextUpdate() const {
    return m_pWndSettings && m_pWndSettings->IsUpdatesApplicable() && m_pWndSettings->IsShowColUpdate();
  }
  void SelectTextColumns(GROUP group);
  // With Shift the selection extends to the group's first column; with Ctrl it adds.
  void SelectTextColumns(GROUP group, bool shift, bool ctrl);

  // ---- the settings columns -------------------------------------------------------
  // Builds the shown columns, their click and edit handlers and the editors.
  void SetUpDo(bool resetCount, bool flag) override;
  void DeleteColumns() override;
  // Appends a column of the data-object column; its sub-item.
  int32_t AddColumn(const char* doCol, const char* header, int32_t format, int32_t image);
  void InsertSettingsCol(GROUP group, int32_t subItem);
  const std::set<int32_t>& GetSubItems(GROUP group) const;
  // The sub-item of the settings column (-1 when it is not shown).
  int32_t GetSI(const char* doCol) const;
  int32_t GetSICpKey() const { return GetSI("key_seq"); }
  int32_t GetSIPK() const { return GetSI("rs_key_seq"); }
  int32_t GetSIColumnName() const { return GetSI("column_name"); }
  int32_t GetSIColumnNameOther() const { return GetSI("column_name_other"); }
  int32_t GetSICpParseTypeSQL() const { return GetSI("parse_type_cd"); }
  int32_t GetSIDataType() const { return GetSI("type_name"); }
  int32_t GetSISQLDataType() const { return GetSI("data_type"); }
  int32_t GetSIIdentity() const { return GetSI("identity_ind"); }
  int32_t GetSINullable() const { return GetSI("nullable"); }
  int32_t GetSICpExcludeSelect() const { return GetSI("select_ind"); }
  int32_t GetSICpIgnore() const { return GetSI("cmp_ind"); }
  int32_t GetSICpLeftTrim() const { return GetSI("ltrim_ind"); }
  int32_t GetSICpRightTrim() const { return GetSI("rtrim_ind"); }
  int32_t GetSICpCaseInsensitive() const { return GetSI("case_sensitive_ind"); }
  int32_t GetSICpNillIsNull() const { return GetSI("nill_is_null_ind"); }
  int32_t GetSICpZeroIsNull() const { return GetSI("zero_is_null_ind"); }
  int32_t GetSISetHide() const { return GetSI("visible_ind"); }
  int32_t GetSICountUniqueDif() const { return GetSI("count_unique_dif_ind"); }
  int32_t GetSIUpExcludeUpdate() const { return GetSI("upd_ind"); }
  int32_t GetSIUpRightTrim() const { return GetSI("upd_rtrim_ind"); }
  int32_t GetSIUpNillIsNull() const { return GetSI("upd_nill_is_null_ind"); }
  int32_t GetSIUpZeroIsNull() const { return GetSI("upd_zero_is_null_ind"); }
  int32_t GetSIInitialValue() const { return GetSI("initial_value"); }
  int32_t GetSIUpStamp() const { return GetSI("stamp_ind"); }
  int32_t GetSIColumnSize() const { return GetSI("column_size"); }
  int32_t GetSIDecimalDigits() const { return GetSI("decimal_digits"); }
  int32_t GetSIDescUnsigned() const { return GetSI("desc_unsigned"); }
  int32_t GetSIExt() const { return GetSI("ext"); }
  int32_t GetSIOrdinalPosition() const { return GetSI("ordinal_position"); }

  // ---- widths, remembered by header text in average characters ----------------------
  void SeedColWidths();
  void AddColWidth(const char* header, int32_t pixels);
  void AddColWidthSample(const char* header, const char* sample);
  void UpdateDisplayWidth(const char* header, double width) { m_mapDisplayWidth[header ? header : ""] = width; }
  // The remembered width in pixels with the column margins, -1 when none.
  int32_t GetSavedColWidth(const char* header);
  // The remembered width, else "MMM" with the margins.
  int32_t GetColWidth(const char* header);
  // The pixels of one average character of the list's font.
  double GetPixelsPerChar();
  const std::map<std::string, double>& GetDisplayWidths() const { return m_mapDisplayWidth; }
  void AdjustColumnWidth();
  void InitColWidthFitHeader(int32_t subItem);
  void InitColWidthFitText(int32_t subItem, const char* sample);
  double GetDisplayWidth(int32_t subItem) override;
  void OnColumnResize(int32_t subItem, int32_t pixels) override;
  // Widths come from the remembered ones, not from the cells.
  void AdjustColumnWidths() override {}

  // ---- clicks, Space and editing ---------------------------------------------------------
  void InitSubItemMaps();
  void AddClickInfo(int32_t subItem, ClickOp op, MenuState state);
  const std::map<int32_t, std::pair<ClickOp, MenuState>>& GetClickInfo() const { return m_mapClick; }
  // The cell takes a click or an editor: the row exists on this side and
  // the engine's menu state enables the column's setting for it.
  bool IsEditable(uint32_t row, int32_t subItem) override;
  // Runs the sub-item's toggle for the effective pairs, unless the match
  // tool is choosing, the row is negative or Alt is held; false when nothing ran.
  bool OnSubItemClick(int32_t row, int32_t subItem, bool alt);
  void OnCpKey() { RunCp(cpmenu::ID_KEY_ADD, "key_seq"); }
  void OnCpIgnore() { RunCp(cpmenu::ID_IGNORE, "cmp_ind"); }
  void OnCpLeftTrim() { RunCp(cpmenu::ID_LTRIM, "ltrim_ind"); }
  void OnCpRightTrim() { RunCp(cpmenu::ID_RTRIM, "rtrim_ind"); }
  void OnCpCaseInsensitive() { RunCp(cpmenu::ID_CASE, "case_sensitive_ind"); }
  void OnCpNillIsNull() { RunCp(cpmenu::ID_NILL, "nill_is_null_ind"); }
  void OnCpZeroIsNull() { RunCp(cpmenu::ID_ZERO, "zero_is_null_ind"); }
  void OnCpExcludeSelect() { RunCp(cpmenu::ID_EXCLUDE_SELECT, "select_ind"); }
  void OnUpExcludeUpdate() { RunCp(cpmenu::ID_UP_EXCLUDE, "upd_ind"); }
  void OnUpRightTrim() { RunCp(cpmenu::ID_UP_RTRIM, "upd_rtrim_ind"); }
  void OnUpNillIsNull() { RunCp(cpmenu::ID_UP_NILL, "upd_nill_is_null_ind"); }
  void OnUpZeroIsNull() { RunCp(cpmenu::ID_UP_ZERO, "upd_zero_is_null_ind"); }
  void OnUpStamp() { RunCp(cpmenu::ID_UP_STAMP, "stamp_ind"); }
  void OnCountUniqueDif() { RunCp(cpmenu::ID_COUNT_UNIQUE, "count_unique_dif_ind"); }
  void OnSetHide() { RunCp(cpmenu::ID_HIDE, "visible_ind"); }
  CQVComboBoxEdit* GetInitialValueEdit() const { return m_pEditInitialValue; }
  CQVComboBoxEdit* GetExtEdit() const { return m_pEditExt; }
  CQVComboBoxEdit* GetParseTypeEdit() const { return m_pEditParseType; }
  // The editors' load handlers.
  void SetEditInitialValue(int32_t row, int32_t subItem);
  void SetEditExt(int32_t row, int32_t subItem);
  void SetEditParseTypeCD(int32_t row, int32_t subItem);
  void PopulateExt();
  void PopulateParseTypeCD();
  // A choice in a drop-down applies at once.
  void OnExtChange();
  void OnInitialValueChange();
  void OnParseTypeCDChange();
  // The parse-type entry of the row's stored code among the drop-down's
  // codes: -1, with a warning, for a code the drop-down does not list.
  int32_t SetEditParseTypeCD(const tagTDOstrelCmpSettingsBuf* row, const std::vector<std::string>& codes);
  // A click (or Space) on a cell of the settings column: toggles the
  // setting of the effective pairs when the column has a toggle; the
  // engine's status, or -1 when nothing ran.
  int32_t OnSettingsToggle(int32_t row, const char* doCol, bool alt);
  // The in-place editors' commits: the trimmed text is the initial value or
  // the content type of the effective pairs (an empty one clears it).
  int32_t OnEndEditInitialValue(const std::string& text);
  int32_t OnEndEditExt(const std::string& text);

  // The pairs a settings command takes: the focused row first, then, unless
  // Ctrl is held, the text-selected rows (whole rows, or the rows of a cell
  // selection whose columns become the property columns).
  void GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids, std::set<int64_t>& set,
                                    SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                    const PlaceHolderType*& placeHolder) override;
  void GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids, std::set<int64_t>& set,
                                    SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                    const PlaceHolderType*& placeHolder, bool ctrl);

  // ---- the show-column commands ----------------------------------------------------------
  void OnShowColMatch();
  void OnShowColID();
  void OnShowColComparison();
  void OnShowColUpdate();
  void OnShowDataType();
  void OnShowSQLDataType();
  void OnShowColumnSize();
  void OnShowDecimalDigits();
  void OnShowDescUnsigned();
  void OnShowCountUniqueDif();
  // Enabled and checked for a show-column command (false, false without the window).
  void GetShowColState(int command, bool& enabled, bool& checked) const;

  // ---- refresh -------------------------------------------------------------------------
  // Refreshes the data comparison's settings, asking first when that would
  // clear compared rows; the engine's status, or 1 when nothing ran.
  int32_t OnFileRefresh();
  bool OnUpdateFileRefresh();
  bool IsRetrieveOnDemand() const;

  // ---- finding a column in the data view --------------------------------------------
  // The name cell of a column this side selects and shows is a hot cell: a
  // click on it, or Find in Display on the current row, brings the column
  // into view in the data view's lists.
  static constexpr int ID_FIND_IN_DISPLAY = 683;
  bool IsHotTrackItem(int32_t item, int32_t resultSetCol) override;
  void GetHotTrackItemMicroHelp(std::string& text, int32_t resultSetCol) override;
  void OnHotTrackItem(int32_t item, int32_t subItem) override;
  int32_t OnFindInDisplay();
  bool OnUpdateFindInDisplay(std::string& text);

  // Nothing to show without column settings that have a data comparison.
  bool IsDisplayNA() override;
  void GetDisplayNAInfo(std::string& text, wxColour& textColour, wxColour& backColour) override;

 private:
  void RunCp(int command, const char* doCol);
  void BindSettingsCommands();
  void CreateEditors();
  // A drop-down choice applies its entry's text to the effective pairs at once.
  void ApplyChoice(CQVComboBoxEdit* editor, const char* doCol);
  void FitOnce(int32_t subItem, const std::function<int32_t()>& width);
  CWndOstrelCmpSettings* m_pWndSettings;
  std::array<int32_t, 29> m_nSI;
  std::map<std::string, double> m_mapDisplayWidth;
  std::map<GROUP, std::set<int32_t>> m_mapGroups;
  std::map<int32_t, std::pair<ClickOp, MenuState>> m_mapClick;
  CQVComboBoxEdit *m_pEditInitialValue = nullptr, *m_pEditExt = nullptr, *m_pEditParseType = nullptr;
  bool m_bWidthsSeeded = false;
  std::unique_ptr<wxEvtHandler> m_pKeys;
};

class CHeaderCtrlCmpSettings : public CHeaderCtrlCmpStat<TDOstrelCmpSettings> {
 public:
  static constexpr int32_t MENU_HDR_SETTINGS = 655;
  static constexpr int ID_SHOW_UPDATE_SETTINGS = 1122, ID_SELECT_TEXT_COMPARISON = 1765, ID_SELECT_TEXT_UPDATE = 1766;
  // The height of the lower list's header when the lists stand one above the other.
  static constexpr int32_t COLLAPSED_HEIGHT = 8;

  explicit CHeaderCtrlCmpSettings(CListCtrlOstrelCmpSettings& list);
  int32_t GetMenuResourceID() override { return MENU_HDR_SETTINGS; }
  wxMenu* CreatePopupMenu() override;
  void OnPrePopupMenu(wxMenu* menu, int32_t col) override;
  void InsertSelectTextMenu(wxMenu* menu) override;
  bool IsDrawItem() override;
  int32_t OnLayout() override;
  void OnSelectTextComparison() { m_listSettings.OnSelectTextComparison(); }
  void OnSelectTextUpdate() { m_listSettings.OnSelectTextUpdate(); }

 private:
  CListCtrlOstrelCmpSettings& m_listSettings;
};

// The header of a data-object list of one row type.
template <class T>
class CHeaderCtrlDo : public CHeaderCtrlDoBase {
 public:
  explicit CHeaderCtrlDo(CListCtrlOstrelBase& list) : CHeaderCtrlDoBase(list) {}
};

template <class T>
class CHeaderCtrlDoStat : public CHeaderCtrlDo<T> {
 public:
  explicit CHeaderCtrlDoStat(CListCtrlOstrelBase& list) : CHeaderCtrlDo<T>(list) {}
  // "Filter rows to  " and the column's label: a tree counter filters by its word.
  void DisplayRowFilterMessage(int32_t col) override;
};

// The header of the comparison-tree list: a counter filters the tree rows by
// its row-filter word; the tree list tells the word and the counter tips.
class CHeaderCtrlCmpTree : public CHeaderCtrlDoStat<TDOstrelCmpTree> {
 public:
  static constexpr int32_t MENU_HDR_TREE = 1324;
  using FilterWord = std::function<uint32_t(int32_t col)>;
  using FilterSet = std::function<void(uint32_t word, bool add)>;
  using CounterTip = std::function<int32_t(uint32_t word, std::ostream& os, int32_t limit)>;

  CHeaderCtrlCmpTree(CListCtrlOstrelBase& list, FilterWord word, FilterSet set, CounterTip tip)
      : CHeaderCtrlDoStat<TDOstrelCmpTree>(list), m_fnWord(std::move(word)), m_fnSet(std::move(set)),
        m_fnTip(std::move(tip)) {}
  int32_t GetMenuResourceID() override { return MENU_HDR_TREE; }
  wxMenu* CreatePopupMenu() override;
  int32_t GetSubCounterToolTipText(std::ostream& os, int32_t col, int32_t limit) override;
  void SetRowFilter(int32_t col, bool add) override;
  bool InvalidateItems() override { return UpdateSubCounters(); }

 private:
  FilterWord m_fnWord;
  FilterSet m_fnSet;
  CounterTip m_fnTip;
};
