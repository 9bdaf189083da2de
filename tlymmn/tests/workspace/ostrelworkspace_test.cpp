// The workspace list in the profile: numbering and reuse, the linked order
// through adds, deletes and moves, a damaged list read safely, the recently
// closed entries, and the application facade loading it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/profile.h"
#include "testsupport/doubles/apptest.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/workspace/headlesstree.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {

class WorkSpaceListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tlywslistXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    m_profile = std::make_unique<plt::Profile>("WorkSpaceListTest");
    m_ws = std::make_unique<COstrelWorkSpace>(m_profile.get());
  }
  void TearDown() override {
    m_ws.reset();
    m_profile.reset();
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(m_dir);
  }
  int32_t AddRoot(uint32_t ws, int32_t a, int32_t b) {
    tagWorkSpaceEntry e;
    e.m_bOpen = true;
    e.m_bNormalClose = true;
    e.m_nDsEntry[0] = a;
    e.m_nDsEntry[1] = b;
    return m_ws->AddEntry(ws, e);
  }
  // The entry numbers in list order, and the list walked backwards from the
  // tail must give the same.
  std::vector<int32_t> Order(uint32_t ws) {
    std::string name;
    std::vector<tagWorkSpaceEntry> entries;
    EXPECT_TRUE(m_ws->GetInfo(ws, name, entries));
    std::vector<int32_t> out;
    for (auto& e : entries) out.push_back(e.m_nEntry);
    std::vector<int32_t> back;
    const std::string section = COstrelWorkSpace::GetSection(ws);
    for (int32_t e = m_profile->GetInt(section, "Tail", -1); e != -1 && back.size() <= out.size();
         e = m_profile->GetInt(COstrelWorkSpace::GetSection(ws, e), "Prev", -1))
      back.insert(back.begin(), e);
    EXPECT_EQ(back, out) << "the backward links disagree";
    EXPECT_EQ(m_profile->GetInt(section, "Head", -1), out.empty() ? -1 : out.front());
    return out;
  }
  std::filesystem::path m_dir;
  std::unique_ptr<plt::Profile> m_profile;
  std::unique_ptr<COstrelWorkSpace> m_ws;
};

TEST_F(WorkSpaceListTest, WorkspacesAndEntriesAreNumberedAndFreeNumbersReused) {
  EXPECT_EQ(m_ws->Add(""), -1);
  ASSERT_EQ(m_ws->Add("First"), 0);
  ASSERT_EQ(m_ws->Add("Second"), 1);
  EXPECT_EQ(m_profile->GetInt("WorkSpace64", "LastIndex", -9), 1);
  // An emptied name frees the number.
  ASSERT_TRUE(m_ws->UpdateName(0, ""));
  EXPECT_EQ(m_ws->Add("Third"), 0);

  EXPECT_EQ(AddRoot(1, 10, 11), 0);
  EXPECT_EQ(AddRoot(1, 12, 13), 1);
  EXPECT_EQ(AddRoot(1, 14, 15), 2);
  std::string name;
  std::vector<tagWorkSpaceEntry> entries;
  ASSERT_TRUE(m_ws->GetInfo(1, name, entries));
  EXPECT_EQ(name, "Second");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].m_nDsEntry[0], 12);
  EXPECT_EQ(entries[1].m_nDsEntry[1], 13);
  EXPECT_TRUE(entries[1].m_bOpen);
  EXPECT_TRUE(entries[1].m_bNormalClose);
  // A deleted middle entry's number is taken again, at the tail.
  ASSERT_TRUE(m_ws->DeleteEntry(1, 1));
  EXPECT_EQ(Order(1), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(AddRoot(1, 16, 17), 1);
  EXPECT_EQ(Order(1), (std::vector<int32_t>{0, 2, 1}));
  ASSERT_TRUE(m_ws->GetInfo(1, name, entries));
  EXPECT_EQ(entries[2].m_nDsEntry[0], 16);
  // Deleting the last number lowers LastIndex.
  ASSERT_TRUE(m_ws->DeleteEntry(1, 2));
  EXPECT_EQ(m_profile->GetInt(COstrelWorkSpace::GetSection(1), "LastIndex", -9), 1);
  ASSERT_TRUE(m_ws->DeleteEntry(1, 0));
  ASSERT_TRUE(m_ws->DeleteEntry(1, 1));
  EXPECT_EQ(Order(1), std::vector<int32_t>{});
  EXPECT_EQ(m_profile->GetInt(COstrelWorkSpace::GetSection(1), "Tail", -9), -1);
}

TEST_F(WorkSpaceListTest, MovingEntries) {
  struct Case {
    int32_t entry, after;
    bool moved;
    std::vector<int32_t> order;
  } cases[] = {
      {2, -1, true, {2, 0, 1, 3}}, {0, -1, false, {0, 1, 2, 3}}, {0, 3, true, {1, 2, 3, 0}},
      {1, 0, false, {0, 1, 2, 3}}, {3, 0, true, {0, 3, 1, 2}},  {1, 1, false, {0, 1, 2, 3}},
      {0, 1, true, {1, 0, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " after " + std::to_string(c.after));
    m_profile->DeleteSection(COstrelWorkSpace::GetSection(0));
    for (int32_t e = 0; e < 4; ++e) m_profile->DeleteSection(COstrelWorkSpace::GetSection(0, e));
    m_profile->WriteString(COstrelWorkSpace::GetSection(0), "Name", "W");
    for (int32_t e = 0; e < 4; ++e) ASSERT_EQ(AddRoot(0, e, e + 100), e);
    EXPECT_EQ(m_ws->MoveItem(0, c.entry, c.after), c.moved);
    EXPECT_EQ(Order(0), c.order);
  }
  // One entry never moves.
  m_profile->DeleteSection(COstrelWorkSpace::GetSection(0));
  ASSERT_EQ(m_ws->Add("Alone"), 0);
  ASSERT_EQ(AddRoot(0, 1, 2), 0);
  EXPECT_FALSE(m_ws->MoveItem(0, 0, -1));
}

TEST_F(WorkSpaceListTest, ADamagedListEndsTheWalkAndTheTailIsRepaired) {
  ASSERT_EQ(m_ws->Add("W"), 0);
  for (int32_t e = 0; e < 3; ++e) ASSERT_EQ(AddRoot(0, e, e + 1), e);
  // A loop back to the head, and a tail that names no entry.
  m_profile->WriteInt(COstrelWorkSpace::GetSection(0, 2), "Next", 0);
  m_profile->WriteInt(COstrelWorkSpace::GetSection(0), "Tail", 7);
  std::string name;
  std::vector<tagWorkSpaceEntry> entries;
  ASSERT_TRUE(m_ws->GetInfo(0, name, entries));
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_EQ(m_profile->GetInt(COstrelWorkSpace::GetSection(0), "Tail", -9), 2);
  EXPECT_EQ(m_profile->GetInt(COstrelWorkSpace::GetSection(0, 2), "Next", -9), -1);
  // An entry whose links are gone ends the list where it stands.
  m_profile->DeleteValue(COstrelWorkSpace::GetSection(0, 1), "Prev");
  ASSERT_TRUE(m_ws->GetInfo(0, name, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].m_nEntry, 0);
}

TEST_F(WorkSpaceListTest, RecentlyClosedEntriesNewestFirstAndForgottenOnDelete) {
  ASSERT_EQ(m_ws->Add("W"), 0);
  for (int32_t e = 0; e < 3; ++e) ASSERT_EQ(AddRoot(0, e, e + 1), e);
  EXPECT_TRUE(m_ws->UpdateLastNormalClose(0, 0));
  EXPECT_TRUE(m_ws->UpdateLastNormalClose(0, 2));
  EXPECT_FALSE(m_ws->UpdateLastNormalClose(0, 2));
  EXPECT_TRUE(m_ws->UpdateLastNormalClose(0, 0));
  std::vector<uint32_t> closed;
  EXPECT_EQ(m_ws->GetLastNormalClose(closed, 0), 2u);
  EXPECT_EQ(closed, (std::vector<uint32_t>{0, 2}));
  ASSERT_TRUE(m_ws->DeleteEntry(0, 0));
  m_ws->GetLastNormalClose(closed, 0);
  EXPECT_EQ(closed, (std::vector<uint32_t>{2}));
  // Flags of an entry reach its own section only.
  EXPECT_TRUE(m_ws->UpdateOpen(0, 1, false));
  EXPECT_TRUE(m_ws->UpdateNormalClose(0, 1, false));
  tagWorkSpaceEntry e;
  ASSERT_TRUE(m_ws->GetEntry(e, 0, 1));
  EXPECT_FALSE(e.m_bOpen);
  EXPECT_FALSE(e.m_bNormalClose);
  ASSERT_TRUE(m_ws->GetEntry(e, 0, 2));
  EXPECT_TRUE(e.m_bOpen);
  EXPECT_FALSE(m_ws->UpdateOpen(0, -1, true));
}

TEST_F(WorkSpaceListTest, ExpandSidesUnlinkAndRelink) {
  ASSERT_EQ(m_ws->Add("W"), 0);
  std::string name;
  EXPECT_EQ(m_ws->GetName(0, name), "W");
  for (int32_t e = 0; e < 3; ++e) ASSERT_EQ(AddRoot(0, e, e + 10), e);
  // A missing "Expand" is collapsed to GetEntry and expanded to GetExpand.
  tagWorkSpaceEntry e;
  ASSERT_TRUE(m_ws->GetEntry(e, 0, 1));
  EXPECT_FALSE(e.m_bExpand);
  EXPECT_TRUE(m_ws->GetExpand(0, 1));
  ASSERT_TRUE(m_ws->UpdateExpand(0, 1, false));
  EXPECT_FALSE(m_ws->GetExpand(0, 1));
  ASSERT_TRUE(m_ws->UpdateExpand(0, 1, true));
  ASSERT_TRUE(m_ws->GetEntry(e, 0, 1));
  EXPECT_TRUE(e.m_bExpand);
  ASSERT_TRUE(m_ws->SwapSides(0, 2));
  ASSERT_TRUE(m_ws->GetEntry(e, 0, 2));
  EXPECT_EQ(e.m_nDsEntry[0], 12);
  EXPECT_EQ(e.m_nDsEntry[1], 2);
  // c behind a gives a, c, b; unlinking b then leaves a, c with c the tail.
  ASSERT_TRUE(m_ws->MoveItem(0, 2, 0));
  EXPECT_EQ(Order(0), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(m_profile->GetInt(COstrelWorkSpace::GetSection(0, 1), "Prev", -9), 2);
  ASSERT_TRUE(m_ws->UnlinkEntry(0, 1));
  EXPECT_EQ(Order(0), (std::vector<int32_t>{0, 2}));
  // The unlinked entry keeps its section and goes back at the tail.
  EXPECT_EQ(m_ws->AddEntryEx(0, 1), 1);
  EXPECT_EQ(Order(0), (std::vector<int32_t>{0, 2, 1}));
}

// The reopen list gives at most the configured number of entries.
TEST_F(WorkSpaceListTest, RecentlyClosedListIsCutToTheOption) {
  ASSERT_EQ(m_ws->Add("W"), 0);
  for (int32_t e = 0; e < 12; ++e) {
    ASSERT_EQ(AddRoot(0, e, e + 100), e);
    ASSERT_TRUE(m_ws->UpdateLastNormalClose(0, e));
  }
  std::vector<uint32_t> closed;
  EXPECT_EQ(m_ws->GetLastNormalClose(closed, 0), 10u);
  EXPECT_EQ(closed.front(), 11u);
  EXPECT_EQ(closed.back(), 2u);
  // All twelve stay stored: a larger setting shows them again.
  std::vector<uint8_t> block;
  for (int32_t i = 0; i < 12; ++i)
    EXPECT_TRUE(m_profile->GetBinary(COstrelWorkSpace::GetSection(0) + "\\MRULastNormalClose",
                                     "Last Closed " + std::to_string(i), block)) << i;
}

class WorkSpaceListFacadeTest : public mmntest::AppTest {
 protected:
  void TearDown() override {
    m_d.ReleaseFcds();
    mmntest::AppTest::TearDown();
    COstrelComFcd::DestroyInstance();
  }
  mmntest::WorkspaceDoubles m_d;
  COstrelWorkSpace m_list;
};

// The roots of the restored workspace carry the stored entry numbers, which
// after a delete no longer follow the list's positions.
TEST_F(WorkSpaceListFacadeTest, RestoredRootsKeepTheirEntryNumbers) {
  m_d.Wire(m_app);
  COstrelWorkSpace& list = m_list;
  m_app->SetWorkSpaceList(&list);
  ASSERT_EQ(m_app->RestoreWorkSpace(false), 0);
  ASSERT_EQ(list.GetKeepSorted(0), false);
  std::string name;
  std::vector<tagWorkSpaceEntry> entries;
  list.GetInfo(0, name, entries);
  EXPECT_EQ(name, "Workspace");
  tagWorkSpaceEntry e;
  e.m_nDsEntry[0] = 4;
  e.m_nDsEntry[1] = 5;
  ASSERT_EQ(list.AddEntry(0, e), 0);
  e.m_nDsEntry[0] = 6;
  ASSERT_EQ(list.AddEntry(0, e), 1);
  ASSERT_TRUE(list.DeleteEntry(0, 0));
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  std::vector<NODE*> roots;
  ASSERT_EQ(m_app->GetCmpRoots(roots), 1u);
  EXPECT_EQ(roots[0]->GetWorkSpaceEntry(), 1);
  EXPECT_EQ(roots[0]->GetDsEntry(0), 6);
}

}  // namespace

namespace {
// The headless tree's roots and workspace node are its own: they do not lead
// back to the caller's node they were copied from.
TEST(HeadlessTreeCopies, AddedNodesStandAlone) {
  CHeadlessTree tree;
  NODE* root = nullptr;
  NODE* ws = nullptr;
  {
    NODE given(NODETYPE::COMPARISON_ROOT);
    given.SetSideName(0, "left");
    given.SetSideName(1, "right");
    root = tree.AddComparison(given);
    NODE workspace(NODETYPE::WORKSPACE);
    workspace.SetNodeName("W");
    ws = tree.AddWorkSpace(workspace);
  }
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetSrcNode(), nullptr);
  EXPECT_EQ(ws->GetSrcNode(), nullptr);
  std::string link;
  root->GetNameAsLink(link, nullptr);
  EXPECT_NE(link.find("left"), std::string::npos) << link;
}
}  // namespace
