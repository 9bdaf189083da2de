// The key of a table without a primary key: its longest unique index. The
// catalogue object and the index comparison both read the table's index
// rows; they hand them here so that both choose the same key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CQVLongestUniqueIndex {
 public:
  using Pairs = std::vector<std::pair<std::string, int16_t>>;

  // One index column as the catalogue reports it, in the order reported; a
  // null pointer is a NULL value. A row that cannot key a row is passed
  // over: an index not known to be unique (NON_UNIQUE NULL or not 0), no
  // index or column name, or no place in the index (an expression part).
  void Add(const int16_t* nonUnique, const char* index, const char* column, const int16_t* seq);
  // The columns of the unique index with the most columns, with their
  // places, in the order they were added; of equally long indexes the first
  // by the bytes of its name. Returns their number, 0 when there is none.
  uint64_t Get(Pairs& pairs) const;

 private:
  std::map<std::string, Pairs> m_mapIndexes;
};
