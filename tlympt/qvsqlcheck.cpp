#include "tlympt/qvsqlcheck.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "qvcom/base/qvutf.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrrunner.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Skips what SQLite reads as nothing before a word: blanks, comments and
// empty statements.
size_t SkipNothing(const std::string& sql, size_t i) {
  for (;;) {
    while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == ';')) ++i;
    if (sql.compare(i, 2, "--") == 0) {
      size_t e = sql.find('\n', i);
      i = e == std::string::npos ? sql.size() : e + 1;
    } else if (sql.compare(i, 2, "/*") == 0) {
      size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? sql.size() : e + 2;
    } else {
      return i;
    }
  }
}

// The first words of a statement, lower case, up to n of them, with the
// comments between them left out.
std::string LeadingWords(const std::string& sql, int n) {
  std::string out;
  size_t i = 0;
  while (n > 0 && i < sql.size()) {
    i = SkipNothing(sql, i);
    size_t start = i;
    while (i < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
    if (i == start) break;
    if (!out.empty()) out += ' ';
    out += Lower(std::string_view(sql).substr(start, i - start));
    --n;
  }
  return out;
}

// The statement's own first words, up to n of them: "explain" and "explain
// query plan" before it (any number of times) change nothing of what
// compiling it does.
std::string StatementWords(const std::string& sql, int n) {
  std::string w = LeadingWords(sql, 64);
  for (;;) {
    if (w.rfind("explain query plan", 0) == 0 && (w.size() == 18 || w[18] == ' '))
      w.erase(0, std::min<size_t>(w.size(), 19));
    else if (w.rfind("explain", 0) == 0 && (w.size() == 7 || w[7] == ' '))
      w.erase(0, std::min<size_t>(w.size(), 8));
    else
      break;
  }
  size_t end = 0;
  for (int k = 0; k < n && end != std::string::npos; ++k) end = w.find(' ', end ? end + 1 : 0);
  return end == std::string::npos ? w : w.substr(0, end);
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// Frees the statement handle whatever way the check leaves.
struct StmtHandle {
  SQLHSTMT h = SQL_NULL_HSTMT;
  ~StmtHandle() {
    if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
  }
};

// The first diagnostic record of a failed call.
SQLCheckOutcome Refusal(SQLHSTMT h, const char* fallback) {
  SQLCheckOutcome o;
  o.result = SQLCHECK::Refused;
  SQLCHAR state[6] = {0};
  SQLINTEGER native = 0;
  SQLCHAR msg[2048] = {0};
  SQLSMALLINT len = 0;
  SQLRETURN rc = SQLGetDiagRec(SQL_HANDLE_STMT, h, 1, state, &native, msg, sizeof msg, &len);
  if (QVSqlOk(rc)) {
    o.sqlState = reinterpret_cast<const char*>(state);
    o.nativeError = native;
    o.text = reinterpret_cast<const char*>(msg);
  } else {
    o.text = fallback;
  }
  return o;
}

SQLCheckOutcome NotCheckable(const char* why) {
  SQLCheckOutcome o;
  o.result = SQLCHECK::NotCheckable;
  o.text = why;
  return o;
}

}  // namespace

SQLCheckOutcome CQVSQLCheck::Check(const std::string& sql) {
  if (!m_tr.IsConnected()) return NotCheckable("there is no connection to check it on");
  const DBMSTYPE& d = m_tr.GetDBMSType();
  if (d.IsParseSQLSupported()) {
    // The dialect's own check, which reports its refusals itself.
    CQVTrSQLRunner runner(m_tr);
    int16_t rc = d.ParseSQL(runner, sql.c_str());
    SQLCheckOutcome o;
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
      o.result = SQLCHECK::Refused;
      o.reported = true;
      o.text = "refused by the server";
    }
    return o;
  }
  if (d == DBMSTYPE::SQLite) return CheckSQLite(sql);
  if (d.GetGroup().Is(DBMSGroup::MySQL)) return CheckMySQL(sql);
  return CheckByPrepare(sql);
}

SQLCheckOutcome CQVSQLCheck::CheckSQLite(const std::string& sql) {
  // SQLite compiles a statement under EXPLAIN without running it. Its driver
  // takes a trigger body for several statements there, and a pragma may
  // take effect while it is being compiled: neither is compiled here.
  // Words are found past comments and explain prefixes, which SQLite skips
  // too: "EXPLAIN QUERY PLAN PRAGMA ..." still sets the pragma.
  std::string w = StatementWords(sql, 3);
  if (StartsWith(w, "create trigger") || StartsWith(w, "create temp trigger") ||
      StartsWith(w, "create temporary trigger"))
    return NotCheckable("the SQLite driver cannot compile a trigger without creating it");
  if (w == "pragma" || StartsWith(w, "pragma "))
    return NotCheckable("a pragma may take effect while it is compiled");
  if (LeadingWords(sql, 1) == "explain") return ExecDirect(sql);
  return ExecDirect("EXPLAIN " + sql);
}

SQLCheckOutcome CQVSQLCheck::CheckMySQL(const std::string& sql) {
  // The driver prepares on the client, so a prepare through it checks
  // nothing: the server prepares the text itself, handed over as a bound
  // value so that nothing in it can change what runs.
  std::u16string text = qvutf::Utf8ToUtf16Lenient(sql.data(), sql.size());
  SQLCheckOutcome o = ExecDirect("SET @tly_sql_check = ?", &text);
  if (o.result != SQLCHECK::Checked) return o;
  o = ExecDirect("PREPARE tly_sql_check FROM @tly_sql_check");
  if (o.result == SQLCHECK::Checked) ExecDirect("DEALLOCATE PREPARE tly_sql_check");
  ExecDirect("SET @tly_sql_check = NULL");
  // ER_UNSUPPORTED_PS: a kind of statement the server cannot prepare.
  if (o.result == SQLCHECK::Refused && o.nativeError == 1295)
    return NotCheckable("the server cannot check this kind of statement without running it");
  return o;
}

SQLCheckOutcome CQVSQLCheck::CheckByPrepare(const std::string& sql) {
  // On PostgreSQL a statement the server refuses aborts the transaction it
  // is in, and how the driver describes a statement depends on its settings
  // (without server-side prepare it may send the statement itself). The
  // check runs inside a savepoint of its own that is always rolled back, so
  // the transaction goes on as it was whatever the driver sent.
  const bool guarded = m_tr.GetDBMSType().GetGroup().Is(DBMSGroup::Postgres) && !m_tr.IsAutoCommit();
  if (!guarded) return Describe(sql);
  if (ExecDirect("SAVEPOINT tly_sql_check").result != SQLCHECK::Checked)
    return NotCheckable("the transaction takes no savepoint (a statement of it may have failed already)");
  SQLCheckOutcome o = Describe(sql);
  SQLCheckOutcome undo = ExecDirect("ROLLBACK TO SAVEPOINT tly_sql_check");
  if (undo.result == SQLCHECK::Checked) undo = ExecDirect("RELEASE SAVEPOINT tly_sql_check");
  if (undo.result != SQLCHECK::Checked) {
    undo.result = SQLCHECK::Refused;
    undo.text = "the check could not be undone: " + undo.text;
    return undo;
  }
  // A refusal that only says the transaction failed is the driver's own
  // doing, not the statement's.
  if (o.result == SQLCHECK::Refused && o.sqlState == "25P02")
    return NotCheckable("the driver's way of describing the statement failed the transaction");
  return o;
}

SQLCheckOutcome CQVSQLCheck::Describe(const std::string& sql) {
  StmtHandle s;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, m_tr.Gethdbc(), &s.h)))
    return NotCheckable("no statement could be allocated on the connection");
  std::string text = sql;
  SQLRETURN rc = SQLPrepare(s.h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  // Drivers that prepare lazily send the statement when asked to describe it.
  SQLSMALLINT cols = 0;
  if (QVSqlOk(rc)) rc = SQLNumResultCols(s.h, &cols);
  if (QVSqlFailed(rc)) {
    SQLCheckOutcome o = Refusal(s.h, "the statement could not be prepared");
    // psqlODBC keeps the failed description until the cursor is closed, even
    // when the handle is freed.
    SQLFreeStmt(s.h, SQL_CLOSE);
    return o;
  }
  SQLFreeStmt(s.h, SQL_CLOSE);
  return {};
}

SQLCheckOutcome CQVSQLCheck::ExecDirect(const std::string& sql, const std::u16string* param) {
  StmtHandle s;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, m_tr.Gethdbc(), &s.h)))
    return NotCheckable("no statement could be allocated on the connection");
  SQLLEN ind = 0;
  if (param) {
    ind = static_cast<SQLLEN>(param->size() * sizeof(char16_t));
    SQLRETURN rc = SQLBindParameter(s.h, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WLONGVARCHAR,
                                    param->size() ? param->size() : 1, 0,
                                    const_cast<char16_t*>(param->data()), ind, &ind);
    if (QVSqlFailed(rc)) return Refusal(s.h, "the statement text could not be bound");
  }
  std::string text = sql;
  SQLRETURN rc = SQLExecDirect(s.h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    SQLCheckOutcome o = Refusal(s.h, "the statement was refused");
    SQLFreeStmt(s.h, SQL_CLOSE);
    return o;
  }
  SQLFreeStmt(s.h, SQL_CLOSE);
  return {};
}

bool CQVSQLCheck::IsMissingObject(const SQLCheckOutcome& o) {
  if (o.result != SQLCHECK::Refused) return false;
  static const char* states[] = {"42S02", "42S12", "42S22", "42P01", "42703", "42883", "42704", "3F000"};
  for (const char* s : states)
    if (o.sqlState == s) return true;
  // MySQL group: unknown table, column, routine, database.
  switch (o.nativeError) {
    case 1146: case 1054: case 1305: case 1049: case 1051: case 1109:
      return true;
    default:
      break;
  }
  // SQLite names no state of its own.
  std::string m = Lower(o.text);
  return m.find("no such table") != std::string::npos || m.find("no such column") != std::string::npos ||
         m.find("no such index") != std::string::npos;
}

std::vector<std::string> CQVSQLCheck::MissingNames(const std::string& message) {
  std::vector<std::string> names;
  auto add = [&](std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(dot + 1);
    if (!name.empty() && name.size() < 256) names.push_back(Lower(name));
  };
  // Quoted names: 'db.t', "t".
  for (size_t i = 0; i < message.size(); ++i) {
    char q = message[i];
    if (q != '\'' && q != '"') continue;
    size_t end = message.find(q, i + 1);
    if (end == std::string::npos) break;
    add(std::string_view(message).substr(i + 1, end - i - 1));
    i = end;
  }
  // SQLite: "no such table: main.t".
  std::string lower = Lower(message);
  size_t at = lower.find("no such ");
  if (at != std::string::npos) {
    size_t colon = lower.find(':', at);
    if (colon != std::string::npos) {
      size_t b = colon + 1;
      while (b < message.size() && message[b] == ' ') ++b;
      size_t e = b;
      while (e < message.size() && !std::isspace(static_cast<unsigned char>(message[e]))) ++e;
      add(std::string_view(message).substr(b, e - b));
    }
  }
  return names;
}
