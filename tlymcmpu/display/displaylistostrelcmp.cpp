/*
 * Drives the two comparison lists of a display, reaching both through Both or one through GetList,
 * with a neutral result where a side has no list. Column changes run in a fixed order: redraw off,
 * SetUpDo on each list, then OnDoSetupEnd to fit, redraw and show. A fit that has to wait for rows
 * is finished by OnPostRetrieve through m_bFitPending. Row counts come from the comparison by way
 * of RefreshItemCount and SetItemCount.
 */
#include "tlymcmpu/display/displaylistostrelcmp.h"

#include <wx/window.h>

#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"

CDisplayListOstrelCmpBase::CDisplayListOstrelCmpBase(IOstrelCmpDisplayHost* wnd)
    : CDisplayOstrelCmpBase(wnd),
      m_bViewWhiteSpace(COstrelOption::Get().GetViewWhiteSpace(GetSyncID())),
      m_bViewLineEnds(COstrelOption::Get().GetViewLineEnds(GetSyncID())) {}

void CDisplayListOstrelCmpBase::SetPane(IOstrelCmpDisplayList* list, unsigned side) {
  if (side > 1) return;
  m_pList[side] = list;
  SetPaneWnd(list ? list->GetListWnd() : nullptr, side);
}

int CDisplayListOstrelCmpBase::GetPadMiddle(const DISPLAYTYPE& type) const {
  return type.GetID() == DISPLAYTYPE::Vertical.GetID() ? 4 : 3;
}

long CDisplayListOstrelCmpBase::FindInDisplay(unsigned side, unsigned column, bool flag) {
  IOstrelCmpDisplayList* l = GetList(side);
  return l ? l->FindInDisplay(column, flag) : -1;
}

long CDisplayListOstrelCmpBase::FindInDisplay(unsigned side, const char* column, bool flag) {
  IOstrelCmpDisplayList* l = GetList(side);
  return l ? l->FindInDisplay(column, flag) : -1;
}

long CDisplayListOstrelCmpBase::GoToItem(unsigned side, int64_t item) {
  IOstrelCmpDisplayList* l = GetList(side);
  return l ? l->GoToItem(item) : -1;
}

std::vector<unsigned> CDisplayListOstrelCmpBase::GetDataObjectColumns(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l ? l->GetDataObjectColumns() : std::vector<unsigned>();
}

std::vector<unsigned> CDisplayListOstrelCmpBase::GetSearchColumns(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l ? l->GetSearchColumns() : std::vector<unsigned>();
}

// Column and row totals are taken from side 0 alone; without that list they are 0.
short CDisplayListOstrelCmpBase::GetDisplayColCount() const { return m_pList[0] ? m_pList[0]->GetColumnCount() : 0; }
short CDisplayListOstrelCmpBase::GetFilteredColCount() const {
  return m_pList[0] ? m_pList[0]->GetFilteredColCount() : 0;
}
short CDisplayListOstrelCmpBase::GetHiddenColCount(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l ? l->GetHiddenColCount() : 0;
}
int64_t CDisplayListOstrelCmpBase::GetItemCount() const { return m_pList[0] ? m_pList[0]->GetItemCount() : 0; }

int64_t CDisplayListOstrelCmpBase::GetSelectedRowCount(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  // The count is asked for only if the list's window has a native handle; otherwise, or with no
  // list, it is 0.
  return l && l->GetListWnd() && l->GetListWnd()->GetHandle() ? l->GetSelectedRowCount() : 0;
}

// Only one side is reported. If both lists have a selection, side 0 wins and the loop stops, so
// the rows of side 1 are not in items. The outputs are reset first, so old contents do not
// survive.
int64_t CDisplayListOstrelCmpBase::GetSelectedItems(int& side, std::vector<int64_t>& items) const {
  side = -1;
  items.clear();
  for (unsigned s : {0u, 1u}) {
    if (m_pList[s] && m_pList[s]->HasRowSelection()) {
      side = int(s);
      items = m_pList[s]->GetSelectedItems();
      break;
    }
  }
  return int64_t(items.size());
}

void CDisplayListOstrelCmpBase::SelectRow(unsigned side, const std::vector<int64_t>& items) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->SelectRow(items);
}

void CDisplayListOstrelCmpBase::ClearRowSelection() {
  Both([](IOstrelCmpDisplayList& l) { l.ClearRowSelection(); });
}

void CDisplayListOstrelCmpBase::GetTitleInfo(unsigned side, tagTitleInfo& info) {
  info.clear();
  if (IOstrelCmpDisplayList* l = GetList(side)) l->GetTitleInfo(info);
  SetTitleRectangle(side, info);
}

void CDisplayListOstrelCmpBase::OnColInitialValueChanged(unsigned side, const char* text) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->OnColInitialValueChanged(text);
}

// First half of a column change; the caller must go on to OnDoSetupEnd, which turns redraw on
// again.
void CDisplayListOstrelCmpBase::SetUpBoth(bool resetRows, bool keepHScroll, bool redrawOff) {
  if (redrawOff) SetRedraw(false);
  Both([&](IOstrelCmpDisplayList& l) { l.SetUpDo(resetRows, keepHScroll); });
}

void CDisplayListOstrelCmpBase::OnColVisibleChanged() {
  SetUpBoth(false, true, true);
  OnDoSetupEnd();
}

void CDisplayListOstrelCmpBase::OnMatchUnmatch(unsigned, int64_t, uint32_t) {
  SetUpBoth(false, true, true);
  OnDoSetupEnd();
}

void CDisplayListOstrelCmpBase::OnRsPendingChange(unsigned) {
  // Redraw is suspended only while both panes are shown; OnDoSetupEnd runs either way.
  SetUpBoth(false, true, IsVisible());
  OnDoSetupEnd();
}

void CDisplayListOstrelCmpBase::OnPreResetDataObject(unsigned side) {
  IOstrelCmpDisplayList* l = GetList(side);
  // With no columns on this side, neither list is touched. Otherwise both lists lose their
  // columns, not just the one on the side given.
  if (!l || l->GetColumnCount() == 0) return;
  SetRedraw(false);
  Both([](IOstrelCmpDisplayList& x) {
    x.DeleteAllColumns();
    x.SetRedraw(true);
  });
}

void CDisplayListOstrelCmpBase::OnDoChange(plt::Event* event) {
  SetUpBoth(true, false, true);
  // The engine waits for the lists to have re-read their columns.
  if (event) event->Set();
  // Runs after the event is set, so the engine is not held up by fitting and painting.
  OnDoSetupEnd();
}

void CDisplayListOstrelCmpBase::OnDoSetupEnd() {
  // Side 0 reports how many columns it fitted automatically. A positive number means the fit is to
  // be repeated once rows have arrived, see OnPostRetrieve.
  m_bFitPending = m_pList[0] && m_pList[0]->AdjustColumnWidths(0) > 0;
  SetRedraw(true);
  UpdateDisplay(2);
  // Side 0 decides for both: if it is missing or has no columns, both list windows are hidden.
  const bool show = m_pList[0] && m_pList[0]->GetColumnCount() > 0;
  Both([&](IOstrelCmpDisplayList& l) {
    if (wxWindow* w = l.GetListWnd()) w->Show(show);
  });
}

void CDisplayListOstrelCmpBase::OnPreDataReset(bool) {
  // Empties both lists directly rather than through SetItemCount, which would skip a list whose
  // count is already 0.
  Both([](IOstrelCmpDisplayList& l) { l.SetItemCountEx(0, 1); });
}

void CDisplayListOstrelCmpBase::OnDataReset(bool pre) {
  if (pre) return;
  Both([](IOstrelCmpDisplayList& l) {
    if (wxWindow* w = l.GetListWnd()) QVPostMsg(w, CCmpRedisplayMsg{});
  });
}

void CDisplayListOstrelCmpBase::OnPreRetrieve(NODE*) {
  Both([](IOstrelCmpDisplayList& l) { l.OnPreRetrieve(); });
}

void CDisplayListOstrelCmpBase::OnPostRetrieve(NODE*) {
  Both([](IOstrelCmpDisplayList& l) { l.OnPostRetrieve(); });
  COstrelCmpBase* cmp = GetCmpBase();
  // The pending fit waits for the first retrieve that leaves rows in the comparison. A retrieve
  // with 0 rows keeps m_bFitPending set, so a later one can still do it; once done, it is not
  // repeated until OnDoSetupEnd asks for it again.
  if (m_bFitPending && cmp && cmp->GetItemCountBase() > 0) {
    if (m_pList[0]) m_pList[0]->AdjustColumnWidths(9);
    m_bFitPending = false;
  }
}

void CDisplayListOstrelCmpBase::OnRsChanged() {
  Both([](IOstrelCmpDisplayList& l) { l.OnRsChanged(); });
}

void CDisplayListOstrelCmpBase::RefreshSortIndicator() {
  Both([](IOstrelCmpDisplayList& l) { l.RefreshSortIndicator(); });
}

void CDisplayListOstrelCmpBase::SetRedraw(bool on) {
  Both([&](IOstrelCmpDisplayList& l) { l.SetRedraw(on); });
}

void CDisplayListOstrelCmpBase::OnBusyBegin() {
  Both([](IOstrelCmpDisplayList& l) { l.OnBusyBegin(); });
}

void CDisplayListOstrelCmpBase::OnBusyEnd() {
  Both([](IOstrelCmpDisplayList& l) { l.OnBusyEnd(); });
}

void CDisplayListOstrelCmpBase::UpdateDisplay(uint32_t flags) {
  Both([&](IOstrelCmpDisplayList& l) { l.UpdateDisplay(flags); });
}

void CDisplayListOstrelCmpBase::SetItemCount(int64_t count, uint32_t flags) {
  Both([&](IOstrelCmpDisplayList& l) {
    // A list that already has the count is left alone unless bit 0x10000 forces the call. With
    // lists at 100 and 120 and a count of 120, only the first is set.
    if (l.GetItemCount() != count || (flags & 0x10000)) l.SetItemCountEx(count, flags);
  });
}

// Flag 1 asks to keep the scroll position, and flag 2 to go on even when both lists already have
// the comparison's count. For example, with 120 rows everywhere, flags 0 returns at once, while
// flags 2 goes on to repaint.
void CDisplayListOstrelCmpBase::RefreshItemCount(uint32_t flags) {
  COstrelCmpBase* cmp = GetCmpBase();
  if (!cmp) return;
  const int64_t n = int64_t(cmp->GetItemCount());
  bool same = true;
  Both([&](IOstrelCmpDisplayList& l) { same = same && l.GetItemCount() == n; });
  if (same && !(flags & 2)) return;
  if (!(flags & 1)) {
    SetItemCount(n, 1);
    UpdateDisplay(0);
    return;
  }
  // Keep the position: both lists end where side 0 was.
  IOstrelCmpDisplayList* first = m_pList[0];
  // The position is read before the new count is set, so it is the one the user last saw.
  const int hpos = first ? first->GetScrollPosH() : 0;
  const int64_t top = first ? first->GetTopIndex() : 0;
  bool visible[2] = {false, false};
  for (unsigned s : {0u, 1u}) {
    IOstrelCmpDisplayList* l = m_pList[s];
    wxWindow* w = l ? l->GetListWnd() : nullptr;
    // Remembers which lists have redraw turned off here, so that exactly those get it back below.
    // A list without a window counts as visible, one with a hidden window does not.
    visible[s] = l && (!w || w->IsShown());
    if (visible[s]) l->SetRedraw(false);
  }
  SetItemCount(n, 1);
  Both([&](IOstrelCmpDisplayList& l) { l.ScrollTo(hpos, top); });
  for (unsigned s : {0u, 1u})
    if (visible[s]) m_pList[s]->SetRedraw(true);
  UpdateDisplay(0);
}

void CDisplayListOstrelCmpBase::OnRowFilterDelete(unsigned side) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->OnRowFilterDelete();
}
void CDisplayListOstrelCmpBase::OnRowFilterInsert(unsigned side) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->OnRowFilterInsert();
}
void CDisplayListOstrelCmpBase::OnRowFilterUpdate(unsigned side) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->OnRowFilterUpdate();
}
void CDisplayListOstrelCmpBase::OnRowFilterError(unsigned side) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->OnRowFilterError();
}
void CDisplayListOstrelCmpBase::OnRowFilterUpdCol(unsigned side, unsigned column) {
  if (IOstrelCmpDisplayList* l = GetList(side)) l->OnRowFilterUpdCol(column);
}
bool CDisplayListOstrelCmpBase::OnUpdateRowFilterDelete(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l && l->OnUpdateRowFilterDelete();
}
bool CDisplayListOstrelCmpBase::OnUpdateRowFilterInsert(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l && l->OnUpdateRowFilterInsert();
}
bool CDisplayListOstrelCmpBase::OnUpdateRowFilterUpdate(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l && l->OnUpdateRowFilterUpdate();
}
bool CDisplayListOstrelCmpBase::OnUpdateRowFilterError(unsigned side) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l && l->OnUpdateRowFilterError();
}
bool CDisplayListOstrelCmpBase::OnUpdateRowFilterUpdCol(unsigned side, unsigned column) const {
  IOstrelCmpDisplayList* l = GetList(side);
  return l && l->OnUpdateRowFilterUpdCol(column);
}

// As an override of the virtual CalcView this also serves RecalcView and GetTitleRectangle, so
// panes and titles follow the same split.
void CDisplayListOstrelCmpSettings::CalcView(const tagCalcRect& client, tagCalcView& out) {
  CDisplayListOstrelCmpBase::CalcView(client, out);
  IOstrelCmpDisplayList* l = GetList(0);
  const int headerCy = l ? l->GetHeaderCy() : -1;
  // Side by side panes stay as the base class placed them. So do stacked ones when side 0 has no
  // list or no header, both of which give -1.
  if (GetDisplayType().GetID() == DISPLAYTYPE::Vertical.GetID() || headerCy < 0) return;
  SplitStackedLists(out, headerCy);
}
