// Doubles read whole from SQLite (see qvsqlitereals.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQVSQLStmt;

namespace qvsqlitereals {

// The wrapper of a select: its columns by position, named by labels, the
// REALs of those numbered in reals (1-based) given as texts that read back
// as the same double (with functions, the shortest, by the connection's
// tly_whole_real, plt::SqliteRealFunctions; without, 21 significant digits
// by SQLite's printf), those of the columns numbered in texts as the
// shortest texts SQLite reads back whole.
std::string WholeRealsSelect(const std::string& select, const std::vector<std::string>& labels,
                             const std::vector<uint16_t>& reals, const std::vector<uint16_t>& texts = {},
                             bool functions = false);

// Runs the statement's select wrapped when it is on SQLite and binds doubles
// or texts;
// false, with nothing run, otherwise or when the select cannot be wrapped.
bool ExecuteWholeReals(CQVSQLStmt& stmt, int16_t& rc);

}  // namespace qvsqlitereals
