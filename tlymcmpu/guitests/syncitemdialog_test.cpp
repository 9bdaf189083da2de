// The synchronize dialog of a data comparison over the sample's customer
// tables (SampleA against SampleB on SQLite, PostgreSQL against MariaDB),
// the pair's update properties stored in the test's repository: the lists
// the side's settings show, the numbers typed, OK and Apply, and a run made
// from the dialog's record that leaves the tables equal.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogclick.h"
#include "guiapp.h"
#include "pairrows.h"
#include "platform/msgbox.h"
#include "qvcom/base/qvcounter.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/dialogs/dialogostrelsyncitemdata.h"
#include "tlymcmpu/grid/editellipsisupdatescript.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmprows.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/tabs/dialogostrelitemscript.h"
#include "viewframe.h"

namespace syncitemdialogtest {

using samplecmp::Pair;

// The sample's comparison, which can lose every key the test asks it to.
class SyncCmp : public datacmp::DataCmp {
 public:
  // With m_bNoKey clear, the base class answers, so the double acts like the plain comparison
  // until DropKeys is called. Once the flag is set, both key queries say no for either side.
  bool IsPrimaryKeyAvailable(int side) const override { return !m_bNoKey && DataCmp::IsPrimaryKeyAvailable(side); }
  bool HasRsKey(int side) const override { return !m_bNoKey && DataCmp::HasRsKey(side); }
  // The flag can only force a yes. Setting it back to false returns to whatever the base reports.
  bool IsActive() const override { return m_bActive || DataCmp::IsActive(); }
  // This replaces the base count instead of adding to it: a test sees 0 character key columns
  // unless it sets m_nCharKeys, whatever the table's real key is.
  size_t GetCharComparisonKeyCount() const override { return m_nCharKeys; }
  bool m_bActive = false;
  size_t m_nCharKeys = 0;
  // Keys come from more than one place, so both steps are needed: the flag hides the primary key
  // and the result set's key, and the empty list takes away the comparison key. Lists already
  // filled don't notice by themselves; the caller refreshes them afterwards.
  void DropKeys() {
    m_bNoKey = true;
    SetComparisonKey({});
  }
  bool m_bNoKey = false;
};

// Fixes the base's second constructor argument to null, so that a view can be made from a
// comparison alone.
class SyncView : public CWndOstrelCmpDBObj {
 public:
  explicit SyncView(COstrelCmpDyn* cmp) : CWndOstrelCmpDBObj(cmp, nullptr) {}
};

// The fixture's comparison, retrieved, bound to a node of result sets 1
// and 2 whose pair rows the test writes into the repository.
class SyncItemDialogTest : public samplecmp::SampleCmpTest, public ::testing::WithParamInterface<Pair> {
 protected:
  // The order matters. The double goes in before Compare so that the comparison under test is a
  // SyncCmp, which the static casts in the tests rely on. The pair rows are stored before the node
  // is bound, and the view opens last, on a comparison that has its data.
  void SetUp() override {
    SampleCmpTest::SetUp();
    // A fatal assertion or a skip inside a called helper ends only that helper, so SetUp has to
    // look for one after each step that can raise it and stop there itself.
    if (HasFatalFailure() || IsSkipped()) return;
    UseCmp(std::make_unique<SyncCmp>());
    Compare(GetParam(), "customer");
    if (HasFatalFailure() || IsSkipped()) return;
    pairrows::Store(m_rdb, m_rep->ConnString(), "1");
    if (HasFatalFailure()) return;
    pairrows::Bind(m_node, m_cmp.get());
    if (HasFatalFailure()) return;
    // Message boxes are answered here instead of on screen, where they would wait for a user. The
    // text is kept for the test to check, and m_answer is read when the box comes up, so a test
    // may change it between steps. The handler holds this, so TearDown has to remove it.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
    // A side's own connection (its transaction support shows Commit
    // Interval); the connection's information is the test's, not the dialog's.
    for (int s : {0, 1}) m_fcd.m_pTr[s] = m_fcd.AcquireConnection(s, 0);
    // Deals with a message left over from setting up and then empties the list, so that tests
    // expecting an exact number of boxes start from zero.
    CQVMsg::Get().ProcessLastMessage("SetUp", nullptr);
    m_boxes.clear();
    ASSERT_TRUE(m_view.Open(static_cast<COstrelCmpDyn*>(m_cmp.get()), wxSize(800, 500)));
  }
  // Also runs when SetUp stopped early, hence the null checks. Windows go before what they were
  // built on: the dialog before the view that is its parent, the view before the connections and
  // the node, and the base fixture last.
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    if (m_dlg) uitest::Frame::Destroy(m_dlg);
    m_dlg = nullptr;
    m_view.Close();
    for (int s : {0, 1})
      if (m_fcd.m_pTr[s]) m_fcd.ReleaseConnection(s, m_fcd.m_pTr[s], 0);
    m_node.reset();
    m_rdb.Disconnect();
    SampleCmpTest::TearDown();
  }
  // Each test starts with this guard. The node is null until SetUp has reached the binding step,
  // so a set-up that ended sooner makes the test return at once.
  bool Ready() const { return m_node != nullptr && !HasFatalFailure() && !IsSkipped(); }
  // The dialog for side 1, shown without a loop of its own.
  void OpenDialog() {
    // The index is the side counted from 0, so 1 is the second side, result set 2 of the node. The
    // dialog is handed a bare pointer, so the record is a member and lives on until TearDown has
    // destroyed the dialog.
    m_item = std::make_unique<SYNCITEM_DATA>(SYNCITEM_DATA::SIDF_DO[1]);
    m_dlg = new CDialogOstrelSyncItemData(m_view.get(), m_item.get());
    m_dlg->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, uitest::kWait));
  }
  COstrelSvcGridUpdate& Svc() { return *m_dlg->GetSyncGrid()->GetSvc(); }
  // The entries of a list, "*" marking the selected one.
  static std::string Inherit(const char* value) {
    // The expected text of an inherited entry is built with the application's own formatter, so
    // the tests don't spell out its wording.
    std::string out;
    return FormatInherit(out, value);
  }
  // With the entries a, b and c and b selected, the result is {"a", "*b", "c"}. With no selection
  // nothing is starred, and an empty entry that is selected comes out as "*" alone.
  static std::vector<std::string> Entries(CQVComboBoxGrid* box) {
    std::vector<std::string> out;
    for (int i = 0; i < int(box->GetCount()); ++i)
      out.push_back((i == box->GetSelection() ? "*" : "") + box->GetItemText(i));
    return out;
  }
  static void Choose(CQVComboBoxGrid* box, const std::string& text) { pairrows::Choose(box, text); }
  void Click(int id) { dialogtest::Click(m_dlg, id); }
  long Type(CQVComboBoxGrid* box, const std::string& text) { return TypeInto(m_dlg->GetSyncGrid(), box, text); }
  // Types into a number list's edit as the user would, then ends the edit.
  static long TypeInto(CQVWndPropertyGrid* grid, CQVComboBoxGrid* box, const std::string& text) {
    // Simulated keystrokes go to whatever window has the focus, so the edit must have it before
    // anything is typed.
    box->GetTextCtrl()->SetFocus();
    // The toolkit names the list itself as the window with the focus when its
    // edit has it.
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == box || wxWindow::FindFocus() == box->GetTextCtrl(); },
                          uitest::kWait))
        << "the list's edit did not take the focus";
    // With everything selected, the typed text replaces the old value instead of being added to
    // it.
    box->GetTextCtrl()->SelectAll();
    wxUIActionSimulator sim;
    // Typing an empty string would send no key at all and leave the old value standing. Delete
    // removes the selection and so really blanks the edit.
    if (text.empty()) sim.Char(WXK_DELETE);
    else sim.Text(text.c_str());
    // The keystrokes arrive as events, so the edit shows them only after the loop has run. Ending
    // the edit sooner could hand over half of the text.
    EXPECT_TRUE(PumpUntil([&] { return box->GetValue().utf8_string() == text; }, uitest::kWait))
        << "typed " << text << ", shows " << box->GetValue().utf8_string();
    // The tests read 0 as accepted and -1 as refused.
    return grid->OnEditEnd(box, 0);
  }
  // Button states are set by update handlers that normally run when the program is idle. Running
  // them here, for child windows too, makes the answer reflect the choice just made.
  bool ButtonEnabled(int id) {
    m_dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return m_dlg->FindWindow(id)->IsEnabled();
  }
  // Reads the row of result set 2, which is side 1 here. Trailing blanks are cut so that a code
  // from a blank-padded column still equals the plain text, and a database null reads as "<null>".
  std::string Xref(const std::string& column) {
    std::string v = tlytest::Scalar(m_rdb, "select " + column + " from ostrel_resultset_xref where rs_oid = 2");
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }

  tlytest::OdbcConn m_rdb;
  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  cmpviewtest::ViewFrame<SyncView> m_view;
  std::unique_ptr<SYNCITEM_DATA> m_item;
  // Stays null in tests that open no dialog or, like the one using the view's command, let the
  // view make it. TearDown destroys it only when it is set.
  CDialogOstrelSyncItemData* m_dlg = nullptr;
  std::vector<std::string> m_boxes;
  // Questions are declined unless a test says otherwise, so nothing goes ahead on a default yes.
  int m_answer = qvmb::IDNO;
};

TEST_P(SyncItemDialogTest, TheDialogShowsTheSidesStoredSettingsAndCannotChangeAllowUpdates) {
  if (!Ready()) return;
  OpenDialog();
  EXPECT_EQ(m_dlg->GetId(), 1496);
  EXPECT_EQ(m_dlg->GetSyncGrid()->GetId(), 1497);
  EXPECT_EQ(m_dlg->GetSyncGrid()->GetID(), 1u) << "the side";
  EXPECT_EQ(m_dlg->GetOKButton()->GetLabel(), "Synchronize");
  std::string key;
  EXPECT_EQ(std::string(m_dlg->GetClassKey(key)), "SyncItemData1");
  // Finding the text at position 0 with a search that may not go further is a test for how the
  // title begins; the rest of it is left open.
  EXPECT_EQ(m_dlg->GetTitle().utf8_string().rfind("Synchronize ", 0), 0u);
  // The pair inherits: the inherited value first, the stored own value chosen.
  EXPECT_EQ(Entries(Svc().GetAllowUpdatesBox()), (std::vector<std::string>{Inherit("No"), "*Yes", "No"}));
  EXPECT_FALSE(Svc().GetAllowUpdatesBox()->IsEnabled()) << "shown, never changed here";
  // "PK/AK if available" is never a choice of one item.
  const std::vector<std::string> keys = Entries(Svc().GetWclKeyBox());
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0], "*Comparison Key");
  for (const std::string& k : keys) EXPECT_EQ(k.find("if available"), std::string::npos);
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    EXPECT_EQ(Entries(Svc().GetFilterBox(*t)), (std::vector<std::string>{Inherit("No"), "*Yes", "No"}))
        << t->GetLabel();
  EXPECT_EQ(Entries(Svc().GetErrorLimitBox())[0], "*" + Inherit("No Limit")) << "no own limit: inherited";
  EXPECT_EQ(Svc().GetErrorLimitBox()->GetValue().utf8_string(), Inherit("No Limit")) << "the edit part shows it";
  EXPECT_TRUE(m_dlg->GetSyncGrid()->IsShowItem(Svc().GetCategory(2), Svc().GetCommitIntervalItem()));
  // A plain data comparison has no result set, so no scripts to open.
  m_cmp->SetResultSet(1, nullptr);
  // The code -2 stands for a missing result set here and for a cancelled editor further down. The
  // return value alone can't tell the two apart, which is why the second call also checks the
  // title of the editor it found.
  EXPECT_EQ(Svc().GetScriptEdit(SYNCITEM_SCRIPTTYPE::Pre)->OpenScript(), -2);
  for (const std::string& box : m_boxes) EXPECT_EQ(box.find("script"), std::string::npos) << "no script dialog";
  m_cmp->SetResultSet(1, m_rs[1].get());
  // With a result set the script editor opens on its scripts; Cancel gives -2.
  std::string title;
  int tries = 0;
  // OpenScript doesn't return while the editor is open, so the answer has to be queued before the
  // call and runs inside the editor's own loop. If the editor isn't there yet, the function queues
  // itself again, which is why it is a named std::function; it gives up after 200 runs.
  std::function<void()> answer = [&] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* editor = dynamic_cast<CDialogOstrelItemScript*>(w); editor && editor->IsModal()) {
        title = editor->GetTitle().utf8_string();
        EXPECT_EQ(editor->GetResultSet(), m_rs[1].get());
        // The click is built by hand and sent to the Cancel button's handlers, so the mouse
        // position and the window's place on screen don't matter.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(editor->GetCancelButton());
        editor->GetCancelButton()->ProcessWindowEvent(cancel);
        return;
      }
    if (++tries < 200) m_dlg->CallAfter(answer);
  };
  m_dlg->CallAfter(answer);
  EXPECT_EQ(Svc().GetScriptEdit(SYNCITEM_SCRIPTTYPE::Pre)->OpenScript(), -2);
  EXPECT_NE(title.find("Synchronize 2"), std::string::npos) << title;
}

TEST_P(SyncItemDialogTest, TypedNumbersAreGroupedBlankIsTheDefaultAndALetterIsRefused) {
  if (!Ready()) return;
  OpenDialog();
  const char sep = CQVCounterOptions::GetCounterPunct().sep;
  // The text follows the program's grouping character: with a comma it is "1,000", and with none
  // set it is "1000". Either way the record must hold 1000.
  const std::string thousand = std::string("1") + (sep ? std::string(1, sep) : "") + "000";
  // Blank is the data source's default (-1 as typed): the "Default" entry,
  // which the record carries as that default.
  const int64_t dflt = int64_t(m_cmp->GetDBMSType(1).GetDefaultCommitInterval());
  // The result is what ending the edit returns. The -9 is never compared, because a refused case
  // leaves the loop body before the record is read.
  struct Case {
    const char* text;
    long result;
    int64_t interval;  // in the record; -9 when refused
  } cases[] = {{thousand.c_str(), 0, 1000}, {"", 0, dflt}, {"x", -1, -9}, {"x7", -1, -9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_boxes.clear();
    EXPECT_EQ(Type(Svc().GetCommitIntervalBox(), c.text), c.result);
    // A refusal raises exactly one box, naming the setting and the characters at fault. For "x7"
    // it lists only x, since the 7 is a valid digit.
    if (c.result < 0) {
      ASSERT_EQ(m_boxes.size(), 1u);
      EXPECT_NE(m_boxes[0].find("Please enter a valid number for commit interval"), std::string::npos) << m_boxes[0];
      EXPECT_NE(m_boxes[0].find("The following characters are not valid: x"), std::string::npos) << m_boxes[0];
      continue;
    }
    EXPECT_TRUE(m_boxes.empty());
    if (!*c.text)
      EXPECT_EQ(Svc().GetCommitIntervalBox()->GetItemText(Svc().GetCommitIntervalBox()->GetSelection()),
                "Default (" + std::to_string(dflt) + ")");
    // A new record for every case, so the interval checked can only come from this AcceptInfo call
    // and not from the case before.
    SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[1]);
    ASSERT_EQ(m_dlg->GetSyncGrid()->AcceptInfo(item), 0);
    EXPECT_EQ(item.m_nCommitInterval, c.interval);
  }
  // Nothing typed is stored while the dialog is open.
  EXPECT_EQ(Xref("commit_interval"), "<null>");
  m_boxes.clear();
}

TEST_P(SyncItemDialogTest, OkNeedsAKindOfChangeAndAKeyForDeletesAndUpdates) {
  if (!Ready()) return;
  OpenDialog();
  EXPECT_TRUE(ButtonEnabled(wxID_OK));
  // Turning off all three kinds leaves nothing to synchronize, so OK goes grey; a single kind
  // turned on again is enough to bring it back.
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    Choose(Svc().GetFilterBox(*t), "No");
  EXPECT_FALSE(ButtonEnabled(wxID_OK)) << "every kind off";
  Choose(Svc().GetFilterBox(SYNCITEM_UPDTYPE::Ins), "Yes");
  EXPECT_TRUE(ButtonEnabled(wxID_OK)) << "inserts only";
  EXPECT_TRUE(ButtonEnabled(wxID_APPLY)) << "the filters differ from the stored ones";
  // Without any usable key deletes and updates offer only "No (no key)".
  static_cast<SyncCmp&>(*m_cmp).DropKeys();
  // The lists were filled while the keys still existed, so they have to be rebuilt to show the
  // loss.
  Svc().RefreshWclKeyAndFilters();
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Upd}) {
    EXPECT_EQ(Entries(Svc().GetFilterBox(*t)), std::vector<std::string>{"*No (no key)"});
    // The rows are also disabled, so the one remaining entry is there to be read and not to be
    // chosen.
    EXPECT_FALSE(m_dlg->GetSyncGrid()->IsItemEnabled(Svc().GetCategory(1), Svc().GetFilterItem(*t)));
  }
  EXPECT_EQ(Entries(Svc().GetFilterBox(SYNCITEM_UPDTYPE::Ins)), (std::vector<std::string>{Inherit("No"), "*Yes", "No"}));
  // Deletes and updates are off for want of a key, but inserts were set to Yes above and count on
  // their own.
  EXPECT_TRUE(ButtonEnabled(wxID_OK)) << "inserts need no key";
}

TEST_P(SyncItemDialogTest, ApplyStoresTheChangedSettingsAndSaysSo) {
  if (!Ready()) return;
  OpenDialog();
  EXPECT_FALSE(ButtonEnabled(wxID_APPLY)) << "nothing differs yet";
  EXPECT_FALSE(Svc().IsPendingApply());
  Choose(Svc().GetFilterBox(SYNCITEM_UPDTYPE::Del), "No");
  Choose(Svc().GetErrorLimitBox(), "10");
  EXPECT_EQ(Xref("sync_item_delete_ind"), "1") << "a choice alone stores nothing";
  EXPECT_TRUE(ButtonEnabled(wxID_APPLY));
  // The capture starts after the choices and just before the click, so the texts it finds come
  // from Apply.
  tlytest::HubCapture log;
  Click(wxID_APPLY);
  EXPECT_TRUE(m_dlg->IsShown()) << "Apply keeps the dialog open";
  EXPECT_EQ(Xref("sync_item_delete_ind"), "0");
  EXPECT_EQ(Xref("error_limit"), "10");
  // The limit was inherited until now. Storing an own value has to clear the inherit flag as well
  // as fill in the number.
  EXPECT_EQ(Xref("error_limit_inherit"), "0");
  EXPECT_TRUE(log.Has("Updates properties for")) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Has("successfully updated"));
  // After Apply the stored settings equal the shown ones, so there is nothing left to apply.
  EXPECT_FALSE(ButtonEnabled(wxID_APPLY));
}

TEST_P(SyncItemDialogTest, ARightTrimChoiceIsStoredAtOnce) {
  if (!Ready()) return;
  OpenDialog();
  // Unlike the filters and the error limit, this list doesn't wait for Apply even in the dialog:
  // the row changes with the choice, and the button therefore stays grey.
  Choose(Svc().GetRTrimBox(), "All");
  EXPECT_EQ(Xref("upd_sql_char_rtrim_cd"), "RTRIMALL");
  EXPECT_FALSE(ButtonEnabled(wxID_APPLY)) << "nothing else differs";
}

TEST_P(SyncItemDialogTest, AReadOnlySideShowsOnlyThatItIsReadOnly) {
  if (!Ready()) return;
  // Set before the dialog is made, so that its lists are built for a read-only side. The flag
  // belongs to the fixture's shared connection object and is put back before TearDown releases the
  // connections.
  m_fcd.m_bReadOnly[1] = true;
  OpenDialog();
  EXPECT_EQ(Entries(Svc().GetAllowUpdatesBox()), std::vector<std::string>{"*No (Read-only)"});
  EXPECT_FALSE(ButtonEnabled(wxID_OK));
  m_fcd.m_bReadOnly[1] = false;
}

TEST_P(SyncItemDialogTest, AStoredKeyThatIsNoLongerOfferedShowsAsNotValid) {
  if (!Ready()) return;
  // The row is changed behind the comparison's back, so OnCmprsnChanging must follow to make it
  // load the new value before the dialog opens.
  ASSERT_TRUE(m_rdb.Exec("update ostrel_resultset_xref set upd_wcl_key_cd = 'GONE' where rs_oid = 2"));
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  OpenDialog();
  const std::vector<std::string> keys = Entries(Svc().GetWclKeyBox());
  ASSERT_FALSE(keys.empty());
  // A stored code that isn't among the offered keys is added as the last entry and selected. The
  // user sees what is stored instead of finding it silently replaced by another key.
  EXPECT_EQ(keys.back(), "*GONE (not valid)");
}

// Synchronize from the view's command: the dialog (modal) chooses a commit
// interval and an error limit, the run writes side 2, and comparing again
// finds nothing to do.
TEST_P(SyncItemDialogTest, SynchronizeFromTheDialogLeavesBothSidesEqual) {
  if (!Ready()) return;
  // These are the three counts that must be zero at the end. If they were zero already, the test
  // would pass without anything having been synchronized.
  ASSERT_GT(m_cmp->GetRowNewCount(0) + m_cmp->GetRowNewCount(1) + m_cmp->GetRowSameDifCount(false), 0);
  SYNCITEM_DATA seen(SYNCITEM_DATA::SIDF_DO[1]);
  bool shown = false;
  // OnSynchronize stays inside the modal dialog until it is closed, so the choices and the click
  // on OK are queued first and run in the dialog's loop. The lambda uses locals by reference,
  // which is fine because the dialog closes before the function goes on.
  m_view->CallAfter([&] {
    CDialogOstrelSyncItemData* dlg = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CDialogOstrelSyncItemData*>(w)) dlg = d;
    // A failed assertion here ends only the lambda. The flag is set after it, so the check
    // following OnSynchronize also catches a dialog that was never found.
    ASSERT_NE(dlg, nullptr);
    shown = true;
    COstrelSvcGridUpdate& svc = *dlg->GetSyncGrid()->GetSvc();
    Choose(svc.GetCommitIntervalBox(), "All");
    Choose(svc.GetErrorLimitBox(), "100");
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(dlg->GetOKButton());
    dlg->GetOKButton()->GetEventHandler()->ProcessEvent(click);
  });
  m_view->OnSynchronize(1);
  ASSERT_TRUE(shown);
  // The updates run on a thread of their own, so the test keeps handling messages until it is
  // done, for at most a minute. Asking first that a save thread exists keeps the wait from ending
  // before the run has begun.
  ASSERT_TRUE(PumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return m_cmp->GetSaveThread() && !m_cmp->GetSaveThread()->IsRunning() && !m_cmp->IsSaveUpdatesRunning();
      },
      60000));
  EXPECT_EQ(Xref("error_limit"), "100") << "Synchronize stores what differs";
  // The data is fetched again, so the zeros below describe what both databases hold now and not
  // what the run noted in memory.
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(false), 0);
}

// A Properties grid of the view, made in a frame of the test's own.
template <class G>
class GridTest : public SyncItemDialogTest {
 protected:
  // The extra arguments follow the null and the view in the grid's constructor. The view must be
  // open already, so a test calls this only after Ready.
  template <class... A>
  void MakeGrid(A... args) {
    m_frame = std::make_unique<uitest::Frame>(wxSize(360, 700));
    m_grid = new G(nullptr, m_view.get(), args...);
    ASSERT_TRUE(m_grid->Create(m_frame->panel(), wxRect(0, 0, 360, 700)));
  }
  // The grid goes before the frame that is its parent, so the frame has no child left to delete
  // and m_grid is never used after that. The base then closes the view the grid was made with.
  void TearDown() override {
    if (m_grid) m_grid->Destroy();
    m_grid = nullptr;
    m_frame.reset();
    SyncItemDialogTest::TearDown();
  }
  std::unique_ptr<uitest::Frame> m_frame;
  G* m_grid = nullptr;
};

// The Updates page of the Properties pane: the same lists in direct mode,
// both sides, every choice stored at once.
class UpdGridTest : public GridTest<CWndOstrelPropertyGridCmpUpd> {
 protected:
  void MakeGrid() {
    GridTest::MakeGrid(static_cast<COstrelCmpTree*>(nullptr));
    ASSERT_EQ(m_grid->GetId(), 795);
  }
};

// Result set 1 holds side 0's settings and result set 2 side 1's, so reading both rows shows that
// a choice touches only its own side.
TEST_P(UpdGridTest, EveryChoiceIsStoredAtOnceForItsOwnSide) {
  if (!Ready()) return;
  MakeGrid();
  COstrelSvcGridUpdate& side1 = *m_grid->GetSvc(1);
  EXPECT_FALSE(side1.IsDetached());
  EXPECT_TRUE(side1.GetAllowUpdatesBox()->IsEnabled()) << "editable here";
  EXPECT_EQ(side1.GetFilterBox(SYNCITEM_UPDTYPE::Del)->GetId(), 1131);
  Choose(side1.GetFilterBox(SYNCITEM_UPDTYPE::Del), "No");
  EXPECT_EQ(Xref("sync_item_delete_ind"), "0");
  EXPECT_EQ(tlytest::Scalar(m_rdb, "select sync_item_delete_ind from ostrel_resultset_xref where rs_oid = 1"), "1")
      << "side 1's choice leaves side 0's row";
  // Going to the inherited entry and back to an own number checks the inherit flag in both
  // directions: 1 after the first choice, 0 after "500".
  Choose(side1.GetErrorLimitBox(), Inherit("No Limit"));
  EXPECT_EQ(Xref("error_limit_inherit"), "1");
  Choose(side1.GetErrorLimitBox(), "500");
  EXPECT_EQ(Xref("error_limit"), "500");
  EXPECT_EQ(Xref("error_limit_inherit"), "0");
  // Disallowing updates hides the rest of the side.
  Choose(side1.GetAllowUpdatesBox(), "No");
  EXPECT_EQ(Xref("upd_ind"), "0");
  // Category 1 holds the side's filters and is hidden with updates disallowed. Category 0, with
  // the allow-updates list itself, isn't what this checks.
  EXPECT_FALSE(m_grid->GetCategory(side1.GetCategory(1))->m_bShow);
  EXPECT_TRUE(m_grid->GetCategory(m_grid->GetSvc(0)->GetCategory(1))->m_bShow) << "side 0 unchanged";
}

TEST_P(UpdGridTest, DisallowingUpdatesAsksBeforeClearingPendingOnes) {
  if (!Ready()) return;
  MakeGrid();
  // One insert waiting for side 1 is what makes the question come up below.
  QueueInsert(uint64_t(ItemOf(5)), 1);
  ASSERT_EQ(m_cmp->GetPendingInsertCount(1), 1u);
  CQVComboBoxGrid* allow = m_grid->GetSvc(1)->GetAllowUpdatesBox();
  // The order of the cases matters. Answering No must leave the stored "1" and the one pending
  // insert alone, so that the Yes case still has something to clear. Yes then stores the inherited
  // choice, which is a null in upd_ind, and the count drops to 0.
  struct Case {
    int answer;
    const char* stored;
    uint64_t pending;
  } cases[] = {{qvmb::IDNO, "1", 1}, {qvmb::IDYES, "<null>", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == qvmb::IDYES ? "yes" : "no");
    m_boxes.clear();
    m_answer = c.answer;
    // The inherited entry resolves to No here.
    Choose(allow, Inherit("No"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Disallowing updates will reset pending updates.\n\nDo you want to continue?");
    EXPECT_EQ(Xref("upd_ind"), c.stored);
    EXPECT_EQ(m_cmp->GetPendingInsertCount(1), c.pending);
  }
  EXPECT_EQ(allow->GetItemText(allow->GetSelection()), Inherit("No"));
}

TEST_P(UpdGridTest, ShownAgainTheGridStillHidesWhatDoesNotApply) {
  if (!Ready()) return;
  m_fcd.m_bReadOnly[1] = true;
  MakeGrid();
  COstrelSvcGridUpdate& side1 = *m_grid->GetSvc(1);
  // The rows are hidden during the idle pass, so it is run by hand before the flags are read.
  m_grid->OnIdleUpdateUI(0);
  EXPECT_FALSE(m_grid->GetCategory(side1.GetCategory(1))->m_bShow) << "a read-only side has no filters";
  // Hiding and showing the whole grid must not turn on rows that the idle pass had hidden for a
  // read-only side.
  m_grid->OnShowWindow(false);
  m_grid->OnShowWindow(true);
  EXPECT_FALSE(m_grid->GetCategory(side1.GetCategory(1))->m_bShow) << "still none once shown again";
  EXPECT_TRUE(m_grid->GetCategory(side1.GetCategory(0))->m_bShow);
  EXPECT_TRUE(m_grid->GetCategory(m_grid->GetSvc(0)->GetCategory(1))->m_bShow);
  m_fcd.m_bReadOnly[1] = false;
}

TEST_P(UpdGridTest, ATypedIntervalIsStoredAndABadOneIsRefused) {
  if (!Ready()) return;
  MakeGrid();
  CQVComboBoxGrid* box = m_grid->GetSvc(1)->GetCommitIntervalBox();
  EXPECT_EQ(TypeInto(m_grid, box, "250"), 0);
  EXPECT_EQ(Xref("commit_interval"), "250");
  EXPECT_EQ(TypeInto(m_grid, box, "q"), -1);
  // The list of boxes isn't cleared between the two entries, so a count of one also shows that
  // "250" was accepted without a message.
  ASSERT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
  EXPECT_NE(m_boxes[0].find("The following characters are not valid: q"), std::string::npos);
  EXPECT_EQ(Xref("commit_interval"), "250");
}

TEST_P(UpdGridTest, RefreshIsGreyedWhileTheComparisonRunsAndAMarkWaitsForIdle) {
  if (!Ready()) return;
  MakeGrid();
  EXPECT_TRUE(m_grid->OnUpdateFileRefresh());
  static_cast<SyncCmp&>(*m_cmp).m_bActive = true;
  EXPECT_FALSE(m_grid->OnUpdateFileRefresh());
  static_cast<SyncCmp&>(*m_cmp).m_bActive = false;
  // A stored change made elsewhere shows after the mark's idle pass.
  ASSERT_TRUE(m_rdb.Exec("update ostrel_resultset_xref set error_limit = 7, error_limit_inherit = 0 where rs_oid = 2"));
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  // This only marks side 1 as out of date; its list keeps the old value until the idle pass
  // reloads it. That is why the same list is checked before the pass and again after it.
  m_grid->RefreshUpdatePropertiesDisplay(1);
  EXPECT_TRUE(m_grid->GetSvc(1)->IsPendingUpdateInfo());
  EXPECT_FALSE(m_grid->GetSvc(0)->IsPendingUpdateInfo());
  EXPECT_NE(m_grid->GetSvc(1)->GetErrorLimitBox()->GetItemText(m_grid->GetSvc(1)->GetErrorLimitBox()->GetSelection()),
            "7");
  m_grid->OnIdleUpdateUI(0);
  EXPECT_FALSE(m_grid->GetSvc(1)->IsPendingUpdateInfo());
  EXPECT_EQ(m_grid->GetSvc(1)->GetErrorLimitBox()->GetValue(), "7");
}

INSTANTIATE_TEST_SUITE_P(Pairs, UpdGridTest, ::testing::Values(Pair::Sqlite),
                         [](const auto& info) { return std::string(samplecmp::PairName(info.param)); });

// The Advanced page: how the comparison fetches and compares, each choice
// stored in the comparison's row (or the side's pair row) at once.
class AdvGridTest : public GridTest<CWndOstrelPropertyGridCmpAdvanced1> {
 protected:
  void MakeGrid() {
    GridTest::MakeGrid();
    ASSERT_NE(m_grid->GetInline(), nullptr);
  }
  CQVComboBoxGrid* Box(COstrelSvcGridCmprsnInline::BOX b) { return m_grid->GetInline()->GetBoxWnd(b); }
  // Reads the settings row of the comparison itself, cut and with nulls shown as in Xref. Settings
  // that belong to one side are in the pair row and need Xref instead.
  std::string Cmprsn(const std::string& column) {
    std::string v = tlytest::Scalar(m_rdb, "select " + column + " from ostrel_comparison where cmprsn_oid = 10");
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }
  bool Shown(uint32_t cat, uint32_t item) {
    // The visibility flags are brought up to date in the idle pass, so it has to run before one is
    // read.
    m_grid->OnIdleUpdateUI(0);
    // The row's own flag: its category also needs an open workspace node.
    return m_grid->GetItem(cat, item).m_bShow;
  }
};

TEST_P(AdvGridTest, ChoicesRoundTripThroughTheRepositoryWithInheritance) {
  if (!Ready()) return;
  MakeGrid();
  using I = COstrelSvcGridCmprsnInline;
  EXPECT_EQ(m_grid->GetShared(), nullptr) << "a data comparison has no shared settings";
  EXPECT_EQ(m_grid->GetId(), 1373);
  // The cases run in order on the same grid. Inline comes first because the buffer and limit rows
  // show only with it on. Buffers gets an own 8 before the inherited entry, so the flag of 1 is a
  // real change. "None" is stored as the number 0, while "All" is an own setting, with the inherit
  // flag at 0.
  struct Case {
    I::BOX box;
    std::string choice;
    const char* column;
    const char* stored;
  } cases[] = {
      {I::B_INLINE, "Yes", "inline_cd", "ILYES"},
      {I::B_BUFFERS, "8", "buffers", "8"},
      {I::B_BUFFERS, Inherit("Auto"), "buffers_inherit", "1"},
      {I::B_DECIMALS, "3", "ts_prec_decimals", "3"},
      {I::B_MATH, "Truncate", "ts_prec_decimals_math_cd", "TRUNC"},
      {I::B_DIF, "None", "keep_row_limit_dif", "0"},
      {I::B_SAME, "All", "keep_row_limit_same_inherit", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Choose(Box(c.box), c.choice);
    EXPECT_EQ(Cmprsn(c.column), c.stored);
  }
  // This choice belongs to a side and is stored in its pair row, so it can't go through the table
  // of cases above.
  Choose(Box(I::B_RTRIM1), "All");
  EXPECT_EQ(Xref("sql_char_rtrim_cd"), "RTRIMALL");
  // Read back by a comparison that loads the rows afresh.
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  // Refills the lists from the rows just loaded, so the selections below come from the repository
  // and not from the earlier choices.
  m_grid->UpdateInfo();
  EXPECT_EQ(Box(I::B_DECIMALS)->GetItemText(Box(I::B_DECIMALS)->GetSelection()), "3");
  EXPECT_EQ(Entries(Box(I::B_BUFFERS))[0], "*" + Inherit("Auto")) << "inherited again";
  EXPECT_EQ(Box(I::B_MATH)->GetItemText(Box(I::B_MATH)->GetSelection()), "Truncate");
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

TEST_P(AdvGridTest, TypedLimitsAndBuffersFollowTheirRules) {
  if (!Ready()) return;
  MakeGrid();
  using I = COstrelSvcGridCmprsnInline;
  Choose(Box(I::B_INLINE), "Yes");
  EXPECT_EQ(TypeInto(m_grid, Box(I::B_DIF), "0"), 0);
  EXPECT_EQ(Cmprsn("keep_row_limit_dif"), "0");
  EXPECT_EQ(Box(I::B_DIF)->GetItemText(Box(I::B_DIF)->GetSelection()), "None");
  EXPECT_EQ(TypeInto(m_grid, Box(I::B_SAME), "50"), 0);
  EXPECT_EQ(Cmprsn("keep_row_limit_same"), "50");
  // A blank limit means all rows and is stored as a null with the inherit flag at 0. That keeps it
  // apart from "None", which is the number 0, and from an inherited limit, whose flag is 1.
  EXPECT_EQ(TypeInto(m_grid, Box(I::B_SAME), ""), 0);
  EXPECT_EQ(Cmprsn("keep_row_limit_same") + "/" + Cmprsn("keep_row_limit_same_inherit"), "<null>/0");
  EXPECT_EQ(Box(I::B_SAME)->GetItemText(Box(I::B_SAME)->GetSelection()), "All");
  m_boxes.clear();
  // Zero is a valid limit for rows kept but not a number of buffers, so the same text that was
  // accepted above is refused here and nothing is written.
  EXPECT_EQ(TypeInto(m_grid, Box(I::B_BUFFERS), "0"), -1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Please enter a number greater than zero for number of buffers or leave blank to use default");
  EXPECT_EQ(Cmprsn("buffers"), "<null>") << "nothing stored";
}

TEST_P(AdvGridTest, InlineYesWarnsOncePerNodeOfACharacterKeyAndShowsTheBufferRows) {
  if (!Ready()) return;
  // Set before the grid is made and before Yes is chosen, because the warning depends on the
  // comparison key having character columns.
  static_cast<SyncCmp&>(*m_cmp).m_nCharKeys = 1;
  MakeGrid();
  using I = COstrelSvcGridCmprsnInline;
  COstrelSvcGridCmprsnInline& in = *m_grid->GetInline();
  Choose(Box(I::B_INLINE), "No");
  EXPECT_FALSE(Shown(m_grid->GetInlineCategory(), in.GetItem(I::B_BUFFERS)));
  EXPECT_FALSE(m_grid->GetCategory(in.GetKeepCategory())->m_bShow);
  m_boxes.clear();
  Choose(Box(I::B_INLINE), "Yes");
  EXPECT_TRUE(Shown(m_grid->GetInlineCategory(), in.GetItem(I::B_BUFFERS)));
  EXPECT_TRUE(m_grid->GetCategory(in.GetKeepCategory())->m_bShow);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("character comparison key columns"), std::string::npos);
  // Leaving Yes and coming back to it raises no second box, so the count stays at 1. After the
  // node change the next Yes warns again and the count is 2.
  Choose(Box(I::B_INLINE), "Safe");
  Choose(Box(I::B_INLINE), "Yes");
  EXPECT_EQ(m_boxes.size(), 1u) << "once for the node";
  m_grid->OnNodeChanged(m_node->get());
  Choose(Box(I::B_INLINE), "No");
  Choose(Box(I::B_INLINE), "Yes");
  EXPECT_EQ(m_boxes.size(), 2u) << "again after the node changed";
}

INSTANTIATE_TEST_SUITE_P(Pairs, AdvGridTest, ::testing::Values(Pair::Sqlite),
                         [](const auto& info) { return std::string(samplecmp::PairName(info.param)); });

// The Rows page: the side whose columns sort the result rows, and those
// columns, stored with the comparison.
class RowsGridTest : public GridTest<CWndOstrelPropertyGridCmpRows> {
 protected:
  void MakeGrid() {
    GridTest::MakeGrid();
    ASSERT_NE(m_grid->GetSvc(), nullptr);
  }
  // Shows the order the comparison itself uses, not what the grid displays. Side 1 sorted by name
  // descending reads "1: name-", and no sort at all reads "-1:".
  std::string EngineSort() {
    std::string out = std::to_string(m_cmp->GetSortSide()) + ":";
    for (const tagSortBy& s : m_cmp->GetSortBy()) out += " " + s.m_strColumnName + (s.m_bAscending ? "+" : "-");
    return out;
  }
};

TEST_P(RowsGridTest, ChoosingASideSortsTheRowsByItsStoredColumns) {
  if (!Ready()) return;
  MakeGrid();
  COstrelSvcGridCmprsnSort& svc = *m_grid->GetSvc();
  EXPECT_EQ(Entries(svc.GetSideWnd()), (std::vector<std::string>{"*", "1", "2"}));
  EXPECT_TRUE(m_grid->GetCategory(svc.GetSortByCategory())->m_vItems.empty()) << "no side: no sort rows";
  // The list numbers the sides from 1 and the comparison from 0, so choosing "2" appears as side 1
  // in EngineSort.
  Choose(svc.GetSideWnd(), "2");
  ASSERT_EQ(svc.GetRows().GetRows().size(), 1u) << "the entry row";
  Choose(svc.GetColumnBox(0), "name");
  // Choosing a column fills the entry row and adds a new empty one below it, so one row becomes
  // two. The new row may come a little later, hence the wait.
  ASSERT_TRUE(PumpUntil([&] { return svc.GetRows().GetRows().size() == 2; }, uitest::kWait));
  Choose(svc.GetDirectionBox(0), "Desc");
  EXPECT_EQ(EngineSort(), "1: name-");
  // No side stores none and leaves the rows as they are; side 2 again sorts
  // by what side 2 keeps.
  Choose(svc.GetSideWnd(), "");
  EXPECT_EQ(m_cmp->GetPropertiesSortSide(), uint32_t(-1));
  EXPECT_TRUE(m_grid->GetCategory(svc.GetSortByCategory())->m_vItems.empty());
  // Choosing no side left the rows sorted as they were. The sort is cleared by hand here, so that
  // "name-" coming back after side 2 is chosen again can only be the stored columns at work.
  m_cmp->SetRowSort(-1, {});
  EXPECT_EQ(EngineSort(), "-1:");
  Choose(svc.GetSideWnd(), "2");
  EXPECT_EQ(EngineSort(), "1: name-");
  ASSERT_EQ(svc.GetRows().GetRows().size(), 2u);
  EXPECT_EQ(svc.GetColumnBox(0)->GetItemText(svc.GetColumnBox(0)->GetSelection()), "name");
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RowsGridTest, ::testing::Values(Pair::Sqlite),
                         [](const auto& info) { return std::string(samplecmp::PairName(info.param)); });

// The dialog tests run for all three pairs, with the two servers in both orders, while the grid
// pages above run on SQLite alone.
INSTANTIATE_TEST_SUITE_P(Pairs, SyncItemDialogTest,
                         ::testing::Values(Pair::Sqlite, Pair::PgMaria, Pair::MariaPg),
                         [](const auto& info) { return std::string(samplecmp::PairName(info.param)); });

}  // namespace syncitemdialogtest
