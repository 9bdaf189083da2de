/*
 * Edits rows in memory and checks what stays in the primary and delete buffers, which status each
 * row ends with and who owns its dynamic note buffer. Tests add rows, set their statuses by hand,
 * run one bulk operation and read the result back through ids and notes. Positions and row ids are
 * different things: positions close up when a row leaves, while an id names the row's storage and
 * is reused through a free stack. The heap's fail hook is static state shared by the tests, so it
 * has to be cleared after use.
 */
#include <gtest/gtest.h>

#include "qvcom/tests/dotestrow.h"
#include "qvcom/tests/hubfixture.h"

namespace {
class RowEditTest : public HubTest {
 protected:
  // Clears the hook here as well, so that a test which ends early cannot leave later tests with
  // refused allocations.
  void TearDown() override {
    CQVHeap::SetFailHook(nullptr);
    HubTest::TearDown();
  }
};
}  // namespace

TEST_F(RowEditTest, SetModifiedFollowsTheTransitionTable) {
  CDOTestRow d;
  auto* r = d.Add(1, "a");
  struct {
    const ROW_STATUS& from;
    bool flag;
    const ROW_STATUS& to;
  } cases[] = {{ROW_STATUS::New, true, ROW_STATUS::NewModified},
               {ROW_STATUS::NewModified, false, ROW_STATUS::New},
               {ROW_STATUS::NotModified, true, ROW_STATUS::DataModified},
               {ROW_STATUS::Delete, false, ROW_STATUS::Delete}};
  for (const auto& c : cases) {
    d.SetRowStatus(r, c.from);
    d.SetModified(r, c.flag);
    EXPECT_EQ(d.GetRowStatus(r), c.to);
    // The modified flag is derived from the status, so Delete counts as modified even though
    // SetModified(false) was just called on it.
    EXPECT_EQ(d.IsMofified(r), c.to.IsPendingUpdate());
  }
  r->ctrl.m_nStatus = 9;  // garbage reads as New
  EXPECT_EQ(d.GetRowStatus(r), ROW_STATUS::New);
  // The cast picks the overload that takes a position; a bare 0 would convert to a row pointer
  // equally well.
  EXPECT_FALSE(d.IsMofified(uint64_t(0)));
  d.SetModified(r, true);
  EXPECT_EQ(d.GetRowStatus(r), ROW_STATUS::NewModified);
}

TEST_F(RowEditTest, DiscardDeletesDropsBothKindsOfDeletedRows) {
  CDOTestRow d;
  d.Add(1, "A", "a");
  d.Add(2, "B", "b");
  d.Add(3, "C", "c");
  d.Add(4, "D", "d");
  for (uint64_t i = 0; i < 4; ++i) d.SetRowStatus(i, ROW_STATUS::NotModified);
  // The two kinds: this row moves to the delete buffer, while the row at position 1 stays in the
  // primary buffer and only carries the Delete status. DiscardDeletes counts both, hence 2, and
  // both go to the free stack.
  d.DeleteRow(3);
  d.SetRowStatus(uint64_t(1), ROW_STATUS::Delete);
  EXPECT_EQ(d.DiscardDeletes(0), 2u);
  EXPECT_EQ(d.Ids(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(d.DeletedCount(), 0u);
  EXPECT_EQ(d.m_pFree->size(), 2u);
}

TEST_F(RowEditTest, DiscardUpdatesKeepsUnchangedAndDeletedRows) {
  CDOTestRow d;
  const ROW_STATUS* st[] = {&ROW_STATUS::NotModified, &ROW_STATUS::NewModified, &ROW_STATUS::DataModified,
                            &ROW_STATUS::Delete};
  // The loop index is both the row's id and its place in st, so ids 1 and 2 are the insert and the
  // update that must vanish. Id 9 sits in the delete buffer, which is emptied without bringing the
  // row back.
  for (int i = 0; i < 4; ++i) d.SetRowStatus(d.Add(i, "x", "long"), *st[i]);
  d.Add(9, "gone");
  d.DeleteRow(4);
  d.DiscardUpdates();
  EXPECT_EQ(d.Ids(), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(d.DeletedCount(), 0u);
}

TEST_F(RowEditTest, ResetUpdatesAcceptsChangesAndOptionallyDropsDeletes) {
  for (bool drop : {false, true}) {
    CDOTestRow d;
    d.SetRowStatus(d.Add(1, "a"), ROW_STATUS::NotModified);
    auto* ins = d.Add(2, "b");
    // A leftover driver error, planted to show that accepting the changes also resets the SQL
    // status to 0.
    ins->ctrl.m_nSQLStatus = SQL_ROW_ERROR;
    d.SetRowStatus(d.Add(3, "c", "note"), ROW_STATUS::Delete);
    d.SetRowStatus(d.Add(4, "d"), ROW_STATUS::NotModified);
    d.DeleteRow(3);
    // Row 4 is in the delete buffer and goes in both rounds. Row 3 only carries the Delete status:
    // without drop it stays and becomes NotModified, with drop it is removed.
    d.ResetUpdates(drop);
    EXPECT_EQ(d.DeletedCount(), 0u);
    if (drop) {
      EXPECT_EQ(d.Ids(), (std::vector<int32_t>{1, 2}));
    } else {
      EXPECT_EQ(d.Ids(), (std::vector<int32_t>{1, 2, 3}));
      EXPECT_EQ(d.GetRowStatus(uint64_t(2)), ROW_STATUS::NotModified);
    }
    EXPECT_EQ(d.GetRowStatus(uint64_t(1)), ROW_STATUS::NotModified);
    EXPECT_EQ(d.GetRowSQLStatus(d.GetRow(1)), 0);
  }
}

TEST_F(RowEditTest, ClearInsertsMarksInsertsWritten) {
  CDOTestRow d;
  d.Add(1, "a");
  d.SetRowStatus(d.Add(2, "b"), ROW_STATUS::DataModified);
  // Only the inserted row changes; a pending update must still be written and keeps its status.
  d.ClearInserts();
  EXPECT_EQ(d.GetRowStatus(uint64_t(0)), ROW_STATUS::NotModified);
  EXPECT_EQ(d.GetRowStatus(uint64_t(1)), ROW_STATUS::DataModified);
}

TEST_F(RowEditTest, MoveRowsRangesAndOwnership) {
  for (uint32_t targetOpt : {0u, qvdo::PrivateHeap}) {
    CDOTestRow src, dst(targetOpt);
    for (int i = 0; i < 5; ++i) src.Add(i, "r", i % 2 ? "odd" : nullptr);
    // The arguments are a start position and a count. A count of 0, a start equal to the row count
    // and a range past the end are refused and move nothing, as the id lists below confirm. A
    // count of qvdo::None means up to the last row, so start 3 of 5 moves two rows.
    EXPECT_EQ(src.MoveRows(&dst, 0, 0), -1);
    EXPECT_EQ(src.MoveRows(&dst, 5, qvdo::None), -1);
    EXPECT_EQ(src.MoveRows(&dst, 3, 7), -1);  // runs past the last row
    EXPECT_EQ(src.MoveRows(&dst, 3, qvdo::None), 0);
    EXPECT_EQ(src.Ids(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(dst.Ids(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(dst.Note(dst.GetRow(0)), "odd");
    EXPECT_EQ(dst.Note(dst.GetRow(1)), "<null>");
    EXPECT_EQ(dst.GetRowStatus(uint64_t(0)), ROW_STATUS::NewModified);
    // The source ids went to its free stack and come back first.
    uint64_t id;
    src.AddRow(id, 0);
    EXPECT_TRUE(id == 3 || id == 4);
    // The reused row must not still show the note that now belongs to dst.
    EXPECT_EQ(src.Note(src.GetRowFromID(id)), "<null>");
  }
}

TEST_F(RowEditTest, MoveAllRowsHandsChunksOverAndOffsetsIds) {
  CDOTestRow src(0, false), dst(0, false);
  for (int i = 0; i < 5; ++i) src.Add(10 + i, "s");
  for (int i = 0; i < 3; ++i) dst.Add(i, "t");
  src.SetRowStatus(uint64_t(1), ROW_STATUS::DataModified);
  src.DeleteRow(4);
  // Moving the whole object takes the delete buffer along, so id 14 arrives as a deleted row.
  ASSERT_EQ(src.MoveRows(&dst, 0, qvdo::None), 0);
  EXPECT_EQ(dst.Ids(), (std::vector<int32_t>{0, 1, 2, 10, 11, 12, 13}));
  EXPECT_EQ(dst.Ids(DO_BUFFER::DELETE), (std::vector<int32_t>{14}));
  uint64_t perChunk = dst.GetBuf()->GetChunkRows();
  // The three rows of dst occupy one chunk, and the chunk taken over comes after it. The first
  // moved row had id 0 and now has perChunk + 0, although its position is 3.
  EXPECT_EQ(dst.GetRowID(3), perChunk);
  EXPECT_EQ(dst.GetRowStatus(uint64_t(4)), ROW_STATUS::DataModified);  // statuses move as they are
  EXPECT_EQ(src.RowCount(), 0u);
  // The source has given up its storage, so the next Add has to start from nothing.
  EXPECT_EQ(src.Capacity(), 0u);
  src.Add(99, "again");
  EXPECT_EQ(src.Ids(), (std::vector<int32_t>{99}));
}

TEST_F(RowEditTest, CopyRowDuplicatesDynamicBuffersOrRefuses) {
  CDOTestRow a, b, plain(0, false);
  auto* r = a.Add(1, "a", "text");
  auto* e = a.Add(2, "b", "");
  auto* copy = b.AddRow(&a, r, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->note, r->note);  // its own buffer
  EXPECT_EQ(b.Note(copy), "text");
  auto* ecopy = b.AddRow(&a, e, 0);
  // An empty text is not NULL: its length is 0 and it still has a buffer holding the terminator.
  EXPECT_EQ(ecopy->ind_note, 0);
  ASSERT_NE(ecopy->note, nullptr);
  EXPECT_EQ(ecopy->note[0], '\0');
  // Different numbers of dynamic columns: refused, and the new row owns nothing.
  typename CDOTestRow::RowT dst{};
  EXPECT_EQ(plain.CopyRow(&dst, &a, r, 0), nullptr);
  auto* p = plain.AddRow(&a, r, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->note, nullptr);  // started from the init row
  // A buffer that cannot be duplicated leaves the column NULL.
  CQVHeap::SetFailHook([](size_t n) { return n == 5; });
  auto* failed = b.AddRow(&a, r, 0);
  CQVHeap::SetFailHook(nullptr);
  EXPECT_EQ(failed->ind_note, SQL_NULL_DATA);
  EXPECT_EQ(failed->note, nullptr);
}

TEST_F(RowEditTest, KeyMapsAndScans) {
  CDOTestRow d;
  d.Add(0, "A ");
  d.Add(1, "a");
  d.Add(2, nullptr);
  d.Add(3, "A");
  int64_t off = static_cast<int64_t>(d.m_colName.m_nValueOffset);
  // Map keys lose trailing blanks and NULL gets no entry: "A ", "a", NULL and "A" give the two
  // keys "A" and "a", or one without case. For duplicates the first row wins, so the lookups below
  // return row 0 and not row 3.
  EXPECT_EQ(d.BuildMap(off, 0), 2u);
  EXPECT_EQ(d.BuildMap(off, qvdo::NoCase), 1u);
  EXPECT_EQ(d.GetMapSize(off, false), 2u);
  EXPECT_EQ(d.GetMapSize(off, true), 1u);
  EXPECT_EQ(d.FindRowID("A", off, qvdo::UseMap), d.GetRowID(0));
  EXPECT_EQ(d.FindRowID("a", off, qvdo::UseMap | qvdo::NoCase), d.GetRowID(0));
  EXPECT_EQ(d.FindRowID("A ", off, qvdo::UseMap), qvdo::None);  // lookups are not trimmed
  EXPECT_EQ(d.FindRowID("A ", off, 0), d.GetRowID(0));            // a scan finds the row itself
  EXPECT_EQ(d.FindRowID("zz", off, 0), qvdo::None);

  // Maps are snapshots; ResetRows empties them.
  d.ResetRows(false);
  EXPECT_EQ(d.GetMapSize(off, false), 0u);
  d.Add(5, "k");
  EXPECT_EQ(d.FindRowID("k", off, qvdo::UseMap), qvdo::None);  // entry exists but is empty
  EXPECT_EQ(d.FindRowID("k", off, qvdo::UseMap | qvdo::BuildIfMissing), d.GetRowID(0));

  // A column without a map is scanned.
  int64_t noteOff = static_cast<int64_t>(d.m_colNote.m_nValueOffset);
  d.Add(6, "x", "long key");
  EXPECT_EQ(d.GetMapSize(noteOff, false), 0u);
  EXPECT_EQ(d.FindRowID("long key", d.m_colNote, qvdo::UseMap | qvdo::BuildIfMissing), d.GetRowID(1));
  // Row 0 has no note, so the map built by the call above holds one key.
  EXPECT_EQ(d.GetMapSize(noteOff, false), 1u);

  // Starts at a value that is neither a hit nor None, which makes the reset on a NULL key visible.
  uint64_t idx = 7;
  EXPECT_EQ(d.FindEx(nullptr, off, idx, false), nullptr);
  EXPECT_EQ(idx, qvdo::None);
  EXPECT_EQ(d.FindNoCase("K", off, idx), d.GetRow(0));
  EXPECT_EQ(idx, 0u);
  EXPECT_EQ(d.Find("K", off), nullptr);
}

TEST_F(RowEditTest, GetRowsAndAddRowsCopyWholeRows) {
  CDOTestRow a, b;
  a.Add(1, "a", "one");
  a.Add(2, "b");
  std::vector<TTestRow::tagBUF> rows;
  EXPECT_EQ(a.GetRows(rows), 2u);
  EXPECT_EQ(rows[1].id, 2);
  EXPECT_EQ(b.AddRows(rows), 2u);
  EXPECT_EQ(b.Ids(), (std::vector<int32_t>{1, 2}));
  // Different addresses mean that each object has its own buffer to release.
  EXPECT_NE(b.GetRow(0)->note, a.GetRow(0)->note);
  EXPECT_EQ(b.Note(b.GetRow(0)), "one");
}
