// ostrel_dbms_column_code: per object definition and result column, the
// description and images of each code value the column can hold.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelDBMSColumnCode {
 public:
  struct tagOstrelDBMSColumnCode {
    tagRowCtrl ctrl;
    SQLLEN ind_dbms_cd;
    char dbms_cd[9];
    SQLLEN ind_object_type_cd;
    char object_type_cd[9];
    SQLLEN ind_sql_type_cd;
    char sql_type_cd[9];
    SQLLEN ind_column_name;
    char column_name[129];
    SQLLEN ind_code;
    char code[31];
    SQLLEN ind_description;
    char description[61];
    SQLLEN ind_image_id;
    char image_id[31];
    SQLLEN ind_image_id_small;
    char image_id_small[31];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelDBMSColumnCode;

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

class CDOstrelDBMSColumnCode : public TDOstrelDBMSColumnCode, public CDOstrelTable<TDOstrelDBMSColumnCode> {
 public:
  static const char* const szCN_dbms_cd;
  static const char* const szCN_object_type_cd;
  static const char* const szCN_sql_type_cd;
  static const char* const szCN_column_name;
  static const char* const szCN_code;
  static const char* const szCN_description;
  static const char* const szCN_image_id;
  static const char* const szCN_image_id_small;

  explicit CDOstrelDBMSColumnCode(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_dbms_column_code"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The codes of the definition's columns whose names are like the pattern,
  // ordered so that one column's codes follow each other.
  int16_t Retrieve(const char* dbmsCd, const char* objectTypeCd, const char* sqlTypeCd, const char* columnNamePattern,
                   uint64_t& count, bool& canceled);

  tagBoundColAttr m_bcaDbmsCd, m_bcaObjectTypeCd, m_bcaSqlTypeCd, m_bcaColumnName, m_bcaCode, m_bcaDescription,
      m_bcaImageId, m_bcaImageIdSmall;
  NAMEDPARMATTR m_parmDbmsCd, m_parmObjectTypeCd, m_parmSqlTypeCd, m_parmColumnName;
};
