// The list displays: two comparison lists, one per side (the data, schema
// object and settings views), and the settings view's display, which splits
// stacked lists so that both show the same height of rows.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcmpu/display/displayostrelcmpbase.h"

// What a list display asks of the list of one side. The comparison list of
// a side answers it; the display knows nothing else of it.
class IOstrelCmpDisplayList {
 public:
  virtual ~IOstrelCmpDisplayList() = default;
  virtual wxWindow* GetListWnd() = 0;
  virtual int64_t GetItemCount() const = 0;
  // The row count, with the list's update flags (1: keep the positions).
  virtual void SetItemCountEx(int64_t count, uint32_t flags) = 0;
  virtual int GetScrollPosH() const = 0;
  virtual int64_t GetTopIndex() const = 0;
  // Scrolls horizontally to the position and vertically so that the row is on top.
  virtual void ScrollTo(int hpos, int64_t topRow) = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void UpdateDisplay(uint32_t flags) = 0;
  virtual short GetColumnCount() const = 0;
  virtual short GetFilteredColCount() const { return 0; }
  virtual short GetHiddenColCount() const { return 0; }
  // Re-reads the columns from the comparison (resetRows: the rows too).
  virtual void SetUpDo(bool resetRows, bool keepHScroll) {}
  virtual void DeleteAllColumns() {}
  // Fits columns; how many were fitted automatically.
  virtual int AdjustColumnWidths(uint32_t flags) { return 0; }
  virtual void OnPostRetrieve() {}
  virtual void OnPreRetrieve() {}
  virtual void OnBusyBegin() {}
  virtual void OnBusyEnd() {}
  virtual void OnRsChanged() {}
  virtual void RefreshSortIndicator() {}
  virtual bool HasRowSelection() const { return false; }
  virtual int64_t GetSelectedRowCount() const { return 0; }
  virtual std::vector<int64_t> GetSelectedItems() const { return {}; }
  virtual void ClearRowSelection() {}
  virtual void SelectRow(const std::vector<int64_t>& items) {}
  virtual long FindInDisplay(unsigned column, bool flag) { return -1; }
  virtual long FindInDisplay(const char* column, bool flag) { return -1; }
  virtual long GoToItem(int64_t item) { return -1; }
  virtual std::vector<unsigned> GetDataObjectColumns() const { return {}; }
  virtual std::vector<unsigned> GetSearchColumns() const { return {}; }
  virtual void GetTitleInfo(tagTitleInfo& info) {}
  virtual void OnColInitialValueChanged(const char* text) {}
  // Row filters of one side (pending deletes, inserts, updates, update
  // errors, a pending update of a column) and whether each may be set.
  virtual void OnRowFilterDelete() {}
  virtual void OnRowFilterInsert() {}
  virtual void OnRowFilterUpdate() {}
  virtual void OnRowFilterError() {}
  virtual void OnRowFilterUpdCol(unsigned column) {}
  virtual bool OnUpdateRowFilterDelete() const { return false; }
  virtual bool OnUpdateRowFilterInsert() const { return false; }
  virtual bool OnUpdateRowFilterUpdate() const { return false; }
  virtual bool OnUpdateRowFilterError() const { return false; }
  virtual bool OnUpdateRowFilterUpdCol(unsigned column) const { return false; }
  // The header's client height (for the stacked settings lists); -1 without a header.
  virtual int GetHeaderCy() const { return -1; }
};

class CDisplayListOstrelCmpBase : public CDisplayOstrelCmpBase {
 public:
  explicit CDisplayListOstrelCmpBase(IOstrelCmpDisplayHost* wnd);

  void SetPane(IOstrelCmpDisplayList* list, unsigned side);
  IOstrelCmpDisplayList* GetList(unsigned side) const { return side < 2 ? m_pList[side] : nullptr; }
  bool IsFitPending() const { return m_bFitPending; }

  int GetPadMiddle(const DISPLAYTYPE& type) const override;
  bool IsLineWrapApplicable() const override { return false; }
  bool IsLineWrap() const override { return false; }
  void SetLineWrap(bool) override {}
  bool IsLineNumbersApplicable() const override { return false; }
  bool IsLineNumbers() const override { return false; }
  void SetLineNumbers(bool) override {}
  bool IsViewWhiteSpaceApplicable() const override { return true; }
  bool GetViewWhiteSpace() const override { return m_bViewWhiteSpace; }
  void SetViewWhiteSpace(bool on) override { m_bViewWhiteSpace = on; }
  bool IsViewLineEndsApplicable() const override { return true; }
  bool GetViewLineEnds() const override { return m_bViewLineEnds; }
  void SetViewLineEnds(bool on) override { m_bViewLineEnds = on; }
  bool IsViewShowNullApplicable() const override { return true; }

  long FindInDisplay(unsigned side, unsigned column, bool flag) override;
  long FindInDisplay(unsigned side, const char* column, bool flag) override;
  long GoToItem(unsigned side, int64_t item) override;
  std::vector<unsigned> GetDataObjectColumns(unsigned side) const override;
  std::vector<unsigned> GetSearchColumns(unsigned side) const override;
  short GetDisplayColCount() const override;
  short GetFilteredColCount() const override;
  short GetHiddenColCount(unsigned side) const override;
  int64_t GetItemCount() const override;
  bool IsRowSelectionApplicable() const override { return true; }
  int64_t GetSelectedRowCount(unsigned side) const override;
  // The side that has a row selection (side 0 first) and its items; -1 and none without.
  int64_t GetSelectedItems(int& side, std::vector<int64_t>& items) const;
  void SelectRow(unsigned side, const std::vector<int64_t>& items);
  void ClearRowSelection() override;
  void GetTitleInfo(unsigned side, tagTitleInfo& info) override;
  void OnColInitialValueChanged(unsigned side, const char* text);
  void OnCmprnsOidChange() override {}
  void OnColVisibleChanged() override;
  void OnPreResetDataObject(unsigned side) override;
  void OnDoChange(plt::Event* event) override;
  void OnMatchUnmatch(unsigned side, int64_t row, uint32_t flags) override;
  void OnPreDataReset(bool flag) override;
  void OnDataReset(bool pre) override;
  void OnPreRetrieve(NODE* node) override;
  void OnPostRetrieve(NODE* node) override;
  void OnRsChanged() override;
  void OnRsPendingChange(unsigned side) override;
  void RefreshItemCount(uint32_t flags) override;
  void RefreshSortIndicator() override;
  void SetItemCount(int64_t count, uint32_t flags) override;
  void SetRedraw(bool on) override;
  void OnBusyBegin() override;
  void OnBusyEnd() override;
  void UpdateDisplay(uint32_t flags) override;
  // The row filters go to that side's list.
  void OnRowFilterDelete(unsigned side);
  void OnRowFilterInsert(unsigned side);
  void OnRowFilterUpdate(unsigned side);
  void OnRowFilterError(unsigned side);
  void OnRowFilterUpdCol(unsigned side, unsigned column);
  bool OnUpdateRowFilterDelete(unsigned side) const;
  bool OnUpdateRowFilterInsert(unsigned side) const;
  bool OnUpdateRowFilterUpdate(unsigned side) const;
  bool OnUpdateRowFilterError(unsigned side) const;
  bool OnUpdateRowFilterUpdCol(unsigned side, unsigned column) const;

 protected:
  // After the lists re-read their columns: fit, redraw, show or hide both.
  void OnDoSetupEnd();

 private:
  template <class F>
  void Both(F f) const {
    for (IOstrelCmpDisplayList* l : m_pList)
      if (l) f(*l);
  }
  void SetUpBoth(bool resetRows, bool keepHScroll, bool redrawOff);

  bool m_bViewWhiteSpace;
  bool m_bViewLineEnds;
  bool m_bFitPending = false;
  IOstrelCmpDisplayList* m_pList[2] = {nullptr, nullptr};
};

// The column-settings view's display: stacked lists show the same height of rows.
class CDisplayListOstrelCmpSettings : public CDisplayListOstrelCmpBase {
 public:
  using CDisplayListOstrelCmpBase::CDisplayListOstrelCmpBase;
  void CalcView(const tagCalcRect& client, tagCalcView& out) override;
};
