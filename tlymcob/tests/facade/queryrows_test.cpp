// Query pairs compared as data: the rows the two stored queries return,
// paired in the queries' order until the user keys them, read afresh when a
// text changes, and opened by the comparison kinds as a query facade.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/saveas/sqlsaveasopt.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "testsupport/datafcdfixture.h"
#include "tlymcom/pool/ostreldspoollist.h"

namespace {

using namespace std::chrono_literals;
using tlytest::ServerKind;

// How a comparison came out: rows only on the left, only on the right,
// paired and different, paired and the same.
struct Counts {
  int64_t only0, only1, dif, same;
  bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{" << c.only0 << ", " << c.only1 << ", " << c.dif << ", " << c.same << "}";
}

class QueryRowsTest : public cobtest::DataFcdFixture {
 protected:
  void SetUp() override {
    DataFcdFixture::SetUp();
    if (HasFatalFailure()) return;
    m_table = tlytest::UniqueName("cob_qr_t");
    Table(0, m_table, "k integer, v varchar(10)", {"1, 'a'", "2, 'b'", "3, 'c'"});
    Table(1, m_table, "k integer, v varchar(10)", {"2, 'x'", "1, 'a'", "4, 'd'"});
    if (HasFatalFailure()) return;
    m_root = NewFcd();
  }
  // The side's select of the table with a tail (where, order by).
  std::string Select(int s, const std::string& tail, const std::string& columns = "k, v") const {
    return "select " + columns + " from " + Quoted(s, m_table) + (tail.empty() ? "" : " " + tail);
  }
  // A stored query of the side; its result-set id and the query's row.
  int32_t Query(int s, const std::string& text, uint64_t* row = nullptr) {
    uint64_t r = 0;
    const int32_t rs = m_root->GetDsPoolList(s)->InsertQuery(tlytest::UniqueName("q").c_str(), text.c_str(), r);
    EXPECT_GT(rs, 0) << HubText();
    if (row) *row = r;
    return rs;
  }
  // A stored node of the two queries, as the tree stores a query pair.
  NODE* QueryNode(int32_t q0, int32_t q1) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    const int32_t ids[2] = {q0, q1};
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::QUERY);
      n->SetRsOid(s, ids[s]);
    }
    StorePair(n, 777);
    return Keep(n, m_root);
  }
  COstrelCmpQueryFcd* OpenQuery(NODE* node) { return Open<COstrelCmpQueryFcd>(SYNCID::CMPQUERY_FCD, node); }
  static Counts CountsOf(const COstrelCmpQueryData* cmp) {
    return {cmp->GetRowNewCount(0), cmp->GetRowNewCount(1), cmp->GetRowSameDifCount(0), cmp->GetRowSameDifCount(1)};
  }
  // A compare on the comparison's own thread, as a view or a tree starts it.
  int32_t RunThreaded(COstrelCmpQueryFcd* fcd, NODE* node) {
    CQVThread* thread = nullptr;
    if (fcd->Retrieve(node, nullptr, &thread, RETRIEVE::Start) != 0 || !thread) return -9999;
    // The thread posts nothing here at its end: its state is polled between
    // short waits on the queue, for two minutes at most.
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (thread->IsRunning() && std::chrono::steady_clock::now() < until) {
      plt::ProcessMessageQueue();
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    EXPECT_FALSE(thread->IsRunning());
    return static_cast<int32_t>(thread->GetExitCode());
  }

  std::string m_table;
  fcdtest::CountingFcd* m_root = nullptr;
};

TEST_P(QueryRowsTest, WithoutAStoredKeyTheRowsPairInTheOrderTheQueriesReturnThem) {
  // Left rows 1a 2b 3c, right rows 1a 2x 4d (stored out of order).
  struct Case {
    std::string what, tail0, tail1;
    Counts expect;
  };
  const std::vector<Case> cases = {
      {"both in key order", "order by k", "order by k", {0, 0, 2, 1}},       // 1a=1a, 2b/2x, 3c/4d
      {"the right reversed", "order by k", "order by k desc", {0, 0, 3, 0}},  // 1a/4d, 2b/2x, 3c/1a
      {"fewer rows left", "where k = 1", "order by k", {0, 2, 0, 1}},        // 1a=1a, -/2x, -/4d
      {"fewer rows right", "order by k", "where k < 3 order by k", {1, 0, 1, 1}},
      {"no rows right", "order by k", "where k > 100", {3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NODE* node = QueryNode(Query(0, Select(0, c.tail0)), Query(1, Select(1, c.tail1)));
    auto* fcd = OpenQuery(node);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
    ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    EXPECT_EQ(CountsOf(cmp), c.expect);
    // Both columns paired and compared; nothing keys the rows.
    EXPECT_EQ(cmp->GetCmpPairs().size(), 2u);
    EXPECT_TRUE(cmp->GetComparisonKey().empty());
    // The select is the text as stored: no order by of ours.
    std::string text;
    EXPECT_EQ(cmp->GetDoQuery(1)->GetVirtualSQLSelect(text, 0), Select(1, c.tail1));
    fcd->Set(nullptr, 0);
  }
}

TEST_P(QueryRowsTest, TheKeyTheUserSetsPairsTheRowsWhateverTheirOrder) {
  NODE* node = QueryNode(Query(0, Select(0, "order by v desc")), Query(1, Select(1, "")));
  auto* fcd = OpenQuery(node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  COstrelCmpSettings* settings = cmp->GetSettingsCmp();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->GetItemCountBase(), 2u);
  const int64_t item = settings->GetItemIDFromColumnName(0, "k");
  ASSERT_GE(item, 0);
  uint32_t flags = 0;
  // Applied (1) or applied with a recompare started (0).
  ASSERT_GE(settings->OnCpKey(0, {static_cast<uint64_t>(item)}, true, flags), 0) << HubText();
  EXPECT_TRUE(flags & COstrelCmpSettings::CMD_KEY_CHANGED);
  const Counts keyed{1, 1, 1, 1};  // 3c left only, 4d right only, 2b/2x, 1a=1a
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(CountsOf(cmp), keyed);
  ASSERT_EQ(cmp->GetComparisonKey().size(), 1u);
  fcd->Set(nullptr, 0);

  // The key is stored with the pair: a facade opened afresh keys on it too.
  fcd = OpenQuery(node);
  ASSERT_NE(fcd, nullptr);
  ASSERT_EQ(fcd->GetCmpQueryData()->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(CountsOf(fcd->GetCmpQueryData()), keyed);
  std::string name;
  ASSERT_EQ(fcd->GetCmpQueryData()->GetComparisonKey().size(), 1u);
  EXPECT_STREQ(fcd->GetCmpQueryData()->GetDataObjectColName(
                   0, fcd->GetCmpQueryData()->GetComparisonKey()[0].m_aCol[0], name),
               "k");
  fcd->Set(nullptr, 0);
}

TEST_P(QueryRowsTest, AnInlineCompareOrdersTheRowsByTheKeyUnlessTheSideSaysNo) {
  NODE* node = QueryNode(Query(0, Select(0, "")), Query(1, Select(1, "")));
  auto* fcd = OpenQuery(node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  uint32_t flags = 0;
  const int64_t item = cmp->GetSettingsCmp()->GetItemIDFromColumnName(0, "k");
  ASSERT_GE(item, 0);
  ASSERT_GE(cmp->GetSettingsCmp()->OnCpKey(0, {static_cast<uint64_t>(item)}, true, flags), 0) << HubText();
  ASSERT_GE(cmp->UpdatePropertyInline("ILYES"), 0) << HubText();
  // The rows stream in key order: the key is written below each text.
  ASSERT_EQ(RunThreaded(fcd, node), 0) << HubText();
  EXPECT_EQ(CountsOf(cmp), (Counts{1, 1, 1, 1}));
  for (int s : {0, 1}) {
    std::string text;
    cmp->GetDoQuery(s)->GetVirtualSQLSelect(text, 0);
    EXPECT_EQ(text.rfind(Select(s, "") + "\norder by\n" + Quoted(s, "k"), 0), 0u) << text;
  }
  // A side whose order-by setting is No runs its text as stored.
  ASSERT_GE(cmp->UpdatePropertyOrderByClause(1, "OBCNO"), 0) << HubText();
  std::string text;
  EXPECT_EQ(cmp->GetDoQuery(1)->GetVirtualSQLSelect(text, 0), Select(1, ""));
  fcd->Set(nullptr, 0);
}

TEST_P(QueryRowsTest, AnEditedTextIsComparedAtTheNextCompareWithTheColumnsItReturns) {
  uint64_t row1 = 0;
  NODE* node = QueryNode(Query(0, Select(0, "order by k")), Query(1, Select(1, "order by k"), &row1));
  auto* fcd = OpenQuery(node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(CountsOf(cmp), (Counts{0, 0, 2, 1}));
  CDOstrelCmpQueryData* right = cmp->GetDoQuery(1);

  // Only the condition changes: the columns stand, the rows are read again.
  ASSERT_EQ(m_root->GetDsPoolList(1)->UpdateQueryText(Select(1, "where k < 3 order by k").c_str(), row1), 0);
  right->OnQueryTextChanged();
  EXPECT_TRUE(cmp->IsEffectivelySet(node));
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(CountsOf(cmp), (Counts{1, 0, 1, 1}));

  // A column more: the side waits for a refresh, and the next compare lays
  // the columns out again from the new text, here on the comparison's thread.
  ASSERT_EQ(m_root->GetDsPoolList(1)->UpdateQueryText(Select(1, "order by k", "k, v, k * 10 as w").c_str(), row1),
            0);
  right->OnQueryTextChanged();
  EXPECT_TRUE(right->IsDoRefreshPending());
  EXPECT_FALSE(cmp->IsEffectivelySet(node));
  ASSERT_EQ(RunThreaded(fcd, node), 0) << HubText();
  EXPECT_TRUE(cmp->IsEffectivelySet(node));
  EXPECT_FALSE(right->IsDoRefreshPending());
  EXPECT_EQ(right->GetDataObjectColCount(), 3u);
  EXPECT_EQ(cmp->GetCmpPairs().size(), 2u) << "w has no partner on the left";
  EXPECT_EQ(CountsOf(cmp), (Counts{0, 0, 2, 1}));
  fcd->Set(nullptr, 0);
}

TEST_P(QueryRowsTest, TheKindsOpenAQueryPairAsAQueryFacadeWhoseMainComparisonIsTheQueryData) {
  NODE* node = QueryNode(Query(0, Select(0, "order by k")), Query(1, Select(1, "order by k")));
  auto* fcd = OpenQuery(node);
  ASSERT_NE(fcd, nullptr);
  EXPECT_EQ(SYNCID::CMPQUERY_FCD.GetTlymatch(fcd), fcd->GetCmpQueryData());
  EXPECT_EQ(fcd->GetCmpMain(), fcd->GetCmpQueryData());
  // What a tree or a view starts runs the query comparison.
  ASSERT_EQ(RunThreaded(fcd, node), 0) << HubText();
  EXPECT_EQ(CountsOf(fcd->GetCmpQueryData()), (Counts{0, 0, 2, 1}));
  fcd->Set(nullptr, 0);
}

TEST_P(QueryRowsTest, SavedNamesAreThoseOfTheSidesQueriesWrittenSafely) {
  struct Case {
    std::string what, name;  // after the unique part
    bool quoted;             // the name needs quotes whatever the option says
  };
  const std::vector<Case> cases = {
      {"a plain name", "plain", false},
      {"a statement end and a comment", "x; drop table y --", true},
      {"the products' quotes and a path", "o\"k`s/..\\z", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = tlytest::UniqueName("q") + c.name;
    NODE* node = QueryNode(Query(0, Select(0, "")), Query(1, Select(1, "")));
    node->SetParentNode(m_root->GetCmpRoot());
    for (int s : {0, 1}) node->SetSideName(s, name);
    auto* fcd = OpenQuery(node);
    ASSERT_NE(fcd, nullptr);
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      SAVEAS_SQL options({}, {}, {}, SAVEAS_FORMAT::SQLInsert, DBMSTYPE::GENERIC, 0);
      options.SetID(static_cast<uint32_t>(s));
      options.m_pQuote = &QUOTEIDENTIFIER::IfNecessary;
      std::string text;
      fcd->GetCmpQueryData()->GetSaveAsSQLTableName(text, options);
      EXPECT_EQ(text, c.quoted ? Quoted(s, name) : name);
      // A file name: the root's side name, "Data" and the query's name,
      // with nothing that could leave the folder it is written to.
      fcd->GetCmpQueryData()->GetDoQuery(s)->GetSaveAsFileName(text);
      EXPECT_EQ(text.rfind(m_root->GetCmpRoot()->GetSideName(s) + ".Data q", 0), 0u) << text;
      EXPECT_EQ(text.find_first_of("/\\\"*?<>|:"), std::string::npos) << text;
      EXPECT_EQ(text.size(), m_root->GetCmpRoot()->GetSideName(s).size() + 6 + name.size()) << text;
    }
    fcd->Set(nullptr, 0);
  }
}

TEST_P(QueryRowsTest, AQueryThatCannotBeDescribedFailsTheBindingWithAMessage) {
  struct Case {
    std::string what, text;
  };
  const std::vector<Case> cases = {
      {"a missing table", "select k from " + Quoted(1, m_table + "_none")},
      {"not a select", "update " + Quoted(1, m_table) + " set v = 'z'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NODE* node = QueryNode(Query(0, Select(0, "")), Query(1, c.text));
    COstrelBase* item = SYNCID::CMPQUERY_FCD.CreateCmpObjFcd(node);
    auto* fcd = dynamic_cast<COstrelCmpQueryFcd*>(item);
    ASSERT_NE(fcd, nullptr);
    m_items.emplace_back(item);
    m_hub->Clear();
    EXPECT_LT(fcd->Set(node, 0), 0);
    EXPECT_TRUE(m_hub->HasMsg("Failed to describe the queries of the pair")) << HubText();
    EXPECT_LT(fcd->GetCmpQueryData()->Retrieve(node, 0), 0);
    EXPECT_EQ(fcd->GetCmpQueryData()->GetItemCountBase(), 0u);
    fcd->Set(nullptr, 0);
  }
  // Nothing ran: the right table's rows are as they were.
  EXPECT_EQ(tlytest::Scalar(m_side[1], "select count(*) from " + Quoted(1, m_table) + " where v <> 'z'"), "3");
}

INSTANTIATE_TEST_SUITE_P(Repositories, QueryRowsTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
