// The repository wizard: a first page that offers the actions the
// repository's level allows, a second that shows the chosen action's options,
// and Finish, which starts the engine and keeps the dialog open until the
// engine reports the end of its task. The windows that can own an engine get
// its three messages through MXWndRepWizParent.
#pragma once

#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/msgqueue.h"
#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "qvcomu/dialogs/qvdialogwizard.h"

class COstrelRepWizard;
class REPWIZ_ACTION;
class wxTextCtrl;

// The window base an engine's owner is built on.
struct repwizDialogTYPE {};

template <class Tag>
class MXWndRepWizParent;

// The wizard dialog's form: the engine's task start, task end and find-file
// requests, the last answered here for every owner.
template <>
class MXWndRepWizParent<repwizDialogTYPE> : public CQVDialogWizard, public plt::Window {
 public:
  // Chooses a script file for the find-file request: the path picked, or
  // empty when the user gave up (a file dialog by default; tests set one).
  using FileChooser = std::function<std::string(wxWindow* owner, const std::string& required)>;

  explicit MXWndRepWizParent(wxWindow* parent) : CQVDialogWizard(parent) {}

  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  virtual intptr_t OnRepWizTaskStartW(const plt::Message& msg) = 0;
  virtual intptr_t OnRepWizTaskEnd(uintptr_t wParam, intptr_t lParam) = 0;

  static void SetFileChooser(FileChooser chooser);
  // The find-file request (COstrelRepWizard::CRepWizFindFileMsg) answered
  // over `owner`: the main frame answers it for the engine it owns the same
  // way. A message of its number with other arguments is not answered.
  static intptr_t FindScriptFile(wxWindow* owner, const plt::Message& msg);
};

// The first page: the actions, each enabled when the level allows it.
class CDialogOstrelRepBegin : public wxPanel {
 public:
  static constexpr int IDD = 187;
  static constexpr int IDC_INTRO = 1167;
  static constexpr int IDC_CREATE = 1162;
  static constexpr int IDC_UPDATE = 1164;
  static constexpr int IDC_MODIFY = 1163;
  static constexpr int IDC_DROP = 1165;
  static constexpr int IDC_FIREBIRD = 1303;
  static constexpr int IDC_BACKUP = 1301;
  static constexpr int IDC_RESTORE = 1302;
  static constexpr int IDC_DESCRIPTION = 1166;
  static constexpr const char* NO_ACTION = "No action is selected";

  CDialogOstrelRepBegin(wxWindow* parent, COstrelRepWizard& engine);

  wxRadioButton* GetRadio(int id) const;
  std::string GetDescription() const { return m_pDescription->GetLabel().utf8_string(); }
  // The note shown when the repository's creation did not finish.
  wxStaticText* GetIncompleteNote() const { return m_pIncomplete; }
  // A click on one of the radio buttons.
  void OnAction(int id);

 private:
  void Build();
  void Init();

  COstrelRepWizard& m_engine;
  wxStaticText* m_pDescription = nullptr;
  wxStaticText* m_pIncomplete = nullptr;
};

// The second page: the options of the engine's action, in a property grid:
// the repository's connection, then the tables row and, where the dialect
// has them, its grantee, permission and synonym rows (and a backup file and a
// page size for an embedded Firebird database). Choices are remembered per
// data source and action.
class CWndOstrelPropertyGridRep : public CQVWndPropertyGrid {
 public:
  static constexpr int IDC_TABLES = 1151;
  static constexpr int IDC_GRANTEE = 1152;
  static constexpr int IDC_PERMISSION = 1153;
  static constexpr int IDC_SYNONYM = 1154;
  static constexpr int IDC_BACKUPFILE = 1155;
  static constexpr int IDC_PAGESIZE = 1156;
  static constexpr const char* SECTION = "RepositoryWizard\\ds\\%1!d!";

  CWndOstrelPropertyGridRep(COstrelRepWizard& engine, MXWndRepWizParent<repwizDialogTYPE>& wizard);

  // Made at the page's size: the label column is set from the width.
  bool Create(wxWindow* parent, wxWindowID id, const wxSize& size);
  const char* GetClassKey(std::string& out) const override;
  const char* GetClassType(std::string& out) const override { return (out = "Grid").c_str(); }
  int GetBaseDefaultLabelWidth() const override { return 200; }
  void UpdateInfo() override;
  void OnShowWindow(bool show) override;
  // Items are disabled while the engine's task runs.
  void RefreshItems();

  CQVComboBox* GetTablesCombo() const { return m_pTables; }
  CQVComboBox* GetGranteeCombo() const { return m_pGrantee; }
  CQVComboBox* GetPermissionCombo() const { return m_pPermission; }
  CQVComboBox* GetSynonymCombo() const { return m_pSynonym; }
  wxTextCtrl* GetBackupFileEdit() const { return m_pBackupFile; }
  CQVComboBox* GetPageSizeCombo() const { return m_pPageSize; }
  uint32_t GetOptionsCategory() const { return m_nOptions; }
  uint32_t GetTablesItem() const { return m_nTables; }
  uint32_t GetGranteeItem() const { return m_nGrantee; }
  uint32_t GetPermissionItem() const { return m_nPermission; }
  uint32_t GetSynonymItem() const { return m_nSynonym; }
  uint32_t GetBackupFileItem() const { return m_nBackupFile; }
  uint32_t GetPageSizeItem() const { return m_nPageSize; }
  // Whether Finish may be pressed for the action.
  bool AllowFinish() const;

 private:
  // One Yes/No row: its combo box, the remembered choice's name and the
  // engine's flag it sets.
  struct tagChoice {
    CQVComboBox* box;
    const char* name;
    void (COstrelRepWizard::*set)(bool);
  };
  // A Yes/No row in the options category; false when its box cannot be made.
  bool AddChoice(CQVComboBox*& box, uint32_t& item, int id, const char* label, const char* name,
                 void (COstrelRepWizard::*set)(bool));
  void OnChoiceChange(const tagChoice& c);
  // A remembered choice of grantee, permission or synonym: missing is stored
  // and used as "No", anything above "No" counts as "No".
  int RestoreChoice(const char* name, const REPWIZ_ACTION& action);
  std::string OptionSection() const;
  static std::string OptionKey(const char* choice, const REPWIZ_ACTION& action);

  COstrelRepWizard& m_engine;
  [[maybe_unused]] MXWndRepWizParent<repwizDialogTYPE>& m_wizard;
  uint32_t m_nConnection = NONE;
  uint32_t m_nOptions = NONE;
  uint32_t m_nTables = NONE;
  uint32_t m_nGrantee = NONE;
  uint32_t m_nPermission = NONE;
  uint32_t m_nSynonym = NONE;
  uint32_t m_nBackupFile = NONE;
  uint32_t m_nPageSize = NONE;
  CQVComboBox* m_pTables = nullptr;
  CQVComboBox* m_pGrantee = nullptr;
  CQVComboBox* m_pPermission = nullptr;
  CQVComboBox* m_pSynonym = nullptr;
  wxTextCtrl* m_pBackupFile = nullptr;
  CQVComboBox* m_pPageSize = nullptr;
};

class CDialogOstrelRepWizard : public MXWndRepWizParent<repwizDialogTYPE> {
 public:
  static constexpr int IDC_GRID = 172;
  static constexpr int ICON = 900;
  static constexpr const char* CAPTION = "Repository Wizard";

  // The engine is connected and stays the caller's; it must outlive the
  // dialog.
  CDialogOstrelRepWizard(COstrelRepWizard& engine, wxWindow* parent);

  const char* GetClassKey(std::string& out) const override { return (out = "RepositoryWizard").c_str(); }
  const char* GetTitle(std::string& out) const override;
  using MXWndRepWizParent<repwizDialogTYPE>::GetTitle;
  bool OnInitDialog() override;
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;
  bool IsActive() const override;
  void OnFinish() override;
  void OnCancel();
  intptr_t OnRepWizTaskStartW(const plt::Message& msg) override;
  intptr_t OnRepWizTaskEnd(uintptr_t wParam, intptr_t lParam) override;

  CDialogOstrelRepBegin* GetBeginPage() const { return m_pBegin; }
  CWndOstrelPropertyGridRep* GetGridPage() const { return m_pGrid; }
  COstrelRepWizard& GetEngine() const { return m_engine; }

 private:
  void EndWith(int code);

  COstrelRepWizard& m_engine;
  CDialogOstrelRepBegin* m_pBegin = nullptr;
  CWndOstrelPropertyGridRep* m_pGrid = nullptr;
};
