// A repository that already holds one started run, for the tables whose rows
// belong to a run (statistics, log items).
#pragma once

#include "tlymrdo/tables/ostrelrun.h"
#include "testsupport/repofixture.h"

namespace rdotest {

class RunRepositoryTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    CDOstrelRun run;
    run.SetTransObject(m_tr.get());
    m_runOid = run.AddRun(1, "DCMP", "GEN", -1);
    run.ClearTransObject();
    ASSERT_GT(m_runOid, 0) << AllMessages();
  }

  int32_t m_runOid = -1;
};

}  // namespace rdotest
