// The data-source setup dialog: creates or edits one configured data source
// (its DSN, name, login, switches and isolation), tests the connection on a
// worker thread and stores the entry once the test succeeds. A toolbar
// dialog: the frame holds the toolbar and OK/Cancel, the detail below holds
// the fields and the logic.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "qvcomu/dialogs/qvitem.h"
#include "tlymcom/datasource/datasourceentry.h"

class COstrelDs;
class COstrelDsSetup;
class CDialogOstrelDsList;
class CDialogOstrelDsSetup;
class CTestConnectionThread;
class CDsTestFailureLog;

class CToolbarDsSetup : public CQVToolBar {
 public:
  CToolbarDsSetup() : CQVToolBar(0) {}
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
};

class CDialogOstrelDsSetupDetail : public wxPanel,
                                   public IQVDialogWnd,
                                   public CQVItemNA,
                                   public CQVItemTaskNA,
                                   public plt::Window {
 public:
  static constexpr int IDD = 135;
  static constexpr int IDC_STATUS = 1059;
  static constexpr int IDC_DSN = 1020;
  static constexpr int IDC_NAME = 1018;
  static constexpr int IDC_LOGINID = 1021;
  static constexpr int IDC_PASSWORD = 1022;
  static constexpr int IDC_DATABASE_LABEL = 1171;
  static constexpr int IDC_DATABASE = 1170;
  static constexpr int IDC_READONLY = 1067;
  static constexpr int IDC_CLOSE_UNUSED = 1310;
  static constexpr int IDC_MINUTES = 1380;
  static constexpr int IDC_MINUTES_LABEL = 1381;
  static constexpr int IDC_LIMIT = 1398;
  static constexpr int IDC_MAX = 1401;
  static constexpr int IDC_MAX_LABEL = 1399;
  static constexpr int IDC_MULT_STMTS = 1318;
  static constexpr int IDC_ISOLATION = 1313;
  static constexpr int IDC_PARAMS = 1184;
  static constexpr int ID_STOP = 600;
  static constexpr int ID_NEW = 57600;
  static constexpr int ID_SAVE = 57603;
  static constexpr int ID_TEST_CONNECTION = 1745;
  static constexpr int ID_ODBC_ADMIN = 1165;
  // The last result before any test.
  static constexpr int32_t RESULT_NONE = int32_t(0x80000000u);
  // Collection flags.
  static constexpr uint32_t COLLECT_SILENT = 1;
  static constexpr uint32_t COLLECT_STRICT = 2;

  CDialogOstrelDsSetupDetail(CDialogOstrelDsSetup* frame, CDialogOstrelDsList* list, int entry, COstrelDs* connection,
                             COstrelDsSetup& setup);
  ~CDialogOstrelDsSetupDetail() override;

  bool CreateWnd(const wxRect& rect, wxWindow* parent) override;
  long Validate(uint32_t flags) override;
  bool IsActive() override;
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  int GetEntry() const { return m_nEntry; }
  bool IsConnected() const { return m_bConnected; }
  bool IsNew() const { return m_nEntry == -1; }
  int32_t GetLastResult() const { return m_nResult; }
  bool IsTestRunning() const;
  const std::string& GetStatusText() const { return m_strStatus; }
  wxStaticText* GetStatusLabel() const { return m_pStatus; }
  // Whether the entry differs from the stored one.
  bool IsChanged();
  bool AllowClose();

  // Starts a test of the fields; with close, the frame closes with OK when
  // it succeeds. False when nothing was started (invalid fields, or a task
  // runs); a connected entry counts as tested at once.
  bool Test(bool close);
  void StopTest();
  void OnNew();
  // Fills the DSN list from the driver manager's data sources.
  void PopulateDataSourceList();
  // Lists a data source just made and chooses it for a new entry.
  void OnDataSourceCreated(const std::string& dsn);
  // The name edit clamps and keeps what the user typed; exposed for tests.
  void OnMinutesKillFocus();
  void OnMaxKillFocus();

  // Collects the fields into an entry; 0, or -1 when strict and invalid.
  int Collect(tagDataSourceEntry& out, uint32_t flags);

  wxTextCtrl* GetNameEdit() const { return m_pName; }
  wxTextCtrl* GetLoginEdit() const { return m_pLogin; }
  wxTextCtrl* GetPasswordEdit() const { return m_pPassword; }
  wxTextCtrl* GetParamsEdit() const { return m_pParams; }
  wxTextCtrl* GetMinutesEdit() const { return m_pMinutes; }
  wxTextCtrl* GetMaxEdit() const { return m_pMax; }
  CQVComboBoxDescription* GetDsnList() const { return m_pDsn; }
  CQVComboBox* GetIsolationList() const { return m_pIsolation; }
  wxCheckBox* GetCheck(int id) const;

 private:
  void BindHandlers();
  void SetControls();
  // The rows under the database's sit up in its place while it is hidden.
  void PlaceRows(bool database);
  void PopulateIsolation();
  void UpdateControls();
  void OnTestEnd(int32_t result);
  void StoreTested(tagDataSourceEntry& tested);
  void ReadBack();
  void OnDsnChange();
  void UpdateStatus();
  std::string SelectedDsn() const;
  void EndFailureLog();

  CDialogOstrelDsSetup* m_pFrame;
  [[maybe_unused]] CDialogOstrelDsList* m_pList;
  COstrelDsSetup& m_setup;
  int m_nEntry;
  bool m_bConnected;
  COstrelDs* m_pConnection;
  tagDataSourceEntry m_entry;
  std::unique_ptr<CTestConnectionThread> m_pTest;
  // The entry under test; the thread reads it and sets its switch.
  std::unique_ptr<tagDataSourceEntry> m_pTestEntry;
  // Collects why a running test fails.
  std::unique_ptr<CDsTestFailureLog> m_pFailures;
  int32_t m_nResult = RESULT_NONE;
  bool m_bCloseAfterTest = false;
  bool m_bTesting = false;
  std::string m_strStatus;
  std::string m_strFailure;

  wxStaticText* m_pStatus = nullptr;
  CQVComboBoxDescription* m_pDsn = nullptr;
  wxTextCtrl* m_pName = nullptr;
  wxTextCtrl* m_pLogin = nullptr;
  wxTextCtrl* m_pPassword = nullptr;
  wxStaticText* m_pDatabaseLabel = nullptr;
  wxTextCtrl* m_pDatabase = nullptr;
  wxCheckBox* m_pReadOnly = nullptr;
  wxCheckBox* m_pCloseUnused = nullptr;
  wxTextCtrl* m_pMinutes = nullptr;
  wxSpinButton* m_pMinutesSpin = nullptr;
  wxStaticText* m_pMinutesLabel = nullptr;
  wxCheckBox* m_pLimit = nullptr;
  wxTextCtrl* m_pMax = nullptr;
  wxSpinButton* m_pMaxSpin = nullptr;
  wxStaticText* m_pMaxLabel = nullptr;
  wxCheckBox* m_pMultStmts = nullptr;
  CQVComboBox* m_pIsolation = nullptr;
  wxTextCtrl* m_pParams = nullptr;
  // The windows under the database's row, with where they were placed.
  std::vector<std::pair<wxWindow*, int>> m_below;
};

struct DsSetupTYPE {
  using ToolbarType = CToolbarDsSetup;
  using DetailType = CDialogOstrelDsSetupDetail;
};

class CDialogOstrelDsSetup : public CQVDialogToolbarWnd<DsSetupTYPE> {
 public:
  static constexpr int IDD = 6005;
  static constexpr uint32_t IDR_TOOLBAR = 15330;
  static constexpr uint32_t IDR_ACCEL = 1389;
  static constexpr uint32_t IDS_NEW_DATA_SOURCE = 468;
  static constexpr uint32_t IDS_TEST_CONNECTION = 469;

  // entry -1 makes a new data source; a connection is passed when the entry
  // is connected. The setup is the profile's keeper of the entries.
  CDialogOstrelDsSetup(wxWindow* parent, CDialogOstrelDsList* list, int entry, COstrelDs* connection,
                       COstrelDsSetup& setup);
  CDialogOstrelDsSetup(wxWindow* parent, CDialogOstrelDsList* list, int entry, COstrelDs* connection);

  int GetEntry() const { return m_detail.GetEntry(); }
  bool IsActive() { return m_detail.IsActive(); }
  bool IsConnected() const { return m_detail.IsConnected(); }
  CDialogOstrelDsSetupDetail& GetDetailDialog() { return m_detail; }

  bool AllowClose() override { return m_detail.AllowClose(); }
  const char* GetLabel() override { return "Data Source"; }
  uint32_t GetToolbarResourceID() override { return IDR_TOOLBAR; }
  uint32_t GetAcceleratorID() const override { return IDR_ACCEL; }
  uint32_t GeAccelTableKResourceID() const override { return CQVDialogAccelStack::NO_TABLE; }
  const char* GetClassKey(std::string& out) const override {
    out = "DataSourceSetup";
    return out.c_str();
  }
  void RecalcView(int cx, int cy) override;
  using CQVDialogToolbarWnd<DsSetupTYPE>::RecalcView;
  // A size kept from an entry of another kind (the embedded repository's
  // shows a row more) grows to show every row.
  bool OnInitDialog() override;

  // OK tests first unless the last test succeeded and nothing changed since.
  void OnOK() override;
  // Closes with OK (after a test that asked for it).
  void CloseOK() { EndWith(wxID_OK); }
  void SetTitleFromEntry(const tagDataSourceEntry& entry);
  const char* GetTitle(std::string& out) const override {
    out = m_strCaption;
    return out.c_str();
  }
  using CQVDialogToolbarWnd<DsSetupTYPE>::GetTitle;

 private:
  std::string m_strCaption = "New Data Source";
  CDialogOstrelDsSetupDetail m_detail;
  wxButton* m_pOK = nullptr;
  wxButton* m_pCancel = nullptr;
};

// Registers the dialog's toolbar, accelerators and strings.
void RegisterDsSetupResources();
// Starts the platform's ODBC administrator by argument vector when one is
// installed; where none is, opens the program's own editor of a user data
// source and names the one made in `created`. False when nothing was started
// or made.
bool OpenOdbcAdministrator(wxWindow* owner, std::string* created = nullptr);
// Cancel, the close box and Escape all run `cancel`; the close box is
// refused while `busy` answers true.
void BindDialogCancel(wxDialog* dlg, std::function<bool()> busy, std::function<void()> cancel);
// Whether a driver-manager program is installed (else the button opens the
// program's own editor).
bool IsOdbcAdministratorInstalled();
