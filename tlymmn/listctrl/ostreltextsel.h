// The text selection of a grid of rows and columns: cells chosen for copying
// and saving, apart from the rows a list selects. One of four kinds is in use
// at a time: all rows (with rows and columns left out), a set of rows, a set
// of columns, or a rectangle of cells. The model knows no window: the owner
// answers the counts, what may be selected, the cell texts and the labels.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tlymcom/vocab/cellkey.h"

class GETTEXT;
class SAVEAS_FORMAT;

class IOstrelTextSel {
 public:
  // A set of indexes with the anchor and end of the last extend gesture.
  class ItemSel {
   public:
    // With toggle an index in the set leaves it and any other joins it;
    // without, the set becomes the index alone. The index becomes the
    // anchor. 0 for a negative index.
    int32_t SelectItem(int32_t index, bool toggle);
    void SelectItem(const std::vector<int32_t>& items);
    void SetAnchor(int32_t index) {
      m_nAnchor = index;
      m_nEnd = -1;
    }
    // Extends the selection from the anchor to the index, giving back what
    // an earlier extend took when the end moves back or crosses the anchor.
    void SetEnd(int32_t index);
    void SelectRange(int32_t first, int32_t last, bool add);
    bool IsSelected(int32_t index) const { return m_setItems.count(index) != 0; }
    bool HasSelection() const { return !m_setItems.empty(); }
    bool HasAnchor() const { return m_nAnchor >= 0; }
    int32_t GetAnchor() const { return m_nAnchor; }
    int32_t GetEnd() const { return m_nEnd; }
    const std::set<int32_t>& GetItems() const { return m_setItems; }
    size_t GetCount() const { return m_setItems.size(); }
    void Clear() {
      m_setItems.clear();
      m_nAnchor = m_nEnd = -1;
    }
    // Drops the indexes the test refuses.
    template <class Test>
    void ValidateSelection(Test test) {
      for (auto it = m_setItems.begin(); it != m_setItems.end();) it = test(*it) ? std::next(it) : m_setItems.erase(it);
    }

   private:
    int32_t m_nAnchor = -1;
    int32_t m_nEnd = -1;
    std::set<int32_t> m_setItems;
  };

  // All rows, less the excluded rows and columns.
  class AllSel {
   public:
    void SetTextSel(IOstrelTextSel* owner) { m_pOwner = owner; }
    void SelectAll() {
      m_bState = true;
      m_exclItems.Clear();
      m_exclSubItems.Clear();
    }
    void Clear() {
      m_bState = false;
      m_exclItems.Clear();
      m_exclSubItems.Clear();
    }
    bool GetState() const { return m_bState; }
    bool IsSelectedItem(int32_t row) const { return m_bState && !m_exclItems.IsSelected(row); }
    bool IsSelected(int32_t row, int32_t col) const { return IsSelectedItem(row) && !m_exclSubItems.IsSelected(col); }
    bool IsExcludeItem(int32_t row) const { return m_bState && m_exclItems.IsSelected(row); }
    bool IsExcludeSubItem(int32_t col) const { return m_bState && m_exclSubItems.IsSelected(col); }
    size_t GetExcludeSubItemCount() const { return m_exclSubItems.GetCount(); }
    const ItemSel& GetExcludeItemSel() const { return m_exclItems; }
    const ItemSel& GetExcludeSubItemSel() const { return m_exclSubItems; }
    ItemSel& GetExcludeItemSel() { return m_exclItems; }
    ItemSel& GetExcludeSubItemSel() { return m_exclSubItems; }
    // Toggle one exclusion; excluding every row (column) ends the selection.
    void ExcludeItem(int32_t row);
    void ExcludeSubItem(int32_t col);
    void SetExcludeItemEnd(int32_t row);
    void SetExcludeSubItemEnd(int32_t col);
    void ValidateSelection();

   private:
    void ClearWhenAllExcluded();

    bool m_bState = false;
    IOstrelTextSel* m_pOwner = nullptr;
    ItemSel m_exclItems;
    ItemSel m_exclSubItems;
  };

  // A rectangle of cells between an anchor and an end. The rectangle is set
  // only when it holds a row and a column that may be selected.
  class CellRange {
   public:
    CellRange() = default;
    // A copy keeps anchor and end, but has no rectangle until its end is set
    // again.
    CellRange(const CellRange& o) : m_anchor(o.m_anchor), m_end(o.m_end) {}
    CellRange& operator=(const CellRange& o) {
      m_anchor = o.m_anchor;
      m_end = o.m_end;
      m_first.Clear();
      m_last.Clear();
      return *this;
    }
    void SetTextSel(IOstrelTextSel* owner) { m_pOwner = owner; }
    const tagCell& GetAnchor() const { return m_anchor; }
    const tagCell& GetEnd() const { return m_end; }
    const tagCell& GetFirst() const { return m_first; }
    const tagCell& GetLast() const { return m_last; }
    void SetAnchor(const tagCell& cell, bool reset);
    void SetEnd(const tagCell& cell);
    int32_t ExtendEndItem(int32_t row);
    int32_t ExtendEndSubItem(int32_t col);
    bool IsValid() const { return m_first.IsValid() && m_last.IsValid(); }
    bool Contains(int32_t row, int32_t col) const {
      return IsValid() && row >= m_first.m_nRow && row <= m_last.m_nRow && col >= m_first.m_nCol &&
             col <= m_last.m_nCol;
    }
    void Clear() {
      m_anchor.Clear();
      m_end.Clear();
      m_first.Clear();
      m_last.Clear();
    }
    void ClearRect() {
      m_first.Clear();
      m_last.Clear();
    }
    void ValidateSelection();

   private:
    IOstrelTextSel* m_pOwner = nullptr;
    tagCell m_anchor, m_end, m_first, m_last;
  };

  IOstrelTextSel();
  IOstrelTextSel(const IOstrelTextSel& o);
  IOstrelTextSel& operator=(const IOstrelTextSel& o);
  virtual ~IOstrelTextSel() = default;

  // What the owner answers.
  virtual const char* GetSelectedText(int32_t row, int32_t col, GETTEXT& text) = 0;
  virtual int32_t GetSelectTextItemCount() = 0;
  virtual int32_t GetSelectTextSubItemCount() = 0;
  virtual int32_t GetSelectTextAllItemCount() = 0;
  virtual int32_t GetSelectTextAllSubItemCount() = 0;
  virtual const char* GetSelectTextSaveAsFileName(std::string& name) = 0;
  virtual const char* GetSelectTextSubItemLabel(int32_t col, std::string& label) = 0;
  virtual bool IsSaveTextAsSQLDeleteApplicable() { return false; }
  virtual bool IsSaveTextAsSQLUpdateApplicable() { return false; }
  virtual bool IsSaveTextAsSQLInsertApplicable() { return false; }
  virtual bool HasRowSelection() = 0;
  virtual bool IsRowSelected(int32_t row) = 0;
  virtual bool IsSelectTextItem(int32_t row) = 0;
  virtual bool IsSelectTextSubItem(int32_t col) = 0;
  virtual int32_t SaveSelectedTextAs(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols,
                                     const char* file, const SAVEAS_FORMAT& format, uint32_t flags) = 0;
  // The owner window, as a toolkit window pointer (clipboard owner, dialog
  // parent); null when there is none.
  virtual void* GetSelectTextWnd() = 0;
  virtual void OnSelectText() {}
  // Puts UTF-16 text on the clipboard; 0 on success. The list answers
  // through the toolkit's clipboard.
  virtual int32_t PutSelectedTextOnClipboard(const std::u16string& text) = 0;
  // Asks where to save: the title, the formats offered and the default
  // name; fills the path and the chosen format. False when cancelled.
  virtual bool ChooseSaveAsFile(const std::string& title, const std::vector<const SAVEAS_FORMAT*>& formats,
                                const std::string& defaultName, std::string& path, const SAVEAS_FORMAT*& format);

  // Selection changes.
  int32_t SelectTextAll();
  int32_t SelectTextItem(int32_t row, bool modifier);
  int32_t SelectTextSubItem(int32_t col, bool modifier);
  void SetSelectTextItemAnchor(int32_t row) { m_itemSel.SetAnchor(row); }
  void SetSelectTextSubItemAnchor(int32_t col) { m_subItemSel.SetAnchor(col); }
  int32_t SetSelectTextItemEnd(int32_t row, bool modifier);
  int32_t SetSelectTextSubItemEnd(int32_t col, bool modifier);
  void SetSelectTextCellAnchor(int32_t row, int32_t col, bool reset);
  int32_t SetSelectTextCellEnd(int32_t row, int32_t col);
  int32_t ExtendSelectTextCellItem(int32_t row) { return m_cellRange.ExtendEndItem(row); }
  int32_t ExtendSelectTextCellSubItem(int32_t col) { return m_cellRange.ExtendEndSubItem(col); }
  void ClearTextSelection(bool all);
  void ValidateSelectText();
  void ValidateSelectText(int32_t row);

  // Queries.
  bool HasTextSelection() const;
  bool IsTextSelected(int32_t row);
  bool IsTextSelected(int32_t row, int32_t col);
  bool HasTextSelectionSubItem(int32_t col);
  bool HasTextSelectionOneSubItem();
  bool IsOnlySelectedTextItem(int32_t row) const;
  bool IsOnlySelectedTextSubItem(int32_t col) const;
  bool HasSomeSelectTextItem(int32_t first, int32_t last);
  bool HasSomeSelectTextSubItem(int32_t first, int32_t last);
  void GetSelectedText(std::vector<int32_t>& rows, std::vector<int32_t>& cols);
  void GetSelectedText(std::vector<int32_t>& rows, std::set<int32_t>& cols);
  size_t GetSelectedTextItems(std::vector<int32_t>& rows);
  void GetSelectedTextSubItems(std::vector<int32_t>& cols, bool rowsOnly);
  void GetTextSelectedItems(std::vector<int32_t>& rows);
  void GetRowSelectionText(std::vector<int32_t>& rows, std::vector<int32_t>& cols);
  void GetAllSelectableText(std::vector<int32_t>& rows, std::vector<int32_t>& cols);

  AllSel& GetAllSel() { return m_allSel; }
  const AllSel& GetAllSel() const { return m_allSel; }
  ItemSel& GetItemSel() { return m_itemSel; }
  const ItemSel& GetItemSel() const { return m_itemSel; }
  ItemSel& GetSubItemSel() { return m_subItemSel; }
  const ItemSel& GetSubItemSel() const { return m_subItemSel; }
  CellRange& GetCellRange() { return m_cellRange; }
  const CellRange& GetCellRange() const { return m_cellRange; }

  // Output. Copy: 0 copied, 1 nothing to copy, -1 failed (reported).
  int32_t CopySelectedTextToClipboard();
  // The text the copy puts on the clipboard: cells of a row apart by a tab,
  // rows by CR LF, nothing after the last; tabs and line ends inside cells
  // shown as markers. Returns how many cells had characters replaced and
  // logs the notice for them.
  size_t BuildSelectedText(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols, std::u16string& out);
  void SaveSelectedTextAs(bool shift);
  void SaveSelectedRowsAs(bool shift);
  void SaveRowsAs(bool filtered, bool shift);
  // The formats offered, in order, and the dialog's title for the flags.
  std::vector<const SAVEAS_FORMAT*> GetSaveAsFormats();
  static std::string GetSaveAsTitle(uint32_t flags);

  // Save-as flags.
  static constexpr uint32_t SAVE_TEXT = 1, SAVE_ROWS = 2, SAVE_SELECTED_ROWS = 4, SAVE_SHIFT = 8,
                            SAVE_FILTERED = 16;

 protected:
  int32_t SaveTextAs(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols, uint32_t flags);
  template <class Test>
  void GetSelectionTextEx(std::vector<int32_t>& rows, std::vector<int32_t>& cols, Test rowTest);

 private:
  AllSel m_allSel;
  ItemSel m_itemSel;
  ItemSel m_subItemSel;
  CellRange m_cellRange;
};
