// The rows of new tree nodes: the first tree of a new database comparison
// (its table and view lists with their patterns, filters and comparisons, the
// comparison folder, the root over the data sources' root folders), and each
// insert of the family on its own, read back from the repository.
#include <gtest/gtest.h>

#include <set>

#include "qvcom/dataobject/qvbuf.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvheapholder.h"
#include "testsupport/facadefixture.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/headlesstree.h"

namespace {

using fcdtest::CountingFcd;
using tlytest::ServerKind;

// The workspace tree that remembers the items it was asked to make and name.
class ItemTree : public CHeadlessTree {
 public:
  void* InsertObject(void* parent, void* after, NODE* node, std::set<NODE*, VirtualNodePtrLess>* virt) override {
    m_vInserted.push_back({parent, after, node, virt});
    return &m_vInserted.back();
  }
  void SetItemText(void* item, const std::string& text) override { m_vTexts.emplace_back(item, text); }
  struct Inserted {
    void* parent;
    void* after;
    NODE* node;
    void* virt;
  };
  std::vector<Inserted> m_vInserted;
  std::vector<std::pair<void*, std::string>> m_vTexts;
};

class NodeInsertTest : public fcdtest::OpenFcdTest {
 protected:
  void SetUp() override {
    OpenFcdTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_EQ(Open(m_fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
    m_tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    ASSERT_NE(m_tr, nullptr);
  }
  void TearDown() override {
    if (m_tr) {
      m_tr->Rollback();
      COstrelComFcd::Get()->ReleaseRepository(m_tr, DSPOOL::Whole);
    }
    if (m_fcd) Close(m_fcd);
    OpenFcdTest::TearDown();
  }
  int32_t No(const std::string& name) {
    return std::stoi(Scalar("select node_no from ostrel_node where node_name = '" + name + "' and cmp_oid = " +
                            std::to_string(m_fcd->GetCmpOid())));
  }
  std::string N(int32_t v) { return std::to_string(v); }
  // The node's result set of a side, seen from the facade's own order.
  int32_t Rs(int32_t node, int side) {
    std::string v = Scalar(std::string("select ") + (side ? "rs_oid_other" : "rs_oid") +
                           " from ostrel_node_resultset where node_no = " + N(node) +
                           " and ds_oid = " + N(m_fcd->GetDsOid(0)) + " and ds_oid_other = " + N(m_fcd->GetDsOid(1)));
    return v == "<null>" ? -1 : std::stoi(v);
  }
  // Codes are fixed-length text: some products pad them.
  static std::string Code(std::string v) {
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
  }
  std::string RsType(int32_t rs) {
    return Code(Scalar("select rs_type_cd from ostrel_resultset where rs_oid = " + N(rs)));
  }
  // The comparison of an ordered result-set pair, -1 without one.
  int32_t Cmp(int32_t rs, int32_t rsOther) {
    std::string v = Scalar("select count(*) from ostrel_resultset_xref where rs_oid = " + N(rs) +
                           " and rs_oid_other = " + N(rsOther));
    if (v == "0") return -1;
    return std::stoi(Scalar("select cmprsn_oid from ostrel_resultset_xref where rs_oid = " + N(rs) +
                            " and rs_oid_other = " + N(rsOther)));
  }
  std::set<std::string> Filters(int32_t rs) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select object_subtype from ostrel_object_pattern_filter where rs_oid = " + N(rs), &r));
    std::set<std::string> out;
    for (auto& row : r.rows) out.insert(Code(row[0].value_or("")));
    return out;
  }
  std::set<std::string> Toolbars(int32_t node) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select toolbar_cd from ostrel_node_toolbar where node_no = " + N(node), &r));
    std::set<std::string> out;
    for (auto& row : r.rows) out.insert(Code(row[0].value_or("")));
    return out;
  }
  std::set<std::string> KindToolbars(const SYNCID& kind, bool noSide0, bool noSide1) {
    std::set<std::string> codes;
    if (kind.GetDefaultToolbarTypeCount() <= 1) return codes;
    kind.GetDefaultToolbarsCDExcept(codes);
    if (noSide0)
      codes.erase("TBCSCPT0");
    else if (noSide1)
      codes.erase("TBCSCPT1");
    return codes;
  }
  // A pattern list node's side: the pattern, its folder result sets and data source.
  void ExpectPattern(int32_t node, const char* type, const std::set<std::string>& filters) {
    int32_t p[2], n1[2], n2[2];
    for (int side = 0; side < 2; ++side) {
      p[side] = Rs(node, side);
      ASSERT_GE(p[side], 0) << side;
      EXPECT_EQ(RsType(p[side]), type);
      std::string where = "ostrel_object_pattern where rs_oid = " + N(p[side]);
      EXPECT_EQ(Scalar("select ds_oid from " + where), N(m_fcd->GetDsOid(side)));
      n1[side] = std::stoi(Scalar("select new_1_rs_oid from " + where));
      n2[side] = std::stoi(Scalar("select new_2_rs_oid from " + where));
      EXPECT_EQ(RsType(n1[side]), "FOLDER");
      EXPECT_EQ(RsType(n2[side]), "FOLDER");
      EXPECT_EQ(Filters(p[side]), filters) << side;
    }
    EXPECT_GE(Cmp(p[0], p[1]), 0);
    // The mirrored pair of a comparison, for the other order of data sources.
    EXPECT_EQ(Cmp(p[1], p[0]), Cmp(p[0], p[1]));
    EXPECT_GE(Cmp(n1[0], n1[1]), 0);
    EXPECT_GE(Cmp(n2[0], n2[1]), 0);
  }

  CountingFcd* m_fcd = nullptr;
  COstrelDsRepository* m_tr = nullptr;
};

TEST_P(NodeInsertTest, TheFirstTreeHasListsWithPatternsFiltersAndComparisonsAndAFolder) {
  const int32_t root = m_fcd->GetRootNodeNo(), tables = No("Tables"), views = No("Views"),
                mine = No("My Comparisons"), home = m_fcd->GetHomeBookmarkNo();
  ExpectPattern(tables, "TABLELS", {"TABLE"});
  ExpectPattern(views, "TABLELS", {"VIEW"});
  // Both data sources' root folders make the root's pair, made once for the data source.
  for (int side = 0; side < 2; ++side) {
    const int32_t rs = Rs(root, side);
    EXPECT_EQ(RsType(rs), "FOLDER");
    EXPECT_EQ(Scalar("select root_rs_oid from ostrel_data_source where ds_oid = " + N(m_fcd->GetDsOid(side))), N(rs));
    // Only the other side's root folder may have its scripts change data.
    EXPECT_EQ(Scalar("select script_upd_ind from ostrel_resultset where rs_oid = " + N(rs)), side ? "1" : "0");
  }
  EXPECT_GE(Cmp(Rs(root, 0), Rs(root, 1)), 0);
  EXPECT_EQ(RsType(Rs(mine, 0)), "FOLDER");
  EXPECT_GE(Cmp(Rs(mine, 0), Rs(mine, 1)), 0);
  // Every node with a pair is seen from both orders of the data sources; the bookmark has none.
  for (int32_t n : {root, tables, views, mine}) EXPECT_EQ(Count("ostrel_node_resultset where node_no = " + N(n)), 2);
  EXPECT_EQ(Count("ostrel_node_resultset where node_no = " + N(home)), 0);
  // Only the nodes without parent and predecessor start expanded.
  for (int32_t n : {root, home}) EXPECT_EQ(Scalar("select expand_ind from ostrel_node where node_no = " + N(n)), "1");
  for (int32_t n : {tables, views, mine})
    EXPECT_EQ(Scalar("select expand_ind from ostrel_node where node_no = " + N(n)), "0");
  EXPECT_EQ(Toolbars(tables), KindToolbars(SYNCID::CMPTABLELS_FCD, false, false));
  EXPECT_EQ(Toolbars(mine), KindToolbars(SYNCID::CMPFOLDER_FCD, false, false));
  EXPECT_EQ(Toolbars(root), KindToolbars(SYNCID::CMPDBMSROOT_FCD, false, false));
  EXPECT_EQ(m_fcd->GetSelectedNodeNo(), tables);

  // The tree read back shows the lists as object lists waiting for their members.
  CHeadlessTree tree;
  NODE* rootNode = m_fcd->GetCmpRoot();
  ASSERT_EQ(tree.BuildCmpRoot(rootNode), 3);
  NODE* list = tree.Find(rootNode, "Tables");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetRsType(0).Is(RSTYPE::TABLELS));
  EXPECT_TRUE(list->GetRsType(1).Is(RSTYPE::TABLELS));
  EXPECT_TRUE(list->GetRsType(0).IsVirtualChildren());
  tree.CloseCmpRoot(rootNode);
}

TEST_P(NodeInsertTest, EachInsertWritesItsRowsInTheCallersTransaction) {
  const int32_t mine = No("My Comparisons");
  const int32_t queries[2] = {NewResultSet("QUERY"), NewResultSet("QUERY")};
  int32_t cmprsn = -1, rs[2];
  const int32_t folder = m_fcd->InsertFolderNode(m_tr, "Folder", mine, -1, NODETYPE::COMPARISON_FOLDER, cmprsn, rs);
  ASSERT_GT(folder, 0) << m_hub.Dump();
  EXPECT_GE(cmprsn, 0);
  EXPECT_NE(rs[0], rs[1]);
  const int32_t mark = m_fcd->InsertBookmark(m_tr, "Mark", folder, -1);
  ASSERT_GT(mark, 0) << m_hub.Dump();
  const int32_t query = m_fcd->InsertQueryNode(m_tr, "Query", folder, mark, queries);
  ASSERT_GT(query, 0) << m_hub.Dump();
  int32_t lsNode = -1, ds[2], lsCmp = -1, lsRs[2];
  tagVirtualFolderInfo folders[2];
  std::string cats[2], schemas[2], names[2] = {"x", "y"};
  ASSERT_EQ(m_fcd->InsertDBObjLs(m_tr, "Procedures", folder, query, RSTYPE::PROCLS, lsNode, ds, lsCmp, lsRs,
                                 folders, cats, schemas, names, true),
            0)
      << m_hub.Dump();
  // The defaults: no name pattern, the connection's catalog and schema.
  EXPECT_EQ(names[0], "");
  const tagVirtualFolderInfo lsFolders[2] = {folders[0], folders[1]};
  int32_t tblNode = -1, tblCmp = -1, tblRs[2];
  std::string tcats[2], tschemas[2], tnames[2];
  ASSERT_EQ(m_fcd->InsertTableRI(m_tr, "Only Tables", folder, lsNode, tblNode, ds, tblCmp, tblRs, folders, tcats,
                                 tschemas, tnames, true, true, false),
            0)
      << m_hub.Dump();
  // Filters copied from one list to another.
  int32_t copyNode = -1, copyCmp = -1, copyRs[2];
  ASSERT_EQ(m_fcd->InsertTableRI(m_tr, "Copy", folder, tblNode, copyNode, ds, copyCmp, copyRs, folders, tcats,
                                 tschemas, tnames, false, true, true),
            0)
      << m_hub.Dump();
  ASSERT_EQ(m_fcd->InitTableRIFilter(m_tr, tblRs, copyRs), 0) << m_hub.Dump();

  // One schema-object pair; the node takes the kind of side 0's object.
  COstrelDsList* sides[2] = {m_fcd->GetDs(0), m_fcd->GetDs(1)};
  const tagSchemObject objects[2] = {tagSchemObject("", "s", "o'clock"), tagSchemObject("", "s", "o'clock")};
  const std::string subtypes[2] = {"TABLE", "TABLE"};
  const RSTYPE* types[2] = {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW};
  const int32_t wcl[2] = {-1, -1};
  int32_t objNode = -1, objCmp = -1, objRs[2];
  ASSERT_EQ(m_fcd->InsertObject(m_tr, sides, objects, subtypes, types, folder, copyNode, objNode, objCmp, objRs, wcl),
            0)
      << m_hub.Dump();
  EXPECT_EQ(m_fcd->UpdateExpandInd(m_tr, folder, true), 0) << m_hub.Dump();
  // Nothing is committed by the inserts themselves.
  EXPECT_EQ(CountCommitted("ostrel_node where node_no = " + N(folder)), 0);
  EXPECT_TRUE(QVSqlOk(m_tr->Commit()));

  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(ds[side], m_fcd->GetDsOid(side));
    EXPECT_EQ(lsFolders[side].m_nCount, 0);
    EXPECT_GE(lsFolders[side].m_nCmprsnOid, 0);
    EXPECT_EQ(Scalar("select new_1_rs_oid from ostrel_object_pattern where rs_oid = " + N(lsRs[side])),
              N(lsFolders[0].m_nRsOid[side]));
    EXPECT_EQ(Filters(tblRs[side]), (std::set<std::string>{"TABLE"}));
    EXPECT_EQ(Filters(copyRs[side]), (std::set<std::string>{"TABLE"}));
  }
  EXPECT_EQ(Scalar("select object_name from ostrel_object where rs_oid = " + N(objRs[1])), "o'clock");
  EXPECT_EQ(Cmp(objRs[0], objRs[1]), objCmp);
  EXPECT_EQ(Toolbars(objNode), KindToolbars(SYNCID::GetFromCD(RSTYPE::TBLVIEW.GetSyncCD()), false, false));

  // The folder's children follow one another in insert order.
  std::vector<std::string> order;
  int32_t prev = -1;
  for (int i = 0; i < 6; ++i) {
    std::string where = "ostrel_node where parent_node_no = " + N(folder) + " and prev_node_no " +
                        (prev < 0 ? std::string("is null") : "= " + N(prev));
    order.push_back(Scalar("select node_name from " + where));
    prev = std::stoi(Scalar("select node_no from " + where));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Mark", "Query", "Procedures", "Only Tables", "Copy", "<null>"}));
  EXPECT_EQ(Count("ostrel_node_resultset where node_no = " + N(mark)), 0);
  EXPECT_EQ(Rs(query, 1), queries[1]);

  EXPECT_EQ(Scalar("select expand_ind from ostrel_node where node_no = " + N(folder)), "1");
  // The caller's rollback takes an insert back.
  const int32_t gone = m_fcd->InsertFolderNode(m_tr, "Gone", folder, -1, NODETYPE::COMPARISON_FOLDER, cmprsn, rs);
  ASSERT_GT(gone, 0) << m_hub.Dump();
  m_tr->Rollback();
  EXPECT_EQ(Count("ostrel_node where node_no = " + N(gone)), 0);
  EXPECT_EQ(Count("ostrel_resultset where rs_oid = " + N(rs[0])), 0);
  EXPECT_EQ(Scalar("select node_name from ostrel_node where parent_node_no = " + N(folder) +
                   " and prev_node_no is null"),
            "Mark");
}

// A list made by the inserts goes with everything that hangs on it.
TEST_P(NodeInsertTest, DeletingAListTakesItsPatternsFoldersAndFilters) {
  const int32_t tables = No("Tables");
  int32_t p[2], n1[2];
  for (int side = 0; side < 2; ++side) {
    p[side] = Rs(tables, side);
    n1[side] = std::stoi(Scalar("select new_1_rs_oid from ostrel_object_pattern where rs_oid = " + N(p[side])));
  }
  const int32_t folderCmp = Cmp(n1[0], n1[1]);
  ASSERT_GE(folderCmp, 0);
  NODE n(NODETYPE::RESULTSET);
  n.SetNodeNoField(tables);
  n.SetRsType(0, RSTYPE::TABLELS);
  n.SetRsType(1, RSTYPE::TABLELS);
  n.SetRsOid(0, p[0]);
  n.SetRsOid(1, p[1]);
  n.SetHandleItem(&n);
  ASSERT_EQ(m_fcd->DeleteNode(&n), 0) << m_hub.Dump();
  n.SetHandleItem(nullptr);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(Count("ostrel_object_pattern where rs_oid = " + N(p[side])), 0);
    EXPECT_EQ(Count("ostrel_object_pattern_filter where rs_oid = " + N(p[side])), 0);
    EXPECT_EQ(Count("ostrel_resultset where rs_oid = " + N(n1[side])), 0);
  }
  EXPECT_EQ(Count("ostrel_comparison where cmprsn_oid = " + N(folderCmp)), 0);
  EXPECT_EQ(Count("ostrel_node_toolbar where node_no = " + N(tables)), 0);
  // The views list keeps its own.
  EXPECT_EQ(Filters(Rs(No("Views"), 0)), (std::set<std::string>{"VIEW"}));
}

TEST_P(NodeInsertTest, NamesAreValuesAndOverLongOrBrokenOnesAreRefused) {
  const int32_t mine = No("My Comparisons");
  int32_t prev = -1;
  // Stored whole: quotes and statement text are values; 256 characters fit
  // however many bytes they take.
  const std::string longest = std::string(200, 'x') + "\xC3\xA9" + std::string(55, 'y');
  for (const std::string& name : {std::string("it's"), std::string("a; drop table ostrel_node; --"),
                                  std::string("\"q\""), longest}) {
    const int32_t node = m_fcd->InsertBookmark(m_tr, name.c_str(), mine, prev);
    ASSERT_GT(node, 0) << name << m_hub.Dump();
    EXPECT_TRUE(QVSqlOk(m_tr->Commit()));
    EXPECT_EQ(Scalar("select node_name from ostrel_node where node_no = " + N(node)), name);
    prev = node;
  }
  // A name cut to fit would differ from the tree's: refused, nothing stored.
  const std::string count = "select count(*) from ostrel_node where cmp_oid = " + N(m_fcd->GetCmpOid());
  const std::string before = Scalar(count);
  struct Case {
    std::string name;
    const char* message;
  };
  const Case cases[] = {
      {std::string(257, 'n'), "The node name has 257 characters"},
      {std::string(200, 'x') + "\xC3\xA9" + std::string(100, 'y'), "The node name has 301 characters"},
      {std::string("ab\xFF"), "not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    m_hub.Clear();
    EXPECT_EQ(m_fcd->InsertBookmark(m_tr, c.name.c_str(), mine, prev), -1);
    EXPECT_TRUE(m_hub.HasMsg(c.message)) << m_hub.Dump();
  }
  m_tr->Rollback();
  EXPECT_EQ(Scalar(count), before);
}

// A run of inserts on one connection, as a paste makes them: every node lands
// where it was asked to go (after the last, first, between two) with its
// result-set pairs and toolbars; the run's rows take their blocks once for
// all its nodes; after the run a lone insert on the connection still works.
TEST_P(NodeInsertTest, ARunOfInsertsStoresEveryNodeWholeAndTakesItsRowBlocksOnce) {
  const int32_t mine = No("My Comparisons");
  const int32_t none[2] = {-1, -1};
  int blocks = 0;
  CQVHeap::SetFailHook([&](size_t size) {
    if (size >= qvbuf::ChunkBytes) ++blocks;
    return false;
  });
  m_fcd->BeginInsertRun(m_tr);
  const int32_t folder = m_fcd->InsertTreeNode(m_tr, NODETYPE::COMPARISON_FOLDER, "Bulk", mine, -1);
  std::vector<int32_t> order;
  int32_t prev = -1;
  for (int i = 0; folder > 0 && i < 20; ++i) {
    prev = m_fcd->InsertQueryNode(m_tr, ("q" + N(i)).c_str(), folder, prev, none);
    if (prev < 0) break;
    order.push_back(prev);
  }
  int32_t first = -1, between = -1;
  if (order.size() == 20) {
    first = m_fcd->InsertQueryNode(m_tr, "first", folder, -1, none);
    between = m_fcd->InsertQueryNode(m_tr, "between", folder, order[4], none);
  }
  m_fcd->EndInsertRun();
  CQVHeap::SetFailHook(nullptr);
  ASSERT_GT(folder, 0) << m_hub.Dump();
  ASSERT_EQ(order.size(), 20u) << m_hub.Dump();
  ASSERT_GT(first, 0) << m_hub.Dump();
  ASSERT_GT(between, 0) << m_hub.Dump();
  // The node rows and the pair rows: one block each for the whole run.
  EXPECT_EQ(blocks, 2);
  order.insert(order.begin() + 5, between);
  order.insert(order.begin(), first);
  const int32_t lone = m_fcd->InsertQueryNode(m_tr, "lone", folder, order.back(), none);
  ASSERT_GT(lone, 0) << m_hub.Dump();
  order.push_back(lone);
  ASSERT_TRUE(QVSqlOk(m_tr->Commit()));

  std::vector<int32_t> chain;
  std::string at = Scalar("select node_no from ostrel_node where parent_node_no = " + N(folder) +
                          " and prev_node_no is null");
  while (at != "<null>" && chain.size() <= order.size()) {
    chain.push_back(std::stoi(at));
    if (Count("ostrel_node where prev_node_no = " + at) == 0) break;
    at = Scalar("select node_no from ostrel_node where prev_node_no = " + at);
  }
  EXPECT_EQ(chain, order);
  const std::set<std::string> toolbars = KindToolbars(SYNCID::CMPQUERY_FCD, true, false);
  for (int32_t node : order) {
    SCOPED_TRACE(node);
    EXPECT_EQ(Count("ostrel_node where node_no = " + N(node) + " and parent_node_no = " + N(folder)), 1);
    EXPECT_EQ(Count("ostrel_node_resultset where node_no = " + N(node)), 2);
    EXPECT_EQ(Rs(node, 0), -1);
    EXPECT_EQ(Toolbars(node), toolbars);
  }
}

TEST_P(NodeInsertTest, TheSelectionIsStoredAndReadBack) {
  const int32_t tables = No("Tables"), views = No("Views");
  EXPECT_EQ(m_fcd->UpdateSelectedNode(m_tr, views), 0) << m_hub.Dump();
  EXPECT_EQ(m_fcd->GetSelectedNodeNo(), views);
  EXPECT_EQ(m_fcd->UpdateSelectedNode(m_tr, views), 1);
  // A node below a virtual folder: its stored ancestor and its own name.
  NODE list(NODETYPE::RESULTSET), member(1, tagDBObject("", "s", "orders"), "TABLE", RSTYPE::TBLVIEW);
  list.SetNodeNoField(tables);
  EXPECT_EQ(m_fcd->UpdateSelectedNode(m_tr, std::vector<NODE*>{}), 1);
  EXPECT_EQ(m_fcd->UpdateSelectedNode(m_tr, std::vector<NODE*>{&list, &member}), 0) << m_hub.Dump();
  EXPECT_EQ(m_fcd->GetSelectedNodeNo(), -1);
  EXPECT_EQ(m_fcd->GetSelectedParentNodeNo(), tables);
  int32_t parent = -1;
  std::vector<std::string> names;
  ASSERT_EQ(m_fcd->GetSelectedNode(parent, names), 0);
  ASSERT_EQ(names.size(), 1u);
  std::string want;
  member.GetDisplayName(want, NODE::DN_SCHEMA);
  EXPECT_EQ(names[0], want);
  EXPECT_TRUE(QVSqlOk(m_tr->Commit()));
  EXPECT_EQ(Scalar("select sel_top_node_name from ostrel_ds_cmp where cmp_oid = " + N(m_fcd->GetCmpOid())), want);
  EXPECT_EQ(m_fcd->UpdateSelectedItem(m_tr, 3), 0) << m_hub.Dump();
  EXPECT_TRUE(QVSqlOk(m_tr->Commit()));
  EXPECT_EQ(Scalar("select sel_item_no from ostrel_ds_cmp where cmp_oid = " + N(m_fcd->GetCmpOid())), "3");
  EXPECT_EQ(m_fcd->GetSelectedItemNo(), 3);
  // Clearing the node below the virtual folder forgets its ancestor and name
  // and keeps the selected item; a second clear has nothing to write.
  EXPECT_EQ(m_fcd->ClearSelectedParentNode(m_tr), 0) << m_hub.Dump();
  EXPECT_EQ(m_fcd->GetSelectedParentNodeNo(), -1);
  EXPECT_EQ(m_fcd->GetSelectedNodeNo(), -1);
  EXPECT_EQ(m_fcd->ClearSelectedParentNode(m_tr), 1);
  EXPECT_TRUE(QVSqlOk(m_tr->Commit()));
  const std::string row = " from ostrel_ds_cmp where cmp_oid = " + N(m_fcd->GetCmpOid());
  EXPECT_EQ(Scalar("select sel_parent_node_no" + row), "<null>");
  EXPECT_EQ(Scalar("select sel_top_node_name" + row), "<null>");
  EXPECT_EQ(Scalar("select sel_item_no" + row), "3");
  EXPECT_EQ(m_fcd->GetSelectedItemNo(), 3);
  EXPECT_EQ(m_fcd->UpdateSelectedItem(m_tr, -1), 0);
  EXPECT_EQ(m_fcd->GetSelectedItemNo(), -1);
  EXPECT_EQ(m_fcd->UpdateSelectedNode(m_tr, std::vector<NODE*>{&list, &member}), 0);
  EXPECT_EQ(m_fcd->UpdateSelectedNode(m_tr, tables), 0);
  EXPECT_EQ(m_fcd->GetSelectedParentNodeNo(), -1);
}

TEST_P(NodeInsertTest, TheTreeControlIsAskedForItemsAndNames) {
  ItemTree tree;
  COstrelAppFcd::Get()->SetTree(&tree);
  NODE node(NODETYPE::COMPARISON_FOLDER);
  node.SetNodeName("Renamed");
  // Without an item there is nothing to rename.
  m_fcd->RefreshTreeItemName(&node);
  EXPECT_TRUE(tree.m_vTexts.empty());
  int parentItem = 0, afterItem = 0;
  void* item = m_fcd->InsertObject(&parentItem, &afterItem, &node, nullptr);
  ASSERT_EQ(tree.m_vInserted.size(), 1u);
  EXPECT_EQ(item, &tree.m_vInserted[0]);
  EXPECT_EQ(tree.m_vInserted[0].parent, &parentItem);
  EXPECT_EQ(tree.m_vInserted[0].after, &afterItem);
  node.SetHandleItem(item);
  m_fcd->RefreshTreeItemName(&node);
  ASSERT_EQ(tree.m_vTexts.size(), 1u);
  EXPECT_EQ(tree.m_vTexts[0].first, item);
  EXPECT_EQ(tree.m_vTexts[0].second, "Renamed");
  node.SetHandleItem(nullptr);
  COstrelAppFcd::Get()->SetTree(nullptr);
}

// Column settings of one kind between two result sets go, stored either way
// round; other kinds and other pairs stay.
TEST_P(NodeInsertTest, ClearingSettingsDeletesOneKindOfAPairEitherWayRound) {
  const int32_t a = std::stoi(Scalar("select min(rs_oid) from ostrel_resultset"));
  const int32_t b = std::stoi(Scalar("select max(rs_oid) from ostrel_resultset"));
  ASSERT_NE(a, b);
  const std::string data = CMPTYPE::DATA.GetCD(), col = CMPTYPE::COL.GetCD();
  auto row = [&](const std::string& kind, int32_t rs, const char* name, int32_t other) {
    Exec("insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other) values ('" + kind + "', " +
         N(rs) + ", '" + name + "', " + N(other) + ")");
  };
  row(data, a, "x", b);
  row(data, b, "y", a);
  row(col, a, "z", b);
  row(data, a, "w", a);
  EXPECT_EQ(m_fcd->ClearSettings(CMPTYPE::DATA, a, b), 0);
  EXPECT_EQ(Scalar("select count(*) from ostrel_column_cmp where column_name in ('x', 'y')"), "0");
  EXPECT_EQ(Scalar("select count(*) from ostrel_column_cmp where column_name in ('z', 'w')"), "2");
  EXPECT_EQ(m_fcd->ClearSettings(CMPTYPE::DATA, b, a), SQL_NO_DATA) << "nothing left to delete";
  Exec("delete from ostrel_column_cmp where column_name in ('z', 'w')");
}

INSTANTIATE_TEST_SUITE_P(Servers, NodeInsertTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// Openings that differ from the usual pair: one data source on both sides,
// and a failure while the first tree is made.
class FirstTreeTest : public fcdtest::OpenFcdTest {};

TEST_P(FirstTreeTest, OneDataSourceOnBothSidesHasOneRowPerNodeAndOneRootFolder) {
  const uint32_t e = Entry(0);
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, e, e), 0) << m_hub.Dump();
  const std::string root = std::to_string(fcd->GetRootNodeNo());
  EXPECT_EQ(Count("ostrel_node_resultset where node_no = " + root), 1);
  EXPECT_EQ(Scalar("select rs_oid from ostrel_node_resultset where node_no = " + root),
            Scalar("select rs_oid_other from ostrel_node_resultset where node_no = " + root));
  EXPECT_EQ(Count("ostrel_data_source where root_rs_oid is not null"), 1);
  // Nothing of a data source compared with itself may change data by default.
  EXPECT_EQ(Scalar("select r.script_upd_ind from ostrel_resultset r, ostrel_node_resultset n where r.rs_oid = "
                   "n.rs_oid and n.node_no = " +
                   root),
            "0");
  Close(fcd);
}

TEST_P(FirstTreeTest, AFilterThatCannotBeSavedFailsTheOpening) {
  const std::string trigger = "tly_refuse_view_filter";
  for (const std::string& sql : fcdtest::RefuseTrigger(GetParam(), trigger, "ostrel_object_pattern_filter", "insert",
                                                       "new.object_subtype = 'VIEW'"))
    Exec(sql);
  CountingFcd* fcd = nullptr;
  EXPECT_EQ(Open(fcd, Entry(0), Entry(1)), -1);
  Settle();
  Exec(fcdtest::DropTrigger(GetParam(), trigger, "ostrel_object_pattern_filter"));
  if (GetParam() == ServerKind::PostgreSQL) Exec("drop function " + trigger + "()");
  EXPECT_NE(m_hub.Dump().find("Error saving Views table type filter"), std::string::npos) << m_hub.Dump();
  // The views list went back with its filters; what was committed before stays.
  EXPECT_EQ(Count("ostrel_node where node_name = 'Views'"), 0);
  EXPECT_EQ(Count("ostrel_node where node_name = 'Tables'"), 1);
  EXPECT_EQ(Count("ostrel_object_pattern_filter where object_subtype = 'VIEW'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, FirstTreeTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
