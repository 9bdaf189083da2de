// The list display over real comparisons: the sample's customers on SQLite,
// and the same table on PostgreSQL against MariaDB. The display refreshes the
// row count of both lists from the comparison, keeps or re-aligns their
// positions, stores its layout in the profile, and keeps the view options
// of both lists in step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/profile.h"
#include "testsupport/doubles/datacmp.h"
#include "testsupport/tempfiles.h"
#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/kind/syncid.h"

namespace displaylisttest {

// The list of one side as the display sees it: it records what it is asked.
class ListDouble : public IOstrelCmpDisplayList {
 public:
  wxWindow* GetListWnd() override { return nullptr; }
  int64_t GetItemCount() const override { return m_nCount; }
  void SetItemCountEx(int64_t count, uint32_t flags) override {
    m_nCount = count;
    m_vCountSets.push_back(flags);
  }
  int GetScrollPosH() const override { return m_nHPos; }
  int64_t GetTopIndex() const override { return m_nTop; }
  void ScrollTo(int hpos, int64_t top) override {
    m_nHPos = hpos;
    m_nTop = top;
    ++m_nScrolls;
  }
  void SetRedraw(bool on) override { m_vRedraw.push_back(on); }
  void UpdateDisplay(uint32_t flags) override { m_vUpdates.push_back(flags); }
  short GetColumnCount() const override { return m_nColumns; }
  void Forget() {
    m_vCountSets.clear();
    m_vRedraw.clear();
    m_vUpdates.clear();
    m_nScrolls = 0;
  }
  int64_t m_nCount = 0;
  int m_nHPos = 0;
  int64_t m_nTop = 0;
  short m_nColumns = 4;
  int m_nScrolls = 0;
  std::vector<uint32_t> m_vCountSets, m_vUpdates;
  std::vector<bool> m_vRedraw;
};

class Host : public IOstrelCmpDisplayHost {
 public:
  wxWindow* GetDisplayWnd() override { return nullptr; }
  COstrelCmpBase* GetCmpBase() const override { return m_pCmp; }
  const SYNCID& GetSyncID() const override { return SYNCID::CMPTABLE_DATA; }
  bool IsShowStatusBar() const override { return false; }
  int GetTitleCy() override { return 20; }
  COstrelCmpBase* m_pCmp = nullptr;
};

// The sample's customer rows of one side, as one values list.
std::string SampleCustomers(const char* side) {
  std::ifstream in(tlytest::SourceDir() + "/scripts/sample/sample-" + side + ".sql");
  std::string line, out;
  const std::string head = "insert into customer values ";
  while (std::getline(in, line)) {
    if (line.rfind(head, 0) != 0) continue;
    std::string values = line.substr(head.size());
    while (!values.empty() && (values.back() == ';' || values.back() == '\r')) values.pop_back();
    out += (out.empty() ? "" : ", ") + values;
  }
  return out;
}

constexpr const char* kCustomerCols = "id integer primary key, name varchar(60) not null, city varchar(40), email varchar(80)";

class DisplayListTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_host.m_pCmp = m_cmp.get();
    m_display = std::make_unique<CDisplayListOstrelCmpBase>(&m_host);
    m_display->SetPane(&m_list[0], 0);
    m_display->SetPane(&m_list[1], 1);
  }
  void TearDown() override {
    m_display.reset();
    DataCmpTest::TearDown();
  }
  void CompareSample() {
    ASSERT_TRUE(OpenSqlite());
    MakeCompared(kCustomerCols, kCustomerCols, SampleCustomers("a"), SampleCustomers("b"), {{"id", 1}});
  }
  Host m_host;
  ListDouble m_list[2];
  std::unique_ptr<CDisplayListOstrelCmpBase> m_display;
};

TEST_F(DisplayListTest, RefreshingTheRowCountSetsBothListsAndKeepsTheirPositionWhenAsked) {
  CompareSample();
  if (HasFatalFailure()) return;
  // Customers 1 to 6: 5 on the left, 5 on the right, 4 of them on both.
  const int64_t n = int64_t(m_cmp->GetItemCount());
  ASSERT_EQ(n, 6);

  // Unchanged and not forced: nothing at all.
  for (ListDouble& l : m_list) l.m_nCount = n;
  m_display->RefreshItemCount(0);
  for (ListDouble& l : m_list) {
    EXPECT_TRUE(l.m_vCountSets.empty());
    EXPECT_TRUE(l.m_vUpdates.empty());
  }
  // Forced: the counts stay, both lists redisplay.
  m_display->RefreshItemCount(2);
  for (ListDouble& l : m_list) {
    EXPECT_TRUE(l.m_vCountSets.empty());
    EXPECT_EQ(l.m_vUpdates, std::vector<uint32_t>{0});
    l.Forget();
  }
  // A new count without keeping the position: set on both, not re-aligned.
  for (ListDouble& l : m_list) l.m_nCount = 2;
  m_list[0].m_nHPos = 40, m_list[0].m_nTop = 3;
  m_display->RefreshItemCount(0);
  for (ListDouble& l : m_list) {
    EXPECT_EQ(l.m_nCount, n);
    EXPECT_EQ(l.m_vCountSets, std::vector<uint32_t>{1});
    EXPECT_EQ(l.m_nScrolls, 0);
    l.Forget();
  }
  EXPECT_EQ(m_list[1].m_nHPos, 0);

  // Keeping the position: both lists end at side 0's scroll position and top
  // row, drawn again only afterwards.
  for (ListDouble& l : m_list) l.m_nCount = 1;
  m_display->RefreshItemCount(1);
  for (ListDouble& l : m_list) {
    EXPECT_EQ(l.m_nCount, n);
    EXPECT_EQ(l.m_nHPos, 40);
    EXPECT_EQ(l.m_nTop, 3);
    EXPECT_EQ(l.m_vRedraw, (std::vector<bool>{false, true}));
    EXPECT_EQ(l.m_vUpdates, std::vector<uint32_t>{0});
  }
  EXPECT_EQ(m_display->GetItemCount(), n);
}

TEST_F(DisplayListTest, ARecompareThatBringsMoreRowsReachesBothLists) {
  CompareSample();
  if (HasFatalFailure()) return;
  m_display->RefreshItemCount(1);
  ASSERT_EQ(m_list[0].m_nCount, 6);
  ASSERT_TRUE(m_db[0].Exec("insert into l values (7, 'Alan Turing', 'Wilmslow', null), (8, 'Emmy Noether', null, null)"));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  m_list[0].m_nTop = 2;
  m_display->RefreshItemCount(1);
  for (ListDouble& l : m_list) {
    EXPECT_EQ(l.m_nCount, 8);
    EXPECT_EQ(l.m_nTop, 2);
  }
}

TEST_F(DisplayListTest, PostgreSqlAgainstMariaDbFillsBothLists) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  // The servers are shared with other tests: a table of this process's own.
  const std::string t = "dispcust" + std::to_string(::getpid());
  for (int s : {0, 1}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (" + kCustomerCols + ")"));
    ASSERT_TRUE(m_db[s].Exec("insert into " + t + " values " + SampleCustomers(s ? "b" : "a")));
    ASSERT_TRUE(Describe(s, "select id, name, city, email from " + t + " order by id", t, {{"id", 1}}));
  }
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  m_display->RefreshItemCount(0);
  for (ListDouble& l : m_list) EXPECT_EQ(l.m_nCount, 6);
  for (int s : {0, 1}) EXPECT_TRUE(m_db[s].Exec("drop table " + t));
}

TEST_F(DisplayListTest, TheLayoutRoundTripsThroughTheProfile) {
  const char* key = SYNCID::CMPTABLE_DATA.GetCD();
  EXPECT_EQ(&m_display->GetDisplayType(), &DISPLAYTYPE::Horizontal) << "one above the other by default";
  struct Case {
    const DISPLAYTYPE* type;
    const char* code;
  };
  for (const Case& c : {Case{&DISPLAYTYPE::Vertical, "VERT"}, Case{&DISPLAYTYPE::Horizontal, "HORZ"}}) {
    SCOPED_TRACE(c.code);
    m_display->SetDisplayType(*c.type);
    EXPECT_EQ(plt::AppProfile().GetString(RS_DISPLAYTYPE, key, ""), c.code);
    CDisplayListOstrelCmpBase fresh(&m_host);
    EXPECT_EQ(fresh.GetDisplayType().GetID(), c.type->GetID());
  }
  // A code that names no type reads as the default; a change made elsewhere
  // is adopted by the next adjustment, which then asks for a new layout.
  for (const char* bad : {"SIDEWAYS", "", " VERT'; --"}) {
    plt::AppProfile().WriteString(RS_DISPLAYTYPE, key, bad);
    EXPECT_EQ(&CDisplayOstrelCmpBase::ReadDisplayType(SYNCID::CMPTABLE_DATA), &DISPLAYTYPE::Horizontal) << bad;
  }
  plt::AppProfile().WriteString(RS_DISPLAYTYPE, key, "VERT");
  EXPECT_FALSE(m_display->AdjustRecalcViewOptions());
  EXPECT_EQ(&m_display->GetDisplayType(), &DISPLAYTYPE::Vertical);
  EXPECT_TRUE(m_display->AdjustRecalcViewOptions());
  EXPECT_EQ(m_display->GetPadMiddle(DISPLAYTYPE::Vertical), 4);
  EXPECT_EQ(m_display->GetPadMiddle(DISPLAYTYPE::Horizontal), 3);
}

TEST_F(DisplayListTest, WhiteSpaceIsStoredBeforeBothListsRedraw) {
  const bool before = m_display->GetViewWhiteSpace();
  m_display->OnViewWhiteSpace();
  EXPECT_EQ(m_display->GetViewWhiteSpace(), !before);
  EXPECT_EQ(COstrelOption::Get().GetViewWhiteSpace(SYNCID::CMPTABLE_DATA), !before);
  for (ListDouble& l : m_list) EXPECT_EQ(l.m_vUpdates, std::vector<uint32_t>{0});
  CDisplayOstrelCmpBase::tagCmdState st;
  ASSERT_TRUE(m_display->OnUpdateViewCommand(CDisplayOstrelCmpBase::ID_VIEW_WHITE_SPACE, false, st));
  EXPECT_EQ(st.text, "Show &White Space\tCtrl+K, Ctrl+W");
  EXPECT_TRUE(st.enabled);
  EXPECT_EQ(st.checked, !before);
  ASSERT_TRUE(m_display->OnUpdateViewCommand(CDisplayOstrelCmpBase::ID_VIEW_LINE_ENDS, true, st));
  EXPECT_EQ(st.text, "Show &Line Endings");
  // Lists do not wrap or number lines: those commands are off and do nothing.
  ASSERT_TRUE(m_display->OnUpdateViewCommand(CDisplayOstrelCmpBase::ID_VIEW_LINE_WRAP, false, st));
  EXPECT_FALSE(st.enabled);
  m_display->OnViewLineWrap();
  EXPECT_FALSE(m_display->IsLineWrap());
  m_display->OnViewWhiteSpace();
}

TEST_F(DisplayListTest, TheEngineWaitingForAColumnChangeIsReleasedAndTheSetupFitsColumns) {
  plt::Event done(true, false);
  m_display->OnDoChange(&done);
  EXPECT_EQ(done.Wait(0), 0u);
  for (ListDouble& l : m_list) {
    EXPECT_EQ(l.m_vRedraw, (std::vector<bool>{false, true}));
    EXPECT_EQ(l.m_vUpdates, std::vector<uint32_t>{2});
  }
  // A data reset empties both lists first.
  for (ListDouble& l : m_list) l.m_nCount = 9;
  m_display->OnPreDataReset(true);
  for (ListDouble& l : m_list) EXPECT_EQ(l.m_nCount, 0);
}

}  // namespace displaylisttest
