// The Data Sources dialog: lists the configured data sources, adds, edits and
// deletes them, chooses and connects the repository, and opens the platform's
// ODBC administrator. The last selected entry is kept in the profile.
#pragma once

#include <wx/button.h>
#include <wx/listbox.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qvcomu/dialogs/qvdialogpos.h"

class COstrelDsSetup;
class CDialogOstrelRepWizard;

class CDialogOstrelDsList : public CQVDialogPos {
 public:
  static constexpr int IDD = 105;
  static constexpr int IDC_LIST = 1017;
  static constexpr int IDC_NEW = 1013;
  static constexpr int IDC_EDIT = 1014;
  static constexpr int IDC_DELETE = 1015;
  static constexpr int IDC_TEST = 1092;
  static constexpr int IDC_SET_CONNECT = 1018;
  static constexpr int IDC_DISCONNECT = 1168;
  static constexpr int IDC_WIZARD = 5001;
  static constexpr int IDC_ODBC_ADMIN = 1060;
  static constexpr const char* REGSEC = "DataSourceList64";
  static constexpr const char* REGKEY_LAST_SEL_ENTRYID = "CurSelEntryID64";
  static constexpr const char* REPOSITORY_MARK = "  (repository)";

  explicit CDialogOstrelDsList(wxWindow* parent);
  CDialogOstrelDsList(wxWindow* parent, COstrelDsSetup& setup);

  const char* GetClassKey(std::string& out) const override {
    out = "DsList";
    return out.c_str();
  }
  bool OnInitDialog() override;
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;

  // The entry number of the selected item, or -1.
  int GetSelectedEntry() const;
  // Selects the item of the entry; false when it is not listed.
  bool SelectEntry(int entry);
  int FindEntry(int entry) const;
  int GetRepositoryShown() const { return m_nRepository; }
  wxListBox* GetList() const { return m_pList; }
  wxButton* GetButton(int id) const;

  void OnNew();
  void OnEdit();
  // Asks first, naming the comparison roots that use the entry.
  void OnDelete();
  void OnSetConnect();
  void OnDisconnect();
  void OnWizard();
  void OnCancel();
  void Populate();
  void SetRepository(int index);
  void RemoveRepositoryIndicator(int entry);

  // The script folder the wizard's engine uses (the installed one when empty).
  void SetSqlFolder(const std::string& folder) { m_strSqlFolder = folder; }
  // Runs once the wizard is shown, inside its modal loop (tests drive it).
  void SetOnWizardShown(std::function<void(CDialogOstrelRepWizard&)> fn) { m_fnOnWizardShown = std::move(fn); }

  // The text of the delete question for an entry and the names of the
  // comparisons that use it.
  static std::string GetDeleteQuestion(const std::string& name, const std::vector<std::string>& roots);

 private:
  void Build();
  void BindHandlers();
  void UpdateUI();
  void UpdateHorizontalExtent() {}
  int AddItem(const std::string& text, int entry);
  void ReplaceItem(int index, const std::string& text);
  bool IsBusy() const { return false; }

  COstrelDsSetup& m_setup;
  int m_nRepository = -1;
  std::string m_strSqlFolder;
  std::function<void(CDialogOstrelRepWizard&)> m_fnOnWizardShown;
  wxListBox* m_pList = nullptr;
};
