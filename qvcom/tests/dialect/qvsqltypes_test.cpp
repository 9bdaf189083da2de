#include <gtest/gtest.h>

#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvsqltypes.h"

// Each predicate, with sample codes of its kind and outside it.
TEST(SqlTypePredicates, EachAnswersForSampleCodesInAndOutOfItsKind) {
  using Pred = bool (*)(int16_t);
  const struct {
    const char* name;
    Pred pred;
    std::vector<int16_t> yes, no;
  } cases[] = {
      // An empty text counts as NULL for text types only.
      {"IsNillIsNull", IsNillIsNull, {1, 12, -1, -9, -10, -99}, {4, 3, -2, -4, 93, 0, 400}},
      {"IsChar", IsChar, {-99}, {}},
      {"IsWideChar", IsWideChar, {-95}, {}},
      {"IsTrim", IsTrim, {}, {-99}},
      {"IsZeroIsNull", IsZeroIsNull, {-114}, {-95}},
      {"IsNumber", IsNumber, {-114}, {-7}},  // BIT is no number
      {"IsTolerance", IsTolerance, {9}, {-7, -114, -154}},
      {"IsDateTime", IsDateTime, {-155}, {}},
      {"IsTimestampTargetType", IsTimestampTargetType, {93, 11}, {92}},
      {"IsDateTimeInterval", IsDateTimeInterval, {101, 113}, {114}},
      {"IsSecondPrecision", IsSecondPrecision, {106}, {105}},
      {"IsDynBuf", static_cast<Pred>(IsDynBuf), {18003}, {12}},
      {"IsLongBinary", IsLongBinary, {-98}, {}},
      {"IsBinary", IsBinary, {-151}, {}},
      {"IsColumnSizeDisplay", IsColumnSizeDisplay, {-96}, {4}},
      {"IsDecimalDigitsDisplay", IsDecimalDigitsDisplay, {3}, {}},
      {"IsFixedChar", IsFixedChar, {-8}, {12}},
      {"IsLongAnsiChar", IsLongAnsiChar, {-1}, {-10}},
      {"IsLongWideChar", IsLongWideChar, {-350}, {}},
      {"IsApproximateNumeric", IsApproximateNumeric, {7}, {}},
      {"IsExactNumber", IsExactNumber, {}, {6}},
      {"IsSignedUnsigned", IsSignedUnsigned, {-6}, {}},
      {"IsIntegralNumber", IsIntegralNumber, {}, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int16_t t : c.yes) EXPECT_TRUE(c.pred(t)) << t;
    for (int16_t t : c.no) EXPECT_FALSE(c.pred(t)) << t;
  }
}

TEST(SqlTypePredicates, IntervalPartCounts) {
  const struct {
    int16_t type;
    uint32_t parts;
  } cases[] = {{101, 1}, {106, 1}, {107, 2}, {108, 2}, {109, 3}, {110, 4}, {111, 2}, {112, 3}, {113, 2}, {93, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetDateTimeIntervalPartCount(c.type), c.parts) << c.type;
}

TEST(SqlTypePredicates, DynamicBuffersBySizeAndByDialect) {
  const DBMSTYPE& plain = DBMSTYPE::GENERIC;
  EXPECT_FALSE(IsDynBuf(12, "varchar", 128, 128, plain));
  EXPECT_TRUE(IsDynBuf(12, "varchar", 129, 128, plain));
  EXPECT_TRUE(IsDynBuf(4, "int", 10, -1, plain));  // any negative length
  EXPECT_FALSE(IsDynBuf(4, "int", 1000, 4, plain));  // size counts only for text and binary
  EXPECT_TRUE(IsDynBuf(12, "text", 10, 10, DBMSTYPE::SQLite));

  EXPECT_TRUE(IsSoftDynBuf(12, "varchar", 100000, 100000, plain));
  EXPECT_FALSE(IsSoftDynBuf(12, "varchar", 100001, 100001, plain));
  EXPECT_FALSE(IsSoftDynBuf(12, "varchar", 0, 0, plain));
  EXPECT_FALSE(IsSoftDynBuf(-1, "text", 1000, 1000, plain));
  EXPECT_FALSE(IsSoftDynBuf(12, "varchar", 1000, 1000, DBMSTYPE::SQLite));
}
