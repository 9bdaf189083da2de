// The facade of a comparison root: a folder facade over the root's children
// with one comparison more, of the data types the two data sources offer.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcob/facade/ostrelcmpfolderfcd.h"

class COstrelCmpDatatype;

class COstrelCmpDBMSRootFcd : public COstrelCmpFolderFcd {
 public:
  COstrelCmpDBMSRootFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpDBMSRootFcd() override;

  // The folder facade, then the data types; the folder's failure or stop
  // leaves the data types unbound.
  int32_t Set(NODE* node, uint32_t flags) override;
  void ResetData(uint32_t flags) override;
  using COstrelCmpFolderFcd::ResetData;

  COstrelCmpDatatype* GetCmpDatatype() const { return m_pDatatype.get(); }

 private:
  std::unique_ptr<COstrelCmpDatatype> m_pDatatype;
};
