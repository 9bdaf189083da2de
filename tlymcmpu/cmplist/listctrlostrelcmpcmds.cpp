// The row-filter and row commands of a comparison side list and their menu
// states; the filters themselves are the engine's, reached through the
// owner window.
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymmn/workspace/ostrelfcd.h"

// The list binds to itself, so the handlers last as long as the list they call. Each command id
// has an update-UI partner that decides whether it is enabled, yet the command methods repeat the
// checks that protect their own data, because an update state can be older than the click.
void CListCtrlOstrelCmpBase::BindRowFilterCommands() {
  // Each command reaches the current override through a forwarder.
  const auto cmd = [this](int id, void (CListCtrlOstrelCmpBase::*f)()) {
    // The member pointer f is captured by value: it is a parameter of this call and is gone long
    // before a menu event arrives.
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
  // The whole id range shares one handler, which needs the id itself because the offset from
  // ID_ROW_FILTER_DIF_COL_FIRST is the index into m_vDifColPairs.
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnRowFilterDifCol(e.GetId()); }, ID_ROW_FILTER_DIF_COL_FIRST,
       ID_ROW_FILTER_DIF_COL_LAST);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateRowFilterDifCol(e); }, ID_ROW_FILTER_DIF_COL_FIRST,
       ID_ROW_FILTER_DIF_COL_LAST);
}

// Shared state rule for the filters that are bits of the engine's mask. Without a window or engine
// the mask stays 0, so the entry shows unchecked. One common bit is enough for the check mark: a
// word of 0x6 is checked by a mask of 0x2.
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
  // Clear asks HasRowFilter with true, while Invert asks with false and also requires that no
  // filter is running, so the two entries can differ in state at the same moment.
  e.Enable(AllowRowFilter() && dyn && dyn->HasRowFilter(true));
}

void CListCtrlOstrelCmpBase::OnRowFilterInvert() {
  // A result of 1 from the window is answered by setting an empty filter; with other results the
  // list does nothing more.
  if (m_pWnd && m_pWnd->InvertRowFilter() == 1) SetRowFilter(0u, 0u);
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterInvert(wxUpdateUIEvent& e) {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  e.Enable(AllowRowFilter() && dyn && dyn->HasRowFilter(false) && !dyn->IsRowFilterRunning());
}

// Takes a fresh copy of the engine's differing column pairs, whose positions become menu command
// ids. The menu entries and OnRowFilterDifCol must work from the same copy, otherwise a click
// would filter on a different pair. Without an engine the list becomes empty, which disables the
// entries.
size_t CListCtrlOstrelCmpBase::RefillDifColPairs() {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  m_vDifColPairs = dyn ? dyn->GetDifPairs() : std::vector<tagColPair>();
  // The pairs are cut to the number of ids reserved for them; a pair beyond that would need an id
  // outside the bound range.
  if (m_vDifColPairs.size() > size_t(ID_ROW_FILTER_DIF_COL_LAST - ID_ROW_FILTER_DIF_COL_FIRST + 1))
    m_vDifColPairs.resize(size_t(ID_ROW_FILTER_DIF_COL_LAST - ID_ROW_FILTER_DIF_COL_FIRST + 1));
  return m_vDifColPairs.size();
}

void CListCtrlOstrelCmpBase::OnRowFilterDifCol(int command) {
  // An id below the first one would turn into a huge size_t, so the single upper bound check
  // covers both ends. For example, the first id plus 2 selects pair 2, and is dropped if just two
  // pairs are held.
  const size_t i = size_t(command - ID_ROW_FILTER_DIF_COL_FIRST);
  if (i >= m_vDifColPairs.size()) return;
  // Shift is read when the command runs, not when the menu was opened.
  SetRowFilter(m_vDifColPairs[i], wxGetKeyState(WXK_SHIFT));
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterDifCol(wxUpdateUIEvent& e) {
  const size_t i = size_t(e.GetId() - ID_ROW_FILTER_DIF_COL_FIRST);
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  e.Enable(AllowRowFilter() && i < m_vDifColPairs.size());
  // The bounds test stands before the indexing in the same condition, since the menu may still
  // hold entries from a longer pair list.
  e.Check(dyn && i < m_vDifColPairs.size() && dyn->IsPartRowFilter(m_vDifColPairs[i]));
}

void CListCtrlOstrelCmpBase::OnUndoRowSync() {
  const int32_t row = GetFocusItem();
  // The focus row is -1 when there is none. The running save is tested here again because it can
  // start after the menu state was computed.
  if (row < 0 || !m_pCmp || m_pCmp->IsSaveUpdatesRunning()) return;
  UnSyncItem(row);
}

void CListCtrlOstrelCmpBase::OnUpdateUndoRowSync(wxUpdateUIEvent& e) {
  const int32_t row = GetFocusItem();
  e.Enable(row >= 0 && m_pCmp && m_pCmp->AllowUnsync(int(m_nSide), uint64_t(row)));
}

// States for the copy formats. Formats outside the SQL group go to the base class; the SQL ones
// need something to copy and an engine that is not binding its node, and the delete and update
// statements need a usable key as well.
void CListCtrlOstrelCmpBase::OnUpdateCopyAs(wxUpdateUIEvent& e, const SAVEAS_FORMAT& format) {
  if (!format.GetGroup().Is(SAVEAS_FORMATGROUP::SQL)) return CListCtrlOstrelBase::OnUpdateCopyAs(e, format);
  // A text selection, selected rows or a copyable current cell each suffice.
  const bool any = HasTextSelection() || GetSelectedCount() || AllowCopy(GetSelectionMark(), GetCurrentSubItem());
  if (!m_pCmp || m_pCmp->IsSetActive() || !any) return e.Enable(false);
  // The formats are recognised by address, so callers must pass the static objects themselves. A
  // copy of SQLDelete would miss this test and be enabled without the key check.
  const bool keyed = &format == &SAVEAS_FORMAT::SQLDelete || &format == &SAVEAS_FORMAT::SQLUpdate;
  if (!keyed) return e.Enable(true);
  const char* text = &format == &SAVEAS_FORMAT::SQLDelete ? "SQL &Delete Statements" : "SQL &Update Statements";
  if (IsSaveTextAsSQLUpdateApplicable()) {
    // The plain label is written back explicitly, because an earlier update may have left the "(no
    // key)" form on the same menu item.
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

// ---- the row-filter submenu ------------------------------------------------------------------

void CListCtrlOstrelCmpBase::UpdateRowFilterMenu(wxMenu* menu, uint32_t position) {
  // Rebuilds the submenu from the engine's present state by replacing the item at the given
  // position. With five items and position 4, the last item is destroyed and the new one is
  // inserted at 4; with position 9 nothing is destroyed and the submenu goes to the end, at 5.
  if (!menu) return;
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  // Destroy also deletes the old submenu, so no pointer to it may be kept across this call.
  if (position < menu->GetMenuItemCount()) menu->Destroy(menu->FindItemByPosition(position));
  // A menu that belongs to no menu bar is a context menu.
  const bool popup = menu->GetMenuBar() == nullptr;
  // These defaults serve the case without an engine; with one, the whole structure is replaced
  // below.
  cpmenu::tagRowFilterInput in;
  in.m_bPopup = popup;
  in.m_nSide = m_nSide;
  if (dyn) {
    std::vector<uint32_t> cols[2];
    in = cmplist::RowFilterInput(*dyn, m_nSide, popup, m_vDifColPairs, cols);
    // The column lists are kept as members because the update-column commands arrive later with
    // nothing but an id, and the id's offset indexes these lists.
    for (int s : {0, 1}) m_vUpdCols[s] = cols[s];
  }
  const tagCpEntry sub = cpmenu::BuildRowFilterMenu(in);
  auto* submenu = new wxMenu;
  FillCpMenu(submenu, sub.m_vChildren);
  // The parent menu owns the submenu from here on. The position is clamped against the count after
  // the removal above.
  menu->Insert(std::min<size_t>(position, menu->GetMenuItemCount()), wxID_ANY, wxString::FromUTF8(sub.m_strText),
               submenu);
}

void CListCtrlOstrelCmpBase::OnRowFilterPending(int command) {
  // The order must follow the command ids, which come in pairs starting at ID_RF_DELETES, one pair
  // for each kind. The offset halved gives the kind: offset 3 gives 1, the inserts. The side is
  // the low bit of the id itself, not of the offset, so the ids have to be numbered with that in
  // mind.
  static const uint32_t words[] = {cpmenu::FILTER_DELETES, cpmenu::FILTER_INSERTS, cpmenu::FILTER_UPDATES,
                                   cpmenu::FILTER_ERRORS};
  const int i = (command - cpmenu::ID_RF_DELETES) / 2;
  if (i < 0 || i > 3) return;
  SetRowFilter(cpmenu::SideWord(words[i], uint32_t(command & 1)), 0);
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterPending(wxUpdateUIEvent& e) {
  static const uint32_t words[] = {cpmenu::FILTER_DELETES, cpmenu::FILTER_INSERTS, cpmenu::FILTER_UPDATES,
                                   cpmenu::FILTER_ERRORS};
  const int i = (e.GetId() - cpmenu::ID_RF_DELETES) / 2;
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  uint32_t mask = 0;
  std::vector<tagColPair> pairs;
  if (dyn) dyn->GetRowFilter(mask, pairs);
  e.Enable(AllowRowFilter());
  // The array is indexed under the same 0 to 3 check as in the command; the id arithmetic in both
  // methods must change together.
  if (i >= 0 && i <= 3) e.Check((mask & cpmenu::SideWord(words[i], uint32_t(e.GetId() & 1))) != 0);
}

void CListCtrlOstrelCmpBase::OnRowFilterUpdCol(int command) {
  // The side follows from the id alone, which requires the whole range of side 0 to lie below the
  // range of side 1. The offset within the side's range then indexes the columns that
  // UpdateRowFilterMenu stored.
  const int side = command >= cpmenu::ID_RF_UPD_COL1_FIRST ? 1 : 0;
  const size_t i = size_t(command - (side ? cpmenu::ID_RF_UPD_COL1_FIRST : cpmenu::ID_RF_UPD_COL0_FIRST));
  if (!m_pWnd || i >= m_vUpdCols[side].size()) return;
  m_pWnd->SetRowFilter(side, m_vUpdCols[side][i], false);
}

void CListCtrlOstrelCmpBase::OnUpdateRowFilterUpdCol(wxUpdateUIEvent& e) {
  const int side = e.GetId() >= cpmenu::ID_RF_UPD_COL1_FIRST ? 1 : 0;
  const size_t i = size_t(e.GetId() - (side ? cpmenu::ID_RF_UPD_COL1_FIRST : cpmenu::ID_RF_UPD_COL0_FIRST));
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  uint32_t mask = 0;
  std::vector<tagColPair> pairs;
  if (dyn) dyn->GetRowFilter(mask, pairs);
  // Greyed while the side's "pending updates" filter is in force.
  const bool updates = (mask & cpmenu::SideWord(cpmenu::FILTER_UPDATES, uint32_t(side))) != 0;
  e.Enable(AllowRowFilter() && !updates && i < m_vUpdCols[side].size());
  e.Check(dyn && i < m_vUpdCols[side].size() && dyn->IsPartRowFilter(side, m_vUpdCols[side][i]));
}

// ---- column-property commands ------------------------------------------------------------------

void CListCtrlOstrelCmpBase::BindCpCommands() {
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnRowFilterPending(e.GetId()); }, cpmenu::ID_RF_DELETES,
       cpmenu::ID_RF_ERRORS + 1);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateRowFilterPending(e); }, cpmenu::ID_RF_DELETES,
       cpmenu::ID_RF_ERRORS + 1);
  // One binding spans the ranges of both sides; the handler tells them apart.
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnRowFilterUpdCol(e.GetId()); }, cpmenu::ID_RF_UPD_COL0_FIRST,
       cpmenu::ID_RF_UPD_COL1_LAST);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateRowFilterUpdCol(e); }, cpmenu::ID_RF_UPD_COL0_FIRST,
       cpmenu::ID_RF_UPD_COL1_LAST);
  // The property commands act on the effective columns (no property column).
  for (int id : COstrelSvcPaneCmp::GetCpPropertyCommands()) {
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      // The pane is tested when the event arrives, not at binding time, so a list without a pane
      // simply ignores these commands.
      if (m_pSvcPane) m_pSvcPane->OnCpMenuCommand(e.GetId());
    }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
      if (m_pSvcPane) ApplyCpState(e, m_pSvcPane->OnUpdateCp(e.GetId(), -1));
    }, id);
  }
  // The frame menu's numbered entries: the last popup this list built.
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { if (m_pSvcPane) m_pSvcPane->OnCpMatchToItem(e.GetId()); },
       cpmenu::ID_MATCH_FIRST, cpmenu::ID_MATCH_LAST);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { if (m_pSvcPane) m_pSvcPane->OnSetShowCol(e.GetId()); },
       cpmenu::ID_SHOW_FIRST, cpmenu::ID_SHOW_LAST);
  Bind(wxEVT_UPDATE_UI, OnUpdateCpMatchToItem, cpmenu::ID_MATCH_FIRST, cpmenu::ID_MATCH_LAST);
  Bind(wxEVT_UPDATE_UI, OnUpdateSetShowCol, cpmenu::ID_SHOW_FIRST, cpmenu::ID_SHOW_LAST);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_pSvcPane) m_pSvcPane->OnFilterSettingsOnColumnName(); },
       cpmenu::ID_FILTER_SETTINGS);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (m_pSvcPane) ApplyCpState(e, m_pSvcPane->OnUpdateFilterSettingsOnColumnName());
  }, cpmenu::ID_FILTER_SETTINGS);
  // The difference programs: 1354 to 1356 and their shortcut forms 1357 to 1359.
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    const auto groups = OPTIONGROUP_DiffApp::GetValues();
    // The remainder folds both forms onto one index: 1355 has offset 1 and 1358 has offset 4, and
    // both give entry 1. The option group may hold fewer than three programs, hence the size
    // check.
    const size_t i = size_t((e.GetId() - 1354) % 3);
    if (m_pSvcPane && i < groups.size()) m_pSvcPane->OnFileOpenItemWithDiffApp(*groups[i]);
  }, 1354, 1359);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    const auto groups = OPTIONGROUP_DiffApp::GetValues();
    const size_t i = size_t((e.GetId() - 1354) % 3);
    if (!m_pSvcPane || i >= groups.size()) return;
    // The second argument tells whether a context menu is asking. An event from something that is
    // not a menu, such as a toolbar, gives false.
    ApplyCpState(e, m_pSvcPane->OnUpdateFileOpenItemWithDiffApp(*groups[i], wxDynamicCast(e.GetEventObject(), wxMenu) &&
                                                                               !wxDynamicCast(e.GetEventObject(), wxMenu)->GetMenuBar()));
  }, 1354, 1359);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_pSvcPane) m_pSvcPane->OnFileOpenItemAndMatch(); }, 1352, 1353);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (m_pSvcPane) ApplyCpState(e, m_pSvcPane->OnUpdateFileOpenItemAndMatch());
  }, 1352, 1353);
}

// ---- the synchronize and refresh entries ------------------------------------------------------------

bool CListCtrlOstrelCmpBase::IsTableDataCmp() const { return m_pCmp && &m_pCmp->GetCmpType() == &CMPTYPE::DATA; }

// Puts the synchronize block directly before Copy, so a menu without Copy at its top level gets
// none of it. The entries go in from top to bottom at fixed offsets from p, so adding or removing
// one means renumbering those that follow.
void CListCtrlOstrelCmpBase::InsertSyncMenuItem(wxMenu* menu) {
  size_t p = 0;
  if (!menu || !menu->FindChildItem(ID_MENU_COPY, &p)) return;
  const int side = int(m_nSide & 1);
  menu->Insert(p, ID_SYNCHRONIZE, "&Synchronize...");
  menu->Insert(p + 1, ID_GENERATE_SYNC_SCRIPT, "&Generate Sync Script...");
  menu->InsertSeparator(p + 2);
  // A side can only send its rows to the other one: side 0 offers right, side 1 offers left.
  if (side == 0)
    menu->Insert(p + 3, ID_SYNC_RIGHT, "S&ync Right ->", "Synchronize selected rows right");
  else
    menu->Insert(p + 3, ID_SYNC_LEFT, "<- S&ync Left", "Synchronize selected rows left");
  menu->Insert(p + 4, ID_UNDO_ROW_SYNC, "U&ndo Row Sync");
  auto* clear = new wxMenu;
  clear->Append(ID_CLEAR_PENDING_ALL, "All");
  clear->AppendSeparator();
  clear->Append(ID_CLEAR_PENDING_DELETES, "Deletes");
  clear->Append(ID_CLEAR_PENDING_INSERTS, "Inserts");
  clear->Append(ID_CLEAR_PENDING_UPDATES, "Updates");
  menu->Insert(p + 5, wxID_ANY, "Cl&ear Pending Updates", clear);
  // Deletes and inserts are counted for this side, whereas the update count is taken without a
  // side.
  const bool pending = m_pCmp && (m_pCmp->GetPendingDeleteCount(side) + m_pCmp->GetPendingInsertCount(side) +
                                      m_pCmp->GetPendingUpdateCount() >
                                  0);
  size_t rowsAs = 0;
  // The position is looked up now because the insertions above have moved the item. FindItem also
  // searches submenus, which prevents a second entry, while FindChildItem gives a top-level
  // position that Insert can use.
  if ((IsTableDataCmp() || pending) && !menu->FindItem(ID_SAVE_UPDATES_AS) && menu->FindChildItem(ID_SAVE_ROWS_AS, &rowsAs))
    menu->Insert(rowsAs + 1, ID_SAVE_UPDATES_AS, "Save Pending &Updates As...");
  menu->InsertSeparator(p + 6);
  size_t all = 0;
  if (menu->FindChildItem(ID_MENU_SELECT_ALL, &all) && !menu->FindItem(ID_EDIT_DELETE)) {
    // One entry is left between Select All and the new separator, which is where Select Text
    // stands in the list's own menu. If Select All is the last item, the minimum reduces this to
    // the end of the menu.
    const size_t at = std::min(all + 2, menu->GetMenuItemCount());
    menu->InsertSeparator(at);
    menu->Insert(at + 1, ID_EDIT_DELETE, "&Delete");
  }
}

void CListCtrlOstrelCmpBase::InsertRefreshMenuItem(wxMenu* menu) {
  size_t at = 0;
  // The block is anchored before Save Rows As, and its position is searched afresh, so it may run
  // after other insertions.
  if (!menu || !menu->FindChildItem(ID_SAVE_ROWS_AS, &at)) return;
  menu->Insert(at, ID_MENU_REFRESH, "&Refresh");
  menu->Insert(at + 1, ID_MENU_CLEAR_COMPARISON, "C&lear Comparison");
  menu->InsertSeparator(at + 2);
}
