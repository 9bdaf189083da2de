// Shared list pools of the common facade: one pool per entry for every user,
// the cleaning of the driver's lists, scripting through the repository's
// stylesheets, and the background acquisition with its stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "platform/msgqueue.h"
#include "qvcom/dataobject/qvutil.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/facade/threadacquiredspoollist.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/dsfixture.h"
#include "testsupport/msgwait.h"
#include "testsupport/testrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"

using tlytest::HubCapture;
using tlytest::ServerKind;
using namespace std::chrono_literals;

namespace {

// Each test starts from a facade of its own: the facade is one instance reached through Get(), and
// TearDown destroys it before the base fixture is torn down, so no pool or reference count carries
// over into the next test.
class ListPoolTest : public dstest::DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
  }
  void TearDown() override {
    COstrelComFcd::DestroyInstance();
    DsTest::TearDown();
  }
  // A stored entry reaching the connection string; its number.
  static uint32_t Store(const std::string& conn, const char* name) {
    // ServerParams returns the connection parameters and fills the user and password through the
    // two pointers, so the entry carries the login apart from the parameter string. AddEntry's
    // result is the number used to acquire the pool; the first test treats -1 as a failed store.
    tagDataSourceEntry e;
    e.m_strName = name;
    e.m_strParams = dstest::ServerParams(conn, &e.m_strUser, &e.m_strPassword);
    return COstrelDsSetup::Get().AddEntry(e);
  }
};

TEST_F(ListPoolTest, TwoUsersShareOnePool) {
  tlytest::TestServer server(ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(server);
  uint32_t n = Store(server.ConnString(), "Shared");
  ASSERT_NE(n, static_cast<uint32_t>(-1));
  COstrelComFcd* fcd = COstrelComFcd::Get();
  // Each thread writes only its own slot, and both joins come before the first read, so both
  // acquisitions have finished when the pointers are compared.
  std::atomic<COstrelDsPoolList*> got[2] = {nullptr, nullptr};
  std::thread a([&] { got[0] = fcd->AcquireDsPoolList(n, nullptr); });
  std::thread b([&] { got[1] = fcd->AcquireDsPoolList(n, nullptr); });
  a.join();
  b.join();
  // The null check must come first, because two failed acquisitions would also compare equal.
  ASSERT_NE(got[0].load(), nullptr);
  EXPECT_EQ(got[0].load(), got[1].load());
  // References are counted per acquisition, not per pool: two calls give 2, the first release
  // leaves 1, and the second ends the connected list. Each acquisition therefore needs a release
  // of its own.
  EXPECT_EQ(fcd->GetListRefCount(n), 2);
  EXPECT_TRUE(fcd->IsConnectedList(n));
  EXPECT_TRUE(fcd->IsConnected(n));
  EXPECT_FALSE(got[0].load()->GetTableTypes().empty());
  fcd->ReleaseDsPoolList(got[0]);
  EXPECT_EQ(fcd->GetListRefCount(n), 1);
  fcd->ReleaseDsPoolList(got[1]);
  EXPECT_FALSE(fcd->IsConnectedList(n));
  // An entry that does not exist is refused, not connected with an empty entry.
  HubCapture cap;
  EXPECT_EQ(fcd->AcquireDsPoolList(n + 100, nullptr), nullptr);
  EXPECT_TRUE(cap->Has("could not be read")) << cap->Dump();
}

TEST_F(ListPoolTest, DriverListsAreCleaned) {
  using V = std::vector<tagTableSchemBuf>;
  auto names = [](const V& v) {
    std::vector<std::string> out;
    for (const auto& b : v) out.push_back(b.c_str());
    return out;
  };
  // Blanks and duplicates are reported in separate messages, so the first case expects 2 and the
  // third 1. Order matters too: a list with nothing to remove keeps the driver's order (zeta,
  // alpha), while one that lost a name comes back sorted (b, a becomes a, b).
  struct Case {
    std::vector<const char*> given;
    std::vector<std::string> expected;
    size_t messages;
  };
  for (const Case& c : {Case{{"dbo", "dbo", "", "sales"}, {"dbo", "sales"}, 2},
                        Case{{"zeta", "alpha"}, {"zeta", "alpha"}, 0}, Case{{"b", "", "a"}, {"a", "b"}, 1},
                        Case{{}, {}, 0}}) {
    V v;
    for (const char* s : c.given) v.emplace_back(s);
    // A fresh capture for each case keeps the DIAG count from including messages of the case
    // before.
    HubCapture cap;
    COstrelDsPoolList::CleanList(v, true, "schema", "Src");
    EXPECT_EQ(names(v), c.expected);
    EXPECT_EQ(cap->Count(LOGTYPE::DIAG), c.messages) << cap->Dump();
  }
  V v{tagTableSchemBuf("dbo"), tagTableSchemBuf("dbo")};
  HubCapture cap;
  COstrelDsPoolList::CleanList(v, true, "schema", "Src");
  // The text is built from the arguments: two "dbo" leave one removed, "schema" is the kind word
  // and "Src" the source name.
  EXPECT_TRUE(cap->Has("Removed 1 duplicate schema(s) returned by driver for data source Src")) << cap->Dump();
}

TEST_F(ListPoolTest, ScriptAsPassesTheOptionsToTheStylesheet) {
  tlytest::TestRepository rep(ServerKind::SQLite);
  TLY_REQUIRE_REPOSITORY(rep);
  // The parameters with the default 'unset' show whether an option was passed at all. The template
  // opens with blank lines that the expected text lacks, so leading line breaks must be dropped.
  // The &#13;&#10; survives XML parsing as CR LF, which lets the cases check that line ends are
  // converted to the chosen ENDL.
  const std::string sheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"text\"/>"
      "<xsl:param name=\"stmtsep\"/><xsl:param name=\"schemprefix\"/><xsl:param name=\"baseinfo\"/>"
      "<xsl:param name=\"createTable\" select=\"'unset'\"/><xsl:param name=\"scriptPK\" select=\"'unset'\"/>"
      "<xsl:param name=\"dropClause\" select=\"'unset'\"/>"
      "<xsl:template match=\"/\">\r\n\r\ncreate table <xsl:value-of select=\"t/@name\"/>&#13;&#10;"
      "sep=[<xsl:value-of select=\"$stmtsep\"/>] base=[<xsl:value-of select=\"$baseinfo\"/>] "
      "ct=[<xsl:value-of select=\"$createTable\"/>] pk=[<xsl:value-of select=\"$scriptPK\"/>] "
      "drop=[<xsl:value-of select=\"$dropClause\"/>]</xsl:template></xsl:stylesheet>";
  const std::string hostile =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><xsl:copy-of select=\"document('file:///etc/passwd')\"/></xsl:template>"
      "</xsl:stylesheet>";
  {
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(rep.ConnString()));
    // Builds an SQL string literal by doubling single quotes, which the sheet needs: its 'unset'
    // becomes ''unset'' inside the insert.
    auto q = [](const std::string& s) {
      std::string out = "'";
      for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
      return out + "'";
    };
    // In place of the table template a new repository ships.
    ASSERT_TRUE(db.Exec("delete from ostrel_dbms_object where dbms_cd = 'SQLITE' and object_type_cd = 'TABLE' and "
                        "sql_type_cd in ('CRT', 'DROP')"));
    ASSERT_TRUE(db.Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values "
                        "('SQLITE', 'TABLE', 'CRT', " + q(sheet) + ")"));
    // Create requests look for the CRT row and Drop requests for the DROP row, so one object type
    // can serve both the working sheet and the refused one.
    ASSERT_TRUE(db.Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values "
                        "('SQLITE', 'TABLE', 'DROP', " + q(hostile) + ")"));
  }
  tagDataSourceEntry repEntry;
  repEntry.m_nEntry = 1;
  repEntry.m_strName = "Repo";
  repEntry.m_strParams = rep.ConnString();
  int level = 0;
  COstrelComFcd* fcd = COstrelComFcd::Get();
  // The repository has to be connected before scripting, since ScriptAs takes its stylesheets from
  // there. The same SQLite database is then stored as the data source, so its product matches the
  // SQLITE rows inserted above.
  ASSERT_EQ(fcd->ConnectToRepository(repEntry, nullptr, level), 0);
  uint32_t n = Store(rep.ConnString(), "Scripted");
  COstrelDsPoolList* pool = fcd->AcquireDsPoolList(n, nullptr);
  ASSERT_NE(pool, nullptr);

  struct Case {
    const char* what;
    const STMTSEP* sep;
    const ENDL* endl;
    bool table;
    std::string expected;
  };
  // A semicolon is passed alone, but GO and the slash must stand on their own line, so they arrive
  // with the chosen line end in front: with LF, GO becomes "\ngo".
  const Case cases[] = {
      {"semicolon, CR/LF, no table options", &STMTSEP::SemiColon, &ENDL::CRLF, false,
       "create table T1\r\nsep=[;] base=[1] ct=[unset] pk=[unset] drop=[unset]"},
      {"GO, LF, table options", &STMTSEP::GO, &ENDL::LF, true,
       "create table T1\nsep=[\ngo] base=[1] ct=[1] pk=[2] drop=[4]"},
      {"slash", &STMTSEP::Slash, &ENDL::LF, false, "create table T1\nsep=[\n/] base=[1] ct=[unset] pk=[unset] drop=[unset]"},
  };
  for (const Case& c : cases) {
    SCRIPTAS_OPTION options(DBMSTYPE::NONE, SCRIPTAS_OPTION::BASE_INFO);
    options.m_pStmtSep = c.sep;
    options.m_pEndl = c.endl;
    // Without table options the three parameters are not passed and the sheet prints its defaults;
    // with these options they arrive as the numbers 1, 2 and 4.
    if (c.table)
      options.m_table = SCRIPTTABLE_OPTION(YESNO::Yes, SCRIPTCONSTRAINT::Inside, SCRIPTCONSTRAINT::No, YESNO::No,
                                           SCRIPTCONSTRAINT::Outside, SCRIPTCONSTRAINT::No, SCRIPTCONSTRAINT::No,
                                           YESNO::No, TableDropClause::Cascade);
    std::ostringstream out;
    EXPECT_EQ(pool->ScriptAs(out, "<t name=\"T1\"/>", OBJECTTYPE::TABLE, SCRIPTAS_TYPE::Create, options), 0) << c.what;
    EXPECT_EQ(out.str(), c.expected) << c.what;
  }

  // A stylesheet that reads a file is refused and writes nothing.
  HubCapture cap;
  std::ostringstream out;
  SCRIPTAS_OPTION options;
  EXPECT_EQ(pool->ScriptAs(out, "<t/>", OBJECTTYPE::TABLE, SCRIPTAS_TYPE::Drop, options), -1);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(cap->Has("Error encountered scripting Table as Drop")) << cap->Dump();
  // No stylesheet at all.
  EXPECT_EQ(pool->ScriptAs(out, "<t/>", OBJECTTYPE::VIEW, SCRIPTAS_TYPE::Create, options), -1);
  EXPECT_TRUE(cap->Has("Template was not found in repository for scripting View as Create")) << cap->Dump();
  fcd->ReleaseDsPoolList(pool);
}

// The dialog's window: acknowledges the start and keeps the end notice.
class AcquireDialogWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    const uint32_t message = msg.message;
    const uintptr_t wParam = msg.wParam;
    const intptr_t lParam = msg.lParam;
    if (message == CThreadAcquireDsPoolList::WM_ACQUIRE_DS_POOL_LIST_BEGIN) {
      ++begins;
      // HandlerEnd is called only if HandlerBegin accepted the message; the pair forms the
      // acknowledgement.
      if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
    } else if (message == CThreadAcquireDsPoolList::WM_ACQUIRE_DS_POOL_LIST_END) {
      ++ends;
      // The unsigned wParam goes through a signed type first, so a negative result would keep its
      // sign.
      result = static_cast<int32_t>(static_cast<intptr_t>(wParam));
      code = lParam;
    }
    return 0;
  }
  // Returns false both when no end notice came within 60 seconds and when more than one came,
  // since exactly one is allowed.
  bool WaitForEnd() {
    tlytest::ServeQueueUntil([&] { return ends != 0; }, 60s);
    return ends == 1;
  }
  int begins = 0, ends = 0;
  // 99 is none of the results expected below, so a value that was never delivered cannot pass for
  // one.
  int32_t result = 99;
  intptr_t code = 0;
};

TEST_F(ListPoolTest, BackgroundAcquisitionAndItsStop) {
  tlytest::TestServer server(ServerKind::SQLite);
  TLY_REQUIRE_SERVER(server);
  uint32_t n = Store(server.ConnString(), "Side");
  COstrelDsPoolList* pools[2] = {nullptr, nullptr};
  {
    // The dialog is declared before the acquisition that holds its address, so it is destroyed
    // after it.
    AcquireDialogWindow dialog;
    CThreadAcquireDsPoolList t(1, n, pools, &dialog, nullptr);
    ASSERT_EQ(t.AcquireDsPoolList(), 1);
    ASSERT_TRUE(dialog.WaitForEnd());
    EXPECT_EQ(dialog.result, 0);
    // The notice packs the entry number above the low 16 bits and the slot below: entry 3 with
    // slot 1 gives 196609.
    EXPECT_EQ(dialog.code, static_cast<intptr_t>((n << 16) | 1));
    EXPECT_EQ(pools[0], nullptr);
    ASSERT_NE(pools[1], nullptr);
  }
  // A stopped acquisition ends with 4096 and leaves its slot alone.
  {
    AcquireDialogWindow dialog;
    CQVThread parent([](void*) -> uint32_t { return 0; }, nullptr);
    // The stop is raised before the acquisition begins, so the outcome does not depend on timing.
    // The start itself still returns 1; the stop shows only in the end notice.
    parent.SignalStop();
    CThreadAcquireDsPoolList t(0, n, pools, &dialog, &parent);
    ASSERT_EQ(t.AcquireDsPoolList(), 1);
    ASSERT_TRUE(dialog.WaitForEnd());
    EXPECT_EQ(dialog.result, 4096);
    EXPECT_EQ(pools[0], nullptr);
  }
  // One reference is left, from the first acquisition; the stopped one took none. That reference
  // outlives the object that acquired it, so it is released here.
  EXPECT_EQ(COstrelComFcd::Get()->GetListRefCount(n), 1);
  COstrelComFcd::Get()->ReleaseDsPoolList(pools[1]);
}

}  // namespace
