// An object-list view on the test display over a real table list (two
// SQLite files, and PostgreSQL against MariaDB): two tables on both sides,
// one on each side alone. The Script As submenu offers only what the
// repository scripts for the pane's own data source, object rows are selected
// on both sides at once, a script-as result opens its dialog only when it
// succeeded (and may update only where the side allows it), and a sort that
// did not end well leaves the folder's order alone.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "tlymcobu/guitests/schobjwindows.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/facadefixture.h"
#include "testsupport/uitest.h"
#include "tlymcobu/guitests/schobjsides.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymmn/workspace/treecontent.h"
#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"
#include "tlymcobu/cmplist/ostrelsvccmprowselectschobj.h"
#include "tlymcobu/view/wndostrelcmpschobj.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"
#include "tlymcomu/types/toolbartype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/tabs/dialogostrelscriptas.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymmn/workspace/node.h"

namespace schobjlsguitest {

using tlytest::ServerKind;

using ObjectTree = schobjtest::ObjectTree;

// The list pane with the Script As entries the test gives it.
class LsList : public CListCtrlOstrelCmpSchObjLs {
 public:
  using CListCtrlOstrelCmpSchObjLs::CListCtrlOstrelCmpSchObjLs;
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override {
    items = m_vItems;
    return items.size();
  }
  bool IsScriptAsTextSelection() override { return false; }
  int32_t GetScriptAsItemCount() override { return int32_t(GetSelectedCount()); }
  // What the comparison list's own preparation makes of the menu.
  void PrepareAsDataList(wxMenu* menu) { CListCtrlOstrelCmpDBObj::OnPrePopupMenu(menu); }
  std::vector<tagScriptAsMenuItem> m_vItems;
};

class LsView : public CWndOstrelCmpSchObjLs {
 public:
  LsView(COstrelCmpTableLs* cmp, COstrelCmpObjAncFcd* top) : CWndOstrelCmpSchObjLs(cmp, top) {}
  CListCtrlOstrelCmpSchObjLs* GetListCtrl(int side) const override {
    return dynamic_cast<CListCtrlOstrelCmpSchObjLs*>(GetList(side));
  }
  LsList* Ls(int side) const { return static_cast<LsList*>(GetListCtrl(side)); }

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override {
    return new LsList(this, GetCmpSchObjLs()->GetDoCmpSchObjLs(side), uint32_t(side));
  }
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override { return new CHeaderCtrlCmpSchObjLs(list); }
};

// A script-as engine of one side that says when it goes.
class Engine : public COstrelScriptAs, public IOstrelScriptAsXMLDoc {
 public:
  Engine(int side, bool* gone) : m_nSide(side), m_pGone(gone) {}
  ~Engine() override { *m_pGone = true; }
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  int GetScriptSide() const override { return m_nSide; }
  const OBJECTTYPE& GetScriptObjectType() const override { return OBJECTTYPE::TABLE; }
  std::ostream& GetXMLStream() override { return m_os; }

 private:
  int m_nSide;
  bool* m_pGone;
  std::ostringstream m_os;
};

using Dialog = schobjtest::ScriptAsWindow;
using schobjtest::Labels;

class SchObjLsTest : public schobjsides::StoredPairs<fcdtest::FacadeTest> {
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
    // Tables are scripted for side 0's product only (and SQLite's on both
    // sides): read before anything asks the repository.
    // The shipped table templates go: only the one below is offered.
    Exec("delete from ostrel_dbms_object where object_type_cd = 'TABLE' and sql_type_cd = 'CRT'");
    Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values "
         "('" + std::string(Product(0) == ServerKind::SQLite ? "SQLITE" : "PG") + "', 'TABLE', 'CRT', 'create')");
    if (Product(1) == ServerKind::MariaDB) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_tag = tlytest::UniqueName("sl");
    for (int s : {0, 1})
      if (Product(s) == ServerKind::PostgreSQL) {
        m_schema[s] = m_tag + "_s";
        ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema[s])) << m_side[s].LastError();
      }
    for (int s : {0, 1})
      for (const char* t : {"a", "b"}) Table(s, t);
    Table(0, "only0");
    Table(1, "only1");
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return 1;
    });
    OpenList();
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(nullptr);
    CloseView();
    m_tree.reset();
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
  void Table(int s, const std::string& name) {
    const std::string q = m_schema[s].empty() ? N(name) : m_schema[s] + "." + N(name);
    ASSERT_TRUE(m_side[s].Exec("create table " + q + " (k integer not null primary key, v varchar(20))"))
        << m_side[s].LastError();
    if (Product(s) != ServerKind::PostgreSQL) m_drops[s].push_back("drop table " + N(name));
  }
  // A node of the objects of that name (or pattern) on both sides, stored
  // with its comparison row as the tree stores a pair, under the root.
  NODE* StoredPair(const RSTYPE& type, const char* rsType, const std::string& name) {
    const tagSchemObject objects[2] = {tagSchemObject("", m_schema[0], name), tagSchemObject("", m_schema[1], name)};
    return PairNode(m_root, objects, type, type, rsType);
  }
  // The list of the test's tables compared and put into a tree, as opening the node does.
  void OpenList() {
    m_root = NewFcd();
    m_list = StoredPair(RSTYPE::TABLELS, "TABLELS", m_tag + "%");
    m_fcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), m_list);
    m_items.emplace_back(m_fcd);
    ASSERT_EQ(m_fcd->Set(m_list, 0), 0);
    for (int s : {0, 1}) {
      m_fcd->GetCmpTableLs()->GetDoCmpTableLs(s)->SetTableType("TABLE", true);
      m_fcd->GetCmpTableLs()->GetDoCmpTableLs(s)->SetTableType("VIEW", false);
    }
    ASSERT_EQ(m_fcd->GetCmpTableLs()->Retrieve(m_list, 0), 0);
    ASSERT_EQ(m_fcd->GetCmpTableLs()->GetItemCountBase(), 4u);
    m_tree = std::make_unique<ObjectTree>();
    static int item = 0;
    m_fcd->GetCmpTableLs()->PopulateTree(*m_tree, &item, nullptr, nullptr);
  }
  bool OpenView() { return OpenViewOn(m_fcd->GetCmpTableLs(), m_fcd, 4); }
  // The view of a list of the test's facade, shown, both lists at that many rows.
  bool OpenViewOn(COstrelCmpTableLs* ls, COstrelCmpObjAncFcd* top, int32_t rows) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(800, 500);
    m_view = std::make_unique<LsView>(ls, top);
    if (!m_view->CreateOnDemand(m_frame, wxRect(0, 0, 800, 500))) return false;
    m_frame->Show();
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return m_frame->IsShownOnScreen() && m_view->Ls(0)->GetItemCount() == rows &&
                 m_view->Ls(1)->GetItemCount() == rows;
        },
        30000);
  }
  void CloseView() {
    if (m_view) m_view->DestroyWindow();
    m_view.reset();
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
  }
  // The list row showing the object of that name.
  int32_t Row(const std::string& suffix) {
    COstrelCmpTableLs* ls = m_fcd->GetCmpTableLs();
    for (int32_t r = 0; r < m_view->Ls(0)->GetItemCount(); ++r)
      for (int s : {0, 1}) {
        const int64_t row = ls->GetResultSetRowID(s, uint64_t(r));
        std::string name;
        CDOstrelCmpTableLs* d = ls->GetDoCmpTableLs(s);
        if (row >= 0) d->GetItemStringT(name, row, d->GetColNumObjectName());
        if (name == N(suffix)) return r;
      }
    return -1;
  }
  std::vector<int32_t> Selected(int side) {
    std::vector<int32_t> rows;
    m_view->Ls(side)->GetSelectedItems(rows);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  bool Ready() { return !HasFatalFailure() && !IsSkipped() && m_fcd; }

  tlytest::OdbcConn m_side[2];
  std::string m_tag, m_schema[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
  std::vector<std::string> m_boxes;
  NODE* m_list = nullptr;
  fcdtest::CountingFcd* m_root = nullptr;
  COstrelCmpTableLsFcd* m_fcd = nullptr;
  std::unique_ptr<ObjectTree> m_tree;
  wxFrame* m_frame = nullptr;
  std::unique_ptr<LsView> m_view;
};


TEST_P(SchObjLsTest, ScriptAsListsOnlyWhatTheSidesRepositoryScriptsWithoutStraySeparators) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  const auto entry = [](const OBJECTTYPE& o, const SQLTYPE& s, int id, const char* text) {
    return tagScriptAsMenuItem(o, s, id, text);
  };
  const std::vector<tagScriptAsMenuItem> entries = {
      tagScriptAsMenuItem::Separator(),
      entry(OBJECTTYPE::NONE, SQLTYPE::None, 2001, "XML"),
      tagScriptAsMenuItem::Separator(),
      tagScriptAsMenuItem::Separator(),
      entry(OBJECTTYPE::TABLE, SQLTYPE::Create, 2002, "Create"),
      entry(OBJECTTYPE::TABLE, SQLTYPE::Drop, 2003, "Drop"),
      tagScriptAsMenuItem::Separator(),
      entry(OBJECTTYPE::VIEW, SQLTYPE::Create, 2004, "View Create"),
      tagScriptAsMenuItem::Separator(),
  };
  for (int s : {0, 1}) {
    LsList* list = m_view->Ls(s);
    list->m_vItems = entries;
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
    ASSERT_TRUE(menu);
    SetPopupMenu(menu.get(), true);
    list->OnPrePopupMenu(menu.get());
    // The submenu stands where Copy stood, a separator between them.
    const int copyAt = GetMenuItemPosition(menu.get(), CListCtrlOstrelCmpSchObjBase::ID_COPY);
    ASSERT_GE(copyAt, 2);
    wxMenuItem* item = menu->FindItemByPosition(size_t(copyAt - 2));
    ASSERT_TRUE(item->IsSubMenu()) << s;
    EXPECT_EQ(item->GetItemLabel().ToStdString().rfind("&Script ", 0), 0u) << item->GetItemLabel();
    EXPECT_TRUE(menu->FindItemByPosition(size_t(copyAt - 1))->IsSeparator());
    const bool scripted = s == 0 || Product(1) == ServerKind::SQLite;
    const std::vector<std::string> expected =
        scripted ? std::vector<std::string>{"XML", "-", "Create", "-"} : std::vector<std::string>{"XML", "-"};
    EXPECT_EQ(Labels(*item->GetSubMenu()), expected) << "side " << s;
  }
  // A list that scripts nothing shows no submenu and no separator for it.
  LsList* list = m_view->Ls(0);
  list->m_vItems.clear();
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
  std::unique_ptr<wxMenu> plain = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
  list->PrepareAsDataList(plain.get());
  list->OnPrePopupMenu(menu.get());
  EXPECT_EQ(Labels(*menu), Labels(*plain));
}

// Each side's list is the schema-object list of its view: it answers with
// that view and the view's object-comparison facade, shows the side's own
// row store of the comparison (the other side's names never), and pairs
// with the other side's list.
TEST_P(SchObjLsTest, EachSideListIsBoundToItsViewItsFacadeAndItsSidesRows) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  COstrelCmpTableLs* ls = m_fcd->GetCmpTableLs();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CListCtrlOstrelCmpDBObj& list = *m_view->Ls(s);
    EXPECT_EQ(list.GetWndCmpDBObj(), static_cast<CWndOstrelCmpDBObj*>(m_view.get()));
    EXPECT_EQ(list.GetCmpObjAncFcd(), static_cast<COstrelCmpObjAncFcd*>(m_fcd));
    CDOstrelCmpTableLs* rows = ls->GetDoCmpTableLs(s);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(list.GetDo(), static_cast<CDOstrelCmp<TDOstrelCmpDyn>*>(rows));
    EXPECT_EQ(list.GetOtherListCtrl(), static_cast<CListCtrlOstrelCmpBase*>(m_view->Ls(1 - s)));
    EXPECT_EQ(list.CListCtrlOstrelCmpDBObj::GetMenuResourceID(), CListCtrlOstrelCmpDyn::MENU_CMP_LIST);
    // The names behind the list's rows, in the store the list shows.
    std::vector<std::string> names;
    for (int32_t r = 0; r < list.GetItemCount(); ++r) {
      const int64_t row = ls->GetResultSetRowID(s, uint64_t(r));
      if (row < 0) continue;
      std::string name;
      rows->GetItemStringT(name, row, rows->GetColNumObjectName());
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {N("a"), N("b"), N(s == 0 ? "only0" : "only1")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST_P(SchObjLsTest, ObjectRowsAreSelectedOnBothSidesWhereBothHaveThem) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  const int32_t a = Row("a"), b = Row("b"), only0 = Row("only0"), only1 = Row("only1");
  ASSERT_TRUE(a >= 0 && b >= 0 && only0 >= 0 && only1 >= 0);
  // One matched row follows on the other side.
  m_view->Ls(0)->SelectRow(a, true, true);
  EXPECT_EQ(Selected(1), std::vector<int32_t>{a});
  // A selection begun on side 1 drops side 0's rows first.
  m_view->Ls(1)->SelectRow(b, true, true);
  EXPECT_EQ(Selected(0), std::vector<int32_t>{b});
  m_view->Ls(0)->ClearRowSelection();
  EXPECT_TRUE(Selected(0).empty() && Selected(1).empty());
  // A row that side lacks is never selected there, nor mirrored into the side that lacks it.
  m_view->Ls(1)->SelectRow(only0, true, true);
  EXPECT_TRUE(Selected(1).empty());
  m_view->Ls(0)->SelectRow(only0, true, true);
  EXPECT_EQ(Selected(0), std::vector<int32_t>{only0});
  EXPECT_TRUE(Selected(1).empty());
  // All rows: only the pairs both sides have stay selected, on both sides.
  m_view->Ls(0)->SelectRow(-1, true, true);
  std::vector<int32_t> both = {a, b};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(Selected(0), both);
  EXPECT_EQ(Selected(1), both);
}

TEST_P(SchObjLsTest, TheDataRowServiceOffersRowsThatCanStillBeSynchronized) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  // The table-data lists' service over these lists: a pair that is the same
  // has nothing to synchronize; a row new on its side has.
  COstrelSvcCmpRowSelectData service0(*m_view->Ls(0)), service1(*m_view->Ls(1));
  const tagSelectInfo single;
  const int32_t a = Row("a"), only0 = Row("only0"), only1 = Row("only1");
  ASSERT_TRUE(m_fcd->GetCmpTableLs()->IsItemSame(uint64_t(a)));
  EXPECT_FALSE(service0.IsSelectable(*m_view->Ls(0), uint32_t(a), single));
  EXPECT_TRUE(service0.IsSelectable(*m_view->Ls(0), uint32_t(only0), single));
  EXPECT_TRUE(service1.IsSelectable(*m_view->Ls(1), uint32_t(only1), single));
  // Beyond the rows there is nothing to select.
  EXPECT_FALSE(service0.IsSelectable(*m_view->Ls(0), 99, single));
}

TEST_P(SchObjLsTest, IgnoreObjectFollowsTheReferenceNodeOfTheSelection) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  LsList* list = m_view->Ls(0);
  COstrelCmpTableLs* ls = m_fcd->GetCmpTableLs();
  const int32_t a = Row("a"), b = Row("b");
  NODE* nodeA = ls->GetCmpResultNodeFromItem(uint64_t(a));
  NODE* nodeB = ls->GetCmpResultNodeFromItem(uint64_t(b));
  ASSERT_TRUE(nodeA && nodeB && nodeA->IsSchemaObject());
  const auto text = [&] {
    wxUpdateUIEvent e(CListCtrlOstrelCmpSchObjNode::ID_IGNORE_OBJECT);
    e.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(e);
    return std::make_pair(e.GetEnabled(), e.GetText().ToStdString());
  };
  const auto run = [&] {
    wxCommandEvent e(wxEVT_MENU, CListCtrlOstrelCmpSchObjNode::ID_IGNORE_OBJECT);
    e.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(e);
  };
  EXPECT_FALSE(text().first) << "nothing selected";
  // One object: ignored, then the command offers to take the mark off.
  list->SelectRow(b, true, false);
  EXPECT_EQ(text(), std::make_pair(true, std::string("&Ignore Object")));
  run();
  EXPECT_TRUE(nodeB->IsObjectIgnore());
  EXPECT_FALSE(nodeA->IsObjectIgnore());
  EXPECT_EQ(text().second, "&Unignore Object");
  // Both selected: the first selected node is the reference, and both follow it.
  list->SelectRow(a, true, false);
  const bool referenceIgnored = b < a;
  EXPECT_EQ(text().second, referenceIgnored ? "&Unigore Selected Objects" : "&Ignore Selected Objects");
  run();
  EXPECT_EQ(nodeA->IsObjectIgnore(), !referenceIgnored);
  EXPECT_EQ(nodeB->IsObjectIgnore(), !referenceIgnored);
}

struct ScriptAsCase {
  const char* name;
  intptr_t result;
  bool allowUpdate, creatable;
  bool shown;
  uint32_t flags;
  bool none = false;  // the maker makes no dialog and leaves the engine
};

TEST_P(SchObjLsTest, AScriptAsResultOpensItsDialogOnlyWhenItSucceeded) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  bool made = false;
  bool creatable = true, none = false;
  CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(
      [&](std::unique_ptr<COstrelScriptAs>& engine, const tagScriptAsDialogParam&) {
        made = true;
        if (none) return std::unique_ptr<IOstrelScriptAsDialog>();
        auto dialog = std::make_unique<Dialog>(std::move(engine), creatable);
        return std::unique_ptr<IOstrelScriptAsDialog>(std::move(dialog));
      });
  const ScriptAsCase cases[] = {
      {"scripted, updates not allowed", 0, false, true, true, 0},
      {"scripted, updates allowed", 0, true, true, true, CWndOstrelCmpSchObjBase::SCRIPTAS_ALLOW_UPDATE},
      {"failed", -1, true, true, false, 0},
      {"stopped", CWndOstrelCmpSchObjBase::RESULT_STOPPED | 1, true, true, false, 0},
      {"the window cannot be made", 0, true, false, false, CWndOstrelCmpSchObjBase::SCRIPTAS_ALLOW_UPDATE},
      {"no window at all", 0, true, false, false, CWndOstrelCmpSchObjBase::SCRIPTAS_ALLOW_UPDATE, true},
  };
  ASSERT_EQ(m_fcd->GetResultSet(1)->RefreshScripts(), 0);
  for (const ScriptAsCase& c : cases) {
    const int side = 1;
    ASSERT_EQ(m_fcd->GetResultSet(side)->UpdatePropertyScriptAllowUpdate(c.allowUpdate, false), 0);
    ASSERT_EQ(m_fcd->GetEffectivePropertyScriptAllowUpdate(side), c.allowUpdate) << c.name;
    made = false;
    creatable = c.creatable;
    none = c.none;
    m_boxes.clear();
    bool gone = false;
    plt::Post(m_view->GetSafeHwnd(), CScriptAsXMLEndMsg{int32_t(c.result), new Engine(side, &gone)});
    plt::ProcessMessageQueue();
    wxWindow* shown = m_view->GetLastScriptAsDialog();
    EXPECT_EQ(shown != nullptr, c.shown) << c.name;
    if (c.shown) {
      EXPECT_TRUE(shown->IsShown()) << c.name;
      EXPECT_EQ(m_view->GetLastScriptAsParam().m_nDlgFlags, c.flags) << c.name;
      EXPECT_FALSE(gone) << c.name << ": the dialog holds the engine";
      // As the dialog closing would.
      m_root->ClosePopup(shown);
      Dialog::CloseKept();
    } else {
      EXPECT_EQ(made, c.result >= 0 && !(c.result & CWndOstrelCmpSchObjBase::RESULT_STOPPED)) << c.name;
    }
    EXPECT_TRUE(gone) << c.name << ": the engine is freed once its dialog goes or none came";
    const bool reported = !m_boxes.empty() && m_boxes.back().find("could not be opened") != std::string::npos;
    EXPECT_EQ(reported, made && !c.creatable) << c.name;
  }
  // Without a maker of its own the view opens the program's script-as dialog.
  CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(nullptr);
  auto* engine = new COstrelScriptAsEngine(m_root, OBJECTTYPE::TABLE, SCRIPTAS_TYPE::Create, 1);
  plt::Post(m_view->GetSafeHwnd(), CScriptAsXMLEndMsg{0, engine});
  plt::ProcessMessageQueue();
  auto* dialog = dynamic_cast<CDialogOstrelScriptAs*>(m_view->GetLastScriptAsDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetEngine(), engine);
  m_root->ClosePopup(dialog);
  dialog->Destroy();
}

TEST_P(SchObjLsTest, ASortThatDidNotEndWellLeavesTheFolderOrderAlone) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  mmntest::TestWsTree tree;
  COstrelAppFcd::Get()->SetTree(&tree);
  std::vector<NODE*> sorted;
  ASSERT_EQ(m_fcd->GetCmpTableLs()->GetSortedBaseNodes(sorted), 0);
  ASSERT_EQ(sorted.size(), 4u);
  const std::vector<NODE*> before(sorted.rbegin(), sorted.rend());
  struct Case {
    const char* name;
    intptr_t result;
    uint32_t flags;
    bool stored;
  };
  const Case cases[] = {
      {"stopped", CWndOstrelCmpSchObjBase::RESULT_STOPPED | 1, 0, false},
      {"failed", -1, 0, false},
      {"flag bit 1", 0, 1, false},
      {"flag bit 2", 0, 2, false},
      {"ended well", 0, 0, true},
  };
  for (const Case& c : cases) {
    tree.m_mapChildren[m_list] = before;
    tree.m_nRebuilt = 0;
    m_view->OnRowSortEnded(c.result, c.flags);
    EXPECT_EQ(tree.m_mapChildren[m_list], c.stored ? sorted : before) << c.name;
    EXPECT_EQ(tree.m_nRebuilt, c.stored ? 1 : 0) << c.name;
  }
  COstrelAppFcd::Get()->SetTree(nullptr);
}

TEST_P(SchObjLsTest, AListOfNewObjectsFetchesItsMainListOnceItShows) {
  if (!Ready()) return;
  // The application keeps the list's facade, which a folder of new objects borrows.
  COstrelDataFcdKinds::Register();
  NODE* list = StoredPair(RSTYPE::TABLELS, "TABLELS", m_tag + "%");
  const SYNCID& kind = SYNCID::CMPTABLELS_FCD;
  auto* shared = dynamic_cast<COstrelCmpTableLsFcd*>(kind.AcquireCmpObjFcd(list, tagOpenKey(kind, list, 0)));
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(shared->Set(list, 0), 0);
  COstrelCmpTableLs* main = shared->GetCmpTableLs();
  for (int s : {0, 1}) main->GetDoCmpTableLs(s)->SetTableType("TABLE", true);
  // The folder of the objects side 0 alone has.
  NODE* folder = VirtualFolderNode(list, 0);
  auto* newFcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), folder);
  // Gone after the view, as the fixture closes it first.
  m_items.emplace_back(newFcd);
  ASSERT_EQ(newFcd->Set(folder, 0), 0);
  COstrelCmpTableLs* only0 = newFcd->GetCmpTableLs();
  ASSERT_TRUE(only0->IsVirtualNew());
  ASSERT_FALSE(main->IsRetrieved());
  // Shown, the folder's list has its main list fetched for the list's node, once.
  ASSERT_TRUE(OpenViewOn(only0, newFcd, 1))
      << "the one table only side 0 has: main retrieved " << main->IsRetrieved() << ", retrieves "
      << m_view->GetMainListRetrieves() << ", items " << only0->GetItemCountBase() << ", rows "
      << m_view->Ls(0)->GetItemCount();
  EXPECT_TRUE(main->IsRetrieved());
  EXPECT_EQ(m_view->GetMainListRetrieves(), 1);
  for (int i = 0; i < 3; ++i) wxTheApp->ProcessIdle();
  EXPECT_EQ(m_view->GetMainListRetrieves(), 1);
  // The folder's facade gives the list back before the application closes it.
  CloseView();
  std::erase_if(m_items, [&](const std::unique_ptr<COstrelBase>& item) { return item.get() == newFcd; });
  COstrelAppFcd::Get()->Close(shared, nullptr, 0);
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  COstrelDataFcdKinds::Unregister();
}

// The workspace tree with a selected folder, taking the objects added below it.
class PairTree : public mmntest::TestWsTree, public IOstrelTreeObjectSink {
 public:
  ~PairTree() override {
    for (NODE* n : m_vAdded) n->Release(0);
  }
  NODE* InsertObjectNode(void*, void*, const NODE& node, NodeSet*) override {
    NODE* own = new NODE(node);
    own->ExchangeRef(1);
    own->ReleaseFcd();
    m_vAdded.push_back(own);
    return own;
  }
  std::vector<NODE*> m_vAdded;
};

TEST_P(SchObjLsTest, AddToTreePairsTheSelectedObjectsBelowTheSelectedFolder) {
  if (!Ready()) return;
  ASSERT_TRUE(OpenView());
  PairTree tree;
  COstrelAppFcd::Get()->SetTree(&tree);
  NODE* folder = new NODE(NODETYPE::COMPARISON_FOLDER);
  folder->SetParentNode(m_root->GetCmpRoot());
  folder->AcquireFcd(m_root);
  m_nodes.push_back(folder);
  tree.m_pSelected = folder;
  const int32_t a = Row("a"), b = Row("b"), only0 = Row("only0"), only1 = Row("only1");
  struct Case {
    const char* name;
    std::vector<int32_t> rows0, rows1;
    // The objects of each added node, side 0 then side 1 ("" where none).
    std::vector<std::pair<std::string, std::string>> added;
  };
  const std::string first = N(a < b ? "a" : "b"), second = N(a < b ? "b" : "a");
  const Case cases[] = {
      {"as many on each side pair the i-th with the i-th", {a, b}, {a, b}, {{first, first}, {second, second}}},
      {"one against one, whatever the rows", {a}, {b}, {{N("a"), N("b")}}},
      {"1 x n adds n pairs with the one object", {only0}, {a, b, only1},
       {{N("only0"), first}, {N("only0"), second}, {N("only0"), N("only1")}}},
      {"2 x 3 is refused", {a, only0}, {a, b, only1}, {}},
      {"one side only gives one-sided pairs", {only0}, {}, {{N("only0"), ""}}},
  };
  for (const Case& c : cases) {
    for (NODE* n : tree.m_vAdded) n->Release(0);
    tree.m_vAdded.clear();
    // Set quietly: each side holds exactly the rows of the case.
    for (int s : {0, 1}) m_view->Ls(s)->SelectRow(-1, false, false);
    for (int s : {0, 1}) {
      std::vector<int32_t> rows = s ? c.rows1 : c.rows0;
      std::sort(rows.begin(), rows.end());
      for (int32_t r : rows) m_view->Ls(s)->SelectRow(r, true, false);
    }
    EXPECT_EQ(m_view->OnUpdateAddToTree(), !c.added.empty()) << c.name;
    EXPECT_EQ(m_view->OnAddToTree(), c.added.size()) << c.name;
    std::vector<std::pair<std::string, std::string>> got;
    for (NODE* n : tree.m_vAdded)
      got.emplace_back(n->IsMissingSide(0) ? "" : n->GetSchemObject(0).m_strName,
                       n->IsMissingSide(1) ? "" : n->GetSchemObject(1).m_strName);
    EXPECT_EQ(got, c.added) << c.name;
  }
  // A virtual node takes nothing.
  folder->SetVirtual(true);
  EXPECT_FALSE(m_view->OnUpdateAddToTree());
  folder->SetVirtual(false);
  COstrelAppFcd::Get()->SetTree(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servers, SchObjLsTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>& i) {
                           return i.param == ServerKind::SQLite ? "SQLite" : "PostgreSQL_MariaDB";
                         });

// ---- the metadata view ------------------------------------------------------------------------

// A metadata pane that counts the Add To Tree commands it is sent.
class MdList : public CListCtrlOstrelCmpSchObjMetaData {
 public:
  MdList(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, uint32_t side)
      : CListCtrlOstrelCmpSchObjMetaData(view, store, side) {
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      ++m_nAddToTree;
      e.Skip();
    }, ID_ADD_TO_TREE);
  }
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override {
    items.clear();
    return 0;
  }
  bool IsScriptAsTextSelection() override { return false; }
  int32_t GetScriptAsItemCount() override { return 0; }
  int m_nAddToTree = 0;
};

class MdView : public CWndOstrelCmpSchObjMetaData {
 public:
  using CWndOstrelCmpSchObjMetaData::CWndOstrelCmpSchObjMetaData;
  MdList* Md(int side) const { return static_cast<MdList*>(GetList(side)); }

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override {
    return new MdList(this, GetCmpSchObjMD()->GetDoCmpSchObjMD(side), uint32_t(side));
  }
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override {
    return new CHeaderCtrlCmpSchObjMetaData(list);
  }
};

class SchObjMdTest : public SchObjLsTest {
 protected:
  void TearDown() override {
    CloseMd();
    SchObjLsTest::TearDown();
  }
  // The facade of the table of that name alone.
  COstrelCmpTableFcd* OpenTable(const std::string& suffix) {
    NODE* n = StoredPair(RSTYPE::TBLVIEW, "TBLVIEW", N(suffix));
    auto* fcd = new COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get());
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(n, 0), 0);
    return fcd;
  }
  bool OpenMd(COstrelCmpSchObjMetaData* cmp, COstrelCmpObjAncFcd* top) {
    m_mdFrame = new wxFrame(nullptr, wxID_ANY, "metadata", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_mdFrame->SetClientSize(800, 500);
    m_md = std::make_unique<MdView>(cmp, top);
    if (!m_md->CreateOnDemand(m_mdFrame, wxRect(0, 0, 800, 500))) return false;
    m_mdFrame->Show();
    return PumpUntil([&] { return m_mdFrame->IsShownOnScreen(); }, uitest::kWait);
  }
  void CloseMd() {
    if (m_md) m_md->DestroyWindow();
    m_md.reset();
    if (m_mdFrame) uitest::Frame::Destroy(m_mdFrame);
    m_mdFrame = nullptr;
  }
  // Serves the view, idle passes included, until both panes show that many rows.
  bool PanesShow(int32_t rows) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return m_md->Md(0)->GetItemCount() == rows && m_md->Md(1)->GetItemCount() == rows;
        },
        30000);
  }
  // The table kind's window over the facade, as the tree opens it, shown.
  std::unique_ptr<CWndOstrelCmpSchObjFcd> OpenTableWindow(COstrelCmpTableFcd* table) {
    COstrelCmpSchObjViewKinds::Register();
    const tagCmpCtors ctors = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    std::unique_ptr<CWndOstrelCmpSchObjFcd> view(
        ctors.m_fnWnd ? dynamic_cast<CWndOstrelCmpSchObjFcd*>(ctors.m_fnWnd(table)) : nullptr);
    COstrelCmpSchObjViewKinds::Unregister();
    if (!view) return nullptr;
    m_mdFrame = new wxFrame(nullptr, wxID_ANY, "table", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_mdFrame->SetClientSize(900, 500);
    view->SetCreateParent(m_mdFrame);
    if (!view->Create()) return nullptr;
    view->SetSize(0, 0, 900, 500);
    view->Show();
    m_mdFrame->Show();
    return view;
  }
  // Serves the data page, idle passes included, until both lists show that many rows.
  bool DataShows(CWndOstrelCmpDBObj* data, int32_t rows) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return data->GetList(0) && data->GetList(0)->GetItemCount() == rows &&
                 data->GetList(1)->GetItemCount() == rows;
        },
        30000);
  }
  wxFrame* m_mdFrame = nullptr;
  std::unique_ptr<MdView> m_md;
};

TEST_P(SchObjMdTest, OneTablesColumnsAreRetrievedOnIdleAndOpenTheTableItself) {
  if (!Ready()) return;
  COstrelCmpTableFcd* table = OpenTable("a");
  auto* col = dynamic_cast<COstrelCmpSchObjMetaData*>(table->GetCmpTableCol());
  ASSERT_NE(col, nullptr);
  ASSERT_TRUE(OpenMd(col, table));
  EXPECT_TRUE(m_md->IsRetrieveOnDemand());
  ASSERT_TRUE(PanesShow(2)) << "k and v, fetched by the view itself";
  EXPECT_GE(m_md->GetIdleRetrieves(), 1);
  // Whatever row is selected, the object is the comparison's own table.
  m_md->Md(1)->SelectRow(1, true, true);
  std::vector<NODE*> nodes;
  ASSERT_EQ(m_md->Md(1)->GetObjectNodes(nodes), 1u);
  EXPECT_EQ(nodes.front(), col->GetNode());
}

TEST_P(SchObjMdTest, ColumnsOfAListWaitForTheListAndOpenTheirOwnTables) {
  if (!Ready()) return;
  auto* col = dynamic_cast<COstrelCmpSchObjMetaData*>(m_fcd->GetCmpTableCol());
  ASSERT_NE(col, nullptr);
  ASSERT_TRUE(col->IsMany());
  ASSERT_TRUE(OpenMd(col, m_fcd));
  EXPECT_FALSE(m_md->IsRetrieveOnDemand());
  // Idle passes go by without a retrieve of its own.
  for (int i = 0; i < 5; ++i) {
    bool idled = false;
    m_mdFrame->CallAfter([&] { idled = true; });
    ASSERT_TRUE(PumpUntil([&] { return idled; }, uitest::kWait));
    wxTheApp->ProcessIdle();
  }
  EXPECT_EQ(m_md->GetIdleRetrieves(), 0);
  EXPECT_EQ(m_md->Md(0)->GetItemCount(), 0);
  // Retrieved for the list: the columns of the two tables on both sides.
  ASSERT_EQ(col->Retrieve(m_list, 0), 0);
  ASSERT_TRUE(PanesShow(4));
  // A selected row opens its own table; with none selected, the focus row's.
  CListCtrlOstrelCmpSchObjMetaData* pane = m_md->Md(0);
  std::vector<NODE*> nodes;
  for (int32_t r = 0; r < 4; ++r) {
    pane->ClearRowSelection();
    pane->SelectRow(r, true, true);
    ASSERT_EQ(pane->GetObjectNodes(nodes), 1u) << r;
    const std::string name = ObjectTree::NameOf(nodes.front());
    EXPECT_TRUE(name == N("a") || name == N("b")) << name;
  }
  pane->SelectRow(-1, true, true);
  ASSERT_EQ(pane->GetObjectNodes(nodes, true), 2u) << "one node per table, however many columns";
  EXPECT_EQ(ObjectTree::NameOf(nodes[0]), N("a"));
  EXPECT_EQ(ObjectTree::NameOf(nodes[1]), N("b"));
}

TEST_P(SchObjMdTest, AddToTreeGoesToThePaneThatHoldsTheSelection) {
  if (!Ready()) return;
  COstrelCmpTableFcd* table = OpenTable("a");
  auto* col = dynamic_cast<COstrelCmpSchObjMetaData*>(table->GetCmpTableCol());
  ASSERT_TRUE(OpenMd(col, table));
  ASSERT_TRUE(PanesShow(2));
  struct Case {
    const char* name;
    bool select0, select1;
    int to0, to1;
  };
  const Case cases[] = {
      {"nothing selected: the page adds its own node", false, false, 0, 0},
      {"side 1 only", false, true, 0, 1},
      {"both sides: side 0", true, true, 1, 0},
      {"side 0 only", true, false, 1, 0},
  };
  for (const Case& c : cases) {
    for (int s : {0, 1}) {
      m_md->Md(s)->CListCtrlOstrelBase::ClearRowSelection();
      m_md->Md(s)->m_nAddToTree = 0;
    }
    // Quietly, so that one side's selection does not clear the other's.
    if (c.select0) m_md->Md(0)->SelectRow(0, true, false);
    if (c.select1) m_md->Md(1)->SelectRow(1, true, false);
    EXPECT_TRUE(m_md->OnCmd(CWndOstrelCmpSchObjMetaData::ID_ADD_TO_TREE));
    EXPECT_EQ(m_md->Md(0)->m_nAddToTree, c.to0) << c.name;
    EXPECT_EQ(m_md->Md(1)->m_nAddToTree, c.to1) << c.name;
  }
}

// Runs `open`, which shows a context menu and returns when it closed; while
// it shows, the keyboard moves down `downs` entries and chooses that one.
void ChoosePopupEntry(int downs, const std::function<void()>& open) {
  struct Keys : wxTimer {
    int ticks = 0, downs = 0;
    void Notify() override {
      wxUIActionSimulator sim;
      // A few ticks for the menu to show and take the keyboard.
      if (++ticks < 5) return;
      if (downs-- > 0) sim.Char(WXK_DOWN);
      else {
        sim.Char(WXK_RETURN);
        Stop();
      }
    }
  } keys;
  keys.downs = downs;
  keys.Start(50);
  open();
  keys.Stop();
  PumpOnce();
}

TEST_P(SchObjMdTest, ATableOpensInItsWindowOnTheDataPageAndItsViewCommandsSelectThePages) {
  if (!Ready()) return;
  for (int s : {0, 1})
    for (const char* v : {"1, 'x'", "2, 'y'"}) {
      const std::string q = m_schema[s].empty() ? N("a") : m_schema[s] + "." + N("a");
      ASSERT_TRUE(m_side[s].Exec("insert into " + q + " values (" + v + ")")) << m_side[s].LastError();
    }
  COstrelCmpTableFcd* table = OpenTable("a");
  tlytest::HubCapture hub;
  std::unique_ptr<CWndOstrelCmpSchObjFcd> view = OpenTableWindow(table);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetCmpSchObjFcd(), table);
  auto* data = dynamic_cast<CWndOstrelCmpDBObj*>(view->GetDataPage());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(view->GetCurTabpg(), data) << "the data page shows first";
  EXPECT_TRUE(DataShows(data, 2)) << "the table's rows, retrieved on idle";

  // The table's window holds a page for each of its views.
  const auto update = [&](int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
    return e;
  };
  const auto command = [&](int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
  };
  EXPECT_FALSE(update(CWndOstrelCmpSchObjFcd::ID_VIEW_PCOL).GetEnabled()) << "no procedure-column page";
  EXPECT_EQ(update(CWndOstrelCmpSchObjFcd::ID_VIEW_TRIGGER).GetEnabled(),
            !view->IsBothNotSupported(MAIN_VIEW::Trigger));
  EXPECT_TRUE(update(CWndOstrelCmpSchObjFcd::ID_VIEW_COL).GetEnabled());
  EXPECT_FALSE(update(CWndOstrelCmpSchObjFcd::ID_VIEW_COL).GetChecked());
  command(CWndOstrelCmpSchObjFcd::ID_VIEW_COL);
  EXPECT_EQ(view->GetCurPageItemType(), &MAIN_VIEW::Col);
  EXPECT_TRUE(update(CWndOstrelCmpSchObjFcd::ID_VIEW_COL).GetChecked());
  EXPECT_EQ(update(CWndOstrelCmpSchObjFcd::ID_VIEW_PK).GetEnabled(), !view->IsBothNotSupported(MAIN_VIEW::PK));
  // Exported keys: their toolbar comes with their page.
  EXPECT_FALSE(view->HasToolbar(TOOLBARTYPE_CMP::CmpTableFKOut));
  command(CWndOstrelCmpSchObjFcd::ID_VIEW_FKOUT);
  EXPECT_TRUE(view->HasToolbar(TOOLBARTYPE_CMP::CmpTableFKOut));
  EXPECT_EQ(view->GetCurPageItemType(), &MAIN_VIEW::FKOut);
  EXPECT_FALSE(hub->Has("Failed to determine")) << hub->Dump();
  view->DestroyWindow();
  view.reset();
}

// The window's Filter On: a search toolbar over the shown page, at the right
// end of the toolbar band, whose text filters the page's lists; it hides
// on another page, comes back with its page, closes with its filter lifted,
// and goes when its page leaves the window.
TEST_P(SchObjMdTest, TheFilterOnToolbarShowsOverItsPageFiltersItsListsAndGoesWithThePage) {
  if (!Ready()) return;
  for (int s : {0, 1})
    for (const char* v : {"1, 'apple'", "2, 'banana'", "3, 'cherry'"}) {
      const std::string q = m_schema[s].empty() ? N("a") : m_schema[s] + "." + N("a");
      ASSERT_TRUE(m_side[s].Exec("insert into " + q + " values (" + v + ")")) << m_side[s].LastError();
    }
  COstrelCmpTableFcd* table = OpenTable("a");
  std::unique_ptr<CWndOstrelCmpSchObjFcd> view = OpenTableWindow(table);
  ASSERT_TRUE(view);
  auto* data = dynamic_cast<CWndOstrelCmpDBObj*>(view->GetDataPage());
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(DataShows(data, 3));
  const auto command = [&](int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
  };
  const auto enabled = [&](int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
    return e.GetEnabled();
  };
  EXPECT_EQ(view->GetWndToolbarSearch(), nullptr) << "none before Filter On";
  EXPECT_TRUE(enabled(CWndOstrelCmpSchObjFcd::ID_FILTER_ON));
  EXPECT_FALSE(enabled(ID_QV_SEARCH_CLOSE));
  // A right click on the toolbar band opens the toolbar menu; the keyboard
  // chooses its first entry, Filter On, while it shows.
  CQVToolBar* band = view->GetToolbar(view->GetDfltToolbarType());
  ASSERT_NE(band, nullptr);
  ChoosePopupEntry(1, [&] {
    wxContextMenuEvent click(wxEVT_CONTEXT_MENU, band->GetId(), band->ClientToScreen(wxPoint(4, 4)));
    click.SetEventObject(band);
    band->ProcessWindowEvent(click);
  });
  CQVToolbarSearch* bar = view->GetWndToolbarSearch();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(view->IsFilterOnOpen());
  EXPECT_TRUE(bar->IsShown());
  EXPECT_EQ(data->GetToolbarSearch(), bar);
  // Right-aligned with its margin, in the band above the pages.
  wxRect pages;
  view->GetTabpgRect(pages);
  const wxRect at = bar->GetRect();
  EXPECT_EQ(at.GetRight() + 1 + view->FromDIP(4), view->GetClientSize().GetWidth());
  EXPECT_GE(at.GetTop(), 0);
  EXPECT_LE(at.GetBottom(), pages.GetTop());
  EXPECT_TRUE(enabled(ID_QV_SEARCH_CLOSE));

  // Typing filters both lists to the rows that hold the text.
  view->GetWndSearch()->GetEdit()->SetValue("anan");
  EXPECT_TRUE(DataShows(data, 1)) << data->GetList(0)->GetItemCount();
  EXPECT_TRUE(enabled(ID_QV_SEARCH_CLEAR));

  // Another page hides it; it comes back with its page.
  view->Select(MAIN_VIEW::Col);
  EXPECT_FALSE(bar->IsShown());
  EXPECT_EQ(view->GetWndToolbarSearch(), nullptr) << "the page has no filter of its own";
  view->Select(data->GetItemType());
  EXPECT_TRUE(bar->IsShown());

  // Closing hides it and lifts the filter.
  command(ID_QV_SEARCH_CLOSE);
  EXPECT_FALSE(view->IsFilterOnOpen());
  EXPECT_FALSE(bar->IsShown());
  EXPECT_TRUE(DataShows(data, 3));

  // The page leaves the window: its toolbar goes with it.
  command(CWndOstrelCmpSchObjFcd::ID_FILTER_ON);
  ASSERT_EQ(view->GetSearchMap().size(), 1u);
  view->RemoveItem(view->GetIndex(data));
  EXPECT_EQ(data->GetToolbarSearch(), nullptr);
  EXPECT_TRUE(view->GetSearchMap().empty());
  // The data page, in again, goes as the window takes down its own.
  view->SetItemTabpg(data, 0);
  view->DestroyWindow();
  view.reset();
}

INSTANTIATE_TEST_SUITE_P(Servers, SchObjMdTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>& i) {
                           return i.param == ServerKind::SQLite ? "SQLite" : "PostgreSQL_MariaDB";
                         });

}  // namespace schobjlsguitest
