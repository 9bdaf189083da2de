#include <gtest/gtest.h>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvsqltypes.h"

TEST(SqlTypePredicates, ClassifyEveryCode) {
  // An empty text counts as NULL for text types only.
  for (int16_t t : {1, 12, -1, -9, -10, -99}) EXPECT_TRUE(IsNillIsNull(t)) << t;
  for (int16_t t : {4, 3, -2, -4, 93, 0, 400}) EXPECT_FALSE(IsNillIsNull(t)) << t;

  EXPECT_TRUE(IsChar(-99));
  EXPECT_TRUE(IsWideChar(-95));
  EXPECT_FALSE(IsTrim(-99));
  EXPECT_FALSE(IsZeroIsNull(-95));
  EXPECT_TRUE(IsZeroIsNull(-114));
  EXPECT_FALSE(IsNumber(-7));  // BIT is no number
  EXPECT_FALSE(IsTolerance(-7));
  EXPECT_TRUE(IsNumber(-114));
  EXPECT_FALSE(IsTolerance(-114));
  EXPECT_TRUE(IsTolerance(9));
  EXPECT_FALSE(IsTolerance(-154));
  EXPECT_TRUE(IsDateTime(-155));
  EXPECT_TRUE(IsTimestampTargetType(93));
  EXPECT_TRUE(IsTimestampTargetType(11));
  EXPECT_FALSE(IsTimestampTargetType(92));
  EXPECT_TRUE(IsDateTimeInterval(101));
  EXPECT_TRUE(IsDateTimeInterval(113));
  EXPECT_FALSE(IsDateTimeInterval(114));
  EXPECT_TRUE(IsSecondPrecision(106));
  EXPECT_FALSE(IsSecondPrecision(105));
  EXPECT_TRUE(IsDynBuf(int16_t(18003)));
  EXPECT_FALSE(IsDynBuf(int16_t(12)));
  EXPECT_TRUE(IsLongBinary(-98));
  EXPECT_TRUE(IsBinary(-151));
  EXPECT_TRUE(IsColumnSizeDisplay(-96));
  EXPECT_FALSE(IsColumnSizeDisplay(4));
  EXPECT_TRUE(IsDecimalDigitsDisplay(3));
  EXPECT_TRUE(IsFixedChar(-8));
  EXPECT_FALSE(IsFixedChar(12));
  EXPECT_TRUE(IsLongAnsiChar(-1));
  EXPECT_FALSE(IsLongAnsiChar(-10));
  EXPECT_TRUE(IsLongWideChar(-350));
  EXPECT_TRUE(IsApproximateNumeric(7));
  EXPECT_FALSE(IsExactNumber(6));
  EXPECT_TRUE(IsSignedUnsigned(-6));
  EXPECT_FALSE(IsIntegralNumber(2));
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
