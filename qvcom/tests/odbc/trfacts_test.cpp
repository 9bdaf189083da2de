#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "testsupport/logcapture.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrprober.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

class TrFactsTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    m_conn = m_server->ConnString();
  }
  std::unique_ptr<tlytest::TestServer> m_server;
  std::string m_conn;
};

// Probes of the data-object layer as a driver that ignores row bind offsets
// would answer them.
class NoOffsetProber : public IQVTrProber {
 public:
  int16_t RetrieveText(CQVTr&, const char*, std::string&, bool& isNull) override {
    isNull = true;
    return 100;
  }
  int16_t GetDBMSExtensions(CQVTr&, const char*, std::vector<std::pair<std::string, std::string>>& ext) override {
    ext.clear();
    return 100;
  }
  int32_t CheckRowBindOffsetEx(CQVTr&, bool) override {
    ++m_nRowProbes;
    return 0;
  }
  int32_t CheckParamBindOffset(CQVTr&, bool prepared) override {
    ++m_nParamProbes;
    return prepared ? -1 : 1;
  }
  int16_t GetTypeInfo(CQVTr&, int16_t, uint64_t& rows, uint64_t&, int16_t&) override {
    rows = 0;
    return 0;
  }
  int m_nRowProbes = 0;
  int m_nParamProbes = 0;
};

}  // namespace

// Facts read from the driver on first use are kept: with the handles gone
// (DisconnectOnly keeps the facts) they come back unchanged and nothing is
// asked of the driver, which would fail and be reported.
TEST_P(TrFactsTest, FirstUseFactsAreCached) {
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  EXPECT_TRUE(tr.IsFunctionSupported(SQL_API_SQLEXECDIRECT));
  bool unused = false;
  const uint32_t unionSupport = tr.GetSQLUnion(unused);
  EXPECT_NE(unionSupport, 0xFFFFFFFFu);
  const uint32_t asyncMode = tr.GetSQLAsyncMode();
  EXPECT_NE(asyncMode, 0xFFFFFFFFu);
  const uint16_t cb = tr.GetCursorCommitBehavior();
  EXPECT_LE(cb, SQL_CB_PRESERVE);
  uint32_t ext = 0;
  EXPECT_EQ(tr.SQLGetDataExtensions(ext), 0);
  EXPECT_EQ(tr.GetGDAnyColumn(), (ext & SQL_GD_ANY_COLUMN) != 0);
  uint64_t size = 0;
  int16_t digits = -1;
  EXPECT_LE(static_cast<uint16_t>(tr.SQLGetTypeInfoSQL_TYPE_TIMESTAMP(size, digits)), 1);
  EXPECT_GT(size, 0u);
  EXPECT_GE(digits, 0);
  EXPECT_FALSE(tr.NoCatInTran());  // probed only for the products that need it
  const uint32_t isolation = tr.GetSQLDefaultTxnIsolation();
  EXPECT_NE(isolation, 0xFFFFFFFFu);
  const uint32_t isolations = tr.GetSQLTxnIsolationOption();
  EXPECT_NE(isolations, 0u);
  std::string info;
  EXPECT_NE(std::string(tr.GetDBMSInfo(info)), "");

  tr.DisconnectOnly();
  ASSERT_FALSE(tr.IsConnected());
  tlytest::HubCapture log;
  EXPECT_TRUE(tr.IsFunctionSupported(SQL_API_SQLEXECDIRECT));
  EXPECT_EQ(tr.GetSQLUnion(unused), unionSupport);
  EXPECT_EQ(tr.GetSQLAsyncMode(), asyncMode);
  EXPECT_EQ(tr.GetCursorCommitBehavior(), cb);
  uint64_t sizeAgain = 0;
  int16_t digitsAgain = -1;
  tr.SQLGetTypeInfoSQL_TYPE_TIMESTAMP(sizeAgain, digitsAgain);
  EXPECT_EQ(sizeAgain, size);
  EXPECT_EQ(digitsAgain, digits);
  EXPECT_EQ(tr.GetSQLDefaultTxnIsolation(), isolation);
  EXPECT_EQ(tr.GetSQLTxnIsolationOption(), isolations);
  EXPECT_TRUE(log.Take().empty()) << log.Dump();
}

// Every level is asked for in turn: a level the driver offers is set, one it
// lacks is reported by name and the connect goes on. What each driver offers
// is written out: SQLite's offers only Serializable.
TEST_P(TrFactsTest, IsolationTheDriverLacksIsReported) {
  const uint32_t offered = GetParam() == ServerKind::SQLite ? SQL_TXN_SERIALIZABLE : 0xFu;
  {
    CQVTr probe;
    ASSERT_EQ(probe.Connect(m_conn.c_str()), 0);
    EXPECT_EQ(probe.GetSQLTxnIsolationOption(), offered);
  }
  const struct {
    uint32_t level;
    const char* name;
  } levels[] = {{SQL_TXN_READ_UNCOMMITTED, "Read Uncommitted"},
                {SQL_TXN_READ_COMMITTED, "Read Committed"},
                {SQL_TXN_REPEATABLE_READ, "Repeatable Read"},
                {SQL_TXN_SERIALIZABLE, "Serializable"}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.name);
    tlytest::HubCapture log;
    CQVTr tr;
    tagConnectOption opt;
    opt.m_nIsolation = static_cast<int32_t>(l.level);
    ASSERT_EQ(tr.Connect(m_conn.c_str(), opt, nullptr), 0);
    const bool lacking = !(offered & l.level);
    EXPECT_EQ(log.Has("msg", std::string("Driver does not support transaction isolation level ") + l.name), lacking)
        << log.Dump();
    if (!lacking) {
      EXPECT_EQ(tr.GetSQLAttrTxnIsolation(), l.level);
    }
  }
}

TEST_P(TrFactsTest, RowBindOffsetWarningOncePerDriver) {
  NoOffsetProber prober;
  IQVTrProber* saved = CQVTr::GetProber();
  CQVTr::SetProber(&prober);
  tlytest::HubCapture log;
  for (int i = 0; i < 2; ++i) {
    CQVTr tr;
    tr.SetName("probe");
    ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
    EXPECT_FALSE(tr.IsRowBindOffsetSupported());
    // Parameter offsets: asked once per kind, a failure remembered too.
    EXPECT_EQ(tr.CheckParamBindOffset(false), 1);
    EXPECT_EQ(tr.CheckParamBindOffset(false), 1);
    EXPECT_EQ(tr.CheckParamBindOffset(true), -1);
    EXPECT_EQ(tr.CheckParamBindOffset(true), -1);
  }
  CQVTr::SetProber(saved);
  EXPECT_EQ(prober.m_nRowProbes, 2);
  EXPECT_EQ(prober.m_nParamProbes, 4);
  size_t warned = 0;
  for (const auto& r : log.Take())
    if (r.text == "Driver does not support row bind offsets. Data source 'probe'") ++warned;
  // Once per process for the dialect, driver and version. Only this test makes
  // a driver answer that it has no offsets, so its first run in a process sees
  // the warning exactly once, and a repeat (--gtest_repeat) never again.
  static std::set<ServerKind> s_warnedBefore;
  EXPECT_EQ(warned, s_warnedBefore.insert(GetParam()).second ? 1u : 0u);
}

TEST_P(TrFactsTest, WithoutProbesNothingIsClaimed) {
  IQVTrProber* saved = CQVTr::GetProber();
  CQVTr::SetProber(nullptr);
  tlytest::HubCapture log;
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  EXPECT_FALSE(tr.IsRowBindOffsetSupported());
  EXPECT_EQ(tr.CheckParamBindOffset(true), 0);
  EXPECT_TRUE(log.Has("log", "bind offset probes were not run"));
  uint64_t size = 0;
  int16_t digits = -1;
  tr.SQLGetTypeInfoSQL_TYPE_TIMESTAMP(size, digits);
  EXPECT_EQ(size, 19u);
  EXPECT_EQ(digits, 0);
  CQVTr::SetProber(saved);
}

TEST_P(TrFactsTest, DisconnectOnlyKeepsTheFacts) {
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  std::string name = tr.GetDBMSName();
  const DBMSTYPE& d = tr.GetDBMSType();
  tr.DisconnectOnly();
  EXPECT_FALSE(tr.IsConnected());
  EXPECT_EQ(tr.GetDBMSName(), name);
  EXPECT_TRUE(tr.GetDBMSType() == d);
  tr.Disconnect();  // nothing left to close: the facts stay too
  EXPECT_EQ(tr.GetDBMSName(), name);
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  tr.Disconnect();
  EXPECT_STREQ(tr.GetDBMSName(), "");
}

TEST_P(TrFactsTest, CompletionStatusOnAWorker) {
  CQVTr tr;
  struct Arg {
    CQVTr* tr;
    const char* cs;
    int16_t rc = -5;
  } arg{&tr, m_conn.c_str()};
  IQVSQLCancel<TR_STATUS> caller;
  static IQVSQLCancel<TR_STATUS>* s_caller;
  s_caller = &caller;
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* a = static_cast<Arg*>(p);
        a->rc = a->tr->Connect(a->cs, tagConnectOption{}, s_caller);
        return 0;
      },
      &arg);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  worker.Resume();
  worker.Join();
  EXPECT_EQ(arg.rc, 0);
  EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::SUCCESS);
  EXPECT_EQ(&caller.GetStatus(), &TR_STATUS::SUCCESS);
  EXPECT_EQ(caller.GetCancelHandle().m_hHandle, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servers, TrFactsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST(TrTran, TransactionRules) {
  EXPECT_STREQ(CQVTr::GetTxnIsolationLevelDescription(8), "Serializable");
  EXPECT_STREQ(CQVTr::GetTxnIsolationLevelDescription(3), "Unknown Isolation Level");
  CQVTr tr;
  EXPECT_EQ(tr.SetReadOnly(false), 0);
  EXPECT_EQ(tr.SetReadOnly(true), 0);
  EXPECT_TRUE(tr.IsReadOnly());
  EXPECT_FALSE(tr.IsConnected());
  EXPECT_EQ(tr.Disconnect(), 0);
  EXPECT_TRUE(tr.IsDBMSTypeNone());
  EXPECT_EQ(tr.GetPort(), -1);
  tlytest::HubCapture log;
  tr.SetName("none");
  EXPECT_EQ(tr.SetSavePoint(), -1);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(tr.RollbackToSavePoint(), -1);
  EXPECT_TRUE(log.Has("log", "Savepoints not implemented/supported for data source 'none'"));
}

// A number the driver cannot give (here, with no connection at all) is
// reported with its text and the driver's status, and the caller gets the
// stand-in value.
TEST(TrFacts, NumbersTheDriverCannotGiveAreReported) {
  struct Case {
    const char* text;
    std::function<bool(CQVTr&)> standIn;
  };
  const std::vector<Case> cases = {
      {"Error determing asynchronous mode support", [](CQVTr& tr) { return tr.GetSQLAsyncMode() == 0xFFFFFFFFu; }},
      {"Error determing SQL Convert Functions support",
       [](CQVTr& tr) { return tr.SQLConvertFunctions() == 0xFFFFFFFFu; }},
      {"Failed to determine SQLGetData extensions",
       [](CQVTr& tr) {
         uint32_t mask = 1;
         return QVSqlFailed(tr.SQLGetDataExtensions(mask)) && mask == 0;
       }},
      {"Failed to determine driver transaction isolation level support",
       [](CQVTr& tr) { return tr.GetSQLTxnIsolationOption() == 0; }},
      {"Failed to determine transaction default isolation level",
       [](CQVTr& tr) { return tr.GetSQLDefaultTxnIsolation() == 0xFFFFFFFFu; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CQVTr tr;
    tlytest::HubCapture log;
    EXPECT_TRUE(c.standIn(tr));
    bool reported = false;
    for (const auto& r : log.Take())
      if (r.kind == "msg" && r.text == c.text) reported = r.rc != 0 && r.level->Is(LOGTYPE::ERR);
    EXPECT_TRUE(reported);
  }
}
