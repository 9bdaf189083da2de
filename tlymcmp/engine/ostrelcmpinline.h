// The comparison of one pair of batches of an inline comparison. Its two
// sides are the batch stores being compared (owned by the running data
// comparison); its results and counters are those of the current pair only
// and are folded into the data comparison after every pair. The merge never
// restarts: each side's cursor carries over from one pair to the next, and a
// pair ends as soon as a side whose batch holds rows has had its last row
// consumed, so that the other side's remaining rows meet that side's next
// batch.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/waitable.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"

// A first-in-first-out queue of batch stores of one side, shared by the
// side's producer and the compare loop. A null entry marks the end of the
// side's rows. The stores are not owned.
struct COstrelCmpDyn::tagInlineQueue {
 public:
  void Add(CDOstrelCmpDyn* store);
  // The oldest entry, waiting while the queue is empty. A stop of the
  // calling worker thread or of any of its ancestors ends the wait: stopped
  // is then set and null returned.
  CDOstrelCmpDyn* Acquire(bool& stopped);
  void Clear();
  size_t Size() const;

 private:
  mutable std::mutex m_lock;
  plt::Event m_event{true, false};
  std::deque<CDOstrelCmpDyn*> m_entries;
};

// A data comparison of its own, so that a batch can be synchronised through
// the ordinary synchronise path; its connections come from the parent's facade.
class COstrelCmpInline : public COstrelCmpDyn {
 public:
  explicit COstrelCmpInline(COstrelCmpDyn* parent);
  ~COstrelCmpInline() override;

  COstrelCmpDyn* GetCmpParent() const { return m_pParent; }
  COstrelCmpDyn* GetCmpDynParent() const { return m_pParent; }
  // A batch is one part of the parent's run: the parent tells the user once
  // about what concerns the whole run (a missing key, for one).
  bool IsInlineBatch(int) const override { return true; }
  CDOstrelCmpDyn* GetBatch(int side) const { return static_cast<CDOstrelCmpDyn*>(GetDo(side)); }
  CDOstrelCmpDyn* GetDoInline(int side) const { return GetBatch(side); }
  // Makes the store the side's current batch, its cursor at its first row.
  void SetBatch(int side, CDOstrelCmpDyn* store);
  // The side has no batch, or its cursor has passed the batch's last row.
  bool IsDoneUsingDo(int side) const;
  // The parent's column pairs, key, cross-reference and captured settings,
  // after the parent's InitComparison.
  void InitObject();
  // Remembers the last row of the side's batch before the batch is given
  // back, so that the next batch's first row can be checked against it.
  void CarryLastRow(int side);
  // Compares the current pair: 0, or -1 when a side's rows arrived out of
  // comparison-key order (reported, naming the side and both keys).
  int32_t CompareInline();

  // ---- what a comparison controller must answer ----
  int32_t Set(NODE*, uint32_t) override { return 0; }
  void ResetData() override {}
  bool AllowRowSort() const override { return false; }
  bool AllowRowFilter() const override { return false; }
  void StopThreads() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}
  // An inline controller never retrieves.
  int32_t Retrieve(NODE*, uint32_t) override { return -1; }
  int32_t RetrieveInline(uint64_t[2], const tagRetParam&) override { return -1; }
  COstrelFcd* GetFcd() const override { return m_pParent->GetFcd(); }
  using COstrelCmpDyn::Retrieve;
  using COstrelCmp::GetCmpResultW;

 private:
  // The side's keys must never decrease: prev before row, both of the side's layout.
  bool CheckKeyOrder(int side, const RowT* prev, int64_t prevID, const CDOstrelCmpDyn& prevStore, const RowT* row,
                     int64_t rowID);
  std::string KeyText(const CDOstrelCmpDyn& store, int64_t rowID) const;

  COstrelCmpDyn* m_pParent;
  // Per side: a one-row store holding the last row of the previous batch.
  std::unique_ptr<CDOstrelCmpDyn> m_pCarry[2];
  bool m_bCarry[2] = {false, false};
};
