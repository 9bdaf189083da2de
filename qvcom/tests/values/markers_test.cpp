// White space, control characters and NULL of values read from a database,
// shown by their markers in both widths of the renderer.
#include <gtest/gtest.h>

#include <string>

#include "qvcom/base/qvutf.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/tlytest.h"

namespace {

const tagBoundColAttr kMarkCol{};

// The markers of the renderer as UTF-8, whatever width it keeps them in.
template <class T>
std::string Marker(const T* (*get)(size_t&)) {
  size_t len = 0;
  const T* p = get(len);
  if constexpr (sizeof(T) == 1) {
    return std::string(reinterpret_cast<const char*>(p), len);
  } else {
    std::string out;
    qvutf::Utf16ToUtf8(reinterpret_cast<const uint16_t*>(p), len, out);
    return out;
  }
}

TEST(ValueMarkers, TextFromTheDatabaseShowsEachMarkerInBothWidths) {
  tlytest::TempSqlite db;
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(db.ConnString()));
  tlytest::Cell cell;
  ASSERT_TRUE(odbc.QueryBytes("SELECT 'a' || ' ' || 'b' || char(9) || 'c' || char(11) || 'd' || char(12) || 'e' || "
                              "char(13) || 'f' || char(10) || 'g' || char(8)",
                              &cell));
  ASSERT_TRUE(cell);
  const std::string value = *cell;
  ASSERT_EQ(value.size(), 14u);
  const uint32_t flags = GETTEXT::SHOW_SPACE_FLAG | GETTEXT::SHOW_TAB_FLAG | GETTEXT::SHOW_LINE_ENDINGS_FLAG;

  auto expected = [&](auto tag) {
    using T = decltype(tag);
    return "a" + Marker<T>(&GETTEXT::GetSHOW_SPACE<T>) + "b" + Marker<T>(&GETTEXT::GetSHOW_TAB<T>) + "c" +
           Marker<T>(&GETTEXT::GetSHOW_VERTICAL_TAB<T>) + "d" + Marker<T>(&GETTEXT::GetSHOW_FF<T>) + "e" +
           Marker<T>(&GETTEXT::GetSHOW_CR<T>) + "f" + Marker<T>(&GETTEXT::GetSHOW_LF<T>) + "g" +
           Marker<T>(&GETTEXT::GetSHOW_BACKSPACE<T>);
  };
  // The two widths name the same characters.
  EXPECT_EQ(expected(char{}), expected(ushort{}));

  GETTEXT narrow(256, flags);
  narrow.GetTextSQL_C_CHAR(value.data(), static_cast<SQLLEN>(value.size()), kMarkCol, nullptr);
  EXPECT_EQ(narrow.GetText(), expected(char{}));

  std::u16string wide;
  ASSERT_TRUE(qvutf::Utf8ToUtf16(value.data(), value.size(), wide));
  GETTEXT w(256, flags | GETTEXT::CONVERT_TO_TCHAR);
  w.SetUnicode(true);
  w.GetTextSQL_C_WCHAR(wide.data(), static_cast<SQLLEN>(wide.size() * 2), kMarkCol, nullptr);
  EXPECT_EQ(w.GetText(), expected(char{}));

  // A zero character shows as its marker; a NULL value as the NULL marker.
  const std::string nul("x\0y", 3);
  GETTEXT z(64, flags);
  z.GetTextSQL_C_CHAR(nul.data(), 3, kMarkCol, nullptr);
  EXPECT_EQ(z.GetText(), "x" + Marker<char>(&GETTEXT::GetSHOW_NT<char>) + "y");
  ASSERT_TRUE(odbc.QueryBytes("SELECT NULL", &cell));
  EXPECT_FALSE(cell);
  GETTEXT n(64, GETTEXT::SHOW_NULL_FLAG);
  n.DisplayNull();
  EXPECT_EQ(n.GetText(), Marker<char>(&GETTEXT::GetSHOW_NULL<char>));
  EXPECT_EQ(Marker<ushort>(&GETTEXT::GetSHOW_NULL<ushort>), "NULL");
}

}  // namespace
