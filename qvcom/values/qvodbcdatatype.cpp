#include "qvcom/values/qvodbcdatatype.h"

#include <cstring>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvnumeric.h"
#include "qvcom/dialect/qvsqltypes.h"

const tagDataTypeInfo CQVODBCDataType::NotFound{0, SQL_C_DEFAULT, 0, false};
const tagSQLDataTypeInfo CQVODBCDataType::m_sqltypeinfoNotFount{};

// ---- tagSQLDataTypeInfo --------------------------------------------------------

tagSQLDataTypeInfo::tagSQLDataTypeInfo(int16_t type, const char* name) : tagSQLDataTypeInfo(type, name, 0, 0) {}

tagSQLDataTypeInfo::tagSQLDataTypeInfo(int16_t type, const char* name, uint16_t convertInfoType, uint32_t cvtBit)
    : m_strName(name ? name : ""),
      m_nConvertInfoType(convertInfoType),
      m_nCvtBit(cvtBit),
      m_bTolerance(::IsTolerance(type)),
      m_bNumber(::IsNumber(type)),
      m_bColumnSizeDisplay(::IsColumnSizeDisplay(type)),
      m_bDecimalDigitsDisplay(::IsDecimalDigitsDisplay(type)),
      m_bSecondPrecision(::IsSecondPrecision(type)),
      m_bDateTime(::IsDateTime(type)),
      m_bInterval(::IsDateTimeInterval(type)),
      m_bSecondInterval(type == 106 || type == 110 || type == 112 || type == 113),
      m_nPartCount(::GetDateTimeIntervalPartCount(type)) {}

void tagSQLDataTypeInfo::Copy(const tagSQLDataTypeInfo& o) {
  m_strName = o.m_strName;
  m_nConvertInfoType = o.m_nConvertInfoType;
  m_nCvtBit = o.m_nCvtBit;
  m_bTolerance = o.m_bTolerance;
  m_bNumber = o.m_bNumber;
  m_bColumnSizeDisplay = o.m_bColumnSizeDisplay;
  m_bDecimalDigitsDisplay = o.m_bDecimalDigitsDisplay;
  m_bSecondPrecision = o.m_bSecondPrecision;
  m_bDateTime = o.m_bDateTime;
  m_bInterval = o.m_bInterval;
  m_bSecondInterval = o.m_bSecondInterval;
  m_nPartCount = o.m_nPartCount;
}

// ---- zero tests and setters ----------------------------------------------------

namespace {
template <class T>
bool ZeroOf(const void* v, SQLLEN, const tagBoundColAttr&) {
  T x;
  std::memcpy(&x, v, sizeof x);
  return x == 0;  // NaN compares unequal, so it is no zero
}

bool ZeroNever(const void*, SQLLEN, const tagBoundColAttr&) { return false; }

template <class C>
bool ZeroText(const void* v, SQLLEN, const tagBoundColAttr&) {
  tagNumericStruct n;
  if (n.ToNumeric(static_cast<const C*>(v), true) != 0) return false;
  return n.digits == "0";
}

void SetItemSQL_C_SLONG(void* dest, const void* src, SQLLEN len) {
  int32_t v = 0;
  if (len != SQL_NULL_DATA) std::memcpy(&v, src, sizeof v);
  std::memcpy(dest, &v, sizeof v);
}

// The dialects ask the registry whether a type can be bound and shown.
bool SelectableTest(int16_t sqlType) { return CQVODBCDataType::Get().IsSelectable(sqlType); }
struct InstallSelectableTest {
  InstallSelectableTest() { DBMSTYPE::SetSelectableTest(&SelectableTest); }
} g_installSelectableTest;
}  // namespace

// ---- construction ----------------------------------------------------------------

const CQVODBCDataType& CQVODBCDataType::Get() {
  static const CQVODBCDataType instance;
  return instance;
}

CQVODBCDataType::CQVODBCDataType() {
  uint16_t id = 1;
  AddDataType(id, SQL_CHAR, SQL_C_CHAR, 0);
  AddDataType(id, SQL_VARCHAR, SQL_C_CHAR, 0);
  AddDataType(id, SQL_LONGVARCHAR, SQL_C_CHAR, 0);
  AddDataType(id, SQL_WCHAR, SQL_C_WCHAR, 0);
  AddDataType(id, SQL_WVARCHAR, SQL_C_WCHAR, 0);
  AddDataType(id, SQL_WLONGVARCHAR, SQL_C_WCHAR, 0);
  AddDataType(id, -99, SQL_C_WCHAR, 0);
  AddDataType(id, SQL_BINARY, SQL_C_BINARY, 0);
  AddDataType(id, SQL_VARBINARY, SQL_C_BINARY, 0);
  AddDataType(id, SQL_LONGVARBINARY, SQL_C_BINARY, 0);
  AddDataType(id, -95, SQL_C_WCHAR, 0);
  AddDataType(id, -96, SQL_C_WCHAR, 0);
  AddDataType(id, -97, SQL_C_WCHAR, 0);
  AddDataType(id, -98, SQL_C_BINARY, 0);
  AddDataType(id, -350, SQL_C_WCHAR, 0);
  AddDataType(id, -370, SQL_C_WCHAR, 0);
  AddDataType(id, -102, SQL_C_BINARY, 0);
  AddDataType(id, -103, SQL_C_CHAR, 0);
  for (int16_t t : {2000, 2001, 2002}) AddDataType(id, t, SQL_C_TYPE_TIMESTAMP, 16);
  for (int16_t t : {2003, 2004, 2005}) AddDataType(id, t, SQL_C_CHAR, 0);
  AddDataType(id, SQL_DECIMAL, SQL_C_CHAR, 0);
  AddDataType(id, SQL_NUMERIC, SQL_C_CHAR, 0);
  AddDataType(id, SQL_SMALLINT, SQL_C_USHORT, SQL_C_SSHORT, 2);
  AddDataType(id, SQL_INTEGER, SQL_C_ULONG, SQL_C_SLONG, 4);
  AddDataType(id, SQL_REAL, SQL_C_FLOAT, 4);
  AddDataType(id, SQL_FLOAT, SQL_C_DOUBLE, 8);
  AddDataType(id, SQL_DOUBLE, SQL_C_DOUBLE, 8);
  AddDataType(id, SQL_BIT, SQL_C_BIT, 1);
  AddDataType(id, SQL_TINYINT, SQL_C_UTINYINT, SQL_C_STINYINT, 1);
  AddDataType(id, SQL_BIGINT, SQL_C_UBIGINT, SQL_C_SBIGINT, 8);
  AddDataType(id, SQL_TYPE_DATE, SQL_C_TYPE_DATE, 6);
  AddDataType(id, SQL_TYPE_TIME, SQL_C_TYPE_TIME, 6);
  AddDataType(id, SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16);
  AddDataType(id, SQL_DATE, SQL_C_TYPE_DATE, 6);
  AddDataType(id, SQL_TIME, SQL_C_TYPE_TIME, 6);
  AddDataType(id, SQL_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16);
  for (int16_t t : {102, 101, 107, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113}) AddDataType(id, t, t, 28);
  AddDataType(id, SQL_GUID, SQL_C_GUID, 16);
  AddDataType(id, -152, SQL_C_WCHAR, 0);
  AddDataType(id, -154, SQL_C_BINARY, 12);
  AddDataType(id, -155, SQL_C_BINARY, 20);
  AddDataType(id, -150, SQL_C_WCHAR, 0);
  AddDataType(id, -151, SQL_C_BINARY, 0);
  AddDataType(id, -114, SQL_C_UBIGINT, SQL_C_SBIGINT, 8);
  AddDataType(id, 18003, SQL_C_WCHAR, 0);

  for (auto& row : m_renderer)
    for (auto& cell : row) cell = &GETTEXT::GetTextNotImplemented;
  for (auto& z : m_zeroTest) z = nullptr;
  for (auto& row : m_setter)
    for (auto& s : row) s = nullptr;

  auto r = [this](int16_t c, Renderer f, unsigned variant = 0) { m_renderer[Row(c)][variant] = f; };
  r(SQL_C_CHAR, &GETTEXT::GetTextSQL_C_CHAR);
  r(SQL_C_WCHAR, &GETTEXT::GetTextSQL_C_WCHAR);
  r(SQL_C_BINARY, &GETTEXT::GetTextSQL_C_BINARY);
  r(SQL_C_BINARY, &GETTEXT::GetTextSQL_SS_TIME2, 1);
  r(SQL_C_BINARY, &GETTEXT::GetTextSQL_SS_TIMESTAMPOFFSET, 2);
  r(SQL_C_SSHORT, &GETTEXT::GetTextSQL_C_SSHORT);
  r(SQL_C_USHORT, &GETTEXT::GetTextSQL_C_USHORT);
  r(SQL_C_SLONG, &GETTEXT::GetTextSQL_C_SLONG);
  r(SQL_C_ULONG, &GETTEXT::GetTextSQL_C_ULONG);
  r(SQL_C_FLOAT, &GETTEXT::GetTextSQL_C_FLOAT);
  r(SQL_C_DOUBLE, &GETTEXT::GetTextSQL_C_DOUBLE);
  r(SQL_C_BIT, &GETTEXT::GetTextSQL_C_BIT);
  r(SQL_C_STINYINT, &GETTEXT::GetTextSQL_C_STINYINT);
  r(SQL_C_UTINYINT, &GETTEXT::GetTextSQL_C_UTINYINT);
  r(SQL_C_SBIGINT, &GETTEXT::GetTextSQL_C_SBIGINT);
  r(SQL_C_UBIGINT, &GETTEXT::GetTextSQL_C_UBIGINT);
  r(SQL_C_NUMERIC, &GETTEXT::GetTextSQL_C_NUMERIC);
  r(SQL_C_GUID, &GETTEXT::GetTextSQL_C_GUID);
  r(SQL_C_TYPE_DATE, &GETTEXT::GetTextSQL_C_TYPE_DATE);
  r(SQL_C_DATE, &GETTEXT::GetTextSQL_C_TYPE_DATE);
  r(SQL_C_TYPE_TIME, &GETTEXT::GetTextSQL_C_TYPE_TIME);
  r(SQL_C_TIME, &GETTEXT::GetTextSQL_C_TYPE_TIME);
  r(SQL_C_TYPE_TIMESTAMP, &GETTEXT::GetTextSQL_C_TYPE_TIMESTAMP);
  r(SQL_C_TIMESTAMP, &GETTEXT::GetTextSQL_C_TYPE_TIMESTAMP);
  r(SQL_C_INTERVAL_YEAR, &GETTEXT::GetTextSQL_C_INTERVAL_YEAR);
  r(SQL_C_INTERVAL_MONTH, &GETTEXT::GetTextSQL_C_INTERVAL_MONTH);
  r(SQL_C_INTERVAL_DAY, &GETTEXT::GetTextSQL_C_INTERVAL_DAY);
  r(SQL_C_INTERVAL_HOUR, &GETTEXT::GetTextSQL_C_INTERVAL_HOUR);
  r(SQL_C_INTERVAL_MINUTE, &GETTEXT::GetTextSQL_C_INTERVAL_MINUTE);
  r(SQL_C_INTERVAL_SECOND, &GETTEXT::GetTextSQL_C_INTERVAL_SECOND);
  r(SQL_C_INTERVAL_YEAR_TO_MONTH, &GETTEXT::GetTextSQL_C_INTERVAL_YEAR_TO_MONTH);
  r(SQL_C_INTERVAL_DAY_TO_HOUR, &GETTEXT::GetTextSQL_C_INTERVAL_DAY_TO_HOUR);
  r(SQL_C_INTERVAL_DAY_TO_MINUTE, &GETTEXT::GetTextSQL_C_INTERVAL_DAY_TO_MINUTE);
  r(SQL_C_INTERVAL_DAY_TO_SECOND, &GETTEXT::GetTextSQL_C_INTERVAL_DAY_TO_SECOND);
  r(SQL_C_INTERVAL_HOUR_TO_MINUTE, &GETTEXT::GetTextSQL_C_INTERVAL_HOUR_TO_MINUTE);
  r(SQL_C_INTERVAL_HOUR_TO_SECOND, &GETTEXT::GetTextSQL_C_INTERVAL_HOUR_TO_SECOND);
  r(SQL_C_INTERVAL_MINUTE_TO_SECOND, &GETTEXT::GetTextSQL_C_INTERVAL_MINUTE_TO_SECOND);

  m_zeroTest[Row(SQL_C_SSHORT)] = &ZeroOf<int16_t>;
  m_zeroTest[Row(SQL_C_USHORT)] = &ZeroOf<uint16_t>;
  m_zeroTest[Row(SQL_C_SLONG)] = &ZeroOf<int32_t>;
  m_zeroTest[Row(SQL_C_ULONG)] = &ZeroOf<uint32_t>;
  m_zeroTest[Row(SQL_C_STINYINT)] = &ZeroOf<int8_t>;
  m_zeroTest[Row(SQL_C_UTINYINT)] = &ZeroOf<uint8_t>;
  m_zeroTest[Row(SQL_C_SBIGINT)] = &ZeroOf<int64_t>;
  m_zeroTest[Row(SQL_C_UBIGINT)] = &ZeroOf<uint64_t>;
  m_zeroTest[Row(SQL_C_FLOAT)] = &ZeroOf<float>;
  m_zeroTest[Row(SQL_C_DOUBLE)] = &ZeroOf<double>;
  m_zeroTest[Row(SQL_C_NUMERIC)] = &ZeroNever;
  m_zeroTest[Row(SQL_C_CHAR)] = &ZeroText<char>;
  m_zeroTest[Row(SQL_C_WCHAR)] = &ZeroText<ushort>;

  m_setter[Row(SQL_C_SLONG)][Row(SQL_C_SLONG)] = &SetItemSQL_C_SLONG;

  PopulateSQLDataTypeMap();
  PopulateSQLDatetimeSubMap();
}

uint16_t CQVODBCDataType::AddDataTypeBase(uint16_t& nextID, int16_t type, int16_t subcode, int16_t cType,
                                          int64_t size) {
  tagDataTypeInfo info{nextID, cType, size, false};
  if (::IsDynBuf(type)) {
    info.m_nBufSize = 8;
    info.m_bDynBuf = true;
  }
  m_mapBind.emplace(BindKey(type, subcode), info);  // the first entry of a key wins
  return ++nextID;
}

uint16_t CQVODBCDataType::AddDataType(uint16_t& nextID, int16_t type, int16_t cType, int64_t size) {
  return AddDataTypeBase(nextID, type, -1, cType, size);
}

uint16_t CQVODBCDataType::AddDataType(uint16_t& nextID, int16_t type, int16_t unsignedCType, int16_t signedCType,
                                      int64_t size) {
  AddDataTypeBase(nextID, type, 0, unsignedCType, size);
  return AddDataTypeBase(nextID, type, 1, signedCType, size);
}

unsigned CQVODBCDataType::GetDataTypeGetTextIndex(int16_t type) {
  if (type == -155) return 2;
  if (type == -154) return 1;
  return 0;
}

void CQVODBCDataType::AddType(int16_t type, const char* name, uint16_t convertInfoType, uint32_t cvtBit) {
  m_mapType.emplace(type, tagSQLDataTypeInfo(type, name, convertInfoType, cvtBit));
}

void CQVODBCDataType::PopulateSQLDataTypeMap() {
  AddType(0, "SQL_UNKNOWN_TYPE");
  AddType(1, "SQL_CHAR", 56, 0x1);
  AddType(12, "SQL_VARCHAR", 70, 0x100);
  AddType(-1, "SQL_LONGVARCHAR", 62, 0x200);
  AddType(-8, "SQL_WCHAR", 122, 0x200000);
  AddType(-9, "SQL_WVARCHAR", 126, 0x800000);
  AddType(-10, "SQL_WLONGVARCHAR", 125, 0x400000);
  AddType(3, "SQL_DECIMAL", 58, 0x4);
  AddType(2, "SQL_NUMERIC", 63, 0x2);
  AddType(5, "SQL_SMALLINT", 65, 0x10);
  AddType(4, "SQL_INTEGER", 61, 0x8);
  AddType(7, "SQL_REAL", 64, 0x40);
  AddType(6, "SQL_FLOAT", 60, 0x20);
  AddType(8, "SQL_DOUBLE", 59, 0x80);
  AddType(-7, "SQL_BIT", 55, 0x1000);
  AddType(-6, "SQL_TINYINT", 68, 0x2000);
  AddType(-5, "SQL_BIGINT", 53, 0x4000);
  AddType(-2, "SQL_BINARY", 54, 0x400);
  AddType(-3, "SQL_VARBINARY", 69, 0x800);
  AddType(-4, "SQL_LONGVARBINARY", 71, 0x40000);
  AddType(91, "SQL_TYPE_DATE", 57, 0x8000);
  AddType(92, "SQL_TYPE_TIME", 66, 0x10000);
  AddType(93, "SQL_TYPE_TIMESTAMP", 67, 0x20000);
  AddType(9, "SQL_DATE", 57, 0x8000);
  AddType(10, "SQL_TIME", 66, 0x10000);
  AddType(11, "SQL_TIMESTAMP", 67, 0x20000);
  AddType(-11, "SQL_GUID", 173, 0x1000000);
  AddType(101, "SQL_INTERVAL_YEAR");
  AddType(102, "SQL_INTERVAL_MONTH");
  AddType(103, "SQL_INTERVAL_DAY");
  AddType(104, "SQL_INTERVAL_HOUR");
  AddType(105, "SQL_INTERVAL_MINUTE");
  AddType(106, "SQL_INTERVAL_SECOND");
  AddType(107, "SQL_INTERVAL_YEAR_TO_MONTH");
  AddType(108, "SQL_INTERVAL_DAY_TO_HOUR");
  AddType(109, "SQL_INTERVAL_DAY_TO_MINUTE");
  AddType(110, "SQL_INTERVAL_DAY_TO_SECOND");
  AddType(111, "SQL_INTERVAL_HOUR_TO_MINUTE");
  AddType(112, "SQL_INTERVAL_HOUR_TO_SECOND");
  AddType(113, "SQL_INTERVAL_MINUTE_TO_SECOND");
  AddType(-152, "SQL_SS_XML");
  AddType(-154, "SQL_SS_TIME2");
  AddType(-155, "SQL_SS_TIMESTAMPOFFSET");
  AddType(-150, "SQL_VARIANT");
  AddType(-151, "SQL_SS_UDT");
  AddType(-95, "SQL_GRAPHIC");
  AddType(-96, "SQL_VARGRAPHIC");
  AddType(-97, "SQL_LONGVARGRAPHIC");
  AddType(-98, "SQL_BLOB");
  AddType(-99, "SQL_ARD_TYPE");
  AddType(-350, "SQL_DBCLOB");
  AddType(-370, "SQL_XML");
  AddType(2000, "SQL_SF_TIMESTAMP_LTZ");
  AddType(2001, "SQL_SF_TIMESTAMP_TZ");
  AddType(2002, "SQL_SF_TIMESTAMP_NTZ");
  AddType(2003, "SQL_SF_ARRAY");
  AddType(2004, "SQL_SF_OBJECT");
  AddType(2005, "SQL_SF_VARIANT");
  AddType(-114, "SQL_INFX_BIGINT");
  AddType(-102, "SQL_INFX_UDT_BLOB");
  AddType(-103, "SQL_INFX_UDT_CLOB");
  AddType(-105, "SQL_INFX_RC_ROW");
  AddType(-106, "SQL_INFX_RC_COLLECTION");
  AddType(-107, "SQL_INFX_RC_LIST");
  AddType(-108, "SQL_INFX_RC_SET");
  AddType(-109, "SQL_INFX_RC_MULTISET");
  AddType(18003, "SQL_TD_XML");
}

void CQVODBCDataType::PopulateSQLDatetimeSubMap() {
  static const char* const names[] = {"SQL_CODE_YEAR",          "SQL_CODE_MONTH",          "SQL_CODE_DAY",
                                      "SQL_CODE_HOUR",          "SQL_CODE_MINUTE",         "SQL_CODE_SECOND",
                                      "SQL_CODE_YEAR_TO_MONTH", "SQL_CODE_DAY_TO_HOUR",    "SQL_CODE_DAY_TO_MINUTE",
                                      "SQL_CODE_DAY_TO_SECOND", "SQL_CODE_HOUR_TO_MINUTE", "SQL_CODE_HOUR_TO_SECOND",
                                      "SQL_CODE_MINUTE_TO_SECOND"};
  for (int16_t i = 0; i < 13; ++i) m_mapDatetimeSub.emplace(int16_t(i + 1), names[i]);
}

// ---- lookups ----------------------------------------------------------------------

const tagSQLDataTypeInfo& CQVODBCDataType::GetSQLDataTypeInfo(int16_t type) const {
  auto it = m_mapType.find(type);
  return it == m_mapType.end() ? m_sqltypeinfoNotFount : it->second;
}

const char* CQVODBCDataType::GetSQLDataTypeName(int16_t type) const {
  auto it = m_mapType.find(type);
  return it == m_mapType.end() ? "SQL_UNKNOWN_TYPE" : it->second.m_strName.c_str();
}

const tagDataTypeInfo& CQVODBCDataType::GetDataTypeInfo(int16_t type, int16_t subcode) const {
  auto it = m_mapBind.find(BindKey(type, subcode));
  return it == m_mapBind.end() ? NotFound : it->second;
}

bool CQVODBCDataType::IsSelectable(int16_t type) const {
  int16_t sub = -1;
  if (type == SQL_TINYINT || type == SQL_BIGINT || type == SQL_INTEGER || type == SQL_SMALLINT || type == -114) {
    if (GetDataTypeInfo(type, 0).m_nCType == SQL_C_DEFAULT) return false;
    sub = 1;
  }
  return GetDataTypeInfo(type, sub).m_nCType != SQL_C_DEFAULT;
}

char* CQVODBCDataType::GetText(GETTEXT& gt, const void* value, int64_t len, const tagBoundColAttr& col,
                               const tagBoundColAttr* other) const {
  gt.ClearNonFinite();
  if (!InRange(col.m_nCType)) return gt.GetTextNotImplemented(value, len, col, other);
  ZeroTest zt = m_zeroTest[Row(col.m_nCType)];
  if (gt.IsZeroIsNull() && len > 0 && zt && zt(value, len, col)) return gt.ResetToNull();
  Renderer f = m_renderer[Row(col.m_nCType)][GetDataTypeGetTextIndex(col.m_nSQLType)];
  // A SQL Server time column bound as text or wide text renders as such.
  if (f == &GETTEXT::GetTextNotImplemented) f = m_renderer[Row(col.m_nCType)][0];
  return (gt.*f)(value, len, col, other);
}

bool CQVODBCDataType::IsZero(const void* value, int64_t len, const tagBoundColAttr& col) const {
  if (!InRange(col.m_nCType)) return false;
  ZeroTest zt = m_zeroTest[Row(col.m_nCType)];
  return zt && zt(value, len, col);
}

void CQVODBCDataType::SetItem(int16_t destCType, void* dest, int32_t value, int64_t len) const {
  if (!InRange(destCType)) return;
  if (Setter s = m_setter[Row(destCType)][Row(SQL_C_SLONG)]) s(dest, &value, len);
}
