// A read of repository rows as text: the SQL takes its values through bound
// parameters (never pasted into the text), and every column of every row
// comes back as text, or as nothing for NULL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQVTr;

class COstrelRepQuery {
 public:
  using Row = std::vector<std::optional<std::string>>;

  // 0 with rows, 100 without, -1 on failure (reported through the message
  // hub under the routine's name).
  static int16_t Select(CQVTr& tr, const char* sql, const std::vector<std::string>& params, std::vector<Row>& rows,
                        const char* routine);

  // Runs a statement without a result (its values bound in the same way):
  // 0, or -1 on failure (reported as for Select).
  static int16_t Exec(CQVTr& tr, const char* sql, const std::vector<std::string>& params, const char* routine);

  // A column's text, or the empty text for NULL.
  static std::string Text(const Row& row, size_t i) { return i < row.size() && row[i] ? *row[i] : std::string(); }
  static bool IsNull(const Row& row, size_t i) { return i >= row.size() || !row[i]; }
};
