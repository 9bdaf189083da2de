// tlyscreens FOLDER [NAME...]: takes the pictures of the windows of the list
// (or of those named) on the display, each saved as FOLDER/<name>-<DPI>.png.
// The DPI is the display's: 96 times its scale (GDK_SCALE=2 gives 192).
// The status is 0 when every picture was saved.
#include <stdlib.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/helpers/qvcapture.h"
#include "tlymatch/screens/screens.h"

namespace {

// The picture being taken, for a pose that takes it itself.
struct tagTakingNow {
  wxWindow* m_pShot = nullptr;
  bool m_bWhole = false;
  std::filesystem::path m_file;
  bool m_bTaken = false;
  bool m_bOk = false;
};
tagTakingNow s_now;

class ScreensApp : public CQVWinApp {
 public:
  bool IsAppBusy() const override { return false; }
};

void PumpOnce() {
  static wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  while (loop.Pending()) loop.Dispatch();
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// Releases the mouse a pose may have pressed and moves it off every window.
void MouseAway() {
  wxUIActionSimulator sim;
  if (wxGetMouseState().LeftIsDown()) sim.MouseUp();
  sim.MouseMove(wxPoint(1, 1));
  ScreenPumpUntil([] { return wxGetMouseState().GetPosition() == wxPoint(1, 1) && !wxGetMouseState().LeftIsDown(); });
}

// Whether a frame's status bar, when it shows one, lies within the frame.
bool StatusBarInside(wxFrame* frame) {
  wxStatusBar* bar = frame->GetStatusBar();
  return !bar || !bar->IsShown() || wxRect(frame->GetSize()).Contains(bar->GetRect());
}

// Paints a top-level window afresh and waits until a window of it has been
// painted in the display's cycle (a moment at most), then lets the rest of
// the cycle run.
class PaintSeen : public wxEventFilter {
 public:
  explicit PaintSeen(wxWindow* tlw) : m_pTlw(tlw) { wxEvtHandler::AddFilter(this); }
  ~PaintSeen() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT)
      if (auto* wnd = dynamic_cast<wxWindow*>(event.GetEventObject()); wnd && wxGetTopLevelParent(wnd) == m_pTlw)
        m_bSeen = true;
    return Event_Skip;
  }
  bool m_bSeen = false;

 private:
  wxWindow* m_pTlw;
};

void WaitPainted(wxWindow* tlw) {
  {
    PaintSeen seen(tlw);
    tlw->Refresh();
    if (!ScreenPumpUntil([&] { return seen.m_bSeen; }, 2000)) tlw->Update();
  }
  PumpOnce();
}

void Destroy(wxWindow* tlw) {
  tlw->Destroy();
  ScreenPumpUntil([&] { return !wxTopLevelWindows.Find(tlw); });
}

bool Take(const tagScreen& screen, const std::filesystem::path& folder) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "screens", wxPoint(40, 40), wxDefaultSize, wxBORDER_NONE);
  auto* host = new wxPanel(frame);
  const int dpi = int(std::lround(96 * frame->GetContentScaleFactor()));
  if (dpi != 96 && !screen.m_bScales) {
    Destroy(frame);
    return true;
  }
  wxWindow* made = screen.m_make(host);
  wxWindow* target = made;
  if (!made) {
    // Left to the next program of the run, or not made.
    if (!screens_tlymmn::SampleNeedsNewRun()) std::fprintf(stderr, "screens: %s: nothing was made\n", screen.m_szName);
    Destroy(frame);
    return false;
  }
  // What the picture shows: the window made, or a control inside a window
  // of its own (a program's main window), taken where it lies.
  wxWindow* shot = made;
  if (!made->IsTopLevel() && wxGetTopLevelParent(made) != frame) {
    target = wxGetTopLevelParent(made);
  } else if (!made->IsTopLevel()) {
    // The control on a plain panel with a margin around it.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(made, 0, wxALL, host->FromDIP(12));
    host->SetSizer(sizer);
    frame->SetClientSize(sizer->ComputeFittingClientSize(frame));
    host->SetSize(frame->GetClientSize());
    host->Layout();
    target = frame;
    shot = frame;
  }
  target->Show();
  bool ok = ScreenPumpUntil([&] { return target->IsShownOnScreen(); });
  const std::filesystem::path file = folder / (std::string(screen.m_szName) + "-" + std::to_string(dpi) + ".png");
  // A program's main window is taken whole, its menu bar and status bar too.
  auto* program = dynamic_cast<wxFrame*>(shot);
  const bool whole = program && program != frame && (program->GetMenuBar() || program->GetStatusBar());
  s_now = tagTakingNow{shot, whole, file};
  if (ok && screen.m_pose) screen.m_pose(made);
  const tagTakingNow posed = s_now;
  s_now = tagTakingNow{};
  if (posed.m_bTaken) {
    if (!posed.m_bOk) std::fprintf(stderr, "screens: %s: no picture was taken\n", file.string().c_str());
    MouseAway();
    if (screen.m_end) screen.m_end(made);
    if (target != frame && wxTopLevelWindows.Find(target) && !screens_tlymmn::SampleKeeps(target)) Destroy(target);
    Destroy(frame);
    return ok && posed.m_bOk;
  }
  // The picture waits for the window's next paint in the display's own
  // cycle: windows moved a moment ago are placed by the display before that
  // paint, while a paint forced at once draws them where they were.
  WaitPainted(target);
  // A frame resized while it shows places its status bar at its new bottom
  // only once the display has answered the new size: the picture waits, and
  // a bar that stays outside the window is a picture not taken.
  if (ok && whole && !ScreenPumpUntil([&] { return StatusBarInside(program); }, 5000)) {
    std::fprintf(stderr, "screens: %s: the status bar lies outside the window\n", screen.m_szName);
    ok = false;
  }
  if (ok) {
    const wxImage img = screen.m_capture ? screen.m_capture(made) : whole ? QVCaptureWindow(shot) : QVCaptureClient(shot);
    ok = img.IsOk() && img.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
  }
  if (!ok) std::fprintf(stderr, "screens: %s: no picture was taken\n", file.string().c_str());
  MouseAway();
  if (screen.m_end) screen.m_end(made);
  if (target != frame && wxTopLevelWindows.Find(target) && !screens_tlymmn::SampleKeeps(target)) Destroy(target);
  Destroy(frame);
  return ok;
}

}  // namespace

bool ScreenTakeNow() {
  if (!s_now.m_pShot || s_now.m_bTaken) return false;
  s_now.m_bTaken = true;
  // Taken from the display where it lies, so that a menu open over the
  // window is in the picture.
  s_now.m_bOk = QVCaptureWindow(s_now.m_pShot).SaveFile(wxString::FromUTF8(s_now.m_file.string()), wxBITMAP_TYPE_PNG);
  return s_now.m_bOk;
}

bool ScreenPumpUntil(const std::function<bool()>& cond, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    PumpOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tlyscreens FOLDER [NAME...]\n");
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "screens: no X display (scripts/screens.sh starts a virtual one)\n");
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<std::string> only(argv + 2, argv + argc);
  // Dialogs that keep their placement write it to a profile of this run's
  // own: the sample's folders, when the main window is taken on them.
  char tmpl[] = "/tmp/tlyscreensXXXXXX";
  const char* sample = std::getenv("TLYSCREENS_SAMPLE");
  const char* config = sample && *sample ? nullptr : ::mkdtemp(tmpl);
  if (config) ::setenv("XDG_CONFIG_HOME", config, 1);
  int wxArgc = 1;
  wxApp::SetInstance(new ScreensApp);
  if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "screens: the toolkit could not start on display %s\n", display);
    return 1;
  }
  wxInitAllImageHandlers();
  int rc = 0, taken = 0;
  // Each picture's time, one line a picture, where the script asks for it:
  // it lists the slowest at its end.
  const char* timesPath = std::getenv("TLYSCREENS_TIMES");
  FILE* times = timesPath && *timesPath ? std::fopen(timesPath, "a") : nullptr;
  // The pictures named are taken in the order named (pictures over the
  // sample follow what the earlier ones stored in it), the others in the
  // list's order; a name listed twice is one picture.
  std::vector<const tagScreen*> order;
  auto add = [&](const tagScreen& screen) {
    for (const tagScreen* s : order)
      if (std::string(s->m_szName) == screen.m_szName) return;
    order.push_back(&screen);
  };
  if (only.empty()) {
    for (const tagScreen& screen : GetScreens()) add(screen);
  } else {
    for (const std::string& name : only)
      for (const tagScreen& screen : GetScreens())
        if (name == screen.m_szName) add(screen);
  }
  // Where the run asks for it, the pictures left when this program's
  // session is used up go to a file, for the next program of the run.
  const char* restPath = std::getenv("TLYSCREENS_REST");
  for (size_t i = 0; i < order.size(); ++i) {
    const tagScreen& screen = *order[i];
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Take(screen, folder);
    if (!ok && restPath && *restPath && screens_tlymmn::SampleNeedsNewRun()) {
      if (FILE* rest = std::fopen(restPath, "w")) {
        for (size_t j = i; j < order.size(); ++j) std::fprintf(rest, "%s\n", order[j]->m_szName);
        std::fclose(rest);
      } else {
        std::fprintf(stderr, "screens: %s: the pictures left could not be written\n", restPath);
        rc = 1;
      }
      ++taken;
      break;
    }
    if (!ok) rc = 1;
    ++taken;
    if (times) {
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      const char* scale = std::getenv("GDK_SCALE");
      std::fprintf(times, "%.2f %s (scale %s)\n", took.count(), screen.m_szName, scale && *scale ? scale : "1");
    }
  }
  screens_tlymmn::EndKeptSample();
  if (times) std::fclose(times);
  if (taken == 0) {
    std::fprintf(stderr, "screens: no window of that name\n");
    rc = 1;
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  if (config) std::filesystem::remove_all(config, ec);
  return rc;
}
