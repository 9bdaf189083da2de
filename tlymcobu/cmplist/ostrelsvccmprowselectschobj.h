// The row-selection services of the schema-object side lists. Each keeps the
// two side lists' selections apart or together as its kind of rows needs:
// table data rows may be selected where they can still be synchronized,
// object rows are mirrored on the other side, metadata rows are selected
// only where they exist. A row selection on one side always takes the other
// side's text selection away.
#pragma once

#include "tlymcmpu/view/wndostrelcmpbase.h"

class CListCtrlOstrelCmpBase;

// What the three share: a selection that begins clears the other side's row
// selection, one that ends clears the other side's text selection.
class COstrelSvcCmpRowSelectSchObj : public COstrelSvcCmpRowSelect {
 public:
  explicit COstrelSvcCmpRowSelectSchObj(CListCtrlOstrelCmpBase& pane) : m_pane(pane) {}
  CListCtrlOstrelCmpBase& GetPane() const { return m_pane; }
  CListCtrlOstrelCmpBase* GetPaneOther() const;
  void OnBeginSelect(CListCtrlOstrelBase& list) override;
  void OnEndSelect(CListCtrlOstrelBase& list) override;

 protected:
  // Whether a beginning selection keeps the other side's rows selected.
  virtual bool KeepOtherSelection() const { return false; }

 private:
  CListCtrlOstrelCmpBase& m_pane;
};

// Table data rows: a row new here that neither side synchronized, or a
// differing row with no pending update on either side.
class COstrelSvcCmpRowSelectData : public COstrelSvcCmpRowSelectSchObj {
 public:
  using COstrelSvcCmpRowSelectSchObj::COstrelSvcCmpRowSelectSchObj;
  bool IsSelectable(CListCtrlOstrelBase& list, uint32_t row, const tagSelectInfo& info) override;
};

// Object-list rows, mirrored on the other side.
class COstrelSvcCmpRowSelectLs : public COstrelSvcCmpRowSelectSchObj {
 public:
  using COstrelSvcCmpRowSelectSchObj::COstrelSvcCmpRowSelectSchObj;
  // Never a row missing here; any row under a virtual folder; a new row
  // inside a range only when neither end of the range is a matched row.
  bool IsSelectable(CListCtrlOstrelBase& list, uint32_t row, const tagSelectInfo& info) override;
  void OnRowSelectionChange(CListCtrlOstrelBase& list, uint32_t row, bool select, const tagSelectInfo& info) override;

 protected:
  // Ctrl held adds to the selection on both sides.
  bool KeepOtherSelection() const override;

 private:
  bool IsVirtualFolderCmp() const;
};

// Metadata rows: any row that exists on this side.
class COstrelSvcCmpRowSelectSchObjMD : public COstrelSvcCmpRowSelectSchObj {
 public:
  using COstrelSvcCmpRowSelectSchObj::COstrelSvcCmpRowSelectSchObj;
  bool IsSelectable(CListCtrlOstrelBase& list, uint32_t row, const tagSelectInfo& info) override;
};
