#include "tlymcmp/saveas/sqlsaveasopt.h"

SAVEAS_SQL_BASE::SAVEAS_SQL_BASE(const DBMSTYPE& dbms, uint32_t flags)
    : SAVEAS_ANC(flags),
      SCRIPTAS_SQL_OPTION(flags),
      m_pDBMS(&dbms),
      m_bOneLine(flags & FLAG_ONE_LINE),
      m_bTrimZeros(flags & FLAG_TRIM_ZEROS),
      m_bSwitch2(flags & FLAG_SWITCH2) {
  Init();
}

void SAVEAS_SQL_BASE::Init() {
  m_bUpd[0] = m_bUpd[1] = m_bUpd[2] = true;
  m_nRowsPerInsert = 1;
  m_bTran = false;
  m_nCommitInterval = -1;
  SetInline(false);
}

uint32_t SAVEAS_SQL_BASE::GetFlags() const {
  return SCRIPTAS_SQL_OPTION::GetFlags() | SAVEAS_ANC::GetFlags() | (m_bOneLine ? FLAG_ONE_LINE : 0u) |
         (m_bTrimZeros ? FLAG_TRIM_ZEROS : 0u) | (m_bSwitch2 ? FLAG_SWITCH2 : 0u);
}

uint64_t SAVEAS_SQL_BASE::GetEffectiveCommitInterval() const {
  if (!m_bTran) return 0;  // off, or a sync script's one transaction
  if (m_nCommitInterval == -1) return m_pDBMS->GetDefaultCommitInterval();
  return m_nCommitInterval < 0 ? 0 : static_cast<uint64_t>(m_nCommitInterval);
}

SAVEAS_SQL_ANC::SAVEAS_SQL_ANC(std::vector<uint32_t> whereCols, const DBMSTYPE& dbms, uint32_t flags)
    : SAVEAS_SQL_BASE(dbms, flags), m_vWhereCols(std::move(whereCols)), m_bFolderLevel(flags & FLAG_FOLDER_LEVEL) {}

bool SAVEAS_SQL_ANC::IsModifiedForPreview(const SAVEAS_SQL_ANC& o) const {
  return m_pWclKey != o.m_pWclKey || m_pQuote != o.m_pQuote || m_pIdCase != o.m_pIdCase || m_pStmtSep != o.m_pStmtSep ||
         m_pComment != o.m_pComment || m_pDtmLiteral != o.m_pDtmLiteral || &GetRTrimSpace() != &o.GetRTrimSpace() ||
         &GetNillIsNull() != &o.GetNillIsNull() || &GetZeroIsNull() != &o.GetZeroIsNull() ||
         &GetInsertNulls() != &o.GetInsertNulls() || IsSchemaPrefix() != o.IsSchemaPrefix() ||
         IsForceSchemaPrefix() != o.IsForceSchemaPrefix() || m_nRowsPerInsert != o.m_nRowsPerInsert ||
         m_bOneLine != o.m_bOneLine || m_bTrimZeros != o.m_bTrimZeros || m_bTran != o.m_bTran ||
         m_nCommitInterval != o.m_nCommitInterval || m_bSwitch2 != o.m_bSwitch2;
}

SAVEAS_SQL::SAVEAS_SQL(std::vector<uint64_t> items, std::vector<uint32_t> columns, std::vector<uint32_t> whereCols,
                       const SAVEAS_FORMAT& format, const DBMSTYPE& dbms, uint32_t flags)
    : SAVEAS_SQL_ANC(std::move(whereCols), dbms, flags),
      m_vItems(std::move(items)),
      m_vColumns(std::move(columns)),
      m_pFormat(&format),
      m_nValueSide(GetID()) {}

SAVEAS_SQL::SAVEAS_SQL(const SAVEAS_SQL_ANC& base, std::vector<uint64_t> items, std::vector<uint32_t> columns,
                       const SAVEAS_FORMAT& format)
    : SAVEAS_SQL_ANC(base),
      m_vItems(std::move(items)),
      m_vColumns(std::move(columns)),
      m_pFormat(&format),
      m_nValueSide(GetID()) {}

SAVEAS_SQL::SAVEAS_SQL(const SAVEAS_SQL& o)
    : SAVEAS_SQL_ANC(o),
      m_vItems(o.m_vItems),
      m_vColumns(o.m_vColumns),
      m_pFormat(o.m_pFormat),
      m_strFileTitle(o.m_strFileTitle),
      m_bCombined(o.m_bCombined),
      m_nValueSide(o.m_nValueSide),
      m_info(*o.m_pInfo) {}
