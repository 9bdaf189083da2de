/*
 * Presents the items of a comparison tree as rows and columns of a data object. SetDataObject
 * builds the columns, tying each name to a getter and a formatter; rows live in m_vRows and are
 * addressed by their index, the rowID. Row counts come live from the comparison while a row has
 * `cmp`, and from the counters stored in the row otherwise; column counts come from the stored
 * counters. Missing values are reported as NULL through an indicator or a reset text. Column
 * functions lock m_lockColumns, while row functions take no lock of their own.
 */
#include "tlymcmp/tree/dostrelcmptree.h"

#include <algorithm>
#include <cstring>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/cmptreeowner.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/workspace/node.h"

// The captions double as lookup keys: FindColumn returns the first match, so a second column with
// the same text could not be found by name.
const char* const CDOstrelCmpTree::szCN_name = "Name";
const char* const CDOstrelCmpTree::szCN_task = "Task";
const char* const CDOstrelCmpTree::szCN_percent_done = "Progress";
// The index is the side counted from 0, while the caption counts from 1: entry 0 reads "New Col
// 1".
const char* const CDOstrelCmpTree::szCN_col_count_new[2] = {"New Col 1", "New Col 2"};
const char* const CDOstrelCmpTree::szCN_col_count_ignore = "Ignore";
const char* const CDOstrelCmpTree::szCN_col_count_exclude[2] = {"Exclude from Select 1", "Exclude from Select 2"};
// The second index is the update type: 0 deleted, 1 inserted, 2 updated. The getter table
// m_pfCompRowUpdCount and the stored row_upd_count follow the same order, so a change here must be
// made there as well.
const char* const CDOstrelCmpTree::szCN_row_upd_count[2][3] = {{"Deleted 1", "Inserted 1", "Updated 1"},
                                                               {"Deleted 2", "Inserted 2", "Updated 2"}};
const char* const CDOstrelCmpTree::szCN_row_updates_error_count[2] = {"Errors 1", "Errors 2"};
const char* const CDOstrelCmpTree::szCN_row_count_new[2] = {"New 1", "New 2"};
// Index 0 is different and 1 is same; IsSame and IsEmpty depend on this order.
const char* const CDOstrelCmpTree::szCN_row_count_same_dif[2] = {"Different", "Same"};
const char* const CDOstrelCmpTree::szCN_row_count[2] = {"Rows 1", "Rows 2"};
const char* const CDOstrelCmpTree::szCN_status = "Status";

namespace {
using D = CDOstrelCmpTree;
using T = COstrelCmpTree;
}  // namespace

// Casting a member pointer from the derived class to the base is legal, but it may be called only
// on an object that really is a CDOstrelCmpTree. The union member filled here must also fit the
// compute type given to AddStatCol: Int for this one, LONG for LongGetter, STR for TextGetter.
PFCOMPUTE_UNION CDOstrelCmpTree::IntGetter(int32_t (D::*f)(uint64_t, SQLLEN&)) {
  PFCOMPUTE_UNION u{};
  u.m_pfInt = static_cast<int32_t (CQVDataObjectBase::*)(uint64_t, SQLLEN&)>(f);
  return u;
}
PFCOMPUTE_UNION CDOstrelCmpTree::LongGetter(long (D::*f)(uint64_t, SQLLEN&)) {
  PFCOMPUTE_UNION u{};
  u.m_pfLong = static_cast<long (CQVDataObjectBase::*)(uint64_t, SQLLEN&)>(f);
  return u;
}
PFCOMPUTE_UNION CDOstrelCmpTree::TextGetter(const char* (D::*f)(uint64_t, GETTEXT&)) {
  PFCOMPUTE_UNION u{};
  u.m_pfStr = static_cast<const char* (CQVDataObjectBase::*)(uint64_t, GETTEXT&)>(f);
  return u;
}

// The callbacks take only a row and an output argument, with no room for a side. Each side
// therefore has its own getter, and the side picks it from these tables.
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompObjectSchem[2] = {TextGetter(&D::GetCompObjectSchem0),
                                                                 TextGetter(&D::GetCompObjectSchem1)};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompColCountNew[2] = {IntGetter(&D::GetCompColCountNew0),
                                                                 IntGetter(&D::GetCompColCountNew1)};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompColCountIgnore = IntGetter(&D::GetCompColCountIgnore);
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompColCountExclude[2] = {IntGetter(&D::GetCompColCountExclude0),
                                                                     IntGetter(&D::GetCompColCountExclude1)};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompRowUpdCount[2][3] = {
    {LongGetter(&D::GetCompRowDelCount0), LongGetter(&D::GetCompRowInsCount0), LongGetter(&D::GetCompRowUpdCount0)},
    {LongGetter(&D::GetCompRowDelCount1), LongGetter(&D::GetCompRowInsCount1), LongGetter(&D::GetCompRowUpdCount1)}};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompRowUpdatesErrorCount[2] = {LongGetter(&D::GetCompRowUpdatesErrorCount0),
                                                                          LongGetter(&D::GetCompRowUpdatesErrorCount1)};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompRowCountNew[2] = {LongGetter(&D::GetCompRowCountNew0),
                                                                 LongGetter(&D::GetCompRowCountNew1)};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompRowCountSameDif[2] = {LongGetter(&D::GetCompRowCountSameDif0),
                                                                     LongGetter(&D::GetCompRowCountSameDif1)};
const PFCOMPUTE_UNION CDOstrelCmpTree::m_pfCompRowCount[2] = {LongGetter(&D::GetCompRowCount0),
                                                              LongGetter(&D::GetCompRowCount1)};

// Builds the columns anew, so it can be called again when the terms change. A side with an empty
// term gets no schema column, which shifts all later ones: "Name" is column 2 with both terms and
// column 0 with none. Column numbers should therefore be looked up by name and not kept across
// calls.
int32_t CDOstrelCmpTree::SetDataObject(const std::string& schemTerm0, const std::string& schemTerm1) {
  // Held over the whole rebuild, so the locked readers below never see a half-built list.
  std::lock_guard g(m_lockColumns);
  ClearColumns();
  const std::string terms[2] = {schemTerm0, schemTerm1};
  // Terms that differ only in case count as equal: "Schema" and "schema" become "Schema 1" and
  // "schema 2". The sizes are compared first because std::equal with three iterators would read
  // past a shorter second string. The cast to uint8_t is needed because tolower is undefined for
  // negative char values.
  const bool same = !terms[0].empty() && terms[0].size() == terms[1].size() &&
                    std::equal(terms[0].begin(), terms[0].end(), terms[1].begin(),
                               [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
  const DO_COMPUTE_TYPE& text = DO_COMPUTE_TYPE::STR;
  const DO_COMPUTE_TYPE& num = DO_COMPUTE_TYPE::Int;
  const DO_COMPUTE_TYPE& count = DO_COMPUTE_TYPE::LONG;
  const BASE_FORMATTER_TYPE& fInt = BASE_FORMATTER_TYPE::Int;
  const BASE_FORMATTER_TYPE& fLong = BASE_FORMATTER_TYPE::LONG;
  // Adds to the name list and to the base class together, so both hold the columns in the same
  // order.
  auto add = [this](const std::string& name, const DO_COMPUTE_TYPE& kind, PFCOMPUTE_UNION get,
                    const tagBaseFormatter& fmt) {
    m_vColumns.push_back(name);
    AddStatCol(name, kind, get, fmt);
  };
  for (int side = 0; side < 2; ++side) {
    if (terms[side].empty()) continue;
    m_strSchemColumn[side] = same ? terms[side] + " " + std::to_string(side + 1) : terms[side];
    add(m_strSchemColumn[side], text, m_pfCompObjectSchem[side], T::StrFormatter(&T::FormatKeyCol));
  }
  add(szCN_name, text, TextGetter(&D::GetCompDisplayName), T::StrFormatter(&T::FormatKeyCol));
  add(szCN_task, text, TextGetter(&D::GetCompTaskCaption), T::StrFormatter(&T::FormatDfltText));
  add(szCN_percent_done, num, IntGetter(&D::GetCompPercentDone), T::IntFormatter(fInt, &T::FormatPercentDone));
  for (int side = 0; side < 2; ++side)
    add(szCN_col_count_new[side], num, m_pfCompColCountNew[side], T::IntFormatter(fInt, &T::FormatNewCounterInt));
  add(szCN_col_count_ignore, num, m_pfCompColCountIgnore, T::IntFormatter(fInt, &T::FormatIgnoreCounter));
  for (int side = 0; side < 2; ++side)
    add(szCN_col_count_exclude[side], num, m_pfCompColCountExclude[side], T::IntFormatter(fInt, &T::FormatDfltCounterInt));
  // Gives the order Deleted 1, Inserted 1, Updated 1, then the same three for side 2.
  for (int side = 0; side < 2; ++side)
    for (int type = 0; type < 3; ++type)
      add(szCN_row_upd_count[side][type], count, m_pfCompRowUpdCount[side][type],
          T::IntFormatter(fLong, &T::FormatDfltCounter));
  for (int side = 0; side < 2; ++side)
    add(szCN_row_updates_error_count[side], count, m_pfCompRowUpdatesErrorCount[side],
        T::IntFormatter(fLong, &T::FormatErrorCounter));
  for (int side = 0; side < 2; ++side)
    add(szCN_row_count_new[side], count, m_pfCompRowCountNew[side], T::IntFormatter(fLong, &T::FormatNewCounter));
  // Written out instead of looped because the two counts use different formatters.
  add(szCN_row_count_same_dif[0], count, m_pfCompRowCountSameDif[0], T::IntFormatter(fLong, &T::FormatDifCounter));
  add(szCN_row_count_same_dif[1], count, m_pfCompRowCountSameDif[1], T::IntFormatter(fLong, &T::FormatSameCounter));
  for (int side = 0; side < 2; ++side)
    add(szCN_row_count[side], count, m_pfCompRowCount[side], T::IntFormatter(fLong, &T::FormatDfltCounter));
  add(szCN_status, text, TextGetter(&D::GetCompTaskStatus), T::StrFormatter(&T::FormatTaskStatus));
  return 0;
}

void CDOstrelCmpTree::ClearDataObject() {
  std::lock_guard g(m_lockColumns);
  ClearColumns();
}

// Takes no lock itself; SetDataObject and ClearDataObject call it with m_lockColumns held.
void CDOstrelCmpTree::ClearColumns() {
  m_vColumns.clear();
  ClearStatCols();
  m_strSchemColumn[0].clear();
  m_strSchemColumn[1].clear();
}

// Also expects m_lockColumns to be held. The match is exact, including case, and -1 means there is
// no such column.
int32_t CDOstrelCmpTree::FindColumn(const std::string& name) const {
  for (size_t i = 0; i < m_vColumns.size(); ++i)
    if (m_vColumns[i] == name) return static_cast<int32_t>(i);
  return -1;
}

int32_t CDOstrelCmpTree::GetColNum(const char* name) const {
  std::lock_guard g(m_lockColumns);
  // A std::string must not be built from a null pointer, so a null name is looked up as an empty
  // one.
  return FindColumn(name ? name : "");
}

int32_t CDOstrelCmpTree::GetColNumObjectSchem(int side) const {
  std::lock_guard g(m_lockColumns);
  const std::string& n = m_strSchemColumn[side & 1];
  // A side that was given no term has no schema column and yields -1.
  return n.empty() ? -1 : FindColumn(n);
}

std::vector<std::string> CDOstrelCmpTree::GetColumnNames() const {
  std::lock_guard g(m_lockColumns);
  // Returns a copy, which the caller can go on using after the lock is released and the columns
  // are rebuilt.
  return m_vColumns;
}

std::string CDOstrelCmpTree::GetColumnName(int32_t col) const {
  std::lock_guard g(m_lockColumns);
  return col >= 0 && size_t(col) < m_vColumns.size() ? m_vColumns[size_t(col)] : std::string();
}

std::string CDOstrelCmpTree::GetSchemColumnName(int side) const {
  std::lock_guard g(m_lockColumns);
  return m_strSchemColumn[side & 1];
}

// The new rowID is the index of the appended slot. Slots of deleted rows are not reused: after
// adding rows 0 to 2 and deleting row 1, the next row gets 3. m_nRows counts live rows and so can
// be smaller than the vector.
int64_t CDOstrelCmpTree::AddRow() {
  m_vRows.push_back(std::make_unique<tagBUF>());
  ++m_nRows;
  return static_cast<int64_t>(m_vRows.size() - 1);
}

// Null for a negative ID, one past the end, or a deleted row. The row stays owned by m_vRows, and
// because it is allocated separately its address survives growth of the vector.
CDOstrelCmpTree::tagBUF* CDOstrelCmpTree::GetRow(int64_t rowID) {
  if (rowID < 0 || static_cast<uint64_t>(rowID) >= m_vRows.size()) return nullptr;
  return m_vRows[static_cast<size_t>(rowID)].get();
}

const CDOstrelCmpTree::tagBUF* CDOstrelCmpTree::GetRow(int64_t rowID) const {
  // The cast only shares the lookup; the other overload changes nothing.
  return const_cast<CDOstrelCmpTree*>(this)->GetRow(rowID);
}

// Ownership moves to the caller, so the row can outlive its removal, and `removed` tells anyone
// still holding a pointer to it. The slot stays behind as null, which keeps the IDs of other rows
// unchanged. Deleting the same ID twice returns null and leaves m_nRows as it is.
std::unique_ptr<CDOstrelCmpTree::tagBUF> CDOstrelCmpTree::DeleteRow(int64_t rowID) {
  if (!GetRow(rowID)) return nullptr;
  std::unique_ptr<tagBUF> row = std::move(m_vRows[static_cast<size_t>(rowID)]);
  row->removed = 1;
  --m_nRows;
  return row;
}

// IDs come out ascending, with gaps where rows were deleted.
std::vector<int64_t> CDOstrelCmpTree::GetRowIDs() const {
  std::vector<int64_t> out;
  out.reserve(m_nRows);
  for (size_t i = 0; i < m_vRows.size(); ++i)
    if (m_vRows[i]) out.push_back(static_cast<int64_t>(i));
  return out;
}

// Numbering starts at 0 again, so IDs and row pointers from before must not be used any more.
void CDOstrelCmpTree::ResetRows() {
  m_vRows.clear();
  m_nRows = 0;
}

namespace {
// A live count of -1 reads as NULL.
int32_t Live(int64_t v, int64_t& ind) {
  // The value is 0 in the NULL case, so a caller has to look at the indicator to tell unknown from
  // none.
  if (v < 0) {
    ind = tagTreeCounter::NULL_IND;
    return 0;
  }
  ind = tagTreeCounter::VALUE_IND;
  return static_cast<int32_t>(v);
}
}  // namespace

int32_t CDOstrelCmpTree::GetCompRowCountNew(int64_t rowID, int side, int64_t& ind) const {
  // Set first, so that the early return for a missing row already reads as NULL.
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  if (!r) return 0;
  // While a comparison is attached it alone answers: if it has no count the cell is NULL, and the
  // stored counter is not used instead.
  if (r->cmp) return Live(cmptreeitem::GetRowNewCount(r->cmp, side), ind);
  return Read(r->row_count_new[side & 1], ind);
}

int32_t CDOstrelCmpTree::GetCompRowCountSameDif(int64_t rowID, int index, int64_t& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  if (!r) return 0;
  if (r->cmp) return Live(cmptreeitem::GetRowSameDifCount(r->cmp, index), ind);
  return Read(r->row_count_same_dif[index & 1], ind);
}

int32_t CDOstrelCmpTree::GetCompRowCount(int64_t rowID, int side, int64_t& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  if (!r) return 0;
  // The live count is -1 until the comparison has retrieved its rows, so the cell is NULL up to
  // then.
  if (r->cmp) return Live(cmptreeitem::GetRowCount(r->cmp, side), ind);
  return Read(r->row_count[side & 1], ind);
}

int32_t CDOstrelCmpTree::GetCompRowUpdCount(int64_t rowID, int side, int type, int64_t& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  // The type is checked and not folded like the side, because it indexes an array of three; a type
  // of 3 gives NULL.
  if (!r || type < 0 || type > 2) return 0;
  if (r->cmp) return Live(cmptreeitem::GetUpdatedRowCount(r->cmp, side & 1, type), ind);
  return Read(r->row_upd_count[side & 1][type], ind);
}

int32_t CDOstrelCmpTree::GetCompRowUpdErrorCount(int64_t rowID, int side, int type, int64_t& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  if (!r || type < 0 || type > 2) return 0;
  if (r->cmp) return Live(cmptreeitem::GetUpdatesErrorCount(r->cmp, side & 1, type), ind);
  return Read(r->row_upd_error_count[side & 1][type], ind);
}

// Adds the errors of deletes, inserts and updates. Counts of 2, 0 and 1 give 3, but a single NULL
// among them makes the whole sum NULL, so a partial total is never shown.
int32_t CDOstrelCmpTree::GetCompRowUpdatesErrorCount(int64_t rowID, int side, int64_t& ind) const {
  int32_t sum = 0;
  for (int t = 0; t < 3; ++t) {
    int32_t v = GetCompRowUpdErrorCount(rowID, side, t, ind);
    if (ind == tagTreeCounter::NULL_IND) return 0;
    sum += v;
  }
  ind = tagTreeCounter::VALUE_IND;
  return sum;
}

// Read from the stored counter even when a comparison is attached, unlike the row counts above, so
// the counter must be kept up to date by whoever fills the row.
int32_t CDOstrelCmpTree::GetCompColCountNew(int64_t rowID, int side, int64_t& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  return r ? Read(r->col_count_new[side & 1], ind) : 0;
}

int32_t CDOstrelCmpTree::GetCompColCountIgnore(uint64_t rowID, SQLLEN& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(int64_t(rowID));
  return r ? Read(r->col_count_ignore, ind) : 0;
}

int32_t CDOstrelCmpTree::GetCompColCountExclude(int64_t rowID, int side, int64_t& ind) const {
  ind = tagTreeCounter::NULL_IND;
  const tagBUF* r = GetRow(rowID);
  return r ? Read(r->col_count_exclude[side & 1], ind) : 0;
}

// An unfinished task shows the status's own description. A complete one shows "Compared" until the
// row is marked synchronized; after that, exactly TASK_STATUS::Complete gives "Synchronized", and
// any other status that counts as complete gives the text with the pass.
std::string CDOstrelCmpTree::GetCompTaskStatus(int64_t rowID) const {
  const tagBUF* r = GetRow(rowID);
  if (!r || !r->task_status) return {};
  const TASK_STATUS& s = *r->task_status;
  if (!s.IsComplete()) return s.GetDescription();
  if (!r->synchronized) return "Compared";
  return s.Is(TASK_STATUS::Complete) ? "Synchronized" : "Synchronized (ins/upd pass)";
}

std::string CDOstrelCmpTree::GetCompDisplayName(int64_t rowID) const {
  const tagBUF* r = GetRow(rowID);
  if (!r || !r->node) return {};
  std::string name;
  // Asks for the name without its schema, which has columns of its own.
  r->node->GetDisplayName(name, NODE::DN_NO_SCHEMA);
  return name;
}

const char* CDOstrelCmpTree::SetText(GETTEXT& text, const std::string& v) {
  // An empty string is shown as NULL, so the text getters need no separate case for it.
  if (v.empty()) return text.ResetToNull();
  return text.SetBuf(v.c_str(), -3);
}

const char* CDOstrelCmpTree::GetCompDisplayName(uint64_t rowID, GETTEXT& text) {
  return SetText(text, static_cast<const CDOstrelCmpTree*>(this)->GetCompDisplayName(int64_t(rowID)));
}

const char* CDOstrelCmpTree::GetCompTaskStatus(uint64_t rowID, GETTEXT& text) {
  return SetText(text, static_cast<const CDOstrelCmpTree*>(this)->GetCompTaskStatus(int64_t(rowID)));
}

const char* CDOstrelCmpTree::GetCompTaskCaption(uint64_t rowID, GETTEXT& text) {
  const tagBUF* r = GetRow(int64_t(rowID));
  if (!r || !r->cmp) return text.ResetToNull();
  std::string caption;
  // A comparison that reports no caption leads to an empty string and so to NULL.
  return SetText(text, r->cmp->GetStatusCaption(caption) ? caption : std::string());
}

int32_t CDOstrelCmpTree::GetCompPercentDone(uint64_t rowID, SQLLEN& ind) {
  const tagBUF* r = GetRow(int64_t(rowID));
  if (!r || !r->cmp) {
    ind = tagTreeCounter::NULL_IND;
    // A row without a comparison is NULL, and the value beside it is -2, which differs from a real
    // 0 percent.
    return -2;
  }
  ind = tagTreeCounter::VALUE_IND;
  return r->cmp->GetPercentDone();
}

const char* CDOstrelCmpTree::GetCompObjectSchem(uint64_t rowID, int side, GETTEXT& text) {
  const NODE* n = GetNode(int64_t(rowID));
  // The node is asked whether a schema applies to this side before the name is read; if not, the
  // cell is NULL.
  if (!n || !n->IsObjectSchemApplicable(side)) return text.ResetToNull();
  return SetText(text, n->GetSchemObject(side).m_strSchema);
}

const char* CDOstrelCmpTree::GetCompObjectCat(uint64_t rowID, int side, GETTEXT& text) {
  const NODE* n = GetNode(int64_t(rowID));
  if (!n || !n->IsObjectSchemApplicable(side)) return text.ResetToNull();
  return SetText(text, n->GetSchemObject(side).m_strCatalog);
}

const char* CDOstrelCmpTree::GetCompObjectName(uint64_t rowID, int side, GETTEXT& text) {
  const NODE* n = GetNode(int64_t(rowID));
  // Unlike schema and catalog, the name needs no test of whether it applies to the side.
  return n ? SetText(text, n->GetName(side)) : text.ResetToNull();
}

const char* CDOstrelCmpTree::GetCompObjectType(uint64_t rowID, int side, GETTEXT& text) {
  const NODE* n = GetNode(int64_t(rowID));
  return n ? SetText(text, n->GetObjectType(side, 0).GetLabel()) : text.ResetToNull();
}

const char* CDOstrelCmpTree::GetCompWclName(uint64_t rowID, int side, GETTEXT& text) {
  const NODE* n = GetNode(int64_t(rowID));
  return n ? SetText(text, n->GetWclName(side)) : text.ResetToNull();
}

// Null both for a missing row and for a row without a node, so callers need just one test.
NODE* CDOstrelCmpTree::GetNode(int64_t rowID) const {
  const tagBUF* r = GetRow(rowID);
  return r ? r->node : nullptr;
}

// True only for a compared row with no new rows on either side and no different ones. With 0 new,
// 0 different and 500 same rows it holds; one new row on side 2 is enough to make it false.
bool CDOstrelCmpTree::IsSame(int64_t rowID) const {
  const tagBUF* r = GetRow(rowID);
  if (!r || !r->compared) return false;
  int64_t ind = 0;
  for (int side = 0; side < 2; ++side)
    if (GetCompRowCountNew(rowID, side, ind) != 0) return false;
  return GetCompRowCountSameDif(rowID, 0, ind) == 0;
}

// Stricter than IsSame: there must be no equal rows either, so a row with 500 same rows is the
// same but not empty.
bool CDOstrelCmpTree::IsEmpty(int64_t rowID) const {
  int64_t ind = 0;
  return IsSame(rowID) && GetCompRowCountSameDif(rowID, 1, ind) == 0;
}

bool CDOstrelCmpTree::DefaultOrder(int64_t a, int64_t b) const {
  const NODE* na = GetNode(a);
  const NODE* nb = GetNode(b);
  // Rows without a node sort before all others, and two of them count as equal. Returning true for
  // both directions would break the strict ordering that std::sort requires.
  if (!na || !nb) return na == nullptr && nb != nullptr;
  return na->AlphaCmp(*nb) < 0;
}

std::vector<int64_t> CDOstrelCmpTree::SortByDefaultOrder() const {
  std::vector<int64_t> ids = GetRowIDs();
  // Sorts only the list of IDs; the rows stay in their slots. std::sort is not stable, so rows
  // that compare equal may come out in either order.
  std::sort(ids.begin(), ids.end(), [this](int64_t a, int64_t b) { return DefaultOrder(a, b); });
  return ids;
}
