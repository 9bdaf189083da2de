// What scripting of database objects is asked to produce, where constraints
// and drop clauses go, and how synchronisation handles foreign keys and
// identity columns through script kinds.
#pragma once

#include <cstdint>

#include "qvcom/base/qvsqlsyntax.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/tlyvocab.h"

// Shown for a setting left unset.
inline constexpr const char* DISPLAY_NOT_SET = "not set";

// One value per scriptable SQL kind, plus XML. Code, label and suffix come
// from the SQL kind.
class SCRIPTAS_TYPE : public CTlyVocab<SCRIPTAS_TYPE> {
 public:
  static const SCRIPTAS_TYPE& Create;
  static const SCRIPTAS_TYPE& Add;
  static const SCRIPTAS_TYPE& Drop;
  static const SCRIPTAS_TYPE& Rename;
  static const SCRIPTAS_TYPE& SetPosition;
  static const SCRIPTAS_TYPE& Modify;
  static const SCRIPTAS_TYPE& DropDefault;
  static const SCRIPTAS_TYPE& SetDefault;
  static const SCRIPTAS_TYPE& DropNotNull;
  static const SCRIPTAS_TYPE& SetNotNull;
  static const SCRIPTAS_TYPE& Enable;
  static const SCRIPTAS_TYPE& Disable;
  static const SCRIPTAS_TYPE& Compile;
  static const SCRIPTAS_TYPE& Rebuild;
  static const SCRIPTAS_TYPE& Reorg;
  static const SCRIPTAS_TYPE& Reconstruct;
  static const SCRIPTAS_TYPE& SetStats;
  static const SCRIPTAS_TYPE& Unusable;
  static const SCRIPTAS_TYPE& ReseedIdentity;
  static const SCRIPTAS_TYPE& ReseedIdentityIfNecessary;
  static const SCRIPTAS_TYPE& SelectIdentityInfo;
  static const SCRIPTAS_TYPE& Delete;
  static const SCRIPTAS_TYPE& Truncate;
  static const SCRIPTAS_TYPE& AddPrimaryKey;
  static const SCRIPTAS_TYPE& AddAlternateKey;
  static const SCRIPTAS_TYPE& AddIndex;
  static const SCRIPTAS_TYPE& AddUniqueIndex;
  static const SCRIPTAS_TYPE& XML;

  SCRIPTAS_TYPE(const SCRIPTAS_TYPE&) = delete;
  SCRIPTAS_TYPE& operator=(const SCRIPTAS_TYPE&) = delete;
  const char* GetSuffix() const { return m_szSuffix; }
  // The kind rebuilds what another kind removed.
  bool IsRestore() const { return m_bRestore; }
  const SQLTYPE& GetSQLType() const { return SQLTYPE::GetFromID(m_nSQLType); }
  const LEXER& GetLexer() const { return *m_pLexer; }
  static const SCRIPTAS_TYPE& GetFromCD(const char* cd) { return FromCD(cd, XML); }
  static const SCRIPTAS_TYPE& GetFromID(uint32_t id) { return FromID(id, XML); }
  static std::vector<const SCRIPTAS_TYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<SCRIPTAS_TYPE>;
  friend class FKCONSTRAINT;
  friend class IDENTITYCOL;
  constexpr SCRIPTAS_TYPE(uint32_t id, const char* cd, const char* label, const char* suffix, bool restore,
                          uint32_t sqlType, const LEXER* lexer)
      : CTlyVocab(id, cd, label), m_szSuffix(suffix), m_bRestore(restore), m_nSQLType(sqlType),
        m_pLexer(lexer) {}
  // The values in id order: entry i is the value whose id is i.
  static const SCRIPTAS_TYPE m_vScriptAsType[28];
  static constexpr const SCRIPTAS_TYPE (&s_values)[28] = m_vScriptAsType;
  const char* m_szSuffix;
  bool m_bRestore;
  uint32_t m_nSQLType;  // id of the SQLTYPE
  const LEXER* m_pLexer;
};

// Where a constraint is scripted relative to its table.
class SCRIPTCONSTRAINT : public CTlyVocab<SCRIPTCONSTRAINT> {
 public:
  static const SCRIPTCONSTRAINT& No;
  static const SCRIPTCONSTRAINT& Inline;
  static const SCRIPTCONSTRAINT& Inside;
  static const SCRIPTCONSTRAINT& Outside;
  SCRIPTCONSTRAINT(const SCRIPTCONSTRAINT&) = delete;
  SCRIPTCONSTRAINT& operator=(const SCRIPTCONSTRAINT&) = delete;
  uint16_t GetMask() const { return m_nMask; }
  using CTlyVocab::IsNot;
  bool IsNot(const SCRIPTCONSTRAINT* o) const { return !o || o->m_nID != m_nID; }
  static const SCRIPTCONSTRAINT& GetFromCD(const char* cd) { return FromCD(cd, No); }
  static const SCRIPTCONSTRAINT& GetFromID(uint32_t id) { return FromID(id, No); }
  static std::vector<const SCRIPTCONSTRAINT*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<SCRIPTCONSTRAINT>;
  constexpr SCRIPTCONSTRAINT(uint32_t id, const char* cd, const char* label, uint16_t mask)
      : CTlyVocab(id, cd, label), m_nMask(mask) {}
  static const SCRIPTCONSTRAINT s_values[4];
  uint16_t m_nMask;
};

// The clause of a drop-table statement.
class TableDropClause : public CTlyVocab<TableDropClause> {
 public:
  static const TableDropClause& None;
  static const TableDropClause& Restrict;
  static const TableDropClause& Cascade;
  static const TableDropClause& CascadeConstraints;
  TableDropClause(const TableDropClause&) = delete;
  TableDropClause& operator=(const TableDropClause&) = delete;
  uint16_t GetMask() const { return m_nMask; }
  using CTlyVocab::IsNot;
  bool IsNot(const TableDropClause* o) const { return !o || o->m_nID != m_nID; }
  static const TableDropClause& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static const TableDropClause& GetFromID(uint32_t id) { return FromID(id, None); }
  static std::vector<const TableDropClause*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<TableDropClause>;
  constexpr TableDropClause(uint32_t id, const char* cd, const char* label, uint16_t mask)
      : CTlyVocab(id, cd, label), m_nMask(mask) {}
  static const TableDropClause s_values[4];
  uint16_t m_nMask;
};

// How a target table's foreign keys are handled during synchronisation: the
// script kinds run before and after the data change.
class FKCONSTRAINT : public CTlyVocab<FKCONSTRAINT> {
 public:
  static const FKCONSTRAINT& None;
  static const FKCONSTRAINT& Ignore;
  static const FKCONSTRAINT& DisableIfNecessary;
  static const FKCONSTRAINT& DropIfNecessary;
  static constexpr const char* TABLE_NAME = "ostrel_foreign_key_constraint";

  FKCONSTRAINT(const FKCONSTRAINT&) = delete;
  FKCONSTRAINT& operator=(const FKCONSTRAINT&) = delete;
  // The kind scripted before (0) or after (1) the data change; XML when
  // nothing is scripted at that point.
  const SCRIPTAS_TYPE& GetScriptAsType(int which) const {
    const SCRIPTAS_TYPE* p = SCRIPTAS_TYPE::FindID(which == 0 ? m_nBefore : m_nAfter);
    return p ? *p : SCRIPTAS_TYPE::XML;
  }
  bool HasHandling() const { return SCRIPTAS_TYPE::FindID(m_nBefore) && SCRIPTAS_TYPE::FindID(m_nAfter); }
  static const FKCONSTRAINT& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static std::vector<const FKCONSTRAINT*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<FKCONSTRAINT>;
  constexpr FKCONSTRAINT(uint32_t id, const char* cd, const char* label, uint32_t before, uint32_t after)
      : CTlyVocab(id, cd, label), m_nBefore(before), m_nAfter(after) {}
  static const FKCONSTRAINT s_values[4];
  uint32_t m_nBefore;  // SCRIPTAS_TYPE ids; out of range for none
  uint32_t m_nAfter;
};

// How identity columns are handled after synchronisation.
class IDENTITYCOL : public CTlyVocab<IDENTITYCOL> {
 public:
  static const IDENTITYCOL& None;
  static const IDENTITYCOL& Reseed;
  static const IDENTITYCOL& ReseedIfNecessary;
  IDENTITYCOL(const IDENTITYCOL&) = delete;
  IDENTITYCOL& operator=(const IDENTITYCOL&) = delete;
  // XML for None, which has no script kind: ask HasScriptAsType first.
  const SCRIPTAS_TYPE& GetScriptAsType() const {
    const SCRIPTAS_TYPE* p = SCRIPTAS_TYPE::FindID(m_nScriptAs);
    return p ? *p : SCRIPTAS_TYPE::XML;
  }
  bool HasScriptAsType() const { return SCRIPTAS_TYPE::FindID(m_nScriptAs) != nullptr; }
  bool HasHandling() const { return HasScriptAsType(); }
  static uint32_t GetCount() { return uint32_t(std::size(s_values)); }
  static const IDENTITYCOL& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static const IDENTITYCOL& GetFromID(uint32_t id) { return FromID(id, None); }
  static std::vector<const IDENTITYCOL*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<IDENTITYCOL>;
  constexpr IDENTITYCOL(uint32_t id, const char* cd, const char* label, uint32_t scriptAs)
      : CTlyVocab(id, cd, label), m_nScriptAs(scriptAs) {}
  // The values in id order: entry i is the value whose id is i.
  static const IDENTITYCOL m_vIdentityCol[3];
  static constexpr const IDENTITYCOL (&s_values)[3] = m_vIdentityCol;
  uint32_t m_nScriptAs;
};

// Why a foreign-key dependency is broken when tables are put in order.
class BREAKFKTYPE : public CTlyVocab<BREAKFKTYPE> {
 public:
  static const BREAKFKTYPE& Cycle;
  static const BREAKFKTYPE& SelfReference;
  BREAKFKTYPE(const BREAKFKTYPE&) = default;
  BREAKFKTYPE& operator=(const BREAKFKTYPE&) = default;
  const char* GetLabelLC() const { return m_szLabel; }

 private:
  friend class CTlyVocab<BREAKFKTYPE>;
  constexpr BREAKFKTYPE(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const BREAKFKTYPE s_values[2];
};
