/*
 * Builds and serves the matrix that tells, for a left and a right column type, which comparator
 * the join uses and how each column's keys are sorted for it. Types are addressed by small ids,
 * translated from and to an SQL type and signed key. The matrix is filled once, during static
 * initialisation, in a fixed order: join comparators, then conversion comparators, then sort
 * comparators, which are chosen by looking at the cells filled before. Most comparators exist for
 * one order of types only; the opposite cell then carries a swap mark, and CompareSwapped
 * exchanges the arguments and reverses the answer.
 */
#include "tlymcmp/compare/ostrelcmptable.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/compare/cmpconvert.h"
#include "tlymcmp/compare/cmpdatetime.h"
#include "tlymcmp/compare/cmpinterval.h"
#include "tlymcmp/compare/cmpnumber.h"
#include "tlymcmp/compare/cmptext.h"

// Rows are left ids, columns right ids. A cell without m_pfCmp means the pair cannot be compared;
// row and column 0 stay empty, since id 0 stands for no type.
tagCmpInfo COstrelCmpTable::m_CmpInfo[COstrelCmpTable::DATA_TYPE_COUNT][COstrelCmpTable::DATA_TYPE_COUNT];

namespace {

// The SQL type and signed key of each id, in id order.
struct TypeKey {
  // The key tells apart the two forms of an integer type: 0 unsigned, 1 signed, and -1 for types
  // that have no such distinction.
  int16_t type;
  int16_t key;
};
// The position in this list is the id, and the groups and registrations below use those ids as
// bare numbers. Inserting or moving an entry shifts all that follow and would attach comparators
// to the wrong types.
const TypeKey kTypeOfId[COstrelCmpTable::DATA_TYPE_COUNT] = {
    {0, -1},          {SQL_CHAR, -1},      {SQL_VARCHAR, -1},   {SQL_LONGVARCHAR, -1}, {SQL_WCHAR, -1},
    {SQL_WVARCHAR, -1}, {SQL_WLONGVARCHAR, -1}, {-99, -1},        {SQL_BINARY, -1},      {SQL_VARBINARY, -1},
    {SQL_LONGVARBINARY, -1}, {-95, -1},    {-96, -1},           {-97, -1},             {-98, -1},
    {-350, -1},       {-370, -1},          {-102, -1},          {-103, -1},            {2000, -1},
    {2001, -1},       {2002, -1},          {2003, -1},          {2004, -1},            {2005, -1},
    {SQL_DECIMAL, -1}, {SQL_NUMERIC, -1},  {SQL_SMALLINT, 0},   {SQL_SMALLINT, 1},     {SQL_INTEGER, 0},
    {SQL_INTEGER, 1}, {SQL_REAL, -1},      {SQL_FLOAT, -1},     {SQL_DOUBLE, -1},      {SQL_BIT, -1},
    {SQL_TINYINT, 0}, {SQL_TINYINT, 1},    {SQL_BIGINT, 0},     {SQL_BIGINT, 1},       {SQL_TYPE_DATE, -1},
    {SQL_TYPE_TIME, -1}, {SQL_TYPE_TIMESTAMP, -1}, {SQL_DATE, -1}, {SQL_TIME, -1},     {SQL_TIMESTAMP, -1},
    {SQL_INTERVAL_MONTH, -1}, {SQL_INTERVAL_YEAR, -1}, {SQL_INTERVAL_YEAR_TO_MONTH, -1}, {SQL_INTERVAL_DAY, -1},
    {SQL_INTERVAL_HOUR, -1}, {SQL_INTERVAL_MINUTE, -1}, {SQL_INTERVAL_SECOND, -1}, {SQL_INTERVAL_DAY_TO_HOUR, -1},
    {SQL_INTERVAL_DAY_TO_MINUTE, -1}, {SQL_INTERVAL_DAY_TO_SECOND, -1}, {SQL_INTERVAL_HOUR_TO_MINUTE, -1},
    {SQL_INTERVAL_HOUR_TO_SECOND, -1}, {SQL_INTERVAL_MINUTE_TO_SECOND, -1}, {SQL_GUID, -1},
    {-152, -1},       {-154, -1},          {-155, -1},          {-150, -1},            {-151, -1},
    {-114, 0},        {-114, 1},           {18003, -1}};

using Ids = std::vector<uint16_t>;
// The left list is taken by value, so the constant groups stay unchanged when they are joined. A
// repeated id does no harm: its cell is just written again.
Ids operator+(Ids a, const Ids& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Id groups.
const Ids NT{1, 2, 3}, WT{4, 5, 6}, WX{7, 11, 12, 13, 15, 16, 59, 66}, BIN{8, 9, 10}, DEC{25, 26},
    INT{27, 28, 29, 30, 35, 36, 37, 38, 64, 65}, REAL{31}, DBL{32, 33}, BIT{34}, DATE{39, 42}, TIME{40, 43},
    TS{41, 44}, YM{45, 46, 47};

// Calls f(id, value of the id's C type) for every integer kind, and for the
// bit when withBit.
template <class F>
void ForIntKinds(F f, bool withBit) {
  // The second argument only carries a type: callers take its decltype and ignore the value. It
  // has to agree with kTypeOfId, where 27 is SQL_SMALLINT with key 0, hence uint16_t, and 28 the
  // same with key 1, hence int16_t; otherwise a comparator would read the value with the wrong
  // width or sign.
  f(uint16_t{27}, uint16_t{});
  f(uint16_t{28}, int16_t{});
  f(uint16_t{29}, uint32_t{});
  f(uint16_t{30}, int32_t{});
  if (withBit) f(uint16_t{34}, uint8_t{});
  f(uint16_t{35}, uint8_t{});
  f(uint16_t{36}, int8_t{});
  f(uint16_t{37}, uint64_t{});
  f(uint16_t{38}, int64_t{});
  f(uint16_t{64}, uint64_t{});
  f(uint16_t{65}, int64_t{});
}

// What reg does with the opposite cell: SAME enters the comparator as it is, SWAPPED enters it
// with the swap mark, and NOMIRROR leaves the cell alone, for pairs on the diagonal or with a
// comparator of their own in each direction.
enum Mirror { SAME, SWAPPED, NOMIRROR };

}  // namespace

// An id out of range gets the same answer as id 0: type 0 with key -1.
void COstrelCmpTable::GetTypeOfID(uint16_t id, int16_t& type, int16_t& key) {
  if (id == 0 || id >= DATA_TYPE_COUNT) {
    type = 0, key = -1;
    return;
  }
  type = kTypeOfId[id].type;
  key = kTypeOfId[id].key;
}

// Writes only the join comparator and its swap mark, so a later registration of the same pair
// replaces an earlier one and leaves conversion and sort comparators untouched.
void COstrelCmpTable::SetCell(uint16_t l, uint16_t r, PFCMP pf, bool swap) {
  if (l == 0 || r == 0 || l >= DATA_TYPE_COUNT || r >= DATA_TYPE_COUNT) return;
  m_CmpInfo[l][r].m_pfCmp = pf;
  m_CmpInfo[l][r].m_bSwap = swap;
}

// A type that has no id resolves to 0, which SetCell ignores, so such a registration has no
// effect.
void COstrelCmpTable::SetPfCmp(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP pf, bool swap) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  SetCell(dt.GetDataTypeID(lType, lKey), dt.GetDataTypeID(rType, rKey), pf, swap);
}

void COstrelCmpTable::SetPfCmp2(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP pf, bool mirrored,
                               bool swap) {
  SetPfCmp(lType, rType, lKey, rKey, pf, swap);
  // The opposite cell gets the reverse mark when the comparator is mirrored: swap false here gives
  // true there, and swap true gives false, because the comparator then already takes its arguments
  // in that order. An unmirrored comparator is entered unswapped.
  if (lType != rType) SetPfCmp(rType, lType, rKey, lKey, pf, mirrored && !swap);
}

void COstrelCmpTable::SetPfCmpCvtEx(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP cvt) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  const uint16_t l = dt.GetDataTypeID(lType, lKey), r = dt.GetDataTypeID(rType, rKey);
  if (l == 0 || r == 0) return;
  // Without a comparator the cell is only marked as converting, and a conversion comparator set
  // earlier stays.
  if (cvt) m_CmpInfo[l][r].m_pfCmpCvt = cvt;
  m_CmpInfo[l][r].m_bCvt = true;
}

void COstrelCmpTable::SetPfCmpCvtInline(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey) {
  SetPfCmpCvtEx(lType, rType, lKey, rKey, nullptr);
}

// For cells with the swap mark. With a decimal 2 on the left and a REAL 3 on the right, the
// comparator is called as (3, 2) and answers 1, which becomes -1. Values, flag and properties must
// be exchanged together, or a value would be read with the other side's length and settings.
int COstrelCmpTable::CompareSwapped(PFCMP pf, const void* lv, const void* rv, const tagCmpFlag& flag,
                                   const tagCmpProperty* const props[2]) {
  const tagCmpFlag swapped = flag.Swapped();
  const tagCmpProperty* const exchanged[2] = {props[1], props[0]};
  const int rc = pf(rv, lv, swapped, exchanged);
  // A value the comparator could not read is as unreadable in this order.
  if (swapped.HasError()) flag.SetError();
  return rc > 0 ? -1 : rc < 0 ? 1 : 0;
}

bool COstrelCmpTable::IsComparable(int16_t typeA, int16_t typeB) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  // A type without a signed key has one id under key -1. An integer type has none there, so both
  // its unsigned and signed ids are taken.
  auto keys = [&](int16_t type) {
    std::vector<uint16_t> ids;
    if (uint16_t id = dt.GetDataTypeID(type, -1)) {
      ids.push_back(id);
    } else {
      ids.push_back(dt.GetDataTypeID(type, 0));
      ids.push_back(dt.GetDataTypeID(type, 1));
    }
    return ids;
  };
  // All ids of both types must have a comparator in both directions. For SQL_INTEGER with
  // SQL_DECIMAL these are the cells 29/25, 25/29, 30/25 and 25/30.
  for (uint16_t a : keys(typeA))
    for (uint16_t b : keys(typeB))
      if (!GetCmpInfo(a, b).m_pfCmp || !GetCmpInfo(b, a).m_pfCmp) return false;
  return true;
}

// Returns a value only so that it can initialise m_bInitialized, which is what makes the table
// fill itself at start-up.
int COstrelCmpTable::InitClass() {
  InitCmpInfoMap();
  return 1;
}

void COstrelCmpTable::InitCmpInfoMap() {
  auto reg = [](const Ids& lefts, const Ids& rights, PFCMP pf, Mirror m) {
    for (uint16_t l : lefts)
      for (uint16_t r : rights) {
        SetCell(l, r, pf, false);
        // The diagonal has no opposite cell; going on would let SWAPPED put a swap mark on a type
        // compared with itself, as with id 62 below.
        if (l == r) continue;
        if (m == SAME) SetCell(r, l, pf, false);
        if (m == SWAPPED) SetCell(r, l, pf, true);
      }
  };
  // Conversions are registered by SQL type and signed key, as a caller
  // outside the table would name them.
  auto cvt = [](const Ids& lefts, const Ids& rights, PFCMP pf) {
    // Only the cell with the text on the left is filled. The typed column keeps its own order, so
    // the opposite cell needs no conversion.
    for (uint16_t l : lefts)
      for (uint16_t r : rights) {
        int16_t lType, lKey, rType, rKey;
        GetTypeOfID(l, lType, lKey);
        GetTypeOfID(r, rType, rKey);
        if (pf)
          SetPfCmpCvt(lType, rType, lKey, rKey, pf);
        else
          SetPfCmpCvtInline(lType, rType, lKey, rKey);
      }
  };

  // Text.
  reg(NT + Ids{18}, NT + Ids{18}, CmpSQL_VARCHAR, SAME);
  // SQL_CHAR and SQL_WCHAR get no cell with ids 59 and 66, unlike the other narrow and wide types
  // in NT and WT, so IsComparable answers false for those pairs.
  reg({4}, WT + Ids{7, 11, 12, 13, 15, 16}, CmpSQL_WVARCHAR, SAME);
  reg({5, 6, 7, 11, 12, 13, 15, 16}, WT + Ids{7, 11, 12, 13, 15, 16, 59, 66}, CmpSQL_WVARCHAR, SAME);
  reg({59, 66}, {5, 6, 7, 11, 12, 13, 15, 16, 59, 66}, CmpSQL_WVARCHAR, SAME);
  reg({62}, WT + Ids{7, 16, 59, 62, 66}, CmpSQL_WVARCHAR, SWAPPED);
  // CmpSQL_VARCHAR_WVARCHAR takes the narrow value on the left, so the cells with the wide value
  // there are swapped. The last loop of this function finds the wide side by that mark.
  reg({1}, WT + Ids{7, 11, 12, 13, 15, 16, 62}, CmpSQL_VARCHAR_WVARCHAR, SWAPPED);
  reg({2, 3}, WT + WX + Ids{62}, CmpSQL_VARCHAR_WVARCHAR, SWAPPED);
  reg({18}, WT + Ids{11, 12, 13, 62}, CmpSQL_VARCHAR_WVARCHAR, SWAPPED);

  // Binary, and text against binary.
  reg(NT + WT + Ids{62}, BIN + Ids{14, 17}, CmpSQL_BINARY, SAME);
  // Byte comparison works alike in both directions, so these lists may overlap: a cell reached
  // twice gets the same entry.
  reg(BIN, NT + WT + BIN + Ids{14, 17, 18, 62, 63}, CmpSQL_BINARY, SAME);
  reg({14}, NT + WT + BIN + Ids{14, 62, 63}, CmpSQL_BINARY, SAME);
  reg({17}, NT + WT + BIN + Ids{17, 18, 62}, CmpSQL_BINARY, SAME);
  reg({18}, BIN + Ids{17}, CmpSQL_BINARY, SAME);
  reg({63}, BIN + Ids{14, 63}, CmpSQL_BINARY, SAME);

  // Decimals.
  reg(DEC, DEC, CmpSQL_NUMERIC, SAME);
  // Decimal values are themselves held as narrow text, which is why comparators written for text
  // can also serve DEC further down.
  reg(NT + Ids{18}, DEC, CmpSQL_VARCHAR_NUMERIC, SWAPPED);
  reg(WT + Ids{7, 11, 12, 13, 15, 62}, DEC, CmpSQL_WVARCHAR_NUMERIC, SWAPPED);

  // Integers and bits, each pair with its own comparator.
  ForIntKinds(
      [](uint16_t a, auto ta) {
        // The two nested loops visit each pair in both orders, so nothing is mirrored. Each cell
        // has the exact C types of its sides, and CmpInteger compares by value: a signed -1 is
        // less than an unsigned 4294967295.
        ForIntKinds([&](uint16_t b, auto tb) { SetCell(a, b, CmpInteger<decltype(ta), decltype(tb)>, false); },
                    true);
      },
      true);

  // Reals: REAL against REAL, an integer or a bit in single precision, the
  // rest in double precision.
  reg(REAL, REAL, CmpReal<float, float, float>, NOMIRROR);
  // The REAL is widened without rounding, so a REAL 0.1, which is about 0.1000000015, is greater
  // than a DOUBLE 0.1. Each direction has its own instance, as the types of the two sides differ.
  reg(REAL, DBL, CmpReal<float, double, double>, NOMIRROR);
  reg(DBL, REAL, CmpReal<double, float, double>, NOMIRROR);
  reg(DBL, DBL, CmpReal<double, double, double>, NOMIRROR);
  ForIntKinds(
      [&](uint16_t i, auto ti) {
        using I = decltype(ti);
        // The bit is registered separately below, with the bit as the left type.
        if (i == 34) return;
        // The integer is rounded to single precision as well: 16777217 equals a REAL 16777216.
        // Against a DOUBLE the two differ.
        reg(REAL, {i}, CmpReal<float, I, float>, SWAPPED);
        reg(DBL, {i}, CmpReal<double, I, double>, SWAPPED);
      },
      true);
  reg(BIT, REAL, CmpReal<uint8_t, float, float>, SWAPPED);
  reg(BIT, DBL, CmpReal<uint8_t, double, double>, SWAPPED);
  // Here the REAL is taken as a decimal of seven significant digits, so a REAL 0.1 does equal a
  // decimal 0.1.
  reg(REAL, DEC, CmpSQL_FLOAT_NUMERIC, SWAPPED);
  reg(DBL, NT + DEC, CmpSQL_DOUBLE_VARCHAR, SWAPPED);
  reg(DBL, WT + Ids{62}, CmpSQL_DOUBLE_WVARCHAR, SWAPPED);
  reg(BIT, DEC, CmpSQL_BIT_NUMERIC, SWAPPED);

  // Numbers against text (and integers against decimal text).
  ForIntKinds(
      [&](uint16_t i, auto ti) {
        using I = decltype(ti);
        if (i == 34) return;
        reg({i}, NT + DEC, CmpNumberText<I, char>, SWAPPED);
        // Ids 64 and 65 have no comparator with id 62, while the other integers do.
        reg({i}, i == 64 || i == 65 ? WT : WT + Ids{62}, CmpNumberText<I, ushort>, SWAPPED);
      },
      true);
  reg(REAL, NT, CmpNumberText<float, char>, SWAPPED);
  reg(BIT, NT, CmpNumberText<uint8_t, char>, SWAPPED);
  reg(REAL, WT + Ids{62}, CmpNumberText<float, ushort>, SWAPPED);
  reg(BIT, WT + Ids{62}, CmpNumberText<uint8_t, ushort>, SWAPPED);

  // GUIDs.
  reg({58}, {58}, CmpSQL_GUID, NOMIRROR);
  reg({58}, NT, CmpSQL_GUID_VARCHAR, SWAPPED);
  reg({58}, WT, CmpSQL_GUID_WVARCHAR, SWAPPED);

  // Dates, times and timestamps.
  reg(DATE, DATE, CmpSQL_TYPE_DATE, SAME);
  reg(TIME, TIME, CmpSQL_TYPE_TIME, SAME);
  reg(TS, TS, CmpSQL_TIMESTAMP, SAME);
  // The timestamp is the left argument of this comparator, so a date column on the left is
  // compared swapped.
  reg(TS, DATE, CmpSQL_TYPE_TIMESTAMP_TYPE_DATE, SWAPPED);
  reg(DATE, NT, CmpSQL_TYPE_DATE_VARCHAR, SWAPPED);
  reg(DATE, WT + Ids{7}, CmpSQL_TYPE_DATE_WVARCHAR, SWAPPED);
  reg(TS, NT + Ids{18}, CmpSQL_TYPE_TIMESTAMP_VARCHAR, SWAPPED);
  reg(TS, WT + Ids{7, 11, 12, 13, 15}, CmpSQL_TYPE_TIMESTAMP_WVARCHAR, SWAPPED);
  reg({60}, {60}, CmpSQL_SS_TIME2, NOMIRROR);
  reg({60}, TIME, CmpSQL_SS_TIME2_TYPE_TIME, SWAPPED);
  reg({60}, NT, CmpSQL_SS_TIME2_VARCHAR, SWAPPED);
  reg({60}, WT + Ids{7}, CmpSQL_SS_TIME2_WVARCHAR, SWAPPED);
  reg({61}, {61}, CmpSQL_SS_TIMESTAMPOFFSET, NOMIRROR);
  reg({61}, DATE, CmpSQL_SS_TIMESTAMPOFFSET_TYPE_DATE, SWAPPED);
  reg({61}, TS, CmpSQL_SS_TIMESTAMPOFFSET_TYPE_TIMESTAMP, SWAPPED);
  reg({61}, NT, CmpSQL_SS_TIMESTAMPOFFSET_VARCHAR, SWAPPED);
  reg({61}, WT + Ids{7}, CmpSQL_SS_TIMESTAMPOFFSET_WVARCHAR, SWAPPED);

  // Intervals: year-month with year-month; day-time types that share a field.
  reg(YM, YM, CmpSQL_INTERVAL_YEAR_TO_MONTH, SAME);
  // The right-hand lists hold the types with at least one field in common. Day (48) goes with
  // day-to-hour (52) but not with hour (49), and day-to-hour has no cell with minute-to-second
  // (57).
  const std::vector<std::pair<uint16_t, Ids>> dayTime = {
      {48, {48, 52, 53, 54}},
      {49, {49, 52, 53, 54, 55, 56}},
      {50, {50, 53, 54, 55, 56, 57}},
      {51, {51, 54, 56, 57}},
      {52, {48, 49, 52, 53, 54, 55, 56}},
      {53, {48, 49, 50, 52, 53, 54, 55, 56, 57}},
      {54, {48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
      {55, {49, 50, 52, 53, 54, 55, 56, 57}},
      {56, {49, 50, 51, 52, 53, 54, 55, 56, 57}},
      {57, {50, 51, 53, 54, 55, 56, 57}}};
  for (const auto& [l, rights] : dayTime) reg({l}, rights, CmpSQL_INTERVAL_DAY_TO_SECOND, SAME);

  // Single-field intervals against numbers.
  ForIntKinds(
      [&](uint16_t i, auto ti) {
        using I = decltype(ti);
        if (i == 34) return;
        // The template number is the place of the field in the interval structure, which year and
        // day share, as do month and hour. Intervals of several fields, such as 47 or 52, get no
        // cell with numbers.
        reg({46, 48}, {i}, CmpIntervalLeading<0, I>, SWAPPED);
        reg({45, 49}, {i}, CmpIntervalLeading<1, I>, SWAPPED);
        reg({50}, {i}, CmpIntervalLeading<2, I>, SWAPPED);
        // Seconds carry a fraction, so they need a comparator that knows the fraction digits; they
        // are also the only intervals compared with REAL and DOUBLE.
        reg({51}, {i}, CmpIntervalSecond<I>, SWAPPED);
      },
      true);
  reg({51}, REAL, CmpIntervalSecond<float>, SWAPPED);
  reg({51}, DBL, CmpIntervalSecond<double>, SWAPPED);
  reg({45, 46, 48, 49, 50}, DEC, CmpSQL_INTERVAL_LEADING_NUMERIC, SWAPPED);

  // Intervals against text.
  reg({51}, NT + DEC, CmpSQL_INTERVAL_SECOND_VARCHAR, SWAPPED);
  reg({51}, WT + Ids{7}, CmpSQL_INTERVAL_SECOND_WVARCHAR, SWAPPED);
  reg({45}, NT, CmpSQL_INTERVAL_MONTH_VARCHAR, SWAPPED);
  reg({45}, WT + Ids{7}, CmpSQL_INTERVAL_MONTH_WVARCHAR, SWAPPED);
  reg({46, 47}, NT, CmpSQL_INTERVAL_YEAR_TO_MONTH_VARCHAR, SWAPPED);
  reg({46, 47}, WT + Ids{7}, CmpSQL_INTERVAL_YEAR_TO_MONTH_WVARCHAR, SWAPPED);
  // Day-time intervals share a text comparator by their leading field: day for 48, 52, 53 and 54,
  // hour for 49, 55 and 56, minute for 50 and 57. The conversion cells below follow the same
  // grouping.
  reg({48, 52, 53, 54}, NT, CmpSQL_INTERVAL_DAY_TO_SECOND_VARCHAR, SWAPPED);
  reg({48, 52, 53, 54}, WT + Ids{7}, CmpSQL_INTERVAL_DAY_TO_SECOND_WVARCHAR, SWAPPED);
  reg({49, 55, 56}, NT, CmpSQL_INTERVAL_HOUR_TO_SECOND_VARCHAR, SWAPPED);
  reg({49, 55, 56}, WT + Ids{7}, CmpSQL_INTERVAL_HOUR_TO_SECOND_WVARCHAR, SWAPPED);
  reg({50, 57}, NT, CmpSQL_INTERVAL_MINUTE_TO_SECOND_VARCHAR, SWAPPED);
  reg({50, 57}, WT + Ids{7}, CmpSQL_INTERVAL_MINUTE_TO_SECOND_WVARCHAR, SWAPPED);

  // Conversion cells: a text column paired with a typed one is ordered as
  // that type.
  cvt(NT, DEC + REAL + DBL, CmpSQL_VARCHAR_AS_NUMERIC);
  cvt(WT, DEC + REAL + DBL, CmpSQL_WVARCHAR_AS_NUMERIC);
  // The join reads a text paired with an integer as a decimal, so its key
  // sorts as one too. The integer readings (CmpSQL_VARCHAR_AS_SLONG and its
  // kin) would sort '1.5' with 1 and 'abc' with 0, rows the join then does
  // not match: they are not the key order of these pairs.
  cvt(NT, INT, CmpSQL_VARCHAR_AS_NUMERIC);
  cvt(WT, INT, CmpSQL_WVARCHAR_AS_NUMERIC);
  cvt(NT, DATE, CmpSQL_VARCHAR_AS_TYPE_DATE);
  cvt(WT, DATE, CmpSQL_WVARCHAR_AS_TYPE_DATE);
  cvt(NT, TIME, CmpSQL_VARCHAR_AS_TYPE_TIME);
  cvt(WT, TIME, CmpSQL_WVARCHAR_AS_TYPE_TIME);
  cvt(NT, TS, CmpSQL_VARCHAR_AS_TYPE_TIMESTAMP);
  cvt(WT, TS, CmpSQL_WVARCHAR_AS_TYPE_TIMESTAMP);
  cvt(NT, {60}, CmpSQL_VARCHAR_AS_SS_TIME2);
  cvt(WT, {60}, CmpSQL_WVARCHAR_AS_SS_TIME2);
  cvt(NT, {61}, CmpSQL_VARCHAR_AS_SS_TIMESTAMPOFFSET);
  cvt(WT, {61}, CmpSQL_WVARCHAR_AS_SS_TIMESTAMPOFFSET);
  const Ids WT7 = WT + Ids{7};
  cvt(NT, {45}, CmpSQL_VARCHAR_AS_INTERVAL_MONTH);
  cvt(WT7, {45}, CmpSQL_WVARCHAR_AS_INTERVAL_MONTH);
  cvt(NT, {46, 47}, CmpSQL_VARCHAR_AS_INTERVAL_YEAR_TO_MONTH);
  cvt(WT7, {46, 47}, CmpSQL_WVARCHAR_AS_INTERVAL_YEAR_TO_MONTH);
  cvt(NT, {48, 52, 53, 54}, CmpSQL_VARCHAR_AS_INTERVAL_DAY_TO_SECOND);
  cvt(WT7, {48, 52, 53, 54}, CmpSQL_WVARCHAR_AS_INTERVAL_DAY_TO_SECOND);
  cvt(NT, {49, 55, 56}, CmpSQL_VARCHAR_AS_INTERVAL_HOUR_TO_SECOND);
  cvt(WT7, {49, 55, 56}, CmpSQL_WVARCHAR_AS_INTERVAL_HOUR_TO_SECOND);
  cvt(NT, {50, 57}, CmpSQL_VARCHAR_AS_INTERVAL_MINUTE_TO_SECOND);
  cvt(WT7, {50, 57}, CmpSQL_WVARCHAR_AS_INTERVAL_MINUTE_TO_SECOND);
  cvt(NT, {51}, CmpSQL_VARCHAR_AS_INTERVAL_SECOND);
  cvt(WT7, {51}, CmpSQL_WVARCHAR_AS_INTERVAL_SECOND);
  // Only marks these pairs as converting: their join comparator turns the wide value into UTF-8 by
  // itself.
  cvt(NT, WT, nullptr);

  // Key sorts of the remaining text-like and typed columns paired with a
  // column their join comparator reads otherwise than their own order: each
  // side must be sorted exactly as the join compares it with the other.
  auto sortAs = [](const Ids& lefts, const Ids& rights, PFCMP pf) {
    for (uint16_t l : lefts)
      for (uint16_t r : rights)
        if (m_CmpInfo[l][r].m_pfCmp && !m_CmpInfo[l][r].m_pfCmpCvt) m_CmpInfo[l][r].m_pfCmpSort = pf;
  };
  const Ids NX = NT + Ids{18}, WXALL = WT + Ids{7, 11, 12, 13, 15, 16, 59, 62, 66};
  const Ids NUM = INT + BIT + REAL + DBL + DEC;
  sortAs(NX, NUM, CmpSQL_VARCHAR_AS_NUMERIC);
  sortAs(WXALL, NUM, CmpSQL_WVARCHAR_AS_NUMERIC);
  sortAs(NX, DATE, CmpSQL_VARCHAR_AS_TYPE_DATE);
  sortAs(WXALL, DATE, CmpSQL_WVARCHAR_AS_TYPE_DATE);
  sortAs(NX, TS, CmpSQL_VARCHAR_AS_TYPE_TIMESTAMP);
  sortAs(WXALL, TS, CmpSQL_WVARCHAR_AS_TYPE_TIMESTAMP);
  sortAs(NX, {60}, CmpSQL_VARCHAR_AS_SS_TIME2);
  sortAs(WXALL, {60}, CmpSQL_WVARCHAR_AS_SS_TIME2);
  sortAs(NX, {61}, CmpSQL_VARCHAR_AS_SS_TIMESTAMPOFFSET);
  sortAs(WXALL, {61}, CmpSQL_WVARCHAR_AS_SS_TIMESTAMPOFFSET);
  // Seconds are compared with a decimal by the text comparator, so the decimal column is sorted by
  // the same interval reading.
  sortAs(DEC, {51}, CmpSQL_VARCHAR_AS_INTERVAL_SECOND);
  sortAs({58}, NT, CmpSQL_GUID_AS_VARCHAR);
  sortAs({58}, WT, CmpSQL_GUID_AS_WVARCHAR);
  for (uint16_t l = 1; l < DATA_TYPE_COUNT; ++l)
    for (uint16_t r = 1; r < DATA_TYPE_COUNT; ++r) {
      tagCmpInfo& c = m_CmpInfo[l][r];
      // A type paired with itself is already sorted by its own comparator, and a conversion
      // comparator takes the place of a sort comparator.
      if (l == r || c.m_pfCmpCvt) continue;
      // Text against binary compares bytes; a wide text against a narrow
      // one compares the wide text's UTF-8.
      if (c.m_pfCmp == CmpSQL_BINARY && m_CmpInfo[l][l].m_pfCmp != CmpSQL_BINARY) c.m_pfCmpSort = CmpSQL_BINARY;
      // The swap mark shows that the left type is the wide one. The narrow side is compared in its
      // own bytes and keeps its order.
      if (c.m_pfCmp == CmpSQL_VARCHAR_WVARCHAR && c.m_bSwap) c.m_pfCmpSort = CmpSQL_WVARCHAR_AS_VARCHAR;
    }
}

// Last in the file: the id groups above are built before the table.
int COstrelCmpTable::m_bInitialized = COstrelCmpTable::InitClass();
