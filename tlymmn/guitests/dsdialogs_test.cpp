// The data-source dialogs on the display: the setup dialog tests connections
// against the real servers and stores only what connected, with its login
// sealed; the list shows the entries and asks before it deletes one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/report/qvmsgtype.h"
#include "testsupport/dsfixture.h"
#include "testsupport/servers.h"
#include "tlymmn/dsdialogs/dialogostreldslist.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"

namespace {

using tlytest::ServerKind;

// The attributes of a connection string by lower-case key.
std::map<std::string, std::string> Attributes(const std::string& cs) {
  // Splits at every semicolon and does not treat braces specially. "Driver=X;PORT=5" gives driver
  // -> "X" and port -> "5". A part without '=' is skipped, a value keeps any further '=', and of
  // two equal keys the later one wins.
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start < cs.size()) {
    size_t end = cs.find(';', start);
    // The last part may have no semicolon after it. It then ends at the string's end, start
    // becomes size + 1 and the loop stops.
    if (end == std::string::npos) end = cs.size();
    const std::string part = cs.substr(start, end - start);
    const size_t eq = part.find('=');
    if (eq != std::string::npos) {
      std::string key = part.substr(0, eq);
      // The cast matters because tolower is undefined for the negative values a plain char can
      // have.
      for (char& c : key) c = char(tolower(static_cast<unsigned char>(c)));
      out[key] = part.substr(eq + 1);
    }
    start = end + 1;
  }
  return out;
}

// Gives each test its own home folder, odbc.ini and profile, and records message boxes in place of
// showing them. A test writes the data sources with WriteOdbcIni before it opens a dialog, then
// drives the dialog through the helpers. Dialogs are locals of the test, so they are gone before
// TearDown resets m_setup, which they were given by reference.
class DsDialogsTest : public dstest::DsTest {
 protected:
  void SetUp() override {
    dstest::DsTest::SetUp();
    // Copied before HOME is overwritten, since setenv may invalidate the pointer getenv returned.
    // An unset HOME leaves m_oldHome empty, which TearDown reads as "unset it again".
    if (const char* home = getenv("HOME")) m_oldHome = home;
    ::setenv("HOME", m_dir.c_str(), 1);
    // The driver manager finds the user's file through the password
    // database, not HOME: name it.
    ::setenv("ODBCINI", (m_dir / ".odbc.ini").c_str(), 1);
    m_setup = std::make_unique<dstest::TestSetup>(plt::AppProfile());
    // The handler reads m_answer when a box comes up, not when it is installed, so a test can
    // change its answer between two boxes. Each box is kept as "caption: text", the form the
    // expectations compare with.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return m_answer;
    });
  }
  void TearDown() override {
    // The handler holds this fixture's pointer, so it has to go before the fixture does.
    plt::SetMessageBoxHandler(nullptr);
    m_setup.reset();
    ::unsetenv("ODBCINI");
    if (m_oldHome.empty()) ::unsetenv("HOME");
    else ::setenv("HOME", m_oldHome.c_str(), 1);
    dstest::DsTest::TearDown();
  }

  // The test's own user data sources: SQLite files, and the servers when
  // they run.
  void WriteOdbcIni(const std::string& extra = "") {
    // Opening truncates the file, so a second call replaces the data sources and does not add to
    // them. The text is flushed when the stream is destroyed on return.
    std::ofstream ini(m_dir / ".odbc.ini");
    ini << "[TlyLite]\nDriver=SQLite3\nDatabase=" << (m_dir / "lite.db").string() << "\n\n";
    // The folder in this path is never created, so SQLite cannot open or create the file: a data
    // source that is listed but cannot connect.
    ini << "[TlyMissing]\nDriver=SQLite3\nDatabase=" << (m_dir / "no-such-folder" / "x.db").string() << "\n\n";
    // Without the variable the section is left out, and TlyPg is then not in the list. The host is
    // written under both Servername and Server.
    if (const char* pg = getenv("TLY_PG_CONN")) {
      auto a = Attributes(pg);
      ini << "[TlyPg]\nDriver=" << a["driver"] << "\nServername=" << a["server"] << "\nServer=" << a["server"]
          << "\nPort=" << a["port"] << "\nDatabase=" << a["database"] << "\n\n";
    }
    if (const char* maria = getenv("TLY_MARIADB_CONN")) {
      auto a = Attributes(maria);
      ini << "[TlyMaria]\nDriver=" << a["driver"] << "\nServer=" << a["server"] << "\nPort=" << a["port"]
          << "\nDatabase=" << a["database"] << "\n\n";
    }
    ini << extra;
  }

  // An entry of -1 opens the dialog for a new data source, any other value for that stored entry.
  // The detail window appears only once events have run after Show, hence the pumping; tests use
  // GetDetail() right after this returns. The check is an EXPECT because gtest's ASSERT macros
  // work only in functions returning void.
  std::unique_ptr<CDialogOstrelDsSetup> OpenSetup(int entry) {
    auto dlg = std::make_unique<CDialogOstrelDsSetup>(nullptr, nullptr, entry, nullptr, *m_setup);
    dlg->Show();
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetDetailWnd() != nullptr; }, 5000));
    return dlg;
  }
  static void Choose(CDialogOstrelDsSetupDetail& d, const std::string& dsn) {
    // FindItem gives a negative index for a DSN that is not listed. The ASSERT leaves only this
    // helper, not the test that called it.
    const int index = d.GetDsnList()->FindItem(dsn.c_str());
    ASSERT_GE(index, 0) << dsn;
    // Selects with notification, so the dialog reacts as it does to a user's choice; SetCurSel
    // alone is used where no reaction is wanted.
    d.GetDsnList()->SetCurSelAndNotify(index);
  }
  static void Fill(CDialogOstrelDsSetupDetail& d, const std::string& dsn, const std::string& name,
                   const std::string& user, const std::string& password) {
    // The DSN is chosen first because choosing one can fill in the name field; the values set
    // afterwards must be the ones that stay.
    Choose(d, dsn);
    d.GetNameEdit()->SetValue(wxString::FromUTF8(name));
    d.GetLoginEdit()->SetValue(wxString::FromUTF8(user));
    d.GetPasswordEdit()->SetValue(wxString::FromUTF8(password));
  }
  // Runs a test to its end; its result.
  static int32_t RunTest(CDialogOstrelDsSetupDetail& d) {
    // Test returns false when the fields are refused, and then nothing runs and there is no result
    // to wait for. Otherwise the connection attempt goes on while events are pumped, and its
    // result is read only after it has ended: 0 for connected, negative for a failure.
    if (!d.Test(false)) return CDialogOstrelDsSetupDetail::RESULT_NONE;
    EXPECT_TRUE(PumpUntil([&] { return !d.IsTestRunning(); }, 60000));
    return d.GetLastResult();
  }
  size_t EntryCount() {
    std::vector<DsItem> items;
    return m_setup->GetDataSources(items);
  }
  std::string ProfileText() {
    // A file that cannot be opened reads as an empty string, so a check that something is absent
    // needs another check that the text was there at all.
    std::ifstream in(m_dir / "config" / "tallymatch" / "Tallymatch.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<dstest::TestSetup> m_setup;
  std::vector<std::string> m_boxes;
  int m_answer = qvmb::IDOK;
  std::string m_oldHome;
};

TEST_F(DsDialogsTest, ListsTheUsersDataSourcesSortedWithDescriptions) {
  // The lower-case name is what makes the order check tell: by bytes 'T' (84) comes before 'a'
  // (97), so a case-sensitive sort would put TlyLite first.
  WriteOdbcIni("[alpha]\nDriver=SQLite3\nDatabase=/tmp/x.db\n\n");
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  CQVComboBoxDescription* list = d.GetDsnList();
  // A lower bound, not an exact count: alpha, TlyLite and TlyMissing are certain, while the server
  // sources depend on the environment.
  ASSERT_GE(list->GetRecordCount(), 3u);
  std::vector<std::string> names;
  for (unsigned i = 0; i < list->GetRecordCount(); ++i) names.push_back(list->GetItemData(i).m_strName);
  const auto alpha = std::find(names.begin(), names.end(), "alpha");
  const auto lite = std::find(names.begin(), names.end(), "TlyLite");
  ASSERT_NE(alpha, names.end());
  ASSERT_NE(lite, names.end());
  // Sorted ignoring case: "alpha" before "TlyLite".
  EXPECT_LT(alpha - names.begin(), lite - names.begin());
  EXPECT_EQ(list->GetItemData(unsigned(lite - names.begin())).m_strDescription, "SQLite3");
  EXPECT_EQ(dlg->GetTitle(), "New Data Source");
}

TEST_F(DsDialogsTest, TestConnectionStoresTheEntryWithItsLoginSealed) {
  tlytest::TestServer pg(ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  WriteOdbcIni();
  std::string user, password;
  dstest::ServerParams(pg.ConnString(), &user, &password);
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  Fill(d, "TlyPg", "My Postgres", user, password);
  ASSERT_EQ(RunTest(d), 0) << ::testing::PrintToString(m_boxes);
  // -1 means the dialog is not yet tied to a stored entry. A successful test must have stored one,
  // and its number is used for the lookup below.
  ASSERT_NE(d.GetEntry(), -1);
  EXPECT_EQ(dlg->GetTitle(), "My Postgres");
  EXPECT_FALSE(d.IsChanged());
  // An idle pass is run by hand before the status is read, so that the check does not depend on
  // when the event loop next becomes idle.
  dlg->OnKickIdle(0, 0);
  EXPECT_EQ(d.GetStatusText(), "Connected");

  tagDataSourceEntry stored;
  ASSERT_EQ(m_setup->GetEntry(uint32_t(d.GetEntry()), stored), 0);
  EXPECT_EQ(stored.m_strName, "My Postgres");
  EXPECT_EQ(stored.m_strDSN, "TlyPg");
  EXPECT_TRUE(stored.m_bAllowMultActiveStmts);
  std::string u, p;
  ASSERT_EQ(stored.GetLogInfo(u, p), 1);
  EXPECT_EQ(u, user);
  EXPECT_EQ(p, password);
  // The login is in the profile only sealed.
  const std::string text = ProfileText();
  // Finding the name proves that the profile was read. Without this the two absence checks below
  // would also pass on an empty text.
  EXPECT_NE(text.find("My Postgres"), std::string::npos);
  EXPECT_EQ(text.find(password), std::string::npos);
  EXPECT_EQ(text.find("Pwd"), std::string::npos);
  // Tested and unchanged: OK closes without another test.
  dlg->OnOK();
  EXPECT_FALSE(d.IsTestRunning());
  EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
}

TEST_F(DsDialogsTest, AWrongPasswordStoresNothingAndShowsTheDriversMessage) {
  tlytest::TestServer pg(ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  WriteOdbcIni();
  std::string user;
  // The server's real password is not needed here, so no place is given for it.
  dstest::ServerParams(pg.ConnString(), &user, nullptr);
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  Fill(d, "TlyPg", "Wrong", user, "not-the-password");
  const int32_t result = RunTest(d);
  EXPECT_LT(result, 0);
  EXPECT_EQ(d.GetEntry(), -1);
  EXPECT_EQ(EntryCount(), 0u);
  // OK after a failed test tests again and stays open while it runs.
  dlg->OnOK();
  EXPECT_TRUE(PumpUntil([&] { return !d.IsTestRunning(); }, 60000));
  EXPECT_EQ(EntryCount(), 0u);
  EXPECT_TRUE(dlg->IsShown());
  std::string all;
  for (const std::string& b : m_boxes) all += b + "\n";
  // The typed password itself contains the word "password", so this check alone could be met by a
  // message that repeats it. The next one rules that out, and together they show that the word
  // comes from the message's own text.
  EXPECT_NE(all.find("password"), std::string::npos) << all;
  EXPECT_EQ(all.find("not-the-password"), std::string::npos) << all;
}

// The dialog itself says why a test failed: the status under the toolbar
// holds the driver's own diagnostic, not only that it failed.
class DsWrongPasswordTest : public DsDialogsTest, public ::testing::WithParamInterface<ServerKind> {};

TEST_P(DsWrongPasswordTest, TheStatusShowsTheDriversReason) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  WriteOdbcIni();
  std::string user;
  dstest::ServerParams(server.ConnString(), &user, nullptr);
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  // The DSN has to match the server kind under test, since the wording expected below differs
  // between the two drivers.
  Fill(d, GetParam() == ServerKind::PostgreSQL ? "TlyPg" : "TlyMaria", "Wrong", user, "not-the-password");
  EXPECT_LT(RunTest(d), 0);
  dlg->OnKickIdle(0, 0);
  // Each driver's words for a refused password.
  const char* reason = GetParam() == ServerKind::PostgreSQL ? "password authentication failed" : "Access denied";
  const std::string shown = d.GetStatusLabel()->GetLabel().utf8_string();
  EXPECT_NE(shown.find("Failed to connect"), std::string::npos) << shown;
  EXPECT_NE(shown.find(reason), std::string::npos) << shown;
  EXPECT_NE(shown.find(user), std::string::npos) << shown;
  EXPECT_EQ(shown.find("not-the-password"), std::string::npos) << shown;
  EXPECT_TRUE(d.GetStatusLabel()->IsShown());
  EXPECT_EQ(d.GetStatusText(), shown);
}

// Runs the parameterized test once for each of the two server kinds, with ServerParamName
// supplying the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Servers, DsWrongPasswordTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB), tlytest::ServerParamName);

TEST_F(DsDialogsTest, InvalidFieldsAreRefusedWithTheirMessage) {
  WriteOdbcIni();
  tagDataSourceEntry other;
  other.m_strName = "Sales";
  other.m_strDSN = "TlyLite";
  // This entry is what the "sALES" case collides with, as names are compared ignoring case. It is
  // also why the count expected after each refusal is 1 and not 0.
  m_setup->AddEntry(other);
  struct Case {
    const char* dsn;
    const char* name;
    const char* message;
  } cases[] = {
      {nullptr, "X", "Data Source: Please select a DSN for the data source."},
      {"TlyLite", "", "Data Source: Data source name is required."},
      {"TlyLite", "   ", "Data Source: Data source name is required."},
      {"TlyLite", "sALES", "Data Source: Name is in use. Please enter a new name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    m_boxes.clear();
    auto dlg = OpenSetup(-1);
    auto& d = *dlg->GetDetail();
    if (c.dsn) Choose(d, c.dsn);
    else d.GetDsnList()->SetCurSel(-1);
    d.GetNameEdit()->SetValue(c.name);
    // The refusal comes back from the call itself, before any connection is started, so there is
    // nothing to pump for.
    EXPECT_FALSE(d.Test(false));
    // Fatal, because the next line indexes the first box.
    ASSERT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
    EXPECT_EQ(m_boxes[0], c.message);
    EXPECT_EQ(EntryCount(), 1u);
  }
}

// A value holding the connection string's separators never reaches the
// driver as more attributes: a login that would add "Database=" must not open
// another database than the data source's own (which cannot be opened). The
// SQLite driver reads no braces, so there such a login is refused outright.
TEST_F(DsDialogsTest, SeparatorsInFieldsStayInsideTheirAttribute) {
  WriteOdbcIni();
  const std::string good = (m_dir / "good.db").string();
  // Four ways a value could break out of its attribute: a bare semicolon, a closing brace before
  // it, a value already wrapped in braces, and an extra '=' ahead of it. Pasted unquoted after
  // "Uid=", the first would read as the login "u" followed by a Database attribute naming good.db.
  const std::string hostile[] = {"u;Database=" + good, "u};Database=" + good, "{u;Database=" + good + "}",
                                 "u=1;Database=" + good};
  for (const std::string& value : hostile) {
    for (bool inPassword : {false, true}) {
      SCOPED_TRACE(value + (inPassword ? " (password)" : " (login)"));
      m_boxes.clear();
      auto dlg = OpenSetup(-1);
      auto& d = *dlg->GetDetail();
      // Only one field holds the hostile value in each round and the other is harmless, so a
      // failure points to the field named in the trace.
      Fill(d, "TlyMissing", "Injected", inPassword ? "u" : value, inPassword ? value : "p");
      EXPECT_LT(RunTest(d), 0);
      EXPECT_EQ(EntryCount(), 0u);
      std::string all;
      for (const std::string& b : m_boxes) all += b + "\n";
      EXPECT_NE(all.find("cannot be passed exactly"), std::string::npos) << all;
      // The refusal must not repeat the value that was typed, which may be a password.
      EXPECT_EQ(all.find(good), std::string::npos) << all;
    }
  }
  // SQLite creates a missing database file when it opens one for writing, so a file named after
  // "good" in this folder would show that the extra Database attribute had reached the driver.
  for (const auto& file : std::filesystem::directory_iterator(m_dir))
    EXPECT_EQ(file.path().filename().string().find("good"), std::string::npos) << file.path();
}

// On a server the braced value arrives whole: a password that would add
// "Database=" is just a wrong password.
TEST_F(DsDialogsTest, SeparatorsInAServerPasswordAreOnePassword) {
  tlytest::TestServer pg(ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  WriteOdbcIni();
  std::string user, password;
  dstest::ServerParams(pg.ConnString(), &user, &password);
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  // The text after the semicolon is the correct password. Were the value split, the driver would
  // be handed a valid Pwd attribute and could connect; a failure shows that it was taken as one
  // long, wrong password.
  Fill(d, "TlyPg", "Injected", user, "x;Pwd=" + password);
  EXPECT_LT(RunTest(d), 0);
  EXPECT_EQ(EntryCount(), 0u);
  // The same dialog, DSN and user now connect, so the failure above was due to the password and
  // not to the server or the data source. The count of 1 also shows that only this attempt was
  // stored.
  Fill(d, "TlyPg", "Plain", user, password);
  EXPECT_EQ(RunTest(d), 0);
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(DsDialogsTest, CountEditsFallBackToTheDefaultAndStayInRange) {
  WriteOdbcIni();
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"", "10"}, {"0", "10"}, {"5", "5"}, {"999", "999"}, {"x", "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.GetMinutesEdit()->SetValue(c.typed);
    // Setting the text does not move the focus, so the handler that corrects the field is called
    // directly. Empty, "0" and "x" become the default 10, while 5 and 999 stay as typed.
    d.OnMinutesKillFocus();
    EXPECT_EQ(d.GetMinutesEdit()->GetValue(), c.shown);
    d.GetMaxEdit()->SetValue(c.typed);
    d.OnMaxKillFocus();
    EXPECT_EQ(d.GetMaxEdit()->GetValue(), c.shown);
  }
  // What is collected is within the range whatever the edit holds.
  Choose(d, "TlyLite");
  // ChangeValue sends no text event and no focus handler is called, so the field still holds "0"
  // when Collect reads it. Collect then raises it to the lowest value, 1, and does not use the
  // default of 10 that leaving the field would give.
  d.GetMinutesEdit()->ChangeValue("0");
  tagDataSourceEntry e;
  ASSERT_EQ(d.Collect(e, CDialogOstrelDsSetupDetail::COLLECT_SILENT), 0);
  EXPECT_EQ(e.m_nCloseUnusedMinute, 1u);
}

TEST_F(DsDialogsTest, SaveStoresWithoutTestingAndANewEntryRemembersItsDsn) {
  WriteOdbcIni();
  {
    auto dlg = OpenSetup(-1);
    auto& d = *dlg->GetDetail();
    Fill(d, "TlyMissing", "Later", "", "");
    // The DSN cannot be opened, so an entry stored under it shows that Validate saves without
    // connecting.
    EXPECT_EQ(d.Validate(0), 0);
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(dlg->GetTitle(), "Later");
    d.OnNew();
    EXPECT_TRUE(d.IsNew());
    EXPECT_EQ(dlg->GetTitle(), "New Data Source");
  }
  // The next new entry starts on the DSN chosen last.
  auto dlg = OpenSetup(-1);
  auto& d = *dlg->GetDetail();
  // The first dialog is already destroyed, so the choice must have been kept outside it. It shows
  // up in the name field because a new entry takes its DSN's name as its first name.
  EXPECT_EQ(d.GetNameEdit()->GetValue(), "TlyMissing");
}

TEST_F(DsDialogsTest, ListShowsEntriesSortedAndMarksTheRepository) {
  WriteOdbcIni();
  tagDataSourceEntry e;
  e.m_strDSN = "TlyLite";
  // Added out of order, so a list that merely kept the order of adding would fail the checks
  // below.
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    e.m_strName = name;
    m_setup->AddEntry(e);
  }
  std::vector<DsItem> items;
  m_setup->GetDataSources(items);
  int gamma = -1;
  // The entry numbers are looked up by name, so the test does not rely on how AddEntry assigns
  // them.
  for (const DsItem& item : items)
    if (item.GetText() == "gamma") gamma = item.GetNumber();
  ASSERT_EQ(m_setup->SetRepository(uint32_t(gamma)), 0);
  CDialogOstrelDsList dlg(nullptr, *m_setup);
  dlg.Show();
  // The list is filled once events have run after Show, so its rows are read only when all three
  // are there.
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetList()->GetCount() == 3; }, 5000));
  EXPECT_EQ(dlg.GetList()->GetString(0), "Alpha");
  EXPECT_EQ(dlg.GetList()->GetString(1), "beta");
  EXPECT_EQ(dlg.GetList()->GetString(2), "gamma  (repository)");
  EXPECT_EQ(dlg.GetRepositoryShown(), gamma);
  EXPECT_FALSE(dlg.GetButton(CDialogOstrelDsList::IDC_TEST)->IsShown());
  // The repository entry cannot be deleted.
  dlg.SelectEntry(gamma);
  // The buttons' enabled state follows the selection in the idle pass, which is run by hand here
  // before the Delete button is checked.
  dlg.OnKickIdle(0, 0);
  EXPECT_FALSE(dlg.GetButton(CDialogOstrelDsList::IDC_DELETE)->IsEnabled());
  // Closing keeps the selection for the next opening.
  dlg.SelectEntry(items[1].GetNumber());
  dlg.OnCancel();
  // A second dialog object on the same setup: the selection can reach it only through what the
  // first one stored when it closed.
  CDialogOstrelDsList again(nullptr, *m_setup);
  again.Show();
  ASSERT_TRUE(PumpUntil([&] { return again.GetList()->GetCount() == 3; }, 5000));
  EXPECT_EQ(again.GetSelectedEntry(), items[1].GetNumber());
}

TEST_F(DsDialogsTest, DeleteAsksFirstAndNoKeepsTheEntry) {
  WriteOdbcIni();
  tagDataSourceEntry e;
  e.m_strDSN = "TlyLite";
  e.m_strName = "Keep";
  const uint32_t keep = m_setup->AddEntry(e);
  e.m_strName = "Other";
  m_setup->AddEntry(e);
  CDialogOstrelDsList dlg(nullptr, *m_setup);
  dlg.Show();
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetList()->GetCount() == 2; }, 5000));
  dlg.SelectEntry(int(keep));
  // Set before OnDelete, because the question is asked and answered within that call.
  m_answer = qvmb::IDNO;
  dlg.OnDelete();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Delete Data Source: Delete data source 'Keep'?");
  EXPECT_EQ(EntryCount(), 2u);
  EXPECT_EQ(dlg.GetList()->GetCount(), 2u);
  // The selection is not set again: answering No has to leave 'Keep' selected for this second
  // attempt to delete it.
  m_answer = qvmb::IDYES;
  dlg.OnDelete();
  EXPECT_EQ(EntryCount(), 1u);
  ASSERT_EQ(dlg.GetList()->GetCount(), 1u);
  EXPECT_EQ(dlg.GetList()->GetString(0), "Other");
  // With its selected row gone, the list selects the remaining one, so the buttons still have an
  // entry to act on.
  EXPECT_EQ(dlg.GetList()->GetSelection(), 0);
}

// Needs no dialog or fixture, as the question is built from the names alone. With comparisons
// given, a blank line and a heading follow the question, then one name per line indented by four
// spaces; the delete test above shows the plain question for an entry without any.
TEST(DsListQuestion, NamesTheComparisonsThatGoWithTheEntry) {
  EXPECT_EQ(CDialogOstrelDsList::GetDeleteQuestion("Sales", {"Sales vs Archive", "Sales vs Test"}),
            "Delete data source 'Sales'?\n\nThese comparisons use it and will be deleted too:\n    Sales vs "
            "Archive\n    Sales vs Test");
}

}  // namespace

// The dialog is made around its rows: every field and label shown lies whole
// inside it (the labels after the up-down buttons too, which some themes
// make wide), and the rows under the database's row close up while it is
// hidden, so that the dialog is no taller than what it shows. The embedded
// repository's entry shows the database row between the password and the
// check boxes.
TEST_F(DsDialogsTest, EveryRowIsShownWholeAndAHiddenRowLeavesNoGap) {
  bool created = false;
  const uint32_t embedded = m_setup->AddEmbeddedEntry(created);
  ASSERT_NE(embedded, uint32_t(-1));
  for (const int entry : {-1, int(embedded)}) {
    SCOPED_TRACE(entry == -1 ? "a new entry" : "the embedded repository");
    auto dlg = OpenSetup(entry);
    ASSERT_NE(dlg->GetDetailWnd(), nullptr);
    auto& detail = *dlg->GetDetail();
    // The condition is never true, so this simply pumps events for the whole time, letting the
    // layout settle before positions are measured.
    PumpUntil([] { return false; }, 200);
    // A child's rectangle is relative to its parent's client area, so the area to compare with
    // starts at (0, 0) and not at the detail's own position.
    const wxRect inside(wxPoint(0, 0), detail.GetClientSize());
    for (wxWindow* child : detail.GetChildren()) {
      // Hidden children keep a rectangle too, which says nothing about the visible layout.
      if (!child->IsShown()) continue;
      EXPECT_TRUE(inside.Contains(child->GetRect()))
          << child->GetClassInfo()->GetClassName() << " '" << child->GetLabel() << "' at " << child->GetRect().x
          << "," << child->GetRect().y << " " << child->GetRect().width << "x" << child->GetRect().height
          << " beyond " << inside.width << "x" << inside.height;
    }
    // The detail, in turn, lies above the OK and Cancel buttons.
    wxWindow* ok = dlg->FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_LE(detail.GetRect().GetBottom(), ok->GetRect().GetTop());
    // The height of a row in dialog units, turned into pixels by the dialog's own font, so the gap
    // check holds for any font size.
    const int row = detail.ConvertDialogToPixels(wxSize(0, 16)).y;
    const wxRect password = detail.GetPasswordEdit()->GetRect();
    const wxRect readOnly = detail.GetCheck(CDialogOstrelDsSetupDetail::IDC_READONLY)->GetRect();
    if (entry == -1) {
      EXPECT_FALSE(detail.FindWindow(CDialogOstrelDsSetupDetail::IDC_DATABASE)->IsShown());
      // GetBottom is the last pixel row inside the rectangle. With a row of 32 pixels and the
      // password field ending at 129, the check box must start at 160 or above; at 161 or lower
      // there would be room left for the hidden row.
      EXPECT_LT(readOnly.GetTop() - password.GetBottom(), row);
    } else {
      wxWindow* edit = detail.FindWindow(CDialogOstrelDsSetupDetail::IDC_DATABASE);
      const wxRect database = edit->GetRect();
      EXPECT_TRUE(edit->IsShown());
      // Both comparisons are strict, so the database field may neither overlap nor share a pixel
      // row with the password field above or the check box below.
      EXPECT_GT(database.GetTop(), password.GetBottom());
      EXPECT_LT(database.GetBottom(), readOnly.GetTop());
    }
  }
}
