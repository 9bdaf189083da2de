/*
 * Splits a script held in memory into statements, counting them and, when a live connection is
 * given, having the server check each one in turn. Both public entry points settle the dialect and
 * feed one loop, which pulls statements from the stream base and classes each outcome as accepted,
 * uncheckable or refused. Since the script itself is not run, the loop remembers the text of
 * defining statements, so that a later refusal over a missing object can be downgraded to a
 * warning.
 */
#include "tlympt/qvsqltext.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/base/qvutf.h"
#include "tlympt/qvsqlcheck.h"

namespace {

std::string Utf8(const std::string& s) { return s; }
std::string Utf8(const std::basic_string<ushort>& s) {
  return qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(s.data()), s.size());
}

std::string Lower(const std::string& s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which UTF-8 bytes
  // can give where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Statements that make or change objects a later statement may use.
bool Defines(const std::string& lowerSql) {
  size_t i = 0;
  while (i < lowerSql.size() && std::isspace(static_cast<unsigned char>(lowerSql[i]))) ++i;
  for (const char* w : {"create", "alter", "rename"}) {
    size_t n = std::char_traits<char>::length(w);
    // The character after the keyword must not be a letter or digit, so "created" does not pass
    // for "create".
    if (lowerSql.compare(i, n, w) == 0 &&
        (i + n == lowerSql.size() || !std::isalnum(static_cast<unsigned char>(lowerSql[i + n]))))
      return true;
  }
  return false;
}

// The name stands in the text as a word of its own (quoted or not).
bool HasWord(const std::string& text, const std::string& name) {
  // Bytes with the high bit set count as part of a name, so a match cannot end in the middle of a
  // UTF-8 word.
  auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); };
  // A rejected hit moves the search on by one: "t1" fails inside "t10" but is still found in "t10,
  // t1".
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    size_t end = at + name.size();
    if ((at == 0 || !isName(text[at - 1])) && (end == text.size() || !isName(text[end]))) return true;
  }
  return false;
}

// Whether a refusal for a missing object may be met by what the earlier
// statements define: one of the names the server quotes appears in them, or
// the message names nothing that could be looked for.
bool NeedsEarlier(const SQLCheckOutcome& o, const std::vector<std::string>& defined) {
  if (defined.empty() || !CQVSQLCheck::IsMissingObject(o)) return false;
  std::vector<std::string> names = CQVSQLCheck::MissingNames(o.text);
  if (names.empty()) return true;
  for (const auto& n : names)
    for (const auto& d : defined)
      if (HasWord(d, n)) return true;
  return false;
}

}  // namespace

template <class T>
long CQVSQLTextT<T>::ParseSQL(const T* text, const DBMSTYPE& dbms, size_t& nStmts, size_t& nEnd,
                              size_t maxStmts) {
  // With no connection passed on, nothing is checked and ParseUnchecked cannot be returned.
  return Parse(text, dbms, nullptr, nStmts, nEnd, maxStmts);
}

template <class T>
long CQVSQLTextT<T>::ParseSQL(const T* text, CQVTr* pTr, size_t& nStmts, size_t& nEnd, size_t maxStmts) {
  const DBMSTYPE& dbms = pTr ? pTr->GetDBMSType() : sqlvocab::GenericDBMS();
  // A connection that is not open still supplies its dialect, but its statements are only split
  // and counted.
  return Parse(text, dbms, pTr && pTr->IsConnected() ? pTr : nullptr, nStmts, nEnd, maxStmts);
}

template <class T>
long CQVSQLTextT<T>::Parse(const T* text, const DBMSTYPE& dbms, CQVTr* pTr, size_t& nStmts, size_t& nEnd,
                           size_t maxStmts) {
  nStmts = 0;
  nEnd = 0;
  m_unchecked.clear();
  if (this->Set(text, text ? CharSet<T>::GetLength(text) : 0) != 0) return -1;
  SQLStmtT<T> stmt;
  std::unique_ptr<CQVSQLCheck> check;
  if (pTr) check = std::make_unique<CQVSQLCheck>(*pTr);
  // What earlier statements of the script define, lower case: a later
  // statement may need it, and cannot be checked before the script has run.
  std::vector<std::string> defined;
  // Evaluated at each return, so it reflects the statements listed so far; a stop after an
  // unchecked one gives 0x1000 | 0x2000 = 0x3000.
  auto result = [&] { return m_unchecked.empty() ? 0L : ParseUnchecked; };
  for (;;) {
    if (sqlvocab::IsStopSignaled()) return ParseStopped | result();
    long rc = this->GetNextStmt(stmt, dbms, nullptr);
    if (rc < 0) return -1;
    if (!stmt.IsEmpty()) {
      ++nStmts;
      nEnd = this->GetDoneCount();
      if (check) {
        std::string sql = Utf8(stmt.GetParsedString());
        SQLCheckOutcome o = check->Check(sql);
        // Must come before the tests below, which then treat the changed result as a warning and
        // let the loop go on.
        if (o.result == SQLCHECK::Refused && NeedsEarlier(o, defined)) {
          o.result = SQLCHECK::NotCheckable;
          o.text = "it needs what an earlier statement of the script creates (" + o.text + ")";
        }
        if (o.result == SQLCHECK::NotCheckable) {
          std::string msg = "Statement " + std::to_string(nStmts) + " could not be checked: " + o.text + "\n" + sql;
          CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, msg.c_str(), "Check SQL", 0, "ParseSQL", 0);
          m_unchecked.push_back({nStmts, o.text});
        } else if (o.result == SQLCHECK::Refused) {
          // A refusal already reported by the check is not reported twice.
          if (!o.reported) {
            std::string msg = "Statement " + std::to_string(nStmts) + " was refused by the server: " + o.text;
            if (!o.sqlState.empty()) msg += " (" + o.sqlState + ")";
            msg += "\n" + sql;
            CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, msg.c_str(), "Check SQL", 0, "ParseSQL", 0);
          }
          return -1;
        }
        // Uncheckable statements get here too, so a chain works: a view on a new table is itself
        // remembered for a later query on that view.
        if (Defines(Lower(sql))) defined.push_back(Lower(sql));
      }
    }
    // Tested only after the statement is handled, because the last one may arrive together with
    // the end of input.
    if (rc == 1) return result();
    if (maxStmts && nStmts >= maxStmts) return result();
  }
}

// The member templates are defined in this source file, so other units can link only against these
// two character types.
template class CQVSQLTextT<char>;
template class CQVSQLTextT<ushort>;
