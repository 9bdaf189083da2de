#include "tlymcmp/engine/cmpsplitsql.h"

#include <sqlext.h>

#include <cstring>
#include <vector>

namespace cmpsplit {

namespace {

// SQLite's own comparison of names: ASCII letters in either case.
bool SameName(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

// The names of the columns a query returns, from its preparation alone.
bool ColumnNames(SQLHDBC dbc, const std::string& sql, std::vector<std::string>& names) {
  names.clear();
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) return false;
  std::string text = sql;
  SQLSMALLINT count = 0;
  bool ok = SQL_SUCCEEDED(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) &&
            SQL_SUCCEEDED(SQLNumResultCols(h, &count)) && count > 0;
  for (SQLSMALLINT i = 1; ok && i <= count; ++i) {
    std::vector<char> name(512);
    SQLSMALLINT len = 0;
    ok = SQL_SUCCEEDED(SQLColAttribute(h, static_cast<SQLUSMALLINT>(i), SQL_DESC_NAME, name.data(),
                                       static_cast<SQLSMALLINT>(name.size()), &len, nullptr)) &&
         len >= 0 && static_cast<size_t>(len) < name.size();
    if (ok) names.emplace_back(name.data(), static_cast<size_t>(len));
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

// The first row's first n values, all integers and none NULL; false otherwise.
bool Int64s(SQLHDBC dbc, const std::string& sql, int64_t* out, int n) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) return false;
  std::string text = sql;
  bool ok =
      SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) &&
      SQL_SUCCEEDED(SQLFetch(h));
  for (int i = 0; ok && i < n; ++i) {
    SQLLEN ind = SQL_NULL_DATA;
    SQLBIGINT v = 0;
    ok = SQL_SUCCEEDED(SQLGetData(h, static_cast<SQLUSMALLINT>(i + 1), SQL_C_SBIGINT, &v, sizeof v, &ind)) &&
         ind != SQL_NULL_DATA;
    out[i] = static_cast<int64_t>(v);
  }
  SQLFreeStmt(h, SQL_CLOSE);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

}  // namespace

bool SQLiteRowIdHalves(SQLHDBC dbc, const std::string& table, std::string cond[2], uint64_t& span) {
  span = 0;
  // The first name of the row id that no column of the table takes.
  std::vector<std::string> columns;
  if (table.empty() || !ColumnNames(dbc, "select * from " + table, columns)) return false;
  const char* rowid = nullptr;
  for (const char* alias : {"_rowid_", "rowid", "oid"}) {
    bool taken = false;
    for (const std::string& c : columns) taken |= SameName(c, alias);
    if (!taken) {
      rowid = alias;
      break;
    }
  }
  if (!rowid) return false;
  // Each bound read from the row id's own order alone; NULL for a view.
  const std::string r(rowid);
  int64_t bounds[2] = {0, 0};
  if (!Int64s(dbc, "select (select min(" + r + ") from " + table + "), (select max(" + r + ") from " + table + ")",
              bounds, 2) ||
      bounds[1] <= bounds[0])
    return false;
  const uint64_t apart = static_cast<uint64_t>(bounds[1]) - static_cast<uint64_t>(bounds[0]);
  span = apart == UINT64_MAX ? apart : apart + 1;
  const int64_t middle = bounds[0] + static_cast<int64_t>(apart / 2) + 1;
  cond[0] = r + " < " + std::to_string(middle);
  cond[1] = r + " >= " + std::to_string(middle);
  return true;
}

bool SQLiteDataVersion(SQLHDBC dbc, int64_t& version) { return Int64s(dbc, "PRAGMA data_version", &version, 1); }

}  // namespace cmpsplit
