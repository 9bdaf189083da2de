// What a sortable object holds of its sort: the columns of the current
// sort, in order, each with its direction. The object answers whether it
// has a row sort, which sort it keeps, whether it can sort now and whether
// row sorting applies to it at all.
#pragma once

#include <vector>

#include "tlymrdo/base/sortby.h"

class IOstrelSort {
 public:
  IOstrelSort() = default;
  IOstrelSort(const IOstrelSort&) = default;
  IOstrelSort& operator=(const IOstrelSort&) = default;
  virtual ~IOstrelSort() = default;

  virtual bool HasRowSort() const = 0;
  // The sort the object keeps, in order.
  virtual void GetPropertiesSortBy(std::vector<tagSortBy>& out) const = 0;
  virtual bool AllowSort() const = 0;
  virtual bool IsApplicableSortItem() const = 0;
  const std::vector<tagSortBy>& GetSortBy() const { return m_vSortBy; }

 protected:
  std::vector<tagSortBy> m_vSortBy;
};
