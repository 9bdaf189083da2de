// Scripts split here and run statement by statement on real databases must
// create what they say. Statements are run with plain ODBC calls.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tlympt/qvsqlfile.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

namespace fs = std::filesystem;

class Odbc {
 public:
  ~Odbc() {
    if (m_dbc) {
      SQLDisconnect(m_dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
  }
  bool Connect(const std::string& conn) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    WString w = W(conn);
    SQLRETURN rc = SQLDriverConnectW(m_dbc, nullptr, reinterpret_cast<SQLWCHAR*>(w.data()),
                                     static_cast<SQLSMALLINT>(w.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) m_error = Diag(SQL_HANDLE_DBC, m_dbc);
    return SQL_SUCCEEDED(rc);
  }
  // Runs one statement given as UTF-16; false with the driver's message.
  bool Exec(const WString& sql) {
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st);
    WString copy = sql;
    SQLRETURN rc = SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(copy.data()), static_cast<SQLINTEGER>(copy.size()));
    bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    if (!ok) m_error = Diag(SQL_HANDLE_STMT, st);
    // Drain results so procedures that return rows leave the connection free.
    while (ok && SQLMoreResults(st) == SQL_SUCCESS) {
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
  }
  bool Exec(const std::string& sql) { return Exec(W(sql)); }
  // First column of the first row as text; "<none>" when there is no row.
  std::string Query(const std::string& sql) {
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st);
    WString w = W(sql);
    std::string out = "<error>";
    if (SQL_SUCCEEDED(SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(w.data()), static_cast<SQLINTEGER>(w.size())))) {
      if (SQL_SUCCEEDED(SQLFetch(st))) {
        SQLWCHAR buf[512];
        SQLLEN ind = 0;
        SQLGetData(st, 1, SQL_C_WCHAR, buf, sizeof buf, &ind);
        out = ind == SQL_NULL_DATA ? "<null>" : A(WString(reinterpret_cast<ushort*>(buf), ind / 2));
      } else {
        out = "<none>";
      }
    } else {
      m_error = Diag(SQL_HANDLE_STMT, st);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return out;
  }
  const std::string& Error() const { return m_error; }

 private:
  static std::string Diag(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRecA(type, h, 1, state, &native, msg, sizeof msg, &len);
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(msg);
  }
  SQLHENV m_env = nullptr;
  SQLHDBC m_dbc = nullptr;
  std::string m_error;
};

// Splits with the given stream and runs every statement that is not empty,
// its parsed text, as the script runner does.
template <class T>
std::vector<std::string> RunScript(CQVSQLStreamT<T>& stream, const DBMSTYPE& dbms, Odbc& db) {
  std::vector<std::string> ran;
  SQLStmtT<T> stmt;
  for (;;) {
    long rc = stream.GetNextStmt(stmt, dbms, nullptr);
    EXPECT_GE(rc, 0);
    if (rc < 0) break;
    if (!stmt.IsEmpty()) {
      WString sql;
      if constexpr (sizeof(T) == 1)
        sql = W(stmt.GetParsedString());
      else
        sql = stmt.GetParsedString();
      EXPECT_TRUE(db.Exec(sql)) << A(stmt.GetParsedString()) << "\n" << db.Error();
      ran.push_back(A(stmt.GetParsedString()));
    }
    if (rc == 1) break;
  }
  return ran;
}

// Connection string of a server the test command started, or a skip.
bool ServerConn(const char* var, std::string& conn) {
  const char* v = std::getenv(var);
  if (v && *v) {
    conn = v;
    return true;
  }
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << var << " is not set under CI";
  return false;
}

std::string Unique(const char* prefix) { return prefix + std::to_string(getpid()) + "_" + std::to_string(rand() % 100000); }

TEST(ScriptOnDatabase, SQLiteScriptFromFile) {
  char dir[] = "/tmp/tlympt_db_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string file = std::string(dir) + "/script.sql";
  std::ofstream(file, std::ios::binary)
      << "\xEF\xBB\xBF-- tables, a trigger with a CASE, a transaction and a view\r\n"
         "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT);\r\n"
         "CREATE TABLE log (msg TEXT);\r\n"
         "CREATE TRIGGER tr AFTER INSERT ON t\r\n"
         "BEGIN\r\n"
         "  INSERT INTO log VALUES (CASE WHEN new.b IS NULL THEN 'null' ELSE 'value; ' || new.b END);\r\n"
         "END;\r\n"
         "BEGIN;\r\n"
         "INSERT INTO t (b) VALUES ('x;y');\r\n"
         "INSERT INTO t (b) VALUES (NULL);\r\n"
         "COMMIT;\r\n"
         "CREATE VIEW v AS SELECT a, b FROM t /* ; */;\r\n"
         "INSERT INTO t (b) VALUES ('café');\r\n";
  Odbc db;
  ASSERT_TRUE(db.Connect(std::string("Driver=SQLite3;Database=") + dir + "/db.sqlite")) << db.Error();
  CQVSQLFile f;
  ASSERT_EQ(f.Open(file.c_str()), 1);
  auto ran = RunScript<char>(f, DBMSTYPE::SQLite, db);
  EXPECT_EQ(ran.size(), 9u);
  EXPECT_EQ(db.Query("select count(*) from sqlite_master where name in ('t', 'log', 'tr', 'v')"), "4");
  EXPECT_EQ(db.Query("select group_concat(msg, '|') from log"), "value; x;y|null|value; café");
  EXPECT_EQ(db.Query("select count(*) from v"), "3");
  fs::remove_all(dir);
}

TEST(ScriptOnDatabase, PostgresFunctionsWithDollarBodies) {
  std::string conn;
  if (!ServerConn("TLY_PG_CONN", conn)) GTEST_SKIP() << "TLY_PG_CONN is not set: no PostgreSQL server to run on";
  Odbc db;
  ASSERT_TRUE(db.Connect(conn)) << db.Error();
  std::string schema = Unique("tlympt_");
  ASSERT_TRUE(db.Exec("CREATE SCHEMA " + schema)) << db.Error();
  ASSERT_TRUE(db.Exec("SET search_path TO " + schema)) << db.Error();
  std::string script =
      "CREATE TABLE items (id serial PRIMARY KEY, name text);\n"
      "CREATE FUNCTION add_item(n text) RETURNS integer LANGUAGE plpgsql AS $$\n"
      "DECLARE\n"
      "  new_id integer;\n"
      "BEGIN\n"
      "  -- it's a comment with an apostrophe\n"
      "  INSERT INTO items(name) VALUES (n) RETURNING id INTO new_id;\n"
      "  IF new_id > 0 THEN\n"
      "    RETURN new_id;\n"
      "  END IF;\n"
      "  RETURN -1;\n"
      "END;\n"
      "$$;\n"
      "CREATE FUNCTION greet(n text) RETURNS text LANGUAGE sql AS $body$ SELECT 'it''s ' || n || '; $$ ok' $body$;\n"
      "CREATE PROCEDURE p_add(n text) LANGUAGE plpgsql AS $$ BEGIN PERFORM add_item(n); END $$;\n"
      "CREATE TRIGGER no_op BEFORE INSERT ON items FOR EACH ROW WHEN (false) EXECUTE PROCEDURE suppress_redundant_updates_trigger();\n"
      "CALL p_add('a;b');\n";
  WString text = W(script);
  EXPECT_TRUE(TokensRebuild(text));
  CQVSQLTextT<ushort> s(text.c_str(), text.size());
  auto ran = RunScript<ushort>(s, DBMSTYPE::Postgres, db);
  EXPECT_EQ(ran.size(), 6u);
  EXPECT_EQ(db.Query("select string_agg(name, '|') from items"), "a;b");
  EXPECT_EQ(db.Query("select greet('x')"), "it's x; $$ ok");
  EXPECT_EQ(db.Query("select count(*) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                     "where n.nspname = '" + schema + "' and p.proname in ('add_item', 'greet', 'p_add')"),
            "3");
  EXPECT_TRUE(db.Exec("DROP SCHEMA " + schema + " CASCADE")) << db.Error();
}

TEST(ScriptOnDatabase, MariaDBProcedureAndTrigger) {
  std::string conn;
  if (!ServerConn("TLY_MARIADB_CONN", conn)) GTEST_SKIP() << "TLY_MARIADB_CONN is not set: no MariaDB server to run on";
  Odbc db;
  ASSERT_TRUE(db.Connect(conn)) << db.Error();
  std::string dbname = Unique("tlympt_");
  ASSERT_TRUE(db.Exec("CREATE DATABASE " + dbname)) << db.Error();
  ASSERT_TRUE(db.Exec("USE " + dbname)) << db.Error();
  char dir[] = "/tmp/tlympt_db_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string file = std::string(dir) + "/script.sql";
  std::ofstream(file, std::ios::binary)
      << "CREATE TABLE counters (id INT PRIMARY KEY, n INT);\n"
         "CREATE TABLE audit (msg VARCHAR(100));\n"
         "CREATE PROCEDURE bump(IN k INT)\n"
         "BEGIN\n"
         "  DECLARE cur INT DEFAULT 0;\n"
         "  SELECT COALESCE(MAX(n), 0) INTO cur FROM counters WHERE id = k;\n"
         "  IF cur = 0 THEN\n"
         "    INSERT INTO counters VALUES (k, 1);\n"
         "  ELSE\n"
         "    UPDATE counters SET n = CASE WHEN n > 100 THEN 0 ELSE n + 1 END WHERE id = k;\n"
         "  END IF;\n"
         "  WHILE cur < 0 DO SET cur = cur + 1; END WHILE;\n"
         "END;\n"
         "CREATE TRIGGER trg AFTER INSERT ON counters FOR EACH ROW INSERT INTO audit VALUES (CONCAT('new; ', NEW.id));\n"
         "CALL bump(7);\n"
         "CALL bump(7);\n";
  CQVSQLFile f;
  ASSERT_EQ(f.Open(file.c_str()), 1);
  auto ran = RunScript<char>(f, DBMSTYPE::MariaDB, db);
  EXPECT_EQ(ran.size(), 6u);
  EXPECT_EQ(db.Query("select n from counters where id = 7"), "2");
  EXPECT_EQ(db.Query("select group_concat(msg) from audit"), "new; 7");
  EXPECT_EQ(db.Query("select count(*) from information_schema.routines where routine_schema = '" + dbname +
                     "' and routine_name = 'bump'"),
            "1");
  EXPECT_TRUE(db.Exec("DROP DATABASE " + dbname)) << db.Error();
  fs::remove_all(dir);
}

}  // namespace
