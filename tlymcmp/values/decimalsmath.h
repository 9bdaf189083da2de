// How a timestamp is brought to the comparison's number of fraction digits.
#pragma once

#include <cstdint>

// A closed set of rules: the private constructor and deleted copying leave the static members as
// the instances to use. Callers therefore hold references or pointers to them, and Is can compare
// addresses instead of codes.
class DECIMALS_MATH {
 public:
  static const DECIMALS_MATH None;
  static const DECIMALS_MATH Round;
  static const DECIMALS_MATH Truncate;

  DECIMALS_MATH(const DECIMALS_MATH&) = delete;
  DECIMALS_MATH& operator=(const DECIMALS_MATH&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  bool Is(const DECIMALS_MATH& o) const { return this == &o; }
  // The default is to round; None has to be chosen explicitly.
  static const DECIMALS_MATH& GetDflt() { return Round; }

 private:
  DECIMALS_MATH(uint32_t id, const char* cd, const char* label) : m_nID(id), m_szCD(cd), m_szLabel(label) {}
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};
