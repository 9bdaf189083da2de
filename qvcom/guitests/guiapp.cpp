#include "guiapp.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
}  // namespace

wxApp* CreateTestApp() { return new TestApp; }

bool PumpUntil(bool (*cond)(void*), void* arg, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  wxGUIEventLoop loop;
  wxEventLoopActivator act(active ? active : &loop);
  while (!cond(arg)) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxEventLoopBase* l = wxEventLoopBase::GetActive();
    while (l->Pending()) l->Dispatch();
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
