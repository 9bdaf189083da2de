// The column catalogue object as far as a result-set description needs it:
// rows of the SQLColumns result shape, emptied and appended to. The full
// catalogue object of the data-object layer replaces this.
#pragma once

#include <cstdint>
#include <deque>

#include "qvcom/qvsqlcolumnsbuf.h"

// One catalogue row and the fields a result-set description adds after the
// key-sequence fields.
struct tagQVSQLColumnsRow : tagQVSQLColumnsBUF {
  int64_t unsigned_flag_ind = -1;
  int16_t unsigned_flag = 0;       // SQL_DESC_UNSIGNED
  int64_t auto_unique_ind = -1;
  int16_t auto_unique = 0;         // SQL_DESC_AUTO_UNIQUE_VALUE, 0 or 1
  int64_t column_number_ind = -1;
  int16_t column_number = 0;       // 1-based result-set column
};

class CQVSQLColumns {
 public:
  virtual ~CQVSQLColumns() = default;
  virtual void ResetRows(bool) { m_rows.clear(); }
  // Appends a new row; its id is its 0-based position.
  tagQVSQLColumnsRow* AddRow(uint64_t& id) {
    m_rows.emplace_back();
    id = m_rows.size() - 1;
    return &m_rows.back();
  }
  uint64_t GetRowCount() const { return m_rows.size(); }
  const tagQVSQLColumnsRow& GetRow(uint64_t i) const { return m_rows[i]; }

 private:
  std::deque<tagQVSQLColumnsRow> m_rows;  // rows never move once added
};
