// The list pane of one side of a comparison. Two of them, one per side, show
// the same rows: row i of either list is the engine's visible result i seen
// from that list's side. A side that lacks the row shows it hatched; a
// column that only the other side has shows a hatched placeholder. Every
// question about a row or a cell goes to the engine with this list's side;
// the list only draws, measures and routes.
//
// Once paired (SetPaneOther on both), each list drives the other: vertical
// and horizontal scrolling, the wheel, column widths, the focused row and the
// current column. Each is a drop target for rows dragged from the other side
// and a drag source of its own rows; the drag stays inside this process
// (the application's registry of drop targets, not the desktop's).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/ui/qvcolor.h"
#include "tlymcmpu/cmplist/cmplistmodel.h"
#include "tlymcmpu/cmplist/paneostrelcmp.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/listctrl/listctrlostrelbase.h"
#include "tlymmn/tree/mxdragsource.h"

class CHeaderCtrlCmpBase;
class COstrelCmpBase;
class COstrelCmpDyn;
class COstrelFcd;
class COstrelDsPoolList;
class SAVEAS_FORMAT;
class COstrelSvcPaneCmp;
class DBMSTYPE;
class NODE;
struct tagLVDISPINFO;

class CListCtrlOstrelCmpBase : public MXDragSource<CListCtrlOstrelBase>,
                               public IPaneOstrelCmp,
                               public plt::Window,
                               public IOstrelDropTarget {
 public:
  // The colours a cell is drawn in.
  struct tagCellStyle {
    QVCOLORREF m_clrFore = 0, m_clrBack = 0xFFFFFF;
  };
  // The drawing flag words of cells and of tips (before the view options).
  static constexpr uint32_t DRAW_FLAGS = 0x1220, TIP_FLAGS = 0x1200;

  CListCtrlOstrelCmpBase(CWndOstrelCmpBase* wnd, uint32_t side);
  ~CListCtrlOstrelCmpBase() override;
  // Makes the window and registers it as a drop target.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, bool shown = true);
  // Runs once the window exists, before Create returns: what a kind of list
  // makes with its window (false fails the creation).
  virtual bool OnCreate() { return true; }

  // ---- wiring --------------------------------------------------------------------
  void SetHeaderCtrl(CHeaderCtrlBase* header) override;
  void SetHeaderCtrl(CHeaderCtrlCmpBase* header);
  CHeaderCtrlCmpBase* GetHeaderCtrlCmp() const { return m_pHeaderCmp; }
  virtual void SetPaneOther(CListCtrlOstrelCmpBase* other) { m_pOther = other; }
  void SetRowSelectSvc(COstrelSvcCmpRowSelect* svc) { SetRowSelectService(svc); }
  uint32_t GetID() const override { return m_nSide; }
  CWndOstrelCmpBase* GetWndCmpBase() override { return m_pWnd; }
  IPaneOstrelCmp* GetPaneOther() override { return m_pOther; }
  COstrelSvcPane* GetSvcPane() override;
  COstrelSvcCmpMatchCol* GetSvcMatchCol() { return m_pWnd ? m_pWnd->GetSvcMatchCol() : nullptr; }
  COstrelCmpBase* GetCmpBase() const { return m_pCmp; }
  COstrelFcd* GetFcd() const;
  const DBMSTYPE& GetDBMSType() const;
  bool IsSettings() const { return m_pWnd && m_pWnd->IsSettings(); }
  const SYNCID_ANC& GetSyncID() override;

  // ---- display columns ------------------------------------------------------------
  // Replaces the columns: one header item per record, at the width given
  // in pixels (0: fitted to the wider side later).
  void SetSubItems(std::vector<tagSubItem> subs, int32_t width = 0);
  const tagSubItem* GetSubItem(int32_t col) const;
  tagSubItem* GetSubItem(int32_t col);
  int32_t GetSubItemCount() const { return int32_t(m_vSubItems.size()); }
  int32_t GetAlignment(uint32_t col) override;
  int32_t GetSubItemAlignment(int32_t col) override { return GetAlignment(uint32_t(col)); }
  tagSubCounter& GetSubCounter(uint32_t col) override;
  int32_t GetSubItemResultSetCol(int32_t col) override;
  int32_t GetColSubItem(int32_t resultSetCol) const;
  int32_t GetSubItemIndex(int64_t settingsItemID) const;
  int32_t GetSubItemIndex(const char* columnName);
  int32_t GetSubItemFromCol(int32_t resultSetCol);
  void GetColPair(tagColPair& pair, int32_t col);
  void GetDisplayColCount(int16_t& differing, int16_t& same);
  int16_t GetFilteredColCount() const { return m_nFilteredColCount; }
  int16_t GetHiddenColCount() const { return m_nHiddenColCount; }
  void SetSelectTextColCount();
  int64_t GetSettingsItemID(int32_t item, int32_t col) const;
  void DeleteColumns() override;
  void ResetDo();
  virtual void OnPreRetrieve();
  virtual void OnPostRetrieve() {}
  virtual void OnRsChanged() {}
  // Shows the engine's visible rows (the display's redisplay).
  virtual void OnUpdateDisplay();

  // ---- what the typed layer supplies -----------------------------------------------
  virtual void AdjustColumnWidths() = 0;
  virtual CListCtrlOstrelCmpBase* GetOtherListCtrl() { return m_pOther; }
  virtual uint64_t GetColDifCount(int32_t col) = 0;
  virtual uint64_t GetColEffectiveDifCount(int32_t col) = 0;
  virtual uint64_t GetColEffectiveUniqueDifCount(int32_t col) = 0;
  virtual int64_t GetResultSetRowID(int32_t item) = 0;
  virtual const char* GetKeyString(int32_t item, std::string& text) = 0;
  virtual bool IsRowIDColDif(int64_t rowID, int32_t col) = 0;
  virtual bool IsRowIDColVerify(int64_t rowID, int32_t col) = 0;
  virtual bool isAlwaysShowToolTip(int32_t col);
  virtual bool isShowColDifToolTip(int32_t) { return true; }
  virtual bool IsNew(int32_t item) = 0;
  virtual bool IsMissing(int32_t item) = 0;
  virtual bool IsMatch(int32_t item) = 0;
  virtual bool IsSame(int32_t item) = 0;
  virtual bool IsEffectiveSame(int32_t item) = 0;
  virtual bool IsPendingUpdate(int32_t item, int32_t col) = 0;
  virtual bool IsPendingUpdate(int32_t item) = 0;
  virtual bool IsPendingUpdateX(int32_t item, int32_t col) = 0;
  virtual bool IsPendingVerify(int32_t item) = 0;
  virtual bool IsSuccessfulUpdate(int32_t item) = 0;
  virtual bool isImageValueMap(int32_t col) = 0;
  virtual bool IsSynchronized(int32_t item);
  virtual bool IsSynchronizedX(int32_t item);
  // The cell differs in a way still to be seen (not queued away).
  virtual bool IsCellDif(int32_t item, int32_t col) = 0;
  virtual void GetHotTrackItemMicroHelp(std::string& text, int32_t) { text.clear(); }
  virtual bool IsHotTrackItem(int32_t, int32_t) { return false; }
  virtual void DisplayInfo(tagLVDISPINFO*) {}
  virtual void OnHotTrackItem(int32_t, int32_t) {}
  virtual int32_t UnSyncItem(int32_t) { return 0; }
  virtual void OnColInitialValueChanged(const char* columnName);
  // The colours of a cell as its state gives them.
  virtual tagCellStyle GetCellStyle(int32_t item, int32_t col);

  // ---- row questions ----------------------------------------------------------------
  size_t GetNodes(std::vector<NODE*>& nodes);
  size_t GetSelectedSchemaNodes(std::vector<NODE*>& nodes);
  static size_t GetSchemaNodes(std::vector<NODE*>& nodes);
  bool HasSelectedObject();
  bool IsAllItemsNewOrMissing(int32_t& newCount, int32_t& missingCount);
  CMP_ROWSTATE GetRowState(int32_t item);
  bool IsHatchedRow(int32_t item);
  int32_t GetItemImageInfo(int32_t row, ImageInfo& info) override;
  const char* GetEffectiveSubItemLabel(int32_t col, std::string& label) override;
  const char* GetSubItemLabel(int32_t col, std::string& label) override;
  int64_t GetSubCounterValue(int32_t col, int64_t& state) override;
  int64_t GetSubCounterUniqueValue(int32_t col, int64_t& state) override;
  using CListCtrlOstrelBase::GetSubCounterUniqueValue;
  using CListCtrlOstrelBase::GetSubCounterValue;
  bool IsSortItem(int32_t col) override;
  bool IsFirstSortItem(int32_t col, bool& ascending) override;
  using CListCtrlOstrelBase::IsFirstSortItem;
  bool IsKeyItem(int32_t col) override;
  bool IsSubCounter(int32_t col) override;
  bool IsSubCounterPartOfFilter(int32_t col) override;
  bool AllowSubCounterFilter(int32_t col) override { return IsSubCounter(col); }
  bool AllowRowSort() override { return m_pWnd && m_pWnd->AllowRowSort(); }
  bool AllowRowFilter() override { return m_pWnd && m_pWnd->AllowRowFilter(); }
  bool AllowEnableRowilter() override;
  bool AllowColumnResize() override;
  bool IsSetActive() override;
  bool AllowSelectTextAll() override;
  bool AllowCopy(int32_t row, int32_t col) override;
  using CListCtrlOstrelBase::AllowCopy;
  int32_t GetSelectTextItemCount() override;
  int32_t GetSelectTextSubItemCount() override { return int32_t(m_nSelectTextColCount); }
  bool IsSelectTextItem(int32_t row) override;
  bool IsSelectTextSubItem(int32_t col) override;
  bool IsSaveTextAsSQLDeleteApplicable() override { return IsSaveTextAsSQLUpdateApplicable(); }
  bool IsSaveTextAsSQLUpdateApplicable() override;
  bool IsSaveTextAsSQLInsertApplicable() override { return true; }
  bool IsRowSelectionAllowed() override { return true; }
  bool IsReadOnly() override;
  bool AllowUpdates() override { return false; }
  double GetDisplayWidth(int32_t) override { return 0; }
  void OnColumnResize(int32_t, int32_t) override {}
  void SetUpDo(bool, bool) override {}
  // Replaces the entry at the position with the "&Row Filter" submenu.
  void UpdateRowFilterMenu(wxMenu* menu, uint32_t position) override;
  int32_t GetDataObjectCol(int32_t col) override { return GetSubItemResultSetCol(col); }
  int32_t GetResultSetCol(int32_t col) override { return GetSubItemResultSetCol(col); }
  using CListCtrlOstrelBase::GetResultSetCol;
  int32_t GetCounterUniqueToolTipText(int32_t, int32_t, std::ostream&) override { return 0; }
  int32_t GetCounterUniqueToolTipText(int32_t, std::ostream&) override { return 0; }
  double GetScale() const;

  // ---- the synchronize and refresh entries of the context menu --------------------
  static constexpr int ID_SYNCHRONIZE = 1511, ID_GENERATE_SYNC_SCRIPT = 1407, ID_SYNC_LEFT = 785, ID_SYNC_RIGHT = 786,
                       ID_CLEAR_PENDING_ALL = 796, ID_CLEAR_PENDING_DELETES = 1515, ID_CLEAR_PENDING_INSERTS = 1516,
                       ID_CLEAR_PENDING_UPDATES = 1517, ID_SAVE_UPDATES_AS = 1411, ID_SAVE_ROWS_AS = 1409,
                       ID_MENU_COPY = 57634, ID_MENU_SELECT_ALL = 57642, ID_MENU_REFRESH = 784,
                       ID_MENU_CLEAR_COMPARISON = 1519;
  // Synchronize, Generate Sync Script, this side's row sync and undo, the
  // clear-pending submenu and the separators around them at the copy
  // entry; Save Pending Updates As after Save Rows As for a table's data or
  // a side with pending changes; Delete after the select entries. Nothing
  // without a menu or without the copy entry.
  void InsertSyncMenuItem(wxMenu* menu);
  // Refresh and Clear Comparison with a separator at the Save Rows As
  // entry; nothing without one.
  void InsertRefreshMenuItem(wxMenu* menu);
  // Whether the list shows a table's data (not a query's).
  virtual bool IsTableDataCmp() const;

  // ---- row-filter and row commands ------------------------------------------------
  static constexpr int ID_ROW_FILTER_CLEAR = 480, ID_ROW_FILTER_NEW1 = 482, ID_ROW_FILTER_NEW2 = 484,
                       ID_ROW_FILTER_DIF = 486, ID_ROW_FILTER_SAME = 488, ID_ROW_FILTER_INVERT = 490,
                       ID_ROW_FILTER_DIF_COL_FIRST = 310, ID_ROW_FILTER_DIF_COL_LAST = 341, ID_UNDO_ROW_SYNC = 790;
  // The engine's row-filter words.
  static constexpr uint32_t FILTER_NEW1 = 0x1, FILTER_NEW2 = 0x2, FILTER_DIF = 0x4, FILTER_SAME = 0x8;
  virtual void OnRowFilterNew1() { SetRowFilter(FILTER_NEW1, 0); }
  virtual void OnRowFilterNew2() { SetRowFilter(FILTER_NEW2, 0); }
  virtual void OnRowFilterDif() { SetRowFilter(FILTER_DIF, 0); }
  virtual void OnRowFilterSame() { SetRowFilter(FILTER_SAME, 0); }
  virtual void OnRowFilterClear() { SetRowFilter(0u, 0u); }
  virtual void OnRowFilterInvert();
  // Filters on the differing column pair of the command (310 + entry),
  // adding to the filter in force while Shift is held.
  virtual void OnRowFilterDifCol(int command);
  virtual void OnUpdateRowFilterNew1(wxUpdateUIEvent& e) { UpdateFilterWord(e, FILTER_NEW1); }
  virtual void OnUpdateRowFilterNew2(wxUpdateUIEvent& e) { UpdateFilterWord(e, FILTER_NEW2); }
  virtual void OnUpdateRowFilterDif(wxUpdateUIEvent& e) { UpdateFilterWord(e, FILTER_DIF); }
  virtual void OnUpdateRowFilterSame(wxUpdateUIEvent& e) { UpdateFilterWord(e, FILTER_SAME); }
  virtual void OnUpdateRowFilterClear(wxUpdateUIEvent& e);
  virtual void OnUpdateRowFilterInvert(wxUpdateUIEvent& e);
  virtual void OnUpdateRowFilterDifCol(wxUpdateUIEvent& e);
  virtual void OnUndoRowSync();
  virtual void OnUpdateUndoRowSync(wxUpdateUIEvent& e);
  // The numbered entries of the column popup, match candidates (200 to 231)
  // and hidden columns to show (850 to 881), are always enabled: a number
  // the last popup no longer lists does nothing when chosen. One function
  // for both ranges.
  static void OnUpdateSetShowCol(wxUpdateUIEvent& e) { e.Enable(true); }
  static constexpr auto OnUpdateCpMatchToItem = &OnUpdateSetShowCol;
  // The control asking for a cell's text: there is none to give, the texts
  // are made while the cells are drawn; answers 0. A header track asks
  // nothing more of the list than this.
  static intptr_t OnLvnGetdispinfo() { return 0; }
  // A side's pending deletes, inserts, updates or errors (350 to 357: the
  // side is the command's lowest bit), and a pending-update column of side
  // 0 (370 to 398) or side 1 (400 to 428).
  virtual void OnRowFilterPending(int command);
  virtual void OnUpdateRowFilterPending(wxUpdateUIEvent& e);
  virtual void OnRowFilterUpdCol(int command);
  virtual void OnUpdateRowFilterUpdCol(wxUpdateUIEvent& e);
  // The pending-update columns behind 370 to 428, per side, as the submenu last listed them.
  const std::vector<uint32_t>& GetUpdCols(int side) const { return m_vUpdCols[side & 1]; }
  // The differing column pairs behind commands 310 to 341, refilled from the engine.
  size_t RefillDifColPairs();
  const std::vector<tagColPair>& GetDifColPairs() const { return m_vDifColPairs; }
  void OnUpdateCopyAs(wxUpdateUIEvent& e, const SAVEAS_FORMAT& format) override;
  // The data source of this side (null without an engine, facade or source).
  COstrelDsPoolList* GetDsList() const;
  // The list is a report of virtual rows: nothing to change before it is made.
  bool PreCreateWindow() { return true; }

  // ---- filters and sorts, through the owner window --------------------------------
  void SetRowSort(int32_t col, bool ascending, bool add) override;
  void SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags) override;
  int32_t SetRowFilter(uint32_t bits, uint32_t flags);
  int32_t SetRowFilter(const tagColPair& pair, bool add);

  // ---- the comparison pane interface -------------------------------------------------
  COstrelCmpSettings* GetCmpSettings() override;
  int32_t FindInDisplay(int32_t resultSetCol, uint32_t flags) override;
  int32_t FindInDisplay(const char* columnName, uint32_t flags) override;
  void GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids, std::set<int64_t>& set,
                                    SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                    const PlaceHolderType*& placeHolder) override;
  // Empties the outputs of the effective settings pairs.
  static void ClearSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids, std::set<int64_t>& set,
                                SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                const PlaceHolderType*& placeHolder);
  void GetColumnSettingsInfo(int32_t resultSetCol, int32_t& item, int64_t& id, SettingsRow*& mine, SettingsRow*& other,
                             bool& missing, const PlaceHolderType*& placeHolder) override;
  void GetSubItemInfo(int32_t col, int64_t& id, SettingsRow*& mine, SettingsRow*& other, bool& missing,
                      const PlaceHolderType*& placeHolder);
  void GetSubItemPropertiesInfo(int32_t col, int32_t& item, int64_t& id, SettingsRow*& mine, SettingsRow*& other,
                                bool& missing, const PlaceHolderType*& placeHolder);
  int64_t GetSubItemSettingsItemID(int32_t col) const { return GetSettingsItemID(0, col); }
  bool IsOpenItemAndMatch(int32_t row, int32_t col, std::string apps[2]) override;
  bool IsOpenItemExternDif(int32_t row, int32_t col) override;
  using IPaneOstrelCmp::GetSaveAsFileName;
  // Before the header's context menu shows: the settings items its column
  // commands take (the effective columns), for the column-property service.
  struct tagHeaderPopupItems {
    std::vector<int32_t> m_vItems;
    std::vector<int64_t> m_vIDs;
    SettingsRow* m_pRows[2] = {nullptr, nullptr};
    bool m_bMissing = false;
    const PlaceHolderType* m_pPlaceHolder = &PlaceHolderType::None;
  };
  void OnHeaderPrePopupMenu(wxMenu* menu);
  const tagHeaderPopupItems& GetHeaderPopupItems() const { return m_headerPopup; }
  // The effective columns a column command takes (Ctrl as given).
  std::vector<int32_t> GetEffectiveColumns(bool ctrl);

  // ---- the pair ----------------------------------------------------------------------
  void SetColumnWidth(int32_t col, int32_t width, uint32_t flags) override;
  void FitColumns(int32_t width, uint32_t flags) override;
  int32_t CalcSubItemWidth(int32_t col, int32_t width, bool label) override;
  using CListCtrlOstrelBase::CalcSubItemWidth;
  void SetCurrentSubItem(int32_t col, uint32_t flags) override;
  void ClearRowSelection() override;
  int32_t FindInDisplaySubItem(uint32_t col, bool) override;
  void OnVScroll(int32_t code, int32_t position) override;
  void OnPostVScroll(int32_t code, int32_t position) override;
  void OnHScroll(int32_t code, int32_t position) override;
  void SetRedraw(bool on);
  // The scroll bars the side 0 list keeps: none across the pair's shared
  // direction (the side 1 list keeps both).
  bool HasVScrollBar() const;
  bool HasHScrollBar() const;

  // ---- drop target -----------------------------------------------------------------
  plt::WindowId GetDropWnd() const override { return GetSafeHwnd(); }
  bool AllowDrop(bool) override { return false; }
  bool IsApplicableDropData(const DragData& data) override;
  bool IsDragCopy() override { return false; }
  uint32_t OnDragEnter(const DragData& data, int x, int y) override;
  void OnDragLeave() override;
  uint32_t OnDragOver(int, int) override { return AllowDrop(true) ? 1 : 0; }
  int32_t OnDrop(bool) override { return 0; }
  const DragData& GetDropData() const { return m_dropData; }

  // ---- drawing, tips and hot cells ----------------------------------------------------
  bool OnTTNeedText(int64_t id, std::string& text) override;
  void OnMouseEnterCell(const tagCell& cell) override;
  void OnMouseLeaveCell(const tagCell& cell) override;
  // The text flags of drawing (DRAW_FLAGS) or of tips (TIP_FLAGS) with the
  // view options.
  uint32_t GetTextFlags(uint32_t base);
  // Where the last paint hatched (row, column; column -1 for a whole row
  // cell of a missing row), and which cells it drew in the NULL font.
  const std::set<std::pair<int32_t, int32_t>>& GetHatchedCells() const { return m_setHatched; }
  const std::set<std::pair<int32_t, int32_t>>& GetNullCells() const { return m_setNull; }
  // GDI+ hatch styles by number as wx brush styles.
  static int HatchBrushStyle(int32_t style);

 protected:
  void DrawItem(wxDC& dc, int32_t row, const wxRect& rc) override;
  void OnMouseWheel(wxMouseEvent& e) override;
  void SetFocusItem(int32_t row) override;
  void OnLvnBeginDrag() override;
  void DrawHatch(wxDC& dc, const wxRect& rc, int32_t style, QVCOLORREF fore, QVCOLORREF back);
  void OnClickCell(const tagCell& cell);
  void UpdateFilterWord(wxUpdateUIEvent& e, uint32_t word);
  void BindRowFilterCommands();
  // The column-property commands go to the column-property service.
  void BindCpCommands();
  // Drag source: the rows a drag from this list carries.
  bool SetDragData(DragData& data) override;

  uint32_t m_nSide;
  CWndOstrelCmpBase* m_pWnd;
  COstrelCmpBase* m_pCmp;
  CHeaderCtrlCmpBase* m_pHeaderCmp = nullptr;
  std::unique_ptr<COstrelSvcPaneCmp> m_pSvcPane;
  CListCtrlOstrelCmpBase* m_pOther = nullptr;
  std::vector<tagSubItem> m_vSubItems;
  std::vector<tagColPair> m_vDifColPairs;
  std::vector<uint32_t> m_vUpdCols[2];
  std::vector<uint32_t> m_vPendingUpdCols;
  int16_t m_nFilteredColCount = 0, m_nHiddenColCount = 0;
  uint64_t m_nSelectTextColCount = 0;
  tagCell m_drawnHot;
  DragData m_dropData;
  bool m_bDropRegistered = false;
  bool m_bInPair = false;
  std::set<std::pair<int32_t, int32_t>> m_setHatched, m_setNull;
  tagHeaderPopupItems m_headerPopup;
};
