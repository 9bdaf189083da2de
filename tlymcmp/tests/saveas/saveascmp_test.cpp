// Save-as of a real comparison: a PostgreSQL table against a MariaDB one
// holding NULLs, empty strings, tabs, line ends, commas, quotes, backslashes,
// non-ASCII text, numerics, floats, timestamps and binary values, read back
// by standard parsers in every encoding.
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "tlymcmp/tests/saveas/saveasfixture.h"

using namespace saveastest;

namespace {

// One row per case: the key, the text column's SQL literal body (backslash
// escapes, read alike by PostgreSQL E'' strings and MariaDB), and the value
// it holds.
struct SaveTextCase {
  // Keys run 1 to 8 in table order, so key k is item k - 1; the tests index rows, items and this
  // table by that rule.
  int k;
  // Null only together with an empty value: SetUp tests value first and builds a string from the
  // literal only when there is one.
  const char* literal;
  Cell value;
};
// The order is fixed by the tests: index 2 holds the tab, 3 the CR and LF, 6 the non-ASCII text. A
// row added here also needs a change to the Items(8) calls, the line count and the JSON text.
const SaveTextCase kSaveTextCases[] = {
    {1, nullptr, std::nullopt},
    {2, "", ""},
    {3, "a\\tb", "a\tb"},
    {4, "l1\\r\\nl2", "l1\r\nl2"},
    {5, "x,y \"q\"", "x,y \"q\""},
    {6, "back\\\\slash", "back\\slash"},
    {7, "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
    {8, "lt < & > ''apos''", "lt < & > 'apos'"},
};

// Runs one comparison of the same keys on both sides, PostgreSQL as side 0 and MariaDB as side 1,
// for the tests to save from m_owner. Expected values come from Rendered or from kSaveTextCases.
class SaveAsCmpTest : public PgMariaCmpTest {
 protected:
  void SetUp() override {
    std::vector<std::string> values[2];
    for (const SaveTextCase& c : kSaveTextCases) {
      const bool empty = !c.value;
      // Gives row 1 a null, row 3 a negative fraction, row 4 all four decimals, and any other row
      // its key.
      const std::string n = c.k == 1 ? "null" : c.k == 3 ? "-0.5" : c.k == 4 ? "12345.6789" : std::to_string(c.k);
      const std::string f = c.k == 1 ? "null" : c.k == 3 ? "1.5" : "0";
      const std::string ts = c.k == 1 ? "null" : "'2024-01-02 03:04:05'";
      for (int s : {0, 1}) {
        // PostgreSQL reads backslash escapes only in an E'' string, while MariaDB reads them in a
        // plain one, so the same literal body gives the same text on both sides.
        std::string t = empty ? "null" : (s ? "'" : "E'") + std::string(c.literal) + "'";
        // Two spellings of the same two bytes, 00 and FF: a hex literal for MariaDB, the hex input
        // form of bytea for PostgreSQL.
        std::string b = c.k == 1 ? "null" : s ? "X'00FF'" : "'\\x00ff'";
        // The right side differs in n by one on every row but the first.
        std::string nn = s && c.k != 1 ? "(" + n + ") + 1" : n;
        // The values follow the column order given to Make below. The parentheses in nn keep the
        // sign with its number: row 3 becomes (-0.5) + 1, which is 0.5.
        values[s].push_back("(" + std::to_string(c.k) + ", " + t + ", " + nn + ", " + f + ", " + ts + ", " + b + ")");
      }
    }
    // The MariaDB text column names utf8mb4 because row 7 holds a character of four UTF-8 bytes,
    // which the three-byte character set can't store.
    ASSERT_TRUE(Make("k integer, t varchar(100), n numeric(12,4), f double precision, ts timestamp, b bytea",
                     "k integer, t varchar(100) character set utf8mb4, n decimal(12,4), f double, ts datetime, "
                     "b varbinary(16)",
                     values));
    // Each key must give one item although n differs between the sides; the item numbers used by
    // the tests depend on it.
    ASSERT_EQ(m_cmp->GetItemCountBase(), std::size(kSaveTextCases));
  }
  // Every value of a side as the owner renders it with the given flags.
  Rows Rendered(uint32_t side, uint32_t flags) {
    Rows rows;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      auto& row = rows.emplace_back();
      for (uint32_t c = 0; c < 6; ++c) {
        // A new GETTEXT for each value, so neither text nor a NULL state carries over from the
        // cell before. NULL becomes an empty Cell, kept apart from an empty string.
        GETTEXT gt(8192, flags);
        m_owner->GetSaveAsItemText(side, i, c, gt);
        row.push_back(gt.IsNULL() ? Cell() : Cell(SaveAsRenderedText(gt)));
      }
    }
    return rows;
  }
};

// Binary mode keeps CR LF pairs and UTF-16 bytes as they are on disk. A file that can't be opened
// reads as an empty string.
std::string ReadSavedFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The file's text as UTF-8, its byte-order mark checked and dropped.
std::string DecodedSaved(const std::string& bytes, const ENCODING& e) {
  // For an encoding without a mark, bom is empty, the compare matches and nothing is dropped. A
  // missing mark returns a text that can't equal the expected content, so the caller's check fails
  // and shows why.
  std::string bom(reinterpret_cast<const char*>(e.GetBOM()), e.GetBOMLen());
  if (bytes.compare(0, bom.size(), bom) != 0) return "<no byte-order mark>";
  std::string body = bytes.substr(bom.size());
  return e.IsWideChar() ? Utf16ToUtf8(body) : body;
}

struct SaveEncodingCase {
  const ENCODING* encoding;
  // The codec has to deal with the mark itself: Python's utf-8-sig drops it, and utf-16 takes the
  // byte order from it. The name is also part of the saved file's name.
  const char* codec;  // Python's name for it
};
const SaveEncodingCase kSaveEncodings[] = {
    {&ENCODING::UTF8, "utf-8"}, {&ENCODING::UTF8WithBOM, "utf-8-sig"}, {&ENCODING::UTF16LE, "utf-16"}};

TEST_F(SaveAsCmpTest, CsvOfEachSideReadsBackExactlyInEveryEncoding) {
  tlytest::TempDir dir;
  for (uint32_t side : {0u, 1u}) {
    Rows want = Rendered(side, IOstrelSaveAsText::CSV_FLAGS);
    // The text column renders as the database holds it.
    for (size_t i = 0; i < std::size(kSaveTextCases); ++i) EXPECT_EQ(want[i][1], kSaveTextCases[i].value) << i;
    // Starts the count afresh for each side, so the three information entries expected below are
    // one per encoding of this side.
    m_log.Clear();
    SAVEAS_TEXT copy(Items(8), Cols(6), SAVEAS_FORMAT::CSV, SAVEAS_ANC::SAAF_DO[side] | SAVEAS_ANC::FLAG_COPY_AS);
    const std::string copied = CopyAs<IOstrelSaveAsText>(*m_owner, copy);
    // Row 1 is its key and five empty fields, with no header line before it. Row 2 starts "2,,"
    // since its text is an empty string, written with no quotes, just like a NULL.
    EXPECT_EQ(copied.rfind("1,,,,,\r\n2,,", 0), 0u) << copied;
    EXPECT_EQ(m_log.Count(), 0u);  // a copy-as logs nothing
    for (const SaveEncodingCase& e : kSaveEncodings) {
      const std::string file = dir.File("side" + std::to_string(side) + e.codec + ".csv");
      SAVEAS_TEXT opts(Items(8), Cols(6), SAVEAS_FORMAT::CSV, SAVEAS_ANC::SAAF_DO[side]);
      opts.SetEncoding(*e.encoding);
      ASSERT_EQ(m_owner->IOstrelSaveAsText::SaveAsText(file, opts), 0);
      EXPECT_EQ(CheckCsv(file, e.codec, want), "OK") << side << " " << e.codec;
      // Once decoded, the file must equal the copied text, so encoding and mark are the only
      // differences between saving and copying.
      EXPECT_EQ(DecodedSaved(ReadSavedFile(file), *e.encoding), copied) << e.codec;
    }
    EXPECT_EQ(m_log.Count(LOGTYPE::INFORMATION), 3u) << m_log.Dump();
  }
}

TEST_F(SaveAsCmpTest, TextWithHeadersShowsTabsAndLineEndsAsMarks) {
  tlytest::HubCapture hub;
  SAVEAS_TEXT opts(Items(8), Cols(6), SAVEAS_FORMAT::TextWithHeaders);
  const std::string text = CopyAs<IOstrelSaveAsText>(*m_owner, opts);
  std::vector<std::string> lines;
  // Splits at CR LF and keeps what follows the last one as a line. Header and eight rows give 9
  // lines; a line end after the last row would add an empty tenth.
  for (size_t at = 0;;) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? end : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 9u) << text;
  EXPECT_EQ(lines[0], "k\tt\tn\tf\tts\tb");
  const Rows want = Rendered(0, IOstrelSaveAsText::TEXT_FLAGS);
  for (size_t i = 0; i < want.size(); ++i) {
    std::string joined;
    for (size_t c = 0; c < want[i].size(); ++c) joined += (c ? "\t" : "") + want[i][c].value_or("");
    EXPECT_EQ(lines[i + 1], joined);
  }
  EXPECT_EQ(lines[1], "1\t\t\t\t\t");
  EXPECT_EQ(*want[2][1], "a\xE2\x86\x92" "b");                        // tab: U+2192
  EXPECT_EQ(*want[3][1], "l1\xE2\x90\x8D\xE2\x90\x8Al2");              // CR, LF: U+240D, U+240A
  EXPECT_EQ(*want[6][1], *kSaveTextCases[6].value);                        // non-ASCII as it is
  // The checks in the loop run only if a warning was recorded; without this flag the test would
  // pass when there was none.
  bool warned = false;
  for (const auto& r : hub.Records())
    if (r.kind == "msg" && r.code == MSGTYPE::WARNING.GetCD()) {
      warned = true;
      // The counts add up over the rows of column t: the tab is from row 3, the CR and LF from row
      // 4.
      EXPECT_EQ(r.text,
                "Tab/line-end characters were found and replaced in saved text for column(s):\nt: 1 tab, 1 CR, 1 LF\n");
      EXPECT_EQ(r.caption, "Save as Text");
      EXPECT_EQ(r.routine, "SaveAsTabDelimited");
    }
  EXPECT_TRUE(warned) << hub.Dump();
}

TEST_F(SaveAsCmpTest, JsonOfTheMariaDbSideParsesWithNumbersAsNumbers) {
  const std::string want = R"([
    {"k": 1, "t": null, "n": null, "f": null, "ts": null, "b": null},
    {"k": 2, "t": "", "n": 3, "f": 0, "ts": "2024-01-02 03:04:05", "b": "0x00ff"},
    {"k": 3, "t": "a\tb", "n": 0.5, "f": 1.5, "ts": "2024-01-02 03:04:05", "b": "0x00ff"},
    {"k": 4, "t": "l1\r\nl2", "n": 12346.6789, "f": 0, "ts": "2024-01-02 03:04:05", "b": "0x00ff"},
    {"k": 5, "t": "x,y \"q\"", "n": 6, "f": 0, "ts": "2024-01-02 03:04:05", "b": "0x00ff"},
    {"k": 6, "t": "back\\slash", "n": 7, "f": 0, "ts": "2024-01-02 03:04:05", "b": "0x00ff"},
    {"k": 7, "t": "Gr\u00fc\u00dfe \u65e5\u672c \ud83d\ude00", "n": 8, "f": 0, "ts": "2024-01-02 03:04:05", "b": "0x00ff"},
    {"k": 8, "t": "lt < & > 'apos'", "n": 9, "f": 0, "ts": "2024-01-02 03:04:05", "b": "0x00ff"}])";
  tlytest::TempDir dir;
  for (const SaveEncodingCase& e : kSaveEncodings) {
    const std::string file = dir.File(std::string("side1") + e.codec + ".json");
    SAVEAS_JSON opts(Items(8), Cols(6), SAVEAS_ANC::SAAF_DO[1]);
    opts.SetEncoding(*e.encoding);
    ASSERT_EQ(m_owner->IOstrelSaveAsJSON::SaveAsText(file, opts), 0);
    EXPECT_EQ(CheckJson(file, e.codec, want), "OK") << e.codec;
  }
  // One item is an object of its own.
  SAVEAS_JSON one({2}, {0, 1}, SAVEAS_ANC::SAAF_DO[1]);
  // Item 2 is the row with key 3. No array brackets surround a single object, and its members are
  // separated by a comma, CR LF and a space.
  EXPECT_EQ(CopyAs<IOstrelSaveAsJSON>(*m_owner, one), "{\"k\": 3,\r\n \"t\": \"a\\tb\"}");
}

TEST_F(SaveAsCmpTest, XmlOfThePostgreSqlSideParsesWithOneElementPerColumn) {
  const Rows want = Rendered(0, IOstrelSaveAsXML::VALUE_FLAGS);
  const char* names[] = {"k", "t", "n", "f", "ts", "b"};
  tlytest::TempDir dir;
  for (const SaveEncodingCase& e : kSaveEncodings) {
    const std::string file = dir.File(std::string("side0") + e.codec + ".xml");
    SAVEAS_XML opts(Items(8), Cols(6));
    opts.SetEncoding(*e.encoding);
    ASSERT_EQ(m_owner->IOstrelSaveAsXML::SaveAsText(file, opts), 0);
    XmlRows got = ReadXml(ReadSavedFile(file));
    ASSERT_TRUE(got.ok) << e.codec << ": " << got.error;
    ASSERT_EQ(got.rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got.rows[i].size(), 6u);
      for (size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(got.rows[i][c].first, names[c]);
        // An element's text can't tell NULL from an empty string here, so both are expected as
        // empty.
        EXPECT_EQ(got.rows[i][c].second, want[i][c].value_or("")) << e.codec << " " << i << " " << c;
      }
    }
  }
  // An XML parser turns a literal CR LF into LF. As the parsed text matched want above, and want
  // is shown here to hold the CR, the file must carry it in an escaped form.
  EXPECT_EQ(want[3][1], kSaveTextCases[3].value);  // the CR survives the parser
}

TEST_F(SaveAsCmpTest, TwoSidesIntoOneOutputShareOneLimit) {
  tlytest::TempDir dir;
  const std::string file = dir.File("both.csv");
  {
    // The block closes the stream, so that all output is in the file before CheckCsv reads it.
    std::ofstream out(file, std::ios::binary);
    SAVEAS_TEXT left({0, 1, 2}, Cols(2), SAVEAS_FORMAT::CSV, SAVEAS_ANC::SAAF_DO[0]);
    SAVEAS_TEXT right({3, 4, 5, 6, 7}, Cols(2), SAVEAS_FORMAT::CSV, SAVEAS_ANC::SAAF_DO[1]);
    left.SetItemLimit(5);
    right.SetItemLimit(5);
    // Both options now count in one counter, which has to be joined before the first save. The
    // left side writes 3 rows, leaving 2 of the limit of 5 for the right, which therefore stops
    // after key 5.
    right.SetWrittenCounter(left.GetWrittenCounter());
    ASSERT_EQ(m_owner->IOstrelSaveAsText::SaveAsText(out, left), 0);
    ASSERT_EQ(m_owner->IOstrelSaveAsText::SaveAsText(out, right), 0);
    EXPECT_EQ(left.GetWrittenCount(), 5u);
  }
  Rows want;
  // Only k and t are saved, and these are equal on both sides, so one table serves for rows from
  // either; n would differ.
  for (int k = 1; k <= 5; ++k) want.push_back({std::to_string(k), kSaveTextCases[k - 1].value});
  EXPECT_EQ(CheckCsv(file, "utf-8", want), "OK");
}

TEST_F(SaveAsCmpTest, TheSaveAsThreadTellsTheComparisonsWindow) {
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  tlytest::TempDir dir;
  SAVEAS_XML opts(Items(8), Cols(6), SAVEAS_ANC::SAAF_DO[1]);
  ASSERT_EQ(m_owner->IOstrelSaveAsXML::SaveAsTextThread(dir.File("side1.xml"), opts), 0);
  // Waits for the thread to finish; the notices, the status and the file are looked at only after
  // that.
  m_owner->StopSaveAsWait(false);
  auto got = window.Got();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::make_pair(uint32_t{34188}, uintptr_t{1}));
  EXPECT_EQ(got[1], std::make_pair(uint32_t{34189}, uintptr_t{1}));
  EXPECT_FALSE(m_cmp->GetStatus() == BASE_STATUS::SAVING_AS);
  EXPECT_TRUE(ReadXml(ReadSavedFile(dir.File("side1.xml"))).ok);
  EXPECT_TRUE(m_log.Has("log", "Save as XML is complete. File written: ")) << m_log.Dump();
  // The window is a local of this test and the comparison belongs to the fixture, so the
  // comparison must let go of it before it is destroyed.
  m_cmp->ClearNotifyWindow();
}

// An owner whose save-as thread holds at its start until the test lets it go.
class HeldSaveAs : public COstrelCmpSaveAs<TDOstrelCmpDyn> {
 public:
  using COstrelCmpSaveAs::COstrelCmpSaveAs;
  // A failed check never leaves the thread held.
  ~HeldSaveAs() override { Go(); }
  // Runs on the save-as thread. It pushes the caption before it reports itself inside, so a test
  // back from WaitInside can rely on the caption being set. The wait releases m_lock, which lets
  // Go take it; if Go came first, the thread passes straight through.
  void OnSaveAsThreadBegin(uint32_t side) override {
    COstrelCmpSaveAs::OnSaveAsThreadBegin(side);
    if (CQVThread* self = CQVThread::GetWorkerThread()) self->PushCaption("Saving the rows", CQVThread::CaptionNoLog);
    std::unique_lock g(m_lock);
    m_bInside = true;
    m_cv.notify_all();
    m_cv.wait(g, [&] { return m_bGo; });
  }
  // The time limit turns a thread that never starts into a failed check instead of a hang. The
  // failed ASSERT leaves only this function, not the test that called it.
  void WaitInside() {
    std::unique_lock g(m_lock);
    ASSERT_TRUE(m_cv.wait_for(g, std::chrono::seconds(60), [&] { return m_bInside; }));
  }
  // May be called more than once, as the test and then the destructor do. The flag stays set, so a
  // later run of the same owner isn't held.
  void Go() {
    std::lock_guard g(m_lock);
    m_bGo = true;
    m_cv.notify_all();
  }

 private:
  // Guards both flags, which the test's thread and the save-as thread share.
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bInside = false, m_bGo = false;
};

// The comparison sees the save-as run of its owner: it counts as active work
// that a stop may end, its progress is the run's, and a synchronize waits for
// it; an owner gone leaves the comparison without one.
TEST_F(SaveAsCmpTest, TheComparisonSeesItsOwnersSaveAsRun) {
  // The fixture's owner goes first, so that the comparison is seen without one before the held
  // owner takes its place.
  m_owner.reset();
  EXPECT_EQ(m_cmp->GetSaveAs(), nullptr);
  tlytest::TempDir dir;
  {
    HeldSaveAs owner(*m_cmp);
    // The cast picks the base that GetSaveAs returns; with several bases its address may differ
    // from that of the whole object.
    EXPECT_EQ(m_cmp->GetSaveAs(), static_cast<IOstrelSaveAsRun*>(&owner));
    EXPECT_FALSE(m_cmp->IsSaveAsRunning());
    EXPECT_FALSE(m_cmp->IsActive());
    EXPECT_FALSE(m_cmp->AllowSignalStop());
    EXPECT_EQ(m_cmp->GetPercentDoneSavingAs(), -2);

    SAVEAS_XML opts(Items(8), Cols(6), SAVEAS_ANC::SAAF_DO[0]);
    ASSERT_EQ(owner.IOstrelSaveAsXML::SaveAsTextThread(dir.File("side0.xml"), opts), 0);
    // Without this wait the checks below would race the start of the thread. While it is held, the
    // run can't end under them.
    owner.WaitInside();
    EXPECT_TRUE(m_cmp->IsSaveAsRunning());
    EXPECT_TRUE(m_cmp->IsActive());
    EXPECT_TRUE(m_cmp->AllowSignalStop());
    EXPECT_NE(m_cmp->GetPercentDoneSavingAs(), -2);
    EXPECT_EQ(m_cmp->GetPercentDoneSavingAs(), owner.GetPercentDoneSaveAs());
    // The status line is the run's caption while it runs.
    std::string caption;
    EXPECT_STREQ(m_cmp->GetStatusCaption(caption), "Saving the rows");
    // Must come before the wait below, which would otherwise block for good on a thread that is
    // still held.
    owner.Go();
    // What a synchronize does first: it waits for the run to end.
    m_cmp->WaitThreadsForSynchronize();
    EXPECT_FALSE(m_cmp->IsSaveAsRunning());
    EXPECT_FALSE(m_cmp->IsActive());
    EXPECT_EQ(m_cmp->GetPercentDoneSavingAs(), -2);
    EXPECT_STRNE(m_cmp->GetStatusCaption(caption), "Saving the rows");
    EXPECT_TRUE(ReadXml(ReadSavedFile(dir.File("side0.xml"))).ok);
  }
  EXPECT_EQ(m_cmp->GetSaveAs(), nullptr);
  EXPECT_FALSE(m_cmp->IsSaveAsRunning());
  EXPECT_FALSE(m_cmp->AllowSignalStop());
}

// The value rules of the options, and the comparison's own column settings
// when the options defer to them, on PostgreSQL's padded fixed-length text.
class SaveAsRulesTest : public PgMariaCmpTest {};

TEST_F(SaveAsRulesTest, TrimEmptyAndZeroRulesApplyPerColumn) {
  std::vector<std::string> values[2];
  // Both sides hold the same rows. PostgreSQL pads c to five characters, so 'ab' comes back with
  // three spaces after it and '' as five spaces; v keeps just its own two spaces.
  for (int s : {0, 1}) values[s] = {"(1, 'ab', 'ab  ', 0)", "(2, '', '', 5)"};
  // These settings are given to column v alone. The cases that defer to the comparison thus change
  // v and leave c and z as stored, so "zero as updated" still shows 0 for z.
  twoside::ColSet trimmed;
  trimmed.cp.m_bRTrim = true;
  trimmed.cp.m_bNillIsNull = true;
  trimmed.up.m_bZeroIsNull = true;
  ASSERT_TRUE(Make("k integer, c char(5), v varchar(10), z integer", "k integer, c char(5), v varchar(10), z integer",
                   values, {{"v", trimmed}}));
  struct Case {
    const char* name;
    const RTRIMSPACE* trim;
    const NILLISNULL* nill;
    const ZEROISNULL* zero;
    // The space before ";" is a separator, not data. "ab   |ab  |0 ;     ||5" reads: c with three
    // spaces, v with two, z 0; then c as five spaces, v empty, z 5. With trimming and empty as
    // null together, c in row 2 is trimmed first and so becomes null.
    const char* want;  // both rows' c, v and z
  } cases[] = {
      {"as stored", &RTRIMSPACE::No, &NILLISNULL::No, &ZEROISNULL::No, "ab   |ab  |0 ;     ||5"},
      {"trim all", &RTRIMSPACE::Yes, &NILLISNULL::No, &ZEROISNULL::No, "ab|ab|0 ;||5"},
      {"trim fixed char", &RTRIMSPACE::FixedChar, &NILLISNULL::No, &ZEROISNULL::No, "ab|ab  |0 ;||5"},
      {"trim as compared", &RTRIMSPACE::ComparisonSetting, &NILLISNULL::No, &ZEROISNULL::No, "ab   |ab|0 ;     ||5"},
      {"empty is null", &RTRIMSPACE::Yes, &NILLISNULL::Yes, &ZEROISNULL::No, "ab|ab|0 ;null|null|5"},
      {"empty as compared", &RTRIMSPACE::No, &NILLISNULL::ComparisonSetting, &ZEROISNULL::No,
       "ab   |ab  |0 ;     |null|5"},
      {"zero is null", &RTRIMSPACE::No, &NILLISNULL::No, &ZEROISNULL::Yes, "ab   |ab  |null ;     ||5"},
      {"zero as updated", &RTRIMSPACE::No, &NILLISNULL::No, &ZEROISNULL::UpdatesSetting, "ab   |ab  |0 ;     ||5"},
  };
  for (const Case& c : cases) {
    SAVEAS_TEXT opts(Items(2), {1, 2, 3}, SAVEAS_FORMAT::Text);
    opts.SetRTrimSpace(*c.trim);
    opts.SetNillIsNull(*c.nill);
    opts.SetZeroIsNull(*c.zero);
    // The rules as the writers see them, one row a side of ";".
    std::vector<tagValueFlag> rules;
    // The rules come back in the order of the chosen columns, not by column number: rules[0]
    // belongs to column 1, as the key column 0 isn't among them.
    m_owner->GetColValueFlag(rules, opts.GetColumns(), opts);
    std::string got;
    for (uint64_t item = 0; item < 2; ++item) {
      if (item) got += ";";
      for (size_t i = 0; i < 3; ++i) {
        GETTEXT gt(64, IOstrelSaveAsText::TEXT_FLAGS);
        gt.SetValueFlags(rules[i]);
        // Side 0 is PostgreSQL, the side whose fixed-length text comes padded.
        m_owner->GetSaveAsItemText(0, item, opts.GetColumns()[i], gt);
        got += (i ? "|" : "") + (gt.IsNULL() ? std::string("null") : SaveAsRenderedText(gt));
      }
      if (item == 0) got += " ";
    }
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace
