/*
 * Shows a comparison's counts in a property grid: rows and columns that are new, different or the
 * same, a row for each column pair that differs, and per side the pending and applied updates.
 * OnInitWnd builds the categories and their fixed rows; later refreshes look a row up by category
 * and label and write numbers pulled from the engine, with -1 standing for "no number". Rows for
 * column pairs and updated columns come and go with the data, and their windows move to a free
 * list and back instead of being made anew. Filter changes take a separate path that calls
 * UpdateFilterState on the counters and sets no values.
 */
#include "tlymcmpu/grid/propertygridcmp.h"

#include <wx/stattext.h>

#include <type_traits>

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/engine/cmptreeowner.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/grid/cmpmaingridrules.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "tlymcmpu/view/wndcmpcounter.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymmn/workspace/node.h"

using Rules = COstrelCmpMainGridRules;

// The engine pointer is taken from the window once, at construction. Both pointers may be null, so
// the methods test them before use.
CWndOstrelPropertyGridCmp::CWndOstrelPropertyGridCmp(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd)
    : CWndOstrelPropertyGrid(pane), m_pCmp(wnd ? wnd->GetCmpBase() : nullptr), m_pWnd(wnd) {}

// The text is copied into the caller's string and the returned pointer points into it, so it holds
// only while that string lives unchanged.
const char* CWndOstrelPropertyGridCmp::GetClassType(std::string& out) const {
  return (out = m_pWnd ? m_pWnd->GetSyncID().GetCD() : "").c_str();
}

// ---- the main grid -------------------------------------------------------------

namespace {
// A negative count gives an empty text, so -1 shows as blank while 0 shows as "0". Callers rely on
// this to tell "not known" from "none".
std::string Count(int64_t v) { return v < 0 ? std::string() : std::to_string(v); }
}  // namespace

// Adds a row with plain text values. The returned reference points into m_vRows and would dangle
// if a later push_back made the vector grow; OnInitWnd reserves room against that.
CWndOstrelPropertyGridCmpMain::tagRow& CWndOstrelPropertyGridCmpMain::AddRow(uint32_t category, const char* label,
                                                                             bool twoSides) {
  tagRow row;
  row.m_nCategory = category;
  row.m_strLabel = label;
  // The slot of a missing second side stays null, which is how SetRow and GetValueText recognise a
  // one-sided row. The texts are child windows of the grid, so wxWidgets deletes them with it.
  for (int s = 0; s < (twoSides ? 2 : 1); ++s) row.m_pValue[s] = new wxStaticText(this, wxID_ANY, "");
  row.m_nItem = twoSides ? InsertItem(category, label, *row.m_pValue[0], *row.m_pValue[1])
                         : InsertItem(category, label, *row.m_pValue[0]);
  m_vRows.push_back(row);
  return m_vRows.back();
}

// Builds the same kind of row as AddRow, but with counter windows in place of texts. The counters
// are kept as CWndCmpCounter pointers, so SetRow and the filter methods treat row and column
// counters alike.
template <class Counter, class Kind>
CWndOstrelPropertyGridCmpMain::tagRow& CWndOstrelPropertyGridCmpMain::AddCounterRow(uint32_t category,
                                                                                    const char* label,
                                                                                    const Kind& kind,
                                                                                    const Kind* kind2) {
  // The counters are built on the comparison window. Without one the row falls back to texts with
  // the same number of sides, so the label still exists for the lookups that dereference Find
  // unchecked.
  if (!m_pWnd) return AddRow(category, label, kind2 != nullptr);
  tagRow row;
  row.m_nCategory = category;
  row.m_strLabel = label;
  const Kind* kinds[2] = {&kind, kind2};
  for (int s = 0; s < (kind2 ? 2 : 1); ++s) {
    // As the status strip's: a click filters the view by the kind.
    row.m_pCounter[s] = new Counter(m_pWnd, *kinds[s], std::is_same_v<Kind, COUNTER_TYPE_ROW> ? 1 : 0);
    row.m_pCounter[s]->Create(this, wxID_ANY);
  }
  row.m_nItem = kind2 ? InsertItem(category, label, *row.m_pCounter[0], *row.m_pCounter[1])
                      : InsertItem(category, label, *row.m_pCounter[0]);
  m_vRows.push_back(row);
  return m_vRows.back();
}

CWndOstrelPropertyGridCmpMain::tagRow& CWndOstrelPropertyGridCmpMain::AddColRow(const char* label,
                                                                                const COUNTER_TYPE_COL& kind,
                                                                                const COUNTER_TYPE_COL* kind2) {
  return AddCounterRow<CWndCmpColCounter>(m_nCatCols, label, kind, kind2);
}

CWndOstrelPropertyGridCmpMain::tagRow& CWndOstrelPropertyGridCmpMain::AddRowCounterRow(const char* label,
                                                                                       const COUNTER_TYPE_ROW& kind,
                                                                                       const COUNTER_TYPE_ROW* kind2) {
  return AddCounterRow<CWndCmpRowCounter>(m_nCatRows, label, kind, kind2);
}

// Writes to whichever windows the row has: a text gets the formatted number, a counter the raw
// one, -1 included. A value for a side the row lacks is dropped, so one-sided rows can leave v1 at
// its default.
void CWndOstrelPropertyGridCmpMain::SetRow(tagRow& row, int64_t v0, int64_t v1) {
  const int64_t v[2] = {v0, v1};
  for (int s : {0, 1}) {
    if (row.m_pValue[s]) row.m_pValue[s]->SetLabel(Count(v[s]));
    if (row.m_pCounter[s]) row.m_pCounter[s]->SetValue(v[s]);
  }
}

// Rows of all fixed categories share m_vRows, so the category test picks out the Columns rows.
// Rows that fell back to texts have null counters and are passed over.
void CWndOstrelPropertyGridCmpMain::UpdateColFilterState() {
  for (tagRow& r : m_vRows)
    if (r.m_nCategory == m_nCatCols)
      for (CWndCmpCounter* c : r.m_pCounter)
        if (c) c->UpdateFilterState();
}

void CWndOstrelPropertyGridCmpMain::UpdateRowFilterState() {
  for (tagRow& r : m_vRows)
    if (r.m_nCategory == m_nCatRows)
      for (CWndCmpCounter* c : r.m_pCounter)
        if (c) c->UpdateFilterState();
  for (auto& section : m_pUpdates)
    if (section) section->UpdateRowFilterState();
  // An entry gets into m_vDifCols only after AllocDifColItem succeeded, so its counter needs no
  // null test. Pooled counters in m_vDifFree are not touched.
  for (tagDifColItem& d : m_vDifCols) d.m_pCounter->UpdateFilterState();
}

// Only the lowest bit of the side counts, so 2 reads side 0 and 3 reads side 1. A null result
// means an unknown label, a text row or a one-sided row asked for side 1.
CWndCmpCounter* CWndOstrelPropertyGridCmpMain::GetCounter(uint32_t category, const std::string& label,
                                                          int side) const {
  const tagRow* r = Find(category, label);
  return r ? r->m_pCounter[side & 1] : nullptr;
}

// The label alone is not a key: "New", "Different", "Same" and "All" occur under both Rows and
// Columns. Difference-column rows are kept in m_vDifCols and are not found here.
CWndOstrelPropertyGridCmpMain::tagRow* CWndOstrelPropertyGridCmpMain::Find(uint32_t category,
                                                                           const std::string& label) {
  for (tagRow& r : m_vRows)
    if (r.m_nCategory == category && r.m_strLabel == label) return &r;
  return nullptr;
}

const CWndOstrelPropertyGridCmpMain::tagRow* CWndOstrelPropertyGridCmpMain::Find(uint32_t category,
                                                                                 const std::string& label) const {
  return const_cast<CWndOstrelPropertyGridCmpMain*>(this)->Find(category, label);
}

// The order matters: each category must exist before rows are added to it, since the Add helpers
// use the stored category ids, and UpdateInfo comes last because it dereferences the rows it looks
// up by label. A label changed here must also change in the refresh methods.
void CWndOstrelPropertyGridCmpMain::OnInitWnd() {
  CWndOstrelPropertyGridCmp::OnInitWnd();
  // Fifteen fixed rows are added below, 4 under Rows and 11 under Columns, so the vector does not
  // reallocate and the references returned by the Add helpers stay valid.
  m_vRows.reserve(32);
  m_nCatRows = AddCategory(
      [this](std::string& t) -> const char* {
        // The title is computed from the engine's present counts whenever the callback runs, so it
        // needs no update of its own when they change.
        t = m_pCmp ? Rules::GetCatRowsText(m_pCmp->GetItemCount(), m_pCmp->GetFilteredRowCount(),
                                           m_pCmp->GetItemCountBase())
                   : "Rows";
        return t.c_str();
      },
      Rules::IMAGE_ROWS, catOptionDflt);
  {
    using R = COUNTER_TYPE_ROW;
    AddRowCounterRow("New", R::NEW1, &R::NEW2);
    AddRowCounterRow("Different", R::DIF);
    AddRowCounterRow("Same", R::SAME);
    // All rows: a click clears the row filter.
    if (CWndCmpCounter* all = AddRowCounterRow("All", R::RESULT).m_pCounter[0]) all->SetMicroHelp("Clear filter");
  }
  m_nCatCols = AddCategory("Columns", Rules::IMAGE_COLS, catOptionDflt);
  using K = COUNTER_TYPE_COL;
  AddColRow("New", K::NEW1, &K::NEW2);
  AddColRow("Different", K::DIF);
  AddColRow("Same", K::SAME);
  AddColRow("Ignore", K::Ignore);
  AddColRow("Matched", K::MATCHED);
  AddColRow("Key", K::KEY);
  AddColRow("Non key", K::NONKEY1, &K::NONKEY2);
  AddColRow("Hidden", K::HIDDEN1, &K::HIDDEN2);
  AddColRow("Exclude Sel", K::EXCLUDE_SEL1, &K::EXCLUDE_SEL2);
  AddColRow("Exclude Upd", K::EXCLUDE_UPD1, &K::EXCLUDE_UPD2);
  AddColRow("All", K::ALL1, &K::ALL2);
  // A side without an updates section has a null entry. Creating the sections here adds their
  // categories after Columns and before the difference columns.
  for (auto& section : m_pUpdates)
    if (section) section->OnCreate();
  // The category starts hidden; UpdateDifColumns shows it once it holds a row. Its title counts
  // the engine's pairs directly and does not depend on the rows built so far.
  m_nCatDifCols = AddCategory(
      [this](std::string& t) -> const char* {
        const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
        t = Rules::GetCatDifColumnsText(m_pCmp != nullptr, dyn ? uint32_t(dyn->GetDifPairs().size()) : 0);
        return t.c_str();
      },
      Rules::IMAGE_DIF_COLS, catOptionHide);
  UpdateInfo();
}

// For rows that are shown only when they have something to tell: the numbers are set first, then
// Rules::IsShowCountRow decides on visibility from the same two values. An unknown label is
// ignored.
void CWndOstrelPropertyGridCmpMain::ShowCountRow(const char* label, int64_t v0, int64_t v1) {
  tagRow* row = Find(m_nCatCols, label);
  if (!row) return;
  SetRow(*row, v0, v1);
  ShowItem(m_nCatCols, row->m_nItem, Rules::IsShowCountRow(v0, v1));
}

// The reset also removes the difference-column rows. UpdateDifColumns rebuilds only when the
// number of pairs differs from the number of rows, so without the reset a change from two pairs to
// two other pairs would keep the old labels.
void CWndOstrelPropertyGridCmpMain::OnDoChange() {
  ResetCmpCounters();
  UpdateInfo();
}

void CWndOstrelPropertyGridCmpMain::ResetCmpCounters() {
  if (!IsCreated()) return;
  // The unchecked dereference relies on OnInitWnd having added exactly these labels.
  for (const char* l : {"New", "Different", "Same", "All"}) SetRow(*Find(m_nCatRows, l), -1, -1);
  // Only "Different" and "Same" are blanked among the columns, the two that UpdateInfo fills only
  // when there is compared data. The other column counts keep their numbers.
  for (const char* l : {"Different", "Same"}) SetRow(*Find(m_nCatCols, l), -1, -1);
  DeleteDifColumns(false);
}

// With an engine that is not a COstrelCmpDyn the rows keep what they show, unlike the Exclude and
// Ignore refreshes, which pass -1 in that case.
void CWndOstrelPropertyGridCmpMain::RefreshKeyColCounters() {
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  if (!IsCreated() || !dyn) return;
  SetRow(*Find(m_nCatCols, "Key"), dyn->GetColKeyCount());
  SetRow(*Find(m_nCatCols, "Non key"), dyn->GetColNonKeyCount(0), dyn->GetColNonKeyCount(1));
}

void CWndOstrelPropertyGridCmpMain::RefreshExcludeSelCounters() {
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  if (!IsCreated()) return;
  ShowCountRow("Exclude Sel", dyn ? dyn->GetColExcludeSelCount(0) : -1, dyn ? dyn->GetColExcludeSelCount(1) : -1);
}

void CWndOstrelPropertyGridCmpMain::RefreshExcludeUpdCounters() {
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  if (!IsCreated()) return;
  ShowCountRow("Exclude Upd", dyn ? dyn->GetColExcludeUpdCount(0) : -1, dyn ? dyn->GetColExcludeUpdCount(1) : -1);
}

// These counts come from the window's panes and not from the engine, so they need no
// COstrelCmpDyn.
void CWndOstrelPropertyGridCmpMain::OnColHideChanged() {
  if (!IsCreated()) return;
  // The columns each side's pane hides, shown while either hides one.
  ShowCountRow("Hidden", m_pWnd ? m_pWnd->GetHiddenColCount(0) : -1, m_pWnd ? m_pWnd->GetHiddenColCount(1) : -1);
}

void CWndOstrelPropertyGridCmpMain::RefreshIgnoreColCounters() {
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  if (!IsCreated()) return;
  // The pairs whose columns are not compared, as the column settings count them.
  const COstrelCmpSettings* settings = dyn ? dyn->GetSettingsCmp() : nullptr;
  // The largest uint32_t value marks "no settings". It is turned into -1 before widening; cast
  // straight to int64_t it would become 4294967295 and be shown as a real count.
  const uint32_t ignored = settings ? settings->GetRowIgnoreCount() : uint32_t(-1);
  ShowCountRow("Ignore", ignored == uint32_t(-1) ? -1 : int64_t(ignored), -1);
}

// Refills the whole grid from the engine. Row counts and the "Different" and "Same" column counts
// stay blank until the engine has base items; the other column counts need only a COstrelCmpDyn.
void CWndOstrelPropertyGridCmpMain::UpdateInfo() {
  if (!IsCreated()) return;
  COstrelCmpBase* c = m_pCmp;
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(c);
  const bool data = c && c->GetItemCountBase() > 0;
  // Filled by GetRowAllEffectiveCount as a second result, which is not used here.
  uint64_t avail = 0;
  SetRow(*Find(m_nCatRows, "New"), data ? int64_t(c->GetRowNewEffectiveCount(0)) : -1,
         data ? int64_t(c->GetRowNewEffectiveCount(1)) : -1);
  SetRow(*Find(m_nCatRows, "Different"), data ? int64_t(c->GetRowSameDifEffectiveCount(0)) : -1);
  SetRow(*Find(m_nCatRows, "Same"), data ? int64_t(c->GetRowSameDifEffectiveCount(1)) : -1);
  SetRow(*Find(m_nCatRows, "All"), data ? int64_t(c->GetRowAllEffectiveCount(avail)) : -1);
  if (dyn) {
    SetRow(*Find(m_nCatCols, "New"), cmptreeitem::GetColNewCount(dyn, 0), cmptreeitem::GetColNewCount(dyn, 1));
    SetRow(*Find(m_nCatCols, "Different"), data ? int64_t(dyn->GetColSameDifCount(0)) : -1);
    SetRow(*Find(m_nCatCols, "Same"), data ? int64_t(dyn->GetColSameDifCount(1)) : -1);
    SetRow(*Find(m_nCatCols, "All"), dyn->GetResultSetColCount(0), dyn->GetResultSetColCount(1));
    // Matched columns are side 0's columns less its new ones: 12 columns with 3 new give 9. If
    // either number is unknown the row is blank, since 12 - (-1) would give a false 13.
    const int64_t all = dyn->GetResultSetColCount(0);
    const int64_t nw = cmptreeitem::GetColNewCount(dyn, 0);
    SetRow(*Find(m_nCatCols, "Matched"), all >= 0 && nw >= 0 ? all - nw : -1);
  }
  RefreshKeyColCounters();
  RefreshIgnoreColCounters();
  RefreshExcludeSelCounters();
  RefreshExcludeUpdCounters();
  OnColHideChanged();
  for (auto& section : m_pUpdates)
    if (section) section->UpdateInfo();
  UpdateDifColumns();
  Refresh();
}

// Returns -1 when there is no window or it has no display. The window is read at each call, so
// labels that hold a pointer to the finder follow a later change of m_pWnd.
long CCmpDisplayFinder::FindInDisplay(unsigned side, unsigned column, bool select) {
  CDisplayOstrelCmpBase* d = m_pWnd ? m_pWnd->GetDisplay() : nullptr;
  return d ? d->FindInDisplay(side, column, select) : -1;
}

bool CWndOstrelPropertyGridCmpMain::AllocDifColItem(const std::string& label, const tagColPair& pair,
                                                    tagDifColItem& out) {
  if (!m_pWnd) return false;
  // A pooled pair still carries the label, column and item id of its former row, so everything
  // after this branch is set again for reused and new windows alike.
  if (!m_vDifFree.empty()) {
    out = m_vDifFree.back();
    m_vDifFree.pop_back();
  } else {
    // The label gets the address of m_finder, a member of the grid, so the finder must outlive the
    // labels.
    m_finder.m_pWnd = m_pWnd;
    out = tagDifColItem();
    out.m_pLabel = new CWndGridLabelDifCol(&m_finder, this);
    out.m_pCounter = new CWndCmpRowCounterDifCol(m_pWnd, COUNTER_TYPE_ROW::COL_DIF);
    if (!out.m_pLabel->Create(this, wxID_ANY) || !out.m_pCounter->Create(this, wxID_ANY)) return false;
  }
  out.m_strLabel = label;
  out.m_pLabel->SetWindowTextA(label.c_str());
  out.m_pLabel->SetCol(pair.m_aCol[0]);
  out.m_pCounter->SetColPair(pair);
  out.m_nItem = InsertItem(m_nCatDifCols, out.m_pLabel, out.m_pCounter);
  return true;
}

// Deletes the items of the whole category in one call, which works because it holds nothing but
// these rows. The windows go to the pool before the active list is cleared; otherwise their
// pointers would be lost.
void CWndOstrelPropertyGridCmpMain::DeleteDifColumns(bool show) {
  DeleteItem(m_nCatDifCols);
  for (tagDifColItem& r : m_vDifCols) m_vDifFree.push_back(r);
  m_vDifCols.clear();
  ShowCategory(m_nCatDifCols, show);
}

// Without a COstrelCmpDyn the pair list is empty, so any old rows are dropped, neither loop below
// uses dyn, and the category is hidden.
void CWndOstrelPropertyGridCmpMain::UpdateDifColumns() {
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  const std::vector<tagColPair> pairs = dyn ? dyn->GetDifPairs() : std::vector<tagColPair>();
  if (pairs.size() != m_vDifCols.size()) {
    // Rebuilt in the engine's order; the windows are kept for the next rows.
    DeleteDifColumns(false);
    for (const tagColPair& p : pairs) {
      // Either name may be null and is then passed on as an empty string, since std::string must
      // not be built from a null pointer.
      const char* a = dyn->GetResultSetColName(0, p.m_aCol[0]);
      const char* b = dyn->GetResultSetColName(1, p.m_aCol[1]);
      tagDifColItem item;
      if (AllocDifColItem(Rules::GetDifColName(a ? a : "", b ? b : ""), p, item)) m_vDifCols.push_back(item);
    }
  }
  // The count is asked for side 0's column of the pair only. Both bounds are checked because
  // AllocDifColItem can fail and leave fewer rows than pairs.
  for (size_t i = 0; i < m_vDifCols.size() && i < pairs.size(); ++i)
    m_vDifCols[i].m_pCounter->SetValue(int64_t(dyn->GetColDifCount(0, pairs[i].m_aCol[0])));
  ShowCategory(m_nCatDifCols, !m_vDifCols.empty());
}

// The old difference rows go first, so the filter update that follows reaches only the remaining
// counters. OnMainCompareEnded fills the grid again.
void CWndOstrelPropertyGridCmpMain::OnMainCompareStarted() {
  if (!IsCreated()) return;
  DeleteDifColumns(false);
  UpdateRowFilterState();
}

std::string CWndOstrelPropertyGridCmpMain::GetValueText(uint32_t category, const std::string& label) const {
  if (category == m_nCatDifCols)
    for (const tagDifColItem& d : m_vDifCols)
      if (d.m_strLabel == label) return Count(d.m_pCounter->GetValue());
  const tagRow* r = Find(category, label);
  if (!r) return "<none>";
  if (r->m_pCounter[0]) {
    std::string out = Count(r->m_pCounter[0]->GetValue());
    if (r->m_pCounter[1]) out += " " + Count(r->m_pCounter[1]->GetValue());
    return out;
  }
  std::string out = r->m_pValue[0] ? r->m_pValue[0]->GetLabel().utf8_string() : "";
  if (r->m_pValue[1]) out += " " + r->m_pValue[1]->GetLabel().utf8_string();
  return out;
}

bool CWndOstrelPropertyGridCmpMain::IsRowShown(uint32_t category, const std::string& label) const {
  const tagRow* r = Find(category, label);
  return r && IsShowItem(category, r->m_nItem);
}

std::vector<std::string> CWndOstrelPropertyGridCmpMain::GetDifColLabels() const {
  std::vector<std::string> out;
  for (const tagDifColItem& r : m_vDifCols) out.push_back(r.m_strLabel);
  return out;
}

// ---- the updates sections ----------------------------------------------------------

COstrelSvcGridCmpUpdates::COstrelSvcGridCmpUpdates(CWndOstrelPropertyGridCmpMain* grid, CWndOstrelCmpBase* wnd,
                                                   int side)
    : COstrelSvcGridCmp(grid, wnd), m_pMain(grid), m_nSide(side & 1) {}

// Without a comparison window the item comes back with a null counter. OnCreate stores it all the
// same, so the positions UpdateInfo relies on stay right, and the other methods skip it.
COstrelSvcGridCmpUpdates::tagItem COstrelSvcGridCmpUpdates::AddItem(int cat, const COUNTER_TYPE_ROW& kind) {
  tagItem item;
  item.m_strLabel = kind.GetLabel();
  CWndOstrelCmpBase* wnd = GetWndCmpBase();
  if (!wnd) return item;
  // The pending kinds clear their side's pending updates from their popup.
  item.m_pCounter = cat == 0 ? new CWndCmpRowCounterPendingUpdates(wnd, kind, 1, uint32_t(m_nSide))
                             : new CWndCmpRowCounter(wnd, kind, 1);
  item.m_pCounter->Create(m_pMain, wxID_ANY);
  item.m_nItem = m_pMain->InsertItem(m_nCat[cat], item.m_strLabel.c_str(), *item.m_pCounter, 0);
  return item;
}

// Each category has its own pool, because the counter's kind is fixed at construction: a pending
// counter must not turn up under the applied updates.
bool COstrelSvcGridCmpUpdates::AllocUpdColItem(int cat, const std::string& label, uint32_t column,
                                               tagUpdColItem& out) {
  CWndOstrelCmpBase* wnd = GetWndCmpBase();
  if (!wnd) return false;
  std::vector<tagUpdColItem>& free = m_vColFree[cat];
  if (!free.empty()) {
    out = free.back();
    free.pop_back();
  } else {
    m_finder.m_pWnd = wnd;
    out = tagUpdColItem();
    out.m_pLabel = new CWndGridLabelUpdCol(&m_finder, m_pMain);
    out.m_pCounter =
        new CWndCmpRowCounterUpdCol(wnd, cat == 0 ? COUNTER_TYPE_ROW::COL_UPD_PENDING : COUNTER_TYPE_ROW_COL_UPDATED);
    if (!out.m_pLabel->Create(m_pMain, wxID_ANY) || !out.m_pCounter->Create(m_pMain, wxID_ANY)) return false;
  }
  out.m_strLabel = label;
  out.m_pLabel->SetWindowTextA(label.c_str());
  out.m_pLabel->SetCol(unsigned(m_nSide), column);
  out.m_pCounter->SetSideColumn(m_nSide, int(column));
  out.m_nItem = m_pMain->InsertItem(m_nCat[cat], out.m_pLabel, out.m_pCounter, 0);
  return true;
}

// Items are deleted one at a time because the category also holds the update type rows, which must
// stay.
void COstrelSvcGridCmpUpdates::DeleteUpdColumns(int cat) {
  for (tagUpdColItem& item : m_vCols[cat]) {
    m_pMain->DeleteItem(m_nCat[cat], item.m_nItem, 1);
    m_vColFree[cat].push_back(item);
  }
  m_vCols[cat].clear();
}

// A type row is hidden at 0 but never removed, so it can reappear without being rebuilt.
void COstrelSvcGridCmpUpdates::SetItem(int cat, tagItem& item, int64_t count) {
  if (!item.m_pCounter) return;
  item.m_pCounter->SetValue(count);
  m_pMain->ShowItem(m_nCat[cat], item.m_nItem, count != 0);
}

// Side 0 is titled with 1 and side 1 with 2. The categories come first because AddItem inserts
// into m_nCat.
void COstrelSvcGridCmpUpdates::OnCreate() {
  const std::string n = std::to_string(m_nSide + 1);
  m_nCat[0] = m_pMain->AddCategory(("Pending Updates " + n).c_str(), m_nSide ? 16665u : 16650u, catOptionHide);
  m_nCat[1] = m_pMain->AddCategory(("Updated " + n).c_str(), m_nSide ? 16695u : 16680u, catOptionHide);
  using R = COUNTER_TYPE_ROW;
  const bool two = m_nSide == 1;
  // The order is part of the contract with UpdateInfo, which puts the engine's count for type t
  // into entry t: 0 delete, 1 insert, 2 update. The errors follow as entry 3 of the applied
  // category only.
  for (const R* k : {&(two ? R::DELETE2 : R::DELETE1), &(two ? R::INSERT2 : R::INSERT1), &(two ? R::UPDATE2 : R::UPDATE1)})
    m_vItems[0].push_back(AddItem(0, *k));
  for (const R* k : {&(two ? R::DELETED2 : R::DELETED1), &(two ? R::INSERTED2 : R::INSERTED1),
                     &(two ? R::UPDATED2 : R::UPDATED1), &(two ? R::ERROR2 : R::ERROR1)})
    m_vItems[1].push_back(AddItem(1, *k));
}

void COstrelSvcGridCmpUpdates::UpdateInfo() {
  COstrelSvcGridCmp::UpdateInfo();
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  const CDOstrelCmpDyn* d = dyn ? dyn->GetDoDyn(m_nSide) : nullptr;
  // Until OnCreate has run, the category ids are NONE and m_vItems is empty, so the indexing below
  // would run out of range.
  if (!d || m_nCat[0] == CQVWndPropertyGrid::NONE) return;
  for (int cat : {0, 1}) {
    const bool pending = cat == 0;
    for (size_t t = 0; t < 3; ++t)
      SetItem(cat, m_vItems[cat][t], int64_t(pending ? d->GetPendingUpdatesCount(t) : d->GetUpdatedRowCount(t)));
    if (!pending) SetItem(cat, m_vItems[cat][3], int64_t(d->GetUpdatesErrorCount()));
    // One row per column with updates, rebuilt when their number changes.
    std::vector<uint32_t> cols;
    if (pending) d->GetPendingUpdColumns(cols);
    else d->GetUpdatedColumns(cols);
    std::vector<tagUpdColItem>& items = m_vCols[cat];
    // Rows and cols run in parallel: entry i of both stands for the same column, which the count
    // loop below depends on.
    if (items.size() != cols.size()) {
      DeleteUpdColumns(cat);
      for (uint32_t c : cols) {
        const char* name = d->GetResultSetColName(c);
        tagUpdColItem item;
        if (AllocUpdColItem(cat, name ? name : "", c, item)) items.push_back(item);
      }
    }
    for (size_t i = 0; i < items.size() && i < cols.size(); ++i) {
      // The engine call takes 1 for pending and 0 for applied, the reverse of the category index.
      const int64_t count = int64_t(d->GetColUpdCount(pending ? 1 : 0, cols[i]));
      items[i].m_pCounter->SetValue(count);
      m_pMain->ShowItem(m_nCat[cat], items[i].m_nItem, count != 0);
    }
    // Must come after the rows were shown or hidden, as the category's visibility is derived from
    // theirs.
    m_pMain->ShowCategory(m_nCat[cat], m_pMain->SomeItemShow(m_nCat[cat], true));
  }
}

// Only type items can lack a counter; a column row is stored only after AllocUpdColItem succeeded.
void COstrelSvcGridCmpUpdates::UpdateRowFilterState() {
  for (auto& cat : m_vItems)
    for (tagItem& i : cat)
      if (i.m_pCounter) i.m_pCounter->UpdateFilterState();
  for (auto& cat : m_vCols)
    for (tagUpdColItem& c : cat) c.m_pCounter->UpdateFilterState();
}

// Type rows come first, then column rows, each in list order; a column row "Price" with 4 updates
// gives "Price=4".
std::vector<std::string> COstrelSvcGridCmpUpdates::GetShownRows(bool pending) const {
  std::vector<std::string> out;
  const int cat = pending ? 0 : 1;
  for (const tagItem& i : m_vItems[cat])
    if (i.m_pCounter && m_pMain->IsShowItem(m_nCat[cat], i.m_nItem))
      out.push_back(i.m_strLabel + "=" + std::to_string(i.m_pCounter->GetValue()));
  for (const tagUpdColItem& i : m_vCols[cat])
    if (m_pMain->IsShowItem(m_nCat[cat], i.m_nItem))
      out.push_back(i.m_strLabel + "=" + std::to_string(i.m_pCounter->GetValue()));
  return out;
}

COstrelFcd* CWndOstrelPropertyGridCmp::GetFcd() const { return m_pCmp ? m_pCmp->GetFcd() : nullptr; }

// Both outputs are cleared first, so a call without a window leaves nothing from an earlier one.
// The returned reference is the caller's own text.
const std::string& CWndOstrelPropertyGridCmp::GetItemName(int side, std::string& text, ImageInfo& image) const {
  text.clear();
  image = ImageInfo();
  if (!m_pWnd) return text;
  tagTitleInfo info;
  m_pWnd->GetTitleInfo(unsigned(side & 1), info);
  info.GetDisplayString(text);
  const NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr;
  if (node && node->IsCmpRootOpen() && info.m_nDBMSImage >= 0)
    image = ImageInfo(uint32_t(info.m_nDBMSImage), 0);
  else
    image = info.m_image;
  return text;
}
