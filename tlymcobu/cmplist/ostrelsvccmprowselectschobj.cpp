/*
 * Decides which rows of a side list may be selected and carries a selection change over to the
 * paired list. A beginning selection clears the other side's rows unless the service keeps them,
 * candidate rows are tested with IsSelectable, and an ending selection clears the other side's
 * text selection. The object-list service also mirrors changed rows. Both panes are changed
 * through SelectRow with a false last argument, so that the two services do not answer each other
 * in turn.
 */
#include "tlymcobu/cmplist/ostrelsvccmprowselectschobj.h"

#include <wx/utils.h>

#include <vector>

#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"
#include "tlymmn/workspace/node.h"

CListCtrlOstrelCmpBase* COstrelSvcCmpRowSelectSchObj::GetPaneOther() const { return m_pane.GetOtherListCtrl(); }

void COstrelSvcCmpRowSelectSchObj::OnBeginSelect(CListCtrlOstrelBase& list) {
  COstrelSvcCmpRowSelect::OnBeginSelect(list);
  CListCtrlOstrelCmpBase* other = GetPaneOther();
  // Quietly: the other side's own service must not answer by clearing this side.
  if (other && !KeepOtherSelection() && other->GetSelectedCount() > 0) other->SelectRow(-1, false, false);
}

void COstrelSvcCmpRowSelectSchObj::OnEndSelect(CListCtrlOstrelBase& list) {
  COstrelSvcCmpRowSelect::OnEndSelect(list);
  CListCtrlOstrelCmpBase* other = GetPaneOther();
  // With no row selected on either side, the other side's text selection is left alone.
  if (!other || (!list.HasRowSelection() && !other->HasRowSelection())) return;
  other->ClearTextSelection(true);
  other->Refresh();
}

// ---- table data ---------------------------------------------------------------------------------

bool COstrelSvcCmpRowSelectData::IsSelectable(CListCtrlOstrelBase&, uint32_t row, const tagSelectInfo&) {
  CListCtrlOstrelCmpBase& pane = GetPane();
  CListCtrlOstrelCmpBase* other = GetPaneOther();
  // A row of -1 passed as unsigned turns negative again here and is refused by the range test.
  const int32_t r = int32_t(row);
  if (r < 0 || r >= pane.GetItemCount()) return false;
  const bool syncOther = other && other->IsSynchronized(r);
  // A new row drops out once either side has synchronized it: queued from here to the other side,
  // it is refused because the other list reports it synchronized.
  if (pane.IsNew(r)) return !pane.IsSynchronized(r) && !syncOther;
  const bool pendingOther = other && other->IsPendingUpdate(r);
  return !pane.IsSame(r) && !pane.IsPendingUpdate(r) && !pendingOther;
}

// ---- object lists ---------------------------------------------------------------------------------

bool COstrelSvcCmpRowSelectLs::IsVirtualFolderCmp() const {
  COstrelCmpBase* cmp = GetPane().GetCmpBase();
  NODE* node = cmp ? cmp->GetNode() : nullptr;
  return node && node->IsVirtualFolder();
}

// Reads the key at the moment of the call, not at the time of the click.
bool COstrelSvcCmpRowSelectLs::KeepOtherSelection() const { return wxGetKeyState(WXK_CONTROL); }

bool COstrelSvcCmpRowSelectLs::IsSelectable(CListCtrlOstrelBase&, uint32_t row, const tagSelectInfo& info) {
  CListCtrlOstrelCmpBase& pane = GetPane();
  const int32_t r = int32_t(row);
  // Missing rows are refused before the virtual folder test, so they stay unselectable there too.
  if (r < 0 || r >= pane.GetItemCount() || pane.IsMissing(r)) return false;
  if (IsVirtualFolderCmp()) return true;
  if (!pane.IsNew(r) || !info.m_nRange) return true;
  // A new row inside a range that starts or ends on a matched pair is left out.
  const auto matched = [&](int32_t end) { return end >= 0 && end < pane.GetItemCount() && pane.IsMatch(end); };
  // Take a range from row 2 to row 6 with row 2 matched: new row 4 is left out, while a row in it
  // that is not new has already passed above. With new rows at both ends, row 4 is taken. An end
  // outside the list counts as not matched.
  return !matched(info.m_nFirst) && !matched(info.m_nLast);
}

void COstrelSvcCmpRowSelectLs::OnRowSelectionChange(CListCtrlOstrelBase& list, uint32_t row, bool select,
                                                    const tagSelectInfo& info) {
  CListCtrlOstrelCmpBase& pane = GetPane();
  CListCtrlOstrelCmpBase* other = GetPaneOther();
  if (!other || IsVirtualFolderCmp()) return;
  // A single row changed with Ctrl held is not mirrored, so the two sides may then hold different
  // rows.
  if (wxGetKeyState(WXK_CONTROL) && !info.m_nRange) return;
  // Row -1 means the selection as a whole changed: the other side is cleared, then rebuilt from
  // the rows selected here.
  if (int32_t(row) == -1) {
    other->SelectRow(-1, false, false);
    int32_t newCount = 0, missingCount = 0;
    // When the pane holds nothing but new and missing rows, say 3 new and 2 missing, its selection
    // stands alone and the other side stays cleared.
    if (select && pane.IsAllItemsNewOrMissing(newCount, missingCount) && newCount > 0) return;
    // The rows are collected first because the loop deselects some of them in the same pane.
    std::vector<int32_t> rows;
    pane.GetSelectedItems(rows);
    for (int32_t r : rows) {
      if (r >= other->GetItemCount()) continue;
      // A row the other side cannot select is deselected here as well, which keeps both sides on
      // the same rows.
      if (other->IsSelectable(uint32_t(r), info))
        other->SelectRow(r, true, false);
      else
        pane.SelectRow(r, false, false);
    }
    list.Refresh();
    other->Refresh();
    return;
  }
  const int32_t r = int32_t(row);
  if (r < 0 || r >= other->GetItemCount()) return;
  // A row already in the wanted state is not touched again.
  if (other->IsRowSelected(r) != select) other->SelectRow(r, select, false);
}

// ---- metadata ----------------------------------------------------------------------------------

bool COstrelSvcCmpRowSelectSchObjMD::IsSelectable(CListCtrlOstrelBase&, uint32_t row, const tagSelectInfo&) {
  CListCtrlOstrelCmpBase& pane = GetPane();
  const int32_t r = int32_t(row);
  return r >= 0 && r < pane.GetItemCount() && !pane.IsMissing(r);
}
