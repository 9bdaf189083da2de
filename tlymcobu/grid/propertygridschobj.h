// The property grids of the schema-object views: each is the main
// comparison grid with, where its view needs them, the rows that name the
// compared object per side, the "Many" choices of a metadata comparison over
// a list, or the pattern filters of an object-list comparison per side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcobu/grid/ostrelsvcgridmanyfilter.h"
#include "tlymcobu/grid/ostrelsvcgridschobj.h"

class wxCommandEvent;

// ---- plain main grids ---------------------------------------------------------------------------

class CWndOstrelPropertyGridTlymatchtype : public CWndOstrelPropertyGridCmpMain {
 public:
  using CWndOstrelPropertyGridCmpMain::CWndOstrelPropertyGridCmpMain;
};

class CWndOstrelPropertyGridCmpFolder : public CWndOstrelPropertyGridCmpMain {
 public:
  using CWndOstrelPropertyGridCmpMain::CWndOstrelPropertyGridCmpMain;
};

class CWndOstrelPropertyGridCmpQueryData : public CWndOstrelPropertyGridCmpMain {
 public:
  CWndOstrelPropertyGridCmpQueryData(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view)
      : CWndOstrelPropertyGridCmpMain(pane, view), m_pView(view) {}
  CWndOstrelCmpBase* GetView() const { return m_pView; }

 private:
  CWndOstrelCmpBase* m_pView;
};

// ---- grids of one compared object -----------------------------------------------------------------

class CWndOstrelPropertyGridCmpMainSchObj : public CWndOstrelPropertyGridCmpMain {
 public:
  // The two side categories' format.
  static constexpr uint32_t FORMAT_OBJECT = 0x4000;

  CWndOstrelPropertyGridCmpMainSchObj(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view);
  ~CWndOstrelPropertyGridCmpMainSchObj() override;

  // On: the object rows are made (once); off: they go.
  void SetSchObjSection(bool on);
  COstrelSvcGridSchObj* GetSchObjSection() const { return m_pSchObj.get(); }
  CWndOstrelCmpBase* GetView() const { return m_pSchObjView; }

  void OnInitWnd() override;
  void OnCmprnsOidChange() override;
  void OnIdleUpdateUI(uint32_t flags) override;

 private:
  CWndOstrelCmpBase* m_pSchObjView;
  std::unique_ptr<COstrelSvcGridSchObj> m_pSchObj;
};

// A metadata grid: the object rows of a single object, or the "Many"
// choices when the comparison covers the items of a list.
class CWndOstrelPropertyGridCmpMainSchObjMD : public CWndOstrelPropertyGridCmpMainSchObj {
 public:
  CWndOstrelPropertyGridCmpMainSchObjMD(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view);
  ~CWndOstrelPropertyGridCmpMainSchObjMD() override;

  COstrelCmpSchObjMetaData* GetCmpMD() const { return m_pCmpMD; }
  COstrelSvcGridManyFilter* GetManyFilter() const { return m_pMany.get(); }
  // False also when a box of the Many section could not be made.
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  void OnInitWnd() override;
  void OnCmprnsOidChange() override;
  long OnTaskBegin();
  long OnTaskEnd();

  // The user's choice of a side's New box; of the Different (0) or Same (1)
  // box. The setter's status, or the shown message's answer when it failed.
  int32_t OnManyNewChange(int side);
  int32_t OnManySameDifChange(int kind);

 private:
  void OnCombo(wxCommandEvent& event);

  COstrelCmpSchObjMetaData* m_pCmpMD;
  std::unique_ptr<COstrelSvcGridManyFilter> m_pMany;
  bool m_bManyFailed = false;
};

class CWndOstrelPropertyGridCmpProc : public CWndOstrelPropertyGridCmpMainSchObj {
 public:
  using CWndOstrelPropertyGridCmpMainSchObj::CWndOstrelPropertyGridCmpMainSchObj;
};

class CWndOstrelPropertyGridCmpProcText : public CWndOstrelPropertyGridCmpProc {
 public:
  CWndOstrelPropertyGridCmpProcText(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view)
      : CWndOstrelPropertyGridCmpProc(pane, view) {
    SetSchObjSection(true);
  }
};

class CWndOstrelPropertyGridCmpProcCol : public CWndOstrelPropertyGridCmpMainSchObjMD {
 public:
  using CWndOstrelPropertyGridCmpMainSchObjMD::CWndOstrelPropertyGridCmpMainSchObjMD;
};

class CWndOstrelPropertyGridCmpSeq : public CWndOstrelPropertyGridCmpMainSchObj {
 public:
  using CWndOstrelPropertyGridCmpMainSchObj::CWndOstrelPropertyGridCmpMainSchObj;
};

class CWndOstrelPropertyGridCmpSeqDetail : public CWndOstrelPropertyGridCmpSeq {
 public:
  CWndOstrelPropertyGridCmpSeqDetail(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view)
      : CWndOstrelPropertyGridCmpSeq(pane, view) {
    SetSchObjSection(true);
  }
};

// The view also gives it the two updates sections of the main grid.
class CWndOstrelPropertyGridCmpTableData : public CWndOstrelPropertyGridCmpMainSchObj {
 public:
  CWndOstrelPropertyGridCmpTableData(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view)
      : CWndOstrelPropertyGridCmpMainSchObj(pane, view) {
    SetSchObjSection(true);
  }
};

class CWndOstrelPropertyGridCmpTableMetaData : public CWndOstrelPropertyGridCmpMainSchObjMD {
 public:
  using CWndOstrelPropertyGridCmpMainSchObjMD::CWndOstrelPropertyGridCmpMainSchObjMD;
};

// ---- grids of an object list --------------------------------------------------------------------

class CWndOstrelPropertyGridCmpSchObjLs : public CWndOstrelPropertyGridCmpMain {
 public:
  static constexpr int ID_REFRESH = 784;

  CWndOstrelPropertyGridCmpSchObjLs(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* view);
  ~CWndOstrelPropertyGridCmpSchObjLs() override;

  COstrelSvcGridSchObjLsFilter* GetFilter(int side) const { return m_pFilter[side & 1]; }
  CWndOstrelCmpBase* GetView() const { return m_pLsView; }

  // A control parent, so that the keyboard moves into the filter boxes.
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  void OnInitWnd() override;
  void OnDoChange() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  // A typed pattern a filter refuses is not taken (0); else the grid decides.
  long OnEditEnd(wxWindow* combo, int key) override;
  // Marks the catalogue lists the filters show as stale and builds them again.
  void OnRefresh();
  bool OnUpdateFileRefresh() const override;

 protected:
  void SetFilter(int side, COstrelSvcGridSchObjLsFilter* filter) { m_pFilter[side & 1] = filter; }
  virtual void OnCombo(wxCommandEvent& event);

 private:
  CWndOstrelCmpBase* m_pLsView;
  COstrelSvcGridSchObjLsFilter* m_pFilter[2] = {nullptr, nullptr};
};

// The procedure and sequence list grids own their two filters, made by the
// list view for a main list (a list of new objects has none).
template <class FILTER>
class TWndOstrelPropertyGridCmpLsOwn : public CWndOstrelPropertyGridCmpSchObjLs {
 public:
  using CWndOstrelPropertyGridCmpSchObjLs::CWndOstrelPropertyGridCmpSchObjLs;
  ~TWndOstrelPropertyGridCmpLsOwn() override {
    for (int s : {0, 1}) SetFilter(s, nullptr);
  }
  // Makes both sides' filters, once.
  void CreateFilters() {
    for (int s : {0, 1}) {
      if (m_pOwned[s]) continue;
      m_pOwned[s] = std::make_unique<FILTER>(this, GetView(), s);
      SetFilter(s, m_pOwned[s].get());
    }
  }
  // A filter a caller made (a kind of its own); the grid owns it.
  void SetOwnedFilter(int side, std::unique_ptr<FILTER> filter) {
    m_pOwned[side & 1] = std::move(filter);
    SetFilter(side, m_pOwned[side & 1].get());
  }
  FILTER* GetOwnedFilter(int side) const { return m_pOwned[side & 1].get(); }

 private:
  std::unique_ptr<FILTER> m_pOwned[2];
};

class CWndOstrelPropertyGridCmpProcLs : public TWndOstrelPropertyGridCmpLsOwn<COstrelSvcGridSchObjLsFilter> {
 public:
  using TWndOstrelPropertyGridCmpLsOwn::TWndOstrelPropertyGridCmpLsOwn;
};

class CWndOstrelPropertyGridCmpSeqLs : public TWndOstrelPropertyGridCmpLsOwn<COstrelSvcGridSchObjLsFilter> {
 public:
  using TWndOstrelPropertyGridCmpLsOwn::TWndOstrelPropertyGridCmpLsOwn;
};

// Routes every table-type box to the filter of the side that made it.
class CWndOstrelPropertyGridCmpTableLs : public TWndOstrelPropertyGridCmpLsOwn<COstrelSvcGridTableLsFilter> {
 public:
  using TWndOstrelPropertyGridCmpLsOwn::TWndOstrelPropertyGridCmpLsOwn;
  // The side whose filter took the box's choice; -1 when none did.
  int OnTableTypeChange(int id);

 protected:
  void OnCombo(wxCommandEvent& event) override;
};
