// One column's compare and update settings joined with the column's
// description: the row the column settings comparison keeps per column of a
// side, and the rows the dynamic-column layer builds a side's columns from.
// Each column is an indicator (-1 NULL) followed by its value.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>

#include "qvcom/dataobject/qvdataobjectbase.h"

struct tagQVSQLColumnsBUF;

struct tagTDOstrelCmpSettingsBuf {
  // The result-set columns as the settings comparison sees them (index
  // order); columns 0 to 28 are the select list of the retrieve statement.
  static constexpr uint32_t ColumnCount = 42;
  static constexpr uint32_t SelectColumnCount = 29;

  tagRowCtrl ctrl;
  int64_t cmp_type_cd_ind = -1;
  char cmp_type_cd[9] = {};
  int64_t rs_oid_ind = -1;
  int32_t rs_oid = 0;
  int64_t column_name_ind = -1;
  char column_name[257] = {};
  int64_t rs_oid_other_ind = -1;
  int32_t rs_oid_other = 0;
  int64_t column_name_other_ind = -1;
  char column_name_other[257] = {};
  int64_t parse_type_cd_ind = -1;
  char parse_type_cd[9] = {};
  int64_t key_seq_ind = -1;
  int16_t key_seq = 0;
  int64_t pk_seq_ind = -1;
  int16_t pk_seq = 0;
  int64_t rs_key_seq_ind = -1;
  int16_t rs_key_seq = 0;
  int64_t data_type_ind = -1;
  int16_t data_type = 0;
  int64_t identity_ind_ind = -1;
  int16_t identity_ind = 0;
  int64_t desc_unsigned_ind = -1;
  int16_t desc_unsigned = 0;
  int64_t type_name_ind = -1;
  char type_name[257] = {};
  int64_t column_size_ind = -1;
  int64_t column_size = 0;  // bound as 32 bits; the upper half stays zero
  int64_t buffer_length_ind = -1;
  int64_t buffer_length = 0;  // bound as 32 bits
  int64_t decimal_digits_ind = -1;
  int16_t decimal_digits = 0;
  int64_t num_prec_radix_ind = -1;
  int16_t num_prec_radix = 0;
  int64_t nullable_ind = -1;
  int16_t nullable = 0;
  int64_t ordinal_position_ind = -1;
  int32_t ordinal_position = 0;
  int64_t ordinal_position_other_ind = -1;
  int32_t ordinal_position_other = 0;
  int64_t op_previous_match_ind = -1;
  int32_t op_previous_match = 0;
  int64_t opo_previous_match_ind = -1;
  int32_t opo_previous_match = 0;
  int64_t cmp_ind_ind = -1;
  int16_t cmp_ind = 0;
  int64_t select_ind_ind = -1;
  int16_t select_ind = 0;
  int64_t visible_ind_ind = -1;
  int16_t visible_ind = 0;
  int64_t upd_ind_ind = -1;
  int16_t upd_ind = 0;
  int64_t upd_rtrim_ind_ind = -1;
  int16_t upd_rtrim_ind = 0;
  int64_t upd_nill_is_null_ind_ind = -1;
  int16_t upd_nill_is_null_ind = 0;
  int64_t upd_zero_is_null_ind_ind = -1;
  int16_t upd_zero_is_null_ind = 0;
  int64_t ltrim_ind_ind = -1;
  int16_t ltrim_ind = 0;
  int64_t rtrim_ind_ind = -1;
  int16_t rtrim_ind = 0;
  int64_t case_sensitive_ind_ind = -1;
  int16_t case_sensitive_ind = 0;
  int64_t nill_is_null_ind_ind = -1;
  int16_t nill_is_null_ind = 0;
  int64_t zero_is_null_ind_ind = -1;
  int16_t zero_is_null_ind = 0;
  int64_t tolerance_ind = -1;
  double tolerance = 0;
  int64_t count_unique_dif_ind_ind = -1;
  int16_t count_unique_dif_ind = 0;
  int64_t display_width_ind = -1;
  double display_width = 0;
  int64_t initial_value_ind = -1;
  char initial_value[257] = {};
  int64_t stamp_ind_ind = -1;
  int16_t stamp_ind = 0;
  int64_t ctrl_ins_dtm_ind = -1;
  SQL_TIMESTAMP_STRUCT ctrl_ins_dtm = {};
  int64_t ctrl_upd_dtm_ind = -1;
  SQL_TIMESTAMP_STRUCT ctrl_upd_dtm = {};
  int64_t ctrl_usr_id_ind = -1;
  char ctrl_usr_id[257] = {};
  int64_t ext_ind = -1;
  char ext[21] = {};
  int64_t exists_ind_ind = -1;
  int32_t exists_ind = 0;
  // Not bound: from the description of the side's result set.
  int64_t rs_column_no_ind = -1;
  int16_t rs_column_no = 0;  // 1-based position in the server's result set
  int64_t udt_type_name_ind = -1;
  char udt_type_name[129] = {};
  // Not bound: the side state's difference flag of each result-set column.
  uint8_t col_flags[ColumnCount] = {};

  // Names of the columns, as the repository and the store name them.
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_rs_oid;
  static const char* const szCN_column_name;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_column_name_other;
  static const char* const szCN_parse_type_cd;
  static const char* const szCN_key_seq;
  static const char* const szCN_pk_seq;
  static const char* const szCN_rs_key_seq;
  static const char* const szCN_data_type;
  static const char* const szCN_identity_ind;
  static const char* const szCN_desc_unsigned;
  static const char* const szCN_type_name;
  static const char* const szCN_column_size;
  static const char* const szCN_buffer_length;
  static const char* const szCN_decimal_digits;
  static const char* const szCN_num_prec_radix;
  static const char* const szCN_nullable;
  static const char* const szCN_ordinal_position;
  static const char* const szCN_ordinal_position_other;
  static const char* const szCN_op_previous_match;
  static const char* const szCN_opo_previous_match;
  static const char* const szCN_cmp_ind;
  static const char* const szCN_select_ind;
  static const char* const szCN_visible_ind;
  static const char* const szCN_upd_ind;
  static const char* const szCN_upd_rtrim_ind;
  static const char* const szCN_upd_nill_is_null_ind;
  static const char* const szCN_upd_zero_is_null_ind;
  static const char* const szCN_ltrim_ind;
  static const char* const szCN_rtrim_ind;
  static const char* const szCN_case_sensitive_ind;
  static const char* const szCN_nill_is_null_ind;
  static const char* const szCN_zero_is_null_ind;
  static const char* const szCN_tolerance;
  static const char* const szCN_count_unique_dif_ind;
  static const char* const szCN_display_width;
  static const char* const szCN_initial_value;
  static const char* const szCN_stamp_ind;
  static const char* const szCN_ctrl_ins_dtm;
  static const char* const szCN_ctrl_upd_dtm;
  static const char* const szCN_ctrl_usr_id;
  static const char* const szCN_ext;
  static const char* const szCN_exists_ind;

  // One result-set column: its name and whether the settings comparison
  // reports a difference in it (1 as it stands, 2 ignoring case, 0 not).
  struct tagColumn {
    const char* const* m_pName;
    uint8_t m_nCompare;
  };
  static const tagColumn s_columns[ColumnCount];
  static const char* GetColumnName(uint32_t index) { return index < ColumnCount ? *s_columns[index].m_pName : nullptr; }
  static uint8_t GetColumnCompare(uint32_t index) { return index < ColumnCount ? s_columns[index].m_nCompare : 0; }

  // Every new row: status New, every column NULL, no flags.
  static void Init(tagTDOstrelCmpSettingsBuf& row);
  // A new row for a column as its side describes it: the column's name, type
  // and sizes, its place in the select (`ordinal`, from 1), selected,
  // compared, updated, shown and case-sensitive. The other side's column and
  // the keys are the caller's to set.
  static void InitFromColumn(tagTDOstrelCmpSettingsBuf& row, const tagQVSQLColumnsBUF& column, int32_t ordinal);
  // A text field of a catalogue row into a settings field at least as large.
  template <size_t N, size_t M>
  static void CopyText(char (&to)[N], int64_t& toInd, const char (&from)[M], int64_t fromInd) {
    static_assert(N >= M, "the settings field holds the catalogue's");
    if (fromInd == SQL_NULL_DATA) return;
    std::memcpy(to, from, M);
    to[N - 1] = 0;
    toInd = static_cast<int64_t>(std::strlen(to));
  }
  bool IsIgnore() const { return cmp_ind_ind != SQL_NULL_DATA && cmp_ind == 0; }
  bool IsIgnoredMatch() const {
    return select_ind != 0 && column_name_other_ind != SQL_NULL_DATA && key_seq_ind == SQL_NULL_DATA && cmp_ind == 0;
  }
  bool IsBinary() const;
  bool IsChar() const;
  bool IsStored() const { return exists_ind_ind != SQL_NULL_DATA && exists_ind != 0; }
};
