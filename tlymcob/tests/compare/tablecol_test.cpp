// The columns of two tables compared across products: side 0 a PostgreSQL
// database, side 1 MariaDB, a second PostgreSQL database or an SQLite file.
// The tables differ by construction: a column on one side only, one made
// nullable, one given another default, one retyped. The column pairs come from
// a stand-in of the table's data comparison (tablecolfixture.h).
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tlymcob/tests/compare/tablecolfixture.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"

namespace cobtest {
namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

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
  // Names are identifiers of the side: MariaDB counts ID among its keywords.
  const std::string id = GetParam() == ServerKind::MariaDB ? "`id`" : "id";
  EXPECT_EQ(names, (std::vector<std::string>{id, "a", "b", "c", "only1", "e"}));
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

TEST_P(TableColManyTest, HelpersGiveTheRowsOfOneHelper) {
  int16_t one = 0, many = 0;
  const std::vector<std::string> single = Rows(1, one), split = Rows(3, many);
  EXPECT_EQ(one, 1);
  // The MySQL group's drivers read with one helper whatever the setting.
  EXPECT_EQ(many, GetParam() == ServerKind::MariaDB ? 1 : 3);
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
  EXPECT_EQ(many, GetParam() == ServerKind::MariaDB ? 1 : 3);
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
  if (GetParam() == ServerKind::MariaDB) {
    // One helper, and it was the first: everything was read.
    EXPECT_EQ(rc, 0) << hub;
    EXPECT_FALSE(cmp->HasPartialResults());
    return;
  }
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
