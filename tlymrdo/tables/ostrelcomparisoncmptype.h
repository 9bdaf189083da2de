// ostrel_comparison_cmp_type: per comparison and compare type, the type's
// display flags and the result set whose side drives sorting. Rows are
// cleaned up through the result-set pairs while those still exist.
#pragma once

#include <map>

#include "tlymrdo/base/mxqvpropertyval.h"

class TDOstrelComparisonCmpType {
 public:
  struct tagOstrelComparisonCmpType {
    tagRowCtrl ctrl;
    SQLLEN ind_cmp_type_cd;
    char cmp_type_cd[9];
    SQLLEN ind_cmprsn_oid;
    int32_t cmprsn_oid;
    SQLLEN ind_shared_settings_ind;
    int16_t shared_settings_ind;
    SQLLEN ind_many_new_1_ind;
    int16_t many_new_1_ind;
    SQLLEN ind_many_new_2_ind;
    int16_t many_new_2_ind;
    SQLLEN ind_many_dif_ind;
    int16_t many_dif_ind;
    SQLLEN ind_many_same_ind;
    int16_t many_same_ind;
    SQLLEN ind_sort_rs_oid;
    int32_t sort_rs_oid;
    tagOstrelAudit audit;
    // No column: the result set of the delete by result set.
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
  };
  using tagBUF = tagOstrelComparisonCmpType;

  // 11, the delete by status, builds nothing: rows go through 12 and 13.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    UpdateSharedSettingsIndID = 4,
    UpdateManyNew1IndID = 5,
    UpdateManyNew2IndID = 6,
    UpdateManyDifIndID = 7,
    UpdateManySameIndID = 8,
    UpdateSortRsOidID = 9,
    ClearSortRsOidID = 10,
    DeleteRowID = 11,
    DeleteByCmprsnOidID = 12,
    DeleteByRsOidID = 13,
    STMT_COUNT = 14,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteRowID
  };
};

class CDOstrelComparisonCmpType : public TDOstrelComparisonCmpType,
                                  public CDOstrelTable<TDOstrelComparisonCmpType> {
 public:
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_cmprsn_oid;
  static const char* const szCN_shared_settings_ind;
  static const char* const szCN_many_new_1_ind;
  static const char* const szCN_many_new_2_ind;
  static const char* const szCN_many_dif_ind;
  static const char* const szCN_many_same_ind;
  static const char* const szCN_sort_rs_oid;
  static const char* const szCN_rs_oid;

  explicit CDOstrelComparisonCmpType(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_comparison_cmp_type"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The row of one compare type of a comparison (at most one).
  int16_t Retrieve(const char* cmpTypeCd, int32_t cmprsnOid, uint64_t& count, bool& canceled);
  // Clears the sort side of every compare type of the comparison; 100 and no
  // message when it has none.
  int16_t ClearSortRsOid(int32_t cmprsnOid, int64_t& count);
  // The rows of every comparison in which the result set takes part; nothing
  // to delete is no error.
  int16_t Delete(int32_t rsOid);

  // The parameter each one-column update (4 to 8) sets.
  const NAMEDPARMATTR* GetUpdateParm(int id) const;

  tagBoundColAttr m_bcaCmpTypeCd, m_bcaCmprsnOid, m_bcaSharedSettingsInd, m_bcaManyNew1Ind, m_bcaManyNew2Ind,
      m_bcaManyDifInd, m_bcaManySameInd, m_bcaSortRsOid;
  NAMEDPARMATTR m_parmCmpTypeCd, m_parmCmprsnOid, m_parmSharedSettingsInd, m_parmManyNew1Ind, m_parmManyNew2Ind,
      m_parmManyDifInd, m_parmManySameInd, m_parmSortRsOid, m_parmRsOid;

 private:
  std::map<int, const NAMEDPARMATTR*> m_mapUpdateParm;
};
