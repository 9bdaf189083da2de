// The owner-drawn column header of a row list: each column in two rows, the
// label (with the sort glyph of the first sort column at its right) and a
// counter row with a per-column number, a second "unique" number, a
// row-filter marker or a key image. Clicks sort, filter and select column
// text; the numbers belong to the list, which the header asks for them.
#pragma once

#include <wx/window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymmn/listctrl/listlayout.h"

class CListCtrlOstrelBase;
class wxMenu;

class CHeaderCtrlBase : public wxWindow, public IQVSharedImageList {
 public:
  // Command ids of the header's popup menu.
  static constexpr int ID_ADD_REMOVE_FILTER = 1323, ID_SELECT_TEXT_CLEAR = 1819, ID_SELECT_TEXT_ALL_SUBITEM = 1813,
                       ID_SELECT_TEXT_SUBITEM = 1334, ID_EDIT_COPY = 57634, ID_COPY_COL_NAME = 1482;
  static constexpr uint32_t KEY_IMAGE_ID = 16365;

  explicit CHeaderCtrlBase(CListCtrlOstrelBase& list);
  ~CHeaderCtrlBase() override = default;
  // Made as a child of the list (SetHeaderCtrl does it).
  bool CreateHeader();

  virtual int32_t GetID() { return 0; }
  virtual bool GetToolTipText(int32_t col, std::string& text, bool cutOnly);
  virtual void DeleteColumns();
  virtual const char* GetItemText(int32_t col, std::string& text);
  // Inserts a column at the position; its label may hold line breaks.
  // Alignment bits of format: 1 right, 2 centred. Returns the column.
  virtual int32_t InsertItem(int32_t col, const char* label, int32_t format, int32_t width,
                             const ImageInfo& image = ImageInfo(), int32_t subItem = -1);
  virtual void OnBusyBegin() { Refresh(); }
  virtual void OnBusyEnd() { Refresh(); }
  virtual bool InvalidateItems() { return false; }
  virtual bool AllowRowFilter(const tagSubCounter& counter);
  virtual bool AllowRowSort();
  virtual void DisplayRowFilterMessage(int32_t) {}
  virtual int32_t GetSubCounterToolTipText(std::ostream&, int32_t, int32_t) { return -1; }
  virtual int32_t GetMenuResourceID() { return -1; }
  virtual bool IsDrawItem() { return true; }
  virtual bool IsPointerToolActive();
  virtual void OnPrePopupMenu(wxMenu*, int32_t) {}
  virtual void SetRowFilter(int32_t col, bool modifier);
  virtual void SetRowSort(int32_t col, bool ascending, bool add);
  virtual void InsertSelectTextMenu(wxMenu*) {}
  // The popup menu of the resource GetMenuResourceID names; null for none.
  virtual wxMenu* CreatePopupMenu() { return nullptr; }

  // Columns.
  int32_t GetItemCount() const { return int32_t(m_vItems.size()); }
  int32_t GetItemWidth(int32_t col) const;
  void SetItemWidth(int32_t col, int32_t width);
  int32_t GetItemFormat(int32_t col) const;
  // The item's rectangle in the header's coordinates (scrolled).
  tagListRect GetItemRect(int32_t col) const;
  // The left edge of the column in unscrolled content coordinates.
  int32_t GetItemLeft(int32_t col) const;
  int32_t GetTotalWidth() const;
  void SetScrollX(int32_t x);
  int32_t GetScrollX() const { return m_nScrollX; }
  bool isImage(int32_t col) const;
  const ImageInfo* GetItemImage(int32_t col) const;

  void UpdateItem(int32_t col);
  void InvalidateVisibleColumns();
  const std::vector<uint32_t>& GetVisibleColumns();
  bool IsColumnVisible(int32_t col);
  // The label's width when the column is fitted to it; -1 without a font.
  int32_t CalcLabelWidth(int32_t col);
  void AddToolTip(uint64_t id, const std::string& text) { m_mapToolTips[id] = text; }
  void UpdateToolTip(uint64_t id, const std::string& text) { m_mapToolTips[id] = text; }
  void ClearToolTips() { m_mapToolTips.clear(); }
  int32_t GetPopupItem() const { return m_nPopupItem; }
  void SetPopupItem(int32_t col) { m_nPopupItem = col; }
  int32_t GetHotItem() const { return m_nHotItem; }
  int32_t GetSubItem(const wxPoint& pt) const;
  void RedrawBottom(int32_t col);
  int32_t PopupMenu(const wxPoint& pt, int32_t col);
  int32_t GetTextHeight(wxDC* dc);
  tagListRect GetSortItemRect(int32_t col);
  tagListRect GetSelectTextRect(int32_t col);
  bool IsPtInRowFilterRect(const tagSubCounter& counter, const wxPoint& pt) const;
  bool AllowSelectTextSubItem(int32_t col);
  void OnMouseEnterRowFilter(int32_t col);
  void OnMouseLeaveRowFilter();
  // The header's height: two text rows and the margins.
  virtual int32_t OnLayout();
  void InitDim();

  // Popup commands and their update handlers.
  void OnAddRemoveFilter(wxCommandEvent&);
  void OnUpdateAddRemoveFilter(wxUpdateUIEvent& e);
  void OnSelectTextClear(wxCommandEvent&);
  void OnUpdateSelectTextClear(wxUpdateUIEvent& e);
  void OnUpdateSelectText(wxUpdateUIEvent& e);
  void OnSelectTextAllSubItem(wxCommandEvent&);
  void OnUpdateSelectTextAllSubItem(wxUpdateUIEvent& e);
  void OnSelectTextSubItem(wxCommandEvent&);
  void OnUpdateSelectTextSubItem(wxUpdateUIEvent& e);
  void OnUpdateEditCopy(wxUpdateUIEvent& e);
  void OnEditCopy(wxCommandEvent&);
  void OnCopyColName(wxCommandEvent&);
  void OnUpdateCopyColName(wxUpdateUIEvent& e);
  void OnResetPopupInfo();
  // Dragging a divider may begin (true).
  virtual bool OnHdnBegintrack(int32_t) { return true; }

  // Tooltip id of a point: column + 65,536 x part (1 value, 2 unique).
  int64_t OnToolHitTest(const wxPoint& pt);
  bool OnTTNeedText(int64_t id, std::string& text);

  CListCtrlOstrelBase& GetList() { return m_list; }
  wxWindow* getWnd() const override { return const_cast<CHeaderCtrlBase*>(this); }
  // Where the last paint drew a key column's key image; empty for others.
  tagListRect GetKeyImageRect(int32_t col) const {
    auto it = m_mapKeyRects.find(col);
    return it == m_mapKeyRects.end() ? tagListRect() : it->second;
  }
  double GetTextScale() const { return m_dTextScale; }

 protected:
  virtual void DrawItem(wxDC& dc, int32_t col);
  void DrawSortImage(wxDC& dc, const tagListRect& rc, bool ascending);

  void OnPaint(wxPaintEvent&);
  void OnLButtonDown(wxMouseEvent& e);
  void OnLButtonUp(wxMouseEvent& e);
  void OnMButtonDown(wxMouseEvent& e);
  void OnMButtonUp(wxMouseEvent& e);
  void OnContextMenu(wxContextMenuEvent& e);
  void OnMouseMove(wxMouseEvent& e);
  void OnMouseLeave(wxMouseEvent& e);
  void OnLeftDClick(wxMouseEvent& e);
  void OnCaptureLost(wxMouseCaptureLostEvent&);

  struct tagButton {
    int32_t m_nItem = -1;
    bool m_bSort = false, m_bFilter = false, m_bTextSelect = false;
    void Clear() { *this = tagButton(); }
  };
  void OnMouseButtonDown(wxMouseEvent& e, tagButton& b);
  void OnMouseButtonUp(wxMouseEvent& e, tagButton& b, bool modifier);
  // The divider a point is on (the column left of it), -1 when none.
  int32_t HitDivider(const wxPoint& pt) const;

  struct tagItem {
    std::string m_strLabel;
    int32_t m_nFormat = 0;
    int32_t m_nWidth = 0;
    int32_t m_nSubItem = -1;
    const ImageInfo* m_pImage = nullptr;
  };

  CListCtrlOstrelBase& m_list;
  std::vector<tagItem> m_vItems;
  int32_t m_nPopupItem = -1;
  int32_t m_nHotItem = -1;
  double m_dTextScale = 1.0;
  int32_t m_nLabelTopMargin = 1, m_nLabelLeftMargin = 3, m_nLabelRightMargin = 6, m_nLabelMargins = 9;
  int32_t m_nCounterGap = 0;
  int32_t m_nSortOffset = 1, m_nSortGap = 6;
  int32_t m_nTextHeight = 0;
  tagButton m_left, m_middle;
  bool m_bHover = false;
  std::map<uint64_t, std::string> m_mapToolTips;
  std::vector<uint32_t> m_vVisible;
  std::vector<std::unique_ptr<ImageInfo>> m_vImageStore;
  int32_t m_nScrollX = 0;
  std::map<int32_t, tagListRect> m_mapKeyRects;
  // Dragging a divider.
  int32_t m_nTrackItem = -1, m_nTrackStartX = 0, m_nTrackStartWidth = 0;
};

// The header of data-object lists: it also checks whether the counters of
// the list's sub-counter columns changed since they were painted.
class CHeaderCtrlDoBase : public CHeaderCtrlBase {
 public:
  using CHeaderCtrlBase::CHeaderCtrlBase;
  // Invalidates the value of each changed counter; true when any changed.
  bool UpdateSubCounters();
};
