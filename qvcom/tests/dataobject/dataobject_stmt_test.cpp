// Statement slots, fetching details and the probe object on SQLite.
#include <gtest/gtest.h>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/tests/hubfixture.h"
#include "qvcom/dataobject/qvutil.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

namespace {

class TSlots {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_k;
    int32_t k;
    SQLLEN ind_part;
    char* part;  // dynamic
    SQLLEN ind_n;
    int32_t n;
  };
  enum tagSTMTID : int { EmptyID = 1, SelectID = 2, RebuildID = 3, PartsID = 4, TwoRowsID = 5, STMT_COUNT = 6 };
};

class CDOSlots : public TSlots, public CQVDataObject<TSlots> {
 public:
  explicit CDOSlots(CQVTr* tr, uint32_t options = 0) : CQVDataObject<TSlots>(tr, options) {
    tagBUF* b = GetBindRow();
    Bind(m_colK, "k", SQL_C_SLONG, SQL_INTEGER, b, &b->k, 4, &b->ind_k, 1);
    Bind(m_colPart, "part", SQL_C_CHAR, SQL_LONGVARCHAR, b, &b->part, sizeof(char*), &b->ind_part, -1, true);
    Bind(m_colN, "n", SQL_C_SLONG, SQL_INTEGER, b, &b->n, 4, &b->ind_n, 1);
    DefineCol(&m_colK);
    DefineCol(&m_colPart);
    DefineCol(&m_colN);
    InitSpecialRows();
    SetRebuild(RebuildID, true);
  }
  ~CDOSlots() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return "slots"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t OnFirstExecute(int id) override {
    ++m_nFirst;
    return CQVDataObject<TSlots>::OnFirstExecute(id);
  }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) override {
    ++m_nBuilt[id];
    switch (id) {
      case SelectID:
        stmt.SetSQL("select k, part, n from parts order by n", STMTTYPE::NONE);
        break;
      case RebuildID:
        stmt.SetSQL(("select k, part, n from parts where n <= " + std::to_string(m_nLimit) + " order by n").c_str(),
                    STMTTYPE::NONE);
        break;
      case PartsID:
        stmt.SetSQL("select k, part, n from parts order by k, n", STMTTYPE::NONE);
        break;
      case TwoRowsID:
        stmt.SetSQL("select k, part, n from parts where n < 3 order by n", STMTTYPE::NONE);
        break;
      default:
        return 0;  // EmptyID: no text
    }
    stmt.AddResultSetCol(nullptr, m_colK);
    stmt.AddResultSetCol(nullptr, m_colPart);
    stmt.AddResultSetCol(nullptr, m_colN);
    SetRowBindOffset(stmt, 0);
    return 0;
  }
  std::string Part(uint64_t i) const {
    const tagBUF* r = GetRow(i);
    return r->ind_part == SQL_NULL_DATA ? "<null>" : std::string(r->part, r->ind_part);
  }
  tagBoundColAttr m_colK, m_colPart, m_colN;
  int m_nBuilt[STMT_COUNT] = {};
  int m_nFirst = 0;
  int m_nLimit = 2;
};

// Every test runs on both fetch paths: blocks of rows per driver call, and one
// row per call.
class DataObjectStmtTest : public HubTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    m_nRowset = CQVDataObjectBase::GetDefaultFetchRowset();
    CQVDataObjectBase::SetDefaultFetchRowset(GetParam());
    QVUseDataObjectProber();
    ASSERT_EQ(m_tr.Connect(m_db.ConnString().c_str()), 0);
    ASSERT_TRUE(m_plain.Connect(m_db.ConnString()));
    ASSERT_TRUE(m_plain.Exec("create table parts (k integer, part varchar(20), n integer)"));
    ASSERT_TRUE(m_plain.Exec(
        "insert into parts values (1, 'abc', 1), (1, 'defg', 2), (2, 'x', 3), (3, 'y', 4), (3, null, 5)"));
    m_plain.Disconnect();
  }
  void TearDown() override {
    m_tr.Rollback();
    CQVDataObjectBase::SetDefaultFetchRowset(m_nRowset);
    HubTest::TearDown();
  }
  uint32_t m_nRowset = 0;
  tlytest::TempSqlite m_db;
  tlytest::OdbcConn m_plain;
  CQVTr m_tr;
};

bool Logged(const tlytest::LogCapture& log, const std::string& text) {
  for (const auto& l : log.Records())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_P(DataObjectStmtTest, ASlotIsBuiltOnceAndBindsItsColumnsAtTheFirstExecution) {
  CDOSlots d(&m_tr);
  EXPECT_EQ(d.GetStmt(CDOSlots::SelectID), nullptr);
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  d.GetStmt(CDOSlots::SelectID)->SQLFreeStmt(SQL_CLOSE);
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  EXPECT_EQ(d.m_nBuilt[CDOSlots::SelectID], 1);
  EXPECT_EQ(d.GetStmtExecuteCount(CDOSlots::SelectID), 2u);
  EXPECT_EQ(d.m_nFirst, 1);
  EXPECT_EQ(d.GetStmtType(CDOSlots::SelectID), STMTTYPE::SELECT);
  uint64_t rows = 0;
  EXPECT_EQ(d.FetchAll(rows, 0), 0);
  EXPECT_EQ(rows, 5u);
}

TEST_P(DataObjectStmtTest, AStatementWithoutTextHasNoTypeAndStaysUninitialised) {
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  CDOSlots d(&m_tr);
  EXPECT_EQ(d.InitStmt(CDOSlots::EmptyID, nullptr), -1);
  EXPECT_FALSE(d.IsStmtInit(CDOSlots::EmptyID));
  EXPECT_TRUE(Logged(log, "Unknown sql statement type"));
  EXPECT_TRUE(d.HasStatus(DO_STATUS::ERR));
  // Without any connection a slot cannot be built, and nothing is said.
  CDOSlots none(nullptr);
  EXPECT_EQ(none.InitStmt(CDOSlots::SelectID, nullptr), -1);
}

TEST_P(DataObjectStmtTest, ARebuildSlotKeepsItsStatementWhileTheTextStaysTheSame) {
  CDOSlots d(&m_tr);
  ASSERT_EQ(d.Execute(CDOSlots::RebuildID), 0);
  d.GetStmt(CDOSlots::RebuildID)->SQLFreeStmt(SQL_CLOSE);
  CQVSQLStmt* first = d.GetStmt(CDOSlots::RebuildID);
  void* handle = first->GetHandle();
  ASSERT_EQ(d.Execute(CDOSlots::RebuildID), 0);
  d.GetStmt(CDOSlots::RebuildID)->SQLFreeStmt(SQL_CLOSE);
  EXPECT_EQ(d.m_nBuilt[CDOSlots::RebuildID], 2);
  EXPECT_EQ(d.GetStmt(CDOSlots::RebuildID), first);
  EXPECT_EQ(d.GetStmt(CDOSlots::RebuildID)->GetHandle(), handle);
  EXPECT_EQ(d.GetStmtExecuteCount(CDOSlots::RebuildID), 2u);
  d.m_nLimit = 4;
  ASSERT_EQ(d.Execute(CDOSlots::RebuildID), 0);
  EXPECT_EQ(d.GetStmtExecuteCount(CDOSlots::RebuildID), 1u);
  uint64_t rows = 0;
  EXPECT_EQ(d.FetchAll(rows, 0), 0);
  EXPECT_EQ(rows, 4u);
}

TEST_P(DataObjectStmtTest, AnotherConnectionEmptiesThePreparedStatements) {
  CDOSlots d(&m_tr);
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  d.GetStmt(CDOSlots::SelectID)->SQLFreeStmt(SQL_CLOSE);
  d.SetTransObject(&m_tr);  // the same handle again
  EXPECT_TRUE(d.IsStmtInit(CDOSlots::SelectID));
  EXPECT_NE(d.GetStmt(CDOSlots::SelectID)->GetHandle(), nullptr);
  CQVTr other;
  ASSERT_EQ(other.Connect(m_db.ConnString().c_str()), 0);
  d.SetTransObject(&other);
  EXPECT_FALSE(d.IsStmtInit(CDOSlots::SelectID));
  EXPECT_EQ(d.GetStmt(CDOSlots::SelectID)->GetHandle(), nullptr);
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  uint64_t rows = 0;
  EXPECT_EQ(d.FetchAll(rows, 0), 0);
  EXPECT_EQ(rows, 5u);
  d.ClearTransObject();
  EXPECT_EQ(d.GetStmt(CDOSlots::SelectID)->GetHandle(), nullptr);
  other.Rollback();
}

TEST_P(DataObjectStmtTest, FiltersCallbacksExpectedCountsAndEmptyResults) {
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  CDOSlots d(&m_tr);
  int called = 0;
  d.SetFetchRowFilter(CDOSlots::SelectID, [](const TSlots::tagBUF*, void*) { return false; });
  d.SetOnFetchRow(CDOSlots::SelectID, [&](TSlots::tagBUF*, void*) { ++called; });
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  uint64_t rows = 9;
  EXPECT_EQ(d.FetchAll(rows, 0x4), SQL_NO_DATA);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(Logged(log, "Expected to retrieve one row from slots. Number of rows retrieved 0"));

  d.SetFetchRowFilter(CDOSlots::SelectID, [](const TSlots::tagBUF* r, void* ctx) {
    return r->n > *static_cast<int*>(ctx);
  });
  int above = 3;
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  bool canceled = false;
  EXPECT_EQ(d.FetchAll(rows, canceled, 0x2, &above), 0);
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(called, 2);
  EXPECT_TRUE(Logged(log, "Expected to retrieve at most one row from slots. Number of rows retrieved 2"));
  // No statement at all.
  CDOSlots fresh(&m_tr);
  EXPECT_EQ(fresh.FetchAll(rows, 0), -1);
  EXPECT_TRUE(Logged(log, "Attempt to use NULL statement to retrieve rows"));
}

TEST_P(DataObjectStmtTest, PartsOfOneKeyAreJoinedIntoTheFirstRow) {
  CDOSlots d(&m_tr);
  d.SetAssemblePartColumns(CDOSlots::PartsID, "PART", {"k"});
  ASSERT_EQ(d.Execute(CDOSlots::PartsID), 0);
  uint64_t rows = 0;
  EXPECT_EQ(d.FetchAll(rows, 0), 0);
  // k=1 "abc"+"defg" joined; k=3 has a NULL part, which keeps its own row.
  EXPECT_EQ(rows, 4u);
  ASSERT_EQ(d.RowCount(), 4u);
  EXPECT_EQ(d.Part(0), "abcdefg");
  EXPECT_EQ(d.GetRow(0)->part[7], '\0');
  EXPECT_EQ(d.Part(1), "x");
  EXPECT_EQ(d.Part(2), "y");
  EXPECT_EQ(d.Part(3), "<null>");

  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  d.SetAssemblePartColumns(CDOSlots::SelectID, "part", {"k", "nope"});
  EXPECT_TRUE(Logged(log, "Invalid Assembly Key Column"));
}

TEST_P(DataObjectStmtTest, AStaticColumnMustComeFromOneRow) {
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  CDOSlots d(&m_tr);
  ASSERT_EQ(d.Execute(CDOSlots::TwoRowsID), 0);
  EXPECT_EQ(d.FetchStaticCol(), SQL_ERROR);
  EXPECT_TRUE(Logged(log, "Error fetching static column, resultset has more than one row"));
  d.GetStmt(CDOSlots::TwoRowsID)->SQLFreeStmt(SQL_CLOSE);
}

TEST_P(DataObjectStmtTest, ColumnAndParameterRegistry) {
  CDOSlots d(&m_tr);
  size_t n = d.GetColumns().size();
  tagBoundColAttr again = d.m_colK;
  EXPECT_EQ(d.DefineCol(&again), 3u);  // same name: same count, the new binding found
  EXPECT_EQ(d.GetBoundColAttr("k", true), &again);
  EXPECT_EQ(d.GetBoundColAttr("K", false), &again);
  EXPECT_EQ(d.GetBoundColAttr("K", true), nullptr);
  EXPECT_EQ(d.GetColumns().size(), n + 1);
  EXPECT_EQ(d.DefineParm(nullptr), SIZE_MAX);
}

TEST_P(DataObjectStmtTest, UtilReadsColumnExtremesAndRestartsNothingOnAnEmptyTable) {
  CQVUtil util(&m_tr);
  SQLLEN ind = 0;
  int64_t v = 0;
  EXPECT_EQ(util.GetLastValue("parts", "n", ind, v, 0), 0);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(util.GetLastValue("parts", "n", ind, v, 3), 0);
  EXPECT_EQ(v, 1);
  // Names are quoted: a name that is not one cannot change the statement.
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  EXPECT_GT(static_cast<uint16_t>(util.GetLastValue("parts; drop table parts", "n", ind, v, 0)), 1);
  EXPECT_EQ(util.GetLastValue("parts", "n", ind, v, 0), 0);
  ASSERT_TRUE(m_plain.Connect(m_db.ConnString()));
  EXPECT_TRUE(QVSqlOk(m_tr.Commit()));
  ASSERT_TRUE(m_plain.Exec("create table empty_t (id integer)"));
  m_plain.Disconnect();
  EXPECT_EQ(util.RefreshIdentifyMinValue("empty_t", "id"), 0);
}

namespace {
class CDOCount : public CDOSlots {
 public:
  using CDOSlots::CDOSlots;
  enum { CountID = 5 };
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override {
    if (id != CountID) return CDOSlots::SetStmtAttr(stmt, id, row);
    AddRowCountResultsetCol(stmt);
    stmt.SetSQL("select count(*) from parts", STMTTYPE::NONE);
    SetRowBindOffset(stmt, 0x2);
    return 0;
  }
};
}  // namespace

TEST_P(DataObjectStmtTest, RowCountIsReadIntoTheObject) {
  CDOCount d(&m_tr);
  ASSERT_EQ(d.Execute(CDOCount::CountID), 0);
  EXPECT_EQ(d.FetchCount(), 0);
  EXPECT_FALSE(d.IsRowCountChar());
  EXPECT_EQ(d.GetRowCountValue(), 5u);
}

TEST_P(DataObjectStmtTest, LongValuesFetchedIntoAnotherObjectLiveOnItsHeap) {
  // A long value of more than one piece, one that fits a piece, a NULL, and
  // parts that are joined: every buffer must come from the receiving object's
  // heap, whichever of the two objects has a private one.
  ASSERT_TRUE(m_plain.Connect(m_db.ConnString()));
  std::string big(20000, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
  ASSERT_TRUE(m_plain.Exec("insert into parts values (7, '" + big + "', 6)"));
  m_plain.Disconnect();
  for (uint32_t fetcherOpt : {0u, qvdo::PrivateHeap}) {
    for (uint32_t receiverOpt : {0u, qvdo::PrivateHeap}) {
      SCOPED_TRACE(::testing::Message() << "fetcher " << fetcherOpt << ", receiver " << receiverOpt);
      auto receiver = std::make_unique<CDOSlots>(&m_tr, receiverOpt);
      {
        CDOSlots fetcher(&m_tr, fetcherOpt);
        fetcher.SetAssemblePartColumns(CDOSlots::PartsID, "part", {"k"});
        ASSERT_EQ(fetcher.Execute(CDOSlots::PartsID), 0);
        // Rows the fetcher holds itself are not where parts are joined.
        fetcher.AddRow()->k = 1;
        size_t fetcherBlocks = fetcher.GetHeapPtr() ? fetcher.GetHeapPtr()->GetBlockCount() : 0;
        CDOSlots::tagFetchRowsParam p;
        uint64_t kept = 0, total = 0;
        bool canceled = false;
        EXPECT_EQ(fetcher.FetchRows(kept, total, canceled, nullptr, *receiver, p, 0), SQL_NO_DATA);
        EXPECT_EQ(kept, 5u);
        EXPECT_EQ(fetcher.RowCount(), 1u);
        if (fetcherOpt) {
          EXPECT_EQ(fetcher.GetHeapPtr()->GetBlockCount(), fetcherBlocks);
        }
        fetcher.ResetRows(true);
      }
      // The fetcher is gone; its heap with it.
      EXPECT_EQ(receiver->RowCount(), 5u);
      ASSERT_GE(receiver->RowCount(), 5u);
      EXPECT_EQ(receiver->Part(0), "abcdefg");
      EXPECT_EQ(receiver->Part(1), "x");
      EXPECT_EQ(receiver->Part(2), "y");
      EXPECT_EQ(receiver->Part(3), "<null>");
      const uint64_t last = receiver->RowCount() - 1;
      EXPECT_EQ(receiver->Part(last), big);
      if (receiver->GetRow(last)->ind_part == 20000) {
        EXPECT_EQ(receiver->GetRow(last)->part[20000], '\0');
      }
      if (receiverOpt) {
        EXPECT_GE(receiver->GetHeapPtr()->GetBlockCount(), 4u);
      }
      // Released by the receiver, into its own heap.
      receiver->ResetRows(true);
      receiver.reset();
    }
  }
}

// A value longer than the room it is staged in (a driver sending more than
// the column's type allows) fails its row: the other rows are kept, the value
// is not kept cut, and the fetch ends in failure.
TEST_P(DataObjectStmtTest, AStagedValueLongerThanItsRoomFailsItsRow) {
  CDOSlots d(&m_tr);
  d.m_colPart.m_nStageLen = 4;  // three bytes and the terminator
  Answer(qvmb::IDYES);          // fetching goes on after the failed row
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  ASSERT_EQ(d.Execute(CDOSlots::SelectID), 0);
  uint64_t rows = 0;
  const int16_t rc = d.FetchAll(rows, 0);
  EXPECT_TRUE(rc != 0 && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA) << rc;
  ASSERT_EQ(rows, 4u);
  EXPECT_EQ(d.Part(0), "abc");
  EXPECT_EQ(d.Part(1), "x");
  EXPECT_EQ(d.Part(2), "y");
  EXPECT_EQ(d.Part(3), "<null>");
  bool told = Logged(log, "longer than its type allows");
  for (const auto& b : Boxes()) told = told || b.text.find("longer than its type allows") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_TRUE(Logged(log, "1 row(s) were not fetched due to errors"));
}

// The heap refusing a staged value's block (its column's values of a block
// come from the heap together): the fetch ends in failure, no row holds a
// value that was not landed, and every block taken goes back to the heap.
TEST_P(DataObjectStmtTest, AStagedValueTheHeapRefusesFailsTheFetchAndLeavesNoBlock) {
  CDOSlots d(&m_tr, qvdo::PrivateHeap);
  d.m_colPart.m_nStageLen = 16;
  Answer(qvmb::IDYES);  // fetching goes on after the failed row
  const bool block = GetParam() > 1;
  // A fetch whose 'defg' (with its terminator) the heap refuses, then a
  // whole one; what the heap holds after both are reset.
  auto refusedThenWhole = [&]() -> size_t {
    uint64_t rows = 0;
    int refusals = 1;
    CQVHeap::SetFailHook([&](size_t size) { return size == 5 && refusals-- > 0; });
    EXPECT_EQ(d.Execute(CDOSlots::SelectID), 0);
    const int16_t rc = d.FetchAll(rows, 0);
    CQVHeap::SetFailHook(nullptr);
    EXPECT_TRUE(rc != 0 && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA) << rc;
    EXPECT_LE(refusals, 0);
    // Row by row only the refused row is lost; a refusal in a block loses
    // the block (the driver has moved past its rows).
    EXPECT_EQ(rows, block ? 0u : 4u);
    if (!block && rows == 4) {
      EXPECT_EQ(d.Part(0), "abc");
      EXPECT_EQ(d.Part(1), "x");
      EXPECT_EQ(d.Part(2), "y");
      EXPECT_EQ(d.Part(3), "<null>");
    }
    d.ResetRows(true);
    EXPECT_EQ(d.Execute(CDOSlots::SelectID), 0);
    EXPECT_EQ(d.FetchAll(rows, 0), 0);
    EXPECT_EQ(rows, 5u);
    if (rows == 5) EXPECT_EQ(d.Part(1), "defg");
    d.ResetRows(true);
    return d.GetHeapPtr() ? d.GetHeapPtr()->GetBlockCount() : 0;
  };
  // A block lost with each refusal would show as one more each time.
  const size_t once = refusedThenWhole();
  EXPECT_EQ(refusedThenWhole(), once);
}

INSTANTIATE_TEST_SUITE_P(FetchPaths, DataObjectStmtTest, ::testing::Values(1000u, 1u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return std::string(info.param > 1 ? "Block" : "OneRow");
                         });
