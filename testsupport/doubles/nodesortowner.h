#pragma once
// The owner of a workspace node's row sort in the test's repository: it
// names a node number of the test's choosing and records the sorts it is
// asked to apply.
#include <vector>

#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/iostrelnodesort.h"

namespace mmntest {

class NodeSortOwner : public IOstrelNodeSort {
 public:
  explicit NodeSortOwner(int32_t node = 11) : m_nNode(node) {}
  int32_t GetNodeNo() const override { return m_nNode; }
  const SYNCID& GetSyncID() const override { return SYNCID::CMPDBMSROOT_FCD; }
  int32_t SetRowSort(const std::vector<tagSortBy>& sort) override {
    m_vApplied.push_back(sort);
    return 0;
  }
  bool AllowSort() const override { return m_bAllow; }
  bool IsApplicableSortItem() const override { return m_bApplicable; }
  // The sort a fresh owner of the node reads from the repository.
  std::vector<tagSortBy> Stored() const {
    NodeSortOwner fresh(m_nNode);
    std::vector<tagSortBy> out;
    if (fresh.OnNodeChanged() == 0) fresh.GetPropertiesSortBy(out);
    return out;
  }

  int32_t m_nNode;
  bool m_bAllow = true;
  bool m_bApplicable = true;
  std::vector<std::vector<tagSortBy>> m_vApplied;
};

}  // namespace mmntest
