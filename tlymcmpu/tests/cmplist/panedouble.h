/*
 * Plays the two partners of the column-property service: the pane it acts on and the view that
 * shows the settings. A test fills the public members and calls the service, which reads columns,
 * cells and position back through the overridden methods. Column names become ids and rows through
 * the settings object given to the constructor, so they must be names that object knows. What the
 * service asks for in return is kept in vectors for the test to compare. The settings and the
 * other pane are plain pointers, not owned, and must stay alive while in use.
 */
#pragma once
// A pane of one side as the column-property service sees it, without a
// window: its effective columns are named by the test and looked up in the
// real column-settings comparison; its cells are texts the test gives; it
// records what it is asked to find.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/cmplist/paneostrelcmp.h"

namespace panetest {

class PaneDouble : public IPaneOstrelCmp {
 public:
  PaneDouble(COstrelCmpSettings* settings, uint32_t side) : m_pSettings(settings), m_nSide(side) {}

  COstrelCmpSettings* GetCmpSettings() override { return m_pSettings; }
  int32_t FindInDisplay(int32_t, uint32_t) override { return -1; }
  int32_t FindInDisplay(const char* name, uint32_t) override {
    // A null name is recorded as an empty one, so the call still shows in the list.
    m_vFound.push_back(name ? name : "");
    return 0;
  }
  uint32_t GetID() const override { return m_nSide; }
  CWndOstrelCmpBase* GetWndCmpBase() override { return nullptr; }
  void GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids, std::set<int64_t>& set,
                                    SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                    const PlaceHolderType*& placeHolder) override {
    items.clear();
    ids.clear();
    // Handed over even without settings, whereas the rows, items and ids then stay empty.
    set = m_setPropertyCols;
    mine = other = nullptr;
    missing = false;
    placeHolder = &PlaceHolderType::None;
    if (!m_pSettings) return;
    for (const std::string& n : m_vColumns) {
      const int64_t id = m_pSettings->GetItemIDFromColumnName(int(m_nSide), n.c_str());
      // An unknown name is left out of both lists, so ids and items keep the same length and an
      // index means the same column in each.
      if (id < 0) continue;
      ids.push_back(id);
      items.push_back(int32_t(m_pSettings->GetItemFromItemID(uint64_t(id))));
    }
    // The rows describe the first column found, the one that decides a command's menu state.
    if (!ids.empty()) m_pSettings->GetItemInfo(int(m_nSide), uint64_t(ids.front()), mine, other, missing, placeHolder);
  }
  void GetColumnSettingsInfo(int32_t col, int32_t& item, int64_t& id, SettingsRow*& mine, SettingsRow*& other,
                             bool& missing, const PlaceHolderType*& placeHolder) override {
    item = -1, id = -1, mine = other = nullptr, missing = false, placeHolder = &PlaceHolderType::None;
    // col is a position in m_vColumns: with {"email", "city"}, 1 is city and 2 is out of range.
    // The outputs already hold their "none" values when this returns.
    if (!m_pSettings || col < 0 || size_t(col) >= m_vColumns.size()) return;
    id = m_pSettings->GetItemIDFromColumnName(int(m_nSide), m_vColumns[size_t(col)].c_str());
    if (id < 0) return;
    item = int32_t(m_pSettings->GetItemFromItemID(uint64_t(id)));
    m_pSettings->GetItemInfo(int(m_nSide), uint64_t(id), mine, other, missing, placeHolder);
  }
  IPaneOstrelCmp* GetPaneOther() override { return m_pOther; }
  bool IsOpenItemAndMatch(int32_t row, int32_t, std::string apps[2]) override {
    apps[0] = apps[1] = "txt";
    // The column plays no part: a row can be opened once the test has given it a text, and the
    // other pane's cells are not asked.
    return m_cells.count(row) != 0;
  }
  bool IsOpenItemExternDif(int32_t row, int32_t) override { return m_cells.count(row) != 0; }

  // Cells: one text per row, the same in every column.
  const char* GetDisplayText(int32_t row, int32_t, GETTEXT& text, uint32_t) override {
    auto it = m_cells.find(row);
    if (it == m_cells.end()) {
      // A row without a text reads as null, which differs from a row given an empty text.
      text.SetNULL();
      return nullptr;
    }
    return text.SetBuf(it->second.c_str(), SQLLEN(it->second.size()));
  }
  const char* GetSaveAsFileName(std::string& name) override {
    name = "pane";
    return name.c_str();
  }
  const char* GetSubItemLabel(int32_t, std::string& label) override {
    label = m_strLabel;
    return label.c_str();
  }
  int32_t GetCurrentItem() override { return m_nRow; }
  int32_t GetCurrentSubItem() override { return m_nCol; }

  COstrelCmpSettings* m_pSettings;
  uint32_t m_nSide;
  // Null until the test links the panes, which it must do in both directions.
  PaneDouble* m_pOther = nullptr;
  std::vector<std::string> m_vColumns;  // the effective columns, the current one first
  std::set<int64_t> m_setPropertyCols;
  std::map<int32_t, std::string> m_cells;
  std::string m_strLabel = "cell";
  // No current cell until the test sets one.
  int32_t m_nRow = -1, m_nCol = -1;
  std::vector<std::string> m_vFound;
};

// What the view is asked by the service.
class ViewLinkDouble : public ICmpSettingsViewLink {
 public:
  void OnMatchUnmatch(uint32_t side, int64_t rowID, int mode) override {
    // Kept as "side:row:mode", so a test can check the side by the first two characters.
    m_vMatch.push_back(std::to_string(side) + ":" + std::to_string(rowID) + ":" + std::to_string(mode));
  }
  void UpdateSettingsItem(int32_t item) override { m_vUpdated.push_back(item); }
  bool FilterSettings(const std::string& text) override {
    m_vFilters.push_back(text);
    return true;
  }
  bool GoToSettingsItem(uint32_t side, int32_t item) override {
    m_vGoTo.push_back(std::to_string(side) + ":" + std::to_string(item));
    return true;
  }
  bool IsSetActive() const override { return m_bActive; }
  std::vector<std::string> m_vMatch, m_vFilters, m_vGoTo;
  std::vector<int32_t> m_vUpdated;
  bool m_bActive = false;
};

}  // namespace panetest
