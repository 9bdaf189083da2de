// The base of every row list of the program: a report list of virtual rows
// that keeps only a row count and asks its derived class for every cell when
// it paints, measures, copies or shows a tip. It adds to a plain window of
// our own an owner-drawn two-row header, a current column, a text selection
// apart from the row selection, in-place editors, an optional strip of row
// numbers, column fitting and tips for cut cells.
//
// Geometry: the header sits at the top, right of the row-number strip; rows
// fill the rest. The vertical scroll position counts rows, the horizontal
// one pixels; both are the list's own. The list is never sized below what
// its scroll bars need, however little room its owner gives it.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymcom/vocab/cellkey.h"
#include "tlymmn/listctrl/headerctrlbase.h"
#include "tlymmn/listctrl/listctrlevents.h"
#include "tlymmn/listctrl/listlayout.h"
#include "tlymmn/listctrl/ostrelsvcrowselect.h"
#include "tlymmn/listctrl/ostreltextsel.h"
#include "tlymmn/listctrl/paneostrel.h"

class COstrelSvcPane;
class GETTEXT;
class SEARCHTARGET;
class SYNCID_ANC;
class wxMenu;

class CListCtrlOstrelBase : public wxWindow,
                            public IOstrelTextSel,
                            public IQVSharedImageList,
                            public virtual IPaneOstrel {
 public:
  // DPI- and font-dependent sizes; zero until first measured.
  struct tagDimensions {
    int32_t m_nTextHeight = 0;
    int32_t m_nTextSpacing = 0;
    int32_t m_nLeftMargin = 0;
    int32_t m_nLeftMarginFirst = 0;
    int32_t m_nRightMargin = 0;
    CQVDisplayUnit m_avgChar;
    int32_t m_nImageLeftMargin = 0;
    int32_t m_nImageGap = 0;
    int32_t m_nImageCellWidth = 0;
    int32_t m_nImageHeight = 0;
    int32_t m_nImageSideSpacing = 0;
    int32_t m_nImageVSpacing = 0;
    int32_t m_nLineWidth = 0;
  };
  // Update flags of UpdateDisplay, UpdateItem and UpdateSubItem.
  static constexpr uint32_t UPDATE_NO_REPAINT = 1, UPDATE_HEADER = 2, UPDATE_KEEP_EDIT = 4;
  // SetItemCountEx: focus row 0.
  static constexpr uint32_t COUNT_FOCUS_FIRST = 0x10000;
  // Commands.
  static constexpr int ID_SELECT_TEXT_ALL = 1333, ID_SELECT_TEXT_SUBITEM = 1334, ID_SELECT_TEXT_ITEM = 1335,
                       ID_SELECT_TEXT_CLEAR = 1819, ID_EDIT_COPY = 57634, ID_EDIT_SELECT_ALL = 57642,
                       ID_EDIT_DELETE = 723, ID_INDICATOR_LINE = 6138, ID_INDICATOR_COL = 6139;
  static constexpr int TIMER_ACTIVE = 2, TIMER_SWEEP = 3;
  static constexpr size_t CELL_BUF = 4097;

  CListCtrlOstrelBase();
  ~CListCtrlOstrelBase() override;
  // Makes the window (hidden unless shown is true).
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, bool shown = true);

  // ---- what derived lists answer -------------------------------------------
  virtual bool AllowRowSort() { return false; }
  virtual bool AllowRowFilter() { return false; }
  virtual bool AllowColumnResize() { return GetColumnCount() > 0; }
  virtual bool AllowUpdates() = 0;
  virtual bool AllowSubCounterFilter(int32_t col) = 0;
  virtual int32_t CloseEdit();
  virtual bool IsEditOpen() const { return m_nEditItem >= 0 && m_nEditSubItem >= 0; }
  virtual int32_t OpenEdit(int32_t row, int32_t col);
  virtual void EnsureSubItemVisible(int32_t col);
  virtual int32_t FindInDisplaySubItem(uint32_t, bool) { return 0; }
  virtual void FitColumns(int32_t width, uint32_t flags);
  virtual int32_t GetItemImageInfo(int32_t row, ImageInfo& info) {
    info.clear();
    return 0;
  }
  virtual const char* GetEffectiveSubItemLabel(int32_t col, std::string& label) { return GetSubItemLabel(col, label); }
  virtual int32_t GetMenuResourceID() { return -1; }
  virtual int32_t GetMenuDefaultItemID() { return -1; }
  virtual int32_t GetDataObjectCol(int32_t col) = 0;
  virtual int32_t GetResultSetCol(int32_t col) = 0;
  virtual int32_t GetResultSetCol(const char* name) = 0;
  virtual int32_t GetAlignment(uint32_t col) = 0;
  virtual tagSubCounter& GetSubCounter(uint32_t col) = 0;
  virtual int32_t GetCounterUniqueToolTipText(int32_t col, int32_t maxLines, std::ostream& os) = 0;
  virtual int32_t GetCounterUniqueToolTipText(int32_t col, std::ostream& os) = 0;
  virtual int64_t GetSubCounterValue(int32_t col, int64_t& state) = 0;
  virtual int64_t GetSubCounterUniqueValue(int32_t col, int64_t& state) = 0;
  virtual int32_t GetSubItemAlignment(int32_t col) = 0;
  virtual const SYNCID_ANC& GetSyncID() = 0;
  virtual void GoToItem(int32_t row);
  virtual bool IsSmallItemImage(int32_t, uint32_t) { return false; }
  virtual bool IsActiveForTimer() { return false; }
  virtual bool IsSetActive() { return false; }
  virtual bool IsReadOnly() = 0;
  virtual bool IsRowSelectionAllowed() { return false; }
  virtual bool IsSelectable(uint32_t row) { return IsSelectable(row, tagSelectInfo()); }
  virtual bool IsSelectable(uint32_t row, const tagSelectInfo& info);
  virtual bool IsFirstSortItem(int32_t col) {
    bool ascending = true;
    return IsFirstSortItem(col, ascending);
  }
  virtual bool IsFirstSortItem(int32_t col, bool& ascending) = 0;
  virtual bool IsKeyItem(int32_t col) = 0;
  virtual bool IsSortItem(int32_t col) = 0;
  virtual bool IsSubCounter(int32_t col) = 0;
  virtual bool IsSubCounterPartOfFilter(int32_t col) = 0;
  virtual bool IsDisplayNA() { return false; }
  virtual bool AllowSelectTextAll() { return GetItemCount() > 0 && GetColumnCount() > 0; }
  virtual void ClearRowSelection() { SelectRow(-1, false, true); }
  virtual void SetColumnWidth(int32_t col, int32_t width, uint32_t flags);
  virtual void SetCurrentSubItem(int32_t col, uint32_t flags);
  virtual void SetHeaderCtrl(CHeaderCtrlBase* header);
  virtual void SetRowSort(int32_t col, bool ascending, bool add) = 0;
  virtual void SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags) = 0;
  virtual void SetUpDo(bool clear, bool) = 0;
  virtual void OnBusyBegin();
  virtual void OnBusyEnd();
  virtual bool AllowCopy(int32_t row, int32_t col);
  virtual bool AllowCopy();
  virtual int32_t CalcRowHeaderWidth(int32_t rows);
  virtual int32_t CalcSubItemWidth(int32_t col, int32_t width, bool label);
  virtual void DrawRowHeader(wxDC& dc, int32_t row, const wxRect& rc);
  virtual void GetDisplayNAInfo(std::string& text, wxColour& textColour, wxColour& backColour);
  virtual int32_t GetItemImageWidth();
  virtual COstrelSvcPane* GetSvcPane() = 0;
  virtual void DeleteColumns();
  virtual void OnEdit(int32_t, int32_t) {}
  virtual bool IsDisplayToolTip(const GETTEXT& text, int32_t row, int32_t col);
  virtual bool IsItemImageApplicable() = 0;
  virtual bool IsItemImageSubItem(int32_t col) { return col == 0; }
  virtual bool IsEditable(uint32_t, int32_t) { return false; }
  virtual double GetDisplayWidth(int32_t col) = 0;
  virtual bool IsPointerToolActive() { return false; }
  virtual void RefreshEdit(int32_t row);
  virtual void SetEdit(int32_t row, int32_t col);
  virtual void SetEditText();
  virtual int32_t OnEditEnd(wxWindow* editor, int32_t key);
  virtual void OnBeginSelect();
  virtual void OnEndSelect();
  virtual void OnRowSelectionChange(uint32_t row, bool selected) {
    OnRowSelectionChange(row, selected, tagSelectInfo());
  }
  virtual void OnRowSelectionChange(uint32_t row, bool selected, const tagSelectInfo& info);
  virtual void OnColumnResize(int32_t col, int32_t width) = 0;
  virtual void OnSetUpDo() {}
  virtual void OnPrePopupMenu(wxMenu* menu) { InsertCopyAsMenu(menu); }
  virtual bool AllowEnableRowilter() = 0;
  virtual void UpdateRowFilterMenu(wxMenu* menu, uint32_t position) = 0;
  virtual void OnPostVScroll(int32_t, int32_t) {}
  virtual void OnHScroll(int32_t code, int32_t position);
  virtual void OnHScrollEx();
  virtual void OnVScroll(int32_t code, int32_t position);
  virtual void OnVScrollEx() { OnHScrollEx(); }
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave();
  virtual void OnMouseEnterCell(const tagCell&) {}
  virtual void OnMouseLeaveCell(const tagCell&) {}
  virtual void OnEditDelete() {}
  virtual void OnUpdateEditDelete(wxUpdateUIEvent& e);
  virtual void DrawEnabled(wxDC& dc, const wxRect& rc);
  virtual bool OnTTNeedText(int64_t id, std::string& text);
  virtual void OnEditCopy();
  void OnUpdateEditCopy(wxUpdateUIEvent& e);
  virtual void OnEditSelectall();
  virtual void OnUpdateEditSelectall(wxUpdateUIEvent& e);

  // ---- copy as, save, open and filter on the cell's text ------------------
  // Commands of the Copy As submenu.
  static constexpr int ID_COPY_AS = 1526, ID_COPY_AS_TEXT = 1533, ID_COPY_AS_TEXT_HEADERS = 1527, ID_COPY_AS_CSV = 1528,
                       ID_COPY_AS_JSON = 1521, ID_COPY_AS_XML = 1522, ID_COPY_AS_SQL_DELETE = 1529,
                       ID_COPY_AS_SQL_INSERT = 1530, ID_COPY_AS_SQL_UPDATE = 1531, ID_FILTER_ON_ITEM_TEXT = 1760;
  // The rows and columns a Copy As takes: the text selection, else the
  // selected rows in every selectable column, else the copyable current cell.
  void GetCopyAsText(std::vector<int32_t>& rows, std::vector<int32_t>& cols);
  // Sends the copy request to the parent: 0 sent, 1 nothing to copy, -1 no
  // one took it.
  int32_t OnCopyAs(const SAVEAS_FORMAT& format);
  void OnCopyAsText();
  void OnCopyAsTextWithHeaders();
  void OnCopyAsCSV();
  void OnCopyAsJSON();
  void OnCopyAsXML();
  void OnCopyAsSQLDelete();
  void OnCopyAsSQLInsert();
  void OnCopyAsSQLUpdate();
  virtual void OnUpdateCopyAs(wxUpdateUIEvent& e, const SAVEAS_FORMAT& format);
  // The submenu entry itself (submenu true) or the Text command.
  void OnUpdateCopyAsText(wxUpdateUIEvent& e, bool submenu);
  void OnUpdateCopyAsTextWithHeaders(wxUpdateUIEvent& e);
  void OnUpdateCopyAsCSV(wxUpdateUIEvent& e);
  void OnUpdateCopyAsJSON(wxUpdateUIEvent& e);
  void OnUpdateCopyAsXML(wxUpdateUIEvent& e);
  void OnUpdateCopyAsSQLDelete(wxUpdateUIEvent& e);
  void OnUpdateCopyAsSQLInsert(wxUpdateUIEvent& e);
  void OnUpdateCopyAsSQLUpdate(wxUpdateUIEvent& e);
  // Inserts the Copy As submenu after the Copy item, when the menu has one.
  void InsertCopyAsMenu(wxMenu* menu);
  // The pane service's file commands, forwarded.
  void OnFileSaveAs();
  void OnUpdateFileSaveAs(wxUpdateUIEvent& e);
  void OnFileOpenItem();
  void OnUpdateFileOpenItem(wxUpdateUIEvent& e);
  void OnFileOpenChoose();
  void OnUpdateFileOpenChoose(wxUpdateUIEvent& e);
  void OnSaveRowsAs();
  void OnUpdateSaveRowsAs(wxUpdateUIEvent& e);
  // Filters the rows on the current cell's text.
  void OnFilterOnItemText();
  void OnUpdateFilterOnItemText(wxUpdateUIEvent& e, bool popup);
  // The filter text a cell's text becomes: double quotes doubled, and the
  // whole quoted when it holds a blank, a "~" or a double quote.
  static std::string QuoteFilterText(const std::string& text);
  // The current cell's text that a filter may take; empty when none.
  std::string GetFilterOnItemText();
  // A command chosen from the list's context menu, routed as the window's own.
  void HandlePopupMenuCmd(int32_t id);
  // Shows the list's menu resource at a point of the screen and runs the
  // chosen command; -1 when the list has no menu.
  int32_t PopupMenu(const wxPoint& screenPoint);
  // Where a menu asked for from the keyboard opens, in screen coordinates.
  wxPoint GetKeyboardMenuPoint(const wxPoint& cursorScreen) const;
  bool HasTextSelectionApplicableForSaveAs() override;
  bool HasTextSelectionApplicableForOpenItem() override;
  int32_t SaveItemData(std::vector<int32_t> rows, int32_t col, const char* file) override;
  using IPaneOstrel::SaveItemData;

  // ---- the pane interface and the text selection, answered by the list ---
  bool AllowSaveAs(int32_t row, int32_t col) override { return AllowCopy(row, col); }
  bool AllowSaveRowsAs() override { return AllowSelectTextAll(); }
  bool AllowSaveTextSelectionAs() override { return HasTextSelection(); }
  int32_t GetCurrentItem() override { return GetFocusItem(); }
  int32_t GetCurrentSubItem() override { return m_nCurrentSubItem; }
  void* GetWnd() override { return this; }
  wxWindow* getWnd() const override { return const_cast<CListCtrlOstrelBase*>(this); }
  const char* GetSubItemLabel(int32_t col, std::string& label) override;
  bool HasRowSelection() override;
  void GetSelectedText(std::vector<int32_t>& rows, std::vector<int32_t>& cols) override {
    IOstrelTextSel::GetSelectedText(rows, cols);
  }
  using IOstrelTextSel::GetSelectedText;
  const char* GetSelectedText(int32_t row, int32_t col, GETTEXT& text) override;
  int32_t GetSelectTextItemCount() override { return GetItemCount(); }
  int32_t GetSelectTextSubItemCount() override { return GetColumnCount(); }
  int32_t GetSelectTextAllItemCount() override { return GetItemCount(); }
  int32_t GetSelectTextAllSubItemCount() override { return GetColumnCount(); }
  const char* GetSelectTextSaveAsFileName(std::string& name) override { return GetSaveAsFileName(name); }
  const char* GetSelectTextSubItemLabel(int32_t col, std::string& label) override {
    return GetSubItemLabel(col, label);
  }
  bool IsRowSelected(int32_t row) override;
  bool IsSelectTextItem(int32_t row) override { return row >= 0 && row < GetItemCount(); }
  bool IsSelectTextSubItem(int32_t col) override { return col >= 0 && col < GetColumnCount(); }
  void* GetSelectTextWnd() override { return this; }
  int32_t SaveSelectedTextAs(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols, const char* file,
                             const SAVEAS_FORMAT& format, uint32_t flags) override;
  int32_t PutSelectedTextOnClipboard(const std::u16string& text) override;
  void SaveTextSelectionAs() override { IOstrelTextSel::SaveSelectedTextAs(wxGetKeyState(WXK_SHIFT)); }
  void SaveRowsAs(bool filtered) override { IOstrelTextSel::SaveRowsAs(filtered, wxGetKeyState(WXK_SHIFT)); }
  void SaveSelectedRowsAs() override { IOstrelTextSel::SaveSelectedRowsAs(wxGetKeyState(WXK_SHIFT)); }

  // ---- rows, columns and updates -------------------------------------------
  void SetItemCountEx(int32_t count, uint32_t flags = 0);
  int32_t GetItemCount() const { return m_nItemCount; }
  void SetRowHeader(bool show);
  bool IsShowRowHeader() const { return m_bRowHeader; }
  int32_t GetRowHeaderWidth() const { return m_bRowHeader ? m_nRowHeaderWidth : 0; }
  void UpdateDisplay(uint32_t flags);
  void UpdateItem(int32_t row, uint32_t flags);
  void UpdateSubItem(int32_t row, int32_t col, uint32_t flags);
  void UpdateHeader();
  void UpdateHeader(int32_t col);
  void SetCacheText(bool on) { m_bCacheText = on; }
  bool GetCacheText() const { return m_bCacheText; }
  int32_t GetColumnCount() const { return m_pHeader ? m_pHeader->GetItemCount() : 0; }
  int32_t GetColumnPadCx(int32_t) const { return m_dim.m_nLeftMargin + m_dim.m_nRightMargin + m_dim.m_nLineWidth; }
  int32_t CalcSubItemWidth(const char* text, uint32_t flags);
  int32_t CalcSubItemWidthEx(int32_t col, int32_t width, const char* text);
  int32_t CalcImageSubItemWidth() const {
    return m_dim.m_nLineWidth + m_dim.m_nImageSideSpacing + m_dim.m_nImageCellWidth;
  }
  int32_t GetFirstVisibleColumn();
  int32_t GetLastVisibleColumn();
  bool IsColumnVisible(uint32_t col);
  int32_t GetFocusItem() const { return m_nFocusItem; }
  int32_t GetSelectionMark() const { return m_nSelectionMark; }
  size_t GetSelectedItems(std::vector<int32_t>& rows) const;
  size_t GetSelectedCount() const { return m_nSelectedCount; }
  size_t GetDisplayItems(std::vector<int32_t>& rows) const;
  void SelectRow(int32_t row, bool select, bool notify);
  void SelectRow(const std::vector<int32_t>& rows, bool select, bool notify);
  bool GetOnRowSelectionChange() const { return m_bOnRowSelectionChange; }
  void SetOnRowSelectionChange(bool on) { m_bOnRowSelectionChange = on; }
  int32_t GetEffectiveSubItem();
  size_t GetDataObjectColumns(std::vector<uint32_t>& out, const std::vector<int32_t>& cols);
  const std::vector<uint32_t>& GetDataObjectColumns() const { return m_vDataObjectColumns; }
  const std::vector<uint32_t>& GetSearchColumns() const { return m_vSearchColumns; }
  const std::unordered_set<uint32_t>& GetSubCounters() const { return m_setSubCounters; }
  std::unordered_set<uint32_t>& GetSubCounters() { return m_setSubCounters; }
  int64_t GetSubCounterValue(int32_t col);
  int64_t GetSubCounterUniqueValue(int32_t col);
  int32_t GetScrollHeight(int32_t rows) const { return rows * GetRowHeight(); }
  const tagDimensions& GetDim() const { return m_dim; }
  IOstrelTextSel& GetTextSel() { return *this; }
  int32_t GetEditItem() const { return m_nEditItem; }
  int32_t GetEditSubItem() const { return m_nEditSubItem; }
  void AddSubItemEdit(uint32_t col, wxWindow* editor);
  // A column's load handler (row, column) fills the editor from the cell;
  // its commit handler (key, row, column) applies the edit.
  void SetEditHandlers(uint32_t col, std::function<void(int32_t, int32_t)> load,
                       std::function<void(int32_t, int32_t, int32_t)> commit);
  wxWindow* GetEdit(uint32_t col) const;
  wxWindow* GetEdit(int32_t row, int32_t col);
  wxWindow* GetEdit() const { return IsEditOpen() ? GetEdit(uint32_t(m_nEditSubItem)) : nullptr; }
  void ResizeEdit(wxWindow* editor, bool show);
  void AddToolTip(uint64_t id, const std::string& text) {
    if (m_pHeader) m_pHeader->AddToolTip(id, text);
  }
  void RefreshColumnWidths();
  CHeaderCtrlBase* GetHeaderCtrl() const { return m_pHeader; }
  void SetRowSelectService(COstrelSvcRowSelect* svc) { m_pRowSelect = svc; }
  COstrelSvcRowSelect* GetRowSelectService() const { return m_pRowSelect; }

  // ---- geometry and scrolling -----------------------------------------------
  int32_t GetRowHeight() const;
  int32_t GetHeaderHeight() const;
  int32_t GetTopIndex() const { return m_nTopRow; }
  int32_t GetCountPerPage() const;
  int32_t GetScrollX() const { return m_nScrollX; }
  void ScrollToRow(int32_t top);
  void ScrollToX(int32_t x);
  void EnsureVisible(int32_t row);
  // The cell's rectangle in client coordinates (the whole cell, or its label
  // part inset by the margins).
  wxRect GetSubItemRect(int32_t row, int32_t col) const;
  // The cell under a client point; -1, -1 when none.
  tagCell HitTest(const wxPoint& pt) const;
  // Rows are drawn below the header and right of the row-number strip.
  wxRect GetRowsArea() const;

  // ---- metrics ----------------------------------------------------------------
  void InitDpiDim();
  void InitFontDim();
  void SetFontForDpi();
  int32_t MeasureItem();
  int32_t TextWidth(const std::string& text);

  // ---- fit commands -------------------------------------------------------------
  void OnViewFitAll();
  void OnViewFitAllHeader();
  void OnViewFitAllText();
  void OnViewFitHeader();
  void OnViewFitColumnText();
  void OnUpdateViewFitAll(wxUpdateUIEvent& e);
  void OnUpdateViewFitAllText(wxUpdateUIEvent& e);
  void OnUpdateViewFitHeader(wxUpdateUIEvent& e);
  void OnUpdateViewFitColumnText(wxUpdateUIEvent& e);
  void OnHdnDividerdblclick(int32_t col);
  void OnHdnEndtrack(int32_t col, int32_t width);
  void OnHdnTrack(int32_t, int32_t) {}
  void OnUpdateIndicatorLine(wxUpdateUIEvent& e);
  // The row-filter entry of derived lists' menus: enabled by
  // AllowEnableRowilter, then filled by UpdateRowFilterMenu. The event's
  // object is the menu holding the entry, its int the entry's position.
  void OnUpdateRowFilter(wxUpdateUIEvent& e);
  // Finds the row-filter entry of a menu about to show (a submenu whose
  // first entry is Clear, 480) and prepares it as OnUpdateRowFilter does;
  // whether the menu has one.
  bool PrepareRowFilterEntry(wxMenu* menu);
  // The height an in-place combo box takes: a cell's less 2 pixels.
  int32_t OnComboBoxGetDesiredHeight() const;
  // The list takes every key itself (arrows, Tab inside editors, Enter).
  int32_t OnGetDlgCode() const { return wxWANTS_CHARS; }
  // The row-number strip sits left of the rows, outside the cells: the
  // area left for rows, and the strip's own background.
  wxRect OnNcCalcSize(const wxRect& client) const;
  void OnNcPaint(wxDC& dc, const wxRect& client);
  void OnUpdateIndicatorCol(wxUpdateUIEvent& e);

  // ---- text selection commands ---------------------------------------------
  void OnSelectTextAll();
  void OnUpdateSelectTextAll(wxUpdateUIEvent& e);
  void OnSelectTextItem();
  void OnUpdateSelectTextItem(wxUpdateUIEvent& e);
  void OnSelectTextSubItem();
  void OnUpdateSelectTextSubItem(wxUpdateUIEvent& e);
  void OnSelectTextClear();
  void OnUpdateSelectTextClear(wxUpdateUIEvent& e);
  void OnUpdateSelectText(wxUpdateUIEvent& e);

  // Tips: the tool id of a point (row x columns + column + 1), 0 for none.
  int64_t OnToolHitTest(const wxPoint& pt);
  static std::string m_sToolTip;

  // Scroll codes of OnHScroll and OnVScroll.
  enum : int32_t { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
                   SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8 };

 protected:
  // Keeps the size at least the scroll bars' least size.
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
  virtual void DrawItem(wxDC& dc, int32_t row, const wxRect& rc);
  void DrawItemImage(wxDC& dc, int32_t row, const wxRect& rc);

  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnScrollWin(wxScrollWinEvent& e);
  virtual void OnMouseWheel(wxMouseEvent& e);
  void OnKeyDown(wxKeyEvent& e);
  void OnCharHook(wxKeyEvent& e);
  void OnLButtonDown(wxMouseEvent& e);
  void OnLButtonUp(wxMouseEvent& e);
  void OnRButtonDown(wxMouseEvent& e);
  // The context menu, from the mouse or the keyboard (no position): the
  // list's own menu resource; a list without one lets its page's menu show.
  void OnContextMenu(wxContextMenuEvent& e);
  void OnMButtonDown(wxMouseEvent& e);
  void OnMButtonUp(wxMouseEvent& e);
  void OnMouseMove(wxMouseEvent& e);
  void OnLeaveWindow(wxMouseEvent& e);
  void OnSetFocus(wxFocusEvent& e);
  void OnKillFocus(wxFocusEvent& e);
  void OnTimer(wxTimerEvent& e);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void OnEditEndEvent(CQVMsgEvent<CListEditEndMsg>& e);
  void OnDPIChanged(wxDPIChangedEvent& e);
  void OnNMClick(const tagCell& cell, bool alt);
  // A drag past the threshold from a press on a row: the base list sweeps
  // text; a list of draggable rows starts a drag instead.
  virtual void OnLvnBeginDrag();
  // The platform side of a press on a row: focus, selection mark and the
  // selected state, as a report list gives them.
  void ClickRow(int32_t row, bool shift, bool ctrl);
  virtual void SetFocusItem(int32_t row);
  // Changes one row's selected state as the platform would, then tells the
  // list as the platform's notifications would.
  void SetRowState(int32_t row, bool select);
  void SetRangeState(int32_t first, int32_t last, bool select);
  // What the platform's report list would notify: one row's state changed
  // (row -1: every row), a range changed at once, a row is about to change
  // (always allowed: 0).
  void OnLvnItemchanged(int32_t row, bool gained);
  void OnLvnOdstatechanged(int32_t first, int32_t last, const std::vector<uint8_t>& before);
  int32_t OnLvnItemchanging(int32_t, bool) { return 0; }
  void PostRowSelectionChanged();
  void BindCopyAsCommands();
  void UpdateScrollbars();
  void PositionHeader();
  void StartTextSelection(const tagCell& cell, bool wasSelected, bool shift, bool ctrl);
  void MoveEdit();
  void StepCurrentColumn(int32_t delta);

  tagDimensions m_dim;
  bool m_bSweepPending = false;
  bool m_bClicked = false;
  bool m_bTextSweep = false;
  std::vector<char> m_vCellText;
  tagCell m_hotCell;
  bool m_bCacheText = false;
  int32_t m_nCurrentSubItem = -1;
  int32_t m_nMiddlePressItem = -1;
  bool m_bMiddlePressed = false;
  std::vector<uint32_t> m_vDataObjectColumns, m_vSearchColumns;
  std::unordered_set<uint32_t> m_setSubCounters;
  std::map<uint32_t, std::pair<std::function<void(int32_t, int32_t)>, std::function<void(int32_t, int32_t, int32_t)>>>
      m_mapEditHandlers;
  COstrelSvcRowSelect* m_pRowSelect = nullptr;
  CHeaderCtrlBase* m_pHeader = nullptr;
  std::map<uint32_t, wxWindow*> m_mapEdits;
  std::map<tagCell, std::string> m_mapTextCache;
  int32_t m_nEditItem = -1, m_nEditSubItem = -1;
  bool m_bOnRowSelectionChange = true;
  bool m_bRowHeader = false;
  int32_t m_nRowHeaderWidth = 0;

  // The rows, as a report list of virtual rows keeps them.
  int32_t m_nItemCount = 0;
  std::vector<uint8_t> m_vSelected;
  // The least size of the window (its scroll bars'); none before it is made.
  wxSize m_szLeast{0, 0};
  size_t m_nSelectedCount = 0;
  int32_t m_nFocusItem = -1;
  int32_t m_nSelectionMark = -1;
  int32_t m_nTopRow = 0;
  int32_t m_nScrollX = 0;
  int32_t m_nRowHeight = 0;
  bool m_bMouseTracking = false;
  wxPoint m_ptPress;
  bool m_bLeftDown = false;
  // A row of several selected ones that was pressed: the others stay selected
  // for a drag, and a release without one selects the row alone.
  int32_t m_nPressedSelectedRow = -1;
  wxTimer m_timerSweep, m_timerActive;
  wxWindow* m_pDragEditFocus = nullptr;
};
