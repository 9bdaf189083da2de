// Scripts split here and run statement by statement on real databases, through
// the connection and statement layer, must create what they say; a separate
// plain ODBC connection checks what they created.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/stmtexec.h"
#include "testsupport/tlytest.h"

#include "tlympt/qvsqlfile.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

using tlytest::OdbcConn;

using tlytest::Scalar;

using tlytest::Exec;

// Splits with the given stream, runs every statement that is not empty, its
// parsed text, and commits at the end unless the connection commits by itself.
template <class T>
std::vector<std::string> RunScript(CQVSQLStreamT<T>& stream, const DBMSTYPE& dbms, CQVTr& tr) {
  std::vector<std::string> ran;
  SQLStmtT<T> stmt;
  for (;;) {
    long rc = stream.GetNextStmt(stmt, dbms, nullptr);
    EXPECT_GE(rc, 0);
    if (rc < 0) break;
    if (!stmt.IsEmpty()) {
      std::string sql = A(stmt.GetParsedString());
      EXPECT_TRUE(Exec(tr, sql)) << sql;
      ran.push_back(sql);
    }
    if (rc == 1) break;
  }
  if (!tr.IsAutoCommit()) { EXPECT_EQ(tr.Commit(), 0); }
  return ran;
}

TEST(ScriptOnDatabase, SQLiteScriptFromFile) {
  tlytest::TempDir dir;
  std::string file = dir.File("script.sql");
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
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  EXPECT_TRUE(tr.IsDBMSType(DBMSTYPE::SQLite));
  // The script holds its own transaction, so it runs with autocommit on.
  ASSERT_EQ(tr.SetAutoCommit(true), 0);
  CQVSQLFile f;
  ASSERT_EQ(f.Open(file.c_str()), 1);
  auto ran = RunScript<char>(f, tr.GetDBMSType(), tr);
  EXPECT_EQ(tr.Disconnect(), 0);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  EXPECT_EQ(ran.size(), 9u);
  EXPECT_EQ(Scalar(db, "select count(*) from sqlite_master where name in ('t', 'log', 'tr', 'v')"), "4");
  EXPECT_EQ(Scalar(db, "select group_concat(msg, '|') from log"), "value; x;y|null|value; café");
  EXPECT_EQ(Scalar(db, "select count(*) from v"), "3");
}

TEST(ScriptOnDatabase, PostgresFunctionsWithDollarBodies) {
  tlytest::TestServer server(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  std::string schema = tlytest::UniqueName("tlympt_");
  ASSERT_TRUE(db.Exec("CREATE SCHEMA " + schema));
  ASSERT_TRUE(db.Exec("SET search_path TO " + schema));
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  EXPECT_TRUE(tr.IsDBMSGroup(DBMSGroup::Postgres));
  ASSERT_TRUE(Exec(tr, "SET search_path TO " + schema));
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
  auto ran = RunScript<ushort>(s, tr.GetDBMSType(), tr);
  EXPECT_EQ(ran.size(), 6u);
  EXPECT_EQ(Scalar(db, "select string_agg(name, '|') from items"), "a;b");
  EXPECT_EQ(Scalar(db, "select greet('x')"), "it's x; $$ ok");
  EXPECT_EQ(Scalar(db, "select count(*) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                     "where n.nspname = '" + schema + "' and p.proname in ('add_item', 'greet', 'p_add')"),
            "3");
  EXPECT_TRUE(db.Exec("DROP SCHEMA " + schema + " CASCADE"));
}

TEST(ScriptOnDatabase, MariaDBProcedureAndTrigger) {
  tlytest::TestServer server(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  std::string dbname = tlytest::UniqueName("tlympt_");
  ASSERT_TRUE(db.Exec("CREATE DATABASE " + dbname));
  ASSERT_TRUE(db.Exec("USE " + dbname));
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  EXPECT_TRUE(tr.IsDBMSGroup(DBMSGroup::MySQL));
  ASSERT_TRUE(Exec(tr, "USE " + dbname));
  tlytest::TempDir dir;
  std::string file = dir.File("script.sql");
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
  auto ran = RunScript<char>(f, tr.GetDBMSType(), tr);
  EXPECT_EQ(ran.size(), 6u);
  EXPECT_EQ(Scalar(db, "select n from counters where id = 7"), "2");
  EXPECT_EQ(Scalar(db, "select group_concat(msg) from audit"), "new; 7");
  EXPECT_EQ(Scalar(db, "select count(*) from information_schema.routines where routine_schema = '" + dbname +
                     "' and routine_name = 'bump'"),
            "1");
  EXPECT_TRUE(db.Exec("DROP DATABASE " + dbname));
}

}  // namespace
