// The side lists of the comparisons of objects that belong to a database as
// a whole: the base (its row store, its owning view, its title) and the list
// of a data-type comparison, whose literal prefix and suffix columns tell
// what they hold in their tips.
#pragma once

#include <cstdint>

#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcobu/cmplist/paneostrelcmpschobj.h"

class CDOstrelCmpDatatype;
class CDOstrelCmpSysObj;
class CListCtrlOstrelCmpSysObj;
class CWndOstrelCmpDBObj;

class CHeaderCtrlCmpSysObj : public CHeaderCtrlCmpDBObj {
 public:
  explicit CHeaderCtrlCmpSysObj(CListCtrlOstrelCmpSysObj* list);
  CListCtrlOstrelCmpSysObj* GetList() const { return m_pList; }

 private:
  CListCtrlOstrelCmpSysObj* m_pList;
};

class CListCtrlOstrelCmpSysObj : public CListCtrlOstrelCmpDBObj, public IPaneOstrelCmpSysObj {
 public:
  CListCtrlOstrelCmpSysObj(CWndOstrelCmpDBObj* view, CDOstrelCmpSysObj* store, uint32_t side);
  CDOstrelCmpSysObj* GetDoCmpSysObj() const { return m_pDoSysObj; }
  CWndOstrelCmpDBObj* GetWndOwner() const { return m_pWndOwner; }
  unsigned GetPaneSide() const override { return GetID() & 1; }
  COstrelCmpBase* GetPaneCmp() const override { return GetCmpBase(); }
  NODE* GetPaneNode() const override;
  // The title of a system-object side (the pane interface's).
  void GetTitleInfo(tagTitleInfo& info) override { IPaneOstrelCmpSysObj::GetTitleInfo(info); }

 private:
  CDOstrelCmpSysObj* m_pDoSysObj;
  CWndOstrelCmpDBObj* m_pWndOwner;
};

class CListCtrlOstrelTlymatchtype : public CListCtrlOstrelCmpSysObj {
 public:
  static constexpr uint32_t STR_LITERAL_PREFIX = 20, STR_LITERAL_SUFFIX = 21;

  CListCtrlOstrelTlymatchtype(CWndOstrelCmpDBObj* view, CDOstrelCmpDatatype* store, uint32_t side);
  CDOstrelCmpDatatype* GetDoCmpDatatype() const { return m_pDoDatatype; }
  CHeaderCtrlCmpSysObj* GetHeader() const { return m_pHeader; }

  bool OnCreate() override;
  int32_t GetMenuResourceID() override { return MENU_CMP_LIST; }
  bool IsRowSelectionAllowed() override { return false; }
  // The literal prefix and suffix columns get their tips, where the side's
  // rows have such a column and the list shows it.
  // The store knows its columns once it has read them: the view sets the
  // list up again then.
  void OnSetUpDo() override;
  // Columns are shown whose tips wait for the store.
  bool IsTipsPending() const { return m_bTipsPending; }

 private:
  CDOstrelCmpDatatype* m_pDoDatatype;
  // A child window of the list, made with the list's window.
  CHeaderCtrlCmpSysObj* m_pHeader = nullptr;
  bool m_bTipsPending = false;
};
