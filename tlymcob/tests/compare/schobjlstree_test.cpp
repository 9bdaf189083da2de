// A list comparison's objects in the workspace tree: one virtual node per
// compared object of the real retrieve, objects of one side alone below
// that side's "New" folder, and each result holding its node.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tlymcob/tests/compare/recordingtree.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "tlymmn/workspace/treecontent.h"

namespace cobtest {
namespace {

class ListTreeTest : public SchObjTest {
 protected:
  // t1 and t2 on both sides, t3 on side 0 only, t4 on side 1 only.
  void SetUp() override {
    SchObjTest::SetUp();
    if (HasFatalFailure()) return;
    m_prefix = tlytest::UniqueName("lt");
    for (int s : {0, 1})
      for (int i = 1; i <= 4; ++i)
        if (!(i == 3 && s == 1) && !(i == 4 && s == 0)) Table(s, T(i));
    m_list = ObjectNode(m_prefix + "%", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
    auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
    m_ls = fcd->Own(new TestTableLs(fcd));
    fcd->SetList(m_ls);
    ASSERT_EQ(fcd->Set(m_list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->Set(m_list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->Retrieve(m_list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->GetItemCountBase(), 4u) << HubText();
  }
  std::string T(int i) const { return m_prefix + "_t" + std::to_string(i); }

  std::string m_prefix;
  NODE* m_list = nullptr;
  TestTableLs* m_ls = nullptr;
};

TEST_P(ListTreeTest, EveryComparedObjectBecomesAVirtualNodeBelowItsPlace) {
  IOstrelTreeVirtualContent& content = *m_ls;
  EXPECT_EQ(content.GetRowNewCount(0), 1);
  EXPECT_EQ(content.GetRowNewCount(1), 1);
  // The "New 1" and "New 2" folders of the list's item.
  int item = 0, folderItems[2] = {0, 0};
  NODE folders[2];
  NODE* const shown[2] = {&folders[0], &folders[1]};
  for (int s : {0, 1}) folders[s].SetHandleItem(&folderItems[s]);
  RecordingTree tree;
  content.PopulateTree(tree, &item, shown, nullptr);
  ASSERT_EQ(tree.m_nodes.size(), 4u);
  EXPECT_EQ(tree.Below(&item), (std::vector<std::string>{T(1), T(2)}));
  EXPECT_EQ(tree.Below(&folderItems[0]), std::vector<std::string>{T(3)});
  EXPECT_EQ(tree.Below(&folderItems[1]), std::vector<std::string>{T(4)});
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const NODE& n = *tree.m_nodes[i];
    SCOPED_TRACE(n.GetSchemObject(n.IsMissingSide(0) ? 1 : 0).m_strName);
    EXPECT_TRUE(n.IsDataItem());
    EXPECT_TRUE(n.IsVirtual());
    EXPECT_FALSE(n.IsVirtualFolder());
    EXPECT_EQ(n.GetNodeNo(), -2);
    EXPECT_EQ(tree.m_fcds[i], m_list->GetFcd());
    for (int s : {0, 1}) {
      if (n.IsMissingSide(s)) continue;
      EXPECT_EQ(&n.GetRsType(s), &RSTYPE::TBLVIEW);
      EXPECT_EQ(n.GetSchemObject(s).m_strSchema, m_schema);
    }
  }
  // Each compared object's result holds the node the tree made of it.
  for (uint64_t id = 0; id < m_ls->GetItemCountBase(); ++id) {
    NODE* held = m_ls->GetCmpResultNode(id);
    ASSERT_NE(held, nullptr) << id;
    EXPECT_TRUE(tree.m_parent.count(held)) << id;
    EXPECT_GE(held->GetRefCount(), 1);
  }
  // Without folders everything goes below the item. The results then hold
  // the new nodes; the first ones are let go before the tree's copies go.
  RecordingTree flat;
  content.PopulateTree(flat, &item, nullptr, nullptr);
  EXPECT_EQ(flat.Below(&item), (std::vector<std::string>{T(1), T(2), T(3), T(4)}));
  for (uint64_t id = 0; id < m_ls->GetItemCountBase(); ++id)
    EXPECT_TRUE(flat.m_parent.count(m_ls->GetCmpResultNode(id)));
}

INSTANTIATE_TEST_SUITE_P(Products, ListTreeTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
