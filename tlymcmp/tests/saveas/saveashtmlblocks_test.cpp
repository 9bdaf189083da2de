// The index page's data-source, counter and search blocks, and the colours
// each value of a detail page is drawn in, over a real PostgreSQL-against-
// MariaDB comparison.
#include <filesystem>
#include <regex>

#include "tlymcmp/saveas/cmpvaluepen.h"
#include "tlymcmp/tests/saveas/saveasfixture.h"
#include "tlymcmp/tests/saveas/saveashtmlcheck.h"

using namespace saveastest;

namespace {

// The colour each class of a style sheet sets, by class name ("c0", "b1").
std::map<std::string, std::string> SheetColours(const std::string& css) {
  std::map<std::string, std::string> out;
  std::smatch m;
  const std::regex rule(R"(\n\.([cb][0-9]+) \{\n\t(?:color|background): (#[0-9A-F]{6})\n\})");
  for (auto it = css.cbegin(); std::regex_search(it, css.cend(), m, rule); it = m[0].second) out[m[1]] = m[2];
  return out;
}

// The cells of one table row of a page whose first cell holds `number`.
std::string ResultRowAt(const std::string& page, int number) {
  const std::string open = "<td class=\"sparse\" rowspan=\"2\">" + std::to_string(number) + "</td>\n";
  const size_t at = page.find(open);
  if (at == std::string::npos) return {};
  return page.substr(at + open.size(), page.find("</tr>", at) - at - open.size());
}

class SaveAsHtmlBlocksTest : public PgMariaCmpTest {
 protected:
  // Key 1 and 2 differ in v, key 3 is the same, key 4 is on side 0 only.
  void MakeFourRows() {
    std::vector<std::string> values[2];
    values[0] = {"(1, 'a1', 'w1')", "(2, 'a2', 'w2')", "(3, 'a3', 'w3')", "(4, 'a4', 'w4')"};
    values[1] = {"(1, 'b1', 'w1')", "(2, 'b2', 'w2')", "(3, 'a3', 'w3')"};
    ASSERT_TRUE(Make("k integer, v varchar(20), w varchar(20)", "k integer, v varchar(20), w varchar(20)", values));
    ASSERT_EQ(m_cmp->GetItemCount(), 4u);
  }
  std::string Run(tagSaveAsHTML& p) {
    const std::string index = m_dir.File("report.html");
    p.m_strFile = index;
    EXPECT_EQ(m_owner->SaveAsHTML(index, p), 0);
    return ReadFileBytes(index);
  }
  tlytest::TempDir m_dir;
};

TEST_F(SaveAsHtmlBlocksTest, IndexPageShowsDataSourcesCountersAndSearchAsText) {
  MakeFourRows();
  m_owner->SetSaveAsHTMLName("t");
  m_owner->SetSaveAsHTMLDataSource(0, "<b onclick=x>pg</b>", "tly&co", "dsn\"0");
  m_owner->SetSaveAsHTMLDataSource(1, "maria", "tly&co", "dsn'1");
  tagCmpRowFilterOption filter;
  filter.m_nFlags = tagCmpRowFilterOption::Dif;
  filter.m_search = SEARCHTEXT_CMP(SEARCHTARGET::ResultSet, {1}, {1}, "a1 <script>x</script>");
  m_owner->SetSaveAsHTMLRowFilter(filter);
  tagSaveAsHTML p("");
  const std::string idx = Run(p);
  HtmlPage page = ParseHtml(idx);
  ASSERT_TRUE(page.ok()) << (page.errors.empty() ? "" : page.errors[0]);
  EXPECT_EQ(page.Named("script").size(), 1u);  // the report's own
  EXPECT_TRUE(page.Named("b").empty());

  // Data sources: the login id is the same on both sides and spans both
  // rows; the names, DSNs and DBMS differ, one cell each.
  EXPECT_NE(idx.find("<h2>Data Source</h2>"), std::string::npos);
  EXPECT_NE(idx.find("\t\t<td rowspan=\"2\">tly&amp;co</td>\n"), std::string::npos) << idx;
  EXPECT_NE(idx.find("<td>&lt;b onclick=x&gt;pg&lt;/b&gt;</td></tr>"), std::string::npos);
  EXPECT_NE(idx.find("\t\t<td>PostgreSQL</td>\n"), std::string::npos);
  std::vector<std::string> texts;
  for (const HtmlElement* td : page.Named("td")) texts.push_back(td->text);
  for (const char* want : {"dsn\"0", "dsn'1", "maria"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  // Each side's DBMS picture is there and decodes.
  size_t pictures = 0;
  for (const HtmlElement* img : page.Named("img")) {
    const std::string src = img->attrs.at("src");
    ++pictures;
    EXPECT_EQ(ReadGif(ReadFileBytes(m_dir.File(src))).error, "") << src;
  }
  EXPECT_GE(pictures, 2u);

  // Counters: the row filter shows different rows, so that counter is marked.
  EXPECT_NE(idx.find("<td class=\"rowCount label partfilter\">Different</td>\n\t\t\t\t\t<td class=\"rowCount value "
                     "partfilter c"),
            std::string::npos)
      << idx;
  const std::regex counters(
      "<td class=\"rowCount label\">New</td>\n\t+<td class=\"rowCount value c[0-9]+\">1</td>\n"
      "\t+<td class=\"rowCount value c[0-9]+\">(.*)</td>\n"
      "[^]*<td class=\"rowCount value partfilter c[0-9]+\" colspan=\"2\">2</td>\n"
      "[^]*<td class=\"rowCount label\">Same</td>\n\t+<td class=\"rowCount value c[0-9]+\" colspan=\"2\">1</td>\n"
      "[^]*<td class=\"rowCount label\">All</td>\n\t+<td class=\"rowCount value\" colspan=\"2\">4</td>\n");
  EXPECT_TRUE(std::regex_search(idx, counters)) << idx;

  // Search: the target and the words, as text.
  EXPECT_NE(idx.find("<h2>Search</h2>\n<table class=\"main\">\n\t<tr>\n\t\t<th>Resultset</th>"), std::string::npos);
  bool found = false;
  for (const HtmlElement* td : page.Named("td")) found |= td->text == "a1 <script>x</script>";
  EXPECT_TRUE(found);
}

TEST_F(SaveAsHtmlBlocksTest, WithoutDataSourceOrSearchThoseBlocksAreLeftOut) {
  MakeFourRows();
  tagSaveAsHTML p("");
  const std::string idx = Run(p);
  EXPECT_EQ(idx.find("Data Source"), std::string::npos);
  EXPECT_EQ(idx.find("<h2>Search</h2>"), std::string::npos);
  EXPECT_EQ(idx.find("partfilter"), std::string::npos);
  EXPECT_NE(idx.find("<td class=\"rowCount label\">Different</td>"), std::string::npos);
}

TEST_F(SaveAsHtmlBlocksTest, EachValueIsDrawnInThePenOfItsState) {
  MakeFourRows();
  tagSaveAsHTML p("", tagSaveAsHTML::LINE_VERT);
  p.m_nRowsPerPage = -1;
  Run(p);
  const std::string page = ReadFileBytes(m_dir.File("report.1.html"));
  const std::map<std::string, std::string> colour = SheetColours(ReadFileBytes(m_dir.File("report.css")));
  const tagOstrelColor& c = p.m_colors;
  auto hex = [](QVCOLORREF x) { return HTMLColor(x).GetText(); };
  // The text and background colour of each value cell of a result's side-0 row.
  auto cellColours = [&](int number) {
    std::vector<std::string> out;
    const std::string row = ResultRowAt(page, number);
    std::smatch m;
    const std::regex cell(R"(<td class="data (?:null )?(c[0-9]+) (b[0-9]+)[^"]*">)");
    for (auto it = row.cbegin(); std::regex_search(it, row.cend(), m, cell); it = m[0].second) {
      std::string both;
      for (int k : {1, 2}) both += (colour.count(m[k]) ? colour.at(m[k]) : "<undefined " + std::string(m[k]) + ">");
      out.push_back(both);
    }
    return out;
  };
  auto of = [&](const tagPenAttr& pen) { return hex(pen.m_clrText) + hex(pen.m_clrBk2); };
  const std::string dif = of(c.m_aPen[cmppen::DifValue]), sameInDif = of(c.m_aPen[cmppen::SameInDifRow]),
                    same = of(c.m_aPen[cmppen::SameValue]), fresh = of(c.m_aPen[cmppen::NewRow]);
  // A differing value stands out from the same values of its row.
  EXPECT_NE(dif, sameInDif);
  EXPECT_NE(fresh, same);
  // Results are numbered in key order: 1, 2 differ in v; 3 is the same; 4 is new.
  EXPECT_EQ(cellColours(1), (std::vector<std::string>{sameInDif, dif, sameInDif}));
  EXPECT_EQ(cellColours(3), (std::vector<std::string>{same, same, same}));
  EXPECT_EQ(cellColours(4), (std::vector<std::string>{fresh, fresh, fresh}));
}

TEST_F(SaveAsHtmlBlocksTest, PenStatesFollowQueuedSynchronisation) {
  MakeFourRows();
  // Result 4 (side 0 only) queued for deletion on side 0 and for insertion on side 1.
  const uint64_t item = m_cmp->GetItemID(3);
  ASSERT_TRUE(m_cmp->GetCmpResult(item)->IsMissing(1));
  const_cast<tagCmpResult*>(m_cmp->GetCmpResult(item))->m_cSync[0] = tagCmpResult::SyncQueued;
  EXPECT_EQ(cmppen::ValuePenIndex(*m_cmp, 0, item, 1), cmppen::DeleteRow);
  const_cast<tagCmpResult*>(m_cmp->GetCmpResult(item))->m_cSync[0] = 0;
  const_cast<tagCmpResult*>(m_cmp->GetCmpResult(item))->m_cSync[1] = tagCmpResult::SyncQueued;
  EXPECT_EQ(cmppen::ValuePenIndex(*m_cmp, 1, item, 1), cmppen::InsertRow);
  // Synchronised towards the other side, the row shows as the same.
  EXPECT_EQ(cmppen::ValuePenIndex(*m_cmp, 0, item, 1), cmppen::SameValue);
  const_cast<tagCmpResult*>(m_cmp->GetCmpResult(item))->m_cSync[1] = 0;
  EXPECT_EQ(cmppen::ValuePenIndex(*m_cmp, 0, item, 1), cmppen::NewRow);
}

}  // namespace

namespace {

class SaveAsSqlHooksTest : public PgMariaCmpTest {};

TEST_F(SaveAsSqlHooksTest, TheOtherSidesTypeAndNoWorkspaceConnectionWithoutAWorkspace) {
  std::vector<std::string> values[2];
  values[0] = {"(1, 5)"};
  values[1] = {"(1, 5, 9)"};
  ASSERT_TRUE(Make("k integer, v bigint", "k integer, v integer, extra integer", values));
  EXPECT_EQ(m_owner->SaveAsGetColDataType(0, 1), SQL_BIGINT);
  EXPECT_EQ(m_owner->SaveAsGetColDataTypeX(0, 1), SQL_INTEGER);  // side 1's v
  EXPECT_EQ(m_owner->SaveAsGetColDataTypeX(1, 1), SQL_BIGINT);   // side 0's v
  EXPECT_EQ(m_owner->SaveAsGetColDataTypeX(1, 2), 0);            // no partner
  // Not part of a workspace: no connection to lend, nothing to give back.
  EXPECT_EQ(m_owner->SaveAsSQLGetDs(0), nullptr);
  CQVTr* tr = m_owner->SaveAsSQLAcquireConnection(1);
  EXPECT_EQ(tr, nullptr);
  m_owner->SaveAsSQLReleaseConnection(1, tr);
  // The driver's own type information still gives the delimiters.
  std::string prefix = "x", suffix = "x";
  EXPECT_EQ(m_owner->SaveAsSQLGetLiteralsDelimiter(prefix, suffix, 1, 1), 0);
  EXPECT_EQ(prefix, "");
}

}  // namespace

namespace {

// Runs a script under Node.js; its standard output, or "<node ...>" when it
// could not run or failed.
std::string RunNodeScript(const std::string& script) {
  tlytest::TempDir dir;
  const std::string path = dir.Write("check.js", script);
  FILE* p = ::popen(("node " + path + " 2>&1").c_str(), "r");
  if (!p) return "<node did not start>";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  return rc == 0 ? out : "<node failed " + std::to_string(rc) + ">: " + out;
}

TEST_F(SaveAsHtmlBlocksTest, TheFrameListenerTakesOnlyItsFramesNumericHeight) {
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Node.js";
  MakeFourRows();
  tagSaveAsHTML p("");
  const std::string idx = Run(p);
  const std::string open = "<script type=\"text/javascript\">", close = "</script>";
  const size_t at = idx.find(open);
  ASSERT_NE(at, std::string::npos);
  const std::string listener = idx.substr(at + open.size(), idx.find(close, at) - at - open.size());
  // A window with the detail frame; each message goes to the listener the
  // page registered, and the frame's height is printed after each.
  const std::string harness = R"js(
const frame = { contentWindow: { name: "detail" }, style: {} };
const handlers = [];
global.window = { addEventListener: (name, f) => { if (name === "message") handlers.push(f); } };
global.document = { getElementById: (id) => (id === "iframeDetail" ? frame : null) };
)js" + listener + R"js(
const other = { name: "elsewhere" };
const cases = [
  { source: other, data: { id: "notify_iframe_height", height: 500 } },
  { source: frame.contentWindow, data: { id: "notify_iframe_height", height: "1px;background:url(x)" } },
  { source: frame.contentWindow, data: { id: "notify_iframe_height", height: Infinity } },
  { source: frame.contentWindow, data: { id: "notify_iframe_height", height: -5 } },
  { source: frame.contentWindow, data: { id: "something else", height: 40 } },
  { source: frame.contentWindow, data: null },
  { source: frame.contentWindow, data: { id: "notify_iframe_height", height: 321.7 } },
];
const seen = [];
for (const e of cases) { handlers.forEach((h) => h(e)); seen.push(String(frame.style.height)); }
process.stdout.write(handlers.length + ":" + seen.join(","));
)js";
  EXPECT_EQ(RunNodeScript(harness),
            "1:undefined,undefined,undefined,undefined,undefined,undefined,321px");
}

}  // namespace

namespace {

TEST_F(SaveAsHtmlBlocksTest, DifferingColumnsAreListedEightToAGroup) {
  std::string cols = "k integer", row0 = "(1", row1 = "(1";
  for (int c = 1; c <= 9; ++c) {
    cols += ", d" + std::to_string(c) + " integer";
    row0 += ", 0";
    row1 += ", " + std::to_string(c);
  }
  std::vector<std::string> values[2];
  values[0] = {row0 + ")"};
  values[1] = {row1 + ")"};
  ASSERT_TRUE(Make(cols, cols, values));
  tagCmpRowFilterOption filter;
  filter.m_vPairs.emplace_back(3, 3);  // d3
  m_owner->SetSaveAsHTMLRowFilter(filter);
  tagSaveAsHTML p("");
  const std::string idx = Run(p);
  ASSERT_TRUE(ParseHtml(idx).ok());
  EXPECT_NE(idx.find("<th>Differences per Column</th>"), std::string::npos);
  const size_t first = idx.find("<td class=\"top\">\n\t\t\t\t\t\t<table class=\"nested fill\">");
  const size_t second = idx.find("<td class=\"top indent\">\n\t\t\t\t\t\t<table class=\"nested fill\">");
  ASSERT_NE(first, std::string::npos) << idx;
  ASSERT_NE(second, std::string::npos);
  const std::regex label("<td class=\"(partfilter )?diffCol label c[0-9]+\">(d[0-9])</td>\n\t+<td class=\"(partfilter )?"
                         "diffCol value\">1</td>");
  std::vector<std::string> names[2];
  std::smatch m;
  for (auto it = idx.cbegin() + static_cast<long>(first); std::regex_search(it, idx.cend(), m, label);
       it = m[0].second) {
    const size_t at = static_cast<size_t>(m[0].first - idx.cbegin());
    names[at > second].push_back(std::string(m[1].matched ? "*" : "") + std::string(m[2]));
    EXPECT_EQ(m[1].matched, m[3].matched);
  }
  EXPECT_EQ(names[0], (std::vector<std::string>{"d1", "d2", "*d3", "d4", "d5", "d6", "d7", "d8"}));
  EXPECT_EQ(names[1], (std::vector<std::string>{"d9"}));
}

}  // namespace

namespace {

std::string DecodeLink(const std::string& link) {
  std::string out;
  for (size_t i = 0; i < link.size(); ++i) {
    if (link[i] == '%' && i + 2 < link.size()) {
      out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += link[i];
    }
  }
  return out;
}

TEST_F(SaveAsHtmlBlocksTest, LinksReachPagesWhoseNamesHoldUrlCharacters) {
  MakeFourRows();
  const std::string index = m_dir.File("r #1%?&\xC3\xA9.html");
  tagSaveAsHTML p(index);
  p.m_nRowsPerPage = 1;
  ASSERT_EQ(m_owner->SaveAsHTML(index, p), 0);
  HtmlPage idx = ParseHtml(ReadFileBytes(index));
  ASSERT_TRUE(idx.ok());
  const std::string src = idx.Named("iframe").at(0)->attrs.at("src");
  EXPECT_EQ(src, "r%20%231%25%3F%26%C3%A9.1.html");
  std::vector<std::string> targets = {src, idx.Named("link").at(0)->attrs.at("href")};
  HtmlPage page = ParseHtml(ReadFileBytes(m_dir.File(DecodeLink(src))));
  ASSERT_TRUE(page.ok());
  for (const HtmlElement* a : page.Named("a")) targets.push_back(a->attrs.at("href"));
  EXPECT_EQ(targets.size(), 2u + 4u);  // 2, 3, 4 and Next
  for (const std::string& t : targets) {
    EXPECT_EQ(t.find_first_of("#?& "), std::string::npos) << t;
    EXPECT_TRUE(std::filesystem::exists(m_dir.File(DecodeLink(t)))) << t;
  }
}

}  // namespace
