// The workspace tree on the test display: a root's stored tree loaded from
// its node rows (sibling chains, orphans to "Lost & found", stored expand and
// selection), closing and placeholder items, the state saved back, the
// private messages of workers, and the tree's clipboard rules.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "guiapp.h"
#include "testsupport/treedoubles.h"
#include "platform/waitable.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgpane.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "testsupport/uitest.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"
#include "tlymmn/tree/treerow.h"
#include "tlymmn/tree/treestore.h"
#include "tlymmn/tree/treevirtual.h"
#include "tlymmn/workspace/ostrelworkspace.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {

constexpr int kWait = 5000;

// Rows as a facade would have retrieved them; writes are recorded.
class RowStore : public IOstrelTreeStore {
 public:
  CDOstrelNode m_rows;
  int32_t m_nRoot = 1, m_nHome = -1, m_nSelected = -1;
  int32_t m_nNextNo = 500;
  bool m_bFailExpand = false;
  std::vector<std::tuple<std::string, int32_t, int32_t>> m_folders;
  std::vector<std::tuple<int32_t, int32_t, int32_t>> m_moves;
  std::vector<std::pair<int32_t, bool>> m_expand;
  std::vector<int32_t> m_selected;

  CDOstrelNode::tagBUF* Add(int32_t no, int32_t parent, int32_t prev, const char* type, const char* name) {
    return AddTreeRow(m_rows, no, parent, prev, NODETYPE::GetFromCD(type), name);
  }
  CDOstrelNode* GetNodeRows(NODE*, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) override {
    if (m_fnOnRead) m_fnOnRead();
    rootNo = m_nRoot;
    homeNo = m_nHome;
    selectedNo = m_nSelected;
    return &m_rows;
  }
  int32_t AddFolder(NODE*, const std::string& name, int32_t parentNo, int32_t prevNo, int32_t*) override {
    m_folders.emplace_back(name, parentNo, prevNo);
    return m_nNextNo++;
  }
  int32_t MoveNode(NODE*, int32_t nodeNo, int32_t parentNo, int32_t afterNo) override {
    m_moves.emplace_back(nodeNo, parentNo, afterNo);
    return 0;
  }
  int32_t UpdateExpandInd(NODE*, int32_t nodeNo, bool expanded) override {
    if (m_bFailExpand) return -1;
    m_expand.emplace_back(nodeNo, expanded);
    return 0;
  }
  bool m_bFailSelect = false;
  int32_t UpdateSelectedNode(NODE*, int32_t nodeNo) override {
    if (m_bFailSelect) return -1;
    m_selected.push_back(nodeNo);
    return 0;
  }
  // A stored selection of a list's object: the list's number and names.
  int32_t m_nSelParent = -1;
  std::vector<std::string> m_selNames;
  void GetSelectedNode(NODE*, int32_t& parentNo, std::vector<std::string>& names) override {
    parentNo = m_nSelParent;
    names = m_selNames;
  }
  // Paths stored as the selection: the first node's number, the last's name.
  std::vector<std::pair<int32_t, std::string>> m_selectedPaths;
  int32_t UpdateSelectedNode(NODE*, const std::vector<NODE*>& path) override {
    std::string name;
    path.back()->GetDisplayName(name, NODE::DN_SCHEMA);
    m_selectedPaths.emplace_back(path.front()->GetNodeNo(), name);
    return 0;
  }
  // How each state save ended: committed or rolled back.
  std::vector<bool> m_stateSaves;
  bool m_bStateOpen = false;
  bool BeginStateSave(NODE*, COstrelDsRepository*) override { return m_bStateOpen = true; }
  void EndStateSave(bool commit) override {
    EXPECT_TRUE(m_bStateOpen);
    m_bStateOpen = false;
    m_stateSaves.push_back(commit);
  }
  // Runs while the rows are read (the long part of a load).
  std::function<void()> m_fnOnRead;
  // Stored insertions: (what, parent, after), then how each was settled.
  bool m_bFailInsert = false;
  std::vector<std::tuple<std::string, int32_t, int32_t>> m_inserts;
  std::vector<bool> m_settled;
  int32_t m_nRestored = 0;
  int32_t Insert(const char* what, NODE& node, int32_t parentNo, int32_t prevNo) {
    m_inserts.emplace_back(what, parentNo, prevNo);
    if (m_bFailInsert) return -1;
    node.SetNodeNoField(m_nNextNo++);
    node.SetRsOid(0, 70);
    node.SetRsOid(1, 71);
    return 0;
  }
  int32_t InsertObject(NODE*, NODE& node, int32_t parentNo, int32_t prevNo) override {
    return Insert("object", node, parentNo, prevNo);
  }
  int32_t InsertQuery(NODE*, NODE& node, int32_t parentNo, int32_t prevNo) override {
    return Insert("query", node, parentNo, prevNo);
  }
  void EndInsert(bool commit) override { m_settled.push_back(commit); }
  void RestoreOpenState(NODE*) override { ++m_nRestored; }
};

const char* Cd(const NODETYPE& t) { return t.GetCD(); }

using treetest::ObjectPair;

std::string DisplayName(const NODE& n) {
  std::string name;
  n.GetDisplayName(name, NODE::DN_SCHEMA);
  return name;
}

// A table list's row: both sides lists of tables.
CDOstrelNode::tagBUF* TableListRow(CDOstrelNode& rows, int32_t no, int32_t parent, int32_t prev, const char* name) {
  CDOstrelNode::tagBUF* r = AddTreeRow(rows, no, parent, prev, NODETYPE::RESULTSET, name);
  std::snprintf(r->rs_type_cd, sizeof r->rs_type_cd, "%s", RSTYPE::TABLELS.GetCD());
  std::snprintf(r->rs_type_cd_other, sizeof r->rs_type_cd_other, "%s", RSTYPE::TABLELS.GetCD());
  r->ind_rs_type_cd = r->ind_rs_type_cd_other = SQL_NTS;
  return r;
}

class TreeCtrlTest : public mmntest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(100, 100), wxSize(400, 500));
    m_tree = new CTreeCtrlOstrel(m_frame);
    m_tree->SetStore(&m_store);
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
    m_fcd = new mmntest::TestFcd();
    m_app->AcquireFcd(m_fcd);
    NODE ws(NODETYPE::WORKSPACE);
    ws.SetNodeName("Workspace");
    ASSERT_NE(m_tree->AddWorkSpace(ws), nullptr);
    NODE root(NODETYPE::COMPARISON_ROOT);
    root.SetNodeName("one : two");
    root.SetSideName(0, "one");
    root.SetSideName(1, "two");
    root.SetWorkSpaceEntry(0);
    m_root = m_tree->AddComparison(root);
    ASSERT_NE(m_root, nullptr);
  }
  void TearDown() override {
    if (m_root) m_root->ReleaseFcd();
    if (m_frame) m_frame->Destroy();
    PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return !wxTopLevelWindows.Find(m_frame);
    }, kWait);
    m_app->ReleaseFcd(m_fcd);
    IdleUntil([] { return mmntest::TestFcd::s_nDestroyed == 1; });
    if (m_rep) {
      COstrelComFcd::Get()->DisconnectFromRepository();
      m_rep.reset();
    }
    AppTest::TearDown();
  }
  // A closed root opens only while the repository is connected: an SQLite
  // repository of the test's own.
  void ConnectRepository() {
    m_rep = std::make_unique<tlytest::TestRepository>(tlytest::ServerKind::SQLite);
    TLY_REQUIRE_REPOSITORY(*m_rep);
    tagDataSourceEntry e;
    e.m_nEntry = 1;
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    int level = 0;
    ASSERT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), 0);
    ASSERT_TRUE(COstrelComFcd::Get()->IsConnectedToRepository());
  }
  std::unique_ptr<tlytest::TestRepository> m_rep;
  // The root opened on the facade, as when its rows have been read.
  int32_t Open(bool restore) {
    m_root->AcquireFcd(m_fcd);
    return m_tree->OpenCmpRoot(m_root, restore);
  }
  std::vector<std::string> Texts(const wxTreeItemId& item) {
    std::vector<std::string> out;
    wxTreeItemIdValue c;
    for (wxTreeItemId i = m_tree->GetFirstChild(item, c); i.IsOk(); i = m_tree->GetNextChild(item, c))
      out.push_back(m_tree->GetItemText(i).utf8_string());
    return out;
  }
  wxTreeItemId Item(int32_t no) { return m_tree->GetHandle(no); }

  wxFrame* m_frame = nullptr;
  CTreeCtrlOstrel* m_tree = nullptr;
  mmntest::TestFcd* m_fcd = nullptr;
  NODE* m_root = nullptr;
  RowStore m_store;
};

TEST_F(TreeCtrlTest, AClosedRootShowsAPlaceholderAndExpandingItOpensTheRoot) {
  wxTreeItemId item = CTreeCtrlOstrel::ItemOf(m_root);
  EXPECT_EQ(Texts(item), std::vector<std::string>{NODETYPE::DUMMY.GetLabel()});
  NODE* asked = nullptr;
  m_tree->SetOpenCmpRootHandler([&](NODE* n) { asked = n; });
  // Without the repository a root cannot be opened: nothing is asked.
  EXPECT_FALSE(m_tree->AllowCmpRootOpen(m_root));
  m_tree->Expand(item);
  EXPECT_EQ(asked, nullptr);
  m_tree->Collapse(item);
  ConnectRepository();
  EXPECT_TRUE(m_tree->AllowCmpRootOpen(m_root));
  m_tree->Expand(item);
  EXPECT_EQ(asked, m_root);
  EXPECT_FALSE(m_tree->IsExpanded(item));
  // An info item is never selected.
  wxTreeItemIdValue c;
  m_tree->SelectItem(m_tree->GetFirstChild(item, c));
  EXPECT_NE(m_tree->GetNode(m_tree->GetSelection()), nullptr);
  if (NODE* sel = m_tree->GetNode(m_tree->GetSelection())) {
    EXPECT_FALSE(sel->IsInfoNode());
  }
  std::vector<NODE*> roots;
  m_tree->GetCmpRoots(roots);
  EXPECT_EQ(roots, std::vector<NODE*>{m_root});
  EXPECT_EQ(m_tree->GetCmpRoot("ONE", "Two"), m_root);
  EXPECT_EQ(m_tree->GetCmpRoot("one", "three"), nullptr);
}

TEST_F(TreeCtrlTest, LoadingFollowsSiblingChainsAndMovesOrphansToLostAndFound) {
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  // Rows out of order: the chain through the predecessors decides.
  m_store.Add(3, 1, 2, Cd(NODETYPE::COMPARISON_FOLDER), "second");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "first")->expand_ind = 1;
  m_store.Add(4, 2, -1, Cd(NODETYPE::COMPARISON_FOLDER), "inner");
  m_store.Add(5, 1, 3, Cd(NODETYPE::COMPARISON_FOLDER), "third");
  // An orphan with a child of its own, and a home bookmark that is not shown.
  m_store.Add(7, 99, -1, Cd(NODETYPE::COMPARISON_FOLDER), "stray");
  m_store.Add(8, 7, -1, Cd(NODETYPE::COMPARISON_FOLDER), "stray child");
  m_store.Add(9, 1, -1, Cd(NODETYPE::BOOKMARK), "home");
  m_store.m_nHome = 9;
  m_store.m_nSelected = 4;
  ASSERT_EQ(Open(true), 0);
  wxTreeItemId root = CTreeCtrlOstrel::ItemOf(m_root);
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"first", "second", "third", "Lost & found"}));
  EXPECT_EQ(Texts(Item(2)), std::vector<std::string>{"inner"});
  EXPECT_TRUE(m_tree->IsExpanded(Item(2)));
  EXPECT_FALSE(m_tree->IsExpanded(Item(3)));
  EXPECT_EQ(m_tree->GetNodeNo(m_tree->GetSelection()), 4);
  // The folder is stored after the last child and the orphan moved into it
  // with its own subtree.
  ASSERT_EQ(m_store.m_folders.size(), 1u);
  EXPECT_EQ(m_store.m_folders[0], std::make_tuple(std::string("Lost & found"), 1, 5));
  EXPECT_EQ(m_store.m_moves, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{7, 500, -1}}));
  wxTreeItemId lost = Item(500);
  ASSERT_TRUE(lost.IsOk());
  EXPECT_TRUE(m_tree->IsExpanded(lost));
  EXPECT_EQ(Texts(lost), std::vector<std::string>{"stray"});
  EXPECT_EQ(Texts(Item(7)), std::vector<std::string>{"stray child"});
  EXPECT_NE(m_tree->GetStatusText().find("Loading"), std::string::npos);
  EXPECT_EQ(m_root->GetActiveType().GetID(), NODEACTIVETYPE::NONE.GetID());
  // Parents nearest first, and children through the base's lists.
  std::vector<NODE*> parents;
  m_tree->GetParents(m_tree->GetNode(Item(4)), parents);
  ASSERT_EQ(parents.size(), 3u);
  EXPECT_EQ(parents[0]->GetNodeNo(), 2);
  EXPECT_EQ(parents[1], m_root);
  std::vector<int32_t> numbers;
  m_tree->GetChildren(m_root, numbers, true);
  EXPECT_EQ(numbers, (std::vector<int32_t>{2, 4, 3, 5, 500, 7, 8}));
}

TEST_F(TreeCtrlTest, ABrokenOrLoopingChainEndsAndWhatIsLeftIsRecovered) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> rows;  // no, parent, prev
    std::vector<std::string> top;
  } cases[] = {
      {"a gap in the chain", {{2, 1, -1}, {3, 1, 42}}, {"2", "Lost & found"}},
      {"two rows claim one place", {{2, 1, -1}, {3, 1, 2}, {4, 1, 2}}, {"2", "3", "Lost & found"}},
      {"a row its own parent", {{2, 2, -1}}, {"Lost & found"}},
      {"two rows each other's parent", {{2, 3, -1}, {3, 2, -1}}, {"Lost & found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_store.m_rows.ResetRows();
    m_store.m_folders.clear();
    m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
    for (auto [no, parent, prev] : c.rows)
      m_store.Add(no, parent, prev, Cd(NODETYPE::COMPARISON_FOLDER), std::to_string(no).c_str());
    ASSERT_EQ(Open(false), 0);
    EXPECT_EQ(Texts(CTreeCtrlOstrel::ItemOf(m_root)), c.top);
    // Every row is shown somewhere.
    std::vector<NODE*> all;
    m_tree->GetChildren(m_root, all, true);
    EXPECT_EQ(all.size(), c.rows.size() + 1);
  }
}

TEST_F(TreeCtrlTest, ARootWithoutItsRowStaysClosed) {
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "lonely");
  EXPECT_EQ(Open(true), -1);
  EXPECT_EQ(Texts(CTreeCtrlOstrel::ItemOf(m_root)), std::vector<std::string>{NODETYPE::DUMMY.GetLabel()});
  EXPECT_EQ(m_root->GetActiveType().GetID(), NODEACTIVETYPE::NONE.GetID());
}

TEST_F(TreeCtrlTest, AnAbnormalCloseRestoresNoStateAndSavingWritesOnlyChanges) {
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a")->expand_ind = 1;
  m_store.Add(3, 2, -1, Cd(NODETYPE::COMPARISON_FOLDER), "b");
  m_store.Add(4, 1, 2, Cd(NODETYPE::COMPARISON_FOLDER), "empty")->expand_ind = 1;
  m_store.m_nSelected = 3;
  ASSERT_EQ(Open(false), 0);
  EXPECT_FALSE(m_tree->IsExpanded(Item(2)));
  EXPECT_NE(m_tree->GetNodeNo(m_tree->GetSelection()), 3);
  // Stored expanded but shown collapsed, and an empty folder counts as collapsed.
  m_tree->SelectItem(Item(4));
  ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0);
  EXPECT_EQ(m_store.m_expand, (std::vector<std::pair<int32_t, bool>>{{2, false}, {4, false}}));
  EXPECT_EQ(m_store.m_selected, std::vector<int32_t>{4});
  m_store.m_expand.clear();
  m_tree->Expand(Item(2));
  ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0);
  EXPECT_EQ(m_store.m_expand, (std::vector<std::pair<int32_t, bool>>{{2, true}}));
  // A write that fails rolls the whole save back, the flags written before
  // it too, and the nodes keep the flags the repository keeps.
  m_store.m_bFailSelect = true;
  m_tree->Collapse(Item(2));
  EXPECT_EQ(m_tree->SaveCmpRootState(m_root), -1);
  EXPECT_EQ(m_store.m_expand, (std::vector<std::pair<int32_t, bool>>{{2, true}, {2, false}}));
  EXPECT_EQ(m_store.m_stateSaves, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(m_tree->GetNode(Item(2))->IsExpanded());
  m_store.m_bFailSelect = false;
  m_store.m_bFailExpand = true;
  EXPECT_EQ(m_tree->SaveCmpRootState(m_root), -1);
  EXPECT_EQ(m_store.m_stateSaves, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(m_store.m_selected.size(), 2u);
  // Closing leaves the placeholder again.
  m_tree->CloseCmpRoot(m_root);
  EXPECT_EQ(Texts(CTreeCtrlOstrel::ItemOf(m_root)), std::vector<std::string>{NODETYPE::DUMMY.GetLabel()});
}

TEST_F(TreeCtrlTest, TheLoadMessageReadsTheWorkspaceEntry) {
  COstrelWorkSpace& list = COstrelWorkSpace::Get();
  int32_t ws = list.Add("W");
  ASSERT_GE(ws, 0);
  tagWorkSpaceEntry entry;
  entry.m_nDsEntry[0] = 1;
  entry.m_nDsEntry[1] = 2;
  entry.m_bNormalClose = false;
  int32_t e = list.AddEntry(uint32_t(ws), entry);
  m_root->SetWorkSpaceEntry(e);
  m_tree->SetWorkSpaceIndex(ws);
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a")->expand_ind = 1;
  m_store.Add(3, 2, -1, Cd(NODETYPE::COMPARISON_FOLDER), "b");
  m_root->AcquireFcd(m_fcd);
  // Last closed abnormally: nothing restored; and it stays "not closed
  // normally" while open. A missing "Expand" expands the root.
  plt::Send(m_tree->GetSafeHwnd(), CTreeLoadCmpRootMsg{m_root});
  EXPECT_FALSE(m_tree->IsExpanded(Item(2)));
  EXPECT_TRUE(m_tree->IsExpanded(CTreeCtrlOstrel::ItemOf(m_root)));
  ASSERT_TRUE(list.GetEntry(entry, uint32_t(ws), e));
  EXPECT_FALSE(entry.m_bNormalClose);
  list.UpdateNormalClose(uint32_t(ws), e, true);
  plt::Send(m_tree->GetSafeHwnd(), CTreeLoadCmpRootMsg{m_root});
  EXPECT_TRUE(m_tree->IsExpanded(Item(2)));
  // Collapsing the root is kept in its entry.
  m_tree->Collapse(CTreeCtrlOstrel::ItemOf(m_root));
  EXPECT_FALSE(list.GetExpand(uint32_t(ws), e));
}

// The folder's children handed to a worker carry a use each until the
// worker lets go of the list, and the waiting worker is always answered.
TEST_F(TreeCtrlTest, ChildrenForAWorkerHoldUsesUntilTheListGoes) {
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a");
  m_store.Add(3, 1, 2, Cd(NODETYPE::COMPARISON_FOLDER), "b");
  ASSERT_EQ(Open(false), 0);
  NODE* a = m_tree->GetNode(Item(2));
  int64_t before = a->GetRefCount();
  auto list = std::make_shared<CTreeNodeList>(m_root);
  auto [ack, acked] = plt::Ack::Make();
  plt::EventPtr done = acked;
  std::thread worker([&, ack = std::move(ack)]() mutable {
    plt::Post(m_tree->GetSafeHwnd(), CTreeGetChildrenMsg{list.get(), std::move(ack)});
  });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] {
    plt::ProcessMessageQueue();
    return done->IsSet();
  }, kWait));
  ASSERT_EQ(list->GetNodes().size(), 2u);
  EXPECT_EQ(list->GetNodes()[0], a);
  EXPECT_EQ(a->GetRefCount(), before + 1);
  // The item goes while the worker still holds the list: the node stays.
  m_tree->DeleteItem(a);
  EXPECT_EQ(a->GetRefCount(), before);
  list.reset();
}

class ClosingFcdItem : public mmntest::TestItem {
 public:
  explicit ClosingFcdItem(NODE* node) : TestItem(SYNCID::None), m_pListNode(node) {}
  NODE* GetNode() const override { return m_pListNode; }
  NODE* m_pListNode;
};

TEST_F(TreeCtrlTest, PopulatingAClosingFacadesListAlwaysAnswersTheSender) {
  NODE list(NODETYPE::RESULTSET);
  list.SetNodeName("tables");
  list.AcquireFcd(m_fcd);
  wxTreeItemId item = m_tree->InsertItem(CTreeCtrlOstrel::ItemOf(m_root), wxTreeItemId(), list);
  list.ReleaseFcd();
  ASSERT_TRUE(item.IsOk());
  m_fcd->m_bClosing = true;
  ClosingFcdItem cmp(m_tree->GetNode(item));
  auto [ack, done] = plt::Ack::Make();
  // The tree's own thread handles it at once; the test keeps the message's
  // arguments alive past the call so that only the handler can answer.
  auto msg = plt::MakeMessage(m_tree->GetSafeHwnd(), CTreePopulateVirtualMsg{&cmp, std::move(ack)});
  plt::SendMessage(msg);
  EXPECT_TRUE(done->IsSet());
  m_fcd->m_bClosing = false;
}

TEST_F(TreeCtrlTest, PasteFollowsTheClipboardRules) {
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a");
  m_store.Add(3, 2, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a1");
  m_store.Add(4, 3, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a11");
  m_store.Add(5, 1, 2, Cd(NODETYPE::COMPARISON_FOLDER), "b");
  m_store.Add(6, 1, 5, Cd(NODETYPE::COMPARISON_FOLDER), "c");
  ASSERT_EQ(Open(false), 0);
  auto node = [&](int32_t no) { return m_tree->GetNode(Item(no)); };
  tagClipboard& clip = m_tree->GetClipBoard();
  EXPECT_TRUE(clip.IsEmpty());
  EXPECT_FALSE(clip.AllowPaste(node(5)));
  clip.SetCut(Item(2));
  struct Case {
    int32_t target;
    bool allowed;
  } cases[] = {{2, false}, {3, false}, {4, false}, {5, true}, {6, true}};
  for (const Case& c : cases) EXPECT_EQ(clip.AllowPaste(node(c.target)), c.allowed) << c.target;
  EXPECT_FALSE(clip.AllowPaste(nullptr));
  // Another root's nodes never take it.
  mmntest::TestFcd other;
  NODE stranger(NODETYPE::COMPARISON_FOLDER);
  m_app->AcquireFcd(&other);
  stranger.AcquireFcd(&other);
  EXPECT_FALSE(clip.AllowPaste(&stranger));
  stranger.ReleaseFcd();
  // A cut of two nodes loses one when it is deleted; an empty list cut
  // leaves the content as it was.
  clip.SetCut(std::vector<NODE*>{node(5), node(6)});
  EXPECT_TRUE(clip.m_bChildrenOnly);
  clip.SetCut(std::vector<NODE*>{});
  EXPECT_EQ(clip.m_cut.size(), 2u);
  m_tree->DeleteItem(node(6));
  ASSERT_EQ(clip.m_cut.size(), 1u);
  EXPECT_EQ(clip.GetFcd(), m_fcd);
  // A copy pastes anywhere in its own root, but not into an object list or
  // one of its objects (their content is the list comparison's).
  clip.Clear();
  NODE* copied = node(2);
  copied->Acquire();
  clip.m_tree.m_pNode = copied;
  NODE list(NODETYPE::RESULTSET);
  list.SetNodeName("tables");
  for (int s : {0, 1}) list.SetRsType(s, RSTYPE::TABLELS);
  list.AcquireFcd(m_fcd);
  const wxTreeItemId li = m_tree->InsertItem(Item(5), wxTreeItemId(), list);
  list.ReleaseFcd();
  const wxTreeItemId obj = m_tree->InsertObject(li, wxTreeItemId(), ObjectPair("orders", true), nullptr);
  ASSERT_TRUE(obj.IsOk());
  struct Target {
    const char* what;
    NODE* node;
    bool allowed;
  } targets[] = {
      {"a folder", node(3), true},
      {"the copied node itself", node(2), true},
      {"an object list", m_tree->GetNode(li), false},
      {"an object of a list", m_tree->GetNode(obj), false},
  };
  for (const Target& t : targets) EXPECT_EQ(clip.AllowPaste(t.node), t.allowed) << t.what;
  // Closing the owning root empties the clipboard.
  m_tree->CloseCmpRoot(m_root);
  EXPECT_TRUE(clip.IsEmpty());
}


// The line naming the root is on the status bar (through the hub's
// status-bar sink, as the main frame's message pane takes it) before the
// rows are read, for as long as the items are made; a root that cannot be
// loaded clears it.
TEST_F(TreeCtrlTest, TheLoadingLineIsOnTheStatusBarWhileTheRowsAreRead) {
  wxStatusBar* bar = m_frame->CreateStatusBar();
  CQVAppSite::SetStatusBarHandler([&](const std::string& text) { bar->SetStatusText(wxString::FromUTF8(text)); });
  CQVMsg::Get().AddLog(&CQVMsgPane::Get());
  std::string shown;
  m_store.m_fnOnRead = [&] { shown = bar->GetStatusText().utf8_string(); };
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a");
  const int32_t loaded = Open(false);
  const std::string after = bar->GetStatusText().utf8_string();
  m_store.m_nRoot = 77;
  const int32_t rootless = Open(false);
  CQVMsg::Get().RemoveLog(&CQVMsgPane::Get());
  CQVAppSite::SetStatusBarHandler(nullptr);
  ASSERT_EQ(loaded, 0);
  EXPECT_EQ(shown.rfind("Loading ", 0), 0u) << shown;
  EXPECT_NE(shown.find("one : two"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 6), " items") << shown;
  EXPECT_EQ(after, shown);
  EXPECT_EQ(rootless, -1);
  EXPECT_EQ(bar->GetStatusText(), "");
  EXPECT_EQ(m_tree->GetStatusText(), "");
}

// A list's row names its comparison and, for each side that is an object
// pattern, the result sets of its "New 1" and "New 2" folders; a folder's
// comparison counts only when both sides name its result sets. The folders
// shown take them.
TEST_F(TreeCtrlTest, AListRowGivesItsNodeItsComparisonAndItsNewFoldersPairs) {
  struct Case {
    const char* what;
    SQLLEN pattern[2];  // SQL_NULL_DATA: no pattern read
    int32_t new1[2], new2[2], cmprsn1, cmprsn2;
  } cases[] = {
      {"both sides patterns", {1, 1}, {11, 21}, {12, 22}, 31, 32},
      {"side 1 alone a pattern", {1, 0}, {11, -1}, {12, -1}, -1, -1},
      {"no pattern", {SQL_NULL_DATA, SQL_NULL_DATA}, {-1, -1}, {-1, -1}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_store.m_rows.ResetRows();
    CDOstrelNode::tagBUF* root = m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
    root->ind_cmprsn_oid = 0;
    root->cmprsn_oid = 7;
    CDOstrelNode::tagBUF* r = TableListRow(m_store.m_rows, 2, 1, -1, "tables");
    r->ind_cmprsn_oid = r->ind_new_1_cmprsn_oid = r->ind_new_2_cmprsn_oid = 0;
    r->cmprsn_oid = 30;
    r->new_1_cmprsn_oid = 31;
    r->new_2_cmprsn_oid = 32;
    r->ind_new_1_rs_oid = r->ind_new_2_rs_oid = r->ind_new_1_rs_oid_other = r->ind_new_2_rs_oid_other = 0;
    r->new_1_rs_oid = 11;
    r->new_2_rs_oid = 12;
    r->new_1_rs_oid_other = 21;
    r->new_2_rs_oid_other = 22;
    for (int side : {0, 1}) {
      (side ? r->ind_object_pattern_ind_other : r->ind_object_pattern_ind) = c.pattern[side] == SQL_NULL_DATA ? SQL_NULL_DATA : 0;
      (side ? r->object_pattern_ind_other : r->object_pattern_ind) = int16_t(c.pattern[side]);
    }
    ASSERT_EQ(Open(false), 0);
    EXPECT_EQ(m_root->GetCmprsnOid(), 7);
    NODE* list = m_tree->GetNode(Item(2));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCmprsnOid(), 30);
    const tagVirtualFolderInfo& f1 = list->GetVirtualFolderInfo(0);
    const tagVirtualFolderInfo& f2 = list->GetVirtualFolderInfo(1);
    EXPECT_EQ(std::vector<int32_t>({f1.m_nRsOid[0], f1.m_nRsOid[1], f1.m_nCmprsnOid}),
              std::vector<int32_t>({c.new1[0], c.new1[1], c.cmprsn1}));
    EXPECT_EQ(std::vector<int32_t>({f2.m_nRsOid[0], f2.m_nRsOid[1], f2.m_nCmprsnOid}),
              std::vector<int32_t>({c.new2[0], c.new2[1], c.cmprsn2}));
    // Shown, "New 1" and "New 2" compare the pairs of their records.
    m_tree->ClearPlaceHolderItem(list);
    m_tree->InsertVirtualNewFolder(Item(2), 0, nullptr);
    m_tree->InsertVirtualNewFolder(Item(2), 1, nullptr);
    std::vector<NODE*> folders;
    m_tree->GetVirtualNewFolderNodes(list, folders);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0]->GetNodeName(), "New 1");
    EXPECT_EQ(std::vector<int32_t>({folders[0]->GetRsOid(0), folders[0]->GetRsOid(1), folders[0]->GetCmprsnOid()}),
              std::vector<int32_t>({c.new1[0], c.new1[1], c.cmprsn1}));
    EXPECT_EQ(std::vector<int32_t>({folders[1]->GetRsOid(0), folders[1]->GetRsOid(1), folders[1]->GetCmprsnOid()}),
              std::vector<int32_t>({c.new2[0], c.new2[1], c.cmprsn2}));
  }
}

// A list comparison's content: objects of both sides below the list, and
// objects of one side alone below that side's "New" folder.
class ListContent : public mmntest::TestItem, public IOstrelTreeVirtualContent {
 public:
  explicit ListContent(NODE* list) : TestItem(SYNCID::None), m_pList(list) {}
  NODE* GetNode() const override { return m_pList; }
  int64_t GetRowNewCount(int side) const override { return int64_t(m_alone[side & 1].size()); }
  void PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) override {
    for (const NODE& n : m_both) tree.InsertObjectNode(item, nullptr, n, set);
    for (int side : {0, 1})
      for (const NODE& n : m_alone[side])
        if (folders[side]) tree.InsertObjectNode(folders[side]->GetHandleItem(), nullptr, n, set);
  }
  NODE* m_pList;
  std::vector<NODE> m_both, m_alone[2];
};

// A selected object of a list has no row: it is stored as the list's number
// and the object's name, remembered by the list as it loads, and selected
// again once the list is filled.
TEST_F(TreeCtrlTest, AListsSelectedObjectIsStoredByItsPathAndSelectedAgainOnceTheListIsFilled) {
  const std::string orders = DisplayName(ObjectPair("orders"));
  struct Case {
    const char* what;
    bool restore;
    int32_t selected, parent;
    std::vector<std::string> names, remembered;
  } cases[] = {
      {"restored", true, -1, 2, {orders}, {orders}},
      {"not restored", false, -1, 2, {orders}, {}},
      {"the path of another list", true, -1, 5, {orders}, {}},
      {"a stored node selected", true, 3, 2, {orders}, {}},
      {"no name", true, -1, 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_store.m_rows.ResetRows();
    m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
    TableListRow(m_store.m_rows, 2, 1, -1, "tables");
    m_store.Add(3, 1, 2, Cd(NODETYPE::COMPARISON_FOLDER), "a");
    m_store.m_nSelected = c.selected;
    m_store.m_nSelParent = c.parent;
    m_store.m_selNames = c.names;
    ASSERT_EQ(Open(c.restore), 0);
    const auto& path = m_tree->GetNode(Item(2))->GetVirtualPath();
    EXPECT_EQ(std::vector<std::string>(path.begin(), path.end()), c.remembered);
  }
  // Restored, then filled: the remembered object is selected.
  m_store.m_nSelected = -1;
  m_store.m_nSelParent = 2;
  m_store.m_selNames = {orders};
  ASSERT_EQ(Open(true), 0);
  NODE* list = m_tree->GetNode(Item(2));
  ListContent content(list);
  content.m_both = {ObjectPair("lines", true), ObjectPair("orders", true)};
  NODE alone = ObjectPair("stray", true);
  alone.SetRsType(1, RSTYPE::NONE);
  alone.SetSchemObject(1, tagSchemObject());
  content.m_alone[0] = {alone};
  plt::Send(m_tree->GetSafeHwnd(), CTreePopulateVirtualMsg{&content, {}});
  EXPECT_EQ(Texts(Item(2)).size(), 3u);
  std::vector<NODE*> folders;
  m_tree->GetVirtualNewFolderNodes(list, folders);
  ASSERT_EQ(folders.size(), 1u);
  NODE* sel = m_tree->GetNode(m_tree->GetSelection());
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(DisplayName(*sel), orders);
  EXPECT_TRUE(list->GetVirtualPath().empty());
  EXPECT_TRUE(m_tree->HasChildDataItem(list));
  EXPECT_FALSE(m_tree->HasChildDataItem(m_tree->GetNode(Item(3))));
  // Saved: the path from the list down to the object; inside a "New"
  // folder too.
  ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0);
  wxTreeItemIdValue cookie;
  m_tree->SelectItem(m_tree->GetFirstChild(CTreeCtrlOstrel::ItemOf(folders[0]), cookie));
  ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0);
  EXPECT_EQ(m_store.m_selectedPaths,
            (std::vector<std::pair<int32_t, std::string>>{{2, orders}, {2, DisplayName(alone)}}));
  EXPECT_TRUE(m_store.m_selected.empty());
  // A stored node is stored by its number.
  m_tree->SelectItem(Item(3));
  ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0);
  EXPECT_EQ(m_store.m_selected, std::vector<int32_t>{3});
  EXPECT_EQ(m_store.m_selectedPaths.size(), 2u);
}

// A folder "a" (2) holding "a1" (3), the root open on the facade.
class TreeCtrlOpenTest : public TreeCtrlTest {
 protected:
  void SetUp() override {
    TreeCtrlTest::SetUp();
    if (HasFatalFailure()) return;
    m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
    m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a");
    m_store.Add(3, 2, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a1");
    ASSERT_EQ(Open(false), 0);
  }
  // A table-list node "tables" of the facade, appended below the item.
  wxTreeItemId AddTableList(const wxTreeItemId& parent) {
    NODE list(NODETYPE::RESULTSET);
    list.SetNodeName("tables");
    list.SetRsType(0, RSTYPE::TABLELS);
    list.SetRsType(1, RSTYPE::TABLELS);
    list.AcquireFcd(m_fcd);
    wxTreeItemId item = m_tree->InsertItem(parent, wxTreeItemId(), list);
    list.ReleaseFcd();
    return item;
  }
  // Shows the item and brings the shown items up to date, as a paint does
  // first: whether the item shows a composed picture.
  bool Painted(const wxTreeItemId& item) {
    m_tree->EnsureVisible(item);
    m_tree->Refresh();
    PumpOnce();
    m_tree->UpdateShownItems();
    return m_tree->GetItemImage(item) >= 0;
  }
};

TEST_F(TreeCtrlOpenTest, StoredInsertionsAreWrittenFirstAndSettledOnceTheItemIsIn) {
  // Appended after the folder's last child, stored with its numbers.
  wxTreeItemId obj = m_tree->InsertObject(Item(2), wxTreeItemId(), ObjectPair("orders"), nullptr);
  ASSERT_TRUE(obj.IsOk());
  EXPECT_EQ(Texts(Item(2)), (std::vector<std::string>{"a1", m_tree->GetItemText(obj).utf8_string()}));
  NODE* own = m_tree->GetNode(obj);
  EXPECT_EQ(own->GetNodeNo(), 500);
  EXPECT_EQ(own->GetRsOid(0), 70);
  EXPECT_TRUE(own->IsDataItem());
  EXPECT_EQ(own->GetFcd(), m_fcd);
  NODE query(NODETYPE::RESULTSET);
  query.SetRsType(0, RSTYPE::QUERY);
  query.SetRsType(1, RSTYPE::QUERY);
  wxTreeItemId q = m_tree->InsertQuery(Item(3), wxTreeItemId(), query);
  ASSERT_TRUE(q.IsOk());
  EXPECT_EQ(m_tree->GetNodeNo(q), 501);
  EXPECT_EQ(m_store.m_inserts, (std::vector<std::tuple<std::string, int32_t, int32_t>>{{"object", 2, 3},
                                                                                      {"query", 3, -1}}));
  EXPECT_EQ(m_store.m_settled, (std::vector<bool>{true, true}));
  // A refused store adds nothing and rolls back; a virtual object is not
  // stored at all.
  m_store.m_bFailInsert = true;
  EXPECT_FALSE(m_tree->InsertObject(Item(3), wxTreeItemId(), ObjectPair("lines"), nullptr).IsOk());
  EXPECT_FALSE(m_tree->InsertQuery(Item(3), wxTreeItemId(), query).IsOk());
  EXPECT_EQ(m_store.m_settled, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Texts(Item(3)).size(), 1u);
  NODE pair = ObjectPair("virtual");
  pair.SetVirtual(true);
  wxTreeItemId v = m_tree->InsertObject(Item(3), wxTreeItemId(), pair, nullptr);
  ASSERT_TRUE(v.IsOk());
  EXPECT_EQ(m_tree->GetNodeNo(v), -2);
  EXPECT_EQ(m_store.m_inserts.size(), 4u);
  // The list comparison's route: the sink appends below the item it names.
  NODE* sunk = m_tree->InsertObjectNode(Item(3).GetID(), nullptr, pair, nullptr);
  ASSERT_NE(sunk, nullptr);
  EXPECT_EQ(CTreeCtrlOstrel::ItemOf(sunk), m_tree->GetLastChild(Item(3)));
  // Without a parent node nothing goes in.
  EXPECT_FALSE(m_tree->InsertObject(wxTreeItemId(), wxTreeItemId(), pair, nullptr).IsOk());
}

TEST_F(TreeCtrlOpenTest, ItemsShowTheirNodesPicturesTextsAndColours) {
  struct Case {
    const char* what;
    wxTreeItemId item;
    std::string key;
  } cases[] = {
      {"workspace", m_tree->GetRootItem(), "i15525;"},
      {"folder", Item(2), "i15540;"},
  };
  for (const Case& c : cases) EXPECT_EQ(m_tree->GetItemImageKey(c.item), c.key) << c.what;
  // A root: each side's state glyph, then both sides' database pictures.
  NODE closed(NODETYPE::COMPARISON_ROOT);
  closed.SetNodeName("x : y");
  NODE* other = m_tree->AddComparison(closed);
  EXPECT_EQ(m_tree->GetItemImageKey(CTreeCtrlOstrel::ItemOf(other)).rfind("g8015;g8015;c15510/15510/", 0), 0u)
      << m_tree->GetItemImageKey(CTreeCtrlOstrel::ItemOf(other));
  m_tree->Expand(Item(2));
  ASSERT_TRUE(Painted(Item(3)));
  // The same composition shares one picture.
  EXPECT_EQ(m_tree->GetItemImage(Item(2)), m_tree->GetItemImage(Item(3)));
  EXPECT_NE(m_tree->GetItemImage(Item(2)), m_tree->GetItemImage(m_tree->GetRootItem()));
  // An object list's text follows its activity.
  wxTreeItemId li = AddTableList(Item(2));
  ASSERT_TRUE(li.IsOk());
  EXPECT_TRUE(m_tree->IsTextCallback(li));
  EXPECT_FALSE(m_tree->IsTextCallback(Item(2)));
  m_tree->EnsureVisible(li);
  m_tree->GetNode(li)->SetActiveType(NODEACTIVETYPE::LOADING);
  m_tree->UpdateShownItems();
  const std::string loading = m_tree->GetItemText(li).utf8_string();
  EXPECT_EQ(loading.rfind("tables (", 0), 0u) << loading;
  m_tree->GetNode(li)->ClearActiveType();
  m_tree->UpdateShownItems();
  EXPECT_EQ(m_tree->GetItemText(li).utf8_string(), "tables");
  // Roots are coloured while active and after a failed open.
  wxTreeItemId root = CTreeCtrlOstrel::ItemOf(m_root);
  EXPECT_FALSE(m_tree->GetItemColour(root).IsOk());
  m_root->SetActiveType(NODEACTIVETYPE::LOADING);
  EXPECT_EQ(m_tree->GetItemColour(root), wxColour(128, 0, 0));
  m_tree->UpdateShownItems();
  EXPECT_EQ(m_tree->GetItemTextColour(root), wxColour(128, 0, 0));
  m_root->ClearActiveType();
  m_root->SetLastOpenResult(-1);
  EXPECT_EQ(m_tree->GetItemColour(root), wxColour(128, 128, 128));
  m_root->SetLastOpenResult(0);
  m_tree->UpdateShownItems();
  EXPECT_FALSE(m_tree->GetItemTextColour(root).IsOk());
}

TEST_F(TreeCtrlOpenTest, OnlyIgnoredObjectsAndScheduledItemsHaveTooltips) {
  NODE ignored = ObjectPair("skipped");
  ignored.SetIgnoreMark(1, 1);
  NODE plain = ObjectPair("kept");
  wxTreeItemId a = m_tree->InsertItem(Item(2), wxTreeItemId(), ignored);
  wxTreeItemId b = m_tree->InsertItem(Item(2), wxTreeItemId(), plain);
  std::string text;
  EXPECT_TRUE(m_tree->GetItemToolTip(a, text));
  EXPECT_NE(text.find("skipped"), std::string::npos) << text;
  EXPECT_FALSE(m_tree->GetItemToolTip(b, text));
  EXPECT_FALSE(m_tree->GetItemToolTip(Item(2), text));
  // The control asks through its event as the mouse comes onto an item:
  // the ignored item's tip shows over its label in the tree's font, and
  // the control's own tip stays empty; the plain item hides it.
  m_tree->Expand(Item(2));
  m_tree->EnsureVisible(a);
  for (auto [item, has] : {std::pair{a, true}, std::pair{b, false}}) {
    wxTreeEvent e(wxEVT_TREE_ITEM_GETTOOLTIP, m_tree, item);
    m_tree->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(e.GetToolTip().empty());
    EXPECT_EQ(m_tree->GetToolTipWindow() != nullptr, has);
    if (!has) continue;
    wxRect label;
    ASSERT_TRUE(m_tree->GetBoundingRect(item, label, true));
    const wxPoint corner = m_tree->ClientToScreen(label.GetTopLeft());
    EXPECT_EQ(m_tree->GetToolTipTextPos(item), corner + wxPoint(QVWndEdge(m_tree), 1));
    EXPECT_EQ(m_tree->GetToolTipWindowTextPos(), m_tree->GetToolTipTextPos(item));
    ASSERT_TRUE(m_tree->GetItemToolTip(item, text));
    EXPECT_EQ(m_tree->GetToolTipWindowText().utf8_string(), text);
    EXPECT_EQ(m_tree->GetToolTipWindow()->GetChildren().front()->GetFont(), m_tree->GetFont());
  }
  // Leaving the item hides a tip that shows.
  m_tree->ShowItemToolTip(a);
  ASSERT_NE(m_tree->GetToolTipWindow(), nullptr);
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  leave.SetEventObject(m_tree);
  m_tree->GetEventHandler()->ProcessEvent(leave);
  EXPECT_EQ(m_tree->GetToolTipWindow(), nullptr);
}

TEST_F(TreeCtrlOpenTest, ABusyItemAnimatesUntilNoneIsDrawn) {
  wxTreeItemId busy = m_tree->AddInfoNode(Item(3), NODETYPE::Busy);
  ASSERT_TRUE(busy.IsOk());
  m_tree->Expand(Item(2));
  m_tree->Expand(Item(3));
  ASSERT_TRUE(Painted(busy));
  EXPECT_EQ(m_tree->GetBusyItems().count(busy.GetID()), 1u);
  EXPECT_TRUE(m_tree->IsBusyTimerRunning());
  // Frame after frame with the ticks, each its own picture of the eight
  // (a slow machine may show a tick's frame only after the next).
  std::vector<std::string> frames = {m_tree->GetItemImageKey(busy)};
  while (frames.size() < 3) {
    ASSERT_TRUE(PumpUntil([&] { return m_tree->GetItemImageKey(busy) != frames.back(); }, kWait));
    frames.push_back(m_tree->GetItemImageKey(busy));
  }
  // The first picture is a frame of the eight too: under load a tick may
  // pass between the paint and this look.
  EXPECT_EQ((std::stoul(frames[0].substr(1)) - 8120) % 15, 0u) << frames[0];
  for (size_t i = 1; i < frames.size(); ++i) {
    const uint32_t id = uint32_t(std::stoul(frames[i].substr(1)));
    const uint32_t before = uint32_t(std::stoul(frames[i - 1].substr(1)));
    EXPECT_GT(id, before) << frames[i];
    EXPECT_EQ((id - 8120) % 15, 0u) << frames[i];
  }
  // Once no busy item is drawn the timer is not armed again.
  std::vector<NODE*> removed, closed;
  m_tree->DeleteItem(busy, removed, closed, 0);
  m_tree->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return m_tree->GetBusyItems().empty() && !m_tree->IsBusyTimerRunning(); }, kWait));
}

TEST_F(TreeCtrlOpenTest, DoubleAndMiddleClicksOpenAndCloseWhatIsUnderTheMouse) {
  NODE obj = ObjectPair("orders");
  obj.SetVirtual(true);
  wxTreeItemId item = m_tree->InsertObject(Item(2), wxTreeItemId(), obj, nullptr);
  NODE closed{NODE(NODETYPE::COMPARISON_ROOT)};
  closed.SetNodeName("x : y");
  NODE* other = m_tree->AddComparison(closed);
  m_tree->Expand(Item(2));
  NODE* opened = nullptr;
  NODE* rootAsked = nullptr;
  std::vector<std::pair<NODE*, bool>> closes;
  ConnectRepository();
  m_tree->SetOpenNodeHandler([&](NODE* n) { opened = n; });
  m_tree->SetOpenCmpRootHandler([&](NODE* n) { rootAsked = n; });
  m_tree->SetCloseCmpRootHandler([&](NODE* n, bool others) { closes.emplace_back(n, others); });
  auto label = [&](const wxTreeItemId& i) {
    wxRect rc;
    EXPECT_TRUE(m_tree->GetBoundingRect(i, rc, true));
    return wxPoint(rc.x + rc.width / 2, rc.y + rc.height / 2);
  };
  ASSERT_TRUE(Painted(item));
  wxUIActionSimulator sim;
  uitest::MouseTo(m_tree, label(item));
  sim.MouseDblClick();
  EXPECT_TRUE(PumpUntil([&] { return opened != nullptr; }, kWait));
  EXPECT_EQ(opened, m_tree->GetNode(item));
  uitest::MouseTo(m_tree, label(CTreeCtrlOstrel::ItemOf(other)));
  sim.MouseDblClick();
  EXPECT_TRUE(PumpUntil([&] { return rootAsked == other; }, kWait));
  // The middle button closes an open root, with Shift the others.
  uitest::MouseTo(m_tree, label(CTreeCtrlOstrel::ItemOf(m_root)));
  sim.MouseClick(wxMOUSE_BTN_MIDDLE);
  EXPECT_TRUE(PumpUntil([&] { return closes.size() == 1; }, kWait));
  sim.KeyDown(WXK_SHIFT);
  sim.MouseClick(wxMOUSE_BTN_MIDDLE);
  sim.KeyUp(WXK_SHIFT);
  EXPECT_TRUE(PumpUntil([&] { return closes.size() == 2; }, kWait));
  EXPECT_EQ(closes, (std::vector<std::pair<NODE*, bool>>{{m_root, false}, {m_root, true}}));
  // On a closed root the middle button does nothing.
  uitest::MouseTo(m_tree, label(CTreeCtrlOstrel::ItemOf(other)));
  sim.MouseClick(wxMOUSE_BTN_MIDDLE);
  PumpUntil([&] { return !m_tree->HasCapture(); }, kWait);
  PumpOnce();
  EXPECT_EQ(closes.size(), 2u);
  uitest::MouseAway();
}

// The arrow keys move from the selected item. A list being compared again
// shows only its busy line, which takes no selection: Down on the list does
// not stop on it, and once the list is filled Down goes to its first object
// even when it was pressed while the list was busy (the control then had
// lost the item its keys start from, and took no arrow key until a click).
TEST_F(TreeCtrlOpenTest, ArrowKeysMoveFromTheSelectionWhileAListIsBusyAndOnceItIsFilled) {
  const wxTreeItemId rootItem = CTreeCtrlOstrel::ItemOf(m_root);
  const wxTreeItemId listItem = AddTableList(rootItem);
  ASSERT_TRUE(listItem.IsOk());
  NODE* list = m_tree->GetNode(listItem);
  m_tree->Expand(rootItem);
  // The list is the tree's last item, busy and expanded.
  plt::Send(m_tree->GetSafeHwnd(), CTreeClearVirtualMsg{list});
  m_tree->Expand(listItem);
  ASSERT_EQ(Texts(listItem).size(), 1u);
  m_tree->SelectItem(listItem);
  ASSERT_TRUE(Painted(listItem));
  wxRect below;
  ASSERT_TRUE(m_tree->GetBoundingRect(listItem, below, false));
  uitest::MouseTo(m_tree, wxPoint(20, below.GetBottom() + 40));
  m_tree->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_tree; }, kWait));
  auto key = [&](int code) {
    uitest::SeenEvents seen(wxEVT_KEY_UP);
    wxUIActionSimulator().Char(code);
    EXPECT_TRUE(seen.Wait()) << code;
  };
  auto selected = [&] {
    NODE* n = m_tree->GetNode(m_tree->GetSelection());
    return n ? DisplayName(*n) : std::string("(none)");
  };
  key(WXK_DOWN);
  EXPECT_EQ(selected(), "tables") << "the busy line took the selection";
  // The list is filled while its busy line was the last stop of the keys.
  ListContent content(list);
  content.m_both = {ObjectPair("lines", true), ObjectPair("orders", true)};
  plt::Send(m_tree->GetSafeHwnd(), CTreePopulateVirtualMsg{&content, {}});
  ASSERT_EQ(Texts(listItem).size(), 2u);
  ASSERT_TRUE(m_tree->IsExpanded(listItem));
  key(WXK_DOWN);
  EXPECT_EQ(selected(), DisplayName(ObjectPair("lines")));
  key(WXK_DOWN);
  EXPECT_EQ(selected(), DisplayName(ObjectPair("orders")));
  key(WXK_UP);
  key(WXK_UP);
  EXPECT_EQ(selected(), "tables");

  // Busy again with a folder after it: Down steps over the busy line to the
  // folder, and Up comes back to the list.
  plt::Send(m_tree->GetSafeHwnd(), CTreeClearVirtualMsg{list});
  NODE after(NODETYPE::COMPARISON_FOLDER);
  after.SetNodeName("after");
  after.AcquireFcd(m_fcd);
  ASSERT_TRUE(m_tree->InsertItem(rootItem, listItem, after).IsOk());
  after.ReleaseFcd();
  m_tree->Expand(listItem);
  m_tree->SelectItem(listItem);
  PumpOnce();
  ASSERT_EQ(selected(), "tables");
  key(WXK_DOWN);
  EXPECT_EQ(selected(), "after");
  key(WXK_UP);
  EXPECT_EQ(selected(), "tables");
  uitest::MouseAway();
}

// The rows of a root are read on the opening's thread and the tree told
// later: by then the root may be closed, or held by another opening.
TEST_F(TreeCtrlTest, ALoadIsTakenOnlyFromTheFacadeTheRootHolds) {
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_store.Add(2, 1, -1, Cd(NODETYPE::COMPARISON_FOLDER), "a");
  m_root->SetDsEntry(0, 4);
  m_root->SetDsEntry(1, 9);
  auto load = [&](const COstrelFcd* fcd) { plt::Send(m_tree->GetSafeHwnd(), CTreeLoadCmpRootMsg{m_root, fcd}); };
  auto loaded = [&] {
    std::vector<DsEntryPair> recent;
    m_app->GetRecentDBMSComparisons(recent);
    return !recent.empty() || m_store.m_nRestored > 0;
  };
  // Closed: no facade.
  load(m_fcd);
  EXPECT_FALSE(loaded());
  m_root->AcquireFcd(m_fcd);
  // Read by a facade the root no longer holds.
  mmntest::TestFcd other;
  load(&other);
  EXPECT_FALSE(loaded());
  // Its own facade, closing.
  m_fcd->m_bClosing = true;
  load(m_fcd);
  EXPECT_FALSE(loaded());
  m_fcd->m_bClosing = false;
  // A node that is not a root of the tree is never read.
  NODE stranger(NODETYPE::COMPARISON_ROOT);
  stranger.AcquireFcd(m_fcd);
  plt::Send(m_tree->GetSafeHwnd(), CTreeLoadCmpRootMsg{&stranger});
  stranger.ReleaseFcd();
  EXPECT_FALSE(loaded());
  load(m_fcd);
  EXPECT_TRUE(loaded());
  EXPECT_EQ(Texts(CTreeCtrlOstrel::ItemOf(m_root)), std::vector<std::string>{"a"});
}

TEST_F(TreeCtrlTest, LoadingARootRecordsItAsRecentAndReopensItsViewsWhenRestoring) {
  m_store.Add(1, -1, -1, Cd(NODETYPE::COMPARISON_ROOT), "root");
  m_root->SetDsEntry(0, 4);
  m_root->SetDsEntry(1, 9);
  m_root->AcquireFcd(m_fcd);
  plt::Send(m_tree->GetSafeHwnd(), CTreeLoadCmpRootMsg{m_root});
  std::vector<DsEntryPair> recent;
  m_app->GetRecentDBMSComparisons(recent);
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), DsEntryPair(4, 9));
  EXPECT_EQ(m_store.m_nRestored, 1);
  // A command-line run restores nothing and keeps no recent entry.
  m_app->RemoveRecentDBMSComparison(DsEntryPair(4, 9));
  m_root->SetCommandLineRun(true);
  plt::Send(m_tree->GetSafeHwnd(), CTreeLoadCmpRootMsg{m_root});
  recent.clear();
  m_app->GetRecentDBMSComparisons(recent);
  EXPECT_TRUE(recent.empty());
  EXPECT_EQ(m_store.m_nRestored, 1);
}

TEST_F(TreeCtrlTest, TheTreeIsADropTargetWhileItLives) {
  EXPECT_EQ(m_app->GetDropTarget(m_tree->GetSafeHwnd()), static_cast<IOstrelDropTarget*>(m_tree));
  // Empty drag data carries nothing it could take.
  DragData data;
  EXPECT_FALSE(m_tree->IsApplicableDropData(data));
  plt::WindowId wnd = m_tree->GetSafeHwnd();
  m_tree->Destroy();
  m_tree = nullptr;
  m_root = nullptr;
  EXPECT_EQ(m_app->GetDropTarget(wnd), nullptr);
}

// The drag image: a picture of the item's image and label in a window of
// its own beside the cursor, clear of the cursor's point, following each
// move, gone with the drag however it ends.
TEST_F(TreeCtrlTest, TheDragImageFollowsTheCursorAndEndsWithTheDrag) {
  const wxTreeItemId item = CTreeCtrlOstrel::ItemOf(m_root);
  auto move = [&](const wxPoint& to) {
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(to);
    motion.SetEventObject(m_tree);
    m_tree->GetEventHandler()->ProcessEvent(motion);
  };
  auto key = [&](int code) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.SetEventObject(m_tree);
    m_tree->GetEventHandler()->ProcessEvent(down);
  };
  auto up = [&](const wxPoint& at) {
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetPosition(at);
    release.SetEventObject(m_tree);
    m_tree->GetEventHandler()->ProcessEvent(release);
  };
  EXPECT_EQ(m_tree->GetDragImageWnd(), nullptr);
  for (const char* end : {"escape", "drop"}) {
    SCOPED_TRACE(end);
    ASSERT_TRUE(m_tree->OnBeginDrag(item, false));
    const CDragImageWnd* wnd = m_tree->GetDragImageWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsShown());
    // One picture, wide enough for the label after the item's image.
    const wxSize size = wnd->GetImage().GetSize();
    EXPECT_GT(size.x, m_tree->GetTextExtent(m_tree->GetItemText(item)).x);
    ASSERT_NE(m_tree->GetDrag().m_pImage, nullptr);
    EXPECT_EQ(m_tree->GetDrag().m_pImage->GetImageCount(), 1);
    EXPECT_EQ(m_tree->GetDrag().m_pImage->GetSize(), size);
    for (const wxPoint& to : {wxPoint(30, 40), wxPoint(5, 90)}) {
      move(to);
      const wxPoint want = m_tree->ClientToScreen(to) + wnd->GetOffset();
      EXPECT_TRUE(PumpUntil([&] { return wnd->GetScreenPosition() == want; }, kWait))
          << wnd->GetScreenPosition().x << "," << wnd->GetScreenPosition().y;
      EXPECT_FALSE(wnd->GetScreenRect().Contains(m_tree->ClientToScreen(to)));
      EXPECT_NE(wxFindWindowAtPoint(m_tree->ClientToScreen(to)), static_cast<const wxWindow*>(wnd));
    }
    if (std::strcmp(end, "escape") == 0) key(WXK_ESCAPE);
    else up(wxPoint(5, 90));
    EXPECT_FALSE(m_tree->IsDragActive());
    EXPECT_EQ(m_tree->GetDragImageWnd(), nullptr);
    EXPECT_EQ(m_tree->GetDrag().m_pImage, nullptr);
    EXPECT_FALSE(m_tree->HasCapture());
  }
}

TEST_F(TreeCtrlOpenTest, TheApplicationFacadeDrivesTheControlThroughItsTreeInterface) {
  CTreeCtrlOstrelWs ws(*m_tree);
  m_app->SetTree(&ws);
  m_store.Add(4, 1, 2, Cd(NODETYPE::COMPARISON_FOLDER), "c");
  m_store.Add(5, 1, 4, Cd(NODETYPE::COMPARISON_FOLDER), "b");
  ASSERT_EQ(Open(false), 0);
  EXPECT_EQ(ws.GetWorkSpace(), m_tree->GetWorkSpace());
  std::vector<NODE*> roots;
  ws.GetCmpRoots(roots);
  EXPECT_EQ(roots, std::vector<NODE*>{m_root});
  // Sorting orders by name; a stored order puts the children back.
  std::vector<NODE*> stored;
  ws.GetChildren(m_root, stored);
  ws.SortItem(m_root);
  EXPECT_EQ(Texts(CTreeCtrlOstrel::ItemOf(m_root)), (std::vector<std::string>{"a", "b", "c"}));
  ws.RebuildFolder(m_root, stored);
  EXPECT_EQ(Texts(CTreeCtrlOstrel::ItemOf(m_root)), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_TRUE(ws.SelectNode(m_tree->GetNode(Item(4))));
  EXPECT_EQ(ws.GetSelected(), m_tree->GetNode(Item(4)));
  // A list's objects come in through the facade's tree and go again with
  // its virtual content, leaving the Busy item.
  wxTreeItemId li = AddTableList(Item(2));
  NODE* listNode = m_tree->GetNode(li);
  NODE obj = ObjectPair("orders");
  obj.SetVirtual(true);
  void* objItem = m_app->GetTree()->InsertObject(li.GetID(), nullptr, &obj, nullptr);
  ASSERT_NE(objItem, nullptr);
  EXPECT_EQ(m_tree->GetNodeNo(wxTreeItemId(objItem)), -2);
  m_app->GetTree()->SetItemText(objItem, "orders!");
  EXPECT_EQ(m_tree->GetItemText(wxTreeItemId(objItem)).utf8_string(), "orders!");
  m_app->ClearVirtualContents(listNode, NODETYPE::Busy);
  EXPECT_EQ(Texts(li), std::vector<std::string>{NODETYPE::Busy.GetLabel()});
  m_app->SetTree(nullptr);
}

}  // namespace
