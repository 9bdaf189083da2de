// Helpers of the control tests: a frame of the test's own, what a window shows
// now, and the simulated mouse and keyboard (real events through the test
// display), each step waited for by the state it leads to.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "guiapp.h"
#include "qvcomu/helpers/qvcapture.h"
#include "qvcomu/helpers/qvsysmetric.h"

namespace uitest {

constexpr int kWait = 5000;  // ms a step may take before the test fails

// Asks the window to paint and waits until it has: its native window is then
// mapped at its place, and what it drew has reached the display. Under load
// the toolkit lays out and paints a new window some time after it is shown.
inline bool Painted(wxWindow* wnd) {
  // Seen through a filter: a handler bound to the window and unbound again
  // leaves an empty slot in the window's table, and the toolkit asserts when
  // an event the window handles inside another of its handlers (a size event
  // while it lays itself out) meets that slot.
  struct Seen : wxEventFilter {
    explicit Seen(wxWindow* w) : wnd(w) { wxEvtHandler::AddFilter(this); }
    ~Seen() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
      if (e.GetEventType() == wxEVT_PAINT && e.GetEventObject() == wnd) painted = true;
      return Event_Skip;
    }
    wxWindow* wnd;
    bool painted = false;
  };
  bool ok = false;
  {
    Seen seen(wnd);
    wnd->Refresh();
    ok = PumpUntil([&] { return seen.painted; }, kWait);
  }
  // The drawing goes to the display with the end of the paint cycle.
  PumpOnce();
  return ok;
}

// Counts the events of one type that reach any handler, from its making:
// a simulated click or key is known to be handled once its last event has
// been seen, so a step that must change nothing is checked then, without
// waiting for a time.
class SeenEvents : public wxEventFilter {
 public:
  explicit SeenEvents(wxEventType type) : m_type(type) { wxEvtHandler::AddFilter(this); }
  ~SeenEvents() override { wxEvtHandler::RemoveFilter(this); }
  SeenEvents(const SeenEvents&) = delete;
  SeenEvents& operator=(const SeenEvents&) = delete;
  int FilterEvent(wxEvent& e) override {
    if (e.GetEventType() == m_type) ++m_nSeen;
    return Event_Skip;
  }
  // Waits until n of the events have been handled, and what their
  // handlers posted.
  bool Wait(int n = 1) {
    const bool ok = PumpUntil([&] { return m_nSeen >= n; }, kWait);
    PumpOnce();
    return ok;
  }

 private:
  wxEventType m_type;
  int m_nSeen = 0;
};

// A top-level frame at a known place with a white panel filling it; gone
// (destroyed and deleted) when the object goes.
class Frame {
 public:
  explicit Frame(const wxSize& client = wxSize(400, 300), const wxPoint& at = wxPoint(120, 120)) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "test", at, wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(client);
    m_panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), client);
    m_panel->SetBackgroundColour(*wxWHITE);
    m_frame->Show();
    // Shown and drawn: a click or a capture then meets the panel itself.
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
    EXPECT_TRUE(Painted(m_panel));
  }
  ~Frame() { Destroy(m_frame); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  wxFrame* frame() const { return m_frame; }
  wxPanel* panel() const { return m_panel; }

  // Destroys a top-level window and waits until the toolkit has deleted it.
  static void Destroy(wxWindow* tlw) {
    if (!tlw) return;
    tlw->Destroy();
    // Top-level windows are deleted on idle.
    PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return !wxTopLevelWindows.Find(tlw);
    }, kWait);
  }

 private:
  wxFrame* m_frame;
  wxPanel* m_panel;
};

// Paints what is pending, then reads what the window shows.
inline wxImage Capture(wxWindow* wnd) {
  // A window made a moment ago may not be mapped yet: asking it to update
  // then paints nothing, and the capture would read what lay beneath.
  EXPECT_TRUE(Painted(wnd)) << "the window was not painted";
  return QVCaptureClient(wnd);
}

inline wxColour Pixel(const wxImage& img, int x, int y) {
  return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

// The simulated mouse at a point of the window's client area.
inline void MouseTo(wxWindow* wnd, const wxPoint& client) {
  wxUIActionSimulator sim;
  const wxPoint at = wnd->ClientToScreen(client);
  sim.MouseMove(at);
  PumpUntil([&] { return wxGetMouseState().GetPosition() == at; }, kWait);
  PumpOnce();
}

// The simulated pointer at a point of the screen.
inline void PointerAt(const wxPoint& at) {
  // The simulator scales the point by the factor of the first top-level
  // window the toolkit has made on screen, and asks GTK about none (a
  // critical message) while there is none: a window of one pixel in the far
  // corner stands in for the move. A window destroyed but not yet deleted
  // does not count: the simulator lets the toolkit run idle work before it
  // moves, and that deletes it.
  wxFrame* scale = nullptr;
  bool shown = false;
  for (wxWindow* w : wxTopLevelWindows)
    shown = shown || (w->IsShown() && !wxTheApp->IsScheduledForDestruction(w));
  if (!shown) {
    const wxSize screen = wxGetDisplaySize();
    scale = new wxFrame(nullptr, wxID_ANY, "", wxPoint(screen.x - 1, screen.y - 1), wxSize(1, 1),
                        wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    scale->Show();
    PumpUntil([&] { return scale->IsShownOnScreen(); }, kWait);
  }
  wxUIActionSimulator sim;
  sim.MouseMove(at);
  PumpUntil([&] { return wxGetMouseState().GetPosition() == at; }, kWait);
  Frame::Destroy(scale);
  PumpOnce();
}

// Moves the mouse away from every test window.
inline void MouseAway() { PointerAt(wxPoint(2, 2)); }

inline void MouseDown() {
  wxUIActionSimulator sim;
  sim.MouseDown();
}

inline void MouseUp() {
  wxUIActionSimulator sim;
  sim.MouseUp();
}

// GTK cannot lay out the scroll bars of a window smaller than they need (a
// critical message as the window paints): the window, whose content needs
// both bars, takes at least their least size whatever it is given, and
// keeps every larger size. Each size is painted. A native control (one the
// toolkit draws, without paint events) gives its own least size, at least
// QVScrollBarsLeastSize: its frame comes on top of the bars' room; each of
// its sizes is drawn by a few turns of the toolkit's loop.
inline void ExpectNoSmallerThanItsScrollBarsNeed(wxWindow* wnd, wxSize least = wxSize(), bool native = false) {
  const wxSize bars = QVScrollBarsLeastSize(wnd->GetParent());
  if (least == wxSize()) least = bars;
  ASSERT_GT(least.x, 1);
  ASSERT_GT(least.y, 1);
  ASSERT_GE(least.x, bars.x);
  ASSERT_GE(least.y, bars.y);
  struct Case {
    const char* what;
    wxSize given, taken;
  };
  const Case cases[] = {
      {"room enough", {300, 200}, {300, 200}},
      {"one row high", {300, 20}, {300, least.y}},
      {"a pixel short", {300, least.y - 1}, {300, least.y}},
      {"exactly enough", least, least},
      {"narrow and low", {10, 10}, least},
      {"no height at all", {300, 0}, {300, least.y}},
      {"a negative height", {300, -6}, {300, least.y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wnd->SetSize(0, 0, c.given.x, c.given.y);
    EXPECT_EQ(wnd->GetSize(), c.taken);
    if (native) {
      wnd->Refresh();
      wnd->Update();
      PumpUntil([] { return false; }, 150);
    } else {
      EXPECT_TRUE(Painted(wnd));
    }
  }
}

}  // namespace uitest
