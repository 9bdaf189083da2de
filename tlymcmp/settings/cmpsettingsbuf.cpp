#include "tlymcmp/settings/cmpsettingsbuf.h"

#include <new>

#include "qvcom/catalog/qvsqlcolumnsbuf.h"
#include "qvcom/dataobject/qvrowstatus.h"
#include "qvcom/dialect/qvsqltypes.h"

using Buf = tagTDOstrelCmpSettingsBuf;

const char* const Buf::szCN_cmp_type_cd = "cmp_type_cd";
const char* const Buf::szCN_rs_oid = "rs_oid";
const char* const Buf::szCN_column_name = "column_name";
const char* const Buf::szCN_rs_oid_other = "rs_oid_other";
const char* const Buf::szCN_column_name_other = "column_name_other";
const char* const Buf::szCN_parse_type_cd = "parse_type_cd";
const char* const Buf::szCN_key_seq = "key_seq";
const char* const Buf::szCN_pk_seq = "pk_seq";
const char* const Buf::szCN_rs_key_seq = "rs_key_seq";
const char* const Buf::szCN_data_type = "data_type";
const char* const Buf::szCN_identity_ind = "identity_ind";
const char* const Buf::szCN_desc_unsigned = "desc_unsigned";
const char* const Buf::szCN_type_name = "type_name";
const char* const Buf::szCN_column_size = "column_size";
const char* const Buf::szCN_buffer_length = "buffer_length";
const char* const Buf::szCN_decimal_digits = "decimal_digits";
const char* const Buf::szCN_num_prec_radix = "num_prec_radix";
const char* const Buf::szCN_nullable = "nullable";
const char* const Buf::szCN_ordinal_position = "ordinal_position";
const char* const Buf::szCN_ordinal_position_other = "ordinal_position_other";
const char* const Buf::szCN_op_previous_match = "op_previous_match";
const char* const Buf::szCN_opo_previous_match = "opo_previous_match";
const char* const Buf::szCN_cmp_ind = "cmp_ind";
const char* const Buf::szCN_select_ind = "select_ind";
const char* const Buf::szCN_visible_ind = "visible_ind";
const char* const Buf::szCN_upd_ind = "upd_ind";
const char* const Buf::szCN_upd_rtrim_ind = "upd_rtrim_ind";
const char* const Buf::szCN_upd_nill_is_null_ind = "upd_nill_is_null_ind";
const char* const Buf::szCN_upd_zero_is_null_ind = "upd_zero_is_null_ind";
const char* const Buf::szCN_ltrim_ind = "ltrim_ind";
const char* const Buf::szCN_rtrim_ind = "rtrim_ind";
const char* const Buf::szCN_case_sensitive_ind = "case_sensitive_ind";
const char* const Buf::szCN_nill_is_null_ind = "nill_is_null_ind";
const char* const Buf::szCN_zero_is_null_ind = "zero_is_null_ind";
const char* const Buf::szCN_tolerance = "tolerance";
const char* const Buf::szCN_count_unique_dif_ind = "count_unique_dif_ind";
const char* const Buf::szCN_display_width = "display_width";
const char* const Buf::szCN_initial_value = "initial_value";
const char* const Buf::szCN_stamp_ind = "stamp_ind";
const char* const Buf::szCN_ctrl_ins_dtm = "ctrl_ins_dtm";
const char* const Buf::szCN_ctrl_upd_dtm = "ctrl_upd_dtm";
const char* const Buf::szCN_ctrl_usr_id = "ctrl_usr_id";
const char* const Buf::szCN_ext = "ext";
const char* const Buf::szCN_exists_ind = "exists_ind";

const Buf::tagColumn Buf::s_columns[Buf::ColumnCount] = {
    {&szCN_cmp_type_cd, 0},        {&szCN_rs_oid, 0},
    {&szCN_column_name, 2},        {&szCN_rs_oid_other, 0},
    {&szCN_column_name_other, 2},  {&szCN_parse_type_cd, 1},
    {&szCN_cmp_ind, 1},            {&szCN_key_seq, 0},
    {&szCN_select_ind, 1},         {&szCN_visible_ind, 1},
    {&szCN_upd_ind, 1},            {&szCN_upd_rtrim_ind, 1},
    {&szCN_upd_nill_is_null_ind, 1}, {&szCN_upd_zero_is_null_ind, 1},
    {&szCN_ltrim_ind, 1},          {&szCN_rtrim_ind, 1},
    {&szCN_case_sensitive_ind, 1}, {&szCN_nill_is_null_ind, 1},
    {&szCN_zero_is_null_ind, 1},   {&szCN_tolerance, 1},
    {&szCN_count_unique_dif_ind, 1}, {&szCN_display_width, 0},
    {&szCN_initial_value, 0},      {&szCN_stamp_ind, 0},
    {&szCN_ctrl_ins_dtm, 0},       {&szCN_ctrl_upd_dtm, 0},
    {&szCN_ctrl_usr_id, 0},        {&szCN_ext, 0},
    {&szCN_exists_ind, 0},         {&szCN_pk_seq, 0},
    {&szCN_rs_key_seq, 0},         {&szCN_identity_ind, 0},
    {&szCN_data_type, 0},          {&szCN_type_name, 0},
    {&szCN_column_size, 0},        {&szCN_buffer_length, 0},
    {&szCN_decimal_digits, 0},     {&szCN_num_prec_radix, 0},
    {&szCN_desc_unsigned, 0},      {&szCN_nullable, 0},
    {&szCN_ordinal_position, 0},   {&szCN_ordinal_position_other, 0},
};

void Buf::Init(tagTDOstrelCmpSettingsBuf& row) {
  // Every member's initialiser is its NULL state.
  new (&row) tagTDOstrelCmpSettingsBuf();
  row.ctrl.m_nStatus = ROW_STATUS::New.Val();
}

void Buf::InitFromColumn(tagTDOstrelCmpSettingsBuf& r, const tagQVSQLColumnsBUF& c, int32_t ordinal) {
  Init(r);
  CopyText(r.column_name, r.column_name_ind, c.column_name, c.column_name_ind);
  CopyText(r.type_name, r.type_name_ind, c.type_name, c.type_name_ind);
  r.data_type = c.data_type, r.data_type_ind = c.data_type_ind;
  r.column_size = c.column_size, r.column_size_ind = c.column_size_ind;
  r.buffer_length = c.buffer_length, r.buffer_length_ind = c.buffer_length_ind;
  r.decimal_digits = c.decimal_digits, r.decimal_digits_ind = c.decimal_digits_ind;
  r.desc_unsigned = c.desc_unsigned, r.desc_unsigned_ind = c.desc_unsigned_ind;
  r.identity_ind = c.identity_ind, r.identity_ind_ind = c.identity_ind_ind;
  r.rs_column_no = c.rs_column_no, r.rs_column_no_ind = c.rs_column_no_ind;
  r.ordinal_position = ordinal, r.ordinal_position_ind = sizeof(int32_t);
  for (int16_t* f : {&r.select_ind, &r.cmp_ind, &r.upd_ind, &r.visible_ind, &r.case_sensitive_ind}) *f = 1;
  r.select_ind_ind = r.cmp_ind_ind = r.upd_ind_ind = r.visible_ind_ind = r.case_sensitive_ind_ind = sizeof(int16_t);
}

bool Buf::IsBinary() const { return data_type_ind != SQL_NULL_DATA && ::IsBinary(data_type); }
bool Buf::IsChar() const { return data_type_ind != SQL_NULL_DATA && ::IsChar(data_type); }
