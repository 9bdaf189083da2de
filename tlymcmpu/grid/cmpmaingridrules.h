// The decisions of the main comparison grid, the "main" page of a
// comparison's Properties: its category titles (with the counts under a
// filter), the names of the difference-column rows, and which counter rows
// show. The grid window asks these on every draw and refresh.
#pragma once

#include <cstdint>
#include <string>

class COstrelCmpMainGridRules {
 public:
  // Images of the categories.
  static constexpr uint32_t IMAGE_ROWS = 15870;
  static constexpr uint32_t IMAGE_COLS = 15885;
  static constexpr uint32_t IMAGE_DIF_COLS = 15900;
  static constexpr int CONTROL_ID = 640;

  // "Rows" without a row filter in force (nothing filtered out), else
  // "Rows (%1!d!/%3!d!)": the visible count and the count before filtering.
  static std::string GetCatRowsText(uint64_t visible, uint64_t filtered, uint64_t base);
  // "Columns" while no column is filtered, else "Columns (%1!d!/%3!d!)":
  // the shown columns and all result-set columns.
  static std::string GetCatColsText(uint32_t shown, uint32_t filtered, uint32_t all);
  // "Difference/Column (%1!d!)" with the pairs found different;
  // "Difference/Column" without an engine.
  static std::string GetCatDifColumnsText(bool hasEngine, uint32_t different);
  // The label of a difference-column row: the one name, or both joined by
  // " / " when the sides name the column differently.
  static std::string GetDifColName(const std::string& name0, const std::string& name1);
  // The Ignore, Hidden, Exclude Sel and Exclude Upd rows show only while a
  // side's count is above 0 (a count of -1 is "not known").
  static bool IsShowCountRow(int64_t side0, int64_t side1) { return side0 > 0 || side1 > 0; }
  static bool IsShowCountRow(int64_t count) { return count > 0; }
};
