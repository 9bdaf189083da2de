// The data types a driver supports, as SQLGetTypeInfo lists them: one row per
// type, for one ODBC SQL type or for all.
#pragma once

#include "qvcom/dataobject/qvdataobject.h"

class TQVSQLGetTypeInfo {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_type_name;
    char type_name[129];
    SQLLEN ind_data_type;
    int16_t data_type;
    SQLLEN ind_column_size;
    int64_t column_size;  // filled through a 32-bit binding; the upper half stays zero
    SQLLEN ind_literal_prefix;
    char literal_prefix[31];
    SQLLEN ind_literal_suffix;
    char literal_suffix[31];
    SQLLEN ind_minimum_scale;
    int16_t minimum_scale;
    SQLLEN ind_maximum_scale;
    int16_t maximum_scale;
    SQLLEN ind_num_prec_radix;
    int32_t num_prec_radix;
  };
  enum tagSTMTID : int { GetTypeInfoID = 0, STMT_COUNT = 4 };
};

class CQVSQLGetTypeInfo : public TQVSQLGetTypeInfo, public CQVDataObject<TQVSQLGetTypeInfo> {
 public:
  explicit CQVSQLGetTypeInfo(CQVTr* tr = nullptr);
  ~CQVSQLGetTypeInfo() override;

  const char* GetSQLTableName() override { return "SQLGetTypeInfo"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  // 0 or 1 success, 100 no type, other values failure.
  int16_t Retrieve(int16_t sqlType, uint64_t& rows);
  // The first row whose data_type is `type`, or none.
  const tagBUF* FindType(int16_t type) const;

  tagBoundColAttr m_colTypeName, m_colDataType, m_colColumnSize, m_colLiteralPrefix, m_colLiteralSuffix,
      m_colMinimumScale, m_colMaximumScale, m_colNumPrecRadix;
};
