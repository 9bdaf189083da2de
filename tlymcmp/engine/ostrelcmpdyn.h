// The controller of a data comparison: two data sides (CDOstrelCmpDyn)
// whose select, table and where clause come from each side's result set,
// whose columns come from the side's column settings rows, and whose
// connections come from the workspace facade. Here is what the data sides,
// recompare, continue and reset need of it; the retrieve road runs both
// sides' retrieves on the calling thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpdynbase.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcmp/settings/cmpsettingssubject.h"
#include "tlymcom/vocab/countertype.h"

class IOstrelResultSet;
class BREAKFKTYPE;
class COstrelScriptAs;
class IDENTITYCOL;
class OBJECTTYPE;
class SCRIPTAS_TYPE;
class RUN_STATUS;
class COstrelCmpSettings;
class COstrelCmpInline;

class COstrelCmpDyn : public COstrelCmpDynBase {
 public:
  using SettingsRow = tagTDOstrelCmpSettingsBuf;
  // One settings row of a side and its id in the settings comparison's store.
  using SettingsEntry = std::pair<uint64_t, SettingsRow*>;

  explicit COstrelCmpDyn(COstrel* owner = nullptr, const SYNCID& kind = SYNCID::CMPTABLE_DATA);
  ~COstrelCmpDyn() override;

  CDOstrelCmpDyn* GetDoDyn(int side) const { return static_cast<CDOstrelCmpDyn*>(GetDo(side)); }

  // ---- what the sides are made of ----------------------------------------------------------------
  // The side's result set (not owned); null: the side has none.
  void SetResultSet(int side, IOstrelResultSet* rs) { m_pRs[side & 1] = rs; }
  IOstrelResultSet* GetResultSet(int side) const { return m_pRs[side & 1]; }
  // The side's column settings rows (not owned), in the settings store's order.
  void SetSettingsRows(int side, std::vector<SettingsEntry> rows) { m_vSettings[side & 1] = std::move(rows); }
  const std::vector<SettingsEntry>& GetSettingsRows(int side) const { return m_vSettings[side & 1]; }
  // The settings comparison's window holder, told of initial-value edits.
  void SetSettingsWindow(IQVNotifyHolder* holder) { m_pSettingsWnd = holder; }
  IQVNotifyHolder* GetSettingsWindow() const { return m_pSettingsWnd; }
  // The type of a side's column as the DDL of the product it would be
  // written to names it: the other side's product when the two products
  // differ (its driver's type for this column's SQL type), else this side's.
  // Empty when the driver lists no such type.
  const char* GetTlymatchTypeName(std::string& text, int side, uint32_t col) const;
  // A data comparison writes its rows: columns not updated are counted.
  bool IsUpdatable() const { return true; }
  // What the order-by clause of an inline comparison reads.
  virtual bool IsOrderByInline() const { return IsEffectivePropertyInline(); }
  virtual const ORDER_BY_CLAUSE& GetOrderByClauseSetting(int side) const { return GetPropertyOrderByClause(side); }
  virtual std::string GetOrderByClauseCustomText(int side) const { return GetPropertyOrderByClauseText(side); }
  // The name of a type of the side's product for the other side's SQL type;
  // empty when the side's driver lists none.
  virtual std::string GetCastTypeName(int side, int16_t otherSQLType) const;

  // ---- what an inline retrieve asks of the inline controller ----------------------------------------
  // A copy of a batch row added to the side's kept rows; null when it cannot be added.
  virtual RowT* AddKeptRow(int side, CDOstrelCmpDyn* from, const RowT* row, uint64_t& id);
  // Interlocked with the window: a batch's kept rows are about to grow the
  // stores and the result list; kept results are about to become visible.
  static constexpr uint32_t WM_INLINE_KEEP_GROW = 34223;
  static constexpr uint32_t WM_INLINE_KEEP_SHOW = 34221;
  // A first-in-first-out queue of one side's batch stores (ostrelcmpinline.h).
  struct tagInlineQueue;
  // The oldest store of the queue, waiting while it is empty (on a worker
  // thread: a stop of the thread or of its ancestors ends the wait, sets
  // stopped and gives null).
  CDOstrelCmpDyn* AcquireDo(int side, bool& stopped, tagInlineQueue& queue);
  // Appends the store (null: the side's end mark) to the queue.
  void AddToQueue(int side, CDOstrelCmpDyn* store, tagInlineQueue& queue);
  // A free batch store of the side for its producer, waiting for one; null
  // when stopped (or when no inline run is under way).
  virtual CDOstrelCmpDyn* AcquireDoForRetrieve(int side, bool& stopped);
  // The side's next filled batch for the compare loop; null at its end mark
  // or when stopped.
  CDOstrelCmpDyn* AcquireDoForCompare(int side, bool& stopped);
  // Empties a compared batch store and gives it back to the side's producer.
  void ReleaseDo(int side, CDOstrelCmpDyn* store);
  // A suspended thread that reads a part of a side (the comparison's own
  // thread creation, which tests make fail).
  bool CreatePartThread(CQVThread* thread) { return CreateWorkerThread(thread); }
  // Hands a filled batch of the side to the comparer; null: no more rows.
  virtual void AddToCompareQueue(int side, CDOstrelCmpDyn* batch);
  // Rows per batch.
  virtual uint64_t GetInlineBufferSize() const;
  // The side's inline updates setting in force (Default: the data source's).
  virtual const UPDATES_MASK& GetInlineUpdatesMask(int side) const;
  // Batch stores per side of an inline run (4 when the setting gives none).
  virtual int16_t GetInlineBuffers() const;
  // The most rows an inline run keeps of a kind (0 new left, 1 new right,
  // 2 different, 3 same); a limit of -1 keeps everything.
  virtual uint64_t GetInlineKeepLimit(int kind) const;
  // The whole inline comparison on the calling thread: both sides streamed
  // in key order through the batch stores and merged batch by batch; out
  // receives the rows kept per side. 0, 4096 stopped, -1 failed (reported).
  virtual int32_t RetrieveInline(uint64_t counts[2], const tagRetParam& param);

  // ---- set-up and retrieve ------------------------------------------------------------------------
  // Makes the row stores when missing, builds their columns from the
  // settings rows and the result sets, and matches the columns: 0, or -1
  // when a side cannot be set up (reported).
  int32_t SetUpSides();
  // A column matches the other side's column its settings row names
  // (column_name_other, case ignored); without one it is unmatched.
  void SetColumnsXRef(int side) override;
  using COstrelCmp::SetColumnsXRef;
  // Both sides' rows, then the comparison: 0, 4096 stopped, negative failed.
  // RETRIEVE::SkipLeft or SkipRight reads one side and keeps the other's.
  int32_t Retrieve(NODE* node, uint32_t flags) override;

  // ---- the controller's remaining duties ----------------------------------------------------------
  int32_t Set(NODE* node, uint32_t flags) override;
  using COstrelCmp::ResetData;
  // The stop a facade hands its comparisons, with its flags (see
  // COstrelCmpObjAncFcd::STOP_SPARE_SCHEDULED); a plain stop by default.
  virtual void StopThreads(uint32_t flags) { StopThreads(); }
  using COstrelCmp::StopThreads;
  bool AllowRowSort() const override { return true; }
  bool AllowRowFilter() const override { return true; }
  // The first `limit` results a row counter's mask counts, for its tool tip.
  void GetRowCounterToolTipText(uint32_t mask, std::ostream& out, uint32_t limit) override;
  // The same for the rows that differ in a column pair, and for the rows
  // whose queued update shows in one column of a side: the number listed,
  // -1 when none can be listed now.
  int64_t GetRowCounterToolTipText(const tagColPair& pair, std::ostream& out, uint32_t limit);
  int64_t GetRowCounterToolTipText(int side, uint32_t col, std::ostream& out, uint32_t limit);
  void SetRowFilter() override {}
  void FilterData(uint32_t flags) override { FilterDataRun(flags); }
  void SortData(uint32_t flags) override { SortDataRun(flags); }

  // ---- the comparison request on its own thread (ostrelcmpdynthread.cpp, ostrelcmpscripts.cpp,
  // ostrelcmprunlog.cpp) ----------------------------------------------------------------------------
  // Starts the comparison thread for the node: 0 started, 1 one already runs
  // (handed out), -1 it could not be made. Without RETRIEVE::Start the
  // thread is handed out suspended and the caller resumes it.
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param, uint32_t flags);
  // The same handing out the start lock: without RETRIEVE::Start the
  // caller gets the comparison's main-thread lock held (and must leave it
  // once it resumed the thread); with it, or when a thread runs and 1 is
  // answered, the lock is handed out only as the flags say (null otherwise).
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, CCmpLock** lock, const tagRetParam& param,
                   uint32_t flags);
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override {
    return Retrieve(node, go, thread, tagRetParam{}, flags);
  }
  int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                       uint32_t flags) override {
    return Retrieve(node, go, thread, param, flags);
  }
  // On the comparison thread: binds the node and runs the request.
  int32_t RetrieveNode(NODE* node, plt::Event* go, const tagRetParam& param, uint32_t flags);
  // Set with the binding notices to the window.
  int32_t BindNode(NODE* node, uint32_t flags);
  // The scripts, the fetch of both sides, the compare and the sync script.
  int32_t RetrieveFull(uint64_t counts[2], const tagRetParam& param, uint32_t flags);
  int32_t RetrieveNormal(uint64_t counts[2], const tagRetParam& param, uint32_t flags);
  // Both sides' stores hold one and the same connection.
  virtual bool IsDoSameConnection() const;
  // Whether the join may follow the slower side while it is read: a
  // comparison whose join is its own says no.
  virtual bool AllowFollowJoin() const { return true; }
  // The side the last retrieve's join followed while it was read; -1 when
  // the join waited for both sides.
  int GetFollowedSide() const { return m_nFollowedSide; }
  // On a side's thread, before its stopped retrieve drops its rows: a join
  // that follows the side is told it ended and is waited for until it no
  // longer reads the rows it was handed.
  void LetGoOfFollowedRows(int side);
  // The sync script from the present results through the options' writer.
  int32_t GenerateSyncScriptEx(SAVEUPDATES_AS_RUN& options) override;
  bool HasRowForSyncScript(const SAVEUPDATES_AS_RUN& options) const;
  // Synchronising the item's side right after a comparison: its eligible
  // rows queued and written; 1 when the results hold none.
  virtual int32_t SynchronizeItemEx(SYNCITEM_DATA& data);
  // A pre or post script of the side (script id from the side's result set).
  int32_t ExecuteScript(const SYNCITEM_SCRIPTTYPE& kind, int32_t scriptId, int side, uint32_t flags,
                        const SYNCDATAOP& op, int64_t errorLimit);
  // Tells (in the log, at status level) that the post script of the object
  // was not run, there being no pre script: nothing was synchronized, or the
  // run was canceled. The operation decides how the object is named.
  static void LogPostScriptCanceledNoPreScript(const std::string& object, const SYNCDATAOP& op, bool nothingSynced);
  // Tells (a warning) that the object's post script was not run because the
  // run was canceled.
  static void LogPostScriptCanceled(const std::string& object, const SYNCDATAOP& op);
  // The item name in synchronise messages: the node as a link with the side's object.
  std::string SyncItemName(int side) const;
  // A script-as engine for the side, scripting objects of `kind` as `as`;
  // null when none is given (the engine lives with the application).
  virtual std::unique_ptr<COstrelScriptAs> CreateScriptAs(int side, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as);
  // Has the engine script the reseed of the side's identity column in the
  // handling's script kind: 0 scripted, negative not.
  virtual int32_t ScriptReseedIdentityColumn(COstrelScriptAs& engine, const IDENTITYCOL& handling, uint32_t options);
  // Has the engine script `kind` of the foreign keys and runs it on the side
  // (to its end despite a stop with noStop): negative when it failed; a
  // restore that failed or had nothing to run leaves keys dropped and fails.
  int32_t RunEngineScript(COstrelScriptAs& engine, const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason, int side,
                          const SYNCDATAOP& op, const char* what, bool noStop);
  // Has the engine script the foreign keys around the compared tables: a
  // data comparison has none of its own to script (-1).
  virtual int32_t ScriptForeignKeysAs(COstrelScriptAs& engine, uint32_t options);
  // Runs a script's text on a connection of the side under autocommit,
  // to its end even when the worker is told to stop when noStop is set:
  // the result of the run, -1 without a connection.
  int32_t ExecuteScriptText(int side, const std::string& text, const char* what, bool noStop);
  // The script's name, separator code and text: 0, or -1 when there is none.
  virtual int32_t GetScriptInfo(int side, int32_t scriptId, std::string& name, std::string& sepCode,
                                std::string& text) const;
  // Empties the side's target table (delete or truncate) before a synchronise.
  int32_t ExecuteExistingRows(const EXISTING_ROWS& kind, int side);
  // The side's where clause applied to its target rows; empty for none.
  virtual std::string GetWhereClauseText(int side) const;

  // Run statistics into the repository's run tables: 0 (also when the run is
  // not recorded or a write failed, which is reported), -1 when nothing could be read.
  int32_t LogRun(const tagRetParam& param, int32_t rc, bool start);
  // The status of the item's run row at its end, from the comparison's result.
  const RUN_STATUS& EndStatus(int32_t rc, int target, bool synchronized) const;
  // The comparison's repository id the run rows carry.
  virtual int32_t GetRunCmprsnOid() const { return GetCmprsnOid(); }
  void OnCompareBegin(CQVThread* thread, const tagRetParam& param) override;
  void OnCompareEnding(CQVThread* thread, const tagRetParam& param, int32_t rc) override;
  using COstrelCmp::OnCompareBegin;
  using COstrelCmp::OnCompareEnding;
  // The result line of a compare task in the item's log.
  void LogTaskResults(const char* taskLabel, const char* text);

 private:
  struct tagRetrieveNodeParam;
  struct tagRetrieveDoParam;
  static uint32_t RetrieveNodeProc(void* param);
  static uint32_t RetrieveDoProc(void* param);
  int32_t RetrieveFailureExit(const tagRetParam& param, int32_t setResult, bool continuing);
  // Synchronising the item from the results already here: true with rc set
  // when it was done (or refused), false when a fresh comparison is needed.
  bool SynchronizeFromResults(SYNCITEM_DATA& data, const tagRetParam& param, uint32_t flags, int32_t& rc);
  // The foreign keys around a run that references its own table: the
  // engine when the comparison scripts them (null otherwise).
  std::unique_ptr<COstrelScriptAs> CreateSelfReferenceFKEngine(int side, const FKCONSTRAINT& handling,
                                                               uint32_t options);
  // After a complete compare: the request's sync script, then its synchronise.
  int32_t ScriptAndSyncResults(const tagRetParam& param, int32_t rc);
  // Values that could not be compared leave rows counted as different that
  // may be equal: the run says so and ends with an error (-1), its results
  // kept; rc otherwise.
  int32_t FailOnCompareErrors(int32_t rc);
  void NotifyParentNothingSaved(const tagRetParam& param, int32_t rc);
  // The side's other side can describe its select: the target may be emptied.
  bool CanDescribeOtherSide(int side);
  IOstrelResultSet* m_pBoundRs[2] = {nullptr, nullptr};
  // ---- the inline run (ostrelcmpinline.cpp) ----
  struct tagInlineRun;
  struct tagInlineProducer;
  static uint32_t RetrieveDoInlineProc(void* param);
  int32_t CompareInline(COstrelCmpInline& batch, tagInlineRun& run, CQVThread* worker);
  void FoldInlineBatch(COstrelCmpInline& batch);
  int32_t KeepInlineBatch(COstrelCmpInline& batch, tagInlineRun& run);
  bool CopyResultRow(int side, tagCmpResult& result, COstrelCmpInline& batch, int64_t& keptID);
  // Gives back the last kept row of the side, copied for the batch's result.
  void UndoKeptRow(int side, int64_t keptID, COstrelCmpInline& batch, const tagCmpResult& result);
  // The batch's part of the request's sync script, and its synchronise
  // under the target side's inline update mask.
  int32_t ScriptInlineBatch(COstrelCmpInline& batch, tagInlineRun& run);
  int32_t SyncInlineBatch(COstrelCmpInline& batch, tagInlineRun& run, CQVThread* worker);
  // After the run: the update types the mask left out, written over the
  // kept results; the listener told; the connection given back.
  int32_t EndInlineRequest(tagInlineRun& run, int32_t rc, CQVThread* worker);
  tagInlineRun* m_pInlineRun = nullptr;

 public:
  // ---- writing the results to the databases (ostrelcmpsave.cpp) -----------------------------------
  // Sent and waited for when a save begins; posted with its result when it ends.
  static constexpr uint32_t WM_SAVE_BEGIN = 34186;
  static constexpr uint32_t WM_SAVE_END = 34187;
  // Around the result list rebuilt after a save that deleted rows.
  static constexpr uint32_t WM_SAVE_REBUILD_BEGIN = 34177;
  static constexpr uint32_t WM_SAVE_REBUILD_END = 34178;
  // SaveUpdates flags: the listener is not told; told the beginning only.
  static constexpr uint32_t SAVE_NO_LISTENER = 2;
  static constexpr uint32_t SAVE_BEGIN_ONLY = 4;
  // Both sides' pending updates on the save-updates thread: 0 started, 1 a
  // save runs already, -1 no facade or no thread.
  int32_t SavePendingUpdates(uint32_t flag);
  // One side's eligible rows on the save-updates thread, after a comparison
  // first when none was made: 0 done or started, 1 a save runs, -1 failed.
  int32_t SynchronizeItem(SYNCITEM_DATA& data);
  // The two-sided run, data[s] the item of side s: each side with pending
  // updates written on its own thread. 0, 1 nothing pending, 4096 stopped,
  // 4352 the error limit was passed, -1 failed.
  int32_t SaveUpdates(SYNCITEM_DATA* data[2], uint32_t flags);
  // The same between the item's pre and post scripts.
  int32_t SaveUpdatesEx(SYNCITEM_DATA* data[2]);
  bool HasRowForSyncItem(const SYNCITEM_DATA& item) const;
  // The pending updates of the options' side handed to the options' writer:
  // the writer's result, -1 without a side or writer.
  int32_t SaveUpdatesAsPending(SAVEUPDATES_AS_RUN& options);
  // A preview of the pending updates is the same run (the options say preview).
  int32_t SaveUpdatesAsPreview(SAVEUPDATES_AS_RUN& options) { return SaveUpdatesAsPending(options); }
  bool IsSaveRunning() const;
  CQVThread* GetSaveThread() const { return m_pThreadSaveUpdates; }
  // The results whose write failed in the last save, by side and update type.
  std::vector<uint64_t> GetSyncErrorQueue(int side, size_t type) const;

 private:
  struct tagSaveSideParam;
  struct tagSaveRunParam;
  static uint32_t SaveDoUpdatesProc(void* param);
  static uint32_t SaveUpdatesProc(void* param);
  // The save thread of a synchronise: the update read locks of the sides it
  // writes, then the rows between the item's pre and post scripts.
  static uint32_t SynchronizeItemProc(void* param);
  int32_t RunSaveThread(tagSaveRunParam& p);
  int32_t StartSaveThread(std::unique_ptr<tagSaveRunParam> run, const char* source);
  // The item's queued rows onto its side's pending queues.
  void QueueSyncItem(const SYNCITEM_DATA& item);
  // Drops the results of deleted one-sided rows and queues what is still
  // pending or failed at the new item IDs.
  void RebuildAfterSave();
  mutable std::mutex m_lockSyncErrors;
  std::vector<uint64_t> m_vSyncErrors[2][3];

 public:
  // ---- column settings edited on existing results (ostrelcmpdynedit.cpp) ----------------------------
  // Posted when a column recompare ends: wParam its flags, lParam the pair
  // (left column low 16 bits, right column high 16 bits).
  static constexpr uint32_t WM_RECOMPARE_COL_END = 34173;
  // Posted when a pair's unique differences changed.
  static constexpr uint32_t WM_UNIQUE_DIF_CHANGED = 34174;
  // Recompare flags: the pair is no longer compared / is newly compared.
  static constexpr uint32_t RECOMPARE_NOT_COMPARED = 1;
  static constexpr uint32_t RECOMPARE_NEWLY_COMPARED = 2;
  // ApplyCpEdit flags: the pair was just matched / just unmatched.
  static constexpr int CP_EDIT_MATCHED = 1;
  static constexpr int CP_EDIT_UNMATCHED = 2;
  static intptr_t PackPair(const tagColPair& p) {
    return static_cast<intptr_t>((p.m_aCol[0] & 0xFFFFu) | ((p.m_aCol[1] & 0xFFFFu) << 16));
  }

  // What the column settings comparison sees of this comparison (owned here).
  IOstrelCmpSettingsSubject& GetSettingsSubject();
  // The settings comparison whose items the edits name (not owned); without
  // one an item ID is the id of the side's settings entry.
  void SetSettingsCmp(COstrelCmpSettings* settings) { m_pSettingsCmp = settings; }
  COstrelCmpSettings* GetSubjectSettings() const override { return m_pSettingsCmp; }
  // "<node> - <kind>" made safe as a file name, then "_" and the update
  // kind's file-name label when it has one.
  const char* GetSaveUpdatesAsFileName(std::string& name, const UPDTYPE& kind, int side) const override;
  COstrelCmpSettings* GetSettingsCmp() const { return m_pSettingsCmp; }
  // Every column of the side is left out of its select: the side may leave
  // columns out, a column settings comparison holds rows for the side, and
  // each of them is left out. Such a side has nothing to read.
  bool IsExcludeFromSelectAll(int side) const;
  uint16_t GetResultSetColMatchedCount() const override;
  int16_t GetColNewCount(int side) const override;
  int16_t GetColIgnoreCount() const override;
  void ClearSettings() override;
  // The side's primary-key (else result-set key) columns its settings rows
  // name, in key order: true when each is a column of the side's result set
  // (out empty otherwise); any tells whether the settings name such a key.
  bool GetSettingsKeyCols(int side, bool primary, std::vector<uint32_t>& out, bool& any) const override;
  bool IsGeneratedAlwaysIdentity(int side, const char* columnName) const override {
    return GetDoDyn(side) && GetDoDyn(side)->IsGeneratedAlwaysIdentity(columnName);
  }
  // Both sides' queued deletes and updates can be addressed by the side's
  // where-clause key in force (checked, and told, before a save).
  bool IsSavePendingUpdatesCheckOK() const;
  bool HasPrimaryKey(int side) const override;
  bool IsPrimaryKeyAvailable(int side) const override;
  bool HasRsKey(int side) const override;
  size_t GetRsKeyCols(std::vector<uint32_t>& out, int side) const override;
  // A side's settings row of a settings item; null when the side has none.
  virtual SettingsRow* GetSettingsRowOfItem(int side, uint64_t itemID) const;
  // Both sides' fetched result sets described as catalogue column rows: 0,
  // or -1 when neither side can be described (either side with flags 0x1000).
  static constexpr uint32_t RSINFO_BOTH = 0x1000;
  virtual int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t flags);
  // Comparing holds it for reading; an edit takes it for writing without waiting.
  CQVLock& GetCpLock() const { return m_lockCp; }
  bool LockForCpEdit() { return m_lockCp.AcquireWriteLock(0); }
  // Settings edits wait while it is held: what reads the compare settings
  // (a comparison, a save) holds it.
  int32_t AcquireCpReadLocks(uint32_t timeoutMs) override { return m_lockCp.AcquireReadLock(timeoutMs) ? 1 : 0; }
  void ReleaseCpReadLocks() override { m_lockCp.ReleaseReadLock(); }
  void ReleaseCpEditLock() { m_lockCp.ReleaseWriteLock(); }
  // Whether the user may change the comparison key, and hide columns, in
  // the column settings of this comparison.
  virtual bool AllowCpKeyChange() const { return true; }
  virtual bool AllowCpSetHide() const { return true; }
  virtual bool AllowCpEdit() const { return !IsSetActive() && m_lockCp.IsWriteLockAvailable(); }
  bool AllowUpEdit(int side) const;
  // The side's update-settings lock for writing, tried without waiting: an
  // edit never queues behind a comparison reading the settings. True also
  // when the side has no row store (nothing to guard).
  bool LockForUpEdit(int side);
  void ReleaseUpEditLock(int side);
  // Rows per fetch block, and the rows a streamed comparison fetched on the side.
  uint64_t GetBufferSize() const { return GetInlineBufferSize(); }
  uint64_t GetFetchedInlineCount(int side) const;
  // Applies a pair's compare settings: 0 a column recompare started, 1 none
  // started (nothing to do, not now, or a key change left to the caller), -1 failed.
  int32_t ApplyCpEdit(uint64_t itemID, int flags);
  int32_t ApplyUpEdit(int side, uint64_t itemID);
  // 0 a count started or counting switched off, 1 nothing to do, -1 failed.
  int32_t ApplyCountUniqueDifEdit(uint64_t itemID);
  // The effective right trim of a side or the timestamp precision changed:
  // the affected pairs are recompared; 1 nothing to do.
  int32_t ApplySQLCharRTrimChange(int side);
  int32_t ApplyTsPrecChange();
  // One recompare thread per pair; always 0.
  int32_t RecompareCols(const std::vector<tagColPair>& pairs);
  // The pass over every result for one pair: 4096 stopped, 0 some row's flag changed, 1 none.
  int32_t RecompareCol(const tagColPair& pair, uint32_t flags);
  // Refills both columns' unique differences: 0, or 4096 stopped.
  int32_t CountUniqueDif(const tagColPair& pair);

 private:
  struct tagEditPair;
  struct tagRecompareParam;
  struct tagCountParam;
  class CSettingsSubject;
  bool FindEditPair(uint64_t itemID, tagEditPair& e) const;
  void UpdateCp(const tagEditPair& e);
  // Starts a recompare thread for the pair after superseded (may be null): 0, or -1 reported.
  int32_t StartRecompareCol(const tagColPair& pair, uint32_t flags, CQVThread* superseded, const char* source);
  // The pair's registered recompare thread, told to stop and kept alive for its successor.
  CQVThread* SupersedeRecompareCol(const tagColPair& pair);
  static uint32_t RecompareColProc(void* param);
  static uint32_t CountUniqueDifProc(void* param);
  // The end of a column recompare or unique-difference count: the end notice
  // posted while the thread is still registered (so whoever waits for the
  // registry waits for it too), then the registration dropped.
  void OnExitRecompareCol(CQVThread* thread, const tagColPair& pair, uint32_t flags);
  void OnExitCountUniqueDif(int32_t result, const tagColPair& pair);
  static uint64_t PairKey(const tagColPair& p) { return (uint64_t(p.m_aCol[0]) << 32) | p.m_aCol[1]; }
  std::vector<tagColPair> CollectPairs(bool (*affected)(const CDOstrelCmpDyn&, uint32_t)) const;
  mutable CQVLock m_lockCp{0, 0x83E8, 0xBFFF};
  COstrelCmpSettings* m_pSettingsCmp = nullptr;
  std::unique_ptr<IOstrelCmpSettingsSubject> m_pSubject;

 public:
  // ---- the row filter and the row sort over the results (ostrelcmpdynfilter.cpp) ----------------------
  // Owner-window messages: a filter pass begins (the window parked until the
  // visible list is emptied) and its thread ended; a filter is inverted
  // (waited for); a sort begins (waited for), the sorted list is put in
  // place (the window parked meanwhile) and its thread ended; the search
  // words changed.
  static constexpr uint32_t WM_FILTER_BEGIN = 34177;
  static constexpr uint32_t WM_FILTER_END = 34178;
  static constexpr uint32_t WM_FILTER_INVERT = 34179;
  static constexpr uint32_t WM_SORT_BEGIN = 34180;
  static constexpr uint32_t WM_SORT_END = 34181;
  static constexpr uint32_t WM_SEARCH_CHANGED = 34191;
  static constexpr uint32_t WM_SORT_EXCHANGE = 34222;
  // Flags: toggle the bits rather than replace them; tell the window of new
  // search words; sort the visible list in place.
  static constexpr uint32_t FILTER_TOGGLE = 0x1;
  static constexpr uint32_t FILTER_NOTIFY_SEARCH = 0x8;
  static constexpr uint32_t SORT_IN_PLACE = 0x1;
  // The filter pass over every result: 0, FILTER_STOPPED, 1 nothing done, -1 failed.
  int32_t FilterDataRun(uint32_t flags);
  // Sorts the visible list by the row sort: 0, 1 nothing to sort, 4096 stopped.
  int32_t SortDataRun(uint32_t flags);
  // A copy of the row filter.
  void SetRowFilterOption(tagCmpRowFilterOption& opt) const;
  bool HasRowFilter(bool withSearch) const override;
  // Filter changes; each filters the results again: 1 nothing to do (or no
  // results), else the result of starting the filter.
  int32_t SetRowFilter(const tagColPair& pair, bool cumulative);
  int32_t SetRowFilter(int side, uint32_t col, bool cumulative);
  int32_t SetRowFilter(const SEARCHTEXT_CMP& search, uint32_t flags);
  int32_t SetRowFilter(uint32_t bits, uint32_t flags);
  using COstrelCmp::SetRowSort;
  // Sort on a column clicked in a list: with add on the sort side the column
  // is added or taken away, else it alone sorts its side. -1 not stored.
  int32_t SetRowSort(int32_t side, uint32_t col, bool ascending, bool add);
  // 0 inverted, 1 the inverse shows everything (the caller filters again),
  // -1 no filter, or a pass runs.
  int32_t InvertRowFilter();
  // The filter's state bits and column pairs.
  void GetRowFilter(uint32_t& mask, std::vector<tagColPair>& pairs) const;
  using COstrelCmp::IsPartRowFilter;
  bool IsPartRowFilter(const tagColPair& pair) const;
  bool IsPartRowFilter(int side, uint32_t col) const;
  // The sides a row or a column counter's mask concerns.
  static const CSideSet& GetRowFilterDo(uint32_t mask) { return COUNTER_TYPE_ROW::GetFilterMaskDo(mask); }
  static const CSideSet& GetColFilterDo(uint16_t mask) { return COUNTER_TYPE_COL::GetFilterMaskDo(mask); }
  // The row filter and the given column filter, kept for a save that runs
  // on a thread of its own while the window's filters may change.
  void CaptureState(const tagCmpColFilterOption& colFilter);
  tagCmpRowFilterOption GetStateRowFilterOption() const;
  tagCmpColFilterOption GetStateColFilterOption() const;
  // The compare lock: comparing, filtering and sorting never overlap.
  CCmpLock& GetCompareLock() const { return m_lockCompare; }

  // ---- list columns and header tool tips from the column settings (ostrelcmpdyncolinfo.cpp) ----------
  // The columns to show (infos), the settings items listed, those the
  // filter left out and how many, and how many pairs are hidden; the number of infos.
  virtual uint32_t GetColInfo(std::vector<tagColInfo>& infos, std::vector<uint64_t>& listed,
                              std::vector<uint64_t>& filteredOut, uint32_t& filteredCount, uint32_t& hiddenCount,
                              const tagCmpColFilterOption& opt);
  // A settings item's header tool tip of a side (flags 1: with the SQL type
  // number): key, type line, and the timestamp precision of a compared pair.
  size_t GetColToolTip(std::vector<std::string>& lines, int side, uint64_t item, uint32_t flags);
  std::string GetColToolTip(int side, uint64_t item, uint32_t flags);
  // A column pair of a settings item against the column filter.
  bool IsPassColFilter(bool otherMissing, const PlaceHolderType* placeHolder, int side, int64_t col, uint64_t item,
                       const tagCmpColFilterOption& opt) const;
  bool IsPartOfEffectiveKey(int side, int64_t col) const;
  // Whether some pair of the key has the column on the side.
  static bool IsPartOfKeyEx(int side, int64_t col, const std::vector<tagColPair>& key);
  std::string GetEffectivePropertyTsPrecToolTip() const;
  // The right-trim mode of a side in force (captured by the last
  // comparison, else the effective one) and its label, marked when inherited.
  const RTRIM& GetEffectivePropertySQLCharRTrimToolTip(int side, std::string& text) const;
  // The column pairs a column counter's mask counts, one block each with
  // the column settings' key values: the number listed; 0 without column
  // settings, -1 while they are busy or list no columns.
  int64_t GetColCounterToolTipText(uint16_t mask, std::string& out, int64_t limit);
  // The settings columns a column counter's tool tip shows.
  size_t GetColFilterToolTipCols(std::vector<tagColPair>& out, uint16_t mask) const;
  // ---- the data columns behind settings items (ostrelcmpdynsetcolinfo.cpp) ------------------------
  // The settings items the column filter of filterBits passes (itemIDs), their
  // visible positions (indexes), the side's data columns they name, and the
  // first passing item's rows: 0, or -1 without a settings comparison, while
  // its results are busy, or when the lists cannot be reserved.
  int32_t GetSettingsColInfo(uint16_t filterBits, int side, std::vector<int64_t>& indexes,
                             std::vector<uint64_t>& itemIDs, std::vector<int64_t>& dataColumns,
                             SettingsRow*& firstRow, SettingsRow*& firstOtherRow, bool& firstOtherMissing,
                             const PlaceHolderType*& firstPlaceHolder);
  // The settings items that pass the column filter (passing) and those it
  // leaves out (rejected); with the key filter alone, passing in key order.
  // The limit is not used. 0.
  int32_t FilterSettingsDataEx(std::vector<uint64_t>& passing, std::vector<uint64_t>& rejected,
                               const tagCmpColFilterOption& opt, int64_t limit);

 private:
  // The side's row store column named by a settings row; -1 none.
  int64_t GetSettingsDataCol(int side, const SettingsRow* row) const;
  int32_t StartFilter(uint32_t flags);
  // After a column recompare: the results filtered again when the pair is
  // part of the filter or rows changed kind under a filter on one kind.
  void RefilterAfterRecompare(const tagColPair& pair, bool flagChanged, bool rowChanged);
  // The visible list sorted by the row sort, parked window and all.
  int32_t SortVisible(uint32_t flags);
  // ---- the join that follows the slower side (ostrelcmpdynfollow.cpp) ----------------------------
  // Once one side is read and sorted, the join need not wait for the other:
  // it takes that side's rows as the side's fetch keeps them, for as long as
  // they come in the join's order. Rows that come out of order, a side that
  // fails or a stop hand the work back to the join of the two stores.
  struct tagFollow;
  class CFollowFeed;
  // Hooks both sides' fetches: false when this comparison cannot follow.
  bool StartFollow();
  // Waits for the first side to be read, then joins the other as it comes:
  // true, with the join's result in rc, when the join was made so.
  bool FollowSlowerSide(int32_t& rc);
  // Both sides' threads have ended: the hooks go, and what a join that gave
  // up counted is cleared for the stores' join.
  void EndFollow();
  // On a side's thread: a row kept, and the side's retrieve ended.
  void OnFollowRow(int side);
  void CloseFollow(int side, uint32_t status);
  std::shared_ptr<tagFollow> m_pFollow;
  std::atomic<int> m_nFollowedSide{-1};
  mutable CCmpLock m_lockCompare{CCmpLock::Compare};
  tagCmpRowFilterOption m_rowFilter;
  mutable std::mutex m_lockRowFilter;
  tagCmpRowFilterOption m_stateRowFilter;
  tagCmpColFilterOption m_stateColFilter;

 private:
  IOstrelResultSet* m_pRs[2] = {nullptr, nullptr};
  std::vector<SettingsEntry> m_vSettings[2];
  IQVNotifyHolder* m_pSettingsWnd = nullptr;
};
