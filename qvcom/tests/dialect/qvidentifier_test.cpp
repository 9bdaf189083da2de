#include <gtest/gtest.h>

#include <string>

#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/catalog/qvsqlcolumnsbuf.h"

TEST(IdentifierCase, CodesAreTrimmedAndCaseSensitive) {
  EXPECT_EQ(&IDENTIFIERCASE::GetFromCD("ICUPPER   "), &IDENTIFIERCASE::Upper);
  EXPECT_EQ(&IDENTIFIERCASE::GetFromCD("icupper"), &IDENTIFIERCASE::Original);
  EXPECT_EQ(&IDENTIFIERCASE::GetFromCD("ICLOWER"), &IDENTIFIERCASE::Lower);
  EXPECT_EQ(&QUOTEIDENTIFIER::GetFromCD("QINO\t"), &QUOTEIDENTIFIER::No);
  EXPECT_EQ(&QUOTEIDENTIFIER::GetFromCD("nothing"), &QUOTEIDENTIFIER::IfNecessary);
  EXPECT_EQ(IDENTIFIERCASE::Upper.GetID(), 2u);
  EXPECT_STREQ(QUOTEIDENTIFIER::IfNecessary.GetLabel(), "If necessary");
}

TEST(IdentifierCase, FlagWordsDecodeWithTheFirstOfAPairWinning) {
  struct Case {
    uint32_t flags;
    const IDENTIFIERCASE* ic;
    const QUOTEIDENTIFIER* qi;
  } cases[] = {
      {0, &IDENTIFIERCASE::Original, &QUOTEIDENTIFIER::Yes},
      {1, &IDENTIFIERCASE::Original, &QUOTEIDENTIFIER::IfNecessary},
      {2, &IDENTIFIERCASE::Original, &QUOTEIDENTIFIER::No},
      {3, &IDENTIFIERCASE::Original, &QUOTEIDENTIFIER::IfNecessary},
      {16, &IDENTIFIERCASE::Lower, &QUOTEIDENTIFIER::Yes},
      {32 | 2, &IDENTIFIERCASE::Upper, &QUOTEIDENTIFIER::No},
      {48, &IDENTIFIERCASE::Lower, &QUOTEIDENTIFIER::Yes},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(&IDENTIFIERCASE::GetFromMask(c.flags), c.ic) << c.flags;
    EXPECT_EQ(&QUOTEIDENTIFIER::GetFromMask(c.flags), c.qi) << c.flags;
  }
  EXPECT_EQ(IDENTIFIERCASE::Upper.GetSQLNameMask(), 32u);
  EXPECT_EQ(QUOTEIDENTIFIER::No.GetSQLNameMask(), 2u);
}

TEST(IdentityType, IdsAreExplicitAndLookupsFallBackToNone) {
  EXPECT_EQ(&IDENTITY_TYPE::GetFromID(20), &IDENTITY_TYPE::GeneratedByDefaultOnNull);
  EXPECT_EQ(&IDENTITY_TYPE::GetFromID(5), &IDENTITY_TYPE::None);
  EXPECT_EQ(&IDENTITY_TYPE::GetFromID(3), &IDENTITY_TYPE::GeneratedAlways);
  EXPECT_EQ(&IDENTITY_TYPE::GetFromCD(""), &IDENTITY_TYPE::None);
  EXPECT_EQ(&IDENTITY_TYPE::GetFromCD("   "), &IDENTITY_TYPE::None);
  EXPECT_EQ(&IDENTITY_TYPE::GetFromCD("SQLSEQ "), &IDENTITY_TYPE::SQLSequence);
  EXPECT_TRUE(IDENTITY_TYPE::GeneratedAlways.IsCD("GENALW "));
  EXPECT_FALSE(IDENTITY_TYPE::GeneratedAlways.IsCD("genalw"));

  const auto& values = IDENTITY_TYPE::GetValues();
  ASSERT_EQ(values.size(), 6u);
  const uint32_t ids[] = {0, 1, 2, 20, 3, 4};
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i]->GetID(), ids[i]);
    EXPECT_EQ(values[i]->IsGeneratedAlways(), ids[i] == 3);
    EXPECT_EQ(values[i]->AllowUpdate(), ids[i] != 3);
  }
}

TEST(DataTypeNameKey, OrdersByTypeThenMissingSizeThenMissingDigits) {
  tagDataTypeNameKey k5(5, false, false), k12none(12, true, false), k12size(12, false, false);
  EXPECT_TRUE(k12none < k12size);
  EXPECT_FALSE(k12size < k12none);
  EXPECT_TRUE(k5 < k12none);
  EXPECT_TRUE(k5 < k12size);
  EXPECT_TRUE(tagDataTypeNameKey(-9, false, false) < k5);  // signed comparison
  EXPECT_TRUE(tagDataTypeNameKey(3, false, true) < tagDataTypeNameKey(3, false, false));
  tagDataTypeNameKey a(12, false, false), b(12, false, false);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);

  tagDataTypeNameKey d;
  EXPECT_EQ(d.m_nDataType, -1);
  EXPECT_TRUE(d.m_bSizeMissing);
  EXPECT_TRUE(d.m_bDigitsMissing);
}

TEST(DataTypeNameInfo, FromCatalogueRowKeepsAPointerIntoTheRow) {
  tagQVSQLColumnsBUF row;
  row.data_type_ind = 2;
  row.data_type = 12;
  row.type_name_ind = -1;  // NULL type name
  row.column_size_ind = 8;
  row.column_size = 40;
  row.decimal_digits_ind = -1;
  std::string udt(200, 'u');
  udt.copy(row.ss_udt_type_name, 128);
  row.ss_udt_type_name_ind = 128;

  tagDataTypeNameInfo info(row);
  EXPECT_EQ(info.m_nDataType, 12);
  EXPECT_EQ(info.m_nTypeNameInd, -1);
  EXPECT_EQ(info.m_pszTypeName, row.type_name);
  EXPECT_EQ(info.m_nColumnSize, 40);
  EXPECT_EQ(info.m_nDecimalDigitsInd, -1);
  EXPECT_EQ(info.m_nDriverTypeNameInd, 128);
  EXPECT_EQ(std::string(info.m_szDriverTypeName), std::string(128, 'u'));
  EXPECT_EQ(info.m_nIdentityType, -1);

  tagDataTypeNameKey key(info);
  EXPECT_EQ(key.m_nDataType, 12);
  EXPECT_FALSE(key.m_bSizeMissing);
  EXPECT_TRUE(key.m_bDigitsMissing);

  row.data_type_ind = -1;
  EXPECT_EQ(tagDataTypeNameKey(tagDataTypeNameInfo(row)).m_nDataType, -1);
}

TEST(DataTypeNameInfo, CopyLeavesCharacterSetBehindAssignmentCarriesIt) {
  tagDataTypeNameInfo a;
  a.m_nDataType = 1;
  a.m_nDataTypeInd = 2;
  a.m_nCharacterSetInd = 4;
  std::string("utf8").copy(a.m_szCharacterSet, 4);
  a.m_szCharacterSet[4] = 0;
  a.SetDriverTypeName("");
  a.m_nIdentityType = 20;

  tagDataTypeNameInfo copy(a);
  EXPECT_EQ(copy.m_nCharacterSetInd, -1);
  EXPECT_STREQ(copy.m_szCharacterSet, "");
  EXPECT_EQ(copy.m_nDriverTypeNameInd, -1);
  EXPECT_EQ(copy.m_nIdentityType, 20);
  EXPECT_EQ(copy.m_nDataType, 1);

  tagDataTypeNameInfo assigned;
  assigned = a;
  EXPECT_EQ(assigned.m_nCharacterSetInd, 4);
  EXPECT_STREQ(assigned.m_szCharacterSet, "utf8");

  // A long driver type name is cut on a character boundary.
  std::string longName(127, 'x');
  longName += "\xC3\xA9";  // two-byte character straddling the limit
  a.SetDriverTypeName(longName.c_str());
  EXPECT_EQ(a.m_nDriverTypeNameInd, 127);
  EXPECT_EQ(std::string(a.m_szDriverTypeName), std::string(127, 'x'));
}
