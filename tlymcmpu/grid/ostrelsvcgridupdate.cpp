/*
 * Fills and runs the rows of a property grid with which a user sets how one side of a comparison
 * is updated: allowed or not, key, filters, limits, existing rows, foreign keys, identity column
 * and scripts. CreateItems has to build the controls first; UpdateInfo then loads the lists from
 * the comparison, and OnIdleUpdateUI decides which rows are visible and enabled. A choice travels
 * as the item data of the selected entry, which the change handlers turn into a property update,
 * or leave in the box when the service is detached. AcceptInfo reads the same boxes into the
 * record for a run, and Apply compares them with the stored properties and writes the differences.
 * Strings that item data point to are kept in m_vTexts until the next UpdateInfo.
 */
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "qvcom/base/qvcounter.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvimagesave.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/grid/editellipsisupdatescript.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

constexpr uint32_t kFilterIds[3] = {COstrelSvcGridUpdate::ID_FILTER_DELETE, COstrelSvcGridUpdate::ID_FILTER_INSERT,
                                    COstrelSvcGridUpdate::ID_FILTER_UPDATE};
// The order has to match the indexes of m_aList, because CreateItems pairs kListIds[i] with
// m_aList[i]. The first three places are also reached through the id of an update type, so delete,
// insert and update must stay in front in this order. These are the ids of side 0; creation adds
// the side number.
constexpr int kListIds[COstrelSvcGridUpdate::L_COUNT] = {
    COstrelSvcGridUpdate::ID_FILTER_DELETE,   COstrelSvcGridUpdate::ID_FILTER_INSERT,
    COstrelSvcGridUpdate::ID_FILTER_UPDATE,   COstrelSvcGridUpdate::ID_EXISTING_ROWS,
    COstrelSvcGridUpdate::ID_FK_CONSTRAINT,   COstrelSvcGridUpdate::ID_IDENTITY_COL,
    COstrelSvcGridUpdate::ID_IDENT_COLUMN,    COstrelSvcGridUpdate::ID_IDENT_SEQ_SCHEM,
    COstrelSvcGridUpdate::ID_IDENT_SEQ_NAME,  COstrelSvcGridUpdate::ID_INLINE_UPD_MASK};
// Offered as ready choices in the error limit list. Zero is a real entry here, distinct from "no
// limit", which FillErrorLimit adds with the item data -1. A stored limit outside this table, such
// as 250, still shows, as edit text.
constexpr int64_t kErrorLimits[] = {0, 1, 10, 100, 500, 1000, 10000, 100000, 1000000};

const char* const kCommitBadChars =
    "Please enter a valid number for commit interval or leave blank to use the data source default commit "
    "interval\n\nThe following characters are not valid: %1!s!";
const char* const kCommitNotNumber =
    "Please enter a valid commit interval number or leave blank to use the application default";
const char* const kErrorBadChars =
    "Please enter a valid number for error limit or leave blank for no error limit\n\nThe following characters "
    "are not valid: %1!s!";
const char* const kErrorNotNumber = "Please enter a valid error limit number or leave blank for no error limit";

// The number lists keep the number itself in the pointer-sized item data, so these pointers are
// converted back and must never be dereferenced.
intptr_t AsNumber(void* p) { return reinterpret_cast<intptr_t>(p); }
// The sentinel of "nothing selected".
void* const kNoSel = reinterpret_cast<void*>(intptr_t{-3});

std::string Grouped(int64_t n) {
  std::string s;
  return GroupDigits(s, n);
}

// The warning log level's colour for a list entry.
tagPenAttr Pen(bool own, bool warn) {
  // Without a warning the flag word alone tells own entries (1) from plain ones (2). With a
  // warning an own entry keeps 1, but a plain one passes 0, and the text colour is set as well.
  if (!warn) return tagPenAttr(PEN_ATTR_FLAGS_ONLY, own ? 1u : 2u);
  tagPenAttr pen(PEN_ATTR_FLAGS_ONLY, own ? 1u : 0u);
  pen.m_clrText = LOGTYPE::WARNING.GetColor();
  return pen;
}

// Strips blanks and tabs from the end only. Codes and names are compared and shown in this form,
// so a code read as "AB  " equals "AB"; an all-blank value becomes empty and then counts as not
// stored.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

// The side is masked to 0 or 1 because it indexes two-sided data and is added to control ids. Only
// the C++ objects are made here; their windows come into being in CreateItems, so the grid may
// still be without rows after construction.
COstrelSvcGridUpdate::COstrelSvcGridUpdate(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* view, COstrelCmpTree* tree,
                                           uint32_t side, bool detached)
    : COstrelSvcGridCmp(grid, view), m_nSide(side & 1), m_bDetached(detached), m_pTree(tree) {
  for (auto* box : {&m_pAllowUpdates, &m_pWclKey, &m_pRTrim, &m_pCommitInterval, &m_pErrorLimit})
    *box = std::make_unique<CQVComboBoxGrid>();
  for (auto& box : m_aList) box = std::make_unique<CQVComboBoxGrid>();
  m_pScript[0] = std::make_unique<CEditEllipsisOstrelUpdateScript>(SYNCITEM_SCRIPTTYPE::Pre, m_nSide, detached,
                                                                   view, grid);
  m_pScript[1] = std::make_unique<CEditEllipsisOstrelUpdateScript>(SYNCITEM_SCRIPTTYPE::Post, m_nSide, detached,
                                                                   view, grid);
}

COstrelSvcGridUpdate::~COstrelSvcGridUpdate() {
  // The windows are the service's: they go before their grid does.
  for (auto& edit : m_pScript) edit.reset();
  // A wxWidgets parent destroys the children it still has, and a child that is deleted first takes
  // itself off the parent's list. Resetting the pointers while the grid is alive therefore frees a
  // box once, not twice.
  for (auto& box : m_aList) box.reset();
  for (auto* box : {&m_pAllowUpdates, &m_pWclKey, &m_pRTrim, &m_pCommitInterval, &m_pErrorLimit}) box->reset();
}

// The update type's id is used directly as an index into m_aList. The service keeps ownership of
// the box, so the pointer is good only as long as the service lives.
CQVComboBoxGrid* COstrelSvcGridUpdate::GetFilterBox(const SYNCITEM_UPDTYPE& type) const {
  return m_aList[type.GetID()].get();
}

CEditEllipsisOstrelUpdateScript* COstrelSvcGridUpdate::GetScriptEdit(const SYNCITEM_SCRIPTTYPE& type) const {
  return m_pScript[type.GetID() & 1].get();
}

uint32_t COstrelSvcGridUpdate::GetFilterItem(const SYNCITEM_UPDTYPE& type) const { return m_aItemFilter[type.GetID()]; }

// Splits a control id into the row it belongs to and the side, undoing the "id + side" of
// CreateItems. For example ID_RTRIM + 1 gives ID_RTRIM with side 1. This works only while the base
// ids lie at least two apart. An id that is not in the table gives -1 for both the result and the
// side.
int COstrelSvcGridUpdate::GetBaseID(int id, int& side) {
  static constexpr int kBase[] = {ID_ALLOW_UPDATES,  ID_WCL_KEY,       ID_RTRIM,           ID_COMMIT_INTERVAL,
                                  ID_ERROR_LIMIT,    ID_FILTER_DELETE, ID_FILTER_INSERT,   ID_FILTER_UPDATE,
                                  ID_EXISTING_ROWS,  ID_PRE_SCRIPT,    ID_POST_SCRIPT,     ID_INLINE_UPD_MASK,
                                  ID_FK_CONSTRAINT,  ID_IDENTITY_COL,  ID_IDENT_COLUMN,    ID_IDENT_SEQ_SCHEM,
                                  ID_IDENT_SEQ_NAME};
  for (int base : kBase)
    for (int s : {0, 1})
      if (id == base + s) {
        side = s;
        return base;
      }
  side = -1;
  return -1;
}

// ---- creation -------------------------------------------------------------------------------------

int COstrelSvcGridUpdate::CreateItems() {
  // Returns 0 on success and -1 when there is no grid or a control cannot be created. The
  // categories are added only after the controls exist, so after a failure m_aCat[0] has not been
  // assigned here; other methods test it against NONE_ID to learn whether there are rows to work
  // on.
  if (!m_pGrid) return -1;
  const int side = int(m_nSide);
  // The pure lists are read-only combos. The commit interval and error limit boxes are created
  // without wxCB_READONLY, since a user may type a number there that no entry offers.
  const long list = wxCB_READONLY | wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL;
  const wxSize size(20, 300);
  auto make = [&](CQVComboBoxGrid& box, int id, long style) {
    return box.Create(m_pGrid, id + side, wxDefaultPosition, size, style);
  };
  if (!make(*m_pAllowUpdates, ID_ALLOW_UPDATES, list) || !make(*m_pWclKey, ID_WCL_KEY, list) ||
      !make(*m_pRTrim, ID_RTRIM, list) || !make(*m_pCommitInterval, ID_COMMIT_INTERVAL, wxVSCROLL | wxTAB_TRAVERSAL) ||
      !make(*m_pErrorLimit, ID_ERROR_LIMIT, wxVSCROLL | wxTAB_TRAVERSAL))
    return -1;
  for (size_t i = 0; i < L_COUNT; ++i)
    if (!make(*m_aList[i], kListIds[i], list)) return -1;
  // The number lists' edit parts are not cut to ten characters: the toolkit
  // would then refuse to show a longer entry ("Inherit (No Limit)"). A typed
  // number is checked when the edit ends, and the engine refuses one that
  // does not fit its column.
  for (CQVComboBoxGrid* box : {m_pCommitInterval.get(), m_pErrorLimit.get()}) box->SetEditPenAttr(Pen(true, false));
  for (int k = 0; k < 2; ++k)
    if (!m_pScript[k]->CreateEdit(m_pGrid, (k == 0 ? ID_PRE_SCRIPT : ID_POST_SCRIPT) + side)) return -1;

  // The category indexes are fixed for the rest of the class: 0 holds Allow Updates and is titled
  // with the item, 1 the filters, 2 the options, 3 the rows titled with the side's path. Loops
  // that start at 1 elsewhere skip Allow Updates on purpose, because that row must stay reachable
  // when updates are off.
  CatOption first;
  first.m_nFormat = FORMAT_FIRST;
  m_aCat[0] = AddCategory(CATEGORY_NA, uint32_t(-1), first);
  m_nItemAllowUpdates = InsertItem(m_aCat[0], "Allow Updates", *m_pAllowUpdates, CQVWndPropertyGrid::IIF_SHOW);
  m_aCat[1] = AddCategory("Filter", side == 0 ? IMAGE_FILTER0 : IMAGE_FILTER1, catOptionDflt);
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    m_aItemFilter[t->GetID()] =
        InsertItem(m_aCat[1], t->GetLabel(), *m_aList[t->GetID()], CQVWndPropertyGrid::IIF_SHOW);
  m_aCat[2] = AddCategory("Option", IMAGE_OPTION, catOptionDflt);
  m_nItemWclKey = InsertItem(m_aCat[2], "Where Clause", *m_pWclKey, CQVWndPropertyGrid::IIF_SHOW);
  m_nItemRTrim = InsertItem(m_aCat[2], "Right Trim char", *m_pRTrim, CQVWndPropertyGrid::IIF_SHOW);
  m_nItemCommitInterval = InsertItem(m_aCat[2], "Commit Interval", *m_pCommitInterval, CQVWndPropertyGrid::IIF_SHOW);
  m_nItemErrorLimit = InsertItem(m_aCat[2], "Error Limit", *m_pErrorLimit, CQVWndPropertyGrid::IIF_SHOW);
  m_aCat[3] = AddCategory(CATEGORY_NA, IMAGE_NO_FACADE, catOptionPath);
  m_nItemExistingRows = InsertItem(m_aCat[3], "Existing Rows", *m_aList[L_EXISTING_ROWS], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemFK = InsertItem(m_aCat[3], "FK Constraint", *m_aList[L_FK], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemIdentity = InsertItem(m_aCat[3], "Identity Column", *m_aList[L_IDENTITY], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemColumn = InsertItem(m_aCat[3], "Column", *m_aList[L_COLUMN], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemSeqSchem = InsertItem(m_aCat[3], "Seq Schema", *m_aList[L_SEQ_SCHEM], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemSeqName = InsertItem(m_aCat[3], "Sequence", *m_aList[L_SEQ_NAME], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemInlineMask =
      InsertItem(m_aCat[3], "Inline Updates Mask", *m_aList[L_INLINE_MASK], CQVWndPropertyGrid::IIF_SHOW);
  m_nItemPreScript = InsertItem(m_aCat[3], SYNCITEM_SCRIPTTYPE::Pre.GetLabel(), *m_pScript[0]->GetWnd(),
                                CQVWndPropertyGrid::IIF_SHOW);
  m_nItemPostScript = InsertItem(m_aCat[3], SYNCITEM_SCRIPTTYPE::Post.GetLabel(), *m_pScript[1]->GetWnd(),
                                 CQVWndPropertyGrid::IIF_SHOW);
  return 0;
}

// ---- helpers ------------------------------------------------------------------------------------

bool COstrelSvcGridUpdate::Inheriting() const { return m_pCmp && m_pCmp->IsUpdateInheritApplicable(); }

// Translates the four pen kinds into two independent questions, whether the entry is an item's own
// value and whether it carries the warning colour. Callers use the Own kinds to set real values
// apart from the inherit entry.
void COstrelSvcGridUpdate::AddEntry(CQVComboBoxGrid& box, const char* text, void* data, PEN pen) {
  const tagPenAttr attr = Pen(pen == PEN::Own || pen == PEN::WarnOwn, pen == PEN::WarnPlain || pen == PEN::WarnOwn);
  box.AddItem(text, data, &attr);
}

void* COstrelSvcGridUpdate::SelData(const CQVComboBoxGrid& box) {
  const int sel = box.GetSelection();
  // Absence needs its own marker because null and -1 are genuine item data: in the commit interval
  // list 0 stands for the ALL entry and -1 for the default. Callers have to compare with kNoSel
  // before they read the data as a string or number.
  return sel < 0 ? kNoSel : box.GetItemDataPtr(sel);
}

// The item data of this list are key codes, which are mapped back to the shared key object. With
// no selection the result is NONE, so callers always get a valid reference; InitInfo keeps its
// address in the run's record.
const UPD_WCL_KEY& COstrelSvcGridUpdate::SelectedWclKey() const {
  void* data = SelData(*m_pWclKey);
  if (data == kNoSel || !data) return UPD_WCL_KEY::NONE;
  return UPD_WCL_KEY::GetFromCD(static_cast<const char*>(data));
}

// NONE is rejected before the comparison is asked, so an empty Where Clause box makes deletes and
// updates unavailable.
bool COstrelSvcGridUpdate::IsKeyUsable(const UPD_WCL_KEY& key) const {
  return m_pCmp && key != UPD_WCL_KEY::NONE && m_pCmp->IsUpdatesWclKeyAvailable(key, int(m_nSide), true);
}

void COstrelSvcGridUpdate::GetSideTitle(const CWndOstrelCmpBase* view, int side, std::string& first,
                                        std::string& second) {
  first.clear();
  second.clear();
  if (!view) return;
  // The display's titles come first and the fallbacks fill only what stayed empty. Side numbers
  // are shown counting from one, so side 0 without a data source title becomes "Side 1". The
  // second title may remain empty when there is neither a display title nor a node.
  if (CDisplayOstrelCmpBase* display = view->GetDisplay()) {
    tagTitleInfo info;
    display->GetTitleInfo(unsigned(side & 1), info);
    first = info.m_strDataSource;
    second = info.m_strItem;
  }
  const COstrelCmpBase* cmp = view->GetCmpBase();
  const NODE* node = cmp ? cmp->GetNode() : nullptr;
  if (first.empty()) first = QVFormatMessage("Side %1!d!", {side + 1});
  if (second.empty() && node) second = node->GetName(side);
}

// Flattens the grid's visibility into one list: a category's own flag, followed by the flags of
// its items. A category with two items adds three values. Two results can be compared place by
// place only if categories and items were not added or removed in between.
std::vector<bool> COstrelSvcGridUpdate::GetShowState(const CQVWndPropertyGrid& grid) {
  std::vector<bool> out;
  for (uint32_t c = 0; c < grid.GetCategoryCount(); ++c)
    if (const CQVWndPropertyGrid::Category* cat = grid.GetCategory(c)) {
      out.push_back(cat->m_bShow);
      for (const CQVWndPropertyGrid::Item& item : cat->m_vItems) out.push_back(item.m_bShow);
    }
  return out;
}

// Yields null when there is no comparison or no facade, and what it does yield may not be
// connected. The capability tests below build on it and answer false for null.
CQVTr* COstrelSvcGridUpdate::GetSideTr() const {
  COstrelFcd* fcd = m_pCmp ? m_pCmp->GetFcd() : nullptr;
  return fcd ? fcd->GetTr(int(m_nSide)) : nullptr;
}

// A data source that reports zero has no transactions, so a commit interval would have no effect;
// OnIdleUpdateUI hides that row on this answer.
bool COstrelSvcGridUpdate::IsTxnCapable() const {
  CQVTr* tr = GetSideTr();
  return tr && tr->GetSQLTxnCapable() != 0;
}

bool COstrelSvcGridUpdate::IsForeignKeysSupported() const {
  // The side's open connection answers without opening another. The side's
  // data source may be its pool's description, with no connection to ask
  // the driver on: the pool answers then, once, from a connection of its own.
  if (CQVTr* tr = GetSideTr(); tr && tr->IsConnected()) return tr->IsFunctionSupported(60);
  COstrelFcd* fcd = m_pCmp ? m_pCmp->GetFcd() : nullptr;
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(int(m_nSide)) : nullptr;
  return pool && pool->IsFunctionSupported(60);
}

bool COstrelSvcGridUpdate::IsSchemaNameSupported() const {
  CQVTr* tr = GetSideTr();
  return tr && tr->IsSchemaNameSupported();
}

// Decides whether the identity rows exist at all for this side. It needs both the repository and
// the side's data source, and FillIdentity, Apply and AcceptInfo skip their identity part when it
// is false.
bool COstrelSvcGridUpdate::HasIdentityHandling() const {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  CQVTr* tr = GetSideTr();
  return rep && tr && rep->HasObjectScriptIdentityColHandling(tr);
}

// There are two ways to qualify. The indirect one needs a DBMS that feeds identities from
// sequences, a repository statement for sequences, and a comparison that implements the sequence
// interface. The direct one needs DBMS support and a known identity column name. In both cases the
// side's node has to be a schema object.
bool COstrelSvcGridUpdate::IsIdentitySupported() const {
  if (!m_pCmp || !m_pCmp->GetFcd()) return false;
  const NODE* node = m_pCmp->GetNode();
  if (!node || !node->IsSchemaObject(int(m_nSide))) return false;
  const DBMSTYPE& dbms = m_pCmp->GetDBMSType(int(m_nSide));
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  CQVTr* tr = GetSideTr();
  const bool viaSequence =
      dbms.IsIdentityIndirectSupport() && rep && tr && rep->HasObjectSQL(tr, OBJECTTYPE::SEQUENCE, SQLTYPE::RS);
  return (viaSequence && Ident()) || (dbms.IsIdentityDirectSupport() && !IdentityColumnName().empty());
}

// Direct support wins when both ways are open, so this is true only if the sequence way is the one
// that qualified. It follows that Ident() is not null whenever this returns true, and FillColumn
// relies on that when it calls Ident() without a test.
bool COstrelSvcGridUpdate::IsIdentityViaSequence() const {
  if (!IsIdentitySupported()) return false;
  const DBMSTYPE& dbms = m_pCmp->GetDBMSType(int(m_nSide));
  return !(dbms.IsIdentityDirectSupport() && !IdentityColumnName().empty());
}

// The cast gives null both for a null comparison and for one without sequence support, so callers
// need only one test.
IOstrelIdentitySequence* COstrelSvcGridUpdate::Ident() const { return dynamic_cast<IOstrelIdentitySequence*>(m_pCmp); }

std::string COstrelSvcGridUpdate::IdentityColumnName() const {
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_pCmp);
  CDOstrelCmpDyn* d = dyn ? dyn->GetDoDyn(int(m_nSide)) : nullptr;
  const char* name = d ? d->GetIdentityColumnName() : nullptr;
  return name ? name : "";
}

// The ids are copied out before any of them is unsynced. Pending entries are addressed by
// position, and a loop that unsynced while it counted would skip entries if the list shrank under
// it. A comparison that is not a COstrelCmpDyn has nothing to clear.
void COstrelSvcGridUpdate::ClearPending(size_t type) {
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_pCmp);
  CDOstrelCmpDyn* d = dyn ? dyn->GetDoDyn(int(m_nSide)) : nullptr;
  if (!d) return;
  std::vector<uint64_t> ids;
  for (uint64_t i = 0; i < d->GetPendingUpdatesCount(type); ++i) ids.push_back(d->GetPending(type, i));
  for (uint64_t id : ids) dyn->UnsyncItemID(id, int(m_nSide));
}

// The result points into the caller's string, so it is valid only until that string changes or
// goes away. The plain word "Sequence" stays when the repository has no label, or an empty one,
// for this DBMS.
const char* COstrelSvcGridUpdate::GetSequenceLabel(std::string& out) const {
  out = "Sequence";
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  if (rep && m_pCmp) {
    std::string label;
    if (const char* l = rep->GetDBMSObjectTypeLabel(m_pCmp->GetDBMSType(int(m_nSide)), OBJECTTYPE::SEQUENCE, label);
        l && *l)
      out = l;
  }
  return out.c_str();
}

// Joins the sequence label and the data source's word for a schema: "Sequence" and "owner" give
// "Sequence owner". It is empty when the side has no schema names. A second string holds the
// sequence label, since the returned pointer must not refer to the string being assigned.
const char* COstrelSvcGridUpdate::GetSchemaLabel(std::string& out) const {
  out.clear();
  CQVTr* tr = GetSideTr();
  if (!tr || !tr->IsSchemaNameSupported()) return out.c_str();
  std::string seq;
  out = QVFormatMessage("%1!s! %2!s!", {GetSequenceLabel(seq), tr->GetSchemaTerm()});
  return out.c_str();
}

void COstrelSvcGridUpdate::InheritableUpdateChanged() {
  // Through the view when there is one: it passes the change on.
  if (CWndOstrelCmpBase* wnd = GetWndCmpBase()) wnd->OnUpdateInheritablePropertyChange();
  else if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr)
    app->OnUpdateInheritablePropertyChange(m_pCmp);
}

// The status decides only whether others are told: zero and positive values count as stored,
// negative ones do not. The last message is processed either way, so a failed update still reaches
// the user and a successful one can carry a notice.
void COstrelSvcGridUpdate::ChangeStored(int32_t status, const char* routine) {
  if (status >= 0 && m_pCmp) {
    InheritableUpdateChanged();
  }
  CQVMsg::Get().ProcessLastMessage(routine, m_pGrid);
}

bool COstrelSvcGridUpdate::AskYesNo(const std::string& text, const char* caption) const {
  // The second button, No, is the default, so pressing Enter on a question about losing pending
  // changes keeps them.
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), caption, qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2,
                                "COstrelSvcGridUpdate", static_cast<void*>(m_pGrid)) == qvmb::IDYES;
}

// ---- applicability --------------------------------------------------------------------------------

bool COstrelSvcGridUpdate::IsApplicable() const {
  if (!m_pWnd || !m_pCmp || !m_pCmp->GetFcd()) return false;
  if (!m_pCmp->GetNode()) return false;
  return !m_pCmp->IsPartiallySet() && !m_pCmp->IsSameDo();
}

// ---- filling the lists ----------------------------------------------------------------------------

void COstrelSvcGridUpdate::RefreshTitles() {
  if (!m_pGrid || m_aCat[0] == NONE_ID) return;
  std::string first, second;
  GetSideTitle(m_pWnd, int(m_nSide), first, second);
  // The first category carries the item's name and the last one the data source and item together,
  // so both have to be renamed whenever the compared objects change. A missing item name falls
  // back to CATEGORY_NA.
  m_pGrid->RenameCategory(m_aCat[0], second.empty() ? CATEGORY_NA : second.c_str());
  const std::string path = QVFormatMessage("%1!s! %2!s!", {first, second});
  m_pGrid->RenameCategory(m_aCat[3], path.c_str(), m_pCmp && m_pCmp->GetFcd() ? uint32_t(-1) : IMAGE_NO_FACADE);
}

// Reloads the whole side from the comparison. Everything is emptied before the applicability test,
// so entries of a former comparison cannot stay behind when the new one has no update settings.
void COstrelSvcGridUpdate::UpdateInfo() {
  COstrelSvcGridCmp::UpdateInfo();
  if (!m_pGrid || m_aCat[0] == NONE_ID) return;
  // Item data in several lists point into these strings. They may be dropped only together with
  // the entries, which is why the lists are emptied directly afterwards.
  m_vTexts.clear();
  for (auto* box : {&m_pAllowUpdates, &m_pWclKey, &m_pCommitInterval, &m_pErrorLimit}) (*box)->ResetContent();
  for (auto& box : m_aList) box->ResetContent();
  m_pCommitInterval->SetEditText("");
  m_pErrorLimit->SetEditText("");
  for (auto& edit : m_pScript) edit->SetScriptOid(-1);
  // Refreshed ahead of the applicability test because it depends only on there being a comparison.
  RefreshRTrim();
  if (!IsApplicable()) {
    m_pGrid->RenameCategory(m_aCat[0], CATEGORY_NA);
    return;
  }
  RefreshTitles();
  FillAllowUpdates();
  FillWclKey();
  // Must follow FillWclKey: whether deletes and updates can be offered depends on the key that is
  // now selected there.
  FillFilters(SelectedWclKey());
  FillCommitInterval();
  FillErrorLimit();
  FillExistingRows();
  FillFK();
  FillIdentity();
  FillInlineMask();
  FillScripts();
  // Comes last because visibility is derived from the filled lists, such as the selected identity
  // handling and the text of the column box.
  OnIdleUpdateUI(0);
}

void COstrelSvcGridUpdate::FillAllowUpdates() {
  CQVComboBoxGrid& box = *m_pAllowUpdates;
  box.ResetContent();
  const int side = int(m_nSide);
  // A read-only side gets a single entry with its own marker. OnAllowUpdatesChange recognises the
  // marker and ignores it, so selecting it never stores anything.
  if (m_pCmp->IsReadOnly(side)) {
    AddEntry(box, NO_READONLY, const_cast<char*>(NO_READONLY), PEN::Plain);
    box.SetCurSel(0);
    return;
  }
  const bool inherit = Inheriting();
  // The inherit entry is added first, here as in the other lists that have one. That is why an
  // inherited value is selected with index 0 throughout.
  if (inherit) {
    std::string text;
    FormatInherit(text, YESNO[m_pCmp->GetInheritedPropertyAllowUpdate(side) ? 1 : 0]);
    AddEntry(box, text.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  // YES and NO serve as text and as item data at once. Handlers later compare the data with these
  // constants by address, not by content, so the same constants must be used on both sides.
  AddEntry(box, YES, const_cast<char*>(YES), inherit ? PEN::Own : PEN::Plain);
  AddEntry(box, NO, const_cast<char*>(NO), inherit ? PEN::Own : PEN::Plain);
  bool unset = false;
  const bool own = m_pCmp->GetPropertyAllowUpdate(side, unset);
  // Index 0 is right only when an inherit entry was added. If nothing can be inherited, an unset
  // property shows the value that was read for it, Yes or No.
  if (inherit && unset) box.SetCurSel(0);
  else box.SetCurSel(box.FindItemDataPtr(const_cast<char*>(own ? YES : NO)));
}

void COstrelSvcGridUpdate::FillWclKey() {
  CQVComboBoxGrid& box = *m_pWclKey;
  box.ResetContent();
  const int side = int(m_nSide);
  // "PK/AK if available" is a folder default, never a choice of one item.
  for (const UPD_WCL_KEY* key : {&UPD_WCL_KEY::CMPKEY, &UPD_WCL_KEY::PK})
    if (m_pCmp->IsUpdatesWclKeyAvailable(*key, side, true))
      AddEntry(box, key->GetLabel(), const_cast<char*>(key->GetCD()), PEN::Plain);
  const std::string stored = Trimmed(m_pCmp->GetPropertiesUpdWclKeyCD(side));
  if (stored.empty()) return;
  for (int i = 0; i < int(box.GetCount()); ++i)
    if (UPD_WCL_KEY::GetFromCD(static_cast<const char*>(box.GetItemDataPtr(i))).IsCD(stored.c_str())) {
      box.SetCurSel(i);
      return;
    }
  // A code that is no longer offered still shows, marked.
  m_vTexts.push_back(std::make_unique<std::string>(stored));
  const std::string text = QVFormatMessage("%1!s! (not valid)", {stored});
  AddEntry(box, text.c_str(), m_vTexts.back()->data(), PEN::Plain);
  box.SetCurSel(int(box.GetCount()) - 1);
}

// Rebuilds one filter list and its enabled state. Deletes and updates need a key to find the row,
// inserts do not; without a usable key the list holds just the "no key" marker and the row is
// disabled. The Yes entry for deletes, and an inherited Yes, are drawn in the warning colour.
void COstrelSvcGridUpdate::FillFilter(const SYNCITEM_UPDTYPE& type, const UPD_WCL_KEY& key) {
  const int side = int(m_nSide);
  if (!m_pCmp || !m_pCmp->IsUpdatePropertyApplicable(side)) return;
  CQVComboBoxGrid& box = *m_aList[type.GetID()];
  box.ResetContent();
  // Update types are told apart by address. Callers have to pass the shared constants, since a
  // copy of Ins would be treated as a type that needs a key.
  const bool keyed = &type != &SYNCITEM_UPDTYPE::Ins;
  const bool usable = !keyed || IsKeyUsable(key);
  if (!usable) {
    AddEntry(box, NO_NOKEY, const_cast<char*>(NO_NOKEY), PEN::Plain);
    box.SetCurSel(0);
    if (m_pGrid) m_pGrid->EnableItem(m_aCat[1], m_aItemFilter[type.GetID()], false);
    return;
  }
  const bool del = &type == &SYNCITEM_UPDTYPE::Del;
  const bool inherit = Inheriting();
  if (inherit) {
    const bool inherited = m_pCmp->GetInheritedPropertySyncItem(type, side);
    std::string text;
    FormatInherit(text, YESNO[inherited ? 1 : 0]);
    AddEntry(box, text.c_str(), m_pDataINHERIT, del && inherited ? PEN::WarnPlain : PEN::Plain);
  }
  AddEntry(box, YES, const_cast<char*>(YES), del ? PEN::WarnOwn : (inherit ? PEN::Own : PEN::Plain));
  AddEntry(box, NO, const_cast<char*>(NO), inherit ? PEN::Own : PEN::Plain);
  bool unset = false;
  const bool own = m_pCmp->GetPropertySyncItem(type, side, unset);
  if (inherit && unset) box.SetCurSel(0);
  else box.SetCurSel(box.FindItemDataPtr(const_cast<char*>(own ? YES : NO)));
  if (m_pGrid)
    m_pGrid->EnableItem(m_aCat[1], m_aItemFilter[type.GetID()],
                        m_pCmp->GetEffectivePropertyAllowUpdate(side) && usable);
}

void COstrelSvcGridUpdate::FillFilters(const UPD_WCL_KEY& key) {
  FillFilter(SYNCITEM_UPDTYPE::Del, key);
  FillFilter(SYNCITEM_UPDTYPE::Upd, key);
  // Inserts never depend on the key; filled with the rest the first time.
  if (m_aList[L_INSERT]->GetCount() == 0) FillFilter(SYNCITEM_UPDTYPE::Ins, key);
}

void COstrelSvcGridUpdate::RefreshWclKeyAndFilters() {
  if (!m_pCmp || m_aCat[0] == NONE_ID || !IsApplicable()) return;
  FillWclKey();
  FillFilters(SelectedWclKey());
}

// Inheritance has its own test here, separate from the one for the other update settings. The
// value None is never offered, because it means "not set": it appears as the inherit entry where
// there is one, and otherwise as the default trimming.
void COstrelSvcGridUpdate::RefreshRTrim() {
  CQVComboBoxGrid& box = *m_pRTrim;
  box.ResetContent();
  if (!m_pCmp) return;
  const int side = int(m_nSide);
  const bool inherit = m_pCmp->IsUpdSQLCharRTrimInheritApplicable();
  if (inherit) {
    std::string text;
    FormatInherit(text, m_pCmp->GetInheritedPropertyUpdSQLCharRTrim(side).GetLabel());
    AddEntry(box, text.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  for (const RTRIM* r : RTRIM::GetValues())
    if (*r != RTRIM::None) AddEntry(box, r->GetLabel(), const_cast<char*>(r->GetCD()), inherit ? PEN::Own : PEN::Plain);
  const RTRIM& stored = m_pCmp->GetPropertyUpdSQLCharRTrim(side);
  if (stored == RTRIM::None && inherit) {
    box.SetCurSel(0);
    return;
  }
  const RTRIM& shown = stored == RTRIM::None ? RTRIM::GetDflt() : stored;
  box.SetCurSel(box.FindItemDataPtr(const_cast<char*>(shown.GetCD())));
}

// In this list -1 stands for the data source's default and 0 for committing everything at once. An
// inherited -1 is shown as the number it leads to: with a default of 1000 the inherit entry names
// 1000, not -1.
void COstrelSvcGridUpdate::FillCommitInterval() {
  CQVComboBoxGrid& box = *m_pCommitInterval;
  box.ResetContent();
  const int side = int(m_nSide);
  const int64_t dflt = int64_t(m_pCmp->GetDBMSType(side).GetDefaultCommitInterval());
  const bool inherit = Inheriting();
  if (inherit) {
    const int64_t inherited = m_pCmp->GetInheritedPropertyCommitInterval(side);
    std::string text;
    FormatInherit(text, inherited == -1 ? std::to_string(dflt).c_str() : Grouped(inherited).c_str());
    AddEntry(box, text.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  const PEN own = inherit ? PEN::Own : PEN::Plain;
  const std::string dfltText = QVFormatMessage("Default (%1!d!)", {dflt});
  AddEntry(box, dfltText.c_str(), QVComboItemData(-1), own);
  AddEntry(box, ALL, QVComboItemData(0), own);
  std::vector<uint32_t> recent;
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->GetCommitIntervals(recent);
  // Zero is left out because the ALL entry already has it, and numbers already listed are not
  // added again. Recent values 500, 0, 500 therefore add one entry.
  for (uint32_t n : recent)
    if (n != 0 && box.FindItemDataPtr(QVComboItemData(intptr_t(n))) < 0)
      AddEntry(box, Grouped(int64_t(n)).c_str(), QVComboItemData(intptr_t(n)), own);
  bool unset = false, inh = false;
  const int64_t stored = m_pCmp->GetPropertyCommitInterval(side, unset, inh);
  SelectNumber(box, stored, inherit && (unset || inh));
}

// Selects the entry for a stored number, or shows the number as edit text if no entry has it. With
// the fixed error limits, 100 selects its entry, while 250 gives no index and appears only as
// text. An inherited value takes index 0, so the inherit entry has to be there.
void COstrelSvcGridUpdate::SelectNumber(CQVComboBoxGrid& box, int64_t stored, bool inherited) {
  const int at = inherited ? 0 : box.FindItemDataPtr(QVComboItemData(intptr_t(stored)));
  if (at < 0) {
    box.SetEditText(Grouped(stored).c_str());
    return;
  }
  box.SetCurSel(at);
  // The edit part shows the chosen entry's text.
  box.SetEditText(box.GetItemText(at).c_str());
}

void COstrelSvcGridUpdate::FillErrorLimit() {
  CQVComboBoxGrid& box = *m_pErrorLimit;
  box.ResetContent();
  const int side = int(m_nSide);
  const bool inherit = Inheriting();
  if (inherit) {
    const int64_t inherited = m_pCmp->GetInheritedPropertyErrorLimit(side);
    std::string text;
    // An inherited -1 means no limit and is shown in words. Zero is not treated this way; it is a
    // limit like any other number.
    FormatInherit(text, inherited == -1 ? NO_LIMIT : Grouped(inherited).c_str());
    AddEntry(box, text.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  const PEN own = inherit ? PEN::Own : PEN::Plain;
  AddEntry(box, NO_LIMIT, QVComboItemData(-1), own);
  for (int64_t n : kErrorLimits) AddEntry(box, Grouped(n).c_str(), QVComboItemData(intptr_t(n)), own);
  bool unset = false, inh = false;
  const int64_t stored = m_pCmp->GetPropertyErrorLimit(side, unset, inh);
  SelectNumber(box, stored, inherit && (unset || inh));
}

void COstrelSvcGridUpdate::FillExistingRows() {
  CQVComboBoxGrid& box = *m_aList[L_EXISTING_ROWS];
  box.ResetContent();
  const int side = int(m_nSide);
  const bool inherit = Inheriting();
  std::string text;
  if (inherit) {
    const EXISTING_ROWS& inherited =
        EXISTING_ROWS::GetFromCD(m_pCmp->GetInheritedPropertySyncItemExistingRowsCD(text, side).c_str());
    std::string label;
    FormatInherit(label, inherited == EXISTING_ROWS::None ? DISPLAY_NO_ACTION : inherited.GetLabel());
    AddEntry(box, label.c_str(), m_pDataINHERIT, inherited == EXISTING_ROWS::None ? PEN::Plain : PEN::WarnPlain);
  }
  AddEntry(box, DISPLAY_NO_ACTION, const_cast<char*>(EXISTING_ROWS::None.GetCD()), inherit ? PEN::Own : PEN::Plain);
  // Both of these remove rows that are already in the target, so they carry the warning colour
  // whether or not the item can inherit. An inherited value other than None is marked for the same
  // reason.
  for (const EXISTING_ROWS* e : {&EXISTING_ROWS::Delete, &EXISTING_ROWS::Truncate})
    AddEntry(box, e->GetLabel(), const_cast<char*>(e->GetCD()), PEN::WarnOwn);
  bool unset = false, inh = false;
  const std::string stored = Trimmed(m_pCmp->GetPropertySyncItemExistingRowsCD(text, side, unset, inh));
  if (inherit && (unset || inh)) {
    box.SetCurSel(0);
    return;
  }
  // The stored code is first mapped to its constant, because the entries hold the constant's own
  // code pointer. Looking up the pointer of the local string would not find it.
  box.SetCurSel(box.FindItemDataPtr(const_cast<char*>(EXISTING_ROWS::GetFromCD(stored.c_str()).GetCD())));
}

void COstrelSvcGridUpdate::FillFK() {
  CQVComboBoxGrid& box = *m_aList[L_FK];
  box.ResetContent();
  const int side = int(m_nSide);
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  CQVTr* tr = GetSideTr();
  // Handling a constraint takes two scripts, so a choice is offered only if the repository has
  // both for this data source. Choices that need no handling always pass.
  auto scripted = [&](const FKCONSTRAINT& fk) {
    if (!fk.HasHandling()) return true;
    return rep && tr && rep->HasObjectScript(tr, OBJECTTYPE::FK, fk.GetScriptAsType(0).GetSQLType()) &&
           rep->HasObjectScript(tr, OBJECTTYPE::FK, fk.GetScriptAsType(1).GetSQLType());
  };
  const bool inherit = Inheriting();
  std::string text;
  if (inherit) {
    const std::string code = Trimmed(m_pCmp->GetInheritedPropertySyncItemFKConstraintCD(text, side));
    const FKCONSTRAINT& fk = FKCONSTRAINT::GetFromCD(code.c_str());
    std::string label;
    // An inherited choice that this data source has no scripts for is shown by its bare code
    // rather than its label.
    FormatInherit(label, !scripted(fk) ? code.c_str() : fk == FKCONSTRAINT::None ? DISPLAY_NO_ACTION : fk.GetLabel());
    AddEntry(box, label.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  const PEN own = inherit ? PEN::Own : PEN::Plain;
  AddEntry(box, DISPLAY_NO_ACTION, const_cast<char*>(FKCONSTRAINT::None.GetCD()), own);
  for (const FKCONSTRAINT* fk : {&FKCONSTRAINT::DisableIfNecessary, &FKCONSTRAINT::DropIfNecessary})
    if (scripted(*fk)) AddEntry(box, fk->GetLabel(), const_cast<char*>(fk->GetCD()), own);
  if (IsForeignKeysSupported())
    AddEntry(box, FKCONSTRAINT::Ignore.GetLabel(), const_cast<char*>(FKCONSTRAINT::Ignore.GetCD()), own);
  bool unset = false, inh = false;
  const std::string stored = Trimmed(m_pCmp->GetPropertySyncItemFKConstraintCD(text, side, unset, inh));
  if (inherit && (unset || inh)) {
    box.SetCurSel(0);
    return;
  }
  for (int i = 0; i < int(box.GetCount()); ++i)
    if (box.GetItemDataPtr(i) != m_pDataINHERIT &&
        FKCONSTRAINT::GetFromCD(static_cast<const char*>(box.GetItemDataPtr(i))).IsCD(stored.c_str())) {
      box.SetCurSel(i);
      return;
    }
  if (stored.empty()) {
    box.SetCurSel(box.FindItemDataPtr(const_cast<char*>(FKCONSTRAINT::None.GetCD())));
    return;
  }
  // A stored code that is not offered for this data source gets an entry of its own. The list then
  // shows what is really stored, and Apply sees no difference until the user picks something else.
  m_vTexts.push_back(std::make_unique<std::string>(stored));
  AddEntry(box, stored.c_str(), m_vTexts.back()->data(), own);
  box.SetCurSel(int(box.GetCount()) - 1);
}

void COstrelSvcGridUpdate::FillIdentity() {
  CQVComboBoxGrid& box = *m_aList[L_IDENTITY];
  box.ResetContent();
  // Leaves the list empty when the repository cannot handle identity columns. The dependent column
  // and sequence lists are then not filled either, as FillColumn is reached only at the end of
  // this method.
  if (!HasIdentityHandling()) return;
  const int side = int(m_nSide);
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  CQVTr* tr = GetSideTr();
  auto scripted = [&](const IDENTITYCOL& id) {
    return !id.HasScriptAsType() ||
           (rep && tr && rep->HasObjectScript(tr, OBJECTTYPE::TABLE, id.GetScriptAsType().GetSQLType()));
  };
  const bool inherit = Inheriting();
  std::string text;
  if (inherit) {
    const std::string code = Trimmed(m_pCmp->GetInheritedPropertySyncItemIdentityColCD(text, side));
    const IDENTITYCOL& id = IDENTITYCOL::GetFromCD(code.c_str());
    std::string label;
    FormatInherit(label, scripted(id) ? id.GetLabel() : code.c_str());
    AddEntry(box, label.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  const PEN own = inherit ? PEN::Own : PEN::Plain;
  AddEntry(box, TEXT_NONE, const_cast<char*>(IDENTITYCOL::None.GetCD()), own);
  for (const IDENTITYCOL* id : IDENTITYCOL::GetValues())
    if (id->HasScriptAsType() && scripted(*id)) AddEntry(box, id->GetLabel(), const_cast<char*>(id->GetCD()), own);
  bool unset = false, inh = false;
  const std::string stored = Trimmed(m_pCmp->GetPropertySyncItemIdentityColCD(text, side, unset, inh));
  if (inherit && (unset || inh)) box.SetCurSel(0);
  else {
    int at = -1;
    for (int i = 0; i < int(box.GetCount()); ++i)
      if (box.GetItemDataPtr(i) != m_pDataINHERIT &&
          IDENTITYCOL::GetFromCD(static_cast<const char*>(box.GetItemDataPtr(i))).IsCD(stored.c_str()))
        at = i;
    if (at < 0 && !stored.empty()) {
      m_vTexts.push_back(std::make_unique<std::string>(stored));
      AddEntry(box, stored.c_str(), m_vTexts.back()->data(), own);
      at = int(box.GetCount()) - 1;
    }
    box.SetCurSel(at < 0 ? box.FindItemDataPtr(const_cast<char*>(IDENTITYCOL::None.GetCD())) : at);
  }
  FillColumn();
}

// Has two forms. With direct support the list shows just the known identity column, for
// information. With a sequence it offers an empty entry for "no column", then the candidate
// columns, and selects the stored one.
void COstrelSvcGridUpdate::FillColumn() {
  CQVComboBoxGrid& box = *m_aList[L_COLUMN];
  box.ResetContent();
  const int side = int(m_nSide);
  if (!IsIdentitySupported()) return;
  if (!IsIdentityViaSequence()) {
    const std::string name = IdentityColumnName();
    if (!name.empty()) {
      m_vTexts.push_back(std::make_unique<std::string>(name));
      AddEntry(box, name.c_str(), m_vTexts.back()->data(), PEN::Plain);
      box.SetCurSel(0);
    }
    return;
  }
  m_vTexts.push_back(std::make_unique<std::string>());
  AddEntry(box, "", m_vTexts.back()->data(), PEN::Plain);
  for (const std::string& name : Ident()->GetIdentityCandidateColumns(side)) {
    m_vTexts.push_back(std::make_unique<std::string>(name));
    AddEntry(box, name.c_str(), m_vTexts.back()->data(), PEN::Plain);
  }
  const std::string stored = Ident()->GetPropertyIdentColumnName(side);
  int at = -1;
  for (int i = 0; i < int(box.GetCount()); ++i)
    if (box.GetItemText(i) == stored) at = i;
  // A stored column that is no longer a candidate goes to the front. With candidates A and B and
  // the stored name OLD the list becomes OLD, empty, A, B, and index 0 is selected. With nothing
  // stored the empty entry matches and is selected instead.
  if (at < 0 && !stored.empty()) {
    m_vTexts.push_back(std::make_unique<std::string>(stored));
    box.Insert(0, stored.c_str(), m_vTexts.back()->data());
    at = 0;
  }
  box.SetCurSel(at);
  // Remembered so that the change handler can tell a first choice of a column from a switch
  // between two columns.
  m_strColumnBefore = stored;
  if (!stored.empty()) FillSequenceLists();
}

// Fills schema and sequence names together and renames both rows in the terms of the DBMS. Called
// when a column is set, so the names are not fetched for items that use no sequence.
void COstrelSvcGridUpdate::FillSequenceLists() {
  CQVComboBoxGrid& schem = *m_aList[L_SEQ_SCHEM];
  schem.ResetContent();
  m_aList[L_SEQ_NAME]->ResetContent();
  if (!Ident()) return;
  const int side = int(m_nSide);
  std::string label;
  if (IsSchemaNameSupported()) {
    if (m_pGrid) m_pGrid->RenameItem(m_aCat[3], m_nItemSeqSchem, GetSchemaLabel(label));
    COstrelFcd* fcd = m_pCmp->GetFcd();
    if (COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr)
      for (const tagTableSchemBuf& s : pool->GetSchemas()) {
        m_vTexts.push_back(std::make_unique<std::string>(Trimmed(s.c_str())));
        AddEntry(schem, m_vTexts.back()->c_str(), m_vTexts.back()->data(), PEN::Plain);
      }
    std::string stored = Ident()->GetPropertyIdentSeqSchem(side);
    const NODE* node = m_pCmp->GetNode();
    if (stored.empty() && node && !node->GetSchemObject(side).m_strSchema.empty()) {
      // The node's schema is the natural default: stored at once.
      stored = node->GetSchemObject(side).m_strSchema;
      Ident()->UpdatePropertyIdentSeqSchem(side, stored.c_str());
    }
    int at = -1;
    for (int i = 0; i < int(schem.GetCount()); ++i)
      if (schem.GetItemText(i) == stored) at = i;
    if (at < 0 && !stored.empty()) {
      m_vTexts.push_back(std::make_unique<std::string>(stored));
      AddEntry(schem, stored.c_str(), m_vTexts.back()->data(), PEN::Plain);
      at = int(schem.GetCount()) - 1;
    }
    schem.SetCurSel(at);
  }
  if (m_pGrid) m_pGrid->RenameItem(m_aCat[3], m_nItemSeqName, GetSequenceLabel(label));
  // Has to wait until the schema is selected, because FillSequence takes the schema from the text
  // of that box.
  FillSequence();
}

// Needs a comparison, which the callers have tested. Without a connection the list holds at most
// the stored name, so the user's setting remains visible while the data source is out of reach.
void COstrelSvcGridUpdate::FillSequence() {
  CQVComboBoxGrid& box = *m_aList[L_SEQ_NAME];
  box.ResetContent();
  const int side = int(m_nSide);
  std::vector<std::string> names;
  COstrelFcd* fcd = m_pCmp->GetFcd();
  if (!Ident()) return;
  if (CQVTr* tr = fcd ? fcd->AcquireConnection(side, 0) : nullptr) {
    const NODE* node = m_pCmp->GetNode();
    const std::string cat = node ? node->GetSchemObject(side).m_strCatalog : std::string();
    const int32_t rc = Ident()->RetrieveSequenceNames(tr, cat, m_aList[L_SEQ_SCHEM]->GetValue().utf8_string(), names);
    // The connection is given back before the result is looked at, so a failed query cannot keep
    // it. Return codes other than 0 and 1 discard whatever names had arrived, rather than show a
    // partial list.
    fcd->ReleaseConnection(side, tr, 0);
    if (rc == 0 || rc == 1) std::sort(names.begin(), names.end());
    else names.clear();
  }
  for (const std::string& n : names) {
    m_vTexts.push_back(std::make_unique<std::string>(Trimmed(n)));
    AddEntry(box, m_vTexts.back()->c_str(), m_vTexts.back()->data(), PEN::Plain);
  }
  const std::string stored = Ident()->GetPropertyIdentSeqName(side);
  int at = -1;
  for (int i = 0; i < int(box.GetCount()); ++i)
    if (box.GetItemText(i) == stored) at = i;
  if (at < 0 && !stored.empty()) {
    m_vTexts.push_back(std::make_unique<std::string>(stored));
    AddEntry(box, stored.c_str(), m_vTexts.back()->data(), PEN::Plain);
    at = int(box.GetCount()) - 1;
  }
  box.SetCurSel(at);
}

void COstrelSvcGridUpdate::FillInlineMask() {
  CQVComboBoxGrid& box = *m_aList[L_INLINE_MASK];
  box.ResetContent();
  const int side = int(m_nSide);
  // The side's open connection knows its default; without one a connection
  // is taken from the side's pool and given back at once.
  const UPDATES_MASK* dflt = &UPDATES_MASK::None;
  COstrelFcd* fcd = m_pCmp->GetFcd();
  // The mask found here is used after the connection has been released, so the reference a data
  // source returns must outlive its connection. If neither way yields a COstrelDs, the default
  // shown is None.
  if (CQVTr* open = GetSideTr()) {
    if (COstrelDs* ds = dynamic_cast<COstrelDs*>(open)) dflt = &ds->GetDefaultInlineUpdatesMask();
  } else if (CQVTr* tr = fcd ? fcd->AcquireConnection(side, 0) : nullptr) {
    if (COstrelDs* ds = dynamic_cast<COstrelDs*>(tr)) dflt = &ds->GetDefaultInlineUpdatesMask();
    fcd->ReleaseConnection(side, tr, 0);
  }
  m_vTexts.push_back(std::make_unique<std::string>(QVFormatMessage("Default (%1!s!)", {dflt->GetLabel()})));
  const std::string& dfltText = *m_vTexts.back();
  const bool inherit = Inheriting();
  std::string text;
  if (inherit) {
    const std::string code = Trimmed(m_pCmp->GetInheritedPropertyInlineUpdMaskCD(text, side));
    std::string label;
    // An empty inherited code means that nobody above has chosen a mask, so the data source's
    // default text is shown in its place.
    FormatInherit(label, code.empty() ? dfltText.c_str() : UPDATES_MASK::GetFromCD(code.c_str()).GetLabel());
    AddEntry(box, label.c_str(), m_pDataINHERIT, PEN::Plain);
  }
  for (const UPDATES_MASK* m : {&UPDATES_MASK::Default, &UPDATES_MASK::None, &UPDATES_MASK::All,
                                &UPDATES_MASK::Insert, &UPDATES_MASK::InsDel, &UPDATES_MASK::InsUpd})
    AddEntry(box, m == &UPDATES_MASK::Default ? dfltText.c_str() : m->GetLabel(), const_cast<char*>(m->GetCD()),
             PEN::Own);
  bool unset = false, inh = false;
  const std::string stored = Trimmed(m_pCmp->GetPropertyInlineUpdMaskCD(text, side, unset, inh));
  if (inherit && (unset || inh)) box.SetCurSel(0);
  else box.SetCurSel(box.FindItemDataPtr(const_cast<char*>(UPDATES_MASK::GetFromCD(stored.c_str()).GetCD())));
}

void COstrelSvcGridUpdate::FillScripts() {
  for (const SYNCITEM_SCRIPTTYPE* t : {&SYNCITEM_SCRIPTTYPE::Pre, &SYNCITEM_SCRIPTTYPE::Post})
    SetScriptOid(*t, m_pCmp ? m_pCmp->GetPropertySyncItemScriptOid(*t, int(m_nSide)) : -1);
}

void COstrelSvcGridUpdate::SetScriptOid(const SYNCITEM_SCRIPTTYPE& type, int32_t oid) {
  m_pScript[type.GetID() & 1]->SetScriptOid(oid);
}

// ---- showing and enabling -----------------------------------------------------------------------

void COstrelSvcGridUpdate::OnShow(bool show) {
  // The wish is remembered because OnIdleUpdateUI works out the visibility again on its own;
  // without the flag the next idle pass would show the hidden categories.
  m_bShown = show;
  for (uint32_t cat : m_aCat)
    if (cat != NONE_ID) ShowCategory(cat, show);
}

// Derives the state of the rows afresh from the comparison, the tree and the current selections,
// so it can run at any time and as often as needed. It stores no property.
void COstrelSvcGridUpdate::OnIdleUpdateUI(uint32_t flags) {
  COstrelSvcGridCmp::OnIdleUpdateUI(flags);
  if (!m_pGrid || m_aCat[0] == NONE_ID) return;
  if (!IsApplicable() || !m_pCmp || !m_bShown) {
    for (uint32_t cat : m_aCat) ShowCategory(cat, false);
    return;
  }
  const int side = int(m_nSide);
  bool editable = m_pCmp->AllowUpdatePropertiesEdit(side);
  // Settings are locked while the tree is synchronizing or being set, since a run may be working
  // with them.
  if (m_pTree) editable = editable && !m_pTree->IsSynchronizeActive() && !m_pTree->IsSetActive();
  const bool applicable = m_pCmp->IsUpdatePropertyApplicable(side);
  const bool allowed = m_pCmp->GetEffectivePropertyAllowUpdate(side);
  const bool both = applicable && allowed;
  ShowCategory(m_aCat[0], true);
  for (int c = 1; c < 4; ++c) ShowCategory(m_aCat[c], both);
  for (uint32_t cat : m_aCat) EnableCategory(cat, editable);
  // This row stays visible even when updates are off, as it is the way to turn them on. In
  // detached mode it is disabled, which is why OnAllowUpdatesChange has no test of its own for
  // that mode.
  EnableItem(m_aCat[0], m_nItemAllowUpdates, applicable && !m_bDetached && editable);
  ShowItem(m_aCat[2], m_nItemWclKey, both);
  EnableItem(m_aCat[2], m_nItemWclKey, both && editable);
  const bool txn = both && IsTxnCapable();
  ShowItem(m_aCat[2], m_nItemCommitInterval, txn);
  EnableItem(m_aCat[2], m_nItemCommitInterval, txn);
  ShowItem(m_aCat[2], m_nItemErrorLimit, both);
  EnableItem(m_aCat[2], m_nItemErrorLimit, both);
  EnableItem(m_aCat[3], m_nItemExistingRows, both);
  const bool fk = both && IsForeignKeysSupported();
  ShowItem(m_aCat[3], m_nItemFK, fk);
  EnableItem(m_aCat[3], m_nItemFK, fk);
  const bool identity = HasIdentityHandling();
  const bool fetching = m_pCmp->IsScriptAsXMLRunning(side);
  ShowItem(m_aCat[3], m_nItemIdentity, both && identity);
  EnableItem(m_aCat[3], m_nItemIdentity, both && identity && !fetching);
  void* idData = SelData(*m_aList[L_IDENTITY]);
  // Tells whether the chosen identity handling involves a script. The inherit entry has no code,
  // so the inherited one is looked up: choosing inherit counts as handled exactly when the
  // inherited code does.
  const bool handled = idData != kNoSel && idData &&
                       (IsInheritData(idData)
                            ? IDENTITYCOL::GetFromCD([&] {
                                std::string t;
                                return Trimmed(m_pCmp->GetInheritedPropertySyncItemIdentityColCD(t, side));
                              }().c_str()).HasScriptAsType()
                            : IDENTITYCOL::GetFromCD(static_cast<const char*>(idData)).HasScriptAsType());
  const bool supported = identity && IsIdentitySupported();
  const bool viaSeq = supported && IsIdentityViaSequence();
  ShowItem(m_aCat[3], m_nItemColumn, supported && handled);
  EnableItem(m_aCat[3], m_nItemColumn, viaSeq && handled && !fetching);
  // Schema and sequence rows appear only at the end of a chain: identities come from a sequence,
  // handling is chosen, a column is named, and updates are allowed. Clearing the column therefore
  // hides them at the next pass.
  const bool seq = viaSeq && handled && !m_aList[L_COLUMN]->GetValue().empty() && both;
  ShowItem(m_aCat[3], m_nItemSeqSchem, seq && IsSchemaNameSupported());
  ShowItem(m_aCat[3], m_nItemSeqName, seq);
  EnableItem(m_aCat[3], m_nItemSeqSchem, !fetching);
  EnableItem(m_aCat[3], m_nItemSeqName, !fetching);
  EnableItem(m_aCat[3], m_nItemInlineMask, both);
  const NODE* node = m_pCmp->GetNode();
  const bool inlineShown = node && m_pCmp->GetFcd() && m_pCmp->IsInlinePropertyApplicable() &&
                           m_pCmp->IsEffectivePropertyInline();
  if (ShowItem(m_aCat[3], m_nItemInlineMask, inlineShown)) m_pGrid->Recalc(0, 0, true);
  // Scripts belong to a result set: schema-object comparisons have one per
  // side, a plain data comparison none.
  const auto* dyn = dynamic_cast<const COstrelCmpDyn*>(m_pCmp);
  const bool scripts = both && dyn && dyn->GetResultSet(side);
  EnableItem(m_aCat[3], m_nItemPreScript, scripts);
  EnableItem(m_aCat[3], m_nItemPostScript, scripts);
}

// ---- the user's choices ----------------------------------------------------------------------------

void COstrelSvcGridUpdate::OnAllowUpdatesChange() {
  void* data = SelData(*m_pAllowUpdates);
  if (data == kNoSel || !m_pCmp || data == NO_READONLY) return;
  const int side = int(m_nSide);
  const bool inherit = IsInheritData(data);
  const bool allow = inherit ? m_pCmp->GetInheritedPropertyAllowUpdate(side) : data == YES;
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_pCmp);
  // Turning updates off makes changes already marked for this side pointless, so they are cleared,
  // but only after a question. On No the list is filled again from the stored value, which undoes
  // the selection, and nothing is stored.
  if (!allow && dyn && dyn->IsUpdatesPending(side)) {
    if (!AskYesNo("Disallowing updates will reset pending updates.\n\nDo you want to continue?", "Disallow Updates")) {
      FillAllowUpdates();
      return;
    }
    dyn->ClearPendingUpdates(side);
  }
  const int32_t rc = m_pCmp->UpdatePropertyAllowUpdate(side, allow, inherit);
  ChangeStored(rc, "OnAllowUpdatesChange");
  const bool on = m_pCmp->GetEffectivePropertyAllowUpdate(side);
  // The rows are switched at once instead of at the next idle pass. The effective value is read
  // back, because a stored "inherit" takes effect through the folder above.
  for (int c = 1; c < 4; ++c) ShowCategory(m_aCat[c], on);
  for (uint32_t item : {m_nItemWclKey, m_nItemCommitInterval, m_nItemErrorLimit}) ShowItem(m_aCat[2], item, on);
  for (uint32_t item : m_aItemFilter) EnableItem(m_aCat[1], item, on);
  for (uint32_t item : {m_nItemWclKey, m_nItemCommitInterval, m_nItemErrorLimit}) EnableItem(m_aCat[2], item, on);
  for (uint32_t item : {m_nItemExistingRows, m_nItemInlineMask, m_nItemPreScript, m_nItemPostScript})
    EnableItem(m_aCat[3], item, on);
  // Runs after the filter rows were enabled, as it disables the delete and update rows again when
  // no usable key is selected.
  if (on) FillFilters(SelectedWclKey());
}

void COstrelSvcGridUpdate::OnSyncItemUpdChange(const SYNCITEM_UPDTYPE& type) {
  CQVComboBoxGrid& box = *m_aList[type.GetID()];
  void* data = SelData(box);
  if (data == kNoSel || !m_pCmp || data == NO_NOKEY) return;
  // In detached mode the choice simply stays in the box, where AcceptInfo and Apply read it later.
  if (m_bDetached) return;
  const int side = int(m_nSide);
  const bool inherit = IsInheritData(data);
  const bool on = inherit ? m_pCmp->GetInheritedPropertySyncItem(type, side) : data == YES;
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_pCmp);
  if (!on && dyn && dyn->IsUpdatesPending(side, type.GetID())) {
    std::string label = type.GetLabel();
    // The cast to unsigned char is required, because toupper is undefined for negative values,
    // which a plain char can hold. A label "delete" gives "Disallowing Deletes will reset pending
    // Deletes."
    if (!label.empty()) label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    const std::string text = QVFormatMessage(
        "Disallowing %1!s!s will reset pending %1!s!s.\n\nDo you want to continue?", {label});
    if (!AskYesNo(text, "Updates Filter")) {
      FillFilter(type, UPD_WCL_KEY::GetFromCD(m_pCmp->GetPropertiesUpdWclKeyCD(side).c_str()));
      return;
    }
    ClearPending(type.GetID());
  }
  ChangeStored(m_pCmp->UpdatePropertySyncItem(type, side, on, inherit), "OnSyncItemUpdChange");
}

void COstrelSvcGridUpdate::OnUpdWclKeyChange() {
  if (SelData(*m_pWclKey) == kNoSel || !m_pCmp) return;
  const UPD_WCL_KEY& key = SelectedWclKey();
  // The filters follow the new key before anything is stored, in detached mode too, so the grid
  // does not offer deletes that the key cannot support.
  FillFilters(key);
  if (m_bDetached) return;
  const int side = int(m_nSide);
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_pCmp);
  const bool usable = IsKeyUsable(key);
  // Only pending deletes and updates are at stake, since inserts need no key. With two pending
  // inserts and nothing else the key changes without a question.
  if (!usable && dyn && (dyn->GetPendingDeleteCount(side) || dyn->GetPendingUpdateCount(side))) {
    const std::string text = QVFormatMessage(
        "Changing updates where clause to '%1!s!' will clear pending deletes/updates\n\nDo you want to continue?",
        {m_pWclKey->GetValue().utf8_string()});
    if (!AskYesNo(text, "Clear Pending Deletes/Updates")) {
      // Goes back to the stored key first and then to the filters that belong to it; the other
      // order would still judge them by the rejected key.
      FillWclKey();
      FillFilters(SelectedWclKey());
      return;
    }
    for (size_t type : {size_t(CDOstrelCmpDyn::Del), size_t(CDOstrelCmpDyn::Upd)})
      if (dyn->IsUpdatesPending(side, type)) ClearPending(type);
  }
  const int32_t rc = m_pCmp->UpdatePropertiesUpdWclKeyCD(side, key.GetCD());
  if (rc != 0) CQVMsg::Get().ProcessLastMessage("OnUpdWclKeyChange", m_pGrid);
  else ChangeStored(rc, "OnUpdWclKeyChange");
}

void COstrelSvcGridUpdate::OnUpdSQLCharRTrimCDChange() {
  void* data = SelData(*m_pRTrim);
  if (data == kNoSel || !m_pCmp) return;
  const int side = int(m_nSide);
  auto* view = dynamic_cast<CWndOstrelCmpDyn*>(m_pWnd);
  // The view may refuse the change. The list is then put back to the stored value and the view's
  // message is shown.
  if (view && !view->AllowUpdSQLCharRTrimPropertyChange(side)) {
    RefreshRTrim();
    CQVMsg::Get().ProcessLastMessage(nullptr, m_pGrid);
    return;
  }
  // Stored at once in both modes: it shapes the rows compared, not only the run.
  const char* code = IsInheritData(data) ? RTRIM::None.GetCD() : static_cast<const char*>(data);
  const int32_t rc = m_pCmp->UpdatePropertyUpdSQLCharRTrim(side, code);
  // A positive status can still carry the declined bit, so a test of the sign alone would announce
  // a change that did not happen.
  if (rc >= 0 && !(rc & STATUS_DECLINED)) {
    if (CWndOstrelCmpBase* wnd = GetWndCmpBase()) wnd->OnUpdSQLCharRTrimInheritablePropertyChange(side);
    else if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr)
      app->OnUpdSQLCharRTrimInheritablePropertyChange(side, m_pCmp);
  }
  CQVMsg::Get().ProcessLastMessage("OnUpdSQLCharRTrimCDChange", m_pGrid);
}

// Shared store for the two number lists. It acts only on a selected entry; a typed number has no
// selection and is stored by NumberEditEnd. Inherit is passed as a flag, with -1 as filler,
// because -1 without the flag is a value of its own.
void COstrelSvcGridUpdate::StoreNumber(CQVComboBoxGrid& box, int32_t (COstrelCmpBase::*set)(int, uint64_t, bool),
                                       const char* routine) {
  void* data = SelData(box);
  if (data == kNoSel || !m_pCmp || m_bDetached) return;
  const bool inherit = IsInheritData(data);
  ChangeStored((m_pCmp->*set)(int(m_nSide), inherit ? uint64_t(-1) : uint64_t(AsNumber(data)), inherit), routine);
}

// The result says whether there was a selection to work with, not whether the store succeeded;
// failures are reported by ChangeStored. Detached mode also returns true, so that dependent lists
// are still refilled. Inherit is passed as a null code.
bool COstrelSvcGridUpdate::StoreCoded(LIST which, int32_t (COstrelCmpBase::*set)(int, const char*, bool)) {
  CQVComboBoxGrid& box = *m_aList[which];
  if (SelData(box) == kNoSel || !m_pCmp) return false;
  if (m_bDetached) return true;
  bool inherit = false;
  const std::string code = ReadCode(box, inherit);
  ChangeStored((m_pCmp->*set)(int(m_nSide), inherit ? nullptr : code.c_str(), inherit), "OnSyncItemChange");
  return true;
}

void COstrelSvcGridUpdate::OnCommitIntervalChange() {
  StoreNumber(*m_pCommitInterval, &COstrelCmpBase::UpdatePropertyCommitInterval, "OnCommitIntervalChange");
}

void COstrelSvcGridUpdate::OnErrorLimitChange() {
  StoreNumber(*m_pErrorLimit, &COstrelCmpBase::UpdatePropertyErrorLimit, "OnErrorLimitChange");
}

void COstrelSvcGridUpdate::OnSyncItemExistingRowsChange() {
  StoreCoded(L_EXISTING_ROWS, &COstrelCmpBase::UpdatePropertySyncItemExistingRowsCD);
}

void COstrelSvcGridUpdate::OnSyncItemFKConstraintChange() {
  StoreCoded(L_FK, &COstrelCmpBase::UpdatePropertySyncItemFKConstraintCD);
}

void COstrelSvcGridUpdate::OnSyncItemIdentityColChange() {
  // The column list is rebuilt in detached mode as well.
  if (StoreCoded(L_IDENTITY, &COstrelCmpBase::UpdatePropertySyncItemIdentityColCD)) FillColumn();
}

void COstrelSvcGridUpdate::OnSyncItemIdentColumnNameChange() {
  if (SelData(*m_aList[L_COLUMN]) == kNoSel || !m_pCmp) return;
  const std::string before = m_strColumnBefore;
  const std::string name = m_aList[L_COLUMN]->GetValue().utf8_string();
  m_strColumnBefore = name;
  if (!m_bDetached && Ident())
    ChangeStored(Ident()->UpdatePropertyIdentColumnName(int(m_nSide), name.c_str()), "OnSyncItemChange2");
  // Only the step between no column and some column touches the dependent lists. Clearing the
  // column empties them, and a first choice fills them. A switch from one column to another leaves
  // them alone, since schemas and sequences do not depend on the column.
  if (name.empty()) {
    m_aList[L_SEQ_SCHEM]->ResetContent();
    m_aList[L_SEQ_NAME]->ResetContent();
  } else if (before.empty()) {
    FillSequenceLists();
  }
}

void COstrelSvcGridUpdate::OnSyncItemIdentSeqSchemChange() {
  if (SelData(*m_aList[L_SEQ_SCHEM]) == kNoSel || !m_pCmp) return;
  if (!m_bDetached && Ident())
    ChangeStored(Ident()->UpdatePropertyIdentSeqSchem(int(m_nSide), m_aList[L_SEQ_SCHEM]->GetValue().utf8_string().c_str()),
                 "OnSyncItemChange2");
  // FillSequence reads the schema from the box, not from the property, so the names also follow
  // the new schema when nothing was stored.
  FillSequence();
}

void COstrelSvcGridUpdate::OnSyncItemIdentSeqNameChange() {
  if (SelData(*m_aList[L_SEQ_NAME]) == kNoSel || !m_pCmp || m_bDetached || !Ident()) return;
  ChangeStored(Ident()->UpdatePropertyIdentSeqName(int(m_nSide), m_aList[L_SEQ_NAME]->GetValue().utf8_string().c_str()),
               "OnSyncItemChange2");
}

void COstrelSvcGridUpdate::OnInlineUpdMaskChange() {
  StoreCoded(L_INLINE_MASK, &COstrelCmpBase::UpdatePropertyInlineUpdMaskCD);
}

// Called when the user leaves a number box. Returns 0 when there was nothing to check or the
// number was accepted, and -1 when it was refused. The callers have made sure that there is a
// comparison.
long COstrelSvcGridUpdate::NumberEditEnd(CQVComboBoxGrid& box, bool commit) {
  wxTextCtrl* edit = box.GetTextCtrl();
  if (!edit || !edit->IsModified()) return 0;
  // The text of the chosen entry is a choice, not a typed number.
  if (const int sel = box.GetSelection(); sel >= 0 && box.GetItemText(sel) == box.GetValue().utf8_string()) {
    edit->DiscardEdits();
    return 0;
  }
  long value = -1;
  const bool ok = commit ? box.CheckGroupDigit(value, nullptr, kCommitBadChars, kCommitNotNumber, nullptr, 0)
                         : box.CheckGroupDigit(value, nullptr, kErrorBadChars, kErrorNotNumber, nullptr, 0);
  if (!ok) return -1;
  // What the box shows now is the checked number or the entry it chose.
  edit->DiscardEdits();
  if (m_bDetached) return 0;
  const int side = int(m_nSide);
  const char* routine = commit ? "OnCommitIntervalEditEnd" : "OnErrorLimitEditEnd";
  const int32_t rc = commit ? m_pCmp->UpdatePropertyCommitInterval(side, uint64_t(value), false)
                            : m_pCmp->UpdatePropertyErrorLimit(side, uint64_t(value), false);
  if (rc < 0 || (rc > 0 && (rc & STATUS_DECLINED))) {
    CQVMsg::Get().ProcessLastMessage(routine, m_pGrid);
    return -1;
  }
  edit->DiscardEdits();
  ChangeStored(rc, routine);
  return 0;
}

long COstrelSvcGridUpdate::OnCommitIntervalEditEnd() { return m_pCmp ? NumberEditEnd(*m_pCommitInterval, true) : 0; }

long COstrelSvcGridUpdate::OnErrorLimitEditEnd() { return m_pCmp ? NumberEditEnd(*m_pErrorLimit, false) : 0; }

// Offers the end of an edit to the two number boxes. Any other control, or none, gives
// EDIT_NOT_MINE, which is distinct from a check that passed or failed.
long COstrelSvcGridUpdate::OnEditEnd(wxWindow* control) {
  if (control && control == m_pCommitInterval.get()) return OnCommitIntervalEditEnd();
  if (control && control == m_pErrorLimit.get()) return OnErrorLimitEditEnd();
  return EDIT_NOT_MINE;
}

int32_t COstrelSvcGridUpdate::OnOpenScript(const SYNCITEM_SCRIPTTYPE& type) {
  return m_pScript[type.GetID() & 1]->OpenScript();
}

// ---- the run's record -----------------------------------------------------------------------------

int64_t COstrelSvcGridUpdate::ReadNumber(const CQVComboBoxGrid& box, int64_t inherited, bool& inherit) const {
  inherit = false;
  void* data = SelData(box);
  if (data != kNoSel) {
    if (IsInheritData(data)) {
      inherit = true;
      return inherited;
    }
    return int64_t(AsNumber(data));
  }
  intptr_t typed = -1;
  if (!ReadTyped(box.GetValue().utf8_string(), CQVCounterOptions::GetCounterPunct().sep, typed)) return -1;
  return int64_t(typed);
}

// An empty result has two meanings, told apart by the flag: inherit was chosen, or there is no
// selection. A caller that needs the effective code has to look up the inherited one itself, as
// AcceptInfo does.
std::string COstrelSvcGridUpdate::ReadCode(const CQVComboBoxGrid& box, bool& inherit) const {
  inherit = false;
  void* data = SelData(box);
  if (data == kNoSel || !data) return std::string();
  if (IsInheritData(data)) {
    inherit = true;
    return std::string();
  }
  return Trimmed(static_cast<const char*>(data));
}

bool COstrelSvcGridUpdate::IsFilterYes(const SYNCITEM_UPDTYPE& type) const {
  void* data = SelData(*m_aList[type.GetID()]);
  if (data == kNoSel) return false;
  if (IsInheritData(data)) return m_pCmp && m_pCmp->GetInheritedPropertySyncItem(type, int(m_nSide));
  // The "no key" marker is not YES, so a delete or update filter without a usable key counts as
  // off.
  return data == YES;
}

// Puts the record into a defined state before AcceptInfo adds the details, so it holds usable
// values even if AcceptInfo stops early. The pointers refer to shared constants that the record
// does not own; -1 means no script, no limit or no interval.
int COstrelSvcGridUpdate::InitInfo(SYNCITEM_DATA& item) {
  item.m_pWclKey = &SelectedWclKey();
  item.m_nCommitInterval = -1;
  item.m_nErrorLimit = -1;
  item.m_pExistingRows = &EXISTING_ROWS::None;
  item.m_pFKConstraint = &FKCONSTRAINT::None;
  item.m_pIdentityCol = &IDENTITYCOL::None;
  item.m_aScriptID[0] = item.m_aScriptID[1] = -1;
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    item.SetUpdType(*t, IsFilterYes(*t));
  return 0;
}

// Resolves the boxes into effective values: where inherit is chosen, the inherited value goes into
// the record, so a run need not know about inheritance. Returns -1 if there is no comparison or
// facade, or if a required sequence entry is missing.
int COstrelSvcGridUpdate::AcceptInfo(SYNCITEM_DATA& item) {
  InitInfo(item);
  if (!m_pCmp) return -1;
  const int side = int(m_nSide);
  const int64_t dflt = int64_t(m_pCmp->GetDBMSType(side).GetDefaultCommitInterval());
  bool inherit = false;
  int64_t commit = ReadNumber(*m_pCommitInterval, m_pCmp->GetInheritedPropertyCommitInterval(side), inherit);
  // A chosen default (or an inherited one) is the data source's own interval.
  if (commit == -1 && SelData(*m_pCommitInterval) != kNoSel) commit = dflt;
  item.m_nCommitInterval = commit;
  item.m_nErrorLimit = ReadNumber(*m_pErrorLimit, m_pCmp->GetInheritedPropertyErrorLimit(side), inherit);
  std::string text;
  std::string code = ReadCode(*m_aList[L_EXISTING_ROWS], inherit);
  if (inherit) code = Trimmed(m_pCmp->GetInheritedPropertySyncItemExistingRowsCD(text, side));
  item.m_pExistingRows = &EXISTING_ROWS::GetFromCD(code.c_str());
  code = ReadCode(*m_aList[L_FK], inherit);
  if (inherit) code = Trimmed(m_pCmp->GetInheritedPropertySyncItemFKConstraintCD(text, side));
  item.m_pFKConstraint = &FKCONSTRAINT::GetFromCD(code.c_str());
  if (!m_pCmp->GetFcd()) return -1;
  if (HasIdentityHandling()) {
    code = ReadCode(*m_aList[L_IDENTITY], inherit);
    if (inherit) code = Trimmed(m_pCmp->GetInheritedPropertySyncItemIdentityColCD(text, side));
    const IDENTITYCOL& id = IDENTITYCOL::GetFromCD(code.c_str());
    item.m_pIdentityCol = &id;
    // Schema and sequence are required only when a column is really to be fed from a sequence. The
    // message is set but not shown here, and the focus moves to the empty box.
    if (IsIdentityViaSequence() && id.HasScriptAsType() && !m_aList[L_COLUMN]->GetValue().empty()) {
      std::string label;
      if (IsSchemaNameSupported() && m_aList[L_SEQ_SCHEM]->GetValue().empty()) {
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("%1!s! is required", {GetSchemaLabel(label)}),
                                     nullptr, 0, "AcceptInfo", -1);
        m_aList[L_SEQ_SCHEM]->SetFocus();
        return -1;
      }
      if (m_aList[L_SEQ_NAME]->GetValue().empty()) {
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("%1!s! is required", {GetSequenceLabel(label)}),
                                     nullptr, 0, "AcceptInfo", -1);
        m_aList[L_SEQ_NAME]->SetFocus();
        return -1;
      }
    }
  }
  for (int k = 0; k < 2; ++k) item.m_aScriptID[k] = m_pScript[k]->GetScriptOid();
  return 0;
}

// Has two modes. With bit 8 set it only checks: it returns false at the first difference between
// boxes and stored properties, and true if there is none. Without the bit it stores the
// differences and returns true when nothing was stored, so false means that something changed or
// that the user stopped the run.
bool COstrelSvcGridUpdate::Apply(uint32_t flags) {
  if (!m_pCmp || !IsApplicable()) return true;
  const bool check = (flags & 8) != 0;
  const int side = int(m_nSide);
  int stored = 0;
  // Runs one store; in check mode the first difference answers.
  auto store = [&](const std::function<int32_t()>& setter, bool inheritable) {
    if (check) return false;
    const int32_t rc = setter();
    if (rc < 0) CQVMsg::Get().ProcessLastMessage("Apply", m_pGrid);
    else {
      ++stored;
      if (inheritable)
        InheritableUpdateChanged();
    }
    return true;
  };
  // 1. Where-clause key.
  if (SelData(*m_pWclKey) != kNoSel) {
    const UPD_WCL_KEY& key = SelectedWclKey();
    if (!key.IsCD(Trimmed(m_pCmp->GetPropertiesUpdWclKeyCD(side)).c_str())) {
      if (check) return false;
      const int32_t rc = m_pCmp->UpdatePropertiesUpdWclKeyCD(side, key.GetCD());
      if (rc != 0) CQVMsg::Get().ProcessLastMessage("Apply", m_pGrid);
      else ++stored;
    }
  }
  // 2, 3. Commit interval and error limit.
  struct Number {
    // The closures refer to local variables of this method, so these tables must not be kept
    // beyond the call.
    CQVComboBoxGrid* box;
    std::function<int64_t(bool&, bool&)> get;
    std::function<int32_t(uint64_t, bool)> set;
  };
  const Number numbers[] = {
      {m_pCommitInterval.get(),
       [&](bool& unset, bool& inh) { return m_pCmp->GetPropertyCommitInterval(side, unset, inh); },
       [&](uint64_t n, bool inh) { return m_pCmp->UpdatePropertyCommitInterval(side, n, inh); }},
      {m_pErrorLimit.get(), [&](bool& unset, bool& inh) { return m_pCmp->GetPropertyErrorLimit(side, unset, inh); },
       [&](uint64_t n, bool inh) { return m_pCmp->UpdatePropertyErrorLimit(side, n, inh); }}};
  for (const Number& n : numbers) {
    bool inherit = false;
    const int64_t value = ReadNumber(*n.box, -1, inherit);
    bool unset = false, inh = false;
    const int64_t now = n.get(unset, inh);
    const bool nowInherit = unset || inh;
    // Two inheriting states are equal whatever number they carry, so values are compared only when
    // the box holds one of its own. A stored 500 and a selected 500 are equal; choosing inherit
    // instead is a difference and is stored as -1 with the flag.
    if (inherit != nowInherit || (!inherit && value != now))
      if (!store([&] { return n.set(uint64_t(inherit ? -1 : value), inherit); }, true) && check) return false;
  }
  // 4. The update types whose filter can be changed.
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_pCmp);
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd}) {
    // The content of a disabled row is not a choice the user could make, so it is neither compared
    // nor stored.
    if (!m_pGrid->IsItemEnabled(m_aCat[1], m_aItemFilter[t->GetID()])) continue;
    void* data = SelData(*m_aList[t->GetID()]);
    if (data == kNoSel || data == NO_NOKEY) continue;
    const bool inherit = IsInheritData(data);
    const bool on = inherit ? m_pCmp->GetInheritedPropertySyncItem(*t, side) : data == YES;
    bool unset = false;
    const bool now = m_pCmp->GetPropertySyncItem(*t, side, unset);
    if (inherit == unset && (inherit || on == now)) continue;
    if (check) return false;
    // Reached only when storing, so a mere check never puts up a question. No ends the run here;
    // settings stored before this point remain.
    if (!on && dyn && dyn->IsUpdatesPending(side, t->GetID())) {
      std::string label = t->GetLabel();
      if (!label.empty()) label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
      if (!AskYesNo(QVFormatMessage("Disallowing %1!s!s will reset pending %1!s!s.\n\nDo you want to continue?",
                                    {label}),
                    "Updates Filter"))
        return false;
      ClearPending(t->GetID());
    }
    store([&] { return m_pCmp->UpdatePropertySyncItem(*t, side, on, inherit); }, true);
  }
  // 5. Existing rows and foreign keys.
  std::string text;
  struct Coded {
    CQVComboBoxGrid* box;
    std::function<std::string(bool&, bool&)> get;
    std::function<int32_t(const char*, bool)> set;
  };
  std::vector<Coded> coded = {
      {m_aList[L_EXISTING_ROWS].get(),
       [&](bool& unset, bool& inh) { return Trimmed(m_pCmp->GetPropertySyncItemExistingRowsCD(text, side, unset, inh)); },
       [&](const char* cd, bool inh) { return m_pCmp->UpdatePropertySyncItemExistingRowsCD(side, cd, inh); }},
      {m_aList[L_FK].get(),
       [&](bool& unset, bool& inh) { return Trimmed(m_pCmp->GetPropertySyncItemFKConstraintCD(text, side, unset, inh)); },
       [&](const char* cd, bool inh) { return m_pCmp->UpdatePropertySyncItemFKConstraintCD(side, cd, inh); }}};
  // 6. Identity handling.
  if (HasIdentityHandling())
    coded.push_back(
        {m_aList[L_IDENTITY].get(),
         [&](bool& unset, bool& inh) { return Trimmed(m_pCmp->GetPropertySyncItemIdentityColCD(text, side, unset, inh)); },
         [&](const char* cd, bool inh) { return m_pCmp->UpdatePropertySyncItemIdentityColCD(side, cd, inh); }});
  // 7. The inline-updates mask (Default for the inherit entry or none).
  coded.push_back(
      {m_aList[L_INLINE_MASK].get(),
       [&](bool& unset, bool& inh) { return Trimmed(m_pCmp->GetPropertyInlineUpdMaskCD(text, side, unset, inh)); },
       [&](const char* cd, bool inh) { return m_pCmp->UpdatePropertyInlineUpdMaskCD(side, cd, inh); }});
  for (const Coded& c : coded) {
    // A list without entries was never filled for this side. Reading it would give an empty code
    // that looks like the user's own value and would replace what is stored.
    if (c.box->GetCount() == 0) continue;
    bool inherit = false;
    const std::string code = ReadCode(*c.box, inherit);
    bool unset = false, inh = false;
    const std::string now = c.get(unset, inh);
    const bool nowInherit = unset || inh;
    if (inherit == nowInherit && (inherit || code == now)) continue;
    if (!store([&] { return c.set(inherit ? nullptr : code.c_str(), inherit); }, true) && check) return false;
  }
  if (IOstrelIdentitySequence* ident = Ident(); ident && HasIdentityHandling() && IsIdentityViaSequence()) {
    const std::string column = m_aList[L_COLUMN]->GetValue().utf8_string();
    if (column != ident->GetPropertyIdentColumnName(side))
      if (!store([&] { return ident->UpdatePropertyIdentColumnName(side, column.c_str()); }, false) && check)
        return false;
    // Schema and sequence are compared only while a column is named, because without one their
    // lists are emptied and would look like a difference. The three setters pass false for the
    // second argument, as they belong to this item alone.
    if (!column.empty()) {
      const std::string schem = m_aList[L_SEQ_SCHEM]->GetValue().utf8_string();
      if (IsSchemaNameSupported() && schem != ident->GetPropertyIdentSeqSchem(side))
        if (!store([&] { return ident->UpdatePropertyIdentSeqSchem(side, schem.c_str()); }, false) && check)
          return false;
      const std::string seq = m_aList[L_SEQ_NAME]->GetValue().utf8_string();
      if (seq != ident->GetPropertyIdentSeqName(side))
        if (!store([&] { return ident->UpdatePropertyIdentSeqName(side, seq.c_str()); }, false) && check)
          return false;
    }
  }
  // 8. Pre and post scripts.
  for (const SYNCITEM_SCRIPTTYPE* t : {&SYNCITEM_SCRIPTTYPE::Pre, &SYNCITEM_SCRIPTTYPE::Post}) {
    const int32_t oid = m_pScript[t->GetID() & 1]->GetScriptOid();
    if (oid != m_pCmp->GetPropertySyncItemScriptOid(*t, side))
      if (!store([&] { return m_pCmp->UpdatePropertySyncItemScriptOid(*t, side, oid); }, false) && check)
        return false;
  }
  // Getting here in check mode means that no difference was found. When storing, the count
  // decides.
  return check || stored == 0;
}

// Check mode answers "nothing differs", so the result is turned round. A side without applicable
// settings never has anything pending, since Apply returns true for it at once.
bool COstrelSvcGridUpdate::IsPendingApply() { return !Apply(8); }
