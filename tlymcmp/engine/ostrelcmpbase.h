// The base of every two-sided comparison controller. It owns what every
// comparison has whatever its rows are:
//
// * Results. The result array holds one tagCmpResult per merge step; an
//   item ID is an index into it and stays fixed for one comparison run. The
//   visible index lists the item IDs shown, in display order; an item is a
//   position in it. A result is Primary (listed once, at its m_nItem) or
//   Filter (held back by the row filter, m_nItem -1), so
//   GetItemCountBase() == GetItemCount() + GetFilteredRowCount().
//   Derived controllers build them with ReserveResults and AppendResult
//   while comparing, under the results lock; every accessor here checks its
//   bounds and answers "none" (-1, null, false) for an item or ID that does
//   not exist.
// * Counters. Atomic totals raised while comparing (IncrementRowNewCount,
//   IncrementRowDifCount, IncrementRowSameCount, the column counters) and
//   lowered by synchronisation and its rollback; -1 means not counted. The
//   0 -> 1 and 1 -> 0 changes are told through OnFirstNew and its kin, which
//   this class forwards to the item's owner. StartCounters sets them up for
//   a run.
// * Settings. Every setting in three forms: own (GetProperty...), inherited
//   from the ancestors (GetInheritedProperty...) and in force
//   (GetEffectiveProperty...). Own values are the repository rows held here
//   (comparison, cross-reference of each side, comparison type, sort);
//   inherited ones are loaded from the ancestors' rows. Writers
//   (UpdateProperty...) change one column, write the row back and keep the
//   old value when the write fails.
// * Reloads (OnSetNode, OnCmprsnChanging, OnRepositoryConnect, the
//   Refresh... and On...ParentPropertyChange operations), the rollback of
//   applied synchronisation marks, and the state queries and command rules.
//
// Locks: see cmplock.h for the one order every path keeps.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdostatus.h"
#include "tlymcmp/compare/ostrelcmptable.h"
#include "tlymcmp/engine/cmplock.h"
#include "tlymcmp/engine/cmpprops.h"
#include "tlymcmp/engine/cmpresult.h"
#include "tlymcmp/engine/stripedcs.h"
#include "tlymcmp/engine/ostrelcmpfcd.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcmp/values/cmpproperty.h"
#include "tlymcom/vocab/cellkey.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/kind/syncid.h"
#include "tlymrdo/base/inlinetype.h"
#include "tlymrdo/tables/ostrelcomparison.h"
#include "tlymrdo/tables/ostrelcomparisoncmptype.h"
#include "tlymrdo/tables/ostrelcomparisonsort.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"

// The comparison key in effect and what else decides the order of its rows:
// the key's column pairs with each pair's compare properties (left, then
// right), per side whether a key column is a fixed-length text and the
// side's right trim of such texts, whether a key column binds as a
// timestamp and the timestamp precision. Two keys that are equal order and
// match the rows of the sides alike: a trim or a precision counts only
// where a key column is of its kind.
struct tagCmpKey {
  std::vector<tagColPair> m_vPairs;
  std::vector<tagCmpProperty> m_vProps;  // two per pair: left, right
  bool m_bFixedChar[2] = {false, false};
  tagSQLChar m_sqlChar[2];
  bool m_bTimestamp = false;
  tagTsPrec m_tsPrec;

  void Clear() { *this = tagCmpKey(); }
  bool operator==(const tagCmpKey& o) const {
    if (m_vPairs != o.m_vPairs || m_vProps.size() != o.m_vProps.size()) return false;
    for (size_t i = 0; i < m_vProps.size(); ++i)
      if (!m_vProps[i].SameFlags(o.m_vProps[i])) return false;
    for (int s : aDoBoth) {
      if (m_bFixedChar[s] != o.m_bFixedChar[s]) return false;
      if (m_bFixedChar[s] && m_sqlChar[s] != o.m_sqlChar[s]) return false;
    }
    return m_bTimestamp == o.m_bTimestamp && (!m_bTimestamp || m_tsPrec == o.m_tsPrec);
  }
  bool operator!=(const tagCmpKey& o) const { return !(*this == o); }
};

class COstrelCmpSettings;
class COstrelScriptAs;
class DBMSTYPE;
class IOstrelSaveAsRun;
class UPDTYPE;
class UPD_WCL_KEY;
struct SAVEUPDATES_AS_RUN;

class COstrelCmpBase : public COstrelBase, public COstrelCmpTable {
 public:
  // Owner-window messages of settings reloads and store changes.
  static constexpr uint32_t WM_DO_CHANGED = 34084;
  static constexpr uint32_t WM_INLINE_REFRESHED = 34233;
  static constexpr uint32_t WM_SQLCHAR_REFRESHED = 34234;
  static constexpr uint32_t WM_UPDSQLCHAR_REFRESHED = 34235;
  static constexpr uint32_t WM_TSPREC_REFRESHED = 34236;
  static constexpr uint32_t WM_UPDATE_REFRESHED = 34237;

  // Flags of GetItemFromItemID: keep -1 for a result that is not shown.
  static constexpr uint32_t ITEM_KEEP_NONE = 0x1;
  // Flag of ClearComparison: give up at once when another clear runs.
  static constexpr uint32_t CLEAR_TRY = 0x1;
  static constexpr uint64_t NONE64 = ~uint64_t{0};
  static constexpr uint32_t FILTER_COLLECT_ONLY = 0x40;  // neither mark nor count the results
  static constexpr int32_t FILTER_STOPPED = 0x1000;

  // The update codes of a side: existing rows, FK constraint, identity
  // column, inline update mask.
  enum class UpdCode { ExistingRows, FKConstraint, IdentityCol, InlineUpdMask };

  COstrelCmpBase(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpBase() override;

  // ---- results and the visible index ----------------------------------------
  // The index of the first result that pairs the same two rows as the
  // record; -1 when none does (or there are no results).
  int64_t GetItemIDBase(const tagCmpResult& record) const;
  const tagCmpResult* GetCmpResult(uint64_t itemID) const;
  NODE* GetCmpResultNode(uint64_t itemID) const;
  NODE* GetCmpResultNodeFromItem(uint64_t item) const { return GetCmpResultNode(GetItemID(item)); }
  // The item ID shown at the item; NONE64 when there is no such item.
  uint64_t GetItemID(uint64_t item) const;
  // The item at which the result shows; -1 when it is held back or absent.
  int64_t GetItemFromItemID(uint64_t itemID) const;
  size_t GetItemID(std::vector<uint64_t>& out, const std::vector<uint64_t>& items) const;
  // The lock of the result list; views try it rather than wait.
  CCmpLock& GetResultsLock() const { return m_lockResults; }
  // Maps each ID; an ID not shown gives -1, kept only with ITEM_KEEP_NONE.
  size_t GetItemFromItemID(std::vector<int64_t>& out, const std::vector<uint64_t>& itemIDs, uint32_t flags) const;
  // (row of side 0 of the left item, row of side 1 of the right item) per pair.
  size_t GetRowIDsFromItems(std::vector<std::pair<int64_t, int64_t>>& out,
                            const std::vector<std::pair<int32_t, int32_t>>& items) const;
  int64_t GetRowIDFromItemID(int side, uint64_t itemID) const;
  int64_t GetResultSetRowID(int side, uint64_t item) const { return GetRowIDFromItemID(side, GetItemID(item)); }
  bool IsMatchItemID(uint64_t itemID) const;
  bool IsMissingItemID(int side, uint64_t itemID) const;
  bool IsNewItemID(int side, uint64_t itemID) const;
  bool IsItemIDDif(uint64_t itemID) const;
  bool IsItemIDSame(uint64_t itemID) const;
  bool IsItemIDEffectiveSame(uint64_t itemID) const;
  int16_t GetItemIDDifCount(uint64_t itemID) const;
  uint16_t GetItemIDEffectiveDifCount(uint64_t itemID) const;
  bool IsMatch(uint64_t item) const { return IsMatchItemID(GetItemID(item)); }
  bool IsMissing(int side, uint64_t item) const { return IsMissingItemID(side, GetItemID(item)); }
  bool IsNew(int side, uint64_t item) const { return IsNewItemID(side, GetItemID(item)); }
  bool IsItemDif(uint64_t item) const { return IsItemIDDif(GetItemID(item)); }
  bool IsItemSame(uint64_t item) const { return IsItemIDSame(GetItemID(item)); }
  bool IsPendingUpdate(int side, uint64_t item) const;
  int16_t GetItemDifCount(uint64_t item) const { return GetItemIDDifCount(GetItemID(item)); }
  uint16_t GetItemEffectiveDifCount(uint64_t item) const { return GetItemIDEffectiveDifCount(GetItemID(item)); }
  bool IsItemEffectiveSame(uint64_t item) const { return IsItemIDEffectiveSame(GetItemID(item)); }
  // The node of the result of each pair's chosen item (0 the left one, 1
  // the right one), null for an item that is not shown; the count.
  size_t GetCmpResultNodesFromItems(std::vector<NODE*>& out, int which,
                                    const std::vector<std::pair<int32_t, int32_t>>& items) const;
  // The side has a value row: its own, or one queued for or inserted there.
  bool IsSelectTextItemID(int side, uint64_t itemID) const;
  // Whether the result has a text to show on the side: its row, or one a
  // synchronisation puts there.
  static bool IsSelectText(const tagCmpResult& r, int side) {
    return !r.IsMissing(side) || IsSynchronized(r.m_cSync[side & 1]);
  }
  bool IsSelectTextItem(int side, uint64_t item) const { return IsSelectTextItemID(side, GetItemID(item)); }
  static bool IsSynchronized(char mark) { return mark == tagCmpResult::SyncQueued || mark == tagCmpResult::SyncApplied; }
  bool IsSynchronizedItemID(int side, uint64_t itemID) const;
  bool IsPendingVerifyItemID(int side, uint64_t itemID) const;
  bool IsSuccessfulUpdateItemID(int side, uint64_t itemID) const { return IsPendingVerifyItemID(side, itemID); }
  const SYNCITEM_UPDTYPE& GetUpdType(uint64_t itemID, int side) const;

  uint64_t GetItemCountBase() const;
  uint64_t GetItemCount() const;
  uint64_t GetFilteredRowCount() const override;
  bool HasData() const { return GetItemCountBase() != 0; }
  void ClearItemIDIndex(const std::vector<uint64_t>& itemIDs);
  // Clears the side's mark of every listed result.
  void ClearUpdateStatus(int side, const SYNCITEM_UPDTYPE& type, const std::vector<uint64_t>& itemIDs);
  // Fills lists[type id] with the results eligible for each requested type
  // (requested[type id]) towards the side; a type whose list stays empty is
  // switched off in requested.
  void GetEligibleUpdates(std::vector<uint64_t> lists[3], bool requested[3], int side);
  // The same with the switching off left to the caller: a sync script
  // written batch by batch keeps asking for every kind.
  void CollectSaveUpdatesItems(std::vector<uint64_t> lists[3], bool requested[3], int side, bool switchOffEmpty);
  void ReserveEligibleUpdates(std::vector<uint64_t> lists[3], const bool requested[3], int side);
  // The same for a synchronisation item: its enabled types, its own queues,
  // its target side; then the item adjusts its types.
  void GetEligibleUpdates(SYNCITEM_DATA& item);
  // The update settings in force for the item's target side (where-clause
  // key, limits, the three switches, the codes and the scripts), then the
  // eligible rows of that side into its queues.
  void GetEffectiveUpdateProperties(SYNCITEM_DATA& item);
  // The settings alone, the queues left as they are.
  void GetEffectiveUpdateSettings(SYNCITEM_DATA& item);
  // Rewrites the position (and, with setBuffer, the buffer) of every shown
  // result; only the Primary buffer has positions.
  void RebuildResultBufRef(uint8_t buffer, bool setBuffer);
  void RebuildResultBufRef(bool setBuffer) {
    RebuildResultBufRef(CMP_BUFFER::Primary, setBuffer);
    RebuildResultBufRef(CMP_BUFFER::Filter, setBuffer);
  }

  // The striped per-result lock of column recompares.
  void LockItemID(uint64_t itemID);
  void UnlockItemID(uint64_t itemID);
  static uint32_t GetItemStripe(uint64_t itemID) { return StripedCriticalSection<>::GetStripe(itemID); }
  const StripedCriticalSection<std::mutex>& GetItemLocks() const { return m_lockStripes; }

  // ---- counters ---------------------------------------------------------------
  int64_t GetRowNewCount(int side) const { return m_nRowNew[side & 1].load(); }
  int64_t GetRowSameDifCount(int kind) const { return m_nRowSameDif[kind & 1].load(); }
  int64_t GetRowCopyNewCount(int side) const { return m_nRowCopyNew[side & 1].load(); }
  int64_t GetRowCopySameDifCount(int kind) const { return m_nRowCopySameDif[kind & 1].load(); }
  int64_t GetRowEffectivelySameCount() const { return m_nRowEffSame.load(); }
  int64_t GetSelectTextCount(int side) const { return m_nSelectText[side & 1].load(); }
  uint16_t GetColSameDifCount(int kind) const { return static_cast<uint16_t>(m_nColSameDif[kind & 1].load()); }
  // Columns the column settings find on the side alone, and matched columns
  // they leave out of the comparison; -1 before the settings are compared,
  // 0 for a comparison without column settings.
  virtual int16_t GetColNewCount(int side) const { return (void)side, 0; }
  virtual int16_t GetColIgnoreCount() const { return 0; }
  uint64_t GetKeepRowLimitNew(int side) const { return m_nKeepLimitNew[side & 1].load(); }
  uint64_t GetKeepRowLimitSameDif(int kind) const { return m_nKeepLimitSameDif[kind & 1].load(); }
  void SetKeepRowLimits(uint64_t new0, uint64_t new1, uint64_t dif, uint64_t same);
  // Some results were kept from a run that stopped or failed.
  bool HasPartialResults() const { return m_bPartialResults; }
  bool IsPartialResults() const { return m_bPartialResults; }

  virtual void IncrementRowNewCount(int side);
  virtual void IncrementRowDifCount();
  // n rows matched equal at once (the join adds its rows a batch at a time;
  // IncrementRowSameCount of this class adds one).
  void AddRowSameCount(int64_t n) {
    m_nRowSameDif[1] += n;
    if (IsInline()) m_nRowCopySameDif[1] += n;
  }
  virtual void IncrementRowSameCount();
  virtual int16_t IncrementColSameDifCount(int kind) { return ++m_nColSameDif[kind & 1]; }
  virtual int16_t DecrementColSameDifCount(int kind) { return --m_nColSameDif[kind & 1]; }
  void ClearSelectTextCount();
  void UpdateSelectTextCount(uint64_t itemID);
  void RebuildSelectTextCount();

  uint64_t GetRowAllCount(uint64_t& available) const;
  uint64_t GetRowAllCount() const {
    uint64_t a;
    return GetRowAllCount(a);
  }
  uint64_t GetRowAllCountAvail() const {
    uint64_t a;
    GetRowAllCount(a);
    return a;
  }
  virtual uint64_t GetRowCountEx(int side, uint64_t& available) const;
  uint64_t GetRowNewCountAvail(int side) const;
  uint64_t GetRowSameDifCountAvail(int kind) const;
  uint64_t GetRowNewEffectiveCount(int side) const;
  uint64_t GetRowSameDifEffectiveCount(int kind) const;
  // The same over the kept rows of an inline comparison whose limit holds;
  // -1 otherwise.
  uint64_t GetRowNewEffectiveCountAvail(int side) const;
  uint64_t GetRowSameDifEffectiveCountAvail(int kind) const;
  // All rows while side 0's new rows are counted, else -1 (available -1 then).
  uint64_t GetRowAllEffectiveCount(uint64_t& available) const;
  // The rows of the side that are still held when an inline limit dropped some; -1 otherwise.
  uint64_t GetRowCountExAvail(int side) const {
    uint64_t a;
    GetRowCountEx(side, a);
    return a;
  }
  // Column pairs matched by the column settings; 0xFFFF before they are compared.
  virtual uint16_t GetResultSetColMatchedCount() const { return 0xFFFF; }
  // Whether rows are paired by a comparison key (a comparison without one is warned of).
  virtual bool IsComparisonKeyNecessary() const { return true; }
  // Rows of sides without a key are paired by their place: the user is told
  // so (a warning in the log) when the kind pairs rows by a key.
  void WarnNoComparisonKey() const;
  // Whether the side is read in batches (an inline comparison's own join).
  virtual bool IsInlineBatch(int side) const {
    (void)side;
    return false;
  }
  // The key's column pairs: the last comparison's once compared, else the effective key's.
  uint16_t GetColKeyCount() const;
  uint64_t GetRowDiscardNewCount(int side) const;
  uint64_t GetRowDiscardSameDifCount(int kind) const;
  uint64_t GetRowDiscardCount(int side) const;
  uint64_t GetRowDiscardCount() const;
  // An inline comparison that let rows go past its keep limits no longer
  // holds every row it compared.
  bool HasLostRows() const { return IsInline() && GetRowDiscardCount() != 0; }

  // The update notices as plain operations, with this item as the raiser.
  void OnFirstUpdate(CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {
    OnFirstUpdate(this, thread, side, type);
  }
  void OnRemoveLastUpdate(CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {
    OnRemoveLastUpdate(this, thread, side, type);
  }
  void OnFirstUpdateError(CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {
    OnFirstUpdateError(this, thread, side, type);
  }
  void OnClearUpdateError(CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {
    OnClearUpdateError(this, thread, side, type);
  }

  // ---- read locks -------------------------------------------------------------
  // The column-pair settings read lock within the time (ms): non-zero when
  // taken. A comparison without column-pair settings has none to take.
  virtual int32_t AcquireCpReadLocks(uint32_t timeoutMs) {
    (void)timeoutMs;
    return 1;
  }
  virtual void ReleaseCpReadLocks() {}

  // ---- state queries and command rules -------------------------------------
  bool IsActive() const override;
  bool IsMainRunning() const;
  // A retrieve holds the comparison for its whole run. One on the calling
  // thread (a view's on idle) holds it first and is put off, rather than
  // waited for, while a retrieve on a worker has it: the two would read and
  // free the same rows.
  std::unique_lock<CCmpLock> TryHoldForRetrieve() const {
    return std::unique_lock<CCmpLock>(m_lockClear, std::try_to_lock);
  }
  // Waits until the main comparison thread has ended (at once when none
  // runs or the caller is that thread); a worker that is told to stop stops
  // waiting.
  void WaitMainEnd();
  bool IsPaused() const override;
  bool IsComparing() const;
  bool IsSetNA() const override;
  bool IsPartiallySet() const { return (m_nRsOid[0] == -1) != (m_nRsOid[1] == -1); }
  bool IsSameDo() const { return m_nRsOid[0] == m_nRsOid[1] && !IsSetNA(); }
  bool IsEffectivelySet(const NODE* node) const override;
  bool IsReadOnly(int side) const;
  bool IsRetrieved() const { return m_bRetrieved; }
  bool IsCompared() const { return m_bCompared; }
  bool IsInline() const { return m_bInline; }
  bool IsRecompareColRunning() const;
  bool IsCountUniqueDifRunning() const;
  bool HasRowNewDif() const;
  bool HasNoRowNewDif() const;
  bool HasEffectiveRowNewDif() const;
  bool HasEffectiveNoRowNewDif() const;
  // Each SQL type against the other in both orders, every signed form.
  static bool IsComparable(int16_t typeA, int16_t typeB) { return COstrelCmpTable::IsComparable(typeA, typeB); }
  bool AllowContinue() const override;
  bool AllowSignalStop() const override;
  bool AllowClearComparison() const { return !IsActive() && IsRetrieved() && IsClearComparisonApplicable(); }
  bool AllowUpdatePropertiesEdit(int side) const { return m_bUpdPropsEditable[side & 1] && !IsSetActive(); }
  // A comparison with column settings may be refreshed: it has a node whose
  // kind retrieves and nothing runs on it (no comparison, no node being set,
  // no save of updates, no save-as, no script-as-XML).
  bool AllowRefresh() const;
  // A recompare may start: the rows a recompare would compare are all there
  // (an inline comparison that let rows go past its keep limits has lost
  // them), nothing binds the item, the key or the result-set key changed
  // since the last comparison, and no side scripts its rows.
  bool AllowRecompare() const;
  // The same, once its column settings hold columns.
  bool AllowRetrieve() const override;
  // The column settings comparison of this comparison; none for the settings
  // comparison itself and for kinds compared without column settings.
  virtual COstrelCmpSettings* GetSubjectSettings() const { return nullptr; }
  // The holder whose window owns the questions of a save of item data.
  IQVNotifyHolder* SaveItemDataGetNotify() { return this; }
  // Whether the comparison is locked because an evaluation period ended:
  // never, this program has none.
  virtual bool IsLockOnExpiredEvaluation() const { return false; }
  // The rows can be sorted: no node being set, no comparison and no save running.
  bool AllowSort() const { return !IsSetActive() && !IsMainRunning() && !IsSaveUpdatesRunning(); }
  // The result shown at the item can be taken off the side's queue.
  bool AllowUnsync(int side, uint64_t item) const;
  CQVThread* GetMainThread() const { return m_pThreadMain; }
  bool IsSaveUpdatesRunning() const { return m_pThreadSaveUpdates && m_pThreadSaveUpdates->IsRunning(); }
  // Switches off each type of the item that needs a where-clause key its
  // side cannot use (strict: only the key the last comparison used).
  void AdjustUpdTypes(SYNCITEM_DATA& item, bool strict) const;

  // 1 when cleared; 0 when CLEAR_TRY found another clear running.
  int32_t ClearComparison(uint32_t flags);

  // ---- identity ---------------------------------------------------------------
  const CMPTYPE& GetCmpType() const { return GetSyncID().GetCmpType(false); }
  int32_t GetCmprsnOid() const { return m_nCmprsnOid; }
  bool IsValidCmprsn() const { return m_nCmprsnOid != -1; }
  bool IsCmprsnSet() const { return IsValidCmprsn(); }
  int32_t GetRsOid(int side) const { return m_nRsOid[side & 1]; }
  void SetRsOid(int32_t rs0, int32_t rs1) {
    m_nRsOid[0] = rs0;
    m_nRsOid[1] = rs1;
  }
  int32_t GetSortSide() const { return m_nSortSide; }
  // The sort side (-1 none) and a copy of the sort list.
  void GetRowSort(int32_t& side, std::list<tagSortBy>& sortBy) const;

  // ---- the row sort and where it is kept (ostrelcmpsort.cpp) -----------------------
  // Posted when the sort changed.
  static constexpr uint32_t WM_SORT_CHANGED = 34138;
  std::list<tagSortBy> GetSortBy() const;
  bool HasRowSort() const;
  // The kind's sort is kept with the root's shared settings.
  bool IsSharedSettings() const;
  int32_t GetEffectiveSortCmprsnOid() const;
  int32_t GetEffectiveSortRsOid(int side) const;
  // The name of what a side selects from (its where clause or query), and
  // what that is called: empty without a node or when the kind names none.
  const char* GetSQLSelectItemName(int side, std::string& text) const;
  virtual const char* GetSQLSelectItemLabel(std::string& text) const {
    text.clear();
    return text.c_str();
  }
  // The select is shown with its own line breaks and spacing (a query's
  // text as written) rather than as flowing text.
  virtual bool IsPreformattedVirtualSQLSelect() const { return false; }
  // The schedule of the node's compare task, read again whenever a node is
  // set; enabled only for a comparison of two result sets.
  COstrelNodeSchedule& GetCmpSchedule();
  // The schedule of the node's compare task.
  COstrelNodeSchedule* GetCompareSchedule() { return &GetCmpSchedule(); }
  // A single comparison has no generate-sync-script schedule of its own.
  virtual IOstrelSchedule* GetGenSyncSchedule(int side) const { return nullptr; }
  // The stored sort columns (the root's shared ones under shared settings),
  // and the side they sort (-1 none), as the repository holds them.
  virtual void GetPropertiesSortBy(std::list<tagSortBy>& out) const;
  uint32_t GetPropertiesSortSide() const;
  // Replaces the sort (side -1: none) and sorts the results again: 1 nothing
  // to do, else the result of starting the sort thread.
  int32_t SetRowSort(int32_t side, const std::list<tagSortBy>& sortBy);
  // Store the side's sort columns, the sort side (-1 none) and one column's
  // direction: 0 (or the store's status), -1 not stored; memory is unchanged.
  int32_t UpdatePropertiesSortBy(int32_t side, const std::list<tagSortBy>& sortBy);
  int32_t UpdatePropertiesSortSide(int32_t side);
  int32_t UpdatePropertiesSortType(int32_t side, const std::string& column, bool ascending);
  IOstrelCmpFcd* GetCmpFcd() const;
  const DBMSTYPE& GetDBMSType(int side) const;

  // ---- own settings -------------------------------------------------------------
  // Two-flag forms: unset (no value here) and inherit (taken from above).
  int16_t GetPropertyBuffers(bool& unset, bool& inherit) const;
  int32_t GetPropertyBufferSize(bool& unset, bool& inherit) const;
  int64_t GetPropertyKeepRowLimitDif(bool& unset, bool& inherit) const;
  int64_t GetPropertyKeepRowLimitSame(bool& unset, bool& inherit) const;
  int64_t GetPropertyKeepRowLimitNew(int side, bool& unset, bool& inherit) const;
  int16_t GetPropertyTsPrecDecimals(bool& unset, bool& inherit) const;
  int64_t GetPropertyCommitInterval(int side, bool& unset, bool& inherit) const;
  int64_t GetPropertyErrorLimit(int side, bool& unset, bool& inherit) const;
  int64_t GetPropertyGenMaxRowPerInsert(int side, bool& unset, bool& inherit) const;
  uint16_t GetPropertyMaxWriteThreadCount(int side, bool& unset, bool& inherit) const;
  bool GetPropertyAllowUpdate(int side, bool& unset) const;
  bool GetPropertySyncItem(const SYNCITEM_UPDTYPE& type, int side, bool& unset) const;
  const INLINETYPE& GetPropertyInline() const;
  const DECIMALS_MATH& GetPropertyTsPrecDecimalsMath() const;
  const RTRIM& GetPropertySQLCharRTrim(int side) const;
  const RTRIM& GetPropertyUpdSQLCharRTrim(int side) const;
  const ORDER_BY_CLAUSE& GetPropertyOrderByClause(int side) const;
  // The side's custom order-by text; empty when none.
  std::string GetPropertyOrderByClauseText(int side) const;
  int64_t GetPropertyKeepRowLimitSameDif(int kind, bool& unset, bool& inherit) const {
    return kind == 1 ? GetPropertyKeepRowLimitSame(unset, inherit) : GetPropertyKeepRowLimitDif(unset, inherit);
  }
  // No bound on the write threads.
  uint16_t GetPropertyMaxWriteThreadCountAuto(int side) const {
    (void)side;
    return 0xFFFF;
  }
  // The side's own update codes (existing rows, FK constraint, identity
  // column, inline update mask): the text, empty when unset.
  const std::string& GetPropertySyncItemExistingRowsCD(std::string& text, int side, bool& unset, bool& inherit) const {
    return GetPropertyUpdCode(text, UpdCode::ExistingRows, side, unset, inherit);
  }
  const std::string& GetPropertySyncItemFKConstraintCD(std::string& text, int side, bool& unset, bool& inherit) const {
    return GetPropertyUpdCode(text, UpdCode::FKConstraint, side, unset, inherit);
  }
  // The foreign-key handling code in force for any node's side: its own
  // pair row's, or (while the rows inherit) that of the first ancestor
  // whose row does not; false (no code) when a row cannot be read, or a
  // comparison root or the top is reached still inheriting. The data object
  // must be attached to a repository connection.
  static bool GetEffectivePropertySyncItemFKConstraintCD(int side, const NODE* node, CDOstrelResultSetXRef& xref,
                                                         std::string& code);
  const std::string& GetPropertySyncItemIdentityColCD(std::string& text, int side, bool& unset, bool& inherit) const {
    return GetPropertyUpdCode(text, UpdCode::IdentityCol, side, unset, inherit);
  }
  const std::string& GetPropertyInlineUpdMaskCD(std::string& text, int side, bool& unset, bool& inherit) const {
    return GetPropertyUpdCode(text, UpdCode::InlineUpdMask, side, unset, inherit);
  }
  // The side's pre or post script; -1 none.
  int32_t GetPropertySyncItemScriptOid(const SYNCITEM_SCRIPTTYPE& type, int side, bool& unset) const;
  int32_t GetPropertySyncItemScriptOid(const SYNCITEM_SCRIPTTYPE& type, int side) const {
    bool unset;
    return GetPropertySyncItemScriptOid(type, side, unset);
  }
  bool GetPropertiesSharedSettings() const;
  bool GetPropertiesManyDifInd() const;
  bool GetPropertiesManySameInd() const;
  bool GetPropertiesManyNewInd(int side) const;

  // ---- inherited settings ------------------------------------------------------
  const INLINETYPE& GetInheritedPropertyInline() const;
  int64_t GetInheritedPropertyBufferSize() const;
  int16_t GetInheritedPropertyBuffers() const;
  int64_t GetInheritedPropertyKeepRowLimitDif() const { return GetInheritedPropertyKeepRowLimitSameDif(0); }
  int64_t GetInheritedPropertyKeepRowLimitSame() const { return GetInheritedPropertyKeepRowLimitSameDif(1); }
  // 0xFFFF when nothing above states it.
  uint16_t GetInheritedPropertyMaxWriteThreadCount(int side) const;
  // The side's write threads as they apply: inherited when the side says
  // so, else its own; 0xFFFF for no limit.
  uint16_t GetEffectivePropertyMaxWriteThreadCount(int side) const;
  // The same as the save-as frame reads a bound on the side's writers: 0
  // (automatic) for no limit, else the count.
  int16_t GetSaveAsMaxWriteThreadCount(int side) const {
    const uint16_t n = GetEffectivePropertyMaxWriteThreadCount(side);
    return n == 0xFFFF ? int16_t{0} : static_cast<int16_t>(n);
  }
  const std::string& GetInheritedPropertySyncItemExistingRowsCD(std::string& text, int side) const {
    return GetInheritedPropertyUpdCode(text, UpdCode::ExistingRows, side);
  }
  const std::string& GetInheritedPropertySyncItemFKConstraintCD(std::string& text, int side) const {
    return GetInheritedPropertyUpdCode(text, UpdCode::FKConstraint, side);
  }
  const std::string& GetInheritedPropertySyncItemIdentityColCD(std::string& text, int side) const {
    return GetInheritedPropertyUpdCode(text, UpdCode::IdentityCol, side);
  }
  const std::string& GetInheritedPropertyInlineUpdMaskCD(std::string& text, int side) const {
    return GetInheritedPropertyUpdCode(text, UpdCode::InlineUpdMask, side);
  }
  int64_t GetInheritedPropertyKeepRowLimitSameDif(int kind) const;
  int64_t GetInheritedPropertyKeepRowLimitNew(int side) const;
  int16_t GetInheritedPropertyTsPrecDecimals() const;
  const DECIMALS_MATH* GetInheritedPropertyTsPrecDecimalsMath() const;
  const RTRIM& GetInheritedPropertySQLCharRTrim(int side) const;
  const RTRIM& GetInheritedPropertyUpdSQLCharRTrim(int side) const;
  bool GetInheritedPropertyAllowUpdate(int side) const;
  int64_t GetInheritedPropertyCommitInterval(int side) const;
  int64_t GetInheritedPropertyErrorLimit(int side) const;
  bool GetInheritedPropertySyncItem(const SYNCITEM_UPDTYPE& type, int side) const;
  int64_t GetInheritedPropertyGenMaxRowPerInsert(int side) const;
  tagInheritUpdate GetInheritedUpdate(int side) const;

  // ---- settings in force ------------------------------------------------------
  const INLINETYPE& GetEffectivePropertyInline() const;
  int16_t GetEffectivePropertyBuffers() const;
  int64_t GetEffectivePropertyBufferSize() const;
  int64_t GetEffectivePropertyKeepRowLimitSameDif(int kind) const;
  int64_t GetEffectivePropertyKeepRowLimitDif() const { return GetEffectivePropertyKeepRowLimitSameDif(0); }
  int64_t GetEffectivePropertyKeepRowLimitSame() const { return GetEffectivePropertyKeepRowLimitSameDif(1); }
  // The side's inline update mask code in force (empty: the data source's default).
  const std::string& GetEffectivePropertyInlineUpdMaskCD(std::string& text, int side) const {
    return text = GetEffectiveUpdCode(UpdCode::InlineUpdMask, side);
  }
  int64_t GetEffectivePropertyKeepRowLimitNew(int side) const;
  int16_t GetEffectivePropertyTsPrecDecimals() const;
  const DECIMALS_MATH& GetEffectivePropertyTsPrecDecimalsMath() const;
  const RTRIM& GetEffectivePropertySQLCharRTrim(int side, bool& unset) const;
  const RTRIM& GetEffectivePropertyUpdSQLCharRTrim(int side, bool& unset) const;
  // The same, stored into the record (the mode and whether the own setting
  // is unset); the mode is returned.
  const RTRIM& GetEffectivePropertySQLCharRTrim(tagSQLChar& out, int side) const;
  const RTRIM& GetEffectivePropertyUpdSQLCharRTrim(tagSQLChar& out, int side) const;
  virtual bool GetEffectivePropertyAllowUpdate(int side) const;
  // With no value here or above: the side's DBMS default.
  int64_t GetEffectivePropertyCommitInterval(int side) const;
  int64_t GetNominalPropertyCommitInterval(int side) const;
  int64_t GetEffectivePropertyErrorLimit(int side) const;
  bool GetEffectivePropertySyncItem(const SYNCITEM_UPDTYPE& type, int side) const;
  int64_t GetEffectivePropertyGenMaxRowPerInsert(int side) const;
  bool IsEffectivePropertyInline() const;

  // The applicability predicates of the setting groups.
  virtual bool IsInlineApplicable() const { return GetSyncID().IsInlineApplicable(); }
  virtual bool IsSQLCharApplicable() const { return GetSyncID().IsSQLCharApplicable(); }
  virtual bool IsTsPrecApplicable() const { return GetSyncID().IsTsPrecApplicable(); }
  virtual bool IsInlineInheritApplicable() const { return GetSyncID().IsInlineInheritApplicable(); }
  virtual bool IsTsPrecInheritApplicable() const { return GetSyncID().IsTsPrecInheritApplicable(); }
  virtual bool IsInlinePropertyApplicable() const { return GetSyncID().IsInlinePropertyApplicable(); }
  virtual bool IsSQLCharRTrimPropertyApplicable() const;
  virtual bool IsTSPrecPropertyApplicable() const { return IsSQLCharRTrimPropertyApplicable(); }
  virtual bool IsSQLCharRTrimInheritApplicable() const;
  virtual bool IsUpdSQLCharRTrimPropertyApplicable(int side) const;
  virtual bool IsUpdSQLCharRTrimInheritApplicable() const;
  virtual bool IsUpdatePropertyApplicable(int side) const;
  // Whether the side's update properties mean anything for this kind at all
  // (shown), whether or not the side can be written now (read-only, or the
  // same result set on both sides).
  virtual bool IsUpdatePropertyApplicableEx(int side) const;
  virtual bool IsGenScriptPropertyApplicable(int side) const;
  virtual bool IsUpdateInheritApplicable() const;
  virtual bool IsGenScriptInheritApplicable() const { return IsUpdateInheritApplicable(); }
  virtual bool IsSharedSettingsApplicable() const { return false; }
  virtual bool GetSharedSettingsDflt() const { return false; }
  virtual bool IsManyNewIndApplicable(int side) const { return false; }
  virtual bool GetManyNewIndDflt(int side) const { return false; }
  virtual bool IsManyDifIndApplicable() const { return false; }
  virtual bool GetManyDifIndDflt() const { return false; }
  virtual bool IsManySameIndApplicable() const { return false; }
  virtual bool GetManySameIndDflt() const { return false; }
  virtual bool IsClearComparisonApplicable() const { return false; }
  // Clears the column settings comparison's results (the stored settings
  // stay); nothing for a comparison without one.
  virtual void ClearSettings() {}

  // Re-apply a changed setting to the results; 1 when there is nothing to do.
  virtual int32_t ApplySQLCharRTrimChange(int side) { return 1; }
  virtual int32_t ApplyUpdSQLCharRTrimChange(int side) { return 1; }
  virtual int32_t ApplyTsPrecChange() { return 1; }

  // ---- keys and names -----------------------------------------------------------
  // The key the next comparison would use; the derived controller computes it.
  virtual size_t GetEffectiveKey(std::vector<tagColPair>& key) const { return key.clear(), 0; }
  const std::vector<tagColPair>& GetComparisonKey() const { return m_vKey; }
  // "Key n of m" for a key column of the side; empty for any other column.
  const char* GetKeyInfo(std::string& text, int side, uint32_t column) const;
  // The file name of one saved value; null (and an empty text) when none
  // can be made, or when the name made would not be a safe single file name.
  virtual const char* GetSaveAsFileNameFromID(int side, uint64_t itemID, uint32_t column, std::string& text,
                                              uint32_t flags) const;
  // The file name (no folder, no extension) of the side's updates of that
  // kind in a sync script; empty here, a data comparison names them.
  virtual const char* GetSaveUpdatesAsFileName(std::string& name, const UPDTYPE& kind, int side) const {
    (void)kind, (void)side;
    name.clear();
    return name.c_str();
  }

  // ---- writers (0 stored, 1 no row affected, -1 not stored) -----------------------
  int32_t UpdatePropertyInline(const char* code);
  int32_t UpdatePropertyBuffers(int16_t buffers, bool inherit);
  int32_t UpdatePropertyBufferSize(int32_t size, bool inherit);
  int32_t UpdatePropertyKeepRowLimitDif(uint64_t limit, bool inherit);
  int32_t UpdatePropertyKeepRowLimitSame(uint64_t limit, bool inherit);
  int32_t UpdatePropertyKeepRowLimitSameDif(int kind, uint64_t limit, bool inherit) {
    return kind == 1 ? UpdatePropertyKeepRowLimitSame(limit, inherit) : UpdatePropertyKeepRowLimitDif(limit, inherit);
  }
  int32_t UpdatePropertyKeepRowLimitNew(int side, uint64_t limit, bool inherit);
  int32_t UpdatePropertyTsPrecDecimals(int16_t decimals, bool inherit);
  int32_t UpdatePropertyTsPrecDecimalsMath(const char* code);
  int32_t UpdatePropertySQLCharRTrim(int side, const char* code);
  int32_t UpdatePropertyUpdSQLCharRTrim(int side, const char* code);
  int32_t UpdatePropertyOrderByClause(int side, const char* code);
  int32_t UpdatePropertyOrderByClauseText(int side, const char* text);
  int32_t UpdatePropertyAllowUpdate(int side, bool allow, bool inherit);
  int32_t UpdatePropertiesUpdWclKeyCD(int side, const char* code);
  // The side's stored where-clause key code of updates and deletes, without
  // the padding of the column; empty when none is set.
  std::string GetPropertiesUpdWclKeyCD(int side) const;
  int32_t UpdatePropertyCommitInterval(int side, uint64_t interval, bool inherit);
  int32_t UpdatePropertyErrorLimit(int side, uint64_t limit, bool inherit);
  int32_t UpdatePropertySyncItem(const SYNCITEM_UPDTYPE& type, int side, bool on, bool inherit);
  int32_t UpdatePropertySyncItemExistingRowsCD(int side, const char* code, bool inherit);
  int32_t UpdatePropertySyncItemFKConstraintCD(int side, const char* code, bool inherit);
  int32_t UpdatePropertySyncItemIdentityColCD(int side, const char* code, bool inherit);
  int32_t UpdatePropertyInlineUpdMaskCD(int side, const char* code, bool inherit);
  int32_t UpdatePropertySyncItemScriptOid(const SYNCITEM_SCRIPTTYPE& type, int side, int32_t scriptOid);
  int32_t UpdatePropertyGenMaxRowPerInsert(int side, uint64_t count, bool inherit);
  int32_t UpdatePropertyMaxWriteThreadCount(int side, int16_t count, bool inherit);
  int32_t UpdatePropertiesSharedSettings(bool on);
  int32_t UpdatePropertiesManyNewInd(int side, bool on);
  int32_t UpdatePropertiesManyDifInd(bool on);
  int32_t UpdatePropertiesManySameInd(bool on);
  int32_t UpdatePropertiesManySameDifInd(int kind, bool on) {
    return kind == 1 ? UpdatePropertiesManySameInd(on) : UpdatePropertiesManyDifInd(on);
  }

  // Reads the comparison-type row, adding one with the kind's defaults when
  // there is none: 0, 4096 stopped, -1 failed (duplicate rows included).
  int32_t SetCmparisonCmpTypeInfo(CDOstrelComparisonCmpType& store, const CMPTYPE& type, int32_t cmprsnOid,
                                  CQVTr* tr, bool noSharedDefault);

  // ---- loading inherited values --------------------------------------------------
  // Update and script-generation values of both sides from the ancestors'
  // cross-reference rows: 0, or -1 when the repository cannot be read.
  int32_t GetInheritedProperties(tagInheritUpdate upd[2], tagInheritGenScript gen[2]);
  // A handler of an ancestor's comparison row (first: the top of the path).
  using RowHandler = void (COstrelCmpBase::*)(const TDOstrelComparison::tagBUF& row, bool first);
  int32_t SetCmprsnInheritedProperties(const std::vector<RowHandler>& handlers);
  void SetInheritedInlinePropertiesFromRow(const TDOstrelComparison::tagBUF& row, bool first);
  void SetInheritedSQLCharPropertiesFromRow0(const TDOstrelComparison::tagBUF& row, bool first) {
    SetInheritedSQLCharPropertiesFromRow(0, row, first);
  }
  void SetInheritedSQLCharPropertiesFromRow1(const TDOstrelComparison::tagBUF& row, bool first) {
    SetInheritedSQLCharPropertiesFromRow(1, row, first);
  }
  void SetInheritedUpdSQLCharPropertiesFromRow0(const TDOstrelComparison::tagBUF& row, bool first) {
    SetInheritedUpdSQLCharPropertiesFromRow(0, row, first);
  }
  void SetInheritedUpdSQLCharPropertiesFromRow1(const TDOstrelComparison::tagBUF& row, bool first) {
    SetInheritedUpdSQLCharPropertiesFromRow(1, row, first);
  }
  void SetInheritedTSPrecPropertiesFromRow(const TDOstrelComparison::tagBUF& row, bool first);
  int32_t SetInheritedInlineProperties();
  int32_t SetInheritedSQLCharProperties(int side);
  int32_t SetInheritedUpdSQLCharProperties(int side);
  int32_t SetInheritedTSPrecProperties();
  int32_t SetInheritedUpdateProperties();
  int32_t SetInheritedGenScriptProperties();
  // Either or both of the above from one read of the ancestors' rows.
  int32_t LoadInheritedProperties(bool update, bool genScript);

  // ---- reloads ------------------------------------------------------------------
  void OnSetNode(NODE* node, bool flag) override;
  int32_t OnCmprsnChanging();
  int32_t OnRepositoryConnect() override;
  int32_t Refresh(uint32_t flags);
  // On the user-interface thread: as the item's set-node thread (-1 while
  // one runs); on a worker: Reset, Set again and, with flag 0x1, retrieve.
  virtual int32_t RefreshSettings(uint32_t flags);
  int32_t RefreshSettingsThread(uint32_t flags);
  void OnInlineParentPropertyChange() override;
  void OnSQLCharRTrimParentPropertyChange(int side) override;
  void OnUpdSQLCharRTrimParentPropertyChange(int side) override;
  void OnTSPrecParentPropertyChange() override;
  void OnUpdateParentPropertyChange(uint32_t flags) override;
  // Another item changed a setting this comparison shares: the comparison
  // row is read again and the owner window told with the message.
  void RefreshCmprsnProperties(COstrelBase* item, uint32_t message, uintptr_t wParam, intptr_t lParam);
  void RefreshInlineProperties(COstrelBase* item) override {
    RefreshCmprsnProperties(item, WM_INLINE_REFRESHED, 0, 0);
  }
  void RefreshSQLCharRTrimProperty(int side, COstrelBase* item) override {
    RefreshCmprsnProperties(item, WM_SQLCHAR_REFRESHED, uintptr_t(side), 0);
  }
  void RefreshUpdSQLCharRTrimProperty(int side, COstrelBase* item) override {
    RefreshCmprsnProperties(item, WM_UPDSQLCHAR_REFRESHED, uintptr_t(side), 0);
  }
  void RefreshTSPrecProperties(COstrelBase* item) override { RefreshCmprsnProperties(item, WM_TSPREC_REFRESHED, 0, 0); }
  void LockUpdatePropertiesEdit(const SYNCITEM_DATA& item) { m_bUpdPropsEditable[item.GetTargetSide() & 1] = false; }
  void ReleaseUpdatePropertiesEdit(const SYNCITEM_DATA& item) { m_bUpdPropsEditable[item.GetTargetSide() & 1] = true; }
  // A code of a side in force: existing rows, FK constraint, identity column
  // or inline update mask.
  std::string GetEffectiveUpdCode(UpdCode which, int side) const;
  // The side's own code, and the one above it.
  const std::string& GetPropertyUpdCode(std::string& text, UpdCode which, int side, bool& unset, bool& inherit) const;
  const std::string& GetInheritedPropertyUpdCode(std::string& text, UpdCode which, int side) const;
  void OnDoChanged();

  // ---- synchronisation bookkeeping --------------------------------------------
  // Each needs the side's mark 'R'; it becomes 'U', or 0 with clear.
  void RollbackDelete(uint64_t itemID, int side, CQVThread* thread, bool clear);
  void RollbackInsert(uint64_t itemID, int side, CQVThread* thread, bool clear);
  void RollbackUpdate(uint64_t itemID, int side, CQVThread* thread, bool clear, int16_t columns);
  // A written row's outcome: the side's mark becomes 'R' (success) or 'E',
  // and a success moves the counters as the write changed them (the inverse
  // of the Rollback calls above); columns: the pairs an update made equal.
  void SetItemIDSyncResult(uint64_t itemID, int side, CQVThread* thread, bool success, bool clear, int16_t columns);

  // ---- what the derived controller supplies ------------------------------------
  // Rows held in the side's row store.
  virtual uint64_t GetRowCount(int side) const = 0;
  virtual uint64_t GetPendingDeleteCount(int side) const = 0;
  virtual uint64_t GetPendingInsertCount(int side) const = 0;
  // Updates queued on both sides.
  virtual uint64_t GetPendingUpdateCount() const = 0;
  virtual size_t GetUpdateListCols(int side, std::vector<uint32_t>& cols) const = 0;
  virtual bool IsUpdateListItemID(uint64_t itemID, int side, const std::vector<uint32_t>& cols) const = 0;
  virtual const char* GetKeyStringFromID(int side, uint64_t itemID, std::string& text, const char* sep) const = 0;
  virtual const char* GetDataObjectColName(int side, uint32_t column, std::string& name) const = 0;
  virtual int32_t Retrieve(NODE* node, uint32_t flags) = 0;
  virtual bool IsRecomparePending() const { return false; }
  // Character columns in the comparison key.
  virtual size_t GetCharComparisonKeyCount() const { return 0; }
  virtual bool IsScriptAsXMLRunning(int side) const { return false; }
  virtual bool IsSaveAsRunning() const;
  virtual int32_t GetDoRsOid(int side) const { return m_nDoRsOid[side & 1]; }
  // The result set whose column settings the side uses: the kind's shared
  // one under shared settings (none where the side has no result set),
  // else the comparison's own.
  virtual int32_t GetEffectiveSettingsRsOid(int side) const;
  void Reset() { Set(nullptr, 0); }

  // ---- owner events of save, sync-script and script-as runs (ostrelcmpevents.cpp) -------------
  // To the owner window: attached after a comparison (posted); a
  // script-as-XML run began, and its thread ended (wParam the result,
  // lParam the script-as object).
  static constexpr uint32_t WM_PARENT_SET = 34190;
  // Rows are queued for synchronisation from a list, on the window's thread:
  // the owner window hears when it begins and when it ends.
  static constexpr uint32_t WM_SYNC_ITEMS_BEGIN = 34204;
  static constexpr uint32_t WM_SYNC_ITEMS_ENDING = 34205;
  void OnSyncItemsBegin();
  void OnSyncItemsEnding();
  static constexpr uint32_t WM_SCRIPTASXML_BEGIN = 34259;
  static constexpr uint32_t WM_SCRIPTASXML_END = 34261;
  // The owner hears of a save or a sync-script run that did nothing: begin
  // and ending at once, only when the run was asked for (data or options).
  void NotifyParentSaveNoGo(NODE* node, CQVThread* thread, int32_t rc, const SYNCITEM_DATA* data);
  void NotifyParentSaveUpdatesAsNoGo(NODE* node, CQVThread* thread, int32_t rc, const SAVEUPDATES_AS* options);
  void NotifyParentSaveUpdatesAsBegin(CQVThread* thread, const SAVEUPDATES_AS* options);
  void NotifyParentSaveUpdatesAsEnding(CQVThread* thread, int32_t rc, const SAVEUPDATES_AS* options);
  // On a side's script-as-XML worker: its elapsed time and the item's, the
  // status, and the window told (the end once the worker has exited).
  void OnScriptAsXMLThreadBegin(int side);
  void OnScriptAsXMLThreadEnd(int32_t rc, intptr_t unused, COstrelScriptAs* scriptAs);
  virtual CQVThread* GetThreadScriptAsXML(int side) const {
    (void)side;
    return nullptr;
  }
  virtual int32_t GetPercentDoneScriptAsXML() const { return -2; }
  // A window attached after the comparison ran shows its results.
  void OnSetParentWindow() override;
  // The save-as object whose thread works on this comparison's results (not
  // owned): what IsSaveAsRunning and the waits before a comparison see.
  void SetSaveAs(IOstrelSaveAsRun* saveAs) { m_pSaveAs = saveAs; }
  IOstrelSaveAsRun* GetSaveAs() const { return m_pSaveAs; }
  // Before a comparison of the node again: the count and recompare threads,
  // then the save, save-as, script-as-XML, sort and filter threads that run.
  void WaitThreadsForSynchronize();
  // Whether the present results can serve the run, or it needs a fresh
  // comparison (an inline comparison keeps only part of its rows).
  bool IsRetrieveRequired(const SAVEUPDATES_AS_RUN& options) const;
  bool IsRetrieveRequired(const SYNCITEM_DATA& data) const;
  // A sync script that needs a fresh inline comparison is written one file
  // per update type.
  bool IsForceMultipleFiles(const SAVEUPDATES_AS_RUN& options) const;
  // Writes the sync script the options ask for from the present results:
  // the writer's result; 0 when this comparison writes none.
  virtual int32_t GenerateSyncScriptEx(SAVEUPDATES_AS_RUN& options) {
    (void)options;
    return 0;
  }
  // The columns a written row is found by on the side for the key choice.
  virtual size_t GetSaveAsSQLWhereClauseCols(std::vector<uint32_t>& out, int side, const UPD_WCL_KEY& key) const;
  // Whether the key choice can address the side's rows (strict: only the
  // key the last comparison used counts once compared).
  bool IsUpdatesWclKeyAvailable(const UPD_WCL_KEY& key, int side, bool strict) const;
  bool IsUpdatesWclKeyAvailable(int side, bool strict) const;
  bool HasComparisonKey() const { return !m_vKey.empty(); }
  size_t GetComparisonKeyColumnCount() const { return m_vKey.size(); }
  // Some result was written to a side (marked applied).
  bool IsSomeUpdated() const;
  bool HasEffectiveKey() const {
    std::vector<tagColPair> key;
    return GetEffectiveKey(key) != 0;
  }
  // The side's primary key (every column of it in the side's result set),
  // its result-set key, and their columns; none without settings.
  // The side's table has a primary key (all of it selected or not).
  virtual bool HasPrimaryKey(int side) const {
    (void)side;
    return false;
  }
  virtual bool IsPrimaryKeyAvailable(int side) const {
    (void)side;
    return false;
  }
  // The side's column of that name is always generated by the server (no
  // written value); none for a comparison without result-set rows.
  virtual bool IsGeneratedAlwaysIdentity(int side, const char* columnName) const {
    (void)side, (void)columnName;
    return false;
  }
  virtual bool HasRsKey(int side) const {
    (void)side;
    return false;
  }
  virtual size_t GetRsKeyCols(std::vector<uint32_t>& out, int side) const {
    (void)side;
    out.clear();
    return 0;
  }

  // ---- the status line (ostrelcmpevents.cpp) ---------------------------------------------------
  // The caption of a running save-as or of the comparison's own thread;
  // else the row stores' statuses; else the item's status, where an idle
  // comparison that kept part of a stopped run says "Partial results".
  const char* GetStatusCaption(std::string& out) const override;
  // The statuses of the two row stores: empty when both are idle, one label
  // when only one is busy or both show the same, else "left / right".
  const char* GetDoStatusCaption(std::string& out) const;
  // A side's row-store status; None without a row store.
  virtual const DO_STATUS& GetDoStatus(int side) const {
    (void)side;
    return DO_STATUS::None;
  }

  // ---- progress (ostrelcmpevents.cpp) ---------------------------------------------------------
  // Percent done of the running column recompares: -2 when none runs.
  int32_t GetPercentDoneRecompareCol() const;
  // Of the row-filter thread: -2 when it does not run.
  int32_t GetPercentDoneFiltering() const;
  // Of the save-as run: -2 when none runs.
  int32_t GetPercentDoneSavingAs() const;

  // ---- notices (forwarded to the owner) ------------------------------------------
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override;
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override;
  void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) override;
  void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) override;
  void OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;

  // The stores, for the derived controller and the property views.
  CDOstrelComparison& GetComparisonDo() { return m_doCmprsn; }
  CDOstrelResultSetXRef& GetXRefDo() { return m_doXRef; }
  CDOstrelComparisonCmpType& GetCmpTypeDo() { return m_doCmpType; }

 protected:
  // ---- for the derived controller --------------------------------------------------
  // Makes an empty result array and index with room for n results; an
  // array kept by ResetData keeps its storage.
  void ReserveResults(uint64_t n);
  // ---- the row filter pass (cmpfilter.cpp) ----------------------------------------------
  // Shows the results pass() lets through, in result order, in out (the
  // visible index when null) and holds back all others; with
  // FILTER_COLLECT_ONLY it only collects them. Up to limit results (-1: all);
  // on the interface thread (no thread) an unfiltered pass shows only the
  // first 100. 0, FILTER_STOPPED when stopped, -1 on failure.
  // emptied() is called once the list has been emptied.
  int32_t RunFilterPass(const std::function<bool(uint64_t)>& pass, bool filtered, std::vector<uint64_t>* out,
                        int64_t limit, CQVThread* thread, uint32_t flags,
                        const std::function<void()>& emptied = {});
  // The filter's outcome for one result: a passing result is appended to
  // the visible list and (unless only counted) shown at its place there; one
  // that does not pass is held back.
  void UpdateFilterResult(uint64_t index, std::vector<uint64_t>& visible, bool passes, bool countOnly);
  // The visible index: a copy, an exchange with a sorted copy, and the
  // inversion that shows the held back results and holds back the shown.
  std::vector<uint64_t> CopyVisibleIndex() const;
  void SwapVisibleIndex(std::vector<uint64_t>& other);
  void InvertVisibleResults();
  // Cores the pass may spread over.
  virtual uint32_t GetFilterCoreCount() const;
  // The most answers a filter helper may reserve room for.
  virtual uint64_t GetFilterReserveLimit() const { return NONE64 / 2; }
  // The interface thread gave up waiting and stops the filter helpers.
  virtual void OnFilterHelpersStopping() {}
  // How long the interface thread waits for filter helpers before stopping them.
  uint32_t m_nFilterWaitMs = 3000;
  // Appends a result, shown (Primary) or held back (Filter); its item ID.
  uint64_t AppendResult(const tagCmpResult& result, bool visible);
  // Room for need results and as many visible entries, with a margin of 1 %
  // but at least 1000 when it grows: false when the memory cannot be had.
  bool GrowResults(uint64_t need);
  // Appends held-back results to the end of the visible index, in order.
  void ShowResults(const std::vector<uint64_t>& itemIDs);
  tagCmpResult* GetCmpResultW(uint64_t itemID);
  // Frees the results and the index.
  void FreeResults();
  // Destroys every result and empties the index; their storage goes too
  // with freeStorage, else it stays for the next comparison.
  void ResetResults(bool freeStorage);
  // Reorders the results (item IDs follow their new places) and lists the
  // shown ones in that order.
  void SortResults(const std::function<bool(const tagCmpResult&, const tagCmpResult&)>& less);
  // Results the array has room for without growing.
  uint64_t GetResultCapacity() const;
  // Every row and column counter back to "not counted", as before any comparison.
  void ResetCounters();
  // Erases a result: item IDs above it move down by one, in the results
  // and in the visible index, which closes its gap.
  void EraseResult(uint64_t itemID);
  // Erases every result drop answers true for in one pass, keeping the order
  // of the rest; the visible index follows. The number erased.
  uint64_t EraseResultsIf(const std::function<bool(const tagCmpResult&)>& drop);
  void AddRowEffectivelySame(int64_t delta) { m_nRowEffSame += delta; }
  // Moves a count between different (kind 0) and same (kind 1) rows; an
  // inline comparison's kept counters move with it.
  void AddRowSameDifCount(int kind, int64_t delta) {
    m_nRowSameDif[kind & 1] += delta;
    if (IsInline()) m_nRowCopySameDif[kind & 1] += delta;
  }
  // Moves the count of the side's new rows; an inline comparison's kept counter moves with it.
  void AddRowNewCount(int side, int64_t delta) {
    m_nRowNew[side & 1] += delta;
    if (IsInline()) m_nRowCopyNew[side & 1] += delta;
  }
  void AddSelectTextCount(int side, int64_t delta) { m_nSelectText[side & 1] += delta; }
  // Sets the counters for a comparison run that compares colPairs pairs.
  void StartCounters(bool isInline, int16_t colPairs);
  void SetRetrieved(bool v) { m_bRetrieved = v; }
  void SetCompared(bool v) { m_bCompared = v; }
  void SetInline(bool v) { m_bInline = v; }
  // ---- an inline run (ostrelcmpinline.cpp) --------------------------------------------
  // Adds one batch's row totals; a kind leaving 0 tells the owner.
  void AddInlineRowCounts(const int64_t news[2], int64_t dif, int64_t same);
  // Rows kept so far of a kind: 0 new left, 1 new right, 2 different, 3 same.
  void AddInlineKeptCount(int kind, int64_t n);
  void SetPartialResults(bool v) { m_bPartialResults = v; }
  // Compares under the char-trim and timestamp settings another controller captured.
  void CopyCapturedSettings(const COstrelCmpBase& from) {
    m_sqlChar[0] = from.m_sqlChar[0];
    m_sqlChar[1] = from.m_sqlChar[1];
    m_tsPrec = from.m_tsPrec;
  }
  void SetComparisonKey(std::vector<tagColPair> key) { m_vKey = std::move(key); }
  // Captures the settings in force for a run.
  void CaptureSQLChar(int side);
  void CaptureTsPrec();
  const tagSQLChar& GetSQLChar(int side) const { return m_sqlChar[side & 1]; }
  const tagTsPrec& GetTsPrec() const { return m_tsPrec; }
  void SetDoRsOid(int side, int32_t rsOid) { m_nDoRsOid[side & 1] = rsOid; }
  // The running column-recompare and unique-difference threads, by a key of
  // the derived controller's choosing (a column pair). A thread adds itself
  // before it runs and removes itself in its exit handler; the Wait forms
  // (optionally stopping them first) wait for every running one and then
  // delete the thread objects, which no longer delete themselves.
  void AddRecompareThread(uint64_t key, CQVThread* thread);
  void RemoveRecompareThread(uint64_t key);
  void WaitRecompareThreads(bool stop);
  void AddCountUniqueDifThread(uint64_t key, CQVThread* thread);
  void RemoveCountUniqueDifThread(uint64_t key);
  void WaitCountUniqueDifThreads(bool stop);
  // The running thread registered for key: its automatic deletion switched
  // off (the caller deletes it) and told to stop without waiting; null none.
  // Take also removes the entry.
  CQVThread* SupersedeRecompareThread(uint64_t key);
  CQVThread* TakeRecompareThread(uint64_t key);
  CQVThread* TakeCountUniqueDifThread(uint64_t key);
  // Removes key's entry only while it still names thread.
  void RemoveRecompareThreadIf(uint64_t key, CQVThread* thread);
  void StopRecompareThreadsWait() { WaitRecompareThreads(true); }
  void StopCountUniqueDifThreadsWait() { WaitCountUniqueDifThreads(true); }
  // The clear lock, held for a whole retrieve so that a clear waits for it.
  CCmpLock& GetClearLock() const { return m_lockClear; }
  CQVThread* m_pThreadMain = nullptr;
  CQVThread* m_pThreadSaveUpdates = nullptr;
  mutable CCmpLock m_lockMain{CCmpLock::Main};

 private:
  struct tagRefreshParam;
  static uint32_t RefreshSettingsThreadProc(void* param);
  // A node whose kind retrieves, and nothing running that a refresh would disturb.
  bool IsIdleForRefresh() const;
  // The cross-reference row of a side; null without one.
  const TDOstrelResultSetXRef::tagBUF* XRefRow(int side) const;
  TDOstrelResultSetXRef::tagBUF* XRefRowW(int side);
  const TDOstrelComparison::tagBUF* CmprsnRow() const;
  // One reader for the trim modes of the comparison row: None without a row
  // or when the side's column is NULL, else the mode of the column's code.
  using RTrimNullTest = bool (*)(const TDOstrelComparison::tagBUF& row, int side);
  using RTrimCode = const char* (*)(const TDOstrelComparison::tagBUF& row, int side);
  const RTRIM& GetPropertyRTrim(int side, RTrimNullTest isNull, RTrimCode code) const;
  const TDOstrelComparisonCmpType::tagBUF* CmpTypeRow() const;
  void SetInheritedSQLCharPropertiesFromRow(int side, const TDOstrelComparison::tagBUF& row, bool first);
  void SetInheritedUpdSQLCharPropertiesFromRow(int side, const TDOstrelComparison::tagBUF& row, bool first);
  // Writes one row of a store: 0 one row written, 1 none, -1 otherwise.
  template <class DO>
  int32_t UpdateProperties(DO& store, typename DO::tagBUF* row, int stmt, CQVTr* tr);
  // Changes one row through change(row), writes it with the statement and,
  // when that did not store it, puts the row back as it was.
  template <class DO, class F>
  int32_t WriteRow(DO& store, typename DO::tagBUF* row, int stmt, F change);
  int32_t WriteCmprsn(int stmt, const std::function<void(TDOstrelComparison::tagBUF&)>& change);
  int32_t WriteXRef(int side, int stmt, const std::function<void(TDOstrelResultSetXRef::tagBUF&)>& change);
  int32_t WriteCmpType(int stmt, const std::function<void(TDOstrelComparisonCmpType::tagBUF&)>& change);
  int32_t UpdatePropertyRTrim(int side, const char* code, bool update);
  void ClearInheritedInline();
  void ForwardToOwner(const std::function<void(COstrel*)>& f);
  static void WaitThreadMap(std::map<uint64_t, CQVThread*>& map, CCmpLock& lock, bool stop);
  int16_t IncrementAtomic16(std::atomic<int16_t>& a) { return ++a; }

  std::unique_ptr<std::vector<tagCmpResult>> m_pResults;
  std::unique_ptr<std::vector<uint64_t>> m_pIndex;

  std::atomic<int64_t> m_nRowNew[2];
  std::atomic<int64_t> m_nRowSameDif[2];
  std::atomic<int64_t> m_nRowEffSame{0};
  std::atomic<int64_t> m_nSelectText[2];
  std::atomic<int64_t> m_nRowCopyNew[2];
  std::atomic<int64_t> m_nRowCopySameDif[2];
  std::atomic<uint64_t> m_nKeepLimitNew[2];
  std::atomic<uint64_t> m_nKeepLimitSameDif[2];
  std::atomic<int16_t> m_nColSameDif[2];

  bool m_bRetrieved = false;
  bool m_bCompared = false;
  bool m_bPartialResults = false;
  bool m_bInline = false;
  int32_t m_nSortSide = -1;
  std::list<tagSortBy> m_listSortBy;
  mutable std::mutex m_lockSortBy;  // the sort list against a sort thread's copy
  tagSQLChar m_sqlChar[2];
  tagTsPrec m_tsPrec;
  int32_t m_nCmprsnOid = -1;
  int32_t m_nRsOid[2] = {-1, -1};
  int32_t m_nDoRsOid[2] = {-1, -1};
  std::vector<tagColPair> m_vKey;
  bool m_bUpdPropsEditable[2] = {true, true};

  tagInheritInline m_inhInline;
  tagInheritTsPrec m_inhTsPrec;
  tagInheritUpdate m_inhUpdate[2];
  tagInheritGenScript m_inhGenScript[2];
  tagIndCode m_inhSQLChar[2];
  tagIndCode m_inhUpdSQLChar[2];

  CDOstrelComparison m_doCmprsn;
  CDOstrelResultSetXRef m_doXRef;
  CDOstrelComparisonCmpType m_doCmpType;
  CDOstrelComparisonSort m_doSort;
  IOstrelSaveAsRun* m_pSaveAs = nullptr;
  std::unique_ptr<COstrelNodeSchedule> m_pCmpSchedule;

  // The locks, by their rank (see cmplock.h).
  mutable CCmpLock m_lockClear{CCmpLock::Clear};
  mutable CCmpLock m_lockResults{CCmpLock::Results};
  mutable CCmpLock m_lockRecompareMap{CCmpLock::RecompareMap};
  mutable CCmpLock m_lockUniqueDifMap{CCmpLock::UniqueDifMap};
  mutable CCmpLock m_lockCapture[2] = {CCmpLock(CCmpLock::CaptureRTrim0), CCmpLock(CCmpLock::CaptureRTrim1)};
  mutable CCmpLock m_lockTsPrec{CCmpLock::CaptureTsPrec};
  mutable CCmpLock m_lockCmprsnRow{CCmpLock::CmprsnRow};
  mutable CCmpLock m_lockUpdProps{CCmpLock::UpdProps};
  mutable CCmpLock m_lockGenScript{CCmpLock::GenScript};
  StripedCriticalSection<std::mutex> m_lockStripes;
  std::map<uint64_t, CQVThread*> m_mapRecompare;
  std::map<uint64_t, CQVThread*> m_mapUniqueDif;
};
