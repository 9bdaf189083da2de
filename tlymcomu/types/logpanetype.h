// The log panes of the lower tab control.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"

class LOGPANE_TYPE : public CTlyVocab<LOGPANE_TYPE> {
 public:
  static const LOGPANE_TYPE& APP;
  static const LOGPANE_TYPE& TASK;
  static const LOGPANE_TYPE& Scheduling;
  static const LOGPANE_TYPE& ToolWindows;

  // A tab holds its pane kind as a copy of one of the values.
  LOGPANE_TYPE(const LOGPANE_TYPE&) = default;
  LOGPANE_TYPE& operator=(const LOGPANE_TYPE&) = default;
  const char* GetDisplayName() const { return m_szLabel; }
  // What the panes of every kind are called together.
  static const char* GetItemLabel() { return "Output"; }

  static const LOGPANE_TYPE& GetDefault() { return APP; }
  // Ids past the last pane give the application's pane.
  static const LOGPANE_TYPE& GetFromID(uint32_t id) { return FromID(id, APP); }
  static std::vector<const LOGPANE_TYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<LOGPANE_TYPE>;
  constexpr LOGPANE_TYPE(uint32_t id, const char* label) : CTlyVocab(id, "", label) {}
  // The values in id order: entry i is the value whose id is i.
  static const LOGPANE_TYPE m_pALogpaneType[4];
  static constexpr const LOGPANE_TYPE (&s_values)[4] = m_pALogpaneType;
};
