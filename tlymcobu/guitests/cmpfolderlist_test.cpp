// A folder comparison's side lists on the test display, over a workspace
// tree stored in a real repository (SQLite with SQLite sides, PostgreSQL with
// PostgreSQL against MariaDB, MariaDB with MariaDB sides): cut and
// paste move the rows' nodes to another folder, delete asks by name or by
// count and removes them, sort stores the order the rows show (and is off
// while a row filter holds rows back), drag hands over the rows' nodes. Each
// change is read back from the stored node rows.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guiapp.h"
#include "testsupport/treedoubles.h"
#include "platform/msgbox.h"
#include "testsupport/facadefixture.h"
#include "testsupport/uitest.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/vocab/searchtext.h"
#include "tlymcob/compare/ostrelcmpfolder.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/retrieve/dostrelcmpfolder.h"
#include "tlymcobu/cmplist/listctrlostrelcmpfolder.h"
#include "tlymcobu/cmplist/schobjtree.h"
#include "tlymcobu/cmplist/listctrlostrelcmpsysobj.h"
#include "tlymcobu/view/wndostrelcmpfolder.h"
#include "tlymcobu/view/wndostrelcmpfolderfcd.h"
#include "tlymcob/facade/ostrelcmpdbmsrootfcd.h"
#include "tlymcob/retrieve/dostrelcmpdatatype.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymmn/kind/syncid.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {

using fcdtest::CountingFcd;
using tlytest::ServerKind;
using V = std::vector<std::string>;

constexpr int kWait = 10000;

class CmpFolderListTest : public fcdtest::OpenFcdTest {
 protected:
  void SetUp() override {
    OpenFcdTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "folder", wxPoint(60, 60), wxSize(700, 500));
    m_tree = new CTreeCtrlOstrel(m_frame);
    m_tree->SetSize(0, 0, 200, 480);
    m_ws = std::make_unique<CTreeCtrlOstrelWs>(*m_tree);
    COstrelAppFcd::Get()->SetTree(m_ws.get());
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
    m_nWs = COstrelWorkSpace::Get().Add(tlytest::UniqueName("ws"));
    ASSERT_GE(m_nWs, 0);
    m_tree->SetWorkSpaceIndex(m_nWs);
    NODE ws(NODETYPE::WORKSPACE);
    ws.SetNodeName("Workspace");
    ASSERT_NE(m_tree->AddWorkSpace(ws), nullptr);
    // On the servers the sides are PostgreSQL against MariaDB.
    if (GetParam() == ServerKind::PostgreSQL) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    m_root = OpenRoot(Entry(0), Entry(1));
    ASSERT_NE(m_root, nullptr);
    const wxTreeItemId root = CTreeCtrlOstrel::ItemOf(m_root);
    m_f = Folder(root, "F");
    for (const char* name : {"b", "c", "a"}) Folder(m_f, name);
    m_g = Folder(root, "G");
    // The two folders compared side by side: each side of a folder and of
    // its items has a result set, and the pair its comparison row.
    for (const wxTreeItemId& folder : {m_f, m_g}) {
      Pair(NodeOf(folder));
      wxTreeItemIdValue c;
      for (wxTreeItemId i = m_tree->GetFirstChild(folder, c); i.IsOk(); i = m_tree->GetNextChild(folder, c))
        Pair(NodeOf(i));
    }
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + "|" + box.text);
      return m_nAnswer;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    for (auto& s : m_sides) s.reset();
    if (m_tree) {
      m_tree->GetClipBoard().Clear();
      for (NODE* r : m_roots) {
        m_tree->CloseCmpRoot(r);
        if (r->GetFcd()) r->ReleaseFcd();
      }
    }
    // Copied text leaves the display's clipboard with the test.
    if (wxTheClipboard->Open()) {
      wxTheClipboard->Clear();
      wxTheClipboard->Close();
    }
    if (COstrelAppFcd::Exists()) {
      COstrelAppFcd::Get()->WaitNodeWorkers();
      COstrelAppFcd::Get()->SetTree(nullptr);
    }
    if (m_frame) m_frame->Destroy();
    PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return !wxTopLevelWindows.Find(m_frame);
    }, kWait);
    Settle();
    if (m_nWs >= 0) plt::AppProfile().DeleteSection(COstrelWorkSpace::GetSection(uint32_t(m_nWs)));
    OpenFcdTest::TearDown();
  }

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
    EXPECT_EQ(Wait(fcd), 0);
    EXPECT_EQ(m_tree->OpenCmpRoot(root, false), 0);
    m_tree->Expand(CTreeCtrlOstrel::ItemOf(root));
    return root;
  }
  wxTreeItemId Folder(const wxTreeItemId& parent, const std::string& name) {
    wxTreeItemId item = m_tree->AddNewFolder(parent, wxTreeItemId(), name);
    EXPECT_TRUE(item.IsOk());
    return item;
  }
  NODE* NodeOf(const wxTreeItemId& item) { return m_tree->GetNode(item); }
  // A table pair of a list, added to the folder as Add To Tree adds it.
  void AddTable(const wxTreeItemId& folder, const std::string& name) {
    NODE listed = treetest::ObjectPair(name, true);
    for (int s : {0, 1}) listed.SetSubtype(s, "TABLE");
    listed.AcquireFcd(m_root->GetFcd());
    m_tree->SelectItem(folder);
    ASSERT_EQ(m_tree->AddToTree(&listed), 0) << m_hub.Dump();
    listed.ReleaseFcd();
  }
  CQVTr* SideTr(int side) { return m_root->GetFcd()->GetTr(side); }
  void Pair(NODE* n) {
    for (int s : {0, 1}) n->SetRsOid(s, NewResultSet("FOLDER"));
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
  }
  // The stored names below a parent, in their stored sibling order.
  V Stored(const wxTreeItemId& parent) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select node_no, prev_node_no, node_name from ostrel_node where parent_node_no = " +
                               std::to_string(m_tree->GetNodeNo(parent)),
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

  // A folder's comparison with its two side lists, as the folder view makes them.
  struct tagSides {
    std::unique_ptr<COstrelCmpFolderFcd> fcd;
    std::unique_ptr<CWndOstrelCmpDBObj> view;
    CListCtrlOstrelCmpFolder* list[2] = {nullptr, nullptr};
    COstrelCmpFolder* Cmp() const { return fcd->GetCmpFolder(); }
    ~tagSides() {
      for (CListCtrlOstrelCmpFolder* l : list)
        if (l) l->Destroy();
    }
  };
  tagSides* Open(const wxTreeItemId& folder, int at) {
    auto sides = std::make_unique<tagSides>();
    NODE* node = NodeOf(folder);
    sides->fcd = std::make_unique<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD, COstrelAppFcd::Get());
    EXPECT_EQ(sides->fcd->Set(node, 0), 0) << m_hub.Dump();
    EXPECT_EQ(sides->Cmp()->Retrieve(node, 0), 0) << m_hub.Dump();
    sides->view = std::make_unique<CWndOstrelCmpDBObj>(sides->Cmp(), nullptr);
    for (int s : {0, 1}) {
      sides->list[s] = new CListCtrlOstrelCmpFolder(sides->view.get(), sides->Cmp()->GetDoCmpFolder(s), uint32_t(s));
      EXPECT_TRUE(sides->list[s]->Create(m_frame, wxID_ANY, wxPoint(210 + s * 240, at), wxSize(230, 200)));
    }
    sides->list[0]->SetPaneOther(sides->list[1]);
    sides->list[1]->SetPaneOther(sides->list[0]);
    sides->view->UpdateDisplay();
    m_sides.push_back(std::move(sides));
    return m_sides.back().get();
  }
  // The rows' names as a side list shows them.
  static V Rows(CListCtrlOstrelCmpFolder* list) {
    V out;
    COstrelCmpBase* cmp = list->GetCmpBase();
    for (int32_t r = 0; r < list->GetItemCount(); ++r) {
      NODE* n = cmp->GetCmpResultNodeFromItem(uint64_t(r));
      std::string name;
      if (n) n->GetDisplayName(name, 0);
      out.push_back(n ? name : "<none>");
    }
    return out;
  }
  static int32_t Row(CListCtrlOstrelCmpFolder* list, const std::string& name) {
    const V rows = Rows(list);
    auto it = std::find(rows.begin(), rows.end(), name);
    return it == rows.end() ? -1 : int32_t(it - rows.begin());
  }
  static void Select(CListCtrlOstrelCmpFolder* list, const V& names) {
    list->ClearRowSelection();
    for (const std::string& n : names) list->SelectRow(Row(list, n), true, true);
  }
  static bool Enabled(wxWindow* list, int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
    return e.GetEnabled();
  }
  static void Command(wxWindow* list, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
  }

  wxFrame* m_frame = nullptr;
  CTreeCtrlOstrel* m_tree = nullptr;
  std::unique_ptr<CTreeCtrlOstrelWs> m_ws;
  int32_t m_nWs = -1;
  NODE* m_root = nullptr;
  std::vector<NODE*> m_roots;
  wxTreeItemId m_f, m_g;
  std::vector<std::unique_ptr<tagSides>> m_sides;
  V m_boxes;
  int m_nAnswer = 7;  // No
};

TEST_P(CmpFolderListTest, DeleteAsksByNameOrCountAndRemovesTheStoredNodesOnYes) {
  tagSides* f = Open(m_f, 0);
  CListCtrlOstrelCmpFolder* list = f->list[0];
  ASSERT_EQ(Rows(list), (V{"b", "c", "a"})) << f->Cmp()->GetItemCountBase() << " " << list->GetItemCount() << m_hub.Dump();
  const struct {
    V rows;
    int answer;
    std::string question;
    V left;
  } cases[] = {
      {{"a"}, 7, "Delete item|Are you sure you want to delete item?\na", {"b", "c", "a"}},
      {{"b", "a"}, 7, "Delete items|Are you sure you want to delete (2) selected items?", {"b", "c", "a"}},
      {{"a"}, 6, "Delete item|Are you sure you want to delete item?\na", {"b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question + " " + std::to_string(c.answer));
    Select(list, c.rows);
    ASSERT_TRUE(Enabled(list, CListCtrlOstrelBase::ID_EDIT_DELETE));
    m_boxes.clear();
    m_nAnswer = c.answer;
    Command(list, CListCtrlOstrelBase::ID_EDIT_DELETE);
    ASSERT_EQ(m_boxes, V{c.question});
    EXPECT_EQ(Stored(m_f), c.left);
  }
  list->ClearRowSelection();
  EXPECT_FALSE(Enabled(list, CListCtrlOstrelBase::ID_EDIT_DELETE)) << "nothing selected";
  // The pane's title names the folder and the side's connection.
  for (int s : {0, 1}) {
    tagTitleInfo title;
    f->list[s]->GetTitleInfo(title);
    EXPECT_EQ(title.m_strItem, "F") << s;
    EXPECT_EQ(title.m_strLoginID, SideTr(s)->GetUserID()) << s;
    EXPECT_GE(title.m_nStateImage, 0) << s;
  }
}

TEST_P(CmpFolderListTest, CopyOrCutInOneFolderAndPasteInAnotherCopiesOrMovesTheStoredNodes) {
  tagSides* f = Open(m_f, 0);
  tagSides* g = Open(m_g, 240);
  // A copy leaves the row where it was.
  Select(f->list[0], {"b"});
  ASSERT_TRUE(f->list[0]->AllowCopy());
  Command(f->list[0], CListCtrlOstrelBase::ID_EDIT_COPY);
  ASSERT_TRUE(Enabled(g->list[0], CListCtrlOstrelCmpFolder::ID_PASTE));
  Command(g->list[0], CListCtrlOstrelCmpFolder::ID_PASTE);
  EXPECT_EQ(Stored(m_f), (V{"b", "c", "a"}));
  EXPECT_EQ(Stored(m_g), (V{"b"}));
  m_tree->GetClipBoard().Clear();
  Select(f->list[0], {"c", "a"});
  ASSERT_TRUE(Enabled(f->list[0], CListCtrlOstrelCmpFolder::ID_CUT));
  EXPECT_FALSE(Enabled(g->list[0], CListCtrlOstrelCmpFolder::ID_PASTE)) << "nothing cut yet";
  Command(f->list[0], CListCtrlOstrelCmpFolder::ID_CUT);
  EXPECT_TRUE(Enabled(g->list[1], CListCtrlOstrelCmpFolder::ID_PASTE));
  Command(g->list[1], CListCtrlOstrelCmpFolder::ID_PASTE);
  EXPECT_EQ(Stored(m_f), (V{"b"}));
  V inG = Stored(m_g);
  std::sort(inG.begin(), inG.end());
  EXPECT_EQ(inG, (V{"a", "b", "c"}));
}

TEST_P(CmpFolderListTest, SortStoresTheShownOrderAndIsOffWhileRowsAreHeldBack) {
  tagSides* f = Open(m_f, 0);
  CListCtrlOstrelCmpFolder* list = f->list[1];
  // The tree's order changes after the rows were read: Sort stores the rows' order again.
  std::vector<NODE*> byName;
  for (const char* n : {"a", "b", "c"}) byName.push_back(f->Cmp()->GetCmpResultNodeFromItem(uint64_t(Row(list, n))));
  ASSERT_GE(COstrelAppFcd::Get()->SortFolder(NodeOf(m_f), byName), 0);
  ASSERT_EQ(Stored(m_f), (V{"a", "b", "c"}));
  std::string text;
  ASSERT_TRUE(list->OnUpdateSort(text));
  EXPECT_EQ(text, "Sort F");
  Command(list, CListCtrlOstrelCmpFolder::ID_SORT);
  EXPECT_EQ(Stored(m_f), (V{"b", "c", "a"}));

  // Rows held back by a filter on the items' text: the shown order is not the folder's.
  const int64_t col = f->Cmp()->GetDoCmpFolder(1)->GetColNumObjectName();
  ASSERT_GE(col, 0);
  const std::vector<uint32_t> cols{uint32_t(col)};
  ASSERT_EQ(f->Cmp()->SetRowFilter(SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols, cols, "b"), 0), 0);
  ASSERT_TRUE(PumpUntil([&] {
    f->view->UpdateDisplay();
    return list->GetItemCount() == 1;
  }, kWait));
  EXPECT_FALSE(list->OnUpdateSort(text));
  EXPECT_FALSE(Enabled(list, CListCtrlOstrelCmpFolder::ID_SORT));
}

TEST_P(CmpFolderListTest, RowsDraggedOntoAnotherFolderMoveThere) {
  tagSides* f = Open(m_f, 0);
  CListCtrlOstrelCmpFolder* list = f->list[0];
  Select(list, {"b", "a"});
  ASSERT_TRUE(list->OnBeginDrag(Row(list, "a"), false));
  EXPECT_FALSE(list->GetDrag().m_data.m_bCopyOnly) << "the tree's own nodes move";
  EXPECT_EQ(list->GetDrag().m_data.m_listNodes.size(), 2u);
  m_tree->EnsureVisible(m_g);
  m_tree->Update();
  wxRect rc;
  ASSERT_TRUE(m_tree->GetBoundingRect(m_g, rc, true));
  const wxPoint onG = list->ScreenToClient(m_tree->ClientToScreen(wxPoint(rc.x + rc.width / 2, rc.y + rc.height / 2)));
  // Entering the tree, then moving over the folder's item, as the mouse does.
  list->DragMove(onG);
  EXPECT_NE(list->DragMove(onG), 0u) << "the folder takes the rows";
  list->OnEndDrag(CListCtrlOstrelCmpFolder::END_DROP);
  EXPECT_FALSE(list->HasCapture());
  EXPECT_EQ(Stored(m_f), (V{"c"}));
  EXPECT_EQ(Stored(m_g), (V{"b", "a"}));
}

// The item scripts need a table among the rows; the sub-folders script nothing.
TEST_P(CmpFolderListTest, ItemScriptsAreOfferedForTableRowsOnly) {
  ASSERT_NO_FATAL_FAILURE(AddTable(m_f, "orders"));
  tagSides* f = Open(m_f, 0);
  CListCtrlOstrelCmpFolder* list = f->list[0];
  ASSERT_GE(Row(list, "orders"), 0) << testing::PrintToString(Rows(list));
  using L = CListCtrlOstrelCmpFolder;
  const struct {
    V rows;
    bool offered;
  } cases[] = {{{"orders"}, true}, {{"a"}, false}, {{"a", "orders"}, true}, {{}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rows));
    Select(list, c.rows);
    for (int id : {L::ID_CREATE, L::ID_DROP, L::ID_TRUNCATE, L::ID_XML, L::ID_SELECT_IDENTITY})
      EXPECT_EQ(Enabled(list, id), c.offered) << id;
  }
}

// Where the repository says what reseeding a side's identity does, Reseed
// Identity says so and needs updates allowed on that side.
TEST_P(CmpFolderListTest, ReseedIdentityNamesItsSideEffectAndThenNeedsUpdatesAllowed) {
  ASSERT_NO_FATAL_FAILURE(AddTable(m_f, "orders"));
  // The sides' products reseed with a side effect.
  std::set<std::string> products;
  for (int s : {0, 1}) products.insert(SideTr(s)->GetDBMSType().GetCD());
  for (const std::string& dbms : products)
    Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, side_effect_desc) values ('" + dbms +
         "', '" + OBJECTTYPE::Item.GetCD() + "', '" + SQLTYPE::ReseedIdentity.GetCD() + "', 'restarts the numbering')");
  tagSides* f = Open(m_f, 0);
  auto text = [](CListCtrlOstrelCmpFolder* list, bool& enabled) {
    wxUpdateUIEvent e(CListCtrlOstrelCmpFolder::ID_RESEED);
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
    enabled = e.GetEnabled();
    return e.GetSetText() ? e.GetText().utf8_string() : std::string("<unset>");
  };
  for (int s : {0, 1}) Select(f->list[s], {"orders"});
  bool enabled = false;
  for (int s : {0, 1}) EXPECT_EQ(text(f->list[s], enabled), "&Reseed Identity (restarts the numbering)") << s;
  // Each side follows its own Allow Updates.
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    ASSERT_EQ(f->Cmp()->UpdatePropertyAllowUpdate(1, allow, false), 0) << m_hub.Dump();
    ASSERT_EQ(f->Cmp()->UpdatePropertyAllowUpdate(0, !allow, false), 0) << m_hub.Dump();
    text(f->list[1], enabled);
    EXPECT_EQ(enabled, allow);
    text(f->list[0], enabled);
    EXPECT_EQ(enabled, !allow);
  }
}

TEST_P(CmpFolderListTest, AddToTreePutsTheRowsBelowTheTreesSelectedFolderButNotTheListsOwn) {
  tagSides* f = Open(m_f, 0);
  CListCtrlOstrelCmpFolder* list = f->list[0];
  Select(list, {"a"});
  m_tree->SelectItem(m_f);
  EXPECT_FALSE(Enabled(list, CListCtrlOstrelCmpFolder::ID_ADD_TO_TREE)) << "the folder the rows are in";
  m_tree->SelectItem(m_g);
  ASSERT_TRUE(Enabled(list, CListCtrlOstrelCmpFolder::ID_ADD_TO_TREE));
  Command(list, CListCtrlOstrelCmpFolder::ID_ADD_TO_TREE);
  EXPECT_EQ(Stored(m_g), (V{"a"})) << m_hub.Dump();
  list->ClearRowSelection();
  EXPECT_FALSE(Enabled(list, CListCtrlOstrelCmpFolder::ID_ADD_TO_TREE)) << "no rows";
}

// The tree as the program hands it to the facade (an adapter over the
// control) is the one the lists' tree commands act on: Explore selects the
// row's node in it.
TEST_P(CmpFolderListTest, TheListsCommandsReachTheTreeBehindTheProgramsAdapter) {
  EXPECT_EQ(schobjui::Tree(), m_tree);
  EXPECT_EQ(schobjui::ObjectSink(), static_cast<IOstrelTreeObjectSink*>(m_tree));
  tagSides* f = Open(m_f, 0);
  CListCtrlOstrelCmpFolder* list = f->list[1];
  m_tree->SelectItem(m_g);
  Select(list, {"c"});
  ASSERT_TRUE(Enabled(list, CListCtrlOstrelCmpFolder::ID_EXPLORE));
  Command(list, CListCtrlOstrelCmpFolder::ID_EXPLORE);
  ASSERT_TRUE(PumpUntil([&] { return m_tree->GetSelection().IsOk() && m_tree->GetItemText(m_tree->GetSelection()) == "c"; },
                        kWait));
  EXPECT_EQ(m_tree->GetItemParent(m_tree->GetSelection()), m_f);
}

// A folder made with the tree's New Folder command compares what is put in
// it: it is stored with its own result-set pair, as the folders of a new
// root are, and a restart reads that pair back.
TEST_P(CmpFolderListTest, ANewFolderListsTheItemsPutInIt) {
  m_tree->SelectItem(CTreeCtrlOstrel::ItemOf(m_root));
  ASSERT_TRUE(m_tree->OnCommand(CTreeCtrlOstrel::ID_NEW_FOLDER));
  const wxTreeItemId folder = m_tree->GetSelection();
  ASSERT_EQ(m_tree->GetItemText(folder), "New Folder");
  m_tree->EndEditLabel(folder, true);
  NODE* node = NodeOf(folder);
  for (int s : {0, 1}) EXPECT_GE(node->GetRsOid(s), 0) << s;
  EXPECT_EQ(Scalar("select count(*) from ostrel_node_resultset where node_no = " +
                   std::to_string(m_tree->GetNodeNo(folder))),
            "2");
  ASSERT_NO_FATAL_FAILURE(AddTable(folder, "orders"));
  // A sub-folder moved in from another folder.
  const wxTreeItemId a = m_tree->GetLastChild(m_f);
  ASSERT_EQ(m_tree->GetItemText(a), "a");
  m_tree->CutItem(a);
  ASSERT_EQ(m_tree->Paste(node), 0) << m_hub.Dump();
  ASSERT_EQ(Stored(m_f), (V{"b", "c"}));
  tagSides* n = Open(folder, 0);
  for (int s : {0, 1}) {
    V rows = Rows(n->list[s]);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (V{"a", "orders"})) << s << m_hub.Dump();
  }
}

// The windows the tree opens for a folder and for the comparison's root, as
// the program hands them to the kinds: the folder's items on the contents
// page, the root's data types on a page of their own.
class CmpFolderViewTest : public CmpFolderListTest {
 protected:
  void TearDown() override {
    for (auto& v : m_views) v->DestroyWindow();
    m_views.clear();
    m_facades.clear();
    CmpFolderListTest::TearDown();
  }
  // The kind's window over a facade bound to the node, made in the frame;
  // the folder's items read before the window is made, as the program may
  // have read them, or once it shows.
  CWndOstrelCmpFolderFcd* OpenView(NODE* node, const SYNCID& kind, bool readFirst) {
    std::unique_ptr<COstrelCmpFolderFcd> fcd;
    if (&kind == &SYNCID::CMPDBMSROOT_FCD)
      fcd = std::make_unique<COstrelCmpDBMSRootFcd>(kind, COstrelAppFcd::Get());
    else
      fcd = std::make_unique<COstrelCmpFolderFcd>(kind, COstrelAppFcd::Get());
    EXPECT_EQ(fcd->Set(node, 0), 0) << m_hub.Dump();
    if (readFirst) {
      COstrelCmpFolder* items = fcd->GetCmpFolder();
      EXPECT_EQ(items->Retrieve(node, 0), 0) << m_hub.Dump();
      EXPECT_TRUE(PumpUntil([&] { return items->IsRetrieved() && !items->IsMainRunning(); }, kWait));
      Settle();
    }
    COstrelCmpFolderViewKinds::Register();
    const tagCmpCtors ctors = SYNCID::GetCtors(kind);
    auto* view = ctors.m_fnWnd ? dynamic_cast<CWndOstrelCmpFolderFcd*>(ctors.m_fnWnd(fcd.get())) : nullptr;
    COstrelCmpFolderViewKinds::Unregister();
    if (!view) return nullptr;
    m_facades.push_back(std::move(fcd));
    m_views.emplace_back(view);
    view->SetCreateParent(m_frame);
    EXPECT_TRUE(view->Create());
    view->SetSize(210, 0, 480, 480);
    view->Show();
    return view;
  }
  bool Idle(const std::function<bool()>& done) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return done();
        },
        30000);
  }
  static bool Handles(wxWindow* view, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(view);
    return view->ProcessWindowEvent(e);
  }
  static wxUpdateUIEvent Update(wxWindow* view, int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(view);
    view->ProcessWindowEvent(e);
    return e;
  }
  std::vector<std::unique_ptr<COstrelCmpFolderFcd>> m_facades;
  std::vector<std::unique_ptr<CWndOstrelCmpFolderFcd>> m_views;
};

TEST_P(CmpFolderViewTest, AFolderOpensOnItsItemsAndItsListsDeleteAndPasteTheStoredNodes) {
  CWndOstrelCmpFolderFcd* view = OpenView(NodeOf(m_f), SYNCID::CMPFOLDER_FCD, true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(dynamic_cast<CWndOstrelCmpDBMSRootFcd*>(view), nullptr) << "a folder has no data types";
  CWndOstrelCmpFolder* folder = view->GetWndCmpMain();
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(view->GetCurTabpg(), folder) << "the contents page shows first";
  EXPECT_EQ(view->GetCurPageItemType(), &MAIN_VIEW::Contents);
  CListCtrlOstrelCmpFolder* list[2] = {folder->GetListFolder(0), folder->GetListFolder(1)};
  ASSERT_TRUE(list[0] && list[1]);
  EXPECT_EQ(list[0]->GetId(), CWndOstrelCmpFolder::ID_LIST0);
  EXPECT_EQ(list[1]->GetId(), CWndOstrelCmpFolder::ID_LIST0 + 1);
  ASSERT_TRUE(Idle([&] { return list[0]->GetItemCount() == 3 && list[1]->GetItemCount() == 3; })) << m_hub.Dump();
  EXPECT_EQ(Rows(list[0]), (V{"b", "c", "a"}));
  for (int s : {0, 1}) {
    EXPECT_TRUE(list[s]->IsShownOnScreen()) << s;
    EXPECT_GT(list[s]->GetSubItemCount(), 0) << s;
    EXPECT_GT(list[s]->GetSize().GetWidth(), 50) << s;
  }
  EXPECT_EQ(folder->GetEmptyViewText(), "") << "the lists show";
  // Each metadata comparison of the folder has its page, made once it shows.
  for (int i = 0; i < CWndOstrelCmpFolderFcd::SLOT_COUNT; ++i) {
    const MAIN_VIEW& kind = *CWndOstrelCmpFolderFcd::GetSlotViews()[i];
    CWndOstrelBase* page = view->GetSlotView(kind);
    ASSERT_NE(page, nullptr) << kind.GetCD();
    EXPECT_EQ(&page->GetItemType(), &kind) << kind.GetCD();
    EXPECT_FALSE(page->IsCreated()) << kind.GetCD();
  }
  ASSERT_TRUE(Handles(view, CWndOstrelCmpSchObjFcd::ID_VIEW_COL));
  EXPECT_EQ(view->GetCurTabpg(), view->GetSlotView(MAIN_VIEW::Col));
  EXPECT_TRUE(view->GetSlotView(MAIN_VIEW::Col)->IsCreated());
  ASSERT_TRUE(Handles(view, CWndOstrelCmpObjAncFcd::ID_VIEW_CONTENTS));
  EXPECT_EQ(view->GetCurTabpg(), folder);
  // Only a root's window takes the data-type command.
  EXPECT_FALSE(Handles(view, CWndOstrelCmpDBMSRootFcd::ID_VIEW_DATATYPE));
  EXPECT_FALSE(Update(view, CWndOstrelCmpDBMSRootFcd::ID_VIEW_DATATYPE).GetEnabled());
  // The comparison tree synchronizes from the folder's update settings.
  EXPECT_EQ(view->GetWndCmpTree()->GetWndGridCmpUpd(), folder->GetWndGridCmpUpd());

  // Add To Tree from the view: one side, or both sides naming the same nodes.
  m_tree->SelectItem(m_g);
  // Quietly, so that one side's selection does not clear the other's.
  const auto select = [&](const char* left, const char* right) {
    for (int s : {0, 1}) list[s]->CListCtrlOstrelBase::ClearRowSelection();
    if (*left) list[0]->SelectRow(Row(list[0], left), true, false);
    if (*right) list[1]->SelectRow(Row(list[1], right), true, false);
  };
  const struct {
    const char *left, *right;
    bool enabled;
  } cases[] = {{"b", "", true}, {"", "c", true}, {"b", "c", false}, {"b", "b", true}, {"", "", false}};
  for (const auto& c : cases) {
    select(c.left, c.right);
    EXPECT_EQ(folder->OnUpdateCmd(CWndOstrelCmpFolder::ID_ADD_TO_TREE), c.enabled) << c.left << "|" << c.right;
  }
  select("b", "b");
  EXPECT_TRUE(folder->OnCmd(CWndOstrelCmpFolder::ID_ADD_TO_TREE));
  EXPECT_EQ(Stored(m_g), (V{"b"})) << "added once";
  EXPECT_EQ(Stored(m_f), (V{"b", "c", "a"}));
  m_tree->SelectItem(m_f);
  select("b", "");
  EXPECT_FALSE(folder->OnUpdateCmd(CWndOstrelCmpFolder::ID_ADD_TO_TREE)) << "not into the view's own folder";

  // Cut in the folder's window, paste in the other folder's list.
  list[1]->ClearRowSelection();
  Select(list[0], {"c"});
  ASSERT_TRUE(Enabled(list[0], CListCtrlOstrelCmpFolder::ID_CUT));
  Command(list[0], CListCtrlOstrelCmpFolder::ID_CUT);
  tagSides* g = Open(m_g, 240);
  ASSERT_TRUE(Enabled(g->list[0], CListCtrlOstrelCmpFolder::ID_PASTE));
  Command(g->list[0], CListCtrlOstrelCmpFolder::ID_PASTE);
  EXPECT_EQ(Stored(m_f), (V{"b", "a"})) << m_hub.Dump();
  EXPECT_EQ(Stored(m_g), (V{"b", "c"}));
  // Delete asks, and takes the row's node on Yes.
  Select(list[0], {"a"});
  m_boxes.clear();
  m_nAnswer = 6;
  Command(list[0], CListCtrlOstrelBase::ID_EDIT_DELETE);
  EXPECT_EQ(m_boxes, (V{"Delete item|Are you sure you want to delete item?\na"}));
  EXPECT_EQ(Stored(m_f), (V{"b"}));
}

TEST_P(CmpFolderViewTest, TheRootAddsTheDataTypesWhoseLiteralColumnsTellWhatTheyHold) {
  Pair(m_root);
  CWndOstrelCmpFolderFcd* top = OpenView(m_root, SYNCID::CMPDBMSROOT_FCD, false);
  auto* view = dynamic_cast<CWndOstrelCmpDBMSRootFcd*>(top);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCurPageItemType(), &MAIN_VIEW::Contents);
  ASSERT_NE(view->GetWndDatatype(), nullptr);
  EXPECT_FALSE(view->GetWndDatatype()->IsCreated()) << "made once it shows";
  wxUpdateUIEvent before = Update(view, CWndOstrelCmpDBMSRootFcd::ID_VIEW_DATATYPE);
  EXPECT_TRUE(before.GetEnabled());
  EXPECT_FALSE(before.GetChecked());
  ASSERT_TRUE(Handles(view, CWndOstrelCmpDBMSRootFcd::ID_VIEW_DATATYPE));
  CWndOstrelTlymatchtype* types = view->GetWndDatatype();
  EXPECT_EQ(view->GetCurTabpg(), types);
  EXPECT_TRUE(Update(view, CWndOstrelCmpDBMSRootFcd::ID_VIEW_DATATYPE).GetChecked());
  ASSERT_TRUE(types->IsCreated());
  CListCtrlOstrelTlymatchtype* list[2] = {types->GetListDatatype(0), types->GetListDatatype(1)};
  ASSERT_TRUE(list[0] && list[1]);
  EXPECT_EQ(list[1]->GetId(), CWndOstrelTlymatchtype::ID_LIST0 + 1);
  ASSERT_TRUE(Idle([&] { return list[0]->GetItemCount() > 0 && list[1]->GetItemCount() > 0; })) << m_hub.Dump();
  EXPECT_EQ(types->GetWndGridCmpUpd(), nullptr) << "the data types have no update grid";
  // The columns that hold a literal tell so, and no other column does.
  const auto tipped = [&](int s) {
    V out;
    for (int32_t c = 0; c < list[s]->GetSubItemCount(); ++c) {
      std::string tip;
      list[s]->GetHeader()->GetToolTipText(c, tip, false);
      if (tip.rfind("Literal", 0) == 0) out.push_back(list[s]->GetSubItem(c)->m_strLabel + "=" + tip.substr(0, 14));
    }
    return out;
  };
  const V literal = {"lp=Literal prefix", "ls=Literal suffix"};
  EXPECT_TRUE(Idle([&] { return tipped(0) == literal && tipped(1) == literal; }))
      << testing::PrintToString(tipped(0)) << testing::PrintToString(tipped(1));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    // The pane's title names the root's side.
    tagTitleInfo title;
    list[s]->GetTitleInfo(title);
    EXPECT_EQ(title.m_strItem, m_root->GetName(s));
    EXPECT_EQ(title.m_strLoginID, SideTr(s)->GetUserID());
  }
  // The contents page is the root's folder view.
  ASSERT_TRUE(Handles(view, CWndOstrelCmpObjAncFcd::ID_VIEW_CONTENTS));
  EXPECT_EQ(view->GetCurTabpg(), view->GetWndCmpMain());
  CListCtrlOstrelCmpFolder* items = view->GetWndCmpMain()->GetListFolder(0);
  ASSERT_TRUE(Idle([&] { return items->GetItemCount() > 0; })) << m_hub.Dump();
  const V rows = Rows(items);
  EXPECT_TRUE(Row(items, "F") >= 0 && Row(items, "G") >= 0) << testing::PrintToString(rows);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpFolderViewTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

INSTANTIATE_TEST_SUITE_P(Servers, CmpFolderListTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
