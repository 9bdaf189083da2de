// SQL literals read back by the databases they are written for, through ODBC.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "qvcom/qvgettext.h"
#include "qvcom/tests/textcapture.h"

// POSIX leaves this declaration to the program. It passes the test's own environment on to the
// server process.
extern char** environ;

namespace {

// One ODBC connection: Connect comes first, then any number of Select calls. A failed call leaves
// its reason in error when the driver supplies one.
struct Odbc {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  std::string error;

  bool Connect(const std::string& cs) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The version must be set before a connection handle is allocated, otherwise ODBC refuses the
    // allocation.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // Without a prompt, an incomplete connection string fails here instead of opening a dialog.
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                    SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) Diag(SQL_HANDLE_DBC, dbc);
    return SQL_SUCCEEDED(rc);
  }
  void Diag(SQLSMALLINT type, SQLHANDLE h) {
    // A SQLSTATE has five characters, plus one for the terminator.
    SQLCHAR state[6], msg[512];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len)))
      error = std::string((char*)state) + " " + (char*)msg;
  }
  // The bytes of the one value that `SELECT <literal>` returns.
  bool Select(const std::string& literal, std::string& value) {
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    std::string sql = "SELECT " + literal;
    bool ok = SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(st));
    value.clear();
    if (ok) {
      char buf[8192];
      SQLLEN ind = 0;
      // Fetched as binary, so the value is compared byte for byte and zero characters survive. A
      // database NULL gives a negative indicator and counts as a failure.
      ok = SQL_SUCCEEDED(SQLGetData(st, 1, SQL_C_BINARY, buf, sizeof buf, &ind)) && ind >= 0;
      if (ok) value.assign(buf, static_cast<size_t>(ind));
    } else {
      // Has to run before the statement is freed, because the diagnostics belong to its handle.
      Diag(SQL_HANDLE_STMT, st);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
  }
  ~Odbc() {
    // A connected handle cannot be freed, so the disconnect comes first, and the environment goes
    // last.
    if (dbc) SQLDisconnect(dbc), SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

// Texts that could end a quoted literal early or change inside it, such as a backslash right
// before the closing quote. The list is built once and shared, so a caller that wants more entries
// copies it.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> v = {
      "O'Brien", "''", "back\\slash", "\\'", "end\\", "\\\\'; DROP TABLE x; --", "caf\xC3\xA9 \xF0\x9F\x98\x80",
      "line\nbreak\r\n", "percent % and _",
  };
  return v;
}

std::string Literal(const std::string& text, uint32_t flags, int32_t& rc) {
  GETTEXT gt(16384, 0);
  // The length is passed along, so a zero character inside the text does not end it.
  gt.SetBuf(text.data(), static_cast<SQLLEN>(text.size()));
  std::ostringstream os;
  rc = gt.WriteSQLLiteral(os, "'", "'", flags);
  return os.str();
}

// A private MariaDB server in a temporary folder, stopped by its process id.
class MariaDB {
 public:
  bool Start(std::string& why) {
    char tmpl[] = "/tmp/tlymariaXXXXXX";
    if (!mkdtemp(tmpl)) return why = "mkdtemp", false;
    // Stored only once the folder exists, so the destructor never deletes by a name that was not
    // created.
    dir_ = tmpl;
    std::string install = "mariadb-install-db --user=root --datadir=" + dir_ +
                          "/data --auth-root-authentication-method=normal --skip-test-db > " + dir_ +
                          "/install.log 2>&1";
    if (std::system(install.c_str()) != 0) return why = "mariadb-install-db failed", false;
    // Reached through its socket only, so no port can clash with another server.
    std::string datadir = "--datadir=" + dir_ + "/data", sock = "--socket=" + dir_ + "/sock",
                log = "--log-error=" + dir_ + "/err.log";
    // The array borrows its pointers from the strings above, which have to live until the spawn
    // call returns.
    const char* argv[] = {"mariadbd", "--no-defaults", "--user=root", datadir.c_str(), sock.c_str(),
                          "--skip-networking", log.c_str(), nullptr};
    if (posix_spawnp(&pid_, "mariadbd", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      return why = "mariadbd did not start", false;
    std::string create = "mariadb --no-defaults --socket=" + dir_ +
                         "/sock -uroot -e \"CREATE DATABASE tly; CREATE USER 'tly'@'localhost' IDENTIFIED BY "
                         "'tlypw'; GRANT ALL ON tly.* TO 'tly'@'localhost';\" > /dev/null 2>&1";
    // Creating the database doubles as the probe for readiness: it fails until the server accepts
    // connections. 120 tries at 250 ms allow about 30 seconds, not counting the attempts
    // themselves.
    for (int i = 0; i < 120; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (std::system(create.c_str()) == 0) return true;
    }
    return why = "mariadbd did not answer", false;
  }
  std::string ConnStr() const {
    return "Driver=MariaDB Unicode;Server=localhost;Socket=" + dir_ + "/sock;Database=tly;Uid=tly;Pwd=tlypw";
  }
  ~MariaDB() {
    // The id starts at -1, and kill with -1 would address every process the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waits until the server is gone, so it no longer writes into the folder that is removed
      // next.
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
};

}  // namespace

TEST(SqlLiteralReadBack, SQLite) {
  // Declared before the connection and so destroyed after it: the file goes only once the database
  // is closed.
  TempFile db(".db");
  Odbc odbc;
  ASSERT_TRUE(odbc.Connect("Driver=SQLite3;Database=" + db.path)) << odbc.error;
  for (const auto& text : Texts()) {
    int32_t rc = 0;
    std::string lit = Literal(text, 0, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(odbc.Select(lit, back)) << lit << ": " << odbc.error;
    EXPECT_EQ(back, text) << lit;
  }
  // A zero character cannot stand in a plain literal: refused, not cut short.
  CaptureLog log;
  int32_t rc = 0;
  // The explicit length 3 keeps the zero and the "b"; a plain C string would end after "a".
  EXPECT_EQ(Literal(std::string("a\0b", 3), 0, rc), "");
  EXPECT_EQ(rc, -1);
}

TEST(SqlLiteralReadBack, MariaDB) {
  MariaDB server;
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  Odbc odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnStr())) << odbc.error;
  std::vector<std::string> texts = Texts();
  // 3 + 1 + 6 characters. With the backslash escape a zero character can be written, so this text
  // is accepted here.
  texts.push_back(std::string("nul\0inside", 10));
  for (const auto& text : texts) {
    int32_t rc = 0;
    std::string lit = Literal(text, GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(odbc.Select(lit, back)) << lit << ": " << odbc.error;
    EXPECT_EQ(back, text) << lit;
  }
  // Without the escape a backslash changes the value (or breaks the literal).
  int32_t rc = 0;
  std::string back;
  bool ok = odbc.Select(Literal("back\\slash", 0, rc), back);
  // Either outcome will do: the query fails, or MariaDB reads \s as a plain s and returns
  // "backslash".
  EXPECT_FALSE(ok && back == "back\\slash");
}
