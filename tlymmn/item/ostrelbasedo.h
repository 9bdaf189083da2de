// An open item that owns a data object of row type T: only the type is
// added, so that views and writers can name the store an item shows.
#pragma once

#include "tlymmn/item/ostrelbase.h"

template <class T>
class COstrelBaseDo : public COstrelBase {
 public:
  using DoRowType = T;
  using COstrelBase::COstrelBase;
};
