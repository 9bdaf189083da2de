// How the two sides of a comparison are laid out. A comparison display keeps
// the code as its display-type option, one per comparison kind; an unknown or
// missing code gives the horizontal layout.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"

class DISPLAYTYPE : public CTlyVocab<DISPLAYTYPE> {
 public:
  static const DISPLAYTYPE& Vertical;
  static const DISPLAYTYPE& Horizontal;

  // A display holds its layout as a copy of one of the values.
  DISPLAYTYPE(const DISPLAYTYPE&) = default;
  DISPLAYTYPE& operator=(const DISPLAYTYPE&) = default;

  static const DISPLAYTYPE& GetDefault() { return Horizontal; }
  static const DISPLAYTYPE& GetFromID(uint32_t id) { return FromID(id, Horizontal); }
  static const DISPLAYTYPE& GetFromCD(const char* cd) { return FromCD(cd, Horizontal); }
  static std::vector<const DISPLAYTYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<DISPLAYTYPE>;
  constexpr DISPLAYTYPE(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const DISPLAYTYPE s_values[2];
};
