// A folder script over three tables chained by foreign keys (g <- p <- c):
// each table's comparison writes its work file, the script joins them parents
// first, psql runs it with stop-on-error and the comparisons made again find
// nothing to do.
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/saveas/ostreltreesyncscript.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"
#include "tlymcom/vocab/syncvocab.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

// Binary mode keeps the line ends exactly as written. A file that can't be opened gives an empty
// string rather than an error, so it shows up in the caller's text searches.
std::string FolderRunReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Side 0 is the source and side 1 the target: rows are inserted on side 0, and the scripts are
// generated for side 1 and run there. Each helper installs its own comparison, so no table works
// on the previous one's.
class FolderSyncScriptRunTest : public DataCmpTest {
 protected:
  // Compares one table and writes its pending updates into one work file.
  void CompareAndWrite(const std::string& table, const std::string& file, tagSyncScriptResult& result) {
    UseCmp(std::make_unique<DataCmp>());
    const std::string select = "select * from " + table;
    // A failed ASSERT returns from this helper alone and the test goes on, which is why the test
    // asks HasFatalFailure after its three calls.
    ASSERT_TRUE(Describe(0, select, table, {{"id", 1}}));
    ASSERT_TRUE(Describe(1, select, table, {{"id", 1}}));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
    options.m_pEndl = &ENDL::LF;
    // The combined output goes to the one file under All, and the result filled below has to
    // agree: combined set, and the path in slot 3.
    options.m_bCombined = true;
    options.m_bFolderLevel = true;
    options.m_strFile[SAVEUPDATES_SQL::All] = file;
    COstrelCmpSaveUpdatesAs writer(*m_cmp, options);
    SAVEUPDATES_AS_RUN run;
    run.m_pWriter = &writer;
    run.m_nSide = 1;
    ASSERT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
    result.table = result.sortName = table;
    result.combined = true;
    result.file[3] = file;
    // Delete takes the rows new on side 1, the other kinds those new on side 0, and the factor 0
    // then clears the update count. For c, with three rows against none, that gives 0 deletes, 3
    // inserts and 0 updates.
    for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd})
      result.count[t] = static_cast<uint64_t>(m_cmp->GetRowNewCount(t == SAVEUPDATES_SQL::Del ? 1 : 0)) *
                        (t == SAVEUPDATES_SQL::Upd ? 0 : 1);
  }
  void ExpectClean(const std::string& table) {
    UseCmp(std::make_unique<DataCmp>());
    const std::string select = "select * from " + table;
    ASSERT_TRUE(Describe(0, select, table, {{"id", 1}}));
    ASSERT_TRUE(Describe(1, select, table, {{"id", 1}}));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0) << table;
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0) << table;
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0) << table;
  }
};

TEST_F(FolderSyncScriptRunTest, ParentsFirstScriptRunsInPsqlAndLeavesNothingToDo) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  const std::string g = tlytest::UniqueName("fg"), p = tlytest::UniqueName("fp"), c = tlytest::UniqueName("fc");
  for (int s : {0, 1}) {
    // Children go first, since PostgreSQL refuses to drop a table that a foreign key still
    // references. The creates run the other way round because a reference needs its parent to
    // exist.
    for (const std::string& t : {c, p, g}) m_db[s].Exec("drop table if exists " + t);
    ASSERT_TRUE(m_db[s].Exec("create table " + g + " (id integer primary key, name varchar(20))"));
    ASSERT_TRUE(m_db[s].Exec("create table " + p + " (id integer primary key, g_id integer references " + g + "(id))"));
    ASSERT_TRUE(m_db[s].Exec("create table " + c + " (id integer primary key, p_id integer references " + p + "(id))"));
  }
  ASSERT_TRUE(m_db[0].Exec("insert into " + g + " values (1, 'it''s'), (2, 'b')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (10, 1), (20, 2)"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + c + " values (100, 10), (200, 20), (300, 10)"));

  tlytest::TempDir dir;
  // The results stand as c, g, p while the script runs g, p, c; the sections reach them by index
  // 1, 2 and 0.
  std::vector<tagSyncScriptResult> results(3);
  CompareAndWrite(c, dir.File(c + ".sql"), results[0]);
  CompareAndWrite(g, dir.File(g + ".sql"), results[1]);
  CompareAndWrite(p, dir.File(p + ".sql"), results[2]);
  ASSERT_FALSE(HasFatalFailure());

  GENSYNCSCRIPT o(DBMSTYPE::Postgres);
  o.m_pEndl = &ENDL::LF;
  o.SetOutputFolder(dir.Path());
  o.m_strOutputPath = "folder.sql";
  // The dependency order: parents before the tables that reference them.
  const std::vector<tagSyncScriptSection> order = {
      {g, &SYNCDATAOP::All, 1, false}, {p, &SYNCDATAOP::All, 2, false}, {c, &SYNCDATAOP::All, 0, false}};
  COstrelTreeSyncScript script(o);
  ASSERT_EQ(script.Write(order, results, "now"), 0);
  const std::string file = dir.File("folder.sql");
  const std::string text = FolderRunReadAll(file);
  EXPECT_NE(text.find("Generated Sync Script"), std::string::npos);
  EXPECT_NE(text.find("Total 3"), std::string::npos) << text;
  // A child's insert placed before its parent's would violate the foreign key here and give a
  // nonzero exit.
  const sqlclient::Result r = sqlclient::RunScript(right, file);
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n----\n" << text;
  for (const std::string& t : {g, p, c}) ExpectClean(t);
  // Two empty tables would also compare as equal; the count shows that rows 100, 200 and 300
  // arrived.
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + c), "3");
}

}  // namespace
