/*
 * Defines the constant tables of the five counter classes, the choice of a count's colour and the
 * lookups from a filter mask to comparison sides. Ids run without a gap from 0 to 78 across the
 * tables, because the base class compares counters by id alone and a repeated id would make two
 * kinds equal. The public references pick rows by position, so a row inserted in the middle shifts
 * each later name and id.
 */
#include "tlymcom/vocab/countertype.h"

namespace {
using C = tagOstrelColor;
// GetColor tests for this null before it calls the getter, so a counter without a colour needs no
// special row.
constexpr OstrelColorGetter kNoColor = nullptr;
// These are pointers to member functions, not colours. The colour is read from the palette object
// passed at the time of the call, so the tables stay constant while palettes differ.
constexpr OstrelColorGetter New = &C::GetNewTextColor, Del = &C::GetDeleteTextColor, Ins = &C::GetInsertTextColor,
                            Upd = &C::GetUpdateTextColor, Err = &C::GetTaskErrorColor,
                            Dif = &C::GetSameButRowDifTextColor, Same = &C::GetSameTextColor,
                            Ign = &C::GetIgnoreTextColor;
// All bits set, so it cannot be mistaken for side 0 or 1.
constexpr uint32_t Both = COUNTER_TYPE::BothSides;
// Differs from mask 0, which is a real value: a row counter with mask 0 still counts as a list,
// one with NoMask does not.
constexpr uint32_t NoM = COUNTER_TYPE_ROW::NoMask;
constexpr uint16_t NoP = COUNTER_TYPE_COL::NoMask;
}  // namespace

QVCOLORREF COUNTER_TYPE::GetColor(const tagOstrelColor& colors, uint64_t count, QVCOLORREF windowText) const {
  // With a count of 0, "Errors" falls back to window text, while "Deletes" keeps its colour
  // because its last field is true.
  if (!m_pfnColor || (count == 0 && !m_bZeroColor)) return windowText;
  return (colors.*m_pfnColor)();
}

// Row filter bits: 0x1/0x2 new on side 1/2, 0x4 different, 0x8 same,
// 0x1000/0x2000/0x4000/0x8000 pending delete/insert/update and errors on
// side 1, 0x10000 to 0x80000 the same for side 2.
constinit const COUNTER_TYPE_ROW COUNTER_TYPE_ROW::s_values[26] = {
    {0, "New 1", New, 0x1, 0, true},
    {1, "New 2", New, 0x2, 1, true},
    {2, "Deletes", Del, 0x1000, 0, true},
    {3, "Deletes", Del, 0x10000, 1, true},
    {4, "Inserts", Ins, 0x2000, 0, true},
    {5, "Inserts", Ins, 0x20000, 1, true},
    {6, "Updates", Upd, 0x4000, 0, true},
    {7, "Updates", Upd, 0x40000, 1, true},
    {8, "Deleted", kNoColor, NoM, Both, false},
    {9, "Deleted", kNoColor, NoM, Both, false},
    {10, "Inserted", kNoColor, NoM, Both, false},
    {11, "Inserted", kNoColor, NoM, Both, false},
    {12, "Updated", kNoColor, NoM, Both, false},
    {13, "Updated", kNoColor, NoM, Both, false},
    {14, "Errors", Err, 0x8000, 0, false},
    {15, "Errors", Err, 0x80000, 1, false},
    {16, "Different", Dif, 0x4, Both, true},
    {17, "Same", Same, 0x8, Both, true},
    {18, "Filtered", kNoColor, 0, Both, false},
    {19, "Primary", kNoColor, 0, Both, false},
    {20, "All", kNoColor, 0, Both, false},
    {21, "All 1", kNoColor, 0xD, 0, false},
    {22, "All 2", kNoColor, 0xE, 1, false},
    {23, "", Dif, 0, Both, true},
    {24, "", Upd, NoM, Both, true},
    {25, "", kNoColor, NoM, Both, false},
};
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::NEW1 = s_values[0];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::NEW2 = s_values[1];
// For pending changes and errors, the bit of side 2 is that of side 1 shifted left by four: 0x1000
// becomes 0x10000.
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::DELETE1 = s_values[2];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::DELETE2 = s_values[3];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::INSERT1 = s_values[4];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::INSERT2 = s_values[5];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::UPDATE1 = s_values[6];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::UPDATE2 = s_values[7];
// The six counters of applied changes have no mask, so they select no rows and are not lists; only
// their ids tell the two sides apart.
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::DELETED1 = s_values[8];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::DELETED2 = s_values[9];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::INSERTED1 = s_values[10];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::INSERTED2 = s_values[11];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::UPDATED1 = s_values[12];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::UPDATED2 = s_values[13];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::ERROR1 = s_values[14];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::ERROR2 = s_values[15];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::DIF = s_values[16];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::SAME = s_values[17];
// Several rows have mask 0. A lookup by mask stops at this one, the first, and reports both sides.
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::FILTERED = s_values[18];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::PRIMARY = s_values[19];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::RESULT = s_values[20];
// 0xD is 0x1 + 0x4 + 0x8: rows new on side 1, different or same, which are the rows present on
// side 1. ALL2 swaps 0x1 for 0x2 and gets 0xE.
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::ALL1 = s_values[21];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::ALL2 = s_values[22];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::COL_DIF = s_values[23];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::COL_UPD_PENDING = s_values[24];
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW::COL_UPDATED = s_values[25];
// A second name for the same object. It must stay below the definition of COL_UPDATED, since
// constinit needs that reference to be already known as a constant.
constinit const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW_COL_UPDATED = COUNTER_TYPE_ROW::COL_UPDATED;

// The fields after the colour are the mask, the side, the mirror mask for the other side and the
// zero-colour flag. Both rows of a mirrored pair must name each other's mask, as 0x1 and 0x2 do
// for the new columns.
constinit const COUNTER_TYPE_COL COUNTER_TYPE_COL::s_values[22] = {
    {26, "New 1", New, 0x1, 0, 0x2, true},
    {27, "New 2", New, 0x2, 1, 0x1, true},
    {28, "Different", Dif, 0x4, Both, NoP, true},
    {29, "Same", Same, 0x8, Both, NoP, true},
    {30, "Key", kNoColor, 0x10, Both, NoP, false},
    {31, "Non key", kNoColor, 0x60, Both, NoP, false},
    {32, "Non key 1", kNoColor, 0x20, 0, 0x40, false},
    {33, "Non key 2", kNoColor, 0x40, 1, 0x20, false},
    {34, "Matched", kNoColor, 0x80, Both, NoP, false},
    {35, "Ignore", Ign, 0x100, Both, NoP, true},
    {36, "Filtered", kNoColor, 0, Both, NoP, false},
    {37, "Hidden", kNoColor, 0x3000, Both, NoP, false},
    {38, "Hidden 1", kNoColor, 0x1000, 0, 0x2000, false},
    {39, "Hidden 2", kNoColor, 0x2000, 1, 0x1000, false},
    {40, "Exclude Sel", kNoColor, 0xC000, Both, NoP, false},
    {41, "Exclude Sel 1", kNoColor, 0x4000, 0, 0x8000, false},
    {42, "Exclude Sel 2", kNoColor, 0x8000, 1, 0x4000, false},
    {43, "Exclude Upd 1", kNoColor, 0x200, 0, 0x400, false},
    {44, "Exclude Upd 2", kNoColor, 0x400, 1, 0x200, false},
    {45, "All", kNoColor, 0, Both, NoP, false},
    {46, "All 1", kNoColor, 0x81, 0, 0x82, false},
    {47, "All 2", kNoColor, 0x82, 1, 0x81, false},
};
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::NEW1 = s_values[0];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::NEW2 = s_values[1];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::DIF = s_values[2];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::SAME = s_values[3];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::KEY = s_values[4];
// Covers both sides by joining the two per-side bits, 0x20 + 0x40 = 0x60. The hidden and
// selection-exclusion totals are built the same way.
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::NONKEY = s_values[5];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::NONKEY1 = s_values[6];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::NONKEY2 = s_values[7];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::MATCHED = s_values[8];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::Ignore = s_values[9];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::FILTERED = s_values[10];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::HIDDEN = s_values[11];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::HIDDEN1 = s_values[12];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::HIDDEN2 = s_values[13];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::EXCLUDE_SEL = s_values[14];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::EXCLUDE_SEL1 = s_values[15];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::EXCLUDE_SEL2 = s_values[16];
// Bits 0x200 and 0x400 lie outside 0xF000, so ListFor makes these counters lists, unlike the
// selection exclusions.
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::EXCLUDE_UPD1 = s_values[17];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::EXCLUDE_UPD2 = s_values[18];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::ALL = s_values[19];
// 0x81 is new on side 1 (0x1) plus matched (0x80); the mirror 0x82 takes the new columns of side 2
// instead.
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::ALL1 = s_values[20];
constinit const COUNTER_TYPE_COL& COUNTER_TYPE_COL::ALL2 = s_values[21];

// The masks of applied changes come from DoneMask, so the table and AllMask cannot drift apart on
// those bits.
constinit const COUNTER_TYPE_OBJ COUNTER_TYPE_OBJ::s_values[21] = {
    {48, "New 1", New, 0x1000, true},
    {49, "New 2", New, 0x2000, true},
    {50, "Different", Dif, 0x4000, true},
    {51, "Same", Same, 0x8000, true},
    {52, "Empty", Same, 0x80000000, true},
    {53, "New 1", New, 0x20000, true},
    {54, "New 2", New, 0x40000, true},
    {55, "Ignore", Ign, 0x80000, true},
    {56, "Exclude Sel 1", kNoColor, 0x200000, false},
    {57, "Exclude Sel 2", kNoColor, 0x400000, false},
    {58, "Deleted 1", kNoColor, DoneMask[0][0], false},
    {59, "Deleted 2", kNoColor, DoneMask[1][0], false},
    {60, "Inserted 1", kNoColor, DoneMask[0][1], false},
    {61, "Inserted 2", kNoColor, DoneMask[1][1], false},
    {62, "Updated 1", kNoColor, DoneMask[0][2], false},
    {63, "Updated 2", kNoColor, DoneMask[1][2], false},
    {64, "Errors 1", Err, 0x20000000, false},
    {65, "Errors 2", Err, 0x40000000, false},
    {66, "Not Compared", kNoColor, 0x10000, false},
    {67, "Filtered", kNoColor, 0x100000, false},
    {68, "All", kNoColor, AllMask, false},
};
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_NEW1 = s_values[0];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_NEW2 = s_values[1];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_DIF = s_values[2];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_SAME = s_values[3];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_NONE = s_values[4];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::COL_NEW1 = s_values[5];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::COL_NEW2 = s_values[6];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::COL_IGNORE = s_values[7];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::COL_EXCLUDE_SEL1 = s_values[8];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::COL_EXCLUDE_SEL2 = s_values[9];
// DoneMask is indexed by side first and then by kind of change, while the rows go by kind first,
// so the first index alternates from row to row.
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_DELETED1 = s_values[10];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_DELETED2 = s_values[11];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_INSERTED1 = s_values[12];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_INSERTED2 = s_values[13];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_UPDATED1 = s_values[14];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_UPDATED2 = s_values[15];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_ERROR1 = s_values[16];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ROW_ERROR2 = s_values[17];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::NOT_COMPARED = s_values[18];
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::Filtered = s_values[19];
// AllMask works out to 0xFFEFF000. It holds the bits of all the other rows except 0x100000, the
// one of Filtered.
constinit const COUNTER_TYPE_OBJ& COUNTER_TYPE_OBJ::ALL = s_values[20];

// This class has no filter mask, and its constructor passes false for the list flag.
constinit const COUNTER_EXEC_SCRIPT COUNTER_EXEC_SCRIPT::s_values[2] = {
    {69, "Statements executed", kNoColor, true},
    {70, "Errors", Err, false},
};
constinit const COUNTER_EXEC_SCRIPT& COUNTER_EXEC_SCRIPT::Exec = s_values[0];
constinit const COUNTER_EXEC_SCRIPT& COUNTER_EXEC_SCRIPT::Errors = s_values[1];

// GetFromID subtracts the first id and uses the rest as an index, so ids must stay consecutive in
// row order: 73 - 71 = 2 gives "Paused".
constinit const COUNTER_TYPE_TASK COUNTER_TYPE_TASK::s_values[8] = {
    {71, "Pending", &C::GetTaskPendingColor, 0x1, true},
    {72, "Active", &C::GetTaskActiveColor, 0x2, true},
    {73, "Paused", kNoColor, 0x4, false},
    {74, "Canceled", &C::GetTaskCanceledColor, 0x8, true},
    {75, "Error", Err, 0x10, false},
    {76, "Complete", &C::GetTaskCompleteColor, 0x20, true},
    {77, "Complete (ins/upd pass)", &C::GetTaskCompleteColor, 0x40, true},
    {78, "All", kNoColor, 0x7F, false},
};
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::PENDING = s_values[0];
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::ACTIVE = s_values[1];
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::PAUSED = s_values[2];
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::Canceled = s_values[3];
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::ERR = s_values[4];
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::Complete = s_values[5];
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::CompleteInsUpdPass = s_values[6];
// Must remain row 7, which GetFromID returns for an id out of range. Its mask 0x7F joins the seven
// status bits 0x1 to 0x40.
constinit const COUNTER_TYPE_TASK& COUNTER_TYPE_TASK::ALL = s_values[7];

// The first counter of a class with a mask decides which sides it concerns.
const CSideSet& COUNTER_TYPE_ROW::GetFilterMaskDo(uint32_t mask) {
  // Needed before the scan: the "Deleted" row carries NoMask too and would otherwise report both
  // sides.
  if (mask == NoMask) return setDoEmpty;
  for (const COUNTER_TYPE_ROW& v : s_values) {
    // The whole mask must match, not single bits. 0xD finds "All 1" and gives side 0, but 0x3
    // finds no row and ends in the empty set.
    if (v.m_nMask != mask) continue;
    // The result refers to one of the static sets, so callers may keep the reference.
    return v.m_nSide == BothSides ? setDoBoth : v.m_nSide == 0 ? setDo0 : setDo1;
  }
  return setDoEmpty;
}

const CSideSet& COUNTER_TYPE_COL::GetFilterMaskDo(uint16_t mask) {
  // No row of this table has NoMask as its own mask, so the scan would reach the same empty set;
  // this only spares it.
  if (mask == NoMask) return setDoEmpty;
  for (const COUNTER_TYPE_COL& v : s_values) {
    if (v.m_nMask != mask) continue;
    return v.m_nSide == BothSides ? setDoBoth : v.m_nSide == 0 ? setDo0 : setDo1;
  }
  return setDoEmpty;
}

uint16_t COUNTER_TYPE_COL::GetFilterMask(uint32_t side) const {
  // Without a mirror the counter means the same on either strip, so the side is ignored.
  if (m_nPartner == NoMask) return m_nMask;
  // The side comes from the first row with this mask, not from m_nSide. That holds because each
  // mask that has a mirror occurs once in the table; an earlier row with the same mask could
  // change the answer.
  const CSideSet& sides = GetFilterMaskDo(m_nMask);
  // Rows with a mirror all belong to a single side at present, so this covers only a future row
  // that has both.
  if (sides.size() > 1) return m_nMask;
  // "New 1" gives its own 0x1 for side 0 and the mirror 0x2 for side 1.
  if (sides.contains(0)) return side == 0 ? m_nMask : m_nPartner;
  // Any side other than 0 is treated as side 1 here: "New 2" gives 0x2 for it and 0x1 for side 0.
  return side != 0 ? m_nMask : m_nPartner;
}
