// The windows of the sequence comparisons: the details of one sequence pair
// and the list of both sides' sequences, each the one item page of its top
// view, with the property grid of its kind (the list's with a pattern
// filter per side, but for a list of new objects).
#pragma once

#include <cstdint>

#include "tlymcobu/view/wndostrelcmpschobj.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"

class COstrelCmpSeqDetail;
class COstrelCmpSeqFcd;
class COstrelCmpSeqLs;
class COstrelCmpSeqLsFcd;
class COstrelCmpSeqMetaData;
class CListCtrlOstrelCmpSeqDetail;
class CListCtrlOstrelCmpSeqLs;

class CWndOstrelCmpSeqMetaData : public CWndOstrelCmpSchObjMetaData {
 public:
  CWndOstrelCmpSeqMetaData(COstrelCmpSeqMetaData* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpSeqMetaData* GetCmpSeqMetaData() const { return m_pCmpSeqMD; }

 private:
  COstrelCmpSeqMetaData* m_pCmpSeqMD;
};

class CWndOstrelCmpSeqDetail : public CWndOstrelCmpSeqMetaData {
 public:
  static constexpr int ID_PANE_DETAIL0 = 1004;  // the side lists, side 0 first
  static constexpr int32_t IMAGE_SEQ_DETAIL = 166;

  CWndOstrelCmpSeqDetail(COstrelCmpSeqDetail* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpSeqDetail* GetCmpSeqDetail() const { return m_pCmpDetail; }
  CListCtrlOstrelCmpSeqDetail* GetListCtrl(int side) const;
  const MAIN_VIEW& GetMainView() const override { return MAIN_VIEW::Contents; }
  int32_t GetImageID() const override { return IMAGE_SEQ_DETAIL; }
  // The sequence's grid, with the rows that name the sequence per side.
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  int GetPaneID(int side) const override { return ID_PANE_DETAIL0 + (side & 1); }

 private:
  COstrelCmpSeqDetail* m_pCmpDetail;
};

class CWndOstrelCmpSeqLs : public CWndOstrelCmpSchObjLs {
 public:
  static constexpr int ID_PANE_LS0 = 1008;  // the side lists, side 0 first

  CWndOstrelCmpSeqLs(COstrelCmpSeqLs* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpSeqLs* GetCmpSeqLs() const { return m_pCmpSeqLs; }
  CListCtrlOstrelCmpSchObjLs* GetListCtrl(int side) const override;
  const MAIN_VIEW& GetMainView() const override { return MAIN_VIEW::Contents; }
  // The list's grid: a pattern filter per side, none for a list of new objects.
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  int GetPaneID(int side) const override { return ID_PANE_LS0 + (side & 1); }

 private:
  COstrelCmpSeqLs* m_pCmpSeqLs;
};

// The window of a sequence pair: its details are its only page.
class CWndOstrelCmpSeqFcd : public CWndOstrelCmpSchObjFcd {
 public:
  explicit CWndOstrelCmpSeqFcd(COstrelCmpSeqFcd* fcd);
  COstrelCmpSeqFcd* GetCmpSeqFcd() const { return m_pSeqFcd; }
  // The detail view (null until the window exists).
  CWndOstrelCmpSeqDetail* GetWndCmpSeqDetail() const;

 private:
  COstrelCmpSeqFcd* m_pSeqFcd;
};

// The window of a sequence list: the list is its only page.
class CWndOstrelCmpSeqLsFcd : public CWndOstrelCmpSchObjFcd {
 public:
  explicit CWndOstrelCmpSeqLsFcd(COstrelCmpSeqLsFcd* fcd);
  COstrelCmpSeqLsFcd* GetCmpSeqLsFcd() const { return m_pSeqLsFcd; }
  // The list view (null until the window exists).
  CWndOstrelCmpSeqLs* GetWndCmpSeqLs() const;

 private:
  COstrelCmpSeqLsFcd* m_pSeqLsFcd;
};
