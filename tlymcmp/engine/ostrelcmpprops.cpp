// The settings of a comparison in their three forms, and the loading of the
// inherited ones from the ancestors' repository rows.
#include <mutex>

#include "tlymcom/options/ostreloption.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymmn/workspace/node.h"

namespace {

// Folds the indicator and the value into one number: a NULL column gives -1, anything else is
// widened to 64 bits. With SQL_NULL_DATA and 250 the result is -1, with a real length and 250 it
// is 250. A stored -1 looks the same as NULL here, which is why the getters also report unset.
template <class V>
int64_t IndValue(SQLLEN ind, V v) {
  return ind == SQL_NULL_DATA ? -1 : static_cast<int64_t>(v);
}

// The repository connection of one read, given back however the read ends.
class RepositoryUse {
 public:
  // The flags are kept because the release must be made with the same ones as the acquisition. The
  // connection can come back null, so users test Get() before they work with it.
  explicit RepositoryUse(unsigned long flags) : m_nFlags(flags) {
    m_pTr = COstrelComFcd::Get()->AcquireRepository(flags);
  }
  ~RepositoryUse() {
    if (m_pTr) COstrelComFcd::Get()->ReleaseRepository(m_pTr, m_nFlags);
  }
  // A copy would hold the same pointer, and both destructors would then give the one connection
  // back.
  RepositoryUse(const RepositoryUse&) = delete;
  RepositoryUse& operator=(const RepositoryUse&) = delete;
  COstrelDsRepository* Get() const { return m_pTr; }

 private:
  COstrelDsRepository* m_pTr;
  unsigned long m_nFlags;
};

}  // namespace

// ---- rows ---------------------------------------------------------------------

const TDOstrelComparison::tagBUF* COstrelCmpBase::CmprsnRow() const { return m_doCmprsn.GetRow(0); }

// When both sides are the same data object there is one row for both, so row 0 is used whatever
// the side. Otherwise the side, cut down to 0 or 1, is the row number. The result can be null, and
// the getters below test for that.
const TDOstrelResultSetXRef::tagBUF* COstrelCmpBase::XRefRow(int side) const {
  return m_doXRef.GetRow(IsSameDo() ? 0 : static_cast<uint64_t>(side & 1));
}

TDOstrelResultSetXRef::tagBUF* COstrelCmpBase::XRefRowW(int side) {
  return m_doXRef.GetRow(IsSameDo() ? 0 : static_cast<uint64_t>(side & 1));
}

const TDOstrelComparisonCmpType::tagBUF* COstrelCmpBase::CmpTypeRow() const { return m_doCmpType.GetRow(0); }

// Gives the NONE type unless the facade exists, reports both sides connected and knows this side's
// product. Callers therefore get a usable reference in every case, and
// GetEffectivePropertyCommitInterval falls back on the defaults of NONE while unconnected.
const DBMSTYPE& COstrelCmpBase::GetDBMSType(int side) const {
  IOstrelCmpFcd* fcd = GetCmpFcd();
  if (fcd && fcd->IsBothConnected())
    if (const DBMSTYPE* d = fcd->GetDBMSType(side)) return *d;
  return DBMSTYPE::NONE;
}

// The returned pointer points into the caller's string, so it holds only as long as that string
// lives unchanged. Without a node, or on the comparison root, the name is empty.
const char* COstrelCmpBase::GetSQLSelectItemName(int side, std::string& text) const {
  NODE* node = GetNode();
  text = node && !node->IsCmpRoot() ? node->GetSideName(side) : std::string();
  return text.c_str();
}

// ---- applicability --------------------------------------------------------------

bool COstrelCmpBase::IsSQLCharRTrimPropertyApplicable() const {
  // The applicability tests share one pattern: the sync id must allow the setting, and the set
  // must be neither not applicable nor partial. Each inherit test for trimming builds on its
  // property test, so a setting that does not apply cannot be inherited either.
  return GetSyncID().IsSQLCharRTrimPropertyApplicable() && !IsSetNA() && !IsPartiallySet();
}
bool COstrelCmpBase::IsSQLCharRTrimInheritApplicable() const {
  return GetSyncID().IsSQLCharRTrimInheritApplicable() && IsSQLCharRTrimPropertyApplicable();
}
// The side is ignored here, which is why the inherit test below can pass a plain 0.
bool COstrelCmpBase::IsUpdSQLCharRTrimPropertyApplicable(int) const {
  return GetSyncID().IsUpdSQLCharRTrimPropertyApplicable() && !IsSetNA() && !IsPartiallySet();
}
bool COstrelCmpBase::IsUpdSQLCharRTrimInheritApplicable() const {
  return GetSyncID().IsUpdSQLCharRTrimInheritApplicable() && IsUpdSQLCharRTrimPropertyApplicable(0);
}
// The strictest of these tests: it also refuses a read-only side and a comparison of a data object
// with itself, because neither can be updated from here.
bool COstrelCmpBase::IsUpdatePropertyApplicable(int side) const {
  return GetSyncID().IsUpdatePropertyApplicable() && !IsSetNA() && !IsPartiallySet() && !IsReadOnly(side) &&
         !IsSameDo();
}
// Follows the rule for trimming in updates, so unlike IsUpdatePropertyApplicable it does not ask
// whether the side is read-only or both sides are the same data object.
bool COstrelCmpBase::IsUpdatePropertyApplicableEx(int side) const { return IsUpdSQLCharRTrimPropertyApplicable(side); }
// Same conditions as for updates but without the read-only test, so script settings stay available
// for a side that may not be written directly.
bool COstrelCmpBase::IsGenScriptPropertyApplicable(int) const {
  return GetSyncID().IsUpdatePropertyApplicable() && !IsSetNA() && !IsPartiallySet() && !IsSameDo();
}
bool COstrelCmpBase::IsUpdateInheritApplicable() const {
  return GetSyncID().IsUpdateInheritApplicable() && !IsSetNA() && !IsPartiallySet() && !IsSameDo();
}

// ---- own values -------------------------------------------------------------------

int16_t COstrelCmpBase::GetPropertyBuffers(bool& unset, bool& inherit) const {
  // Both flags start as true so that an early return with -1 sends the effective getter on to the
  // inherited value.
  unset = inherit = true;
  const auto* r = CmprsnRow();
  if (!IsInlinePropertyApplicable() || !IsValidCmprsn() || !r) return -1;
  unset = r->ind_buffers == SQL_NULL_DATA;
  // The row's flag counts only while inheritance applies. With buffers_inherit = 1 and a stored 8,
  // inherit is true where inheritance applies and GetEffectivePropertyBuffers passes over the 8;
  // where it does not apply, inherit is false and the 8 is in force.
  inherit = r->buffers_inherit != 0 && IsInlineInheritApplicable();
  return static_cast<int16_t>(IndValue(r->ind_buffers, r->buffers));
}

// Works as GetPropertyBuffers does: unset tells of a NULL column, inherit of the flag, and the two
// are independent. A row with inherit off and a NULL size gives -1 as its own value, and the
// effective getter keeps that -1.
int32_t COstrelCmpBase::GetPropertyBufferSize(bool& unset, bool& inherit) const {
  unset = inherit = true;
  const auto* r = CmprsnRow();
  if (!IsInlinePropertyApplicable() || !IsValidCmprsn() || !r) return -1;
  unset = r->ind_buffer_size == SQL_NULL_DATA;
  inherit = r->buffer_size_inherit != 0 && IsInlineInheritApplicable();
  return static_cast<int32_t>(IndValue(r->ind_buffer_size, r->buffer_size));
}

int64_t COstrelCmpBase::GetPropertyKeepRowLimitDif(bool& unset, bool& inherit) const {
  unset = inherit = true;
  const auto* r = CmprsnRow();
  if (!IsInlinePropertyApplicable() || !IsValidCmprsn() || !r) return -1;
  unset = r->ind_keep_row_limit_dif == SQL_NULL_DATA;
  inherit = r->keep_row_limit_dif_inherit != 0 && IsInlineInheritApplicable();
  return IndValue(r->ind_keep_row_limit_dif, r->keep_row_limit_dif);
}

int64_t COstrelCmpBase::GetPropertyKeepRowLimitSame(bool& unset, bool& inherit) const {
  unset = inherit = true;
  const auto* r = CmprsnRow();
  if (!IsInlinePropertyApplicable() || !IsValidCmprsn() || !r) return -1;
  unset = r->ind_keep_row_limit_same == SQL_NULL_DATA;
  inherit = r->keep_row_limit_same_inherit != 0 && IsInlineInheritApplicable();
  return IndValue(r->ind_keep_row_limit_same, r->keep_row_limit_same);
}

// Any nonzero side picks the "other" columns. Indicator, flag and value must be picked by the same
// test, or the NULL check would speak for the wrong side's value.
int64_t COstrelCmpBase::GetPropertyKeepRowLimitNew(int side, bool& unset, bool& inherit) const {
  unset = inherit = true;
  const auto* r = CmprsnRow();
  if (!IsInlinePropertyApplicable() || !IsValidCmprsn() || !r) return -1;
  SQLLEN ind = side ? r->ind_keep_row_limit_new_other : r->ind_keep_row_limit_new;
  unset = ind == SQL_NULL_DATA;
  inherit = (side ? r->keep_row_limit_new_inherit_other : r->keep_row_limit_new_inherit) != 0 &&
            IsInlineInheritApplicable();
  return IndValue(ind, side ? r->keep_row_limit_new_other : r->keep_row_limit_new);
}

int16_t COstrelCmpBase::GetPropertyTsPrecDecimals(bool& unset, bool& inherit) const {
  unset = inherit = true;
  const auto* r = CmprsnRow();
  // The precision does not depend on the inline settings, so the set conditions are tested
  // directly instead of IsInlinePropertyApplicable.
  if (IsSetNA() || IsPartiallySet() || !IsValidCmprsn() || !r) return -1;
  unset = r->ind_ts_prec_decimals == SQL_NULL_DATA;
  inherit = r->ts_prec_decimals_inherit != 0 && IsTsPrecInheritApplicable();
  return static_cast<int16_t>(IndValue(r->ind_ts_prec_decimals, r->ts_prec_decimals));
}

int64_t COstrelCmpBase::GetPropertyCommitInterval(int side, bool& unset, bool& inherit) const {
  std::lock_guard g(m_lockUpdProps);
  // The starting flags differ from those of the comparison row getters: without a row, inherit is
  // false, so the effective getter returns -1 and does not look at the ancestors.
  unset = true;
  inherit = false;
  const auto* r = XRefRow(side);
  if (!r) return -1;
  inherit = r->commit_interval_inherit != 0;
  unset = r->ind_commit_interval == SQL_NULL_DATA;
  // While the row inherits, its stored number is hidden behind -1. With inherit on and 500 stored
  // the result is -1; with inherit off it is 500.
  return inherit ? -1 : IndValue(r->ind_commit_interval, r->commit_interval);
}

// Same contract as GetPropertyCommitInterval: no row means unset and not inherited, and an
// inheriting row hides its own number.
int64_t COstrelCmpBase::GetPropertyErrorLimit(int side, bool& unset, bool& inherit) const {
  std::lock_guard g(m_lockUpdProps);
  unset = true;
  inherit = false;
  const auto* r = XRefRow(side);
  if (!r) return -1;
  inherit = r->error_limit_inherit != 0;
  unset = r->ind_error_limit == SQL_NULL_DATA;
  return inherit ? -1 : IndValue(r->ind_error_limit, r->error_limit);
}

// Script settings live in the same cross-reference row as the update settings but are read under
// the script lock, the one that also covers the inherited script values.
int64_t COstrelCmpBase::GetPropertyGenMaxRowPerInsert(int side, bool& unset, bool& inherit) const {
  std::lock_guard g(m_lockGenScript);
  unset = true;
  inherit = false;
  const auto* r = XRefRow(side);
  if (!r) return -1;
  inherit = r->gen_max_row_per_insert_inherit != 0;
  unset = r->ind_gen_max_row_per_insert == SQL_NULL_DATA;
  return inherit ? -1 : IndValue(r->ind_gen_max_row_per_insert, r->gen_max_row_per_insert);
}

// 0xFFFF stands for "no value" here. A NULL column ends there too, since the -1 from IndValue
// turns into 0xFFFF when cast to 16 unsigned bits.
uint16_t COstrelCmpBase::GetPropertyMaxWriteThreadCount(int side, bool& unset, bool& inherit) const {
  std::lock_guard g(m_lockGenScript);
  unset = true;
  inherit = false;
  const auto* r = XRefRow(side);
  if (!r) return 0xFFFF;
  inherit = r->max_write_thread_count_inherit != 0;
  unset = r->ind_max_write_thread_count == SQL_NULL_DATA;
  return inherit ? 0xFFFF : static_cast<uint16_t>(IndValue(r->ind_max_write_thread_count, r->max_write_thread_count));
}

bool COstrelCmpBase::GetPropertyAllowUpdate(int side, bool& unset) const {
  std::lock_guard g(m_lockUpdProps);
  unset = true;
  // Reporting a definite "no" instead of "unset" matters: an unset answer would let
  // GetEffectivePropertyAllowUpdate ask the ancestors, and a data object compared with itself must
  // not pick up a permission that way.
  if (IsSameDo()) {
    unset = false;
    return false;
  }
  const auto* r = XRefRow(side);
  if (!r) return false;
  // This setting has no inherit flag in the row. NULL itself means "ask the ancestors", and a
  // missing row is treated alike because unset stays true.
  unset = r->ind_upd_ind == SQL_NULL_DATA;
  return !unset && r->upd_ind != 0;
}

bool COstrelCmpBase::GetPropertySyncItem(const SYNCITEM_UPDTYPE& type, int side, bool& unset) const {
  std::lock_guard g(m_lockUpdProps);
  unset = true;
  const auto* r = XRefRow(side);
  if (!r) return false;
  // Any type that is neither Del nor Ins is read as an update. The indicator and the value below
  // have to use the same order of tests so that they belong to one column.
  SQLLEN ind = type.Is(SYNCITEM_UPDTYPE::Del)   ? r->ind_sync_item_delete_ind
               : type.Is(SYNCITEM_UPDTYPE::Ins) ? r->ind_sync_item_insert_ind
                                                : r->ind_sync_item_update_ind;
  int16_t v = type.Is(SYNCITEM_UPDTYPE::Del)   ? r->sync_item_delete_ind
              : type.Is(SYNCITEM_UPDTYPE::Ins) ? r->sync_item_insert_ind
                                               : r->sync_item_update_ind;
  unset = ind == SQL_NULL_DATA;
  return !unset && v != 0;
}

const INLINETYPE& COstrelCmpBase::GetPropertyInline() const {
  const auto* r = CmprsnRow();
  // None means "nothing set here" and is what makes GetEffectivePropertyInline go on to the
  // inherited type.
  if (!r || r->ind_inline_cd == SQL_NULL_DATA) return INLINETYPE::None;
  return INLINETYPE::GetFromCD(r->inline_cd);
}

const DECIMALS_MATH& COstrelCmpBase::GetPropertyTsPrecDecimalsMath() const {
  const auto* r = CmprsnRow();
  if (!r || r->ind_ts_prec_decimals_math_cd == SQL_NULL_DATA) return DECIMALS_MATH::None;
  return DECIMALS_MATH::GetFromCD(r->ts_prec_decimals_math_cd);
}

// Shared by the two trim getters, whose lambdas only choose the columns. The row is fetched,
// tested and read under one lock, and the code is read only after the NULL test has passed, so the
// order of the two calls must stay.
const RTRIM& COstrelCmpBase::GetPropertyRTrim(int side, RTrimNullTest isNull, RTrimCode code) const {
  std::lock_guard g(m_lockCmprsnRow);
  const auto* r = CmprsnRow();
  if (!r || isNull(*r, side)) return RTRIM::None;
  return RTRIM::GetFromCD(code(*r, side));
}

const RTRIM& COstrelCmpBase::GetPropertySQLCharRTrim(int side) const {
  return GetPropertyRTrim(
      side,
      [](const TDOstrelComparison::tagBUF& r, int s) {
        return (s ? r.ind_sql_char_rtrim_cd_other : r.ind_sql_char_rtrim_cd) == SQL_NULL_DATA;
      },
      [](const TDOstrelComparison::tagBUF& r, int s) -> const char* {
        return s ? r.sql_char_rtrim_cd_other : r.sql_char_rtrim_cd;
      });
}

const RTRIM& COstrelCmpBase::GetPropertyUpdSQLCharRTrim(int side) const {
  return GetPropertyRTrim(
      side,
      [](const TDOstrelComparison::tagBUF& r, int s) {
        return (s ? r.ind_upd_sql_char_rtrim_cd_other : r.ind_upd_sql_char_rtrim_cd) == SQL_NULL_DATA;
      },
      [](const TDOstrelComparison::tagBUF& r, int s) -> const char* {
        return s ? r.upd_sql_char_rtrim_cd_other : r.upd_sql_char_rtrim_cd;
      });
}

const ORDER_BY_CLAUSE& COstrelCmpBase::GetPropertyOrderByClause(int side) const {
  std::lock_guard g(m_lockCmprsnRow);
  const auto* r = CmprsnRow();
  // A missing row is folded into the NULL case, so the row is dereferenced below only when it
  // exists.
  SQLLEN ind = !r ? SQL_NULL_DATA : side ? r->ind_order_by_clause_cd_other : r->ind_order_by_clause_cd;
  if (ind == SQL_NULL_DATA) return ORDER_BY_CLAUSE::None;
  return ORDER_BY_CLAUSE::GetFromCD(side ? r->order_by_clause_cd_other : r->order_by_clause_cd);
}

// Returns a copy, because the row's text may change once the lock is released. No row, a NULL
// column and a null pointer all give an empty string.
std::string COstrelCmpBase::GetPropertyOrderByClauseText(int side) const {
  std::lock_guard g(m_lockCmprsnRow);
  const auto* r = CmprsnRow();
  if (!r) return {};
  const SQLLEN ind = side ? r->ind_order_by_clause_text_other : r->ind_order_by_clause_text;
  const char* text = side ? r->order_by_clause_text_other : r->order_by_clause_text;
  return ind == SQL_NULL_DATA || !text ? std::string() : std::string(text);
}

// Sharing is the default: a missing row and a NULL both count as shared, and only a stored 0 turns
// it off.
bool COstrelCmpBase::GetPropertiesSharedSettings() const {
  const auto* r = CmpTypeRow();
  return !r || r->ind_shared_settings_ind == SQL_NULL_DATA || r->shared_settings_ind != 0;
}

// Without a row the answer is true; with a row whose column is NULL the default decides. The two
// cases are kept apart because GetManyDifIndDflt need not agree with the first.
bool COstrelCmpBase::GetPropertiesManyDifInd() const {
  const auto* r = CmpTypeRow();
  if (!r) return true;
  return r->ind_many_dif_ind == SQL_NULL_DATA ? GetManyDifIndDflt() : r->many_dif_ind != 0;
}

bool COstrelCmpBase::GetPropertiesManySameInd() const {
  const auto* r = CmpTypeRow();
  if (!r) return true;
  return r->ind_many_same_ind == SQL_NULL_DATA ? GetManySameIndDflt() : r->many_same_ind != 0;
}

// Unlike the two flags above, a missing row means false, and only a stored 1 counts as true.
bool COstrelCmpBase::GetPropertiesManyNewInd(int side) const {
  const auto* r = CmpTypeRow();
  if (!r) return false;
  side &= 1;
  // The first flag belongs to the result set with the lower id.
  const bool second = !(m_nRsOid[side] < m_nRsOid[side ^ 1]);
  if (second)
    return r->ind_many_new_2_ind == SQL_NULL_DATA ? GetManyNewIndDflt(1) : r->many_new_2_ind == 1;
  return r->ind_many_new_1_ind == SQL_NULL_DATA ? GetManyNewIndDflt(0) : r->many_new_1_ind == 1;
}

// ---- inherited values ---------------------------------------------------------------

const INLINETYPE& COstrelCmpBase::GetInheritedPropertyInline() const {
  // The inherited getters answer from the members filled by the SetInherited... loaders and do not
  // read the repository themselves, so their answers are as recent as the last load.
  if (!IsInlineInheritApplicable() || m_inhInline.m_inline.IsNull()) return INLINETYPE::None;
  return INLINETYPE::GetFromCD(m_inhInline.m_inline.m_cd);
}

int64_t COstrelCmpBase::GetInheritedPropertyBufferSize() const {
  const auto& v = m_inhInline.m_bufferSize;
  return IsInlineInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

int64_t COstrelCmpBase::GetInheritedPropertyKeepRowLimitSameDif(int kind) const {
  // Kind 1 selects the limit for same rows; any other value selects the one for differing rows.
  // GetEffectivePropertyKeepRowLimitSameDif uses the same test, so the own and inherited values
  // match.
  const auto& v = kind == 1 ? m_inhInline.m_keepRowLimitSame : m_inhInline.m_keepRowLimitDif;
  return IsInlineInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

int64_t COstrelCmpBase::GetInheritedPropertyKeepRowLimitNew(int side) const {
  const auto& v = m_inhInline.m_keepRowLimitNew[side & 1];
  return IsInlineInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

int16_t COstrelCmpBase::GetInheritedPropertyTsPrecDecimals() const {
  std::lock_guard g(m_lockTsPrec);
  return IsTsPrecInheritApplicable() && !m_inhTsPrec.m_decimals.IsNull() ? m_inhTsPrec.m_decimals.m_val : -1;
}

const DECIMALS_MATH* COstrelCmpBase::GetInheritedPropertyTsPrecDecimalsMath() const {
  std::lock_guard g(m_lockTsPrec);
  // Three outcomes: None where inheritance does not apply, the default where it applies but no
  // ancestor gave a code, and otherwise the loaded code. The pointer is not null, so the effective
  // getter dereferences it without a test.
  if (!IsTsPrecInheritApplicable()) return &DECIMALS_MATH::None;
  if (m_inhTsPrec.m_math.IsNull()) return &DECIMALS_MATH::GetDflt();
  return &DECIMALS_MATH::GetFromCD(m_inhTsPrec.m_math.m_cd);
}

const RTRIM& COstrelCmpBase::GetInheritedPropertySQLCharRTrim(int side) const {
  // The inherited trim mode is guarded by the capture lock of its side, the same one
  // SetInheritedSQLCharProperties holds while it loads, so a reader waits for a running load to
  // end.
  std::lock_guard g(m_lockCapture[side & 1]);
  if (IsSQLCharRTrimInheritApplicable() && IsValidCmprsn() && !IsSetActive())
    return RTRIM::GetFromCD(m_inhSQLChar[side & 1].Get());
  return RTRIM::GetDflt();
}

const RTRIM& COstrelCmpBase::GetInheritedPropertyUpdSQLCharRTrim(int side) const {
  std::lock_guard g(m_lockUpdProps);
  if (IsUpdSQLCharRTrimInheritApplicable() && !IsSetActive())
    return RTRIM::GetFromCD(m_inhUpdSQLChar[side & 1].Get());
  return RTRIM::GetDflt();
}

bool COstrelCmpBase::GetInheritedPropertyAllowUpdate(int side) const {
  std::lock_guard g(m_lockUpdProps);
  // The reference is taken and used under the lock, since LoadInheritedProperties replaces the
  // whole structure. No inherited value counts as "not allowed".
  const auto& v = m_inhUpdate[side & 1].m_allowUpdate;
  return IsUpdateInheritApplicable() && !v.IsNull() && v.m_val != 0;
}

int64_t COstrelCmpBase::GetInheritedPropertyCommitInterval(int side) const {
  std::lock_guard g(m_lockUpdProps);
  const auto& v = m_inhUpdate[side & 1].m_commitInterval;
  return IsUpdateInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

int64_t COstrelCmpBase::GetInheritedPropertyErrorLimit(int side) const {
  std::lock_guard g(m_lockUpdProps);
  const auto& v = m_inhUpdate[side & 1].m_errorLimit;
  return IsUpdateInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

bool COstrelCmpBase::GetInheritedPropertySyncItem(const SYNCITEM_UPDTYPE& type, int side) const {
  std::lock_guard g(m_lockUpdProps);
  if (!IsUpdateInheritApplicable() || IsSameDo()) return false;
  // The loader fills slot 0 from the delete column, 1 from insert and 2 from update, so the type
  // ids must fall on the slots in that order. A new type needs a change in both places.
  const auto& v = m_inhUpdate[side & 1].m_sync[type.GetID() % 3];
  return !v.IsNull() && v.m_val != 0;
}

int64_t COstrelCmpBase::GetInheritedPropertyGenMaxRowPerInsert(int side) const {
  std::lock_guard g(m_lockGenScript);
  const auto& v = m_inhGenScript[side & 1].m_maxRowPerInsert;
  return IsGenScriptInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

// Handed out by value, so the caller has one consistent set of settings that a later load does not
// alter.
tagInheritUpdate COstrelCmpBase::GetInheritedUpdate(int side) const {
  std::lock_guard g(m_lockUpdProps);
  return m_inhUpdate[side & 1];
}

// ---- values in force ---------------------------------------------------------------

const INLINETYPE& COstrelCmpBase::GetEffectivePropertyInline() const {
  // An own type wins. Without one, the answer is No where inheritance does not apply, and
  // otherwise whatever the ancestors gave.
  const INLINETYPE& own = GetPropertyInline();
  if (!own.Is(INLINETYPE::None)) return own;
  if (!IsInlineInheritApplicable()) return INLINETYPE::No;
  return GetInheritedPropertyInline();
}

int16_t COstrelCmpBase::GetEffectivePropertyBuffers() const {
  bool unset, inherit;
  const int16_t own = GetPropertyBuffers(unset, inherit);
  // The inherit flag decides, not unset: a row that does not inherit but holds NULL yields -1
  // here, meaning no value, and the ancestors are not asked.
  return inherit ? GetInheritedPropertyBuffers() : own;
}

int64_t COstrelCmpBase::GetEffectivePropertyBufferSize() const {
  bool unset, inherit;
  int64_t own = GetPropertyBufferSize(unset, inherit);
  return inherit ? GetInheritedPropertyBufferSize() : own;
}

int64_t COstrelCmpBase::GetEffectivePropertyKeepRowLimitSameDif(int kind) const {
  bool unset, inherit;
  int64_t own = kind == 1 ? GetPropertyKeepRowLimitSame(unset, inherit) : GetPropertyKeepRowLimitDif(unset, inherit);
  return inherit ? GetInheritedPropertyKeepRowLimitSameDif(kind) : own;
}

int64_t COstrelCmpBase::GetEffectivePropertyKeepRowLimitNew(int side) const {
  bool unset, inherit;
  int64_t own = GetPropertyKeepRowLimitNew(side, unset, inherit);
  return inherit ? GetInheritedPropertyKeepRowLimitNew(side) : own;
}

int16_t COstrelCmpBase::GetEffectivePropertyTsPrecDecimals() const {
  bool unset, inherit;
  int16_t own = GetPropertyTsPrecDecimals(unset, inherit);
  return inherit ? GetInheritedPropertyTsPrecDecimals() : own;
}

const DECIMALS_MATH& COstrelCmpBase::GetEffectivePropertyTsPrecDecimalsMath() const {
  const DECIMALS_MATH& own = GetPropertyTsPrecDecimalsMath();
  if (!own.Is(DECIMALS_MATH::None)) return own;
  // The default covers only the case where inheritance does not apply;
  // GetInheritedPropertyTsPrecDecimalsMath supplies its own default when the ancestors are silent.
  return IsTsPrecInheritApplicable() ? *GetInheritedPropertyTsPrecDecimalsMath() : DECIMALS_MATH::GetDflt();
}

const RTRIM& COstrelCmpBase::GetEffectivePropertySQLCharRTrim(int side, bool& unset) const {
  // The inherited value is read first: its lock ranks below the row's.
  const RTRIM& inherited =
      IsSQLCharRTrimInheritApplicable() ? GetInheritedPropertySQLCharRTrim(side) : RTRIM::GetDflt();
  const RTRIM& own = GetPropertySQLCharRTrim(side);
  // The trim mode has no inherit flag, so a missing own mode is what selects the inherited one.
  // The unset flag goes out as well, so the caller can tell an inherited mode from an own one of
  // the same value.
  unset = own.Is(RTRIM::None);
  return unset ? inherited : own;
}

const RTRIM& COstrelCmpBase::GetEffectivePropertyUpdSQLCharRTrim(int side, bool& unset) const {
  // Keeps the same order as the getter above: inherited first, then the row's own, so the two
  // locks are taken one after the other and not nested by this method.
  const RTRIM& inherited =
      IsUpdSQLCharRTrimInheritApplicable() ? GetInheritedPropertyUpdSQLCharRTrim(side) : RTRIM::GetDflt();
  const RTRIM& own = GetPropertyUpdSQLCharRTrim(side);
  unset = own.Is(RTRIM::None);
  return unset ? inherited : own;
}

// Stores the mode together with its unset flag in the caller's structure and returns the mode too,
// for callers that need it at once.
const RTRIM& COstrelCmpBase::GetEffectivePropertySQLCharRTrim(tagSQLChar& out, int side) const {
  bool unset = false;
  const RTRIM& mode = GetEffectivePropertySQLCharRTrim(side, unset);
  out.Set(mode, unset);
  return mode;
}

const RTRIM& COstrelCmpBase::GetEffectivePropertyUpdSQLCharRTrim(tagSQLChar& out, int side) const {
  bool unset = false;
  const RTRIM& mode = GetEffectivePropertyUpdSQLCharRTrim(side, unset);
  out.Set(mode, unset);
  return mode;
}

bool COstrelCmpBase::GetEffectivePropertyAllowUpdate(int side) const {
  // These conditions come before any stored value, so a permission in the row or in an ancestor
  // cannot open a read-only side, an invalid comparison or an active set.
  if (IsReadOnly(side) || !IsValidCmprsn() || IsSetActive()) return false;
  bool unset;
  bool own = GetPropertyAllowUpdate(side, unset);
  return unset ? GetInheritedPropertyAllowUpdate(side) : own;
}

// The value as configured, which may be -1 for "none given". GetEffectivePropertyCommitInterval
// builds on it and replaces the -1.
int64_t COstrelCmpBase::GetNominalPropertyCommitInterval(int side) const {
  bool unset, inherit;
  int64_t own = GetPropertyCommitInterval(side, unset, inherit);
  return inherit ? GetInheritedPropertyCommitInterval(side) : own;
}

int64_t COstrelCmpBase::GetEffectivePropertyCommitInterval(int side) const {
  int64_t v = GetNominalPropertyCommitInterval(side);
  // If the row does not inherit and holds NULL, the nominal value is -1 and the product's default
  // interval is used. A configured 500 passes through unchanged.
  return v == -1 ? static_cast<int64_t>(GetDBMSType(side).GetDefaultCommitInterval()) : v;
}

// Here -1 is passed on to the caller as it is; there is no product default as there is for the
// commit interval.
int64_t COstrelCmpBase::GetEffectivePropertyErrorLimit(int side) const {
  bool unset, inherit;
  int64_t own = GetPropertyErrorLimit(side, unset, inherit);
  return inherit ? GetInheritedPropertyErrorLimit(side) : own;
}

bool COstrelCmpBase::GetEffectivePropertySyncItem(const SYNCITEM_UPDTYPE& type, int side) const {
  bool unset;
  bool own = GetPropertySyncItem(type, side, unset);
  // The row has no inherit flag for these items, so NULL selects the inherited value, whereas a
  // stored 0 is a real "no" and ends the search.
  return unset ? GetInheritedPropertySyncItem(type, side) : own;
}

uint16_t COstrelCmpBase::GetEffectivePropertyMaxWriteThreadCount(int side) const {
  bool unset, inherit;
  const uint16_t own = GetPropertyMaxWriteThreadCount(side, unset, inherit);
  return inherit ? GetInheritedPropertyMaxWriteThreadCount(side) : own;
}

int64_t COstrelCmpBase::GetEffectivePropertyGenMaxRowPerInsert(int side) const {
  bool unset, inherit;
  int64_t own = GetPropertyGenMaxRowPerInsert(side, unset, inherit);
  return inherit ? GetInheritedPropertyGenMaxRowPerInsert(side) : own;
}

bool COstrelCmpBase::IsEffectivePropertyInline() const {
  // The type matters only where inline comparison applies at all. None and No both end as false.
  if (!IsInlineApplicable()) return false;
  const INLINETYPE& t = GetEffectivePropertyInline();
  if (t.Is(INLINETYPE::Yes)) return true;
  // Safe streams only while no character column is in the key, whose order
  // the two products may not agree on.
  return t.Is(INLINETYPE::Safe) && GetCharComparisonKeyCount() == 0;
}

namespace {

using XRow = TDOstrelResultSetXRef::tagBUF;
// Per update code of a side: its inherit flag, its indicator and value, the
// inherited value.
struct UpdCodeColumns {
  int16_t XRow::*inherit;
  SQLLEN XRow::*ind;
  // A pointer to an array member fixes its length, so only columns with a buffer of exactly nine
  // characters fit in this table.
  char (XRow::*code)[9];
  tagIndCode tagInheritUpdate::*inherited;
};
// Indexed directly by the numeric value of UpdCode, so the entries must stand in the order of that
// enumeration. A wrong order would still compile and would read and inherit another setting's
// column.
constexpr UpdCodeColumns kUpdCodeColumns[] = {
    {&XRow::sync_item_existing_rows_inhrt, &XRow::ind_sync_item_existing_rows_cd, &XRow::sync_item_existing_rows_cd,
     &tagInheritUpdate::m_existingRows},
    {&XRow::sync_item_fk_constraint_inhrt, &XRow::ind_sync_item_fk_constraint_cd, &XRow::sync_item_fk_constraint_cd,
     &tagInheritUpdate::m_fkConstraint},
    {&XRow::sync_item_identitycol_inherit, &XRow::ind_sync_item_identitycol_cd, &XRow::sync_item_identitycol_cd,
     &tagInheritUpdate::m_identityCol},
    {&XRow::inline_upd_mask_inherit, &XRow::ind_inline_upd_mask_cd, &XRow::inline_upd_mask_cd,
     &tagInheritUpdate::m_inlineUpdMask},
};

// A code as stored: a fixed-length column pads it with blanks on some products.
std::string& TrimCode(std::string& code) {
  while (!code.empty() && code.back() == ' ') code.pop_back();
  // Trims in place and returns the same string, so a caller can trim and return in one step. A
  // code of blanks only becomes empty.
  return code;
}

}  // namespace

// Reads the rows from the repository while it climbs from the given node to the root, instead of
// using the loaded members. The first row that does not inherit decides. True with an empty code
// means such a row was found but holds NULL; false means the walk failed or every row up to the
// root inherits.
bool COstrelCmpBase::GetEffectivePropertySyncItemFKConstraintCD(int side, const NODE* node,
                                                                CDOstrelResultSetXRef& xref, std::string& code) {
  code.clear();
  for (const NODE* n = node; n; n = n->GetParentNode()) {
    uint64_t count = 0;
    bool canceled = false;
    xref.ResetRows();
    // This side's id goes first and the other side's second, so the row found describes the wanted
    // side. The side must be 0 or 1 here, as it is not masked.
    const int16_t rc = xref.Retrieve(n->GetRsOid(side), n->GetRsOid(side ^ 1), count, canceled);
    const XRow* r = xref.GetRow(0);
    // Any failed or canceled read, and any count other than one, ends the search: going on to the
    // parent would present an outer value although a nearer one might exist.
    if (rc < 0 || (rc & 0x1000) || canceled || count != 1 || !r) return false;
    if (r->sync_item_fk_constraint_inhrt == 0) {
      if (r->ind_sync_item_fk_constraint_cd != SQL_NULL_DATA) code = r->sync_item_fk_constraint_cd;
      TrimCode(code);
      return true;
    }
    // Tested after the root's own row has been read, so a value set on the root still counts.
    if (n->IsCmpRoot()) return false;
  }
  return false;
}

std::string COstrelCmpBase::GetEffectiveUpdCode(UpdCode which, int side) const {
  bool unset = true, inherit = false;
  std::string own;
  GetPropertyUpdCode(own, which, side, unset, inherit);
  // An own code that is unset but not marked as inherited is returned empty; only the flag sends
  // the search to the ancestors.
  if (!inherit) return own;
  std::string inherited;
  return GetInheritedPropertyUpdCode(inherited, which, side);
}

// One body serves all four update codes through the member pointers of the table. The text is
// filled even when inherit is set, so callers must look at the flag first. The returned reference
// is the caller's own string.
const std::string& COstrelCmpBase::GetPropertyUpdCode(std::string& text, UpdCode which, int side, bool& unset,
                                                      bool& inherit) const {
  const UpdCodeColumns& c = kUpdCodeColumns[static_cast<int>(which)];
  text.clear();
  unset = true;
  inherit = false;
  std::lock_guard g(m_lockUpdProps);
  const XRow* r = XRefRow(side);
  if (!r) return text;
  inherit = r->*c.inherit != 0;
  unset = r->*c.ind == SQL_NULL_DATA;
  if (!unset) text = r->*c.code;
  return TrimCode(text);
}

const std::string& COstrelCmpBase::GetInheritedPropertyUpdCode(std::string& text, UpdCode which, int side) const {
  const UpdCodeColumns& c = kUpdCodeColumns[static_cast<int>(which)];
  std::lock_guard g(m_lockUpdProps);
  // The code is copied into the caller's string while the lock is held, so a later load cannot
  // pull it away.
  text = IsUpdateInheritApplicable() ? (m_inhUpdate[side & 1].*c.inherited).Get() : "";
  return TrimCode(text);
}

int16_t COstrelCmpBase::GetInheritedPropertyBuffers() const {
  const auto& v = m_inhInline.m_buffers;
  return IsInlineInheritApplicable() && !v.IsNull() ? v.m_val : -1;
}

uint16_t COstrelCmpBase::GetInheritedPropertyMaxWriteThreadCount(int side) const {
  std::lock_guard g(m_lockGenScript);
  const auto& v = m_inhGenScript[side & 1].m_maxWriteThreadCount;
  // 0xFFFF again means no value, the same mark as in the own value, so both sources can be
  // compared alike.
  return IsGenScriptInheritApplicable() && !v.IsNull() ? static_cast<uint16_t>(v.m_val) : 0xFFFF;
}

// Scripts are not inherited: unset with -1 is the final answer. Any type other than Pre is read as
// Post.
int32_t COstrelCmpBase::GetPropertySyncItemScriptOid(const SYNCITEM_SCRIPTTYPE& type, int side, bool& unset) const {
  std::lock_guard g(m_lockUpdProps);
  unset = true;
  const XRow* r = XRefRow(side);
  if (!r) return -1;
  const bool pre = type.Is(SYNCITEM_SCRIPTTYPE::Pre);
  const SQLLEN ind = pre ? r->ind_sync_item_pre_script_oid : r->ind_sync_item_post_script_oid;
  unset = ind == SQL_NULL_DATA;
  return unset ? -1 : pre ? r->sync_item_pre_script_oid : r->sync_item_post_script_oid;
}

void COstrelCmpBase::GetEffectiveUpdateProperties(SYNCITEM_DATA& item) {
  // The settings are filled in before GetEligibleUpdates receives the item, so that step already
  // finds the update types, limits and codes in place.
  GetEffectiveUpdateSettings(item);
  GetEligibleUpdates(item);
}

// The code is copied out of the row under the lock and trimmed before it is looked up, because
// padding would otherwise be part of the code.
std::string COstrelCmpBase::GetPropertiesUpdWclKeyCD(int side) const {
  std::lock_guard g(m_lockUpdProps);
  const auto* r = XRefRow(side);
  std::string code = r && r->ind_upd_wcl_key_cd != SQL_NULL_DATA ? std::string(r->upd_wcl_key_cd) : std::string();
  // As the other update codes: a fixed-width column pads it on some products.
  return TrimCode(code);
}

void COstrelCmpBase::GetEffectiveUpdateSettings(SYNCITEM_DATA& item) {
  const int side = item.GetTargetSide() & 1;
  item.m_pWclKey = &UPD_WCL_KEY::GetFromCD(GetPropertiesUpdWclKeyCD(side).c_str());
  {
    // Held over the whole group so that limits, update types and codes come from one state and not
    // from before and after a load. The getters called inside lock it again on the same thread, so
    // it has to be a lock that a thread may take repeatedly.
    std::lock_guard g(m_lockUpdProps);
    item.m_nErrorLimit = GetEffectivePropertyErrorLimit(side);
    item.m_nCommitInterval = GetEffectivePropertyCommitInterval(side);
    for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
      item.SetUpdType(*t, GetEffectivePropertySyncItem(*t, side));
    item.m_pExistingRows = &EXISTING_ROWS::GetFromCD(GetEffectiveUpdCode(UpdCode::ExistingRows, side).c_str());
    item.m_pFKConstraint = &FKCONSTRAINT::GetFromCD(GetEffectiveUpdCode(UpdCode::FKConstraint, side).c_str());
    item.m_pIdentityCol = &IDENTITYCOL::GetFromCD(GetEffectiveUpdCode(UpdCode::IdentityCol, side).c_str());
  }
  // Read outside the group lock; each call locks for itself. The script type's id serves as the
  // array index, so both ids must lie within m_aScriptID.
  for (const SYNCITEM_SCRIPTTYPE* t : {&SYNCITEM_SCRIPTTYPE::Pre, &SYNCITEM_SCRIPTTYPE::Post})
    item.m_aScriptID[t->GetID()] = GetPropertySyncItemScriptOid(*t, side);
}

// ---- keys -----------------------------------------------------------------------

const char* COstrelCmpBase::GetKeyInfo(std::string& text, int side, uint32_t column) const {
  text.clear();
  std::vector<tagColPair> key;
  // After a comparison the key it used is shown; before that, the key that would be in force is
  // worked out.
  if (IsCompared())
    key = m_vKey;
  else
    GetEffectiveKey(key);
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i].m_aCol[side & 1] == column) {
      // Positions are counted from 1: in a key of three pairs, a column found at index 1 gives
      // "Key 2 of 3". A column outside the key leaves the text empty.
      text = QVFormatMessage("Key %1!d! of %2!d!", {static_cast<int64_t>(i + 1), static_cast<int64_t>(key.size())});
      break;
    }
  return text.c_str();
}

// ---- loading inherited values ------------------------------------------------------

void COstrelCmpBase::ClearInheritedInline() {
  // Assigning a fresh structure drops what an earlier load left. The inline type and the limit for
  // same rows then get a starting value, so with no ancestor setting the limit it stays at 100;
  // the remaining fields stay without a value.
  m_inhInline = tagInheritInline();
  m_inhInline.m_inline.Set(COstrelOption::GetInlineTypeDflt().GetCD());
  m_inhInline.m_keepRowLimitSame.Set(100);
}

// Collects the inherited update and script settings of both sides into the caller's arrays,
// without touching the members or their locks. Returns 0 when nothing applies or the node has no
// ancestors to ask, and -1 when the connection or a read fails; the arrays then hold what was
// gathered up to that point.
int32_t COstrelCmpBase::GetInheritedProperties(tagInheritUpdate upd[2], tagInheritGenScript gen[2]) {
  for (int side = 0; side < 2; ++side) {
    upd[side].Clear();
    gen[side].Clear();
  }
  // One applicable side is enough to load both, since the rows for a side are read in its own pass
  // anyway.
  const bool u = IsUpdatePropertyApplicable(0) || IsUpdatePropertyApplicable(1);
  const bool gs = IsGenScriptPropertyApplicable(0) || IsGenScriptPropertyApplicable(1);
  if (!u && !gs) return 0;
  NODE* node = GetNode();
  if (!node || node->IsCmpRoot() || node->IsWorkSpace()) return 0;
  std::vector<const NODE*> path;
  // Ancestors come from the root downwards and without the node itself. Each overwrites what a
  // higher one gave, so the nearest setting wins: root 500, next one inheriting, parent 100 ends
  // as 100; if the parent inherits too, it ends as 500.
  if (!node->GetPath(path, NODE::PATH_TOP_DOWN | NODE::PATH_TO_ROOT | NODE::PATH_NO_SELF, nullptr)) return 0;
  RepositoryUse rep(0);
  if (!rep.Get()) return -1;
  CDOstrelResultSetXRef xref(rep.Get());
  // For a data object compared with itself both passes would read the same rows, so one is made
  // and its result copied to side 1 below.
  const int passes = IsSameDo() ? 1 : 2;
  for (int p = 0; p < passes; ++p) {
    for (const NODE* anc : path) {
      uint64_t count = 0;
      // The ids are swapped in the second pass, so each pass reads the row that belongs to its own
      // side.
      int16_t rc = xref.Retrieve(anc->GetRsOid(p), anc->GetRsOid(p ^ 1), count);
      // SQL_NO_DATA is let through on purpose: it is dealt with by the count test below as a
      // missing row, not as a failed read.
      if (rc != 0 && rc != 1 && rc != SQL_NO_DATA) {
        xref.ClearTransObject();
        return -1;
      }
      const auto* r = xref.GetRow(0);
      if (count != 1 || !r) {
        std::string text = QVFormatMessage(
            "Expected to retrieve one row from %1!s! for rs_oids %2!d!, %3!d!. Number of rows retrieved %4!d!",
            {xref.GetSQLTableName(), m_nRsOid[p], m_nRsOid[p ^ 1], static_cast<int64_t>(count)});
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Comparison XRef Rows", 0,
                                     "GetInheritedProperties", -1);
        // An ancestor without exactly one row is reported and passed over. The other ancestors
        // still count, and the method can still return 0.
        continue;
      }
      if (u) {
        tagInheritUpdate& h = upd[p];
        // Columns without an inherit flag use NULL for "inherits": the value from higher up stays
        // untouched. A stored 0 does replace it, so a lower level can withdraw a permission given
        // above.
        if (r->ind_upd_ind != SQL_NULL_DATA) h.m_allowUpdate.Set(r->upd_ind);
        // With a flag, the flag alone decides whether this ancestor has a say. The indicator is
        // handed over with the number, because a level that does not inherit may still hold NULL.
        if (r->commit_interval_inherit == 0) h.m_commitInterval.Take(r->ind_commit_interval, r->commit_interval);
        if (r->error_limit_inherit == 0) h.m_errorLimit.Take(r->ind_error_limit, r->error_limit);
        // The slot numbers must agree with the index that GetInheritedPropertySyncItem derives
        // from the type id.
        if (r->ind_sync_item_delete_ind != SQL_NULL_DATA) h.m_sync[0].Set(r->sync_item_delete_ind);
        if (r->ind_sync_item_insert_ind != SQL_NULL_DATA) h.m_sync[1].Set(r->sync_item_insert_ind);
        if (r->ind_sync_item_update_ind != SQL_NULL_DATA) h.m_sync[2].Set(r->sync_item_update_ind);
        if (r->sync_item_existing_rows_inhrt == 0)
          h.m_existingRows.Take(r->ind_sync_item_existing_rows_cd, r->sync_item_existing_rows_cd);
        if (r->sync_item_fk_constraint_inhrt == 0)
          h.m_fkConstraint.Take(r->ind_sync_item_fk_constraint_cd, r->sync_item_fk_constraint_cd);
        if (r->sync_item_identitycol_inherit == 0)
          h.m_identityCol.Take(r->ind_sync_item_identitycol_cd, r->sync_item_identitycol_cd);
        if (r->inline_upd_mask_inherit == 0)
          h.m_inlineUpdMask.Take(r->ind_inline_upd_mask_cd, r->inline_upd_mask_cd);
      }
      if (gs) {
        tagInheritGenScript& h = gen[p];
        if (r->gen_max_row_per_insert_inherit == 0)
          h.m_maxRowPerInsert.Take(r->ind_gen_max_row_per_insert, r->gen_max_row_per_insert);
        if (r->max_write_thread_count_inherit == 0)
          h.m_maxWriteThreadCount.Take(r->ind_max_write_thread_count, r->max_write_thread_count);
      }
    }
  }
  if (passes == 1) {
    upd[1] = upd[0];
    gen[1] = gen[0];
  }
  // The store lets go of the connection before the RepositoryUse above gives it back at the end of
  // the method.
  xref.ClearTransObject();
  return 0;
}

// Runs the handlers over the comparison row of each ancestor, root first, so a handler that simply
// overwrites ends with the nearest setting. Taking several handlers saves reading the rows again
// for each kind. No lock is taken here: callers whose members need one hold it around the call.
int32_t COstrelCmpBase::SetCmprsnInheritedProperties(const std::vector<RowHandler>& handlers) {
  NODE* node = GetNode();
  if (!node || node->IsCmpRoot() || node->IsWorkSpace() || handlers.empty()) return 0;
  std::vector<const NODE*> path;
  if (!node->GetPath(path, NODE::PATH_TOP_DOWN | NODE::PATH_TO_ROOT | NODE::PATH_NO_SELF, nullptr)) return 0;
  RepositoryUse rep(0);
  if (!rep.Get()) return -1;
  CDOstrelComparison store;
  store.SetTransObject(rep.Get());
  int32_t result = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    uint64_t count = 0;
    bool canceled = false;
    int16_t rc = store.Retrieve(path[i]->GetRsOid(0), path[i]->GetRsOid(1), count, canceled);
    const auto* row = store.GetRow(0);
    // Stricter than GetInheritedProperties: a missing row ends the load with -1. What the handlers
    // took from higher ancestors stays in the members.
    if ((rc != 0 && rc != 1) || canceled || !row) {
      result = -1;
      break;
    }
    // The second argument is true only for the topmost ancestor, which lets a handler put in a
    // starting value where that row is NULL.
    for (RowHandler h : handlers) (this->*h)(*row, i == 0);
  }
  store.ClearTransObject();
  return result;
}

// Ignores the first-row flag because ClearInheritedInline has already set the starting values. The
// inline type goes by NULL, the numbers by their inherit flags.
void COstrelCmpBase::SetInheritedInlinePropertiesFromRow(const TDOstrelComparison::tagBUF& r, bool) {
  tagInheritInline& h = m_inhInline;
  if (r.ind_inline_cd != SQL_NULL_DATA) h.m_inline.Set(r.inline_cd);
  if (r.buffers_inherit == 0) h.m_buffers.Take(r.ind_buffers, r.buffers);
  if (r.buffer_size_inherit == 0) h.m_bufferSize.Take(r.ind_buffer_size, r.buffer_size);
  if (r.keep_row_limit_new_inherit == 0) h.m_keepRowLimitNew[0].Take(r.ind_keep_row_limit_new, r.keep_row_limit_new);
  if (r.keep_row_limit_new_inherit_other == 0)
    h.m_keepRowLimitNew[1].Take(r.ind_keep_row_limit_new_other, r.keep_row_limit_new_other);
  if (r.keep_row_limit_dif_inherit == 0) h.m_keepRowLimitDif.Take(r.ind_keep_row_limit_dif, r.keep_row_limit_dif);
  if (r.keep_row_limit_same_inherit == 0)
    h.m_keepRowLimitSame.Take(r.ind_keep_row_limit_same, r.keep_row_limit_same);
}

void COstrelCmpBase::SetInheritedSQLCharPropertiesFromRow(int side, const TDOstrelComparison::tagBUF& r,
                                                          bool first) {
  // A NULL on the topmost row becomes PerColumn; a NULL further down keeps what is there. If the
  // root is NULL and the parent has a code, that code wins; if both are NULL, the result is
  // PerColumn.
  SQLLEN ind = side ? r.ind_sql_char_rtrim_cd_other : r.ind_sql_char_rtrim_cd;
  if (ind != SQL_NULL_DATA)
    m_inhSQLChar[side & 1].Set(side ? r.sql_char_rtrim_cd_other : r.sql_char_rtrim_cd);
  else if (first)
    m_inhSQLChar[side & 1].Set(RTRIM::PerColumn.GetCD());
  // Sent for every ancestor row, not once per load, so the window can be told of a value that a
  // nearer ancestor then replaces.
  NotifyParentWindow(WM_SQLCHAR_REFRESHED, static_cast<uintptr_t>(side), 0, true);
}

void COstrelCmpBase::SetInheritedUpdSQLCharPropertiesFromRow(int side, const TDOstrelComparison::tagBUF& r,
                                                             bool first) {
  // Same rule as for the comparison's trim mode, applied to the update columns and stored in
  // members that the update lock guards.
  SQLLEN ind = side ? r.ind_upd_sql_char_rtrim_cd_other : r.ind_upd_sql_char_rtrim_cd;
  if (ind != SQL_NULL_DATA)
    m_inhUpdSQLChar[side & 1].Set(side ? r.upd_sql_char_rtrim_cd_other : r.upd_sql_char_rtrim_cd);
  else if (first)
    m_inhUpdSQLChar[side & 1].Set(RTRIM::PerColumn.GetCD());
  NotifyParentWindow(WM_UPDSQLCHAR_REFRESHED, static_cast<uintptr_t>(side), 0, true);
}

void COstrelCmpBase::SetInheritedTSPrecPropertiesFromRow(const TDOstrelComparison::tagBUF& r, bool) {
  // The two halves of the setting are inherited separately: the number by its flag, the math code
  // by NULL. They may therefore come from different ancestors.
  if (r.ts_prec_decimals_inherit == 0) m_inhTsPrec.m_decimals.Take(r.ind_ts_prec_decimals, r.ts_prec_decimals);
  if (r.ind_ts_prec_decimals_math_cd != SQL_NULL_DATA) m_inhTsPrec.m_math.Set(r.ts_prec_decimals_math_cd);
  NotifyParentWindow(WM_TSPREC_REFRESHED, 0, 0, true);
}

int32_t COstrelCmpBase::SetInheritedInlineProperties() {
  // Done before the applicability test, so a comparison without inline settings also drops its old
  // values and falls back to the defaults.
  ClearInheritedInline();
  if (!IsInlinePropertyApplicable()) return 0;
  return SetCmprsnInheritedProperties({&COstrelCmpBase::SetInheritedInlinePropertiesFromRow});
}

int32_t COstrelCmpBase::SetInheritedSQLCharProperties(int side) {
  // Held during the whole repository read because the handler writes the member row by row; a
  // reader could otherwise see the value of a higher ancestor.
  std::lock_guard g(m_lockCapture[side & 1]);
  m_inhSQLChar[side & 1].Clear();
  if (!IsSQLCharRTrimPropertyApplicable() || !IsSQLCharRTrimInheritApplicable()) return 0;
  // A row handler receives only the row and the first-row flag, so the side is passed on by
  // choosing one of two handlers.
  return SetCmprsnInheritedProperties({side ? &COstrelCmpBase::SetInheritedSQLCharPropertiesFromRow1
                                            : &COstrelCmpBase::SetInheritedSQLCharPropertiesFromRow0});
}

int32_t COstrelCmpBase::SetInheritedUpdSQLCharProperties(int side) {
  std::lock_guard g(m_lockUpdProps);
  // Cleared first, so that when the setting does not apply no code from an earlier load remains.
  m_inhUpdSQLChar[side & 1].Clear();
  if (!IsUpdSQLCharRTrimPropertyApplicable(side) || !IsUpdSQLCharRTrimInheritApplicable()) return 0;
  return SetCmprsnInheritedProperties({side ? &COstrelCmpBase::SetInheritedUpdSQLCharPropertiesFromRow1
                                            : &COstrelCmpBase::SetInheritedUpdSQLCharPropertiesFromRow0});
}

int32_t COstrelCmpBase::SetInheritedTSPrecProperties() {
  std::lock_guard g(m_lockTsPrec);
  // Number and math code are cleared together under the lock that their getters take, so the two
  // are not seen half reset.
  m_inhTsPrec.Clear();
  if (!IsTSPrecPropertyApplicable()) return 0;
  return SetCmprsnInheritedProperties({&COstrelCmpBase::SetInheritedTSPrecPropertiesFromRow});
}

// The ancestors' rows are read once for both kinds; only the kinds asked for are replaced.
int32_t COstrelCmpBase::LoadInheritedProperties(bool update, bool genScript) {
  // The rows are gathered in local arrays and no lock is held while the repository is read, so
  // readers of the old values do not wait for the database.
  tagInheritUpdate upd[2];
  tagInheritGenScript gen[2];
  int32_t rc = GetInheritedProperties(upd, gen);
  // Each kind is swapped in for both sides under its own lock, and the first lock is released
  // before the second is taken. The two are not nested, so this method sets no order between them.
  if (update) {
    std::lock_guard g(m_lockUpdProps);
    m_inhUpdate[0] = upd[0];
    m_inhUpdate[1] = upd[1];
  }
  if (genScript) {
    std::lock_guard g(m_lockGenScript);
    m_inhGenScript[0] = gen[0];
    m_inhGenScript[1] = gen[1];
  }
  // Returned after the members have been replaced, so on -1 they already hold the new arrays and
  // the caller learns of the failure only from this code.
  return rc;
}

// This and the next method each make a full read of the ancestors; a caller that needs both kinds
// saves one by calling LoadInheritedProperties with both flags set.
int32_t COstrelCmpBase::SetInheritedUpdateProperties() { return LoadInheritedProperties(true, false); }

int32_t COstrelCmpBase::SetInheritedGenScriptProperties() { return LoadInheritedProperties(false, true); }
