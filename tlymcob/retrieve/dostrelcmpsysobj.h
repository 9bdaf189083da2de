// The row store of one side of a comparison of objects that belong to the
// database as a whole (its data types) rather than to one of its schemas. It
// never runs the repository's object SQL: its rows come from the catalogue
// function the derived kind calls.
#pragma once

#include <cstdint>

#include "tlymcob/retrieve/dostrelcmpschobjbase.h"

class COstrelCmpSysObj;

class CDOstrelCmpSysObj : public CDOstrelCmpSchObjBase {
 public:
  CDOstrelCmpSysObj(COstrelCmpSysObj* cmp, uint32_t side);

  COstrelCmpSysObj* GetCmpSysObj() const { return m_pCmpSysObj; }
  // No object SQL: nothing to run (100).
  int16_t ExecuteObjectSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }
  using CDOstrelCmpSchObjBase::ExecuteResultSetSQL;

 private:
  COstrelCmpSysObj* m_pCmpSysObj;
};
