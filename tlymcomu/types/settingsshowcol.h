// The display switches of a comparison's column-settings view. The code is
// the stem of the switch's profile value: the view reads each switch under
// the code followed by the comparison kind's code, with the row's default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"

class SETTINGSSHOWCOL : public CTlyVocab<SETTINGSSHOWCOL> {
 public:
  static const SETTINGSSHOWCOL& Match;
  static const SETTINGSSHOWCOL& data_type;
  static const SETTINGSSHOWCOL& sql_data_type;
  static const SETTINGSSHOWCOL& column_size;
  static const SETTINGSSHOWCOL& decimal_digits;
  static const SETTINGSSHOWCOL& desc_unsigned;
  static const SETTINGSSHOWCOL& col_id;
  static const SETTINGSSHOWCOL& Comparison;
  static const SETTINGSSHOWCOL& Update;
  static const SETTINGSSHOWCOL& CountUniqueDif;

  SETTINGSSHOWCOL(const SETTINGSSHOWCOL&) = delete;
  SETTINGSSHOWCOL& operator=(const SETTINGSSHOWCOL&) = delete;
  operator uint32_t() const { return m_nID; }
  // The switch when the profile holds none.
  bool GetDefault() const { return m_bDefault; }
  // The profile value name for a comparison kind's code.
  std::string GetValueName(const char* kindCD) const { return std::string(m_szCD) + (kindCD ? kindCD : ""); }

  // Ids past the last switch give the column-id switch.
  static const SETTINGSSHOWCOL& GetFromID(uint32_t id) { return FromID(id, col_id); }
  static std::vector<const SETTINGSSHOWCOL*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<SETTINGSSHOWCOL>;
  constexpr SETTINGSSHOWCOL(uint32_t id, const char* cd, bool dflt) : CTlyVocab(id, cd, cd), m_bDefault(dflt) {}
  // The values in id order: entry i is the value whose id is i.
  static const SETTINGSSHOWCOL m_vSettingsshowcol[10];
  static constexpr const SETTINGSSHOWCOL (&s_values)[10] = m_vSettingsshowcol;
  bool m_bDefault;
};
