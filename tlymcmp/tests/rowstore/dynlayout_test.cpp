// The dynamic-column layer on settings rows made in the test: the row layout,
// which columns are dynamic and where they go, the column records and name
// maps, the typed getters and text of the column layer, value maps, and
// writing single values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"
#include "tlymcmp/tests/rowstore/settingsstore.h"

using rowtest::CDOSettingsStore;
using rowtest::Column;
using rowtest::SettingsRow;

namespace {

class DynLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override { CQVMsg::Get().RemoveLogs(); }
};

}  // namespace

TEST_F(DynLayoutTest, SlotsFollowTheHeaderAtEightByteSteps) {
  CDOSettingsStore s;
  ASSERT_EQ(s.Build({Column("amount", SQL_NUMERIC, 10, 12, 2), Column("n", SQL_INTEGER, 10, 4),
                     Column("code", SQL_VARCHAR, 3, 3), Column("note", SQL_LONGVARCHAR, 100000, 100000)}),
                    0);
  // NUMERIC(10,2) as text: 10 + 2 + 2 + 1 bytes.
  const tagBoundColAttr& amount = s.Attr("amount");
  EXPECT_EQ(amount.m_nCType, SQL_C_CHAR);
  EXPECT_EQ(amount.m_nIndOffset, 16u);
  EXPECT_EQ(amount.m_nValueOffset, 24u);
  EXPECT_EQ(amount.m_cbBufLen, 15);
  EXPECT_EQ(s.Attr("n").m_nIndOffset, 40u);
  EXPECT_EQ(s.Attr("n").m_nValueOffset, 48u);
  EXPECT_EQ(s.Attr("code").m_nIndOffset, 56u);
  EXPECT_EQ(s.Attr("code").m_cbBufLen, 4);
  // A dynamic last column holds a pointer, and the flag bytes follow it directly.
  const tagBoundColAttr& note = s.Attr("note");
  EXPECT_TRUE(note.m_bDynBuf);
  EXPECT_EQ(note.m_cbBufLen, 0x7FFFFFFF);
  EXPECT_EQ(note.m_nIndOffset, 72u);
  EXPECT_EQ(note.m_nValueOffset, 80u);
  EXPECT_EQ(s.m_nFlagsOffset, 88u);
  EXPECT_EQ(s.GetRowSize(), 96u);  // 88 + 4 flag bytes, rounded up to 8
  // A value's in-row address: the value itself, or the slot of a dynamic
  // column's buffer pointer.
  auto* vrow = s.AddRow();
  s.SetItem(vrow, s.Col("note"), "a long note");
  EXPECT_EQ(static_cast<char*>(s.GetValPtr(vrow, s.Col("amount"))) - reinterpret_cast<char*>(vrow), 24);
  EXPECT_EQ(s.GetValPtr(vrow, s.Col("amount")), s.GetVal(vrow, amount));
  void* slot = s.GetValPtr(vrow, s.Col("note"));
  EXPECT_EQ(static_cast<char*>(slot) - reinterpret_cast<char*>(vrow), 80);
  EXPECT_EQ(*static_cast<void**>(slot), s.GetVal(vrow, note));
  EXPECT_STREQ(static_cast<const char*>(s.GetVal(vrow, note)), "a long note");
  EXPECT_EQ(s.GetValPtr(vrow, 99), nullptr);
  EXPECT_EQ(s.GetValPtr(nullptr, s.Col("amount")), nullptr);
  // The bindings point into the Bind row; the result-set numbers count up.
  EXPECT_EQ(amount.m_pRowBase, s.GetBindRow());
  EXPECT_EQ(static_cast<char*>(amount.m_pValue) - reinterpret_cast<char*>(s.GetBindRow()), 24);
  // A description without a result-set column number is a column the server does not deliver.
  EXPECT_EQ(s.GetResultSetCol(s.Col("note"))->m_nColumn, dostreldo::NotDeliveredCol);
  EXPECT_FALSE(s.IsServerResultSetCol(s.Col("note")));
  EXPECT_TRUE(s.IsResultSetCol(s.Col("note")));
  EXPECT_EQ(s.GetResultSetColCount(), 4u);
  // Every new row starts with every column NULL.
  auto* row = s.AddRow();
  for (const char* c : {"amount", "n", "code", "note"}) EXPECT_TRUE(s.IsNull(row, s.Col(c))) << c;
}

TEST_F(DynLayoutTest, ExcludedAndUnknownColumnsAreLeftOut) {
  CDOSettingsStore s;
  SettingsRow off = Column("off", SQL_INTEGER);
  off.select_ind = 0;
  ASSERT_EQ(s.Build({Column("a", SQL_INTEGER), off, Column("odd", 31000), Column("b", SQL_DOUBLE)}), 0);
  EXPECT_EQ(s.GetDataObjectColCount(), 2u);
  EXPECT_EQ(s.GetColExcludeSelCount(), 1);
  EXPECT_EQ(s.Col("odd"), -1);
  EXPECT_EQ(s.Attr("b").m_nIndOffset, 32u);
  // Cleared, the store is empty and takes a new layout.
  s.ClearDataObject();
  EXPECT_EQ(s.GetDataObjectColCount(), 0u);
  EXPECT_EQ(s.Col("a"), -1);
  EXPECT_EQ(s.GetColExcludeSelCount(), 0);
  ASSERT_EQ(s.Build({Column("only", SQL_BIGINT)}), 0);
  EXPECT_EQ(s.GetRowSize(), 40u);
}

TEST_F(DynLayoutTest, DynamicColumnsGoLastForADriverThatReadsInOrder) {
  // A driver without SQL_GD_ANY_COLUMN: (a INTEGER, b VARCHAR(4000), c INTEGER)
  // keeps its order with b bound in the row, unless the store may reorder.
  // The connection is not opened: its dialect is the plain one, for which
  // VARCHAR(4000) is dynamic only by its length.
  CQVTr tr;
  for (bool reorder : {false, true}) {
    CDOSettingsStore s(&tr);
    s.m_bAnyColumn = false;
    s.m_bReorder = reorder;
    ASSERT_EQ(s.Build({Column("a", SQL_INTEGER, 10, 4, -1, 1), Column("b", SQL_VARCHAR, 4000, 4000, -1, 2),
                       Column("c", SQL_INTEGER, 10, 4, -1, 3)}),
              0);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < s.GetDataObjectColCount(); ++i) names.emplace_back(s.GetDataObjectColName(i));
    if (!reorder) {
      EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
      EXPECT_FALSE(s.Attr("b").m_bDynBuf);
      EXPECT_EQ(s.Attr("b").m_cbBufLen, 4001);
      EXPECT_EQ(s.GetResultSetCol(s.Col("b"))->m_nColumn, 2u);
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b"}));
      EXPECT_TRUE(s.Attr("b").m_bDynBuf);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetResultSetCol(i)->m_nColumn, i + 1);
    }
  }
  // Forced dynamic columns stay dynamic and go last.
  CDOSettingsStore s(&tr);
  s.m_bAnyColumn = false;
  // The forced names are set between clearing the columns and building them.
  s.ClearDataObject();
  s.SetForceDynBuf("a");
  s.m_rows = {Column("a", SQL_INTEGER, 10, 4, -1, 1), Column("c", SQL_INTEGER, 10, 4, -1, 2)};
  ASSERT_EQ(s.SetDataObject(), 0);
  EXPECT_TRUE(s.IsForceDynBuf("a"));
  EXPECT_STREQ(s.GetDataObjectColName(1), "a");
  EXPECT_TRUE(s.Attr("a").m_bDynBuf);
  s.ClearDataObject();
  EXPECT_FALSE(s.IsForceDynBuf("a"));
}

// A wide text room is kept out of the row, fetched through the staging area,
// where every column is bound and the room fits the row's stride; a narrow
// room, a room wider than the row, or any column read value by value keeps
// the layout as it was.
TEST_F(DynLayoutTest, WideTextRoomsAreStagedWhereEveryColumnIsBound) {
  auto wide = [](std::vector<SettingsRow> more) {
    std::vector<SettingsRow> rows{Column("id", SQL_INTEGER, 10, 4), Column("t", SQL_VARCHAR, 60, 60),
                                  Column("code", SQL_VARCHAR, 8, 8)};
    for (int i = 0; i < 6; ++i) rows.push_back(Column(("n" + std::to_string(i)).c_str(), SQL_INTEGER, 10, 4));
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  {
    CDOSettingsStore s;
    ASSERT_EQ(s.Build(wide({Column("b", SQL_VARBINARY, 100, 100)})), 0);
    const tagBoundColAttr& t = s.Attr("t");
    EXPECT_TRUE(t.m_bDynBuf);
    EXPECT_EQ(t.m_nStageLen, 61);
    EXPECT_EQ(t.m_cbBufLen, 0x7FFFFFFF);
    EXPECT_EQ(s.Attr("b").m_nStageLen, 100);
    // A room of up to 32 bytes stays in the row.
    EXPECT_FALSE(s.Attr("code").m_bDynBuf);
    EXPECT_EQ(s.Attr("code").m_nStageLen, 0);
    EXPECT_EQ(s.Attr("n0").m_nStageLen, 0);
    // Both staged columns hold a pointer: the row holds 11 slots of 16 bytes.
    EXPECT_EQ(s.Attr("code").m_nValueOffset - s.Attr("t").m_nValueOffset, 16u);
    // Values written into a staged column are the row's own, of any length.
    auto* row = s.AddRow();
    const std::string text(60, 'w');
    ASSERT_EQ(s.SetItem(row, s.Col("t"), text), 0);
    EXPECT_EQ(s.GetIND(row, t), 60);
    EXPECT_EQ(std::string(static_cast<const char*>(s.GetVal(row, t)), 60), text);
  }
  {
    // Rooms wider than the row stay in it.
    CDOSettingsStore s;
    ASSERT_EQ(s.Build({Column("id", SQL_INTEGER, 10, 4), Column("t", SQL_VARCHAR, 60, 60)}), 0);
    EXPECT_FALSE(s.Attr("t").m_bDynBuf);
    EXPECT_EQ(s.Attr("t").m_cbBufLen, 61);
  }
  {
    // A long column is read value by value, row by row: nothing is staged.
    CDOSettingsStore s;
    ASSERT_EQ(s.Build(wide({Column("note", SQL_LONGVARCHAR, 100000, 100000)})), 0);
    EXPECT_FALSE(s.Attr("t").m_bDynBuf);
    EXPECT_EQ(s.Attr("t").m_nStageLen, 0);
    EXPECT_TRUE(s.Attr("note").m_bDynBuf);
    EXPECT_EQ(s.Attr("note").m_nStageLen, 0);
  }
}

// A store set up again (a comparison reused for another run) hands its
// statements the new layout's parameters only: the old ones were freed with
// their columns, and a statement set up from them would read freed memory.
TEST_F(DynLayoutTest, AStoreBuiltAgainDefinesOnlyItsNewParameters) {
  CDOSettingsStore s;
  s.m_bUpdates = true;
  ASSERT_EQ(s.Build({Column("a", SQL_INTEGER), Column("b", SQL_VARCHAR, 10, 10)}), 0);
  EXPECT_EQ(s.GetDefinedParms().size(), 2u);
  ASSERT_EQ(s.Build({Column("c", SQL_INTEGER)}), 0);
  std::vector<std::string> names;
  for (const NAMEDPARMATTR* p : s.GetDefinedParms()) names.emplace_back(p->m_szName ? p->m_szName : "");
  EXPECT_EQ(names, std::vector<std::string>{"c"});
  s.ClearDataObject();
  EXPECT_TRUE(s.GetDefinedParms().empty());
}

TEST_F(DynLayoutTest, NamesLastColumnWinsAndCaseMapKeepsOne) {
  CDOSettingsStore s;
  ASSERT_EQ(s.Build({Column("Name", SQL_INTEGER), Column("NAME", SQL_INTEGER), Column("Name", SQL_INTEGER),
                     Column("other", SQL_INTEGER)}),
            0);
  EXPECT_EQ(s.GetDataObjectCol("Name", true), 2);
  EXPECT_EQ(s.GetDataObjectCol("NAME", true), 1);
  EXPECT_EQ(s.GetDataObjectCol("name", true), -1);
  EXPECT_EQ(s.GetDataObjectCol("name", false), 2);
  EXPECT_EQ(s.GetResultSetCol("NAME", false), 2);
  EXPECT_EQ(s.GetResultSetCol("missing", false), -1);
  std::vector<int64_t> idx;
  EXPECT_EQ(s.GetResultSetCol({"other", "missing", "NAME"}, idx, true), 3u);
  EXPECT_EQ(idx, (std::vector<int64_t>{3, -1, 1}));
  EXPECT_EQ(s.GetResultSetCol(&s.Attr("other")), 3);
  std::vector<std::string> cols;
  EXPECT_EQ(s.GetResultSetColumns(cols), 4u);
}

TEST_F(DynLayoutTest, GettersConvertByCTypeAndSaturate) {
  CDOSettingsStore s;
  SettingsRow big = Column("big", SQL_BIGINT);
  big.desc_unsigned = 0;
  big.desc_unsigned_ind = 2;
  ASSERT_EQ(s.Build({Column("txt", SQL_VARCHAR, 20, 20), Column("dbl", SQL_DOUBLE), big,
                     Column("tiny", SQL_TINYINT), Column("sh", SQL_SMALLINT), Column("i", SQL_INTEGER)}),
            0);
  auto* r = s.AddRow();
  auto put = [&](const char* c, auto v) {
    const tagBoundColAttr& a = s.Attr(c);
    std::memcpy(s.GetValPtrDyn(r, a), &v, sizeof v);
    *s.GetINDPtr(r, a) = sizeof v;
  };
  s.SetItem(r, s.Col("txt"), "  -42abc");
  put("dbl", -7.9);
  put("big", int64_t(5000000000));
  put("tiny", int8_t(-3));
  put("sh", int16_t(-300));
  struct Case {
    const char* col;
    int32_t asLong;
    int16_t asShort;
  } cases[] = {{"txt", -42, -42},       {"dbl", -7, -7},        {"big", INT32_MAX, INT16_MAX},
               {"tiny", -3, -3},        {"sh", -300, -300},     {"i", 0, 0}};
  for (const Case& c : cases) {
    SQLLEN ind = 0;
    EXPECT_EQ(s.GetItemLong(r, s.Col(c.col), &ind), c.asLong) << c.col;
    EXPECT_EQ(s.GetItemShort(r, s.Col(c.col)), c.asShort) << c.col;
    EXPECT_EQ(ind == SQL_NULL_DATA, std::string(c.col) == "i") << c.col;
  }
  s.SetItem(r, s.Col("txt"), "99999999999");
  EXPECT_EQ(s.GetItemLong(r, s.Col("txt")), INT32_MAX);
  // Neither a bad column nor a bad row reads outside the store.
  SQLLEN ind = 0;
  EXPECT_EQ(s.GetItemLong(r, 99, &ind), 0);
  EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_EQ(s.GetItemLongFromID(12345, s.Col("i"), ind), 0);
  EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_STREQ(s.GetItemString(int64_t(-1), s.Col("txt"), &ind), "");
  EXPECT_EQ(ind, SQL_NULL_DATA);
  GETTEXT gt(64, GETTEXT::SHOW_NULL_FLAG);
  s.GetItemTextFromRowID(777, s.Col("txt"), gt, nullptr);
  EXPECT_TRUE(gt.IsNULL() || gt.GetText() == GETTEXT::SHOW_NULL_A);
  s.GetItemText(int64_t(5), s.Col("txt"), gt);  // a position outside the primary buffer
  EXPECT_TRUE(gt.IsNULL() || gt.GetText() == GETTEXT::SHOW_NULL_A);
}

TEST_F(DynLayoutTest, TextIntoABufferCopiesWholeOrCut) {
  CDOSettingsStore s;
  ASSERT_EQ(s.Build({Column("t", SQL_VARCHAR, 20, 20)}), 0);
  uint64_t id = 0;
  auto* r = s.AddRow(id, 0);
  struct Case {
    const char* value;  // null: NULL
    size_t size;
    const char* expect;
  } cases[] = {{"abcd", 5, "abcd"}, {"abcde", 5, "abcd"}, {nullptr, 5, ""}, {"x", 1, ""}};
  for (const Case& c : cases) {
    s.SetItem(r, s.Col("t"), c.value);
    char buf[8];
    std::memset(buf, 'Z', sizeof buf);
    SQLLEN ind;
    EXPECT_STREQ(s.GetItemStringFromIDBuf(static_cast<int64_t>(id), s.Col("t"), buf, c.size, ind), c.expect);
    EXPECT_EQ(buf[c.size], 'Z');  // nothing past the buffer
  }
}

// The bind lengths and signs a column catalogue row gives, and the
// diagnostic of a driver that reports fewer octets than the column holds.
TEST_F(DynLayoutTest, CatalogueRowsGiveBindLengthsAndSigns) {
  CQVTr tr;  // not opened: only its name and quote go into the diagnostic
  struct Case {
    const char* what;
    SettingsRow row;
    int16_t cType;
    int64_t len, expected;
    const char* told;  // the kind of the smaller-buffer diagnostic, or null
  } cases[] = {
      {"char", Column("c", SQL_CHAR, 10, 10), SQL_C_CHAR, 0, 11, nullptr},
      {"char with too few octets", Column("c", SQL_CHAR, 10, 4), SQL_C_CHAR, 0, 11, "char"},
      {"numeric as text", Column("n", SQL_NUMERIC, 10, 12, 2), SQL_C_CHAR, 0, 15, nullptr},
      {"a default length", Column("t", SQL_VARCHAR, 10, 10), SQL_C_CHAR, 30, 31, nullptr},
      {"wide", Column("w", SQL_WVARCHAR, 5, 10), SQL_C_WCHAR, 0, 12, nullptr},
      {"wide with too few octets", Column("w", SQL_WVARCHAR, 5, 2), SQL_C_WCHAR, 0, 12, "wchar"},
      {"binary", Column("b", SQL_VARBINARY, 8, 8), SQL_C_BINARY, 0, 8, nullptr},
      {"binary with too few octets", Column("b", SQL_VARBINARY, 8, 3), SQL_C_BINARY, 0, 8, "binary"},
      {"integer", Column("i", SQL_INTEGER, 10, 4), SQL_C_SLONG, 4, 4, nullptr},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    tlytest::HubCapture cap;
    int64_t len = c.len;
    CDOSettingsStore::AdjustBufferLength(&tr, len, c.cType, c.row);
    EXPECT_EQ(len, c.expected);
    EXPECT_EQ(cap.HasLog(std::string("Smaller ") + (c.told ? c.told : "") + " buffer size"), c.told != nullptr);
  }
  SettingsRow unsignedInt = Column("u", SQL_INTEGER, 10, 4);
  unsignedInt.desc_unsigned = 1, unsignedInt.desc_unsigned_ind = 2;
  SettingsRow signedInt = Column("s", SQL_INTEGER, 10, 4);
  signedInt.desc_unsigned = 0, signedInt.desc_unsigned_ind = 2;
  EXPECT_EQ(CDOSettingsStore::GetSignedAttribute(unsignedInt), 0);
  EXPECT_EQ(CDOSettingsStore::GetSignedAttribute(signedInt), 1);
  EXPECT_EQ(CDOSettingsStore::GetSignedAttribute(Column("x", SQL_INTEGER, 10, 4)), 1) << "no attribute: signed";
  EXPECT_EQ(CDOSettingsStore::GetSignedAttribute(Column("v", SQL_VARCHAR, 10, 10)), -1);
}

// Value texts order by their bytes read unsigned (a text beyond ASCII after
// every ASCII one, as strcmp orders them) and are found by a C string.
TEST(ValueMapOrder, TextsOrderByUnsignedBytesAndAreFoundByACString) {
  tagValueMapStr map;
  map.m_map = {{"\xc3\xa9t\xc3\xa9", "summer"}, {"Z", "zulu"}, {"", "empty"}, {"a", "alpha"}};
  std::string order;
  for (const auto& [k, v] : map.m_map) order += v + " ";
  EXPECT_EQ(order, "empty zulu alpha summer ");
  const char* key = "\xc3\xa9t\xc3\xa9";
  ASSERT_NE(map.m_map.find(key), map.m_map.end());
  EXPECT_EQ(map.m_map.find(std::string_view("Zulu", 1))->second, "zulu");
  EXPECT_EQ(map.m_map.find("b"), map.m_map.end());
}

TEST_F(DynLayoutTest, ValueMapsShowTextsAndImages) {
  CDOSettingsStore s;
  ASSERT_EQ(s.Build({Column("code", SQL_CHAR, 4, 4), Column("flag", SQL_INTEGER)}), 0);
  s.SetValueMap(s.Col("code"), "(none)", std::map<std::string, std::string>{{"AB", "Alpha Beta"}});
  s.SetValueMap(s.Col("flag"), 8001, std::map<std::string, uint32_t>{{"1", 9001}});
  uint64_t id;
  auto* r = s.AddRow(id, 0);
  s.SetItem(r, s.Col("code"), "AB  ");  // CHAR(4): two letters, two blanks
  s.SetItemInteger(r, s.Col("flag"), 1, 4);
  GETTEXT gt(64, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE);
  EXPECT_EQ(std::string(s.GetItemTextFromRowID(static_cast<int64_t>(id), s.Col("code"), gt, nullptr)), "Alpha Beta");
  s.GetItemTextFromRowID(static_cast<int64_t>(id), s.Col("flag"), gt, nullptr);
  EXPECT_EQ(gt.GetImageID(), 9001u);
  // A value the map lacks shows as itself; NULL shows the map's NULL text
  // even where the converter does not show NULL.
  s.SetItem(r, s.Col("code"), "ZZ");
  GETTEXT plain(64, GETTEXT::USE_VALUE_MAP);
  EXPECT_EQ(std::string(s.GetItemTextFromRowID(static_cast<int64_t>(id), s.Col("code"), plain, nullptr)), "ZZ");
  s.SetItemNull(r, s.Col("code"));
  EXPECT_EQ(std::string(s.GetItemTextFromRowID(static_cast<int64_t>(id), s.Col("code"), plain, nullptr)), "(none)");
  // Without the switch the raw value shows.
  GETTEXT raw(64, 0);
  s.SetItem(r, s.Col("code"), "AB");
  EXPECT_EQ(std::string(s.GetItemTextFromRowID(static_cast<int64_t>(id), s.Col("code"), raw, nullptr)), "AB");
}

TEST_F(DynLayoutTest, WritesNeverPassTheBuffer) {
  CDOSettingsStore s;
  ASSERT_EQ(s.Build({Column("t", SQL_VARCHAR, 5, 5), Column("w", SQL_WVARCHAR, 3, 6), Column("n", SQL_NUMERIC, 3, 5, 0),
                     Column("d", SQL_LONGVARCHAR, 100000, 100000), Column("i", SQL_INTEGER)}),
            0);
  auto* r = s.AddRow();
  tlytest::HubCapture cap;
  // "aé€b": cut to 5 bytes would split the euro sign: 3 bytes are kept.
  s.SetItem(r, s.Col("t"), "a\xC3\xA9\xE2\x82\xAC" "b");
  SQLLEN ind;
  EXPECT_STREQ(s.GetItemString(r, s.Col("t"), &ind), "a\xC3\xA9");
  EXPECT_EQ(ind, 3);
  EXPECT_TRUE(cap->Has("was cut to fit its buffer")) << cap->Dump();
  std::string out;
  s.SetItem(r, s.Col("w"), "abcdef");
  EXPECT_EQ(std::string(s.GetItemStringT(out, r, s.Col("w"))), "abc");
  // A number whose text does not fit is refused, not cut into another number.
  EXPECT_EQ(s.SetItemInteger(r, s.Col("n"), 123456, 4), -1);
  EXPECT_TRUE(s.IsNull(r, s.Col("n")));
  EXPECT_EQ(s.SetItemInteger(r, s.Col("n"), 42, 4), 0);
  EXPECT_EQ(s.GetItemLong(r, s.Col("n")), 42);
  // A dynamic column takes any length and gives its buffer back on NULL.
  std::string longText(20000, 'x');
  s.SetItem(r, s.Col("d"), longText);
  EXPECT_EQ(std::string(s.GetItemString(r, s.Col("d"), &ind)), longText);
  s.SetItem(r, s.Col("d"), static_cast<const char*>(nullptr));
  EXPECT_TRUE(s.IsNull(r, s.Col("d")));
  EXPECT_EQ(*static_cast<void**>(s.GetValPtrDyn(r, s.Attr("d"))), nullptr);
  s.SetItemShort(r, s.Col("i"), -5, 2);
  EXPECT_EQ(s.GetItemLong(r, s.Col("i")), -5);
  s.SetItemInteger(r, s.Col("i"), 0, SQL_NULL_DATA);
  EXPECT_TRUE(s.IsNull(r, s.Col("i")));
}

TEST_F(DynLayoutTest, DescriptionRowsAddedAndNamesNormalised) {
  CDOSettingsStore s;
  CQVSQLColumns cols;
  auto* a = s.AddResultSetInfoRow(cols, "Amount", SQL_NUMERIC, "numeric");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ordinal_position, 1);
  EXPECT_EQ(a->buffer_length, 0);
  EXPECT_EQ(a->column_size, 0);  // the buffer length when no size is given
  int32_t ordinal = 7;
  auto* b = s.AddResultSetInfoRow(cols, "", SQL_WVARCHAR, nullptr, ordinal, 40, 20);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->column_name_ind, SQL_NULL_DATA);  // an empty label stays NULL
  EXPECT_EQ(b->type_name_ind, SQL_NULL_DATA);
  EXPECT_EQ(b->ordinal_position, 7);
  EXPECT_EQ(ordinal, 8);
  EXPECT_EQ(b->column_size, 20);
  // A copy of a row, its wide type narrowed; the ordinal is the new row's position.
  auto* c = s.AddResultSetInfoRow(cols, *a, 0x1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ordinal_position, 3);
  EXPECT_STREQ(c->column_name, "Amount");
  auto* d = s.AddResultSetInfoRow(cols, *b, 0x1);
  EXPECT_EQ(d->data_type, SQL_VARCHAR);
  s.NormalizeColumnNames(cols, nullptr);
  EXPECT_STREQ(cols.GetRow(0)->column_name, "amount");
}

TEST_F(DynLayoutTest, ComputedColumnsStatementsAndClearing) {
  CDOSettingsStore s;
  ASSERT_EQ(s.Build({Column("a", SQL_INTEGER, 10, 4, -1, 1)}), 0);
  // A computed column is found by name but is no result-set column.
  PFCOMPUTE_UNION f{};
  f.m_pfInt = static_cast<int32_t (CQVDataObjectBase::*)(uint64_t, SQLLEN&)>(&CDOSettingsStore::TenTimes);
  int64_t c = s.AddDataObjectCol("ten", DO_COMPUTE_TYPE::Int, f);
  EXPECT_EQ(s.GetDataObjectCol("ten", true), c);
  EXPECT_EQ(s.GetResultSetCol("ten", true), -1);
  EXPECT_FALSE(s.IsResultSetCol(c));
  EXPECT_EQ(s.GetResultSetColCount(), 1u);
  EXPECT_EQ(s.GetDataObjectDataType(c), DO_COMPUTE_TYPE::Int.GetDataType());
  EXPECT_EQ(s.GetDataObjectCol(c)->m_pCompute, &DO_COMPUTE_TYPE::Int);
  // A store without data source or connection.
  EXPECT_EQ(s.GetDsOid(), -1);
  EXPECT_FALSE(s.IsReadOnly());
  EXPECT_EQ(s.GetID(), 0u);

  // Only the select is built here; other slots define nothing.
  CQVSQLStmt stmt;
  EXPECT_EQ(s.SetStmtAttr(stmt, TDOstrelCmpDyn::InsertID, nullptr), 100);
  EXPECT_EQ(stmt.GetResultSetColCount(), 0u);
  s.m_strSelect = "select a from t";
  EXPECT_EQ(s.SetStmtAttr(stmt, TDOstrelCmpDyn::SelectID, nullptr), 0);
  EXPECT_EQ(stmt.GetResultSetColCount(), 1u);
  EXPECT_STREQ(stmt.GetSQL(), "select a from t");

  // Rows are written back by their status through slots 3, 4 and 5, as the update mask allows.
  auto* r = s.AddRow();
  EXPECT_EQ(s.GetStmtID(r), TDOstrelCmpDyn::InsertID);
  s.SetRowStatus(r, ROW_STATUS::DataModified);
  EXPECT_EQ(s.GetStmtID(r), TDOstrelCmpDyn::UpdateID);
  s.SetRowStatus(r, ROW_STATUS::Delete);
  EXPECT_EQ(s.GetStmtID(r), TDOstrelCmpDyn::DeleteID);
  s.SetUpdateMask(0x11);
  EXPECT_EQ(s.GetStmtID(r), 0);

  // Clearing leaves no row of the old layout.
  EXPECT_EQ(s.GetBaseCount(), 1u);
  s.ClearDataObject();
  EXPECT_EQ(s.GetBaseCount(), 0u);
  EXPECT_EQ(s.GetRowFromIDChecked(0), nullptr);
  EXPECT_EQ(s.GetDataObjectColCount(), 0u);
}
