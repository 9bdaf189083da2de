// A comparison's pending updates of one target side written as an SQL
// script instead of being executed: one file (or stream) per update type,
// or one combined output holding inserts, updates and deletes in that order
// under one title and pre-script. SAVEUPDATES_SQL holds the options and the
// running record of each update type; IOstrelSaveUpdatesAsSQL writes them
// through the statement writers; COstrelCmpSaveUpdatesAs is the data
// comparison's sync-script writer.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/saveas/iostrelsaveassql.h"

class COstrelCmpDyn;
class CSaveAsFile;

class SAVEUPDATES_SQL : public SAVEAS_SQL_ANC {
 public:
  static constexpr uint32_t FLAG_SORT = 0x10000000;
  static constexpr uint32_t Del = 0, Ins = 1, Upd = 2, All = 3;  // SYNCITEM_UPDTYPE and UPDTYPE ids

  SAVEUPDATES_SQL(const UPDATESTYPE& type, const DBMSTYPE& dbms, uint32_t flags = 0);
  SAVEUPDATES_SQL(const SAVEUPDATES_SQL&) = default;
  SAVEUPDATES_SQL& operator=(const SAVEUPDATES_SQL&) = default;

  const char* GetFormatLabel() const override { return "SQL statements"; }
  const UPDATESTYPE& GetUpdatesType() const { return *m_pType; }
  void Init();

  uint64_t GetItemCount(uint32_t type) const { return IsUpdType(type) ? m_vRows[type].size() : 0; }
  uint64_t GetEffectiveItemCount(uint32_t type) const {
    return IsUpdType(type) ? GetEffectiveItemCountEx(m_vRows[type].size(), static_cast<uint64_t>(m_info[type].m_nWritten))
                           : 0;
  }
  uint64_t GetTotalItemCount() const { return GetItemCount(Del) + GetItemCount(Ins) + GetItemCount(Upd); }
  uint64_t GetEffectiveTotalItemCount() const {
    return GetEffectiveItemCount(Del) + GetEffectiveItemCount(Ins) + GetEffectiveItemCount(Upd);
  }
  uint64_t GetTotalProcessedItemID() const;
  // Items written of the type (All: of any type on); of any type on.
  bool HasProcessedItemID(uint32_t type) const;
  bool HasProcessedItemID() const { return HasProcessedItemID(All); }
  // All when two or more types are on (or none is); else the one on.
  uint32_t GetEffectiveUpdType() const;
  // The outputs files are named for: All when this object is combined,
  // else the types on in `other`, in the order delete, insert, update.
  void GetFileNameUpdTypes(std::vector<uint32_t>& out, const SAVEUPDATES_SQL& other) const;
  // The same for the types a synchronisation operation runs (the
  // SYNCITEM_UPDTYPE ids the operation covers, in its order).
  void GetFileNameUpdTypes(const std::vector<uint32_t>& operation, std::vector<uint32_t>& out,
                           const SAVEUPDATES_SQL& other) const;
  // All when combined (or nothing is on); else the first type on in the
  // order delete, insert, update.
  uint32_t GetOutputUpdType() const;
  // The types on, in writing order: insert, update, delete.
  std::vector<uint32_t> GetOrderedUpdTypes() const;
  bool IsOwnerStream() const { return m_pStream[0] || m_pStream[1] || m_pStream[2] || m_pStream[3]; }
  // The given streams are used instead of files; their line end is set.
  void SetStream(std::ostream* streams[4]);
  // One update type's run: its rows and columns, this object's record of
  // the type, and the side whose values it carries.
  void SetupTypeOptions(SAVEAS_SQL& out, uint32_t type);
  bool IsModifiedForPreview(const SAVEUPDATES_SQL& o) const;

  const UPDATESTYPE* m_pType;
  std::vector<uint32_t> m_vInsertCols, m_vUpdateCols;  // the target's columns
  bool m_bSort = false;
  std::vector<uint64_t> m_vRows[3];
  bool m_bCombined = true;
  std::ostream* m_pStream[4] = {nullptr, nullptr, nullptr, nullptr};
  std::string m_strFile[4];
  tagSaveAsSQLInfo m_info[3];
  bool m_bStringStreams = false;
};

class IOstrelSaveUpdatesAsSQL : public IOstrelSaveAsSQL {
 public:
  // Starts SaveUpdatesAsSQL on the owner's save-as thread with a copy of the
  // options: 0 started, 1 a save-as of the owner still runs, -1 not started.
  int32_t SaveUpdatesAsThread(const SAVEUPDATES_SQL& options);
  // The save-as thread's procedure; frees the job.
  static uint32_t SaveUpdatesAsProc(void* job);
  // One update type's output on a thread of its own; frees the job and ends
  // with the type's result.
  static uint32_t SaveUpdTypeAsProc(void* job);
  // Each type on into its own stream, each on its own thread under the
  // calling one: any failure fails the whole, else any cancel cancels it.
  int32_t SaveUpdatesAsEx(std::ostream* streams[4], SAVEUPDATES_SQL& options);
  // Every update type that is on: 0, 4096 canceled, -1 failed.
  int32_t SaveUpdatesAsSQL(SAVEUPDATES_SQL& options);
  // Every type into one stream, in the order insert, update, delete.
  int32_t SaveUpdatesAsEx(std::ostream& os, SAVEUPDATES_SQL& options);
  // One type into its stream, with its log sentence.
  int32_t SaveUpdatesAsUpdType(std::ostream& os, uint32_t type, SAVEUPDATES_SQL& options);
  void SaveUpdatesAsWriteTitle(std::ostream& os, const SAVEUPDATES_SQL& options);
  // What the script does with trailing blanks, for its header: for a rule
  // that depends on the column, the columns whose blanks it removes.
  std::string TrailingBlanksText(const SAVEUPDATES_SQL& options);
  // The same for the rule alone.
  static std::string TrailingBlanksRule(const RTRIMSPACE& rule);
  // The end of an inline run: open statements and transactions closed, the
  // canceled mark and the footer of each type.
  int32_t ConcludeSaveUpdatesAs(SAVEUPDATES_SQL& options, int32_t result);

 protected:
  // The statement writer of one type over that type's rows and columns.
  int32_t WriteUpdType(std::ostream& os, uint32_t type, SAVEUPDATES_SQL& options);
  int32_t OpenFileStreams(SAVEUPDATES_SQL& options, CSaveAsFile files[4], std::ostream* streams[4]);
  int32_t ConcludeSaveUpdatesAs(uint32_t type, const SAVEUPDATES_SQL& options, int32_t result);
  int32_t ConcludeSaveUpdatesAsCombined(const SAVEUPDATES_SQL& options, int32_t result);
  // Any failure fails the whole; else any cancel cancels it.
  static int32_t CombineResults(int32_t a, int32_t b);
};

class COstrelCmpSaveUpdatesAs : public IOstrelSaveUpdatesAs, public IOstrelSaveUpdatesAsSQL {
 public:
  // `options` give the text options and the files or streams; each run
  // takes its rows, columns, table and dialect from the comparison.
  COstrelCmpSaveUpdatesAs(COstrelCmpDyn& cmp, const SAVEUPDATES_SQL& options, CQVLog* log = nullptr);
  ~COstrelCmpSaveUpdatesAs() override;

  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override;
  SAVEUPDATES_SQL& Options() { return m_opt; }
  // The options of the last run, with its running records.
  const SAVEUPDATES_SQL* LastRun() const { return m_pLast.get(); }

  CQVLog* GetSaveAsLog() override { return m_pLog; }
  int16_t SaveAsGetColDataType(uint32_t side, uint32_t column) override;
  // The run's connection; outside a run (a script written on the save-as
  // thread) one of the options' side taken from the pool for the call.
  CQVTr* SaveAsSQLAcquireConnection(const SAVEAS_SQL_ANC& options) override;
  void SaveAsSQLReleaseConnection(const SAVEAS_SQL_ANC& options, CQVTr*& tr) override;
  const char* SaveAsSQLGetText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt) override;
  int16_t SaveAsSQLGetColDataType(uint32_t side, uint32_t column) override;
  const char* SaveAsSQLGetColName(std::string& out, uint32_t side, uint32_t column) override;
  bool IsSaveAsSQLIdentityCol(uint32_t side, uint32_t column) override;
  bool IsSaveAsSQLUpdateListCol(uint64_t item, uint32_t column, uint32_t side) override;
  // Comparison setting: the blanks of a column whose comparison ignores them
  // on the side of the values written; update setting: the target column's
  // update trim. Values of the target's own rows are written as stored.
  bool SaveAsGetRTrimSetting(uint32_t side, uint32_t column, const RTRIMSPACE& rule) override;
  // The comparison's bound on the target's writers at once.
  int16_t SaveAsGetMaxWriteThreadCount(uint32_t side) override;

 private:
  // The side's column for a column of the target; -1 when unmatched.
  int64_t MapCol(uint32_t side, uint32_t column) const;
  // Files of an options' folder that the options leave unnamed are named
  // after the comparison and the kind of their statements.
  void NameUnnamedFiles(SAVEUPDATES_SQL& o) const;
  COstrelCmpDyn& m_cmp;
  SAVEUPDATES_SQL m_opt;
  std::unique_ptr<SAVEUPDATES_SQL> m_pLast;
  CQVLog* m_pLog;
  CQVTr* m_pTr = nullptr;
  int m_nTarget = 1;
};
