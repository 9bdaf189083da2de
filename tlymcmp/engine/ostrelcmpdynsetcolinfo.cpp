// The data comparison's answers to the settings views: which settings items
// a column filter passes, and the data columns behind them.
#include <mutex>
#include <new>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"

// Fills passing and rejected through GetColInfo. The two counts it also yields are dropped, the
// last parameter is unused, and the result is always 0.
int32_t COstrelCmpDyn::FilterSettingsDataEx(std::vector<uint64_t>& passing, std::vector<uint64_t>& rejected,
                                            const tagCmpColFilterOption& opt, int64_t) {
  std::vector<tagColInfo> infos;
  uint32_t filteredCount = 0, hiddenCount = 0;
  GetColInfo(infos, passing, rejected, filteredCount, hiddenCount, opt);
  // The key filter alone lists the pairs in key order.
  if (opt.m_nMask == tagCmpColFilterOption::Key && m_pSettingsCmp && passing.size() > 1)
    m_pSettingsCmp->SortDataEx(passing, 0, {tagSortBy(tagTDOstrelCmpSettingsBuf::szCN_key_seq, true)}, nullptr);
  return 0;
}

int32_t COstrelCmpDyn::GetSettingsColInfo(uint16_t filterBits, int side, std::vector<int64_t>& indexes,
                                          std::vector<uint64_t>& itemIDs, std::vector<int64_t>& dataColumns,
                                          SettingsRow*& firstRow, SettingsRow*& firstOtherRow,
                                          bool& firstOtherMissing, const PlaceHolderType*& firstPlaceHolder) {
  side &= 1;
  // The outputs are reset before the first exit, so a caller that gets -1 finds empty lists and
  // null rows, not values from an earlier call.
  indexes.clear();
  itemIDs.clear();
  dataColumns.clear();
  firstRow = firstOtherRow = nullptr;
  firstOtherMissing = false;
  firstPlaceHolder = &PlaceHolderType::None;
  if (!m_pSettingsCmp) return -1;
  // A results lock held elsewhere gives -1 at once instead of a wait.
  std::unique_lock results(m_pSettingsCmp->GetResultsLock(), std::try_to_lock);
  if (!results.owns_lock()) return -1;
  std::vector<uint64_t> passing, rejected;
  const uint64_t count = m_pSettingsCmp->GetItemCountBase();
  try {
    // A count above the limit takes the same path as a failed allocation. Both lists reserve the
    // full count, since all items may land in either one.
    if (count > GetFilterReserveLimit()) throw std::bad_alloc();
    passing.reserve(count);
    rejected.reserve(count);
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to reserve items for filtering rows", "Filter", 0,
                                 "GetSettingsColInfo", -1);
    return -1;
  }
  FilterSettingsDataEx(passing, rejected, tagCmpColFilterOption(filterBits), -1);
  // With nothing passing, the first-item outputs keep their defaults and the call still returns 0.
  if (!passing.empty())
    m_pSettingsCmp->GetItemInfo(side, passing.front(), firstRow, firstOtherRow, firstOtherMissing, firstPlaceHolder);
  itemIDs = passing;
  m_pSettingsCmp->GetItemFromItemID(indexes, itemIDs, 0);
  // Items without a row on this side, or with a negative data column, are skipped, so dataColumns
  // may be shorter than itemIDs and must not be indexed alongside it: five items, one without a
  // row, give at most four columns.
  for (uint64_t item : passing)
    if (const SettingsRow* row = GetSettingsRowOfItem(side, item)) {
      const int64_t col = GetSettingsDataCol(side, row);
      if (col >= 0) dataColumns.push_back(col);
    }
  return 0;
}
