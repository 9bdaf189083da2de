// The embedded repository database: a database file reached through the
// SQLite ODBC driver, created by connecting once with a string that names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CQVEmbeddedDB {
 public:
  static const char* const EMBEDDED_DRIVER_NAME;  // "SQLite3"
  static const char* const DEFAULT_USER_ID;

  // The administrator of the embedded database: settings shared with the
  // embedded repository's data-source entry. No password is built in: the
  // SQLite file has no logins, so the password is empty unless set. It is
  // never logged.
  static std::string GetUserID();
  static void SetUserID(const std::string& user);
  static std::string GetPassword();
  static void SetPassword(const std::string& password);

  // False, with an error, for a file name that the driver would split into
  // attributes of its own (a name with ';', a brace or an edge blank).
  // Also false, with an error, for a name whose full path is longer than
  // SQLite opens (CheckPathLength).
  static bool CheckFileName(const std::string& file, const char* caption, const char* routine);
  // The longest full path the system's SQLite opens: 512 bytes less the room
  // its journal's suffix needs (found by trying).
  static constexpr size_t MAX_PATH_BYTES = 504;
  static bool CheckPathLength(const std::string& file, const char* caption, const char* routine);
  // Creates a new, empty database file; -1 when the file exists already,
  // otherwise the connect's result (0 or 1 success).
  static int16_t CreateDatabase(const char* databaseFile, uint32_t pageSize);
  // The name the driver is given for a database file: the file's absolute
  // path, so that it never reads the name as a URI or as a database in
  // memory.
  static std::string GetDriverFileName(const std::string& file);
  // The connection string for the embedded database file (foreign keys on).
  static std::string GetConnectString(const char* databaseFile);
};
