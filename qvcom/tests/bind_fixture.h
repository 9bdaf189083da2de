// Shared pieces of the binding, description and printer tests: a connection
// per server, a driver probe of parameter bind offsets, and SQL helpers.
#pragma once

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrprober.h"
#include "testsupport/tlytest.h"

namespace bindtest {

// The connection's probes without the bind offset probes: the connection then
// cannot tell, and the statement layer applies the parameter offsets.
using NoOffsetProbe = CQVTrQueryProber;

// Parameterized over SQLite, PostgreSQL and MariaDB; each test has its own
// connection. The process runs in a UTF-8 locale: the SQLite driver has no
// wide functions, so unixODBC converts text through the locale.
class ServerTest : public ::testing::TestWithParam<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_EQ(m_tr.Connect(m_server->ConnString().c_str()), 0);
    m_tr.SetAutoCommit(true);
  }
  void TearDown() override {
    for (const auto& t : m_drop) Exec("drop table " + t);
    if (m_tr.IsConnected()) m_tr.Disconnect();
  }
  bool Is(tlytest::ServerKind k) const { return GetParam() == k; }
  // A table name of this test, dropped at the end.
  std::string Table(const char* prefix) {
    m_drop.push_back(tlytest::UniqueName(prefix));
    return m_drop.back();
  }
  int16_t Exec(const std::string& sql) {
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.SetSQL(sql.c_str());
    int16_t rc = stmt.InitSQLStmt();
    bool canceled;
    if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
    stmt.ClearTransObject();
    return rc;
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  CQVTr m_tr;
  std::vector<std::string> m_drop;
};

}  // namespace bindtest
