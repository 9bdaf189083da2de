// The comparison of database objects: a data comparison whose two sides hold
// rows that describe objects (columns, keys, procedures, ...) rather than a
// table's data. Every schema-object comparison derives from it.
#pragma once

#include <cstdint>

#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"

class COstrelCmpDBObj;

// A side's store of object rows: a data row store that a schema-object
// comparison fills.
class CDOstrelCmpDBObj : public CDOstrelCmpDyn {
 public:
  CDOstrelCmpDBObj(COstrelCmpDyn* cmp, uint32_t side) : CDOstrelCmpDyn(cmp, side) {}
};

class COstrelCmpDBObj : public COstrelCmpDyn {
 public:
  COstrelCmpDBObj(const SYNCID& kind, COstrel* owner) : COstrelCmpDyn(owner, kind) {}

  // Registers the store as the side's row store of the data comparison
  // (which owns it from then on) and keeps it as the side's object store.
  void SetDo(int side, CDOstrelCmpDBObj* store);
  using COstrelCmpDyn::SetDo;
  // Null once the data comparison holds another store for the side (or
  // none): the object store it replaced is gone with it.
  CDOstrelCmpDBObj* GetDoCmpDBObj(int side) const {
    CDOstrelCmpDBObj* d = m_pDoDBObj[side & 1];
    return d && GetDo(side) == static_cast<DoT*>(d) ? d : nullptr;
  }
  void GetDo(int side, CDOstrelCmpDBObj*& out) const { out = GetDoCmpDBObj(side); }
  using COstrelCmpDyn::GetDo;

 private:
  CDOstrelCmpDBObj* m_pDoDBObj[2] = {nullptr, nullptr};
};
