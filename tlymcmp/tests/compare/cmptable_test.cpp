/*
 * Checks the comparator table against a hand-written list of its cells and then tries the calls
 * that use and change it. ExpectedCell reads the list for one pair of ids, and the test over all
 * cells compares presence of comparators, swap flags and conversions with it. Further tests look
 * up ids through the type registry and check comparability, mixed-sign integers and the exchange
 * of arguments in swapped cells. The table is static state shared by all of these tests, so the
 * one that registers comparators has to put back what it changed.
 */
#include "tlymcmp/compare/ostrelcmptable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/compare/cmpnumber.h"
#include "tlymcmp/compare/cmptext.h"

namespace {

// The expected table, written out from the list of comparators by type pair.
// Per left id: the right ids with a comparator; 's' marks a swapped cell.
const char* const kComparable[67] = {
    /*  0 */ "",
    /*  1 */ "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 58s 60s 61s 62 64s 65s",
    /*  2 */ "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 58s 59 60s 61s 62 64s 65s 66",
    /*  3 */ "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 58s 59 60s 61s 62 64s 65s 66",
    /*  4 */ "1s 2s 3s 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18s 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 58s 60s 61s 62s 64s 65s",
    /*  5 */ "1s 2s 3s 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18s 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 58s 59 60s 61s 62s 64s 65s 66",
    /*  6 */ "1s 2s 3s 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18s 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 58s 59 60s 61s 62s 64s 65s 66",
    /*  7 */ "1s 2s 3s 4 5 6 7 11 12 13 15 16 25 26 39s 41s 42s 44s 45s 46s 47s 48s 49s 50s 51s 52s 53s 54s 55s 56s 57s 59 60s 61s 62s 66",
    /*  8 */ "1 2 3 4 5 6 8 9 10 14 17 18 62 63",
    /*  9 */ "1 2 3 4 5 6 8 9 10 14 17 18 62 63",
    /* 10 */ "1 2 3 4 5 6 8 9 10 14 17 18 62 63",
    /* 11 */ "1s 2s 3s 4 5 6 7 11 12 13 15 16 18s 25 26 41s 44s 59 66",
    /* 12 */ "1s 2s 3s 4 5 6 7 11 12 13 15 16 18s 25 26 41s 44s 59 66",
    /* 13 */ "1s 2s 3s 4 5 6 7 11 12 13 15 16 18s 25 26 41s 44s 59 66",
    /* 14 */ "1 2 3 4 5 6 8 9 10 14 62 63",
    /* 15 */ "1s 2s 3s 4 5 6 7 11 12 13 15 16 25 26 41s 44s 59 66",
    /* 16 */ "1s 2s 3s 4 5 6 7 11 12 13 15 16 59 62s 66",
    /* 17 */ "1 2 3 4 5 6 8 9 10 17 18 62",
    /* 18 */ "1 2 3 4 5 6 8 9 10 11 12 13 17 18 25 26 41s 44s 62",
    /* 19 */ "",
    /* 20 */ "",
    /* 21 */ "",
    /* 22 */ "",
    /* 23 */ "",
    /* 24 */ "",
    /* 25 */ "1s 2s 3s 4s 5s 6s 7s 11s 12s 13s 15s 18s 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 45s 46s 48s 49s 50s 51s 62s 64s 65s",
    /* 26 */ "1s 2s 3s 4s 5s 6s 7s 11s 12s 13s 15s 18s 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 45s 46s 48s 49s 50s 51s 62s 64s 65s",
    /* 27 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 28 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 29 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 30 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 31 */ "1 2 3 4 5 6 25 26 27 28 29 30 31 32 33 34s 35 36 37 38 51s 62 64 65",
    /* 32 */ "1 2 3 4 5 6 25 26 27 28 29 30 31 32 33 34s 35 36 37 38 51s 62 64 65",
    /* 33 */ "1 2 3 4 5 6 25 26 27 28 29 30 31 32 33 34s 35 36 37 38 51s 62 64 65",
    /* 34 */ "1 2 3 4 5 6 25 26 27 28 29 30 31 32 33 34 35 36 37 38 62 64 65",
    /* 35 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 36 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 37 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 38 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 62 64 65",
    /* 39 */ "1 2 3 4 5 6 7 39 41s 42 44s 61s",
    /* 40 */ "40 43 60s",
    /* 41 */ "1 2 3 4 5 6 7 11 12 13 15 18 39 41 42 44 61s",
    /* 42 */ "1 2 3 4 5 6 7 39 41s 42 44s 61s",
    /* 43 */ "40 43 60s",
    /* 44 */ "1 2 3 4 5 6 7 11 12 13 15 18 39 41 42 44 61s",
    /* 45 */ "1 2 3 4 5 6 7 25 26 27 28 29 30 35 36 37 38 45 46 47 64 65",
    /* 46 */ "1 2 3 4 5 6 7 25 26 27 28 29 30 35 36 37 38 45 46 47 64 65",
    /* 47 */ "1 2 3 4 5 6 7 45 46 47",
    /* 48 */ "1 2 3 4 5 6 7 25 26 27 28 29 30 35 36 37 38 48 52 53 54 64 65",
    /* 49 */ "1 2 3 4 5 6 7 25 26 27 28 29 30 35 36 37 38 49 52 53 54 55 56 64 65",
    /* 50 */ "1 2 3 4 5 6 7 25 26 27 28 29 30 35 36 37 38 50 53 54 55 56 57 64 65",
    /* 51 */ "1 2 3 4 5 6 7 25 26 27 28 29 30 31 32 33 35 36 37 38 51 54 56 57 64 65",
    /* 52 */ "1 2 3 4 5 6 7 48 49 52 53 54 55 56",
    /* 53 */ "1 2 3 4 5 6 7 48 49 50 52 53 54 55 56 57",
    /* 54 */ "1 2 3 4 5 6 7 48 49 50 51 52 53 54 55 56 57",
    /* 55 */ "1 2 3 4 5 6 7 49 50 52 53 54 55 56 57",
    /* 56 */ "1 2 3 4 5 6 7 49 50 51 52 53 54 55 56 57",
    /* 57 */ "1 2 3 4 5 6 7 50 51 53 54 55 56 57",
    /* 58 */ "1 2 3 4 5 6 58",
    /* 59 */ "2s 3s 5 6 7 11 12 13 15 16 59 62s 66",
    /* 60 */ "1 2 3 4 5 6 7 40 43 60",
    /* 61 */ "1 2 3 4 5 6 7 39 41 42 44 61",
    /* 62 */ "1s 2s 3s 4 5 6 7 8 9 10 14 16 17 18s 25 26 27s 28s 29s 30s 31s 32s 33s 34s 35s 36s 37s 38s 59 62 66",
    /* 63 */ "8 9 10 14 63",
    /* 64 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 64 65",
    /* 65 */ "1 2 3 4 5 6 25 26 27 28 29 30 31s 32s 33s 34 35 36 37 38 45s 46s 48s 49s 50s 51s 64 65",
    /* 66 */ "2s 3s 5 6 7 11 12 13 15 16 59 62s 66",
};
// Per left id: the right ids of conversion cells; 'f' marks a flag without a conversion comparator.
const char* const kConversion[67] = {
    /*  0 */ "",
    /*  1 */ "4f 5f 6f 25 26 27 28 29 30 31 32 33 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 60 61 64 65",
    /*  2 */ "4f 5f 6f 25 26 27 28 29 30 31 32 33 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 60 61 64 65",
    /*  3 */ "4f 5f 6f 25 26 27 28 29 30 31 32 33 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 60 61 64 65",
    /*  4 */ "25 26 27 28 29 30 31 32 33 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 60 61 64 65",
    /*  5 */ "25 26 27 28 29 30 31 32 33 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 60 61 64 65",
    /*  6 */ "25 26 27 28 29 30 31 32 33 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 60 61 64 65",
    /*  7 */ "45 46 47 48 49 50 51 52 53 54 55 56 57",
    /*  8 */ "",
    /*  9 */ "",
    /* 10 */ "",
    /* 11 */ "",
    /* 12 */ "",
    /* 13 */ "",
    /* 14 */ "",
    /* 15 */ "",
    /* 16 */ "",
    /* 17 */ "",
    /* 18 */ "",
    /* 19 */ "",
    /* 20 */ "",
    /* 21 */ "",
    /* 22 */ "",
    /* 23 */ "",
    /* 24 */ "",
    /* 25 */ "",
    /* 26 */ "",
    /* 27 */ "",
    /* 28 */ "",
    /* 29 */ "",
    /* 30 */ "",
    /* 31 */ "",
    /* 32 */ "",
    /* 33 */ "",
    /* 34 */ "",
    /* 35 */ "",
    /* 36 */ "",
    /* 37 */ "",
    /* 38 */ "",
    /* 39 */ "",
    /* 40 */ "",
    /* 41 */ "",
    /* 42 */ "",
    /* 43 */ "",
    /* 44 */ "",
    /* 45 */ "",
    /* 46 */ "",
    /* 47 */ "",
    /* 48 */ "",
    /* 49 */ "",
    /* 50 */ "",
    /* 51 */ "",
    /* 52 */ "",
    /* 53 */ "",
    /* 54 */ "",
    /* 55 */ "",
    /* 56 */ "",
    /* 57 */ "",
    /* 58 */ "",
    /* 59 */ "",
    /* 60 */ "",
    /* 61 */ "",
    /* 62 */ "",
    /* 63 */ "",
    /* 64 */ "",
    /* 65 */ "",
    /* 66 */ "",
};

// One cell of the lists in unpacked form. The defaults describe a pair that is not listed, with no
// comparator and no conversion. An entry such as "4f" sets conversion but leaves
// conversionComparator false, while a plain "25" in the same row sets both.
struct Expected {
  bool comparator = false;
  bool swap = false;
  bool conversion = false;
  bool conversionComparator = false;
};

// Scans the rows of l in both lists for the entry of r. The lists have 67 rows and l is not
// checked, so a higher DATA_TYPE_COUNT needs new rows before the loops over all ids may reach
// them.
Expected ExpectedCell(uint16_t l, uint16_t r) {
  Expected e;
  std::istringstream cmp(kComparable[l]);
  for (std::string item; cmp >> item;) {
    // std::stoi stops at the first character that is no digit, so "27s" is read as 27 and the
    // suffix is looked at separately. Each entry must therefore begin with its number; one without
    // digits would make stoi throw.
    if (std::stoi(item) != r) continue;
    e.comparator = true;
    // In row 1 the entry "27s" means that the pair (1, 27) runs with its arguments exchanged,
    // while row 27 lists 1 without a suffix because that order is the direct one.
    e.swap = item.back() == 's';
  }
  std::istringstream cvt(kConversion[l]);
  for (std::string item; cvt >> item;) {
    if (std::stoi(item) != r) continue;
    e.conversion = true;
    e.conversionComparator = item.back() != 'f';
  }
  return e;
}

// Takes each id to its SQL type and key and back through the registry. The lists above and the
// table are indexed by these ids, so a renumbering on one side alone would attach comparators to
// the wrong types. The loop begins at 1, as id 0 stands for no comparable type.
TEST(CmpTable, IdsAreThoseOfTheTypeRegistry) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  for (uint16_t id = 1; id < COstrelCmpTable::DATA_TYPE_COUNT; ++id) {
    int16_t type, key;
    COstrelCmpTable::GetTypeOfID(id, type, key);
    EXPECT_EQ(dt.GetDataTypeID(type, key), id) << "type " << type << " key " << key;
  }
}

TEST(CmpTable, EveryCellIsAsListed) {
  // An assertion rather than an expectation, because comparing thousands of cells of a table that
  // was not filled would only bury the real cause under failures.
  ASSERT_EQ(COstrelCmpTable::m_bInitialized, 1);
  int comparable = 0, withConverter = 0, flagOnly = 0;
  // Unlike the registry test this starts at 0, so that the row and the column of id 0 are shown to
  // be empty too.
  for (uint16_t l = 0; l < COstrelCmpTable::DATA_TYPE_COUNT; ++l) {
    for (uint16_t r = 0; r < COstrelCmpTable::DATA_TYPE_COUNT; ++r) {
      const tagCmpInfo& c = COstrelCmpTable::GetCmpInfo(l, r);
      const Expected e = ExpectedCell(l, r);
      SCOPED_TRACE("cell [" + std::to_string(l) + "][" + std::to_string(r) + "]");
      // Checks that a comparator is there, not which one it is; a wrong function in a listed cell
      // has to be noticed by the tests that compare values.
      EXPECT_EQ(c.m_pfCmp != nullptr, e.comparator);
      EXPECT_EQ(c.m_bSwap, e.swap);
      EXPECT_EQ(c.m_bCvt, e.conversion);
      EXPECT_EQ(c.m_pfCmpCvt != nullptr, e.conversionComparator);
      // Every pair is comparable in both orders or in neither.
      EXPECT_EQ(c.m_pfCmp != nullptr, COstrelCmpTable::GetCmpInfo(r, l).m_pfCmp != nullptr);
      comparable += c.m_pfCmp != nullptr;
      withConverter += c.m_pfCmpCvt != nullptr;
      flagOnly += c.m_bCvt && !c.m_pfCmpCvt;
    }
  }
  EXPECT_GT(comparable, 0);
  // One registration per conversion cell: 229 with a conversion comparator, 9
  // with the flag alone.
  EXPECT_EQ(withConverter, 229);
  EXPECT_EQ(flagOnly, 9);
}

TEST(CmpTable, ComparableTypesAndConversions) {
  struct Pair {
    int16_t a, b;
    bool comparable;
  };
  // These pairs are given as SQL type codes, not as table ids, so they also cover the step from a
  // type to its id, including a code that the registry does not know.
  const Pair kPairs[] = {
      {SQL_CHAR, -152, false},          // SQL_SS_XML
      {SQL_VARCHAR, -152, true},
      {SQL_WCHAR, 18003, false},        // SQL_TD_XML
      {SQL_WVARCHAR, 18003, true},
      {SQL_VARCHAR, SQL_TYPE_TIME, false},
      {SQL_INTEGER, SQL_INTEGER, true},  // signed and unsigned in every combination
      {SQL_INTEGER, SQL_BIT, true},
      {SQL_BIGINT, SQL_WVARCHAR, true},
      {-114, SQL_WVARCHAR, true},        // SQL_INFX_BIGINT
      {-114, -150, false},               // ... but not against SQL_VARIANT
      {SQL_BIGINT, -150, true},
      {2000, 2000, false},               // SQL_SF_TIMESTAMP_LTZ: not even with itself
      {1234, 1234, false},               // a type nobody knows
      {SQL_INTERVAL_YEAR, SQL_INTERVAL_DAY, false},
      {SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR_TO_MINUTE, false},  // no field in common
      {SQL_INTERVAL_DAY, SQL_INTERVAL_DAY_TO_HOUR, true},
      {SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTEGER, false},
      {SQL_INTERVAL_SECOND, SQL_DOUBLE, true},
      {SQL_GUID, SQL_BINARY, false},
      {-154, -155, false},  // SQL Server time and offset timestamp
  };
  for (const Pair& p : kPairs) {
    EXPECT_EQ(COstrelCmpTable::IsComparable(p.a, p.b), p.comparable) << p.a << " " << p.b;
    // Repeated with the types exchanged, since each order has its own cell and a registration
    // could fill just one of them.
    EXPECT_EQ(COstrelCmpTable::IsComparable(p.b, p.a), p.comparable) << p.b << " " << p.a;
  }
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  const uint16_t varchar = dt.GetDataTypeID(SQL_VARCHAR, -1), wvarchar = dt.GetDataTypeID(SQL_WVARCHAR, -1),
                 time = dt.GetDataTypeID(SQL_TYPE_TIME, -1);
  // A text and a time have no direct comparator, as the pair list above says, yet there is a
  // conversion: it orders two texts as times. The two questions are independent, so one answer
  // cannot be derived from the other.
  EXPECT_TRUE(COstrelCmpTable::hasCompareConvert(varchar, time, false));
  EXPECT_TRUE(COstrelCmpTable::hasCompareConvert(varchar, time, true));
  // The last argument decides whether a cell with the flag alone counts. Narrow against wide text
  // is such a cell, so the answer is false without it and true with it.
  EXPECT_FALSE(COstrelCmpTable::hasCompareConvert(varchar, wvarchar, false));
  EXPECT_TRUE(COstrelCmpTable::hasCompareConvert(varchar, wvarchar, true));
  // Conversions are listed for text ids on the left only, so the reverse order has none even when
  // flag-only cells count.
  EXPECT_FALSE(COstrelCmpTable::hasCompareConvert(time, varchar, true));
  EXPECT_EQ(COstrelCmpTable::GetPfCmp(0), nullptr);
  // DATA_TYPE_COUNT is one past the last id, so this checks the upper bound of the lookup, which
  // must give null instead of reading beyond the table.
  EXPECT_EQ(COstrelCmpTable::GetPfCmp(COstrelCmpTable::DATA_TYPE_COUNT), nullptr);
  EXPECT_EQ(COstrelCmpTable::GetPfCmp(varchar), CmpSQL_VARCHAR);
}

TEST(CmpTable, SignedAndUnsignedIntegersHaveTheirOwnComparators) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  // The second argument selects the sign here: 0 gives the id of the unsigned integer and 1 that
  // of the signed one. Types without that distinction are looked up with -1.
  const uint16_t u = dt.GetDataTypeID(SQL_INTEGER, 0), s = dt.GetDataTypeID(SQL_INTEGER, 1);
  const tagCmpInfo &us = COstrelCmpTable::GetCmpInfo(u, s), &su = COstrelCmpTable::GetCmpInfo(s, u);
  // Both orders are direct cells with a comparator of their own, so neither result comes from
  // negating the other.
  EXPECT_FALSE(us.m_bSwap);
  EXPECT_FALSE(su.m_bSwap);
  EXPECT_NE(us.m_pfCmp, su.m_pfCmp);
  // The values are chosen so that comparing in either 32-bit type would go wrong. As int32_t,
  // 3000000000 would become -1294967296 and fall below -1; as uint32_t, -1 would become 4294967295
  // and exceed 3000000000. Only a comparison by mathematical value gives 1.
  const uint32_t big = 3000000000u;
  const int32_t minus = -1;
  tagCmpProperty p;
  const tagCmpProperty* props[2] = {&p, &p};
  // One flag serves both calls because both values are four bytes long, so exchanging the
  // arguments leaves the lengths right.
  tagCmpFlag f(4, 4, 0, 0, tagTsPrec(), false);
  EXPECT_EQ(COstrelCmpTable::CompareValues(u, s, &big, &minus, f, props), 1);
  EXPECT_EQ(COstrelCmpTable::CompareValues(s, u, &minus, &big, f, props), -1);
}

// A swapped cell gives the exact negation of its comparator on the exchanged
// values, the value that marks a failure included, and the failure reaches
// the caller's flag.
TEST(CmpTable, SwappedCellNegatesAndKeepsTheErrorMark) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  const uint16_t text = dt.GetDataTypeID(SQL_VARCHAR, -1), integer = dt.GetDataTypeID(SQL_INTEGER, 1);
  // The test proves something only if text first is the swapped order and integer first the direct
  // one, so it stops here if the registration is ever turned around.
  ASSERT_TRUE(COstrelCmpTable::GetCmpInfo(text, integer).m_bSwap);
  ASSERT_FALSE(COstrelCmpTable::GetCmpInfo(integer, text).m_bSwap);
  tagCmpProperty p;
  const tagCmpProperty* props[2] = {&p, &p};
  struct Case {
    const char* text;
    int32_t number;
    int textFirst;  // result in the order (text, integer)
    bool error;
  };
  // A text that is no number sorts before every number.
  const Case kCases[] = {{"12", 9, 1, false}, {"9", 12, -1, false}, {" 7 ", 7, 0, false}, {"abc", 0, -1, true},
                         {"", 0, -1, true},   {"1;drop", 1, -1, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The lengths follow the order of the values in the call: 4 for the integer first, then the
    // text without its terminator. The second flag below has them the other way round.
    tagCmpFlag direct(4, static_cast<int64_t>(std::strlen(c.text)), 0, 0, tagTsPrec(), false);
    const int plain = COstrelCmpTable::CompareValues(integer, text, &c.number, c.text, direct, props);
    EXPECT_EQ(direct.HasError(), c.error);
    // A fresh flag for the second call, so that an error left by the first cannot pass for one
    // reported by the swapped cell.
    tagCmpFlag swapped(static_cast<int64_t>(std::strlen(c.text)), 4, 0, 0, tagTsPrec(), false);
    const int r = COstrelCmpTable::CompareValues(text, integer, c.text, &c.number, swapped, props);
    EXPECT_EQ(r, c.textFirst);
    // Compares the exact values and not just their signs. For "abc" against 0 the direct call
    // gives 1, as the number sorts after the unreadable text, and the swapped call must give -1
    // with the error marked as well.
    EXPECT_EQ(r, -plain);
    EXPECT_EQ(swapped.HasError(), c.error);
  }
}

// The swapped call sees the lengths and digits of its own arguments.
TEST(CmpTable, SwappedCellExchangesLengthsAndProperties) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  const uint16_t wide = dt.GetDataTypeID(SQL_WVARCHAR, -1), narrow = dt.GetDataTypeID(SQL_VARCHAR, -1);
  // The wide value comes first here, and this order is the swapped one, so the comparator itself
  // receives the narrow text on its left.
  ASSERT_TRUE(COstrelCmpTable::GetCmpInfo(wide, narrow).m_bSwap);
  const std::u16string w = u"ab  ";
  const char* n = "ab";
  tagCmpProperty caseless, exact;
  caseless.m_bCaseSensitive = false;
  const tagCmpProperty* props[2] = {&caseless, &exact};
  // Right trimmed: the wide value is cut to two units by its length.
  tagCmpFlag f(4, 2, 0, 0, tagTsPrec(), true);
  // The wide length of 4 bytes covers "ab" and leaves out the two spaces, so the values are equal.
  // If the lengths stayed in place while the values were exchanged, the wide text would be read
  // with 2 bytes, as "a" alone, and the result would differ.
  EXPECT_EQ(COstrelCmpTable::CompareValues(wide, narrow, w.c_str(), n, f, props), 0);
  // With 8 bytes all four units count, and the trailing spaces make the wide value the greater
  // one.
  tagCmpFlag longer(8, 2, 0, 0, tagTsPrec(), true);
  EXPECT_EQ(COstrelCmpTable::CompareValues(wide, narrow, w.c_str(), n, longer, props), 1);
  EXPECT_FALSE(longer.HasError());
}

// The registration calls by SQL type: the mirrored cell of a pair of
// different types exchanges the arguments unless the first cell already
// does. Tried on two types that compare with nothing, and undone.
TEST(CmpTable, RegistrationsBySqlType) {
  const CQVODBCDataType& dt = CQVODBCDataType::Get();
  const uint16_t ltz = dt.GetDataTypeID(2000, -1), tz = dt.GetDataTypeID(2001, -1);
  // The pair must be empty at the start, because the clean-up at the end writes null and would
  // otherwise erase a real registration.
  ASSERT_EQ(COstrelCmpTable::GetCmpInfo(ltz, tz).m_pfCmp, nullptr);
  struct Case {
    bool mirrored, swap;
    bool firstSwap, mirrorSwap;
  };
  // The first cell takes the swap argument as it is. The other cell swaps only when mirrored is
  // true and swap is false, so at most one of the two orders exchanges its arguments.
  const Case kCases[] = {{true, false, false, true}, {true, true, true, false}, {false, false, false, false},
                         {false, true, true, false}};
  for (const Case& c : kCases) {
    COstrelCmpTable::SetPfCmp2(2000, 2001, -1, -1, CmpSQL_BINARY, c.mirrored, c.swap);
    // Expectations are used from here on, not assertions, so that a failure does not leave the
    // test before the table is restored.
    EXPECT_EQ(COstrelCmpTable::GetCmpInfo(ltz, tz).m_pfCmp, CmpSQL_BINARY);
    EXPECT_EQ(COstrelCmpTable::GetCmpInfo(ltz, tz).m_bSwap, c.firstSwap);
    EXPECT_EQ(COstrelCmpTable::GetCmpInfo(tz, ltz).m_pfCmp, CmpSQL_BINARY);
    EXPECT_EQ(COstrelCmpTable::GetCmpInfo(tz, ltz).m_bSwap, c.mirrorSwap);
  }
  // The same type twice writes one cell only.
  COstrelCmpTable::SetPfCmp2(2000, 2000, -1, -1, CmpSQL_BINARY, true, false);
  EXPECT_FALSE(COstrelCmpTable::GetCmpInfo(ltz, ltz).m_bSwap);
  // Puts the shared table back, since the test over all cells expects these pairs to be empty and
  // may run later in the same process.
  COstrelCmpTable::SetPfCmp2(2000, 2001, -1, -1, nullptr, false, false);
  COstrelCmpTable::SetPfCmp(2000, 2000, -1, -1, nullptr, false);
  EXPECT_FALSE(COstrelCmpTable::IsComparable(2000, 2001));
  EXPECT_FALSE(COstrelCmpTable::IsComparable(2000, 2000));
  // Confirms that the hand-written list has no comparator for this pair either, so the restored
  // state is the listed one.
  EXPECT_EQ(ExpectedCell(ltz, tz).comparator, false);
}

}  // namespace
