// Kinds of counter shown by the counter strips of the comparison views: a
// label, the colour the count is drawn in and the filter mask the counter
// selects. The five classes share one id sequence.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/ostrelcolor.h"
#include "tlymcom/vocab/syncvocab.h"

// A set of comparison sides, each of 0 and 1 at most once.
class CSideSet {
 public:
  constexpr CSideSet(bool side0, bool side1) : m_b0(side0), m_b1(side1) {}
  constexpr bool contains(uint32_t side) const { return side == 0 ? m_b0 : side == 1 ? m_b1 : false; }
  constexpr size_t count(uint32_t side) const { return contains(side) ? 1 : 0; }
  constexpr size_t size() const { return size_t(m_b0) + size_t(m_b1); }
  constexpr bool empty() const { return !m_b0 && !m_b1; }
  constexpr bool operator==(const CSideSet& o) const { return m_b0 == o.m_b0 && m_b1 == o.m_b1; }

 private:
  bool m_b0, m_b1;
};

class COUNTER_TYPE {
 public:
  static constexpr CSideSet setDoEmpty{false, false};
  static constexpr CSideSet setDo0{true, false};
  static constexpr CSideSet setDo1{false, true};
  static constexpr CSideSet setDoBoth{true, true};
  static constexpr uint32_t BothSides = 0xFFFFFFFFu;

  COUNTER_TYPE(const COUNTER_TYPE&) = delete;
  COUNTER_TYPE& operator=(const COUNTER_TYPE&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetLabel() const { return m_szLabel; }
  OstrelColorGetter GetColorGetter() const { return m_pfnColor; }
  // The counter's tool tip may list the items it counts.
  bool IsList() const { return m_bList; }
  // A zero count is still drawn in the counter's colour.
  bool IsZeroColor() const { return m_bZeroColor; }
  // The colour of a count: window text where the counter has no colour, or
  // for a zero count unless zero keeps the colour.
  QVCOLORREF GetColor(const tagOstrelColor& colors, uint64_t count, QVCOLORREF windowText) const;

  bool Is(const COUNTER_TYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const COUNTER_TYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const COUNTER_TYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const COUNTER_TYPE& o) const { return m_nID != o.m_nID; }

 protected:
  constexpr COUNTER_TYPE(uint32_t id, const char* label, OstrelColorGetter color, bool list, bool zeroColor)
      : m_nID(id), m_szLabel(label), m_pfnColor(color), m_bList(list), m_bZeroColor(zeroColor) {}
  ~COUNTER_TYPE() = default;

 private:
  uint32_t m_nID;
  const char* m_szLabel;
  OstrelColorGetter m_pfnColor;
  bool m_bList;
  bool m_bZeroColor;
};

// Result rows of a data comparison (row filter bits).
class COUNTER_TYPE_ROW : public COUNTER_TYPE {
 public:
  static const COUNTER_TYPE_ROW& NEW1;
  static const COUNTER_TYPE_ROW& NEW2;
  static const COUNTER_TYPE_ROW& DELETE1;
  static const COUNTER_TYPE_ROW& DELETE2;
  static const COUNTER_TYPE_ROW& INSERT1;
  static const COUNTER_TYPE_ROW& INSERT2;
  static const COUNTER_TYPE_ROW& UPDATE1;
  static const COUNTER_TYPE_ROW& UPDATE2;
  static const COUNTER_TYPE_ROW& DELETED1;
  static const COUNTER_TYPE_ROW& DELETED2;
  static const COUNTER_TYPE_ROW& INSERTED1;
  static const COUNTER_TYPE_ROW& INSERTED2;
  static const COUNTER_TYPE_ROW& UPDATED1;
  static const COUNTER_TYPE_ROW& UPDATED2;
  static const COUNTER_TYPE_ROW& ERROR1;
  static const COUNTER_TYPE_ROW& ERROR2;
  static const COUNTER_TYPE_ROW& DIF;
  static const COUNTER_TYPE_ROW& SAME;
  static const COUNTER_TYPE_ROW& FILTERED;
  static const COUNTER_TYPE_ROW& PRIMARY;
  static const COUNTER_TYPE_ROW& RESULT;
  static const COUNTER_TYPE_ROW& ALL1;
  static const COUNTER_TYPE_ROW& ALL2;
  static const COUNTER_TYPE_ROW& COL_DIF;
  static const COUNTER_TYPE_ROW& COL_UPD_PENDING;
  static const COUNTER_TYPE_ROW& COL_UPDATED;
  static constexpr uint32_t NoMask = 0xFFFFFFFFu;

  uint32_t GetFilterMask() const { return m_nMask; }
  // The sides the first counter with exactly this mask concerns.
  static const CSideSet& GetFilterMaskDo(uint32_t mask);

 private:
  constexpr COUNTER_TYPE_ROW(uint32_t id, const char* label, OstrelColorGetter color, uint32_t mask, uint32_t side,
                             bool zeroColor)
      : COUNTER_TYPE(id, label, color, mask != NoMask, zeroColor), m_nMask(mask), m_nSide(side) {}
  static const COUNTER_TYPE_ROW s_values[26];
  uint32_t m_nMask;
  uint32_t m_nSide;
};

// The kind of the counters of a side's rows with an applied update of one
// column, under the name the updates sections give it.
extern const COUNTER_TYPE_ROW& COUNTER_TYPE_ROW_COL_UPDATED;

// Column settings of a data comparison (column filter bits, mirrored per side).
class COUNTER_TYPE_COL : public COUNTER_TYPE {
 public:
  static const COUNTER_TYPE_COL& NEW1;
  static const COUNTER_TYPE_COL& NEW2;
  static const COUNTER_TYPE_COL& DIF;
  static const COUNTER_TYPE_COL& SAME;
  static const COUNTER_TYPE_COL& KEY;
  static const COUNTER_TYPE_COL& NONKEY;
  static const COUNTER_TYPE_COL& NONKEY1;
  static const COUNTER_TYPE_COL& NONKEY2;
  static const COUNTER_TYPE_COL& MATCHED;
  static const COUNTER_TYPE_COL& Ignore;
  static const COUNTER_TYPE_COL& FILTERED;
  static const COUNTER_TYPE_COL& HIDDEN;
  static const COUNTER_TYPE_COL& HIDDEN1;
  static const COUNTER_TYPE_COL& HIDDEN2;
  static const COUNTER_TYPE_COL& EXCLUDE_SEL;
  static const COUNTER_TYPE_COL& EXCLUDE_SEL1;
  static const COUNTER_TYPE_COL& EXCLUDE_SEL2;
  static const COUNTER_TYPE_COL& EXCLUDE_UPD1;
  static const COUNTER_TYPE_COL& EXCLUDE_UPD2;
  static const COUNTER_TYPE_COL& ALL;
  static const COUNTER_TYPE_COL& ALL1;
  static const COUNTER_TYPE_COL& ALL2;
  static constexpr uint16_t NoMask = 0xFFFF;

  uint16_t GetMask() const { return m_nMask; }
  uint16_t GetPartnerMask() const { return m_nPartner; }
  // The mask this counter stands for on the strip of the given side: a
  // per-side counter shown for the other side stands for its mirror.
  uint16_t GetFilterMask(uint32_t side) const;
  static const CSideSet& GetFilterMaskDo(uint16_t mask);

 private:
  // Hidden and excluded-from-selection counts are not listed.
  static constexpr bool ListFor(uint16_t mask) { return mask != NoMask && !(mask != 0 && (mask & ~0xF000) == 0); }
  constexpr COUNTER_TYPE_COL(uint32_t id, const char* label, OstrelColorGetter color, uint16_t mask, uint32_t side,
                             uint16_t partner, bool zeroColor)
      : COUNTER_TYPE(id, label, color, ListFor(mask), zeroColor), m_nMask(mask), m_nPartner(partner), m_nSide(side) {}
  static const COUNTER_TYPE_COL s_values[22];
  uint16_t m_nMask;
  uint16_t m_nPartner;
  uint32_t m_nSide;
};

// Items of a comparison tree (item filter bits).
class COUNTER_TYPE_OBJ : public COUNTER_TYPE {
 public:
  static const COUNTER_TYPE_OBJ& ROW_NEW1;
  static const COUNTER_TYPE_OBJ& ROW_NEW2;
  static const COUNTER_TYPE_OBJ& ROW_DIF;
  static const COUNTER_TYPE_OBJ& ROW_SAME;
  static const COUNTER_TYPE_OBJ& ROW_NONE;
  static const COUNTER_TYPE_OBJ& COL_NEW1;
  static const COUNTER_TYPE_OBJ& COL_NEW2;
  static const COUNTER_TYPE_OBJ& COL_IGNORE;
  static const COUNTER_TYPE_OBJ& COL_EXCLUDE_SEL1;
  static const COUNTER_TYPE_OBJ& COL_EXCLUDE_SEL2;
  static const COUNTER_TYPE_OBJ& ROW_DELETED1;
  static const COUNTER_TYPE_OBJ& ROW_DELETED2;
  static const COUNTER_TYPE_OBJ& ROW_INSERTED1;
  static const COUNTER_TYPE_OBJ& ROW_INSERTED2;
  static const COUNTER_TYPE_OBJ& ROW_UPDATED1;
  static const COUNTER_TYPE_OBJ& ROW_UPDATED2;
  static const COUNTER_TYPE_OBJ& ROW_ERROR1;
  static const COUNTER_TYPE_OBJ& ROW_ERROR2;
  static const COUNTER_TYPE_OBJ& NOT_COMPARED;
  static const COUNTER_TYPE_OBJ& Filtered;
  static const COUNTER_TYPE_OBJ& ALL;
  // Done updates by side and SYNCITEM_UPDTYPE id (delete, insert, update).
  static constexpr uint32_t DoneMask[2][3] = {{0x800000, 0x1000000, 0x2000000}, {0x4000000, 0x8000000, 0x10000000}};
  static constexpr uint32_t AllMask = DoneMask[0][0] | DoneMask[0][1] | DoneMask[0][2] | DoneMask[1][0] |
                                      DoneMask[1][1] | DoneMask[1][2] | 0xE06FF000u;

  uint32_t GetFilterMask() const { return m_nMask; }

 private:
  constexpr COUNTER_TYPE_OBJ(uint32_t id, const char* label, OstrelColorGetter color, uint32_t mask, bool zeroColor)
      : COUNTER_TYPE(id, label, color, mask != 0xFFFFFFFFu, zeroColor), m_nMask(mask) {}
  static const COUNTER_TYPE_OBJ s_values[21];
  uint32_t m_nMask;
};

// Statements of a script execution.
class COUNTER_EXEC_SCRIPT : public COUNTER_TYPE {
 public:
  static const COUNTER_EXEC_SCRIPT& Exec;
  static const COUNTER_EXEC_SCRIPT& Errors;

 private:
  constexpr COUNTER_EXEC_SCRIPT(uint32_t id, const char* label, OstrelColorGetter color, bool zeroColor)
      : COUNTER_TYPE(id, label, color, false, zeroColor) {}
  static const COUNTER_EXEC_SCRIPT s_values[2];
};

// Task statuses of a comparison tree.
class COUNTER_TYPE_TASK : public COUNTER_TYPE {
 public:
  static const COUNTER_TYPE_TASK& PENDING;
  static const COUNTER_TYPE_TASK& ACTIVE;
  static const COUNTER_TYPE_TASK& PAUSED;
  static const COUNTER_TYPE_TASK& Canceled;
  static const COUNTER_TYPE_TASK& ERR;
  static const COUNTER_TYPE_TASK& Complete;
  static const COUNTER_TYPE_TASK& CompleteInsUpdPass;
  static const COUNTER_TYPE_TASK& ALL;

  uint32_t GetFilterMask() const { return m_nMask; }
  // By the shared counter id (71 to 78); ALL for any other id.
  static const COUNTER_TYPE_TASK& GetFromID(uint32_t id) {
    return id >= s_values[0].GetID() && id - s_values[0].GetID() < std::size(s_values) ? s_values[id - s_values[0].GetID()]
                                                                                         : s_values[7];
  }

 private:
  constexpr COUNTER_TYPE_TASK(uint32_t id, const char* label, OstrelColorGetter color, uint32_t mask, bool zeroColor)
      : COUNTER_TYPE(id, label, color, mask != 0xFFFFFFFFu, zeroColor), m_nMask(mask) {}
  static const COUNTER_TYPE_TASK s_values[8];
  uint32_t m_nMask;
};
