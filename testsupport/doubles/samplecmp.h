#pragma once
// The sample's customer and orders tables compared as the program compares
// them: SampleA against SampleB on two SQLite files made from the sample's
// own scripts, or the same rows on PostgreSQL (side 0, with one column of its
// own) against MariaDB (side 1), in tables named for the test. The
// comparison is retrieved, its column settings compared, and the list
// columns of both sides are at hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcom/vocab/syncvocab.h"
#include "testsupport/doubles/datacmp.h"
#include "tlymcmpu/cmplist/cmplistmodel.h"
#include "testsupport/doubles/samplescripts.h"

namespace samplecmp {

// SampleA against SampleB on SQLite files, or the sample's rows between two
// products, side 0 first: PostgreSQL to MariaDB, MariaDB to PostgreSQL,
// SQLite to PostgreSQL.
enum class Pair { Sqlite, PgMaria, MariaPg, SqlitePg };
inline const char* PairName(Pair p) {
  switch (p) {
    case Pair::Sqlite: return "SampleA_SampleB";
    case Pair::PgMaria: return "PostgreSQL_MariaDB";
    case Pair::MariaPg: return "MariaDB_PostgreSQL";
    case Pair::SqlitePg: return "SQLite_PostgreSQL";
  }
  return "";
}

// A pair compared with the repository on a product (SQLite or PostgreSQL).
using PairRepository = std::tuple<Pair, tlytest::ServerKind>;
// Both sample pairs, each with the repository on SQLite and on PostgreSQL.
inline auto PairsAndRepositories() {
  return ::testing::Combine(::testing::Values(Pair::Sqlite, Pair::PgMaria),
                            ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL));
}
// The pair's name, followed by the repository's when that is not SQLite.
inline std::string PairRepositoryName(const ::testing::TestParamInfo<PairRepository>& i) {
  const bool sqlite = std::get<1>(i.param) == tlytest::ServerKind::SQLite;
  return std::string(PairName(std::get<0>(i.param))) + (sqlite ? "" : "_repository_PostgreSQL");
}

// The insert statements of a sample script into one table, renamed.
inline std::vector<std::string> Inserts(const std::string& script, const std::string& table, const std::string& as,
                                        const std::string& columns = {}) {
  std::vector<std::string> out;
  const std::string head = "insert into " + table + " values";
  for (const std::string& s : Statements(script))
    if (s.rfind(head, 0) == 0) out.push_back("insert into " + as + columns + " values" + s.substr(head.size()));
  return out;
}

class SampleCmpTest : public datacmp::DataCmpTest {
 protected:
  void TearDown() override {
    m_settings.Detach(m_cmp.get());
    for (int s : {0, 1})
      for (const std::string& t : m_dropped[s]) m_db[s].Exec("drop table " + t);
    DataCmpTest::TearDown();
  }

  // Makes the sides of the pair with the table ("customer" or "orders") and
  // compares them on id.
  void Compare(Pair pair, const std::string& table) {
    using K = tlytest::ServerKind;
    switch (pair) {
      case Pair::Sqlite: MakeSqlite(table); break;
      case Pair::PgMaria: MakeServers(table, K::PostgreSQL, K::MariaDB); break;
      case Pair::MariaPg: MakeServers(table, K::MariaDB, K::PostgreSQL); break;
      case Pair::SqlitePg: MakeServers(table, K::SQLite, K::PostgreSQL); break;
    }
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(Describe(0, "select * from " + m_table[0], m_table[0], {{"id", 1}}));
    ASSERT_TRUE(Describe(1, "select * from " + m_table[1], m_table[1], {{"id", 1}}));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_TRUE(m_settings.Attach(*m_cmp));
    std::vector<uint64_t> out;
    uint32_t filtered = 0, hidden = 0;
    m_cmp->GetColInfo(m_infos, m_items, out, filtered, hidden, tagCmpColFilterOption());
    for (int s : {0, 1}) m_subs[s] = cmplist::MakeSubItems(*m_cmp, s, m_infos, m_items);
  }

  // The fixture's set-up, then the pair compared: false on a fatal failure.
  bool SetUpCompared(Pair pair, const std::string& table) {
    SampleCmpTest::SetUp();
    if (HasFatalFailure()) return false;
    Compare(pair, table);
    return !HasFatalFailure();
  }

  // The list row of the customer or order id (the result whose either side has it).
  int64_t ItemOf(int64_t id) {
    for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i)
      for (int s : {0, 1})
        if (!m_cmp->IsMissing(s, i) && Text(s, m_cmp->GetResultSetRowID(s, i), "id") == std::to_string(id))
          return int64_t(i);
    return -1;
  }
  // The pair of sides as stored properties would have them: inserts and
  // updates of rows switched on or off for both sides, updates matched on
  // the comparison key when `cmpKey`.
  void SetSyncSwitches(bool inserts, bool updates, bool cmpKey) {
    CDOstrelResultSetXRef& xref = m_cmp->GetXRefDo();
    xref.ResetRows(false);
    for (int row = 0; row < 2; ++row) {
      auto* x = xref.AddRow();
      ASSERT_NE(x, nullptr);
      if (cmpKey) xref.SetCol(x->ind_upd_wcl_key_cd, x->upd_wcl_key_cd, UPD_WCL_KEY::CMPKEY.GetCD());
      xref.SetCol(x->ind_sync_item_insert_ind, x->sync_item_insert_ind, int16_t(inserts ? 1 : 0));
      xref.SetCol(x->ind_sync_item_update_ind, x->sync_item_update_ind, int16_t(updates ? 1 : 0));
    }
  }
  // Queues the row shown at the item for insertion into the side, as
  // SyncItem does when the comparison's properties allow inserts (these
  // tests run without stored properties).
  void QueueInsert(uint64_t item, int side) {
    const uint64_t id = m_cmp->GetItemID(item);
    m_cmp->GetCmpResultW(id)->m_cSync[side] = tagCmpResult::SyncQueued;
    Side(side).AddPendingInsert(id);
  }
  // The sub-item of a column label on a side, -1 when none.
  int32_t SubOf(int side, const std::string& label) {
    for (size_t i = 0; i < m_subs[side].size(); ++i)
      if (m_subs[side][i].m_strLabel == label) return int32_t(i);
    return -1;
  }

  std::unique_ptr<tlytest::TestServer> m_server[2];
  std::string m_table[2];
  std::vector<std::string> m_dropped[2];
  datacmp::SettingsOver m_settings;
  std::vector<tagColInfo> m_infos;
  std::vector<uint64_t> m_items;
  std::vector<tagSubItem> m_subs[2];

 protected:
  void MakeSqlite(const std::string& table) {
    for (int s : {0, 1}) m_server[s] = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server[0], *m_server[1]));
    for (int s : {0, 1}) {
      for (const std::string& st : SampleSide(s)) ASSERT_TRUE(m_db[s].Exec(st));
      m_table[s] = table;
    }
  }
  void MakePgMaria(const std::string& table) {
    MakeServers(table, tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB);
  }
  // The sample's rows on two products, side 0 with a column of its own; a
  // MariaDB side keeps its times in datetime (its first timestamp column
  // would take the time of every update).
  void MakeServers(const std::string& table, tlytest::ServerKind first, tlytest::ServerKind second) {
    const tlytest::ServerKind kinds[2] = {first, second};
    for (int s : {0, 1}) m_server[s] = std::make_unique<tlytest::TestServer>(kinds[s]);
    for (int s : {0, 1}) TLY_REQUIRE_SERVER(*m_server[s]);
    ASSERT_TRUE(Open(*m_server[0], *m_server[1]));
    static std::atomic<int> serial{0};
    const std::string name = table + "_l" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    const std::string rows[2] = {ReadSample("sample-a.sql"), ReadSample("sample-b.sql")};
    for (int s : {0, 1}) {
      m_table[s] = name;
      std::string ddl;
      if (table == "customer")
        ddl = "create table " + name +
              " (id integer primary key, name varchar(60) not null, city varchar(40), email varchar(80)" +
              (s == 0 ? ", loyalty integer" : "") + ")";
      else
        ddl = "create table " + name +
              " (id integer primary key, customer_id integer not null, product_id integer not null, quantity integer "
              "not null, amount numeric(10,2), ordered_at " +
              std::string(kinds[s] == tlytest::ServerKind::MariaDB ? "datetime" : "timestamp") + ", note varchar(100))";
      ASSERT_TRUE(m_db[s].Exec(ddl));
      m_dropped[s].push_back(name);
      const std::string cols =
          table == "customer" && s == 0 ? " (id, name, city, email)" : std::string();
      for (const std::string& st : Inserts(rows[s], table, name, cols)) ASSERT_TRUE(m_db[s].Exec(st));
    }
  }
};

}  // namespace samplecmp
