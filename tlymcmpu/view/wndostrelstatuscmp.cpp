/*
 * Fills and lays out status strips whose counters and gauges are built in the constructors, get
 * their windows in OnCreateChildren and are then measured for their widths. Numbers are pulled,
 * not pushed: UpdateInfo calls the virtual UpdateDoInfo, where the comparison strips read counts
 * from the view or its engine and the data strip also steps its gauges. The tree strip is the
 * exception, as its count is handed in from outside. Layout runs from the right edge to the left
 * in RecalcView, and the caption takes what is left over. A counter that needs another width sends
 * a message, which changes the width shared by its group and lays the strip out again.
 */
#include "tlymcmpu/view/wndostrelstatuscmp.h"

#include <wx/dcbuffer.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>

#include "qvcom/ui/qvdpi.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"

using namespace cmpview;

namespace {
constexpr int kButtonFace = wxSYS_COLOUR_BTNFACE;

// Creates a counter of the strip and gives it the strip's look.
template <class C>
bool MakeCounter(C* counter, wxWindow* parent, int id) {
  // A false here is passed up through OnCreateChildren, which stops at once and leaves the later
  // counters without windows.
  if (!counter->Create(parent, id)) return false;
  counter->SetBkColor(kButtonFace);
  counter->Show();
  return true;
}
}  // namespace

// ---- the retrieve gauge ------------------------------------------------------------

CWndDOStatus::CWndDOStatus(CWndOstrelCmpBase* view, int side) : m_pView(view), m_nSide(side & 1) {
  Bind(wxEVT_PAINT, &CWndDOStatus::OnPaintGauge, this);
}

bool CWndDOStatus::Create(wxWindow* parent) {
  // wxAutoBufferedPaintDC in OnPaintGauge requires this style. With it the system does not erase
  // the background, so the handler has to clear the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return CQVWnd::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

// The null status makes the next UpdateStep that finds an engine see a new status and repaint. No
// repaint is requested here.
void CWndDOStatus::Reset() {
  m_pLastStatus = nullptr;
  m_nLastStep = -2;
  m_nFrame = 0;
}

bool CWndDOStatus::IsSorting() const {
  return m_pView && m_pView->GetDoStatus(m_nSide).GetID() == DO_STATUS::SORTING.GetID();
}

// Counts the request even when there is no window yet. Refresh only queues a paint and several
// requests may merge into one, so m_nPaints can stay behind m_nRepaints.
void CWndDOStatus::Repaint() {
  ++m_nRepaints;
  if (GetHandle()) Refresh();
}

// A status change is handled first and ends the call, so the percentage is looked at from the next
// call on. m_nLastStep keeps its value across the change.
void CWndDOStatus::UpdateStep() {
  if (!m_pView || !m_pView->GetCmpBase()) return;
  const DO_STATUS& status = m_pView->GetDoStatus(m_nSide);
  if (!m_pLastStatus || m_pLastStatus->GetID() != status.GetID()) {
    if (status.GetID() == DO_STATUS::SORTING.GetID()) m_nFrame = 0;
    // The address is kept after this call and read again on the next one, so GetDoStatus has to
    // return a reference to an object that lives on.
    m_pLastStatus = &status;
    Repaint();
    return;
  }
  // With neither fetching nor executing under way, the percentage is not consulted. Sorting moves
  // one animation frame per call, and other states leave the picture as it is.
  if (!m_pView->HasDoStatus(m_nSide, DO_STATUS::FETCHING) && !m_pView->HasDoStatus(m_nSide, DO_STATUS::EXECUTING)) {
    if (status.GetID() == DO_STATUS::SORTING.GetID()) {
      m_nFrame = NextGaugeFrame(m_nFrame);
      Repaint();
    }
    return;
  }
  int32_t step = m_nLastStep;
  // step is stored only when a redraw is due, so small advances add up against the last stored
  // step instead of being lost one by one.
  if (IsGaugeRedraw(m_nLastStep, m_pView->GetRetrievePercentDone(m_nSide), step)) {
    m_nLastStep = step;
    Repaint();
  }
}

void CWndDOStatus::OnPaintGauge(wxPaintEvent&) {
  // The paint DC is made before the early returns below because a paint handler must create one
  // even when it draws nothing.
  wxAutoBufferedPaintDC dc(this);
  ++m_nPaints;
  // Cleared before the early returns, so a paint that stops there reports no outline and no fill.
  // m_ptLastOrigin is not cleared and keeps the corner of an earlier outline.
  m_bOutline = false;
  m_nLastFill = 0;
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(face));
  dc.Clear();
  COstrelCmpBase* cmp = m_pView ? m_pView->GetCmpBase() : nullptr;
  if (!cmp) return;
  const int32_t p = m_pView->GetRetrievePercentDone(m_nSide);
  if (p == -2) return;
  auto busy = [&](int side) {
    const uint32_t s = m_pView->GetDoStatus(side).GetID();
    return m_pView->HasDoStatus(side, DO_STATUS::FETCHING) || s == DO_STATUS::SORTING.GetID() ||
           s == DO_STATUS::EXECUTING.GetID();
  };
  // Work on either side is enough to draw this gauge, so an idle side still shows its outline
  // while the other one retrieves. A comparison that is running or can be continued has the same
  // effect.
  if (!busy(0) && !busy(1) && !cmp->AllowContinue() && !cmp->IsComparing()) return;
  const double u = CQVDpiInfo(this).getScaleFactor();
  const tagGaugePoint o = GetGaugeOrigin(IsSorting(), m_nFrame);
  const int x = FromDIP(o.x), y = FromDIP(o.y);
  m_ptLastOrigin = wxPoint(o.x, o.y);
  const wxSize client = GetClientSize();
  // Both sizes shrink with the display scale: a client area of 16 by 20 at scale 1 gives w = 14
  // and g = 16, and one of 24 by 30 at scale 1.5 gives 21 and 24.
  const int w = client.x - int(2 * u), g = client.y - int(4 * u);
  dc.SetPen(*wxBLACK_PEN);
  // Three lines form a vessel open at the top. DrawLine leaves out its end point, so with x = y =
  // 0, w = 14 and g = 16 the left line covers rows 0 to 14, the bottom line columns 1 to 12 of row
  // 15, and the right line rows 14 up to 1.
  dc.DrawLine(x, y, x, y + g - 1);
  dc.DrawLine(x + 1, y + g - 1, x + w - 1, y + g - 1);
  dc.DrawLine(x + w - 1, y + g - 2, x + w - 1, y);
  m_bOutline = true;
  const int fill = GetGaugeFillHeight(p, g);
  m_nLastFill = fill;
  if (fill > 0) {
    // The fill rises from just above the bottom line: with y = 0, g = 16 and fill = 5 it starts at
    // 16 - 5 - 1 = 10 and covers rows 10 to 14. The transparent pen keeps the black outline pen
    // from framing it.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(x + 1, y + g - fill - 1, w - 2, fill);
    dc.SetBrush(wxBrush(wxColour(0, 0, 255), wxBRUSHSTYLE_CROSSDIAG_HATCH));
    dc.DrawRectangle(x + 1, y + g - fill - 1, w - 2, fill);
  }
}

// ---- row counts of both sides ----------------------------------------------------------

CWndOstrelStatusCmp::CWndOstrelStatusCmp(CWndOstrelCmpBase* view, wxWindow* parent)
    : CWndOstrelStatusBase(view, parent), m_pView(view) {
  // The counters have no windows until OnCreateChildren. Once created as children of the strip
  // they are destroyed with it by wxWidgets, so no destructor here deletes them.
  m_pRows[0] = new CWndCmpRowCounter(view, COUNTER_TYPE_ROW::ALL1, 1);
  m_pRows[1] = new CWndCmpRowCounter(view, COUNTER_TYPE_ROW::ALL2, 1);
  Bind(CQVMsgEvent<CCounterWidthMsg>::EventType(), &CWndOstrelStatusCmp::OnCounterWidth, this);
}

// Derived strips call this before their own work because they measure their default widths on
// m_pRows[0], which has to be created by then.
bool CWndOstrelStatusCmp::OnCreateChildren() {
  if (!CWndOstrelStatusBase::OnCreateChildren()) return false;
  for (int s : {0, 1})
    if (!MakeCounter(m_pRows[s], this, s ? ID_ROWS1 : ID_ROWS0)) return false;
  return true;
}

void CWndOstrelStatusCmp::Clear() {
  CWndOstrelStatusBase::Clear();
  for (CWndCmpRowCounter* c : m_pRows) c->Clear();
}

void CWndOstrelStatusCmp::UpdateInfo() {
  CWndOstrelStatusBase::UpdateInfo();
  // The call is virtual, so derived strips refresh their own counters through it without
  // overriding UpdateInfo.
  if (m_pView) UpdateDoInfo();
}

void CWndOstrelStatusCmp::UpdateDoInfo() {
  COstrelCmpBase* cmp = m_pView ? m_pView->GetCmpBase() : nullptr;
  if (!cmp) return;
  for (int s : {0, 1}) {
    uint64_t available = 0;
    const uint64_t rows = cmp->GetRowCountEx(s, available);
    // The largest unsigned value marks a missing second count and is passed on as -1, while 500
    // stays 500. Without an engine the counters keep their old values.
    m_pRows[s]->SetValue(int64_t(rows), available == uint64_t(-1) ? -1 : int64_t(available), true);
  }
}

void CWndOstrelStatusCmp::UpdateRowFilterState() {
  for (CWndCmpRowCounter* c : m_pRows) c->UpdateFilterState();
}

void CWndOstrelStatusCmp::OnCounterWidth(CQVMsgEvent<CCounterWidthMsg>& event) {
  const CCounterWidthMsg& m = event.Args();
  // The strip is laid out again only when a width really changed, so a repeated request costs no
  // layout.
  if (OnAdjustCounterWidth(m.id, m.width)) RecalcView();
  event.SetResult(0);
}

// ---- the strip of data views --------------------------------------------------------------

CWndOstrelStatusCmpMain::CWndOstrelStatusCmpMain(CWndOstrelCmpBase* view, wxWindow* parent)
    : CWndOstrelStatusCmp(view, parent) {
  for (int s : {0, 1}) m_pGauge[s] = new CWndDOStatus(view, s);
  m_pCols[0] = new CWndCmpColCounter(view, COUNTER_TYPE_COL::ALL1, 1);
  m_pCols[1] = new CWndCmpColCounter(view, COUNTER_TYPE_COL::ALL2, 1);
}

bool CWndOstrelStatusCmpMain::OnCreateChildren() {
  if (!CWndOstrelStatusCmp::OnCreateChildren()) return false;
  for (int s : {0, 1}) {
    if (!m_pGauge[s]->Create(this)) return false;
    if (!MakeCounter(m_pCols[s], this, s ? ID_COLS1 : ID_COLS0)) return false;
  }
  // The measured widths replace the starting values of the members. One width serves both counters
  // of a pair, which keeps the two sides equal.
  m_nRowCx = m_pRows[0]->GetDefaultWidth("999,999", 0);
  m_nColCx = m_pCols[0]->GetDefaultWidth("999", 0);
  for (int s : {0, 1}) {
    m_pRows[s]->SetDefaultWidth(m_nRowCx);
    m_pRows[s]->SetAutoWidth(true);
    m_pCols[s]->SetDefaultWidth(m_nColCx);
    m_pCols[s]->SetAutoWidth(true);
  }
  // These groups match the wider gaps of 2 * b + c in RecalcView, so a change of grouping has to
  // be made in both places.
  AddWndFrame({m_pRows[0], m_pRows[1]});
  AddWndFrame({m_pCols[0], m_pCols[1]});
  AddWndFrame({m_pGauge[0], m_pGauge[1]});
  return true;
}

// x is the left edge of the window placed last and moves left with each placement. With a client
// width of 800, b = 2 and c = 4 it starts at 798; a row counter of 66 lands at 732, its partner at
// 662, and the next group starts from 654.
void CWndOstrelStatusCmpMain::RecalcView() {
  const tagRow row = GetRow();
  const int b = row.b, c = row.c, f = row.f, y = row.y;
  const double u = row.t;
  int x = row.client.GetRight() + 1 - b;
  auto place = [&](wxWindow* w, int width) {
    x -= width;
    if (w) w->SetSize(x, y, width, f);
  };
  place(m_pRows[1], m_nRowCx);
  x -= c;
  place(m_pRows[0], m_nRowCx);
  x -= 2 * b + c;
  place(m_pCols[1], m_nColCx);
  x -= c;
  place(m_pCols[0], m_nColCx);
  x -= c + 2 * b;
  place(m_pGauge[1], int(16 * u));
  x -= c;
  place(m_pGauge[0], int(16 * u));
  if (GetElapsedLabel()) {
    x -= 2 * b + c;
    place(GetElapsedLabel(), m_nElapsedCx);
  }
  // At -2 the percent label and the progress bar are not placed and take no room, so the caption
  // grows into their space.
  if (GetShownPercent() != -2) {
    if (GetPercentLabel()) {
      x -= 2 * b + c;
      place(GetPercentLabel(), m_nPercentCx);
    }
    if (GetProgress()) {
      x -= 2 * b + c;
      place(GetProgress(), int(64 * u));
    }
  }
  // With x = 300, b = 2 and c = 4 the caption is 300 - 9 - 2 = 289 wide. At x = 10 the result
  // would be -1, which the max turns into 0 for a narrow window.
  if (GetCaptionLabel()) GetCaptionLabel()->SetSize(b, y, std::max(0, x - (2 * b + c + 1) - b), f);
  Refresh();
}

void CWndOstrelStatusCmpMain::Clear() {
  CWndOstrelStatusCmp::Clear();
  for (int s : {0, 1}) {
    m_pGauge[s]->Reset();
    m_pCols[s]->Clear();
  }
}

void CWndOstrelStatusCmpMain::UpdateDoInfo() {
  CWndOstrelStatusCmp::UpdateDoInfo();
  CWndOstrelCmpBase* view = GetView();
  if (!view) return;
  for (int s : {0, 1}) {
    // Reached even when the base call found no engine. UpdateStep tests for that itself, and the
    // column counts come from the view.
    m_pGauge[s]->UpdateStep();
    m_pCols[s]->SetValue(view->GetResultSetColCount(s), -1, true);
  }
}

void CWndOstrelStatusCmpMain::OnColFilterChanged() {
  for (CWndCmpColCounter* c : m_pCols) c->UpdateFilterState();
}

// The id selects the shared width. If one row counter asks for 80 while the width is 66, both
// become 80, and the same request from its partner then returns false. The latest request wins,
// even when it is smaller.
bool CWndOstrelStatusCmpMain::OnAdjustCounterWidth(int id, int width) {
  int* cx = (id == ID_ROWS0 || id == ID_ROWS1) ? &m_nRowCx : (id == ID_COLS0 || id == ID_COLS1) ? &m_nColCx : nullptr;
  if (!cx || *cx == width) return false;
  // Both counters of the pair take the new width.
  *cx = width;
  return true;
}

// ---- the strip of the column settings view ---------------------------------------------------

CWndOstrelStatusCmpSettings::CWndOstrelStatusCmpSettings(CWndOstrelCmpBase* view, wxWindow* parent)
    : CWndOstrelStatusCmp(view, parent) {
  m_pNew[0] = new CWndCmpRowCounter(view, COUNTER_TYPE_ROW::NEW1, 1);
  m_pNew[1] = new CWndCmpRowCounter(view, COUNTER_TYPE_ROW::NEW2, 1);
  m_pDifSame[0] = new CWndCmpRowCounter(view, COUNTER_TYPE_ROW::DIF, 1);
  m_pDifSame[1] = new CWndCmpRowCounter(view, COUNTER_TYPE_ROW::SAME, 1);
  // Whole-side row filters hide their dots.
  for (CWndCmpRowCounter* c : {m_pNew[0], m_pNew[1], m_pDifSame[0], m_pDifSame[1]}) {
    c->AddCompanionFilter(13);
    c->AddCompanionFilter(14);
  }
}

bool CWndOstrelStatusCmpSettings::OnCreateChildren() {
  if (!CWndOstrelStatusCmp::OnCreateChildren()) return false;
  for (int s : {0, 1}) {
    // Adding the side relies on consecutive ids: ID_NEW1 + 1 is ID_NEW2 and ID_DIF + 1 is ID_SAME.
    // The range test in OnAdjustCounterWidth needs the same order.
    if (!MakeCounter(m_pNew[s], this, ID_NEW1 + s)) return false;
    if (!MakeCounter(m_pDifSame[s], this, ID_DIF + s)) return false;
  }
  // All six counters share this one width, so a request from one of them widens or narrows the
  // whole strip.
  m_nCx = m_pRows[0]->GetDefaultWidth("999", 0);
  for (CWndCmpRowCounter* c : {m_pRows[0], m_pRows[1], m_pNew[0], m_pNew[1], m_pDifSame[0], m_pDifSame[1]}) {
    c->SetDefaultWidth(m_nCx);
    c->SetAutoWidth(true);
  }
  AddWndFrame({m_pRows[0], m_pRows[1]});
  AddWndFrame({m_pNew[0], m_pNew[1], m_pDifSame[0], m_pDifSame[1]});
  return true;
}

void CWndOstrelStatusCmpSettings::RecalcView() {
  const tagRow row = GetRow();
  const int b = row.b, c = row.c, f = row.f, y = row.y;
  int x = row.client.GetRight() + 1 - b;
  auto place = [&](wxWindow* w) {
    x -= m_nCx;
    w->SetSize(x, y, m_nCx, f);
  };
  place(m_pRows[1]);
  x -= c;
  place(m_pRows[0]);
  x -= 2 * b + c;
  // Placed from right to left, these read new of side 0, new of side 1, different, same. The loop
  // also takes c off after the last one, so the caption ends c further away than in the data
  // strip.
  for (wxWindow* w : {static_cast<wxWindow*>(m_pDifSame[1]), static_cast<wxWindow*>(m_pDifSame[0]),
                      static_cast<wxWindow*>(m_pNew[1]), static_cast<wxWindow*>(m_pNew[0])}) {
    place(w);
    x -= c;
  }
  if (GetCaptionLabel()) GetCaptionLabel()->SetSize(b, y, std::max(0, x - (2 * b + c + 1) - b), f);
  Refresh();
}

void CWndOstrelStatusCmpSettings::Clear() {
  CWndOstrelStatusCmp::Clear();
  for (CWndCmpRowCounter* c : {m_pNew[0], m_pNew[1], m_pDifSame[0], m_pDifSame[1]}) c->Clear();
}

void CWndOstrelStatusCmpSettings::UpdateDoInfo() {
  CWndOstrelStatusCmp::UpdateDoInfo();
  CWndOstrelCmpBase* view = GetView();
  if (!view) return;
  for (int s : {0, 1}) m_pNew[s]->SetValue(view->GetRowNewCount(s), -1, true);
  // The flag agrees with the array index: false is the different count at 0, true the same count
  // at 1.
  m_pDifSame[0]->SetValue(view->GetRowSameDifCount(false), -1, true);
  m_pDifSame[1]->SetValue(view->GetRowSameDifCount(true), -1, true);
}

void CWndOstrelStatusCmpSettings::UpdateRowFilterState() {
  CWndOstrelStatusCmp::UpdateRowFilterState();
  for (CWndCmpRowCounter* c : {m_pNew[0], m_pNew[1], m_pDifSame[0], m_pDifSame[1]}) c->UpdateFilterState();
}

bool CWndOstrelStatusCmpSettings::OnAdjustCounterWidth(int id, int width) {
  const bool ours = id == ID_ROWS0 || id == ID_ROWS1 || (id >= ID_NEW1 && id <= ID_SAME);
  if (!ours || width == m_nCx) return false;
  m_nCx = width;
  return true;
}

// ---- the strip of the comparison tree ------------------------------------------------------------

CWndOstrelStatusCmpTree::CWndOstrelStatusCmpTree(CWndOstrelBase* tree, wxWindow* parent)
    : CWndOstrelStatusBase(tree, parent), m_pTree(tree) {
  m_pCounter = new CWndRowCounter(tree);
}

bool CWndOstrelStatusCmpTree::OnCreateChildren() {
  if (!CWndOstrelStatusBase::OnCreateChildren()) return false;
  if (!MakeCounter(m_pCounter, this, ID_ITEMS)) return false;
  // m_nCx is set only here, so the layout keeps this width whatever number the counter shows.
  m_nCx = m_pCounter->GetDefaultWidth("9,999,999", 1);
  m_pCounter->SetDefaultWidth(m_nCx);
  AddWndFrame({m_pCounter});
  return true;
}

void CWndOstrelStatusCmpTree::RecalcView() {
  const tagRow row = GetRow();
  const int b = row.b, c = row.c, f = row.f, y = row.y;
  int x = row.client.GetRight() + 1 - b - m_nCx;
  m_pCounter->SetSize(x, y, m_nCx, f);
  if (GetElapsedLabel()) {
    // Gap and width come off together, so x is already the label's left edge: from 732, with b =
    // 2, c = 4 and a width of 50, it becomes 674. A missing label leaves x alone and the next item
    // moves up.
    x -= 2 * b + c + m_nElapsedCx;
    GetElapsedLabel()->SetSize(x, y, m_nElapsedCx, f);
  }
  if (GetShownPercent() != -2) {
    if (GetPercentLabel()) {
      x -= 2 * b + c + m_nPercentCx;
      GetPercentLabel()->SetSize(x, y, m_nPercentCx, f);
    }
    if (GetProgress()) {
      const int w = int(64 * row.t);
      x -= 2 * b + c + w;
      GetProgress()->SetSize(x, y, w, f);
    }
  }
  if (GetCaptionLabel()) GetCaptionLabel()->SetSize(b, y, std::max(0, x - (2 * b + c + 1) - b), f);
  Refresh();
}

void CWndOstrelStatusCmpTree::Clear() {
  CWndOstrelStatusBase::Clear();
  m_pCounter->Clear();
}
