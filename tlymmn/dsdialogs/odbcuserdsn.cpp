/*
 * Makes and reads a user's ODBC data sources through the driver manager's installer calls. Nearly
 * all of the work is static and keeps no state, but writing and reading back switch the driver
 * manager to user scope through a guard object that restores the earlier mode. Writing runs the
 * name, driver and attribute checks first, so a refused input leaves odbc.ini untouched. The
 * checks answer with a sentence for the user, and an empty string means the value passed.
 */
#include "tlymmn/dsdialogs/odbcuserdsn.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "qvcom/base/qvutf.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

// Names are compared without regard to ASCII case, so "Sales" and "SALES" count as one data
// source, and "driver" is caught as "Driver".
bool SameDsnName(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

// Steps over whole sequences; a length of 0 marks a malformed or cut-off one. Empty text passes.
bool IsValidUtf8Text(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = qvutf::ValidUtf8SeqLen(s.data() + i, s.size() - i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
// count as control characters. Tab is below 0x20, so it is refused too.
bool HasControlChar(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// A carriage return is trimmed as well, so lines that end in CR LF lose it after being split at
// the LF. Text of blanks alone gives an empty string.
std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (IsBlankChar(s[b]) || s[b] == '\r')) ++b;
  while (e > b && (IsBlankChar(s[e - 1]) || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The characters the driver manager refuses in a data-source name: they
// delimit sections and connection strings.
constexpr const char* kDsnNameForbidden = "[]{}(),;?*=!@\\";

// The driver manager's own words for what it refused.
std::string DsnInstallerError(const char* what) {
  std::string out;
  // Error records are numbered from 1, and the loop stops at the first number that has none. Two
  // texts "a" and "b" after "Failed" give "Failed: a; b"; with no text the result is "Failed.".
  for (WORD i = 1; i <= 8; ++i) {
    DWORD code = 0;
    char text[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD len = 0;
    const RETCODE rc = SQLInstallerError(i, &code, text, sizeof(text), &len);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
    if (text[0]) out += (out.empty() ? "" : "; ") + std::string(text);
  }
  return std::string(what) + (out.empty() ? "." : ": " + out);
}

// Sets the driver manager to the user's file for the scope.
class CUserConfigMode {
 public:
  CUserConfigMode() {
    // If the current mode cannot be read, the destructor falls back to both scopes.
    if (!SQLGetConfigMode(&m_old)) m_old = ODBC_BOTH_DSN;
    SQLSetConfigMode(ODBC_USER_DSN);
  }
  ~CUserConfigMode() { SQLSetConfigMode(m_old); }
  // A copy would restore the mode a second time, possibly in the middle of another scope.
  CUserConfigMode(const CUserConfigMode&) = delete;
  CUserConfigMode& operator=(const CUserConfigMode&) = delete;

 private:
  UWORD m_old = ODBC_BOTH_DSN;
};

// Every name one of the driver manager's listing calls gives, from the first.
template <class F>
std::vector<std::string> ListNames(F next) {
  std::vector<std::string> out;
  SQLHENV env = SQL_NULL_HENV;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
  // The ODBC version has to be set on the environment before any listing call may use it.
  if (QVSqlOk(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    SQLCHAR name[512];
    // The first call asks for the first entry and later ones for the next, until a call does not
    // succeed, which is also how the end of the list shows. A failure midway therefore returns the
    // names gathered so far.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST; QVSqlOk(next(env, direction, name, SQLSMALLINT(sizeof(name))));
         direction = SQL_FETCH_NEXT)
      out.emplace_back(reinterpret_cast<const char*>(name));
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return out;
}

}  // namespace

std::vector<std::string> COdbcUserDsn::GetInstalledDrivers() {
  return ListNames([](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT size) {
    SQLCHAR attributes[2048];
    SQLSMALLINT nameLen = 0, attrLen = 0;
    return SQLDrivers(env, direction, name, size, &nameLen, attributes, sizeof(attributes), &attrLen);
  });
}

std::vector<std::string> COdbcUserDsn::GetDataSourceNames() {
  return ListNames([](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT size) {
    SQLCHAR description[512];
    SQLSMALLINT nameLen = 0, descLen = 0;
    return SQLDataSources(env, direction, name, size, &nameLen, description, sizeof(description), &descLen);
  });
}

ODBCDRIVERKIND COdbcUserDsn::GetDriverKind(const std::string& driver) {
  char library[1024] = {};
  SQLGetPrivateProfileString(driver.c_str(), "Driver", "", library, sizeof(library), "odbcinst.ini");
  // The name is tried before the library, so a driver with a neutral name is still recognised by
  // its file: "Acme" with libmaodbc.so gives MARIADB.
  const std::string words[] = {LowerAscii(driver), LowerAscii(library)};
  for (const std::string& w : words) {
    if (w.find("sqlite") != std::string::npos) return ODBCDRIVERKIND::SQLITE;
    if (w.find("postgres") != std::string::npos || w.find("psql") != std::string::npos)
      return ODBCDRIVERKIND::POSTGRESQL;
    if (w.find("mariadb") != std::string::npos || w.find("mysql") != std::string::npos ||
        w.find("maodbc") != std::string::npos || w.find("myodbc") != std::string::npos)
      return ODBCDRIVERKIND::MARIADB;
  }
  return ODBCDRIVERKIND::OTHER;
}

const char* COdbcUserDsn::ServerKey(ODBCDRIVERKIND kind) {
  switch (kind) {
    case ODBCDRIVERKIND::POSTGRESQL: return "Servername";
    case ODBCDRIVERKIND::MARIADB: return "Server";
    default: return "";
  }
}

const char* COdbcUserDsn::DefaultPort(ODBCDRIVERKIND kind) {
  switch (kind) {
    case ODBCDRIVERKIND::POSTGRESQL: return "5432";
    case ODBCDRIVERKIND::MARIADB: return "3306";
    default: return "";
  }
}

std::string COdbcUserDsn::CheckName(const std::string& name, const std::vector<std::string>& taken) {
  if (TrimBlanks(name).empty()) return "Please enter a name for the data source.";
  if (!IsValidUtf8Text(name)) return "The data source name is not valid UTF-8 text.";
  if (HasControlChar(name)) return "A data source name cannot hold line breaks or other control characters.";
  if (name.find_first_of(kDsnNameForbidden) != std::string::npos)
    return "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\";
  if (TrimBlanks(name) != name) return "A data source name cannot begin or end with a blank.";
  // Counts bytes, not letters: 16 two-byte letters make 32 and pass, 17 make 34 and fail.
  if (name.size() > MAX_NAME)
    return "A data source name can be at most 32 bytes long (a letter outside ASCII takes two or more).";
  if (SameDsnName(name, "ODBC Data Sources") || SameDsnName(name, "ODBC"))
    return "'" + name + "' is a name the driver manager keeps for itself: choose another name.";
  for (const std::string& t : taken)
    if (SameDsnName(t, name)) return "A data source named '" + t + "' already exists: choose another name.";
  return {};
}

std::string COdbcUserDsn::CheckValue(const char* what, const std::string& value) {
  if (!IsValidUtf8Text(value)) return std::string(what) + " is not valid UTF-8 text.";
  if (HasControlChar(value)) return std::string(what) + " cannot hold line breaks or other control characters.";
  return {};
}

std::string COdbcUserDsn::CheckPort(const std::string& port) {
  if (port.empty()) return {};
  // The length limit and digit test come first so that std::stol gets only one to five digits and
  // cannot throw. "70000" passes here and fails the range test; an empty port is accepted as not
  // given.
  const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || std::stol(port) < 1 || std::stol(port) > 65535) return "The port must be a number from 1 to 65535.";
  return {};
}

bool COdbcUserDsn::IsSecretKey(const std::string& key) {
  const std::string k = LowerAscii(key);
  return k == "pwd" || k == "password" || k == "passwd";
}

std::string COdbcUserDsn::ParseAttributes(const std::string& text, std::vector<tagOdbcAttribute>& out) {
  size_t start = 0;
  for (int line = 1; start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string raw = TrimBlanks(text.substr(start, end - start));
    start = end + 1;
    if (raw.empty()) continue;
    const std::string at = "Line " + std::to_string(line) + ": ";
    const size_t eq = raw.find('=');
    if (eq == std::string::npos) return at + "write each attribute as name=value.";
    const tagOdbcAttribute attribute{TrimBlanks(raw.substr(0, eq)), TrimBlanks(raw.substr(eq + 1))};
    if (std::string why = CheckAttribute(attribute, out); !why.empty()) return at + why;
    out.push_back(attribute);
  }
  return {};
}

std::string COdbcUserDsn::CheckAttribute(const tagOdbcAttribute& attribute,
                                         const std::vector<tagOdbcAttribute>& before) {
  const std::string& key = attribute.m_strKey;
  if (key.empty()) return "the attribute has no name.";
  if (!IsValidUtf8Text(key) || HasControlChar(key) || key.find_first_of("[]=;# \t") != std::string::npos)
    return "an attribute name cannot hold blanks, control characters or any of [ ] = ; #";
  if (SameDsnName(key, "Driver")) return "the driver is the one chosen in the Driver list.";
  if (IsSecretKey(key))
    return "passwords are not written to odbc.ini; the program keeps each login sealed with its own data source.";
  for (const tagOdbcAttribute& a : before)
    if (SameDsnName(a.m_strKey, key)) return "'" + key + "' is given twice.";
  return CheckValue("The value", attribute.m_strValue);
}

std::string COdbcUserDsn::Write(const std::string& name, const std::string& driver,
                                const std::vector<tagOdbcAttribute>& attributes) {
  if (std::string why = CheckName(name, GetDataSourceNames()); !why.empty()) return why;
  const std::vector<std::string> drivers = GetInstalledDrivers();
  if (std::find(drivers.begin(), drivers.end(), driver) == drivers.end())
    return "The driver '" + driver + "' is not installed.";
  // Grows as the loop goes, so each attribute is checked for duplicates against those before it.
  std::vector<tagOdbcAttribute> checked;
  for (const tagOdbcAttribute& a : attributes) {
    if (std::string why = CheckAttribute(a, checked); !why.empty()) return why;
    checked.push_back(a);
  }
  // Held until return, so the writes, the error texts and any removal all happen in user scope.
  CUserConfigMode user;
  if (!SQLValidDSN(name.c_str())) return "The driver manager refuses the name '" + name + "'.";
  if (!SQLWriteDSNToIni(name.c_str(), driver.c_str())) return DsnInstallerError("The data source could not be written");
  for (const tagOdbcAttribute& a : attributes) {
    // An empty value is left out of the file; ReadValue gives an empty string for a missing key,
    // so it reads back the same.
    if (a.m_strValue.empty()) continue;
    if (!SQLWritePrivateProfileString(name.c_str(), a.m_strKey.c_str(), a.m_strValue.c_str(), "odbc.ini")) {
      // The reason is collected before the removal, because another installer call replaces the
      // pending error records.
      const std::string why = DsnInstallerError(("Attribute '" + a.m_strKey + "' could not be written").c_str());
      // Half a data source is none: the name was free, so what is there is ours.
      SQLRemoveDSNFromIni(name.c_str());
      return why;
    }
  }
  return {};
}

std::string COdbcUserDsn::ReadValue(const std::string& name, const std::string& key) {
  CUserConfigMode user;
  char value[2048] = {};
  SQLGetPrivateProfileString(name.c_str(), key.c_str(), "", value, sizeof(value), "odbc.ini");
  return value;
}
