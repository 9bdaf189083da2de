// Keyboard accelerators for a dialog class: the dialog's own table, and a
// second table that Ctrl+K (command 6116) puts in force for exactly the next
// key that is not a modifier. The tables form a stack whose top is in force;
// the second key is looked up in the chord table whether or not it is bound
// there, and is used up either way. A translated key becomes a menu command
// sent to the dialog.
//
// The window parts are made when the dialog is first shown (OnCreate), since
// the derived class's answers are not known while the base is constructed.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <deque>
#include <utility>

#include "qvcomu/helpers/qvaccel.h"

// The part that does not depend on the dialog class.
class CQVDialogAccelStack {
 public:
  // The command that puts the chord table in force.
  static constexpr int ID_ACCEL_TABLE_K = 6116;
  static constexpr uint32_t NO_TABLE = uint32_t(-1);

  // The dialog's own table becomes current; a table that does not load is
  // recorded in the message hub and the dialog goes on without it.
  void LoadMain(uint32_t id);
  // The chord table is pushed unless it is on top already.
  void LoadChord(uint32_t id);
  // The key-down, before the focused control sees it: the command it stands
  // for (0 when none) and whether the key is used up.
  bool PreTranslateKey(const wxKeyEvent& event, uint32_t& command);

  // PreTranslateKey, then the command (when there is one) sent to the
  // target as a menu command; true when the key is used up.
  bool Dispatch(wxWindow* target, const wxKeyEvent& event);
  // While a command sent by Dispatch is handled: 1 when its key came with
  // Shift, 0 without; -1 at any other time.
  static int GetKeyShift();

  const QVAccelHandle& GetCurrent() const { return m_hAccel; }
  const std::deque<QVAccelHandle>& GetStack() const { return m_stack; }

 private:
  QVAccelHandle m_hAccel;
  std::deque<QVAccelHandle> m_stack;
};

template <class T>
class MXQVDialogAccel : public T {
 public:
  template <class... A>
  explicit MXQVDialogAccel(A&&... args) : T(std::forward<A>(args)...) {
    this->Bind(wxEVT_CHAR_HOOK, &MXQVDialogAccel::OnAccelCharHook, this);
    this->Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnLoadAccelTableK(); }, CQVDialogAccelStack::ID_ACCEL_TABLE_K);
  }

  // The dialog's table; -1 for none.
  virtual uint32_t GetAcceleratorID() const = 0;
  // The table after the chord key; -1 for none.
  virtual uint32_t GeAccelTableKResourceID() const = 0;

  // Makes the window parts once; the first showing calls it. Negative when
  // the dialog cannot be made (it is not shown then).
  int EnsureCreated() {
    if (!m_bCreated) {
      m_bCreated = true;
      m_nCreateResult = OnCreate();
    }
    return m_nCreateResult;
  }
  bool Show(bool show = true) override {
    if (show && EnsureCreated() < 0) return false;
    return T::Show(show);
  }
  int ShowModal() override {
    if (EnsureCreated() < 0) return -1;
    return T::ShowModal();
  }

  void OnLoadAccelTableK() {
    const uint32_t id = GeAccelTableKResourceID();
    if (id != CQVDialogAccelStack::NO_TABLE) m_accel.LoadChord(id);
  }
  // The key as the dialog's tables see it; true when used up.
  virtual bool PreTranslateKey(const wxKeyEvent& event) { return m_accel.Dispatch(this, event); }

  const CQVDialogAccelStack& GetAccelStack() const { return m_accel; }

 protected:
  virtual int OnCreate() {
    const uint32_t id = GetAcceleratorID();
    if (id != CQVDialogAccelStack::NO_TABLE) m_accel.LoadMain(id);
    return 0;
  }

 private:
  void OnAccelCharHook(wxKeyEvent& event) {
    if (!PreTranslateKey(event)) event.Skip();
  }

  CQVDialogAccelStack m_accel;
  bool m_bCreated = false;
  int m_nCreateResult = 0;
};
