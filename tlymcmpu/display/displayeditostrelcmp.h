// The text display: the two text panes of a comparison whose one row holds
// one long text per side. Its view options (wrapping, line numbers, white
// space, line ends) act on both panes; rows, columns and filters are not
// offered.
#pragma once

#include "tlymcmpu/display/displayostrelcmpbase.h"

class CWndEditOstrelCmpBase;

class CDisplayEditOstrelCmpBase : public CDisplayOstrelCmpBase {
 public:
  using CDisplayOstrelCmpBase::CDisplayOstrelCmpBase;

  void SetPane(CWndEditOstrelCmpBase* pane, unsigned side);
  CWndEditOstrelCmpBase* GetPane(unsigned side) const { return side < 2 ? m_pEdit[side] : nullptr; }
  // Both panes refill their text, side 0 first.
  void SetText();

  int GetPadMiddle(const DISPLAYTYPE& type) const override;
  bool IsLineWrapApplicable() const override { return true; }
  bool IsLineWrap() const override;
  void SetLineWrap(bool on) override;
  bool IsLineNumbersApplicable() const override { return true; }
  bool IsLineNumbers() const override;
  void SetLineNumbers(bool on) override;
  bool IsViewWhiteSpaceApplicable() const override { return true; }
  bool GetViewWhiteSpace() const override;
  void SetViewWhiteSpace(bool on) override;
  bool IsViewLineEndsApplicable() const override { return true; }
  bool GetViewLineEnds() const override;
  void SetViewLineEnds(bool on) override;

  long FindInDisplay(unsigned, unsigned, bool) override { return -1; }
  long FindInDisplay(unsigned, const char*, bool) override { return -1; }
  long GoToItem(unsigned, int64_t) override { return -1; }
  std::vector<unsigned> GetDataObjectColumns(unsigned side) const override;
  std::vector<unsigned> GetSearchColumns(unsigned) const override { return {}; }
  short GetDisplayColCount() const override { return 1; }
  short GetFilteredColCount() const override { return 0; }
  short GetHiddenColCount(unsigned) const override { return 0; }
  int64_t GetItemCount() const override { return 1; }
  bool IsRowSelectionApplicable() const override { return false; }
  int64_t GetSelectedRowCount(unsigned) const override { return 0; }
  void ClearRowSelection() override {}
  void GetTitleInfo(unsigned side, tagTitleInfo& info) override;
  void OnCmprnsOidChange() override;
  void OnColVisibleChanged() override {}
  void OnPreResetDataObject(unsigned) override {}
  // Only releases the engine: the text panes read no columns.
  void OnDoChange(plt::Event* event) override;
  void OnMatchUnmatch(unsigned, int64_t, uint32_t) override {}
  void OnPreDataReset(bool) override {}
  void OnDataReset(bool pre) override;
  void OnPreRetrieve(NODE*) override {}
  void OnPostRetrieve(NODE*) override {}
  void OnRsChanged() override {}
  void OnRsPendingChange(unsigned) override {}
  void RefreshItemCount(uint32_t flags) override;
  void RefreshSortIndicator() override {}
  void SetItemCount(int64_t, uint32_t) override {}
  void SetRedraw(bool on) override;
  void OnBusyBegin() override {}
  void OnBusyEnd() override {}
  void UpdateDisplay(uint32_t flags) override;

 private:
  CWndEditOstrelCmpBase* m_pEdit[2] = {nullptr, nullptr};
};
