// What a read of an SQLite side in two parts asks of the database: the two
// conditions that split a table's rows by their row id, and the mark of the
// committed state both parts must read. Each runs on a connection nobody
// uses meanwhile.
#pragma once

#include <sql.h>

#include <cstdint>
#include <string>

namespace cmpsplit {

// Conditions below and from the middle of the table's row ids: every row
// meets exactly one (a row id is one integer, never NULL). False for a
// table without row ids, a view, a table whose columns take every name of
// the row id ("_rowid_", "rowid", "oid"), or fewer than two row ids. table
// is quoted as the select names it. span: the number of row ids from the
// least to the greatest, never fewer than the rows.
bool SQLiteRowIdHalves(SQLHDBC dbc, const std::string& table, std::string cond[2], uint64_t& span);

// SQLite's data version of the connection: another connection's commit
// changes it. False when it cannot be read.
bool SQLiteDataVersion(SQLHDBC dbc, int64_t& version);

}  // namespace cmpsplit
