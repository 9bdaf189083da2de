/*
 * Keeps the display widths of a node's columns in a map guarded by a mutex, and stores them in the
 * repository under the node number and the code of the node's comparison kind. OnNodeChanged
 * refills the map from the stored rows, while UpdateColDisplayWidth changes the map first and the
 * repository second. The lock covers map access only and is not held during a database call.
 */
#include "tlymmn/workspace/iostrelnodecolumn.h"

#include <cmath>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcom/facade/repositoryuse.h"
#include "tlymmn/kind/syncid.h"
#include "tlymrdo/tables/ostrelnodecolumn.h"

namespace {

// NaN and infinity fail as well, so a stored width is above 0 and GetDisplayWidth can return 0 for
// "none stored".
bool IsUsableWidth(double width) { return std::isfinite(width) && width > 0; }

}  // namespace

IOstrelNodeColumn::IOstrelNodeColumn(const IOstrelNodeColumn& o) {
  std::lock_guard g(o.m_lock);
  m_mapWidth = o.m_mapWidth;
}

IOstrelNodeColumn& IOstrelNodeColumn::operator=(const IOstrelNodeColumn& o) {
  if (this == &o) return *this;
  // The source is copied and unlocked before this object is locked. Holding both locks could
  // deadlock two threads that assign a to b and b to a.
  std::map<std::string, double> copy;
  {
    std::lock_guard g(o.m_lock);
    copy = o.m_mapWidth;
  }
  std::lock_guard g(m_lock);
  m_mapWidth = std::move(copy);
  return *this;
}

double IOstrelNodeColumn::GetDisplayWidth(const std::string& name) const {
  std::lock_guard g(m_lock);
  auto it = m_mapWidth.find(name);
  return it == m_mapWidth.end() ? 0 : it->second;
}

void IOstrelNodeColumn::SetColWidth(const std::string& name, double width) {
  if (!IsUsableWidth(width)) return;
  std::lock_guard g(m_lock);
  m_mapWidth[name] = width;
}

int32_t IOstrelNodeColumn::OnNodeChanged() {
  {
    std::lock_guard g(m_lock);
    // Cleared before the node check and the read, so a failed load leaves no widths of the
    // previous node.
    m_mapWidth.clear();
  }
  const int32_t node = GetNodeNo();
  if (node < 0) return -1;
  CDOstrelNodeColumn rows;
  uint64_t count = 0;
  const int32_t rc = UseRepository(rows, [&](COstrelDsRepository& tr) {
    const int16_t got = rows.Retrieve(node, GetSyncID().GetCD(), count);
    // A read leaves a transaction open on some products: ended here.
    tr.Rollback();
    return int32_t{got};
  });
  if (rc == SQL_NO_DATA) return 0;
  if (QVSqlFailed(rc)) return -1;
  std::lock_guard g(m_lock);
  for (uint64_t i = 0; i < rows.RowCount(); ++i) {
    const auto* r = rows.GetRow(i);
    if (r->ind_column_name == SQL_NULL_DATA || r->ind_display_width == SQL_NULL_DATA) continue;
    if (IsUsableWidth(r->display_width)) m_mapWidth[r->column_name] = r->display_width;
  }
  return 0;
}

int32_t IOstrelNodeColumn::UpdateColDisplayWidth(const std::string& name, double width) {
  if (!IsUsableWidth(width) || name.empty()) return -1;
  // The map keeps the new width even when the node has no number or the write fails.
  SetColWidth(name, width);
  const int32_t node = GetNodeNo();
  if (node < 0) return -1;
  CDOstrelNodeColumn rows;
  const int32_t rc = UseRepository(rows, [&](COstrelDsRepository& tr) {
    return int32_t{tr.ConcludeTran(rows.UpdateDisplayWidth(node, GetSyncID().GetCD(), name.c_str(), width))};
  });
  return QVSqlFailed(rc) ? -1 : 0;
}
