// Deletes of the rows that hang on a node, a result set or a comparison,
// each by one integer key. The statements are fixed: a kind names the table
// and the condition, the key is always a bound parameter. Keys are gathered
// first and written later, so that a delete of a subtree can be prepared in
// full before anything is written.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymrdo/base/ostreltable.h"

class TDOstrelKeyDelete {
 public:
  struct tagOstrelKeyDelete {
    tagRowCtrl ctrl;
    SQLLEN ind_key_no;
    int32_t key_no;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelKeyDelete;

  enum tagSTMTID : int {
    DeleteID = 1,
    STMT_COUNT = 2,
    RowInsertStmtID = 0,
    RowUpdateStmtID = 0,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelKeyDelete : public TDOstrelKeyDelete, public CDOstrelTable<TDOstrelKeyDelete> {
 public:
  // What a key deletes.
  enum class Kind {
    // by node_no
    NodeCmpTreeAttr,
    NodeSort,
    NodeToolbar,
    VirtualNodeToolbar,
    NodeColumn,
    NodeRsSchedule,
    NodeSchedule,
    NodeResultSet,
    Node,
    // by rs_oid
    ColumnCmp,
    ResultSetXRef,
    Script,
    ObjectPatternFilter,
    ObjectPattern,
    ResultSet,
    // by cmprsn_oid
    ComparisonSort,
    ComparisonCmpType,
    Comparison,
    // by rs_oid: the rows of every comparison the result set takes part in
    ComparisonSortOfRs,
    ComparisonCmpTypeOfRs,
  };

  explicit CDOstrelKeyDelete(Kind kind);

  const char* GetSQLTableName() override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;

  Kind GetKind() const { return m_kind; }
  // Adds a key to delete by (once; a negative key is none).
  void AddKey(int32_t key);
  const std::vector<int32_t>& GetKeys() const { return m_vKeys; }
  // Writes the deletes of every key gathered, keys that find no row
  // included; the update's result. The keys stay.
  int32_t Write();
  // Deletes by one key now: the statement's result, the rows it removed in deleted.
  int16_t DeleteOne(int32_t key, int64_t& deleted);

  tagBoundColAttr m_bcaKeyNo;
  NAMEDPARMATTR m_parmKeyNo;

 private:
  Kind m_kind;
  std::vector<int32_t> m_vKeys;
};
