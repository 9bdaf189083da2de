/*
 * Links a comparison view to its engine and to the side lists registered with it. Filter and sort
 * requests go down to the dynamic engine, messages about a pass come back to the window, and the
 * end of a pass updates the lists. The view is the engine's notify window for its whole life.
 * Lists are held as plain pointers, so a list has to be removed before it is destroyed.
 */
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"

#include <algorithm>

#include "qvcom/report/qvnotifyholder.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"

void COstrelSvcCmpRowSelect::OnEndSelect(CListCtrlOstrelBase& list) {
  // A row selection and a text selection never stand together.
  if (!list.HasRowSelection()) return;
  list.ClearTextSelection(true);
  list.Refresh();
}

// Takes the click only while matching is under way, and queues the side with the settings item.
// Repeated clicks on one item are queued again, not merged.
bool COstrelSvcCmpMatchCol::OnClick(uint32_t side, int64_t settingsItemID, bool) {
  if (m_nState == None) return false;
  m_vClicks.emplace_back(side, settingsItemID);
  return true;
}

CWndOstrelCmpBase::CWndOstrelCmpBase(COstrelCmpBase* cmp) : m_pCmp(cmp) {
  if (m_pCmp) m_pCmp->SetNotifyWindow(this);
}

CWndOstrelCmpBase::~CWndOstrelCmpBase() {
  // The view does not delete the engine; it unhooks itself so that the engine holds no pointer to
  // a destroyed window. The engine therefore has to be alive still at this point.
  if (m_pCmp) m_pCmp->ClearNotifyWindow();
}

// Null both without an engine and for an engine of another kind; the filter and sort calls below
// turn either case into -1.
COstrelCmpDyn* CWndOstrelCmpBase::GetCmpDyn() const { return dynamic_cast<COstrelCmpDyn*>(m_pCmp); }

const SYNCID_ANC* CWndOstrelCmpBase::GetSyncID() const { return m_pCmp ? &m_pCmp->GetSyncID() : nullptr; }

void CWndOstrelCmpBase::AddList(CListCtrlOstrelCmpBase* list) {
  // A list added twice is kept once, so UpdateDisplay() reaches it once per pass.
  if (std::find(m_vLists.begin(), m_vLists.end(), list) == m_vLists.end()) m_vLists.push_back(list);
}

void CWndOstrelCmpBase::RemoveList(CListCtrlOstrelCmpBase* list) {
  m_vLists.erase(std::remove(m_vLists.begin(), m_vLists.end(), list), m_vLists.end());
}

void CWndOstrelCmpBase::UpdateDisplay() {
  for (CListCtrlOstrelCmpBase* l : m_vLists) l->OnUpdateDisplay();
}

bool CWndOstrelCmpBase::AllowRowSort() const { return m_pCmp && m_pCmp->AllowSort(); }

bool CWndOstrelCmpBase::AllowRowFilter() const { return m_pCmp && m_pCmp->AllowRowFilter(); }

int32_t CWndOstrelCmpBase::SetRowFilter(uint32_t bits, uint32_t flags) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return dyn ? dyn->SetRowFilter(bits, flags) : -1;
}

int32_t CWndOstrelCmpBase::SetRowFilter(const tagColPair& pair, bool add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  // An invalid pair gives the same -1 as a missing dynamic engine.
  return dyn && pair.IsValid() ? dyn->SetRowFilter(pair, add) : -1;
}

int32_t CWndOstrelCmpBase::SetRowFilter(int side, uint32_t col, bool add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return dyn ? dyn->SetRowFilter(side, col, add) : -1;
}

int32_t CWndOstrelCmpBase::InvertRowFilter() {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return dyn ? dyn->InvertRowFilter() : -1;
}

int32_t CWndOstrelCmpBase::SetRowSort(int side, uint32_t col, bool ascending, bool add) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return dyn ? dyn->SetRowSort(side, col, ascending, add) : -1;
}

intptr_t CWndOstrelCmpBase::OnMessage(const plt::Message& msg) {
  using D = COstrelCmpDyn;
  const uint32_t message = msg.message;
  if (message == D::WM_FILTER_BEGIN || message == D::WM_SORT_EXCHANGE) {
    // The pass empties the visible list: the window waits, drawing nothing
    // of it, until the pass lets it go.
    IQVNotifyHolder::HandlerSignalAndWait(msg);
  } else if (message == D::WM_SORT_BEGIN || message == D::WM_FILTER_INVERT) {
    // These two messages don't hold the window: the handling ends in the same call, and only if
    // HandlerBegin() accepted it.
    if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
  }
  return plt::Window::OnMessage(msg);
}

intptr_t CWndOstrelCmpBase::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  using D = COstrelCmpDyn;
  // A filter or sort pass changed which results show, and in what order.
  if (message == D::WM_FILTER_END || message == D::WM_SORT_END) UpdateDisplay();
  return 0;
}
