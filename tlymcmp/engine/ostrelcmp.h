// The two-sided comparison controller over one row store per side. It joins
// the two key-sorted sides in one pass into result records, compares matched
// rows in place through the comparator table, counts, decides visibility and
// queues results for synchronisation. The same code serves every row type.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/waitable.h"
#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/compare/cmpnumber.h"
#include "tlymcmp/compare/cmptext.h"
#include "tlymcmp/engine/cmpfiltersort.h"
#include "tlymcmp/engine/cmpsortkeys.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/cmprowfilter.h"
#include "tlymcmp/engine/dostrelcmp.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/vocab/workstatus.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymrdo/base/sortby.h"

// What the user's row sort compares: the sort side (-1 none), its sort-by
// entries, and the sort columns of the sort side ([0], one per entry) and
// of the other side ([1], paired by position).
struct tagUserSortParam {
  CQVThread* m_pThread = nullptr;
  int32_t m_nSortSide = -1;
  std::list<tagSortBy> m_listSortBy;
  std::vector<uint32_t> m_vSortCols[2];
};

class COstrelScriptAs;
class FKCONSTRAINT;

template <class T>
class COstrelCmp : public COstrelCmpBase {
 public:
  using DoT = CDOstrelCmp<T>;
  using RowT = typename DoT::RowT;
  static constexpr uint32_t WM_COMPARE_BEGIN = 34168;
  static constexpr uint32_t WM_COMPARE_END = 34169;
  static constexpr uint32_t WM_KEY_CHANGED = 34282;
  static constexpr int32_t CMP_STOPPED = 4096;
  // Owner-window messages of a reset, a recompare and a continued compare.
  static constexpr uint32_t WM_RESET_BEGIN = 34088;
  static constexpr uint32_t WM_RESET_END = 34089;
  static constexpr uint32_t WM_RECOMPARE_BEGIN = 34171;
  static constexpr uint32_t WM_RECOMPARE_END = 34172;
  static constexpr uint32_t WM_CONTINUE_BEGIN = 34175;
  static constexpr uint32_t WM_CONTINUE_END = 34176;
  // Flags of ResetData (all of them reach the row stores too).
  static constexpr uint32_t RESET_FREE = 0x1;   // free the results' storage as well
  static constexpr uint32_t RESET_WPARAM = 0x2; // wParam 1 in the reset messages
  static constexpr uint32_t RESET_STOP = 0x8;   // stop the comparison's threads first
  static constexpr uint32_t RESET_KEEP_ROWS = 0x4;  // the row stores keep their rows
  // Flag of CompareCol: the pair may be ordered through conversion.
  static constexpr uint32_t CMP_CONVERT = 0x1;

  COstrelCmp(const SYNCID& kind, COstrel* owner) : COstrelCmpBase(kind, owner) {}
  ~COstrelCmp() override {
    for (CQVThread*& t : m_pThreadSide) {
      delete t;
      t = nullptr;
    }
  }

  // Whether the side's fetch thread runs and its store is executing or fetching.
  bool IsRetrieveRunning(int side) const {
    std::lock_guard g(m_lockThreadSide);
    const CQVThread* t = m_pThreadSide[side & 1];
    const DoT* d = GetDo(side);
    if (!t || !t->IsRunning() || !d) return false;
    const DO_STATUS& s = d->GetStatus();
    return s == DO_STATUS::EXECUTING || s == DO_STATUS::FETCHING;
  }

  // ---- row stores and rows --------------------------------------------------------------
  DoT* GetDo(int side) const { return m_pDo[side & 1]; }
  void SetDo(int side, DoT* d) { m_pDo[side & 1] = d; }
  int GetDoIndex(const DoT* d) const { return d == m_pDo[0] ? 0 : 1; }
  virtual void DestroyDataObjects() {
    for (DoT*& d : m_pDo) {
      delete d;
      d = nullptr;
    }
  }
  uint64_t GetRowCount(int side) const override {
    const DoT* d = GetDo(side);
    return d && d->GetRows() ? d->GetBaseCount() : 0;
  }
  // Null for a row ID the side's buffer never handed out. Row IDs are not
  // positions: after deletes a kept row's ID may lie past the row count.
  RowT* GetRow(int side, int64_t rowID) const {
    const DoT* d = GetDo(side);
    return d ? d->GetRowFromIDChecked(rowID) : nullptr;
  }
  RowT* GetRowFromItemID(int side, uint64_t itemID) const {
    const tagCmpResult* r = GetCmpResult(itemID);
    return r ? GetRow(side, r->m_nRowID[side & 1]) : nullptr;
  }
  // What the side's last saves wrote and failed to write, per update type
  // (the SYNCITEM_UPDTYPE id); 0 without a row store.
  uint64_t GetUpdatedRowCount(int side, int type) const {
    return GetDo(side) ? GetDo(side)->GetUpdatedRowCount(static_cast<size_t>(type)) : 0;
  }
  uint64_t GetUpdatedRowCount(int side) const { return GetUpdatedRowCount(side, 2); }
  uint64_t GetDeletedRowCount(int side) const { return GetUpdatedRowCount(side, 0); }
  uint64_t GetInsertedRowCount(int side) const { return GetUpdatedRowCount(side, 1); }
  uint64_t GetUpdatesErrorCount(int side, int type) const {
    return GetDo(side) ? GetDo(side)->GetUpdatesErrorCount(static_cast<size_t>(type)) : 0;
  }
  uint64_t GetUpdatesErrorCount(int side) const { return GetDo(side) ? GetDo(side)->GetUpdatesErrorCount() : 0; }
  // Queued rows of the type (pending), else the rows of the type written.
  uint64_t GetUpdatesCount(int side, bool pending, int type) const {
    if (!GetDo(side)) return 0;
    return pending ? GetDo(side)->GetPendingUpdatesCount(static_cast<size_t>(type)) : GetUpdatedRowCount(side, type);
  }
  uint64_t GetPendingDeleteCount(int side) const override { return GetDo(side) ? GetDo(side)->GetPendingDeleteCount() : 0; }
  uint64_t GetPendingInsertCount(int side) const override { return GetDo(side) ? GetDo(side)->GetPendingInsertCount() : 0; }
  uint64_t GetPendingUpdateCount(int side) const { return GetDo(side) ? GetDo(side)->GetPendingUpdateCount() : 0; }
  uint64_t GetPendingUpdateCount() const override { return GetPendingUpdateCount(0) + GetPendingUpdateCount(1); }
  size_t GetUpdateListCols(int side, std::vector<uint32_t>& cols) const override {
    cols.clear();
    return GetDo(side) ? GetDo(side)->GetUpdateListCols(cols) : 0;
  }
  bool IsUpdateListItemID(uint64_t itemID, int side, const std::vector<uint32_t>& cols) const override {
    const DoT* d = GetDo(side);
    const RowT* row = GetRowFromItemID(side, itemID);
    if (!d || !row) return false;
    for (uint32_t c : cols)
      if (d->IsUpdateCol(c) && d->IsColDif(row, c)) return true;
    return false;
  }
  const char* GetKeyStringFromID(int side, uint64_t itemID, std::string& text, const char* sep) const override {
    text.clear();
    return GetDo(side) ? GetDo(side)->GetKeyStringFromID(itemID, text, sep) : nullptr;
  }
  const char* GetDataObjectColName(int side, uint32_t column, std::string& name) const override {
    const char* n = GetDo(side) ? GetDo(side)->GetDataObjectColName(column) : nullptr;
    name = n ? n : "";
    return name.c_str();
  }
  uint16_t GetResultSetDataTypeID(int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetResultSetDataTypeID(col) : 0;
  }

  // ---- a side's row store, rows and columns ------------------------------------------------------
  // Guarded forms answer 0, false, null or an empty list when the side has
  // no row store; GetKey and GetCmpColumns expect one.
  const DO_STATUS& GetDoStatus(int side) const override { return GetDo(side) ? GetDo(side)->GetStatus() : DO_STATUS::None; }
  bool HasDoStatus(int side, const DO_STATUS& status) const { return GetDo(side) && GetDo(side)->HasStatus(status); }
  bool HasResultset(int side) const { return GetDo(side) && GetDo(side)->HasResultSet(); }
  RowT* GetRow(int side, const tagCmpResult& r) const {
    return r.m_nRowID[side & 1] == -1 ? nullptr : GetRow(side, r.m_nRowID[side & 1]);
  }
  RowT* GetRowFromItem(int side, uint64_t item) const { return GetRowFromItemID(side, GetItemID(item)); }
  bool IsDoRefreshPending() const {
    for (const DoT* d : m_pDo)
      if (d && d->IsDoRefreshPending()) return true;
    return false;
  }
  bool IsPendingRsChange() const {
    for (const DoT* d : m_pDo)
      if (d && d->IsPendingRsChange()) return true;
    return false;
  }
  uint16_t GetResultSetColCount(int side) const { return GetDo(side) ? GetDo(side)->GetResultSetColCount() : 0; }
  // The side's result-set columns outside the key.
  int16_t GetColNonKeyCount(int side) const {
    return static_cast<int16_t>(GetResultSetColCount(side) - GetColKeyCount());
  }
  // The select the side runs as the user sees it (empty without a row store).
  const char* GetVirtualSQLSelect(int side, std::string& text, uint32_t flags) const {
    text.clear();
    return GetDo(side) ? GetDo(side)->GetVirtualSQLSelect(text, flags) : text.c_str();
  }
  bool IsAKKeySeq(int side) const { return GetDo(side) && GetDo(side)->IsAKKeySeq(); }
  // The column differs in the side's row of a matched result (false for a
  // result with a row on one side only).
  bool IsItemIDColDif(int side, uint64_t itemID, int64_t col) const {
    const tagCmpResult* r = GetCmpResult(itemID);
    const DoT* d = GetDo(side);
    return r && r->IsMatch() && d && d->IsColDif(GetRow(side, *r), col);
  }
  bool IsItemColDif(int side, uint64_t item, int64_t col) const { return IsItemIDColDif(side, GetItemID(item), col); }
  // The column still differs once the queued updates are written: a
  // compared, matched column that differs in the row, queued on neither
  // side, in a result whose differences are not all queued.
  bool IsItemIDEffectiveColDif(int side, uint64_t itemID, int64_t col) const {
    const tagCmpResult* r = GetCmpResult(itemID);
    const DoT* d = GetDo(side);
    if (col < 0 || !r || !r->IsMatch() || !d) return false;
    const int64_t x = GetColX(side, col);
    if (x < 0 || !d->HasColEx(col) || !d->GetResultSetCp(col).m_bCompare) return false;
    if (IsPendingUpdateItemID(side, itemID, static_cast<uint32_t>(col)) ||
        IsPendingUpdateItemID(side ^ 1, itemID, static_cast<uint32_t>(x)))
      return false;
    return r->m_nDifCount != 0 && r->m_nDifCount != r->m_nPendingUpdCount && d->IsColDif(GetRow(side, *r), col);
  }
  bool IsItemEffectiveColDif(int side, uint64_t item, int64_t col) const {
    return IsItemIDEffectiveColDif(side, GetItemID(item), col);
  }
  // A controller whose row stores follow other result sets than the node's
  // matches them here; the template has nothing to match.
  virtual int32_t MatchRsOidToDo() { return 0; }
  // Scripts the foreign keys that reference the side's own table (and so
  // cannot wait for it) through the engine; the template has none (-1).
  virtual int32_t ScriptSelfReferenceFK(COstrelScriptAs& engine, const FKCONSTRAINT& handling,
                                        uint32_t options) {
    (void)engine, (void)handling, (void)options;
    return -1;
  }

  // ---- script as XML and progress ------------------------------------------------------------------
  CQVThread* GetThreadScriptAsXML(int side) const override {
    return GetDo(side) ? GetDo(side)->GetThreadScriptAsXML() : nullptr;
  }
  bool IsScriptAsXMLRunning(int side) const override { return GetDo(side) && GetDo(side)->IsScriptAsXMLRunning(); }
  // The first side whose script-as-XML run is active; -2 when none.
  int32_t GetPercentDoneScriptAsXML() const override;
  // By what the comparison is doing (the top of its status stack); -2 when
  // nothing runs that reports progress, -1 when it cannot be told.
  int32_t GetPercentDone() const override;
  // Both sides' save threads together: -1 when a figure is unknown, -2 when
  // there is nothing to count.
  int32_t GetPercentDoneSynchronizing() const;
  int32_t GetPercentDoneSaving() const;
  // The side's fetch against the rows it expects.
  int32_t GetRetrievePercentDone(int side) const;
  const char* GetResultSetColName(int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetResultSetColName(col) : nullptr;
  }
  int64_t GetResultSetCol(int side, const char* name) const {
    return GetDo(side) && name ? GetDo(side)->GetResultSetCol(name, true) : -1;
  }
  const tagBoundColAttr* GetResultSetBCA(int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetResultSetBCA(col) : nullptr;
  }
  const tagBoundColAttr* GetResultSetBCA(int side, const char* name) const {
    return GetResultSetBCA(side, GetResultSetCol(side, name));
  }
  int16_t GetResultSetDataType(int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetResultSetDataType(col) : 0;
  }
  const tagCmpProperty& GetResultSetCp(int side, int64_t col) const { return GetDo(side)->GetResultSetCp(col); }
  const tagUpdProperty& GetResultSetUp(int side, int64_t col) const { return GetDo(side)->GetResultSetUp(col); }
  uint64_t GetResultSetColSettingsRowID(int side, int64_t col) const {
    const tagRsColExCmp* ex = GetDo(side) ? GetDo(side)->GetResultSetColEx(col) : nullptr;
    return ex ? ex->m_nSettingsRowID : tagRsColExCmp::NoSettingsRow;
  }
  size_t GetResultSetColumns(std::vector<std::string>& names, int side) const {
    names.clear();
    for (uint32_t c = 0; GetDo(side) && c < GetDo(side)->GetDataObjectColCount(); ++c)
      if (const char* n = GetDo(side)->GetResultSetColName(c)) names.emplace_back(n);
    return names.size();
  }
  bool IsIdentityCol(int side, int64_t col) const { return GetDo(side) && GetDo(side)->IsIdentityCol(col); }
  bool IsUpdatesSupportedCol(int side, int64_t col) const {
    return GetDo(side) && GetDo(side)->IsUpdatesSupportedCol(col);
  }
  bool IsUpdatesSupportedCol(int side, const char* name) const {
    return IsUpdatesSupportedCol(side, GetResultSetCol(side, name));
  }
  const std::vector<uint32_t>& GetKey(int side) const { return GetDo(side)->GetKey(); }
  const std::vector<uint32_t>& GetCmpColumns(int side) const { return GetDo(side)->GetCmpColumns(); }
  int16_t GetColExcludeSelCount(int side) const { return GetDo(side) ? GetDo(side)->GetColExcludeSelCount() : 0; }
  int16_t GetColExcludeUpdCount(int side) const { return GetDo(side) ? GetDo(side)->GetColExcludeUpdCount() : 0; }
  uint64_t IncrementColDifCount(int side, int64_t col) { return GetDo(side)->IncrementColDifCount(col); }
  uint64_t GetColEffectiveDifCount(int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetColEffectiveDifCount(col) : 0;
  }
  uint64_t GetColEffectiveUniqueDifCount(int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetColEffectiveUniqueDifCount(col) : 0;
  }
  int32_t GetColUniqueToolTipText(int side, uint32_t col, std::ostream& os, uint32_t maxLines) {
    return GetDo(side) ? GetDo(side)->GetColUniqueToolTipText(col, os, maxLines) : 0;
  }
  uint64_t GetColUpdCount(int list, int side, int64_t col) const {
    return GetDo(side) ? GetDo(side)->GetColUpdCount(list, col) : 0;
  }
  // Key pairs whose left column, or else right column, holds characters.
  size_t GetCharComparisonKeyCount() const override {
    std::vector<tagColPair> key;
    GetEffectiveKey(key);
    size_t n = 0;
    for (const tagColPair& p : key) {
      n += IsChar(GetResultSetDataType(0, p.m_aCol[0])) || IsChar(GetResultSetDataType(1, p.m_aCol[1]));
    }
    return n;
  }

  // ---- pending updates of a side ----------------------------------------------------------------
  bool IsUpdatesPending(int side) const { return GetDo(side) && GetDo(side)->IsUpdatesPending(); }
  bool IsUpdatesPending(int side, size_t type) const { return GetDo(side) && GetDo(side)->IsUpdatesPending(type); }
  bool IsUpdatesPending() const { return IsUpdatesPending(0) || IsUpdatesPending(1); }
  size_t GetPendingUpdates(std::vector<uint64_t>& out, int side, size_t type) const {
    out.clear();
    return GetDo(side) ? GetDo(side)->GetPendings(type, out) : 0;
  }
  size_t GetPendingDeletes(std::vector<uint64_t>& out, int side) const { return GetPendingUpdates(out, side, DoT::Del); }
  size_t GetPendingInserts(std::vector<uint64_t>& out, int side) const { return GetPendingUpdates(out, side, DoT::Ins); }
  size_t GetPendingUpdates(std::vector<uint64_t>& out, int side) const { return GetPendingUpdates(out, side, DoT::Upd); }
  // Queued towards the side, with the column among the row's updates.
  bool IsPendingUpdateItemID(int side, uint64_t itemID, uint32_t col) const {
    const DoT* d = GetDo(side);
    return IsPendingUpdateItemID(side, itemID) && d && d->IsUpdateCol(col) &&
           d->IsColDif(GetRowFromItemID(side, itemID), col);
  }
  // The result shown at the item was written to the side.
  bool IsPendingVerify(int side, uint64_t item) const {
    const tagCmpResult* r = GetCmpResult(GetItemID(item));
    return r && r->m_cSync[side & 1] == tagCmpResult::SyncApplied;
  }
  // Columns an insert into the side writes, an update may write, and a
  // queued update writes where they differ; each list emptied first.
  size_t GetInsertCols(std::vector<uint32_t>& cols, int side) const {
    cols.clear();
    return GetDo(side) ? GetDo(side)->GetInsertCols(cols) : 0;
  }
  size_t GetUpdatableCols(std::vector<uint32_t>& cols, int side) const {
    cols.clear();
    return GetDo(side) ? GetDo(side)->GetUpdatableCols(cols) : 0;
  }
  size_t GetUpdateCols(std::vector<uint32_t>& cols, int side) const {
    cols.clear();
    return GetDo(side) ? GetDo(side)->GetUpdateCols(cols) : 0;
  }
  bool HasUpdatableCol(int side) const { return GetDo(side) && GetDo(side)->HasUpdatableCol(); }
  bool HasUpdateListCol(int side) const { return GetDo(side) && GetDo(side)->HasUpdateListCol(); }
  size_t GetUpdateColumns(int side, std::vector<uint32_t>& out, int list) const {
    out.clear();
    return GetDo(side) ? GetDo(side)->GetUpdateColumns(out, list) : 0;
  }
  size_t GetPendingUpdColumns(int side, std::vector<uint32_t>& out) const { return GetUpdateColumns(side, out, 1); }
  size_t GetUpdatedColumns(int side, std::vector<uint32_t>& out) const { return GetUpdateColumns(side, out, 0); }
  const char* GetSQLTableName(int side) const { return GetDo(side) ? GetDo(side)->GetSQLTableName() : nullptr; }

  // ---- hooks of the derived controllers ---------------------------------------------------------
  virtual void OnBreakUpResult(RowT* const rows[2]) {}
  virtual int32_t OnMergeResult() { return -1; }
  virtual void OnPostBreakUpCmpResult() {}
  virtual void OnPostMergeResult(uint64_t itemID) {}
  virtual void OnPreRetrieve() {}
  // Whether the results are reordered after the join, and their order then.
  virtual bool IsPostCompareSort() const { return false; }
  virtual bool PostCompareSort(const tagCmpResult& a, const tagCmpResult& b) const { return false; }
  // The user's row sort: true when the result a sorts before b.
  bool UserSort(uint64_t a, uint64_t b, const tagUserSortParam& p) const;
  // The sides a row counter's mask counts rows of.
  static std::vector<int> GetRowFilterSides(uint32_t mask) {
    using O = tagCmpRowFilterOption;
    const uint32_t side0 = O::New0 | (O::QueueMask & 0xF000), side1 = O::New1 | (O::QueueMask & 0xF0000);
    const bool both = (mask & (O::Dif | O::Same)) != 0;
    std::vector<int> sides;
    if (both || (mask & side0)) sides.push_back(0);
    if (both || (mask & side1)) sides.push_back(1);
    return sides;
  }
  // The columns a row counter's tool tip shows: the comparison key, the
  // first columns without one, a side's key alone when only it is set.
  virtual std::vector<tagColPair> GetRowFilterToolTipCols() const {
    std::vector<tagColPair> out;
    if (GetDo(0) && GetDo(1)) {
      out = GetComparisonKey();
      if (out.empty()) out.emplace_back(0, 0);
    } else {
      for (int s : {0, 1})
        if (GetDo(s))
          for (uint32_t c : GetDo(s)->GetKey())
            out.push_back(s ? tagColPair(tagColPair::None, c) : tagColPair(c, tagColPair::None));
    }
    std::sort(out.begin(), out.end(), [](const tagColPair& a, const tagColPair& b) {
      return std::pair(a.m_aCol[0], a.m_aCol[1]) < std::pair(b.m_aCol[0], b.m_aCol[1]);
    });
    return out;
  }
  // Lists up to limit results the option lets through, one block per
  // result, a line per side with the columns' values two blanks apart: the
  // number listed, or -1 while the comparison runs, without columns or
  // when the results cannot be collected. Never waits on a comparison.
  // flags[side] 0x2 shows the side's own values rather than a queued
  // update's.
  int64_t RowCounterToolTip(const tagCmpRowFilterOption& opt, const std::vector<int>& sides,
                            const std::vector<tagColPair>& cols, std::string& out, int64_t limit,
                            const uint32_t flags[2] = nullptr) {
    out.clear();
    if (IsMainRunning() || IsComparing() || cols.empty()) return -1;
    std::vector<uint64_t> ids;
    if (FilterDataEx(opt, &ids, limit, CQVThread::GetWorkerThread(), FILTER_COLLECT_ONLY) < 0) return -1;
    if (HasRowSort()) SortDataEx(ids, GetSortSide(), GetSortBy(), nullptr);
    return WriteCounterToolTip(ids, sides, cols, out, limit, &opt, flags);
  }
  // The blocks of a counter tool tip for the results listed (see above);
  // opt, when given, tells the side whose values a block shows.
  int64_t WriteCounterToolTip(const std::vector<uint64_t>& ids, const std::vector<int>& sides,
                              const std::vector<tagColPair>& cols, std::string& out, int64_t limit,
                              const tagCmpRowFilterOption* opt, const uint32_t flags[2]) {
    using O = tagCmpRowFilterOption;
    out.clear();
    GETTEXT gt(256, 0x200);
    int64_t written = 0;
    for (uint64_t id : ids) {
      if (limit >= 0 && written >= limit) break;
      const tagCmpResult* r = GetCmpResult(id);
      if (!r) continue;
      if (written) out += "\n";
      for (size_t k = 0; k < sides.size(); ++k) {
        int side = sides[k] & 1;
        const int listed = side;
        // The errors of a side list the other side's values where the row never reached it.
        const bool errorsOnly = opt && opt->m_nFlags == O::SideBit(O::Errors0, side);
        if (errorsOnly && r->IsMissing(side) && !IsSynchronizedItemID(side, id))
          side ^= 1;
        else if (opt && !opt->m_vCols[0].empty())
          side = 0;
        else if (opt && !opt->m_vCols[1].empty())
          side = 1;
        if (k) out += "\n";
        for (size_t c = 0; c < cols.size(); ++c) {
          if (c) out += "  ";
          const uint32_t col = cols[c].m_aCol[side];
          if (col == tagColPair::None || r->IsMissing(side)) continue;
          const char* t = GetDisplayTextItemID(side, id, col, gt, flags ? flags[listed] : 0);
          out += t ? t : "";
        }
      }
      ++written;
    }
    return written;
  }
  // The tool tip of a row counter.
  int64_t RowCounterToolTip(uint32_t mask, std::string& out, int64_t limit) {
    tagCmpRowFilterOption opt;
    opt.SetBaseAttr(mask, {}, {}, {});
    return RowCounterToolTip(opt, GetRowFilterSides(mask), GetRowFilterToolTipCols(), out, limit);
  }
  // The tool tip of a column pair's counter: the results differing there.
  int64_t RowCounterToolTip(const tagColPair& pair, std::string& out, int64_t limit) {
    tagCmpRowFilterOption opt;
    opt.SetBaseAttr(0, {pair}, {}, {});
    return RowCounterToolTip(opt, {0, 1}, {pair}, out, limit);
  }
  // The tool tip of one column of a side: the results whose queued update
  // shows there, both sides' values of the pair (side 1 its own); -1 for a
  // column without a partner.
  int64_t RowCounterToolTip(int side, uint32_t col, std::string& out, int64_t limit) {
    out.clear();
    side &= 1;
    if (col == tagColPair::None) return -1;
    const int64_t other = GetColX(side, col);
    if (other < 0) return -1;
    tagCmpRowFilterOption opt;
    std::vector<uint32_t> cols[2];
    cols[side].push_back(col);
    opt.SetBaseAttr(0, {}, cols[0], cols[1]);
    const tagColPair pair = side ? tagColPair(static_cast<uint32_t>(other), col)
                                 : tagColPair(col, static_cast<uint32_t>(other));
    const uint32_t flags[2] = {0, 0x2};
    return RowCounterToolTip(opt, {0, 1}, {pair}, out, limit, flags);
  }
  // The sort columns of the sort side by name (names no longer in the
  // result set are skipped) and their matched columns on the other side.
  void SetSortByColNums(tagUserSortParam& p) const {
    p.m_vSortCols[0].clear();
    p.m_vSortCols[1].clear();
    for (auto by = p.m_listSortBy.begin(); by != p.m_listSortBy.end();) {
      const int64_t col = GetResultSetCol(p.m_nSortSide, by->m_strColumnName.c_str());
      if (col < 0) {  // dropped, so that the directions stay paired with the columns
        by = p.m_listSortBy.erase(by);
        continue;
      }
      p.m_vSortCols[0].push_back(static_cast<uint32_t>(col));
      const int64_t other = GetColX(p.m_nSortSide, col);
      if (other >= 0) p.m_vSortCols[1].push_back(static_cast<uint32_t>(other));
      ++by;
    }
  }
  // Sorts result indexes by the user's sort over the hardware threads:
  // 0, or FILTER_STOPPED when the thread was told to stop, the list then
  // keeping its order.
  int32_t SortDataEx(std::vector<uint64_t>& list, int32_t side, const std::list<tagSortBy>& sortBy, CQVThread* thread,
                     unsigned threads = 0) {
    tagUserSortParam p;
    p.m_pThread = thread;
    p.m_nSortSide = side;
    p.m_listSortBy = sortBy;
    SetSortByColNums(p);
    // A stop aborts the sort rather than switching order half way.
    auto less = [this, &p](uint64_t a, uint64_t b) {
      if (p.m_pThread && p.m_pThread->IsStopSignaled()) throw CSortStopped();
      return UserSort(a, b, p);
    };
    if (!threads) threads = std::max(1u, std::thread::hardware_concurrency());
    try {
      if (SortByKeys(list, p, threads)) return 0;
      std::vector<uint64_t> sorted = list;
      ParallelStableSort(sorted, less, threads);
      list.swap(sorted);
    } catch (const std::exception&) {
      return FILTER_STOPPED;
    }
    return 0;
  }

  // ---- columns ----------------------------------------------------------------------------
  // Without a column settings comparison a column matches the other side's
  // column of the same index.
  virtual void SetColumnsXRef(int side) {
    auto& x = m_vXRef[side & 1];
    x.assign(GetDo(side) ? GetDo(side)->GetDataObjectColCount() : 0, -1);
    const DoT* other = GetDo(side ^ 1);
    for (size_t i = 0; i < x.size(); ++i)
      if (other && i < other->GetDataObjectColCount()) x[i] = static_cast<int32_t>(i);
  }
  void SetColumnsXRef() {
    SetColumnsXRef(0);
    SetColumnsXRef(1);
    SetCmpColumns();
  }
  void SetColX(int side, uint32_t col, int32_t other) {
    auto& x = m_vXRef[side & 1];
    if (x.size() <= col) x.resize(col + 1, -1);
    x[col] = other;
  }
  int64_t GetColX(int side, int64_t col) const {
    const auto& x = m_vXRef[side & 1];
    return col >= 0 && static_cast<size_t>(col) < x.size() ? x[col] : -1;
  }
  // The left compared columns whose matched right column is compared too.
  void SetCmpColumns() {
    m_vCmpPairs.clear();
    if (!GetDo(0) || !GetDo(1)) return;
    const auto& right = GetDo(1)->GetCmpColumns();
    for (uint32_t c : GetDo(0)->GetCmpColumns()) {
      int64_t x = GetColX(0, c);
      if (x >= 0 && std::find(right.begin(), right.end(), static_cast<uint32_t>(x)) != right.end())
        m_vCmpPairs.emplace_back(c, static_cast<uint32_t>(x));
    }
  }
  const std::vector<tagColPair>& GetCmpPairs() const { return m_vCmpPairs; }
  bool IsCmpPair(const tagColPair& pair) const {
    return std::find(m_vCmpPairs.begin(), m_vCmpPairs.end(), pair) != m_vCmpPairs.end();
  }
  size_t GetEffectiveKey(std::vector<tagColPair>& key) const override {
    key.clear();
    if (!GetDo(0) || !GetDo(1)) return 0;
    for (uint32_t c : GetDo(0)->GetKey()) {
      int64_t x = GetColX(0, c);
      if (x >= 0) key.emplace_back(c, static_cast<uint32_t>(x));
    }
    return key.size();
  }
  // The key in effect with what decides its order (tagCmpKey): its pair count.
  uint32_t GetEffectiveKey(tagCmpKey& key) const {
    key.Clear();
    GetEffectiveKey(key.m_vPairs);
    for (const tagColPair& p : key.m_vPairs)
      for (int s : aDoBoth) {
        const tagBoundColAttr* a = GetDo(s)->GetResultSetBCA(p.m_aCol[s]);
        const tagRsColExCmp* ex = GetDo(s)->GetResultSetColEx(p.m_aCol[s]);
        key.m_vProps.push_back(ex ? ex->m_cp : tagCmpProperty());
        if (a && IsFixedChar(a->m_nSQLType)) key.m_bFixedChar[s] = true;
        if (a && a->m_nCType == SQL_C_TYPE_TIMESTAMP) key.m_bTimestamp = true;
      }
    for (int s : aDoBoth) key.m_sqlChar[s] = GetSQLChar(s);
    key.m_tsPrec = GetTsPrec();
    return static_cast<uint32_t>(key.m_vPairs.size());
  }
  // The image of the side's row of a result: 0 with `image` cleared when the
  // result or the row is missing or the row store keeps no image, else 1.
  int32_t GetItemIDImageInfo(uint64_t itemID, ImageInfo& image, int side) const {
    image.clear();
    const tagCmpResult* r = GetCmpResult(itemID);
    const DoT* d = GetDo(side);
    if (!r || !d || r->IsMissing(side & 1)) return 0;
    uint32_t id = ImageInfo::None;
    if (d->GetRowImageInfo(r->m_nRowID[side & 1], id) == 0 || id == ImageInfo::None) return 0;
    image = ImageInfo(id, 0);
    return 1;
  }
  bool IsPartOfComparisonKey(int side, int64_t col) const {
    if (col < 0) return false;
    for (const tagColPair& p : GetComparisonKey())
      if (p.m_aCol[side & 1] == static_cast<uint32_t>(col)) return true;
    return false;
  }
  uint64_t GetColDifCount(int side, int64_t col) const { return GetDo(side) ? GetDo(side)->GetColDifCount(col) : 0; }
  void ClearUniqueDif() {
    for (DoT* d : m_pDo)
      if (d) d->ClearUniqueDif();
  }

  // ---- differing column pairs ---------------------------------------------------------------
  void AddToDifList(const tagColPair& p) {
    std::lock_guard g(m_lockDifCols);
    m_vDifPairs.push_back(p);
    std::sort(m_vDifPairs.begin(), m_vDifPairs.end(), [](const tagColPair& a, const tagColPair& b) {
      return a.m_aCol[0] != b.m_aCol[0] ? a.m_aCol[0] < b.m_aCol[0] : a.m_aCol[1] < b.m_aCol[1];
    });
  }
  void RemoveFromDifList(const tagColPair& p) {
    std::lock_guard g(m_lockDifCols);
    auto at = std::find(m_vDifPairs.begin(), m_vDifPairs.end(), p);
    if (at != m_vDifPairs.end()) m_vDifPairs.erase(at);
  }
  std::vector<tagColPair> GetDifPairs() const {
    std::lock_guard g(m_lockDifCols);
    return m_vDifPairs;
  }

  // ---- comparing values -----------------------------------------------------------------------
  // One column pair of two rows of the two stores: <0, 0, >0. NULL sorts
  // first; differing values are relaxed by trims and NULL rules unless the
  // comparator could not read them.
  int32_t CompareCol(const DoT* const dos[2], const RowT* const rows[2], const tagColPair& pair,
                     uint32_t flags) const {
    return CompareCol(MakeColCmp(dos, pair, flags), rows);
  }
  // What comparing one column pair of two stores needs of them, looked up
  // once: a join compares the same pairs for every row. Valid while the
  // stores keep their columns and settings (the comparison lock).
  struct tagColCmp {
    tagColPair m_pair;
    uint32_t m_nFlags = 0;
    bool m_bValid = false;  // both columns are result-set columns with settings
    const tagBoundColAttr* m_pBCA[2] = {nullptr, nullptr};
    const tagCmpProperty* m_pCp[2] = {nullptr, nullptr};
    bool m_bInRow[2] = {false, false};      // the value and its indicator lie inside the row
    bool m_bRTrimFixed[2] = {false, false};  // the side trims every fixed-length text
    // The comparator's type ids and settings: the pair's own, or, for a
    // side's key order, the column against the one it is matched with.
    uint16_t m_nType[2] = {0, 0};
    bool m_bSortOrder = false;
    const tagCmpProperty* m_pCmpCp[2] = {nullptr, nullptr};
    // Two present values of the same bytes are equal without the
    // comparator: of an integer type, the bytes of its C type (> 0); of a
    // text compared as text, the bytes of equal indicators (-1); 0 never.
    // Only where the comparator can neither fail on such values nor call
    // them different (most values of most joins are equal).
    int8_t m_nSameBytes = 0;
    // The columns' places in the row, as their bound attributes give them.
    uint64_t m_nIndOff[2] = {0, 0};
    uint64_t m_nValOff[2] = {0, 0};
    bool m_bDyn[2] = {false, false};
    // Both columns hold integers of an integer SQL type, bound as C integers
    // every value of which an int64_t holds: two present values order as
    // those numbers (IsIntOrdered).
    bool m_bIntOrder = false;
    int16_t m_nCType[2] = {0, 0};
  };
  tagColCmp MakeColCmp(const DoT* const dos[2], const tagColPair& pair, uint32_t flags) const;
  int32_t CompareCol(const tagColCmp& cc, const RowT* const rows[2]) const;
  // Whether both values are present and of the same bytes where that makes
  // them equal (m_nSameBytes): the join's most common case, answered without
  // a call of the comparison. False says nothing: CompareCol decides.
  bool IsSameByBytes(const tagColCmp& cc, const RowT* const rows[2]) const;
  // Whether both values are present integers of a pair that orders as
  // numbers (m_bIntOrder), and then their order in r. False says nothing.
  bool IsIntOrdered(const tagColCmp& cc, const RowT* const rows[2], int32_t& r) const;
  // The comparator call for two present values of a looked-up pair.
  int32_t CompareColEx(const tagColCmp& cc, const void* const vals[2], const tagCmpFlag& flag) const {
    if (cc.m_bSortOrder)
      return COstrelCmpTable::CompareForSort(cc.m_nType[0], cc.m_nType[1], vals[0], vals[1], flag, cc.m_pCmpCp);
    return CompareValues(cc.m_nType[0], cc.m_nType[1], vals[0], vals[1], flag, cc.m_pCmpCp);
  }
  // The comparator call for two present values of a column pair of two
  // stores, under the given compare properties (null: the columns' own).
  // With convert, and when the comparison is not inline and the other side
  // has a result set, the first store's values are ordered as the join
  // compares them with the column they are matched with (a side's key
  // order); otherwise the cell of the two columns' types decides.
  int32_t CompareColEx(const DoT* const dos[2], const void* const vals[2], const tagCmpFlag& flag,
                       const tagColPair& pair, const tagCmpProperty* const props[2], bool convert) const {
    tagColCmp cc = MakeColCmp(dos, pair, convert ? CMP_CONVERT : 0);
    if (!cc.m_bValid) return 0;
    if (props)
      for (int s : aDoBoth)
        if (props[s] && !(cc.m_bSortOrder && s == 1)) cc.m_pCmpCp[s] = props[s];
    return CompareColEx(cc, vals, flag);
  }
  // Two rows of one store over a column list, each column against itself.
  int32_t CompareForSort(const DoT& d, const RowT* a, const RowT* b, const std::vector<uint32_t>& cols) const {
    const DoT* dos[2] = {&d, &d};
    const RowT* rows[2] = {a, b};
    for (uint32_t c : cols)
      if (int32_t r = CompareCol(dos, rows, tagColPair(c, c), CMP_CONVERT)) return r;
    return 0;
  }
  // Two rows over looked-up pairs (MakePairCmp, MakeSortCmp): the first
  // pair that differs decides.
  int32_t CompareCols(const RowT* const rows[2], const std::vector<tagColCmp>& cols) const {
    for (const tagColCmp& c : cols) {
      int32_t r;
      if (IsIntOrdered(c, rows, r)) {
        if (r) return r;
        continue;
      }
      if (IsSameByBytes(c, rows)) continue;
      if ((r = CompareCol(c, rows))) return r;
    }
    return 0;
  }
  int32_t CompareForSort(const RowT* a, const RowT* b, const std::vector<tagColCmp>& cols) const {
    const RowT* rows[2] = {a, b};
    return CompareCols(rows, cols);
  }
  std::vector<tagColCmp> MakeSortCmp(const DoT& d, const std::vector<uint32_t>& cols) const {
    const DoT* dos[2] = {&d, &d};
    std::vector<tagColCmp> out;
    out.reserve(cols.size());
    for (uint32_t c : cols) out.push_back(MakeColCmp(dos, tagColPair(c, c), CMP_CONVERT));
    return out;
  }
  std::vector<tagColCmp> MakePairCmp(const std::vector<tagColPair>& pairs) const {
    const DoT* dos[2] = {GetDo(0), GetDo(1)};
    std::vector<tagColCmp> out;
    out.reserve(pairs.size());
    for (const tagColPair& p : pairs) out.push_back(MakeColCmp(dos, p, 0));
    return out;
  }
  virtual int32_t CompareKey(const RowT* const rows[2], const std::vector<tagColPair>& key) const {
    const DoT* dos[2] = {GetDo(0), GetDo(1)};
    for (const tagColPair& p : key)
      if (int32_t r = CompareCol(dos, rows, p, 0)) return r;
    return 0;
  }
  // Whether CompareKey is the pairs' own order, which a join may then
  // compare through looked-up pairs; false where a store orders its keys
  // its own way.
  virtual bool IsKeyOrderOfPairs() const { return true; }
  uint16_t CompareRow(RowT* const rows[2], const std::vector<tagColPair>& pairs);
  uint16_t CompareRow(RowT* const rows[2], const std::vector<tagColCmp>& pairs);
  // One pair of a row's comparison: the difference marks and counts.
  bool ComparePairOfRow(RowT* const rows[2], const tagColCmp& cc);
  // Whether comparing ignores the trailing blanks of the column's values:
  // its right trim, or the side's trim of every fixed-length text.
  bool IsCompareRTrimCol(int side, int64_t col) const {
    const DoT* d = GetDo(side);
    const tagBoundColAttr* a = d ? d->GetResultSetBCA(col) : nullptr;
    const tagRsColExCmp* ex = d ? d->GetResultSetColEx(col) : nullptr;
    if (!a || !ex) return false;
    return ex->m_cp.m_bRTrim || (GetSQLChar(side).GetRTrim().Is(RTRIM::All) && IsFixedChar(a->m_nSQLType));
  }
  // Value comparisons of the join and the row compare since the comparison
  // began that failed because a value could not be read as the type it is
  // compared with, and the column pair of the first.
  uint64_t GetCompareErrorCount() const { return m_nCompareErrors; }
  tagColPair GetFirstCompareErrorPair() const {
    std::lock_guard g(m_lockCompareErrors);
    return m_firstCompareError;
  }
  void ClearCompareErrors() { m_nCompareErrors = 0; }
  void AddCompareErrors(uint64_t n, const tagColPair& first) const {
    if (n == 0) return;
    if (m_nCompareErrors.fetch_add(n) == 0) {
      std::lock_guard g(m_lockCompareErrors);
      m_firstCompareError = first;
    }
  }
  // The error text of the failed comparisons (empty when none failed), for
  // the run that must end with an error rather than a silent success.
  std::string GetCompareErrorText() const {
    const uint64_t n = GetCompareErrorCount();
    if (n == 0) return {};
    std::string name;
    const char* col = GetDataObjectColName(0, GetFirstCompareErrorPair().m_aCol[0], name);
    return QVFormatMessage("%1!s! value comparisons failed: a value could not be read as the type of the value it "
                           "is compared with (the first in column %2!s!). The rows that hold such values count as "
                           "different",
                           {QVFormatCounterText(static_cast<int64_t>(n)), col ? col : ""});
  }

  // ---- the comparison --------------------------------------------------------------------------
  // 0 done, 4096 stopped, -1 out of memory.
  int32_t Compare();
  // The compare step of a retrieve, once both sides are read (counts: the
  // rows read per side): the join of the two sides, as Compare.
  int32_t ProcessRetrieve(const uint64_t counts[2]) {
    (void)counts;
    return Compare();
  }
  void InitComparison();
  virtual int32_t Tallymatch();

  // The rows of a side that is still being read, handed to the join as they
  // arrive, in the order the side will keep them.
  class CJoinFeed {
   public:
    explicit CJoinFeed(int side) : m_nSide(side & 1) {}
    virtual ~CJoinFeed() = default;
    int GetSide() const { return m_nSide; }
    // The side's row at pos, waiting for it while it is on its way: false
    // at the side's end, and when the feed gave up.
    virtual bool Load(uint64_t pos, RowT*& row, int64_t& rowID) = 0;
    // The join cannot go on with what the feed gives: the rows came out of
    // the join's order, the side was not read to its end, or a stop came.
    void GiveUp() { m_bGivenUp = true; }
    bool IsGivenUp() const { return m_bGivenUp; }
    // Duplicate keys the join found, told to the stores once the side is
    // read: a side being read is not written by another thread.
    std::vector<uint64_t> m_vDupRows[2];
    int m_nFirstDupSide = -1;
    int64_t m_nFirstDupRow = -1;

   private:
    int m_nSide;
    bool m_bGivenUp = false;
  };
  // The join with the feed's side taken from the feed (the other from its
  // store, whole and sorted). A feed that gave up leaves the results
  // unfinished for a join of the stores to make again; the return is then 0.
  int32_t TallymatchFrom(CJoinFeed* feed);
  // Every result holds a row of the larger side or a row of the smaller
  // one that matched none: at least the larger side's rows, at most both
  // sides' together. Rows that match mostly make little more than the larger
  // side's count, so that is reserved with a sixteenth more; results past it
  // grow the store by halves (AppendResult).
  virtual uint64_t GetReserveItemCount() const {
    const uint64_t a = GetRowCount(0), b = GetRowCount(1);
    return std::min(a + b, ReserveCountFor(std::max(a, b)));
  }
  static uint64_t ReserveCountFor(uint64_t larger) { return larger + larger / 16 + 1024; }
  // The row stores are another comparison's, lent one way: a reset or a
  // close of this one leaves them alone.
  virtual bool IsOneWaySharedDo() const { return false; }
  uint64_t GetMergePosition(int side) const { return m_nPos[side & 1]; }
  // Whether the comparing thread was told to stop.
  virtual bool IsCompareStopSignaled() const {
    CQVThread* t = CQVThread::GetWorkerThread();
    return t && t->IsStopSignaled();
  }
  virtual void OnComparisonResultAdding(tagCmpResult&) {}
  // Before a result's rows are compared: rows[s] is null where missing[s].
  virtual void OnPreCompareResult(RowT* const /*rows*/[2], const bool /*missing*/[2]) {}
  // A compared column pair these two rows leave out of comparing.
  virtual bool IsIgnoreCol(const RowT* const /*rows*/[2], const tagColPair&) const { return false; }
  virtual void OnPostProcessRetrieve() {}
  bool IsPassBaseRowFilter(const tagCmpResult& r, const tagCmpRowFilterOption& opt) const;
  // The base test, then the option's search words over the display texts
  // of the searched columns of the searched sides.
  bool IsPassRowFilter(uint64_t itemID, const tagCmpRowFilterOption& opt);
  // The same with the pass's work area, built once from the option.
  bool IsPassRowFilter(uint64_t itemID, const tagCmpRowFilterOption& opt, tagCmpRowFilterWork& work);
  // The filter pass over the option into out (the visible index when null):
  // 0, FILTER_STOPPED when stopped, -1 on failure.
  int32_t FilterDataEx(const tagCmpRowFilterOption& opt, std::vector<uint64_t>* out, int64_t limit, CQVThread* thread,
                       uint32_t flags) {
    return RunFilterPass([this, &opt](uint64_t id) { return IsPassRowFilter(id, opt); }, opt.HasFilter(), out, limit,
                         thread, flags);
  }
  // Rows that share their key with another row of their side.
  uint64_t GetDuplicateKeyCount(int side) const { return GetDo(side) ? GetDo(side)->GetDuplicateKeyRowCount() : 0; }
  bool IsDuplicateKeyItemID(int side, uint64_t itemID) const {
    const tagCmpResult* r = GetCmpResult(itemID);
    return r && GetDo(side) && GetDo(side)->IsDuplicateKeyRow(r->m_nRowID[side & 1]);
  }

  // ---- recompare, continue and reset ----------------------------------------------------------
  // Compares the fetched rows again on the recompare thread: 0 started (or
  // the main thread already runs, and nothing was started), -1 when the
  // thread cannot be made.
  virtual int32_t Recompare();
  // On the recompare thread: re-sorts each side on the current key and
  // rebuilds every result. 0, 4096 stopped, -1 failed.
  int32_t ReTallymatch();
  bool IsRecomparePending() const override;
  // The effective key differs from the last comparison's.
  bool IsPendingComparisonKeyChange() const {
    std::vector<tagColPair> key;
    GetEffectiveKey(key);
    return key != GetComparisonKey();
  }
  // Resumes a stopped join where it stopped; the results made before keep
  // their item IDs. The join's result.
  virtual int32_t ContinueCompare(const tagRetParam* param, uint32_t flags);
  // Compares one matched result's rows again.
  void RecompareItemID(uint64_t itemID);
  void RecompareMatch(tagCmpResult& r);
  // Undoes the differences of one row pair.
  void ResetColDif(RowT* const rows[2], const std::vector<tagColPair>& pairs);
  void ResetData() override { ResetData(RESET_FREE); }
  virtual void ResetData(uint32_t flags);
  void StopRetrieveThreads();
  virtual void StopRetrieveThreadsWait();
  // Stops one side's retrieve thread and waits for it; the run and the other
  // side go on, and the run reads that side again before it compares.
  void StopRetrieveSideWait(int side);
  void StopThreads() override { StopRetrieveThreads(); }

  // ---- synchronisation queues ------------------------------------------------------------------
  // Queues the result shown at `item` towards the side: 0 queued, 1 already
  // queued, -1 nothing to queue or not allowed.
  int32_t SyncItem(uint64_t item, int side);
  int32_t DeleteItemID(int side, uint64_t itemID);
  // Takes the result off the side's queue: 1 when it was queued.
  int32_t UnqueueItemID(uint64_t itemID, int side, bool removeFromQueue);
  int32_t UnsyncItemID(uint64_t itemID, int side) { return UnqueueItemID(itemID, side, true); }
  int32_t UnsyncItem(uint64_t item, int side) { return UnsyncItemID(GetItemID(item), side); }
  void ClearPendingUpdates(int side);
  int16_t GetItemIDUpdateCount(uint64_t itemID) const {
    const tagCmpResult* r = GetCmpResult(itemID);
    return r ? r->m_nPendingUpdCount : 0;
  }
  int16_t IncrementItemIDUpdateCount(uint64_t itemID);
  int16_t DecrementItemIDUpdateCount(uint64_t itemID);
  bool IsPendingUpdateItemID(int side, uint64_t itemID) const {
    const tagCmpResult* r = GetCmpResult(itemID);
    return r && r->m_cSync[side & 1] == tagCmpResult::SyncQueued;
  }
  bool IsPendingUpdateItemID(uint64_t itemID) const { return GetItemIDUpdateCount(itemID) != 0; }
  bool IsPendingUpdateItem(int side, uint64_t item) const { return IsPendingUpdateItemID(side, GetItemID(item)); }
  // Both sides' update read locks, left first: 0 when one cannot be had
  // (the ones this call took are given back), else 1.
  int32_t AcquireUpReadLocks(const DOMASK& mask, uint32_t timeoutMs) {
    bool took[2] = {false, false};
    for (int s : {0, 1}) {
      if (!mask[s] || !GetDo(s)) continue;
      if (!GetDo(s)->AcquireUpReadLock(timeoutMs)) {
        for (int t : {0, 1})
          if (took[t]) GetDo(t)->ReleaseUpReadLock();
        return 0;
      }
      took[s] = true;
    }
    return 1;
  }
  void ReleaseUpReadLocks(const DOMASK& mask) {
    for (int s : {0, 1})
      if (mask[s] && GetDo(s)) GetDo(s)->ReleaseUpReadLock();
  }
  // The sync-script writer's: the row-store read locks of the mask, waited for.
  void AcquireSuaReadLocks(const DOMASK& mask) { AcquireUpReadLocks(mask, plt::Infinite); }
  void ReleaseSuaReadLocks(const DOMASK& mask) { ReleaseUpReadLocks(mask); }
  // The column-pair read lock within the time, then both sides' row-store
  // read locks without a limit: 1 when all are held, else 0 (none held).
  int32_t AcquireReadLocks(uint32_t timeoutMs) {
    if (!AcquireCpReadLocks(timeoutMs)) return 0;
    AcquireUpReadLocks(DOMASK(true), plt::Infinite);
    return 1;
  }
  void ReleaseReadLocks() {
    ReleaseUpReadLocks(DOMASK(true));
    ReleaseCpReadLocks();
  }

  // ---- result bookkeeping ------------------------------------------------------------------------
  // Splits a matched result into its two one-sided results: the result
  // keeps the right row, the left one is appended. The new item ID, or NONE64 when the result is not matched.
  uint64_t BreakUpResult(uint64_t itemID);
  // Joins two one-sided results of opposite sides into the one with the
  // smaller item ID; the other is erased and the item IDs above it move
  // down. The kept item ID, or NONE64 when they cannot be merged.
  uint64_t MergeResult(uint64_t itemA, uint64_t itemB);
  // The value shown for a column of a side: with a queued update of the
  // side, the other side's value where the column differs.
  // Flag 0x2: the side's own value.
  const char* GetDisplayTextItemID(int side, uint64_t itemID, uint32_t col, GETTEXT& gt, uint32_t flags = 0);

 protected:
  void NotifyCompare(uint32_t message) {
    if (message == WM_COMPARE_END)
      NotifyAtThreadEnd(message, 0, 0);
    else
      NotifyParentWindow(message, 0, 0, CQVThread::GetWorkerThread() != nullptr);
  }
  // Posted once the calling worker has ended; at once off a worker.
  void NotifyAtThreadEnd(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (CQVThread::GetWorkerThread())
      NotifyParentWindowOnThreadExit(message, wParam, lParam);
    else
      NotifyParentWindow(message, wParam, lParam, false);
  }
  template <class M>
  void NotifyAtThreadEnd(M args) {
    if (CQVThread::GetWorkerThread())
      NotifyParentWindowOnThreadExit(std::move(args));
    else
      NotifyParentWindow(std::move(args), false);
  }
  // Tells the recompare's side threads to stop, waiting for each with wait.
  void SignalSideThreads(bool wait);
  static uint32_t RecompareTaskProc(void* param);
  static uint32_t ReTallymatchDoProc(void* param);
  void LoadRow(int side, uint64_t count, RowT*& row, int64_t& rowID) {
    row = nullptr;
    rowID = -1;
    DoT* d = GetDo(side);
    if (!d || count == 0 || m_nPos[side] >= count) return;
    rowID = static_cast<int64_t>(d->GetRowID(m_nPos[side]));
    row = d->GetRowFromIDChecked(rowID);
    d->ResetColDif(row);
    // The join walks each side's rows once, in key order: rows a little
    // ahead are asked into the cache now, or every row would wait on memory.
    if (m_nPos[side] + kRowsAhead < count)
      PrefetchRow(*d, d->GetRowFromID(d->GetRowID(m_nPos[side] + kRowsAhead)));
    if (m_nPos[side] + kValuesAhead < count)
      PrefetchValues(*d, d->GetRowFromID(d->GetRowID(m_nPos[side] + kValuesAhead)));
  }
  // How far ahead of the join's position rows are asked into the cache, and
  // the values they keep out of the row (a row asked for earlier is there
  // by then to say where they are).
  static constexpr uint64_t kRowsAhead = 16;
  // How many rows the join counts before it adds them to the totals.
  static constexpr uint32_t kCountsEvery = 1024;
  static constexpr uint64_t kValuesAhead = 8;
  static void PrefetchRow(const DoT& d, const RowT* row) {
    if (!row) return;
    const char* p = reinterpret_cast<const char*>(row);
    const uint64_t size = std::min<uint64_t>(d.GetRowSize(), 1024);
    for (uint64_t at = 0; at < size; at += 64) __builtin_prefetch(p + at, 1);
  }
  static void PrefetchValues(const DoT& d, const RowT* row) {
    if (!row) return;
    const char* p = reinterpret_cast<const char*>(row);
    // A prefetch of an empty slot's address does nothing; a value kept in
    // its slot came with the row.
    for (const tagBoundColAttr* col : d.GetDynColumns()) {
      const void* v;
      std::memcpy(&v, p + col->m_nValueOffset, sizeof v);
      if (!qvdyn::IsInlineWord(v)) __builtin_prefetch(v, 0);
    }
  }
  // Sorts list as UserSort orders it through packed sort keys (cmpsortkeys.h)
  // on up to threads threads: false, list untouched, when a sort column has
  // no key kind or keys that could not be compared with those they meet, or
  // a result or row cannot be read. Throws CSortStopped when p's thread is
  // told to stop.
  bool SortByKeys(std::vector<uint64_t>& list, const tagUserSortParam& p, unsigned threads) const;
  template <size_t K>
  bool SortByKeysOf(std::vector<uint64_t>& list, const tagUserSortParam& p, unsigned threads) const;
  // The key kind of a sort column: None when its comparison may relax
  // values (trims, NULL rules, case, parsing) or its type has no key.
  cmpsortkeys::KeyKind SortKeyKind(int side, uint32_t col) const;
  // Two rows, each of its side, over the paired sort columns.
  bool UserSortEx(int sideA, int64_t rowA, int sideB, int64_t rowB, uint64_t a, uint64_t b,
                  const tagUserSortParam& p) const;
  // Marks rows whose key equals the previous row's key on the side; with a
  // feed, the rows are kept in it and marked when the join ends. `order` is
  // how the previous row sorts against this one when the caller has already
  // compared them (kOrderUnknown: compared here).
  static constexpr int32_t kOrderUnknown = INT32_MIN;
  void NoteDuplicateKey(int side, RowT* row, int64_t rowID, const std::vector<tagColCmp>& key,
                        CJoinFeed* feed = nullptr, int32_t order = kOrderUnknown);
  // The warning, once per comparison, that rows of the side share a key.
  void WarnDuplicateKey(int side, int64_t rowID);

  DoT* m_pDo[2] = {nullptr, nullptr};
  std::vector<int32_t> m_vXRef[2];
  std::vector<tagColPair> m_vCmpPairs;
  std::vector<tagColPair> m_vDifPairs;
  mutable std::mutex m_lockDifCols;
  uint64_t m_nPos[2] = {0, 0};
  // The previous row of each side in the join, for duplicate keys.
  RowT* m_pPrevRow[2] = {nullptr, nullptr};
  int64_t m_nPrevRowID[2] = {-1, -1};
  bool m_bDupWarned = false;
  mutable std::atomic<uint64_t> m_nCompareErrors{0};
  mutable std::mutex m_lockCompareErrors;
  mutable tagColPair m_firstCompareError;
  // The per-side threads of a recompare, and what each is given. The lock
  // keeps a stop from signalling a thread being deleted.
  CQVThread* m_pThreadSide[2] = {nullptr, nullptr};
  mutable std::mutex m_lockThreadSide;
  // A side stopped alone (StopRetrieveSideWait): its retrieve is run again.
  std::atomic<bool> m_bSideReread[2] = {false, false};
  struct tagSideParam {
    COstrelCmp* m_pCmp;
    int m_nSide;
  } m_sideParam[2] = {{this, 0}, {this, 1}};
};

#include "tlymcmp/engine/dostrelcmpimpl.inl"
#include "tlymcmp/engine/ostrelcmpimpl.inl"
#include "tlymcmp/engine/ostrelcmprecompare.inl"
