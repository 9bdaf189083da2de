// The columns of two tables compared across products: side 0 a PostgreSQL
// database, side 1 MariaDB, a second PostgreSQL database or an SQLite file.
// The tables differ by construction: a column on one side only, one made
// nullable, one given another default, one retyped. The column pairs come from
// a stand-in of the table's data comparison that pairs the two tables'
// described columns through a column-settings comparison, as the data
// comparison does.
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlkeys.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/tests/compare/tablekeysfixture.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"

namespace cobtest {
namespace {

// The table data comparison as the column comparison sees it: bound to a
// table pair, its column settings pair the two tables' described columns,
// each marked with its primary-key position.
class ColSourceDouble : public COstrelCmpDyn, public IOstrelCmpTableColSource {
 public:
  explicit ColSourceDouble(COstrel* owner)
      : COstrelCmpDyn(owner, SYNCID::CMPTABLE_DATA), m_settings(&GetSettingsSubject()) {
    SetSettingsCmp(&m_settings);
  }
  ~ColSourceDouble() override {
    SetSettingsCmp(nullptr);
    m_settings.ResetData(0);
    SetNode(nullptr);
  }
  int32_t Set(NODE* node, uint32_t flags) override {
    COstrelCmpDyn::Set(node, flags);
    SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
    m_settings.ResetData(0);
    return m_settings.Set(node, 0);
  }
  int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t) override {
    CQVSQLColumns* cols[2] = {&side0, &side1};
    for (int s : {0, 1})
      if (Describe(s, *cols[s]) != 0) return -1;
    return 0;
  }
  COstrelCmpSettings* GetColSettings() override { return &m_settings; }

 private:
  int32_t Describe(int s, CQVSQLColumns& cols) {
    cols.ResetRows(false);
    NODE* node = GetNode();
    COstrelFcd* fcd = GetFcd();
    if (!node || !fcd || node->IsMissingSide(s)) return 0;
    CQVTr* tr = fcd->AcquireConnection(s, 0);
    if (!tr) return -1;
    tagDBObject obj;
    node->GetSchemObject(s).CopyTo(obj);
    std::string name;
    tr->GetSQLSchObjName(name, obj, 0, nullptr);
    int32_t rc = -1;
    {
      CQVSQLStmt stmt;
      stmt.SetTransObject(tr);
      const std::string sql = "select * from " + name;
      if (QVSqlOk(stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT)) && QVSqlOk(stmt.InitSQLStmt()) &&
          !QVSqlFailed(stmt.SQLPrepare(0)) && QVSqlOk(stmt.GetResultSetDescription(cols)))
        rc = 0;
      stmt.ClearTransObject();
    }
    CQVSQLPrimaryKeys keys;
    keys.SetTransObject(tr);
    uint64_t rows = 0;
    const tagSchemObject& o = node->GetSchemObject(s);
    if (QVSqlOk(keys.Retrieve(o.m_strCatalog.c_str(), o.m_strSchema.c_str(), o.m_strName.c_str(), rows)))
      for (uint64_t k = 0; k < keys.GetBaseCount(); ++k)
        for (uint64_t i = 0; i < cols.GetRowCount(); ++i) {
          tagQVSQLColumnsRow* c = cols.GetRow(i);
          if (strcasecmp(c->column_name, keys.GetRow(k)->column_name) != 0) continue;
          c->pk_seq = c->rs_key_seq = keys.GetRow(k)->key_seq;
          c->pk_seq_ind = c->rs_key_seq_ind = sizeof(int16_t);
        }
    keys.ClearTransObject();
    fcd->ReleaseConnection(s, tr, 0);
    return rc;
  }
  COstrelCmpSettings m_settings;
};

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class TableColTest : public TableKeysTest {
 protected:
  // The table of the cases on a side: a key, a column made nullable on side
  // 1, one with another default, one retyped, one on each side alone, one
  // alike. Made once per side and test.
  void BuildCases(int s) {
    const bool one = s == 1;
    Make(s,
         "create table " + Q(s, N("_t")) + " (id integer not null primary key, a varchar(10)" +
             (one ? "" : " not null") + ", b integer default " + (one ? "6" : "5") + ", c " +
             (one ? "varchar(8)" : "numeric(8,2)") + ", " + (one ? "only1" : "only0") +
             " integer, e varchar(20) default 'x')",
         "drop table " + N("_t"));
  }
  // A table facade holding the stand-in data comparison and a column comparison.
  COstrelCmpTableCol* Columns(NODE* node, bool retrieve = true) {
    auto* fcd = Keep(new TestFcd);
    fcd->Add(new ColSourceDouble(fcd));
    auto* cmp = fcd->Add(new COstrelCmpTableCol(fcd, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    if (retrieve) {
      EXPECT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    }
    return cmp;
  }
  // Per column (by its name on the side that has it): the labels whose texts
  // differ between the sides, or "0"/"1" for a column of that side alone.
  static std::map<std::string, std::set<std::string>> Differences(COstrelCmpTableCol* cmp) {
    std::map<std::string, std::set<std::string>> out;
    const char* labels[] = {"PK", "data type", "sql data type", "size", "scale", "identity", "unsigned", "nullable",
                            "default"};
    for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
      const int64_t rows[2] = {cmp->GetRowIDFromItemID(0, id), cmp->GetRowIDFromItemID(1, id)};
      const int side = rows[0] < 0 ? 1 : 0;
      const std::string name = Text(cmp->GetDoCmpCol(side), rows[side], "column");
      if (rows[0] < 0 || rows[1] < 0) {
        out[name] = {std::to_string(side)};
        continue;
      }
      std::set<std::string>& d = out[name];
      for (const char* l : labels)
        if (Text(cmp->GetDoCmpCol(0), rows[0], l) != Text(cmp->GetDoCmpCol(1), rows[1], l)) d.insert(l);
    }
    return out;
  }
  // The node's result-set pair stored with its comparison row, as the tree
  // stores it: a table facade reads the pair's settings.
  NODE* StorePair(NODE* node) {
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(node->GetRsOid(s)) + ", " + std::to_string(node->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
    return node;
  }
  std::string Cell(COstrelCmpTableCol* cmp, int s, const std::string& column, const char* label) {
    return Text(cmp->GetDoCmpCol(s), RowOf(cmp->GetDoCmpCol(s), column), label);
  }
};

TEST_P(TableColTest, ColumnsPairOnTheirItemAndShowExactlyTheBuiltDifferences) {
  for (int s : {0, 1}) BuildCases(s);
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_t")));
  ASSERT_EQ(cmp->GetDoCmpCol(0)->GetBaseCount(), 6u) << HubText();
  ASSERT_EQ(cmp->GetDoCmpCol(1)->GetBaseCount(), 6u) << HubText();
  const auto dif = Differences(cmp);
  EXPECT_EQ(dif.at("only0"), std::set<std::string>{"0"});
  EXPECT_EQ(dif.at("only1"), std::set<std::string>{"1"});
  EXPECT_TRUE(dif.at("a").count("nullable"));
  EXPECT_TRUE(dif.at("b").count("default"));
  EXPECT_TRUE(dif.at("c").count("data type"));
  EXPECT_TRUE(dif.at("c").count("sql data type"));
  if (GetParam() == ServerKind::PostgreSQL) {
    // One product on both sides: nothing but the built difference.
    EXPECT_EQ(dif.at("id"), std::set<std::string>{});
    EXPECT_EQ(dif.at("e"), std::set<std::string>{});
    EXPECT_EQ(dif.at("a"), std::set<std::string>{"nullable"});
    EXPECT_EQ(dif.at("b"), std::set<std::string>{"default"});
    EXPECT_EQ(cmp->GetDoCmpCol(0)->GetBaseCount() + 1, cmp->GetItemCountBase());
  }
  // The values of each side.
  EXPECT_EQ(Cell(cmp, 0, "a", "nullable"), "not null");
  if (GetParam() != ServerKind::SQLite) {
    EXPECT_EQ(Cell(cmp, 1, "a", "nullable"), "null");
  }
  EXPECT_EQ(Cell(cmp, 0, "b", "default"), "5");
  EXPECT_EQ(Cell(cmp, 1, "b", "default"), "6");
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Cell(cmp, s, "id", "PK"), "1");
    EXPECT_EQ(Cell(cmp, s, "a", "PK"), "");
    EXPECT_EQ(Cell(cmp, s, "id", "id"), "1");
    EXPECT_FALSE(Cell(cmp, s, "c", "data type").empty());
    EXPECT_EQ(Cell(cmp, s, "a", "size"), "10");
  }
  EXPECT_EQ(Cell(cmp, 0, "c", "scale"), "2");
  EXPECT_EQ(Cell(cmp, 0, "c", "sql data type"), "SQL_NUMERIC");
  // A MariaDB character default is the literal as the server writes it.
  if (GetParam() == ServerKind::MariaDB) {
    EXPECT_EQ(Cell(cmp, 1, "e", "default"), "'x'");
  }
  // The key column's image; an unknown row has none.
  ImageInfo image;
  CDOstrelCmpTableCol* d = cmp->GetDoCmpCol(0);
  EXPECT_EQ(d->GetRowImageInfo(RowOf(d, "id"), image), 1);
  EXPECT_EQ(image.getImageID(), 15375u);
  EXPECT_EQ(d->GetRowImageInfo(RowOf(d, "a"), image), 1);
  EXPECT_EQ(image.getImageID(), 15360u);
  EXPECT_EQ(d->GetRowImageInfo(100000, image), 0);
  // Defaults as the data comparison's SQL writers ask for them.
  std::string def;
  EXPECT_TRUE(d->GetColumnDef("b", def));
  EXPECT_EQ(def, "5");
  EXPECT_FALSE(d->GetColumnDef("a", def));
  EXPECT_FALSE(d->GetColumnDef("nothing", def));
  // MariaDB's catalogue gives a nullable column without default the text
  // NULL: no default either.
  EXPECT_FALSE(cmp->GetDoCmpCol(1)->GetColumnDef("a", def)) << def;
  EXPECT_TRUE(cmp->GetDoCmpCol(1)->GetColumnDef("e", def));
}

TEST_P(TableColTest, OneConnectionIsNotEnough) {
  for (int s : {0, 1}) BuildCases(s);
  m_fcd = NewFcd(Entry(0, 1), Entry(1));
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_t")), false);
  EXPECT_LT(cmp->Retrieve(cmp->GetNode(), 0), 0);
  EXPECT_NE(HubText().find("Columns comparison can not proceed due to data source connections limit. A minimum of "
                           "two connections is required"),
            std::string::npos)
      << HubText();
}

TEST_P(TableColTest, ColumnsScriptAsXMLInTableOrderAndNestInATable) {
  for (int s : {0, 1}) BuildCases(s);
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_t")));
  CDOstrelCmpTableCol* d = cmp->GetDoCmpCol(1);
  int32_t rc = -1;
  bool ok = false;
  const std::string xml = ScriptAllRows(d, 1, rc, ok);
  EXPECT_EQ(rc, 0) << HubText();
  EXPECT_TRUE(ok);
  std::vector<std::string> names, tables, defaults;
  EXPECT_TRUE(ParseXML(xml, "col_name", &names));
  EXPECT_EQ(names, (std::vector<std::string>{"id", "a", "b", "c", "only1", "e"}));
  EXPECT_TRUE(ParseXML(xml, "table_name", &tables));
  EXPECT_EQ(tables.size(), 1u);
  // Nested: the columns alone, for a caller that writes the table element.
  std::ostringstream nested;
  SCRIPTASXML_PARAM p;
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) p.m_vRowIDs.push_back(d->GetRowID(i));
  p.m_pXML = &nested;
  p.m_nFlags = SCRIPTASXML_PARAM::NO_TABLE_WRAPPER;
  EXPECT_EQ(d->ScriptAsXML(p), 0);
  EXPECT_EQ(nested.str().find("<table"), std::string::npos) << nested.str();
  EXPECT_TRUE(ParseXML(nested.str(), "default", &defaults));
  EXPECT_EQ(defaults.size(), 6u);
}

TEST_P(TableColTest, IdentityColumnsShowTheirKind) {
  const std::string t = N("_i");
  for (int s : {0, 1}) {
    switch (Product(s)) {
      case ServerKind::PostgreSQL:
        Make(s, "create table " + Q(s, t) + " (id integer generated always as identity primary key, s serial, v integer)");
        break;
      case ServerKind::MariaDB:
        Make(s, "create table " + t + " (id int auto_increment primary key, v int)", "drop table " + t);
        break;
      default:
        Make(s, "create table " + t + " (id integer primary key, v integer)", "drop table " + t);
        break;
    }
  }
  COstrelCmpTableCol* cmp = Columns(TableNode(t));
  EXPECT_EQ(Cell(cmp, 0, "id", "identity_type"), "generated always") << HubText();
  EXPECT_EQ(Cell(cmp, 0, "s", "identity_type"), "sql sequence");
  EXPECT_EQ(Cell(cmp, 0, "v", "identity_type"), "");
  EXPECT_EQ(Cell(cmp, 1, "id", "identity_type"), GetParam() == ServerKind::PostgreSQL ? "generated always" : "identity");
  // PostgreSQL declares identity columns itself: the script says which one and how.
  int32_t rc = -1;
  bool ok = false;
  const std::string xml = ScriptAllRows(cmp->GetDoCmpCol(0), 1, rc, ok);
  std::vector<std::string> kinds, descs;
  EXPECT_TRUE(ParseXML(xml, "identity_type", &kinds));
  EXPECT_TRUE(ParseXML(xml, "identity_type_desc", &descs));
  EXPECT_EQ(kinds, std::vector<std::string>{"3"}) << xml;
  EXPECT_EQ(descs, std::vector<std::string>{"generated always"});
}

// The facade of the sides, counting the connections taken from it per side.
class TakeCountingFcd : public fcdtest::CountingFcd {
 public:
  COstrelDsList* AcquireConnection(int side, unsigned long flags) override {
    ++m_nTaken[side & 1];
    return fcdtest::CountingFcd::AcquireConnection(side, flags);
  }
  std::atomic<int> m_nTaken[2] = {0, 0};
};

// The table facade a list's helper binds to one table after another, as the
// list facade makes it: unbound when it goes.
class HelperTableFcd : public COstrelCmpTableFcd {
 public:
  HelperTableFcd() : COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get()) {}
  ~HelperTableFcd() override {
    GetCmpTableData()->Set(nullptr, 0);
    COstrelCmpObjAncFcd::Set(nullptr, 0);
  }
};

// Through a real table facade the column comparison takes the identity
// columns its data comparison read while describing the tables.
TEST_P(TableColTest, ATableFacadeShowsTheIdentityKindsItsDataComparisonRead) {
  const std::string t = N("_i");
  for (int s : {0, 1}) {
    switch (Product(s)) {
      case ServerKind::PostgreSQL:
        Make(s, "create table " + Q(s, t) + " (id integer generated always as identity primary key, v integer)");
        break;
      case ServerKind::MariaDB:
        Make(s, "create table " + t + " (id int auto_increment primary key, v int)", "drop table " + t);
        break;
      default:
        Make(s, "create table " + t + " (id integer primary key, v integer)", "drop table " + t);
        break;
    }
  }
  NODE* node = StorePair(TableNode(t));
  auto* fcd = Keep(new HelperTableFcd);
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  auto* cmp = static_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(Cell(cmp, 0, "id", "identity_type"), "generated always") << HubText();
  EXPECT_EQ(Cell(cmp, 0, "v", "identity_type"), "");
  EXPECT_EQ(Cell(cmp, 1, "id", "identity_type"), GetParam() == ServerKind::PostgreSQL ? "generated always" : "identity");
  EXPECT_EQ(Cell(cmp, 1, "v", "identity_type"), "");
  // Each side's primary key marks its column.
  for (int s : {0, 1}) EXPECT_EQ(Cell(cmp, s, "id", "PK"), "1") << s;
}

// The tables' descriptions made for the data comparison's layout serve its
// column pairs once; a table changed afterwards is described anew.
TEST_P(TableColTest, ATableChangedAfterItsDescriptionIsDescribedAnew) {
  for (int s : {0, 1}) BuildCases(s);
  NODE* node = StorePair(TableNode(N("_t")));
  auto* fcd = Keep(new HelperTableFcd);
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  COstrelCmpTableData* data = fcd->GetCmpTableData();
  COstrelCmpSettings* pairs = data->GetColSettings();
  ASSERT_NE(pairs, nullptr) << HubText();
  // id, a, b, c, e on both sides, only0 and only1 on one each.
  EXPECT_EQ(pairs->GetItemCountBase(), 7u);
  Make(1, "alter table " + Q(1, N("_t")) + " add column z integer");
  CQVSQLColumns cols[2];
  ASSERT_EQ(data->GetResultSetInfo(cols[0], cols[1], 0), 0) << HubText();
  auto names = [](CQVSQLColumns& c) {
    std::set<std::string> out;
    for (uint64_t i = 0; i < c.GetRowCount(); ++i) out.insert(c.GetRow(i)->column_name);
    return out;
  };
  EXPECT_EQ(names(cols[0]), (std::set<std::string>{"id", "a", "b", "c", "only0", "e"}));
  EXPECT_EQ(names(cols[1]), (std::set<std::string>{"id", "a", "b", "c", "only1", "e", "z"}));
  // Described again for the layout, the pairs hold the new column.
  ASSERT_EQ(data->DescribeTables(), 0) << HubText();
  ASSERT_EQ(data->GetResultSetInfo(cols[0], cols[1], 0), 0) << HubText();
  EXPECT_EQ(names(cols[1]).count("z"), 1u);
  // The key marks survive the hand-over.
  for (int s : {0, 1})
    for (uint64_t i = 0; i < cols[s].GetRowCount(); ++i) {
      const tagQVSQLColumnsRow* r = cols[s].GetRow(i);
      EXPECT_EQ(r->pk_seq_ind != SQL_NULL_DATA && r->pk_seq == 1, std::string(r->column_name) == "id")
          << s << " " << r->column_name;
    }
}

// Many tables: a list of the table of the cases, a table of 300 columns and
// three small ones, read with one helper and with several.
class TableColManyTest : public TableColTest {
 protected:
  void SetUp() override {
    TableColTest::SetUp();
    if (HasFatalFailure()) return;
    // Connected once the tables exist (see Fcd), counting what is taken.
    auto counting = std::make_unique<TakeCountingFcd>();
    m_counting = counting.get();
    for (int s : {0, 1}) {
      BuildCases(s);
      std::string wide = "create table " + Q(s, N("_w")) + " (id integer not null primary key";
      for (int i = 1; i < 300; ++i) wide += ", c" + std::to_string(i) + (i % 2 ? " integer" : " varchar(5)");
      Make(s, wide + ")", "drop table " + N("_w"));
      for (int i = 1; i <= 3; ++i)
        Make(s,
             "create table " + Q(s, N("_s") + std::to_string(i)) + " (id integer not null primary key, v" +
                 std::to_string(s) + " integer)",
             "drop table " + N("_s") + std::to_string(i));
    }
    NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
    for (int s : {0, 1}) root->SetDsEntry(s, static_cast<int32_t>(Entry(s)));
    counting->SetRoot(root);
    for (int s : {0, 1}) ASSERT_EQ(counting->SetConnection(s), 0) << HubText();
    m_fcds.push_back(std::move(counting));
    m_fcd = m_counting;
    MakeList();
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_ls->GetItemCountBase(), 5u) << HubText();
    m_ls->GiveNodes([&](uint64_t id) {
      char name[257];
      SQLLEN ind = SQL_NULL_DATA;
      m_lsFcd->GetObjectNameFromID(m_ls->IsMissingItemID(0, id) ? 1 : 0, id, name, sizeof name, ind);
      return StorePair(TableNode(ind == SQL_NULL_DATA ? std::string() : std::string(name)));
    });
  }
  // The rows of a many-table read with at most `helpers` helpers, as
  // "table|column|data type|nullable|default|PK" per side.
  // With `tableFcd` the helpers bind real table facades, as a list's do.
  std::vector<std::string> Rows(int16_t helpers, int16_t& used, COstrelCmpTableCol** made = nullptr,
                                bool tableFcd = false) {
    auto* cmp = m_lsFcd->Own(new COstrelCmpTableCol(m_lsFcd, COstrelAppFcd::Get()));
    cmp->SetMaxColHelpers(helpers);
    if (tableFcd) {
      cmp->SetTempFcdMaker([](IOstrelCmpTableFcd*& fcd) {
        auto* f = new HelperTableFcd;
        fcd = f;
        return std::unique_ptr<COstrelBase>(f);
      });
    } else {
      cmp->SetTempFcdMaker([this](IOstrelCmpTableFcd*& fcd) {
        auto* f = new TestFcd;
        f->Add(new ColSourceDouble(f));
        fcd = f;
        return std::unique_ptr<COstrelBase>(f);
      });
    }
    EXPECT_TRUE(cmp->IsMany());
    EXPECT_EQ(cmp->Set(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) m_taken[s] = m_counting->m_nTaken[s].load();
    EXPECT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) m_taken[s] = m_counting->m_nTaken[s].load() - m_taken[s];
    used = cmp->GetColHelperCount(m_ls->GetItemCountBase());
    if (made) *made = cmp;
    std::vector<std::string> out;
    for (int s : {0, 1}) {
      CDOstrelCmpTableCol* d = cmp->GetDoCmpCol(s);
      for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
        const auto id = static_cast<int64_t>(d->GetRowID(i));
        std::string row = std::to_string(s);
        for (const char* l : {"table id", "item id", "column", "data type", "nullable", "default", "PK"})
          row += "|" + Text(d, id, l);
        out.push_back(row);
      }
    }
    return out;
  }
  TakeCountingFcd* m_counting = nullptr;
  int m_taken[2] = {0, 0};  // connections taken per side by the last Rows
};

TEST_P(TableColManyTest, HelpersGiveTheRowsOfOneHelper) {
  int16_t one = 0, many = 0;
  const std::vector<std::string> single = Rows(1, one), split = Rows(3, many);
  EXPECT_EQ(one, 1);
  // Every product's tables are spread over the helpers, MariaDB's too: a
  // catalogue read holds one table's rows.
  EXPECT_EQ(many, 3);
  // 6 + 300 + 3 x 2 columns per side.
  EXPECT_EQ(single.size(), 2u * 312u) << HubText();
  EXPECT_EQ(single, split);
  // The columns of all tables as XML: the same document with one or several scripting helpers.
  COstrelCmpTableCol* cmp = nullptr;
  Rows(1, one, &cmp);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    int32_t rc1 = -1, rcN = -1;
    bool ok1 = false, okN = false;
    CDOstrelCmpTableCol* d = cmp->GetDoCmpCol(s);
    const std::string xml1 = ScriptAllRows(d, 1, rc1, ok1), xmlN = ScriptAllRows(d, 3, rcN, okN);
    EXPECT_EQ(rc1, 0) << HubText();
    EXPECT_EQ(rcN, 0) << HubText();
    EXPECT_TRUE(ok1 && okN);
    EXPECT_EQ(xml1, xmlN);
    std::vector<std::string> tables, columns;
    EXPECT_TRUE(ParseXML(xml1, "table_name", &tables));
    EXPECT_TRUE(ParseXML(xml1, "col_name", &columns));
    EXPECT_EQ(tables.size(), 5u);
    EXPECT_EQ(columns.size(), 312u);
  }
}

// Through the table facades a list's helpers make, each helper names and
// describes its tables on its own two connections: the sides give nothing
// more while the columns are read, and the rows are those of one helper.
TEST_P(TableColManyTest, HelpersDescribeTheirTablesOnTheirOwnConnections) {
  int16_t one = 0, many = 0;
  const std::vector<std::string> single = Rows(1, one, nullptr, true);
  const int takenOne[2] = {m_taken[0], m_taken[1]};
  const std::vector<std::string> split = Rows(3, many, nullptr, true);
  EXPECT_EQ(many, 3);
  EXPECT_EQ(single.size(), 2u * 312u) << HubText();
  EXPECT_EQ(single, split);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(takenOne[s], one);
    EXPECT_EQ(m_taken[s], many);
  }
  // Every table's key column is marked: "table id|item id|column|...|PK".
  size_t keys = 0;
  for (const std::string& row : single)
    if (row.find("|id|") != std::string::npos) {
      EXPECT_EQ(row.substr(row.rfind('|') + 1), "1") << row;
      ++keys;
    }
  EXPECT_EQ(keys, 2u * 5u);
}

TEST_P(TableColManyTest, AFailedHelperLeavesPartialResults) {
  auto* cmp = m_lsFcd->Own(new COstrelCmpTableCol(m_lsFcd, COstrelAppFcd::Get()));
  cmp->SetMaxColHelpers(3);
  // The second helper gets no table facade: its tables cannot be read.
  std::atomic<int> made{0};
  cmp->SetTempFcdMaker([&made](IOstrelCmpTableFcd*& fcd) {
    fcd = nullptr;
    if (++made == 2) return std::unique_ptr<COstrelBase>();
    auto* f = new TestFcd;
    f->Add(new ColSourceDouble(f));
    fcd = f;
    return std::unique_ptr<COstrelBase>(f);
  });
  ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
  const int32_t rc = cmp->Retrieve(m_list, 0);
  const std::string hub = HubText();
  // Which slice failed depends on the helpers' timing; one did.
  EXPECT_EQ(rc, 0) << hub;
  EXPECT_TRUE(cmp->HasPartialResults());
  EXPECT_EQ(Occurrences(hub, "Failed to create the table facade of a columns helper"), 1u) << hub;
  EXPECT_EQ(Occurrences(hub, "items(s) due to error"), 1u) << hub;
  EXPECT_GT(cmp->GetDoCmpCol(0)->GetBaseCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableColTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         PairParamName);
INSTANTIATE_TEST_SUITE_P(Pairs, TableColManyTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         PairParamName);

}  // namespace
}  // namespace cobtest
