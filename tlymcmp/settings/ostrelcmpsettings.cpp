/*
 * Keeps the settings rows of a data comparison's columns, one data object per side, in step with
 * its two result sets. Set writes pending edits under the old ids, takes over the subject's ids
 * and calls Retrieve, which loads the column lists and starts the base class's compare. Overrides
 * defined here serve that compare: CompareKey matches rows, OnPreCompareResult fills and corrects
 * their settings, and OnPostProcessRetrieve numbers the key and takes back marks on rows that need
 * no write. Later splits and joins edit rows in place and mark them; Update writes the marked
 * rows. An item ID is an index into the results, so a sort can make it stale, while row IDs still
 * find their result.
 */
#include "tlymcmp/settings/ostrelcmpsettings.h"

#include <algorithm>
#include <cstring>

#include "qvcom/dataobject/qvrowstatus.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

using Row = tagTDOstrelCmpSettingsBuf;

// A field's value counts only together with its indicator: SQL_NULL_DATA means NULL, and other
// values are the byte length, as ODBC has it. Code that changes a field must therefore change
// both.
bool IsNullOf(int64_t ind) { return ind == SQL_NULL_DATA; }
// A flag's value, 0 for NULL.
int16_t Val(int64_t ind, int16_t v) { return IsNullOf(ind) ? 0 : v; }
int32_t Val32(int64_t ind, int32_t v) { return IsNullOf(ind) ? 0 : v; }

// The second argument is 0 only for a column flagged unsigned. A NULL desc_unsigned reads as 0 and
// so passes 1, the same as a column flagged signed.
uint16_t TypeID(const Row& r) {
  return CQVODBCDataType::Get().GetDataTypeID(r.data_type, Val(r.desc_unsigned_ind, r.desc_unsigned) == 1 ? 0 : 1);
}

// Changes a row's fields and tells whether any changed.
class RowEdit {
 public:
  RowEdit() = default;
  // NULL and 0 are different stored values, so setting 0 on a NULL field still counts as a change.
  // Setting 0 on a field that already holds a non-NULL 0 does nothing and leaves the row unmarked.
  void Set(int16_t& field, int64_t& ind, int16_t v) {
    if (!IsNullOf(ind) && field == v) return;
    field = v;
    ind = sizeof(int16_t);
    m_bChanged = true;
  }
  // The value is zeroed along with the indicator, so no old value stays behind the NULL.
  void SetNull16(int16_t& field, int64_t& ind) {
    if (IsNullOf(ind)) return;
    field = 0;
    ind = SQL_NULL_DATA;
    m_bChanged = true;
  }
  template <size_t N>
  void SetNullText(char (&field)[N], int64_t& ind) {
    if (IsNullOf(ind)) return;
    field[0] = 0;
    ind = SQL_NULL_DATA;
    m_bChanged = true;
  }
  // A NULL source makes the target NULL too. The indicator is taken from the text after the copy,
  // so it stays right when the source is cut to N - 1 characters.
  template <size_t N, size_t M>
  void CopyText(char (&field)[N], int64_t& ind, const char (&from)[M], int64_t fromInd) {
    if (IsNullOf(fromInd)) return SetNullText(field, ind);
    if (!IsNullOf(ind) && std::strncmp(field, from, N) == 0) return;
    std::snprintf(field, N, "%s", from);
    ind = static_cast<int64_t>(std::strlen(field));
    m_bChanged = true;
  }
  bool Changed() const { return m_bChanged; }

 private:
  bool m_bChanged = false;
};

}  // namespace

// The subject may be null: the methods that ask it test for that first and fall back to a plain
// answer, such as CMPTYPE::NONE. It is not deleted here, so it has to outlive this object.
COstrelCmpSettings::COstrelCmpSettings(IOstrelCmpSettingsSubject* subject)
    : COstrelCmpStat(SYNCID::SETTINGS, nullptr), m_pSubject(subject) {
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpSettings(this, static_cast<uint32_t>(s)));
  SetColumnsXRef();
}

COstrelCmpSettings::~COstrelCmpSettings() {
  // Threads are joined before the data objects go, since a running one could still reach them, and
  // while this class's overrides are still in force; once this destructor ends, virtual calls
  // reach only the base.
  StopAndJoinThreads();
  DestroyDataObjects();
  // Bound settings hold a use of their node, and the node its root's
  // facade: the use ends with the settings, whether or not the comparison
  // that owns them unbound them first.
  SetNode(nullptr);
}

const CMPTYPE& COstrelCmpSettings::GetCmpType() const { return m_pSubject ? m_pSubject->GetCmpType() : CMPTYPE::NONE; }

// The list is emptied first, so a side without a data object gives an empty list and 0 rather than
// a caller's old names.
size_t COstrelCmpSettings::GetSubjectPKColumns(std::vector<std::string>& out, int side) const {
  out.clear();
  const CDOstrelCmpSettings* d = GetSettingsDo(side);
  return d ? d->GetPKColumns(out) : 0;
}

size_t COstrelCmpSettings::GetSubjectRsKey(std::vector<std::string>& out, int side) const {
  out.clear();
  const CDOstrelCmpSettings* d = GetSettingsDo(side);
  return d ? d->GetRsKey(out) : 0;
}

// Answers -1 when the side has no data object, so callers must test before using the number as a
// column.
int64_t COstrelCmpSettings::GetColNumColumnName(int side) const {
  const CDOstrelCmpSettings* d = GetSettingsDo(side);
  return d ? d->GetColColumnName() : -1;
}

int64_t COstrelCmpSettings::GetColNumColumnNameOther(int side) const {
  const CDOstrelCmpSettings* d = GetSettingsDo(side);
  return d ? d->GetColColumnNameOther() : -1;
}

// A single valid id is enough to count as set; both must be -1, or the node must be absent.
bool COstrelCmpSettings::IsSetNA() const { return !GetNode() || (GetRsOid(0) == -1 && GetRsOid(1) == -1); }

// Set skips its whole reload when this is true. A pending refresh makes it false even with equal
// ids, because the rows would otherwise stay as they were before the refresh. Without a subject,
// the state is right only when no ids are held.
bool COstrelCmpSettings::IsEffectivelySet() const {
  if (!m_pSubject) return GetRsOid(0) == -1 && GetRsOid(1) == -1;
  return m_pSubject->GetEffectiveSettingsRsOid(0) == GetRsOid(0) &&
         m_pSubject->GetEffectiveSettingsRsOid(1) == GetRsOid(1) && !m_pSubject->IsDoRefreshPending();
}

int32_t COstrelCmpSettings::Set(NODE* node, uint32_t flags) {
  if (!COstrelComFcd::Get()->IsConnectedToRepository()) return -1;
  if (IsEffectivelySet()) {
    SetNode(node);
    return 0;
  }
  // Pending edits must be written here, while the rows and the ids they belong to are still held;
  // SetRsOid and ResetData below replace both.
  Update();
  if (!m_pSubject) {
    ResetData(0);
    SetNode(node);
    return 0;
  }
  // The data comparison's view prepares for a properties retrieve.
  NotifyParentWindowWait(WM_PROPERTIES_RETRIEVE, 0);
  SetRsOid(m_pSubject->GetEffectiveSettingsRsOid(0), m_pSubject->GetEffectiveSettingsRsOid(1));
  ResetData(node ? 2 : 0);
  if (!node) {
    SetNode(nullptr);
    return 0;
  }
  // Names compare case-sensitively by default only where both drivers say
  // quoted identifiers are case sensitive.
  const uint16_t cases[2] = {m_pSubject->GetQuotedIdentifierCase(0), m_pSubject->GetQuotedIdentifierCase(1)};
  // A side that answers 0 leaves the default as it was. With two answers, SQL_IC_SENSITIVE on both
  // gives true, while SQL_IC_SENSITIVE against SQL_IC_UPPER gives false.
  if (cases[0] && cases[1]) m_bCaseSensitiveDflt = cases[0] == SQL_IC_SENSITIVE && cases[1] == SQL_IC_SENSITIVE;
  // The node has to be bound before Retrieve, which ignores its own node argument and returns 0 at
  // once when none is bound.
  SetNode(node);
  if (Retrieve(node, flags & RETRIEVE_NOWAIT) < 0) {
    ResetData(0);
    return -1;
  }
  // The compare may have corrected stored rows, for example a trim flag on a column that no longer
  // holds text. Those rows are marked by now and are written here.
  Update();
  return 0;
}

int32_t COstrelCmpSettings::Retrieve(NODE*, uint32_t flags) {
  if (!GetNode()) return 0;
  // Both column lists are emptied before the subject fills them, so columns of an earlier retrieve
  // cannot mix with the new ones.
  for (CQVSQLColumns& c : m_columns) c.ResetRows();
  if (m_pSubject && m_pSubject->GetResultSetInfo(m_columns[0], m_columns[1], flags) < 0) return -1;
  return RetrieveCompare();
}

void COstrelCmpSettings::OnSetNA() {
  Update();
  ResetData(0);
}

int32_t COstrelCmpSettings::Update() {
  // Rows can be written only under two valid ids and after a compare has produced results;
  // otherwise 1 tells the caller that nothing was tried.
  if (GetRsOid(0) == -1 || GetRsOid(1) == -1 || GetItemCountBase() == 0) return 1;
  COstrelComFcd* fcd = COstrelComFcd::Get();
  COstrelDsRepository* repository = fcd->AcquireRepository(1);
  if (!repository) return -1;
  // Both sides share one set of rows when their settings ids are equal.
  const int sides = GetRsOid(0) == GetRsOid(1) ? 1 : 2;
  int32_t rc = 0;
  // The loop stops at the first failed side. Both sides write through one repository and end in
  // one commit or rollback, so one side's settings are not kept without the other's.
  for (int s = 0; s < sides && rc >= 0; ++s) {
    CDOstrelCmpSettings* d = GetSettingsDo(s);
    d->SetTransObject(repository);
    int64_t affected = 0;
    rc = d->Update(affected);
  }
  // A commit the repository refused keeps the changes pending, as a failed write does.
  if (!repository->CommitOrRollback(rc >= 0) && rc >= 0) rc = -1;
  // The data objects let go of the repository before it is released, so neither is left pointing
  // at a connection that is no longer held here.
  for (int s : {0, 1}) GetSettingsDo(s)->ClearTransObject();
  fcd->ReleaseRepository(repository, 1);
  for (int s = 0; s < sides; ++s) {
    CDOstrelCmpSettings* d = GetSettingsDo(s);
    if (rc >= 0) {
      // The change marks are cleared only once the commit has succeeded. The qualified name calls
      // the base version directly, past any override.
      d->CQVDataObject<TDOstrelCmpSettings>::ResetUpdates(true);
      continue;
    }
    // Nothing was written: every row is written again by the next Update.
    for (const DO_BUFFER* buf : {&DO_BUFFER::PRIMARY, &DO_BUFFER::DELETE})
      for (uint64_t i = 0; i < d->RowCount(*buf); ++i) d->SetRowSQLStatus(d->GetRow(i, *buf), 0);
  }
  return rc < 0 ? -1 : 0;
}

// ---- pairing and defaults ----------------------------------------------------------------------

int32_t COstrelCmpSettings::CompareKey(const RowT* const rows[2], const std::vector<tagColPair>&) const {
  // The list of key columns is not used: CompareKeyEx gets only the two rows and their sides, left
  // first.
  return CDOstrelCmpSettings::CompareKeyEx(rows[0], 0, rows[1], 1);
}

// A column of NULL type, or a side without a known product, counts as not updatable.
bool COstrelCmpSettings::IsUpdatableType(int side, const RowT* r) const {
  const DBMSTYPE* dialect = m_pSubject ? m_pSubject->GetDBMSType(side) : nullptr;
  return dialect && !IsNullOf(r->data_type_ind) && dialect->IsUpdatable(r->data_type, r->type_name);
}

// Answers 1 for case-sensitive and 0 for insensitive. A column without a partner gets 1; for
// pairs, the kind of content decides whether m_bCaseSensitiveDflt applies. In metadata, for
// example, a character pair takes that default unless either column needs a dynamic buffer, which
// makes it 1.
int16_t COstrelCmpSettings::CaseDefault(int side, const RowT* r, const RowT* o, bool pair) const {
  if (!pair || !m_pSubject) return 1;
  const SYNCID& kind = m_pSubject->GetSubjectSyncID();
  // A table list's "type" column follows the character-column rule below.
  if (kind == SYNCID::CMPTABLELS_CONTENT && std::strcmp(r->column_name, "type") != 0)
    return static_cast<int16_t>(m_bCaseSensitiveDflt);
  if (!r->IsChar()) return 1;
  if (kind == SYNCID::CMPFOLDER_CONTENT) return static_cast<int16_t>(m_bCaseSensitiveDflt);
  if (!kind.IsMetaData()) return 1;
  auto dynBuf = [&](int s, const RowT* row) {
    const DBMSTYPE* dialect = m_pSubject->GetDBMSType(s);
    return dialect && dialect->IsDynBuf(row->data_type, row->type_name, static_cast<uint64_t>(row->column_size),
                                        row->buffer_length);
  };
  return dynBuf(side, r) || dynBuf(side ^ 1, o) ? 1 : static_cast<int16_t>(m_bCaseSensitiveDflt);
}

// Works in two stages. First, each present row is corrected alone: a row not yet stored gets full
// defaults, while a stored one mostly keeps the user's values and loses those its current type
// cannot support. Then, for a pair, settings that both rows must share are brought into line.
// Changed rows are marked so that Update writes them.
void COstrelCmpSettings::OnPreCompareResult(RowT* const rows[2], const bool missing[2]) {
  const bool pair = !missing[0] && !missing[1] && rows[0] && rows[1];
  const CQVODBCDataType& types = CQVODBCDataType::Get();
  for (int s : {0, 1}) {
    RowT* r = rows[s];
    if (!r || missing[s]) continue;
    // The partner is null for a single column, so each use of o below must stay behind a test of
    // pair, or of comparable, which implies it.
    RowT* o = pair ? rows[s ^ 1] : nullptr;
    CDOstrelCmpSettings* d = GetSettingsDo(s);
    const int16_t type = r->data_type;
    const bool comparable = pair && IsComparable(type, o->data_type);
    const bool selectable = !IsNullOf(r->data_type_ind) && types.IsSelectable(type);
    // A single column needs only a type its product can write; a pair must also be comparable.
    const bool updatable = IsUpdatableType(s, r) && (!pair || comparable);
    const bool isChar = r->IsChar(), nill = ::IsNillIsNull(type), number = ::IsNumber(type);
    const bool stored = r->IsStored();
    const bool pairNotStored =
        pair && (Val32(r->exists_ind_ind, r->exists_ind) == 0 || Val32(o->exists_ind_ind, o->exists_ind) == 0);
    const int16_t caseDflt = CaseDefault(s, r, o, pair);
    RowEdit e;

    // A row not in the repository has to be inserted rather than updated. OnPostProcessRetrieve
    // takes this mark back where the row need not be written.
    if (!stored) d->SetRowStatus(r, ROW_STATUS::NewModified);
    if (pair) {
      // Only a NULL name is filled in, so a match stored by the user is not overwritten by the
      // partner found now.
      if (IsNullOf(r->column_name_other_ind)) {
        e.CopyText(r->column_name_other, r->column_name_other_ind, o->column_name, o->column_name_ind);
        r->ordinal_position_other = o->ordinal_position;
        r->ordinal_position_other_ind = o->ordinal_position_ind;
      }
      // Positions are written straight to the row and not through e, so a column that merely moved
      // does not cause a write by itself.
      if (Val32(o->exists_ind_ind, o->exists_ind) == 1) {
        o->ordinal_position_other = r->ordinal_position;
        o->ordinal_position_other_ind = r->ordinal_position_ind;
      }
    } else {
      e.SetNullText(r->column_name_other, r->column_name_other_ind);
    }
    const int16_t cmp = Val(r->cmp_ind_ind, r->cmp_ind);
    // A stored 1 falls to 0 when the types can no longer be compared. Where the row or its pair is
    // not fully stored, a comparable pair goes from NULL to 1, but an explicit 0 stays 0.
    if (!comparable && !IsNullOf(r->cmp_ind_ind) && cmp == 1)
      e.Set(r->cmp_ind, r->cmp_ind_ind, 0);
    else if (!stored || pairNotStored)
      e.Set(r->cmp_ind, r->cmp_ind_ind, !comparable ? 0 : (IsNullOf(r->cmp_ind_ind) || cmp != 0) ? 1 : 0);
    // For a stored row, selection is only taken away here, when its type cannot be selected; a new
    // row takes its value from the type.
    if ((!selectable && Val(r->select_ind_ind, r->select_ind) == 1) || !stored)
      e.Set(r->select_ind, r->select_ind_ind, selectable ? 1 : 0);
    // Some subjects do not let columns be left out of the select, so a selectable column with 0 is
    // set back to 1.
    if (selectable && r->select_ind == 0 && m_pSubject && !m_pSubject->AllowExcludeFromSelect())
      e.Set(r->select_ind, r->select_ind_ind, 1);
    // Counting unique differences needs a compare function for both types, and so also needs a
    // partner.
    const bool noComparator = !pair || !COstrelCmpTable::GetPfCmp(TypeID(*r)) || !COstrelCmpTable::GetPfCmp(TypeID(*o));
    if ((Val(r->count_unique_dif_ind_ind, r->count_unique_dif_ind) != 0 &&
         (noComparator || !selectable || !comparable)) ||
        !stored) {
      e.Set(r->count_unique_dif_ind, r->count_unique_dif_ind_ind, 0);
      if (!stored && IsNullOf(r->visible_ind_ind)) e.Set(r->visible_ind, r->visible_ind_ind, 1);
    }
    if ((!updatable && Val(r->upd_ind_ind, r->upd_ind) != 0) || !stored)
      e.Set(r->upd_ind, r->upd_ind_ind, updatable ? 1 : 0);
    // The stamp flag has meaning only beside an initial value: without one it is NULL, with one it
    // starts at 0. OnMergeResult keeps the same rule.
    if (IsNullOf(r->initial_value_ind))
      e.SetNull16(r->stamp_ind, r->stamp_ind_ind);
    else if (IsNullOf(r->stamp_ind_ind))
      e.Set(r->stamp_ind, r->stamp_ind_ind, 0);
    if ((!isChar && Val(r->ltrim_ind_ind, r->ltrim_ind) == 1) || !stored) e.Set(r->ltrim_ind, r->ltrim_ind_ind, 0);
    if ((!isChar && Val(r->rtrim_ind_ind, r->rtrim_ind) == 1) || !stored) e.Set(r->rtrim_ind, r->rtrim_ind_ind, 0);
    if ((!nill && Val(r->nill_is_null_ind_ind, r->nill_is_null_ind) != 0) || !stored || IsNullOf(r->nill_is_null_ind_ind))
      e.Set(r->nill_is_null_ind, r->nill_is_null_ind_ind, 0);
    if (isChar) {
      if (!stored) e.Set(r->zero_is_null_ind, r->zero_is_null_ind_ind, 0);
    } else {
      // A parse type is kept only on character columns, so a column whose type has changed loses
      // it here.
      e.SetNullText(r->parse_type_cd, r->parse_type_cd_ind);
      if ((!number && Val(r->zero_is_null_ind_ind, r->zero_is_null_ind) != 0) || !stored)
        e.Set(r->zero_is_null_ind, r->zero_is_null_ind_ind, 0);
    }
    if ((!isChar && Val(r->case_sensitive_ind_ind, r->case_sensitive_ind) == 0 &&
         !IsNullOf(r->case_sensitive_ind_ind)) ||
        !stored)
      e.Set(r->case_sensitive_ind, r->case_sensitive_ind_ind, caseDflt);
    if ((!isChar && Val(r->upd_rtrim_ind_ind, r->upd_rtrim_ind) != 0) || !stored || IsNullOf(r->upd_rtrim_ind_ind))
      e.Set(r->upd_rtrim_ind, r->upd_rtrim_ind_ind, 0);
    if ((!nill && Val(r->upd_nill_is_null_ind_ind, r->upd_nill_is_null_ind) != 0) || !stored ||
        IsNullOf(r->upd_nill_is_null_ind_ind))
      e.Set(r->upd_nill_is_null_ind, r->upd_nill_is_null_ind_ind, 0);
    if ((!isChar && !number && Val(r->upd_zero_is_null_ind_ind, r->upd_zero_is_null_ind) != 0) || !stored ||
        IsNullOf(r->upd_zero_is_null_ind_ind))
      e.Set(r->upd_zero_is_null_ind, r->upd_zero_is_null_ind_ind, 0);
    if (!stored) {
      if (IsNullOf(r->display_width_ind) || r->display_width != 0) {
        r->display_width = 0;
        r->display_width_ind = sizeof(double);
      }
      // A new column pair takes the result set's own key unless keys were stored.
      if (!d->HasExistingKey()) {
        r->key_seq = r->rs_key_seq;
        r->key_seq_ind = r->rs_key_seq_ind;
      }
    }
    // The row is marked once, after all its corrections, and only when a field really changed, so
    // retrieving settings that already fit causes no write.
    if (e.Changed()) d->SetModified(r, true);
  }
  if (!pair) return;
  RowT* r0 = rows[0];
  RowT* r1 = rows[1];
  auto mark = [&](int s) { GetSettingsDo(s)->SetModified(rows[s], true); };
  // If the rows disagree on comparing or on being selected, neither is compared. Flags of 1 and 0
  // end as 0 and 0, and so do two 1s when just one of the columns is selected.
  if (Val(r0->cmp_ind_ind, r0->cmp_ind) != Val(r1->cmp_ind_ind, r1->cmp_ind) ||
      Val(r0->select_ind_ind, r0->select_ind) != Val(r1->select_ind_ind, r1->select_ind)) {
    for (int s : {0, 1}) {
      RowT* r = rows[s];
      if (Val(r->cmp_ind_ind, r->cmp_ind) == 0) continue;
      r->cmp_ind = 0;
      r->cmp_ind_ind = sizeof(int16_t);
      mark(s);
    }
  }
  const char* pt0 = IsNullOf(r0->parse_type_cd_ind) ? "" : r0->parse_type_cd;
  const char* pt1 = IsNullOf(r1->parse_type_cd_ind) ? "" : r1->parse_type_cd;
  // Both rows must parse alike. Side 0's parse type wins when it has one, even over a different
  // one on side 1; side 1's is used only when side 0's is NULL.
  if (std::strcmp(pt0, pt1) != 0) {
    const int from = IsNullOf(r0->parse_type_cd_ind) ? 1 : 0;
    RowT* to = rows[from ^ 1];
    std::memcpy(to->parse_type_cd, rows[from]->parse_type_cd, sizeof to->parse_type_cd);
    to->parse_type_cd_ind = rows[from]->parse_type_cd_ind;
    mark(from ^ 1);
  }
  // These two flags settle the other way from the compare flag: a difference ends as 1 on both
  // rows, so 0 and 1 become 1 and 1.
  for (auto field : {&Row::count_unique_dif_ind, &Row::visible_ind}) {
    auto indOf = [&](RowT* r) -> int64_t& {
      return field == &Row::visible_ind ? r->visible_ind_ind : r->count_unique_dif_ind_ind;
    };
    if (Val(indOf(r0), r0->*field) == Val(indOf(r1), r1->*field)) continue;
    for (int s : {0, 1}) {
      RowT* r = rows[s];
      if (!IsNullOf(indOf(r)) && r->*field == 1) continue;
      r->*field = 1;
      indOf(r) = sizeof(int16_t);
      mark(s);
    }
  }
  const int32_t e0 = Val32(r0->exists_ind_ind, r0->exists_ind), e1 = Val32(r1->exists_ind_ind, r1->exists_ind);
  // When only one row of the pair is in the repository, the other is marked, so that the next
  // write stores both. With 1 on the left and 0 on the right, the right row is marked.
  if (e0 != e1) mark(e0 != 0 ? 1 : 0);
}

// Tells whether a difference in this settings column should not count. The order of the tests
// matters: an excluded pair hides differences in its user settings except the select flag itself,
// and only then is it asked whether both rows are updated.
bool COstrelCmpSettings::isIgnore(const RowT* const rows[2], int64_t col) const {
  const CDOstrelCmpSettings* d = GetSettingsDo(0);
  const bool excluded = Val(rows[0]->select_ind_ind, rows[0]->select_ind) == 0 ||
                        Val(rows[1]->select_ind_ind, rows[1]->select_ind) == 0;
  if (excluded && d->isUserSetting(col) && col != TDOstrelCmpSettings::colSelectInd) return true;
  if (Val(rows[0]->upd_ind_ind, rows[0]->upd_ind) != 0 && Val(rows[1]->upd_ind_ind, rows[1]->upd_ind) != 0)
    return false;
  // The update flag itself still counts when a row is not updated; the finer update settings below
  // do not, since they have no effect then.
  if (col == TDOstrelCmpSettings::colUpdInd) return false;
  return d->isUserUpdateSetting(col);
}

bool COstrelCmpSettings::IsIgnoreCol(const RowT* const rows[2], const tagColPair& pair) const {
  return rows[0] && rows[1] && isIgnore(rows, pair.m_aCol[0]);
}

void COstrelCmpSettings::OnPostProcessRetrieve() {
  // Numbering the key marks rows too, so it must run before the loop below takes marks back. The
  // other way round, default rows would be written after all.
  SetKeySeq();
  // Default rows of column pairs never stored are not written.
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const tagCmpResult* r = GetCmpResult(i);
    RowT* rows[2] = {GetRow(0, r->m_nRowID[0]), GetRow(1, r->m_nRowID[1])};
    // A pair with at least one stored row keeps its marks. In single columns and never stored
    // pairs only NewModified rows are unmarked, so a changed row that is already stored is still
    // written.
    if (r->IsMatch() && (Val32(rows[0]->exists_ind_ind, rows[0]->exists_ind) != 0 ||
                         Val32(rows[1]->exists_ind_ind, rows[1]->exists_ind) != 0))
      continue;
    for (int s : {0, 1})
      if (rows[s] && GetSettingsDo(s)->GetRowStatus(rows[s]) == ROW_STATUS::NewModified)
        GetSettingsDo(s)->SetModified(rows[s], false);
  }
}

// ---- splitting and joining pairs --------------------------------------------------------------

uint64_t COstrelCmpSettings::FindItemID(int side, int64_t rowID) const {
  for (uint64_t i = 0; i < GetItemCountBase(); ++i)
    if (GetCmpResult(i)->m_nRowID[side & 1] == rowID) return i;
  return NONE64;
}

// A key position and a count of unique differences need a partner, so both rows lose them along
// with the other column's name and position. Both rows are marked, so the split is stored.
void COstrelCmpSettings::OnBreakUpResult(RowT* const rows[2]) {
  if (!rows[0] || !rows[1]) return;
  const bool keyed = !IsNullOf(rows[0]->key_seq_ind);
  for (int s : {0, 1}) {
    RowT* r = rows[s];
    if (keyed || !IsNullOf(r->key_seq_ind)) r->key_seq = 0, r->key_seq_ind = SQL_NULL_DATA;
    r->column_name_other[0] = 0;
    r->column_name_other_ind = SQL_NULL_DATA;
    r->ordinal_position_other = 0;
    r->ordinal_position_other_ind = SQL_NULL_DATA;
    r->count_unique_dif_ind = 0;
    r->count_unique_dif_ind_ind = sizeof(int16_t);
    MarkModified(s, r);
  }
}

uint64_t COstrelCmpSettings::BreakUpCmpResult(uint64_t itemID, bool deferPost) {
  const tagCmpResult* r = GetCmpResult(itemID);
  if (!r || !r->IsMatch()) return NONE64;
  // The sort below can move the result, so the left row's ID is kept to find it again.
  const int64_t left = r->m_nRowID[0];
  RowT* rows[2] = {GetRow(0, r->m_nRowID[0]), GetRow(1, r->m_nRowID[1])};
  // The rows are changed before the split, while this one result still leads to both of them.
  OnBreakUpResult(rows);
  const uint64_t added = BreakUpResult(itemID);
  // With deferPost, the caller can split many pairs and then call OnPostBreakUpCmpResult once;
  // until then the results are not in order.
  if (added == NONE64 || deferPost) return added;
  OnPostBreakUpCmpResult();
  return FindItemID(0, left);
}

int32_t COstrelCmpSettings::OnMergeResult(uint64_t itemID) {
  const tagCmpResult* res = GetCmpResult(itemID);
  if (!res || !res->IsMatch()) return -1;
  RowT* rows[2] = {GetRow(0, res->m_nRowID[0]), GetRow(1, res->m_nRowID[1])};
  if (!rows[0] || !rows[1]) return -1;
  // The pair shows one width, so both rows take the larger: 80 and 120 give 120, and 80 with NULL
  // gives 80. Two NULLs stay NULL.
  if (!IsNullOf(rows[0]->display_width_ind) || !IsNullOf(rows[1]->display_width_ind)) {
    double width = 0;
    for (const RowT* r : rows)
      if (!IsNullOf(r->display_width_ind)) width = std::max(width, r->display_width);
    for (RowT* r : rows) r->display_width = width, r->display_width_ind = sizeof(double);
  }
  const bool comparable = IsComparable(rows[0]->data_type, rows[1]->data_type);
  for (int s : {0, 1}) {
    RowT* r = rows[s];
    const RowT* o = rows[s ^ 1];
    std::snprintf(r->column_name_other, sizeof r->column_name_other, "%s", o->column_name);
    r->column_name_other_ind = static_cast<int64_t>(std::strlen(r->column_name_other));
    r->ordinal_position_other = o->ordinal_position;
    r->ordinal_position_other_ind = sizeof(int32_t);
    // Side 1 sees side 0's new values: differing flags end as 1 on both rows.
    auto raise = [](int16_t& v, int64_t& ind, int16_t ov, int64_t oind) {
      if (Val(ind, v) != Val(oind, ov)) v = 1, ind = sizeof(int16_t);
    };
    raise(r->count_unique_dif_ind, r->count_unique_dif_ind_ind, o->count_unique_dif_ind, o->count_unique_dif_ind_ind);
    raise(r->visible_ind, r->visible_ind_ind, o->visible_ind, o->visible_ind_ind);
    // Joined columns are compared at once when both are selected and their types can be compared,
    // whatever their compare flags were before.
    const bool selected = Val(r->select_ind_ind, r->select_ind) != 0 && Val(o->select_ind_ind, o->select_ind) != 0;
    r->cmp_ind = selected && comparable ? 1 : 0;
    r->cmp_ind_ind = sizeof(int16_t);
    if (IsNullOf(r->initial_value_ind))
      r->stamp_ind = 0, r->stamp_ind_ind = SQL_NULL_DATA;
    else
      r->stamp_ind = 0, r->stamp_ind_ind = sizeof(int16_t);
    MarkModified(s, r);
  }
  // The answer is also kept in a member because MergeCmpResult returns an item ID and drops this
  // result.
  m_nLastMergeApply = m_pSubject ? m_pSubject->ApplyCpEdit(itemID, 1) : 0;
  return m_nLastMergeApply;
}

uint64_t COstrelCmpSettings::MergeCmpResult(uint64_t itemA, uint64_t itemB, bool deferPost) {
  const uint64_t kept = MergeResult(itemA, itemB);
  if (kept == NONE64) return kept;
  const int64_t left = GetCmpResult(kept)->m_nRowID[0];
  OnMergeResult(kept);
  const tagCmpResult* res = GetCmpResult(kept);
  RowT* rows[2] = {GetRow(0, res->m_nRowID[0]), GetRow(1, res->m_nRowID[1])};
  const bool missing[2] = {false, false};
  // The result is now a full pair, so the defaults are worked out again for it. This has to come
  // before RecompareMatch, since it changes fields that are compared there.
  OnPreCompareResult(rows, missing);
  RecompareMatch(kept);
  if (deferPost) return kept;
  OnPostMergeResult(kept);
  return FindItemID(0, left);
}

void COstrelCmpSettings::OnPostBreakUpCmpResult() {
  // PostCompareSort places right-only columns by these positions, so they must be renewed before
  // the sort.
  for (int s : {0, 1}) GetSettingsDo(s)->SetPreviousMatchPositions();
  SortResults();
}

// ---- key sequence ------------------------------------------------------------------------------

bool COstrelCmpSettings::KeySeqSort(const tagCmpResult& a, const tagCmpResult& b, int tieSide) const {
  auto key = [&](const tagCmpResult& r, int s) -> int16_t {
    const RowT* row = GetRow(s, r.m_nRowID[s]);
    return row ? Val(row->key_seq_ind, row->key_seq) : 0;
  };
  if (a.IsMatch() != b.IsMatch()) return a.IsMatch();
  if (a.IsMatch()) {
    // A pair ranks by the smaller of its two positions: 2 and 1 rank as 1, ahead of 2 and 3. If
    // pairs 1/2 and 3/1 tie at 1, tieSide decides; with side 1, the second goes first because 1 is
    // below 2. A NULL position reads as 0.
    const int16_t ka = std::min(key(a, 0), key(a, 1)), kb = std::min(key(b, 0), key(b, 1));
    if (ka != kb) return ka < kb;
    return key(a, tieSide) < key(b, tieSide);
  }
  return key(a, a.IsMissing(0) ? 1 : 0) < key(b, b.IsMissing(0) ? 1 : 0);
}

// Renumbers the key from 1 without gaps. The first pass clears the key of deselected columns and
// gathers the rest; the second sorts those and hands out positions. From pairs at 1, 2 and 3 with
// the second deselected, the remaining two end at 1 and 2.
void COstrelCmpSettings::SetKeySeq() {
  std::vector<tagCmpResult> keyed;
  std::vector<uint64_t> keyedIDs;
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const tagCmpResult* res = GetCmpResult(i);
    RowT* rows[2] = {GetRow(0, res->m_nRowID[0]), GetRow(1, res->m_nRowID[1])};
    bool hasKey = false, lost = false;
    for (int s : {0, 1}) {
      RowT* r = rows[s];
      if (!r || IsNullOf(r->key_seq_ind)) continue;
      hasKey = true;
      const RowT* o = rows[s ^ 1];
      if (Val(r->select_ind_ind, r->select_ind) == 0 || (o && Val(o->select_ind_ind, o->select_ind) == 0)) {
        r->key_seq = 0;
        r->key_seq_ind = SQL_NULL_DATA;
        MarkModified(s, r);
        lost = true;
      }
    }
    if (hasKey && !lost) {
      keyed.push_back(*res);
      keyedIDs.push_back(i);
    }
  }
  // On a tie, the side with the lower settings id decides, and side 1 when the ids are equal: ids
  // 12 and 7 give side 1, while 7 and 12 give side 0.
  const int tieSide = GetRsOid(0) >= GetRsOid(1) ? 1 : 0;
  std::vector<size_t> order(keyed.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Indexes are sorted instead of the results, so that keyed and keyedIDs stay in step. The sort
  // is stable, so equal keys keep the order of the results.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return KeySeqSort(keyed[a], keyed[b], tieSide); });
  // When one side has no columns at all, no pair can exist, and single columns keep their key.
  // Otherwise a key column without a partner loses it.
  const bool anySideEmpty = GetRowCount(0) == 0 || GetRowCount(1) == 0;
  int16_t next = 1;
  for (size_t k : order) {
    const tagCmpResult& res = keyed[k];
    RowT* rows[2] = {GetRow(0, res.m_nRowID[0]), GetRow(1, res.m_nRowID[1])};
    auto drop = [&](int s) {
      if (!rows[s] || IsNullOf(rows[s]->key_seq_ind)) return;
      rows[s]->key_seq = 0;
      rows[s]->key_seq_ind = SQL_NULL_DATA;
      MarkModified(s, rows[s]);
    };
    if (res.IsMatch()) {
      // A key pair must be compared on both sides and have comparable types. One that fails is
      // dropped without using up a position.
      const bool keep = Val(rows[0]->cmp_ind_ind, rows[0]->cmp_ind) != 0 &&
                        Val(rows[1]->cmp_ind_ind, rows[1]->cmp_ind) != 0 &&
                        IsComparable(rows[0]->data_type, rows[1]->data_type);
      if (!keep) {
        drop(0), drop(1);
        continue;
      }
      bool changed = false;
      for (int s : {0, 1}) {
        // A NULL position reads as 0 and never equals next, which starts at 1. A pair keyed on
        // just one side therefore gets the position on both.
        if (Val(rows[s]->key_seq_ind, rows[s]->key_seq) == next) continue;
        rows[s]->key_seq = next;
        rows[s]->key_seq_ind = sizeof(int16_t);
        MarkModified(s, rows[s]);
        changed = true;
      }
      if (changed) RecompareMatch(keyedIDs[k]);
      ++next;
    } else if (!anySideEmpty) {
      drop(0), drop(1);
    }
  }
}

int16_t COstrelCmpSettings::GetMaxKeySeq(int side, const std::vector<uint64_t>& items) const {
  int16_t max = 0;
  for (uint64_t i : items)
    if (const RowT* r = GetRowFromItemID(side, i); r && !IsNullOf(r->key_seq_ind)) max = std::max(max, r->key_seq);
  return max;
}

// Makes room for a new key column: with lowest 2, positions 1, 2 and 3 become 1, 3 and 4, which
// leaves 2 free for the skipped row. Returns how many rows moved.
uint32_t COstrelCmpSettings::PushUpKeySeq(int side, int16_t lowest, const RowT* skip,
                                          const std::vector<uint64_t>& items) {
  uint32_t n = 0;
  for (uint64_t i : items) {
    RowT* r = GetRowFromItemID(side, i);
    if (!r || r == skip || IsNullOf(r->key_seq_ind) || r->key_seq < lowest) continue;
    ++r->key_seq;
    MarkModified(side, r);
    RecompareMatch(i);
    ++n;
  }
  return n;
}

// Stops after the first row found, so it relies on positions being unique within the side. False
// means that no other row held the position.
bool COstrelCmpSettings::SwitchKeySeq(int side, int16_t from, int16_t to, const RowT* skip,
                                      const std::vector<uint64_t>& items) {
  for (uint64_t i : items) {
    RowT* r = GetRowFromItemID(side, i);
    if (!r || r == skip || IsNullOf(r->key_seq_ind) || r->key_seq != from) continue;
    r->key_seq = to;
    MarkModified(side, r);
    RecompareMatch(i);
    return true;
  }
  return false;
}

// The collected IDs are result indexes, so the list must be used before the results are sorted
// again.
size_t COstrelCmpSettings::GetKeySeqItems(int side, std::vector<uint64_t>& items) const {
  items.clear();
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const RowT* r = GetRowFromItemID(side, i);
    if (r && !IsNullOf(r->key_seq_ind)) items.push_back(i);
  }
  return items.size();
}

// ---- order --------------------------------------------------------------------------------------

bool COstrelCmpSettings::PostCompareSort(const tagCmpResult& a, const tagCmpResult& b) const {
  // Orders by left position, then right. A right-only column sorts behind the left column its
  // previous match names: at right position 5 after left 3 it ranks as (3, 5), behind the pair (3,
  // 4) and a left-only column (3, 0). Without a previous match it ranks from 0, ahead of the left
  // columns.
  auto position = [&](const tagCmpResult& r, int32_t& primary, int32_t& secondary) {
    const RowT* r0 = GetRow(0, r.m_nRowID[0]);
    const RowT* r1 = GetRow(1, r.m_nRowID[1]);
    if (r0) {
      primary = r0->ordinal_position;
      secondary = r1 ? r0->ordinal_position_other : 0;
    } else if (r1) {
      primary = Val32(r1->opo_previous_match_ind, r1->opo_previous_match);
      secondary = r1->ordinal_position;
    } else {
      primary = secondary = 0;
    }
  };
  int32_t pa, sa, pb, sb;
  position(a, pa, sa);
  position(b, pb, sb);
  return pa != pb ? pa < pb : sa < sb;
}

// Differs from PostCompareSort in that a missing left row or position counts as 9999, so
// right-only columns go behind those with lower positions instead of beside a neighbour.
bool COstrelCmpSettings::OrdinalPositionSort(const tagCmpResult& a, const tagCmpResult& b) const {
  auto position = [&](const tagCmpResult& r, int32_t& primary, int32_t& secondary) {
    const RowT* r0 = GetRow(0, r.m_nRowID[0]);
    primary = r0 && !IsNullOf(r0->ordinal_position_ind) ? r0->ordinal_position : 9999;
    secondary = r0 && !IsNullOf(r0->ordinal_position_other_ind) ? r0->ordinal_position_other : 9999;
  };
  int32_t pa, sa, pb, sb;
  position(a, pa, sa);
  position(b, pb, sb);
  return pa != pb ? pa < pb : sa < sb;
}

// ---- Clear Settings ------------------------------------------------------------------------------

int32_t COstrelCmpSettings::ClearComparison(uint32_t flags) {
  COstrelFcd* fcd = GetFcd();
  const int32_t rs0 = GetRsOid(0), rs1 = GetRsOid(1);
  // The stored settings are deleted before the rows are cleared, so a failure leaves the list as
  // it was. Without a facade or with an id of -1 there is nothing stored to delete, and only the
  // rows are cleared.
  if (fcd && rs0 != -1 && rs1 != -1 && fcd->ClearSettings(GetCmpType(), rs0, rs1) < 0) {
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "The column settings could not be cleared", 0,
                                        "ClearComparison", -1);
    return -1;
  }
  // The base class must be named here; a plain call would call this method again without end.
  return COstrelCmpStat<TDOstrelCmpSettings>::ClearComparison(flags);
}
