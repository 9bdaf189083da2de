// The stored queries and ignored objects of a data source's list pool on
// repositories of every product: queries written, renamed and counted
// through whole repository connections whose transactions end with each
// call, failed inserts that leave nothing behind, hostile names and texts
// kept as data, and the ignored-object set read from the repository.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/listpoolfixture.h"
#include "tlymrdo/tables/ostrelquery.h"

using tlytest::HubCapture;
using tlytest::ServerKind;

namespace {

class StoredQueryTest : public pooltest::ListPoolFixture {
 protected:
  // Sessions of the repository database with a transaction left open.
  int OpenTransactions() {
    if (GetParam() != ServerKind::PostgreSQL) return 0;
    return Count("pg_stat_activity where datname = current_database() and state like 'idle in transaction%'");
  }
  std::string Bytes(const std::string& sql) {
    tlytest::Cell cell;
    EXPECT_TRUE(m_db.QueryBytes(sql, &cell)) << sql;
    return cell ? *cell : std::string("<null>");
  }
  std::string Where(int32_t rsOid) { return " where rs_oid = " + std::to_string(rsOid); }
};

TEST_P(StoredQueryTest, QueriesAreWrittenCommittedAndReadBack) {
  const int32_t dsOid = static_cast<int32_t>(m_pool->GetDsOid());
  ASSERT_GT(dsOid, 0) << "the compared database has its data-source row";
  HubCapture cap;
  uint64_t id = 0, emptyId = 0;
  const int32_t rs = m_pool->InsertQuery("orders", "select 1", id);
  ASSERT_GT(rs, 0) << cap->Dump();
  const int32_t emptyRs = m_pool->InsertQuery("nothing", "", emptyId);
  ASSERT_GT(emptyRs, rs);
  // Another session sees both rows: each insert was committed.
  EXPECT_EQ(Scalar("select rs_type_cd from ostrel_resultset" + Where(rs)).substr(0, 5), "QUERY");
  EXPECT_EQ(Scalar("select ds_oid from ostrel_query" + Where(rs)), std::to_string(dsOid));
  EXPECT_EQ(Scalar("select query_name from ostrel_query" + Where(rs)), "orders");
  EXPECT_EQ(Scalar("select query_text from ostrel_query" + Where(rs)), "select 1");
  EXPECT_EQ(Scalar("select query_text from ostrel_query" + Where(emptyRs)), "<null>");
  EXPECT_EQ(OpenTransactions(), 0);

  EXPECT_STREQ(m_pool->GetQueryText(rs), "select 1");
  EXPECT_EQ(m_pool->GetQueryText(emptyRs), nullptr);
  EXPECT_EQ(m_pool->GetQueryText(-1), nullptr);
  EXPECT_EQ(m_pool->GetQueryText(emptyRs + 1000), nullptr);
  EXPECT_EQ(m_pool->GetQueryRsOid(id), rs);
  EXPECT_EQ(m_pool->GetQueryRsOid(qvdo::None), -1);

  // The use count counts comparisons (workspace nodes), on either side.
  Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (1, 1, 2, " +
       std::to_string(rs) + ", 40)");
  Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (2, 1, 2, 41, " +
       std::to_string(rs) + ")");
  Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (2, 2, 1, " +
       std::to_string(rs) + ", 41)");
  EXPECT_EQ(m_pool->GetQueryUseCount(id), 2u) << cap->Dump();
  EXPECT_EQ(m_pool->GetQueryUseCount(emptyId), 0u);
  EXPECT_EQ(m_pool->GetQueryUseCount(qvdo::None), ~uint64_t{0});

  EXPECT_EQ(m_pool->UpdateQueryName("open orders", id), 0) << cap->Dump();
  EXPECT_EQ(m_pool->UpdateQueryText("select 2", id), 0) << cap->Dump();
  EXPECT_EQ(m_pool->UpdateQuery("filled", "select 3", emptyId), 0) << cap->Dump();
  EXPECT_EQ(Scalar("select query_name from ostrel_query" + Where(rs)), "open orders");
  EXPECT_EQ(Scalar("select query_text from ostrel_query" + Where(rs)), "select 2");
  EXPECT_EQ(Scalar("select query_text from ostrel_query" + Where(emptyRs)), "select 3");
  EXPECT_EQ(OpenTransactions(), 0);

  // A delete forgets the held row only; a refresh reads it again.
  EXPECT_EQ(m_pool->DeleteQuery(id), 0);
  EXPECT_EQ(m_pool->GetQueryText(rs), nullptr);
  EXPECT_EQ(m_pool->GetQueryRsOid(id), -1);
  EXPECT_EQ(Count("ostrel_query" + Where(rs)), 1);
  // A change of a row no longer held is refused, not written to a stale row.
  EXPECT_EQ(m_pool->UpdateQueryName("stale", id), -1);
  EXPECT_TRUE(cap->HasMsg("is not held")) << cap->Dump();
  m_pool->RefreshQueries();
  EXPECT_STREQ(m_pool->GetQueryText(rs), "select 2");
  EXPECT_EQ(m_pool->GetQueryDo()->RowCount(), 2u);

  // A new pool loads this data source's queries when it connects.
  ReacquirePool();
  EXPECT_EQ(m_pool->GetQueryDo()->RowCount(), 2u);
  EXPECT_STREQ(m_pool->GetQueryText(emptyRs), "select 3");
  EXPECT_EQ(cap->Count(LOGTYPE::ERR), 1u) << cap->Dump();
}

// A failed insert of the query row takes the result set it made with it, and
// a failed insert of the result set leaves no transaction open; either way
// the next insert on the same pooled connection works.
TEST_P(StoredQueryTest, FailedInsertsLeaveNoRowAndNoOpenTransaction) {
  uint64_t id = 0;
  ASSERT_GT(m_pool->InsertQuery("first", "select 1", id), 0);
  const int resultSets = Count("ostrel_resultset");
  const uint64_t held = m_pool->GetQueryDo()->RowCount();
  struct Case {
    const char* what;
    const char* table;
  };
  for (const Case& c : {Case{"query row refused", "ostrel_query"}, Case{"result set refused", "ostrel_resultset"}}) {
    SCOPED_TRACE(c.what);
    Exec(std::string("alter table ") + c.table + " rename to " + c.table + "_away");
    HubCapture cap;
    id = 7;
    EXPECT_EQ(m_pool->InsertQuery("second", "select 2", id), -1);
    EXPECT_EQ(id, qvdo::None);
    EXPECT_GE(cap->Count(LOGTYPE::ERR), 1u) << cap->Dump();
    Exec(std::string("alter table ") + c.table + "_away rename to " + c.table);
    EXPECT_EQ(Count("ostrel_resultset"), resultSets);
    EXPECT_EQ(Count("ostrel_query where query_name = 'second'"), 0);
    EXPECT_EQ(m_pool->GetQueryDo()->RowCount(), held);
    EXPECT_EQ(OpenTransactions(), 0);
  }
  const int32_t rs = m_pool->InsertQuery("third", "select 3", id);
  ASSERT_GT(rs, 0);
  EXPECT_EQ(Count("ostrel_resultset"), resultSets + 1);
  EXPECT_EQ(Scalar("select query_name from ostrel_query" + Where(rs)), "third");
}

// A failed rename is rolled back and the held row keeps what is stored.
TEST_P(StoredQueryTest, FailedUpdateKeepsTheHeldRowAsStored) {
  uint64_t id = 0;
  const int32_t rs = m_pool->InsertQuery("kept", "select 1", id);
  ASSERT_GT(rs, 0);
  Exec("alter table ostrel_query rename to ostrel_query_away");
  HubCapture cap;
  const int16_t rc = m_pool->UpdateQuery("changed", "select 2", id);
  EXPECT_TRUE(rc < 0 || rc >= 2) << rc;
  Exec("alter table ostrel_query_away rename to ostrel_query");
  EXPECT_STREQ(m_pool->GetQueryDo()->GetQueryRow(rs)->query_name, "kept");
  EXPECT_STREQ(m_pool->GetQueryText(rs), "select 1");
  EXPECT_EQ(OpenTransactions(), 0);
  EXPECT_EQ(m_pool->UpdateQueryName("renamed", id), 0) << cap->Dump();
  EXPECT_EQ(Scalar("select query_name from ostrel_query" + Where(rs)), "renamed");
}

// Names and texts from the user are data: quotes, separators, names that look
// quoted and invalid UTF-8 are stored as given or refused whole, long names
// are cut at a character boundary with the truncation warning, and no SQL
// ever changes.
TEST_P(StoredQueryTest, HostileNamesAndTextsAreStoredAsGiven) {
  const std::string longName(130, 'n');
  std::string wide;
  for (int i = 0; i < 61; ++i) wide += "\xc3\xa9";  // 122 bytes of é
  struct Case {
    const char* what;
    std::string name, text;
    std::string storedName;  // empty: the name as given
    bool truncated;
    bool invalidUtf8;
  };
  const Case cases[] = {
      {"quotes", "O'Brien \"x\" `y`", "select 'a''b' as \"q\"", "", false, false},
      {"separator and comment", "x'; drop table ostrel_query; --", "'); delete from ostrel_resultset; --", "", false,
       false},
      {"looks quoted", "\"ostrel_query\"", "[ostrel_resultset]", "", false, false},
      {"backslash", "a\\'b\\", "select '\\' ", "", false, false},
      {"long name", longName, "select 1", std::string(120, 'n'), true, false},
      {"long multi-byte name", wide, "select 1", wide.substr(0, 120), true, false},
      {"invalid UTF-8", "bad \xff\xfe name", "select '\xc3\x28'", "", false, true},
  };
  const int tables = Count("ostrel_query") + Count("ostrel_resultset");
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HubCapture cap;
    uint64_t id = 0;
    const int32_t rs = m_pool->InsertQuery(c.name.c_str(), c.text.c_str(), id);
    // SQLite keeps any bytes; PostgreSQL and MariaDB refuse invalid UTF-8,
    // and then nothing is stored (counted below).
    if (c.invalidUtf8 && GetParam() != ServerKind::SQLite) {
      EXPECT_EQ(rs, -1);
      EXPECT_EQ(OpenTransactions(), 0);
      continue;
    }
    ASSERT_GT(rs, 0) << cap->Dump();
    ++stored;
    const std::string name = c.storedName.empty() ? c.name : c.storedName;
    EXPECT_EQ(cap->Has("String truncated"), c.truncated) << cap->Dump();
    EXPECT_EQ(Bytes("select query_name from ostrel_query" + Where(rs)), name);
    EXPECT_EQ(Bytes("select query_text from ostrel_query" + Where(rs)), c.text);
    const char* held = m_pool->GetQueryText(rs);
    EXPECT_EQ(std::string(held ? held : "<null>"), c.text);
  }
  EXPECT_EQ(Count("ostrel_query") + Count("ostrel_resultset"), tables + 2 * stored);
  // What was stored reads back the same through a new pool.
  ReacquirePool();
  EXPECT_EQ(m_pool->GetQueryDo()->RowCount(), static_cast<uint64_t>(stored));
}

TEST_P(StoredQueryTest, IgnoredObjectsComeFromTheRepositoryAndCompareCaseSensitively) {
  const std::string ds = std::to_string(m_pool->GetDsOid());
  auto object = [&](int rsOid, const std::string& dsOid, const char* schem, const char* name, const char* sig,
                    int ignore) {
    Exec("insert into ostrel_object (rs_oid, ds_oid, object_cat, object_schem, object_name, object_sig, "
         "object_ignore_ind) values (" + std::to_string(rsOid) + ", " + dsOid + ", NULL, " +
         (schem ? Q(schem) : "NULL") + ", " + Q(name) + ", " + (sig ? Q(sig) : "NULL") + ", " +
         std::to_string(ignore) + ")");
  };
  object(9001, ds, "sales", "Orders", nullptr, 1);
  object(9002, ds, "sales", "Lines", nullptr, 0);
  object(9003, ds, nullptr, "calc", "(int, text)", 1);
  object(9004, "987654", "sales", "Other", nullptr, 1);
  EXPECT_FALSE(m_pool->IsObjectIgnore({"", "sales", "Orders"}));
  // A repository connected again is read again.
  m_pool->OnRepositoryConnect();
  struct Case {
    tagSchemObject object;
    bool ignored;
  };
  const Case cases[] = {
      {{"", "sales", "Orders"}, true},       {{"", "sales", "ORDERS"}, false},
      {{"", "Sales", "Orders"}, false},      {{"", "sales", "Lines"}, false},
      {{"", "", "calc", "(int, text)"}, true}, {{"", "", "calc"}, false},
      {{"", "sales", "Other"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(m_pool->IsObjectIgnore(c.object), c.ignored) << c.object.m_strName;

  m_pool->UpdateObjectIgnore({"", "sales", "Lines"}, true);
  m_pool->UpdateObjectIgnore({"", "sales", "Orders"}, false);
  EXPECT_TRUE(m_pool->IsObjectIgnore({"", "sales", "Lines"}));
  EXPECT_FALSE(m_pool->IsObjectIgnore({"", "sales", "Orders"}));
  // The set is the pool's: the repository is unchanged, and a new pool reads it.
  ReacquirePool();
  EXPECT_TRUE(m_pool->IsObjectIgnore({"", "sales", "Orders"}));
  EXPECT_FALSE(m_pool->IsObjectIgnore({"", "sales", "Lines"}));
}

TEST_P(StoredQueryTest, RepositoryConnectReachesEveryConnection) {
  // Two connections besides the information connection.
  COstrelDsList* a = m_pool->AcquireConnection(DSPOOL::Whole, nullptr);
  COstrelDsList* b = m_pool->AcquireConnection(DSPOOL::Whole, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const int32_t dsOid = a->GetDsOid();
  EXPECT_GT(dsOid, 0);
  m_pool->SetRootRsOid(77);
  std::vector<COstrelDsList*> all;
  m_pool->GetConnectionObjects(all);
  ASSERT_GE(all.size(), 3u);
  for (COstrelDsList* c : all) EXPECT_EQ(c->GetRootRsOid(), 77);
  // A new repository connect registers every connection again: the root
  // result set is the repository's answer again, the data source the same.
  m_pool->OnRepositoryConnect();
  for (COstrelDsList* c : all) {
    EXPECT_EQ(c->GetDsOid(), dsOid);
    EXPECT_EQ(c->GetRootRsOid(), -1);
  }
  m_pool->ReleaseConnection(a, DSPOOL::Whole);
  m_pool->ReleaseConnection(b, DSPOOL::Whole);
}

// Without a repository the query operations answer -1 and nothing else.
TEST(StoredQueryNoRepository, OperationsAnswerMinusOneWithoutMessage) {
  COstrelDsPoolList pool;
  HubCapture cap;
  uint64_t id = 5;
  EXPECT_EQ(pool.InsertQuery("q", "select 1", id), -1);
  EXPECT_EQ(id, qvdo::None);
  EXPECT_EQ(pool.UpdateQuery("q", "t", 0), -1);
  EXPECT_EQ(pool.UpdateQueryName("q", 0), -1);
  EXPECT_EQ(pool.UpdateQueryText("t", 0), -1);
  EXPECT_EQ(pool.GetQueryUseCount(0), ~uint64_t{0});
  pool.RefreshQueries();
  EXPECT_EQ(pool.DeleteQuery(0), 0);
  EXPECT_EQ(cap->Count(), 0u) << cap->Dump();
  COstrelComFcd::DestroyInstance();
}

INSTANTIATE_TEST_SUITE_P(Servers, StoredQueryTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
