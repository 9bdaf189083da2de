#include "tlymcom/datasource/datasourceentry.h"

#include <odbcinst.h>

#include <cctype>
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

namespace {

// The product whose driver the entry reaches, by the name of its driver (the
// Driver attribute, else its data source's): null when the driver's login
// rules are not known here.
const char* DriverProduct(const tagDataSourceEntry& e) {
  std::string driver;
  if (!qvconnstr::FindAttr(e.m_strParams, "DRIVER", driver) && !e.m_strDSN.empty()) {
    char buf[512] = {0};
    SQLGetPrivateProfileString(e.m_strDSN.c_str(), "Driver", "", buf, sizeof buf, "ODBC.INI");
    driver = buf;
  }
  for (char& c : driver) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto has = [&](const char* part) { return driver.find(part) != std::string::npos; };
  if (has("postgres") || has("psql")) return "PostgreSQL";
  if (has("maria") || has("mysql") || has("maodbc") || has("myodbc")) return "MariaDB";
  if (has("sqlite")) return "SQLite";
  return nullptr;
}

bool HasEdgeSpace(const std::string& v) {
  return !v.empty() && (std::isspace(static_cast<unsigned char>(v.front())) ||
                        std::isspace(static_cast<unsigned char>(v.back())));
}

// Whether the product's driver passes the login on exactly as given: the
// PostgreSQL driver keeps the braces a user name with ";", "{", "}" or an
// edge blank is written with, the MariaDB driver drops edge blanks, and the
// SQLite driver reads no braces at all (a braced ";" would end the value
// there and start another attribute). A
// login it would change is refused (reported), never sent as another one.
bool IsLoginCarried(const tagDataSourceEntry& e, const std::string& user, const std::string& password) {
  const char* product = DriverProduct(e);
  if (!product) return true;
  const char* part = nullptr;
  const char* why = nullptr;
  if (std::strcmp(product, "SQLite") == 0) {
    if (!CQVTr::IsPlainConnectValue(user) || !CQVTr::IsPlainConnectValue(password)) {
      part = CQVTr::IsPlainConnectValue(user) ? "password" : "user name";
      why = "it holds \";\", \"{\", \"}\" or an edge blank, and the driver reads no braces";
    }
  } else if (std::strcmp(product, "PostgreSQL") == 0) {
    if (!CQVTr::IsPlainConnectValue(user)) {
      part = "user name";
      why = "it holds \";\", \"{\", \"}\" or an edge blank, and the driver would keep the braces these need";
    }
  } else if (HasEdgeSpace(user) || HasEdgeSpace(password)) {
    part = HasEdgeSpace(user) ? "user name" : "password";
    why = "it begins or ends with a blank, which the driver drops";
  }
  if (!part) return true;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("The %1!s! of data source %2!s! cannot be passed exactly to the %3!s! driver: %4!s!",
                      {part, e.m_strName, product, why}),
      "Connect String", 0, "GetConnectString");
  return false;
}

}  // namespace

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

bool tagDataSourceEntry::IsLoginStorable() const {
  const char* part = nullptr;
  if (m_strUser.find_first_of(std::string("\t\0", 2)) != std::string::npos)
    part = "user name";
  else if (m_strPassword.find_first_of(std::string("\t\0", 2)) != std::string::npos)
    part = "password";
  if (!part) return true;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("The %1!s! of data source %2!s! contains a tab or a zero byte, which a stored login cannot "
                      "hold",
                      {part, m_strName}),
      "Login Info", 0, "IsLoginStorable");
  return false;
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
    if (!IsLoginCarried(*this, user, password)) {
      plt::WipeString(user);
      plt::WipeString(password);
      return out.c_str();
    }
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
