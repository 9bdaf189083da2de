// ostrel_dbms: one row per database product of the catalogue, with the base
// product whose object definitions it inherits and the masks of the
// constraint placements and drop-table clauses its scripts support. Filled
// by the repository scripts, only read here.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelDBMS {
 public:
  struct tagOstrelDBMS {
    tagRowCtrl ctrl;
    SQLLEN ind_dbms_cd;
    char dbms_cd[9];
    SQLLEN ind_description;
    char description[31];
    SQLLEN ind_base_dbms_cd;
    char base_dbms_cd[9];
    SQLLEN ind_script_primary_key_mask;
    uint16_t script_primary_key_mask;
    SQLLEN ind_script_alternate_key_mask;
    uint16_t script_alternate_key_mask;
    SQLLEN ind_script_foreign_key_mask;
    uint16_t script_foreign_key_mask;
    SQLLEN ind_script_table_check_mask;
    uint16_t script_table_check_mask;
    SQLLEN ind_script_column_check_mask;
    uint16_t script_column_check_mask;
    SQLLEN ind_script_table_drop_mask;
    uint16_t script_table_drop_mask;
    tagOstrelAudit audit;

    // A value the metadata cache copies: a fresh one is New with every column NULL.
    tagOstrelDBMS() { Init(); }
    tagOstrelDBMS(const tagOstrelDBMS&) = default;
    tagOstrelDBMS& operator=(const tagOstrelDBMS&) = default;
    tagOstrelDBMS& operator=(tagOstrelDBMS&&) = default;
    void Init();
  };
  using tagBUF = tagOstrelDBMS;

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

class CDOstrelDBMS : public TDOstrelDBMS, public CDOstrelTable<TDOstrelDBMS> {
 public:
  static const char* const szCN_dbms_cd;
  static const char* const szCN_description;
  static const char* const szCN_base_dbms_cd;
  static const char* const szCN_script_primary_key_mask;
  static const char* const szCN_script_alternate_key_mask;
  static const char* const szCN_script_foreign_key_mask;
  static const char* const szCN_script_table_check_mask;
  static const char* const szCN_script_column_check_mask;
  static const char* const szCN_script_table_drop_mask;

  explicit CDOstrelDBMS(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_dbms"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The product's row: 100 when it has none; a second row is kept and logged.
  int16_t Retrieve(const char* dbmsCd, bool& canceled, uint64_t& count);

  tagBoundColAttr m_bcaDbmsCd, m_bcaDescription, m_bcaBaseDbmsCd, m_bcaScriptPrimaryKeyMask,
      m_bcaScriptAlternateKeyMask, m_bcaScriptForeignKeyMask, m_bcaScriptTableCheckMask, m_bcaScriptColumnCheckMask,
      m_bcaScriptTableDropMask;
  NAMEDPARMATTR m_parmDbmsCd;
};
