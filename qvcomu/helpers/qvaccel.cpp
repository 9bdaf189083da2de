/*
 * Keeps the accelerator tables in a process-wide map behind one lock and matches key events
 * against a table. Registered tables are constant and handed out as shared pointers, so replacing
 * or removing a number leaves earlier holders with the table they loaded. Matching works on the
 * table itself and needs no lock.
 */
#include "qvcomu/helpers/qvaccel.h"

#include <wx/event.h>

#include <string>

#include <map>
#include <mutex>

#include "qvcom/report/qvmsg.h"

namespace {

std::mutex g_accelLock;
// Returns the bare map, so callers must hold g_accelLock. Being built on first use, it can also
// serve registrations made during static initialisation.
std::map<uint32_t, QVAccelHandle>& AccelTables() {
  static std::map<uint32_t, QVAccelHandle> t;
  return t;
}

// Letters arrive as the upper-case key whatever Shift says; tables are
// written that way too, but a lower-case entry should still match.
int NormalKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace

void QVRegisterAccel(uint32_t id, QVAccelTable table) {
  std::lock_guard g(g_accelLock);
  AccelTables()[id] = std::make_shared<const QVAccelTable>(std::move(table));
}

void QVUnregisterAccel(uint32_t id) {
  std::lock_guard g(g_accelLock);
  AccelTables().erase(id);
}

QVAccelHandle QVLoadAccel(uint32_t id) {
  std::lock_guard g(g_accelLock);
  auto it = AccelTables().find(id);
  return it == AccelTables().end() ? nullptr : it->second;
}

uint32_t QVTranslateAccel(const QVAccelTable& table, const wxKeyEvent& event) {
  uint32_t mods = 0;
  if (event.ControlDown()) mods |= QV_ACCEL_CTRL;
  if (event.ShiftDown()) mods |= QV_ACCEL_SHIFT;
  if (event.AltDown()) mods |= QV_ACCEL_ALT;
  const int key = NormalKey(event.GetKeyCode());
  // The first match wins. Modifiers must be equal, not merely included: Ctrl+Shift gives 3 and
  // does not match an entry asking for Ctrl, 1.
  for (const tagQVAccel& a : table)
    if (a.m_nMods == mods && NormalKey(a.m_nKey) == key) return a.m_nCmd;
  return 0;
}

void QVReportAccelFailure(uint32_t id, const char* routine, const char* caption) {
  const std::string text = "Accelerator table " + std::to_string(id) + " does not exist";
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption ? caption : "Failed to Load Accelerators", 0,
                               routine, 0);
}

bool QVIsModifierKey(int keyCode) {
  switch (keyCode) {
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_CAPITAL:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_NUMLOCK:
    case WXK_SCROLL:
      return true;
    default:
      return false;
  }
}
