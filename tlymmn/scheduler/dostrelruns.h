// The run history of a schedule: the ostrel_run rows of one schedule, or of
// every schedule for id -1, newest first. The run-history pane lists them.
#pragma once

#include <cstdint>

#include "tlymrdo/tables/ostrelrun.h"

class CDOstrelRuns : public CDOstrelRun {
 public:
  explicit CDOstrelRuns(int32_t schedOid = -1, CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_run"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  int32_t GetSchedOid() const { return m_nSchedOid; }
  void SetSchedOid(int32_t id) { m_nSchedOid = id; }
  // Reads the runs of the schedule.
  int16_t RetrieveRuns(uint64_t& count);

 private:
  int32_t m_nSchedOid;
};
