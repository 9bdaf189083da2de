// The Display and Save As pages of the options dialog: hatch styles, grid
// lines and object names; how counters and inherited values are shown (taken
// at once); the HTML output's lines and page sizes.
#pragma once

#include <array>

#include "tlymcomu/options/optionpage.h"

class COstrelOption;
class CQVComboBox;
class CQVComboBoxHatchStyle;

class CDialogOstrelOptionDisplayGeneral : public CDialogOstrelOptionPage {
 public:
  static constexpr int IDD = 7010;
  static constexpr int IDC_HATCH_MISSING_COL = 7024;
  static constexpr int IDC_HATCH_MISSING_ROW = 7022;
  static constexpr int IDC_GRID_HORIZONTAL = 7026;
  static constexpr int IDC_GRID_VERTICAL = 7027;
  static constexpr int IDC_SCHEM_DIF = 7019;
  static constexpr int IDC_SCHEM_SAME = 7015;
  static constexpr int IDC_SCHEM_NEW = 7017;

  CDialogOstrelOptionDisplayGeneral();
  intptr_t OnApply() override;

 protected:
  void BuildControls() override;
  bool OnInitDialog() override;

 private:
  // One deferred check box: its option's reader and writer and the switch
  // its click sets.
  struct tagSwitch {
    int m_nID;
    bool (COstrelOption::*m_get)() const;
    void (COstrelOption::*m_set)(bool);
    wxCheckBox* m_pCheck;
    bool m_bChanged;
  };
  CQVComboBoxHatchStyle* m_pHatchCol = nullptr;
  CQVComboBoxHatchStyle* m_pHatchRow = nullptr;
  std::array<tagSwitch, 5> m_switches;
};

class CDialogOstrelOptionDisplayCounter : public CDialogOstrelOptionPage {
 public:
  static constexpr int IDD = 7026;
  static constexpr int IDC_ZERO_DISPLAY = 7050;
  static constexpr int IDC_THOUSAND_SEP = 7051;
  static constexpr int IDC_INHERIT_FORMAT = 7052;

  CDialogOstrelOptionDisplayCounter();
  // Changes are taken when made: nothing is pending.
  intptr_t OnApply() override { return 0; }

 protected:
  void BuildControls() override;
  bool OnInitDialog() override;

 private:
  void OnZeroDisplayChanged();
  void OnThousandSepClicked();
  void OnInheritFormatChanged();

  CQVComboBox* m_pZeroDisplay = nullptr;
  wxCheckBox* m_pThousandSep = nullptr;
  CQVComboBox* m_pInheritFormat = nullptr;
};

class CDialogOstrelOptionSaveAsHTML : public CDialogOstrelOptionPage {
 public:
  static constexpr int IDD = 7023;
  static constexpr int IDC_LINE_HORZ = 7031;
  static constexpr int IDC_LINE_VERT = 7032;
  static constexpr int IDC_SPARSE_DATA = 7029;
  static constexpr int IDC_MAX_CHAR_PER_ITEM = 7034;
  static constexpr int IDC_ROWS_PER_PAGE = 7030;

  CDialogOstrelOptionSaveAsHTML();
  intptr_t OnApply() override;

 protected:
  void BuildControls() override;
  bool OnInitDialog() override;

 private:
  // A text that reads 0 becomes the option's default.
  static void CorrectZero(wxTextCtrl* edit, uint32_t dflt);
  static void ShowNumber(wxTextCtrl* edit, uint32_t value);

  std::array<wxCheckBox*, 2> m_pLine{};
  std::array<bool, 2> m_bLineChanged{};
  wxCheckBox* m_pSparseData = nullptr;
  bool m_bSparseDataChanged = false;
  wxTextCtrl* m_pMaxCharPerItem = nullptr;
  wxTextCtrl* m_pRowsPerPage = nullptr;
};
