// The data sources table on repositories of every product: a data source
// found by its identifying values with missing values matched as missing,
// the decorated server name, the root folder recorded only once, and two
// connections meeting the same new data source at once.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostreldatasource.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using DS = CDOstrelDataSource;
using DataSourceRow = DS::tagBUF;

namespace {

struct Ident {
  const char* dbms;
  const char* server;
  long port;
  const char* cluster;
  const char* database;
  const char* login;
  long owner;
};

class DataSourceTest : public RepositoryTest {
 protected:
  // What a connection does when it meets its data source: look it up, add it
  // when missing and commit; the number, or -1. An insert refused because
  // another session added the same data source meanwhile is rolled back and
  // the row looked up again.
  static int32_t Connect(CQVTr& tr, const Ident& d, std::barrier<>* between = nullptr) {
    DS ds(&tr);
    for (int attempt = 0; attempt < 2; ++attempt) {
      uint64_t n = 0;
      bool canceled = false;
      int16_t rc = ds.Retrieve(d.dbms, d.server, d.port, d.cluster, d.database, d.login, d.owner, n, canceled);
      EXPECT_TRUE(QVSqlOk(tr.Commit()));
      if (rc == 0 && n == 1) return ds.GetRow(0)->ds_oid;
      if (rc != SQL_NO_DATA) return -1;
      if (between && attempt == 0) between->arrive_and_wait();
      DataSourceRow* r = ds.AddRow(d.dbms, d.server, d.port, d.cluster, d.database, d.login, d.owner, false);
      int64_t affected = 0;
      if (QVSqlOk(ds.UpdateRow(affected, r, DS::InsertID, 0)) && tr.Commit() == 0)
        return r->ds_oid;
      tr.Rollback();
    }
    return -1;
  }
  int32_t Connect(const Ident& d) { return Connect(*m_tr, d); }
  int Count(const std::string& where = "") {
    auto r = Query("select count(*) from ostrel_data_source" + where);
    return r.rows.empty() ? -1 : std::stoi(*r.rows[0][0]);
  }
  std::string Stored(const char* column, int32_t dsOid) {
    auto r = Query(std::string("select ") + column + " from ostrel_data_source where ds_oid = " +
                   std::to_string(dsOid));
    return r.rows.empty() ? "<none>" : r.rows[0][0].value_or("<null>");
  }
};

}  // namespace

TEST_P(DataSourceTest, EachDataSourceIsFoundAgainByItsValuesMissingOnesIncluded) {
  const Ident cases[] = {
      {"PostgreSQL", "db1", 5432, nullptr, "sales", "bob", 1},
      {"PostgreSQL", "db1", 5432, nullptr, "sales", "bob", 2},   // another owner
      {"PostgreSQL", "db1", 5432, nullptr, "sales", "", 1},      // no login
      {"PostgreSQL", "db1", 5432, "c1", "sales", "bob", 1},      // a cluster: the server alone
      {"SQLite", "", 0, "", "/tmp/a.db", "", 1},                 // no server, cluster or login
      {"SQLite", nullptr, 0, nullptr, nullptr, nullptr, 1},      // nothing but the product
      {nullptr, "h9", 0, nullptr, "x", "y", 1},                  // no product name
      {"O'Brien; drop", "h'1", 1, "c\"2", "d;--", "l`3", 1},    // quotes are data
      // Trailing blanks tell values apart, in the lookup as in the key.
      {"PostgreSQL", "h1", 0, nullptr, "sales", "bob", 1},
      {"PostgreSQL", "h1 ", 0, nullptr, "sales", "bob", 1},
      {"PostgreSQL", "h1", 0, nullptr, "sales ", "bob", 1},
      {"PostgreSQL", "h1", 0, nullptr, "sales", "bob  ", 1},
  };
  int32_t keys[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    keys[i] = Connect(cases[i]);
    ASSERT_GT(keys[i], 0) << AllMessages();
    for (size_t j = 0; j < i; ++j) EXPECT_NE(keys[i], keys[j]);
  }
  // Meeting each again adds nothing and finds its own row.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Connect(cases[i]), keys[i]) << AllMessages();
  }
  EXPECT_EQ(Count(), static_cast<int>(std::size(cases)));
  EXPECT_EQ(Stored("server_name", keys[4]), "<null>");
  EXPECT_EQ(Stored("logid", keys[2]), "<null>");
  EXPECT_EQ(Stored("dbms_name", keys[6]), "<null>");
  EXPECT_EQ(Stored("database_name", keys[7]), "d;--");
  EXPECT_EQ(Stored("readonly_ind", keys[0]), "0");
  EXPECT_EQ(Stored("ctrl_usr_id", keys[0]), ServerUser());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(DataSourceTest, TheLookupTextFollowsWhichValuesAreMissing) {
  DS ds(m_tr.get());
  uint64_t n = 0;
  bool canceled = false;
  auto text = [&] { return std::string(ds.GetStmt(DS::SelectByAttrID)->GetSQLTemplate()); };
  EXPECT_EQ(ds.Retrieve("PostgreSQL", "h", 1, "", "db", "u", 1, n, canceled), SQL_NO_DATA);
  EXPECT_NE(text().find("cluster_id is NULL and database_name =:database_name"), std::string::npos) << text();
  EXPECT_EQ(ds.Retrieve("PostgreSQL", "h", 1, nullptr, nullptr, "u", 1, n, canceled), SQL_NO_DATA);
  EXPECT_NE(text().find("database_name is NULL and logid =:logid"), std::string::npos) << text();
  // The same object, every value given: parameters only.
  EXPECT_EQ(ds.Retrieve("PostgreSQL", "h", 1, "c", "db", "u", 1, n, canceled), SQL_NO_DATA);
  EXPECT_EQ(text().find(" is NULL"), std::string::npos) << text();
  EXPECT_NE(text().find("owner_oid  = :owner_oid "), std::string::npos) << text();
  // A missing product name is matched as missing too.
  EXPECT_EQ(ds.Retrieve(nullptr, "h", 1, "c", "db", "u", 1, n, canceled), SQL_NO_DATA);
  EXPECT_NE(text().find("where dbms_name is NULL and server_name =:server_name"), std::string::npos) << text();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(DataSourceTest, TheServerNameCarriesThePortOnlyWithoutACluster) {
  struct Case {
    const char* server;
    long port;
    const char* cluster;
    const char* stored;
  };
  const Case cases[] = {
      {"h1", 1521, "c1", "h1"},
      {"h1", 1521, nullptr, "h1:1521"},
      {"h1", 1521, "", "h1:1521"},
      {"h1", 0, nullptr, "h1"},
      {"h1", -3, nullptr, "h1"},
      {"", 1521, nullptr, "<null>"},
      {nullptr, 1521, nullptr, "<null>"},
  };
  long owner = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.server ? c.server : "(null)") + " " + std::to_string(c.port));
    int32_t key = Connect({"Oracle", c.server, c.port, c.cluster, "orcl", "scott", ++owner});
    ASSERT_GT(key, 0) << AllMessages();
    EXPECT_EQ(Stored("server_name", key), c.stored);
  }
}

TEST_P(DataSourceTest, TheRootFolderIsRecordedOnlyWhileNoneIsSet) {
  const int32_t key = Connect({"MariaDB", "m", 3306, nullptr, "shop", "ann", 1});
  ASSERT_GT(key, 0);
  DS ds(m_tr.get());
  EXPECT_EQ(ds.UpdateRootRsOid(key, 41), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Stored("root_rs_oid", key), "41");
  EXPECT_EQ(Stored("ctrl_usr_id", key), ServerUser());
  // Already set: nothing changes, the write reports no row and the error line is logged.
  EXPECT_EQ(ds.UpdateRootRsOid(key, 42), SQL_NO_DATA);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Stored("root_rs_oid", key), "41");
  EXPECT_NE(AllMessages().find("Failed to update data source root folder resultset number"), std::string::npos)
      << AllMessages();
  EXPECT_NE(AllMessages().find("No row was found\nds_oid: " + std::to_string(key)), std::string::npos)
      << AllMessages();
  // By number: the row, or 100 and no row.
  uint64_t n = 0;
  ASSERT_EQ(ds.Retrieve(key, n), 0);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(ds.GetRow(0)->root_rs_oid, 41);
  EXPECT_EQ(std::string(ds.GetRow(0)->server_name), "m:3306");
  EXPECT_EQ(ds.Retrieve(key + 100, n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(ds.RowCount(), 0u);
}

TEST_P(DataSourceTest, ANegativeRootFolderIsWrittenAsNull) {
  const int32_t key = Connect({"MariaDB", "m", 3306, nullptr, "shop", "ann", 1});
  ASSERT_GT(key, 0);
  DS ds(m_tr.get());
  EXPECT_EQ(ds.UpdateRootRsOid(key, -1), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Stored("root_rs_oid", key), "<null>");
}

// Two connections meet the same new data source at once: both look it up and
// find none, then both add it. One row results, and both end with its number.
TEST_P(DataSourceTest, TwoConnectionsMeetingANewDataSourceAtOnceEndWithOneRow) {
  const Ident cases[] = {
      {"PostgreSQL", "db1", 5432, "c1", "sales", "bob", 1},   // every value given
      {"SQLite", nullptr, 0, nullptr, "/tmp/x.db", nullptr, 1},  // missing values
  };
  for (const Ident& d : cases) {
    SCOPED_TRACE(d.dbms);
    std::unique_ptr<CQVTr> one = m_repo->Connect(), two = m_repo->Connect();
    ASSERT_TRUE(one && two);
    std::barrier<> bothLookedUp(2);
    std::atomic<int32_t> k1{-2}, k2{-2};
    std::thread t1([&] { k1 = Connect(*one, d, &bothLookedUp); });
    std::thread t2([&] { k2 = Connect(*two, d, &bothLookedUp); });
    t1.join();
    t2.join();
    one->Disconnect();
    two->Disconnect();
    EXPECT_GT(k1.load(), 0) << AllMessages();
    EXPECT_EQ(k1.load(), k2.load()) << AllMessages();
    EXPECT_EQ(Count(std::string(" where dbms_name = '") + d.dbms + "'"), 1);
  }
}

RDO_INSTANTIATE(DataSourceTest);
