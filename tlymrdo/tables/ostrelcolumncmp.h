// ostrel_column_cmp: which column of one result set is compared with which
// column of the other, per comparison kind and ordered pair. The rows are read
// and written by the comparison engine's column settings; this class only
// deletes them.
#pragma once

#include "tlymrdo/base/ostrelownparm.h"
#include "tlymrdo/base/ostreltable.h"

class TDOstrelColumnCmp {
 public:
  struct tagOstrelColumnCmp {
    tagRowCtrl ctrl;
    SQLLEN ind_cmp_type_cd;
    char cmp_type_cd[9];
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_column_name;
    char column_name[257];
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    SQLLEN ind_column_name_other;
    char column_name_other[257];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelColumnCmp;

  // Only deleted rows are written by status: 1 to 3 build nothing.
  enum tagSTMTID : int {
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    DeleteByRsOidID = 5,
    DeletePairID = 6,
    DeletePairKindBothWaysID = 7,
    STMT_COUNT = 8,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelColumnCmp : public TDOstrelColumnCmp, public CDOstrelTable<TDOstrelColumnCmp> {
 public:
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_rs_oid;
  static const char* const szCN_column_name;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_column_name_other;

  explicit CDOstrelColumnCmp(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_column_cmp"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  // New rows start with empty key texts and rs_oid_other 0, not NULL.
  void InitRow(tagBUF* row) override;

  // Every mapping in which the result set stands on either side, all kinds.
  int16_t Delete(int32_t rsOid);
  // Every mapping of the ordered pair, all kinds.
  int16_t Delete(int32_t rsOid, int32_t rsOidOther);
  // Every mapping of one kind between the two result sets, in either order;
  // a negative id matches nothing.
  int16_t DeletePairKindBothWays(const char* cmpTypeCd, int32_t rsOid, int32_t rsOidOther);

  tagBoundColAttr m_bcaCmpTypeCd, m_bcaRsOid, m_bcaColumnName, m_bcaRsOidOther, m_bcaColumnNameOther;
  NAMEDPARMATTR m_parmCmpTypeCd, m_parmRsOid, m_parmColumnName, m_parmRsOidOther, m_parmColumnNameOther;
  ostreltable::OwnInt m_rsOid;
};
