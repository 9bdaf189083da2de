/*
 * Builds the property grid page where a user views and edits the settings of a comparison: inline
 * mode, buffers, order, keep limits, right trim, timestamp precision and shared settings. The grid
 * window creates up to two sections and routes combo box events, edit ends and idle updates to
 * them. In the inline section a pick or typed number becomes a value, Store writes it to the
 * comparison, and a change is announced through the view or, without one, the application facade.
 * Refill then reads the stored values back, so the comparison stays the source of what the boxes
 * show. OnCreate has to make the boxes before UpdateInfo can fill them.
 */
#include "tlymcmpu/grid/propertygridcmpadvanced.h"

#include <utility>
#include <vector>

#include "qvcom/base/qvcounter.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/grid/gridchoicebox.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/vocabmsg.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/base/decimalsmath.h"
#include "tlymrdo/base/inlinetype.h"

namespace advgrid {

using Inline = COstrelSvcGridCmprsnInline;
using Codes = std::vector<std::pair<std::string, std::string>>;

std::string GroupedNumber(int64_t n) {
  std::string s;
  return GroupDigits(s, n);
}

// Returns null while no facade exists, so callers have to test the result, as Changed does.
COstrelAppFcd* App() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr; }

// Copies code and label of the given constants into pairs, keeping the order of the list. Choices
// builds a box from such a list and OnChoice reads the selection back with the same one.
template <class T>
Codes CodesOf(std::initializer_list<const T*> values) {
  Codes out;
  for (const T* v : values) out.emplace_back(v->GetCD(), v->GetLabel());
  return out;
}

// The list is built on the first call, not at program start, so it doesn't depend on the
// INLINETYPE constants of another source file being initialised earlier. The three lists below
// work the same way.
const Codes& InlineCodes() {
  static const Codes c = CodesOf<INLINETYPE>({&INLINETYPE::Yes, &INLINETYPE::No, &INLINETYPE::Safe});
  return c;
}
const Codes& OrderByCodes() {
  static const Codes c = CodesOf<ORDER_BY_CLAUSE>({&ORDER_BY_CLAUSE::Yes, &ORDER_BY_CLAUSE::No, &ORDER_BY_CLAUSE::Custom});
  return c;
}
const Codes& RTrimCodes() {
  static const Codes c = CodesOf<RTRIM>({&RTRIM::PerColumn, &RTRIM::All});
  return c;
}
const Codes& MathCodes() {
  static const Codes c = CodesOf<DECIMALS_MATH>({&DECIMALS_MATH::Round, &DECIMALS_MATH::Truncate});
  return c;
}

// The default branch hands out the math codes for number boxes too, so ask IsCoded first, as
// OnChoice does.
const Codes& CodesFor(Inline::BOX box) {
  switch (box) {
    case Inline::B_INLINE: return InlineCodes();
    case Inline::B_ORDERBY0:
    case Inline::B_ORDERBY1: return OrderByCodes();
    case Inline::B_RTRIM0:
    case Inline::B_RTRIM1: return RTrimCodes();
    default: return MathCodes();
  }
}

// Decides whether a selection is read as a code or as a number. A new coded box must be added both
// here and in CodesFor; otherwise OnChoice would read it with ReadNumeric.
bool IsCoded(Inline::BOX box) {
  return box == Inline::B_INLINE || box == Inline::B_ORDERBY0 || box == Inline::B_ORDERBY1 ||
         box == Inline::B_RTRIM0 || box == Inline::B_RTRIM1 || box == Inline::B_MATH;
}

// Puts the special entry first with the value -1, then one entry per number. With noneForZero, the
// values {0, 10} after TEXT_ALL give TEXT_ALL = -1, "None" = 0 and "10" = 10. Without it a zero
// would appear as a plain number.
std::vector<tagGridEntry> Numbers(const char* first, std::initializer_list<int64_t> values, bool noneForZero) {
  std::vector<tagGridEntry> out{{first, -1, false}};
  for (int64_t v : values) out.push_back({v == 0 && noneForZero ? "None" : GroupedNumber(v), intptr_t(v), false});
  return out;
}

// Words an inherited keep limit as the list does: -1 gives "All", 0 gives "None", and 5000 is
// shown with digit grouping.
std::string LimitText(int64_t v) { return v == -1 ? "All" : v == 0 ? "None" : GroupedNumber(v); }

// The typed-value messages of the number rows.
struct tagTypedText {
  const char* caption;
  const char* invalidChars;
  const char* notNumber;
  // Null for the keep limits, because 0 is a valid limit there and is offered as "None". The two
  // buffer texts ask for a number greater than zero.
  const char* zero;
};
const tagTypedText kBuffersText = {
    "Invalid Buffers Number",
    "Please enter a valid number for buffers or leave blank to use default\n\nThe following characters are not "
    "valid: %1!s!",
    "Please enter a valid buffers number or leave blank to use default",
    "Please enter a number greater than zero for number of buffers or leave blank to use default"};
const tagTypedText kBufSizeText = {
    "Invalid Buffer Size",
    "Please enter a valid number for buffer size or leave blank to use default\n\nThe following characters are not "
    "valid: %1!s!",
    "Please enter a valid buffer size number or leave blank to use default",
    "Please enter a number greater than zero for buffer size or leave blank to use default"};
const tagTypedText kKeepText = {"Invalid Keep Row Limit",
                                "Please enter limit number for rows to keep\n\nThe following characters are not "
                                "valid: %1!s!",
                                "Please enter limit number for rows to keep", nullptr};

}  // namespace advgrid

using namespace advgrid;

// ---- the inline-settings section --------------------------------------------------------------

COstrelSvcGridCmprsnInline::COstrelSvcGridCmprsnInline(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd,
                                                       COstrelCmpTree* tree)
    : COstrelSvcGrid(grid), m_pCmp(wnd ? wnd->GetCmpBase() : nullptr), m_pTree(tree), m_pWnd(wnd) {
  // Only the objects are made here; their windows follow in OnCreate. Until then a box has no
  // handle, and Refill leaves it alone.
  for (auto& box : m_aBox) box = std::make_unique<CQVComboBoxGrid>();
}

COstrelSvcGridCmprsnInline::~COstrelSvcGridCmprsnInline() {
  for (auto& box : m_aBox) box.reset();
}

COstrelSvcGridCmprsnInline::BOX COstrelSvcGridCmprsnInline::GetBox(int id) {
  // The position in this table is the BOX value, so the order must match the enum exactly. With
  // two ids swapped, a pick in one box would be stored as the setting of the other.
  static constexpr int kIds[B_COUNT] = {ID_INLINE, ID_ORDERBY0, ID_ORDERBY1, ID_BUFFERS, ID_BUFSIZE,
                                        ID_NEW0,   ID_NEW1,     ID_DIF,      ID_SAME,    ID_RTRIM0,
                                        ID_RTRIM1, ID_DECIMALS, ID_MATH};
  for (int b = 0; b < B_COUNT; ++b)
    if (kIds[b] == id) return BOX(b);
  // B_COUNT means that the id belongs to none of these boxes. Callers must test for it before
  // using the result as an index.
  return B_COUNT;
}

// The boxes of a pair, such as B_NEW0 and B_NEW1, sit in one grid row and so return the same item.
uint32_t COstrelSvcGridCmprsnInline::GetItem(BOX box) const {
  switch (box) {
    case B_INLINE: return m_nItemInline;
    case B_BUFFERS: return m_nItemBuffers;
    case B_BUFSIZE: return m_nItemBufSize;
    case B_ORDERBY0:
    case B_ORDERBY1: return m_nItemOrderBy;
    case B_NEW0:
    case B_NEW1: return m_nItemNew;
    case B_DIF: return m_nItemDif;
    case B_SAME: return m_nItemSame;
    case B_RTRIM0:
    case B_RTRIM1: return m_nItemRTrim;
    case B_DECIMALS: return m_nItemDecimals;
    default: return m_nItemMath;
  }
}

// Creates the box windows first and then inserts them as rows. The first category comes from the
// caller, the other three are added here. The result is -1 if the grid is missing or a window
// can't be created, and 0 on success.
int COstrelSvcGridCmprsnInline::OnCreate(uint32_t category, bool orderBy) {
  if (!m_pGrid) return -1;
  m_nCatInline = category;
  m_bOrderBy = orderBy;
  m_nCatKeep = AddCategory("Keep Row Limits", uint32_t(-1), catOptionDflt);
  // Boxes with the read-only style allow picks from the list alone. The others can also be typed
  // into, and their text goes through TypedEnd. Decimals is numeric but read-only, which is why
  // OnEditEnd doesn't list it.
  const long list = wxCB_READONLY | wxVSCROLL | wxTAB_TRAVERSAL;
  const long edit = wxVSCROLL | wxTAB_TRAVERSAL;
  struct Make {
    BOX box;
    int id;
    long style;
    int limit;
  };
  const Make makes[] = {{B_INLINE, ID_INLINE, list, 0},       {B_BUFFERS, ID_BUFFERS, edit, 3},
                        {B_BUFSIZE, ID_BUFSIZE, edit, 10},    {B_ORDERBY0, ID_ORDERBY0, list, 0},
                        {B_ORDERBY1, ID_ORDERBY1, list, 0},   {B_NEW0, ID_NEW0, edit, 10},
                        {B_NEW1, ID_NEW1, edit, 10},          {B_DIF, ID_DIF, edit, 10},
                        {B_SAME, ID_SAME, edit, 10},          {B_RTRIM0, ID_RTRIM0, list, 0},
                        {B_RTRIM1, ID_RTRIM1, list, 0},       {B_DECIMALS, ID_DECIMALS, list, 0},
                        {B_MATH, ID_MATH, list, 0}};
  for (const Make& m : makes) {
    // The two Order By boxes then stay without a window and their row isn't inserted. Refill skips
    // a box without a handle, so RefreshInline can still name them.
    if (!orderBy && (m.box == B_ORDERBY0 || m.box == B_ORDERBY1)) continue;
    if (!m_aBox[m.box]->Create(m_pGrid, m.id, wxDefaultPosition, wxSize(20, 300), m.style)) return -1;
    // No length limit on the edit part: the toolkit would then refuse to
    // show a longer entry; typed numbers are checked when the edit ends.
    (void)m.limit;
  }
  const uint32_t show = CQVWndPropertyGrid::IIF_SHOW;
  m_nItemInline = InsertItem(category, "Inline", *m_aBox[B_INLINE], show);
  m_nItemBuffers = InsertItem(category, "Buffers", *m_aBox[B_BUFFERS], show);
  m_nItemBufSize = InsertItem(category, "Buffer Size", *m_aBox[B_BUFSIZE], show);
  if (orderBy) m_nItemOrderBy = InsertItem(category, "Order By", *m_aBox[B_ORDERBY0], *m_aBox[B_ORDERBY1], show);
  m_nItemNew = InsertItem(m_nCatKeep, "New", *m_aBox[B_NEW0], *m_aBox[B_NEW1], show);
  m_nItemDif = InsertItem(m_nCatKeep, "Different", *m_aBox[B_DIF], show);
  m_nItemSame = InsertItem(m_nCatKeep, "Same", *m_aBox[B_SAME], show);
  m_nCatSQLChar = AddCategory("SQL Char", IMAGE_SQLCHAR, catOptionDflt);
  m_nItemRTrim = InsertItem(m_nCatSQLChar, "Right Trim", *m_aBox[B_RTRIM0], *m_aBox[B_RTRIM1], show);
  m_nCatTsPrec = AddCategory("Timestamp Precision", IMAGE_TSPREC, catOptionDflt);
  m_nItemDecimals = InsertItem(m_nCatTsPrec, "Decimals", *m_aBox[B_DECIMALS], show);
  m_nItemMath = InsertItem(m_nCatTsPrec, "Math", *m_aBox[B_MATH], show);
  return 0;
}

// Builds the entries of one box from the comparison's current values: the fixed list, the own
// value, and the inherited value where inheritance applies. Without a comparison the result is
// empty.
tagGridChoices COstrelSvcGridCmprsnInline::Choices(BOX box) const {
  if (!m_pCmp) return {};
  bool unset = false, inherit = false;
  const COstrelCmpBase& c = *m_pCmp;
  const bool inlineInh = c.IsInlineInheritApplicable();
  switch (box) {
    case B_INLINE:
      return COstrelSvcGridCmp::CodedChoices(InlineCodes(), c.GetPropertyInline().GetCD(), inlineInh,
                          c.GetInheritedPropertyInline().GetLabel(), "");
    case B_ORDERBY0:
    case B_ORDERBY1:
      // Order By is the one coded setting without inheritance, so the flag is fixed to false and
      // there is no inherited label.
      return COstrelSvcGridCmp::CodedChoices(OrderByCodes(), c.GetPropertyOrderByClause(box == B_ORDERBY1).GetCD(), false, "", "");
    case B_BUFFERS: {
      // The getter also fills inherit, so it must run in a statement of its own before
      // NumericChoices. As arguments of one call the two could be evaluated in either order, and a
      // stale flag might be passed.
      const int64_t own = c.GetPropertyBuffers(unset, inherit);
      const int64_t inh = c.GetInheritedPropertyBuffers();
      return COstrelSvcGridCmp::NumericChoices(Numbers(TEXT_AUTO, {2, 4, 8, 16, 32}, false), intptr_t(own), inherit, inlineInh,
                            inh == -1 ? TEXT_AUTO : GroupedNumber(inh));
    }
    case B_BUFSIZE: {
      const int64_t own = c.GetPropertyBufferSize(unset, inherit);
      const int64_t inh = c.GetInheritedPropertyBufferSize();
      return COstrelSvcGridCmp::NumericChoices(Numbers(TEXT_AUTO,
                                    {1000, 2000, 4000, 10000, 25000, 50000, 100000, 500000, 1000000, 2000000}, false),
                            intptr_t(own), inherit, inlineInh, inh == -1 ? TEXT_AUTO : GroupedNumber(inh));
    }
    case B_NEW0:
    case B_NEW1:
    case B_DIF:
    case B_SAME: {
      // The side matters just for the New limits: B_NEW0 gives 0 and B_NEW1 gives 1. For Different
      // and Same it is 0 and not used.
      const int side = box == B_NEW1;
      const int64_t own = box == B_DIF    ? c.GetPropertyKeepRowLimitDif(unset, inherit)
                          : box == B_SAME ? c.GetPropertyKeepRowLimitSame(unset, inherit)
                                          : c.GetPropertyKeepRowLimitNew(side, unset, inherit);
      const int64_t inh = box == B_DIF    ? c.GetInheritedPropertyKeepRowLimitDif()
                          : box == B_SAME ? c.GetInheritedPropertyKeepRowLimitSame()
                                          : c.GetInheritedPropertyKeepRowLimitNew(side);
      // Unlike the buffer lists, this one has a real zero, shown as "None", next to -1 for no
      // limit. The two must stay distinct.
      tagGridChoices out = COstrelSvcGridCmp::NumericChoices(
          Numbers(TEXT_ALL, {0, 10, 100, 1000, 5000, 10000, 25000, 50000, 100000}, true), intptr_t(own), inherit,
          inlineInh, LimitText(inh));
      return out;
    }
    case B_RTRIM0:
    case B_RTRIM1: {
      const int side = box == B_RTRIM1;
      return COstrelSvcGridCmp::CodedChoices(RTrimCodes(), c.GetPropertySQLCharRTrim(side).GetCD(), c.IsSQLCharRTrimInheritApplicable(),
                          c.GetInheritedPropertySQLCharRTrim(side).GetLabel(), RTRIM::GetDflt().GetCD());
    }
    case B_DECIMALS: {
      // Gives ten entries: TEXT_ALL with -1, then 0 to 8. Zero is shown as "0" and not as "None",
      // since it is an ordinary number of decimals.
      std::vector<tagGridEntry> entries{{TEXT_ALL, -1, false}};
      for (int d = 0; d <= 8; ++d) entries.push_back({std::to_string(d), d, false});
      const int64_t own = c.GetPropertyTsPrecDecimals(unset, inherit);
      const int64_t inh = c.GetInheritedPropertyTsPrecDecimals();
      return COstrelSvcGridCmp::NumericChoices(entries, intptr_t(own), inherit, c.IsTsPrecInheritApplicable(),
                            inh == -1 ? TEXT_ALL : std::to_string(inh));
    }
    default: {
      // This getter returns a pointer that is tested for null, in which case the label of the
      // default math is shown as the inherited one.
      const DECIMALS_MATH* inh = c.GetInheritedPropertyTsPrecDecimalsMath();
      return COstrelSvcGridCmp::CodedChoices(MathCodes(), c.GetPropertyTsPrecDecimalsMath().GetCD(), c.IsTsPrecInheritApplicable(),
                          inh ? inh->GetLabel() : DECIMALS_MATH::GetDflt().GetLabel(), DECIMALS_MATH::GetDflt().GetCD());
    }
  }
}

// Reloads one box from the stored values. The entries are kept in m_aShown because OnChoice turns
// a selection index back into a value with them. Filling the box without updating m_aShown would
// make a later pick read the wrong entry.
void COstrelSvcGridCmprsnInline::Refill(BOX box) {
  CQVComboBoxGrid& wnd = *m_aBox[box];
  if (!wnd.GetHandle()) return;
  m_aShown[box] = Choices(box);
  CGridChoiceBox::Fill(wnd, m_aShown[box]);
  wnd.Refresh();
}

// Covers the boxes that depend on the inline settings. Right trim and timestamp precision have
// refresh methods of their own.
void COstrelSvcGridCmprsnInline::RefreshInline() {
  for (BOX b : {B_INLINE, B_BUFFERS, B_BUFSIZE, B_ORDERBY0, B_ORDERBY1, B_NEW0, B_NEW1, B_DIF, B_SAME}) Refill(b);
}

void COstrelSvcGridCmprsnInline::RefreshSQLCharRTrim(int side) { Refill(side ? B_RTRIM1 : B_RTRIM0); }

void COstrelSvcGridCmprsnInline::RefreshTSPrec() {
  Refill(B_DECIMALS);
  Refill(B_MATH);
}

void COstrelSvcGridCmprsnInline::UpdateInfo() {
  COstrelSvcGrid::UpdateInfo();
  if (!m_pCmp) return;
  Refill(B_INLINE);
  Refill(B_BUFFERS);
  Refill(B_BUFSIZE);
  // Order By is filled only if OnCreate made its boxes and the comparison is fully set and has an
  // id other than -1. Otherwise the boxes keep what they show.
  if (m_bOrderBy && !m_pCmp->IsPartiallySet() && m_pCmp->GetCmprsnOid() != -1) {
    Refill(B_ORDERBY0);
    Refill(B_ORDERBY1);
  }
  for (BOX b : {B_NEW0, B_NEW1, B_DIF, B_SAME}) Refill(b);
  if (!m_pCmp->IsSetNA() && !m_pCmp->IsPartiallySet()) {
    Refill(B_RTRIM0);
    Refill(B_RTRIM1);
  }
  RefreshTSPrec();
}

// Recomputes which rows are visible and which are enabled from the current state, so nothing has
// to be undone when a run starts or ends. It returns early while there is no grid, no keep
// category or no comparison.
void COstrelSvcGridCmprsnInline::OnIdleUpdateUI(uint32_t flags) {
  COstrelSvcGrid::OnIdleUpdateUI(flags);
  if (!m_pGrid || m_nCatKeep == NONE_ID || !m_pCmp) return;
  const COstrelCmpBase& c = *m_pCmp;
  const NODE* node = c.GetNode();
  const bool P = c.IsInlinePropertyApplicable();
  const bool nodeFcd = node && c.GetFcd();
  const bool set = !c.IsPartiallySet();
  // The common condition for editing the inline rows: a node and a facade, the property applies,
  // the comparison is fully set with an id other than -1, and it isn't active.
  const bool base = nodeFcd && P && set && c.GetCmprsnOid() != -1 && !c.IsActive();
  EnableItem(m_nCatInline, m_nItemInline, base);
  // The effective mode decides here, so an inherited mode counts as much as an own one. If
  // inlining doesn't apply, the dependent rows are hidden; if only base fails, they stay visible
  // but disabled.
  const bool E = c.GetEffectivePropertyInline().IsInlineApplicable();
  for (uint32_t item : {m_nItemBuffers, m_nItemBufSize, m_nItemOrderBy}) {
    // Order By has no item when OnCreate was called without it.
    if (item == NONE_ID) continue;
    EnableItem(m_nCatInline, item, base && E);
    ShowItem(m_nCatInline, item, nodeFcd && P && E);
  }
  for (uint32_t item : {m_nItemNew, m_nItemDif, m_nItemSame}) EnableItem(m_nCatKeep, item, base && E);
  ShowCategory(m_nCatKeep, nodeFcd && P && E);
  // With a tree, activity anywhere in the tree's set counts; without one, the comparison answers
  // for its own set.
  const bool B = m_pTree ? m_pTree->IsSetActive() : c.IsSetActive();
  if (m_pTree) {
    const bool free = !m_pTree->IsMainTaskActive() && !B;
    EnableCategory(m_nCatInline, free);
    EnableCategory(m_nCatKeep, free);
  }
  const bool V = P && node && node->IsOpen() && !c.IsSetNA() && set;
  ShowCategory(m_nCatInline, V);
  ShowCategory(m_nCatSQLChar, V);
  ShowCategory(m_nCatTsPrec, V);
  // Math is hidden while the effective decimals are -1, because with all decimals kept there is
  // nothing to round or truncate. With 3 decimals it is shown, provided the set isn't active.
  ShowItem(m_nCatTsPrec, m_nItemMath,
           V && !B && c.IsTSPrecPropertyApplicable() && c.GetEffectivePropertyTsPrecDecimals() != -1);
  if (V) {
    // The cast gives null for another kind of view and also for a null m_pWnd. No view then has a
    // say, and the activity test alone decides.
    const auto* dyn = dynamic_cast<const CWndOstrelCmpDyn*>(m_pWnd);
    EnableCategory(m_nCatInline, !B);
    EnableCategory(m_nCatSQLChar, !B && (!dyn || dyn->AllowSQLCharRTrimPropertyChange()));
    EnableCategory(m_nCatTsPrec, !B && (!dyn || dyn->AllowTSPrecPropertyChange()));
  }
}

// Asked before a pick is stored. The number boxes for buffers and keep limits pass here without a
// test; a refusal for them comes back as the result of Store.
bool COstrelSvcGridCmprsnInline::Allowed(BOX box) const {
  const auto* dyn = dynamic_cast<const CWndOstrelCmpDyn*>(m_pWnd);
  switch (box) {
    case B_RTRIM0:
    case B_RTRIM1: return !dyn || dyn->AllowSQLCharRTrimPropertyChange();
    case B_DECIMALS:
    case B_MATH: return !dyn || dyn->AllowTSPrecPropertyChange();
    case B_INLINE: return AllowInlineCDChange();
    case B_ORDERBY0:
    case B_ORDERBY1: return AllowOrderByClauseCDChange(box == B_ORDERBY1);
    default: return true;
  }
}

bool COstrelSvcGridCmprsnInline::AllowInlineCDChange() const { return m_pCmp && !m_pCmp->IsActive(); }

bool COstrelSvcGridCmprsnInline::AllowOrderByClauseCDChange(int) const { return m_pCmp && !m_pCmp->IsActive(); }

void COstrelSvcGridCmprsnInline::OnInlineCDPropertyChange() {
  if (m_pWnd) m_pWnd->NotifyGrids(CWndOstrelCmpBase::GRIDNOTICE::InlineRefreshed);
}

// Supplies the routine name that goes with a message. Number boxes have two names, since the same
// setting can be changed by a pick or by typing; coded boxes ignore typed.
const char* COstrelSvcGridCmprsnInline::Routine(BOX box, bool typed) const {
  switch (box) {
    case B_INLINE: return "OnInlineCDChange";
    case B_ORDERBY0:
    case B_ORDERBY1: return "OnOrderByClauseCDChange";
    case B_BUFFERS: return typed ? "OnBuffersEditEnd" : "OnBuffersChange";
    case B_BUFSIZE: return typed ? "OnBufferSizeEditEnd" : "OnBufferSizeChange";
    case B_NEW0:
    case B_NEW1: return typed ? "OnKeepRowLimitNewEditEnd" : "OnKeepNewChange";
    case B_DIF:
    case B_SAME: return typed ? "OnKeepRowLimitSameDifEditEnd" : "OnKeepSameDifChange";
    case B_RTRIM0:
    case B_RTRIM1: return "OnSQLCharRTrimCDChange";
    case B_DECIMALS: return "OnTsPrecDecimalsChange";
    default: return "OnTsPrecDecimalsMathCDChange";
  }
}

// Writes one value to the comparison and returns its result code, which callers interpret with
// GetOutcome. m_pCmp must not be null; OnChoice and TypedEnd check it first. The coded updates
// take no inherit flag, so that case is folded into the code passed, while the numeric ones
// receive the flag itself.
int32_t COstrelSvcGridCmprsnInline::Store(BOX box, const tagGridValue& v) {
  COstrelCmpBase& c = *m_pCmp;
  const char* code = v.m_bInherit ? "" : v.m_strCode.c_str();
  const auto n = v.m_nValue;
  switch (box) {
    case B_INLINE: return c.UpdatePropertyInline(code);
    case B_ORDERBY0:
    case B_ORDERBY1: return c.UpdatePropertyOrderByClause(box == B_ORDERBY1, code);
    case B_BUFFERS: return c.UpdatePropertyBuffers(int16_t(n), v.m_bInherit);
    case B_BUFSIZE: return c.UpdatePropertyBufferSize(int32_t(n), v.m_bInherit);
    case B_NEW0:
    // The keep limits are passed unsigned. The -1 of "All" becomes 18446744073709551615, the same
    // 64 bits as the signed -1 that Choices compares with.
    case B_NEW1: return c.UpdatePropertyKeepRowLimitNew(box == B_NEW1, uint64_t(int64_t(n)), v.m_bInherit);
    case B_DIF: return c.UpdatePropertyKeepRowLimitDif(uint64_t(int64_t(n)), v.m_bInherit);
    case B_SAME: return c.UpdatePropertyKeepRowLimitSame(uint64_t(int64_t(n)), v.m_bInherit);
    case B_RTRIM0:
    case B_RTRIM1: return c.UpdatePropertySQLCharRTrim(box == B_RTRIM1, code);
    case B_DECIMALS: return c.UpdatePropertyTsPrecDecimals(int16_t(n), v.m_bInherit);
    default: return c.UpdatePropertyTsPrecDecimalsMath(code);
  }
}

void COstrelSvcGridCmprsnInline::Changed(BOX box) {
  // The view passes the change on (and shows a right trim in its settings).
  if (m_pWnd) {
    // Order By falls through all three tests and is not announced: it can't be inherited, so no
    // other comparison takes its value from here.
    if (box == B_RTRIM0 || box == B_RTRIM1) m_pWnd->OnSQLCharRTrimInheritablePropertyChange(box == B_RTRIM1);
    else if (box == B_DECIMALS || box == B_MATH) m_pWnd->OnTSPrecInheritablePropertyChange();
    else if (box != B_ORDERBY0 && box != B_ORDERBY1) m_pWnd->OnInlineInheritablePropertyChange();
    return;
  }
  // Reached only without a view. The facade gets m_pCmp as well, to know which comparison changed.
  COstrelAppFcd* app = App();
  if (!app) return;
  if (box == B_RTRIM0 || box == B_RTRIM1) app->OnSQLCharRTrimInheritablePropertyChange(box == B_RTRIM1, m_pCmp);
  else if (box == B_DECIMALS || box == B_MATH) app->OnTSPrecInheritablePropertyChange(m_pCmp);
  else if (box != B_ORDERBY0 && box != B_ORDERBY1) app->OnInlineInheritablePropertyChange(m_pCmp);
}

// Handles a pick from the list: check permission, turn the index into a value, store it, announce
// a change, then bring the boxes in line. The box already displays the new entry at this point, so
// a refused or failed pick must be reverted by a refill.
void COstrelSvcGridCmprsnInline::OnChoice(BOX box) {
  if (!m_pCmp) return;
  CQVComboBoxGrid& wnd = *m_aBox[box];
  const int sel = wnd.GetSelection();
  if (sel < 0) return;
  if (!Allowed(box)) {
    // Not now: the stored values come back and the window says why.
    if (box == B_INLINE) RefreshInline();
    else if (box == B_RTRIM0 || box == B_RTRIM1) Refill(box);
    else if (box == B_DECIMALS || box == B_MATH) RefreshTSPrec();
    else Refill(box);
    CQVMsg::Get().ProcessLastMessage(nullptr, m_pGrid);
    return;
  }
  // Must run before any refill, because the index refers to the entries in m_aShown, which Refill
  // replaces. The value is a copy and stays valid after that.
  const tagGridValue value =
      IsCoded(box) ? COstrelSvcGridCmp::ReadCoded(CodesFor(box), m_aShown[box], sel, true) : COstrelSvcGridCmp::ReadNumeric(m_aShown[box], sel);
  const int32_t rc = Store(box, value);
  const COstrelSvcGridCmp::OUTCOME outcome = COstrelSvcGridCmp::GetOutcome(rc);
  if (outcome == COstrelSvcGridCmp::OUTCOME::Changed) Changed(box);
  // The inline mode affects the other inline rows, so the whole group is refilled, whatever the
  // outcome. Other boxes affect just themselves and take the shorter path below.
  if (box == B_INLINE) {
    if (rc >= 0) OnInlineCDPropertyChange();
    RefreshInline();
    // Finds the mode that now applies. If the user picks the inherited entry and the inherited
    // mode is Yes, the warning below is considered just as for a direct Yes.
    const INLINETYPE& mode =
        value.m_bInherit ? m_pCmp->GetInheritedPropertyInline() : INLINETYPE::GetFromCD(value.m_strCode.c_str());
    // The warning appears once and the flag is then cleared, so switching back and forth doesn't
    // repeat it. It is set as the last message before ProcessLastMessage, which then handles it.
    if (mode == INLINETYPE::Yes && m_bWarnCharKey && m_pCmp->GetCharComparisonKeyCount() > 0) {
      CQVMsg::Get().SetLastMessage(MSG_W200(), "OnInlineCDChange", 0);
      m_bWarnCharKey = false;
    }
    CQVMsg::Get().ProcessLastMessage("OnInlineCDChange", m_pGrid);
    return;
  }
  // After a change the box already shows the picked entry. In the other outcomes the refill
  // restores the stored value.
  if (outcome != COstrelSvcGridCmp::OUTCOME::Changed) Refill(box);
  const bool numeric = !IsCoded(box);
  // A refused number or order is shown; a taken one says nothing more.
  if (!numeric || outcome == COstrelSvcGridCmp::OUTCOME::Failed) CQVMsg::Get().ProcessLastMessage(Routine(box, false), m_pGrid);
}

// Stores a number typed into one of the editable boxes. Returns 0 if the text was stored or there
// was nothing to store, and -1 if it was refused. Text that wasn't modified is left alone, so
// merely leaving a box writes nothing.
long COstrelSvcGridCmprsnInline::TypedEnd(BOX box) {
  CQVComboBoxGrid& wnd = *m_aBox[box];
  wxTextCtrl* edit = wnd.GetTextCtrl();
  if (!m_pCmp || !edit || !edit->IsModified()) return 0;
  // The text of the chosen entry is a choice, not a typed number.
  if (const int sel = wnd.GetSelection(); sel >= 0 && wnd.GetItemText(sel) == wnd.GetValue().utf8_string()) {
    edit->DiscardEdits();
    return 0;
  }
  const tagTypedText& t = box == B_BUFFERS ? kBuffersText : box == B_BUFSIZE ? kBufSizeText : kKeepText;
  // Starts at -1, the value that the lists give to their first entry, TEXT_AUTO or TEXT_ALL.
  long n = -1;
  // A text that fails the check stays in the box so that the user can correct it. A number that
  // Store refuses is instead replaced by the stored one.
  if (!wnd.CheckGroupDigit(n, t.caption, t.invalidChars, t.notNumber, t.zero, 0)) return -1;
  tagGridValue value;
  value.m_nValue = n;
  const int32_t rc = Store(box, value);
  if (COstrelSvcGridCmp::GetOutcome(rc) == COstrelSvcGridCmp::OUTCOME::Failed) {
    CQVMsg::Get().ProcessLastMessage(Routine(box, true), m_pGrid);
    Refill(box);
    return -1;
  }
  if (COstrelSvcGridCmp::GetOutcome(rc) == COstrelSvcGridCmp::OUTCOME::Changed) Changed(box);
  // Refills after success too, so that the box and m_aShown agree with what the comparison now
  // holds.
  Refill(box);
  // What the box shows now is the stored value, not an edit to commit.
  edit->DiscardEdits();
  return 0;
}

// Entry point for combo box events; an id that isn't from this section is ignored.
void COstrelSvcGridCmprsnInline::OnCommand(int id) {
  const BOX box = GetBox(id);
  if (box != B_COUNT) OnChoice(box);
}

// These named handlers follow the same path as OnCommand. A side other than 0 means the second box
// of a pair; for the Same and Different limits, kind 0 is Different and any other value is Same.
void COstrelSvcGridCmprsnInline::OnInlineCDChange() { OnChoice(B_INLINE); }
void COstrelSvcGridCmprsnInline::OnOrderByClauseCDChange(int side) { OnChoice(side ? B_ORDERBY1 : B_ORDERBY0); }
void COstrelSvcGridCmprsnInline::OnBuffersChange() { OnChoice(B_BUFFERS); }
void COstrelSvcGridCmprsnInline::OnBufferSizeChange() { OnChoice(B_BUFSIZE); }
void COstrelSvcGridCmprsnInline::OnKeepNewChange(int side) { OnChoice(side ? B_NEW1 : B_NEW0); }
void COstrelSvcGridCmprsnInline::OnKeepSameDifChange(int kind) { OnChoice(kind ? B_SAME : B_DIF); }
void COstrelSvcGridCmprsnInline::OnSQLCharRTrimCDChange(int side) { OnChoice(side ? B_RTRIM1 : B_RTRIM0); }
void COstrelSvcGridCmprsnInline::OnTsPrecDecimalsChange() { OnChoice(B_DECIMALS); }
void COstrelSvcGridCmprsnInline::OnTsPrecDecimalsMathCDChange() { OnChoice(B_MATH); }
long COstrelSvcGridCmprsnInline::OnBuffersEditEnd() { return TypedEnd(B_BUFFERS); }
long COstrelSvcGridCmprsnInline::OnBufferSizeEditEnd() { return TypedEnd(B_BUFSIZE); }
long COstrelSvcGridCmprsnInline::OnKeepRowLimitNewEditEnd(int side) { return TypedEnd(side ? B_NEW1 : B_NEW0); }
long COstrelSvcGridCmprsnInline::OnKeepRowLimitSameDifEditEnd(int kind) { return TypedEnd(kind ? B_SAME : B_DIF); }

// Finds the box by its window pointer among those that can be typed into. EDIT_NOT_MINE tells the
// grid that the control belongs elsewhere, as opposed to 0 for accepted and -1 for refused.
long COstrelSvcGridCmprsnInline::OnEditEnd(wxWindow* control) {
  for (BOX b : {B_BUFFERS, B_BUFSIZE, B_NEW0, B_NEW1, B_DIF, B_SAME})
    if (control == m_aBox[b].get()) return TypedEnd(b);
  return EDIT_NOT_MINE;
}

// ---- the shared-settings section --------------------------------------------------------------

COstrelSvcGridCmprsnShared::COstrelSvcGridCmprsnShared(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd)
    : COstrelSvcGrid(grid), m_pCmp(wnd ? wnd->GetCmpBase() : nullptr), m_pWnd(wnd),
      m_pBox(std::make_unique<CQVComboBoxGrid>()) {}

COstrelSvcGridCmprsnShared::~COstrelSvcGridCmprsnShared() { m_pBox.reset(); }

int COstrelSvcGridCmprsnShared::OnCreate(uint32_t category) {
  if (!m_pGrid ||
      !m_pBox->Create(m_pGrid, ID_SHARED, wxDefaultPosition, wxSize(20, 300), wxCB_READONLY | wxVSCROLL | wxTAB_TRAVERSAL))
    return -1;
  // Yes must stay at index 0 and No at index 1: UpdateInfo and OnSharedSettingsChange work with
  // the position, not with the data attached to the entries.
  m_pBox->AddItem(TEXT_YES, reinterpret_cast<void*>(intptr_t{1}));
  m_pBox->AddItem(TEXT_NO, reinterpret_cast<void*>(intptr_t{0}));
  m_nCategory = category;
  m_nItem = InsertItem(category, "Shared Settings", *m_pBox, CQVWndPropertyGrid::IIF_SHOW);
  return 0;
}

void COstrelSvcGridCmprsnShared::UpdateInfo() {
  COstrelSvcGrid::UpdateInfo();
  if (!m_pCmp || !m_pBox->GetHandle()) return;
  m_pBox->SetCurSel(m_pCmp->GetPropertiesSharedSettings() ? 0 : 1);
  const NODE* node = m_pCmp->GetNode();
  EnableItem(m_nCategory, m_nItem, node && m_pCmp->GetFcd() && !m_pCmp->IsPartiallySet());
  m_pBox->Refresh();
}

void COstrelSvcGridCmprsnShared::OnIdleUpdateUI(uint32_t flags) {
  COstrelSvcGrid::OnIdleUpdateUI(flags);
  // This item value means that the row hasn't been inserted, so there is nothing to enable or
  // show.
  if (!m_pCmp || m_nItem == 0xFFFFFFFFu) return;
  EnableItem(m_nCategory, m_nItem, !m_pCmp->IsPartiallySet() && !m_pCmp->IsMainRunning());
  // The row is visible only while the comparison window is; without a window it is hidden.
  ShowItem(m_nCategory, m_nItem, m_pWnd && m_pWnd->IsShown());
}

void COstrelSvcGridCmprsnShared::OnSharedSettingsChange() {
  if (!m_pCmp || m_pBox->GetSelection() < 0) return;
  // Index 0 is Yes, so the comparison gives the new setting directly. A negative result brings up
  // the message; success is silent.
  if (m_pCmp->UpdatePropertiesSharedSettings(m_pBox->GetSelection() == 0) < 0)
    CQVMsg::Get().ProcessLastMessage("OnSharedSettingsChange", m_pGrid);
}

// ---- the grid window ------------------------------------------------------------------------

CWndOstrelPropertyGridCmpAdvanced::CWndOstrelPropertyGridCmpAdvanced(CWndOstrelPropertyPane* pane,
                                                                     CWndOstrelCmpBase* wnd)
    : CWndOstrelPropertyGridCmp(pane, wnd) {
  // The shared section is made here but gets its window in OnCreate. It stays null without a
  // comparison or where shared settings don't apply, so its users test the pointer.
  if (m_pCmp && m_pCmp->IsSharedSettingsApplicable())
    m_pShared = std::make_unique<COstrelSvcGridCmprsnShared>(this, wnd);
  // Command events travel from a child control up to its parent, so this one binding receives the
  // selections of the boxes in both sections.
  Bind(wxEVT_COMBOBOX, &CWndOstrelPropertyGridCmpAdvanced::OnComboBox, this);
}

// The sections own boxes that are child windows of this grid. Deleting them here detaches them
// from it, so the window's own cleanup of its children doesn't delete them a second time.
CWndOstrelPropertyGridCmpAdvanced::~CWndOstrelPropertyGridCmpAdvanced() {
  m_pInline.reset();
  m_pShared.reset();
}

// Chooses the sections and categories. If A holds, the inline rows go under "Comparison"; if only
// P holds, they go under "Child Comparisons". With A and S false and P true, no "Comparison"
// category is made. No comparison counts as success with nothing created.
bool CWndOstrelPropertyGridCmpAdvanced::OnCreate() {
  if (!m_pCmp) return true;
  const bool A = m_pCmp->IsInlineApplicable(), P = m_pCmp->IsInlinePropertyApplicable(),
             S = m_pCmp->IsSharedSettingsApplicable();
  if (A || P) m_pInline = std::make_unique<COstrelSvcGridCmprsnInline>(this, m_pWnd, GetCmpTree());
  // Shared Settings and, if A holds, the inline rows use this category, so it must exist before
  // either section's OnCreate receives its id.
  if (A || S) m_nCatComparison = AddCategory("Comparison", IMAGE_COMPARISON, catOptionDflt);
  if (A) {
    m_nCatInline = m_nCatComparison;
  } else if (P) {
    static const uint32_t kImages[2] = {IMAGE_CHILDREN, IMAGE_COMPARISON};
    m_nCatInline = AddCategory("Child Comparisons", kImages, 0x500, catOptionDflt);
  }
  if (S && m_pShared && m_pShared->OnCreate(m_nCatComparison) < 0) return false;
  // Order By is offered only for a single comparison: A must hold and there must be no tree.
  if (m_pInline && m_pInline->OnCreate(m_nCatInline, A && !GetCmpTree()) < 0) return false;
  return true;
}

// The base class initialises first, then the boxes are created, and UpdateInfo fills them last. If
// creation fails, an error is recorded and the filling is skipped.
void CWndOstrelPropertyGridCmpAdvanced::OnInitWnd() {
  CWndOstrelPropertyGridCmp::OnInitWnd();
  MapEditEnd();
  if (!OnCreate()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the advanced properties", "Create Window", 0,
                                 "OnCreate", -1);
    return;
  }
  UpdateInfo();
}

void CWndOstrelPropertyGridCmpAdvanced::UpdateInfo() {
  if (m_pInline) m_pInline->UpdateInfo();
  if (m_pShared) m_pShared->UpdateInfo();
}

long CWndOstrelPropertyGridCmpAdvanced::OnEditEnd(wxWindow* combo, int) {
  if (!combo || !m_pInline) return 0;
  const long rc = m_pInline->OnEditEnd(combo);
  // Translates "not mine" into 0, so a foreign control doesn't look like an error. A refusal of -1
  // is passed on unchanged.
  return rc == COstrelSvcGridCmprsnInline::EDIT_NOT_MINE ? 0 : rc;
}

void CWndOstrelPropertyGridCmpAdvanced::OnComboBox(wxCommandEvent& event) {
  if (event.GetId() == COstrelSvcGridCmprsnShared::ID_SHARED && m_pShared) {
    m_pShared->OnSharedSettingsChange();
    return;
  }
  if (m_pInline && COstrelSvcGridCmprsnInline::GetBox(event.GetId()) != COstrelSvcGridCmprsnInline::B_COUNT) {
    m_pInline->OnCommand(event.GetId());
    return;
  }
  // Lets other handlers see a combo box event that belongs to neither section.
  event.Skip();
}

void CWndOstrelPropertyGridCmpAdvanced::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGridCmp::OnIdleUpdateUI(flags);
  // A hidden grid skips the work; the state is computed afresh on the first idle call after it is
  // shown.
  if (!IsShown()) return;
  if (m_pInline) m_pInline->OnIdleUpdateUI(flags);
  if (m_pShared) m_pShared->OnIdleUpdateUI(flags);
  // Runs after the sections on purpose. If A held, the inline section has just set the visibility
  // of this same category by its own narrower condition, and this call has the last word.
  if (m_nCatComparison != 0xFFFFFFFFu && m_pCmp) {
    const NODE* node = m_pCmp->GetNode();
    const bool show = node && node->IsOpen() && !m_pCmp->IsPartiallySet();
    ShowCategory(m_nCatComparison, show, CQVWndPropertyGrid::SIF_FOLLOW_ITEMS);
  }
}

void CWndOstrelPropertyGridCmpAdvanced::OnDoChange() {
  if (m_pShared) m_pShared->InvalidateInfo();
}

// The cached information belongs to the previous node, so it is invalidated. The character key
// warning is enabled again too, after OnChoice may have used it up for the old node.
void CWndOstrelPropertyGridCmpAdvanced::OnNodeChanged(const NODE*) {
  if (!m_pInline) return;
  m_pInline->InvalidateInfo();
  m_pInline->EnableCharKeyWarning();
}

// This and the two methods below can be called before the window exists or when there is no inline
// section; they then do nothing.
void CWndOstrelPropertyGridCmpAdvanced::RefreshInlinePropertiesDisplay() {
  if (IsCreated() && m_pInline) m_pInline->RefreshInline();
}

void CWndOstrelPropertyGridCmpAdvanced::RefreshSQLCharRTrimPropertyDisplay(int side) {
  if (IsCreated() && m_pInline) m_pInline->RefreshSQLCharRTrim(side);
}

void CWndOstrelPropertyGridCmpAdvanced::RefreshTSPrecPropertiesDisplay() {
  if (IsCreated() && m_pInline) m_pInline->RefreshTSPrec();
}
