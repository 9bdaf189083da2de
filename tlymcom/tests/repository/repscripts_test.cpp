// The repository schema scripts run through the script runner on every
// product that hosts a repository: they create every table, drop them all,
// and create them again; the runner refuses files from outside Sql/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "testsupport/testrepository.h"

namespace {

using tlytest::OdbcConn;
using tlytest::Scalar;
using tlytest::ServerKind;
using tlytest::TestRepository;

// The repository tables the plain client sees, by the product's own catalogue.
std::set<std::string> OstrelTables(OdbcConn& db, ServerKind kind) {
  std::string sql;
  switch (kind) {
    case ServerKind::SQLite:
      sql = "select name from sqlite_master where type = 'table' and name like 'ostrel%'";
      break;
    case ServerKind::PostgreSQL:
      sql = "select tablename from pg_tables where schemaname = current_schema() and tablename like 'ostrel%'";
      break;
    case ServerKind::MariaDB:
      sql = "select table_name from information_schema.tables where table_schema = database() and table_name "
            "like 'ostrel%'";
      break;
  }
  tlytest::Result r;
  EXPECT_TRUE(db.Query(sql, &r));
  std::set<std::string> out;
  for (const auto& row : r.rows)
    if (!row.empty() && row[0]) out.insert(*row[0]);
  return out;
}

// Each repository table's definition as the database holds it (columns,
// keys, indexes, references, triggers) and its row count: what makes two
// repositories the same, whether the scripts made one or it was copied.
std::map<std::string, std::string> Definitions(OdbcConn& db, ServerKind kind) {
  std::map<std::string, std::string> out;
  auto add = [&](const std::string& sql) {
    tlytest::Result r;
    EXPECT_TRUE(db.Query(sql, &r));
    for (const auto& row : r.rows) {
      std::string& text = out[row[0].value_or("<null>")];
      for (size_t i = 1; i < row.size(); ++i) text += row[i].value_or("<null>") + (i + 1 < row.size() ? " " : "\n");
    }
  };
  switch (kind) {
    case ServerKind::SQLite:
      add("select tbl_name, type, name, sql from sqlite_master where name not like 'sqlite%' order by 1, 2, 3");
      break;
    case ServerKind::PostgreSQL:
      add("select table_name, column_name, data_type, coalesce(character_maximum_length, numeric_precision), "
          "is_nullable, column_default from information_schema.columns where table_schema = current_schema() "
          "order by table_name, ordinal_position");
      add("select conrelid::regclass::text, conname, pg_get_constraintdef(oid) from pg_constraint "
          "where connamespace = current_schema()::regnamespace order by 1, 2");
      add("select tablename, indexdef from pg_indexes where schemaname = current_schema() order by 1, 2");
      break;
    case ServerKind::MariaDB: {
      tlytest::Result tables;
      EXPECT_TRUE(db.Query("select table_name from information_schema.tables where table_schema = database() "
                           "order by 1",
                           &tables));
      for (const auto& t : tables.rows) {
        tlytest::Result def;
        EXPECT_TRUE(db.Query("show create table `" + *t[0] + "`", &def));
        // The next value of a counter follows the rows, not the definition.
        if (!def.rows.empty())
          out[*t[0]] = std::regex_replace(def.rows[0][1].value_or(""), std::regex(" AUTO_INCREMENT=[0-9]+"), "");
      }
      break;
    }
  }
  for (auto& [table, text] : out)
    if (table.rfind("ostrel", 0) == 0) text += "rows " + Scalar(db, "select count(*) from " + table);
  return out;
}

class RepositoryScriptsTest : public ::testing::TestWithParam<ServerKind> {};

TEST_P(RepositoryScriptsTest, CreateDropCreate) {
  TestRepository rep(GetParam());
  TLY_REQUIRE_REPOSITORY(rep);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(rep.ConnString()));
  const std::set<std::string> created = OstrelTables(db, GetParam());
  // A test repository is copied from one the scripts made earlier: the
  // scripts' own make the same tables, with the same rows, below.
  const std::map<std::string, std::string> copied = Definitions(db, GetParam());
  EXPECT_GE(created.size(), 90u);
  for (const char* t : {"ostrel_repository", "ostrel_replevel_xref", "ostrel_user", "ostrel_cmp_tree_attr",
                        "ostrel_node", "ostrel_run_log_diag", "ostrel_schedule_weekday"})
    EXPECT_TRUE(created.count(t)) << t;
  // The level row: exactly one current row at the program's level.
  EXPECT_EQ(Scalar(db, "select count(*) from ostrel_repository"), "1");
  EXPECT_EQ(Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");

  auto tr = rep.Connect();
  ASSERT_NE(tr, nullptr);
  COstrelRepScripts scripts(TestRepository::SqlFolder());
  ASSERT_EQ(scripts.DropRepository(*tr), 0) << scripts.GetFirstError();
  EXPECT_EQ(OstrelTables(db, GetParam()).size(), 0u);

  ASSERT_EQ(scripts.CreateRepository(*tr), 0) << scripts.GetFirstError();
  EXPECT_EQ(OstrelTables(db, GetParam()), created);
  const std::map<std::string, std::string> made = Definitions(db, GetParam());
  for (const auto& [table, text] : made) {
    auto it = copied.find(table);
    EXPECT_TRUE(it != copied.end() && it->second == text)
        << table << " as the scripts make it:\n" << text << "\nas copied:\n" << (it == copied.end() ? "" : it->second);
  }
  EXPECT_EQ(made.size(), copied.size());
  EXPECT_EQ(Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");
  EXPECT_EQ(scripts.GetErrorCount(), 0u);
  tr->Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Servers, RepositoryScriptsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// A scratch Sql/ folder of the runner's layout, and a fresh SQLite database
// to run its scripts on.
class ScratchScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sql = m_dir.Path() + "/Sql";
    std::filesystem::create_directories(m_sql + "/SQLite");
    std::filesystem::create_directories(m_sql + "/Shared");
    ASSERT_EQ(m_tr.Connect(m_db.ConnString().c_str()), 0);
    ASSERT_TRUE(m_plain.Connect(m_db.ConnString()));
  }
  void TearDown() override { m_tr.Disconnect(); }
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Every lookup file of the creation list from index `from` on that is not
  // there yet, empty.
  void WriteLookups(size_t from = 0) {
    for (size_t i = from; i < COstrelRepScripts::LOOKUP_FILE_COUNT; ++i) {
      std::string path = m_sql + "/Shared/" + COstrelRepScripts::LOOKUP_FILES[i] + ".sql";
      if (!std::filesystem::exists(path)) Write(path, "");
    }
  }
  bool HasTable(const std::string& name) {
    return Scalar(m_plain, "select count(*) from sqlite_master where name = '" + name + "'") == "1";
  }

  tlytest::TempDir m_dir;
  tlytest::TempSqlite m_db;
  std::string m_sql;
  CQVTr m_tr;
  OdbcConn m_plain;
};

TEST_F(ScratchScripts, FileNamesAreBuiltOnlyFromPlainWords) {
  COstrelRepScripts scripts(m_sql);
  const std::string root = std::filesystem::canonical(m_sql).string();
  EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::SQLite, "crt_schema", false), root + "/SQLite/crt_schema_sqlite.sql");
  EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::Postgres, "drop_schema_144", false),
            root + "/pg/drop_schema_144_pg.sql");
  EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::MariaDB, "crt_schema", false), root + "/MySQL/crt_schema_my.sql");
  EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::SQLite, "ostrel_run_status", true),
            root + "/Shared/ostrel_run_status.sql");
  for (const char* bad : {"", "..", "../crt_schema", "crt/schema", "/etc/passwd", "x;y", "a b", "crt_schema\n",
                          "ostrel_cmp_type' --", "\"quoted\"", "caf\xc3\xa9", "\xff\xfe"}) {
    EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::SQLite, bad, false), "") << bad;
    EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::SQLite, bad, true), "") << bad;
  }
  EXPECT_EQ(scripts.GetSQLFileName(DBMSTYPE::SQLite, nullptr, true), "");
  EXPECT_EQ(COstrelRepScripts(m_dir.Path() + "/nosuch").GetSQLFileName(DBMSTYPE::SQLite, "crt_schema", false), "");
}

TEST_F(ScratchScripts, AScriptFromOutsideTheScriptFolderIsRefused) {
  const std::string outside = m_dir.Path() + "/outside.sql";
  Write(outside, "create table evil (a integer);\n");
  Write(m_sql + "/SQLite/ok.sql", "create table fine (a integer);\n");
  std::filesystem::create_symlink(outside, m_sql + "/SQLite/link.sql");
  COstrelRepScripts scripts(m_sql);
  const std::string refused[] = {
      outside,                               // elsewhere
      m_sql + "/../outside.sql",             // climbing out
      m_sql + "/SQLite/../../outside.sql",   // climbing out from a dialect folder
      m_sql + "/SQLite/link.sql",            // a link inside that leads out
      m_sql + "/SQLite",                     // a folder
      m_sql + "/SQLite/missing.sql",         // nothing there
      "outside.sql",                         // relative to wherever the process stands
      "",
  };
  for (const std::string& path : refused) {
    EXPECT_EQ(scripts.RunScript(m_tr, path), -1) << path;
    EXPECT_NE(scripts.GetFirstError().find("Refused"), std::string::npos) << path << ": " << scripts.GetFirstError();
  }
  EXPECT_FALSE(HasTable("evil"));
  EXPECT_EQ(scripts.RunScript(m_tr, m_sql + "/SQLite/ok.sql"), 0);
  EXPECT_TRUE(QVSqlOk(m_tr.Commit()));
  EXPECT_TRUE(HasTable("fine"));
  EXPECT_EQ(COstrelRepScripts(m_dir.Path() + "/nosuch").RunScript(m_tr, m_sql + "/SQLite/ok.sql"), -1);
}

TEST_F(ScratchScripts, TheCreationListNeedsEveryFile) {
  COstrelRepScripts scripts(m_sql);
  std::vector<COstrelRepScripts::tagScript> list;
  EXPECT_EQ(scripts.GetCreateList(DBMSTYPE::SQLite, list), -1);
  EXPECT_NE(scripts.GetFirstError().find("crt_schema"), std::string::npos) << scripts.GetFirstError();

  Write(m_sql + "/SQLite/crt_schema_sqlite.sql", "create table ostrel_a (x integer);\n");
  COstrelRepScripts noTrigger(m_sql);
  EXPECT_EQ(noTrigger.GetCreateList(DBMSTYPE::SQLite, list), -1);  // SQLite asks for its triggers
  EXPECT_NE(noTrigger.GetFirstError().find("crt_trigger"), std::string::npos) << noTrigger.GetFirstError();

  // Two lookup files of the list present, the rest missing: refused, naming
  // the first missing one and counting them all.
  Write(m_sql + "/SQLite/crt_trigger_sqlite.sql", "-- none\n");
  Write(m_sql + "/Shared/ostrel_run_status.sql", "insert into ostrel_a (x) values (37);\n");
  Write(m_sql + "/Shared/ostrel_cmp_type.sql", "insert into ostrel_a (x) values (1);\n");
  Write(m_sql + "/Shared/not_in_the_list.sql", "insert into ostrel_a (x) values (99);\n");
  EXPECT_EQ(scripts.GetCreateList(DBMSTYPE::SQLite, list), -1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(scripts.GetMissingLookupCount(), COstrelRepScripts::LOOKUP_FILE_COUNT - 2);
  EXPECT_NE(scripts.GetFirstError().find("ostrel_dbms.sql"), std::string::npos) << scripts.GetFirstError();

  // Every one present: the dialect's files first, then the lookups in their order.
  WriteLookups();
  ASSERT_EQ(scripts.GetCreateList(DBMSTYPE::SQLite, list), 0) << scripts.GetFirstError();
  EXPECT_EQ(scripts.GetMissingLookupCount(), 0u);
  ASSERT_EQ(list.size(), 2 + COstrelRepScripts::LOOKUP_FILE_COUNT);
  EXPECT_EQ(list[0].m_strName, "crt_schema_sqlite.sql");
  EXPECT_EQ(list[1].m_strName, "crt_trigger_sqlite.sql");
  EXPECT_EQ(list[2].m_strName, "Shared/ostrel_cmp_type.sql");
  EXPECT_EQ(list.back().m_strName, "Shared/ostrel_right_trim.sql");
  // MariaDB also loads its standard data first.
  std::filesystem::create_directories(m_sql + "/MySQL");
  Write(m_sql + "/MySQL/crt_schema_my.sql", "");
  EXPECT_EQ(scripts.GetCreateList(DBMSTYPE::MariaDB, list), -1);
  EXPECT_NE(scripts.GetFirstError().find("preload_std_data"), std::string::npos) << scripts.GetFirstError();
}

// A lookup file missing fails the creation before any statement runs: no
// table, no level, and the caller hears of it.
TEST_F(ScratchScripts, AMissingLookupFileFailsTheCreationBeforeAnythingRuns) {
  Write(m_sql + "/SQLite/crt_schema_sqlite.sql",
        "create table ostrel_repository (rep_type_cd char(8), replevel smallint, ctrl_upd_dtm timestamp, "
        "ctrl_usr_id varchar(256));\n");
  Write(m_sql + "/SQLite/crt_trigger_sqlite.sql", "");
  WriteLookups(1);
  COstrelRepScripts scripts(m_sql);
  EXPECT_EQ(scripts.CreateRepository(m_tr), -1);
  EXPECT_EQ(scripts.GetStatementCount(), 0u);
  EXPECT_EQ(scripts.GetMissingLookupCount(), 1u);
  EXPECT_NE(scripts.GetFirstError().find("ostrel_cmp_type.sql is missing"), std::string::npos)
      << scripts.GetFirstError();
  EXPECT_FALSE(HasTable("ostrel_repository"));

  Write(m_sql + "/Shared/ostrel_cmp_type.sql", "");
  EXPECT_EQ(scripts.CreateRepository(m_tr), 0) << scripts.GetFirstError();
  EXPECT_EQ(Scalar(m_plain, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");
}

TEST_F(ScratchScripts, AFailedStatementFailsTheCreationAndLeavesTheLevelUnwritten) {
  Write(m_sql + "/SQLite/crt_schema_sqlite.sql",
        "create table ostrel_repository (rep_type_cd char(8), replevel smallint, ctrl_upd_dtm timestamp, "
        "ctrl_usr_id varchar(256));\n"
        "-- a comment; with a semicolon\n"
        "create tabel ostrel_oops (x integer);\n"
        "create table ostrel_b (y varchar(10) default 'a;b');\n");
  Write(m_sql + "/SQLite/crt_trigger_sqlite.sql", "");
  WriteLookups();
  COstrelRepScripts scripts(m_sql);
  EXPECT_EQ(scripts.CreateRepository(m_tr), -1);
  EXPECT_EQ(scripts.GetErrorCount(), 1u);
  EXPECT_EQ(scripts.GetStatementCount(), 3u);
  EXPECT_NE(scripts.GetFirstError().find("crt_schema_sqlite.sql, statement 2"), std::string::npos)
      << scripts.GetFirstError();
  EXPECT_TRUE(HasTable("ostrel_b"));
  EXPECT_EQ(Scalar(m_plain, "select count(*) from ostrel_repository"), "0");

  // Fixed, the same folder creates a repository at the program's level.
  Write(m_sql + "/SQLite/crt_schema_sqlite.sql",
        "create table ostrel_c (y varchar(10) default 'a;b');\n");
  EXPECT_EQ(scripts.CreateRepository(m_tr), 0) << scripts.GetFirstError();
  EXPECT_EQ(Scalar(m_plain, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");
  EXPECT_EQ(Scalar(m_plain, "select dflt_value from pragma_table_info('ostrel_c')"), "'a;b'");
}

}  // namespace
