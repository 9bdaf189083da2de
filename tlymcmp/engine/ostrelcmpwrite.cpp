// Writing a comparison's settings back to the repository a row at a time,
// the comparison-type row, and file names of saved values.
#include <cctype>
#include <cstring>
#include <limits>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspool.h"

namespace {

// Callers pass this where a limit, interval or count has no value. FitsColumn lets it through and
// the writers turn it into SQL NULL, so it never reaches a column as a number.
constexpr uint64_t kAllOnes = ~uint64_t{0};

// A 64-bit count bound for a 32-bit column: all ones means no value. A count
// the column cannot hold is refused with a message rather than cut.
bool FitsColumn(uint64_t v, const char* what) {
  // The bound is that of a signed 32-bit column: 2147483647 passes and 2147483648 is refused.
  // Callers test this before they touch the row, so a refused count leaves nothing to undo.
  if (v == kAllOnes || v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return true;
  std::string text = QVFormatMessage("The %1!s! %2!s! is too large; the largest that can be stored is %3!d!",
                                     {what, std::to_string(v), std::numeric_limits<int32_t>::max()});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Update Properties", 0, "UpdateProperties", -1);
  return false;
}

// Sets a value and its indicator together, so the two cannot disagree. Null zeroes the value as
// well, which means a caller may pass a meaningless v with it, such as all ones cast to 32 bits.
template <class V>
void SetOrNull(SQLLEN& ind, V& val, bool null, V v) {
  if (null) {
    ind = SQL_NULL_DATA;
    val = V{};
  } else {
    ind = sizeof(V);
    val = v;
  }
}

// Taking the buffer as an array reference lets N follow from the column's declared size, so the
// length handed to SetBuf cannot differ from the buffer's. It accepts only arrays, not pointers
// such as the order-by text.
template <size_t N>
void SetCode(SQLLEN& ind, char (&buf)[N], const char* code) {
  SetBuf(buf, N, &ind, code);
}

template <size_t N>
void SetCodeOrNull(SQLLEN& ind, char (&buf)[N], bool null, const char* code) {
  if (null) {
    ind = SQL_NULL_DATA;
    buf[0] = 0;
  } else {
    SetBuf(buf, N, &ind, code);
  }
}

// An indicator column is stored as 0 or 1 and never as NULL. Settings that may be NULL call
// SetOrNull themselves.
void Flag(SQLLEN& ind, int16_t& val, bool on) { SetOrNull<int16_t>(ind, val, false, on ? 1 : 0); }

}  // namespace

// ---- one row ------------------------------------------------------------------

template <class DO>
int32_t COstrelCmpBase::UpdateProperties(DO& store, typename DO::tagBUF* row, int stmt, CQVTr* tr) {
  COstrelDsRepository* own = nullptr;
  if (!tr) {
    own = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    if (!own) return -1;
    tr = own;
  }
  // Each return after a connection is acquired has to go through here, or the connection is not
  // released. A commit that fails turns a success into -1, while a rollback that fails leaves the
  // error code already chosen.
  auto done = [&](int32_t rc, bool commit) {
    if (own) {
      if (!own->CommitOrRollback(commit) && commit) rc = -1;
      COstrelComFcd::Get()->ReleaseRepository(own, DSPOOL::Whole);
    }
    return rc;
  };
  store.SetTransObject(tr);
  const ROW_STATUS& status = store.GetRowStatus(row);
  // A row not yet in the table has nothing to update, so the statement asked for is replaced by
  // the full insert. All values of the row are then written, not just the changed one.
  const bool insert = status == ROW_STATUS::New || status == ROW_STATUS::NewModified;
  if (insert) stmt = DO::RowInsertStmtID;
  store.SetAllowSQLNoDataFound(row, true);
  int64_t affected = 0;
  int16_t rc = store.UpdateRow(affected, row, stmt, 0);
  // The store must let go of the connection before done() hands it back to the pool.
  store.ClearTransObject();
  // A successful insert counts as one row whatever count was reported, so it passes the same test
  // as an update.
  if (insert && (rc == 0 || rc == 1)) affected = 1;
  if ((rc == 0 || rc == 1) && affected == 1) {
    // The status is cleared before the commit has run. Should the commit fail, done() returns -1
    // and WriteRow restores the earlier status.
    store.SetRowStatus(row, ROW_STATUS::NotModified);
    return done(0, true);
  }
  // More than one row hit means that the key did not single out the row. With an own connection
  // the update is rolled back; with the caller's tr the -1 tells the caller to do so.
  if ((rc == 0 || rc == 1) && affected > 1) {
    std::string text = QVFormatMessage(
        "Expected to update one row, number of row updated %1!d!. Update will be rolled back", {affected});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Update Properties", 0, "UpdateProperties", rc);
    return done(-1, false);
  }
  // The statement ran but matched nothing, for example because the row is gone from the
  // repository. The separate result 1 lets a caller tell this from a failed statement.
  if (rc == 0 || rc == 1 || rc == SQL_NO_DATA) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Expected to update one row, no rows were affected by the update",
                                 "Update Properties", 0, "UpdateProperties", rc);
    return done(1, false);
  }
  return done(-1, false);
}

// The common path of the single-row setters: save the row, let change edit it in memory, write it,
// and put it back if the result is not 0. The copy is of the struct only, so change must not free
// or replace memory that a pointer column refers to; UpdatePropertyOrderByClauseText therefore
// does its own saving.
template <class DO, class F>
int32_t COstrelCmpBase::WriteRow(DO& store, typename DO::tagBUF* row, int stmt, F change) {
  if (!row) return -1;
  // A write that does not store the value leaves the row as it was, so that
  // what the comparison holds is what the repository holds.
  const typename DO::tagBUF saved = *row;
  // The status is kept as its raw value and later put back directly in the row's control data, so
  // a row that was new or already modified becomes so again.
  const uint8_t savedStatus = store.GetRowStatusVal(row);
  change(*row);
  // Only an unmodified row is marked. A new row has to keep its status, because UpdateProperties
  // chooses the insert by it.
  if (store.GetRowStatus(row) == ROW_STATUS::NotModified) store.SetRowStatus(row, ROW_STATUS::DataModified);
  int32_t rc = UpdateProperties(store, row, stmt, nullptr);
  // A result of 1, no row affected, is undone just like an error, since the value was not stored
  // then either.
  if (rc != 0) {
    *row = saved;
    store.GetRowCtrl(row)->m_nStatus = savedStatus;
  }
  return rc;
}

// The comparison has its settings in row 0 of its store. If that row is absent, WriteRow returns
// -1 before change is called.
int32_t COstrelCmpBase::WriteCmprsn(int stmt, const std::function<void(TDOstrelComparison::tagBUF&)>& change) {
  return WriteRow(m_doCmprsn, m_doCmprsn.GetRow(0), stmt, change);
}

int32_t COstrelCmpBase::WriteXRef(int side, int stmt,
                                  const std::function<void(TDOstrelResultSetXRef::tagBUF&)>& change) {
  return WriteRow(m_doXRef, XRefRowW(side), stmt, change);
}

// Unlike the other two stores, this one must hold exactly one row. With none or several there is
// no telling which row the setting belongs to, and nothing is written.
int32_t COstrelCmpBase::WriteCmpType(int stmt,
                                     const std::function<void(TDOstrelComparisonCmpType::tagBUF&)>& change) {
  if (m_doCmpType.RowCount() != 1) return -1;
  return WriteRow(m_doCmpType, m_doCmpType.GetRow(0), stmt, change);
}

// ---- comparison row ------------------------------------------------------------

using CmpRow = TDOstrelComparison::tagBUF;
using XRow = TDOstrelResultSetXRef::tagBUF;
using TypeRow = TDOstrelComparisonCmpType::tagBUF;

int32_t COstrelCmpBase::UpdatePropertyInline(const char* code) {
  return WriteCmprsn(CDOstrelComparison::UpdateInlineCdID,
                     [&](CmpRow& r) { SetCode(r.ind_inline_cd, r.inline_cd, code); });
}

// An inherited or negative count is stored as NULL, with the flag telling whether it is inherited:
// (4, false) stores 4 and 0, (4, true) stores NULL and 1, (-1, false) stores NULL and 0.
int32_t COstrelCmpBase::UpdatePropertyBuffers(int16_t buffers, bool inherit) {
  return WriteCmprsn(CDOstrelComparison::UpdateBuffersID, [&](CmpRow& r) {
    SetOrNull<int16_t>(r.ind_buffers, r.buffers, inherit || buffers < 0, buffers);
    Flag(r.ind_buffers_inherit, r.buffers_inherit, inherit);
  });
}

// Follows the rule of the buffer count: NULL when inherited or negative. A size of 0 is a value
// and is stored as 0.
int32_t COstrelCmpBase::UpdatePropertyBufferSize(int32_t size, bool inherit) {
  return WriteCmprsn(CDOstrelComparison::UpdateBufferSizeID, [&](CmpRow& r) {
    SetOrNull<int32_t>(r.ind_buffer_size, r.buffer_size, inherit || size < 0, size);
    Flag(r.ind_buffer_size_inherit, r.buffer_size_inherit, inherit);
  });
}

// Here inherit does not clear the number: (500, true) stores 500 with the flag at 1, so the row's
// own limit is kept beside the flag. Only all ones stores NULL.
int32_t COstrelCmpBase::UpdatePropertyKeepRowLimitDif(uint64_t limit, bool inherit) {
  if (!FitsColumn(limit, "keep-row limit")) return -1;
  return WriteCmprsn(CDOstrelComparison::UpdateKeepRowLimitDifID, [&](CmpRow& r) {
    SetOrNull<int32_t>(r.ind_keep_row_limit_dif, r.keep_row_limit_dif, limit == kAllOnes,
                       static_cast<int32_t>(limit));
    Flag(r.ind_keep_row_limit_dif_inherit, r.keep_row_limit_dif_inherit, inherit);
  });
}

int32_t COstrelCmpBase::UpdatePropertyKeepRowLimitSame(uint64_t limit, bool inherit) {
  if (!FitsColumn(limit, "keep-row limit")) return -1;
  return WriteCmprsn(CDOstrelComparison::UpdateKeepRowLimitSameID, [&](CmpRow& r) {
    SetOrNull<int32_t>(r.ind_keep_row_limit_same, r.keep_row_limit_same, limit == kAllOnes,
                       static_cast<int32_t>(limit));
    Flag(r.ind_keep_row_limit_same_inherit, r.keep_row_limit_same_inherit, inherit);
  });
}

// Each side has its own pair of columns and its own statement; side 0 uses the plain ones and any
// other value the "other" ones. The NULL rule is that of the limits above, independent of inherit.
int32_t COstrelCmpBase::UpdatePropertyKeepRowLimitNew(int side, uint64_t limit, bool inherit) {
  if (!FitsColumn(limit, "keep-row limit")) return -1;
  const bool null = limit == kAllOnes;
  // For all ones this cast gives no usable number, but null is then true and SetOrNull ignores it.
  const auto v = static_cast<int32_t>(limit);
  if (side == 0)
    return WriteCmprsn(CDOstrelComparison::UpdateKeepRowLimitNewID, [&](CmpRow& r) {
      SetOrNull<int32_t>(r.ind_keep_row_limit_new, r.keep_row_limit_new, null, v);
      Flag(r.ind_keep_row_limit_new_inherit, r.keep_row_limit_new_inherit, inherit);
    });
  return WriteCmprsn(CDOstrelComparison::UpdateKeepRowLimitNewOtherID, [&](CmpRow& r) {
    SetOrNull<int32_t>(r.ind_keep_row_limit_new_other, r.keep_row_limit_new_other, null, v);
    Flag(r.ind_keep_row_limit_new_inherit_other, r.keep_row_limit_new_inherit_other, inherit);
  });
}

int32_t COstrelCmpBase::UpdatePropertyTsPrecDecimals(int16_t decimals, bool inherit) {
  int32_t rc = WriteCmprsn(CDOstrelComparison::UpdateTsPrecDecimalsID, [&](CmpRow& r) {
    SetOrNull<int16_t>(r.ind_ts_prec_decimals, r.ts_prec_decimals, inherit || decimals < 0, decimals);
    Flag(r.ind_ts_prec_decimals_inherit, r.ts_prec_decimals_inherit, inherit);
  });
  // Only a stored change is applied: the results then follow the repository.
  if (rc == 0) ApplyTsPrecChange();
  return rc;
}

// As with the number of decimals, the results are adjusted only after the code was stored; on
// failure both the row and the results stay as they were.
int32_t COstrelCmpBase::UpdatePropertyTsPrecDecimalsMath(const char* code) {
  int32_t rc = WriteCmprsn(CDOstrelComparison::UpdateTsPrecDecimalsMathCdID, [&](CmpRow& r) {
    SetCode(r.ind_ts_prec_decimals_math_cd, r.ts_prec_decimals_math_cd, code);
  });
  if (rc == 0) ApplyTsPrecChange();
  return rc;
}

// Serves four columns: the setting for comparing and the one for updating, for each side. The
// statement and the buffer edited in the lambda are picked by the same two tests and have to stay
// in step, or the statement would write a column other than the one changed.
int32_t COstrelCmpBase::UpdatePropertyRTrim(int side, const char* code, bool update) {
  int stmt;
  if (update)
    stmt = side ? CDOstrelComparison::UpdateUpdSqlCharRtrimCdOtherID : CDOstrelComparison::UpdateUpdSqlCharRtrimCdID;
  else
    stmt = side ? CDOstrelComparison::UpdateSqlCharRtrimCdOtherID : CDOstrelComparison::UpdateSqlCharRtrimCdID;
  int32_t rc = WriteCmprsn(stmt, [&](CmpRow& r) {
    if (update) {
      if (side)
        SetCode(r.ind_upd_sql_char_rtrim_cd_other, r.upd_sql_char_rtrim_cd_other, code);
      else
        SetCode(r.ind_upd_sql_char_rtrim_cd, r.upd_sql_char_rtrim_cd, code);
    } else if (side) {
      SetCode(r.ind_sql_char_rtrim_cd_other, r.sql_char_rtrim_cd_other, code);
    } else {
      SetCode(r.ind_sql_char_rtrim_cd, r.sql_char_rtrim_cd, code);
    }
  });
  // The two settings have separate follow-ups, each for the one side, and neither runs unless the
  // write succeeded.
  if (rc == 0) {
    if (update)
      ApplyUpdSQLCharRTrimChange(side);
    else
      ApplySQLCharRTrimChange(side);
  }
  return rc;
}

int32_t COstrelCmpBase::UpdatePropertySQLCharRTrim(int side, const char* code) {
  return UpdatePropertyRTrim(side, code, false);
}
int32_t COstrelCmpBase::UpdatePropertyUpdSQLCharRTrim(int side, const char* code) {
  return UpdatePropertyRTrim(side, code, true);
}

int32_t COstrelCmpBase::UpdatePropertyOrderByClause(int side, const char* code) {
  if (side)
    return WriteCmprsn(CDOstrelComparison::UpdateOrderByClauseCdOtherID,
                       [&](CmpRow& r) { SetCode(r.ind_order_by_clause_cd_other, r.order_by_clause_cd_other, code); });
  return WriteCmprsn(CDOstrelComparison::UpdateOrderByClauseCdID,
                     [&](CmpRow& r) { SetCode(r.ind_order_by_clause_cd, r.order_by_clause_cd, code); });
}

// The text lives in memory allocated from the store and the row holds just a pointer to it.
// WriteRow's struct copy would bring back a pointer that had been freed, so this method repeats
// its steps with a real copy of the old text.
int32_t COstrelCmpBase::UpdatePropertyOrderByClauseText(int side, const char* text) {
  CmpRow* row = m_doCmprsn.GetRow(0);
  if (!row) return -1;
  // References to the side's indicator and pointer, so that put() and the restore below work on
  // the row itself for either side.
  SQLLEN& ind = side ? row->ind_order_by_clause_text_other : row->ind_order_by_clause_text;
  char*& val = side ? row->order_by_clause_text_other : row->order_by_clause_text;
  // Replaces the text in the row: frees the old block, sets the column to NULL, then allocates and
  // copies the new one. A null or empty text stops at NULL, so an empty clause is not stored as an
  // empty string.
  auto put = [&](const char* t) {
    if (ind != SQL_NULL_DATA && val) m_doCmprsn.DynFree(val);
    ind = SQL_NULL_DATA;
    val = nullptr;
    const size_t n = t ? std::strlen(t) : 0;
    if (!n) return;
    auto* p = static_cast<char*>(m_doCmprsn.DynAlloc(n + 1));
    if (!p) return;
    // The terminator is copied too, but the indicator counts only the characters: "a, b" takes 5
    // bytes and gives the indicator 4.
    std::memcpy(p, t, n + 1);
    val = p;
    ind = static_cast<SQLLEN>(n);
  };
  const bool hadOld = ind != SQL_NULL_DATA && val;
  // Has to be copied before put(text) runs, which frees the block that val points to.
  const std::string old = hadOld ? std::string(val) : std::string();
  const uint8_t savedStatus = m_doCmprsn.GetRowStatusVal(row);
  put(text);
  if (m_doCmprsn.GetRowStatus(row) == ROW_STATUS::NotModified) m_doCmprsn.SetRowStatus(row, ROW_STATUS::DataModified);
  int32_t rc = UpdateProperties(m_doCmprsn, row,
                                side ? CDOstrelComparison::UpdateOrderByClauseTextOtherID
                                     : CDOstrelComparison::UpdateOrderByClauseTextID,
                                nullptr);
  if (rc != 0) {
    // The old text gets a new block, so its address may differ from before the call; pointers
    // taken from the row earlier must not be kept across it.
    put(hadOld ? old.c_str() : nullptr);
    m_doCmprsn.GetRowCtrl(row)->m_nStatus = savedStatus;
  }
  return rc;
}

// ---- cross-reference row of a side -----------------------------------------------

int32_t COstrelCmpBase::UpdatePropertyAllowUpdate(int side, bool allow, bool inherit) {
  std::lock_guard g(m_lockUpdProps);
  if (IsSameDo()) return -1;
  const bool null = inherit && IsUpdateInheritApplicable();
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateUpdIndID,
                   [&](XRow& r) { SetOrNull<int16_t>(r.ind_upd_ind, r.upd_ind, null, allow ? 1 : 0); });
}

int32_t COstrelCmpBase::UpdatePropertiesUpdWclKeyCD(int side, const char* code) {
  std::lock_guard g(m_lockUpdProps);
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateUpdWclKeyCdID,
                   [&](XRow& r) { SetCode(r.ind_upd_wcl_key_cd, r.upd_wcl_key_cd, code); });
}

// The range is tested before the lock is taken, so a refused interval neither waits nor changes
// the row. NULL is stored for an inherited interval as well as for all ones; the flag tells the
// two apart.
int32_t COstrelCmpBase::UpdatePropertyCommitInterval(int side, uint64_t interval, bool inherit) {
  if (!FitsColumn(interval, "commit interval")) return -1;
  std::lock_guard g(m_lockUpdProps);
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateCommitIntervalID, [&](XRow& r) {
    SetOrNull<int32_t>(r.ind_commit_interval, r.commit_interval, inherit || interval == kAllOnes,
                       static_cast<int32_t>(interval));
    Flag(r.ind_commit_interval_inherit, r.commit_interval_inherit, inherit);
  });
}

// A limit of 0 is stored as 0 and is distinct from no limit value, which is all ones and becomes
// NULL.
int32_t COstrelCmpBase::UpdatePropertyErrorLimit(int side, uint64_t limit, bool inherit) {
  if (!FitsColumn(limit, "error limit")) return -1;
  std::lock_guard g(m_lockUpdProps);
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateErrorLimitID, [&](XRow& r) {
    SetOrNull<int32_t>(r.ind_error_limit, r.error_limit, inherit || limit == kAllOnes, static_cast<int32_t>(limit));
    Flag(r.ind_error_limit_inherit, r.error_limit_inherit, inherit);
  });
}

// Delete and insert are tested by name and any other type falls to the update column, so a new
// type needs its own branch here. As for allowing updates, NULL means inherited and is used only
// where inheriting applies.
int32_t COstrelCmpBase::UpdatePropertySyncItem(const SYNCITEM_UPDTYPE& type, int side, bool on, bool inherit) {
  std::lock_guard g(m_lockUpdProps);
  const bool null = inherit && IsUpdateInheritApplicable();
  if (type.Is(SYNCITEM_UPDTYPE::Del))
    return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemDeleteIndID, [&](XRow& r) {
      SetOrNull<int16_t>(r.ind_sync_item_delete_ind, r.sync_item_delete_ind, null, on ? 1 : 0);
    });
  if (type.Is(SYNCITEM_UPDTYPE::Ins))
    return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemInsertIndID, [&](XRow& r) {
      SetOrNull<int16_t>(r.ind_sync_item_insert_ind, r.sync_item_insert_ind, null, on ? 1 : 0);
    });
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemUpdateIndID, [&](XRow& r) {
    SetOrNull<int16_t>(r.ind_sync_item_update_ind, r.sync_item_update_ind, null, on ? 1 : 0);
  });
}

// The flag is stored as passed, while the code becomes NULL only if inheriting also applies. Where
// it does not apply, inherit true stores both the code and a flag of 1. The foreign-key,
// identity-column and update-mask setters below follow the same rule.
int32_t COstrelCmpBase::UpdatePropertySyncItemExistingRowsCD(int side, const char* code, bool inherit) {
  std::lock_guard g(m_lockUpdProps);
  const bool null = inherit && IsUpdateInheritApplicable();
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemExistingRowsID, [&](XRow& r) {
    SetCodeOrNull(r.ind_sync_item_existing_rows_cd, r.sync_item_existing_rows_cd, null, code);
    Flag(r.ind_sync_item_existing_rows_inhrt, r.sync_item_existing_rows_inhrt, inherit);
  });
}

int32_t COstrelCmpBase::UpdatePropertySyncItemFKConstraintCD(int side, const char* code, bool inherit) {
  std::lock_guard g(m_lockUpdProps);
  const bool null = inherit && IsUpdateInheritApplicable();
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemFkConstraintID, [&](XRow& r) {
    SetCodeOrNull(r.ind_sync_item_fk_constraint_cd, r.sync_item_fk_constraint_cd, null, code);
    Flag(r.ind_sync_item_fk_constraint_inhrt, r.sync_item_fk_constraint_inhrt, inherit);
  });
}

int32_t COstrelCmpBase::UpdatePropertySyncItemIdentityColCD(int side, const char* code, bool inherit) {
  std::lock_guard g(m_lockUpdProps);
  const bool null = inherit && IsUpdateInheritApplicable();
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemIdentitycolID, [&](XRow& r) {
    SetCodeOrNull(r.ind_sync_item_identitycol_cd, r.sync_item_identitycol_cd, null, code);
    Flag(r.ind_sync_item_identitycol_inherit, r.sync_item_identitycol_inherit, inherit);
  });
}

int32_t COstrelCmpBase::UpdatePropertyInlineUpdMaskCD(int side, const char* code, bool inherit) {
  std::lock_guard g(m_lockUpdProps);
  const bool null = inherit && IsUpdateInheritApplicable();
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateInlineUpdMaskID, [&](XRow& r) {
    SetCodeOrNull(r.ind_inline_upd_mask_cd, r.inline_upd_mask_cd, null, code);
    Flag(r.ind_inline_upd_mask_inherit, r.inline_upd_mask_inherit, inherit);
  });
}

// A negative ID removes the script by storing NULL; 0 is stored as an ID. Any type other than Pre
// is written as the post script.
int32_t COstrelCmpBase::UpdatePropertySyncItemScriptOid(const SYNCITEM_SCRIPTTYPE& type, int side, int32_t oid) {
  std::lock_guard g(m_lockUpdProps);
  if (type.Is(SYNCITEM_SCRIPTTYPE::Pre))
    return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemPreScriptOidID, [&](XRow& r) {
      SetOrNull<int32_t>(r.ind_sync_item_pre_script_oid, r.sync_item_pre_script_oid, oid < 0, oid);
    });
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateSyncItemPostScriptOidID, [&](XRow& r) {
    SetOrNull<int32_t>(r.ind_sync_item_post_script_oid, r.sync_item_post_script_oid, oid < 0, oid);
  });
}

// This setter and the thread count below hold m_lockGenScript, not the m_lockUpdProps of the
// setters above. All ones or inherit gives NULL, as for the commit interval.
int32_t COstrelCmpBase::UpdatePropertyGenMaxRowPerInsert(int side, uint64_t count, bool inherit) {
  if (!FitsColumn(count, "number of rows per insert")) return -1;
  std::lock_guard g(m_lockGenScript);
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateGenMaxRowPerInsertID, [&](XRow& r) {
    SetOrNull<int32_t>(r.ind_gen_max_row_per_insert, r.gen_max_row_per_insert, inherit || count == kAllOnes,
                       static_cast<int32_t>(count));
    Flag(r.ind_gen_max_row_per_insert_inherit, r.gen_max_row_per_insert_inherit, inherit);
  });
}

// A 16-bit count needs no range test; a negative one means no value and is stored as NULL, while 0
// is stored as it is.
int32_t COstrelCmpBase::UpdatePropertyMaxWriteThreadCount(int side, int16_t count, bool inherit) {
  std::lock_guard g(m_lockGenScript);
  return WriteXRef(side, CDOstrelResultSetXRef::UpdateMaxWriteThreadCountID, [&](XRow& r) {
    SetOrNull<int16_t>(r.ind_max_write_thread_count, r.max_write_thread_count, inherit || count < 0, count);
    Flag(r.ind_max_write_thread_count_inherit, r.max_write_thread_count_inherit, inherit);
  });
}

// ---- comparison-type row ----------------------------------------------------------

int32_t COstrelCmpBase::UpdatePropertiesSharedSettings(bool on) {
  int32_t rc = WriteCmpType(CDOstrelComparisonCmpType::UpdateSharedSettingsIndID,
                            [&](TypeRow& r) { Flag(r.ind_shared_settings_ind, r.shared_settings_ind, on); });
  // The settings are refreshed only when the switch was stored; after a failure the row is back at
  // its old value and there is nothing new to read.
  if (rc == 0) RefreshSettings(0);
  return rc;
}

// The columns 1 and 2 go by result-set ID and not by side: the side with the lower ID owns column
// 1. With IDs 12 and 7, side 0 writes column 2 and side 1 writes column 1, so the stored meaning
// does not depend on which side is which.
int32_t COstrelCmpBase::UpdatePropertiesManyNewInd(int side, bool on) {
  side &= 1;
  if (m_nRsOid[side] < m_nRsOid[side ^ 1])
    return WriteCmpType(CDOstrelComparisonCmpType::UpdateManyNew1IndID,
                        [&](TypeRow& r) { Flag(r.ind_many_new_1_ind, r.many_new_1_ind, on); });
  return WriteCmpType(CDOstrelComparisonCmpType::UpdateManyNew2IndID,
                      [&](TypeRow& r) { Flag(r.ind_many_new_2_ind, r.many_new_2_ind, on); });
}

int32_t COstrelCmpBase::UpdatePropertiesManyDifInd(bool on) {
  return WriteCmpType(CDOstrelComparisonCmpType::UpdateManyDifIndID,
                      [&](TypeRow& r) { Flag(r.ind_many_dif_ind, r.many_dif_ind, on); });
}

int32_t COstrelCmpBase::UpdatePropertiesManySameInd(bool on) {
  return WriteCmpType(CDOstrelComparisonCmpType::UpdateManySameIndID,
                      [&](TypeRow& r) { Flag(r.ind_many_same_ind, r.many_same_ind, on); });
}

// Loads the settings row for a type and comparison into store, creating it or filling its empty
// settings with defaults, and writes it back at once if that changed it. Returns 0 when done, 4096
// when canceled or stopped, and -1 on failure. Every exit clears the store's transaction object,
// which otherwise would still refer to the caller's connection.
int32_t COstrelCmpBase::SetCmparisonCmpTypeInfo(CDOstrelComparisonCmpType& store, const CMPTYPE& type,
                                                int32_t cmprsnOid, CQVTr* tr, bool noSharedDefault) {
  store.SetTransObject(tr);
  uint64_t count = 0;
  bool canceled = false;
  int16_t rc = store.Retrieve(type.GetCD(), cmprsnOid, count, canceled);
  CQVThread* self = CQVThread::GetWorkerThread();
  if (canceled) {
    store.ClearTransObject();
    return 4096;
  }
  // Pairs an indicator and a value column, as member pointers, with whether the setting applies
  // and its default. Both the new-row and the existing-row branch loop over the same table, so a
  // setting added there is covered by both.
  struct Default {
    SQLLEN TypeRow::*ind;
    int16_t TypeRow::*val;
    bool applies;
    bool value;
  };
  const Default defaults[] = {
      {&TypeRow::ind_shared_settings_ind, &TypeRow::shared_settings_ind,
       IsSharedSettingsApplicable() && !noSharedDefault, GetSharedSettingsDflt()},
      {&TypeRow::ind_many_new_1_ind, &TypeRow::many_new_1_ind, IsManyNewIndApplicable(0), GetManyNewIndDflt(0)},
      {&TypeRow::ind_many_new_2_ind, &TypeRow::many_new_2_ind, IsManyNewIndApplicable(1), GetManyNewIndDflt(1)},
      {&TypeRow::ind_many_dif_ind, &TypeRow::many_dif_ind, IsManyDifIndApplicable(), GetManyDifIndDflt()},
      {&TypeRow::ind_many_same_ind, &TypeRow::many_same_ind, IsManySameIndApplicable(), GetManySameIndDflt()},
  };
  int32_t result = 0;
  // No row is a normal case: a new one is built in memory with the key and the defaults, and the
  // write further down inserts it. Settings that do not apply are left NULL.
  if (rc == SQL_NO_DATA || (rc == 0 && count == 0)) {
    TypeRow* r = store.AddRow();
    if (!r) {
      store.ClearTransObject();
      return -1;
    }
    SetCode(r->ind_cmp_type_cd, r->cmp_type_cd, type.GetCD());
    SetOrNull<int32_t>(r->ind_cmprsn_oid, r->cmprsn_oid, cmprsnOid < 0, cmprsnOid);
    for (const Default& d : defaults) SetOrNull<int16_t>(r->*d.ind, r->*d.val, !d.applies, d.value ? 1 : 0);
  } else if (rc != 0 && rc != 1) {
    store.ClearTransObject();
    // A failed read on a thread that was told to stop is reported as stopped, not as an error.
    // GetWorkerThread may give no thread, hence the test of self.
    return self && self->IsStopSignaled() ? 4096 : -1;
  } else if (count > 1) {
    // Two rows for one key: which holds the settings is unknown, so none is used.
    std::string text = std::string("Table: ") + store.GetSQLTableName() + "\nExpected no or 1 row, retrieve returned " +
                       std::to_string(count) + " rows\n\ncmp_type_cd: " + type.GetCD() +
                       "\ncmprsn_oid: " + std::to_string(cmprsnOid);
    CQVMsg::Get().SetLastMessage(3, text.c_str(), 0, "SetCmparisonCmpTypeInfo", -1);
    // The rows are dropped so that later code cannot pick up row 0 of an ambiguous result.
    store.ResetRows();
    store.ClearTransObject();
    return -1;
  } else {
    TypeRow* r = store.GetRow(0);
    bool changed = false;
    // Only settings that apply and are still NULL get their default. A stored 0 is a choice and
    // stays 0 even if the default is 1.
    for (const Default& d : defaults)
      if (r && d.applies && r->*d.ind == SQL_NULL_DATA) {
        SetOrNull<int16_t>(r->*d.ind, r->*d.val, false, d.value ? 1 : 0);
        changed = true;
      }
    if (changed) store.SetRowStatus(r, ROW_STATUS::DataModified);
  }
  TypeRow* r = store.GetRow(0);
  // True for a row just added or one that received a default. A row that was complete when read is
  // not written, so the usual call costs one read.
  if (r && store.GetRowStatus(r) != ROW_STATUS::NotModified) {
    // The row is written on the connection that read it: on SQLite the
    // reading transaction of another connection would hold the writer off.
    COstrelDsRepository* own = tr ? nullptr : COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    if (CQVTr* w = tr ? tr : own) {
      // The reads end first: on SQLite a transaction that read cannot write
      // once another session has committed since, and the driver retries such
      // a write until its lock time-out.
      if (w == tr) w->Rollback();
      store.SetTransObject(w);
      int64_t affected = 0;
      int16_t urc = store.UpdateRow(affected, r, 0);
      // The row counts as unmodified only after the commit went through. Otherwise it keeps its
      // pending status and the method returns -1, though the row with its defaults stays in the
      // store.
      if (w->CommitOrRollback(urc == 0 || urc == 1))
        store.SetRowStatus(r, ROW_STATUS::NotModified);
      else
        result = -1;
      if (own) COstrelComFcd::Get()->ReleaseRepository(own, DSPOOL::Whole);
    }
  }
  store.ClearTransObject();
  return result;
}

// ---- file names of saved values -------------------------------------------------

namespace {

// A name that is one plain file in the target folder: not empty, not "." or
// "..", no control character, not read as an option, not over 255 bytes.
bool IsSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255 || name[0] == '-') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

// Builds type, key and column name into text, then cleans and checks the result. Flag 1 leaves
// only the key, flag 2 takes the underscore separator and flag 4 lower-cases. The pointer returned
// is into text, so it is valid only while the caller keeps text unchanged. On nullptr text is
// empty.
const char* COstrelCmpBase::GetSaveAsFileNameFromID(int side, uint64_t itemID, uint32_t column, std::string& text,
                                                    uint32_t flags) const {
  text.clear();
  NODE* node = GetNode();
  // These cases return without a message; only a name that was built and then refused sets one.
  if (side < 0 || itemID == NONE64 || column == tagColPair::None || IsSetNA() || !node || !node->GetFcd())
    return nullptr;
  const bool bare = (flags & 0x1) == 0x1;
  const char* sep =
      (flags & 0x2) == 0x2 ? COstrelOption::SAVEAS_NAME_SEP_UNDERSCORE : COstrelOption::SAVEAS_NAME_SEP;
  if (!bare) {
    // The type comes from the root comparison if there is one, otherwise from the node itself. For
    // a root compared to itself both sides have names from the same source, so the side is added,
    // counted from 1: side 1 of a type "X" gives "X-2".
    const NODE* root = node->GetParentCmpRoot();
    const RSTYPE& type = root ? root->GetRsType(side) : node->GetRsType(side);
    if (root && root->IsCompareToSelfCmpRoot())
      text = QVFormatMessage("%1!s!-%2!d!", {type.GetCD(), side + 1});
    else
      text = QVFormatMessage("%1!s!", {type.GetCD()});
  }
  std::string key;
  GetKeyStringFromID(side, itemID, key, sep);
  // The separator goes in only between two parts: with flag 1 the text is still empty here, and
  // the name starts with the key itself.
  if (!key.empty()) {
    if (!text.empty()) text += sep;
    text += key;
  }
  if (!bare) {
    std::string name;
    GetDataObjectColName(side, column, name);
    // Blanks around the column name are cut off. If it has nothing but blanks, b is npos and only
    // the separator is added.
    size_t b = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
    text += COstrelOption::SAVEAS_COLUMN_NAME_SEP;
    if (b != std::string::npos) text += name.substr(b, e - b + 1);
  }
  // Runs over the joined text, since key values come from the rows and may hold characters a file
  // name cannot have. The check below has to come after this and the lower-casing, so that it
  // tests the name actually returned.
  ReplaceInvalidCharacters(text, '_');
  if ((flags & 0x4) == 0x4)
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // With flag 1 and an empty key the text is empty and ends here. The message gives the length
  // only, not the name.
  if (!IsSafeFileName(text)) {
    std::string msg = "The values of the row give no usable file name: " + std::to_string(text.size()) + " bytes";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, msg.c_str(), "Save As", 0, "GetSaveAsFileNameFromID", -1);
    text.clear();
    return nullptr;
  }
  return text.c_str();
}
