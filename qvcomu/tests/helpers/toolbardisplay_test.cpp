// How toolbars show their buttons, and the base of the toolbar types: codes
// found as every vocabulary finds them, the fallbacks, and None.
#include <gtest/gtest.h>

#include "qvcomu/helpers/qvtoolbartype.h"

namespace {

TEST(ToolbarDisplay, ValuesCodesAndFallbacks) {
  struct Row {
    const TOOLBARDISPLAY* v;
    uint32_t id;
    const char* cd;
    const char* label;
  } rows[] = {{&TOOLBARDISPLAY::Icon, 0, "TDISICON", "Icon"},
              {&TOOLBARDISPLAY::IconText, 1, "TDISITXT", "Icon and Text"},
              {&TOOLBARDISPLAY::Text, 2, "TDISTXT", "Text"}};
  // Addresses are compared, not contents: a lookup must return the one shared object of each
  // value, and the list must hold it at the index equal to its ID.
  for (const Row& r : rows) {
    EXPECT_EQ(r.v->GetID(), r.id);
    EXPECT_STREQ(r.v->GetCD(), r.cd);
    EXPECT_STREQ(r.v->GetLabel(), r.label);
    EXPECT_EQ(&TOOLBARDISPLAY::GetFromID(r.id), r.v);
    EXPECT_EQ(TOOLBARDISPLAY::m_vToolbarDisplay.at(r.id), r.v);
    EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD(r.cd), r.v);
    // Trailing blanks and tabs are ignored when codes are compared, so a padded code still finds
    // its value.
    EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD((std::string(r.cd) + " \t").c_str()), r.v);
    EXPECT_TRUE(r.v->IsCD((std::string(r.cd) + "  ").c_str()));
  }
  EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD("TDISTXT  "), &TOOLBARDISPLAY::Text);
  // Case and leading blanks do count, so these codes are unknown. Unknown, empty and null codes
  // and an unknown ID all fall back to Icon instead of failing.
  EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD("tdistxt"), &TOOLBARDISPLAY::Icon);
  EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD(" TDISTXT"), &TOOLBARDISPLAY::Icon);
  EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD(""), &TOOLBARDISPLAY::Icon);
  EXPECT_EQ(&TOOLBARDISPLAY::GetFromCD(nullptr), &TOOLBARDISPLAY::Icon);
  EXPECT_EQ(&TOOLBARDISPLAY::GetFromID(7), &TOOLBARDISPLAY::Icon);
  EXPECT_FALSE(TOOLBARDISPLAY::Text.IsCD("tdistxt"));
  EXPECT_TRUE(TOOLBARDISPLAY::Icon < TOOLBARDISPLAY::Text);
  EXPECT_TRUE(TOOLBARDISPLAY::IconText.HasImage() && TOOLBARDISPLAY::IconText.HasText());
  EXPECT_FALSE(TOOLBARDISPLAY::Text.HasImage());
  EXPECT_FALSE(TOOLBARDISPLAY::Icon.HasText());
}

TEST(ToolbarDisplay, TheBaseToolbarTypeNone) {
  const TOOLBARTYPE_ANC& none = TOOLBARTYPE_ANC::None;
  EXPECT_EQ(none.GetID(), 0);
  EXPECT_STREQ(none.GetCD(), "");
  EXPECT_STREQ(none.GetLabel(), "None");
  // Both numbers are -1 as an unsigned 32-bit value, whereas the ID of None is 0.
  EXPECT_EQ(none.GetResourceID(), 0xFFFFFFFFu);
  EXPECT_EQ(none.GetCmdID(), 0xFFFFFFFFu);
  EXPECT_EQ(&none.GetDefaultDisplay(), &TOOLBARDISPLAY::Icon);
  // The code of None is empty, and a code of blanks equals it once the trailing blanks are
  // dropped.
  EXPECT_TRUE(none.IsCD("  "));
  EXPECT_FALSE(none.IsCD("X"));
}

}  // namespace
