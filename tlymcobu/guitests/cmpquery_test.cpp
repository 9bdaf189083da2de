// A query comparison's window on the test display, over the sample's SQLite
// files and over PostgreSQL against MariaDB: the query data view is the one
// page of its top view, compares the two queries' rows, titles each list
// with the side's stored query, and reads the comparison again on idle
// after a side's query changed - only while it is shown.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcobu/cmplist/listctrlostrelcmpquery.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/guitests/schobjsides.h"
#include "tlymcobu/view/cmpqueryseqkinds.h"
#include "tlymcobu/view/wndostrelcmpquery.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelproperty.h"

namespace cmpqueryguitest {

using schobjsides::SidesTest;
using tlytest::ServerKind;

class CmpQueryTest : public SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    RegisterPropertiesToolbar();
    // Both sides' rows, paired in the order the queries return them.
    const char* rows[2] = {"(1, 'a'), (2, 'b'), (3, 'c')", "(1, 'a'), (2, 'x'), (4, 'd')"};
    for (int s : {0, 1}) {
      Table(s, "q");
      Make(s, "insert into " + Q(s, N("q")) + " values " + rows[s], {});
    }
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return 1;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    if (m_view) m_view->DestroyWindow();
    m_view.reset();
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
    SidesTest::TearDown();
  }
  std::string Select(int s, const std::string& where = {}) {
    return "select k, v from " + Q(s, N("q")) + (where.empty() ? "" : " where " + where) + " order by k";
  }
  // A stored query of the side: its result-set id.
  int32_t Query(int s, const std::string& text) {
    uint64_t row = 0;
    const std::string name = tlytest::UniqueName("q");
    const int32_t id = Fcd()->GetDsPoolList(s)->InsertQuery(name.c_str(), text.c_str(), row);
    m_queryNames[id] = name;
    return id;
  }
  // The node of the two queries, stored with its comparison row as the tree stores a pair.
  NODE* QueryNode(int32_t q0, int32_t q1) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    const int32_t ids[2] = {q0, q1};
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::QUERY);
      n->SetRsOid(s, ids[s]);
      n->SetSideName(s, m_queryNames[ids[s]]);
    }
    return KeepStoredPair(n);
  }
  // The pair's facade and its window as the tree opens it, shown with its
  // grids in a Properties pane of its own; the pair bound before the window
  // is made, or (as the program opens it) by the window once it exists.
  bool OpenView(bool bindFirst = true) {
    m_node = QueryNode(Query(0, Select(0)), Query(1, Select(1)));
    m_fcd = new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get());
    m_items.emplace_back(m_fcd);
    if (bindFirst && m_fcd->Set(m_node, 0) != 0) return false;
    COstrelCmpQuerySeqViewKinds::Register();
    const tagCmpCtors ctors = SYNCID::GetCtors(SYNCID::CMPQUERY_FCD);
    m_view.reset(ctors.m_fnWnd ? dynamic_cast<CWndOstrelCmpQueryFcd*>(ctors.m_fnWnd(m_fcd)) : nullptr);
    COstrelCmpQuerySeqViewKinds::Unregister();
    if (!m_view) return false;
    m_frame = new wxFrame(nullptr, wxID_ANY, "query", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(1100, 500);
    m_pane = CWndOstrelPropertyPane::Make(m_frame);
    if (!m_pane) return false;
    m_pane->SetSize(800, 0, 300, 500);
    m_view->SetCreateParent(m_frame);
    if (!m_view->Create()) return false;
    m_view->SetSize(0, 0, 800, 500);
    m_view->Show();
    // The grids go into the test's pane (the program's is the main window's).
    if (!Data()) return false;
    Data()->SetPropertyPane(m_pane);
    if (!Data()->CreateGrids()) return false;
    m_frame->Show();
    if (!bindFirst) m_view->Set(m_node);
    COstrelCmpQueryData* cmp = m_fcd->GetCmpQueryData();
    return PumpUntil(
        [&] {
          Idle(1);
          // Open when the facade's set-up has bound the pair: Start waits for it.
          return m_frame->IsShownOnScreen() && cmp->GetNode() == m_node && !cmp->IsActive() &&
                 !m_fcd->IsSetActive();
        },
        30000);
  }
  CWndOstrelCmpQueryData* Data() const { return m_view ? m_view->GetWndCmpMain() : nullptr; }
  // Idle passes of the whole program.
  static void Idle(int passes) {
    for (int i = 0; i < passes; ++i) {
      plt::ProcessMessageQueue();
      wxTheApp->ProcessIdle();
    }
  }
  bool Refreshed(int count) {
    return PumpUntil(
        [&] {
          Idle(1);
          COstrelCmpQueryData* cmp = m_fcd->GetCmpQueryData();
          return Data()->GetIdleRefreshes() == count && !cmp->IsRefreshPending() && !cmp->IsActive();
        },
        30000);
  }

  std::vector<std::string> m_boxes;
  std::map<int32_t, std::string> m_queryNames;
  NODE* m_node = nullptr;
  COstrelCmpQueryFcd* m_fcd = nullptr;
  wxFrame* m_frame = nullptr;
  CWndOstrelPropertyPane* m_pane = nullptr;
  std::unique_ptr<CWndOstrelCmpQueryFcd> m_view;
};

TEST_P(CmpQueryTest, TheDataViewIsTheOnlyPageAndComparesBothQueriesRows) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(OpenView(false)) << HubText();
  CWndOstrelCmpQueryData* data = Data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(m_view->GetCurTabpg(), data) << "shown at once";
  EXPECT_EQ(data->GetWndCmpQueryFcd(), m_view.get());
  EXPECT_EQ(data->GetCmpQueryData(), m_fcd->GetCmpQueryData());
  EXPECT_EQ(&data->GetItemType(), &MAIN_VIEW::Contents);
  EXPECT_EQ(data->GetCreateOnDemandID(), CWndOstrelCmpQueryData::CREATE_ON_DEMAND_ID);
  EXPECT_EQ(m_view->GetWndDualQuery(), data->GetWndDualQuery());
  EXPECT_NE(data->GetWndDualQuery(), nullptr) << "the two queries are edited in the SQL tab";
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    auto* list = dynamic_cast<CListCtrlOstrelCmpQueryData*>(data->GetList(s));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), CWndOstrelCmpQueryData::ID_PANE_QUERY0 + s);
    EXPECT_EQ(list->GetDoQuery(), data->GetDoQuery(s));
    EXPECT_NE(dynamic_cast<CHeaderCtrlCmpQueryData*>(list->GetHeaderCtrl()), nullptr);
  }
  EXPECT_EQ(data->GetIdleRetrieves(), 0);
  Idle(20);
  EXPECT_EQ(data->GetIdleRetrieves(), 0) << "a query's rows are read when the user starts";
  EXPECT_EQ(data->GetIdleRefreshes(), 0) << "nothing changed";

  ASSERT_TRUE(data->OnUpdateCmd(CWndOstrelCmpDyn::ID_START));
  ASSERT_TRUE(data->OnCmd(CWndOstrelCmpDyn::ID_START));
  ASSERT_TRUE(PumpUntil(
      [&] {
        Idle(1);
        return !data->IsMainRunning() && data->GetList(0)->GetItemCount() == 3 &&
               data->GetList(1)->GetItemCount() == 3;
      },
      30000))
      << HubText();
  // The columns are those of the queries' results, no more.
  for (int s : {0, 1}) EXPECT_EQ(data->GetList(s)->GetSubItemCount(), 2) << s;
  COstrelCmpQueryData* cmp = m_fcd->GetCmpQueryData();
  EXPECT_FALSE(cmp->IsItemIDDif(0)) << "1 a with 1 a";
  EXPECT_TRUE(cmp->IsItemIDDif(1)) << "2 b with 2 x";
  EXPECT_TRUE(cmp->IsItemIDDif(2)) << "3 c with 4 d";

  // Each list is titled with its side's stored query and the node's image of the side.
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    tagTitleInfo info;
    data->GetList(s)->GetTitleInfo(info);
    EXPECT_EQ(info.m_strItem, m_node->GetNameBase(s));
    EXPECT_FALSE(info.m_strItem.empty());
    EXPECT_EQ(info.m_image.getImageID(), m_node->GetImageID(s, false));
    EXPECT_GE(info.m_nStateImage, 0);
    EXPECT_FALSE(info.m_strDBMSTooltip.empty());
  }
  // The list's menu: Start and Refresh, enabled as the data list says.
  CListCtrlOstrelCmpDyn* list = data->GetList(0);
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
  ASSERT_NE(menu, nullptr);
  list->OnPrePopupMenu(menu.get());
  EXPECT_NE(menu->FindItem(CListCtrlOstrelCmpDyn::ID_START), nullptr);
  ASSERT_NE(menu->FindItem(CListCtrlOstrelCmpBase::ID_MENU_REFRESH), nullptr);
  wxUpdateUIEvent ui(CListCtrlOstrelCmpBase::ID_MENU_REFRESH);
  ui.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(ui);
  EXPECT_EQ(ui.GetEnabled(), list->OnUpdateFileRefresh());

  // Its grids: the query's main grid and the advanced grid over the tree.
  EXPECT_NE(dynamic_cast<CWndOstrelPropertyGridCmpQueryData*>(data->GetGridCmpMain()), nullptr);
  EXPECT_NE(dynamic_cast<CWndOstrelPropertyGridCmpAdvanced2*>(data->GetGridCmpAdvancedPage()), nullptr);
  EXPECT_EQ(data->GetWndGridCmpUpd(), nullptr);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// The node names another query for a side (as the query pane's choice
// stores it): a shown view reads the comparison again on its next idle
// pass, a hidden one waits until it is shown.
TEST_P(CmpQueryTest, AChangedQueryRefreshesTheShownViewOnIdleAndNotAHiddenOne) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(OpenView()) << HubText();
  CWndOstrelCmpQueryData* data = Data();
  ASSERT_NE(data, nullptr);
  COstrelCmpQueryData* cmp = m_fcd->GetCmpQueryData();
  ASSERT_FALSE(cmp->IsRefreshPending());
  ASSERT_TRUE(data->OnCmd(CWndOstrelCmpDyn::ID_START));
  ASSERT_TRUE(PumpUntil([&] { Idle(1); return !data->IsMainRunning() && data->GetList(1)->GetItemCount() == 3; }, 30000));

  // Side 1 now asks for two rows only, in other columns.
  const int32_t other = Query(1, "select k from " + Q(1, N("q")) + " where k < 3 order by k");
  m_node->SetRsOid(1, other);
  ASSERT_TRUE(cmp->IsRefreshPending());
  ASSERT_TRUE(Refreshed(1)) << HubText();
  EXPECT_EQ(cmp->GetBoundRsOid(1), other);
  EXPECT_TRUE(cmp->IsEffectivelySet(m_node)) << "bound to the new query's columns";

  // Hidden, the view lets the change wait, however often the program idles.
  m_view->Hide();
  const int32_t other0 = Query(0, Select(0, "k > 1"));
  m_node->SetRsOid(0, other0);
  Idle(50);
  EXPECT_TRUE(cmp->IsRefreshPending());
  EXPECT_EQ(data->GetIdleRefreshes(), 1);
  EXPECT_NE(cmp->GetBoundRsOid(0), other0);
  m_view->Show();
  ASSERT_TRUE(Refreshed(2)) << HubText();
  EXPECT_EQ(cmp->GetBoundRsOid(0), other0);

  // A view without a changed query refreshes nothing more.
  Idle(20);
  EXPECT_EQ(data->GetIdleRefreshes(), 2);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

INSTANTIATE_TEST_SUITE_P(Sides, CmpQueryTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         schobjsides::PairName);

}  // namespace cmpqueryguitest
