// The application object of the window tests.
#pragma once

#include "qvcom/ui/qvwinapp.h"

class TestApp : public CQVWinApp {
 public:
  bool IsAppBusy() const override { return m_bAppBusy; }
  bool m_bAppBusy = false;
};

wxApp* CreateTestApp();
TestApp& GetTestApp();
// Runs the toolkit's event loop until the condition holds or the time is up.
template <class F>
bool PumpUntil(F cond, int timeoutMs);
bool PumpOnce();

#include <chrono>
#include <thread>
template <class F>
bool PumpUntil(F cond, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    PumpOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
