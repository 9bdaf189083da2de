// ostrel_dbms_object: per product, object kind and statement kind, how the
// program reads and scripts objects of that kind: the SQL that lists or
// describes them, the script template, the names of the result columns that
// carry each naming part, and an optional reference to another definition.
// Filled by the repository scripts; the SQL it holds is configuration the
// program trusts, read as it stands.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelDBMSObject {
 public:
  struct tagOstrelDBMSObject {
    tagRowCtrl ctrl;
    SQLLEN ind_dbms_cd;
    char dbms_cd[9];
    SQLLEN ind_object_type_cd;
    char object_type_cd[9];
    SQLLEN ind_sql_type_cd;
    char sql_type_cd[9];
    SQLLEN ind_ref_dbms_cd;
    char ref_dbms_cd[9];
    SQLLEN ind_ref_object_type_cd;
    char ref_object_type_cd[9];
    SQLLEN ind_ref_sql_type_cd;
    char ref_sql_type_cd[9];
    SQLLEN ind_object_sql;
    char* object_sql;
    SQLLEN ind_object_script;
    char* object_script;
    SQLLEN ind_object_sql_cat_col;
    char object_sql_cat_col[129];
    SQLLEN ind_object_sql_schem_col;
    char object_sql_schem_col[129];
    SQLLEN ind_object_sql_parent_name_col;
    char object_sql_parent_name_col[129];
    SQLLEN ind_object_sql_name_col;
    char object_sql_name_col[129];
    SQLLEN ind_object_sql_sig_col;
    char object_sql_sig_col[129];
    SQLLEN ind_object_sql_subtype_col;
    char object_sql_subtype_col[129];
    SQLLEN ind_object_sql_ord_position_col;
    char object_sql_ord_position_col[129];
    SQLLEN ind_object_sql_text_col;
    char object_sql_text_col[129];
    SQLLEN ind_side_effect_desc;
    char side_effect_desc[81];
    tagOstrelAudit audit;
    // Read from the text column's ostrel_dbms_column row: the text comes in parts.
    SQLLEN ind_object_sql_text_part_ind;
    int16_t object_sql_text_part_ind;
  };
  using tagBUF = tagOstrelDBMSObject;

  // Catalogue rows are never written: 2 to 4 build nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelDBMSObject : public TDOstrelDBMSObject, public CDOstrelTable<TDOstrelDBMSObject> {
 public:
  static const char* const szCN_dbms_cd;
  static const char* const szCN_object_type_cd;
  static const char* const szCN_sql_type_cd;
  static const char* const szCN_ref_dbms_cd;
  static const char* const szCN_ref_object_type_cd;
  static const char* const szCN_ref_sql_type_cd;
  static const char* const szCN_object_sql;
  static const char* const szCN_object_script;
  static const char* const szCN_object_sql_cat_col;
  static const char* const szCN_object_sql_schem_col;
  static const char* const szCN_object_sql_parent_name_col;
  static const char* const szCN_object_sql_name_col;
  static const char* const szCN_object_sql_sig_col;
  static const char* const szCN_object_sql_subtype_col;
  static const char* const szCN_object_sql_ord_position_col;
  static const char* const szCN_object_sql_text_col;
  static const char* const szCN_side_effect_desc;
  static const char* const szCN_object_sql_text_part_ind;

  explicit CDOstrelDBMSObject(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_dbms_object"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The definition of one key: 100 when there is none; a second row is kept and logged.
  int16_t Retrieve(const char* dbmsCd, const char* objectTypeCd, const char* sqlTypeCd, uint64_t& count,
                   bool& canceled);

  tagBoundColAttr m_bcaDbmsCd, m_bcaObjectTypeCd, m_bcaSqlTypeCd, m_bcaRefDbmsCd, m_bcaRefObjectTypeCd, m_bcaRefSqlTypeCd, m_bcaObjectSql, m_bcaObjectScript, m_bcaObjectSqlCatCol, m_bcaObjectSqlSchemCol, m_bcaObjectSqlParentNameCol, m_bcaObjectSqlNameCol, m_bcaObjectSqlSigCol, m_bcaObjectSqlSubtypeCol, m_bcaObjectSqlOrdPositionCol, m_bcaObjectSqlTextCol, m_bcaSideEffectDesc, m_bcaObjectSqlTextPartInd;
  NAMEDPARMATTR m_parmDbmsCd, m_parmObjectTypeCd, m_parmSqlTypeCd, m_parmRefDbmsCd, m_parmRefObjectTypeCd, m_parmRefSqlTypeCd;
};
