// How coded column values are shown, what stands in a cell with no value on
// one side, and how a search text is matched against a value.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

class VALUEMAP_TYPE {
 public:
  static const VALUEMAP_TYPE& NONE;
  static const VALUEMAP_TYPE& STR;
  static const VALUEMAP_TYPE& IMAGE;
  VALUEMAP_TYPE(const VALUEMAP_TYPE&) = delete;
  VALUEMAP_TYPE& operator=(const VALUEMAP_TYPE&) = delete;
  uint32_t GetID() const { return m_nID; }
  // Column alignment of values shown this way: 2 for images, else 0.
  int32_t GetAlignment() const { return m_nAlignment; }
  bool Is(const VALUEMAP_TYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const VALUEMAP_TYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const VALUEMAP_TYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const VALUEMAP_TYPE& o) const { return m_nID != o.m_nID; }

 protected:
  constexpr VALUEMAP_TYPE(uint32_t id, int32_t alignment) : m_nID(id), m_nAlignment(alignment) {}

 private:
  static const VALUEMAP_TYPE s_values[3];
  uint32_t m_nID;
  int32_t m_nAlignment;
};

class PlaceHolderType : public CTlyVocab<PlaceHolderType> {
 public:
  static const PlaceHolderType& None;
  static const PlaceHolderType& ForNew;
  static const PlaceHolderType& ForExcludeSel;
  PlaceHolderType(const PlaceHolderType&) = default;
  PlaceHolderType& operator=(const PlaceHolderType&) = default;
  // A missing row wins over a column excluded on this side only.
  static const PlaceHolderType& GetType(bool rowMissing, bool excludedHereOnly) {
    return rowMissing ? ForNew : excludedHereOnly ? ForExcludeSel : None;
  }

 private:
  friend class CTlyVocab<PlaceHolderType>;
  constexpr PlaceHolderType(uint32_t id, const char* label) : CTlyVocab(id, "", label) {}
  static const PlaceHolderType s_values[3];
};

class TextMatch : public CTlyVocab<TextMatch> {
 public:
  static const TextMatch& is;
  static const TextMatch& beginsWith;
  static const TextMatch& endsWith;
  static const TextMatch& contains;
  TextMatch(const TextMatch&) = default;
  TextMatch& operator=(const TextMatch&) = default;
  const char* getDescription() const { return m_szLabel; }
  static const TextMatch& GetFromCD(const char* cd) { return FromCD(cd, is); }

 private:
  friend class CTlyVocab<TextMatch>;
  constexpr TextMatch(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const TextMatch s_values[4];
};
