#include "tlymcob/compare/ostrelnoderesultset.h"

#include "tlymcmp/engine/ostrelcmpfcd.h"
#include "tlymmn/item/ostrelbase.h"

COstrelFcd* COstrelNodeResultSet::GetFcd() const { return m_item.GetFcd(); }

NODE* COstrelNodeResultSet::GetNode() const { return m_item.GetNode(); }

bool COstrelNodeResultSet::IsReadOnly() const {
  const IOstrelCmpFcd* fcd = IOstrelCmpFcd::From(GetFcd());
  return fcd && fcd->IsReadOnly(m_nSide);
}

std::string COstrelNodeResultSet::GetSQLSelectText() const {
  std::lock_guard g(m_lockTable);
  return m_strTable.empty() ? std::string() : "SELECT * FROM " + m_strTable;
}

std::string COstrelNodeResultSet::GetSQLTableName() const {
  std::lock_guard g(m_lockTable);
  return m_strTable;
}

void COstrelNodeResultSet::SetSQLTable(const std::string& quotedName) {
  std::lock_guard g(m_lockTable);
  m_strTable = quotedName;
}
