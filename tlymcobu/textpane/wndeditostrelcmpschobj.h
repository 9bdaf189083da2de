// The text panes of the schema-object comparisons: one read-only SQL editor
// per side showing the source text of that side's object (a procedure's or
// function's), coloured by the pair's state, titled as every schema-object
// pane is. A side whose product keeps no SQL for the object's text says so.
#pragma once

#include <cstdint>

#include "tlymcmpu/textpane/wndeditostrelcmp.h"
#include "tlymcobu/cmplist/paneostrelcmpschobj.h"

class CDOstrelCmpProcMetaData;
class CDOstrelCmpProcText;
class CDOstrelCmpSchObjBase;
class CDOstrelCmpSchObjMetaData;
class CWndOstrelCmpDBObj;

class CWndEditOstrelCmpSchObjBase : public CWndEditOstrelCmpDyn, public IPaneOstrelCmpSchObjBase {
 public:
  CWndEditOstrelCmpSchObjBase(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjBase* store, unsigned side);
  ~CWndEditOstrelCmpSchObjBase() override;

  CDOstrelCmpSchObjBase* GetDoCmpSchObjBase() const override { return m_pDoSchObj; }
  CWndOstrelCmpDBObj* GetWndOwner() const { return m_pWndOwner; }
  unsigned GetPaneSide() const override { return GetID(); }
  COstrelCmpBase* GetPaneCmp() const override { return GetCmpBase(); }
  NODE* GetPaneNode() const override;
  void GetTitleInfo(tagTitleInfo& info) override { IPaneOstrelCmpSchObjBase::GetTitleInfo(info); }
  // Whether the repository keeps SQL for the object's text on the side's product.
  bool HasObjectSQL(unsigned side) const override;

 private:
  CDOstrelCmpSchObjBase* m_pDoSchObj;
  CWndOstrelCmpDBObj* m_pWndOwner;
};

class CWndEditOstrelCmpSchObjMetaData : public CWndEditOstrelCmpSchObjBase {
 public:
  CWndEditOstrelCmpSchObjMetaData(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, unsigned side);
  ~CWndEditOstrelCmpSchObjMetaData() override;
  CDOstrelCmpSchObjMetaData* GetDoCmpSchObjMD() const { return m_pDoMD; }

 private:
  CDOstrelCmpSchObjMetaData* m_pDoMD;
};

class CWndEditOstrelCmpProcMetaData : public CWndEditOstrelCmpSchObjMetaData {
 public:
  CWndEditOstrelCmpProcMetaData(CWndOstrelCmpDBObj* view, CDOstrelCmpProcMetaData* store, unsigned side);
  ~CWndEditOstrelCmpProcMetaData() override;
  CDOstrelCmpProcMetaData* GetDoCmpProcMD() const { return m_pDoProc; }
  CWndOstrelCmpDBObj* GetWndProc() const { return m_pWndProc; }

 private:
  CDOstrelCmpProcMetaData* m_pDoProc;
  CWndOstrelCmpDBObj* m_pWndProc;
};

class CWndEditOstrelCmpProcText : public CWndEditOstrelCmpProcMetaData {
 public:
  CWndEditOstrelCmpProcText(CWndOstrelCmpDBObj* view, CDOstrelCmpProcText* store, unsigned side);
  ~CWndEditOstrelCmpProcText() override;
  CDOstrelCmpProcText* GetDoCmpProcText() const { return m_pDoText; }
  CWndOstrelCmpDBObj* GetWndProcText() const { return m_pWndText; }
  // The result-set column that holds the procedure's text (-1: none known).
  int64_t GetTextColNum() const override;

 private:
  CDOstrelCmpProcText* m_pDoText;
  CWndOstrelCmpDBObj* m_pWndText;
};
