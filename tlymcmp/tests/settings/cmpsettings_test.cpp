// The column settings row, the parse types and the compare and update
// properties filled from a settings row.
#include <gtest/gtest.h>

#include <cstring>

#include "qvcom/dataobject/qvrowstatus.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"
#include "tlymcmp/values/cmpproperty.h"

namespace {

using Row = tagTDOstrelCmpSettingsBuf;

// Filling the row with 0x5A first means a field that Init leaves alone shows up as garbage: a
// skipped indicator would read 0x5A5A5A5A5A5A5A5A and not SQL_NULL_DATA, which is -1. Memory that
// happened to be zero would hide a missed flag or an unterminated name.
Row NewRow() {
  Row r;
  std::memset(static_cast<void*>(&r), 0x5A, sizeof r);  // whatever the heap held
  Row::Init(r);
  return r;
}
// The indicator takes the length in bytes without the terminator, so "SQL   " gives 6 and "" gives
// 0, which is an empty value and not a null one. The text must not be null and must fit the field
// with its terminator.
void SetText(char* field, int64_t& ind, const char* text) {
  std::strcpy(field, text);
  ind = static_cast<int64_t>(std::strlen(text));
}
// An indicator of 2, the size of an int16_t, marks the column as holding a value; with
// SQL_NULL_DATA left there the column would still count as null.
void Set16(int16_t& field, int64_t& ind, int16_t v) {
  field = v;
  ind = 2;
}

}  // namespace

TEST(CmpSettingsRowTest, InitMakesEveryColumnNull) {
  Row r = NewRow();
  EXPECT_EQ(r.ctrl.m_nStatus, ROW_STATUS::New.Val());
  for (int64_t ind : {r.cmp_type_cd_ind, r.rs_oid_ind, r.column_name_ind, r.parse_type_cd_ind, r.key_seq_ind,
                      r.data_type_ind, r.column_size_ind, r.tolerance_ind, r.initial_value_ind, r.ctrl_ins_dtm_ind,
                      r.ext_ind, r.exists_ind_ind, r.rs_column_no_ind, r.udt_type_name_ind})
    EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_EQ(r.column_name[0], 0);
  for (uint8_t f : r.col_flags) EXPECT_EQ(f, 0);
  EXPECT_FALSE(r.IsIgnore());
  EXPECT_FALSE(r.IsStored());
  EXPECT_FALSE(r.IsChar());
  EXPECT_FALSE(r.IsBinary());
}

// The settings pile up on one row, so each expectation rests on the lines before it: cmp_ind stays
// 0 throughout, and it is the key sequence alone that ends the ignored match.
TEST(CmpSettingsRowTest, PredicatesAndColumnOrder) {
  Row r = NewRow();
  Set16(r.cmp_ind, r.cmp_ind_ind, 0);
  EXPECT_TRUE(r.IsIgnore());
  Set16(r.select_ind, r.select_ind_ind, 1);
  SetText(r.column_name_other, r.column_name_other_ind, "other");
  EXPECT_TRUE(r.IsIgnoredMatch());
  Set16(r.key_seq, r.key_seq_ind, 1);
  EXPECT_FALSE(r.IsIgnoredMatch());
  Set16(r.data_type, r.data_type_ind, SQL_VARBINARY);
  EXPECT_TRUE(r.IsBinary());
  Set16(r.data_type, r.data_type_ind, SQL_WCHAR);
  EXPECT_TRUE(r.IsChar());
  // Set by hand because the indicator here is 4, where Set16 would write 2.
  r.exists_ind = 1;
  r.exists_ind_ind = 4;
  EXPECT_TRUE(r.IsStored());
  EXPECT_STREQ(Row::GetColumnName(0), "cmp_type_cd");
  EXPECT_STREQ(Row::GetColumnName(28), "exists_ind");
  // Column numbers start at 0, so 41 is the last of 42 names and 42 is the first number past the
  // end.
  EXPECT_STREQ(Row::GetColumnName(41), "ordinal_position_other");
  EXPECT_EQ(Row::GetColumnName(42), nullptr);
  EXPECT_EQ(Row::GetColumnCompare(2), 2);  // column_name, ignoring case
  EXPECT_EQ(Row::GetColumnCompare(19), 1);  // tolerance
  EXPECT_EQ(Row::GetColumnCompare(7), 0);   // key_seq
}

TEST(ParseTypeTest, CodesReadWithoutTrailingSpacesAndCaseSignificant) {
  struct Case {
    const char* code;
    const PARSETYPE* expect;
  } cases[] = {{"TEXT  ", &PARSETYPE::Text}, {"text", &PARSETYPE::NONE}, {"SQL", &PARSETYPE::SQL},
               {"SQL   ", &PARSETYPE::SQL},   {"", &PARSETYPE::NONE},     {" SQL", &PARSETYPE::NONE},
               {nullptr, &PARSETYPE::NONE}};
  // Only blanks at the end are dropped: "TEXT  " is found, while a leading blank, another case, an
  // empty code and a null pointer all end at NONE.
  for (const Case& c : cases) EXPECT_TRUE(PARSETYPE::GetFromCD(c.code).Is(*c.expect)) << (c.code ? c.code : "null");
  EXPECT_TRUE(PARSETYPE::Text.IsCD("TEXT "));
  EXPECT_FALSE(PARSETYPE::Text.IsCD("Text"));
  EXPECT_EQ(PARSETYPE::GetValues().size(), 3u);
  EXPECT_EQ(PARSETYPE::SQL.GetCommandID(), 1281u);
  EXPECT_STREQ(PARSETYPE::Text.GetLabel(), "Text");
  EXPECT_TRUE(PARSETYPE::SQL != PARSETYPE::Text);
}

TEST(CmpPropertyTest, FilledFromASettingsRow) {
  tagCmpProperty cleared;
  EXPECT_TRUE(cleared.m_bCaseSensitive);
  EXPECT_FALSE(cleared.m_bCompare);
  EXPECT_EQ(cleared.m_nKeySeq, 0);
  EXPECT_TRUE(cleared.GetParseType().Is(PARSETYPE::NONE));

  Row r = NewRow();
  // A new row: nothing compared, not case sensitive, no key.
  tagCmpProperty p(r);
  // The row decides case sensitivity here: its null column turns off what a default-constructed
  // property has on.
  EXPECT_FALSE(p.m_bCompare);
  EXPECT_FALSE(p.m_bCaseSensitive);
  EXPECT_FALSE(p.IsKey());
  Set16(r.cmp_ind, r.cmp_ind_ind, 1);
  Set16(r.select_ind, r.select_ind_ind, 0);
  // The same object is filled again and again, so Set must replace what an earlier call left.
  p.Set(r);
  EXPECT_FALSE(p.m_bCompare);  // not selected: not compared
  Set16(r.select_ind, r.select_ind_ind, 1);
  Set16(r.key_seq, r.key_seq_ind, 2);
  Set16(r.rtrim_ind, r.rtrim_ind_ind, 1);
  Set16(r.zero_is_null_ind, r.zero_is_null_ind_ind, 1);
  SetText(r.parse_type_cd, r.parse_type_cd_ind, "SQL   ");
  p.Set(r);
  EXPECT_TRUE(p.m_bCompare);
  EXPECT_EQ(p.m_nKeySeq, 2);
  EXPECT_TRUE(p.GetParseType().Is(PARSETYPE::SQL));
  EXPECT_TRUE(p.GetSetting(RTRIMSPACE::Yes));
  EXPECT_TRUE(p.GetSetting(ZEROISNULL::Yes));
  EXPECT_FALSE(p.GetSetting(NILLISNULL::Yes));
  tagValueFlag vf;
  p.GetValueFlag(vf);
  EXPECT_TRUE(vf.m_bRTrimSpace && vf.m_bZeroIsNull && !vf.m_bNillIsNull);
  // An unknown code puts the parse type back to NONE; the SQL of the previous Set must not linger.
  SetText(r.parse_type_cd, r.parse_type_cd_ind, "XML");
  p.Set(r);
  EXPECT_TRUE(p.GetParseType().Is(PARSETYPE::NONE));
}

TEST(CmpPropertyTest, ChangesThatNeedARecompare) {
  tagCmpProperty a, b;
  a.m_bCaseSensitive = false;
  b.m_bLTrim = true;
  // Neither compares: nothing to compare again, however else they differ.
  EXPECT_FALSE(a.IsRecompareColChange(b));
  b = a;
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a.IsKeySeqChangeOnly(b));
  b.m_bCompare = true;
  EXPECT_TRUE(a.IsRecompareColChange(b));  // compare alone changes
  // Now both sides compare and differ only in the key sequence, 0 against 1. That is reported as a
  // key change and not as a reason to compare the column again.
  a.m_bCompare = true;
  b.m_nKeySeq = 1;
  EXPECT_TRUE(a.IsKeySeqChangeOnly(b));
  EXPECT_FALSE(a.IsRecompareColChange(b));
  EXPECT_NE(a, b);
  // A second difference beside the key turns both answers round.
  b.m_bRTrim = true;
  EXPECT_FALSE(a.IsKeySeqChangeOnly(b));
  EXPECT_TRUE(a.IsRecompareColChange(b));
  b.Copy(a);
  EXPECT_EQ(a, b);
}

TEST(CmpPropertyTest, UpdatePropertiesAndStamp) {
  Row r = NewRow();
  tagUpdProperty u;
  u.Set(r);
  EXPECT_FALSE(u.m_bUpdate || u.m_bRTrim || u.m_bNillIsNull || u.m_bZeroIsNull || u.m_bStamp);
  Set16(r.upd_ind, r.upd_ind_ind, 1);
  Set16(r.stamp_ind, r.stamp_ind_ind, 1);
  u.Set(r);
  EXPECT_TRUE(u.m_bUpdate);
  EXPECT_FALSE(u.m_bStamp);  // no initial value: the stamp is off
  // The indicator is now 0 and no longer null, yet the stamp stays off: it needs stamp_ind and a
  // text of at least one character.
  SetText(r.initial_value, r.initial_value_ind, "");
  u.Set(r);
  EXPECT_FALSE(u.m_bStamp);
  SetText(r.initial_value, r.initial_value_ind, "now");
  u.Set(r);
  EXPECT_TRUE(u.m_bStamp);
  EXPECT_EQ(u.m_strInitialValue, "now");
}

TEST(CmpPropertyTest, TrimModeAndTimestampPrecisionEquality) {
  tagSQLChar a, b;
  a.Set(RTRIM::All, true);
  // Under All the flag does not count, so true and false are equal.
  b.Set(RTRIM::All, false);
  EXPECT_EQ(a, b);
  // The flag is true on both sides again, so it is the mode that makes them differ.
  b.Set(RTRIM::PerColumn, true);
  EXPECT_NE(a, b);
  // With -1 decimals the way of cutting makes no difference to equality; with 3 it does.
  EXPECT_TRUE(tagTsPrec(-1, DECIMALS_MATH::Round) == tagTsPrec(-1, DECIMALS_MATH::Truncate));
  EXPECT_TRUE(tagTsPrec(3, DECIMALS_MATH::Round) != tagTsPrec(3, DECIMALS_MATH::Truncate));
  tagTsPrec t;
  t.Copy(tagTsPrec(2, DECIMALS_MATH::Round));
  EXPECT_EQ(t.m_nDecimals, 2);
}
