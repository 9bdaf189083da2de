// ostrel_node_resultset: for every workspace node that compares something,
// the result set and where clause of each side, per ordered pair of data
// sources the node's comparison is opened with. For two different data
// sources A and B a node has two mirrored rows: (node, A, B) holds side 1 of A
// and side 2 of B, (node, B, A) the same swapped; every change of one side is
// written to both. A data source compared with itself has one row.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelNodeResultSet {
 public:
  struct tagOstrelNodeResultSet {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_ds_oid_other;
    int32_t ds_oid_other;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    SQLLEN ind_wcl_oid;
    int32_t wcl_oid;
    SQLLEN ind_wcl_oid_other;
    int32_t wcl_oid_other;
    tagOstrelAudit audit;
    // Set on a row that a reset of the updates removes from the object.
    uint8_t drop;
  };
  using tagBUF = tagOstrelNodeResultSet;

  enum tagSTMTID : int {
    SelectPairID = 1,
    SelectRsOidPairsID = 2,
    SelectRoots124ID = 3,
    SelectRowID = 4,
    InsertID = 5,
    UpdateID = 6,  // no statement: rows change only through 8 to 17
    DeleteID = 7,  // every row of the node, all pairs
    UpdateRsOidID = 8,
    UpdateRsOidMirrorID = 9,
    UpdateRsOidOtherID = 10,
    UpdateRsOidOtherMirrorID = 11,
    UpdateRsPairID = 12,
    UpdateRsPairMirrorID = 13,
    UpdateWclOidID = 14,
    UpdateWclOidMirrorID = 15,
    UpdateWclOidOtherID = 16,
    UpdateWclOidOtherMirrorID = 17,
    SelectWclUseCountID = 18,
    STMT_COUNT = 19,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelNodeResultSet : public TDOstrelNodeResultSet, public CDOstrelTable<TDOstrelNodeResultSet> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_ds_oid;
  static const char* const szCN_ds_oid_other;
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_wcl_oid;
  static const char* const szCN_wcl_oid_other;

  explicit CDOstrelNodeResultSet(CQVTr* tr);

  const char* GetSQLTableName() override { return "ostrel_node_resultset"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  void OnResetUpdates() override;

  // Every row of one ordered pair of data sources.
  int16_t Retrieve(int32_t dsOid, int32_t dsOidOther, uint64_t& count);
  // The row of a node with a result-set pair (negative: none). Given the pair
  // of data sources (both not negative) it is the row of that ordering; without
  // it a node whose sides use one result set finds both mirrored rows.
  int16_t RetrieveRow(int32_t node, int32_t rs, int32_t rsOther, uint64_t& count, int32_t dsOid = -1,
                      int32_t dsOidOther = -1);
  // Every distinct result-set pair in use, smaller result set first.
  int16_t RetrieveRsOidPairs(uint64_t& count);
  // The comparison-root rows, one per unordered pair of data sources.
  int16_t RetrieveRoots124(uint64_t& count);
  // Sets one side's result set (-1: none) of the node for the pair, in both
  // mirrored rows; side 0 is side 1. 0, or -1 on failure.
  int32_t SetNodeQuery(tagBUF* row, int32_t node, const int32_t pair[2], int32_t rs, int side);
  // Sets one side's where clause (negative: none) of the first loaded row, in
  // both mirrored rows. 0, or -1 on failure.
  int32_t SetWhereClause(int32_t wcl, int side);
  // How many nodes use the where clause on either side; all bits set on failure.
  uint64_t GetWhereClauseUseCount(int32_t wcl);

  tagBoundColAttr m_bcaNodeNo, m_bcaDsOid, m_bcaDsOidOther, m_bcaRsOid, m_bcaRsOidOther, m_bcaWclOid,
      m_bcaWclOidOther;
  NAMEDPARMATTR m_parmNodeNo, m_parmDsOid, m_parmDsOidOther, m_parmRsOid, m_parmRsOidOther, m_parmWclOid,
      m_parmWclOidOther;

 private:
  // The member parameters: the row's named parameters read from here.
  tagBUF m_member{};
};
