// Two schemas made by the same statements in two databases of other names
// (the usual development and production pair), and what the comparison of
// their tables tells about them: keyless tables and views get their columns
// compared, the databases' own names are no difference, every grant is
// seen, and the parts of a table list say when the list is not in the tree.
// The same product on both sides (two SQLite files, two PostgreSQL or two
// MariaDB databases) and PostgreSQL against MariaDB.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/retrieve/dostrelcmptablecheck.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/retrieve/dostrelcmptablefk.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcob/tests/compare/recordingtree.h"
#include "testsupport/datafcdfixture.h"
#include "tlymmn/kind/syncid.h"

namespace cobtest {
namespace {

class SchemaPairTest : public DataFcdFixture {
 protected:
  ServerKind RepositoryKind() const override { return GetParam(); }
  // Side 0 the server's own database, side 1 the test's repository
  // database: two names, one product.
  void ChooseServerSides() override {
    tlytest::TestServer server(GetParam());
    TLY_REQUIRE_SERVER(server);
    m_sideConn[0] = server.ConnString();
    m_sideConn[1] = m_rep->ConnString();
    m_kind[0] = m_kind[1] = GetParam();
  }
  void SetUp() override {
    DataFcdFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_tag = tlytest::UniqueName("sp");
    // Two MariaDB databases of one server: a side names its own, or the
    // catalogue answers for both.
    for (int s : {0, 1})
      if (Is(s, ServerKind::MariaDB)) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
  }
  void TearDown() override {
    m_items.clear();
    for (int s : {0, 1})
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
    for (int s : {0, 1})
      for (const std::string& t : m_tables[s]) m_side[s].Exec("drop table " + Quoted(s, t));
    for (int s : {0, 1}) m_tables[s].clear();
    // Roles outlive the tables they were granted on.
    for (int s : {0, 1})
      for (const std::string& d : m_late[s]) m_side[s].Exec(d);
    DataFcdFixture::TearDown();
  }

  bool Is(int s, ServerKind k) const { return m_kind[s] == k; }
  std::string N(const std::string& suffix) const { return m_tag + "_" + suffix; }
  // The side's object of that name, with the schema PostgreSQL keeps it in.
  std::string QN(int s, const std::string& name) const {
    return (Is(s, ServerKind::PostgreSQL) ? "public." : "") + Quoted(s, name);
  }
  void Run(int s, const std::string& sql, const std::string& drop = {}) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!drop.empty()) m_drops[s].push_back(drop);
  }
  // The side's table; on MariaDB with the text settings of the other
  // database of the server (the repository's), which the same statements
  // would otherwise not make alike.
  void Table(int s, const std::string& name, const std::string& cols, const std::vector<std::string>& rows) {
    if (!Is(s, ServerKind::MariaDB)) return DataFcdFixture::Table(s, name, cols, rows);
    Run(s, "create table " + Quoted(s, name) + " (" + cols + ") character set utf8mb4 collate utf8mb4_bin");
    m_tables[s].push_back(name);
  }
  void View(int s, const std::string& name, const std::string& select) {
    Run(s, "create view " + QN(s, name) + " as " + select, "drop view " + QN(s, name));
  }
  // A stored pair node of the table of that name on both sides.
  NODE* Pair(const std::string& name) {
    NODE* node = PairNode(Root(), name);
    for (int s : {0, 1})
      node->SetSchemObject(s, tagSchemObject(m_catalog[s], Is(s, ServerKind::PostgreSQL) ? "public" : "", name));
    return node;
  }
  COstrelFcd* Root() {
    if (!m_root) m_root = NewFcd();
    return m_root;
  }

  // The schema both sides get alike: a parent with a primary key, a child
  // with a key to it, an index, a unique column and a check, a keyless
  // table and a view.
  void BuildSchema(int s) {
    Table(s, N("p"), "a integer not null primary key, note varchar(20)", {});
    Table(s, N("c"),
          "id integer not null primary key, pa integer, code varchar(10) not null unique, v integer, constraint " +
              Quoted(s, N("ck")) + " check (v > 0), constraint " + Quoted(s, N("fk")) + " foreign key (pa) references " +
              Quoted(s, N("p")) + " (a)",
          {});
    Run(s, "create index " + Quoted(s, N("ix")) + " on " + QN(s, N("c")) + " (v)");
    Table(s, N("k"), "a integer, b varchar(10)", {});
    View(s, N("v"), "select a, note from " + QN(s, N("p")));
  }

  // The list node of the test's tables on both sides and its facade, the
  // list compared and, unless told, put into a tree of the test's.
  COstrelCmpTableLsFcd* OpenList(bool populate = true) {
    m_list = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      m_list->SetRsType(s, RSTYPE::TABLELS);
      m_list->SetRsOid(s, NewResultSet("TABLELS"));
      m_list->SetSchemObject(s, tagSchemObject(m_catalog[s], Is(s, ServerKind::PostgreSQL) ? "public" : "", m_tag + "%"));
    }
    StorePair(m_list, 777);
    m_list->SetParentNode(static_cast<fcdtest::CountingFcd*>(Root())->GetCmpRoot());
    Keep(m_list, Root());
    auto* fcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), m_list);
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(m_list, 0), 0) << HubText();
    COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
    for (int s : {0, 1}) {
      ls->GetDoCmpTableLs(s)->SetTableType("TABLE", true);
      ls->GetDoCmpTableLs(s)->SetTableType("VIEW", true);
    }
    EXPECT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
    if (populate) {
      static int item = 0;
      ls->PopulateTree(m_tree, &item, nullptr, nullptr);
    }
    return fcd;
  }
  // Per part, its results present on one side only ("0:" or "1:") or
  // different ("D:"), each with what `text` makes of its row on a side
  // that has it.
  using RowText = std::function<std::string(CDOstrelCmpDyn* d, int64_t row)>;
  static std::set<std::string> Results(COstrelCmpBase* c, const RowText& text) {
    std::set<std::string> out;
    auto* dyn = dynamic_cast<COstrelCmpDyn*>(c);
    if (!dyn) return {"not a comparison of rows"};
    for (uint64_t id = 0; id < c->GetItemCountBase(); ++id) {
      const bool missing[2] = {c->IsMissingItemID(0, id), c->IsMissingItemID(1, id)};
      if (!missing[0] && !missing[1] && !c->IsItemIDDif(id)) continue;
      const int side = missing[0] ? 1 : 0;
      out.insert(std::string(missing[0] ? "1:" : missing[1] ? "0:" : "D:") +
                 text(dyn->GetDoDyn(side), c->GetRowIDFromItemID(side, id)));
    }
    return out;
  }
  // ... with the texts of all the row's columns.
  static std::set<std::string> Differences(COstrelCmpBase* c) {
    return Results(c, [](CDOstrelCmpDyn* d, int64_t row) {
      std::string text;
      for (int64_t col = 0; col < d->GetResultSetColCount(); ++col) {
        std::string v;
        d->GetItemStringT(v, row, col);
        text += v + "|";
      }
      return text;
    });
  }
  // The parts of every listed table, each retrieved; empty when alike.
  std::map<std::string, std::set<std::string>> PartDifferences(COstrelCmpTableLsFcd* fcd) {
    std::map<std::string, std::set<std::string>> out;
    COstrelCmpBase* parts[] = {fcd->GetCmpTableCol(),     fcd->GetCmpTablePK(),    fcd->GetCmpTableFKIn(),
                               fcd->GetCmpTableFKOut(),   fcd->GetCmpTableIndex(), fcd->GetCmpTablePriv(),
                               fcd->GetCmpTableCheck(),   fcd->GetCmpTableTrigger()};
    for (COstrelCmpBase* c : parts) {
      const int32_t rc = c->Retrieve(m_list, 0);
      EXPECT_EQ(rc, 0) << c->GetSyncID().GetCD() << HubText();
      if (auto* cols = dynamic_cast<COstrelCmpTableCol*>(c)) EXPECT_EQ(cols->FillRows(), 0) << HubText();
      EXPECT_FALSE(c->HasPartialResults()) << c->GetSyncID().GetCD() << HubText();
      std::set<std::string> d = Differences(c);
      if (!d.empty()) out[c->GetSyncID().GetCD()] = d;
    }
    return out;
  }

  // ---- the cases -----------------------------------------------------------------------------

  // A table without a primary key or unique index, and a view, pair their
  // columns by name: they need no row key for that. Their rows cannot be
  // compared, which the data comparison says.
  void KeylessTablesAndViewsHaveTheirColumnsCompared() {
    for (int s : {0, 1}) {
      Table(s, N("k"), std::string("a integer, b ") + (s ? "varchar(20)" : "integer"), {});
      View(s, N("v"), "select a, b from " + QN(s, N("k")));
    }
    if (HasFatalFailure()) return;
    for (const std::string& name : {N("k"), N("v")}) {
      SCOPED_TRACE(name);
      NODE* node = Pair(name);
      auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
      ASSERT_NE(fcd, nullptr);
      auto* cols = dynamic_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
      ASSERT_NE(cols, nullptr);
      ASSERT_EQ(cols->Retrieve(node, 0), 0) << HubText();
      EXPECT_FALSE(cols->HasPartialResults()) << HubText();
      for (int s : {0, 1}) EXPECT_EQ(cols->GetDoCmpCol(s)->GetBaseCount(), 2u) << s << HubText();
      // b is retyped; a alike (between products its type names differ).
      const std::set<std::string> d = Differences(cols);
      bool b = false;
      for (const std::string& r : d) b = b || (r.rfind("D:", 0) == 0 && r.find("|b|") != std::string::npos);
      EXPECT_TRUE(b) << ::testing::PrintToString(d);
      if (m_kind[0] == m_kind[1]) {
        EXPECT_EQ(d.size(), 1u) << ::testing::PrintToString(d);
      }
      // The rows have no key to pair by: the data comparison fails, saying why.
      EXPECT_LT(fcd->GetTableData()->Retrieve(node, 0), 0);
      EXPECT_NE(HubText().find("primary key or a unique index"), std::string::npos) << HubText();
      fcd->Set(nullptr, 0);
    }
  }

  // The same statements in two databases of other names: nothing differs,
  // though every row of a part names its side's own database.
  void SameStatementsInTwoDatabasesGiveNoDifference() {
    for (int s : {0, 1}) BuildSchema(s);
    if (HasFatalFailure()) return;
    COstrelCmpTableLsFcd* fcd = OpenList();
    ASSERT_NE(fcd, nullptr);
    EXPECT_EQ(fcd->GetCmpTableLs()->GetItemCountBase(), 4u) << HubText();
    EXPECT_EQ(Differences(fcd->GetCmpTableLs()), std::set<std::string>{}) << HubText();
    const auto parts = PartDifferences(fcd);
    EXPECT_TRUE(parts.empty()) << ::testing::PrintToString(parts);
    // The parts were read: the keys and the index are there on both sides.
    for (int s : {0, 1}) {
      EXPECT_GT(fcd->GetCmpTableFKIn()->GetRowCount(s), 0u) << s;
      EXPECT_GT(fcd->GetCmpTableIndex()->GetRowCount(s), 0u) << s;
      EXPECT_GT(fcd->GetCmpTableCol()->GetRowCount(s), 0u) << s;
    }
  }

  // With differences built in, exactly those: a column on side 1 only, an
  // index on side 0 only.
  void BuiltDifferencesAreTheOnlyOnes() {
    for (int s : {0, 1}) BuildSchema(s);
    Run(1, "alter table " + QN(1, N("k")) + " add extra integer");
    Run(1, std::string("drop index ") + (Is(1, ServerKind::MariaDB) ? Quoted(1, N("ix")) + " on " + QN(1, N("c"))
                                                                       : QN(1, N("ix"))));
    if (HasFatalFailure()) return;
    COstrelCmpTableLsFcd* fcd = OpenList();
    ASSERT_NE(fcd, nullptr);
    const auto parts = PartDifferences(fcd);
    ASSERT_EQ(parts.size(), 2u) << ::testing::PrintToString(parts);
    const std::string col = SYNCID::CMPTABLE_COL.GetCD(), index = SYNCID::CMPTABLE_INDEX.GetCD();
    ASSERT_EQ(parts.count(col), 1u) << ::testing::PrintToString(parts);
    ASSERT_EQ(parts.at(col).size(), 1u) << ::testing::PrintToString(parts);
    EXPECT_EQ(parts.at(col).begin()->rfind("1:", 0), 0u);
    EXPECT_NE(parts.at(col).begin()->find("|extra|"), std::string::npos);
    ASSERT_EQ(parts.count(index), 1u) << ::testing::PrintToString(parts);
    ASSERT_EQ(parts.at(index).size(), 1u) << ::testing::PrintToString(parts);
    EXPECT_EQ(parts.at(index).begin()->rfind("0:", 0), 0u);
    EXPECT_EQ(parts.at(index).begin()->rfind("0:" + N("ix") + "|", 0), 0u) << *parts.at(index).begin();
  }

  // The parts of a table list read their tables through the nodes the list
  // gets in the tree: asked before, they fail and say so.
  void PartsOfAListNotInTheTreeFailWithAMessage() {
    for (int s : {0, 1}) BuildSchema(s);
    if (HasFatalFailure()) return;
    COstrelCmpTableLsFcd* fcd = OpenList(false);
    ASSERT_NE(fcd, nullptr);
    ASSERT_GT(fcd->GetCmpTableLs()->GetItemCountBase(), 0u);
    COstrelCmpBase* parts[] = {fcd->GetCmpTableCol(), fcd->GetCmpTablePK(), fcd->GetCmpTableFKIn(),
                               fcd->GetCmpTableIndex(), fcd->GetCmpTablePriv(), fcd->GetCmpTableCheck()};
    for (COstrelCmpBase* c : parts) {
      SCOPED_TRACE(c->GetSyncID().GetCD());
      m_hub->Clear();
      EXPECT_LT(c->Retrieve(m_list, 0), 0);
      EXPECT_NE(HubText().find("not in the tree"), std::string::npos) << HubText();
    }
    static int item = 0;
    fcd->GetCmpTableLs()->PopulateTree(m_tree, &item, nullptr, nullptr);
    for (COstrelCmpBase* c : parts) {
      SCOPED_TRACE(c->GetSyncID().GetCD());
      EXPECT_EQ(c->Retrieve(m_list, 0), 0) << HubText();
      if (auto* cols = dynamic_cast<COstrelCmpTableCol*>(c)) EXPECT_EQ(cols->FillRows(), 0) << HubText();
      // Every table has columns and a check; MariaDB tells no grants of a
      // user that holds them all.
      if (c != fcd->GetCmpTablePriv()) EXPECT_GT(c->GetRowCount(0), 0u);
    }
  }

  // A grant to another role on a PostgreSQL side is a permission of that
  // side alone; no row without a permission shows.
  void AGrantToAnotherRoleIsSeen() {
    const std::string role = N("r");
    ASSERT_TRUE(Is(0, ServerKind::PostgreSQL));
    Run(0, "create role " + role);
    m_late[0].push_back("drop role " + role);
    for (int s : {0, 1}) Table(s, N("g"), "a integer not null primary key", {});
    Run(0, "grant select on " + QN(0, N("g")) + " to " + role);
    if (HasFatalFailure()) return;
    NODE* node = Pair(N("g"));
    auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpBase* priv = fcd->GetCmpTablePriv();
    ASSERT_EQ(priv->Retrieve(node, 0), 0) << HubText();
    auto* d = dynamic_cast<CDOstrelCmpTablePriv*>(dynamic_cast<COstrelCmpSchObjMetaData*>(priv)->GetDoCmpSchObjBase(0));
    ASSERT_NE(d, nullptr);
    for (int s : {0, 1}) {
      auto* side = dynamic_cast<COstrelCmpSchObjMetaData*>(priv)->GetDoCmpSchObjBase(s);
      for (uint64_t i = 0; i < side->GetBaseCount(); ++i) {
        std::string text;
        side->GetItemStringT(text, static_cast<int64_t>(side->GetRowID(i)), d->GetColNumPrivilege());
        EXPECT_FALSE(text.empty()) << s << " row " << i;
      }
    }
    const std::set<std::string> diff = Differences(priv);
    // Two PostgreSQL databases: the grant alone. MariaDB's side names its
    // own users: every PostgreSQL permission is on side 0 alone there.
    bool found = false;
    for (const std::string& r : diff) found = found || r.rfind("0:SELECT|" + role + "|", 0) == 0;
    EXPECT_TRUE(found) << ::testing::PrintToString(diff);
    if (Is(1, ServerKind::PostgreSQL)) {
      EXPECT_EQ(diff.size(), 1u) << ::testing::PrintToString(diff);
    }
    fcd->Set(nullptr, 0);
  }

  // What went wrong, without the connections' chatter.
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records())
      if (r.kind == "msg" || (r.kind == "log" && (r.level == &LOGTYPE::ERR || r.level == &LOGTYPE::WARNING)))
        all += r.text + "\n";
    return all;
  }

  // SQLite's keys by the names their tables declare, the unnamed ones by
  // their columns: a key missing on one side is that key alone.
  void SQLiteKeysPairByDeclaredNameOrColumns() {
    for (int s : {0, 1}) {
      Table(s, N("p1"), "a integer not null primary key", {});
      Table(s, N("p2"), "b integer not null primary key", {});
      const std::string p1 = Quoted(s, N("p1")), p2 = Quoted(s, N("p2"));
      Table(s, N("c"),
            "id integer primary key, x integer, y integer, z integer" + std::string(s ? "" : " references " + p1 + " (a)") +
                ", w integer references " + p2 + " (b)" +
                (s ? "" : ", constraint fk_x foreign key (x) references " + p1 + " (a)") +
                ", constraint \"fk y\" foreign key (y) references " + p2 + " (b)",
            {});
    }
    if (HasFatalFailure()) return;
    NODE* node = Pair(N("c"));
    auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpBase* in = fcd->GetCmpTableFKIn();
    ASSERT_EQ(in->Retrieve(node, 0), 0) << HubText();
    std::set<std::string> keys;
    for (const std::string& d : Differences(in)) keys.insert(d.substr(0, d.find('|')));
    EXPECT_EQ(keys, (std::set<std::string>{"0:fk_x", "0:" + N("c") + "_z_fkey"})) << ::testing::PrintToString(Differences(in));
    // Both sides hold the keys they have under those names.
    EXPECT_EQ(in->GetRowCount(0), 4u);
    EXPECT_EQ(in->GetRowCount(1), 2u);
    EXPECT_EQ(in->GetItemCountBase(), 4u);
    auto* d = dynamic_cast<CDOstrelCmpTableFKAnc*>(dynamic_cast<COstrelCmpSchObjMetaData*>(in)->GetDoCmpSchObjBase(1));
    ASSERT_NE(d, nullptr);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto id = static_cast<int64_t>(d->GetRowID(i));
      std::string name;
      d->GetItemStringT(name, id, d->GetColNumFKName());
      // A declared name is the database's; a made-up one cannot be dropped by name.
      EXPECT_EQ(d->IsUnnamed(id), name != "fk y") << name;
    }
    fcd->Set(nullptr, 0);
  }

  // ... with the text of the row's column of that label (without one, of
  // its object's name column).
  static std::set<std::string> Named(COstrelCmpBase* c, const char* label) {
    return Results(c, [label](CDOstrelCmpDyn* d, int64_t row) {
      auto* sch = dynamic_cast<CDOstrelCmpSchObjBase*>(d);
      const int64_t col = label ? d->GetResultSetCol(label, true) : sch ? sch->GetColNumObjectName() : -1;
      std::string v;
      d->GetItemStringT(v, row, col);
      return v;
    });
  }

  // A trigger on the side's table, in the side's dialect.
  void Trigger(int s, const std::string& name, const std::string& table) {
    const std::string t = Quoted(s, name), on = " before insert on " + QN(s, table);
    if (Is(s, ServerKind::SQLite)) {
      Run(s, "create trigger " + t + on + " begin select 1; end");
    } else if (Is(s, ServerKind::PostgreSQL)) {
      const std::string f = "public." + Quoted(s, name + "_f");
      Run(s, "create function " + f + "() returns trigger language plpgsql as 'begin return new; end'");
      // Its trigger goes with the table first.
      m_late[s].push_back("drop function " + f + "()");
      Run(s, "create trigger " + t + on + " for each row execute function " + f + "()");
    } else {
      Run(s, "create trigger " + t + on + " for each row set @tly_x = 1");
    }
  }

  // The tables of one schema with a difference of every kind the parts of a
  // table list show: exactly those differ.
  void EveryKindOfDifferenceShowsAndNoOther() {
    for (int s : {0, 1}) {
      const bool one = s == 1;
      Table(s, N("p"), "a integer not null primary key, note varchar(20)", {});
      Table(s, N("c"),
            "id integer not null primary key, pa integer, v integer" + std::string(one ? " not null" : "") +
                ", d integer default " + (one ? "6" : "5") + ", constraint " + Quoted(s, N("ck")) + " check (v > " +
                (one ? "1" : "0") + "), constraint " + Quoted(s, N("fk")) + " foreign key (pa) references " +
                Quoted(s, N("p")) + " (a)" + (one ? "" : " on delete cascade"),
            {});
      Run(s, std::string("create ") + (one ? "" : "unique ") + "index " + Quoted(s, N("ux")) + " on " + QN(s, N("c")) +
                 " (pa)");
      if (!one) Run(s, "create index " + Quoted(s, N("ix")) + " on " + QN(s, N("c")) + " (d)");
      if (!one) Trigger(s, N("tr"), N("c"));
      // A keyless table retyped, and a view with a column more.
      Table(s, N("k"), std::string("a integer, b ") + (one ? "varchar(10)" : "integer"), {});
      View(s, N("v"), "select a, note" + std::string(one ? ", a as a2" : "") + " from " + QN(s, N("p")));
    }
    // A table on side 0 only, with columns of its own.
    Table(0, N("only0"), "o1 integer", {});
    if (HasFatalFailure()) return;
    COstrelCmpTableLsFcd* fcd = OpenList();
    ASSERT_NE(fcd, nullptr);
    EXPECT_EQ(Named(fcd->GetCmpTableLs(), nullptr), std::set<std::string>{"0:" + N("only0")});
    PartDifferences(fcd);
    std::map<std::string, std::set<std::string>> got;
    const std::pair<COstrelCmpBase*, const char*> parts[] = {
        {fcd->GetCmpTableCol(), "column"},           {fcd->GetCmpTablePK(), "primary key"},
        {fcd->GetCmpTableFKIn(), "foreign key"},     {fcd->GetCmpTableFKOut(), "foreign key"},
        {fcd->GetCmpTableIndex(), "index"},          {fcd->GetCmpTableCheck(), "constraint_name"},
        {fcd->GetCmpTableTrigger(), "trigger_name"}};
    for (const auto& [c, label] : parts) {
      std::set<std::string> d = Named(c, label);
      // The table of side 0 alone brings its own column.
      d.erase("0:o1");
      if (!d.empty()) got[c->GetSyncID().GetCD()] = d;
    }
    const std::map<std::string, std::set<std::string>> expected = {
        {SYNCID::CMPTABLE_COL.GetCD(), {"D:b", "D:v", "D:d", "1:a2"}},
        {SYNCID::CMPTABLE_FKIn.GetCD(), {"D:" + N("fk")}},
        {SYNCID::CMPTABLE_FKOut.GetCD(), {"D:" + N("fk")}},
        {SYNCID::CMPTABLE_INDEX.GetCD(), {"D:" + N("ux"), "0:" + N("ix")}},
        {SYNCID::CMPTABLE_CHECKCONSTRAINT.GetCD(), {"D:" + N("ck")}},
        {SYNCID::CMPTABLE_TRIGGER.GetCD(), {"0:" + N("tr")}},
    };
    EXPECT_EQ(got, expected) << HubText();
  }

  std::string m_tag, m_catalog[2];
  COstrelFcd* m_root = nullptr;
  NODE* m_list = nullptr;
  RecordingTree m_tree{true};
  std::vector<std::string> m_drops[2], m_late[2];
};

// PostgreSQL on side 0, MariaDB on side 1, the repository PostgreSQL's.
class CrossSchemaPairTest : public SchemaPairTest {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
  void ChooseServerSides() override { DataFcdFixture::ChooseServerSides(); }
};

// Each test runs on both fixtures: its body is a member of the first.
#define SCHEMA_PAIR_TEST(name)                   \
  TEST_P(SchemaPairTest, name) { name(); }       \
  TEST_P(CrossSchemaPairTest, name) { name(); }

SCHEMA_PAIR_TEST(KeylessTablesAndViewsHaveTheirColumnsCompared)
SCHEMA_PAIR_TEST(PartsOfAListNotInTheTreeFailWithAMessage)
// Between products the type names, key names and grants differ by nature:
// the same statements give no difference on one product only.
TEST_P(SchemaPairTest, SameStatementsInTwoDatabasesGiveNoDifference) { SameStatementsInTwoDatabasesGiveNoDifference(); }
TEST_P(SchemaPairTest, BuiltDifferencesAreTheOnlyOnes) { BuiltDifferencesAreTheOnlyOnes(); }
TEST_P(SchemaPairTest, EveryKindOfDifferenceShowsAndNoOther) { EveryKindOfDifferenceShowsAndNoOther(); }

class SQLiteKeysTest : public SchemaPairTest {};
TEST_P(SQLiteKeysTest, KeysPairByDeclaredNameOrColumns) { SQLiteKeysPairByDeclaredNameOrColumns(); }

// PostgreSQL's grants: two PostgreSQL databases, and PostgreSQL with MariaDB.
class PgGrantTest : public SchemaPairTest {};
TEST_P(PgGrantTest, AGrantToAnotherRoleIsSeen) { AGrantToAnotherRoleIsSeen(); }
TEST_P(CrossSchemaPairTest, AGrantToAnotherRoleIsSeen) { AGrantToAnotherRoleIsSeen(); }

INSTANTIATE_TEST_SUITE_P(SameProduct, SchemaPairTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         [](const auto& info) { return "Two" + tlytest::ServerParamName(info); });
INSTANTIATE_TEST_SUITE_P(SameProduct, PgGrantTest, ::testing::Values(ServerKind::PostgreSQL),
                         [](const auto&) { return std::string("TwoPostgreSQL"); });
INSTANTIATE_TEST_SUITE_P(SameProduct, SQLiteKeysTest, ::testing::Values(ServerKind::SQLite),
                         [](const auto&) { return std::string("TwoSQLite"); });
INSTANTIATE_TEST_SUITE_P(Cross, CrossSchemaPairTest, ::testing::Values(ServerKind::PostgreSQL),
                         [](const auto&) { return std::string("PostgreSQLWithMariaDB"); });

}  // namespace
}  // namespace cobtest
