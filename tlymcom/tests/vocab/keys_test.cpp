#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "tlymcom/vocab/cellkey.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymcom/vocab/dsitem.h"
#include "tlymcom/vocab/schemobject.h"

TEST(Keys, SchemaObjectsComparePartByPart) {
  tagSchemObject upper("c", "s", "T1"), lower("c", "s", "t1");
  EXPECT_TRUE(upper != lower);
  EXPECT_TRUE(upper < lower);
  EXPECT_FALSE(lower < upper);
  EXPECT_TRUE(tagSchemObject("a", "z", "z") < tagSchemObject("b", "a", "a"));
  EXPECT_TRUE(tagSchemObject("a", "a", "n", "") < tagSchemObject("a", "a", "n", "sig"));
  EXPECT_FALSE(tagSchemObject().IsValid());

  TQVSQLForeignKeys::tagBUF row{};
  std::strcpy(row.fktable_cat, "db");
  std::strcpy(row.fktable_schem, "dbo");
  std::strcpy(row.fktable_name, "orders");
  std::strcpy(row.fk_name, "fk_orders_cust");
  row.fk_name_ind = 14;
  row.fktable_cat_ind = 2;
  row.fktable_schem_ind = 3;
  row.fktable_name_ind = 6;
  EXPECT_TRUE(tagSchemObject(row) == tagSchemObject("db", "dbo", "orders", ""));
  tagTableObject fk(row);
  EXPECT_EQ(fk.m_strObjectName, "fk_orders_cust");
  EXPECT_EQ(fk.m_nKind, tagTableObject::NoKind);
  EXPECT_TRUE(fk.IsValid());
  // A name filling its buffer to the last byte is read no further.
  std::memset(row.fk_name, 'x', sizeof row.fk_name);
  EXPECT_EQ(tagTableObject(row).m_strObjectName.size(), sizeof row.fk_name);

  tagDBObject db;
  db.m_strName = "old";
  tagSchemObject so("c", "s", "n", "sig");
  so.CopyTo(db);
  EXPECT_EQ(db.m_strName, "n");
  so = db;
  EXPECT_TRUE(so.m_strSignature.empty());

  tagTableObject k3("c", "s", "t", "ix", 3), kNone("c", "s", "t", "ix", tagTableObject::NoKind);
  EXPECT_TRUE(k3 < kNone);
  EXPECT_FALSE(kNone < k3);
  EXPECT_TRUE(k3 != kNone);
  EXPECT_TRUE(tagTableObject("c", "s", "t", "a", 9) < tagTableObject("c", "s", "u", "a", 1));
  EXPECT_TRUE(tagTableObject("c", "s", "t", "a", 1) < tagTableObject("c", "s", "t", "b", 1));
}

TEST(Keys, CellsAndColumnPairsOrderWithoutOverflow) {
  EXPECT_FALSE(tagCell(-1, 5).IsValid());
  EXPECT_TRUE(tagCell(0, 0).IsValid());
  tagCell c(3, 4);
  c.Clear();
  EXPECT_TRUE(c == tagCell());
  struct Case {
    tagCell a, b;
    bool less;
  } cells[] = {
      {{1, 9}, {2, 0}, true},
      {{2, 0}, {1, 9}, false},
      {{1, 1}, {1, 2}, true},
      {{-1, 0}, {0, 0}, true},
      {{INT_MIN, 0}, {INT_MAX, 0}, true},  // the difference would overflow
      {{INT_MAX, 0}, {INT_MIN, 0}, false},
      {{INT_MAX, 0}, {-1, 0}, false},
  };
  for (const auto& k : cells) EXPECT_EQ(k.a < k.b, k.less) << k.a.m_nRow << " " << k.b.m_nRow;

  const uint32_t N = tagColPair::None;
  struct Pair {
    tagColPair a, b;
    bool less;
  } pairs[] = {
      {{N, 2}, {0, 1}, true},
      {{1, N}, {1, 5}, false},
      {{1, 5}, {1, N}, true},
      {{0, 0}, {1, 0}, true},
      {{0x7FFFFFFF, 0}, {0x80000000, 0}, false},  // read as signed, 0x80000000 is negative
      {{0x80000000, 0}, {1, 0}, true},
  };
  for (const auto& p : pairs) EXPECT_EQ(p.a < p.b, p.less) << p.a.m_aCol[0] << "," << p.a.m_aCol[1];
  EXPECT_FALSE(tagColPair(3, N).IsValid());
  EXPECT_FALSE(tagColPair().IsValid());
  const uint32_t arr[2] = {4, 5};
  EXPECT_TRUE(tagColPair(arr) == tagColPair(4, 5));
}

TEST(Keys, DataSourceItemsAndTextBuffers) {
  EXPECT_TRUE(DsItem("Sales", 4) == DsItem("SALES", 4));
  EXPECT_FALSE(DsItem("Sales", 4) == DsItem("Sales", 5));
  EXPECT_FALSE(DsItem("Sales", 4) < DsItem("Sales", 5));
  EXPECT_FALSE(DsItem("Sales", 5) < DsItem("Sales", 4));
  EXPECT_TRUE(DsItem("alpha", 9) < DsItem("Beta", 1));

  TABLE_TYPE_BUF table("TABLE"), view("VIEW"), sys("SYSTEM TABLE"), empty;
  EXPECT_TRUE(table < view);
  EXPECT_TRUE(sys < table);
  EXPECT_TRUE(empty < sys);
  EXPECT_TRUE(table == TABLE_TYPE_BUF("TABLE"));
  std::string longName(300, 's');
  tagTableSchemBuf cut(longName.c_str());
  EXPECT_EQ(std::strlen(cut.c_str()), 256u);
  EXPECT_TRUE(TABLE_TYPE_BUF("\xC3\xA9") == TABLE_TYPE_BUF("\xC3\xA9"));
  EXPECT_TRUE(TABLE_TYPE_BUF("Z") < TABLE_TYPE_BUF("\xC3\xA9"));  // bytes compare unsigned
}

TEST(Names, CombineNames) {
  struct Case {
    const char* n0;
    const char* n1;
    uint32_t flags;
    const char* out;
    bool sep;
  } cases[] = {
      {"SALES", "Sales", 0, "SALES", false},
      {"SALES", "Sales", 0x5, "SALES / Sales", true},
      {"SALES", "Sales", 0x4, "SALES", false},
      {"A", "B", 0, "A / B", true},
      {"A", "B", 0x2, "A\\B", true},
      {"A", "", 0, "A", false},
      {"A", "", 0x1, "A /", true},
      {"", "B", 0x1, "/ B", true},
      {"", "B", 0, "B", false},
      {"", "", 0x7, "", false},
      {nullptr, nullptr, 0, "", false},
      {"  A", "B  ", 0, "A / B", true},
      {"a'b", "c;d", 0, "a'b / c;d", true},
  };
  for (const auto& c : cases) {
    const char* names[2] = {c.n0, c.n1};
    std::string out;
    bool sep = !c.sep;
    EXPECT_STREQ(CombineNames(out, sep, names, c.flags), c.out) << (c.n0 ? c.n0 : "") << "|" << (c.n1 ? c.n1 : "");
    EXPECT_EQ(sep, c.sep);
  }
  std::string names[2] = {"x", "y"}, out;
  EXPECT_STREQ(CombineNames(out, names, 0), "x / y");
}

TEST(Names, TypeCodesByName) {
  std::map<std::string, std::string> types{{"12", "stale"}, {"other", "kept"}};
  PopulateSQLDataTypeMap(types);
  EXPECT_EQ(types["12"], "SQL_VARCHAR");
  EXPECT_EQ(types["-9"], "SQL_WVARCHAR");
  EXPECT_EQ(types["other"], "kept");
  std::map<std::string, std::string> subs;
  PopulateSQLDatetimeSubMap(subs);
  EXPECT_EQ(subs["13"], "SQL_CODE_MINUTE_TO_SECOND");
  EXPECT_EQ(subs["1"], "SQL_CODE_YEAR");
}
