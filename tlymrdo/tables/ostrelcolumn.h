// ostrel_column: per comparison kind, result set and column, the file-name
// extension with which the column's values are saved or opened. The distinct
// extensions in use, most used first, feed the list offered to the user.
#pragma once

#include "tlymrdo/base/ostrelownparm.h"
#include "tlymrdo/base/ostreltable.h"

class TDOstrelColumn {
 public:
  struct tagOstrelColumn {
    tagRowCtrl ctrl;
    SQLLEN ind_cmp_type_cd;
    char cmp_type_cd[9];
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_column_name;
    char column_name[257];
    SQLLEN ind_ext;
    char ext[21];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelColumn;

  // Changed and deleted rows are never written by status: 5 and 6 build nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    SelectExtsID = 2,
    SelectExtNoColumnCmpID = 3,
    InsertID = 4,
    UpdateID = 5,
    DeleteID = 6,
    DeleteByRsOidID = 7,
    UpdateExtID = 8,
    STMT_COUNT = 9,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelColumn : public TDOstrelColumn, public CDOstrelTable<TDOstrelColumn> {
 public:
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_rs_oid;
  static const char* const szCN_column_name;
  static const char* const szCN_ext;

  explicit CDOstrelColumn(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_column"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The columns of one result set for one kind.
  int16_t Retrieve(const char* cmpTypeCd, int32_t rsOid, uint64_t& count);
  // The columns of one result set and kind that carry an extension and have
  // no mapping row towards rsOidOther.
  int16_t RetrieveExtNoColumCmp(const char* cmpTypeCd, int32_t rsOid, int32_t rsOidOther, uint64_t& count);
  // One row per distinct extension, most used first, then by extension.
  int16_t RetrieveExts(uint64_t& count, bool& canceled);
  // Stores a column's extension (blank = NULL), updating its row or inserting
  // one: 0 on success, -1 after a failed write (reported by the write).
  int32_t UpdateExt(const char* cmpTypeCd, int32_t rsOid, const char* columnName, const char* ext);
  // Deletes every column row of a result set; 100 when there was none.
  int16_t Delete(int32_t rsOid, int64_t& count);

  tagBoundColAttr m_bcaCmpTypeCd, m_bcaRsOid, m_bcaColumnName, m_bcaExt;
  NAMEDPARMATTR m_parmCmpTypeCd, m_parmRsOid, m_parmColumnName, m_parmExt;
  ostreltable::OwnInt m_rsOidOther;

 private:
  int16_t RetrieveKey(int id, const char* cmpTypeCd, int32_t rsOid, uint64_t& count, const std::string& tail,
                      const char* routine, bool resetOnFail);
};
