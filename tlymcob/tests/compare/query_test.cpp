// Query pairs: stored queries tested by preparing them only, compared as
// data, and an edited text that changes the columns' shape marking its side
// for a refresh.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/waitable.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpqueryfcd.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcob/tests/compare/procseqfixture.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "testsupport/skip.h"
#include "testsupport/tempfiles.h"

namespace cobtest {
namespace {

class QueryTest : public ProcSeqTest {
 protected:
  void SetUp() override {
    ProcSeqTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_table = m_tag + "_t";
    for (int s : {0, 1}) {
      Make(s, "create table " + QQ(s, m_table) + " (k integer primary key, v varchar(10))",
           "drop table " + Quoted(s, m_table));
      Make(s, "insert into " + QQ(s, m_table) + " values (1, 'a'), (2, 'b')");
    }
  }
  // A stored query of the side; its result-set id.
  int32_t Query(int s, const std::string& text, uint64_t& rowID) {
    const std::string name = tlytest::UniqueName("q");
    return m_fcd->GetDsPoolList(s)->InsertQuery(name.c_str(), text.c_str(), rowID);
  }
  std::string Select(int s, const std::string& columns, const std::string& where = {}) {
    return "select " + columns + " from " + QQ(s, m_table) + (where.empty() ? "" : " where " + where);
  }
  // A stored node of the two queries.
  NODE* QueryNode(int32_t q0, int32_t q1) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    const int32_t ids[2] = {q0, q1};
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::QUERY);
      n->SetRsOid(s, ids[s]);
    }
    // The pair is stored with its comparison row, as the tree stores it.
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" + std::to_string(ids[s]) +
           ", " + std::to_string(ids[s ^ 1]) + ", " + cmprsn + ")");
    n->SetParentNode(m_fcd->GetCmpRoot());
    n->AcquireFcd(m_fcd);
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }
  // A node of a "k, v" query on each side (rows: their row ids) and the
  // comparison of a facade bound to it.
  COstrelCmpQueryData* BoundPair(uint64_t rows[2], NODE*& node) {
    int32_t ids[2];
    for (int s : {0, 1}) ids[s] = Query(s, Select(s, "k, v"), rows[s]);
    node = QueryNode(ids[0], ids[1]);
    auto* fcd = Keep(new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    return fcd->GetCmpQueryData();
  }
  std::string m_table;
};

using NotingQueryFcd = NotingFcd<COstrelCmpQueryFcd>;

// Either entry point binds the facade and then the comparison, so that the
// sides' script holders and row stores follow the same node; a facade that
// fails or stops leaves the comparison as it was.
TEST_P(QueryTest, BindingTheComparisonBindsItsFacadeFirst) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "the order does not depend on the products";
  uint64_t row = 0;
  NODE* a = QueryNode(Query(0, Select(0, "k, v"), row), Query(1, Select(1, "k, v"), row));
  NODE* b = QueryNode(Query(0, Select(0, "k"), row), Query(1, Select(1, "k"), row));
  auto* fcd = Keep(new NotingQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  EXPECT_EQ(cmp->GetObjectFcd(), static_cast<COstrelBase*>(fcd));
  ASSERT_EQ(cmp->Set(a, 0), 0) << HubText();
  EXPECT_EQ(fcd->GetNode(), a);
  EXPECT_EQ(fcd->GetRsOid(1), a->GetRsOid(1)) << "the facade's side follows";
  ASSERT_EQ(fcd->Set(b, 0), 0) << HubText();
  EXPECT_EQ(fcd->GetNode(), b);
  EXPECT_EQ(cmp->GetNode(), b);
  EXPECT_EQ(fcd->m_cmpNodeThen, (std::vector<NODE*>{nullptr, a})) << "the facade before the comparison";
  struct Case {
    int32_t facade, expect;
    NODE* bound;
  };
  for (const Case& c : {Case{-1, -1, b}, Case{0x1001, 0x1001, b}, Case{1, 0, a}}) {
    SCOPED_TRACE(c.facade);
    fcd->m_answer = c.facade;
    EXPECT_EQ(cmp->Set(a, 0), c.expect) << HubText();
    EXPECT_EQ(cmp->GetNode(), c.bound);
    EXPECT_TRUE(cmp->IsEffectivelySet(c.bound));
  }
  fcd->m_answer = 0;
  EXPECT_EQ(fcd->Set(nullptr, 0), 0);
  EXPECT_EQ(fcd->GetNode(), nullptr);
  EXPECT_EQ(cmp->GetNode(), nullptr);
}

TEST_P(QueryTest, TestingPreparesAndDescribesWithoutRunning) {
  struct Case {
    std::string what;
    bool update;
    std::string orderBy;
    int32_t expect;
  };
  auto* fcd = Keep(new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
  uint64_t row = 0;
  NODE* node = QueryNode(Query(0, Select(0, "k, v"), row), Query(1, Select(1, "k, v"), row));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    if (IsSQLite(s) && s == 1) continue;
    CDOstrelCmpQueryData* d = cmp->GetDoQuery(s);
    const std::vector<Case> cases = {
        {"a select", false, "", 0},
        {"a select with its order by", false, "order by k", 0},
        {"an update", true, "", -1},
        {"a select of a missing table", false, "", -1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      m_hub->Clear();
      const std::string text = c.update ? "update " + QQ(s, m_table) + " set v = 'x'"
                               : c.expect < 0 ? "select * from " + QQ(s, m_table + "_none")
                                              : Select(s, "k, v");
      EXPECT_EQ(d->TestQuery(text, c.orderBy), c.expect) << HubText();
      EXPECT_EQ(m_hub->HasMsg("Resultset does not have any columns"), c.update) << HubText();
    }
    // Nothing ran: the update changed no row.
    EXPECT_EQ(tlytest::Scalar(m_side[s], "select count(*) from " + QQ(s, m_table) + " where v = 'x'"), "0");
  }
  EXPECT_STREQ(cmp->GetDoQuery(0)->GetSQLTableName(), "N/A");
  std::string label;
  EXPECT_STREQ(cmp->GetSQLSelectItemLabel(label), "Query");
  // A query has no table to script: the engine is not asked anything.
  struct UnaskedScriptAs : COstrelScriptAs {
    CQVTr* GetTrans() const override {
      ADD_FAILURE() << "asked for its connection";
      return nullptr;
    }
    int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override {
      ADD_FAILURE() << "asked for a script";
      return -1;
    }
    std::string GetScriptText(const SCRIPTAS_TYPE&) const override {
      ADD_FAILURE() << "asked for a script's text";
      return {};
    }
  } unasked;
  EXPECT_EQ(fcd->ScriptAsXML(unasked, 0), 1);
}

TEST_P(QueryTest, AnEditedTextOfAnotherShapeMarksItsSideForRefresh) {
  if (IsSQLite(0)) TLY_SKIP_NOT_FOR_PRODUCT() << "the pairs of two servers";
  struct Case {
    std::string what;
    std::string columns, where;
    bool pending;
    std::string mariaColumns;  // where MariaDB spells it otherwise
  };
  const std::vector<Case> cases = {
      {"only the condition", "k, v", "k > 0", false, ""},
      {"the same columns spelled otherwise", "k as k, v as v", "", false, ""},
      {"the columns reordered", "v, k", "", true, ""},
      {"an alias's letter case", "k as \"K\", v", "", true, ""},
      {"a column's type", "k, cast(v as char(20)) as v", "", true, ""},
      {"a column read as long data", "k, cast(v as text) as v", "", true, "k, cast(v as char(1000)) as v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t rows[2] = {0, 0};
    NODE* node = nullptr;
    COstrelCmpQueryData* cmp = BoundPair(rows, node);
    EXPECT_TRUE(cmp->IsEffectivelySet(node));
    // The side-1 text is edited in the repository, then the side hears of it.
    std::string columns = IsMariaDB(1) && !c.mariaColumns.empty() ? c.mariaColumns : c.columns;
    if (IsMariaDB(1)) std::replace(columns.begin(), columns.end(), '"', '`');
    ASSERT_EQ(m_fcd->GetDsPoolList(1)->UpdateQueryText(Select(1, columns, c.where).c_str(), rows[1]), 0);
    cmp->GetDoQuery(1)->OnQueryTextChanged();
    EXPECT_EQ(cmp->GetDoQuery(1)->IsDoRefreshPending(), c.pending);
    EXPECT_FALSE(cmp->GetDoQuery(0)->IsDoRefreshPending());
    EXPECT_EQ(cmp->IsEffectivelySet(node), !c.pending);
    EXPECT_FALSE(cmp->IsRefreshPending()) << "the node names the same queries";
  }
  // Another query in the node: a refresh is offered and the binding is stale.
  uint64_t rows[3] = {0, 0, 0};
  NODE* node = QueryNode(Query(0, Select(0, "k, v"), rows[0]), Query(1, Select(1, "k, v"), rows[1]));
  auto* fcd = Keep(new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  node->SetRsOid(1, Query(1, Select(1, "k"), rows[2]));
  EXPECT_TRUE(cmp->IsRefreshPending());
  EXPECT_FALSE(cmp->IsEffectivelySet(node));
}

namespace {

// A query facade whose set-up can be held running on its own thread, as a
// window's opening runs it while the window already takes its idle passes.
class HeldSetQueryFcd : public COstrelCmpQueryFcd {
 public:
  using COstrelCmpQueryFcd::COstrelCmpQueryFcd;
  int32_t HoldSetUp(NODE* node, plt::Event* release) {
    return StartSetNodeWork(node, 0, &Held, release, "Failed to create held set thread", "HoldSetUp");
  }

 private:
  static uint32_t Held(void* release) {
    static_cast<plt::Event*>(release)->Wait(60000);
    return 0;
  }
};

}  // namespace

// While the facade's set-up runs, it is binding the pair on its thread: the
// pair is not stale, and no refresh of its own is offered (one would set the
// same comparison up on a second thread at once). Once it ends, a node that
// names other queries is offered its refresh again.
TEST_P(QueryTest, NoRefreshIsOfferedWhileTheFacadesSetUpBindsThePair) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "the threads do not depend on the products";
  uint64_t rows[3] = {0, 0, 0};
  NODE* node = QueryNode(Query(0, Select(0, "k, v"), rows[0]), Query(1, Select(1, "k, v"), rows[1]));
  auto* fcd = Keep(new HeldSetQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  node->SetRsOid(1, Query(1, Select(1, "k"), rows[2]));
  ASSERT_TRUE(cmp->IsRefreshPending());
  plt::Event release;
  ASSERT_EQ(fcd->HoldSetUp(node, &release), 0);
  EXPECT_TRUE(fcd->IsSetActive());
  EXPECT_FALSE(cmp->IsRefreshPending()) << "the facade is binding it";
  EXPECT_FALSE(cmp->AllowRefresh() && cmp->IsRefreshPending());
  // Nor is a start taken: it would bind the pair beside the facade's thread.
  EXPECT_FALSE(cmp->AllowRetrieve()) << "Start waits for the set-up";
  EXPECT_EQ(cmp->Retrieve(node, 0), -1);
  EXPECT_EQ(cmp->Retrieve(node, nullptr, nullptr, 0), -1);
  EXPECT_FALSE(cmp->IsActive());
  EXPECT_FALSE(cmp->IsEffectivelySet(node)) << "nothing bound the pair meanwhile";
  release.Set();
  for (int i = 0; i < 600 && fcd->IsSetActive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(fcd->IsSetActive());
  EXPECT_TRUE(cmp->IsRefreshPending()) << "the node still names another query";
}

// A stored query that holds a second statement is neither tested nor read:
// the server never sees it, whichever product reads the quotes and comments.
TEST_P(QueryTest, AQueryWithASecondStatementIsRefusedAndNothingRuns) {
  const std::vector<std::string> tails = {"; delete from {t}", "; delete from {t};", " -- x\r; delete from {t}",
                                          " /* /* */ ; delete from {t} -- */"};
  auto withTail = [&](int s, std::string tail) {
    tail.replace(tail.find("{t}"), 3, QQ(s, m_table));
    return Select(s, "k, v") + tail;
  };
  for (const std::string& tail : tails) {
    SCOPED_TRACE(tail);
    // Bound while its queries were sound; then the stored texts change.
    uint64_t rows[2] = {0, 0};
    NODE* node = nullptr;
    COstrelCmpQueryData* cmp = BoundPair(rows, node);
    ASSERT_TRUE(cmp->IsEffectivelySet(node)) << HubText();
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      CDOstrelCmpQueryData* d = cmp->GetDoQuery(s);
      m_hub->Clear();
      EXPECT_EQ(d->TestQuery(withTail(s, tail), ""), -1);
      EXPECT_TRUE(m_hub->HasMsg("The query must be one statement; it holds")) << HubText();
      ASSERT_EQ(m_fcd->GetDsPoolList(s)->UpdateQueryText(withTail(s, tail).c_str(), rows[s]), 0);
      m_hub->Clear();
      uint64_t count = 0;
      EXPECT_TRUE(d->IsSelectRefused());
      EXPECT_EQ(d->Retrieve(count), -1);
      EXPECT_TRUE(m_hub->HasMsg("on side " + std::to_string(s + 1) + " must be one statement")) << HubText();
      d->OnQueryTextChanged();
      EXPECT_EQ(tlytest::Scalar(m_side[s], "select count(*) from " + QQ(s, m_table)), "2");
    }
    // A node whose stored queries are refused is not bound: its texts are
    // not even described.
    auto* other = Keep(new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
    m_hub->Clear();
    EXPECT_EQ(other->Set(node, 0), -1);
    EXPECT_TRUE(m_hub->HasMsg("must be one statement")) << HubText();
    EXPECT_FALSE(m_hub->HasMsg("multiple commands")) << HubText();
    for (int s : {0, 1}) EXPECT_EQ(tlytest::Scalar(m_side[s], "select count(*) from " + QQ(s, m_table)), "2");
  }
}

// Each side of the facade has its data object, which holds the scripts of
// the side's query: it answers for the side's row store and node, a new
// script is stored with the side's query, and nothing is ever read through
// it. A script setting changed above the node leaves the comparison as it is.
TEST_P(QueryTest, EachSideOfTheFacadeHoldsItsQuerysScripts) {
  auto* fcd = Keep(new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
  uint64_t row = 0;
  NODE* node = QueryNode(Query(0, Select(0, "k, v"), row), Query(1, Select(1, "k, v"), row));
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  for (int s : {0, 1}) {
    CDOstrelCmpQueryFcd* d = fcd->GetDoCmpQueryFcd(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(fcd->GetResultSet(s), d);
    // Unbound: nothing applies yet.
    EXPECT_TRUE(d->IsSetNA());
    EXPECT_FALSE(d->IsScriptUpdatesApplicable());
    EXPECT_FALSE(d->IsScriptUpdateInheritApplicable());
  }
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpQueryFcd* d = fcd->GetDoCmpQueryFcd(s);
    EXPECT_EQ(d->GetSideIndex(), s);
    EXPECT_EQ(d->IsSetNA(), cmp->GetDoQuery(s)->IsSetNA());
    EXPECT_FALSE(d->IsSetNA());
    EXPECT_EQ(d->GetNode(), node);
    EXPECT_EQ(d->GetFcd(), cmp->GetFcd());
    EXPECT_FALSE(d->IsReadOnly());
    EXPECT_TRUE(d->IsScriptUpdatesApplicable());
    EXPECT_TRUE(d->IsScriptUpdatePropertyApplicable());
    EXPECT_TRUE(d->IsScriptUpdateInheritApplicable());
    EXPECT_EQ(d->GetNewScriptRsOid(), node->GetRsOid(s));
    EXPECT_STREQ(d->GetNewScriptTypeCD(), SCRIPT_TYPE::SQL.GetCD());
    bool parsed = true;
    EXPECT_EQ(d->TestScript("select 1", parsed), -1);
    EXPECT_FALSE(d->IsMany());
    EXPECT_EQ(&d->GetSQLRSType(), &SQLRSTYPE::None);
    EXPECT_STREQ(d->GetSQLTableName(), "N/A");
    std::string name = "base";
    d->GetScriptSaveAsBaseName(name);
    EXPECT_EQ(name, "base");
  }
  const uint64_t items = cmp->GetItemCountBase();
  fcd->OnScriptUpdateParentPropertyChange(node->GetParentNode(), nullptr, 0);
  EXPECT_TRUE(cmp->IsEffectivelySet(node));
  EXPECT_TRUE(cmp->IsRetrieved());
  EXPECT_EQ(cmp->GetItemCountBase(), items);
}

// A query pair's HTML report shows each side's query text as written, lines
// kept, and the names of the queries; markup in either stays text.
TEST_P(QueryTest, TheHtmlReportShowsTheQueryTextsAsWrittenAndAsText) {
  const std::string where = "k < 2 and v <> '&'";
  const std::string text[2] = {Select(0, "k, v", where), Select(1, "k,\n  v", "k >= 1")};
  uint64_t row = 0;
  NODE* node = QueryNode(Query(0, text[0], row), Query(1, text[1], row));
  node->SetSideName(0, "<i>first</i>");
  node->SetSideName(1, "\"second\" & 'more'");
  auto* fcd = Keep(new COstrelCmpQueryFcd(SYNCID::CMPQUERY_FCD, COstrelAppFcd::Get()));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  COstrelCmpQueryData* cmp = fcd->GetCmpQueryData();
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  std::string sql[2];
  for (int s : {0, 1}) ASSERT_EQ(cmp->GetVirtualSQLSelect(s, sql[s], 4), text[s]) << s;

  tlytest::TempDir dir;
  const std::string index = dir.File("report.html");
  {
    COstrelCmpSaveAs<TDOstrelCmpDyn> writer(*cmp);
    tagSaveAsHTML p(index);
    ASSERT_EQ(writer.SaveAsHTML(index, p), 0) << HubText();
  }
  const std::string table = QQ(0, m_table), table1 = QQ(1, m_table);
  auto quoted = [](std::string t) {  // the identifier quotes of a side's table name
    std::string out;
    for (char c : t) out += c == '"' ? "&quot;" : std::string(1, c);
    return out;
  };
  const std::string section =
      "\t\t<h2>SQL</h2>\n\t\t<table class=\"main fill\">\n"
      "\t\t\t<tr>\n\t\t\t\t<th colspan=\"2\">Query</th>\n\t\t\t</tr>\n"
      "\t\t\t<tr>\n\t\t\t\t<td class=\"half\">&lt;i&gt;first&lt;/i&gt;</td>\n"
      "\t\t\t\t<td class=\"half\">&quot;second&quot; &amp; &#39;more&#39;</td>\n\t\t\t</tr>\n"
      "\t\t\t<tr>\n\t\t\t\t<th colspan=\"2\">Resultset</th>\n\t\t\t</tr>\n\t\t\t<tr>\n"
      "\t\t\t\t<td class=\"top half\"><pre>\nselect k, v from " + quoted(table) +
      " where k &lt; 2 and v &lt;&gt; &#39;&amp;&#39;</pre>\n\t\t\t\t</td>\n"
      "\t\t\t\t<td class=\"top half\"><pre>\nselect k,\n  v from " + quoted(table1) +
      " where k &gt;= 1</pre>\n\t\t\t\t</td>\n"
      "\t\t\t</tr>\n\t\t</table>\n";
  const std::string page = dir.Read("report.html");
  EXPECT_NE(page.find(section), std::string::npos) << page;
  EXPECT_EQ(page.find("<i>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Pairs, QueryTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB, ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
