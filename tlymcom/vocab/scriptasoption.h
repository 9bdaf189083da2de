// The options of one scripting request: line end, statement separator and
// schema prefix of the SQL, the DBMS, and the table-specific switches.
#pragma once

#include <cstdint>

#include "qvcom/base/qvconst.h"
#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcom/vocab/scriptas.h"

class SCRIPTTABLE_OPTION {
 public:
  SCRIPTTABLE_OPTION() = default;
  SCRIPTTABLE_OPTION(const YESNO& createTable, const SCRIPTCONSTRAINT& pk, const SCRIPTCONSTRAINT& ak,
                     const YESNO& index, const SCRIPTCONSTRAINT& fk, const SCRIPTCONSTRAINT& tableCheck,
                     const SCRIPTCONSTRAINT& columnCheck, const YESNO& trigger, const TableDropClause& drop)
      : m_bCreateTable(createTable.IsYes()), m_pPK(&pk), m_pAK(&ak), m_pIndex(&index), m_pFK(&fk),
        m_pTableCheck(&tableCheck), m_pColumnCheck(&columnCheck), m_pTrigger(&trigger), m_pDropClause(&drop),
        m_bValid(true) {}
  SCRIPTTABLE_OPTION(const SCRIPTTABLE_OPTION&) = default;
  SCRIPTTABLE_OPTION& operator=(const SCRIPTTABLE_OPTION&) = default;

  void Clear() { *this = SCRIPTTABLE_OPTION(); }
  bool IsValid() const { return m_bValid; }
  void SetValid(bool v) { m_bValid = v; }
  bool IsModifiedForScriptAs(const SCRIPTTABLE_OPTION& o) const;

  bool m_bCreateTable = false;
  const SCRIPTCONSTRAINT* m_pPK = nullptr;
  const SCRIPTCONSTRAINT* m_pAK = nullptr;
  const YESNO* m_pIndex = nullptr;
  const SCRIPTCONSTRAINT* m_pFK = nullptr;
  const SCRIPTCONSTRAINT* m_pTableCheck = nullptr;
  const SCRIPTCONSTRAINT* m_pColumnCheck = nullptr;
  const YESNO* m_pTrigger = nullptr;
  const TableDropClause* m_pDropClause = nullptr;

 protected:
  void Copy(const SCRIPTTABLE_OPTION& o) { *this = o; }

 private:
  bool m_bValid = false;
};

class SCRIPTAS_SQL_OPTION {
 public:
  static constexpr uint32_t SCHEMA_PREFIX = 0x20000;
  static constexpr uint32_t FORCE_SCHEMA_PREFIX = 0x30000;

  explicit SCRIPTAS_SQL_OPTION(uint32_t flags = 0)
      : m_bSchemaPrefix(Has(flags, SCHEMA_PREFIX)), m_bForceSchemaPrefix(Has(flags, FORCE_SCHEMA_PREFIX)) {}
  SCRIPTAS_SQL_OPTION(const SCRIPTAS_SQL_OPTION& o, uint32_t flags)
      : m_pEndl(o.m_pEndl), m_pStmtSep(o.m_pStmtSep), m_bSchemaPrefix(o.m_bSchemaPrefix || Has(flags, SCHEMA_PREFIX)),
        m_bForceSchemaPrefix(o.m_bForceSchemaPrefix || Has(flags, FORCE_SCHEMA_PREFIX)) {}
  SCRIPTAS_SQL_OPTION(const SCRIPTAS_SQL_OPTION&) = default;
  SCRIPTAS_SQL_OPTION& operator=(const SCRIPTAS_SQL_OPTION&) = default;
  virtual ~SCRIPTAS_SQL_OPTION() = default;

  void Copy(const SCRIPTAS_SQL_OPTION& o) {
    m_pEndl = o.m_pEndl;
    m_pStmtSep = o.m_pStmtSep;
    m_bSchemaPrefix = o.m_bSchemaPrefix;
    m_bForceSchemaPrefix = o.m_bForceSchemaPrefix;
  }
  virtual uint32_t GetFlags() const {
    return m_bForceSchemaPrefix ? FORCE_SCHEMA_PREFIX : m_bSchemaPrefix ? SCHEMA_PREFIX : 0;
  }
  virtual bool IsModifiedForScriptAs(const SCRIPTAS_SQL_OPTION& o) const {
    return m_pEndl != o.m_pEndl || m_pStmtSep != o.m_pStmtSep || m_bSchemaPrefix != o.m_bSchemaPrefix ||
           m_bForceSchemaPrefix != o.m_bForceSchemaPrefix;
  }
  bool IsSchemaPrefix() const { return m_bSchemaPrefix || m_bForceSchemaPrefix; }
  bool IsForceSchemaPrefix() const { return m_bForceSchemaPrefix; }

  const ENDL* m_pEndl = &ENDL::CRLF;
  const STMTSEP* m_pStmtSep = &STMTSEP::SemiColon;

 protected:
  static bool Has(uint32_t flags, uint32_t mask) { return (flags & mask) == mask; }
  bool m_bSchemaPrefix;
  bool m_bForceSchemaPrefix;
};

class SCRIPTAS_OPTION : public SCRIPTAS_SQL_OPTION {
 public:
  static constexpr uint32_t BASE_INFO = 0x2;
  // Per side: retrieve only that side's object.
  static constexpr uint32_t SAO_RETRIEVE_ONE_SIDE[2] = {0x4000000, 0x8000000};

  SCRIPTAS_OPTION() : SCRIPTAS_SQL_OPTION(0) {}
  SCRIPTAS_OPTION(const DBMSTYPE& dbms, uint32_t flags)
      : SCRIPTAS_SQL_OPTION(flags), m_pDBMS(&dbms), m_bBaseInfo(Has(flags, BASE_INFO)), m_nFlags(flags) {}
  SCRIPTAS_OPTION(const DBMSTYPE& dbms, const SCRIPTAS_SQL_OPTION& sql, uint32_t flags)
      : SCRIPTAS_SQL_OPTION(sql, flags), m_pDBMS(&dbms), m_bBaseInfo(Has(flags, BASE_INFO)), m_nFlags(flags) {}
  SCRIPTAS_OPTION(const SCRIPTAS_OPTION& o) : SCRIPTAS_SQL_OPTION(o) { Copy(o); }
  SCRIPTAS_OPTION& operator=(const SCRIPTAS_OPTION& o) {
    if (this != &o) Copy(o);
    return *this;
  }

  void Copy(const SCRIPTAS_OPTION& o) {
    SCRIPTAS_SQL_OPTION::Copy(o);
    m_pDBMS = o.m_pDBMS;
    if (this != &o) m_table = o.m_table;
    m_bBaseInfo = o.m_bBaseInfo;
    m_nFlags = o.m_nFlags;
  }
  uint32_t GetFlags() const override { return SCRIPTAS_SQL_OPTION::GetFlags() | m_nFlags; }
  bool IsBaseInfo() const { return m_bBaseInfo; }
  const DBMSTYPE& GetDBMS() const { return *m_pDBMS; }
  // Whether a script made with `done` must be made again with these options.
  bool IsModifiedForScriptAs(const SCRIPTAS_OPTION& done) const;
  using SCRIPTAS_SQL_OPTION::IsModifiedForScriptAs;

  SCRIPTTABLE_OPTION m_table;

 private:
  const DBMSTYPE* m_pDBMS = &DBMSTYPE::NONE;
  bool m_bBaseInfo = false;
  uint32_t m_nFlags = 0;
};
