// The windows of the procedure comparisons. A procedure pair opens in its
// top view on the procedures' text, one read-only pane per side; its
// parameters (and return value and result-set columns) are the second page,
// made when first shown. A list of procedures opens on the two sides' lists,
// the parameters of every listed procedure the second page. The program
// hands the two top views' constructors to the procedure kinds.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcobu/view/wndostrelcmpschobj.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"

class CDisplayEditOstrelCmpBase;
class CListCtrlOstrelCmpProcLs;
class COstrelCmpProcCol;
class COstrelCmpProcFcd;
class COstrelCmpProcLs;
class COstrelCmpProcLsFcd;
class COstrelCmpProcMetaData;
class COstrelCmpProcText;
class CWndEditOstrelCmpProcText;

class CWndOstrelCmpProcMetaData : public CWndOstrelCmpSchObjMetaData {
 public:
  static constexpr int32_t IMAGE_PROC = 166;

  CWndOstrelCmpProcMetaData(COstrelCmpProcMetaData* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpProcMetaData* GetCmpProcMD() const { return m_pCmpProcMD; }
  int32_t GetImageID() const override { return IMAGE_PROC; }

 private:
  COstrelCmpProcMetaData* m_pCmpProcMD;
};

class CWndOstrelCmpProcCol : public CWndOstrelCmpProcMetaData {
 public:
  CWndOstrelCmpProcCol(COstrelCmpProcCol* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpProcCol* GetCmpProcCol() const { return m_pCmpCol; }
  const MAIN_VIEW& GetMainView() const override;
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;

 private:
  COstrelCmpProcCol* m_pCmpCol;
};

class CWndOstrelCmpProcText : public CWndOstrelCmpProcMetaData {
 public:
  static constexpr int ID_TEXT0 = 1004;  // side 0; side 1 the next
  static constexpr const char* TEXT_PANE_NAME = "Proc Text";

  CWndOstrelCmpProcText(COstrelCmpProcText* cmp, COstrelCmpObjAncFcd* top);
  ~CWndOstrelCmpProcText() override;
  COstrelCmpProcText* GetCmpProcText() const { return m_pCmpText; }
  const MAIN_VIEW& GetMainView() const override;
  CDisplayOstrelCmpBase* GetDisplay() const override;
  // A side's text pane (null before the window exists).
  CWndEditOstrelCmpProcText* GetPane(int side) const { return m_pPane[side & 1]; }
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;
  // Both panes take their side's text again, side 0 first.
  void OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) override;

 protected:
  // The two text panes, their display and the status strip.
  bool CreatePanes() override;

 private:
  COstrelCmpProcText* m_pCmpText;
  std::unique_ptr<CDisplayEditOstrelCmpBase> m_pDisplayEdit;
  CWndEditOstrelCmpProcText* m_pPane[2] = {nullptr, nullptr};
};

class CWndOstrelCmpProcLs : public CWndOstrelCmpSchObjLs {
 public:
  static constexpr int32_t IMAGE_PROC = 166;

  CWndOstrelCmpProcLs(COstrelCmpProcLs* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpProcLs* GetCmpProcLs() const { return m_pCmpProcLs; }
  const MAIN_VIEW& GetMainView() const override;
  int32_t GetImageID() const override { return IMAGE_PROC; }
  CListCtrlOstrelCmpSchObjLs* GetListCtrl(int side) const override;
  // The list's grid; a list of new objects has no filter sections, any
  // other one per side.
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;

 private:
  COstrelCmpProcLs* m_pCmpProcLs;
};

// What both top views share: the Contents page, its window made with the
// top view's and shown first, and the parameters' page, registered without
// a window (made when the page first shows).
class CWndOstrelCmpProcFcdBase : public CWndOstrelCmpSchObjFcd {
 public:
  using CWndOstrelCmpSchObjFcd::CWndOstrelCmpSchObjFcd;
  CWndOstrelCmpDBObj* GetWndContents() const { return m_pContents; }
  CWndOstrelCmpProcCol* GetWndProcCol() const { return m_pCol; }
  // Whether the Contents page's window could be made.
  bool IsContentsCreated() const { return m_pContents != nullptr; }
  // The Contents page goes first, then the parameters'.
  void DestroyWindow() override;

 protected:
  // Takes both pages (freeing them when the Contents window cannot be
  // made). A pair's text is the one search target, added before it shows;
  // a list's targets are both pages, added once the list shows.
  void AddPages(CWndOstrelCmpDBObj* contents, CWndOstrelCmpProcCol* cols, bool list);

 private:
  CWndOstrelCmpDBObj* m_pContents = nullptr;
  CWndOstrelCmpProcCol* m_pCol = nullptr;
};

class CWndOstrelCmpProcFcd : public CWndOstrelCmpProcFcdBase {
 public:
  explicit CWndOstrelCmpProcFcd(COstrelCmpProcFcd* fcd);
  ~CWndOstrelCmpProcFcd() override;
  COstrelCmpProcFcd* GetCmpProcFcd() const { return m_pProcFcd; }
  CWndOstrelCmpProcText* GetWndProcText() const;

 protected:
  void OnInitWnd() override;

 private:
  COstrelCmpProcFcd* m_pProcFcd;
};

class CWndOstrelCmpProcLsFcd : public CWndOstrelCmpProcFcdBase {
 public:
  explicit CWndOstrelCmpProcLsFcd(COstrelCmpProcLsFcd* fcd);
  ~CWndOstrelCmpProcLsFcd() override;
  COstrelCmpProcLsFcd* GetCmpProcLsFcd() const { return m_pProcLsFcd; }
  CWndOstrelCmpProcLs* GetWndProcLs() const;

 protected:
  void OnInitWnd() override;

 private:
  COstrelCmpProcLsFcd* m_pProcLsFcd;
};

// The procedure and procedure-list kinds open in their top views.
class COstrelCmpProcViewKinds {
 public:
  static void Register();
  static void Unregister();
  // The top view of a procedure's or procedure list's facade; null for any other facade.
  static CWndOstrelCmpSchObjFcd* CreateView(COstrelBase* fcd);
};
