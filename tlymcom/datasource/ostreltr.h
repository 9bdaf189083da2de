// The system's own connection: an ODBC connection that connects to a
// data-source entry, tells the repository level of the database behind it,
// and answers the program's own questions about scripting schema objects.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "qvcom/odbc/qvtr.h"

struct tagDataSourceEntry;
class OBJECTTYPE;

class COstrelTr : public CQVTr {
 public:
  // Program-defined function ids (ODBC's own go up to 1650).
  static constexpr uint16_t FUNC_TABLE_CHECK_CONSTRAINT = 1651;
  static constexpr uint16_t FUNC_TRIGGER = 1652;
  static constexpr uint16_t FUNC_PROCEDURE = 1653;
  static constexpr uint16_t FUNC_SEQUENCE = 1654;

  // Whether the repository holds object SQL of a kind for a connection's
  // DBMS; installed by the repository pool. Without it the answer is false.
  using ObjectSQLQuery = std::function<bool(const COstrelTr& tr, const OBJECTTYPE& kind)>;
  static void SetObjectSQLQuery(ObjectSQLQuery query);

  COstrelTr() = default;
  COstrelTr(const COstrelTr& o) : CQVTr(o) {}
  COstrelTr& operator=(const COstrelTr& o) {
    CQVTr::operator=(o);
    m_mapProgramFunctions.clear();
    return *this;
  }
  ~COstrelTr() override = default;

  // GetRepositoryLevel's answer for a database with repository tables that
  // is no complete repository: no level written (a creation that did not
  // finish), and not the complete set of tables of an older repository
  // either. It is never used as a repository; it can only be dropped.
  static constexpr int32_t LEVEL_INCOMPLETE = -3;
  // The first level that records itself in ostrel_repository (its rows are
  // keyed by the repository type that came with it): from here on a
  // repository without a written level is an unfinished one.
  static constexpr int32_t FIRST_RECORDED_LEVEL = 111;

  // Connects to the entry: an ODBC return code, or -1 when the entry gives no
  // connection string (already reported; nothing is attempted).
  int16_t ConnectEntry(Natives& natives, const tagDataSourceEntry& entry, void* owner);
  // The repository level of the connected database: the recorded level (a
  // warning says so when the tables show a higher one: the steps after the
  // recorded level are what an update runs again); without a recorded
  // level, the level the tables of a complete older repository show;
  // LEVEL_INCOMPLETE for repository tables that are neither; 0 without
  // repository tables, -1 when not connected. `recorded` and `inferred`
  // receive the two levels found (0 for none).
  int32_t GetRepositoryLevel();
  int32_t GetRepositoryLevel(int32_t& recorded, int32_t& inferred);
  bool IsValidRepository();
  bool IsFunctionSupported(uint16_t functionID) override;

 private:
  // The level of ostrel_repository (which must exist), 0 for none.
  int32_t GetRecordedRepositoryLevel();
  int32_t GetInferredRepositoryLevel();
  bool TableExists(const char* table) { return CheckTableExists(table, true) > 0; }

  std::map<uint16_t, bool> m_mapProgramFunctions;
};
