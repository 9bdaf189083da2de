// A real comparison tree saved: the HTML report of its items (pages, counters,
// statuses, colours, escaping of names from the workspace) and its items view
// as CSV, JSON, XML and text, read back by standard parsers.
#include <algorithm>
#include <filesystem>
#include <regex>

#include "platform/msgqueue.h"
#include "platform/waitable.h"
#include "tlymcmp/tests/saveas/saveasfixture.h"
#include "tlymcmp/tests/saveas/saveashtmlcheck.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/ostrelcmptreesaveas.h"
#include "testsupport/filesizelimit.h"

using namespace saveastest;

namespace {

const char* const kHostileName = "<script>alert(1)</script> & \"q\" 'a'";

// The owner window of the tree, which lets a sort go on at each step it waits at.
class SaveAsTreeAckWindow : public treetest::OwnerWindow {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    OwnerWindow::OnMessage(msg);
    if (msg.message == COstrelCmpTree::WM_SORT_BEGIN || msg.message == COstrelCmpTree::WM_SORT_SWAP) Answer(msg);
    return 0;
  }
};

class SaveAsCmpTreeTest : public treetest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_tree->SetNotifyWindow(&m_ack);
  }
  COstrelCmpTree::tagBUF* Row(int item) { return m_tree->GetDo().GetRow(m_tree->GetItemRowID(m_items[item])); }
  // The item's comparison runs and ends; `during` reports what it found.
  void Compare(int item, const std::function<void(treetest::ItemCmp&)>& before = {},
               const std::function<void(treetest::ItemCmp&)>& during = {}) {
    treetest::ItemCmp cmp;
    if (before) before(cmp);
    m_tree->OnCompareBegin(&cmp, m_items[item], nullptr, false);
    if (during) during(cmp);
    m_tree->OnCompareEnding(&cmp, nullptr, 0);
  }
  // Ten items, one named with markup; items 1 and 2 compared, item 2 with
  // different rows, item 4 never compared but counted.
  void MakeTen() {
    m_items[3]->SetNodeName(kHostileName);
    BindAndAdmit();
    ASSERT_EQ(m_tree->GetAllCount(), 10u);
    Compare(1);
    Compare(2, {}, [&](treetest::ItemCmp& c) { m_tree->OnFirstDifference(&c, nullptr); });
    Row(1)->row_count[0].Set(3);
    Row(1)->row_count[1].Set(3);
    Row(1)->row_count_same_dif[1].Set(3);
    Row(2)->row_count_same_dif[0].Set(2);
    Row(2)->row_count_new[1].Set(1);
  }
  int32_t SaveHtml(int32_t perPage) {
    tagSaveAsHTML p(Index());
    p.m_nRowsPerPage = perPage;
    return SaveCmpTreeAsHTML(*m_tree, p, Index(), &m_log);
  }
  std::string Index() const { return m_dir.File("report.html"); }
  std::string Page(int n) const { return ReadFileBytes(m_dir.File("report." + std::to_string(n) + ".html")); }
  // The texts of the cells of the Name column on a detail page.
  std::vector<std::string> Names(const HtmlPage& page) {
    std::vector<COstrelCmpTree::tagColInfo> cols;
    m_tree->GetColInfo(cols);
    size_t nameAt = 0;
    while (nameAt < cols.size() && cols[nameAt].label != "Name") ++nameAt;
    std::vector<std::string> out;
    std::vector<std::string> row;
    for (const HtmlElement& e : page.elements) {
      if (e.name == "tr") {
        if (row.size() == cols.size() + 2) out.push_back(row[nameAt + 2]);
        row.clear();
      } else if (e.name == "td") {
        row.push_back(e.text);
      }
    }
    if (row.size() == cols.size() + 2) out.push_back(row[nameAt + 2]);
    return out;
  }
  // The texts of the page's elements of a tag whose class holds `cls`.
  static std::vector<std::string> Texts(const HtmlPage& page, const char* tag, const std::string& cls) {
    std::vector<std::string> out;
    for (const HtmlElement* e : page.Named(tag)) {
      auto c = e->attrs.find("class");
      if (cls.empty() || (c != e->attrs.end() && c->second.find(cls) != std::string::npos)) out.push_back(e->text);
    }
    return out;
  }
  std::vector<std::string> NodeNames(const std::vector<int>& items) {
    std::vector<std::string> out;
    for (int i : items) out.push_back(m_items[i]->GetNodeName());
    return out;
  }
  void Sort(const std::vector<tagSortBy>& sort) {
    m_tree->SetRowSort(sort);
    for (int i = 0; i < 20000 && m_tree->IsSortRunning(); ++i) {
      plt::ProcessMessageQueue();
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    ASSERT_FALSE(m_tree->IsSortRunning());
  }
  SaveAsTreeAckWindow m_ack;
  tlytest::TempDir m_dir;
  tlytest::LogCapture m_log;
};

// The disk fills while the items' page is written: the report fails, names
// the item it could not write, and its index says it ended in error.
TEST_P(SaveAsCmpTreeTest, ADiskFullWhileAPageIsWrittenFailsTheReportAndSaysWhichItem) {
  for (int i = 10; i < 60; ++i) m_items.push_back(Item("t" + std::to_string(i), 10 + i));
  BindAndAdmit();
  ASSERT_EQ(m_tree->GetAllCount(), 60u);
  Compare(1);
  Compare(2, {}, [&](treetest::ItemCmp& c) { m_tree->OnFirstDifference(&c, nullptr); });
  ASSERT_EQ(SaveHtml(-1), 0) << AllMessagesText();
  const uintmax_t indexBytes = std::filesystem::file_size(Index());
  const uintmax_t pageBytes = std::filesystem::file_size(m_dir.File("report.1.html"));
  // The index fits under the limit; the page goes past it before its end.
  const uintmax_t limit = indexBytes + 512;
  ASSERT_LT(limit, 8192u);
  ASSERT_GT(pageBytes, 8192u + limit);
  int32_t rc = 0;
  {
    tlytest::FileSizeLimit full(limit);
    rc = SaveHtml(-1);
  }
  EXPECT_EQ(rc, -1);
  bool said = false;
  for (const std::string& t : m_hub->Texts()) said |= std::regex_search(t, std::regex("^Error writing item [0-9]+, page 1$"));
  EXPECT_TRUE(said) << AllMessagesText();
  EXPECT_NE(ReadFileBytes(Index()).find("Save as html terminated due to error(s)"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_P(SaveAsCmpTreeTest, TenItemsGiveAReportEveryPageOfWhichParsesWithNamesEscaped) {
  MakeTen();
  ASSERT_EQ(SaveHtml(4), 0) << AllMessagesText();
  for (const char* f : {"report.html", "report.css", "report.1.html", "report.2.html", "report.3.html"})
    EXPECT_TRUE(std::filesystem::exists(m_dir.File(f))) << f;
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("report.4.html")));
  const std::string index = ReadFileBytes(Index());
  EXPECT_NE(index.find("<!--saveas cpage=\"3\"-->\n"), std::string::npos);
  HtmlPage ip = ParseHtml(index);
  ASSERT_TRUE(ip.ok()) << (ip.errors.empty() ? "" : ip.errors[0]);
  EXPECT_EQ(ip.Named("script").size(), 1u);  // the report's own

  std::vector<std::string> names;
  for (int n = 1; n <= 3; ++n) {
    HtmlPage page = ParseHtml(Page(n));
    ASSERT_TRUE(page.ok()) << n << ": " << (page.errors.empty() ? "" : page.errors[0]);
    EXPECT_EQ(page.Named("script").size(), 1u) << n;
    EXPECT_EQ(page.Named("b").size(), 0u);
    for (const std::string& s : Names(page)) names.push_back(s);
    EXPECT_NE(Page(n).find("Page " + std::to_string(n) + " of 3</td>"), std::string::npos);
  }
  // Every item once, in the tree's order, the marked-up name as text.
  std::vector<std::string> want;
  for (int64_t id : m_tree->GetDo().SortByDefaultOrder()) want.push_back(m_tree->GetDo().GetCompDisplayName(id));
  EXPECT_EQ(names, want);
  EXPECT_NE(std::find(names.begin(), names.end(), kHostileName), names.end());
  // The heading rows: the view's columns, aligned as the view aligns them.
  HtmlPage first = ParseHtml(Page(1));
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_tree->GetColInfo(cols);
  std::vector<std::string> heads;
  for (const HtmlElement* th : first.Named("th"))
    if (!th->text.empty() && heads.size() < cols.size()) heads.push_back(th->text);
  std::vector<std::string> labels;
  for (const auto& c : cols) labels.push_back(c.label);
  EXPECT_EQ(heads, labels);
  // The general information names the folder; the sheet defines the
  // colour classes the pages used and no other.
  EXPECT_NE(index.find("<td class=\"itemName\">folder</td>"), std::string::npos) << index.substr(0, 3000);
  std::set<std::string> used, defined;
  for (const std::string& f : {std::string("report.html"), std::string("report.1.html"), std::string("report.2.html"),
                               std::string("report.3.html")})
    for (const std::string& c : ParseHtml(ReadFileBytes(m_dir.File(f))).Classes())
      if (std::regex_match(c, std::regex("[cb][0-9]+"))) used.insert(c);
  const std::string css = ReadFileBytes(m_dir.File("report.css"));
  std::smatch m;
  for (auto it = css.cbegin(); std::regex_search(it, css.cend(), m, std::regex(R"(\n\.([cb][0-9]+) \{)")); it = m[0].second)
    defined.insert(m[1]);
  EXPECT_EQ(defined, used);
  // Every picture a page names is there and decodes.
  for (int n = 1; n <= 3; ++n) {
    const HtmlPage page = ParseHtml(Page(n));
    for (const HtmlElement* img : page.Named("img"))
      EXPECT_EQ(ReadGif(ReadFileBytes(m_dir.File(img->attrs.at("src")))).error, "") << img->attrs.at("src");
  }
  EXPECT_NE(m_log.Dump().find("Save as html index file"), std::string::npos) << m_log.Dump();
}

TEST_P(SaveAsCmpTreeTest, DetailPagesFollowTheTreesFilterAndSort) {
  MakeTen();
  struct Case {
    uint32_t mask;
    std::vector<tagSortBy> sort;
    std::vector<int> items;
  } cases[] = {
      {cmptreefilter::ROW_DIF, {}, {2}},
      {cmptreefilter::TS_COMPLETE, {}, {1, 2}},
      {cmptreefilter::TS_COMPLETE, {tagSortBy("Name", false)}, {2, 1}},
      {cmptreefilter::ROW_SAME, {}, {1}},
      {cmptreefilter::ROW_NEW1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(c.sort.size()));
    m_tree->SetRowFilterMask(c.mask);
    if (!c.sort.empty()) Sort(c.sort);
    ASSERT_EQ(SaveHtml(20), 0);
    const std::string page = Page(1);
    EXPECT_EQ(Names(ParseHtml(page)), NodeNames(c.items));
    EXPECT_EQ(page.find("(no rows)") != std::string::npos, c.items.empty());
  }
}

TEST_P(SaveAsCmpTreeTest, PropertiesShowTheTreesCountersStatusesAndFilter) {
  MakeTen();
  ASSERT_EQ(SaveHtml(20), 0);
  HtmlPage ip = ParseHtml(ReadFileBytes(Index()));
  std::vector<std::string> heads = Texts(ip, "th", "");
  auto contains = [&](const std::string& s) { return std::find(heads.begin(), heads.end(), s) != heads.end(); };
  EXPECT_TRUE(contains("Items Having Rows"));
  EXPECT_TRUE(contains("Status"));
  EXPECT_TRUE(contains("Comparisons"));
  EXPECT_FALSE(contains("Items Having Columns"));
  EXPECT_FALSE(contains("Items Updated Having"));
  // Status rows: Active, Pending, Complete and All; Paused, Canceled and
  // Error are left out without items or a filter that selects them.
  EXPECT_EQ(Texts(ip, "td", "statusCount label"), (std::vector<std::string>{"Active", "Pending", "Complete", "All"}));
  const std::string index = ReadFileBytes(Index());
  EXPECT_NE(index.find("Different</td>"), std::string::npos);
  EXPECT_NE(index.find("<td class=\"prop label\">Max Active</td>"), std::string::npos);

  // A filtered view, items with new columns and an error filter.
  Compare(5, [](treetest::ItemCmp& c) { c.m_nColNew[0] = 2; });
  m_tree->SetRowFilterMask(cmptreefilter::TS_COMPLETE | cmptreefilter::ROW_ERROR1);
  m_tree->FilterData(0);
  ASSERT_EQ(m_tree->GetFilteredRowCount(), 7u);
  ASSERT_EQ(SaveHtml(20), 0);
  ip = ParseHtml(ReadFileBytes(Index()));
  ASSERT_TRUE(ip.ok());
  heads = Texts(ip, "th", "");
  EXPECT_TRUE(contains("Items Having Rows (filtered 7)"));
  EXPECT_TRUE(contains("Items Having Columns"));
  EXPECT_TRUE(contains("Items Updated Having"));
  EXPECT_EQ(Texts(ip, "td", "label partfilter"), (std::vector<std::string>{"Errors", "Complete"}));
  // The detail pages carry the new column with its items count and picture.
  const std::string page = Page(1);
  EXPECT_NE(page.find("New Col 1</th>"), std::string::npos);
  EXPECT_NE(page.find("image/16383.gif"), std::string::npos);
  EXPECT_EQ(ReadGif(ReadFileBytes(m_dir.File("image/16383.gif"))).error, "");
}

TEST_P(SaveAsCmpTreeTest, TwoHundredFiftyItemsAtAHundredAPageGiveThreePages) {
  for (int i = 10; i < 250; ++i) m_items.push_back(Item("t" + std::to_string(i), 10 + i));
  BindAndAdmit();
  ASSERT_EQ(m_tree->GetAllCount(), 250u);
  struct Case {
    int32_t perPage;
    std::vector<size_t> rows;
  } cases[] = {{100, {100, 100, 50}}, {0, {100, 100, 50}}, {-1, {250}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perPage);
    ASSERT_EQ(SaveHtml(c.perPage), 0);
    std::vector<size_t> got;
    for (size_t n = 1; n <= c.rows.size(); ++n) got.push_back(Names(ParseHtml(Page(int(n)))).size());
    EXPECT_EQ(got, c.rows);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("report." + std::to_string(c.rows.size() + 1) + ".html")));
  }
}

// The items view as files the standard parsers read: the visible items in
// the view's order, counts as numbers, items without counts as NULL.
TEST_P(SaveAsCmpTreeTest, TheViewSavesAsCsvJsonXmlAndTextInItsOrder) {
  m_items[4]->SetNodeName("comma, \"quote\"\ttab");
  MakeTen();
  m_tree->SetRowFilterMask(cmptreefilter::ROW_DIF | cmptreefilter::TS_PENDING);
  m_tree->FilterData(0);
  Sort({tagSortBy("Name", false)});
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_tree->GetColInfo(cols);
  std::vector<std::string> labels;
  for (const auto& c : cols) labels.push_back(c.label);
  // Every item but 1 (complete, not different), by name descending.
  std::vector<int> order = {0, 2, 3, 4, 5, 6, 7, 8, 9};
  auto name = [&](int i) { return m_tree->GetDo().GetCompDisplayName(m_tree->GetItemRowID(m_items[i])); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return name(a) > name(b); });
  const size_t at2 = size_t(std::find(order.begin(), order.end(), 2) - order.begin());
  // The expected cells by label for each item.
  auto cellOf = [&](int item, const std::string& label) -> Cell {
    if (label == "Name") return m_items[item]->GetNodeName();
    if (label == "Status") return std::string(item == 2 ? "Compared" : "Pending");
    if (label == "Different" && item == 2) return std::string("2");
    if (label == "New 2" && item == 2) return std::string("1");
    return std::nullopt;  // counts the comparison did not give
  };
  Rows rows;
  for (int item : order) {
    std::vector<Cell> r;
    for (const std::string& l : labels) r.push_back(cellOf(item, l));
    rows.push_back(r);
  }
  // The compared item's status and counts as the tree gives them.
  COstrelCmpTreeSaveAs owner(*m_tree);
  ASSERT_EQ(owner.GetViewItems().size(), order.size());
  std::string status;
  ASSERT_TRUE(owner.GetTreeItemText(owner.GetViewItems()[at2], uint32_t(m_tree->GetDo().GetColNumTaskStatus()), status));
  ASSERT_EQ(status, "Compared");

  const std::string csv = m_dir.File("items.csv");
  ASSERT_EQ(SaveCmpTreeAs(*m_tree, SAVEAS_FORMAT::CSV, csv), 0);
  EXPECT_EQ(CheckCsv(csv, "utf-8", rows), "OK");

  std::string json = "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    json += r ? ",{" : "{";
    for (size_t c = 0; c < labels.size(); ++c) {
      json += (c ? "," : "") + JsonString(labels[c]) + ":";
      const Cell& v = rows[r][c];
      const bool number = labels[c] != "Name" && labels[c] != "Status";
      json += !v ? "null" : number ? *v : JsonString(*v);
    }
    json += "}";
  }
  json += "]";
  const std::string jf = m_dir.File("items.json");
  ASSERT_EQ(SaveCmpTreeAs(*m_tree, SAVEAS_FORMAT::JSON, jf, ENCODING::UTF8WithBOM), 0);
  EXPECT_EQ(CheckJson(jf, "utf-8-sig", json), "OK");

  const std::string xf = m_dir.File("items.xml");
  ASSERT_EQ(SaveCmpTreeAs(*m_tree, SAVEAS_FORMAT::XML, xf), 0);
  XmlRows xml = ReadXml(ReadFileBytes(xf));
  ASSERT_TRUE(xml.ok) << xml.error;
  ASSERT_EQ(xml.rows.size(), order.size());
  for (size_t r = 0; r < order.size(); ++r) {
    ASSERT_EQ(xml.rows[r].size(), labels.size());
    const size_t nameAt = size_t(std::find(labels.begin(), labels.end(), "Name") - labels.begin());
    EXPECT_EQ(xml.rows[r][nameAt].second, m_items[order[r]]->GetNodeName());
  }

  // Text with headers: one labels line, then one line per item; the tab in
  // a name shows as a mark so each line keeps its cells.
  const std::string tf = m_dir.File("items.txt");
  ASSERT_EQ(SaveCmpTreeAs(*m_tree, SAVEAS_FORMAT::TextWithHeaders, tf), 0);
  const std::string text = ReadFileBytes(tf);
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
  ASSERT_EQ(lines.size(), order.size() + 1);
  std::string head;
  for (size_t c = 0; c < labels.size(); ++c) head += (c ? "\t" : "") + labels[c];
  EXPECT_EQ(lines[0], head);
  for (size_t r = 1; r < lines.size(); ++r)
    EXPECT_EQ(size_t(std::count(lines[r].begin(), lines[r].end(), '\t')), labels.size() - 1) << lines[r];
}

INSTANTIATE_TEST_SUITE_P(Servers, SaveAsCmpTreeTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace

namespace {

// A save-as that writes nothing until its thread is told to stop.
class HeldTreeSaveAs : public COstrelCmpTreeSaveAs {
 public:
  using COstrelCmpTreeSaveAs::COstrelCmpTreeSaveAs;
  int32_t SaveAsTextEx(std::ostream&, const SAVEAS_TEXT_BASE&) override {
    m_started.Set();
    CQVThread* self = CQVThread::GetWorkerThread();
    while (self && !self->IsStopSignaled() && self->GetSignalStopHandle())
      plt::WaitAny({self->GetSignalStopHandle()}, 50);
    return CQVThread::ResultCanceled;
  }
  plt::Event m_started{true, false};
};

// The tree counts a running save-as as its own work and stops it with its threads.
TEST_P(SaveAsCmpTreeTest, TheTreesStopEndsItsRunningSaveAs) {
  BindAndAdmit();
  EXPECT_FALSE(m_tree->IsSavingAs());
  EXPECT_EQ(m_tree->GetPercentDone(), -2);
  std::string caption;
  {
    HeldTreeSaveAs owner(*m_tree, &m_log);
    const std::string csv = m_dir.File("held.csv");
    ASSERT_EQ(owner.IOstrelSaveAsText::SaveAsTextThread(
                  csv, SAVEAS_TEXT(owner.GetViewItems(), owner.GetViewColumns(), SAVEAS_FORMAT::CSV)),
              0);
    ASSERT_TRUE(plt::WaitAny({&owner.m_started}, 60000) == 0);
    EXPECT_TRUE(m_tree->IsSavingAs());
    EXPECT_TRUE(m_tree->IsActive());
    EXPECT_TRUE(m_tree->AllowSignalStop());
    m_tree->StopThreadsWait();
    EXPECT_FALSE(owner.IsSaveAsRunning());
    EXPECT_FALSE(m_tree->IsSavingAs());
  }
  // The save-as is gone and the tree no longer sees one.
  EXPECT_FALSE(m_tree->IsSavingAs());
  EXPECT_FALSE(m_tree->AllowSignalStop());
  EXPECT_NE(m_tree->GetStatusCaption(caption), nullptr);
}

TEST_P(SaveAsCmpTreeTest, ASaveAsThreadTellsTheTreesWindowWhenItBeginsAndEnds) {
  BindAndAdmit();
  COstrelCmpTreeSaveAs owner(*m_tree, &m_log);
  tagSaveAsHTML p(Index());
  ASSERT_EQ(owner.SaveAsHTMLThread(Index(), p), 0);
  owner.StopSaveAsWait(false);
  const std::string csv = m_dir.File("items.csv");
  ASSERT_EQ(owner.IOstrelSaveAsText::SaveAsTextThread(csv, SAVEAS_TEXT(owner.GetViewItems(), owner.GetViewColumns(), SAVEAS_FORMAT::CSV)),
            0);
  owner.StopSaveAsWait(false);
  std::vector<std::pair<uint32_t, intptr_t>> told;
  for (int i = 0; i < 2000 && told.size() < 4; ++i) {
    told.clear();
    for (const auto& g : m_ack.All())
      if (g.message == COstrelCmpTreeSaveAs::WM_SAVEAS_BEGIN || g.message == COstrelCmpTreeSaveAs::WM_SAVEAS_END)
        told.emplace_back(g.message, g.lParam);
    if (told.size() < 4) plt::MsgWaitAny({}, 5, 0, 0);
  }
  using W = COstrelCmpTreeSaveAs;
  EXPECT_EQ(told, (std::vector<std::pair<uint32_t, intptr_t>>{
                      {W::WM_SAVEAS_BEGIN, 0}, {W::WM_SAVEAS_END, 0}, {W::WM_SAVEAS_BEGIN, 0}, {W::WM_SAVEAS_END, 0}}));
  EXPECT_TRUE(std::filesystem::exists(Index()));
  EXPECT_EQ(ParseHtml(Page(1)).errors, std::vector<std::string>{});
  std::stringstream rows(ReadFileBytes(csv));
  size_t lines = 0;
  for (std::string line; std::getline(rows, line);) lines += !line.empty();
  EXPECT_EQ(lines, 10u);
}

}  // namespace

namespace {

// Names from the workspace never become markup: every page still parses,
// holds no element the report did not write itself, and shows each name as
// its text (malformed UTF-8 as U+FFFD); CSV and JSON give the names back.
TEST_P(SaveAsCmpTreeTest, HostileItemNamesStayText) {
  struct NameCase {
    std::string name;
    std::string shown;
  };
  const std::string huge(40000, 'n');
  const NameCase cases[] = {
      {"<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>"},
      {"</td></tr></table><p>", "</td></tr></table><p>"},
      {"a&amp;b", "a&amp;b"},
      {"\"quoted\"", "\"quoted\""},
      {"'single'; drop table t; --", "'single'; drop table t; --"},
      {"bad\xFF\xFEutf8", "bad\xEF\xBF\xBD\xEF\xBF\xBDutf8"},
      {"<!-- comment -->", "<!-- comment -->"},
      {huge + "<b>", huge + "<b>"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) m_items[i]->SetNodeName(cases[i].name);
  BindAndAdmit();
  ASSERT_EQ(SaveHtml(20), 0) << AllMessagesText();
  for (const std::string& f : {Index(), m_dir.File("report.1.html")}) {
    const HtmlPage page = ParseHtml(ReadFileBytes(f));
    ASSERT_TRUE(page.ok()) << f << ": " << (page.errors.empty() ? "" : page.errors[0]);
    std::set<std::string> tags;
    for (const HtmlElement& e : page.elements) tags.insert(e.name);
    // The index page has its own paragraph; the detail page none.
    for (const char* foreign : {"b", "a", "p"}) {
      if (f != Index() || std::string(foreign) != "p") {
        EXPECT_EQ(tags.count(foreign), 0u) << f << " " << foreign;
      }
    }
    for (const HtmlElement* img : page.Named("img")) EXPECT_EQ(img->attrs.at("src").rfind("image/", 0), 0u);
  }
  std::vector<std::string> names = Names(ParseHtml(Page(1)));
  std::sort(names.begin(), names.end());
  std::vector<std::string> want;
  for (size_t i = 0; i < std::size(cases); ++i) want.push_back(cases[i].shown);
  for (size_t i = std::size(cases); i < m_items.size(); ++i) want.push_back(m_items[i]->GetNodeName());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names, want);

  // The same names through CSV and JSON, as the view holds them.
  COstrelCmpTreeSaveAs owner(*m_tree);
  const uint32_t nameCol = uint32_t(m_tree->GetDo().GetColNumName());
  Rows rows;
  std::string json = "[";
  for (uint64_t item : owner.GetViewItems()) {
    std::string name;
    ASSERT_TRUE(owner.GetTreeItemText(item, nameCol, name));
    rows.push_back({name});
    json += (json.size() > 1 ? "," : "") + std::string("{\"Name\":") + JsonString(name) + "}";
  }
  json += "]";
  const std::string csv = m_dir.File("names.csv"), jf = m_dir.File("names.json");
  ASSERT_EQ(owner.IOstrelSaveAsText::SaveAsText(csv, SAVEAS_TEXT(owner.GetViewItems(), {nameCol}, SAVEAS_FORMAT::CSV)), 0);
  EXPECT_EQ(CheckCsv(csv, "utf-8", rows), "OK");
  ASSERT_EQ(owner.IOstrelSaveAsJSON::SaveAsText(jf, SAVEAS_JSON(owner.GetViewItems(), {nameCol})), 0);
  EXPECT_EQ(CheckJson(jf, "utf-8", json), "OK");
}

}  // namespace

namespace {

// Under a comparison root the report shows the root's two data sources,
// their names from the workspace escaped; without a root there is none.
TEST_P(SaveAsCmpTreeTest, TheRootsDataSourcesAreShownEscaped) {
  BindAndAdmit();
  ASSERT_EQ(SaveHtml(20), 0);
  EXPECT_EQ(ReadFileBytes(Index()).find("Data Source"), std::string::npos);

  tlytest::TestServer sqlite(tlytest::ServerKind::SQLite);
  NODE* root = Own(new NODE(NODETYPE::COMPARISON_ROOT));
  root->SetNodeName("root");
  const char* names[2] = {"<Left & 'one'>", "Right \"two\""};
  for (int s : {0, 1}) {
    tagDataSourceEntry e = dstest::ServerEntry(sqlite, names[s]);
    const uint32_t entry = COstrelDsSetup::Get().AddEntry(e);
    ASSERT_NE(entry, uint32_t(-1));
    root->SetDsEntry(s, int32_t(entry));
  }
  m_folder->SetParentNode(root);
  ASSERT_EQ(SaveHtml(20), 0) << AllMessagesText();
  m_folder->SetParentNode(nullptr);
  const std::string index = ReadFileBytes(Index());
  const HtmlPage ip = ParseHtml(index);
  ASSERT_TRUE(ip.ok()) << (ip.errors.empty() ? "" : ip.errors[0]);
  EXPECT_NE(index.find("<h2>Data Source</h2>"), std::string::npos);
  std::vector<std::string> cells = Texts(ip, "td", "");
  for (const char* n : names) EXPECT_NE(std::find(cells.begin(), cells.end(), n), cells.end()) << n;
  EXPECT_NE(index.find("&lt;Left &amp; &#39;one&#39;&gt;"), std::string::npos);
  EXPECT_NE(std::find(cells.begin(), cells.end(), "SQLite"), cells.end());
}

}  // namespace
