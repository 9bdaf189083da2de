#include "tlymcom/vocab/scriptasoption.h"

bool SCRIPTTABLE_OPTION::IsModifiedForScriptAs(const SCRIPTTABLE_OPTION& o) const {
  if (m_bValid != o.m_bValid) return true;
  if (!m_bValid) return false;
  return m_bCreateTable != o.m_bCreateTable || m_pPK != o.m_pPK || m_pAK != o.m_pAK || m_pIndex != o.m_pIndex ||
         m_pFK != o.m_pFK || m_pTableCheck != o.m_pTableCheck || m_pColumnCheck != o.m_pColumnCheck ||
         m_pTrigger != o.m_pTrigger || m_pDropClause != o.m_pDropClause;
}

// The DBMS and the flags word are not compared: they do not change the script.
bool SCRIPTAS_OPTION::IsModifiedForScriptAs(const SCRIPTAS_OPTION& done) const {
  if (m_bBaseInfo != done.m_bBaseInfo) return true;
  if (SCRIPTAS_SQL_OPTION::IsModifiedForScriptAs(done)) return true;
  if (!m_table.IsValid()) return false;
  return m_table.IsModifiedForScriptAs(done.m_table);
}
