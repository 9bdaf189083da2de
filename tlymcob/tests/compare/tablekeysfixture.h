// Table keys and indexes compared across products: side 0 is always a
// PostgreSQL database, side 1 the test's product (MariaDB, a second
// PostgreSQL database, or an SQLite file). Each side gets a parent table with
// a composite primary key and a child table with a foreign key to it, a
// self-referencing key and three indexes, built with known differences.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/dostrelcmptablefk.h"
#include "tlymcob/retrieve/dostrelcmptableindex.h"
#include "tlymcob/retrieve/dostrelcmptablepk.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"

namespace cobtest {

class TableKeysTest : public fcdtest::FacadeTest {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
  ServerKind Product(int s) const { return s == 0 ? ServerKind::PostgreSQL : GetParam(); }

  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure()) return;
    // Side 0 the server's own database, side 1 the repository's database
    // (two PostgreSQL databases) unless the product is another.
    if (GetParam() == ServerKind::MariaDB) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    if (GetParam() == ServerKind::SQLite) {
      m_sqlite = std::make_unique<tlytest::TempSqlite>();
      m_sideConn[1] = m_sqlite->ConnString() + ";FKSupport=1";
    }
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_tag = tlytest::UniqueName("k");
    for (int s : {0, 1}) {
      if (Product(s) == ServerKind::PostgreSQL) {
        m_schema[s] = m_tag + "_s";
        ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema[s])) << m_side[s].LastError();
      }
      // The tree's nodes carry the catalog the catalogue reports.
      if (Product(s) == ServerKind::MariaDB) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
      if (Product(s) == ServerKind::PostgreSQL) m_catalog[s] = tlytest::Scalar(m_side[s], "select current_database()");
    }
  }
  void TearDown() override {
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }

  void Make(int s, const std::string& sql, const std::string& drop = {}) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!drop.empty() && Product(s) != ServerKind::PostgreSQL) m_drops[s].push_back(drop);
  }
  std::string Q(int s, const std::string& name) const { return m_schema[s].empty() ? name : m_schema[s] + "." + name; }
  // The side's quoting of one name, and of it in the side's schema.
  std::string Id(int s, const std::string& name) const {
    const char q = Product(s) == ServerKind::MariaDB ? '`' : '"';
    std::string out(1, q);
    for (char c : name) out += c == q ? std::string(2, q) : std::string(1, c);
    return out + q;
  }
  std::string QId(int s, const std::string& name) const {
    return m_schema[s].empty() ? Id(s, name) : m_schema[s] + "." + Id(s, name);
  }
  std::string P() const { return m_tag + "_p"; }
  std::string C() const { return m_tag + "_c"; }
  std::string N(const char* suffix) const { return m_tag + suffix; }

  // The two tables of a side with the differences of the cases: the key to
  // the parent deletes in cascade on side 0 only, and on PostgreSQL side 0
  // it is deferrable; the self reference has no name on SQLite; the index
  // ix1 is on side 0 only, ix2 unique on side 0 only, ix3 in another column
  // order on side 1.
  void Build(int s) {
    const bool sqlite = Product(s) == ServerKind::SQLite;
    Make(s,
         "create table " + Q(s, P()) + " (a integer not null, b integer not null, constraint " + N("_pk") +
             " primary key (a, b))",
         "drop table " + P());
    std::string fk = "constraint " + N("_fk") + " foreign key (pa, pb) references " + Q(s, P()) + " (a, b)";
    fk += s == 0 ? " on delete cascade" : " on delete no action";
    if (s == 0 && Product(s) == ServerKind::PostgreSQL) fk += " deferrable initially deferred";
    const std::string self = (sqlite ? std::string() : "constraint " + N("_self") + " ") +
                             "foreign key (up) references " + Q(s, C()) + " (id)";
    Make(s,
         "create table " + Q(s, C()) +
             " (id integer not null primary key, pa integer, pb integer, up "
             "integer, "
             "note varchar(20), " +
             fk + ", " + self + ")",
         "drop table " + C());
    const std::string on = " on " + Q(s, C());
    if (s == 0) Make(s, "create index " + N("_ix1") + on + " (note)");
    Make(s, std::string("create ") + (s == 0 ? "unique " : "") + "index " + N("_ix2") + on + " (pa, pb)");
    Make(s, "create index " + N("_ix3") + on + (s == 0 ? " (pb, pa)" : " (pa, pb)"));
  }

  // The facade of the sides, connected once the test's tables exist: the
  // SQLite driver reads foreign keys through a pragma that does not see
  // tables another connection made after it opened.
  fcdtest::CountingFcd* Fcd() {
    if (!m_fcd) m_fcd = NewFcd();
    return m_fcd;
  }
  NODE* TableNode(const std::string& name) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::TBLVIEW);
      n->SetRsOid(s, NewResultSet("TBLVIEW"));
      n->SetSchemObject(s, tagSchemObject(m_catalog[s], m_schema[s], name));
    }
    n->SetParentNode(Fcd()->GetCmpRoot());
    n->AcquireFcd(Fcd());
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }
  // A facade of the table with one comparison of the kind, bound and retrieved.
  template <class C>
  C* Compare(const std::string& table) {
    NODE* node = TableNode(table);
    auto* fcd = Keep(new TestFcd);
    auto* cmp = fcd->Add(new C(fcd, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    EXPECT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    return cmp;
  }
  template <class F>
  F* Keep(F* item) {
    m_items.emplace_back(item);
    return item;
  }
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records())
      all += (r.kind == "diag" ? "[" + r.code + "] " + r.context + " " : "") + r.text + "\n";
    return all;
  }

  // The additional-information SQL of PostgreSQL's objects of the kind
  // (side 0's product), in the test's repository.
  void SetInfoSQL(const char* kind, const std::string& sql) {
    std::string quoted;
    for (char c : sql) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    Exec("update ostrel_dbms_object set object_sql = '" + quoted + "' where dbms_cd = 'PG' and object_type_cd = '" +
         kind + "' and sql_type_cd = 'ADDINFO'");
  }

  // The text of a column of a row (value maps applied).
  static std::string Text(CDOstrelCmpSchObjBase* d, int64_t rowID, const char* column) {
    const int64_t col = d->GetResultSetCol(column, true);
    if (col < 0 || rowID < 0) return "<none>";
    GETTEXT gt(255, GETTEXT::USE_VALUE_MAP);
    const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
    return t ? t : "";
  }
  // Every result keyed "name|seq" (from the side that has it): "0" or "1"
  // for a row of that side only, "D" different, "S" same.
  static std::map<std::string, std::string> Results(COstrelCmpSchObjMetaData* cmp, const char* nameCol) {
    std::map<std::string, std::string> out;
    for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
      const int side = cmp->IsMissingItemID(0, id) ? 1 : 0;
      CDOstrelCmpSchObjBase* d = cmp->GetDoCmpSchObjBase(side);
      const int64_t row = cmp->GetRowIDFromItemID(side, id);
      const std::string key = Text(d, row, nameCol) + "|" + Text(d, row, "seq");
      std::string v = cmp->IsMissingItemID(1, id)   ? "0"
                      : cmp->IsMissingItemID(0, id) ? "1"
                      : cmp->IsItemIDDif(id)        ? "D"
                                                    : "S";
      out[key] = v;
    }
    return out;
  }
  // The row of a side whose name column holds that text and whose sequence is
  // seq.
  static int64_t Row(CDOstrelCmpSchObjBase* d, const char* nameCol, const std::string& name, int seq) {
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto id = static_cast<int64_t>(d->GetRowID(i));
      if (Text(d, id, nameCol) == name && Text(d, id, "seq") == std::to_string(seq)) return id;
    }
    return -1;
  }

  // A list of the run's tables on both sides, bound and retrieved: m_list,
  // its facade m_lsFcd and its comparison m_ls.
  void MakeList() {
    NODE* list = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      list->SetRsType(s, RSTYPE::TABLELS);
      list->SetRsOid(s, NewResultSet("TABLELS"));
      list->SetSchemObject(s, tagSchemObject(m_catalog[s], m_schema[s], m_tag + "%"));
    }
    list->SetParentNode(Fcd()->GetCmpRoot());
    list->AcquireFcd(Fcd());
    list->Acquire();
    m_nodes.push_back(list);
    m_list = list;
    m_lsFcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
    m_ls = m_lsFcd->Own(new TestTableLs(m_lsFcd));
    m_lsFcd->SetList(m_ls);
    ASSERT_EQ(m_lsFcd->Set(list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->Set(list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->Retrieve(list, 0), 0) << HubText();
  }

  // The row of a side whose "column" is that column.
  static int64_t RowOf(CDOstrelCmpSchObjBase* d, const std::string& column) {
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto id = static_cast<int64_t>(d->GetRowID(i));
      if (Text(d, id, "column") == column) return id;
    }
    return -1;
  }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  std::unique_ptr<tlytest::TempSqlite> m_sqlite;
  fcdtest::CountingFcd* m_fcd = nullptr;
  std::string m_tag;
  std::string m_schema[2];
  std::string m_catalog[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
  NODE* m_list = nullptr;
  TestFcd* m_lsFcd = nullptr;
  TestTableLs* m_ls = nullptr;
};

inline std::string PairParamName(const ::testing::TestParamInfo<ServerKind>& info) {
  return "PostgreSQLWith" + tlytest::ServerParamName(info);
}

}  // namespace cobtest
