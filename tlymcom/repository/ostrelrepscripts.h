// Creates and drops the repository's tables by running the SQL script files of
// the Sql/ folder on a connection: the dialect's own files (named with its
// folder and suffix), then the shared lookup rows, statement by statement
// through the script splitter and the statement layer. A repository it
// creates is marked with the program's repository level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQVTr;
class DBMSTYPE;

class COstrelRepScripts {
 public:
  // The repository level this program creates and reads.
  static constexpr int16_t REPOSITORY_LEVEL = 145;
  // The lookup-table files, in the order a new repository loads them.
  static constexpr size_t LOOKUP_FILE_COUNT = 57;
  static const char* const LOOKUP_FILES[LOOKUP_FILE_COUNT];
  // The folder of the rows every product shares.
  static const char* const SHARED_FOLDER;  // "Shared"

  // One script of a task list: the name shown for it and its path.
  struct tagScript {
    std::string m_strName;
    std::string m_strPath;
    bool m_bLookup = false;
  };

  // Looks for Sql/ where an installed program keeps it (next to the
  // executable, or three folders up from it).
  COstrelRepScripts();
  // Uses the given Sql/ folder.
  explicit COstrelRepScripts(const std::string& sqlFolder);

  // The Sql/ folder of the running program, empty when there is none.
  static std::string FindSqlFolder();
  const std::string& GetSqlFolder() const { return m_strSqlFolder; }

  // Search flags of FindSQLFile.
  static constexpr uint32_t SEARCH_SHARED = 0x1;         // the shared folder
  static constexpr uint32_t SEARCH_DIALECT_NAMED = 0x2;  // <base>_<suffix>_<to>.sql of the dialect folder
  static constexpr uint32_t SEARCH_LEVEL_FOLDER = 0x4;   // <base>_<from>_<to>.sql (Shared/<to>/ when shared)
  static constexpr uint32_t SEARCH_NO_ASK = 0x8;         // a missing file is not asked for
  // The level a level name is never made for: the current one.
  static constexpr int LEVEL_CURRENT = REPOSITORY_LEVEL;

  // Asked for a file that no script folder holds, with its file name: the
  // path the user chose, or empty for none.
  using LocateFile = std::function<std::string(const std::string& fileName)>;
  void SetLocateFile(LocateFile locate) { m_fnLocate = std::move(locate); }

  // Looks for a script by its base name, the dialect's folder and suffix,
  // the search flags, the levels of an update step (-1 when not used) and an
  // optional suffix of its own. Found: true with the path and the file name.
  // Not found: the user is asked through SetLocateFile's function unless
  // SEARCH_NO_ASK is set; a file the user chose makes the script folder it
  // stands in (the folder above its own, or above its Shared folder for a
  // file of a shared level folder) the only script folder of every later
  // search in the process.
  bool FindSQLFile(std::string& path, std::string& fileName, const char* base, const DBMSTYPE& dbms, uint32_t flags,
                   int from = -1, int to = -1, const char* suffix = nullptr);
  // The script folder a user's answer chose (empty: none yet), and its reset.
  static std::string GetRememberedFolder();
  static void ClearRememberedFolder();

  // The path of a script: <Sql>/<dialect folder>/<base>_<suffix>.sql, or
  // <Sql>/Shared/<base>.sql for a shared one. Empty when a part of the name
  // is not a plain file-name word (letters, digits, "_", "-").
  std::string GetSQLFileName(const DBMSTYPE& dbms, const char* base, bool shared) const;

  // The scripts that create a repository on the dialect, in running order.
  // -1 when a file is missing (the first reported, the missing lookup files
  // counted in GetMissingLookupCount), and the list is then empty.
  int32_t GetCreateList(const DBMSTYPE& dbms, std::vector<tagScript>& list);
  // The scripts that drop a repository of the given level.
  int32_t GetDropList(const DBMSTYPE& dbms, int16_t level, std::vector<tagScript>& list);

  // Runs the creation list with autocommit on and, when every statement
  // succeeded, writes the repository level. 0 success, -1 failure (reported;
  // the first error is kept in GetFirstError).
  int32_t CreateRepository(CQVTr& tr);
  // Runs the drop list of a repository of the given level.
  int32_t DropRepository(CQVTr& tr, int16_t level = REPOSITORY_LEVEL);

  // Runs one script file of the Sql/ folder; a path outside it is refused.
  // 0 every statement succeeded, a positive count of failed statements, or
  // -1 when the file was refused or could not be read.
  int32_t RunScript(CQVTr& tr, const std::string& path);

  // Records the level in the repository's level table as its one current row.
  // 0 success, -1 failure (reported).
  static int32_t SetRepositoryLevel(CQVTr& tr, int16_t level);

  // Whether the connected database is a complete repository of this
  // program's level: one current level row, written only once every
  // creation statement succeeded. 0 when it is, -1 (reported, naming the
  // database as `name`) when not; for an older level the message says how
  // the program updates the database file `name`.
  static int32_t CheckRepository(CQVTr& tr, const std::string& name);

  size_t GetMissingLookupCount() const { return m_nMissingLookups; }
  uint64_t GetStatementCount() const { return m_nStatements; }
  uint64_t GetErrorCount() const { return m_nErrors; }
  // The first failure of the last run or list, empty when there was none.
  const std::string& GetFirstError() const { return m_strFirstError; }

 private:
  // True when the path names a regular file inside the Sql/ folder (links
  // resolved).
  bool IsInsideSqlFolder(const std::string& path) const;
  int32_t RunList(CQVTr& tr, const std::vector<tagScript>& list);
  void Fail(const std::string& text, const char* routine);

  std::string m_strSqlFolder;
  LocateFile m_fnLocate;
  size_t m_nMissingLookups = 0;
  uint64_t m_nStatements = 0;
  uint64_t m_nErrors = 0;
  std::string m_strFirstError;
};
