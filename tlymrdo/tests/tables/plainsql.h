// Rows that a test needs but whose tables belong to other classes (result
// sets, node result sets, catalogue rows) are written with plain SQL on a
// connection of their own, committed before the code under test reads them.
#pragma once

#include <optional>
#include <string>

#include "testsupport/repofixture.h"

namespace rdotest {

class PlainSqlTest : public RepositoryTest {
 protected:
  void Exec(const std::string& sql) {
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(m_repo->ConnString()));
    ASSERT_TRUE(db.Exec(sql)) << sql;
  }
  // The first value of a query's first row; nullopt for NULL or no row.
  std::optional<std::string> Scalar(const std::string& sql) const {
    tlytest::Result r = Query(sql);
    if (r.rows.empty() || r.rows[0].empty()) return std::nullopt;
    return r.rows[0][0];
  }
  long Count(const std::string& where) const {
    auto v = Scalar("select count(*) from " + where);
    return v ? std::stol(*v) : -1;
  }
  bool HasError(const std::string& part) const {
    for (const auto& e : Errors())
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
  bool HasLogLine(const std::string& part) const {
    for (const auto& l : m_log.Records())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  static std::string Trim(const char* s) {
    std::string t = s;
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
};

}  // namespace rdotest
