// The program's own editor of a user ODBC data source: what it refuses, the
// fields it shows for each kind of driver, and a data source made through it
// from the data-source dialog's button, written by the driver manager to the
// test's own odbc.ini, listed at once and connected to on every product.
#include <gtest/gtest.h>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/dsfixture.h"
#include "testsupport/servers.h"
#include "testsupport/uitest.h"
#include "tlymmn/dsdialogs/dialogodbcdsneditor.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"

namespace {

using tlytest::ServerKind;

// What the driver manager reads of a user data source, asked directly.
std::string DriverManagerValue(const std::string& dsn, const char* key) {
  UWORD old = ODBC_BOTH_DSN;
  SQLGetConfigMode(&old);
  SQLSetConfigMode(ODBC_USER_DSN);
  char value[1024] = {};
  SQLGetPrivateProfileString(dsn.c_str(), key, "", value, sizeof(value), "odbc.ini");
  SQLSetConfigMode(old);
  return value;
}

// The data sources the driver manager lists with their drivers, or (with
// drivers) the drivers it has, by name.
std::map<std::string, std::string> DriverManagerList(bool drivers = false) {
  std::map<std::string, std::string> out;
  SQLHENV env = SQL_NULL_HENV;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR name[512], second[2048];
  SQLSMALLINT n = 0, d = 0;
  for (SQLUSMALLINT dir = SQL_FETCH_FIRST;; dir = SQL_FETCH_NEXT) {
    const SQLRETURN rc = drivers ? SQLDrivers(env, dir, name, sizeof(name), &n, second, sizeof(second), &d)
                                 : SQLDataSources(env, dir, name, sizeof(name), &n, second, sizeof(second), &d);
    if (QVSqlFailed(rc)) break;
    out[reinterpret_cast<char*>(name)] = reinterpret_cast<char*>(second);
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return out;
}
std::map<std::string, std::string> DriverManagerSources() { return DriverManagerList(); }

std::map<std::string, std::string> ConnAttributes(const std::string& cs) {
  std::map<std::string, std::string> out;
  for (size_t start = 0; start < cs.size();) {
    size_t end = cs.find(';', start);
    if (end == std::string::npos) end = cs.size();
    const std::string part = cs.substr(start, end - start);
    if (const size_t eq = part.find('='); eq != std::string::npos) {
      std::string key = part.substr(0, eq);
      for (char& c : key) c = char(tolower(static_cast<unsigned char>(c)));
      out[key] = part.substr(eq + 1);
    }
    start = end + 1;
  }
  return out;
}

class DsnEditorTest : public dstest::DsTest {
 protected:
  void SetUp() override {
    dstest::DsTest::SetUp();
    for (const char* name : {"HOME", "ODBCINI", "PATH"})
      if (const char* v = getenv(name)) m_saved[name] = v;
    // The driver manager finds the user's file through the password
    // database, not HOME: both name the test's folder.
    ::setenv("HOME", m_dir.c_str(), 1);
    ::setenv("ODBCINI", Ini().c_str(), 1);
    // No driver-manager program is found: the button opens the editor.
    ::setenv("PATH", (m_dir / "bin").c_str(), 1);
    std::ofstream(Ini()) << "[TlyLite]\nDriver=SQLite3\nDatabase=" << (m_dir / "lite.db").string() << "\n\n";
    m_setup = std::make_unique<dstest::TestSetup>(plt::AppProfile());
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return qvmb::IDOK;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    m_setup.reset();
    for (const char* name : {"HOME", "ODBCINI", "PATH"}) {
      if (m_saved.count(name)) ::setenv(name, m_saved[name].c_str(), 1);
      else ::unsetenv(name);
    }
    dstest::DsTest::TearDown();
  }

  std::filesystem::path Ini() const { return m_dir / ".odbc.ini"; }
  std::string IniText() const {
    std::ifstream in(Ini());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<CDialogOdbcDsnEditor> OpenEditor() {
    auto dlg = std::make_unique<CDialogOdbcDsnEditor>(nullptr);
    dlg->Show();
    EXPECT_TRUE(PumpUntil([&] { return dlg->IsShownOnScreen(); }, 5000));
    return dlg;
  }
  std::unique_ptr<CDialogOstrelDsSetup> OpenSetup() {
    auto dlg = std::make_unique<CDialogOstrelDsSetup>(nullptr, nullptr, -1, nullptr, *m_setup);
    dlg->Show();
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetDetailWnd() != nullptr; }, 5000));
    return dlg;
  }

  // Presses the setup dialog's administrator button; `fill` gets the editor
  // it opens (modal, as a person sees it) and OK is pressed after it.
  void MakeThroughButton(CDialogOstrelDsSetupDetail& d, std::function<void(CDialogOdbcDsnEditor&)> fill) {
    m_editorSeen = false;
    LookForEditor(std::move(fill), 2000);
    wxCommandEvent press(wxEVT_MENU, CDialogOstrelDsSetupDetail::ID_ODBC_ADMIN);
    d.ProcessWindowEvent(press);
    EXPECT_TRUE(m_editorSeen);
  }
  void LookForEditor(std::function<void(CDialogOdbcDsnEditor&)> fill, int tries) {
    wxTheApp->CallAfter([this, fill, tries] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* editor = dynamic_cast<CDialogOdbcDsnEditor*>(w);
        if (!editor || !editor->IsModal()) continue;
        m_editorSeen = true;
        fill(*editor);
        editor->OnOK();
        // A refused field keeps it open: the test has failed by then.
        if (editor->IsModal()) editor->EndModal(wxID_CANCEL);
        return;
      }
      if (tries > 0) LookForEditor(fill, tries - 1);
    });
  }

  static int32_t RunTest(CDialogOstrelDsSetupDetail& d) {
    if (!d.Test(false)) return CDialogOstrelDsSetupDetail::RESULT_NONE;
    EXPECT_TRUE(PumpUntil([&] { return !d.IsTestRunning(); }, 60000));
    return d.GetLastResult();
  }

  std::unique_ptr<dstest::TestSetup> m_setup;
  std::vector<std::string> m_boxes;
  std::map<std::string, std::string> m_saved;
  bool m_editorSeen = false;
};

TEST_F(DsnEditorTest, HostileNamesAreRefusedAndNothingIsWritten) {
  struct Case {
    std::string name;
    const char* message;
  } cases[] = {
      {"", "Please enter a name for the data source."},
      {"   ", "Please enter a name for the data source."},
      {"[odbc]", "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\"},
      {"a]b", "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\"},
      {"a=b", "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\"},
      {"x;Driver=SQLite3", "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\"},
      {"{braced}", "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\"},
      {"back\\slash", "A data source name cannot hold any of these characters: [ ] { } ( ) , ; ? * = ! @ \\"},
      {"two\nlines", "A data source name cannot hold line breaks or other control characters."},
      {"line\r[Other]", "A data source name cannot hold line breaks or other control characters."},
      {"tab\there", "A data source name cannot hold line breaks or other control characters."},
      {std::string(33, 'n'), "A data source name can be at most 32 bytes long (a letter outside ASCII takes two or more)."},
      {"ODBC Data Sources", "'ODBC Data Sources' is a name the driver manager keeps for itself: choose another name."},
      {"odbc", "'odbc' is a name the driver manager keeps for itself: choose another name."},
      {"tlylite", "A data source named 'TlyLite' already exists: choose another name."},
  };
  const std::string before = IniText();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.name));
    m_boxes.clear();
    auto dlg = OpenEditor();
    ASSERT_TRUE(dlg->SelectDriver("SQLite3"));
    dlg->GetNameEdit()->ChangeValue(wxString::FromUTF8(c.name));
    dlg->GetFilePicker()->SetPath(wxString::FromUTF8((m_dir / "new.db").string()));
    EXPECT_FALSE(dlg->Apply());
    ASSERT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
    EXPECT_EQ(m_boxes[0], std::string("ODBC Data Source: ") + c.message);
    EXPECT_EQ(dlg->GetCreatedName(), "");
    EXPECT_EQ(IniText(), before);
  }
  // Text that is not UTF-8 never reaches the file either.
  EXPECT_EQ(COdbcUserDsn::CheckName("bad\xff", {}), "The data source name is not valid UTF-8 text.");
  EXPECT_EQ(COdbcUserDsn::Write("bad\xff", "SQLite3", {}), "The data source name is not valid UTF-8 text.");
  EXPECT_EQ(COdbcUserDsn::Write("ok", "SQLite3", {{"Database", "a\nb"}}),
            "The value cannot hold line breaks or other control characters.");
  EXPECT_EQ(COdbcUserDsn::Write("ok", "No Such Driver", {}), "The driver 'No Such Driver' is not installed.");
  EXPECT_EQ(IniText(), before);
  // Names of 32 bytes, or of letters beyond ASCII, are fine.
  EXPECT_EQ(COdbcUserDsn::CheckName(std::string(32, 'n'), {"TlyLite"}), "");
  EXPECT_EQ(COdbcUserDsn::CheckName("Übersicht Lager 2026", {"TlyLite"}), "");
}

TEST_F(DsnEditorTest, BadAttributesAreRefusedWithTheirMessage) {
  struct Case {
    const char* driver;
    std::function<void(CDialogOdbcDsnEditor&)> set;
    std::string message;
  };
  const std::string missing = (m_dir / "no-such-folder" / "x.db").string();
  const auto server = [](const char* host, const char* port, const char* db = "") {
    return [=](CDialogOdbcDsnEditor& e) {
      e.GetServerEdit()->ChangeValue(wxString::FromUTF8(host));
      e.GetPortEdit()->ChangeValue(port);
      e.GetDatabaseEdit()->ChangeValue(wxString::FromUTF8(db));
    };
  };
  const Case cases[] = {
      {"SQLite3", [](CDialogOdbcDsnEditor&) {}, "Please choose the SQLite database file."},
      {"SQLite3", [&](CDialogOdbcDsnEditor& e) { e.GetFilePicker()->SetPath(wxString::FromUTF8(missing)); },
       "The folder '" + (m_dir / "no-such-folder").string() + "' does not exist."},
      {"SQLite3", [&](CDialogOdbcDsnEditor& e) { e.GetFilePicker()->SetPath(wxString::FromUTF8(m_dir.string())); },
       "'" + m_dir.string() + "' is a folder."},
      {"PostgreSQL Unicode", server("", "5432"), "Please enter the server's host name or address."},
      {"PostgreSQL Unicode", server("host\nDatabase=x", "5432"),
       "The server cannot hold line breaks or other control characters."},
      {"PostgreSQL Unicode", server("localhost", "0"), "The port must be a number from 1 to 65535."},
      {"MariaDB Unicode", server("localhost", "65536"), "The port must be a number from 1 to 65535."},
      {"MariaDB Unicode", server("localhost", "33a6"), "The port must be a number from 1 to 65535."},
      {"MariaDB Unicode", server("localhost", "-1"), "The port must be a number from 1 to 65535."},
      {"MariaDB Unicode", server("localhost", "3306", "db\x01"),
       "The database cannot hold line breaks or other control characters."},
      {"SQLite3",
       [&](CDialogOdbcDsnEditor& e) {
         e.GetFilePicker()->SetPath(wxString::FromUTF8((m_dir / "a.db").string()));
         e.GetAttributesEdit()->ChangeValue("StepAPI=1\ndatabase=/tmp/other.db");
       },
       "Line 2: 'database' is given twice."},
      {"MariaDB Unicode",
       [&](CDialogOdbcDsnEditor& e) {
         server("localhost", "3306")(e);
         e.GetDescriptionEdit()->ChangeValue("mine");
         e.GetAttributesEdit()->ChangeValue("Description=also mine");
       },
       "Line 1: 'Description' is given twice."},
      {"PostgreSQL Unicode",
       [&](CDialogOdbcDsnEditor& e) {
         server("localhost", "5432")(e);
         e.GetAttributesEdit()->ChangeValue("sslmode=require\nPwd=secret");
       },
       "Line 2: passwords are not written to odbc.ini; the program keeps each login sealed with its own data "
       "source."},
  };
  const std::string before = IniText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    m_boxes.clear();
    auto dlg = OpenEditor();
    ASSERT_TRUE(dlg->SelectDriver(c.driver));
    dlg->GetNameEdit()->ChangeValue("Fresh");
    c.set(*dlg);
    EXPECT_FALSE(dlg->Apply());
    ASSERT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
    EXPECT_EQ(m_boxes[0], "ODBC Data Source: " + c.message);
    EXPECT_EQ(IniText(), before);
  }
  // The free list of another driver's attributes.
  struct FreeCase {
    const char* text;
    const char* message;
  } free[] = {
      {"novalue", "Line 1: write each attribute as name=value."},
      {"\n=x", "Line 2: the attribute has no name."},
      {"Driver=/tmp/evil.so", "Line 1: the driver is the one chosen in the Driver list."},
      {"PWD=secret", "Line 1: passwords are not written to odbc.ini; the program keeps each login sealed with its "
                     "own data source."},
      {"Password=secret", "Line 1: passwords are not written to odbc.ini; the program keeps each login sealed with "
                          "its own data source."},
      {"[Other]=1", "Line 1: an attribute name cannot hold blanks, control characters or any of [ ] = ; #"},
      {"a b=1", "Line 1: an attribute name cannot hold blanks, control characters or any of [ ] = ; #"},
      {";comment=1", "Line 1: an attribute name cannot hold blanks, control characters or any of [ ] = ; #"},
      {"Port=1\nport=2", "Line 2: 'port' is given twice."},
      {"Server=a\x7f", "Line 1: The value cannot hold line breaks or other control characters."},
  };
  for (const FreeCase& c : free) {
    SCOPED_TRACE(c.text);
    std::vector<tagOdbcAttribute> parsed;
    EXPECT_EQ(COdbcUserDsn::ParseAttributes(c.text, parsed), c.message);
  }
  std::vector<tagOdbcAttribute> parsed;
  ASSERT_EQ(COdbcUserDsn::ParseAttributes("  Server = db.example = 1 \r\n\nPort=5\n", parsed), "");
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0].m_strKey, "Server");
  EXPECT_EQ(parsed[0].m_strValue, "db.example = 1");
  EXPECT_EQ(parsed[1].m_strValue, "5");
}

// Each kind of driver shows its own fields, every label whole, and the
// drop-down holds the driver manager's drivers by name.
TEST_F(DsnEditorTest, EachDriverKindShowsItsFieldsWithNoLabelCut) {
  auto dlg = OpenEditor();
  const std::map<std::string, std::string> installed = DriverManagerList(true);
  wxChoice* choice = dlg->GetDriverChoice();
  ASSERT_EQ(choice->GetCount(), installed.size());
  for (unsigned i = 0; i < choice->GetCount(); ++i)
    EXPECT_EQ(installed.count(choice->GetString(i).utf8_string()), 1u) << choice->GetString(i);
  EXPECT_GE(choice->GetSize().y, choice->GetBestSize().y);
  EXPECT_GE(choice->GetSize().x, choice->GetBestSize().x);

  const std::pair<const char*, ODBCDRIVERKIND> kinds[] = {{"SQLite3", ODBCDRIVERKIND::SQLITE},
                                                          {"PostgreSQL Unicode", ODBCDRIVERKIND::POSTGRESQL},
                                                          {"MariaDB Unicode", ODBCDRIVERKIND::MARIADB}};
  for (const auto& [driver, kind] : kinds) {
    SCOPED_TRACE(driver);
    ASSERT_TRUE(dlg->SelectDriver(driver));
    EXPECT_EQ(dlg->GetShownKind(), kind);
    PumpOnce();
    for (ODBCDRIVERKIND k : {ODBCDRIVERKIND::SQLITE, ODBCDRIVERKIND::POSTGRESQL})
      EXPECT_EQ(dlg->GetKindPanel(k)->IsShown(), dlg->GetKindPanel(k) == dlg->GetKindPanel(kind));
    EXPECT_TRUE(dlg->GetKindPanel(ODBCDRIVERKIND::OTHER)->IsShown());
    EXPECT_EQ(dlg->GetPortEdit()->GetValue(), COdbcUserDsn::DefaultPort(kind));
    // Every label shown is as wide and high as its text, and inside the dialog.
    const wxRect inside(wxPoint(0, 0), dlg->GetClientSize());
    std::function<void(wxWindow*)> check = [&](wxWindow* w) {
      for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown()) continue;
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
          EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel();
          EXPECT_GE(label->GetSize().y, label->GetBestSize().y) << label->GetLabel();
          const wxRect at(dlg->ScreenToClient(label->GetScreenPosition()), label->GetSize());
          EXPECT_TRUE(inside.Contains(at)) << label->GetLabel();
        }
        check(child);
      }
    };
    check(dlg.get());
  }
}

// The attributes' box takes the room its scroll bar needs whatever the
// dialog's layout gives it: laid out anew as the driver changes, with the
// machine busy, it was once given less while it showed, and GTK could not fit
// its bar (a critical message).
TEST_F(DsnEditorTest, TheAttributesBoxIsNeverSmallerThanItsScrollBarsNeed) {
  auto dlg = OpenEditor();
  wxTextCtrl* box = dlg->GetAttributesEdit();
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Attribute" + std::to_string(i) + "=" + std::string(120, 'x') + "\n";
  box->ChangeValue(text);
  // Its own least: the size it takes when given almost none.
  box->SetSize(0, 0, 1, 1);
  uitest::ExpectNoSmallerThanItsScrollBarsNeed(box, box->GetSize(), true);
}

// A real click opens the drivers' drop-down as a list a person can pick
// from: a second click where its last item lies takes that driver. A list
// that opened collapsed (or not at all) leaves that point to the fields
// beneath, and the choice as it was.
TEST_F(DsnEditorTest, TheDriverDropDownOpensAsAListOnAClick) {
  auto dlg = OpenEditor();
  ASSERT_TRUE(uitest::Painted(dlg.get()));
  wxChoice* choice = dlg->GetDriverChoice();
  ASSERT_GE(choice->GetCount(), 3u);
  choice->SetSelection(0);
  PumpOnce();
  const wxSize size = choice->GetClientSize();
  dlg->GetNameEdit()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dlg->GetNameEdit(); }, uitest::kWait));
  // The list takes the keyboard while it is open: the dialog's field loses it.
  uitest::SeenEvents left(wxEVT_KILL_FOCUS);
  uitest::MouseTo(choice, wxPoint(size.x / 2, size.y / 2));
  uitest::MouseDown();
  uitest::MouseUp();
  EXPECT_TRUE(left.Wait());
  // The list opens with the chosen item over the field and the others
  // below it, each about as high as the field.
  const int last = int(choice->GetCount()) - 1;
  uitest::SeenEvents chosen(wxEVT_CHOICE);
  uitest::MouseTo(choice, wxPoint(size.x / 2, size.y / 2 + last * size.y * 9 / 10));
  uitest::MouseDown();
  uitest::MouseUp();
  EXPECT_TRUE(chosen.Wait());
  EXPECT_EQ(choice->GetSelection(), last);
  EXPECT_EQ(dlg->GetShownKind(), COdbcUserDsn::GetDriverKind(choice->GetString(unsigned(last)).utf8_string()));
  uitest::MouseAway();
}

// The button of the data-source dialog makes an SQLite data source in the
// editor: the driver manager has it at once, the dialog lists and chooses it,
// and a test connects through it.
TEST_F(DsnEditorTest, TheSetupButtonMakesAnSqliteSourceListedAtOnceThatConnects) {
  ASSERT_FALSE(IsOdbcAdministratorInstalled());
  auto setup = OpenSetup();
  auto& d = *setup->GetDetail();
  ASSERT_LT(d.GetDsnList()->FindItem("Lite File"), 0);
  const std::string file = (m_dir / "made.db").string();
  MakeThroughButton(d, [&](CDialogOdbcDsnEditor& e) {
    e.GetNameEdit()->ChangeValue("Lite File");
    e.GetDescriptionEdit()->ChangeValue("made by a test");
    ASSERT_TRUE(e.SelectDriver("SQLite3"));
    e.GetFilePicker()->SetPath(wxString::FromUTF8(file));
  });
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  EXPECT_EQ(DriverManagerValue("Lite File", "Driver"), "SQLite3");
  EXPECT_EQ(DriverManagerValue("Lite File", "Database"), file);
  EXPECT_EQ(DriverManagerValue("Lite File", "Description"), "made by a test");
  EXPECT_EQ(DriverManagerSources()["Lite File"], "SQLite3");
  // Listed at once, chosen, and the entry named after it.
  const int index = d.GetDsnList()->FindItem("Lite File");
  ASSERT_GE(index, 0);
  EXPECT_EQ(d.GetDsnList()->GetSelection(), index);
  EXPECT_EQ(d.GetNameEdit()->GetValue(), "Lite File");
  EXPECT_EQ(RunTest(d), 0) << ::testing::PrintToString(m_boxes);
  EXPECT_TRUE(std::filesystem::exists(file));
  // The user's other data source is still there.
  EXPECT_EQ(DriverManagerValue("TlyLite", "Driver"), "SQLite3");
}

// A server's data source holds its host, port and database; the login goes
// to the program's own sealed entry and never into odbc.ini.
class DsnEditorServerTest : public DsnEditorTest, public ::testing::WithParamInterface<ServerKind> {};

TEST_P(DsnEditorServerTest, AServerSourceConnectsWithTheLoginKeptOutOfTheFile) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  auto a = ConnAttributes(server.ConnString());
  const bool pg = GetParam() == ServerKind::PostgreSQL;
  auto setup = OpenSetup();
  auto& d = *setup->GetDetail();
  // A name of each product's own: the driver manager keeps what it read of
  // a name for a while, also across the tests' files.
  const std::string dsn = std::string("Server Source ") + tlytest::ServerName(GetParam());
  MakeThroughButton(d, [&](CDialogOdbcDsnEditor& e) {
    e.GetNameEdit()->ChangeValue(wxString::FromUTF8(dsn));
    ASSERT_TRUE(e.SelectDriver(a["driver"]));
    EXPECT_EQ(e.GetShownKind(), pg ? ODBCDRIVERKIND::POSTGRESQL : ODBCDRIVERKIND::MARIADB);
    e.GetServerEdit()->ChangeValue(wxString::FromUTF8(a["server"]));
    e.GetPortEdit()->ChangeValue(wxString::FromUTF8(a["port"]));
    e.GetDatabaseEdit()->ChangeValue(wxString::FromUTF8(a["database"]));
  });
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  EXPECT_EQ(DriverManagerValue(dsn, pg ? "Servername" : "Server"), a["server"]);
  EXPECT_EQ(DriverManagerValue(dsn, "Port"), a["port"]);
  EXPECT_EQ(DriverManagerValue(dsn, "Database"), a["database"]);
  EXPECT_EQ(DriverManagerSources()[dsn], a["driver"]);
  ASSERT_EQ(d.GetDsnList()->GetSelection(), d.GetDsnList()->FindItem(dsn.c_str()));
  d.GetLoginEdit()->SetValue(wxString::FromUTF8(a["uid"]));
  d.GetPasswordEdit()->SetValue(wxString::FromUTF8(a["pwd"]));
  ASSERT_EQ(RunTest(d), 0) << ::testing::PrintToString(m_boxes);
  const std::string ini = IniText();
  EXPECT_EQ(ini.find(a["pwd"]), std::string::npos);
  for (const char* key : {"Pwd", "PWD", "Password", "Uid", "User"}) EXPECT_EQ(ini.find(key), std::string::npos) << key;
}

INSTANTIATE_TEST_SUITE_P(Servers, DsnEditorServerTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

// Further attributes of the driver go in the free list, beside the kind's
// own fields; a driver of no known kind has only that list.
TEST_F(DsnEditorTest, TheFreeListAddsTheDriversOwnAttributes) {
  auto setup = OpenSetup();
  auto& d = *setup->GetDetail();
  const std::string file = (m_dir / "listed.db").string();
  MakeThroughButton(d, [&](CDialogOdbcDsnEditor& e) {
    e.GetNameEdit()->ChangeValue("Listed Source");
    ASSERT_TRUE(e.SelectDriver("SQLite3"));
    e.GetFilePicker()->SetPath(wxString::FromUTF8(file));
    e.GetAttributesEdit()->ChangeValue("StepAPI = 1\n\nFKSupport=1\n");
  });
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  EXPECT_EQ(DriverManagerValue("Listed Source", "Database"), file);
  EXPECT_EQ(DriverManagerValue("Listed Source", "StepAPI"), "1");
  EXPECT_EQ(DriverManagerValue("Listed Source", "FKSupport"), "1");
  ASSERT_GE(d.GetDsnList()->FindItem("Listed Source"), 0);
  EXPECT_EQ(RunTest(d), 0) << ::testing::PrintToString(m_boxes);

  const std::pair<const char*, ODBCDRIVERKIND> kinds[] = {
      {"SQLite3", ODBCDRIVERKIND::SQLITE},          {"SQLite", ODBCDRIVERKIND::SQLITE},
      {"PostgreSQL ANSI", ODBCDRIVERKIND::POSTGRESQL}, {"PostgreSQL Unicode", ODBCDRIVERKIND::POSTGRESQL},
      {"MariaDB Unicode", ODBCDRIVERKIND::MARIADB}, {"Some Vendor Driver", ODBCDRIVERKIND::OTHER}};
  for (const auto& [driver, kind] : kinds) EXPECT_EQ(COdbcUserDsn::GetDriverKind(driver), kind) << driver;
}

}  // namespace
