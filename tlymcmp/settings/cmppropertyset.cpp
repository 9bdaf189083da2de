// The properties are values the comparators read; filling them from a
// settings row belongs to the settings layer above them.
#include "tlymcmp/values/cmpproperty.h"

#include "tlymcmp/settings/cmpsettingsbuf.h"

void tagCmpProperty::Set(const tagTDOstrelCmpSettingsBuf& row) {
  // A new settings row has both switches NULL; their values decide alone.
  m_bCompare = row.cmp_ind == 1 && row.select_ind != 0;
  m_bCaseSensitive = row.case_sensitive_ind == 1;
  m_bNillIsNull = row.nill_is_null_ind != 0;
  m_bZeroIsNull = row.zero_is_null_ind != 0;
  m_bLTrim = row.ltrim_ind == 1;
  m_bRTrim = row.rtrim_ind == 1;
  m_nKeySeq = row.key_seq_ind == SQL_NULL_DATA ? 0 : static_cast<uint16_t>(row.key_seq);
  m_pParseType = row.parse_type_cd_ind == SQL_NULL_DATA ? &PARSETYPE::NONE : &PARSETYPE::GetFromCD(row.parse_type_cd);
}

void tagUpdProperty::Set(const tagTDOstrelCmpSettingsBuf& row) {
  auto on = [](int64_t ind, int16_t v) { return ind != SQL_NULL_DATA && v != 0; };
  m_bUpdate = on(row.upd_ind_ind, row.upd_ind);
  m_bRTrim = on(row.upd_rtrim_ind_ind, row.upd_rtrim_ind);
  m_bNillIsNull = on(row.upd_nill_is_null_ind_ind, row.upd_nill_is_null_ind);
  m_bZeroIsNull = on(row.upd_zero_is_null_ind_ind, row.upd_zero_is_null_ind);
  m_strInitialValue = row.initial_value_ind == SQL_NULL_DATA ? std::string() : std::string(row.initial_value);
  // A stamp without a value to stamp with is ignored.
  m_bStamp = !m_strInitialValue.empty() && on(row.stamp_ind_ind, row.stamp_ind);
}
