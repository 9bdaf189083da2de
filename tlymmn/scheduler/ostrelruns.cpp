/*
 * Lends the run-history data object the caller's connection for one read and passes the read's
 * status on.
 */
#include "tlymmn/scheduler/ostrelruns.h"

#include "tlymmn/kind/syncid.h"

COstrelRuns::COstrelRuns(COstrel* owner, int32_t schedOid)
    : COstrelBaseDo<tagTDOstrelRunsBuf>(SYNCID::RUNS, owner), m_pRuns(std::make_unique<CDOstrelRuns>(schedOid)) {}

COstrelRuns::~COstrelRuns() = default;

int16_t COstrelRuns::RetrieveRuns(CQVTr* tr, uint64_t& count) {
  m_pRuns->SetTransObject(tr);
  const int16_t rc = m_pRuns->RetrieveRuns(count);
  // Cleared whatever the status, so no connection stays behind.
  m_pRuns->ClearTransObject();
  return rc;
}
