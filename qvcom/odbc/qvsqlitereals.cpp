// Doubles read whole from SQLite. Its driver hands a REAL over through the
// 15-digit text SQLite makes of it, so 3.141592653589793 would arrive as
// 3.14159265358979: a comparison would alter such values, and could call
// equal values different or different ones equal. A select on SQLite that
// binds doubles therefore runs inside a wrapper that gives each of those
// columns as a text the driver reads back into the very same double (the
// shortest such text, or 21 significant digits). A column bound as text can hold REALs too
// (SQLite's driver describes a decimal(p,s) column as varchar, yet its
// numeric affinity stores numbers as REALs): each of its REALs arrives as
// the shortest text of 15, 16 or 17 significant digits that SQLite reads
// back as the same double (17 always do), so 2.3 stays "2.3" and
// -3841903129090023.5 keeps its last digit; its other values pass as they
// are. Every other value, the column order and the
// column names pass through as the select gives them. (Those texts are
// SQLite's printf's, checked by its own reading of them: a sync writes
// them into SQLite again, whose parser reads some correctly rounded texts
// one unit in the last place off.) Each connection the program opens has
// a function of its own for the doubles' texts; a connection without it
// (opened before the program's preparation of the drivers) gets 21 digits
// from SQLite's printf.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/odbcprocess.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlitereals.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"

namespace qvsqlitereals {

namespace {
std::string Quoted(std::string_view name) {
  std::string out;
  DBMSTYPE::QuoteIdentifier(out, name, "\"");
  return out;
}

// The name a prepared statement gives its column, "" when it has none.
std::string ColumnLabel(SQLHSTMT h, SQLUSMALLINT col) {
  std::vector<char> name(256);
  SQLSMALLINT len = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (QVSqlFailed(SQLColAttribute(h, col, SQL_DESC_LABEL, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                       &len, nullptr)) ||
        len < 0)
      return {};
    if (static_cast<size_t>(len) < name.size()) return std::string(name.data(), static_cast<size_t>(len));
    name.resize(static_cast<size_t>(len) + 1);  // cut: once more with room for the whole name
  }
  return std::string(name.data(), std::min(static_cast<size_t>(len), name.size() - 1));
}
}  // namespace

std::string WholeRealsSelect(const std::string& select, const std::vector<std::string>& labels,
                             const std::vector<uint16_t>& reals, const std::vector<uint16_t>& texts,
                             bool functions) {
  // The select's own trailing blanks and semicolons would end the wrapper.
  std::string body = select;
  while (!body.empty() && (std::isspace(static_cast<unsigned char>(body.back())) || body.back() == ';'))
    body.pop_back();
  // The columns are renamed by position inside: the select's names may
  // repeat, or be no names at all.
  std::string names, items;
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string c = "\"c" + std::to_string(i + 1) + "\"";
    const bool real = std::find(reals.begin(), reals.end(), i + 1) != reals.end();
    const bool text = !real && std::find(texts.begin(), texts.end(), i + 1) != texts.end();
    names += (i ? ", " : "") + c;
    items += (i ? ", " : "");
    if (real && functions) {
      items += "tly_whole_real(" + c + ")";
    } else if (real) {
      items += "case when typeof(" + c + ") = 'real' then printf('%!.20e', " + c + ") else " + c + " end";
    } else if (text) {
      // '!' lifts SQLite's cap of 16 digits.
      auto form = [&](const char* f) { return "printf('" + std::string(f) + "', " + c + ")"; };
      items += "case when typeof(" + c + ") = 'real' then case when cast(" + form("%.15g") + " as real) = " + c +
               " then " + form("%.15g") + " when cast(" + form("%.16g") + " as real) = " + c + " then " +
               form("%.16g") + " else " + form("%!.17g") + " end else " + c + " end";
    } else {
      items += c;
    }
    if (!labels[i].empty()) items += " as " + Quoted(labels[i]);
  }
  // A line end before the closing parenthesis: the select may end in a comment.
  return "with \"tly_whole_reals\"(" + names + ") as (\n" + body + "\n)\nselect " + items +
         " from \"tly_whole_reals\"";
}

bool ExecuteWholeReals(CQVSQLStmt& stmt, int16_t& rc) {
  CQVTr* tr = stmt.GetTransObject();
  auto* h = static_cast<SQLHSTMT>(stmt.GetHandle());
  if (!h || !tr || !tr->GetDBMSTypePtr() || !tr->GetDBMSType().Is(DBMSTYPE::SQLite) ||
      stmt.GetStmtType().IsNot(STMTTYPE::SELECT))
    return false;
  std::vector<uint16_t> reals, texts;
  for (unsigned i = 0; i < stmt.GetResultSetColCount(); ++i) {
    const tagResultSetColAttr& c = stmt.GetResultSetColAttr(i);
    if (!c.m_pAttr || c.m_nColumn == tagResultSetColAttr::Unbound) continue;
    if (c.m_pAttr->m_nCType == SQL_C_DOUBLE) reals.push_back(c.m_nColumn);
    // The driver names a column of no declared type, or an expression, a
    // varchar too: every column bound as text may hold a REAL.
    const std::vector<uint16_t>& plain = stmt.GetColsWithoutReals();
    if ((c.m_pAttr->m_nCType == SQL_C_CHAR || c.m_pAttr->m_nCType == SQL_C_WCHAR) && !tr->TextsHoldNoReals() &&
        std::find(plain.begin(), plain.end(), c.m_nColumn) == plain.end())
      texts.push_back(c.m_nColumn);
  }
  if (reals.empty() && texts.empty()) return false;
  // The select's column count and names, from SQLite's own preparation of it.
  // A text that does not prepare, or that the wrapper cannot hold (more than
  // one statement, a pragma), runs as it is.
  // A select the connection has run before keeps its labels there, and
  // prepares once.
  std::string sql = stmt.GetSQL();
  std::vector<std::string> labels;
  if (!tr->FindSelectLabels(sql, labels)) {
    if (QVSqlFailed(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()))))
      return false;
    SQLSMALLINT count = 0;
    if (QVSqlFailed(SQLNumResultCols(h, &count)) || count <= 0) return false;
    for (SQLSMALLINT i = 1; i <= count; ++i) labels.push_back(ColumnLabel(h, static_cast<SQLUSMALLINT>(i)));
    tr->KeepSelectLabels(sql, labels);
  }
  // The connection's own function for doubles where it has it (every
  // connection the process opened after its preparation), else SQLite's
  // printf, which costs the library several times as much a value.
  const bool functions = plt::SqliteRealFunctions() && tr->GetSqliteConnection();
  auto prepare = [&](bool withFunctions) {
    std::string wrapped = WholeRealsSelect(sql, labels, reals, texts, withFunctions);
    return !QVSqlFailed(
        SQLPrepare(h, reinterpret_cast<SQLCHAR*>(wrapped.data()), static_cast<SQLINTEGER>(wrapped.size())));
  };
  if (!prepare(functions) && (!functions || !prepare(false))) return false;
  rc = SQLExecute(h);
  return true;
}

}  // namespace qvsqlitereals
