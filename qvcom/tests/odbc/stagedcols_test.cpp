// Columns fetched through a statement's staging area: each row of a block
// finds its own value and indicator at the row stride, as the block grows and
// shrinks, and one row at a time.
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvcom/base/qvutf.h"
#include "qvcom/tests/bind_fixture.h"
#include "testsupport/tlytest.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

class StagedStmtTest : public ServerTest {};

constexpr int kRows = 60;

// Row i's text: NULL every ninth row, else a length that changes with i,
// every third one ending in a character of two bytes in UTF-8.
bool IsNullAt(int i) { return i % 9 == 4; }
std::string TextAt(int i) {
  std::string s = "r" + std::to_string(i) + "-";
  while (s.size() < static_cast<size_t>(i % 23)) s += static_cast<char>('a' + s.size() % 26);
  if (i % 3 == 0) s += "\xC3\xBC";
  return s;
}

TEST_P(StagedStmtTest, EveryRowOfEveryBlockHasItsOwnValue) {
  const std::string t = Table("stg");
  ASSERT_EQ(Exec("create table " + t + " (id integer, s varchar(30), w varchar(30))"), 0);
  for (int i = 0; i < kRows; ++i) {
    const std::string v = IsNullAt(i) ? "NULL" : "'" + TextAt(i) + "'";
    ASSERT_EQ(Exec("insert into " + t + " values (" + std::to_string(i) + ", " + v + ", " + v + ")"), 0);
  }
  // Both columns out of any row: a narrow and a wide text, each with room
  // for 30 characters of four bytes.
  tagBoundColAttr s, w;
  s.m_nCType = SQL_C_CHAR;
  w.m_nCType = SQL_C_WCHAR;
  s.m_bDynBuf = w.m_bDynBuf = true;
  s.m_nStageLen = 121;
  w.m_nStageLen = 122;
  constexpr uint64_t kStride = 160;  // wider than either room
  // The indicators are in the rows, as any column's.
  std::vector<char> rowImages(16 * kStride);
  s.m_pInd = reinterpret_cast<int64_t*>(rowImages.data());
  w.m_pInd = reinterpret_cast<int64_t*>(rowImages.data() + 8);
  auto ind = [&](int col, uint64_t row) {
    SQLLEN v;
    std::memcpy(&v, rowImages.data() + row * kStride + 8 * col, sizeof v);
    return v;
  };
  CQVSQLStmt sel;
  sel.SetTransObject(&m_tr);
  sel.AddResultSetCol(s, nullptr);
  sel.AddResultSetCol(w, nullptr);
  ASSERT_TRUE(sel.HasStagedResultSetCol());
  ASSERT_FALSE(sel.HasDynamicBufResultSetCol());
  sel.SetSQL(("select s, w from " + t + " order by id").c_str());
  ASSERT_EQ(sel.InitSQLStmt(), 0);
  bool canceled = false;
  ASSERT_EQ(sel.Execute(canceled), 0);
  ASSERT_EQ(sel.SQLBindCol(), 0);
  std::vector<SQLUSMALLINT> status(16);
  SQLULEN fetched = 0;
  // Blocks of 1, 5, 16, 3, 16, ... rows: the staging area follows each change.
  const uint64_t sizes[] = {1, 5, 16, 3};
  int next = 0;
  for (size_t b = 0; next < kRows; ++b) {
    const uint64_t rows = sizes[b % std::size(sizes)];
    ASSERT_EQ(sel.SetRowArray(rows, kStride, rows > 1 ? &fetched : nullptr, rows > 1 ? status.data() : nullptr), 0);
    ASSERT_EQ(sel.FetchNextRow(), 0) << "block " << b;
    const uint64_t n = sel.GetLastFetchRowCount();
    ASSERT_EQ(n, std::min<uint64_t>(rows, static_cast<uint64_t>(kRows - next)));
    for (uint64_t i = 0; i < n; ++i, ++next) {
      SCOPED_TRACE("row " + std::to_string(next));
      if (IsNullAt(next)) {
        EXPECT_EQ(ind(0, i), SQL_NULL_DATA);
        EXPECT_EQ(ind(1, i), SQL_NULL_DATA);
        continue;
      }
      const std::string want = TextAt(next);
      ASSERT_EQ(ind(0, i), static_cast<SQLLEN>(want.size()));
      EXPECT_EQ(std::string(sel.GetStagedValue(0, i), want.size()), want);
      // The wide value: its UTF-16 units, then the terminator.
      const std::u16string units = qvutf::Utf8ToUtf16Lenient(want.data(), want.size());
      const std::string bytes(reinterpret_cast<const char*>(units.data()), 2 * units.size());
      EXPECT_EQ(std::string(sel.GetStagedValue(1, i), bytes.size() + 2), bytes + std::string(2, '\0'));
      EXPECT_EQ(ind(1, i), static_cast<SQLLEN>(bytes.size()));
    }
  }
  ASSERT_EQ(sel.SetRowArray(1, kStride, nullptr, nullptr), 0);
  EXPECT_EQ(sel.FetchNextRow(), SQL_NO_DATA);
  sel.ClearTransObject();
}

INSTANTIATE_TEST_SUITE_P(Servers, StagedStmtTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
