// The first page of the folder synchronize and sync-script wizards on the
// test display: the target it preselects from what was saved and which
// sides can be written, the Items entries with their counts, the notes it
// shows, and what Next writes into the folder options and the profile.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>
#include <string>

#include "guiapp.h"
#include "platform/profile.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/view/dialogostrelsyncbegin.h"
#include "tlymcmpu/view/dialogostrelsyncwizard.h"

namespace cmptreewizardtest {

using Begin = CDialogOstrelSynchronizeBegin;
using GenBegin = CDialogOstrelGenerateSyncScriptBegin;

// ChooseTarget keeps the saved side if that side can be written, otherwise takes the side that
// can, and with both writable turns an unusable value into side 1. Saved 0 with only side 1
// writable gives 1; saved 7 with both writable also gives 1.
TEST(CmpTreeWizardTarget, SavedTargetOnlyWhereItCanBeWritten) {
  struct Case {
    int32_t saved;
    bool can0, can1;
    int32_t target;
  };
  const Case cases[] = {
      {0, true, true, 0},   {1, true, true, 1},    {-1, true, true, 1}, {7, true, true, 1},
      {0, false, true, 1},  {1, true, false, 0},   {-1, true, false, 0},
      // Neither side can be written: nothing is preselected, whatever was saved.
      {0, false, false, -1}, {1, false, false, -1}, {-1, false, false, -1},
  };
  for (const Case& c : cases) {
    const bool can[2] = {c.can0, c.can1};
    EXPECT_EQ(CDialogOstrelSynchronizeBeginAnc::ChooseTarget(c.saved, can), c.target)
        << c.saved << " " << c.can0 << c.can1;
  }
  // TargetOfSaved is given no writability: 0 stays 0 and the other values tried, 5 and -1 among
  // them, become 1.
  for (const auto& [saved, target] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}, {5, 1}, {-1, 1}})
    EXPECT_EQ(GenBegin::TargetOfSaved(saved), target) << saved;
}

// A kind given by the caller wins. Without one, a selection of at least two items comes first,
// then a filter that has items, then All. With 5 items, 3 of them filtered, two selected give
// Selection but one selected gives Filter.
TEST(CmpTreeWizardTarget, InitialKindPrefersASelectionOfTwo) {
  struct Case {
    int32_t all, sel, filter;
    const ITEMSTYPE* given;
    const ITEMSTYPE* kind;
  };
  const Case cases[] = {{5, 2, 3, nullptr, &ITEMSTYPE::Selection}, {5, 1, 3, nullptr, &ITEMSTYPE::Filter},
                        {5, 1, 0, nullptr, &ITEMSTYPE::All},       {5, 0, 0, nullptr, &ITEMSTYPE::All},
                        {5, 2, 3, &ITEMSTYPE::All, &ITEMSTYPE::All}};
  for (const Case& c : cases) {
    const int32_t counts[3] = {c.all, c.sel, c.filter};
    // InitialKind returns a reference to one of the shared ITEMSTYPE objects, so the kinds are
    // compared by address.
    EXPECT_EQ(&CDialogOstrelSynchronizeBeginAnc::InitialKind(counts, c.given), c.kind) << c.all << c.sel << c.filter;
  }
}

class CmpTreeWizardPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = std::make_unique<uitest::Frame>(wxSize(420, 320));
    m_options.m_strDsName[0] = "SampleA";
    m_options.m_strDsName[1] = "SampleB";
    // The profile outlives a single test, so both wizards' sections are deleted first; a target
    // left by an earlier test would change what the page preselects.
    plt::Profile(plt::GetAppProfileName()).DeleteSection(Begin::SECTION);
    plt::Profile(plt::GetAppProfileName()).DeleteSection(GenBegin::SECTION);
  }
  // The page goes before the frame: it was created on the frame's panel, and a wx parent deletes
  // the children it still has, which would leave m_page to delete the page a second time.
  void TearDown() override {
    m_page.reset();
    m_frame.reset();
  }
  // Builds a page of either wizard over the shared m_options. The fixture owns the result, and the
  // next Open deletes it, so a pointer from an earlier call must not be used afterwards.
  template <class P>
  P* Open() {
    auto* page = new P(&m_options, &m_lists, nullptr, nullptr);
    EXPECT_TRUE(page->Create(m_frame->panel()));
    page->SetSize(m_frame->panel()->GetClientSize());
    m_page.reset(page);
    return page;
  }
  // The default of -100 is no side and not the -1 of "no target", so it shows that nothing was
  // written to the section.
  static int32_t Saved(const char* section) {
    return plt::Profile(plt::GetAppProfileName()).GetInt(section, "TargetDo", -100);
  }
  std::unique_ptr<uitest::Frame> m_frame;
  tagSyncFolderData m_options;
  CDialogOstrelSynchronizeBeginAnc::ItemLists m_lists;
  std::unique_ptr<CDialogOstrelSynchronizeBeginAnc> m_page;
};

TEST_F(CmpTreeWizardPageTest, NextWritesTheChoicesAndRemembersTheTarget) {
  m_options.m_bCanBeTarget[0] = m_options.m_bCanBeTarget[1] = true;
  // Counts are indexed 0 for all, 1 for the selection and 2 for the filter. The filter count stays
  // unset here, which is why the list has two entries.
  m_options.m_aItemCount[0] = 3;
  m_options.m_aItemCount[1] = 1;
  auto* page = Open<Begin>();
  EXPECT_EQ(page->GetTargetButton(0)->GetLabel(), "SampleA");
  EXPECT_EQ(page->GetTargetButton(1)->GetLabel(), "SampleB");
  EXPECT_TRUE(page->GetTargetButton(1)->GetValue()) << "nothing saved: side 1";
  ASSERT_EQ(page->GetItemsList()->GetCount(), 2u) << "no filter entry without filtered items";
  EXPECT_EQ(page->GetItemsList()->GetString(0), "All (3)");
  EXPECT_EQ(page->GetItemsList()->GetString(1), "Selection (1)");
  EXPECT_EQ(page->GetItemsList()->GetSelection(), 0) << "one selected item: All";
  EXPECT_FALSE(page->GetNote()->IsShown());
  EXPECT_TRUE(page->AllowNext());

  // Setting wx controls from code sends no events, so OnWizardNext has to find these choices in
  // the controls themselves.
  page->GetTargetButton(0)->SetValue(true);
  page->GetItemsList()->SetSelection(1);
  page->GetRestartCompared()->SetValue(true);
  EXPECT_EQ(page->OnWizardNext(), 0);
  EXPECT_EQ(m_options.m_nTargetSide, 0);
  EXPECT_EQ(m_options.m_pItems, &ITEMSTYPE::Selection);
  EXPECT_TRUE(m_options.m_bRestartCompared);
  EXPECT_FALSE(m_options.m_bRestartSynchronized);
  // Compared by address: with side 0 as the target, GetSid must hand back the member m_sid0
  // itself, not an equal value.
  EXPECT_EQ(&m_options.GetSid(), &m_options.m_sid0);
  EXPECT_EQ(Saved(Begin::SECTION), 0);

  // Saved 0, but now only side 1 can be written: side 1, and nothing saved.
  m_options.m_bCanBeTarget[0] = false;
  page = Open<Begin>();
  EXPECT_FALSE(page->GetTargetButton(0)->IsEnabled());
  EXPECT_TRUE(page->GetTargetButton(1)->GetValue());
  page->OnWizardNext();
  EXPECT_EQ(m_options.m_nTargetSide, 1);
  EXPECT_EQ(Saved(Begin::SECTION), 0) << "kept only when both sides could be chosen";
}

TEST_F(CmpTreeWizardPageTest, NotesSayWhyNothingCanBeDone) {
  struct Case {
    bool can0, can1;
    int32_t items;
    bool shown;
    const char* text;
  };
  const Case cases[] = {{false, false, 2, true, CDialogOstrelSynchronizeBeginAnc::NOTE_NO_UPDATES},
                        {true, false, 0, true, CDialogOstrelSynchronizeBeginAnc::NOTE_NO_ITEMS},
                        {true, true, 2, false, CDialogOstrelSynchronizeBeginAnc::NOTE_NO_UPDATES}};
  // Side 1 is saved so that the first case proves something: with neither side writable, the
  // checked target must be -1 in spite of it. OnWizardNext is not called in the loop, so the value
  // stays for all cases.
  plt::Profile(plt::GetAppProfileName()).WriteInt(Begin::SECTION, "TargetDo", 1);
  for (const Case& c : cases) {
    m_options.m_bCanBeTarget[0] = c.can0;
    m_options.m_bCanBeTarget[1] = c.can1;
    m_options.m_aItemCount[0] = c.items;
    auto* page = Open<Begin>();
    EXPECT_EQ(page->GetNote()->IsShown(), c.shown) << c.can0 << c.can1 << c.items;
    std::string note = page->GetNote()->GetLabel().utf8_string();
    std::replace(note.begin(), note.end(), '\n', ' ');  // wrapped to the page's width
    // The text is compared for the hidden note as well: in the last case the label still holds
    // NOTE_NO_UPDATES although it is not shown.
    EXPECT_EQ(note, c.text);
    if (!c.can0 && !c.can1) {
      EXPECT_EQ(page->GetCheckedTarget(), -1) << "a side that cannot be written is not preselected";
      EXPECT_FALSE(page->AllowNext());
    }
    EXPECT_EQ(page->GetItemsList()->GetString(0), wxString::Format("All (%d)", c.items));
  }
}

TEST_F(CmpTreeWizardPageTest, ScriptPageStartsOnSide1ForAnyOtherSavedValue) {
  // 5 is neither side, so the page starts on side 1. Choosing side 0 afterwards makes the value
  // written by Next differ from both the stored 5 and the default -100.
  plt::Profile(plt::GetAppProfileName()).WriteInt(GenBegin::SECTION, "TargetDo", 5);
  m_options.m_bCanBeTarget[0] = m_options.m_bCanBeTarget[1] = true;
  m_options.m_aItemCount[0] = 2;
  auto* page = Open<GenBegin>();
  EXPECT_TRUE(page->GetTargetButton(1)->GetValue());
  page->GetTargetButton(0)->SetValue(true);
  page->OnWizardNext();
  EXPECT_EQ(Saved(GenBegin::SECTION), 0);
  EXPECT_EQ(Saved(Begin::SECTION), -100) << "each wizard remembers its own";
}

// The wizard over its begin page: Finish takes the page's choices into the
// folder data, and the title names the chosen side.
TEST_F(CmpTreeWizardPageTest, FinishTakesTheChoicesIntoTheFolderData) {
  m_options.m_bCanBeTarget[0] = m_options.m_bCanBeTarget[1] = true;
  m_options.m_aItemCount[0] = 3;
  // Nothing is selected and two items are filtered, so the page starts on Filter. The test leaves
  // the list alone, and that preselected kind is what Finish must store.
  m_options.m_aItemCount[2] = 2;
  CDialogOstrelSynchronizeWizard wizard(m_frame->panel(), nullptr, &m_options, &m_lists, nullptr, nullptr);
  std::string title;
  // ShowModal blocks until the dialog ends, so the steps are queued beforehand and run inside its
  // event loop.
  wizard.CallAfter([&] {
    CDialogOstrelSynchronizeBeginAnc* page = wizard.GetBeginPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetItemsList()->GetString(page->GetItemsList()->GetSelection()), "Filter (2)");
    page->GetTargetButton(0)->SetValue(true);
    // Read after side 0 is checked, since the title has to follow the current choice: "Synchronize
    // SampleA".
    wizard.GetTitle(title);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(wizard.GetOKButton());
    // ProcessEvent handles the click at once, and as a command event it can travel up from the
    // button to the dialog, which ends the modal loop with wxID_OK.
    wizard.GetOKButton()->GetEventHandler()->ProcessEvent(click);
  });
  EXPECT_EQ(wizard.ShowModal(), wxID_OK);
  EXPECT_EQ(title, "Synchronize SampleA");
  EXPECT_EQ(m_options.m_nTargetSide, 0);
  EXPECT_EQ(m_options.m_pItems, &ITEMSTYPE::Filter);
}

}  // namespace cmptreewizardtest
