// SQLite does not hold a text to its column's declared length: a side's
// varchar(n) columns are fetched in blocks at that length, and a value that
// is longer (or fills the room, where a driver may have cut it) stops the
// fetch; the side is then read again with its texts read value by value.
// Every value must arrive whole either way, read whole or in parts, and the
// comparison must find exactly the rows that differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

namespace {

using tlytest::ServerKind;

constexpr int kTableRows = 3000;
const char* const kReadAgain = "holds a text longer than its column's declared length: it is read again";

std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
std::string SqlText(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

struct LongCase {
  const char* what;
  int id;                // the row given the value
  const char* column;    // a varchar(5), or b varchar(8)
  std::string value;
  std::string sql;       // the value in SQL, when not its quoted text
  bool sides[2];         // the sides whose row holds it
  bool readAgain[2];     // the sides read again
};

// How a side is read: whole, in two parts, or whole a row a fetch.
enum class Read { Whole, InParts, RowByRow };

class DeclaredLengthTest : public datacmp::DataCmpTest, public ::testing::WithParamInterface<Read> {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_runs = std::make_unique<datacmp::SplitReadRuns>("declared", 2);
    CDOstrelCmpDyn::SetSplitReadRows(GetParam() == Read::InParts ? 1 : UINT64_MAX);
    for (int s : {0, 1}) m_server[s] = std::make_unique<tlytest::TestServer>(ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server[0], *m_server[1]));
  }
  void TearDown() override {
    datacmp::LetGo(m_cmp.get());
    m_cmp.reset();
    m_runs.reset();
    DataCmpTest::TearDown();
  }
  static std::string A(int id) { return "v" + std::to_string(id % 1000); }  // up to four characters
  static std::string B(int id) { return "w" + std::to_string(id); }         // up to five
  // Both sides' tables, the same rows on each.
  void MakeTables() {
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[s].Exec("drop table if exists t"));
      ASSERT_TRUE(m_db[s].Exec("create table t (id integer primary key, a varchar(5), b varchar(8), n integer)"));
      ASSERT_TRUE(m_db[s].Exec("with recursive g(x) as (select 1 union all select x + 1 from g where x < " +
                               std::to_string(kTableRows) +
                               ") insert into t select x, 'v' || (x % 1000), 'w' || x, x * 3 from g"));
    }
  }
  int32_t Compare() {
    datacmp::LetGo(m_cmp.get());
    UseCmp(std::make_unique<datacmp::DataCmp>());
    m_cmp->SetNotifyWindow(&m_window);
    for (int s : {0, 1}) {
      auto described = Describe(s, "select * from t", "t", {{"id", 1}});
      EXPECT_TRUE(described);
      if (!described) return -9999;
      if (GetParam() == Read::RowByRow) Side(s).SetFetchRowset(1);
    }
    m_runs->m_nParts = 0;
    return datacmp::RunOnThread(*m_cmp, m_runs->Node(), m_window, 0);
  }
  // Every row of the side holds its own values; `id` holds `value` in `col`.
  void ExpectValues(int s, int id, const char* col, const std::string& value) {
    CDOstrelCmpDyn& side = Side(s);
    ASSERT_EQ(side.GetBaseCount(), static_cast<uint64_t>(kTableRows));
    int wrong = 0;
    for (uint64_t i = 0; i < side.GetBaseCount() && wrong < 5; ++i) {
      const int64_t rowID = static_cast<int64_t>(side.GetRowID(i));
      const int at = std::stoi(Text(s, rowID, "id"));
      const std::string a = at == id && std::string(col) == "a" ? value : A(at);
      const std::string b = at == id && std::string(col) == "b" ? value : B(at);
      if (at != static_cast<int>(i) + 1 || Text(s, rowID, "a") != a || Text(s, rowID, "b") != b ||
          Text(s, rowID, "n") != std::to_string(at * 3)) {
        ADD_FAILURE() << "side " << s << " row " << i << ": id " << at << " a " << Text(s, rowID, "a") << " b "
                      << Text(s, rowID, "b");
        ++wrong;
      }
    }
  }
  bool ToldReadAgain(const tlytest::HubCapture& log, int s) {
    const std::string side = s ? "The right side of 'declared'" : "The left side of 'declared'";
    for (const tlytest::LogRecord& r : log.Records())
      if (r.level->Is(LOGTYPE::DIAG) && r.text.find(side) == 0 && r.text.find(kReadAgain) != std::string::npos)
        return true;
    return false;
  }

  std::unique_ptr<datacmp::SplitReadRuns> m_runs;
  std::unique_ptr<tlytest::TestServer> m_server[2];
  cmptest::NoticeOwner m_owner;
  datacmp::AckWindow m_window;
};

}  // namespace

// Values within their declared lengths: both sides' texts are fetched in
// blocks at those lengths, and nothing is read twice.
TEST_P(DeclaredLengthTest, TextsWithinTheirLengthsAreFetchedInBlocks) {
  MakeTables();
  ASSERT_TRUE(m_db[1].Exec("update t set b = 'changed' where id in (2, 1600, 2999)"));
  tlytest::HubCapture log;
  ASSERT_EQ(Compare(), 0) << log.Dump();
  EXPECT_EQ(m_runs->m_nParts, GetParam() == Read::InParts ? 2 : 0);
  for (int s : {0, 1}) {
    EXPECT_FALSE(ToldReadAgain(log, s)) << log.Dump();
    for (const char* c : {"a", "b"}) {
      const tagBoundColAttr* a = Side(s).GetResultSetBCA(Col(s, c));
      ASSERT_NE(a, nullptr);
      EXPECT_GT(a->m_nStageLen, 0) << s << c;
      EXPECT_TRUE(a->m_bUnenforcedRoom) << s << c;
    }
  }
  ExpectValues(0, 0, "a", "");
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 3);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), kTableRows - 3);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
}

// A value past its declared length, wherever it is: the side it is on is
// read again and keeps it whole; the other side is read once.
TEST_P(DeclaredLengthTest, ALongerTextIsReadAgainWhole) {
  const std::string acute = "\xC3\xA9";
  const std::vector<LongCase> cases = {
      {"in the first row, quoted", 1, "a", "O'Brien; -- drop table t", "", {true, false}, {true, false}},
      {"in the second part's rows, multi-byte", 2200, "b", Times(acute, 40), "", {false, true}, {false, true}},
      // Eight characters of two bytes: within the declared length, and
      // within the room it gives (four bytes a character).
      {"multi-byte within the declared length", 2500, "b", Times(acute, 8), "", {true, false}, {false, false}},
      {"in the last row, on both sides", kTableRows, "a", Times("long ", 12), "", {true, true}, {true, true}},
      // Eight four-byte characters fill b's room exactly: the driver may
      // have cut a longer one to it.
      {"filling the room exactly", 1500, "b", Times("\xF0\x9F\x98\x80", 8), "replace(printf('%8s', ''), ' ', char(128512))",
       {true, true}, {true, true}},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeTables();
    for (int s : {0, 1})
      if (c.sides[s])
        ASSERT_TRUE(m_db[s].Exec("update t set " + std::string(c.column) + " = " +
                                 (c.sql.empty() ? SqlText(c.value) : c.sql) +
                                 " where id = " + std::to_string(c.id)));
    tlytest::HubCapture log;
    ASSERT_EQ(Compare(), 0) << log.Dump();
    const bool differ = c.sides[0] != c.sides[1];
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), differ ? 1 : 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(1), kTableRows - (differ ? 1 : 0));
    EXPECT_EQ(m_cmp->GetRowNewCount(0) + m_cmp->GetRowNewCount(1), 0);
    for (int s : {0, 1}) {
      EXPECT_EQ(ToldReadAgain(log, s), c.readAgain[s]) << s << "\n" << log.Dump();
      // A side read again reads its texts value by value.
      EXPECT_EQ(Side(s).GetResultSetBCA(Col(s, c.column))->m_nStageLen == 0, c.readAgain[s]) << s;
      ExpectValues(s, c.sides[s] ? c.id : 0, c.column, c.value);
    }
    EXPECT_FALSE(log.Has("longer than its type allows")) << log.Dump();
    EXPECT_FALSE(log.Has("not fetched due to errors")) << log.Dump();
  }
}

// Values fetched in blocks are what a synchronisation writes: rows missing
// on the right and rows that differ are written from the left's values
// (kept in their slots, in blocks of their own, empty and NULL), and the
// right then holds every value as the left does.
TEST_P(DeclaredLengthTest, ASynchronisedSideHoldsEveryTextWhole) {
  MakeTables();
  for (const char* sql : {"update t set b = 'abcdefgh' where id % 10 = 3", "update t set b = '' where id = 20",
                          "update t set a = null where id = 21", "update t set b = 'it''s; --' where id = 2999"})
    ASSERT_TRUE(m_db[0].Exec(sql)) << sql;
  ASSERT_TRUE(m_db[1].Exec("delete from t where id between 50 and 60"));
  ASSERT_EQ(Compare(), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 11);
  ASSERT_TRUE(datacmp::SyncSide(*m_cmp, 1));
  const std::string every =
      "select group_concat(x, ',') from (select id || ':' || coalesce(a, '<null>') || ':' || coalesce(b, '<null>') || "
      "':' || n as x from t order by id)";
  EXPECT_EQ(tlytest::Scalar(m_db[1], every), tlytest::Scalar(m_db[0], every));
  ASSERT_EQ(Compare(), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0) + m_cmp->GetRowNewCount(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, DeclaredLengthTest, ::testing::Values(Read::Whole, Read::InParts, Read::RowByRow),
                         [](const ::testing::TestParamInfo<Read>& i) {
                           return i.param == Read::Whole ? "Whole" : i.param == Read::InParts ? "InParts" : "RowByRow";
                         });
