// A settings combo box of a comparison grid bound to its property: filled
// from the property's choices (the inherit entry plain, the comparison's own
// values in the override font where the property inherits), a choice of the
// user handed to the engine's setter, and the engine's value shown again at
// once when the change did not take effect.
#pragma once

#include <functional>

#include "tlymcmpu/grid/ostrelsvcgridcmp.h"

class CQVComboBox;

class CGridChoiceBox {
 public:
  // What the box shows now, from the engine.
  using ChoicesFn = std::function<tagGridChoices()>;
  // The engine's setter: its status.
  using SetterFn = std::function<int32_t(const tagGridValue&)>;

  CGridChoiceBox(CQVComboBox& box, ChoicesFn choices, SetterFn setter, const char* routine);
  // Fills the box with the choices and selects the chosen one.
  static void Fill(CQVComboBox& box, const tagGridChoices& choices);
  // Shows the engine's value again.
  void Refresh();
  // The box's selection as the setter gets it.
  tagGridValue Read() const;
  // The user's choice: the setter's status.
  int32_t OnSelChange();
  // Typing ended in an editable box: a number (group separators allowed)
  // is stored without the inherit flag, a blank stores the default (-1);
  // other text is refused (-1) and stays for correction.
  int32_t OnEditEnd();
  // Runs after a change that took effect (the window is told).
  std::function<void()> m_fnChanged;

 private:
  int32_t Store(const tagGridValue& value);

  CQVComboBox& m_box;
  ChoicesFn m_fnChoices;
  SetterFn m_fnSetter;
  const char* m_szRoutine;
  tagGridChoices m_shown;
};
