/*
 * Pins the work statuses by id, caption and flags, and checks one predefined warning message.
 * BASE_STATUS and CMP_STATUS share a single id range: the base class takes 0 to 21 and the
 * comparison class goes on from 22. This is why values of both can be compared by id and sit in
 * one table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tlymcom/vocab/vocabmsg.h"
#include "tlymcom/vocab/workstatus.h"

// The ids are what a status stack counts by; the captions are shown in the
// status bar, so every status but None has one, and no two alike.
TEST(WorkStatus, IdsFlagsAndCaptions) {
  struct Case {
    const BASE_STATUS& v;
    uint32_t id;
    // The flags are independent: BUSY has both, CONNECTING only the second, ERR only the first.
    // Canceled does not pop by itself, although the two more specific canceled statuses do.
    bool autoPop, marquee;
  } cases[] = {
      {BASE_STATUS::None, 0, true, false},
      {BASE_STATUS::BUSY, 1, true, true},
      {BASE_STATUS::CONNECTING, 2, false, true},
      {BASE_STATUS::ERR, 3, true, false},
      {BASE_STATUS::CANCEL_FAILED, 4, true, false},
      {BASE_STATUS::Reading, 5, false, false},
      {BASE_STATUS::EXECUTING, 6, false, true},
      {BASE_STATUS::FETCHING, 7, false, false},
      {BASE_STATUS::CANCELING_EXECUTION, 8, false, false},
      {BASE_STATUS::EXECUTION_CANCELED, 9, true, false},
      {BASE_STATUS::FETCH_CANCELED, 10, true, false},
      {BASE_STATUS::COMPARING, 11, false, false},
      {BASE_STATUS::COMPARING_INLINE, 12, false, false},
      {BASE_STATUS::SYNCHRONIZING_INLINE, 13, false, false},
      {BASE_STATUS::Initializing, 14, false, false},
      {BASE_STATUS::STOPPING, 15, false, false},
      {BASE_STATUS::STOPPED, 16, false, false},
      {BASE_STATUS::Canceled, 17, false, false},
      {BASE_STATUS::FILTERING, 18, false, false},
      {BASE_STATUS::SORTING, 19, false, false},
      {BASE_STATUS::SAVING_AS, 20, false, false},
      {BASE_STATUS::SCRIPT_AS_XML, 21, false, false},
      {CMP_STATUS::CountingUniqueDif, 22, false, false},
      {CMP_STATUS::GeneratingSyncScript, 23, false, false},
      {CMP_STATUS::GeneratingSyncScriptInline, 24, false, false},
      {CMP_STATUS::GENSYNCSCRIPT_STARTING, 25, false, false},
      {CMP_STATUS::RECOMPARING_COL, 26, false, false},
      {CMP_STATUS::SAVING, 27, false, false},
      {CMP_STATUS::SYNCHRONIZING, 28, false, false},
      {CMP_STATUS::SYNCHRONIZE_STARTING, 29, false, false},
  };
  // Count covers both classes, 22 base and 8 comparison statuses. A status added to either must
  // raise it and get a row here.
  ASSERT_EQ(std::size(cases), BASE_STATUS::Count);
  std::set<std::string> captions;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.v.GetID(), c.id);
    // The conversion goes through the virtual id, as a status stack uses it.
    const STATUS_ANC& anc = c.v;
    EXPECT_EQ(uint32_t(anc), c.id);
    // Both sides are bool, so this fails for a missing caption as well as for a caption on None.
    EXPECT_EQ(*c.v.GetLabel() == '\0', c.id == 0) << c.v.GetLabel();
    // The empty caption of None goes into the set too, which is fine as it occurs once.
    EXPECT_TRUE(captions.insert(c.v.GetLabel()).second) << c.v.GetLabel();
    EXPECT_EQ(c.v.IsAutoPop(), c.autoPop);
    EXPECT_EQ(c.v.IsMarquee(), c.marquee);
  }
}

TEST(WorkStatus, ComparisonIsByIdAcrossBothClasses) {
  const BASE_STATUS& a = BASE_STATUS::SAVING_AS;
  // A CMP_STATUS value is bound to a base reference, so the operators see only the base type and
  // must tell 20 from 27 by id.
  const BASE_STATUS& b = CMP_STATUS::SAVING;
  EXPECT_TRUE(a.Is(BASE_STATUS::SAVING_AS));
  EXPECT_FALSE(a.Is(b));
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(b == CMP_STATUS::SAVING);
  EXPECT_TRUE(BASE_STATUS::None.IsNot(BASE_STATUS::BUSY));
}

TEST(WorkStatus, InlineKeyColumnWarning) {
  const tagMsgInfo& m = MSG_W200();
  EXPECT_EQ(m.m_pType, &MSGTYPE::WARNING);
  EXPECT_EQ(m.m_strCaption, "Inline Comparison Character Key Column");
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // these words; the rest may change freely.
  EXPECT_EQ(m.m_strText.rfind("You may get incorrect comparison results for character comparison key columns", 0), 0u);
  EXPECT_EQ(m.m_nFlags, 0u);
  EXPECT_TRUE(m.m_strRoutine.empty());
}
