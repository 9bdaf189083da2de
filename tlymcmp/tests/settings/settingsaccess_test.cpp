// The small accessors of the column settings comparison.
#include <gtest/gtest.h>

#include "tlymcmp/tests/settings/colsettingsfixture.h"

namespace {

using SettingsAccessTest = cmptest::CmpTest;

TEST_F(SettingsAccessTest, SelectAndAddToKeyStatesOfARow) {
  // A missing row gives false for both, unlike a row whose key_seq is null, which gives true for
  // the add-to-key state.
  EXPECT_FALSE(COstrelCmpSettings::isSelect(nullptr));
  EXPECT_FALSE(COstrelCmpSettings::GetAddToKeyState(nullptr));
  struct Case {
    int64_t selectInd;
    int16_t select;
    int64_t keyInd;
    bool selected, addToKey;
  };
  // The indicator outranks the value: a null select_ind holding 1 is not selected, while with
  // indicator 2 any tested non-zero value, -1 included, is.
  const Case cases[] = {
      {SQL_NULL_DATA, 1, SQL_NULL_DATA, false, true},
      {2, 0, 2, false, false},
      {2, 1, SQL_NULL_DATA, true, true},
      {2, -1, 2, true, false},
  };
  for (const Case& c : cases) {
    colsettest::Row r;
    r.select_ind_ind = c.selectInd;
    r.select_ind = c.select;
    r.key_seq_ind = c.keyInd;
    // The value stays 1 in every case, so only key_seq_ind can change the add-to-key answer.
    r.key_seq = 1;
    EXPECT_EQ(COstrelCmpSettings::isSelect(&r), c.selected) << c.selectInd << " " << c.select;
    EXPECT_EQ(COstrelCmpSettings::GetAddToKeyState(&r), c.addToKey) << c.keyInd;
  }
}

TEST_F(SettingsAccessTest, NotifyingTheSubjectsWindowWithAndWithoutASubject) {
  COstrelCmpSettings alone(nullptr);
  EXPECT_EQ(alone.GetSubjectBase(), nullptr);
  alone.NotifySubjectParentWindow(34185, 1, 2);  // nothing to tell, nothing happens
  alone.NotifySubjectParentWindowWait(34185, 1);
  // Declared before the settings that hold its address, so it is destroyed after them.
  colsettest::SubjectDouble subject;
  COstrelCmpSettings settings(&subject);
  EXPECT_EQ(settings.GetSubjectBase(), &subject);
  EXPECT_EQ(settings.GetDoSettings(1), settings.GetSettingsDo(1));
  settings.NotifySubjectParentWindow(34185, 1, 2);
  ASSERT_EQ(subject.m_posted.size(), 1u);
  EXPECT_EQ(subject.m_posted[0], std::make_tuple(34185u, uintptr_t{1}, intptr_t{2}));
  // A new number, 34186, tells this call from the post above; the waiting form carries one
  // parameter, hence a pair.
  settings.NotifySubjectParentWindowWait(34186, 7);
  EXPECT_EQ(subject.m_posted.size(), 1u) << "the waiting form is not posted";
  ASSERT_EQ(subject.m_waited.size(), 1u);
  EXPECT_EQ(subject.m_waited[0], std::make_pair(34186u, intptr_t{7}));
}

}  // namespace
