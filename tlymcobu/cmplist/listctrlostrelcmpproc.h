// The side lists of the procedure comparisons: the procedures of a list
// (context menu 1451), and the columns (parameters, return value, result-set
// columns) of one procedure or of every listed one (the comparison list's
// menu 623). Their columns are those the side's retrieval gives; none of
// them scripts anything, so their menus carry no Script As submenu.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"

class CDOstrelCmpProcLs;
class CDOstrelCmpProcMetaData;

class CHeaderCtrlCmpProcLs : public CHeaderCtrlCmpSchObjLs {
 public:
  using CHeaderCtrlCmpSchObjLs::CHeaderCtrlCmpSchObjLs;
};

class CHeaderCtrlCmpProcMetaData : public CHeaderCtrlCmpSchObjMetaData {
 public:
  using CHeaderCtrlCmpSchObjMetaData::CHeaderCtrlCmpSchObjMetaData;
};

// A schema-object list that scripts nothing: no Script As entries.
template <class BASE>
class MXCListCtrlNoScriptAs : public BASE {
 public:
  using BASE::BASE;
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override {
    items.clear();
    return 0;
  }
  bool IsScriptAsTextSelection() override { return false; }
  int32_t GetScriptAsItemCount() override { return 0; }
};

class CListCtrlOstrelCmpProcLs : public MXCListCtrlNoScriptAs<CListCtrlOstrelCmpSchObjLs> {
 public:
  static constexpr int32_t MENU_PROC_LS = 1451;

  CListCtrlOstrelCmpProcLs(IOstrelCmpSchObjLsView* view, CDOstrelCmpProcLs* store, uint32_t side);
  int32_t GetMenuResourceID() override;
};

class CListCtrlOstrelCmpProcMetaData : public MXCListCtrlNoScriptAs<CListCtrlOstrelCmpSchObjMetaData> {
 public:
  CListCtrlOstrelCmpProcMetaData(CWndOstrelCmpDBObj* view, CDOstrelCmpProcMetaData* store, uint32_t side);
};

class CListCtrlOstrelCmpProcCol : public CListCtrlOstrelCmpProcMetaData {
 public:
  using CListCtrlOstrelCmpProcMetaData::CListCtrlOstrelCmpProcMetaData;
  // The comparison list's own menu (623).
  int32_t GetMenuResourceID() override;
};
