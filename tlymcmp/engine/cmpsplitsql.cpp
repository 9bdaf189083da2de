#include "tlymcmp/engine/cmpsplitsql.h"

#include <sqlext.h>

#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"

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
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) return false;
  std::string text = sql;
  SQLSMALLINT count = 0;
  bool ok = QVSqlOk(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) &&
            QVSqlOk(SQLNumResultCols(h, &count)) && count > 0;
  for (SQLSMALLINT i = 1; ok && i <= count; ++i) {
    std::vector<char> name(512);
    SQLSMALLINT len = 0;
    ok = QVSqlOk(SQLColAttribute(h, static_cast<SQLUSMALLINT>(i), SQL_DESC_NAME, name.data(),
                                       static_cast<SQLSMALLINT>(name.size()), &len, nullptr)) &&
         len >= 0 && static_cast<size_t>(len) < name.size();
    if (ok) names.emplace_back(name.data(), static_cast<size_t>(len));
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

// The first row's values as text (NULL as false), from sql with its one
// parameter bound as text; false when there is no row.
bool Texts(SQLHDBC dbc, const std::string& sql, const std::string* param, std::string* out, int n) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) return false;
  std::string text = sql, value = param ? *param : std::string();
  SQLLEN valueLen = static_cast<SQLLEN>(value.size());
  bool ok = !param || QVSqlOk(SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                                     value.size() ? value.size() : 1, 0, value.data(), valueLen,
                                                     &valueLen));
  ok = ok &&
       QVSqlOk(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) &&
       QVSqlOk(SQLFetch(h));
  for (int i = 0; ok && i < n; ++i) {
    out[i].clear();
    char buf[256];
    for (;;) {
      SQLLEN ind = SQL_NULL_DATA;
      const SQLRETURN rc = SQLGetData(h, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, buf, sizeof buf, &ind);
      if (rc == SQL_NO_DATA) break;
      if (QVSqlFailed(rc) || ind == SQL_NULL_DATA) {
        ok = false;
        break;
      }
      const size_t got = ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf) ? sizeof buf - 1
                                                                                        : static_cast<size_t>(ind);
      out[i].append(buf, got);
      if (rc == SQL_SUCCESS) break;
    }
  }
  SQLFreeStmt(h, SQL_CLOSE);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

// Every row's first n values as text (NULL as empty), from sql with its
// parameters bound as text; false when it cannot run.
bool AllTexts(SQLHDBC dbc, const std::string& sql, const std::vector<std::string>& params, int n,
              std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) return false;
  std::string text = sql;
  std::vector<std::string> values = params;
  std::vector<SQLLEN> lens(values.size());
  bool ok = true;
  for (size_t k = 0; ok && k < values.size(); ++k) {
    lens[k] = static_cast<SQLLEN>(values[k].size());
    ok = QVSqlOk(SQLBindParameter(h, static_cast<SQLUSMALLINT>(k + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                  values[k].size() ? values[k].size() : 1, 0, values[k].data(), lens[k], &lens[k]));
  }
  ok = ok &&
       QVSqlOk(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())));
  SQLRETURN fetched = SQL_SUCCESS;
  while (ok && QVSqlOk(fetched = SQLFetch(h))) {
    std::vector<std::string>& row = rows.emplace_back(static_cast<size_t>(n));
    for (int i = 0; ok && i < n; ++i) {
      char buf[256];
      for (;;) {
        SQLLEN ind = SQL_NULL_DATA;
        const SQLRETURN rc = SQLGetData(h, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA || (QVSqlOk(rc) && ind == SQL_NULL_DATA)) break;
        if (QVSqlFailed(rc)) {
          ok = false;
          break;
        }
        const size_t got = ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf) ? sizeof buf - 1
                                                                                          : static_cast<size_t>(ind);
        row[static_cast<size_t>(i)].append(buf, got);
        if (rc == SQL_SUCCESS) break;
      }
    }
  }
  ok = ok && fetched == SQL_NO_DATA;
  SQLFreeStmt(h, SQL_CLOSE);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

// SQLite's affinity rules: a declared type that names INT gives integer
// affinity first; one that names CHAR, CLOB or TEXT gives text affinity.
bool IsTextAffinity(const std::string& declared) {
  std::string up;
  for (char c : declared) up += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  if (up.find("INT") != std::string::npos) return false;
  return up.find("CHAR") != std::string::npos || up.find("CLOB") != std::string::npos ||
         up.find("TEXT") != std::string::npos;
}

bool ToInt64(const std::string& text, int64_t& v) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    v = std::stoll(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size();
}

// The first row's first n values, all integers and none NULL; false otherwise.
bool Int64s(SQLHDBC dbc, const std::string& sql, int64_t* out, int n) {
  std::vector<std::string> texts(static_cast<size_t>(n));
  if (!Texts(dbc, sql, nullptr, texts.data(), n)) return false;
  for (int i = 0; i < n; ++i)
    if (!ToInt64(texts[static_cast<size_t>(i)], out[i])) return false;
  return true;
}

}  // namespace

bool CanSplit(const DBMSTYPE& product) { return product.Is(DBMSTYPE::SQLite) || product.Is(DBMSTYPE::Postgres); }

bool TableParts(const DBMSTYPE& product, SQLHDBC dbc, const std::string& table, size_t parts,
                std::vector<std::string>& cond, uint64_t& span) {
  span = 0;
  cond.clear();
  if (parts < 2) return false;
  if (product.Is(DBMSTYPE::SQLite)) return SQLiteRowIdParts(dbc, table, parts, cond, span);
  if (product.Is(DBMSTYPE::Postgres)) return PostgreSQLPageParts(dbc, table, parts, cond, span);
  return false;
}

std::string NoPartsReason(const DBMSTYPE& product) {
  if (product.Is(DBMSTYPE::SQLite))
    return "its table has no row ids to split it by (a view, a table without row ids or whose columns take "
           "every name of the row id) or fewer than two";
  if (product.Is(DBMSTYPE::Postgres))
    return "its table is not an ordinary table of two pages or more on a server of version 14 or later";
  return "its product cannot split a table";
}

std::vector<uint16_t> SQLiteTextAffinityCols(SQLHDBC dbc, const std::string& schema, const std::string& table,
                                             bool every, const std::vector<std::string>& columns) {
  std::vector<uint16_t> out;
  if (table.empty() || (!every && columns.empty())) return out;
  // One ordinary table of that name (a temporary one would hide another,
  // a view's columns may hold anything).
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> params = {table};
  std::string sql = "select schema, type from pragma_table_list where name = ?1 collate nocase";
  if (!schema.empty()) {
    sql += " and schema = ?2 collate nocase";
    params.push_back(schema);
  }
  if (!AllTexts(dbc, sql, params, 2, rows) || rows.size() != 1 || rows[0][1] != "table") return out;
  const std::string owner = rows[0][0];
  // Its columns in their order, as select * gives them (hidden 1 is a
  // virtual table's own; generated columns are read too).
  if (!AllTexts(dbc, "select name, type, hidden from pragma_table_xinfo(?1, ?2)", {table, owner}, 3, rows))
    return out;
  std::vector<const std::vector<std::string>*> read;
  for (const auto& r : rows)
    if (r[2] != "1") read.push_back(&r);
  if (every) {
    for (size_t k = 0; k < read.size(); ++k)
      if (IsTextAffinity((*read[k])[1])) out.push_back(static_cast<uint16_t>(k + 1));
    return out;
  }
  for (size_t k = 0; k < columns.size(); ++k)
    for (const auto* r : read)
      if (SameName(columns[k], (*r)[0].c_str())) {
        if (IsTextAffinity((*r)[1])) out.push_back(static_cast<uint16_t>(k + 1));
        break;
      }
  return out;
}

bool CommitMark(const DBMSTYPE& product, SQLHDBC dbc, std::string& mark) {
  mark.clear();
  if (product.Is(DBMSTYPE::SQLite)) {
    int64_t version = 0;
    if (!SQLiteDataVersion(dbc, version)) return false;
    mark = std::to_string(version);
    return true;
  }
  if (product.Is(DBMSTYPE::Postgres)) return PostgreSQLSnapshot(dbc, mark);
  return false;
}

bool SQLiteRowIdParts(SQLHDBC dbc, const std::string& table, size_t parts, std::vector<std::string>& cond,
                      uint64_t& span) {
  span = 0;
  cond.clear();
  if (parts < 2) return false;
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
  // Fewer row ids than parts: as many parts as there are row ids.
  if (parts - 1 > apart) parts = static_cast<size_t>(apart) + 1;
  // The first row id of each part after the first, each past the one
  // before; the first part has no lower end and the last no upper end.
  std::vector<int64_t> from;
  for (size_t k = 1; k < parts; ++k) {
    const unsigned __int128 step = static_cast<unsigned __int128>(apart) * k / parts;
    from.push_back(static_cast<int64_t>(static_cast<uint64_t>(bounds[0]) + static_cast<uint64_t>(step) + 1));
  }
  for (size_t k = 0; k < parts; ++k) {
    std::string c;
    if (k > 0) c = r + " >= " + std::to_string(from[k - 1]);
    if (k + 1 < parts) c += std::string(c.empty() ? "" : " and ") + r + " < " + std::to_string(from[k]);
    cond.push_back(std::move(c));
  }
  return true;
}

bool SQLiteDataVersion(SQLHDBC dbc, int64_t& version) { return Int64s(dbc, "PRAGMA data_version", &version, 1); }

bool PostgreSQLPageParts(SQLHDBC dbc, const std::string& table, size_t parts, std::vector<std::string>& cond,
                         uint64_t& span) {
  span = 0;
  cond.clear();
  if (table.empty() || parts < 2) return false;
  // The table's kind, access method, pages as it stands now (the catalog's
  // count of them may be old), the catalog's rows and pages as of the last
  // vacuum or analyze (rows -1 or 0 when it has none), the page size and the
  // server's version; no row for a name that is no relation.
  std::string v[7];
  if (!Texts(dbc,
             "select c.relkind::text, coalesce(a.amname::text, ''), "
             "(pg_relation_size(c.oid) / current_setting('block_size')::bigint)::text, "
             "c.reltuples::bigint::text, c.relpages::text, current_setting('block_size'), "
             "current_setting('server_version_num') "
             "from pg_catalog.pg_class c left join pg_catalog.pg_am a on a.oid = c.relam "
             "where c.oid = pg_catalog.to_regclass(?)",
             &table, v, 7))
    return false;
  int64_t pages = 0, rows = 0, counted = 0, block = 0, version = 0;
  if (v[0] != "r" || v[1] != "heap" || !ToInt64(v[2], pages) || !ToInt64(v[3], rows) || !ToInt64(v[4], counted) ||
      !ToInt64(v[5], block) || !ToInt64(v[6], version) || version < 140000 || pages < 2)
    return false;
  // The rows of the pages as they stand, at the density the catalog last
  // counted; without a count (a table never vacuumed or analyzed), as many
  // as the pages can hold (a tuple takes its header and a line pointer, 28
  // bytes at least), so that a large table is never taken for a small one.
  if (rows > 0 && counted > 0)
    span = static_cast<uint64_t>(static_cast<double>(rows) / static_cast<double>(counted) *
                                 static_cast<double>(pages) + 0.5);
  else
    span = static_cast<uint64_t>(pages) * static_cast<uint64_t>(block > 24 ? (block - 24) / 28 : 1);
  // Each part starts on a page of its own.
  if (static_cast<uint64_t>(pages) < parts) parts = static_cast<size_t>(pages);
  // Rows written after the count of pages land on later pages: the last
  // part's condition has no upper end.
  auto page = [&](size_t k) {
    return "'(" + std::to_string(static_cast<uint64_t>(pages) * k / parts) + ",0)'::tid";
  };
  for (size_t k = 0; k < parts; ++k) {
    std::string c;
    if (k > 0) c = "ctid >= " + page(k);
    if (k + 1 < parts) c += std::string(c.empty() ? "" : " and ") + "ctid < " + page(k + 1);
    cond.push_back(std::move(c));
  }
  return true;
}

bool PostgreSQLSnapshot(SQLHDBC dbc, std::string& snapshot) {
  return Texts(dbc, "select pg_catalog.pg_current_snapshot()::text", nullptr, &snapshot, 1) && !snapshot.empty();
}

}  // namespace cmpsplit
