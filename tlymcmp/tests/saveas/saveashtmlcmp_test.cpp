// The HTML report of a real comparison, PostgreSQL against MariaDB: pages of
// 45 differing results, placeholders for a missing side, sparse data, and
// names and values that hold markup.
#include <filesystem>
#include <map>
#include <regex>

#include "tlymcmp/tests/saveas/saveasfixture.h"
#include "tlymcmp/tests/saveas/saveashtmlcheck.h"
#include "testsupport/filesizelimit.h"

using namespace saveastest;

namespace {

// The cells of each side-1 row of a page, by the row's position.
std::vector<std::string> SideOneRows(const std::string& page) {
  std::vector<std::string> rows;
  const std::string open = "\n<tr class=\"r1\">\n";
  for (size_t at = 0; (at = page.find(open, at)) != std::string::npos;) {
    at += open.size();
    rows.push_back(page.substr(at, page.find("</tr>", at) - at));
  }
  return rows;
}

size_t CountOf(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

class SaveAsHtmlCmpTest : public PgMariaCmpTest {
 protected:
  // Keys 1 to 40 on both sides with v differing and w equal; 41 to 45 on
  // side 0 only: 45 differing results.
  void MakeRows() {
    std::vector<std::string> values[2];
    for (int k = 1; k <= 45; ++k) {
      const std::string key = std::to_string(k);
      values[0].push_back("(" + key + ", 'a" + key + "', 'same" + key + "')");
      if (k <= 40) values[1].push_back("(" + key + ", 'b" + key + "', 'same" + key + "')");
    }
    ASSERT_TRUE(Make("k integer, v varchar(20), w varchar(20)", "k integer, v varchar(20), w varchar(20)", values));
    ASSERT_EQ(m_cmp->GetItemCount(), 45u);
  }
  std::string Page(const std::string& name) { return ReadFileBytes(m_dir.File(name)); }
  tlytest::TempDir m_dir;
};

TEST_F(SaveAsHtmlCmpTest, FortyFiveResultsMakeThreePagesWithPlaceholdersAndSparseCells) {
  MakeRows();
  m_owner->SetSaveAsHTMLName("orders");
  const std::string index = m_dir.File("report.html");
  tagSaveAsHTML p(index, tagSaveAsHTML::SPARSE_DATA);
  p.m_nRowsPerPage = 20;
  ASSERT_EQ(m_owner->SaveAsHTML(index, p), 0);
  for (const char* f : {"report.html", "report.css", "report.1.html", "report.2.html", "report.3.html",
                        "image/8003.gif", "image/16368.gif", "image/16773.gif", "image/16758.gif"})
    EXPECT_TRUE(std::filesystem::exists(m_dir.File(f))) << f;
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("report.4.html")));
  const std::string idx = Page("report.html");
  EXPECT_EQ(idx.substr(idx.size() - 24), "<!--saveas cpage=\"3\"-->\n");
  EXPECT_NE(idx.find("<title>orders - Data Comparison</title>"), std::string::npos);
  std::set<std::string> used;
  // The index page's counters use colour classes too.
  for (const std::string& c : ParseHtml(idx).Classes())
    if (std::regex_match(c, std::regex("[cb][0-9]+"))) used.insert(c);
  const size_t rows[] = {20, 20, 5};
  for (int i = 1; i <= 3; ++i) {
    const std::string page = Page("report." + std::to_string(i) + ".html");
    HtmlPage pp = ParseHtml(page);
    EXPECT_TRUE(pp.ok()) << i << ": " << (pp.errors.empty() ? "" : pp.errors[0]);
    for (const std::string& c : pp.Classes())
      if (std::regex_match(c, std::regex("[cb][0-9]+"))) used.insert(c);
    EXPECT_EQ(CountOf(page, "\n<tr class=\"r0\">\n"), rows[i - 1]) << i;
    const std::vector<std::string> side1 = SideOneRows(page);
    ASSERT_EQ(side1.size(), rows[i - 1]);
    for (size_t r = 0; r < side1.size(); ++r) {
      const uint64_t number = (i - 1) * 20 + r + 1;
      if (number <= 40) {
        // k and w are equal and span both rows; only v differs.
        EXPECT_EQ(CountOf(side1[r], "<td"), 1u) << number << side1[r];
        EXPECT_NE(side1[r].find(">b" + std::to_string(number) + "</td>"), std::string::npos) << side1[r];
      } else {
        // Side 1 has no row: one placeholder cell over the columns.
        EXPECT_EQ(side1[r], "<td colspan=\"4\" class=\"phRow sparse\">\n</td>\n") << number;
      }
    }
    if (i == 1) {
      EXPECT_NE(page.find("<td class=\"right fill\">Page 1 of 3</td>\n\t\t\t\t</tr>"), std::string::npos);
      EXPECT_TRUE(std::regex_search(page, std::regex("<td rowspan=\"2\" class=\"data c[0-9]+ b[0-9]+ sparse\">same1</td>")));
    }
  }
  const std::string css = Page("report.css");
  std::set<std::string> defined;
  std::smatch m;
  for (auto it = css.cbegin(); std::regex_search(it, css.cend(), m, std::regex(R"(\n\.([cb][0-9]+) \{)"));
       it = m[0].second)
    defined.insert(m[1]);
  EXPECT_EQ(defined, used);
  for (const char* g : {"image/8003.gif", "image/16368.gif", "image/16773.gif", "image/16758.gif"})
    EXPECT_EQ(ReadGif(ReadFileBytes(m_dir.File(g))).error, "") << g;
  EXPECT_TRUE(ReadGif(ReadFileBytes(m_dir.File("image/16368.gif"))).transparent);

  // Vertical lines on: a missing side's row is one placeholder per cell.
  tagSaveAsHTML v(index, tagSaveAsHTML::LINE_VERT);
  v.m_nRowsPerPage = -1;
  ASSERT_EQ(m_owner->SaveAsHTML(index, v), 0);
  const std::string one = Page("report.1.html");
  const std::vector<std::string> side1 = SideOneRows(one);
  ASSERT_EQ(side1.size(), 45u);
  EXPECT_EQ(side1[44], "<td class=\"phRow\"></td>\n<td class=\"phRow\"></td>\n<td class=\"phRow\"></td>\n"
                       "<td class=\"phRow\"></td>\n");
  // The earlier run's three pages went; this run wrote one.
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("report.2.html")));
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("report.3.html")));
}

TEST_F(SaveAsHtmlCmpTest, MarkupInNamesAndValuesIsShownAsText) {
  const std::string col = "c<script>alert(1)</script>&'\"";
  const std::string val = "<script>alert(2)</script> & \"q\" 's <b onmouseover=x>";
  const std::string sqlVal = std::regex_replace(val, std::regex("'"), "''");
  std::vector<std::string> values[2];
  values[0].push_back("(1, '" + sqlVal + "')");
  values[1].push_back("(1, 'other')");
  ASSERT_TRUE(Make("k integer, \"" + std::regex_replace(col, std::regex("\""), "\"\"") + "\" varchar(80)",
                   "k integer, `" + col + "` varchar(80)", values));
  const std::string name = "<script>alert(3)</script>&\"'";
  m_owner->SetSaveAsHTMLName(name);
  const std::string index = m_dir.File("report.html");
  tagSaveAsHTML p(index);
  ASSERT_EQ(m_owner->SaveAsHTML(index, p), 0);
  const std::set<std::string> allowed = {"html", "head", "meta", "title", "link", "script", "body", "div", "table",
                                         "tr", "td", "th", "img", "p", "h2", "span", "iframe", "a"};
  for (const char* f : {"report.html", "report.1.html"}) {
    HtmlPage page = ParseHtml(Page(f));
    ASSERT_TRUE(page.ok()) << f << ": " << (page.errors.empty() ? "" : page.errors[0]);
    EXPECT_EQ(page.Named("script").size(), 1u) << f;  // the report's own
    for (const HtmlElement& e : page.elements) {
      EXPECT_TRUE(allowed.count(e.name)) << f << " has " << e.name;
      for (const auto& [a, v] : e.attrs) {
        // The only handler is the page's own call that sizes the frame.
        if (e.name == "body" && a == "onload" && v == "notify_iframe_height()") continue;
        EXPECT_NE(a.rfind("on", 0), 0u) << f << " " << e.name << " " << a;
      }
    }
    std::string texts;
    for (const HtmlElement& e : page.elements) texts += e.text + "\n";
    if (std::string(f) == "report.html") {
      EXPECT_EQ(page.Named("title")[0]->text, name + " - Data Comparison");
      // The select each side ran.
      EXPECT_NE(texts.find("select * from " + m_table + "\n"), std::string::npos);
      EXPECT_EQ(page.Named("td")[1]->text, name);  // the item name cell
    } else {
      EXPECT_NE(texts.find(val), std::string::npos);
      bool header = false;
      for (const HtmlElement* th : page.Named("th")) header |= th->text == col;
      EXPECT_TRUE(header);
    }
  }
}

// The counter cells of a nested table by label: the label cell's classes and
// the value texts that follow it.
struct CounterCells {
  std::string labelClass;
  std::vector<std::string> values;
};
std::map<std::string, CounterCells> Counters(const HtmlPage& page, const std::string& kind) {
  std::map<std::string, CounterCells> out;
  CounterCells* at = nullptr;
  for (const HtmlElement& e : page.elements) {
    if (e.name != "td" || !e.attrs.count("class")) continue;
    const std::string& cls = e.attrs.at("class");
    if (cls.rfind(kind + " label", 0) == 0) {
      at = &out[e.text];
      at->labelClass = cls;
    } else if (at && cls.rfind(kind + " value", 0) == 0) {
      at->values.push_back(e.text);
    } else {
      at = nullptr;
    }
  }
  return out;
}

TEST_F(SaveAsHtmlCmpTest, PropertiesCountColumnsAndTheReportFilterNarrowsTheDetail) {
  // Side 0 has a column more; v differs in rows 2 and 4.
  std::vector<std::string> values[2];
  for (int k = 1; k <= 5; ++k) {
    const std::string key = std::to_string(k);
    const std::string v1 = k % 2 == 0 ? "b" + key : "a" + key;
    values[0].push_back("(" + key + ", 'a" + key + "', 'w', " + key + ")");
    values[1].push_back("(" + key + ", '" + v1 + "', 'w')");
  }
  ASSERT_TRUE(Make("k integer, v varchar(20), w varchar(20), x integer", "k integer, v varchar(20), w varchar(20)",
                   values));
  ASSERT_EQ(m_cmp->GetItemCount(), 5u);
  EXPECT_EQ(m_cmp->GetColKeyCount(), 1u);
  EXPECT_EQ(m_cmp->GetColNonKeyCount(0), 3);
  EXPECT_EQ(m_cmp->GetColNonKeyCount(1), 2);
  // Not inline: nothing was held back, so there is no second number.
  uint64_t avail = 0;
  EXPECT_EQ(m_cmp->GetRowAllEffectiveCount(avail), 5u);
  EXPECT_EQ(avail, UINT64_MAX);
  EXPECT_EQ(m_cmp->GetRowNewEffectiveCountAvail(0), UINT64_MAX);
  EXPECT_EQ(m_cmp->GetRowSameDifEffectiveCountAvail(0), UINT64_MAX);

  m_owner->SetSaveAsHTMLName("orders");
  m_owner->SetSaveAsHTMLColFilter(tagCmpColFilterOption(tagCmpColFilterOption::Key));
  // The report shows the rows whose v holds "A4" (any case) on either side.
  tagCmpRowFilterOption filter;
  filter.m_search = SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, {1}, {1}, "A4");
  m_owner->SetSaveAsHTMLRowFilter(filter);
  const std::string index = m_dir.File("report.html");
  tagSaveAsHTML p(index);
  ASSERT_EQ(m_owner->SaveAsHTML(index, p), 0);

  HtmlPage idx = ParseHtml(Page("report.html"));
  ASSERT_TRUE(idx.ok()) << (idx.errors.empty() ? "" : idx.errors[0]);
  bool columnsHeader = false;
  for (const HtmlElement* th : idx.Named("th")) columnsHeader |= th->text == "Columns";
  EXPECT_TRUE(columnsHeader);
  const auto cols = Counters(idx, "colCount");
  const std::map<std::string, std::vector<std::string>> want = {
      {"New", {"1", "-"}}, {"Matched", {"3"}}, {"Key", {"1"}},  // a zero count shows as a dash
      {COUNTER_TYPE_COL::NONKEY.GetLabel(), {"3", "2"}}, {COUNTER_TYPE_COL::ALL.GetLabel(), {"4", "3"}}};
  for (const auto& [label, v] : want) {
    ASSERT_TRUE(cols.count(label)) << label;
    EXPECT_EQ(cols.at(label).values, v) << label;
  }
  // The column filter's counter is marked, the others are not.
  EXPECT_NE(cols.at("Key").labelClass.find("partfilter"), std::string::npos);
  EXPECT_EQ(cols.at("New").labelClass.find("partfilter"), std::string::npos);
  EXPECT_FALSE(cols.count("Exclude Upd"));
  const auto rows = Counters(idx, "rowCount");
  ASSERT_TRUE(rows.count(COUNTER_TYPE_ROW::RESULT.GetLabel()));
  EXPECT_EQ(rows.at(COUNTER_TYPE_ROW::RESULT.GetLabel()).values, std::vector<std::string>{"5"});

  // Only the result whose value holds the words reaches the detail page.
  const std::string page = Page("report.1.html");
  EXPECT_EQ(CountOf(page, "\n<tr class=\"r0\">\n"), 1u);
  EXPECT_NE(page.find(">a4</td>"), std::string::npos);
  EXPECT_EQ(page.find(">a3</td>"), std::string::npos);
}

// A disk that fills while a detail page is written: the report fails, says
// which item it could not write, and the index it leaves says the report
// ended in error; no temporary file is left behind.
TEST_F(SaveAsHtmlCmpTest, ADiskFullWhileAPageIsWrittenFailsTheReportAndSaysWhichItem) {
  std::vector<std::string> values[2];
  const std::string wide(250, 'x');
  for (int k = 1; k <= 45; ++k) {
    const std::string key = std::to_string(k);
    values[0].push_back("(" + key + ", 'a" + key + wide + "', 'same')");
    values[1].push_back("(" + key + ", 'b" + key + wide + "', 'same')");
  }
  ASSERT_TRUE(Make("k integer, v varchar(300), w varchar(20)", "k integer, v varchar(300), w varchar(20)", values));
  m_owner->SetSaveAsHTMLName("orders");
  const std::string index = m_dir.File("report.html");
  tagSaveAsHTML whole(index);
  whole.m_nRowsPerPage = -1;
  ASSERT_EQ(m_owner->SaveAsHTML(index, whole), 0);
  const uintmax_t indexBytes = std::filesystem::file_size(index);
  const uintmax_t pageBytes = std::filesystem::file_size(m_dir.File("report.1.html"));
  // The index fits under the limit; the page is written past it, in more
  // than one of the stream's buffers.
  const uintmax_t limit = indexBytes + 512;
  ASSERT_LT(limit, 8192u);
  ASSERT_GT(pageBytes, 2 * 8192u);

  tlytest::HubCapture hub;
  tagSaveAsHTML p(index);
  p.m_nRowsPerPage = -1;
  int32_t rc = 0;
  {
    tlytest::FileSizeLimit full(limit);
    rc = m_owner->SaveAsHTML(index, p);
  }
  EXPECT_EQ(rc, -1);
  bool said = false;
  for (const std::string& t : hub->Texts()) said |= std::regex_search(t, std::regex("^Error writing item [0-9]+, page 1$"));
  EXPECT_TRUE(said) << hub->Dump();
  EXPECT_TRUE(m_log.Has("log", "Save as html task was terminated due to error(s)")) << m_log.Dump();
  EXPECT_NE(Page("report.html").find("Save as html terminated due to error(s)"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
