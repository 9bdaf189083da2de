// The run history as an open item: it owns the run-history data object of
// one schedule (or of every schedule) and reads its runs on request. It
// compares nothing: the item's tasks, filters and sorts have no work.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymmn/item/ostrelbasedo.h"
#include "tlymmn/scheduler/dostrelruns.h"

using tagTDOstrelRunsBuf = TDOstrelRun::tagBUF;

class COstrelRuns : public COstrelBaseDo<tagTDOstrelRunsBuf> {
 public:
  explicit COstrelRuns(COstrel* owner = nullptr, int32_t schedOid = -1);
  ~COstrelRuns() override;

  CDOstrelRuns* GetRuns() const { return m_pRuns.get(); }
  // Reads the runs of the schedule on the repository connection: the
  // status of the read.
  int16_t RetrieveRuns(CQVTr* tr, uint64_t& count);

  bool AllowRowSort() const override { return false; }
  bool AllowRowFilter() const override { return false; }
  bool IsActive() const override { return false; }
  bool IsSetNA() const override { return false; }
  uint64_t GetItemCountBase() const override { return m_pRuns->GetBaseCount(); }
  uint64_t GetFilteredRowCount() const override { return 0; }
  int32_t Set(NODE* node, uint32_t) override {
    SetNode(node);
    return 0;
  }
  bool AllowContinue() const override { return false; }
  bool AllowSignalStop() const override { return false; }
  bool IsPaused() const override { return false; }
  void StopThreads() override {}
  void ResetData() override { m_pRuns->ResetRows(); }
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}

 private:
  std::unique_ptr<CDOstrelRuns> m_pRuns;
};
