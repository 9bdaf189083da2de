// The items of two panes, each shown by a button of the pane's toolbar and
// chosen by that button's command: the tabs of the Properties pane (the id is
// also the tab's position) and the items of the SQL pane.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"

class PROPERTIES_TYPE : public CTlyVocab<PROPERTIES_TYPE> {
 public:
  static const PROPERTIES_TYPE& MAIN;
  static const PROPERTIES_TYPE& UPDATE;
  static const PROPERTIES_TYPE& Schedules;
  static const PROPERTIES_TYPE& ROWS;
  static const PROPERTIES_TYPE& Advanced;

  PROPERTIES_TYPE(const PROPERTIES_TYPE&) = delete;
  PROPERTIES_TYPE& operator=(const PROPERTIES_TYPE&) = delete;
  operator uint32_t() const { return m_nID; }
  const char* GetDisplayName() const { return m_szLabel; }
  uint32_t GetCmdID() const { return m_nCmdID; }

  static const PROPERTIES_TYPE& GetDefault() { return MAIN; }
  // Ids beyond the last tab give the main tab.
  static const PROPERTIES_TYPE& GetFromID(uint32_t id) { return FromID(id, MAIN); }
  static std::vector<const PROPERTIES_TYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<PROPERTIES_TYPE>;
  constexpr PROPERTIES_TYPE(uint32_t id, const char* label, uint32_t cmd)
      : CTlyVocab(id, "", label), m_nCmdID(cmd) {}
  // The values in id order: entry i is the value whose id is i.
  static const PROPERTIES_TYPE m_pAPropType[5];
  static constexpr const PROPERTIES_TYPE (&s_values)[5] = m_pAPropType;
  uint32_t m_nCmdID;
};

class SQL_TYPE : public CTlyVocab<SQL_TYPE> {
 public:
  static const SQL_TYPE& RESULTSET;

  SQL_TYPE(const SQL_TYPE&) = delete;
  SQL_TYPE& operator=(const SQL_TYPE&) = delete;
  const char* GetDisplayName() const { return m_szLabel; }
  uint32_t GetCmdID() const { return m_nCmdID; }

  static const SQL_TYPE& GetDefault() { return RESULTSET; }
  // The pane has one item, whatever the id.
  static const SQL_TYPE& GetFromID(uint32_t) { return RESULTSET; }
  static std::vector<const SQL_TYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<SQL_TYPE>;
  constexpr SQL_TYPE(uint32_t id, const char* label, uint32_t cmd) : CTlyVocab(id, "", label), m_nCmdID(cmd) {}
  // The values in id order: entry i is the value whose id is i.
  static const SQL_TYPE m_pASqlType[1];
  static constexpr const SQL_TYPE (&s_values)[1] = m_pASqlType;
  uint32_t m_nCmdID;
};

// The prompts of the item commands: the status-bar text and the tooltip
// separated by a line feed. Null for a command that is not one of them.
const char* GetItemTypePrompt(uint32_t cmdID);
