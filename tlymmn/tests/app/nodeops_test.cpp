// Node changes stored through their owner and told to the open items: names,
// folder order, deletion, moves and removals, and ignore marks written to the
// repository on every product.
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/failatcommit.h"
#include "testsupport/listpoolfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/skip.h"

namespace {

using mmntest::AppTest;
using mmntest::NewNode;
using mmntest::TestFcd;
using mmntest::TestItem;
using mmntest::WorkspaceDoubles;

class NodeOpsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_d.Wire(m_app);
    m_d.ws.m_vWs.push_back({"W", {}});
    ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  }
  void TearDown() override {
    m_d.ReleaseFcds();
    AppTest::TearDown();
  }
  // A node the tree would hold: one use, owned by the tree double.
  NODE* TreeNode(const NODETYPE& kind, int32_t nodeNo = -1, COstrelFcd* fcd = nullptr) {
    NODE n(kind);
    n.SetNodeNoField(nodeNo);
    NODE* own = m_d.tree.Own(n);
    if (fcd) own->AcquireFcd(fcd);
    return own;
  }
  // The root facade of the test's nodes; the last node that lets it go
  // hands it to the close procedure.
  TestFcd& Fcd() {
    if (!m_pFcd) m_pFcd = new TestFcd;
    return *m_pFcd;
  }
  WorkspaceDoubles m_d;
  TestFcd* m_pFcd = nullptr;
};

TEST_F(NodeOpsTest, UpdateNodeNameStoresThroughTheOwner) {
  NODE* ws = m_d.tree.GetWorkSpace();
  NODE* root = TreeNode(NODETYPE::COMPARISON_ROOT);
  NODE* item = TreeNode(NODETYPE::RESULTSET, 7, &Fcd());
  NODE* orphan = TreeNode(NODETYPE::RESULTSET, 8);
  item->SetNodeName("old");
  struct Case {
    const char* what;
    NODE* node;
    const char* name;
    int32_t fcdRc;
    uint16_t result;
    const char* nodeName;  // the node's name afterwards
  } cases[] = {
      {"null node", nullptr, "x", 0, 0xFFFF, nullptr},
      {"null name", item, nullptr, 0, 0xFFFF, "old"},
      {"empty name", item, "", 0, 0xFFFF, "old"},
      {"no facade", orphan, "x", 0, 0xFFFF, ""},
      {"facade fails", item, "bad", 2, 2, "old"},
      {"facade refuses the name", item, "refused", -1, 0xFFFF, "old"},
      {"facade succeeds", item, "new", 0, 0, "new"},
      {"facade succeeds with info", item, "newer", 1, 1, "newer"},
      {"root keeps it in the node", root, "My root", 0, 0, "My root"},
      {"workspace", ws, "Renamed", 0, 0, "Renamed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fcd().m_nRenameRc = c.fcdRc;
    EXPECT_EQ(m_app->UpdateNodeName(c.node, c.name), c.result);
    if (c.node) {
      EXPECT_EQ(c.node->GetNodeName(), c.nodeName);
    }
  }
  EXPECT_EQ(Fcd().m_vRenamed, (std::vector<std::string>{"bad", "refused", "new", "newer"}));
  EXPECT_EQ(m_d.ws.m_vWs[0].name, "Renamed");
}

TEST_F(NodeOpsTest, SortFolderStoresOnlyAChangedOrder) {
  m_d.ws.m_vWs[0].entries.resize(2);
  NODE* a = m_d.tree.AddComparison(NODE(NODETYPE::COMPARISON_ROOT));
  NODE* b = m_d.tree.AddComparison(NODE(NODETYPE::COMPARISON_ROOT));
  NODE* ws = m_d.tree.GetWorkSpace();
  EXPECT_EQ(m_app->SortFolder(ws, {a, b}), 0);
  EXPECT_EQ(m_app->SortFolder(nullptr, {a}), 0);
  EXPECT_EQ(m_app->SortFolder(ws, {}), 0);
  EXPECT_TRUE(m_d.ws.m_vWritten.empty());
  EXPECT_EQ(m_d.tree.m_nRebuilt, 0);
  EXPECT_EQ(m_app->SortFolder(ws, {b, a}), 0);
  ASSERT_EQ(m_d.ws.m_vWritten.size(), 1u);
  EXPECT_EQ(m_d.ws.m_vWritten[0], (std::vector<NODE*>{b, a}));
  EXPECT_EQ(m_d.tree.m_vRoots, (std::vector<NODE*>{b, a}));

  // A folder of a root: its facade stores the order; 1 stores nothing new
  // and leaves the tree as it is.
  NODE* folder = TreeNode(NODETYPE::COMPARISON_FOLDER, 3, &Fcd());
  NODE* x = TreeNode(NODETYPE::RESULTSET);
  NODE* y = TreeNode(NODETYPE::RESULTSET);
  m_d.tree.m_mapChildren[folder] = {x, y};
  Fcd().m_nSortRc = 1;
  EXPECT_EQ(m_app->SortFolder(folder, {y, x}), 1);
  EXPECT_EQ(m_d.tree.m_mapChildren[folder], (std::vector<NODE*>{x, y}));
  Fcd().m_nSortRc = 0;
  EXPECT_EQ(m_app->SortFolder(folder, {y, x}), 0);
  EXPECT_EQ(m_d.tree.m_mapChildren[folder], (std::vector<NODE*>{y, x}));
  EXPECT_EQ(Fcd().m_vSorted.size(), 2u);
}

TEST_F(NodeOpsTest, DeletingARootRemovesItsPairFromTheRecentList) {
  m_d.ws.m_vWs[0].entries.resize(1);
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.SetWorkSpaceEntry(0);
  root.SetDsEntry(0, 4);
  root.SetDsEntry(1, 9);
  NODE* r = m_d.tree.AddComparison(root);
  m_app->AddToRecentDBMSComparisons({1, 2});
  m_app->AddToRecentDBMSComparisons({4, 9});
  EXPECT_EQ(m_app->DeleteNode(r), 0);
  EXPECT_EQ(m_d.ws.m_vDeletedEntries, (std::vector<int32_t>{0}));
  EXPECT_EQ(m_d.tree.m_vDeletedItems, (std::vector<NODE*>{r}));
  std::vector<DsEntryPair> pairs;
  m_app->GetRecentDBMSComparisons(pairs);
  EXPECT_EQ(pairs, (std::vector<DsEntryPair>{{1, 2}}));
  std::vector<uint8_t> raw;
  EXPECT_FALSE(plt::AppProfile().GetBinary("MRUDBMSComparison64", "DBMS Comparison 1", raw));

  // A root whose entry cannot be deleted, a node without a number: failures.
  NODE stray(NODETYPE::COMPARISON_ROOT);
  stray.SetWorkSpaceEntry(5);
  NODE* s = m_d.tree.AddComparison(stray);
  NODE* unnumbered = TreeNode(NODETYPE::RESULTSET);
  EXPECT_EQ(m_app->DeleteNode(std::vector<NODE*>{s, unnumbered}), -1);
  EXPECT_EQ(m_d.tree.m_vDeletedItems.size(), 1u);

  // A stored node goes through its root's facade; a failure keeps the item.
  NODE* stored = TreeNode(NODETYPE::RESULTSET, 11, &Fcd());
  Fcd().m_nDeleteRc = 0x1001;
  EXPECT_EQ(m_app->DeleteNode(stored), -1);
  Fcd().m_nDeleteRc = 0;
  EXPECT_EQ(m_app->DeleteNode(stored), 0);
  EXPECT_EQ(Fcd().m_vDeleted.size(), 2u);
  EXPECT_EQ(m_d.tree.m_vDeletedItems.back(), stored);
}

TEST_F(NodeOpsTest, AMovedNodeKeepsItsOpenItemsADeletedOneLosesThem) {
  // Items are known by their nodes' result sets.
  NODE* from = TreeNode(NODETYPE::COMPARISON_FOLDER);
  from->SetRsOid(0, 10);
  from->SetRsOid(1, 11);
  NODE* to = TreeNode(NODETYPE::COMPARISON_FOLDER);
  to->SetRsOid(0, 20);
  to->SetRsOid(1, 21);
  NODE* moved = TreeNode(NODETYPE::RESULTSET, -1);
  moved->SetRsType(0, RSTYPE::TBLVIEW);
  moved->SetRsType(1, RSTYPE::TBLVIEW);
  moved->SetRsOid(0, 1);
  moved->SetRsOid(1, 2);
  moved->SetParentNode(to);
  // The moved node's own comparison and the folder views of both folders.
  auto* shown = new TestItem(SYNCID::CMPTABLE_FCD);
  shown->m_pFakeNode = moved;
  Open(tagOpenKey(SYNCID::CMPTABLE_FCD, moved, 0), shown, moved);
  auto* fromView = new TestItem(SYNCID::CMPFOLDER_FCD);
  fromView->m_pFakeNode = from;
  Open(tagOpenKey(SYNCID::CMPFOLDER_FCD, from, 0), fromView, from);
  auto* toView = new TestItem(SYNCID::CMPFOLDER_FCD);
  toView->m_pFakeNode = to;
  Open(tagOpenKey(SYNCID::CMPFOLDER_FCD, to, 0), toView, to);

  m_app->OnMoveNode(from, to, {moved});
  m_app->WaitNodeWorkers();
  EXPECT_EQ(fromView->Notes(), (std::vector<std::string>{"RemoveNode 1"}));
  EXPECT_EQ(toView->Notes(), (std::vector<std::string>{"AddNode 1"}));
  int32_t items = 0, wnds = 0;
  EXPECT_TRUE(m_app->GetOpenCounts(tagOpenKey(SYNCID::CMPTABLE_FCD, moved, 0), items, wnds));
  EXPECT_EQ(items, 1);
  EXPECT_EQ(moved->GetRefCount(), 1) << "the worker gave its uses back";
  EXPECT_EQ(from->GetRefCount(), 1);

  // Removed for good: the node's item closes, the folder views stay.
  ASSERT_TRUE(m_app->RemoveNodeThread({moved}, {to}, false));
  m_app->WaitNodeWorkers();
  EXPECT_FALSE(m_app->GetOpenCounts(tagOpenKey(SYNCID::CMPTABLE_FCD, moved, 0), items, wnds));
  EXPECT_TRUE(IdleUntil([] { return TestItem::s_nDestroyed.load() == 1; }));
  EXPECT_EQ(m_app->GetOpenCount(), 2u);
  EXPECT_EQ(toView->Notes(), (std::vector<std::string>{"AddNode 1", "RemoveNode 1"}));
  m_app->Close(fromView, nullptr, 0);
  m_app->Close(toView, nullptr, 0);
}

// Ignore marks on a repository of every product.
class IgnoreObjectTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    ListPoolFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_app = COstrelAppFcd::Get();
    m_pFcd = new TestFcd;
    m_pFcd->m_pPool[0] = m_pFcd->m_pPool[1] = m_pool;
  }
  void TearDown() override {
    // A test that made no node (one skipped for its product) never handed
    // the facade double on.
    if (m_vNodes.empty()) delete m_pFcd;
    for (NODE* n : m_vNodes) {
      n->ReleaseFcd();
      delete n;
    }
    if (m_app) {
      // The last node's use handed the facade double to the close procedure.
      m_app->WaitNodeWorkers();
      m_app->CloseProcProcessAllWait();
      while (m_app->GetUICloseCount()) m_app->OnIdle(0);
    }
    COstrelAppFcd::DestroyInstance();
    ListPoolFixture::TearDown();
  }
  // Object rows first..last of the compared data source, not ignored.
  void MakeObjects(int first, int last) {
    for (int from = first; from <= last; from += 200) {
      std::string sql = "insert into ostrel_object (rs_oid, ds_oid, object_schem, object_name, object_ignore_ind) values ";
      for (int i = from; i <= last && i < from + 200; ++i)
        sql += (i == from ? "" : ",") + std::string("(") + std::to_string(i) + ", 4, 's', 'o" + std::to_string(i) +
               "', 0)";
      Exec(sql);
    }
  }
  NODE* ObjectNode(int32_t rs0, int32_t rs1) {
    auto* n = new NODE(NODETYPE::RESULTSET);
    n->SetRsType(0, RSTYPE::TBLVIEW);
    n->SetRsType(1, RSTYPE::TBLVIEW);
    n->SetRsOid(0, rs0);
    n->SetRsOid(1, rs1);
    n->SetSchemObject(0, {"", "s", "o" + std::to_string(rs0)});
    n->SetSchemObject(1, {"", "s", "o" + std::to_string(rs1)});
    n->ExchangeRef(1);
    n->AcquireFcd(m_pFcd);
    m_vNodes.push_back(n);
    return n;
  }
  int Ignored() { return Count("ostrel_object where object_ignore_ind = 1"); }
  COstrelAppFcd* m_app = nullptr;
  TestFcd* m_pFcd = nullptr;
  std::vector<NODE*> m_vNodes;
};

TEST_P(IgnoreObjectTest, BothSidesOfANodeChangeTogetherOrNotAtAll) {
  MakeObjects(1, 4);
  NODE* good = ObjectNode(1, 2);
  // Side 0 updates, side 1 names no row: the node must not change.
  NODE* half = ObjectNode(3, 99);
  NODE* same = ObjectNode(4, 4);
  // A shared node of the same objects, as an open item holds one.
  NODE* twin = m_app->AcquireNode(*good, nullptr);
  EXPECT_EQ(m_app->IgnoreObject({good, half, same}, 1), 0);
  m_app->WaitNodeWorkers();
  EXPECT_EQ(twin->GetIgnoreMark(0), 1);
  EXPECT_EQ(twin->GetIgnoreMark(1), 1);
  EXPECT_EQ(twin->GetRefCount(), 1) << "the worker gave its use back";
  m_app->ReleaseNode(twin);
  EXPECT_EQ(Ignored(), 3) << "rows 1, 2 and 4";
  EXPECT_EQ(Count("ostrel_object where rs_oid = 3 and object_ignore_ind = 0"), 1);
  EXPECT_EQ(good->GetIgnoreMark(0), 1);
  EXPECT_EQ(good->GetIgnoreMark(1), 1);
  EXPECT_EQ(half->GetIgnoreMark(0), 0);
  EXPECT_EQ(half->GetIgnoreMark(1), 0);
  EXPECT_EQ(same->GetIgnoreMark(1), 1);
  EXPECT_TRUE(m_pool->IsObjectIgnore(good->GetSchemObject(0)));
  EXPECT_FALSE(m_pool->IsObjectIgnore(half->GetSchemObject(0)));
  // Marks already set: 1, and nothing is written.
  EXPECT_EQ(m_app->IgnoreObject({good, same}, 1), 1);
  // Clearing goes back to the rows.
  EXPECT_EQ(m_app->IgnoreObject({good}, 0), 0);
  m_app->WaitNodeWorkers();
  EXPECT_EQ(Ignored(), 1);
}

// Marks whose commit the repository refuses are put back on the nodes and in
// the lists, and the user is told; the rows keep what they had.
TEST_P(IgnoreObjectTest, MarksWhoseCommitIsRefusedArePutBack) {
  if (GetParam() == tlytest::ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB checks no key at commit";
  MakeObjects(1, 3);
  NODE* node = ObjectNode(1, 2);
  NODE* kept = ObjectNode(3, 3);
  ASSERT_EQ(m_app->IgnoreObject({kept}, 1), 0);
  m_app->WaitNodeWorkers();
  for (const std::string& sql : tlytest::FailAtCommitTriggers(GetParam(), {"ostrel_object"})) Exec(sql);
  tlytest::HubCapture hub;
  EXPECT_EQ(m_app->IgnoreObject({node}, 1), 1);  // nothing changed
  EXPECT_EQ(node->GetIgnoreMark(0), 0);
  EXPECT_EQ(node->GetIgnoreMark(1), 0);
  EXPECT_FALSE(m_pool->IsObjectIgnore(node->GetSchemObject(0)));
  EXPECT_NE(hub.Dump().find("The ignore marks could not be saved to the repository"), std::string::npos) << hub.Dump();
  // Clearing a stored mark is refused the same way: it stays set.
  EXPECT_EQ(m_app->IgnoreObject({kept}, 0), 1);
  EXPECT_EQ(kept->GetIgnoreMark(0), 1);
  EXPECT_TRUE(m_pool->IsObjectIgnore(kept->GetSchemObject(0)));
  EXPECT_EQ(Ignored(), 1);
}

// The commit after every thousand nodes, on the servers whose repository
// connection keeps one transaction over many nodes.
class IgnoreCommitTest : public IgnoreObjectTest {};

TEST_P(IgnoreCommitTest, TheTransactionIsCommittedAfterEveryThousandNodes) {
  const int n = static_cast<int>(COstrelAppFcd::IGNORE_COMMIT_EVERY) + 2;
  MakeObjects(1, 2 * n);
  std::vector<NODE*> nodes;
  for (int i = 0; i < n; ++i) nodes.push_back(ObjectNode(2 * i + 1, 2 * i + 2));
  std::vector<std::pair<size_t, int>> seen;
  m_app->SetIgnoreUpdateHook([&](size_t collected) {
    if (collected == 999 || collected == 1000) seen.emplace_back(collected, Ignored());
  });
  EXPECT_EQ(m_app->IgnoreObject(nodes, 1), 0);
  m_app->SetIgnoreUpdateHook(nullptr);
  m_app->WaitNodeWorkers();
  // Seen from a second connection: nothing before the 1,000th node, all of
  // its updates before the next one.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, 0);
  EXPECT_EQ(seen[1].second, 2000);
  EXPECT_EQ(Ignored(), 2 * n);
}

INSTANTIATE_TEST_SUITE_P(Servers, IgnoreObjectTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, IgnoreCommitTest,
                         ::testing::Values(tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
