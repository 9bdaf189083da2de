// The metadata of every item of a list in one comparison: the items the
// indicators select, fetched on helper threads with their own connections and
// merged in item order; an item that cannot be read or a stop is never a
// silent success.
#include <algorithm>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"

namespace cobtest {
namespace {

class ManyTest : public SchObjTest {
 protected:
  // Tables t1..t5 on both sides, t6 on side 0 only, t7 on side 1 only; t5 is
  // a view on side 1 (the list sees it differ). Every table has a trigger
  // named after it; t2's fires at another time on side 1.
  void SetUp() override {
    SchObjTest::SetUp();
    if (HasFatalFailure()) return;
    m_prefix = tlytest::UniqueName("m");
    for (int s : {0, 1}) {
      for (int i = 1; i <= 7; ++i) {
        if ((i == 6 && s == 1) || (i == 7 && s == 0)) continue;
        if (i == 5 && s == 1) {
          Make(s, "create view " + QQ(T(5)) + " as select 1 as k", "drop view " + Quoted(T(5)));
          continue;
        }
        Table(s, T(i));
        Trigger(s, T(i), T(i) + "_tr", i == 2 && s == 1);
      }
    }
    m_list = ObjectNode(m_prefix + "%", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
    m_fcd2 = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
    m_ls = m_fcd2->Own(new TestTableLs(m_fcd2));
    m_fcd2->SetList(m_ls);
    ASSERT_EQ(m_fcd2->Set(m_list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->Set(m_list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->Retrieve(m_list, 0), 0) << HubText();
    ASSERT_EQ(m_ls->GetItemCountBase(), 7u) << HubText();
    ASSERT_EQ(m_ls->GetRowSameDifCount(0), 1) << "t5";
    // Each listed table becomes a node of its own, as the tree makes them.
    m_ls->GiveNodes([&](uint64_t id) {
      const std::string name = ItemName(id);
      const bool has[2] = {!m_ls->IsMissingItemID(0, id), !m_ls->IsMissingItemID(1, id)};
      return ObjectNode(name, has[0] ? RSTYPE::TBLVIEW : RSTYPE::NONE, has[1] ? RSTYPE::TBLVIEW : RSTYPE::NONE,
                        "TBLVIEW");
    });
  }
  std::string T(int i) const { return m_prefix + "_t" + std::to_string(i); }
  std::string ItemName(uint64_t id) {
    char buf[257];
    SQLLEN ind = SQL_NULL_DATA;
    m_fcd2->GetObjectNameFromID(m_ls->IsMissingItemID(0, id) ? 1 : 0, id, buf, sizeof buf, ind);
    return ind == SQL_NULL_DATA ? std::string() : std::string(buf);
  }
  // A trigger comparison over the list.
  TestTriggerCmp* Triggers(int16_t helpers, const std::string& fail = {}) {
    auto* cmp = m_fcd2->Own(new TestTriggerCmp(m_fcd2, fail));
    EXPECT_TRUE(cmp->IsMany());
    EXPECT_EQ(cmp->Set(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) cmp->Side(s)->SetMaxHelpers(helpers);
    return cmp;
  }
  // Every row of a side as text, in row order.
  static std::vector<std::string> Rows(CDOstrelCmpSchObjBase* d) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      std::string line;
      for (uint32_t c = 0; c < d->GetDataObjectColCount(); ++c) {
        GETTEXT gt(255, 0);
        const char* t = d->GetItemTextFromRowID(static_cast<int64_t>(d->GetRowID(i)), c, gt, nullptr);
        line += std::string(t ? t : "") + "|";
      }
      out.push_back(line);
    }
    return out;
  }
  static std::vector<std::string> Names(CDOstrelCmpSchObjBase* d) {
    std::vector<std::string> out;
    const int64_t col = d->GetColNumObjectName();
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      std::string t;
      out.push_back(d->GetItemStringT(t, d->GetRow(i), col));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> Trs(const std::vector<int>& tables) {
    std::vector<std::string> out;
    for (int i : tables) out.push_back(T(i) + "_tr");
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string m_prefix;
  NODE* m_list = nullptr;
  TestFcd* m_fcd2 = nullptr;
  TestTableLs* m_ls = nullptr;
};

// The triggers of the matched tables of both sides, in one comparison; the
// rows and their order are the same with one helper and with three.
TEST_P(ManyTest, OneComparisonOfEveryListedTablesTriggersWhateverTheHelpers) {
  std::vector<std::string> rows[2];
  for (int16_t helpers : {1, 3}) {
    SCOPED_TRACE(helpers);
    TestTriggerCmp* cmp = Triggers(helpers);
    EXPECT_EQ(cmp->Side(0)->GetHelperCount(5), helpers);
    ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    EXPECT_EQ(Names(cmp->Side(0)), Trs({1, 2, 3, 4, 5}));
    EXPECT_EQ(Names(cmp->Side(1)), Trs({1, 2, 3, 4})) << "t5 is a view there";
    EXPECT_EQ(cmp->Side(0)->GetRetrievedCount(), 5u);
    EXPECT_FALSE(cmp->HasPartialResults());
    // Pairs by trigger name: t2's differs, t5's is on side 0 alone. The
    // servers' sides are two databases, whose names (the catalog column of
    // every row) differ too.
    EXPECT_EQ(cmp->GetRowNewCount(0), 1);
    EXPECT_EQ(cmp->GetRowSameDifCount(0), Kind() == ServerKind::SQLite ? 1 : 4);
    for (int s : {0, 1}) {
      if (helpers == 1)
        rows[s] = Rows(cmp->Side(s));
      else
        EXPECT_EQ(Rows(cmp->Side(s)), rows[s]) << s;
    }
  }
}

// New on a side, different, same: each indicator takes its items.
TEST_P(ManyTest, TheIndicatorsChooseTheItems) {
  struct Case {
    int newInd[2], dif, same;
    std::vector<int> side0, side1;
  };
  const Case cases[] = {
      {{0, 0}, 1, 1, {1, 2, 3, 4, 5}, {1, 2, 3, 4}},
      {{0, 0}, 1, 0, {5}, {}},
      {{0, 0}, 0, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {{1, 0}, 0, 0, {6}, {}},
      {{0, 1}, 0, 0, {}, {7}},
      {{1, 1}, 1, 1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7}},
      {{0, 0}, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.newInd[0]) + std::to_string(c.newInd[1]) + std::to_string(c.dif) +
                 std::to_string(c.same));
    TestTriggerCmp* cmp = Triggers(2);
    cmp->m_nNew[0] = c.newInd[0], cmp->m_nNew[1] = c.newInd[1], cmp->m_nDif = c.dif, cmp->m_nSame = c.same;
    bool canceled = false;
    EXPECT_EQ(cmp->Side(0)->EstimateRetrieveItemCount(canceled),
              static_cast<int64_t>(c.newInd[0] + c.dif + 4 * c.same));
    ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    EXPECT_EQ(Names(cmp->Side(0)), Trs(c.side0));
    EXPECT_EQ(Names(cmp->Side(1)), Trs(c.side1));
  }
}

// An item whose statement fails leaves its rows out and says so: the
// comparison stands with the others, marked partial, the item named.
TEST_P(ManyTest, AnItemThatCannotBeReadMarksTheComparisonPartial) {
  for (int16_t helpers : {1, 3}) {
    SCOPED_TRACE(helpers);
    m_hub->Clear();
    TestTriggerCmp* cmp = Triggers(helpers, T(3));
    ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    EXPECT_EQ(Names(cmp->Side(0)), Trs({1, 2, 4, 5}));
    EXPECT_TRUE(cmp->HasPartialResults());
    EXPECT_EQ(cmp->Side(0)->GetFailedItems().size(), 1u);
    EXPECT_TRUE(m_hub->Has("Partial results")) << HubText();
    EXPECT_TRUE(m_hub->Has(T(3))) << HubText();
    EXPECT_EQ(cmp->Side(0)->GetRetrievedCount(), 4u);
  }
}

struct StopRun {
  TestTriggerCmp* cmp;
  NODE* node;
  int32_t rc = 0;
  static uint32_t Proc(void* p) {
    auto* r = static_cast<StopRun*>(p);
    r->rc = r->cmp->Retrieve(r->node, 0);
    return 0;
  }
};

// A retrieve told to stop ends canceled, with nothing kept.
TEST_P(ManyTest, AStoppedRetrieveIsCanceledNotEmpty) {
  TestTriggerCmp* cmp = Triggers(3);
  StopRun run{cmp, m_list};
  CQVThread thread(&StopRun::Proc, &run, nullptr, 0);
  ASSERT_TRUE(CreateThreadSuspend(&thread));
  thread.SignalStop();
  thread.Resume();
  thread.Join();
  EXPECT_TRUE(run.rc & CQVThread::ResultCanceled) << run.rc;
  EXPECT_EQ(cmp->GetRowCount(0), 0u);
  EXPECT_EQ(cmp->GetItemCountBase(), 0u);
}

// The helpers: the Medium share of the processors, no more than the items,
// and no more than a side's connection limit allows.
TEST_P(ManyTest, HelpersAreTheMediumShareBoundByItemsAndConnections) {
  TestTriggerCmp* cmp = Triggers(0);
  const int16_t medium = MAX_ACTIVE::Medium.GetResolvedCount();
  EXPECT_GE(medium, 1);
  EXPECT_EQ(cmp->Side(0)->GetHelperCount(1000), medium);
  EXPECT_EQ(cmp->Side(0)->GetHelperCount(1), 1);
  EXPECT_EQ(cmp->Side(0)->GetHelperCount(0), 0);
  cmp->Side(0)->SetMaxHelpers(9);
  EXPECT_EQ(cmp->Side(0)->GetHelperCount(1000), 9);
  // Under a root whose sides allow two connections each.
  NODE* list = ObjectNode(m_prefix + "%", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS", {},
                          NewFcd(Entry(0, 2), Entry(1, 2)));
  auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls = fcd->Own(new TestTableLs(fcd));
  fcd->SetList(ls);
  ASSERT_EQ(fcd->Set(list, 0), 0) << HubText();
  auto* limited = fcd->Own(new TestTriggerCmp(fcd));
  ASSERT_EQ(limited->Set(list, 0), 0) << HubText();
  limited->Side(0)->SetMaxHelpers(9);
  EXPECT_EQ(limited->Side(0)->GetHelperCount(1000), 2);
}

INSTANTIATE_TEST_SUITE_P(Products, ManyTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
