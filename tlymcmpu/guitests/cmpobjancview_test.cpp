// The schema-object comparison window of a folder on the test display, over
// the repository of each product: its comparison tree page, the item
// toolbars remembered per node (stored nodes and virtual pairs), the Item
// menu, closing with pages that ask, the scripts toolbars, and which views
// the two sides' drivers support.
#include <gtest/gtest.h>
#include <sql.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "testsupport/facadefixture.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/guitests/itemmenu.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace cmpobjancviewtest {

using View = CWndOstrelCmpObjAncFcd;
using CountingFcd = fcdtest::CountingFcd;

// A folder's facade with a real comparison tree and no main comparison.
class FolderFcd : public COstrelCmpObjAncFcd {
 public:
  explicit FolderFcd(const SYNCID& kind) : COstrelCmpObjAncFcd(kind, nullptr) {}
  COstrelCmpBase* GetCmpMain() const override { return nullptr; }
  IOstrelResultSet* GetResultSet(int) const override { return nullptr; }
  int32_t ScriptAsXML(COstrelScriptAs&, uint32_t) override { return 0; }
};

// A page of one view that may hold unsaved work: it asks on close with the
// answer the test sets, and notes when it was asked and what showed then.
class AskingPage : public CWndOstrelBase {
 public:
  AskingPage(const MAIN_VIEW& type, std::vector<std::string>& journal, View* view)
      : m_type(type), m_j(journal), m_pView(view) {}
  const MAIN_VIEW& GetItemType() const override { return m_type; }
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}
  bool IsCloseQueryPrompt() override { return m_bPrompt; }
  int CloseQuery() override {
    m_j.push_back(std::string(m_type.GetDisplayName()) + (m_pView->GetCurrent() == this ? " shown" : " hidden"));
    return m_nAnswer;
  }
  const MAIN_VIEW& m_type;
  std::vector<std::string>& m_j;
  View* m_pView;
  bool m_bPrompt = false;
  int m_nAnswer = 0;
};

class CmpObjAncViewTest : public fcdtest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    COstrelCmpObjAncFcd::SetTreeMaker(
        [](COstrelCmpObjAncFcd* owner) -> COstrelBase* { return new COstrelCmpTree(owner, nullptr); });
    m_root = NewFcd();
    m_folder = Node(NODETYPE::COMPARISON_FOLDER, "folder", 7000 + ++s_nNode);
    m_folder->SetRsOid(0, 1);
    m_folder->SetRsOid(1, 2);
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return 1;
    });
  }
  void TearDown() override {
    Close();
    plt::SetMessageBoxHandler(nullptr);
    View::SetScriptPageMaker(nullptr);
    m_frame.reset();
    for (auto& f : m_facades) {
      if (auto* tree = dynamic_cast<COstrelCmpTree*>(f->GetCmpTree())) tree->StopThreadsWait();
      f->Set(nullptr, 0);
    }
    m_facades.clear();
    for (NODE* n : m_nodes) n->ExchangeRef(0);
    COstrelCmpObjAncFcd::SetTreeMaker(nullptr);
    FacadeTest::TearDown();
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
  }
  NODE* Node(const NODETYPE& type, const std::string& name, int32_t no) {
    NODE* n = new NODE(type);
    n->SetNodeNoField(no);
    n->SetNodeName(name);
    n->AcquireFcd(m_root);
    // The test's own use: the facades' uses come and go.
    n->ExchangeRef(1);
    m_nodes.push_back(n);
    return n;
  }
  // A virtual table pair below the folder, of result sets rs0 and rs1.
  NODE* VirtualPair(int32_t rs0, int32_t rs1) {
    NODE* n = VirtualNode(m_root, "t" + std::to_string(rs0));
    n->SetParentNode(m_folder);
    n->SetRsOid(0, rs0);
    n->SetRsOid(1, rs1);
    n->ExchangeRef(1);
    return n;
  }
  // Opens the window of the kind on the node, shown in a frame of its own.
  View* Open(NODE* node, const SYNCID& kind = SYNCID::CMPFOLDER_FCD) {
    Close();
    m_facades.push_back(std::make_unique<FolderFcd>(kind));
    FolderFcd* fcd = m_facades.back().get();
    fcd->Set(node, 0);
    if (!m_frame) m_frame = std::make_unique<uitest::Frame>(wxSize(900, 360));
    m_view = std::make_unique<View>(fcd);
    m_view->SetCreateParent(m_frame->panel());
    if (!m_view->Create()) return nullptr;
    m_view->SetSize(0, 0, 900, 360);
    m_view->Show();
    PumpUntil([&] { return m_view->IsShownOnScreen(); }, uitest::kWait);
    return m_view.get();
  }
  void Close() {
    if (!m_view) return;
    m_view->DestroyWindow();
    m_view.reset();
    PumpOnce();
  }
  // Runs a command of the window as its menu item or button would.
  void Command(int id) {
    wxCommandEvent cmd(wxEVT_MENU, id);
    cmd.SetEventObject(m_view.get());
    m_view->ProcessWindowEvent(cmd);
  }
  wxUpdateUIEvent Update(int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(m_view.get());
    m_view->ProcessWindowEvent(update);
    return update;
  }
  int NodeRows(const std::string& toolbar = "") {
    return Count("ostrel_node_toolbar where node_no = " + std::to_string(m_folder->GetNodeNo()) +
                 (toolbar.empty() ? "" : " and toolbar_cd = '" + toolbar + "'"));
  }
  int VirtualRows(int32_t oid, int32_t other) {
    return Count("ostrel_virtual_node_toolbar where parent_node_no = " + std::to_string(m_folder->GetNodeNo()) +
                 " and object_oid = " + std::to_string(oid) + " and object_oid_other = " + std::to_string(other));
  }
  // The toolbars the kind offers besides its default one that are shown.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    View::ToolbarTypes offered;
    m_view->GetToolbarTypes(offered);
    for (const TOOLBARTYPE_CMP* type : offered)
      if (type->IsNot(m_view->GetDfltToolbarType()) && m_view->HasToolbar(*type)) out.push_back(type->GetCD());
    return out;
  }
  // Script pages that ask on close, made by the window as its script pages.
  void AskingScriptPages() {
    View::SetScriptPageMaker([this](View* view, int side, uint32_t flags) -> CWndOstrelTabpg* {
      EXPECT_EQ(flags, View::SCRIPT_PAGE_FLAGS | uint32_t(side));
      return new AskingPage(MAIN_VIEW::GetScripts(uint32_t(side)), m_journal, view);
    });
  }
  AskingPage* Script(int side) { return static_cast<AskingPage*>(m_view->GetScriptPage(side)); }

  static inline int s_nNode = 0;
  CountingFcd* m_root = nullptr;
  NODE* m_folder = nullptr;
  std::vector<std::unique_ptr<FolderFcd>> m_facades;
  std::unique_ptr<uitest::Frame> m_frame;
  std::unique_ptr<View> m_view;
  std::vector<std::string> m_boxes;
  std::vector<std::string> m_journal;
};

TEST_P(CmpObjAncViewTest, AFolderOpensOnItsComparisonTreePageAndTheKindRegistersTheWindow) {
  COstrelCmpViewKinds::Register();
  tagCmpCtors ctors = SYNCID::GetCtors(SYNCID::CMPFOLDER_FCD);
  ASSERT_TRUE(ctors.m_fnWnd);
  m_facades.push_back(std::make_unique<FolderFcd>(SYNCID::CMPFOLDER_FCD));
  std::unique_ptr<IOstrelItemWnd> made(ctors.m_fnWnd(m_facades.back().get()));
  EXPECT_NE(dynamic_cast<View*>(made.get()), nullptr);
  made.reset();
  COstrelCmpViewKinds::Unregister();

  View* view = Open(m_folder);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetWndCmpTree(), nullptr);
  EXPECT_EQ(view->GetCurTabpg(), view->GetWndCmpTree());
  EXPECT_TRUE(view->GetWndCmpTree()->IsShownOnScreen());
  EXPECT_EQ(&view->GetItemType(), &MAIN_VIEW::Items);
  EXPECT_EQ(view->GetTitle(), "Items");
  EXPECT_TRUE(view->IsWndbase(view->GetWndCmpTree()));
  EXPECT_EQ(view->GetSearchTargetList(), std::vector<wxWindow*>{view->GetWndCmpTree()});
  // The comparison tree page sits below the toolbar band, as wide as the view.
  const wxRect page = view->GetWndCmpTree()->GetRect();
  EXPECT_GT(page.y, 0);
  EXPECT_EQ(page.width, 900);
  // Without script pages the scripts commands have nothing to show.
  EXPECT_FALSE(Update(View::ID_VIEW_SCRIPTS0).GetEnabled());
  EXPECT_TRUE(Update(View::ID_VIEW_CMPTREE).GetEnabled());
  EXPECT_FALSE(Update(View::ID_VIEW_CONTENTS).GetEnabled());
  // A view without a page cannot be chosen.
  EXPECT_FALSE(Update(int(MAIN_VIEW::Col.GetCmdID())).GetEnabled());
}

TEST_P(CmpObjAncViewTest, AToggledToolbarIsOneRowOfTheNodeAndToggledTwiceNone) {
  ASSERT_NE(Open(m_folder), nullptr);
  // A node with no rows shows none of its kind's toolbars but the default
  // one, which holds the first view (the kind lists it among its rows).
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpFolder));
  Command(View::ID_TOOLBAR_FKOUT);
  EXPECT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpTableFKOut));
  EXPECT_EQ(NodeRows("TBCTFKOU"), 1);
  EXPECT_EQ(CountCommitted("ostrel_node_toolbar where sync_cd = 'CMPFLDR' and node_no = " +
                           std::to_string(m_folder->GetNodeNo())),
            1);
  Command(View::ID_TOOLBAR_ITEMS);
  EXPECT_EQ(NodeRows(), 2);
  // Opened again, the node's toolbars come back from the repository.
  ASSERT_NE(Open(m_folder), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"TBCTFKOU", "TBCPITMI"}));
  const wxUpdateUIEvent items = Update(View::ID_TOOLBAR_ITEMS);
  EXPECT_TRUE(items.GetChecked());
  EXPECT_TRUE(items.GetEnabled());
  EXPECT_EQ(items.GetText(), "Items");
  Command(View::ID_TOOLBAR_FKOUT);
  Command(View::ID_TOOLBAR_ITEMS);
  EXPECT_EQ(NodeRows(), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  // The comparison items follow their toolbar.
  auto* tree = dynamic_cast<COstrelCmpTree*>(m_view->GetCmpObjAncFcd()->GetCmpTree());
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(tree->IsEnabled());
  Command(View::ID_VIEW_CMPTREE);
  EXPECT_TRUE(tree->IsEnabled());
  EXPECT_EQ(NodeRows("TBCPITMI"), 1);
  // A toolbar the kind does not offer is neither stored nor enabled.
  ASSERT_NE(Open(m_folder, SYNCID::CMPPROC_FCD), nullptr);
  EXPECT_FALSE(Update(View::ID_TOOLBAR_FKOUT).GetEnabled());
}

TEST_P(CmpObjAncViewTest, AToggleTheRepositoryRefusesStaysInTheWindowAndTheRefusalShows) {
  for (const std::string& sql : fcdtest::RefuseTrigger(GetParam(), "tb_refuse", "ostrel_node_toolbar", "insert", "1 = 1"))
    Exec(sql);
  ASSERT_NE(Open(m_folder), nullptr);
  EXPECT_EQ(m_view->OnViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv), View::TOGGLE_FAILED);
  EXPECT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpTablePriv));
  EXPECT_EQ(CountCommitted("ostrel_node_toolbar"), 0);
  // The repository's refusal shows, in the table's own report.
  EXPECT_FALSE(m_boxes.empty());
  m_boxes.clear();
  // The repository is usable afterwards: the refusal was rolled back. The
  // hide finds no row to delete, the show stores one.
  Exec(fcdtest::DropTrigger(GetParam(), "tb_refuse", "ostrel_node_toolbar"));
  EXPECT_EQ(m_view->OnViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv), View::TOGGLE_STORED);
  EXPECT_EQ(m_view->OnViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv), View::TOGGLE_STORED);
  EXPECT_EQ(NodeRows("TBCTPIV"), 1);
  // A node that is not stored keeps its choices in the window.
  NODE* unsaved = Node(NODETYPE::COMPARISON_FOLDER, "unsaved", -1);
  ASSERT_NE(Open(unsaved), nullptr);
  EXPECT_EQ(m_view->OnViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv), View::TOGGLE_WINDOW_ONLY);
  EXPECT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpTablePriv));
}

TEST_P(CmpObjAncViewTest, AVirtualPairsToolbarIsStoredForTheMirroredPairToo) {
  NODE* pair = VirtualPair(31, 32);
  ASSERT_NE(Open(pair), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  Command(View::ID_TOOLBAR_PRIV);
  EXPECT_EQ(VirtualRows(31, 32), 1);
  EXPECT_EQ(VirtualRows(32, 31), 1);
  // The same objects the other way round show the choice.
  ASSERT_NE(Open(VirtualPair(32, 31)), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"TBCTPIV"});
  Command(View::ID_TOOLBAR_PRIV);
  EXPECT_EQ(VirtualRows(31, 32), 0);
  EXPECT_EQ(VirtualRows(32, 31), 0);
  ASSERT_NE(Open(pair), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_P(CmpObjAncViewTest, TheItemMenuNumbersTheFirstEightViewsAndNamesTheNode) {
  ASSERT_NE(Open(m_folder), nullptr);
  cmpviewtest::ItemMenu menu(m_frame->frame());
  const std::vector<std::string> texts = menu.Fill(m_view.get());
  // A table's views, then the procedure's.
  std::vector<std::string> views = cmpviewtest::ItemMenu::TableViews();
  // The ninth view and later ones have no shortcut.
  views.insert(views.end(), {"Procedure co&lumn", "-"});
  const std::vector<std::string> expected = cmpviewtest::ItemMenu::WithTail(views);
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(menu.Title(), "&folder");
  // Built again, the views are there once.
  EXPECT_EQ(menu.Fill(m_view.get()), expected);
}

TEST_P(CmpObjAncViewTest, NumberedViewsLandingOnTheTreeOrAScriptDoNothingAndOthersShowTheirToolbar) {
  AskingScriptPages();
  ASSERT_NE(Open(m_folder), nullptr);
  Command(View::ID_VIEW_SCRIPTS1);
  ASSERT_EQ(&m_view->GetItemType(), &MAIN_VIEW::Scripts1);
  // Ctrl+Shift+n by position over the kind's views: 11 is Items, 12 Scripts 1.
  ASSERT_EQ(m_view->GetItemTypeFromAccelCode(11, false), &MAIN_VIEW::Items);
  ASSERT_EQ(m_view->GetItemTypeFromAccelCode(12, false), &MAIN_VIEW::Scripts0);
  const std::vector<std::string> before = Shown();
  m_view->OnItemView(11);
  m_view->OnItemView(12);
  EXPECT_EQ(&m_view->GetItemType(), &MAIN_VIEW::Scripts1);
  EXPECT_EQ(Shown(), before);
  // The 8th, Exported foreign key, shows its toolbar (not stored).
  Command(View::ID_ITEM_VIEW_1 + 7);
  EXPECT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpTableFKOut));
  EXPECT_EQ(NodeRows("TBCTFKOU"), 0);
  // Back goes to the view shown before.
  Command(View::ID_VIEW_CMPTREE);
  Command(View::ID_VIEW_BACK);
  EXPECT_EQ(&m_view->GetItemType(), &MAIN_VIEW::Scripts1);
  Command(View::ID_VIEW_FORWARD);
  EXPECT_EQ(&m_view->GetItemType(), &MAIN_VIEW::Items);
}

TEST_P(CmpObjAncViewTest, ClosingAsksTheCurrentPageFirstThenTheOthersInPageOrderEachShown) {
  AskingScriptPages();
  ASSERT_NE(Open(m_folder), nullptr);
  Command(View::ID_VIEW_SCRIPTS1);
  Command(View::ID_VIEW_SCRIPTS0);
  Command(View::ID_VIEW_CMPTREE);
  Script(0)->m_bPrompt = Script(1)->m_bPrompt = true;
  EXPECT_TRUE(m_view->IsCloseQueryPrompt());
  Command(View::ID_VIEW_SCRIPTS1);
  EXPECT_EQ(m_view->CloseQuery(), 0);
  EXPECT_EQ(m_journal, (std::vector<std::string>{"Scripts 2 shown", "Scripts 1 shown"}));
  // Scripts 1 is current now; a refusal of the other ends the round.
  m_journal.clear();
  Script(1)->m_nAnswer = 2;
  EXPECT_EQ(m_view->CloseQuery(), 2);
  EXPECT_EQ(m_journal, (std::vector<std::string>{"Scripts 1 shown", "Scripts 2 shown"}));
  m_journal.clear();
  EXPECT_EQ(m_view->CloseQuery(), 2);
  EXPECT_EQ(m_journal, std::vector<std::string>{"Scripts 2 shown"});
}

TEST_P(CmpObjAncViewTest, HidingAScriptsToolbarAsksItsPageAndACancelKeepsTheToolbar) {
  AskingScriptPages();
  ASSERT_NE(Open(m_folder), nullptr);
  Command(View::ID_VIEW_SCRIPTS0);
  Command(View::ID_VIEW_CMPTREE);
  ASSERT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpScripts0));
  EXPECT_EQ(NodeRows("TBCSCPT0"), 1);
  Script(0)->m_bPrompt = true;
  Script(0)->m_nAnswer = 2;
  Command(View::ID_TOOLBAR_SCRIPTS0);
  EXPECT_TRUE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpScripts0));
  EXPECT_EQ(NodeRows("TBCSCPT0"), 1);
  // The page showed before it asked.
  EXPECT_EQ(m_journal, std::vector<std::string>{"Scripts 1 shown"});
  Script(0)->m_nAnswer = 0;
  Command(View::ID_TOOLBAR_SCRIPTS0);
  EXPECT_FALSE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpScripts0));
  EXPECT_EQ(NodeRows("TBCSCPT0"), 0);
  // Its page went with it: a folder has no Contents, the comparison tree shows.
  EXPECT_EQ(&m_view->GetItemType(), &MAIN_VIEW::Items);
  EXPECT_FALSE(Script(0)->IsShown());
  // Close View hides the current view's toolbar; the default one stays.
  Command(View::ID_VIEW_SCRIPTS1);
  const wxUpdateUIEvent close = Update(View::ID_CLOSE_VIEW_TOOLBAR);
  EXPECT_EQ(close.GetText(), "Close Scripts 2 View\tCtrl+Shift+Q");
  EXPECT_TRUE(close.GetEnabled());
  Command(View::ID_CLOSE_VIEW_TOOLBAR);
  EXPECT_FALSE(m_view->HasToolbar(TOOLBARTYPE_CMP::CmpScripts1));
}

TEST_P(CmpObjAncViewTest, TheSameObjectOnBothSidesDisablesTheFirstSidesScriptsOnly) {
  AskingScriptPages();
  NODE* same = VirtualPair(41, 41);
  ASSERT_NE(Open(same), nullptr);
  EXPECT_FALSE(Update(View::ID_VIEW_SCRIPTS0).GetEnabled());
  EXPECT_TRUE(Update(View::ID_VIEW_SCRIPTS1).GetEnabled());
  ASSERT_NE(Open(VirtualPair(41, 42)), nullptr);
  EXPECT_TRUE(Update(View::ID_VIEW_SCRIPTS0).GetEnabled());
}

// Whether a side's driver offers an ODBC function, asked of the driver
// itself on a connection of the test's own.
bool DriverOffers(const std::string& conn, uint16_t function) {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  SQLUSMALLINT offered = SQL_FALSE;
  std::string text = conn;
  if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                     nullptr, SQL_DRIVER_NOPROMPT))) {
    SQLGetFunctions(dbc, function, &offered);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return offered == SQL_TRUE;
}

// A page of the exported-keys or permissions view, for the toolbars' states.
class PlainPage : public CWndOstrelBase {
 public:
  explicit PlainPage(const MAIN_VIEW& type) : m_type(type) {}
  const MAIN_VIEW& GetItemType() const override { return m_type; }
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}
  const MAIN_VIEW& m_type;
};

TEST_P(CmpObjAncViewTest, ViewsOfAFunctionNeitherDriverOffersAreDisabled) {
  ASSERT_NE(Open(m_folder), nullptr);
  PlainPage fkOut(MAIN_VIEW::FKOut), priv(MAIN_VIEW::Priv);
  m_view->SetItemTabpg(&fkOut, 0x1);
  m_view->SetItemTabpg(&priv, 0x1);
  struct Case {
    const MAIN_VIEW* view;
    int toolbar;
  } cases[] = {{&MAIN_VIEW::FKOut, View::ID_TOOLBAR_FKOUT}, {&MAIN_VIEW::Priv, View::ID_TOOLBAR_PRIV}};
  for (const Case& c : cases) {
    const uint16_t fn = c.view->GetFunctionID();
    const bool offered[2] = {DriverOffers(m_sideConn[0], fn), DriverOffers(m_sideConn[1], fn)};
    SCOPED_TRACE(std::string(c.view->GetDisplayName()) + " " + std::to_string(offered[0]) + std::to_string(offered[1]));
    EXPECT_EQ(m_view->IsEitherSupported(*c.view), offered[0] || offered[1]);
    EXPECT_EQ(m_view->IsBothNotSupported(*c.view), !offered[0] && !offered[1]);
    EXPECT_EQ(Update(c.toolbar).GetEnabled(), offered[0] || offered[1]);
  }
  // The views every product has are always supported, never "both not".
  EXPECT_TRUE(m_view->IsEitherSupported(MAIN_VIEW::Items));
  EXPECT_FALSE(m_view->IsBothNotSupported(MAIN_VIEW::Col));
  m_view->RemoveItem(m_view->GetIndex(&priv));
  m_view->RemoveItem(m_view->GetIndex(&fkOut));
  // Without the view's page the toolbar is not offered at all.
  EXPECT_FALSE(Update(View::ID_TOOLBAR_PRIV).GetEnabled());
}

TEST_P(CmpObjAncViewTest, AnAttentionNoticeWithoutAPaneGoesNowhereAndATitleNeedsAPage) {
  auto* fcd = new FolderFcd(SYNCID::CMPFOLDER_FCD);
  m_facades.emplace_back(fcd);
  View view(fcd);
  EXPECT_EQ(view.GetTitle(), "");
  EXPECT_EQ(view.OnRequireAttention(tagTabAttention{}), -1);
  EXPECT_EQ(view.OnResetAttention(tagTabAttention{}), -1);
  EXPECT_EQ(&view.GetItemType(), &MAIN_VIEW::Contents);
  EXPECT_FALSE(view.IsEffectivelySet(m_folder));
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpObjAncViewTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace cmpobjancviewtest
