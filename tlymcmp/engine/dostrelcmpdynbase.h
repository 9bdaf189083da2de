// The row store of one side of a comparison whose rows have the columns of
// a result set: a data comparison's side store, its inline batch stores and
// the stores of the database-object comparisons. It keeps its controller
// and can take its layout from another store of the same side.
#pragma once

#include <cstdint>

#include "tlymcmp/engine/dostrelcmp.h"
#include "tlymcmp/rowstore/mxqvdodyn.h"
#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"

class COstrelCmpDynBase;

// Every side store of these comparisons is made of the same instances of the
// row-store templates: they are compiled once, in dostrelcmpdynbase.cpp,
// rather than in every source that includes them.
extern template class CDOstrelDo<TDOstrelCmpDyn>;
extern template class CDOstrelCmp<TDOstrelCmpDyn>;
extern template class MXQVDoDyn<CDOstrelCmp<TDOstrelCmpDyn>, tagTDOstrelCmpSettingsBuf>;

using CDOstrelCmpDynLayer = MXQVDoDyn<CDOstrelCmp<TDOstrelCmpDyn>, tagTDOstrelCmpSettingsBuf>;

class CDOstrelCmpDynBase : public CDOstrelCmpDynLayer {
 public:
  CDOstrelCmpDynBase(COstrelCmpDynBase* cmp, uint32_t side, uint32_t flags);
  ~CDOstrelCmpDynBase() override;

  COstrelCmpDynBase* GetCmpDynBase() const { return m_pCmpDynBase; }

  // The name of the side's column the server fills itself; null when the
  // result set has none.
  virtual const char* GetIdentityColumnName();
  // Lays this store out as `from` is laid out (both build their columns
  // from the same settings rows of the side) and makes room for `reserve`
  // rows growing by `growBy`: 0, or -1 when the layouts differ.
  int32_t SetDataObjectFrom(CDOstrelCmpDynBase& from, uint64_t growBy, uint64_t reserve);

 private:
  COstrelCmpDynBase* m_pCmpDynBase;
};
