// Tests of the table classes against repositories made by the schema scripts
// on each server: a fresh repository per test, its connection, the messages
// the hub reports while the test runs, and the server's own view of time and user.
#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvutil.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/logcapture.h"
#include "testsupport/stmtexec.h"
#include "testsupport/tlytest.h"
#include "testsupport/testrepository.h"

namespace rdotest {

using tlytest::ServerKind;

class RepositoryTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    // Values read back after an insert land in the row through the row offset.
    QVUseDataObjectProber();
    m_repo = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_repo);
    m_tr = m_repo->Connect();
    ASSERT_NE(m_tr, nullptr);
    CQVMsg::Get().AddLog(&m_log);
  }
  void TearDown() override {
    CQVMsg::Get().RemoveLog(&m_log);
    if (m_tr) {
      m_tr->Rollback();
      m_tr->Disconnect();
    }
    m_tr.reset();
    m_repo.reset();
  }

  // Another connection to the same repository.
  std::unique_ptr<CQVTr> Connect() const { return m_repo->Connect(); }
  // A plain client on the repository, to look at rows without the code under test.
  void Plain(tlytest::OdbcConn& db) const { ASSERT_TRUE(db.Connect(m_repo->ConnString())); }
  tlytest::Result Query(const std::string& sql) const {
    tlytest::OdbcConn db;
    tlytest::Result r;
    EXPECT_TRUE(db.Connect(m_repo->ConnString()));
    EXPECT_TRUE(db.Query(sql, &r)) << sql;
    return r;
  }

  // Runs one statement of plain SQL on the connection under test: the rows of
  // tables whose classes are not under test, written in the test's own
  // transaction so that no second connection waits on its locks.
  ::testing::AssertionResult Exec(const std::string& sql) const { return tlytest::Exec(*m_tr, sql); }
  // The same on another connection of the test.
  ::testing::AssertionResult Exec(CQVTr& tr, const std::string& sql) const { return tlytest::Exec(tr, sql); }
  // A value read by Query as text: "NULL" for NULL, without the blanks that
  // pad fixed-width columns.
  static std::string Cell(const tlytest::Cell& c) {
    if (!c) return "NULL";
    std::string s = *c;
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  // What the server writes for the database user of this connection.
  std::string ServerUser() const {
    if (GetParam() == ServerKind::SQLite) {
      struct passwd* pw = getpwuid(geteuid());
      return pw ? pw->pw_name : std::to_string(geteuid());
    }
    tlytest::Result r = Query(std::string("select ") + m_tr->GetDBMSType().GetUser());
    return r.rows.empty() || !r.rows[0][0] ? std::string() : *r.rows[0][0];
  }

  // Texts of the messages of one type reported since the test began.
  std::vector<std::string> Messages(const MSGTYPE& type) const {
    std::vector<std::string> out;
    for (const auto& l : m_log.Records())
      if (l.kind == "msg" && l.code == type.GetCD()) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> Errors() const { return Messages(MSGTYPE::ERR); }
  std::string AllMessages() const {
    std::string all;
    for (const auto& l : m_log.Records()) all += "[" + l.kind + " " + l.code + "] " + l.text + "\n";
    return all;
  }

  std::unique_ptr<tlytest::TestRepository> m_repo;
  std::unique_ptr<CQVTr> m_tr;
  tlytest::LogCapture m_log;
};

// A fixed-width value of a row without the blanks some products pad it with.
inline std::string Trim(const char* s) {
  std::string t = s;
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

inline bool IsNull(const TIMESTAMP_STRUCT& ts, SQLLEN ind) { return ind == SQL_NULL_DATA || ts.year == 0; }

}  // namespace rdotest

#define RDO_INSTANTIATE(suite) \
  INSTANTIATE_TEST_SUITE_P(Servers, suite, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName)
