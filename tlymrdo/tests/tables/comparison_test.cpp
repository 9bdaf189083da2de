// The comparison table on repositories of every product: a new comparison
// with its key read back, a comparison read with both direction rows of its
// pair from either side, the one-setting updates of each direction, and the
// comparisons of a result set found and deleted.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tlymrdo/tables/ostrelcomparison.h"
#include "tlymrdo/tests/tables/pairfixture.h"

using Cmp = CDOstrelComparison;
using ComparisonRow = Cmp::tagBUF;
using XRow = CDOstrelResultSetXRef::tagBUF;

namespace {

// A comparison spans one row in ostrel_comparison and two direction rows, each holding the
// settings of its own side. Read as a, b, a plain field comes from the a-to-b row and its _other
// twin from the b-to-a row; read as b, a, the two change places. The tests build pairs with the
// fixture's helpers, work on them through the table class and check the stored values by reading
// back or with plain SQL.
class ComparisonTest : public rdotest::ThreeResultSetsTest {
 protected:
  // A pair whose two direction rows differ in every setting the comparison reads.
  int32_t NewDistinctPair() {
    // Gives the key of the new comparison, or -1 when a direction row can't be made, so callers
    // check for a key above 0.
    int32_t cmp = NewComparison();
    auto side = [](int32_t limit, const char* obc, const char* trim) {
      // The setter runs later, inside NewXRef, so it captures the three values by copy; references
      // to the parameters would dangle by then.
      return [=](CDOstrelResultSetXRef& x, XRow* r) {
        x.SetCol(r->ind_keep_row_limit_new, r->keep_row_limit_new, limit);
        x.SetCol(r->ind_keep_row_limit_new_inherit, r->keep_row_limit_new_inherit, int16_t{0});
        x.SetCol(r->ind_order_by_clause_cd, r->order_by_clause_cd, obc);
        x.SetCol(r->ind_sql_char_rtrim_cd, r->sql_char_rtrim_cd, trim);
        x.SetCol(r->ind_upd_sql_char_rtrim_cd, r->upd_sql_char_rtrim_cd, trim);
      };
    };
    // a to b holds 10, OBCCUST and RTRIMALL, b to a holds 20, OBCNO and RTRIMCOL, so a value read
    // from the wrong direction shows at once.
    if (!NewXRef(m_a, m_b, cmp, side(10, "OBCCUST", "RTRIMALL"))) return -1;
    if (!NewXRef(m_b, m_a, cmp, side(20, "OBCNO", "RTRIMCOL"))) return -1;
    return cmp;
  }
  // The comparison of the pair read in that direction.
  bool Read(Cmp& c, int32_t a, int32_t b, ComparisonRow& out) {
    uint64_t n = 0;
    bool canceled = false;
    int16_t rc = c.Retrieve(a, b, n, canceled);
    // Anything but plain success with exactly one row counts as not read, success with information
    // included.
    if (rc != 0 || n != 1) return false;
    // The tests take long texts from the object's live row, not from this copy.
    out = *c.GetRow(0);
    return true;
  }
  static std::string LongText(const char* p, SQLLEN ind) {
    // The indicator is the length, so the text is cut by it and not by a terminator. Apart from
    // the NULL mark it must not be negative, or the cast would make a huge size.
    return ind == SQL_NULL_DATA || !p ? "<null>" : std::string(p, static_cast<size_t>(ind));
  }
};

}  // namespace

TEST_P(ComparisonTest, ANewComparisonReadsServerTimeAndUserFirstAndGetsItsKey) {
  Cmp c;
  c.SetTransObject(m_tr.get());
  ComparisonRow* r = c.AddRow();
  // These values are set by AddRow before anything is stored.
  EXPECT_EQ(r->buffers_inherit, 1);
  EXPECT_EQ(Trim(r->order_by_clause_cd_other), "OBCYES");
  c.SetCol(r->ind_inline_cd, r->inline_cd, "INLINE");
  c.SetCol(r->ind_ts_prec_decimals, r->ts_prec_decimals, int16_t{3});
  c.SetCol(r->ind_ts_prec_decimals_inherit, r->ts_prec_decimals_inherit, int16_t{0});
  int64_t affected = 0;
  // Statement 0 leaves the choice to the row's status, which for an added row is the insert.
  ASSERT_EQ(c.UpdateRow(affected, r, 0), 0) << AllMessages();
  // Time and user come from a statement of their own, so the row in memory already holds them
  // below without being read again.
  EXPECT_EQ(c.GetStmtExecuteCount(Cmp::NowAndUserID), 1u);
  ASSERT_NE(r->ind_cmprsn_oid, SQL_NULL_DATA);
  // Taken out now, because the Retrieve further down replaces the object's rows and r with them.
  const int32_t key = r->cmprsn_oid;
  EXPECT_EQ(std::string(r->audit.ctrl_usr_id), ServerUser());
  // A later comparison gets a higher key.
  EXPECT_GT(NewComparison(), key);
  ASSERT_EQ(m_tr->Commit(), 0);
  uint64_t n = 0;
  ASSERT_EQ(c.Retrieve(key, n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  const ComparisonRow* back = c.GetRow(0);
  EXPECT_EQ(Trim(back->inline_cd), "INLINE");
  EXPECT_EQ(back->ts_prec_decimals, 3);
  EXPECT_EQ(back->ts_prec_decimals_inherit, 0);
  EXPECT_EQ(back->buffers_inherit, 1);
  // A setting never given a value is stored as NULL, with its inherit flag still 1.
  EXPECT_EQ(back->ind_buffers, SQL_NULL_DATA);
  EXPECT_EQ(std::string(back->audit.ctrl_usr_id), ServerUser());
  EXPECT_EQ(c.Retrieve(key + 100, n), SQL_NO_DATA);
  c.ClearTransObject();
}

TEST_P(ComparisonTest, EitherDirectionGivesTheSameComparisonWithTheSidesSwapped) {
  const int32_t cmp = NewDistinctPair();
  ASSERT_GT(cmp, 0);
  // The order-by text of each side through its one-setting update.
  {
    Cmp c;
    c.SetTransObject(m_tr.get());
    ComparisonRow r{};
    ASSERT_TRUE(Read(c, m_a, m_b, r)) << AllMessages();
    ComparisonRow* live = c.GetRow(0);
    // One text has both kinds of quote and a comma; the other, at 70000 characters, is longer than
    // a 16-bit length can count (65535).
    const std::string mine = "col1 desc, \"we'ird\"", theirs(70000, 'z');
    void* p = nullptr;
    // The text is first copied into a buffer, then SetDynBuf puts that buffer and its length in
    // the row. p goes back to null before the second text, so the buffer now in the row is not
    // used again.
    c.CopyDynBufVal(p, c.m_bcaOrderByClauseText, mine.data(), mine.size());
    c.SetDynBuf(c.m_bcaOrderByClauseText, live, p, static_cast<SQLLEN>(mine.size()));
    p = nullptr;
    c.CopyDynBufVal(p, c.m_bcaOrderByClauseTextOther, theirs.data(), theirs.size());
    c.SetDynBuf(c.m_bcaOrderByClauseTextOther, live, p, static_cast<SQLLEN>(theirs.size()));
    int64_t affected = 0;
    ASSERT_EQ(c.UpdateRow(affected, live, Cmp::UpdateOrderByClauseTextID, 0x2), 0) << AllMessages();
    // Each statement writes one text: the first to the a-to-b row, this one to the b-to-a row.
    ASSERT_EQ(c.UpdateRow(affected, live, Cmp::UpdateOrderByClauseTextOtherID, 0x2), 0) << AllMessages();
    c.ClearTransObject();
  }
  ASSERT_EQ(m_tr->Commit(), 0);
  // Two objects, because a second Retrieve on one would replace the row that the long texts are
  // read from.
  Cmp ab, ba;
  ab.SetTransObject(m_tr.get());
  ba.SetTransObject(m_tr.get());
  ComparisonRow x{}, y{};
  ASSERT_TRUE(Read(ab, m_a, m_b, x)) << AllMessages();
  ASSERT_TRUE(Read(ba, m_b, m_a, y)) << AllMessages();
  EXPECT_EQ(x.cmprsn_oid, cmp);
  EXPECT_EQ(y.cmprsn_oid, cmp);
  EXPECT_EQ(x.rs_oid, m_a);
  EXPECT_EQ(x.rs_oid_other, m_b);
  EXPECT_EQ(y.rs_oid, m_b);
  EXPECT_EQ(y.rs_oid_other, m_a);
  // The a-to-b row holds 10: it is the plain field when read from a and the _other field when read
  // from b. The 20 of the reverse row goes the opposite way.
  EXPECT_EQ(x.keep_row_limit_new, 10);
  EXPECT_EQ(x.keep_row_limit_new_other, 20);
  EXPECT_EQ(y.keep_row_limit_new, 20);
  EXPECT_EQ(y.keep_row_limit_new_other, 10);
  EXPECT_EQ(x.keep_row_limit_new_inherit, 0);
  // This is the same stored flag as the line above, seen from the other side.
  EXPECT_EQ(y.keep_row_limit_new_inherit_other, 0);
  EXPECT_EQ(Trim(x.order_by_clause_cd), "OBCCUST");
  EXPECT_EQ(Trim(x.order_by_clause_cd_other), "OBCNO");
  EXPECT_EQ(Trim(y.order_by_clause_cd), "OBCNO");
  EXPECT_EQ(Trim(y.order_by_clause_cd_other), "OBCCUST");
  EXPECT_EQ(Trim(x.sql_char_rtrim_cd), "RTRIMALL");
  EXPECT_EQ(Trim(y.sql_char_rtrim_cd), "RTRIMCOL");
  EXPECT_EQ(Trim(x.upd_sql_char_rtrim_cd_other), "RTRIMCOL");
  EXPECT_EQ(Trim(y.upd_sql_char_rtrim_cd_other), "RTRIMALL");
  const ComparisonRow* rx = ab.GetRow(0);
  const ComparisonRow* ry = ba.GetRow(0);
  // Long texts come from the live rows, so both objects keep their transaction and rows until the
  // end.
  EXPECT_EQ(LongText(rx->order_by_clause_text, rx->ind_order_by_clause_text), "col1 desc, \"we'ird\"");
  EXPECT_EQ(LongText(rx->order_by_clause_text_other, rx->ind_order_by_clause_text_other), std::string(70000, 'z'));
  EXPECT_EQ(LongText(ry->order_by_clause_text, ry->ind_order_by_clause_text), std::string(70000, 'z'));
  EXPECT_EQ(LongText(ry->order_by_clause_text_other, ry->ind_order_by_clause_text_other), "col1 desc, \"we'ird\"");
  EXPECT_TRUE(Messages(MSGTYPE::WARNING).empty()) << AllMessages();
  ab.ClearTransObject();
  ba.ClearTransObject();
}

TEST_P(ComparisonTest, AMissingReverseRowGivesNoRowAndTheWarning) {
  const int32_t cmp = NewComparison();
  // Just the a-to-b row is made. The read needs both directions, so the comparison is not found
  // although its own row exists.
  ASSERT_TRUE(NewXRef(m_a, m_b, cmp));
  ASSERT_EQ(m_tr->Commit(), 0);
  Cmp c;
  c.SetTransObject(m_tr.get());
  // Both start with values the call must change, which proves that it sets them even without a
  // row.
  uint64_t n = 9;
  bool canceled = true;
  EXPECT_EQ(c.Retrieve(m_a, m_b, n, canceled), SQL_NO_DATA);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(c.RowCount(), 0u);
  // The message names the two keys in the order asked for, and it comes as a warning, not as an
  // error.
  const std::string text = "Table: ostrel_comparison\nExpected to retrieve one row for comparison rs_oid " +
                           std::to_string(m_a) + ", rs_oid_other " + std::to_string(m_b) + "\nRows Retrieved: 0";
  EXPECT_TRUE(HasMessage(Messages(MSGTYPE::WARNING), text)) << AllMessages();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  c.ClearTransObject();
}

TEST_P(ComparisonTest, EachOneSettingUpdateTouchesOnlyItsOwnTableAndDirection) {
  const int32_t cmp = NewDistinctPair();
  ASSERT_GT(cmp, 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  struct Case {
    int id;
    const char* table;  // "cmp", "ab" (this direction) or "ba" (the reverse)
    const char* column;
    const char* before;
    const char* after;
  };
  // The values before are those of NewDistinctPair for the directions, and NULL for the
  // comparison, which was made without settings. The values after must match what is set in the
  // live row below.
  const Case cases[] = {
      {Cmp::UpdateInlineCdID, "cmp", "inline_cd", "<null>", "NOINLINE"},
      {Cmp::UpdateOrderByClauseCdID, "ab", "order_by_clause_cd", "OBCCUST", "OBCYES"},
      {Cmp::UpdateOrderByClauseCdOtherID, "ba", "order_by_clause_cd", "OBCNO", "OBCCUST"},
      {Cmp::UpdateBuffersID, "cmp", "buffers", "<null>", "3"},
      {Cmp::UpdateBufferSizeID, "cmp", "buffer_size", "<null>", "4096"},
      {Cmp::UpdateKeepRowLimitDifID, "cmp", "keep_row_limit_dif", "<null>", "11"},
      {Cmp::UpdateKeepRowLimitSameID, "cmp", "keep_row_limit_same", "<null>", "12"},
      {Cmp::UpdateKeepRowLimitNewID, "ab", "keep_row_limit_new", "10", "13"},
      {Cmp::UpdateKeepRowLimitNewOtherID, "ba", "keep_row_limit_new", "20", "14"},
      {Cmp::UpdateTsPrecDecimalsID, "cmp", "ts_prec_decimals", "<null>", "6"},
      {Cmp::UpdateTsPrecDecimalsMathCdID, "cmp", "ts_prec_decimals_math_cd", "<null>", "ROUND"},
      {Cmp::UpdateSqlCharRtrimCdID, "ab", "sql_char_rtrim_cd", "RTRIMALL", "RTRIMCOL"},
      {Cmp::UpdateSqlCharRtrimCdOtherID, "ba", "sql_char_rtrim_cd", "RTRIMCOL", "RTRIMALL"},
      {Cmp::UpdateUpdSqlCharRtrimCdID, "ab", "upd_sql_char_rtrim_cd", "RTRIMALL", "RTRIMCOL"},
      {Cmp::UpdateUpdSqlCharRtrimCdOtherID, "ba", "upd_sql_char_rtrim_cd", "RTRIMCOL", "RTRIMALL"},
  };
  // Reads the stored value with plain SQL, past the class under test. Any name other than cmp and
  // ab means the reverse row, and Trim drops the padding of fixed-length columns.
  auto value = [&](const std::string& where, const char* column) {
    if (where == "cmp")
      return Trim(Value(std::string("select ") + column + " from ostrel_comparison where cmprsn_oid = " +
                        std::to_string(cmp))
                      .c_str());
    return Trim((where == "ab" ? XRefValue(column, m_a, m_b) : XRefValue(column, m_b, m_a)).c_str());
  };
  Cmp c;
  c.SetTransObject(m_tr.get());
  ComparisonRow r{};
  ASSERT_TRUE(Read(c, m_a, m_b, r)) << AllMessages();
  ComparisonRow* live = c.GetRow(0);
  // Every setting changes in memory; the statement decides what is written.
  c.SetCol(live->ind_inline_cd, live->inline_cd, "NOINLINE");
  // The two directions get different new values here, so a statement that binds the wrong one of
  // the twins is noticed.
  c.SetCol(live->ind_order_by_clause_cd, live->order_by_clause_cd, "OBCYES");
  c.SetCol(live->ind_order_by_clause_cd_other, live->order_by_clause_cd_other, "OBCCUST");
  c.SetCol(live->ind_buffers, live->buffers, int16_t{3});
  c.SetCol(live->ind_buffer_size, live->buffer_size, 4096);
  c.SetCol(live->ind_keep_row_limit_dif, live->keep_row_limit_dif, 11);
  c.SetCol(live->ind_keep_row_limit_same, live->keep_row_limit_same, 12);
  c.SetCol(live->ind_keep_row_limit_new, live->keep_row_limit_new, 13);
  c.SetCol(live->ind_keep_row_limit_new_other, live->keep_row_limit_new_other, 14);
  c.SetCol(live->ind_ts_prec_decimals, live->ts_prec_decimals, int16_t{6});
  c.SetCol(live->ind_ts_prec_decimals_math_cd, live->ts_prec_decimals_math_cd, "ROUND");
  c.SetCol(live->ind_sql_char_rtrim_cd, live->sql_char_rtrim_cd, "RTRIMCOL");
  c.SetCol(live->ind_sql_char_rtrim_cd_other, live->sql_char_rtrim_cd_other, "RTRIMALL");
  c.SetCol(live->ind_upd_sql_char_rtrim_cd, live->upd_sql_char_rtrim_cd, "RTRIMCOL");
  c.SetCol(live->ind_upd_sql_char_rtrim_cd_other, live->upd_sql_char_rtrim_cd_other, "RTRIMALL");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.column + std::string(" of ") + k.table);
    // For cmp this name is not used, since both places that need it leave that table out.
    const char* otherDir = std::string(k.table) == "ab" ? "ba" : "ab";
    const std::string otherBefore = std::string(k.table) == "cmp" ? "" : value(otherDir, k.column);
    // As the live row holds all the new values from the start, an old value here also proves that
    // no earlier case wrote this column. After the ab case has stored OBCYES, for example, the ba
    // case must still find OBCNO.
    EXPECT_EQ(value(k.table, k.column), k.before);
    int64_t affected = 0;
    ASSERT_EQ(c.UpdateRow(affected, live, k.id, 0x2), 0) << AllMessages();
    ASSERT_EQ(m_tr->Commit(), 0);
    EXPECT_EQ(value(k.table, k.column), k.after);
    if (std::string(k.table) != "cmp") {
      // The same column of the other direction must stay: when keep_row_limit_new goes from 10 to
      // 13 in ab, ba keeps 20.
      EXPECT_EQ(value(otherDir, k.column), otherBefore);
    }
  }
  // The updates stamped each table's own audit columns.
  EXPECT_EQ(value("cmp", "ctrl_usr_id"), ServerUser());
  EXPECT_EQ(value("ba", "ctrl_usr_id"), ServerUser());
  c.ClearTransObject();
}

TEST_P(ComparisonTest, AResultSetsComparisonsAreFoundOnceAndDeleted) {
  const int32_t c3 = m_c;
  // a stands first, second and on both sides in these three, and not at all in the fourth.
  const int32_t first = NewPair(m_a, m_b);
  const int32_t second = NewPair(c3, m_a);
  const int32_t self = NewPair(m_a, m_a);
  const int32_t untouched = NewPair(m_b, c3);
  ASSERT_GT(untouched, 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  Cmp c;
  c.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(c.RetrieveByRsOid(m_a, n), 0) << AllMessages();
  // The pair a-b has a direction row each way that names a, yet it must come back once. The set
  // below drops duplicates, so it takes this count together with the three keys to prove that.
  ASSERT_EQ(n, 3u);
  std::set<int32_t> keys;
  for (uint64_t i = 0; i < n; ++i) keys.insert(c.GetRow(i)->cmprsn_oid);
  EXPECT_EQ(keys, (std::set<int32_t>{first, second, self}));
  int64_t affected = 0;
  // Deletes the rows the object holds from the retrieve, so the number affected equals the three
  // found.
  ASSERT_EQ(c.DeleteAll(affected), 0) << AllMessages();
  EXPECT_EQ(affected, 3);
  ASSERT_EQ(m_tr->Commit(), 0);
  // The comparison of b with the third result set is the one row left.
  EXPECT_EQ(Value("select cmprsn_oid from ostrel_comparison"), std::to_string(untouched));
  c.ClearTransObject();
}

RDO_INSTANTIATE(ComparisonTest);
