// The side list of a query comparison: the rows of the side's query, in the
// columns of its result as the comparison's column settings lay them out.
// Its title names the side's stored query with the node's image of that side.
#pragma once

#include <cstdint>

#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"

class CDOstrelCmpQueryData;
class CWndOstrelCmpDBObj;
struct tagTitleInfo;

class CHeaderCtrlCmpQueryData : public CHeaderCtrlCmpDyn {
 public:
  using CHeaderCtrlCmpDyn::CHeaderCtrlCmpDyn;
};

class CListCtrlOstrelCmpQueryData : public CListCtrlOstrelCmpDBObj {
 public:
  CListCtrlOstrelCmpQueryData(CWndOstrelCmpDBObj* view, CDOstrelCmpQueryData* query, uint32_t side);
  CDOstrelCmpQueryData* GetDoQuery() const { return m_pDoQuery; }
  // The query data view that owns the list.
  CWndOstrelCmpDBObj* GetWndOwner() const { return m_pWndOwner; }
  // The header a query list shows (not yet created).
  static CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) { return new CHeaderCtrlCmpQueryData(list); }

  // The comparison list's menu: Start, the data list's items and Refresh
  // (bound by the data list).
  int32_t GetMenuResourceID() override { return CListCtrlOstrelCmpDyn::GetMenuResourceID(); }
  // Rows are selected as in any data list (the schema-object lists' base
  // takes no row selection of its own).
  bool IsRowSelectionAllowed() override { return CListCtrlOstrelCmpDyn::IsRowSelectionAllowed(); }
  // Empty without the workspace or the side's connection; else the side's
  // connection (state, products, server, login) and the node's name and
  // image of the side.
  void GetTitleInfo(tagTitleInfo& info) override;

 private:
  CDOstrelCmpQueryData* m_pDoQuery;
  CWndOstrelCmpDBObj* m_pWndOwner;
};
