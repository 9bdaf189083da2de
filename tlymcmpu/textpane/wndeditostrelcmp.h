// The text panes of a comparison: for comparisons whose one row carries one
// long text (a procedure's or function's source on each side), a read-only
// SQL editor per side shows the text column of its side's row, coloured by
// the state of that row and column, and scrolls with the other side's pane.
#pragma once

#include <wx/stc/stc.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymcmpu/cmpiface/displayhost.h"
#include "tlymmn/tabs/wndeditostrel.h"

class COstrelCmpBase;
class COstrelCmpDyn;
class CDOstrelCmpDyn;
class COstrelFcd;

class CWndEditOstrelCmpBase : public CWndEditOstrel {
 public:
  static constexpr uint32_t MENU_ID = 1203;

  CWndEditOstrelCmpBase(IOstrelCmpDisplayHost* wnd, unsigned side);
  ~CWndEditOstrelCmpBase() override;

  // Creates the editor: SQL, line numbers at least 3 digits wide, numbers
  // and wrapping as stored for the view kind, read-only. False on failure.
  bool CreatePane(wxWindow* parent, int id = wxID_ANY);

  // Links the other side's pane (null: none); a pane that goes unlinks itself.
  void SetPaneOther(CWndEditOstrelCmpBase* other);
  CWndEditOstrelCmpBase* GetPaneOther() const { return m_pOther; }
  unsigned GetID() const { return m_nSide; }
  IOstrelCmpDisplayHost* GetWndCmpBase() const { return m_pWnd; }
  COstrelCmpBase* GetCmpBase() const { return m_pCmp; }
  COstrelFcd* GetFcd() const;
  COstrelSvcPane* GetSvcPane() override { return m_pSvc.get(); }
  const std::vector<unsigned>& GetDataObjectColumns() const { return m_vDoCols; }
  const char* GetSubItemLabel(int32_t col, std::string& label) override;
  const char* GetSaveAsFileName(std::string& name) override;
  long FindInDisplay(unsigned, bool) { return -1; }
  long GoToItem(int64_t) { return -1; }

  // ---- what the kind of object decides
  // The text column; none (-1) in the base.
  virtual int64_t GetTextColNum() const { return -1; }
  virtual std::string GetTextColumnName() const { return {}; }
  virtual bool IsRowIDColDif(int64_t rowID, int64_t col) const { return false; }
  virtual void OnCmprnsOidChange() {}
  virtual void SetText() {}

  // Scroll bars as the display type wants them: the pane of side 0 shows
  // only its horizontal bar side by side, only its vertical bar otherwise.
  void ApplyScrollBars(bool sideBySide);
  // Follows this pane's scrolling in the other pane.
  void SyncScrollToOther();

 protected:
  std::vector<unsigned> m_vDoCols;

 private:
  void OnRedisplay(CQVMsgEvent<CCmpRedisplayMsg>& event);
  void OnStcUpdate(wxStyledTextEvent& event);

  unsigned m_nSide;
  COstrelCmpBase* m_pCmp;
  std::unique_ptr<COstrelSvcPane> m_pSvc;
  IOstrelCmpDisplayHost* m_pWnd;
  CWndEditOstrelCmpBase* m_pOther = nullptr;
  // The panes whose other pane this one is.
  std::set<CWndEditOstrelCmpBase*> m_setLinkedFrom;
  bool m_bSyncing = false;
};

// A text pane over a data comparison: the state queries of its side.
template <class CmpT>
class CWndEditOstrelCmp : public CWndEditOstrelCmpBase {
 public:
  CWndEditOstrelCmp(IOstrelCmpDisplayHost* wnd, CmpT* cmp, unsigned side)
      : CWndEditOstrelCmpBase(wnd, side), m_pCmpTyped(cmp) {}
  CmpT* GetCmp() const { return m_pCmpTyped; }
  bool IsMatch(uint64_t item) const { return m_pCmpTyped && m_pCmpTyped->IsMatch(item); }
  bool IsNew(uint64_t item) const { return m_pCmpTyped && m_pCmpTyped->IsNew(int(GetID()), item); }
  bool IsMissing(uint64_t item) const { return m_pCmpTyped && m_pCmpTyped->IsNew(int(GetID()) ^ 1, item); }
  bool IsSame(uint64_t item) const { return m_pCmpTyped && m_pCmpTyped->IsItemSame(item); }
  bool IsEffectiveSame(uint64_t item) const { return m_pCmpTyped && m_pCmpTyped->IsItemEffectiveSame(item); }
  bool IsPendingUpdate(uint64_t item) const { return m_pCmpTyped && m_pCmpTyped->IsPendingUpdate(int(GetID()), item); }
  bool IsPendingUpdate(uint64_t item, uint32_t col) const {
    return m_pCmpTyped && m_pCmpTyped->IsPendingUpdateItemID(int(GetID()), m_pCmpTyped->GetItemID(item), col);
  }
  // The other side's pending update of the item in this column's counterpart.
  bool IsPendingUpdateX(uint64_t item, uint32_t col) const {
    if (!m_pCmpTyped) return false;
    const int64_t x = m_pCmpTyped->GetColX(int(GetID()), int64_t(col));
    return x >= 0 && m_pCmpTyped->IsPendingUpdateItemID(int(GetID()) ^ 1, m_pCmpTyped->GetItemID(item), uint32_t(x));
  }
  bool IsSynchronized(uint64_t item) const {
    return m_pCmpTyped && m_pCmpTyped->IsSynchronizedItemID(int(GetID()), m_pCmpTyped->GetItemID(item));
  }
  bool IsSynchronizedX(uint64_t item) const {
    return m_pCmpTyped && m_pCmpTyped->IsSynchronizedItemID(int(GetID()) ^ 1, m_pCmpTyped->GetItemID(item));
  }
  bool IsSuccessfulUpdate(uint64_t item) const {
    return m_pCmpTyped && m_pCmpTyped->IsSuccessfulUpdateItemID(int(GetID()), m_pCmpTyped->GetItemID(item));
  }
  int16_t GetColDifCount(uint64_t item) const { return m_pCmpTyped ? m_pCmpTyped->GetItemDifCount(item) : 0; }
  uint16_t GetColEffectiveDifCount(uint64_t item) const {
    return m_pCmpTyped ? m_pCmpTyped->GetItemEffectiveDifCount(item) : 0;
  }

 protected:
  CmpT* m_pCmpTyped;
};

class CWndEditOstrelCmpDyn : public CWndEditOstrelCmp<COstrelCmpDyn> {
 public:
  // Background colours of the text, from the options' colour set.
  enum BK : int { BK_NEW = 6, BK_MISSING = 7, BK_NOT_COMPARED = 8, BK_DIF = 9, BK_SAME = 10 };
  static constexpr const char* NOT_SUPPORTED = "\n-- Procedure/Function text not supported for DBMS";

  CWndEditOstrelCmpDyn(IOstrelCmpDisplayHost* wnd, COstrelCmpDyn* cmp, unsigned side);

  CDOstrelCmpDyn* GetDo() const;
  CDOstrelCmpDyn* GetDoOther() const;
  // Whether the side's database product can deliver the object's text.
  virtual bool HasObjectSQL(unsigned side) const;

  int32_t GetCurrentItem() override;
  int32_t GetCurrentSubItem() override { return int32_t(GetTextColNum()); }
  std::string GetTextColumnName() const override;
  int32_t GetSubItemResultSetCol(int32_t col) override;
  bool AllowSaveAs(int32_t item, int32_t col) override;
  const char* GetDisplayText(int32_t item, int32_t col, GETTEXT& text, uint32_t flags) override;
  bool IsOpenItemExternDif(int32_t item, int32_t col);
  // Open-and-match needs an opening program for the column's extension on
  // both sides; their names go into the two texts.
  bool IsOpenItemAndMatch(int32_t item, int32_t col, std::string& app0, std::string& app1);
  void OnCmprnsOidChange() override;
  void SetText() override;
  void UpdateDisplay() override;
  // The background the text is shown on now (the colour record's index, -1: the window's).
  int GetBackgroundIndex() const;
  wxColour GetBackground() const;
};
