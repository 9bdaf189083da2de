#include "tlymmn/dsdialogs/dialogostreldssetup.h"

#include <sql.h>
#include <sqlext.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/dataprotect.h"
#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvmasksecret.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/datasource/testconnectionthread.h"
#include "tlymmn/dsdialogs/dialogodbcdsneditor.h"
#include "tlymmn/dsdialogs/dialogostreldslist.h"

namespace {

constexpr const char* OPTION_SECTION = "Options";
constexpr const char* OPTION_LAST_DSN = "DSSetupLastDSN";
constexpr int DEFAULT_COUNT = 10;
constexpr int MIN_COUNT = 1;
constexpr int MAX_COUNT = 999;

std::string Trimmed(const wxTextCtrl* edit) {
  std::string s = edit->GetValue().utf8_string();
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

// The number in an edit, or -1 when it holds none.
long NumberIn(const wxTextCtrl* edit) {
  long v = 0;
  return edit->GetValue().ToLong(&v) ? v : -1;
}

// The programs that manage unixODBC's data sources, by preference.
const char* const kAdminPrograms[] = {"ODBCManageDataSourcesQ5", "ODBCManageDataSourcesQ4"};

std::string FindAdministrator() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string all = path;
  for (const char* program : kAdminPrograms) {
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      std::string dir = all.substr(start, end - start);
      if (!dir.empty()) {
        wxFileName file(wxString::FromUTF8(dir), wxString::FromUTF8(program));
        if (file.FileExists() && file.IsFileExecutable()) return file.GetFullPath().utf8_string();
      }
      start = end + 1;
    }
  }
  return {};
}

// A secret that stands in a text as a word of its own masked: a driver
// that echoed its connection string would show it so. Inside a longer word
// (a password "pass" in "password") it is only letters of that word.
void HideSecret(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 1)) {
    const size_t end = at + secret.size();
    const bool alone = (at == 0 || !wordChar(text[at - 1]) || !wordChar(secret.front())) &&
                       (end == text.size() || !wordChar(text[end]) || !wordChar(secret.back()));
    if (!alone) continue;
    text.replace(at, secret.size(), "****");
  }
}

// The lines of a report on one line, for a one-line status.
std::string OneLine(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty()) out += (out.empty() ? "" : "; ") + line;
    start = end + 1;
  }
  return out;
}

}  // namespace

// Keeps what the test thread reports as failing (the driver's diagnostics
// and the messages), so the dialog can show why the test failed; lines of
// other threads are not its business.
class CDsTestFailureLog : public CQVLog {
 public:
  explicit CDsTestFailureLog(const CQVThread* thread) : m_pThread(thread) {}
  int32_t Log(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char*) override { return 0; }
  int32_t LogFooter(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogMsg(const char* sqlState, int32_t, const char* text, int16_t rc, const DBMSTYPE*, const char*,
                 const char*) override {
    if (rc != SQL_SUCCESS_WITH_INFO && rc != SQL_SUCCESS) Add(std::string(sqlState ? sqlState : "") + " " + Str(text));
    return 0;
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char*, uint32_t, const char*, int32_t) override {
    if (type == MSGTYPE::ERR) Add(Str(text));
    return 0;
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  std::string Text() {
    std::lock_guard g(m_lock);
    return m_strText;
  }

 private:
  static std::string Str(const char* s) { return s ? s : ""; }
  void Add(const std::string& line) {
    if (QVGetCurrentThread() != m_pThread) return;
    std::lock_guard g(m_lock);
    if (!m_strText.empty()) m_strText += "\n";
    m_strText += line;
  }
  const CQVThread* m_pThread;
  std::mutex m_lock;
  std::string m_strText;
};

void RegisterDsSetupResources() {
  static bool done = false;
  if (done) return;
  done = true;
  using D = CDialogOstrelDsSetupDetail;
  QVToolBarDef bar;
  if (!QVLoadToolBar(CDialogOstrelDsSetup::IDR_TOOLBAR, bar))
    QVRegisterToolBar(CDialogOstrelDsSetup::IDR_TOOLBAR,
                      {uint32_t(D::ID_STOP), uint32_t(D::ID_NEW), uint32_t(D::ID_SAVE), 0,
                       uint32_t(D::ID_TEST_CONNECTION), 0, uint32_t(D::ID_ODBC_ADMIN)});
  if (!QVLoadAccel(CDialogOstrelDsSetup::IDR_ACCEL))
    QVRegisterAccel(CDialogOstrelDsSetup::IDR_ACCEL, {{QV_ACCEL_CTRL, 'N', uint32_t(D::ID_NEW)},
                                                      {QV_ACCEL_CTRL, 'S', uint32_t(D::ID_SAVE)},
                                                      {QV_ACCEL_CTRL, 'T', uint32_t(D::ID_TEST_CONNECTION)},
                                                      {QV_ACCEL_CTRL, WXK_F12, uint32_t(D::ID_ODBC_ADMIN)}});
  // Every button has a picture; "Test Connection" shows its text beside.
  const std::pair<int, QVIconNames> images[] = {{D::ID_STOP, {"process-stop", "media-playback-stop"}},
                                                {D::ID_NEW, {"document-new"}},
                                                {D::ID_SAVE, {"document-save"}},
                                                {D::ID_TEST_CONNECTION, {"network-transmit-receive", "network-server"}},
                                                {D::ID_ODBC_ADMIN, {"preferences-system", "applications-system"}}};
  for (const auto& [cmd, names] : images)
    if (!QVHasCommandImage(uint32_t(cmd))) QVRegisterCommandImage(uint32_t(cmd), names);
  std::string text;
  const std::pair<uint32_t, const char*> strings[] = {
      {CDialogOstrelDsSetup::IDS_NEW_DATA_SOURCE, "New Data Source"},
      {CDialogOstrelDsSetup::IDS_TEST_CONNECTION, "Test Connection"},
      {uint32_t(D::ID_STOP), "Stop task\nStop"},
      {uint32_t(D::ID_NEW), "New data source\nNew"},
      {uint32_t(D::ID_SAVE), "Save the data source without testing\nSave"},
      {uint32_t(D::ID_TEST_CONNECTION), "Test the connection and save\nTest Connection"},
      {uint32_t(D::ID_ODBC_ADMIN), "Open ODBC Data Source Administrator\nODBC Administrator"}};
  for (const auto& [id, s] : strings)
    if (!QVLoadString(id, text)) QVRegisterString(id, s);
}

bool IsOdbcAdministratorInstalled() { return !FindAdministrator().empty(); }

void BindDialogCancel(wxDialog* dlg, std::function<bool()> busy, std::function<void()> cancel) {
  dlg->Bind(wxEVT_BUTTON, [cancel](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
  dlg->Bind(wxEVT_CLOSE_WINDOW, [busy, cancel](wxCloseEvent& e) {
    if (e.CanVeto() && busy()) {
      e.Veto();
      return;
    }
    cancel();
  });
  dlg->Bind(wxEVT_CHAR_HOOK, [cancel](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE) cancel();
    else e.Skip();
  });
}

bool OpenOdbcAdministrator(wxWindow* owner, std::string* created) {
  const std::string program = FindAdministrator();
  if (program.empty()) {
    // No driver-manager program: the program's own editor of a user data source.
    CDialogOdbcDsnEditor editor(owner);
    if (editor.ShowModal() != wxID_OK) return false;
    if (created) *created = editor.GetCreatedName();
    return true;
  }
  // An argument vector: nothing of the path goes through a shell.
  const char* argv[] = {program.c_str(), nullptr};
  return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

int CToolbarDsSetup::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list.clear();
  list.push_back(tagButtonInfo{uint32_t(CDialogOstrelDsSetupDetail::ID_TEST_CONNECTION), "Test Connection", false});
  return int(list.size());
}

// ---------------------------------------------------------------------------
// The detail

CDialogOstrelDsSetupDetail::CDialogOstrelDsSetupDetail(CDialogOstrelDsSetup* frame, CDialogOstrelDsList* list,
                                                       int entry, COstrelDs* connection, COstrelDsSetup& setup)
    : m_pFrame(frame),
      m_pList(list),
      m_setup(setup),
      m_nEntry(entry),
      m_bConnected(connection != nullptr),
      m_pConnection(connection) {}

void CDialogOstrelDsSetupDetail::EndFailureLog() {
  if (!m_pFailures) return;
  CQVMsg::Get().RemoveLog(m_pFailures.get());
  m_pFailures.reset();
}

CDialogOstrelDsSetupDetail::~CDialogOstrelDsSetupDetail() {
  if (m_pDsn && IsNew()) {
    const std::string dsn = SelectedDsn();
    if (!dsn.empty()) m_setup.GetProfile().WriteString(OPTION_SECTION, OPTION_LAST_DSN, dsn);
  }
  if (m_pTest) {
    // The thread no longer reports here; its destructor waits for it.
    m_pTest->SignalStop();
    m_pTest->ClearNotifyWindow();
    m_pTest.reset();
  }
  EndFailureLog();
}

bool CDialogOstrelDsSetupDetail::CreateWnd(const wxRect&, wxWindow* parent) {
  if (!wxPanel::Create(parent, IDD, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)) return false;
  SetSize(ConvertDialogToPixels(wxSize(230, 230)));
  const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  const auto width = [this](int w) { return wxSize(ConvertDialogToPixels(wxSize(w, 0)).x, -1); };
  // The status spans the row: a failure names the driver's reason, cut at
  // the end when long, and whole in the tooltip.
  m_pStatus = new wxStaticText(this, IDC_STATUS, "Connected", at(6, 4), width(214),
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  new wxStaticText(this, wxID_ANY, "&DSN:", at(6, 20));
  m_pDsn = new CQVComboBoxDescription;
  m_pDsn->Create(this, IDC_DSN, at(70, 18), width(150), wxCB_READONLY);
  new wxStaticText(this, wxID_ANY, "&Name:", at(6, 38));
  m_pName = new wxTextCtrl(this, IDC_NAME, "", at(70, 36), width(150));
  new wxStaticText(this, wxID_ANY, "&Login ID:", at(6, 54));
  m_pLogin = new wxTextCtrl(this, IDC_LOGINID, "", at(70, 52), width(150));
  new wxStaticText(this, wxID_ANY, "&Password:", at(6, 70));
  m_pPassword = new wxTextCtrl(this, IDC_PASSWORD, "", at(70, 68), width(150), wxTE_PASSWORD);
  m_pDatabaseLabel = new wxStaticText(this, IDC_DATABASE_LABEL, "Data&base:", at(6, 86));
  m_pDatabase = new wxTextCtrl(this, IDC_DATABASE, "", at(70, 84), width(150));
  m_pReadOnly = new wxCheckBox(this, IDC_READONLY, "&Read Only", at(6, 102));
  m_pCloseUnused = new wxCheckBox(this, IDC_CLOSE_UNUSED, "&Close unused connection after", at(6, 116));
  m_pMinutes = new wxTextCtrl(this, IDC_MINUTES, "", at(130, 114), width(24));
  m_pMinutesSpin = new wxSpinButton(this, 1379, at(156, 114), wxDefaultSize, wxSP_VERTICAL);
  m_pMinutesLabel = new wxStaticText(this, IDC_MINUTES_LABEL, "&minutes", at(168, 116));
  m_pLimit = new wxCheckBox(this, IDC_LIMIT, "Limi&t connections to maximum", at(6, 132));
  m_pMax = new wxTextCtrl(this, IDC_MAX, "", at(130, 130), width(24));
  m_pMaxSpin = new wxSpinButton(this, 1400, at(156, 130), wxDefaultSize, wxSP_VERTICAL);
  m_pMaxLabel = new wxStaticText(this, IDC_MAX_LABEL, "c&onnections", at(168, 132));
  // The toolkit's up-down buttons are wider on some themes: the labels follow them.
  for (auto [spin, label] : {std::pair{m_pMinutesSpin, m_pMinutesLabel}, std::pair{m_pMaxSpin, m_pMaxLabel}})
    label->Move(spin->GetRect().GetRight() + FromDIP(6), label->GetPosition().y);
  m_pMultStmts = new wxCheckBox(this, IDC_MULT_STMTS, "Allow m&ultiple active statements", at(6, 148));
  new wxStaticText(this, wxID_ANY, "&Isolation Level:", at(6, 166));
  m_pIsolation = new CQVComboBox;
  m_pIsolation->Create(this, IDC_ISOLATION, at(70, 164), width(150), wxCB_READONLY);
  new wxStaticText(this, wxID_ANY, "Dri&ver-specific parameters:", at(6, 182));
  m_pParams = new wxTextCtrl(this, IDC_PARAMS, "", at(6, 192), width(214));

  const int belowDatabase = at(0, 100).y;
  for (wxWindow* child : GetChildren())
    if (child->GetPosition().y >= belowDatabase) m_below.emplace_back(child, child->GetPosition().y);

  m_pStatus->Hide();
  m_pDsn->SetDefaultHeight();
  for (wxTextCtrl* edit : {m_pName, m_pLogin, m_pPassword}) edit->SetMaxLength(256);
  m_pDatabase->SetMaxLength(260);
  m_pParams->SetMaxLength(512);
  for (wxTextCtrl* edit : {m_pMinutes, m_pMax}) edit->SetMaxLength(3);
  for (wxSpinButton* spin : {m_pMinutesSpin, m_pMaxSpin}) spin->SetRange(MIN_COUNT, MAX_COUNT);

  if (m_nEntry != -1) m_setup.GetEntry(uint32_t(m_nEntry), m_entry);
  PopulateDataSourceList();
  PopulateIsolation();
  SetControls();
  BindHandlers();
  UpdateControls();
  if (!IsNew()) m_pFrame->SetTitleFromEntry(m_entry);
  // The panel holds its rows whole: as wide as the widest (the toolkit's
  // up-down buttons and the labels beside them are wider on some themes
  // and scales) and as tall as the last one, so that the dialog made
  // around it is no larger than its contents.
  wxRect used;
  for (wxWindow* child : GetChildren())
    if (child->IsShown() || child == m_pStatus) used.Union(child->GetRect());
  const wxSize margin = ConvertDialogToPixels(wxSize(6, 6));
  SetSize(wxSize(std::max(GetSize().x, used.GetRight() + 1 + margin.x), used.GetBottom() + 1 + margin.y));
  return true;
}

void CDialogOstrelDsSetupDetail::PlaceRows(bool database) {
  const int shift = database ? 0 : ConvertDialogToPixels(wxPoint(0, 84)).y - ConvertDialogToPixels(wxPoint(0, 100)).y;
  for (const auto& [window, y] : m_below) window->Move(window->GetPosition().x, y + shift);
}

void CDialogOstrelDsSetupDetail::BindHandlers() {
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnDsnChange(); }, IDC_DSN);
  m_pName->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    if (m_pName->IsEmpty() && m_pName->IsEditable()) m_pName->ChangeValue(wxString::FromUTF8(SelectedDsn()));
  });
  m_pMinutes->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    OnMinutesKillFocus();
  });
  m_pMax->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    OnMaxKillFocus();
  });
  const auto spin = [](wxSpinButton* button, wxTextCtrl* edit) {
    button->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) {
      edit->SetValue(wxString::Format("%d", std::clamp(e.GetPosition(), MIN_COUNT, MAX_COUNT)));
    });
  };
  spin(m_pMinutesSpin, m_pMinutes);
  spin(m_pMaxSpin, m_pMax);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { StopTest(); }, ID_STOP);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnNew(); }, ID_NEW);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (Validate(0) >= 0) ReadBack();
    else CQVMsg::Get().ProcessLastMessage("Save", this);
  }, ID_SAVE);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Test(false); }, ID_TEST_CONNECTION);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    std::string created;
    if (IsActive()) return;
    if (OpenOdbcAdministrator(this, &created) && !created.empty()) OnDataSourceCreated(created);
  }, ID_ODBC_ADMIN);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsTestRunning()); }, ID_STOP);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!IsNew() && !IsActive()); }, ID_NEW);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(AllowClose() && (IsNew() || IsChanged())); }, ID_SAVE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_bConnected && !IsActive()); }, ID_TEST_CONNECTION);
  // Without an administrator program the button opens the program's own
  // editor; not while a test reads the data sources.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!IsActive()); }, ID_ODBC_ADMIN);
  // The frame updates the detail itself on idle: its fields and status follow.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    e.Skip();
    UpdateControls();
    UpdateStatus();
  }, IDD);
}

wxCheckBox* CDialogOstrelDsSetupDetail::GetCheck(int id) const {
  return dynamic_cast<wxCheckBox*>(FindWindow(id));
}

void CDialogOstrelDsSetupDetail::PopulateDataSourceList() {
  const std::string selected = SelectedDsn();
  std::vector<tagItemDescription> items;
  SQLHENV env = SQL_NULL_HENV;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to allocate environment handle", "Allocate Handle Error", 0,
                                 "PopulateDataSourceList");
    return;
  }
  if (QVSqlFailed(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to set environment odbc version attribute",
                                 "Set Environment Attribute", 0, "PopulateDataSourceList");
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return;
  }
  SQLCHAR name[257], description[257];
  SQLSMALLINT nameLen = 0, descLen = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLRETURN rc = SQLDataSources(env, direction, name, sizeof(name), &nameLen, description, sizeof(description),
                                  &descLen);
    direction = SQL_FETCH_NEXT;
    if (rc == SQL_NO_DATA) break;
    if (QVSqlFailed(rc)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error getting the next odbc datasource name", "ODBC Data Sources",
                                   0, "PopulateDataSourceList");
      break;
    }
    items.push_back({reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(description)});
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  std::sort(items.begin(), items.end(), [](const tagItemDescription& a, const tagItemDescription& b) {
    return wxString::FromUTF8(a.m_strName).CmpNoCase(wxString::FromUTF8(b.m_strName)) < 0;
  });
  m_pDsn->SetData(items);
  if (!selected.empty()) m_pDsn->SetCurSel(m_pDsn->FindItem(selected.c_str()));
}

void CDialogOstrelDsSetupDetail::OnDataSourceCreated(const std::string& dsn) {
  PopulateDataSourceList();
  const int index = m_pDsn->FindItem(dsn.c_str());
  if (index < 0 || !m_pDsn->IsEnabled()) return;
  m_pDsn->SetCurSel(index);
  OnDsnChange();
  // The name, chosen from the DSN, is the next field to look at; the login
  // follows it.
  m_pName->SetFocus();
}

void CDialogOstrelDsSetupDetail::PopulateIsolation() {
  m_pIsolation->ResetContent();
  m_pIsolation->AddItem("Driver Default", reinterpret_cast<void*>(intptr_t(-1)));
  for (uint32_t level : {1u, 2u, 4u, 8u})
    m_pIsolation->AddItem(CQVTr::GetTxnIsolationLevelDescription(level), reinterpret_cast<void*>(intptr_t(level)));
}

std::string CDialogOstrelDsSetupDetail::SelectedDsn() const {
  if (!m_pDsn) return {};
  const int sel = m_pDsn->GetSelection();
  if (sel < 0 || size_t(sel) >= m_pDsn->GetRecordCount()) return {};
  return m_pDsn->GetItemData(unsigned(sel)).m_strName;
}

void CDialogOstrelDsSetupDetail::SetControls() {
  const bool embedded = m_nEntry != -1 && m_setup.IsEmbedded(uint32_t(m_nEntry));
  m_pDsn->SetCurSel(m_pDsn->FindItem(m_entry.m_strDSN.c_str()));
  if (IsNew() && m_entry.m_strDSN.empty()) {
    const std::string last = m_setup.GetProfile().GetString(OPTION_SECTION, OPTION_LAST_DSN, "");
    const int index = last.empty() ? -1 : m_pDsn->FindItem(last.c_str());
    if (index >= 0) {
      m_pDsn->SetCurSel(index);
      m_entry.m_strDSN = last;
      m_entry.m_strName = last;
    }
  }
  m_pName->ChangeValue(wxString::FromUTF8(m_entry.m_strName));
  std::string user, password;
  m_entry.GetLogInfo(user, password);
  m_pLogin->ChangeValue(wxString::FromUTF8(user));
  m_pPassword->ChangeValue(wxString::FromUTF8(password));
  plt::WipeString(password);
  m_pLogin->DiscardEdits();
  m_pPassword->DiscardEdits();
  m_pDatabase->ChangeValue(wxString::FromUTF8(m_entry.m_strDBName));
  m_pParams->ChangeValue(wxString::FromUTF8(m_entry.m_strParams));
  m_pReadOnly->SetValue(m_entry.m_bReadOnly);
  m_pCloseUnused->SetValue(m_entry.m_bCloseUnusedConnection);
  m_pLimit->SetValue(m_entry.m_bLimitConnections);
  m_pMultStmts->SetValue(m_entry.m_bAllowMultActiveStmts);
  m_pMinutes->ChangeValue(wxString::Format("%u", m_entry.GetEffectiveCloseUnusedMinute()));
  m_pMax->ChangeValue(wxString::Format("%u", m_entry.GetEffectiveLimitConnectionsMax()));
  m_pMultStmts->Enable(IsNew() || m_setup.IsMultActiveStmtsSupported(uint32_t(m_nEntry)));
  int isolation = 0;
  for (unsigned i = 0; i < m_pIsolation->GetCount(); ++i)
    if (m_pIsolation->GetItemData(int(i)) == m_entry.m_nTxnIsolation) isolation = int(i);
  m_pIsolation->SetCurSel(isolation);
  m_pDatabaseLabel->Show(embedded);
  m_pDatabase->Show(embedded);
  PlaceRows(embedded);
}

void CDialogOstrelDsSetupDetail::UpdateControls() {
  const bool active = IsActive();
  const bool embedded = m_nEntry != -1 && m_setup.IsEmbedded(uint32_t(m_nEntry));
  const bool locked = m_bConnected || embedded || active;
  m_pName->SetEditable(!(active || embedded));
  for (wxTextCtrl* edit : {m_pLogin, m_pPassword, m_pParams}) edit->SetEditable(!locked);
  m_pDatabase->SetEditable(embedded && !m_bConnected && !active);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pMultStmts, m_pReadOnly, m_pIsolation, m_pDsn})
    if (w != m_pMultStmts || IsNew() || m_setup.IsMultActiveStmtsSupported(uint32_t(m_nEntry))) w->Enable(!locked);
  const bool free = !m_bConnected && !active;
  m_pCloseUnused->Enable(free);
  m_pLimit->Enable(free);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pMinutes, m_pMinutesSpin, m_pMinutesLabel})
    w->Enable(free && m_pCloseUnused->GetValue());
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pMax, m_pMaxSpin, m_pMaxLabel})
    w->Enable(free && m_pLimit->GetValue());
}

void CDialogOstrelDsSetupDetail::UpdateStatus() {
  std::string text;
  if (IsTestRunning()) {
    text = "Testing connection";
  } else if (m_nResult != RESULT_NONE) {
    if (m_nResult == 0 && IsChanged()) {
      m_nResult = RESULT_NONE;
    } else if (m_nResult == 0) {
      text = "Connected";
    } else if (m_nResult > 0 && (m_nResult & 0x1000)) {
      text = "Stopped";
    } else {
      text = m_strFailure.empty() ? "Failed to connect" : "Failed to connect: " + m_strFailure;
    }
  } else if (m_bConnected) {
    text = QVFormatMessage("Connected (%1!d!)", {"1"});
  }
  if (text == m_strStatus) return;
  m_strStatus = text;
  m_pStatus->SetLabel(wxString::FromUTF8(text));
  m_pStatus->SetToolTip(wxString::FromUTF8(text));
  m_pStatus->Show(!text.empty());
}

void CDialogOstrelDsSetupDetail::OnDsnChange() {
  const std::string dsn = SelectedDsn();
  m_pName->ChangeValue(wxString::FromUTF8(dsn));
  m_pName->SelectAll();
  if (IsNew()) {
    m_entry.m_strDSN.clear();
    m_entry.m_strName.clear();
  }
}

void CDialogOstrelDsSetupDetail::OnMinutesKillFocus() {
  // The range is 1 to 999: an empty edit or 0 shows the default again.
  const long v = NumberIn(m_pMinutes);
  if (v < MIN_COUNT) m_pMinutes->SetValue(wxString::Format("%d", DEFAULT_COUNT));
  else if (v > MAX_COUNT) m_pMinutes->SetValue(wxString::Format("%d", MAX_COUNT));
}

void CDialogOstrelDsSetupDetail::OnMaxKillFocus() {
  const long v = NumberIn(m_pMax);
  if (v < MIN_COUNT) m_pMax->SetValue(wxString::Format("%d", DEFAULT_COUNT));
  else if (v > MAX_COUNT) m_pMax->SetValue(wxString::Format("%d", MAX_COUNT));
}

int CDialogOstrelDsSetupDetail::Collect(tagDataSourceEntry& out, uint32_t flags) {
  const bool silent = (flags & COLLECT_SILENT) != 0;
  const bool strict = (flags & COLLECT_STRICT) != 0;
  const bool embedded = m_nEntry != -1 && m_setup.IsEmbedded(uint32_t(m_nEntry));
  out.Clear();
  out.m_nEntry = uint32_t(m_nEntry);
  const std::string name = Trimmed(m_pName);
  const auto checkName = [&]() {
    if (!strict) return true;
    if (name.empty()) {
      if (!silent) {
        CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, "Data source name is required.", "Data Source", 0,
                               "ValidateName", this);
        m_pName->SetFocus();
      }
      return false;
    }
    if (m_setup.ExistsDsName(name.c_str(), m_nEntry)) {
      if (!silent) {
        m_pName->SetFocus();
        CQVMsg::DisplayMessage(MSGTYPE::ERR, "Name is in use. Please enter a new name.", "Data Source", 0,
                               "ValidateName", this);
      }
      return false;
    }
    return true;
  };
  if (m_bConnected) {
    if (!checkName()) return -1;
    out = m_entry;
    if (!name.empty() && name != m_entry.m_strName) {
      out.m_strName = name;
      if (strict) m_setup.UpdateEntryName(uint32_t(m_nEntry), name.c_str());
    }
    return 0;
  }
  bool failed = false;
  if (!embedded && SelectedDsn().empty()) {
    if (!silent) {
      CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, "Please select a DSN for the data source.", "Data Source", 0,
                             "Apply", this);
      m_pDsn->SetFocus();
    }
    if (strict) return -1;
    failed = true;
  }
  if (!checkName()) return -1;
  out.m_strName = name;
  out.m_strDBName = Trimmed(m_pDatabase);
  if (embedded && out.m_strDBName.empty()) {
    if (!silent)
      CQVMsg::DisplayMessage(MSGTYPE::ERR, "Please enter a database file name *.fdb", "Data Source", 0, "Apply", this);
    if (strict) return -1;
    failed = true;
  }
  if (!embedded) out.m_strDSN = SelectedDsn();
  out.m_strUser = Trimmed(m_pLogin);
  out.m_strPassword = m_pPassword->GetValue().utf8_string();
  out.m_strParams = Trimmed(m_pParams);
  out.m_bReadOnly = m_pReadOnly->GetValue();
  out.m_bCloseUnusedConnection = m_pCloseUnused->GetValue();
  const long minutes = NumberIn(m_pMinutes);
  out.m_nCloseUnusedMinute = minutes < 0 ? uint32_t(-1) : uint32_t(std::clamp<long>(minutes, MIN_COUNT, MAX_COUNT));
  out.m_bLimitConnections = m_pLimit->GetValue();
  const long max = NumberIn(m_pMax);
  out.m_nMaxConnections = max <= 0 ? uint32_t(-1) : uint32_t(std::min<long>(max, MAX_COUNT));
  out.m_bAllowMultActiveStmts = m_pMultStmts->GetValue();
  const int sel = m_pIsolation->GetSelection();
  out.m_nTxnIsolation = int32_t(m_pIsolation->GetItemData(sel < 0 ? 0 : sel));
  if (!out.IsLoginStorable()) {
    if (!silent) CQVMsg::Get().ProcessLastMessage("Apply", this);
    return -1;
  }
  return failed ? -1 : 0;
}

bool CDialogOstrelDsSetupDetail::IsChanged() {
  if (!m_pName) return false;
  tagDataSourceEntry collected;
  if (Collect(collected, COLLECT_SILENT) < 0) return true;
  if (m_pLogin->IsModified() || m_pPassword->IsModified()) return true;
  return !m_entry.IsEqualExceptCredentials(collected);
}

bool CDialogOstrelDsSetupDetail::IsTestRunning() const { return m_bTesting; }

bool CDialogOstrelDsSetupDetail::IsActive() { return IsTestRunning(); }

bool CDialogOstrelDsSetupDetail::AllowClose() { return !IsActive(); }

bool CDialogOstrelDsSetupDetail::Test(bool close) {
  auto entry = std::make_unique<tagDataSourceEntry>();
  if (Collect(*entry, COLLECT_STRICT) < 0) return false;
  if (m_bConnected) {
    if (close) m_pFrame->CloseOK();
    return true;
  }
  if (IsActive()) return false;
  m_nResult = RESULT_NONE;
  m_bCloseAfterTest = close;
  m_pTest.reset();
  m_pTestEntry = std::move(entry);
  m_pTest = std::make_unique<CTestConnectionThread>(*m_pTestEntry, this, nullptr);
  m_bTesting = true;
  m_pFailures = std::make_unique<CDsTestFailureLog>(m_pTest.get());
  CQVMsg::Get().AddLog(m_pFailures.get());
  if (!m_pTest->TestConnection()) {
    m_bTesting = false;
    EndFailureLog();
    m_pTest.reset();
    CQVMsg::Get().ProcessLastMessage("Test", this);
    return false;
  }
  return true;
}

void CDialogOstrelDsSetupDetail::StopTest() {
  if (m_pTest && m_bTesting) m_pTest->SignalStop();
}

intptr_t CDialogOstrelDsSetupDetail::OnMessage(const plt::Message& msg) {
  if (msg.message == CTestConnectionThread::WM_TEST_CONNECTION_BEGIN) {
    if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
    return 0;
  }
  if (const auto* end = plt::ArgsOf<CTestConnectionThread::CTestConnectionEndMsg>(msg)) {
    OnTestEnd(end->result);
    return 0;
  }
  return plt::Window::OnMessage(msg);
}

intptr_t CDialogOstrelDsSetupDetail::WindowProc(uint32_t, uintptr_t, intptr_t) { return 0; }

void CDialogOstrelDsSetupDetail::OnTestEnd(int32_t result) {
  m_bTesting = false;
  m_nResult = result;
  std::string failure = m_pFailures ? m_pFailures->Text() : std::string();
  EndFailureLog();
  // Drivers do not repeat a password, but one that did must not show it.
  failure = QVMaskConnectSecrets(failure);
  if (m_pTestEntry) HideSecret(failure, m_pTestEntry->m_strPassword);
  m_strFailure = result < 0 ? OneLine(failure) : std::string();
  if (result < 0) {
    CQVMsg::DisplayMessage(MSGTYPE::ERR, failure.empty() ? "Failed to connect" : failure.c_str(), "Test Connection", 0,
                           "OnTestConnectionEnd", this);
    return;
  }
  if (result & 0x1000) return;
  StoreTested(*m_pTestEntry);
  if (m_bCloseAfterTest) {
    m_pFrame->CloseOK();
    return;
  }
  ReadBack();
}

void CDialogOstrelDsSetupDetail::StoreTested(tagDataSourceEntry& tested) {
  if (IsNew()) {
    m_pMultStmts->SetValue(true);
    tested.m_bAllowMultActiveStmts = true;
    const uint32_t number = m_setup.AddEntry(tested);
    if (number != uint32_t(-1)) m_nEntry = int(number);
  } else {
    tested.m_bAllowMultActiveStmts = m_pMultStmts->GetValue();
    m_setup.UpdateEntry(uint32_t(m_nEntry), tested);
  }
  if (m_nEntry != -1) m_setup.SetMultActiveStmtsSupported(uint32_t(m_nEntry), true);
}

void CDialogOstrelDsSetupDetail::ReadBack() {
  if (m_nEntry != -1) m_setup.GetEntry(uint32_t(m_nEntry), m_entry);
  m_pLogin->DiscardEdits();
  m_pPassword->DiscardEdits();
  m_pFrame->SetTitleFromEntry(m_entry);
}

long CDialogOstrelDsSetupDetail::Validate(uint32_t) {
  tagDataSourceEntry entry;
  if (Collect(entry, COLLECT_STRICT) < 0) return -1;
  if (!m_bConnected) {
    if (IsNew()) {
      const uint32_t number = m_setup.AddEntry(entry);
      if (number == uint32_t(-1)) return -1;
      m_nEntry = int(number);
    } else if (m_setup.UpdateEntry(uint32_t(m_nEntry), entry) < 0) {
      return -1;
    }
  }
  ReadBack();
  return 0;
}

void CDialogOstrelDsSetupDetail::OnNew() {
  if (m_pFrame->ProcessOnCancel() < 0) return;
  const std::string dsn = SelectedDsn();
  if (!dsn.empty()) m_setup.GetProfile().WriteString(OPTION_SECTION, OPTION_LAST_DSN, dsn);
  m_nEntry = -1;
  m_bConnected = false;
  m_pConnection = nullptr;
  m_nResult = RESULT_NONE;
  m_entry.Clear();
  SetControls();
  m_pFrame->SetTitleFromEntry(m_entry);
}

// ---------------------------------------------------------------------------
// The frame

CDialogOstrelDsSetup::CDialogOstrelDsSetup(wxWindow* parent, CDialogOstrelDsList* list, int entry,
                                           COstrelDs* connection, COstrelDsSetup& setup)
    : CQVDialogToolbarWnd<DsSetupTYPE>(IDD, parent, tagOpenDialogParam{"New Data Source", "", -1, 1}, &m_detail, 0),
      m_detail(this, list, entry, connection, setup) {
  RegisterDsSetupResources();
  m_pOK = new wxButton(this, wxID_OK, "OK");
  m_pCancel = new wxButton(this, wxID_CANCEL, "Cancel");
  SetSize(ConvertDialogToPixels(wxSize(240, 280)));
  m_pOK->SetDefault();
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_detail.IsActive()); }, wxID_OK);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_detail.AllowClose()); }, wxID_CANCEL);
}

CDialogOstrelDsSetup::CDialogOstrelDsSetup(wxWindow* parent, CDialogOstrelDsList* list, int entry,
                                           COstrelDs* connection)
    : CDialogOstrelDsSetup(parent, list, entry, connection, COstrelDsSetup::Get()) {}

void CDialogOstrelDsSetup::RecalcView(int cx, int cy) {
  if (!m_pOK || !m_pCancel) return;
  const wxSize button = m_pOK->GetBestSize();
  const int gap = FromDIP(7);
  const int band = button.y + 2 * gap;
  CQVDialogToolbarWnd<DsSetupTYPE>::RecalcView(cx, std::max(0, cy - band));
  m_pCancel->SetSize(wxRect(wxPoint(cx - gap - button.x, cy - gap - button.y), button));
  m_pOK->SetSize(wxRect(wxPoint(cx - 2 * gap - 2 * button.x, cy - gap - button.y), button));
}

bool CDialogOstrelDsSetup::OnInitDialog() {
  const bool done = CQVDialogToolbarWnd<DsSetupTYPE>::OnInitDialog();
  if (wxSize want; GetPreferredSize(want)) {
    const int index = wxDisplay::GetFromWindow(this);
    want.DecTo(wxDisplay(unsigned(index == wxNOT_FOUND ? 0 : index)).GetClientArea().GetSize());
    const wxSize size = GetSize();
    if (size.x < want.x || size.y < want.y) SetSize(wxSize(std::max(size.x, want.x), std::max(size.y, want.y)));
  }
  return done;
}

void CDialogOstrelDsSetup::OnOK() {
  if (m_detail.IsActive()) return;
  if (m_detail.GetLastResult() != 0 || m_detail.IsChanged()) {
    m_detail.Test(true);
    return;
  }
  EndWith(wxID_OK);
}

void CDialogOstrelDsSetup::SetTitleFromEntry(const tagDataSourceEntry& entry) {
  std::string title = m_detail.IsNew() || entry.m_strName.empty() ? "New Data Source" : entry.m_strName;
  m_strCaption = title;
  SetTitle(wxString::FromUTF8(title));
}
