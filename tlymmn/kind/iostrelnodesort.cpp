/*
 * Holds a node's sort order as a list of columns with a direction, stored in the repository under
 * the node number and the code of the node's comparison kind. OnNodeChanged refills the list from
 * the stored rows. SetRowSort works out a new list, stores it, and only then passes it to the
 * overload that takes a whole list.
 */
#include "tlymmn/workspace/iostrelnodesort.h"

#include <algorithm>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcom/facade/repositoryuse.h"
#include "tlymmn/kind/syncid.h"
#include "tlymrdo/tables/ostrelnodesort.h"

IOstrelNodeSort::IOstrelNodeSort() : m_pDoSort(std::make_shared<CDOstrelNodeSort>()) {}

IOstrelNodeSort::~IOstrelNodeSort() = default;

int32_t IOstrelNodeSort::OnNodeChanged() {
  m_vSortBy.clear();
  m_pDoSort->ResetRows();
  const int32_t node = GetNodeNo();
  // A node without a number simply has an empty order here, while the two update methods answer -1
  // for it.
  if (node < 0) return 0;
  uint64_t count = 0;
  const int32_t rc = UseRepository(*m_pDoSort, [&](COstrelDsRepository& tr) {
    const int16_t got = m_pDoSort->Retrieve(node, GetSyncID().GetCD(), count);
    // A read leaves a transaction open on some products: ended here.
    tr.Rollback();
    return int32_t{got};
  });
  if (rc == SQL_NO_DATA) return 0;
  if (QVSqlFailed(rc)) return -1;
  // The rows come in their stored order.
  for (uint64_t i = 0; i < m_pDoSort->RowCount(); ++i) {
    const auto* r = m_pDoSort->GetRow(i);
    if (r->ind_column_name == SQL_NULL_DATA) continue;
    // A null direction is read as descending.
    m_vSortBy.emplace_back(r->column_name, r->ind_ascending_ind != SQL_NULL_DATA && r->ascending_ind == 1);
  }
  return 0;
}

int32_t IOstrelNodeSort::UpdatePropertiesSortBy(const std::vector<tagSortBy>& sortBy) {
  const int32_t node = GetNodeNo();
  if (node < 0) return -1;
  return WriteOnRepository(*m_pDoSort, [&] { return m_pDoSort->UpdateSortBy(node, GetSyncID().GetCD(), sortBy); });
}

int32_t IOstrelNodeSort::UpdatePropertiesSortType(const std::string& column, bool ascending) {
  const int32_t node = GetNodeNo();
  if (node < 0) return -1;
  return WriteOnRepository(*m_pDoSort, [&] {
    return m_pDoSort->UpdateSortType(node, GetSyncID().GetCD(), column.c_str(), ascending);
  });
}

int32_t IOstrelNodeSort::SetRowSort(const std::string& column, bool ascending, bool add) {
  if (column.empty()) return -1;
  std::vector<tagSortBy> sort;
  if (add) {
    sort = m_vSortBy;
    // The column in either direction, ascending looked for first.
    auto at = std::find(sort.begin(), sort.end(), tagSortBy(column.c_str(), true));
    // With `add`, a listed column is taken out whatever `ascending` says, and an unlisted one goes
    // last. From A up, B down: adding B up leaves A up, and adding C down gives A up, B down, C
    // down.
    if (at == sort.end()) at = std::find(sort.begin(), sort.end(), tagSortBy(column.c_str(), false));
    if (at != sort.end())
      sort.erase(at);
    else
      sort.emplace_back(column.c_str(), ascending);
  } else {
    sort.emplace_back(column.c_str(), ascending);
  }
  // Stored first, so a failed write leaves m_vSortBy as it was.
  if (UpdatePropertiesSortBy(sort) < 0) return -1;
  return SetRowSort(sort);
}
