// The message log without a window: its queue from many threads, the
// batches written when idle, truncation, filters, links, attention, the
// history of message sets and the lines of a real driver's error.
#include "tlymmn/msgpane/logmodel.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/servers.h"
#include "testsupport/tlytest.h"
#include "tlymmn/workspace/node.h"

namespace {

// A log over text in memory that records what it asked of its window.
class MsgLog : public COstrelLogModel {
 public:
  // The base is constructed before m_text, so its constructor is handed the address of a member
  // that is not alive yet; SetMaxTextSize runs in the body, when the text exists. With -1 the text
  // has no limit, so a test that counts lines loses none unless it sets a size itself.
  MsgLog() : COstrelLogModel(&m_text) { SetMaxTextSize(-1); }
  // Runs for every instance, although one test alone adds its log to the hub and also removes it
  // there, so RemoveLog has to accept a log that is not registered. It keeps an early exit from a
  // test from leaving the hub with a pointer to a destroyed log.
  ~MsgLog() override { CQVMsg::Get().RemoveLog(this); }

  std::vector<std::string> Lines() const { return m_text.GetVisibleLines(); }
  std::string Text() const { return m_text.GetText(); }
  // Drains the queue as idle passes do; the number of passes.
  int Idle() {
    // The count includes the final pass, the one that returns 0: 250 queued messages take passes
    // of 100, 100 and 50 and give 3, and an empty queue gives 1. The cap ends the loop if the
    // queue never reports itself empty.
    int passes = 0;
    while (++passes < 100000 && LogPendingMessages(0)) {
    }
    return passes;
  }

  COstrelLogText m_text;
  int m_nRepaints = 0;
  int m_nWakes = 0;
  // Number of looks at the cancel key that still answer no; -1 never cancels.
  int m_nCancelAfter = -1;
  size_t m_nProgress = 0;
  bool m_bVisible = true;
  std::vector<bool> m_vPosted;
  // Latched: one message written off the user-interface thread keeps it true for the rest of the
  // test.
  bool m_bWrittenElsewhere = false;
  // 0 lets every item be made; n makes each n-th MakeLogItem throw.
  int m_nFailEvery = 0;
  // Atomic because items are made on the threads that log. It advances only while m_nFailEvery is
  // set.
  std::atomic<int> m_nMade{0};
  std::map<int32_t, NODE*> m_mapNodes;

 protected:
  void Repaint() override { ++m_nRepaints; }
  void OnQueueFirstItem() override { ++m_nWakes; }
  void OnMessageLogged(const LOGTYPE&) override { m_bWrittenElsewhere |= !plt::IsUIThread(); }
  bool IsPaneVisible() const override { return m_bVisible; }
  void PostAttention(bool required) override { m_vPosted.push_back(required); }
  void BeginProgress(size_t count) override { m_nProgress = count; }
  // With 9, the first nine calls count down to 0 and answer false; the tenth reaches -1 and
  // answers true. From then on the first test fails, so a cancel is reported once and later calls
  // answer false again.
  bool IsCancelRequested() override { return m_nCancelAfter >= 0 && --m_nCancelAfter < 0; }
  tagLogItem MakeLogItem(const LOGTYPE& type, const char* text) override {
    // Thrown before the base builds anything, which stands in for memory running out while a
    // message is being queued.
    if (m_nFailEvery && ++m_nMade % m_nFailEvery == 0) throw std::bad_alloc();
    return COstrelLogModel::MakeLogItem(type, text);
  }
  NODE* GetNodeFromNodeNo(int32_t nodeNo) const override {
    // A lookup with find, since operator[] is not available in a const method and would add an
    // entry for each unknown number.
    auto it = m_mapNodes.find(nodeNo);
    return it == m_mapNodes.end() ? nullptr : it->second;
  }
  // The live nodes, as the application facade keeps them.
  NODE* ResolveNodePtr(uintptr_t ref, uint32_t id) const override {
    // ref is only compared, never dereferenced, and the id is read from a node in the live list.
    // An address whose node is gone therefore matches nothing, and the id turns down a different
    // node that now sits at the same address.
    for (NODE* n : m_vLive)
      if (reinterpret_cast<uintptr_t>(n) == ref && n->GetID() == id) return n;
    return nullptr;
  }

 public:
  // Not owned. Tests replace the whole list to make a node appear or go while a link to it stays
  // in the text.
  std::vector<NODE*> m_vLive;
};

class LogModelTest : public ::testing::Test {
 protected:
  // The thread that runs the test body takes the role of the user-interface thread, which the
  // expectations about writing at once rest on.
  void SetUp() override { plt::SetUIThread(); }
  // Logs from a plain thread, which always queues.
  static void FromThread(const std::function<void()>& work) { std::thread(work).join(); }
};

TEST_F(LogModelTest, EightThreadsLoseNoMessageAndKeepTheirOrder) {
  MsgLog log;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  // t is captured by value because the loop changes it while the threads run; log and done are
  // shared by reference and outlive the threads, which are joined below.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&log, &done, t] {
      for (int i = 0; i < 1000; ++i) log.LogInformation(QVFormatMessage("t%1!d! %2!d!", {t, i}).c_str());
      ++done;
    });
  // The user-interface thread writes while they log.
  while (done.load() < 8) log.LogPendingMessages(0);
  for (auto& th : threads) th.join();
  // Once done reaches 8 no thread logs any more, but the last batches may still be queued, so the
  // rest is drained before the text is read.
  log.Idle();
  EXPECT_FALSE(log.m_bWrittenElsewhere) << "only the user-interface thread writes into the text";
  EXPECT_FALSE(log.m_text.WroteReadOnly());
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 8000u);
  std::vector<int> next(8, 0);
  for (const std::string& line : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "t%d %d", &t, &i), 2) << line;
    // Each thread's numbers must come without a gap or a repeat, while threads may interleave
    // freely: "t0 0", "t1 0", "t0 1" passes, and "t0 0", "t0 2" fails at the second line.
    ASSERT_EQ(i, next[size_t(t)]) << "thread " << t << " out of order";
    ++next[size_t(t)];
  }
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Other), 8000u);
  EXPECT_EQ(log.GetLostCount(), 0u);
}

TEST_F(LogModelTest, TheUserInterfaceThreadWritesAtOnceAndOtherThreadsQueue) {
  MsgLog log;
  log.LogInformation("direct");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"direct"}));
  EXPECT_EQ(log.m_nRepaints, 1);
  FromThread([&] { log.LogInformation("queued"); });
  EXPECT_EQ(log.GetPendingCount(), 1u) << "a thread that is not a worker queues as well";
  EXPECT_EQ(log.m_nWakes, 1);
  // Logged on the user-interface thread, yet not written at once: that would put it ahead of
  // "queued", which was logged earlier.
  log.LogInformation("behind");
  EXPECT_EQ(log.GetPendingCount(), 2u) << "a message behind queued ones waits its turn";
  EXPECT_EQ(log.LogPendingMessages(0), 0);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"direct", "queued", "behind"}));
}

TEST_F(LogModelTest, QueuedMessagesAreWrittenInBatchesOfAHundredWithOneRepaintEach) {
  MsgLog log;
  FromThread([&] {
    for (int i = 0; i < 250; ++i) log.LogInformation(std::to_string(i).c_str());
  });
  EXPECT_EQ(log.m_nWakes, 1) << "only the first message wakes the idle processing";
  const size_t expected[] = {100, 200, 250};
  for (int pass = 0; pass < 3; ++pass) {
    // 1 means that messages remain, 0 that this pass emptied the queue. The third pass writes the
    // last 50 and already returns 0, so no extra empty pass is needed to learn that.
    EXPECT_EQ(log.LogPendingMessages(0), pass < 2 ? 1 : 0);
    EXPECT_EQ(log.Lines().size(), expected[pass]);
    EXPECT_EQ(log.m_nRepaints, pass + 1);
  }
  EXPECT_EQ(log.LogPendingMessages(0), 0);
  EXPECT_EQ(log.m_nRepaints, 3) << "an empty queue writes and repaints nothing";
}

TEST_F(LogModelTest, WritingEveryQueuedMessageCanBeCanceled) {
  MsgLog log;
  FromThread([&] {
    for (int i = 0; i < 250; ++i) log.LogInformation(std::to_string(i).c_str());
  });
  // Escape is down at the tenth look.
  log.m_nCancelAfter = 9;
  // PENDING_ALL lifts the batch limit of a hundred, so a single call would write all 250 if it
  // were not canceled. It returns 0 after the cancel too, as nothing stays queued.
  EXPECT_EQ(log.LogPendingMessages(COstrelLogModel::PENDING_ALL), 0);
  EXPECT_EQ(log.m_nProgress, 250u);
  const auto lines = log.Lines();
  // Ten messages were written before the cancel, 250 - 240, and the notice is the eleventh line.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back(), "Logging of 240 pending messages was canceled by user");
  EXPECT_EQ(log.GetPendingCount(), 0u) << "the rest is dropped";
}

TEST_F(LogModelTest, MessagesThatCannotBeQueuedAreCountedAndReported) {
  MsgLog log;
  log.m_nFailEvery = 4;
  FromThread([&] {
    for (int i = 0; i < 40; ++i) log.LogWarning(std::to_string(i).c_str());
  });
  // Items 4, 8, ... 40 throw, ten of the forty. The exception does not reach the logging thread's
  // function, where it would end the process.
  EXPECT_EQ(log.GetLostCount(), 10u);
  log.Idle();
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 31u);
  // The notice comes ahead of the 30 messages that did get queued, which makes 31 lines.
  EXPECT_EQ(lines[0], "10 message(s) could not be queued for lack of memory and are lost");
  log.Idle();
  EXPECT_EQ(log.Lines().size(), 31u) << "reported once";
}

TEST_F(LogModelTest, LineEndsAndWhatIsNotWritten) {
  // Expected text is compared byte for byte. Messages get every kind of line end turned into CR LF
  // and one added if the last is missing; SQL keeps its inner line ends and only gains the closing
  // one; result set text goes in unchanged. Diagnostics and empty or null texts leave nothing.
  const struct {
    const LOGTYPE* type;
    const char* text;
    const char* written;
  } cases[] = {
      {&LOGTYPE::INFORMATION, "a", "a\r\n"},
      {&LOGTYPE::INFORMATION, "a\rb", "a\r\nb\r\n"},
      {&LOGTYPE::INFORMATION, "a\nb\n", "a\r\nb\r\n"},
      {&LOGTYPE::INFORMATION, "a\r\n\r\nb", "a\r\n\r\nb\r\n"},
      {&LOGTYPE::SQL, "select 1\nfrom t", "select 1\nfrom t\r\n"},
      {&LOGTYPE::ResultSetText, "a\tb\n", "a\tb\n"},
      {&LOGTYPE::DIAG, "diagnostic", ""},
      {&LOGTYPE::ERR, "", ""},
      {&LOGTYPE::ERR, nullptr, ""},
  };
  for (const auto& c : cases) {
    // A null text needs a substitute here, because the trace message cannot be built from a null
    // pointer.
    SCOPED_TRACE(c.text ? c.text : "(null)");
    MsgLog log;
    log.Log(*c.type, c.text);
    EXPECT_EQ(log.Text(), c.written);
  }
}

TEST_F(LogModelTest, TruncationKeepsOneNoticeThatCountsEveryRemovedLine) {
  MsgLog log;
  log.SetMaxTextSize(2000);
  std::string link;
  int written = 0;
  for (; written < 400; ++written) {
    // Every tenth message names a web page.
    std::string text = QVFormatMessage("message %1!03d!", {written});
    if (written % 10 == 0) text += " " + LOGLINKTYPE::FormatAsURL(link, "http://example.org/x", "page");
    log.LogInformation(text.c_str());
  }
  const auto lines = log.Lines();
  ASSERT_GT(lines.size(), 1u);
  int counted = -1;
  // sscanf returns 1 as soon as the number is read, so the words after it are not checked by this
  // line.
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "  -- preceding %d line(s) truncated --", &counted), 1) << lines[0];
  EXPECT_GT(log.GetTruncatedCount(), 200u) << "several truncations";
  EXPECT_EQ(uint32_t(counted), log.GetTruncatedCount());
  // Each message is a single line, so the removed lines plus the kept ones, less the notice
  // itself, must give 400. Counting an old notice as a removed line would break the sum.
  EXPECT_EQ(size_t(counted) + lines.size() - 1, size_t(written)) << "the notice and the kept lines add up";
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].find("preceding"), std::string::npos);
  EXPECT_LE(log.m_text.GetLength(), 2000);
  EXPECT_EQ(log.m_text.GetMarkers(0), 1u << LOGTYPE::INFORMATION.GetID());
  // Every link left still opens where it stands.
  ASSERT_FALSE(log.GetLinks().empty());
  // Cutting the front of the text moves everything behind it, so the stored link positions have to
  // move by the same amount. HitTestLink also selects the link that the next two calls read.
  for (const auto& [pos, l] : log.GetLinks()) {
    ASSERT_TRUE(log.HitTestLink(pos));
    EXPECT_EQ(log.GetCurLink().m_strText, "page");
    EXPECT_EQ(log.GetLinkTarget(), "http://example.org/x");
  }
}

TEST_F(LogModelTest, TwoTruncationsCountTheLinesOfBoth) {
  MsgLog log;
  // Lines of 50 bytes with their line end: four fill the limit.
  log.SetMaxTextSize(200);
  auto line = [](int i) { return QVFormatMessage("line %1!03d! ", {i}) + std::string(39, 'x'); };
  for (int i = 0; i < 4; ++i) log.LogInformation(line(i).c_str());
  EXPECT_EQ(log.GetTruncatedCount(), 0u);
  log.LogInformation(line(4).c_str());
  // The middle of 200 bytes is in line 2: lines 0 and 1 go.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"  -- preceding 2 line(s) truncated --", line(2), line(3), line(4)}));
  // The cut is made before the new line is added. The text then holds a notice of 39 bytes and
  // three lines of 50, 189 in all; byte 94 lies in line(3), which starts at 89, so what stands
  // before it goes. The old notice is replaced and not counted: 2 + 1 = 3.
  log.LogInformation(line(5).c_str());
  // The middle of 189 bytes is in line 002: the notice and that line go.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"  -- preceding 3 line(s) truncated --", line(3), line(4), line(5)}));
  EXPECT_EQ(log.GetTruncatedCount(), 3u);
  MsgLog unlimited;
  for (int i = 0; i < 2000; ++i) unlimited.LogInformation("a line of the log that is never cut");
  EXPECT_EQ(unlimited.GetTruncatedCount(), 0u) << "-1 is no limit";
  EXPECT_EQ(unlimited.Lines().size(), 2000u);
}

TEST_F(LogModelTest, FiltersHideTheLinesOfOtherGroups) {
  MsgLog log;
  log.LogError("error one\nsecond line");
  log.LogWarning("warning one");
  log.LogInformation("info one");
  // With no filter set, toggling a group shows that group alone; with a filter set, it adds the
  // group to those shown.
  log.ToggleMessageFilter(LOGGROUP::Error);
  EXPECT_EQ(log.GetMessageFilter(), LOGGROUP::Error.GetMask());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"error one", "second line"}));
  log.LogWarning("warning two");
  log.LogError("error two");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"error one", "second line", "error two"}))
      << "a new warning is hidden as it is written";
  log.ToggleMessageFilter(LOGGROUP::Warning);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"error one", "second line", "warning one", "warning two",
                                                   "error two"}));
  log.ToggleMessageFilter(LOGGROUP::Other);
  EXPECT_EQ(log.GetMessageFilter(), 0u) << "all three groups is no filter";
  EXPECT_EQ(log.Lines().size(), 6u);
  // Filters again from the unfiltered state, so that ClearMessageFilter has something to undo.
  log.ToggleMessageFilter(LOGGROUP::Other);
  log.ClearMessageFilter();
  EXPECT_EQ(log.Lines().size(), 6u);
  // Counts are of messages, not lines: "error one" with its second line is one. Filtering does not
  // change them.
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Error), 2u);
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Warning), 2u);
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Other), 1u);
}

TEST_F(LogModelTest, AnErrorInAHiddenPaneAsksForAttentionOnce) {
  MsgLog log;
  log.LogError("while shown");
  EXPECT_FALSE(log.IsAttentionRequired());
  log.m_bVisible = false;
  log.LogInformation("info");
  EXPECT_TRUE(log.m_vPosted.empty());
  log.LogWarning("hidden warning");
  log.LogError("hidden error");
  // The information message posted nothing. The list has one entry for the warning and the error
  // together, so it does not tell which of the two raised the mark.
  EXPECT_EQ(log.m_vPosted, (std::vector<bool>{true})) << "posted once until the mark is cleared";
  log.ResetAttention();
  log.LogError("again");
  // The false comes from ResetAttention, which also arms the mark again for the next error.
  EXPECT_EQ(log.m_vPosted, (std::vector<bool>{true, false, true}));
  log.DiscardPendingMessages(0);
  EXPECT_FALSE(log.IsAttentionRequired());
}

TEST_F(LogModelTest, ClearAllKeepsEarlierSetsInTheHistory) {
  MsgLog log;
  EXPECT_FALSE(log.AllowClearAll());
  log.LogInformation("the first message of the first set, which is long");
  log.LogWarning("second");
  log.ClearAll(1);
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Warning), 0u);
  std::vector<tagMsgHistoryItem> sets;
  // Newest first: sets[0] is the live set, which ClearAll has just left empty, and sets[1] is the
  // one it put away.
  ASSERT_EQ(log.HistoryGetItems(sets), 2u);
  std::string text;
  ASSERT_TRUE(sets[0].GetMenuText(text));
  EXPECT_EQ(text, "(Empty)");
  ASSERT_TRUE(sets[1].GetMenuText(text));
  // The title is cut after 30 characters and a tab sets off the count. Two messages give 3 lines,
  // which fits counting the empty piece after the last line end.
  EXPECT_EQ(text, "the first message of the first\t(3 lines)");
  // The live set fills; going back shows the old one with its counts.
  log.LogInformation("new");
  ASSERT_TRUE(log.HistoryAllowGoBack());
  log.HistoryGoBack();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"the first message of the first set, which is long", "second"}));
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Warning), 1u);
  EXPECT_TRUE(log.AllowClearAll());
  // A message brings the newest set back first.
  log.LogError("newer");
  EXPECT_TRUE(log.HistoryIsAtTop());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"new", "newer"}));
  // Clearing an older set empties it, and it goes when it is left.
  log.HistoryGoBack();
  log.ClearAll(1);
  EXPECT_EQ(log.Text(), "");
  log.HistoryGoTop();
  // Clearing the older set added no new one, unlike clearing the live set; once left, the emptied
  // set is gone from the history.
  ASSERT_EQ(log.HistoryGetItems(sets), 1u);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"new", "newer"}));
  // The log interface's clear: queued messages are written into the set first.
  FromThread([&] { log.LogInformation("queued"); });
  log.ClearLogDisplay();
  ASSERT_EQ(log.HistoryGetItems(sets), 2u);
  EXPECT_EQ(sets[1].GetText(), "new\r\nnewer\r\nqueued\r\n");
}

TEST_F(LogModelTest, OutsideTextNeverBecomesALink) {
  MsgLog log;
  const std::string hostile = "<link type=url ref=/etc/passwd>open me</link>";
  // Both the message and the context carry link markup, since both can hold text from a server or
  // a user's data.
  log.LogMsg("42000", 7, hostile.c_str(), -1, nullptr, "r", "<link type=folder ref=/tmp>ctx</link>");
  EXPECT_TRUE(log.GetLinks().empty());
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "SQL Error. Native Code: 7, SQLState: 42000, Return Code: -1");
  // rfind with position 0 is a prefix test: it can match at the start of the line only.
  EXPECT_EQ(lines[1].rfind("Context: ", 0), 0u);
  EXPECT_NE(lines[2].find("open me"), std::string::npos) << "shown as written";
  // The program's own link text does become one.
  std::string link;
  log.LogInformation(LOGLINKTYPE::FormatAsFolder(link, "/tmp").c_str());
  EXPECT_EQ(log.GetLinks().size(), 1u);
}

TEST_F(LogModelTest, NodeLinksFollowNodeNumbersOrLiveNodesByAddressAndId) {
  MsgLog log;
  NODE a(NODETYPE::COMPARISON_FOLDER), b(NODETYPE::COMPARISON_FOLDER), root(NODETYPE::COMPARISON_ROOT);
  a.SetNodeName("a");
  log.m_mapNodes[12] = &a;
  const std::string id = std::to_string(a.GetID());
  const std::string decimal = std::to_string(reinterpret_cast<uintptr_t>(&a));
  // A root has no number: the program links it by its address and id.
  std::string rootLink;
  root.GetNameAsLink(rootLink, "the root");
  log.LogInformation(("<link type=nodeno ref=12 id=" + id + ">a</link>").c_str());
  log.LogInformation(("<link type=nodeptr ref=" + decimal + " id=" + id + ">a by a decimal address</link>").c_str());
  log.LogInformation("<link type=nodeno ref=12x>bad number</link>");
  log.LogInformation(rootLink.c_str());
  std::vector<int32_t> at;
  // The links come in order of position, so at[0] to at[3] are the four messages in the order they
  // were logged.
  for (const auto& [pos, l] : log.GetLinks()) at.push_back(pos);
  ASSERT_EQ(at.size(), 4u);
  ASSERT_TRUE(log.HitTestLink(at[0]));
  EXPECT_EQ(log.GetLinkNode(), &a);
  EXPECT_TRUE(log.IsCurLinkValid());
  ASSERT_TRUE(log.HitTestLink(at[1]));
  EXPECT_EQ(log.GetLinkNode(), nullptr) << "only the program's own address form names a node";
  EXPECT_FALSE(log.IsCurLinkValid());
  ASSERT_TRUE(log.HitTestLink(at[2]));
  EXPECT_FALSE(log.IsCurLinkValid());
  // The root's link opens it while it lives, and never by the address alone.
  ASSERT_TRUE(log.HitTestLink(at[3]));
  EXPECT_EQ(log.GetLinkNode(), nullptr) << "not among the live nodes";
  log.m_vLive = {&a, &root};
  // No new HitTestLink is needed: the current link stays selected and its node is looked up afresh
  // on each call, so a change to the live list shows at once.
  EXPECT_EQ(log.GetLinkNode(), &root);
  EXPECT_TRUE(log.IsCurLinkValid());
  log.m_vLive = {&a};
  EXPECT_FALSE(log.IsCurLinkValid()) << "the root went";
  // Each of these is still recorded as a link, but its node cannot be resolved: no digits, no hex
  // digits, no id, an id beyond 32 bits, and 17 hex digits, more than a 64-bit address holds.
  for (const char* hostile : {"<link type=nodeptr ref=0x id=1>empty</link>", "<link type=nodeptr ref=0xzz id=1>not hex</link>",
                              "<link type=nodeptr ref=0x10 id=>no id</link>",
                              "<link type=nodeptr ref=0x10 id=99999999999>id too large</link>",
                              "<link type=nodeptr ref=0x12345678901234567 id=1>too long</link>"}) {
    SCOPED_TRACE(hostile);
    MsgLog other;
    other.m_vLive = {&a};
    other.LogInformation(hostile);
    ASSERT_EQ(other.GetLinks().size(), 1u);
    ASSERT_TRUE(other.HitTestLink(other.GetLinks().begin()->first));
    EXPECT_EQ(other.GetLinkNode(), nullptr);
  }
  // The node got another id (another node has the number), or went.
  log.m_mapNodes[12] = &b;
  ASSERT_TRUE(log.HitTestLink(at[0]));
  // The number 12 now leads to b, whose id differs from the one in the link, so the link is
  // refused rather than opening the wrong node.
  EXPECT_FALSE(log.IsCurLinkValid());
  log.m_mapNodes.clear();
  EXPECT_FALSE(log.IsCurLinkValid());
  // Opening restyles the link as visited; the position off a link finds none.
  log.m_mapNodes[12] = &a;
  ASSERT_TRUE(log.HitTestLink(at[0]));
  log.MarkCurLinkVisited();
  EXPECT_GE(log.m_text.GetStyleAt(at[0]), COstrelLogModel::VISITED_STYLE);
  EXPECT_TRUE(log.HitTestLink(at[0])) << "a visited link still opens";
  EXPECT_FALSE(log.HitTestLink(at[0] - 1));
}

// The lines a real failing statement gives on the test server.
TEST_F(LogModelTest, APostgreSqlErrorIsWrittenWithItsCodesAndContext) {
  tlytest::TestServer server(tlytest::ServerKind::PostgreSQL);
  // Ends the test here when no PostgreSQL server is at hand.
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn conn;
  ASSERT_TRUE(conn.Connect(server.ConnString()));
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conn.Handle(), &stmt)));
  const char* sql = "select * from no_such_table_of_the_log";
  const SQLRETURN rc = SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS);
  ASSERT_EQ(rc, SQL_ERROR);
  MsgLog log;
  // DiagSQLError reports through the hub, so the log must be registered for the call; it reads the
  // error from stmt, which therefore has to stay allocated until afterwards.
  CQVMsg::Get().AddLog(&log);
  CQVMsg::Natives natives;
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(natives, conn.EnvHandle(), conn.Handle(), stmt, &DBMSTYPE::Postgres, rc,
                                       "test", sql, "reading the orders"),
            0);
  CQVMsg::Get().RemoveLog(&log);
  // Freed before the first ASSERT on the lines, which would leave the test and skip it.
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  const auto lines = log.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], sql) << "the statement first";
  // The native code is taken from what DiagSQLError collected instead of being fixed here. 42P01
  // is PostgreSQL's state for an undefined table, and -1 is SQL_ERROR.
  EXPECT_EQ(lines[1], "SQL Error. Native Code: " + std::to_string(natives.at(0)) +
                          ", SQLState: 42P01, Return Code: -1");
  EXPECT_EQ(lines[2], "Context: reading the orders");
  // Only the table name is looked for, as the wording around it belongs to the server and the
  // driver.
  EXPECT_NE(lines[3].find("no_such_table_of_the_log"), std::string::npos) << lines[3];
  // Statement, codes, context and driver text take several lines but count as one error.
  EXPECT_EQ(log.GetGroupCount(LOGGROUP::Error), 1u);
}

}  // namespace
