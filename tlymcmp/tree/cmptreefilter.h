// The item row filter of a comparison tree decoded for testing rows: a mask
// of task statuses and item kinds, with the groups it selects.
#pragma once

#include <cstdint>

#include "qvcom/values/qvgettext.h"
#include "tlymcom/vocab/searchtext.h"

class TASK_STATUS;

namespace cmptreefilter {
// Task statuses.
constexpr uint32_t TS_PENDING = 0x1, TS_ACTIVE = 0x2, TS_PAUSED = 0x4, TS_CANCELED = 0x8, TS_ERROR = 0x10,
                   TS_COMPLETE = 0x20, TS_COMPLETE_INSUPD = 0x40;
// Item kinds.
constexpr uint32_t ROW_NEW1 = 0x1000, ROW_NEW2 = 0x2000, ROW_DIF = 0x4000, ROW_SAME = 0x8000,
                   NOT_COMPARED = 0x10000, COL_NEW1 = 0x20000, COL_NEW2 = 0x40000, COL_IGNORE = 0x80000,
                   COL_EXCLUDE_SEL1 = 0x200000, COL_EXCLUDE_SEL2 = 0x400000, ROW_DELETED1 = 0x800000,
                   ROW_INSERTED1 = 0x1000000, ROW_UPDATED1 = 0x2000000, ROW_DELETED2 = 0x4000000,
                   ROW_INSERTED2 = 0x8000000, ROW_UPDATED2 = 0x10000000, ROW_ERROR1 = 0x20000000,
                   ROW_ERROR2 = 0x40000000, ROW_NONE = 0x80000000;
// The row-update bits by side: ROW_DELETED[side] and so on.
constexpr uint32_t ROW_DELETED[2] = {ROW_DELETED1, ROW_DELETED2};
constexpr uint32_t ROW_INSERTED[2] = {ROW_INSERTED1, ROW_INSERTED2};
constexpr uint32_t ROW_UPDATED[2] = {ROW_UPDATED1, ROW_UPDATED2};
// The row-update bit of a side and update kind (Del 0, Ins 1, Upd 2).
constexpr uint32_t RowUpdateBit(int side, int kind) {
  return kind == 0 ? ROW_DELETED[side & 1] : kind == 1 ? ROW_INSERTED[side & 1] : ROW_UPDATED[side & 1];
}
constexpr uint32_t ROW_FILTER_OBJ_ALL = 0xFFEFF000;
constexpr uint32_t ROW_FILTER_COL_ALL = 0x6E0000;
constexpr uint32_t ROW_FILTER_TS_ALL = 0x7B;
constexpr uint32_t ROW_FILTER_ALL = ROW_FILTER_OBJ_ALL | ROW_FILTER_TS_ALL;

// A mask after the tree's rules: every status (but Paused) or every item
// kind alone means no filter; with every status, only the item kinds count;
// with every item kind, only the statuses.
uint32_t Normalise(uint32_t mask);
// The filter bit of a task status (0 for All).
uint32_t StatusBit(const TASK_STATUS& status);

struct tagItemRowFilterOption {
  uint32_t mask = 0;
  SEARCHTEXT_ITEMS search;  // terms looked for in the item store's columns
  bool rowUpdates[2][3] = {};  // side, then Del, Ins, Upd
  bool rowErrors[2] = {};
  bool rowsNew[2] = {};
  bool different = false;
  bool same = false;
  bool empty = false;
  bool colsNew[2] = {};
  bool colsIgnored = false;
  bool colsExcluded[2] = {};
  bool notCompared = false;
  bool statuses[8] = {};  // by task status id
  bool columnGroup = false;
  bool nonColumnGroup = false;
  bool itemKindGroup = false;
  bool noMask = true;

  tagItemRowFilterOption() = default;
  explicit tagItemRowFilterOption(uint32_t m) {
    mask = m;
    SetBaseAttr();
  }
  tagItemRowFilterOption(uint32_t m, const SEARCHTEXT_ITEMS& s) : search(s) {
    mask = m;
    SetBaseAttr();
  }
  void Clear() { *this = tagItemRowFilterOption(); }
  // The search counts once it has terms: without columns it finds nothing.
  bool HasSearch() const { return search.HasText(); }
  // Nothing to test: every row passes.
  bool PassesAll() const { return noMask && !HasSearch(); }
  void SetBaseAttr();
};

// The scratch area of one filter run: the converter that renders the searched
// cells as plain lower-case text (value maps applied, no formatting, nothing
// cut off with a marker), reused from row to row. A copy starts with an empty
// buffer of its own.
struct tagItemRowFilterWork {
  static constexpr uint64_t TEXT_SIZE = 2048;
  static constexpr uint32_t TEXT_FLAGS =
      GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE | GETTEXT::NO_FORMAT | GETTEXT::MAKE_LOWER_CASE;
  GETTEXT text{TEXT_SIZE, TEXT_FLAGS};

  tagItemRowFilterWork() { text.ClearTruncMarker(); }
  tagItemRowFilterWork(const tagItemRowFilterWork&) : tagItemRowFilterWork() {}
  tagItemRowFilterWork& operator=(const tagItemRowFilterWork&) {
    Clear();
    return *this;
  }
  void Clear() { text.Clear(); }
};
}  // namespace cmptreefilter
