// Process-wide preparation of the ODBC drivers, done once before the first
// ODBC environment of the process is allocated.
#pragma once

namespace plt {

// Idempotent and safe from any thread; every place that allocates an ODBC
// environment calls it first.
//
// The SQLite driver runs on the system's SQLite library, which by default
// keeps memory statistics under one process-wide mutex taken by every
// allocation of every connection. Nothing here reads those statistics, and
// with many threads reading the repository and SQLite sides at once that
// mutex serialised them, so they are switched off while the library is
// still uninitialised. When the library is missing or already in use,
// nothing changes.
//
// Linking this also keeps PostgreSQL's driver off the process's locale: the
// client encoding it would derive from the locale on every connect is named
// (UTF-8) when the program loads, unless the environment names one.
void PrepareOdbcDrivers();

// True when the SQLite memory statistics were switched off by the call above.
bool SqliteMemoryStatisticsOff();

}  // namespace plt
