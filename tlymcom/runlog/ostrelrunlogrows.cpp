/*
 * Writes run-log entries with several rows per statement over ODBC, inside the caller's open
 * transaction, and neither commits nor rolls back the inserted rows itself. SetConnection and
 * IsAvailable settle once per connection how its product hands out keys; Insert then cuts the rows
 * into chunks. On PostgreSQL a chunk fetches its keys first and sends whole columns as arrays. On
 * the other products it inserts the log rows, works out their keys from one value, then inserts
 * the detail rows. Every statement goes through Run, which keeps the last error text and publishes
 * its handle so that Cancel can stop it from another thread.
 */
#include "tlymcom/runlog/ostrelrunlogrows.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvdiskfull.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymrdo/base/ostreltable.h"

// The bound values' indicators are the driver's lengths.
static_assert(std::is_same_v<SQLLEN, int64_t> && std::is_same_v<SQLINTEGER, int32_t>);

namespace {

// The widths of the columns a value must fit (the table objects' buffers).
constexpr size_t kCodeWidth = 8;
constexpr size_t kSqlStateWidth = 5;
constexpr size_t kCaptionWidth = 512;

// A null code fits because it is stored as NULL. Lengths here and in Fits are bytes, not
// characters.
bool FitsCode(const char* code) { return !code || std::char_traits<char>::length(code) <= kCodeWidth; }

// "(?, ?, ..., <audit>)" for one row of n values.
std::string RowMarks(size_t n, const std::string& audit) {
  std::string s = "(";
  for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
  return s + ", " + audit + ")";
}

// PostgreSQL array literals of one column's values, bound as a single text:
// a statement of a hundred rows is then parsed and bound as one of a few
// values, which the server does far faster than one of hundreds.
void ArrayItem(std::string& array, const char* s, size_t len) {
  // An array starts as "{", so a size above 1 means it already holds an item and needs a comma.
  // Quotes and backslashes are escaped: a"b becomes "a\"b", and commas or braces in the text need
  // nothing more because the item is quoted.
  array += array.size() > 1 ? ",\"" : "\"";
  for (size_t i = 0; i < len; ++i) {
    if (s[i] == '"' || s[i] == '\\') array += '\\';
    array += s[i];
  }
  array += '"';
}

// NULL stays unquoted: PostgreSQL reads a quoted "NULL" as the four-letter text.
void ArrayNull(std::string& array) { array += array.size() > 1 ? ",NULL" : "NULL"; }

void ArrayInt(std::string& array, int64_t v) {
  if (array.size() > 1) array += ',';
  array += std::to_string(v);
}

std::string DiagText(SQLSMALLINT type, SQLHANDLE h, void* hdbc) {
  SQLCHAR state[6] = {}, msg[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  // Only the first diagnostic record is read, so further ones the driver stacked are not in the
  // text.
  if (QVSqlFailed(SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len))) return "no diagnostic";
  return QVDiskFullText(hdbc, native, reinterpret_cast<char*>(msg)) + " (SQLState " +
         reinterpret_cast<char*>(state) + ")";
}

}  // namespace

COstrelRunLogRows::tagValue COstrelRunLogRows::Int(int64_t v, bool null) {
  tagValue p;
  p.m_nValue = static_cast<int32_t>(v);
  p.m_nInd = null ? SQL_NULL_DATA : 0;
  return p;
}

// Keeps the caller's pointer without copying, so the text must outlive the Run that binds it. A
// null or empty text gets the NULL indicator.
COstrelRunLogRows::tagValue COstrelRunLogRows::Text(const char* s, size_t len) {
  tagValue p;
  p.m_bText = true;
  p.m_szText = s;
  p.m_nLen = len;
  p.m_nInd = s && len ? static_cast<int64_t>(len) : SQL_NULL_DATA;
  return p;
}

COstrelRunLogRows::tagValue COstrelRunLogRows::Text(const char* s) {
  return Text(s, s ? std::char_traits<char>::length(s) : 0);
}

// The log text itself has no limit here. One misfit, such as a caption of 513 bytes, makes the
// answer false.
bool COstrelRunLogRows::Fits(const tagRow& row) {
  return FitsCode(row.m_szLogType) && FitsCode(row.m_szItemType) && FitsCode(row.m_szMsgType) &&
         row.m_strSqlState.size() <= kSqlStateWidth && row.m_strCaption.size() <= kCaptionWidth;
}

void COstrelRunLogRows::SetConnection(COstrelDsRepository* tr) {
  // Connections are told apart by address alone. Passing null when one is given back makes the
  // next one be asked afresh, even if it has the same address.
  if (tr == m_pTr) return;
  m_pTr = tr;
  m_keys = Keys::Unknown;
}

bool COstrelRunLogRows::IsAvailable() {
  if (!m_pTr || !m_pTr->IsConnected()) return false;
  if (m_keys != Keys::Unknown) return m_keys != Keys::None;
  // Set before anything can fail, so a connection that gives no audit values or no usable key rule
  // is not asked again until SetConnection changes it.
  m_keys = Keys::None;
  {
    // The audit values as the table objects write them.
    CQVSQLStmt stmt;
    stmt.SetTransObject(m_pTr);
    // Both values are kept as SQL text and spliced into each statement, not bound as parameters.
    const char* now = ostreltable::AuditNow(stmt);
    const char* user = stmt.GetUser();
    stmt.ClearTransObject();
    if (!now || !*now || !user || !*user) return false;
    m_strNow = now;
    m_strUser = user;
  }
  const DBMSTYPE& d = m_pTr->GetDBMSType();
  // sqlstate is a reserved word in MySQL and needs backticks there as a column name.
  m_strSqlStateColumn = d.GetGroup().Is(DBMSGroup::MySQL) ? "`sqlstate`" : "sqlstate";
  if (d.GetGroup().Is(DBMSGroup::Postgres)) {
    m_keys = Keys::Sequence;
  } else if (d.Is(DBMSTYPE::SQLite)) {
    m_keys = Keys::LastIsLast;
  } else if (d.GetGroup().Is(DBMSGroup::MySQL)) {
    // Consecutive keys for one statement's rows only under the traditional
    // or the consecutive lock mode; their step is the increment.
    std::vector<int64_t> mode, step;
    // Mode 2, interleaved, lets other sessions take keys between one statement's rows, so it
    // leaves the answer at None.
    if (Run("select @@innodb_autoinc_lock_mode", {}, &mode) && Run("select @@auto_increment_increment", {}, &step) &&
        mode.size() == 1 && step.size() == 1 && mode[0] <= 1 && step[0] >= 1) {
      m_keys = Keys::FirstIsFirst;
      m_nIncrement = step[0];
    }
    // The two questions may have opened a transaction; it ends here. IsAvailable therefore has to
    // be asked first before any rows are written in the transaction.
    m_pTr->Rollback();
  }
  return m_keys != Keys::None;
}

bool COstrelRunLogRows::Insert(const std::vector<tagRow>& rows, const std::function<void()>& written) {
  if (!IsAvailable()) return false;
  // 250 rows go as chunks of 100, 100 and 50, and no rows at all is a success without a statement.
  // A failing chunk leaves the earlier ones in the open transaction for the caller to undo.
  for (size_t start = 0; start < rows.size(); start += ROWS_PER_STATEMENT) {
    if (!InsertChunk(rows.data() + start, std::min(ROWS_PER_STATEMENT, rows.size() - start))) return false;
    if (written) written();
  }
  return true;
}

bool COstrelRunLogRows::ReadKeys(size_t n, std::vector<int64_t>& keys) {
  keys.clear();
  if (m_keys == Keys::Sequence) {
    // One nextval runs per generated row, giving n keys in one round trip. A sequence does not
    // take numbers back on rollback, so a failed chunk leaves a gap in the keys.
    if (!Run("select nextval(pg_get_serial_sequence('ostrel_run_log', 'run_log_oid')) from generate_series(1, " +
                 std::to_string(n) + ")",
             {}, &keys) ||
        keys.size() != n)
      return false;
    // The keys go up with the entries' order, as one by one.
    std::sort(keys.begin(), keys.end());
    return true;
  }
  std::vector<int64_t> one;
  const char* sql = m_keys == Keys::LastIsLast ? "select last_insert_rowid()" : "select last_insert_id()";
  // The answer belongs to this connection's latest insert, so this must run after the log rows and
  // before any detail row.
  if (!Run(sql, {}, &one) || one.size() != 1 || one[0] <= 0) return false;
  const int64_t step = m_keys == Keys::LastIsLast ? 1 : m_nIncrement;
  // SQLite names the last key: 57 for three rows gives 55, 56, 57. MySQL names the first: 40 with
  // an increment of 2 gives 40, 42, 44.
  const int64_t first = m_keys == Keys::LastIsLast ? one[0] - static_cast<int64_t>(n - 1) : one[0];
  for (size_t i = 0; i < n; ++i) keys.push_back(first + static_cast<int64_t>(i) * step);
  return true;
}

bool COstrelRunLogRows::InsertChunkArrays(const tagRow* rows, size_t n) {
  std::vector<int64_t> keys;
  if (!ReadKeys(n, keys)) return false;
  const std::string audit = m_strNow + ", " + m_strNow + ", " + m_strUser;
  auto text = [](std::string& array, const char* s, size_t len) {
    if (s && len)
      ArrayItem(array, s, len);
    else
      ArrayNull(array);
  };
  auto run = [this](const std::string& sql, std::vector<std::string>& arrays) {
    std::vector<tagValue> values;
    for (std::string& a : arrays) {
      // The array is closed before its pointer is taken, since appending could move the buffer.
      // The strings belong to the caller and stay alive until Run returns.
      a += '}';
      values.push_back(Text(a));
    }
    return Run(sql, values, nullptr);
  };
  {
    // Each entry adds exactly one item to each of the five arrays, NULL included, because unnest
    // pairs the arrays by position.
    std::vector<std::string> a(5, "{");
    for (size_t i = 0; i < n; ++i) {
      const tagRow& r = rows[i];
      ArrayInt(a[0], keys[i]);
      if (r.m_nRunOid < 0)
        ArrayNull(a[1]);
      else
        ArrayInt(a[1], r.m_nRunOid);
      text(a[2], r.m_szLogType, r.m_szLogType ? std::char_traits<char>::length(r.m_szLogType) : 0);
      text(a[3], r.m_szItemType, r.m_szItemType ? std::char_traits<char>::length(r.m_szItemType) : 0);
      text(a[4], r.m_strText.c_str(), r.m_strText.size());
    }
    if (!run("insert into ostrel_run_log (run_log_oid, run_oid, log_type_cd, log_item_type_cd, log_text, "
             "ctrl_ins_dtm, ctrl_upd_dtm, ctrl_usr_id) select k, r, l, i, t, " +
                 audit +
                 " from unnest(cast(? as integer[]), cast(? as integer[]), cast(? as text[]), cast(? as text[]), "
                 "cast(? as text[])) as u(k, r, l, i, t)",
             a))
      return false;
  }
  std::vector<std::string> diag(4, "{"), msg(5, "{");
  for (size_t i = 0; i < n; ++i) {
    const tagRow& r = rows[i];
    if (r.m_detail == tagRow::Detail::Diag) {
      ArrayInt(diag[0], keys[i]);
      text(diag[1], r.m_strSqlState.c_str(), r.m_strSqlState.size());
      ArrayInt(diag[2], r.m_nNativeError);
      ArrayInt(diag[3], r.m_nReturnCode);
    } else if (r.m_detail == tagRow::Detail::Msg) {
      ArrayInt(msg[0], keys[i]);
      text(msg[1], r.m_szMsgType, r.m_szMsgType ? std::char_traits<char>::length(r.m_szMsgType) : 0);
      text(msg[2], r.m_strCaption.c_str(), r.m_strCaption.size());
      // The column is signed, so the flags keep their bits but may turn negative: 0xFFFFFFFF is
      // stored as -1.
      ArrayInt(msg[3], static_cast<int32_t>(r.m_nFlags));
      ArrayInt(msg[4], r.m_nResult);
    }
  }
  // An array still at "{" means no entry of that kind, and its statement is skipped.
  if (diag[0].size() > 1 &&
      !run("insert into ostrel_run_log_diag (run_log_oid, sqlstate, native_error, sql_return, ctrl_ins_dtm, "
           "ctrl_upd_dtm, ctrl_usr_id) select k, s, e, r, " +
               audit +
               " from unnest(cast(? as integer[]), cast(? as text[]), cast(? as integer[]), cast(? as integer[])) "
               "as u(k, s, e, r)",
           diag))
    return false;
  return msg[0].size() <= 1 ||
         run("insert into ostrel_run_log_msg (run_log_oid, msg_type_cd, msg_caption, utype, return_code, "
             "ctrl_ins_dtm, ctrl_upd_dtm, ctrl_usr_id) select k, t, c, u, r, " +
                 audit +
                 " from unnest(cast(? as integer[]), cast(? as text[]), cast(? as text[]), cast(? as integer[]), "
                 "cast(? as integer[])) as v(k, t, c, u, r)",
             msg);
}

bool COstrelRunLogRows::InsertChunk(const tagRow* rows, size_t n) {
  if (m_keys == Keys::Sequence) return InsertChunkArrays(rows, n);
  const std::string audit = m_strNow + ", " + m_strNow + ", " + m_strUser;
  size_t details = 0;
  // Each comparison adds 0 or 1, giving the number of entries that need a detail row.
  for (size_t i = 0; i < n; ++i) details += rows[i].m_detail != tagRow::Detail::None;
  // Keys handed out before the insert are written with the rows.
  std::vector<int64_t> keys;
  const bool keysFirst = details && m_keys == Keys::Sequence;
  if (keysFirst && !ReadKeys(n, keys)) return false;

  std::vector<tagValue> values;
  values.reserve(n * 5);
  std::string sql = std::string("insert into ostrel_run_log (") + (keysFirst ? "run_log_oid, " : "") +
                    "run_oid, log_type_cd, log_item_type_cd, log_text, ctrl_ins_dtm, ctrl_upd_dtm, ctrl_usr_id) values ";
  for (size_t i = 0; i < n; ++i) {
    const tagRow& r = rows[i];
    if (keysFirst) values.push_back(Int(keys[i]));
    values.push_back(Int(r.m_nRunOid, r.m_nRunOid < 0));
    values.push_back(Text(r.m_szLogType));
    values.push_back(Text(r.m_szItemType));
    values.push_back(Text(r.m_strText));
    sql += (i ? ", " : "") + RowMarks(keysFirst ? 5 : 4, audit);
  }
  if (!Run(sql, values, nullptr)) return false;
  // Without details nobody needs the keys, which saves the round trip.
  if (!details) return true;
  if (!keysFirst && !ReadKeys(n, keys)) return false;

  for (auto kind : {tagRow::Detail::Diag, tagRow::Detail::Msg}) {
    const bool diag = kind == tagRow::Detail::Diag;
    values.clear();
    sql = diag ? "insert into ostrel_run_log_diag (run_log_oid, " + m_strSqlStateColumn +
                     ", native_error, sql_return, ctrl_ins_dtm, ctrl_upd_dtm, ctrl_usr_id) values "
               : std::string("insert into ostrel_run_log_msg (run_log_oid, msg_type_cd, msg_caption, utype, "
                             "return_code, ctrl_ins_dtm, ctrl_upd_dtm, ctrl_usr_id) values ");
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
      const tagRow& r = rows[i];
      if (r.m_detail != kind) continue;
      // Keys were read for all n rows, so i is the position in the chunk, not among the rows of
      // this kind.
      values.push_back(Int(keys[i]));
      if (diag) {
        values.push_back(Text(r.m_strSqlState));
        values.push_back(Int(r.m_nNativeError));
        values.push_back(Int(r.m_nReturnCode));
        sql += (count++ ? ", " : "") + RowMarks(4, audit);
      } else {
        values.push_back(Text(r.m_szMsgType));
        values.push_back(Text(r.m_strCaption));
        values.push_back(Int(static_cast<int32_t>(r.m_nFlags)));
        values.push_back(Int(r.m_nResult));
        sql += (count++ ? ", " : "") + RowMarks(5, audit);
      }
    }
    // count also decides the commas above; at zero the statement has no rows after "values" and
    // must not run.
    if (count && !Run(sql, values, nullptr)) return false;
  }
  return true;
}

bool COstrelRunLogRows::Run(const std::string& sql, const std::vector<tagValue>& in, std::vector<int64_t>* column) {
  m_strError.clear();
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(m_pTr->Gethdbc()), &h))) {
    // There is no statement handle yet, so the reason is read from the connection.
    m_strError = DiagText(SQL_HANDLE_DBC, m_pTr->Gethdbc(), m_pTr->Gethdbc());
    return false;
  }
  // The driver reads the values at execution: they stay where they are.
  std::vector<tagValue> values(in);
  SQLRETURN rc = SQL_SUCCESS;
  for (size_t i = 0; QVSqlOk(rc) && i < values.size(); ++i) {
    tagValue& v = values[i];
    // ODBC numbers parameters from 1.
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    if (v.m_bText) {
      // An absent text still gets size 1, since drivers may refuse a varchar of size 0; the
      // indicator makes it NULL anyway.
      const SQLULEN size = v.m_nLen ? v.m_nLen : 1;
      rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_CHAR, v.m_nLen > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR,
                            size, 0, const_cast<char*>(v.m_szText ? v.m_szText : ""),
                            static_cast<SQLLEN>(v.m_nLen + 1), &v.m_nInd);
    } else {
      rc = SQLBindParameter(h, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &v.m_nValue, 0, &v.m_nInd);
    }
  }
  if (QVSqlOk(rc)) {
    {
      // The lock covers only the handle's publication. Held during the execution, it would make
      // Cancel wait for the very statement it should stop.
      std::lock_guard g(m_lock);
      m_hRunning = h;
    }
    rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    // No data means the statement ran without touching a row, which is no failure.
    if (rc == SQL_NO_DATA) rc = SQL_SUCCESS;
    while (column && QVSqlOk(rc)) {
      SQLRETURN f = SQLFetch(h);
      if (f == SQL_NO_DATA) break;
      SQLBIGINT value = 0;
      SQLLEN ind = 0;
      if (QVSqlOk(f)) f = SQLGetData(h, 1, SQL_C_SBIGINT, &value, 0, &ind);
      // A failed fetch ends the loop and the call, though values read before it stay in the
      // column. NULL is read as 0, which ReadKeys refuses as a last or first key.
      if (QVSqlFailed(f)) rc = f;
      else column->push_back(ind == SQL_NULL_DATA ? 0 : static_cast<int64_t>(value));
    }
    // The handle is withdrawn under the lock before it is freed below, so Cancel cannot reach a
    // freed one.
    std::lock_guard g(m_lock);
    m_hRunning = nullptr;
  }
  const bool ok = QVSqlOk(rc);
  // Diagnostics belong to the handle and must be read before it is freed.
  if (!ok) m_strError = DiagText(SQL_HANDLE_STMT, h, m_pTr->Gethdbc());
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

void COstrelRunLogRows::Cancel() {
  std::lock_guard g(m_lock);
  // Stops only the statement running now and does nothing between statements, so a caller that
  // wants the writer to end has to call again.
  if (m_hRunning) SQLCancel(static_cast<SQLHSTMT>(m_hRunning));
}
