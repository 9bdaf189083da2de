// The row sort of one workspace node's list, per comparison kind, kept in
// the repository: read when the node changes, replaced when the user sorts
// by a column (or by one more), one column's direction turned. The owner
// names the node and the kind and applies a sort.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcom/vocab/iostrelsort.h"

class CDOstrelNodeSort;
class SYNCID;

class IOstrelNodeSort : public IOstrelSort {
 public:
  IOstrelNodeSort();
  // A copy shares the table object.
  IOstrelNodeSort(const IOstrelNodeSort&) = default;
  IOstrelNodeSort& operator=(const IOstrelNodeSort&) = default;
  ~IOstrelNodeSort() override;

  bool HasRowSort() const override { return !m_vSortBy.empty(); }
  void GetPropertiesSortBy(std::vector<tagSortBy>& out) const override { out = m_vSortBy; }
  virtual int32_t GetNodeNo() const = 0;
  virtual const SYNCID& GetSyncID() const = 0;
  // The owner applies a sort list: 1 when it is the one applied already.
  virtual int32_t SetRowSort(const std::vector<tagSortBy>& sort) = 0;

  // Reads the node's stored sort: 0, or -1 when it could not be read (the
  // sort is then empty).
  int32_t OnNodeChanged();
  // Sorts by the column alone, or (add) also by it; a column already in the
  // list is taken out of it instead. Stored, then applied: the owner's
  // result; -1 for an empty name or when it could not be stored.
  int32_t SetRowSort(const std::string& column, bool ascending, bool add);
  // Store the whole list, or one column's direction, for the node: 0, or
  // -1 when nothing was stored.
  int32_t UpdatePropertiesSortBy(const std::vector<tagSortBy>& sortBy);
  int32_t UpdatePropertiesSortType(const std::string& column, bool ascending);

 private:
  std::shared_ptr<CDOstrelNodeSort> m_pDoSort;
};
