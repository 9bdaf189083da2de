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

  // Connects to the entry: an ODBC return code, or -1 when the entry gives no
  // connection string (already reported; nothing is attempted).
  int16_t ConnectEntry(Natives& natives, const tagDataSourceEntry& entry, void* owner);
  // The repository level of the connected database: the recorded level, or
  // the one its tables show when that is higher or nothing is recorded; 0
  // without repository tables, -1 when not connected.
  int32_t GetRepositoryLevel();
  bool IsValidRepository();
  bool IsFunctionSupported(uint16_t functionID) override;

 private:
  int32_t GetRecordedRepositoryLevel();
  int32_t GetInferredRepositoryLevel();
  bool TableExists(const char* table) { return CheckTableExists(table, true) > 0; }

  std::map<uint16_t, bool> m_mapProgramFunctions;
};
