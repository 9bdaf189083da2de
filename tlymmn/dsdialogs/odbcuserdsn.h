// The user's own ODBC data sources, through the driver manager's calls only:
// the installed drivers, the names already in use, the checks a new data
// source passes, and writing it to the user's odbc.ini. Used where no
// driver-manager program is installed to make a data source with.
#pragma once

#include <string>
#include <utility>
#include <vector>

// What a driver is for: the editor asks for the attributes of its kind.
enum class ODBCDRIVERKIND { SQLITE, POSTGRESQL, MARIADB, OTHER };

struct tagOdbcAttribute {
  std::string m_strKey;
  std::string m_strValue;
};

class COdbcUserDsn {
 public:
  // The longest data-source name the driver manager keeps.
  static constexpr size_t MAX_NAME = 32;

  // The drivers the driver manager lists, in its order.
  static std::vector<std::string> GetInstalledDrivers();
  // Every data source the driver manager lists (the user's and the system's).
  static std::vector<std::string> GetDataSourceNames();
  // The kind of an installed driver, by its name and its library.
  static ODBCDRIVERKIND GetDriverKind(const std::string& driver);
  // The attribute keys of a kind's server, port and database (empty for the
  // others, which take a free list).
  static const char* ServerKey(ODBCDRIVERKIND kind);
  static const char* DefaultPort(ODBCDRIVERKIND kind);

  // Each check answers "" when the value is fine, else why it is not.
  static std::string CheckName(const std::string& name, const std::vector<std::string>& taken);
  static std::string CheckValue(const char* what, const std::string& value);
  static std::string CheckPort(const std::string& port);
  // One attribute after the ones before it (a name of its own, no driver,
  // no secret, a value of one line of text).
  static std::string CheckAttribute(const tagOdbcAttribute& attribute, const std::vector<tagOdbcAttribute>& before);
  // Parses "key=value" lines (blank lines are skipped) onto the end of out,
  // each a name that out does not hold yet.
  static std::string ParseAttributes(const std::string& text, std::vector<tagOdbcAttribute>& out);
  // Whether a key would hold a login's secret.
  static bool IsSecretKey(const std::string& key);

  // Writes the data source to the user's odbc.ini: "" when written, else the
  // driver manager's reason. Nothing is written when a check fails.
  static std::string Write(const std::string& name, const std::string& driver,
                           const std::vector<tagOdbcAttribute>& attributes);
  // One attribute of a user data source as the driver manager reads it.
  static std::string ReadValue(const std::string& name, const std::string& key);
};
