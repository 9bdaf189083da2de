// Column settings edited after a data comparison: one pair recompared on its
// own thread over the existing results, superseded recompares, key changes
// left to the caller, settings applied when there is nothing to recompare,
// and counting unique differences switched on and off.
#include <future>
#include <thread>

#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

constexpr uint64_t kItemA = 1, kItemB = 2, kItemC = 3;  // settings entries in select order

// l and r on SQLite: row 1 same, row 2 differs in a only (case), row 3 in a and b.
class DynCpEditTest : public DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server, *m_server));
    ASSERT_TRUE(m_db[0].Exec("create table l (k integer, a varchar(10), b integer, c integer)"));
    ASSERT_TRUE(m_db[0].Exec("create table r (k integer, a varchar(10), b integer, c integer)"));
    ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 'x', 1, 0), (2, 'y', 2, 0), (3, 'z', 3, 0)"));
    ASSERT_TRUE(m_db[0].Exec("insert into r values (1, 'x', 1, 0), (2, 'Y', 2, 0), (3, 'q', 4, 0)"));
    ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k", 1}}));
    ASSERT_TRUE(Describe(1, "select * from r", "r", {{"k", 1}}));
    m_cmp->SetNotifyWindow(&m_window);
  }
  void TearDown() override {
    if (m_cmp) m_cmp->ClearNotifyWindow();
    DataCmpTest::TearDown();
  }
  void Compared() {
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 2);
    ASSERT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  }
  void SetCompare(const char* col, bool on) {
    for (int s : {0, 1}) Row(s, col).cmp_ind = on ? 1 : 0, Row(s, col).cmp_ind_ind = 2;
  }
  // The n-th notice, then the threads' leaving the registries, which
  // posts nothing: that is checked again every few milliseconds.
  bool WaitFor(uint32_t message, size_t n) {
    if (!tlytest::ServeQueueUntil([&] { return m_window.Count(message) >= n; }, std::chrono::seconds(30)))
      return false;
    auto idle = [&] { return !m_cmp->IsRecompareColRunning() && !m_cmp->IsCountUniqueDifRunning(); };
    for (int i = 0; i < 3000 && !idle(); ++i) tlytest::ServeQueueUntil(idle, std::chrono::milliseconds(10));
    return idle();
  }
  std::vector<uintptr_t> WParams(uint32_t message) {
    std::vector<uintptr_t> out;
    for (auto& [m, w] : m_window.Got())
      if (m == message) out.push_back(w);
    return out;
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  cmptest::NoticeWindow m_window;
};

TEST_F(DynCpEditTest, CompareOffAndOnMovesRowsThroughOneRecompareEach) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  const uint16_t withDif = m_cmp->GetColSameDifCount(0), same = m_cmp->GetColSameDifCount(1);
  const int threads = m_cmp->m_nThreads;

  SetCompare("a", false);
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 1));
  EXPECT_EQ(m_cmp->m_nThreads, threads + 1);
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END), std::vector<uintptr_t>{COstrelCmpDyn::RECOMPARE_NOT_COMPARED});
  // Row 2 differed only in a; row 3 still differs in b.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
  EXPECT_EQ(m_cmp->GetColSameDifCount(0), withDif - 1);
  EXPECT_EQ(m_cmp->GetColSameDifCount(1), same);  // a column no longer compared is not counted as same
  EXPECT_EQ(Side(0).GetColDifCount(Col(0, "a")), 0u);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(1), 0);

  SetCompare("a", true);
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 2));
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END),
            (std::vector<uintptr_t>{COstrelCmpDyn::RECOMPARE_NOT_COMPARED, COstrelCmpDyn::RECOMPARE_NEWLY_COMPARED}));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  EXPECT_EQ(m_cmp->GetColSameDifCount(0), withDif);
  EXPECT_EQ(m_cmp->GetColSameDifCount(1), same);  // not lowered for the newly compared column
  EXPECT_EQ(Side(0).GetColDifCount(Col(0, "a")), 2u);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(2), 2);
}

TEST_F(DynCpEditTest, CaseChangeRecomparesOnlyThatPair) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  // The results' locks are made as results are changed, not before.
  EXPECT_EQ(m_cmp->GetItemLocks().GetInitializedCount(), 0u);
  for (int s : {0, 1}) Row(s, "a").case_sensitive_ind = 0;
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 1));
  // Only the result whose difference went was locked: one stripe made.
  EXPECT_EQ(m_cmp->GetItemLocks().GetInitializedCount(), 1u);
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END), std::vector<uintptr_t>{0});
  EXPECT_EQ(Side(0).GetColDifCount(Col(0, "a")), 1u);  // x/X now same, z/q still differs
  EXPECT_EQ(Side(0).GetColDifCount(Col(0, "b")), 1u);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
}

TEST_F(DynCpEditTest, ASecondEditWaitsForTheRecompareItSupersedes) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  const uint16_t withDif = m_cmp->GetColSameDifCount(0), same = m_cmp->GetColSameDifCount(1);
  // The recompare waits for the update read lock the test holds.
  ASSERT_TRUE(Side(0).LockForUpEdit());
  SetCompare("a", false);
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  SetCompare("a", true);
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  EXPECT_TRUE(m_cmp->IsRecompareColRunning());
  Side(0).ReleaseUpEditLock();
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 2));
  // The first was stopped before it changed a row: its successor finds the
  // rows as they were, and one notice comes from each thread, first to last.
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END),
            (std::vector<uintptr_t>{COstrelCmpDyn::RECOMPARE_NOT_COMPARED, COstrelCmpDyn::RECOMPARE_NEWLY_COMPARED}));
  EXPECT_FALSE(m_cmp->IsRecompareColRunning());
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  EXPECT_EQ(m_cmp->GetColSameDifCount(0), withDif);
  EXPECT_EQ(m_cmp->GetColSameDifCount(1), same);
}

TEST_F(DynCpEditTest, EditsThatStartNoRecompare) {
  // Before any result the stores take the new settings at once, so the
  // next comparison runs on them.
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  SetCompare("a", false);
  EXPECT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 1);
  EXPECT_FALSE(Side(0).GetResultSetCp(Col(0, "a")).m_bCompare);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);  // only row 3, by b
  const int threads = m_cmp->m_nThreads;

  // A key-sequence change only: the caller re-sorts and recompares.
  for (int s : {0, 1}) Row(s, "b").key_seq = 2, Row(s, "b").key_seq_ind = 2;
  EXPECT_EQ(m_cmp->ApplyCpEdit(kItemB, 0), 1);
  EXPECT_TRUE(m_cmp->IsRecomparePending());
  // A change that does not alter what differs (compare stays off).
  for (int s : {0, 1}) Row(s, "a").case_sensitive_ind = 0;
  EXPECT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 1);
  // An item with no settings row.
  EXPECT_EQ(m_cmp->ApplyCpEdit(99, 0), 1);
  EXPECT_EQ(m_cmp->m_nThreads, threads);
  EXPECT_EQ(m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END), 0u);
}

TEST_F(DynCpEditTest, AThreadThatCannotBeMadeIsReportedAndTheEditKept) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  tlytest::HubCapture hub;
  m_cmp->m_nFailThread = m_cmp->m_nThreads + 1;
  SetCompare("a", false);
  EXPECT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), -1);
  EXPECT_TRUE(hub.HasMsg("Failed to create column recomparison thread"));
  EXPECT_FALSE(Side(0).GetResultSetCp(Col(0, "a")).m_bCompare);
  EXPECT_FALSE(m_cmp->IsRecompareColRunning());
}

TEST_F(DynCpEditTest, AComparisonHoldingTheSettingsLockRefusesEdits) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  IOstrelCmpSettingsSubject& subject = m_cmp->GetSettingsSubject();
  // The comparison's reader is another thread, as a running comparison is.
  std::promise<void> held, done;
  std::thread reader([&] {
    m_cmp->GetCpLock().AcquireReadLock();
    held.set_value();
    done.get_future().wait();
    m_cmp->GetCpLock().ReleaseReadLock();
  });
  held.get_future().wait();
  EXPECT_FALSE(subject.AllowCpEdit());
  EXPECT_FALSE(subject.LockForCpEdit());
  done.set_value();
  reader.join();
  EXPECT_TRUE(subject.AllowCpEdit());
  ASSERT_TRUE(subject.LockForCpEdit());
  subject.ReleaseCpEditLock();
}

TEST_F(DynCpEditTest, CountingUniqueDifferencesOnAndOff) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  const int threads = m_cmp->m_nThreads;
  auto setCount = [&](const char* col, bool on) {
    for (int s : {0, 1}) Row(s, col).count_unique_dif_ind = on ? 1 : 0, Row(s, col).count_unique_dif_ind_ind = 2;
  };
  setCount("a", true);
  ASSERT_EQ(m_cmp->ApplyCountUniqueDifEdit(kItemA), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_UNIQUE_DIF_CHANGED, 1));
  EXPECT_EQ(m_cmp->m_nThreads, threads + 1);
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_UNIQUE_DIF_CHANGED), std::vector<uintptr_t>{0});
  EXPECT_EQ(Side(0).GetColEffectiveUniqueDifCount(Col(0, "a")), 2u);

  // Off: the notice comes at once, from no thread.
  setCount("a", false);
  ASSERT_EQ(m_cmp->ApplyCountUniqueDifEdit(kItemA), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_UNIQUE_DIF_CHANGED, 2));
  EXPECT_EQ(m_cmp->m_nThreads, threads + 1);
  EXPECT_FALSE(Side(0).IsCountUniqueDif(Col(0, "a")));

  // A column without differences has nothing to count.
  setCount("c", true);
  EXPECT_EQ(m_cmp->ApplyCountUniqueDifEdit(kItemC), 1);
  EXPECT_TRUE(Side(0).IsCountUniqueDif(Col(0, "c")));
  EXPECT_EQ(m_cmp->m_nThreads, threads + 1);
}

// Counting switched on while the pair's recompare still waits: that
// recompare is stopped and started again with the flags it had, so the
// newly compared column is not counted off the same columns twice.
TEST_F(DynCpEditTest, CountingSwitchedOnDuringARecompareRestartsItWithItsFlags) {
  ASSERT_NO_FATAL_FAILURE(Compared());
  const uint16_t withDif = m_cmp->GetColSameDifCount(0), same = m_cmp->GetColSameDifCount(1);
  SetCompare("a", false);
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 1));
  // Another thread holds the update lock the recompare waits for, and lets
  // go once the recompare has been taken from the registry to be stopped.
  std::promise<void> held, edited;
  std::thread holder([&] {
    const bool locked = Side(0).LockForUpEdit();
    EXPECT_TRUE(locked);
    held.set_value();
    edited.get_future().wait();
    while (m_cmp->IsRecompareColRunning()) std::this_thread::yield();
    if (locked) Side(0).ReleaseUpEditLock();
  });
  held.get_future().wait();
  SetCompare("a", true);
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemA, 0), 0);
  edited.set_value();
  for (int s : {0, 1}) Row(s, "a").count_unique_dif_ind = 1, Row(s, "a").count_unique_dif_ind_ind = 2;
  const int threads = m_cmp->m_nThreads;
  EXPECT_EQ(m_cmp->ApplyCountUniqueDifEdit(kItemA), 0);
  holder.join();
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 3));
  EXPECT_EQ(m_cmp->m_nThreads, threads + 1) << "the recompare again, no count thread";
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END),
            (std::vector<uintptr_t>{COstrelCmpDyn::RECOMPARE_NOT_COMPARED, COstrelCmpDyn::RECOMPARE_NEWLY_COMPARED,
                                    COstrelCmpDyn::RECOMPARE_NEWLY_COMPARED}));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  EXPECT_EQ(m_cmp->GetColSameDifCount(0), withDif);
  EXPECT_EQ(m_cmp->GetColSameDifCount(1), same);
  EXPECT_EQ(Side(0).GetColDifCount(Col(0, "a")), 2u);
  // The restarted recompare counted the differing values.
  EXPECT_TRUE(Side(0).IsCountUniqueDif(Col(0, "a")));
  EXPECT_EQ(Side(0).GetColEffectiveUniqueDifCount(Col(0, "a")), 2u);
}

TEST_F(DynCpEditTest, DescribingBothSidesFailsWhenNeitherOrWithBothAskedEitherCannot) {
  CQVSQLColumns cols[2];
  IOstrelCmpSettingsSubject& subject = m_cmp->GetSettingsSubject();
  ASSERT_EQ(subject.GetResultSetInfo(cols[0], cols[1], COstrelCmpDyn::RSINFO_BOTH), 0);
  EXPECT_EQ(cols[0].GetRowCount(), 4u);
  EXPECT_EQ(cols[1].GetRowCount(), 4u);
  m_rs[1]->m_strSelect = "select * from no_such_table";
  const struct {
    uint32_t flags;
    int32_t rc;
  } cases[] = {{0, 0}, {COstrelCmpDyn::RSINFO_BOTH, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(subject.GetResultSetInfo(cols[0], cols[1], c.flags), c.rc) << c.flags;
    EXPECT_EQ(cols[0].GetRowCount(), 4u);
    EXPECT_EQ(cols[1].GetRowCount(), 0u);  // emptied, not left from the last call
  }
  m_rs[0]->m_strSelect = "select * from no_such_table";
  EXPECT_EQ(subject.GetResultSetInfo(cols[0], cols[1], 0), -1);
}

}  // namespace
