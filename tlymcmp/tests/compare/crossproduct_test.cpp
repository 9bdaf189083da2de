// Values fetched from PostgreSQL and MariaDB through the statement layer,
// bound as the comparison binds them, and compared through the table.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "testsupport/tlytest.h"
#include "tlymcmp/compare/ostrelcmptable.h"

namespace {

// One value of the first column of a one-row result, bound with the C type
// of its data-type id.
struct Fetched {
  // Index of the type in the comparison table; 0 means that no type was found.
  uint16_t id = 0;
  int16_t sqlType = 0;
  int16_t digits = 0;
  // Zero-filled, so a text shorter than the buffer is followed by a NUL.
  std::vector<char> buf = std::vector<char>(4096, 0);
  // Starts as NULL, so a fetch that never writes the indicator fails the check at the end of
  // Fetch.
  int64_t ind = SQL_NULL_DATA;
};

// Holds one connection to each product. A test fills Fetched values with Fetch and hands two of
// them to Compare, in both orders where symmetry matters.
class CrossProductTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setting is process-wide and comes before the connections, so that conversions which
    // follow the locale treat narrow text as UTF-8.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    m_maria = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::MariaDB);
    TLY_REQUIRE_SERVER(*m_pg);
    TLY_REQUIRE_SERVER(*m_maria);
    ASSERT_EQ(m_pgTr.Connect(m_pg->ConnString().c_str()), 0);
    ASSERT_EQ(m_mariaTr.Connect(m_maria->ConnString().c_str()), 0);
  }
  void TearDown() override {
    // TearDown also runs after SetUp stopped at a failed assertion, when one or both connections
    // may not be open.
    if (m_pgTr.IsConnected()) m_pgTr.Disconnect();
    if (m_mariaTr.IsConnected()) m_mariaTr.Disconnect();
  }

  // Returns void because the ASSERT macros need it. They leave only this function, so callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  static void Fetch(CQVTr& tr, const std::string& sql, Fetched& v) {
    CQVSQLStmt stmt;
    stmt.SetTransObject(&tr);
    stmt.SetSQL(sql.c_str());
    // Accepts 0 and 1, success with or without information. The cast turns a negative code into a
    // large number, -1 into 65535, so one upper bound rejects errors too.
    ASSERT_LE(static_cast<uint16_t>(stmt.InitSQLStmt()), 1);
    bool canceled = false;
    ASSERT_LE(static_cast<uint16_t>(stmt.Execute(canceled)), 1) << sql;
    SQLCHAR name[128];
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    ASSERT_TRUE(QVSqlOk(SQLDescribeCol(stmt.GetHandle(), 1, name, sizeof name, &nameLen, &type, &size, &digits,
                                             &nullable)));
    SQLLEN isUnsigned = SQL_FALSE;
    SQLColAttribute(stmt.GetHandle(), 1, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
    const CQVODBCDataType& dt = CQVODBCDataType::Get();
    int16_t key = -1;
    // Some types have no id by their SQL type alone and are looked up again by sign: key 0 for
    // unsigned, 1 for signed.
    if (!dt.GetDataTypeID(type, -1)) key = isUnsigned == SQL_TRUE ? 0 : 1;
    v.sqlType = type;
    v.digits = digits;
    v.id = dt.GetDataTypeID(type, key);
    ASSERT_NE(v.id, 0) << "type " << type;
    tagBoundColAttr col;
    col.m_szName = "v";
    // Taken with the same type and key as the id, so the bytes written to the buffer have the
    // layout the comparator for that id reads.
    col.m_nCType = dt.GetDataTypeInfo(type, key).m_nCType;
    col.m_nSQLType = type;
    col.m_pValue = v.buf.data();
    col.m_cbBufLen = static_cast<int64_t>(v.buf.size());
    col.m_pInd = &v.ind;
    col.m_pRowBase = &v;
    stmt.DefineResultSetCol(col, 1);
    ASSERT_EQ(stmt.SQLBindCol(), 0);
    ASSERT_LE(static_cast<uint16_t>(stmt.FetchNextRow()), 1);
    // Rejects NULL, so the tests can use the indicator as a byte length.
    ASSERT_GE(v.ind, 0);
    stmt.ClearTransObject();
  }

  // The left value against the right one through the table.
  static int Compare(const Fetched& l, const Fetched& r, const tagTsPrec& prec, bool& error,
                     bool caseSensitive = true) {
    tagCmpProperty pl, pr;
    pl.m_bCaseSensitive = pr.m_bCaseSensitive = caseSensitive;
    const tagCmpProperty* props[2] = {&pl, &pr};
    // The last argument is the trimmed mark: here the values count with their full fetched
    // lengths.
    tagCmpFlag flag(l.ind, r.ind, l.digits, r.digits, prec, false);
    EXPECT_NE(COstrelCmpTable::GetCmpInfo(l.id, r.id).m_pfCmp, nullptr) << l.id << " " << r.id;
    int rc = COstrelCmpTable::CompareValues(l.id, r.id, l.buf.data(), r.buf.data(), flag, props);
    // Overwritten by each call, not accumulated: after several calls the caller sees the mark of
    // the last one.
    error = flag.HasError();
    return rc;
  }

  // Declared before the connections and so destroyed after them; a server object outlives the
  // connection made to it.
  std::unique_ptr<tlytest::TestServer> m_pg, m_maria;
  CQVTr m_pgTr, m_mariaTr;
};

TEST_F(CrossProductTest, DecimalsOfBothProductsAreEqualWhateverTheirScale) {
  Fetched pg, maria;
  ASSERT_NO_FATAL_FAILURE(Fetch(m_pgTr, "select cast(1.50 as numeric(10,2))", pg));
  ASSERT_NO_FATAL_FAILURE(Fetch(m_mariaTr, "select cast(1.5 as decimal(10,1))", maria));
  // Makes sure that the pair really crosses two SQL types, besides the different scales 2 and 1.
  EXPECT_EQ(pg.sqlType, SQL_NUMERIC);
  EXPECT_EQ(maria.sqlType, SQL_DECIMAL);
  bool error = false;
  EXPECT_EQ(Compare(pg, maria, tagTsPrec(), error), 0);
  EXPECT_EQ(Compare(maria, pg, tagTsPrec(), error), 0);
  EXPECT_FALSE(error);
  Fetched more;
  ASSERT_NO_FATAL_FAILURE(Fetch(m_mariaTr, "select cast(1.51 as decimal(10,2))", more));
  // Only the sign is checked here, not the exact value.
  EXPECT_LT(Compare(pg, more, tagTsPrec(), error), 0);
  EXPECT_GT(Compare(more, pg, tagTsPrec(), error), 0);
}

TEST_F(CrossProductTest, IntegersAndDecimalsAcrossProducts) {
  Fetched pg, maria;
  ASSERT_NO_FATAL_FAILURE(Fetch(m_pgTr, "select cast(-7 as bigint)", pg));
  ASSERT_NO_FATAL_FAILURE(Fetch(m_mariaTr, "select cast(-7.00 as decimal(10,2))", maria));
  bool error = false;
  EXPECT_EQ(Compare(pg, maria, tagTsPrec(), error), 0);
  EXPECT_EQ(Compare(maria, pg, tagTsPrec(), error), 0);
  Fetched unsignedBig;
  // This is 2^64 - 1, beyond the signed 64-bit range, so the value must be read as unsigned to
  // compare above -7.
  ASSERT_NO_FATAL_FAILURE(Fetch(m_mariaTr, "select cast(18446744073709551615 as unsigned)", unsignedBig));
  EXPECT_EQ(Compare(pg, unsignedBig, tagTsPrec(), error), -1);
  EXPECT_EQ(Compare(unsignedBig, pg, tagTsPrec(), error), 1);
  EXPECT_FALSE(error);
}

// Rounded to milliseconds both are midnight of the first of March, the
// carry crossing the leap day; at microseconds they differ.
TEST_F(CrossProductTest, TimestampsEqualAtTheirCommonPrecision) {
  Fetched pg, maria;
  ASSERT_NO_FATAL_FAILURE(Fetch(m_pgTr, "select cast('2024-02-29 23:59:59.999600' as timestamp(6))", pg));
  ASSERT_NO_FATAL_FAILURE(
      Fetch(m_mariaTr, "select cast('2024-03-01 00:00:00.000400' as datetime(6))", maria));
  bool error = false;
  EXPECT_EQ(Compare(pg, maria, tagTsPrec(3, DECIMALS_MATH::Round), error), 0);
  EXPECT_EQ(Compare(maria, pg, tagTsPrec(3, DECIMALS_MATH::Round), error), 0);
  // Six digits drop nothing: .999600 on 29 February stays before .000400 on 1 March.
  EXPECT_EQ(Compare(pg, maria, tagTsPrec(6, DECIMALS_MATH::Round), error), -1);
  // Truncation leaves 23:59:59.999 on the earlier day; without a carry the values stay apart.
  EXPECT_EQ(Compare(pg, maria, tagTsPrec(3, DECIMALS_MATH::Truncate), error), -1);
  EXPECT_EQ(Compare(pg, maria, tagTsPrec(), error), -1);
  EXPECT_FALSE(error);
}

// Trailing blanks count unless the column trims them: the trim shortens the
// values by their lengths and sets the trimmed mark, as the comparison loop
// does before it asks again.
TEST_F(CrossProductTest, TrailingBlanksFollowTheTrimSetting) {
  Fetched pg, maria;
  ASSERT_NO_FATAL_FAILURE(Fetch(m_pgTr, "select cast('K\u00e4se' as varchar(20))", pg));
  ASSERT_NO_FATAL_FAILURE(Fetch(m_mariaTr, "select cast('K\u00e4se   ' as char(20))", maria));
  bool error = false;
  EXPECT_NE(Compare(pg, maria, tagTsPrec(), error), 0);
  // Returns the byte length without trailing blanks and leaves the buffer as it is, so the blanks
  // still follow the shortened value. A value of blanks alone ends at 0.
  auto trimmed = [](const Fetched& v) {
    const bool wide = v.id >= 4 && v.id <= 7;
    int64_t n = v.ind;
    if (wide) {
      // The indicator counts bytes, so the last unit is at n / 2 - 1. Seven units ending in three
      // blanks start at n = 14, look at index 6 first and stop at 8.
      const auto* u = reinterpret_cast<const uint16_t*>(v.buf.data());
      while (n >= 2 && u[n / 2 - 1] == ' ') n -= 2;
    } else {
      while (n >= 1 && v.buf[static_cast<size_t>(n - 1)] == ' ') --n;
    }
    return n;
  };
  tagCmpProperty p;
  const tagCmpProperty* props[2] = {&p, &p};
  // Built here because Compare takes the full lengths and never sets the trimmed mark.
  tagCmpFlag flag(trimmed(pg), trimmed(maria), 0, 0, tagTsPrec(), true);
  EXPECT_EQ(COstrelCmpTable::CompareValues(pg.id, maria.id, pg.buf.data(), maria.buf.data(), flag, props), 0);
  // The flag holds the lengths by side, so swapped operands need a new one with the lengths
  // swapped too.
  tagCmpFlag back(trimmed(maria), trimmed(pg), 0, 0, tagTsPrec(), true);
  EXPECT_EQ(COstrelCmpTable::CompareValues(maria.id, pg.id, maria.buf.data(), pg.buf.data(), back, props), 0);
  EXPECT_FALSE(flag.HasError());
}

}  // namespace
