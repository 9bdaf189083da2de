// Accelerator tables of the resource chain: the keys that stand for commands
// in a window, registered by number as the other resources are. A window keeps
// the table it loaded (the shared pointer is the table's handle: two loads of
// one number give the same table until it is registered again).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class wxKeyEvent;

// Modifiers an accelerator asks for; the key must come with exactly these.
constexpr uint32_t QV_ACCEL_CTRL = 0x1;
constexpr uint32_t QV_ACCEL_SHIFT = 0x2;
constexpr uint32_t QV_ACCEL_ALT = 0x4;

struct tagQVAccel {
  uint32_t m_nMods = 0;
  // The toolkit's key code: WXK_F3, WXK_DELETE, or the upper-case letter or
  // the digit.
  int m_nKey = 0;
  uint32_t m_nCmd = 0;
};

using QVAccelTable = std::vector<tagQVAccel>;
using QVAccelHandle = std::shared_ptr<const QVAccelTable>;

void QVRegisterAccel(uint32_t id, QVAccelTable table);
void QVUnregisterAccel(uint32_t id);
// Null when no table has the number.
QVAccelHandle QVLoadAccel(uint32_t id);

// The command the key-down event stands for in the table; 0 when none.
uint32_t QVTranslateAccel(const QVAccelTable& table, const wxKeyEvent& event);
// Records in the message hub that table `id` could not be loaded, captioned
// "Failed to Load Accelerators" unless another caption is given.
void QVReportAccelFailure(uint32_t id, const char* routine, const char* caption = nullptr);
// Whether the key is Shift, Ctrl, Alt, Caps Lock or another modifier alone.
bool QVIsModifierKey(int keyCode);
