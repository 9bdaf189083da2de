// The foreign keys and primary keys of a table list, read with one query of
// each side's catalogue where the repository holds one for the product, are
// exactly the rows the driver's call per table gives: the same columns,
// values and codes, foreign keys both ways (the keys of a table and the keys
// that reference it), for tables with names that need quoting or look like
// patterns, and with keys that cross into another schema.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tlymcob/tests/compare/tablekeysfixture.h"

namespace cobtest {
namespace {

class FKManyTest : public TableKeysTest {
 protected:
  void TearDown() override {
    for (int s : {0, 1}) {
      if (m_other[s].empty() || !m_side[s].Connected()) continue;
      if (Product(s) == ServerKind::MariaDB) {
        // A listed table references the other database's table.
        m_side[s].Exec("set foreign_key_checks = 0");
        m_side[s].Exec("drop database " + m_other[s]);
      } else {
        m_side[s].Exec("drop schema " + m_other[s] + " cascade");
      }
    }
    TableKeysTest::TearDown();
  }

  // Tables whose names need quoting, each referencing the one before (a key
  // of two columns, of other rules, a self reference); on PostgreSQL and
  // MariaDB a table of another schema (database) references a listed one and
  // is referenced by one.
  void BuildOdd(int s) {
    const std::vector<std::string> names = {N("_it's"), N("_order"), N("_a\"b"), N("_sp ace"), N("_x%_y"),
                                            N("_\xc3\xa9t\xc3\xa9")};
    for (size_t i = 0; i < names.size(); ++i) {
      std::string sql = "create table " + QId(s, names[i]) +
                        " (k integer not null, j integer not null, p integer, q integer, up integer, primary key (k, j)";
      if (i > 0)
        sql += ", constraint " + Id(s, names[i] + "_fk") + " foreign key (p, q) references " + QId(s, names[i - 1]) +
               " (k, j)" + (i % 2 ? " on delete cascade on update set null" : " on delete set null");
      if (i == 2) sql += ", foreign key (up, k) references " + QId(s, names[i]) + " (k, j)";
      sql += ")";
      Make(s, sql, "drop table " + Id(s, names[i]));
    }
    // Keys to a parent's primary key named by its table alone, deferred, with rules.
    if (GetParam() != ServerKind::MariaDB) {
      Make(s, "create table " + QId(s, N("_ip")) + " (k integer not null primary key)", "drop table " + Id(s, N("_ip")));
      Make(s, "create table " + QId(s, N("_ic")) + " (p integer references " + QId(s, N("_ip")) +
                  " on update cascade deferrable initially deferred, q integer references " + QId(s, N("_ip")) +
                  " (k) on delete restrict)",
           "drop table " + Id(s, N("_ic")));
    }
    if (Product(s) == ServerKind::PostgreSQL || Product(s) == ServerKind::MariaDB) {
      // On MariaDB another database of the server, one a side (both sides may be on one server).
      const bool maria = Product(s) == ServerKind::MariaDB;
      m_other[s] = m_tag + "_o" + (maria ? std::to_string(s) : std::string());
      Make(s, (maria ? "create database " : "create schema ") + m_other[s]);
      const std::string parent = maria ? Id(s, m_catalog[s]) + "." + Id(s, names[0]) : QId(s, names[0]);
      Make(s, "create table " + m_other[s] + ".outside (k integer not null, j integer not null, p integer, q integer, "
              "primary key (k, j), foreign key (p, q) references " + parent + " (k, j))");
      Make(s, "alter table " + QId(s, names[1]) + " add constraint " + Id(s, N("_out")) + " foreign key (up, p) "
              "references " + m_other[s] + ".outside (k, j)");
    }
  }

  // Every row of a side as the text of all its columns, sorted.
  static std::vector<std::string> Rows(CDOstrelCmpSchObjBase* d) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto row = static_cast<int64_t>(d->GetRowID(i));
      std::string text;
      for (int64_t col = 0; col < d->GetResultSetColCount(); ++col) {
        std::string v;
        d->GetItemStringT(v, row, col);
        text += v + "|";
      }
      out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The indexes of the list read by a call per table and by the list's one
  // query (PostgreSQL's failing or not), compared.
  void CompareIndexReads(bool failing) {
    if (failing)
      Exec("update ostrel_dbms_object set object_sql = 'select no_such_column from pg_catalog.pg_class' where "
           "dbms_cd = 'PG' and object_type_cd = 'IDXCOL' and sql_type_cd = 'RS'");
    for (int s : {0, 1}) {
      Build(s);
      BuildOdd(s);
    }
    // A descending column, an expression, a unique index of two columns.
    for (int s : {0, 1}) {
      const std::string on = " on " + QId(s, N("_sp ace"));
      Make(s, "create index " + Id(s, N("_dx")) + on + " (p desc, q)");
      if (Product(s) == ServerKind::PostgreSQL) Make(s, "create index " + Id(s, N("_ex")) + on + " ((p + q))");
      Make(s, "create unique index " + Id(s, N("_ux")) + on + " (q, up)");
    }
    MakeList();
    m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
    std::vector<std::string> rows[2][2];
    std::map<std::string, std::string> results[2];
    for (const bool query : {false, true}) {
      SCOPED_TRACE(query ? "one query" : "a call per table");
      auto* cmp = m_lsFcd->Own(new COstrelCmpTableIndex(m_lsFcd, COstrelAppFcd::Get()));
      ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
      for (int s : {0, 1}) cmp->GetDoIndex(s)->SetCatalogueQuery(query);
      ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
      EXPECT_FALSE(cmp->HasPartialResults()) << HubText();
      for (int s : {0, 1}) {
        // SQLite has no such query: its indexes come from the driver either way.
        EXPECT_EQ(cmp->GetDoIndex(s)->IsReadByCatalogueQuery(),
                  query && Product(s) != ServerKind::SQLite && !(failing && Product(s) == ServerKind::PostgreSQL))
            << s;
        rows[query][s] = Rows(cmp->GetDoIndex(s));
      }
      results[query] = Results(cmp, "index");
      if (query)
        EXPECT_EQ(HubText().find("Failed to read the indexes of the tables of") != std::string::npos, failing)
            << HubText();
    }
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      EXPECT_GT(rows[0][s].size(), 20u);
      EXPECT_EQ(rows[1][s], rows[0][s]);
    }
    EXPECT_EQ(results[1], results[0]);
  }

  // Reads the additional information of the keys and indexes of the list
  // per object and per schema and compares them (the schemas' queries of
  // PostgreSQL failing or not).
  void CompareInfoReads(bool failing) {
    if (failing)
      Exec("update ostrel_dbms_object set object_sql = 'select no_such_column from pg_catalog.pg_class' where "
           "dbms_cd = 'PG' and object_type_cd in ('PKCOL', 'FKCOL', 'IDXCOL') and sql_type_cd = 'ADDINFO'");
    for (int s : {0, 1}) {
      Build(s);
      BuildOdd(s);
    }
    MakeList();
    m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
    struct tagKind {
      const char* name;
      const char* nameCol;
      std::function<COstrelCmpTableMetaData*()> make;
      std::function<CDOstrelCmpSchObjMetaData*(COstrelCmpTableMetaData*, int)> side;
    };
    const tagKind kinds[] = {
        {"primary keys", "primary key",
         [&] { return m_lsFcd->Own(new COstrelCmpTablePK(m_lsFcd, COstrelAppFcd::Get())); },
         [](COstrelCmpTableMetaData* c, int s) { return static_cast<COstrelCmpTablePK*>(c)->GetDoPK(s); }},
        {"imported keys", "foreign key",
         [&] { return m_lsFcd->Own(new COstrelCmpTableFK<fkinTYPE>(m_lsFcd, COstrelAppFcd::Get())); },
         [](COstrelCmpTableMetaData* c, int s) { return dynamic_cast<COstrelCmpTableFKAnc*>(c)->GetDoFK(s); }},
        {"exported keys", "foreign key",
         [&] { return m_lsFcd->Own(new COstrelCmpTableFK<fkoutTYPE>(m_lsFcd, COstrelAppFcd::Get())); },
         [](COstrelCmpTableMetaData* c, int s) { return dynamic_cast<COstrelCmpTableFKAnc*>(c)->GetDoFK(s); }},
        {"indexes", "index",
         [&] { return m_lsFcd->Own(new COstrelCmpTableIndex(m_lsFcd, COstrelAppFcd::Get())); },
         [](COstrelCmpTableMetaData* c, int s) { return static_cast<COstrelCmpTableIndex*>(c)->GetDoIndex(s); }},
    };
    auto read = [&](const tagKind& kind, bool schemaQuery, std::vector<std::string> rows[2],
                    std::map<std::string, std::string>& results, std::vector<std::string>& status) {
      COstrelCmpTableMetaData* cmp = kind.make();
      ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
      for (int s : {0, 1}) {
        auto* d = dynamic_cast<CDOstrelCmpTableMetaData*>(kind.side(cmp, s));
        ASSERT_NE(d, nullptr);
        // Each kind's store has the switch.
        if (auto* pk = dynamic_cast<CDOstrelCmpTablePK*>(d)) pk->SetSchemaInfoQuery(schemaQuery);
        if (auto* fk = dynamic_cast<CDOstrelCmpTableFKAnc*>(d)) fk->SetSchemaInfoQuery(schemaQuery);
        if (auto* ix = dynamic_cast<CDOstrelCmpTableIndex*>(d)) ix->SetSchemaInfoQuery(schemaQuery);
      }
      ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
      EXPECT_FALSE(cmp->HasPartialResults()) << HubText();
      for (int s : {0, 1}) rows[s] = Rows(kind.side(cmp, s));
      results = Results(cmp, kind.nameCol);
      // PostgreSQL's status of each row, as shown.
      status.clear();
      CDOstrelCmpSchObjMetaData* d = kind.side(cmp, 0);
      for (uint64_t i = 0; i < d->GetBaseCount(); ++i)
        status.push_back(Text(d, static_cast<int64_t>(d->GetRowID(i)), "status"));
    };
    for (const tagKind& kind : kinds) {
      SCOPED_TRACE(kind.name);
      std::vector<std::string> perObject[2], perSchema[2];
      std::map<std::string, std::string> results[2];
      std::vector<std::string> status[2];
      read(kind, false, perObject, results[0], status[0]);
      m_hub->Clear();
      read(kind, true, perSchema, results[1], status[1]);
      for (int s : {0, 1}) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(perObject[s].empty());
        EXPECT_EQ(perSchema[s], perObject[s]);
      }
      EXPECT_EQ(results[1], results[0]);
      // The information is there to compare: PostgreSQL's status of every row.
      EXPECT_EQ(status[1], status[0]);
      EXPECT_EQ(std::count(status[0].begin(), status[0].end(), "enabled"),
                static_cast<std::ptrdiff_t>(status[0].size()));
      const bool warned = HubText().find("Failed to read the additional info of the") != std::string::npos;
      EXPECT_EQ(warned, failing) << HubText();
    }
  }

  std::string m_other[2];
};

TEST_P(FKManyTest, OneCatalogueQueryGivesTheRowsOfTheCallPerTable) {
  for (int s : {0, 1}) {
    Build(s);
    BuildOdd(s);
  }
  MakeList();
  m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
  auto in = [&] { return m_lsFcd->Own(new COstrelCmpTableFK<fkinTYPE>(m_lsFcd, COstrelAppFcd::Get())); };
  auto out = [&] { return m_lsFcd->Own(new COstrelCmpTableFK<fkoutTYPE>(m_lsFcd, COstrelAppFcd::Get())); };
  for (const bool imported : {true, false}) {
    SCOPED_TRACE(imported ? "imported keys" : "exported keys");
    std::vector<std::string> rows[2][2];
    std::map<std::string, std::string> results[2];
    for (const bool query : {false, true}) {
      SCOPED_TRACE(query ? "one query" : "a call per table");
      COstrelCmpTableFKAnc* cmp = imported ? static_cast<COstrelCmpTableFKAnc*>(in()) : out();
      ASSERT_TRUE(cmp->IsMany());
      ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
      for (int s : {0, 1}) cmp->GetDoFK(s)->SetCatalogueQuery(query);
      ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
      EXPECT_FALSE(cmp->HasPartialResults()) << HubText();
      for (int s : {0, 1}) {
        CDOstrelCmpTableFKAnc* d = cmp->GetDoFK(s);
        // SQLite has no such query: its keys come from the driver either way.
        EXPECT_EQ(d->IsReadByCatalogueQuery(), query) << s;
        rows[query][s] = Rows(d);
      }
      results[query] = Results(cmp, "foreign key");
    }
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      // The rows of the built keys, either way: three of the first pair,
      // five keys of two columns and a self reference of two between the
      // odd names; on PostgreSQL and MariaDB the key to the other schema
      // (imported) or from it (exported).
      // Two keys of one column from _ic to _ip, but beside MariaDB.
      const size_t built = 3 + 12 + (Product(s) != ServerKind::SQLite ? 2 : 0) +
                           (GetParam() != ServerKind::MariaDB ? 2 : 0);
      EXPECT_EQ(rows[0][s].size(), built);
      EXPECT_EQ(rows[1][s], rows[0][s]);
    }
    EXPECT_EQ(results[1], results[0]);
  }
}

TEST_P(FKManyTest, OneCatalogueQueryGivesThePrimaryKeysOfTheCallPerTable) {
  for (int s : {0, 1}) {
    Build(s);
    BuildOdd(s);
  }
  MakeList();
  m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
  std::vector<std::string> rows[2][2];
  std::map<std::string, std::string> results[2];
  for (const bool query : {false, true}) {
    SCOPED_TRACE(query ? "one query" : "a call per table");
    auto* cmp = m_lsFcd->Own(new COstrelCmpTablePK(m_lsFcd, COstrelAppFcd::Get()));
    ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) cmp->GetDoPK(s)->SetCatalogueQuery(query);
    ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    EXPECT_FALSE(cmp->HasPartialResults()) << HubText();
    for (int s : {0, 1}) {
      EXPECT_EQ(cmp->GetDoPK(s)->IsReadByCatalogueQuery(), query && Product(s) != ServerKind::SQLite) << s;
      rows[query][s] = Rows(cmp->GetDoPK(s));
    }
    results[query] = Results(cmp, "primary key");
  }
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    // Two columns of the parent's key, one of the child's, two of each odd
    // name's, and but beside MariaDB _ip's one.
    EXPECT_EQ(rows[0][s].size(), 3u + 12u + (GetParam() != ServerKind::MariaDB ? 1u : 0u));
    EXPECT_EQ(rows[1][s], rows[0][s]);
  }
  EXPECT_EQ(results[1], results[0]);
}

// The indexes of a table list, read with one query of each side's catalogue
// where the repository holds one, are the rows of the driver's call per
// table: descending and expression columns, unique indexes, odd names.
TEST_P(FKManyTest, OneCatalogueQueryGivesTheIndexesOfTheCallPerTable) { CompareIndexReads(false); }

// The list's query that fails leaves the indexes to the call per table:
// the rows are the same, and the log says why.
TEST_P(FKManyTest, AFailedCatalogueQueryOfTheIndexesFallsBackToTheCallPerTable) { CompareIndexReads(true); }

// The additional information of the keys and indexes of a table list, read
// with one query per schema and side, is cell for cell what the query per
// key or index gives.
TEST_P(FKManyTest, OneQueryPerSchemaGivesTheAdditionalInfoOfTheQueryPerObject) { CompareInfoReads(false); }

// A schema's query that fails leaves its kind to the queries per object:
// the rows are the same, and the log says why.
TEST_P(FKManyTest, AFailedQueryOfASchemasInfoFallsBackToTheQueriesPerObject) { CompareInfoReads(true); }

INSTANTIATE_TEST_SUITE_P(Products, FKManyTest, ::testing::ValuesIn(tlytest::ServerKinds()), PairParamName);

}  // namespace
}  // namespace cobtest
