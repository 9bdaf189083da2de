// ostrel_ds_xref: finds the document (ostrel_ds_cmp) of an ordered pair of
// data sources and records the shared result set each side uses. Two
// different data sources have the rows (A, B) and (B, A), sharing cmp_oid,
// the mirror holding the shared result sets swapped; a data source compared
// with itself has the one row (A, A).
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelDsXRef {
 public:
  struct tagOstrelDsXRef {
    tagRowCtrl ctrl;
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_ds_oid_other;
    int32_t ds_oid_other;
    SQLLEN ind_cmp_oid;
    int32_t cmp_oid;
    SQLLEN ind_shared_rs_oid;
    int32_t shared_rs_oid;
    SQLLEN ind_shared_rs_oid_other;
    int32_t shared_rs_oid_other;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelDsXRef;

  // Rows change only through 5 to 8 and are not deleted here: 4 and 9 build nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    SelectDsOidPairsID = 2,
    InsertID = 3,
    UpdateID = 4,
    UpdateSharedRsOidID = 5,
    UpdateSharedRsOidMirrorID = 6,
    UpdateSharedRsOidOtherID = 7,
    UpdateSharedRsOidOtherMirrorID = 8,
    DeleteID = 9,
    STMT_COUNT = 10,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelDsXRef : public TDOstrelDsXRef, public CDOstrelTable<TDOstrelDsXRef> {
 public:
  static const char* const szCN_ds_oid;
  static const char* const szCN_ds_oid_other;
  static const char* const szCN_cmp_oid;
  static const char* const szCN_shared_rs_oid;
  static const char* const szCN_shared_rs_oid_other;

  CDOstrelDsXRef();

  const char* GetSQLTableName() override { return "ostrel_ds_xref"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The row of the ordered pair.
  int16_t Retrieve(int32_t dsOid, int32_t dsOidOther, uint64_t& count);
  // One row per unordered pair (ds_oid not greater than ds_oid_other); only
  // the two data-source columns are filled.
  int16_t RetrieveDsOidPairs(uint64_t& count);

  tagBoundColAttr m_bcaDsOid, m_bcaDsOidOther, m_bcaCmpOid, m_bcaSharedRsOid, m_bcaSharedRsOidOther;
  NAMEDPARMATTR m_parmDsOid, m_parmDsOidOther, m_parmCmpOid, m_parmSharedRsOid, m_parmSharedRsOidOther;
};
