// Runs a dialect's own statements (identity-insert switches, statement checks)
// on one connection through the statement layer.
#pragma once

#include <cstdint>

#include "qvcom/dialect/qvdbmstype.h"

class CQVTr;

class CQVTrSQLRunner : public IDBMSSQLRunner {
 public:
  explicit CQVTrSQLRunner(CQVTr& tr) : m_tr(tr) {}
  int16_t ExecSQL(const char* sql) override;
  // Prepares the text and asks for its result columns: some drivers
  // (psqlODBC among them) send a prepared statement to the server only when it
  // is described or run, so this makes the server parse it now.
  int16_t PrepareSQL(const char* sql) override;

 private:
  CQVTr& m_tr;
};
