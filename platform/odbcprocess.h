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

// The same preparation gives every SQLite connection the process opens a
// function for reading REALs whole through the driver, which hands a REAL
// over as 15 significant digits: tly_whole_real(x), a REAL as the shortest
// text that reads back (by the C library's strtod, as the driver reads a
// double) as the same double, any other value as it is. True when it is
// registered on every connection opened from now on (the library was found
// with every call it needs).
bool SqliteRealFunctions();

// The same preparation gives the SQLite library mutexes of the program's
// own (the library's usual ones, pthread mutexes, but for one switch): each
// connection's mutex can be left untaken while one thread alone uses that
// connection. SQLite takes that mutex around every call of its interface,
// several for each value a driver reads. Only for a connection that one
// thread uses and that no other thread reaches meanwhile, but through
// SqliteInterrupt; switched on and off by that thread between its calls.
// False (and nothing changes) where the library runs with mutexes of its
// own (it was in use before the preparation) or db is null.
bool SetSqliteConnectionSolo(void* db, bool solo);
bool SqliteSoloPossible();

// The SQLite connection (sqlite3*) the calling thread opened last, through
// any driver, taken once; ForgetSqliteOpened first, then the connect, then
// TakeSqliteOpened gives the connection that connect opened.
void ForgetSqliteOpened();
void* TakeSqliteOpened();

// Interrupts what the SQLite connection runs (sqlite3_interrupt, which may
// be called from any thread while the connection stays open).
void SqliteInterrupt(void* db);

}  // namespace plt
