// The text of sync scripts on small SQLite fixtures: the exact layout of a
// combined script, rows per insert statement, the NULL pattern of inserts,
// the item limit in the title, section and file order, a stopped run, names
// that are not plain identifiers, and the options' own rules.
#include <sql.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/waitable.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

using namespace datacmp;

namespace {

// The title's creation time stands for any time.
std::string SqlMaskDate(const std::string& s) {
  return std::regex_replace(s, std::regex("-- Created on:         [^\n]*"), "-- Created on:         <now>");
}

class SqlScriptTest : public DataCmpTest {
 protected:
  // The product both sides are on.
  virtual tlytest::ServerKind Kind() const { return tlytest::ServerKind::SQLite; }
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(Kind());
    ASSERT_TRUE(Open(*m_server, *m_server));
  }
  // Left m_l and right m_r in one database; the key is id.
  void MakeTables(const std::string& cols, const std::string& left, const std::string& right,
                  const std::string& keyCol = "id") {
    ASSERT_TRUE(m_db[0].Exec("create table " + m_l + " (" + cols + ")"));
    ASSERT_TRUE(m_db[0].Exec("create table " + m_r + " (" + cols + ")"));
    if (!left.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into " + m_l + " values " + left)) << m_db[0].LastError();
    }
    if (!right.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into " + m_r + " values " + right)) << m_db[0].LastError();
    }
    ASSERT_TRUE(Describe(0, "select * from " + m_l, m_l, {{keyCol, 1}}));
    ASSERT_TRUE(Describe(1, "select * from " + m_r, m_r, {{keyCol, 1}}));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }

 public:
  // The writer's run of the comparison's updates towards r: the result.
  int32_t WriteTowardsRight(COstrelCmpSaveUpdatesAs& writer) {
    SAVEUPDATES_AS_RUN run;
    run.m_pWriter = &writer;
    run.m_nSide = 1;
    return m_cmp->GenerateSyncScriptEx(run);
  }
  static SAVEUPDATES_SQL Options() {
    SAVEUPDATES_SQL o(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
    o.m_pEndl = &ENDL::LF;
    return o;
  }
  // The script of the comparison's updates towards r, in one stream or one
  // per type (deletes, inserts, updates); the writer's result in `rc`.
  std::string Script(SAVEUPDATES_SQL o, int32_t* rc = nullptr, std::string* perType = nullptr) {
    std::ostringstream all, types[3];
    std::ostream* streams[4] = {&types[0], &types[1], &types[2], &all};
    o.SetStream(streams);
    COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
    const int32_t r = WriteTowardsRight(writer);
    if (rc) *rc = r;
    if (perType)
      for (auto& t : types) *perType += SqlMaskDate(t.str()) + "\n#\n";
    return SqlMaskDate(all.str());
  }
  std::unique_ptr<tlytest::TestServer> m_server;
  // The tables' names: plain on a database file of the test's own.
  std::string m_l = "l", m_r = "r";
};

TEST_F(SqlScriptTest, CombinedScriptLayoutIsExact) {
  MakeTables("id integer, v varchar(10)", "(1, 'a'), (2, 'x'), (4, 'it''s')", "(1, 'a'), (2, 'b'), (3, 'c')");
  SAVEUPDATES_SQL o = Options();
  o.m_bTran = true;
  o.m_nCommitInterval = 2;
  const std::string sep80 = "-- " + std::string(77, '-');
  const std::string expected =
      sep80 + "\n"
      "-- Database Name:      SQLite                                                \n"
      "-- Table:              r                                                     \n"
      "-- Insert statements:  1                                                     \n"
      "-- Update statements:  1                                                     \n"
      "-- Delete statements:  1                                                     \n"
      "-- Commit Interval:    2                                                     \n"
      "-- Trailing blanks:    kept" + std::string(50, ' ') + "\n"
      "-- Created on:         <now>\n" +
      sep80 + "\n\n" + sep80 + "\n"
      "-- Table:              r                                                     \n"
      "-- Start of Insert statements (1)                                            \n"
      "-- Commit Interval:    2                                                     \n"
      "-- Created on:         <now>\n" +
      sep80 +
      "\n\nbegin transaction;\n\n"
      "insert into r\n(id,\nv)\nvalues\n(4,\n'it''s');\n\n"
      "Commit;\n\n" +
      sep80 + "\n"
      "-- Table:              r                                                     \n"
      "-- Start of Update statements (1)                                            \n"
      "-- Commit Interval:    2                                                     \n"
      "-- Created on:         <now>\n" +
      sep80 +
      "\n\nbegin transaction;\n\n"
      "update r\nset\nv = 'x'\nwhere\nid = 2;\n\n"
      "Commit;\n\n" +
      sep80 + "\n"
      "-- Table:              r                                                     \n"
      "-- Start of Delete statements (1)                                            \n"
      "-- Commit Interval:    2                                                     \n"
      "-- Created on:         <now>\n" +
      sep80 +
      "\n\nbegin transaction;\n\n"
      "delete from r\nwhere\nid = 3;\n\n"
      "Commit;";
  int32_t rc = -2;
  EXPECT_EQ(Script(o, &rc), expected);
  EXPECT_EQ(rc, 0);
  // Every line of a title block is 80 characters in either comment style,
  // the "Created on" lines apart.
  o.m_pComment = &COMMENTSTYLE::MultiLine;
  std::istringstream lines(Script(o));
  int titleLines = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("/*", 0) != 0 || line.find("<now>") != std::string::npos) continue;
    EXPECT_EQ(line.size(), 80u) << line;
    ++titleLines;
  }
  EXPECT_GT(titleLines, 10);
}

TEST_F(SqlScriptTest, RowsPerInsertAndItemLimitShapeTheInserts) {
  MakeTables("id integer, v varchar(10)", "(1,'a'),(2,'b'),(3,'c'),(4,'d'),(5,'e'),(6,'f'),(7,'g')", "");
  SAVEUPDATES_SQL o = Options();
  o.m_bUpd[SAVEUPDATES_SQL::Del] = o.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
  struct Case {
    uint64_t perInsert;
    uint64_t limit;
    std::vector<size_t> rowsPerStmt;
    const char* start;
  } cases[] = {
      {3, SAVEAS_ANC::NO_LIMIT, {3, 3, 1}, "Start of Insert statements (7)"},
      {0, SAVEAS_ANC::NO_LIMIT, {1, 1, 1, 1, 1, 1, 1}, "Start of Insert statements (7)"},  // 0 is taken as 1
      {3, 2, {2}, "Start of Insert statements (first 2 of 7)"},
  };
  for (const Case& c : cases) {
    o.m_nRowsPerInsert = c.perInsert;
    o.SetItemLimit(c.limit);
    const std::string s = Script(o);
    EXPECT_NE(s.find(c.start), std::string::npos) << s;
    std::vector<size_t> got;
    for (size_t at = s.find("insert into"); at != std::string::npos; at = s.find("insert into", at + 1)) {
      const size_t end = s.find(';', at);
      size_t rows = 0;
      for (size_t p = s.find("\n(", s.find("values", at)); p != std::string::npos && p < end; p = s.find("\n(", p + 1))
        ++rows;
      got.push_back(rows);
    }
    EXPECT_EQ(got, c.rowsPerStmt) << s;
  }
  o.m_nRowsPerInsert = 3;
  o.SetItemLimit(SAVEAS_ANC::NO_LIMIT);
  EXPECT_NE(Script(o).find("values\n(1,\n'a'),\n(2,\n'b'),\n(3,\n'c');\n\ninsert into r"), std::string::npos);
}

TEST_F(SqlScriptTest, InsertNullsNoStartsAStatementWhenTheNullPatternChanges) {
  MakeTables("id integer, v varchar(10), w varchar(10)", "(1,'a',NULL),(2,'b',NULL),(3,NULL,'c'),(4,NULL,NULL)", "");
  SAVEUPDATES_SQL o = Options();
  o.m_bUpd[SAVEUPDATES_SQL::Del] = o.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
  o.m_nRowsPerInsert = 10;
  o.m_bOneLine = true;
  o.SetInsertNulls(INSERTNULLS::No);
  const std::string s = Script(o);
  EXPECT_NE(s.find("insert into r\n(id, v)\nvalues\n(1, 'a'),\n(2, 'b');"), std::string::npos) << s;
  EXPECT_NE(s.find("insert into r\n(id, w)\nvalues\n(3, 'c');"), std::string::npos) << s;
  EXPECT_NE(s.find("insert into r\n(id)\nvalues\n(4);"), std::string::npos) << s;
  o.SetInsertNulls(INSERTNULLS::Yes);
  EXPECT_NE(Script(o).find("(3, NULL, 'c'),\n(4, NULL, NULL);"), std::string::npos);
}

TEST_F(SqlScriptTest, SectionsAndFilesFollowTheirOrders) {
  MakeTables("id integer, v varchar(10)", "(1, 'a'), (2, 'x'), (4, 'd')", "(1, 'a'), (2, 'b'), (3, 'c')");
  SAVEUPDATES_SQL o = Options();
  const std::string all = Script(o);
  const size_t ins = all.find("Start of Insert"), upd = all.find("Start of Update"), del = all.find("Start of Delete");
  EXPECT_TRUE(ins < upd && upd < del) << all;
  // Only deletes on: no combined title, the delete section's own stands first.
  o.m_bUpd[SAVEUPDATES_SQL::Ins] = o.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
  EXPECT_EQ(Script(o).find("Delete statements:"), std::string::npos);
  EXPECT_NE(Script(o).find("Start of Delete statements (1)"), std::string::npos);

  // Separate files: each its own title with the database name; replaced only
  // by a run that succeeded.
  tlytest::TempDir dir;
  o = Options();
  o.m_bCombined = false;
  for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd})
    o.m_strFile[t] = dir.Write("f" + std::to_string(t) + ".sql", "previous");
  COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
  SAVEUPDATES_AS_RUN run;
  run.m_pWriter = &writer;
  run.m_nSide = 1;
  ASSERT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
  const char* starts[3] = {"Start of Delete statements (1)", "Start of Insert statements (1)",
                           "Start of Update statements (1)"};
  for (uint32_t t : {0u, 1u, 2u}) {
    const std::string f = dir.Read("f" + std::to_string(t) + ".sql");
    EXPECT_NE(f.find(starts[t]), std::string::npos) << f;
    EXPECT_NE(f.find("-- Database Name:      SQLite"), std::string::npos) << f;
  }
  // A missing name fails the run and leaves every file as it was.
  o.m_strFile[SAVEUPDATES_SQL::Upd].clear();
  dir.Write("f0.sql", "previous");
  COstrelCmpSaveUpdatesAs failing(*m_cmp, o);
  run.m_pWriter = &failing;
  tlytest::HubCapture hub;
  EXPECT_EQ(m_cmp->GenerateSyncScriptEx(run), -1);
  EXPECT_TRUE(hub.Has("Missing file name for stream"));
  EXPECT_EQ(dir.Read("f0.sql"), "previous");

  // Given a folder, the files left unnamed are named there after the
  // comparison and the kind of their statements; a named one keeps its name.
  NODE* node = new NODE(NODETYPE::RESULTSET);
  node->SetNodeName("a/b orders");
  m_cmp->SetNode(node);
  o.SetOutputFolder(dir.Path());
  o.m_strFile[SAVEUPDATES_SQL::Ins].clear();
  COstrelCmpSaveUpdatesAs named(*m_cmp, o);
  run.m_pWriter = &named;
  EXPECT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
  m_cmp->SetNode(nullptr);
  const char* kind = m_cmp->GetSyncID().GetLabel();
  const std::string base = "a_b orders - " + std::string(kind ? kind : "");
  EXPECT_NE(dir.Read(base + "_Inserts.sql").find(starts[1]), std::string::npos);
  EXPECT_NE(dir.Read(base + "_Updates.sql").find(starts[2]), std::string::npos);
  EXPECT_NE(dir.Read("f0.sql").find(starts[0]), std::string::npos);
}

// Stops its own run once the columns are named: the run is then under way,
// its connection taken, and stops at its first row.
class StoppingWriter : public COstrelCmpSaveUpdatesAs {
 public:
  using COstrelCmpSaveUpdatesAs::COstrelCmpSaveUpdatesAs;
  const char* SaveAsSQLGetColName(std::string& out, uint32_t side, uint32_t column) override {
    if (CQVThread* t = CQVThread::GetWorkerThread()) t->SignalStop();
    return COstrelCmpSaveUpdatesAs::SaveAsSQLGetColName(out, side, column);
  }
};

TEST_F(SqlScriptTest, AStoppedRunEndsWithTheCanceledMarkAndARollback) {
  MakeTables("id integer, v varchar(10)", "(1, 'a'), (2, 'b')", "");
  SAVEUPDATES_SQL o = Options();
  o.m_bTran = true;
  o.m_nCommitInterval = 0;
  o.m_bUpd[SAVEUPDATES_SQL::Del] = o.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
  std::ostringstream out;
  std::ostream* streams[4] = {nullptr, nullptr, nullptr, &out};
  o.SetStream(streams);
  StoppingWriter writer(*m_cmp, o);
  struct P {
    DataCmp* cmp;
    StoppingWriter* writer;
    int32_t rc;
  } p{m_cmp.get(), &writer, 0};
  CQVThread t(
      [](void* v) -> uint32_t {
        auto* q = static_cast<P*>(v);
        SAVEUPDATES_AS_RUN run;
        run.m_pWriter = q->writer;
        run.m_nSide = 1;
        q->rc = q->cmp->GenerateSyncScriptEx(run);
        return 0;
      },
      &p, nullptr, 0);
  ASSERT_TRUE(CreateThreadSuspend(&t));
  t.Resume();
  t.Join();
  EXPECT_EQ(p.rc, 4096);
  const std::string text = out.str();
  EXPECT_NE(text.find("-- Commit Interval:    All"), std::string::npos) << text;
  const std::string tail = "begin transaction;\n\n-- Task was canceled by user\n\nRollback;";
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail) << text;
}

TEST_F(SqlScriptTest, NamesThatAreNotPlainIdentifiersAreQuotedAndTheScriptRuns) {
  // Column names with a blank, a quote, a separator and a keyword; values
  // that look like SQL.
  MakeTables("\"id\" integer, \"a b\" varchar(20), \"x\"\"y\" varchar(20), \"semi;colon\" varchar(20), "
             "\"select\" varchar(20)",
             "(1, 'x''); drop table l; --', '\\', '\"', '--'), (2, '', NULL, '/*', '*/')", "(2, 'old', 'o', 'o', 'o')");
  for (const QUOTEIDENTIFIER* q : {&QUOTEIDENTIFIER::No, &QUOTEIDENTIFIER::IfNecessary, &QUOTEIDENTIFIER::Yes}) {
    SCOPED_TRACE(q->GetCD());
    SAVEUPDATES_SQL o = Options();
    o.m_pQuote = q;
    int32_t rc = -2;
    const std::string s = Script(o, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_NE(s.find("\"a b\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"x\"\"y\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"semi;colon\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"select\""), std::string::npos) << s;
  }
  // Run into a copy of r, so that the comparison's own table stays as it is.
  tlytest::TempDir dir;
  SAVEUPDATES_SQL o = Options();
  o.m_pQuote = &QUOTEIDENTIFIER::No;
  o.m_strFile[SAVEUPDATES_SQL::All] = dir.File("all.sql");
  COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
  ASSERT_EQ(WriteTowardsRight(writer), 0);
  const sqlclient::Result r = sqlclient::RunScript(*m_server, dir.File("all.sql"));
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n" << dir.Read("all.sql");
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from l"), "2");
}

TEST(SqlOptionsTest, CommitIntervalSeparatorAndUpdateTypes) {
  SAVEUPDATES_SQL o(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
  struct Case {
    const DBMSTYPE* dbms;
    bool tran;
    int64_t interval;
    uint64_t expected;
  } cases[] = {
      {&DBMSTYPE::Access16, true, -1, 1},  {&DBMSTYPE::GENERIC, true, -1, 100}, {&DBMSTYPE::GENERIC, false, 5, 0},
      {&DBMSTYPE::GENERIC, true, 0, 0},    {&DBMSTYPE::GENERIC, true, 7, 7},
  };
  for (const Case& c : cases) {
    o.m_pDBMS = c.dbms;
    o.m_bTran = c.tran;
    o.m_nCommitInterval = c.interval;
    EXPECT_EQ(o.GetEffectiveCommitInterval(), c.expected) << c.dbms->GetCD() << " " << c.interval;
  }
  o.m_pEndl = &ENDL::CRLF;
  EXPECT_EQ(o.GetSEP(), "\r\n");
  o.m_bOneLine = true;
  EXPECT_EQ(o.GetSEP(), " ");
  const bool onlyDeletes[3] = {true, false, false};
  o.SetUpdType(onlyDeletes);
  EXPECT_EQ(o.GetUpdTypeCount(), 1u);

  // Items, format and update types do not matter to a preview's text.
  SAVEAS_SQL a({1, 2}, {0}, {0}, SAVEAS_FORMAT::SQLInsert, DBMSTYPE::GENERIC);
  SAVEAS_SQL b({3}, {1}, {0}, SAVEAS_FORMAT::SQLDelete, DBMSTYPE::GENERIC);
  b.SetUpdType(onlyDeletes);
  EXPECT_FALSE(a.IsModifiedForPreview(b));
  b.m_nRowsPerInsert = 3;
  EXPECT_TRUE(a.IsModifiedForPreview(b));

  // Combined per-type options only when two or more types share the output.
  SAVEUPDATES_SQL u(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
  SAVEAS_SQL s({}, {}, {}, SAVEAS_FORMAT::SQLInsert, DBMSTYPE::GENERIC);
  u.SetupTypeOptions(s, SAVEUPDATES_SQL::Ins);
  EXPECT_TRUE(s.IsCombinedMultiUpdType());
  u.SetUpdType(onlyDeletes);
  u.SetupTypeOptions(s, SAVEUPDATES_SQL::Ins);
  EXPECT_FALSE(s.IsCombinedMultiUpdType());
  EXPECT_EQ(u.GetOutputUpdType(), SAVEUPDATES_SQL::All);
  u.m_bCombined = false;
  EXPECT_EQ(u.GetOutputUpdType(), SAVEUPDATES_SQL::Del);
}

TEST(SqlOptionsTest, LiteralFormsByTypeAndProduct) {
  struct Case {
    int16_t type;
    const DBMSTYPE* dbms;
    const char* prefix;
    const char* suffix;
    bool number;
  } cases[] = {
      {SQL_INTEGER, &DBMSTYPE::GENERIC, "", "", true},
      {SQL_DECIMAL, &DBMSTYPE::Postgres, "", "", true},
      {SQL_VARCHAR, &DBMSTYPE::Postgres, "'", "'", false},
      {SQL_TYPE_TIMESTAMP, &DBMSTYPE::Postgres, "'", "'", false},
      {SQL_BIT, &DBMSTYPE::Postgres, "'", "'", false},
      {SQL_VARBINARY, &DBMSTYPE::Postgres, "'\\x", "'", false},
      {SQL_LONGVARBINARY, &DBMSTYPE::MariaDB, "X'", "'", false},
      {SQL_BINARY, &DBMSTYPE::SQLite, "X'", "'", false},
      // A type of unknown form is quoted and escaped as text.
      {-370, &DBMSTYPE::Postgres, "'", "'", false},
      {12345, &DBMSTYPE::GENERIC, "'", "'", false},
  };
  for (const Case& c : cases) {
    tagLiteralDelim d = IOstrelSaveAsSQL::GetLiteralDelim(c.type, *c.dbms, DTMLITERAL::DBMS);
    EXPECT_EQ(d.m_strPrefix, c.prefix) << c.type;
    EXPECT_EQ(d.m_strSuffix, c.suffix) << c.type;
    EXPECT_EQ(d.m_bNumber, c.number) << c.type;
  }
}

TEST_F(SqlScriptTest, AScriptWrittenOnTheSaveAsThreadRunsAndTellsWhatItWrote) {
  MakeTables("id integer, v varchar(10)", "(1, 'a'), (2, 'x'), (4, 'd')", "(1, 'a'), (2, 'b'), (3, 'c')");
  tlytest::TempDir dir;
  SAVEUPDATES_SQL o = Options();
  o.m_strFile[SAVEUPDATES_SQL::All] = dir.File("first.sql");
  COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
  SAVEUPDATES_AS_RUN run;
  run.m_pWriter = &writer;
  run.m_nSide = 1;
  ASSERT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
  const SAVEUPDATES_SQL& last = *writer.LastRun();
  for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd, SAVEUPDATES_SQL::All})
    EXPECT_TRUE(last.HasProcessedItemID(t)) << t;
  EXPECT_EQ(last.GetEffectiveUpdType(), SAVEUPDATES_SQL::All);

  // The same rows again on the writer's save-as thread, into a file of its
  // own; the writer takes a connection of the target for the names itself.
  SAVEUPDATES_SQL copy(last);
  for (uint32_t k = 0; k < 3; ++k) copy.m_vRows[k] = run.m_vRows[k];
  copy.m_strFile[SAVEUPDATES_SQL::All] = dir.File("thread.sql");
  ASSERT_EQ(writer.SaveUpdatesAsThread(copy), 0);
  writer.StopSaveAsWait(false);
  EXPECT_FALSE(writer.IsSaveAsRunning());
  const sqlclient::Result r = sqlclient::RunScript(*m_server, dir.File("thread.sql"));
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n" << dir.Read("thread.sql");
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
}

TEST(SaveUpdatesSqlOptions, FileNamesFollowTheTypesThatAreOn) {
  using S = SAVEUPDATES_SQL;
  struct Case {
    bool combined;
    bool on[3];  // delete, insert, update
    std::vector<uint32_t> operation;
    std::vector<uint32_t> files;
    uint32_t effective;
  };
  const Case cases[] = {
      {true, {true, true, true}, {S::Ins, S::Upd, S::Del}, {S::All}, S::All},
      {false, {true, true, true}, {S::Ins, S::Upd, S::Del}, {S::Ins, S::Upd, S::Del}, S::All},
      {false, {false, true, true}, {S::Ins, S::Upd}, {S::Ins, S::Upd}, S::All},
      {false, {true, false, false}, {S::Ins, S::Upd}, {}, S::Del},
      {false, {false, false, true}, {S::Del}, {}, S::Upd},
      {false, {false, false, false}, {S::Ins, S::Upd, S::Del}, {}, S::All},
  };
  for (const Case& c : cases) {
    S o(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
    o.m_bCombined = c.combined;
    o.SetUpdType(c.on);
    std::vector<uint32_t> files;
    o.GetFileNameUpdTypes(c.operation, files, o);
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(o.GetEffectiveUpdType(), c.effective);
    // The plain form names the files in the order delete, insert, update.
    o.GetFileNameUpdTypes(files, o);
    std::vector<uint32_t> plain;
    if (c.combined)
      plain = {S::All};
    else
      for (uint32_t t : {S::Del, S::Ins, S::Upd})
        if (c.on[t]) plain.push_back(t);
    EXPECT_EQ(files, plain);
    EXPECT_FALSE(o.HasProcessedItemID());
  }
}

// The target's foreign-key engine as the sync script sees it: the statement
// that drops r's self reference before the data and the one that adds it
// back after.
class SelfRefEngine : public COstrelScriptAs {
 public:
  explicit SelfRefEngine(std::string table) : m_table(std::move(table)) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  std::string GetScriptText(const SCRIPTAS_TYPE& kind) const override {
    return kind.IsRestore() ? "alter table " + m_table + " add constraint r_p_fk foreign key (p) references " +
                                  m_table + " (id);"
                            : "alter table " + m_table + " drop constraint r_p_fk;";
  }

 private:
  std::string m_table;
};

class SelfRefScriptTest : public SqlScriptTest {
 protected:
  tlytest::ServerKind Kind() const override { return tlytest::ServerKind::PostgreSQL; }
  // The server is shared with tests running at the same time in other
  // processes: the tables are named for this test alone.
  void SetUp() override {
    m_l = tlytest::UniqueName("l_");
    m_r = tlytest::UniqueName("r_");
    SqlScriptTest::SetUp();
  }
  void TearDown() override {
    m_db[0].Exec("drop table if exists " + m_l);
    m_db[0].Exec("drop table if exists " + m_r);
    SqlScriptTest::TearDown();
  }
};

TEST_F(SelfRefScriptTest, TheSelfReferenceIsBrokenAroundTheDataAndRestoredAfter) {
  // Row 1 refers to row 2, which comes after it: with the reference in force
  // the first insert fails.
  MakeTables("id integer primary key, p integer", "(1, 2), (2, NULL)", "");
  ASSERT_TRUE(m_db[0].Exec("alter table " + m_r + " add constraint r_p_fk foreign key (p) references " + m_r + " (id)"));
  SelfRefEngine engine(m_r);
  for (bool combined : {true, false}) {
    SCOPED_TRACE(combined ? "combined" : "inserts alone");
    ASSERT_TRUE(m_db[0].Exec("delete from " + m_r));
    tlytest::TempDir dir;
    SAVEUPDATES_SQL o = Options();
    if (!combined) o.m_bUpd[SAVEUPDATES_SQL::Del] = o.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
    o.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
    o.SetScriptAs(&engine);
    ASSERT_TRUE(o.IsSelfRefScriptApplicable());
    o.m_strFile[SAVEUPDATES_SQL::All] = dir.File("all.sql");
    COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
    ASSERT_EQ(WriteTowardsRight(writer), 0);
    const std::string script = dir.Read("all.sql");
    const size_t brk = script.find("-- Break self reference"), drop = script.find("drop constraint r_p_fk"),
                 ins = script.find("insert into"), restore = script.find("-- Restore self reference"),
                 add = script.find("add constraint r_p_fk");
    ASSERT_NE(brk, std::string::npos) << script;
    EXPECT_TRUE(brk < drop && drop < ins && ins < restore && restore < add) << script;
    // Each once, however many types the output holds.
    EXPECT_EQ(script.find("-- Break self reference", brk + 1), std::string::npos) << script;
    EXPECT_EQ(script.find("-- Restore self reference", restore + 1), std::string::npos) << script;
    const sqlclient::Result r = sqlclient::RunScript(*m_server, dir.File("all.sql"));
    ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n" << script;
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + m_r), "2");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from pg_constraint where conname = 'r_p_fk' and conrelid = '" + m_r + "'::regclass"), "1");
  }
  // Without the engine the options ask for nothing and the script fails on
  // the reference, as the target says.
  ASSERT_TRUE(m_db[0].Exec("delete from " + m_r));
  tlytest::TempDir dir;
  SAVEUPDATES_SQL o = Options();
  o.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
  EXPECT_FALSE(o.IsSelfRefScriptApplicable());
  o.m_strFile[SAVEUPDATES_SQL::All] = dir.File("plain.sql");
  COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
  ASSERT_EQ(WriteTowardsRight(writer), 0);
  EXPECT_EQ(dir.Read("plain.sql").find("self reference"), std::string::npos);
  EXPECT_NE(sqlclient::RunScript(*m_server, dir.File("plain.sql")).m_nExit, 0);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + m_r), "0");
}

TEST_F(SelfRefScriptTest, InsertsWrittenOnTheSaveAsThreadRunAndTheColumnsAreKnownByKind) {
  MakeTables("id integer generated by default as identity primary key, v varchar(10), n integer",
             "(1, 'a''b', 1), (2, '<&>', NULL)", "");
  tlytest::TempDir dir;
  SAVEUPDATES_SQL o = Options();
  o.m_bUpd[SAVEUPDATES_SQL::Del] = o.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
  o.m_strFile[SAVEUPDATES_SQL::All] = dir.File("first.sql");
  COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
  SAVEUPDATES_AS_RUN run;
  run.m_pWriter = &writer;
  run.m_nSide = 1;
  ASSERT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
  SAVEUPDATES_SQL last(*writer.LastRun());
  ASSERT_EQ(last.m_vInsertCols, (std::vector<uint32_t>{0, 1, 2}));
  // The data objects describe text as narrow whatever the driver's width,
  // so no column here counts as one of national characters, on either side.
  EXPECT_FALSE(writer.HasUnicodeCol({0, 1, 2}, 1));
  EXPECT_FALSE(writer.HasUnicodeColX({0, 1, 2}, 1));
  EXPECT_EQ(writer.GetIdentityColIndex({2, 1, 0}, 1), 2u);
  EXPECT_EQ(writer.GetIdentityColIndex({2, 1}, 1), 0xFFFFFFFFu);
  EXPECT_TRUE(writer.HasIdentityCol({2, 1, 0}, 1));
  EXPECT_EQ(writer.GetIdentityCol({2, 1, 0}, 1), 0u);
  EXPECT_FALSE(writer.HasIdentityCol({1}, 1));
  EXPECT_EQ(writer.GetIdentityCol({1, 2}, 1), 0xFFFFFFFFu);

  // The insert statements alone, into a file of their own on the writer's
  // save-as thread.
  last.m_vRows[SAVEUPDATES_SQL::Ins] = run.m_vRows[SAVEUPDATES_SQL::Ins];
  SAVEAS_SQL s(last, SAVEUPDATES_INSERTS{});
  EXPECT_TRUE(last.m_vRows[SAVEUPDATES_SQL::Ins].empty());  // lent to the run
  ASSERT_EQ(s.m_vItems.size(), 2u);
  EXPECT_EQ(s.GetValueSide(), 0u);
  std::vector<tagLiteralDelim> delim;
  ASSERT_EQ(writer.GetColDelimiters(delim, s.m_vColumns, s), 3u);
  EXPECT_EQ(delim[1].m_strPrefix, "'");
  EXPECT_TRUE(delim[0].m_strPrefix.empty());
  ASSERT_EQ(writer.SaveAsSQLThread(dir.File("ins.sql"), s), 0);
  writer.StopSaveAsWait(false);
  const std::string script = dir.Read("ins.sql");
  EXPECT_NE(script.find("'a''b'"), std::string::npos) << script;
  const sqlclient::Result r = sqlclient::RunScript(*m_server, dir.File("ins.sql"));
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n" << script;
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select v from " + m_r + " where id = 2"), "<&>");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + m_r + " where n is null"), "1");
}

}  // namespace

// An inline run writes its statements as the rows come and ends its outputs
// only when the comparison is done: the conclusion closes each type's
// transaction, restores what the opening broke and writes each footer. The
// finished script brings the target level with the source.
TEST_F(SelfRefScriptTest, AnInlineScriptEndsWithEachTypesFooterAndRestoresTheSelfReference) {
  // Row 1 refers to row 3, inserted after it; row 2 differs; row 9 is the
  // target's alone.
  MakeTables("id integer primary key, p integer, v varchar(10)", "(1, 3, 'a'), (2, NULL, 'x'), (3, NULL, 'c')",
             "(2, NULL, 'b'), (9, NULL, 'z')");
  ASSERT_TRUE(m_db[0].Exec("alter table " + m_r + " add constraint r_p_fk foreign key (p) references " + m_r + " (id)"));
  SelfRefEngine engine(m_r);
  for (bool combined : {true, false}) {
    SCOPED_TRACE(combined ? "combined" : "one output per type");
    ASSERT_TRUE(m_db[0].Exec("delete from " + m_r));
    ASSERT_TRUE(m_db[0].Exec("insert into " + m_r + " values (2, NULL, 'b'), (9, NULL, 'z')"));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    SAVEUPDATES_SQL o = Options();
    o.SetInline(true);
    o.m_bCombined = combined;
    o.m_bTran = true;
    o.m_nCommitInterval = 0;
    o.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
    o.SetScriptAs(&engine);
    std::ostringstream all, types[3];
    std::ostream* streams[4] = {&types[0], &types[1], &types[2], &all};
    o.SetStream(streams);
    COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
    ASSERT_EQ(WriteTowardsRight(writer), 0);
    // Nothing ends before the conclusion: no restore, no footer.
    const std::string before = all.str() + types[0].str() + types[1].str() + types[2].str();
    EXPECT_EQ(before.find("add constraint"), std::string::npos) << before;
    EXPECT_EQ(before.find("-- End of"), std::string::npos) << before;
    SAVEUPDATES_SQL last(*writer.LastRun());
    ASSERT_EQ(writer.ConcludeSaveUpdatesAs(last, 0), 0);

    const std::string sep80 = "-- " + std::string(77, '-');
    auto footer = [&](const char* what, int n) {
      const std::string end = "-- End of " + std::string(what) + " (" + std::to_string(n) + ")";
      return "\n" + sep80 + "\n-- Table:              " + m_r + std::string(54 - m_r.size(), ' ') + "\n" + end +
             std::string(77 - end.size(), ' ') + "\n" + sep80;
    };
    // Types in the order of the conclusion: deletes, inserts, updates.
    const std::string parts[3] = {combined ? all.str() : types[0].str(), combined ? all.str() : types[1].str(),
                                  combined ? all.str() : types[2].str()};
    const char* what[3] = {"Delete statements", "Insert statements", "Update statements"};
    const int counts[3] = {1, 2, 1};
    for (int t = 0; t < 3; ++t) {
      const size_t at = parts[t].find(footer(what[t], counts[t]));
      ASSERT_NE(at, std::string::npos) << footer(what[t], counts[t]) << "\n---\n" << parts[t];
      // Each type's transaction is committed before its footer.
      EXPECT_LT(parts[t].rfind("Commit;", at), at) << parts[t];
    }
    // A combined output breaks and restores once, the restore after every
    // data statement; with an output per type the inserts carry their own.
    const std::string& ins = parts[1];
    const size_t drop = ins.find("drop constraint r_p_fk"), add = ins.find("add constraint r_p_fk");
    ASSERT_NE(add, std::string::npos) << ins;
    EXPECT_EQ(ins.find("add constraint r_p_fk", add + 1), std::string::npos) << ins;
    EXPECT_LT(drop, ins.find("insert into")) << ins;
    EXPECT_GT(add, ins.rfind("insert into")) << ins;
    if (combined) {
      EXPECT_GT(add, ins.rfind("delete from")) << ins;
      EXPECT_GT(add, ins.rfind("update ")) << ins;
    }

    // Run as the target's client runs it, in the order of the sections.
    tlytest::TempDir dir;
    std::vector<std::string> files;
    if (combined) {
      files.push_back(dir.Write("all.sql", all.str()));
    } else {
      for (int t : {1, 2, 0}) files.push_back(dir.Write("t" + std::to_string(t) + ".sql", types[t].str()));
    }
    for (const std::string& f : files) {
      const sqlclient::Result r = sqlclient::RunScript(*m_server, f);
      ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n" << dir.Read(f.substr(f.rfind('/') + 1));
    }
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from pg_constraint where conname = 'r_p_fk' and conrelid = '" + m_r + "'::regclass"), "1");
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  }
}

// A preview is made again exactly when a changed setting changes the script
// it shows: each change below is checked against the scripts of one real
// comparison written with and without it.
TEST_F(SqlScriptTest, APreviewCountsAsChangedWhenTheChangeShowsInTheScript) {
  MakeTables("id integer, v varchar(10)", "(1, 'a'), (2, 'x'), (4, 'd'), (5, 'e')", "(1, 'a'), (2, 'b'), (3, 'c')");
  const SAVEUPDATES_SQL base = Options();
  struct Case {
    const char* what;
    void (*change)(SAVEUPDATES_SQL&);
    bool modified;
  } cases[] = {
      {"comment style", [](SAVEUPDATES_SQL& o) { o.m_pComment = &COMMENTSTYLE::MultiLine; }, true},
      {"transactions", [](SAVEUPDATES_SQL& o) { o.m_bTran = true; }, true},
      {"rows per insert", [](SAVEUPDATES_SQL& o) { o.m_nRowsPerInsert = 2; }, true},
      {"one line per statement", [](SAVEUPDATES_SQL& o) { o.m_bOneLine = true; }, true},
      {"deletes off", [](SAVEUPDATES_SQL& o) { o.m_bUpd[SAVEUPDATES_SQL::Del] = false; }, true},
      {"file names", [](SAVEUPDATES_SQL& o) { o.m_strFile[SAVEUPDATES_SQL::All] = "elsewhere.sql"; }, false},
      {"sorted row ids", [](SAVEUPDATES_SQL& o) { o.m_bSort = true; }, false},
  };
  const std::string before = Script(base);
  for (const Case& c : cases) {
    SAVEUPDATES_SQL changed = base;
    c.change(changed);
    EXPECT_EQ(changed.IsModifiedForPreview(base), c.modified) << c.what;
    EXPECT_EQ(base.IsModifiedForPreview(changed), c.modified) << c.what;
    changed.m_strFile[SAVEUPDATES_SQL::All].clear();
    EXPECT_EQ(Script(changed) != before, c.modified) << c.what;
  }
  // Options that write nothing but inserts ignore a changed where-clause key.
  SAVEUPDATES_SQL inserts = base;
  inserts.m_bUpd[SAVEUPDATES_SQL::Del] = inserts.m_bUpd[SAVEUPDATES_SQL::Upd] = false;
  SAVEUPDATES_SQL otherKey = inserts;
  otherKey.m_pWclKey = &UPD_WCL_KEY::PK;
  EXPECT_FALSE(otherKey.IsModifiedForPreview(inserts));
  EXPECT_EQ(Script(otherKey), Script(inserts));
}

// The bound on writers at once: options that bring one are held by it (a
// writer waits for a free place, and a stop while it waits ends the run with
// nothing written); without one the comparison's own maximum write threads
// make it, and no setting makes none.
TEST_F(SqlScriptTest, TheWriteThreadsBoundHoldsTheWriterUntilAPlaceIsFree) {
  MakeTables("id integer, v varchar(10)", "(1, 'a'), (2, 'x'), (4, 'y')", "(1, 'a'), (2, 'b'), (3, 'c')");
  const std::string unbounded = Script(Options());
  ASSERT_NE(unbounded.find("insert into r"), std::string::npos) << unbounded;

  struct P {
    SqlScriptTest* test;
    COstrelCmpSaveUpdatesAs* writer;
    std::atomic<int32_t> rc{-99};
  };
  auto run = [](void* v) -> uint32_t {
    auto* p = static_cast<P*>(v);
    p->rc = p->test->WriteTowardsRight(*p->writer);
    return 0;
  };
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped while it waits" : "the place given back");
    auto* bound = new plt::Semaphore(1, 1);
    SAVEUPDATES_SQL o = Options();
    o.SetSemaphore(bound);
    ASSERT_EQ(bound->Wait(0), 0u) << "the test takes the one place";
    std::ostringstream all, types[3];
    std::ostream* streams[4] = {&types[0], &types[1], &types[2], &all};
    o.SetStream(streams);
    COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
    P p{this, &writer};
    CQVThread t(run, &p, nullptr, 0);
    ASSERT_TRUE(CreateThreadSuspend(&t));
    t.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(p.rc.load(), -99) << "the writer waits for a place";
    if (stop)
      t.SignalStop();
    else
      bound->Release(1);
    t.Join();
    if (stop) {
      EXPECT_EQ(p.rc.load(), 4096);
      EXPECT_EQ(all.str().find("insert into r"), std::string::npos) << all.str();
      bound->Release(1);
    } else {
      EXPECT_EQ(p.rc.load(), 0);
      EXPECT_EQ(SqlMaskDate(all.str()), unbounded);
    }
    ASSERT_NE(writer.LastRun(), nullptr);
    EXPECT_EQ(writer.LastRun()->GetSemaphore(), bound) << "the options' own bound, not one of its own";
    EXPECT_EQ(bound->Wait(0), 0u) << "every writer gave its place back";
    bound->Release(1);
  }

  // No bound brought: none without a setting, one of the setting's size
  // with it (the writer's last run holds it, checked while it lives).
  auto ownBound = [&](const std::function<void(plt::Semaphore*)>& check) {
    SAVEUPDATES_SQL o = Options();
    std::ostringstream all;
    std::ostream* streams[4] = {nullptr, nullptr, nullptr, &all};
    o.SetStream(streams);
    COstrelCmpSaveUpdatesAs writer(*m_cmp, o);
    ASSERT_EQ(WriteTowardsRight(writer), 0);
    EXPECT_EQ(SqlMaskDate(all.str()), unbounded);
    ASSERT_NE(writer.LastRun(), nullptr);
    check(writer.LastRun()->GetSemaphore());
  };
  ownBound([](plt::Semaphore* made) { EXPECT_EQ(made, nullptr); });
  tlytest::OdbcConn rep;
  ASSERT_TRUE(BindCmprsnRows(rep));
  ASSERT_EQ(m_cmp->UpdatePropertyMaxWriteThreadCount(1, 2, false), 0);
  ownBound([](plt::Semaphore* made) {
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Wait(0), 0u);
    EXPECT_EQ(made->Wait(0), 0u);
    EXPECT_NE(made->Wait(0), 0u) << "two places, as the setting says";
    made->Release(2);
  });
}
