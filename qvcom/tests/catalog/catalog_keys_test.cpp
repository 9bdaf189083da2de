// The key catalogue objects against real servers: primary keys, and foreign
// keys followed along a chain of tables, by one thread and by two sharing the
// set of finished tables.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/tests/catalog/catalogfixture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

class KeysServerTest : public catalogtest::CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string p = tlytest::UniqueName("fk");
    m_a = p + "a";
    m_b = p + "b";
    m_c = p + "c";
    // a: composite key; b: composite reference to a and a self reference;
    // c: reference to b.
    Make("table", m_a, "(a1 integer not null, a2 integer not null, primary key (a1, a2))");
    Make("table", m_b, "(id integer not null primary key, a1 integer, a2 integer, parent integer, constraint " + m_b +
                           "_to_a foreign key (a1, a2) references " + m_a + " (a1, a2), constraint " + m_b +
                           "_up foreign key (parent) references " + m_b + " (id))");
    Make("table", m_c, "(id integer not null primary key, b_id integer, constraint " + m_c +
                           "_to_b foreign key (b_id) references " + m_b + " (id))");
    // A key whose columns stand in another order than the table's.
    m_k = p + "k";
    Make("table", m_k, "(b integer not null, a integer not null, c integer, primary key (a, b))");
    // After the tables exist: the SQLite driver's key lists do not see tables
    // that another connection created after this one opened.
    Connect();
  }
  // The table as the driver names it in its foreign-key rows.
  tagDBObject Table(const std::string& name) const {
    std::string catalog;
    if (m_tr.IsObjectCatSupported()) catalog = GetParam() == ServerKind::MariaDB ? "tly" : "postgres";
    return tagDBObject(catalog, GetParam() == ServerKind::PostgreSQL ? "public" : "", name);
  }
  // "fk_table -> pk_table (first column)" of every row.
  static std::multiset<std::string> Relations(const CQVSQLForeignKeys& fk) {
    std::multiset<std::string> out;
    for (uint64_t i = 0; i < fk.GetBaseCount(); ++i) {
      const auto* r = fk.GetRow(i);
      tagDBObject from, to;
      r->GetFKTable(from);
      r->GetPKTable(to);
      out.insert(from.m_strName + "." + r->fkcolumn_name + "->" + to.m_strName + "." + r->pkcolumn_name);
    }
    return out;
  }
  std::multiset<std::string> Chain() const {
    return {m_c + ".b_id->" + m_b + ".id", m_b + ".a1->" + m_a + ".a1", m_b + ".parent->" + m_b + ".id"};
  }
  std::string m_a, m_b, m_c, m_k;
};

}  // namespace

TEST_P(KeysServerTest, PrimaryKeyColumns) {
  CQVSQLPrimaryKeys pk;
  pk.SetTransObject(&m_tr);
  uint64_t rows = 0;
  ASSERT_EQ(pk.Retrieve(nullptr, nullptr, m_a.c_str(), rows), 0);
  ASSERT_EQ(rows, 2u);
  std::set<std::string> cols;
  ASSERT_EQ(pk.Retrieve(Table(m_a), cols), 0);
  EXPECT_EQ(cols, (std::set<std::string>{"a1", "a2"}));
  for (uint64_t i = 0; i < pk.GetBaseCount(); ++i)
    EXPECT_EQ(pk.GetRow(i)->key_seq, std::string(pk.GetRow(i)->column_name) == "a1" ? 1 : 2);
  pk.ClearTransObject();
}

// MariaDB's and SQLite's drivers number the key's columns in the table's
// order (b 1, a 2): each takes its place in the key.
TEST_P(KeysServerTest, PrimaryKeyColumnsTakeTheirPlaceInTheKey) {
  CQVSQLPrimaryKeys pk;
  pk.SetTransObject(&m_tr);
  uint64_t rows = 0;
  ASSERT_EQ(pk.Retrieve(Table(m_k).m_strCatalog.c_str(), nullptr, m_k.c_str(), rows), 0);
  ASSERT_EQ(rows, 2u);
  std::map<std::string, int16_t> seq;
  for (uint64_t i = 0; i < pk.GetBaseCount(); ++i) seq[pk.GetRow(i)->column_name] = pk.GetRow(i)->key_seq;
  EXPECT_EQ(seq, (std::map<std::string, int16_t>{{"a", 1}, {"b", 2}}));
  pk.ClearTransObject();
}

TEST_P(KeysServerTest, ChainIsFollowedWithCompositeAndSelfReferences) {
  CQVSQLForeignKeys fk;
  fk.SetTransObject(&m_tr);
  std::set<tagDBObject> compared{Table(m_a), Table(m_b), Table(m_c)}, finished;
  std::mutex lock;
  uint64_t rows = 0;
  bool canceled = true;
  ASSERT_EQ(fk.Retrieve({Table(m_c)}, compared, rows, canceled, finished, lock, nullptr), 0);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(Relations(fk), Chain());
  std::set<std::string> names;
  for (const tagDBObject& t : finished) names.insert(t.m_strName);
  EXPECT_EQ(names, (std::set<std::string>{m_a, m_b, m_c}));
  for (uint64_t i = 0; i < fk.GetBaseCount(); ++i) {
    EXPECT_EQ(fk.GetRow(i)->key_seq, 1);
    if (GetParam() != ServerKind::PostgreSQL) { EXPECT_EQ(fk.GetRow(i)->fktable_schem_ind, SQL_NULL_DATA); }
  }

  // Again: every table is finished now, nothing is read.
  ASSERT_EQ(fk.Retrieve({Table(m_c)}, compared, rows, canceled, finished, lock, nullptr), 0);
  EXPECT_EQ(rows, 0u);
  // An empty list.
  EXPECT_EQ(fk.Retrieve({}, compared, rows, canceled, finished, lock, nullptr), 0);
  fk.ClearTransObject();
}

TEST_P(KeysServerTest, TablesOutsideTheComparisonFollowOnlyKeyColumns) {
  // b is not compared: its foreign keys start at columns outside its primary
  // key, so neither is taken and a is never reached.
  CQVSQLForeignKeys fk;
  fk.SetTransObject(&m_tr);
  std::set<tagDBObject> compared{Table(m_c)}, finished;
  std::mutex lock;
  uint64_t rows = 0;
  bool canceled = false;
  ASSERT_EQ(fk.Retrieve({Table(m_c)}, compared, rows, canceled, finished, lock, nullptr), 0);
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(finished.size(), 2u);
  fk.ClearTransObject();
}

TEST_P(KeysServerTest, TwoThreadsShareTheFinishedTables) {
  std::set<tagDBObject> compared{Table(m_a), Table(m_b), Table(m_c)}, finished;
  std::mutex lock;
  CQVTr tr2;
  ASSERT_EQ(tr2.Connect(m_server->ConnString().c_str()), 0);
  CQVSQLForeignKeys fk1, fk2;
  fk1.SetTransObject(&m_tr);
  fk2.SetTransObject(&tr2);
  uint64_t rows1 = 0, rows2 = 0;
  int16_t rc1 = -1, rc2 = -1;
  bool c1 = false, c2 = false;
  std::thread t1([&] { rc1 = fk1.Retrieve({Table(m_c)}, compared, rows1, c1, finished, lock, nullptr); });
  std::thread t2([&] { rc2 = fk2.Retrieve({Table(m_c), Table(m_b)}, compared, rows2, c2, finished, lock, nullptr); });
  t1.join();
  t2.join();
  EXPECT_EQ(rc1, 0);
  EXPECT_EQ(rc2, 0);
  // Each table's rows were kept by exactly one of them.
  EXPECT_EQ(rows1 + rows2, 3u);
  std::multiset<std::string> all = Relations(fk1), more = Relations(fk2);
  all.insert(more.begin(), more.end());
  EXPECT_EQ(all, Chain());
  EXPECT_EQ(finished.size(), 3u);
  fk1.ClearTransObject();
  fk2.ClearTransObject();
  tr2.Rollback();
}

INSTANTIATE_TEST_SUITE_P(Servers, KeysServerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
