// How a comparison runs inline (inline_cd) and whether its select gets an
// order-by clause (order_by_clause_cd, order_by_clause_cd_other).
#pragma once

#include "tlymrdo/base/codedvalue.h"

// Turns stored codes into shared constant objects, one class per kind of code, with the lookup
// left to the common base; a caller holds references to these objects and never copies.
class INLINETYPE : public COstrelCodedValue<INLINETYPE> {
 public:
  static const INLINETYPE& None;
  static const INLINETYPE& Yes;
  static const INLINETYPE& No;
  static const INLINETYPE& Safe;

  INLINETYPE(const INLINETYPE&) = delete;
  INLINETYPE& operator=(const INLINETYPE&) = delete;
  bool IsInlineApplicable() const { return m_bInlineApplicable; }
  // None is handed to the lookup as its fallback, so callers get a reference and have no null to
  // test.
  static const INLINETYPE& GetFromCD(const char* cd) { return FromCD(cd, None); }

 private:
  // The constructor and the table are private, so the base needs this to reach them.
  friend class COstrelCodedValue<INLINETYPE>;
  constexpr INLINETYPE(uint32_t id, const char* cd, const char* label, bool applicable)
      : COstrelCodedValue(id, cd, label), m_bInlineApplicable(applicable) {}
  static const INLINETYPE s_values[4];
  bool m_bInlineApplicable;
};

class ORDER_BY_CLAUSE : public COstrelCodedValue<ORDER_BY_CLAUSE> {
 public:
  static const ORDER_BY_CLAUSE& None;
  static const ORDER_BY_CLAUSE& Yes;
  static const ORDER_BY_CLAUSE& No;
  static const ORDER_BY_CLAUSE& Custom;

  ORDER_BY_CLAUSE(const ORDER_BY_CLAUSE&) = delete;
  ORDER_BY_CLAUSE& operator=(const ORDER_BY_CLAUSE&) = delete;
  static const ORDER_BY_CLAUSE& GetFromCD(const char* cd) { return FromCD(cd, None); }

 private:
  friend class COstrelCodedValue<ORDER_BY_CLAUSE>;
  constexpr ORDER_BY_CLAUSE(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  // The bound is part of the declaration: a fifth value needs it raised here, besides its own
  // named reference above.
  static const ORDER_BY_CLAUSE s_values[4];
};
