// The history ring without a window: adding, moving, removing and the menu
// positions, over a small owner that records what it was asked to show.
#include "tlymmn/tabs/itemhistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The value 0 stands for the empty item, so a default Item{} is one the ring must refuse. Equality
// on v is what makes two items duplicates and what HistoryRemoveItem matches against.
struct Item {
  int v = 0;
  bool operator==(const Item& o) const { return v == o.v; }
  bool IsEmpty() const { return v == 0; }
  bool GetMenuText(std::string& text) const {
    text = std::to_string(v);
    return true;
  }
};

class HistoryRing : public CQVItemHistory<Item> {
 public:
  HistoryRing(uint32_t capacity, uint32_t flags) : CQVItemHistory<Item>(capacity, 1920, 1935, flags) {}
  bool HistoryAllowGoTo(const Item& item) const override { return item.v != m_nBlocked; }
  // Records the item and then tries to add another, 1000 higher. Moving to 2 would offer 1002, so
  // if the ring took adds during a selection, the extra item would turn up in Items() and fail any
  // test that checks the contents after a move.
  void HistorySelectItem(Item& item) override {
    m_vShown.push_back(item.v);
    // A window adds what it shows; the ring ignores that while it selects.
    HistoryAddItem(Item{item.v + 1000}, 0);
  }
  // Returning false vetoes a move before the current item changes or HistorySelectItem is called.
  bool HistorySelectionChanging(unsigned) override { return !m_bRefuse; }
  void HistorySelectionChanged(unsigned old) override { m_vChangedFrom.push_back(old); }

  // The items newest first, the current one in brackets.
  std::string Items() const {
    std::vector<Item> items;
    HistoryGetItems(items);
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!out.empty()) out += ' ';
      // HistoryIsCurrent takes a position counted from the newest item, the same order
      // HistoryGetItems fills, so i serves both. An empty ring gives an empty text.
      out += HistoryIsCurrent(unsigned(i)) ? "[" + std::to_string(items[i].v) + "]" : std::to_string(items[i].v);
    }
    return out;
  }
  // Values go in from left to right, so the last one ends up newest and current.
  void Add(std::initializer_list<int> values) {
    for (int v : values) HistoryAddItem(Item{v}, 0);
  }
  using CQVItemHistory<Item>::HistoryGetIndex;
  using CQVItemHistory<Item>::HistoryGetTopIndex;
  using CQVItemHistory<Item>::HistoryGetBottomIndex;

  // Tests add only positive values, so -1 blocks nothing.
  int m_nBlocked = -1;
  bool m_bRefuse = false;
  std::vector<int> m_vShown;
  std::vector<unsigned> m_vChangedFrom;
};

TEST(ItemHistoryTest, AddingKeepsNoRepeatAndDropsTheOldestWhenFull) {
  HistoryRing ring(10, 0);
  EXPECT_FALSE(ring.HistoryHasItem());
  ring.HistoryAddItem(Item{}, 0);
  EXPECT_FALSE(ring.HistoryHasItem()) << "an empty item is not added";
  ring.Add({1, 1});
  EXPECT_EQ(ring.Items(), "[1]");
  EXPECT_FALSE(ring.HistoryHasMoreThanOneItem());
  // With the 1 already held, these nine bring the count to exactly the capacity of 10; the 11
  // added next pushes out the 1.
  ring.Add({2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_TRUE(ring.HistoryIsFull());
  ring.Add({11});
  EXPECT_EQ(ring.Items(), "[11] 10 9 8 7 6 5 4 3 2");
  EXPECT_TRUE(ring.HistoryIsFull());
  EXPECT_TRUE(ring.HistoryIsAtTop());
  // Adding is ignored while suspended.
  ring.HistorySetSuspendAdd(true);
  ring.Add({12});
  ring.HistorySetSuspendAdd(false);
  EXPECT_EQ(ring.Items(), "[11] 10 9 8 7 6 5 4 3 2");
}

TEST(ItemHistoryTest, AddingAfterGoingBackTruncatesUnlessForwardItemsAreKept) {
  HistoryRing truncating(10, 0);
  truncating.Add({1, 2, 3, 4});
  truncating.HistoryGoBack();
  truncating.HistoryGoBack();
  EXPECT_EQ(truncating.Items(), "4 3 [2] 1");
  EXPECT_EQ(truncating.m_vShown, (std::vector<int>{3, 2}));
  // The current item is 2, so the newer 3 and 4 are dropped before 5 goes on top.
  truncating.Add({5});
  EXPECT_EQ(truncating.Items(), "[5] 2 1");
  EXPECT_FALSE(truncating.HistoryAllowGoForward());

  HistoryRing keeping(10, CQVItemHistory<Item>::KEEP_FORWARD);
  EXPECT_FALSE(keeping.HistoryIsTruncateOnAdd());
  keeping.Add({1, 2, 3, 4});
  keeping.HistoryGoBack();
  keeping.HistoryGoBack();
  // With KEEP_FORWARD the new item goes above 4 and 3 rather than directly after the current 2.
  keeping.Add({5});
  EXPECT_EQ(keeping.Items(), "[5] 4 3 2 1");
  // Adding the item that is on top while an older one is current.
  keeping.HistoryGoBack();
  // The top already holds 5, so no second 5 is stored, and the current position stays on 4 instead
  // of jumping to the top.
  keeping.Add({5});
  EXPECT_EQ(keeping.Items(), "5 [4] 3 2 1");
}

TEST(ItemHistoryTest, NoDuplicateMovesAReaddedItemToTheTop) {
  HistoryRing ring(20, CQVItemHistory<Item>::NO_DUPLICATE);
  EXPECT_TRUE(ring.HistoryNoDuplicate());
  // The second 2 is not next to the first, so this checks more than the repeat of the top item:
  // the old entry is taken out of the middle and 3 and 1 keep their order.
  ring.Add({1, 2, 3, 2});
  EXPECT_EQ(ring.Items(), "[2] 3 1");
  ring.Add({1});
  EXPECT_EQ(ring.Items(), "[1] 2 3");
  HistoryRing one(20, CQVItemHistory<Item>::NO_DUPLICATE);
  one.Add({1, 2});
  one.HistoryGoBack();
  one.Add({1});
  EXPECT_EQ(one.Items(), "[1]") << "the forward item went, then the duplicate moved to the top";
}

TEST(ItemHistoryTest, MovingAsksTheOwnerAndShowsTheItem) {
  HistoryRing ring(10, 0);
  ring.Add({1, 2, 3});
  EXPECT_FALSE(ring.HistoryAllowGoForward());
  EXPECT_TRUE(ring.HistoryAllowGoBack());
  ring.m_nBlocked = 2;
  EXPECT_FALSE(ring.HistoryAllowGoBack()) << "the owner cannot show the item one step back";
  ring.m_nBlocked = -1;
  ring.m_bRefuse = true;
  ring.HistoryGoBack();
  EXPECT_EQ(ring.Items(), "[3] 2 1") << "a refused move changes nothing";
  EXPECT_TRUE(ring.m_vShown.empty());
  ring.m_bRefuse = false;
  ring.HistoryGoBack();
  EXPECT_EQ(ring.Items(), "3 [2] 1") << "the owner's own add while showing is ignored";
  // The value reported is the slot left, not the menu position: 3 was added third and sits in slot
  // 2, though its menu position is 0. The single entry also shows that the refused move sent no
  // notification.
  EXPECT_EQ(ring.m_vChangedFrom, (std::vector<unsigned>{2}));
  ring.HistoryGoTop();
  EXPECT_EQ(ring.Items(), "[3] 2 1");
  // Menu positions: the n-th item back from the top.
  EXPECT_TRUE(ring.HistoryAllowSetCurrent(2));
  EXPECT_FALSE(ring.HistoryAllowSetCurrent(0)) << "already current";
  EXPECT_FALSE(ring.HistoryAllowSetCurrent(3));
  ring.HistorySetCurrent(3);
  EXPECT_EQ(ring.Items(), "[3] 2 1") << "a position beyond the bottom does nothing";
  ring.HistorySetCurrent(2);
  EXPECT_EQ(ring.Items(), "3 2 [1]");
  EXPECT_TRUE(ring.HistoryIsAtBottom());
  ring.HistoryGoBack();
  EXPECT_EQ(ring.Items(), "3 2 [1]") << "nothing older";
}

TEST(ItemHistoryTest, GoPreviousAlternatesBetweenTheTwoLastShownItems) {
  HistoryRing ring(10, 0);
  ring.Add({1});
  ring.HistoryGoPrevious();
  EXPECT_EQ(ring.Items(), "[1]");
  ring.Add({2, 3, 4});
  ring.HistoryGoPrevious();
  EXPECT_EQ(ring.Items(), "4 [3] 2 1");
  ring.HistoryGoPrevious();
  EXPECT_EQ(ring.Items(), "[4] 3 2 1");
  ring.HistoryGoBack();
  ring.HistoryGoBack();
  EXPECT_EQ(ring.Items(), "4 3 [2] 1");
  ring.HistoryGoPrevious();
  EXPECT_EQ(ring.Items(), "4 [3] 2 1") << "after a move back, forward";
  ring.HistoryGoPrevious();
  EXPECT_EQ(ring.Items(), "4 3 [2] 1") << "after a move forward, back";
  // Position 3 of four items is the oldest, 1. Nothing lies behind it, so the only way to go is
  // forward to 2.
  ring.HistorySetCurrent(3);
  ring.HistoryGoPrevious();
  EXPECT_EQ(ring.Items(), "4 3 [2] 1") << "at the bottom: forward";
}

// Removal in a ring that does not wrap and in one that does (capacity 5, the
// newest items in slots 0 and 1 after seven additions).
TEST(ItemHistoryTest, RemovingKeepsTheOrderAndTheCurrentItem) {
  struct Case {
    const char* what;
    std::initializer_list<int> added;
    int back;
    int removed;
    const char* expected;
  };
  // In the wrapped rows value v lands in slot (v - 1) % 5, so after seven additions 6 and 7 fill
  // slots 0 and 1 while 3, 4 and 5 stay in slots 2 to 4. The rows also fix which neighbour becomes
  // current when the current item goes: removing 3 from 1 to 4 selects the older 2, while removing
  // the bottom item, or 4 in the wrapped upper part, selects the newer one.
  const Case cases[] = {
      {"the only item", {1}, 0, 1, ""},
      {"the current top", {1, 2, 3}, 0, 3, "[2] 1"},
      {"the current bottom", {1, 2, 3}, 2, 1, "3 [2]"},
      {"the current middle item", {1, 2, 3, 4}, 1, 3, "4 [2] 1"},
      {"a middle item below the current one", {1, 2, 3, 4}, 0, 2, "[4] 3 1"},
      {"a middle item above the current one", {1, 2, 3, 4}, 3, 3, "4 2 [1]"},
      {"an item not held", {1, 2}, 0, 9, "[2] 1"},
      {"wrapped: an item of the lower stretch", {1, 2, 3, 4, 5, 6, 7}, 0, 6, "[7] 5 4 3"},
      {"wrapped: the current item of the lower stretch", {1, 2, 3, 4, 5, 6, 7, 8}, 1, 7, "8 [6] 5 4"},
      {"wrapped: an item of the upper part", {1, 2, 3, 4, 5, 6, 7}, 0, 4, "[7] 6 5 3"},
      {"wrapped: the current item of the upper part", {1, 2, 3, 4, 5, 6, 7}, 3, 4, "7 6 [5] 3"},
      {"wrapped: below the current item of the upper part", {1, 2, 3, 4, 5, 6, 7}, 2, 4, "7 6 [5] 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HistoryRing ring(5, CQVItemHistory<Item>::KEEP_FORWARD);
    ring.Add(c.added);
    // Moving back comes after all additions, so back counts steps from the newest item: with seven
    // added, 3 steps make 4 current.
    for (int i = 0; i < c.back; ++i) ring.HistoryGoBack();
    ring.HistoryRemoveItem(Item{c.removed});
    EXPECT_EQ(ring.Items(), c.expected);
    // An expected text whose first character is the terminator means the ring must report that it
    // holds nothing.
    EXPECT_EQ(ring.HistoryHasItem(), *c.expected != 0);
  }
  // Every occurrence goes.
  HistoryRing ring(10, CQVItemHistory<Item>::KEEP_FORWARD);
  // No two equal values are adjacent, so all five are stored. Removing 1 therefore has to clear
  // the top, the middle and the bottom in one call, and the current position passes from the top 1
  // to 3.
  ring.Add({1, 2, 1, 3, 1});
  ring.HistoryRemoveItem(Item{1});
  EXPECT_EQ(ring.Items(), "[3] 2");
  ring.HistoryClear();
  EXPECT_FALSE(ring.HistoryHasItem());
  EXPECT_EQ(ring.HistoryGetCurrentIndex(), CQVItemHistory<Item>::kNone);
}

TEST(ItemHistoryTest, MenuPositionsMapToSlotsAcrossTheWrap) {
  HistoryRing ring(5, 0);
  EXPECT_EQ(ring.HistoryGetIndex(0), CQVItemHistory<Item>::kNone);
  ring.Add({1, 2, 3});
  EXPECT_EQ(ring.HistoryGetIndex(0), 2u);
  EXPECT_EQ(ring.HistoryGetIndex(2), 0u);
  EXPECT_EQ(ring.HistoryGetIndex(3), CQVItemHistory<Item>::kNone);
  ring.Add({4, 5, 6, 7});
  // Slots now: 0 = 6, 1 = 7, 2 = 3, 3 = 4, 4 = 5; top 1, bottom 2.
  EXPECT_EQ(ring.HistoryGetTopIndex(), 1u);
  EXPECT_EQ(ring.HistoryGetBottomIndex(), 2u);
  // Position n maps to slot (1 - n) modulo 5: position 1 is slot 0 and position 2 wraps to slot 4.
  // Position 5 is past the five held items and gives kNone.
  const uint32_t expected[] = {1, 0, 4, 3, 2, CQVItemHistory<Item>::kNone};
  for (unsigned n = 0; n < 6; ++n) EXPECT_EQ(ring.HistoryGetIndex(n), expected[n]) << n;
  // The copy holds the same slots.
  HistoryRing copy(ring);
  EXPECT_EQ(copy.Items(), "[7] 6 5 4 3");
}

}  // namespace
