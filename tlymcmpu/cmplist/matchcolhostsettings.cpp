/*
 * Answers questions about matching columns by forwarding them to the comparison settings, and
 * passes match requests and change notices the same way. Without settings each method falls back
 * to false, -1, an empty name or no action, and sides are reduced to 0 or 1 by their lowest bit.
 */
#include "tlymcmpu/cmplist/matchcolhostsettings.h"

#include "tlymcmp/settings/ostrelcmpsettings.h"

bool COstrelMatchColHostSettings::IsNewItemID(int side, int64_t item) const {
  return m_pSettings && item >= 0 && uint64_t(item) < m_pSettings->GetItemCountBase() &&
         m_pSettings->IsNewItemID(side & 1, uint64_t(item));
}

bool COstrelMatchColHostSettings::HasUnmatched(int side) const {
  if (!m_pSettings) return false;
  // Stops at the first new item on that side; with no items the answer is false.
  for (uint64_t i = 0; i < m_pSettings->GetItemCountBase(); ++i)
    if (m_pSettings->IsNewItemID(side & 1, i)) return true;
  return false;
}

bool COstrelMatchColHostSettings::AllowCpEdit() const { return m_pSettings && m_pSettings->AllowCpEdit(); }

std::string COstrelMatchColHostSettings::GetColumnName(int side, int64_t item) const {
  if (!m_pSettings || item < 0) return {};
  const char* name = m_pSettings->GetColumnName(side & 1, uint64_t(item));
  // A null name becomes an empty string, since std::string must not be built from null.
  return name ? name : "";
}

int32_t COstrelMatchColHostSettings::GetCmprsnOid() const { return m_pSubject ? m_pSubject->GetCmprsnOid() : -1; }

int64_t COstrelMatchColHostSettings::GetRowID(int side, int64_t item) const {
  // The range is checked first because the result is dereferenced below.
  if (!m_pSettings || item < 0 || uint64_t(item) >= m_pSettings->GetItemCountBase()) return -1;
  return m_pSettings->GetCmpResult(uint64_t(item))->m_nRowID[side & 1];
}

int32_t COstrelMatchColHostSettings::MatchTo(int side, int64_t source, int64_t target) {
  if (!m_pSettings || source < 0 || target < 0) return -1;
  return m_pSettings->OnCpMatchTo(side & 1, uint64_t(source), uint64_t(target));
}

void COstrelMatchColHostSettings::NotifyCpChanged(int32_t result) {
  if (m_pSettings) m_pSettings->NotifySubjectParentWindow(COstrelCmpSettings::WM_CP_CHANGED, uintptr_t(result), 0);
}
