// The row sort of a comparison: replacing it in memory, and keeping it in
// the repository (the comparison's own rows, or the root's shared settings).
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/facade/repositoryuse.h"
#include "tlymcom/pool/ostreldspool.h"

std::list<tagSortBy> COstrelCmpBase::GetSortBy() const {
  std::lock_guard g(m_lockSortBy);
  return m_listSortBy;
}

bool COstrelCmpBase::HasRowSort() const {
  std::lock_guard g(m_lockSortBy);
  return m_nSortSide != -1 && !m_listSortBy.empty();
}

bool COstrelCmpBase::IsSharedSettings() const {
  const auto* r = CmpTypeRow();
  IOstrelCmpFcd* fcd = GetCmpFcd();
  return r && r->ind_shared_settings_ind != SQL_NULL_DATA && r->shared_settings_ind == 1 && fcd &&
         fcd->GetSharedCmprsnOid(GetCmpType()) != -1;
}

int32_t COstrelCmpBase::GetEffectiveSortCmprsnOid() const {
  return IsSharedSettings() ? GetCmpFcd()->GetSharedCmprsnOid(GetCmpType()) : m_nCmprsnOid;
}

int32_t COstrelCmpBase::GetEffectiveSettingsRsOid(int side) const {
  const int32_t own = m_nRsOid[side & 1];
  if (own == -1 || !IsSharedSettings()) return own;
  return GetCmpFcd()->GetSharedRsOid(GetCmpType(), side & 1);
}

int32_t COstrelCmpBase::GetEffectiveSortRsOid(int side) const {
  return IsSharedSettings() ? GetCmpFcd()->GetSharedRsOid(GetCmpType(), side & 1) : m_nRsOid[side & 1];
}

void COstrelCmpBase::GetPropertiesSortBy(std::list<tagSortBy>& out) const {
  out.clear();
  IOstrelCmpFcd* fcd = GetCmpFcd();
  if (!fcd) return;
  if (IsSharedSettings())
    fcd->GetSharedCmprsnSortBy(GetCmpType(), out);
  else
    m_doSort.GetSortBy(out);
}

uint32_t COstrelCmpBase::GetPropertiesSortSide() const {
  IOstrelCmpFcd* fcd = GetCmpFcd();
  if (!fcd) return static_cast<uint32_t>(-1);
  int32_t sortRs = -1, rs[2] = {m_nRsOid[0], m_nRsOid[1]};
  if (IsSharedSettings()) {
    sortRs = fcd->GetSharedCmprsnSortRsOid(GetCmpType());
    for (int s : {0, 1}) rs[s] = fcd->GetSharedRsOid(GetCmpType(), s);
  } else if (const auto* r = CmpTypeRow(); r && r->ind_sort_rs_oid != SQL_NULL_DATA) {
    sortRs = r->sort_rs_oid;
  }
  if (sortRs < 0) return static_cast<uint32_t>(-1);
  return sortRs == rs[0] ? 0 : sortRs == rs[1] ? 1 : static_cast<uint32_t>(-1);
}

int32_t COstrelCmpBase::SetRowSort(int32_t side, const std::list<tagSortBy>& sortBy) {
  {
    std::lock_guard g(m_lockSortBy);
    if (side == m_nSortSide && sortBy == m_listSortBy) return 1;
    if (sortBy.empty() && m_listSortBy.empty()) {
      m_nSortSide = -1;
      return 1;
    }
    m_nSortSide = side < 0 ? -1 : (side & 1);
    m_listSortBy = m_nSortSide == -1 ? std::list<tagSortBy>{} : sortBy;
  }
  NotifyParentWindow(WM_SORT_CHANGED, 0, 0, CQVThread::GetWorkerThread() != nullptr);
  return HasData() ? Sort() : 1;
}

int32_t COstrelCmpBase::UpdatePropertiesSortBy(int32_t side, const std::list<tagSortBy>& sortBy) {
  if (side < 0 || side >= 2 || !GetFcd()) return -1;
  if (IsSharedSettings()) return GetCmpFcd()->UpdateSharedCmprsnSortBy(GetCmpType(), side, sortBy);
  return WriteOnRepository(m_doSort, [&] {
    return m_doSort.UpdateSortBy(GetCmpType().GetCD(), GetEffectiveSortCmprsnOid(), GetEffectiveSortRsOid(side),
                                 sortBy);
  });
}

int32_t COstrelCmpBase::UpdatePropertiesSortType(int32_t side, const std::string& column, bool ascending) {
  if (side < 0 || side >= 2 || !GetFcd()) return -1;
  if (IsSharedSettings()) return GetCmpFcd()->UpdateSharedCmprsnSortType(GetCmpType(), side, column, ascending);
  return WriteOnRepository(m_doSort, [&] {
    return m_doSort.UpdateSortType(GetCmpType().GetCD(), GetEffectiveSortCmprsnOid(), GetEffectiveSortRsOid(side),
                                   column.c_str(), ascending);
  });
}

int32_t COstrelCmpBase::UpdatePropertiesSortSide(int32_t side) {
  const bool none = side < 0;
  const bool shared = IsSharedSettings();
  const int32_t value = none ? -1 : GetEffectiveSortRsOid(side);
  if (!GetFcd()) return -1;
  int32_t rc;
  if (shared) {
    rc = GetCmpFcd()->UpdateSharedCmprsnSortSide(GetCmpType(), value);
  } else {
    rc = WriteCmpType(CDOstrelComparisonCmpType::UpdateSortRsOidID, [&](TDOstrelComparisonCmpType::tagBUF& r) {
      r.ind_sort_rs_oid = none ? SQL_NULL_DATA : static_cast<SQLLEN>(sizeof(r.sort_rs_oid));
      r.sort_rs_oid = none ? 0 : value;
    });
    m_doSort.ResetRows();
    if (rc == 1) rc = -1;  // no row took the value: nothing is kept
  }
  if (rc < 0 || rc == 4096) return rc;
  if (none) {
    SetRowSort(-1, {});
    return 0;
  }
  if (shared) return 0;
  // The side's stored columns, so that a direction can be changed in place.
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
  if (!tr) return -1;
  m_doSort.SetTransObject(tr);
  uint64_t count = 0;
  bool canceled = false;
  m_doSort.Retrieve(GetCmpType().GetCD(), GetEffectiveSortCmprsnOid(), value, count, canceled);
  m_doSort.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(tr, 0);
  return 0;
}

// ---- the visible index -----------------------------------------------------------------

std::vector<uint64_t> COstrelCmpBase::CopyVisibleIndex() const {
  std::lock_guard g(m_lockResults);
  return m_pIndex ? *m_pIndex : std::vector<uint64_t>{};
}

void COstrelCmpBase::SwapVisibleIndex(std::vector<uint64_t>& other) {
  std::lock_guard g(m_lockResults);
  if (!m_pIndex) m_pIndex = std::make_unique<std::vector<uint64_t>>();
  m_pIndex->swap(other);
}

void COstrelCmpBase::InvertVisibleResults() {
  {
    std::lock_guard g(m_lockResults);
    if (!m_pIndex) m_pIndex = std::make_unique<std::vector<uint64_t>>();
    m_pIndex->clear();
    for (uint64_t id = 0; m_pResults && id < m_pResults->size(); ++id) {
      tagCmpResult& r = (*m_pResults)[id];
      if (r.m_nBuffer == CMP_BUFFER::Primary) {
        r.m_nBuffer = CMP_BUFFER::Filter;
        r.m_nItem = -1;
      } else if (r.m_nBuffer == CMP_BUFFER::Filter) {
        r.m_nBuffer = CMP_BUFFER::Primary;
        r.m_nItem = static_cast<int64_t>(m_pIndex->size());
        m_pIndex->push_back(id);
      }
    }
  }
  RebuildSelectTextCount();
}

void COstrelCmpBase::GetRowSort(int32_t& side, std::list<tagSortBy>& sortBy) const {
  std::lock_guard g(m_lockSortBy);
  side = m_nSortSide;
  sortBy = m_listSortBy;
}
