// The driver probe: a small data object on one connection that answers what
// only a few statements can tell, whether the driver honours row and parameter
// bind offsets, the server facts the connection keeps, a column's extreme
// values and the restart of an identity column.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"

class TDUtil {
 public:
  struct tagUtil {
    tagRowCtrl ctrl;
    SQLLEN ind_num;
    int32_t num;
    SQLLEN ind_param;
    int32_t param;
    SQLLEN ind_param_char;
    char param_char[32];
    SQLLEN ind_server_name;
    char server_name[257];
    SQLLEN ind_dbms_version;
    char dbms_version[257];
    SQLLEN ind_dbms_version_comment;
    char dbms_version_comment[257];
    SQLLEN ind_dbms_extension;
    char dbms_extension[257];
    SQLLEN ind_dbms_extension_ver;
    char dbms_extension_ver[257];
    SQLLEN ind_cluster_id;
    char cluster_id[257];
    SQLLEN ind_port;
    int32_t port;
    SQLLEN ind_database_name;
    char database_name[521];
    SQLLEN ind_database_character_set;
    char database_character_set[257];
    SQLLEN ind_user_id;
    char user_id[257];
    SQLLEN ind_table_name;
    char table_name[513];
    SQLLEN ind_column_name;
    char column_name[259];
    SQLLEN ind_physical_name;
    char physical_name[521];
  };
  using tagBUF = tagUtil;
  enum tagSTMTID : int {
    RowBindOffsetID = 1,
    ParamBindOffsetID = 2,
    ParamBindOffsetPreparedID = 3,
    MaxSignedID = 4,
    MinSignedID = 5,
    MaxUnsignedID = 6,
    MinUnsignedID = 7,
    MasterPhysicalNameID = 8,
    ServerNameID = 9,
    DBMSVersionID = 10,
    DBMSVersionCommentID = 11,
    DBMSExtensionsID = 12,
    ClusterIDID = 13,
    PortID = 14,
    DatabaseNameID = 15,
    DatabaseCharacterSetID = 16,
    UserIDID = 17,
    STMT_COUNT = 21
  };

  static const char* szCN_num;
  static const char* szCN_param;
  static const char* szCN_param_char;
  static const char* szCN_server_name;
  static const char* szCN_dbms_version;
  static const char* szCN_dbms_version_comment;
  static const char* szCN_dbms_extension;
  static const char* szCN_dbms_extension_ver;
  static const char* szCN_cluster_id;
  static const char* szCN_port;
  static const char* szCN_database_name;
  static const char* szCN_database_character_set;
  static const char* szCN_user_id;
  static const char* szCN_physical_name;
};

class CQVUtil : public TDUtil, public CQVDataObject<TDUtil> {
 public:
  // Probe results besides 1 (honoured), 0 (not), -1 (failed) and 4096 (stopped).
  static constexpr int32_t CannotBuild = -2;

  explicit CQVUtil(CQVTr* tr);
  ~CQVUtil() override;

  const char* GetSQLTableName() override { return "not used"; }
  void IdentifyRow(std::ostream& os, const tagUtil*, int) override { os << "Identify Row NA"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagUtil* row) override;
  int16_t OnInitStmt(int id, tagUtil* row) override;

  int32_t CheckRowBindOffsetEx(bool before);
  int32_t CheckRowBindOffset();
  int32_t CheckParamBindOffset(bool prepared);
  int16_t ExecuteCheck(CQVSQLStmt& stmt, int id, tagUtil* bind, tagUtil* decoy, tagUtil* probe, int32_t& value);
  int16_t RefreshIdentifyMinValue(const char* table, const char* column);
  int16_t GetLastValue(const char* table, const char* column, SQLLEN& ind, int64_t& value, uint32_t flags);
  int16_t RetrieveWarnIfNotOne(int id);
  int16_t RetrieveItemList(uint64_t& rows, int id);
  int16_t GetServerName() { return RetrieveWarnIfNotOne(ServerNameID); }
  int16_t GetDBMSVersion() { return RetrieveWarnIfNotOne(DBMSVersionID); }
  int16_t GetDBMSVersionComment() { return RetrieveWarnIfNotOne(DBMSVersionCommentID); }
  int16_t GetClusterID() { return RetrieveWarnIfNotOne(ClusterIDID); }
  int16_t GetPort() { return RetrieveWarnIfNotOne(PortID); }
  int16_t GetDatabaseName() { return RetrieveWarnIfNotOne(DatabaseNameID); }
  int16_t GetDatabaseCharacterSet() { return RetrieveWarnIfNotOne(DatabaseCharacterSetID); }
  int16_t GetMasterPhysicalName() { return RetrieveWarnIfNotOne(MasterPhysicalNameID); }
  int16_t GetUserID() { return RetrieveWarnIfNotOne(UserIDID); }
  int16_t GetDBMSExtensions(std::vector<std::pair<std::string, std::string>>& list);

  // A name as the statements of this object write it: always quoted. A table
  // may come qualified (each dotted part is quoted on its own); a column name
  // is one raw name, dots and all.
  std::string QuoteName(const char* name, bool qualified = true) const;

  tagBoundColAttr m_colNum, m_colServerName, m_colDBMSVersion, m_colDBMSVersionComment, m_colDBMSExtension,
      m_colDBMSExtensionVer, m_colClusterID, m_colPort, m_colDatabaseName, m_colDatabaseCharacterSet, m_colUserID,
      m_colPhysicalName, m_colValSigned, m_colValUnsigned;
  NAMEDPARMATTR m_parmParam, m_parmParamChar;
  int64_t m_val_signed = 0;
  SQLLEN m_ind_val_signed = SQL_NULL_DATA;
  uint64_t m_val_unsigned = 0;
  SQLLEN m_ind_val_unsigned = SQL_NULL_DATA;

 private:
  bool NeedsMissingFromClause() const;
};

// The driver probes and type information of the data-object layer, as the
// connect procedure asks for them; the connection's default prober.
IQVTrProber* QVGetDataObjectProber();
// Installs that prober for every connection made afterwards.
void QVUseDataObjectProber();
