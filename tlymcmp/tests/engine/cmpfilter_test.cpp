// The row filter pass over a real comparison's results: slices per helper
// thread, the merge in result order, collecting without marking, the
// interface thread's bounded wait, and inverting a row filter.
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tlymcmp/engine/cmpcountertip.h"
#include "tlymcmp/engine/cmpfilter.h"
#include "tlymcmp/engine/cmpfiltersort.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

// The comparison with its core count, reservation limit and helper stop given by the test.
class FilterCmp : public DataCmp {
 public:
  // The tests set this count themselves, so the number of slices does not depend on the machine.
  // With 8 cores and 2,500 results the pass makes three slices, so the results set the number and
  // not the cores.
  uint32_t GetFilterCoreCount() const override { return m_nCores; }
  // Effectively unlimited by default. A test lowers it to 10 to make a pass run out of room.
  uint64_t GetFilterReserveLimit() const override { return m_nReserve; }
  // The flag is set under the lock, so a helper that is just testing it cannot miss the wake-up.
  // It is not set back: later calls of WaitForRelease return at once.
  void OnFilterHelpersStopping() override {
    std::lock_guard<std::mutex> g(m_lock);
    m_bReleased = true;
    m_cv.notify_all();
  }
  // Blocks a helper until the interface thread stops the helpers.
  void WaitForRelease() {
    std::unique_lock<std::mutex> g(m_lock);
    // The predicate covers a release that came before the wait as well as spurious wake-ups.
    m_cv.wait(g, [this] { return m_bReleased; });
  }
  using DataCmp::RunFilterPass;
  using DataCmp::m_nFilterWaitMs;
  uint32_t m_nCores = 8;
  uint64_t m_nReserve = NONE64 / 2;
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bReleased = false;
};

// Puts a FilterCmp in the place of the base fixture's comparison. m_filter is the same object seen
// by its own type, for the members that m_cmp does not offer.
class FilterPassTest : public DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it must be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    auto cmp = std::make_unique<FilterCmp>();
    // Taken before the move, which leaves cmp empty.
    m_filter = cmp.get();
    UseCmp(std::move(cmp));
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    // Both sides use one server: MakeRows creates l and r through connection 0 alone, and side 1
    // then reads r.
    ASSERT_TRUE(Open(*m_server, *m_server));
  }
  // n rows k = 0..n-1, a = k % 10 on the left, every third of them on the right, compared.
  void MakeRows(int n) {
    for (const char* t : {"l", "r"}) ASSERT_TRUE(m_db[0].Exec(std::string("create table ") + t + " (k integer, a integer)"));
    // The recursive query gives its first row, k = 0, before it tests any limit, so for n = 0 it
    // would still insert one row.
    if (n > 0) {
      const std::string gen = "with recursive c(k) as (select 0 union all select k + 1 from c where k < " +
                              std::to_string(n - 1) + ") ";
      ASSERT_TRUE(m_db[0].Exec("insert into l " + gen + "select k, k % 10 from c"));
      // Keeps the multiples of 3. For n = 2500 these are 834 rows (0 to 2499), which leaves 1,666
      // rows on the left only.
      ASSERT_TRUE(m_db[0].Exec("insert into r " + gen + "select k, k % 10 from c where k % 3 = 0"));
    }
    ASSERT_TRUE(Describe(0, "select * from l order by k", "l", {{"k", 1}}));
    ASSERT_TRUE(Describe(1, "select * from r order by k", "r", {{"k", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    // Every right key exists on the left too, so there is one result per left row. Both sides are
    // ordered by k, so a result's ID equals its k, and the tests' predicates rely on that.
    ASSERT_EQ(m_cmp->GetItemCountBase(), uint64_t(n));
  }
  // Result IDs in the order shown, so comparing with a list checks the order as well as the
  // choice.
  std::vector<uint64_t> Visible() {
    std::vector<uint64_t> v;
    for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i) v.push_back(m_cmp->GetItemID(i));
    return v;
  }
  // A worker thread the pass runs for (never started: the test's own thread does its work).
  CQVThread* Worker() { return &m_worker; }
  // The function only satisfies the constructor. What counts for a pass is whether it gets a
  // thread object or null, null standing for the interface thread.
  CQVThread m_worker{[](void*) -> uint32_t { return 0; }, nullptr};
  std::unique_ptr<tlytest::TestServer> m_server;
  FilterCmp* m_filter = nullptr;
};

// Slices are half-open ranges. 2,500 results have three started thousands, so the bounds are
// 2500/3 = 833 and 5000/3 = 1666, rounded down, and the last slice ends at 2500. 10,000 results
// would make ten slices, but three cores cap them at three.
TEST(FilterSlicesTest, OneSlicePerStartedThousandAtMostOnePerCore) {
  struct Case {
    uint64_t n;
    uint32_t cores;
    std::vector<tagFilterSlice> slices;
  } cases[] = {
      {2500, 8, {{0, 833}, {833, 1666}, {1666, 2500}}},
      {500, 8, {{0, 500}}},
      {1000, 8, {{0, 1000}}},
      {1001, 8, {{0, 500}, {500, 1001}}},
      {10000, 3, {{0, 3333}, {3333, 6666}, {6666, 10000}}},
      {2500, 0, {{0, 2500}}},  // no core count known: one slice
      {0, 8, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanFilterSlices(c.n, c.cores), c.slices) << c.n << " on " << c.cores;
}

TEST(InvertRowFilterTest, InvertsStatesAndColumnPairs) {
  using O = tagCmpRowFilterOption;
  // The third list, difs, holds the pairs that the chosen ones are inverted against: {a} out of
  // {a, b, c} becomes {b, c}. State and queue bits invert within 0xFF00F, so 0x1 becomes 0xFF00E.
  // Result 1 means the filter already let everything through and its inverse would show nothing,
  // so it is emptied; -1 means there was no filter to invert.
  const tagColPair a(0, 0), b(1, 1), c(2, 2);
  struct Case {
    const char* what;
    uint32_t mask;
    std::vector<tagColPair> pairs, difs;
    int32_t rc;
    uint32_t newMask;
    std::vector<tagColPair> newPairs;
  } cases[] = {
      {"one state", 0x1, {}, {a, b}, 0, 0xFF00E, {}},
      {"every state but differing, all pairs", O::New0 | O::New1 | O::Same, {a, b}, {a, b}, 1, 0, {}},
      {"every state but differing, fewer pairs", O::New0 | O::New1 | O::Same, {a}, {a, b}, 0,
       (~(O::New0 | O::New1 | O::Same) & 0xFF00F) & ~O::Dif, {b}},
      {"no filter", 0, {}, {a}, -1, 0, {}},
      {"pairs left drop differing", O::Same, {a}, {a, b, c}, 0, (~O::Same & 0xFF00F) & ~O::Dif, {b, c}},
      {"no pair left means same", 0, {a, b}, {a, b}, 0, O::Same, {}},
      {"queue bits invert too", O::QueuedUpd0 | O::Dif, {}, {}, 0, 0xFF00F & ~(O::QueuedUpd0 | O::Dif), {}},
  };
  for (const Case& k : cases) {
    // The option is edited in place, so each case needs a fresh one.
    O opt;
    opt.SetBaseAttr(k.mask, k.pairs, {}, {});
    EXPECT_EQ(InvertRowFilterOption(opt, k.difs), k.rc) << k.what;
    EXPECT_EQ(opt.m_nFlags, k.newMask) << k.what;
    EXPECT_EQ(opt.m_vPairs, k.newPairs) << k.what;
  }
}

TEST(RowFilterEditTest, BitsReplaceToggleAndClear) {
  using O = tagCmpRowFilterOption;
  using E = CRowFilterEdit;
  // Without TOGGLE the bits replace the old ones, and asking for exactly the kinds already set
  // switches them off, unless pairs are set as well. Result 1 means nothing changed.
  const tagColPair a(0, 0);
  struct Case {
    const char* what;
    uint32_t mask;
    std::vector<tagColPair> pairs;
    uint32_t bits, flags;
    int32_t rc;
    uint32_t newMask;
    size_t newPairs;
  } cases[] = {
      {"replace", O::New0, {}, O::Same, 0, 0, O::Same, 0},
      {"the same kinds again switch off", O::New0 | O::Same, {}, O::New0 | O::Same, 0, 0, 0, 0},
      {"the same kinds with pairs stay", O::Same, {a}, O::Same, 0, 0, O::Same, 0},
      {"nothing to clear", 0, {}, 0, 0, 1, 0, 0},
      {"bits 0 clear", O::Same, {a}, 0, 0, 0, 0, 0},
      {"toggle adds", O::New0, {a}, O::Same, E::TOGGLE, 0, O::New0 | O::Same, 1},
      {"toggle removes what is set", O::New0 | O::Same, {}, O::Same | O::New1, E::TOGGLE, 0, O::New0, 0},
      {"toggling to all four kinds clears", O::New0 | O::New1 | O::Same, {a}, O::Dif, E::TOGGLE, 0, 0, 0},
      {"all four kinds replaced clear", O::New0, {}, O::StateMask, 0, 0, 0, 0},
      {"differing empties the pairs", O::New0, {a}, O::Dif, E::TOGGLE, 0, O::New0 | O::Dif, 0},
  };
  // TOGGLE is no plain exclusive-or: with New0 and Same set, toggling Same and New1 leaves New0
  // alone, as one set bit makes the call a removal. All four kinds together restrict nothing, so
  // reaching them clears the filter, pairs included.
  for (const Case& c : cases) {
    O opt;
    opt.SetBaseAttr(c.mask, c.pairs, {}, {});
    EXPECT_EQ(E::SetBits(opt, c.bits, c.flags), c.rc) << c.what;
    EXPECT_EQ(opt.m_nFlags, c.newMask) << c.what;
    EXPECT_EQ(opt.m_vPairs.size(), c.newPairs) << c.what;
  }
  O opt;
  // The shift by four turns side 0's queue bit into side 1's, whose columns are in m_vCols[1].
  opt.SetBaseAttr(O::QueuedUpd0 << 4, {}, {}, {3});
  EXPECT_EQ(E::SetBits(opt, O::QueuedUpd0 << 4, E::TOGGLE), 0);
  EXPECT_TRUE(opt.m_vCols[1].empty()) << "the side's columns go with its queued updates";
}

TEST(RowFilterEditTest, PairsColumnsAndSearch) {
  using O = tagCmpRowFilterOption;
  using E = CRowFilterEdit;
  const tagColPair a(0, 0), b(1, 1);
  O opt;
  opt.SetBaseAttr(O::Dif | O::Same, {}, {}, {});
  // The last argument says whether to cumulate. Same survives here, since a pair takes the place
  // of the differing bit only.
  ASSERT_EQ(E::TogglePair(opt, a, true), 0);
  EXPECT_EQ(opt.m_nFlags, O::Same) << "the first pair takes the place of differing";
  ASSERT_EQ(E::TogglePair(opt, b, true), 0);
  EXPECT_EQ(opt.m_vPairs, (std::vector<tagColPair>{a, b}));
  // Not cumulating drops b and the Same bit along with a.
  ASSERT_EQ(E::TogglePair(opt, a, false), 0);
  EXPECT_TRUE(opt.IsEmpty()) << "removing without cumulating clears the filter";

  opt.SetBaseAttr(O::QueuedUpd0, {}, {}, {});
  // While side 0's queued-update bit is set, adding a single column on that side is refused with
  // 1. Side 1 has no such bit, so there column 2 goes in, and the same call again takes it out.
  EXPECT_EQ(E::ToggleColumn(opt, 0, 2, true), 1);
  EXPECT_TRUE(opt.m_vCols[0].empty());
  EXPECT_EQ(E::ToggleColumn(opt, 1, 2, true), 0);
  EXPECT_EQ(opt.m_vCols[1], (std::vector<uint32_t>{2}));
  EXPECT_EQ(E::ToggleColumn(opt, 1, 2, true), 0);
  EXPECT_TRUE(opt.m_vCols[1].empty());
  // Not cumulating replaces the whole choice, so the queued-update bit goes and column 4 stands
  // alone.
  EXPECT_EQ(E::ToggleColumn(opt, 0, 4, false), 0);
  EXPECT_EQ(opt.m_nFlags, 0u);
  EXPECT_EQ(opt.m_vCols[0], (std::vector<uint32_t>{4}));

  const std::vector<uint32_t> cols{0};
  uint32_t flags = 0;
  EXPECT_EQ(E::SetSearch(opt, SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols, cols, ""), flags), 1);
  EXPECT_EQ(E::SetSearch(opt, SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols, cols, "ann"), flags), 0);
  EXPECT_EQ(flags, 0u);
  // Repeating the search in force changes nothing and gives 1. Going from "ann" to "ann bob" sets
  // NARROWING, while the first search left the flags at 0.
  EXPECT_EQ(E::SetSearch(opt, SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols, cols, "ann"), flags), 1);
  EXPECT_EQ(E::SetSearch(opt, SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols, cols, "ann bob"), flags), 0);
  EXPECT_EQ(flags, E::NARROWING);
  EXPECT_EQ(opt.m_vCols[0], (std::vector<uint32_t>{4})) << "the search leaves the columns";
}

TEST_F(FilterPassTest, WorkerThreadTakesTheFirstSliceAndTheListStaysInResultOrder) {
  MakeRows(2500);
  // The predicate runs on several threads at once, so the map they share needs the lock.
  std::mutex lock;
  std::map<std::thread::id, std::set<uint64_t>> byThread;
  auto pass = [&](uint64_t id) {
    std::lock_guard<std::mutex> g(lock);
    byThread[std::this_thread::get_id()].insert(id);
    return id % 2 == 0;
  };
  ASSERT_EQ(m_filter->RunFilterPass(pass, true, nullptr, -1, Worker(), 0), 0);
  ASSERT_EQ(byThread.size(), 3u);
  std::set<std::pair<uint64_t, uint64_t>> ranges;
  for (auto& [tid, ids] : byThread) {
    // The set holds distinct IDs, so its span equals its size only if there is no gap.
    EXPECT_EQ(*ids.rbegin() - *ids.begin() + 1, ids.size());  // one contiguous slice each
    if (tid == std::this_thread::get_id()) {
      EXPECT_EQ(*ids.begin(), 0u);
    }
    ranges.insert({*ids.begin(), *ids.rbegin()});
  }
  // These bounds are inclusive, so the slice {0, 833} shows as 0 to 832.
  EXPECT_EQ(ranges, (std::set<std::pair<uint64_t, uint64_t>>{{0, 832}, {833, 1665}, {1666, 2499}}));
  std::vector<uint64_t> want;
  for (uint64_t id = 0; id < 2500; id += 2) want.push_back(id);
  EXPECT_EQ(Visible(), want);
  ExpectConsistent();
}

TEST_F(FilterPassTest, FewOrNoResultsStartNoHelper) {
  MakeRows(500);
  // No lock is needed here: 500 results make one slice, which runs on the calling thread.
  std::set<std::thread::id> threads;
  auto pass = [&](uint64_t id) {
    threads.insert(std::this_thread::get_id());
    return id < 3;
  };
  ASSERT_EQ(m_filter->RunFilterPass(pass, true, nullptr, -1, Worker(), 0), 0);
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(Visible(), (std::vector<uint64_t>{0, 1, 2}));
  ExpectConsistent();
}

TEST_F(FilterPassTest, NoResultsGiveAnEmptyList) {
  MakeRows(0);
  bool called = false;
  // The assignment is intended: it records any call and lets the result pass.
  EXPECT_EQ(m_filter->RunFilterPass([&](uint64_t) { return called = true; }, true, nullptr, -1, Worker(), 0), 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(m_cmp->GetItemCount(), 0u);
}

TEST_F(FilterPassTest, CollectingOnlyTakesTheFirstPassingResultsAndKeepsEveryMark) {
  MakeRows(2500);
  // A normal pass comes first so that there are marks to keep: every fifth result visible, the
  // others not.
  ASSERT_EQ(m_filter->RunFilterPass([](uint64_t id) { return id % 5 == 0; }, true, nullptr, -1, Worker(), 0), 0);
  std::vector<std::pair<int64_t, uint8_t>> before;
  for (uint64_t id = 0; id < 2500; ++id)
    before.emplace_back(m_cmp->GetCmpResult(id)->m_nItem, m_cmp->GetCmpResult(id)->m_nBuffer);
  for (CQVThread* t : {Worker(), static_cast<CQVThread*>(nullptr)}) {
    // The 77 shows that old contents are replaced and not appended to. It could not pass the
    // filter itself, as 77 % 3 is 2.
    std::vector<uint64_t> out{77};
    ASSERT_EQ(m_filter->RunFilterPass([](uint64_t id) { return id % 3 == 1; }, true, &out, 10, t,
                                      COstrelCmpBase::FILTER_COLLECT_ONLY),
              0);
    EXPECT_EQ(out, (std::vector<uint64_t>{1, 4, 7, 10, 13, 16, 19, 22, 25, 28}));
    for (uint64_t id = 0; id < 2500; ++id) {
      ASSERT_EQ(m_cmp->GetCmpResult(id)->m_nItem, before[id].first) << id;
      ASSERT_EQ(m_cmp->GetCmpResult(id)->m_nBuffer, before[id].second) << id;
    }
  }
}

TEST_F(FilterPassTest, TheRealRowFilterShowsResultsOfTheChosenStates) {
  MakeRows(2500);
  tagCmpRowFilterOption opt;
  opt.SetBaseAttr(tagCmpRowFilterOption::New0, {}, {}, {});
  // The second round, on the interface thread, starts from the list the first one left and must
  // arrive at the same.
  for (CQVThread* t : {Worker(), static_cast<CQVThread*>(nullptr)}) {
    ASSERT_EQ(m_cmp->FilterDataEx(opt, nullptr, -1, t, 0), 0);
    EXPECT_EQ(m_cmp->GetItemCount(), 2500u - 834u);  // 834 of k = 0..2499 are multiples of 3
    for (uint64_t id : Visible()) ASSERT_TRUE(m_cmp->IsNewItemID(0, id)) << id;
    ExpectConsistent();
  }
}

TEST_F(FilterPassTest, AnUnfilteredPassOnTheInterfaceThreadShowsTheFirstHundredAndHoldsBackTheRest) {
  MakeRows(1000);
  ASSERT_EQ(m_cmp->FilterDataEx(tagCmpRowFilterOption(), nullptr, -1, nullptr, 0), 0);
  std::vector<uint64_t> want;
  for (uint64_t id = 0; id < 100; ++id) want.push_back(id);
  EXPECT_EQ(Visible(), want);
  ExpectConsistent();
  // The same empty filter on a worker shows all 1,000, so the other 900 were held back and not
  // lost.
  ASSERT_EQ(m_cmp->FilterDataEx(tagCmpRowFilterOption(), nullptr, -1, Worker(), 0), 0);
  EXPECT_EQ(m_cmp->GetItemCount(), 1000u);
  ExpectConsistent();
}

TEST_F(FilterPassTest, HelpersStoppedAfterTheInterfaceWaitMakeAStoppedPass) {
  MakeRows(2500);
  // The interface thread gives up at once and stops the helpers, and that stop is what releases
  // them.
  m_filter->m_nFilterWaitMs = 0;
  // Each helper blocks on its first result until the wait has given up.
  auto pass = [this](uint64_t id) {
    // True for 0, 833 and 1666, the first result of each slice. It is also true for 2499, but by
    // then the flag is set and the wait returns at once.
    if (id % 833 == 0) m_filter->WaitForRelease();
    return true;
  };
  EXPECT_EQ(m_filter->RunFilterPass(pass, true, nullptr, -1, nullptr, 0), COstrelCmpBase::FILTER_STOPPED);
  EXPECT_LT(m_cmp->GetItemCount(), 2500u);
  ExpectConsistent();
}

TEST_F(FilterPassTest, AStoppedWorkerOrAHelperWithoutRoomNeverReportsSuccess) {
  MakeRows(2500);
  CQVThread stopped([](void*) -> uint32_t { return 0; }, nullptr);
  // Signalled before the pass begins, so even a pass that would let everything through must report
  // the stop.
  stopped.SignalStop();
  EXPECT_EQ(m_filter->RunFilterPass([](uint64_t) { return true; }, true, nullptr, -1, &stopped, 0),
            COstrelCmpBase::FILTER_STOPPED);
  ExpectConsistent();
  // Far below the 833 results of a slice. Running out of room gives -1, distinct from a stop, and
  // leaves an empty list.
  m_filter->m_nReserve = 10;
  EXPECT_EQ(m_filter->RunFilterPass([](uint64_t) { return true; }, true, nullptr, -1, Worker(), 0), -1);
  EXPECT_EQ(m_cmp->GetItemCount(), 0u);
  ExpectConsistent();
}

TEST(ParallelStableSortTest, MatchesAStableSortOnEveryThreadCount) {
  // 300,000: more runs than threads, and an odd run out.
  for (size_t n : {size_t{0}, size_t{1}, size_t{5000}, size_t{40000}, size_t{300000}}) {
    std::vector<uint64_t> v(n);
    // 7919 is a prime that divides none of these sizes, so v holds each of 0 to n-1 once,
    // shuffled. Values that tie below are therefore still distinct, and a lost stable order shows.
    // For n = 0 the loop, and with it the modulo, does not run.
    for (size_t i = 0; i < n; ++i) v[i] = (i * 7919) % n;
    auto less = [](uint64_t a, uint64_t b) { return a % 97 < b % 97; };  // many ties
    std::vector<uint64_t> want = v;
    std::stable_sort(want.begin(), want.end(), less);
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
      std::vector<uint64_t> got = v;
      ParallelStableSort(got, less, threads);
      EXPECT_EQ(got, want) << n << " on " << threads;
    }
  }
}

TEST(ParallelStableSortTest, AComparatorThatThrowsEndsTheSort) {
  std::vector<uint64_t> v(20000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = v.size() - i;
  // Atomic because the sort's threads count together. Sorting 20,000 values takes far more than
  // 1,000 comparisons, so the throw surely happens, and it must reach the caller whichever thread
  // it came from.
  std::atomic<int> calls{0};
  auto less = [&](uint64_t a, uint64_t b) {
    if (++calls > 1000) throw CSortStopped();
    return a < b;
  };
  EXPECT_THROW(ParallelStableSort(v, less, 4), CSortStopped);
}

TEST_F(FilterPassTest, UserSortKeepsResultOrderOnTiesSkipsLostColumnsAndAbortsOnAStop) {
  MakeRows(12000);
  std::vector<uint64_t> all(12000);
  for (uint64_t i = 0; i < all.size(); ++i) all[i] = i;
  // Builds the wanted order from the row numbers alone; ties keep ascending result order in both
  // directions.
  auto expected = [&](bool ascending) {  // result i holds k = i, a = i % 10
    std::vector<uint64_t> v = all;
    std::stable_sort(v.begin(), v.end(),
                     [&](uint64_t x, uint64_t y) { return ascending ? x % 10 < y % 10 : x % 10 > y % 10; });
    return v;
  };
  struct Case {
    const char* what;
    int32_t side;
    std::list<tagSortBy> by;
    std::vector<uint64_t> want;
  } cases[] = {
      {"ascending", 0, {tagSortBy("a", true)}, expected(true)},
      {"descending", 0, {tagSortBy("a", false)}, expected(false)},
      {"a lost column is skipped", 0, {tagSortBy("gone", false), tagSortBy("a", true)}, expected(true)},
      {"no column left keeps result order", 0, {tagSortBy("gone", false)}, all},
      {"right side, left-only rows through their matched column", 1, {tagSortBy("a", true)}, expected(true)},
  };
  // In the right-side case only 4,000 of the 12,000 results have a right row. The others are
  // sorted by the left column matched with a, which gives the same order as sorting the left side.
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 2u}) {
      std::vector<uint64_t> list = all;
      ASSERT_EQ(m_cmp->SortDataEx(list, c.side, c.by, nullptr, threads), 0) << c.what;
      EXPECT_EQ(list, c.want) << c.what << " on " << threads;
    }
  }
  CQVThread stopped([](void*) -> uint32_t { return 0; }, nullptr);
  stopped.SignalStop();
  // Starts in descending order, so any part of the ascending sort that got through would show.
  std::vector<uint64_t> list = expected(false);
  EXPECT_EQ(m_cmp->SortDataEx(list, 0, {tagSortBy("a", true)}, &stopped, 2), COstrelCmpBase::FILTER_STOPPED);
  EXPECT_EQ(list, expected(false));  // untouched
}

TEST(StatusCaptionTest, RowStoresAndPartialResults) {
  const BASE_STATUS& none = BASE_STATUS::None;
  const DO_STATUS& idle = DO_STATUS::None;
  const std::string fetching = DO_STATUS::FETCHING.GetCaption(), sorting = DO_STATUS::SORTING.GetCaption();
  struct Case {
    const BASE_STATUS* top;
    bool partial, isInline;
    const DO_STATUS *s0, *s1;
    std::string want;
  } cases[] = {
      {&none, true, false, &idle, &idle, "Partial results"},
      {&none, true, false, &DO_STATUS::FETCH_CANCELED, &idle, "Partial results"},
      {&none, false, false, &DO_STATUS::FETCHING, &DO_STATUS::FETCHING, fetching},
      {&none, false, false, &DO_STATUS::FETCHING, &DO_STATUS::SORTING, fetching + " / " + sorting},
      {&none, false, false, &idle, &DO_STATUS::SORTING, sorting},
      {&none, true, false, &DO_STATUS::FETCHING, &idle, fetching},
      {&BASE_STATUS::SORTING, true, false, &idle, &idle, BASE_STATUS::SORTING.GetCaption()},
      {&BASE_STATUS::SORTING, false, true, &idle, &idle, BASE_STATUS::SORTING.GetCaption()},
      {&none, false, false, &idle, &idle, none.GetCaption()},
  };
  // The comparison's own status wins over all else, then what the sides are doing, joined by " / "
  // when they differ and said once when equal. "Partial results" appears only when neither side is
  // busy; a canceled fetch counts as not busy.
  for (const Case& c : cases)
    EXPECT_EQ(CmpStatusCaption(*c.top, c.partial, c.isInline, *c.s0, *c.s1), c.want) << c.want;
  EXPECT_EQ(DoStatusCaption(idle, idle), "");
}

TEST(ColToolTipTest, LinesAndMergedSides) {
  EXPECT_EQ(MakeColToolTip({"a", "b"}), "a\nb");
  EXPECT_EQ(MakeColToolTip({}), "");
  // Lines are merged by position, ignoring case: "NAME" adds nothing to "Name", while "bigint"
  // follows "int". Lines beyond the left side's count are dropped, so an empty left side gives an
  // empty text.
  EXPECT_EQ(MergeColToolTips({"Name", "int"}, {"NAME", "bigint", "surplus"}), "Name\nint\nbigint");
  EXPECT_EQ(MergeColToolTips({}, {"x"}), "");
}

TEST_F(FilterPassTest, RowCounterToolTipListsKeyValuesAndNeverWaitsOnARunningComparison) {
  for (const char* t : {"l", "r"})
    ASSERT_TRUE(m_db[0].Exec(std::string("create table ") + t + " (k1 integer, k2 varchar(5), v integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 'a', 0), (1, 'b', 0)"));
  ASSERT_TRUE(m_db[0].Exec("insert into r values (1, 'b', 1), (2, 'x', 0), (3, 'y''s', 0)"));
  ASSERT_TRUE(Describe(0, "select * from l order by k1, k2", "l", {{"k1", 1}, {"k2", 2}}));
  ASSERT_TRUE(Describe(1, "select * from r order by k1, k2", "r", {{"k1", 1}, {"k2", 2}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  // The four results are (1, a) on the left only, (1, b) differing in v, and (2, x) and (3, y's)
  // on the right only.
  ASSERT_EQ(m_cmp->GetItemCountBase(), 4u);
  using O = tagCmpRowFilterOption;
  struct Case {
    uint32_t mask;
    int64_t limit, count;
    const char* text;
  } cases[] = {
      {O::New1, -1, 2, "2  x\n3  y's"},
      {O::New1, 1, 1, "2  x"},
      {O::New0, -1, 1, "1  a"},
      {O::Dif, -1, 1, "1  b\n1  b"},
  };
  // The count is of results, not lines: the differing one gives two lines, one per side, but
  // counts as 1. Key values are parted by two spaces, and -1 sets no limit.
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(m_cmp->RowCounterToolTip(c.mask, text, c.limit), c.count) << c.text;
    EXPECT_EQ(text, c.text);
  }
  const uint64_t shown = m_cmp->GetItemCount();
  // Simulates a running comparison; the tool tip must then answer -1 at once.
  m_cmp->PushStatus(BASE_STATUS::COMPARING);
  std::string text;
  EXPECT_EQ(m_cmp->RowCounterToolTip(O::New1, text, -1), -1);
  m_cmp->PopStatus(BASE_STATUS::COMPARING);
  EXPECT_EQ(m_cmp->GetItemCount(), shown) << "a tool tip changes no mark";
}

}  // namespace
