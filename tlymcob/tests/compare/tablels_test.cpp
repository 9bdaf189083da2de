// Table lists of two databases that differ by construction (PostgreSQL
// against MariaDB, and two SQLite files): the sides listed through the
// catalogue with their type selection, paired by name, put into the tree,
// the parts of every listed table compared at once, the object filter of
// the report, and the population of a list node in the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/base/qvencoding.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcob/tests/compare/lsfolderhelp.h"
#include "tlymcob/tests/compare/recordingtree.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/searchtext.h"
#include "tlymrdo/base/sortby.h"

namespace cobtest {
namespace {

// The facades of the data kinds, registered while a test scripts or opens
// items through them.
struct DataFcdKinds {
  DataFcdKinds() { COstrelDataFcdKinds::Register(); }
  ~DataFcdKinds() { COstrelDataFcdKinds::Unregister(); }
  DataFcdKinds(const DataFcdKinds&) = delete;
  DataFcdKinds& operator=(const DataFcdKinds&) = delete;
};

// The parameter names side 1's product: PostgreSQL stands for PostgreSQL
// against MariaDB, SQLite for two SQLite files.
class TableLsTest : public fcdtest::FacadeTest {
 protected:
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }
  ServerKind Product(int s) const {
    if (GetParam() == ServerKind::SQLite) return ServerKind::SQLite;
    return s == 0 ? ServerKind::PostgreSQL : ServerKind::MariaDB;
  }

  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure()) return;
    if (Product(1) == ServerKind::MariaDB) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_tag = tlytest::UniqueName("tl");
    for (int s : {0, 1})
      if (Product(s) == ServerKind::PostgreSQL) {
        m_schema[s] = m_tag + "_s";
        ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema[s])) << m_side[s].LastError();
      }
    Build();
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

  std::string N(const std::string& suffix) const { return m_tag + "_" + suffix; }
  std::string Q(int s, const std::string& name) const { return m_schema[s].empty() ? name : m_schema[s] + "." + name; }
  void Make(int s, const std::string& sql, const std::string& drop) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (Product(s) != ServerKind::PostgreSQL) m_drops[s].push_back(drop);
  }
  void Table(int s, const std::string& name, const std::string& extra = {}) {
    Make(s, "create table " + Q(s, N(name)) + " (k integer not null primary key, v varchar(20)" + extra + ")",
         "drop table " + N(name));
  }
  void View(int s, const std::string& name) {
    Make(s, "create view " + Q(s, N(name)) + " as select k from " + Q(s, N("c01")), "drop view " + N(name));
  }
  // Sixteen tables on both sides (c02 with a column more on side 1, c03
  // with an index on side 0 only), two tables on side 0 alone and one on
  // side 1, two views on both sides and one on side 0, and "mixed": a
  // table on side 0, a view on side 1.
  void Build() {
    for (int s : {0, 1}) {
      for (int i = 1; i <= 16; ++i) {
        const std::string name = (i < 10 ? "c0" : "c") + std::to_string(i);
        Table(s, name, i == 2 && s == 1 ? ", w integer" : "");
      }
      View(s, "v1");
      View(s, "v2");
    }
    Make(0, "create index " + N("ix") + " on " + Q(0, N("c03")) + " (v)", "select 1");
    Table(0, "only0_t1");
    Table(0, "only0_t2");
    View(0, "only0_v");
    Table(1, "only1_t1");
    Table(0, "mixed");
    View(1, "mixed");
  }

  // The list node of the test's objects on both sides, a facade bound to
  // it: the test's own, or with `shared` the one the application keeps open
  // for the node (given back by CloseShared).
  COstrelCmpTableLsFcd* Open(const std::string& namePattern = {}, bool shared = false) {
    m_list = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      m_list->SetRsType(s, RSTYPE::TABLELS);
      m_list->SetRsOid(s, NewResultSet("TABLELS"));
      m_list->SetSchemObject(s, tagSchemObject("", m_schema[s], namePattern.empty() ? m_tag + "%" : namePattern));
    }
    // A pair is stored with its comparison row, as the tree stores it.
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(m_list->GetRsOid(s)) + ", " + std::to_string(m_list->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
    m_list->SetParentNode(Fcd()->GetCmpRoot());
    m_list->AcquireFcd(Fcd());
    m_list->Acquire();
    m_nodes.push_back(m_list);
    COstrelCmpTableLsFcd* fcd = nullptr;
    if (shared) {
      fcd = OpenShared<COstrelCmpTableLsFcd>(SYNCID::CMPTABLELS_FCD, m_list);
      if (!fcd) return nullptr;
    } else {
      fcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), m_list);
      m_items.emplace_back(fcd);
    }
    EXPECT_EQ(fcd->Set(m_list, 0), 0) << HubText();
    return fcd;
  }
  NODE* Folder(int side) {
    return VirtualFolderNode(m_list, side);
  }
  void SelectTypes(COstrelCmpTableLsFcd* fcd, bool table, bool view) {
    for (int s : {0, 1}) {
      CDOstrelCmpTableLs* d = fcd->GetCmpTableLs()->GetDoCmpTableLs(s);
      d->SetTableType("TABLE", table);
      d->SetTableType("VIEW", view);
    }
  }
  // The tables listed, compared and put into the tree, as opening the node
  // does; null when the list could not be compared.
  COstrelCmpTableLsFcd* OpenTables(RecordingTree& tree) {
    COstrelCmpTableLsFcd* fcd = Open();
    SelectTypes(fcd, true, false);
    const int32_t rc = fcd->GetCmpTableLs()->Retrieve(m_list, 0);
    EXPECT_EQ(rc, 0) << HubText();
    if (rc != 0) return nullptr;
    static int item = 0;
    fcd->GetCmpTableLs()->PopulateTree(tree, &item, nullptr, nullptr);
    return fcd;
  }
  fcdtest::CountingFcd* Fcd() {
    if (!m_fcd) m_fcd = NewFcd();
    return m_fcd;
  }
  // The item id of the object of that name (suffix); -1 when not listed.
  int64_t Item(COstrelCmpTableLs* ls, const std::string& suffix) const {
    for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id)
      for (int s : {0, 1}) {
        CDOstrelCmpTableLs* d = ls->GetDoCmpTableLs(s);
        const int64_t row = ls->GetRowIDFromItemID(s, id);
        std::string name;
        if (row >= 0) d->GetItemStringT(name, row, d->GetColNumObjectName());
        if (name == N(suffix)) return static_cast<int64_t>(id);
      }
    return -1;
  }
  // A row of the comparison's side holds the value in some column.
  static bool RowsHold(COstrelCmpBase* c, int side, const std::string& value) {
    CDOstrelCmpSchObjBase* d = static_cast<COstrelCmpSchObjMetaData*>(c)->GetDoCmpSchObjBase(side);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i)
      for (int64_t col = 0; col < d->GetResultSetColCount(); ++col) {
        std::string text;
        d->GetItemStringT(text, d->GetRow(i), col);
        if (text == value) return true;
      }
    return false;
  }
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records())
      all += (r.kind == "diag" ? "[" + r.code + "] " + r.context + " " : "") + r.text + "\n";
    return all;
  }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  fcdtest::CountingFcd* m_fcd = nullptr;
  NODE* m_list = nullptr;
  std::string m_tag, m_schema[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

// Where each object lands: on both sides alike, on both but different (a
// table against a view), or on one side only.
enum class Place { Same, Different, Only0, Only1, Absent };

TEST_P(TableLsTest, SidesAreListedWithTheirTypesAndPairedByName) {
  COstrelCmpTableLsFcd* fcd = Open();
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  for (int s : {0, 1}) {
    EXPECT_EQ(ls->GetDoCmpTableLs(s)->GetTableTypeList(), "TABLE,VIEW");
    // The selection was stored before the retrieve.
    EXPECT_EQ(Count("ostrel_object_pattern_filter where select_ind = 1 and rs_oid = " +
                    std::to_string(m_list->GetRsOid(s))),
              2);
  }
  auto place = [&](const std::string& suffix) {
    const int64_t id = Item(ls, suffix);
    if (id < 0) return Place::Absent;
    if (ls->IsMissingItemID(1, id)) return Place::Only0;
    if (ls->IsMissingItemID(0, id)) return Place::Only1;
    return ls->IsItemIDDif(id) ? Place::Different : Place::Same;
  };
  struct Case {
    const char* name;
    Place both, tablesOnly;
  };
  const Case cases[] = {
      {"c01", Place::Same, Place::Same},        {"c02", Place::Same, Place::Same},
      {"c16", Place::Same, Place::Same},        {"v1", Place::Same, Place::Absent},
      {"only0_t1", Place::Only0, Place::Only0}, {"only0_v", Place::Only0, Place::Absent},
      {"only1_t1", Place::Only1, Place::Only1}, {"mixed", Place::Different, Place::Only0},
  };
  // 16 + 2 + 2 + 1 + 1 + 1 names.
  EXPECT_EQ(ls->GetItemCountBase(), 23u) << HubText();
  for (const Case& c : cases) EXPECT_EQ(place(c.name), c.both) << c.name;

  // Views cleared: the type argument lists tables alone.
  SelectTypes(fcd, true, false);
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  EXPECT_EQ(ls->GetDoCmpTableLs(0)->GetTableTypeList(), "TABLE");
  EXPECT_EQ(ls->GetItemCountBase(), 20u);
  for (const Case& c : cases) EXPECT_EQ(place(c.name), c.tablesOnly) << c.name;
  for (int s : {0, 1}) {
    EXPECT_TRUE(ls->GetDoCmpTableLs(s)->IsSelTableType("TABLE"));
    EXPECT_FALSE(ls->GetDoCmpTableLs(s)->IsSelTableType("VIEW"));
  }

  // Nothing selected: no type argument, every type listed.
  SelectTypes(fcd, false, false);
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  EXPECT_EQ(ls->GetDoCmpTableLs(0)->GetTableTypeList(), "");
  EXPECT_EQ(ls->GetItemCountBase(), 23u);
}

TEST_P(TableLsTest, TypeSelectionRows) {
  COstrelCmpTableLsFcd* fcd = Open();
  CDOstrelCmpTableLs* d = fcd->GetCmpTableLs()->GetDoCmpTableLs(0);
  struct Case {
    const char* type;
    int select;  // -1 no call
    bool selected;
  };
  // Types compare byte for byte: "table" is a type of its own.
  const Case cases[] = {{"TABLE", 1, true}, {"table", 0, false}, {"VIEW", -1, false}, {"SYNONYM", 0, false}};
  for (const Case& c : cases)
    if (c.select >= 0) d->SetTableType(c.type, c.select == 1);
  for (const Case& c : cases) EXPECT_EQ(d->IsSelTableType(c.type), c.selected) << c.type;
  EXPECT_EQ(d->GetFilter().RowCount(), 3u);
  // A row whose mark is NULL is not selected.
  d->GetFilter().GetRow(0)->ind_select_ind = SQL_NULL_DATA;
  EXPECT_FALSE(d->IsSelTableType("TABLE"));
  // A type name longer than the column is cut to it.
  d->SetTableType(std::string(80, 'T').c_str(), true);
  EXPECT_TRUE(d->IsSelTableType(std::string(60, 'T').c_str()));
}

TEST_P(TableLsTest, ComparedTablesBecomeTableNodesInTheTree) {
  COstrelCmpTableLsFcd* fcd = Open();
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  int item = 0, folderItems[2] = {0, 0};
  NODE folders[2];
  NODE* const shown[2] = {&folders[0], &folders[1]};
  for (int s : {0, 1}) folders[s].SetHandleItem(&folderItems[s]);
  RecordingTree tree;
  ls->PopulateTree(tree, &item, shown, nullptr);
  ASSERT_EQ(tree.m_nodes.size(), 23u);
  EXPECT_EQ(tree.Below(&folderItems[0]), (std::vector<std::string>{N("only0_t1"), N("only0_t2"), N("only0_v")}));
  EXPECT_EQ(tree.Below(&folderItems[1]), std::vector<std::string>{N("only1_t1")});
  EXPECT_EQ(tree.Below(&item).size(), 19u);

  NODE* only1 = tree.Find(N("only1_t1"));
  ASSERT_NE(only1, nullptr);
  EXPECT_TRUE(only1->IsMissingSide(0));
  EXPECT_TRUE(only1->GetSchemObject(0).m_strName.empty());
  EXPECT_TRUE(only1->GetSubtype(0).empty());
  EXPECT_EQ(&only1->GetRsType(1), &RSTYPE::TBLVIEW);

  NODE* mixed = tree.Find(N("mixed"));
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed->GetSubtype(0), "TABLE");
  EXPECT_EQ(mixed->GetSubtype(1), "VIEW");
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(mixed->IsVirtual());
    EXPECT_EQ(&mixed->GetRsType(s), &RSTYPE::TBLVIEW);
    EXPECT_EQ(mixed->GetSchemObject(s).m_strSchema, m_schema[s]);
    // A side without a catalog column gives none.
    CDOstrelCmpTableLs* d = ls->GetDoCmpTableLs(s);
    if (d->GetColNumObjectCat() < 0) {
      EXPECT_TRUE(mixed->GetSchemObject(s).m_strCatalog.empty());
    }
  }
  // The results hold the nodes, in the list's order.
  std::vector<NODE*> nodes;
  ASSERT_EQ(ls->GetSortedBaseNodes(nodes), 0);
  ASSERT_EQ(nodes.size(), 23u);
  for (uint64_t item2 = 0; item2 < ls->GetItemCount(); ++item2)
    EXPECT_EQ(nodes[item2], ls->GetCmpResultNodeFromItem(item2));
  for (NODE* n : nodes) EXPECT_TRUE(tree.m_parent.count(n));
}

// The tree's node of a listed table is its own once the list has put it in:
// its link (as every message about the table names it) points at the tree's
// node, not at the node the list described it with, which lived only while
// the list inserted it.
TEST_P(TableLsTest, ATablesTreeNodeNamesItselfAfterThePopulationHasReturned) {
  RecordingTree tree(true);
  COstrelCmpTableLsFcd* fcd = OpenTables(tree);
  ASSERT_NE(fcd, nullptr);
  ASSERT_FALSE(tree.m_nodes.empty());
  for (NODE* n : tree.m_nodes) {
    SCOPED_TRACE(RecordingTree::NameOf(n));
    EXPECT_EQ(n->GetSrcNode(), nullptr);
    std::string link;
    n->GetNameAsLink(link, nullptr);
    char ref[32];
    std::snprintf(ref, sizeof ref, "%p", static_cast<const void*>(n));
    EXPECT_NE(link.find(std::string("ref=") + ref), std::string::npos) << link;
    EXPECT_NE(link.find(RecordingTree::NameOf(n)), std::string::npos) << link;
  }
  // A single object added to the tree is the tree's own too.
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  int parent = 0;
  NODE* one = ls->AddToTree(tree, &parent, 0, true, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetSrcNode(), nullptr);
  EXPECT_EQ(ls->GetCmpResultNode(0), one);
}

TEST_P(TableLsTest, PartsOfEveryListedTableAreComparedAtOnce) {
  RecordingTree tree(true);
  COstrelCmpTableLsFcd* fcd = OpenTables(tree);
  ASSERT_NE(fcd, nullptr);
  // The columns are read apart: see below.
  COstrelCmpBase* parts[] = {fcd->GetCmpTablePK(),    fcd->GetCmpTableFKIn(),  fcd->GetCmpTableFKOut(),
                             fcd->GetCmpTableIndex(), fcd->GetCmpTablePriv(), fcd->GetCmpTableCheck(),
                             fcd->GetCmpTableTrigger()};
  for (COstrelCmpBase* c : parts) {
    auto* md = dynamic_cast<COstrelCmpSchObjMetaData*>(c);
    ASSERT_NE(md, nullptr);
    EXPECT_TRUE(md->IsMany()) << c->GetSyncID().GetCD();
    const int32_t rc = c->Retrieve(m_list, 0);
    EXPECT_TRUE(rc >= 0 && !(rc & CQVThread::ResultCanceled)) << c->GetSyncID().GetCD() << " " << rc << HubText();
  }
  EXPECT_TRUE(fcd->GetCmpTableLs()->IsRetrieved());
  // The index of c03 is on side 0 alone.
  EXPECT_TRUE(RowsHold(fcd->GetCmpTableIndex(), 0, N("ix")));
  EXPECT_FALSE(RowsHold(fcd->GetCmpTableIndex(), 1, N("ix")));
}

// The column comparison binds every listed table in turn through a table
// facade of its own: each table's columns are read (a bind alone names no
// table to describe), and the helpers give back their uses of the nodes.
TEST_P(TableLsTest, ColumnsOfEveryListedTableAreRead) {
  RecordingTree tree(true);
  COstrelCmpTableLsFcd* fcd = OpenTables(tree);
  ASSERT_NE(fcd, nullptr);
  std::vector<int64_t> before;
  for (NODE* n : tree.m_nodes) before.push_back(n->GetRefCount());
  auto* cols = static_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
  // One helper and several: the same rows.
  for (int16_t helpers : {1, 3}) {
    SCOPED_TRACE(helpers);
    cols->SetMaxColHelpers(helpers);
    ASSERT_EQ(cols->Retrieve(m_list, 0), 0) << HubText();
    EXPECT_EQ(cols->FillRows(), 0) << HubText();
    EXPECT_FALSE(cols->HasPartialResults()) << HubText();
    // The column w of c02 is on side 1 alone.
    EXPECT_TRUE(RowsHold(cols, 1, "w"));
    EXPECT_FALSE(RowsHold(cols, 0, "w"));
    // Every common table's two columns were read, not only one table's:
    // the first table's columns are not read again for the next ones.
    for (int s : {0, 1}) EXPECT_EQ(cols->GetDoCmpSchObjBase(s)->GetBaseCount(), 32u + s) << s;
    // Each column pairs with its own table's: two SQLite files differ in w alone.
    if (GetParam() == ServerKind::SQLite) {
      for (uint64_t id = 0; id < cols->GetItemCountBase(); ++id) {
        if (!cols->IsMissingItemID(0, id) && !cols->IsMissingItemID(1, id)) {
          EXPECT_FALSE(cols->IsItemIDDif(id)) << id;
        }
      }
    }
    std::vector<int64_t> after;
    for (NODE* n : tree.m_nodes) after.push_back(n->GetRefCount());
    EXPECT_EQ(after, before);
  }
}

TEST_P(TableLsTest, ObjectFilterOfTheReport) {
  // Hostile patterns are bound, never spliced: they list nothing and break
  // neither the catalogue call nor the report.
  const std::string patterns[] = {"", "x<y&z\"", "'; drop table " + N("c01") + "; --", "\xff\xfe%",
                                  std::string(300, '%')};
  for (const std::string& p : patterns) {
    SCOPED_TRACE(p);
    COstrelCmpTableLsFcd* fcd = Open(p.empty() ? std::string() : p);
    COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
    SelectTypes(fcd, true, false);
    const int32_t rc = ls->Retrieve(m_list, 0);
    if (!p.empty() && p[0] == '\'') {
      EXPECT_EQ(rc, 0) << HubText();
    }
    std::ostringstream os;
    tagSaveAsHTML report;
    EXPECT_EQ(ls->SaveAsHTMLObjectFilter(os, report), 0);
    const std::string html = os.str();
    EXPECT_NE(html.find("Name&nbsp;like"), std::string::npos);
    EXPECT_EQ(html.find("x<y"), std::string::npos);
    int all = 0;
    for (size_t at = html.find("(All)"); at != std::string::npos; at = html.find("(All)", at + 1)) ++all;
    int expected = 0;
    for (int s : {0, 1}) {
      CQVTr* tr = ls->GetDoCmpTableLs(s)->GetTrans();
      ASSERT_NE(tr, nullptr);
      expected += tr->IsObjectCatSupported();
      expected += tr->IsSchemaNameSupported() && m_schema[s].empty();
    }
    EXPECT_EQ(all, expected) << html;
    // The selected type is marked on both sides; the unselected one is not.
    EXPECT_NE(html.find(">Table</td>\n\t\t\t\t\t<td class=\"objFilter value\">Yes<"), std::string::npos) << html;
    EXPECT_EQ(html.find(">View</td>\n\t\t\t\t\t<td class=\"objFilter value\">Yes<"), std::string::npos) << html;
    if (p == "x<y&z\"") {
      EXPECT_NE(html.find("x&lt;y&amp;z"), std::string::npos) << html;
    }
  }
  // The tables are all still there.
  EXPECT_EQ(tlytest::Scalar(m_side[0], "select count(*) from " + Q(0, N("c01"))), "0");
}

TEST_P(TableLsTest, SavedValuesAreNamedAfterTheSideTheNodeAndThePattern) {
  COstrelCmpTableLsFcd* fcd = Open(m_tag + "_c%");
  std::string name, node;
  m_list->GetDisplayName(node, 0);
  for (int s : {0, 1}) {
    ASSERT_NE(fcd->GetSaveAsFileName(name, s, fcd->GetCmpTableLs()), nullptr);
    const NODE* root = m_list->GetParentCmpRoot();
    ASSERT_NE(root, nullptr);
    std::string expected = root->GetSideName(s) + COstrelOption::SAVEAS_NAME_SEP + node +
                           COstrelOption::SAVEAS_NAME_SEP + m_tag + "_c%";
    MakeSafeFileName(expected);
    EXPECT_EQ(name, expected);
    // Another kind's values say which.
    ASSERT_NE(fcd->GetSaveAsFileName(name, s, fcd->GetCmpTableIndex()), nullptr);
    EXPECT_EQ(name.rfind(expected + " - ", 0), 0u) << name;
  }
  EXPECT_EQ(fcd->GetSaveAsFileName(name, 0, nullptr), nullptr);
  EXPECT_TRUE(name.empty());
}

// The objects selected in a list's view are scripted as one document
// through the tree nodes they became, grouped by kind, each object once and
// in name order whatever the selection's. A view has no element of its own:
// its group is left out. The rows hold their nodes only while they are there.
TEST_P(TableLsTest, SelectedObjectsOfAListScriptAsOneDocumentThroughTheirNodes) {
  const DataFcdKinds kinds;
  COstrelCmpTableLsFcd* fcd = Open();
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  int item = 0;
  RecordingTree tree(true);
  ls->PopulateTree(tree, &item, nullptr, nullptr);
  ASSERT_EQ(tree.m_nodes.size(), 23u);
  auto row = [&](int side, const std::string& suffix) {
    const int64_t id = Item(ls, suffix);
    return id < 0 ? int64_t{-1} : ls->GetRowIDFromItemID(side, static_cast<uint64_t>(id));
  };
  struct Case {
    int side;
    std::vector<std::string> selected, tables;
  };
  const Case cases[] = {
      {0, {"v1", "c02", "only0_t1", "c01", "c02"}, {"c01", "c02", "only0_t1"}},
      {1, {"only1_t1", "c16"}, {"c16", "only1_t1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    SCRIPTASXML_PARAM param;
    std::ostringstream xml;
    xml.iword(osflag::indentw) = 2;
    param.m_pXML = &xml;
    for (const std::string& name : c.selected) {
      const int64_t r = row(c.side, name);
      ASSERT_GE(r, 0) << name;
      EXPECT_EQ(ls->GetDoCmpTableLs(c.side)->GetRowNode(r), tree.Find(N(name))) << name;
      param.m_vRowIDs.push_back(static_cast<uint64_t>(r));
    }
    ASSERT_EQ(ls->GetDoCmpTableLs(c.side)->ScriptAsXML(param), 0) << HubText();
    const std::string doc = xml.str();
    EXPECT_EQ(doc.rfind("<root>", 0), 0u) << doc;
    // Each table's text is laid in as the document nests, at its width.
    EXPECT_EQ(BadIndent(doc, 2), "") << doc;
    EXPECT_EQ(param.m_nItemCount, c.tables.size());
    size_t at = doc.find("<tables>");
    ASSERT_NE(at, std::string::npos) << doc;
    for (const std::string& name : c.tables) {
      const size_t next = doc.find("<table_name>" + N(name) + "</table_name>", at);  // no quotes needed
      EXPECT_NE(next, std::string::npos) << name << doc;
      at = next;
    }
    size_t elements = 0;
    for (size_t p = doc.find("<table>"); p != std::string::npos; p = doc.find("<table>", p + 1)) ++elements;
    EXPECT_EQ(elements, c.tables.size()) << doc;
    EXPECT_EQ(doc.find("<views>"), std::string::npos) << doc;
  }

  // The list compared again: the new rows name no node yet, and the old
  // rows and results gave theirs back.
  NODE* mixed = tree.Find(N("mixed"));
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed->GetRefCount(), 4) << "the tree's, the result's and each side's row's";
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  EXPECT_EQ(mixed->GetRefCount(), 1);
  SCRIPTASXML_PARAM param;
  std::ostringstream xml;
  param.m_pXML = &xml;
  param.m_vRowIDs.push_back(static_cast<uint64_t>(row(0, "c01")));
  EXPECT_EQ(ls->GetDoCmpTableLs(0)->GetRowNode(static_cast<int64_t>(param.m_vRowIDs[0])), nullptr);
  EXPECT_EQ(ls->GetDoCmpTableLs(0)->ScriptAsXML(param), 1);
  EXPECT_EQ(xml.str(), "");
}

// The view's thread selects types while the list is retrieved: the rows
// the retrieve reads never change under it.
TEST_P(TableLsTest, SelectingTypesWhileRetrievingIsSafe) {
  COstrelCmpTableLsFcd* fcd = Open();
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  CDOstrelCmpTableLs* d = ls->GetDoCmpTableLs(0);
  std::atomic<bool> started{false}, done{false};
  std::thread view([&] {
    while (!started) std::this_thread::yield();
    for (int i = 0; i < 400; ++i) {
      d->SetTableType(("T" + std::to_string(i)).c_str(), true);
      (void)d->IsSelTableType("VIEW");
    }
    done = true;
  });
  int retrieves = 0;
  while (!done || retrieves == 0) {
    started = true;
    EXPECT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
    ++retrieves;
  }
  view.join();
  // Every type added is selected and goes into the next call.
  EXPECT_EQ(d->GetFilter().RowCount(), 402u);
  ASSERT_EQ(ls->Retrieve(m_list, 0), 0) << HubText();
  const std::string list = d->GetTableTypeList();
  EXPECT_EQ(std::count(list.begin(), list.end(), ','), 401) << list;
  EXPECT_NE(("," + list + ",").find(",T399,"), std::string::npos) << list;
}

// Each virtual folder of a list node lists the objects its side has alone,
// borrowed from the list node's comparison: opened first it has the list
// compared, it follows every comparison of the list, and it never changes
// the list's own rows.
TEST_P(TableLsTest, VirtualFoldersHoldTheObjectsOfTheirSideAlone) {
  const DataFcdKinds kinds;
  COstrelCmpTableLsFcd* fcd = Open({}, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableLs* main = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  NODE* nodes[2] = {Folder(0), Folder(1)};
  std::unique_ptr<COstrelCmpTableLsFcd> folders[2];
  COstrelCmpTableLs* ls[2] = {nullptr, nullptr};
  for (int s : {0, 1}) {
    folders[s] = std::make_unique<COstrelCmpTableLsFcd>(COstrelAppFcd::Get(), nodes[s]);
    ls[s] = folders[s]->GetCmpTableLs();
    EXPECT_TRUE(ls[s]->IsVirtualNew());
    EXPECT_EQ(ls[s]->GetVirtualID(), s);
    EXPECT_EQ(folders[s]->GetCmpLsSource(), main);
    EXPECT_EQ(main->GetNewList(s), ls[s]);
    // It shows the list's rows.
    EXPECT_EQ(ls[s]->GetDoCmpTableLs(s), main->GetDoCmpTableLs(s));
    ASSERT_EQ(folders[s]->Set(nodes[s], 0), 0) << HubText();
  }
  EXPECT_TRUE(main->IsMain());
  EXPECT_FALSE(main->IsRetrieved());
  ASSERT_EQ(ls[0]->Retrieve(nodes[0], 0), 0) << HubText();
  ASSERT_TRUE(main->IsRetrieved());
  EXPECT_EQ(main->GetItemCountBase(), 23u);
  const std::vector<std::string> only0 = {N("only0_t1"), N("only0_t2"), N("only0_v")};
  EXPECT_EQ(ListNames(ls[0], 0), only0);
  EXPECT_EQ(ListNames(ls[1], 1), std::vector<std::string>{N("only1_t1")});
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(ls[s]->IsRetrieved());
    EXPECT_EQ(ls[s]->GetRowNewCount(s), static_cast<int64_t>(s == 0 ? 3 : 1));
    EXPECT_EQ(ls[s]->GetRowNewCount(s ^ 1), 0);
    for (uint64_t id = 0; id < ls[s]->GetItemCountBase(); ++id) EXPECT_TRUE(ls[s]->IsMissingItemID(s ^ 1, id));
    // Settings are the list's and cannot be edited from a folder.
    EXPECT_FALSE(ls[s]->AllowCpEdit());
    EXPECT_FALSE(ls[s]->IsSharedSettingsApplicable());
    for (int r : {0, 1}) EXPECT_EQ(ls[s]->GetRsOid(r), main->GetRsOid(r));
  }
  // Emptying a folder leaves the list's rows and results alone.
  const uint64_t rows[2] = {main->GetRowCount(0), main->GetRowCount(1)};
  ls[0]->ResetData(COstrelCmpTableLs::RESET_FREE);
  EXPECT_EQ(ls[0]->GetItemCountBase(), 0u);
  EXPECT_EQ(main->GetItemCountBase(), 23u);
  for (int s : {0, 1}) EXPECT_EQ(main->GetRowCount(s), rows[s]);
  // Comparing the list again fills both folders afresh.
  Table(1, "only1_t2");
  ASSERT_EQ(main->Retrieve(m_list, 0), 0) << HubText();
  EXPECT_EQ(ListNames(ls[0], 0), only0);
  EXPECT_EQ(ListNames(ls[1], 1), (std::vector<std::string>{N("only1_t1"), N("only1_t2")}));
  // A reset of the list's facade empties the folders with the list: their
  // results point into its rows.
  fcd->ResetData(COstrelCmpTableLs::RESET_FREE);
  EXPECT_EQ(main->GetItemCountBase(), 0u);
  for (int s : {0, 1}) EXPECT_EQ(ls[s]->GetItemCountBase(), 0u) << s;
  // A folder that goes takes its registration with it.
  folders[0].reset();
  EXPECT_EQ(main->GetNewList(0), nullptr);
  EXPECT_EQ(main->GetNewList(1), ls[1]);
  folders[1].reset();
  EXPECT_EQ(main->GetNewList(1), nullptr);
  fcd->Set(nullptr, 0);
  CloseShared(fcd);
}

// A virtual folder's list shows the objects its row filter passes, and a
// list with objects filtered out puts all of them into the tree in the
// order of its sort, not in the order of its results.
TEST_P(TableLsTest, AFolderShowsWhatItsFilterPassesAndPopulatesEverythingInItsSortOrder) {
  const DataFcdKinds kinds;
  COstrelCmpTableLsFcd* fcd = Open({}, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableLs* main = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  NODE* node = Folder(0);
  auto folder = std::make_unique<COstrelCmpTableLsFcd>(COstrelAppFcd::Get(), node);
  COstrelCmpTableLs* ls = folder->GetCmpTableLs();
  ASSERT_EQ(folder->Set(node, 0), 0) << HubText();
  ASSERT_EQ(ls->Retrieve(node, 0), 0) << HubText();
  ASSERT_EQ(ls->GetItemCount(), 3u);
  // Filtered by a word of the name and sorted by the name, descending; set
  // while the folder is empty, they apply to its next comparison.
  CDOstrelCmpTableLs* d = main->GetDoCmpTableLs(0);
  const auto name = static_cast<uint32_t>(d->GetColNumObjectName());
  ls->ResetData(COstrelCmpTableLs::RESET_FREE);
  ls->SetRowFilter(SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, {name}, {name}, "only0_T"), 0);
  ls->SetRowSort(0, std::list<tagSortBy>{tagSortBy(d->GetDataObjectColName(name), false)});
  ASSERT_EQ(main->Retrieve(m_list, 0), 0) << HubText();
  ASSERT_EQ(ls->GetItemCountBase(), 3u);
  EXPECT_EQ(ls->GetItemCount(), 2u) << "the view is not filtered again";
  EXPECT_EQ(ls->GetFilteredRowCount(), 1u);
  EXPECT_EQ(ls->GetRowNewCount(0), 3);
  for (uint64_t i = 0; i < ls->GetItemCount(); ++i) {
    std::string shown;
    d->GetItemStringT(shown, ls->GetRowIDFromItemID(0, ls->GetItemID(i)), name);
    EXPECT_EQ(shown.find(N("only0_t")), 0u) << shown;
  }
  // The list itself shows everything.
  EXPECT_EQ(main->GetItemCount(), main->GetItemCountBase());

  int item = 0;
  RecordingTree tree;
  ls->PopulateTree(tree, &item, nullptr, nullptr);
  std::vector<std::string> order;
  for (NODE* n : tree.m_nodes) order.push_back(RecordingTree::NameOf(n));
  EXPECT_EQ(order, (std::vector<std::string>{N("only0_v"), N("only0_t2"), N("only0_t1")}));
  std::vector<NODE*> nodes;
  ASSERT_EQ(ls->GetSortedBaseNodes(nodes), 0);
  EXPECT_EQ(nodes, tree.m_nodes);
  folder->Set(nullptr, 0);
  folder.reset();
  fcd->Set(nullptr, 0);
  CloseShared(fcd);
}

// Two folders of one list, and the folder of one list and the list, are
// told apart by the application: each opens its own facade.
TEST_P(TableLsTest, FoldersOpenTheirOwnFacades) {
  Open();
  NODE* a = Folder(0);
  NODE* b = Folder(1);
  const tagOpenKey list(SYNCID::CMPTABLELS_FCD, m_list, 0), key0(SYNCID::CMPTABLELS_FCD, a, 0),
      key1(SYNCID::CMPTABLELS_FCD, b, 0);
  EXPECT_FALSE(key0 == key1);
  EXPECT_FALSE(key0 == list);
  EXPECT_TRUE(key0 == tagOpenKey(SYNCID::CMPTABLELS_FCD, a, 0));
}

TEST_P(TableLsTest, PopulatingAListNodeAnswersWhatTheRetrieveCameTo) {
  COstrelCmpTableLsFcd* fcd = Open();
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  EXPECT_EQ(ls->PopulateVirtualEx(m_list, 0), 0) << HubText();
  EXPECT_TRUE(ls->IsRetrieved());
  EXPECT_EQ(ls->GetItemCountBase(), 23u);
  // A side whose catalogue call fails: the failure comes back.
  CDOstrelCmpTableLs* d = ls->GetDoCmpTableLs(1);
  d->SetExecute(TDOstrelCmpDyn::SelectID, [](CQVSQLStmt&, bool& stopped) -> int16_t {
    stopped = false;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Injected failure", "SQL Error", 0, "Execute", -1);
    return -1;
  });
  EXPECT_LT(ls->PopulateVirtualEx(m_list, COstrelCmpSchObjLs::POPULATE_SHOW_REFRESHING), 0);
  EXPECT_EQ(&m_list->GetActiveType(), &NODEACTIVETYPE::NONE);
}

// While the list's comparison runs, a population starts nothing (1) and a
// facade's stop that spares what the scheduler runs leaves the comparison
// running; any other stop stops it before it compares anything.
TEST_P(TableLsTest, WhileTheListRunsAPopulationStartsNothingAndOnlyAPlainStopStopsIt) {
  COstrelCmpTableLsFcd* fcd = Open();
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  const struct {
    uint32_t stop;
    bool stopped;
  } cases[] = {{0, true}, {COstrelCmpObjAncFcd::STOP_SPARE_SCHEDULED, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    plt::Event go(true, false);
    CQVThread* thread = nullptr;
    // Bound afresh, as a population binds it: the binding lays the sides out.
    ASSERT_EQ(ls->Retrieve(m_list, &go, &thread, RETRIEVE::Start | RETRIEVE::Rebind), 0) << HubText();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(ls->IsMainRunning());
    EXPECT_EQ(ls->PopulateVirtualStart(m_list, COstrelCmpSchObjLs::POPULATE_CLOSE), 1);
    ls->StopThreads(c.stop);
    go.Set();
    thread->MsgWaitForSingleObject();
    const auto rc = static_cast<int32_t>(thread->GetExitCode());
    EXPECT_EQ(rc > 0 && (rc & CQVThread::ResultCanceled), c.stopped) << rc << HubText();
    EXPECT_EQ(ls->GetItemCountBase(), c.stopped ? 0u : 23u);
    EXPECT_FALSE(ls->IsMainRunning());
  }
}

// The uses of a list's facade that the application's open items hold.
int32_t ListUses(NODE* list) {
  const tagOpenKey key(SYNCID::CMPTABLELS_FCD, list, 0);
  int32_t item = 0, wnd = 0;
  COstrelAppFcd::Get()->GetOpenCounts(key, item, wnd);
  return item;
}

// The program's end waits for a population still filling its folder: the
// population reads the list and the application's facade to its last step
// (it gives back its use through the facade's close), so both must be there
// until it has ended.
TEST_P(TableLsTest, TheProgramsEndWaitsForAPopulationStillRunning) {
  const DataFcdKinds kinds;
  COstrelCmpTableLsFcd* fcd = Open({}, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  auto uses = [this] { return ListUses(m_list); };
  // One side's catalogue call is held until released, as a slow server's.
  std::atomic<bool> entered{false}, release{false};
  ls->GetDoCmpTableLs(1)->SetExecute(TDOstrelCmpDyn::SelectID, [&](CQVSQLStmt&, bool& stopped) -> int16_t {
    entered = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopped = false;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The catalogue call failed", "SQL Error", 0, "Execute", -1);
    return -1;
  });
  const int32_t before = uses();
  ASSERT_EQ(COstrelAppFcd::Get()->AcquirePopulateVirtualCmp(m_list), ls);
  ASSERT_EQ(ls->PopulateVirtualStart(m_list, COstrelCmpSchObjLs::POPULATE_CLOSE), 0) << HubText();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!entered && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(entered);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    release = true;
  });
  COstrelAppFcd::Get()->FinishCloses();
  // Nothing of the population is left once the end's closes are done.
  EXPECT_TRUE(release);
  EXPECT_EQ(uses(), before) << HubText();
  releaser.join();
  fcd->Set(nullptr, 0);
  CloseShared(fcd);
}

// A population asked to close the list when done gives back the use of the
// list's facade that its caller took, once the list is compared.
TEST_P(TableLsTest, APopulationThatClosesTheListGivesBackItsCallersUse) {
  const DataFcdKinds kinds;
  COstrelCmpTableLsFcd* fcd = Open({}, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
  SelectTypes(fcd, true, true);
  auto uses = [this] { return ListUses(m_list); };
  const int32_t before = uses();
  ASSERT_EQ(COstrelAppFcd::Get()->AcquirePopulateVirtualCmp(m_list), ls);
  ASSERT_EQ(uses(), before + 1);
  ASSERT_EQ(ls->PopulateVirtualStart(m_list, COstrelCmpSchObjLs::POPULATE_CLOSE), 0) << HubText();
  // The population ends on its own thread; the use goes at its end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (uses() != before && std::chrono::steady_clock::now() < deadline) {
    COstrelAppFcd::Get()->OnIdle(0);
    std::this_thread::yield();
  }
  EXPECT_EQ(uses(), before) << HubText();
  EXPECT_TRUE(ls->IsRetrieved());
  EXPECT_EQ(ls->GetItemCountBase(), 23u);
  fcd->Set(nullptr, 0);
  CloseShared(fcd);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableLsTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::SQLite),
                         [](const ::testing::TestParamInfo<ServerKind>& info) {
                           return info.param == ServerKind::SQLite ? std::string("SQLiteWithSQLite")
                                                                   : std::string("PostgreSQLWithMariaDB");
                         });

}  // namespace
}  // namespace cobtest
