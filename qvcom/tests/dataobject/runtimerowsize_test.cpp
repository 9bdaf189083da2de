// Data objects whose row size is fixed at run time: the chunk rules for the
// learned size, rows and special rows of that size, refusals between layouts,
// and block fetches that step by the learned size on a real SQLite file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/tests/hubfixture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"

namespace {

// Only the row head is known at compile time.
class THeadOnly {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
  };
  enum tagSTMTID : int { SelectID = 1, STMT_COUNT = 2 };
};

// Two columns laid out by hand after the head: an integer and a text of 24
// bytes, then `pad` spare bytes.
class CDORuntime : public THeadOnly, public CQVDataObject<THeadOnly> {
 public:
  explicit CDORuntime(CQVTr* tr = nullptr, uint64_t pad = 0) : CQVDataObject<THeadOnly>(tr, 0) {
    SetRowSize(16 + 16 + 8 + 24 + pad);
    char* b = reinterpret_cast<char*>(GetBindRow());
    Bind(m_colID, "id", SQL_C_SLONG, SQL_INTEGER, b, b + 24, 4, reinterpret_cast<SQLLEN*>(b + 16), 1);
    Bind(m_colName, "name", SQL_C_CHAR, SQL_VARCHAR, b, b + 40, 24, reinterpret_cast<SQLLEN*>(b + 32));
    DefineCol(&m_colID);
    DefineCol(&m_colName);
    InitSpecialRows();
  }
  ~CDORuntime() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return "runtime_rows"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) override {
    stmt.SetSQL(m_strSelect.c_str(), STMTTYPE::NONE);
    stmt.AddResultSetCol(nullptr, m_colID);
    stmt.AddResultSetCol(nullptr, m_colName);
    SetRowBindOffset(stmt, 0);
    return 0;
  }
  int32_t ID(uint64_t i) const {
    int32_t v;
    std::memcpy(&v, GetVal(GetRow(i), m_colID), 4);
    return v;
  }
  std::string Name(uint64_t i) const { return static_cast<const char*>(GetVal(GetRow(i), m_colName)); }

  std::string m_strSelect;
  tagBoundColAttr m_colID, m_colName;
};

class RuntimeRowSizeTest : public HubTest {};

}  // namespace

TEST_F(RuntimeRowSizeTest, ChunksFollowTheLearnedSize) {
  struct Case {
    uint64_t size, chunkRows, chunkBytes;
  };
  const Case cases[] = {
      {1000, 1049, 1049000},
      {1048576, 1, 1048576},
      {1048577, 1, 1048577},
      {16, 65536, 1048576},
  };
  for (const Case& c : cases) {
    CDORuntime d;
    d.SetRowSize(c.size);
    EXPECT_EQ(d.GetRowSize(), c.size);
    ASSERT_NE(d.GetBuf(), nullptr);
    EXPECT_EQ(d.GetBuf()->GetChunkRows(), c.chunkRows) << c.size;
    EXPECT_EQ(d.GetBuf()->GetChunkSize(), c.chunkBytes) << c.size;
  }
  // Never below the row head.
  CDORuntime d;
  d.SetRowSize(3);
  EXPECT_EQ(d.GetRowSize(), sizeof(THeadOnly::tagBUF));
}

// Bindings are found by name exactly or ignoring case, whatever the order they
// were defined in; a name defined again (exactly, or equal ignoring case for
// the lookup ignoring case) finds the binding defined last.
TEST_F(RuntimeRowSizeTest, BindingsAreFoundByNameAsDefinedLast) {
  CDORuntime d;
  const char* names[] = {"zeta", "Alpha", "alpha", "", "b\xc3\xa9", "a;b", "ALPHA", "zeta"};
  std::vector<tagBoundColAttr> cols(std::size(names));
  std::vector<size_t> counts;
  for (size_t i = 0; i < cols.size(); ++i) {
    cols[i] = d.m_colID;
    cols[i].m_szName = names[i];
    counts.push_back(d.DefineCol(&cols[i]));
  }
  // id and name first, then each distinct exact name once.
  EXPECT_EQ(counts, (std::vector<size_t>{3, 4, 5, 6, 7, 8, 9, 9}));
  struct Case {
    const char* name;
    bool caseSensitive;
    const tagBoundColAttr* found;
  };
  const Case cases[] = {
      {"zeta", true, &cols[7]},   {"ZETA", false, &cols[7]},  {"ZETA", true, nullptr},
      {"Alpha", true, &cols[1]},  {"alpha", true, &cols[2]},  {"ALPHA", true, &cols[6]},
      {"aLpHa", false, &cols[6]}, {"aLpHa", true, nullptr},   {"", true, &cols[3]},
      {"", false, &cols[3]},      {"b\xc3\xa9", true, &cols[4]}, {"B\xc3\xa9", false, &cols[4]},
      {"a;b", false, &cols[5]},   {"a", false, nullptr},      {"zetaa", true, nullptr},
      {"id", true, &d.m_colID},   {"NAME", false, &d.m_colName}, {nullptr, true, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d.GetBoundColAttr(c.name, c.caseSensitive), c.found)
        << (c.name ? c.name : "(null)") << (c.caseSensitive ? " exactly" : " ignoring case");
  EXPECT_EQ(d.GetColumns().size(), 2 + cols.size());
  EXPECT_EQ(d.DefineCol(nullptr), 9u);
}

TEST_F(RuntimeRowSizeTest, RowsAndTheirCopiesSpanTheLearnedSize) {
  CDORuntime d(nullptr, 4000);  // rows of 4064 bytes
  ASSERT_EQ(d.GetRowSize(), 4064u);
  // A new row is the Init image over its whole size: every byte of the
  // spare part included, the columns NULL.
  std::memset(reinterpret_cast<char*>(d.GetInitRow()) + 4060, 0x5A, 4);
  auto* r = d.AddRow();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(d.GetIND(r, d.m_colID), SQL_NULL_DATA);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(r)[4063], 0x5A);
  // Consecutive rows lie one learned size apart.
  auto* r2 = d.AddRow();
  EXPECT_EQ(reinterpret_cast<char*>(r2) - reinterpret_cast<char*>(r), 4064);
  EXPECT_EQ(d.RowAt(r, 1), r2);

  // A copy of a row of another layout is refused rather than cut or overrun.
  CDORuntime small;
  EXPECT_EQ(small.CopyRow(small.AddRow(), &d, r, 0), nullptr);
  EXPECT_EQ(small.MoveRows(&d, 0, qvdo::None), -1);
  EXPECT_EQ(d.MoveRows(&small, 0, qvdo::None), -1);
  EXPECT_EQ(d.GetBaseCount(), 2u);
  // Copies by value need rows of the type's own size.
  std::vector<THeadOnly::tagBUF> rows;
  EXPECT_EQ(d.GetRows(rows), 0u);

  // A new size drops the rows of the old one.
  d.SetRowSize(200);
  EXPECT_EQ(d.GetBaseCount(), 0u);
  EXPECT_EQ(d.GetRowSize(), 200u);
}

TEST_F(RuntimeRowSizeTest, BlockFetchStepsByTheLearnedSize) {
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn plain;
  ASSERT_TRUE(plain.Connect(server.ConnString()));
  ASSERT_TRUE(plain.Exec("create table runtime_rows (id integer, name varchar(20))"));
  ASSERT_TRUE(plain.Exec(
      "insert into runtime_rows with recursive n(x) as (select 1 union all select x + 1 from n where x < 2500) "
      "select x, 'row ' || x from n"));
  QVUseDataObjectProber();
  uint32_t saved = CQVDataObjectBase::GetDefaultFetchRowset();
  CQVDataObjectBase::SetDefaultFetchRowset(1000);
  CQVTr tr;
  ASSERT_EQ(tr.Connect((server.ConnString() + ";StepAPI=1").c_str()), 0);
  {
    // 1048576 / 104 rounds up to 10083 rows per chunk; 600 bytes give 1748,
    // so 2500 rows cross a chunk end.
    for (uint64_t pad : {uint64_t(40), uint64_t(536)}) {
      CDORuntime d(&tr, pad);
      d.m_strSelect = "select id, name from runtime_rows order by id";
      ASSERT_LE(d.Execute(THeadOnly::SelectID), 1);
      uint64_t kept = 0;
      ASSERT_LE(d.FetchAll(kept, 0), 1);
      ASSERT_EQ(kept, 2500u);
      for (uint64_t i : {uint64_t(0), uint64_t(1), uint64_t(1747), uint64_t(1748), uint64_t(2499)}) {
        EXPECT_EQ(d.ID(i), static_cast<int32_t>(i + 1)) << pad << " " << i;
        EXPECT_EQ(d.Name(i), "row " + std::to_string(i + 1)) << pad << " " << i;
      }
    }
    // Rows of another layout are never fetched into.
    CDORuntime d(&tr, 40), other(&tr, 8);
    d.m_strSelect = "select id, name from runtime_rows";
    ASSERT_LE(d.Execute(THeadOnly::SelectID), 1);
    uint64_t kept = 0, total = 0;
    bool canceled = false;
    typename CDORuntime::tagFetchRowsParam p;
    EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, other, p, 0), -1);
    EXPECT_EQ(other.GetBaseCount(), 0u);
  }
  tr.Disconnect();
  CQVDataObjectBase::SetDefaultFetchRowset(saved);
}
