/*
 * Stores data-source entries in the profile as numbered sections, and remembers which number is
 * the repository and which the embedded database. A number counts as taken while its section has a
 * name, so adding, listing and deleting all turn on that one value. The last index, the repository
 * and the embedded number are also held in members, which change only after the profile has
 * accepted the write. Logins are sealed before they are stored and are read back still sealed. The
 * embedded entry is built from a path under the user's data folder, and its SQLite file is created
 * when missing.
 */
#include "tlymcom/datasource/ostreldssetup.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/dataprotect.h"
#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/datasource/ostrelcrypt.h"
#include "tlymcom/datasource/ostreltr.h"

namespace fs = std::filesystem;

namespace {

// A write the profile refused leaves errno as the file operation left it, or
// unset; the report needs a reason either way.
void EnsureErrno() {
  if (errno == 0) errno = EIO;
}

}  // namespace

COstrelDsSetup& COstrelDsSetup::Get() {
  static COstrelDsSetup instance(plt::AppProfile());
  return instance;
}

COstrelDsSetup::COstrelDsSetup(plt::Profile& profile) : m_profile(profile) { Reload(); }

// -1 stands for none in all three numbers. With a last index of -1 the loops from 0 up to it do
// not run, so an empty profile needs no special case.
void COstrelDsSetup::Reload() {
  m_nLastIndex = m_profile.GetInt(REG_SEC_DATASOURCES, REG_ENTRY_DS_LASTINDEX, -1);
  std::string key;
  m_nRepository = m_profile.GetInt(REG_SEC_DATASOURCES, GetRepositoryEntry(key, REPOSITORY_LEVEL), -1);
  m_nEmbedded = m_profile.GetInt(REG_SEC_DATASOURCES, REG_ENTRY_DS_EMBED, -1);
}

// The returned pointer belongs to out and holds only until that string changes. Number 3 gives the
// data-sources section name, a backslash and 3.
const char* COstrelDsSetup::GetSection(std::string& out, uint64_t number) const {
  out = std::string(REG_SEC_DATASOURCES) + "\\" + std::to_string(number);
  return out.c_str();
}

const char* COstrelDsSetup::GetRepositoryEntry(std::string& out, uint32_t level) const {
  out = "Repository" + std::to_string(level);
  return out.c_str();
}

// errno is cleared first, so that an error left by some earlier call is not reported as the reason
// for this one. Callers change their cached number only when this returns true.
bool COstrelDsSetup::WriteInt(const std::string& section, const char* key, int32_t value, const char* routine) {
  errno = 0;
  if (m_profile.WriteInt(section, key, value)) return true;
  EnsureErrno();
  CQVMsg::Get().GetLastError("Write Data Source", (section + "\\" + key).c_str(), 0, routine);
  return false;
}

// Gives the lowest free number; the caller must hold m_lockIndex. With a last index of 4 and
// section 2 unnamed it returns 2 and writes nothing; with 0 to 4 all named it stores 5 as the last
// index and returns 5.
uint32_t COstrelDsSetup::AddIndex() {
  std::string section, name;
  for (int32_t n = 0; n <= m_nLastIndex; ++n)
    if (m_profile.GetString(GetSection(section, uint32_t(n)), REG_ENTRY_NAME, "").empty()) return uint32_t(n);
  if (!WriteInt(REG_SEC_DATASOURCES, REG_ENTRY_DS_LASTINDEX, m_nLastIndex + 1, "AddIndex"))
    return static_cast<uint32_t>(-1);
  return uint32_t(++m_nLastIndex);
}

uint32_t COstrelDsSetup::AddEntry(tagDataSourceEntry& entry) {
  if (!entry.IsLoginStorable()) return static_cast<uint32_t>(-1);
  // A number is taken once its section has a name: until the entry is
  // written, another caller would be given the same free number.
  std::lock_guard g(m_lockIndex);
  uint32_t number = AddIndex();
  if (number == static_cast<uint32_t>(-1)) return number;
  entry.m_nEntry = number;
  // A failed write leaves the section without a name: its number is free again.
  if (!WriteLogInfo(number, entry) || !WriteEntryValues(number, entry)) return static_cast<uint32_t>(-1);
  return number;
}

// The number passed in decides which section is written; entry.m_nEntry is not looked at.
int32_t COstrelDsSetup::UpdateEntry(uint32_t number, const tagDataSourceEntry& entry) {
  if (!entry.IsLoginStorable()) return -1;
  if (!WriteLogInfo(number, entry) || !WriteEntryValues(number, entry)) return -1;
  return 0;
}

bool COstrelDsSetup::WriteEntryValues(uint32_t number, const tagDataSourceEntry& e) {
  std::string s;
  GetSection(s, number);
  errno = 0;
  // One replacement of the file for the whole entry: all of it or nothing.
  using V = plt::Profile::Value;
  // Flags are stored as 1 or 0 because the readers accept only 1 as set. The unsigned minute and
  // connection counts go through int32_t, so 0xFFFFFFFF is stored as -1 and GetEntry turns it back
  // into the same value.
  bool ok = m_profile.WriteValues(
      s, {V::String(REG_ENTRY_DSN, e.m_strDSN), V::String(REG_ENTRY_NAME, e.m_strName),
          V::String(REG_ENTRY_DBNAME, e.m_strDBName), V::Int(RE_CONNECTION_READONLY, e.m_bReadOnly ? 1 : 0),
          V::Int(RE_CLOSE_UNUSED_CONNECTION, e.m_bCloseUnusedConnection ? 1 : 0),
          V::Int(RE_CLOSE_UNUSED_MINUTE, static_cast<int32_t>(e.m_nCloseUnusedMinute)),
          V::Int(RE_LIMIT_CONNECTIONS, e.m_bLimitConnections ? 1 : 0),
          V::Int(RE_MAX_CONNECTIONS, static_cast<int32_t>(e.m_nMaxConnections)),
          V::Int(RE_ALLOW_MULT_ACTIVE_STMTS, e.m_bAllowMultActiveStmts ? 1 : 0),
          V::Int(REG_ENTRY_TXN_ISOLATION, e.m_nTxnIsolation), V::String(REG_ENTRY_PARAM, e.m_strParams)});
  if (!ok) {
    EnsureErrno();
    CQVMsg::Get().GetLastError("Write Data Source", QVFormatMessage("data source %1!s!", {e.m_strName}).c_str(), 0,
                               "WriteEntry");
  }
  return ok;
}

// A null or empty name frees the number: AddIndex may then hand it out and GetDataSources no
// longer lists it.
int32_t COstrelDsSetup::UpdateEntryName(uint32_t number, const char* name) {
  std::string s;
  errno = 0;
  if (m_profile.WriteString(GetSection(s, number), REG_ENTRY_NAME, name ? name : "")) return 0;
  EnsureErrno();
  CQVMsg::Get().GetLastError("Write Data Source", s.c_str(), 0, "UpdateEntryName");
  return -1;
}

// Returns 1 or 0, not the 0 or -1 of the neighbouring methods. The blob is handed over as stored,
// without opening it. An entry with no login still holds one zero byte, so a missing or empty
// value counts as a failure.
int COstrelDsSetup::GetLogInfo(uint32_t number, tagDataSourceEntry& entry) {
  entry.m_LogInfo.clear();
  std::string s;
  errno = 0;
  if (!m_profile.GetBinary(GetSection(s, number), REG_ENTRY_LOGINFO, entry.m_LogInfo) || entry.m_LogInfo.empty()) {
    entry.m_LogInfo.clear();
    if (errno == 0) errno = ENOENT;
    CQVMsg::Get().GetLastError("Get Loginfo", "GetLogInfo", 0, "GetLogInfo");
    return 0;
  }
  return 1;
}

int COstrelDsSetup::WriteLogInfo(uint32_t number, const tagDataSourceEntry& entry) {
  std::string text;
  entry.GetLogInfo(text);
  std::vector<uint8_t> blob;
  if (text.empty()) {
    blob.push_back(0);  // no login: the lone terminating zero, not sealed
  } else {
    // The terminating zero is sealed along with the text, so it is part of what opening the blob
    // gives back.
    text.push_back('\0');
    bool sealed = COstrelCrypt::Get().Protect(m_profile, text, blob);
    // Wiped before the outcome is tested, so the failure path does not leave the plain login in
    // this string either.
    plt::WipeString(text);
    if (!sealed) {
      EnsureErrno();
      CQVMsg::Get().GetLastError("Protect Data", "ProtectData", 0, "WriteLogInfo");
      return 0;
    }
  }
  std::string s;
  errno = 0;
  if (!m_profile.WriteBinary(GetSection(s, number), REG_ENTRY_LOGINFO, blob)) {
    EnsureErrno();
    CQVMsg::Get().GetLastError("Write LogInfo", "WriteLogInfo", 0, "WriteLogInfo");
    return 0;
  }
  return 1;
}

int32_t COstrelDsSetup::GetEntry(uint32_t number, tagDataSourceEntry& e) {
  std::string s;
  GetSection(s, number);
  e.m_nEntry = number;
  e.m_strDSN = m_profile.GetString(s, REG_ENTRY_DSN, "");
  e.m_strName = m_profile.GetString(s, REG_ENTRY_NAME, "");
  e.m_strDBName = m_profile.GetString(s, REG_ENTRY_DBNAME, "");
  e.m_nTxnIsolation = m_profile.GetInt(s, REG_ENTRY_TXN_ISOLATION, -1);
  e.m_strParams = m_profile.GetString(s, REG_ENTRY_PARAM, "");
  // Without a stored login the entry is refused. The fields read above are filled by then, while
  // those below keep what the caller had in them.
  if (!GetLogInfo(number, e)) return -1;
  e.m_bReadOnly = m_profile.GetInt(s, RE_CONNECTION_READONLY, 0) == 1;
  // A missing key means on for this flag, and off for the other flags of the entry.
  e.m_bCloseUnusedConnection = m_profile.GetInt(s, RE_CLOSE_UNUSED_CONNECTION, 1) == 1;
  e.m_nCloseUnusedMinute = static_cast<uint32_t>(m_profile.GetInt(s, RE_CLOSE_UNUSED_MINUTE, -1));
  e.m_bLimitConnections = m_profile.GetInt(s, RE_LIMIT_CONNECTIONS, 0) == 1;
  e.m_nMaxConnections = static_cast<uint32_t>(m_profile.GetInt(s, RE_MAX_CONNECTIONS, -1));
  e.m_bAllowMultActiveStmts = m_profile.GetInt(s, RE_ALLOW_MULT_ACTIVE_STMTS, 0) == 1;
  return 0;
}

int32_t COstrelDsSetup::DeleteEntry(uint32_t number) {
  std::string s;
  errno = 0;
  if (!m_profile.DeleteSection(GetSection(s, number))) {
    EnsureErrno();
    CQVMsg::Get().GetLastError("Delete Data Source", s.c_str(), 0, "DeleteEntry");
    return -1;
  }
  int32_t result = 0;
  {
    std::lock_guard g(m_lockIndex);
    // The index drops by one step only, even if lower numbers are free too. Deleting 5 while 4 is
    // already free leaves a last index of 4, and AddIndex still finds 4 by its missing name. A
    // deletion further down leaves a gap and does not touch the index.
    if (m_nLastIndex >= 0 && number == uint32_t(m_nLastIndex)) {
      if (WriteInt(REG_SEC_DATASOURCES, REG_ENTRY_DS_LASTINDEX, m_nLastIndex - 1, "DeleteEntry"))
        --m_nLastIndex;
      else
        result = -1;
    }
  }
  // The repository mark goes with its entry; otherwise the next entry given this number would be
  // taken for the repository.
  if (m_nRepository >= 0 && number == uint32_t(m_nRepository)) ResetRepository();
  // The number will be handed out again: it must not stay marked as the
  // embedded repository.
  if (IsEmbedded(number)) {
    errno = 0;
    if (m_profile.DeleteValue(REG_SEC_DATASOURCES, REG_ENTRY_DS_EMBED)) {
      m_nEmbedded = -1;
    } else {
      EnsureErrno();
      CQVMsg::Get().GetLastError("Delete Data Source", REG_ENTRY_DS_EMBED, 0, "DeleteEntry");
      result = -1;
    }
  }
  return result;
}

// An unused number gives an empty string, which is how GetDataSources and ExistsDsName recognise a
// gap.
const char* COstrelDsSetup::GetName(std::string& out, uint32_t number) const {
  std::string s;
  out = m_profile.GetString(GetSection(s, number), REG_ENTRY_NAME, "");
  return out.c_str();
}

bool COstrelDsSetup::IsReadOnly(uint32_t number) const {
  std::string s;
  return m_profile.GetInt(GetSection(s, number), RE_CONNECTION_READONLY, 0) == 1;
}

bool COstrelDsSetup::IsCloseUnusedConnection(uint32_t number) const {
  std::string s;
  return m_profile.GetInt(GetSection(s, number), RE_CLOSE_UNUSED_CONNECTION, 1) == 1;
}

// With nothing stored the result is 0xFFFFFFFF, the -1 default seen as unsigned.
uint32_t COstrelDsSetup::GetCloseUnusedMinute(uint32_t number) const {
  std::string s;
  return static_cast<uint32_t>(m_profile.GetInt(GetSection(s, number), RE_CLOSE_UNUSED_MINUTE, -1));
}

// Support is assumed until SetMultActiveStmtsSupported has stored otherwise. This key is separate
// from the entry's own allow setting, and WriteEntryValues does not write it.
bool COstrelDsSetup::IsMultActiveStmtsSupported(uint32_t number) const {
  std::string s;
  return m_profile.GetInt(GetSection(s, number), RE_MULT_ACTIVE_STMTS_SUPPORTED, 1) == 1;
}

void COstrelDsSetup::SetMultActiveStmtsSupported(uint32_t number, bool supported) {
  std::string s;
  WriteInt(GetSection(s, number), RE_MULT_ACTIVE_STMTS_SUPPORTED, supported ? 1 : 0, "SetMultActiveStmtsSupported");
}

// The comparison ignores case. skip is the number of an entry that may keep its own name; a
// negative value skips none, as the numbers start at 0.
bool COstrelDsSetup::ExistsDsName(const char* name, int32_t skip) const {
  std::string s, other;
  for (int32_t n = 0; n <= m_nLastIndex; ++n) {
    if (n == skip) continue;
    GetName(other, uint32_t(n));
    if (!other.empty() && strcasecmp(other.c_str(), name ? name : "") == 0) return true;
  }
  return false;
}

// Items are appended: what the caller already had in out is sorted in with them and counted in the
// result.
size_t COstrelDsSetup::GetDataSources(std::vector<DsItem>& out) const {
  std::string name;
  for (int32_t n = 0; n <= m_nLastIndex; ++n)
    if (*GetName(name, uint32_t(n))) out.emplace_back(name, n);
  std::sort(out.begin(), out.end());
  return out.size();
}

int32_t COstrelDsSetup::SetRepository(uint32_t number) {
  if (static_cast<int32_t>(number) == m_nRepository) return 0;
  std::string key;
  if (!WriteInt(REG_SEC_DATASOURCES, GetRepositoryEntry(key, REPOSITORY_LEVEL), static_cast<int32_t>(number),
                "SetRepository"))
    return -1;
  m_nRepository = static_cast<int32_t>(number);
  return 0;
}

int32_t COstrelDsSetup::ResetRepository() {
  std::string key;
  errno = 0;
  if (!m_profile.DeleteValue(REG_SEC_DATASOURCES, GetRepositoryEntry(key, REPOSITORY_LEVEL))) {
    EnsureErrno();
    CQVMsg::Get().GetLastError("Write Data Source", key.c_str(), 0, "ResetRepository");
    return -1;
  }
  m_nRepository = -1;
  return 0;
}

// -1 means either that no repository is set or that its entry could not be read.
int32_t COstrelDsSetup::GetRepositry(tagDataSourceEntry& entry) {
  if (m_nRepository < 0) return -1;
  return GetEntry(uint32_t(m_nRepository), entry);
}

// Read from the profile each time, since the cached number covers REPOSITORY_LEVEL only.
int32_t COstrelDsSetup::GetRepositoryID(uint32_t level) const {
  std::string key;
  return m_profile.GetInt(REG_SEC_DATASOURCES, GetRepositoryEntry(key, level), -1);
}

// Tries the entry on a temporary connection: 1 when its level is at least REPOSITORY_LEVEL, 0 when
// it connects but falls short, -1 when it cannot connect.
int32_t COstrelDsSetup::CheckRepository(const tagDataSourceEntry& entry) const {
  COstrelTr tr;
  CQVTr::Natives natives;
  int16_t rc = tr.ConnectEntry(natives, entry, nullptr);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return -1;
  int32_t result = tr.IsConnected() && tr.GetRepositoryLevel() >= int32_t(REPOSITORY_LEVEL) ? 1 : 0;
  tr.Disconnect();
  return result;
}

// -2 means the connection failed; otherwise the level is passed on as reported, without comparing
// it to REPOSITORY_LEVEL.
int32_t COstrelDsSetup::GetRepositoryLevel(const tagDataSourceEntry& entry) const {
  COstrelTr tr;
  CQVTr::Natives natives;
  int16_t rc = tr.ConnectEntry(natives, entry, nullptr);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return -2;
  int32_t level = tr.GetRepositoryLevel();
  tr.Disconnect();
  return level;
}

// An empty variable counts as unset. With XDG_DATA_HOME at /data the folder is /data/tallymatch,
// and the default profile's file in it is tallymatch.db. With neither variable set, both folder
// and result are empty, which InitEmbeddedEntry turns into -1.
std::string COstrelDsSetup::GetEmbeddedDBPath(std::string& folder) {
  folder.clear();
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    base = data;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "share";
  else
    return {};
  folder = (base / "tallymatch").string();
  // The profile name becomes part of a file name: made safe as the profile's own file name is.
  std::string profile = plt::GetAppProfileName();
  // A profile named by the command-line object takes the place of the application's own.
  if (const COstrelCmdLine* cmd = COstrelCmdLine::Get()) profile = cmd->GetProfileName();
  return (fs::path(folder) / GetEmbeddedDBFileName(profile)).string();
}

std::string COstrelDsSetup::GetEmbeddedDBFileName(const std::string& profile) {
  static const char kDefault[] = "tallymatch";
  if (profile == COstrelCmdLine::DEFAULT_PROFILE) return QVFormatMessage("%1!s!.db", {kDefault});
  // As the profile's own file, with what the driver's connection string
  // cannot carry escaped too.
  std::string stem = plt::Profile::FileStemOf(profile, " ;{}");
  // The one name whose file would be the default profile's.
  if (stem == kDefault) stem = "%74" + stem.substr(1);
  return QVFormatMessage("%1!s!.db", {stem});
}

int COstrelDsSetup::InitEmbeddedEntry(tagDataSourceEntry& entry) {
  std::string folder;
  std::string path = GetEmbeddedDBPath(folder);
  if (path.empty()) return -1;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    // The error arrives in ec, so it is copied to errno for the report. A folder that already
    // exists is not an error.
    errno = ec.value();
    CQVMsg::Get().GetLastError("Create user's app data tallymatch folder", folder.c_str(), 0, "InitEmbeddedEntry");
  }
  entry.m_strName = EMBEDDED_NAME;
  entry.m_strDSN.clear();
  // The SQLite file has no logins; the administrator settings are kept for
  // the entry's sake only, and no password is built in.
  entry.m_strUser = CQVEmbeddedDB::GetUserID();
  entry.m_strPassword = CQVEmbeddedDB::GetPassword();
  entry.m_strDBName = path;
  entry.m_strParams.clear();
  return 1;
}

// Returns the existing embedded entry if one is marked. created becomes true only when this call
// made the database file and also stored the entry and its mark; a file found on disk is taken
// over with created left false.
uint32_t COstrelDsSetup::AddEmbeddedEntry(bool& created) {
  created = false;
  if (m_nEmbedded != -1) return static_cast<uint32_t>(m_nEmbedded);
  tagDataSourceEntry entry;
  if (InitEmbeddedEntry(entry) != 1) return static_cast<uint32_t>(-1);
  std::error_code ec;
  bool madeFile = false;
  if (!fs::exists(entry.m_strDBName, ec)) {
    // Reported by the creation itself.
    if (QVSqlFailed(CQVEmbeddedDB::CreateDatabase(entry.m_strDBName.c_str(), 4096)))
      return static_cast<uint32_t>(-1);
    madeFile = true;
  }
  uint32_t number = AddEntry(entry);
  if (number == static_cast<uint32_t>(-1)) return number;
  if (!WriteInt(REG_SEC_DATASOURCES, REG_ENTRY_DS_EMBED, static_cast<int32_t>(number), "AddEmbeddedEntry")) {
    // Unmarked, the entry would be added again at every start.
    DeleteEntry(number);
    return static_cast<uint32_t>(-1);
  }
  m_nEmbedded = static_cast<int32_t>(number);
  created = madeFile;
  return number;
}
