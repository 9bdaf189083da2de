// ostrel_dbms_object_type: per product and schema-object kind, the kind's
// label, the text that names comparisons of that kind and its image names.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelDBMSObjectType {
 public:
  struct tagOstrelDBMSObjectType {
    tagRowCtrl ctrl;
    SQLLEN ind_dbms_cd;
    char dbms_cd[9];
    SQLLEN ind_object_type_cd;
    char object_type_cd[9];
    SQLLEN ind_object_label;
    char object_label[61];
    SQLLEN ind_cmprsn_description;
    char cmprsn_description[61];
    SQLLEN ind_image_id;
    char image_id[31];
    SQLLEN ind_image_id_small;
    char image_id_small[31];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelDBMSObjectType;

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

class CDOstrelDBMSObjectType : public TDOstrelDBMSObjectType, public CDOstrelTable<TDOstrelDBMSObjectType> {
 public:
  static const char* const szCN_dbms_cd;
  static const char* const szCN_object_type_cd;
  static const char* const szCN_object_label;
  static const char* const szCN_cmprsn_description;
  static const char* const szCN_image_id;
  static const char* const szCN_image_id_small;

  explicit CDOstrelDBMSObjectType(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_dbms_object_type"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  int16_t Retrieve(const char* dbmsCd, const char* objectTypeCd, uint64_t& count);

  tagBoundColAttr m_bcaDbmsCd, m_bcaObjectTypeCd, m_bcaObjectLabel, m_bcaCmprsnDescription, m_bcaImageId,
      m_bcaImageIdSmall;
  NAMEDPARMATTR m_parmDbmsCd, m_parmObjectTypeCd;
};
