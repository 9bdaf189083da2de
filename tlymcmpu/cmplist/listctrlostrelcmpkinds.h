// The side lists of the comparison kinds and their headers: the data
// comparison's list of rows (columns from the engine's column list), the
// schema-object list on it, the column-settings list with its window and
// header, and the small header of the comparison-tree list.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "tlymcmp/settings/dostrelcmpsettings.h"
#include "tlymcmp/tree/dostrelcmptree.h"
#include "tlymcmpu/cmplist/listctrlostrelcmp.h"

class COstrelCmpDyn;

// The rows of a data comparison: its columns are the engine's column list
// for this side.
class CListCtrlOstrelCmpDyn : public CListCtrlOstrelCmp<TDOstrelCmpDyn> {
 public:
  CListCtrlOstrelCmpDyn(CWndOstrelCmp<TDOstrelCmpDyn>* wnd, uint32_t side)
      : CListCtrlOstrelCmp<TDOstrelCmpDyn>(wnd, nullptr, side) {}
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
  // "&Recompare" after the start command when the comparison may recompare.
  void OnPrePopupMenu(wxMenu* menu) override;
  static constexpr int ID_START = 139, ID_RECOMPARE = 654;
};

class CHeaderCtrlCmpDBObj : public CHeaderCtrlCmpDyn {
 public:
  using CHeaderCtrlCmpDyn::CHeaderCtrlCmpDyn;
};

// The rows of a schema-object comparison.
class CListCtrlOstrelCmpDBObj : public CListCtrlOstrelCmpDyn {
 public:
  using CListCtrlOstrelCmpDyn::CListCtrlOstrelCmpDyn;
};

// The window of a column-settings comparison: which column groups it shows.
class CWndOstrelCmpSettings : public CWndOstrelCmp<TDOstrelCmpSettings> {
 public:
  explicit CWndOstrelCmpSettings(COstrelCmp<TDOstrelCmpSettings>* cmp) : CWndOstrelCmp<TDOstrelCmpSettings>(cmp) {
    m_bSettings = true;
  }
  bool IsShowSQLDataType() const { return m_bShowSQLDataType; }
  bool IsShowColComparison() const { return m_bShowColComparison; }
  bool IsShowColUpdate() const { return m_bShowColUpdate; }
  bool IsUpdatesApplicable() const { return m_bUpdatesApplicable; }
  bool m_bShowSQLDataType = false, m_bShowColComparison = true, m_bShowColUpdate = false, m_bUpdatesApplicable = false;
};

// The column pairs of a comparison, each row with its image.
class CListCtrlOstrelCmpSettings : public CListCtrlOstrelCmpStat<TDOstrelCmpSettings> {
 public:
  CListCtrlOstrelCmpSettings(CWndOstrelCmpSettings* wnd, CDOstrelCmpStat<TDOstrelCmpSettings>* rowStore, uint32_t side)
      : CListCtrlOstrelCmpStat<TDOstrelCmpSettings>(wnd, rowStore, side), m_pWndSettings(wnd) {
    m_bItemImage = true;
  }
  CWndOstrelCmpSettings* GetWndSettings() const { return m_pWndSettings; }
  // The list's own engine is the column-settings comparison.
  COstrelCmpSettings* GetCmpSettings() override;
  // Text-selects the comparison (or the update) columns of every row.
  void OnSelectTextComparison() { SelectColumnsText(false); }
  void OnSelectTextUpdate() { SelectColumnsText(true); }
  bool OnUpdateSelectTextComparison() const { return m_pWndSettings && m_pWndSettings->IsShowColComparison(); }
  bool OnUpdateSelectTextUpdate() const {
    return m_pWndSettings && m_pWndSettings->IsUpdatesApplicable() && m_pWndSettings->IsShowColUpdate();
  }
  // The columns of the comparison group and of the update group.
  std::vector<int32_t> m_vComparisonCols, m_vUpdateCols;

  // Nothing to show without column settings that have a data comparison.
  bool IsDisplayNA() override;
  void GetDisplayNAInfo(std::string& text, wxColour& textColour, wxColour& backColour) override;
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

 private:
  void SelectColumnsText(bool update);
  CWndOstrelCmpSettings* m_pWndSettings;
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
