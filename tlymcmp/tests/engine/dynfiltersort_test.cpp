// The row filter and the row sort of a data comparison on their threads:
// the owner window parked while the visible list changes, filter changes,
// inversion, sorting on a clicked column, and the sort kept in the
// repository (own rows, or the root's shared settings).
#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/engine/cmpfilter.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "testsupport/doubles/testcmp.h"
#include "tlymcom/vocab/countertype.h"

using namespace datacmp;
using O = tagCmpRowFilterOption;

namespace {

// Answers what the passes wait for and parks where they park; records
// every message with its wParam in arrival order.
class ParkWindow : public cmptest::NoticeWindow {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    const uint32_t m = msg.message;
    NoticeWindow::OnMessage(msg);
    if (m == COstrelCmpDyn::WM_FILTER_BEGIN || m == COstrelCmpDyn::WM_SORT_EXCHANGE)
      IQVNotifyHolder::HandlerSignalAndWait(msg);
    else if (m == COstrelCmpDyn::WM_SORT_BEGIN || m == COstrelCmpDyn::WM_FILTER_INVERT)
      if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
    return 0;
  }
  // The filter and sort messages since the last Clear, in arrival order.
  std::vector<uint32_t> Road() {
    static const std::set<uint32_t> road = {34138, 34177, 34178, 34179, 34180, 34181, 34191, 34222};
    const auto got = Got();
    std::vector<uint32_t> out;
    for (size_t i = m_nFrom; i < got.size(); ++i)
      if (road.count(got[i].first)) out.push_back(got[i].first);
    return out;
  }
  // The wParams of one message since the last Clear.
  std::vector<uintptr_t> WParams(uint32_t message) {
    const auto got = Got();
    std::vector<uintptr_t> out;
    for (size_t i = m_nFrom; i < got.size(); ++i)
      if (got[i].first == message) out.push_back(got[i].second);
    return out;
  }
  void Clear() { m_nFrom = Got().size(); }

 private:
  size_t m_nFrom = 0;
};

// The data sides: SQLite against SQLite, or PostgreSQL against MariaDB.
tlytest::ServerKind RightOf(tlytest::ServerKind left) {
  return left == tlytest::ServerKind::SQLite ? left : tlytest::ServerKind::MariaDB;
}

// k 1 same, 2 differs in b, 3 differs in a, 4 only left, 5 only right, 6 same.
class DynFilterSortTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_server[0] = std::make_unique<tlytest::TestServer>(GetParam());
    m_server[1] = std::make_unique<tlytest::TestServer>(RightOf(GetParam()));
    for (auto& s : m_server) TLY_REQUIRE_SERVER(*s);
    ASSERT_TRUE(Open(*m_server[0], *m_server[1]));
    m_table = tlytest::UniqueName("fs_");
    const char* rows[2] = {"(1, 3, 'x'), (2, 1, 'y'), (3, 2, 'z'), (4, 1, 'w'), (6, 5, 'v')",
                           "(1, 3, 'x'), (2, 1, 'Y'), (3, 9, 'z'), (5, 4, 'u'), (6, 5, 'v')"};
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[s].Exec("create table " + m_table + " (k integer, a integer, b varchar(10))"));
      ASSERT_TRUE(m_db[s].Exec("insert into " + m_table + " values " + rows[s]));
      ASSERT_TRUE(Describe(s, "select k, a, b from " + m_table + " order by k", m_table, {{"k", 1}}));
    }
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(m_cmp->GetItemCountBase(), 6u);
    m_cmp->SetNotifyWindow(&m_wnd);
  }
  void TearDown() override {
    if (m_cmp) {
      m_cmp->ClearNotifyWindow();
      m_cmp.reset();
    }
    for (int s : {0, 1})
      if (!m_table.empty() && m_db[s].Connected()) m_db[s].Exec("drop table if exists " + m_table);
    DataCmpTest::TearDown();
  }
  // Serves the window until the n-th message of the kind and the threads are done.
  bool WaitFor(uint32_t message, size_t n) {
    return tlytest::ServeQueueUntil(
        [&] {
          return m_wnd.WParams(message).size() >= n && !m_cmp->IsRowFilterRunning() && !m_cmp->IsSortRunning();
        },
        std::chrono::seconds(30));
  }
  // The keys of the visible results in their order.
  std::string Visible() {
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i) {
      const tagCmpResult* r = m_cmp->GetCmpResult(m_cmp->GetItemID(i));
      const int s = r->m_nRowID[0] == -1 ? 1 : 0;
      out += (out.empty() ? "" : " ") + Text(s, r->m_nRowID[s], "k");
    }
    return out;
  }
  uint32_t ColA(int s) { return static_cast<uint32_t>(Col(s, "a")); }

  std::unique_ptr<tlytest::TestServer> m_server[2];
  std::string m_table;
  ParkWindow m_wnd;
};

TEST_P(DynFilterSortTest, FilterAndSortRunOnTheirThreadsWithTheWindowParked) {
  ASSERT_EQ(m_cmp->SetRowFilter(O::Dif | O::New0, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 1));
  EXPECT_EQ(Visible(), "2 3 4");
  EXPECT_EQ(m_cmp->GetRowFilterMask(), O::Dif | O::New0);
  ExpectConsistent();
  EXPECT_EQ(m_wnd.Road(), (std::vector<uint32_t>{34177, 34178}));

  // Descending by a on the left: a missing left row sorts by its right
  // row's a; equal values keep their result order.
  m_wnd.Clear();
  ASSERT_EQ(m_cmp->SetRowSort(0, std::list<tagSortBy>{tagSortBy("a", false)}), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_SORT_END, 1));
  EXPECT_EQ(Visible(), "3 2 4");
  ExpectConsistent();
  EXPECT_EQ(m_wnd.Road(), (std::vector<uint32_t>{34138, 34180, 34222, 34181}));
  EXPECT_EQ(m_wnd.WParams(COstrelCmpDyn::WM_SORT_END), (std::vector<uintptr_t>{0}));
  EXPECT_EQ(m_cmp->SetRowSort(0, std::list<tagSortBy>{tagSortBy("a", false)}), 1) << "the same sort again";

  // Clearing the filter shows every result again, sorted.
  m_wnd.Clear();
  ASSERT_EQ(m_cmp->SetRowFilter(0u, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 1));
  EXPECT_EQ(Visible(), "6 5 1 3 2 4");
  ExpectConsistent();
  const std::vector<uint32_t> road = m_wnd.Road();
  ASSERT_GE(road.size(), 4u);
  EXPECT_EQ(std::vector<uint32_t>(road.begin(), road.begin() + 3), (std::vector<uint32_t>{34177, 34180, 34222}));

  // Sort columns no longer in the result set are skipped.
  m_wnd.Clear();
  ASSERT_EQ(m_cmp->SetRowSort(0, std::list<tagSortBy>{tagSortBy("gone", true), tagSortBy("b", true)}), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_SORT_END, 1));
  EXPECT_EQ(Visible(), "5 6 4 1 2 3");  // u v w x y z
  ExpectConsistent();
}

TEST_P(DynFilterSortTest, FilterChangesThatNeedNoPass) {
  using E = COstrelCmpDyn;
  // A cumulative column while the side's queued updates show already.
  ASSERT_EQ(m_cmp->SetRowFilter(O::QueuedUpd0, 0), 0);
  ASSERT_TRUE(WaitFor(E::WM_FILTER_END, 1));
  EXPECT_EQ(m_cmp->SetRowFilter(0, ColA(0), true), 1);
  EXPECT_EQ(Visible(), "");
  ExpectConsistent();

  // A search that changes nothing, then words that tell the window.
  const std::vector<uint32_t> cols0{static_cast<uint32_t>(Col(0, "b"))}, cols1{static_cast<uint32_t>(Col(1, "b"))};
  ASSERT_EQ(m_cmp->SetRowFilter(0u, 0), 0);
  ASSERT_TRUE(WaitFor(E::WM_FILTER_END, 2));
  EXPECT_EQ(m_cmp->SetRowFilter(SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols0, cols1, ""), 0), 1);
  ASSERT_EQ(m_cmp->SetRowFilter(SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols0, cols1, "z"), E::FILTER_NOTIFY_SEARCH),
            0);
  ASSERT_TRUE(WaitFor(E::WM_FILTER_END, 3));
  EXPECT_EQ(m_wnd.WParams(E::WM_SEARCH_CHANGED).size(), 1u);
  EXPECT_EQ(Visible(), "3");
  EXPECT_TRUE(m_cmp->HasRowFilter(true));
  EXPECT_FALSE(m_cmp->HasRowFilter(false));
  EXPECT_EQ(m_cmp->SetRowFilter(SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, cols0, cols1, "z"), 0), 1);
  ExpectConsistent();
}

TEST_P(DynFilterSortTest, InversionShowsWhatWasHeldBackAndNeverWaitsOnAPass) {
  EXPECT_EQ(m_cmp->InvertRowFilter(), -1) << "no filter to invert";
  ASSERT_EQ(m_cmp->SetRowFilter(O::New0, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 1));
  EXPECT_EQ(Visible(), "4");

  // A pass holding the compare lock: -1 at once.
  {
    std::mutex m;
    std::condition_variable cv;
    bool held = false, done = false;
    std::thread holder([&] {
      std::lock_guard compare(m_cmp->GetCompareLock());
      std::unique_lock g(m);
      held = true;
      cv.notify_all();
      cv.wait(g, [&] { return done; });
    });
    {
      std::unique_lock g(m);
      cv.wait(g, [&] { return held; });
    }
    EXPECT_EQ(m_cmp->InvertRowFilter(), -1);
    {
      std::lock_guard g(m);
      done = true;
      cv.notify_all();
    }
    holder.join();
  }
  EXPECT_EQ(m_cmp->GetRowFilterMask(), O::New0);

  ASSERT_EQ(m_cmp->InvertRowFilter(), 0);
  EXPECT_EQ(m_cmp->GetRowFilterMask(), ~O::New0 & 0xFF00Fu);
  EXPECT_EQ(Visible(), "1 2 3 5 6");
  ExpectConsistent();
  EXPECT_EQ(m_wnd.WParams(COstrelCmpDyn::WM_FILTER_INVERT).size(), 1u);
}

TEST_P(DynFilterSortTest, AColumnRecompareFiltersAgainWhenRowsChangeKind) {
  constexpr uint64_t kItemB = 2;  // settings entries in select order: k, a, b
  ASSERT_EQ(m_cmp->SetRowFilter(O::Dif, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 1));
  EXPECT_EQ(Visible(), "2 3");
  // Row 2 differed in b alone: not comparing b makes it the same.
  for (int s : {0, 1}) Row(s, "b").cmp_ind = 0;
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemB, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 2));
  EXPECT_EQ(m_wnd.WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END).size(), 1u);
  EXPECT_EQ(Visible(), "3");
  ExpectConsistent();

  // A filter on both kinds is not filtered again.
  ASSERT_EQ(m_cmp->SetRowFilter(O::Dif | O::Same, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 3));
  for (int s : {0, 1}) Row(s, "b").cmp_ind = 1;
  ASSERT_EQ(m_cmp->ApplyCpEdit(kItemB, 0), 0);
  ASSERT_TRUE(tlytest::ServeQueueUntil(
      [&] { return m_wnd.WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END).size() == 2 && !m_cmp->IsRecompareColRunning(); },
      std::chrono::seconds(30)));
  EXPECT_EQ(m_wnd.WParams(COstrelCmpDyn::WM_FILTER_END).size(), 3u);
  EXPECT_EQ(Visible(), "1 2 3 6");
}

TEST_P(DynFilterSortTest, ACountersMaskFiltersAndListsTheRowsItCounts) {
  using C = COUNTER_TYPE_ROW;
  struct Case {
    const C& counter;
    const char* visible;
    const char* tip;  // one block per result, a line per side the counter concerns
    bool sides[2];
  } cases[] = {
      {C::NEW1, "4", "4", {true, false}},
      {C::NEW2, "5", "5", {false, true}},
      {C::DIF, "2 3", "2\n2\n3\n3", {true, true}},
      {C::SAME, "1 6", "1\n1\n6\n6", {true, true}},
  };
  size_t passes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter.GetLabel());
    const uint32_t mask = c.counter.GetFilterMask();
    ASSERT_EQ(m_cmp->SetRowFilter(mask, 0), 0);
    ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, ++passes));
    EXPECT_EQ(Visible(), c.visible);
    uint32_t got = 0;
    std::vector<tagColPair> pairs;
    m_cmp->GetRowFilter(got, pairs);
    EXPECT_EQ(got, mask);
    EXPECT_TRUE(m_cmp->IsPartRowFilter(mask));
    std::ostringstream tip;
    m_cmp->GetRowCounterToolTipText(mask, tip, 10);
    EXPECT_EQ(tip.str(), c.tip);
    for (int s : {0, 1}) EXPECT_EQ(COstrelCmpDyn::GetRowFilterDo(mask).contains(s), c.sides[s]) << s;
  }
  // The limit bounds the list.
  std::string text;
  EXPECT_EQ(m_cmp->RowCounterToolTip(C::SAME.GetFilterMask(), text, 1), 1);
  EXPECT_EQ(text, "1\n1");
}

TEST_P(DynFilterSortTest, ColumnToolTipsListTheirDifferencesAndOwnQueuedValues) {
  const tagColPair pairA(ColA(0), ColA(1));
  std::string text;
  // The pair's counter: the results that differ in a, both sides' values.
  EXPECT_EQ(m_cmp->RowCounterToolTip(pairA, text, 10), 1);
  EXPECT_EQ(text, "2\n9");
  // A side's column lists the results whose queued update shows there: none yet.
  EXPECT_EQ(m_cmp->RowCounterToolTip(1, ColA(1), text, 10), 0);
  EXPECT_EQ(m_cmp->RowCounterToolTip(1, tagColPair::None, text, 10), -1);
  // Row 3 queued toward the right: the right shows its own 9, not the 2 to come.
  uint64_t item3 = 0;
  for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i) {
    const tagCmpResult* r = m_cmp->GetCmpResult(m_cmp->GetItemID(i));
    if (r->m_nRowID[0] != -1 && Text(0, r->m_nRowID[0], "k") == "3") item3 = i;
  }
  ASSERT_EQ(m_cmp->SyncItem(item3, 1), 0);
  EXPECT_EQ(m_cmp->RowCounterToolTip(1, ColA(1), text, 10), 1);
  EXPECT_EQ(text, "2\n9");
  EXPECT_EQ(m_cmp->RowCounterToolTip(pairA, text, 10), 0) << "a queued update covers the difference";

  // The filters in force when a save starts stay with the save.
  ASSERT_EQ(m_cmp->SetRowFilter(pairA, false), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 1));
  EXPECT_TRUE(m_cmp->IsPartRowFilter(pairA));
  EXPECT_FALSE(m_cmp->IsPartRowFilter(0, ColA(0)));
  m_cmp->CaptureState(tagCmpColFilterOption(tagCmpColFilterOption::Dif));
  ASSERT_EQ(m_cmp->SetRowFilter(O::Same, 0), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_FILTER_END, 2));
  const tagCmpRowFilterOption kept = m_cmp->GetStateRowFilterOption();
  EXPECT_EQ(kept.m_vPairs, std::vector<tagColPair>{pairA});
  EXPECT_EQ(kept.m_nFlags, 0u);
  EXPECT_EQ(m_cmp->GetStateColFilterOption().m_nMask, tagCmpColFilterOption::Dif);
  EXPECT_FALSE(m_cmp->IsPartRowFilter(pairA));
}

TEST_P(DynFilterSortTest, NoResultsNeedNoPassAndNoSort) {
  m_cmp->ResetData(COstrelCmpDyn::RESET_FREE);
  ASSERT_EQ(m_cmp->GetItemCountBase(), 0u);
  EXPECT_EQ(m_cmp->SetRowFilter(O::Same, 0), 1);
  EXPECT_EQ(m_cmp->GetRowFilterMask(), O::Same);
  EXPECT_EQ(m_cmp->SetRowSort(1, std::list<tagSortBy>{tagSortBy("a", true)}), 1);
  EXPECT_EQ(m_cmp->SortDataRun(0), 1);
  plt::ProcessMessageQueue();
  for (uint32_t m : m_wnd.Road()) EXPECT_EQ(m, 34138u) << "only the sort change is told";
}

INSTANTIATE_TEST_SUITE_P(Servers, DynFilterSortTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<tlytest::ServerKind>& i) {
                           return std::string(tlytest::ServerName(i.param)) + "Against" +
                                  tlytest::ServerName(RightOf(i.param));
                         });

// ---- a clicked column, kept in the comparison's own rows ------------------------------------------

class ClickedSortTest : public DynFilterSortTest {
 protected:
  void SetUp() override {
    DynFilterSortTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BindCmprsnRows(m_repDb));
  }
  void TearDown() override {
    m_repDb.Disconnect();
    DynFilterSortTest::TearDown();
  }
  // The stored sort: the sort result set, then "column+" or "column-" per row in order.
  std::string Stored() {
    std::string out = tlytest::Scalar(m_repDb, "select coalesce(sort_rs_oid, -1) from ostrel_comparison_cmp_type "
                                               "where cmprsn_oid = 12");
    tlytest::OdbcConn& db = m_repDb;
    for (int rs : {5, 6}) {
      const std::string where = " from ostrel_comparison_sort where cmprsn_oid = 12 and rs_oid = " +
                                std::to_string(rs);
      const int n = std::stoi(tlytest::Scalar(db, "select count(*)" + where));
      for (int i = 0; i < n; ++i) {
        const std::string at = where + " and sort_order = " + std::to_string(i);
        out += " " + std::to_string(rs) + ":" + tlytest::Scalar(db, "select column_name" + at) +
               (tlytest::Scalar(db, "select ascending_ind" + at) == "1" ? "+" : "-");
      }
    }
    return out;
  }
  std::string InMemory() {
    std::string out = std::to_string(m_cmp->GetSortSide());
    for (const tagSortBy& b : m_cmp->GetSortBy()) out += " " + b.m_strColumnName + (b.m_bAscending ? "+" : "-");
    return out;
  }
  bool Sorted(size_t n) { return WaitFor(COstrelCmpDyn::WM_SORT_END, n); }

  tlytest::OdbcConn m_repDb;
};

TEST_P(ClickedSortTest, AClickedColumnIsStoredAndApplied) {
  const uint32_t b0 = static_cast<uint32_t>(Col(0, "b"));
  ASSERT_EQ(m_cmp->SetRowSort(0, ColA(0), true, false), 0);
  ASSERT_TRUE(Sorted(1));
  EXPECT_EQ(Stored(), "5 5:a+");
  EXPECT_EQ(InMemory(), "0 a+");
  EXPECT_EQ(Visible(), "2 4 3 1 5 6");
  std::list<tagSortBy> stored;
  m_cmp->GetPropertiesSortBy(stored);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.front().m_strColumnName, "a");
  EXPECT_EQ(m_cmp->GetPropertiesSortSide(), 0u);

  ASSERT_EQ(m_cmp->SetRowSort(0, b0, true, true), 0);
  ASSERT_TRUE(Sorted(2));
  EXPECT_EQ(Stored(), "5 5:a+ 5:b+");
  EXPECT_EQ(InMemory(), "0 a+ b+");
  EXPECT_EQ(Visible(), "4 2 3 1 5 6");

  // Added again, in either direction, the column goes.
  ASSERT_EQ(m_cmp->SetRowSort(0, b0, false, true), 0);
  ASSERT_TRUE(Sorted(3));
  EXPECT_EQ(Stored(), "5 5:a+");
  EXPECT_EQ(InMemory(), "0 a+");

  // A column of the other side starts a sort of its own there.
  ASSERT_EQ(m_cmp->SetRowSort(1, ColA(1), false, true), 0);
  ASSERT_TRUE(Sorted(4));
  EXPECT_EQ(Stored(), "6 5:a+ 6:a-");
  EXPECT_EQ(InMemory(), "1 a-");
  EXPECT_EQ(Visible(), "3 6 5 1 2 4");  // right a: 9 5 4 3 1, left-only 4 (a 1) after 2 on ties
  ExpectConsistent();

  // Read back by a comparison bound afresh.
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  EXPECT_EQ(InMemory(), "1 a-");
  ASSERT_EQ(m_cmp->UpdatePropertiesSortSide(-1), 0);
  ASSERT_TRUE(Sorted(5));
  EXPECT_EQ(Stored().substr(0, 2), "-1");
  EXPECT_EQ(InMemory(), "-1");
}

TEST_P(ClickedSortTest, NothingStoredLeavesTheSortAlone) {
  m_cmp->m_pFcd = nullptr;  // no facade
  EXPECT_EQ(m_cmp->SetRowSort(0, ColA(0), true, false), -1);
  EXPECT_EQ(m_cmp->UpdatePropertiesSortSide(0), -1);
  m_cmp->m_pFcd = &m_fcd;
  EXPECT_EQ(m_cmp->UpdatePropertiesSortBy(2, {tagSortBy("a", true)}), -1);
  EXPECT_EQ(m_cmp->UpdatePropertiesSortType(-1, "a", true), -1);
  EXPECT_EQ(m_cmp->SetRowSort(0, 99u, true, false), -1) << "no such column";
  EXPECT_EQ(InMemory(), "-1");
  EXPECT_EQ(Stored(), "-1");
}

INSTANTIATE_TEST_SUITE_P(Servers, ClickedSortTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         [](const ::testing::TestParamInfo<tlytest::ServerKind>& i) {
                           return std::string(tlytest::ServerName(i.param));
                         });

}  // namespace
