// The comparison's timestamp decimals, their rounding and a side's trim mode
// of fixed-length text, changed after a data comparison and stored in the
// repository: only the pairs the change concerns are compared again, each on
// a thread of its own, over the rows already there.
#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

using tlytest::ServerKind;

// Both sides on one product. Left l: c fixed-length text, right r: c varying.
// k 1: c differs only by the blanks that pad the left value;
// k 2: t differs past the third decimal (.1234 / .1239);
// k 3: t differs at the second decimal (.12 / .13);
// k 4: the same; k 5: c differs for real. u, a second timestamp, never differs.
class DynPrecTrimTest : public DataCmpTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    // MariaDB drops the pad of fixed-length text as it reads it, unless the
    // session asks for the whole width, as the other products give it.
    const std::string suffix =
        GetParam() == ServerKind::MariaDB ? ";INITSTMT={SET SESSION sql_mode='PAD_CHAR_TO_FULL_LENGTH'}" : "";
    ASSERT_TRUE(OpenSide(0, *m_server, suffix));
    ASSERT_TRUE(OpenSide(1, *m_server, suffix));
    const char* ts = GetParam() == ServerKind::MariaDB      ? "datetime(6)"
                     : GetParam() == ServerKind::PostgreSQL ? "timestamp(6)"
                                                            : "timestamp";
    const std::string name = tlytest::UniqueName("pt_");
    m_table[0] = name + "_l", m_table[1] = name + "_r";
    const char* ctype[2] = {"char(6)", "varchar(6)"};
    const char* rows[2] = {
        "(1, '2024-01-01 10:00:00.5', 'ab    '), (2, '2024-01-01 10:00:00.1234', 'abcdef'), "
        "(3, '2024-01-01 10:00:00.12', 'abcdef'), (4, '2024-01-01 10:00:00.5', 'abcdef'), "
        "(5, '2024-01-01 10:00:00.5', 'ab    ')",
        "(1, '2024-01-01 10:00:00.5', 'ab'), (2, '2024-01-01 10:00:00.1239', 'abcdef'), "
        "(3, '2024-01-01 10:00:00.13', 'abcdef'), (4, '2024-01-01 10:00:00.5', 'abcdef'), "
        "(5, '2024-01-01 10:00:00.5', 'ac')"};
    for (int s : {0, 1}) {
      ASSERT_TRUE(
          m_db[s].Exec("create table " + m_table[s] + " (k integer, t " + ts + ", c " + ctype[s] + ", u " + ts + ")"));
      ASSERT_TRUE(m_db[s].Exec("insert into " + m_table[s] + " (k, t, c) values " + rows[s]));
      ASSERT_TRUE(m_db[s].Exec("update " + m_table[s] + " set u = '2024-01-01 00:00:00'"));
      ASSERT_TRUE(Describe(s, "select k, t, c, u from " + m_table[s] + " order by k", m_table[s], {{"k", 1}}));
    }
    // The comparison's own rows in the repository, which the writers change.
    ASSERT_TRUE(BindCmprsnRows(m_repDb, "ts_prec_decimals_inherit = 0"));
    // Bound to a node of that pair: the precision is a property of a set comparison.
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->Acquire();
    m_node->SetRsOid(0, 5);
    m_node->SetRsOid(1, 6);
    ASSERT_EQ(m_cmp->Set(m_node, 0), 0);
    m_cmp->SetNotifyWindow(&m_window);
  }
  void TearDown() override {
    if (m_cmp) {
      m_cmp->ClearNotifyWindow();
      m_cmp->Set(nullptr, 0);
    }
    if (m_node) m_node->Release(0);
    m_repDb.Disconnect();
    for (int s : {0, 1})
      if (!m_table[s].empty() && m_db[s].Connected()) m_db[s].Exec("drop table " + m_table[s]);
    DataCmpTest::TearDown();
  }
  void Compared() {
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(Counts(), "dif 4 same 1 t 2 c 2");
    m_nThreads = m_cmp->m_nThreads;
  }
  // The differing and same rows, then the rows differing in t and in c.
  std::string Counts() {
    return "dif " + std::to_string(m_cmp->GetRowSameDifCount(0)) + " same " +
           std::to_string(m_cmp->GetRowSameDifCount(1)) + " t " + std::to_string(Side(0).GetColDifCount(Col(0, "t"))) +
           " c " + std::to_string(Side(0).GetColDifCount(Col(0, "c")));
  }
  // The keys of the results that differ.
  std::string Differing() {
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i)
      if (m_cmp->GetCmpResult(i)->m_nDifCount != 0)
        out += (out.empty() ? "" : " ") + Text(0, m_cmp->GetCmpResult(i)->m_nRowID[0], "k");
    return out;
  }
  // The n-th end of a column recompare, then no recompare left running.
  bool WaitFor(size_t n) {
    const uint32_t end = COstrelCmpDyn::WM_RECOMPARE_COL_END;
    if (!tlytest::ServeQueueUntil([&] { return m_window.Count(end) >= n; }, std::chrono::seconds(30))) return false;
    auto idle = [&] { return !m_cmp->IsRecompareColRunning(); };
    for (int i = 0; i < 3000 && !idle(); ++i) tlytest::ServeQueueUntil(idle, std::chrono::milliseconds(10));
    return idle();
  }
  size_t Ends() { return m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END); }
  // After a change: the column recompares it started, each on a thread of
  // its own, have ended, and the results are as given.
  void Recompared(size_t recompares, const char* counts, const char* differing) {
    m_nEnds += recompares;
    m_nThreads += static_cast<int>(recompares);
    ASSERT_TRUE(WaitFor(m_nEnds));
    EXPECT_EQ(Ends(), m_nEnds);
    EXPECT_EQ(m_cmp->m_nThreads, m_nThreads);
    EXPECT_EQ(Counts(), counts);
    EXPECT_EQ(Differing(), differing);
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  std::string m_table[2];
  tlytest::OdbcConn m_repDb;
  NODE* m_node = nullptr;
  size_t m_nEnds = 0;  // column recompares ended so far
  int m_nThreads = 0;  // threads the comparison made so far
  cmptest::NoticeWindow m_window;
};

TEST_P(DynPrecTrimTest, DecimalsAndRoundingRecompareTheTimestampPairOnly) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  struct Step {
    const char* what;
    std::function<int32_t()> write;
    size_t recompares;  // column recompares the change starts: one per timestamp pair
    const char* counts;
    const char* differing;
  } steps[] = {
      // With every decimal counting, the rounding rule changes nothing.
      {"truncate, all decimals", [&] { return m_cmp->UpdatePropertyTsPrecDecimalsMath("TRUNC"); }, 0,
       "dif 4 same 1 t 2 c 2", "1 2 3 5"},
      {"three decimals truncated", [&] { return m_cmp->UpdatePropertyTsPrecDecimals(3, false); }, 2,
       "dif 3 same 2 t 1 c 2", "1 3 5"},
      // .1234 rounds to .123, .1239 to .124.
      {"three decimals rounded", [&] { return m_cmp->UpdatePropertyTsPrecDecimalsMath("ROUND"); }, 2,
       "dif 4 same 1 t 2 c 2", "1 2 3 5"},
      {"the same decimals again", [&] { return m_cmp->UpdatePropertyTsPrecDecimals(3, false); }, 0,
       "dif 4 same 1 t 2 c 2", "1 2 3 5"},
      {"one decimal rounded", [&] { return m_cmp->UpdatePropertyTsPrecDecimals(1, false); }, 2, "dif 2 same 3 t 0 c 2",
       "1 5"},
      {"every decimal again", [&] { return m_cmp->UpdatePropertyTsPrecDecimals(-1, false); }, 2, "dif 4 same 1 t 2 c 2",
       "1 2 3 5"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(s.write(), 0);
    ASSERT_NO_FATAL_FAILURE(Recompared(s.recompares, s.counts, s.differing));
  }
  EXPECT_EQ(tlytest::Scalar(m_repDb, "select ts_prec_decimals_math_cd from ostrel_comparison where cmprsn_oid = 12")
                .substr(0, 5),
            "ROUND");
}

TEST_P(DynPrecTrimTest, ATrimModeRecomparesTheFixedTextPairOfEitherSide) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  struct Step {
    const char* what;
    int side;
    const char* code;
    size_t recompares;
    const char* counts;
    const char* differing;
  } steps[] = {
      {"left trims all", 0, "RTRIMALL", 1, "dif 3 same 2 t 2 c 1", "2 3 5"},
      {"left again, no change", 0, "RTRIMALL", 0, "dif 3 same 2 t 2 c 1", "2 3 5"},
      // The right column is not fixed-length, but its pair has one that is:
      // compared again, to the same outcome.
      {"right trims all", 1, "RTRIMALL", 1, "dif 3 same 2 t 2 c 1", "2 3 5"},
      {"left per column", 0, "RTRIMCOL", 1, "dif 4 same 1 t 2 c 2", "1 2 3 5"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(m_cmp->UpdatePropertySQLCharRTrim(s.side, s.code), 0);
    ASSERT_NO_FATAL_FAILURE(Recompared(s.recompares, s.counts, s.differing));
  }
  EXPECT_EQ(tlytest::Scalar(m_repDb,
                            "select sql_char_rtrim_cd from ostrel_resultset_xref where rs_oid = 5 and "
                            "rs_oid_other = 6")
                .substr(0, 8),
            "RTRIMCOL");
}

TEST_P(DynPrecTrimTest, AChangeWhileTheLastOneIsStillRecomparedSupersedesIt) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  // The recompare waits for the update read lock the test holds.
  ASSERT_TRUE(Side(0).LockForUpEdit());
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimalsMath("TRUNC"), 0);
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimals(3, false), 0);
  EXPECT_TRUE(m_cmp->IsRecompareColRunning());
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimalsMath("ROUND"), 0);
  Side(0).ReleaseUpEditLock();
  ASSERT_TRUE(WaitFor(4));
  // The first ones stopped before they changed a row; their successors saw
  // the rows as they were and compared them at the rounding now in force.
  EXPECT_EQ(Ends(), 4u);
  EXPECT_EQ(Counts(), "dif 4 same 1 t 2 c 2");
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimalsMath("TRUNC"), 0);
  ASSERT_TRUE(WaitFor(6));
  EXPECT_EQ(Counts(), "dif 3 same 2 t 1 c 2");
}

TEST_P(DynPrecTrimTest, ChangesBeforeAnyResultAreTakenByTheNextComparison) {
  const int threads = m_cmp->m_nThreads;
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimalsMath("TRUNC"), 0);
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimals(3, false), 0);
  ASSERT_EQ(m_cmp->UpdatePropertySQLCharRTrim(0, "RTRIMALL"), 0);
  EXPECT_EQ(m_cmp->m_nThreads, threads) << "nothing to recompare yet";
  EXPECT_EQ(m_cmp->ApplyTsPrecChange(), 1);
  EXPECT_EQ(m_cmp->ApplySQLCharRTrimChange(0), 1);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(Counts(), "dif 2 same 3 t 1 c 1");
  EXPECT_EQ(Differing(), "3 5");
  // Captured by the comparison: asking again finds nothing changed.
  EXPECT_EQ(m_cmp->ApplyTsPrecChange(), 1);
  EXPECT_EQ(m_cmp->ApplySQLCharRTrimChange(0), 1);
  EXPECT_EQ(Ends(), 0u);
}

TEST_P(DynPrecTrimTest, ARecompareThreadThatCannotBeMadeIsReported) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimalsMath("TRUNC"), 0);
  tlytest::HubCapture hub;
  m_cmp->m_nFailThread = m_cmp->m_nThreads + 1;
  ASSERT_EQ(m_cmp->UpdatePropertyTsPrecDecimals(3, false), 0);
  std::vector<std::string> reported;
  for (const tlytest::LogRecord& r : hub.Records())
    if (r.kind == "msg") reported.push_back(r.code + " " + r.text + " / " + r.caption + " / " + r.routine);
  EXPECT_EQ(reported, std::vector<std::string>{std::string(MSGTYPE::ERR.GetCD()) +
                                               " Failed to create column recomparison thread / Create Thread / "
                                               "RecompareCols"});
  // The t pair stays as it was compared; the u pair, next, was recompared.
  ASSERT_TRUE(WaitFor(1));
  EXPECT_EQ(m_cmp->m_nThreads, m_cmp->m_nFailThread + 1);
  EXPECT_EQ(Counts(), "dif 4 same 1 t 2 c 2");
  // The precision is in force all the same: the next comparison uses it.
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(Counts(), "dif 3 same 2 t 1 c 2");
}

INSTANTIATE_TEST_SUITE_P(Servers, DynPrecTrimTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
