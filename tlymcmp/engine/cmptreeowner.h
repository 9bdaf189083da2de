// What a comparison tree needs of its owner (the schema-object comparison
// facade of its folder or root) and of its items' comparisons.
#pragma once

#include <cstdint>

class COstrelBase;
class COstrelCmpBase;
class NODE;

// The owner of a comparison tree.
class IOstrelCmpTreeOwner {
 public:
  virtual ~IOstrelCmpTreeOwner() = default;
  // The owner's main comparison (the folder pair's settings), or null.
  virtual COstrelCmpBase* GetCmpMain() const = 0;
  // The node the owner is set on.
  virtual NODE* GetOwnerNode() const = 0;
  // The owner as an open item of the application.
  virtual COstrelBase* GetOwnerItem() const = 0;
  // Whether the owner's set-node thread runs.
  virtual bool IsOwnerSetActive() const { return false; }
};

// Counts an item answers itself, in place of those the tree reads from the
// item's data comparison (what it wrote and failed to write by side and kind
// of update, its column counts). A negative count means no count.
class IOstrelCmpTreeItemCounts {
 public:
  virtual ~IOstrelCmpTreeItemCounts() = default;
  // side 0/1, type the SYNCITEM_UPDTYPE id (Del 0, Ins 1, Upd 2).
  virtual int32_t GetUpdatedRowCount(int side, int type) const = 0;
  virtual int32_t GetUpdatesErrorCount(int side, int type) const = 0;
  virtual int16_t GetColNewCount(int side) const = 0;
  virtual int16_t GetColIgnoreCount() const = 0;
  virtual int16_t GetColExcludeSelCount(int side) const = 0;
  virtual bool IsSomeUpdated() const = 0;
  // Whether the side's deletes are on for synchronizing: 1 on, 0 off, -1 as
  // the comparison's effective setting says.
  virtual int IsSyncDeleteOn(int side) const {
    (void)side;
    return -1;
  }
};

// The tree's reading of an item's comparison object: what a data comparison
// says, and -1 (no count) for what the object does not keep.
namespace cmptreeitem {
const COstrelCmpBase* AsCmp(const COstrelBase* item);
int64_t GetRowNewCount(const COstrelBase* item, int side);
int64_t GetRowSameDifCount(const COstrelBase* item, int kind);
int64_t GetRowCount(const COstrelBase* item, int side);
uint64_t GetRowAllCount(const COstrelBase* item);
int32_t GetUpdatedRowCount(const COstrelBase* item, int side, int type);
int32_t GetUpdatesErrorCount(const COstrelBase* item, int side, int type);
int16_t GetColNewCount(const COstrelBase* item, int side);
int16_t GetColIgnoreCount(const COstrelBase* item);
int16_t GetColExcludeSelCount(const COstrelBase* item, int side);
bool IsSomeUpdated(const COstrelBase* item);
bool IsCompared(const COstrelBase* item);
bool IsRetrieved(const COstrelBase* item);
bool IsMainRunning(const COstrelBase* item);
bool HasNoRowNewDif(const COstrelBase* item);
bool HasEffectiveNoRowNewDif(const COstrelBase* item);
bool AllowContinue(const COstrelBase* item);
bool IsDeleteOn(const COstrelBase* item, int side);
}  // namespace cmptreeitem
