// One side of the data-type comparison: the rows of SQLGetTypeInfo for all
// types, the columns labelled short and lower case, keyed on the ODBC type
// code alone, so that two types pair by their code, not by their name. The
// identity of the compared database is the owning root facade's.
#pragma once

#include <cstdint>

#include "tlymcob/retrieve/dostrelcmpsysobj.h"

class COstrelCmpDatatype;

class CDOstrelCmpDatatype : public CDOstrelCmpSysObj {
 public:
  static const char* const szCN_type_name;
  static const char* const szCN_data_type;
  static const char* const szCN_column_size;
  static const char* const szCN_literal_prefix;
  static const char* const szCN_literal_suffix;
  static const char* const szCN_create_params;
  static const char* const szCN_nullable;
  static const char* const szCN_case_sensitive;
  static const char* const szCN_searchable;
  static const char* const szCN_unsigned_attribute;
  static const char* const szCN_fixed_prec_scale;
  static const char* const szCN_auto_unique_value;
  static const char* const szCN_local_type_name;
  static const char* const szCN_minimum_scale;
  static const char* const szCN_maximum_scale;
  static const char* const szCN_sql_data_type;
  static const char* const szCN_sql_datetime_sub;

  CDOstrelCmpDatatype(COstrelCmpDatatype* cmp, uint32_t side);

  COstrelCmpDatatype* GetCmpDatatype() const { return m_pCmpDatatype; }

  const char* GetSQLTableName() override { return "N/A"; }
  const char* GetObjectNameTerm() const override { return szCN_type_name; }
  const char* GetObjectSigTerm() const override { return nullptr; }
  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  bool IsItemImageApplicable() const { return true; }
  bool IsMany() const override { return false; }
  const SQLRSTYPE& GetSQLRSType() const override;
  void OnResetDataObject() override;
  void OnSetDataObject() override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  // SQLGetTypeInfo for all types, whatever identity is asked for.
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char*, const char*, const char*, bool) override;
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped);

  int64_t GetColNumDataType() const { return m_nColDataType; }
  int64_t GetColNumLiteralPrefix() const { return m_nColLiteralPrefix; }
  int64_t GetColNumLiteralSuffix() const { return m_nColLiteralSuffix; }
  int64_t GetColNumNullable() const { return m_nColNullable; }
  int64_t GetColNumCaseSensitive() const { return m_nColCaseSensitive; }
  int64_t GetColNumSearchable() const { return m_nColSearchable; }
  int64_t GetColNumUnsignedAttribute() const { return m_nColUnsigned; }
  int64_t GetColNumAutoUniqueValue() const { return m_nColAutoUnique; }
  int64_t GetColNumSQLDataType() const { return m_nColSQLDataType; }
  int64_t GetColNumSQLDatetimeSub() const { return m_nColSQLDatetimeSub; }

 private:
  COstrelCmpDatatype* m_pCmpDatatype;
  int64_t m_nColDataType = -1;
  int64_t m_nColLiteralPrefix = -1;
  int64_t m_nColLiteralSuffix = -1;
  int64_t m_nColNullable = -1;
  int64_t m_nColCaseSensitive = -1;
  int64_t m_nColSearchable = -1;
  int64_t m_nColUnsigned = -1;
  int64_t m_nColAutoUnique = -1;
  int64_t m_nColSQLDataType = -1;
  int64_t m_nColSQLDatetimeSub = -1;
};
