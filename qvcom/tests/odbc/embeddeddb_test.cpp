#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/logcapture.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"


TEST(EmbeddedDB, CreatesAWorkingDatabaseOnce) {
  tlytest::TempDir dir;
  std::string file = dir.File("repo with blanks.db");
  tlytest::HubCapture log;
  ASSERT_EQ(CQVEmbeddedDB::CreateDatabase(file.c_str(), 8192), 0) << log.Dump();
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  CQVTr tr;
  ASSERT_EQ(tr.Connect(CQVEmbeddedDB::GetConnectString(file.c_str()).c_str()), 0);
  CQVSQLStmt s;
  s.SetTransObject(&tr);
  s.SetSQL("pragma page_size");
  ASSERT_EQ(s.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(s.Execute(canceled), 0);
  ASSERT_EQ(s.FetchNextRow(), 0);
  SQLINTEGER pageSize = 0;
  SQLLEN ind;
  SQLGetData(s.GetHandle(), 1, SQL_C_SLONG, &pageSize, 0, &ind);
  EXPECT_EQ(pageSize, 8192);
  s.ClearTransObject();
  tr.Disconnect();

  log.Take();
  EXPECT_EQ(CQVEmbeddedDB::CreateDatabase(file.c_str(), 8192), -1);
  auto recs = log.Take();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].text, "Database file " + file +
                              " is an existing file\nCan not create a new database for an existing file.  File is "
                              "left unchanged");
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, st.st_size);
}

TEST(EmbeddedDB, RefusesNamesThatCouldAddAttributes) {
  tlytest::TempDir dir;
  std::string file = dir.File("x.db;StepAPI=1");
  tlytest::HubCapture log;
  EXPECT_EQ(CQVEmbeddedDB::CreateDatabase(file.c_str(), 4096), -1);
  EXPECT_NE(access(file.c_str(), F_OK), 0);
  EXPECT_TRUE(log.Has("msg", "contains a character the driver cannot take"));
}

TEST(EmbeddedDB, APathLongerThanSQLiteOpensIsNamed) {
  // Up to the limit the database is made and works; beyond it the refusal
  // says why, instead of the driver's bare "unable to open".
  tlytest::TempDir dir;
  std::string base = dir.Path() + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
  std::filesystem::create_directories(base);
  auto named = [&](size_t total) { return base + "/" + std::string(total - base.size() - 1, 'f'); };
  struct Case {
    size_t length;
    bool made;
  } cases[] = {{CQVEmbeddedDB::MAX_PATH_BYTES, true}, {CQVEmbeddedDB::MAX_PATH_BYTES + 1, false}, {600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string file = named(c.length);
    tlytest::HubCapture log;
    int16_t rc = CQVEmbeddedDB::CreateDatabase(file.c_str(), 4096);
    EXPECT_EQ(QVSqlOk(rc), c.made) << rc;
    EXPECT_EQ(access(file.c_str(), F_OK) == 0, c.made);
    EXPECT_EQ(log.Has("msg", "is too long"), !c.made);
  }
  // A relative name is judged by the full path it stands for.
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(base);
  tlytest::HubCapture log;
  EXPECT_FALSE(CQVEmbeddedDB::CheckPathLength(std::string(CQVEmbeddedDB::MAX_PATH_BYTES - base.size(), 'g'), "c", "r"));
  EXPECT_TRUE(CQVEmbeddedDB::CheckPathLength(std::string(CQVEmbeddedDB::MAX_PATH_BYTES - base.size() - 1, 'g'), "c", "r"));
  std::filesystem::current_path(cwd);
}

TEST(EmbeddedDB, AdministratorIsASettingNeverLogged) {
  EXPECT_EQ(CQVEmbeddedDB::GetUserID(), "SYSDBA");
  // No password is built in: a data-source entry copying the default gets none.
  EXPECT_EQ(CQVEmbeddedDB::GetPassword(), "");
  CQVEmbeddedDB::SetPassword("s3cret-Pw");
  EXPECT_EQ(CQVEmbeddedDB::GetPassword(), "s3cret-Pw");
  tlytest::TempDir dir;
  tlytest::HubCapture log;
  ASSERT_EQ(CQVEmbeddedDB::CreateDatabase(dir.File("r.db").c_str(), 4096), 0);
  EXPECT_EQ(CQVEmbeddedDB::GetConnectString(dir.File("r.db").c_str()).find("s3cret-Pw"), std::string::npos);
  for (const auto& r : log.Take()) EXPECT_EQ(r.text.find("s3cret-Pw"), std::string::npos) << r.text;
  CQVEmbeddedDB::SetPassword("");
}

TEST(ConnectAttr, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CQVTr::ConnectAttr("PWD", "plain"), "PWD=plain");
  EXPECT_EQ(CQVTr::ConnectAttr("PWD", "a;b}c"), "PWD={a;b}}c}");
  EXPECT_EQ(CQVTr::ConnectAttr("UID", " lead"), "UID={ lead}");
  EXPECT_EQ(CQVTr::ConnectAttr("DATABASE", ""), "DATABASE=");
}

TEST(ConnectAttr, BracedPasswordReachesMariaDB) {
  tlytest::TestServer server(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(server);
  // A password with ";" and "}" in it is one value, not the start of another attribute.
  tlytest::OdbcConn root;
  ASSERT_TRUE(root.Connect(server.ConnString()));
  std::string user = tlytest::UniqueName("u");
  root.Exec("drop user if exists '" + user + "'@'%'");
  root.Exec("drop user if exists '" + user + "'@'localhost'");
  ASSERT_TRUE(root.Exec("create user '" + user + "'@'%' identified by 'a;b}c'"));
  ASSERT_TRUE(root.Exec("create user '" + user + "'@'localhost' identified by 'a;b}c'"));

  // The new user has no rights on any database: keep only driver, server and port.
  std::string cs;
  std::string rest = server.ConnString();
  while (!rest.empty()) {
    size_t e = rest.find(';');
    std::string part = rest.substr(0, e);
    rest = e == std::string::npos ? "" : rest.substr(e + 1);
    std::string key = part.substr(0, part.find('='));
    for (auto& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (key == "driver" || key == "server" || key == "port") cs += (cs.empty() ? "" : ";") + part;
  }
  cs += ";" + CQVTr::ConnectAttr("Uid", user) + ";" + CQVTr::ConnectAttr("Pwd", "a;b}c");
  CQVTr tr;
  EXPECT_EQ(tr.Connect(cs.c_str()), 0);
  tr.Disconnect();
  root.Exec("drop user '" + user + "'@'%'");
  root.Exec("drop user '" + user + "'@'localhost'");
}

TEST(EmbeddedDB, NameIsAlwaysTheFileNamedNeverAURIOrMemory) {
  // Relative names the driver would otherwise read as a URI (another file,
  // or a database in memory that is lost) or as memory: each must create and
  // open the file of exactly that name in the current folder.
  tlytest::TempDir dir;
  // Back to the folder the binary started in, however the test ends.
  struct Cwd {
    std::string path;
    ~Cwd() {
      if (!path.empty() && chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << path;
    }
  } cwd{std::filesystem::current_path().string()};
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  {
    tlytest::OdbcConn other;
    ASSERT_TRUE(other.Connect("Driver=SQLite3;Database=" + dir.File("t2.db")));
    ASSERT_TRUE(other.Exec("create table existing (a integer)"));
  }
  const std::vector<std::string> names = {"file:t2.db", "file:x?mode=memory", "file:t2.db?mode=ro",
                                          ":memory:", "file::memory:?cache=shared", "FILE:t2.db"};
  for (const auto& name : names) {
    tlytest::HubCapture log;
    EXPECT_EQ(CQVEmbeddedDB::CreateDatabase(name.c_str(), 4096), 0) << name << log.Dump();
    EXPECT_EQ(CQVEmbeddedDB::GetDriverFileName(name), dir.Path() + "/" + name);
    {
      CQVTr tr;
      ASSERT_EQ(tr.Connect(CQVEmbeddedDB::GetConnectString(name.c_str()).c_str()), 0) << name << log.Dump();
      CQVSQLStmt s;
      s.SetTransObject(&tr);
      s.SetSQL("create table made (a integer)");
      ASSERT_EQ(s.InitSQLStmt(), 0);
      bool canceled;
      EXPECT_EQ(s.Execute(canceled), 0) << name << log.Dump();
      s.ClearTransObject();
      if (tr.IsTransactionCapable()) EXPECT_TRUE(QVSqlOk(tr.Commit()));
      tr.Disconnect();
    }
    // The table is in the file of that name, opened by its absolute path.
    tlytest::OdbcConn check;
    ASSERT_TRUE(check.Connect("Driver=SQLite3;NoCreat=1;Database=" + dir.File(name)));
    tlytest::Result r;
    EXPECT_TRUE(check.Query("select count(*) from made", &r)) << name;
    EXPECT_TRUE(check.Exec("drop table made")) << name;
  }
  // The existing database another name points at is untouched.
  tlytest::OdbcConn t2;
  ASSERT_TRUE(t2.Connect("Driver=SQLite3;NoCreat=1;Database=" + dir.File("t2.db")));
  tlytest::Result r;
  ASSERT_TRUE(t2.Query("select group_concat(name) from sqlite_master", &r));
  EXPECT_EQ(r.rows.at(0).at(0).value_or(""), "existing");
}
