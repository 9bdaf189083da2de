#include <gtest/gtest.h>

#include <utility>

#include "tlymcom/vocab/countertype.h"

namespace {
using C = tagOstrelColor;
constexpr OstrelColorGetter No = nullptr;
}  // namespace

TEST(CounterType, RowCounters) {
  struct Case {
    const COUNTER_TYPE_ROW& v;
    OstrelColorGetter color;
    uint32_t mask;
    bool list, zero;
  } cases[] = {
      {COUNTER_TYPE_ROW::NEW1, &C::GetNewTextColor, 0x1, true, true},
      {COUNTER_TYPE_ROW::NEW2, &C::GetNewTextColor, 0x2, true, true},
      {COUNTER_TYPE_ROW::DELETE1, &C::GetDeleteTextColor, 0x1000, true, true},
      {COUNTER_TYPE_ROW::DELETE2, &C::GetDeleteTextColor, 0x10000, true, true},
      {COUNTER_TYPE_ROW::INSERT1, &C::GetInsertTextColor, 0x2000, true, true},
      {COUNTER_TYPE_ROW::INSERT2, &C::GetInsertTextColor, 0x20000, true, true},
      {COUNTER_TYPE_ROW::UPDATE1, &C::GetUpdateTextColor, 0x4000, true, true},
      {COUNTER_TYPE_ROW::UPDATE2, &C::GetUpdateTextColor, 0x40000, true, true},
      {COUNTER_TYPE_ROW::DELETED1, No, 0xFFFFFFFF, false, false},
      {COUNTER_TYPE_ROW::DELETED2, No, 0xFFFFFFFF, false, false},
      {COUNTER_TYPE_ROW::INSERTED1, No, 0xFFFFFFFF, false, false},
      {COUNTER_TYPE_ROW::INSERTED2, No, 0xFFFFFFFF, false, false},
      {COUNTER_TYPE_ROW::UPDATED1, No, 0xFFFFFFFF, false, false},
      {COUNTER_TYPE_ROW::UPDATED2, No, 0xFFFFFFFF, false, false},
      {COUNTER_TYPE_ROW::ERROR1, &C::GetTaskErrorColor, 0x8000, true, false},
      {COUNTER_TYPE_ROW::ERROR2, &C::GetTaskErrorColor, 0x80000, true, false},
      {COUNTER_TYPE_ROW::DIF, &C::GetSameButRowDifTextColor, 0x4, true, true},
      {COUNTER_TYPE_ROW::SAME, &C::GetSameTextColor, 0x8, true, true},
      {COUNTER_TYPE_ROW::FILTERED, No, 0, true, false},
      {COUNTER_TYPE_ROW::PRIMARY, No, 0, true, false},
      {COUNTER_TYPE_ROW::RESULT, No, 0, true, false},
      {COUNTER_TYPE_ROW::ALL1, No, 0xD, true, false},
      {COUNTER_TYPE_ROW::ALL2, No, 0xE, true, false},
      {COUNTER_TYPE_ROW::COL_DIF, &C::GetSameButRowDifTextColor, 0, true, true},
      {COUNTER_TYPE_ROW::COL_UPD_PENDING, &C::GetUpdateTextColor, 0xFFFFFFFF, false, true},
      {COUNTER_TYPE_ROW::COL_UPDATED, No, 0xFFFFFFFF, false, false},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_EQ(c.v.GetColorGetter(), c.color);
    EXPECT_EQ(c.v.GetFilterMask(), c.mask);
    EXPECT_EQ(c.v.IsList(), c.list);
    EXPECT_EQ(c.v.IsZeroColor(), c.zero);
  }
  // Column headings: a kind counted on both sides has one heading for both,
  // except where the side is the point; the column counters have none.
  using R = COUNTER_TYPE_ROW;
  const std::pair<const R*, const R*> sameHeading[] = {
      {&R::DELETE1, &R::DELETE2},   {&R::INSERT1, &R::INSERT2},     {&R::UPDATE1, &R::UPDATE2},
      {&R::DELETED1, &R::DELETED2}, {&R::INSERTED1, &R::INSERTED2}, {&R::UPDATED1, &R::UPDATED2},
      {&R::ERROR1, &R::ERROR2}};
  for (const auto& [one, two] : sameHeading) {
    EXPECT_STRNE(one->GetLabel(), "") << one->GetID();
    EXPECT_STREQ(one->GetLabel(), two->GetLabel()) << one->GetID();
  }
  for (const auto& [one, two] : {std::pair{&R::NEW1, &R::NEW2}, std::pair{&R::ALL1, &R::ALL2}}) {
    EXPECT_STRNE(one->GetLabel(), "") << one->GetID();
    EXPECT_STRNE(one->GetLabel(), two->GetLabel()) << one->GetID();
  }
  for (const R* r : {&R::DIF, &R::SAME, &R::FILTERED, &R::PRIMARY, &R::RESULT}) EXPECT_STRNE(r->GetLabel(), "");
  for (const R* r : {&R::COL_DIF, &R::COL_UPD_PENDING, &R::COL_UPDATED}) EXPECT_STREQ(r->GetLabel(), "");
  EXPECT_EQ(&COUNTER_TYPE_ROW_COL_UPDATED, &R::COL_UPDATED) << "the updates sections' name of the kind";
  struct Do {
    uint32_t mask;
    CSideSet sides;
  } dos[] = {{0x1, COUNTER_TYPE::setDo0},     {0x2, COUNTER_TYPE::setDo1},     {0x1000, COUNTER_TYPE::setDo0},
             {0x10000, COUNTER_TYPE::setDo1}, {0x8000, COUNTER_TYPE::setDo0},  {0x80000, COUNTER_TYPE::setDo1},
             {0x4, COUNTER_TYPE::setDoBoth},  {0x8, COUNTER_TYPE::setDoBoth},  {0, COUNTER_TYPE::setDoBoth},
             {0xD, COUNTER_TYPE::setDo0},     {0xE, COUNTER_TYPE::setDo1},     {0x3, COUNTER_TYPE::setDoEmpty},
             {0xFFFFFFFF, COUNTER_TYPE::setDoEmpty}};
  for (const auto& d : dos) EXPECT_EQ(COUNTER_TYPE_ROW::GetFilterMaskDo(d.mask), d.sides) << std::hex << d.mask;
  EXPECT_EQ(&COUNTER_TYPE_ROW::GetFilterMaskDo(0x3), &COUNTER_TYPE::setDoEmpty);
}

TEST(CounterType, ColumnCountersMirrorPerSide) {
  struct Case {
    const COUNTER_TYPE_COL& v;
    uint32_t id;
    uint16_t mask, partner;
    bool list;
    uint16_t side0, side1;  // GetFilterMask
  } cases[] = {
      {COUNTER_TYPE_COL::NEW1, 26, 0x1, 0x2, true, 0x1, 0x2},
      {COUNTER_TYPE_COL::NEW2, 27, 0x2, 0x1, true, 0x1, 0x2},
      {COUNTER_TYPE_COL::DIF, 28, 0x4, 0xFFFF, true, 0x4, 0x4},
      {COUNTER_TYPE_COL::NONKEY, 31, 0x60, 0xFFFF, true, 0x60, 0x60},
      {COUNTER_TYPE_COL::NONKEY2, 33, 0x40, 0x20, true, 0x20, 0x40},
      {COUNTER_TYPE_COL::FILTERED, 36, 0, 0xFFFF, true, 0, 0},
      {COUNTER_TYPE_COL::HIDDEN, 37, 0x3000, 0xFFFF, false, 0x3000, 0x3000},
      {COUNTER_TYPE_COL::HIDDEN1, 38, 0x1000, 0x2000, false, 0x1000, 0x2000},
      {COUNTER_TYPE_COL::EXCLUDE_SEL2, 42, 0x8000, 0x4000, false, 0x4000, 0x8000},
      {COUNTER_TYPE_COL::EXCLUDE_UPD1, 43, 0x200, 0x400, true, 0x200, 0x400},
      {COUNTER_TYPE_COL::ALL, 45, 0, 0xFFFF, true, 0, 0},
      {COUNTER_TYPE_COL::ALL1, 46, 0x81, 0x82, true, 0x81, 0x82},
      {COUNTER_TYPE_COL::ALL2, 47, 0x82, 0x81, true, 0x81, 0x82},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.v.GetID(), c.id);
    EXPECT_EQ(c.v.GetMask(), c.mask);
    EXPECT_EQ(c.v.GetPartnerMask(), c.partner);
    EXPECT_EQ(c.v.IsList(), c.list);
    EXPECT_EQ(c.v.GetFilterMask(0), c.side0);
    EXPECT_EQ(c.v.GetFilterMask(1), c.side1);
    EXPECT_EQ(c.v.GetFilterMask(7), c.side1);
  }
  EXPECT_EQ(COUNTER_TYPE_COL::GetFilterMaskDo(0x400), COUNTER_TYPE::setDo1);
  EXPECT_EQ(COUNTER_TYPE_COL::GetFilterMaskDo(0xC000), COUNTER_TYPE::setDoBoth);
  EXPECT_EQ(COUNTER_TYPE_COL::GetFilterMaskDo(0x3), COUNTER_TYPE::setDoEmpty);
  EXPECT_STREQ(COUNTER_TYPE_COL::Ignore.GetLabel(), "Ignore");
  EXPECT_EQ(COUNTER_TYPE_COL::Ignore.GetColorGetter(), &C::GetIgnoreTextColor);
}

TEST(CounterType, ObjectScriptAndTaskCounters) {
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_NEW1.GetID(), 48u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_NONE.GetFilterMask(), 0x80000000u);
  EXPECT_STREQ(COUNTER_TYPE_OBJ::ROW_NONE.GetLabel(), "Empty");
  // Done updates take their masks by side and kind of row change.
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_DELETED1.GetFilterMask(), 0x800000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_DELETED2.GetFilterMask(), 0x4000000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_INSERTED1.GetFilterMask(), 0x1000000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_INSERTED2.GetFilterMask(), 0x8000000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_UPDATED1.GetFilterMask(), 0x2000000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_UPDATED2.GetFilterMask(), 0x10000000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ROW_UPDATED2.GetID(), 63u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ALL.GetFilterMask(), 0xFFEFF000u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ALL.GetFilterMask() & COUNTER_TYPE_OBJ::Filtered.GetFilterMask(), 0u);
  EXPECT_EQ(COUNTER_TYPE_OBJ::ALL.GetID(), 68u);
  EXPECT_TRUE(COUNTER_TYPE_OBJ::COL_EXCLUDE_SEL1.IsList());

  EXPECT_EQ(COUNTER_EXEC_SCRIPT::Exec.GetID(), 69u);
  EXPECT_EQ(COUNTER_EXEC_SCRIPT::Errors.GetID(), 70u);
  EXPECT_FALSE(COUNTER_EXEC_SCRIPT::Exec.IsList());
  EXPECT_TRUE(COUNTER_EXEC_SCRIPT::Exec.IsZeroColor());
  EXPECT_STREQ(COUNTER_EXEC_SCRIPT::Exec.GetLabel(), "Statements executed");

  EXPECT_EQ(COUNTER_TYPE_TASK::PENDING.GetID(), 71u);
  EXPECT_EQ(COUNTER_TYPE_TASK::ALL.GetID(), 78u);
  EXPECT_EQ(COUNTER_TYPE_TASK::ALL.GetFilterMask(), 0x7Fu);
  EXPECT_STREQ(COUNTER_TYPE_TASK::CompleteInsUpdPass.GetLabel(), "Complete (ins/upd pass)");
  EXPECT_EQ(COUNTER_TYPE_TASK::PAUSED.GetColorGetter(), No);
}

TEST(CounterType, ZeroCountsAndColours) {
  tagSysColors sys{QVRGB(255, 255, 255), QVRGB(0, 0, 0), QVRGB(240, 240, 240)};
  tagOstrelColor colors;
  colors.Reset(sys);
  const QVCOLORREF text = QVRGB(1, 2, 3);
  EXPECT_EQ(COUNTER_TYPE_ROW::ERROR1.GetColor(colors, 0, text), text);
  EXPECT_EQ(COUNTER_TYPE_ROW::ERROR1.GetColor(colors, 2, text), colors.GetTaskErrorColor());
  EXPECT_EQ(COUNTER_TYPE_ROW::NEW1.GetColor(colors, 0, text), QVRGB(128, 0, 0));
  EXPECT_EQ(COUNTER_TYPE_ROW::FILTERED.GetColor(colors, 5, text), text);
}
