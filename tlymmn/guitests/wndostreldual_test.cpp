// The two-sided pane on the test display, without a comparison: the view
// settings of the comparison kind go to both editors at once, the new state
// the opposite of side 0's; a pane whose window was never made saves
// silently without asking its sides.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "guiapp.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/tabs/wndostrelitemdyn.h"

namespace dualtest {

constexpr int kWait = 5000;

class DualPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "dual", wxPoint(60, 60), wxSize(700, 300));
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
  }
  void TearDown() override {
    m_dual.reset();
    m_frame->Destroy();
    PumpOnce();
  }
  wxFrame* m_frame = nullptr;
  std::unique_ptr<CWndOstrelDualWhereClause> m_dual = std::make_unique<CWndOstrelDualWhereClause>(nullptr, nullptr);
};

TEST_F(DualPaneTest, AViewSettingGoesToBothEditorsAsTheOppositeOfSideZeros) {
  EXPECT_EQ(m_dual->SaveSilentUpdates(0), 0) << "no window: nothing to ask";
  ASSERT_TRUE(m_dual->CreateOnDemand(m_frame, wxRect(0, 0, 680, 280)));
  wxPoint at[2];
  wxSize size[2];
  m_dual->CalcView(at, size, 680, 280);
  EXPECT_EQ(at[0].y, 0);
  EXPECT_GT(at[1].x, at[0].x + size[0].x) << "a gap between the sides";
  EXPECT_EQ(size[0], size[1]);
  for (int s : {0, 1}) EXPECT_EQ(m_dual->GetWndItem(s)->GetRect(), wxRect(at[s], size[s]));

  struct Case {
    int id;
    bool (CQVWndEdit::*get)() const;
    void (CQVWndEdit::*set)(bool);
    bool (COstrelOption::*stored)(const SYNCID_ANC&);
  };
  const Case cases[] = {
      {CWndOstrelDual::ID_LINE_WRAP, &CQVWndEdit::IsLineWrap, &CQVWndEdit::SetLineWrap, &COstrelOption::GetLineWrap},
      {CWndOstrelDual::ID_LINE_NUMBERS, &CQVWndEdit::IsLineNumbers, &CQVWndEdit::SetLineNumbers,
       &COstrelOption::GetLineNumbers},
      {CWndOstrelDual::ID_VIEW_WHITE_SPACE, &CQVWndEdit::GetViewWhiteSpace, &CQVWndEdit::SetViewWhiteSpace,
       &COstrelOption::GetViewWhiteSpace},
      {CWndOstrelDual::ID_VIEW_LINE_ENDS, &CQVWndEdit::GetViewLineEnds, &CQVWndEdit::SetViewLineEnds,
       &COstrelOption::GetViewLineEnds},
  };
  CQVWndEdit* e0 = m_dual->GetWndItem(0)->GetWndEdit();
  CQVWndEdit* e1 = m_dual->GetWndItem(1)->GetWndEdit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const bool was = (COstrelOption::Get().*c.stored)(m_dual->GetSyncID());
    // The two disagree: side 0 on, side 1 off.
    (e0->*c.set)(true);
    (e1->*c.set)(false);
    wxCommandEvent cmd(wxEVT_MENU, c.id);
    m_dual->ProcessWindowEvent(cmd);
    EXPECT_FALSE((e0->*c.get)());
    EXPECT_FALSE((e1->*c.get)());
    EXPECT_FALSE((COstrelOption::Get().*c.stored)(m_dual->GetSyncID())) << "stored for the kind";
    wxUpdateUIEvent update(c.id);
    m_dual->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetChecked());
    m_dual->ProcessWindowEvent(cmd);
    EXPECT_TRUE((e0->*c.get)());
    EXPECT_TRUE((e1->*c.get)());
    // The kind's setting as the test found it.
    if (!was) m_dual->ProcessWindowEvent(cmd);
  }
  m_dual->SetNA();
  EXPECT_TRUE(m_dual->IsCreated());
  EXPECT_EQ(m_dual->SaveSilentUpdates(0), 0);
}

}  // namespace dualtest
