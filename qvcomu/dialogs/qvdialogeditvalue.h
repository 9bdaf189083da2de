// A small fixed-size dialog that asks for one value in an editable combo box
// with a sorted list of suggestions; GetValue gives the entry, trimmed of
// leading and trailing white space, after OK.
#pragma once

#include <wx/stattext.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/dialogs/qvdialog.h"

class CQVDialogEditValue : public CQVDialog {
 public:
  // The dialog: "Dialog", 164 x 101 dialog units.
  static constexpr int IDD_EDIT_VALUE = 6143;
  static constexpr int IDC_LABEL = 6018;
  static constexpr int IDC_VALUE = 6019;

  // labelId names the label's string (shown with ":" after it).
  CQVDialogEditValue(wxWindow* parent, const char* caption, uint32_t labelId, uint32_t helpId, const char* value,
                     const std::vector<std::string>& suggestions);

  // The most characters the entry takes (set before the dialog shows); -1
  // for no limit.
  void InitLimitText(int limit) { m_nLimit = limit; }
  // The entry after OK.
  const std::string& GetValue() const { return m_strResult; }
  uint32_t GetHelpID() const { return m_nHelpID; }
  CQVComboBox* GetComboBox() const { return m_pCombo; }
  wxStaticText* GetLabelStatic() const { return m_pLabel; }

  bool OnInitDialog() override;
  void OnOK();

 private:
  std::string m_strCaption;
  uint32_t m_nLabelID;
  uint32_t m_nHelpID;
  std::string m_strInitial;
  std::vector<std::string> m_vSuggestions;
  wxStaticText* m_pLabel;
  CQVComboBox* m_pCombo;
  std::string m_strResult;
  int m_nLimit = -1;
};
