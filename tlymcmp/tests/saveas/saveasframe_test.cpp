// The save-as frame: options and their copies, the item limit shared by the
// writers of one output, the save-as thread (busy, stop, logs), the output
// file (replaced only on success), values that outgrow the renderer, and
// the write-thread semaphore.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/saveasfile.h"
#include "tlymcmp/tests/saveas/saveasfixture.h"

using namespace saveastest;

namespace {

TEST(SaveAsOptionsTest, FlagsSetTheSwitchesAndStayWholeInCopies) {
  // The bits add up to 0x4D, and GetFlags must give back all of them, not just those that have a
  // switch.
  SAVEAS_TEXT opts(Items(2), Cols(1), SAVEAS_FORMAT::CSV, 0x1 | 0x4 | 0x8 | 0x40);
  EXPECT_TRUE(opts.IsSwitch1());
  EXPECT_EQ(opts.GetID(), 1u);
  EXPECT_TRUE(opts.IsSyncScript());
  EXPECT_FALSE(opts.IsPreview());
  EXPECT_FALSE(opts.IsCopyAs());
  EXPECT_EQ(opts.GetFlags(), 0x4Du);
  EXPECT_EQ(opts.GetCaption(), "Save As CSV");
  EXPECT_STREQ(opts.GetActionDescription(), "saving");
  opts.SetCopyAs(true);
  // Copy-as is bit 0x20, so 0x4D becomes 0x6D. The caption follows the current flag rather than
  // the one given at construction.
  EXPECT_EQ(opts.GetFlags(), 0x6Du);
  EXPECT_EQ(opts.GetCaption(), "Copy As CSV");

  EXPECT_EQ(SAVEAS_ANC::SAAF_DO[0], 0u);
  EXPECT_EQ(SAVEAS_ANC::SAAF_DO[1], 0x4u);
  SAVEAS_TEXT base(Items(1), Cols(1), SAVEAS_FORMAT::Text, 0);
  SAVEAS_TEXT withPreview(base);
  EXPECT_FALSE(withPreview.IsPreview());
  // The copy with extra flags turns preview and copy-as on from them.
  struct Anc : SAVEAS_ANC {
    using SAVEAS_ANC::SAVEAS_ANC;
    const char* GetFormatLabel() const override { return "X"; }
  };
  Anc a(0x1);
  // The extra flags are joined to those of the source: 0x1 | 0x10 | 0x20 | 0x100 = 0x131. The
  // source's 0x1 survives, which the last check confirms.
  Anc b(a, 0x10 | 0x20 | 0x100);
  EXPECT_TRUE(b.IsPreview());
  EXPECT_TRUE(b.IsCopyAs());
  EXPECT_EQ(b.GetFlags(), 0x131u);
  EXPECT_TRUE(b.IsSwitch1());
}

TEST(SaveAsOptionsTest, TheItemLimitCountsWhatEarlierWritersWrote) {
  struct Case {
    uint64_t limit, count, written, want;
  } cases[] = {
      {SAVEAS_ANC::NO_LIMIT, 7, 100, 7},  // no limit: the count
      {5, 7, 0, 5},
      {5, 3, 0, 3},
      {5, 7, 3, 2},
      {5, 7, 5, 0},  // the limit reached by earlier writers
      {5, 7, 9, 0},
      {0, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SAVEAS_TEXT opts(Items(c.count), Cols(1), SAVEAS_FORMAT::CSV);
    opts.SetItemLimit(c.limit);
    EXPECT_EQ(opts.HasItemLimit(), c.limit != SAVEAS_ANC::NO_LIMIT);
    // The result is the smaller of the count and what is left of the limit: 5 - 3 = 2 of 7 items.
    // With 9 already written the unsigned difference would wrap, so anything at or past the limit
    // has to give 0.
    EXPECT_EQ(opts.GetEffectiveItemCountEx(c.count, c.written), c.want) << c.limit << " " << c.written;
  }
  // A copy keeps the written count but counts on its own.
  SAVEAS_TEXT opts(Items(3), Cols(1), SAVEAS_FORMAT::CSV);
  opts.AddWritten(2);
  SAVEAS_TEXT copy(opts);
  copy.AddWritten(1);
  EXPECT_EQ(opts.GetWrittenCount(), 2u);
  EXPECT_EQ(copy.GetWrittenCount(), 3u);
}

TEST(SaveAsFileTest, TheUtf16EncoderCarriesSplitCharactersAndReplacesMalformedOnes) {
  // A malformed sequence gives one U+FFFD however many bytes it has, as the three bytes of the
  // encoded surrogate show. A sequence cut short does not swallow the next character: after a\xC3
  // the b is still there.
  struct Case {
    std::vector<std::string> writes;  // written one after the other
    std::u16string want;
  } cases[] = {
      {{"ab"}, u"ab"},
      {{"Gr\xC3\xBC\xC3\x9F" "e"}, u"Gr\u00fc\u00dfe"},
      {{"\xF0\x9F", "\x98\x80", "!"}, u"\U0001F600!"},  // a character split over two writes
      {{"\xE6\x97", "\xA5"}, u"\u65e5"},
      {{"a\xFF" "b"}, u"a\ufffdb"},                       // not a lead byte
      {{"a\xC3" "b"}, u"a\ufffdb"},                       // cut short
      {{"\xC0\x80"}, u"\ufffd"},                          // overlong
      {{"\xED\xA0\x80"}, u"\ufffd"},                      // a surrogate
      {{"end\xE2\x82"}, u"end\ufffd"},                    // cut at the end
  };
  for (const Case& c : cases) {
    std::stringbuf bytes;
    CUtf16LEStreamBuf enc(&bytes);
    std::ostream os(&enc);
    for (const std::string& w : c.writes) os << w;
    // Bytes of an unfinished character are held back for the next write. Finish declares that none
    // will come, which turns a cut end into U+FFFD, so the output is complete only after it.
    ASSERT_TRUE(enc.Finish());
    std::string want;
    // Low byte first: 0x65E5 is expected as E5 65. U+1F600 is two units in the literal and so
    // takes four bytes.
    for (char16_t u : c.want) want += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    EXPECT_EQ(bytes.str(), want) << c.writes[0];
  }
}

// Six rows from a,1 to f,6 with a folder and an owner of their own for each test. The owner works
// on the tree by reference, so it must go first; TearDown and the order of the members both see to
// that.
class SaveAsFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tree = SmallTree({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}});
    m_owner = std::make_unique<TreeOwner>(*m_tree);
  }
  void TearDown() override { m_owner.reset(); }
  // Binary mode keeps CR LF as written. A file that does not exist reads as an empty string, so a
  // test that must tell the two apart checks for existence itself.
  std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Files in the folder other than the named ones (left-over temporaries).
  std::vector<std::string> Others(const std::string& keep) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(m_dir.Path()))
      if (e.path().filename() != keep) out.push_back(e.path().filename());
    return out;
  }
  tlytest::TempDir m_dir;
  std::unique_ptr<TreeDouble> m_tree;
  std::unique_ptr<TreeOwner> m_owner;
};

TEST_F(SaveAsFrameTest, ALimitOverTwoWritersOfOneOutputWritesThatManyRowsInAll) {
  // The first writer's three items, then the second's three, with a limit
  // of 5 and one shared counter: the second starts on a new line and writes
  // no labels line.
  for (const SAVEAS_FORMAT* f : {&SAVEAS_FORMAT::TextWithHeaders, &SAVEAS_FORMAT::CSV}) {
    SAVEAS_TEXT first({0, 1, 2}, Cols(2), *f);
    SAVEAS_TEXT second({3, 4, 5}, Cols(2), *f);
    first.SetItemLimit(5);
    second.SetItemLimit(5);
    // Without this each writer would count from 0 and write all its three items. Sharing the
    // counter leaves the second 5 - 3 = 2 items, d and e.
    second.SetWrittenCounter(first.GetWrittenCounter());
    std::ostringstream os;
    IOstrelSaveAsText& text = *m_owner;
    ASSERT_EQ(text.SaveAsText(os, first), 0);
    ASSERT_EQ(text.SaveAsText(os, second), 0);
    const char* sep = f->Is(SAVEAS_FORMAT::CSV) ? "," : "\t";
    std::string want = f->Is(SAVEAS_FORMAT::CSV) ? "" : "name\tqty\r\n";
    // The first character of each pair is the name, the second the quantity. Row e is the last one
    // within the limit and so has no line end.
    for (const char* r : {"a1", "b2", "c3", "d4", "e5"})
      want += std::string(1, r[0]) + sep + r[1] + (r[0] == 'e' ? "" : "\r\n");
    EXPECT_EQ(os.str(), want) << f->GetLabel();
    // Read from the first options, yet it includes the second writer's rows: 3 + 2.
    EXPECT_EQ(first.GetWrittenCount(), 5u);
    // A third writer finds the limit reached and writes nothing.
    SAVEAS_TEXT third({0}, Cols(2), *f);
    third.SetItemLimit(5);
    third.SetWrittenCounter(first.GetWrittenCounter());
    ASSERT_EQ(text.SaveAsText(os, third), 0);
    EXPECT_EQ(os.str(), want);
  }
}

TEST_F(SaveAsFrameTest, ALimitOfZeroWritesOnlyTheFrame) {
  struct Case {
    const char* name;
    std::function<std::string(uint64_t items, uint64_t limit)> run;
    std::string want;
  };
  auto text = [&](const SAVEAS_FORMAT& f) {
    // The format is kept by address, so the returned function, which runs later, does not depend
    // on the parameter f.
    return [&, pf = &f](uint64_t items, uint64_t limit) {
      SAVEAS_TEXT o(Items(items), Cols(2), *pf);
      o.SetItemLimit(limit);
      return CopyAs<IOstrelSaveAsText>(*m_owner, o);
    };
  };
  auto json = [&](uint64_t items, uint64_t limit) {
    SAVEAS_JSON o(Items(items), Cols(2));
    o.SetItemLimit(limit);
    return CopyAs<IOstrelSaveAsJSON>(*m_owner, o);
  };
  auto xml = [&](uint64_t items, uint64_t limit) {
    SAVEAS_XML o(Items(items), Cols(2));
    o.SetItemLimit(limit);
    return CopyAs<IOstrelSaveAsXML>(*m_owner, o);
  };
  const Case cases[] = {
      {"text", text(SAVEAS_FORMAT::Text), ""},
      {"text with headers", text(SAVEAS_FORMAT::TextWithHeaders), "name\tqty"},
      {"csv", text(SAVEAS_FORMAT::CSV), ""},
      {"json", json, "[]"},
      {"xml", xml, "<rows>\r\n</rows>"},
  };
  for (const Case& c : cases) {
    // Three items are selected but none may be written, so only what surrounds the rows is left.
    EXPECT_EQ(c.run(3, 0), c.want) << c.name;
    // With nothing selected JSON writes no text at all. The brackets depend on how many items are
    // selected, not on how many are written: three items under a limit of 0 give "[]".
    EXPECT_EQ(c.run(0, SAVEAS_ANC::NO_LIMIT), c.name == std::string("json") ? "" : c.want) << c.name;
  }
  // Two selected items with a limit of one still make an array.
  EXPECT_EQ(json(2, 1), "[{\"name\": \"a\",\r\n  \"qty\": 1}]");
  // A single selected item has no brackets, and its second line is indented by one space instead
  // of two.
  EXPECT_EQ(json(1, SAVEAS_ANC::NO_LIMIT), "{\"name\": \"a\",\r\n \"qty\": 1}");
}

TEST_F(SaveAsFrameTest, ASecondSaveAsWhileOneRunsIsRefusedAndLeavesItAlone) {
  std::mutex m;
  std::condition_variable cv;
  bool inside = false, go = false;
  // Holds the writing thread at its first cell, so the checks below run while a save is certainly
  // in progress. The wait gives up the mutex, which lets the test set go. As go then stays true,
  // the later save passes without stopping.
  m_tree->m_onCell = [&](uint64_t item, uint32_t col) {
    if (item || col) return;
    std::unique_lock g(m);
    inside = true;
    cv.notify_all();
    cv.wait(g, [&] { return go; });
  };
  SAVEAS_TEXT opts(Items(6), Cols(2), SAVEAS_FORMAT::CSV);
  const std::string file = m_dir.File("out.csv");
  IOstrelSaveAsText& text = *m_owner;
  ASSERT_EQ(text.SaveAsTextThread(file, opts), 0);
  {
    std::unique_lock g(m);
    // The thread may not have reached a cell when SaveAsTextThread returns, so this waits until it
    // has.
    cv.wait(g, [&] { return inside; });
  }
  EXPECT_TRUE(m_owner->IsSaveAsRunning());
  // No item is finished while the thread is held at the first one.
  EXPECT_EQ(m_owner->GetPercentDoneSaveAs(), 0);
  // The refusal is the return value 1; the check of the folder further down shows that other.csv
  // was not created either.
  EXPECT_EQ(text.SaveAsTextThread(m_dir.File("other.csv"), opts), 1);
  {
    std::lock_guard g(m);
    go = true;
  }
  cv.notify_all();
  // With false the wait lets the run finish instead of stopping it, hence the result 0 and all six
  // rows.
  m_owner->StopSaveAsWait(false);
  EXPECT_EQ(m_owner->m_nResult, 0);
  EXPECT_EQ(Read(file), "a,1\r\nb,2\r\nc,3\r\nd,4\r\ne,5\r\nf,6");
  EXPECT_EQ(Others("out.csv"), std::vector<std::string>{});
  // The value when no save is running, distinct from the 0 of a run that has just begun.
  EXPECT_EQ(m_owner->GetPercentDoneSaveAs(), -2);
  // The owner can save again once the run ended.
  ASSERT_EQ(text.SaveAsTextThread(m_dir.File("again.csv"), opts), 0);
  m_owner->StopSaveAsWait(false);
  EXPECT_EQ(Read(m_dir.File("again.csv")), Read(file));
}

TEST_F(SaveAsFrameTest, AStopBetweenRowsCancelsAndKeepsThePreviousFile) {
  const std::string file = m_dir.Write("out.csv", "previous");
  m_tree->m_onCell = [&](uint64_t item, uint32_t col) {
    // The writing thread signals itself while it serves the last cell of the third row. A stop is
    // acted on between rows, so c,3 is still completed and item 3 is not read.
    if (item == 2 && col == 1) CQVThread::GetWorkerThread()->SignalStop();
  };
  SAVEAS_TEXT opts(Items(6), Cols(2), SAVEAS_FORMAT::CSV);
  IOstrelSaveAsText& text = *m_owner;
  ASSERT_EQ(text.SaveAsTextThread(file, opts), 0);
  m_owner->StopSaveAsWait(false);
  // 4096 is the result of a stopped run, distinct from 0 for success and -1 for an error.
  EXPECT_EQ(m_owner->m_nResult, 4096);
  EXPECT_EQ(Read(file), "previous");
  EXPECT_EQ(Others("out.csv"), std::vector<std::string>{});
  EXPECT_TRUE(m_tree->m_log.Has("log", "Save as CSV task was canceled by user")) << m_tree->m_log.Dump();
  EXPECT_EQ(m_tree->m_log.Count(LOGTYPE::WARNING), 1u);

  // On a stream the rows written before the stop stay.
  std::ostringstream os;
  int32_t result = 0;
  struct Param {
    IOstrelSaveAsText* text;
    std::ostringstream* os;
    SAVEAS_TEXT* opts;
    int32_t* result;
  } param{&text, &os, &opts, &result};
  // The cell callback stops whatever worker thread it runs on, so the stream form needs a worker
  // of its own here rather than the test's thread.
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* q = static_cast<Param*>(p);
        *q->result = q->text->SaveAsText(*q->os, *q->opts);
        return 0;
      },
      &param);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  ResumeThread(&worker);
  // The worker writes through pointers to locals of this test, so it must have ended before they
  // are read.
  worker.Join();
  EXPECT_EQ(result, 4096);
  EXPECT_EQ(os.str(), "a,1\r\nb,2\r\nc,3");
  // Three, not six, although the thread run above got through three rows with the same options.
  EXPECT_EQ(opts.GetWrittenCount(), 3u);
}

TEST_F(SaveAsFrameTest, TheSaveAsThreadStepsItsProgressPerItemUnlessInline) {
  for (bool isInline : {false, true}) {
    std::vector<int32_t> seen;
    m_tree->m_onCell = [&](uint64_t, uint32_t col) {
      // Sampled before the item is written, so item i of 4 sees i * 100 / 4 and 100 does not
      // appear in the list. The inline run leaves the progress at 0.
      if (col == 0) seen.push_back(CQVThread::GetWorkerThread()->GetPercentDone());
    };
    SAVEAS_TEXT opts({0, 1, 2, 3}, Cols(2), SAVEAS_FORMAT::CSV);
    opts.SetInline(isInline);
    IOstrelSaveAsText& text = *m_owner;
    ASSERT_EQ(text.SaveAsTextThread(m_dir.File("p.csv"), opts), 0);
    // The callback fills seen on the writing thread, so the vector may be read, and go out of
    // scope, only after this wait.
    m_owner->StopSaveAsWait(false);
    EXPECT_EQ(m_owner->m_nResult, 0);
    const std::vector<int32_t> want = isInline ? std::vector<int32_t>{0, 0, 0, 0} : std::vector<int32_t>{0, 25, 50, 75};
    EXPECT_EQ(seen, want) << isInline;
  }
}

TEST_F(SaveAsFrameTest, TheCompletionLineNamesTheFileAndAnEmptyRun) {
  SAVEAS_TEXT none({}, Cols(2), SAVEAS_FORMAT::CSV);
  IOstrelSaveAsText& text = *m_owner;
  const std::string file = m_dir.File("empty.csv");
  ASSERT_EQ(text.SaveAsText(file, none), 0);
  auto lines = m_tree->m_log.Texts({"log"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Save as CSV is complete. File written: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(file), std::string::npos);
  // " (empty)" is eight characters long, so the mark has to be the very end of the line.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 8), " (empty)");
  // An empty run still creates its file, which holds no bytes.
  EXPECT_EQ(Read(file), "");
  // Preview and copy-as runs log nothing.
  m_tree->m_log.Clear();
  SAVEAS_TEXT copy(Items(2), Cols(2), SAVEAS_FORMAT::CSV, SAVEAS_ANC::FLAG_COPY_AS);
  SAVEAS_TEXT preview(Items(2), Cols(2), SAVEAS_FORMAT::CSV, SAVEAS_ANC::FLAG_PREVIEW);
  EXPECT_EQ(CopyAs<IOstrelSaveAsText>(*m_owner, copy), "a,1\r\nb,2");
  EXPECT_EQ(CopyAs<IOstrelSaveAsText>(*m_owner, preview), "a,1\r\nb,2");
  EXPECT_EQ(m_tree->m_log.Count(), 0u);
  // A run that wrote items replaces the file and logs no " (empty)".
  ASSERT_EQ(text.SaveAsText(file, SAVEAS_TEXT(Items(2), Cols(2), SAVEAS_FORMAT::CSV)), 0);
  EXPECT_EQ(Read(file), "a,1\r\nb,2");
  EXPECT_EQ(Others("empty.csv"), std::vector<std::string>{});
  lines = m_tree->m_log.Texts({"log"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("(empty)"), std::string::npos);
}

TEST_F(SaveAsFrameTest, AnUnopenablePathFailsWithItsName) {
  tlytest::HubCapture hub;
  // The folder does not exist, so opening fails before any row is read.
  const std::string file = m_dir.File("no-such-folder/out.csv");
  IOstrelSaveAsText& text = *m_owner;
  EXPECT_EQ(text.SaveAsText(file, SAVEAS_TEXT(Items(2), Cols(2), SAVEAS_FORMAT::CSV)), -1);
  EXPECT_TRUE(hub.HasMsg("Error opening " + file + " for writing")) << hub.Dump();
  for (const auto& r : hub.Records())
    if (r.text.find("Error opening") != std::string::npos) {
      // The caption names plain text although the format is CSV: a failure to open does not use
      // the caption of the format, as write errors do.
      EXPECT_EQ(r.caption, "Save as Text");
      EXPECT_EQ(r.routine, "SaveAsText");
    }
  EXPECT_EQ(m_tree->m_log.Count(), 0u);  // nothing ran
}

TEST_F(SaveAsFrameTest, AHostileFileNameIsWrittenAsItStands) {
  // The name reaches no shell and no parser: the file lands at exactly that
  // path, beside nothing else.
  const char* names[] = {
      "with space.csv", "quote'\"s.csv", "semi;colon.csv", "$(touch x).csv", "`id`.csv",  "bad\xFF.csv",
      "new\nline.csv",  "-dash.csv",     "*.csv",          "<link type=URL ref=x>y.csv",
  };
  IOstrelSaveAsText& text = *m_owner;
  for (const char* name : names) {
    // A folder per name makes the listing below exact: one entry with this name, and no temporary
    // left behind.
    tlytest::TempDir dir;
    const std::string file = dir.Path() + "/" + name;
    ASSERT_EQ(text.SaveAsText(file, SAVEAS_TEXT(Items(1), Cols(2), SAVEAS_FORMAT::CSV)), 0) << name;
    std::vector<std::string> present;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) present.push_back(e.path().filename());
    EXPECT_EQ(present, std::vector<std::string>{name});
    EXPECT_EQ(Read(file), "a,1") << name;
  }
  // The completion lines carry each name inside one link only.
  for (const std::string& line : m_tree->m_log.Texts({"log"})) {
    // Searches for a second closing tag. A line without any passes as well, because npos + 1 wraps
    // to 0 and the search again finds nothing.
    size_t first = line.find("</link>");
    EXPECT_EQ(line.find("</link>", first + 1), std::string::npos) << line;
  }
}

TEST_F(SaveAsFrameTest, AValueLongerThanTheRendererIsWrittenWholeOrTheRunFails) {
  const std::string longText(20000, 'x');
  // The two characters at the end show that the tail of the long value arrives, and that XML still
  // escapes it there. CSV leaves them alone, as neither calls for quotes.
  m_tree->m_rows[0][0] = longText + "<&";
  IOstrelSaveAsText& text = *m_owner;
  SAVEAS_TEXT csv({0}, Cols(1), SAVEAS_FORMAT::CSV);
  EXPECT_EQ(CopyAs<IOstrelSaveAsText>(*m_owner, csv), longText + "<&");
  SAVEAS_XML xml({0}, Cols(1));
  EXPECT_EQ(CopyAs<IOstrelSaveAsXML>(*m_owner, xml),
            "<rows>\r\n  <row>\r\n    <name>" + longText + "&lt;&amp;</name>\r\n  </row>\r\n</rows>");

  // A value that cannot fit in any buffer fails the run; the old file stays.
  struct Huge : TreeOwner {
    using TreeOwner::TreeOwner;
    // Serves the real text but reports for item 1 a required size one above the maximum, so no
    // huge value has to be built. Item 0 passes first, which means the run fails after it has
    // begun to write.
    const char* GetSaveAsItemText(uint32_t s, uint64_t item, uint32_t col, GETTEXT& gt) override {
      const char* r = TreeOwner::GetSaveAsItemText(s, item, col, gt);
      if (item == 1) gt.SetRequired(GETTEXT::MAX_TEXT_SIZE + 1);
      return r;
    }
  } huge(*m_tree);
  tlytest::HubCapture hub;
  const std::string file = m_dir.Write("out.csv", "previous");
  IOstrelSaveAsText& hugeText = huge;
  EXPECT_EQ(hugeText.SaveAsText(file, SAVEAS_TEXT(Items(3), Cols(2), SAVEAS_FORMAT::CSV)), -1);
  // The row written before the failure must not reach the target, and the next check shows that no
  // temporary stays.
  EXPECT_EQ(Read(file), "previous");
  EXPECT_EQ(Others("out.csv"), std::vector<std::string>{});
  EXPECT_TRUE(hub.HasMsg("Item text for column name truncated")) << hub.Dump();
  EXPECT_TRUE(m_tree->m_log.Has("log", "Save as CSV task was terminated due to error(s)"));
  (void)text;
}

// A stream that takes a few bytes and then fails, as a full disk does.
class SaveAsFailingBuf : public std::streambuf {
 public:
  explicit SaveAsFailingBuf(size_t room) : m_room(room) {}
  std::string m_got;

 protected:
  // The class sets up no buffer, so every character written to the stream ends up here. An eof
  // argument carries no character and counts as success. Returning eof once the room is used up is
  // what makes the stream go bad.
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    if (m_got.size() >= m_room) return traits_type::eof();
    m_got += traits_type::to_char_type(ch);
    return ch;
  }

 private:
  size_t m_room;
};

TEST_F(SaveAsFrameTest, AStreamThatFailsFailsTheRunNamingColumnAndItem) {
  struct Case {
    const char* name;
    std::function<int32_t(std::ostream&)> run;
    const char* message;
    const char* caption;
  } cases[] = {
      {"text",
       [&](std::ostream& os) { return m_owner->IOstrelSaveAsText::SaveAsText(os, SAVEAS_TEXT(Items(3), Cols(2), SAVEAS_FORMAT::Text)); },
       "Error writing column name, itemID 2", "Save as Text"},
      {"csv",
       [&](std::ostream& os) { return m_owner->IOstrelSaveAsText::SaveAsText(os, SAVEAS_TEXT(Items(3), Cols(2), SAVEAS_FORMAT::CSV)); },
       "Error writing column name, itemID 2", "Save as CSV"},
      {"json", [&](std::ostream& os) { return m_owner->IOstrelSaveAsJSON::SaveAsText(os, SAVEAS_JSON(Items(3), Cols(2))); },
       "Error writing column name item 0", "Save as JSON"},
      {"xml", [&](std::ostream& os) { return m_owner->IOstrelSaveAsXML::SaveAsText(os, SAVEAS_XML(Items(3), Cols(2))); },
       "Error writing column name itemID 0", "Save as XML Write Error"},
  };
  for (const Case& c : cases) {
    tlytest::HubCapture hub;
    // The tree's log is shared by all cases, and a line left by an earlier one would satisfy the
    // last check.
    m_tree->m_log.Clear();
    // Eight bytes decide where each format fails. Text and CSV fit two rows, 5 + 3 bytes, and the
    // line end before item 2 is refused. JSON gets as far as [{"name" and XML as far as <rows>
    // with its CR LF, so both fail at item 0.
    SaveAsFailingBuf buf(8);
    std::ostream os(&buf);
    EXPECT_EQ(c.run(os), -1) << c.name;
    bool found = false;
    for (const auto& r : hub.Records())
      if (r.text == c.message) {
        found = true;
        EXPECT_EQ(r.caption, c.caption) << c.name;
      }
    EXPECT_TRUE(found) << c.name << "\n" << hub.Dump();
    EXPECT_TRUE(m_tree->m_log.Has("log", "task was terminated due to error(s)")) << c.name;
  }
}

TEST_F(SaveAsFrameTest, AnUnknownFormatIsRefused) {
  tlytest::HubCapture hub;
  // SQL is a known format with a label, but not one the text writer handles, so the run is refused
  // before it writes anything.
  SAVEAS_TEXT opts(Items(1), Cols(1), SAVEAS_FORMAT::SQL);
  int32_t r = 0;
  EXPECT_EQ(CopyAs<IOstrelSaveAsText>(*m_owner, opts, &r), "");
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(hub.HasMsg("Save as format SQL statements is not implemented")) << hub.Dump();
}

// ---- write-thread semaphore ----------------------------------------------------

TEST_F(SaveAsFrameTest, TheMaximumWriteThreadCountDecidesTheSemaphore) {
  // Zero and negative counts both mean no semaphore and give a null handle; from 1 upwards one is
  // made.
  struct Case {
    int16_t max;
    bool made;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {3, true}};
  for (const Case& c : cases) {
    m_owner->m_nMaxWriteThreads = c.max;
    SAVEAS_TEXT opts(Items(1), Cols(1), SAVEAS_FORMAT::CSV);
    SAVEAS_ANC::SemaphoreHandle h = opts.CreateSemaphoreA(*m_owner);
    EXPECT_EQ(h != nullptr, c.made) << c.max;
    EXPECT_EQ(opts.GetSemaphore(), h);
    if (h) {
      // Only these options hold it. They end with each pass, so the next pass starts from a new
      // one.
      EXPECT_EQ(COstrelComFcd::Get()->GetSemaphoreUseCount(h), 1);
    }
  }
}

TEST_F(SaveAsFrameTest, ACopyKeepsTheSemaphoreAfterTheFirstIsGone) {
  m_owner->m_nMaxWriteThreads = 1;
  auto first = std::make_unique<SAVEAS_TEXT>(Items(2), Cols(2), SAVEAS_FORMAT::CSV);
  SAVEAS_ANC::SemaphoreHandle h = first->CreateSemaphoreA(*m_owner);
  ASSERT_NE(h, nullptr);
  auto copy = std::make_unique<SAVEAS_TEXT>(*first);
  // The copy takes a share of its own, so the count follows the number of options alive: 2, then 1
  // without the first, then 0.
  EXPECT_EQ(COstrelComFcd::Get()->GetSemaphoreUseCount(h), 2);
  first.reset();
  EXPECT_EQ(COstrelComFcd::Get()->GetSemaphoreUseCount(h), 1);
  EXPECT_EQ(copy->EnterSemaphore(nullptr), 0);
  // Must come before the copy is used for writing. The semaphore lets one in at a time, and the
  // run enters it itself, so it would wait for the test for ever.
  copy->ReleaseSemaphore();
  // The copy writes through it.
  EXPECT_EQ(CopyAs<IOstrelSaveAsText>(*m_owner, *copy), "a,1\r\nb,2");
  copy.reset();
  EXPECT_EQ(COstrelComFcd::Get()->GetSemaphoreUseCount(h), 0);
}

TEST_F(SaveAsFrameTest, AStopWhileWaitingForTheSemaphoreWritesNothing) {
  m_owner->m_nMaxWriteThreads = 1;
  SAVEAS_TEXT opts(Items(2), Cols(2), SAVEAS_FORMAT::CSV);
  ASSERT_NE(opts.CreateSemaphoreA(*m_owner), nullptr);
  ASSERT_EQ(opts.EnterSemaphore(nullptr), 0);  // held by the test
  const std::string file = m_dir.File("out.csv");
  IOstrelSaveAsText& text = *m_owner;
  ASSERT_EQ(text.SaveAsTextThread(file, opts), 0);
  // With true the thread is told to stop. It cannot have got past the semaphore, which the test
  // holds, so it ends with 4096 before any file exists.
  m_owner->StopSaveAsWait(true);
  EXPECT_EQ(m_owner->m_nResult, 4096);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Others("out.csv"), std::vector<std::string>{});
  // Released only after the thread has ended, or the thread could still have entered and written.
  opts.ReleaseSemaphore();
}

// Two owners' save-as threads write through options sharing one semaphore.
// The first, on its first value, waits a while for the second to serve a
// value too: with a count of 1 the second never can, with 2 it does.
int ObservedSaveWriters(int16_t count) {
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    // inside counts the writers between their first and last value, most the highest number seen
    // at once. The mutex guards both.
    int inside = 0, most = 0;
  } shared;
  auto tree = [] { return SmallTree({{"a", "1"}, {"b", "2"}}); };
  std::unique_ptr<TreeDouble> trees[2] = {tree(), tree()};
  for (auto& t : trees) {
    t->m_onCell = [&shared](uint64_t item, uint32_t col) {
      std::unique_lock g(shared.m);
      if (item == 0 && col == 0) {
        shared.most = std::max(shared.most, ++shared.inside);
        shared.cv.notify_all();
        // The wait gives up the mutex so that the other writer can come in and raise inside to 2,
        // which ends it at once. With a count of 1 nobody comes, and after 300 ms the writer goes
        // on alone.
        shared.cv.wait_for(g, std::chrono::milliseconds(300), [&] { return shared.inside > 1; });
      } else if (item == 1 && col == 1) {
        // The last value of the last row is served while the writer still holds the semaphore, so
        // with a count of 1 inside is back to 0 before the other one starts.
        --shared.inside;
      }
    };
  }
  TreeOwner first(*trees[0]), second(*trees[1]);
  first.m_nMaxWriteThreads = count;
  SAVEAS_TEXT opts(Items(2), Cols(2), SAVEAS_FORMAT::CSV);
  // Made once, with the first owner's count. Both threads are given these options, so the second
  // owner's own count of 0 plays no part.
  opts.CreateSemaphoreA(first);
  tlytest::TempDir dir;
  IOstrelSaveAsText& a = first;
  IOstrelSaveAsText& b = second;
  EXPECT_EQ(a.SaveAsTextThread(dir.File("a.csv"), opts), 0);
  EXPECT_EQ(b.SaveAsTextThread(dir.File("b.csv"), opts), 0);
  // Both threads use the trees and the shared counters, so both must have ended before most is
  // read without the lock and the locals go.
  first.StopSaveAsWait(false);
  second.StopSaveAsWait(false);
  EXPECT_EQ(first.m_nResult, 0);
  EXPECT_EQ(second.m_nResult, 0);
  return shared.most;
}

TEST(SaveAsSemaphoreTest, ACountOfOneNeverLetsTwoWritersOverlap) {
  EXPECT_EQ(ObservedSaveWriters(1), 1);
  // The count of 2 is the control: it shows that the writers do overlap when allowed to, so the 1
  // above is due to the semaphore and not to timing.
  EXPECT_EQ(ObservedSaveWriters(2), 2);
}

}  // namespace
