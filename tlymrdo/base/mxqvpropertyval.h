// The data-free layer under the result-set and result-set-pair tables: the
// objects whose rows hold the properties the comparison engine reads and
// writes per side. It adds nothing of its own to the table pattern.
#pragma once

#include "tlymrdo/base/ostrelkey.h"
#include "tlymrdo/base/ostreltable.h"

template <class T>
class MXQVPropertyVal : public CDOstrelTable<T> {
 public:
  explicit MXQVPropertyVal(CQVTr* tr = nullptr) : CDOstrelTable<T>(tr) {}
};
