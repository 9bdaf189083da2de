// The identity of the items of a data object whose rows are the items of its
// facade's list (a list comparison's side, a folder's side): each part is
// asked of the facade by item id, so every view of an item names it alike; a
// visible position is first turned into its item id.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjbase.h"

template <class Base>
class MXFcdItemIdentity : public Base {
 public:
  MXFcdItemIdentity(COstrelCmpSchObjBase* cmp, uint32_t side) : Base(cmp, side) {}

  const char* GetObjectCatFromID(std::string& text, uint64_t itemID) const override {
    return this->GetFcdItemValue(text, itemID, CDOstrelCmpSchObjBase::PARM_CAT);
  }
  const char* GetObjectSchemFromID(std::string& text, uint64_t itemID) const override {
    return this->GetFcdItemValue(text, itemID, CDOstrelCmpSchObjBase::PARM_SCHEM);
  }
  const char* GetObjectNameFromID(std::string& text, uint64_t itemID) const override {
    return this->GetFcdItemValue(text, itemID, CDOstrelCmpSchObjBase::PARM_NAME);
  }
  const char* GetObjectSigFromID(std::string& text, uint64_t itemID) const {
    return this->GetFcdItemValue(text, itemID, CDOstrelCmpSchObjBase::PARM_SIG);
  }
  const char* GetObjectSubtypeFromID(std::string& text, uint64_t itemID) const {
    return this->GetFcdItemValue(text, itemID, CDOstrelCmpSchObjBase::PARM_SUBTYPE);
  }
  const char* GetObjectCat(std::string& text, uint64_t item) const override {
    return GetObjectCatFromID(text, this->ToItemID(item));
  }
  const char* GetObjectSchem(std::string& text, uint64_t item) const override {
    return GetObjectSchemFromID(text, this->ToItemID(item));
  }
  const char* GetObjectName(std::string& text, uint64_t item) const override {
    return GetObjectNameFromID(text, this->ToItemID(item));
  }
  const char* GetObjectSig(std::string& text, uint64_t item) const override {
    return GetObjectSigFromID(text, this->ToItemID(item));
  }
  const char* GetObjectSubtype(std::string& text, uint64_t item) const override {
    return GetObjectSubtypeFromID(text, this->ToItemID(item));
  }
  using Base::GetObjectCat;
  using Base::GetObjectName;
  using Base::GetObjectSchem;
  using Base::GetObjectSig;
  using Base::GetObjectSubtype;
};
