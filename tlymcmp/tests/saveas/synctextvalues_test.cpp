// Text values a sync script carries to another product with the options a
// folder script starts with (the stored defaults): line ends of every kind
// survive the target's own client, trailing blanks are kept except in a
// column whose comparison ignores them (and the script's header says which),
// and the target ends equal, value for value, to what a direct synchronise
// leaves; the comparison made again finds no difference.
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/saveas/ostreltreesyncscript.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"
#include "tlymcom/vocab/syncvocab.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

using TextSyncPair = std::tuple<ServerKind, ServerKind>;

const DBMSTYPE& DialectOf(ServerKind k) {
  return k == ServerKind::PostgreSQL ? DBMSTYPE::Postgres : k == ServerKind::MariaDB ? DBMSTYPE::MariaDB
                                                                                       : DBMSTYPE::SQLite;
}

// The bytes of a text column of one row as upper-case hexadecimal.
std::string HexOf(tlytest::OdbcConn& db, ServerKind k, const std::string& table, const char* col, int id) {
  const std::string hex = k == ServerKind::PostgreSQL ? std::string("upper(encode(convert_to(") + col + ", 'UTF8'), 'hex'))"
                                                      : std::string("hex(") + col + ")";
  return tlytest::Scalar(db, "select " + hex + " from " + table + " where id = " + std::to_string(id));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SyncTextValuesTest : public DataCmpTest, public ::testing::WithParamInterface<TextSyncPair> {
 protected:
  // A comparison of the source table with a target table; `tr` ignores
  // trailing blanks in the comparison, `t` does not.
  void Compare(const std::string& target) {
    UseCmp(std::make_unique<DataCmp>());
    ASSERT_TRUE(Describe(0, "select id, t, tr from " + m_src, m_src, {{"id", 1}}));
    ASSERT_TRUE(Describe(1, "select id, t, tr from " + target, target, {{"id", 1}}));
    for (int s : {0, 1}) SetFlag(Row(s, "tr").rtrim_ind, Row(s, "tr").rtrim_ind_ind, 1);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }
  void ExpectNoDifference(const std::string& target) {
    Compare(target);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0) << target;
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0) << target;
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0) << target;
  }
  const std::string m_src = tlytest::UniqueName("stv");
};

TEST_P(SyncTextValuesTest, ScriptKeepsLineEndsAndBlanksAsADirectSyncDoes) {
  const auto [sk, tk] = GetParam();
  tlytest::TestServer source(sk), target(tk);
  TLY_REQUIRE_SERVER(source);
  TLY_REQUIRE_SERVER(target);
  ASSERT_TRUE(Open(source, target));
  const std::string byScript = m_src, byDirect = tlytest::UniqueName("stvd");
  const std::string ddl = " (id integer not null, t varchar(40), tr varchar(40))";
  m_db[0].Exec("drop table if exists " + m_src);
  ASSERT_TRUE(m_db[0].Exec("create table " + m_src + ddl)) << m_db[0].LastError();
  ASSERT_TRUE(m_db[0].Exec("insert into " + m_src +
                           " values (1, 'a\r\nb', 'y  '), (2, '\r\nlead', 'z'), (3, 'trail\r\n', NULL), "
                           "(4, 'cr\ronly', 'q '), (5, 'lf\nonly  ', 'w'), (6, 'blanks   ', 'v  '), "
                           "(7, 'it''s\r\n''q''  ', 'u'), (8, '  ', '  '), (10, 'CR\r\r\n\nLF', 'x')"))
      << m_db[0].LastError();
  for (const std::string& t : {byScript, byDirect}) {
    m_db[1].Exec("drop table if exists " + t);
    ASSERT_TRUE(m_db[1].Exec("create table " + t + ddl)) << m_db[1].LastError();
    ASSERT_TRUE(m_db[1].Exec("insert into " + t + " values (1, 'old', 'y  '), (2, 'x', 'z'), (3, 'trail', NULL), "
                                                  "(9, 'gone\r\n', 'g ')"))
        << m_db[1].LastError();
  }

  // The script: the options a folder script starts with, one table's work
  // file joined into the folder script, run by the target's own client.
  tlytest::TempDir dir;
  tagGenSyncScriptRow row{};
  FillDefaultGenSyncScriptRow(row, -1, dir.Path(), "folder.sql");
  GENSYNCSCRIPT g(DialectOf(tk));
  LoadGenSyncScriptRow(row, tagGenSyncTargetFacts{true, true, true}, g);
  Compare(byScript);
  ASSERT_FALSE(HasFatalFailure());
  SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, g.GetDBMS(), SAVEAS_SQL_ANC::FLAG_FOLDER_LEVEL);
  static_cast<SAVEAS_SQL_BASE&>(options) = static_cast<const SAVEAS_SQL_BASE&>(g);
  options.m_bFolderLevel = true;
  options.m_bCombined = true;
  const std::string work = dir.File("item.sql");
  options.m_strFile[SAVEUPDATES_SQL::All] = work;
  COstrelCmpSaveUpdatesAs writer(*m_cmp, options);
  SAVEUPDATES_AS_RUN run;
  run.m_pWriter = &writer;
  run.m_nSide = 1;
  ASSERT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
  std::vector<tagSyncScriptResult> results(1);
  results[0].table = results[0].sortName = byScript;
  results[0].combined = true;
  results[0].file[3] = work;
  results[0].count[0] = 1, results[0].count[1] = 6, results[0].count[2] = 3;
  COstrelTreeSyncScript script(g);
  ASSERT_EQ(script.Write({{byScript, &SYNCDATAOP::All, 0, false}}, results, "now"), 0);
  const std::string file = dir.File("folder.sql");
  const std::string text = ReadFile(file);
  // The header names the column whose blanks the script removes.
  EXPECT_NE(text.find("Trailing blanks:"), std::string::npos) << text;
  EXPECT_NE(text.find("removed from tr"), std::string::npos) << text;
  const sqlclient::Result r = sqlclient::RunScript(target, file);
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n----\n" << text;

  // The direct synchronise of the same differences.
  Compare(byDirect);
  ASSERT_FALSE(HasFatalFailure());
  SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[1]);
  for (const SYNCITEM_UPDTYPE* u : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    item.SetUpdType(*u, true);
  ASSERT_EQ(m_cmp->SynchronizeItemEx(item), 0);

  // Every value of t as the source holds it, through either road; tr as the
  // source holds it, or without its trailing blanks where the script wrote it.
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    SCOPED_TRACE(id);
    const std::string want = HexOf(m_db[0], sk, m_src, "t", id);
    EXPECT_EQ(HexOf(m_db[1], tk, byScript, "t", id), want);
    EXPECT_EQ(HexOf(m_db[1], tk, byDirect, "t", id), want);
  }
  EXPECT_EQ(HexOf(m_db[1], tk, byScript, "tr", 4), "71");
  EXPECT_EQ(HexOf(m_db[1], tk, byScript, "tr", 1), "792020");  // not written: it did not differ
  EXPECT_EQ(HexOf(m_db[1], tk, byDirect, "tr", 4), "7120");
  for (const std::string& t : {byScript, byDirect}) {
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + t), "9");
    ExpectNoDifference(t);
  }
  m_cmp.reset();
  m_db[0].Exec("drop table if exists " + m_src);
  for (const std::string& t : {byScript, byDirect}) m_db[1].Exec("drop table if exists " + t);
}

std::vector<TextSyncPair> TextSyncPairs() {
  return {{ServerKind::PostgreSQL, ServerKind::SQLite}, {ServerKind::PostgreSQL, ServerKind::MariaDB},
          {ServerKind::MariaDB, ServerKind::PostgreSQL}, {ServerKind::SQLite, ServerKind::MariaDB}};
}

INSTANTIATE_TEST_SUITE_P(Products, SyncTextValuesTest, ::testing::ValuesIn(TextSyncPairs()),
                         [](const ::testing::TestParamInfo<TextSyncPair>& info) {
                           return std::string(tlytest::ServerName(std::get<0>(info.param))) + "To" +
                                  tlytest::ServerName(std::get<1>(info.param));
                         });

}  // namespace
