// A side's result set of a workspace node as a data-only facade sees it: the
// node's stored result set (its scripts and script settings) and, for a
// table, the select of the whole table under its quoted name.
#pragma once

#include <mutex>
#include <string>

#include "tlymcmp/facade/iostrelresultset.h"

class COstrelBase;

class COstrelNodeResultSet : public IOstrelResultSet {
 public:
  // The item whose node and facade the result set follows (outlives it).
  COstrelNodeResultSet(const COstrelBase& item, int side) : IOstrelResultSet(side), m_item(item) {}

  COstrelFcd* GetFcd() const override;
  NODE* GetNode() const override;
  bool IsReadOnly() const override;
  bool IsScriptUpdateInheritApplicable() const override { return true; }
  bool IsScriptUpdatePropertyApplicable() const override { return true; }
  std::string GetSQLSelectText() const override;
  std::string GetSQLTableName() const override;

  // The table the side selects from and writes to, as SQL text already
  // quoted for the side's product; empty: the side has no table.
  void SetSQLTable(const std::string& quotedName);

 private:
  const COstrelBase& m_item;
  mutable std::mutex m_lockTable;
  std::string m_strTable;
};
