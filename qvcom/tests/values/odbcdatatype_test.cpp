/*
 * Checks the registry of ODBC types, a single shared object that is asked by SQL type code for
 * names and flags, by code plus subtype for bind entries, and by C type for zero tests and
 * rendering. Unknown codes yield shared fallback objects, which the tests recognise by address.
 * The rendering tests pass a GETTEXT through the registry, and its indicator and zero-is-null
 * setting carry over from one call to the next, so the order of those steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "qvcom/dialect/qvsqltypes.h"

namespace {
const CQVODBCDataType& T() { return CQVODBCDataType::Get(); }

// The default SQL type serves the tests where only the C type decides. Rendering also looks at the
// SQL type: binary data with -155 is shown as an offset timestamp.
tagBoundColAttr Col(int16_t cType, int16_t sqlType = 99) {
  tagBoundColAttr a;
  a.m_nCType = cType;
  a.m_nSQLType = sqlType;
  return a;
}
}  // namespace

TEST(ODBCDataType, NamesAndUnknownCodes) {
  EXPECT_EQ(T().GetSQLDataTypeMap().size(), 67u);
  EXPECT_STREQ(T().GetSQLDataTypeName(0), "SQL_UNKNOWN_TYPE");
  // Code 55 is not in the registry. It gets the same name as code 0, an empty conversion mask and
  // the shared not-found entry, so callers need no null check.
  EXPECT_STREQ(T().GetSQLDataTypeName(55), "SQL_UNKNOWN_TYPE");
  EXPECT_STREQ(T().GetSQLDataTypeName(-105), "SQL_INFX_RC_ROW");
  EXPECT_STREQ(T().GetSQLDataTypeName(18003), "SQL_TD_XML");
  EXPECT_EQ(T().GetDataTypeConvertValue(-11), 173);
  EXPECT_EQ(T().GetDataTypeCvtMask(-9), 0x800000u);
  EXPECT_EQ(T().GetDataTypeCvtMask(55), 0u);
  EXPECT_EQ(T().GetSQLDatetimeSubMap().size(), 13u);
  EXPECT_EQ(T().GetSQLDatetimeSubMap().at(13), "SQL_CODE_MINUTE_TO_SECOND");
  EXPECT_EQ(&T().GetSQLDataTypeInfo(55), &CQVODBCDataType::m_sqltypeinfoNotFount);
}

// What the registry answers for a type, written out by hand for one type of
// each family, so a wrong flag or a field the registry forgets to carry shows.
TEST(ODBCDataType, FlagsOfEachTypeFamily) {
  // The columns follow the order of the checks below. The last one is no field of the type's
  // entry: HasSecondDateTimeInterval answers it from the code.
  struct Case {
    int16_t code;
    bool tolerance, number, sizeShown, digitsShown, secondPrecision, dateTime, interval;
    uint32_t parts;
    bool secondInterval;
  } cases[] = {
      {3, true, true, true, true, false, false, false, 0, false},         // DECIMAL
      {4, true, true, false, false, false, false, false, 0, false},       // INTEGER
      {-7, false, false, false, false, false, false, false, 0, false},    // BIT
      {-9, false, false, true, false, false, false, false, 0, false},     // WVARCHAR
      {9, true, false, false, false, false, true, false, 0, false},       // DATE (ODBC 2)
      {93, true, false, false, false, true, true, false, 0, false},       // TYPE_TIMESTAMP
      {-155, false, false, false, false, true, true, false, 0, false},    // offset timestamp
      {107, false, false, false, false, false, false, true, 2, false},    // INTERVAL YEAR TO MONTH
      {110, false, false, false, false, true, false, true, 4, true},      // INTERVAL DAY TO SECOND
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto& info = T().GetSQLDataTypeInfo(c.code);
    // An unknown code also returns a readable entry, so its flags could match by chance; comparing
    // the address first rules that out.
    ASSERT_NE(&info, &CQVODBCDataType::m_sqltypeinfoNotFount);
    EXPECT_EQ(info.m_bTolerance, c.tolerance);
    EXPECT_EQ(info.m_bNumber, c.number);
    EXPECT_EQ(info.m_bColumnSizeDisplay, c.sizeShown);
    EXPECT_EQ(info.m_bDecimalDigitsDisplay, c.digitsShown);
    EXPECT_EQ(info.m_bSecondPrecision, c.secondPrecision);
    EXPECT_EQ(info.m_bDateTime, c.dateTime);
    EXPECT_EQ(info.m_bInterval, c.interval);
    // The parts are the fields an interval spans: YEAR TO MONTH has 2, DAY TO SECOND has 4 (day,
    // hour, minute, second). Types that are not intervals have 0.
    EXPECT_EQ(info.m_nPartCount, c.parts);
    EXPECT_EQ(T().HasSecondDateTimeInterval(c.code), c.secondInterval);
  }
  EXPECT_EQ(T().GetAlignment(3), 1);
  EXPECT_EQ(T().GetAlignment(91), 0);
}

TEST(ODBCDataType, BindEntriesAndIds) {
  // The ids are fixed: the comparison engine indexes its comparators by them.
  struct {
    // For integers the subtype is the signedness: 0 gives an unsigned C type (5 becomes
    // SQL_C_USHORT) and 1 a signed one (4 becomes SQL_C_SLONG). The other types are looked up with
    // -1.
    int16_t type, sub, cType;
    uint16_t id;
    int64_t size;
    bool dyn;
  } cases[] = {
      {1, -1, SQL_C_CHAR, 1, 0, false},          {-1, -1, SQL_C_CHAR, 3, 8, true},
      {-99, -1, SQL_C_WCHAR, 7, 8, true},        {2000, -1, SQL_C_TYPE_TIMESTAMP, 19, 16, false},
      {2, -1, SQL_C_CHAR, 26, 0, false},         {5, 0, SQL_C_USHORT, 27, 2, false},
      {4, 1, SQL_C_SLONG, 30, 4, false},         {-6, 0, SQL_C_UTINYINT, 35, 1, false},
      {-5, 1, SQL_C_SBIGINT, 38, 8, false},      {93, -1, SQL_C_TYPE_TIMESTAMP, 41, 16, false},
      {11, -1, SQL_C_TYPE_TIMESTAMP, 44, 16, false}, {102, -1, 102, 45, 28, false},
      {101, -1, 101, 46, 28, false},             {113, -1, 113, 57, 28, false},
      {-11, -1, SQL_C_GUID, 58, 16, false},      {-155, -1, SQL_C_BINARY, 61, 20, false},
      {-114, 1, SQL_C_SBIGINT, 65, 8, false},    {18003, -1, SQL_C_WCHAR, 66, 8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const tagDataTypeInfo& i = T().GetDataTypeInfo(c.type, c.sub);
    EXPECT_EQ(i.m_nID, c.id);
    EXPECT_EQ(i.m_nCType, c.cType);
    EXPECT_EQ(i.m_nBufSize, c.size);
    EXPECT_EQ(i.m_bDynBuf, c.dyn);
  }
  std::set<uint16_t> ids;
  // Each code is tried with all three subtypes, since integers answer only to 0 or 1. An id of 0
  // means no bind entry and is left out. With 66 different ids, a lowest of 1 and a highest of 66,
  // the range has no gaps.
  for (const auto& [code, info] : T().GetSQLDataTypeMap())
    for (int16_t sub : {-1, 0, 1})
      if (uint16_t id = T().GetDataTypeID(code, sub)) ids.insert(id);
  EXPECT_EQ(ids.size(), 66u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 66);

  EXPECT_EQ(T().GetDataTypeID(4, 1), 30);
  EXPECT_EQ(T().GetDataTypeID(4, -1), 0);  // integers need their signedness
  // Type -105 has a name in the registry but no bind entry, which is why it cannot be selected
  // either.
  EXPECT_EQ(&T().GetDataTypeInfo(-105, -1), &CQVODBCDataType::NotFound);
  EXPECT_FALSE(T().IsSelectable(-105));
  EXPECT_FALSE(T().IsSelectable(0));
  // IsSelectable takes no subtype, so an integer must count as selectable although its lookup with
  // -1 finds nothing.
  EXPECT_TRUE(T().IsSelectable(4));
  EXPECT_TRUE(T().IsSelectable(-114));
  EXPECT_TRUE(T().IsSelectable(-10));
}

TEST(ODBCDataType, DialectsAskTheRegistryWhatTheyCanBind) {
  (void)T();
  EXPECT_TRUE(DBMSTYPE::GENERIC.IsUpdatable(12, "varchar"));
  EXPECT_FALSE(DBMSTYPE::GENERIC.IsUpdatable(-105, "row"));
}

TEST(ODBCDataType, ZeroTests) {
  int32_t i0 = 0, i1 = 7;
  // Negative zero has its sign bit set but equals 0, so the test must compare values and not
  // bytes. NaN equals nothing, and so is not zero.
  double nan = std::nan(""), d0 = -0.0;
  float f0 = 0.0f;
  EXPECT_TRUE(T().IsZero(&i0, 4, Col(SQL_C_SLONG)));
  EXPECT_FALSE(T().IsZero(&i1, 4, Col(SQL_C_SLONG)));
  EXPECT_TRUE(T().IsZero(&d0, 8, Col(SQL_C_DOUBLE)));
  EXPECT_FALSE(T().IsZero(&nan, 8, Col(SQL_C_DOUBLE)));
  EXPECT_TRUE(T().IsZero(&f0, 4, Col(SQL_C_FLOAT)));
  EXPECT_TRUE(T().IsZero("0.000", 5, Col(SQL_C_CHAR)));
  EXPECT_TRUE(T().IsZero("-0", 2, Col(SQL_C_CHAR)));
  EXPECT_FALSE(T().IsZero("0.01", 4, Col(SQL_C_CHAR)));
  // Text that is no number must not pass as zero, as it would with a conversion that returns 0 on
  // failure.
  EXPECT_FALSE(T().IsZero("abc", 3, Col(SQL_C_CHAR)));
  const ushort w0[] = {'0', '.', '0', 0};
  // The length is in bytes: three units of two bytes make 6, without the terminator.
  EXPECT_TRUE(T().IsZero(w0, 6, Col(SQL_C_WCHAR)));
  SQL_NUMERIC_STRUCT n{};
  // This numeric holds the value 0 and still answers false, as do the zero bytes read as binary
  // below. The zero-is-null rule therefore leaves both types alone.
  EXPECT_FALSE(T().IsZero(&n, sizeof n, Col(SQL_C_NUMERIC)));
  EXPECT_FALSE(T().IsZero(&i0, 4, Col(SQL_C_BINARY)));
  EXPECT_FALSE(T().IsZero(&i0, 4, Col(500)));  // outside the table

  int32_t dest = 99;
  T().SetItem(SQL_C_SLONG, &dest, 42, 4);
  EXPECT_EQ(dest, 42);
  // SQL_NULL_DATA as the length overrides the value: the item becomes 0 and not 42.
  T().SetItem(SQL_C_SLONG, &dest, 42, SQL_NULL_DATA);
  EXPECT_EQ(dest, 0);
}

TEST(ODBCDataType, RendersThroughTheTable) {
  GETTEXT gt(256, 0);
  int32_t v = 1234;
  EXPECT_STREQ(T().GetText(gt, &v, 4, Col(SQL_C_SLONG, 4), nullptr), "1234");
  EXPECT_STREQ(T().GetText(gt, "0", 1, Col(SQL_C_CHAR, 12), nullptr), "0");

  gt.SetZeroIsNull(true);
  gt.SetIND(1);
  // The indicator said one byte of data, yet rendering "0" under this rule turns the value into
  // NULL.
  T().GetText(gt, "0", 1, Col(SQL_C_CHAR, 12), nullptr);
  EXPECT_TRUE(gt.IsNULL());
  // The indicator is set again because the "0" before left the value NULL, and the "1" has to
  // start as present.
  gt.SetIND(1);
  EXPECT_STREQ(T().GetText(gt, "1", 1, Col(SQL_C_CHAR, 12), nullptr), "1");
  EXPECT_FALSE(gt.IsNULL());
  SQL_NUMERIC_STRUCT n{};
  n.precision = 5;
  n.sign = 1;
  gt.SetIND(sizeof n);
  T().GetText(gt, &n, sizeof n, Col(SQL_C_NUMERIC, 2), nullptr);
  EXPECT_FALSE(gt.IsNULL());  // a numeric is never taken for NULL by this rule
  gt.SetZeroIsNull(false);

  // A SQL Server offset timestamp bound as binary uses its own renderer.
  SQL_SS_TIMESTAMPOFFSET_STRUCT ts{};
  // Fields not set here stay zero from the initialiser, which gives the ":00:00" after hour 13 and
  // the ":00" in the offset.
  ts.year = 2024;
  ts.month = 2;
  ts.day = 29;
  ts.hour = 13;
  ts.timezone_hour = 2;
  tagBoundColAttr c = Col(SQL_C_BINARY, -155);
  std::string text = T().GetText(gt, &ts, sizeof ts, c, nullptr);
  // Finding the text at position 0 is a prefix test, so whatever follows the seconds, such as a
  // fraction, is left open.
  EXPECT_EQ(text.rfind("2024-02-29 13:00:00", 0), 0u) << text;
  EXPECT_NE(text.find("+02:00"), std::string::npos) << text;

  // No renderer for the C type: the not-implemented text, never a crash.
  tagBoundColAttr odd = Col(-30);
  EXPECT_STREQ(T().GetText(gt, &v, 4, odd, nullptr), "<Text display not implemented>");
}
