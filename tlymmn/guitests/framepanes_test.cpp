// The status bar's line and column panes on the program's own status bar:
// they show what the focus window says of its caret, and go empty when the
// focus moves to a window that says nothing.
#include <gtest/gtest.h>
#include <wx/panel.h>

#include <string>

#include "guiapp.h"
#include "platform/profile.h"
#include "testsupport/uitest.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/mainframe/mainframeparts.h"

namespace {

// A view with an editor that tells its caret's place and a panel that does not.
class EditorView : public wxPanel, public IMainFrameView {
 public:
  explicit EditorView(wxWindow* parent) : wxPanel(parent) {
    m_editor = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(100, 50));
    m_plain = new wxPanel(this, wxID_ANY, wxPoint(0, 60), wxSize(100, 50));
    m_editor->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
      if (e.GetId() == CMainFrame::ID_PANE_LINE) e.SetText(m_line);
      else if (e.GetId() == CMainFrame::ID_PANE_COLUMN) e.SetText(m_column);
      else e.Skip();
    });
  }
  wxWindow* GetViewWnd() override { return this; }
  CWOstrel* GetOstrel() override { return nullptr; }
  std::string GetTitle() const override { return {}; }

  wxPanel* m_editor;
  wxPanel* m_plain;
  wxString m_line = "Ln 12", m_column = "Col 5";
};

class FramePanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plt::SetAppProfileName(::testing::UnitTest::GetInstance()->current_test_info()->name());
    tlyapp::RegisterMainFrameResources();
  }
  void TearDown() override {
    if (m_frame) uitest::Frame::Destroy(m_frame);
    plt::SetAppProfileName("Tallymatch");
  }
  std::string Pane(int id) { return m_frame->GetFrameStatusBar()->GetPaneText(uint32_t(id)); }
  bool Shows(const std::string& line, const std::string& column) {
    return PumpUntil(
        [&] {
          wxTheApp->ProcessIdle();
          return Pane(CMainFrame::ID_PANE_LINE) == line && Pane(CMainFrame::ID_PANE_COLUMN) == column;
        },
        5000);
  }

  CMainFrame* m_frame = nullptr;
  EditorView* m_view = nullptr;
};

TEST_F(FramePanesTest, LineAndColumnPanesFollowTheFocusWindow) {
  m_frame = new CMainFrame(
      [this](CMainFrame& frame) {
        m_view = new EditorView(&frame);
        return m_view;
      },
      [](CMainFrame& frame) -> IFrameStatusBar* {
        auto* bar = new CMainFrameStatusBar(frame);
        if (!bar->Create(&frame, wxID_ANY)) return nullptr;
        return bar;
      });
  ASSERT_TRUE(m_frame->LoadFrame());
  m_frame->SetShowStatusBar(true);
  m_frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, 5000));

  m_view->m_editor->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_editor; }, 5000));
  EXPECT_TRUE(Shows("Ln 12", "Col 5")) << Pane(CMainFrame::ID_PANE_LINE) << " " << Pane(CMainFrame::ID_PANE_COLUMN);
  // The caret moves: the panes follow.
  m_view->m_line = "Ln 13";
  m_view->m_column = "Col 1";
  EXPECT_TRUE(Shows("Ln 13", "Col 1")) << Pane(CMainFrame::ID_PANE_LINE);

  m_view->m_plain->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_plain; }, 5000));
  EXPECT_TRUE(Shows("", "")) << Pane(CMainFrame::ID_PANE_LINE) << " " << Pane(CMainFrame::ID_PANE_COLUMN);
}

}  // namespace
