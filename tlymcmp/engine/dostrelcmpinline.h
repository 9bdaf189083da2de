// A batch store of an inline comparison: it holds one batch of a side's
// rows at a time, fetched by the side store of the running data comparison
// (the parent store) and handed to the inline comparer. It is laid out as
// the parent store is, takes its memory from the parent store's heap (so a
// kept copy of a row can take the row's out-of-row values over instead of
// copying them) and answers the side's table, identity and updatability as
// the parent store does. It never retrieves on its own.
#pragma once

#include <cstdint>

#include "tlymcmp/engine/dostrelcmpdyn.h"

class COstrelCmpInline;

class CDOstrelCmpInline : public CDOstrelCmpDyn {
 public:
  // The parent store (the side store of the inline controller's data
  // comparison) must exist and outlive the batch store.
  CDOstrelCmpInline(COstrelCmpInline* cmp, uint32_t side);
  ~CDOstrelCmpInline() override;

  COstrelCmpInline* GetCmpInline() const { return m_pCmpInline; }
  // Rows per batch: the parent comparison's.
  uint64_t GetBufferSize() const;
  CDOstrelCmpDyn* GetParentDo() const { return m_pParentDo; }

  // The parent store's layout, with room for one batch.
  int32_t SetDataObject() override;
  // The parent store fills the batch: nothing to retrieve (100, no rows).
  int32_t Retrieve(uint64_t& count) override;

  // ---- answered by the parent store -----------------------------------------------------------
  uint64_t GetColFlagsBufSize(uint32_t columns) override { return m_pParentDo->GetColFlagsBufSize(columns); }
  CQVHeap* GetHeap() override { return m_pParentDo->GetHeap(); }
  CQVHeap* GetHeapPtr() const override { return m_pParentDo->GetHeapPtr(); }
  // Only the parent store may throw the shared heap away.
  bool DestroyHeap() override { return false; }
  bool IsHeapOwner() const override { return false; }
  const char* GetIdentityColumnName() override { return m_pParentDo->GetIdentityColumnName(); }
  const char* GetSQLTableName() override { return m_pParentDo->GetSQLTableName(); }
  bool IsUpdatesApplicable() override { return m_pParentDo->IsUpdatesApplicable(); }
  // Every batch of a side counts its failed rows on the parent store: the
  // error limit holds for the whole run, not per batch.
  uint64_t GetUpdatesErrorCount(size_t type) const override { return m_pParentDo->GetUpdatesErrorCount(type); }
  uint64_t GetUpdatesErrorCount() const override { return m_pParentDo->GetUpdatesErrorCount(); }
  void IncrementErrorCount(CQVThread* thread, size_t type) override { m_pParentDo->IncrementErrorCount(thread, type); }

 private:
  void SetUp();

  COstrelCmpInline* m_pCmpInline;
  CDOstrelCmpDyn* m_pParentDo;
};
