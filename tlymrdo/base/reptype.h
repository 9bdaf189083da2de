// The kind of a row of ostrel_repository (rep_type_cd): the row that holds the
// level of the current repository.
#pragma once

#include "tlymrdo/base/codedvalue.h"

class REPTYPE : public COstrelCodedValue<REPTYPE> {
 public:
  static const REPTYPE& NONE;
  static const REPTYPE& CUR;

  REPTYPE(const REPTYPE&) = delete;
  REPTYPE& operator=(const REPTYPE&) = delete;
  // NONE for a code that is not a repository type.
  static const REPTYPE& GetFromCD(const char* cd) { return FromCD(cd, NONE); }

 private:
  friend class COstrelCodedValue<REPTYPE>;
  constexpr REPTYPE(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  static const REPTYPE s_values[2];
};
