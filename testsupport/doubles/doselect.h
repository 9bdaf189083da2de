// A data object over a select the test gives, with columns learned from
// the select: the rows of a real table for the tests of lists and panes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "tlymmn/dataobject/dostreldodyn.h"

namespace tlytest {

class CDOSelect : public CDOstrelDoDyn {
 public:
  CDOSelect(CQVTr* tr, std::string sql) : m_strSQL(std::move(sql)) { SetTransObject(tr); }
  void SetSQLSelect(CQVSQLStmt& stmt) override { stmt.SetSQL(m_strSQL.c_str(), STMTTYPE::SELECT); }
  int16_t Retrieve() override { return RetrieveRows(m_nRows, m_bCanceled); }
  std::string m_strSQL;
  uint64_t m_nRows = 0;
  bool m_bCanceled = false;
};

}  // namespace tlytest
