// What the side lists of a comparison ask of the window that shows them: its
// engine, how its two panes stand (one above the other, or side by side),
// the row filters and sorts it hands to the engine, the row-selection
// service both lists share and the match-column tool. The window is the
// engine's notify window: when a filter or sort pass ends it shows the
// engine's rows again in every list it knows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "tlymcom/vocab/cellkey.h"
#include "tlymmn/listctrl/ostrelsvcrowselect.h"

class COstrelCmpBase;
class COstrelCmpDyn;
class CListCtrlOstrelCmpBase;
class SYNCID_ANC;
template <class T>
class COstrelCmp;

// The row-selection service the two side lists share: every row may be
// selected; when a selection ends the lists' text selections go.
class COstrelSvcCmpRowSelect : public COstrelSvcRowSelect {
 public:
  bool IsSelectable(CListCtrlOstrelBase&, uint32_t, const tagSelectInfo&) override { return true; }
  void OnEndSelect(CListCtrlOstrelBase& list) override;
};

// The tool that pairs a column with another by clicking it; none is in
// progress until a view starts one.
class COstrelSvcCmpMatchCol {
 public:
  enum STATE : uint8_t { None = 0, Choose = 1 };
  STATE GetState() const { return m_nState; }
  void SetState(STATE s) { m_nState = s; }
  // Takes a click on a column (true) while it chooses.
  bool OnClick(uint32_t side, int64_t settingsItemID, bool settingsView);

  STATE m_nState = None;
  std::vector<std::pair<uint32_t, int64_t>> m_vClicks;
};

class CWndOstrelCmpBase : public plt::Window {
 public:
  // How the two panes stand: one above the other, or side by side.
  enum DISPLAYTYPE : uint8_t { Horizontal = 0, Vertical = 1 };

  explicit CWndOstrelCmpBase(COstrelCmpBase* cmp);
  ~CWndOstrelCmpBase() override;

  COstrelCmpBase* GetCmpBase() const { return m_pCmp; }
  COstrelCmpDyn* GetCmpDyn() const;
  const SYNCID_ANC* GetSyncID() const;
  bool IsSettings() const { return m_bSettings; }
  DISPLAYTYPE GetDisplayType() const { return m_nDisplayType; }
  void SetDisplayType(DISPLAYTYPE t) { m_nDisplayType = t; }

  COstrelSvcCmpRowSelect& GetRowSelectSvc() { return m_rowSelect; }
  COstrelSvcCmpMatchCol& GetSvcMatchCol() { return m_matchCol; }

  // The lists to show the engine's rows again in (each side list adds
  // itself when it is made and goes when it goes).
  void AddList(CListCtrlOstrelCmpBase* list);
  void RemoveList(CListCtrlOstrelCmpBase* list);
  // Shows the engine's visible rows in every list.
  virtual void UpdateDisplay();

  virtual bool AllowRowSort() const;
  virtual bool AllowRowFilter() const;
  // Filters handed to the engine: 0 started, 1 nothing to do, -1 refused.
  virtual int32_t SetRowFilter(uint32_t bits, uint32_t flags);
  virtual int32_t SetRowFilter(const tagColPair& pair, bool add);
  virtual int32_t SetRowFilter(int side, uint32_t col, bool add);
  virtual int32_t InvertRowFilter();
  virtual int32_t SetRowSort(int side, uint32_t col, bool ascending, bool add);

  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 protected:
  COstrelCmpBase* m_pCmp;
  bool m_bSettings = false;
  DISPLAYTYPE m_nDisplayType = Horizontal;
  COstrelSvcCmpRowSelect m_rowSelect;
  COstrelSvcCmpMatchCol m_matchCol;
  std::vector<CListCtrlOstrelCmpBase*> m_vLists;
};

// The window of an engine of one row type.
template <class T>
class CWndOstrelCmp : public CWndOstrelCmpBase {
 public:
  explicit CWndOstrelCmp(COstrelCmp<T>* cmp) : CWndOstrelCmpBase(cmp), m_pCmpT(cmp) {}
  COstrelCmp<T>* GetCmp() const { return m_pCmpT; }

 private:
  COstrelCmp<T>* m_pCmpT;
};
