// The controllers whose sides hold result-set rows (a data comparison, its
// inline batch comparer, the database-object comparisons): the side stores
// are CDOstrelCmpDynBase stores.
#pragma once

#include "tlymcmp/engine/dostrelcmpdynbase.h"
#include "tlymcmp/engine/ostrelcmp.h"

// Compiled once, in dostrelcmpdynbase.cpp (see the stores' templates there).
extern template class COstrelCmp<TDOstrelCmpDyn>;

class COstrelCmpDynBase : public COstrelCmp<TDOstrelCmpDyn> {
 public:
  COstrelCmpDynBase(const SYNCID& kind, COstrel* owner) : COstrelCmp<TDOstrelCmpDyn>(kind, owner) {}
  ~COstrelCmpDynBase() override = default;

  using COstrelCmp<TDOstrelCmpDyn>::GetDo;
  // The side's store; every store of these controllers is one.
  CDOstrelCmpDynBase* GetDo(int side) const { return static_cast<CDOstrelCmpDynBase*>(COstrelCmp::GetDo(side)); }
  // The side's columns of the table's primary key (primary) or of the
  // result-set key, in key order; false when a column of it is not
  // selected. any: the settings name such a key at all.
  virtual bool GetSettingsKeyCols(int side, bool primary, std::vector<uint32_t>& out, bool& any) const {
    (void)side, (void)primary;
    out.clear();
    any = false;
    return false;
  }
};
