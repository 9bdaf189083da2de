// ostrel_object: one row per schema object of a data source that has become a
// result set of its own: its naming parts, subtype and whether it is on the
// data source's ignore list. Objects are looked up by data source and the four
// naming parts, any of catalog, schema and signature possibly NULL.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelObject {
 public:
  struct tagOstrelObject {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_rs_type_cd;
    char rs_type_cd[9];
    SQLLEN ind_object_cat;
    char object_cat[521];
    SQLLEN ind_object_schem;
    char object_schem[257];
    SQLLEN ind_object_name;
    char object_name[257];
    SQLLEN ind_object_sig;
    char object_sig[513];
    SQLLEN ind_object_subtype;
    char object_subtype[61];
    SQLLEN ind_object_ignore_ind;
    int16_t object_ignore_ind;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelObject;

  // 1 to 8 look an object up, one per combination of NULL catalog, schema and
  // signature. Rows are written singly: 9, 12 and 14 build nothing.
  enum tagSTMTID : int {
    LookupID = 1,
    SelectIgnoredID = 10,
    InsertID = 11,
    UpdateID = 12,
    UpdateIgnoreIndID = 13,
    DeleteID = 14,
    STMT_COUNT = 15,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelObject : public TDOstrelObject, public CDOstrelTable<TDOstrelObject> {
 public:
  // Which naming parts a lookup statement compares (the others are NULL).
  struct tagStmtAttr {
    uint8_t object_cat;
    uint8_t object_schem;
    uint8_t object_sig;
  };
  // The lookup statement by whether catalog, schema and signature are NULL (1 = NULL).
  static const int m_nStmtIDMAP[2][2][2];
  static const tagStmtAttr m_stmtattr[9];

  static const char* const szCN_rs_oid;
  static const char* const szCN_ds_oid;
  static const char* const szCN_rs_type_cd;
  static const char* const szCN_object_cat;
  static const char* const szCN_object_schem;
  static const char* const szCN_object_name;
  static const char* const szCN_object_sig;
  static const char* const szCN_object_subtype;
  static const char* const szCN_object_ignore_ind;

  explicit CDOstrelObject(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_object"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  // New rows are not on the ignore list.
  void InitRow(tagBUF* row) override;

  // The rs_oid of the object with that key, -1 when there is none or the
  // lookup fails; ignore tells whether it is on the ignore list. Empty parts
  // count as NULL. With more than one row the first is used and reported.
  int32_t GetRsOid(int32_t dsOid, const char* cat, const char* schem, const char* name, const char* sig,
                   bool& ignore);
  // The ignored objects of a data source (their rs_oid stays NULL).
  int16_t RetrieveIgnoredObjects(int32_t dsOid, uint64_t& rows);
  // Sets the object's flag; exactly one row must change.
  int16_t UpdateIgnoreInd(int32_t rsOid, bool ignore);

  tagBoundColAttr m_bcaRsOid, m_bcaDsOid, m_bcaRsTypeCd, m_bcaObjectCat, m_bcaObjectSchem, m_bcaObjectName,
      m_bcaObjectSig, m_bcaObjectSubtype, m_bcaObjectIgnoreInd;
  NAMEDPARMATTR m_parmRsOid, m_parmDsOid, m_parmObjectCat, m_parmObjectSchem, m_parmObjectName, m_parmObjectSig,
      m_parmObjectSubtype, m_parmObjectIgnoreInd;
  // The key of a lookup, bound under names of its own ("key_ds_oid", ...).
  tagOstrelObject m_keyRow{};
  NAMEDPARMATTR m_parmKeyDsOid, m_parmKeyObjectCat, m_parmKeyObjectSchem, m_parmKeyObjectName, m_parmKeyObjectSig;
};
