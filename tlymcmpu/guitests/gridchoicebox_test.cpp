// A settings box of a comparison grid on the test display: the inherit
// entry first and plain, the own values in the override font; a choice goes
// to the setter with the inherit flag as the entry says; a store that fails
// or is declined puts the stored value back in the box at once.
#include <gtest/gtest.h>

#include <memory>

#include "guiapp.h"
#include "qvcom/ui/qvimagesave.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/uitest.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcmpu/grid/gridchoicebox.h"

namespace {

// The engine's stored value of a numeric, inheritable property.
struct Stored {
  intptr_t m_nValue = -1;
  bool m_bInherited = true;
  int32_t m_nAnswer = 0;  // what the next store answers
  std::vector<std::pair<intptr_t, bool>> m_vCalls;
};

class GridChoiceBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = std::make_unique<uitest::Frame>(wxSize(240, 80));
    m_combo = new CQVComboBoxGrid;
    ASSERT_TRUE(m_combo->Create(m_frame->panel(), 1400, wxDefaultPosition, wxDefaultSize, wxCB_READONLY));
    m_box = std::make_unique<CGridChoiceBox>(
        *m_combo,
        [this] {
          return COstrelSvcGridCmp::NumericChoices({{"Default", -1}, {"1", 1}, {"4", 4}}, m_stored.m_nValue,
                                                   m_stored.m_bInherited, true, "8");
        },
        [this](const tagGridValue& v) {
          m_stored.m_vCalls.emplace_back(v.m_nValue, v.m_bInherit);
          if (m_stored.m_nAnswer >= 0 && !(m_stored.m_nAnswer & 0x1000)) {
            m_stored.m_nValue = v.m_nValue;
            m_stored.m_bInherited = v.m_bInherit;
          }
          return m_stored.m_nAnswer;
        },
        "OnBuffersChange");
  }
  void TearDown() override {
    m_box.reset();
    m_frame.reset();
  }
  // The user's choice of an entry, as the box reports it.
  void Choose(int index) { m_combo->SetCurSelAndNotify(index); }

  std::unique_ptr<uitest::Frame> m_frame;
  CQVComboBoxGrid* m_combo = nullptr;
  Stored m_stored;
  std::unique_ptr<CGridChoiceBox> m_box;
};

TEST_F(GridChoiceBoxTest, TheInheritEntryComesFirstPlainAndTheOwnValuesInTheOverrideFont) {
  ASSERT_EQ(m_combo->GetCount(), 4u);
  std::string inherited;
  EXPECT_EQ(m_combo->GetItemText(0), FormatInherit(inherited, "8"));
  EXPECT_EQ(m_combo->GetItemData(0), -2);
  EXPECT_EQ(m_combo->GetSelection(), 0) << "not set: the inherit entry";
  tagPenAttr pen;
  ASSERT_TRUE(m_combo->FindPenAttr(reinterpret_cast<void*>(intptr_t{-2}), pen));
  EXPECT_FALSE(pen.m_bOverride);
  ASSERT_TRUE(m_combo->FindPenAttr(reinterpret_cast<void*>(intptr_t{4}), pen));
  EXPECT_TRUE(pen.m_bOverride);
}

TEST_F(GridChoiceBoxTest, AChoicePassesTheInheritFlagOnlyForTheInheritEntry) {
  Choose(3);
  Choose(1);
  Choose(0);
  EXPECT_EQ(m_stored.m_vCalls, (std::vector<std::pair<intptr_t, bool>>{{4, false}, {-1, false}, {-1, true}}));
  EXPECT_EQ(m_combo->GetSelection(), 0);
}

TEST_F(GridChoiceBoxTest, AStoreThatDidNotTakeEffectPutsTheStoredValueBackAtOnce) {
  Choose(3);
  ASSERT_EQ(m_combo->GetSelection(), 3);
  for (int32_t answer : {-1, 0x1000 | 1}) {
    m_stored.m_nAnswer = answer;
    Choose(2);
    EXPECT_EQ(m_combo->GetSelection(), 3) << "the stored 4 shows again after " << answer;
    EXPECT_EQ(m_stored.m_nValue, 4);
  }
}

TEST_F(GridChoiceBoxTest, ATypedNumberIsStoredWithoutInheritAndABlankIsTheDefault) {
  auto* typed = new CQVComboBoxGrid;
  ASSERT_TRUE(typed->Create(m_frame->panel(), 1401, wxDefaultPosition, wxDefaultSize, 0));
  Stored stored;
  CGridChoiceBox box(
      *typed,
      [&] { return COstrelSvcGridCmp::NumericChoices({{"Default", -1}, {"4", 4}}, stored.m_nValue, stored.m_bInherited,
                                                     true, "8"); },
      [&](const tagGridValue& v) {
        stored.m_vCalls.emplace_back(v.m_nValue, v.m_bInherit);
        stored.m_nValue = v.m_nValue;
        stored.m_bInherited = v.m_bInherit;
        return 0;
      },
      "OnBufferSizeEnd");
  struct Case {
    const char* text;
    int32_t rc;
    intptr_t stored;
    const char* shown;
  } cases[] = {{"1,000", 0, 1000, "1000"}, {"12x", -1, 1000, "12x"}, {"", 0, -1, "Default"}, {"4", 0, 4, "4"}};
  for (const Case& c : cases) {
    typed->ChangeValue(wxString::FromUTF8(c.text));
    EXPECT_EQ(box.OnEditEnd(), c.rc) << c.text;
    EXPECT_EQ(stored.m_nValue, c.stored) << c.text;
    EXPECT_EQ(typed->GetValue().utf8_string(), c.shown) << c.text;
  }
  for (const auto& [value, inherit] : stored.m_vCalls) EXPECT_FALSE(inherit) << value;
  typed->Destroy();
}

}  // namespace
