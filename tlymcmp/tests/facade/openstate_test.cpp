// The tabs of a comparison: saved in tab order with the selected tab,
// reopened in that order with that tab selected when the tree has built
// the comparison, a tab below an unpopulated virtual folder waiting for the
// folder; a command-line opening reopens nothing; popups close with the
// comparison.
#include <gtest/gtest.h>

#include "testsupport/msgwait.h"
#include "testsupport/facadefixture.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/headlesstree.h"

namespace {

// The tab control, the tree's current node and the main frame's popups.
class TabsDouble : public IOstrelOpenStateUI {
 public:
  struct Opened {
    NODE* node;
    std::string view;
    bool browser;
    int32_t position;
    bool select;
  };
  int32_t GetTabCount() override { return static_cast<int32_t>(m_vTabs.size()); }
  bool GetTab(int32_t index, tagTab& out) override {
    out = m_vTabs.at(static_cast<size_t>(index));
    return true;
  }
  int32_t GetCurrentTab() override { return m_nCurrent; }
  NODE* GetCurrentNode() override { return m_pCurrentNode; }
  int32_t OpenTab(NODE* node, const char* view, const char*, bool browser, int32_t position, bool select) override {
    m_vOpened.push_back({node, view ? view : "", browser, position, select});
    return position;
  }
  void PopulateVirtual(NODE* folder) override { m_vPopulate.push_back(folder); }
  void RegisterPopup(void* w) override { m_vRegistered.push_back(w); }
  void UnregisterPopup(void* w) override { m_vUnregistered.push_back(w); }
  void DestroyPopup(void* w) override { m_vDestroyed.push_back(w); }

  std::vector<tagTab> m_vTabs;
  int32_t m_nCurrent = -1;
  NODE* m_pCurrentNode = nullptr;
  std::vector<Opened> m_vOpened;
  std::vector<NODE*> m_vPopulate;
  std::vector<void*> m_vRegistered, m_vUnregistered, m_vDestroyed;
};

class OpenStateTest : public fcdtest::OpenFcdTest {
 protected:
  void SetUp() override {
    OpenFcdTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    COstrelCmpRootFcd::SetOpenStateUI(&m_tabs);
    COstrelCmpRootFcd::SetTreeWindow(&m_tree);
    m_entries[0] = Entry(0);
    m_entries[1] = Entry(1);
  }
  void TearDown() override {
    // Virtual nodes hold uses of their facade: without them it ends.
    for (NODE* n : m_nodes)
      if (n->GetFcd()) n->ReleaseFcd();
    COstrelCmpRootFcd::SetTreeWindow(nullptr);
    COstrelCmpRootFcd::SetOpenStateUI(nullptr);
    OpenFcdTest::TearDown();
  }
  // Opens the pair and waits for the tree to build the root's subtree.
  fcdtest::CountingFcd* OpenBuilt() {
    fcdtest::CountingFcd* fcd = nullptr;
    EXPECT_EQ(Open(fcd, m_entries[0], m_entries[1]), 0) << m_hub.Dump();
    if (!fcd) return nullptr;
    std::vector<NODE*> children;
    EXPECT_TRUE(tlytest::ServeQueueUntil(
        [&] {
          m_tree.GetChildren(fcd->GetCmpRoot(), children);
          return !children.empty();
        },
        std::chrono::seconds(10)));
    return fcd;
  }
  IOstrelOpenStateUI::tagTab Tab(NODE* node, const COstrelFcd* fcd, bool browser = false) {
    IOstrelOpenStateUI::tagTab t;
    t.m_szView = VIEWID::DETAIL.GetCD();
    t.m_pNode = node;
    t.m_pFcd = fcd;
    t.m_bBrowser = browser;
    return t;
  }

  CHeadlessTree m_tree;
  TabsDouble m_tabs;
  uint32_t m_entries[2] = {0, 0};
};

TEST_P(OpenStateTest, TabsAreSavedInOrderAndReopenedWithTheSelectedOneAVirtualOneWaitingForItsFolder) {
  fcdtest::CountingFcd* fcd = OpenBuilt();
  ASSERT_NE(fcd, nullptr);
  NODE* root = fcd->GetCmpRoot();
  NODE* tables = m_tree.Find(root, "Tables");
  NODE* views = m_tree.Find(root, "Views");
  ASSERT_TRUE(tables && views);
  NODE* orders = VirtualNode(fcd, "orders");
  std::string ordersName;
  orders->GetDisplayName(ordersName, NODE::DN_SCHEMA);
  NODE elsewhere(NODETYPE::RESULTSET);
  elsewhere.SetNodeNoField(views->GetNodeNo());
  COstrelCmpRootFcd other;

  m_tabs.m_vTabs = {Tab(tables, fcd, true), Tab(views, fcd), Tab(&elsewhere, &other), Tab(orders, fcd),
                    Tab(views, fcd)};
  m_tabs.m_vTabs[3].m_nVirtualParentNo = tables->GetNodeNo();
  m_tabs.m_vTabs[4].m_bPage = false;
  m_tabs.m_nCurrent = 3;
  ASSERT_EQ(fcd->SaveOpenState(), 0) << m_hub.Dump();
  std::string home = "ostrel_open where bookmark_no = " + std::to_string(fcd->GetHomeBookmarkNo());
  tlytest::Result saved;
  ASSERT_TRUE(m_db.Query("select item_no, browser_ind, node_no, virtual_node_name, virtual_node_parent_no from " +
                             home + " order by item_no",
                         &saved));
  ASSERT_EQ(saved.rows.size(), 3u);
  // The browser tab keeps no node; another comparison's tab and one without page are not saved.
  EXPECT_EQ(saved.rows[0][0], "0");
  EXPECT_EQ(saved.rows[0][1], "1");
  EXPECT_EQ(saved.rows[0][2], std::nullopt);
  EXPECT_EQ(saved.rows[1][2], std::to_string(views->GetNodeNo()));
  EXPECT_EQ(saved.rows[2][0], "3");
  EXPECT_EQ(saved.rows[2][3], ordersName);
  EXPECT_EQ(saved.rows[2][4], std::to_string(tables->GetNodeNo()));
  EXPECT_EQ(Scalar("select sel_item_no from ostrel_ds_cmp where cmp_oid = " + std::to_string(fcd->GetCmpOid())),
            "3");
  // The virtual node's use of the facade goes first, so that closing ends it.
  orders->ReleaseFcd();
  Close(fcd);

  // Reopened: the tree builds the root and the tabs open in their order.
  m_tabs.m_vOpened.clear();
  m_tabs.m_vPopulate.clear();
  fcd = OpenBuilt();
  ASSERT_NE(fcd, nullptr);
  root = fcd->GetCmpRoot();
  tables = m_tree.Find(root, "Tables");
  views = m_tree.Find(root, "Views");
  ASSERT_TRUE(tables && views);
  ASSERT_EQ(m_tabs.m_vOpened.size(), 2u) << m_hub.Dump();
  EXPECT_TRUE(m_tabs.m_vOpened[0].browser);
  EXPECT_EQ(m_tabs.m_vOpened[0].position, 0);
  EXPECT_EQ(m_tabs.m_vOpened[1].node, views);
  EXPECT_EQ(m_tabs.m_vOpened[1].position, 1);
  EXPECT_FALSE(m_tabs.m_vOpened[0].select || m_tabs.m_vOpened[1].select);
  // The tab below the list waits for the list's virtual folder, asked for once.
  EXPECT_EQ(m_tabs.m_vPopulate, std::vector<NODE*>{tables});

  NODE* child = VirtualNode(fcd, "orders");
  child->SetRsOid(0, 1);
  child->SetRsOid(1, 2);
  m_tree.RebuildFolder(tables, {child});
  tables->SetVirtualChildrenPopulated(true);
  fcd->OnVirtualPopulated(tables, m_tree);
  ASSERT_EQ(m_tabs.m_vOpened.size(), 3u);
  EXPECT_EQ(m_tabs.m_vOpened[2].node, child);
  EXPECT_EQ(m_tabs.m_vOpened[2].position, 3);
  EXPECT_TRUE(m_tabs.m_vOpened[2].select);
  // Heard once: a second notice opens nothing more.
  fcd->OnVirtualPopulated(tables, m_tree);
  EXPECT_EQ(m_tabs.m_vOpened.size(), 3u);
  m_tree.RebuildFolder(tables, {});
  child->ReleaseFcd();
  Close(fcd);
}

TEST_P(OpenStateTest, ACommandLineOpeningReopensNoTabs) {
  fcdtest::CountingFcd* fcd = OpenBuilt();
  ASSERT_NE(fcd, nullptr);
  NODE* views = m_tree.Find(fcd->GetCmpRoot(), "Views");
  ASSERT_NE(views, nullptr);
  m_tabs.m_vTabs = {Tab(views, fcd)};
  m_tabs.m_nCurrent = 0;
  ASSERT_EQ(fcd->SaveOpenState(), 0) << m_hub.Dump();
  Close(fcd);
  m_tabs.m_vOpened.clear();
  COstrelAppFcd::Get()->SetCommandLineRun(1);
  fcd = OpenBuilt();
  ASSERT_NE(fcd, nullptr);
  EXPECT_TRUE(m_tabs.m_vOpened.empty());
  COstrelAppFcd::Get()->SetCommandLineRun(0);
  Close(fcd);
}

TEST_P(OpenStateTest, PopupsCloseWithTheComparison) {
  int a = 0, b = 0;
  {
    COstrelCmpRootFcd fcd;
    fcd.AddPopup(&a);
    fcd.AddPopup(&a);
    fcd.AddPopup(&b);
    // Registered again each time, kept once.
    EXPECT_EQ(m_tabs.m_vRegistered.size(), 3u);
    fcd.ClosePopup(&a);
    EXPECT_EQ(m_tabs.m_vDestroyed, std::vector<void*>{&a});
    fcd.ClosePopup(&a);
    EXPECT_EQ(m_tabs.m_vDestroyed.size(), 1u);
  }
  EXPECT_EQ(m_tabs.m_vDestroyed, (std::vector<void*>{&a, &b}));
  EXPECT_EQ(m_tabs.m_vUnregistered, (std::vector<void*>{&a, &b}));
}

INSTANTIATE_TEST_SUITE_P(Servers, OpenStateTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
