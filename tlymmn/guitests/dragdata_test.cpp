// What makes drag data valid, what it says it drags, and the effect a drop
// target reports for a left and a right-button drag.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <tuple>
#include <vector>

#include "tlymmn/tree/dragdata.h"
#include "tlymmn/workspace/node.h"
#include "testsupport/treedoubles.h"

namespace {

using Source = treetest::DragSource;

// Only tab 1 has a node; for any other index the answer is null.
class Tabs : public IOstrelMainTabDrag {
 public:
  IOstrelDragSource* GetDragSource() override { return &m_source; }
  NODE* GetTabNode(int32_t tab) const override { return tab == 1 ? m_pNode : nullptr; }
  Source m_source;
  NODE* m_pNode = nullptr;
};

class Pane : public IOstrelCmpListPaneDrag {
 public:
  IOstrelDragSource* GetDragSource() override { return &m_source; }
  Source m_source;
};

TEST(DragDataTest, ValidityFollowsWhatIsSet) {
  Source src;
  NODE node(NODETYPE::COMPARISON_FOLDER), loose(NODETYPE::COMPARISON_FOLDER);
  int item = 0;
  // Only "node" gets an item; "loose" stays without one. The handle and the two pointers cast
  // below all hold the address of an int, so they may be compared or tested for null but never
  // dereferenced.
  node.SetHandleItem(&item);
  auto* fcd = reinterpret_cast<COstrelFcd*>(&item);
  COstrelCmpBase* cmp = reinterpret_cast<COstrelCmpBase*>(&item);
  Pane pane;
  Tabs tabs;
  tabs.m_pNode = &node;
  // Fills fresh drag data and returns what Set answered together with a copy of the data, so that
  // both can be checked later.
  auto make = [](auto fill) {
    DragData d;
    bool set = fill(d);
    return std::make_pair(set, d);
  };
  // A node without an item is refused alone but accepted in a list. The last case depends on
  // order: the table is built and checked before the source is given its facade further down.
  std::vector<std::tuple<const char*, std::pair<bool, DragData>, bool>> cases = {
      {"empty", make([](DragData&) { return false; }), false},
      {"a node with an item", make([&](DragData& d) { return d.Set(&src, &node); }), true},
      {"a node without an item", make([&](DragData& d) { return d.Set(&src, &loose); }), false},
      {"a node list", make([&](DragData& d) { return d.Set(&src, std::list<NODE*>{&loose}, true); }), true},
      {"an empty node list", make([&](DragData& d) { return d.Set(&src, std::list<NODE*>{}, false); }), false},
      {"rows", make([&](DragData& d) { return d.Set(&src, std::vector<int32_t>{3}); }), true},
      {"no rows", make([&](DragData& d) { return d.Set(&src, std::vector<int32_t>{}); }), false},
      {"an unsync row", make([&](DragData& d) { return d.Set(pane, 0); }), true},
      {"a negative unsync row", make([&](DragData& d) { return d.Set(pane, -1); }), false},
      {"a tab", make([&](DragData& d) { return d.Set(tabs, 1); }), true},
      {"a negative tab", make([&](DragData& d) { return d.Set(tabs, -1); }), false},
      {"row pairs of a source without a facade",
       make([&](DragData& d) { return d.Set(&src, cmp, 0, {{1, 2}}); }), false},
  };
  for (auto& [what, got, valid] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(got.second.IsValid(), valid);
    // Pairs are taken even while the source has no facade yet.
    if (std::string(what) != "row pairs of a source without a facade") {
      // Apart from the row pairs, Set's own answer agrees with IsValid.
      EXPECT_EQ(got.first, valid);
    }
  }
  // Row pairs need a side of 0 or 1 and a source that reports a facade.
  src.m_pFcd = fcd;
  DragData d;
  ASSERT_TRUE(d.Set(&src, cmp, 1, {{1, 2}}));
  EXPECT_TRUE(d.IsValid());
  // Set takes the pairs with a side of 2, and only IsValid turns them down, so a true result from
  // Set does not prove that the data is valid. An empty list of pairs, as below, is refused by Set
  // itself.
  ASSERT_TRUE(d.Set(&src, cmp, 2, {{1, 2}}));
  EXPECT_FALSE(d.IsValid());
  EXPECT_FALSE(d.Set(&src, cmp, 0, {}));
  // What is dragged, and copies compare equal.
  ASSERT_TRUE(d.Set(tabs, 1));
  // The data was set with a tab, so the node comes from GetTabNode(1) and the item is that node's
  // handle.
  EXPECT_EQ(d.GetNode(), &node);
  EXPECT_EQ(d.GetItem(), &item);
  ASSERT_TRUE(d.Set(&src, std::list<NODE*>{&loose, &node}, false));
  // For a list the first node stands for the whole drag, even though it has no item.
  EXPECT_EQ(d.GetNode(), &loose);
  std::list<NODE*> nodes;
  EXPECT_EQ(d.GetNodes(nodes), 2u);
  DragData copy;
  copy.Copy(d);
  EXPECT_TRUE(copy == d);
  // The copy-only flag counts in the comparison: changing it alone makes two otherwise equal
  // objects differ.
  copy.m_bCopyOnly = true;
  EXPECT_FALSE(copy == d);
  EXPECT_EQ(d.GetFcd(), fcd);
  d.Clear();
  // Cleared numbers are -1 and not 0, because 0 is a valid row and a valid side. The side is
  // unsigned, so there it reads as 4294967295.
  EXPECT_EQ(d.m_nUnsyncRow, -1);
  EXPECT_EQ(d.m_nTab, -1);
  EXPECT_EQ(d.m_nSide, uint32_t(-1));
}

// Answers for copying and moving separately, so each case can allow one and forbid the other.
class Target : public IOstrelDropTarget {
 public:
  plt::WindowId GetDropWnd() const override { return 0; }
  bool AllowDrop(bool copy) override { return copy ? m_bCopy : m_bMove; }
  bool IsDragCopy() override { return m_bCtrl; }
  bool m_bCopy = false, m_bMove = false, m_bCtrl = false;
};

TEST(DragDataTest, DropEffectOfLeftAndRightButtonDrags) {
  Source src;
  NODE node(NODETYPE::COMPARISON_FOLDER);
  int item = 0;
  node.SetHandleItem(&item);
  src.m_drag.m_data.Set(&src, &node);
  // A left drag asks for a copy with Ctrl and for a move without it: a permitted move gives 2, a
  // permitted copy 1, and a request the target forbids gives 0 even if it allows the other. A
  // right drag gives 2 although only copying is allowed, and 0 when neither is.
  struct Case {
    bool right, ctrl, copy, move;
    uint32_t effect;
  } cases[] = {
      {false, false, false, true, 2}, {false, true, true, false, 1}, {false, false, true, false, 0},
      {false, true, false, true, 0},  {true, false, true, false, 2}, {true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << c.ctrl << c.copy << c.move);
    // GetDropEffect receives only the data, so the button is set on the source that the data was
    // filled from.
    src.m_drag.m_bRightButton = c.right;
    Target t;
    t.m_bCopy = c.copy;
    t.m_bMove = c.move;
    t.m_bCtrl = c.ctrl;
    EXPECT_EQ(t.GetDropEffect(src.m_drag.m_data), c.effect);
  }
  EXPECT_TRUE(src.IsDragSource());
  EXPECT_TRUE(src.IsDragActive());
  src.m_drag.Clear();
  EXPECT_FALSE(src.IsDragActive());
  // The last case left the flag true, so false here shows that Clear resets it.
  EXPECT_FALSE(src.m_drag.m_bRightButton);
}

}  // namespace
