// The column headers of the comparison lists. A column's counters are its
// effective difference and unique-difference counts; a click on a counter
// filters the rows to that column pair's differences; the tips add the
// column's comparison properties. The comparison-tree list has a small
// header of its own whose counters filter by their row-filter word.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "tlymmn/listctrl/headerctrlbase.h"

class CListCtrlOstrelCmpBase;
class wxMenu;
class COstrelCmpBase;
class COstrelSvcCmpMatchCol;
class CWndOstrelCmpBase;
template <class T>
class CListCtrlOstrelCmp;
template <class T>
class CListCtrlOstrelCmpStat;

class CHeaderCtrlCmpBase : public CHeaderCtrlDoBase {
 public:
  static constexpr int32_t MENU_HDR_CMP = 1201;
  static constexpr int ID_CMP_PROPERTIES = 175, ID_FIND_IN_DISPLAY = 683, ID_FILTER_SETTINGS_ON_NAME = 1764;

  explicit CHeaderCtrlCmpBase(CListCtrlOstrelCmpBase& list);
  int32_t GetID() override { return int32_t(m_nSide); }
  COstrelCmpBase* GetCmpBase() const;
  CListCtrlOstrelCmpBase& GetListCmp() const { return m_listCmp; }
  int32_t GetMenuResourceID() override { return MENU_HDR_CMP; }
  wxMenu* CreatePopupMenu() override;
  void OnPrePopupMenu(wxMenu* menu, int32_t col) override;
  void OnInitMenuPopup(wxMenu* menu);
  bool AllowRowFilter(const tagSubCounter& counter) override;
  void SetRowFilter(int32_t col, bool add) override;
  void DisplayRowFilterMessage(int32_t col) override;
  int32_t GetSubCounterToolTipText(std::ostream& os, int32_t col, int32_t limit) override;
  CWndOstrelCmpBase* GetTimerSubject() const;
  bool InvalidateItems() override;
  void OnPreRetrieve() { InvalidateVisibleColumns(); }
  // The copy, text-selection and fit entries every comparison header's menu
  // holds (with "Copy Column Name" after Copy when asked).
  static void AppendCopySelectFit(wxMenu* menu, bool copyColName);
  // The status text of a column's counter: "Filter rows to  <label> differences".
  static std::string RowFilterMessage(const std::string& label, bool withSuffix = true);

 protected:
  uint32_t m_nSide;
  CListCtrlOstrelCmpBase& m_listCmp;
};

template <class T>
class CHeaderCtrlCmp : public CHeaderCtrlCmpBase {
 public:
  explicit CHeaderCtrlCmp(CListCtrlOstrelCmp<T>& list);
  CListCtrlOstrelCmp<T>& GetListT() const { return m_listT; }

 protected:
  CListCtrlOstrelCmp<T>& m_listT;
};

template <class T>
class CHeaderCtrlCmpStat : public CHeaderCtrlCmp<T> {
 public:
  explicit CHeaderCtrlCmpStat(CListCtrlOstrelCmpStat<T>& list);

 protected:
  CListCtrlOstrelCmpStat<T>& m_listStat;
};

class TDOstrelCmpDyn;

// The header of the data-comparison lists: column tips from the engine and
// clicks for the match-column tool.
class CHeaderCtrlCmpDyn : public CHeaderCtrlCmp<TDOstrelCmpDyn> {
 public:
  explicit CHeaderCtrlCmpDyn(CListCtrlOstrelCmp<TDOstrelCmpDyn>& list);
  bool GetToolTipText(int32_t col, std::string& text, bool cutOnly) override;
  // A click on a column goes to the match-column tool first; 0.
  int32_t OnHdnItemclick(int32_t col);
  // The tool's cursor while it chooses (true), else the default.
  bool OnSetCursor(const wxPoint& pt);
  bool IsSettings() const;
  COstrelSvcCmpMatchCol* GetSvcMatchCol() const;
  bool IsShowSQLDataType() const { return m_bShowSQLDataType; }
  bool m_bShowSQLDataType = false;
};
