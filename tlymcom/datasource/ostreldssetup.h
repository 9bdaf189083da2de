// The keeper of the configured data sources: each entry in a profile section
// of its own ("DataSources64\<n>"), entry numbers handed out with holes
// reused, the repository entry and the embedded repository entry remembered,
// and every login sealed before it reaches the profile.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/base/qvobject.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymcom/vocab/dsitem.h"

namespace plt {
class Profile;
}

class COstrelDsSetup : public CQVObject {
 public:
  static constexpr const char* REG_SEC_DATASOURCES = "DataSources64";
  static constexpr const char* REG_ENTRY_DS_LASTINDEX = "LastIndex";
  static constexpr const char* REG_ENTRY_DS_EMBED = "EmbeddedRepository";
  static constexpr const char* REG_SEC_UPDATE_REP_CHECK = "DataSources64\\UpdateRepCheck";
  static constexpr const char* REG_ENTRY_DSN = "DSN";
  static constexpr const char* REG_ENTRY_NAME = "Name";
  static constexpr const char* REG_ENTRY_DBNAME = "DBName";
  static constexpr const char* REG_ENTRY_LOGINFO = "LogInfo";
  static constexpr const char* REG_ENTRY_TXN_ISOLATION = "TxnIsolation";
  static constexpr const char* REG_ENTRY_PARAM = "Params";
  static constexpr const char* RE_CONNECTION_READONLY = "ReadOnly";
  static constexpr const char* RE_CLOSE_UNUSED_CONNECTION = "CloseUnusedConnection";
  static constexpr const char* RE_CLOSE_UNUSED_MINUTE = "CloseUnusedMinute";
  static constexpr const char* RE_LIMIT_CONNECTIONS = "LimitConnections";
  static constexpr const char* RE_MAX_CONNECTIONS = "MaxConnections";
  static constexpr const char* RE_ALLOW_MULT_ACTIVE_STMTS = "AllowMultActiveStmts";
  static constexpr const char* RE_MULT_ACTIVE_STMTS_SUPPORTED = "MultActiveStmtsSupported";
  // The repository level this program works with.
  static constexpr uint32_t REPOSITORY_LEVEL = COstrelRepScripts::REPOSITORY_LEVEL;
  static constexpr const char* EMBEDDED_NAME = "<Embedded Repository>";

  // The process-wide setup over the application profile.
  static COstrelDsSetup& Get();
  // Reads the profile's numbers again, as a new start of the program does:
  // for a process that starts the program more than once (its tests).
  void Reload();
  ~COstrelDsSetup() override = default;

  uint32_t AddEntry(tagDataSourceEntry& entry);
  int32_t UpdateEntry(uint32_t number, const tagDataSourceEntry& entry);
  int32_t UpdateEntryName(uint32_t number, const char* name);
  int32_t GetEntry(uint32_t number, tagDataSourceEntry& entry);
  // 0, or -1 when the profile could not be written (reported).
  int32_t DeleteEntry(uint32_t number);
  const char* GetName(std::string& out, uint32_t number) const;
  bool IsReadOnly(uint32_t number) const;
  bool IsCloseUnusedConnection(uint32_t number) const;
  uint32_t GetCloseUnusedMinute(uint32_t number) const;
  bool IsMultActiveStmtsSupported(uint32_t number) const;
  void SetMultActiveStmtsSupported(uint32_t number, bool supported);
  bool ExistsDsName(const char* name, int32_t skip) const;
  size_t GetDataSources(std::vector<DsItem>& out) const;

  int32_t SetRepository(uint32_t number);
  int32_t ResetRepository();
  int32_t GetRepositry() const { return m_nRepository; }
  int32_t GetRepositry(tagDataSourceEntry& entry);
  int32_t GetRepositoryID(uint32_t level) const;
  // 1 a repository of this program's level, 0 connected but not one, -1 no connect.
  int32_t CheckRepository(const tagDataSourceEntry& entry) const;
  // The level of the database the entry reaches (COstrelTr::GetRepositoryLevel,
  // COstrelTr::LEVEL_INCOMPLETE included); -2 when it cannot be connected.
  int32_t GetRepositoryLevel(const tagDataSourceEntry& entry) const;

  // Makes sure the embedded repository entry (and its database file) exists;
  // its number, or -1.
  uint32_t AddEmbeddedEntry(bool& created);
  uint32_t GetEmbeddedDsEntryID() const { return static_cast<uint32_t>(m_nEmbedded); }
  bool IsEmbedded(uint32_t number) const { return m_nEmbedded >= 0 && uint32_t(m_nEmbedded) == number; }
  int ValidateEmbeddedDriver() const { return m_nEmbedded >= 0 ? 1 : 0; }

  // The database file of the embedded repository for the running profile:
  // <user data folder>/tallymatch/ and the file of GetEmbeddedDBFileName.
  static std::string GetEmbeddedDBPath(std::string& folder);
  // "tallymatch.db" for the default profile; otherwise the profile's file
  // name with ".db", the characters the driver's connection string cannot
  // carry written as %XX. One file per profile name, and none the default's.
  static std::string GetEmbeddedDBFileName(const std::string& profile);

  plt::Profile& GetProfile() const { return m_profile; }
  int32_t GetLastIndex() const { return m_nLastIndex; }

 protected:
  explicit COstrelDsSetup(plt::Profile& profile);

  uint32_t AddIndex();
  const char* GetSection(std::string& out, uint64_t number) const;
  const char* GetRepositoryEntry(std::string& out, uint32_t level) const;
  int GetLogInfo(uint32_t number, tagDataSourceEntry& entry);
  int WriteLogInfo(uint32_t number, const tagDataSourceEntry& entry);
  int InitEmbeddedEntry(tagDataSourceEntry& entry);
  // The writes of an entry after its login; false when any failed (reported).
  bool WriteEntryValues(uint32_t number, const tagDataSourceEntry& entry);
  bool WriteInt(const std::string& section, const char* key, int32_t value, const char* routine);

 private:
  plt::Profile& m_profile;
  int32_t m_nLastIndex;
  int32_t m_nRepository;
  int32_t m_nEmbedded;
  // Hands out numbers one at a time.
  std::mutex m_lockIndex;
};
