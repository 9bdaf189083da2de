// Scripts split here and run statement by statement on real databases, through
// the connection and statement layer, must create what they say; a separate
// plain ODBC connection checks what they created.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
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

// A script run on one product, in a namespace of the test's own (a fresh
// database file, a schema, a database), and what it must have made: queries
// with "{ns}" for that namespace and their answers.
struct ScriptCase {
  const char* name;
  tlytest::ServerKind kind;
  bool fromFile;    // read by the file stream; otherwise split from wide text
  bool autoCommit;  // the script holds its own transaction
  std::string script;
  size_t statements;
  std::vector<std::pair<std::string, std::string>> checks;
};

std::string WithNamespace(std::string sql, const std::string& ns) {
  for (size_t p; (p = sql.find("{ns}")) != std::string::npos;) sql.replace(p, 4, ns);
  return sql;
}

class ScriptOnDatabase : public ::testing::TestWithParam<ScriptCase> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam().kind);
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(m_db.Connect(m_server->ConnString()));
    ASSERT_EQ(m_tr.Connect(m_server->ConnString().c_str()), 0);
    m_ns = tlytest::UniqueName("tlympt_");
    switch (GetParam().kind) {
      case tlytest::ServerKind::SQLite:
        EXPECT_TRUE(m_tr.IsDBMSType(DBMSTYPE::SQLite));
        break;
      case tlytest::ServerKind::PostgreSQL:
        EXPECT_TRUE(m_tr.IsDBMSGroup(DBMSGroup::Postgres));
        ASSERT_TRUE(m_db.Exec("CREATE SCHEMA " + m_ns));
        m_drop = "DROP SCHEMA " + m_ns + " CASCADE";
        Use("SET search_path TO " + m_ns);
        break;
      case tlytest::ServerKind::MariaDB:
        EXPECT_TRUE(m_tr.IsDBMSGroup(DBMSGroup::MySQL));
        ASSERT_TRUE(m_db.Exec("CREATE DATABASE " + m_ns));
        m_drop = "DROP DATABASE " + m_ns;
        Use("USE " + m_ns);
        break;
    }
  }
  void TearDown() override {
    if (m_tr.IsConnected()) m_tr.Disconnect();
    if (!m_drop.empty()) {
      EXPECT_TRUE(m_db.Exec(m_drop));
    }
  }
  // Switches both connections into the namespace.
  void Use(const std::string& sql) {
    ASSERT_TRUE(m_db.Exec(sql));
    ASSERT_TRUE(Exec(m_tr, sql));
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  OdbcConn m_db;
  CQVTr m_tr;
  std::string m_ns, m_drop;
};

TEST_P(ScriptOnDatabase, CreatesWhatItSays) {
  const ScriptCase& c = GetParam();
  if (c.autoCommit) {
    ASSERT_EQ(m_tr.SetAutoCommit(true), 0);
  }
  std::vector<std::string> ran;
  if (c.fromFile) {
    tlytest::TempDir dir;
    const std::string file = dir.File("script.sql");
    std::ofstream(file, std::ios::binary) << c.script;
    CQVSQLFile f;
    ASSERT_EQ(f.Open(file.c_str()), 1);
    ran = RunScript<char>(f, m_tr.GetDBMSType(), m_tr);
  } else {
    WString text = W(c.script);
    EXPECT_TRUE(TokensRebuild(text));
    CQVSQLTextT<ushort> s(text.c_str(), text.size());
    ran = RunScript<ushort>(s, m_tr.GetDBMSType(), m_tr);
  }
  EXPECT_EQ(ran.size(), c.statements);
  for (const auto& [query, answer] : c.checks) {
    const std::string sql = WithNamespace(query, m_ns);
    EXPECT_EQ(Scalar(m_db, sql), answer) << sql;
  }
}

const ScriptCase kScripts[] = {
    {"SQLiteScriptFromFile", tlytest::ServerKind::SQLite, true, true,
     "\xEF\xBB\xBF-- tables, a trigger with a CASE, a transaction and a view\r\n"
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
     "INSERT INTO t (b) VALUES ('café');\r\n",
     9,
     {{"select count(*) from sqlite_master where name in ('t', 'log', 'tr', 'v')", "4"},
      {"select group_concat(msg, '|') from log", "value; x;y|null|value; café"},
      {"select count(*) from v", "3"}}},
    {"PostgresFunctionsWithDollarBodies", tlytest::ServerKind::PostgreSQL, false, false,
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
     "CREATE TRIGGER no_op BEFORE INSERT ON items FOR EACH ROW WHEN (false) EXECUTE PROCEDURE "
     "suppress_redundant_updates_trigger();\n"
     "CALL p_add('a;b');\n",
     6,
     {{"select string_agg(name, '|') from items", "a;b"},
      {"select greet('x')", "it's x; $$ ok"},
      {"select count(*) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
       "where n.nspname = '{ns}' and p.proname in ('add_item', 'greet', 'p_add')",
       "3"}}},
    {"MariaDBProcedureAndTrigger", tlytest::ServerKind::MariaDB, true, false,
     "CREATE TABLE counters (id INT PRIMARY KEY, n INT);\n"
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
     "CALL bump(7);\n",
     6,
     {{"select n from counters where id = 7", "2"},
      {"select group_concat(msg) from audit", "new; 7"},
      {"select count(*) from information_schema.routines where routine_schema = '{ns}' and routine_name = 'bump'",
       "1"}}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptOnDatabase, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
