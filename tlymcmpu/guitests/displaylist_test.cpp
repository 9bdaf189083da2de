// The list display with real lists on the test display: it places both
// lists and the status strip in the window, one above the other or side by
// side, and a setup that leaves side 0 without columns hides both lists.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymcmpu/display/displaylisttext.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/listctrl/listctrlostreltext.h"

namespace displaylistguitest {

constexpr int kWait = 5000;


// Gives the display the least it needs: a window, no comparison, no title and no status bar, which
// leaves the client area to the lists. m_pWnd must be set before the display is used.
class Host : public IOstrelCmpDisplayHost {
 public:
  wxWindow* GetDisplayWnd() override { return m_pWnd; }
  COstrelCmpBase* GetCmpBase() const override { return nullptr; }
  const SYNCID& GetSyncID() const override { return SYNCID::CMPTABLE_DATA; }
  bool AllowShowTitle() const override { return false; }
  bool IsShowStatusBar() const override { return false; }
  int GetTitleCy() override { return 0; }
  wxWindow* m_pWnd = nullptr;
};

class DisplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "display", wxPoint(60, 60), wxSize(600, 400));
    m_host.m_pWnd = m_frame;
    m_display = std::make_unique<CDisplayListOstrelCmpBase>(&m_host);
    for (unsigned s : {0u, 1u}) {
      auto* list = new CListCtrlOstrelText;
      list->m_strName = "t";
      ASSERT_TRUE(list->Create(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100)));
      list->SetRows({{"1", "a"}, {"2", "b"}}, 0);
      // The fixture owns the pane wrapper, and the display gets only a raw pointer to it. The list
      // window itself is a child of the frame.
      m_lists[s] = std::make_unique<CDisplayListText>(list);
      m_display->SetPane(m_lists[s].get(), s);
    }
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
  }
  void TearDown() override {
    // The display goes first because it was given raw pointers to the panes and the host.
    // wxFrame::Destroy only schedules the deletion, so the queue is served once afterwards.
    m_display.reset();
    m_frame->DestroyChildren();
    m_frame->Destroy();
    PumpOnce();
  }
  void Place() {
    const wxRect rc = m_frame->GetClientRect();
    // RecalcView takes left, top, right and bottom, while wxRect holds a width and a height. A
    // client area of 580 by 360 at the origin becomes {0, 0, 580, 360}.
    m_display->RecalcView({rc.x, rc.y, rc.x + rc.width, rc.y + rc.height});
  }
  wxFrame* m_frame = nullptr;
  Host m_host;
  std::unique_ptr<CDisplayListOstrelCmpBase> m_display;
  std::unique_ptr<CDisplayListText> m_lists[2];
};

TEST_F(DisplayWindowTest, BothListsArePlacedOneAboveTheOtherOrSideBySide) {
  // Horizontal names the direction of the dividing line, not of the row of panes: the lists lie
  // one above the other.
  m_display->SetDisplayType(DISPLAYTYPE::Horizontal);
  Place();
  wxRect r0 = m_lists[0]->GetListWnd()->GetRect(), r1 = m_lists[1]->GetListWnd()->GetRect();
  EXPECT_EQ(r0.x, r1.x);
  // GetBottom is the last row inside pane 0, so a strictly greater y means that the panes do not
  // overlap.
  EXPECT_GT(r1.y, r0.GetBottom()) << "pane 1 below pane 0";
  m_display->SetDisplayType(DISPLAYTYPE::Vertical);
  Place();
  r0 = m_lists[0]->GetListWnd()->GetRect();
  r1 = m_lists[1]->GetListWnd()->GetRect();
  EXPECT_EQ(r0.y, r1.y);
  EXPECT_GT(r1.x, r0.GetRight()) << "pane 1 beside pane 0";
  EXPECT_EQ(r0.width, r1.width);
}

TEST_F(DisplayWindowTest, ASetupWithoutColumnsOnSide0HidesBothLists) {
  EXPECT_TRUE(m_display->IsVisible());
  // Only side 0 loses its columns. Side 1 still has its own, yet its list must hide too.
  m_lists[0]->SetColumnCount(0);
  m_display->OnColVisibleChanged();
  EXPECT_FALSE(m_lists[0]->GetListWnd()->IsShown());
  EXPECT_FALSE(m_lists[1]->GetListWnd()->IsShown());
  EXPECT_FALSE(m_display->IsVisible());
  m_lists[0]->SetColumnCount(3);
  // Giving the columns back is followed by a different notification than the one that hid the
  // lists, so this one must work out the visibility again as well.
  m_display->OnMatchUnmatch(0, 0, 0);
  EXPECT_TRUE(m_display->IsVisible());
}

}  // namespace displaylistguitest
