/*
 * Builds the side lists of system-object comparisons and gives the data-type list its tips on the
 * literal prefix and suffix columns. The window and the tips are set up in separate steps:
 * OnCreate makes the header, then OnSetUpDo matches the store's columns to the list's columns by
 * name. That second step may run more than once, because the store can be asked before it knows
 * its columns.
 */
#include "tlymcobu/cmplist/listctrlostrelcmpsysobj.h"

#include <string>

#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/cmplistmodel.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/retrieve/dostrelcmpdatatype.h"
#include "tlymcob/retrieve/dostrelcmpsysobj.h"
#include "tlymmn/workspace/node.h"

namespace {

std::string TypeTipText(uint32_t id, const char* fallback) {
  std::string s;
  return QVLoadString(id, s) ? s : std::string(fallback);
}

}  // namespace

CHeaderCtrlCmpSysObj::CHeaderCtrlCmpSysObj(CListCtrlOstrelCmpSysObj* list) : CHeaderCtrlCmpDBObj(*list), m_pList(list) {}

// ---- the system-object list base ---------------------------------------------------------------

CListCtrlOstrelCmpSysObj::CListCtrlOstrelCmpSysObj(CWndOstrelCmpDBObj* view, CDOstrelCmpSysObj* store, uint32_t side)
    : CListCtrlOstrelCmpDBObj(view, store, side), m_pDoSysObj(store), m_pWndOwner(view) {}

NODE* CListCtrlOstrelCmpSysObj::GetPaneNode() const {
  COstrelCmpBase* cmp = GetCmpBase();
  return cmp ? cmp->GetNode() : nullptr;
}

// ---- the data-type list ------------------------------------------------------------------------

CListCtrlOstrelTlymatchtype::CListCtrlOstrelTlymatchtype(CWndOstrelCmpDBObj* view, CDOstrelCmpDatatype* store,
                                                         uint32_t side)
    : CListCtrlOstrelCmpSysObj(view, store, side), m_pDoDatatype(store) {}

bool CListCtrlOstrelTlymatchtype::OnCreate() {
  if (!CListCtrlOstrelCmpSysObj::OnCreate()) return false;
  m_pHeader = new CHeaderCtrlCmpSysObj(this);
  SetHeaderCtrl(m_pHeader);
  return true;
}

void CListCtrlOstrelTlymatchtype::OnSetUpDo() {
  CListCtrlOstrelCmpSysObj::OnSetUpDo();
  // Set before the early returns, so a run that finds no columns leaves it true and IsTipsPending
  // reports it.
  m_bTipsPending = true;
  if (!m_pDoDatatype || GetSubItemCount() == 0) return;
  // The store notes its columns once it is set up with its rows; until then
  // the tips wait.
  if (m_pDoDatatype->GetColNumLiteralPrefix() < 0 && m_pDoDatatype->GetColNumLiteralSuffix() < 0) return;
  // One known column is enough to stop waiting. With prefix column 3 and suffix column -1 the
  // prefix gets its tip and the loop skips the suffix.
  m_bTipsPending = false;
  const struct {
    int64_t column;
    uint32_t id;
    const char* text;
  } tips[] = {{m_pDoDatatype->GetColNumLiteralPrefix(), STR_LITERAL_PREFIX, "Literal prefix"},
              {m_pDoDatatype->GetColNumLiteralSuffix(), STR_LITERAL_SUFFIX, "Literal suffix"}};
  for (const auto& tip : tips) {
    if (tip.column < 0) continue;
    // The list column that shows the side's result-set column, if any does:
    // a column of this side's own (a placeholder stands for the other's).
    const char* name = m_pDoDatatype->GetResultSetColName(tip.column);
    if (!name) continue;
    for (int32_t sub = 0; sub < GetSubItemCount(); ++sub) {
      const tagSubItem* s = GetSubItem(sub);
      // The label must equal the result-set name exactly, and the first match ends the search, so
      // a tip goes to one list column at most.
      if (!s || !s->IsPlain() || s->m_strLabel != name) continue;
      AddToolTip(uint64_t(sub), TypeTipText(tip.id, tip.text));
      break;
    }
  }
}
