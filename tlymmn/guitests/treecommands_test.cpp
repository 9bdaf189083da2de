// The workspace tree's node commands and drops on a real repository: each
// change is read back from the stored node rows and from the tree built
// again from them, as after a restart.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guiapp.h"
#include "testsupport/treedoubles.h"
#include "platform/msgbox.h"
#include "qvcom/report/qvmsgtype.h"
#include "testsupport/doubles/schedules.h"
#include "testsupport/doubles/testcmp.h"
#include "testsupport/facadefixture.h"
#include "testsupport/uitest.h"
#include "tlymmn/mainview/svcnodeschedule.h"
#include "tlymmn/mainview/treeschedules.h"
#include "tlymmn/scheduler/ostrelappschedhost.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {

using fcdtest::CountingFcd;
using tlytest::ServerKind;
using V = std::vector<std::string>;

constexpr int kCmdWait = 5000;

class TreeCommandsTest : public fcdtest::OpenFcdTest {
 protected:
  void SetUp() override {
    OpenFcdTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(100, 100), wxSize(400, 600));
    m_tree = new CTreeCtrlOstrel(m_frame);
    m_ws = std::make_unique<CTreeCtrlOstrelWs>(*m_tree);
    COstrelAppFcd::Get()->SetTree(m_ws.get());
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kCmdWait));
    m_nWs = COstrelWorkSpace::Get().Add(tlytest::UniqueName("ws"));
    ASSERT_GE(m_nWs, 0);
    m_tree->SetWorkSpaceIndex(m_nWs);
    NODE ws(NODETYPE::WORKSPACE);
    ws.SetNodeName("Workspace");
    ASSERT_NE(m_tree->AddWorkSpace(ws), nullptr);
    m_e[0] = Entry(0);
    m_e[1] = Entry(1);
    m_root = OpenRoot(m_e[0], m_e[1]);
    ASSERT_NE(m_root, nullptr);
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      m_styles.push_back(box.style);
      return m_nAnswer;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    // A drag a failed test left would keep the display's pointer grab.
    if (m_tree && m_tree->IsDragActive()) m_tree->OnEndDrag(1);
    if (m_tree) {
      m_tree->GetClipBoard().Clear();
      for (NODE* r : m_roots) CloseRoot(r);
    }
    // The copied text leaves the display's clipboard with the test: text a
    // test of another process takes over later is freed only when its news
    // is read, which no event loop does once this test has ended.
    wxEventLoop once;
    once.YieldFor(wxEVT_CATEGORY_CLIPBOARD);
    if (wxTheClipboard->Open()) {
      wxTheClipboard->Clear();
      wxTheClipboard->Close();
    }
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->SetTree(nullptr);
    if (m_frame) m_frame->Destroy();
    PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return !wxTopLevelWindows.Find(m_frame);
    }, kCmdWait);
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->WaitNodeWorkers();
    if (m_nWs >= 0) plt::AppProfile().DeleteSection(COstrelWorkSpace::GetSection(uint32_t(m_nWs)));
    OpenFcdTest::TearDown();
  }

  // A root of the two entries in the workspace, opened and loaded.
  NODE* OpenRoot(uint32_t e0, uint32_t e1) {
    tagWorkSpaceEntry entry;
    entry.m_nDsEntry[0] = int32_t(e0);
    entry.m_nDsEntry[1] = int32_t(e1);
    const int32_t no = COstrelWorkSpace::Get().AddEntry(uint32_t(m_nWs), entry);
    NODE tmpl(NODETYPE::COMPARISON_ROOT);
    tmpl.SetNodeName("Left : Right " + std::to_string(no));
    tmpl.SetDsEntry(0, int32_t(e0));
    tmpl.SetDsEntry(1, int32_t(e1));
    tmpl.SetWorkSpaceEntry(no);
    NODE* root = m_tree->AddComparison(tmpl);
    if (!root) return nullptr;
    m_roots.push_back(root);
    auto* fcd = new CountingFcd;
    root->AcquireFcd(fcd);
    fcd->SetRoot(root);
    COstrelDsList* const none[2] = {nullptr, nullptr};
    EXPECT_EQ(fcd->OpenCmpRoot(none), 0);
    EXPECT_EQ(Wait(fcd), 0) << m_hub.Dump();
    EXPECT_EQ(m_tree->OpenCmpRoot(root, false), 0) << m_hub.Dump();
    m_tree->Expand(CTreeCtrlOstrel::ItemOf(root));
    return root;
  }
  // Closes the root; to open the same pair again, waits until the closed
  // facade is gone: until then the pair of sides counts as open, and a new
  // opening is refused. A node worker (a move tells the open views on one)
  // may hold the root's last node; its release queues the facade's close,
  // which only a later settle carries out.
  void CloseRoot(NODE* root, bool untilGone = false) {
    const int gone = CountingFcd::s_nDestroyed;
    m_tree->CloseCmpRoot(root);
    const bool held = root->GetFcd() != nullptr;
    if (held) root->ReleaseFcd();
    COstrelAppFcd::Get()->WaitNodeWorkers();
    Settle();
    if (!held || !untilGone) return;
    ASSERT_TRUE(PumpUntil(
        [&] {
          Settle();
          return CountingFcd::s_nDestroyed > gone;
        },
        4 * kCmdWait))
        << "the closed root's facade still lives";
  }
  // As after a restart: the root's tree is dropped and read again (with the
  // stored expand flags and selection when restoring).
  void Reload(bool restore = false) {
    CloseRoot(m_root, true);
    COstrelDsList* const none[2] = {nullptr, nullptr};
    auto* fcd = new CountingFcd;
    m_root->AcquireFcd(fcd);
    fcd->SetRoot(m_root);
    ASSERT_EQ(fcd->OpenCmpRoot(none), 0);
    ASSERT_EQ(Wait(fcd), 0) << m_hub.Dump();
    ASSERT_EQ(m_tree->OpenCmpRoot(m_root, restore), 0) << m_hub.Dump();
  }
  uint32_t EntryFor(const std::string& conn) {
    tagDataSourceEntry e;
    e.m_strName = tlytest::UniqueName("other");
    e.m_strParams = dstest::ServerParams(conn, &e.m_strUser, &e.m_strPassword);
    return COstrelDsSetup::Get().AddEntry(e);
  }
  int32_t RootNo() { return m_root->GetNodeNo(); }
  wxTreeItemId Item(NODE* n) { return CTreeCtrlOstrel::ItemOf(n); }
  wxTreeItemId Child(const wxTreeItemId& parent, const std::string& text) {
    return m_tree->Find(parent, text, 0);
  }
  NODE* NodeOf(const wxTreeItemId& item) { return m_tree->GetNode(item); }
  V Texts(const wxTreeItemId& item) {
    V out;
    if (!item.IsOk()) {
      ADD_FAILURE() << "no such item";
      return out;
    }
    wxTreeItemIdValue c;
    for (wxTreeItemId i = m_tree->GetFirstChild(item, c); i.IsOk(); i = m_tree->GetNextChild(item, c))
      out.push_back(m_tree->IsTextCallback(i) ? m_tree->GetCallbackText(i) : m_tree->GetItemText(i).utf8_string());
    return out;
  }
  // A stored row's names below a parent, in their stored sibling order.
  V Stored(int32_t parent) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select node_no, prev_node_no, node_name from ostrel_node where parent_node_no = " +
                               std::to_string(parent),
                           &r));
    V out;
    tlytest::Cell prev;
    for (size_t n = 0; n < r.rows.size(); ++n)
      for (auto& row : r.rows)
        if (row[1] == prev) {
          out.push_back(row[2].value_or("(null)"));
          prev = row[0];
          break;
        }
    return out;
  }
  int32_t No(const wxTreeItemId& item) { return m_tree->GetNodeNo(item); }
  // A stored folder below the parent.
  wxTreeItemId Folder(const wxTreeItemId& parent, const std::string& name) {
    wxTreeItemId item = m_tree->AddNewFolder(parent, wxTreeItemId(), name);
    EXPECT_TRUE(item.IsOk()) << m_hub.Dump();
    return item;
  }
  // A point on the item's label: at its top, middle or bottom.
  wxPoint At(const wxTreeItemId& item, double where) {
    m_tree->EnsureVisible(item);
    wxRect rc;
    EXPECT_TRUE(m_tree->GetBoundingRect(item, rc, true));
    return wxPoint(rc.x + rc.width / 2, rc.y + int(where * (rc.height - 1)));
  }
  // Drags the item to the point (Ctrl held for a copy): whether it dropped.
  bool Drag(const wxTreeItemId& item, const wxPoint& to, bool ctrl) {
    if (!m_tree->OnBeginDrag(item, false)) return false;
    MoveTo(to, ctrl);
    const bool allowed = m_tree->AllowDrop(m_tree->IsDragCopy());
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(to);
    up.SetControlDown(ctrl);
    up.SetEventObject(m_tree);
    m_tree->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(m_tree->IsDragActive());
    EXPECT_FALSE(m_tree->HasCapture());
    return allowed;
  }
  // The drag's mouse over a point of the tree.
  void MoveTo(const wxPoint& to, bool ctrl = false) {
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(to);
    move.SetControlDown(ctrl);
    move.SetEventObject(m_tree);
    m_tree->GetEventHandler()->ProcessEvent(move);
  }
  // A virtual table of both sides, as an object list lists it.
  static NODE VirtualTable(const std::string& name) { return treetest::ObjectPair(name, true); }
  // A right click on the item, as the control reports it.
  void RightClick(const wxTreeItemId& item) {
    wxTreeEvent e(wxEVT_TREE_ITEM_RIGHT_CLICK, m_tree, item);
    m_tree->GetEventHandler()->ProcessEvent(e);
  }
  void Key(int code, bool ctrl) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetControlDown(ctrl);
    key.SetEventObject(m_tree);
    m_tree->GetEventHandler()->ProcessEvent(key);
  }

  wxFrame* m_frame = nullptr;
  CTreeCtrlOstrel* m_tree = nullptr;
  std::unique_ptr<CTreeCtrlOstrelWs> m_ws;
  int32_t m_nWs = -1;
  uint32_t m_e[2] = {0, 0};
  NODE* m_root = nullptr;
  std::vector<NODE*> m_roots;
  std::vector<std::string> m_boxes;
  std::vector<uint32_t> m_styles;
  int m_nAnswer = 7;  // No
};

TEST_P(TreeCommandsTest, AddedNodesAreStoredAndComeBackAfterARestart) {
  const wxTreeItemId root = Item(m_root);
  m_tree->SelectItem(root);
  ASSERT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_NEW_FOLDER));
  ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_NEW_FOLDER));
  // The new folder is selected with its label being edited.
  wxTreeItemId folder = m_tree->GetSelection();
  ASSERT_EQ(m_tree->GetItemText(folder), "New Folder");
  m_tree->EndEditLabel(folder, true);
  ASSERT_TRUE(m_tree->AddNewQuery(folder).IsOk()) << m_hub.Dump();
  ASSERT_TRUE(m_tree->AddTableRI(folder, true, false).IsOk()) << m_hub.Dump();
  ASSERT_TRUE(m_tree->AddCmpDBObjLst(folder, RSTYPE::PROCLS).IsOk()) << m_hub.Dump();
  EXPECT_EQ(Stored(RootNo()).back(), "New Folder");
  const int32_t folderNo = No(folder);
  const V stored = Stored(folderNo);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[1], "Tables");
  const V shown = Texts(folder);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "New Query");
  ASSERT_NO_FATAL_FAILURE(Reload());
  wxTreeItemId again = m_tree->GetHandle(folderNo);
  ASSERT_TRUE(again.IsOk());
  EXPECT_EQ(Texts(again), shown);
}

// Rows no chain of parents leads to from the root (a missing parent, a gap
// in a sibling chain, two rows each other's parent) go below a "Lost &
// found" folder, in the repository as in the tree, and stay there.
TEST_P(TreeCommandsTest, OrphanRowsAreMovedToLostAndFoundInTheRepository) {
  const std::string cmp = Scalar("select cmp_oid from ostrel_node where node_no = " + std::to_string(RootNo()));
  auto add = [&](const std::string& name, const std::string& parent, const std::string& prev) {
    Exec("insert into ostrel_node (cmp_oid, node_name, parent_node_no, prev_node_no, node_type_cd, expand_ind) "
         "values (" + cmp + ", '" + name + "', " + parent + ", " + prev + ", '" +
         NODETYPE::COMPARISON_FOLDER.GetCD() + "', 0)");
    return Scalar("select max(node_no) from ostrel_node where node_name = '" + name + "'");
  };
  const std::string stray = add("stray", "-5", "null");
  add("stray child", stray, "null");
  add("gap", std::to_string(RootNo()), "999999");
  const std::string loopA = add("loop a", "null", "null");
  const std::string loopB = add("loop b", loopA, "null");
  Exec("update ostrel_node set parent_node_no = " + loopB + " where node_no = " + loopA);
  const V before = Texts(Item(m_root));
  ASSERT_NO_FATAL_FAILURE(Reload());
  V top = Texts(Item(m_root));
  ASSERT_EQ(top.size(), before.size() + 1);
  EXPECT_EQ(top.back(), "Lost & found");
  const wxTreeItemId lost = Child(Item(m_root), "Lost & found");
  ASSERT_TRUE(lost.IsOk());
  EXPECT_TRUE(m_tree->IsExpanded(lost));
  // The folder holds what the repository holds below it, in its order.
  const V moved = Stored(No(lost));
  EXPECT_EQ(Texts(lost), moved);
  // Of the loop, the row read first comes up, the other below it.
  const bool aFirst = std::find(moved.begin(), moved.end(), "loop a") != moved.end();
  EXPECT_EQ(std::multiset<std::string>(moved.begin(), moved.end()),
            (std::multiset<std::string>{"stray", "gap", aFirst ? "loop a" : "loop b"}));
  EXPECT_EQ(Stored(std::stoi(stray)), V{"stray child"});
  EXPECT_EQ(Stored(std::stoi(aFirst ? loopA : loopB)), V{aFirst ? "loop b" : "loop a"});
  EXPECT_EQ(Stored(RootNo()), top);
  // Read again, the rows hang below the root: no second folder.
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(Item(m_root)), top);
  EXPECT_EQ(Texts(Child(Item(m_root), "Lost & found")), moved);
  EXPECT_EQ(Count("ostrel_node where node_name = 'Lost & found' and cmp_oid = " + cmp), 1);
}

// What is expanded and what is selected when a root closes come back when it
// opens again; the state is written whole or not at all.
TEST_P(TreeCommandsTest, ExpandAndSelectionComeBackAfterARestart) {
  wxTreeItemId a = Folder(Item(m_root), "A");
  wxTreeItemId b = Folder(a, "B");
  wxTreeItemId c = Folder(Item(m_root), "C");
  const int32_t nos[3] = {No(a), No(b), No(c)};
  const std::string cmp = Scalar("select cmp_oid from ostrel_node where node_no = " + std::to_string(RootNo()));
  auto expandInd = [&] { return Scalar("select expand_ind from ostrel_node where node_no = " + std::to_string(nos[0])); };
  auto selected = [&] { return Scalar("select sel_node_no from ostrel_ds_cmp where cmp_oid = " + cmp); };
  struct Case {
    bool expandA;
    int32_t select;
  } cases[] = {{true, nos[1]}, {false, nos[2]}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.select);
    wxTreeItemId ia = m_tree->GetHandle(nos[0]);
    if (k.expandA) m_tree->Expand(ia);
    else m_tree->Collapse(ia);
    m_tree->SelectItem(m_tree->GetHandle(k.select));
    ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0) << m_hub.Dump();
    EXPECT_EQ(expandInd(), k.expandA ? "1" : "0");
    EXPECT_EQ(selected(), std::to_string(k.select));
    ASSERT_NO_FATAL_FAILURE(Reload(true));
    EXPECT_EQ(m_tree->IsExpanded(m_tree->GetHandle(nos[0])), k.expandA);
    EXPECT_EQ(m_tree->GetNodeNo(m_tree->GetSelection()), k.select);
  }
  // A refused selection write takes the expand flag written before it back.
  for (const std::string& sql : fcdtest::RefuseTrigger(GetParam(), "tly_no_sel", "ostrel_ds_cmp", "update", "1 = 1"))
    Exec(sql);
  m_tree->Expand(m_tree->GetHandle(nos[0]));
  m_tree->SelectItem(m_tree->GetHandle(nos[1]));
  EXPECT_EQ(m_tree->SaveCmpRootState(m_root), -1);
  Exec(fcdtest::DropTrigger(GetParam(), "tly_no_sel", "ostrel_ds_cmp"));
  EXPECT_EQ(expandInd(), "0");
  EXPECT_EQ(selected(), std::to_string(nos[2]));
}

// An object of a list is selected by its path: the list's number and the
// object's name are stored, and the list remembers the name when the root
// opens again. The list's row gives it its comparison and the pairs of its
// "New" folders.
TEST_P(TreeCommandsTest, AListsObjectIsSelectedAgainByItsPathAfterARestart) {
  const wxTreeItemId tables = Child(Item(m_root), "Tables");
  ASSERT_TRUE(tables.IsOk());
  NODE* list = NodeOf(tables);
  const std::string rs0 = std::to_string(list->GetRsOid(0)), rs1 = std::to_string(list->GetRsOid(1));
  EXPECT_EQ(std::to_string(list->GetCmprsnOid()),
            Scalar("select cmprsn_oid from ostrel_resultset_xref where rs_oid = " + rs0 + " and rs_oid_other = " + rs1));
  for (int folder : {0, 1}) {
    const tagVirtualFolderInfo& info = list->GetVirtualFolderInfo(folder);
    const std::string column = folder ? "new_2_rs_oid" : "new_1_rs_oid";
    EXPECT_EQ(std::to_string(info.m_nRsOid[0]), Scalar("select " + column + " from ostrel_object_pattern where rs_oid = " + rs0));
    EXPECT_EQ(std::to_string(info.m_nRsOid[1]), Scalar("select " + column + " from ostrel_object_pattern where rs_oid = " + rs1));
    EXPECT_EQ(std::to_string(info.m_nCmprsnOid),
              Scalar("select cmprsn_oid from ostrel_resultset_xref where rs_oid = " + std::to_string(info.m_nRsOid[0]) +
                     " and rs_oid_other = " + std::to_string(info.m_nRsOid[1])));
  }
  // The name is written as a value, whatever it holds; one too long for its
  // column is kept as far as it fits.
  const std::string cmp = Scalar("select cmp_oid from ostrel_node where node_no = " + std::to_string(RootNo()));
  const int32_t tablesNo = No(tables);
  const std::string names[] = {"it's \"odd\"; drop table ostrel_node; --", "\xE6\x97\xA5\xE6\x9C\xAC \xD0\x9F\xD1\x80",
                               std::string(300, 'x')};
  for (const std::string& objectName : names) {
    SCOPED_TRACE(objectName);
    const wxTreeItemId object =
        m_tree->InsertObject(m_tree->GetHandle(tablesNo), wxTreeItemId(), VirtualTable(objectName), nullptr);
    ASSERT_TRUE(object.IsOk());
    std::string name;
    NodeOf(object)->GetDisplayName(name, NODE::DN_SCHEMA);
    m_tree->SelectItem(object);
    ASSERT_EQ(m_tree->SaveCmpRootState(m_root), 0) << m_hub.Dump();
    EXPECT_EQ(Scalar("select sel_parent_node_no from ostrel_ds_cmp where cmp_oid = " + cmp), std::to_string(tablesNo));
    EXPECT_EQ(Scalar("select sel_node_no from ostrel_ds_cmp where cmp_oid = " + cmp), "<null>");
    const std::string stored = Scalar("select sel_top_node_name from ostrel_ds_cmp where cmp_oid = " + cmp);
    EXPECT_EQ(stored, name.substr(0, 256));
    ASSERT_NO_FATAL_FAILURE(Reload(true));
    NODE* again = NodeOf(m_tree->GetHandle(tablesNo));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::vector<std::string>(again->GetVirtualPath().begin(), again->GetVirtualPath().end()),
              std::vector<std::string>{stored});
  }
}

TEST_P(TreeCommandsTest, RenameStoresWholeNamesAndRefusesLongerOnes) {
  wxTreeItemId folder = Folder(Item(m_root), "Plain");
  const int32_t no = No(folder);
  auto stored = [&] { return Scalar("select node_name from ostrel_node where node_no = " + std::to_string(no)); };
  std::string longest;
  for (int i = 0; i < 256; ++i) longest += "\xC3\xA9";
  struct Case {
    std::string text, expect;
  } accepted[] = {
      {longest, longest},
      {"it's \"quoted\"; drop table ostrel_node; --", "it's \"quoted\"; drop table ostrel_node; --"},
      {"\xE6\x97\xA5\xE6\x9C\xAC \xD0\x9F\xD1\x80\xD0\xB8", "\xE6\x97\xA5\xE6\x9C\xAC \xD0\x9F\xD1\x80\xD0\xB8"},
      {"  padded\t", "padded"},
  };
  for (const Case& c : accepted) {
    EXPECT_TRUE(m_tree->RenameItem(folder, c.text)) << c.text << m_hub.Dump();
    EXPECT_EQ(stored(), c.expect);
    EXPECT_EQ(m_tree->GetItemText(folder).utf8_string(), c.expect);
  }
  const std::string refused[] = {longest + "x", "   ", "", std::string("bad \xC3\x28 text")};
  for (const std::string& text : refused) {
    EXPECT_FALSE(m_tree->RenameItem(folder, text)) << text;
    EXPECT_EQ(stored(), "padded");
    EXPECT_EQ(m_tree->GetItemText(folder), "padded");
  }
  EXPECT_EQ(m_boxes, (V{"The node name has 257 characters: a node name may have at most 256",
                        "The node name is not valid UTF-8 text"}));
  m_tree->RenameItem(folder, longest);
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(m_tree->GetItemText(m_tree->GetHandle(no)).utf8_string(), longest);
}

TEST_P(TreeCommandsTest, DeleteAsksFirstAndTakesTheSubtree) {
  wxTreeItemId folder = Folder(Item(m_root), "Doomed");
  Folder(folder, "Inner");
  const int32_t no = No(folder);
  m_tree->SelectItem(folder);
  m_nAnswer = 7;
  EXPECT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_DELETE));
  ASSERT_EQ(m_boxes, V{"Are you sure you want to delete item?\nDoomed"});
  // Yes and No, with No the default.
  EXPECT_EQ(m_styles[0] & 0xF0F, qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2);
  EXPECT_EQ(Count("ostrel_node where node_no = " + std::to_string(no)), 1);
  m_nAnswer = 6;
  EXPECT_TRUE(m_tree->DeleteNodeAsk(NodeOf(folder))) << m_hub.Dump();
  EXPECT_EQ(Count("ostrel_node where node_no = " + std::to_string(no) + " or parent_node_no = " + std::to_string(no)),
            0);
  EXPECT_FALSE(m_tree->GetHandle(no).IsOk());
  // The workspace item is never deleted.
  m_boxes.clear();
  EXPECT_FALSE(m_tree->DeleteNodeAsk(m_tree->GetWorkSpace()));
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_FALSE(m_tree->GetHandle(no).IsOk());
}

TEST_P(TreeCommandsTest, CutCopyPasteAndSortAreStored) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId a = Folder(root, "A"), b = Folder(root, "B");
  wxTreeItemId inner = Folder(a, "inner");
  ASSERT_TRUE(m_tree->AddNewQuery(inner).IsOk());
  // A copy of A with its subtree goes below B, stored anew.
  m_tree->CopyItem(a);
  EXPECT_FALSE(m_tree->GetClipBoard().AllowPaste(m_tree->GetWorkSpace()));
  ASSERT_EQ(m_tree->Paste(NodeOf(b)), 0) << m_hub.Dump();
  wxTreeItemId copy = Child(b, "A");
  ASSERT_TRUE(copy.IsOk());
  EXPECT_NE(No(copy), No(a));
  EXPECT_EQ(Stored(No(copy)), V{"inner"});
  EXPECT_EQ(Count("ostrel_node where parent_node_no = " + std::to_string(No(Child(copy, "inner")))), 1);
  // A cut folder never goes into its own subtree; elsewhere it moves.
  m_tree->CutItem(a);
  EXPECT_FALSE(m_tree->GetClipBoard().AllowPaste(NodeOf(inner)));
  EXPECT_EQ(m_tree->Paste(NodeOf(inner)), -1);
  const int32_t aNo = No(a);
  ASSERT_EQ(m_tree->Paste(NodeOf(b)), 0) << m_hub.Dump();
  EXPECT_EQ(Stored(No(b)), (V{"A", "A"}));
  EXPECT_EQ(Scalar("select parent_node_no from ostrel_node where node_no = " + std::to_string(aNo)),
            std::to_string(No(b)));
  EXPECT_EQ(Texts(m_tree->GetHandle(aNo)), V{"inner"});
  // Sorting stores the order by name.
  wxTreeItemId z = Folder(b, "z"), m = Folder(b, "m");
  (void)z, (void)m;
  m_tree->SelectItem(b);
  ASSERT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_SORT));
  m_tree->OnCommand(CTreeCtrlOstrel::ID_SORT);
  EXPECT_EQ(Stored(No(b)), (V{"A", "A", "m", "z"}));
  EXPECT_EQ(Texts(b), (V{"A", "A", "m", "z"}));
  const int32_t bNo = No(b);
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(m_tree->GetHandle(bNo)), (V{"A", "A", "m", "z"}));
}

TEST_P(TreeCommandsTest, DragMovesCopiesWithCtrlAndRefusesWhatTheRulesRefuse) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId a = Folder(root, "A"), b = Folder(root, "B");
  wxTreeItemId child = Folder(a, "child");
  m_tree->ExpandAll();
  const int32_t aNo = No(a), bNo = No(b);
  // Refused: a folder into its own child, a node onto itself, beside a
  // root, onto the workspace.
  struct Refusal {
    const char* what;
    wxTreeItemId item;
    wxTreeItemId onto;
    double where;
    bool copyToo;
  } refused[] = {
      {"into own child", a, child, 0.5, false},
      {"onto itself", a, a, 0.5, true},
      {"before a root", a, root, 0.1, true},
      {"onto the workspace", a, m_tree->GetRootItem(), 0.5, true},
  };
  const V before = Stored(RootNo());
  for (const Refusal& r : refused) {
    EXPECT_FALSE(Drag(r.item, At(r.onto, r.where), false)) << r.what;
    if (r.copyToo) {
      EXPECT_FALSE(Drag(r.item, At(r.onto, r.where), true)) << r.what;
    }
    EXPECT_EQ(Stored(RootNo()), before) << r.what;
  }
  // A move into B, then a copy (Ctrl) back to the root's end.
  ASSERT_TRUE(Drag(a, At(b, 0.5), false)) << m_hub.Dump();
  EXPECT_EQ(Scalar("select parent_node_no from ostrel_node where node_no = " + std::to_string(aNo)),
            std::to_string(bNo));
  wxTreeItemId moved = m_tree->GetHandle(aNo);
  ASSERT_TRUE(moved.IsOk());
  EXPECT_EQ(Texts(moved), V{"child"});
  // Dropped where it stands, a move changes nothing: refused, a copy is not.
  EXPECT_FALSE(Drag(moved, At(b, 0.5), false));
  const V rootBefore = Stored(RootNo());
  ASSERT_TRUE(Drag(moved, At(b, 0.1), true)) << m_hub.Dump();
  V expect = rootBefore;
  expect.insert(expect.end() - 1, "A");
  EXPECT_EQ(Stored(RootNo()), expect);
  EXPECT_EQ(Scalar("select parent_node_no from ostrel_node where node_no = " + std::to_string(aNo)),
            std::to_string(bNo));
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(m_tree->GetHandle(bNo)), V{"A"});
  EXPECT_EQ(Texts(Item(m_root)), Stored(RootNo()));
}

// Under a drag keys run no command (a delete would take the dragged node and
// ask its question under the pointer grab); Escape ends the drag. A drop lets
// go of the mouse before it can speak, and a refused copy changes nothing.
TEST_P(TreeCommandsTest, ADragTakesNoKeyCommandsAndLetsGoOfTheMouseBeforeItsDropSpeaks) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId a = Folder(root, "A"), b = Folder(root, "B");
  const V stored = Stored(RootNo());
  m_tree->SelectItem(a);
  ASSERT_TRUE(m_tree->OnBeginDrag(a, false));
  EXPECT_TRUE(m_tree->HasCapture());
  EXPECT_TRUE(m_tree->IsDragTimerRunning());
  MoveTo(At(b, 0.5));
  EXPECT_EQ(m_tree->GetDropHighlight(), b);
  m_nAnswer = 6;  // Yes, should anything ask
  const struct {
    const char* what;
    int code;
    bool ctrl;
  } keys[] = {{"Delete", WXK_DELETE, false}, {"F2", WXK_F2, false}, {"Ctrl+X", 'X', true}, {"Ctrl+C", 'C', true}};
  for (const auto& k : keys) {
    Key(k.code, k.ctrl);
    EXPECT_TRUE(m_tree->IsDragActive()) << k.what;
    EXPECT_EQ(m_tree->GetEditControl(), nullptr) << k.what;
  }
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_TRUE(m_tree->GetClipBoard().IsEmpty());
  EXPECT_EQ(Stored(RootNo()), stored);
  Key(WXK_ESCAPE, false);
  EXPECT_FALSE(m_tree->IsDragActive());
  EXPECT_FALSE(m_tree->HasCapture());
  EXPECT_FALSE(m_tree->IsDragTimerRunning());
  EXPECT_FALSE(m_tree->GetDropHighlight().IsOk());
  EXPECT_EQ(Stored(RootNo()), stored);
  EXPECT_EQ(Texts(b), V{});

  // The repository refuses the copy: its message comes with the mouse free.
  bool grabbedAtMessage = true;
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    m_boxes.push_back(box.text);
    grabbedAtMessage = m_tree->HasCapture();
    return 1;
  });
  const std::string trig = tlytest::UniqueName("tly_refuse");
  for (const std::string& sql :
       fcdtest::RefuseTrigger(GetParam(), trig, "ostrel_node", "insert", "new.node_name = 'A'"))
    Exec(sql);
  EXPECT_TRUE(Drag(a, At(b, 0.5), true));
  Exec(fcdtest::DropTrigger(GetParam(), trig, "ostrel_node"));
  EXPECT_EQ(m_boxes, V{"Nothing was pasted: the repository refused one of the nodes"});
  EXPECT_FALSE(grabbedAtMessage);
  EXPECT_EQ(Stored(No(b)), V{});
  EXPECT_EQ(Texts(b), V{});
  EXPECT_EQ(Stored(RootNo()), stored);
}

// While dragging, the insert mark shows as a line on the item's edge; a
// collapsed user folder whose label is hovered opens once the hover has
// lasted; near the top or bottom edge the tree scrolls, faster right at the
// edge. The timer's steps run with a given cursor and clock.
TEST_P(TreeCommandsTest, ADragHoverOpensAFolderAndTheEdgesScroll) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId dragged = Folder(root, "dragged");
  wxTreeItemId f = Folder(root, "F");
  Folder(f, "inner");
  for (int i = 0; i < 12; ++i) Folder(root, "filler " + std::to_string(i));
  m_tree->Collapse(f);
  ASSERT_TRUE(m_tree->OnBeginDrag(dragged, false));
  wxRect rc;
  // Near the label's top or bottom the insert mark's line lies on that edge.
  for (const bool after : {false, true}) {
    MoveTo(At(f, after ? 0.9 : 0.1));
    ASSERT_TRUE(m_tree->GetBoundingRect(f, rc, true));
    bool isAfter = !after;
    EXPECT_EQ(m_tree->GetInsertMark(isAfter), f);
    EXPECT_EQ(isAfter, after);
    EXPECT_FALSE(m_tree->GetDropHighlight().IsOk());
    const wxRect mark = m_tree->GetInsertMarkRect();
    const int edge = after ? rc.GetBottom() + 1 : rc.y;
    EXPECT_FALSE(mark.IsEmpty()) << after;
    EXPECT_TRUE(mark.y <= edge && edge <= mark.GetBottom() + 1) << after << " " << edge << " " << mark.y;
  }
  const int64_t start = CTreeCtrlOstrel::DragClockMs();
  const wxPoint label = At(f, 0.5);
  MoveTo(label);
  ASSERT_EQ(m_tree->GetDropHighlight(), f);
  EXPECT_TRUE(m_tree->GetInsertMarkRect().IsEmpty());
  ASSERT_TRUE(m_tree->GetBoundingRect(f, rc, true));
  const wxPoint beside(rc.GetRight() + m_tree->FromDIP(40), label.y);
  const struct {
    const char* what;
    wxPoint at;
    bool late;
    bool opens;
  } hovers[] = {
      {"too soon", label, false, false},
      {"beside the label", beside, true, false},
      {"long enough", label, true, true},
  };
  for (const auto& h : hovers) {
    const int64_t now = h.late ? CTreeCtrlOstrel::DragClockMs() + 801 : start + 500;
    EXPECT_EQ(m_tree->DragStep(h.at, now), 200) << h.what;
    EXPECT_EQ(m_tree->IsExpanded(f), h.opens) << h.what;
  }
  m_tree->OnEndDrag(1);

  // A short tree, so that the items overflow it, shown from its top.
  m_tree->SetSize(m_tree->FromDIP(wxSize(300, 160)));
  ASSERT_LT(m_tree->GetClientSize().y, m_tree->FromDIP(161));
  for (int i = 0; i < 1000 && m_tree->GetScrollPos(wxVERTICAL) > 0; ++i) m_tree->ScrollLines(-1);
  ASSERT_EQ(m_tree->GetScrollPos(wxVERTICAL), 0);
  ASSERT_TRUE(m_tree->OnBeginDrag(dragged, false));
  const wxRect client = m_tree->GetClientRect();
  ASSERT_TRUE(m_tree->GetBoundingRect(m_tree->GetFirstVisibleItem(), rc));
  const int line = rc.height, x = client.GetWidth() / 2;
  const struct {
    const char* what;
    wxPoint at;
    int period;
    int moves;  // the scroll position: -1 up, 0 stays, 1 down
  } edges[] = {
      {"top edge, already at the top", {x, client.y + 1}, 200, 0},
      {"bottom edge", {x, client.GetBottom() - 1}, 100, 1},
      {"inner half of the bottom line", {x, client.GetBottom() - line * 3 / 4}, 200, 1},
      {"bottom edge, outside on the right", {client.GetRight() + 5, client.GetBottom() - 1}, 200, 0},
      {"middle", {x, client.y + client.height / 2}, 200, 0},
      {"top edge", {x, client.y + 1}, 100, -1},
  };
  for (const auto& e : edges) {
    const int before = m_tree->GetScrollPos(wxVERTICAL);
    EXPECT_EQ(m_tree->DragStep(e.at, CTreeCtrlOstrel::DragClockMs()), e.period) << e.what;
    const int after = m_tree->GetScrollPos(wxVERTICAL);
    EXPECT_EQ((after > before) - (after < before), e.moves) << e.what;
  }
  m_tree->OnEndDrag(1);
  // With no drag the timer's step stops it.
  EXPECT_EQ(m_tree->DragStep(label, CTreeCtrlOstrel::DragClockMs()), 0);
}

// A right-button drag ends with the drop menu: an item whose move is
// refused can still be copied from it; Cancel drops nothing.
TEST_P(TreeCommandsTest, ARightButtonDragEndsWithTheDropMenu) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId a = Folder(root, "A"), b = Folder(root, "B");
  auto menuOver = [&](const wxTreeItemId& item, const wxPoint& at) {
    EXPECT_TRUE(m_tree->OnBeginDrag(item, true));
    MoveTo(at);
    return m_tree->CreateDropMenu();
  };
  // Just before its next sibling a move changes nothing.
  std::unique_ptr<wxMenu> menu = menuOver(a, At(b, 0.1));
  EXPECT_FALSE(menu->IsEnabled(CTreeCtrlOstrel::ID_DROP_MOVE));
  EXPECT_TRUE(menu->IsEnabled(CTreeCtrlOstrel::ID_DROP_COPY));
  EXPECT_TRUE(menu->IsEnabled(CTreeCtrlOstrel::ID_DROP_CANCEL));
  const V before = Stored(RootNo());
  m_tree->OnDropMenuCommand(CTreeCtrlOstrel::ID_DROP_CANCEL);
  EXPECT_FALSE(m_tree->IsDragActive());
  EXPECT_EQ(Stored(RootNo()), before);
  menu = menuOver(a, At(b, 0.1));
  m_tree->OnDropMenuCommand(CTreeCtrlOstrel::ID_DROP_COPY);
  V expect = before;
  expect.insert(expect.end() - 1, "A");
  EXPECT_EQ(Stored(RootNo()), expect) << m_hub.Dump();
  // Onto B it may move.
  menu = menuOver(a, At(b, 0.5));
  EXPECT_TRUE(menu->IsEnabled(CTreeCtrlOstrel::ID_DROP_MOVE));
  const int32_t aNo = No(a);
  m_tree->OnDropMenuCommand(CTreeCtrlOstrel::ID_DROP_MOVE);
  EXPECT_EQ(Scalar("select parent_node_no from ostrel_node where node_no = " + std::to_string(aNo)),
            std::to_string(No(b)));
}

TEST_P(TreeCommandsTest, RootsReorderTheWorkspaceListAndNotAcrossEachOther) {
  // Another pair: two more files, or the repository's database on both sides.
  std::string conn[2];
  tlytest::TempSqlite files[2];
  for (int i = 0; i < 2; ++i) conn[i] = IsServer() ? m_rep->ConnString() : files[i].ConnString();
  NODE* other = OpenRoot(EntryFor(conn[0]), EntryFor(conn[1]));
  ASSERT_NE(other, nullptr);
  m_tree->ExpandAll();
  wxTreeItemId folder = Folder(Item(m_root), "F");
  const V stored = Stored(RootNo());
  // A node of one root never lands in the other.
  EXPECT_FALSE(Drag(folder, At(Item(other), 0.5), false));
  EXPECT_FALSE(Drag(folder, At(Item(other), 0.5), true));
  EXPECT_EQ(Stored(RootNo()), stored);
  // Keep Sorted goes off when the roots are reordered by hand.
  COstrelWorkSpace& list = COstrelWorkSpace::Get();
  ASSERT_TRUE(list.UpdateKeepSorted(uint32_t(m_nWs), true));
  ASSERT_TRUE(Drag(Item(other), At(Item(m_root), 0.1), false));
  std::string name;
  std::vector<tagWorkSpaceEntry> entries;
  ASSERT_TRUE(list.GetInfo(uint32_t(m_nWs), name, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].m_nEntry, other->GetWorkSpaceEntry());
  EXPECT_EQ(entries[1].m_nEntry, m_root->GetWorkSpaceEntry());
  EXPECT_FALSE(list.GetKeepSorted(uint32_t(m_nWs)));
  std::vector<NODE*> roots;
  m_tree->GetCmpRoots(roots);
  EXPECT_EQ(roots, (std::vector<NODE*>{other, m_root}));

  // Keep Sorted, the command, switches the list's mark and shows it.
  auto checked = [&] {
    wxUpdateUIEvent update(CTreeCtrlOstrel::ID_KEEP_SORTED);
    m_tree->GetEventHandler()->ProcessEventLocally(update);
    return update.GetSetChecked() && update.GetChecked();
  };
  for (bool on : {true, false}) {
    ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_KEEP_SORTED));
    EXPECT_EQ(list.GetKeepSorted(uint32_t(m_nWs)), on);
    EXPECT_EQ(checked(), on);
  }
}

TEST_P(TreeCommandsTest, APasteOfAThousandNodesIsAllOrNothing) {
  const wxTreeItemId root = Item(m_root);
  // The copied tree: a folder holding a thousand queries.
  NODE folder(NODETYPE::COMPARISON_FOLDER);
  folder.SetNodeName("Bulk");
  folder.AcquireFcd(m_root->GetFcd());
  CNodeTree tree;
  tree.m_pNode = m_tree->CopyNodeForClipboard(&folder);
  for (int i = 0; i < 1000; ++i) {
    NODE q(NODETYPE::RESULTSET);
    q.SetNodeName("q" + std::to_string(i));
    for (int s : {0, 1}) q.SetRsType(s, RSTYPE::QUERY);
    q.AcquireFcd(m_root->GetFcd());
    CNodeTree leaf;
    leaf.m_pNode = m_tree->CopyNodeForClipboard(&q);
    q.ReleaseFcd();
    tree.m_children.push_back(leaf);
  }
  folder.ReleaseFcd();
  const int rows = Count("ostrel_node");
  const V shown = Texts(root);
  const std::string trig = tlytest::UniqueName("tly_refuse");
  for (const std::string& sql : fcdtest::RefuseTrigger(GetParam(), trig, "ostrel_node", "insert",
                                                       GetParam() == ServerKind::SQLite
                                                           ? "new.node_name = 'q500'"
                                                           : "new.node_name = 'q500'"))
    Exec(sql);
  EXPECT_FALSE(m_tree->PasteNodeTree(root, wxTreeItemId(), tree, false).IsOk());
  EXPECT_EQ(m_boxes, V{"Nothing was pasted: the repository refused one of the nodes"});
  EXPECT_EQ(Count("ostrel_node"), rows);
  EXPECT_EQ(Texts(root), shown);
  Exec(fcdtest::DropTrigger(GetParam(), trig, "ostrel_node"));
  wxTreeItemId bulk = m_tree->PasteNodeTree(root, wxTreeItemId(), tree, false);
  ASSERT_TRUE(bulk.IsOk()) << m_hub.Dump();
  EXPECT_EQ(Count("ostrel_node"), rows + 1001);
  EXPECT_EQ(m_tree->GetChildrenCount(bulk, false), 1000u);
  tree.Clear();
}

// The ids of a menu's items in order (0 for a separator, -1 before a
// submenu's), with whether each is enabled.
std::vector<std::pair<int, bool>> Items(const wxMenu& menu) {
  std::vector<std::pair<int, bool>> out;
  for (const wxMenuItem* item : menu.GetMenuItems())
    out.emplace_back(item->IsSeparator() ? 0 : item->IsSubMenu() ? -1 : item->GetId(), item->IsEnabled());
  return out;
}
int Find(const std::vector<std::pair<int, bool>>& items, int id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].first == id) return int(i);
  return -1;
}

TEST_P(TreeCommandsTest, MenusFollowTheNodeAndARightClickSelectsOnlyForTheMenu) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId a = Folder(root, "A"), b = Folder(root, "B");
  m_tree->SelectItem(a);
  auto folder = Items(*m_tree->CreateItemMenu(NodeOf(a)));
  // A user folder sorts right after Rename; Paste waits for content.
  ASSERT_GE(Find(folder, CTreeCtrlOstrel::ID_RENAME), 0);
  EXPECT_EQ(Find(folder, CTreeCtrlOstrel::ID_SORT), Find(folder, CTreeCtrlOstrel::ID_RENAME) + 1);
  EXPECT_FALSE(folder[size_t(Find(folder, CTreeCtrlOstrel::ID_PASTE))].second);
  EXPECT_TRUE(folder[size_t(Find(folder, CTreeCtrlOstrel::ID_DELETE))].second);
  EXPECT_TRUE(folder[size_t(Find(folder, CTreeCtrlOstrel::ID_NEW_FOLDER))].second);
  m_tree->CopyItem(b);
  folder = Items(*m_tree->CreateItemMenu(NodeOf(a)));
  EXPECT_TRUE(folder[size_t(Find(folder, CTreeCtrlOstrel::ID_PASTE))].second);
  // An open root is not opened again and is not cut.
  m_tree->SelectItem(root);
  auto rootMenu = Items(*m_tree->CreateItemMenu(m_root));
  EXPECT_FALSE(rootMenu[size_t(Find(rootMenu, 749))].second);
  EXPECT_FALSE(rootMenu[size_t(Find(rootMenu, CTreeCtrlOstrel::ID_CUT))].second);
  EXPECT_TRUE(rootMenu[size_t(Find(rootMenu, CTreeCtrlOstrel::ID_CLOSE_CMPROOT))].second);
  // Keep Sorted takes the Sort items away and shows checked.
  for (bool keep : {false, true}) {
    ASSERT_TRUE(COstrelWorkSpace::Get().UpdateKeepSorted(uint32_t(m_nWs), keep));
    auto ws = m_tree->CreateItemMenu(m_tree->GetWorkSpace());
    auto blank = m_tree->CreateBlankAreaMenu();
    EXPECT_EQ(Find(Items(*ws), CTreeCtrlOstrel::ID_SORT) >= 0, !keep);
    EXPECT_EQ(Find(Items(*blank), CTreeCtrlOstrel::ID_SORT_WS) >= 0, !keep);
    EXPECT_EQ(blank->IsChecked(CTreeCtrlOstrel::ID_KEEP_SORTED), keep);
  }
  // A right click selects for the menu; no choice, or a command, returns
  // the selection; Explore keeps it.
  m_tree->SelectItem(a);
  RightClick(b);
  EXPECT_EQ(m_tree->GetSelection(), b);
  EXPECT_TRUE(m_tree->IsTransientSelChange());
  m_tree->OnContextCommand(0);
  EXPECT_EQ(m_tree->GetSelection(), a);
  RightClick(b);
  m_tree->OnContextCommand(CTreeCtrlOstrel::ID_COPY);
  EXPECT_EQ(m_tree->GetSelection(), a);
  EXPECT_EQ(m_tree->GetClipBoard().m_tree.m_pNode->GetNodeName(), "B");
  RightClick(b);
  m_tree->OnContextCommand(1545);
  EXPECT_FALSE(m_tree->IsTransientSelChange());
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(m_tree->GetSelection(), b);
}

// The texts and the items of a menu that change with the selected item.
TEST_P(TreeCommandsTest, CommandTextsAndAddNewComparisonFollowTheItem) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId folder = Folder(root, "F");
  auto text = [&](int id, bool popup) {
    std::string t;
    return m_tree->GetCommandText(id, popup, t) ? t : std::string("(menu's own)");
  };
  auto submenu = [&](NODE* n) {
    std::unique_ptr<wxMenu> menu = m_tree->CreateItemMenu(n);
    for (wxMenuItem* item : menu->GetMenuItems())
      if (item->IsSubMenu()) {
        std::vector<std::pair<int, bool>> ids = Items(*item->GetSubMenu());
        ids.insert(ids.begin(), {-1, item->IsEnabled()});
        return ids;
      }
    return std::vector<std::pair<int, bool>>{};
  };
  // Both sides are one product: tables and views on both, procedures
  // listed on both; sequences only where the product has them.
  const bool sequences = GetParam() != ServerKind::SQLite;
  std::vector<std::pair<int, bool>> offered = {{-1, true}, {762, true}, {738, true}, {739, true}, {646, true},
                                               {1261, true}};
  if (sequences) offered.push_back({1328, true});
  for (const wxTreeItemId& at : {root, folder}) {
    m_tree->SelectItem(at);
    EXPECT_EQ(submenu(NodeOf(at)), offered) << m_tree->GetItemText(at);
  }
  EXPECT_EQ(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_ADD_SEQS), sequences);
  // The procedures item reads as the name the new comparison gets.
  const std::string procs = text(CTreeCtrlOstrel::ID_ADD_PROCS, true);
  ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_ADD_PROCS));
  EXPECT_EQ(Stored(No(folder)), V{procs});
  if (sequences) {
    const std::string seqs = text(CTreeCtrlOstrel::ID_ADD_SEQS, true);
    ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_ADD_SEQS));
    EXPECT_EQ(Stored(No(folder)), (V{procs, seqs}));
  }
  // Shortcuts show only outside a context menu; Rename always has its key.
  struct Case {
    int id;
    bool popup;
    const char* expect;
  } cases[] = {
      {CTreeCtrlOstrel::ID_OPEN, true, "&Open"},
      {CTreeCtrlOstrel::ID_OPEN, false, "&Open\tCtrl+O"},
      {CTreeCtrlOstrel::ID_RENAME, true, "&Rename\tF2"},
      {CTreeCtrlOstrel::ID_IGNORE, true, "&Ignore Object"},
      {749, true, "&Open DBMS Comparison"},
      {749, false, "&Open DBMS Comparison\tCtrl+Shift+O"},
      {CTreeCtrlOstrel::ID_COPY, true, "(menu's own)"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.id, c.popup), c.expect) << c.id;
  auto* fcd = dynamic_cast<CountingFcd*>(m_root->GetFcd());
  ASSERT_NE(fcd, nullptr);
  // A closing pair offers no new comparison and says so on Open.
  m_tree->SelectItem(root);
  fcd->SetClosing(true);
  EXPECT_EQ(text(749, true), "&Open DBMS Comparison (closing)");
  EXPECT_FALSE(submenu(m_root).front().second);
  fcd->SetClosing(false);
  // An ignored object offers to be unignored.
  NODE object(NODETYPE::RESULTSET);
  object.SetNodeName("orders");
  for (int s : {0, 1}) object.SetRsType(s, RSTYPE::TBLVIEW);
  object.SetIgnoreMark(0, 1);
  wxTreeItemId obj = m_tree->InsertItem(folder, wxTreeItemId(), object);
  ASSERT_TRUE(obj.IsOk());
  m_tree->SelectItem(obj);
  EXPECT_EQ(text(CTreeCtrlOstrel::ID_IGNORE, true), "&Unignore Object");
  std::unique_ptr<wxMenu> menu = m_tree->CreateItemMenu(NodeOf(obj));
  EXPECT_EQ(menu->GetLabel(CTreeCtrlOstrel::ID_IGNORE), "&Unignore Object");
  EXPECT_EQ(menu->GetLabel(CTreeCtrlOstrel::ID_RENAME), "&Rename\tF2");
}

// A comparison page as Retrieve sees it: it starts when it can.
class StartPage : public wxWindow, public IOstrelItemWnd {
 public:
  StartPage(wxWindow* parent, NODE* node) : wxWindow(parent, wxID_ANY), m_pNode(node) {
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_bCanStart); }, CTreeCtrlOstrel::ID_PAGE_START);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++m_nStarts; }, CTreeCtrlOstrel::ID_PAGE_START);
  }
  COstrelBase* GetItem() const override { return nullptr; }
  NODE* GetNode() const override { return m_pNode; }
  void SetBrowser(bool) override {}
  bool IsBrowser() const override { return false; }
  bool Create() override { return true; }
  void DestroyWindow() override { Destroy(); }
  NODE* m_pNode;
  bool m_bCanStart = true;
  int m_nStarts = 0;
};

// Commands reach the tree as the main view passes them on: as events.
TEST_P(TreeCommandsTest, RoutedCommandsRunAndUpdateOnTheTree) {
  const wxTreeItemId root = Item(m_root);
  m_tree->SelectItem(root);
  auto route = [&](int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    return m_tree->GetEventHandler()->ProcessEventLocally(command);
  };
  const size_t before = Stored(RootNo()).size();
  ASSERT_TRUE(route(CTreeCtrlOstrel::ID_ADD_TABLES_VIEWS)) << m_hub.Dump();
  const V stored = Stored(RootNo());
  ASSERT_EQ(stored.size(), before + 1);
  EXPECT_EQ(stored.back(), "Tables/Views");
  struct Case {
    int id;
    bool handled, enabled;
  } cases[] = {
      {CTreeCtrlOstrel::ID_NEW_FOLDER, true, true},
      {CTreeCtrlOstrel::ID_CUT, true, false},  // a root is not cut
      {CTreeCtrlOstrel::ID_EXPLORE, true, true},
      // Not opening: Cancel and Stop are left to the next target.
      {CTreeCtrlOstrel::ID_CANCEL, false, false},
      {CTreeCtrlOstrel::ID_STOP, false, false},
      {wxID_ABOUT, false, false},
  };
  for (const Case& c : cases) {
    wxUpdateUIEvent update(c.id);
    const bool handled = m_tree->GetEventHandler()->ProcessEventLocally(update);
    EXPECT_EQ(handled && update.GetSetEnabled(), c.handled) << c.id;
    EXPECT_EQ(update.GetSetEnabled() && update.GetEnabled(), c.enabled) << c.id;
  }
  EXPECT_FALSE(route(CTreeCtrlOstrel::ID_CANCEL));
  EXPECT_FALSE(route(CTreeCtrlOstrel::ID_STOP));
  EXPECT_FALSE(route(wxID_ABOUT));
  // Explore keeps the node selected; a closing pair explores nothing.
  wxTreeItemId folder = Folder(root, "F");
  m_tree->SelectItem(folder);
  EXPECT_TRUE(route(CTreeCtrlOstrel::ID_EXPLORE));
  EXPECT_EQ(m_tree->GetSelection(), folder);
  auto* fcd = dynamic_cast<CountingFcd*>(m_root->GetFcd());
  ASSERT_NE(fcd, nullptr);
  fcd->SetClosing(true);
  EXPECT_FALSE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_EXPLORE));
  fcd->SetClosing(false);
}

// Retrieve starts the page that shows the node; without one an object list
// is filled, and anything else has nothing to retrieve.
TEST_P(TreeCommandsTest, RetrieveStartsTheNodesPageOrFillsItsList) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId folder = Folder(root, "F");
  wxTreeItemId list = m_tree->AddTableRI(root, true, true);
  ASSERT_TRUE(list.IsOk()) << m_hub.Dump();
  StartPage* page = new StartPage(m_frame, NodeOf(folder));
  m_tree->SetCurrentPageHandler([&]() -> IOstrelItemWnd* { return page; });
  m_tree->SelectItem(folder);
  EXPECT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_RETRIEVE));
  ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_RETRIEVE));
  EXPECT_EQ(page->m_nStarts, 1);
  // The page says when it cannot start.
  page->m_bCanStart = false;
  EXPECT_FALSE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_RETRIEVE));
  // A page showing another node is not this node's: a folder then has
  // nothing to retrieve, an object list can be filled.
  page->m_bCanStart = true;
  page->m_pNode = NodeOf(list);
  m_tree->SelectItem(folder);
  EXPECT_FALSE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_RETRIEVE));
  EXPECT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_RETRIEVE));
  EXPECT_EQ(page->m_nStarts, 1);
  page->m_pNode = NodeOf(folder);
  m_tree->SelectItem(list);
  EXPECT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_RETRIEVE));
  // No selection: nothing.
  m_tree->SetCurrentPageHandler(nullptr);
  m_tree->Unselect();
  EXPECT_FALSE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_RETRIEVE));
  EXPECT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_RETRIEVE));
  page->Destroy();
}

// The main view's schedule service as the tree asks for it: the node's
// schedules.
class TreeSchedules : public IOstrelTreeScheduleSvc {
 public:
  explicit TreeSchedules(wxWindow* wnd) : m_svc(wnd) {}
  bool InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) override {
    m_vAsked.push_back(node);
    return m_svc.InsertSchedulesMenu(menu, pos, &m_schedules);
  }
  bool OnCmd(int id) override { return m_svc.OnCmd(id); }
  bool OnUpdateCmd(wxUpdateUIEvent& e) override { return m_svc.OnUpdateCmd(e); }
  void ForgetMenus() override { m_svc.ForgetMenus(); }
  COstrelSvcNodeSchedule m_svc;
  tlytest::RecordingSchedules m_schedules;
  std::vector<NODE*> m_vAsked;
};

TEST_P(TreeCommandsTest, ScheduleCommandsActOnTheScheduleOfTheirSubmenu) {
  wxTreeItemId folder = Folder(Item(m_root), "F");
  m_tree->SelectItem(folder);
  TreeSchedules svc(m_tree);
  m_tree->SetScheduleService(&svc);
  std::unique_ptr<wxMenu> menu = m_tree->CreateItemMenu(NodeOf(folder));
  auto items = Items(*menu);
  const int refresh = Find(items, CTreeCtrlOstrel::ID_REFRESH);
  ASSERT_GE(refresh, 0);
  // Refresh, a separator, the group of the node's schedules (the same as
  // all of them: no "All" group), then the menu's own separator.
  ASSERT_GT(items.size(), size_t(refresh + 3));
  EXPECT_EQ(items[size_t(refresh + 1)].first, 0);
  EXPECT_EQ(items[size_t(refresh + 2)].first, -1);
  EXPECT_EQ(items[size_t(refresh + 3)].first, 0);
  EXPECT_EQ(menu->FindItemByPosition(size_t(refresh + 2))->GetItemLabel().utf8_string(), "&Schedules (2)");
  EXPECT_EQ(svc.m_vAsked, std::vector<NODE*>{NodeOf(folder)});
  // In the group by name: the second schedule comes first.
  auto schedule = [&](wxMenu* m, size_t i) {
    return m->FindItemByPosition(size_t(refresh + 2))->GetSubMenu()->FindItemByPosition(i);
  };
  wxMenu* hourly = schedule(menu.get(), 0)->GetSubMenu();
  ASSERT_NE(hourly, nullptr);
  EXPECT_EQ(schedule(menu.get(), 0)->GetItemLabelText(), "Hourly; drop table x");
  // The updates read the submenu's schedule: nothing runs yet.
  EXPECT_TRUE(hourly->IsEnabled(CTreeCtrlOstrel::ID_SCHED_RUN));
  EXPECT_FALSE(hourly->IsEnabled(CTreeCtrlOstrel::ID_SCHED_STOP));
  // A choice in the submenu names its schedule, then the command runs.
  auto choose = [&](wxMenu* sub, int id) {
    wxCommandEvent chosen(wxEVT_MENU, id);
    chosen.SetEventObject(sub);
    sub->GetEventHandler()->ProcessEvent(chosen);
    m_tree->OnContextCommand(id);
  };
  choose(hourly, CTreeCtrlOstrel::ID_SCHED_RUN);
  choose(hourly, CTreeCtrlOstrel::ID_SCHED_OPEN);
  EXPECT_EQ(svc.m_schedules.m_vDone, (V{"run 12", "open 12"}));
  // Opened again, the running schedule may stop, the other one not.
  menu = m_tree->CreateItemMenu(NodeOf(folder));
  EXPECT_TRUE(schedule(menu.get(), 0)->GetSubMenu()->IsEnabled(CTreeCtrlOstrel::ID_SCHED_STOP));
  EXPECT_FALSE(schedule(menu.get(), 1)->GetSubMenu()->IsEnabled(CTreeCtrlOstrel::ID_SCHED_STOP));
  // Without schedules the menu keeps a single separator after Refresh.
  svc.m_schedules.m_vList.clear();
  items = Items(*m_tree->CreateItemMenu(NodeOf(folder)));
  EXPECT_EQ(items[size_t(refresh + 1)].first, 0);
  EXPECT_NE(items[size_t(refresh + 2)].first, 0);
  m_tree->SetScheduleService(nullptr);
}

// The program's scheduler, armed with the open root's stored schedules as
// the main frame arms them, and let go with the test.
class ArmedScheduler {
 public:
  explicit ArmedScheduler(NODE* root) : m_pRoot(root) {
    COstrelScheduler* s = COstrelScheduler::Get();
    s->SetHost(&m_host);
    s->StartScheduling();
    EXPECT_EQ(s->RepositoryConnect(), 0);
    COstrelAppFcd::Get()->SetScheduler(s);
    s->OnOpenCmpRoot(root);
  }
  ~ArmedScheduler() {
    if (COstrelScheduler::Exists()) {
      COstrelScheduler::Get()->OnCloseCmpRoot(m_pRoot);
      COstrelScheduler::Get()->WaitForThreadsExit();
      COstrelScheduler::DestroyInstance();
    }
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->SetScheduler(nullptr);
  }

 private:
  NODE* m_pRoot;
  COstrelAppSchedHost m_host;
};

// The item menus of the program: each node lists the schedules stored for
// it and for the nodes below it, and all of the workspace's when they are
// more, one submenu per schedule, and a command chosen in a submenu changes
// that schedule's stored row only.
TEST_P(TreeCommandsTest, AStoredNodesSchedulesAreItsSubmenusAndACommandActsOnItsOwn) {
  const wxTreeItemId parent = Folder(Item(m_root), "Parent");
  const wxTreeItemId twice = Folder(parent, "Twice");
  const wxTreeItemId other = Folder(Item(m_root), "Other");
  const wxTreeItemId none = Folder(Item(m_root), "None");
  // A name with quotes, a statement end and non-ASCII text.
  const std::string weekly = "Weekly 'w\xC3\xA9" "ek'; drop table x";
  std::map<std::string, int32_t> oid;
  for (const std::string& name : {std::string("Nightly"), weekly, std::string("Monthly")}) {
    std::string literal;
    for (char c : name) literal += c == '\'' ? std::string("''") : std::string(1, c);
    Exec("insert into ostrel_schedule (sched_name, sched_type_cd, start_dtm, suspend_ind) values ('" + literal +
         "', 'DLY', '2026-01-01 02:00:00', 0)");
    oid[name] = std::stoi(Scalar("select max(sched_oid) from ostrel_schedule"));
  }
  // Two tasks of one node, each on its schedule; a task of another node.
  auto link = [&](const wxTreeItemId& item, const char* task, int32_t sched) {
    Exec("insert into ostrel_node_schedule (node_no, sync_cd, task_type_cd, sched_oid) values (" +
         std::to_string(No(item)) + ", '" + SYNCID::CMPTREE_DATA.GetCD() + "', '" + task + "', " +
         std::to_string(sched) + ")");
  };
  link(twice, "CMP", oid["Nightly"]);
  link(twice, "SYNC", oid[weekly]);
  link(other, "CMP", oid["Monthly"]);
  COstrelTreeSchedules svc(m_tree);
  m_tree->SetScheduleService(&svc);
  ArmedScheduler armed(m_root);
  // Each schedule is armed by a worker of its own.
  const std::set<int32_t> all{oid["Nightly"], oid[weekly], oid["Monthly"]};
  ASSERT_TRUE(PumpUntil([&] { return COstrelScheduler::Get()->GetIds(COstrelScheduler::PLACE_ARMED) == all; },
                        4 * kCmdWait));

  // The schedule groups after Refresh and its separator: each group's
  // title and its schedules by name.
  auto groups = [&](const wxTreeItemId& item, std::unique_ptr<wxMenu>& menu) {
    menu = m_tree->CreateItemMenu(NodeOf(item));
    V labels;
    const int refresh = Find(Items(*menu), CTreeCtrlOstrel::ID_REFRESH);
    EXPECT_GE(refresh, 0);
    for (size_t i = size_t(refresh + 2); refresh >= 0 && i < menu->GetMenuItemCount(); ++i) {
      const wxMenuItem* group = menu->FindItemByPosition(i);
      if (!group->IsSubMenu()) break;
      std::string text = group->GetItemLabelText().utf8_string() + ":";
      for (const wxMenuItem* entry : group->GetSubMenu()->GetMenuItems())
        if (entry->IsSubMenu() && entry->GetSubMenu()->FindItem(CTreeCtrlOstrel::ID_SCHED_SUSPEND))
          text += " " + entry->GetItemLabelText().utf8_string() + ";";
      labels.push_back(text);
    }
    return labels;
  };
  std::unique_ptr<wxMenu> menu;
  const std::string everyOne = "All Schedules (3): Monthly; Nightly; " + weekly + ";";
  const struct {
    wxTreeItemId item;
    V want;
  } cases[] = {
      {twice, {"Schedules (2): Nightly; " + weekly + ";", everyOne}},
      {parent, {"Schedules (2): Nightly; " + weekly + ";", everyOne}},  // the schedules of the nodes below
      {other, {"Schedules (1): Monthly;", everyOne}},
      {none, {everyOne}},
  };
  for (const auto& c : cases) EXPECT_EQ(groups(c.item, menu), c.want) << m_tree->GetItemText(c.item);

  // Suspend in the node group's second submenu: only that schedule's row
  // changes.
  ASSERT_EQ(groups(twice, menu).size(), 2u);
  const int refresh = Find(Items(*menu), CTreeCtrlOstrel::ID_REFRESH);
  wxMenu* second = menu->FindItemByPosition(size_t(refresh + 2))->GetSubMenu()->FindItemByPosition(1)->GetSubMenu();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsEnabled(CTreeCtrlOstrel::ID_SCHED_SUSPEND));
  wxCommandEvent chosen(wxEVT_MENU, CTreeCtrlOstrel::ID_SCHED_SUSPEND);
  chosen.SetEventObject(second);
  second->GetEventHandler()->ProcessEvent(chosen);
  m_tree->OnContextCommand(CTreeCtrlOstrel::ID_SCHED_SUSPEND);
  auto suspended = [&](const std::string& name) {
    return Scalar("select suspend_ind from ostrel_schedule where sched_oid = " + std::to_string(oid[name]));
  };
  EXPECT_EQ(suspended(weekly), "1");
  EXPECT_EQ(suspended("Nightly"), "0");
  EXPECT_EQ(suspended("Monthly"), "0");
  // Its worker lets go of it on its own thread.
  EXPECT_TRUE(PumpUntil([&] { return COstrelScheduler::Get()->IsInactive(oid[weekly]); }, 4 * kCmdWait));
  EXPECT_FALSE(COstrelScheduler::Get()->IsInactive(oid["Nightly"]));
  m_tree->SetScheduleService(nullptr);
}

// Add Here of the comparison lists: copies of their nodes, stored below the
// selected item, virtual objects made stored ones.
TEST_P(TreeCommandsTest, AddHereStoresCopiesOfListNodesBelowTheSelection) {
  wxTreeItemId folder = Folder(Item(m_root), "F");
  std::vector<std::unique_ptr<NODE>> listed;
  for (const char* name : {"orders", "it's; \"drop\" table x", "\xC3\xA9t\xC3\xA9"}) {
    auto n = std::make_unique<NODE>(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::TBLVIEW);
      n->SetSchemObject(s, tagSchemObject("", "main", name));
    }
    n->SetVirtual(true);
    n->AcquireFcd(m_root->GetFcd());
    listed.push_back(std::move(n));
  }
  std::vector<NODE*> nodes;
  for (auto& n : listed) nodes.push_back(n.get());
  m_tree->Unselect();
  EXPECT_EQ(m_tree->AddToTree(nodes), -1);
  m_tree->SelectItem(folder);
  ASSERT_EQ(m_tree->AddToTree(nodes), 0) << m_hub.Dump();
  EXPECT_EQ(Stored(No(folder)).size(), 3u);
  const V shown = Texts(folder);
  ASSERT_EQ(shown.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(shown[i].find(nodes[i]->GetSchemObject(0).m_strName), std::string::npos) << shown[i];
    NODE* own = m_tree->GetNode(m_tree->Find(folder, shown[i], 0));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->IsVirtual());
    EXPECT_GE(own->GetNodeNo(), 0);
  }
  for (auto& n : listed) n->ReleaseFcd();
  const int32_t folderNo = No(folder);
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(m_tree->GetHandle(folderNo)), shown);
}

// The stored copy of a listed item that was opened (its result sets known)
// names the same result-set pair: the column settings stored for the pair
// are the copy's too.
TEST_P(TreeCommandsTest, AddHereOfAnOpenedListedItemKeepsItsResultSetPair) {
  wxTreeItemId folder = Folder(Item(m_root), "F");
  NODE listed = VirtualTable("orders");
  listed.AcquireFcd(m_root->GetFcd());
  ASSERT_GE(listed.InitVirtualNode(), 0) << m_hub.Dump();
  ASSERT_GE(listed.GetRsOid(0), 0);
  ASSERT_GE(listed.GetRsOid(1), 0);
  m_tree->SelectItem(folder);
  ASSERT_EQ(m_tree->AddToTree(&listed), 0) << m_hub.Dump();
  listed.ReleaseFcd();
  NODE* stored = NodeOf(m_tree->GetLastChild(folder));
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->IsVirtual());
  for (int s : {0, 1}) EXPECT_EQ(stored->GetRsOid(s), listed.GetRsOid(s)) << "side " << s;
  EXPECT_EQ(Scalar("select count(*) from ostrel_node_resultset where node_no = " +
                   std::to_string(stored->GetNodeNo()) + " and rs_oid = " + std::to_string(listed.GetRsOid(0)) +
                   " and rs_oid_other = " + std::to_string(listed.GetRsOid(1))),
            "1");
  COstrelAppFcd::Get()->WaitNodeWorkers();
}

// A schema-object list whose compared objects are dragged as row pairs.
class ObjectList : public cmptest::TestCmp, public IOstrelTreeVirtualContent {
 public:
  explicit ObjectList(std::vector<std::string> names) : m_names(std::move(names)) {
    // One object per name; every third one on side 0 alone.
    for (size_t i = 0; i < m_names.size(); ++i)
      AppendResult(tagCmpResult(int64_t(i), i % 3 == 2 ? -1 : int64_t(i)), true);
  }
  int64_t GetRowNewCount(int) const override { return 0; }
  void PopulateTree(IOstrelTreeObjectSink&, void*, NODE* const[2], NodeSet*) override {}
  NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2], bool virt,
                  NodeSet* set) override {
    NODE node(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      node.SetRsType(s, rows[s] < 0 ? RSTYPE::NONE : RSTYPE::TBLVIEW);
      if (rows[s] >= 0) node.SetSchemObject(s, tagSchemObject("", "main", m_names[size_t(rows[s])]));
    }
    node.SetVirtual(virt);
    return tree.InsertObjectNode(parent, after, node, set);
  }
  std::vector<std::string> m_names;
};

TEST_P(TreeCommandsTest, DroppedObjectRowsBecomeStoredObjectsInTheirOwnComparison) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId folder = Folder(root, "F");
  wxTreeItemId first = Folder(folder, "first");
  wxTreeItemId last = Folder(folder, "last");
  ObjectList list({"orders", "it's; \"x\"", "lines", "\xC3\xA9t\xC3\xA9"});
  treetest::DragSource source;
  source.m_pFcd = m_root->GetFcd();
  // The tree lets go of the rows before they go, whatever the test's end.
  std::shared_ptr<void> leave(nullptr, [&](void*) { m_tree->OnDragLeave(); });
  DragData data;
  ASSERT_TRUE(data.Set(&source, &list, 0, {{0, 0}, {2, -1}, {3, 3}}));
  auto hover = [&](const wxTreeItemId& item, double where) {
    m_tree->OnDragLeave();
    m_tree->OnDragEnter(data, 0, 0);
    const wxPoint at = At(item, where);
    return m_tree->OnDragOver(at.x, at.y);
  };
  // Onto the folder: copies only, appended after its last child.
  m_tree->Expand(folder);
  hover(folder, 0.5);
  EXPECT_EQ(m_tree->GetDropHighlight(), folder);
  EXPECT_TRUE(m_tree->IsDragCopy());
  EXPECT_FALSE(m_tree->AllowDrop(false));
  ASSERT_TRUE(m_tree->AllowDrop(true));
  EXPECT_EQ(m_tree->OnDrop(true), 3) << m_hub.Dump();
  V shown = Texts(folder);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ((V{shown[0], shown[1]}), (V{"first", "last"}));
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(shown[i + 2].find(std::vector<std::string>{"orders", "lines", "\xC3\xA9t\xC3\xA9"}[i]),
              std::string::npos)
        << shown[i + 2];
  EXPECT_EQ(Stored(No(folder)).size(), 5u);
  // Before an item: in order between it and the one before it.
  hover(last, 0.1);
  bool after = true;
  EXPECT_EQ(m_tree->GetInsertMark(after), last);
  EXPECT_FALSE(after);
  ASSERT_TRUE(m_tree->AllowDrop(true));
  EXPECT_EQ(m_tree->OnDrop(true), 3);
  shown = Texts(folder);
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0], "first");
  EXPECT_EQ(shown[4], "last");
  EXPECT_NE(shown[1].find("orders"), std::string::npos) << shown[1];
  const int32_t folderNo = No(folder);
  // Rows of another comparison are refused.
  mmntest::TestFcd other;
  source.m_pFcd = &other;
  ASSERT_TRUE(data.Set(&source, &list, 0, {{0, 0}}));
  hover(first, 0.5);
  EXPECT_FALSE(m_tree->AllowDrop(true));
  m_tree->OnDragLeave();
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(m_tree->GetHandle(folderNo)), shown);
}

// Nodes dragged together keep their order: each goes after the one dropped
// before it, moved or copied.
TEST_P(TreeCommandsTest, ADroppedListKeepsItsOrderWhereItLands) {
  wxTreeItemId f = Folder(Item(m_root), "F");
  for (const char* name : {"a", "b", "c", "m"}) Folder(f, name);
  m_tree->Expand(f);
  treetest::DragSource source;
  source.m_pFcd = m_root->GetFcd();
  std::shared_ptr<void> leave(nullptr, [&](void*) { m_tree->OnDragLeave(); });
  // The names dragged (items found afresh: a move makes new ones) dropped
  // just before an item.
  auto drop = [&](std::initializer_list<const char*> names, bool copyOnly, const char* before) {
    std::list<NODE*> nodes;
    for (const char* name : names) nodes.push_back(NodeOf(Child(f, name)));
    DragData data;
    EXPECT_TRUE(data.Set(&source, nodes, copyOnly));
    m_tree->OnDragLeave();
    m_tree->OnDragEnter(data, 0, 0);
    const wxPoint at = At(Child(f, before), 0.1);
    m_tree->OnDragOver(at.x, at.y);
    bool after = true;
    EXPECT_EQ(m_tree->GetInsertMark(after), Child(f, before));
    EXPECT_FALSE(after);
    const bool copy = m_tree->IsDragCopy();
    EXPECT_EQ(copy, copyOnly);
    EXPECT_TRUE(m_tree->AllowDrop(copy));
    return m_tree->OnDrop(copy);
  };
  EXPECT_EQ(drop({"a", "b"}, false, "m"), 2) << m_hub.Dump();
  EXPECT_EQ(Stored(No(f)), (V{"c", "a", "b", "m"}));
  EXPECT_EQ(Texts(f), (V{"c", "a", "b", "m"}));
  EXPECT_EQ(drop({"m", "c"}, true, "a"), 2) << m_hub.Dump();
  const V expect{"c", "m", "c", "a", "b", "m"};
  EXPECT_EQ(Stored(No(f)), expect);
  EXPECT_EQ(Texts(f), expect);
  const int32_t fNo = No(f);
  leave.reset();
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(m_tree->GetHandle(fNo)), expect);
}

// While a label is edited, cut, copy and paste are the editor's: its text
// goes to and comes from the display's clipboard, and no node is touched.
TEST_P(TreeCommandsTest, CutCopyAndPasteGoToTheLabelBeingEdited) {
  wxTreeItemId a = Folder(Item(m_root), "A");
  const int32_t no = No(a);
  m_tree->SelectItem(a);
  m_tree->EditLabel(a);
  wxTextCtrl* edit = m_tree->GetEditControl();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }, kCmdWait));
  edit->ChangeValue("first second");
  // As the frame routes them: to the window with the focus, then up.
  auto route = [&](int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(edit);
    return edit->GetEventHandler()->ProcessEvent(command);
  };
  auto enabled = [&](int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
  };
  edit->SetSelection(3, 3);
  EXPECT_FALSE(enabled(CTreeCtrlOstrel::ID_CUT));
  EXPECT_FALSE(enabled(CTreeCtrlOstrel::ID_COPY));
  edit->SetSelection(0, 6);
  EXPECT_TRUE(enabled(CTreeCtrlOstrel::ID_COPY));
  ASSERT_TRUE(route(CTreeCtrlOstrel::ID_CUT));
  EXPECT_EQ(edit->GetValue(), "second");
  ASSERT_TRUE(PumpUntil([&] { return enabled(CTreeCtrlOstrel::ID_PASTE); }, kCmdWait));
  edit->SetInsertionPointEnd();
  ASSERT_TRUE(route(CTreeCtrlOstrel::ID_PASTE));
  EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "secondfirst "; }, kCmdWait)) << edit->GetValue();
  edit->SetSelection(0, 6);
  ASSERT_TRUE(route(CTreeCtrlOstrel::ID_COPY));
  edit->SetSelection(0, 12);
  ASSERT_TRUE(route(CTreeCtrlOstrel::ID_PASTE));
  EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "second"; }, kCmdWait)) << edit->GetValue();
  // The tree's own clipboard stayed empty, the node as it was.
  EXPECT_TRUE(m_tree->GetClipBoard().IsEmpty());
  m_tree->EndEditLabel(a, true);
  EXPECT_EQ(m_tree->GetEditControl(), nullptr);
  EXPECT_EQ(Scalar("select node_name from ostrel_node where node_no = " + std::to_string(no)), "A");
  // Once the edit is over Paste follows the tree's clipboard again.
  EXPECT_FALSE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_PASTE));
}

// The main view as the application facade sees it: what it was asked to show.
class SqlPaneView : public CWOstrel {
 public:
  explicit SqlPaneView(CTreeCtrlOstrel* tree) : m_pTree(tree) {}
  plt::WindowId GetTreeWnd() const override { return m_pTree->GetSafeHwnd(); }
  void RefreshItem(NODE*) override {}
  int32_t GetTabIndex(const IOstrelItemWnd*) const override { return -1; }
  bool FlushLogPanes() override { return false; }
  void ShowWaitCursor() override {}
  void Quit(int32_t) override {}
  void ViewSQL() override { m_fnViewSQL(); }
  CTreeCtrlOstrel* m_pTree;
  std::function<void()> m_fnViewSQL = [] {};
};

// A new query: the SQL pane comes up first, then, once the query is
// stored and selected, the SQL of a result set; a refused one says why.
TEST_P(TreeCommandsTest, ANewQueryShowsTheSQLPaneFirstAndItsResultsetSQLOnceStored) {
  const wxTreeItemId root = Item(m_root);
  m_tree->SelectItem(root);
  V steps;
  SqlPaneView view(m_tree);
  view.m_fnViewSQL = [&] { steps.push_back("SQL pane with " + std::to_string(Stored(RootNo()).size()) + " stored"); };
  COstrelAppFcd::Get()->SetWnd(&view);
  std::shared_ptr<void> unset(nullptr, [](void*) { COstrelAppFcd::Get()->SetWnd(nullptr); });
  m_tree->SetQuerySQLHandler([&] {
    const wxTreeItemId sel = m_tree->GetSelection();
    steps.push_back("result-set SQL of " + (m_tree->IsTextCallback(sel) ? m_tree->GetCallbackText(sel)
                                                                          : m_tree->GetItemText(sel).utf8_string()));
  });
  const size_t before = Stored(RootNo()).size();
  ASSERT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_ADD_QUERY));
  ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_ADD_QUERY));
  EXPECT_EQ(steps, (V{"SQL pane with " + std::to_string(before) + " stored", "result-set SQL of New Query"}));
  EXPECT_EQ(Stored(RootNo()).size(), before + 1);
  EXPECT_TRUE(m_boxes.empty());

  steps.clear();
  m_tree->SelectItem(root);
  const std::string trig = tlytest::UniqueName("tly_refuse");
  for (const std::string& sql : fcdtest::RefuseTrigger(GetParam(), trig, "ostrel_node", "insert", "1 = 1")) Exec(sql);
  ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_ADD_QUERY));
  Exec(fcdtest::DropTrigger(GetParam(), trig, "ostrel_node"));
  EXPECT_EQ(steps, V{"SQL pane with " + std::to_string(before + 1) + " stored"});
  EXPECT_NE(m_hub->Dump().find("refused"), std::string::npos) << m_hub->Dump();
  EXPECT_EQ(Stored(RootNo()).size(), before + 1);
  EXPECT_EQ(m_tree->GetSelection(), root);
  m_tree->SetQuerySQLHandler(nullptr);
}

// Ignoring an object stores its mark on both sides; a page of the main tab
// that lists objects (a folder's, an object list's) shows it at once.
TEST_P(TreeCommandsTest, IgnoreStoresTheMarkAndUpdatesAPageThatListsObjects) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId folder = Folder(root, "F");
  wxTreeItemId tables = m_tree->AddTableRI(root, true, true);
  ASSERT_TRUE(tables.IsOk()) << m_hub.Dump();
  NODE listed = VirtualTable("orders");
  listed.AcquireFcd(m_root->GetFcd());
  m_tree->SelectItem(folder);
  ASSERT_EQ(m_tree->AddToTree(&listed), 0) << m_hub.Dump();
  listed.ReleaseFcd();
  const wxTreeItemId object = m_tree->GetLastChild(folder);
  NODE* n = NodeOf(object);
  ASSERT_NE(n, nullptr);
  ASSERT_GE(n->GetRsOid(0), 0);
  ASSERT_GE(n->GetRsOid(1), 0);
  auto marks = [&] {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select object_ignore_ind from ostrel_object where rs_oid in (" +
                               std::to_string(n->GetRsOid(0)) + ", " + std::to_string(n->GetRsOid(1)) + ")",
                           &r));
    V out;
    for (auto& row : r.rows) out.push_back(row[0].value_or("NULL"));
    return out;
  };
  StartPage* page = new StartPage(m_frame, NodeOf(folder));
  std::shared_ptr<void> gone(nullptr, [&](void*) {
    m_tree->SetCurrentPageHandler(nullptr);
    m_tree->SetPageDisplayHandler(nullptr);
    page->Destroy();
  });
  m_tree->SetCurrentPageHandler([&]() -> IOstrelItemWnd* { return page; });
  std::vector<IOstrelItemWnd*> updated;
  m_tree->SetPageDisplayHandler([&](IOstrelItemWnd* p) { updated.push_back(p); });
  m_tree->SelectItem(object);
  ASSERT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_IGNORE));
  struct Step {
    NODE* shown;  // the node of the main tab's page
    bool ignored;
    size_t updates;
  } steps[] = {{NodeOf(folder), true, 1}, {n, false, 1}, {NodeOf(tables), true, 2}};
  for (const Step& step : steps) {
    page->m_pNode = step.shown;
    EXPECT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_IGNORE));
    EXPECT_EQ(n->IsObjectIgnore(), step.ignored);
    EXPECT_EQ(marks(), V(2, step.ignored ? "1" : "0")) << m_hub.Dump();
    EXPECT_EQ(updated.size(), step.updates);
    std::string text;
    m_tree->GetCommandText(CTreeCtrlOstrel::ID_IGNORE, true, text);
    EXPECT_EQ(text, step.ignored ? "&Unignore Object" : "&Ignore Object");
  }
  EXPECT_EQ(updated, (std::vector<IOstrelItemWnd*>{page, page}));
  COstrelAppFcd::Get()->WaitNodeWorkers();
}

// Pasting leaves out what is never pasted (a bookmark inside a copied
// folder) and goes on with the rest; a copied root, the workspace or a lone
// bookmark adds nothing, and none of it is a refusal.
TEST_P(TreeCommandsTest, APasteLeavesOutWhatIsNeverPastedAndACopiedRootAddsNothing) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId keep = Folder(root, "Keep"), target = Folder(root, "Target");
  ASSERT_TRUE(m_tree->AddNewQuery(keep).IsOk()) << m_hub.Dump();
  NODE bookmark(NODETYPE::BOOKMARK);
  bookmark.SetNodeName("Here");
  bookmark.AcquireFcd(m_root->GetFcd());
  ASSERT_TRUE(m_tree->InsertItem(keep, wxTreeItemId(), bookmark).IsOk());
  bookmark.ReleaseFcd();
  Folder(keep, "inner");
  ASSERT_EQ(Texts(keep), (V{"New Query", "Here", "inner"}));
  m_tree->CopyItem(keep);
  ASSERT_EQ(m_tree->Paste(NodeOf(target)), 0) << m_hub.Dump();
  EXPECT_TRUE(m_boxes.empty());
  const wxTreeItemId copy = Child(target, "Keep");
  ASSERT_TRUE(copy.IsOk());
  EXPECT_EQ(Texts(copy), (V{"New Query", "inner"}));
  EXPECT_EQ(Stored(No(copy)).size(), 2u);
  const int rows = Count("ostrel_node");
  for (const wxTreeItemId& item : {root, m_tree->GetRootItem(), Child(keep, "Here")}) {
    CNodeTree tree;
    ASSERT_TRUE(m_tree->CopyNodeTree(item, tree, true));
    EXPECT_FALSE(m_tree->PasteNodeTree(target, wxTreeItemId(), tree, false).IsOk());
    tree.Clear();
  }
  EXPECT_EQ(Count("ostrel_node"), rows);
  EXPECT_EQ(Texts(target), V{"Keep"});
  EXPECT_TRUE(m_boxes.empty());
  const int32_t copyNo = No(copy);
  ASSERT_NO_FATAL_FAILURE(Reload());
  EXPECT_EQ(Texts(m_tree->GetHandle(copyNo)), (V{"New Query", "inner"}));
}

// A cut node that is its target's last child already stays where it is;
// cut nodes never go onto an object list or a virtual node. Up One Level
// climbs to the workspace.
TEST_P(TreeCommandsTest, ACutLastChildStaysAndUpOneLevelClimbsToTheWorkspace) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId tables = m_tree->AddTableRI(root, true, true);
  ASSERT_TRUE(tables.IsOk()) << m_hub.Dump();
  wxTreeItemId a = Folder(root, "A"), b = Folder(root, "B");
  const int32_t bNo = No(b);
  const V stored = Stored(RootNo());
  m_tree->CutItem(b);
  EXPECT_EQ(m_tree->Paste(m_root), 0);
  EXPECT_EQ(m_tree->GetHandle(bNo), b) << "moved anew";
  EXPECT_EQ(Stored(RootNo()), stored);
  EXPECT_TRUE(m_tree->GetClipBoard().IsEmpty());
  const NODE virt = VirtualTable("orders");
  const wxTreeItemId virtItem = m_tree->InsertObject(tables, wxTreeItemId(), virt, nullptr);
  ASSERT_TRUE(virtItem.IsOk());
  m_tree->CutItem(a);
  for (const wxTreeItemId& onto : {tables, virtItem, a})
    EXPECT_FALSE(m_tree->GetClipBoard().AllowPaste(NodeOf(onto))) << m_tree->GetItemText(onto);
  EXPECT_TRUE(m_tree->GetClipBoard().AllowPaste(NodeOf(b)));
  m_tree->GetClipBoard().Clear();

  wxTreeItemId inner = Folder(a, "inner");
  m_tree->SelectItem(inner);
  for (const wxTreeItemId& up : {a, root, m_tree->GetRootItem()}) {
    EXPECT_TRUE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_UP_ONE_LEVEL));
    EXPECT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_UP_ONE_LEVEL));
    EXPECT_EQ(m_tree->GetSelection(), up);
  }
  EXPECT_FALSE(m_tree->IsCommandEnabled(CTreeCtrlOstrel::ID_UP_ONE_LEVEL));
  EXPECT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_UP_ONE_LEVEL));
  EXPECT_EQ(m_tree->GetSelection(), m_tree->GetRootItem());
}

// A root that is not open is no folder to drop into: only beside it, and
// only for roots. The workspace shows highlighted and takes nothing. A
// virtual object is only copied, as a stored one; table rows are not taken.
TEST_P(TreeCommandsTest, DropsBesideClosedRootsOntoTheWorkspaceAndOfVirtualObjects) {
  const wxTreeItemId root = Item(m_root);
  wxTreeItemId f = Folder(root, "F"), g = Folder(root, "G");
  NODE tmpl(NODETYPE::COMPARISON_ROOT);
  tmpl.SetNodeName("Closed");
  NODE* closed = m_tree->AddComparison(tmpl);
  ASSERT_NE(closed, nullptr);
  ASSERT_FALSE(closed->IsCmpRootOpen());
  auto over = [&](const wxTreeItemId& dragged, const wxTreeItemId& onto, double where) {
    EXPECT_TRUE(m_tree->OnBeginDrag(dragged, false));
    MoveTo(At(onto, where));
  };
  // Over a closed root's label, as high as a folder would take the drop:
  // the mark goes before it.
  struct Case {
    const char* what;
    wxTreeItemId dragged, onto;
    double where;
    bool highlighted;  // else an insert mark
    bool move, copy;
  } cases[] = {
      {"a folder onto a closed root", f, Item(closed), 0.3, false, false, false},
      {"a root beside a closed root", root, Item(closed), 0.3, false, true, false},
      {"a folder onto the workspace", f, m_tree->GetRootItem(), 0.5, true, false, false},
  };
  for (const Case& c : cases) {
    over(c.dragged, c.onto, c.where);
    bool after = false;
    EXPECT_EQ(m_tree->GetDropHighlight() == c.onto, c.highlighted) << c.what;
    EXPECT_EQ(m_tree->GetInsertMark(after) == c.onto, !c.highlighted) << c.what;
    EXPECT_EQ(m_tree->AllowDrop(false), c.move) << c.what;
    EXPECT_EQ(m_tree->AllowDrop(true), c.copy) << c.what;
    m_tree->OnEndDrag(1);
  }
  const NODE virt = VirtualTable("orders");
  wxTreeItemId tables = m_tree->AddTableRI(root, true, true);
  ASSERT_TRUE(tables.IsOk()) << m_hub.Dump();
  const wxTreeItemId virtItem = m_tree->InsertObject(tables, wxTreeItemId(), virt, nullptr);
  ASSERT_TRUE(virtItem.IsOk());
  m_tree->Expand(tables);
  over(virtItem, g, 0.5);
  EXPECT_TRUE(m_tree->IsDragCopy());
  EXPECT_FALSE(m_tree->AllowDrop(false));
  m_tree->OnEndDrag(1);
  EXPECT_TRUE(Drag(virtItem, At(g, 0.5), false)) << m_hub.Dump();
  ASSERT_EQ(Stored(No(g)).size(), 1u);
  NODE* copy = NodeOf(m_tree->GetLastChild(g));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsVirtual());
  EXPECT_GE(copy->GetNodeNo(), 0);
  EXPECT_TRUE(NodeOf(virtItem)->IsVirtual());

  treetest::DragSource source;
  DragData rows;
  ASSERT_TRUE(rows.Set(&source, std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(m_tree->IsApplicableDropData(rows));
}

// A right click on a root that is not open, then Open DBMS Comparison:
// the root stays selected; on an open root the selection goes back. While
// a root opens its menu offers Cancel where Open stands.
TEST_P(TreeCommandsTest, OpeningARightClickedClosedRootKeepsItSelectedAndAnOpeningOneOffersCancel) {
  NODE tmpl(NODETYPE::COMPARISON_ROOT);
  tmpl.SetNodeName("Closed");
  NODE* closed = m_tree->AddComparison(tmpl);
  ASSERT_NE(closed, nullptr);
  auto* fcd = new mmntest::TestFcd;
  fcd->m_bConnected = false;
  closed->AcquireFcd(fcd);
  fcd->SetRoot(closed);
  std::shared_ptr<void> release(nullptr, [&](void*) {
    closed->ReleaseFcd();
    Settle();
  });
  m_tree->SelectItem(Item(closed));
  for (bool opening : {true, false}) {
    fcd->m_bOpening = opening;
    const auto items = Items(*m_tree->CreateItemMenu(closed));
    EXPECT_EQ(Find(items, 749), opening ? -1 : 0) << opening;
    EXPECT_EQ(Find(items, 750), opening ? 0 : -1) << opening;
  }
  std::unique_ptr<wxMenu> menu = m_tree->CreateItemMenu(closed);
  EXPECT_EQ(menu->GetLabel(749), "&Open DBMS Comparison");

  const wxTreeItemId folder = Folder(Item(m_root), "F");
  struct Case {
    NODE* clicked;
    wxTreeItemId selectedAfter;
  } cases[] = {{closed, Item(closed)}, {m_root, folder}};
  for (const Case& c : cases) {
    m_tree->SelectItem(folder);
    RightClick(Item(c.clicked));
    ASSERT_TRUE(m_tree->IsTransientSelChange());
    m_tree->OnContextCommand(749);
    EXPECT_FALSE(m_tree->IsTransientSelChange());
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(m_tree->GetSelection(), c.selectedAfter) << c.clicked->GetNodeName();
  }
}

// Where a context menu opens: at the click; from the keyboard at the
// pointer when it is on the selected item, else at the item's bottom, 8
// pixels in; off the item the blank area's menu.
TEST_P(TreeCommandsTest, AKeyboardContextMenuOpensAtTheSelectedItem) {
  const wxTreeItemId f = Folder(Item(m_root), "F");
  m_tree->SelectItem(f);
  m_tree->EnsureVisible(f);
  wxRect rc;
  ASSERT_TRUE(m_tree->GetBoundingRect(f, rc, true));
  const wxPoint onItem(rc.x + rc.width / 2, rc.y + rc.height / 2);
  const wxPoint blank(rc.x, m_tree->GetClientSize().y - 5);
  auto screen = [&](const wxPoint& p) { return m_tree->ClientToScreen(p); };
  struct Case {
    const char* what;
    wxPoint event, mouse;  // client coordinates; event (-1, -1) from the keyboard
    wxPoint at;
    bool item;
  } cases[] = {
      {"keyboard, pointer away", wxDefaultPosition, blank, {rc.x + m_tree->FromDIP(8), rc.GetBottom()}, true},
      {"keyboard, pointer on the item", wxDefaultPosition, onItem, onItem, true},
      {"click on the item", onItem, blank, onItem, true},
      {"click on the blank area", blank, onItem, blank, false},
  };
  for (const Case& c : cases) {
    bool item = !c.item;
    const wxPoint event = c.event == wxDefaultPosition ? wxDefaultPosition : screen(c.event);
    EXPECT_EQ(m_tree->GetContextMenuPoint(f, event, screen(c.mouse), item), c.at) << c.what;
    EXPECT_EQ(item, c.item) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, TreeCommandsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
