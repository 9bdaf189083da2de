// Doubles read whole from SQLite. Its driver hands a REAL over through the
// 15-digit text SQLite makes of it, so 3.141592653589793 would arrive as
// 3.14159265358979: a comparison would alter such values, and could call
// equal values different or different ones equal. A select on SQLite that
// binds doubles therefore runs inside a wrapper that gives each of those
// columns as a text of 21 significant digits, which the driver reads back
// into the very same double. Every other value, the column order and the
// column names pass through as the select gives them.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlitereals.h"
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
    if (!SQL_SUCCEEDED(SQLColAttribute(h, col, SQL_DESC_LABEL, name.data(), static_cast<SQLSMALLINT>(name.size()),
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
                             const std::vector<uint16_t>& reals) {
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
    names += (i ? ", " : "") + c;
    items += (i ? ", " : "");
    items += real ? "case when typeof(" + c + ") = 'real' then printf('%!.20e', " + c + ") else " + c + " end" : c;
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
  std::vector<uint16_t> reals;
  for (unsigned i = 0; i < stmt.GetResultSetColCount(); ++i) {
    const tagResultSetColAttr& c = stmt.GetResultSetColAttr(i);
    if (c.m_pAttr && c.m_nColumn != tagResultSetColAttr::Unbound && c.m_pAttr->m_nCType == SQL_C_DOUBLE)
      reals.push_back(c.m_nColumn);
  }
  if (reals.empty()) return false;
  // The select's column count and names, from SQLite's own preparation of it.
  // A text that does not prepare, or that the wrapper cannot hold (more than
  // one statement, a pragma), runs as it is.
  std::string sql = stmt.GetSQL();
  if (!SQL_SUCCEEDED(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()))))
    return false;
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(h, &count)) || count <= 0) return false;
  std::vector<std::string> labels;
  for (SQLSMALLINT i = 1; i <= count; ++i) labels.push_back(ColumnLabel(h, static_cast<SQLUSMALLINT>(i)));
  std::string wrapped = WholeRealsSelect(sql, labels, reals);
  if (!SQL_SUCCEEDED(
          SQLPrepare(h, reinterpret_cast<SQLCHAR*>(wrapped.data()), static_cast<SQLINTEGER>(wrapped.size()))))
    return false;
  rc = SQLExecute(h);
  return true;
}

}  // namespace qvsqlitereals
