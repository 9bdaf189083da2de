// Kinds of SQL kept or produced for a schema object. Stored object SQL rows
// carry the code; the script-as kinds take over code, label and suffix.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

class SQLTYPE : public CTlyVocab<SQLTYPE> {
 public:
  static const SQLTYPE& None;
  static const SQLTYPE& RS;
  static const SQLTYPE& AdditionalInfo;
  static const SQLTYPE& IdentityType;
  static const SQLTYPE& Def;
  static const SQLTYPE& Create;
  static const SQLTYPE& Create2;
  static const SQLTYPE& Add;
  static const SQLTYPE& Add2;
  static const SQLTYPE& Drop;
  static const SQLTYPE& Rename;
  static const SQLTYPE& SetPosition;
  static const SQLTYPE& Modify;
  static const SQLTYPE& Modify2;
  static const SQLTYPE& DropDefault;
  static const SQLTYPE& SetDefault;
  static const SQLTYPE& DropNotNull;
  static const SQLTYPE& SetNotNull;
  static const SQLTYPE& AddOpt;
  static const SQLTYPE& AddOptPrimaryKey;
  static const SQLTYPE& AddOptAlternateKey;
  static const SQLTYPE& AddOptIndex;
  static const SQLTYPE& AddOptUniqueIndex;
  static const SQLTYPE& Enable;
  static const SQLTYPE& Disable;
  static const SQLTYPE& Compile;
  static const SQLTYPE& Rebuild;
  static const SQLTYPE& Reorg;
  static const SQLTYPE& Reconstruct;
  static const SQLTYPE& SetStats;
  static const SQLTYPE& Unusable;
  static const SQLTYPE& Make;
  static const SQLTYPE& ReseedIdentity;
  static const SQLTYPE& ReseedIdentityIfNecessary;
  static const SQLTYPE& SelectIdentityInfo;
  static const SQLTYPE& Delete;
  static const SQLTYPE& Truncate;

  SQLTYPE(const SQLTYPE&) = delete;
  SQLTYPE& operator=(const SQLTYPE&) = delete;

  const char* GetSuffix() const { return m_szSuffix; }
  // The SQL is a select that returns rows.
  bool IsSelect() const { return (m_nFlags & 0x1) == 0x1; }
  // SQL of this kind may be included when a whole object is scripted.
  bool MayInclude() const { return (m_nFlags & 0x2) == 0x2; }

  static const SQLTYPE& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static const SQLTYPE& GetDefault() { return None; }
  static const SQLTYPE& GetFromID(uint32_t id) { return FromID(id, None); }
  static std::vector<const SQLTYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<SQLTYPE>;
  constexpr SQLTYPE(uint32_t id, const char* cd, const char* label, const char* suffix, uint32_t flags)
      : CTlyVocab(id, cd, label), m_szSuffix(suffix), m_nFlags(flags) {}
  static const SQLTYPE s_values[37];
  const char* m_szSuffix;
  uint32_t m_nFlags;
};
