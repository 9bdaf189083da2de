// The comparison of objects that belong to a database as a whole (system
// objects) rather than to a schema: a schema-object comparison whose two
// stores the derived kind creates. It adds no comparing of its own.
#pragma once

#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpsysobj.h"

class COstrelCmpSysObj : public COstrelCmpSchObjBase {
 public:
  COstrelCmpSysObj(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner)
      : COstrelCmpSchObjBase(fcd, kind, owner) {}

  void SetDo(int side, CDOstrelCmpSysObj* store) {
    COstrelCmpSchObjBase::SetDo(side, store);
    m_pDoSysObj[side & 1] = store;
  }
  void GetDo(int side, CDOstrelCmpSysObj*& out) const { out = GetDoCmpSysObj(side); }
  CDOstrelCmpSysObj* GetDoCmpSysObj(int side) const {
    CDOstrelCmpSysObj* d = m_pDoSysObj[side & 1];
    return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
  }
  using COstrelCmpSchObjBase::GetDo;
  using COstrelCmpSchObjBase::SetDo;

  // The objects are the database's: no identity parameters.
  const char* GetColumnNameObjectCat() const override { return "object_cat"; }
  const char* GetColumnNameObjectSchem() const override { return "object_schem"; }
  const char* GetColumnNameObjectName() const override { return "object_name"; }
  const char* GetColumnNameObjectSig() const override { return "object_sig"; }

 private:
  CDOstrelCmpSysObj* m_pDoSysObj[2] = {nullptr, nullptr};
};
