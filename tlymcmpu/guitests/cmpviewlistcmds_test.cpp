// The commands of a data view's side lists on the test display, over the
// sample's customers compared (SampleA against SampleB, and PostgreSQL
// against MariaDB, the repository on SQLite and on PostgreSQL): F6 pressed in the program's frame recompares, the SQL
// update copy follows the key, the sort, synchronise, undo and find entries
// follow the rows chosen and what the comparison is doing, and a cell opens
// in the program the desktop has for its content type.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcmpu/cmplist/cmplistmodel.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"
#include "tlymmn/listctrl/paneostrel.h"
#include "tlymmn/mainframe/mainframe.h"
#include "viewframe.h"

namespace cmpviewlistcmdsguitest {

using samplecmp::Pair;
using L = CListCtrlOstrelCmpDyn;

// The sample's comparison, whose pair allows updates, and which the test
// may hold as if its node were being bound, or hold a recompare at its start
// (before its side threads go over the rows).
class ViewCmp : public datacmp::DataCmp {
 public:
  bool GetEffectivePropertyAllowUpdate(int side) const override { return !IsReadOnly(side); }
  bool IsSetActive() const override { return m_bSetActive || DataCmp::IsSetActive(); }
  int32_t Recompare() override {
    ++m_nRecompares;
    return DataCmp::Recompare();
  }
  bool CreateWorkerThread(CQVThread* thread) override {
    if (m_pHold && CQVThread::IsWorkerThread()) m_pHold->Wait();
    return DataCmp::CreateWorkerThread(thread);
  }
  bool m_bSetActive = false;
  int m_nRecompares = 0;
  mmntest::Gate* m_pHold = nullptr;
};

class DataView : public CWndOstrelCmpDBObj {
 public:
  explicit DataView(COstrelCmpDyn* cmp) : CWndOstrelCmpDBObj(cmp, nullptr) {}
};

// A list entry's state as its update handler gives it.
struct Entry {
  bool enabled = false;
  std::string text;
};
Entry StateOf(wxWindow* list, int id) {
  wxUpdateUIEvent state(id);
  state.SetEventObject(list);
  list->ProcessWindowEvent(state);
  return {state.GetSetEnabled() && state.GetEnabled(), state.GetSetText() ? state.GetText().ToStdString() : ""};
}

class CmpViewListCmdsTest : public samplecmp::SampleCmpTest,
                            public ::testing::WithParamInterface<samplecmp::PairRepository> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return std::get<1>(GetParam()); }
  // The customers compared by the view's engine and bound to a node.
  void SetUp() override {
    m_recorder.m_nAnswer = qvmb::IDNO;
    SampleCmpTest::SetUp();
    const auto going = [] { return !HasFatalFailure() && !IsSkipped(); };
    if (going()) UseCmp(std::make_unique<ViewCmp>());
    if (going()) Compare(std::get<0>(GetParam()), "customer");
    if (going()) m_node = std::make_unique<cmpviewtest::BoundNode>(m_cmp.get());
    // What connecting the sides told is not the tests' to judge.
    m_boxes.clear();
  }
  void TearDown() override {
    m_hold.Open();  // a worker held by a test that failed goes on
    m_view.Close();
    m_node.reset();
    SampleCmpTest::TearDown();
  }
  bool Ready() { return m_node != nullptr && !HasFatalFailure() && !IsSkipped(); }
  ViewCmp& Cmp() { return static_cast<ViewCmp&>(*m_cmp); }
  COstrelCmpDyn* Dyn() { return static_cast<COstrelCmpDyn*>(m_cmp.get()); }
  // Serves the view until both lists show that many rows and the engine rests.
  static bool ListsShow(COstrelCmpBase& cmp, DataView& view, int32_t rows) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return !cmp.IsActive() && !cmp.IsRowFilterRunning() && !cmp.IsRecompareColRunning() &&
                 view.GetList(0)->GetItemCount() == rows && view.GetList(1)->GetItemCount() == rows;
        },
        30000);
  }
  bool Open() {
    if (!m_view.Open(Dyn(), wxSize(800, 500))) return false;
    m_view->SetSize(0, 0, 800, 500);
    return ListsShow(*m_cmp, *m_view.get(), 6);
  }
  // The list's command, as a menu entry sends it.
  static void Command(wxWindow* list, int id) {
    wxCommandEvent cmd(wxEVT_MENU, id);
    cmd.SetEventObject(list);
    list->ProcessWindowEvent(cmd);
  }
  int32_t DisplayCol(CListCtrlOstrelCmpDyn& l, const std::string& label) {
    for (int32_t c = 0; c < l.GetSubItemCount(); ++c) {
      std::string text;
      l.GetSubItemLabel(c, text);
      if (text == label) return c;
    }
    return -1;
  }

  // Holds a recompare's worker at its start while the test reads the lists.
  mmntest::Gate m_hold;
  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  cmpviewtest::ViewFrame<DataView> m_view;
  std::string Boxes() const {
    std::string all = std::to_string(m_boxes.size()) + " boxes:";
    for (const std::string& b : m_boxes) all += " [" + b + "]";
    return all;
  }
  mmntest::BoxRecorder m_recorder;
  std::vector<std::string>& m_boxes = m_recorder.m_vBoxes;
};

// ---- F6 in the program's frame -----------------------------------------------------------------

// The frame's view: a panel the data view is made on, filled by it.
class HostPanel : public wxPanel, public IMainFrameView {
 public:
  explicit HostPanel(wxWindow* parent) : wxPanel(parent) {
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      if (m_pView && m_pView->IsCreated()) m_pView->SetSize(GetClientSize());
      e.Skip();
    });
  }
  wxWindow* GetViewWnd() override { return this; }
  CWOstrel* GetOstrel() override { return nullptr; }
  DataView* m_pView = nullptr;
};

// F6 pressed on a list in the program's frame reaches the view through the
// frame's keys and compares the fetched rows again; the view is told when
// that ends, and the rows are as they were.
TEST_P(CmpViewListCmdsTest, F6OnAListInTheProgramsFrameRecompares) {
  if (!Ready()) return;
  tlyapp::RegisterMainFrameResources();
  HostPanel* host = nullptr;
  auto* frame = new CMainFrame([&host](CMainFrame& f) {
    host = new HostPanel(&f);
    return host;
  });
  ASSERT_TRUE(frame->LoadFrame());
  frame->SetSize(60, 60, 900, 650);
  frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }, uitest::kWait));
  auto view = std::make_unique<DataView>(Dyn());
  host->m_pView = view.get();
  ASSERT_TRUE(view->CreateOnDemand(host, wxRect(wxPoint(0, 0), host->GetClientSize())));
  view->Show();
  const auto close = [&] {
    host->m_pView = nullptr;
    view->DestroyWindow();
    view.reset();
    uitest::Frame::Destroy(frame);
  };
  if (!ListsShow(*m_cmp, *view, 6)) {
    close();
    FAIL() << "the lists never showed the customers";
  }
  const int64_t differing = m_cmp->GetRowSameDifCount(0);
  CListCtrlOstrelCmpDyn& left = *view->GetList(0);
  EXPECT_TRUE(view->OnUpdateTaskRecompare());
  EXPECT_EQ(Cmp().m_nRecompares, 0);

  left.SetFocus();
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &left; }, uitest::kWait));
  wxUIActionSimulator().Char(WXK_F6);
  EXPECT_TRUE(PumpUntil([&] { return plt::ProcessMessageQueue(), Cmp().m_nRecompares == 1 && !m_cmp->IsActive(); },
                        30000))
      << "F6 recompared " << Cmp().m_nRecompares << " times";
  EXPECT_TRUE(ListsShow(*m_cmp, *view, 6));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), differing);
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
  close();
}

// ---- column widths ------------------------------------------------------------------------------

// A column resized on its header keeps its width in average character
// widths, a fraction where the pixels give one: in this side's settings row,
// in the repository once written, and as the same pixels when the view
// opens again. The other side's list takes the width at once.
TEST_P(CmpViewListCmdsTest, AResizedColumnIsStoredInCharactersAndHasItsWidthWhenTheViewOpensAgain) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  L& left = *m_view->GetList(0);
  const int32_t name = DisplayCol(left, "name");
  ASSERT_GE(name, 0);
  const double ppc = left.GetPixelsPerChar();
  ASSERT_GT(ppc, 0);
  const int32_t pixels = left.GetColumnPadCx(name) + int32_t(ppc * 17.5 + 0.5);
  left.OnHdnEndtrack(name, pixels);
  const double chars = cmplist::PixelsToWidth(pixels, left.GetColumnPadCx(name), ppc);
  EXPECT_NE(chars, double(int64_t(chars))) << "a fraction of a character is kept";
  EXPECT_EQ(left.GetHeaderCtrl()->GetItemWidth(name), pixels);
  EXPECT_EQ(m_view->GetList(1)->GetHeaderCtrl()->GetItemWidth(name), pixels) << "the pair follows";
  const int64_t item = m_settings->GetItemIDFromColumnName(0, "name");
  ASSERT_GE(item, 0);
  const auto* mine = m_settings->GetRowFromItemID(0, uint64_t(item));
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine->display_width_ind, SQL_NULL_DATA);
  EXPECT_DOUBLE_EQ(mine->display_width, chars);
  ASSERT_GE(m_settings->Update(), 0);
  tlytest::OdbcConn rep;
  ASSERT_TRUE(rep.Connect(m_rep->ConnString()));
  const std::string stored =
      tlytest::Scalar(rep, "select display_width from ostrel_column_cmp where rs_oid = 1 and column_name = 'name'");
  EXPECT_NEAR(std::atof(stored.c_str()), chars, 1e-6) << stored;

  m_view.Close();
  ASSERT_TRUE(Open());
  L& again = *m_view->GetList(0);
  EXPECT_EQ(again.GetHeaderCtrl()->GetItemWidth(DisplayCol(again, "name")), pixels);
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// ---- the SQL update copy and the key ------------------------------------------------------------

// Copy as SQL update statements needs a key to write its where clauses: with
// the comparison key and the rows' key it is offered; once the compared
// table has no key left it says so and is off.
TEST_P(CmpViewListCmdsTest, SqlUpdateStatementsAreOffWithoutAKey) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  CListCtrlOstrelCmpDyn& left = *m_view->GetList(0);
  const int64_t same = ItemOf(1);
  ASSERT_GE(same, 0);
  left.SelectRow(int32_t(same), true, true);
  Entry e = StateOf(&left, CListCtrlOstrelBase::ID_COPY_AS_SQL_UPDATE);
  EXPECT_TRUE(e.enabled);
  EXPECT_EQ(e.text, "SQL &Update Statements");

  // The key taken off id on both sides, and the rows' own key with it.
  const int32_t id = DisplayCol(left, "id");
  ASSERT_GE(id, 0);
  for (int s : {0, 1}) {
    m_view->GetList(s)->SetCurrentSubItem(id, 1);
    Command(m_view->GetList(s), cpmenu::ID_KEY_REMOVE);
    for (auto& row : m_rows[s]) row->key_seq_ind = -1;
  }
  ASSERT_TRUE(ListsShow(*m_cmp, *m_view.get(), 6));
  e = StateOf(&left, CListCtrlOstrelBase::ID_COPY_AS_SQL_UPDATE);
  EXPECT_FALSE(e.enabled);
  EXPECT_EQ(e.text, "SQL &Update Statements (no key)");
  Entry del = StateOf(&left, CListCtrlOstrelBase::ID_COPY_AS_SQL_DELETE);
  EXPECT_FALSE(del.enabled);
  EXPECT_EQ(del.text, "SQL &Delete Statements (no key)");
  EXPECT_TRUE(StateOf(&left, CListCtrlOstrelBase::ID_COPY_AS_SQL_INSERT).enabled) << "inserts need no key";
}

// ---- the entries over the rows and the comparison's state ---------------------------------------

// Sort (a header click), Sync Right in the left list, Sync Left in the right
// one, Undo Row Sync in each and Find in Display in the left list, over the
// rows chosen, a row queued, the node being bound and a comparison running.
// Each case chooses its row in both lists and focuses it.
TEST_P(CmpViewListCmdsTest, SortSyncUndoAndFindFollowTheRowsAndWhatTheComparisonDoes) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  SetSyncSwitches(true, true, true);
  L* lists[2] = {m_view->GetList(0), m_view->GetList(1)};
  L& left = *lists[0];
  L& right = *lists[1];
  const int32_t same = int32_t(ItemOf(1)), different = int32_t(ItemOf(2)), onlyLeft = int32_t(ItemOf(5)),
                onlyRight = int32_t(ItemOf(6));
  ASSERT_TRUE(same >= 0 && different >= 0 && onlyLeft >= 0 && onlyRight >= 0);
  const int32_t name = DisplayCol(left, "name");
  ASSERT_GE(name, 0);
  struct Want {
    bool sort, syncRight, syncLeft, undoLeft, undoRight, find;
  };
  enum class Doing { Nothing, Queued, Binding, Comparing };
  struct Case {
    const char* what;
    int32_t row;  // -1: none chosen
    Doing doing;
    Want want;
  };
  const Case cases[] = {
      {"no row chosen", -1, Doing::Nothing, {true, false, false, false, false, true}},
      {"a row the same on both sides", same, Doing::Nothing, {true, false, false, false, false, true}},
      {"a differing row", different, Doing::Nothing, {true, true, true, false, false, true}},
      {"a row only the left side has", onlyLeft, Doing::Nothing, {true, true, false, false, false, true}},
      {"a row only the right side has", onlyRight, Doing::Nothing, {true, false, true, false, false, true}},
      // Synchronised right: queued for the right side, which may undo it.
      {"a row queued for the right side", onlyLeft, Doing::Queued, {true, false, false, false, true, true}},
      {"a queued row while the node is being bound", onlyLeft, Doing::Binding,
       {false, false, false, false, false, false}},
      // A recompare runs on the fetched rows: no sort meanwhile.
      {"a differing row while the comparison runs", different, Doing::Comparing,
       {false, true, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.doing == Doing::Queued) {
      left.SelectRow(c.row, true, true);
      Command(&left, L::ID_SYNC_RIGHT);
      ASSERT_TRUE(m_cmp->IsPendingUpdate(1, uint64_t(c.row)));
    }
    for (L* l : lists) {
      l->SelectRow(-1, false, true);
      if (c.row >= 0) {
        l->GoToItem(c.row);
        l->SelectRow(c.row, true, true);
      }
      l->SetCurrentSubItem(name, 1);
    }
    Cmp().m_bSetActive = c.doing == Doing::Binding;
    if (c.doing == Doing::Comparing) {
      // Its worker is held at its start, before it goes over the rows.
      Cmp().m_pHold = &m_hold;
      m_view->OnTaskRecompare();
      ASSERT_TRUE(m_cmp->IsMainRunning());
    }
    const Want got{left.AllowRowSort() && left.IsSortItem(name) && right.AllowRowSort(),
                   StateOf(&left, L::ID_SYNC_RIGHT).enabled,
                   StateOf(&right, L::ID_SYNC_LEFT).enabled,
                   StateOf(&left, L::ID_UNDO_ROW_SYNC).enabled,
                   StateOf(&right, L::ID_UNDO_ROW_SYNC).enabled,
                   StateOf(&left, L::ID_FIND_IN_DISPLAY).enabled};
    EXPECT_EQ(got.sort, c.want.sort);
    EXPECT_EQ(got.syncRight, c.want.syncRight);
    EXPECT_EQ(got.syncLeft, c.want.syncLeft);
    EXPECT_EQ(got.undoLeft, c.want.undoLeft);
    EXPECT_EQ(got.undoRight, c.want.undoRight);
    EXPECT_EQ(got.find, c.want.find);
    // The entries' own opposites never show: Sync Left is not the left list's.
    EXPECT_FALSE(StateOf(&left, L::ID_SYNC_LEFT).enabled);
    EXPECT_FALSE(StateOf(&right, L::ID_SYNC_RIGHT).enabled);
    Cmp().m_bSetActive = false;
    if (c.doing == Doing::Queued) {
      EXPECT_EQ(StateOf(&left, L::ID_FIND_IN_DISPLAY).text, "Find name In Settings");
      // Undo in the right list takes the row off the queue again.
      Command(&right, L::ID_UNDO_ROW_SYNC);
      EXPECT_FALSE(m_cmp->IsPendingUpdate(1, uint64_t(c.row)));
      EXPECT_FALSE(StateOf(&right, L::ID_UNDO_ROW_SYNC).enabled);
    }
    if (c.doing == Doing::Comparing) {
      m_hold.Open();
      Cmp().m_pHold = nullptr;
      ASSERT_TRUE(ListsShow(*m_cmp, *m_view.get(), 6));
    }
  }
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// ---- a cell opened with its content type's program --------------------------------------------

// The desktop of the test's own: a content type "tallycell" known by its
// file name, a program set for it (a script that records its arguments and
// the file it got), and the desktop's own launcher as the opener. The
// desktop's folders are the test's while it lives.
class CellDesktop {
 public:
  CellDesktop() {
    namespace fs = std::filesystem;
    fs::create_directories(m_dir.File("data/mime"));
    fs::create_directories(m_dir.File("data/applications"));
    fs::create_directories(m_dir.File("config"));
    m_dir.Write("data/mime/globs2", "50:application/x-tallycell:*.tallycell\n");
    m_dir.Write("data/mime/types", "application/x-tallycell\n");
    const std::string program = m_dir.Write(
        "record", "#!/bin/sh\nout=\"$(dirname \"$0\")\"\ncat \"$1\" > \"$out/got.tmp\"\n"
                  "printf '%s\\n' \"$@\" > \"$out/args.tmp\"\nmv \"$out/got.tmp\" \"$out/got\"\n"
                  "mv \"$out/args.tmp\" \"$out/args\"\n");
    ::chmod(program.c_str(), 0755);
    m_dir.Write("data/applications/tallycell.desktop",
                "[Desktop Entry]\nType=Application\nName=Cell Recorder\nExec=" + program +
                    " %f\nMimeType=application/x-tallycell;\n");
    m_dir.Write("config/mimeapps.list", "[Default Applications]\napplication/x-tallycell=tallycell.desktop\n");
    const std::string opener = m_dir.Write("opener", "#!/bin/sh\nexec gio open \"$1\"\n");
    ::chmod(opener.c_str(), 0755);
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      const char* v = std::getenv(name);
      m_saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    ::setenv("XDG_DATA_HOME", m_dir.File("data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", m_dir.File("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", m_dir.File("config").c_str(), 1);
    m_strOpener = QVGetShellOpener();
    QVSetShellOpener(opener);
  }
  ~CellDesktop() {
    QVSetShellOpener(m_strOpener);
    for (const auto& [name, value] : m_saved)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
  }
  CellDesktop(const CellDesktop&) = delete;
  CellDesktop& operator=(const CellDesktop&) = delete;
  // The program's arguments, one a line, and the bytes of the file it got;
  // empty until it ran. Taken away, so that the next run is seen.
  bool Ran(std::string& args, std::string& got) {
    args = m_dir.Read("args");
    if (args.empty()) return false;
    got = m_dir.Read("got");
    std::filesystem::remove(m_dir.File("args"));
    return true;
  }

 private:
  tlytest::TempDir m_dir;
  std::map<std::string, std::optional<std::string>> m_saved;
  std::string m_strOpener;
};

// Open Item on a name cell whose column has the content type "tallycell":
// the cell is written to a new file of its own in the private cell folder,
// named for the row, readable by the owner alone and never executable, and
// the program the desktop has for the type is started with that file.
TEST_P(CmpViewListCmdsTest, ACellOpensInTheProgramSetForItsContentType) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_EQ(std::system("command -v gio >/dev/null 2>&1"), 0) << "the desktop's launcher (gio) is not installed";
  CellDesktop desktop;
  L& left = *m_view->GetList(0);
  const int32_t name = DisplayCol(left, "name");
  ASSERT_GE(name, 0);
  auto* svc = dynamic_cast<COstrelSvcPaneCmp*>(left.GetSvcPane());
  ASSERT_NE(svc, nullptr);
  left.SetCurrentSubItem(name, 1);
  // No content type yet: nothing to open the cell with.
  Entry open = StateOf(&left, COstrelSvcPane::ID_FILE_OPEN_ITEM);
  EXPECT_FALSE(open.enabled);
  ASSERT_GE(svc->OnSetExt("tallycell"), 0);
  std::string ext;
  left.GetSubItemDfltExt(name, ext);
  EXPECT_EQ(ext, "tallycell") << "the column's content type";

  const std::string folder = IPaneOstrel::GetCellFileFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the cell folder is private";
  EXPECT_EQ(st.st_uid, ::getuid());
  std::set<std::string> files;
  for (int64_t customer : {1, 2}) {
    SCOPED_TRACE(customer);
    const int32_t row = int32_t(ItemOf(customer));
    ASSERT_GE(row, 0);
    left.GoToItem(row);
    left.SetCurrentSubItem(name, 1);
    open = StateOf(&left, COstrelSvcPane::ID_FILE_OPEN_ITEM);
    EXPECT_TRUE(open.enabled);
    EXPECT_EQ(open.text.substr(0, open.text.find('\t')), "Cell Recorder") << "the type's program by its name";
    Command(&left, COstrelSvcPane::ID_FILE_OPEN_ITEM);
    std::string args, got;
    ASSERT_TRUE(PumpUntil([&] { return desktop.Ran(args, got); }, uitest::kWait)) << "the program never ran";
    ASSERT_FALSE(args.empty());
    const std::string file = args.substr(0, args.find('\n'));
    EXPECT_EQ(args, file + "\n") << "the file is the program's one argument";
    const std::filesystem::path path(file);
    EXPECT_EQ(path.parent_path().string(), std::filesystem::canonical(folder).string());
    EXPECT_EQ(path.extension(), ".tallycell");
    // Named for the row, with a serial when an earlier open took the name.
    EXPECT_TRUE(std::regex_search(path.stem().string(), std::regex("-" + std::to_string(row + 1) + "(-[0-9]+)?$")))
        << "named for the row: " << file;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string value = customer == 1 ? "Ada Lovelace" : m_cmp->IsMissing(0, uint64_t(row)) ? "" : Text(0, m_cmp->GetResultSetRowID(0, uint64_t(row)), "name");
    EXPECT_NE(got.find(value), std::string::npos) << got;
    EXPECT_TRUE(files.insert(file).second) << "a file of its own";
  }
  // A type that names a program is never set.
  EXPECT_LT(svc->OnSetExt("sh"), 0);
  left.GetSubItemDfltExt(name, ext);
  EXPECT_EQ(ext, "tallycell");
  // Nor is one used that the settings row holds already: the cell opens as
  // text, and the type's program is never started.
  const int64_t nameItem = m_settings->GetItemIDFromColumnName(0, "name");
  ASSERT_GE(nameItem, 0);
  auto* nameRow = m_settings->GetRowFromItemID(0, uint64_t(nameItem));
  ASSERT_NE(nameRow, nullptr);
  for (const char* program : {"sh", ".desktop", "EXE"}) {
    SCOPED_TRACE(program);
    std::snprintf(nameRow->ext, sizeof nameRow->ext, "%s", program);
    nameRow->ext_ind = SQLLEN(std::strlen(program));
    left.GetSubItemDfltExt(name, ext);
    EXPECT_EQ(ext, "txt");
    Command(&left, COstrelSvcPane::ID_FILE_OPEN_ITEM);
    std::string args, got;
    EXPECT_FALSE(PumpUntil([&] { return desktop.Ran(args, got); }, 300)) << args;
  }
  EXPECT_TRUE(m_boxes.empty() || m_boxes.back().find("names a program") != std::string::npos) << Boxes();
}

// ---- a cell pair opened in a difference program ------------------------------------------------

// The difference programs' entries say when a program is not set up or its
// path names none; set up, the left list's entry on customer 2's name starts
// it by argument vector with two files, the left side's first, each holding
// its side's name, named apart although both sides' labels are alike.
TEST_P(CmpViewListCmdsTest, ACellPairOpensInTheDifferenceProgramAsOneFilePerSide) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  tlytest::TempDir dir;
  const std::string record = dir.File("argv.rec");
  ::setenv("TLY_ARGV_RECORD", record.c_str(), 1);
  const auto groups = OPTIONGROUP_DiffApp::GetValues();
  ASSERT_EQ(groups.size(), 3u);
  struct Restore {
    ~Restore() {
      for (const OPTIONGROUP_DiffApp* g : OPTIONGROUP_DiffApp::GetValues())
        COstrelOption::Get().SaveOption(*g, OPTIONGROUP_DiffApp::PATH, std::string());
      ::unsetenv("TLY_ARGV_RECORD");
    }
  } restore;
  L& left = *m_view->GetList(0);
  const int32_t name = DisplayCol(left, "name");
  const int32_t row = int32_t(ItemOf(2));
  ASSERT_TRUE(name >= 0 && row >= 0);
  left.GoToItem(row);
  left.SelectRow(row, true, true);
  left.SetCurrentSubItem(name, 1);
  for (size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(groups[i]->GetLabel());
    const int id = 1354 + int(i);
    COstrelOption::Get().SaveOption(*groups[i], OPTIONGROUP_DiffApp::PATH, std::string());
    Entry e = StateOf(&left, id);
    EXPECT_FALSE(e.enabled);
    EXPECT_EQ(e.text.rfind(std::string(groups[i]->GetLabel()) + " (not set up)", 0), 0u) << e.text;
    COstrelOption::Get().SaveOption(*groups[i], OPTIONGROUP_DiffApp::PATH, dir.File("no-such-program"));
    e = StateOf(&left, id);
    EXPECT_EQ(e.text.rfind(std::string(groups[i]->GetLabel()) + " (invalid)", 0), 0u) << e.text;
    Command(&left, id);
  }
  EXPECT_FALSE(std::filesystem::exists(record)) << "nothing started";

  COstrelOption::Get().SaveOption(OPTIONGROUP::DiffApp1, OPTIONGROUP_DiffApp::PATH, std::string(TLY_ARGVRECORDER));
  EXPECT_TRUE(StateOf(&left, 1355).enabled);
  Command(&left, 1355);
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(record); }, uitest::kWait)) << "the program never ran";
  std::vector<std::string> l;
  {
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) l.push_back(line);
  }
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "argc 3");
  const std::filesystem::path files[2] = {l[1].substr(4), l[3].substr(4)};
  EXPECT_NE(files[0].filename(), files[1].filename()) << "named apart";
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(l[size_t(1 + 2 * s)].rfind("arg ", 0), 0u);
    EXPECT_EQ(files[s].parent_path().string(), IPaneOstrel::GetCellFileFolder());
    // The sides' labels are alike: each name says its side, then the row.
    EXPECT_TRUE(std::regex_search(files[s].stem().string(),
                                  std::regex("-" + std::to_string(s + 1) + "-" + std::to_string(row + 1) + "(-[0-9]+)?$")))
        << files[s];
    // Saved as text: the UTF-8 mark, then the side's value.
    EXPECT_EQ(l[size_t(2 + 2 * s)],
              "content \xEF\xBB\xBF" + Text(s, m_cmp->GetResultSetRowID(s, uint64_t(row)), "name"));
  }
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// ---- the settings list finds its column in the data view ---------------------------------------

// In the settings view of a narrow data view, Find in Display on the email
// row scrolls the data lists to email; a real click on the name cell of id
// (a hot cell) scrolls them back. A column the side no longer selects has
// no hot cell and nothing to find.
TEST_P(CmpViewListCmdsTest, TheSettingsListFindsItsColumnInTheDataView) {
  if (!Ready()) return;
  if (!m_view.Open(Dyn(), wxSize(260, 400))) FAIL() << "no view";
  m_view->SetSize(0, 0, 260, 400);
  ASSERT_TRUE(ListsShow(*m_cmp, *m_view.get(), 6));
  auto* frame = new wxFrame(nullptr, wxID_ANY, "settings", wxPoint(400, 80), wxDefaultSize, wxBORDER_NONE);
  frame->SetClientSize(wxSize(800, 300));
  auto* settings = new CWndOstrelCmpSettings(m_settings.get(), m_view.get());
  const auto close = [&] {
    m_view->SetWndCmpSettings(nullptr);
    settings->DestroyWindow();
    delete settings;
    uitest::Frame::Destroy(frame);
  };
  if (!settings->CreateOnDemand(frame, wxRect(0, 0, 800, 300))) {
    close();
    FAIL() << "no settings view";
  }
  settings->Show();
  settings->RecalcView();
  frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }, uitest::kWait));
  CListCtrlOstrelCmpSettings& list = *settings->GetList(0);
  L& data = *m_view->GetList(0);
  const auto rowOf = [&](const char* column) {
    for (int32_t r = 0; r < list.GetItemCount(); ++r) {
      const char* n = m_settings->GetColumnName(0, m_settings->GetItemID(uint64_t(r)));
      if (n && std::string(n) == column) return r;
    }
    return -1;
  };
  const int32_t email = rowOf("email"), id = rowOf("id");
  ASSERT_TRUE(email >= 0 && id >= 0);
  ASSERT_TRUE(uitest::Painted(&data));
  EXPECT_EQ(data.GetScrollX(), 0);

  list.GoToItem(email);
  Entry find = StateOf(&list, CListCtrlOstrelCmpSettings::ID_FIND_IN_DISPLAY);
  EXPECT_TRUE(find.enabled);
  EXPECT_EQ(find.text, "Find email In Display");
  Command(&list, CListCtrlOstrelCmpSettings::ID_FIND_IN_DISPLAY);
  EXPECT_TRUE(PumpUntil([&] { return data.GetScrollX() > 0; }, uitest::kWait)) << "the lists scroll to email";
  const wxRect at = data.GetSubItemRect(0, DisplayCol(data, "email"));
  EXPECT_TRUE(data.GetClientRect().Intersects(wxRect(at.x - data.GetScrollX(), at.y, at.width, at.height)) ||
              data.GetClientRect().Intersects(at))
      << "email is in view";
  EXPECT_EQ(m_view->GetList(1)->GetScrollX(), data.GetScrollX()) << "both sides follow";

  // The name cell of id is a hot cell; a real click on it finds id.
  const int32_t nameCol = list.GetSIColumnName();
  ASSERT_GE(nameCol, 0);
  const int32_t nameRs = list.GetSubItem(nameCol)->m_nResultSetCol;
  EXPECT_TRUE(list.IsHotTrackItem(id, nameRs));
  std::string help;
  list.GetHotTrackItemMicroHelp(help, nameRs);
  EXPECT_EQ(help, "Find in display");
  list.EnsureVisible(id);
  ASSERT_TRUE(uitest::Painted(&list));
  const wxRect cell = list.GetSubItemRect(id, nameCol);
  uitest::MouseTo(&list, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
  wxUIActionSimulator().MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return data.GetScrollX() == 0; }, uitest::kWait)) << "back to id";
  uitest::MouseAway();

  // Taken out of the select list: no hot cell, nothing to find.
  auto* svc = dynamic_cast<COstrelSvcPaneCmp*>(data.GetSvcPane());
  ASSERT_NE(svc, nullptr);
  data.SetCurrentSubItem(DisplayCol(data, "email"), 1);
  Command(&data, cpmenu::ID_EXCLUDE_SELECT);
  ASSERT_TRUE(ListsShow(*m_cmp, *m_view.get(), 6));
  EXPECT_FALSE(list.IsHotTrackItem(email, nameRs));
  list.GoToItem(email);
  EXPECT_FALSE(StateOf(&list, CListCtrlOstrelCmpSettings::ID_FIND_IN_DISPLAY).enabled);
  EXPECT_LT(list.OnFindInDisplay(), 0);
  EXPECT_TRUE(m_boxes.empty()) << Boxes();
  close();
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpViewListCmdsTest, samplecmp::PairsAndRepositories(),
                         samplecmp::PairRepositoryName);

}  // namespace cmpviewlistcmdsguitest
