/*
 * Checks how named parameters in an SQL template become question marks, which buffers those
 * markers are bound to, and how rows move through bind offsets. The replacement tests define
 * parameters, call InitSQLStmt, and compare the resulting SQL and the bound attributes with the
 * expected ones. The offset tests write three rows through one binding and read them back through
 * another, moving only a base address between rows. They run with the offset probe on and off,
 * since either the driver or the statement itself may have to apply the offset.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "qvcom/tests/bind_fixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "qvcom/base/qvutf.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

// Two integers, each with its length indicator; 4 is the size of an int32_t in bytes.
struct Slot {
  int32_t a = 0;
  int64_t aInd = 4;
  int32_t b = 0;
  int64_t bInd = 4;
};

// Describes an integer parameter by the addresses of its value and indicator. Nothing is copied
// here, so both variables must outlive every Execute that uses them.
NAMEDPARMATTR Parm(const char* name, int32_t* v, int64_t* ind) {
  NAMEDPARMATTR p(name);
  p.m_nSQLType = SQL_INTEGER;
  p.m_nCType = SQL_C_SLONG;
  p.m_nColumnSize = 10;
  p.m_pValue = v;
  p.m_cbBufLen = 4;
  p.m_pInd = ind;
  return p;
}

class ParamReplaceTest : public ServerTest {};

// The SQL each template becomes and which definitions its markers are bound
// to; every case runs on a real driver, which checks the markers as well.
TEST_P(ParamReplaceTest, TemplatesBecomeMarkers) {
  Slot s;
  const std::string q = m_tr.GetIdentifierQuoteChar();
  // A name used twice gives two markers on the same buffer. Text in literals, comments and quoted
  // identifiers is passed over, also across a doubled quote as in ':b''s :b'. A quoted name may
  // contain a blank, and in the last case it ends with the text because its closing quote is
  // absent.
  struct Case {
    std::string templ, sql;
    std::vector<const void*> bound;
  } cases[] = {
      {"select :a, :a", "select ?, ?", {&s.a, &s.a}},
      {"select :b + :a", "select ? + ?", {&s.b, &s.a}},
      {"select '12:30', :a", "select '12:30', ?", {&s.a}},
      {"select 1 /* :b */, :a -- :b\n", "select 1 /* :b */, ? -- :b\n", {&s.a}},
      {"select ':b''s :b', :a", "select ':b''s :b', ?", {&s.a}},
      {"select 1 as " + q + "x:b" + q + ", :a", "select 1 as " + q + "x:b" + q + ", ?", {&s.a}},
      {"select :" + q + "a b" + q + " + 1", "select ? + 1", {&s.b}},
      {"select 2 + :" + q + "a b", "select 2 + ?", {&s.b}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.DefineParm(Parm("a", &s.a, &s.aInd));
    stmt.DefineParm(Parm("b", &s.b, &s.bInd));
    // Shares its buffer with b; the templates that expect s.b here contain just one of the two
    // names as a parameter.
    stmt.DefineParm(Parm("a b", &s.b, &s.bInd));
    stmt.SetSQL(c.templ.c_str());
    ASSERT_EQ(stmt.InitSQLStmt(), 0);
    EXPECT_EQ(stmt.GetSQL(), c.sql);
    EXPECT_STREQ(stmt.GetSQLTemplate(), c.templ.c_str());
    // Must stop the test on a mismatch, because the loop below reads one bound attribute for each
    // expected entry.
    ASSERT_EQ(stmt.GetBoundParameterCount(), c.bound.size());
    for (unsigned i = 0; i < c.bound.size(); ++i) {
      EXPECT_EQ(stmt.GetBoundParameterAttr(i).m_pValue, c.bound[i]);
      // Markers count from 1, as in ODBC, while the index of the attribute counts from 0.
      EXPECT_EQ(stmt.GetBoundParameterAttr(i).m_nNumber, i + 1);
    }
    // Set after InitSQLStmt on purpose: the parameters are bound by address, and the driver reads
    // the values during Execute.
    s.a = 5;
    s.b = 7;
    bool canceled;
    EXPECT_EQ(stmt.Execute(canceled), 0);
    stmt.ClearTransObject();
  }
}

TEST_P(ParamReplaceTest, ColonsThatStartNoParameter) {
  Slot s;
  // A time of day, a colon before "_" and a cast stay text; only :a is bound.
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  // "int" and "_x" are defined so that a wrong match would show: z::int or :_x would turn into a
  // marker and the count would be above 1, instead of failing as an undefined name.
  stmt.DefineParm(Parm("int", &s.b, &s.bInd));
  stmt.DefineParm(Parm("_x", &s.b, &s.bInd));
  stmt.DefineParm(Parm("a", &s.a, &s.aInd));
  stmt.SetSQL("x 12:30 y :_x z::int :a");
  // The text is no valid SQL; the replacement alone is looked at.
  stmt.InitSQLStmt();
  EXPECT_STREQ(stmt.GetSQL(), "x 12:30 y :_x z::int ?");
  EXPECT_EQ(stmt.GetBoundParameterCount(), 1u);
  stmt.ClearTransObject();
}

// An undefined name stops the replacement: no later value is bound to a marker
// that belongs to another parameter.
TEST_P(ParamReplaceTest, UndefinedNameFailsTheReplacement) {
  tlytest::HubCapture log;
  Slot s;
  // The second template fails after :a has already been matched, so an earlier success must not
  // hide the undefined name.
  for (const char* templ : {"select :zz, :a", "select :a, :zz"}) {
    SCOPED_TRACE(templ);
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.DefineParm(Parm("a", &s.a, &s.aInd));
    stmt.SetSQL(templ);
    EXPECT_EQ(stmt.InitSQLStmt(), -1);
    EXPECT_TRUE(log.Has("msg", "Named parameter 'zz' is not defined")) << log.Dump();
    // Takes out the records of this round, so that the next template has to log its own message.
    log.Take();
    stmt.ClearTransObject();
  }
}

// A timestamp parameter of size "all ones" takes size and digits from the
// connection's type information.
TEST_P(ParamReplaceTest, TimestampParameterTakesTheConnectionsPrecision) {
  // Asks the connection for the values that the bound parameter should end up with; they differ
  // between drivers.
  uint64_t size = 0;
  int16_t digits = -1;
  m_tr.SQLGetTypeInfoSQL_TYPE_TIMESTAMP(size, digits);
  SQL_TIMESTAMP_STRUCT ts{2024, 2, 29, 13, 14, 15, 0};
  int64_t ind = sizeof ts;
  NAMEDPARMATTR p("ts");
  p.m_nSQLType = SQL_TYPE_TIMESTAMP;
  p.m_nCType = SQL_C_TYPE_TIMESTAMP;
  p.m_nColumnSize = UINT64_MAX;
  p.m_nDecimalDigits = 99;
  p.m_pValue = &ts;
  p.m_cbBufLen = sizeof ts;
  p.m_pInd = &ind;
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  stmt.DefineParm(p);
  EXPECT_EQ(stmt.DefineParm(p), 0);  // a second definition of the name is refused
  stmt.SetSQL("select :ts");
  ASSERT_EQ(stmt.InitSQLStmt(), 0);
  ASSERT_EQ(stmt.GetBoundParameterCount(), 1u);
  EXPECT_EQ(stmt.GetBoundParameterAttr(0).m_nColumnSize, size);
  EXPECT_EQ(stmt.GetBoundParameterAttr(0).m_nDecimalDigits, digits);
  // Needed beside the comparison with size: if the connection itself answered with all ones, that
  // one would pass with nothing replaced.
  EXPECT_NE(stmt.GetBoundParameterAttr(0).m_nColumnSize, UINT64_MAX);
  stmt.ClearTransObject();
}

// The INSERT builder's parameters: defined when they have no value text,
// identity positions kept, a repeated name added once.
TEST(NamedParams, AddedParameters) {
  int32_t v = 0;
  int64_t ind = 4;
  NAMEDPARMATTR id = Parm("id", &v, &ind), name = Parm("name", &v, &ind), stamp("stamp");
  id.m_nIdentity = 1;
  CQVSQLStmt stmt;
  EXPECT_FALSE(stmt.HasIdentityParam());
  EXPECT_EQ(stmt.GetIdentityParamName(), nullptr);
  // AddParm returns the position in the list, counted from 0. Adding name again further down gives
  // 0, its first position, and not 3.
  EXPECT_EQ(stmt.AddParm(name, nullptr), 0);
  EXPECT_EQ(stmt.AddParm(stamp, "CURRENT_TIMESTAMP"), 1);
  EXPECT_EQ(stmt.AddParm(id, nullptr), 2);
  EXPECT_EQ(stmt.AddParm(name, nullptr), 0);
  EXPECT_TRUE(stmt.HasIdentityParam());
  EXPECT_STREQ(stmt.GetIdentityParamName(), "id");
  EXPECT_EQ(stmt.DefineParm(name), 0);   // defined by AddParm
  // DefineParm returns 1 for a new definition and 0 for a known name. stamp was added with a value
  // text, so it was still undefined until this call.
  EXPECT_EQ(stmt.DefineParm(stamp), 1);  // a value text defines nothing
  stmt.SetSQLInsert("t", false);
  EXPECT_STREQ(stmt.GetSQL(), "insert into t ( name, stamp, id ) values ( :name, CURRENT_TIMESTAMP, :id ) ");
}

INSTANTIATE_TEST_SUITE_P(Servers, ParamReplaceTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// ---- rows through row and parameter bind offsets -----------------------------------

struct ParmRow {
  // The offsets of these members serve as bind addresses. With int64_t aligned to 8 bytes they are
  // 0, 8, 16 and 56, and one row takes 64 bytes.
  int32_t id;
  int64_t idInd;
  char name[40];
  int64_t nameInd;
};

struct OffsetCase {
  ServerKind kind;
  bool prepared;
  bool probe;
};

// Writes and reads rows with a bind offset under both probers. The prober is static in CQVTr, so
// the one found at construction is put back in TearDown, or later tests would run with this test's
// choice.
class BindOffsetTest : public ServerTest {
 protected:
  IQVTrProber* m_pSavedProber = CQVTr::GetProber();
  static bindtest::NoOffsetProbe& NoProbe() {
    // Static because CQVTr is handed its address, which has to stay valid beyond a single call.
    static bindtest::NoOffsetProbe p;
    return p;
  }
  void TearDown() override {
    ServerTest::TearDown();
    CQVTr::SetProber(m_pSavedProber);
  }
  void Run(bool prepared, bool probe) {
    CQVTr::SetProber(probe ? QVGetDataObjectProber() : &NoProbe());
    // Above 0 means that the driver applies the offset itself. Otherwise the statement has to do
    // it, which IsParamBindOffsetByStmt reports; with the probe off this holds for every server.
    const int32_t honoured = m_tr.CheckParamBindOffset(prepared);
    if (probe && Is(ServerKind::SQLite)) {
      EXPECT_EQ(honoured, 0);  // the probe tells what the driver itself does
      EXPECT_TRUE(m_tr.IsParamBindOffsetByStmt(prepared));
    }
    if (probe && !Is(ServerKind::SQLite)) { EXPECT_GT(honoured, 0); }
    if (!probe) { EXPECT_TRUE(m_tr.IsParamBindOffsetByStmt(prepared)); }

    const std::string t = Table("bofs");
    ASSERT_EQ(Exec("create table " + t + " (id integer, name varchar(40))"), 0);

    // The rows cover a plain string, one with a two-byte UTF-8 character, and a NULL, which is
    // marked by the indicator alone.
    ParmRow in[3] = {{1, 4, "one", SQL_NTS}, {2, 4, "zwei \xC3\xBC", SQL_NTS}, {3, 4, "", SQL_NULL_DATA}};
    int64_t offset = 0;
    CQVSQLStmt ins;
    ins.SetTransObject(&m_tr);
    NAMEDPARMATTR id("id");
    id.m_nSQLType = SQL_INTEGER;
    id.m_nCType = SQL_C_SLONG;
    id.m_nColumnSize = 10;
    // An offset within ParmRow and not a real address; it becomes one when the value of the offset
    // variable is added. For id it is 0, so a null value pointer is a valid binding here.
    id.m_pValue = reinterpret_cast<void*>(offsetof(ParmRow, id));
    id.m_cbBufLen = 4;
    id.m_pInd = reinterpret_cast<int64_t*>(offsetof(ParmRow, idInd));
    NAMEDPARMATTR name("name");
    name.m_nSQLType = SQL_VARCHAR;
    name.m_nCType = SQL_C_CHAR;
    name.m_nColumnSize = 40;
    name.m_pValue = reinterpret_cast<void*>(offsetof(ParmRow, name));
    name.m_cbBufLen = 40;
    name.m_pInd = reinterpret_cast<int64_t*>(offsetof(ParmRow, nameInd));
    ins.DefineParm(id);
    ins.DefineParm(name);
    ins.SetSQL(("insert into " + t + " (id, name) values (:id, :name)").c_str(), STMTTYPE::INSERT, t.c_str());
    ins.SetSQLPrepare(prepared);
    // Hands over the address of the variable, so each change of offset takes effect at the next
    // Execute without binding again. The variable must live as long as the statement uses it.
    ins.SetParamBindOffsetPtr(&offset);
    ASSERT_EQ(ins.InitSQLStmt(), 0);
    EXPECT_EQ(ins.IsSQLPrepared(), prepared);
    EXPECT_EQ(ins.IsParamBindOffsetByStmt(), Is(ServerKind::SQLite) || !probe);
    for (int k = 0; k < 3; ++k) {
      // The address of row k is the base: for k = 1 the name is read at in + 64 + 16 bytes, with
      // the offsets given at ParmRow.
      offset = reinterpret_cast<int64_t>(&in[k]);
      bool canceled;
      ASSERT_EQ(ins.Execute(canceled), 0) << k;
    }
    ins.ClearTransObject();

    // Read back into a block of row images through the row bind offset.
    ParmRow out[3] = {};
    int64_t rowOffset = 0;
    tagBoundColAttr cid, cname;
    cid.m_szName = "id";
    cid.m_nCType = SQL_C_SLONG;
    cid.m_pValue = reinterpret_cast<void*>(offsetof(ParmRow, id));
    cid.m_cbBufLen = 4;
    cid.m_pInd = reinterpret_cast<int64_t*>(offsetof(ParmRow, idInd));
    cname.m_szName = "name";
    cname.m_nCType = SQL_C_CHAR;
    cname.m_pValue = reinterpret_cast<void*>(offsetof(ParmRow, name));
    cname.m_cbBufLen = 40;
    cname.m_pInd = reinterpret_cast<int64_t*>(offsetof(ParmRow, nameInd));
    CQVSQLStmt sel;
    sel.SetTransObject(&m_tr);
    sel.AddResultSetCol(cid, nullptr);
    sel.AddResultSetCol(cname, nullptr);
    sel.SetSQL(("select id, name from " + t + " order by id").c_str());
    sel.SetRowBindOffsetPtr(&rowOffset);
    ASSERT_EQ(sel.InitSQLStmt(), 0);
    bool canceled;
    ASSERT_EQ(sel.Execute(canceled), 0);
    // Binds the columns once, before the first fetch; the loop then moves only the row offset.
    ASSERT_EQ(sel.SQLBindCol(), 0);
    for (int k = 0; k < 3; ++k) {
      // Must be set before the fetch, which writes the row to this base; set later, row k would
      // land in the image before it.
      rowOffset = reinterpret_cast<int64_t>(&out[k]);
      ASSERT_EQ(sel.FetchNextRow(), 0) << k;
    }
    EXPECT_EQ(sel.FetchNextRow(), SQL_NO_DATA);
    sel.ClearTransObject();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(out[k].id, in[k].id);
      // For a NULL the indicator is the only thing to compare, as the driver need not write the
      // value buffer.
      if (in[k].nameInd == SQL_NULL_DATA) {
        EXPECT_EQ(out[k].nameInd, SQL_NULL_DATA);
      } else {
        EXPECT_STREQ(out[k].name, in[k].name);
      }
    }
  }
};

// The first argument chooses a prepared statement, the second the real probe. The four tests cover
// each combination on each server kind.
TEST_P(BindOffsetTest, DirectProbeOn) { Run(false, true); }
TEST_P(BindOffsetTest, DirectProbeOff) { Run(false, false); }
TEST_P(BindOffsetTest, PreparedProbeOn) { Run(true, true); }
TEST_P(BindOffsetTest, PreparedProbeOff) { Run(true, false); }

INSTANTIATE_TEST_SUITE_P(Servers, BindOffsetTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
