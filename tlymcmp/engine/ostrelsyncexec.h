// Writes one side's pending deletes, inserts and updates of a data
// comparison to that side's table: one statement per column set and NULL
// pattern, every value bound as a parameter from a staging row of the
// statement's own, commits every so many rows, and a rollback to the last
// commit point that puts the uncommitted rows back in their queues.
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
struct NAMEDPARMATTR;

struct SYNC_EXEC_OPTIONS {
  uint64_t m_nCommitInterval = 0;            // rows per commit; 0: one commit at the end
  uint64_t m_nErrorLimit = ~uint64_t{0};     // the run stops once the errors exceed it
  bool m_bDirect = true;                     // direct synchronisation (else saving pending updates)
};

class COstrelSyncExec {
 public:
  static constexpr size_t Del = 0, Ins = 1, Upd = 2;
  static constexpr int32_t Stopped = 0x1000;
  static constexpr int32_t ErrorLimitExceeded = 0x1100;

  // tr: the target side's connection; null takes one from the comparison's
  // facade for the run.
  COstrelSyncExec(COstrelCmpDyn& cmp, int targetSide, CQVTr* tr, const SYNC_EXEC_OPTIONS& options);
  ~COstrelSyncExec();
  COstrelSyncExec(const COstrelSyncExec&) = delete;
  COstrelSyncExec& operator=(const COstrelSyncExec&) = delete;

  // Deletes, inserts, updates in that order: 0 done (rows may have failed),
  // 1 nothing pending, -1 no connection or no usable where clause,
  // ErrorLimitExceeded when the errors passed the limit (later types skipped).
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

  // "where " and one term per column joined by " and ": Q name Q " is null"
  // for a NULL value, else Q name Q " = :" Q name Q, quote characters inside
  // a name doubled. False (reported) for a name that cannot be written with
  // this quote: an empty quote leaves only plain names (dialect rules).
  static bool BuildWhereText(const CQVTr& tr, const std::vector<const char*>& names,
                             const std::vector<bool>& isNull, std::string& out);

 private:
  struct Stmt;
  struct Pending {
    uint64_t m_nItemID;
    std::vector<uint32_t> m_vCols;  // update: the target columns made equal
  };
  using Key = std::pair<size_t, std::vector<std::pair<uint32_t, bool>>>;

  int32_t RunType(size_t type);
  // The statement of a key, built on first use; null (reported) on failure.
  Stmt* GetStmt(size_t type, const std::vector<uint32_t>& setCols, const std::vector<bool>& whereNull);
  bool AddSourceParm(Stmt& s, uint32_t targetCol, bool define);
  bool WhereNulls(size_t type, uint64_t itemID, std::vector<bool>& out) const;
  // False when the commit failed: the rows since the last commit point are
  // pending again.
  bool Commit();
  // A failed commit on a dead connection goes on with a new one.
  bool CommitOrReconnect();
  // A new connection from the comparison's facade after a dead one: false
  // (reported) when the run did not take its own or none is given.
  bool Reconnect();
  // Undoes the rows since the last commit and queues them again.
  void RollbackToCommitPoint();
  void ApplyUpdateBookkeeping(uint64_t itemID, const std::vector<uint32_t>& cols, bool undo);
  void Requeue(size_t type, uint64_t itemID);
  bool RowFailed(size_t type, uint64_t itemID, const char* caption, const std::string& text);

  COstrelCmpDyn& m_cmp;
  int m_nSide;
  CQVTr* m_pTr;
  bool m_bTaken = false;
  bool m_bSetTarget = false;
  SYNC_EXEC_OPTIONS m_opt;
  bool m_bTrans = false;
  std::vector<uint32_t> m_vWhereCols;  // target columns of the comparison key
  std::map<Key, std::unique_ptr<Stmt>> m_mapStmt;
  std::vector<std::pair<size_t, Pending>> m_vSinceCommit;
  uint64_t m_nApplied[3] = {0, 0, 0};
  uint64_t m_nErrors[3] = {0, 0, 0};
  std::vector<uint64_t> m_vErrors[3];
  std::vector<std::string> m_vBuiltSQL;
  uint32_t m_nReconnects = 0;
};
