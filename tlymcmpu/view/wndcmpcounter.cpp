/*
 * Turns clicks and menu commands on the counters into filter changes, and supplies their tooltip
 * texts. For comparison counters a mouse button goes through OnClick, which has the action chosen
 * and then calls the derived counter's InvertFilter or ProcessFilterClick; these pass a mask,
 * column or column pair to the view. Object counters of a tree take a shorter path straight to
 * their owner. Column counters also own one settings service per side, which builds the submenus
 * and carries out their commands. Counters check for a missing view or comparison before using it.
 */
#include "tlymcmpu/view/wndcmpcounter.h"

#include <wx/menu.h>

#include <sstream>

#include "tlymcom/options/ostreloption.h"

#include "qvcom/base/qvformat.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/cmplist/paneostrelcmp.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"

using namespace cmpview;

namespace {
constexpr const char* kFilterRows = "Filter rows";
constexpr const char* kFilterColumns = "Filter columns";
}  // namespace

// ---- the comparison counter -----------------------------------------------------------

CWndCmpCounter::CWndCmpCounter(CWndOstrelCmpBase* view, const COUNTER_TYPE& kind, uint32_t flags)
    : CWndCounter(kind), m_pView(view), m_nFlags(flags) {}

COstrelCmpDyn* CWndCmpCounter::GetCmpDyn() const { return m_pView ? m_pView->GetCmpDyn() : nullptr; }

void CWndCmpCounter::OnLButtonUp(bool ctrl) { OnClick(MouseButton::Left, ctrl); }
void CWndCmpCounter::OnMButtonUp() { OnClick(MouseButton::Middle, false); }

// The choice of action lives in GetCounterClickAction; this method only carries it out. Passing
// AllowFilter in means that one override per counter class governs its clicks.
void CWndCmpCounter::OnClick(MouseButton button, bool ctrl) {
  // The base calls this only for a button pressed on this counter.
  switch (GetCounterClickAction(button, ctrl, true, AllowFilter(), IsFilteredKind())) {
    case CounterAction::Invert:
      InvertFilter();
      break;
    case CounterAction::Add:
      ProcessFilterClick(true);
      break;
    case CounterAction::Set:
      ProcessFilterClick(false);
      break;
    case CounterAction::None:
      break;
  }
}

// ---- rows ----------------------------------------------------------------------------------

CWndCmpRowCounter::CWndCmpRowCounter(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind, uint32_t flags)
    : CWndCmpCounter(view, kind, flags), m_kindRow(kind) {
  SetMicroHelp(kFilterRows);
}

bool CWndCmpRowCounter::AllowFilter() const {
  CWndOstrelCmpBase* view = GetView();
  COstrelCmpBase* cmp = view ? view->GetCmpBase() : nullptr;
  if (!cmp || !m_kindRow.IsList()) return false;
  // A counter of the filtered rows is clicked to invert the filter, so it asks whether inverting
  // is allowed instead of whether a filter may be set.
  if (IsFilteredKind()) return cmp->AllowInvertRowFilter();
  return view->AllowRowFilter();
}

void CWndCmpRowCounter::ProcessFilterClick(bool add) {
  // The flag 1 adds this kind's mask to the filter in force, 0 sets it in place of that filter.
  if (CWndOstrelCmpBase* view = GetView()) view->SetRowFilter(m_kindRow.GetFilterMask(), add ? 1u : 0u);
}

void CWndCmpRowCounter::InvertFilter() {
  if (CWndOstrelCmpBase* view = GetView()) view->InvertRowFilter();
}

void CWndCmpRowCounter::OnAddRemoveFilter() {
  CWndOstrelCmpBase* view = GetView();
  // Asks the view directly, so the invert permission that AllowFilter checks for a filtered kind
  // plays no part here.
  if (view && view->AllowRowFilter()) view->SetRowFilter(m_kindRow.GetFilterMask(), 1u);
}

bool CWndCmpRowCounter::IsPartialCount() const {
  CWndOstrelCmpBase* view = GetView();
  COstrelCmpBase* cmp = view ? view->GetCmpBase() : nullptr;
  // Only the RESULT kind can be marked partial; other kinds give false even while the results are
  // incomplete.
  return cmp && m_kindRow.Is(COUNTER_TYPE_ROW::RESULT) && cmp->IsPartialResults();
}

bool CWndCmpRowCounter::IsPartOfFilter() const {
  CWndOstrelCmpBase* view = GetView();
  COstrelCmpBase* cmp = view ? view->GetCmpBase() : nullptr;
  return cmp && cmp->IsPartRowFilter(m_kindRow.GetFilterMask());
}

bool CWndCmpRowCounter::IsShowFilterIndicator() const {
  CWndOstrelCmpBase* view = GetView();
  COstrelCmpBase* cmp = view ? view->GetCmpBase() : nullptr;
  if (!cmp) return false;
  // The indicator is dropped when a companion that is in the filter shares a bit with this
  // counter's mask. For mask 6, companion 2 shares bit 2 and hides it, while companion 8 shares
  // nothing and does not.
  for (uint32_t c : m_setCompanions)
    if (cmp->IsPartRowFilter(c) && (c & m_kindRow.GetFilterMask())) return false;
  return true;
}

int64_t CWndCmpRowCounter::GetCounterToolTipText(std::ostream& out, uint32_t maxLines) {
  CWndOstrelCmpBase* view = GetView();
  COstrelCmpBase* cmp = view ? view->GetCmpBase() : nullptr;
  if (!cmp) return -1;
  // The text goes to a local stream first because its lines must be counted before returning.
  std::ostringstream lines;
  cmp->GetRowCounterToolTipText(m_kindRow.GetFilterMask(), lines, maxLines);
  const std::string s = lines.str();
  out << s;
  int64_t n = 0;
  for (char ch : s) n += ch == '\n';
  // A last line without a newline still counts: "a\nb" gives 1 + 1 and "a\nb\n" gives 2 + 0, both
  // 2. The empty test comes first since back() needs a character. -1 above means no comparison, 0
  // no text.
  return s.empty() ? 0 : n + (s.back() != '\n');
}

// ---- columns -----------------------------------------------------------------------------------

// ---- the counters' column-property services ------------------------------------------------------

void CCmpCounterSvcDeleter::operator()(COstrelSvcPaneCmp* svc) const { delete svc; }

namespace {
IPaneOstrelCmp* PaneOf(CWndOstrelCmpBase* view, int side) {
  // The result is null both when the view has no such pane and when the pane does not implement
  // the interface.
  return view ? dynamic_cast<IPaneOstrelCmp*>(view->GetPaneWnd(unsigned(side))) : nullptr;
}

void CollectIds(const wxMenu& menu, std::set<int>& out) {
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    // A submenu adds the ids of its entries but not its own, so the set holds just what can arrive
    // as a command.
    if (item->IsSubMenu()) CollectIds(*item->GetSubMenu(), out);
    else if (!item->IsSeparator()) out.insert(item->GetId());
  }
}
}  // namespace

namespace cmpcounter {

// Adds one submenu per side and records in ids which commands each side offers. OnSettingsCommand
// looks ids up in these sets, so it needs this call before it.
void AppendSettingsMenus(wxMenu* menu, const CmpCounterSvcPtr (&svc)[2], std::set<int> (&ids)[2]) {
  if (!menu) return;
  menu->AppendSeparator();
  for (int s : {0, 1}) {
    // Emptied on each build, so that commands from an earlier menu are not taken for current ones.
    ids[s].clear();
    auto* sub = new wxMenu;
    sub->Append(s ? cpmenu::ID_CP_SIDE1 : cpmenu::ID_CP_SIDE0, "Cmp Properties");
    sub->AppendSeparator();
    sub->Append(cpmenu::ID_FILTER_SETTINGS, "Filter Settings On Column Name");
    if (svc[s]) {
      svc[s]->BuildCpMenu(sub);
      sub->Enable(cpmenu::ID_FILTER_SETTINGS, svc[s]->OnUpdateFilterSettingsOnColumnName().m_bEnable);
    }
    // Runs after BuildCpMenu so that the entries the service adds are recorded too.
    CollectIds(*sub, ids[s]);
    // The parent menu takes ownership of sub here, so it is not deleted in this function.
    menu->AppendSubMenu(sub, s ? "Comparison Settings 2" : "Comparison Settings 1");
  }
}

// Returns the side whose service carried out the command. -1 means that no side with a service
// lists the id, or that the service did not handle it.
int OnSettingsCommand(int id, const CmpCounterSvcPtr (&svc)[2], const std::set<int> (&ids)[2]) {
  for (int s : {0, 1})
    if (ids[s].count(id) && svc[s]) return svc[s]->OnCpMenuCommand(id) ? s : -1;
  return -1;
}

}  // namespace cmpcounter

CWndCmpColCounter::CWndCmpColCounter(CWndOstrelCmpBase* view, const COUNTER_TYPE_COL& kind, uint32_t flags)
    : MXWndCmpColCounter<CWndCmpCounter>(view, kind, flags), m_kindCol(kind) {
  SetMicroHelp(kFilterColumns);
  // Each side's commands act on every column the counter counts there.
  for (int s : {0, 1}) {
    auto* svc = new COstrelSvcPaneCmpColCounter(view, PaneOf(view, s), kind);
    // The columns are looked up when the service asks, not when the counter is built, so the list
    // matches the comparison of that moment. It captures the view rather than the counter, so the
    // view must outlive the service.
    svc->SetLister([view](uint32_t side, uint16_t mask) {
      std::vector<uint64_t> ids;
      COstrelCmpDyn* dyn = view ? view->GetCmpDyn() : nullptr;
      std::vector<int64_t> indexes, columns;
      COstrelCmpDyn::SettingsRow *row = nullptr, *other = nullptr;
      bool missing = false;
      const PlaceHolderType* placeHolder = nullptr;
      // The call fills several outputs of which only ids is wanted; without a comparison the list
      // stays empty.
      if (dyn) dyn->GetSettingsColInfo(mask, int(side), indexes, ids, columns, row, other, missing, placeHolder);
      return ids;
    });
    // The smart pointer takes ownership and frees the service through CCmpCounterSvcDeleter.
    m_pSvc[s].reset(svc);
  }
}

uint16_t CWndCmpColCounter::GetColMask() const { return m_kindCol.GetMask(); }

bool CWndCmpColCounter::AllowFilter() const {
  CWndOstrelCmpBase* view = GetView();
  return view && m_kindCol.IsList() && view->AllowColFilter();
}

void CWndCmpColCounter::ProcessFilterClick(bool add) {
  if (CWndOstrelCmpBase* view = GetView()) view->SetColFilter(GetColMask(), add ? kColFilterAdd : 0);
}

void CWndCmpColCounter::InvertFilter() {
  if (CWndOstrelCmpBase* view = GetView()) view->InvertColFilter();
}

void CWndCmpColCounter::OnAddRemoveFilter() {
  // Permission is checked again because a command reaches this method without passing through
  // OnClick.
  if (AllowFilter()) ProcessFilterClick(true);
}

bool CWndCmpColCounter::IsPartOfFilter() const {
  CWndOstrelCmpBase* view = GetView();
  return view && view->IsPartColFilter(GetColMask());
}

bool CWndCmpColCounter::IsToolTipTextApplicable() const {
  // A kind that is not a list still has a tooltip when its mask has one of the top four bits:
  // 0x2001 & 0xF000 is 0x2000 and passes, 0x0011 gives 0 and does not. NoMask is ruled out before
  // the bits are looked at.
  return m_kindCol.IsList() || (GetColMask() != COUNTER_TYPE_COL::NoMask && (GetColMask() & 0xF000));
}

int64_t CWndCmpColCounter::GetCounterToolTipText(std::ostream& out, uint32_t maxLines) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  if (!dyn) return -1;
  // The comparison writes into a string and counts by itself, so the text is copied to the stream
  // and its number returned as is.
  std::string text;
  const int64_t n = dyn->GetColCounterToolTipText(GetColMask(), text, int64_t(maxLines));
  out << text;
  return n;
}

// ---- rows that differ in a column pair --------------------------------------------------------------

CWndCmpRowCounterDifCol::CWndCmpRowCounterDifCol(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind)
    : MXWndCmpColCounter<CWndCmpRowCounter>(view, kind, 0u) {
  // Both columns start as 4294967295, the unsigned form of -1, until SetColPair names a pair.
  m_colPair.m_aCol[0] = m_colPair.m_aCol[1] = uint32_t(-1);
  for (int s : {0, 1}) m_pSvc[s].reset(new COstrelSvcPaneCmpDifCol(view, PaneOf(view, s)));
}

// The services keep their own column number, so the pair must be changed through here; setting
// m_colPair alone would leave their commands on the old column.
void CWndCmpRowCounterDifCol::SetColPair(const tagColPair& pair) {
  m_colPair = pair;
  for (int s : {0, 1})
    if (auto* svc = dynamic_cast<COstrelSvcPaneCmpDifCol*>(m_pSvc[s].get())) svc->SetColumn(int32_t(pair.m_aCol[s]));
}

void CWndCmpRowCounterDifCol::ProcessFilterClick(bool add) {
  CWndOstrelCmpBase* view = GetView();
  if (!view) return;
  // Filters by the column pair rather than by the kind's mask. The display step that follows uses
  // side 0's column and is skipped when the view has no display.
  view->SetRowFilter(m_colPair, add);
  if (CDisplayOstrelCmpBase* d = view->GetDisplay()) d->FindInDisplay(0, m_colPair.m_aCol[0], true);
}

void CWndCmpRowCounterDifCol::OnAddRemoveFilter() {
  if (AllowFilter()) ProcessFilterClick(true);
}

bool CWndCmpRowCounterDifCol::IsPartOfFilter() const {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return dyn && dyn->IsPartRowFilter(m_colPair);
}

int64_t CWndCmpRowCounterDifCol::GetCounterToolTipText(std::ostream& out, uint32_t maxLines) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  return dyn ? dyn->GetRowCounterToolTipText(m_colPair, out, maxLines) : -1;
}

// The result is the caller's own string, emptied first, so it holds no old text when there is no
// comparison or no column on side 0.
const std::string& CWndCmpRowCounterDifCol::GetUniqueValToolTip(std::string& text) const {
  text.clear();
  COstrelCmpDyn* dyn = GetCmpDyn();
  if (!dyn || m_colPair.m_aCol[0] == tagColPair::None) return text;
  std::ostringstream out;
  // A value cut short in the counter is put in full at the top, with a blank line before the
  // column's own text.
  if (IsUniqueCut()) out << GetUniqueValue() << "\n\n";
  dyn->GetColUniqueToolTipText(0, m_colPair.m_aCol[0], out, COstrelOption::Get().GetTooltipMaxLineCount(this, false));
  text = out.str();
  return text;
}

// ---- pending updates of a side -----------------------------------------------------------------------

CWndCmpRowCounterPendingUpdates::CWndCmpRowCounterPendingUpdates(CWndOstrelCmpBase* view,
                                                                 const COUNTER_TYPE_ROW& kind, uint32_t flags,
                                                                 uint32_t side)
    : CWndCmpRowCounter(view, kind, flags), m_nSide(side & 1) {}

// The kinds of both sides fold into two flags, insert and delete. A kind that is neither passes
// false twice, which is the third case GetPendingClearCommand can see.
int CWndCmpRowCounterPendingUpdates::GetClearCommand() const {
  const COUNTER_TYPE_ROW& k = GetRowKind();
  return GetPendingClearCommand(k.Is(COUNTER_TYPE_ROW::INSERT1) || k.Is(COUNTER_TYPE_ROW::INSERT2),
                                k.Is(COUNTER_TYPE_ROW::DELETE1) || k.Is(COUNTER_TYPE_ROW::DELETE2));
}

std::string CWndCmpRowCounterPendingUpdates::GetClearText() const {
  // The ampersand makes e the access key; a label of Inserts shows as "Clear Pending Inserts".
  return QVFormatMessage("Cl&ear Pending %1!s!", {GetRowKind().GetLabel()});
}

void CWndCmpRowCounterPendingUpdates::OnPrePopupMenu(wxMenu* menu) {
  if (menu) menu->Append(GetClearCommand(), QVWx(GetClearText()));
}

bool CWndCmpRowCounterPendingUpdates::RouteToPane(int id) {
  CWndOstrelCmpBase* view = GetView();
  wxWindow* pane = view ? view->GetPaneWnd(m_nSide) : nullptr;
  // Only commands 1515 to 1517 are passed on. For other ids, or without a pane, false tells the
  // caller that nothing was handled.
  if (!pane || id < 1515 || id > 1517) return false;
  wxCommandEvent cmd(wxEVT_MENU, id);
  // The counter is named as the source, and the event is processed before the call returns, so its
  // result says whether the pane handled it.
  cmd.SetEventObject(this);
  return pane->ProcessWindowEvent(cmd);
}

// ---- rows of a column of a side --------------------------------------------------------------------------

CWndCmpRowCounterUpdCol::CWndCmpRowCounterUpdCol(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind)
    : CWndCmpRowCounter(view, kind, 0u) {}

void CWndCmpRowCounterUpdCol::ProcessFilterClick(bool add) {
  CWndOstrelCmpBase* view = GetView();
  // A negative side or column means none is set. The test must precede the casts below, which
  // would turn -1 into 4294967295.
  if (!view || m_nSide < 0 || m_nColumn < 0) return;
  if (CDisplayOstrelCmpBase* d = view->GetDisplay()) d->FindInDisplay(unsigned(m_nSide), unsigned(m_nColumn), true);
  view->SetRowFilter(m_nSide, uint32_t(m_nColumn), add);
}

void CWndCmpRowCounterUpdCol::OnAddRemoveFilter() {
  if (AllowFilter()) ProcessFilterClick(true);
}

bool CWndCmpRowCounterUpdCol::IsPartOfFilter() const {
  COstrelCmpDyn* dyn = GetCmpDyn();
  // The sign tests guard the cast here as well, so an unset column is never part of the filter.
  return dyn && GetRowKind().IsList() && m_nSide >= 0 && m_nColumn >= 0 &&
         dyn->IsPartRowFilter(m_nSide, uint32_t(m_nColumn));
}

int64_t CWndCmpRowCounterUpdCol::GetCounterToolTipText(std::ostream& out, uint32_t maxLines) {
  COstrelCmpDyn* dyn = GetCmpDyn();
  // An unset side or column is reported as -1, the same as a missing comparison.
  if (!dyn || m_nSide < 0 || m_nColumn < 0) return -1;
  return dyn->GetRowCounterToolTipText(m_nSide, uint32_t(m_nColumn), out, maxLines);
}

// ---- objects of a comparison tree -------------------------------------------------------------------------

CWndCmpObjCounter::CWndCmpObjCounter(CWndOstrelBase* owner, const COUNTER_TYPE& kind, uint32_t mask, uint32_t)
    : CWndCounter(kind), m_pOwner(owner), m_nMask(mask) {
  SetMicroHelp(kFilterRows);
}

// The owner is any CWndOstrelBase, not a comparison view, and there is no invert case: a click
// either sets or adds.
bool CWndCmpObjCounter::AllowFilter() const { return m_pOwner && GetCounterType().IsList() && m_pOwner->AllowRowFilter(); }

void CWndCmpObjCounter::OnLButtonUp(bool ctrl) {
  // Ctrl adds the mask to the filter and a plain click replaces it; the middle button below adds
  // without Ctrl.
  if (AllowFilter()) ProcessFilterClick(ctrl);
}

void CWndCmpObjCounter::OnMButtonUp() {
  if (AllowFilter()) ProcessFilterClick(true);
}

void CWndCmpObjCounter::ProcessFilterClick(bool add) {
  // The mask was fixed at construction, so a counter filters by the same objects for its whole
  // life.
  if (m_pOwner) m_pOwner->SetRowFilter(m_nMask, add ? 1u : 0u);
}

void CWndCmpObjCounter::OnAddRemoveFilter() {
  if (AllowFilter()) ProcessFilterClick(true);
}

bool CWndCmpObjCounter::IsPartOfFilter() const {
  COstrelBase* item = m_pOwner ? m_pOwner->GetBase() : nullptr;
  return item && item->IsPartRowFilter(m_nMask);
}

int64_t CWndCmpObjCounter::GetCounterToolTipText(std::ostream& out, uint32_t maxLines) {
  COstrelBase* item = m_pOwner ? m_pOwner->GetBase() : nullptr;
  if (!item) return -1;
  std::ostringstream lines;
  item->GetRowCounterToolTipText(m_nMask, lines, maxLines);
  out << lines.str();
  // Gives 1 for text of any length, so the result tells whether there is a tooltip and must not be
  // read as a number of lines.
  return lines.str().empty() ? 0 : 1;
}
