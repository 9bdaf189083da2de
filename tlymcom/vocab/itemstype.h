// Which items an action covers, and which connection an SQL window works on.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

class ITEMSTYPE : public CTlyVocab<ITEMSTYPE> {
 public:
  static const ITEMSTYPE& All;
  static const ITEMSTYPE& Selection;
  static const ITEMSTYPE& Filter;

  ITEMSTYPE(const ITEMSTYPE&) = default;
  ITEMSTYPE& operator=(const ITEMSTYPE&) = default;
  operator uint32_t() const { return m_nID; }
  const char* GetDesc() const { return m_szLabel; }
  static const ITEMSTYPE& GetFromCD(const char* cd) { return FromCD(cd, All); }
  static const ITEMSTYPE& GetFromID(uint32_t id) { return FromID(id, All); }
  static std::vector<const ITEMSTYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<ITEMSTYPE>;
  constexpr ITEMSTYPE(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  // The values in id order: entry i is the value whose id is i.
  static const ITEMSTYPE m_pAItemsType[3];
  static constexpr const ITEMSTYPE (&s_values)[3] = m_pAItemsType;
};

class CONNECTION_TYPE : public CTlyVocab<CONNECTION_TYPE> {
 public:
  static const CONNECTION_TYPE& Pooled;
  static const CONNECTION_TYPE& Normal;

  CONNECTION_TYPE(const CONNECTION_TYPE&) = default;
  CONNECTION_TYPE& operator=(const CONNECTION_TYPE&) = default;
  operator uint32_t() const { return m_nID; }
  static const CONNECTION_TYPE& GetFromCD(const char* cd) { return FromCD(cd, Pooled); }
  static const CONNECTION_TYPE& GetFromID(uint32_t id) { return FromID(id, Pooled); }
  static std::vector<const CONNECTION_TYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<CONNECTION_TYPE>;
  constexpr CONNECTION_TYPE(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  // The values in id order: entry i is the value whose id is i.
  static const CONNECTION_TYPE m_pAConnectionType[2];
  static constexpr const CONNECTION_TYPE (&s_values)[2] = m_pAConnectionType;
};
