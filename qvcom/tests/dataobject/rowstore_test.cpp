#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "qvcom/tests/dotestrow.h"
#include "qvcom/tests/hubfixture.h"
#include "testsupport/jobworker.h"
#include "qvcom/dataobject/qvbuf.h"
#include "testsupport/logcapture.h"

namespace {

// A heap holder for stores tested on their own.
class Holder : public IQVHeapHolder {
 public:
  explicit Holder(bool priv) : m_bPrivate(priv), m_pHeap(priv ? nullptr : CQVHeap::GetProcessHeap()) {}
  ~Holder() override { DestroyHeap(); }
  CQVHeap* GetHeap() override {
    if (!m_pHeap) m_pHeap = CQVHeap::Create();
    return m_pHeap;
  }
  CQVHeap* GetHeapPtr() const override { return m_pHeap; }
  bool DestroyHeap() override {
    if (!m_bPrivate || !m_pHeap) return false;
    CQVHeap::Destroy(m_pHeap);
    m_pHeap = nullptr;
    ++m_nDestroyed;
    return true;
  }
  bool UsePrivateHeap() const override { return m_bPrivate; }
  bool m_bPrivate;
  CQVHeap* m_pHeap;
  int m_nDestroyed = 0;
};

struct Row1000 {
  tagRowCtrl c;
  char pad[1000 - sizeof(tagRowCtrl)];
};
struct Row1024 {
  tagRowCtrl c;
  char pad[1024 - sizeof(tagRowCtrl)];
};
struct RowBig {
  tagRowCtrl c;
  char pad[1048576 + 16];
};

class StoreTest : public HubTest {
 protected:
  void TearDown() override {
    qvmem::SetPhysicalMemoryProbe(nullptr);
    CQVHeap::SetFailHook(nullptr);
    HubTest::TearDown();
  }
};

}  // namespace

TEST_F(StoreTest, ChunksHoldTheRowsThatFillOneMebibyte) {
  Holder h(false);
  CQVBuf<Row1000> buf(0, 10, &h);
  EXPECT_EQ(buf.GetChunkRows(), 1049u);
  EXPECT_EQ(buf.Capacity(), 0u);
  EXPECT_EQ(buf.GetChunkCount(), 0u);

  Row1000* first = buf.NewRow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(buf.GetChunkCount(), 1u);
  EXPECT_EQ(buf.Capacity(), 1049u);
  EXPECT_EQ(first->c.m_nStatus, 0);  // fresh chunks are zero-filled
  for (int i = 1; i < 1049; ++i) ASSERT_NE(buf.NewRow(), nullptr);
  EXPECT_EQ(buf.GetChunkCount(), 1u);
  Row1000* r1050 = buf.NewRow();
  ASSERT_NE(r1050, nullptr);
  EXPECT_EQ(buf.GetChunkCount(), 2u);
  EXPECT_EQ(buf.GetRowCount(), 1050u);
  // Ids map to chunk and place; rows never move while their chunk is kept.
  EXPECT_EQ(buf.GetRow(0), first);
  EXPECT_EQ(buf.GetRow(1049), r1050);
  EXPECT_EQ(buf.GetRow(1050), nullptr);

  CQVBuf<RowBig> big(0, 10, &h);
  EXPECT_EQ(big.GetChunkRows(), 1u);
}

TEST_F(StoreTest, ReserveWithinHeldChunksOnlySetsTheCapacity) {
  Holder h(false);
  CQVBuf<Row1024> buf(0, 10, &h);
  ASSERT_EQ(buf.Reserve(3000), 0);
  EXPECT_EQ(buf.GetChunkCount(), 3u);
  EXPECT_EQ(buf.Reserve(100), 0);
  EXPECT_EQ(buf.GetChunkCount(), 3u);
  EXPECT_EQ(buf.Capacity(), 100u);
  // Growth is then served from the chunks already there.
  for (int i = 0; i < 150; ++i) ASSERT_NE(buf.NewRow(), nullptr);
  EXPECT_EQ(buf.GetChunkCount(), 3u);
}

TEST_F(StoreTest, LargeReservationsAreCheckedAgainstPhysicalMemory) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  Holder h(false);
  CQVBuf<Row1024> buf(0, 10, &h);
  const uint64_t GiB = 1073741824ull;
  uint64_t rows2G = 2048ull * 1024;  // exactly 2 GiB of 1 MiB chunks
  uint64_t extra = 0;

  struct Case {
    uint64_t physical;
    uint64_t rows;
    bool allowed;
  } cases[] = {
      {5 * GiB, rows2G, true},             // up to 2 GiB is always allowed
      {5 * GiB, rows2G + 1, false},        // above it: limit is 1 GiB
      {7 * GiB, rows2G + 1024, true},      // 2 GiB + 1 MiB within 3 GiB
      {3 * GiB, 100 * rows2G, true},       // below 4 GiB there is no limit
      {64 * GiB, 30 * rows2G, true},       // 60 GiB within 60 GiB
      {64 * GiB, 30 * rows2G + 1, false},
  };
  for (const Case& c : cases) {
    qvmem::SetPhysicalMemoryProbe([&](uint64_t& b) {
      b = c.physical;
      return true;
    });
    EXPECT_EQ(buf.CheckMemory(c.rows, &extra), c.allowed) << c.physical << " " << c.rows;
    EXPECT_EQ(extra, (c.rows + 1023) / 1024 * 1048576);
  }
  EXPECT_TRUE(sink.Records().empty());  // with an out value a refusal is silent

  // Refused through Reserve: logged, nothing allocated.
  qvmem::SetPhysicalMemoryProbe([&](uint64_t& b) {
    b = 5 * GiB;
    return true;
  });
  EXPECT_EQ(buf.Reserve(3 * rows2G), -1);
  EXPECT_EQ(buf.GetChunkCount(), 0u);
  ASSERT_FALSE(sink.Records().empty());
  EXPECT_EQ(sink.Records().back().text, "Not enough memory is available to allocate 6 GB");
  EXPECT_EQ(sink.Records().back().code, LOGTYPE::ERR.GetCD());

  // An unreadable memory status is reported and sets no limit.
  qvmem::SetPhysicalMemoryProbe([](uint64_t&) {
    errno = EIO;
    return false;
  });
  size_t before = sink.Count();
  EXPECT_TRUE(buf.CheckMemory(3 * rows2G, &extra));
  EXPECT_GT(sink.Count(), before);
}

TEST_F(StoreTest, AFailedChunkFailsTheReservationAndKeepsTheChunksBeforeIt) {
  Holder h(false);
  CQVBuf<Row1024> buf(0, 10, &h);
  int allowed = 2;
  CQVHeap::SetFailHook([&](size_t size) { return size == 1048576 && allowed-- <= 0; });
  EXPECT_EQ(buf.Reserve(5 * 1024), -1);
  EXPECT_EQ(buf.GetChunkCount(), 2u);
  EXPECT_EQ(buf.Capacity(), 2048u);
  CQVHeap::SetFailHook(nullptr);
  EXPECT_EQ(buf.Reserve(5 * 1024), 0);
  EXPECT_EQ(buf.GetChunkCount(), 5u);
}

TEST_F(StoreTest, AStoppedWorkerGetsTheStopStatusFromReserve) {
  Holder h(false);
  CQVBuf<Row1024> buf(0, 10, &h);
  int32_t result = 0;
  tlytest::JobWorker w([&] {
    CQVThread::GetWorkerThread()->SignalStop();
    result = buf.Reserve(200 * 1024);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.Join();
  EXPECT_EQ(result, qvbuf::Stopped);
  // Tested before chunk 0 and then every 64 chunks: nothing was allocated.
  EXPECT_EQ(buf.GetChunkCount(), 0u);
  // The user-interface thread never tests.
  EXPECT_EQ(buf.Reserve(2 * 1024), 0);
}

TEST_F(StoreTest, TrimOfAnEmptiedPrivateStoreDestroysTheHeapAboveTwentyMebibytes) {
  for (int chunks : {21, 20}) {
    Holder h(true);
    CQVBuf<Row1024> buf(0, 10, &h);
    ASSERT_EQ(buf.Reserve(chunks * 1024), 0);
    for (int i = 0; i < 5; ++i) buf.NewRow();
    buf.SetRowCount(0);
    int32_t r = buf.TrimBlocks();
    if (chunks == 21) {
      EXPECT_EQ(r, qvbuf::HeapDestroyed);
      EXPECT_EQ(h.m_nDestroyed, 1);
      EXPECT_EQ(buf.GetChunkCount(), 0u);
      EXPECT_EQ(buf.Capacity(), 0u);
      // It grows again from nothing.
      EXPECT_NE(buf.NewRow(), nullptr);
      EXPECT_EQ(buf.GetChunkCount(), 1u);
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(h.m_nDestroyed, 0);
      EXPECT_EQ(buf.GetChunkCount(), 0u);
    }
  }
  // Chunks for the initial rows are kept.
  Holder h(false);
  CQVBuf<Row1024> buf(2048, 10, &h);
  EXPECT_EQ(buf.GetChunkCount(), 2u);
  buf.Reserve(5 * 1024);
  EXPECT_EQ(buf.TrimBlocks(), 0);
  EXPECT_EQ(buf.GetChunkCount(), 2u);
}

TEST_F(StoreTest, MoveHandsWholeChunksOverOnTheProcessHeapAndCopiesOtherwise) {
  for (bool priv : {false, true}) {
    Holder hs(priv), ht(false);
    CQVBuf<Row1000> src(0, 10, &hs), dst(0, 10, &ht);
    for (int i = 0; i < 5; ++i) src.NewRow()->c.m_nSQLStatus = uint16_t(100 + i);
    for (int i = 0; i < 3; ++i) dst.NewRow()->c.m_nSQLStatus = uint16_t(i);
    bool stopped = true;
    int64_t offset = dst.GetRowCount() ? src.Move(dst, stopped) : -9;
    EXPECT_FALSE(stopped);
    if (!priv) {
      EXPECT_EQ(offset, 1049);
      EXPECT_EQ(dst.GetRowCount(), 1049u + 5);
      EXPECT_EQ(dst.GetChunkCount(), 2u);
    } else {
      EXPECT_EQ(offset, 3);
      EXPECT_EQ(dst.GetRowCount(), 8u);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dst.GetRow(uint64_t(offset) + i)->c.m_nSQLStatus, 100 + i);
    EXPECT_EQ(dst.GetRow(2)->c.m_nSQLStatus, 2);
    EXPECT_EQ(src.GetRowCount(), 0u);
  }
}

// Rows handed out for their taker to write whole are not cleared first, and
// no later hand-out clears them either; rows past them still come cleared.
TEST_F(StoreTest, RowsHandedOutUnclearedAreLeftToTheirTaker) {
  auto isZero = [](const Row1000* r) {
    const char* p = reinterpret_cast<const char*>(r);
    return std::all_of(p, p + sizeof(Row1000), [](char b) { return b == 0; });
  };
  Holder h(true);
  CQVBuf<Row1000> buf(0, 10, &h);
  ASSERT_EQ(buf.Reserve(3000), 0);
  for (char* c : *buf.GetChunks()) std::memset(c, 0xA5, buf.GetChunkSize());
  uint64_t got = 0;
  ASSERT_NE(buf.NewRows(100, got, false), nullptr);
  ASSERT_EQ(got, 100u);
  EXPECT_FALSE(isZero(buf.GetRow(99)));  // not cleared: the taker writes it
  for (uint64_t i = 0; i < got; ++i) buf.GetRow(i)->c.m_nSQLStatus = static_cast<uint16_t>(i);
  EXPECT_TRUE(isZero(buf.NewRow()));
  ASSERT_NE(buf.NewRows(5, got), nullptr);
  EXPECT_TRUE(isZero(buf.GetRow(105)));
  buf.SetRowCount(1500);
  EXPECT_TRUE(isZero(buf.GetRow(1499)));
  for (uint64_t i = 0; i < 100; ++i) ASSERT_EQ(buf.GetRow(i)->c.m_nSQLStatus, static_cast<uint16_t>(i)) << i;
}

// Chunks come uncleared from the heap; every row is zero when first handed
// out, whatever the chunk held. Each chunk is soiled through the chunk table
// before its rows are asked for.
TEST_F(StoreTest, RowsAreZeroWhenFirstHandedOutFromUnclearedChunks) {
  auto soil = [](const CQVBuf<Row1000>& b) {
    for (char* c : *b.GetChunks()) std::memset(c, 0xA5, b.GetChunkSize());
  };
  auto isZero = [](const Row1000* r) {
    const char* p = reinterpret_cast<const char*>(r);
    for (size_t i = 0; i < sizeof(Row1000); ++i)
      if (p[i]) return false;
    return true;
  };
  for (bool priv : {false, true}) {
    SCOPED_TRACE(priv ? "private heap" : "process heap");
    Holder h(priv);
    CQVBuf<Row1000> buf(0, 10, &h);
    ASSERT_EQ(buf.Reserve(3000), 0);
    soil(buf);
    // One at a time, then a block that ends at the chunk's end.
    Row1000* first = buf.NewRow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(isZero(first));
    uint64_t got = 0;
    Row1000* block = buf.NewRows(5000, got);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(got, 1048u);
    EXPECT_TRUE(isZero(block));
    EXPECT_TRUE(isZero(buf.GetRow(1048)));
    // A block in the next chunk, and a row count set past the rows handed out.
    block = buf.NewRows(7, got);
    EXPECT_EQ(got, 7u);
    EXPECT_TRUE(isZero(buf.GetRow(1049 + 6)));
    buf.SetRowCount(2200);
    EXPECT_TRUE(isZero(buf.GetRow(2199)));
    EXPECT_TRUE(isZero(buf.GetRow(1100)));

    // Given back and handed out again: the row keeps what was written.
    buf.GetRow(2199)->c.m_nSQLStatus = 7;
    ASSERT_TRUE(buf.GiveBack(2199, 1));
    EXPECT_EQ(buf.NewRow()->c.m_nSQLStatus, 7);

    // Chunks trimmed away and allocated again are cleared again.
    buf.SetRowCount(10);
    EXPECT_EQ(buf.TrimBlocks(), 0);
    EXPECT_EQ(buf.GetChunkCount(), 1u);
    ASSERT_EQ(buf.Reserve(3000), 0);
    soil(buf);
    std::memset(static_cast<void*>(buf.GetRow(9)), 0, sizeof(Row1000));
    buf.SetRowCount(1200);
    EXPECT_TRUE(isZero(buf.GetRow(1049)));
    EXPECT_TRUE(isZero(buf.GetRow(1199)));
    EXPECT_FALSE(isZero(buf.GetRow(500)));  // within the rows handed out before the trim
  }

  // Chunks handed over by a move: the ids skipped before them read as zero,
  // the moved rows keep their contents, rows past them are cleared when handed out.
  Holder hs(false), ht(false);
  CQVBuf<Row1000> src(0, 10, &hs), dst(0, 10, &ht);
  ASSERT_EQ(src.Reserve(10), 0);
  ASSERT_EQ(dst.Reserve(10), 0);
  soil(src);
  soil(dst);
  for (int i = 0; i < 3; ++i) src.NewRow()->c.m_nSQLStatus = uint16_t(100 + i);
  dst.NewRow()->c.m_nSQLStatus = 1;
  bool stopped = true;
  ASSERT_EQ(src.Move(dst, stopped), 1049);
  EXPECT_EQ(dst.GetRow(0)->c.m_nSQLStatus, 1);
  EXPECT_TRUE(isZero(dst.GetRow(1)));
  EXPECT_TRUE(isZero(dst.GetRow(1048)));
  EXPECT_EQ(dst.GetRow(1049 + 2)->c.m_nSQLStatus, 102);
  EXPECT_TRUE(isZero(dst.NewRow()));
}

// ---- the store seen through a data object ----------------------------------------

TEST_F(StoreTest, FreedIdsAreReusedLastInFirstOutBeforeTheStoreGrows) {
  CDOTestRow d;
  for (int i = 0; i < 10; ++i) d.Add(i, "r");
  // Discard the rows with ids 5 and then 7.
  d.DiscardRow(d.GetRowNumberFromID(5));
  d.DiscardRow(d.GetRowNumberFromID(7));
  uint64_t a, b;
  ASSERT_NE(d.AddRow(a, 0), nullptr);
  ASSERT_NE(d.AddRow(b, 0), nullptr);
  EXPECT_EQ(a, 7u);
  EXPECT_EQ(b, 5u);
  EXPECT_EQ(d.GetBuf()->GetRowCount(), 10u);
  uint64_t c;
  d.AddRow(c, 0);
  EXPECT_EQ(c, 10u);
  // New rows start from the init row, status Insert.
  EXPECT_EQ(d.GetRowFromID(7)->ind_id, SQL_NULL_DATA);
  EXPECT_EQ(d.GetRowStatus(d.GetRowFromID(7)), ROW_STATUS::NewModified);
  // Ids restart from 0 only after ResetRows.
  d.ResetRows(false);
  d.AddRow(a, 0);
  EXPECT_EQ(a, 0u);
}

TEST_F(StoreTest, OutOfRangeIndexesAndIdsGiveNoneNeverARow) {
  CDOTestRow d;
  d.Add(1, "a");
  d.Add(2, "b");
  d.DeleteRow(0);
  uint64_t n = d.RowCount();
  EXPECT_EQ(d.GetRowID(n), qvdo::None);
  EXPECT_EQ(d.GetRow(n), nullptr);
  EXPECT_EQ(d.GetRowID(qvdo::None), qvdo::None);
  EXPECT_EQ(d.GetRowFromID(2), nullptr);  // never handed out
  EXPECT_EQ(d.GetRowCtrlFromID(qvdo::None), nullptr);
  EXPECT_EQ(d.GetRowNumberFromID(0), qvdo::None);  // only in the delete buffer
  EXPECT_EQ(d.GetRowNumberFromID(0, DO_BUFFER::DELETE), 0u);
  EXPECT_EQ(d.DeleteRow(5), -1);
  EXPECT_EQ(d.DiscardRow(5), -1);
  EXPECT_EQ(d.SetRowStatus(uint64_t(5), ROW_STATUS::Delete), -1);
  EXPECT_EQ(d.SetAllowSQLNoDataFound(uint64_t(5), true), -1);
  EXPECT_FALSE(d.IsMofified(uint64_t(5)));
  EXPECT_EQ(d.GetRowStatusVal(uint64_t(5)), 0xFF);
  EXPECT_EQ(d.RowCount(), 1u);
  EXPECT_EQ(d.DeletedCount(), 1u);
}

TEST_F(StoreTest, DeleteRowKeepsIdStatusAndValues) {
  CDOTestRow d;
  d.Add(1, "a");
  d.Add(2, "b", "long text");
  d.SetRowStatus(uint64_t(1), ROW_STATUS::DataModified);
  uint64_t id = d.GetRowID(1);
  ASSERT_EQ(d.DeleteRow(1), 0);
  EXPECT_EQ(d.RowCount(DO_BUFFER::PRIMARY), 1u);
  EXPECT_EQ(d.DeletedCount(), 1u);
  EXPECT_EQ(d.GetRowID(0, DO_BUFFER::DELETE), id);
  auto* r = d.GetRow(0, DO_BUFFER::DELETE);
  EXPECT_EQ(d.GetRowStatus(r), ROW_STATUS::DataModified);
  EXPECT_EQ(r->id, 2);
  EXPECT_EQ(d.Note(r), "long text");
}

TEST_F(StoreTest, ResetRowsKeepsOrTrimsChunks) {
  CDOSized<1024> d;
  for (int i = 0; i < 3000; ++i) ASSERT_NE(d.AddRow(), nullptr);
  EXPECT_EQ(d.m_pBuf->GetChunkCount(), 3u);
  d.ResetRows(false);
  EXPECT_EQ(d.m_pBuf->GetChunkCount(), 3u);
  EXPECT_EQ(d.RowCount(), 0u);
  d.ResetRows(true);
  EXPECT_EQ(d.m_pBuf->GetChunkCount(), 0u);
}

TEST_F(StoreTest, TrimBufOfAnEmptiedPrivateObjectRecreatesTheIdCollections) {
  CDOSized<1024> d(qvdo::PrivateHeap);
  EXPECT_EQ(d.GetHeapPtr(), nullptr);  // no heap before the first row
  for (int i = 0; i < 21 * 1024; ++i) ASSERT_NE(d.AddRow(), nullptr);
  EXPECT_NE(d.GetHeapPtr(), nullptr);
  d.ResetRows(false);
  EXPECT_EQ(d.TrimBuf(), qvbuf::HeapDestroyed);
  EXPECT_EQ(d.GetHeapPtr(), nullptr);
  ASSERT_NE(d.GetRows(), nullptr);
  EXPECT_EQ(d.RowCount(), 0u);
  uint64_t id;
  ASSERT_NE(d.AddRow(id, 0), nullptr);
  EXPECT_EQ(id, 0u);
}

TEST_F(StoreTest, ReserveRowsRefusesFetchesThatCannotFit) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  CDOSized<1024> d;
  EXPECT_EQ(d.ReserveRows(100), 0);
  uint64_t cap = d.Capacity();
  EXPECT_GE(cap, 100u);
  EXPECT_EQ(d.ReserveRows(50), 0);  // enough already
  EXPECT_EQ(d.Capacity(), cap);

  qvmem::SetPhysicalMemoryProbe([](uint64_t& b) {
    b = 5ull << 30;
    return true;
  });
  EXPECT_EQ(d.ReserveRows(10000001), -1);
  ASSERT_FALSE(sink.Records().empty());
  EXPECT_EQ(sink.Records().back().text, "Not enough memory is available for retrieving 10 M rows, 9 GB");
  EXPECT_EQ(d.GetStatus(), DO_STATUS::None);
}

TEST_F(StoreTest, AddRowAsksBeforeGivingUpOnMemory) {
  struct Case {
    int answer;
    int boxes;
  } cases[] = {{qvmb::IDABORT, 1}, {qvmb::IDIGNORE, 1}, {qvmb::IDRETRY, 3}};
  for (const Case& c : cases) {
    CDOTestRow d;
    size_t before = Boxes().size();
    Answer(c.answer);
    CQVHeap::SetFailHook([](size_t size) { return size >= 1048576; });
    EXPECT_EQ(d.AddRow(), nullptr);
    CQVHeap::SetFailHook(nullptr);
    auto boxes = Boxes();
    int asked = 0;
    for (size_t i = before; i < boxes.size(); ++i)
      if (boxes[i].text.find("Failed to allocate row. Please try to free up some memory") != std::string::npos) ++asked;
    EXPECT_EQ(asked, c.boxes) << c.answer;
    EXPECT_EQ(d.RowCount(), 0u);
    EXPECT_NE(d.AddRow(), nullptr);  // fine again once memory is back
  }
}

TEST_F(StoreTest, GrowByZeroIsIgnored) {
  CDOTestRow d;
  d.SetRowGrowBy(0);
  EXPECT_EQ(d.GetGrowByElements(), 10u);
  d.SetRowGrowBy(25);
  EXPECT_EQ(d.GetGrowByElements(), 25u);
  EXPECT_EQ(d.GetBuf()->GetGrowBy(), 25u);
}

TEST_F(StoreTest, PrivateHeapObjectsFreeDynamicBuffersWithTheHeap) {
  for (uint32_t opt : {0u, qvdo::PrivateHeap}) {
    CDOTestRow d(opt);
    for (int i = 0; i < 600; ++i) d.Add(i, "x", "some long value");
    EXPECT_EQ(d.Note(d.GetRow(599)), "some long value");
    d.ResetRows(true);  // the fast path on a private heap; sanitizers check nothing leaks
    EXPECT_EQ(d.RowCount(), 0u);
    d.Add(1, "y", "again");
    EXPECT_EQ(d.Note(d.GetRow(0)), "again");
  }
}
