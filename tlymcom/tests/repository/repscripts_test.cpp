// The repository schema scripts run through the script runner on every
// product that hosts a repository: they create every table, drop them all,
// and create them again; the runner refuses files from outside Sql/.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymcom/tests/support/testrepository.h"

namespace {

using tlytest::OdbcConn;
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

std::string Scalar(OdbcConn& db, const std::string& sql) {
  tlytest::Result r;
  if (!db.Query(sql, &r)) return "<error> " + db.LastError();
  if (r.rows.empty() || r.rows[0].empty()) return "<none>";
  return r.rows[0][0] ? *r.rows[0][0] : "<null>";
}

class RepositoryScriptsTest : public ::testing::TestWithParam<ServerKind> {};

TEST_P(RepositoryScriptsTest, CreateDropCreate) {
  TestRepository rep(GetParam());
  TLY_REQUIRE_REPOSITORY(rep);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(rep.ConnString()));
  const std::set<std::string> created = OstrelTables(db, GetParam());
  EXPECT_GE(created.size(), 90u);
  for (const char* t : {"ostrel_repository", "ostrel_replevel_xref", "ostrel_user", "ostrel_cmp_tree_attr",
                        "ostrel_node", "ostrel_run_log_diag", "ostrel_schedule_weekday"})
    EXPECT_TRUE(created.count(t)) << t;
  // The level row: exactly one current row at the program's level.
  EXPECT_EQ(Scalar(db, "select count(*) from ostrel_repository"), "1");
  EXPECT_EQ(Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "144");

  auto tr = rep.Connect();
  ASSERT_NE(tr, nullptr);
  COstrelRepScripts scripts(TestRepository::SqlFolder());
  ASSERT_EQ(scripts.DropRepository(*tr), 0) << scripts.GetFirstError();
  EXPECT_EQ(OstrelTables(db, GetParam()).size(), 0u);

  ASSERT_EQ(scripts.CreateRepository(*tr), 0) << scripts.GetFirstError();
  EXPECT_EQ(OstrelTables(db, GetParam()), created);
  EXPECT_EQ(Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "144");
  EXPECT_EQ(scripts.GetErrorCount(), 0u);
  tr->Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Servers, RepositoryScriptsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
