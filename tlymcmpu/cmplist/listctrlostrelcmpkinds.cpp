#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"

#include <wx/menu.h>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/syncidanc.h"

int32_t CListCtrlOstrelCmpDyn::SetUpColumns(int32_t width) {
  COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  if (!dyn) return 0;
  std::vector<tagColInfo> infos;
  std::vector<uint64_t> items, out;
  uint32_t filtered = 0, hidden = 0;
  // The view's column filter chooses the columns shown.
  tagCmpColFilterOption filter;
  m_pWnd->SetColFilterOption(filter);
  dyn->GetColInfo(infos, items, out, filtered, hidden, filter);
  SetSubItems(cmplist::MakeSubItems(*dyn, int(m_nSide), infos, items), width);
  m_nFilteredColCount = int16_t(filtered);
  m_nHiddenColCount = int16_t(hidden);
  return GetSubItemCount();
}

COstrelCmpSettings* CListCtrlOstrelCmpSettings::GetCmpSettings() { return dynamic_cast<COstrelCmpSettings*>(m_pCmp); }

void CListCtrlOstrelCmpSettings::SelectColumnsText(bool update) {
  const std::vector<int32_t>& cols = update ? m_vUpdateCols : m_vComparisonCols;
  if (cols.empty() || GetItemCount() == 0) return;
  ClearTextSelection(true);
  SetSelectTextCellAnchor(0, cols.front(), false);
  SetSelectTextCellEnd(GetItemCount() - 1, cols.back());
  Refresh();
}

CHeaderCtrlCmpSettings::CHeaderCtrlCmpSettings(CListCtrlOstrelCmpSettings& list)
    : CHeaderCtrlCmpStat<TDOstrelCmpSettings>(list), m_listSettings(list) {
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSelectTextComparison(); }, ID_SELECT_TEXT_COMPARISON);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSelectTextUpdate(); }, ID_SELECT_TEXT_UPDATE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_listSettings.OnUpdateSelectTextComparison()); },
       ID_SELECT_TEXT_COMPARISON);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_listSettings.OnUpdateSelectTextUpdate()); },
       ID_SELECT_TEXT_UPDATE);
}

wxMenu* CHeaderCtrlCmpSettings::CreatePopupMenu() {
  auto* m = new wxMenu;
  m->Append(1093, "<Comparison>");
  m->Append(656, "Match");
  m->Append(2016, "Count Unique Differences");
  m->Append(657, "Id");
  m->AppendSeparator();
  m->Append(1199, "&Data Type");
  m->Append(1200, "&SQL Data Type");
  m->Append(1265, "&Column Size");
  m->Append(1266, "&Scale");
  m->Append(1377, "&Unsigned");
  m->AppendSeparator();
  CHeaderCtrlCmpBase::AppendCopySelectFit(m, false);
  return m;
}

void CHeaderCtrlCmpSettings::OnPrePopupMenu(wxMenu* menu, int32_t) {
  CWndOstrelCmpSettings* wnd = m_listSettings.GetWndSettings();
  if (menu && wnd && wnd->IsUpdatesApplicable()) menu->Insert(1, ID_SHOW_UPDATE_SETTINGS, "<Update>");
}

void CHeaderCtrlCmpSettings::InsertSelectTextMenu(wxMenu* menu) {
  CWndOstrelCmpSettings* wnd = m_listSettings.GetWndSettings();
  if (!menu || !wnd) return;
  if (wnd->IsShowColComparison()) menu->Append(ID_SELECT_TEXT_COMPARISON, "<Comparison>");
  if (wnd->IsUpdatesApplicable() && wnd->IsShowColUpdate()) menu->Append(ID_SELECT_TEXT_UPDATE, "<Update>");
}

bool CHeaderCtrlCmpSettings::IsDrawItem() {
  CWndOstrelCmpBase* wnd = m_listSettings.GetWndCmpBase();
  const auto type = m_listSettings.GetCmpSettings() && wnd ? wnd->GetDisplayType() : CWndOstrelCmpBase::Horizontal;
  return !(m_nSide == 1 && type == CWndOstrelCmpBase::Horizontal);
}

int32_t CHeaderCtrlCmpSettings::OnLayout() {
  const int32_t height = CHeaderCtrlCmpStat<TDOstrelCmpSettings>::OnLayout();
  if (m_nSide != 1) return height;
  // The display type stored for the column-settings view.
  const std::string section = std::string(RS_DISPLAYTYPE);
  const int32_t type = COstrelOption::Get().Int(section, SYNCID_ANC::SETTINGS.GetCD(), CWndOstrelCmpBase::Horizontal);
  return type == CWndOstrelCmpBase::Horizontal ? COLLAPSED_HEIGHT : height;
}

template <class T>
void CHeaderCtrlDoStat<T>::DisplayRowFilterMessage(int32_t col) {
  std::string label;
  this->GetItemText(col, label);
  CQVMsg::Get().SetStatusBarText(CHeaderCtrlCmpBase::RowFilterMessage(label, false).c_str());
}
template class CHeaderCtrlDoStat<TDOstrelCmpTree>;

wxMenu* CHeaderCtrlCmpTree::CreatePopupMenu() {
  auto* m = new wxMenu;
  CHeaderCtrlCmpBase::AppendCopySelectFit(m, false);
  m->AppendSeparator();
  m->Append(ID_ADD_REMOVE_FILTER, "Add/Remove");
  return m;
}

int32_t CHeaderCtrlCmpTree::GetSubCounterToolTipText(std::ostream& os, int32_t col, int32_t limit) {
  return m_fnTip && m_fnWord ? m_fnTip(m_fnWord(col), os, limit) : -1;
}

void CHeaderCtrlCmpTree::SetRowFilter(int32_t col, bool add) {
  if (m_fnSet && m_fnWord) m_fnSet(m_fnWord(col), add);
}
