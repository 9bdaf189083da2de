// What a read of a side in parts asks of the database: the conditions
// that split a table's rows (SQLite: by their row id;
// PostgreSQL: by the page of their tuple), and the mark of the committed
// state every part must read. Each runs on a connection nobody uses
// meanwhile.
#pragma once

#include <sql.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DBMSTYPE;

namespace cmpsplit {

// Whether a side on this product can be read in parts.
bool CanSplit(const DBMSTYPE& product);
// The product's table in at most parts parts (see below), each part's
// condition in cond in the order of their rows; false for a product that
// cannot be split or for fewer than two parts.
bool TableParts(const DBMSTYPE& product, SQLHDBC dbc, const std::string& table, size_t parts,
                std::vector<std::string>& cond, uint64_t& span);
// Why TableParts found no parts on the product, for the log.
std::string NoPartsReason(const DBMSTYPE& product);
// The product's mark of the committed state (see below), as text.
bool CommitMark(const DBMSTYPE& product, SQLHDBC dbc, std::string& mark);

// Conditions on the table's row ids that split their range from the least
// to the greatest into parts of about one size, in their order: every row
// meets exactly one (a row id is one integer, never NULL); fewer parts than
// asked when there are fewer row ids. False for a
// table without row ids, a view, a table whose columns take every name of
// the row id ("_rowid_", "rowid", "oid"), or fewer than two row ids. table
// is quoted as the select names it. span: the number of row ids from the
// least to the greatest, never fewer than the rows.
bool SQLiteRowIdParts(SQLHDBC dbc, const std::string& table, size_t parts, std::vector<std::string>& cond,
                      uint64_t& span);

// The result columns (1-based) of a select of an SQLite table's own
// columns (every column, or those named, in order) whose declared type
// gives them text affinity: SQLite stores a number given to one as text,
// so none holds a REAL. Empty when the name is not one ordinary table's
// (a view, a virtual table, a temporary table hiding another) or the
// catalogue cannot be read. The names reach SQLite as bound values.
std::vector<uint16_t> SQLiteTextAffinityCols(SQLHDBC dbc, const std::string& schema, const std::string& table,
                                             bool every, const std::vector<std::string>& columns);

// SQLite's data version of the connection: another connection's commit
// changes it. False when it cannot be read.
bool SQLiteDataVersion(SQLHDBC dbc, int64_t& version);

// Conditions on the pages of a PostgreSQL table that split them into parts
// of about as many pages, in their order, by the tuple id (ctid) of each
// row: every row a snapshot sees meets exactly one (the last part has no
// upper end); fewer parts than asked when there are fewer pages.
// Only an ordinary table of the heap access method, of at least two pages,
// on a server of version 14 or later (which reads a range of tuple ids
// without scanning the rest); false otherwise. table is quoted as the select
// names it; it is passed to the server as a bound value, never as SQL.
// span: the rows of its pages as they stand, at the density the server last
// counted, or as many as they can hold when it never counted.
bool PostgreSQLPageParts(SQLHDBC dbc, const std::string& table, size_t parts, std::vector<std::string>& cond,
                         uint64_t& span);

// PostgreSQL's current snapshot as text (its oldest running transaction,
// the next transaction id and those running): any commit of a transaction
// that wrote, and any new writing transaction, changes it.
bool PostgreSQLSnapshot(SQLHDBC dbc, std::string& snapshot);

}  // namespace cmpsplit
