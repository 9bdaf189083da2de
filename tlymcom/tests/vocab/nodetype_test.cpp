#include <gtest/gtest.h>

#include "tlymcom/tests/vocab/vocabcheck.h"
#include "tlymcom/vocab/nodetype.h"

TEST(NodeType, ValuesCodesFlagsAndMenus) {
  constexpr uint32_t No = NODETYPE::NoMenu;
  struct Case {
    const NODETYPE& v;
    uint32_t id;
    const char* cd;
    const char* label;
    bool retrieve, folder, info, repo;
    uint32_t menu, dflt;
  } cases[] = {
      {NODETYPE::NONE, 0, "", "None", false, false, false, false, No, No},
      {NODETYPE::COMPARISON_ROOT, 1, "CMPRSNRT", "Comparison Root", true, true, false, true, 748, 749},
      {NODETYPE::COMPARISON_FOLDER, 2, "CMPRSNFD", "Comparison Folder", true, true, false, true, 624, No},
      {NODETYPE::BOOKMARK, 3, "BOOKMARK", "Bookmark", false, false, false, true, 624, No},
      {NODETYPE::RESULTSET, 4, "RS", "Resultset", true, false, false, true, 624, 57601},
      {NODETYPE::DUMMY, 5, "DUMMY", "", false, false, true, false, No, No},
      {NODETYPE::Busy, 6, "BUSY", "", false, false, true, false, No, No},
      {NODETYPE::Sentinel, 7, "SENT", "Sentinel", false, false, false, false, No, No},
      {NODETYPE::WORKSPACE, 8, "WORKSPACE", "Workspace", false, true, false, false, 746, No},
  };
  ASSERT_EQ(NODETYPE::GetValues().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), c.id);
    EXPECT_EQ(NODETYPE::GetValues()[c.id], &c.v);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_EQ(c.v.AllowRetrieve(), c.retrieve);
    EXPECT_EQ(c.v.IsFolder(), c.folder);
    EXPECT_EQ(c.v.IsInfoNode(), c.info);
    EXPECT_EQ(c.v.IsNotInfoNode(), !c.info);
    EXPECT_EQ(c.v.IsRepositoryNode(), c.repo);
    EXPECT_EQ(c.v.GetMenuResourceID(), c.menu);
    EXPECT_EQ(c.v.GetMenuDefaultItemID(), c.dflt);
    EXPECT_TRUE(c.v.IsCD((std::string(c.cd) + "  ").c_str()));
  }
  CheckCodeLookups<NODETYPE>(NODETYPE::GetValues(), [](const char* cd) -> const NODETYPE& {
    return NODETYPE::GetFromCD(cd);
  }, NODETYPE::NONE);
  EXPECT_EQ(&NODETYPE::GetFromCD(nullptr), &NODETYPE::NONE);
  EXPECT_EQ(&NODETYPE::GetFromCD("CMPRSNRT  "), &NODETYPE::COMPARISON_ROOT);
}

TEST(NodeType, ActivityIsAnythingButNone) {
  struct Case {
    const NODEACTIVETYPE& v;
    uint32_t id;
    const char* label;
  } cases[] = {
      {NODEACTIVETYPE::NONE, 0, ""},           {NODEACTIVETYPE::Closing, 1, "closing"},
      {NODEACTIVETYPE::Connecting, 2, "connecting"}, {NODEACTIVETYPE::LOADING, 3, "loading"},
      {NODEACTIVETYPE::Retrieving, 4, "retrieving items"}, {NODEACTIVETYPE::Refreshing, 5, "refreshing"},
  };
  ASSERT_EQ(NODEACTIVETYPE::GetValues().size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.GetID(), c.id);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_EQ(c.v.IsActive(), c.id != 0);
  }
  EXPECT_TRUE(NODEACTIVETYPE::LOADING == NODEACTIVETYPE::LOADING);
  EXPECT_TRUE(NODEACTIVETYPE::LOADING.IsNot(NODEACTIVETYPE::Closing));
}
