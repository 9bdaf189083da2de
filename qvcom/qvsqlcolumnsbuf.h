// One row of the SQLColumns catalogue result: the fields and their length or
// indicator words (-1 for NULL), in the sizes the catalogue object binds.
#pragma once

#include <cstdint>

struct tagQVSQLColumnsBUF {
  int64_t table_cat_ind = -1;
  char table_cat[257] = {};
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
  int64_t column_size = 0;
  int64_t buffer_length_ind = -1;
  int64_t buffer_length = 0;
  int64_t decimal_digits_ind = -1;
  int16_t decimal_digits = 0;
  int64_t num_prec_radix_ind = -1;
  int16_t num_prec_radix = 0;
  int64_t nullable_ind = -1;
  int16_t nullable = 0;
  int64_t ordinal_position_ind = -1;
  int32_t ordinal_position = 0;
  int64_t ss_udt_type_name_ind = -1;
  char ss_udt_type_name[129] = {};
};
