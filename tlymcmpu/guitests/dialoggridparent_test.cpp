// The dialog that hosts one settings grid: its ids, the grid kept 2 pixels
// from the edges and right above the buttons at any size, OK that a grid
// refusing its values does not close, a value still being typed that OK
// commits first, and Cancel.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "dialogclick.h"
#include "guiapp.h"
#include "qvcomu/controls/qvcombobox.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/dialogs/qvdialoggridparent.h"

namespace {

// A grid whose OnOK answers as the test says, with one typed value.
class OkGrid : public CQVWndPropertyGrid {
 public:
  const char* GetClassKey(std::string& out) const override { return (out = "GridParentTest").c_str(); }
  const char* GetClassType(std::string& out) const override { return (out = "Ok").c_str(); }
  void UpdateInfo() override {}
  // Counting the calls lets a test tell a grid that refused from a grid that was never asked:
  // after a refused OK the count is 1, after Cancel it is still 0.
  bool OnOK() override {
    ++m_nOK;
    return m_bAccept;
  }
  // The base version still runs after the count, so the grid under test keeps its normal idle
  // behaviour.
  void OnIdleUpdateCmdUI() override {
    ++m_nIdle;
    CQVWndPropertyGrid::OnIdleUpdateCmdUI();
  }
  // Records the text the box holds at the moment of the commit. The static_cast has no check
  // behind it, so a value window mapped to this handler must be a CQVComboBox.
  long OnEditEnd(wxWindow* combo, int) override {
    m_vCommitted.push_back(static_cast<CQVComboBox*>(combo)->GetValue().utf8_string());
    return 0;
  }
  using CQVWndPropertyGrid::MapEditEnd;

  bool m_bAccept = true;
  int m_nOK = 0;
  int m_nIdle = 0;
  std::vector<std::string> m_vCommitted;
};

class GridDialog : public CQVDialogGridParent<ItemDatatype> {
 public:
  explicit GridDialog(OkGrid* grid) : CQVDialogGridParent(grid, nullptr), m_pOwned(grid) {}
  // The grid is a child window of the dialog. Deleting it in this destructor body, while the
  // wxDialog base still exists, lets the wxWindow destructor take it off the dialog's child list,
  // so the base does not delete it a second time.
  ~GridDialog() override { delete m_pOwned; }
  const char* GetClassKey(std::string& out) const override { return (out = "GridParentTest").c_str(); }
  const char* GetTitle(std::string& out) const override { return (out = "Grid parent").c_str(); }
  using CQVDialogGridParent::GetTitle;

 private:
  OkGrid* m_pOwned;
};

class DialogGridParentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_grid = new OkGrid;
    m_dlg = new GridDialog(m_grid);
    m_dlg->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, uitest::kWait));
  }
  // Only the dialog is destroyed here. The grid goes with it through ~GridDialog, so m_grid must
  // not be deleted as well.
  void TearDown() override { uitest::Frame::Destroy(m_dlg); }
  void Click(int id) { dialogtest::Click(m_dlg, id); }

  OkGrid* m_grid = nullptr;
  GridDialog* m_dlg = nullptr;
};

TEST_F(DialogGridParentTest, TheGridIsMadeWithTheInstanceIdsAndKeepsItsMarginsAtAnySize) {
  EXPECT_EQ(m_dlg->GetId(), 1496);
  EXPECT_EQ(m_grid->GetId(), 1497);
  EXPECT_EQ(m_grid->GetParent(), m_dlg);
  EXPECT_EQ(m_grid->GetName(), "MXQVWnd");
  EXPECT_TRUE(m_grid->IsShown());
  EXPECT_TRUE(m_grid->HasFlag(wxCLIP_CHILDREN));
  EXPECT_TRUE(m_grid->HasFlag(wxTAB_TRAVERSAL));
  // The ids depend on the template argument: this instance has 1494 and 1495, while the
  // ItemDatatype instance above has 1496 and 1497.
  EXPECT_EQ(CQVDialogGridParent<SaveUpdatesAstype>::IDD, 1494);
  EXPECT_EQ(CQVDialogGridParent<SaveUpdatesAstype>::IDC_GRID, 1495);
  const wxSize min = m_dlg->GetMinSize();
  for (const wxSize& want : {wxSize(640, 480), wxSize(420, 300), wxSize(900, 260), wxSize(10, 10)}) {
    m_dlg->SetSize(want);
    // A dialog does not get smaller than its minimum size, so each axis is clamped on its own. The
    // last wish, 10 by 10, therefore tests the layout at the minimum size.
    const wxSize expect(std::max(want.x, min.x), std::max(want.y, min.y));
    PumpUntil([&] { return m_dlg->GetSize() == expect; }, uitest::kWait);
    PumpOnce();
    const wxSize client = m_dlg->GetClientSize();
    SCOPED_TRACE(testing::Message() << "client " << client.x << "x" << client.y);
    const wxRect grid = m_grid->GetRect();
    EXPECT_EQ(grid.x, 2);
    EXPECT_EQ(grid.y, 2);
    // wxRect::GetRight is the last column inside the rectangle, hence the extra 1. In a client
    // area 640 wide, a grid at x 2 with width 636 ends at column 637, and 640 - 637 - 1 = 2.
    EXPECT_EQ(client.x - grid.GetRight() - 1, 2);
    // Right above the button band, whose top is above the OK button.
    EXPECT_EQ(grid.GetBottom() + 1, client.y - m_dlg->GetBottomOffset());
    EXPECT_LT(grid.GetBottom(), m_dlg->GetOKButton()->GetPosition().y);
  }
}

TEST_F(DialogGridParentTest, OkClosesOnlyWhenTheGridTakesItsValues) {
  m_grid->m_bAccept = false;
  Click(wxID_OK);
  EXPECT_EQ(m_grid->m_nOK, 1);
  // The click was handled before Click returned. Serving the queue once more also catches a close
  // that was merely posted.
  PumpOnce();
  EXPECT_TRUE(m_dlg->IsShown());
  m_grid->m_bAccept = true;
  Click(wxID_OK);
  EXPECT_EQ(m_grid->m_nOK, 2);
  EXPECT_FALSE(m_dlg->IsShown());
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_OK);
}

TEST_F(DialogGridParentTest, CancelClosesWithoutAskingTheGrid) {
  Click(wxID_CANCEL);
  EXPECT_EQ(m_grid->m_nOK, 0);
  EXPECT_FALSE(m_dlg->IsShown());
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_CANCEL);
}

TEST_F(DialogGridParentTest, OkCommitsTheTextBeingTypedBeforeAskingTheGrid) {
  auto* combo = new CQVComboBox;
  ASSERT_TRUE(combo->Create(m_grid, wxID_ANY));
  const uint32_t cat = m_grid->AddCategory("Values", -1, CatOption());
  m_grid->InsertItem(cat, "Commit interval", combo);
  m_grid->MapEditEnd();
  m_dlg->RecalcView();
  combo->SetFocus();
  // The focus may rest on the combo or on its inner text control, and both count. The simulator
  // types into whichever window has the focus, so typing must wait for this.
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == combo || wxWindow::FindFocus() == combo->GetTextCtrl(); }, uitest::kWait));
  wxUIActionSimulator sim;
  sim.Text("250");
  ASSERT_TRUE(PumpUntil([&] { return combo->GetValue() == "250"; }, uitest::kWait));
  // The refusal keeps the dialog open, so the commit checked below cannot be a side effect of
  // closing it.
  m_grid->m_bAccept = false;
  Click(wxID_OK);
  // The whole vector is compared, so a commit per keystroke ("2", "25", "250") or a second commit
  // of the same text would fail.
  ASSERT_EQ(m_grid->m_vCommitted, std::vector<std::string>{"250"});
  EXPECT_TRUE(m_dlg->IsShown());
}

TEST_F(DialogGridParentTest, TheGridsIdleUpdateRunsWithTheDialogs) {
  // Idle events served during SetUp may already have raised the count, so only the step of one is
  // checked.
  const int before = m_grid->m_nIdle;
  m_dlg->OnKickIdle(0, 0);
  EXPECT_EQ(m_grid->m_nIdle, before + 1);
}

}  // namespace
