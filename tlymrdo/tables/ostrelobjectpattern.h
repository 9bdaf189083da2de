// ostrel_object_pattern: one row per side of an object-list result set: the
// data source, catalog, schema and name pattern that select the objects, and
// the result sets of the two folders created with the pattern. The workspace
// tree reads patterns through its own select; this class only writes them.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelObjectPattern {
 public:
  struct tagOstrelObjectPattern {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_object_cat;
    char object_cat[521];
    SQLLEN ind_object_schem;
    char object_schem[257];
    SQLLEN ind_object_name;
    char object_name[257];
    SQLLEN ind_new_1_rs_oid;
    int32_t new_1_rs_oid;
    SQLLEN ind_new_2_rs_oid;
    int32_t new_2_rs_oid;
    tagOstrelAudit audit;
    SQLLEN ind_rs_type_cd;
    char rs_type_cd[9];
  };
  using tagBUF = tagOstrelObjectPattern;

  // Changes are written one column at a time: 2 builds nothing.
  enum tagSTMTID : int {
    InsertID = 1,
    UpdateID = 2,
    UpdateObjectCatID = 3,
    UpdateObjectSchemID = 4,
    UpdateObjectNameID = 5,
    UpdateNewRsOidsID = 6,
    DeleteID = 7,
    STMT_COUNT = 8,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelObjectPattern : public TDOstrelObjectPattern, public CDOstrelTable<TDOstrelObjectPattern> {
 public:
  static const char* const szCN_rs_oid;
  static const char* const szCN_ds_oid;
  static const char* const szCN_object_cat;
  static const char* const szCN_object_schem;
  static const char* const szCN_object_name;
  static const char* const szCN_new_1_rs_oid;
  static const char* const szCN_new_2_rs_oid;
  static const char* const szCN_rs_type_cd;

  CDOstrelObjectPattern();

  const char* GetSQLTableName() override { return "ostrel_object_pattern"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  tagBoundColAttr m_bcaRsOid, m_bcaDsOid, m_bcaObjectCat, m_bcaObjectSchem, m_bcaObjectName, m_bcaNew1RsOid,
      m_bcaNew2RsOid, m_bcaRsTypeCd;
  NAMEDPARMATTR m_parmRsOid, m_parmDsOid, m_parmObjectCat, m_parmObjectSchem, m_parmObjectName, m_parmNew1RsOid,
      m_parmNew2RsOid;
};
