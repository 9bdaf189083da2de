// The stores of a data comparison's sides on each product: a batch store of
// an inline comparison is laid out as its side store, lives in that store's
// heap and answers the side's table, identity and updatability from it; a
// store laid out from another one holds the other's rows whole; fetched
// values show as text, through their value maps, and name their rows.
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tlymcmp/engine/dostrelcmpinline.h"
#include "tlymcmp/engine/ostrelcmpinline.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

class SideStoresTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  // Tables l and r on the product, both with two rows: r with a column of
  // its own, and one the server numbers itself where the product has one.
  void Build() {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(Open(*m_server, *m_server));
    m_l = tlytest::UniqueName("ss_l");
    m_r = tlytest::UniqueName("ss_r");
    const tlytest::ServerKind kind = GetParam();
    const std::string identity = kind == tlytest::ServerKind::PostgreSQL ? "n serial, "
                                 : kind == tlytest::ServerKind::MariaDB  ? "n integer auto_increment primary key, "
                                                                         : "";
    for (const std::string& t : {m_l, m_r}) ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[0].Exec("create table " + m_l + " (k integer, v varchar(12), d decimal(10,2))"));
    ASSERT_TRUE(m_db[0].Exec("create table " + m_r + " (" + identity +
                             "k integer, v varchar(12), d decimal(10,2), w integer)"));
    for (const std::string& t : {m_l, m_r})
      ASSERT_TRUE(m_db[0].Exec("insert into " + t + " (k, v, d) values (1, 'one''s', 1.25), (2, NULL, -3.5)"));
    ASSERT_TRUE(Describe(0, "select k, v, d from " + m_l, m_l, {{"k", 1}}));
    ASSERT_TRUE(Describe(1, "select * from " + m_r, m_r, {{"k", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
  }
  void TearDown() override {
    m_cmp.reset();
    if (!m_l.empty())
      for (const std::string& t : {m_l, m_r}) m_db[0].Exec("drop table if exists " + t);
    DataCmpTest::TearDown();
  }
  std::string Value(CDOstrelCmpDyn& d, uint64_t i, const char* col) {
    GETTEXT gt(64, GETTEXT::SHOW_NULL_FLAG);
    const char* t = d.GetItemTextFromRowID(static_cast<int64_t>(d.GetRowID(i)), d.GetDataObjectCol(col, false), gt,
                                           nullptr);
    return t ? t : "";
  }
  // Build, then both sides retrieved: false when the test is to end.
  bool BuildAndRetrieve() {
    Build();
    if (HasFatalFailure() || IsSkipped()) return false;
    EXPECT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(Side(0).GetBaseCount(), 2u);
    EXPECT_EQ(Side(1).GetBaseCount(), 2u);
    return !HasFailure();
  }
  std::unique_ptr<tlytest::TestServer> m_server;
  std::string m_l, m_r;
};

TEST_P(SideStoresTest, AnInlineBatchStoreIsItsSideStoresShapeAndAnswersFromIt) {
  Build();
  if (HasFatalFailure() || IsSkipped()) return;
  COstrelCmpInline batch(m_cmp.get());
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpDyn* parent = m_cmp->GetDoDyn(s);
    // The controller layer's side store is the data store.
    EXPECT_EQ(static_cast<COstrelCmpDynBase&>(*m_cmp).GetDo(s), parent);
    CDOstrelCmpInline store(&batch, static_cast<uint32_t>(s));
    EXPECT_EQ(store.GetCmpInline(), &batch);
    EXPECT_EQ(store.GetParentDo(), parent);
    EXPECT_EQ(store.GetBufferSize(), m_cmp->GetInlineBufferSize());
    // The same columns at the same places, in the side store's heap.
    ASSERT_EQ(store.GetDataObjectColCount(), parent->GetDataObjectColCount());
    EXPECT_EQ(store.GetRowSize(), parent->GetRowSize());
    for (int64_t c = 0; c < static_cast<int64_t>(parent->GetDataObjectColCount()); ++c)
      EXPECT_STREQ(store.GetDataObjectColName(c), parent->GetDataObjectColName(c));
    EXPECT_EQ(store.GetHeap(), parent->GetHeap());
    EXPECT_FALSE(store.IsHeapOwner());
    EXPECT_TRUE(parent->IsHeapOwner());
    EXPECT_STREQ(store.GetSQLTableName(), (s ? m_r : m_l).c_str());
    EXPECT_TRUE(store.IsUpdatesApplicable());
    const char* identity = parent->GetIdentityColumnName();
    EXPECT_EQ(identity == nullptr, store.GetIdentityColumnName() == nullptr);
    if (identity) {
      EXPECT_STREQ(store.GetIdentityColumnName(), identity);
    }
    // The side store fills it; on its own it retrieves nothing.
    uint64_t count = 7;
    EXPECT_EQ(store.Retrieve(count), SQL_NO_DATA);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(store.GetBaseCount(), 0u);
  }
  // The right side's server-numbered column, where the product has one.
  EXPECT_EQ(m_cmp->GetDoDyn(0)->GetIdentityColumnName(), nullptr);
  const char* identity = m_cmp->GetDoDyn(1)->GetIdentityColumnName();
  if (GetParam() == tlytest::ServerKind::SQLite) {
    EXPECT_EQ(identity, nullptr);
  } else {
    EXPECT_STREQ(identity, "n");
  }
}

TEST_P(SideStoresTest, AStoreLaidOutFromTheSideStoreHoldsItsRowsWhole) {
  if (!BuildAndRetrieve()) return;
  CDOstrelCmpDyn& side = Side(0);
  CDOstrelCmpDyn copy(m_cmp.get(), 0);
  ASSERT_EQ(copy.SetDataObjectFrom(side, 16, 2), 0);
  for (uint64_t i = 0; i < side.GetBaseCount(); ++i) {
    uint64_t id = 0;
    ASSERT_NE(copy.AddRow(id, &side, side.GetRow(i), 0), nullptr);
  }
  ASSERT_EQ(copy.GetBaseCount(), 2u);
  for (uint64_t i = 0; i < 2; ++i)
    for (const char* col : {"k", "v", "d"}) EXPECT_EQ(Value(copy, i, col), Value(side, i, col)) << i << " " << col;
  // A store whose columns do not come out alike is refused.
  CDOstrelCmpDyn other(m_cmp.get(), 1);
  EXPECT_EQ(other.SetDataObjectFrom(side, 16, 2), -1);
}

// What the list and the messages show of fetched values: their text however
// the product binds them (narrow or wide), through a value map, through a map
// copied onto the other side's column, and a row named by its key.
TEST_P(SideStoresTest, FetchedValuesShowAsTextThroughValueMapsAndNameTheirRows) {
  if (!BuildAndRetrieve()) return;
  CDOstrelCmpDyn& left = Side(0);
  CDOstrelCmpDyn& right = Side(1);
  const int64_t k = left.GetDataObjectCol("k", false), v = left.GetDataObjectCol("v", false);
  const int64_t rv = right.GetDataObjectCol("v", false);
  ASSERT_GE(k, 0);
  ASSERT_GE(v, 0);
  ASSERT_GE(rv, 0);
  auto id = [](CDOstrelCmpDyn& d, uint64_t i) { return static_cast<int64_t>(d.GetRowID(i)); };
  // The text of the value as fetched: with the value-map switch the map's
  // text where it has one.
  auto shown = [](CDOstrelCmpDyn& d, int64_t row, int64_t col, uint32_t flags) {
    SQLLEN ind = 0;
    const void* value = d.GetRawValueFromRowID(row, col, ind);
    GETTEXT gt(64, flags);
    const char* t = d.GetItemText(col, value, ind, gt);
    if (gt.IsNULL() && !(flags & GETTEXT::SHOW_NULL_FLAG)) return std::string("<null>");
    return std::string(t ? t : "");
  };

  // Rows in key order: (1, 'one''s'), (2, NULL).
  const std::string nullMark = GETTEXT::SHOW_NULL_A;
  struct Row {
    int16_t key;
    const char* text;  // null: NULL
  } rows[] = {{1, "one's"}, {2, nullptr}};
  for (uint64_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SQLLEN ind = 0;
    EXPECT_EQ(left.GetItemShortFromID(id(left, i), k, ind), rows[i].key);
    EXPECT_NE(ind, SQL_NULL_DATA);
    std::string text = "stale";
    EXPECT_EQ(std::string(left.GetItemStringT(text, id(left, i), v, &ind)), rows[i].text ? rows[i].text : "");
    EXPECT_EQ(ind == SQL_NULL_DATA, rows[i].text == nullptr);
    EXPECT_EQ(shown(left, id(left, i), v, GETTEXT::SHOW_NULL_FLAG), rows[i].text ? rows[i].text : nullMark);
    EXPECT_EQ(shown(left, id(left, i), k, 0), std::to_string(rows[i].key));
  }
  // A row that is none of the store's reads as NULL.
  SQLLEN ind = 0;
  EXPECT_EQ(left.GetItemShortFromID(12345, k, ind), 0);
  EXPECT_EQ(ind, SQL_NULL_DATA);

  // A message about a row names it by its key.
  for (uint64_t i = 0; i < 2; ++i) {
    std::ostringstream os;
    left.IdentifyRow(os, left.GetRow(i), 0);
    EXPECT_EQ(os.str(), std::to_string(rows[i].key));
  }

  // A text map with a NULL text; an image map on the key.
  left.SetValueMap(v, "(no v)", std::map<std::string, std::string>{{"one's", "first"}});
  left.SetValueMap(k, std::map<std::string, uint32_t>{{"2", 77}});
  EXPECT_EQ(shown(left, id(left, 0), v, GETTEXT::USE_VALUE_MAP), "first");
  EXPECT_EQ(shown(left, id(left, 1), v, GETTEXT::USE_VALUE_MAP), "(no v)");
  EXPECT_EQ(shown(left, id(left, 0), v, 0), "one's") << "without the switch the value shows";
  {
    SQLLEN kind = 0;
    const void* key = left.GetRawValueFromRowID(id(left, 1), k, kind);
    GETTEXT gt(64, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE);
    left.GetItemText(k, key, kind, gt);
    EXPECT_EQ(gt.GetImageID(), 77u);
    // A key the map lacks shows its number.
    EXPECT_EQ(shown(left, id(left, 0), k, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE), "1");
    // Images only where the converter asks for them.
    EXPECT_EQ(shown(left, id(left, 1), k, GETTEXT::USE_VALUE_MAP), "2");
  }

  // A map copied onto the other side's column is its own: the right side
  // keeps the texts it was given when the left side's map changes.
  right.SetValueMap(rv, *left.GetValueMap(v));
  left.SetValueMap(v, std::map<std::string, std::string>{{"one's", "changed"}});
  EXPECT_EQ(shown(right, id(right, 0), rv, GETTEXT::USE_VALUE_MAP), "first");
  EXPECT_EQ(shown(right, id(right, 1), rv, GETTEXT::USE_VALUE_MAP), "(no v)");
  EXPECT_EQ(shown(left, id(left, 0), v, GETTEXT::USE_VALUE_MAP), "changed");
  // The new left map has no NULL text: NULL is NULL again.
  EXPECT_EQ(shown(left, id(left, 1), v, GETTEXT::USE_VALUE_MAP), "<null>");
}

// A side's description with a column the product leaves without a label is
// used, with a warning that numbers the column; a description built from
// rows (as the object comparisons build theirs) is refused for an unlabelled
// row unless warnings pass, and for a label it holds twice.
TEST_P(SideStoresTest, UnlabelledColumnsAreWarnedOfAndDuplicateLabelsRefused) {
  Build();
  if (HasFatalFailure() || IsSkipped()) return;
  // A label of one blank is empty once trimmed.
  const std::string blank = GetParam() == tlytest::ServerKind::MariaDB ? "' '" : "\" \"";
  m_rs[0]->m_strSelect = "select k, 1 as " + blank + ", v from " + m_l;
  CDOstrelCmpDyn& side = Side(0);
  // The message of the given type holding `text`.
  auto told = [](tlytest::HubCapture& cap, const LOGTYPE& type, const std::string& text) {
    for (const tlytest::LogRecord& r : cap->Items())
      if (r.kind == "msg" && r.level->Is(type) && r.text.find(text) != std::string::npos) return true;
    return false;
  };
  CQVSQLColumns cols;
  {
    tlytest::HubCapture cap;
    ASSERT_EQ(side.GetResultSetInfo(cols), 0) << cap->Dump();
    EXPECT_TRUE(told(cap, LOGTYPE::WARNING, "The following resultset column number(s) have no label: 2")) << cap->Dump();
  }
  ASSERT_EQ(cols.GetRowCount(), 3u);

  // Rows added to the description: one without a label, then a copy of k.
  ASSERT_NE(side.AddResultSetInfoRow(cols, "", SQL_INTEGER, "integer"), nullptr);
  EXPECT_EQ(cols.GetRow(3)->ordinal_position, 4);
  struct Case {
    uint32_t flags;
    int32_t rc;
    const LOGTYPE* type;
  } cases[] = {{0x0, -1, &LOGTYPE::ERR}, {0x2, 0, &LOGTYPE::WARNING}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    tlytest::HubCapture cap;
    EXPECT_EQ(side.ValidateResultSetInfo(cols, c.flags), c.rc);
    EXPECT_TRUE(told(cap, *c.type, "have no label: 4")) << cap->Dump();
  }
  ASSERT_NE(side.AddResultSetInfoRow(cols, *cols.GetRow(0), 0), nullptr);
  ASSERT_NE(side.AddResultSetInfoRow(cols, *cols.GetRow(0), 0), nullptr);
  tlytest::HubCapture cap;
  EXPECT_EQ(side.ValidateResultSetInfo(cols, 0x2), -1);
  // A label held three times is listed twice.
  EXPECT_TRUE(told(cap, LOGTYPE::ERR, "Duplicate resultset column labels: \nk, k")) << cap->Dump();
}

// Numbers written into a side's row land as its column's C type holds them
// (the key as an integer, a decimal as its text, a wide text not at all),
// and an empty text written as "nothing is NULL" is NULL.
TEST_P(SideStoresTest, NumbersAndTextsWrittenIntoASideRowFollowTheColumnsType) {
  if (!BuildAndRetrieve()) return;
  CDOstrelCmpDyn& side = Side(0);
  const int64_t k = side.GetDataObjectCol("k", false), v = side.GetDataObjectCol("v", false),
                d = side.GetDataObjectCol("d", false);
  uint64_t id = 0;
  auto* row = side.AddRow(id, 0);
  ASSERT_NE(row, nullptr);
  auto text = [&](int64_t col) {
    GETTEXT gt(64, 0);
    const char* t = side.GetItemTextFromRowID(static_cast<int64_t>(id), col, gt, nullptr);
    return gt.IsNULL() ? std::string("<null>") : std::string(t ? t : "");
  };
  EXPECT_EQ(side.SetItem(row, k, int32_t{-42}, 4), 0);
  EXPECT_EQ(side.GetItemLong(row, k), -42);
  EXPECT_EQ(text(k), "-42");
  EXPECT_EQ(side.SetItem(row, d, int32_t{7}, 4), 0);
  ASSERT_EQ(side.GetResultSetBCA(d)->m_nCType, SQL_C_CHAR);
  EXPECT_EQ(std::string(side.GetItemString(row, d)), "7");
  // v holds its text; a number goes in as text only where v is narrow.
  ASSERT_EQ(side.SetItem(row, v, std::string("kept")), 0);
  EXPECT_EQ(side.SetItemInteger(row, v, 12, 4), 0);
  EXPECT_EQ(text(v), side.GetResultSetBCA(v)->m_nCType == SQL_C_CHAR ? "12" : "kept");
  // The longest number's text, sign and all, fits d's room of 15 bytes whole.
  EXPECT_EQ(side.SetItemInteger(row, d, INT32_MIN, 4), 0);
  EXPECT_EQ(std::string(side.GetItemString(row, d)), std::to_string(INT32_MIN));
  struct Nil {
    const char* value;
    const char* shown;
  } nils[] = {{"", "<null>"}, {nullptr, "<null>"}, {"x", "x"}};
  for (const Nil& n : nils) {
    EXPECT_EQ(side.SetItemNillIsNull(row, v, n.value), 0);
    EXPECT_EQ(text(v), n.shown) << (n.value ? n.value : "null");
  }
  EXPECT_EQ(side.SetItemInteger(row, k, 5, SQL_NULL_DATA), 0);
  EXPECT_TRUE(side.IsNull(row, k));
  // No row, or no column: nothing is written.
  EXPECT_EQ(side.SetItemInteger(nullptr, k, 1, 4), -1);
  EXPECT_EQ(side.SetItemNillIsNull(row, 99, "x"), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, SideStoresTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
