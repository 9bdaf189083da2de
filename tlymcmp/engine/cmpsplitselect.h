// A side's own select as far as a read in two parts can take it: a select
// list of the table's plain columns (or *), from the side's one table, with
// at most one where condition and nothing after it. Each part's select is
// that select with the part's condition added to its where clause (or as
// its where clause). Anything else (distinct rows, aggregates, expressions,
// joins, grouping, ordering, limits, set operations, a second statement...)
// is read whole, and Parse says why.
#pragma once

#include <string>
#include <vector>

class DBMSTYPE;

namespace cmpsplit {

class SplitSelect {
 public:
  // False, with why set (a phrase that follows "read whole:"), when select
  // cannot be split. table is the side's table as select names it.
  bool Parse(const DBMSTYPE& product, const std::string& select, const std::string& table, std::string& why);
  // The select of one part: the parsed select holding cond as well (both
  // conditions must hold). False when the text made does not end in cond as
  // a condition of its own (a comment or a quote the select leaves open
  // would take it in).
  bool Part(const std::string& cond, std::string& sql) const;

  // What Parse read: the select list (true for *, else each item's column
  // name, unquoted, in order) and the table's name and schema (empty when
  // the select does not name one), unquoted.
  bool IsEveryColumn() const { return m_bEvery; }
  const std::vector<std::string>& GetColumns() const { return m_vColumns; }
  const std::string& GetTableName() const { return m_strTableName; }
  const std::string& GetTableSchema() const { return m_strTableSchema; }

 private:
  const DBMSTYPE* m_pProduct = nullptr;
  std::string m_strSelect;
  // Through the where keyword; empty when the select has no where clause.
  std::string m_strHead;
  // The condition after the where keyword, as written.
  std::string m_strWhere;
  bool m_bEvery = false;
  std::vector<std::string> m_vColumns;
  std::string m_strTableName, m_strTableSchema;
};

}  // namespace cmpsplit
