// Read-only catalogue queries whose SQL is not fixed in the program: the
// sequences of a schema, additional information of a table or of one table
// object, the identity columns of a table (SQL kept in the repository per
// dialect) and the identity information the script-as engine writes. Each
// learns its columns from its result.
//
// Names are bound as named parameters to fixed buffers (the catalogue 521
// bytes, schema, table and object names 257); a name that does not fit is
// refused with a message rather than cut, since a cut name can match another
// object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/dataobject/dostreldodyn.h"

class COstrelScriptAs;

// A text parameter bound to a fixed buffer, NULL until set.
class CDOstrelTextParm {
 public:
  CDOstrelTextParm(const char* name, size_t size);
  CDOstrelTextParm(const CDOstrelTextParm&) = delete;
  CDOstrelTextParm& operator=(const CDOstrelTextParm&) = delete;
  // Empty or null text: NULL. False, with a message, when the text does not fit.
  bool Set(const char* text);
  void Clear();
  NAMEDPARMATTR& GetAttr() { return m_attr; }
  const char* GetName() const { return m_attr.m_szName; }

 private:
  std::vector<char> m_buf;
  SQLLEN m_ind = SQL_NULL_DATA;
  NAMEDPARMATTR m_attr;
};

// The four queries whose SQL the repository keeps for the connection's
// dialect.
class CDOstrelTableInfoBase : public CDOstrelDoDyn {
 public:
  CDOstrelTableInfoBase(const OBJECTTYPE& objectType, const SQLTYPE& sqlType, const char* messageName,
                        std::vector<std::pair<const char*, size_t>> parms);
  const OBJECTTYPE& GetObjectType() const { return *m_pObjectType; }
  const SQLTYPE& GetSQLType() const { return *m_pSQLType; }
  const char* GetSQLTableName() override { return m_szMessageName; }
  // Defines the named parameters and sets the repository's SQL as a select.
  void SetSQLSelect(CQVSQLStmt& stmt) override;

 protected:
  // Fills the parameters in order; false when one is refused.
  bool SetParms(std::initializer_list<const char*> values);
  // Rows of the last retrieval, the fetch result, and the column of `name`.
  int16_t RetrieveAll(uint64_t& rows, bool& canceled) { return RetrieveRows(rows, canceled); }
  int64_t FindCol(const char* name) const { return GetDataObjectCol(name, true); }

  std::vector<std::unique_ptr<CDOstrelTextParm>> m_vParms;

 private:
  const OBJECTTYPE* m_pObjectType;
  const SQLTYPE* m_pSQLType;
  const char* m_szMessageName;
};

class CDOstrelSeqLs : public CDOstrelTableInfoBase {
 public:
  CDOstrelSeqLs();
  int16_t Retrieve(const char* catalog, const char* schema, const char* namePattern, uint64_t& rows, bool& canceled);
  int64_t GetColNumObjectName() const { return m_nColSequenceName; }
  // The first row's sequence name sorts before the second's (byte order);
  // false when the result has no sequence name.
  bool SequenceNameSort(int64_t a, int64_t b) const;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override { m_nColSequenceName = FindCol("sequence_name"); }
  void OnResetDataObject() override { m_nColSequenceName = -1; }

 private:
  int64_t m_nColSequenceName = -1;
};

class CDOstrelTableAddInfo : public CDOstrelTableInfoBase {
 public:
  CDOstrelTableAddInfo(const OBJECTTYPE& objectType, const SQLTYPE& sqlType);
  int16_t Retrieve(const char* catalog, const char* schema, const char* table, bool& canceled);
  int64_t GetColNumColumnName() const { return m_nColColumnName; }
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override { m_nColColumnName = FindCol("column_name"); }

 private:
  int64_t m_nColColumnName = -1;
};

class CDOstrelTableIdentityType : public CDOstrelTableInfoBase {
 public:
  CDOstrelTableIdentityType();
  int16_t Retrieve(const char* catalog, const char* schema, const char* table);
  int64_t GetColNumColumnName() const { return m_nColColumnName; }
  const char* GetColumnName(uint64_t row) const;
  int16_t GetIdentityType(uint64_t row) const;
  const SQLRSTYPE& GetSQLRSType() const { return SQLRSTYPE::IdentityType; }
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override {
    m_nColColumnName = FindCol("column_name");
    m_nColIdentityType = FindCol("identity_type");
  }

 private:
  int64_t m_nColColumnName = -1;
  int64_t m_nColIdentityType = -1;
};

class CDOstrelTableObjectInfo : public CDOstrelTableInfoBase {
 public:
  CDOstrelTableObjectInfo(const OBJECTTYPE& objectType, const SQLTYPE& sqlType);
  // `status`: -1, or the "status" column of the one row that came back.
  int16_t Retrieve(const char* catalog, const char* schema, const char* table, const char* objectName,
                   int32_t& status, bool& canceled);
  int64_t GetColNumStatus() const { return m_nColStatus; }
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override { m_nColStatus = FindCol("status"); }

 private:
  int64_t m_nColStatus = -1;
};

// The identity information the script-as engine writes for its connection.
class CDOstrelTableIdentityInfo : public CDOstrelDoDyn {
 public:
  explicit CDOstrelTableIdentityInfo(COstrelScriptAs* scriptAs) : m_pScriptAs(scriptAs) {}
  int16_t Retrieve(bool& canceled);
  const char* GetSQLTableName() override { return "Table Identity Info"; }
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;

 private:
  COstrelScriptAs* m_pScriptAs;
};
