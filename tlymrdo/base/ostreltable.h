// The repository table pattern: every table of the repository database is
// reached through exactly one table class, a data object (CQVDataObject<T>)
// specialised for that table. This header is what all of them share, so that
// a table class is its column list, its statements and its own operations.
//
// Three types per table, named after the table's class word (CmpTreeAttr for
// ostrel_cmp_tree_attr; tables/ostrelcmptreeattr.{h,cpp} is the worked
// example to copy):
//
// 1. The row descriptor `TDOstrel<Word>`: no data, no virtuals. It declares
//    - the row structure `tagOstrel<Word>`: a tagRowCtrl first, then for each
//      column in the table's order its SQLLEN indicator `ind_<column>` and its
//      value `<column>`, and last the audit columns as `tagOstrelAudit audit`;
//    - `using tagBUF = tagOstrel<Word>;` (the name the data object reads);
//    - `enum tagSTMTID : int` numbering the statements from 1 in the table's
//      order, `STMT_COUNT` one past the highest id (slot 0 is "no
//      statement"), and `RowInsertStmtID`, `RowUpdateStmtID`,
//      `RowDeleteStmtID`: the ids that writing by row status uses. These
//      numbers are an interface (other libraries pass them); never renumber.
//
//    Value buffers by column kind (OstrelColKind):
//      Integer   int32_t            SmallInt  int16_t        Double  double
//      Char(n)   char[n + 1]        VarChar(n) char[n + 1]   LongText char* (a buffer the object owns)
//      Timestamp TIMESTAMP_STRUCT   USmallInt uint16_t (mask columns, no parameter)
//
// 2. The table class `CDOstrel<Word> : public TDOstrel<Word>,
//    public CDOstrelTable<TDOstrel<Word>>` with, per column, a
//    `tagBoundColAttr m_bca<Column>` and (most tables) a
//    `NAMEDPARMATTR m_parm<Column>`, and a `static const char* const
//    szCN_<column>` naming it (the audit columns' names come from here).
//    Its constructor:
//      - calls DefineColumn<kind>(binding, &parameter or nullptr, szCN_x,
//        &tagBUF::ind_x, &tagBUF::x) for each column in row order (a column
//        without a parameter passes nullptr; registerParm false fills the
//        parameter but keeps it out of the statements);
//      - calls FinishColumns(): the audit columns, then the bind and init rows;
//      - defines any extra parameter a statement needs under another name as
//        NAMEDPARMATTR(m_parm<Column>, "other_name") and registers it with
//        DefineParm (same value, other name);
//      - makes the now-and-user statement the server-init statement of the
//        insert (SetServerInitStmtID) when the table generates its key;
//      - marks statements whose text is written from the row (SetRebuild).
//    It overrides GetSQLTableName, IdentifyRow (IdentifyCol writes "Null" for
//    a NULL key), SetStmtAttr (one case per id, each a call of the Build*
//    helpers below; an id the table does not build returns 0 and leaves the
//    statement empty) and, with a generated key, GetIdentityStmtID. Row
//    defaults other than NULL go into an InitRow override.
//    Table objects cannot be copied: their bindings point into their own bind
//    row. Where a copy is wanted, make a fresh object on the same connection.
//
// Statement helpers (all take the statement being built; SetStmtAttr runs
// with the statement already attached to the object's connection and with
// every registered parameter defined on it, so texts may name any of them as
// ":name"):
//   BuildSelect     result columns (long text after the others), then a text
//                   beginning with "from"; rows are fetched through the row offset.
//   BuildInsert     the inserted columns' parameters; with OstrelAudit::Server the
//                   update time and user come from the server's expressions and
//                   ctrl_ins_dtm is left to the schema; with OstrelAudit::ServerAll
//                   the insert time too; with OstrelAudit::Row the row carries all
//                   three (the now-and-user statement filled them). A column
//                   written from an expression is added with stmt.AddParm(parm,
//                   expression) before the call, in column order.
//   BuildUpdate     the set list, then ctrl_upd_dtm and ctrl_usr_id always from the
//                   server, whatever the row holds; then the where clause.
//   BuildDelete     the where clause.
//   BuildNowAndUser the server's time (twice) and user into the row about to be inserted.
//   BuildIdentity   the key the insert just generated, read on the same
//                   connection through the product's own last-generated-key
//                   query, so a concurrent insert by another session can never be
//                   taken for this one; only a product without such a query falls
//                   back to the largest key among rows with the same identifying
//                   values, server time and user.
// ExecuteBindRow runs a statement on the values put into the bind row (a
// delete or update of nothing answers 100 on every driver); DeleteByKeys
// deletes by one key for a list of keys, as the tree does for a deleted node
// and the nodes below it.
// RetrieveRows is the shape every retrieve shares (reset, execute, fetch all,
// the "Error retrieving " message); a table's Retrieve puts its key values
// into the bind row with SetCol and calls it. RetrieveRowsText is the same for
// tables whose message is a text of its own rather than the table name and a
// tail; RetrieveByKey and DeleteByKey are the retrieve and the delete (none to
// delete is no error) by one integer key.
//
// Usage by callers: construct, attach a repository connection (constructor
// or SetTransObject), retrieve or add rows and write them (UpdateRow with an
// id, or Update by status), ClearTransObject before the connection goes back,
// destroy. One thread at a time per object. The connection must have probed
// its driver (QVUseDataObjectProber): values read back after an insert land
// in the inserted row through the row-bind offset.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "qvcom/base/qvdatetime.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"

// The eight kinds every repository column is one of; the kind fixes the value
// buffer, the binding and the parameter completely.
enum class OstrelColKind { Integer, SmallInt, Double, Char, VarChar, Timestamp, LongText, USmallInt };

// Where an insert takes the audit values from.
enum class OstrelAudit {
  Server,    // ctrl_upd_dtm and ctrl_usr_id as the server's expressions; ctrl_ins_dtm by the schema
  Row,       // all three as parameters, filled by the now-and-user statement
  ServerAll  // all three as the server's expressions (time, time, user)
};

// The audit columns that end every repository row, in this order.
struct tagOstrelAudit {
  SQLLEN ind_ctrl_ins_dtm;
  TIMESTAMP_STRUCT ctrl_ins_dtm;  // server time of the insert
  SQLLEN ind_ctrl_upd_dtm;
  TIMESTAMP_STRUCT ctrl_upd_dtm;  // server time of the last insert or update
  SQLLEN ind_ctrl_usr_id;
  char ctrl_usr_id[257];  // database user of the last insert or update
};

namespace ostreltable {

// The common bits of the pattern that do not depend on the row type.
// "Error retrieving " + table + tail, as an error of the retrieve.
void ReportRetrieveError(const char* table, const std::string& tail, int16_t rc, const char* routine = "Retrieve");
// The server's current time for the audit columns, as precise as the time
// the schema gives an inserted row.
const char* AuditNow(const CQVSQLStmt& stmt);
// The now-and-user text of the connection's product.
std::string NowAndUserSQL(const CQVSQLStmt& stmt);
// The product's own query for the key generated by the last insert on this
// connection; null when it has none.
const char* NativeIdentitySQL(const CQVSQLStmt& stmt);

// Writes a column value for a row identification: "Null" for NULL, numbers in
// decimal, text as stored.
template <class V>
  requires std::is_arithmetic_v<V> && (sizeof(V) > 1)
void WriteValue(std::ostream& os, SQLLEN ind, V v) {
  if (ind == SQL_NULL_DATA)
    os << "Null";
  else
    os << v;
}
template <size_t N>
void WriteValue(std::ostream& os, SQLLEN ind, const char (&v)[N]) {
  if (ind == SQL_NULL_DATA)
    os << "Null";
  else
    os.write(v, static_cast<std::streamsize>(strnlen(v, N)));
}

// A varchar parameter over a text buffer of the table object itself: a lookup
// value that is no column of the rows (statements bind it where it is).
inline void DefineTextParm(NAMEDPARMATTR& parm, const char* name, char* buf, size_t size, SQLLEN* ind) {
  parm.Clear();
  parm.m_szName = name;
  parm.m_nSQLType = SQL_VARCHAR;
  parm.m_nColumnSize = size;
  parm.m_nCType = SQL_C_CHAR;
  parm.m_pValue = buf;
  parm.m_cbBufLen = static_cast<int64_t>(size);
  parm.m_pInd = reinterpret_cast<int64_t*>(ind);
}

}  // namespace ostreltable

template <class T>
class CDOstrelTable : public CQVDataObject<T> {
 public:
  using RowT = typename T::tagBUF;
  using Base = CQVDataObject<T>;

  static constexpr const char* szCN_ctrl_ins_dtm = "ctrl_ins_dtm";
  static constexpr const char* szCN_ctrl_upd_dtm = "ctrl_upd_dtm";
  static constexpr const char* szCN_ctrl_usr_id = "ctrl_usr_id";

  // FinishColumns flags.
  static constexpr uint32_t NoInsDtmParm = 0x1;  // ctrl_ins_dtm's parameter stays cleared and unregistered

  explicit CDOstrelTable(CQVTr* tr = nullptr) : Base(tr, 0) {}
  CDOstrelTable(const CDOstrelTable&) = delete;
  CDOstrelTable& operator=(const CDOstrelTable&) = delete;

  // Text into a text column of a row: an empty text is stored as NULL.
  template <size_t N>
  static void SetCol(SQLLEN& ind, char (&buf)[N], const char* text) {
    SetBuf(buf, N, &ind, text);
  }
  // A number into a column of a row, never NULL.
  template <class V>
    requires std::is_arithmetic_v<V>
  static void SetCol(SQLLEN& ind, V& value, V v) {
    value = v;
    ind = sizeof(V);
  }
  // A key or count into a column: NULL when negative (-1 meaning none).
  template <class V>
    requires std::is_integral_v<V>
  static void SetColOrNull(SQLLEN& ind, V& value, V v) {
    if (v < 0)
      SetColNull(ind, value);
    else
      SetCol(ind, value, v);
  }
  template <class V>
  static void SetColNull(SQLLEN& ind, V& value) {
    ind = SQL_NULL_DATA;
    if constexpr (std::is_array_v<V>) {
      value[0] = 0;
    } else {
      SetFieldDataNull(value);
    }
  }
  // The value of a column as text for a message: "Null" (or nullText) when NULL.
  template <class V>
  static void IdentifyCol(std::ostream& os, const char* label, SQLLEN ind, const V& value,
                          const char* nullText = nullptr) {
    os << label;
    if (nullText && ind == SQL_NULL_DATA)
      os << nullText;
    else
      ostreltable::WriteValue(os, ind, value);
  }

  tagBoundColAttr m_bcaCtrlInsDtm, m_bcaCtrlUpdDtm, m_bcaCtrlUsrId;
  NAMEDPARMATTR m_parmCtrlInsDtm, m_parmCtrlUpdDtm, m_parmCtrlUsrId;

 protected:
  // ---- columns -------------------------------------------------------------
  // Binds the column whose indicator and value are those members of the row,
  // and fills its parameter (registered unless parm is null). Bindings and
  // parameters start cleared (SQL type 99, signedness -1 / SQL_C_DEFAULT),
  // so only the filled fields differ from a cleared one.
  template <OstrelColKind K, class V>
  void DefineColumn(tagBoundColAttr& bca, NAMEDPARMATTR* parm, const char* name, SQLLEN RowT::*ind, V RowT::*value,
                    bool registerParm = true) {
    RowT* b = this->GetBindRow();
    V* val = &(b->*value);
    SQLLEN* pind = &(b->*ind);
    DefineKind<K>(bca, parm, name, b, val, sizeof(V), pind, registerParm);
  }

  // The audit columns (last in every row), then the bind and init rows.
  void FinishColumns(uint32_t flags = 0) {
    RowT* b = this->GetBindRow();
    tagOstrelAudit* a = &b->audit;
    DefineKind<OstrelColKind::Timestamp>(m_bcaCtrlInsDtm, (flags & NoInsDtmParm) ? nullptr : &m_parmCtrlInsDtm,
                                         szCN_ctrl_ins_dtm, b, &a->ctrl_ins_dtm, sizeof a->ctrl_ins_dtm,
                                         &a->ind_ctrl_ins_dtm, true);
    DefineKind<OstrelColKind::Timestamp>(m_bcaCtrlUpdDtm, &m_parmCtrlUpdDtm, szCN_ctrl_upd_dtm, b, &a->ctrl_upd_dtm,
                                         sizeof a->ctrl_upd_dtm, &a->ind_ctrl_upd_dtm, true);
    DefineKind<OstrelColKind::VarChar>(m_bcaCtrlUsrId, &m_parmCtrlUsrId, szCN_ctrl_usr_id, b, &a->ctrl_usr_id,
                                       sizeof a->ctrl_usr_id, &a->ind_ctrl_usr_id, true);
    this->InitSpecialRows();
  }

  // ---- statements ----------------------------------------------------------
  int16_t BuildSelect(CQVSQLStmt& stmt, std::initializer_list<const tagBoundColAttr*> cols, const char* from,
                      bool distinct = false) {
    // Long values are read with SQLGetData after every bound column.
    for (const tagBoundColAttr* c : cols)
      if (!c->m_bDynBuf) stmt.AddResultSetCol(nullptr, *c);
    for (const tagBoundColAttr* c : cols)
      if (c->m_bDynBuf) stmt.AddResultSetCol(nullptr, *c);
    return FinishSelect(stmt, from, distinct);
  }
  // Every column of the row, in row order.
  int16_t BuildSelectAll(CQVSQLStmt& stmt, const char* from, bool distinct = false) {
    for (const tagBoundColAttr* c : this->GetColumns())
      if (!c->m_bDynBuf) stmt.AddResultSetCol(nullptr, *c);
    for (const tagBoundColAttr* c : this->GetColumns())
      if (c->m_bDynBuf) stmt.AddResultSetCol(nullptr, *c);
    return FinishSelect(stmt, from, distinct);
  }
  // For selects whose result columns were added by hand (joins, aliases).
  int16_t FinishSelect(CQVSQLStmt& stmt, const char* from, bool distinct = false) {
    int16_t rc = distinct ? stmt.SetSQLSelectDistinct(from, 0, static_cast<unsigned>(-1))
                          : stmt.SetSQLSelect(from, 0, static_cast<unsigned>(-1));
    if (QVSqlFailed(rc)) return rc;
    this->SetRowBindOffset(stmt, 0);
    return 0;
  }

  int16_t BuildInsert(CQVSQLStmt& stmt, std::initializer_list<const NAMEDPARMATTR*> parms, OstrelAudit audit,
                      const char* table = nullptr) {
    for (const NAMEDPARMATTR* p : parms) stmt.AddParm(*p, nullptr);
    if (audit == OstrelAudit::Server || audit == OstrelAudit::ServerAll) {
      if (audit == OstrelAudit::ServerAll) stmt.AddParm(m_parmCtrlInsDtm, ostreltable::AuditNow(stmt));
      stmt.AddParm(m_parmCtrlUpdDtm, ostreltable::AuditNow(stmt));
      stmt.AddParm(m_parmCtrlUsrId, stmt.GetUser());
    } else {
      stmt.AddParm(m_parmCtrlInsDtm, nullptr);
      stmt.AddParm(m_parmCtrlUpdDtm, nullptr);
      stmt.AddParm(m_parmCtrlUsrId, nullptr);
    }
    int16_t rc = stmt.SetSQLInsert(table ? table : this->GetSQLTableName(), false);
    if (QVSqlFailed(rc)) return rc;
    this->SetParamBindOffset(stmt, 0);
    return 0;
  }

  // Every update stamps the server's time and user, whatever the row holds.
  int16_t BuildUpdate(CQVSQLStmt& stmt, std::initializer_list<const NAMEDPARMATTR*> parms, const char* where,
                      const char* table = nullptr) {
    for (const NAMEDPARMATTR* p : parms) stmt.AddParm(*p, nullptr);
    stmt.AddParm(m_parmCtrlUpdDtm, ostreltable::AuditNow(stmt));
    stmt.AddParm(m_parmCtrlUsrId, stmt.GetUser());
    int16_t rc = stmt.SetSQLUpdate(table ? table : this->GetSQLTableName(), where, false);
    if (QVSqlFailed(rc)) return rc;
    this->SetParamBindOffset(stmt, 0);
    return 0;
  }

  int16_t BuildDelete(CQVSQLStmt& stmt, const char* where, const char* table = nullptr) {
    int16_t rc = stmt.SetSQLDelete(table ? table : this->GetSQLTableName(), where);
    if (QVSqlFailed(rc)) return rc;
    this->SetParamBindOffset(stmt, 0);
    return 0;
  }

  // The server's time and user, read into the row about to be inserted; the
  // text depends on the connection, so it is written when the slot is prepared.
  int16_t BuildNowAndUser(CQVSQLStmt& stmt) {
    std::string sql = ostreltable::NowAndUserSQL(stmt);
    stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
    stmt.AddResultSetCol(nullptr, m_bcaCtrlInsDtm);
    stmt.AddResultSetCol(nullptr, m_bcaCtrlUpdDtm);
    stmt.AddResultSetCol(nullptr, m_bcaCtrlUsrId);
    this->SetRowBindOffset(stmt, 0);
    return 0;
  }

  // The product's own query for the key the insert just generated on this
  // connection; false (and nothing built) for a product without one.
  // PostgreSQL's answers with the session's last sequence value: right while
  // no insert trigger of the table draws from another sequence.
  bool BuildNativeIdentity(CQVSQLStmt& stmt, const tagBoundColAttr& key) {
    const char* sql = ostreltable::NativeIdentitySQL(stmt);
    if (!sql || !*sql) return false;
    stmt.SetSQL(sql, STMTTYPE::NONE);
    stmt.AddResultSetCol(nullptr, key);
    this->SetRowBindOffset(stmt, 0);
    return true;
  }
  // The generated key of the inserted row: natively where the product can say
  // it, else the largest key among rows with the same identifying values.
  int16_t BuildIdentity(CQVSQLStmt& stmt, const tagBoundColAttr& key, std::initializer_list<const char*> identifying) {
    if (BuildNativeIdentity(stmt, key)) return 0;
    return BuildMaxIdentity(stmt, key, identifying);
  }
  // The largest key among rows whose identifying columns, insert time and
  // user equal the inserted row's. Another session inserting an equal row in
  // the same clock tick makes this give its key: only for products without a
  // native query.
  int16_t BuildMaxIdentity(CQVSQLStmt& stmt, const tagBoundColAttr& key,
                           std::initializer_list<const char*> identifying) {
    std::string sql = std::string("select max(") + key.m_szName + ") from " + this->GetSQLTableName() + " where ";
    for (const char* c : identifying) sql += std::string(c) + " = :" + c + " and ";
    sql += "ctrl_ins_dtm = :ctrl_ins_dtm and ctrl_usr_id  = :ctrl_usr_id";
    stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
    stmt.AddResultSetCol(nullptr, key);
    this->SetParamBindOffset(stmt, 0);
    this->SetRowBindOffset(stmt, 0);
    return 0;
  }

  // ---- writing -------------------------------------------------------------
  // Runs statement `id` on the values already in the bind row. A delete or
  // update that touched no row gives 100, whatever the driver answered.
  int16_t ExecuteBindRow(int id) {
    this->ParamBindOffset() = 0;
    return ExecuteCounted(id);
  }
  // Runs statement `id` as it is bound; a delete or update that touched no
  // row gives 100, whatever the driver answered (MariaDB's answers 0).
  int16_t ExecuteCounted(int id) {
    bool canceled = false;
    int16_t rc = this->Execute(id, nullptr, canceled);
    if (QVSqlFailed(rc)) return rc;
    const STMTTYPE& type = this->GetStmtType(id);
    if (type == STMTTYPE::UPDATE || type == STMTTYPE::DELETE) {
      int64_t affected = -1;
      if (QVSqlOk(this->GetAffectedCount(id, affected, nullptr)) && affected == 0) return SQL_NO_DATA;
    }
    return rc;
  }

  // Deletes by one key column, as the tree does for the nodes it deletes: one
  // held row per key, carrying only that key, marked deleted with no data
  // allowed, each written through statement `id`. The held rows are used up.
  template <class V>
  int32_t DeleteByKeys(int id, SQLLEN RowT::*ind, V RowT::*value, const std::vector<V>& keys) {
    this->ResetRows();
    for (V key : keys) {
      RowT* r = this->AddRow();
      if (!r) {
        this->ResetRows();
        return -1;
      }
      SetCol(r->*ind, r->*value, key);
      this->SetRowStatus(r, ROW_STATUS::Delete);
      this->SetAllowSQLNoDataFound(r, true);
    }
    int64_t affected = 0;
    int32_t rc = this->Update(affected, id);
    this->ResetRows();
    return rc;
  }

  // The id of the held row whose integer key column holds key; none when no
  // row does.
  uint64_t FindRowID(SQLLEN RowT::*ind, int32_t RowT::*col, int32_t key) const {
    int64_t index = -1;
    return this->FindRowByLong(key, ind, col, index) ? this->GetRowID(static_cast<uint64_t>(index)) : qvdo::None;
  }
  // Deletes a held row through statement `id` and, when that did not fail,
  // drops it from the held rows; -1 for a row id not held.
  int16_t DeleteHeldRow(uint64_t rowID, int id) {
    RowT* r = this->GetRowFromID(rowID);
    if (!r) return -1;
    int64_t affected = 0;
    int16_t rc = this->UpdateRow(affected, r, id, 0);
    if (QVSqlFailed(rc)) return rc;
    uint64_t index = this->GetRowNumberFromID(rowID);
    if (index != qvdo::None) this->DiscardRow(index);
    return rc;
  }

  // ---- retrieving ----------------------------------------------------------
  // Resets the rows, runs select `id` with the key values already in the bind
  // row and fetches every row. A cancel seen after the execution returns at
  // once without a message; a failed execution reports "Error retrieving " +
  // table + tail() and, with resetOnFail, leaves no rows.
  template <class Tail>
  int16_t RetrieveRows(int id, uint64_t& count, bool& canceled, Tail tail, bool resetOnFail = true,
                       const char* routine = "Retrieve") {
    return RetrieveRowsText(
        id, count, canceled, [&] { return std::string("Error retrieving ") + this->GetSQLTableName() + tail(); },
        routine, resetOnFail);
  }
  // A retrieve by one integer key put into the bind row (never NULL); a failed
  // execution reports the pattern with the key as %1!d!.
  int16_t RetrieveByKey(int id, SQLLEN RowT::*ind, int32_t RowT::*col, int32_t key, uint64_t& count,
                        const char* pattern, const char* routine = "Retrieve") {
    count = 0;
    RowT* b = this->GetBindRow();
    if (!b) return -1;
    SetCol(b->*ind, b->*col, key);
    bool canceled = false;
    return RetrieveRowsText(id, count, canceled, [&] { return QVFormatMessage(pattern, {key}); }, routine);
  }
  // Deletes by one integer key (NULL when negative) through the bind row; no
  // row to delete is 100 without a message.
  int16_t DeleteByKey(int id, SQLLEN RowT::*ind, int32_t RowT::*col, int32_t key, int64_t& deleted) {
    deleted = 0;
    RowT* b = this->GetBindRow();
    if (!b) return -1;
    SetColOrNull(b->*ind, b->*col, key);
    this->SetAllowSQLNoDataFound(b, true);
    return this->UpdateRow(deleted, b, id, 0);
  }
  // As RetrieveRows; a failed execution reports text() as it stands.
  template <class Text>
  int16_t RetrieveRowsText(int id, uint64_t& count, bool& canceled, Text text, const char* routine = "Retrieve",
                           bool resetOnFail = true) {
    count = 0;
    canceled = false;
    this->ResetRows();
    int16_t rc = this->Execute(id, nullptr, canceled);
    if (canceled) return rc;
    if (QVSqlFailed(rc)) {
      if (resetOnFail) this->ResetRows();
      std::string t = text();
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "SQL Error", 0, routine, rc);
      return rc;
    }
    return this->FetchAll(count, canceled, 0, nullptr);
  }

 private:
  template <OstrelColKind K, class V>
  void DefineKind(tagBoundColAttr& bca, NAMEDPARMATTR* parm, const char* name, RowT* b, V* val, size_t size,
                  SQLLEN* ind, bool registerParm) {
    using E = std::remove_extent_t<V>;
    int16_t cType = 0, sqlType = 0, sign = -1;
    uint64_t parmSize = 0;
    int16_t parmCType = 0;
    int64_t parmLen = static_cast<int64_t>(size);
    bool dyn = false;
    if constexpr (K == OstrelColKind::Integer) {
      static_assert(std::is_same_v<V, int32_t>, "an integer column holds a signed 32-bit value");
      cType = parmCType = SQL_C_SLONG, sqlType = SQL_INTEGER, sign = 1, parmSize = 4;
    } else if constexpr (K == OstrelColKind::SmallInt) {
      static_assert(std::is_same_v<V, int16_t>, "a smallint column holds a signed 16-bit value");
      cType = parmCType = SQL_C_SSHORT, sqlType = SQL_SMALLINT, sign = 1, parmSize = 2;
    } else if constexpr (K == OstrelColKind::USmallInt) {
      static_assert(std::is_same_v<V, uint16_t>, "an unsigned smallint column holds an unsigned 16-bit value");
      cType = SQL_C_USHORT, sqlType = SQL_SMALLINT, sign = 0;
    } else if constexpr (K == OstrelColKind::Double) {
      static_assert(std::is_same_v<V, double>, "a double column holds a 64-bit floating point value");
      cType = parmCType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, parmSize = 8;
    } else if constexpr (K == OstrelColKind::Char || K == OstrelColKind::VarChar) {
      static_assert(std::is_array_v<V> && std::is_same_v<E, char>, "a char(n) column holds n + 1 characters");
      cType = parmCType = SQL_C_CHAR, sqlType = K == OstrelColKind::Char ? SQL_CHAR : SQL_VARCHAR;
      parmSize = size;
    } else if constexpr (K == OstrelColKind::Timestamp) {
      static_assert(std::is_same_v<V, TIMESTAMP_STRUCT>, "a timestamp column holds a TIMESTAMP_STRUCT");
      cType = SQL_C_TIMESTAMP, parmCType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP;
      parmSize = ~0ull;  // the connection's timestamp size
    } else if constexpr (K == OstrelColKind::LongText) {
      static_assert(std::is_same_v<V, char*>, "a long text column holds a pointer to the object's buffer");
      cType = parmCType = SQL_C_CHAR, sqlType = SQL_LONGVARCHAR, dyn = true;
      parmSize = 2147483647, parmLen = 2147483647;
    }
    CQVDataObjectBase::Bind(bca, name, cType, sqlType, b, val, static_cast<int64_t>(size), ind, sign, dyn);
    this->DefineCol(&bca);
    if (!parm || K == OstrelColKind::USmallInt) return;
    parm->m_szName = name;
    parm->m_nSQLType = sqlType;
    parm->m_nColumnSize = parmSize;
    parm->m_nDecimalDigits = 0;
    parm->m_nCType = parmCType;
    parm->m_pValue = val;
    parm->m_cbBufLen = parmLen;
    parm->m_pInd = reinterpret_cast<int64_t*>(ind);
    parm->m_pRowBase = b;
    parm->m_bDynBuf = dyn;
    if (registerParm) this->DefineParm(parm);
  }
};
