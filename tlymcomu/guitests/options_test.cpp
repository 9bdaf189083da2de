// The options dialog: its tree and the page it opens on, each page's fields
// with their corrections and the profile values they write, the changes it
// announces, and what Cancel leaves alone.
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "optionstest.h"
#include "platform/msgbox.h"
#include "qvcom/base/qvcounter.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/logcapture.h"
#include "tlymcomu/options/optionpagesdisplay.h"
#include "tlymcomu/options/optionpagesenv.h"

using optionstest::OptionsTest;

namespace {

using Env = CDialogOstrelOptionEnvGeneral;
using Html = CDialogOstrelOptionSaveAsHTML;
using Disp = CDialogOstrelOptionDisplayGeneral;
using Counter = CDialogOstrelOptionDisplayCounter;
using Apps = CDialogOstrelOptionHelperApps;

// Set during static initialization, before SetUp has chosen a profile, so it can hold only the
// section's name and nothing read from a profile.
const std::string kEnv = COstrelOption::GetSection(OPTIONGROUP::Environment);

// The fixture's profile is new, so no last page is stored and the dialog falls back to "Diff
// apps".
TEST_F(OptionsTest, FirstOpeningShowsDiffAppsAndTheTreeInOrder) {
  Run(
      [&](CDialogOstrelOptions& dlg) {
        CTreeCtrlOstrelAnc* tree = dlg.GetTree();
        std::vector<wxTreeItemId> items;
        // The recursive list gives each parent before its children, which is why "General" turns
        // up twice, once under each of its parents.
        tree->GetChildren(tree->GetRootItem(), items, true);
        std::vector<std::string> labels;
        for (auto& i : items) labels.push_back(tree->GetItemText(i).utf8_string());
        EXPECT_EQ(labels, (std::vector<std::string>{"Environment", "General", "Prompt", "Diff apps", "Display",
                                                    "General", "Counter & Property", "Save As", "HTML"}));
        for (auto& i : items)
          if (tree->ItemHasChildren(i)) {
            EXPECT_TRUE(tree->IsExpanded(i));
          }
        ASSERT_NE(dlg.GetCurrentPage(), nullptr);
        EXPECT_TRUE(dlg.GetCurrentPage()->GetOptionID().Is(OPTIONID::ExternDiffApps));
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Diff apps");
        // Only the page on view is made; it sits right of the tree, 6 pixels down.
        EXPECT_EQ(dlg.GetPage(OPTIONID::EnvGeneral), nullptr);
        const wxRect page = dlg.GetCurrentPage()->GetRect();
        EXPECT_EQ(page.y, dlg.FromDIP(6));
        // GetRight() is the last pixel inside the rectangle, hence the + 1: a page at x 200 that
        // is 300 wide answers 499 and ends at 500.
        EXPECT_EQ(page.GetRight() + 1, dlg.GetClientSize().x - dlg.FromDIP(2));
        EXPECT_LT(tree->GetRect().GetRight(), page.x);
        EXPECT_EQ(tree->GetRect().height, page.height);
        // The parent item and its "General" share one page.
        CDialogOstrelOptionPage* general = Select(dlg, "Display/General");
        EXPECT_EQ(Select(dlg, "Display"), general);
        // A page once made is kept and only hidden when another is selected, so what was typed on
        // it is still there for OK.
        EXPECT_FALSE(dlg.GetPage(OPTIONID::ExternDiffApps)->IsShown());
        EXPECT_TRUE(general->IsShown());
      },
      wxID_CANCEL);
}

TEST_F(OptionsTest, LastPageIsRememberedAndAnUnknownCodeFallsBackToDiffApps) {
  // The run ends with Cancel and the code is stored all the same: the last page is not an option
  // that Cancel discards.
  Run([&](CDialogOstrelOptions& dlg) { Select(dlg, "Display/General"); }, wxID_CANCEL);
  EXPECT_EQ(Stored("Options", "LastOptionCD"), "DISPGEN");
  Run(
      [&](CDialogOstrelOptions& dlg) {
        // The first leaf with the code: "General" under Display, not Display.
        EXPECT_EQ(dlg.GetTree()->GetSelection(), Item(dlg, "Display/General"));
        // The parent item carries the code of its "General" page, so ENVGEN is stored although
        // "Environment" itself was selected.
        Select(dlg, "Environment");
      },
      wxID_CANCEL);
  EXPECT_EQ(Stored("Options", "LastOptionCD"), "ENVGEN");
  for (const char* code : {"SAHTML", "ENVPROMPT", "NOSUCH", "", "DISPCOUNTER"}) {
    // Written before every run, because each run stores the code of the page it ended on. An
    // unknown code and an empty one both lead to "Diff apps".
    plt::AppProfile().WriteString("Options", "LastOptionCD", code);
    const std::string expected = std::string(code) == "SAHTML"        ? "Save As/HTML"
                                 : std::string(code) == "ENVPROMPT"   ? "Environment/Prompt"
                                 : std::string(code) == "DISPCOUNTER" ? "Display/Counter & Property"
                                                                      : "Environment/Diff apps";
    Run([&](CDialogOstrelOptions& dlg) { EXPECT_EQ(dlg.GetTree()->GetSelection(), Item(dlg, expected)) << code; },
        wxID_CANCEL);
  }
}

TEST_F(OptionsTest, ListSizesAreCorrectedWhenLeftAndStoredWithTheirMessages) {
  // Above 16 becomes 16; empty and 0 become 10. A number within the range stays as typed, so " 3"
  // keeps its blank in the field and is stored as 3.
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"25", "16"}, {"", "10"}, {"0", "10"}, {"7", "7"}, {"16", "16"}, {"99", "16"}, {" 3", " 3"},
               {"17", "16"}, {"1", "1"}};
  for (const Case& c : cases) {
    m_vMain.clear();
    Run(
        [&](CDialogOstrelOptions& dlg) {
          wxWindow* page = Select(dlg, "Environment/General");
          // Type() ends with the loss of focus, which is what triggers the correction, so the
          // field can be read right after it.
          Type(page, Env::IDC_SIZE_MRU_DBMS_CMP, c.typed);
          EXPECT_EQ(Text(page, Env::IDC_SIZE_MRU_DBMS_CMP), c.shown) << c.typed;
          // Setting a text control's value from code clears its modified flag. A corrected field
          // must be marked again, or it would look untouched at apply and not be stored.
          EXPECT_TRUE(Ctl<wxTextCtrl>(page, Env::IDC_SIZE_MRU_DBMS_CMP)->IsModified());
        },
        wxID_OK);
    EXPECT_EQ(StoredInt(kEnv, "SizeMRUDBMSCmp"), std::stoi(c.shown)) << c.typed;
    // One message for the one changed list, carrying the corrected size: 25 typed sends 16. The
    // comparison also fails on a message too many.
    EXPECT_EQ(m_vMain, (std::vector<Sent>{{0x8546, uint32_t(std::stoi(c.shown))}})) << c.typed;
  }
  // Each list its own value and message; fields not touched write nothing.
  m_vMain.clear();
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Environment/General");
        // Set without leaving the field, so no focus event has looked at it before OK applies the
        // page.
        Ctl<wxTextCtrl>(page, Env::IDC_SIZE_MRU_DBMS_CMP_CLOSED)->ChangeValue("4");
        Ctl<wxTextCtrl>(page, Env::IDC_SIZE_MRU_DBMS_CMP_CLOSED)->MarkDirty();  // corrected at apply
        Type(page, Env::IDC_SIZE_MRU_CREATED_FILE, "40");
      },
      wxID_OK);
  // The order counts in this comparison: the created files' message comes first, although that
  // field was edited last.
  EXPECT_EQ(m_vMain, (std::vector<Sent>{{0x8548, 16}, {0x8547, 4}}));
  EXPECT_EQ(StoredInt(kEnv, "SizeMRUDBMSCmpClosed"), 4);
  EXPECT_EQ(StoredInt(kEnv, "SizeMRUCrtdFile"), 16);
  // The stored sizes show on the next opening; nothing modified, nothing sent.
  m_vMain.clear();
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Environment/General");
        EXPECT_EQ(Text(page, Env::IDC_SIZE_MRU_CREATED_FILE), "16");
        EXPECT_EQ(Text(page, Env::IDC_SIZE_MRU_DBMS_CMP_CLOSED), "4");
        EXPECT_FALSE(Ctl<wxTextCtrl>(page, Env::IDC_SIZE_MRU_CREATED_FILE)->IsModified());
      },
      wxID_OK);
  // OK was pressed with no field modified, so nothing may have been sent.
  EXPECT_TRUE(m_vMain.empty());
}

TEST_F(OptionsTest, MessagePaneSizeAndUpdateCheck) {
  // The profile is shared by the cases. Only the update section is deleted between them; the
  // pane's size is overwritten by each case, and an empty one is stored as -1.
  struct Case {
    bool check;
    const char* frequency;
    const char* maxSize;
    const char* enable;  // stored values, "-" for none
    const char* storedFrequency;
    const char* storedMax;
  } cases[] = {
      {false, "7", "", "0", "-", "-1"},        // unchecking keeps the frequency
      {true, "0", "250", "0", "0", "250"},     // a frequency of 0 turns the check off
      {true, "14", "5000", "-", "14", "5000"},  // on is the default: not written
      {true, "", "99999", "-", "-", "99999"},  // empty is 7, the default
  };
  for (const Case& c : cases) {
    // Without the section each opening starts from the defaults, a checked box and 7 days, and "-"
    // afterwards shows that this run wrote nothing.
    plt::AppProfile().DeleteSection("CheckForUpdates");
    Run(
        [&](CDialogOstrelOptions& dlg) {
          wxWindow* page = Select(dlg, "Environment/General");
          auto* box = Ctl<wxCheckBox>(page, Env::IDC_CHECK_FOR_UPDATE);
          EXPECT_TRUE(box->IsEnabled());
          EXPECT_TRUE(box->GetValue());
          EXPECT_EQ(Text(page, Env::IDC_FREQUENCY), "7");
          Click(page, Env::IDC_CHECK_FOR_UPDATE, c.check ? wxCHK_CHECKED : wxCHK_UNCHECKED);
          EXPECT_EQ(Ctl<wxTextCtrl>(page, Env::IDC_FREQUENCY)->IsEnabled(), c.check);
          // The field is neither marked as modified nor left, so the results below depend on what
          // apply reads from it. In the second case that is 0, which stores "Enable" as 0 although
          // the box was checked.
          Ctl<wxTextCtrl>(page, Env::IDC_FREQUENCY)->ChangeValue(c.frequency);
          Type(page, Env::IDC_MSG_PANE_MAX_SIZE, c.maxSize);
        },
        wxID_OK);
    EXPECT_EQ(Stored("CheckForUpdates", "Enable"), c.enable) << c.frequency;
    EXPECT_EQ(Stored("CheckForUpdates", "Frequency"), c.storedFrequency) << c.frequency;
    EXPECT_EQ(Stored(kEnv, "MsgPaneMaxSize"), c.storedMax);
  }
  // Reopened: the frequency of 14 shows, the check follows "Enable".
  plt::AppProfile().WriteInt("CheckForUpdates", "Frequency", 0);
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Environment/General");
        // The last case wrote no "Enable", so the frequency of 0 alone is what leaves the box
        // unchecked.
        EXPECT_FALSE(Ctl<wxCheckBox>(page, Env::IDC_CHECK_FOR_UPDATE)->GetValue());
        EXPECT_FALSE(Ctl<wxTextCtrl>(page, Env::IDC_FREQUENCY)->IsEnabled());
        EXPECT_EQ(Text(page, Env::IDC_MSG_PANE_MAX_SIZE), "99999");
        // Checking with a frequency of 0 offers 7; leaving it empty gives 7;
        // typing 0 and leaving turns the check off.
        Click(page, Env::IDC_CHECK_FOR_UPDATE, wxCHK_CHECKED);
        EXPECT_EQ(Text(page, Env::IDC_FREQUENCY), "7");
        // A blank counts as empty and brings back the 7, whereas a typed 0 is taken as a wish to
        // switch the check off.
        Type(page, Env::IDC_FREQUENCY, " ");
        EXPECT_EQ(Text(page, Env::IDC_FREQUENCY), "7");
        Type(page, Env::IDC_FREQUENCY, "0");
        EXPECT_FALSE(Ctl<wxCheckBox>(page, Env::IDC_CHECK_FOR_UPDATE)->GetValue());
        EXPECT_FALSE(Ctl<wxTextCtrl>(page, Env::IDC_FREQUENCY)->IsEnabled());
      },
      wxID_CANCEL);
}

// The login time-out: what is typed applies to connects at once, and a value
// out of range is refused with a message, storing nothing of the page.
TEST_F(OptionsTest, LoginTimeOutIsAppliedAtOnceAndAValueOutOfRangeIsRefused) {
  // The time-out holds for the whole process, not for one profile, so it is put back at the end
  // for the tests that follow.
  const uint32_t before = CQVTr::GetLoginTimeout();
  std::vector<std::string> boxes;
  // Takes the place of the real message box, which would wait for a user. The texts are collected
  // and 1 is returned as the answer. The handler refers to a local vector and must be removed
  // before the test returns.
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    boxes.push_back(box.text);
    return 1;
  });
  // Clicks Apply rather than OK, so that the outcome can be checked while the dialog is still
  // open.
  auto apply = [](CDialogOstrelOptions& dlg) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_APPLY);
    dlg.FindWindow(wxID_APPLY)->GetEventHandler()->ProcessEvent(click);
  };
  // Both ends of the range are valid: 3600 is taken and 3601 refused. Refusal is marked by -1
  // because 0 is a value that can be stored. Blanks around a number are dropped, but "1x" and an
  // empty field are refused.
  struct Case {
    const char* typed;
    int32_t stored;  // -1: refused
  } cases[] = {
      {"3601", -1}, {"9999", -1}, {"", -1}, {"1x", -1},
      {"45", 45}, {"0", 0}, {"3600", 3600}, {" 7 ", 7},  // 0 waits as long as the driver does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    plt::AppProfile().DeleteSection("Options");
    plt::AppProfile().DeleteSection(kEnv);
    // With the stored value gone this brings the live time-out back to its default. Without it the
    // 45 of one case would still be in force when the next one starts.
    COstrelOption::Get().ApplyLoginTimeout();
    boxes.clear();
    Run(
        [&](CDialogOstrelOptions& dlg) {
          wxWindow* page = Select(dlg, "Environment/General");
          EXPECT_EQ(Text(page, Env::IDC_LOGIN_TIMEOUT), "20");
          // A valid change on the same page. It must be stored along with a good time-out and held
          // back with a refused one, which shows that the page is checked as a whole before
          // anything is written.
          Type(page, Env::IDC_SIZE_MRU_DBMS_CMP, "5");
          Type(page, Env::IDC_LOGIN_TIMEOUT, c.typed);
          apply(dlg);
          EXPECT_TRUE(dlg.IsModal());
          if (c.stored >= 0) {
            // The message after << is evaluated only when the expectation fails, thus when there
            // is a first box to show.
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(CQVTr::GetLoginTimeout(), uint32_t(c.stored));
          } else {
            // A failed ASSERT leaves only this lambda; Run still closes the dialog afterwards, so
            // the test cannot hang in the modal loop.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("Login time-out"), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find("0 to 3600"), std::string::npos) << boxes[0];
            EXPECT_EQ(CQVTr::GetLoginTimeout(), CQVTr::kLoginTimeoutDflt);
          }
        },
        c.stored >= 0 ? wxID_OK : wxID_CANCEL);
    EXPECT_EQ(Stored("Options", "LoginTimeout"), c.stored >= 0 ? std::to_string(c.stored) : "-");
    EXPECT_EQ(Stored(kEnv, "SizeMRUDBMSCmp"), c.stored >= 0 ? "5" : "-");
  }
  // Reopened, the field shows what is stored.
  Run([&](CDialogOstrelOptions& dlg) {
        // The last case typed " 7 ", so the field now shows the number without its blanks.
        EXPECT_EQ(Text(Select(dlg, "Environment/General"), Env::IDC_LOGIN_TIMEOUT), "7");
      },
      wxID_CANCEL);
  plt::SetMessageBoxHandler(nullptr);
  CQVTr::SetLoginTimeout(before);
}

TEST_F(OptionsTest, CancelWritesNoOption) {
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* env = Select(dlg, "Environment/General");
        // One change on each of four pages, so that a page writing before OK or Apply would leave
        // its section behind in the profile.
        Type(env, Env::IDC_SIZE_MRU_DBMS_CMP, "5");
        Click(Select(dlg, "Environment/Prompt"), CDialogOstrelOptionEnvPrompt::IDC_LOAD_SQL_SCRIPT0,
              wxCHK_UNCHECKED);
        Type(Select(dlg, "Save As/HTML"), Html::IDC_ROWS_PER_PAGE, "50");
        Click(Select(dlg, "Display/General"), Disp::IDC_GRID_HORIZONTAL, wxCHK_CHECKED);
      },
      wxID_CANCEL);
  // Only the page shown last is remembered (and the dialog's place).
  std::vector<std::string> sections;
  for (auto& s : plt::AppProfile().GetSections())
    if (s.rfind("window\\", 0) != 0) sections.push_back(s);
  EXPECT_EQ(sections, (std::vector<std::string>{"Options"}));
  EXPECT_EQ(plt::AppProfile().GetKeys("Options"), (std::vector<std::string>{"LastOptionCD"}));
  EXPECT_TRUE(m_vMain.empty());
}

// Fields typed on a page the user then left are stored by OK on another page.
TEST_F(OptionsTest, EveryVisitedPageIsAppliedOnOK) {
  Run(
      [&](CDialogOstrelOptions& dlg) {
        // Each Select hides the page before it, so at OK all three changed pages are out of view.
        Type(Select(dlg, "Environment/General"), Env::IDC_SIZE_MRU_DBMS_CMP, "5");
        Click(Select(dlg, "Environment/Prompt"), CDialogOstrelOptionEnvPrompt::IDC_LOAD_SQL_SCRIPT1,
              wxCHK_UNCHECKED);
        Type(Select(dlg, "Save As/HTML"), Html::IDC_ROWS_PER_PAGE, "50");
        Select(dlg, "Display/Counter & Property");
      },
      wxID_OK);
  EXPECT_EQ(StoredInt(kEnv, "SizeMRUDBMSCmp"), 5);
  const std::string prompt = COstrelOption::GetSection(OPTIONGROUP::Prompt);
  // StoredInt answers -12345 for an absent value, so the 1 proves that the box left alone was
  // written too.
  EXPECT_EQ(StoredInt(prompt, "LoadSQLScript0"), 1);
  EXPECT_EQ(StoredInt(prompt, "LoadSQLScript1"), 0);
  EXPECT_EQ(StoredInt(COstrelOption::GetSection(OPTIONGROUP::SaveAsHTMLDetail), "RowsPerPage"), 50);
  EXPECT_EQ(m_vMain, (std::vector<Sent>{{0x8546, 5}}));
  // The code stored is that of the page on view at the end, not of the last one changed.
  EXPECT_EQ(Stored("Options", "LastOptionCD"), "DISPCOUNTER");
}

TEST_F(OptionsTest, ApplyStoresAndTheDialogStaysOpen) {
  Run(
      [&](CDialogOstrelOptions& dlg) {
        Type(Select(dlg, "Environment/General"), Env::IDC_SIZE_MRU_CREATED_FILE, "3");
        wxCommandEvent click(wxEVT_BUTTON, wxID_APPLY);
        // The event is handed to the button's own handler and climbs from there to the dialog, as
        // a real click would.
        dlg.FindWindow(wxID_APPLY)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(StoredInt(kEnv, "SizeMRUCrtdFile"), 3);
        EXPECT_TRUE(dlg.IsModal());
        // Applied fields are no longer pending: OK sends nothing again.
        m_vMain.clear();
      },
      wxID_OK);
  EXPECT_TRUE(m_vMain.empty());
}

TEST_F(OptionsTest, HelpGoesToThePageOnViewAndPagesFollowTheTreeInTabOrder) {
  Run(
      [&](CDialogOstrelOptions& dlg) {
        int asked = 0;
        wxWindow* page = Select(dlg, "Save As/HTML");
        // The handler does not skip the event, so help ends at this page.
        page->Bind(wxEVT_HELP, [&](wxHelpEvent&) { ++asked; });
        wxHelpEvent f1(wxEVT_HELP, dlg.GetId());
        f1.SetEventObject(&dlg);
        dlg.GetEventHandler()->ProcessEvent(f1);
        EXPECT_EQ(asked, 1);
        // A page that leaves help alone sends it on without asking itself again.
        Select(dlg, "Environment/Prompt");
        // A help event is a command event and climbs to the parent, so the dialog gets back what
        // this page did not handle. If it passed the event down again, the two would call each
        // other without end. The count stays at 1 as the HTML page is hidden now.
        dlg.GetEventHandler()->ProcessEvent(f1);
        EXPECT_EQ(asked, 1);
        // Among siblings the Tab key follows creation order unless they are moved, so a page made
        // later has to be placed right behind the tree.
        EXPECT_EQ(static_cast<wxWindow*>(dlg.GetTree())->GetNextSibling(), dlg.GetCurrentPage());
      },
      wxID_CANCEL);
}

// A program present on the systems the test runs on, so that its path is accepted without a
// warning.
const char* ProgramOnPath() { return "/bin/sh"; }

TEST_F(OptionsTest, DiffAppPathsAreStoredAndUnknownProgramsWarned) {
  tlytest::HubCapture cap;
  // Replaces the file chooser, which would wait for a user. It offers the program when the field
  // is empty and otherwise returns an empty path. It is held outside the test and so is taken out
  // again after the run.
  Apps::SetBrowseFun([](wxWindow*, const std::string& initial) {
    return initial.empty() ? std::string(ProgramOnPath()) : std::string();
  });
  Run(
      [&](CDialogOstrelOptions& dlg) {
        // Nothing is selected first: with a new profile the dialog opens on "Diff apps".
        wxWindow* page = dlg.GetCurrentPage();
        // The chooser's path lands in the field, marked as changed.
        wxCommandEvent browse(wxEVT_BUTTON, Apps::IDC_BROWSE[0]);
        Ctl(page, Apps::IDC_BROWSE[0])->GetEventHandler()->ProcessEvent(browse);
        EXPECT_EQ(Text(page, Apps::IDC_DIFF_APP[0]), ProgramOnPath());
        EXPECT_TRUE(Ctl<wxTextCtrl>(page, Apps::IDC_DIFF_APP[0])->IsModified());
        // The blanks around the path are dropped before it is stored and named in the warning. The
        // next path has a quote and a semicolon and must be stored exactly as typed.
        Type(page, Apps::IDC_DIFF_APP[1], "  /no/such/differ  ");
        Type(page, Apps::IDC_DIFF_APP[2], "/no/such/x'; drop table t;--");
      },
      wxID_OK);
  Apps::SetBrowseFun(nullptr);
  EXPECT_EQ(Stored(COstrelOption::GetSection(OPTIONGROUP::DiffApp0), "Path"), ProgramOnPath());
  EXPECT_EQ(Stored(COstrelOption::GetSection(OPTIONGROUP::DiffApp1), "Path"), "/no/such/differ");
  EXPECT_EQ(Stored(COstrelOption::GetSection(OPTIONGROUP::DiffApp2), "Path"), "/no/such/x'; drop table t;--");
  std::vector<std::string> warnings;
  for (auto& r : cap.Items()) warnings.push_back(r.text);
  // Warnings count the programs from 1, so the field with index 1 is "Diff App 2". The first path
  // exists and gives none.
  EXPECT_EQ(warnings, (std::vector<std::string>{"Invalid Diff App 2 /no/such/differ",
                                                "Invalid Diff App 3 /no/such/x'; drop table t;--"}));
  // Reopening validates the stored paths again.
  cap.Clear();
  Run([&](CDialogOstrelOptions& dlg) { EXPECT_EQ(Text(dlg.GetCurrentPage(), Apps::IDC_DIFF_APP[0]), "/bin/sh"); },
      wxID_CANCEL);
  // The two bad paths are reported again on opening alone, though this run changed nothing and was
  // cancelled.
  EXPECT_EQ(cap.Items().size(), 2u);
}

TEST_F(OptionsTest, DisplayGeneralStoresChangedSwitchesAndAnnouncesEveryApply) {
  // The options object lives longer than the test's profile, so known values are set first instead
  // of relying on what earlier tests left.
  COstrelOption& opt = COstrelOption::Get();
  opt.SetHatchStylePlaceHolderCol(16);
  opt.SetHatchStyleMissingRow(52);
  opt.SetGridLineHorizontal(false);
  opt.SetGridLineVertical(true);
  // Deleted after the setters, so that nothing they may have stored remains and "-" below means
  // that the dialog did not write the value.
  plt::AppProfile().DeleteSection(Group(OPTIONGROUP::Display));
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Display/General");
        EXPECT_EQ(Ctl<CQVComboBoxHatchStyle>(page, Disp::IDC_HATCH_MISSING_COL)->GetHatchStyle(), 16);
        EXPECT_EQ(Ctl<CQVComboBoxHatchStyle>(page, Disp::IDC_HATCH_MISSING_ROW)->GetHatchStyle(), 52);
        EXPECT_FALSE(Ctl<wxCheckBox>(page, Disp::IDC_GRID_HORIZONTAL)->GetValue());
        Ctl<CQVComboBoxHatchStyle>(page, Disp::IDC_HATCH_MISSING_COL)->SetHatchStyle(3);
        Click(page, Disp::IDC_GRID_HORIZONTAL, wxCHK_CHECKED);
        Click(page, Disp::IDC_SCHEM_SAME, wxCHK_CHECKED);
      },
      wxID_OK);
  const std::string disp = Group(OPTIONGROUP::Display);
  EXPECT_EQ(Stored(disp, "MissingCol"), "3");
  EXPECT_EQ(Stored(disp, "MissingRow"), "-");  // unchanged
  EXPECT_EQ(Stored(disp, "GridLineHorizontal"), "1");
  EXPECT_EQ(Stored(disp, "GridLineVertical"), "-");
  EXPECT_EQ(Stored(Group(OPTIONGROUP::DisplayObjNameSchem), "ObjSchemSame"), "1");
  EXPECT_EQ(Stored(Group(OPTIONGROUP::DisplayObjNameSchem), "ObjNew"), "-");
  // Three settings were changed, yet the page announces them with a single message.
  EXPECT_EQ(m_vMain, (std::vector<Sent>{{0x854B, 0}}));
  // The empty choice stores -1; an apply with nothing changed still announces.
  m_vMain.clear();
  Run(
      [&](CDialogOstrelOptions& dlg) {
        Ctl<CQVComboBoxHatchStyle>(Select(dlg, "Display/General"), Disp::IDC_HATCH_MISSING_ROW)
            ->SetHatchStyle(CQVComboBoxHatchStyle::NO_STYLE);
      },
      wxID_OK);
  // "-1" is a stored value, the choice of no hatching, while "-" would mean that nothing is
  // stored.
  EXPECT_EQ(Stored(disp, "MissingRow"), "-1");
  EXPECT_EQ(m_vMain, (std::vector<Sent>{{0x854B, 0}}));
  // Put back because the options object keeps the values for later tests, whatever becomes of the
  // profile.
  opt.SetHatchStyleMissingRow(52);
  opt.SetHatchStylePlaceHolderCol(16);
  opt.SetGridLineHorizontal(false);
  opt.SetSchemCmpObjSchemSame(false);
}

TEST_F(OptionsTest, CounterChoicesAreTakenAtOnceAndAnnouncedOnlyWhenChanged) {
  // The list index and the counts of announcements below hold only when the dash is the current
  // choice at the start.
  ASSERT_TRUE(CQVCounterOptions::GetZeroDisplay().Is(ZERO_DISPLAY::Dash));
  // The separator may be on or off here; the test clicks the opposite state, so the click is a
  // change either way.
  const bool sep = CQVCounterOptions::GetCounterThousandSep();
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Display/Counter & Property");
        auto* zero = Ctl<CQVComboBox>(page, Counter::IDC_ZERO_DISPLAY);
        std::vector<std::string> texts;
        for (unsigned i = 0; i < zero->GetCount(); ++i) texts.push_back(zero->GetItemText(int(i)));
        EXPECT_EQ(texts, (std::vector<std::string>{"0", "-", "\u2013", "\u2014"}));
        EXPECT_EQ(zero->GetSelection(), 1);
        // Chooses and notifies as a user's pick does. Index 3 is the em dash, which is in force
        // before any Apply or OK.
        zero->SetCurSelAndNotify(3);
        EXPECT_EQ(m_nCounterDisplay, 1);
        EXPECT_TRUE(CQVCounterOptions::GetZeroDisplay().Is(ZERO_DISPLAY::Em));
        zero->SetCurSelAndNotify(3);  // the same choice again
        EXPECT_EQ(m_nCounterDisplay, 1);
        Click(page, Counter::IDC_THOUSAND_SEP, sep ? wxCHK_UNCHECKED : wxCHK_CHECKED);
        EXPECT_EQ(m_nCounterDisplay, 2);
        auto* inherit = Ctl<CQVComboBox>(page, Counter::IDC_INHERIT_FORMAT);
        EXPECT_EQ(inherit->GetCount(), INHERIT_FORMAT::GetValues().size());
        const int current = inherit->GetSelection();
        ASSERT_GE(current, 0);
        inherit->SetCurSelAndNotify(current);
        EXPECT_EQ(m_nInheritFormat, 0);
        // Picks an index other than the current one: 1 when that is 0, otherwise 0. Only such a
        // change may be announced.
        inherit->SetCurSelAndNotify(current == 0 ? 1 : 0);
        EXPECT_EQ(m_nInheritFormat, 1);
      },
      wxID_CANCEL);
  // Cancel does not undo them.
  EXPECT_EQ(Stored("Option\\Display", "ZeroDisplay"), "EM");
  // The stored value is the opposite of the state at the start, as the click reversed it.
  EXPECT_EQ(StoredInt("Option\\Display", "CounterThousandSep"), sep ? 0 : 1);
  EXPECT_NE(Stored(Group(OPTIONGROUP::DisplayMisc), "IhFormat"), "-");
  // These choices outlive the dialog and the profile, so the starting values are put back for the
  // tests that follow.
  CQVCounterOptions::SetZeroDisplay(ZERO_DISPLAY::Dash);
  CQVCounterOptions::SetCounterThousandSep(sep);
  COstrelOption::Get().SetInheritFormat(INHERIT_FORMAT::GetDefault());
}

TEST_F(OptionsTest, SaveAsHtmlLinesAndPageSizes) {
  // A stored 0 stands for the default, which is why the fields show 1024 and 20 on opening.
  COstrelOption::Get().SetSaveAsHTMLMaxCharPerItem(0);
  COstrelOption::Get().SetSaveAsHTMLRowPerPageDetail(0);
  const std::string detail = Group(OPTIONGROUP::SaveAsHTMLDetail), html = Group(OPTIONGROUP::SaveAsHTML);
  // Comes after the setters, so that only what the dialog writes is found in the section.
  plt::AppProfile().DeleteSection(detail);
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Save As/HTML");
        EXPECT_EQ(Ctl<wxCheckBox>(page, Html::IDC_LINE_HORZ)->Get3StateValue(), wxCHK_CHECKED);
        EXPECT_EQ(Text(page, Html::IDC_MAX_CHAR_PER_ITEM), "1024");
        EXPECT_EQ(Text(page, Html::IDC_ROWS_PER_PAGE), "20");
        // 0 shows the default at once; an empty field stays empty.
        Type(page, Html::IDC_MAX_CHAR_PER_ITEM, "0");
        EXPECT_EQ(Text(page, Html::IDC_MAX_CHAR_PER_ITEM), "1024");
        Type(page, Html::IDC_MAX_CHAR_PER_ITEM, "");
        // The text is judged by its number, so "000" is a zero as well and becomes 20.
        Type(page, Html::IDC_ROWS_PER_PAGE, "000");
        EXPECT_EQ(Text(page, Html::IDC_ROWS_PER_PAGE), "20");
        Click(page, Html::IDC_LINE_HORZ, wxCHK_UNDETERMINED);
        Click(page, Html::IDC_LINE_VERT, wxCHK_UNCHECKED);
        Click(page, Html::IDC_SPARSE_DATA, wxCHK_UNCHECKED);
        wxCommandEvent click(wxEVT_BUTTON, wxID_APPLY);
        dlg.FindWindow(wxID_APPLY)->GetEventHandler()->ProcessEvent(click);
        // Apply must not fill the empty field with the default, or OK would then store 1024.
        EXPECT_EQ(Text(page, Html::IDC_MAX_CHAR_PER_ITEM), "");
        EXPECT_EQ(Text(page, Html::IDC_ROWS_PER_PAGE), "20");
      },
      wxID_OK);
  // An empty field is kept as 0xFFFFFFFF, which reads as -1 when taken as a signed number. It
  // differs from 0, which would bring back the default.
  EXPECT_EQ(StoredInt(detail, "MaxCharPerPage"), -1);  // 0xFFFFFFFF
  EXPECT_EQ(COstrelOption::Get().GetSaveAsHTMLMaxCharPerItem(), 0xFFFFFFFFu);
  EXPECT_EQ(StoredInt(detail, "RowsPerPage"), 20);
  EXPECT_EQ(StoredInt(detail, "SparseData"), 0);
  // The box has three states, stored as wxWidgets numbers them: 0 unchecked, 1 checked, 2
  // undetermined. Reading the value as a plain yes or no would lose the third.
  EXPECT_EQ(StoredInt(html, "LineHorz"), 2);
  EXPECT_EQ(StoredInt(html, "LineVert"), 0);
  Run(
      [&](CDialogOstrelOptions& dlg) {
        wxWindow* page = Select(dlg, "Save As/HTML");
        EXPECT_EQ(Ctl<wxCheckBox>(page, Html::IDC_LINE_HORZ)->Get3StateValue(), wxCHK_UNDETERMINED);
        EXPECT_EQ(Ctl<wxCheckBox>(page, Html::IDC_LINE_VERT)->Get3StateValue(), wxCHK_UNCHECKED);
        // The way back: 0xFFFFFFFF is shown as an empty field, not as a number.
        EXPECT_EQ(Text(page, Html::IDC_MAX_CHAR_PER_ITEM), "");
      },
      wxID_CANCEL);
  COstrelOption::Get().SetSaveAsHTMLMaxCharPerItem(0);
  COstrelOption::Get().SetSaveAsHTMLSparseDataDetail(true);
}

}  // namespace
