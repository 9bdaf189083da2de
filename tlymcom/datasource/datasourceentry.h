// One configured data source: which ODBC data source (or which embedded
// repository file) to reach, with which login, isolation, extra connection
// attributes and pooling switches. A plain value: the setup stores it, the
// pools and the connection test copy it.
//
// The login is kept sealed (LogInfo) as the profile holds it; the plain User
// and Password are set only by code that builds an entry and are wiped when
// the entry lets go of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tagDataSourceEntry {
  // Keys added to the embedded repository's connection string (the SQLite
  // driver), which itself asks for foreign keys: readers and a writer on other
  // connections not blocking each other, and a missing file refused instead
  // of created empty.
  static const char* const EMBEDDED_SWITCHES;

  uint32_t m_nEntry;
  bool m_bReadOnly;
  bool m_bCloseUnusedConnection;
  uint32_t m_nCloseUnusedMinute;
  bool m_bLimitConnections;
  uint32_t m_nMaxConnections;
  bool m_bAllowMultActiveStmts;
  std::string m_strDSN;
  std::string m_strName;
  std::vector<uint8_t> m_LogInfo;
  std::string m_strUser;
  std::string m_strPassword;
  std::string m_strParams;
  std::string m_strDBName;
  int32_t m_nTxnIsolation;

  tagDataSourceEntry() { Clear(); }
  tagDataSourceEntry(const tagDataSourceEntry& o) { Copy(o); }
  tagDataSourceEntry& operator=(const tagDataSourceEntry& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  ~tagDataSourceEntry();

  void Clear();
  void Copy(const tagDataSourceEntry& o);

  bool IsValid() const { return m_nEntry != static_cast<uint32_t>(-1); }
  bool IsEmbedded() const { return !m_strDBName.empty(); }
  bool IsLimitConnections() const { return m_bLimitConnections; }
  uint32_t GetMaxConnections() const { return m_bLimitConnections ? m_nMaxConnections : static_cast<uint32_t>(-1); }
  uint32_t GetEffectiveCloseUnusedMinute() const {
    return m_nCloseUnusedMinute == static_cast<uint32_t>(-1) ? 10 : m_nCloseUnusedMinute;
  }
  uint32_t GetEffectiveLimitConnectionsMax() const {
    return m_nMaxConnections == static_cast<uint32_t>(-1) ? 10 : m_nMaxConnections;
  }
  // Whether anything but the login differs; this entry is the stored one.
  bool IsEqualExceptCredentials(const tagDataSourceEntry& edited) const;

  // The ODBC connection string; empty when the entry cannot be connected (the
  // reason has been reported). It holds the password in clear: callers wipe
  // it as soon as the connect has returned.
  const char* GetConnectString(std::string& out) const;

  // The login text that gets sealed: User, TAB, Password; empty when both are.
  const char* GetLogInfo(std::string& out) const;
  // Whether the plain user name and password survive that text whole: a TAB
  // or a zero byte in either would cut it. False when not (reported).
  bool IsLoginStorable() const;
  // Splits opened login text (up to its first zero byte) into user and password.
  void GetLogInfo(const std::string& text, std::string& user, std::string& password) const;
  // The entry's login: opened from LogInfo when that holds a sealed login,
  // else the plain fields. 0, with both outputs empty, when it cannot be
  // opened (reported).
  int GetLogInfo(std::string& user, std::string& password) const;
};
