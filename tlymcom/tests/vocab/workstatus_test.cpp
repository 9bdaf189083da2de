#include <gtest/gtest.h>

#include "tlymcom/vocab/vocabmsg.h"
#include "tlymcom/vocab/workstatus.h"

TEST(WorkStatus, IdsLabelsAndFlags) {
  struct Case {
    const BASE_STATUS& v;
    uint32_t id;
    const char* label;
    bool autoPop, marquee;
  } cases[] = {
      {BASE_STATUS::None, 0, "", true, false},
      {BASE_STATUS::BUSY, 1, "Working", true, true},
      {BASE_STATUS::CONNECTING, 2, "Connecting", false, true},
      {BASE_STATUS::ERR, 3, "Error", true, false},
      {BASE_STATUS::CANCEL_FAILED, 4, "Cancel failed", true, false},
      {BASE_STATUS::Reading, 5, "Reading", false, false},
      {BASE_STATUS::EXECUTING, 6, "Executing", false, true},
      {BASE_STATUS::FETCHING, 7, "Retrieving", false, false},
      {BASE_STATUS::CANCELING_EXECUTION, 8, "Canceling", false, false},
      {BASE_STATUS::EXECUTION_CANCELED, 9, "Execution canceled", true, false},
      {BASE_STATUS::FETCH_CANCELED, 10, "Retrieve canceled", true, false},
      {BASE_STATUS::COMPARING, 11, "Comparing", false, false},
      {BASE_STATUS::COMPARING_INLINE, 12, "Retrieving and comparing", false, false},
      {BASE_STATUS::SYNCHRONIZING_INLINE, 13, "Synchronizing inline", false, false},
      {BASE_STATUS::Initializing, 14, "Initializing", false, false},
      {BASE_STATUS::STOPPING, 15, "Stopping", false, false},
      {BASE_STATUS::STOPPED, 16, "Stopped", false, false},
      {BASE_STATUS::Canceled, 17, "Canceled", false, false},
      {BASE_STATUS::FILTERING, 18, "Filtering", false, false},
      {BASE_STATUS::SORTING, 19, "Sorting", false, false},
      {BASE_STATUS::SAVING_AS, 20, "Saving as", false, false},
      {BASE_STATUS::SCRIPT_AS_XML, 21, "Scripting as XML", false, false},
      {CMP_STATUS::CountingUniqueDif, 22, "Counting unique differecnes", false, false},
      {CMP_STATUS::GeneratingSyncScript, 23, "Generate sync script is running", false, false},
      {CMP_STATUS::GeneratingSyncScriptInline, 24, "Generating sync script inline", false, false},
      {CMP_STATUS::GENSYNCSCRIPT_STARTING, 25, "Generate sync script task starting", false, false},
      {CMP_STATUS::RECOMPARING_COL, 26, "Comparing column(s)", false, false},
      {CMP_STATUS::SAVING, 27, "Saving", false, false},
      {CMP_STATUS::SYNCHRONIZING, 28, "Synchronizing", false, false},
      {CMP_STATUS::SYNCHRONIZE_STARTING, 29, "Synchronize task starting", false, false},
  };
  ASSERT_EQ(std::size(cases), BASE_STATUS::Count);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.v.GetID(), c.id);
    // The conversion goes through the virtual id, as a status stack uses it.
    const STATUS_ANC& anc = c.v;
    EXPECT_EQ(uint32_t(anc), c.id);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_EQ(c.v.IsAutoPop(), c.autoPop);
    EXPECT_EQ(c.v.IsMarquee(), c.marquee);
  }
}

TEST(WorkStatus, ComparisonIsByIdAcrossBothClasses) {
  const BASE_STATUS& a = BASE_STATUS::SAVING_AS;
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
  EXPECT_EQ(m.m_strText.rfind("You may get incorrect comparison results for character comparison key columns", 0), 0u);
  EXPECT_EQ(m.m_nFlags, 0u);
  EXPECT_TRUE(m.m_strRoutine.empty());
}
