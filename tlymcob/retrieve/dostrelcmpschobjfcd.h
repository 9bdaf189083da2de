// The data object of one side of a schema-object facade. It fetches no rows:
// it stands for the compared object of its side (catalog, schema, name,
// signature and kind, read from the facade's node), answers the object's
// qualified SQL names, and holds the side's result-set scripts (pre- and
// post-scripts and whether they may change data), which therefore belong to
// the facade rather than to each of its comparisons.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcob/retrieve/dostrelcmpschobjanc.h"

class COstrelCmpSchObjFcd;

class CDOstrelCmpSchObjFcd : public CDOstrelCmpSchObjAnc, public IOstrelResultSet {
 public:
  CDOstrelCmpSchObjFcd(COstrelCmpSchObjFcd* fcd, uint32_t side);
  ~CDOstrelCmpSchObjFcd() override;

  COstrelCmpSchObjFcd* GetCmpSchObjFcd() const { return m_pFcd; }

  // ---- the compared object ---------------------------------------------------------------------
  // The node's values of the side; empty when the facade is not applicable
  // or has no node.
  std::string GetObjectCat() const override;
  std::string GetObjectSchem() const override;
  std::string GetObjectSig() const override;
  std::string GetObjectName() const override;
  std::string GetObjectSubtype() const override;
  const char* GetObjectSubtypeDescription(std::string& text) const override;
  using CDOstrelCmpSchObjAnc::GetObjectCat;
  using CDOstrelCmpSchObjAnc::GetObjectName;
  using CDOstrelCmpSchObjAnc::GetObjectSchem;
  using CDOstrelCmpSchObjAnc::GetObjectSig;
  using CDOstrelCmpSchObjAnc::GetObjectSubtype;
  using CDOstrelCmpSchObjAnc::GetObjectSubtypeDescription;
  const OBJECTTYPE& GetDBObjectType() const override;
  // The catalog-, schema- and name-qualified name in the side's SQL form;
  // empty without a workspace facade or a connection of the side.
  const char* GetSQLSchObjName(std::string& text, uint32_t flags) override;
  const char* GetSQLObjectName(std::string& text, uint32_t flags) override;
  const char* GetSQLTableName() override;
  bool IsMany() const override;

  // ---- no rows -------------------------------------------------------------------------------------
  const SQLRSTYPE& GetSQLRSType() const override;
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  int16_t ExecuteResultSetSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }
  int16_t ExecuteObjectSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }
  // No layout: the side has no result set of its own.
  int32_t SetDataObject() override;
  bool IsSetNA() const override;
  bool IsReadOnly() const override;
  void OnSetNA() override;
  CQVLog* GetLog() const override;

  // ---- the scripts of the side's result set ------------------------------------------------------
  // The scripts are read again for another result set (-1: none); 0.
  int32_t OnRsOidChanging(int32_t rsOid) override;
  COstrelFcd* GetFcd() const override;
  NODE* GetNode() const override;
  const char* GetScriptSaveAsBaseName(std::string& text) override;
  // A node whose side's scripts can be run and shown.
  bool IsScriptNode() const override;
  bool IsHideScriptsView() const override;
  int32_t GetNewScriptDsOid() const;
  int32_t GetNewScriptRsOid() const;
  const char* GetNewScriptTypeCD() const;
  bool IsScriptUpdatesApplicable() const override { return !IsSetNA(); }
  bool IsScriptUpdateInheritApplicable() const override;
  bool IsScriptUpdatePropertyApplicable() const override;

 private:
  COstrelCmpSchObjFcd* m_pFcd;
  std::string m_strSQLTableName;
};
