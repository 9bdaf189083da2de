// The Environment pages of the options dialog: list sizes, the message
// pane's size, the update check and the login time-out of connects; the prompt switches; the external
// difference applications.
#pragma once

#include <array>

#include "tlymcomu/options/optionpage.h"

class OPTIONGROUP_DiffApp;
class wxCommandEvent;
class wxFocusEvent;

class CDialogOstrelOptionEnvGeneral : public CDialogOstrelOptionPage {
 public:
  static constexpr int IDD = 7018;
  static constexpr int IDC_SIZE_MRU_CREATED_FILE = 7033;
  static constexpr int IDC_SIZE_MRU_DBMS_CMP = 7016;
  static constexpr int IDC_SIZE_MRU_DBMS_CMP_CLOSED = 7021;
  static constexpr int IDC_MSG_PANE_MAX_SIZE = 7037;
  static constexpr int IDC_CHECK_FOR_UPDATE = 7035;
  static constexpr int IDC_FREQUENCY = 7036;
  static constexpr int IDC_LOGIN_TIMEOUT = 7038;

  CDialogOstrelOptionEnvGeneral();
  intptr_t OnApply() override;

 protected:
  void BuildControls() override;
  bool OnInitDialog() override;

 private:
  struct tagListSize {
    int m_nID;
    const char* m_szKey;
    uint32_t m_nMessage;
    wxTextCtrl* m_pEdit;
  };
  // Limits a modified list-size text to 1-16 (empty and 0 become 10).
  void CorrectListSize(wxTextCtrl* edit);
  void OnListSizeKillFocus(wxFocusEvent& event);
  void OnCheckForUpdateClicked(wxCommandEvent& event);
  void OnFrequencyKillFocus(wxFocusEvent& event);
  // The login time-out typed: digits only, at most LOGIN_TIMEOUT_MAX.
  bool ReadLoginTimeout(uint32_t& seconds) const;

  std::array<tagListSize, 3> m_listSizes;
  wxTextCtrl* m_pMsgPaneMaxSize = nullptr;
  wxCheckBox* m_pCheckForUpdate = nullptr;
  wxTextCtrl* m_pFrequency = nullptr;
  wxTextCtrl* m_pLoginTimeout = nullptr;
};

class CDialogOstrelOptionEnvPrompt : public CDialogOstrelOptionPage {
 public:
  static constexpr int IDD = 7025;
  static constexpr int IDC_LOAD_SQL = 7040;
  static constexpr int IDC_LOAD_SQL_SCRIPT0 = 7041;
  static constexpr int IDC_LOAD_SQL_SCRIPT1 = 7042;

  CDialogOstrelOptionEnvPrompt();
  intptr_t OnApply() override;

 protected:
  void BuildControls() override;
  bool OnInitDialog() override;

 private:
  std::array<wxCheckBox*, 2> m_pLoadSQLScript{};
};

class CDialogOstrelOptionHelperApps : public CDialogOstrelOptionPage {
 public:
  static constexpr int IDD = 7012;
  static constexpr int IDC_DIFF_APP[3] = {7001, 7002, 7003};
  static constexpr int IDC_BROWSE[3] = {7007, 7008, 7009};

  CDialogOstrelOptionHelperApps();
  intptr_t OnApply() override;

  // Logs a warning when the path names no application the desktop knows; an
  // empty path is valid. The path is kept either way.
  static void ValidatePath(const OPTIONGROUP_DiffApp& group, const std::string& path);
  // The file chooser of a Browse button; replaced by tests.
  using BrowseFun = std::string (*)(wxWindow* parent, const std::string& initial);
  static void SetBrowseFun(BrowseFun fun);

 protected:
  void BuildControls() override;
  bool OnInitDialog() override;

 private:
  void OnBrowse(int index);

  std::array<wxTextCtrl*, 3> m_pPath{};
};
