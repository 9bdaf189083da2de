// ostrel_table: for a result set that stands for a table, the column whose
// values come from a sequence and that sequence; at most one row per result
// set. The class is CDOstrelTableIdent because CDOstrelTable is the table
// pattern every class here derives from.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelTable {
 public:
  struct tagOstrelTable {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_ident_column_name;
    char ident_column_name[257];
    SQLLEN ind_ident_seq_schem;
    char ident_seq_schem[257];
    SQLLEN ind_ident_seq_name;
    char ident_seq_name[257];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelTable;

  // Rows are written one at a time with explicit ids: 3 builds nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    UpdateIdentColumnNameID = 5,
    UpdateIdentSeqSchemID = 6,
    UpdateIdentSeqNameID = 7,
    STMT_COUNT = 8,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelTableIdent : public TDOstrelTable, public CDOstrelTable<TDOstrelTable> {
 public:
  static const char* const TABLE_NAME;
  static const char* const szCN_rs_oid;
  static const char* const szCN_ident_column_name;
  static const char* const szCN_ident_seq_schem;
  static const char* const szCN_ident_seq_name;

  explicit CDOstrelTableIdent(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return TABLE_NAME; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  int16_t Retrieve(int32_t rsOid, uint64_t& rows, bool& canceled);
  int16_t Retrieve(int32_t rsOid, uint64_t& rows) {
    bool canceled = false;
    return Retrieve(rsOid, rows, canceled);
  }
  // Deletes the result set's row: 0 once done, 100 when there was none.
  int16_t Delete(int32_t rsOid);

  tagBoundColAttr m_bcaRsOid, m_bcaIdentColumnName, m_bcaIdentSeqSchem, m_bcaIdentSeqName;
  NAMEDPARMATTR m_parmRsOid, m_parmIdentColumnName, m_parmIdentSeqSchem, m_parmIdentSeqName;

 protected:
  // One setting, with the audit columns, of the result set's row.
  int16_t SetUpdateStmtAttr(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt, int id);
};
