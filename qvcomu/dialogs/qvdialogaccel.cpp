/*
 * Keeps a dialog's accelerator tables on a stack and turns key events into menu commands. m_hAccel
 * mirrors the top of the stack, so each push or pop has to update both. Dispatch wraps
 * PreTranslateKey and records the Shift state while the command is handled.
 */
#include "qvcomu/dialogs/qvdialogaccel.h"

namespace {
thread_local int t_nKeyShift = -1;
}  // namespace

void CQVDialogAccelStack::LoadMain(uint32_t id) {
  QVAccelHandle table = QVLoadAccel(id);
  if (!table) {
    QVReportAccelFailure(id, "OnCreate");
    return;
  }
  m_hAccel = table;
  // The handle is copied to m_hAccel first, because the move gives up the local one.
  m_stack.push_back(std::move(table));
}

void CQVDialogAccelStack::LoadChord(uint32_t id) {
  QVAccelHandle table = QVLoadAccel(id);
  if (!table) {
    QVReportAccelFailure(id, "OnLoadAccelTableK", "Failed to Load accelerator table");
    return;
  }
  // Pushing the same table twice would take two further keys to get back to the dialog's own.
  if (!m_stack.empty() && m_stack.back() == table) return;
  m_hAccel = table;
  m_stack.push_back(std::move(table));
}

bool CQVDialogAccelStack::PreTranslateKey(const wxKeyEvent& event, uint32_t& command) {
  command = 0;
  const bool modifier = QVIsModifierKey(event.GetKeyCode());
  if (m_stack.size() > 1 && !modifier) {
    // The chord's second key: looked up in the chord table, used up whether
    // bound or not, and the table before it is in force again.
    command = QVTranslateAccel(*m_hAccel, event);
    m_stack.pop_back();
    m_hAccel = m_stack.back();
    return true;
  }
  if (m_hAccel && !modifier) command = QVTranslateAccel(*m_hAccel, event);
  return command != 0;
}

bool CQVDialogAccelStack::Dispatch(wxWindow* target, const wxKeyEvent& event) {
  uint32_t command = 0;
  const bool used = PreTranslateKey(event, command);
  if (command && target) {
    wxCommandEvent cmd(wxEVT_MENU, int(command));
    cmd.SetEventObject(target);
    // Saved rather than reset to -1, since a handler may dispatch another key before it returns.
    const int saved = t_nKeyShift;
    t_nKeyShift = event.ShiftDown() ? 1 : 0;
    target->HandleWindowEvent(cmd);
    t_nKeyShift = saved;
  }
  return used;
}

int CQVDialogAccelStack::GetKeyShift() { return t_nKeyShift; }
