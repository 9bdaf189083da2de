// One side of a query node's facade: it holds the scripts of the side's
// stored query (run before and after its rows are read) and answers the
// facade's questions about the side's object. A query names no catalogue
// object: nothing is ever read through it.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcmp/engine/ostrelcmpdbobj.h"
#include "tlymcmp/facade/iostrelresultset.h"

class COstrelCmpQueryData;
class COstrelCmpQueryFcd;
class CDOstrelCmpQueryData;

class CDOstrelCmpQueryFcd : public CDOstrelCmpDBObj, public IOstrelResultSet {
 public:
  CDOstrelCmpQueryFcd(COstrelCmpQueryFcd* fcd, uint32_t side);

  COstrelCmpQueryFcd* GetCmpQueryFcd() const { return m_pQueryFcd; }
  int GetSideIndex() const { return static_cast<int>(m_nSideIndex); }

  // ---- the data object: a query has no table and no catalogue rows
  const char* GetSQLTableName() override { return "N/A"; }
  std::string GetSQLTableName() const override { return "N/A"; }
  // Whether the side's row store is set.
  bool IsSetNA() const override;
  std::string GetObjectName(uint64_t itemID) const override;
  std::string GetObjectSubtype(uint64_t item) const override;
  std::string GetObjectSubtypeDescription(uint64_t item) const override;
  const OBJECTTYPE& GetDBObjectType() const override;
  bool IsMany() const override { return false; }
  const SQLRSTYPE& GetSQLRSType() const override;
  // Nothing to execute: 100.
  int16_t ExecuteResultSetSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }
  int16_t ExecuteObjectSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }

  // ---- the side's scripts
  // The workspace facade of the side's row store; the comparison's node.
  COstrelFcd* GetFcd() const override;
  NODE* GetNode() const override;
  // The side's data source is set up read-only.
  bool IsReadOnly() const override;
  // The side has scripts while its row store is set; their update setting
  // applies when it can be written, and is inherited below the root.
  bool IsScriptUpdatesApplicable() const override { return !IsSetNA(); }
  bool IsScriptUpdatePropertyApplicable() const override { return !IsSetNA() && !IsReadOnly(); }
  bool IsScriptUpdateInheritApplicable() const override;
  // The base name of a saved script stays as given.
  const char* GetScriptSaveAsBaseName(std::string& text) override { return text.c_str(); }
  bool IsHideScriptsView() const override { return false; }
  bool IsScriptNode() const override { return false; }
  // A query side's scripts are not tested here: -1.
  int32_t TestScript(const char*, bool& parsed) override { return parsed = false, -1; }
  // What a new script of the side is stored with: the side's data source
  // (-1 when the root does not know it), its result set and the SQL kind.
  int32_t GetNewScriptDsOid() const;
  int32_t GetNewScriptRsOid() const;
  const char* GetNewScriptTypeCD() const { return SCRIPT_TYPE::SQL.GetCD(); }

 private:
  COstrelCmpQueryData* GetQueryData() const;
  CDOstrelCmpQueryData* GetRowStore() const;

  COstrelCmpQueryFcd* m_pQueryFcd;
  uint32_t m_nSideIndex;
};
