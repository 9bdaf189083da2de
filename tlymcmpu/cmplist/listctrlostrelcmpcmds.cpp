// The row-filter and row commands of a comparison side list and their menu
// states; the filters themselves are the engine's, reached through the
// owner window.
#include <wx/event.h>
#include <wx/utils.h>

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymmn/workspace/ostrelfcd.h"

void CListCtrlOstrelCmpBase::BindRowFilterCommands() {
  // Each command reaches the current override through a forwarder.
  const auto cmd = [this](int id, void (CListCtrlOstrelCmpBase::*f)()) {
    Bind(wxEVT_MENU, [this, f](wxCommandEvent&) { (this->*f)(); }, id);
  };
  const auto upd = [this](int id, void (CListCtrlOstrelCmpBase::*f)(wxUpdateUIEvent&)) {
    Bind(wxEVT_UPDATE_UI, [this, f](wxUpdateUIEvent& e) { (this->*f)(e); }, id);
  };
  cmd(ID_ROW_FILTER_CLEAR, &CListCtrlOstrelCmpBase::OnRowFilterClear);
  cmd(ID_ROW_FILTER_NEW1, &CListCtrlOstrelCmpBase::OnRowFilterNew1);
  cmd(ID_ROW_FILTER_NEW2, &CListCtrlOstrelCmpBase::OnRowFilterNew2);
  cmd(ID_ROW_FILTER_DIF, &CListCtrlOstrelCmpBase::OnRowFilterDif);
  cmd(ID_ROW_FILTER_SAME, &CListCtrlOstrelCmpBase::OnRowFilterSame);
  cmd(ID_ROW_FILTER_INVERT, &CListCtrlOstrelCmpBase::OnRowFilterInvert);
  cmd(ID_UNDO_ROW_SYNC, &CListCtrlOstrelCmpBase::OnUndoRowSync);
  upd(ID_ROW_FILTER_CLEAR, &CListCtrlOstrelCmpBase::OnUpdateRowFilterClear);
  upd(ID_ROW_FILTER_NEW1, &CListCtrlOstrelCmpBase::OnUpdateRowFilterNew1);
  upd(ID_ROW_FILTER_NEW2, &CListCtrlOstrelCmpBase::OnUpdateRowFilterNew2);
  upd(ID_ROW_FILTER_DIF, &CListCtrlOstrelCmpBase::OnUpdateRowFilterDif);
  upd(ID_ROW_FILTER_SAME, &CListCtrlOstrelCmpBase::OnUpdateRowFilterSame);
  upd(ID_ROW_FILTER_INVERT, &CListCtrlOstrelCmpBase::OnUpdateRowFilterInvert);
  upd(ID_UNDO_ROW_SYNC, &CListCtrlOstrelCmpBase::OnUpdateUndoRowSync);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnRowFilterDifCol(e.GetId()); }, ID_ROW_FILTER_DIF_COL_FIRST,
       ID_ROW_FILTER_DIF_COL_LAST);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateRowFilterDifCol(e); }, ID_ROW_FILTER_DIF_COL_FIRST,
       ID_ROW_FILTER_DIF_COL_LAST);
}

void CListCtrlOstrelCmpBase::UpdateFilterWord(wxUpdateUIEvent& e, uint32_t word) {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  uint32_t mask = 0;
  std::vector<tagColPair> pairs;
  if (dyn) dyn->GetRowFilter(mask, pairs);
  e.Enable(AllowRowFilter());
  e.Check((mask & word) != 0);
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterClear(wxUpdateUIEvent& e) {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  e.Enable(AllowRowFilter() && dyn && dyn->HasRowFilter(true));
}

void CListCtrlOstrelCmpBase::OnRowFilterInvert() {
  if (m_pWnd && m_pWnd->InvertRowFilter() == 1) SetRowFilter(0u, 0u);
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterInvert(wxUpdateUIEvent& e) {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  e.Enable(AllowRowFilter() && dyn && dyn->HasRowFilter(false) && !dyn->IsRowFilterRunning());
}

size_t CListCtrlOstrelCmpBase::RefillDifColPairs() {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  m_vDifColPairs = dyn ? dyn->GetDifPairs() : std::vector<tagColPair>();
  if (m_vDifColPairs.size() > size_t(ID_ROW_FILTER_DIF_COL_LAST - ID_ROW_FILTER_DIF_COL_FIRST + 1))
    m_vDifColPairs.resize(size_t(ID_ROW_FILTER_DIF_COL_LAST - ID_ROW_FILTER_DIF_COL_FIRST + 1));
  return m_vDifColPairs.size();
}

void CListCtrlOstrelCmpBase::OnRowFilterDifCol(int command) {
  const size_t i = size_t(command - ID_ROW_FILTER_DIF_COL_FIRST);
  if (i >= m_vDifColPairs.size()) return;
  SetRowFilter(m_vDifColPairs[i], wxGetKeyState(WXK_SHIFT));
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterDifCol(wxUpdateUIEvent& e) {
  const size_t i = size_t(e.GetId() - ID_ROW_FILTER_DIF_COL_FIRST);
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  e.Enable(AllowRowFilter() && i < m_vDifColPairs.size());
  e.Check(dyn && i < m_vDifColPairs.size() && dyn->IsPartRowFilter(m_vDifColPairs[i]));
}

void CListCtrlOstrelCmpBase::OnUndoRowSync() {
  const int32_t row = GetFocusItem();
  if (row < 0 || !m_pCmp || m_pCmp->IsSaveUpdatesRunning()) return;
  UnSyncItem(row);
}

void CListCtrlOstrelCmpBase::OnUpdateUndoRowSync(wxUpdateUIEvent& e) {
  const int32_t row = GetFocusItem();
  e.Enable(row >= 0 && m_pCmp && m_pCmp->AllowUnsync(int(m_nSide), uint64_t(row)));
}

void CListCtrlOstrelCmpBase::OnUpdateCopyAs(wxUpdateUIEvent& e, const SAVEAS_FORMAT& format) {
  if (!format.GetGroup().Is(SAVEAS_FORMATGROUP::SQL)) return CListCtrlOstrelBase::OnUpdateCopyAs(e, format);
  const bool any = HasTextSelection() || GetSelectedCount() || AllowCopy(GetSelectionMark(), GetCurrentSubItem());
  if (!m_pCmp || m_pCmp->IsSetActive() || !any) return e.Enable(false);
  const bool keyed = &format == &SAVEAS_FORMAT::SQLDelete || &format == &SAVEAS_FORMAT::SQLUpdate;
  if (!keyed) return e.Enable(true);
  const char* text = &format == &SAVEAS_FORMAT::SQLDelete ? "SQL &Delete Statements" : "SQL &Update Statements";
  if (IsSaveTextAsSQLUpdateApplicable()) {
    e.SetText(text);
    e.Enable(true);
  } else {
    e.SetText(wxString::FromUTF8(std::string(text) + " (no key)"));
    e.Enable(false);
  }
}

COstrelDsPoolList* CListCtrlOstrelCmpBase::GetDsList() const {
  COstrelFcd* fcd = GetFcd();
  return fcd ? fcd->GetDsPoolList(int(m_nSide)) : nullptr;
}
