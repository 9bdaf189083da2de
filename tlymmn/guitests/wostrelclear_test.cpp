// Clear Comparison from the main view on a real repository: with no tab
// open it removes the stored column settings of the selected node's
// comparison kind for the node's result sets, and for every kind but the
// data comparison also those of the root's shared result sets.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "guiapp.h"
#include "testsupport/facadefixture.h"
#include "testsupport/uitest.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymmn/mainview/wostrelview.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tree/treectrlostrel.h"

namespace {

using fcdtest::CountingFcd;
using tlytest::ServerKind;

constexpr int kClearWait = 5000;

// Each test gets a shown view with one workspace and one opened comparison root. The root, view
// and facade pointers are shared by the helpers, and SetUp may stop halfway, so teardown must cope
// with any of them still null.
class ClearComparisonTest : public fcdtest::OpenFcdTest {
 protected:
  void SetUp() override {
    OpenFcdTest::SetUp();
    // A fatal failure or skip in the base leaves only the base's function, so it has to be tested
    // here. GoogleTest still runs TearDown afterwards.
    if (HasFatalFailure() || IsSkipped()) return;
    // Pins Shift as not held before the view is created; TearDown puts back -1.
    CWOstrelView::SetShiftDownForTests(0);
    m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(60, 60), wxDefaultSize);
    m_frame->SetClientSize(900, 600);
    m_view = new CWOstrelView();
    ASSERT_TRUE(m_view->Create(m_frame));
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kClearWait));
    CTreeCtrlOstrel* tree = m_view->GetTreeCtrl();
    NODE ws(NODETYPE::WORKSPACE);
    ws.SetNodeName("Workspace");
    ASSERT_NE(tree->AddWorkSpace(ws), nullptr);
    NODE tmpl(NODETYPE::COMPARISON_ROOT);
    tmpl.SetNodeName("Left : Right");
    tmpl.SetDsEntry(0, int32_t(Entry(0)));
    tmpl.SetDsEntry(1, int32_t(Entry(1)));
    m_root = tree->AddComparison(tmpl);
    ASSERT_NE(m_root, nullptr);
    // The test keeps a plain pointer; the facade's life hangs on the root's hold, which TearDown
    // ends.
    m_fcd = new CountingFcd;
    m_root->AcquireFcd(m_fcd);
    m_fcd->SetRoot(m_root);
    COstrelDsList* const none[2] = {nullptr, nullptr};
    ASSERT_EQ(m_fcd->OpenCmpRoot(none), 0);
    // The open has to finish here before the tree opens the root on it.
    ASSERT_EQ(Wait(m_fcd), 0);
    ASSERT_EQ(tree->OpenCmpRoot(m_root, false), 0);
  }
  void TearDown() override {
    if (m_root && m_view) {
      // Read before the close, so a facade destroyed during CloseCmpRoot also counts as gone.
      const int gone = CountingFcd::s_nDestroyed;
      m_view->GetTreeCtrl()->CloseCmpRoot(m_root);
      // Closing may already have made the root let go; releasing is done only while it still holds
      // a facade.
      const bool held = m_root->GetFcd() != nullptr;
      if (held) m_root->ReleaseFcd();
      Settle();
      if (held) {
        COstrelAppFcd::Get()->WaitNodeWorkers();
        EXPECT_TRUE(PumpUntil([&] { return CountingFcd::s_nDestroyed > gone; }, 4 * kClearWait));
      }
    }
    if (m_frame) uitest::Frame::Destroy(m_frame);
    CWOstrelView::SetShiftDownForTests(-1);
    OpenFcdTest::TearDown();
  }
  // A node of the kind under the root, selected in the tree.
  NODE* SelectNode(const RSTYPE& type, int32_t rs0, int32_t rs1) {
    NODE n(NODETYPE::RESULTSET);
    n.SetNodeName("orders");
    for (int side : {0, 1}) n.SetRsType(side, type);
    n.SetRsOid(0, rs0);
    n.SetRsOid(1, rs1);
    n.AcquireFcd(m_fcd);
    CTreeCtrlOstrel* tree = m_view->GetTreeCtrl();
    const wxTreeItemId item = tree->InsertItem(CTreeCtrlOstrel::ItemOf(m_root), wxTreeItemId(), n);
    // Released before the check below, so a failed insert leaves no hold behind.
    n.ReleaseFcd();
    if (!item.IsOk()) return nullptr;
    tree->SelectItem(item);
    // The tree's own node is returned, since n ends with this function.
    return tree->GetNode(item);
  }
  void AddSetting(const CMPTYPE& type, int32_t rs0, int32_t rs1, const std::string& column) {
    Exec("insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other, column_name_other) "
         "values ('" + std::string(type.GetCD()) + "', " + std::to_string(rs0) + ", '" + column + "', " +
         std::to_string(rs1) + ", '" + column + "')");
  }
  // Counts every kind but only this direction: a row stored as (rs1, rs0) is not included.
  int Settings(int32_t rs0, int32_t rs1) {
    return Count("ostrel_column_cmp where rs_oid = " + std::to_string(rs0) +
                 " and rs_oid_other = " + std::to_string(rs1));
  }
  bool Run(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    return m_view->OnCmdMsg(command);
  }

  wxFrame* m_frame = nullptr;
  CWOstrelView* m_view = nullptr;
  NODE* m_root = nullptr;
  CountingFcd* m_fcd = nullptr;
};

TEST_P(ClearComparisonTest, TheSharedSettingsGoTooForEveryKindButTheDataComparison) {
  const int32_t shared0 = m_fcd->GetSharedRsOid(0), shared1 = m_fcd->GetSharedRsOid(1);
  ASSERT_GE(shared0, 0);
  ASSERT_GE(shared1, 0);
  struct Case {
    const RSTYPE& rsType;
    const CMPTYPE& cmpType;
    bool sharedCleared;
  } cases[] = {{RSTYPE::TBLVIEW, CMPTYPE::DATA, false}, {RSTYPE::TABLELS, CMPTYPE::TABLELS, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmpType.GetCD());
    // New result sets in each pass keep one case's own rows out of the other's counts.
    const int32_t rs0 = NewResultSet(), rs1 = NewResultSet();
    // The node's own settings, stored either way round, the root's shared
    // ones, and settings of another kind that stay.
    AddSetting(c.cmpType, rs0, rs1, "id");
    AddSetting(c.cmpType, rs1, rs0, "name");
    AddSetting(c.cmpType, shared0, shared1, "id");
    AddSetting(CMPTYPE::PK, rs0, rs1, "id");
    AddSetting(CMPTYPE::PK, shared0, shared1, "id");
    ASSERT_NE(SelectNode(c.rsType, rs0, rs1), nullptr);
    ASSERT_EQ(m_view->GetTabCtrlMain()->GetItemCount(), 0u);
    EXPECT_TRUE(Run(CWOstrelView::ID_CLEAR_COMPARISON));
    EXPECT_EQ(Count("ostrel_column_cmp where cmp_type_cd = '" + std::string(c.cmpType.GetCD()) +
                    "' and ((rs_oid = " + std::to_string(rs0) + " and rs_oid_other = " + std::to_string(rs1) +
                    ") or (rs_oid = " + std::to_string(rs1) + " and rs_oid_other = " + std::to_string(rs0) + "))"),
              0);
    EXPECT_EQ(Settings(rs0, rs1), 1);  // the other kind's
    // Two rows were stored for the shared pair, the case's kind and PK. TABLELS loses its own,
    // leaving 1; DATA keeps both, 2.
    EXPECT_EQ(Settings(shared0, shared1), c.sharedCleared ? 1 : 2);
    // Clears the PK rows and the shared DATA row that survived. Left in place, those two shared
    // rows would raise the second pass's count from 1 to 3. The reversed row needs no delete, as
    // the count above expects it gone.
    Exec("delete from ostrel_column_cmp where rs_oid in (" + std::to_string(shared0) + ", " + std::to_string(rs0) +
         ")");
  }
}

// The whole test, with its own setup and teardown, runs once for each server kind returned.
INSTANTIATE_TEST_SUITE_P(Servers, ClearComparisonTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
