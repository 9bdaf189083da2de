// Writes one side's pending deletes, inserts and updates of a data
// comparison to that side's table: one statement per column set and NULL
// pattern, every value bound as a parameter from a staging row of the
// statement's own, commits every so many rows, and a rollback to the last
// commit point that puts the uncommitted rows back in their queues. Rows
// are addressed by the comparison key or the target's own key; initial
// values and stamps are bound, and the update transforms shape the values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class COstrelCmpDyn;
class CDOstrelCmpDyn;
class CQVTr;
class CQVSQLStmt;
class IDENTITYCOL;
class SYNCDATAOP;
class UPD_WCL_KEY;
struct NAMEDPARMATTR;
struct tagUpdStmt;

struct SYNC_EXEC_OPTIONS {
  uint64_t m_nCommitInterval = 0;            // rows per commit; 0: one commit at the end
  uint64_t m_nErrorLimit = ~uint64_t{0};     // the run stops once the errors exceed it
  bool m_bDirect = true;                     // direct synchronisation (else saving pending updates)
  const UPD_WCL_KEY* m_pWclKey = nullptr;    // how deletes and updates find their row; null: the comparison key
  const IDENTITYCOL* m_pIdentityCol = nullptr;  // reseeding the identity column afterwards; null: none
  bool m_bInline = false;                    // an inline comparison's batch (no identity reseed)
  const SYNCDATAOP* m_pOp = nullptr;         // the synchronize's operation (names the reseed's table); null: none
};

class COstrelSyncExec {
 public:
  static constexpr size_t Del = 0, Ins = 1, Upd = 2;
  // Inserts and updates commit once this much long data was sent since the
  // last commit point, whatever the commit interval.
  static constexpr int64_t LongDataCommitBytes = 10485760;
  static constexpr int32_t Stopped = 0x1000;
  static constexpr int32_t ErrorLimitExceeded = 0x1100;
  // New connections one statement type may take after dead ones; a target
  // that keeps dying past it ends the run with -1 (reported), the rows not
  // committed pending again.
  static constexpr uint32_t MaxReconnects = 100;
  // The SQL options of the scripts made around a save.
  static constexpr uint32_t ScriptAsOptions = 0x30000;

  // tr: the target side's connection; null takes one from the comparison's
  // facade for the run.
  COstrelSyncExec(COstrelCmpDyn& cmp, int targetSide, CQVTr* tr, const SYNC_EXEC_OPTIONS& options);
  ~COstrelSyncExec();
  COstrelSyncExec(const COstrelSyncExec&) = delete;
  COstrelSyncExec& operator=(const COstrelSyncExec&) = delete;

  // Deletes, inserts, updates in that order: 0 done (rows may have failed),
  // 1 nothing pending, -1 no connection or no usable where clause,
  // ErrorLimitExceeded when the errors passed the limit (later types skipped).
  // Then, when asked and the rows moved it, the identity column is reseeded
  // through the comparison's script-as engine.
  int32_t Run();
  int32_t ExecuteDeletes();
  int32_t ExecuteInserts();
  int32_t ExecuteUpdates();

  uint64_t GetAppliedCount(size_t type) const { return m_nApplied[type]; }
  uint64_t GetErrorCount(size_t type) const { return m_nErrors[type]; }
  uint64_t GetErrorCount() const { return m_nErrors[Del] + m_nErrors[Ins] + m_nErrors[Upd]; }
  const std::vector<uint64_t>& GetErrorQueue(size_t type) const { return m_vErrors[type]; }
  // The SQL of each statement built so far, in building order.
  const std::vector<std::string>& GetBuiltSQL() const { return m_vBuiltSQL; }
  // Connections made anew after the target's connection died.
  uint32_t GetReconnectCount() const { return m_nReconnects; }
  // The where-clause columns of the last delete or update run and whether
  // they are the target's primary (or result-set) key rather than the
  // comparison key.
  const std::vector<uint32_t>& GetWhereCols() const { return m_vWhereCols; }
  bool IsWherePrimaryKey() const { return m_bWherePK; }

  // "where " and one term per column joined by " and ": Q name Q " is null"
  // for a NULL value, else Q name Q " = :" Q name Q, quote characters inside
  // a name doubled. False (reported) for a name that cannot be written with
  // this quote: an empty quote leaves only plain names (dialect rules).
  // parms, when given, names the parameters in place of the columns.
  static bool BuildWhereText(const CQVTr& tr, const std::vector<const char*>& names,
                             const std::vector<bool>& isNull, std::string& out,
                             const std::vector<const char*>* parms = nullptr);

 private:
  // The statements are kept by the target's store (tagUpdStmt, updstmt.h).
  using Stmt = tagUpdStmt;
  struct Pending {
    uint64_t m_nItemID;
    std::vector<uint32_t> m_vCols;  // update: the target columns made equal
  };
  using SetList = std::vector<std::pair<uint32_t, bool>>;  // target column, written with its initial value

  int32_t RunType(size_t type);
  // Whether the worker that runs the synchronize has been told to stop.
  static bool IsStopSignaled();
  // The where-clause columns under the run's key: false (reported) when
  // the key cannot address the target's rows.
  bool ResolveWhereCols(size_t type);
  // The statement of a key, built on first use; null (reported) on failure.
  Stmt* GetStmt(size_t type, const SetList& setCols, const std::vector<bool>& whereNull);
  bool AddSourceParm(Stmt& s, uint32_t targetCol, bool define);
  // The column's initial value bound as text of the column's type.
  bool AddInitialValueParm(Stmt& s, uint32_t targetCol);
  // Whether the column's value passes through the update transforms.
  bool IsTransformCol(uint32_t targetCol) const;
  // The update transforms on the statement's staged source row.
  void ApplyTransforms(Stmt& s) const;
  // The texts of the staged row's timestamps that are bound as text.
  static void StageStampTexts(Stmt& s);
  // Reseeds the identity column through the script-as engine when the run
  // changed what it depends on.
  void ReseedIdentity(const uint64_t appliedBefore[3], uint64_t identityUpdBefore, int64_t identityCol);
  // The target's identity column when the run reseeds it; -1 otherwise.
  int64_t IdentityCol() const;
  // Frames the inserts with the product's identity-insert statements when
  // the insert writes the identity column (on: before the first row).
  void IdentityInsert(bool on);
  int32_t RunTypeRows(size_t type);
  bool WhereNulls(size_t type, uint64_t itemID, std::vector<bool>& out) const;
  // False when the commit failed: the rows since the last commit point are
  // pending again.
  bool Commit();
  // A failed commit on a dead connection goes on with a new one.
  bool CommitOrReconnect();
  // A new connection from the comparison's facade after a dead one (the
  // statements of the old one are dropped): false
  // (reported) when the run did not take its own or none is given.
  bool Reconnect();
  // Undoes the rows since the last commit and queues them again, at the
  // front of their queue in their old order.
  void RollbackToCommitPoint();
  void ApplyUpdateBookkeeping(uint64_t itemID, const std::vector<uint32_t>& cols, bool undo);
  // A row taken from its queue goes back to the front.
  void Requeue(size_t type, uint64_t itemID);
  bool RowFailed(size_t type, uint64_t itemID, const char* caption, const std::string& text);

  COstrelCmpDyn& m_cmp;
  int m_nSide;
  CQVTr* m_pTr;
  bool m_bTaken = false;
  bool m_bSetTarget = false;
  SYNC_EXEC_OPTIONS m_opt;
  bool m_bTrans = false;
  std::vector<uint32_t> m_vWhereCols;  // target columns of the where clause
  bool m_bWherePK = false;             // where values from the target row (else from the source row)
  std::vector<std::pair<size_t, Pending>> m_vSinceCommit;
  int64_t m_nLongBytes = 0;  // long data sent since the last commit point
  uint64_t m_nApplied[3] = {0, 0, 0};
  uint64_t m_nErrors[3] = {0, 0, 0};
  std::vector<uint64_t> m_vErrors[3];
  std::vector<std::string> m_vBuiltSQL;
  uint32_t m_nReconnects = 0;
  uint32_t m_nTypeReconnects = 0;  // of the statement type being written
  int64_t m_nIdentityCol = -1;
  uint64_t m_nIdentityUpdates = 0;  // applied updates that wrote the identity column
  bool m_bIdentityInsert = false;   // the product's identity insert is switched on
};
