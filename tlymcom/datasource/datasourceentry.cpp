#include "tlymcom/datasource/datasourceentry.h"

#include <cstring>

#include "platform/dataprotect.h"
#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostrelcrypt.h"

const char* const tagDataSourceEntry::EMBEDDED_SWITCHES = "JournalMode=WAL;NoCreat=1";

tagDataSourceEntry::~tagDataSourceEntry() {
  plt::WipeString(m_strUser);
  plt::WipeString(m_strPassword);
}

void tagDataSourceEntry::Clear() {
  m_nEntry = static_cast<uint32_t>(-1);
  m_bReadOnly = false;
  m_bCloseUnusedConnection = true;
  m_nCloseUnusedMinute = static_cast<uint32_t>(-1);
  m_bLimitConnections = false;
  m_nMaxConnections = static_cast<uint32_t>(-1);
  m_bAllowMultActiveStmts = false;
  m_strDSN.clear();
  m_strName.clear();
  m_LogInfo.clear();
  plt::WipeString(m_strUser);
  plt::WipeString(m_strPassword);
  m_strParams.clear();
  m_strDBName.clear();
  m_nTxnIsolation = -1;
}

void tagDataSourceEntry::Copy(const tagDataSourceEntry& o) {
  m_nEntry = o.m_nEntry;
  m_bReadOnly = o.m_bReadOnly;
  m_bCloseUnusedConnection = o.m_bCloseUnusedConnection;
  m_nCloseUnusedMinute = o.m_nCloseUnusedMinute;
  m_bLimitConnections = o.m_bLimitConnections;
  m_nMaxConnections = o.m_nMaxConnections;
  m_bAllowMultActiveStmts = o.m_bAllowMultActiveStmts;
  m_strDSN = o.m_strDSN;
  m_strName = o.m_strName;
  plt::WipeString(m_strUser);
  plt::WipeString(m_strPassword);
  m_strUser = o.m_strUser;
  m_strPassword = o.m_strPassword;
  m_strParams = o.m_strParams;
  m_strDBName = o.m_strDBName;
  m_nTxnIsolation = o.m_nTxnIsolation;
  try {
    m_LogInfo = o.m_LogInfo;
  } catch (...) {
    // Read like an entry without a sealed login.
    m_LogInfo.clear();
    CQVMsg::Get().LogError("Failed data source copy loginfo");
  }
}

bool tagDataSourceEntry::IsEqualExceptCredentials(const tagDataSourceEntry& e) const {
  const uint32_t unset = static_cast<uint32_t>(-1);
  if (m_nEntry != e.m_nEntry || m_bReadOnly != e.m_bReadOnly || m_bCloseUnusedConnection != e.m_bCloseUnusedConnection)
    return false;
  // The dialog shows the effective 10 for an unset value; one-sided on purpose.
  if (m_nCloseUnusedMinute != e.m_nCloseUnusedMinute && !(m_nCloseUnusedMinute == unset && e.m_nCloseUnusedMinute == 10))
    return false;
  if (m_bLimitConnections != e.m_bLimitConnections) return false;
  if (m_bLimitConnections && m_nMaxConnections != e.m_nMaxConnections) return false;
  return m_bAllowMultActiveStmts == e.m_bAllowMultActiveStmts && m_strDSN == e.m_strDSN && m_strName == e.m_strName &&
         m_strParams == e.m_strParams && m_strDBName == e.m_strDBName && m_nTxnIsolation == e.m_nTxnIsolation;
}

const char* tagDataSourceEntry::GetLogInfo(std::string& out) const {
  plt::WipeString(out);
  if (!m_strUser.empty() || !m_strPassword.empty()) out = m_strUser + '\t' + m_strPassword;
  return out.c_str();
}

void tagDataSourceEntry::GetLogInfo(const std::string& text, std::string& user, std::string& password) const {
  plt::WipeString(user);
  plt::WipeString(password);
  std::string_view t(text.c_str());  // up to the first zero byte
  size_t tab = t.find('\t');
  if (tab == std::string_view::npos) {
    user.assign(t);
    return;
  }
  user.assign(t.substr(0, tab));
  std::string_view rest = t.substr(tab + 1);
  password.assign(rest.substr(0, rest.find('\t')));
}

int tagDataSourceEntry::GetLogInfo(std::string& user, std::string& password) const {
  plt::WipeString(user);
  plt::WipeString(password);
  // A single byte is the stored form of an entry without a login.
  if (m_LogInfo.size() <= 1) {
    user = m_strUser;
    password = m_strPassword;
    return 1;
  }
  std::string plain;
  if (COstrelCrypt::Get().Unprotect(plt::AppProfile(), m_LogInfo, plain)) {
    GetLogInfo(plain, user, password);
    plt::WipeString(plain);
    return 1;
  }
  CQVMsg& hub = CQVMsg::Get();
  hub.GetLastError("Unprotect Data", "UnprotectData", 0, "GetLogInfo");
  hub.SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Failed to decrypt %1!s! data source login info", {m_strName}),
                     "Decrypt Login Info", 0, "GetLogInfo");
  return 0;
}

const char* tagDataSourceEntry::GetConnectString(std::string& out) const {
  plt::WipeString(out);
  std::string user, password;
  if (!GetLogInfo(user, password)) return out.c_str();
  // Room for everything up front: growing would leave copies of the password
  // in freed memory.
  out.reserve(m_strDSN.size() + user.size() + password.size() + m_strParams.size() + m_strDBName.size() + 128);

  // Every value from outside goes through ConnectAttr: one that holds a
  // character able to end or open an attribute is braced (a "}" doubled), so
  // a password can never add or replace attributes.
  auto add = [&](const char* key, const std::string& value) {
    if (!out.empty()) out += ';';
    out += CQVTr::ConnectAttr(key, value);
  };
  if (IsEmbedded()) {
    // The embedded repository is an SQLite file: the driver has no logins and
    // reads no braces, so a file name that would need them is refused.
    plt::WipeString(user);
    plt::WipeString(password);
    if (!CQVTr::IsPlainConnectValue(m_strDBName)) {
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::ERR,
          QVFormatMessage("Database file name %1!s! of data source %2!s! contains a character the driver cannot take "
                          "(\";\", \"{\", \"}\" or an edge blank)",
                          {m_strDBName, m_strName}),
          "Connect String", 0, "GetConnectString");
      return out.c_str();
    }
    out = CQVEmbeddedDB::GetConnectString(m_strDBName.c_str());
    // Each switch once: the embedded database's own string may already hold some.
    std::string switches = EMBEDDED_SWITCHES;
    for (size_t start = 0; start < switches.size();) {
      size_t end = switches.find(';', start);
      if (end == std::string::npos) end = switches.size();
      std::string part = switches.substr(start, end - start);
      std::string value;
      if (!qvconnstr::FindAttr(out, part.substr(0, part.find('=')).c_str(), value)) out += ";" + part;
      start = end + 1;
    }
  } else {
    if (!m_strDSN.empty()) add("DSN", m_strDSN);
    if (!user.empty()) add("UID", user);
    // Always after a separator, as the stored form has it.
    if (!password.empty()) {
      std::string attr = CQVTr::ConnectAttr("PWD", password);
      out += ';';
      out += attr;
      plt::WipeString(attr);
    }
    plt::WipeString(user);
    plt::WipeString(password);
  }
  if (!m_strParams.empty()) {
    out += ';';
    out += m_strParams;
  }
  return out.c_str();
}
