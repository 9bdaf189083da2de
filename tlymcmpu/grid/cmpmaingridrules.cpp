/*
 * Turns the counts and names passed in into category titles and row labels; nothing is kept
 * between calls.
 */
#include "tlymcmpu/grid/cmpmaingridrules.h"

#include "qvcom/base/qvformat.h"

std::string COstrelCmpMainGridRules::GetCatRowsText(uint64_t visible, uint64_t filtered, uint64_t base) {
  if (filtered == 0) return "Rows";
  // The inserts pick arguments by number, so the filtered count holds place 2 without being
  // printed: 40 visible, 60 filtered, 100 base gives "Rows (40/100)".
  return QVFormatMessage("Rows (%1!d!/%3!d!)", {int64_t(visible), int64_t(filtered), int64_t(base)});
}

std::string COstrelCmpMainGridRules::GetCatColsText(uint32_t shown, uint32_t filtered, uint32_t all) {
  if (filtered == 0) return "Columns";
  return QVFormatMessage("Columns (%1!d!/%3!d!)", {int64_t(shown), int64_t(filtered), int64_t(all)});
}

std::string COstrelCmpMainGridRules::GetCatDifColumnsText(bool hasEngine, uint32_t different) {
  if (!hasEngine) return "Difference/Column";
  return QVFormatMessage("Difference/Column (%1!d!)", {int64_t(different)});
}

std::string COstrelCmpMainGridRules::GetDifColName(const std::string& name0, const std::string& name1) {
  // One empty name yields the other, two empty names an empty label.
  if (name1.empty() || name0 == name1) return name0.empty() ? name1 : name0;
  if (name0.empty()) return name1;
  return name0 + " / " + name1;
}
