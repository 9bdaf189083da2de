// A table's window and a table list's window on the test display, over real
// tables (the sample on two SQLite files, and tables made for the test on
// PostgreSQL against MariaDB): the first page shows at once, each other page
// gets its window when first shown and lists both sides' columns, keys and
// indexes; each side list offers the Script As commands of its kind, only
// those the repository scripts for the side's product; the foreign-key lists
// open the script window at once for a named key.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "guiapp.h"
#include "tlymcobu/guitests/schobjwindows.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/doubles/samplecmp.h"
#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/cmplist/cmplistmodel.h"
#include "tlymcmpu/guitests/itemmenu.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcobu/cmplist/listctrlostrelcmptable.h"
#include "tlymcobu/cmplist/listctrlostrelcmptablefk.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/view/wndostrelcmptable.h"
#include "tlymcobu/view/wndostrelcmptablefcd.h"
#include "tlymcobu/view/wndostrelcmptablefk.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcomu/types/toolbartype.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/node.h"

namespace cmptableguitest {

using tlytest::ServerKind;

using Dialog = schobjtest::ScriptAsWindow;
using schobjtest::Labels;


class TableViewsTest : public fcdtest::FacadeTest {
 protected:
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }
  bool Sqlite() const { return GetParam() == ServerKind::SQLite; }
  const char* Dbms(int s) const { return Sqlite() ? "SQLITE" : s == 0 ? "PG" : "MARIADB"; }

  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Scripts the repository holds for side 0's product only (read before
    // anything asks the repository): a column rename, a primary key's
    // enable, an index's rebuild, a check's drop.
    for (const char* row : {"'COLUMN', 'RENAME'", "'PK', 'ENABLE'", "'INDEX', 'REBUILD'", "'CKT', 'DROP'"})
      Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('" +
           std::string(Dbms(0)) + "', " + row + ", 'x')");
    // Reseeding a column has a side effect there.
    Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script, side_effect_desc) "
         "values ('" + std::string(Dbms(0)) + "', 'COLUMN', 'RESEED', 'x', 'restarts the counter')");
    if (!Sqlite()) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_tag = tlytest::UniqueName("tv");
    if (Sqlite()) {
      std::string schema[2] = {samplecmp::ReadSample("sample-schema.sql"), samplecmp::ReadSample("sample-schema.sql")};
      const std::string q = "  quantity integer not null,";
      if (size_t at = schema[1].find(q); at != std::string::npos)
        schema[1].replace(at, q.size(), "  quantity integer not null default 1,");
      const std::string rows[2] = {samplecmp::ReadSample("sample-a.sql"), samplecmp::ReadSample("sample-b.sql")};
      for (int s : {0, 1}) {
        for (const std::string& st : samplecmp::Statements(schema[s])) Make(s, st);
        for (const std::string& st : samplecmp::Statements(rows[s])) Make(s, st);
      }
    } else {
      m_schema[0] = m_tag + "_s";
      Make(0, "create schema " + m_schema[0]);
      for (int s : {0, 1}) {
        Make(s, "create table " + Q(s, "customer") + " (id integer not null primary key, name varchar(60) not null, " +
                    "email varchar(80))");
        Make(s, "create table " + Q(s, "orders") + " (id integer not null primary key, customer_id integer not null, " +
                    "quantity integer not null, constraint " + N("orders_fk") + " foreign key (customer_id) " +
                    "references " + Q(s, "customer") + " (id), constraint " + N("qty_ck") + " check (quantity > 0))");
        Make(s, "create index " + N("orders_ix") + " on " + Q(s, "orders") + " (customer_id)");
      }
      m_drops[1] = {"drop table " + N("orders"), "drop table " + N("customer")};
    }
    // A connection reports itself to the log, which the program has and the
    // test has not: those reports are no question or error of the windows.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      if (box.caption != "Connection") m_boxes.push_back(box.caption + ": " + box.text);
      return 1;
    });
    RegisterPropertiesToolbar();
    m_root = NewFcd();
    // The root's pair is stored as the program stores it: the pages read
    // their inherited settings up the tree.
    StoreXRef(m_root->GetCmpRoot(), "TABLELS");
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(nullptr);
    CloseView();
    Dialog::CloseKept();
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      for (const std::string& d : m_drops[s]) m_side[s].Exec(d);
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }
  bool Ready() { return !HasFatalFailure() && !IsSkipped() && m_root; }
  std::string Boxes() const {
    std::string all;
    for (const std::string& b : m_boxes) all += b + "\n";
    return all;
  }

  // A table of the test: the sample's own names on SQLite.
  std::string N(const std::string& name) const { return Sqlite() ? name : m_tag + "_" + name; }
  std::string Q(int s, const std::string& name) const {
    return m_schema[s].empty() ? N(name) : m_schema[s] + "." + N(name);
  }
  void Make(int s, const std::string& sql) { ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError(); }

  // A node of the objects of that name (or pattern) on both sides, stored
  // with its comparison row as the tree stores a pair, under the root.
  void StoreXRef(NODE* n, const char* rsType) {
    for (int s : {0, 1}) n->SetRsOid(s, NewResultSet(rsType));
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
  }
  NODE* StoredPair(const RSTYPE& type, const char* rsType, const std::string& name) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, type);
      n->SetSchemObject(s, tagSchemObject("", m_schema[s], name));
    }
    StoreXRef(n, rsType);
    n->SetParentNode(m_root->GetCmpRoot());
    n->AcquireFcd(m_root);
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }
  COstrelCmpTableFcd* OpenTable(const std::string& name) {
    NODE* n = StoredPair(RSTYPE::TBLVIEW, "TBLVIEW", N(name));
    auto* fcd = new COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get());
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(n, 0), 0);
    return fcd;
  }
  COstrelCmpTableLsFcd* OpenList() {
    m_list = StoredPair(RSTYPE::TABLELS, "TABLELS", Sqlite() ? "%" : m_tag + "%");
    auto* fcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), m_list);
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(m_list, 0), 0);
    for (int s : {0, 1}) {
      fcd->GetCmpTableLs()->GetDoCmpTableLs(s)->SetTableType("TABLE", true);
      fcd->GetCmpTableLs()->GetDoCmpTableLs(s)->SetTableType("VIEW", false);
    }
    return fcd;
  }
  // The kind's window, as the tree opens it, shown in a frame with a
  // Properties pane of its own beside it.
  template <class V>
  V* ShowView(COstrelBase* fcd) {
    COstrelCmpSchObjViewKinds::Register();
    const SYNCID& kind = dynamic_cast<COstrelCmpTableFcd*>(fcd) ? SYNCID::CMPTABLE_FCD : SYNCID::CMPTABLELS_FCD;
    const tagCmpCtors ctors = SYNCID::GetCtors(kind);
    EXPECT_TRUE(ctors.m_fnWnd);
    m_view.reset(ctors.m_fnWnd ? dynamic_cast<CWndOstrelCmpSchObjFcd*>(ctors.m_fnWnd(fcd)) : nullptr);
    COstrelCmpSchObjViewKinds::Unregister();
    auto* view = dynamic_cast<V*>(m_view.get());
    if (!view) return nullptr;
    m_frame = new wxFrame(nullptr, wxID_ANY, "table", wxPoint(40, 40), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(1260, 560);
    m_pane = CWndOstrelPropertyPane::Make(m_frame);
    m_pane->SetSize(900, 0, 360, 560);
    // A table list's first page is made with the window: it takes the pane too.
    if (auto* ls = dynamic_cast<CWndOstrelCmpTableLsFcd*>(view)) {
      ls->SetDataPageMaker([this](CWndOstrelCmpSchObjFcd* top) -> CWndOstrelBase* {
        COstrelCmpSchObjLs* main = static_cast<CWndOstrelCmpTableLsFcd*>(top)->GetCmpTableLsFcd()->GetCmpSchObjLs();
        auto* page = new CWndOstrelCmpTableLs(main, top);
        page->SetPropertyPane(m_pane);
        return page;
      });
    }
    view->SetCreateParent(m_frame);
    EXPECT_TRUE(view->Create());
    view->SetSize(0, 0, 900, 560);
    view->Show();
    m_frame->Show();
    for (size_t i = 0; i < CWndOstrelCmpTableFcdBase::METADATA_PAGES; ++i)
      if (CWndOstrelCmpTableMetaData* page = view->GetMetaDataPage(i)) page->SetPropertyPane(m_pane);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, uitest::kWait));
    return view;
  }
  void CloseView() {
    if (m_view) m_view->DestroyWindow();
    m_view.reset();
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
    m_pane = nullptr;
  }
  // Serves the window, idle passes included, until the check holds.
  template <class F>
  bool Serve(F done) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return done();
        },
        30000);
  }
  // The command sent to the window as its menu sends it; the state its update gives.
  void Command(int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(m_view.get());
    m_view->ProcessWindowEvent(e);
  }
  static wxUpdateUIEvent Update(wxWindow* target, int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(e);
    return e;
  }
  // The page shown by its view command, its lists filled on both sides.
  template <class P>
  P* ShowPage(int command, const MAIN_VIEW& view, bool retrieved = true) {
    Command(command);
    auto* page = dynamic_cast<P*>(static_cast<CWndOstrelCmpTableFcdBase*>(m_view.get())->GetPage(view));
    EXPECT_NE(page, nullptr) << view.GetDisplayName();
    if (!page) return nullptr;
    EXPECT_EQ(m_view->GetCurTabpg(), page) << view.GetDisplayName();
    EXPECT_TRUE(Serve([&] { return page->IsCreated() && (!retrieved || page->GetCmpDBObj()->IsRetrieved()); }))
        << view.GetDisplayName() << " retrieved";
    return page;
  }
  // The Script As submenu a list's context menu shows (its labels), or
  // "none" when the menu has no submenu.
  std::vector<std::string> ScriptAsMenu(CListCtrlOstrelCmpSchObjBase* list) {
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
    EXPECT_TRUE(menu);
    if (!menu) return {};
    SetPopupMenu(menu.get(), true);
    list->OnPrePopupMenu(menu.get());
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
      wxMenuItem* item = menu->FindItemByPosition(i);
      if (item->IsSubMenu() && item->GetItemLabel().ToStdString().rfind("&Script ", 0) == 0)
        return Labels(*item->GetSubMenu());
    }
    return {"none"};
  }
  // The row of a side whose column-name column reads `name`; -1 when none.
  static int32_t ColumnRow(CListCtrlOstrelCmpTableCol* list, const std::string& name) {
    CDOstrelCmpTableCol* d = list->GetDoCmpTableCol();
    COstrelCmpBase* cmp = list->GetCmpBase();
    std::string text;
    for (int32_t r = 0; r < list->GetItemCount(); ++r) {
      const int64_t id = cmp->GetResultSetRowID(int(list->GetID() & 1), uint64_t(r));
      if (id >= 0 && d->GetItemStringT(text, id, d->GetColNum_column_name()) && text == name) return r;
    }
    return -1;
  }

  tlytest::OdbcConn m_side[2];
  std::string m_tag, m_schema[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
  std::vector<std::string> m_boxes;
  fcdtest::CountingFcd* m_root = nullptr;
  NODE* m_list = nullptr;
  wxFrame* m_frame = nullptr;
  CWndOstrelPropertyPane* m_pane = nullptr;
  std::unique_ptr<CWndOstrelCmpSchObjFcd> m_view;
};

// ---- the table's window ---------------------------------------------------------------------------

TEST_P(TableViewsTest, ATableOpensOnItsDataPageAndEveryOtherPageIsMadeWhenFirstShown) {
  if (!Ready()) return;
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("orders"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCreateOnDemandID(), 102);
  CWndOstrelBase* data = view->GetDataPage();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->IsCreated());
  EXPECT_EQ(view->GetCurTabpg(), data) << "the data page shows first";
  // Pages 2 to 9, in order, not made yet; all nine are the window's search targets.
  const MAIN_VIEW* order[] = {&MAIN_VIEW::Col,   &MAIN_VIEW::PK,   &MAIN_VIEW::FKIn,
                              &MAIN_VIEW::FKOut, &MAIN_VIEW::Index, &MAIN_VIEW::Priv,
                              &MAIN_VIEW::CheckConstraint, &MAIN_VIEW::Trigger};
  std::vector<wxWindow*> targets = {data};
  for (size_t i = 0; i < 8; ++i) {
    CWndOstrelCmpTableMetaData* page = view->GetMetaDataPage(i);
    ASSERT_NE(page, nullptr) << i;
    EXPECT_EQ(&page->GetMainView(), order[i]) << i;
    EXPECT_FALSE(page->IsCreated()) << order[i]->GetDisplayName();
    EXPECT_TRUE(view->Has(*order[i])) << order[i]->GetDisplayName();
    EXPECT_EQ(page->GetImageID(), 166);
    EXPECT_EQ(page->GetCreateOnDemandID(), 102);
    targets.push_back(page);
  }
  // After the comparison tree's page, which the window adds first.
  const std::vector<wxWindow*>& search = view->GetSearchTargetList();
  ASSERT_GE(search.size(), targets.size());
  EXPECT_EQ(std::vector<wxWindow*>(search.end() - long(targets.size()), search.end()), targets);
  // The data types are the comparison root's page: a table's window takes
  // no command for them.
  {
    wxCommandEvent types(wxEVT_MENU, 5011);
    types.SetEventObject(view);
    EXPECT_FALSE(view->ProcessWindowEvent(types));
    EXPECT_FALSE(Update(view, 5011).GetEnabled());
  }

  // Each view command shows its page, made now, its lists numbered as the
  // page's kind numbers them and its grid in the Properties pane.
  struct Case {
    int command;
    const MAIN_VIEW* view;
    int list0;
  };
  const Case cases[] = {{5013, &MAIN_VIEW::Col, 1004},   {5014, &MAIN_VIEW::PK, 1004},
                        {5016, &MAIN_VIEW::FKIn, 1004},  {5019, &MAIN_VIEW::FKOut, 1004},
                        {5015, &MAIN_VIEW::Index, 1004}, {5020, &MAIN_VIEW::Priv, 1004},
                        {5017, &MAIN_VIEW::CheckConstraint, 1147}, {5018, &MAIN_VIEW::Trigger, 1149}};
  for (const Case& c : cases) {
    auto* page = ShowPage<CWndOstrelCmpTableMetaData>(c.command, *c.view);
    if (!page) continue;
    for (int s : {0, 1}) {
      ASSERT_NE(page->GetTableList(s), nullptr) << c.view->GetDisplayName();
      EXPECT_EQ(page->GetTableList(s)->GetId(), c.list0 + s) << c.view->GetDisplayName();
      EXPECT_EQ(page->GetTableList(s)->GetHeader(), page->GetTableList(s)->GetHeaderCtrl());
    }
    EXPECT_NE(page->GetGridTableMetaData(), nullptr) << c.view->GetDisplayName();
    EXPECT_EQ(page->GetWndGridCmpUpd(), nullptr) << c.view->GetDisplayName();
  }
  // What the pages list: the columns of both sides' tables, one key
  // each, the foreign keys the table holds (the sample's orders reference
  // customer and product).
  auto* cols = dynamic_cast<CWndOstrelCmpTableCol*>(view->GetPage(MAIN_VIEW::Col));
  const int32_t columns = Sqlite() ? 7 : 3;
  for (int s : {0, 1}) {
    EXPECT_EQ(cols->GetListT(s)->GetItemCount(), columns) << s;
    EXPECT_GE(ColumnRow(cols->GetListT(s), "quantity"), 0) << s;
    // Both tables have every column: no row is drawn as missing, and every
    // list column shows a column of the side's rows (but for the
    // place-holders of what only the other product reads).
    for (int32_t r = 0; r < cols->GetListT(s)->GetItemCount(); ++r)
      EXPECT_FALSE(cols->GetListT(s)->IsHatchedRow(r)) << s << " row " << r;
    ASSERT_GT(cols->GetListT(s)->GetSubItemCount(), 0) << s;
    for (int32_t c = 0; c < cols->GetListT(s)->GetSubItemCount(); ++c) {
      const tagSubItem* sub = cols->GetListT(s)->GetSubItem(c);
      ASSERT_NE(sub, nullptr);
      EXPECT_TRUE(!sub->IsPlain() || sub->HasResultSetCol()) << s << " " << sub->m_strLabel;
    }
  }
  auto* fk = dynamic_cast<CWndOstrelCmpTableFK<fkinTYPE2>*>(view->GetPage(MAIN_VIEW::FKIn));
  ASSERT_NE(fk, nullptr);
  for (int s : {0, 1}) EXPECT_EQ(fk->GetListT(s)->GetItemCount(), Sqlite() ? 2 : 1) << s;
  auto* pk = dynamic_cast<CWndOstrelCmpTablePK*>(view->GetPage(MAIN_VIEW::PK));
  for (int s : {0, 1}) EXPECT_GE(pk->GetListT(s)->GetItemCount(), 1) << s;
  // The test's own tables carry an index and a check on both products;
  // SampleA alone indexes its orders by date.
  auto* index = dynamic_cast<CWndOstrelCmpTableIndex*>(view->GetPage(MAIN_VIEW::Index));
  EXPECT_GE(index->GetListT(0)->GetItemCount(), 1);
  if (!Sqlite()) {
    auto* check = dynamic_cast<CWndOstrelCmpTableCheck*>(view->GetPage(MAIN_VIEW::CheckConstraint));
    for (int s : {0, 1}) EXPECT_GE(check->GetListT(s)->GetItemCount(), 1) << s;
  }
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// The Item menu as the main menu holds it (Contents and a separator), filled
// in by a table's window; the window's comparison tree and its script pages.
TEST_P(TableViewsTest, ATablesItemMenuNumbersItsEightViewsAndItsTreeAndScriptPagesOpen) {
  if (!Ready()) return;
  // The facade owns the comparison tree of its node's items, as the program's does.
  COstrelDataFcdKinds::Register();
  COstrelCmpTableFcd* fcd = OpenTable("orders");
  COstrelDataFcdKinds::Unregister();
  ASSERT_NE(fcd->GetCmpTree(), nullptr);
  auto* view = ShowView<CWndOstrelCmpTableFcd>(fcd);
  ASSERT_NE(view, nullptr);
  using View = CWndOstrelCmpObjAncFcd;
  {
    // A table's toolbars hold eight views besides Contents: all of them
    // carry a shortcut, and none is left without one (a folder's ninth,
    // the procedure's columns, has none).
    cmpviewtest::ItemMenu menu(m_frame);
    EXPECT_EQ(menu.Fill(view), cmpviewtest::ItemMenu::WithTail(cmpviewtest::ItemMenu::TableViews()));
  }
  // Each number opens the view the menu shows it beside, the exported keys
  // and the permissions with their toolbars.
  struct Numbered {
    int n;
    const MAIN_VIEW* view;
  };
  for (const Numbered& c : {Numbered{2, &MAIN_VIEW::Col}, Numbered{7, &MAIN_VIEW::Trigger},
                            Numbered{8, &MAIN_VIEW::FKOut}, Numbered{9, &MAIN_VIEW::Priv}}) {
    Command(View::ID_ITEM_VIEW_1 + c.n - 1);
    EXPECT_EQ(&view->GetItemType(), c.view) << c.n;
    EXPECT_EQ(view->GetCurTabpg(), view->GetPage(*c.view)) << c.n;
  }
  EXPECT_TRUE(view->HasToolbar(TOOLBARTYPE_CMP::CmpTableFKOut));
  EXPECT_TRUE(view->HasToolbar(TOOLBARTYPE_CMP::CmpTablePriv));
  // The comparison tree of the table's items, with its toolbar.
  ASSERT_NE(view->GetWndCmpTree(), nullptr);
  EXPECT_TRUE(Update(view, View::ID_VIEW_CMPTREE).GetEnabled());
  Command(View::ID_VIEW_CMPTREE);
  EXPECT_EQ(&view->GetItemType(), &MAIN_VIEW::Items);
  EXPECT_EQ(view->GetCurTabpg(), view->GetWndCmpTree());
  EXPECT_TRUE(view->HasToolbar(TOOLBARTYPE_CMP::CmpItemsInterface));
  EXPECT_TRUE(Serve([&] { return view->GetWndCmpTree()->IsShownOnScreen(); }));
  // One script page per side, each over its side's result set.
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CWndOstrelTabpg* script = view->GetScriptPage(s);
    ASSERT_NE(script, nullptr);
    const int command = s == 0 ? View::ID_VIEW_SCRIPTS0 : View::ID_VIEW_SCRIPTS1;
    EXPECT_TRUE(Update(view, command).GetEnabled());
    Command(command);
    EXPECT_EQ(&view->GetItemType(), &MAIN_VIEW::GetScripts(uint32_t(s)));
    EXPECT_EQ(view->GetCurTabpg(), script);
    EXPECT_TRUE(view->HasToolbar(TOOLBARTYPE_CMP::GetScripts(uint32_t(s))));
    EXPECT_TRUE(Serve([&] { return script->IsCreated() && script->IsShownOnScreen(); }));
    EXPECT_FALSE(view->GetWndCmpTree()->IsShown());
  }
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// The window keeps the views it showed, each once, newest first: a table
// has twelve, so moving through them more than twenty times keeps all of
// them in the order last shown.
TEST_P(TableViewsTest, ATablesViewHistoryKeepsEachViewOnceInTheOrderLastShown) {
  if (!Ready()) return;
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("orders"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->HistoryGetCapacity(), 20u);
  auto history = [&] {
    std::vector<ToolbarViewHistoryItem<MAIN_VIEW>> items;
    view->HistoryGetItems(items);
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.m_pType->GetDisplayName());
    return out;
  };
  using View = CWndOstrelCmpObjAncFcd;
  struct Move {
    int command;
    const MAIN_VIEW* view;
  };
  const Move all[] = {{5013, &MAIN_VIEW::Col},   {5014, &MAIN_VIEW::PK},
                      {5016, &MAIN_VIEW::FKIn},  {5019, &MAIN_VIEW::FKOut},
                      {5015, &MAIN_VIEW::Index}, {5020, &MAIN_VIEW::Priv},
                      {5017, &MAIN_VIEW::CheckConstraint}, {5018, &MAIN_VIEW::Trigger},
                      {View::ID_VIEW_CMPTREE, &MAIN_VIEW::Items}, {View::ID_VIEW_SCRIPTS0, &MAIN_VIEW::Scripts0},
                      {View::ID_VIEW_SCRIPTS1, &MAIN_VIEW::Scripts1}, {View::ID_VIEW_CONTENTS, &MAIN_VIEW::Contents}};
  // Every view once (the metadata pages read their lists the first time),
  // then back over them in another order: 26 moves.
  for (const Move& m : all) {
    if (m.command >= 5013 && m.command <= 5020) {
      ShowPage<CWndOstrelCmpTableMetaData>(m.command, *m.view);
    } else {
      Command(m.command);
    }
    ASSERT_EQ(&view->GetItemType(), m.view) << m.view->GetDisplayName();
  }
  for (size_t i = 0; i < 14; ++i) {
    const Move& m = all[(i * 5) % 12];
    Command(m.command);
    ASSERT_EQ(&view->GetItemType(), m.view) << i;
  }
  // The second round showed (by index) 0 5 10 3 8 1 6 11 4 9 2 7 0 5.
  const std::vector<std::string> expected = {"Permission", "Column",      "Trigger",          "Foreign key",
                                             "Scripts 1",  "Index",       "Contents",         "Check constraint",
                                             "Primary key", "Items",      "Exported foreign key", "Scripts 2"};
  EXPECT_EQ(history(), expected);
  // Back walks that order; a view shown then drops the views ahead of it.
  for (int i = 0; i < 3; ++i) Command(View::ID_VIEW_BACK);
  EXPECT_EQ(&view->GetItemType(), &MAIN_VIEW::FKIn);
  Command(View::ID_VIEW_FORWARD);
  EXPECT_EQ(&view->GetItemType(), &MAIN_VIEW::Trigger);
  Command(View::ID_VIEW_BACK);
  Command(View::ID_VIEW_CMPTREE);
  const std::vector<std::string> after = {"Items", "Foreign key", "Scripts 1", "Index", "Contents",
                                          "Check constraint", "Primary key", "Exported foreign key", "Scripts 2"};
  EXPECT_EQ(history(), after);
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// ---- the table list's window ------------------------------------------------------------------------

TEST_P(TableViewsTest, ATableListOpensOnItsListWithFiltersAndTheUpdateGridOfTheMainList) {
  if (!Ready()) return;
  auto* view = ShowView<CWndOstrelCmpTableLsFcd>(OpenList());
  ASSERT_NE(view, nullptr);
  auto* ls = dynamic_cast<CWndOstrelCmpTableLs*>(view->GetDataPage());
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(view->GetCurTabpg(), ls);
  EXPECT_EQ(view->GetCreateOnDemandID(), 102);
  EXPECT_EQ(ls->GetCreateOnDemandID(), 102);
  const int32_t tables = Sqlite() ? 3 : 2;
  EXPECT_TRUE(Serve([&] {
    return ls->GetTableLs(0)->GetItemCount() == tables && ls->GetTableLs(1)->GetItemCount() == tables &&
           !ls->GetCmpSchObjLs()->IsActive();
  })) << ls->GetTableLs(0)->GetItemCount();
  for (int s : {0, 1}) {
    EXPECT_EQ(ls->GetTableLs(s)->GetId(), 1008 + s);
    for (int32_t c = 0; c < ls->GetTableLs(s)->GetSubItemCount(); ++c) {
      const tagSubItem* sub = ls->GetTableLs(s)->GetSubItem(c);
      EXPECT_TRUE(!sub->IsPlain() || sub->HasResultSetCol()) << s << " " << sub->m_strLabel;
    }
    EXPECT_EQ(ls->GetListCtrl(s), ls->GetTableLs(s));
    EXPECT_EQ(ls->GetTableLs(s)->GetHeader(), ls->GetTableLs(s)->GetHeaderCtrl());
  }
  CWndOstrelPropertyGridCmpTableLs* grid = ls->GetGridTableLs();
  ASSERT_NE(grid, nullptr);
  for (int s : {0, 1}) EXPECT_NE(grid->GetFilter(s), nullptr) << "the main list filters side " << s;
  ASSERT_NE(ls->GetWndGridCmpUpd(), nullptr) << "the main list's page has the update grid";
  ASSERT_NE(view->GetWndCmpTree(), nullptr);
  EXPECT_EQ(view->GetWndCmpTree()->GetWndGridCmpUpd(), ls->GetWndGridCmpUpd());
  // The metadata pages compare the listed tables' parts once the list's
  // tables are in the tree, as opening the list puts them; under a list a
  // page waits for its Start.
  schobjtest::ObjectTree tree;
  static int item = 0;
  view->GetCmpTableLsFcd()->GetCmpTableLs()->PopulateTree(tree, &item, nullptr, nullptr);
  auto* cols = ShowPage<CWndOstrelCmpTableCol>(5013, MAIN_VIEW::Col, false);
  ASSERT_NE(cols, nullptr);
  EXPECT_FALSE(cols->IsRetrieveOnDemand());
  EXPECT_EQ(cols->GetIdleRetrieves(), 0);
  EXPECT_TRUE(cols->OnCmd(CWndOstrelCmpDyn::ID_START));
  // Every listed table's columns, on both sides.
  const int32_t columns = Sqlite() ? 4 + 3 + 7 : 3 + 3;
  EXPECT_TRUE(Serve([&] {
    return cols->GetListT(0)->GetItemCount() == columns && cols->GetListT(1)->GetItemCount() == columns;
  })) << cols->GetListT(0)->GetItemCount() << " " << cols->GetListT(1)->GetItemCount();
  for (int s : {0, 1})
    for (int32_t c = 0; c < cols->GetListT(s)->GetSubItemCount(); ++c) {
      const tagSubItem* sub = cols->GetListT(s)->GetSubItem(c);
      EXPECT_TRUE(!sub->IsPlain() || sub->HasResultSetCol()) << s << " " << sub->m_strLabel;
    }
  // Over many tables the identity commands ask only what every script asks:
  // any selected column will do.
  CListCtrlOstrelCmpTableCol* list = cols->GetListT(0);
  EXPECT_FALSE(list->CanScriptAsIdentity());
  list->SelectRow(ColumnRow(list, "name"), true, true);
  EXPECT_TRUE(list->CanScriptAsIdentity());
  EXPECT_TRUE(Update(list, 2125).GetEnabled());
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

TEST_P(TableViewsTest, AListOfNewTablesHasNoFiltersAndGivesTheTreeNoUpdateGrid) {
  if (!Ready()) return;
  // The application keeps the list's facade, which a folder of new tables borrows.
  COstrelDataFcdKinds::Register();
  NODE* list = StoredPair(RSTYPE::TABLELS, "TABLELS", Sqlite() ? "%" : m_tag + "%");
  const SYNCID& kind = SYNCID::CMPTABLELS_FCD;
  auto* shared = dynamic_cast<COstrelCmpTableLsFcd*>(kind.AcquireCmpObjFcd(list, tagOpenKey(kind, list, 0)));
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(shared->Set(list, 0), 0);
  NODE* folder = schobjtest::NewObjectsFolder(list, 0);
  m_nodes.push_back(folder);
  auto* newFcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), folder);
  m_items.emplace_back(newFcd);
  ASSERT_EQ(newFcd->Set(folder, 0), 0);
  ASSERT_TRUE(newFcd->GetCmpTableLs()->IsVirtualNew());
  auto* view = ShowView<CWndOstrelCmpTableLsFcd>(newFcd);
  ASSERT_NE(view, nullptr);
  auto* ls = dynamic_cast<CWndOstrelCmpTableLs*>(view->GetDataPage());
  ASSERT_NE(ls, nullptr);
  ASSERT_NE(ls->GetGridTableLs(), nullptr);
  for (int s : {0, 1}) EXPECT_EQ(ls->GetGridTableLs()->GetFilter(s), nullptr) << s;
  EXPECT_EQ(ls->GetWndGridCmpUpd(), nullptr);
  ASSERT_NE(view->GetWndCmpTree(), nullptr);
  EXPECT_EQ(view->GetWndCmpTree()->GetWndGridCmpUpd(), nullptr);
  CloseView();
  std::erase_if(m_items, [&](const std::unique_ptr<COstrelBase>& item) { return item.get() == newFcd; });
  COstrelAppFcd::Get()->Close(shared, nullptr, 0);
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  COstrelDataFcdKinds::Unregister();
}

// ---- Script As ------------------------------------------------------------------------------------

TEST_P(TableViewsTest, EachListOffersItsKindsScriptsThatTheRepositoryHoldsForItsSide) {
  if (!Ready()) return;
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("orders"));
  ASSERT_NE(view, nullptr);
  // Side 0's product has the test's scripts; the foreign keys' Add and Drop
  // are the repository's own for PostgreSQL and MariaDB (none for SQLite);
  // side 1 has what the repository holds for its product.
  struct Case {
    int command;
    const MAIN_VIEW* view;
    std::vector<std::string> side0, side1;
  };
  const std::vector<std::string> xml = {"XML"};
  const std::vector<std::string> fk = Sqlite() ? xml : std::vector<std::string>{"Add", "Drop", "-", "XML"};
  const Case cases[] = {
      {5013, &MAIN_VIEW::Col, {"Rename", "-", "Reseed Identity", "-", "XML"}, xml},
      {5014, &MAIN_VIEW::PK, {"Enable", "-", "XML"}, xml},
      {5015, &MAIN_VIEW::Index, {"Rebuild", "-", "XML"}, xml},
      {5017, &MAIN_VIEW::CheckConstraint, {"Drop", "-", "XML"}, xml},
      {5018, &MAIN_VIEW::Trigger, xml, xml},
      {5016, &MAIN_VIEW::FKIn, fk, fk},
      {5019, &MAIN_VIEW::FKOut, fk, fk},
      // Privileges name no object kind: no submenu at all.
      {5020, &MAIN_VIEW::Priv, {"none"}, {"none"}},
  };
  for (const Case& c : cases) {
    auto* page = ShowPage<CWndOstrelCmpTableMetaData>(c.command, *c.view);
    if (!page) continue;
    EXPECT_EQ(ScriptAsMenu(page->GetTableList(0)), c.side0) << c.view->GetDisplayName();
    // Two SQLite files have the same product's scripts.
    EXPECT_EQ(ScriptAsMenu(page->GetTableList(1)), Sqlite() ? c.side0 : c.side1) << c.view->GetDisplayName();
  }
  // The full lists of entries the kinds offer, before the repository
  // chooses: separators between the groups, XML last.
  auto* cols = dynamic_cast<CWndOstrelCmpTableCol*>(view->GetPage(MAIN_VIEW::Col));
  std::vector<tagScriptAsMenuItem> items;
  ASSERT_EQ(cols->GetListT(0)->GetScriptAsMenuItems(items), 25u);
  EXPECT_EQ(items.front().m_nID, 1970);
  EXPECT_EQ(items.back().m_nID, 2000);
  EXPECT_TRUE(items.back().m_pObjectType->Is(OBJECTTYPE::NONE));
  auto* priv = dynamic_cast<CWndOstrelCmpTablePriv*>(view->GetPage(MAIN_VIEW::Priv));
  EXPECT_TRUE(priv->GetListT(0)->GetObjectType().Is(OBJECTTYPE::NONE));
  EXPECT_EQ(priv->GetListT(0)->GetScriptAsMenuItems(items), 0u);
  std::string status;
  EXPECT_TRUE(QVLoadString(1991, status));
  EXPECT_EQ(status, "Script columns as primary key");
}

TEST_P(TableViewsTest, ScriptCommandsNeedSelectedRowsAndAnIdleBoundComparisonEvenOnThePrivilegeList) {
  if (!Ready()) return;
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("orders"));
  ASSERT_NE(view, nullptr);
  auto* cols = ShowPage<CWndOstrelCmpTableCol>(5013, MAIN_VIEW::Col);
  ASSERT_NE(cols, nullptr);
  CListCtrlOstrelCmpTableCol* list = cols->GetListT(0);
  // Nothing selected: every command of the list is off.
  for (int id : {1970, 1971, 1972, 1973, 1976, 1991, 1994, 2000, 2124, 2125, 2127})
    EXPECT_FALSE(Update(list, id).GetEnabled()) << id;
  list->SelectRow(ColumnRow(list, "quantity"), true, true);
  for (int id : {1970, 1972, 1976, 1991, 2000}) EXPECT_TRUE(Update(list, id).GetEnabled()) << id;
  // The privilege list follows the same rule though it has no submenu.
  auto* priv = ShowPage<CWndOstrelCmpTablePriv>(5020, MAIN_VIEW::Priv);
  ASSERT_NE(priv, nullptr);
  EXPECT_FALSE(Update(priv->GetListT(0), 1970).GetEnabled());
  if (priv->GetListT(0)->GetItemCount() > 0) {
    priv->GetListT(0)->SelectRow(0, true, true);
    EXPECT_TRUE(Update(priv->GetListT(0), 1970).GetEnabled());
  }
}

TEST_P(TableViewsTest, IdentityCommandsNeedTheTablesIdentityColumnMatchedWithCase) {
  if (!Ready()) return;
  // A table whose key is generated: SQLite's integer primary key is its
  // rowid; PostgreSQL and MariaDB say so.
  // Where names keep their case (PostgreSQL), a second column differs from
  // the identity column only in case.
  const bool cased = !Sqlite();
  for (int s : {0, 1}) {
    const std::string key = Sqlite()  ? "\"Ident\" integer primary key"
                            : s == 0 ? "\"Ident\" integer generated always as identity primary key"
                                     : "`Ident` integer auto_increment primary key";
    const std::string other = cased && s == 0 ? "\"ident\"" : "other";
    Make(s, "create table " + Q(s, "gen") + " (" + key + ", " + other + " integer, v varchar(10))");
  }
  if (!Sqlite()) m_drops[1].insert(m_drops[1].begin(), "drop table " + N("gen"));
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("gen"));
  ASSERT_NE(view, nullptr);
  // The table's data first: its identity column is what the data read found.
  ASSERT_TRUE(Serve([&] {
    auto* d = dynamic_cast<CWndOstrelCmpDBObj*>(view->GetDataPage());
    return d && d->GetCmpDynView() && d->GetCmpDynView()->IsRetrieved();
  }));
  auto* cols = ShowPage<CWndOstrelCmpTableCol>(5013, MAIN_VIEW::Col);
  ASSERT_NE(cols, nullptr);
  for (int s : {0, 1}) {
    CListCtrlOstrelCmpTableCol* list = cols->GetListT(s);
    // Each side's three columns; the cased pair are two rows.
    ASSERT_EQ(list->GetItemCount(), cased ? 4 : 3) << s;
    // Only "Ident": the column that differs from it in case is another one.
    struct Row {
      const char* column;
      bool identity;
    };
    const char* other = cased && s == 0 ? "ident" : "other";
    for (const Row& r : {Row{"Ident", true}, Row{other, false}, Row{"v", false}}) {
      list->ClearRowSelection();
      const int32_t row = ColumnRow(list, r.column);
      ASSERT_GE(row, 0) << r.column;
      list->SelectRow(row, true, true);
      EXPECT_TRUE(list->CanScriptAs()) << r.column;
      EXPECT_EQ(list->CanScriptAsIdentity(), r.identity) << s << " " << r.column;
      for (int id : {2125, 2127}) EXPECT_EQ(Update(list, id).GetEnabled(), r.identity) << id << " " << r.column;
      // Reseed tells its side effect, and with one it needs a side whose
      // scripts may update.
      const bool effect = s == 0 || Sqlite();
      const wxUpdateUIEvent reseed = Update(list, 2124);
      EXPECT_EQ(reseed.GetText().ToStdString(), effect ? "&Reseed Identity (restarts the counter)" : "&Reseed Identity");
      const bool mayUpdate = view->GetCmpObjAncFcd()->GetEffectivePropertyScriptAllowUpdate(s);
      EXPECT_EQ(reseed.GetEnabled(), r.identity && (!effect || mayUpdate)) << s << " " << r.column;
      // Columns' own commands need no identity.
      EXPECT_TRUE(Update(list, 1993).GetEnabled()) << r.column;
    }
  }
}

TEST_P(TableViewsTest, AColumnsScriptRunsOnTheSidesWorkerAndItsWindowOpensWhenItEnds) {
  if (!Ready()) return;
  std::vector<tagScriptAsDialogParam> made;
  CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(
      [&](std::unique_ptr<COstrelScriptAs>& engine, const tagScriptAsDialogParam& param) {
        made.push_back(param);
        return std::make_unique<Dialog>(std::move(engine), true);
      });
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("orders"));
  ASSERT_NE(view, nullptr);
  auto* cols = ShowPage<CWndOstrelCmpTableCol>(5013, MAIN_VIEW::Col);
  ASSERT_NE(cols, nullptr);
  for (int s : {1, 0}) {
    CListCtrlOstrelCmpTableCol* list = cols->GetListT(s);
    list->ClearRowSelection();
    list->SelectRow(ColumnRow(list, "quantity"), true, true);
    ASSERT_TRUE(Update(list, 2000).GetEnabled()) << s;
    const size_t before = made.size();
    wxCommandEvent xml(wxEVT_MENU, 2000);
    xml.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(xml);
    ASSERT_TRUE(Serve([&] { return made.size() > before && !cols->GetCmpDBObj()->IsScriptAsXMLRunning(s); }))
        << "side " << s << Boxes();
    // The window names the item scripted.
    EXPECT_FALSE(made.back().m_strTitle.empty()) << s;
    EXPECT_EQ(made.back().m_nDlgFlags,
              view->GetCmpObjAncFcd()->GetEffectivePropertyScriptAllowUpdate(s) ? 0x20000u : 0u);
    ASSERT_FALSE(Dialog::s_kept.empty());
    EXPECT_TRUE(Dialog::s_kept.back().first->IsShown());
  }
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// ---- foreign keys ---------------------------------------------------------------------------------

TEST_P(TableViewsTest, ForeignKeyScriptsOpenTheScriptWindowAtOnceForANamedKey) {
  if (!Ready()) return;
  std::vector<tagScriptAsDialogParam> made;
  bool creatable = true;
  CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(
      [&](std::unique_ptr<COstrelScriptAs>& engine, const tagScriptAsDialogParam& param) {
        made.push_back(param);
        return std::make_unique<Dialog>(std::move(engine), creatable);
      });
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("orders"));
  ASSERT_NE(view, nullptr);
  for (int command : {5016, 5019}) {
    const MAIN_VIEW& type = command == 5016 ? MAIN_VIEW::FKIn : MAIN_VIEW::FKOut;
    auto* page = ShowPage<CWndOstrelCmpTableMetaData>(command, type);
    ASSERT_NE(page, nullptr);
    auto* list = dynamic_cast<CListCtrlOstrelCmpTableFKAnc*>(page->GetTableList(0));
    ASSERT_NE(list, nullptr);
    // Both directions offer the same entries.
    std::vector<tagScriptAsMenuItem> items;
    ASSERT_EQ(list->GetScriptAsMenuItems(items), 7u);
    EXPECT_EQ(items[0].m_nID, 1971);
    EXPECT_EQ(items[6].m_nID, 2000);
    EXPECT_EQ(page->GetImageID(), 166);
    if (command == 5019) continue;
    ASSERT_GE(list->GetItemCount(), 1);
    // Nothing selected: off; a key row (all named here): every command on,
    // those the submenu does not offer too.
    for (int id : {1971, 1972, 1981, 1982, 2000, 1970, 1973, 1985, 1987, 1988})
      EXPECT_FALSE(Update(list, id).GetEnabled()) << id;
    list->SelectRow(0, true, true);
    for (int id : {1971, 1972, 1981, 1982, 2000, 1970, 1973, 1985, 1987, 1988})
      EXPECT_TRUE(Update(list, id).GetEnabled()) << id;
    // XML: the window opens before the keys are written into it, at once.
    wxCommandEvent xml(wxEVT_MENU, 2000);
    xml.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(xml);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].m_strTitle, "Foreign Key");
    EXPECT_EQ(made[0].m_nIcon, 900u);
    ASSERT_NE(list->GetLastScriptAsDialog(), nullptr);
    EXPECT_TRUE(list->GetLastScriptAsDialog()->IsShown());
    ASSERT_EQ(Dialog::s_kept.size(), 1u);
    auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(Dialog::s_kept[0].second.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(list->GetLastScriptResult(), 0) << "the key written";
    // A window that cannot be made is told and frees its engine.
    creatable = false;
    list->GetEventHandler()->ProcessEvent(xml);
    EXPECT_EQ(list->GetLastScriptAsDialog(), nullptr);
    EXPECT_EQ(Dialog::s_kept.size(), 1u);
    ASSERT_EQ(m_boxes.size(), 1u) << Boxes();
    EXPECT_NE(m_boxes[0].find("could not be opened"), std::string::npos) << m_boxes[0];
  }
}

// A key's scripts name it: a key row of the other side alone has no key on
// this side, so nothing of it can be scripted here; the side that holds it
// scripts it.
TEST_P(TableViewsTest, ForeignKeyScriptsNeedAKeyNamedOnTheirOwnSide) {
  if (!Ready()) return;
  for (int s : {0, 1})
    Make(s, "create table " + Q(s, "fkx") + " (id integer not null primary key, c integer" +
                (s == 1 ? ", constraint " + N("fkx_fk") + " foreign key (c) references " + Q(s, "customer") + " (id)"
                        : std::string()) +
                ")");
  if (!Sqlite()) m_drops[1].insert(m_drops[1].begin(), "drop table " + N("fkx"));
  auto* view = ShowView<CWndOstrelCmpTableFcd>(OpenTable("fkx"));
  ASSERT_NE(view, nullptr);
  auto* page = ShowPage<CWndOstrelCmpTableMetaData>(5016, MAIN_VIEW::FKIn);
  ASSERT_NE(page, nullptr);
  const int commands[] = {1971, 1972, 1981, 1982, 2000};
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    auto* list = dynamic_cast<CListCtrlOstrelCmpTableFKAnc*>(page->GetTableList(s));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 1) << "the key, paired with nothing on side 0";
    EXPECT_EQ(list->IsHatchedRow(0), s == 0);
    list->SelectRow(0, true, true);
    EXPECT_EQ(list->CanScriptAsFK(), s == 1);
    for (int id : commands) EXPECT_EQ(Update(list, id).GetEnabled(), s == 1) << id;
  }
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Servers, TableViewsTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>& i) {
                           return i.param == ServerKind::SQLite ? "SampleAWithSampleB" : "PostgreSQLWithMariaDB";
                         });

}  // namespace cmptableguitest
