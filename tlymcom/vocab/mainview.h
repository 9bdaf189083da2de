// The pages a comparison window of a schema object can show. The code of the
// page in an open tab is stored with the tab.
#pragma once

#include <cstdint>

#include "qvcom/dataobject/qvrowstatus.h"
#include "tlymcom/vocab/tlyvocab.h"

class MAIN_VIEW : public CTlyVocab<MAIN_VIEW> {
 public:
  static const MAIN_VIEW& Contents;
  static const MAIN_VIEW& DataType;
  static const MAIN_VIEW& Items;
  static const MAIN_VIEW& Col;
  static const MAIN_VIEW& PK;
  static const MAIN_VIEW& Index;
  static const MAIN_VIEW& FKIn;
  static const MAIN_VIEW& CheckConstraint;
  static const MAIN_VIEW& Trigger;
  static const MAIN_VIEW& FKOut;
  static const MAIN_VIEW& Priv;
  static const MAIN_VIEW& PCol;
  static const MAIN_VIEW& Scripts0;
  static const MAIN_VIEW& Scripts1;
  static const MAIN_VIEW& Runs;
  static constexpr uint32_t NoCommand = 0xFFFFFFFFu;
  static constexpr uint16_t NoFunction = 65535;

  MAIN_VIEW(const MAIN_VIEW&) = delete;
  MAIN_VIEW& operator=(const MAIN_VIEW&) = delete;
  // The label without its access-key marks.
  const char* GetDisplayName() const { return m_szDisplayName; }
  uint32_t GetCmdID() const { return m_nCmdID; }
  // The ODBC function (or own catalogue set) behind the page.
  uint16_t GetFunctionID() const { return m_nFunctionID; }
  bool IsAlwaysSupported() const { return m_bAlways; }

  static const MAIN_VIEW& GetDefault() { return Contents; }
  static const MAIN_VIEW& GetFromID(uint32_t id) { return FromID(id, Contents); }
  static const MAIN_VIEW& GetFromCD(const char* cd) { return FromCD(cd, Contents); }
  static const MAIN_VIEW& GetScripts(uint32_t index) { return index ? Scripts1 : Scripts0; }
  static const MAIN_VIEW& GetFromFKType(const FKTYPE& dir) { return dir == FKTYPE::In ? FKIn : FKOut; }
  static std::vector<const MAIN_VIEW*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<MAIN_VIEW>;
  constexpr MAIN_VIEW(uint32_t id, const char* cd, const char* label, const char* displayName, uint32_t cmd,
                      uint16_t function, bool always)
      : CTlyVocab(id, cd, label), m_szDisplayName(displayName), m_nCmdID(cmd), m_nFunctionID(function),
        m_bAlways(always) {}
  // The values in id order: entry i is the value whose id is i.
  static const MAIN_VIEW m_aMainView[15];
  static constexpr const MAIN_VIEW (&s_values)[15] = m_aMainView;
  const char* m_szDisplayName;
  uint32_t m_nCmdID;
  uint16_t m_nFunctionID;
  bool m_bAlways;
};

// The library's own prompt strings of the page commands: the status-bar text
// and the tooltip separated by a line feed. Null for an unknown id.
const char* GetMainViewPrompt(uint32_t cmdID);
