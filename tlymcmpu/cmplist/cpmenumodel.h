// What the column popup of a comparison pane decides without a window: which
// columns an entry acts on, how it names them, its check mark for a
// selection of several columns, the entries themselves in their order, the
// text that filters the settings view on a column, and the row-filter
// submenu of a side list. The service and the lists turn these entries into
// toolkit menus; tests ask them directly.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One column behind a numbered entry of the match or show submenu.
struct tagCpMenuItem {
  uint64_t m_nItemID = 0;  // the column pair in the column-settings comparison
  std::string m_strColumnName;
  int32_t m_nOrdinalPosition = 0;
};

// One entry of a built menu: a command, a separator or a submenu.
struct tagCpEntry {
  enum KIND : uint8_t { Command, Separator, Popup };
  KIND m_nKind = Command;
  int32_t m_nID = -1;  // -1 for a submenu
  std::string m_strText;
  bool m_bGreyed = false;
  std::vector<tagCpEntry> m_vChildren;

  static tagCpEntry Cmd(int32_t id, std::string text) { return {Command, id, std::move(text), false, {}}; }
  static tagCpEntry Sep() { return {Separator, 0, {}, false, {}}; }
  static tagCpEntry Sub(std::string text, std::vector<tagCpEntry> children, bool greyed) {
    return {Popup, -1, std::move(text), greyed, std::move(children)};
  }
};

// The columns a popup's numbered entries stand for, as they were when the
// popup was built. A chosen entry is resolved against the popup it came
// from, whatever popup was built after it.
struct tagCpMenuSnapshot {
  uint32_t m_nSide = 0;
  // The column the popup was built for. Columns are kept by name: a match
  // or a split renumbers the pairs.
  std::string m_strCurrent;
  std::vector<tagCpMenuItem> m_vMatch;   // 200 + i
  std::vector<tagCpMenuItem> m_vHidden;  // 850 + i
  std::vector<std::string> m_vExts;      // 2200 + i
};
using CpMenuSnapshotPtr = std::shared_ptr<const tagCpMenuSnapshot>;

namespace cpmenu {

constexpr int32_t ID_CP = 175, ID_KEY_ADD = 176, ID_KEY_REMOVE = 177, ID_UNMATCH = 178, ID_IGNORE = 179,
                  ID_LTRIM = 180, ID_RTRIM = 181, ID_CASE = 182, ID_NILL = 183, ID_EXCLUDE_SELECT = 184,
                  ID_HIDE = 185, ID_UP_EXCLUDE = 190, ID_UP_STAMP = 191, ID_MATCH_FIRST = 200, ID_MATCH_LAST = 231,
                  ID_MATCH_ALL = 233, ID_UNMATCH_ALL = 234, ID_SHOW_FIRST = 850, ID_SHOW_LAST = 881,
                  ID_CLEAR_KEY = 890, ID_PARSE_CLEAR = 1280, ID_PARSE_SQL = 1281, ID_PARSE_TEXT = 1282,
                  ID_CP_SIDE0 = 1321, ID_CP_SIDE1 = 1322, ID_ZERO = 1701, ID_UP_RTRIM = 1755, ID_UP_NILL = 1756,
                  ID_UP_ZERO = 1757, ID_FILTER_SETTINGS = 1764, ID_SELECT_MATCH = 1809, ID_COUNT_UNIQUE = 2015,
                  ID_EXT_EDIT = 2191, ID_EXT_CLEAR = 2192, ID_EXT_FIRST = 2200, ID_EXT_LAST = 2231;
constexpr size_t MAX_LISTED = 32;
// The entries that carry a check or radio mark.
bool IsMarkedEntry(int32_t id);

// An action takes every effective column when no settings column is
// text-selected, when it carries no property column (-1), or when its
// property column is among the selected; otherwise the first only.
bool IsWholeSelection(const std::set<int64_t>& propertyCols, int32_t propertyCol);

// "Selection (n)" for more than one column under the whole-selection rule,
// else the first column's name (empty without one).
std::string TargetName(size_t ids, bool whole, const char* firstName);

// The marks of a property entry from the engine's answer: check 2
// (indeterminate) when several columns are taken, else 1; without the check
// the radio mark.
struct tagMarks {
  int m_nCheck = 0;
  bool m_bRadio = false;
};
tagMarks Marks(bool check, bool radio, size_t ids, bool whole);

// The text that filters the settings view on a column name: its first 128
// characters, double quotes doubled, quoted when it holds a blank, a tilde
// or a double quote. Empty for an empty name.
std::string FilterSettingsText(const char* name);

// ---- the popup ---------------------------------------------------------------------------------------

// What the popup is built from: the first effective column's state, what
// the comparison allows, and the columns its numbered submenus list.
struct tagCpMenuInput {
  bool m_bRow = false;          // this side has a settings row for the first column
  bool m_bPlain = true;         // placeholder None
  bool m_bOtherRow = false;
  bool m_bOtherMissing = false;
  bool m_bKeyed = false;        // the row has a key sequence
  std::string m_strName;        // the row's column name (empty when NULL or no row)
  std::string m_strParseLabel;  // the row's parse type label, empty when NULL
  std::string m_strExt;         // the row's content type, empty when NULL
  std::string m_strRTrimTip;    // appended to right trim when not empty
  size_t m_nIDs = 0;            // effective columns
  std::set<int64_t> m_setPropertyCols;
  // The property columns of the commands that carry one (key, ignore,
  // select, visible, update, count, content type); -1 where the pane passes none.
  int32_t m_nKeyCol = -1, m_nIgnoreCol = -1, m_nSelectCol = -1, m_nVisibleCol = -1, m_nUpdateCol = -1,
          m_nCountCol = -1;
  bool m_bAllowCpEdit = true;
  bool m_bParseTypeEnabled = true;
  bool m_bExtEnabled = true;
  int64_t m_nNewMine = 0, m_nNewOther = 0;  // unmatched columns per side
  uint64_t m_nColNameDifs = 0;              // pairs whose names differ on this side
  bool m_bAllowExcludeFromSelect = true, m_bAllowSetHide = true, m_bUpdatable = true;
  std::vector<tagCpMenuItem> m_vCandidates;  // in ordinal order
  std::vector<tagCpMenuItem> m_vHidden;      // in ordinal order
  std::vector<std::string> m_vExts;          // known content types
};

// The entries in their order; names are shortened by the caller's fit.
std::vector<tagCpEntry> BuildEntries(const tagCpMenuInput& in);

// ---- the row-filter submenu ------------------------------------------------------------------------

constexpr uint32_t FILTER_NEW1 = 0x1, FILTER_NEW2 = 0x2, FILTER_DIF = 0x4, FILTER_SAME = 0x8;
constexpr uint32_t FILTER_DELETES = 0x1000, FILTER_INSERTS = 0x2000, FILTER_UPDATES = 0x4000,
                   FILTER_ERRORS = 0x8000;
// A pending-update word of a side: side 1's is side 0's moved by four bits.
constexpr uint32_t SideWord(uint32_t word, uint32_t side) { return side ? word << 4 : word; }

constexpr int32_t ID_RF_CLEAR = 480, ID_RF_NEW1 = 482, ID_RF_NEW2 = 484, ID_RF_DIF = 486, ID_RF_SAME = 488,
                  ID_RF_INVERT = 490, ID_RF_DIF_COL_FIRST = 310, ID_RF_DIF_COL_LAST = 341, ID_RF_DELETES = 350,
                  ID_RF_INSERTS = 352, ID_RF_UPDATES = 354, ID_RF_ERRORS = 356, ID_RF_UPD_COL0_FIRST = 370,
                  ID_RF_UPD_COL0_LAST = 398, ID_RF_UPD_COL1_FIRST = 400, ID_RF_UPD_COL1_LAST = 428;
constexpr size_t MAX_DIF_COLS = 32, MAX_UPD_COLS = 29;

// A differing pair as a side names it: its own column, then " / " and the
// other's when the names differ regardless of case.
std::string PairName(const std::string& mine, const std::string& other);

struct tagRowFilterSide {
  bool m_bDeletes = false, m_bInserts = false, m_bUpdates = false, m_bErrors = false;
  std::vector<std::string> m_vUpdCols;  // pending-update columns
  std::string m_strTitle;               // the side's updates name (frame menu)
  bool Any() const { return m_bDeletes || m_bInserts || m_bUpdates || m_bErrors; }
};
struct tagRowFilterInput {
  bool m_bPopup = true;  // a context menu: only this side, no accelerators
  uint32_t m_nSide = 0;
  std::vector<std::string> m_vDifPairs;  // names as PairName gives them
  tagRowFilterSide m_sides[2];
};
// The "&Row Filter" submenu entry.
tagCpEntry BuildRowFilterMenu(const tagRowFilterInput& in);

}  // namespace cpmenu
