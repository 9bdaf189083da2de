/*
 * Checks the status stack of IQVSQLCancel and the two ways in which CancelExecute has nothing to
 * do. Most tests drive a small subclass: statuses are pushed and popped, then the IDs left on the
 * stack are compared with the expected list, oldest first. The results of push and pop are checked
 * along with the contents, because they report a change of size and not what was changed. The copy
 * test also shows that two objects share neither stack nor lock, using a second thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/thread.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstatus.h"

namespace {

// Makes SetCancelHandle callable from the tests and turns the stack into a list of IDs, so a whole
// stack can be compared in one expectation.
class Cancel : public IQVSQLCancel<TR_STATUS> {
 public:
  using IQVSQLCancel::SetCancelHandle;
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (auto* s : GetStatusStack()) ids.push_back(s->GetID());
    return ids;
  }
};

using StatusIds = std::vector<uint32_t>;

}  // namespace

TEST(StatusStack, BusyOnlyAtTheBottom) {
  Cancel c;
  EXPECT_EQ(c.PushStatus(TR_STATUS::None), 0);
  // BUSY is accepted here because the stack is still empty; pushing None just before added
  // nothing. Over EXECUTING the same push gives 0.
  EXPECT_EQ(c.PushStatus(TR_STATUS::BUSY), 1);
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::BUSY}));
  c.ClearStatus();
  c.PushStatus(TR_STATUS::EXECUTING);
  EXPECT_EQ(c.PushStatus(TR_STATUS::BUSY), 0);
  c.PushStatus(TR_STATUS::ERR);
  // The auto-pop Error goes and BUSY is still not pushed: the size changed.
  EXPECT_EQ(c.PushStatus(TR_STATUS::BUSY), 1);
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::EXECUTING}));
  EXPECT_EQ(c.GetStatusCount(TR_STATUS::ERR), 0);
}

TEST(StatusStack, AutoPopEntriesGoFirst) {
  Cancel c;
  c.PushStatus(TR_STATUS::EXECUTING);
  c.PushStatus(TR_STATUS::ERR);
  // Two entries leave, the auto-pop ERR and then EXECUTING beneath it, yet the result is 1: it
  // says that the size changed, not by how much.
  EXPECT_EQ(c.PopStatus(), 1);
  EXPECT_TRUE(c.Ids().empty());
  // The addresses are compared: an empty stack answers with the shared None object itself.
  EXPECT_EQ(&c.GetStatus(), &TR_STATUS::None);

  c.PushStatus(TR_STATUS::EXECUTING);
  c.PushStatus(TR_STATUS::ERR);
  c.PushStatus(TR_STATUS::FETCHING);
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::EXECUTING, TR_STATUS::FETCHING}));
  // Popping by status reaches beneath the top: EXECUTING goes and FETCHING above it stays. A
  // second try finds nothing and gives 0.
  EXPECT_EQ(c.PopStatus(TR_STATUS::EXECUTING), 1);
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::FETCHING}));
  EXPECT_FALSE(c.HasStatus(TR_STATUS::EXECUTING));
  EXPECT_TRUE(c.HasStatus(TR_STATUS::FETCHING));
  EXPECT_EQ(c.PopStatus(TR_STATUS::EXECUTING), 0);
}

TEST(StatusStack, ReturnCodesAndReplacements) {
  Cancel c;
  struct Case {
    int16_t rc;
    int pushed;
  } cases[] = {{0, 0}, {1, 0}, {100, 0}, {-1, 1}, {2, 1}};
  for (auto k : cases) {
    // Without this, the ERR pushed for -1 would make way for the entry pushed for 2, the size
    // would stay 1 and the last case would give 0.
    c.ClearStatus();
    EXPECT_EQ(c.PushStatus(k.rc), k.pushed) << k.rc;
  }
  c.ClearStatus();
  c.PushStatus(TR_STATUS::EXECUTING);
  EXPECT_EQ(c.PopPushStatus(int16_t(-1)), 0);  // Executing replaced by Error: same size
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::ERR}));
  c.PushStatus(TR_STATUS::EXECUTING);
  // One entry replaces one here too, but this form returns 1 where the return-code form above gave
  // 0.
  EXPECT_EQ(c.PopPushStatus(TR_STATUS::EXECUTING, TR_STATUS::SUCCESS), 1);
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::SUCCESS}));
  // The predicate matches nothing on the stack; the 1 comes from SUCCESS, which goes as an
  // auto-pop entry whatever the predicate says. FETCHING below is lasting, so there an unmatched
  // predicate gives 0.
  EXPECT_EQ(c.PopStatusIf([](const TR_STATUS& s) { return s == TR_STATUS::FETCHING; }), 1);  // auto-pop removed
  EXPECT_EQ(c.GetStatusCount(TR_STATUS::SUCCESS), 0);
  c.PushStatus(TR_STATUS::FETCHING);
  EXPECT_EQ(c.PopStatusIf([](const TR_STATUS& s) { return s == TR_STATUS::EXECUTING; }), 0);
  EXPECT_EQ(c.PopStatusIf([](const TR_STATUS& s) { return s == TR_STATUS::FETCHING; }), 1);
}

// A passing state (connecting, an error) leaves the stack as soon as the next
// one comes; a lasting one (executing, fetching) stays beneath it.
TEST(StatusStack, PassingStatesMakeWayForTheNext) {
  struct Case {
    const TR_STATUS* first;
    bool passes;
  } cases[] = {
      {&TR_STATUS::CONNECTING, true}, {&TR_STATUS::ERR, true},
      {&TR_STATUS::EXECUTING, false}, {&TR_STATUS::FETCHING, false},
  };
  for (const Case& k : cases) {
    Cancel c;
    c.PushStatus(*k.first);
    c.PushStatus(TR_STATUS::CANCELING_EXECUTION);
    const StatusIds want = k.passes ? StatusIds{TR_STATUS::CANCELING_EXECUTION} : StatusIds{k.first->GetID(), TR_STATUS::CANCELING_EXECUTION};
    EXPECT_EQ(c.Ids(), want) << k.first->GetCaption();
  }
}

TEST(StatusStack, CopyGetsStateButOwnLocks) {
  Cancel a;
  a.PushStatus(TR_STATUS::EXECUTING);
  // A made-up address that is only compared, to see that the copies carry the handle over.
  a.SetCancelHandle(reinterpret_cast<void*>(0x1));
  Cancel b(a);
  Cancel c;
  c.PushStatus(TR_STATUS::TESTING_CONNECTION);
  // Assignment replaces the stack instead of adding to it, so TESTING_CONNECTION must be gone from
  // c afterwards.
  c = a;
  for (Cancel* copy : {&b, &c}) {
    EXPECT_EQ(copy->Ids(), (StatusIds{TR_STATUS::EXECUTING}));
    EXPECT_EQ(copy->GetStatusCount(TR_STATUS::EXECUTING), 1);
    EXPECT_FALSE(copy->HasStatus(TR_STATUS::TESTING_CONNECTION));
    EXPECT_EQ(copy->GetCancelHandle().m_nType, SQL_HANDLE_STMT);
    EXPECT_EQ(copy->GetCancelHandle().m_hHandle, reinterpret_cast<void*>(0x1));
  }
  b.PushStatus(TR_STATUS::FETCHING);
  EXPECT_EQ(a.Ids(), (StatusIds{TR_STATUS::EXECUTING}));
  EXPECT_EQ(b.Ids(), (StatusIds{TR_STATUS::EXECUTING, TR_STATUS::FETCHING}));
  EXPECT_EQ(a.GetStatusCount(TR_STATUS::FETCHING), 0);
  // While a's status lock is held (its predicate runs under it), another
  // thread still changes the copy's stack.
  std::future<int> other;
  bool ownLock = false;
  a.PopStatusIf([&](const TR_STATUS&) {
    // The future is declared outside the predicate because the destructor of one from std::async
    // waits for its task. Destroyed in here, it would hang if both objects shared a lock; this way
    // the wait ends after 10 seconds and ownLock stays false.
    other = std::async(std::launch::async, [&] { return b.PopStatus(TR_STATUS::FETCHING); });
    ownLock = other.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    return false;
  });
  EXPECT_TRUE(ownLock);
  EXPECT_EQ(other.get(), 1);
  EXPECT_EQ(b.Ids(), (StatusIds{TR_STATUS::EXECUTING}));
  for (Cancel* x : {&a, &b, &c}) x->ClearCancelHandle();
}

TEST(CancelExecute, NothingRegistered) {
  Cancel c;
  EXPECT_EQ(c.CancelExecute(), 0);
  EXPECT_TRUE(c.Ids().empty());
}

TEST(CancelExecute, UIThreadLeavesAnUnderwayCancelAlone) {
  plt::SetUIThread();
  Cancel c;
  c.SetCancelHandle(reinterpret_cast<void*>(0x1));
  c.PushStatus(TR_STATUS::CANCELING_EXECUTION);
  // The status on top says that a cancel is underway, so the call returns 0 and adds no second
  // entry.
  EXPECT_EQ(c.CancelExecute(), 0);
  EXPECT_EQ(c.Ids(), (StatusIds{TR_STATUS::CANCELING_EXECUTION}));
}
