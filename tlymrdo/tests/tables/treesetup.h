// Setting up rows of the workspace-tree tests through the schema's own
// tables, on the connection under test, and reading them back as text.
#pragma once

#include <string>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/repofixture.h"

namespace rdotest {

using tlytest::Exec;

// A cell as text, "NULL" for NULL, so expectations read as tables.
inline std::string Text(const tlytest::Cell& c) {
  if (!c) return "NULL";
  std::string s = *c;
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace rdotest
