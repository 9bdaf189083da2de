// Copy and save as from a comparison view over the sample's tables (SampleA
// against SampleB on SQLite, the repository on SQLite): rows copied as CSV,
// JSON, XML and SQL inserts read as the golden texts say (non-ASCII names,
// NULLs, timestamps); the options' rules; file names made of outside names;
// which saved files the desktop may open.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "qvcom/base/qvencoding.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcomu/helpers/saveparams.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/cmpsaveas.h"

namespace {

using S = COstrelCmpViewSaveAs;

// The view as save and copy as see it, over the real comparison's writers.
class SaveHost : public IOstrelCmpSaveHost {
 public:
  // Keeps a reference to the comparison and builds both writers over it, so the comparison must
  // outlive the host.
  explicit SaveHost(COstrelCmpDyn& cmp)
      : m_cmp(cmp), m_owner(cmp), m_sql(cmp, SAVEUPDATES_SQL(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC)) {}
  COstrelCmpBase* GetCmpBase() override { return &m_cmp; }
  // Ignores the request and answers with m_nSide, so a test can switch one host from side 0 to
  // side 1 between copies.
  int GetRequestSide(const tagSaveAsTextParam&) override { return m_nSide; }
  // The row numbers passed in are already positions in the comparison, as Rows() makes them, so
  // they go straight to its lookup without a view's own sorting or filtering in between.
  uint64_t GetItemID(int, int row) override { return m_cmp.GetItemID(uint64_t(row)); }
  // View columns and result set columns are numbered alike here, so column lists in the tests can
  // be read as table columns.
  int32_t GetResultSetCol(int, int col) override { return col; }
  // One object serves as text, JSON and XML writer; SQL has a writer of its own.
  IOstrelSaveAsText* GetTextWriter() override { return &m_owner; }
  IOstrelSaveAsJSON* GetJSONWriter() override { return &m_owner; }
  IOstrelSaveAsXML* GetXMLWriter() override { return &m_owner; }
  IOstrelSaveAsSQL* GetSQLWriter() override { return &m_sql; }
  const DBMSTYPE& GetDBMSType(int side) override { return m_cmp.GetDBMSType(side); }
  bool IsSchemaUsableInDML(int) override { return false; }
  bool CanQuoteIdentifiers(int) override { return true; }
  std::string GetSQLTableName(int side) override { return m_cmp.GetResultSet(side)->GetSQLTableName(); }
  // Counts the calls, so that a test can prove a format did not ask. The answer is column 0, which
  // is id in the tables used here.
  std::vector<uint32_t> GetWhereClauseCols(int) override {
    ++m_nWhereAsked;
    return {0};
  }
  // Only counts, which lets the tests tell a save, which clears the log, from a copy, which does
  // not.
  void ClearLogTask() override { ++m_nCleared; }
  // Keeps the text in the host, so the tests neither need nor change a desktop clipboard.
  void CopyToClipboard(const std::string& text) override { m_strClipboard = text; }

  COstrelCmpDyn& m_cmp;
  COstrelCmpSaveAs<TDOstrelCmpDyn> m_owner;
  COstrelCmpSaveUpdatesAs m_sql;
  // The side that requests read from, 0 or 1; side 0 until a test changes it.
  int m_nSide = 0;
  int m_nWhereAsked = 0;
  int m_nCleared = 0;
  std::string m_strClipboard;
};

class CmpSaveAsTest : public samplecmp::SampleCmpTest {
 protected:
  void SetUp() override {
    SampleCmpTest::SetUp();
    // Blanks the stored encoding before a test starts, so that a code saved by another test, such
    // as the UTF-16 one, can't decide the bytes written here.
    COstrelOption::Get().SaveOption(RE_SAVEAS_ENCODING, std::string());
  }
  // Copies the rows of the side in the format; the clipboard's text.
  std::string Copy(SaveHost& host, std::vector<int> rows, int cols, const SAVEAS_FORMAT& format) {
    // Takes the first cols columns in table order, so 4 covers the whole customer table and 7 the
    // whole orders table.
    std::vector<int> columns;
    for (int c = 0; c < cols; ++c) columns.push_back(c);
    // The empty file name makes this a copy; the encoding test passes a path in the same place to
    // get a file.
    tagSaveAsTextParam request(std::move(rows), columns, "", format, true, nullptr);
    // A marker no format produces: if the clipboard is never written, the comparison fails instead
    // of matching the text of an earlier copy.
    host.m_strClipboard = "<nothing>";
    EXPECT_GE(S::SaveOrCopyTextAs(host, request), 0);
    // The creation time changes from run to run, so it is replaced by a fixed word. The pattern
    // runs up to the carriage return, which also takes any padding after the time but leaves the
    // line end in place.
    return std::regex_replace(host.m_strClipboard, std::regex("-- Created on:         [^\r]*"),
                              "-- Created on:         <now>");
  }
  // Turns id values into row positions through ItemOf, so the tests name rows by key and don't
  // depend on the order in which the comparison holds them.
  std::vector<int> Rows(std::initializer_list<int64_t> ids) {
    std::vector<int> rows;
    for (int64_t id : ids) rows.push_back(int(ItemOf(id)));
    return rows;
  }
};

TEST_F(CmpSaveAsTest, CustomerRowsCopiedInEveryFormatMatchTheGoldenTexts) {
  Compare(samplecmp::Pair::Sqlite, "customer");
  // A fatal failure inside Compare ends only Compare itself. Without this check the test would go
  // on and dereference m_cmp after a failed setup.
  ASSERT_FALSE(HasFatalFailure());
  SaveHost host(*m_cmp);
  const std::vector<int> rows = Rows({2, 3, 4});
  // A NULL becomes an empty field: row 3 ends in a comma for its email, and row 4 has two commas
  // in a row for its city. Lines are joined by CR LF, with none after the last.
  EXPECT_EQ(Copy(host, rows, 4, SAVEAS_FORMAT::CSV),
            "2,Jürgen Müller,Köln,juergen@example.org\r\n"
            "3,Zoë Ōsaka,東京,\r\n"
            "4,Grace Hopper,,grace@example.org");
  // Several rows form an array, and NULL is written as a bare null, so it stays distinct from an
  // empty string. The number is not quoted.
  EXPECT_EQ(Copy(host, rows, 4, SAVEAS_FORMAT::JSON),
            "[{\"id\": 2,\r\n  \"name\": \"Jürgen Müller\",\r\n  \"city\": \"Köln\",\r\n  \"email\": \"juergen@example.org\"},\r\n"
            " {\"id\": 3,\r\n  \"name\": \"Zoë Ōsaka\",\r\n  \"city\": \"東京\",\r\n  \"email\": null},\r\n"
            " {\"id\": 4,\r\n  \"name\": \"Grace Hopper\",\r\n  \"city\": null,\r\n  \"email\": \"grace@example.org\"}]");
  // A NULL column keeps its element as an empty tag such as <city/>, so the rows have the same set
  // of elements.
  EXPECT_EQ(Copy(host, rows, 4, SAVEAS_FORMAT::XML),
            "<rows>\r\n"
            "  <row>\r\n    <id>2</id>\r\n    <name>Jürgen Müller</name>\r\n    <city>Köln</city>\r\n"
            "    <email>juergen@example.org</email>\r\n  </row>\r\n"
            "  <row>\r\n    <id>3</id>\r\n    <name>Zoë Ōsaka</name>\r\n    <city>東京</city>\r\n    <email/>\r\n"
            "  </row>\r\n"
            "  <row>\r\n    <id>4</id>\r\n    <name>Grace Hopper</name>\r\n    <city/>\r\n"
            "    <email>grace@example.org</email>\r\n  </row>\r\n"
            "</rows>");
  // The header counts the statements, here 3, and its lines are padded with blanks, so a change in
  // padding breaks this text. Text values are quoted while the id and NULL are not.
  EXPECT_EQ(Copy(host, rows, 4, SAVEAS_FORMAT::SQLInsert),
            "-- -----------------------------------------------------------------------------\r\n"
            "-- Database Name:                                                            \r\n"
            "-- Table:              customer                                              \r\n"
            "-- Start of Insert statements (3)                                            \r\n"
            "-- Created on:         <now>\r\n"
            "-- -----------------------------------------------------------------------------\r\n\r\n"
            "insert into customer\r\n(id,\r\nname,\r\ncity,\r\nemail)\r\nvalues\r\n(2,\r\n'Jürgen Müller',\r\n'Köln',\r\n'juergen@example.org');\r\n\r\n"
            "insert into customer\r\n(id,\r\nname,\r\ncity,\r\nemail)\r\nvalues\r\n(3,\r\n'Zoë Ōsaka',\r\n'東京',\r\nNULL);\r\n\r\n"
            "insert into customer\r\n(id,\r\nname,\r\ncity,\r\nemail)\r\nvalues\r\n(4,\r\n'Grace Hopper',\r\nNULL,\r\n'grace@example.org');");
  EXPECT_EQ(host.m_nCleared, 0) << "a copy leaves the task log alone";
  EXPECT_EQ(host.m_nWhereAsked, 0) << "inserts need no where-clause columns";

  // Row 3 has an email on side 1 and NULL on side 0, so the text shows which side was really read.
  host.m_nSide = 1;
  EXPECT_EQ(Copy(host, Rows({3}), 4, SAVEAS_FORMAT::CSV), "3,Zoë Ōsaka,東京,zoe@example.org");
}

// The same rows on PostgreSQL (side 0) against MariaDB (side 1).
class CmpSaveAsServersTest : public CmpSaveAsTest {};

TEST_F(CmpSaveAsServersTest, PostgreSqlAndMariaDbRowsCopyAsTheSameTexts) {
  Compare(samplecmp::Pair::PgMaria, "customer");
  // A skip or fatal failure in Compare returns only from Compare, so the test has to leave by
  // itself before it uses m_cmp.
  if (IsSkipped() || HasFatalFailure()) return;
  SaveHost host(*m_cmp);
  // The expected text is the one the SQLite test uses for the same ids, so a difference between
  // the databases in names or NULLs would show here.
  EXPECT_EQ(Copy(host, Rows({2, 3, 4}), 4, SAVEAS_FORMAT::CSV),
            "2,Jürgen Müller,Köln,juergen@example.org\r\n"
            "3,Zoë Ōsaka,東京,\r\n"
            "4,Grace Hopper,,grace@example.org");
  host.m_nSide = 1;
  // A single row is written as a bare object without the array brackets, and its members are
  // indented by one blank instead of two.
  EXPECT_EQ(Copy(host, Rows({3}), 4, SAVEAS_FORMAT::JSON),
            "{\"id\": 3,\r\n \"name\": \"Zoë Ōsaka\",\r\n \"city\": \"東京\",\r\n \"email\": \"zoe@example.org\"}");
}

TEST_F(CmpSaveAsServersTest, PostgreSqlTimestampsCopyAsSqlLiterals) {
  Compare(samplecmp::Pair::PgMaria, "orders");
  if (IsSkipped() || HasFatalFailure()) return;
  SaveHost host(*m_cmp);
  // A numeric keeps its scale; the timestamp its microseconds in text, none in SQL.
  EXPECT_EQ(Copy(host, Rows({2}), 7, SAVEAS_FORMAT::CSV), "2,2,2,1,3.20,2026-03-01 10:30:00.000000,ohne Zucker");
  // The table name comes from the fixture, so the header line is built from it. The name is padded
  // to 54 characters, as "customer" is with 46 blanks in the other golden text; the max keeps a
  // longer name from being cut.
  std::string table = m_table[0];
  table.resize(std::max<size_t>(table.size(), 54), ' ');
  // The numeric 3.20 is written with both decimals and without quotes, while the timestamp is a
  // quoted literal.
  EXPECT_EQ(Copy(host, Rows({2}), 7, SAVEAS_FORMAT::SQLInsert),
            "-- -----------------------------------------------------------------------------\r\n"
            "-- Database Name:                                                            \r\n"
            "-- Table:              " + table + "\r\n"
            "-- Start of Insert statements (1)                                            \r\n"
            "-- Created on:         <now>\r\n"
            "-- -----------------------------------------------------------------------------\r\n\r\n"
            "insert into " + m_table[0] + "\r\n(id,\r\ncustomer_id,\r\nproduct_id,\r\nquantity,\r\namount,\r\nordered_at,\r\nnote)\r\n"
            "values\r\n(2,\r\n2,\r\n2,\r\n1,\r\n3.20,\r\n'2026-03-01 10:30:00',\r\n'ohne Zucker');");
}

TEST_F(CmpSaveAsTest, OrderRowsKeepTheirTimestamps) {
  Compare(samplecmp::Pair::Sqlite, "orders");
  ASSERT_FALSE(HasFatalFailure());
  SaveHost host(*m_cmp);
  // A float without a fraction keeps its point, so that it reads back as a float.
  EXPECT_EQ(Copy(host, Rows({1, 2}), 7, SAVEAS_FORMAT::CSV),
            "1,1,1,2,9.,2026-03-01 09:15:00.000000000,\r\n"
            "2,2,2,1,3.2,2026-03-01 10:30:00.000000000,ohne Zucker");
  // JSON keeps the nine digits too; the timestamp is a quoted string, while the ids and the amount
  // stay numbers.
  EXPECT_EQ(Copy(host, Rows({2}), 7, SAVEAS_FORMAT::JSON),
            "{\"id\": 2,\r\n \"customer_id\": 2,\r\n \"product_id\": 2,\r\n \"quantity\": 1,\r\n \"amount\": 3.2,\r\n"
            " \"ordered_at\": \"2026-03-01 10:30:00.000000000\",\r\n \"note\": \"ohne Zucker\"}");
  // SQL output trims the fraction's zeros ("RTrimZero" is on by default).
  EXPECT_EQ(Copy(host, Rows({2}), 7, SAVEAS_FORMAT::SQLInsert),
            "-- -----------------------------------------------------------------------------\r\n"
            "-- Database Name:                                                            \r\n"
            "-- Table:              orders                                                \r\n"
            "-- Start of Insert statements (1)                                            \r\n"
            "-- Created on:         <now>\r\n"
            "-- -----------------------------------------------------------------------------\r\n\r\n"
            "insert into orders\r\n(id,\r\ncustomer_id,\r\nproduct_id,\r\nquantity,\r\namount,\r\nordered_at,\r\nnote)\r\n"
            "values\r\n(2,\r\n2,\r\n2,\r\n1,\r\n3.2,\r\n'2026-03-01 10:30:00',\r\n'ohne Zucker');");
}

// Reads in binary mode, so byte order marks and CR LF arrive unchanged. A file that can't be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(CmpSaveAsTest, AFileIsWrittenInTheStoredEncodingAndAnUnknownOneIsUtf8) {
  Compare(samplecmp::Pair::Sqlite, "customer");
  ASSERT_FALSE(HasFatalFailure());
  SaveHost host(*m_cmp);
  tlytest::TempDir dir;
  // The bom field also sorts the cases: an empty one stands for the codes that must end up as
  // plain UTF-8, whether blank, unknown or hostile text.
  struct Case {
    const char* code;
    std::string bom;
  } cases[] = {{"", ""}, {"NOSUCH", ""}, {"'; drop table x", ""}, {ENCODING::UTF8WithBOM.GetCD(), "\xEF\xBB\xBF"},
               {ENCODING::UTF16LE.GetCD(), "\xFF\xFE"}};
  int n = 0;
  for (const Case& c : cases) {
    // Addresses are compared, so a blank or unknown code must give the ENCODING::UTF8 object
    // itself and not an equal copy.
    EXPECT_EQ(&S::GetEncoding(c.code), c.bom.empty() ? &ENCODING::UTF8 : &S::GetEncoding(c.code)) << c.code;
    COstrelOption::Get().SaveOption(RE_SAVEAS_ENCODING, std::string(c.code));
    // The counter gives each case a file of its own, so one encoding's bytes can't be taken for
    // another's.
    const std::string file = dir.File("rows" + std::to_string(n++) + ".csv");
    // The path makes this a save. Columns 0 and 1 are id and name, which gives the short line
    // "3,Zoë Ōsaka" with characters outside ASCII.
    tagSaveAsTextParam request(Rows({3}), {0, 1}, file, SAVEAS_FORMAT::CSV, true, nullptr);
    // The host is shared by the cases, so the count before the call is kept and one more is
    // expected after it.
    const int cleared = host.m_nCleared;
    ASSERT_EQ(S::SaveOrCopyTextAs(host, request), 0) << c.code;
    EXPECT_EQ(host.m_nCleared, cleared + 1) << "a save clears the task log";
    // Waits for the writer to finish before the file is read; otherwise the bytes could be
    // incomplete.
    host.m_owner.StopSaveAsWait(false);
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes.substr(0, c.bom.size()), c.bom) << c.code;
    // Without a mark the whole file must match, which would also catch a mark that should not be
    // there. The other two cases are judged by their first bytes.
    if (c.bom.empty()) EXPECT_EQ(bytes, "3,Zoë Ōsaka") << c.code;
  }
}

// The body of the first style rule with the selector.
std::string Rule(const std::string& css, const std::string& selector) {
  // Cuts from the selector up to the next closing brace, so a border set by a later rule is not
  // counted for this one.
  const size_t at = css.find(selector);
  if (at == std::string::npos) return "<no rule>";
  return css.substr(at, css.find('}', at) - at);
}

TEST_F(CmpSaveAsTest, TheComparisonIsSavedAsHtmlWithTheStoredLineAndDetailFlags) {
  Compare(samplecmp::Pair::Sqlite, "customer");
  ASSERT_FALSE(HasFatalFailure());
  SaveHost host(*m_cmp);
  tlytest::TempDir dir;
  struct Case {
    int32_t horz, vert;
    bool sparse;
    uint32_t flags;
  } cases[] = {{0, 0, false, 0}, {0, 1, false, 1}, {1, 0, false, 2}, {0, 0, true, 4}, {1, 1, true, 7}};
  COstrelOption& o = COstrelOption::Get();
  for (const Case& c : cases) {
    // LINE[0] holds the horizontal lines and LINE[1] the vertical ones, while the bits run the
    // other way round: 2 for horizontal, 1 for vertical.
    o.SaveOption(OPTIONGROUP::SaveAsHTML, OPTIONGROUP_SaveAsHTML::LINE[0], c.horz);
    o.SaveOption(OPTIONGROUP::SaveAsHTML, OPTIONGROUP_SaveAsHTML::LINE[1], c.vert);
    o.SetSaveAsHTMLSparseDataDetail(c.sparse);
    // GetHTMLFlags takes no arguments and reads the stored options, so the three stores above have
    // to come first.
    EXPECT_EQ(S::GetHTMLFlags(), c.flags);
    const std::string file = dir.File("cmp" + std::to_string(c.flags) + ".html");
    tagSaveAsHTML p = S::MakeSaveAsHTML(file);
    EXPECT_EQ(p.m_nFlags, c.flags);
    ASSERT_EQ(host.m_owner.SaveAsHTML(file, p), 0) << c.flags;
    // The text is collected from every file whose name starts with this case's name, so it doesn't
    // matter how many files the save makes. The flags are single digits, so "cmp1" can't pick up
    // the files of another case.
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      if (e.path().filename().string().rfind("cmp" + std::to_string(c.flags), 0) == 0) all += ReadFile(e.path());
    EXPECT_NE(all.find("Jürgen Müller"), std::string::npos) << c.flags;
    // Bit 2 shows as a bottom border in the general cell rule. The line break before "td {" keeps
    // the search from stopping at "table.main td {", where a blank comes before it.
    EXPECT_EQ(Rule(all, "\ntd {").find(IOstrelSaveAsHTML::CSS_BORDER_BOTTOM) != std::string::npos, (c.flags & 2) != 0)
        << c.flags;
    // Bit 1 shows as a right border, in the rule for the main table's cells.
    EXPECT_EQ(Rule(all, "table.main td {").find(IOstrelSaveAsHTML::CSS_BORDER_RIGHT) != std::string::npos,
              (c.flags & 1) != 0)
        << c.flags;
  }
}

TEST_F(CmpSaveAsTest, TheChosenFolderIsRemembered) {
  // Takes the path of a file and keeps its folder without the file name. The second call replaces
  // the first folder.
  COstrelCmpViewSaveAs::RememberFolder("/home/u/reports/cmp.html");
  EXPECT_EQ(COstrelCmpViewSaveAs::GetFolder(), "/home/u/reports");
  COstrelCmpViewSaveAs::RememberFolder("/tmp/other/x.html");
  EXPECT_EQ(COstrelCmpViewSaveAs::GetFolder(), "/tmp/other");
}

TEST(CmpSaveAsRulesTest, DefaultFileNamesOfOutsideNamesAreSafe) {
  // Separators and reserved characters become one underscore apiece, so the six after z in "x:y*z"
  // stay six. Dots are kept inside a name but replaced where they are all of it, as in "..". A
  // leading dash is replaced, since a program could read it as an option, but only the first:
  // "--help" gives "_-help". Letters outside ASCII stay, and an empty name becomes "_".
  struct Case {
    const char *name, *file;
  } cases[] = {
      {"customer", "customer"},
      {"Left - customer vs Right", "Left - customer vs Right"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"a/b", "a_b"},
      {".", "_"},
      {"..", "__"},
      {"", "_"},
      {"-rf", "_rf"},
      {"--help", "_-help"},
      {"x:y*z?\"<>|\\", "x_y_z______"},
      {"tab\there", "tab_here"},
      {"Größe 東京", "Größe 東京"},
  };
  for (const Case& c : cases) EXPECT_EQ(COstrelCmpViewSaveAs::MakeFileName(c.name), c.file) << c.name;
}

TEST(CmpSaveAsRulesTest, OnlyDocumentsAreOpened) {
  tlytest::TempDir dir;
  const std::string doc = dir.File("value.txt");
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before it is checked.
  std::ofstream(doc) << "plain";
  const std::string exe = dir.File("value.sh");
  std::ofstream(exe) << "#!/bin/sh\necho hi\n";
  ::chmod(exe.c_str(), 0700);
  // This file gets no execute permission, so its refusal can't come from the file mode as the
  // script's might.
  const std::string desktop = dir.File("value.desktop");
  std::ofstream(desktop) << "[Desktop Entry]\nExec=sh\n";
  EXPECT_TRUE(COstrelCmpViewSaveAs::AllowOpenSavedFile(doc));
  EXPECT_FALSE(COstrelCmpViewSaveAs::AllowOpenSavedFile(exe));
  EXPECT_FALSE(COstrelCmpViewSaveAs::AllowOpenSavedFile(desktop));
  // This path and the next lead to no file made by the test; the answer is a plain false, so
  // callers need no check of their own.
  EXPECT_FALSE(COstrelCmpViewSaveAs::AllowOpenSavedFile("relative.txt"));
  EXPECT_FALSE(COstrelCmpViewSaveAs::AllowOpenSavedFile(dir.File("missing.txt")));
  std::vector<std::string> opened;
  // The files are filtered before the opener is called, and the result counts those opened. Of the
  // three paths only the document reaches the callable.
  EXPECT_EQ(COstrelCmpViewSaveAs::OpenSavedFiles({doc, exe, desktop}, [&](const std::string& f) {
              opened.push_back(f);
              return 0;
            }),
            1u);
  EXPECT_EQ(opened, std::vector<std::string>{doc});
}

TEST(CmpSaveAsRulesTest, WhereClauseColumnsAndTitles) {
  // Delete and update have to find existing rows, so they need the columns whatever the trim code
  // is. An insert needs them only when that code is the one for where-clause columns.
  EXPECT_TRUE(COstrelCmpViewSaveAs::NeedsWhereClauseCols(SAVEAS_FORMAT::SQLDelete, ""));
  EXPECT_TRUE(COstrelCmpViewSaveAs::NeedsWhereClauseCols(SAVEAS_FORMAT::SQLUpdate, ""));
  EXPECT_FALSE(COstrelCmpViewSaveAs::NeedsWhereClauseCols(SAVEAS_FORMAT::SQLInsert, ""));
  EXPECT_TRUE(COstrelCmpViewSaveAs::NeedsWhereClauseCols(SAVEAS_FORMAT::SQLInsert,
                                                         RTRIMSPACE::WhereClauseColumns.GetCD()));
  EXPECT_EQ(COstrelCmpViewSaveAs::GetSaveCmprsnAsTitle(false), "Save Comparison As");
  EXPECT_EQ(COstrelCmpViewSaveAs::GetSaveCmprsnAsTitle(true), "Save Settings As");
  // The tab separates the label from the shortcut text, and the ampersand marks the access key, so
  // both are part of what is checked.
  EXPECT_EQ(COstrelCmpViewSaveAs::GetSaveCmprsnAsText(false), "Save Co&mparison As...\tCtrl+K, Ctrl+M");
  EXPECT_EQ(COstrelCmpViewSaveAs::GetFlags(1, true), 36u);
  EXPECT_EQ(COstrelCmpViewSaveAs::GetFlags(0, false), 0u);
}

}  // namespace
