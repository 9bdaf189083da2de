// The query and where-clause editors of a PostgreSQL–MariaDB comparison on
// the test display, with the repository on SQLite and on PostgreSQL: new,
// rename and delete reach ostrel_where_clause, ostrel_query and the node's
// ostrel_node_resultset rows; names are unique whatever their case; the
// generated template cannot be edited; check and save tests the text first
// and stores nothing when it fails; a text holding a second statement is
// refused on both products; a query another node uses stays; and a saved
// "id < 4" on both sides limits the recompare to those rows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmpqueryfcd.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "testsupport/datafcdfixture.h"
#include "testsupport/uitest.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/tabs/wndostrelitemdyn.h"
#include "tlymmn/tabs/wndostrelsql.h"

namespace itemdyntest {

using tlytest::ServerKind;
constexpr int kWait = 5000;

class ItemDynTest : public cobtest::DataFcdFixture {
 protected:
  ItemDynTest() { m_bServerSides = true; }
  void SetUp() override {
    DataFcdFixture::SetUp();
    if (HasFatalFailure()) return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(40, 40), wxSize(900, 420));
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return m_nAnswer;
    });
    m_root = NewFcd();
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    m_duals.clear();
    // Gone before the next test: a frame left shown keeps the keyboard from
    // the next test's windows.
    uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
    DataFcdFixture::TearDown();
  }
  // The two-sided pane made and shown, as the SQL pane shows it.
  template <class DUAL, class CMP>
  DUAL* Show(CMP* cmp) {
    auto dual = std::make_unique<DUAL>(nullptr, cmp);
    EXPECT_TRUE(dual->CreateOnDemand(m_frame, wxRect(0, 0, 880, 400)));
    DUAL* p = dual.get();
    m_duals.push_back(std::move(dual));
    return p;
  }
  static void Command(CWndOstrelItem* p, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(p);
    p->ProcessWindowEvent(e);
  }
  static void Pick(CWndOstrelItem* p, int index) {
    p->GetComboBox()->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, CWndOstrelItem::ID_ITEM_LIST);
    e.SetEventObject(p->GetComboBox());
    p->GetComboBox()->ProcessWindowEvent(e);
  }
  // The user types the item's text where the template leaves room for it.
  static void Write(CWndOstrelItemEdit* p, const std::string& text) {
    p->GetWndEdit()->SetTextA((p->GetPrefix() + text + p->GetSuffix()).c_str());
  }
  static void Name(CWndOstrelItem* p, const char* name) {
    p->GetNameEditWnd()->SetValue(name);
    p->GetNameEditWnd()->MarkDirty();
  }
  static std::vector<std::string> Entries(CWndOstrelItem* p) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < p->GetComboBox()->GetCount(); ++i) out.push_back(p->GetComboBox()->GetItemText(int(i)));
    return out;
  }
  std::string Column(NODE* node, int s, const char* col) {
    return Scalar(std::string("select coalesce(cast(") + col + " as varchar(20)), 'null') from ostrel_node_resultset "
                  "where node_no = " + std::to_string(node->GetNodeNo()) + " and ds_oid = " +
                  std::to_string(m_root->GetDsID(s)));
  }
  // A table of five rows on each side, keyed by id; its stored node.
  NODE* Customers(std::string& table) {
    table = tlytest::UniqueName("customer");
    for (int s : {0, 1})
      Table(s, table, "id integer primary key, name varchar(20)",
            {"1, 'a'", "2, 'b'", "3, 'c'", "4, 'd'", s ? "6, 'f'" : "5, 'e'"});
    NODE* node = PairNode(m_root, table);
    StoreNode(node, m_root);
    return node;
  }

  wxFrame* m_frame = nullptr;
  fcdtest::CountingFcd* m_root = nullptr;
  std::vector<std::unique_ptr<CWndOstrelDual>> m_duals;
  std::vector<std::string> m_boxes;
  int m_nAnswer = qvmb::IDYES;
};

const char* const kTemplate = "Template Text: Generated text must not be modified.\nPlease enter text only where noted.";

TEST_P(ItemDynTest, WhereClausesAreMadeCheckedRenamedAndDeletedAndLimitTheRecompare) {
  std::string table;
  NODE* node = Customers(table);
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetRowNewCount(0), 1);
  auto* dual = Show<CWndOstrelDualWhereClause>(data);

  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CWndOstrelItemWhereClause* pane = dual->GetWndItemWhereClause(s);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(Entries(pane), std::vector<std::string>{""});
    EXPECT_TRUE(pane->GetWndEdit()->IsReadOnly()) << "the template alone is not typed into";
    EXPECT_NE(pane->GetPrefix().find(table), std::string::npos) << pane->GetPrefix();
    Command(pane, CWndOstrelItem::ID_FILE_NEW);
    ASSERT_TRUE(pane->IsNew());
    EXPECT_EQ(pane->GetNameEditWnd()->GetValue(), "New Where Clause");
    std::string shown;
    pane->GetWndEdit()->GetText(shown);
    EXPECT_EQ(shown, pane->GetPrefix() + "-- enter where clause text here" + pane->GetSuffix());
    EXPECT_NE(pane->GetPrefix().find("\nwhere\r\n"), std::string::npos);
    Name(pane, "first three");

    // Hostile texts: a second statement, an unknown column, and a template
    // that was typed into. Each is refused with its message, and nothing is
    // stored.
    struct Refused {
      std::string text;
      bool editPrefix;
      const char* box;  // null: the reason is the SQL error in the log
    };
    const Refused refused[] = {
        {"1=1; delete from " + Quoted(s, table), false, "must be one condition"},
        {"nosuch_column < 4", false, nullptr},
        {"id < 4", true, kTemplate},
    };
    for (const Refused& r : refused) {
      SCOPED_TRACE(r.text);
      m_boxes.clear();
      m_hub->Clear();
      if (r.editPrefix) {
        pane->GetWndEdit()->SetTextA(("x" + pane->GetPrefix() + r.text + pane->GetSuffix()).c_str());
      } else {
        Write(pane, r.text);
      }
      Command(pane, CWndOstrelItemEdit::ID_EDIT_CHECK_SQL);
      EXPECT_TRUE(pane->IsNew());
      EXPECT_EQ(Count("ostrel_where_clause where clause_name = 'first three'"), s == 0 ? 0 : 1);
      if (r.box) {
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find(r.box), std::string::npos) << m_boxes[0];
      } else {
        EXPECT_NE(HubText().find("nosuch_column"), std::string::npos) << HubText();
      }
    }
    tlytest::Result rows;
    ASSERT_TRUE(m_side[s].Query("select count(*) from " + Quoted(s, table), &rows));
    EXPECT_EQ(rows.rows[0][0].value_or(""), "5") << "the second statement never ran";

    m_boxes.clear();
    Write(pane, "id < 4");
    Command(pane, CWndOstrelItemEdit::ID_EDIT_CHECK_SQL);
    EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
    EXPECT_FALSE(pane->IsNew());
    EXPECT_EQ(Entries(pane), (std::vector<std::string>{"", "first three"}));
    const std::string wcl = Scalar("select cast(wcl_oid as varchar(20)) from ostrel_where_clause where clause_name = "
                                   "'first three' and rs_oid = " + std::to_string(node->GetRsOid(s)));
    EXPECT_EQ(Scalar("select clause_text from ostrel_where_clause where wcl_oid = " + wcl), "id < 4");
    EXPECT_EQ(Column(node, s, "wcl_oid"), wcl) << "the node takes the new clause for its side";
  }
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetItemCountBase(), 3u) << "only the rows below 4 are compared";
  EXPECT_EQ(data->GetRowNewCount(0), 0);
  EXPECT_EQ(data->GetRowNewCount(1), 0);

  // Names are the same whatever their case; a rename is stored.
  CWndOstrelItemWhereClause* left = dual->GetWndItemWhereClause(0);
  m_boxes.clear();
  Command(left, CWndOstrelItem::ID_FILE_NEW);
  Name(left, "FIRST THREE");
  Write(left, "id > 0");
  Command(left, CWndOstrelItemEdit::ID_FILE_SAVE);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Where Clause Name: Name is in use. Please enter a new name."});
  Command(left, CWndOstrelItem::ID_FILE_DELETE);  // abandons the new one
  EXPECT_FALSE(left->IsNew());
  Command(left, CWndOstrelItem::ID_FILE_RENAME);
  Name(left, "below four");
  Command(left, CWndOstrelItemEdit::ID_FILE_SAVE);
  EXPECT_EQ(Count("ostrel_where_clause where clause_name = 'below four'"), 1);
  EXPECT_EQ(Entries(left)[1], "below four");

  // Deleting asks, then detaches and deletes.
  m_boxes.clear();
  Command(left, CWndOstrelItem::ID_FILE_DELETE);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Delete where clause: Are you sure you want to delete where clause?\nbelow four");
  EXPECT_EQ(Count("ostrel_where_clause where clause_name = 'below four'"), 0);
  EXPECT_EQ(Column(node, 0, "wcl_oid"), "null");
  EXPECT_EQ(Entries(left), std::vector<std::string>{""});
  fcd->Set(nullptr, 0);
}

TEST_P(ItemDynTest, QueriesAreStoredForTheNodeAndOneUsedByAnotherNodeStays) {
  std::string table;
  NODE* tables = Customers(table);
  (void)tables;
  uint64_t row = 0;
  int32_t rs[2];
  for (int s : {0, 1}) {
    rs[s] = m_root->GetDsPoolList(s)->InsertQuery(("all " + std::to_string(s)).c_str(),
                                                  ("select id, name from " + Quoted(s, table)).c_str(), row);
    ASSERT_GT(rs[s], 0) << HubText();
  }
  auto queryNode = [&](bool firstOfPair) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::QUERY);
      n->SetRsOid(s, rs[s]);
    }
    if (firstOfPair) StorePair(n, 777);
    n = Keep(n, m_root);
    StoreNode(n, m_root);
    return n;
  };
  NODE* node = queryNode(true);
  queryNode(false);  // the same queries: each is used by two nodes
  auto* fcd = Open<COstrelCmpQueryFcd>(SYNCID::CMPQUERY_FCD, node);
  ASSERT_NE(fcd, nullptr);
  auto* dual = Show<CWndOstrelDualQuery>(fcd->GetCmpQueryData());
  CWndOstrelItemQuery* left = dual->GetWndItemQuery(0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(Entries(left), (std::vector<std::string>{"", "all 0"}));
  EXPECT_EQ(left->GetRememberedIndex(), 1) << "the node's query is shown";
  // The editor's menu: Open File after New, no task commands.
  std::unique_ptr<wxMenu> menu = left->GetWndEdit()->PrepareContextMenu(wxPoint(-1, -1));
  ASSERT_NE(menu, nullptr);
  std::vector<int> ids;
  for (const wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->GetId());
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], CWndOstrelItem::ID_FILE_NEW);
  EXPECT_EQ(ids[1], CWndOstrelItemEdit::ID_FILE_OPEN);
  EXPECT_EQ(menu->FindItem(CWndOstrelItemEdit::ID_FILE_OPEN)->GetItemLabel(), "&Open File...");
  EXPECT_EQ(menu->FindItem(CWndOstrelItem::ID_START), nullptr);
  EXPECT_EQ(menu->FindItem(CWndOstrelItem::ID_STOP), nullptr);
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_FALSE(ids[i] == 0 && ids[i - 1] == 0) << "no two separators at " << i;
  // Save reads as an update of the chosen query, enabled once it changed.
  for (bool modified : {false, true}) {
    if (modified) Write(left, "select id from " + Quoted(0, table));
    wxUpdateUIEvent save(CWndOstrelItemEdit::ID_FILE_SAVE), check(CWndOstrelItemEdit::ID_EDIT_CHECK_SQL);
    left->ProcessWindowEvent(save);
    left->ProcessWindowEvent(check);
    EXPECT_EQ(save.GetText(), "&Update Query");
    EXPECT_EQ(check.GetText(), "C&heck and Update Query");
    EXPECT_EQ(save.GetEnabled(), modified);
    EXPECT_EQ(check.GetEnabled(), modified);
  }
  Command(left, CWndOstrelItem::ID_FILE_REFRESH);  // the change is dropped
  EXPECT_FALSE(left->GetWndEdit()->IsModified());

  // Saved, the text alone is written to the stored query; renamed with its
  // text changed too, both; renamed alone, the name, and the node shows the
  // new name for that side.
  const std::string stored = "ostrel_query where rs_oid = " + std::to_string(rs[0]);
  const std::string narrow = "select id from " + Quoted(0, table);
  Write(left, narrow);
  Command(left, CWndOstrelItemEdit::ID_FILE_SAVE);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
  EXPECT_EQ(Scalar("select query_text from " + stored), narrow);
  EXPECT_EQ(Scalar("select query_name from " + stored), "all 0");
  const std::string wide = "select id, name from " + Quoted(0, table) + " where id > 1";
  Write(left, wide);
  Command(left, CWndOstrelItem::ID_FILE_RENAME);
  Name(left, "most 0");
  Command(left, CWndOstrelItemEdit::ID_FILE_SAVE);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
  EXPECT_EQ(Scalar("select query_text from " + stored), wide);
  EXPECT_EQ(Scalar("select query_name from " + stored), "most 0");
  Command(left, CWndOstrelItem::ID_FILE_RENAME);
  Name(left, "all 0");
  EXPECT_EQ(left->Validate(0), 0) << HubText();
  EXPECT_EQ(Scalar("select query_name from " + stored), "all 0");
  EXPECT_EQ(Scalar("select query_text from " + stored), wide);
  EXPECT_EQ(node->GetSideName(0), "all 0");
  EXPECT_EQ(Entries(left), (std::vector<std::string>{"", "all 0"}));

  // A query renamed elsewhere (another program on the same repository) is
  // seen once the side's list is refreshed whole; the other side's stays as
  // it was read.
  CWndOstrelItemQuery* right = dual->GetWndItemQuery(1);
  Exec("update ostrel_query set query_name = 'every 1' where rs_oid = " + std::to_string(rs[1]));
  EXPECT_EQ(Entries(right), (std::vector<std::string>{"", "all 1"}));
  wxUpdateUIEvent refreshAll(CWndOstrelItem::ID_REFRESH_ALL);
  right->ProcessWindowEvent(refreshAll);
  EXPECT_TRUE(refreshAll.GetEnabled());
  Command(right, CWndOstrelItem::ID_REFRESH_ALL);
  EXPECT_EQ(Entries(right), (std::vector<std::string>{"", "every 1"}));
  EXPECT_EQ(right->GetRememberedIndex(), 1) << "the node's query stays chosen";
  EXPECT_EQ(Entries(left), (std::vector<std::string>{"", "all 0"}));
  Exec("update ostrel_query set query_name = 'all 1' where rs_oid = " + std::to_string(rs[1]));
  Command(right, CWndOstrelItem::ID_REFRESH_ALL);
  EXPECT_EQ(Entries(right), (std::vector<std::string>{"", "all 1"}));

  m_boxes.clear();
  Command(left, CWndOstrelItem::ID_FILE_DELETE);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Delete Query: Query is used by 1 other node(s) and can not be deleted "
                                              "until detached from all other nodes "});
  EXPECT_EQ(Count("ostrel_query where rs_oid = " + std::to_string(rs[0])), 1);

  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CWndOstrelItemQuery* pane = dual->GetWndItemQuery(s);
    Command(pane, CWndOstrelItem::ID_FILE_NEW);
    ASSERT_TRUE(pane->IsNew());
    Name(pane, s ? "few" : "small");
    struct Refused {
      std::string text;
      const char* box;
    };
    const Refused refused[] = {
        {"select id from " + Quoted(s, table) + "; delete from " + Quoted(s, table), "must be one statement"},
        {"select nosuch_column from " + Quoted(s, table), nullptr},
    };
    for (const Refused& r : refused) {
      SCOPED_TRACE(r.text);
      m_boxes.clear();
      m_hub->Clear();
      Write(pane, r.text);
      Command(pane, CWndOstrelItemEdit::ID_EDIT_CHECK_SQL);
      EXPECT_TRUE(pane->IsNew());
      if (r.box) {
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find(r.box), std::string::npos) << m_boxes[0];
      } else {
        EXPECT_FALSE(HubText().empty()) << "the SQL error is reported";
      }
    }
    EXPECT_EQ(Count("ostrel_query where query_name in ('small', 'few')"), s == 0 ? 0 : 1);
    m_boxes.clear();
    Write(pane, "select id, name from " + Quoted(s, table) + " where id < 3");
    if (s == 1) {
      // Another query of the side has this name but for its case.
      Name(pane, "ALL 1");
      Command(pane, CWndOstrelItemEdit::ID_EDIT_CHECK_SQL);
      EXPECT_EQ(m_boxes, std::vector<std::string>{"Query Name: Name is in use. Please enter a new name."});
      Name(pane, "few");
      m_boxes.clear();
    }
    Command(pane, CWndOstrelItemEdit::ID_EDIT_CHECK_SQL);
    EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
    EXPECT_FALSE(pane->IsNew());
    const std::string made = Scalar(std::string("select cast(rs_oid as varchar(20)) from ostrel_query where query_name = '") +
                                    (s ? "few" : "small") + "'");
    EXPECT_EQ(Column(node, s, "rs_oid"), made) << "the node compares the new query";
    EXPECT_EQ(node->GetRsOid(s), std::stoi(made));
  }

  // A query no other node uses goes, after the question; the node lets go of it.
  m_boxes.clear();
  const std::string small = std::to_string(node->GetRsOid(0));
  Command(left, CWndOstrelItem::ID_FILE_DELETE);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Delete query: Are you sure you want to delete query?\nsmall");
  EXPECT_EQ(Count("ostrel_query where rs_oid = " + small), 0);
  EXPECT_EQ(Column(node, 0, "rs_oid"), "null");
  fcd->Set(nullptr, 0);
}

// With the side's order by the user's own, the editor takes it after the
// clause: on a line of its own, whatever the case of its words, never blank.
TEST_P(ItemDynTest, ACustomOrderByStartsItsOwnLineAndIsNotBlank) {
  std::string table;
  NODE* node = Customers(table);
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  uint64_t row = 0;
  const int32_t wcl = data->GetDoTableData(0)->InsertWhereClause("low", "id < 4", row);
  ASSERT_GT(wcl, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(wcl, "low", 0), 0) << HubText();
  ASSERT_EQ(data->UpdatePropertyOrderByClause(0, ORDER_BY_CLAUSE::Custom.GetCD()), 0) << HubText();
  auto* dual = Show<CWndOstrelDualWhereClause>(data);
  CWndOstrelItemWhereClause* pane = dual->GetWndItemWhereClause(0);
  ASSERT_TRUE(pane->IsCustomOrderByClause());
  ASSERT_EQ(pane->GetRememberedIndex(), 1);
  EXPECT_FALSE(pane->GetWndEdit()->IsReadOnly());
  struct Case {
    const char* body;
    const char* box;  // null: stored
  };
  const Case cases[] = {
      {"id < 4 order by id", "Order By Clause: Order By clause must start on a new line"},
      {"id < 4\nORDER BY  ", "Order by clause is Required: Order by clause can not be blank"},
      {"id < 4", "Order by clause is Required: Order by clause can not be blank"},
      {"id < 4\nOrder By name desc", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    m_boxes.clear();
    pane->GetWndEdit()->SetTextA((pane->GetPrefix() + c.body).c_str());
    Command(pane, CWndOstrelItemEdit::ID_FILE_SAVE);
    if (c.box) {
      EXPECT_EQ(m_boxes, std::vector<std::string>{c.box});
      EXPECT_TRUE(pane->GetWndEdit()->IsModified()) << "the text stays for another try";
    } else {
      EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
      EXPECT_FALSE(pane->GetWndEdit()->IsModified());
    }
  }
  EXPECT_EQ(data->GetPropertyOrderByClauseText(0), "name desc");
  EXPECT_EQ(Scalar("select clause_text from ostrel_where_clause where wcl_oid = " + std::to_string(wcl)), "id < 4");
  fcd->Set(nullptr, 0);
}

// A clause chosen for the node elsewhere (another window, the tree) is
// taken at the next idle: the list is read again and shows it.
TEST_P(ItemDynTest, AChoiceMadeElsewhereIsShownAtIdle) {
  std::string table;
  NODE* node = Customers(table);
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  auto* dual = Show<CWndOstrelDualWhereClause>(data);
  CWndOstrelItemWhereClause* right = dual->GetWndItemWhereClause(1);
  ASSERT_EQ(Entries(right), std::vector<std::string>{""});
  uint64_t row = 0;
  const int32_t wcl = data->GetDoTableData(1)->InsertWhereClause("elsewhere", "id > 1", row);
  ASSERT_GT(wcl, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(wcl, "elsewhere", 1), 0) << HubText();
  EXPECT_TRUE(PumpUntil(
      [&] {
        wxTheApp->ProcessIdle();
        return right->GetRememberedIndex() == 1;
      },
      kWait));
  EXPECT_EQ(Entries(right), (std::vector<std::string>{"", "elsewhere"}));
  std::string text;
  right->GetWndEdit()->GetText(text);
  EXPECT_EQ(text, right->GetPrefix() + "id > 1" + right->GetSuffix());
  // Choosing the empty entry detaches the clause from the node; choosing it
  // again attaches it.
  Pick(right, 0);
  EXPECT_EQ(Column(node, 1, "wcl_oid"), "null");
  EXPECT_EQ(data->GetWclOid(1), -1);
  EXPECT_TRUE(right->GetWndEdit()->IsReadOnly()) << "the template alone";
  Pick(right, 1);
  EXPECT_EQ(Column(node, 1, "wcl_oid"), std::to_string(wcl));
  EXPECT_FALSE(right->GetWndEdit()->IsReadOnly());
  EXPECT_TRUE(m_boxes.empty());
  fcd->Set(nullptr, 0);
}

// Panes shown before their comparison has read its columns have no select
// to show yet; once it has read them, they show it at idle.
TEST_P(ItemDynTest, PanesShownBeforeTheColumnsAreReadShowTheSelectOnceTheyAre) {
  std::string table;
  NODE* node = Customers(table);
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  auto* dual = Show<CWndOstrelDualWhereClause>(data);
  int idles = 0;
  PumpUntil(
      [&] {
        wxTheApp->ProcessIdle();
        return ++idles > 20;
      },
      kWait);
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CWndOstrelItemWhereClause* pane = dual->GetWndItemWhereClause(s);
    EXPECT_TRUE(PumpUntil(
        [&] {
          wxTheApp->ProcessIdle();
          return pane->GetPrefix().find(table) != std::string::npos;
        },
        kWait))
        << "select: '" << pane->GetPrefix() << "'";
    EXPECT_TRUE(pane->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW));
  }
  EXPECT_TRUE(m_boxes.empty());
  fcd->Set(nullptr, 0);
}

// Without a view the SQL pane shows its own where-clause pane, which shows
// nothing; a view's pane takes its place and gives it back when it goes.
TEST_P(ItemDynTest, TheSQLPaneShowsAViewsPaneOrItsOwn) {
  CWndOstrelSQLPane* sql = CWndOstrelSQLPane::Make(m_frame);
  ASSERT_NE(sql, nullptr);
  sql->SetSize(0, 0, 880, 400);
  CWndOstrelDualWhereClause* own = sql->GetDefaultPane();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(sql->GetSQLTypeWnd(SQL_TYPE::RESULTSET), own);
  EXPECT_TRUE(sql->IsCurSel(SQL_TYPE::RESULTSET));
  wxUpdateUIEvent resultset(CWndOstrelSQLPane::ID_RESULTSET);
  sql->ProcessWindowEvent(resultset);
  EXPECT_TRUE(resultset.GetEnabled());
  EXPECT_TRUE(resultset.GetChecked()) << "the result set is the current page";
  std::string name;
  EXPECT_EQ(sql->GetName(name), "SQL");
  for (int s : {0, 1}) {
    EXPECT_EQ(Entries(own->GetWndItemWhereClause(s)), std::vector<std::string>{""});
    EXPECT_FALSE(own->GetWndItemWhereClause(s)->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW));
  }
  std::string table;
  NODE* node = Customers(table);
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  auto view = std::make_unique<CWndOstrelDualWhereClause>(nullptr, fcd->GetTableData());
  sql->SetSQLWnd(view.get());
  EXPECT_EQ(sql->GetSQLTypeWnd(SQL_TYPE::RESULTSET), view.get());
  ASSERT_TRUE(view->IsCreated()) << "made when the SQL pane first shows it";
  EXPECT_TRUE(view->IsShown());
  EXPECT_FALSE(own->IsShown());
  EXPECT_TRUE(view->GetWndItemWhereClause(0)->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW));
  view.reset();
  EXPECT_EQ(sql->GetSQLTypeWnd(SQL_TYPE::RESULTSET), own);
  EXPECT_TRUE(own->IsShown());
  fcd->Set(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Repositories, ItemDynTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const auto& info) { return "PostgreSQLMariaDBWith" + tlytest::ServerParamName(info); });

}  // namespace itemdyntest
