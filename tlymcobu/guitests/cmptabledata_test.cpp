// A table's data page on the test display, opened as the tree opens a table
// (its window, the data page first) over the sample's customers: SampleA
// against SampleB on two SQLite files, and the same rows on PostgreSQL
// against MariaDB. Rows go left and right by command and by drag, a drag of
// a pending row takes its synchronisation back, Delete queues only rows the
// side holds alone, and every change is read back from the target database.
// A side that is read-only or closed to updates takes nothing, whichever way
// the rows come.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/doubles/samplecmp.h"
#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/uitest.h"
#include "tlymcobu/guitests/schobjsides.h"
#include "tlymcobu/guitests/schobjwindows.h"
#include "testsupport/doubles/tabdoubles.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "tlymcobu/cmplist/listctrlostrelcmptabledata.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"
#include "tlymcobu/view/wndostrelcmptabledata.h"
#include "tlymcobu/view/wndostrelcmptablefcd.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/node.h"

namespace cmptabledataguitest {

using tlytest::ServerKind;
using List = CListCtrlOstrelCmpTableData;

class CmpTableDataTest : public schobjsides::StoredPairs<fcdtest::FacadeTest> {
 protected:
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }
  bool Sqlite() const { return GetParam() == ServerKind::SQLite; }

  void SetUp() override {
    StoredPairs::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    if (!Sqlite()) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s]));
    const std::string rows[2] = {samplecmp::ReadSample("sample-a.sql"), samplecmp::ReadSample("sample-b.sql")};
    if (Sqlite()) {
      m_name = "customer";
      for (int s : {0, 1}) {
        for (const std::string& st : samplecmp::Statements(samplecmp::ReadSample("sample-schema.sql")))
          ASSERT_TRUE(m_side[s].Exec(st));
        for (const std::string& st : samplecmp::Statements(rows[s])) ASSERT_TRUE(m_side[s].Exec(st));
      }
    } else {
      const std::string tag = tlytest::UniqueName("td");
      m_name = tag + "_customer";
      m_schema[0] = tag + "_s";
      ASSERT_TRUE(m_side[0].Exec("create schema " + m_schema[0]));
      for (int s : {0, 1}) {
        ASSERT_TRUE(m_side[s].Exec("create table " + Q(s) +
                                   " (id integer primary key, name varchar(60) not null, city varchar(40), "
                                   "email varchar(80))"));
        for (const std::string& st : samplecmp::Inserts(rows[s], "customer", Q(s))) ASSERT_TRUE(m_side[s].Exec(st));
      }
    }
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return 1;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    Close();
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      else if (!Sqlite()) m_side[s].Exec("drop table " + m_name);
      m_side[s].Disconnect();
    }
    StoredPairs::TearDown();
  }
  std::string Q(int s) const { return m_schema[s].empty() ? m_name : m_schema[s] + "." + m_name; }

  // The table's node, stored as the tree stores a pair, under a root over
  // the two sides (side 1 read-only when asked), and the table's facade
  // bound to it with inserts, updates and deletes switched on.
  COstrelCmpTableFcd* Bind(bool readOnly1 = false) {
    m_root = NewFcd(Entry(0), Entry(1, 0, readOnly1));
    NODE* n = StoredPair(m_root, RSTYPE::TBLVIEW, "TBLVIEW", m_schema, m_name);
    auto* fcd = new COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get());
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(n, 0), 0);
    COstrelCmpTableData* cmp = fcd->GetCmpTableData();
    for (int s : {0, 1}) {
      EXPECT_GE(cmp->UpdatePropertyAllowUpdate(s, true, false), 0);
      for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd, &SYNCITEM_UPDTYPE::Del})
        EXPECT_GE(cmp->UpdatePropertySyncItem(*t, s, true, false), 0);
    }
    return fcd;
  }
  // The table's window as the tree opens it, shown, its data page's rows read.
  bool Open(COstrelCmpTableFcd* table) {
    // The lists take their columns from the table's column pairs, as in the program.
    COstrelCmpSchObjViewKinds::Register([](COstrelBase* data) -> COstrelCmpSettings* {
      auto* source = dynamic_cast<IOstrelCmpTableColSource*>(data);
      return source ? source->GetColSettings() : nullptr;
    });
    const tagCmpCtors ctors = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    m_window.reset(ctors.m_fnWnd ? dynamic_cast<CWndOstrelCmpSchObjFcd*>(ctors.m_fnWnd(table)) : nullptr);
    COstrelCmpSchObjViewKinds::Unregister();
    if (!m_window) return false;
    m_frame = new wxFrame(nullptr, wxID_ANY, "table", wxPoint(40, 40), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(1000, 560);
    m_window->SetCreateParent(m_frame);
    if (!m_window->Create()) return false;
    m_window->SetSize(0, 0, 1000, 560);
    m_window->Show();
    m_frame->Show();
    m_page = dynamic_cast<CWndOstrelCmpTableData*>(m_window->GetDataPage());
    if (!m_page) return false;
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return m_page->GetListCtrl(0) && m_page->GetListCtrl(0)->IsShownOnScreen() &&
                 m_page->GetListCtrl(0)->GetItemCount() == 6 &&
                 m_page->GetListCtrl(1)->GetItemCount() == 6 && m_page->GetCmpTableData()->IsCompared();
        },
        30000);
  }
  void Close() {
    if (m_window) m_window->DestroyWindow();
    m_window.reset();
    m_page = nullptr;
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
  }
  List* L(int side) const { return m_page->GetListCtrl(side); }
  COstrelCmpTableData* Cmp() const { return m_page->GetCmpTableData(); }
  // The list row of the customer (the row whose either side holds the id).
  int32_t Row(int id) {
    for (uint64_t r = 0; r < Cmp()->GetItemCount(); ++r)
      for (int s : {0, 1}) {
        if (Cmp()->IsMissing(s, r)) continue;
        CDOstrelCmpTableData* d = Cmp()->GetDoTableData(s);
        GETTEXT gt(255, 0);
        const char* text =
            d->GetItemTextFromRowID(Cmp()->GetResultSetRowID(s, r), d->GetDataObjectCol("id", false), gt, nullptr);
        if (text && text == std::to_string(id)) return int32_t(r);
      }
    return -1;
  }
  // A command's state in a list, as a menu asks it.
  static bool Enabled(List* list, int id, std::string* text = nullptr) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
    if (text) *text = e.GetText().ToStdString();
    return e.GetEnabled();
  }
  static void Command(List* list, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
  }
  // Writes the pending updates to the sides and waits for the end.
  void Save() {
    ASSERT_GE(m_page->SavePendingUpdates(false), 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return Cmp()->GetSaveThread() && !Cmp()->GetSaveThread()->IsRunning() && !Cmp()->IsSaveUpdatesRunning();
        },
        60000));
    plt::ProcessMessageQueue();
  }
  // The customer's name in a side's table, read back through ODBC ("-" when missing).
  std::string Col(int s, int id, const char* col) {
    tlytest::Result r;
    EXPECT_TRUE(m_side[s].Query(std::string("select ") + col + " from " + Q(s) + " where id = " + std::to_string(id), &r));
    return r.rows.empty() ? "-" : r.rows[0][0].value_or("NULL");
  }
  std::string Name(int s, int id) { return Col(s, id, "name"); }
  int Rows(int s) { return std::stoi(tlytest::Scalar(m_side[s], "select count(*) from " + Q(s))); }
  // The center of a list's row in the drag source's client coordinates.
  static wxPoint RowPoint(List* list, int32_t row, List* in) {
    const wxRect rc = list->GetSubItemRect(row, 0);
    return in->ScreenToClient(list->ClientToScreen(rc.GetPosition() + wxPoint(rc.width / 4, rc.height / 2)));
  }
  // A left drag from the source list's row onto the target list's row, as
  // the mouse runs it: begun on the row, moved onto the target, released.
  void Drag(List* from, int32_t row, List* to, int32_t onto) {
    ASSERT_TRUE(from->BeginDragAt(row)) << "nothing to drag from row " << row;
    from->DragMove(RowPoint(to, onto, from));
    from->OnEndDrag(List::END_DROP);
    EXPECT_FALSE(from->HasCapture());
  }
  std::string HubText() { return m_hub->Dump(); }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  std::string m_name, m_schema[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
  std::vector<std::string> m_boxes;
  fcdtest::CountingFcd* m_root = nullptr;
  wxFrame* m_frame = nullptr;
  std::unique_ptr<CWndOstrelCmpSchObjFcd> m_window;
  CWndOstrelCmpTableData* m_page = nullptr;
};

// Sync Right in the left list and Sync Left in the right one, each offered
// only in its own list, write the rows to the other database.
TEST_P(CmpTableDataTest, RowsSynchronizedLeftAndRightReachTheOtherDatabase) {
  ASSERT_TRUE(Open(Bind())) << HubText();
  const int32_t onlyA = Row(5), onlyB = Row(6), differing = Row(2), same = Row(1);
  ASSERT_TRUE(onlyA >= 0 && onlyB >= 0 && differing >= 0 && same >= 0);
  L(0)->SelectRow(std::vector<int32_t>{onlyA, differing}, true, true);
  EXPECT_TRUE(Enabled(L(0), List::ID_SYNC_RIGHT));
  EXPECT_FALSE(Enabled(L(0), List::ID_SYNC_LEFT)) << "never towards its own side";
  EXPECT_FALSE(L(0)->CanSyncItems({same}, 1)) << "nothing to take";
  Command(L(0), List::ID_SYNC_RIGHT);
  EXPECT_TRUE(Cmp()->IsPendingUpdate(1, uint64_t(onlyA)));
  EXPECT_TRUE(Cmp()->IsPendingUpdate(1, uint64_t(differing)));
  EXPECT_FALSE(L(0)->IsRowSelected(onlyA)) << "a queued row is deselected";
  L(1)->SelectRow(std::vector<int32_t>{onlyB}, true, true);
  EXPECT_TRUE(Enabled(L(1), List::ID_SYNC_LEFT));
  EXPECT_FALSE(Enabled(L(1), List::ID_SYNC_RIGHT));
  Command(L(1), List::ID_SYNC_LEFT);
  EXPECT_TRUE(Cmp()->IsPendingUpdate(0, uint64_t(onlyB)));
  Save();
  EXPECT_EQ(Name(1, 5), "Søren Kierkegaard") << HubText();
  EXPECT_EQ(Name(1, 2), "Jürgen Müller");
  EXPECT_EQ(Name(0, 6), "Charles Babbage");
  EXPECT_EQ(Name(1, 3), "Zoë Ōsaka") << "a row not queued is left alone";
  EXPECT_EQ(Rows(0), 6);
  EXPECT_EQ(Rows(1), 6);
}

// Rows dragged from one list onto the other are queued towards it; a row
// whose synchronisation is pending, dragged back, takes it back.
TEST_P(CmpTableDataTest, ADragSynchronizesRowsAndADragOfAPendingRowUndoesIt) {
  ASSERT_TRUE(Open(Bind())) << HubText();
  const int32_t onlyA = Row(5), differing = Row(3);
  L(0)->SelectRow(std::vector<int32_t>{onlyA, differing}, true, true);
  Drag(L(0), onlyA, L(1), onlyA);
  ASSERT_TRUE(Cmp()->IsPendingUpdate(1, uint64_t(onlyA)));
  ASSERT_TRUE(Cmp()->IsPendingUpdate(1, uint64_t(differing)));
  // The insert's row dragged back from the right list: an undo drag.
  Drag(L(1), onlyA, L(0), onlyA);
  EXPECT_FALSE(Cmp()->IsPendingUpdate(1, uint64_t(onlyA))) << "taken back";
  EXPECT_TRUE(Cmp()->IsPendingUpdate(1, uint64_t(differing))) << "the other row stays queued";
  EXPECT_EQ(L(1)->GetDropHiliteRow(), -1) << "the highlight ends with the drag";
  // A drop onto the list it came from does nothing.
  L(0)->SelectRow(std::vector<int32_t>{onlyA}, true, true);
  Drag(L(0), onlyA, L(0), onlyA);
  EXPECT_FALSE(Cmp()->IsPendingUpdate(1, uint64_t(onlyA)));
  Save();
  EXPECT_EQ(Name(1, 5), "-") << "the undone insert is not written";
  EXPECT_EQ(Name(1, 3), "Zoë Ōsaka") << HubText();
  EXPECT_EQ(Col(1, 3, "email"), "NULL") << "the update is written";
}

// Delete queues the delete of rows this side holds alone, and is offered
// only while every selected row is one of them.
TEST_P(CmpTableDataTest, DeleteTakesOnlyRowsThisSideHoldsAlone) {
  ASSERT_TRUE(Open(Bind())) << HubText();
  const int32_t onlyA = Row(5), onlyB = Row(6), differing = Row(2);
  struct Case {
    const char* what;
    std::vector<int32_t> rows;
    bool can;
  };
  for (const Case& c : {Case{"no row", {}, false}, Case{"a row only this side holds", {onlyB}, true},
                        Case{"a matched row among them", {onlyB, differing}, false},
                        Case{"a row only the other side holds", {onlyA}, false}})
    EXPECT_EQ(L(1)->CanDeleteItems(c.rows), c.can) << c.what;
  L(1)->SelectRow(std::vector<int32_t>{onlyB}, true, true);
  std::string text;
  EXPECT_TRUE(Enabled(L(1), List::ID_EDIT_DELETE, &text));
  EXPECT_EQ(text, "&Delete") << "no shortcut outside a menu bar";
  Command(L(1), List::ID_EDIT_DELETE);
  EXPECT_TRUE(Cmp()->IsPendingUpdate(1, uint64_t(onlyB)));
  EXPECT_FALSE(L(1)->IsRowSelected(onlyB));
  EXPECT_EQ(Cmp()->GetPendingDeleteCount(1), 1u);
  EXPECT_EQ(Cmp()->GetPendingDeleteCount(0), 0u);
  Save();
  EXPECT_EQ(Name(1, 6), "-") << HubText();
  EXPECT_EQ(Name(0, 5), "Søren Kierkegaard") << "the other side keeps its own";
  EXPECT_EQ(Rows(1), 4);
}

// What was allowed when it was shown or when a drag entered is asked again
// when it writes: a side that is read-only, or closed to updates, takes no
// row by a drop, a sync command or a delete, and its table is unchanged.
TEST_P(CmpTableDataTest, ASideThatTakesNoUpdatesIsWrittenNothingByADropOrADelete) {
  struct Case {
    const char* what;
    bool readOnly;
  };
  for (const Case& c : {Case{"updates not allowed", false}, Case{"a read-only data source", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open(Bind(c.readOnly))) << HubText();
    const int32_t onlyA = Row(5), onlyB = Row(6);
    // The drop's data as a drag entering the right list holds it.
    L(0)->SelectRow(std::vector<int32_t>{onlyA}, true, true);
    DragData data;
    ASSERT_TRUE(data.Set(static_cast<IOstrelDragSource*>(L(0)), std::vector<int32_t>{onlyA}));
    L(1)->OnDragEnter(data, 0, 0);
    L(1)->SelectRow(std::vector<int32_t>{onlyB}, true, true);
    if (!c.readOnly) ASSERT_GE(Cmp()->UpdatePropertyAllowUpdate(1, false, false), 0);
    EXPECT_EQ(L(1)->OnDrop(true), 0);
    L(1)->OnDragLeave();
    EXPECT_FALSE(L(0)->SyncItems({onlyA}, 1));
    Command(L(1), List::ID_EDIT_DELETE);
    EXPECT_EQ(Cmp()->GetPendingInsertCount(1) + Cmp()->GetPendingDeleteCount(1) + Cmp()->GetPendingUpdateCount(), 0u);
    EXPECT_EQ(Name(1, 5), "-");
    EXPECT_EQ(Name(1, 6), "Charles Babbage");
    EXPECT_EQ(Rows(1), 5);
    Close();
    m_items.clear();
  }
}

// The page is the table's: its rows stores are the comparison's sides, its
// main grid the table's with each side's pending updates, its advanced grid
// the one that also sets the comparison tree, and its where-clause pane the
// comparison's.
TEST_P(CmpTableDataTest, ThePagesGridsAndWhereClausePaneAreTheTablesOwn) {
  ASSERT_TRUE(Open(Bind())) << HubText();
  ASSERT_NE(m_page->GetWndCmpTableFcd(), nullptr) << "the table's window of nine pages";
  EXPECT_EQ(m_page->GetWndCmpTableFcd(), m_window.get());
  EXPECT_EQ(m_page->GetWndCmpTableFcd()->GetPage(MAIN_VIEW::Contents), m_page) << "its first page";
  EXPECT_EQ(m_page->GetImageID(), 166);
  EXPECT_EQ(m_page->GetCreateOnDemandID(), 102);
  for (int s : {0, 1}) {
    EXPECT_EQ(m_page->GetDoData(s), Cmp()->GetDoTableData(s));
    EXPECT_EQ(L(s)->GetDoTableData(), m_page->GetDoData(s));
    EXPECT_EQ(L(s)->GetHeaderCtrlCmp(), L(s)->GetHeader());
    EXPECT_NE(L(s)->GetRowSelectData(), nullptr);
    EXPECT_EQ(L(s)->GetRowSelectService(), L(s)->GetRowSelectData());
  }
  CWndOstrelDualWhereClause* wcl = m_page->GetWndDualWcl();
  ASSERT_NE(wcl, nullptr);
  EXPECT_EQ(wcl->GetCmp(), Cmp());
  // The grids go to the Properties pane the page is shown with.
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(m_frame);
  ASSERT_NE(pane, nullptr);
  m_page->SetPropertyPane(pane);
  m_page->OnShowTab();
  auto* main = dynamic_cast<CWndOstrelPropertyGridCmpTableData*>(m_page->GetWndGridCmpMain());
  ASSERT_NE(main, nullptr);
  for (int s : {0, 1}) EXPECT_NE(main->GetUpdatesSection(s), nullptr) << s;
  auto* upd = dynamic_cast<CWndOstrelPropertyGridCmpUpd*>(m_page->GetWndGridCmpUpd());
  ASSERT_NE(upd, nullptr);
  EXPECT_NE(dynamic_cast<CWndOstrelPropertyGridCmpAdvanced2*>(m_page->GetWndGridCmpAdvanced()), nullptr);
  EXPECT_EQ(m_page->SaveSilentUpdates(0), 0);
  m_page->DestroyGrids();
  m_page->SetPropertyPane(nullptr);
  pane->Destroy();
}

// The main window as it gives its lower tab control.
class LowerTabsView : public mmntest::TestView {
 public:
  CTabCtrlOstrelLower* GetTabCtrlLower() override { return m_pLower; }
  CTabCtrlOstrelLower* m_pLower = nullptr;
};

// The page taken from its tab control takes its where clauses out of the
// SQL tab with it; another view's stay.
TEST_P(CmpTableDataTest, DetachingThePageTakesItsWhereClausesOutOfTheSqlTab) {
  ASSERT_TRUE(Open(Bind())) << HubText();
  tabtest::Host host;
  auto* lower = new CTabCtrlOstrelLower(&host);
  ASSERT_TRUE(lower->Create(m_frame, wxID_ANY, wxPoint(0, 300), wxSize(900, 200)));
  host.m_pLower = lower;
  LowerTabsView main;
  main.m_pLower = lower;
  COstrelAppFcd::Get()->SetWnd(&main);
  CWndOstrelDualWhereClause* wcl = m_page->GetWndDualWcl();
  ASSERT_NE(wcl, nullptr);
  CWndOstrelDualWhereClause other(nullptr, nullptr);
  lower->SetSQLWnd(&other);
  m_page->OnDetach();
  EXPECT_EQ(lower->GetSQLTypeWnd(SQL_TYPE::RESULTSET), &other) << "another view's clauses stay";
  lower->SetSQLWnd(wcl);
  ASSERT_EQ(lower->GetSQLTypeWnd(SQL_TYPE::RESULTSET), wcl);
  m_page->OnDetach();
  EXPECT_EQ(lower->GetSQLTypeWnd(SQL_TYPE::RESULTSET), nullptr);
  COstrelAppFcd::Get()->SetWnd(nullptr);
  lower->Destroy();
}

// The table of a side is scripted whole, whatever is selected: the Script
// As submenu names it, its entries need no selection (the identity ones an
// identity column, which SQLite's integer key is), and a request ends in
// the script window of that side.
TEST_P(CmpTableDataTest, TheWholeTableIsScriptedWithoutASelectionIntoItsScriptWindow) {
  ASSERT_TRUE(Open(Bind())) << HubText();
  for (int s : {0, 1}) {
    L(s)->ClearRowSelection();
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(L(s)->GetMenuResourceID()));
    ASSERT_TRUE(menu);
    SetPopupMenu(menu.get(), true);
    L(s)->OnPrePopupMenu(menu.get());
    const int at = GetMenuItemPosition(menu.get(), CListCtrlOstrelCmpSchObjBase::ID_COPY);
    ASSERT_GE(at, 2);
    wxMenuItem* sub = menu->FindItemByPosition(size_t(at - 2));
    ASSERT_TRUE(sub->IsSubMenu());
    EXPECT_EQ(sub->GetItemLabel().ToStdString(), "&Script Table As");
    EXPECT_NE(sub->GetSubMenu()->FindItem(List::ID_XML), nullptr);
    wxMenuItem* sync = menu->FindItem(s == 0 ? List::ID_SYNC_RIGHT : List::ID_SYNC_LEFT);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->GetHelp().utf8_string(), s == 0 ? "Synchronize selected rows right" : "Synchronize selected rows left")
        << "the status text";
    ASSERT_NE(menu->FindItem(List::ID_SYNCHRONIZE), nullptr);
    EXPECT_EQ(menu->FindItem(List::ID_SYNCHRONIZE)->GetHelp().utf8_string(), "Open synchronize dialog");
    EXPECT_NE(menu->FindItem(List::ID_EDIT_DELETE), nullptr);
    EXPECT_TRUE(Enabled(L(s), List::ID_XML)) << "no selection needed";
    EXPECT_TRUE(Enabled(L(s), List::ID_CREATE));
    // SQLite's integer primary key is the rowid, an identity; the servers' plain keys are not.
    const std::string identity = Sqlite() ? "id" : "";
    EXPECT_EQ(L(s)->GetIdentityColumn(), identity);
    for (int id : {List::ID_RESEED, List::ID_RESEED_IF, List::ID_SELECT_IDENTITY})
      EXPECT_EQ(Enabled(L(s), id), !identity.empty()) << id << " with the identity column \"" << identity << "\"";
  }
  std::vector<tagScriptAsDialogParam> made;
  CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(
      [&](std::unique_ptr<COstrelScriptAs>& engine, const tagScriptAsDialogParam& param) {
        made.push_back(param);
        return std::unique_ptr<IOstrelScriptAsDialog>(std::make_unique<schobjtest::ScriptAsWindow>(std::move(engine), true));
      });
  ASSERT_EQ(L(1)->ScriptTableAs(SCRIPTAS_TYPE::XML, 0), 0) << HubText();
  EXPECT_TRUE(PumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return !made.empty();
      },
      30000))
      << HubText();
  CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(nullptr);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].m_strTitle, "Table");
  EXPECT_EQ(made[0].m_nDlgFlags, CWndOstrelCmpSchObjBase::SCRIPTAS_ALLOW_UPDATE) << "the side may update";
  wxWindow* shown = m_page->GetLastScriptAsDialog();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsShown());
  // As the window closing would.
  m_root->ClosePopup(shown);
  schobjtest::ScriptAsWindow::CloseKept();
}

// Reseed Identity names the side effect the repository describes for the
// side's product, and is then offered only while the side takes updates;
// without an identity column (the servers' plain keys) it is never offered.
TEST_P(CmpTableDataTest, ReseedIdentityNamesItsSideEffectAndThenNeedsTheSideToTakeUpdates) {
  for (const char* dbms : {"SQLITE", "PG", "MARIADB"})
    for (const OBJECTTYPE* kind : {&OBJECTTYPE::TABLE, &OBJECTTYPE::TABLEVIEW})
      Exec(std::string("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, side_effect_desc) values ('") +
           dbms + "', '" + kind->GetCD() + "', '" + SQLTYPE::ReseedIdentity.GetCD() + "', 'restarts the numbering')");
  ASSERT_TRUE(Open(Bind())) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    const bool identity = !L(s)->GetIdentityColumn().empty();
    EXPECT_EQ(identity, Sqlite());
    for (bool allow : {true, false}) {
      ASSERT_GE(Cmp()->UpdatePropertyAllowUpdate(s, allow, false), 0);
      std::string text;
      EXPECT_EQ(Enabled(L(s), List::ID_RESEED, &text), identity && allow) << "updates allowed: " << allow;
      if (identity) EXPECT_EQ(text, "&Reseed Identity (restarts the numbering)");
      EXPECT_EQ(Enabled(L(s), List::ID_RESEED_IF), identity) << "no side effect of its own";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpTableDataTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>& i) {
                           return i.param == ServerKind::SQLite ? "SampleAWithSampleB" : "PostgreSQLWithMariaDB";
                         });

}  // namespace cmptabledataguitest
