/*
 * Answers the tree's questions about one comparison item, whatever its concrete class: counts,
 * state flags and the delete option. Most row counts and state flags go through AsCmp, which picks
 * the comparison that speaks for the item. Update, error and column counts ask the item's own
 * IOstrelCmpTreeItemCounts first and fall back to that comparison. When nothing can answer, a
 * count is -1 (0 from GetRowAllCount) and a flag is false.
 */
#include "tlymcmp/engine/cmptreeowner.h"

#include <algorithm>

#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcom/vocab/syncvocab.h"

namespace cmptreeitem {

// An item that owns a main comparison (an object's facade) answers with
// that comparison's results.
const COstrelCmpBase* AsCmp(const COstrelBase* item) {
  // A dynamic_cast of a null pointer gives null, so a null item passes through both casts and
  // comes out as null; callers therefore test only the result. An owner that has no main
  // comparison falls through to the cast of the item itself.
  if (const auto* owner = dynamic_cast<const IOstrelCmpTreeOwner*>(item))
    if (const COstrelCmpBase* main = owner->GetCmpMain()) return main;
  return dynamic_cast<const COstrelCmpBase*>(item);
}

namespace {
const IOstrelCmpTreeItemCounts* AsCounts(const COstrelBase* item) {
  return dynamic_cast<const IOstrelCmpTreeItemCounts*>(item);
}
// The data comparison that answers for the item, once it has read its rows
// (before that it has written nothing).
const COstrelCmpDyn* AsRetrievedData(const COstrelBase* item) {
  const auto* d = dynamic_cast<const COstrelCmpDyn*>(AsCmp(item));
  return d && d->IsRetrieved() ? d : nullptr;
}
// Clamps instead of wrapping: 3000000000 becomes 2147483647. A plain narrowing could turn negative
// and be taken for the -1 that means no count.
int32_t Count32(uint64_t n) { return static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX)); }
}  // namespace

int64_t GetRowNewCount(const COstrelBase* item, int side) {
  const COstrelCmpBase* c = AsCmp(item);
  return c ? c->GetRowNewCount(side) : -1;
}
int64_t GetRowSameDifCount(const COstrelBase* item, int kind) {
  const COstrelCmpBase* c = AsCmp(item);
  return c ? c->GetRowSameDifCount(kind) : -1;
}
int64_t GetRowCount(const COstrelBase* item, int side) {
  const COstrelCmpBase* c = AsCmp(item);
  // Rows not read yet give -1, which keeps "unknown" apart from a true count of 0.
  if (!c || !c->IsRetrieved()) return -1;
  uint64_t available = 0;
  return static_cast<int64_t>(c->GetRowCountEx(side, available));
}
uint64_t GetRowAllCount(const COstrelBase* item) {
  const COstrelCmpBase* c = AsCmp(item);
  return c ? c->GetRowAllCount() : 0;
}
int32_t GetUpdatedRowCount(const COstrelBase* item, int side, int type) {
  // The item's own counts win even if it also has a comparison. They get side and type as passed,
  // while the fallback folds them into range, so type 4 becomes 1.
  if (const IOstrelCmpTreeItemCounts* c = AsCounts(item)) return c->GetUpdatedRowCount(side, type);
  const COstrelCmpDyn* d = AsRetrievedData(item);
  return d ? Count32(d->GetUpdatedRowCount(side & 1, type % 3)) : -1;
}
int32_t GetUpdatesErrorCount(const COstrelBase* item, int side, int type) {
  if (const IOstrelCmpTreeItemCounts* c = AsCounts(item)) return c->GetUpdatesErrorCount(side, type);
  const COstrelCmpDyn* d = AsRetrievedData(item);
  return d ? Count32(d->GetUpdatesErrorCount(side & 1, type % 3)) : -1;
}
int16_t GetColNewCount(const COstrelBase* item, int side) {
  if (const IOstrelCmpTreeItemCounts* c = AsCounts(item)) return c->GetColNewCount(side);
  const COstrelCmpBase* cmp = AsCmp(item);
  return cmp ? cmp->GetColNewCount(side & 1) : int16_t{-1};
}
int16_t GetColIgnoreCount(const COstrelBase* item) {
  if (const IOstrelCmpTreeItemCounts* c = AsCounts(item)) return c->GetColIgnoreCount();
  const COstrelCmpBase* cmp = AsCmp(item);
  return cmp ? cmp->GetColIgnoreCount() : int16_t{-1};
}
int16_t GetColExcludeSelCount(const COstrelBase* item, int side) {
  if (const IOstrelCmpTreeItemCounts* c = AsCounts(item)) return c->GetColExcludeSelCount(side);
  const auto* d = dynamic_cast<const COstrelCmpDyn*>(AsCmp(item));
  return d ? d->GetColExcludeSelCount(side & 1) : int16_t{-1};
}
bool IsSomeUpdated(const COstrelBase* item) {
  if (const IOstrelCmpTreeItemCounts* c = AsCounts(item)) return c->IsSomeUpdated();
  const COstrelCmpBase* cmp = AsCmp(item);
  return cmp && cmp->IsSomeUpdated();
}
bool IsCompared(const COstrelBase* item) {
  const COstrelCmpBase* c = AsCmp(item);
  return c && c->IsCompared();
}
bool IsRetrieved(const COstrelBase* item) {
  const COstrelCmpBase* c = AsCmp(item);
  return c && c->IsRetrieved();
}
bool IsMainRunning(const COstrelBase* item) {
  const COstrelCmpBase* c = AsCmp(item);
  return c && c->IsMainRunning();
}
bool HasNoRowNewDif(const COstrelBase* item) {
  const COstrelCmpBase* c = AsCmp(item);
  return c && c->HasNoRowNewDif();
}
bool HasEffectiveNoRowNewDif(const COstrelBase* item) {
  const COstrelCmpBase* c = AsCmp(item);
  return c && c->HasEffectiveNoRowNewDif();
}
// Asks the item itself, not the main comparison it may own.
bool AllowContinue(const COstrelBase* item) { return item && item->AllowContinue(); }
bool IsDeleteOn(const COstrelBase* item, int side) {
  if (const IOstrelCmpTreeItemCounts* counts = AsCounts(item)) {
    int on = counts->IsSyncDeleteOn(side);
    // The item's answer has three states: 0 and positive values are final, a negative one means it
    // has no say and the comparison's effective property decides.
    if (on >= 0) return on != 0;
  }
  const COstrelCmpBase* c = AsCmp(item);
  return c && c->GetEffectivePropertySyncItem(SYNCITEM_UPDTYPE::Del, side);
}

}  // namespace cmptreeitem
