// The controller of a comparison tree: the data-comparison items under one
// comparison folder or root, one row each in the item store, with counts per
// task status and per kind of content. Items join and leave on worker threads
// as the workspace changes; every sub-task an item's comparison begins or ends
// moves its status and counts once; scheduled runs are written to the run
// tables. The compare, synchronize and script tasks run on the task thread
// (see the task hooks below).
#pragma once

#include <atomic>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "qvcom/runtime/qvlock.h"
#include "qvcom/ui/qvimagesave.h"
#include "tlymcmp/engine/cmptreeowner.h"
#include "tlymcmp/engine/stripedcs.h"
#include "tlymcmp/tree/cmptreefilter.h"
#include "tlymcmp/tree/cmptreegssdata.h"
#include "tlymcmp/tree/cmptreelock.h"
#include "tlymcmp/tree/dostrelcmptree.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/item/baseformatter.h"
#include "tlymmn/item/ostrelbasedo.h"
#include "tlymmn/workspace/iostrelnodecolumn.h"
#include "tlymmn/workspace/iostrelnodesort.h"
#include "tlymrdo/base/sortby.h"
#include "tlymrdo/tables/ostrelcmptreeattr.h"

class COstrelDsRepository;
class IOstrelFKSource;
class ITEMTASK;
class GETTEXT;
class SUBTASK_TYPE;
class SYNCDATAOP;
struct tagSyncFolderData;
class COstrelSyncOpRun;
class IOstrelFKSource;
class IOstrelBreakEdgeScripter;
class COstrelCmpTreeScriptList;
class IOstrelSaveAs;
class ITEMSTYPE;

class COstrelNodeSchedule;
class COstrelNodeRsSchedule;

class COstrelCmpTree : public COstrelBaseDo<TDOstrelCmpTree>, public IOstrelNodeSort, public IOstrelNodeColumn {
 public:
  using tagBUF = CDOstrelCmpTree::tagBUF;
  // The scripts a synchronize runs, or a generated sync script writes, to
  // break foreign-key cycles and to restore the keys afterwards
  // (cmptreescriptlist.h).
  using ScriptAsVector = COstrelCmpTreeScriptList;

  // Owner-window messages.
  static constexpr uint32_t WM_SET_BEGIN = 34078;
  static constexpr uint32_t WM_SET_DONE = 34079;  // after the binding thread has ended
  static constexpr uint32_t WM_SET_END = 34080;
  static constexpr uint32_t WM_RESET = 34088;
  static constexpr uint32_t WM_INIT_BEGIN = 34197;
  static constexpr uint32_t WM_INIT_END = 34198;
  static constexpr uint32_t WM_ITEM_ACTIVE = 34199;
  static constexpr uint32_t WM_ITEM_ENDED = 34200;
  static constexpr uint32_t WM_ITEMS_CLEARED = 34203;
  static constexpr uint32_t WM_ITEMS_CHANGED = 34231;
  static constexpr uint32_t WM_ITEM_SET_FAILED = 34232;
  static constexpr int32_t RC_STOPPED = 4096;

  COstrelCmpTree(IOstrelCmpTreeOwner* owner, COstrel* parent);
  ~COstrelCmpTree() override;

  // ---- open item
  bool AllowRowSort() const override;
  bool AllowRowFilter() const override;
  COstrelBase* GetObjectFcd() const override { return m_pOwner ? m_pOwner->GetOwnerItem() : nullptr; }
  bool IsActive() const override;
  bool IsBusy() const override;
  bool IsSetActive() const override;
  bool IsSetNA() const override;
  uint64_t GetFilteredRowCount() const override { return m_nFiltered.load(); }
  void OnAddNode(NODE* parent, NodeList& nodes) override;
  void OnRemoveNode(NodeList& nodes) override;
  void OnNodeItemChange(NODE* node, NODE* before) override;
  void OnObjectIgnoreChange(NodeList& nodes) override;
  int32_t Set(NODE* node, uint32_t flags) override;
  bool AllowContinue() const override;
  bool AllowSignalStop() const override;
  // The tree's save-as (not owned), registered by the save-as while it
  // exists: what IsSavingAs, the stops and the waits see.
  void SetSaveAs(IOstrelSaveAs* saveAs);
  bool IsSavingAs() const override;
  // The initialisation's percent done while it runs, else the task's; -2
  // when neither runs.
  int32_t GetPercentDone() const override;
  // The caption of the running initialisation, else of the task, else the
  // tree's status.
  const char* GetStatusCaption(std::string& out) const override;
  bool IsPaused() const override { return false; }
  // ---- stopping (ostrelcmptreestop.cpp); only StopThreadsWait waits
  void StopThreads() override { StopThreads(0); }
  // Signals the stops of the task, the initialisation, the filter and sort
  // runs, the items' comparisons the task started and the add-node threads.
  // Flag 1: only the running task and its items. Flag 8: the add-node
  // threads (but the calling one) are handed out in `threads` (emptied
  // first) for the caller to wait for; StopThreads(flags) hands none out.
  void StopThreads(uint32_t flags);
  void StopThreads(std::vector<std::unique_ptr<CQVThread>>& threads, uint32_t flags);
  // Tells the item's comparison object to stop: 0 told, 1 the item has no
  // comparison object, -1 no row has the id (reported through the hub).
  int32_t StopItem(int64_t rowID);
  // StopItem for each row id in order: the number of comparisons told.
  int32_t StopItem(const std::vector<int64_t>& rowIDs);
  void ResetData() override;
  void GetRowCounterToolTipText(uint32_t mask, std::ostream& out, uint32_t max) override {
    RowCounterToolTip(mask, out, max);
  }
  // The names of the items the counter's filter mask selects, one a line (at
  // most max; -1 for all): their number, or -1 at once while the tree's
  // node-add or item lock is held for writing.
  int32_t RowCounterToolTip(uint32_t mask, std::ostream& out, uint32_t max);
  // One column of the items view.
  using HeaderCounter = int32_t (COstrelCmpTree::*)() const;
  struct tagColInfo {
    std::string label;
    int alignment;       // 0 left, 1 right, 2 center
    uint32_t filterBit;  // the column's row filter bit, 0 for none
    int64_t colour = -1;  // the counter's colour (RGB), -1 for none
    tagDoCompute value;          // the item store's getter of the cell's value
    tagBaseFormatter formatter;  // the tree's member that makes the cell's text and pen
    HeaderCounter counter = nullptr;  // the number of items the column counts
    ImageInfo image;                  // the heading's image, with its side
  };
  // The columns of the items view now, in order: their number.
  int32_t GetColInfo(std::vector<tagColInfo>& out) const;
  // The text of an item-store column of the row (counters: the NULL marker
  // without a value, the zero display for 0). A converter that carries a pen
  // (GETTEXT_PEN) also gets the cell's pen, unless it asks for no format.
  const char* GetDisplayTextFromRowID(int64_t rowID, int32_t column, GETTEXT& text);
  // The text of a value and formatter (a column of GetColInfo) of the row.
  const char* GetDisplayTextFromRowID(int64_t rowID, const tagDoCompute& value, const tagBaseFormatter& formatter,
                                      GETTEXT& text);
  // The same for the item at a visible position; past the end the NULL text.
  const char* GetDisplayText(int32_t position, const tagDoCompute& value, const tagBaseFormatter& formatter,
                             GETTEXT& text);
  const char* GetDisplayText(int32_t position, int32_t column, GETTEXT& text);
  // ---- cell formatters: the text as GETTEXT::FormatCounter makes it (or the
  // text given), and the pen of the cell when the converter carries one.
  const char* FormatDfltText(GETTEXT& text, uint64_t rowID);
  const char* FormatKeyCol(GETTEXT& text, uint64_t rowID);
  const char* FormatTaskStatus(GETTEXT& text, uint64_t rowID);
  const char* FormatDfltCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatDfltCounterInt(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatNewCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatNewCounterInt(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatDifCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatSameCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatIgnoreCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatErrorCounter(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  const char* FormatPercentDone(GETTEXT& text, uint64_t rowID, int32_t value, SQLLEN ind);
  // The formatter records of the members above.
  using IntFormatMember = const char* (COstrelCmpTree::*)(GETTEXT&, uint64_t, int32_t, SQLLEN);
  using StrFormatMember = const char* (COstrelCmpTree::*)(GETTEXT&, uint64_t);
  static tagBaseFormatter IntFormatter(const BASE_FORMATTER_TYPE& kind, IntFormatMember f);
  static tagBaseFormatter StrFormatter(StrFormatMember f);
  // A row filter mask as eight lower-case hexadecimal digits.
  static const char* FormatRowFilter(std::string& text, uint32_t mask);
  // The item's default colours: by its task status, and once complete by
  // whether it is the same on both sides. No change without a status.
  void SetDfltItemColor(tagPenAttr& pen, int64_t rowID);
  // The image of the item's node: 1, or 0 without an item there.
  int32_t GetItemImageInfo(int32_t position, ImageInfo& info);
  int32_t GetItemImageInfoFromRowID(int64_t rowID, ImageInfo& info);
  void SetRowFilter() override {}
  // Sets the item row filter mask (flag 1 toggles the bits, flag 2 keeps a
  // repeated mask, flag 4 only stores it): 1 when no filtering started, else
  // the filter's start result.
  int32_t SetRowFilter(uint32_t mask, uint32_t flags);
  // Sets the search text: 1 when it is the current one, or neither it nor
  // the current one is effective; else the filter's start result (flag 8
  // tells the owner first; a search that only narrows the current one
  // filters the visible rows).
  int32_t SetRowFilter(const SEARCHTEXT_ITEMS& search, uint32_t flags);
  SEARCHTEXT_ITEMS GetSearchFilter() const;
  // The mask is set, or (with search) the search text is effective.
  bool HasRowFilter(bool withSearch) const;
  // The tree's mask and search text decoded.
  cmptreefilter::tagItemRowFilterOption GetRowFilterOption() const;
  // The pen of an item-store column's cell of the row.
  tagPenAttr GetCellPen(int64_t rowID, int32_t column);
  // Whether the row passes the filter of the option.
  bool IsPassRowFilter(int64_t rowID, const cmptreefilter::tagItemRowFilterOption& option);
  bool IsPassRowFilter(int64_t rowID, const cmptreefilter::tagItemRowFilterOption& option,
                       cmptreefilter::tagItemRowFilterWork& work);
  // The passing rows in default order (at most limit; 0 for all): 0, or
  // RC_STOPPED when the thread was stopped.
  int32_t FilterDataEx(const cmptreefilter::tagItemRowFilterOption& option, std::vector<int64_t>& ids,
                       std::map<int64_t, int32_t>& positions, size_t limit, CQVThread* thread);
  // Brings one row's visibility in line with the filter: 1 when it changed.
  int32_t UpdateFiltered(int64_t rowID);
  // Puts a row into the visible list in its sorted place, or takes it out
  // (the later rows move up): true when the list changed. The owner window
  // is held while the list is swapped; thread is the worker that waits
  // (null: the calling one).
  bool AddToPrimary(int64_t rowID, CQVThread* thread);
  bool RemoveFromPrimary(int64_t rowID, CQVThread* thread);
  // Replaces the sort list: 1 when it is the current one, else the sort's start result.
  int32_t SetRowSort(const std::vector<tagSortBy>& sort) override;
  using IOstrelNodeSort::SetRowSort;
  // The items can be sorted now: the tree is neither saving nor initialising.
  bool AllowSort() const override { return AllowRowSort(); }
  // Row sorting applies to a tree set on a comparison root or folder.
  bool IsApplicableSortItem() const override;
  bool IsUserSort() const { return m_bUserSort; }
  // The names the items view sorts by, in order; their number.
  static int32_t GetSortColumns(std::vector<std::string>& names);
  // Sorts the row ids by the sort list (ties in node order) and rebuilds the
  // map when given: 0, or RC_STOPPED when the calling thread was stopped
  // (the list unchanged).
  int32_t SortDataEx(std::vector<int64_t>& ids, std::map<int64_t, int32_t>* positions);
  // One sort of the items: the sorting worker, the sort list it was given and
  // the sortable columns of that list, in its order, each with its direction.
  struct tagSortByCompute {
    std::string name;
    bool ascending = true;
  };
  struct tagUserSortParam {
    CQVThread* thread = nullptr;
    std::vector<tagSortBy> sortBy;
    std::vector<tagSortByCompute> computes;
  };
  // Fills the parameter's columns from its sort list; entries that name no
  // sortable column are left out.
  static void SetSortByComputes(tagUserSortParam& param);
  void UnregisterForNotify() override;
  void OnSetNode(NODE* previous, bool flag) override;
  void FilterData(uint32_t flags) override;
  void SortData(uint32_t flags) override;
  void StopThreadsWait() override;

  // ---- item notifications
  void OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) override;
  void OnClearComparison(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnClearSettings(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) override;
  void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnRecompareBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnRecompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnRecompareColEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnGenerateSyncScriptBegin(COstrelBase* item, NODE* node, CQVThread* thread,
                                 const SAVEUPDATES_AS* saveAs) override;
  void OnGenerateSyncScriptEnding(COstrelBase* item, CQVThread* thread, int32_t rc,
                                  const SAVEUPDATES_AS* saveAs) override;
  void OnSaveBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnSaveEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override;
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override;
  void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) override;
  void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) override;
  void OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;

  // ---- tests of the user interface and the tasks
  bool AllowStart() const;
  bool AllowRestart() const { return AllowStart() && AllowContinue(); }
  bool AllowClearComparisons() const { return !IsActive() && GetAllCount() > 0; }
  // The task thread runs. The compare, synchronize and script tasks set it.
  bool IsRunning() const;
  bool IsInitializeRunning() const;
  bool IsPendingEmpty();
  bool HasActiveItem() const { return GetActiveCount() >= 1 || IsRunning(); }
  bool IsEnabled() const { return m_bEnabled.load(); }
  bool IsInitialized() const { return m_bInitialized.load(); }
  void Enable(bool on);

  // ---- clearing
  // Clears the items' comparisons: flag 1 the compared ones, flag 2 the
  // synchronized ones. An active item is refused with a warning; the others
  // are still cleared.
  void ClearComparisons(uint32_t flags);
  void ClearComparisons(const std::vector<NODE*>& nodes, uint32_t flags);
  // Canceled and Complete (ins/upd pass) items become Pending again.
  void ClearTransientStatus();
  // Clears the stored column settings of the items; an active item is
  // refused with a warning, the others are reset to Pending.
  void ClearSettings(const std::vector<NODE*>& nodes);

  // ---- counts
  int32_t GetTaskStatusCount(const TASK_STATUS& status) const;
  int32_t GetActiveCount() const;
  int32_t GetPendingCount() const;
  int32_t GetCompleteCount() const;
  // A stop that came once every item had completed stopped nothing.
  bool IsEveryItemComplete() const;
  int32_t GetCanceledCount() const;
  int32_t GetErrorCount() const;
  int32_t GetContinuableCount() const { return m_nContinuable.load(); }
  uint64_t GetAllCount() const;
  int32_t GetNotComparedCount() const { return m_nNotCompared.load(); }
  int32_t GetHasRowNewCount(int side) const { return m_nHasRowNew[side & 1].load(); }
  // Items whose sides differ at all: rows that differ, or rows on one side only.
  int32_t GetHasDifferencesCount() const { return m_nHasDifferences.load(); }
  int32_t GetHasRowSameDifCount(int same) const { return m_nHasRowSameDif[same & 1].load(); }
  int32_t GetHasRowNone() const { return m_nHasRowNone.load(); }
  int32_t GetHasRowUpdCount(int side, int type) const { return m_nHasRowUpd[side & 1][type % 3].load(); }
  int32_t GetHasRowUpdErrorCount(int side, int type) const { return m_nHasRowUpdError[side & 1][type % 3].load(); }
  int32_t GetHasRowUpdatesErrorCount(int side) const { return m_nHasRowUpdatesError[side & 1].load(); }
  int32_t GetHasColNewCount(int side) const { return m_nHasColNew[side & 1].load(); }
  int32_t GetHasColIgnoreCount() const { return m_nHasColIgnore.load(); }
  int32_t GetHasColExcludeCount(int side) const { return m_nHasColExclude[side & 1].load(); }
  // The same counts with the side and update kind fixed (the header counters).
  int32_t GetHasColNew0Count() const { return GetHasColNewCount(0); }
  int32_t GetHasColNew1Count() const { return GetHasColNewCount(1); }
  int32_t GetHasColExcludeSel0Count() const { return GetHasColExcludeCount(0); }
  int32_t GetHasColExcludeSel1Count() const { return GetHasColExcludeCount(1); }
  int32_t GetHasRowUpdCount(int side) const { return GetHasRowUpdCount(side, 2); }
  int32_t GetHasRowDelCount(int side) const { return GetHasRowUpdCount(side, 0); }
  int32_t GetHasRowInsCount(int side) const { return GetHasRowUpdCount(side, 1); }
  int32_t GetHasRowDel0Count() const { return GetHasRowDelCount(0); }
  int32_t GetHasRowDel1Count() const { return GetHasRowDelCount(1); }
  int32_t GetHasRowIns0Count() const { return GetHasRowInsCount(0); }
  int32_t GetHasRowIns1Count() const { return GetHasRowInsCount(1); }
  int32_t GetHasRowUpd0Count() const { return GetHasRowUpdCount(0); }
  int32_t GetHasRowUpd1Count() const { return GetHasRowUpdCount(1); }
  int32_t GetHasRowUpdErrorDelCount(int side) const { return GetHasRowUpdErrorCount(side, 0); }
  int32_t GetHasRowUpdErrorInsCount(int side) const { return GetHasRowUpdErrorCount(side, 1); }
  int32_t GetHasRowUpdErrorUpdCount(int side) const { return GetHasRowUpdErrorCount(side, 2); }
  int32_t GetHasRowUpdates0ErrorCount() const { return GetHasRowUpdatesErrorCount(0); }
  int32_t GetHasRowUpdates1ErrorCount() const { return GetHasRowUpdatesErrorCount(1); }
  int32_t GettHasRowNew0Count() const { return GetHasRowNewCount(0); }
  int32_t GetHasRowNew1Count() const { return GetHasRowNewCount(1); }
  int32_t GetHasRowSameDif0Count() const { return GetHasRowSameDifCount(0); }
  int32_t GetHasRowSameDif1Count() const { return GetHasRowSameDifCount(1); }

  // ---- stored properties (the tree's row of ostrel_cmp_tree_attr)
  std::string GetPropertiesKeepCmpObjCD() const;
  static const char* GetPropertiesKeepCmpObjCDDefault();
  int16_t GetPropertiesMaxThreadCount() const;
  static int16_t GetPropertiesMaxThreadCountDefault();
  // sync: the mask of the synchronize task, else of compare and script.
  uint32_t GetPropertiesRowFilterMask(bool sync) const;
  // 0 stored; 1 nothing to store (the value is already stored); -1 not
  // stored (no row, the write failed or touched no row).
  int32_t UpdatePropertiesKeepCmpObjCd(const char* code);
  int32_t UpdatePropertiesMaxThreadCount(int16_t count);
  int32_t UpdatePropertiesRowFilterMask(uint32_t mask, bool sync);
  // Writes the properties row through the statement: 0 one row written; 1 no
  // row affected (recorded as an error, the row stays modified); -1 failure.
  int32_t UpdateProperties(int stmtID, COstrelDsRepository* tr);
  int16_t GetMaxActiveCount() const;
  // The processor count used to resolve shares; 0: the machine's.
  void SetProcessorCount(uint32_t count) { m_nProcessors = count; }

  // ---- update counters of an item row
  void SetHasRowUpdError(int side, int type, tagBUF* row);
  void ClearHasRowUpdError(int side, int type, tagBUF* row);
  void ClearUpdateErrorInfo(int side, int type, tagBUF* row);
  void ClearUpdateInfo(int side, int type, tagBUF* row);
  void ClearUpdateInfo(int side, tagBUF* row);
  // Records applied updates of (side, type) in the row and its counter.
  void SetHasRowUpd(int side, int type, tagBUF* row);
  // The row's marks of rows written and failed, by side and kind, as the
  // item's comparison counts them (unknown counts leave a mark alone).
  void AlignUpdateMarks(const COstrelBase* cmp, tagBUF* row);
  // The has-count rule for a column count: true when the count changed.
  static bool UpdateHasColCount(std::atomic<int32_t>& count, int16_t newValue, const tagTreeCounter& old);
  int32_t UpdateHasColCounts(const COstrelBase* cmp, tagBUF* row);
  int32_t ResetHasColCounts(tagBUF* row);
  void CaptureCmpResults(const COstrelBase* cmp, tagBUF* row);
  void ClearComparisonInfo(tagBUF* row);

  // ---- lookups
  CDOstrelCmpTree& GetDo() { return m_do; }
  // The row of a node in the item map, -1 when it is not an item.
  int64_t GetItemRowID(const NODE* node);
  // The row's position in the visible list, -1 when hidden or absent.
  int32_t GetItem(int64_t rowID);
  int64_t GetRowID(int32_t position);
  NODE* GetNodeAt(int32_t position);
  std::vector<int64_t> GetVisibleList();
  int64_t GetActiveRowID(const COstrelBase* cmp);
  // Whether the row's item has its comparison active.
  bool IsActiveRowID(int64_t rowID);
  // The rows of the items whose comparisons are active (the set emptied
  // first): 1.
  int32_t GetActiveItems(std::set<int64_t>& rowIDs);
  // The owning comparison facade (the object facade).
  COstrelBase* GetCmpObjAncFcd() const { return GetObjectFcd(); }
  // The tree's schedules, read when the tree is set on a stored node.
  COstrelNodeSchedule* GetCompareSchedule() const { return m_pCmpSchedule.get(); }
  COstrelNodeRsSchedule* GetGenSyncSchedule(int side) const { return m_pGenSyncSchedule[side & 1].get(); }
  COstrelNodeRsSchedule* GetSyncSchedule(int side) const { return m_pSyncSchedule[side & 1].get(); }
  // What the synchronize wizard proposes for the items: whether all of them
  // are the same on both sides, and whether all were synchronized to the
  // end. Both false when no item can be synchronized.
  void GetRestartDefault(const ITEMSTYPE& kind, const std::array<std::vector<int32_t>, 3>& rows, bool& allSame,
                         bool& allSynchronized);
  // Drops the filter bits that no item can meet now: 1 when the mask is 0, else 0.
  int32_t AdjustRowFilter();
  // The item lock: held for reading while a row is used, for writing by removal.
  CQVLock& GetItemLock() { return m_lockItem; }
  tagBUF* GetRowOf(int64_t rowID) { return FindRow(rowID); }
  void LockRowID(int64_t rowID);
  void UnlockRowID(int64_t rowID);
  const StripedCriticalSection<CCmpTreeCS>& GetRowLocks() const { return m_csRows; }
  IOstrelCmpTreeOwner* GetOwner() const { return m_pOwner; }
  COstrelCmpBase* GetCmpMain() const { return m_pOwner ? m_pOwner->GetCmpMain() : nullptr; }
  // The tree's node and kind, for its stored sort and column widths.
  int32_t GetNodeNo() const override;
  const SYNCID& GetSyncID() const override { return COstrelBase::GetSyncID(); }

  // ---- cells for the save-as writers (ostrelcmptreecell.cpp)
  // One cell of an item-store column as stored: a text, or a counter with
  // its indicator (-1 when the item has no count), with the item's status
  // and sameness for its colours.
  struct tagSaveAsCell {
    bool counter = false;
    int64_t value = 0;
    int64_t ind = -1;
    std::string text;
    const TASK_STATUS* status = nullptr;
    bool same = false;
  };
  // The cell of the row and item-store column: false for a row that is gone
  // or a column the store does not have.
  bool GetSaveAsCell(int64_t rowID, int32_t column, tagSaveAsCell& out);
  // Whether the item-store column holds counts.
  bool IsSaveAsCounterColumn(int32_t column) const;
  // Whether the items view has a sort list (its order is then the sort's).
  bool HasSaveAsSort() const { return !m_vSortBy.empty(); }

  // ---- membership
  // Admits the nodes (each carrying one use, which this takes over): 0,
  // RC_STOPPED when stopped, 0xFFFFFFFF for an empty list.
  uint32_t AddNodeThread(std::vector<NODE*> nodes);
  // On the node-change worker: the item as it was leaves, the node as it is
  // now joins when it is an item.
  uint32_t NodeItemChangeThread(NODE* node, NODE& before);
  // Waits for the add-node and node-change threads started so far.
  void WaitNodeThreads();
  // Gives up every row's comparison object and node.
  void ReleaseObjects();

  // ---- sub-task events of the items' comparisons
  void OnSubTaskBegin(const SUBTASK_TYPE& kind, COstrelBase* cmp, NODE* node, CQVThread* thread);
  // The begin under the item's locks: whether the item's column counts changed.
  bool SubTaskBegin(const SUBTASK_TYPE& kind, COstrelBase* cmp, NODE* node, CQVThread* thread);
  void OnSubTaskEnding(const SUBTASK_TYPE& kind, COstrelBase* cmp, CQVThread* thread, int32_t rc,
                       const SAVEUPDATES_AS* saveAs);
  // The threads a tree task starts register here (the tasks fill it).
  void AddToSpawned(CQVThread* thread, int64_t rowID, const SYNCDATAOP& op, int side);
  void RemoveFromSpawned(CQVThread* thread);
  // A helper of a task meets an item whose comparison already runs on a
  // thread started elsewhere (its retrieve answered 1): waits for the first
  // of that thread's end and the stop event (none: the thread's end only).
  // 0 when the thread ended and the item can be taken again, RC_STOPPED when
  // the stop came first. wait: the helper's wait is logged as a status.
  int32_t RetrieveOnThreadExit(NODE* node, CQVThread* thread, plt::Event* stop, bool wait);

  // ---- run log of scheduled runs: 0, or -1 on failure (logged; the task goes on)
  // Writes one Pending run row per item and one side row per distinct side.
  int32_t LogRunStart(const std::vector<NODE*>& nodes, int32_t runID);
  // LogRunStart over the pending set.
  int32_t LogRunStartComparison(int32_t runID);
  // A task holds a use of each item's node from its start to its end.
  static void AcquireSrcNodes(const std::vector<NODE*>& nodes);
  static void ReleaseSrcNodes(const std::vector<NODE*>& nodes);
  // LogRunStart over the items a synchronize writes.
  int32_t LogRunStartSynchronize(const std::vector<NODE*>& nodes, int32_t runID);
  // The tree's run row with where the script goes (the target side's
  // options: work files kept, work folder, output file), then LogRunStart.
  int32_t LogRunStartGenerateSyncScript(const tagGenFolderSyncScriptData& data, const std::vector<NODE*>& nodes,
                                        int32_t runID);
  // Writes the tree's run row and its two side rows from the counts.
  int32_t LogRunEnd(int32_t runID);
  // The comparison id of an item's node (the item's stored comparison); -1
  // when there is none.
  using CmprsnOidSource = std::function<int32_t(const NODE* node)>;
  void SetCmprsnOidSource(CmprsnOidSource source) { m_fnCmprsnOid = std::move(source); }

  // ---- initialisation
  int32_t InitForSchedulerTask();
  // 0 started (or running for this node), 1 already initialised, -1 refused.
  int32_t InitNodeThread(CQVThread* parent);
  // Waits for the initialisation thread, when there is one: its result, or -1.
  int32_t WaitInitThread();
  uint32_t Initialize(std::vector<NODE*> nodes, CQVThread* thread);
  // Prepares the nodes on the thread: 0, or RC_STOPPED when stopped.
  uint32_t InitNodes(std::vector<NODE*>& nodes, CQVThread* thread);
  // Collects the comparison items at or below a node (each with one use);
  // the headless tree does it unless a test sets its own.
  using ItemCollector = std::function<void(NODE* node, std::vector<NODE*>& out)>;
  void SetItemCollector(ItemCollector collector) { m_fnCollect = std::move(collector); }
  // Initialises one virtual node on the thread; by default the node's own.
  using VirtualInit = std::function<long(NODE* node)>;
  void SetVirtualInit(VirtualInit init) { m_fnVirtualInit = std::move(init); }

  // ---- compare task (ostrelcmptreecompare.cpp)
  static constexpr uint32_t WM_TASK_BEGIN = 34201;  // acknowledged; lParam 1 to start anew, 0 to resume
  static constexpr uint32_t WM_TASK_END = 34202;    // wParam the task's result
  static constexpr uint32_t WM_ROW_FILTER_SET = 34230;
  static constexpr uint32_t WM_SORT_BEGIN = 34180;  // acknowledged
  static constexpr uint32_t WM_SORT_SWAP = 34222;   // acknowledged, before the new order is swapped in
  static constexpr uint32_t WM_SORT_END = 34181;    // wParam the sort's result
  static constexpr uint32_t WM_SORT_SET = 34138;
  static constexpr uint32_t WM_SEARCH_SET = 34191;
  // A new visible list is swapped in: on a worker thread with the owner's
  // interlocked wait (34221, 34222 for a sort run); off one, 34220 is sent
  // afterwards with wParam the replaced list.
  static constexpr uint32_t WM_VISIBLE_SWAP = 34221;
  static constexpr uint32_t WM_VISIBLE_SWAPPED = 34220;
  // Starts the compare task over the items at the visible positions (none:
  // the whole tree): 0 started, 1 a task or the initialisation runs (handed
  // out), RC_STOPPED another start holds the start lock, -1 failure. Flag 1
  // prepares the tree for a scheduled task first.
  int32_t StartTask(const std::vector<int32_t>& visible, bool restart, CQVThread** thread, int32_t runID,
                    uint32_t flags);
  int32_t StartTask(const std::vector<int32_t>& visible, bool restart);
  // The scheduler's form: the whole tree, anew.
  int32_t StartTask(CQVThread** thread, int32_t runID, uint32_t flags);
  // The task on the task thread (takes over one use of each node): 0,
  // RC_STOPPED when stopped, -1 on failure.
  int32_t Start(std::vector<NODE*> nodes, bool restart, int32_t runID);
  // One helper's loop: 0 when nothing is pending, RC_STOPPED when stopped, -1.
  int32_t StartHelper(bool restart, int32_t runID);
  // Waits for the comparison threads the task started.
  void ConcludeCompareTreeThreads(int32_t result);
  // Notifies the task's end and logs its last line.
  void ConcludeCompareTree(const ITEMTASK& task, int32_t count, int32_t result, int32_t runID);
  // The pending set from the items' statuses.
  void PopulatePending();
  // Waits for the task thread (never from itself).
  void WaitTaskThread();
  // The lock that makes starting a task exclusive.
  CQVLock& GetTaskStartLock() { return m_lockTaskStart; }

  // ---- synchronize task (ostrelcmptreesync.cpp)
  static constexpr uint32_t WM_SYNC_BEGIN = 34210;  // acknowledged; wParam the target side
  static constexpr uint32_t WM_SYNC_END = 34211;    // wParam the task's result, lParam the target side
  // Brings the target side of the eligible items in line, in foreign-key
  // order, on the task thread: 0 started, 1 a task or the initialisation
  // runs (handed out), RC_STOPPED another start holds the start lock, -1
  // failure or nothing to do. `rows` are row-index lists by items-kind id.
  // Flag 1 (OSTREL_SYNC_SCHEDULED) marks a scheduled run.
  int32_t Synchronize(const tagSyncFolderData& data, const std::array<std::vector<int32_t>, 3>& rows,
                      CQVThread** thread, uint32_t flags);
  // The scheduler's forms: every item of the tree.
  int32_t Synchronize(const tagSyncFolderData& data, CQVThread** thread, uint32_t flags);
  int32_t Synchronize(const tagSyncFolderData& data, CQVThread*& thread, uint32_t flags) {
    return Synchronize(data, &thread, flags);
  }
  // The task on the task thread (takes over one use of each node): 0 (or
  // a positive status), RC_STOPPED when stopped, negative on failure.
  int32_t SynchronizeThread(const tagSyncFolderData& data, std::vector<NODE*> nodes);
  // The nodes (one use each) of the items of the kind that can be
  // synchronized; `rows` holds visible positions by items-kind id.
  int32_t GetSynchronizeNodes(const ITEMSTYPE& kind, const std::array<std::vector<int32_t>, 3>& rows,
                              std::vector<NODE*>& out);
  int32_t GetUpdatableCount();
  int32_t GetUpdatableCount(const std::vector<int32_t>& rows);
  // Where the target side's foreign keys are read from; by default the
  // folder's workspace facade.
  using SyncFKSourceMaker = std::function<std::unique_ptr<IOstrelFKSource>(int side)>;
  void SetSyncFKSource(SyncFKSourceMaker maker) { m_fnSyncFKSource = std::move(maker); }
  // Scripts the keys that break dependency cycles; none: the program's
  // script-as engine does, and without one cycles end the task.
  void SetBreakEdgeScripter(IOstrelBreakEdgeScripter* scripter) { m_pBreakScripter = scripter; }
  // Runs a pre- or post-script of the target side: negative on failure.
  using SyncScriptRunner = std::function<int32_t(int32_t scriptID, int side)>;
  void SetSyncScriptRunner(SyncScriptRunner runner) { m_fnSyncScript = std::move(runner); }
  // ---- generate-sync-script task (ostrelcmptreegss.cpp)
  static constexpr uint32_t WM_GENSYNC_BEGIN = 34208;  // sent and waited for; wParam the side
  static constexpr uint32_t WM_GENSYNC_END = 34209;    // wParam the result, lParam the side
  // Starts the task over the items at the positions of the option's items
  // kind (All with an empty list: every eligible item): 0 started, 1 a task
  // or the initialisation runs (handed out), RC_STOPPED another start holds
  // the start lock, -1 nothing eligible, options not loadable or no thread.
  // Flag 1 prepares the tree for a scheduled task and loads the stored options.
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& data, const std::vector<int32_t> positions[3],
                             CQVThread*& thread, uint32_t flags);
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread*& thread, uint32_t flags);
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread** thread, uint32_t flags);
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& data, const std::vector<int32_t> positions[3]);
  // The task on the task thread (takes over one use of each node): 0,
  // RC_STOPPED when canceled, -1 on failure.
  int32_t GenerateSyncScriptThread(const tagGenFolderSyncScriptData& data, std::vector<NODE*> nodes, uint32_t flags);
  // Where the task fetches the target's foreign keys; by default the side's
  // connection pool of the workspace facade.
  using FKSourceFactory = std::function<std::unique_ptr<IOstrelFKSource>(int side)>;
  void SetFKSourceFactory(FKSourceFactory factory) { m_fnFKSource = std::move(factory); }

  // ---- task hooks: the tasks of the tree fill these
  bool IsCompareActive() const;
  bool IsSynchronizeActive() const { return m_bSyncActive; }
  bool IsGenerateSyncScriptActive() const { return false; }
  bool IsMainTaskActive() const { return IsCompareActive() || IsSynchronizeActive() || IsGenerateSyncScriptActive(); }

 private:
  struct tagSpawned {
    int64_t rowID;
    const SYNCDATAOP* op;
    int side;
  };
  struct tagActive {
    int64_t rowID;
    int32_t nesting;
  };
  struct NodeRsLess {
    bool operator()(const NODE* a, const NODE* b) const;
  };
  struct NodeAlphaRsLess {
    bool operator()(const NODE* a, const NODE* b) const;
  };

  std::atomic<int32_t>& StatusCount(const TASK_STATUS& s) { return m_nTaskStatus[s.GetID() & 7]; }
  // Moves the row to the status, keeping the counts (Active is counted by
  // the active-comparison map).
  void SetRowStatus(tagBUF* row, const TASK_STATUS& status);
  // The row of the id, looked up under the item-map lock (never under a row lock).
  tagBUF* FindRow(int64_t rowID);
  void SetSameMark(tagBUF* row, int index, bool on);
  void SetNewMark(tagBUF* row, int side, bool on);
  // Counts the row in or out of the items with differences once its marks changed.
  void OnDifferencesMark(const tagBUF* row, bool before);
  void SetNoneMark(tagBUF* row, bool on);
  void SetComparedMark(tagBUF* row, bool on);
  int32_t AddNodes(std::vector<NODE*>& nodes);
  void CompleteOpenItem(int64_t rowID, NODE* node, COstrelBase* cmp);
  void ReleaseRowObjects(tagBUF& row);
  void AddToClose(tagBUF* row);
  void CollectItems(NODE* node, std::vector<NODE*>& out);
  // Starts a suspended add-node or node-change worker above normal priority;
  // false when no thread could be made (the caller still owns the work).
  bool StartNodeThread(CQVThread::THREADPROC proc, void* param);
  void RebuildVisibleList();
  void PostToOwner(uint32_t message, uintptr_t wParam, intptr_t lParam);
  bool FindSpawned(CQVThread* thread, tagSpawned& out);
  void LogItem(const LOGTYPE& level, const std::string& text);
  int32_t LoadAttributes(NODE* node);
  bool HasAttrRow() const;
  int32_t UpdatePropertiesCell(const std::function<void(TDOstrelCmpTreeAttr::tagOstrelCmpTreeAttr&)>& change,
                               int stmtID);
  static uint32_t InitNodeThreadProc(void* param);
  struct tagAddNodeWork;
  struct tagNodeItemChangeWork;
  static uint32_t AddNodeProc(void* param);
  static uint32_t NodeItemChangeProc(void* param);

  IOstrelCmpTreeOwner* m_pOwner;
  std::atomic<int32_t> m_nTaskStatus[8] = {};
  std::atomic<int32_t> m_nContinuable{0};
  // Items that went to Error since the running task began: a task with a
  // failed item has failed.
  std::atomic<int32_t> m_nTaskItemErrors{0};
  std::atomic<int32_t> m_nNotCompared{0};
  std::atomic<int32_t> m_nHasRowNew[2] = {};
  std::atomic<int32_t> m_nHasDifferences{0};
  std::atomic<int32_t> m_nHasRowSameDif[2] = {};
  std::atomic<int32_t> m_nHasRowNone{0};
  std::atomic<int32_t> m_nHasRowUpd[2][3] = {};
  std::atomic<int32_t> m_nHasRowUpdError[2][3] = {};
  std::atomic<int32_t> m_nHasRowUpdatesError[2] = {};
  std::atomic<int32_t> m_nHasColNew[2] = {};
  std::atomic<int32_t> m_nHasColIgnore{0};
  std::atomic<int32_t> m_nHasColExclude[2] = {};

  std::map<NODE*, int64_t, NodeRsLess> m_mapItems;
  std::set<NODE*, NodeAlphaRsLess> m_setPending;
  bool m_bAllItems = false;
  std::map<CQVThread*, tagSpawned> m_mapSpawned;
  std::map<const COstrelBase*, tagActive> m_mapActive;
  std::vector<int64_t> m_vVisible;
  std::map<int64_t, int32_t> m_mapPosition;

  // The synchronize task's run of operations while it runs (item removal
  // asks it whether the task still depends on an item).
  std::mutex m_lockSyncRun;
  COstrelSyncOpRun* m_pSyncRun = nullptr;
  std::atomic<bool> m_bSyncActive{false};
  SyncFKSourceMaker m_fnSyncFKSource;
  IOstrelBreakEdgeScripter* m_pBreakScripter = nullptr;
  SyncScriptRunner m_fnSyncScript;
  static uint32_t SynchronizeProc(void* param);
  // The common opening of a task start: 0 with the start lock held (the
  // caller goes on and releases it), else what the start returns (1 with
  // the running thread, RC_STOPPED, -1).
  int32_t EnterTaskStart(CQVThread** thread, bool scheduled, const char* caption, const char* routine);
  // Starts the task thread on `proc` (resumed, with the tree's log) and
  // releases the start lock; false when it could not be made (the lock is
  // still held then).
  bool LaunchTaskThread(uint32_t (*proc)(void*), void* param, CQVThread* caller, CQVThread** thread);
  // A use of an item's comparison at the application, given back when the
  // holder goes: the row's own use may be given up while a helper still
  // reads the comparison (an item the tree does not keep), and the idle step
  // then destroys it. A comparison the row holds without a use at the
  // application is kept alive by whoever put it there: no use is taken.
  struct CmpUseRelease {
    bool use = true;
    void operator()(COstrelBase* cmp) const;
  };
  using CmpUse = std::unique_ptr<COstrelBase, CmpUseRelease>;
  // The row's comparison object with a use of the caller's where the row
  // holds one, made and stored in the row (with a use of the row's) when it
  // has none; null when there is none.
  CmpUse AcquireRowCmp(int64_t rowID, tagBUF* row, NODE* node);
  // An item that failed to start because its task was being stopped: it is
  // pending again, so that a resume compares it; false when the task was
  // not stopped (the item failed).
  bool KeepStoppedItemPending(int64_t rowID, NODE* node);
  // Runs one operation of one item through its comparison: 0 done,
  // negative failed, RC_STOPPED stopped.
  int32_t SynchronizeItemOp(NODE* node, uint32_t op, const tagSyncFolderData& data, uint32_t helperFlags);
  // Whether the running synchronize task still depends on one of the nodes;
  // if so it is told to stop.
  void CancelSyncOnRemove(const std::vector<NODE*>& nodes);

  CQVThread* m_pThreadTask = nullptr;
  IOstrelSaveAs* m_pSaveAs = nullptr;
  mutable std::mutex m_csSaveAs;
  std::unique_ptr<CQVThread> m_upTaskThread;  // the compare task's thread
  bool m_bTaskAllItems = false;               // the last task ran on the whole tree
  int64_t m_nTaskStartTick = -1;
  int64_t m_nTaskStopTick = -1;
  static uint32_t StartTaskProc(void* param);
  // Registers an item's comparison thread, resumes it, lets go of the item
  // lock (`releaseItem`) and waits for the thread's end.
  void RunItemThread(CQVThread* thread, int64_t rowID, tagBUF* row, const SYNCDATAOP& op, int side,
                     plt::Event& interlock, const std::function<void()>& releaseItem);
  struct tagGssRun;
  static uint32_t GenerateSyncScriptProc(void* param);
  static uint32_t GenerateSyncScriptHelperProc(void* param);
  int32_t GenerateSyncScriptHelper(tagGssRun& run);
  // Writes one item's work files through its comparison: the item's result.
  void GenerateSyncScriptItem(tagGssRun& run, int64_t rowID, NODE* node);
  FKSourceFactory m_fnFKSource;
  static uint32_t StartTaskHelperProc(void* param);
  // The items view's filter and sort.
  bool m_bUserSort = false;
  std::atomic<uint64_t> m_nFiltered{0};
  // Swaps in a new visible list and recomputes the filtered count.
  void SwapVisible(std::vector<int64_t>& ids, std::map<int64_t, int32_t>& positions);
  // Hands the swap to the owner window (see WM_VISIBLE_SWAP) around
  // SwapVisible: false when the worker was stopped meanwhile (nothing swapped).
  bool SwapVisibleWithOwner(std::vector<int64_t>& ids, std::map<int64_t, int32_t>& positions, uint32_t message,
                            CQVThread* thread = nullptr);
  // The filtered count: rows in the store that the visible list leaves out.
  void SetFilteredCount();
  // The row of the node's item when the row still holds that item, else null.
  tagBUF* FindItemRow(const NODE* node, int64_t& rowID);
  // After clearing: the reset items join a whole-tree task's pending set, a
  // filtered view is filtered again, and the owner is told (34203).
  void OnItemsCleared(const std::vector<NODE*>& reset);
  // Brings an item whose counts changed into line with the filter; when it
  // stays visible under a user sort, sorts again.
  void RefreshItemPlace(int64_t rowID);
  // The search's terms against the row's display texts.
  bool IsPassSearch(int64_t rowID, const SEARCHTEXT_ITEMS& search, cmptreefilter::tagItemRowFilterWork& work);
  mutable std::mutex m_lockSearch;  // guards m_search only
  SEARCHTEXT_ITEMS m_search;
  // Makes the row's item Error with the reason logged.
  void SetItemError(int64_t rowID, const std::string& reason);
  // Ends the run's item rows that their comparisons never ended: Error for
  // a failed item, Canceled for one that did not run.
  void LogRunEndItems(COstrelDsRepository* repo, int32_t runID);
  std::unique_ptr<COstrelBase::CThreadNode> m_pThreadInit;
  std::vector<std::unique_ptr<CQVThread>> m_vNodeThreads;
  std::atomic<bool> m_bEnabled{false};
  std::atomic<bool> m_bInitialized{false};
  uint32_t m_nProcessors = 0;
  ItemCollector m_fnCollect;
  VirtualInit m_fnVirtualInit;
  CmprsnOidSource m_fnCmprsnOid;

  std::unique_ptr<CDOstrelCmpTreeAttr> m_pAttr;
  std::unique_ptr<COstrelNodeSchedule> m_pCmpSchedule;
  std::unique_ptr<COstrelNodeRsSchedule> m_pGenSyncSchedule[2];
  std::unique_ptr<COstrelNodeRsSchedule> m_pSyncSchedule[2];
  CDOstrelCmpTree m_do;

  // Reader/writer locks: node-add before item; task start on its own.
  CQVLock m_lockNodeAdd;
  CQVLock m_lockItem;
  CQVLock m_lockTaskStart;
  // The 18 critical sections, in their one order (see cmptreelock.h).
  mutable CCmpTreeCS m_csInit{CmpTreeRank::Init};
  mutable CCmpTreeCS m_csFilter{CmpTreeRank::Filter};
  mutable CCmpTreeCS m_csSwap{CmpTreeRank::Swap};
  mutable CCmpTreeCS m_csVisible{CmpTreeRank::VisibleList};
  mutable CCmpTreeCS m_csPosition{CmpTreeRank::PositionMap};
  mutable CCmpTreeCS m_csItemMap{CmpTreeRank::ItemMap};
  mutable CCmpTreeCS m_csPending{CmpTreeRank::Pending};
  mutable CCmpTreeCS m_csScriptSet[3] = {CCmpTreeCS{CmpTreeRank::ScriptSet0}, CCmpTreeCS{CmpTreeRank::ScriptSet1},
                                         CCmpTreeCS{CmpTreeRank::ScriptSet2}};
  mutable CCmpTreeCS m_csDependency{CmpTreeRank::Dependency};
  mutable CCmpTreeCS m_csAvailable{CmpTreeRank::Available};
  mutable CCmpTreeCS m_csBusy{CmpTreeRank::Busy};
  mutable CCmpTreeCS m_csEmptyDelete{CmpTreeRank::EmptyDelete};
  mutable CCmpTreeCS m_csActive{CmpTreeRank::ActiveCmp};
  mutable CCmpTreeCS m_csSpawned{CmpTreeRank::Spawned};
  mutable CCmpTreeCS m_csGenScript{CmpTreeRank::GeneratedScript};
  mutable CCmpTreeCS m_csAddNodeThread{CmpTreeRank::AddNodeThread};
  // The row lock: 128 stripes, a row's being its id modulo 128.
  StripedCriticalSection<CCmpTreeCS> m_csRows{[] { return std::make_unique<CCmpTreeCS>(CmpTreeRank::Row); }};
};
