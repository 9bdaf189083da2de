// The HTML report of a tree: page files and their names, navigation, the
// trailer that tells the next run which old pages to delete, the style sheet
// against the classes the pages used, the pictures, and the run's failures.
#include <filesystem>
#include <fstream>
#include <regex>

#include "tlymcmp/tests/saveas/saveasfixture.h"
#include "tlymcmp/tests/saveas/saveashtmlcheck.h"

using namespace saveastest;

namespace {

// Item i has the name "item" plus i and the quantity i, so a report row numbered 1 shows item0.
// The row count passed to the constructor, together with the rows per page, decides how many pages
// a test gets.
class HtmlTree : public TreeDouble {
 public:
  explicit HtmlTree(uint64_t n) : TreeDouble({"name", "qty"}, {SQL_VARCHAR, SQL_INTEGER}, {}) {
    for (uint64_t i = 0; i < n; ++i) m_rows.push_back({"item" + std::to_string(i), std::to_string(i)});
  }
  uint64_t GetTreeItemCount() override { return m_rows.size(); }
  uint32_t GetTreeColCount() override { return static_cast<uint32_t>(m_labels.size()); }
  std::string GetTreeName() override { return m_name; }
  // Built from m_name, as GetTreeName() is, so changing that one field changes both captions
  // together.
  std::string GetTreePath() override { return "Workspace/" + m_name; }
  std::string GetTreeKindLabel() override { return "Data"; }
  std::string m_name = "Folder";
};

// The using declaration makes SaveAsHTMLWritetPageNav callable from the tests, so the navigation
// bar of a 25-page report can be checked without writing 25 pages.
class HtmlTreeOwner : public TreeOwner {
 public:
  using TreeOwner::TreeOwner;
  using IOstrelSaveAsHTML::SaveAsHTMLWritetPageNav;
};

class SaveAsHtmlTreeTest : public ::testing::Test {
 protected:
  // May be called again within one test. m_dir is left as it is, so the next save meets the files
  // of the run before it, which the trailer tests rely on.
  void Make(uint64_t n) {
    m_tree = std::make_unique<HtmlTree>(n);
    m_owner = std::make_unique<HtmlTreeOwner>(*m_tree);
  }
  // Runs a save of the report with the given rows per page.
  int32_t Save(int32_t perPage, uint32_t flags = 0) {
    tagSaveAsHTML p(Index(), flags);
    // Passed on unchanged, so a test can use the two special values: 0, and -1 for all rows on a
    // single page.
    p.m_nRowsPerPage = perPage;
    return m_owner->SaveAsHTML(Index(), p);
  }
  std::string Index() const { return m_dir.File("report.html"); }
  // Lists the top level only: the picture folder shows up as the single name "image". Directory
  // iteration has no defined order, hence the sort; expected lists must be sorted too.
  std::vector<std::string> Files() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.Path())) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // The item rows of a detail page.
  static size_t ItemRows(const std::string& page) {
    // Counts on the raw text, not the parsed page: an item row is a bare tr whose next line starts
    // with a bare td. Rows whose first cell carries attributes are not counted, and a change in
    // the writer's line breaks would make this return 0.
    size_t n = 0;
    for (size_t at = 0; (at = page.find("\n<tr>\n<td>", at)) != std::string::npos; ++at) ++n;
    return n;
  }
  tlytest::TempDir m_dir;
  // The owner is built on *m_tree. Members are destroyed in reverse order, so m_tree must stay
  // declared before m_owner to outlive it.
  std::unique_ptr<HtmlTree> m_tree;
  std::unique_ptr<HtmlTreeOwner> m_owner;
};

// pages and rows run in parallel: rows[i] is the number of item rows expected in the file
// pages[i].
struct PagingCase {
  uint64_t items;
  int32_t perPage;
  std::vector<std::string> pages;  // file names
  std::vector<size_t> rows;        // item rows per page
};

TEST_F(SaveAsHtmlTreeTest, PagesAreNamedCountedAndParse) {
  // 250 items at 100 per page give 100 + 100 + 50. An empty tree still gets one page. Twelve pages
  // get two-digit names, because page numbers are padded with zeros to the width of the page
  // count.
  const PagingCase cases[] = {
      {10, 20, {"report.1.html"}, {10}},
      {10, 0, {"report.1.html"}, {10}},  // 0 reads as 100
      {250, 100, {"report.1.html", "report.2.html", "report.3.html"}, {100, 100, 50}},
      {250, 0, {"report.1.html", "report.2.html", "report.3.html"}, {100, 100, 50}},
      {250, -1, {"report.1.html"}, {250}},
      {0, 20, {"report.1.html"}, {0}},
      {12,
       1,
       {"report.01.html", "report.02.html", "report.03.html", "report.04.html", "report.05.html", "report.06.html",
        "report.07.html", "report.08.html", "report.09.html", "report.10.html", "report.11.html", "report.12.html"},
       std::vector<size_t>(12, 1)},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.perPage) + " per page");
    // The fixture's folder is shared by all cases, so it is emptied first; otherwise Files() would
    // also list pages of the previous case. remove_all is needed because "image" is a folder with
    // content.
    for (const auto& e : std::filesystem::directory_iterator(m_dir.Path())) std::filesystem::remove_all(e.path());
    Make(c.items);
    ASSERT_EQ(Save(c.perPage), 0);
    std::vector<std::string> want = c.pages;
    want.insert(want.end(), {"image", "report.css", "report.html"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Files(), want);
    const std::string index = ReadFileBytes(Index());
    const std::string trailer = "<!--saveas cpage=\"" + std::to_string(c.pages.size()) + "\"-->\n";
    // The trailer has to be the very end of the index, not merely somewhere in it. The size test
    // comes first so that the subtraction cannot wrap around on a short index.
    EXPECT_TRUE(index.size() > trailer.size() && index.compare(index.size() - trailer.size(), trailer.size(), trailer) == 0)
        << index.substr(index.size() > 80 ? index.size() - 80 : 0);
    HtmlPage ip = ParseHtml(index);
    EXPECT_TRUE(ip.ok()) << (ip.errors.empty() ? "" : ip.errors[0]);
    ASSERT_EQ(ip.Named("iframe").size(), 1u);
    // The index opens on the first page under its padded name, for example report.01.html in the
    // 12-page case.
    EXPECT_EQ(ip.Named("iframe")[0]->attrs.at("src"), c.pages[0]);
    // Number expected in the first row of the next page. With 250 items at 100 per page it takes
    // the values 1, 101 and 201.
    uint64_t number = 1;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      const std::string page = ReadFileBytes(m_dir.File(c.pages[i]));
      HtmlPage pp = ParseHtml(page);
      EXPECT_TRUE(pp.ok()) << c.pages[i] << ": " << (pp.errors.empty() ? "" : pp.errors[0]);
      EXPECT_EQ(ItemRows(page), c.rows[i]) << c.pages[i];
      // The first cell numbers the items over all pages.
      if (c.rows[i]) {
        EXPECT_NE(page.find("\n<tr>\n<td>" + std::to_string(number) + "</td>"), std::string::npos);
      }
      number += c.rows[i];
      // The closing tag is part of the searched text, so that "Page 1 of 1" does not also match
      // "Page 1 of 12".
      const std::string nav = "Page " + std::to_string(i + 1) + " of " + std::to_string(c.pages.size()) + "</td>";
      EXPECT_NE(page.find(nav), std::string::npos) << c.pages[i];
      EXPECT_EQ(page.find("(no rows)") != std::string::npos, c.items == 0);
    }
  }
}

TEST_F(SaveAsHtmlTreeTest, NavigationGroupsPagesByTen) {
  Make(0);
  tagSaveAsHTML p(m_dir.File("report.html"));
  std::ostringstream os;
  // The page argument counts from 0, so 13 is page 14, which lies in the group 11 to 20. The count
  // of 25 makes the linked file names two digits wide.
  m_owner->SaveAsHTMLWritetPageNav(os, p, 13, 25);
  // The bar is only a fragment; it is wrapped into a whole document so that the parser has nothing
  // to report about the surroundings.
  HtmlPage nav = ParseHtml("<!DOCTYPE html><html><body>" + os.str() + "</body></html>");
  ASSERT_TRUE(nav.ok()) << nav.errors[0];
  std::vector<std::string> cells;
  for (const HtmlElement* td : nav.Named("td")) {
    // An element's text includes that of its descendants, so a cell wrapped around a nested table
    // would repeat the inner cells. The limit of 16 characters and the newline test leave out such
    // wrappers and keep the short button and number cells.
    if (td->text.find("Page 14") != std::string::npos && td->attrs.count("class")) cells.push_back(td->text);
    else if (td->text.size() < 16 && !td->text.empty() && td->text.find('\n') == std::string::npos) cells.push_back(td->text);
  }
  std::vector<std::string> links;
  for (const HtmlElement* a : nav.Named("a")) links.push_back(a->text + "=" + a->attrs.at("href"));
  EXPECT_EQ(cells, (std::vector<std::string>{"<Previous", "<<", "11", "12", "13", "14", "15", "16", "17", "18", "19",
                                             "20", ">>", "Next>", "Page 14 of 25"}));
  // Page 14 is among the cells but not among the links, since it is the current page. The arrows
  // lead to pages 1 and 21, outside the group shown.
  EXPECT_EQ(links, (std::vector<std::string>{"<Previous=report.13.html", "<<=report.01.html", "11=report.11.html",
                                             "12=report.12.html", "13=report.13.html", "15=report.15.html",
                                             "16=report.16.html", "17=report.17.html", "18=report.18.html",
                                             "19=report.19.html", "20=report.20.html", ">>=report.21.html",
                                             "Next>=report.15.html"}));
  // One page: no numbers and no links.
  std::ostringstream one;
  m_owner->SaveAsHTMLWritetPageNav(one, p, 0, 1);
  EXPECT_EQ(one.str().find("<a "), std::string::npos);
  EXPECT_NE(one.str().find(">Page 1 of 1</td>"), std::string::npos);
}

TEST_F(SaveAsHtmlTreeTest, TheNextRunDeletesThePagesTheTrailerNames) {
  // A run of 120 pages, then one of 8: the first run's three-digit pages go,
  // files not named as this report's pages stay.
  Make(120);
  // Writes report.001.html to report.120.html and a trailer holding 120, which is all the next run
  // has to find those names by.
  ASSERT_EQ(Save(1), 0);
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("report.001.html")));
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("report.120.html")));
  // One number past the trailer's count, another base name, and a page part that is not a number:
  // none of the three may be deleted.
  m_dir.Write("report.121.html", "x");
  m_dir.Write("other.001.html", "x");
  m_dir.Write("report.abc.html", "x");
  Make(8);
  ASSERT_EQ(Save(1), 0);
  std::vector<std::string> want = {"image", "other.001.html", "report.121.html", "report.abc.html", "report.css",
                                   "report.html"};
  for (int i = 1; i <= 8; ++i) want.push_back("report." + std::to_string(i) + ".html");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Files(), want);
}

TEST_F(SaveAsHtmlTreeTest, OnlyAPlainBoundedPageCountInTheTrailerDeletesPages) {
  struct TrailerCase {
    const char* cpage;
    bool deletes;  // report.7.html, a page of a 7-page run
  };
  // "07" is read as 7. A leading blank, a sign, a trailing letter, a hex prefix or a path makes
  // the count unusable, and 99999999 is all digits but too large; in those cases the old page
  // stays.
  const TrailerCase cases[] = {{"7", true},          {"07", true},   {"7x", false}, {" 7", false},
                               {"-7", false},        {"0x7", false}, {"", false},   {"99999999", false},
                               {"../../7", false}};
  for (const TrailerCase& c : cases) {
    SCOPED_TRACE(c.cpage);
    // Makes the handmade index long enough to be read: with the count "7" it has 30 bytes without
    // the padding and 150 with it.
    const std::string pad(120, ' ');
    m_dir.Write("report.html", "<html>" + pad + "<!--saveas cpage=\"" + std::string(c.cpage) + "\"-->\n");
    m_dir.Write("report.7.html", "old page");
    // One item needs only report.1.html, so the run itself never writes report.7.html, and its
    // absence afterwards can only come from the trailer.
    Make(1);
    ASSERT_EQ(Save(20), 0);
    EXPECT_EQ(std::filesystem::exists(m_dir.File("report.7.html")), !c.deletes);
  }
  // A file shorter than 100 bytes is not read.
  m_dir.Write("report.html", "<!--saveas cpage=\"7\"-->\n");
  m_dir.Write("report.7.html", "old page");
  ASSERT_EQ(Save(20), 0);
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("report.7.html")));
}

TEST_F(SaveAsHtmlTreeTest, TheSheetDefinesExactlyTheColourClassesThePagesUseAndEachPictureIsAGif) {
  Make(30);
  // The two flags produce the dotted bottom and right borders that are looked for in the sheet
  // below. 30 items at 10 per page give three pages to collect classes from.
  ASSERT_EQ(Save(10, tagSaveAsHTML::LINE_HORZ | tagSaveAsHTML::LINE_VERT), 0);
  std::set<std::string> used;
  std::set<std::string> images;
  for (const std::string& f : Files()) {
    // Skips the sheet and the picture folder. The size test keeps size() - 5 from wrapping around
    // on a short name.
    if (f.size() < 5 || f.compare(f.size() - 5, 5, ".html") != 0) continue;
    HtmlPage page = ParseHtml(ReadFileBytes(m_dir.File(f)));
    for (const std::string& c : page.Classes())
      if (std::regex_match(c, std::regex("[cb][0-9]+"))) used.insert(c);
    for (const HtmlElement* img : page.Named("img")) images.insert(img->attrs.at("src"));
  }
  const std::string css = ReadFileBytes(m_dir.File("report.css"));
  std::set<std::string> defined;
  std::smatch m;
  // Each search resumes where the last match ended. The match holds iterators into css, so css
  // must be a named string that outlives the loop. A rule starting with ".c0 {" on its own line
  // yields "c0".
  for (auto it = css.cbegin(); std::regex_search(it, css.cend(), m, std::regex(R"(\n\.([cb][0-9]+) \{)")); it = m[0].second)
    defined.insert(m[1]);
  // Equality works both ways: a class used without a rule fails, and so does a rule that no page
  // uses.
  EXPECT_EQ(defined, used);
  EXPECT_EQ(used, (std::set<std::string>{"c0", "b0"}));
  EXPECT_NE(css.find("td {\n\theight:1em;\n\tpadding-left:0.25em;\n\tpadding-right:0.25em;\n\twhite-space: nowrap;\n"
                     "\tborder-bottom: thin dotted background;\n}"),
            std::string::npos);
  EXPECT_NE(css.find("table.main td {\n\tborder-right: thin dotted background;\n}"), std::string::npos);
  // Every picture a page or the sheet names is there once, and decodes.
  for (const char* ph : {"image/16773.gif", "image/16758.gif"}) {
    // The placeholder pictures are named by the sheet and not by an img element, so they are added
    // to the set by hand.
    EXPECT_NE(css.find(std::string("url(") + ph + ")"), std::string::npos);
    images.insert(ph);
  }
  std::set<std::string> onDisk;
  for (const auto& e : std::filesystem::directory_iterator(m_dir.File("image")))
    onDisk.insert("image/" + e.path().filename().string());
  // Compared as sets, so a picture on disk that nothing names fails the test just as a missing one
  // does.
  EXPECT_EQ(onDisk, images);
  for (const std::string& img : images) {
    GifInfo g = ReadGif(ReadFileBytes(m_dir.File(img)));
    EXPECT_EQ(g.error, "") << img;
    EXPECT_GT(g.width, 0);
  }
  // The blank item picture is all mask colour: transparent.
  EXPECT_TRUE(ReadGif(ReadFileBytes(m_dir.File("image/8003.gif"))).transparent);
}

TEST_F(SaveAsHtmlTreeTest, AnIndexThatCannotBeOpenedFailsAndWritesNothing) {
  Make(3);
  tlytest::HubCapture hub;
  // The parent folder does not exist. The empty listing below shows that the run creates neither
  // that folder nor the sheet or pictures before the index is open.
  const std::string file = m_dir.File("missing/report.html");
  tagSaveAsHTML p(file);
  EXPECT_EQ(m_owner->SaveAsHTML(file, p), -1);
  EXPECT_EQ(Files(), std::vector<std::string>{});
  EXPECT_NE(hub->Dump().find("Error opening " + file + " for writing"), std::string::npos) << hub->Dump();
}

TEST_F(SaveAsHtmlTreeTest, ABusyOwnerRefusesAndAStopEndsThePageWithTheCanceledNote) {
  Make(40);
  // The mutex guards both flags: the worker sets inside, the test sets go. They hold the worker in
  // the middle of a row while the second save is tried.
  std::mutex m;
  std::condition_variable cv;
  bool inside = false, go = false;
  m_tree->m_onCell = [&](uint64_t item, uint32_t col) {
    // Acts once, on the first cell of item 5; other cells pass straight through.
    if (item != 5 || col) return;
    std::unique_lock g(m);
    inside = true;
    cv.notify_all();
    cv.wait(g, [&] { return go; });
    // A stop arrives while the row is written.
    CQVThread::GetWorkerThread()->SignalStop();
  };
  tagSaveAsHTML p(Index());
  p.m_nRowsPerPage = 20;
  ASSERT_EQ(m_owner->SaveAsHTMLThread(Index(), p), 0);
  {
    std::unique_lock g(m);
    // Only once the worker is known to be inside its row is the second save certain to find the
    // owner busy.
    cv.wait(g, [&] { return inside; });
  }
  EXPECT_EQ(m_owner->SaveAsHTMLThread(m_dir.File("other.html"), p), 1);
  {
    std::lock_guard g(m);
    // Set under the mutex, so the worker cannot check the flag and then fall asleep after the
    // notification has passed.
    go = true;
  }
  cv.notify_all();
  // Waits for the worker to end; the result, files and log are read only after this.
  m_owner->StopSaveAsWait(false);
  EXPECT_EQ(m_owner->m_nResult, 4096);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("other.html")));
  const std::string index = ReadFileBytes(Index());
  EXPECT_NE(index.find("\">Task was canceled by user</div>"), std::string::npos);
  const std::string page = ReadFileBytes(m_dir.File("report.1.html"));
  // Items 0 to 5: the row in which the stop arrived is still completed, and the remaining 14 of
  // the page's 20 are not written.
  EXPECT_EQ(ItemRows(page), 6u);
  EXPECT_NE(page.find("\">Canceled</p>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("report.2.html")));
  EXPECT_NE(m_tree->m_log.Dump().find("Save as html task was canceled by user."), std::string::npos)
      << m_tree->m_log.Dump();
}

}  // namespace

namespace {

TEST(SaveAsHtmlTextTest, TextIsEscapedWholeAndMalformedBytesAreReplaced) {
  struct EscapeCase {
    std::string in, out;
  };
  const std::string big(40000, 'a');  // beyond 32,768 bytes
  // Input is text, not markup, so "&amp;" is escaped again. Each malformed byte becomes its own
  // U+FFFD: the three bytes of a surrogate give three. The split literal keeps the hex escape from
  // swallowing the "b", and the explicit length keeps the NUL inside the string.
  const EscapeCase cases[] = {
      {"plain", "plain"},
      {"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
      {"&amp;", "&amp;amp;"},
      {"Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},           // not UTF-8
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // an overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
      {std::string("x\0y", 3), "x\xEF\xBF\xBDy"},
      {"tab\tline\n", "tab\tline\n"},
      // A CR, alone or before LF, and other control characters stay what
      // they are to a parser.
      {"a\r\nb\rc", "a&#13;\nb&#13;c"},
      {"\x01\x1F\x7F", "&#1;&#31;\x7F"},
      {big + "<", big + "&lt;"},
  };
  for (const EscapeCase& c : cases) {
    std::string t = c.in;
    // Only the first 40 bytes are printed, so that the 40,000-byte case does not flood a failure
    // message.
    EXPECT_EQ(IOstrelSaveAsHTML::NormalizeHTMLText(t), c.out) << c.in.substr(0, 40);
  }
}

}  // namespace
