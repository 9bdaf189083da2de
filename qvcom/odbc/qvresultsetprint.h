// The result-set printer of the cancel mixin: fetches a statement's current
// result set and writes it to the log as a text table (header, underline, one
// line per row), counting rows, columns and problems. It knows the mixin's
// status stack only through the three steps the mixin hands it, so the
// printer needs nothing of the mixin's template.
#pragma once

#include <cstdint>

class CQVSQLStmt;

namespace qvprint {

// Flag of RetrieveResultSet: keep the rows until the last one and make each
// column as wide as its widest value, as interactive database clients do,
// rather than as wide as the driver's display size.
constexpr uint32_t kFitToContents = 0x2;

// What the printer reports to the status stack of the object it prints for.
class Status {
 public:
  virtual ~Status() = default;
  // The result set could not be described.
  virtual void Failed() = 0;
  // Rows are about to be fetched.
  virtual void Fetching() = 0;
  // The fetch ended: with the code of its last fetch, or stopped by the worker.
  virtual void Fetched(int16_t result, bool canceled) = 0;
};

// Writes the statement's current result set to the log as a text table.
// Flag bit 0: NULL values print as blanks. errors is a running count.
int16_t RetrieveResultSet(CQVSQLStmt* stmt, int64_t& rows, int16_t& columns, uint64_t& errors, bool& canceled,
                          uint32_t flags, Status& status);

}  // namespace qvprint
