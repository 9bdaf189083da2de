// The pages of a table comparison that show its metadata (columns, primary
// key, indexes, privileges, check constraints, triggers) and the page of a
// table-list comparison that lists the tables of both sides. Each shows one
// list per side over the comparison's side data objects, a status strip and
// its property grid in the Properties pane.
#pragma once

#include <cstdint>

#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcobu/cmplist/listctrlostrelcmptable.h"
#include "tlymcobu/view/wndostrelcmpschobj.h"

class COstrelCmpSchObjMetaData;
class COstrelCmpSchObjLs;
class CWndOstrelCmpObjAncFcd;
class CWndOstrelPropertyGridCmpMain;
class CWndOstrelPropertyGridCmpTableMetaData;
class CWndOstrelPropertyGridCmpTableLs;
class MAIN_VIEW;

namespace tableview {
// What every table page and top view answers: its create-on-demand id and image.
constexpr int CREATE_ID = 102;
constexpr int32_t IMAGE_ID = 166;
}  // namespace tableview

// The base of the table metadata pages: its comparison, its list class per
// page, the pane ids of its lists, and the metadata grid (no update grid).
class CWndOstrelCmpTableMetaData : public CWndOstrelCmpSchObjMetaData {
 public:
  static constexpr int ID_LIST0 = 1004, ID_CHECK_LIST0 = 1147, ID_TRIGGER_LIST0 = 1149;

  // Over the metadata comparison, a page of the top view `top`.
  CWndOstrelCmpTableMetaData(COstrelCmpSchObjMetaData* cmp, CWndOstrelCmpObjAncFcd* top);
  ~CWndOstrelCmpTableMetaData() override;
  COstrelCmpSchObjMetaData* GetCmpTableMetaData() const { return GetCmpSchObjMD(); }
  CListCtrlOstrelCmpTableMetaData* GetTableList(int side) const;
  CWndOstrelPropertyGridCmpTableMetaData* GetGridTableMetaData() const;

  int32_t GetImageID() const override { return tableview::IMAGE_ID; }
  // The window id of side 0's list; side 1's follows it.
  virtual int GetListID0() const { return ID_LIST0; }
  // The grid is made again when the page shows after a detach.
  void OnShowTab() override;

 protected:
  bool CreatePanes() override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  // Makes the metadata grid in the Properties pane and registers it: false
  // when it cannot be made. True without a pane (nothing to show it in).
  bool CreateMetaDataGrid();
};

// One page per kind of metadata: its main view and its list class.
template <class LIST>
class TWndOstrelCmpTableMetaData : public CWndOstrelCmpTableMetaData {
 public:
  using CWndOstrelCmpTableMetaData::CWndOstrelCmpTableMetaData;
  LIST* GetListT(int side) const { return static_cast<LIST*>(GetList(side)); }

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override {
    COstrelCmpSchObjMetaData* cmp = GetCmpSchObjMD();
    return new LIST(this, cmp ? cmp->GetDoCmpSchObjMD(side) : nullptr, uint32_t(side));
  }
};

class CWndOstrelCmpTableCol : public TWndOstrelCmpTableMetaData<CListCtrlOstrelCmpTableCol> {
 public:
  using TWndOstrelCmpTableMetaData::TWndOstrelCmpTableMetaData;
  const MAIN_VIEW& GetMainView() const override;
};

class CWndOstrelCmpTablePK : public TWndOstrelCmpTableMetaData<CListCtrlOstrelCmpTablePK> {
 public:
  using TWndOstrelCmpTableMetaData::TWndOstrelCmpTableMetaData;
  const MAIN_VIEW& GetMainView() const override;
};

class CWndOstrelCmpTableIndex : public TWndOstrelCmpTableMetaData<CListCtrlOstrelCmpTableIndex> {
 public:
  using TWndOstrelCmpTableMetaData::TWndOstrelCmpTableMetaData;
  const MAIN_VIEW& GetMainView() const override;
};

class CWndOstrelCmpTablePriv : public TWndOstrelCmpTableMetaData<CListCtrlOstrelCmpTablePriv> {
 public:
  using TWndOstrelCmpTableMetaData::TWndOstrelCmpTableMetaData;
  const MAIN_VIEW& GetMainView() const override;
};

class CWndOstrelCmpTableCheck : public TWndOstrelCmpTableMetaData<CListCtrlOstrelCmpTableCheck> {
 public:
  using TWndOstrelCmpTableMetaData::TWndOstrelCmpTableMetaData;
  const MAIN_VIEW& GetMainView() const override;
  int GetListID0() const override { return ID_CHECK_LIST0; }
};

class CWndOstrelCmpTableTrigger : public TWndOstrelCmpTableMetaData<CListCtrlOstrelCmpTableTrigger> {
 public:
  using TWndOstrelCmpTableMetaData::TWndOstrelCmpTableMetaData;
  const MAIN_VIEW& GetMainView() const override;
  int GetListID0() const override { return ID_TRIGGER_LIST0; }
};

// The tables of both sides of a table-list comparison. Its grid carries a
// pattern filter per side unless the list is one of new objects; the main
// list also has the update grid.
class CWndOstrelCmpTableLs : public CWndOstrelCmpSchObjLs {
 public:
  static constexpr int ID_LIST0 = 1008;

  CWndOstrelCmpTableLs(COstrelCmpSchObjLs* cmp, CWndOstrelCmpObjAncFcd* top);
  ~CWndOstrelCmpTableLs() override;
  CListCtrlOstrelCmpSchObjLs* GetListCtrl(int side) const override;
  CListCtrlOstrelCmpTableLs* GetTableLs(int side) const;
  CWndOstrelPropertyGridCmpTableLs* GetGridTableLs() const;
  int32_t GetImageID() const override { return tableview::IMAGE_ID; }
  void OnShowTab() override;

 protected:
  bool CreatePanes() override;
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  // The list grid (with its filters), the update grid of a main list and
  // the advanced grid: false when the list grid cannot be made.
  bool CreateListGrids();
};
