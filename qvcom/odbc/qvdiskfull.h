// What an SQLite database file's failed write means. The SQLite driver
// reports "disk I/O error" (or "database or disk is full") whatever made the
// write fail; when the file system that holds the database has no room left,
// the reason is a full disk, and that is what a user must be told.
#pragma once

#include <cstdint>
#include <string>

// The text to report for a diagnostic record of the connection hdbc:
// "disk full: ..." naming the database file when the record is an SQLite
// write failure (native error 10 or 13) on a file system with (nearly) no
// room left, else the driver's text unchanged. Call it only once every
// record of the handle has been read: it asks the connection for facts,
// which clears the connection's own records.
std::string QVDiskFullText(void* hdbc, int32_t native, const std::string& text);
