// How column values are treated when a comparison writes SQL, sync scripts or
// updates: empty strings and zeros as NULL, trailing spaces removed, and the
// right-trim mode of a comparison's character handling.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

// An empty string counts as NULL.
class NILLISNULL : public CTlyVocab<NILLISNULL> {
 public:
  static const NILLISNULL& Yes;
  static const NILLISNULL& No;
  static const NILLISNULL& ComparisonSetting;
  static const NILLISNULL& UpdatesSetting;
  static constexpr const char* TABLE_NAME = "ostrel_nill_is_null";

  NILLISNULL(const NILLISNULL&) = delete;
  NILLISNULL& operator=(const NILLISNULL&) = delete;
  operator uint32_t() const { return m_nID; }
  static const NILLISNULL& GetFromCD(const char* cd) { return FromCD(cd, No); }
  static const NILLISNULL& GetFromID(uint32_t id) { return FromID(id, No); }

 private:
  friend class CTlyVocab<NILLISNULL>;
  constexpr NILLISNULL(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const NILLISNULL s_values[4];
};

// Trailing spaces are removed.
class RTRIMSPACE : public CTlyVocab<RTRIMSPACE> {
 public:
  static const RTRIMSPACE& Yes;
  static const RTRIMSPACE& No;
  static const RTRIMSPACE& FixedChar;
  static const RTRIMSPACE& ComparisonSetting;
  static const RTRIMSPACE& UpdatesSetting;
  static const RTRIMSPACE& WhereClauseColumns;
  static constexpr const char* TABLE_NAME = "ostrel_rtrim_space";

  RTRIMSPACE(const RTRIMSPACE&) = delete;
  RTRIMSPACE& operator=(const RTRIMSPACE&) = delete;
  operator uint32_t() const { return m_nID; }
  static const RTRIMSPACE& GetFromCD(const char* cd) { return FromCD(cd, No); }
  static const RTRIMSPACE& GetFromID(uint32_t id) { return FromID(id, No); }
  static std::vector<const RTRIMSPACE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<RTRIMSPACE>;
  constexpr RTRIMSPACE(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const RTRIMSPACE s_values[6];
};

// A zero counts as NULL.
class ZEROISNULL : public CTlyVocab<ZEROISNULL> {
 public:
  static const ZEROISNULL& Yes;
  static const ZEROISNULL& No;
  static const ZEROISNULL& ComparisonSetting;
  static const ZEROISNULL& UpdatesSetting;
  static constexpr const char* TABLE_NAME = "ostrel_zero_is_null";

  ZEROISNULL(const ZEROISNULL&) = delete;
  ZEROISNULL& operator=(const ZEROISNULL&) = delete;
  operator uint32_t() const { return m_nID; }
  static const ZEROISNULL& GetFromCD(const char* cd) { return FromCD(cd, No); }
  static const ZEROISNULL& GetFromID(uint32_t id) { return FromID(id, No); }
  static std::vector<const ZEROISNULL*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<ZEROISNULL>;
  constexpr ZEROISNULL(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const ZEROISNULL s_values[4];
};

// Right-trim mode of a comparison's SQL character handling; None (empty code)
// is a property that is not set and so inherits.
class RTRIM : public CTlyVocab<RTRIM> {
 public:
  static const RTRIM& None;
  static const RTRIM& PerColumn;
  static const RTRIM& All;

  RTRIM(const RTRIM&) = delete;
  RTRIM& operator=(const RTRIM&) = delete;
  operator uint32_t() const { return m_nID; }
  static const RTRIM& GetDflt() { return PerColumn; }
  static const RTRIM& GetFromCD(const char* cd) { return FromCD(cd, PerColumn); }
  static const RTRIM& GetFromID(uint32_t id) { return FromID(id, PerColumn); }
  static std::vector<const RTRIM*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<RTRIM>;
  constexpr RTRIM(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const RTRIM s_values[3];
};
