// One side of a table list: the side's tables and views through SQLTables,
// restricted by the side's catalog, schema and name patterns and by the
// table types selected for the side. The rows are shaped so that the two
// sides pair on the table name alone. The type selection is edited one type
// at a time by the list view, on its own thread, while a retrieve may read
// it: every access to the filter rows holds the list's filter lock.
#pragma once

#include <sql.h>

#include <cstdint>
#include <set>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"

class COstrelCmpTableLs;
class COstrelCmpTableLsFcd;

class CDOstrelCmpTableLs : public CDOstrelCmpSchObjLs {
 public:
  // The type column of a list row.
  static constexpr const char* szCN_table_type = "type";

  CDOstrelCmpTableLs(COstrelCmpTableLs* cmp, uint32_t side);
  ~CDOstrelCmpTableLs() override;

  COstrelCmpTableLs* GetCmpTableLs() const { return m_pCmpTableLs; }
  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  // The side connection's table term; null while the store is not bound.
  const char* GetObjectNameTerm() const override;
  const char* GetObjectSigTerm() const override { return nullptr; }

  // ---- the table-type selection ---------------------------------------------------------------------
  // Selects or clears one type (compared byte for byte): a type without a
  // row gets one. Written by the next save of the list's filters; nothing
  // happens while the store is not bound to a result set.
  void SetTableType(const char* type, bool selected);
  // A row for the type exists and its mark is neither NULL nor 0.
  bool IsSelTableType(const char* type) const;
  // The type argument of the last SQLTables call: the selected types in row
  // order, joined by ",".
  std::string GetTableTypeList() const;
  int64_t GetColNumTableType() const { return m_nColTableType; }

  // ---- fetching ------------------------------------------------------------------------------------
  // The side's patterns and selected types into SQLTables.
  int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) override;
  using CDOstrelCmpSchObjLs::ExecuteResultSetSQL;
  // SQLTables with the identity and the current type list; an empty value
  // is passed as NULL (unrestricted). Autocommit is switched on around the
  // call where the driver cannot read its catalogue inside a transaction.
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;
  // [catalog], [schema], name, type; the name the only key.
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  // The description, the side's own catalog shown but not compared: the
  // sides are usually two databases of other names.
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  void OnSetDataObject() override;
  void OnResetDataObject() override;
  // The image of the row's table type.
  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;

 private:
  COstrelCmpTableLs* m_pCmpTableLs;
  int64_t m_nColTableType = -1;
  std::string m_strTableType = "TABLE";
  std::string m_strTableTerm;
  std::set<std::string> m_setCatalogNames;  // ignored by default; the store keeps pointers
};

// One side of a table-list facade: a plain facade store linked to its facade.
class CDOstrelCmpTableLsFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpTableLsFcd(COstrelCmpTableLsFcd* fcd, uint32_t side);
  COstrelCmpTableLsFcd* GetCmpTableLsFcd() const { return m_pTableLsFcd; }
  const char* GetSQLTableName() override { return "N/A"; }

 private:
  COstrelCmpTableLsFcd* m_pTableLsFcd;
};
