// Has the server check one statement without running it, and says plainly
// when it could not: a driver that prepares on the client checks nothing,
// and some statements cannot be compiled apart from running them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQVTr;

enum class SQLCHECK {
  Checked,       // the server compiled the statement and found no fault
  Refused,       // the server refused it (the answer is in the outcome)
  NotCheckable,  // nothing checked it; the outcome says why
};

struct SQLCheckOutcome {
  SQLCHECK result = SQLCHECK::Checked;
  std::string sqlState;  // of a refusal, when the driver gave one
  int32_t nativeError = 0;
  std::string text;  // the server's message, or why the statement was not checked
  // A refusal the dialect's own check has already reported.
  bool reported = false;
};

class CQVSQLCheck {
 public:
  explicit CQVSQLCheck(CQVTr& tr) : m_tr(tr) {}

  SQLCheckOutcome Check(const std::string& sql);

  // A refusal because a table, column, routine or schema is missing: such a
  // statement may need what an earlier statement of its script creates.
  static bool IsMissingObject(const SQLCheckOutcome& o);
  // Names the refusal's message quotes (without qualifiers, lower case).
  static std::vector<std::string> MissingNames(const std::string& message);

 private:
  SQLCheckOutcome CheckSQLite(const std::string& sql);
  SQLCheckOutcome CheckMySQL(const std::string& sql);
  SQLCheckOutcome CheckByPrepare(const std::string& sql);
  // Has the driver prepare and describe the statement.
  SQLCheckOutcome Describe(const std::string& sql);
  // Runs a statement that compiles or prepares without running anything.
  SQLCheckOutcome ExecDirect(const std::string& sql, const std::u16string* param = nullptr);

  CQVTr& m_tr;
};
