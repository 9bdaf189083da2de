#include "tlympt/qvsqltext.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <string>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrrunner.h"
#include "qvcom/base/qvutf.h"

namespace {

std::string Utf8(const std::string& s) { return s; }
std::string Utf8(const std::basic_string<ushort>& s) {
  return qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(s.data()), s.size());
}

// The first words of a statement, lower case, up to n of them.
std::string LeadingWords(const std::string& sql, int n) {
  std::string out;
  size_t i = 0;
  while (n > 0 && i < sql.size()) {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    size_t start = i;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) ++i;
    if (i == start) break;
    if (!out.empty()) out += ' ';
    for (size_t k = start; k < i; ++k) out += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[k])));
    --n;
  }
  return out;
}

// Has the server check one statement without running it: the dialect's own
// way when it has one; SQLite compiles a statement under EXPLAIN without
// running it (its driver prepares queries only, and refuses a trigger body
// under EXPLAIN, so a trigger is left unchecked); elsewhere the statement is
// prepared. A driver that prepares on the client only checks nothing.
int16_t CheckOnServer(CQVTr& tr, const std::string& sql) {
  const DBMSTYPE& d = tr.GetDBMSType();
  CQVTrSQLRunner runner(tr);
  if (d.IsParseSQLSupported()) return d.ParseSQL(runner, sql.c_str());
  if (d == DBMSTYPE::SQLite) {
    std::string w = LeadingWords(sql, 3);
    if (w.rfind("create trigger", 0) == 0 || w.rfind("create temp trigger", 0) == 0 ||
        w.rfind("create temporary trigger", 0) == 0)
      return 0;
    return runner.ExecSQL(("EXPLAIN " + sql).c_str());
  }
  return d.ParseSQLBySQLPrepare(runner, sql.c_str());
}

}  // namespace

template <class T>
long CQVSQLTextT<T>::ParseSQL(const T* text, const DBMSTYPE& dbms, size_t& nStmts, size_t& nEnd,
                              size_t maxStmts) {
  return Parse(text, dbms, nullptr, nStmts, nEnd, maxStmts);
}

template <class T>
long CQVSQLTextT<T>::ParseSQL(const T* text, CQVTr* pTr, size_t& nStmts, size_t& nEnd, size_t maxStmts) {
  const DBMSTYPE& dbms = pTr ? pTr->GetDBMSType() : sqlvocab::GenericDBMS();
  return Parse(text, dbms, pTr && pTr->IsConnected() ? pTr : nullptr, nStmts, nEnd, maxStmts);
}

template <class T>
long CQVSQLTextT<T>::Parse(const T* text, const DBMSTYPE& dbms, CQVTr* pTr, size_t& nStmts, size_t& nEnd,
                           size_t maxStmts) {
  nStmts = 0;
  nEnd = 0;
  if (this->Set(text, text ? CharSet<T>::GetLength(text) : 0) != 0) return -1;
  SQLStmtT<T> stmt;
  for (;;) {
    if (sqlvocab::IsStopSignaled()) return ParseStopped;
    long rc = this->GetNextStmt(stmt, dbms, nullptr);
    if (rc < 0) return -1;
    if (!stmt.IsEmpty()) {
      ++nStmts;
      nEnd = this->GetDoneCount();
      if (pTr) {
        int16_t check = CheckOnServer(*pTr, Utf8(stmt.GetParsedString()));
        if (static_cast<uint16_t>(check) > 1 && check != SQL_NO_DATA) return -1;
      }
    }
    if (rc == 1) return 0;
    if (maxStmts && nStmts >= maxStmts) return 0;
  }
}

template class CQVSQLTextT<char>;
template class CQVSQLTextT<ushort>;
