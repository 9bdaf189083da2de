// One row of the column catalogue object: the SQLColumns result columns with
// their indicator words (-1 for NULL), in the sizes the object binds, then the
// fields that a result-set description and the schema readers fill directly.
#pragma once

#include <cstdint>

#include "qvcom/dataobject/qvdataobjectbase.h"

struct tagQVSQLColumnsBUF {
  tagRowCtrl ctrl;
  int64_t table_cat_ind = -1;
  char table_cat[521] = {};
  int64_t table_schem_ind = -1;
  char table_schem[257] = {};
  int64_t table_name_ind = -1;
  char table_name[257] = {};
  int64_t column_name_ind = -1;
  char column_name[257] = {};
  int64_t data_type_ind = -1;
  int16_t data_type = 0;
  int64_t type_name_ind = -1;
  char type_name[257] = {};
  int64_t column_size_ind = -1;
  int64_t column_size = 0;  // bound as 32 bits; the upper half stays zero
  int64_t buffer_length_ind = -1;
  int64_t buffer_length = 0;
  int64_t decimal_digits_ind = -1;
  int16_t decimal_digits = 0;
  int64_t num_prec_radix_ind = -1;
  int16_t num_prec_radix = 0;
  int64_t nullable_ind = -1;
  int16_t nullable = 0;
  int64_t remarks_ind = -1;
  char remarks[513] = {};
  int64_t column_def_ind = -1;
  char* column_def = nullptr;  // long value held by the owning object
  int64_t sql_data_type_ind = -1;
  int16_t sql_data_type = 0;
  int64_t sql_datetime_sub_ind = -1;
  int16_t sql_datetime_sub = 0;
  int64_t char_octet_length_ind = -1;
  int32_t char_octet_length = 0;
  int64_t ordinal_position_ind = -1;
  int32_t ordinal_position = 0;
  int64_t is_nullable_ind = -1;
  char is_nullable[9] = {};
  // Not bound: filled by the description and the schema readers.
  int64_t rs_key_seq_ind = -1;
  int16_t rs_key_seq = 0;
  int64_t pk_seq_ind = -1;
  int16_t pk_seq = 0;
  int64_t desc_unsigned_ind = -1;
  int16_t desc_unsigned = 0;  // SQL_DESC_UNSIGNED
  int64_t identity_ind_ind = -1;
  int16_t identity_ind = 0;  // SQL_DESC_AUTO_UNIQUE_VALUE, 0 or 1
  int64_t rs_column_no_ind = -1;
  int16_t rs_column_no = 0;  // 1-based result-set column
  int64_t ss_udt_type_name_ind = -1;
  char ss_udt_type_name[129] = {};
};

using tagQVSQLColumnsRow = tagQVSQLColumnsBUF;
