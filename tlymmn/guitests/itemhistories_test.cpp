// The windows that keep a back-and-forward history, each with the ring it
// was built with: how many items it keeps, the menu commands that name
// them, and whether an addition keeps the forward items or drops repeats.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "testsupport/doubles/tabdoubles.h"
#include "testsupport/uitest.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/tabs/wndostrelsql.h"

namespace {

struct Ring {
  uint32_t capacity, first, last, flags;
  bool operator==(const Ring& o) const {
    return capacity == o.capacity && first == o.first && last == o.last && flags == o.flags;
  }
};
void PrintTo(const Ring& r, std::ostream* os) {
  *os << "{" << r.capacity << ", " << r.first << ", " << r.last << ", " << r.flags << "}";
}
template <class H>
Ring RingOf(const H& history) {
  return {history.HistoryGetCapacity(), history.HistoryGetIDGoToBase(), history.HistoryGetIDGoToLast(),
          history.HistoryGetFlags()};
}

TEST(ItemHistoriesTest, EachWindowKeepsTheRingItWasBuiltWith) {
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  uitest::Frame frame(wxSize(900, 300));
  auto* msg = new CWndOstrelMsgHost;
  ASSERT_TRUE(msg->Create(frame.panel()));
  tabtest::Host host;
  CTabCtrlOstrelMain mainTabs(&host);
  CWndOstrelPropertyPane properties;
  CWndOstrelSQLPane sql;

  struct Case {
    std::string owner;
    Ring ring, expected;
  };
  const Ring log{10, 1920, 1935, 0x1};  // forward items kept
  std::vector<Case> cases = {
      {"main tabs", RingOf(mainTabs), {10, 1870, 1885, 0}},
      {"properties views", RingOf(properties), {20, kNone, kNone, 0x2}},  // repeats dropped
      {"SQL views", RingOf(sql), {20, kNone, kNone, 0x2}},
  };
  std::vector<CWndOstrelLog*> logs;
  msg->GetItems(logs);
  ASSERT_EQ(logs.size(), 4u);
  for (CWndOstrelLog* pane : logs) {
    std::string name;
    pane->GetName(name);
    cases.push_back({name + " log", RingOf(*pane), log});
  }
  for (const Case& c : cases) EXPECT_EQ(c.ring, c.expected) << c.owner;
}

}  // namespace
