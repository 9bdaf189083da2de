// ostrel_comparison_run_side: one row per side of a comparison item run,
// keyed by the item (run_oid, cmp_type_cd, cmprsn_oid) and the side's result
// sets (rs_oid this side's, rs_oid_other the other's): the side's row counts,
// synchronisation and error counts, generated statements, column counts and
// the files the generated statements went to. Items whose two sides share a
// result set have one row, which both sides' writes address.
#pragma once

#include "tlymrdo/base/ostreltable.h"

// Holds nothing but nested types. They are kept apart from the table class because the base class
// template takes them as its argument, at a point where CDOstrelComparisonRunSide itself is still
// incomplete.
class TDOstrelComparisonRunSide {
 public:
  // One row as bound for ODBC: a column is a SQLLEN indicator followed by its value, and the value
  // counts only while the indicator is not SQL_NULL_DATA. SQLLEN is wider on 64-bit builds, so
  // member offsets differ by platform and must not be written as fixed numbers.
  struct tagOstrelNodeRunSide {
    tagRowCtrl ctrl;
    SQLLEN ind_run_oid;
    int32_t run_oid;
    SQLLEN ind_cmp_type_cd;
    // Room for eight single-byte characters and the terminating null.
    char cmp_type_cd[9];
    SQLLEN ind_cmprsn_oid;
    int32_t cmprsn_oid;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    SQLLEN ind_row_count_new;
    int32_t row_count_new;
    SQLLEN ind_row_count_side;
    int32_t row_count_side;
    SQLLEN ind_row_count_del;
    int32_t row_count_del;
    SQLLEN ind_row_count_ins;
    int32_t row_count_ins;
    SQLLEN ind_row_count_upd;
    int32_t row_count_upd;
    SQLLEN ind_row_count_upd_error_del;
    int32_t row_count_upd_error_del;
    SQLLEN ind_row_count_upd_error_ins;
    int32_t row_count_upd_error_ins;
    SQLLEN ind_row_count_upd_error_upd;
    int32_t row_count_upd_error_upd;
    // A column of its own: nothing here derives it from the three error counts above or checks it
    // against them.
    SQLLEN ind_row_count_updates_error;
    int32_t row_count_updates_error;
    SQLLEN ind_row_count_gen_del;
    int32_t row_count_gen_del;
    SQLLEN ind_row_count_gen_ins;
    int32_t row_count_gen_ins;
    SQLLEN ind_row_count_gen_upd;
    int32_t row_count_gen_upd;
    SQLLEN ind_col_count_new;
    int32_t col_count_new;
    SQLLEN ind_col_count_side;
    int32_t col_count_side;
    SQLLEN ind_col_count_ignore;
    int32_t col_count_ignore;
    SQLLEN ind_col_count_exclude;
    int32_t col_count_exclude;
    SQLLEN ind_gen_output_file_del;
    // Holds up to 520 bytes and the terminator. The four file columns share this size and add 2084
    // bytes of text to each row buffer.
    char gen_output_file_del[521];
    SQLLEN ind_gen_output_file_ins;
    char gen_output_file_ins[521];
    SQLLEN ind_gen_output_file_upd;
    char gen_output_file_upd[521];
    SQLLEN ind_gen_output_file_all;
    char gen_output_file_all[521];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeRunSide;

  // The values select the cases in SetStmtAttr, so a new id needs a case there too, or it falls to
  // the default and builds nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    InsertKeyID = 3,
    DeleteID = 4,
    UpdateID = 5,
    // One past the highest id, 5: a sixth statement would take the value 6 and move this to 7.
    STMT_COUNT = 6,
    // Aliases, not further statements. The row insert is the full InsertID form, so InsertKeyID
    // has to be asked for by name.
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelComparisonRunSide : public TDOstrelComparisonRunSide, public CDOstrelTable<TDOstrelComparisonRunSide> {
 public:
  static const char* const szCN_run_oid;
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_cmprsn_oid;
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_row_count_new;
  static const char* const szCN_row_count_side;
  static const char* const szCN_row_count_del;
  static const char* const szCN_row_count_ins;
  static const char* const szCN_row_count_upd;
  static const char* const szCN_row_count_upd_error_del;
  static const char* const szCN_row_count_upd_error_ins;
  static const char* const szCN_row_count_upd_error_upd;
  static const char* const szCN_row_count_updates_error;
  static const char* const szCN_row_count_gen_del;
  static const char* const szCN_row_count_gen_ins;
  static const char* const szCN_row_count_gen_upd;
  static const char* const szCN_col_count_new;
  static const char* const szCN_col_count_side;
  static const char* const szCN_col_count_ignore;
  static const char* const szCN_col_count_exclude;
  static const char* const szCN_gen_output_file_del;
  static const char* const szCN_gen_output_file_ins;
  static const char* const szCN_gen_output_file_upd;
  static const char* const szCN_gen_output_file_all;

  CDOstrelComparisonRunSide();

  // SetStmtAttr spells this name out again in the select's from text, so the two have to change
  // together.
  const char* GetSQLTableName() override { return "ostrel_comparison_run_side"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The side rows of a run.
  int16_t Retrieve(int32_t runOid, uint64_t& count);

  // DefineColumn fills one of these and its m_parm counterpart in the same call, so a new column
  // needs a member in both lists.
  tagBoundColAttr m_bcaRunOid, m_bcaCmpTypeCd, m_bcaCmprsnOid, m_bcaRsOid, m_bcaRsOidOther, m_bcaRowCountNew,
      m_bcaRowCountSide, m_bcaRowCountDel, m_bcaRowCountIns, m_bcaRowCountUpd, m_bcaRowCountUpdErrorDel,
      m_bcaRowCountUpdErrorIns, m_bcaRowCountUpdErrorUpd, m_bcaRowCountUpdatesError, m_bcaRowCountGenDel,
      m_bcaRowCountGenIns, m_bcaRowCountGenUpd, m_bcaColCountNew, m_bcaColCountSide, m_bcaColCountIgnore,
      m_bcaColCountExclude, m_bcaGenOutputFileDel, m_bcaGenOutputFileIns, m_bcaGenOutputFileUpd, m_bcaGenOutputFileAll;
  // The insert and update lists in SetStmtAttr refer to these members by address, and leaving one
  // out of a list leaves its column out of that statement.
  NAMEDPARMATTR m_parmRunOid, m_parmCmpTypeCd, m_parmCmprsnOid, m_parmRsOid, m_parmRsOidOther, m_parmRowCountNew,
      m_parmRowCountSide, m_parmRowCountDel, m_parmRowCountIns, m_parmRowCountUpd, m_parmRowCountUpdErrorDel,
      m_parmRowCountUpdErrorIns, m_parmRowCountUpdErrorUpd, m_parmRowCountUpdatesError, m_parmRowCountGenDel,
      m_parmRowCountGenIns, m_parmRowCountGenUpd, m_parmColCountNew, m_parmColCountSide, m_parmColCountIgnore,
      m_parmColCountExclude, m_parmGenOutputFileDel, m_parmGenOutputFileIns, m_parmGenOutputFileUpd,
      m_parmGenOutputFileAll;
};
