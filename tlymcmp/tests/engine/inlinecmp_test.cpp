// Inline comparisons over real data sources: both sides streamed in small
// batches give the in-memory comparison's counters wherever the batches end;
// the keep limits decide which rows stay; a stop, a failed producer, a thread
// that cannot be made and rows out of key order each end the run cleanly.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>

#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/engine/ostrelcmpinline.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymmn/workspace/node.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

// A data comparison whose inline settings the test gives.
class InlineDataCmp : public DataCmp {
 public:
  InlineDataCmp() { m_bOrderByInline = true; }
  uint64_t GetInlineBufferSize() const override { return m_nBufferSize; }
  int16_t GetInlineBuffers() const override { return m_nBuffers; }
  uint64_t GetInlineKeepLimit(int kind) const override { return static_cast<uint64_t>(m_nLimit[kind]); }
  const UPDATES_MASK& GetInlineUpdatesMask(int) const override { return *m_pMask; }
  using COstrelCmpDyn::RetrieveInline;
  // Counts the distinct batch stores the producers are handed.
  CDOstrelCmpDyn* AcquireDoForRetrieve(int side, bool& canceled) override {
    CDOstrelCmpDyn* d = COstrelCmpDyn::AcquireDoForRetrieve(side, canceled);
    std::lock_guard g(m_lockSeen);
    if (d) m_seen[side & 1].insert(d);
    return d;
  }
  // The n-th copy of a right row to keep (from 1) cannot be added.
  RowT* AddKeptRow(int side, CDOstrelCmpDyn* from, const RowT* row, uint64_t& id) override {
    if (side == 1 && ++m_nKeptRight == m_nFailKeptRight) return nullptr;
    return COstrelCmpDyn::AddKeptRow(side, from, row, id);
  }
  int m_nKeptRight = 0;
  int m_nFailKeptRight = 0;
  std::mutex m_lockSeen;
  std::set<CDOstrelCmpDyn*> m_seen[2];
  uint64_t m_nBufferSize = 7;
  int16_t m_nBuffers = 2;
  int64_t m_nLimit[4] = {-1, -1, -1, -1};
  const UPDATES_MASK* m_pMask = &UPDATES_MASK::All;
};

// Records how many items of each kind every batch handed it.
class BatchScriptWriter : public IOstrelSaveUpdatesAs {
 public:
  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override {
    auto& o = static_cast<SAVEUPDATES_AS_RUN&>(options);
    m_vCalls.push_back({o.m_vRows[0].size(), o.m_vRows[1].size(), o.m_vRows[2].size()});
    return 0;
  }
  std::vector<std::array<size_t, 3>> m_vCalls;
};

SYNCITEM_DATA SyncAllInto(int side) {
  SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[side]);
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    item.SetUpdType(*t, true);
  return item;
}

// What a comparison found, as one text: row counters, then per compared
// pair its differing rows on both sides.
std::string Summary(const COstrelCmpDyn& c) {
  std::ostringstream os;
  os << "new " << c.GetRowNewCount(0) << "/" << c.GetRowNewCount(1) << " dif " << c.GetRowSameDifCount(0) << " same "
     << c.GetRowSameDifCount(1) << " pairs " << c.GetColSameDifCount(0) << "/" << c.GetColSameDifCount(1);
  for (const tagColPair& p : c.GetDifPairs())
    os << " [" << p.m_aCol[0] << ":" << c.GetColDifCount(0, p.m_aCol[0]) << "/" << c.GetColDifCount(1, p.m_aCol[1])
       << "]";
  return os.str();
}

std::string RowCounts(const COstrelCmpDyn& c) {
  const std::string all = Summary(c);
  return all.substr(0, all.find(" pairs"));
}

class InlineCmpTest : public DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server, *m_server));
    auto owned = std::make_unique<InlineDataCmp>();
    m_inline = owned.get();
    UseCmp(std::move(owned));
  }
  // Tables l and r (k integer key, v text, w integer) filled by the selects
  // given (over n(i), 1..rows), described and set up.
  void Fill(int64_t rows, const std::string& left, const std::string& right) {
    for (const char* t : {"l", "r"}) ASSERT_TRUE(m_db[0].Exec(std::string("create table ") + t + " (k integer, v varchar(10), w integer)"));
    const std::string n = "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                          std::to_string(rows) + ") ";
    if (!left.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into l " + n + left));
    }
    if (!right.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into r " + n + right));
    }
    ASSERT_TRUE(Describe(0, "select k, v, w from l", "l", {{"k", 1}}));
    ASSERT_TRUE(Describe(1, "select k, v, w from r", "r", {{"k", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
  }
  // The in-memory comparison's summary and results over the same tables.
  std::pair<std::string, std::string> InMemory() {
    DataCmp plain;
    ShareSides(plain);
    EXPECT_EQ(plain.Retrieve(nullptr, 0), 0);
    return {Summary(plain), ResultKeys(plain)};
  }
  // "L/R" per result by the key's texts, "-" for a missing side.
  static std::string ResultKeys(COstrelCmpDyn& c) {
    std::string out;
    GETTEXT gt(64, GETTEXT::SHOW_NULL_FLAG);
    for (uint64_t i = 0; i < c.GetItemCountBase(); ++i) {
      const tagCmpResult* r = c.GetCmpResult(i);
      out += out.empty() ? "" : " ";
      for (int s : {0, 1}) {
        CDOstrelCmpDyn* d = c.GetDoDyn(s);
        const char* t = r->m_nRowID[s] == -1 ? "-" : d->GetItemTextFromRowID(r->m_nRowID[s], d->GetDataObjectCol("k", false), gt, nullptr);
        out += (s ? "/" : "") + std::string(t ? t : "");
      }
    }
    return out;
  }
  int32_t Run(const tagRetParam& param = tagRetParam{}) {
    uint64_t counts[2] = {0, 0};
    return m_inline->RetrieveInline(counts, param);
  }
  // The sync target is written while both sides are read.
  void WriteAheadLog() { ASSERT_TRUE(m_db[0].Exec("pragma journal_mode = wal")); }
  std::string Marks(int side) { return SyncMarks(*m_cmp, side); }
  std::unique_ptr<tlytest::TestServer> m_server;
  InlineDataCmp* m_inline = nullptr;
};

// Every row of both sides lands where the in-memory comparison puts it,
// whatever keys the batches of the two sides end at.
TEST_F(InlineCmpTest, CountersEqualTheInMemoryComparisonWhereverBatchesEnd) {
  struct Case {
    const char* name;
    int64_t rows;
    const char* left;
    const char* right;
    uint64_t bufferSize;
  } cases[] = {
      // Left every key, right every third key plus keys past the left's end:
      // the right's batches span three times the left's keys.
      {"interleaved", 400, "select i, 'v' || (i % 5), i from n",
       "select i * 3, 'v' || (i % 7), i * 3 from n where i % 2 = 0 union all select 5000 + i, 'x', 0 from n where i < 20",
       7},
      {"one batch each", 30, "select i, 'a', i from n", "select i, case when i % 4 = 0 then 'b' else 'a' end, i from n", 1000},
      {"left empty", 50, "", "select i, 'a', i from n", 4},
      {"right empty", 50, "select i, 'a', i from n", "", 4},
      {"single rows", 25, "select i * 2, 'a', i from n", "select i * 2 + 1, 'a', i from n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_db[0].Exec("drop table if exists l");
    m_db[0].Exec("drop table if exists r");
    Fill(c.rows, c.left, c.right);
    const auto [summary, records] = InMemory();
    m_inline->m_nBufferSize = c.bufferSize;
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Summary(*m_cmp), summary);
    EXPECT_EQ(ResultKeys(*m_cmp), records);
    EXPECT_TRUE(m_cmp->IsCompared());
    EXPECT_FALSE(m_cmp->HasPartialResults());
  }
}

// Every store of a side is used once the side has more batches than stores.
TEST_F(InlineCmpTest, BuffersOfZeroOrLessGiveFourStoresASide) {
  Fill(100, "select i, 'a', i from n", "select i, 'a', i from n");
  m_inline->m_nBufferSize = 5;
  for (auto [buffers, stores] : {std::pair<int16_t, size_t>{0, 4}, {-3, 4}, {3, 3}}) {
    m_inline->m_nBuffers = buffers;
    for (auto& seen : m_inline->m_seen) seen.clear();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_inline->m_seen[0].size(), stores) << buffers;
    EXPECT_EQ(m_inline->m_seen[1].size(), stores) << buffers;
  }
}

// Sides without a key are paired by place: a run read in batches says so
// once, not once for each pair of batches it compares.
TEST_F(InlineCmpTest, ARunWithoutAKeyIsWarnedOnceWhateverItsBatches) {
  Fill(20, "select i, 'a', i from n", "select i, 'a', i from n");
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, s ? "select k, v, w from r" : "select k, v, w from l", s ? "r" : "l", {}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  m_cmp->SetRsOid(1, 2);
  m_inline->m_nBufferSize = 3;
  tlytest::HubCapture hub;
  ASSERT_EQ(Run(), 0);
  ASSERT_FALSE(m_cmp->HasComparisonKey());
  size_t warned = 0;
  for (const std::string& t : hub.Texts()) warned += t.find("No comparison key is defined for") != std::string::npos;
  EXPECT_EQ(warned, 1u) << ::testing::PrintToString(hub.Texts());
}

TEST_F(InlineCmpTest, BothSidesEmptyCompareNoBatchAndEndWithZero) {
  Fill(1, "", "");
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  EXPECT_EQ(Summary(*m_cmp), "new 0/0 dif 0 same 0 pairs 0/0");
  EXPECT_EQ(m_cmp->GetRowCopyNewCount(0) + m_cmp->GetRowCopyNewCount(1), 0);
  EXPECT_TRUE(m_cmp->IsCompared());
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_COMPARE_BEGIN), 0u);
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_COMPARE_END), 0u);
  m_cmp->SetNotifyWindow(nullptr);
}

// Limits: -1 keeps every row, 0 none of the kind, n the first n.
TEST_F(InlineCmpTest, KeepLimitsDecideWhichRowsStay) {
  Fill(60, "select i, case when i % 3 = 0 then 'x' else 'a' end, i from n where i > 5",
       "select i, 'a', i from n where i <= 55");
  struct Case {
    int64_t limit[4];
    uint64_t kept[4];  // new left, new right, different, same
  } cases[] = {
      {{-1, -1, -1, -1}, {5, 5, 17, 33}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{2, -1, 3, 0}, {2, 5, 3, 0}},
  };
  for (const Case& c : cases) {
    std::copy(std::begin(c.limit), std::end(c.limit), m_inline->m_nLimit);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 5);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 17);
    EXPECT_EQ(m_cmp->GetRowCopyNewCount(0), int64_t(c.kept[0]));
    EXPECT_EQ(m_cmp->GetRowCopyNewCount(1), int64_t(c.kept[1]));
    EXPECT_EQ(m_cmp->GetRowCopySameDifCount(0), int64_t(c.kept[2]));
    EXPECT_EQ(m_cmp->GetRowCopySameDifCount(1), int64_t(c.kept[3]));
    const uint64_t all = c.kept[0] + c.kept[1] + c.kept[2] + c.kept[3];
    EXPECT_EQ(m_cmp->GetItemCountBase(), all);
    // Every kept result names rows of the comparison's own stores.
    EXPECT_EQ(m_cmp->GetRowCount(0), c.kept[0] + c.kept[2] + c.kept[3]);
    EXPECT_EQ(m_cmp->GetRowCount(1), c.kept[1] + c.kept[2] + c.kept[3]);
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const tagCmpResult& r = *m_cmp->GetCmpResult(i);
      for (int s : {0, 1}) {
        if (r.m_nRowID[s] != -1) {
          EXPECT_NE(m_cmp->GetRow(s, r.m_nRowID[s]), nullptr);
        }
      }
    }
  }
}

// Rows let go past the keep limits are no longer in the stores: the
// comparison counts them as discarded (per side: its new rows and both
// sides' different and same rows), tells how many new rows of a limited side
// it still holds, and refuses a recompare once any row went, since that
// would count only the rows it kept. A key changed since the run is what a
// recompare is for; without one there is nothing to recompare.
TEST_F(InlineCmpTest, RowsPastTheKeepLimitsCountAsDiscardedAndForbidARecompare) {
  Fill(60, "select i, case when i % 3 = 0 then 'x' else 'a' end, i from n where i > 5",
       "select i, 'a', i from n where i <= 55");
  // 5 and 5 rows on one side only, 17 different, 33 the same.
  const uint64_t none = COstrelCmpBase::NONE64;
  struct Case {
    int64_t limit[4];
    uint64_t discarded[2], all;
    uint64_t newHeld[2];
  } cases[] = {
      {{-1, -1, -1, -1}, {0, 0}, 0, {none, none}},
      {{2, -1, 3, 0}, {3 + 14 + 33, 14 + 33}, 3 + 14 + 33, {2, none}},
      {{0, 0, 0, 0}, {5 + 17 + 33, 5 + 17 + 33}, 60, {0, 0}},
  };
  auto keyOnW = [&](bool on) {
    for (int s : {0, 1}) {
      SettingsRow& w = Row(s, "w");
      w.key_seq = 2;
      w.key_seq_ind = on ? 2 : SQL_NULL_DATA;
      Side(s).UpdateCp(Col(s, "w"), w);
    }
    m_cmp->SetCmpColumns();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit[0]);
    std::copy(std::begin(c.limit), std::end(c.limit), m_inline->m_nLimit);
    ASSERT_EQ(Run(), 0);
    ASSERT_TRUE(m_cmp->IsInline());
    for (int s : {0, 1}) {
      // Whatever it kept, the run read every row of each side.
      EXPECT_EQ(m_cmp->GetFetchedInlineCount(s), 55u) << s;
      EXPECT_EQ(m_cmp->GetRowDiscardCount(s), c.discarded[s]) << s;
      EXPECT_EQ(m_cmp->GetRowNewCountAvail(s), c.newHeld[s]) << s;
    }
    EXPECT_EQ(m_cmp->GetRowDiscardCount(), c.all);
    EXPECT_FALSE(m_cmp->IsRecomparePending());
    EXPECT_FALSE(m_cmp->AllowRecompare());
    keyOnW(true);
    // Without a result left there is nothing to recompare either.
    EXPECT_EQ(m_cmp->IsRecomparePending(), m_cmp->GetItemCountBase() > 0);
    EXPECT_EQ(m_cmp->AllowRecompare(), c.all == 0);
    keyOnW(false);
    if (c.all == 0) continue;
    // Asked all the same, the comparison starts nothing and says why.
    tlytest::HubCapture hub;
    const std::string before = RowCounts(*m_cmp);
    EXPECT_EQ(m_cmp->Recompare(), 0);
    EXPECT_FALSE(m_cmp->IsMainRunning());
    EXPECT_EQ(RowCounts(*m_cmp), before);
    EXPECT_TRUE(hub.Has("did not keep every row")) << ::testing::PrintToString(hub.Texts());
  }
}

// With the different limit 0 and a counted column, each row that brings a
// value pair not yet counted is kept anyway, once per pair.
TEST_F(InlineCmpTest, ACountedColumnKeepsEveryRowWithANewPairAndWarnsOnce) {
  Fill(40, "select i, 'v' || (i % 4), i from n", "select i, 'a', i from n");
  Row(0, "v").count_unique_dif_ind = 1, Row(0, "v").count_unique_dif_ind_ind = 2;
  Row(1, "v").count_unique_dif_ind = 1, Row(1, "v").count_unique_dif_ind_ind = 2;
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  m_inline->m_nLimit[2] = 0;
  tlytest::HubCapture log;
  ASSERT_EQ(Run(), 0);
  // v0..v3 against a: four pairs, one kept row each.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 40);
  EXPECT_EQ(m_cmp->GetRowCopySameDifCount(0), 4);
  EXPECT_EQ(m_cmp->GetColEffectiveUniqueDifCount(0, Col(0, "v")), 4u);
  size_t warned = 0;
  for (const auto& r : log->Items()) warned += r.text.find("Keep different rows limit overridden") != std::string::npos;
  EXPECT_EQ(warned, 1u);
}

// Kept rows take the long values of their batch rows over; the values stay
// whole after every batch store has been recycled and deleted.
TEST_F(InlineCmpTest, KeptRowsKeepLongValuesAfterTheirBatchesAreRecycled) {
  for (const char* t : {"lt", "rt"}) ASSERT_TRUE(m_db[0].Exec(std::string("create table ") + t + " (k integer, t text)"));
  const std::string n = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) ";
  ASSERT_TRUE(m_db[0].Exec("insert into lt " + n + "select i, printf('%0600d', i) from n"));
  ASSERT_TRUE(m_db[0].Exec("insert into rt " + n + "select i, printf('%0600d', i + (i % 3 = 0)) from n where i > 2"));
  ASSERT_TRUE(Describe(0, "select k, t from lt", "lt", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, t from rt", "rt", {{"k", 1}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  m_inline->m_nBufferSize = 4;
  m_inline->m_nLimit[1] = 0;
  m_inline->m_nLimit[3] = 5;
  ASSERT_EQ(Run(), 0);
  // 2 new left, 10 different, 5 of 18 same.
  ASSERT_EQ(m_cmp->GetItemCountBase(), 17u);
  GETTEXT gt(1000, GETTEXT::SHOW_NULL_FLAG);
  auto text = [&](int side, int64_t rowID, const char* col) {
    CDOstrelCmpDyn& d = Side(side);
    const char* v = d.GetItemTextFromRowID(rowID, d.GetDataObjectCol(col, false), gt, nullptr);
    return std::string(v ? v : "");
  };
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    const tagCmpResult& r = *m_cmp->GetCmpResult(i);
    for (int s : {0, 1}) {
      if (r.m_nRowID[s] == -1) continue;
      const int64_t k = std::stoll(text(s, r.m_nRowID[s], "k"));
      const int64_t v = k + (s == 1 && k % 3 == 0);
      char expected[700];
      std::snprintf(expected, sizeof expected, "%0600lld", static_cast<long long>(v));
      EXPECT_EQ(text(s, r.m_nRowID[s], "t"), expected) << "side " << s << " key " << k;
    }
  }
}

// A row whose right copy cannot be kept is dropped whole: its left copy is
// given back, and the value pair it brought stays counted, so that no later
// row is kept for it either.
TEST_F(InlineCmpTest, ARowWhoseCopyFailsIsDroppedWholeAndItsPairStaysCounted) {
  // Pairs v1, v2, v3, v0 first meet at rows 1 to 4; (z, a) only at row 20.
  Fill(40, "select i, case when i = 20 then 'z' else 'v' || (i % 4) end, i from n", "select i, 'a', i from n");
  Row(0, "v").count_unique_dif_ind = 1, Row(0, "v").count_unique_dif_ind_ind = 2;
  Row(1, "v").count_unique_dif_ind = 1, Row(1, "v").count_unique_dif_ind_ind = 2;
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  struct Case {
    int64_t difLimit;
    int failAt;  // the right copy that fails: row 20's
    uint64_t kept;
  } cases[] = {{0, 5, 4}, {-1, 20, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difLimit);
    m_inline->m_nLimit[2] = c.difLimit;
    m_inline->m_nKeptRight = 0;
    m_inline->m_nFailKeptRight = c.failAt;
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 40);
    EXPECT_EQ(m_cmp->GetItemCountBase(), c.kept);
    EXPECT_EQ(m_cmp->GetRowCount(0), c.kept);
    EXPECT_EQ(m_cmp->GetRowCount(1), c.kept);
    EXPECT_EQ(m_cmp->GetColEffectiveUniqueDifCount(0, Col(0, "v")), 5u);
    EXPECT_EQ(ResultKeys(*m_cmp).find("20/20"), std::string::npos);
  }
}

// The window hears of the comparing once it starts and once it ends, also
// when it is stopped.
TEST_F(InlineCmpTest, AStopEndsWith4096AndMarksKeptResultsPartial) {
  Fill(300, "select i, 'a', i from n", "select i, 'b', i from n");
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  m_inline->m_nStopAfter = 20;
  EXPECT_EQ(Run(), 4096);
  EXPECT_TRUE(m_cmp->HasPartialResults());
  EXPECT_TRUE(m_cmp->IsPartialResults());
  EXPECT_FALSE(m_cmp->IsCompared());
  EXPECT_LT(m_cmp->GetItemCountBase(), 300u);
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_COMPARE_BEGIN), 1u);
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_COMPARE_END), 1u);
  m_cmp->SetNotifyWindow(nullptr);
  // The status line shows the stopped stores first, then the item's own
  // status; once both are taken off, that the results are partial.
  std::string caption, stores;
  m_cmp->GetDoStatusCaption(stores);
  EXPECT_EQ(m_cmp->GetStatusCaption(caption), stores.empty() ? BASE_STATUS::Canceled.GetLabel() : stores);
  for (int s : {0, 1}) Side(s).ClearStatus();
  EXPECT_STREQ(m_cmp->GetStatusCaption(caption), BASE_STATUS::Canceled.GetLabel());
  m_cmp->PopStatus(BASE_STATUS::Canceled);
  EXPECT_STREQ(m_cmp->GetStatusCaption(caption), "Partial results");
  // A store whose fetch was canceled still lets it say so.
  Side(1).PushStatus(DO_STATUS::FETCH_CANCELED);
  EXPECT_STREQ(m_cmp->GetStatusCaption(caption), "Partial results");
  Side(1).ClearStatus();
  // A complete run after it leaves no partial results behind.
  m_inline->m_nStopAfter = -1;
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(m_cmp->HasPartialResults());
  EXPECT_EQ(m_cmp->GetItemCountBase(), 300u);
  EXPECT_STREQ(m_cmp->GetStatusCaption(caption), BASE_STATUS::None.GetLabel());
}

// A failed producer fails the run and the other producer stops early.
TEST_F(InlineCmpTest, AFailedProducerFailsTheRunAndStopsTheOther) {
  Fill(3000, "select i, 'a', i from n", "select i, 'a', i from n");
  m_rs[1]->m_strSelect = "select k, v, w from missing_table";
  EXPECT_EQ(Run(), -1);
  EXPECT_LT(Side(0).GetFetchedInlineCount(), 3000u);
}

TEST_F(InlineCmpTest, AThreadThatCannotBeMadeLeavesNoneWaitingAndNoBusyStatus) {
  Fill(20, "select i, 'a', i from n", "select i, 'a', i from n");
  for (int fail : {1, 2}) {
    m_inline->m_nThreads = 0;
    m_inline->m_nFailThread = fail;
    tlytest::HubCapture log;
    EXPECT_EQ(Run(), -1) << fail;
    EXPECT_TRUE(log.Has("Failed to create retrieve thread")) << fail;
    EXPECT_FALSE(m_cmp->HasStatus(BASE_STATUS::BUSY)) << fail;
  }
}

// A side whose product returns rows out of the comparison's key order stops
// the run, naming the side and both keys, wherever the batch boundary lies.
TEST_F(InlineCmpTest, RowsOutOfKeyOrderStopTheRunNamingSideAndKeys) {
  Fill(10, "select i, 'a', i from n", "select i, 'a', i from n");
  m_inline->m_pOrderBy = &ORDER_BY_CLAUSE::Custom;
  m_inline->m_strCustom = "k * (2 * (k % 2) - 1)";  // even keys descending, then odd keys ascending
  for (uint64_t size : {1u, 1000u}) {
    m_inline->m_nBufferSize = size;
    tlytest::HubCapture log;
    EXPECT_EQ(Run(), -1) << size;
    EXPECT_TRUE(log.Has("Left side rows are not in comparison key order: key '8' came after key '10'")) << size;
  }
}

// Each batch writes what the target's inline mask allows; what it leaves out
// is written over the kept results once the run is complete (the only save
// the comparison's window hears of). Either way the target ends equal.
TEST_F(InlineCmpTest, InlineSyncWritesTheMaskedTypesAndTheComplementAfterTheRun) {
  struct Case {
    const UPDATES_MASK* mask;
    size_t complementSaves;
  } cases[] = {{&UPDATES_MASK::All, 0}, {&UPDATES_MASK::Insert, 1}, {&UPDATES_MASK::None, 1}};
  WriteAheadLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask->GetCD());
    m_db[0].Exec("drop table if exists l");
    m_db[0].Exec("drop table if exists r");
    // 5 new left, 5 new right, 17 different, 33 same.
    Fill(60, "select i, case when i % 3 = 0 then 'x' else 'a' end, i from n where i > 5",
         "select i, 'a', i from n where i <= 55");
    m_inline->m_pMask = c.mask;
    cmptest::NoticeWindow window;
    m_cmp->SetNotifyWindow(&window);
    SYNCITEM_DATA item = SyncAllInto(1);
    ASSERT_EQ(Run(tagRetParam{nullptr, &item, -1}), 0);
    EXPECT_EQ(window.Count(COstrelCmpDyn::WM_SAVE_BEGIN), c.complementSaves);
    m_cmp->SetNotifyWindow(nullptr);
    EXPECT_EQ(RowCounts(*m_cmp), "new 0/0 dif 0 same 55");
    // Deleted rows are gone; inserted and updated rows are kept as same, written.
    const std::string marks = Marks(1);
    EXPECT_EQ(marks.size(), 55u);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 'R'), 22);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from l join r on l.k = r.k and l.v = r.v"), "55");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from r"), "55");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(RowCounts(*m_cmp), "new 0/0 dif 0 same 55");
  }
}

// An insert or an update that fails inline is queued as an error of its
// side whether the row filter shows the result or not, and stays queued when
// the mask leaves the update to the write after the run.
TEST_F(InlineCmpTest, AFailedInlineInsertOrUpdateIsQueuedAsAnErrorWhateverTheFilter) {
  WriteAheadLog();
  Fill(10, "select i, case when i = 8 then null when i = 3 then 'z' else 'a' end, i from n",
       "select i, case when i = 2 then 'b' else 'a' end, i from n where i < 5");
  ASSERT_TRUE(m_db[0].Exec(
      "create trigger r_no_null before insert on r when new.v is null begin select raise(abort, 'v is null'); end"));
  ASSERT_TRUE(m_db[0].Exec(
      "create trigger r_no_z before update on r when new.v = 'z' begin select raise(abort, 'v is z'); end"));
  // The Same filter hides both failed rows: 3 stays different, 8 new on the left.
  const std::pair<uint32_t, const UPDATES_MASK*> cases[] = {{0u, &UPDATES_MASK::All},
                                                            {tagCmpRowFilterOption::Same, &UPDATES_MASK::All},
                                                            {0u, &UPDATES_MASK::Insert},
                                                            {tagCmpRowFilterOption::Same, &UPDATES_MASK::Insert}};
  for (auto [filter, mask] : cases) {
    SCOPED_TRACE(std::to_string(filter) + " " + mask->GetCD());
    m_inline->m_pMask = mask;
    m_db[0].Exec("delete from r where k >= 5");
    m_db[0].Exec("update r set v = 'b' where k = 2");
    // Set over no results, the filter starts no pass of its own.
    m_cmp->ResetData(COstrelCmpDyn::RESET_FREE);
    ASSERT_EQ(m_cmp->SetRowFilter(filter, 0), 1);
    SYNCITEM_DATA item = SyncAllInto(1);
    tlytest::HubCapture log;
    ASSERT_EQ(Run(tagRetParam{nullptr, &item, -1}), 0);
    EXPECT_EQ(Marks(1), ".RE.RRRERR");
    ASSERT_EQ(m_cmp->GetSyncErrorQueue(1, COstrelSyncExec::Ins), std::vector<uint64_t>{7});
    ASSERT_EQ(m_cmp->GetSyncErrorQueue(1, COstrelSyncExec::Upd), std::vector<uint64_t>{2});
    for (uint64_t failed : {2u, 7u}) EXPECT_EQ(m_cmp->GetCmpResult(failed)->IsPrimary(), filter == 0) << failed;
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from r"), "9");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select v from r where k = 3"), "a");
  }
}

// A preview with an item limit ends after the batch in which a kind of
// update reached the limit.
TEST_F(InlineCmpTest, APreviewWithAnItemLimitEndsWith4608) {
  Fill(100, "select i, 'a', i from n", "");
  BatchScriptWriter writer;
  SAVEUPDATES_AS_RUN options;
  options.m_pWriter = &writer;
  options.m_bPreview = true;
  options.m_nItemLimit = 10;
  m_inline->m_nBufferSize = 7;
  EXPECT_EQ(Run(tagRetParam{&options, nullptr, -1}), 0x1200);
  // Seven inserts a batch: the second batch reaches ten.
  ASSERT_EQ(writer.m_vCalls.size(), 2u);
  EXPECT_EQ(writer.m_vCalls[1], (std::array<size_t, 3>{0, 7, 0}));
  EXPECT_TRUE(m_cmp->HasPartialResults());
  EXPECT_LT(Side(0).GetFetchedInlineCount(), 100u);
  // Without a limit every batch is written.
  options.m_nItemLimit = 0;
  writer.m_vCalls.clear();
  EXPECT_EQ(Run(tagRetParam{&options, nullptr, -1}), 0);
  EXPECT_EQ(writer.m_vCalls.size(), 15u);
}

// A row written inline into the other side is a same row by then: the keep
// limit of same rows decides whether it stays, not that of new rows; a row
// deleted inline is gone.
TEST_F(InlineCmpTest, ARowWrittenInlineIsKeptAsSame) {
  WriteAheadLog();
  struct Case {
    int64_t limits[4];  // new left, new right, different, same
    const char* kept;
    const char* marks;
  } cases[] = {{{0, 0, 0, -1}, "1/- 2/- 3/3 4/4 5/5 6/6 7/7 8/8", "RRR..R.."},
               {{-1, -1, -1, 0}, "", ""},
               {{-1, -1, -1, 3}, "1/- 2/- 3/3", "RRR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    m_db[0].Exec("drop table if exists l");
    m_db[0].Exec("drop table if exists r");
    // 1 and 2 only left, 9 only right, 3 and 6 different, 4 5 7 8 same.
    Fill(9, "select i, case when i % 3 = 0 then 'x' else 'a' end, i from n where i <> 9",
         "select i, 'a', i from n where i > 2");
    std::copy(std::begin(c.limits), std::end(c.limits), m_inline->m_nLimit);
    m_inline->m_nBufferSize = 4;
    SYNCITEM_DATA item = SyncAllInto(1);
    ASSERT_EQ(Run(tagRetParam{nullptr, &item, -1}), 0);
    EXPECT_EQ(RowCounts(*m_cmp), "new 0/0 dif 0 same 8");
    EXPECT_EQ(ResultKeys(*m_cmp), c.kept);
    EXPECT_EQ(Marks(1), c.marks);
    for (int kind : {0, 1}) EXPECT_EQ(m_cmp->GetRowCopyNewCount(kind), 0);
    EXPECT_EQ(m_cmp->GetRowCopySameDifCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowCopySameDifCount(1), static_cast<int64_t>(m_cmp->GetItemCountBase()));
  }
}

// Records what the comparison's lists hold whenever a batch's kept rows park
// the window, then answers as the view does.
class KeepParkWindow : public AckWindow {
 public:
  explicit KeepParkWindow(const COstrelCmpDyn& cmp) : m_cmp(cmp) {}
  intptr_t OnMessage(const plt::Message& msg) override {
    if (msg.message == COstrelCmpDyn::WM_INLINE_KEEP_GROW || msg.message == COstrelCmpDyn::WM_INLINE_KEEP_SHOW)
      m_parks.push_back({msg.message, m_cmp.GetItemCountBase(), m_cmp.GetItemCount()});
    return AckWindow::OnMessage(msg);
  }
  struct Park {
    uint32_t message;
    uint64_t results, visible;
    bool operator==(const Park&) const = default;
  };
  const COstrelCmpDyn& m_cmp;
  std::vector<Park> m_parks;
};

// On the comparison thread, each batch's kept rows are reserved while the
// window is parked, appended held back, and shown only under the second
// park; a batch that keeps nothing parks nothing.
TEST_F(InlineCmpTest, KeptRowsGrowAndShowOnlyWhileTheWindowIsParked) {
  Fill(20, "select i, 'a', i from n", "select i, case when i % 2 = 0 then 'b' else 'a' end, i from n");
  m_inline->m_nBufferSize = 7;
  NODE* node = new NODE(NODETYPE::RESULTSET);
  node->SetNodeName("kept");
  node->Acquire();
  KeepParkWindow window(*m_cmp);
  m_cmp->SetNotifyWindow(&window);
  using P = KeepParkWindow::Park;
  const uint32_t grow = COstrelCmpDyn::WM_INLINE_KEEP_GROW, show = COstrelCmpDyn::WM_INLINE_KEEP_SHOW;
  struct Case {
    int64_t limit;
    std::vector<P> parks;
  } cases[] = {
      {-1, {{grow, 0, 0}, {show, 7, 0}, {grow, 7, 7}, {show, 14, 7}, {grow, 14, 14}, {show, 20, 14}}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    std::fill(std::begin(m_inline->m_nLimit), std::end(m_inline->m_nLimit), c.limit);
    window.m_parks.clear();
    CQVThread* thread = nullptr;
    ASSERT_EQ(m_cmp->Retrieve(node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0);
    ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, std::chrono::seconds(60)));
    EXPECT_EQ(static_cast<int32_t>(thread->GetExitCode()), 0);
    EXPECT_EQ(window.m_parks, c.parks);
    EXPECT_EQ(m_cmp->GetItemCount(), m_cmp->GetItemCountBase());
  }
  m_cmp->ClearNotifyWindow();
  m_cmp->Reset();
  m_cmp.reset();
  node->Release(0);
}

// ---- PostgreSQL against MariaDB --------------------------------------------------------------------

class InlineCmpServersTest : public DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    auto owned = std::make_unique<InlineDataCmp>();
    m_inline = owned.get();
    UseCmp(std::move(owned));
  }
  InlineDataCmp* m_inline = nullptr;
};

// About 100,000 rows a side in four stores of 1,000: the counters and the
// per-column differences are the in-memory comparison's. PostgreSQL sorts
// NULLs high, so the NULL key comes first only when the order-by asks.
TEST_F(InlineCmpServersTest, PostgreSQLAgainstMariaDBMatchesTheInMemoryComparison) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  const std::string t = tlytest::UniqueName("ic_t");
  for (int s : {0, 1}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, v varchar(20), amount numeric(10,2))"));
  }
  ASSERT_TRUE(m_db[0].Exec(
      "insert into " + t + " select i, case when i % 1000 = 7 then null else 'v' || (i % 50) end, i % 1000 "
      "from generate_series(1, 100000) i where i % 97 <> 0"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values (null, 'n', 0)"));
  ASSERT_TRUE(m_db[1].Exec("set session max_recursive_iterations = 200000"));
  ASSERT_TRUE(m_db[1].Exec(
      "insert into " + t + " with recursive n(i) as (select 1 union all select i + 1 from n where i < 100500) "
      "select i, case when i % 13 = 0 then 'x' when i % 1000 = 7 then null else concat('v', i % 50) end, "
      "case when i % 31 = 0 then i % 1000 + 0.5 else i % 1000 end from n where i % 89 <> 0"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + t + " values (null, 'n', 0)"));
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, v, amount from " + t, t, {{"id", 1}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  DataCmp plain;
  ShareSides(plain);
  ASSERT_EQ(plain.Retrieve(nullptr, 0), 0);
  m_inline->m_nBufferSize = 1000;
  m_inline->m_nBuffers = 4;
  m_inline->m_nLimit[3] = 100;  // same rows: only the first hundred stay
  uint64_t counts[2] = {0, 0};
  ASSERT_EQ(m_inline->RetrieveInline(counts, tagRetParam{}), 0);
  EXPECT_EQ(Summary(*m_cmp), Summary(plain));
  EXPECT_GT(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowCopySameDifCount(1), 100);
  // The NULL keys meet first, as the comparators order them.
  const tagCmpResult& first = *m_cmp->GetCmpResult(0);
  EXPECT_TRUE(first.IsMatch());
  EXPECT_EQ(first.m_nDifCount, 0);
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + t);
}

// A key that is a number on one side and text on the other: the text side
// is ordered by its value cast to the other side's type, named as that
// side's server names it, so the servers' orders meet as the join compares
// (1, 2, 10, 100 and not "1", "10", "100", "2"): the inline comparison finds
// what the comparison in memory finds. PostgreSQL's integers against the
// text of each other product.
class InlineMixedKeyTest : public InlineCmpServersTest {
 protected:
  void Run(tlytest::ServerKind textKind) {
    tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), other(textKind);
    TLY_REQUIRE_SERVER(pg);
    TLY_REQUIRE_SERVER(other);
    ASSERT_TRUE(Open(pg, other));
    const std::string t = tlytest::UniqueName("ic_mixed");
    ASSERT_TRUE(m_db[0].Exec("create table " + t + " (id integer, v varchar(20))"));
    ASSERT_TRUE(m_db[1].Exec("create table " + t + " (id varchar(20), v varchar(20))"));
    // Keys 1 to 300 on the left but for multiples of 7; 1 to 320 on the
    // right but for multiples of 11; every thirteenth value differs.
    std::string left, right;
    for (int i = 1; i <= 320; ++i) {
      const std::string k = std::to_string(i);
      if (i <= 300 && i % 7 != 0) left += (left.empty() ? "(" : ", (") + k + ", 'v" + k + "')";
      if (i % 11 != 0) right += (right.empty() ? "('" : ", ('") + k + "', '" + (i % 13 == 0 ? "x" : "v") + k + "')";
    }
    ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values " + left));
    ASSERT_TRUE(m_db[1].Exec("insert into " + t + " values " + right));
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, v from " + t, t, {{"id", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    std::string clause;
    m_cmp->GetDoDyn(1)->GetOrderByClause(clause, false);
    EXPECT_NE(clause.find("cast("), std::string::npos) << clause;
    DataCmp plain;
    ShareSides(plain);
    ASSERT_EQ(plain.Retrieve(nullptr, 0), 0);
    m_inline->m_nBufferSize = 40;
    m_inline->m_nBuffers = 3;
    uint64_t counts[2] = {0, 0};
    ASSERT_EQ(m_inline->RetrieveInline(counts, tagRetParam{}), 0);
    EXPECT_EQ(Summary(*m_cmp), Summary(plain));
    // 258 keys on the left, 291 on the right, 234 on both; 18 of those
    // differ (multiples of 13 that are neither of 7 nor of 11).
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 24u);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 57u);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 18u);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 216u);
    m_cmp.reset();
    for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + t);
  }
};

TEST_F(InlineMixedKeyTest, IntegersAgainstMariaDBText) { Run(tlytest::ServerKind::MariaDB); }
TEST_F(InlineMixedKeyTest, IntegersAgainstSQLiteText) { Run(tlytest::ServerKind::SQLite); }

// Into MariaDB as into SQLite: each batch writes what the target's inline
// mask allows, the rest is written over the kept results after a complete
// run, and the target ends equal to PostgreSQL's side.
TEST_F(InlineCmpServersTest, InlineSyncIntoMariaDBWritesTheMaskedTypesThenTheComplement) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  const std::string t = tlytest::UniqueName("ic_sync");
  const std::string rows[2] = {"select string_agg(k || ':' || v, ' ' order by k) from " + t,
                               "select group_concat(k, ':', v order by k separator ' ') from " + t};
  struct Case {
    const UPDATES_MASK* mask;
    size_t complementSaves;
  } cases[] = {{&UPDATES_MASK::All, 0}, {&UPDATES_MASK::InsUpd, 1}, {&UPDATES_MASK::None, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask->GetCD());
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
      ASSERT_TRUE(m_db[s].Exec("create table " + t + " (k integer primary key, v varchar(10), w integer)"));
    }
    // 5 new left, 5 new right, 17 different, 33 same.
    ASSERT_TRUE(m_db[0].Exec("insert into " + t +
                             " select i, case when i % 3 = 0 then 'x' else 'a' end, i from generate_series(6, 60) i"));
    ASSERT_TRUE(m_db[1].Exec("insert into " + t +
                             " with recursive n(i) as (select 1 union all select i + 1 from n where i < 55) "
                             "select i, 'a', i from n"));
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select k, v, w from " + t, t, {{"k", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    m_inline->m_pMask = c.mask;
    cmptest::NoticeWindow window;
    m_cmp->SetNotifyWindow(&window);
    SYNCITEM_DATA item = SyncAllInto(1);
    uint64_t counts[2] = {0, 0};
    tlytest::HubCapture hub;
    ASSERT_EQ(m_inline->RetrieveInline(counts, tagRetParam{nullptr, &item, -1}), 0)
        << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(window.Count(COstrelCmpDyn::WM_SAVE_BEGIN), c.complementSaves);
    m_cmp->SetNotifyWindow(nullptr);
    EXPECT_EQ(RowCounts(*m_cmp), "new 0/0 dif 0 same 55");
    // Deleted rows are gone; the 5 inserted and 17 updated are kept as same, written.
    const std::string marks = SyncMarks(*m_cmp, 1);
    EXPECT_EQ(marks.size(), 55u);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 'R'), 22);
    EXPECT_EQ(tlytest::Scalar(m_db[1], rows[1]), tlytest::Scalar(m_db[0], rows[0]));
    ASSERT_EQ(m_inline->RetrieveInline(counts, tagRetParam{}), 0);
    EXPECT_EQ(RowCounts(*m_cmp), "new 0/0 dif 0 same 55");
  }
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + t);
}

}  // namespace
