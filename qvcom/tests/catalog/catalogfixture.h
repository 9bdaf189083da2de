// Scaffolding of the catalogue tests: a server of the product under test, a
// plain client that makes the test's tables and views and drops them at the
// end, and the connection the catalogue objects read through.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/tlytest.h"

namespace catalogtest {

class CatalogFixture : public ::testing::TestWithParam<tlytest::ServerKind> {
 protected:
  // The catalogue's connection is made by Connect(), which a test calls
  // before or after making its tables, as the driver needs.
  void SetUp() override {
    // The drivers convert wide text through the character type.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
  }
  void TearDown() override {
    if (m_tr.IsConnected()) m_tr.Rollback();
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) m_plain.Exec("drop " + *it);
    CQVMsg::Get().RemoveLogs();
  }
  void Connect() { ASSERT_EQ(m_tr.Connect(m_server->ConnString().c_str()), 0); }
  // "create <kind> <name> <rest>", dropped at the end, the last made first.
  void Make(const std::string& kind, const std::string& name, const std::string& rest) {
    ASSERT_TRUE(m_plain.Exec("create " + kind + " " + name + " " + rest));
    m_made.push_back(kind + " " + name);
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  CQVTr m_tr;
  tlytest::OdbcConn m_plain;

 private:
  std::vector<std::string> m_made;
};

}  // namespace catalogtest
