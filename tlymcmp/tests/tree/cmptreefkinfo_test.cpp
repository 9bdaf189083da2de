// Reading one side's foreign keys over helper threads into the relations and
// the order of the tables, against a real SQLite database.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/tests/tree/fksourcefixture.h"
#include "tlymcmp/tree/cmptreefkinfo.h"

namespace {

// A side on one SQLite file whose helpers or connections can be made to fail.
class FKInfoSource : public treetest::ConnFKSource {
 public:
  explicit FKInfoSource(std::string conn) : ConnFKSource(std::move(conn), "fkinfo") {}
  CQVTr* AcquireConnection() override {
    // fetch_add returns the count before this request, so a value of 1 refuses the second request.
    // The counter is atomic so that requests from several threads each get a distinct number.
    // While the setting is negative, nothing is counted or refused.
    if (m_failAcquireAt >= 0 && m_acquired.fetch_add(1) == m_failAcquireAt) return nullptr;
    return ConnFKSource::AcquireConnection();
  }
  bool StartHelper(std::thread& out, std::function<void()> body) override {
    // Counted before the check, so the refused request is included: with m_failStartAt at 1 the
    // second call fails and m_started is 2.
    ++m_started;
    if (m_failStartAt >= 0 && m_started > m_failStartAt) return false;
    return IOstrelFKSource::StartHelper(out, std::move(body));
  }
  int m_failStartAt = -1;    // helpers started before the failure
  int m_failAcquireAt = -1;  // the failing connection request, 0-based
  int m_started = 0;

 private:
  std::atomic<int> m_acquired{0};
};

class CmpTreeFKInfo : public ::testing::Test {
 protected:
  // A failed ASSERT_ returns from the function it is in, which is why this helper has to return
  // void.
  void Make(const std::vector<std::string>& ddl) {
    // One connection runs the whole list, so a "begin" and "commit" among the statements put
    // everything between them in a single transaction.
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(m_file.ConnString()));
    for (const std::string& s : ddl) ASSERT_TRUE(db.Exec(s));
  }
  static tagDBObject T(const std::string& name) { return tagDBObject("", "", name); }
  static std::vector<tagDBObject> List(std::vector<std::string> names) {
    std::vector<tagDBObject> out;
    for (const std::string& n : names) out.push_back(T(n));
    // The names are sorted here, so a test may list them in whatever order reads best.
    std::sort(out.begin(), out.end());
    return out;
  }
  // The results land in the fixture's members, so a second Run in the same test works on
  // containers that may already be filled.
  int32_t Run(FKInfoSource& src, const std::vector<tagDBObject>& tables, int32_t helpers,
              std::vector<size_t>* slices = nullptr) {
    return RetrieveDependencyInfo(src, tables, m_rel, m_cyc, m_queue, m_self, helpers, nullptr, slices);
  }
  tlytest::TempSqlite m_file;
  FKRelationMap m_rel, m_cyc;
  FKOrderQueue m_queue;
  FKTableSet m_self;
};

}  // namespace

TEST_F(CmpTreeFKInfo, RelationsThroughOutsideTablesSelfReferencesAndTwoKeys) {
  Make({"create table b (id integer primary key)",
        // x is outside the list; its key column is its primary key.
        "create table x (b_id integer primary key references b (id))",
        "create table a (id integer primary key, x_id integer references x (b_id), b1 integer references b (id), "
        "b2 integer references b (id))",
        "create table s (id integer primary key, up integer references s (id))",
        "create table z (id integer primary key)"});
  FKInfoSource src(m_file.ConnString());
  ASSERT_EQ(Run(src, List({"a", "b", "s", "z"}), 1), 0);
  ASSERT_EQ(m_rel.count(T("x")), 0u);
  ASSERT_EQ(m_rel.count(T("a")), 1u);
  // b1 and b2 give two entries, and x_id leading through x to b gives the third.
  const tagFKRelation::NameList& names = m_rel.at(T("a"))[FKTYPE::In].at(T("b"));
  // The two keys of a on b, and the bridge through x (an empty name; the
  // SQLite driver leaves the keys' own names empty as well).
  EXPECT_EQ(names.size(), 3u);
  EXPECT_GE(std::count(names.begin(), names.end(), std::string()), 1);
  EXPECT_EQ(m_rel.at(T("a"))[FKTYPE::In].size(), 1u);
  EXPECT_EQ(m_self, FKTableSet{T("s")});
  // A self-reference is recorded in m_self only and makes no relation, so s is ordered like an
  // unrelated table.
  EXPECT_EQ(m_rel.count(T("s")), 0u);
  EXPECT_TRUE(m_cyc.empty());
  // s and z have no relation and come first in list order; then b goes before a, which references
  // it.
  EXPECT_EQ(m_queue, (FKOrderQueue{T("s"), T("z"), T("b"), T("a")}));
}

TEST_F(CmpTreeFKInfo, SplitsTheListOverHelpers) {
  std::vector<std::string> ddl, names;
  ddl.push_back("begin");
  for (int i = 0; i < 100; ++i) {
    // The names run from t100 to t199, all of one length, so sorting them as text keeps the order
    // of the chain.
    names.push_back("t" + std::to_string(100 + i));
    ddl.push_back("create table " + names.back() + " (id integer primary key" +
                  (i > 0 ? ", p integer references " + names[i - 1] + " (id)" : std::string()) + ")");
  }
  ddl.push_back("commit");
  Make(ddl);
  struct Case {
    const char* what;
    size_t tables;
    int32_t helpers;
    int32_t limit;
    // 100 tables over 3 helpers give 33 each, and the remaining one makes the last slice 34. A
    // limit of 4 cuts 8 helpers to 4 slices of 25. Nine tables for 8 helpers, or ten for 10, stay
    // in a single slice.
    std::vector<size_t> slices;
  } cases[] = {
      {"nine tables: one thread", 9, 8, 0, {9}},
      {"limited to four connections", 100, 8, 4, {25, 25, 25, 25}},
      {"last helper takes the rest", 100, 3, 0, {33, 33, 34}},
      {"no more threads than tables", 10, 10, 0, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FKInfoSource src(m_file.ConnString());
    src.m_limit = c.limit;
    std::vector<size_t> slices;
    std::vector<tagDBObject> list = List(std::vector<std::string>(names.begin(), names.begin() + c.tables));
    ASSERT_EQ(Run(src, list, c.helpers, &slices), 0);
    EXPECT_EQ(slices, c.slices);
    // A chain: every listed table once, parents first.
    EXPECT_EQ(std::vector<tagDBObject>(m_queue.begin(), m_queue.end()), list);
    // Each table's keys were fetched once.
    for (const auto& [t, r] : m_rel)
      for (const auto& [u, keys] : r[FKTYPE::In]) EXPECT_EQ(keys.size(), 1u) << t.m_strName;
  }
}

TEST_F(CmpTreeFKInfo, FailuresLeaveNothingBehind) {
  std::vector<std::string> ddl, names;
  for (int i = 0; i < 20; ++i) {
    names.push_back("u" + std::to_string(10 + i));
    ddl.push_back("create table " + names.back() + " (id integer primary key)");
  }
  Make(ddl);
  const std::vector<tagDBObject> list = List(names);
  {
    SCOPED_TRACE("a helper cannot be made: the ones made before it end unstarted");
    FKInfoSource src(m_file.ConnString());
    src.m_failStartAt = 1;
    EXPECT_EQ(Run(src, list, 4), -1);
    // Four helpers were asked for, but the requests stop at the first refusal: one made, one
    // refused.
    EXPECT_EQ(src.m_started, 2);
    EXPECT_TRUE(m_queue.empty());
    EXPECT_TRUE(m_rel.empty());
  }
  {
    SCOPED_TRACE("a slice gets no connection");
    FKInfoSource src(m_file.ConnString());
    // Request 0 is served and request 1 is refused, so one slice can read while the other cannot;
    // the run still fails as a whole and leaves the queue empty.
    src.m_failAcquireAt = 1;
    EXPECT_EQ(Run(src, list, 2), -1);
    EXPECT_TRUE(m_queue.empty());
  }
  FKInfoSource src(m_file.ConnString());
  // An empty list is a success with nothing to read, not a failure, even with four helpers asked
  // for.
  EXPECT_EQ(Run(src, {}, 4), 0);
}
