#pragma once
// Scratch files for tests: each test gets its own folder, gone when it ends.
#include <string>

namespace tlytest {

// The source tree the tests were built from (its Sql/ and scripts/ folders).
const std::string& SourceDir();

// A new empty folder under the system temporary folder, removed with everything
// in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_path; }
  // Path of a file (not created) inside the folder.
  std::string File(const std::string& name) const;
  // Writes `bytes` to a file of the folder (replacing it) and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file of the folder; empty when it cannot be read.
  std::string Read(const std::string& name) const;

 private:
  std::string m_path;
};

// A fresh, empty SQLite database file (SQLite takes a zero-length file as an empty
// database) in its own temporary folder.
class TempSqlite {
 public:
  TempSqlite();

  const std::string& Path() const { return m_path; }
  // DSN-less connection string through the SQLite ODBC driver.
  std::string ConnString() const;

 private:
  TempDir m_dir;
  std::string m_path;
};

// A name for a table or other object that no other test, parallel or earlier,
// uses: lower-case letters, digits and underscores only (so no database folds
// or needs quoting), at most 40 characters. The prefix is cut to fit.
std::string UniqueName(const std::string& prefix = "t");

}  // namespace tlytest
