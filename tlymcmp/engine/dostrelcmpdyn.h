// The row store of one side of a data comparison. Its columns come from the
// side's column settings rows (one per column, made by the column settings
// comparison) laid over the result-set description; it fetches the side's
// rows, builds the order-by clause an inline comparison needs, keeps the
// names hidden and ignored by default, and applies edits of the compare and
// update settings while the comparison is shown.
#pragma once

#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/runtime/qvlock.h"
#include "tlymcmp/engine/dostrelcmpdynbase.h"

class COstrelCmpDyn;
class UPDATES_MASK;

// Name texts ordered by their bytes; the sets keep the callers' pointers.
struct CharPtrLess {
  bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

class CDOstrelCmpDyn : public CDOstrelCmpDynBase {
 public:
  using SettingsRow = tagTDOstrelCmpSettingsBuf;
  // Posted to the comparison's window when the columns the select must
  // return, or the columns excluded from update, changed (wParam the side).
  static constexpr uint32_t WM_RS_CHANGED = 34272;
  // Posted to the settings comparison's window when a column's initial
  // value or stamp changed (wParam the side, lParam the settings row id).
  static constexpr uint32_t WM_UP_INITIAL_CHANGED = 34271;
  // Results of a retrieve that was stopped: never the 0 of an empty side.
  static constexpr int32_t RETRIEVE_STOPPED = 0x1000;

  CDOstrelCmpDyn(COstrelCmpDyn* cmp, uint32_t side);
  ~CDOstrelCmpDyn() override;

  COstrelCmpDyn* GetCmpDyn() const { return m_pCmpDyn; }
  uint64_t GetFetchedInlineCount() const override { return m_nFetchedInline; }

  // ---- names hidden and ignored by default -----------------------------------------------
  // The texts must outlive the store.
  void AddDefaultHide(const char* name) {
    if (name) m_setDefaultHide.insert(name);
  }
  void AddDefaultIgnore(const char* name) {
    if (name) m_setDefaultIgnore.insert(name);
  }
  bool IsDefaultHide(const char* name) const { return name && m_setDefaultHide.count(name) != 0; }
  bool IsDefaultIgnore(const char* name) const { return name && m_setDefaultIgnore.count(name) != 0; }

  // ---- the data object --------------------------------------------------------------------
  void ClearDataObject() override;
  void OnSetDataObject() override { m_mapRsChange.clear(); }
  // A new result set is bound: its conversions may be warned about again.
  int32_t OnSetDoRsOid() override {
    m_setWarnedCvt.clear();
    return CDOstrelCmp::OnSetDoRsOid();
  }
  // Bit 0x4 keeps the rows, and with them the inline count.
  void ResetData(uint32_t flags) override;
  uint64_t GetColFlagsBufSize(uint32_t columns) override { return columns; }
  void SetColFlagsOffset(uint64_t offset) override { CDOstrelCmp::SetColFlagsOffset(offset); }
  bool IsSetNA() const override;
  const char* GetSQLTableName() override;
  void IdentifyRow(std::ostream& os, const RowT* row, int flags) override;
  bool IsUpdatesApplicable() override { return *GetSQLTableName() != 0; }
  bool IsUpdatesSupportedCol(int64_t col) const override;
  COstrelDsPoolList* GetDsPoolList() override;
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override;
  int64_t AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, SettingsRow* row,
                            uint64_t rowID) override;
  using CDOstrelCmpDynBase::GetDoColAttr;
  int32_t GetDoColAttr(std::vector<tagDESC>& descs, int16_t& excludedSel, int16_t& excludedUpd) override;
  // The settings row a column was built from; null for none.
  SettingsRow* GetSettingsRow(int64_t col) const {
    return col >= 0 && static_cast<size_t>(col) < m_vSettingsRow.size() ? m_vSettingsRow[col] : nullptr;
  }
  // The side's key was taken from a unique index (no primary key): its key
  // column reads "AK".
  void SetAKKeySeq(bool on) { m_bAKKeySeq = on; }
  bool IsAKKeySeq() const override { return m_bAKKeySeq; }
  const char* GetColTypeName(int64_t col) const override {
    const SettingsRow* row = GetSettingsRow(col);
    return row && row->type_name_ind != SQL_NULL_DATA ? row->type_name : nullptr;
  }
  // The column's settings take it out of the select at the next retrieve.
  bool IsPendingExlcudeSelect(int64_t col) const override {
    const SettingsRow* row = GetSettingsRow(col);
    return row && row->select_ind_ind != SQL_NULL_DATA && row->select_ind == 0;
  }
  // The side's select cannot be built as the user set it up (reported): the
  // side is then neither read nor emptied.
  virtual bool IsSelectRefused() const { return false; }
  // No estimate of the rows to come (-1), and not stopped.
  virtual int64_t EstimateRetrieveItemCount(bool& canceled) {
    canceled = false;
    return -1;
  }

  // ---- update-settings lock --------------------------------------------------------------------
  bool AcquireUpReadLock(uint32_t timeoutMs) override { return m_lockUp.AcquireReadLock(timeoutMs); }
  void ReleaseUpReadLock() override { m_lockUp.ReleaseReadLock(); }
  bool LockForUpEdit(uint32_t timeoutMs = CQVLock::INFINITE) { return m_lockUp.AcquireWriteLock(timeoutMs); }
  void ReleaseUpEditLock() { m_lockUp.ReleaseWriteLock(); }
  bool AllowUpEdit();

  // ---- pending result-set changes ---------------------------------------------------------------
  bool IsPendingRsChange() const override { return !m_mapRsChange.empty(); }
  // A pending change of the kind (toAdd: a column to add) touches a key column.
  bool IsPendingRsKey(bool toAdd) const override;
  int32_t ApplyRsChange();

  // ---- retrieving ----------------------------------------------------------------------------
  // All rows of the side, key-sorted: 0 done (also without a result set),
  // RETRIEVE_STOPPED when stopped (rows dropped), -1 or the driver's result
  // above 1 on failure.
  virtual int32_t Retrieve(uint64_t& count);
  // Texts of a declared length their database does not enforce are staged
  // at that length only here, where Retrieve reads the side again value by
  // value should a longer one come (not inline, not stores of other kinds,
  // which read their own way).
  bool AllowUnenforcedRoom() const override;
  // The rows of an inline comparison, in batches of the controller's buffer
  // size handed to its comparer, then the end-of-rows mark (a null batch).
  // The rows arrive in key order (the select's order-by); syncItem, when it
  // targets this side, may save updates here while rows are still read.
  // 0 done, RETRIEVE_STOPPED, -1 or the driver's result above 1.
  int32_t RetrieveInline(uint64_t& count, const SYNCITEM_DATA* syncItem);
  // Before an inline retrieve on a connection that inline updates may write
  // through: lowers REPEATABLE READ or SERIALIZABLE to READ COMMITTED, so
  // that a save on this side cannot deadlock against the rows still being
  // read. True when lowered; the connection should then be closed when given
  // back (DSPOOL::CloseNow).
  bool LowerIsolationForInlineUpdates(CQVTr& tr, const UPDATES_MASK& mask);
  // " order by ..." for an inline comparison (empty otherwise); null when a
  // key column's name cannot be quoted (reported).
  const char* GetOrderByClause(std::string& text, bool multiline);

  // ---- a side read in parts at once ---------------------------------------------------------------
  // A retrieve of a side whose product can split its select (SQLite and
  // PostgreSQL, whose drivers read a result on one processor at the speed
  // of their own conversions) reads its parts on as many connections at
  // once, and then hands the other parts' rows, with their memory, over to
  // the side store in their order. Every part must read one committed state
  // of the database: for each part after the first, a mark of that state is
  // read on a connection of its own before the first part has its first
  // row and again once that part has its first; a commit between two marks
  // makes the retrieve drop every part and read the side whole.
  //
  // Sides counted at fewer rows than this are read whole (tests lower it).
  static void SetSplitReadRows(uint64_t rows);
  static uint64_t GetSplitReadRows();
  // The parts a side is read in: 0 (the default) for as many as the
  // processors the process may run on allow (two on fewer than twelve,
  // three on twelve to fifteen, four on sixteen or more); else that many
  // (tests set it).
  static void SetSplitParts(size_t parts);
  static size_t GetSplitParts();
  // The parts a side on this product is read in: a PostgreSQL side's default
  // is two at most (a third part cost processor time out of proportion to
  // the time it saved, see kPostgresSplitParts); a number set is kept.
  static size_t GetSplitParts(const DBMSTYPE& product);
  // Called with the side on each later part's thread once the first part
  // has its first row, before that part's select runs (tests commit
  // there).
  static void SetSplitReadHook(std::function<void(int side)> hook);
  // The side's select in at most parts parts (at least two), each as the
  // text that SetSQLSelectFromRest takes (here the part's whole select; a
  // store that makes its own select from a rest after its select list,
  // that rest), in the order of their rows: every row the whole select
  // reads is in exactly one of them; span is at least the number of rows
  // the select can read. tr is the retrieve's connection, idle. False,
  // with why set: the side is read whole.
  virtual bool GetSplitSelects(CQVTr& tr, size_t parts, std::vector<std::string>& rest, uint64_t& span,
                               std::string& why);
  // The select of one part from its text; an empty text when it has none.
  virtual void SetSQLSelectFromRest(CQVSQLStmt& stmt, const std::string& rest);
  // The select (and each part's) marks on SQLite the columns of its table
  // that cannot hold a REAL, once its text is made.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) override;
  // A mark of the committed state of the side's database as tr sees it,
  // which another connection's commit changes: false when it cannot be read.
  virtual bool ReadCommitMark(CQVTr& tr, std::string& mark);
  // The retrieve's connection from the side's pool, and its release; a part
  // store takes its own this way.
  CQVTr* TakePartConnection(unsigned long flags, bool& taken) { return TakeConnection(flags, taken); }
  void GiveBackPartConnection(CQVTr*& tr, unsigned long flags) { GiveBackConnection(tr, flags); }

  // ---- settings edits while shown ---------------------------------------------------------------
  void OnOtherDoChanged();
  void UpdateCp(int64_t col, const SettingsRow& row);
  void UpdateRsChange(int64_t col, const SettingsRow& row);
  int32_t UpdateUp(uint64_t itemID, const SettingsRow& row);
  void UpdateCountUniqueDif(int64_t col, bool on);

 protected:
  // The side's connection for a retrieve: the store's own, else one taken
  // from the workspace facade (given back by GiveBackConnection).
  CQVTr* TakeConnection(unsigned long flags, bool& taken);
  void GiveBackConnection(CQVTr*& tr, unsigned long flags);
  int32_t RetrieveStopped();
  // Runs the select; the statement is dropped when stopped or failed.
  int16_t ExecuteSelect(bool& canceled);
  // The select does not start on a worker asked to stop.
  bool IsExecuteStopped(int id) const override;
  // Gives a connection the retrieve took back when it ends (or at Now).
  struct ConnectionGuard {
    CDOstrelCmpDyn* self;
    CQVTr*& tr;
    bool taken;
    unsigned long flags;
    void Now() {
      if (taken) self->GiveBackConnection(tr, flags);
      taken = false;
    }
    ~ConnectionGuard() { Now(); }
  };
  void NotifyRsChanged();
  // The split read of Retrieve: kReadWhole when the side is to be read
  // whole (nothing fetched, nothing changed), else the fetch's result as the
  // whole read gives it, with count the rows of every part. estimate is the
  // count before the read, -1 when unknown.
  static constexpr int32_t kReadWhole = INT32_MIN;
  // Whether a read in parts can run on tr's product (why not, if not).
  static bool CanSplitOn(CQVTr& tr, std::string& why);
  // "The left side of 'node'" (or right), as the side's diagnostics begin.
  std::string SideName() const;
  // Says at the diagnostic level why the side is read on one connection.
  void LogReadWhole(const std::string& why);
  void MarkColsWithoutReals(CQVSQLStmt& stmt);
  int32_t RetrieveSplit(CQVTr& tr, int64_t estimate, uint64_t& count, bool& canceled);
  // One read of the side, as Retrieve answers; IsRoomShort after it when a
  // staged value was longer than its declared length (no rows kept then).
  int32_t RetrieveOnce(uint64_t& count);
  // Set once a value was longer than its declared length: the side's texts
  // are read value by value from then on.
  bool m_bTextsByValue = false;

  COstrelCmpDyn* m_pCmpDyn;
  // While a split read runs: the rest of the side store's own part's select.
  std::string m_strSplitRest;
  // Columns whose select flag changed but are not applied to the fetched
  // rows yet: keyed by the settings row's name text; true for a column the
  // result set does not have yet.
  std::map<const char*, std::pair<const SettingsRow*, bool>> m_mapRsChange;
  CQVLock m_lockUp;
  std::set<const char*, CharPtrLess> m_setDefaultIgnore;
  std::set<const char*, CharPtrLess> m_setDefaultHide;
  std::set<std::pair<int16_t, int16_t>> m_setWarnedCvt;
  uint64_t m_nFetchedInline = 0;
  bool m_bAKKeySeq = false;
  std::vector<SettingsRow*> m_vSettingsRow;
  // Every table name handed out by GetSQLTableName: the retrieve and the sync
  // threads ask at once, so a name once returned stays valid for the object's life.
  std::mutex m_mxTable;
  std::set<std::string> m_setTable;
};
