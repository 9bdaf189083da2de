/*
 * Connects the column header of a comparison list to that list: popup commands, row filters,
 * tooltips and difference counts are all answered by asking the list or the comparison behind its
 * window. The base class holds what works for any comparison list; CHeaderCtrlCmpDyn adds
 * column-property tooltips and passes clicks and the cursor to the match-column tool. The header
 * keeps a reference to the list, so the list must outlive it. The window, its comparison and the
 * tool are looked up on each call and may be null.
 */
#include "tlymcmpu/cmplist/headerctrlcmp.h"

#include <wx/menu.h>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/cmplist/listctrlostrelcmp.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"

CHeaderCtrlCmpBase::CHeaderCtrlCmpBase(CListCtrlOstrelCmpBase& list)
    : CHeaderCtrlDoBase(list), m_nSide(list.GetID()), m_listCmp(list) {}

COstrelCmpBase* CHeaderCtrlCmpBase::GetCmpBase() const { return m_listCmp.GetCmpBase(); }

// Only the fixed entries are created here; the column-property commands are added later through
// OnPrePopupMenu. The menu is allocated with new and handed to the caller.
wxMenu* CHeaderCtrlCmpBase::CreatePopupMenu() {
  auto* m = new wxMenu;
  m->Append(ID_CMP_PROPERTIES, "Cmp Properties");
  m->AppendSeparator();
  AppendCopySelectFit(m, true);
  m->AppendSeparator();
  m->Append(ID_ADD_REMOVE_FILTER, "Add/Remove");
  m->Append(ID_FIND_IN_DISPLAY, "Find in Display");
  m->Append(ID_FILTER_SETTINGS_ON_NAME, "Filter Settings On Column Name");
  return m;
}

// The flag drops only the copy-name entry, so a menu that isn't for a single column can share the
// rest.
void CHeaderCtrlCmpBase::AppendCopySelectFit(wxMenu* m, bool copyColName) {
  QVAppendMenuItem(*m, ID_EDIT_COPY, "Copy");
  if (copyColName) m->Append(ID_COPY_COL_NAME, "Copy Column Name");
  m->Append(ID_SELECT_TEXT_SUBITEM, "Select &Column");
  m->Append(ID_SELECT_TEXT_ALL_SUBITEM, "Select &All");
  m->Append(ID_SELECT_TEXT_CLEAR, "C&lear Selection");
  m->AppendSeparator();
  m->Append(1332, "Fit &Header");
  m->Append(1331, "Fit &Text");
}

void CHeaderCtrlCmpBase::OnPrePopupMenu(wxMenu* menu, int32_t) {
  // The column-property service builds its commands for these columns.
  if (menu) m_listCmp.OnHeaderPrePopupMenu(menu);
}

// UpdateUI sends an update event for each item to this header, which lets the handlers enable or
// check items just before the menu shows.
void CHeaderCtrlCmpBase::OnInitMenuPopup(wxMenu* menu) {
  if (menu) menu->UpdateUI(this);
}

// The counter is identified by address, not by value: it must be the very object the list holds,
// and a copy with equal numbers gives false. A negative count is refused before the search.
bool CHeaderCtrlCmpBase::AllowRowFilter(const tagSubCounter& counter) {
  if (counter.m_nValue < 0) return false;
  for (int32_t col = 0; col < m_listCmp.GetSubItemCount(); ++col)
    if (&m_listCmp.GetSubCounter(uint32_t(col)) == &counter) return m_listCmp.AllowRowFilter() && m_listCmp.IsSubCounter(col);
  return false;
}

void CHeaderCtrlCmpBase::SetRowFilter(int32_t col, bool add) {
  tagColPair pair;
  m_listCmp.GetColPair(pair, col);
  m_listCmp.SetRowFilter(pair, add);
}

std::string CHeaderCtrlCmpBase::RowFilterMessage(const std::string& label, bool withSuffix) {
  return "Filter rows to  " + label + (withSuffix ? " differences" : "");
}

void CHeaderCtrlCmpBase::DisplayRowFilterMessage(int32_t col) {
  std::string label;
  GetItemText(col, label);
  CQVMsg::Get().SetStatusBarText(RowFilterMessage(label).c_str());
}

// Returns -1 and writes nothing to the stream when there is no data comparison or the column has
// no valid pair; otherwise the result of RowCounterToolTip, whose text is written even if that
// result is negative.
int32_t CHeaderCtrlCmpBase::GetSubCounterToolTipText(std::ostream& os, int32_t col, int32_t limit) {
  COstrelCmpDyn* dyn = m_listCmp.GetWndCmpBase() ? m_listCmp.GetWndCmpBase()->GetCmpDyn() : nullptr;
  if (!dyn) return -1;
  tagColPair pair;
  m_listCmp.GetColPair(pair, col);
  if (!pair.IsValid()) return -1;
  std::string text;
  const int32_t n = int32_t(dyn->RowCounterToolTip(pair, text, int64_t(limit)));
  os << text;
  return n;
}

CWndOstrelCmpBase* CHeaderCtrlCmpBase::GetTimerSubject() const { return m_listCmp.GetWndCmpBase(); }

// Compares the counts held in each visible sub-counter with the comparison's current ones and
// redraws only the bottom part of columns where either differs. If a counter holds 5 and the
// comparison now says 7, that column is redrawn and the result is true.
bool CHeaderCtrlCmpBase::InvalidateItems() {
  if (!IsDrawItem()) return false;
  bool any = false;
  for (uint32_t c : GetVisibleColumns()) {
    const int32_t col = int32_t(c);
    const tagSubItem* s = m_listCmp.GetSubItem(col);
    // Columns without a result-set column are skipped first, as the count lookups below need its
    // index.
    if (!s || !s->HasResultSetCol() || !m_listCmp.IsSubCounter(col)) continue;
    const tagSubCounter& sc = m_listCmp.GetSubCounter(c);
    const int64_t dif = int64_t(m_listCmp.GetColEffectiveDifCount(s->m_nResultSetCol));
    const int64_t unique = int64_t(m_listCmp.GetColEffectiveUniqueDifCount(s->m_nResultSetCol));
    if (dif != sc.m_nValue || unique != sc.m_nUniqueValue) {
      RedrawBottom(col);
      any = true;
    }
  }
  return any;
}

// ---- the data-comparison header ----------------------------------------------------------

CHeaderCtrlCmpDyn::CHeaderCtrlCmpDyn(CListCtrlOstrelCmp<TDOstrelCmpDyn>& list) : CHeaderCtrlCmp<TDOstrelCmpDyn>(list) {}

bool CHeaderCtrlCmpDyn::GetToolTipText(int32_t col, std::string& text, bool cutOnly) {
  const tagSubItem* s = m_listCmp.GetSubItem(col);
  // A column that isn't plain keeps the text passed in, with no property lines added.
  if (s && !s->IsPlain()) return !text.empty();
  CHeaderCtrlCmpBase::GetToolTipText(col, text, cutOnly);
  // When only cut-off text is wanted, the tooltip ends with what the base class gave.
  if (!s || cutOnly) return !text.empty();
  COstrelCmpDyn* dyn = m_listCmp.GetWndCmpBase() ? m_listCmp.GetWndCmpBase()->GetCmpDyn() : nullptr;
  std::string props;
  // The comparison is asked for the properties only if it has settings and the column has a
  // settings item, where 0 is a valid id. Otherwise the lines stored with the column are joined,
  // one per row.
  if (dyn && s->m_nSettingsItemID >= 0 && dyn->GetSettingsCmp())
    props = dyn->GetColToolTip(int(m_nSide), uint64_t(s->m_nSettingsItemID), m_bShowSQLDataType ? 1 : 0);
  else
    for (const std::string& line : s->m_vToolTip) props += (props.empty() ? "" : "\n") + line;
  if (!props.empty()) text += (text.empty() ? "" : "\n") + props;
  return !text.empty();
}

int32_t CHeaderCtrlCmpDyn::OnHdnItemclick(int32_t col) {
  // The column index is translated to its settings item first, because the tool knows columns by
  // item, not by position. The tool's answer is not used: the handler returns 0 either way.
  if (COstrelSvcCmpMatchCol* tool = GetSvcMatchCol()) tool->OnClick(m_nSide, m_listCmp.GetSettingsItemID(0, col), IsSettings());
  return 0;
}

bool CHeaderCtrlCmpDyn::OnSetCursor(const wxPoint& pt) {
  COstrelSvcCmpMatchCol* tool = GetSvcMatchCol();
  // Over a divider the result is false even while the tool is on, which leaves the cursor there to
  // the caller.
  if (!tool || !tool->IsActive() || HitDivider(pt) >= 0) return false;
  SetCursor(wxCursor(wxCURSOR_HAND));
  return true;
}

bool CHeaderCtrlCmpDyn::IsSettings() const { return m_listCmp.IsSettings(); }

COstrelSvcCmpMatchCol* CHeaderCtrlCmpDyn::GetSvcMatchCol() const { return m_listCmp.GetSvcMatchCol(); }
