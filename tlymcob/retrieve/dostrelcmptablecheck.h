// The retrieval data objects of a table's check constraints, triggers and
// privileges, for one table or for every selected table of a list. Checks and
// triggers come from the SQL the repository keeps per DBMS and may carry a
// "status" column (0 disabled, 1 enabled) that draws their rows disabled;
// privileges come from SQLTablePrivileges. Each reshapes its result so that
// one table is keyed by the object's own name (grantee and permission for
// privileges) and many tables by the table name first. As table metadata
// kinds they name each row's table and object and script their rows as XML.
#pragma once

#include <cstdint>

#include "tlymcob/retrieve/dostrelcmptablemetadata.h"

// Checks and triggers: repository SQL with an optional status column.
class CDOstrelCmpTableStatusObj : public CDOstrelCmpTableMetaData {
 public:
  static constexpr const char* szCN_status = "status";

  CDOstrelCmpTableStatusObj(COstrelCmpTableMetaData* cmp, uint32_t side);

  // The name column when the repository names none for the kind.
  virtual const char* GetDefaultNameColumn() const = 0;
  // Checks and triggers are named objects: their names are identifiers.
  bool IsObjectNameIdentifier() const override { return true; }
  int64_t GetColNumTableObjectName() const override { return m_nColName; }
  int64_t GetColNumStatus() const { return m_nColStatus; }
  // The row's status is known and 0.
  bool IsDisabled(int64_t rowID) const;
  // The kind's image, drawn disabled for a disabled row: 1.
  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override;
  void OnResetDataObject() override;

 private:
  // The name column the repository gives for the kind on `tr`, else the default.
  std::string NameColumn(CQVTr* tr) const;

  int64_t m_nColName = -1;
  int64_t m_nColStatus = -1;
};

class CDOstrelCmpTableCheck : public CDOstrelCmpTableStatusObj {
 public:
  static constexpr const char* szCN_constraint_name = "constraint_name";

  using CDOstrelCmpTableStatusObj::CDOstrelCmpTableStatusObj;

  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  const char* GetDefaultNameColumn() const override { return szCN_constraint_name; }
  int64_t GetColNumConstraintName() const { return GetColNumTableObjectName(); }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
};

class CDOstrelCmpTableTrigger : public CDOstrelCmpTableStatusObj {
 public:
  static constexpr const char* szCN_trigger_name = "trigger_name";

  using CDOstrelCmpTableStatusObj::CDOstrelCmpTableStatusObj;

  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  const char* GetDefaultNameColumn() const override { return szCN_trigger_name; }
  int64_t GetColNumTriggerName() const { return GetColNumTableObjectName(); }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
};

// Privileges: SQLTablePrivileges for every retrieve, or the repository's SQL
// of the same columns where the product has some (PostgreSQL).
class CDOstrelCmpTablePriv : public CDOstrelCmpTableMetaData {
 public:
  // The catalogue's columns, 1-based.
  static constexpr int TABLE_CAT = 1;
  static constexpr int TABLE_SCHEM = 2;
  static constexpr int TABLE_NAME = 3;
  static constexpr int GRANTOR = 4;
  static constexpr int GRANTEE = 5;
  static constexpr int PRIVILEGE = 6;
  static constexpr int IS_GRANTABLE = 7;
  static constexpr const char* szCN_grantor = "grantor";
  static constexpr const char* szCN_grantee = "grantee";
  static constexpr const char* szCN_privilege = "permission";
  static constexpr const char* szCN_is_grantable = "is grantable";
  // The image of every row.
  static constexpr uint32_t IMAGE_PRIV = 15435;

  CDOstrelCmpTablePriv(COstrelCmpTableMetaData* cmp, uint32_t side);

  const SQLRSTYPE& GetSQLRSType() const override;
  int64_t GetColNumTableObjectName() const override { return m_nColPrivilege; }
  int64_t GetColNumGrantor() const { return m_nColGrantor; }
  int64_t GetColNumGrantee() const { return m_nColGrantee; }
  int64_t GetColNumPrivilege() const { return m_nColPrivilege; }
  int64_t GetColNumIsGrantable() const { return m_nColIsGrantable; }

  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  // SQLTablePrivileges for the table; empty parts are passed as null.
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;
  using CDOstrelCmpTableMetaData::ExecuteResultSetSQL;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override;
  void OnResetDataObject() override;
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
  // The repository holds the product's SQL of a table's grants.
  static bool HasPrivilegeSQL(CQVTr* tr);

 private:
  // Runs that SQL for the table on the statement, in place of the catalogue call.
  int16_t ExecutePrivilegeSQL(CQVSQLStmt& stmt, const char* cat, const char* schem, const char* name);

  int64_t m_nColGrantor = -1;
  int64_t m_nColGrantee = -1;
  int64_t m_nColPrivilege = -1;
  int64_t m_nColIsGrantable = -1;
};
