// What the key and index kinds add to the catalogue's rows: the rows of each
// object ordered by key sequence (built once, the first of two rows of one
// sequence kept), and the one row of the repository's additional-information
// query copied into every row of its object. The information SQL of the
// cases is PostgreSQL's, set in the test's repository for side 0's product.
#include <set>
#include <string>
#include <vector>

#include "tlymcob/tests/compare/tablekeysfixture.h"
#include "tlymcmp/facade/autods.h"

namespace cobtest {
namespace {

class AddInfoTest : public TableKeysTest {
 protected:
  // The warnings about two rows of one key sequence.
  std::vector<std::string> SequenceWarnings() {
    std::vector<std::string> out;
    for (const tlytest::LogRecord& r : m_hub->Records())
      if (r.text.rfind("Multiple rows were found", 0) == 0) out.push_back(r.text);
    return out;
  }
  bool IsNullAt(CDOstrelCmpSchObjBase* d, int64_t row, const char* column) {
    return d->IsNull(d->GetRowFromIDChecked(row), d->GetResultSetCol(column, true));
  }
};

// A key of two columns whose second row comes to carry the first one's
// sequence: the map, once built, is not built again unless forced; then it
// keeps the first row and a warning names the key (and, with many tables,
// the table).
TEST_P(AddInfoTest, TheObjectMapIsBuiltOnceAndKeepsTheFirstRowOfASequence) {
  for (int s : {0, 1}) Build(s);
  for (const bool many : {false, true}) {
    SCOPED_TRACE(many ? "many tables" : "one table");
    COstrelCmpTablePK* cmp = nullptr;
    if (many) {
      MakeList();
      m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
      cmp = m_lsFcd->Own(new COstrelCmpTablePK(m_lsFcd, COstrelAppFcd::Get()));
      ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
      ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    } else {
      cmp = Compare<COstrelCmpTablePK>(P());
    }
    CDOstrelCmpTablePK* d = cmp->GetDoPK(0);
    ASSERT_EQ(d->IsMany(), many);
    const int64_t a = Row(d, "primary key", N("_pk"), 1), b = Row(d, "primary key", N("_pk"), 2);
    ASSERT_GE(a, 0) << HubText();
    ASSERT_GE(b, 0);
    tagTableObject key;
    d->GetTableObject(key, a);
    EXPECT_EQ(key.m_strName, P());
    auto seqs = [&]() {
      auto it = d->GetTableObjectMap().find(key);
      return it == d->GetTableObjectMap().end() ? CDOstrelCmpTablePK::SeqRows() : it->second;
    };
    d->BuildTableObjectMap(0);
    EXPECT_EQ(seqs(), (CDOstrelCmpTablePK::SeqRows{{1, a}, {2, b}}));
    d->SetItemShort(d->GetRowFromIDChecked(b), d->GetColNumKeySeq(), 1, sizeof(int16_t));
    m_hub->Clear();
    d->BuildTableObjectMap(0);
    EXPECT_EQ(seqs(), (CDOstrelCmpTablePK::SeqRows{{1, a}, {2, b}})) << "built already";
    EXPECT_TRUE(SequenceWarnings().empty());
    d->BuildTableObjectMap(1);
    // The row first in the store stays.
    uint64_t first = 0;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i)
      if (d->GetRowID(i) == static_cast<uint64_t>(a) || d->GetRowID(i) == static_cast<uint64_t>(b)) {
        first = d->GetRowID(i);
        break;
      }
    EXPECT_EQ(seqs(), (CDOstrelCmpTablePK::SeqRows{{1, first}}));
    const std::vector<std::string> warnings = SequenceWarnings();
    ASSERT_EQ(warnings.size(), 1u) << HubText();
    const std::string text = "Multiple rows were found for item '" + N("_pk") + "' key sequence 1";
    if (many) {
      EXPECT_EQ(warnings[0].rfind(text + ", table ", 0), 0u) << warnings[0];
      EXPECT_NE(warnings[0].find(P(), text.size()), std::string::npos) << warnings[0];
    } else {
      EXPECT_EQ(warnings[0], text);
    }
  }
}

// The information of an object is taken from exactly one row: none or two
// leave every additional value of its rows NULL, and it is not disabled.
TEST_P(AddInfoTest, AnObjectTakesItsInformationFromExactlyOneRow) {
  // As many rows as the table name's last digit says.
  SetInfoSQL("PK",
             "select 1 as status, cast(t.relname as varchar(64)) as note from pg_catalog.pg_class t cross join "
             "generate_series(1, case when right(t.relname, 1) between '0' and '9' then cast(right(t.relname, 1) as "
             "integer) else 0 end) g where t.relname = :table_name");
  const struct {
    const char* suffix;
    bool info;
  } cases[] = {{"_r0", false}, {"_r1", true}, {"_r2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix);
    const std::string t = N(c.suffix);
    Make(0, "create table " + Q(0, t) + " (id integer not null, k integer not null, primary key (id, k))",
         "drop table " + t);
    auto* cmp = Compare<COstrelCmpTablePK>(t);
    CDOstrelCmpTablePK* d = cmp->GetDoPK(0);
    ASSERT_GE(d->GetColNumFirstAdditional(), 0) << HubText();
    ASSERT_EQ(d->GetBaseCount(), 2u);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto row = static_cast<int64_t>(d->GetRowID(i));
      EXPECT_EQ(IsNullAt(d, row, "note"), !c.info);
      EXPECT_EQ(IsNullAt(d, row, "status"), !c.info);
      if (c.info) {
        EXPECT_EQ(Text(d, row, "note"), t);
      }
      EXPECT_FALSE(d->IsDisabled(row));
    }
  }
}

// Each run of rows of one object asks once; rows of two objects that
// alternate in the store ask again at every change.
TEST_P(AddInfoTest, TheInformationIsAskedAgainAtEachChangeOfObject) {
  for (int s : {0, 1}) Build(s);
  const std::string t = N("_two");
  Make(0, "create table " + Q(0, t) + " (id integer primary key, x1 integer, x2 integer, y1 integer, y2 integer, " +
              "constraint " + N("_fa") + " foreign key (x1, x2) references " + Q(0, P()) + " (a, b), constraint " +
              N("_fb") + " foreign key (y1, y2) references " + Q(0, P()) + " (a, b))");
  Make(0, "create sequence " + Q(0, "asked"));
  // Every question draws the next number.
  SetInfoSQL("FK", "select 1 as status, nextval('" + Q(0, "asked") +
                       "') as asked from pg_catalog.pg_constraint c join pg_catalog.pg_class t on t.oid = c.conrelid "
                       "where c.contype = 'f' and t.relname = :table_name and c.conname = :object_name");
  auto* in = Compare<COstrelCmpTableFK<fkinTYPE>>(t);
  CDOstrelCmpTableFKAnc* d = in->GetDoFK(0);
  ASSERT_EQ(d->GetBaseCount(), 4u) << HubText();
  std::vector<int64_t> rows;
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) rows.push_back(static_cast<int64_t>(d->GetRowID(i)));
  auto asked = [&]() {
    std::vector<std::string> out;
    for (int64_t r : rows) out.push_back(Text(d, r, "asked"));
    return out;
  };
  const int64_t nameCol = d->GetColNumFKName();
  auto names = [&]() {
    std::string out;
    for (int64_t r : rows) out += Text(d, r, "foreign key") == N("_fa") ? "a" : "b";
    return out;
  };
  // As retrieved the store holds each key's rows together.
  ASSERT_EQ(names(), "aabb");
  EXPECT_EQ(asked(), (std::vector<std::string>{"1", "1", "2", "2"}));
  // The same rows asked about again, as the store holds them, and with the
  // keys alternating.
  const struct {
    const char* order;
    std::vector<std::string> asked;
  } cases[] = {
      {"aabb", {"3", "3", "4", "4"}},
      {"abab", {"5", "6", "7", "8"}},
  };
  AutoDsList side(Fcd(), 0);
  ASSERT_NE(side.AcquireConnection(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    for (size_t i = 0; i < rows.size(); ++i)
      d->SetItem(d->GetRowFromIDChecked(rows[i]), nameCol, c.order[i] == 'a' ? N("_fa") : N("_fb"));
    ASSERT_EQ(names(), c.order);
    d->SetTransObject(side.GetDs());
    bool stopped = false;
    EXPECT_EQ(d->OnRetrieveEnding(rows.size(), 0, stopped), 0);
    d->ClearTransObject();
    EXPECT_FALSE(stopped);
    EXPECT_EQ(asked(), c.asked);
  }
}

// Values of every type reach the rows of their object as the query gave
// them: numbers wider than an integer, fractions, dates and times too.
TEST_P(AddInfoTest, ValuesOfEveryTypeAreCopiedWhole) {
  for (int s : {0, 1}) Build(s);
  SetInfoSQL("PK",
             "select 1 as status, cast(-2 as bigint) as big, cast(72057594037927937 as bigint) as wide, "
             "cast(1.5 as double precision) as dbl, cast(-0.25 as real) as flt, cast(12.25 as numeric(6, 2)) as num, "
             "cast('2024-05-06' as date) as dt, cast('2024-05-06 07:08:09.5' as timestamp) as ts, "
             "cast('x<y' as varchar(10)) as txt, true as flag");
  auto* cmp = Compare<COstrelCmpTablePK>(P());
  CDOstrelCmpTablePK* d = cmp->GetDoPK(0);
  ASSERT_GE(d->GetColNumFirstAdditional(), 0) << HubText();
  const int64_t row = Row(d, "primary key", N("_pk"), 2);
  ASSERT_GE(row, 0);
  const struct {
    const char* column;
    const char* text;
  } cases[] = {
      {"big", "-2"}, {"wide", "72057594037927937"}, {"dbl", "1.5"}, {"flt", "-0.25"}, {"num", "12.25"},
      {"dt", "2024-05-06"}, {"ts", "2024-05-06 07:08:09"}, {"txt", "x<y"}, {"flag", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(d, row, c.column), c.text) << c.column;
  // The time's fraction is kept, though the column's description shows none.
  SQLLEN ind = SQL_NULL_DATA;
  const auto* ts =
      static_cast<const TIMESTAMP_STRUCT*>(d->GetRawValueFromRowID(row, d->GetResultSetCol("ts", true), ind));
  ASSERT_NE(ts, nullptr);
  EXPECT_EQ(ind, static_cast<SQLLEN>(sizeof(TIMESTAMP_STRUCT)));
  EXPECT_EQ(ts->fraction, 500000000u);
  EXPECT_EQ(HubText().find("was cut"), std::string::npos) << HubText();
}

INSTANTIATE_TEST_SUITE_P(Pairs, AddInfoTest, ::testing::Values(ServerKind::PostgreSQL), PairParamName);

}  // namespace
}  // namespace cobtest
