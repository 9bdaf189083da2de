/*
 * Checks the fixed vocabularies, whose constants are looked up by id or code and compared by
 * address, and the image reference that some of them carry. CheckRoundTrip runs the rules shared
 * by the vocabularies, and the later tests cover what is special to one: conversions, ranges and
 * mappings between message and log levels. The last test follows an ImageInfo through its setters,
 * where each step builds on the state left by the one before.
 */
#include <gtest/gtest.h>

#include "qvcom/base/qvconst.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsgtype.h"

// Every vocabulary maps its codes and ids back to the same constants, and an
// unknown code or id to the class default.
template <class T>
void CheckRoundTrip(const T& expectedDefault) {
  auto values = T::GetValues();
  ASSERT_FALSE(values.empty());
  // An id must equal the constant's position in GetValues, so reordering or inserting constants
  // changes ids.
  for (uint32_t i = 0; i < values.size(); ++i) {
    const T* v = values[i];
    EXPECT_EQ(v->GetID(), i);
    EXPECT_EQ(&T::GetFromID(i), v);
    EXPECT_EQ(&T::GetFromCD(v->GetCD()), v) << v->GetCD();
  }
  // The first id past the end and the largest possible one must both fall back to the default
  // rather than index outside the list.
  EXPECT_EQ(&T::GetFromID(uint32_t(values.size())), &expectedDefault);
  EXPECT_EQ(&T::GetFromID(0xFFFFFFFFu), &expectedDefault);
  EXPECT_EQ(&T::GetFromCD("NO SUCH CODE"), &expectedDefault);
}

TEST(Vocabulary, CodesAndIdsRoundTripAndUnknownsGiveTheDefault) {
  CheckRoundTrip<BOOLE>(BOOLE::False);
  CheckRoundTrip<YESNO>(YESNO::No);
  CheckRoundTrip<DTMLITERAL>(DTMLITERAL::DBMS);
  CheckRoundTrip<MSGTYPE>(MSGTYPE::INFORMATION);
  CheckRoundTrip<LOGGROUP>(LOGGROUP::Other);
  CheckRoundTrip<LOGTYPE>(LOGTYPE::INFORMATION);
  CheckRoundTrip<LOGITEMTYPE>(LOGITEMTYPE::Blank);
  CheckRoundTrip<LOGLINKTYPE>(LOGLINKTYPE::None);
  CheckRoundTrip<LOGTOKEN_TYPE>(LOGTOKEN_TYPE::None);
  EXPECT_EQ(BOOLE::m_pABoole, (std::vector<const BOOLE*>{&BOOLE::False, &BOOLE::True}));
}

TEST(Vocabulary, CodesLoseTrailingBlanksOnlyAndAreCaseSensitive) {
  struct Case {
    const char* code;
    const BOOLE& expected;
  } cases[] = {{"TRUE", BOOLE::True},   {"TRUE   ", BOOLE::True}, {"TRUE\t\r\n", BOOLE::True},
               {" TRUE", BOOLE::False}, {"true", BOOLE::False},   {"", BOOLE::False},
               {nullptr, BOOLE::False}};
  for (const auto& c : cases) EXPECT_EQ(&BOOLE::GetFromCD(c.code), &c.expected) << (c.code ? c.code : "(null)");
  EXPECT_EQ(&YESNO::GetFromCD(nullptr), &YESNO::No);
  EXPECT_EQ(&LOGLINKTYPE::GetFromCD("url  "), &LOGLINKTYPE::URL);
  EXPECT_EQ(&LOGLINKTYPE::GetFromCD("URL"), &LOGLINKTYPE::None);
}

TEST(Vocabulary, ValuesCompareByIdentity) {
  EXPECT_EQ(&BOOLE::GetFromCD("TRUE"), &BOOLE::GetFromID(1));
  EXPECT_TRUE(BOOLE::True == BOOLE::GetFromID(1));
  EXPECT_TRUE(static_cast<bool>(BOOLE::True));
  EXPECT_FALSE(static_cast<bool>(BOOLE::False));
  EXPECT_TRUE(YESNO::Yes.IsNot(nullptr));
  EXPECT_TRUE(YESNO::No.IsNot(static_cast<const YESNO*>(nullptr)));
  EXPECT_FALSE(YESNO::No.IsNot(&YESNO::No));
  EXPECT_EQ(&YESNO::GetFromBool(true), &YESNO::Yes);
  EXPECT_TRUE(YESNO::Yes.IsYes() && YESNO::Yes.GetBool() && YESNO::No.IsNo());
  // XPath treats an empty string as false and a non-empty one as true, so "0" for No would count
  // as true in a stylesheet.
  EXPECT_EQ(YESNO::Yes.GetXSLParamVal(), u"1");
  EXPECT_EQ(YESNO::No.GetXSLParamVal(), u"");
  EXPECT_STREQ(DTMLITERAL::Character.GetCD(), "DTMLCHAR");
}

TEST(Vocabulary, SearchTargetsCoverTheirSides) {
  struct Case {
    const SEARCHTARGET& t;
    uint32_t first, last;
  } cases[] = {{SEARCHTARGET::ResultSet, 0, 2}, {SEARCHTARGET::ResultSet1, 0, 1}, {SEARCHTARGET::ResultSet2, 1, 2}};
  for (const auto& c : cases) {
    // Starting at 9, a value outside every expected range, shows up an output left unset. The
    // range is half-open over sides 0 and 1: 0 to 2 covers both, 1 to 2 just the second.
    uint32_t f = 9, l = 9;
    c.t.GetDoRange(f, l);
    EXPECT_EQ(f, c.first) << c.t.GetCD();
    EXPECT_EQ(l, c.last) << c.t.GetCD();
  }
  EXPECT_EQ(SEARCHTARGET::ResultSet2.GetImageInfo().getFlags(), 0x1001u);
  EXPECT_EQ(SEARCHTARGET::ResultSet.GetImageInfo().getImageID(), 8090u);
  EXPECT_STREQ(SEARCHTARGET::ResultSet1.GetLabel(), "Resultset 1");
}

TEST(Vocabulary, MessageAndLogLevelMappings) {
  // There are eight log types with ids 0 to 7, so 8 is the first unknown id.
  EXPECT_EQ(&LOGTYPE::GetFromID(8), &LOGTYPE::INFORMATION);
  EXPECT_EQ(&LOGGROUP::GetFromID(3), &LOGGROUP::Other);
  // -1 is an error, but the lowest int32 is a status, so a plain test for negative values would
  // misfile it. 1 is still a status, while 0x1000 and 0x1001 are warnings.
  struct Lrc {
    int32_t lrc;
    const LOGTYPE& level;
  } lrcs[] = {{int32_t(0x80000000), LOGTYPE::STATUS}, {-1, LOGTYPE::ERR},  {0x1000, LOGTYPE::WARNING},
              {0x1001, LOGTYPE::WARNING},             {1, LOGTYPE::STATUS}, {0, LOGTYPE::STATUS}};
  for (const auto& c : lrcs) EXPECT_EQ(&LOGTYPE::GetFromLRC(c.lrc), &c.level) << c.lrc;
  // In ODBC 100 is SQL_NO_DATA and 1 is SQL_SUCCESS_WITH_INFO. No data counts as an error in both
  // vocabularies.
  EXPECT_EQ(&MSGTYPE::GetFromSQLReturn(100), &MSGTYPE::ERR);
  EXPECT_EQ(&MSGTYPE::GetFromSQLReturn(1), &MSGTYPE::INFORMATION);
  EXPECT_EQ(&LOGTYPE::GetFromSQLReturn(100), &LOGTYPE::ERR);
  EXPECT_EQ(&LOGTYPE::GetFromSQLReturn(1), &LOGTYPE::SUCCESS_WITH_INFO);
  EXPECT_EQ(&MSGTYPE::QUESTION.GetLogType(), &LOGTYPE::INFORMATION);
  // The mappings lose detail: STATUS and SQL both become INFORMATION, so a level cannot be
  // recovered from its message type.
  EXPECT_EQ(&LOGTYPE::STATUS.GetMsgType(), &MSGTYPE::INFORMATION);
  EXPECT_EQ(&LOGTYPE::WARNING.GetMsgType(), &MSGTYPE::WARNING);
  EXPECT_EQ(&LOGTYPE::SQL.GetMsgType(), &MSGTYPE::INFORMATION);
  EXPECT_EQ(LOGTYPE::ERR.GetReportEventType(), 1);
  EXPECT_EQ(LOGTYPE::WARNING.GetColor(), LOGGROUP::Warning.GetTextColor());
  EXPECT_TRUE(LOGTYPE::SQL.IsLiteral());
  EXPECT_EQ(LOGTYPE::m_vLogType().size(), 8u);
}

TEST(ImageRef, CompositionAndQueries) {
  ImageInfo empty;
  EXPECT_FALSE(empty.isValid());
  EXPECT_EQ(empty.getSmallImageID(), ImageInfo::None);

  // With no first image, the second id is the one returned.
  ImageInfo second(ImageInfo::None, 77, 0);
  EXPECT_EQ(second.getImageID(), 77u);

  ImageInfo comp;
  comp.setComposite(10, 20);
  EXPECT_TRUE(comp.isComposite() && comp.isBothSmall() && comp.isSmall(0) && comp.isSmall(1));
  // Choosing a side ends the composite state but keeps both ids, so 10 and 20 can still be read.
  comp.setSide(1);
  EXPECT_EQ(comp.getFlags(), 0x1001u);
  EXPECT_FALSE(comp.isComposite());
  EXPECT_EQ(comp.getImageID(), 10u);
  EXPECT_EQ(comp.getImageID2(), 20u);

  ImageInfo ns;
  ns.setNormSmall(1, 2);
  // Position 0 is the normal image and 1 the small one; a position past those must answer false.
  EXPECT_TRUE(ns.isNormSmall() && ns.isSmall(1) && !ns.isSmall(0) && !ns.isSmall(2));
  // This replaces the second image, 2, with 8075 and makes both normal-sized.
  ns.setCompositeDisabled();
  EXPECT_TRUE(ns.isNormNorm());
  EXPECT_EQ(ns.getImageID2(), 8075u);
  ns.setExtra(5);
  EXPECT_TRUE(ns.hasExtra());
  EXPECT_EQ(ImageInfo(3, 0).getSmallImageID(), 18u);
  EXPECT_EQ(ImageInfo(static_cast<const ImageInfo*>(nullptr)), ImageInfo());

  // "None" sorts before every id; skip-draw false before true.
  EXPECT_LT(ImageInfo(ImageInfo::None, 0), ImageInfo(1, 0));
  ImageInfo skip(1, 0);
  // The skip-draw mark takes part in ordering and equality, so two references with the same ids
  // can still differ.
  skip.setSkipDraw();
  EXPECT_LT(ImageInfo(1, 0), skip);
  EXPECT_NE(ImageInfo(1, 0), skip);
}
