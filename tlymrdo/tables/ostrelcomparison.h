// ostrel_comparison: one row per comparison with its own settings. The class
// reads a comparison together with both direction rows of its result-set
// pair (ostrel_resultset_xref) as one row, and writes each setting back to
// the table that holds it: the "_other" columns are the reverse direction's.
#pragma once

#include "tlymrdo/base/ostreltable.h"

// Holds the row layout and the statement IDs apart from the class that uses them, so that
// CDOstrelTable can take both as its template argument. One row joins the comparison's own columns
// with the settings of both directions of its pair.
class TDOstrelComparison {
 public:
  // Each column is a value with an ODBC length indicator in front of it. The indicator decides
  // about NULL, so code that sets a value has to set its indicator too, as SetCol does with the
  // pair.
  struct tagOstrelComparison {
    tagRowCtrl ctrl;
    SQLLEN ind_cmprsn_oid;
    // Generated by the database: the insert omits it and the identity statement supplies it.
    int32_t cmprsn_oid;
    SQLLEN ind_inline_cd;
    // Room for eight characters and the terminating zero, as with the other code columns.
    char inline_cd[9];
    SQLLEN ind_buffers;
    int16_t buffers;
    SQLLEN ind_buffers_inherit;
    // InitRow sets this flag to 1 in a new row. It is written together with its value by the
    // update of that setting.
    int16_t buffers_inherit;
    SQLLEN ind_buffer_size;
    int32_t buffer_size;
    SQLLEN ind_buffer_size_inherit;
    int16_t buffer_size_inherit;
    SQLLEN ind_keep_row_limit_dif;
    int32_t keep_row_limit_dif;
    SQLLEN ind_keep_row_limit_dif_inherit;
    int16_t keep_row_limit_dif_inherit;
    SQLLEN ind_keep_row_limit_same;
    int32_t keep_row_limit_same;
    SQLLEN ind_keep_row_limit_same_inherit;
    int16_t keep_row_limit_same_inherit;
    SQLLEN ind_ts_prec_decimals;
    int16_t ts_prec_decimals;
    SQLLEN ind_ts_prec_decimals_inherit;
    int16_t ts_prec_decimals_inherit;
    SQLLEN ind_ts_prec_decimals_math_cd;
    char ts_prec_decimals_math_cd[9];
    tagOstrelAudit audit;
    // Read from the pair's two direction rows.
    SQLLEN ind_rs_oid;
    // Together with rs_oid_other this names the direction from which the row is seen. The select
    // by cmprsn_oid fills neither of them, nor the settings that follow.
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    SQLLEN ind_order_by_clause_cd;
    char order_by_clause_cd[9];
    SQLLEN ind_order_by_clause_cd_other;
    char order_by_clause_cd_other[9];
    SQLLEN ind_order_by_clause_text;
    // Long text is held by pointer, not inside the row like the code columns, so a plain copy of
    // the struct shares the text with the original.
    char* order_by_clause_text;
    SQLLEN ind_order_by_clause_text_other;
    char* order_by_clause_text_other;
    SQLLEN ind_keep_row_limit_new;
    // Unlike the dif and same limits, which a comparison has once, this limit exists per direction
    // and therefore has a second member for the reverse side.
    int32_t keep_row_limit_new;
    SQLLEN ind_keep_row_limit_new_inherit;
    int16_t keep_row_limit_new_inherit;
    SQLLEN ind_keep_row_limit_new_other;
    int32_t keep_row_limit_new_other;
    SQLLEN ind_keep_row_limit_new_inherit_other;
    int16_t keep_row_limit_new_inherit_other;
    SQLLEN ind_sql_char_rtrim_cd;
    char sql_char_rtrim_cd[9];
    SQLLEN ind_sql_char_rtrim_cd_other;
    char sql_char_rtrim_cd_other[9];
    SQLLEN ind_upd_sql_char_rtrim_cd;
    char upd_sql_char_rtrim_cd[9];
    SQLLEN ind_upd_sql_char_rtrim_cd_other;
    char upd_sql_char_rtrim_cd_other[9];
  };
  using tagBUF = tagOstrelComparison;

  // One-column updates per setting: "Other" writes the reverse direction's row.
  enum tagSTMTID : int {
    SelectID = 1,
    SelectByPairID = 2,
    SelectByRsOidID = 3,
    InsertID = 4,
    // Linked to InsertID in the constructor.
    NowAndUserID = 5,
    IdentityID = 6,
    // Writes the twelve settings of ostrel_comparison at once and no direction setting; those have
    // only their own updates, 9 to 12, 17, 18 and 21 to 24.
    UpdateID = 7,
    UpdateInlineCdID = 8,
    UpdateOrderByClauseCdID = 9,
    UpdateOrderByClauseCdOtherID = 10,
    UpdateOrderByClauseTextID = 11,
    UpdateOrderByClauseTextOtherID = 12,
    // From here to 19 an update sets two columns, the value and its inherit flag.
    UpdateBuffersID = 13,
    UpdateBufferSizeID = 14,
    UpdateKeepRowLimitDifID = 15,
    UpdateKeepRowLimitSameID = 16,
    UpdateKeepRowLimitNewID = 17,
    UpdateKeepRowLimitNewOtherID = 18,
    UpdateTsPrecDecimalsID = 19,
    UpdateTsPrecDecimalsMathCdID = 20,
    UpdateSqlCharRtrimCdID = 21,
    UpdateSqlCharRtrimCdOtherID = 22,
    UpdateUpdSqlCharRtrimCdID = 23,
    UpdateUpdSqlCharRtrimCdOtherID = 24,
    // Removes the comparison by its key. None of these statements deletes from
    // ostrel_resultset_xref.
    DeleteID = 25,
    // One above the highest ID, so it has to move when a statement is added.
    STMT_COUNT = 26,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

// Statement building is protected and the reads are public. Before a read the key members of the
// bind row are filled, and the statement's named parameters take their values from there.
class CDOstrelComparison : public TDOstrelComparison, public CDOstrelTable<TDOstrelComparison> {
 public:
  static const char* const szCN_cmprsn_oid;
  static const char* const szCN_inline_cd;
  static const char* const szCN_buffers;
  static const char* const szCN_buffers_inherit;
  static const char* const szCN_buffer_size;
  static const char* const szCN_buffer_size_inherit;
  static const char* const szCN_keep_row_limit_dif;
  static const char* const szCN_keep_row_limit_dif_inherit;
  static const char* const szCN_keep_row_limit_same;
  static const char* const szCN_keep_row_limit_same_inherit;
  static const char* const szCN_ts_prec_decimals;
  static const char* const szCN_ts_prec_decimals_inherit;
  static const char* const szCN_ts_prec_decimals_math_cd;
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_order_by_clause_cd;
  // This and the other setting names ending in "_other" label result columns of the pair select.
  // They are not table columns, so SQL that writes the reverse row uses the name without the
  // suffix. rs_oid_other is different: it is a real column of the direction table.
  static const char* const szCN_order_by_clause_cd_other;
  static const char* const szCN_order_by_clause_text;
  static const char* const szCN_order_by_clause_text_other;
  static const char* const szCN_keep_row_limit_new;
  static const char* const szCN_keep_row_limit_new_inherit;
  static const char* const szCN_keep_row_limit_new_other;
  static const char* const szCN_keep_row_limit_new_inherit_other;
  static const char* const szCN_sql_char_rtrim_cd;
  static const char* const szCN_sql_char_rtrim_cd_other;
  static const char* const szCN_upd_sql_char_rtrim_cd;
  static const char* const szCN_upd_sql_char_rtrim_cd_other;

  CDOstrelComparison();

  const char* GetSQLTableName() override { return "ostrel_comparison"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  // Tells the base class which statement returns the generated key.
  int GetIdentityStmtID() override { return IdentityID; }
  void InitRow(tagBUF* row) override;

  // The comparison's own columns (2 to 16) by its key; the caller knows the key.
  int16_t Retrieve(int32_t cmprsnOid, uint64_t& count);
  // The comparison of the pair in this direction with both direction rows;
  // a missing reverse row gives no row and a warning.
  int16_t Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled);
  // Every comparison in which the result set takes part on either side, once.
  int16_t RetrieveByRsOid(int32_t rsOid, uint64_t& count);

  // Result column descriptions, one for each value in the row. A select lists the ones it wants,
  // and their order there is the order of the result columns.
  tagBoundColAttr m_bcaCmprsnOid, m_bcaInlineCd, m_bcaBuffers, m_bcaBuffersInherit, m_bcaBufferSize,
      m_bcaBufferSizeInherit, m_bcaKeepRowLimitDif, m_bcaKeepRowLimitDifInherit, m_bcaKeepRowLimitSame,
      m_bcaKeepRowLimitSameInherit, m_bcaTsPrecDecimals, m_bcaTsPrecDecimalsInherit, m_bcaTsPrecDecimalsMathCd,
      m_bcaRsOid, m_bcaRsOidOther, m_bcaOrderByClauseCd, m_bcaOrderByClauseCdOther, m_bcaOrderByClauseText,
      m_bcaOrderByClauseTextOther, m_bcaKeepRowLimitNew, m_bcaKeepRowLimitNewInherit, m_bcaKeepRowLimitNewOther,
      m_bcaKeepRowLimitNewInheritOther, m_bcaSqlCharRtrimCd, m_bcaSqlCharRtrimCdOther, m_bcaUpdSqlCharRtrimCd,
      m_bcaUpdSqlCharRtrimCdOther;
  // The parameters point at the same row members as the result columns above. A direction
  // parameter and its Other twin carry the same SQL name, so a statement can use just one of the
  // two.
  NAMEDPARMATTR m_parmCmprsnOid, m_parmInlineCd, m_parmBuffers, m_parmBuffersInherit, m_parmBufferSize,
      m_parmBufferSizeInherit, m_parmKeepRowLimitDif, m_parmKeepRowLimitDifInherit, m_parmKeepRowLimitSame,
      m_parmKeepRowLimitSameInherit, m_parmTsPrecDecimals, m_parmTsPrecDecimalsInherit, m_parmTsPrecDecimalsMathCd,
      m_parmRsOid, m_parmRsOidOther, m_parmOrderByClauseCd, m_parmOrderByClauseCdOther, m_parmOrderByClauseText,
      m_parmOrderByClauseTextOther, m_parmKeepRowLimitNew, m_parmKeepRowLimitNewInherit, m_parmKeepRowLimitNewOther,
      m_parmKeepRowLimitNewInheritOther, m_parmSqlCharRtrimCd, m_parmSqlCharRtrimCdOther, m_parmUpdSqlCharRtrimCd,
      m_parmUpdSqlCharRtrimCdOther;

 protected:
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  // A one-column update of ostrel_comparison.
  int16_t SetStmtAttrCD(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt);
  // A one-column update of the pair's row of this direction, or of the other.
  int16_t SetStmtAttrCDXRef(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt, bool other);
};
