// The splitter bar dragged with the mouse: the parent hears of real moves only,
// within the limits, and the drag's feedback leaves nothing behind.
#include <gtest/gtest.h>
#include <wx/popupwin.h>

#include <cstring>
#include <functional>
#include <vector>

#include "qvcomu/controls/qvsplitterbar.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/uitest.h"

namespace {

class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::MouseAway();
    parent()->Bind(QVEVT_SPLITTER_MOVED, [this](CQVSplitterEvent& e) {
      EXPECT_EQ(e.GetCode(), 0x83E8u);
      EXPECT_EQ(e.GetEventObject(), e.GetBar());
      m_moves.push_back({e.GetId(), e.GetPosition()});
    });
  }
  void TearDown() override { uitest::MouseUp(); }
  wxWindow* parent() { return m_frame.panel(); }

  CQVSplitterBar* Make(int orientation) {
    auto* bar = new CQVSplitterBar(orientation);
    const wxRect rect = orientation == CQVSplitterBar::VERTICAL ? wxRect(100, 0, 6, 300) : wxRect(0, 150, 400, 6);
    EXPECT_TRUE(bar->Create("bar", 0, rect, parent(), 300 + orientation));
    // A press must find the bar's own window at its place on the display.
    EXPECT_TRUE(uitest::Painted(bar));
    return bar;
  }
  // Presses on the bar at `grab`, moves to each point of the parent in turn,
  // releases.
  void Drag(CQVSplitterBar* bar, const std::vector<wxPoint>& path, const wxPoint& grab = wxPoint(3, 3)) {
    uitest::MouseTo(bar, grab);
    uitest::MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return bar->IsDragging(); }, uitest::kWait));
    for (const wxPoint& p : path) {
      uitest::MouseTo(parent(), p);
      if (m_onMoved) m_onMoved();
    }
    uitest::MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !bar->IsDragging(); }, uitest::kWait));
  }

  struct Move {
    int id;
    int position;
  };
  uitest::Frame m_frame;
  std::vector<Move> m_moves;
  std::function<void()> m_onMoved;
};

TEST_F(SplitterTest, AVerticalBarReportsWhereItWasDropped) {
  CQVSplitterBar* bar = Make(CQVSplitterBar::VERTICAL);
  Drag(bar, {{150, 40}, {200, 60}});
  ASSERT_EQ(m_moves.size(), 1u);
  EXPECT_EQ(m_moves[0].id, 301);
  EXPECT_EQ(m_moves[0].position, 200);
}

TEST_F(SplitterTest, AHorizontalBarReportsItsNewTop) {
  CQVSplitterBar* bar = Make(CQVSplitterBar::HORIZONTAL);
  Drag(bar, {{50, 80}});
  ASSERT_EQ(m_moves.size(), 1u);
  EXPECT_EQ(m_moves[0].id, 300);
  EXPECT_EQ(m_moves[0].position, 79);  // the drag rectangle lies one pixel below the bar
}

TEST_F(SplitterTest, ReleasingWithoutAMoveTellsNothing) {
  // The bar's edge follows the mouse: grabbed at its edge and moved along it,
  // it stays where it is.
  CQVSplitterBar* bar = Make(CQVSplitterBar::VERTICAL);
  Drag(bar, {});
  Drag(bar, {{100, 200}}, wxPoint(0, 3));
  CQVSplitterBar* across = Make(CQVSplitterBar::HORIZONTAL);
  Drag(across, {{300, 151}}, wxPoint(3, 1));
  EXPECT_TRUE(m_moves.empty());
}

TEST_F(SplitterTest, LimitsKeepTheBarWhereItWas) {
  CQVSplitterBar* bar = Make(CQVSplitterBar::VERTICAL);
  bar->SetLimits(50, 250);
  Drag(bar, {{300, 40}});  // beyond the maximum
  Drag(bar, {{30, 40}});   // before the minimum
  EXPECT_TRUE(m_moves.empty());
  Drag(bar, {{250, 40}, {300, 40}});  // the maximum holds, the step past it is ignored
  ASSERT_EQ(m_moves.size(), 1u);
  EXPECT_EQ(m_moves[0].position, 250);
}

TEST_F(SplitterTest, WithoutAMaximumTheBarGoesToTheParentsEdgeButNotBeforeItsOrigin) {
  CQVSplitterBar* bar = Make(CQVSplitterBar::VERTICAL);
  Drag(bar, {{399, 40}, {420, 40}});
  ASSERT_EQ(m_moves.size(), 1u);
  EXPECT_EQ(m_moves[0].position, 399);
  m_moves.clear();
  Drag(bar, {{-10, 40}});
  EXPECT_TRUE(m_moves.empty());
  Drag(bar, {{0, 40}});
  ASSERT_EQ(m_moves.size(), 1u);
  EXPECT_EQ(m_moves[0].position, 0);
}

// The feedback window of a drag, when one is shown.
wxPopupWindow* Feedback(wxWindow* bar) {
  for (wxWindow* child : bar->GetChildren())
    if (auto* popup = dynamic_cast<wxPopupWindow*>(child); popup && popup->IsShown()) return popup;
  return nullptr;
}

// Whether the picture alternates dark and light along rows 10 to 13 and down
// the first column: the checkered feedback, once it has been drawn.
bool Checkered(const wxImage& drawn) {
  if (!drawn.IsOk() || drawn.GetWidth() < 6 || drawn.GetHeight() < 14) return false;
  for (int y = 10; y < 14; ++y)
    for (int x = 0; x + 1 < 6; ++x)
      if (uitest::Pixel(drawn, x, y) == uitest::Pixel(drawn, x + 1, y)) return false;
  return uitest::Pixel(drawn, 0, 10) != uitest::Pixel(drawn, 0, 11);
}

TEST_F(SplitterTest, TheFeedbackFollowsTheMouseAndLeavesNoMarks) {
  CQVSplitterBar* bar = Make(CQVSplitterBar::VERTICAL);
  // The picture to come back to: the panel and the bar as drawn, not as they
  // are before their first paint.
  ASSERT_TRUE(uitest::Painted(parent()));
  const wxImage before = uitest::Capture(parent());
  bool checked = false;
  m_onMoved = [&] {
    ASSERT_TRUE(PumpUntil([&] { return bar->GetDragRect().x == 250; }, uitest::kWait));
    wxPopupWindow* feedback = Feedback(bar);
    ASSERT_TRUE(feedback);
    // Over the parent at the drag rectangle, checkered. A new window is drawn
    // some time after it shows.
    EXPECT_EQ(feedback->GetScreenRect(), wxRect(parent()->ClientToScreen(wxPoint(250, 1)), wxSize(6, 300)));
    wxImage drawn;
    EXPECT_TRUE(PumpUntil([&] {
      drawn = uitest::Capture(feedback);
      return Checkered(drawn);
    }, uitest::kWait)) << "the feedback is not checkered";
    checked = true;
  };
  Drag(bar, {{250, 40}});
  EXPECT_TRUE(checked);
  ASSERT_EQ(m_moves.size(), 1u);
  EXPECT_FALSE(Feedback(bar));
  // Nothing of the feedback is left once the screen has been redrawn.
  wxImage after;
  EXPECT_TRUE(PumpUntil([&] {
    after = uitest::Capture(parent());
    return after.IsOk() && memcmp(after.GetData(), before.GetData(), size_t(before.GetWidth()) * before.GetHeight() * 3) == 0;
  }, uitest::kWait));
}

TEST_F(SplitterTest, ALostCaptureEndsTheDragWithoutAMove) {
  CQVSplitterBar* bar = Make(CQVSplitterBar::VERTICAL);
  m_onMoved = [&] {
    ASSERT_TRUE(PumpUntil([&] { return bar->GetDragRect().x == 220; }, uitest::kWait));
    wxMouseCaptureLostEvent lost(bar->GetId());
    lost.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(bar->IsDragging());
  };
  uitest::MouseTo(bar, wxPoint(3, 3));
  uitest::MouseDown();
  ASSERT_TRUE(PumpUntil([&] { return bar->IsDragging(); }, uitest::kWait));
  uitest::MouseTo(parent(), wxPoint(220, 40));
  m_onMoved();
  uitest::MouseUp();
  PumpUntil([&] { return !wxGetMouseState().LeftIsDown(); }, uitest::kWait);
  PumpOnce();
  EXPECT_TRUE(m_moves.empty());
}

}  // namespace
