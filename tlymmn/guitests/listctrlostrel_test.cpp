// The row list on the test display, over data objects of real tables: the
// sample's customer table in SQLite and a table of 100,000 rows on the
// PostgreSQL and MariaDB servers. Each test makes its own frame and list,
// drives them with events and waits for paints and posted events.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "guiapp.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvboundcolattr.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "testsupport/openrecorder.h"
#include "testsupport/tempfiles.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"
#include "testsupport/uitest.h"
#include "tlymcom/vocab/syncidanc.h"
#include "testsupport/doubles/doselect.h"
#include "tlymmn/listctrl/listctrlostreltext.h"

using tlytest::ServerKind;

namespace listctrl_test {

using tlytest::CDOSelect;

// Rows may be selected unless the test says which may not.
class RowSelect : public COstrelSvcRowSelect {
 public:
  // The wait comes before the answer, so a refused row takes as long as an accepted one. With
  // m_bOddUnselectable set, rows 0, 2 and 4 are accepted and rows 1, 3 and 5 refused; the list and
  // the select info play no part.
  bool IsSelectable(CListCtrlOstrelBase&, uint32_t row, const tagSelectInfo&) override {
    if (m_nSpinUs) {
      // A slow check, so that selecting every row takes longer than the
      // busy delay however fast the machine is.
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(m_nSpinUs);
      while (std::chrono::steady_clock::now() < until) {
      }
    }
    return !m_bOddUnselectable || row % 2 == 0;
  }
  bool m_bOddUnselectable = false;
  // Microseconds that one IsSelectable call takes at least; 0 skips the wait and the clock
  // readings.
  uint32_t m_nSpinUs = 0;
};

// A list over a data object, or over texts the test sets.
class TestList : public CListCtrlOstrelText {
 public:
  // Takes the text from the first source that has one: m_texts, then the data object, then a
  // made-up text. An entry in m_texts thus hides the data object's cell too. Calls made by a test
  // or for measuring a width count as well, so the counters must be cleared before a paint is
  // judged.
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t) override {
    ++m_nCalls;
    m_rowsAsked.insert(row);
    // Looked up with find, not with operator[]: that would insert an empty text, and from the next
    // call on the cell would show nothing instead of its own text.
    auto it = m_texts.find({row, col});
    if (it != m_texts.end()) return gt.SetBuf(it->second.c_str(), SQLLEN(it->second.size()));
    if (m_pDo) return m_pDo->GetItemText(row, col, gt);
    // Row 2, column 1 gives "r2c1". The text depends on the cell alone, so a second call gives the
    // same one, which the cached text test relies on to see no repaint.
    const std::string t = "r" + std::to_string(row) + "c" + std::to_string(col);
    return gt.SetBuf(t.c_str(), SQLLEN(t.size()));
  }
  bool IsRowSelectionAllowed() override { return m_bRowSelection; }
  bool IsItemImageApplicable() override { return m_bRowImage; }
  // Names no image for any row. With m_bRowImage set the list still reserves the image's room, so
  // widths can be tested without a picture.
  int32_t GetItemImageInfo(int32_t, ImageInfo& info) override {
    info.set(ImageInfo::None, 0);
    return 0;
  }
  bool m_bRowImage = false;
  bool AllowRowSort() override { return true; }
  // Only records what the header asked for. The list's own sort state, m_nFirstSort and
  // m_bSortAscending, stays as it was, so a test that clicks the same column twice must set it by
  // hand in between.
  void SetRowSort(int32_t col, bool ascending, bool add) override { m_sorts.push_back({col, ascending, add}); }
  void OnColumnResize(int32_t col, int32_t width) override { m_resized.push_back({col, width}); }
  bool IsEditable(uint32_t, int32_t col) override { return m_editable.count(col) != 0; }
  // Records the code and then lets the base scroll, so the top index still changes. Scrolls that
  // the list starts itself during a sweep arrive here as well.
  void OnVScroll(int32_t code, int32_t position) override {
    m_scrolls.push_back(code);
    CListCtrlOstrelText::OnVScroll(code, position);
  }
  std::vector<int32_t> m_scrolls;

  struct Sort {
    int32_t col;
    bool ascending, add;
    bool operator==(const Sort& o) const { return col == o.col && ascending == o.ascending && add == o.add; }
  };
  // Not owned. Null means that texts come from m_texts or are made up. When set, the object must
  // outlive the list, since a paint may read from it.
  CDOSelect* m_pDo = nullptr;
  int64_t m_nCalls = 0;
  // Ordered, so begin() is the lowest row asked for and rbegin() the highest. Both need at least
  // one row to have been asked for.
  std::set<int32_t> m_rowsAsked;
  std::map<std::pair<int, int>, std::string> m_texts;
  std::set<int32_t> m_editable;
  std::vector<Sort> m_sorts;
  std::vector<std::pair<int32_t, int32_t>> m_resized;
  bool m_bRowSelection = false;
};

// A frame with one list filling it; the frame counts the list's row
// selection notices.
class ListFixture {
 public:
  // The list has its header and its row selection service before the frame is shown, so the first
  // paint already finds both. The size is that of the client area, which the list fills.
  explicit ListFixture(const wxSize& size = wxSize(600, 400)) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(100, 100), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(size);
    m_list = new TestList;
    m_list->Create(m_frame, wxID_ANY, wxPoint(0, 0), size);
    m_header = new CHeaderCtrlBase(*m_list);
    m_list->SetHeaderCtrl(m_header);
    m_list->SetRowSelectService(&m_select);
    // Bound at the frame, so a notice counts only once it has got from the list to its parent. The
    // comparison leaves out other lists made in the same frame.
    m_frame->Bind(CQVMsgEvent<CListRowSelectionChangedMsg>::EventType(), [this](CQVMsgEvent<CListRowSelectionChangedMsg>& e) {
      if (e.Args().list == m_list) ++m_nNotices;
    });
    // Counts the cells of the last paint only: bound after the list's own
    // handler, so it runs first.
    m_list->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
      m_list->m_nCalls = 0;
      m_list->m_rowsAsked.clear();
      // Without Skip the event would end here and the list's own paint handler would not run:
      // nothing drawn, no cell asked for.
      e.Skip();
    });
    m_frame->Show();
    // EXPECT, because an ASSERT returns from its function and cannot be used in a constructor.
    // After a failed wait the test goes on.
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, uitest::kWait));
  }
  // Members are destroyed after this body, so m_select, which the list points to, still exists
  // while the frame is taken down.
  ~ListFixture() { uitest::Frame::Destroy(m_frame); }
  void Columns(const std::vector<std::string>& labels, int width = 120) {
    // Each column is inserted at its index in the labels, so the header should be empty before.
    // All get the same width, whatever their label needs.
    for (size_t i = 0; i < labels.size(); ++i) m_header->InsertItem(int32_t(i), labels[i].c_str(), 0, width);
  }
  // Paints the list now, counting the cells it asks for.
  int64_t Paint() {
    // The paint handler clears these again when a paint starts. Clearing here as well keeps old
    // calls out of the result if no paint comes, and the result is then 0.
    m_list->m_nCalls = 0;
    m_list->m_rowsAsked.clear();
    EXPECT_TRUE(uitest::Painted(m_list));
    return m_list->m_nCalls;
  }
  // Lets posted events arrive.
  void Settle() {
    // Handling the posted events may bring about new ones, such as paints; the second pump takes
    // those.
    PumpOnce();
    wxTheApp->ProcessPendingEvents();
    PumpOnce();
  }

  wxFrame* m_frame;
  TestList* m_list;
  CHeaderCtrlBase* m_header;
  RowSelect m_select;
  int m_nNotices = 0;
};

// ---- over real tables ----------------------------------------------------------------

class ListOverTableTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
    if (GetParam() == ServerKind::SQLite) {
      LoadSampleCustomers();
      m_strSelect = "select id, name, city, email from customer order by id";
    } else {
      // A name in m_table is also what tells TearDown that there are tables to drop. The SQLite
      // branch leaves it empty.
      m_table = tlytest::UniqueName("rows100k");
      m_digits = tlytest::UniqueName("digits");
      ASSERT_TRUE(m_plain.Exec("create table " + m_digits + " (x integer)"));
      ASSERT_TRUE(m_plain.Exec("insert into " + m_digits + " values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
      ASSERT_TRUE(m_plain.Exec("create table " + m_table + " (id integer, name varchar(40))"));
      // Joining the ten digits with themselves five times gives 10 to the 5th rows, with ids 0 to
      // 99999, each once: the digits 1, 2, 3, 4, 5 for a to e give 54321. Ordered by id, a row's
      // position is its id, so row 54321 holds "name 54321".
      const std::string n = "a.x + 10 * b.x + 100 * c.x + 1000 * d.x + 10000 * e.x";
      // PostgreSQL joins texts with ||, which MariaDB by default reads as a logical or; there
      // concat does it.
      const std::string name = GetParam() == ServerKind::PostgreSQL ? "'name ' || (" + n + ")" : "concat('name ', " + n + ")";
      ASSERT_TRUE(m_plain.Exec("insert into " + m_table + " select " + n + ", " + name + " from " + m_digits + " a, " +
                               m_digits + " b, " + m_digits + " c, " + m_digits + " d, " + m_digits + " e"));
      m_strSelect = "select id, name from " + m_table + " order by id";
    }
    // The data object reads over a connection of its own, while the tables were filled over
    // m_plain. The rows must therefore be visible to other connections by now.
    ASSERT_EQ(m_tr.Connect(m_server->ConnString().c_str()), 0);
    m_do = std::make_unique<CDOSelect>(&m_tr, m_strSelect);
    // The cast turns a negative answer into a large number, -1 into 65535, so this one comparison
    // accepts 0 and 1 and stops at the rest.
    ASSERT_LE(uint16_t(m_do->Retrieve()), 1u);
  }
  void TearDown() override {
    // The order matters: the data object goes before the connection it reads from, and the
    // rollback ends the reading transaction before m_plain drops the tables. On PostgreSQL an open
    // transaction that has read a table keeps a lock on it, and the drop would wait for that lock.
    m_do.reset();
    // TearDown also runs when an ASSERT has ended SetUp early, so each step first checks that
    // there is something to undo.
    if (m_tr.IsConnected()) {
      m_tr.Rollback();
      m_tr.Disconnect();
    }
    if (m_plain.Connected() && !m_table.empty()) {
      m_plain.Exec("drop table " + m_table);
      m_plain.Exec("drop table " + m_digits);
    }
  }
  // The sample's customer table and rows, as the sample's scripts make them.
  void LoadSampleCustomers() {
    // A file that cannot be opened reads as an empty text. For the schema the search below then
    // fails; for the rows nothing is inserted, and the expected count of five does not come out.
    auto read = [](const std::string& file) {
      std::ifstream in(tlytest::SourceDir() + "/scripts/sample/" + file);
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
    };
    const std::string schema = read("sample-schema.sql");
    const size_t at = schema.find("create table customer");
    ASSERT_NE(at, std::string::npos);
    // Takes the statement up to its first semicolon, without it, so the table's definition must
    // not contain one inside. With no semicolon at all the rest of the file is taken.
    ASSERT_TRUE(m_plain.Exec(schema.substr(at, schema.find(';', at) - at)));
    std::istringstream rows(read("sample-a.sql"));
    // An insert must stand on one line and start at its first character. It is cut at the last
    // semicolon, not the first, so a semicolon inside a value stays.
    for (std::string line; std::getline(rows, line);)
      if (line.rfind("insert into customer", 0) == 0) ASSERT_TRUE(m_plain.Exec(line.substr(0, line.rfind(';'))));
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  tlytest::OdbcConn m_plain;
  CQVTr m_tr;
  std::string m_table, m_digits, m_strSelect;
  std::unique_ptr<CDOSelect> m_do;
};

TEST_P(ListOverTableTest, OnlyTheVisibleRowsArePainted) {
  ListFixture f;
  f.m_list->m_pDo = m_do.get();
  if (GetParam() == ServerKind::SQLite) f.Columns({"id", "name", "city", "email"});
  else f.Columns({"id", "name"});
  const int32_t rows = int32_t(m_do->m_nRows);
  ASSERT_EQ(rows, GetParam() == ServerKind::SQLite ? 5 : 100000);
  f.m_list->SetItemCountEx(rows);
  const int32_t cols = int32_t(f.m_header->GetVisibleColumns().size());
  const int32_t page = f.m_list->GetCountPerPage();
  // At least four whole rows fit. With the next row, which may show in part, the five sample rows
  // are all on view, so the last of them must have been asked for.
  ASSERT_GT(page, 3);
  // A page counts whole rows; one more may be cut off at the bottom. With a page of 20, two
  // columns and 100,000 rows, a paint may ask for 40 to 42 cells.
  const int32_t shown = std::min(rows, page + 1);
  EXPECT_LE(f.Paint(), int64_t(shown) * cols);
  EXPECT_GE(f.m_list->m_nCalls, int64_t(std::min(rows, page)) * cols);
  if (rows < 1000) {
    EXPECT_EQ(*f.m_list->m_rowsAsked.rbegin(), rows - 1);
    return;
  }
  // Far down the table: the rows of that page only, read from the data object.
  f.m_list->OnVScroll(CListCtrlOstrelBase::SB_THUMBPOSITION, 54321);
  EXPECT_EQ(f.m_list->GetTopIndex(), 54321);
  EXPECT_LE(f.Paint(), int64_t(page + 1) * cols);
  EXPECT_EQ(*f.m_list->m_rowsAsked.begin(), 54321);
  EXPECT_LE(*f.m_list->m_rowsAsked.rbegin(), 54321 + page);
  GETTEXT gt(64, 0);
  f.m_list->GetDisplayText(54321, 1, gt, 0);
  EXPECT_EQ(gt.GetText(), "name 54321");
  f.m_list->OnVScroll(CListCtrlOstrelBase::SB_BOTTOM, 0);
  // The last page is filled with whole rows: with a page of 20 the top row is 99980 and the last
  // one 99999.
  EXPECT_EQ(f.m_list->GetTopIndex(), rows - page);
  f.Paint();
  EXPECT_EQ(*f.m_list->m_rowsAsked.rbegin(), rows - 1);
}

TEST_P(ListOverTableTest, FittedColumnsAndTips) {
  ListFixture f;
  f.m_list->m_pDo = m_do.get();
  f.Columns(GetParam() == ServerKind::SQLite ? std::vector<std::string>{"id", "name", "city", "email"}
                                             : std::vector<std::string>{"id", "name"},
            30);
  f.m_list->SetItemCountEx(int32_t(m_do->m_nRows));
  f.Paint();
  // A cut cell shows its text as a tip, a fitting one none.
  const wxRect cell = f.m_list->GetSubItemRect(1, 1);
  std::string tip;
  EXPECT_TRUE(f.m_list->OnTTNeedText(f.m_list->OnToolHitTest(cell.GetPosition() + wxPoint(3, 3)), tip));
  GETTEXT gt(256, 0);
  f.m_list->GetDisplayText(1, 1, gt, 0);
  // The tip shows white space as the view does.
  wxString shown = wxString::FromUTF8(tip);
  // The two bytes are the UTF-8 form of the middle dot, which the tip puts in place of a space:
  // "name 1" arrives as "name·1" and has to be turned back before it can equal the cell's text.
  shown.Replace(wxString::FromUTF8("\xC2\xB7"), " ");
  EXPECT_EQ(shown.utf8_string(), gt.GetText());
  wxCommandEvent fit(wxEVT_MENU, listlayout::ID_VIEW_FIT_ALL_TEXT);
  f.m_list->ProcessWindowEvent(fit);
  for (int32_t c = 0; c < f.m_list->GetColumnCount(); ++c) {
    // The command fits to the text and stops at 300 pixels: a column that needs 120 gets 120, one
    // that needs 450 gets 300. The check below that no tip shows also relies on row 1 fitting
    // within that limit.
    EXPECT_EQ(f.m_header->GetItemWidth(c), std::min(f.m_list->CalcSubItemWidthEx(c, 0, nullptr), 300)) << c;
    EXPECT_FALSE(f.m_list->OnTTNeedText(f.m_list->OnToolHitTest(f.m_list->GetSubItemRect(1, c).GetPosition() +
                                                                 wxPoint(3, 3)),
                                        tip))
        << "fitted cells show no tip: " << c;
  }
  EXPECT_EQ(f.m_list->m_resized.size(), size_t(f.m_list->GetColumnCount())) << "the list is told of each width";
}

INSTANTIATE_TEST_SUITE_P(Servers, ListOverTableTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// ---- rows, counts and updates ------------------------------------------------------------

TEST(ListCtrlTest, NewCountTellsTheParentOnlyAfterSeveralSelectedRows) {
  ListFixture f;
  f.Columns({"a", "b"});
  f.m_list->SetItemCountEx(50);
  f.Settle();
  f.m_list->SelectRow(std::vector<int32_t>{2, 3, 4}, true, false);
  f.Settle();
  ASSERT_EQ(f.m_list->GetSelectedCount(), 3u);
  // Selecting the three rows may have sent notices of its own, so they are allowed to arrive first
  // and only the difference from here on is tested.
  const int before = f.m_nNotices;
  f.m_list->SetItemCountEx(40);
  f.Settle();
  EXPECT_EQ(f.m_nNotices, before + 1);
  // A new count drops the selection altogether; rows 2 to 4 do not stay selected although they
  // still exist among the 40.
  EXPECT_EQ(f.m_list->GetSelectedCount(), 0u);
  f.m_list->SelectRow(7, true, false);
  f.Settle();
  f.m_list->SetItemCountEx(30);
  f.Settle();
  EXPECT_EQ(f.m_nNotices, before + 1) << "one selected row: no notice";
}

TEST(ListCtrlTest, CachedTextRepaintsOnlyCellsThatChanged) {
  ListFixture f;
  f.Columns({"a", "b"});
  f.m_list->SetItemCountEx(10);
  f.m_list->SetCacheText(true);
  f.Paint();
  int paints = 0;
  f.m_list->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    ++paints;
    e.Skip();
  });
  // The first update of a cell always repaints it.
  f.m_list->UpdateSubItem(2, 1, 0);
  // No events are pumped between the update and this check, so the paint has to happen inside
  // UpdateSubItem itself.
  EXPECT_EQ(paints, 1);
  f.m_list->UpdateSubItem(2, 1, 0);
  // Here a paint is not expected, so events are pumped before the check: a repaint that was merely
  // put off would show up in the count.
  PumpOnce();
  EXPECT_EQ(paints, 1) << "unchanged text repaints nothing";
  f.m_list->m_texts[{2, 1}] = "changed";
  f.m_list->UpdateSubItem(2, 1, 0);
  EXPECT_EQ(paints, 2);
  // A new count forgets what was painted.
  f.m_list->SetItemCountEx(10);
  f.Paint();
  // The paint just made passed through the counting handler too, so the count starts again from
  // zero.
  paints = 0;
  f.m_list->UpdateSubItem(2, 1, 0);
  EXPECT_EQ(paints, 1);
}

TEST(ListCtrlTest, RowNumberStripIsAsWideAsTheLastNumber) {
  ListFixture f;
  f.Columns({"a"});
  f.m_list->SetRowHeader(true);
  // Six pixels at a text scale of 1, nine at 1.5; a fraction is cut off.
  const int32_t pad = int32_t(6 * CQVDpiInfo(f.m_list).getTextScaleFactor());
  f.m_list->SetItemCountEx(5);
  // The strip is measured with nines, one for each digit of the last number but never fewer than
  // three: 5 rows give "999" and 12345 rows "99999". An empty list has no strip at all.
  EXPECT_EQ(f.m_list->GetRowHeaderWidth(), f.m_list->TextWidth("999") + pad);
  f.m_list->SetItemCountEx(12345);
  EXPECT_EQ(f.m_list->GetRowHeaderWidth(), f.m_list->TextWidth("99999") + pad);
  EXPECT_EQ(f.m_header->GetPosition().x, f.m_list->GetRowHeaderWidth()) << "the header starts right of the strip";
  f.m_list->SetItemCountEx(0);
  EXPECT_EQ(f.m_list->GetRowHeaderWidth(), 0);
}

// A list whose rows and columns need both scroll bars is made, and sized,
// at least as large as they need, whatever its owner gives it (a settings
// view one row high).
TEST(ListCtrlTest, AListIsNeverSmallerThanItsScrollBarsNeed) {
  ListFixture f;
  // Eight columns of 120 pixels need 960 in a list 600 wide, and 100 rows are more than its height
  // holds, so both scroll bars are needed.
  f.Columns({"a", "b", "c", "d", "e", "f", "g", "h"});
  f.m_list->SetItemCountEx(100);
  uitest::ExpectNoSmallerThanItsScrollBarsNeed(f.m_list);
  // Made with no size, before its owner places it, it is at the least.
  auto* made = new TestList;
  // The frame is its parent, so the fixture's end destroys this list together with the first one.
  ASSERT_TRUE(made->Create(f.m_frame, wxID_ANY));
  EXPECT_EQ(made->GetSize(), QVScrollBarsLeastSize(f.m_frame));
}

TEST(ListCtrlTest, FitCommandsCapAtTheMaximumWidthByDpi) {
  for (int dpi : {96, 192}) {
    // Set before the fixture exists, so that the list and its header are created at this DPI. The
    // inner block ends the fixture before the provider is taken away. An ASSERT in between would
    // return early and leave the provider in place for later tests.
    CQVDpiInfo::SetDpiProvider([dpi](const wxWindow*) { return dpi; });
    {
      ListFixture f;
      f.Columns({"short", "long"});
      f.m_list->SetItemCountEx(30);
      // Two hundred wide letters need far more than the limit at either DPI, 300 pixels at 96 and
      // 600 at 192, so the width that comes out is the limit itself.
      for (int r = 0; r < 30; ++r) f.m_list->m_texts[{r, 1}] = std::string(200, 'W');
      f.m_list->m_texts[{0, 0}] = "x";
      wxCommandEvent all(wxEVT_MENU, listlayout::ID_VIEW_FIT_ALL);
      f.m_list->ProcessWindowEvent(all);
      EXPECT_EQ(f.m_header->GetItemWidth(1), 300 * dpi / 96) << dpi;
      EXPECT_EQ(f.m_header->GetItemWidth(0), std::max(f.m_header->CalcLabelWidth(0), f.m_list->CalcSubItemWidthEx(0, 0, nullptr)))
          << dpi;
      // The header fit of one column is not capped.
      f.m_list->SetCurrentSubItem(1, 0);
      wxCommandEvent header(wxEVT_MENU, listlayout::ID_VIEW_FIT_HEADER);
      f.m_list->ProcessWindowEvent(header);
      EXPECT_EQ(f.m_header->GetItemWidth(1), f.m_header->CalcLabelWidth(1)) << dpi;
      wxCommandEvent text(wxEVT_MENU, listlayout::ID_VIEW_FIT_COLUMN_TEXT);
      f.m_list->ProcessWindowEvent(text);
      EXPECT_EQ(f.m_header->GetItemWidth(1), 300 * dpi / 96) << dpi;
    }
    CQVDpiInfo::SetDpiProvider(nullptr);
  }
}

TEST(ListCtrlTest, ARowImageWidensOnlyItsColumnAndMovesItsText) {
  ListFixture f;
  f.Columns({"a", "b"});
  f.m_list->SetItemCountEx(20);
  for (int r = 0; r < 20; ++r) f.m_list->m_texts[{r, 0}] = f.m_list->m_texts[{r, 1}] = "a fairly long cell text";
  // Measured before the rows have images, as the base that the widths with images are compared
  // with.
  const int32_t plain0 = f.m_list->CalcSubItemWidthEx(0, 0, nullptr), plain1 = f.m_list->CalcSubItemWidthEx(1, 0, nullptr);
  f.m_list->m_bRowImage = true;
  const auto& d = f.m_list->GetDim();
  EXPECT_EQ(f.m_list->CalcSubItemWidthEx(0, 0, nullptr),
            plain0 + f.m_list->GetItemImageWidth() + d.m_nImageLeftMargin + d.m_nImageGap);
  EXPECT_EQ(f.m_list->CalcSubItemWidthEx(1, 0, nullptr), plain1);
  // The image's room counts when a cut cell is judged too.
  f.m_header->SetItemWidth(0, plain0);
  f.m_header->SetItemWidth(1, plain1);
  std::string tip;
  EXPECT_TRUE(f.m_list->OnTTNeedText(f.m_list->OnToolHitTest(f.m_list->GetSubItemRect(0, 0).GetPosition() + wxPoint(3, 3)), tip));
  EXPECT_FALSE(f.m_list->OnTTNeedText(f.m_list->OnToolHitTest(f.m_list->GetSubItemRect(0, 1).GetPosition() + wxPoint(3, 3)), tip));
  f.Paint();  // a row image that names no picture draws nothing and fails nothing
}

TEST(ListCtrlTest, EmptyListFitsToTheLabel) {
  ListFixture f;
  f.Columns({"a rather long label"}, 20);
  wxUpdateUIEvent fitText(listlayout::ID_VIEW_FIT_ALL_TEXT);
  f.m_list->ProcessWindowEvent(fitText);
  EXPECT_FALSE(fitText.GetEnabled());
  EXPECT_EQ(f.m_list->GetEffectiveSubItem(), -1);
  // There are no cells to measure, so the double click on the divider falls back to the label and
  // the column grows from its 20 pixels.
  f.m_list->OnHdnDividerdblclick(0);
  EXPECT_EQ(f.m_header->GetItemWidth(0), f.m_header->CalcLabelWidth(0));
  EXPECT_GT(f.m_header->GetItemWidth(0), 20);
}

TEST(ListCtrlTest, HorizontalLinesStopAtTheEdgeColumns) {
  ListFixture f;
  f.Columns({"a", "b", "c"});
  f.m_list->SetItemCountEx(3);
  f.m_list->SetCurrentSubItem(0, 0);
  // The vertical scroll codes serve for the columns too: a line is one column, and the bottom is
  // the last one. At either edge a further line leaves the current column where it is.
  f.m_list->OnHScroll(CListCtrlOstrelBase::SB_LINEUP, 0);
  EXPECT_EQ(f.m_list->GetCurrentSubItem(), 0);
  f.m_list->OnHScroll(CListCtrlOstrelBase::SB_BOTTOM, 0);
  EXPECT_EQ(f.m_list->GetCurrentSubItem(), 2);
  f.m_list->OnHScroll(CListCtrlOstrelBase::SB_LINEDOWN, 0);
  EXPECT_EQ(f.m_list->GetCurrentSubItem(), 2);
}

// ---- the header ------------------------------------------------------------------------

wxMouseEvent Mouse(wxEventType type, const wxPoint& at, bool ctrl = false) {
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetControlDown(ctrl);
  // The button counts as held in a press only; a release carries neither flag, as with an event
  // from a real mouse.
  e.m_leftDown = type == wxEVT_LEFT_DOWN;
  e.m_middleDown = type == wxEVT_MIDDLE_DOWN;
  return e;
}

TEST(ListHeaderTest, SortClicksToggleAndModifiersAdd) {
  ListFixture f;
  f.Columns({"id", "name", "city"});
  f.m_list->SetItemCountEx(5);
  uitest::Painted(f.m_header);
  f.m_list->m_nFirstSort = 1;
  auto click = [&](int32_t col, wxEventType down, wxEventType up, bool ctrl) {
    // Aims at the middle of the column's sort area, away from the dividers, and sends press and
    // release to the same point so that they make a click.
    const tagListRect r = f.m_header->GetSortItemRect(col);
    const wxPoint at(r.left + r.Width() / 2, r.top + r.Height() / 2);
    wxMouseEvent d = Mouse(down, at, ctrl), u = Mouse(up, at, ctrl);
    f.m_header->ProcessWindowEvent(d);
    f.m_header->ProcessWindowEvent(u);
  };
  using S = TestList::Sort;
  click(1, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, false);
  // Set by hand, since the test list only records a sort. The first click on the sorted column
  // asked for descending; with the list now descending, the next asks for ascending. Column 2 is
  // not the sorted one and starts ascending. Ctrl or the middle button adds to the sort instead of
  // replacing it.
  f.m_list->m_bSortAscending = false;
  click(1, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, false);
  click(2, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, false);
  click(2, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, true);
  click(0, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, false);
  EXPECT_EQ(f.m_list->m_sorts, (std::vector<S>{{1, false, false}, {1, true, false}, {2, true, false}, {2, true, true},
                                               {0, true, true}}));
}

TEST(ListHeaderTest, CountersKeysAndThePopupOnNoColumn) {
  ListFixture f;
  f.Columns({"id", "name", "city", "email"});
  f.m_list->SetItemCountEx(5);
  f.m_list->m_setKeys = {0};
  f.m_list->m_mapValues = {{1, 0}, {2, -1}, {3, 1234}};
  // The rectangles and counters checked below are read after this paint, so nothing further makes
  // sense if it did not come.
  ASSERT_TRUE(uitest::Painted(f.m_header));
  EXPECT_FALSE(f.m_header->GetKeyImageRect(0).IsEmpty()) << "the key image on the key column";
  for (int c : {1, 2, 3}) EXPECT_TRUE(f.m_header->GetKeyImageRect(c).IsEmpty()) << c;
  for (uint32_t c : {1u, 2u}) {
    EXPECT_TRUE(f.m_list->GetSubCounter(c).m_rcValue.IsEmpty()) << "0 and -1 draw nothing";
    EXPECT_EQ(f.m_list->GetSubCounter(c).m_nNeededWidth, 0) << "and take no width";
  }
  EXPECT_FALSE(f.m_list->GetSubCounter(3).m_rcValue.IsEmpty());
  EXPECT_GT(f.m_list->GetSubCounter(3).m_nNeededWidth, 0);

  f.m_header->SetPopupItem(-1);
  wxUpdateUIEvent copyName(CHeaderCtrlBase::ID_COPY_COL_NAME);
  f.m_header->ProcessWindowEvent(copyName);
  EXPECT_EQ(copyName.GetText(), "&Copy Column Name");
  EXPECT_FALSE(copyName.GetEnabled());
  f.m_header->SetPopupItem(1);
  wxUpdateUIEvent named(CHeaderCtrlBase::ID_COPY_COL_NAME);
  f.m_header->ProcessWindowEvent(named);
  EXPECT_EQ(named.GetText(), "&Copy 'name'");
  EXPECT_TRUE(named.GetEnabled());
  // A label that fits shows no tip; a cut one shows in full.
  std::string tip;
  EXPECT_FALSE(f.m_header->OnTTNeedText(1, tip));
  // Eight pixels cannot hold "name", so the label is cut and the same call that gave no tip now
  // gives one.
  f.m_header->SetItemWidth(1, 8);
  EXPECT_TRUE(f.m_header->OnTTNeedText(1, tip));
  EXPECT_EQ(tip, "name");
}

// ---- text selection and copy --------------------------------------------------------------

TEST(ListTextSelTest, ClicksMakeACellRangeAndCopyGoesThroughTheClipboard) {
  ListFixture f;
  f.Columns({"a", "b", "c"});
  f.m_list->SetItemCountEx(4);
  f.m_list->m_texts = {{{0, 0}, "a"}, {{0, 1}, "b"}, {{1, 0}, "c"}, {{1, 1}, "d"}, {{2, 2}, "Zoë 東京 ü"}};
  f.Paint();
  auto click = [&](int32_t row, int32_t col, bool shift, bool ctrl) {
    // Four pixels inside the cell, clear of its border lines. Press and release share the point,
    // so the pair is a click and not a drag.
    const wxPoint at = f.m_list->GetSubItemRect(row, col).GetPosition() + wxPoint(4, 4);
    wxMouseEvent d(wxEVT_LEFT_DOWN), u(wxEVT_LEFT_UP);
    for (wxMouseEvent* e : {&d, &u}) {
      e->SetPosition(at);
      e->SetShiftDown(shift);
      e->SetControlDown(ctrl);
    }
    d.m_leftDown = true;
    f.m_list->ProcessWindowEvent(d);
    f.m_list->ProcessWindowEvent(u);
  };
  // Rows cannot be selected here: a click starts a range.
  f.m_select.m_bOddUnselectable = true;
  f.m_list->SetRowSelectService(nullptr);
  click(0, 0, false, false);
  EXPECT_EQ(f.m_list->GetCellRange().GetAnchor(), tagCell(0, 0));
  EXPECT_EQ(f.m_list->GetSelectedCount(), 0u);
  click(1, 1, true, false);
  EXPECT_TRUE(f.m_list->GetCellRange().IsValid());
  click(3, 2, false, true);
  EXPECT_EQ(f.m_list->GetCellRange().GetAnchor(), tagCell(3, 2)) << "Ctrl moves the anchor only";
  EXPECT_EQ(f.m_list->GetCellRange().GetEnd(), tagCell()) << "and forgets the end";
  f.m_list->SetSelectTextCellAnchor(0, 0, true);
  f.m_list->SetSelectTextCellEnd(1, 1);

  wxCommandEvent copy(wxEVT_MENU, CListCtrlOstrelBase::ID_EDIT_COPY);
  f.m_list->ProcessWindowEvent(copy);
  auto clip = [] {
    wxClipboardLocker lock;
    wxTextDataObject data;
    if (!lock || !wxTheClipboard->GetData(data)) return std::string("<none>");
    return std::string(data.GetText().utf8_str());
  };
  // Tabs stand between cells and a line end between rows, with none after the last row. The range
  // covers two of the three columns, so the made-up text of column 2 must not appear.
  EXPECT_EQ(clip(), "a\tb\r\nc\td");
  f.m_list->SetSelectTextCellAnchor(2, 2, true);
  f.m_list->SetSelectTextCellEnd(2, 2);
  f.m_list->ProcessWindowEvent(copy);
  EXPECT_EQ(clip(), "Zoë 東京 ü");
}

TEST(ListTextSelTest, PressingOneOfSeveralSelectedRowsKeepsThemForADragAndAClickSelectsItAlone) {
  ListFixture f;
  f.Columns({"a", "b"});
  f.m_list->SetItemCountEx(6);
  f.Paint();
  auto at = [&](int32_t row) { return f.m_list->GetSubItemRect(row, 0).GetPosition() + wxPoint(4, 4); };
  auto send = [&](wxEventType type, const wxPoint& p, bool shift = false, bool left = false) {
    wxMouseEvent e(type);
    e.SetPosition(p);
    e.SetShiftDown(shift);
    e.m_leftDown = left;
    f.m_list->ProcessWindowEvent(e);
  };
  auto selected = [&] {
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < 6; ++r)
      if (f.m_list->IsRowSelected(r)) rows.push_back(r);
    return rows;
  };
  send(wxEVT_LEFT_DOWN, at(1), false, true);
  send(wxEVT_LEFT_UP, at(1));
  send(wxEVT_LEFT_DOWN, at(3), true, true);
  send(wxEVT_LEFT_UP, at(3), true);
  ASSERT_EQ(selected(), (std::vector<int32_t>{1, 2, 3}));
  // Pressed and dragged: every selected row goes with the drag.
  send(wxEVT_LEFT_DOWN, at(2), false, true);
  // The press cannot yet tell a drag from a click, so narrowing the selection to one row has to
  // wait for the release.
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 3})) << "a press alone changes no selection";
  // Three row heights down from row 2 is row 5, the last one, where the button is then released.
  // If the end of the drag counted as a click, row 5 would be selected alone.
  send(wxEVT_MOTION, at(2) + wxPoint(0, 3 * f.m_list->GetSubItemRect(0, 0).GetHeight()), false, true);
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 3}));
  send(wxEVT_LEFT_UP, at(5));
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 3})) << "a drag's end selects nothing else";
  // Pressed and released in place: a click on the row selects it alone.
  send(wxEVT_LEFT_DOWN, at(2), false, true);
  send(wxEVT_LEFT_UP, at(2));
  EXPECT_EQ(selected(), (std::vector<int32_t>{2}));
}

// Rows selected end the text selection: the two never stand together.
TEST(ListTextSelTest, SelectingRowsClearsTheTextSelection) {
  ListFixture f;
  f.Columns({"a", "b"});
  f.m_list->SetItemCountEx(4);
  f.Paint();
  f.m_list->SetSelectTextCellAnchor(0, 0, false);
  f.m_list->SetSelectTextCellEnd(1, 1);
  ASSERT_TRUE(f.m_list->HasTextSelection());
  // Told of the change, as a click or a key tells it.
  f.m_list->SelectRow(std::vector<int32_t>{2, 3}, true, true);
  EXPECT_TRUE(f.m_list->IsRowSelected(2) && f.m_list->IsRowSelected(3));
  EXPECT_FALSE(f.m_list->IsTextSelected(0, 0) || f.m_list->IsTextSelected(1, 1)) << "the cells' selection is gone";
  // Without rows left selected, a text selection stays.
  f.m_list->SelectRow(-1, false, true);
  f.m_list->SetSelectTextCellAnchor(0, 0, false);
  f.m_list->SetSelectTextCellEnd(0, 1);
  f.m_list->SelectRow(-1, false, true);
  EXPECT_TRUE(f.m_list->IsTextSelected(0, 1));
}

TEST(ListTextSelTest, MiddleClickOnTheOnlySelectedRowClearsIt) {
  ListFixture f;
  f.Columns({"a", "b"});
  f.m_list->SetItemCountEx(4);
  f.Paint();
  const wxPoint at = f.m_list->GetSubItemRect(2, 0).GetPosition() + wxPoint(4, 4);
  auto middle = [&] {
    wxMouseEvent d = Mouse(wxEVT_MIDDLE_DOWN, at), u = Mouse(wxEVT_MIDDLE_UP, at);
    f.m_list->ProcessWindowEvent(d);
    f.m_list->ProcessWindowEvent(u);
  };
  // The first middle click selects the text of the whole row; the second finds that row selected
  // alone and takes the selection away.
  middle();
  EXPECT_TRUE(f.m_list->IsOnlySelectedTextItem(2));
  middle();
  EXPECT_FALSE(f.m_list->HasTextSelection());
}

// ---- editors, sweeping and selecting all ----------------------------------------------------

class ListInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::MouseAway();
    m_f = std::make_unique<ListFixture>();
    m_f->Columns({"a", "b", "c"});
    m_f->m_list->SetItemCountEx(200, CListCtrlOstrelBase::COUNT_FOCUS_FIRST);
    // Only column 1 may be edited and only it gets an editor, so columns 0 and 2 serve as the
    // cases where nothing opens.
    m_f->m_list->m_editable = {1};
    m_edit = new wxTextCtrl(m_f->m_list, wxID_ANY);
    m_f->m_list->AddSubItemEdit(1, m_edit);
    m_f->m_list->SetEditHandlers(
        1, [this](int32_t row, int32_t col) { m_edit->ChangeValue("cell " + std::to_string(row) + ":" + std::to_string(col)); },
        [this](int32_t key, int32_t row, int32_t col) { m_commits.push_back({key, row, m_edit->GetValue().ToStdString()}); });
    m_f->Paint();
  }
  void TearDown() override {
    // A test that stops in the middle of a sweep would leave the button held down for the next
    // one.
    uitest::MouseUp();
    m_f.reset();
  }
  void FocusCell(int32_t row, int32_t col) {
    m_f->m_list->SetFocus();
    // Simulated keys go to the window that has the focus, so the list must really have it before a
    // key is sent.
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_f->m_list; }, uitest::kWait));
    m_f->m_list->GoToItem(row);
    m_f->m_list->SetCurrentSubItem(col, 0);
  }
  void Key(int key) {
    // Starts watching before the key is sent, or a quick key-up could be missed. The wait means
    // that the press has been handled when Key returns.
    uitest::SeenEvents seen(wxEVT_KEY_UP);
    wxUIActionSimulator sim;
    sim.Char(key);
    seen.Wait();
  }
  struct Commit {
    int32_t key, row;
    std::string text;
    bool operator==(const Commit& o) const { return key == o.key && row == o.row && text == o.text; }
  };
  std::unique_ptr<ListFixture> m_f;
  wxTextCtrl* m_edit = nullptr;
  std::vector<Commit> m_commits;
};

TEST_F(ListInputTest, EnterOpensEscapeDiscardsEnterAndTabCommit) {
  FocusCell(3, 0);
  Key(WXK_RETURN);
  EXPECT_FALSE(m_f->m_list->IsEditOpen()) << "no editor in this column";
  m_f->m_list->SetCurrentSubItem(1, 0);
  Key(WXK_RETURN);
  ASSERT_TRUE(m_f->m_list->IsEditOpen());
  EXPECT_TRUE(m_edit->IsShown());
  EXPECT_EQ(m_edit->GetValue(), "cell 3:1");
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_edit; }, uitest::kWait));
  Key('x');
  Key(WXK_ESCAPE);
  EXPECT_FALSE(m_f->m_list->IsEditOpen());
  EXPECT_FALSE(m_edit->IsShown());
  EXPECT_TRUE(m_commits.empty()) << "Escape discards";
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_f->m_list; }, uitest::kWait));

  Key(WXK_RETURN);
  ASSERT_TRUE(m_f->m_list->IsEditOpen());
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_edit; }, uitest::kWait));
  // Puts 'y' at the end whatever part of the text the editor selected on opening, so the commit
  // reads "cell 3:1y".
  m_edit->SetInsertionPointEnd();
  Key('y');
  Key(WXK_RETURN);
  EXPECT_EQ(m_commits, (std::vector<Commit>{{WXK_RETURN, 3, "cell 3:1y"}}));
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_f->m_list; }, uitest::kWait));

  Key(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_edit; }, uitest::kWait));
  Key(WXK_TAB);
  // An ASSERT, because the next line reads the second commit, which must exist.
  ASSERT_EQ(m_commits.size(), 2u);
  EXPECT_EQ(m_commits[1].key, WXK_TAB);
  EXPECT_FALSE(m_f->m_list->IsEditOpen());
  PumpOnce();
  EXPECT_NE(wxWindow::FindFocus(), m_edit) << "Tab goes on as usual";
}

TEST_F(ListInputTest, EditorAndListTalkByTypedMessages) {
  int closes = 0;
  m_edit->Bind(CQVMsgEvent<CListEditCloseMsg>::EventType(), [&](CQVMsgEvent<CListEditCloseMsg>& e) {
    if (e.Args().list == m_f->m_list) ++closes;
  });
  // OpenEdit answers 1 when the editor opens and 0 when the cell has none or does not exist, as
  // the last two checks show.
  ASSERT_EQ(m_f->m_list->OpenEdit(5, 1), 1);
  EXPECT_EQ(m_edit->GetValue(), "cell 5:1");
  // Opening another cell tells the open editor to close first.
  ASSERT_EQ(m_f->m_list->OpenEdit(6, 1), 1);
  EXPECT_EQ(closes, 1);
  // The editor ends editing by its message: committed with its key.
  QVSendMsg(m_f->m_list->GetEventHandler(), CListEditEndMsg{m_edit, 0});
  EXPECT_FALSE(m_f->m_list->IsEditOpen());
  EXPECT_EQ(m_commits, (std::vector<Commit>{{0, 6, "cell 6:1"}}));
  EXPECT_EQ(m_f->m_list->OpenEdit(6, 0), 0) << "a cell without an editor";
  EXPECT_EQ(m_f->m_list->OpenEdit(-1, 1), 0);
}

TEST_F(ListInputTest, SweepingBelowTheRowsScrollsByALineOrAPage) {
  TestList& list = *m_f->m_list;
  // Rows that cannot be selected: a drag sweeps text.
  list.SetRowSelectService(nullptr);
  const wxRect area = list.GetRowsArea();
  const int32_t page = list.GetCountPerPage();
  // The height of a row, found from the area and its whole rows: 390 pixels with 19 rows give 20.
  // Half a step below the area is then still within one row of it, and three steps are well
  // beyond.
  const int32_t step = area.GetHeight() / page;
  uitest::MouseTo(&list, list.GetSubItemRect(2, 0).GetPosition() + wxPoint(4, 4));
  uitest::MouseDown();
  ASSERT_TRUE(PumpUntil([&] { return list.HasCapture(); }, uitest::kWait));
  uitest::MouseTo(&list, list.GetSubItemRect(4, 1).GetPosition() + wxPoint(4, 4));
  ASSERT_TRUE(PumpUntil([&] { return list.GetCellRange().IsValid(); }, uitest::kWait)) << "the sweep selects cells";
  // Just below the rows: a line at a time.
  list.m_scrolls.clear();
  uitest::MouseTo(&list, wxPoint(area.GetLeft() + 10, area.GetBottom() + step / 2));
  ASSERT_TRUE(PumpUntil([&] { return list.GetTopIndex() >= 1; }, uitest::kWait));
  ASSERT_FALSE(list.m_scrolls.empty());
  for (int32_t code : list.m_scrolls) EXPECT_EQ(code, CListCtrlOstrelBase::SB_LINEDOWN);
  // Farther than a row: a page at a time.
  uitest::MouseTo(&list, wxPoint(area.GetLeft() + 10, area.GetBottom() + 3 * step));
  // Cleared after the move, so that line scrolls made before it do not count. The top row is read
  // at once, before more events are pumped, so that the two belong together.
  list.m_scrolls.clear();
  const int32_t top = list.GetTopIndex();
  ASSERT_TRUE(PumpUntil([&] { return !list.m_scrolls.empty(); }, uitest::kWait));
  // The sweep's clock may have ticked more than once by now: a page a tick.
  const std::vector<int32_t> scrolls = list.m_scrolls;
  for (int32_t code : scrolls) EXPECT_EQ(code, CListCtrlOstrelBase::SB_PAGEDOWN);
  // With a page of 19 rows, two ticks move the top by 38. The list's 200 rows leave room for
  // several pages before the end would cut a step short.
  EXPECT_EQ(list.GetTopIndex(), top + page * static_cast<int32_t>(scrolls.size()));
  uitest::MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return !list.HasCapture(); }, uitest::kWait));
  // The sweep had reached row 4 before the list scrolled; a later last row shows that scrolling
  // carried the selection along.
  EXPECT_GT(list.GetCellRange().GetLast().m_nRow, 4);
}

class RecordProgress : public IQVProgress {
 public:
  // Nothing is done when progress changes; the test's timer asks for the numbers instead.
  void OnProgressChange() override {}
};

TEST_F(ListInputTest, SelectAllKeepsTheWindowAnsweringAndLeavesUnselectableRows) {
  TestList& list = *m_f->m_list;
  list.m_bRowSelection = true;
  list.SetItemCountEx(200000);
  m_f->m_select.m_bOddUnselectable = true;
  // 15 us a row: three seconds in all, past the one-second busy delay.
  m_f->m_select.m_nSpinUs = 15;
  RecordProgress progress;
  CQVAppSite::SetAppProgress(&progress);
  uint64_t total = 0;
  int ticks = 0;
  bool disabledDuring = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ++ticks;
    uint64_t done = 0;
    // total lives outside the handler and keeps the last value seen for the check at the end,
    // while done is dropped after each tick.
    progress.GetProgressInfo(done, total);
    if (!m_f->m_frame->IsEnabled()) disabledDuring = true;
  });
  // The frame is made the application's main window, the one expected to be disabled during the
  // command. This is undone at the end, before the fixture destroys the frame.
  wxTheApp->SetTopWindow(m_f->m_frame);
  timer.Start(50);
  wxCommandEvent all(wxEVT_MENU, CListCtrlOstrelBase::ID_EDIT_SELECT_ALL);
  // The timer is stopped as soon as this returns, and no events are pumped in between, so every
  // tick counted must have come while the command was selecting rows.
  list.ProcessWindowEvent(all);
  timer.Stop();
  // progress is a local of this test, so the application must let go of it before it goes out of
  // scope.
  CQVAppSite::SetAppProgress(nullptr);
  EXPECT_GT(ticks, 0) << "the window answered while rows were selected";
  EXPECT_EQ(total, 200000u) << "progress counts every row";
  EXPECT_TRUE(disabledDuring) << "the main window takes no input while it lasts";
  EXPECT_TRUE(m_f->m_frame->IsEnabled()) << "and takes it again after";
  // Of the rows 0 to 199999 the even ones pass, which is half; 199998 is the last of them.
  EXPECT_EQ(list.GetSelectedCount(), 100000u);
  EXPECT_TRUE(list.IsRowSelected(199998));
  EXPECT_FALSE(list.IsRowSelected(199999));
  wxTheApp->SetTopWindow(nullptr);
}

// ---- opening cells -----------------------------------------------------------------------

// A pane of two columns: text, and binary data the test gives.
class CellPane : public IPaneOstrel {
 public:
  CellPane() { m_bin.m_nSQLType = SQL_VARBINARY; }
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t) override {
    // operator[] adds an empty text for a cell not set, so the reference is good for any cell and
    // the buffer is filled from a stored string.
    const std::string& t = m_cells[{row, col}];
    return gt.SetBuf(t.c_str(), SQLLEN(t.size()));
  }
  const char* GetSaveAsFileName(std::string& name) override { return (name = "pane").c_str(); }
  using IPaneOstrel::GetSaveAsFileName;
  const char* GetSubItemLabel(int32_t col, std::string& label) override { return (label = col ? "blob" : "note").c_str(); }
  int32_t GetSubItemResultSetCol(int32_t col) override { return col; }
  // Only column 1 has attributes, and they say binary. Column 0 answers null and is treated as
  // text.
  const tagBoundColAttr* GetResultSetBCA(uint32_t col) override { return col == 1 ? &m_bin : nullptr; }
  std::map<std::pair<int, int>, std::string> m_cells;
  tagBoundColAttr m_bin;
};

TEST(OpenCellTest, CellsOpenAsDocumentsByTheirPathAloneAndProgramsNever) {
  tlytest::TempDir dir;
  const std::string opener = tlytest::WriteOpenRecorder(dir);
  const std::string saved = QVGetShellOpener();
  QVSetShellOpener(opener);
  tlytest::HubCapture hub;
  CellPane pane;
  // The literal is split after \x7f because E is a hex digit and would be read as part of the
  // escape. The length is given so that the text holds exactly these seven bytes.
  pane.m_cells = {{{0, 0}, "#!/bin/sh\ntouch /tmp/never"}, {{1, 1}, std::string("\x7f" "ELF\x02\x01\x01", 7)}};
  std::string path;
  // A program's bytes in a binary cell: written, never started.
  EXPECT_EQ(pane.OpenItemData(1, 1, path), -1);
  ASSERT_FALSE(path.empty());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // 0111 covers the execute bits of owner, group and others: the written file has none of them.
  EXPECT_EQ(st.st_mode & 0111, 0u);
  EXPECT_NE(hub.Dump().find("is a program"), std::string::npos) << hub.Dump();
  // A text cell, whatever it holds, is a text document for the opener.
  ASSERT_EQ(pane.OpenItemData(0, 0, path), 0);
  // The opener runs on its own and may write its record after OpenItemData has returned, so the
  // test waits for it.
  ASSERT_TRUE(PumpUntil([&] { return !dir.Read("args").empty(); }, uitest::kWait));
  // The record holds the number of arguments, a line end, and each argument closed by a zero byte.
  // One argument means that the path is passed alone, with no options. canonical resolves links in
  // the temporary directory's path, so that both sides name the file alike.
  EXPECT_EQ(dir.Read("args"), "1\n" + std::filesystem::canonical(path).string() + std::string(1, '\0'));
  EXPECT_EQ(std::filesystem::path(path).extension(), ".txt");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Read and write for the owner and nothing for anyone else, since the file holds data from a
  // cell.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QVSetShellOpener(saved);
}

}  // namespace listctrl_test
