// A part store: one part of a side's rows, read on a connection of its own
// at the same time as the side store reads the rest, then handed over to the
// side store whole. It is laid out as the side store is, runs the side
// store's select with the part's own condition, and answers the side's
// table, identity and column questions as the side store does.
//
// While it reads, it takes its memory from a private heap of its own, so
// that the two reads never wait for each other's allocations; the side
// store's heap then takes that heap's blocks over where they are
// (JoinSideHeap), and the handover moves rows and their out-of-row values
// without copying them. A side on the process heap is shared from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tlymcmp/engine/dostrelcmpdyn.h"

class CDOstrelCmpPart : public CDOstrelCmpDyn {
 public:
  // rest: the part's select after its select list, as the side store's
  // SetSQLSelectFromRest takes it. The side store must outlive the part.
  CDOstrelCmpPart(CDOstrelCmpDyn& side, std::string rest);
  ~CDOstrelCmpPart() override;
  CDOstrelCmpPart(const CDOstrelCmpPart&) = delete;
  CDOstrelCmpPart& operator=(const CDOstrelCmpPart&) = delete;

  CDOstrelCmpDyn& GetSideDo() const { return m_side; }

  // The side store's layout; 0, or -1 when it cannot be had.
  int32_t SetDataObject() override;
  // Runs the part's select on the part's connection (taken before with
  // TakePartConnection) and fetches every row into the part, room for
  // reserve rows made first, on the calling thread. onFirst is called once the first row is here (the
  // part's read then sees its database state), or once the select has ended
  // without one. 0 done, RETRIEVE_STOPPED, -1 or the driver's result above 1.
  int32_t RetrievePart(uint64_t& count, uint64_t reserve, const std::function<void()>& onFirst);
  // A part is read by RetrievePart only.
  int32_t Retrieve(uint64_t& count) override;

  // ---- answered by the side store ------------------------------------------------------------
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override { m_side.SetSQLForGetResultSetInfo(stmt); }
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override { return m_side.GetResultSetInfo(columns); }
  bool AllowResultSetReorder() override { return m_side.AllowResultSetReorder(); }
  bool AllowUnenforcedRoom() const override { return m_side.AllowUnenforcedRoom(); }
  bool IsCheckGDAnyColum() override { return m_side.IsCheckGDAnyColum(); }
  int16_t GetIdentityType(const SettingsRow& row) override { return m_side.GetIdentityType(row); }
  uint64_t GetColFlagsBufSize(uint32_t columns) override { return m_side.GetColFlagsBufSize(columns); }
  CQVHeap* GetHeap() override { return m_bOnSideHeap ? m_side.GetHeap() : CDOstrelCmpDyn::GetHeap(); }
  CQVHeap* GetHeapPtr() const override {
    return m_bOnSideHeap ? m_side.GetHeapPtr() : CDOstrelCmpDyn::GetHeapPtr();
  }
  // The part's own heap goes with the part; the side's only with the side.
  bool DestroyHeap() override { return false; }
  bool IsHeapOwner() const override { return false; }
  // Every block of the part's own heap becomes the side store's, and the
  // part takes its memory from the side's heap from then on: its rows can
  // then be handed over. Called once the part's read has ended. False, with
  // the part's rows left as they are, when the side's heap could not take
  // them.
  bool JoinSideHeap();
  const char* GetIdentityColumnName() override { return m_side.GetIdentityColumnName(); }
  const char* GetSQLTableName() override { return m_side.GetSQLTableName(); }
  bool IsUpdatesApplicable() override { return m_side.IsUpdatesApplicable(); }

 private:
  CDOstrelCmpDyn& m_side;
  const std::string m_strRest;
  bool m_bOnSideHeap;
};
