// ostrel_comparison_sort: the sort columns chosen for a compare type,
// comparison and result set, in their order, each ascending or descending.
#pragma once

#include <list>

#include "tlymrdo/base/ostrelkey.h"
#include "tlymrdo/base/ostreltable.h"
#include "tlymrdo/base/sortby.h"

class TDOstrelComparisonSort {
 public:
  struct tagOstrelComparisonSort {
    tagRowCtrl ctrl;
    SQLLEN ind_cmp_type_cd;
    char cmp_type_cd[9];
    SQLLEN ind_cmprsn_oid;
    int32_t cmprsn_oid;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_column_name;
    char column_name[257];
    SQLLEN ind_sort_order;
    int16_t sort_order;
    SQLLEN ind_ascending_ind;
    int16_t ascending_ind;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelComparisonSort;

  // 3, the update by status, builds nothing: a direction changes through 4.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    UpdateAscendingID = 4,
    DeleteID = 5,
    DeleteByCmprsnOidID = 6,
    DeleteByRsOidID = 7,
    STMT_COUNT = 8,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelComparisonSort : public TDOstrelComparisonSort, public CDOstrelTable<TDOstrelComparisonSort> {
 public:
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_cmprsn_oid;
  static const char* const szCN_rs_oid;
  static const char* const szCN_column_name;
  static const char* const szCN_sort_order;
  static const char* const szCN_ascending_ind;

  explicit CDOstrelComparisonSort(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_comparison_sort"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The sort columns in their order.
  int16_t Retrieve(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid, uint64_t& count, bool& canceled);
  // The retrieved sort columns as a list.
  void GetSortBy(std::list<tagSortBy>& sortBy) const;
  // Replaces the sort columns by the list, in list order; -1 on failure.
  int32_t UpdateSortBy(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid, const std::list<tagSortBy>& sortBy);
  // Changes the direction of one retrieved sort column; -1 when it was not
  // retrieved or the write failed.
  int32_t UpdateSortType(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid, const char* columnName,
                         bool ascending);
  // Changes the direction of one stored sort column, retrieved or not.
  int16_t UpdateAscending(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid, const char* columnName,
                          bool ascending);
  // The rows of every comparison in which the result set takes part; nothing
  // to delete is no error.
  int16_t Delete(int32_t rsOid);
  // The sort columns of one compare type, comparison and result set.
  int16_t Delete(const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid);
  // Every sort column of the comparison; 100 and no message when it has none.
  int16_t DeleteByCmprsnOid(int32_t cmprsnOid, int64_t& count);

  tagBoundColAttr m_bcaCmpTypeCd, m_bcaCmprsnOid, m_bcaRsOid, m_bcaColumnName, m_bcaSortOrder, m_bcaAscendingInd;
  NAMEDPARMATTR m_parmCmpTypeCd, m_parmCmprsnOid, m_parmRsOid, m_parmColumnName, m_parmSortOrder,
      m_parmAscendingInd;

 private:
  // The three keys into a row; a negative number is written as NULL.
  void SetKeys(tagBUF* row, const char* cmpTypeCd, int32_t cmprsnOid, int32_t rsOid);
  int16_t ExecuteDelete(int id, const std::string& what);
};
