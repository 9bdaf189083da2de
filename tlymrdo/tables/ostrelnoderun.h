// ostrel_node_run: one row per comparison tree run (run_oid): how many items
// the tree had and how they ended, and for a generate-sync-script run where
// its work and output files went.
#pragma once

#include "tlymrdo/base/ostreltable.h"

// Holds only the row layout and the statement ids. CDOstrelTable takes this class as its template
// argument, so it has to be complete before CDOstrelNodeRun is declared.
class TDOstrelNodeRun {
 public:
  struct tagOstrelNodeRun {
    tagRowCtrl ctrl;
    // Each column is a pair: the indicator comes first and holds SQL_NULL_DATA when the column is
    // NULL, so test it before reading the value.
    SQLLEN ind_run_oid;
    int32_t run_oid;
    SQLLEN ind_has_row_dif;
    int32_t has_row_dif;
    SQLLEN ind_has_row_same;
    int32_t has_row_same;
    SQLLEN ind_item_not_compared;
    int32_t item_not_compared;
    SQLLEN ind_item_count;
    int32_t item_count;
    SQLLEN ind_item_pending;
    int32_t item_pending;
    SQLLEN ind_item_canceled;
    int32_t item_canceled;
    SQLLEN ind_item_error;
    int32_t item_error;
    SQLLEN ind_item_complete;
    int32_t item_complete;
    SQLLEN ind_item_complete_ins_upd_pass;
    int32_t item_complete_ins_upd_pass;
    SQLLEN ind_keep_work_file_ind;
    // A 16-bit value where the counts above are 32-bit, so its column kind has to differ from
    // theirs.
    int16_t keep_work_file_ind;
    SQLLEN ind_work_folder_path;
    // Room for 520 bytes and the terminating null; in a multibyte encoding that can be fewer than
    // 520 characters.
    char work_folder_path[521];
    SQLLEN ind_output_file_path;
    char output_file_path[521];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeRun;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    InsertWorkID = 3,
    DeleteID = 4,
    UpdateID = 5,
    // One more than the highest id, not the number of statements: the ids run from 1 to 5, so
    // adding a sixth statement means raising this too.
    STMT_COUNT = 6,
    // The three aliases name the statements for writing back held rows. InsertWorkID has no alias,
    // so it has to be asked for by its own id.
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelNodeRun : public TDOstrelNodeRun, public CDOstrelTable<TDOstrelNodeRun> {
 public:
  static const char* const szCN_run_oid;
  static const char* const szCN_has_row_dif;
  static const char* const szCN_has_row_same;
  static const char* const szCN_item_not_compared;
  static const char* const szCN_item_count;
  static const char* const szCN_item_pending;
  static const char* const szCN_item_canceled;
  static const char* const szCN_item_error;
  static const char* const szCN_item_complete;
  static const char* const szCN_item_complete_ins_upd_pass;
  static const char* const szCN_keep_work_file_ind;
  static const char* const szCN_work_folder_path;
  static const char* const szCN_output_file_path;

  // explicit keeps a CQVTr pointer from turning into a table object by implicit conversion.
  explicit CDOstrelNodeRun(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_node_run"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The tree run's row.
  int16_t Retrieve(int32_t runOid, uint64_t& count);

  tagBoundColAttr m_bcaRunOid, m_bcaHasRowDif, m_bcaHasRowSame, m_bcaItemNotCompared, m_bcaItemCount, m_bcaItemPending,
      m_bcaItemCanceled, m_bcaItemError, m_bcaItemComplete, m_bcaItemCompleteInsUpdPass, m_bcaKeepWorkFileInd,
      m_bcaWorkFolderPath, m_bcaOutputFilePath;
  NAMEDPARMATTR m_parmRunOid, m_parmHasRowDif, m_parmHasRowSame, m_parmItemNotCompared, m_parmItemCount,
      m_parmItemPending, m_parmItemCanceled, m_parmItemError, m_parmItemComplete, m_parmItemCompleteInsUpdPass,
      m_parmKeepWorkFileInd, m_parmWorkFolderPath, m_parmOutputFilePath;
};
