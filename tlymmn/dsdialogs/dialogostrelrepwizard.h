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

// The second page: the options of the engine's action, in a property grid.
// The dialects the program hosts a repository on have no grantee, permission
// or synonym: the options hold the tables row only.
class CWndOstrelPropertyGridRep : public CQVWndPropertyGrid {
 public:
  static constexpr int IDC_TABLES = 1151;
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
  // Whether Finish may be pressed for the action.
  bool AllowFinish() const;

 private:
  void OnTablesChange();
  std::string OptionSection() const;
  static std::string OptionKey(const char* choice, const REPWIZ_ACTION& action);

  COstrelRepWizard& m_engine;
  [[maybe_unused]] MXWndRepWizParent<repwizDialogTYPE>& m_wizard;
  uint32_t m_nConnection = NONE;
  uint32_t m_nOptions = NONE;
  uint32_t m_nTables = NONE;
  CQVComboBox* m_pTables = nullptr;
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
