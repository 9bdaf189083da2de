// ostrel_object_pattern_filter: for an object-list result set, the object
// subtypes (for table lists the table types) and whether each is selected.
// A folder made from another copies the source's selected filters in one
// statement.
#pragma once

#include "tlymrdo/base/ostrelownparm.h"
#include "tlymrdo/base/ostreltable.h"

class TDOstrelObjectPatternFilter {
 public:
  struct tagOstrelTablePatternFilter {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_object_subtype;
    char object_subtype[61];
    SQLLEN ind_select_ind;
    int16_t select_ind;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelTablePatternFilter;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    DeleteByRsOidID = 5,
    DuplicateID = 6,
    STMT_COUNT = 7,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelObjectPatternFilter : public TDOstrelObjectPatternFilter,
                                    public CDOstrelTable<TDOstrelObjectPatternFilter> {
 public:
  static const char* const szCN_rs_oid;
  static const char* const szCN_object_subtype;
  static const char* const szCN_select_ind;

  explicit CDOstrelObjectPatternFilter(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_object_pattern_filter"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Appends a selected filter row; nothing is written.
  void AddTableTypeFilter(int32_t rsOid, const char* objectSubtype);
  // Copies the selected filters of rsOidSrc to rsOid: 0, or -1 after a reported failure.
  int32_t Duplidate(int32_t rsOid, int32_t rsOidSrc);
  // Adds the filters of a result set after the rows already held.
  int16_t Retrieve(int32_t rsOid, uint64_t& rows);

  tagBoundColAttr m_bcaRsOid, m_bcaObjectSubtype, m_bcaSelectInd;
  NAMEDPARMATTR m_parmRsOid, m_parmObjectSubtype, m_parmSelectInd;
  ostreltable::OwnInt m_rsOidTarget, m_rsOidSrc;
};
