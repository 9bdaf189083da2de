/*
 * Checks how a statement keeps its list of result columns, binds them to caller memory, and moves
 * column and parameter bindings from one row image to another. The column records belong to the
 * caller and point into an Img, whose address is the row base by which MoveCols and MoveParams
 * choose what to shift. Columns are bound after Execute and before FetchNextRow, which then writes
 * into the bound image. The later tests run the result printer over executed statements and look
 * at the return code, the error count and the captured log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvcom/tests/bind_fixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/odbc/qvstatus.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

// One row image: each value is followed by its own length indicator. Bindings keep addresses
// inside it, so an Img has to outlive the statement's use of them.
struct Img {
  int32_t a;
  int64_t aInd;
  int32_t b;
  int64_t bInd;
};

// Builds a record for one half of img. The row base is the address of the whole image, so both
// columns of an Img move together although their value addresses differ.
tagBoundColAttr IntCol(const char* name, Img& img, bool second) {
  tagBoundColAttr c;
  c.m_szName = name;
  c.m_nCType = SQL_C_SLONG;
  c.m_nSQLType = SQL_INTEGER;
  c.m_pValue = second ? &img.b : &img.a;
  c.m_cbBufLen = 4;
  c.m_pInd = second ? &img.bInd : &img.aInd;
  c.m_pRowBase = &img;
  return c;
}

class ResultColsTest : public ServerTest {
 protected:
  // Uses EXPECT_EQ because ASSERT_EQ needs a function that returns void. A failed step is
  // therefore recorded, and the calling test still goes on.
  std::string TwoRows() {
    const std::string t = Table("cols");
    EXPECT_EQ(Exec("create table " + t + " (a integer, b integer)"), 0);
    EXPECT_EQ(Exec("insert into " + t + " values (1, 10)"), 0);
    EXPECT_EQ(Exec("insert into " + t + " values (2, 20)"), 0);
    return t;
  }
};

TEST_P(ResultColsTest, ListBookkeeping) {
  Img img{};
  tagBoundColAttr a = IntCol("a", img, false), b = IntCol("b", img, true), same = a;
  tagBoundColAttr lob;
  lob.m_bDynBuf = true;
  // The address only has to differ from the other columns' buffers, since columns are recognised
  // by it. Nothing is ever fetched into it.
  lob.m_pValue = &lob;
  CQVSQLStmt stmt;
  EXPECT_EQ(stmt.GetResultSetCol(a), -1);
  EXPECT_EQ(stmt.AddResultSetCol(a, nullptr), 0);
  EXPECT_EQ(stmt.AddResultSetCol("q", lob), 1);
  EXPECT_EQ(stmt.DefineResultSetCol(b, 13), 2);
  EXPECT_EQ(stmt.GetResultSetCol(same), 0);  // the same value buffer is the same column
  EXPECT_EQ(stmt.GetResultSetCol(b), 2);
  // A defined column keeps the number it was given, 13, although it stands at index 2. An added
  // column takes its place counted from one, so index 1 becomes column 2.
  EXPECT_EQ(stmt.GetResultSetColAttr(2).m_nColumn, 13);
  EXPECT_EQ(stmt.GetResultSetColAttr(1).m_nColumn, 2);
  EXPECT_EQ(stmt.GetDynamicBufResultSetColCount(), 1u);
  EXPECT_EQ(stmt.GetDynamicBufResultSetCol(0), 1u);
  // The list hands back the caller's own record, not a copy, so the record must live as long as
  // the list refers to it.
  EXPECT_EQ(&stmt.GetDynamicBufResultSetBCA(0), &lob);
  CQVSQLStmt copy(stmt);
  EXPECT_EQ(copy.GetResultSetColCount(), 3u);
  stmt.Clear();
  EXPECT_EQ(stmt.GetResultSetColCount(), 0u);
  EXPECT_FALSE(stmt.HasDynamicBufResultSetCol());
}

// A column defined by number binds that result-set column whatever its place
// in the list; moved bindings fetch into the new row image.
TEST_P(ResultColsTest, DefinedNumbersAndMovedColumns) {
  const std::string t = TwoRows();
  Img first{}, second{};
  tagBoundColAttr b = IntCol("b", first, true), a = IntCol("a", first, false);
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  // Listed in reverse on purpose: if the place in the list decided the column, first.a would
  // receive 10 and first.b would receive 1.
  stmt.DefineResultSetCol(b, 2);
  stmt.DefineResultSetCol(a, 1);
  stmt.SetSQL(("select a, b from " + t + " order by a").c_str());
  ASSERT_EQ(stmt.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(stmt.Execute(canceled), 0);
  ASSERT_EQ(stmt.SQLBindCol(), 0);
  ASSERT_EQ(stmt.FetchNextRow(), 0);
  EXPECT_EQ(first.a, 1);
  EXPECT_EQ(first.b, 10);
  Img other{};
  EXPECT_EQ(stmt.MoveCols(&other, 1000), 0);  // no column has that row base
  // The distance between the images in bytes, possibly negative. Added to an address inside first,
  // it gives the same field of second.
  const int64_t delta = reinterpret_cast<char*>(&second) - reinterpret_cast<char*>(&first);
  ASSERT_EQ(stmt.MoveCols(&first, delta), 0);
  EXPECT_EQ(a.m_pValue, &first.a);  // the attribute records stay as they were
  ASSERT_EQ(stmt.FetchNextRow(), 0);
  EXPECT_EQ(second.a, 2);
  EXPECT_EQ(second.b, 20);
  // The second fetch wrote nothing into the old image, so its value from row one is still there.
  EXPECT_EQ(first.a, 1);
  stmt.ClearTransObject();
}

// Parameters bound to one row image are rebound to another by MoveParams;
// parameters of another row base stay where they are.
TEST_P(ResultColsTest, MovedParameters) {
  const std::string t = Table("mvp");
  ASSERT_EQ(Exec("create table " + t + " (a integer, b integer)"), 0);
  // The value 77 lies in an image of its own. Only the a parameter follows the move, so the two
  // inserts should store (1, 77) and (2, 77).
  Img rowA{1, 4, 0, 4}, rowB{2, 4, 0, 4}, fixed{0, 4, 77, 4};
  NAMEDPARMATTR pa("a"), pb("b");
  pa.m_nSQLType = pb.m_nSQLType = SQL_INTEGER;
  pa.m_nCType = pb.m_nCType = SQL_C_SLONG;
  pa.m_nColumnSize = pb.m_nColumnSize = 10;
  pa.m_cbBufLen = pb.m_cbBufLen = 4;
  pa.m_pValue = &rowA.a;
  pa.m_pInd = &rowA.aInd;
  pa.m_pRowBase = &rowA;
  pb.m_pValue = &fixed.b;
  pb.m_pInd = &fixed.bInd;
  pb.m_pRowBase = &fixed;
  CQVSQLStmt ins;
  ins.SetTransObject(&m_tr);
  ins.DefineParm(pa);
  ins.DefineParm(pb);
  ins.SetSQL(("insert into " + t + " (a, b) values (:a, :b)").c_str());
  ASSERT_EQ(ins.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(ins.Execute(canceled), 0);
  const int64_t delta = reinterpret_cast<char*>(&rowB) - reinterpret_cast<char*>(&rowA);
  ASSERT_EQ(ins.MoveParams(&rowA, delta), 0);
  // The statement's own parameter records carry the shifted addresses, row base included, so a
  // further move has to name rowB as its base.
  EXPECT_EQ(ins.GetBoundParameterAttr(0).m_pValue, &rowB.a);
  EXPECT_EQ(ins.GetBoundParameterAttr(0).m_pRowBase, &rowB);
  EXPECT_EQ(ins.GetBoundParameterAttr(1).m_pValue, &fixed.b);
  ASSERT_EQ(ins.Execute(canceled), 0);
  ins.ClearTransObject();

  // Reading through a separate connection shows what reached the table without relying on the
  // statement under test.
  tlytest::OdbcConn check;
  ASSERT_TRUE(check.Connect(m_server->ConnString()));
  tlytest::Result r;
  ASSERT_TRUE(check.Query("select a, b from " + t + " order by a", &r));
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(*r.rows[0][0], "1");
  EXPECT_EQ(*r.rows[1][0], "2");
  EXPECT_EQ(*r.rows[1][1], "77");
}

// A NUMERIC column bound as SQL_C_NUMERIC with precision and scale gets its
// descriptor record, so the value arrives with that scale.
TEST_P(ResultColsTest, NumericColumnGetsItsPrecisionAndScale) {
  const std::string t = Table("num");
  ASSERT_EQ(Exec("create table " + t + " (n numeric(18,2))"), 0);
  ASSERT_EQ(Exec("insert into " + t + " values (1234.56)"), 0);
  struct {
    SQL_NUMERIC_STRUCT n;
    int64_t ind;
  } img{};
  tagBoundColAttr c;
  c.m_szName = "n";
  c.m_nCType = SQL_C_NUMERIC;
  c.m_nSQLType = SQL_NUMERIC;
  c.m_pValue = &img.n;
  c.m_cbBufLen = sizeof img.n;
  c.m_pInd = &img.ind;
  // Precision and scale go in here because the C type alone does not carry them; without a scale
  // of 2 the fraction .56 could not be kept.
  c.m_nColumnSize = 18;
  c.m_nDecimalDigits = 2;
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  stmt.AddResultSetCol(c, nullptr);
  stmt.SetSQL(("select n from " + t).c_str());
  ASSERT_EQ(stmt.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(stmt.Execute(canceled), 0);
  if (Is(ServerKind::SQLite)) {
    // The SQLite driver has no SQL_C_NUMERIC: the failure names the column.
    tlytest::HubCapture log;
    EXPECT_EQ(stmt.SQLBindCol(), SQL_ERROR);
    EXPECT_TRUE(log.Has("msg", "Error binding column 1, column name: n")) << log.Dump();
    stmt.ClearTransObject();
    return;
  }
  ASSERT_EQ(stmt.SQLBindCol(), 0);
  ASSERT_EQ(stmt.FetchNextRow(), 0);
  EXPECT_EQ(img.n.scale, 2);
  // The value is stored as a scaled integer with its lowest byte first: 1234.56 at scale 2 is
  // 123456, or 01E240 in hexadecimal, so the bytes are 40, E2, 01.
  EXPECT_EQ(img.n.val[0] | (img.n.val[1] << 8) | (img.n.val[2] << 16), 123456);
  stmt.ClearTransObject();
}

// The using-declaration makes the inherited method public, so that the tests can call it directly.
class Printer : public IQVSQLCancel<TR_STATUS> {
 public:
  using IQVSQLCancel::RetrieveResultSet;
};

TEST_P(ResultColsTest, PrinterCutsLongValuesAndBlanksNulls) {
  const std::string t = Table("prn");
  ASSERT_EQ(Exec("create table " + t + " (v varchar(400), n integer)"), 0);
  ASSERT_EQ(Exec("insert into " + t + " values ('" + std::string(300, 'x') + "', NULL)"), 0);
  tlytest::HubCapture log;
  for (uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.SetSQL(("select v, n from " + t).c_str());
    ASSERT_EQ(stmt.InitSQLStmt(), 0);
    bool canceled;
    ASSERT_EQ(stmt.Execute(canceled), 0);
    Printer p;
    int64_t rows;
    int16_t columns;
    uint64_t errors = 5;  // a running count: never reset
    // Clears what the set-up logged, so the three records counted below are the header, the
    // underline and the single row.
    log.Take();
    EXPECT_EQ(p.RetrieveResultSet(&stmt, rows, columns, errors, canceled, flags), SQL_NO_DATA);
    EXPECT_EQ(errors, 5u);
    auto recs = log.Take();
    ASSERT_EQ(recs.size(), 3u);
    const std::string& line = recs[2].text;
    // The 300 characters are cut to 255, and the blank after them separates the next column.
    EXPECT_EQ(line.substr(0, 256), std::string(255, 'x') + " ");
    EXPECT_EQ(line.find(std::string(256, 'x')), std::string::npos);
    // Flags 0 writes the word NULL for the missing n, flags 1 leaves it blank.
    EXPECT_EQ(line.find("NULL") != std::string::npos, flags == 0) << line;
    stmt.ClearTransObject();
  }
  Printer p;
  int64_t rows;
  int16_t columns;
  uint64_t errors = 0;
  bool canceled;
  // A null statement is refused with -1 and counted as one error, unlike the end of the rows
  // above, which leaves the count alone.
  EXPECT_EQ(p.RetrieveResultSet(nullptr, rows, columns, errors, canceled, 0), -1);
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(log.Has("log", "Attempt to use NULL statement/handle to retrieve resultset"));
}

TEST_P(ResultColsTest, ResultWithoutColumns) {
  const std::string t = Table("noc");
  ASSERT_EQ(Exec("create table " + t + " (a integer)"), 0);
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  stmt.SetSQL(("insert into " + t + " values (1)").c_str());
  ASSERT_EQ(stmt.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(stmt.Execute(canceled), 0);
  tlytest::HubCapture log;
  CQVSQLColumns desc;
  EXPECT_EQ(stmt.GetResultSetDescription(desc), SQL_NO_DATA);
  EXPECT_EQ(desc.GetRowCount(), 0u);
  EXPECT_TRUE(log.Has("msg", "no column found for resultset"));
  Printer p;
  int64_t rows;
  int16_t columns;
  uint64_t errors = 0;
  // The description has just logged its own message. Without this the log would not be empty after
  // the printer has run.
  log.Take();
  EXPECT_EQ(p.RetrieveResultSet(&stmt, rows, columns, errors, canceled, 0), SQL_NO_DATA);
  EXPECT_TRUE(log.Take().empty());  // writes nothing
  stmt.ClearTransObject();
}

INSTANTIATE_TEST_SUITE_P(Servers, ResultColsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
