/*
 * Implements the lists that show one side of a comparison, for compared rows and for column
 * settings, together with the header controls of the settings and tree lists. The constructor of
 * the row list binds menu ids to the view, to the service pane or to its own methods, and each
 * popup is completed just before it opens. Two lists share one engine and are told apart by
 * m_nSide, so a change to pending synchronizations redraws the partner list as well. Column widths
 * travel both ways between pixels on screen and widths in the settings. Menu states are advisory:
 * methods that change data check their conditions again.
 */
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <mutex>

#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvbusy.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/cmplist/settingslistmodel.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymcom/vocab/syncvocab.h"

// Builds the columns from the engine's column information, then widens them from the settings. The
// result is the number of columns, or 0 without an engine.
int32_t CListCtrlOstrelCmpDyn::SetUpColumns(int32_t width) {
  COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  if (!dyn) return 0;
  std::vector<tagColInfo> infos;
  std::vector<uint64_t> items, out;
  uint32_t filtered = 0, hidden = 0;
  // The view's column filter chooses the columns shown.
  tagCmpColFilterOption filter;
  // The window must fill the filter before GetColInfo reads it, otherwise the columns would be
  // chosen by a default filter.
  m_pWnd->SetColFilterOption(filter);
  dyn->GetColInfo(infos, items, out, filtered, hidden, filter);
  SetSubItems(cmplist::MakeSubItems(*dyn, int(m_nSide), infos, items), width);
  m_nFilteredColCount = int16_t(filtered);
  m_nHiddenColCount = int16_t(hidden);
  // Each column as wide as its settings store it.
  const double ppc = GetPixelsPerChar();
  for (int32_t c = 0; c < GetSubItemCount(); ++c) {
    const int32_t px = cmplist::WidthToPixels(GetDisplayWidth(c), ppc, GetColumnPadCx(c));
    // A result of 0 or less leaves the width that SetSubItems gave the column. The qualified call
    // goes straight to the base version, past any override.
    if (px > 0) CListCtrlOstrelBase::SetColumnWidth(c, px, 0);
  }
  // A kind of list adds what it knows of its columns.
  OnSetUpDo();
  return GetSubItemCount();
}

double cmplist::ListPixelsPerChar(wxWindow& list) {
  // A device context needs a created window; before that the answer is 0. The context and the font
  // are handed over by address, so both locals must live as long as the unit.
  if (!list.GetHandle()) return 0;
  wxClientDC dc(&list);
  const wxFont font = list.GetFont();
  CQVDisplayUnit unit(&dc, &font);
  return unit.getWidth();
}

double CListCtrlOstrelCmpDyn::GetPixelsPerChar() { return cmplist::ListPixelsPerChar(*this); }

double CListCtrlOstrelCmpDyn::GetDisplayWidth(int32_t col) {
  // The outputs start out empty, so a column for which GetSubItemInfo finds no settings row passes
  // two null pointers on.
  int64_t id = -1;
  SettingsRow *mine = nullptr, *other = nullptr;
  bool missing = false;
  const PlaceHolderType* ph = nullptr;
  GetSubItemInfo(col, id, mine, other, missing, ph);
  return cmplist::StoredDisplayWidth(mine, other);
}

// The reverse of the width step in SetUpColumns: pixels less the column's padding become a width
// in characters, stored in the settings row. Both directions must use the same padding and pixels
// per character, or a column would change width with each rebuild.
void CListCtrlOstrelCmpDyn::OnColumnResize(int32_t col, int32_t width) {
  const tagSubItem* s = GetSubItem(col);
  COstrelCmpSettings* settings = GetCmpSettings();
  // Only a column of this side, and not while the comparison binds its node.
  if (!s || !s->IsPlain() || s->m_nSettingsItemID < 0 || !settings || !m_pCmp || m_pCmp->IsSetActive()) return;
  // The column knows its settings by item id, while the store works with row ids of one side. A
  // negative row id means that this side has no such row, and nothing is stored.
  const int64_t row = settings->GetRowIDFromItemID(int(m_nSide), uint64_t(s->m_nSettingsItemID));
  CDOstrelCmpSettings* d = settings->GetSettingsDo(int(m_nSide));
  if (row < 0 || !d) return;
  d->OnColumnResize(row, cmplist::PixelsToWidth(width, GetColumnPadCx(col), GetPixelsPerChar()));
}

int32_t CListCtrlOstrelCmpDyn::GetInsertColumnIndex(int64_t settingsItem) const {
  return cmplist::InsertColumnIndex(m_vSubItems, settingsItem);
}

// The returned pointer refers to the caller's string and is valid until that string changes.
// Columns that are not plain or have no settings item give an empty string, not null.
const char* CListCtrlOstrelCmpDyn::GetSubItemSettingsExt(int32_t col, std::string& ext) {
  ext.clear();
  const tagSubItem* s = GetSubItem(col);
  COstrelCmpSettings* settings = GetCmpSettings();
  if (s && s->IsPlain() && s->m_nSettingsItemID >= 0 && settings)
    ext = cmplist::SettingsExt(settings->GetRowFromItemID(int(m_nSide), uint64_t(s->m_nSettingsItemID)));
  return ext.c_str();
}

const char* CListCtrlOstrelCmpDyn::GetSubItemDfltExt(int32_t col, std::string& ext) {
  ext.clear();
  if (col < 0) return ext.c_str();
  // The extension from the settings wins; the base class default is asked when that one is empty.
  GetSubItemSettingsExt(col, ext);
  if (ext.empty()) return CListCtrlOstrelCmp<TDOstrelCmpDyn>::GetSubItemDfltExt(col, ext);
  return ext.c_str();
}

namespace cmplist {

// Entries with id 0 carry no command: they hold a label with children, or are blank at the end of
// a group. The last entry here is blank so that the part appended behind it starts a new group.
QVMenuDef CopyMenuItems() {
  return {{57634, "&Copy", {}}, {57642, "Select &All", {}}, {0, "Select &Text", {{1819, "Clear", {}}}}, {0, "", {}}};
}

// Ids 1352 and 1354 to 1356 are the ones BindCpCommands handles. The three programs must stay
// consecutive, because their position is computed from the id.
tagQVMenuItemDef OpenItemWithMenu() {
  return {0,
          "Open Item With",
          {{1234, "Open Item", {}},
           {1352, "Open Item and Match", {}},
           {1354, "Open Item in Diff app", {}},
           {1355, "Open Item in Diff app 2", {}},
           {1356, "Open Item in Diff app 3", {}},
           {0, "", {}},
           {1350, "Choose Program...", {}}}};
}

// The properties label is the one part that callers vary. Row Filter holds just Clear at this
// stage; the list can later replace such an entry with a submenu built from the engine's state.
QVMenuDef ViewMenuItems(const char* propertiesLabel) {
  return {{603, "&Fit All", {}},
          {606, "Fit &Header", {}},
          {607, "Fit &Text", {}},
          {0, "", {}},
          {0, "&Row Filter", {{480, "C&lear", {}}}},
          {0, "Co&lumn Filter", {{684, "Clear", {}}}},
          {0,
           "&View",
           {{631, "Show &Null", {}, true},
            {1797, "Show &White Space", {}, true},
            {1798, "Show &Line Endings", {}, true},
            {0, "", {}},
            {1400, "&Horizontal View", {}, true}}},
          {0, "", {}},
          {1409, "Save Ro&ws As...", {}},
          {57604, "Save As...", {}},
          {0, "", {}},
          {1760, "Filter On Item Text", {}},
          {0,
           propertiesLabel,
           {{175, "Cmp Properties", {}},
            {0, "", {}},
            {683, "Find in Display", {}},
            {1764, "Filter Settings On Column Name", {}}}}};
}

}  // namespace cmplist

// Returns the menu id after making sure, once per process, that a menu stands behind it. Changes
// to the table therefore have no effect after the first call.
int32_t CListCtrlOstrelCmpDyn::GetMenuResourceID() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A menu found in the resources takes precedence, and the table below is then not registered.
    if (QVLoadPopupMenu(uint32_t(MENU_CMP_LIST))) return;
    // Start comes first and Copy, Select All and Save Rows As follow in the appended parts. The
    // popup code searches for its anchors by id and silently leaves out additions whose anchor is
    // gone.
    QVMenuDef items = {{139, "&Start\tF5", {}}, cmplist::OpenItemWithMenu(), {0, "", {}}};
    for (QVMenuDef part : {cmplist::CopyMenuItems(), cmplist::ViewMenuItems("Comparison &Properties")})
      items.insert(items.end(), part.begin(), part.end());
    QVRegisterMenu(uint32_t(MENU_CMP_LIST), {{0, "Tallymatch", std::move(items)}});
  });
  return MENU_CMP_LIST;
}

// Delegates with a null row store, so the bindings are made in one place.
CListCtrlOstrelCmpDyn::CListCtrlOstrelCmpDyn(CWndOstrelCmp<TDOstrelCmpDyn>* wnd, uint32_t side)
    : CListCtrlOstrelCmpDyn(wnd, nullptr, side) {}

CListCtrlOstrelCmpDyn::CListCtrlOstrelCmpDyn(CWndOstrelCmp<TDOstrelCmpDyn>* wnd,
                                             CDOstrelCmp<TDOstrelCmpDyn>* rowStore, uint32_t side)
    : CListCtrlOstrelCmp<TDOstrelCmpDyn>(wnd, rowStore, side) {
  using Run = void (CWndOstrelCmpDyn::*)(int);
  using State = cmpview::tagCmdUI (CWndOstrelCmpDyn::*)(int, bool) const;
  // Binds a command of the view together with its state, passing this list's side to both. The
  // view is looked up for each event, and without one the command does nothing and shows disabled.
  const auto sideCmd = [this](int id, Run run, State state) {
    Bind(wxEVT_MENU, [this, run](wxCommandEvent&) {
      if (CWndOstrelCmpDyn* view = GetCmpDynView()) (view->*run)(int(m_nSide & 1));
    }, id);
    Bind(wxEVT_UPDATE_UI, [this, state](wxUpdateUIEvent& e) {
      CWndOstrelCmpDyn* view = GetCmpDynView();
      const cmpview::tagCmdUI ui = view ? (view->*state)(int(m_nSide & 1), true) : cmpview::tagCmdUI{};
      e.Enable(view && ui.m_bEnabled);
      // An empty text means that the view has no label of its own for this state, so the present
      // one stays.
      if (!ui.m_strText.empty()) e.SetText(QVWx(ui.m_strText));
    }, id);
  };
  sideCmd(ID_SYNCHRONIZE, &CWndOstrelCmpDyn::OnSynchronize, &CWndOstrelCmpDyn::OnUpdateSynchronize);
  sideCmd(ID_GENERATE_SYNC_SCRIPT, &CWndOstrelCmpDyn::OnGenerateSyncScript,
          &CWndOstrelCmpDyn::OnUpdateGenerateSyncScript);
  sideCmd(ID_SAVE_UPDATES_AS, &CWndOstrelCmpDyn::OnSaveUpdatesAs, &CWndOstrelCmpDyn::OnUpdateSaveUpdatesAs);
  // Clear Comparison is the view's own command.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (CWndOstrelCmpDyn* view = GetCmpDynView()) view->OnCmd(ID_MENU_CLEAR_COMPARISON);
  }, ID_MENU_CLEAR_COMPARISON);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    CWndOstrelCmpDyn* view = GetCmpDynView();
    bool enabled = false, checked = false;
    std::string text;
    // Enabled needs both a view that knows the command and the flag it fills in. The evaluation
    // order matters: GetCmdUI sets the flag that is read after it.
    e.Enable(view && view->GetCmdUI(ID_MENU_CLEAR_COMPARISON, true, enabled, checked, text) && enabled);
  }, ID_MENU_CLEAR_COMPARISON);
  const auto clear = [this](int id, void (CListCtrlOstrelCmpDyn::*run)(), size_t type) {
    Bind(wxEVT_MENU, [this, run](wxCommandEvent&) { (this->*run)(); }, id);
    Bind(wxEVT_UPDATE_UI, [this, type](wxUpdateUIEvent& e) { e.Enable(OnUpdateClearPendingUpdates(type)); }, id);
  };
  // The type size_t(-1) stands for all kinds of pending updates, here and in the two methods that
  // receive it.
  clear(ID_CLEAR_PENDING_ALL, &CListCtrlOstrelCmpDyn::OnClearAllPendingUpdates, size_t(-1));
  clear(ID_CLEAR_PENDING_DELETES, &CListCtrlOstrelCmpDyn::OnClearPendingDeletes, SYNCITEM_UPDTYPE::Del.GetID());
  clear(ID_CLEAR_PENDING_INSERTS, &CListCtrlOstrelCmpDyn::OnClearPendingInserts, SYNCITEM_UPDTYPE::Ins.GetID());
  // The cast picks the overload without arguments; the name alone is ambiguous beside the one
  // taking a type.
  clear(ID_CLEAR_PENDING_UPDATES, static_cast<void (CListCtrlOstrelCmpDyn::*)()>(
                                      &CListCtrlOstrelCmpDyn::OnClearPendingUpdates),
        SYNCITEM_UPDTYPE::Upd.GetID());
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileRefresh(); }, ID_MENU_REFRESH);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateFileRefresh()); }, ID_MENU_REFRESH);
  // Find in Display: the current column's row in the settings view.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_pSvcPane) m_pSvcPane->OnFindInDisplay(); }, ID_FIND_IN_DISPLAY);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    if (m_pSvcPane) ApplyCpState(e, m_pSvcPane->OnUpdateFindInDisplay());
  }, ID_FIND_IN_DISPLAY);
  // Left writes to side 0 and right to side 1. The explicit target = target copies the value into
  // each lambda, since a structured binding cannot be captured plainly before C++20.
  for (const auto& [id, target] : {std::pair{int(ID_SYNC_LEFT), 0}, std::pair{int(ID_SYNC_RIGHT), 1}}) {
    Bind(wxEVT_MENU, [this, target = target](wxCommandEvent&) { SyncSelectedItems(target); }, id);
    Bind(wxEVT_UPDATE_UI, [this, target = target](wxUpdateUIEvent& e) {
      std::vector<int32_t> rows;
      GetSelectedItems(rows);
      // The state depends on the rows selected now, so they are gathered anew for each update
      // event.
      e.Enable(CanSyncItems(rows, target));
    }, id);
  }
}

// Withdraws the synchronization of one row and returns the engine's result, or -1 for a row
// outside the engine's items. Both lists are redrawn because the row is shown on both sides.
int32_t CListCtrlOstrelCmpDyn::UnSyncItem(int32_t item) {
  COstrelCmp<TDOstrelCmpDyn>* cmp = GetCmp();
  if (!cmp || item < 0 || uint64_t(item) >= cmp->GetItemCount()) return -1;
  const int32_t rc = cmp->UnsyncItem(uint64_t(item), int(m_nSide & 1));
  ValidateSelectText(item);
  UpdateDisplay(2);
  if (m_pOther) m_pOther->UpdateDisplay(2);
  return rc;
}

// Tells whether at least one of the rows could be written to the target side. It changes nothing,
// so it serves both the menu state and the check before a write.
bool CListCtrlOstrelCmpDyn::CanSyncItems(const std::vector<int32_t>& rows, int target) const {
  COstrelCmp<TDOstrelCmpDyn>* cmp = GetCmp();
  const int own = int(m_nSide & 1);
  target &= 1;
  // Rows go to the opposite side only, so the own side as target is refused.
  if (!cmp || target == own || rows.empty() || cmp->IsSetActive()) return false;
  if (!cmp->HasResultset(target) || !m_pOther || !m_pOther->AllowUpdates()) return false;
  // These answers concern the target side as a whole and are fetched once, before the loop over
  // what may be a large selection.
  std::vector<uint32_t> insertCols, updateCols;
  cmp->GetInsertCols(insertCols, target);
  cmp->GetUpdateListCols(target, updateCols);
  const bool hasUpdateCol = cmp->HasUpdateListCol(target);
  const UPD_WCL_KEY& key = UPD_WCL_KEY::GetFromCD(cmp->GetPropertiesUpdWclKeyCD(target).c_str());
  const bool keyAvailable = cmp->IsUpdatesWclKeyAvailable(key, target, false);
  const bool inserts = cmp->GetEffectivePropertySyncItem(SYNCITEM_UPDTYPE::Ins, target);
  const bool updates = cmp->GetEffectivePropertySyncItem(SYNCITEM_UPDTYPE::Upd, target);
  for (int32_t row : rows) {
    if (row < 0 || uint64_t(row) >= cmp->GetItemCount()) continue;
    const uint64_t id = cmp->GetItemID(uint64_t(row));
    // A row already synchronized in either direction does not count, so a selection of such rows
    // alone disables the command.
    if (cmp->IsSynchronizedItemID(0, id) || cmp->IsSynchronizedItemID(1, id)) continue;
    // A row found only on this side would be inserted; a matched row with differences would be
    // updated. Other rows, such as equal matches, are passed over. With rows 4 and 9, where 4 is
    // already synchronized and 9 is new here, the result is true if inserts are on and there are
    // columns to insert.
    if (cmp->IsNewItemID(own, id)) {
      if (inserts && !insertCols.empty()) return true;
    } else if (cmp->IsMatchItemID(id) && cmp->IsItemIDDif(id)) {
      if (updates && hasUpdateCol && keyAvailable && cmp->IsUpdateListItemID(id, target, updateCols)) return true;
    }
  }
  return false;
}

bool CListCtrlOstrelCmpDyn::SyncItems(const std::vector<int32_t>& rows, int target) {
  COstrelCmp<TDOstrelCmpDyn>* cmp = GetCmp();
  target &= 1;
  if (!cmp || target == int(m_nSide & 1) || rows.empty()) return false;
  // Whoever asked before, a target that is read-only or closed to updates
  // now takes nothing.
  if (cmp->IsReadOnly(target) || !cmp->GetEffectivePropertyAllowUpdate(target)) return false;
  // The refusals above return before this call, so the begin and ending notifications stay paired.
  cmp->OnSyncItemsBegin();
  const CQVBusy busy({}, 1000);
  bool queued = false;
  for (int32_t row : rows) {
    busy.Check();
    // A row that the engine refuses is skipped and the rest go on, so a true result means that one
    // or more rows were queued, not the whole selection.
    if (row < 0 || cmp->SyncItem(uint64_t(row), target) < 0) continue;
    SelectRow(row, false, true);
    queued = true;
  }
  if (queued) {
    UpdateDisplay(2);
    if (m_pOther) m_pOther->UpdateDisplay(2);
  }
  cmp->OnSyncItemsEnding();
  return queued;
}

bool CListCtrlOstrelCmpDyn::SyncSelectedItems(int target) {
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  // The state shown with the command may be stale: asked again before writing.
  if (!CanSyncItems(rows, target)) return false;
  return SyncItems(rows, target);
}

void CListCtrlOstrelCmpDyn::OnClearAllPendingUpdates() { OnClearPendingUpdates(size_t(-1)); }
void CListCtrlOstrelCmpDyn::OnClearPendingDeletes() { OnClearPendingUpdates(SYNCITEM_UPDTYPE::Del.GetID()); }
void CListCtrlOstrelCmpDyn::OnClearPendingInserts() { OnClearPendingUpdates(SYNCITEM_UPDTYPE::Ins.GetID()); }
// The argument selects the overload that takes a type, so this is not a recursion.
void CListCtrlOstrelCmpDyn::OnClearPendingUpdates() { OnClearPendingUpdates(SYNCITEM_UPDTYPE::Upd.GetID()); }

// Withdraws pending updates of this side, either all at once or those of one type, and does
// nothing while a save is working on them.
void CListCtrlOstrelCmpDyn::OnClearPendingUpdates(size_t type) {
  CWndOstrelCmpDyn* view = GetCmpDynView();
  COstrelCmpDyn* dyn = view ? view->GetCmpDynView() : nullptr;
  if (!dyn || dyn->IsSaveUpdatesRunning()) return;
  const int side = int(m_nSide & 1);
  if (type == size_t(-1)) {
    dyn->ClearPendingUpdates(side);
  } else if (CDOstrelCmpDyn* d = dyn->GetDoDyn(side)) {
    std::vector<uint64_t> ids;
    // The ids are collected before the first one is withdrawn, because UnsyncItemID may change the
    // list being indexed. If ids 7, 8 and 9 closed up after 7 was removed, index 1 would be 9 and
    // 8 would be missed.
    for (uint64_t i = 0; i < d->GetPendingUpdatesCount(type); ++i) ids.push_back(d->GetPending(type, i));
    for (uint64_t id : ids) dyn->UnsyncItemID(id, side);
  }
  ValidateSelectText();
  Refresh();
}

int32_t CListCtrlOstrelCmpDyn::OnFileRefresh() {
  CWndOstrelCmpDyn* view = GetCmpDynView();
  if (!m_pCmp || !view || !OnUpdateFileRefresh()) return -1;
  // Read before the save, which may alter the engine's state; the flag passed to Refresh has to
  // describe the comparison as the user saw it.
  const bool retrieved = m_pCmp->IsRetrieved();
  // A failed save stops the refresh, so the reload does not go ahead over updates that could not
  // be stored.
  if (view->SaveSilentUpdates(0) < 0) return -1;
  return m_pCmp->Refresh(retrieved ? 0x1 : 0);
}

bool CListCtrlOstrelCmpDyn::OnUpdateFileRefresh() const { return m_pCmp && m_pCmp->AllowRefresh(); }

bool CListCtrlOstrelCmpDyn::OnUpdateClearPendingUpdates(size_t type) const {
  CWndOstrelCmpDyn* view = GetCmpDynView();
  const COstrelCmpDyn* dyn = view ? view->GetCmpDynView() : nullptr;
  // Matches the condition in OnClearPendingUpdates, so the entry is not offered while a save is
  // running.
  if (!dyn || dyn->IsSaveUpdatesRunning()) return false;
  const int side = int(m_nSide & 1);
  return type == size_t(-1) ? dyn->IsUpdatesPending(side) : dyn->IsUpdatesPending(side, type);
}

// The base class holds a general window pointer. The cast gives null for another kind of window or
// for no window, and callers test for that.
CWndOstrelCmpDyn* CListCtrlOstrelCmpDyn::GetCmpDynView() const { return dynamic_cast<CWndOstrelCmpDyn*>(m_pWnd); }

CListCtrlOstrelCmpDBObj::CListCtrlOstrelCmpDBObj(CWndOstrelCmpDBObj* wnd, CDOstrelCmp<TDOstrelCmpDyn>* rowStore,
                                                 uint32_t side)
    : CListCtrlOstrelCmpDyn(wnd, rowStore, side) {}

CWndOstrelCmpDBObj* CListCtrlOstrelCmpDBObj::GetWndCmpDBObj() const { return dynamic_cast<CWndOstrelCmpDBObj*>(m_pWnd); }

COstrelCmpObjAncFcd* CListCtrlOstrelCmpDBObj::GetCmpObjAncFcd() const {
  CWndOstrelCmpDBObj* view = GetWndCmpDBObj();
  return view ? view->GetTop() : nullptr;
}

// Adds the list's own entries to a popup that the base class has prepared. After the insertions
// the lower group reads Refresh, Clear Comparison, separator, Save Rows As, then Save Pending
// Updates As where that applies.
void CListCtrlOstrelCmpDyn::OnPrePopupMenu(wxMenu* menu) {
  CListCtrlOstrelCmp<TDOstrelCmpDyn>::OnPrePopupMenu(menu);
  if (!menu) return;
  size_t at = 0;
  // Recomparing needs compared rows and an engine that is not binding its node.
  if (m_pCmp && !m_pCmp->IsSetActive() && m_pCmp->HasData() && menu->FindChildItem(ID_START, &at) &&
      !menu->FindItem(ID_RECOMPARE))
    menu->Insert(at + 1, ID_RECOMPARE, "&Recompare\tF6");
  InsertSyncMenuItem(menu);
  InsertRefreshMenuItem(menu);
}

COstrelCmpSettings* CListCtrlOstrelCmpSettings::GetCmpSettings() { return dynamic_cast<COstrelCmpSettings*>(m_pCmp); }

bool CListCtrlOstrelCmpSettings::IsDisplayNA() {
  COstrelCmpSettings* s = GetCmpSettings();
  // The subject is asked for only when the engine is a settings engine; for another kind of engine
  // the cast gives null.
  return settingslist::IsDisplayNA(s != nullptr, s && s->GetSubject());
}

void CListCtrlOstrelCmpSettings::GetDisplayNAInfo(std::string& text, wxColour& textColour, wxColour& backColour) {
  text = settingslist::NOT_APPLICABLE;
  textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  backColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

// Finds the list entry for the row's parse type code, or returns -1 when there is no row or the
// stored code is NULL. A warning is recorded as the last message and does not stop the edit; the
// position found is still returned.
int32_t CListCtrlOstrelCmpSettings::SetEditParseTypeCD(const tagTDOstrelCmpSettingsBuf* row,
                                                       const std::vector<std::string>& codes) {
  if (!row || row->parse_type_cd_ind == SQL_NULL_DATA) return -1;
  std::string warning;
  const int32_t at = settingslist::FindParseTypeEntry(codes, row->parse_type_cd, warning);
  if (!warning.empty())
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, warning.c_str(), "Parse Type Code Not Found", 0,
                                 "SetEditParseTypeCD");
  return at;
}

// Hands the edited text to the service pane. Text that is empty after trimming is passed as null
// rather than as an empty string.
int32_t CListCtrlOstrelCmpSettings::OnEndEditInitialValue(const std::string& text) {
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(GetSvcPane());
  COstrelCmpSettings* s = GetCmpSettings();
  CDOstrelCmpSettings* d = s ? s->GetSettingsDo(int(m_nSide)) : nullptr;
  if (!svc || !d) return -1;
  const std::string v = settingslist::TrimEdit(text);
  // The column number is looked up by name in this side's store, so it follows the store's own
  // column order.
  return svc->OnUpInitialValue(v.empty() ? nullptr : v.c_str(), int32_t(d->GetDataObjectCol("initial_value", false)));
}

int32_t CListCtrlOstrelCmpSettings::OnEndEditExt(const std::string& text) {
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(GetSvcPane());
  COstrelCmpSettings* s = GetCmpSettings();
  CDOstrelCmpSettings* d = s ? s->GetSettingsDo(int(m_nSide)) : nullptr;
  if (!svc || !d) return -1;
  const std::string v = settingslist::TrimEdit(text);
  return svc->OnSetExt(v.empty() ? nullptr : v.c_str(), int32_t(d->GetDataObjectCol("ext", false)));
}

// Turns a click on a settings cell into the matching column command. A column without a command, a
// missing pane, or a click that the row, the alt state and the active match tool rule out gives
// -1.
int32_t CListCtrlOstrelCmpSettings::OnSettingsToggle(int32_t row, const char* doCol, bool alt) {
  const COstrelSvcCmpMatchCol* tool = GetSvcMatchCol();
  const bool toolActive = tool && tool->IsActive();
  const int32_t command = settingslist::ClickCommand(doCol);
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(GetSvcPane());
  if (!command || !svc || !settingslist::ClickToggles(row, alt, toolActive)) return -1;
  COstrelCmpSettings* s = GetCmpSettings();
  CDOstrelCmpSettings* d = s ? s->GetSettingsDo(int(m_nSide)) : nullptr;
  // The settings column is the command's property column: the selection
  // rule of the column commands applies to the text-selected settings.
  return svc->OnCpCommand(command, d ? int32_t(d->GetDataObjectCol(doCol, false)) : -1);
}

// The header keeps a reference to its list, so the list must outlive it. The commands run in the
// header, while their enabled state comes from the list.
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
  // This entry must stay first: OnPrePopupMenu inserts the update entry at position 1, directly
  // below it.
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

// The entries depend on which column groups are on display, since text can be selected only in
// columns that are shown. Update columns must also be applicable to the comparison.
void CHeaderCtrlCmpSettings::InsertSelectTextMenu(wxMenu* menu) {
  CWndOstrelCmpSettings* wnd = m_listSettings.GetWndSettings();
  if (!menu || !wnd) return;
  if (wnd->IsShowColComparison()) menu->Append(ID_SELECT_TEXT_COMPARISON, "<Comparison>");
  if (wnd->IsUpdatesApplicable() && wnd->IsShowColUpdate()) menu->Append(ID_SELECT_TEXT_UPDATE, "<Update>");
}

bool CHeaderCtrlCmpSettings::IsDrawItem() {
  CWndOstrelCmpBase* wnd = m_listSettings.GetWndCmpBase();
  // Without a settings engine or a window the horizontal layout is assumed. Side 1 is then not
  // drawn, while side 0 is drawn in each layout.
  const auto type = m_listSettings.GetCmpSettings() && wnd ? wnd->GetDisplayType() : CWndOstrelCmpBase::Horizontal;
  return !(m_nSide == 1 && type == CWndOstrelCmpBase::Horizontal);
}

int32_t CHeaderCtrlCmpSettings::OnLayout() {
  // The base layout runs in both cases; for side 1 in the horizontal layout its height is then
  // replaced by the collapsed one, in keeping with IsDrawItem.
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
// The template's body lives in this source file, so a header for another row type needs its own
// instantiation here to link.
template class CHeaderCtrlDoStat<TDOstrelCmpTree>;

wxMenu* CHeaderCtrlCmpTree::CreatePopupMenu() {
  auto* m = new wxMenu;
  CHeaderCtrlCmpBase::AppendCopySelectFit(m, false);
  m->AppendSeparator();
  m->Append(ID_ADD_REMOVE_FILTER, "Add/Remove");
  return m;
}

int32_t CHeaderCtrlCmpTree::GetSubCounterToolTipText(std::ostream& os, int32_t col, int32_t limit) {
  // m_fnWord turns a column into its filter word, the same step SetRowFilter uses, so tooltip and
  // filter speak of the same rows. If either callback is unset the result is -1.
  return m_fnTip && m_fnWord ? m_fnTip(m_fnWord(col), os, limit) : -1;
}

void CHeaderCtrlCmpTree::SetRowFilter(int32_t col, bool add) {
  // Both callbacks must be set; until then a click on the header filters nothing.
  if (m_fnSet && m_fnWord) m_fnSet(m_fnWord(col), add);
}
