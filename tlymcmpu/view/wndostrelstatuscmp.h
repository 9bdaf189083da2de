// The status strips of the comparison views: the row counts of both sides
// (every comparison), the column counts and a retrieve gauge per side
// (data and schema-object views), the new, different and same counts (the
// column settings view) and one item count (the comparison tree). Each
// strip lays its counters out from the right edge and follows the width a
// counter asks for.
#pragma once

#include <cstdint>
#include <string>

#include "qvcomu/controls/qvwnd.h"
#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymcmpu/view/wndcmpcounter.h"
#include "tlymmn/tabs/wndostrelstatus.h"

class CWndOstrelCmpBase;
class DO_STATUS;

// The vertical gauge of one side's retrieve.
class CWndDOStatus : public CQVWnd {
 public:
  static constexpr uint32_t STYLE = 0x54000000;
  CWndDOStatus(CWndOstrelCmpBase* view, int side);
  bool Create(wxWindow* parent);
  // Takes the side's state: repaints on a new status, one animation step
  // while it sorts, and a new tenth of its percent while it fetches.
  void UpdateStep();
  void Reset();
  int GetSide() const { return m_nSide; }
  int32_t GetShownStep() const { return m_nLastStep; }
  int GetFrame() const { return m_nFrame; }
  int GetPaintCount() const { return m_nPaints; }
  int GetRepaintRequests() const { return m_nRepaints; }
  // What the last paint drew: the outline's corner (or none) and the filled height.
  bool WasOutlineDrawn() const { return m_bOutline; }
  int GetLastFillHeight() const { return m_nLastFill; }
  wxPoint GetLastOrigin() const { return m_ptLastOrigin; }

 private:
  void OnPaintGauge(wxPaintEvent& event);
  void Repaint();
  bool IsSorting() const;
  CWndOstrelCmpBase* m_pView;
  int m_nSide;
  const DO_STATUS* m_pLastStatus = nullptr;
  int32_t m_nLastStep = -2;
  int m_nFrame = 0;
  int m_nPaints = 0, m_nRepaints = 0;
  bool m_bOutline = false;
  int m_nLastFill = 0;
  wxPoint m_ptLastOrigin;
};

// Row counts of both sides.
class CWndOstrelStatusCmp : public CWndOstrelStatusBase {
 public:
  static constexpr int ID_ROWS0 = 1029, ID_ROWS1 = 1030;
  CWndOstrelStatusCmp(CWndOstrelCmpBase* view, wxWindow* parent);
  CWndOstrelCmpBase* GetView() const { return m_pView; }
  CWndCmpRowCounter& GetRowCounter(int side) { return *m_pRows[side & 1]; }
  void Clear() override;
  void UpdateInfo() override;
  virtual void UpdateDoInfo();
  virtual void UpdateRowFilterState();
  virtual void OnColFilterChanged() {}

 protected:
  bool OnCreateChildren() override;
  // A counter asks for another width: false for an id the strip does not lay out.
  virtual bool OnAdjustCounterWidth(int id, int width) { (void)id, (void)width; return false; }
  void OnCounterWidth(CQVMsgEvent<CCounterWidthMsg>& event);
  CWndCmpRowCounter* m_pRows[2] = {nullptr, nullptr};

 private:
  CWndOstrelCmpBase* m_pView;
};

// The strip of data and schema-object views.
class CWndOstrelStatusCmpMain : public CWndOstrelStatusCmp {
 public:
  static constexpr int ID_COLS0 = 1033, ID_COLS1 = 1034;
  CWndOstrelStatusCmpMain(CWndOstrelCmpBase* view, wxWindow* parent);
  CWndDOStatus& GetGauge(int side) { return *m_pGauge[side & 1]; }
  CWndCmpColCounter& GetColCounter(int side) { return *m_pCols[side & 1]; }
  int GetRowCounterWidth() const { return m_nRowCx; }
  int GetColCounterWidth() const { return m_nColCx; }
  void RecalcView() override;
  void Clear() override;
  void UpdateDoInfo() override;
  void OnColFilterChanged() override;

 protected:
  bool OnCreateChildren() override;
  bool OnAdjustCounterWidth(int id, int width) override;

 private:
  int m_nRowCx = 66, m_nColCx = 42;
  CWndDOStatus* m_pGauge[2] = {nullptr, nullptr};
  CWndCmpColCounter* m_pCols[2] = {nullptr, nullptr};
};

// The strip of the column settings view.
class CWndOstrelStatusCmpSettings : public CWndOstrelStatusCmp {
 public:
  static constexpr int ID_NEW1 = 1110, ID_NEW2 = 1111, ID_DIF = 1112, ID_SAME = 1113;
  CWndOstrelStatusCmpSettings(CWndOstrelCmpBase* view, wxWindow* parent);
  CWndCmpRowCounter& GetNewCounter(int side) { return *m_pNew[side & 1]; }
  CWndCmpRowCounter& GetDifSameCounter(bool same) { return *m_pDifSame[same ? 1 : 0]; }
  void RecalcView() override;
  void Clear() override;
  void UpdateDoInfo() override;
  void UpdateRowFilterState() override;

 protected:
  bool OnCreateChildren() override;
  bool OnAdjustCounterWidth(int id, int width) override;

 private:
  int m_nCx = 42;
  CWndCmpRowCounter* m_pNew[2] = {nullptr, nullptr};
  CWndCmpRowCounter* m_pDifSame[2] = {nullptr, nullptr};
};

// The strip of the comparison tree: one item counter.
class CWndOstrelStatusCmpTree : public CWndOstrelStatusBase {
 public:
  static constexpr int ID_ITEMS = 1028;
  CWndOstrelStatusCmpTree(CWndOstrelBase* tree, wxWindow* parent);
  CWndRowCounter& GetCounter() { return *m_pCounter; }
  CWndOstrelBase* GetTree() const { return m_pTree; }
  void SetItemCount(int64_t count) { if (m_pCounter) m_pCounter->SetValue(count, -1); }
  void RecalcView() override;
  void Clear() override;

 protected:
  bool OnCreateChildren() override;

 private:
  CWndOstrelBase* m_pTree;
  int m_nCx = 66;
  CWndRowCounter* m_pCounter = nullptr;
};
