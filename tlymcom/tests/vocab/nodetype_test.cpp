#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/nodetype.h"

// What stored node rows rely on: the id (the order) and the code. The flags
// decide what a node allows. Labels and menus are checked where they act, and
// here only for what holds across the table.
TEST(NodeType, ValuesCodesAndFlags) {
  struct Case {
    const NODETYPE& v;
    uint32_t id;
    const char* cd;
    bool retrieve, folder, info, repo;
  } cases[] = {
      {NODETYPE::NONE, 0, "", false, false, false, false},
      {NODETYPE::COMPARISON_ROOT, 1, "CMPRSNRT", true, true, false, true},
      {NODETYPE::COMPARISON_FOLDER, 2, "CMPRSNFD", true, true, false, true},
      {NODETYPE::BOOKMARK, 3, "BOOKMARK", false, false, false, true},
      {NODETYPE::RESULTSET, 4, "RS", true, false, false, true},
      {NODETYPE::DUMMY, 5, "DUMMY", false, false, true, false},
      {NODETYPE::Busy, 6, "BUSY", false, false, true, false},
      {NODETYPE::Sentinel, 7, "SENT", false, false, false, false},
      {NODETYPE::WORKSPACE, 8, "WORKSPACE", false, true, false, false},
  };
  ASSERT_EQ(NODETYPE::GetValues().size(), std::size(cases));
  std::set<std::string> labels;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), c.id);
    EXPECT_EQ(NODETYPE::GetValues()[c.id], &c.v);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_EQ(c.v.AllowRetrieve(), c.retrieve);
    EXPECT_EQ(c.v.IsFolder(), c.folder);
    EXPECT_EQ(c.v.IsInfoNode(), c.info);
    EXPECT_EQ(c.v.IsNotInfoNode(), !c.info);
    EXPECT_EQ(c.v.IsRepositoryNode(), c.repo);
    EXPECT_TRUE(c.v.IsCD((std::string(c.cd) + "  ").c_str()));
    // An information node shows its own text; every other kind is named, and
    // no two alike.
    if (!c.info) {
      EXPECT_STRNE(c.v.GetLabel(), "");
      EXPECT_TRUE(labels.insert(c.v.GetLabel()).second) << c.v.GetLabel();
    }
    // A default item belongs to a menu; a node the user acts on has one.
    if (c.v.GetMenuDefaultItemID() != NODETYPE::NoMenu) {
      EXPECT_NE(c.v.GetMenuResourceID(), NODETYPE::NoMenu);
    }
    EXPECT_EQ(c.v.GetMenuResourceID() != NODETYPE::NoMenu, c.repo || c.folder);
  }
  CheckCodeLookups<NODETYPE>(NODETYPE::GetValues(), [](const char* cd) -> const NODETYPE& {
    return NODETYPE::GetFromCD(cd);
  }, NODETYPE::NONE);
  EXPECT_EQ(&NODETYPE::GetFromCD(nullptr), &NODETYPE::NONE);
  EXPECT_EQ(&NODETYPE::GetFromCD("CMPRSNRT  "), &NODETYPE::COMPARISON_ROOT);
}

TEST(NodeType, ActivityIsAnythingButNone) {
  const auto values = NODEACTIVETYPE::GetValues();
  const NODEACTIVETYPE* order[] = {&NODEACTIVETYPE::NONE,       &NODEACTIVETYPE::Closing,
                                   &NODEACTIVETYPE::Connecting, &NODEACTIVETYPE::LOADING,
                                   &NODEACTIVETYPE::Retrieving, &NODEACTIVETYPE::Refreshing};
  ASSERT_EQ(values.size(), std::size(order));
  std::set<std::string> labels;
  for (uint32_t id = 0; id < values.size(); ++id) {
    const NODEACTIVETYPE& v = *order[id];
    SCOPED_TRACE(id);
    EXPECT_EQ(values[id], &v);
    EXPECT_EQ(v.GetID(), id);
    EXPECT_EQ(v.IsActive(), id != 0);
    // An activity is shown beside the node: each has its own text, and none has none.
    EXPECT_EQ(*v.GetLabel() != '\0', v.IsActive());
    if (v.IsActive()) {
      EXPECT_TRUE(labels.insert(v.GetLabel()).second) << v.GetLabel();
    }
  }
  // Values compare by identity: each equals itself and no other.
  for (const NODEACTIVETYPE* a : values)
    for (const NODEACTIVETYPE* b : values) {
      EXPECT_EQ(*a == *b, a == b) << a->GetID() << " " << b->GetID();
      EXPECT_EQ(a->IsNot(*b), a != b) << a->GetID() << " " << b->GetID();
    }
}
