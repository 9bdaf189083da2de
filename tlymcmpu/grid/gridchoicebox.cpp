/*
 * Carries a value both ways between a combo box and the engine. Refresh asks for the choices,
 * keeps them in m_shown and fills the box; a selection or typed text becomes a tagGridValue and
 * goes through Store to the setter. Whatever the outcome, Store ends in a Refresh.
 */
#include "tlymcmpu/grid/gridchoicebox.h"

#include "qvcom/ui/qvimagesave.h"
#include "qvcom/base/qvcounter.h"
#include "qvcomu/controls/qvcombobox.h"

// The handler captures this object, which must therefore stay at its address while the box can
// send selection events.
CGridChoiceBox::CGridChoiceBox(CQVComboBox& box, ChoicesFn choices, SetterFn setter, const char* routine)
    : m_box(box), m_fnChoices(std::move(choices)), m_fnSetter(std::move(setter)), m_szRoutine(routine) {
  m_box.Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelChange(); });
  Refresh();
}

void CGridChoiceBox::Fill(CQVComboBox& box, const tagGridChoices& choices) {
  box.ResetContent();
  for (const tagGridEntry& e : choices.m_vEntries) {
    // Style 1: the box's override font; 2: plain.
    const tagPenAttr pen(PEN_ATTR_FLAGS_ONLY, e.m_bOwnPen ? 1u : 2u);
    box.AddItem(e.m_strText.c_str(), reinterpret_cast<void*>(e.m_nData), &pen);
  }
  box.SetCurSel(choices.m_nSelected);
}

void CGridChoiceBox::Refresh() {
  m_shown = m_fnChoices ? m_fnChoices() : tagGridChoices();
  Fill(m_box, m_shown);
}

// The box's index is looked up in m_shown, so both must come from the same fill.
tagGridValue CGridChoiceBox::Read() const { return COstrelSvcGridCmp::ReadNumeric(m_shown, m_box.GetSelection()); }

int32_t CGridChoiceBox::OnEditEnd() {
  intptr_t number = -1;
  // With ',' as separator, "1,250" is stored as 1250.
  if (!COstrelSvcGridCmp::ReadTyped(m_box.GetValue().utf8_string(), CQVCounterOptions::GetCounterPunct().sep, number))
    return -1;
  tagGridValue value;
  value.m_nValue = number;
  return Store(value);
}

int32_t CGridChoiceBox::OnSelChange() { return Store(Read()); }

int32_t CGridChoiceBox::Store(const tagGridValue& value) {
  // Without a setter the status is -1, which counts as failed.
  return COstrelSvcGridCmp::ApplyEdit([&] { return m_fnSetter ? m_fnSetter(value) : -1; },
                                      [&] {
                                        Refresh();
                                        if (m_fnChanged) m_fnChanged();
                                      },
                                      [&] { Refresh(); }, m_szRoutine);
}
