// One ODBC connection: its environment and connection handles, the name the
// rest of the system knows it by, and everything learned about the driver and
// the database product behind it.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstatus.h"
#include "qvcom/odbc/qvtrdialect.h"

class CQVSQLStmt;
class DBMSTYPE;
class DBMSGroup;
class QUOTEIDENTIFIER;
class IDENTIFIERCASE;

// Options of one connect.
struct tagConnectOption {
  void* m_hWndOwner = nullptr;
  int32_t m_nIsolation = -1;  // an SQL_TXN_* bit, or -1 to keep the driver's default
  // Ask drivers that otherwise read a whole result before its first fetch
  // (SQLite's, psqlODBC) to hand rows over as they come, unless the
  // connection string or data source says otherwise.
  bool m_bStreamResults = false;
  // Seconds a connect may wait for the server's answer; -1 takes the
  // process's setting (CQVTr::SetLoginTimeout), 0 waits as long as the driver does.
  int32_t m_nLoginTimeout = -1;
};

// The statement ids of the connection's own statements.
class TDTr {
 public:
  enum : int32_t { SetSavePointID = 1, RollbackToSavePointID = 2 };
};

// The steps of a connect that probe the driver through the data-object layer
// (server facts by query, bind-offset probes, type information). A connection
// without a prober reports those steps as not run.
class IQVTrProber {
 public:
  // A probe result meaning the probe was not run.
  static constexpr int32_t NotRun = INT32_MIN;
  virtual ~IQVTrProber() = default;
  // One row, one text column of the dialect's query; 0 or 1 on success.
  virtual int16_t RetrieveText(CQVTr& tr, const char* sql, std::string& value, bool& isNull) = 0;
  virtual int16_t GetDBMSExtensions(CQVTr& tr, const char* sql,
                                    std::vector<std::pair<std::string, std::string>>& ext) = 0;
  // 1 honoured, 0 not, -2 cannot build, -1 failed, 4096 stopped.
  virtual int32_t CheckRowBindOffsetEx(CQVTr& tr, bool variant) = 0;
  // positive honoured, 0 not, negative failed.
  virtual int32_t CheckParamBindOffset(CQVTr& tr, bool prepared) = 0;
  // SQLGetTypeInfo of one type: the first row's COLUMN_SIZE and MAXIMUM_SCALE.
  virtual int16_t GetTypeInfo(CQVTr& tr, int16_t sqlType, uint64_t& rows, uint64_t& columnSize,
                              int16_t& decimalDigits) = 0;
};

class CQVTr : public TDTr, public IQVSQLCancel<TR_STATUS> {
 public:
  struct tagDriverWarnKey {
    std::string m_strDBMSCD;
    std::string m_strDriverName;
    std::string m_strDriverVer;
    int32_t m_nID = 0;
    bool operator<(const tagDriverWarnKey& o) const;
  };
  using Natives = std::vector<int32_t>;
  using Extensions = std::vector<std::pair<std::string, std::string>>;

  CQVTr();
  CQVTr(const CQVTr& o);
  CQVTr& operator=(const CQVTr& o);
  virtual ~CQVTr();

  virtual bool IsFunctionSupported(uint16_t functionID);
  // The commit's result is read: a commit the repository refused has lost the
  // work it should have kept.
  [[nodiscard]] virtual int16_t Commit();
  virtual int16_t Rollback();
  // Commits when asked, rolls back otherwise and after a commit that failed
  // (the connection has reported it); true only when the work is committed.
  [[nodiscard]] bool CommitOrRollback(bool commit);

  // ---- connecting ----------------------------------------------------------
  int16_t Connect(Natives& natives, const char* connect, const tagConnectOption& option,
                  IQVSQLCancel<TR_STATUS>* cancel);
  int16_t Connect(const char* connect, const tagConnectOption& option, IQVSQLCancel<TR_STATUS>* cancel);
  int16_t Connect(const char* connect);
  int16_t ConnectThread(const char* connect, const tagConnectOption& option);
  // The native errors of the last ConnectThread's failed driver connect.
  const Natives& GetConnectNatives() const { return m_vConnectNatives; }
  void ClearConnectionAttr();
  const char* SetName(const char* name);
  const char* GetName() const { return m_strName.c_str(); }
  // The driver probes of the data-object layer; process-wide, may be none.
  static void SetProber(IQVTrProber* prober);
  static IQVTrProber* GetProber();
  // The login time-out of connects that do not name one, in seconds (0: none).
  static constexpr uint32_t kLoginTimeoutDflt = 20;
  static void SetLoginTimeout(uint32_t seconds);
  static uint32_t GetLoginTimeout();
  // The connection string with the login time-out added for a driver that
  // does not take it from SQL_ATTR_LOGIN_TIMEOUT while the server is silent
  // after the TCP connect (MariaDB's, as CONN_TIMEOUT); false when the driver
  // needs none or the string or its data source sets one already.
  static bool LoginTimeoutConnStr(const std::string& given, const std::string& driverFile, uint32_t seconds,
                                  std::string& amended);
  // Readies a connection handle not yet connected, and the string it is to
  // connect with, for a login time-out of `seconds` (0: none): the handle's
  // SQL_ATTR_LOGIN_TIMEOUT, and the string amended as LoginTimeoutConnStr
  // says (the string it replaces is wiped). For every connect of the program,
  // also those made on handles of their own. The result of setting the
  // attribute; SQL_SUCCESS when none was set.
  static int16_t PrepareLoginTimeout(void* hdbc, std::string& cs, uint32_t seconds);
  // The driver library a connection string leads to (its DRIVER, or its
  // data source's), as the driver manager's files name it; empty when unknown.
  static std::string DriverFileOf(const std::string& given);
  // Builds a connection-string attribute whose value came from outside. A
  // value with ";", "{", "}" or edge blanks is braced (a "}" doubled), so it
  // cannot add attributes; drivers that do not read braces then refuse it
  // rather than take part of it as another attribute.
  static std::string ConnectAttr(const char* key, const std::string& value);
  // The value needs no braces.
  static bool IsPlainConnectValue(const std::string& value);

  // ---- accessors -----------------------------------------------------------
  void* Gethenv() const { return m_henv; }
  void* Gethdbc() const { return m_hdbc; }
  // Which connection the handle is: a new number at every connect, 0 when
  // not connected. A handle freed at a disconnect may come back at the same
  // address for the next connection; this number does not.
  uint64_t GetConnectionSerial() const { return m_hdbc ? m_nConnectionSerial : 0; }
  bool IsConnected() const { return m_hdbc != nullptr; }
  // The SQLite connection (sqlite3*) the connect opened, on SQLite; null on
  // any other product and once disconnected.
  void* GetSqliteConnection() const { return m_hdbc ? m_pSqlite : nullptr; }
  // While on, SQLite takes no mutex of this connection's: only for a
  // connection the calling thread holds whole (lent by its pool for its
  // whole use), switched off by it before it gives the connection back. A
  // statement's cancel then only interrupts the connection (see
  // tagCancelHandle). False where the connection is not SQLite's or the
  // library runs with mutexes of its own.
  bool SetSqliteSolo(bool on);
  bool IsSqliteSolo() const { return m_bSqliteSolo; }
  // A MySQL-group connection string with the driver's found-rows flag added
  // (to its OPTION, or to the data source's); false when it already has it
  // or holds an OPTION that is no decimal number (0x8, abc), whose text then
  // goes to `unread`: the driver's reading of it is not ours to guess.
  static bool FoundRowsConnStr(const std::string& given, std::string& amended, std::string* unread = nullptr);
  // The connection string with the streaming switches of the driver whose
  // library file is `driverFile` added (SQLite: StepAPI=1, which streams in
  // auto-commit only; psqlODBC: UseDeclareFetch=1 with a fetch block of
  // kStreamFetchRows); false when the driver has none or the string or its
  // data source already sets them. `completed`, the driver's completed
  // string, is what gets amended when given.
  static constexpr int kStreamFetchRows = 10000;
  static bool StreamingConnStr(const std::string& given, const std::string& driverFile, std::string& amended,
                               const std::string* completed = nullptr);
  // The connection string with the switches added that the driver it leads
  // to (DriverFileOf) takes from the string: found rows for MariaDB's,
  // streaming (when `stream`) for SQLite's and psqlODBC's. Returns what was
  // added (kSwitch... flags), 0 when nothing: an unknown driver, or the
  // string or its data source sets them already.
  static constexpr int kSwitchFoundRows = 1;
  static constexpr int kSwitchStream = 2;
  static int SwitchesConnStr(const std::string& given, bool stream, std::string& amended);
  const char* GetDSNName() const { return m_szDSNName.c_str(); }
  const char* GetDBMSName() const { return m_szDBMSName.c_str(); }
  const char* GetDBMSVer() const { return m_szDBMSVer.c_str(); }
  const char* GetDBMSVerMajor() const { return m_szDBMSVerMajor.c_str(); }
  const char* GetDBMSVersion() const { return m_szDBMSVersion.c_str(); }
  const char* GetDBMSVersionComment() const { return m_szDBMSVersionComment.c_str(); }
  const Extensions& GetDBMSExtensions() const { return m_vDBMSExtensions; }
  const char* GetDriverName() const { return m_szDriverName.c_str(); }
  const char* GetDriverVer() const { return m_szDriverVer.c_str(); }
  const char* GetDriverODBCVer() const { return m_szDriverODBCVer.c_str(); }
  const char* GetDatabaseName() const { return m_szDatabaseName.c_str(); }
  const char* GetDatabaseCharacterSet() const { return m_szDatabaseCharacterSet.c_str(); }
  const char* GetServerName() const { return m_szServerName.c_str(); }
  const char* GetClusterID() const { return m_szClusterID.c_str(); }
  const char* GetUserID() const { return m_szUserName.c_str(); }
  int32_t GetPort() const { return m_nPort; }
  const char* GetCatalogTerm() const { return m_szCatalogTerm.c_str(); }
  const char* GetSchemaTerm() const { return m_szSchemaTerm.c_str(); }
  const char* GetTableTerm() const { return m_szTableTerm.c_str(); }
  const char* GetCatalogNameSeparator() const { return m_szCatalogNameSeparator.c_str(); }
  const char* GetCurrentCatalog() const { return m_bCatalogNameSupported ? m_szCurrentCatalog.c_str() : nullptr; }
  uint32_t GetCatalogUsage() const { return m_nCatalogUsage; }
  uint32_t GetSchemaUsage() const { return m_nSchemaUsage; }
  uint16_t GetCatalogLocation() const { return m_nCatalogLocation; }
  bool IsCatalogNameSupported() const { return m_bCatalogNameSupported; }
  bool IsSchemaNameSupported() const { return m_bSchemaNameSupported; }
  bool IsObjectCatSupported() const { return m_bCatalogNameSupported && (m_nCatalogUsage & 1); }
  const char* GetIdentifierQuoteChar() const { return m_szIdentifierQuoteChar.c_str(); }
  uint16_t GetSQLIndentifierCase(bool quoted) const { return m_nIdentifierCase[quoted ? 1 : 0]; }
  bool GetGDAnyColumn() const { return m_nGetDataExtensions & 1; }
  bool IsRowBindOffsetSupported() const { return m_bRowBindOffsetSupported; }
  uint16_t GetSQLTxnCapable() const { return m_nTxnCapable; }
  bool IsTransactionCapable() const { return m_nTxnCapable != 0; }
  bool IsReadOnly() const { return m_bReadOnly; }
  uint16_t GetCursorCommitBehavior() { return GetCursorCommitBehaviorEx(true); }
  uint16_t GetCursorRollbackBehavior() { return GetCursorCommitBehaviorEx(false); }
  // The dialect; never null (the "none" dialect when unconnected).
  const DBMSTYPE* GetDBMSTypePtr() const { return m_pDBMSType; }
  const DBMSTYPE& GetDBMSType() const { return *m_pDBMSType; }
  bool IsDBMSType(const DBMSTYPE& d) const;
  bool IsDBMSGroup(const DBMSGroup& g) const;
  bool IsDBMSTypeNone() const;
  const char* GetExtendedDBMSInfo() const { return m_strExtendDBMSInfo.c_str(); }
  uint32_t GetSQLMaxRowPerInsertStmt() const;
  bool IsRepSupported() const;
  bool IsInformixOwnDriver() const;
  bool IsMySQLOwnDriver() const;
  bool IsOracleOwnDriver() const;

  // ---- facts read on first use ---------------------------------------------
  uint32_t GetSQLAsyncMode();
  uint32_t GetSQLUnion(bool& unused);
  uint32_t SQLConvertFunctions();
  int16_t SQLGetDataExtensions(uint32_t& mask);
  int16_t SQLGetTypeInfoSQL_TYPE_TIMESTAMP(uint64_t& columnSize, int16_t& decimalDigits);
  int32_t CheckParamBindOffset(bool prepared);
  // The driver does not apply parameter bind offsets (or was not shown to), so
  // the statement layer applies them itself: such a driver still serves
  // every use of parameter bind offsets.
  bool IsParamBindOffsetByStmt(bool prepared);
  bool NoCatInTran();
  const char* GetDBMSInfo(std::string& out) const;
  const char* GetDriverInfo(std::string& out) const;
  int32_t CheckTableExists(const char* table, bool quiet);
  // The same for a table named by parts, each written through the dialect's quoting.
  int32_t CheckTableExists(const tagDBObject& table, bool quiet);
  int32_t CheckRowExists(const char* sql, bool quiet);
  // Switches explicit identity inserts on or off for a table, through the
  // dialect's statement with the table's name written by the connection.
  int16_t SetIdentityInsert(const tagDBObject& table, bool on);
  int16_t InitIdentityInsert(const tagDBObject& table);
  int16_t ConcludeIdentityInsert(const tagDBObject& table);

  // ---- reserved words and SQL names ----------------------------------------
  bool IsKeyWord(const char* word) const;
  // Whether the session reads a backslash in a string literal as an escape
  // (read on connect: the MySQL family's sql_mode can turn it off).
  bool IsBackslashEscape() const { return m_bBackslashEscape; }
  const char* GetKeyWords(std::string& out, const char* sep) const;
  // Name flag: the name was quoted by this program itself. Such a name is
  // kept as written when it is a well-formed quoted identifier; without the
  // flag every name is raw (as the catalogue gives it) and one that merely
  // begins and ends with the quote character is quoted like any other.
  static constexpr uint32_t SQLNAME_QUOTED = 0x80;
  const char* GetIdentifierName(std::string& out, const char* name, uint32_t flags) const;
  // The whole of the name, zero characters included: such a name is refused
  // (reported, out left empty) rather than cut.
  const char* GetIdentifierName(std::string& out, const std::string& name, uint32_t flags) const;
  const char* GetIdentifierName(std::string& out, const char* name, const QUOTEIDENTIFIER& quote,
                                const IDENTIFIERCASE& idCase) const;
  const char* GetSQLObjectName(std::string& name, uint32_t flags) const;
  const char* GetSQLSchObjName(std::string& out, const tagDBObject& obj, uint32_t flags, const char* suffix) const;
  const char* GetSQLSchObjNames(std::string& out, std::vector<tagDBObject> objs, const char* sep,
                                uint32_t flags) const;

  // ---- transactions --------------------------------------------------------
  [[nodiscard]] int16_t ConcludeTran(int16_t rc);
  [[nodiscard]] int16_t ConcludeTranLRC(int32_t lrc);
  bool IsAutoCommit(int16_t& rc);
  bool IsAutoCommit();
  int16_t SetAutoCommit(bool on);
  int16_t SetReadOnly(bool on);
  uint32_t GetSQLTxnIsolationOption();
  uint32_t GetSQLDefaultTxnIsolation();
  uint32_t GetSQLAttrTxnIsolation();
  int16_t SetSQLAttrTxnIsolation(uint32_t level);
  static const char* GetTxnIsolationLevelDescription(uint32_t level);
  int16_t SetSavePoint();
  int16_t RollbackToSavePoint();
  void SetCommitOnDisconnect(bool on) { m_bCommitOnDisconnect = on; }
  int16_t Disconnect() { return DisconnectEx(false); }
  int16_t DisconnectOnly() { return DisconnectEx(true); }
  bool IsConnectionDead();
  bool IsSuspect() const { return m_bSuspect; }
  void SetSuspect() { m_bSuspect = true; }
  void ClearSuspect() { m_bSuspect = false; }
  // Autocommit could not be switched off: the connection cannot roll back.
  bool IsAutoCommitForced() const { return m_bAutoCommitForced; }
  // The database's text columns hold texts only, never a REAL stored under a
  // numeric affinity (the program's own tables): on SQLite a select then
  // reads its text columns as they are, and only its doubles whole.
  void SetTextsHoldNoReals(bool on) { m_bTextsHoldNoReals = on; }
  bool TextsHoldNoReals() const { return m_bTextsHoldNoReals; }
  // The column labels of a select prepared on this connection before, by
  // its text; null when none are kept. Kept only where the tables are the
  // program's own (TextsHoldNoReals) and the select names its columns (no
  // '*'), so that the labels cannot change under the text; until the
  // connection ends. Threads that share the connection may ask at once.
  bool FindSelectLabels(const std::string& sql, std::vector<std::string>& labels) const;
  void KeepSelectLabels(const std::string& sql, std::vector<std::string> labels);

  static const char* const SAVEPOINT_NAME;

 protected:
  virtual int32_t OnConnect();
  int16_t SQLEndTran(int16_t completion);
  uint16_t GetCursorCommitBehaviorEx(bool commit);
  int16_t Execute(int32_t stmtID);
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int32_t stmtID);
  static unsigned ConnectThreadProc(void* param);

 private:
  struct tagConnectArgs;
  int16_t DisconnectEx(bool keepFacts);
  void PopulateKeyWords();
  // Reads the one text value of a query of the connection's own, quietly:
  // false with the driver's message when it fails.
  bool ReadOneText(const char* sql, std::string& value, std::string& error);
  // Reads how the session writes literals (whether backslashes escape).
  void ReadLiteralMode();
  void FreeHandles();
  // Report helpers: diagnose this connection's handles, then record a message.
  void Diagnose(int16_t rc, const char* routine);
  void Report(const MSGTYPE& type, const std::string& text, const char* caption, const char* routine,
              int32_t rc = 0);
  int16_t GetInfoText(uint16_t infoType, std::string& out, size_t size);
  template <class N>
  int16_t GetInfoNumber(uint16_t infoType, N& out);
  // GetInfoNumber, reporting a failure with the driver's diagnostics.
  int16_t GetInfoNumberReported(uint16_t infoType, uint32_t& out, const char* text, const char* caption,
                                const char* routine);
  void ProbeText(IQVTrProber* prober, qvdialect::Query q, std::string& fact);
  void Connected(const tagConnectOption& option, int16_t& result);
  // Right after the driver connected (rc): a connection of the MySQL group is
  // made again asking for found rows; returns the connection's outcome.
  int16_t AskFoundRows(std::string& given, int16_t rc, void* hwnd);
  // Right after the driver connected (rc): a connection whose driver can
  // stream results is made again asking it to; returns the connection's outcome.
  int16_t AskStreaming(const std::string& given, std::string& completed, int16_t rc, void* hwnd);
  // Before the driver connects: sets the login time-out of the connect on
  // the handle, and in `cs` where the driver reads it from there.
  void SetLoginTimeoutOf(const tagConnectOption& option, std::string& cs);
  // Connects again with cs (after a disconnect), wiping the driver's answer.
  int16_t Reconnect(std::string& cs, void* hwnd);
  // The connect just failed for a reason no switch of the string can have
  // caused: the login was refused, the server was not reached or did not answer.
  bool IsLoginFailure(const std::string& driverFile);
  // The first diagnostic message of the connection handle.
  std::string FirstDiagText();
  // Reports that the driver refused the found-rows flag.
  void ReportFoundRowsRefused(int32_t rc);

  std::string m_szDSNName;
  std::string m_szDBMSName;
  std::string m_szDBMSVer;
  std::string m_szDBMSVerMajor;
  std::string m_szDBMSVersion;
  std::string m_szDBMSVersionComment;
  Extensions m_vDBMSExtensions;
  std::string m_strExtendDBMSInfo;
  std::string m_szDatabaseName;
  std::string m_szDatabaseCharacterSet;
  std::string m_szServerName;
  int32_t m_nPort = -1;
  std::string m_szClusterID;
  std::string m_szUserName;
  std::string m_szDriverODBCVer;
  std::string m_szDriverName;
  std::string m_szDriverVer;
  // Sorted ignoring case, each word once; shared by the connections that
  // gathered the same lists.
  std::shared_ptr<const std::vector<std::string>> m_pKeyWords;
  std::string m_strName;
  bool m_bReadOnly = false;
  bool m_bBackslashEscape = false;
  bool m_bCatalogNameSupported = false;
  bool m_bSchemaNameSupported = false;
  std::string m_szCatalogNameSeparator;
  std::string m_szCatalogTerm;
  std::string m_szSchemaTerm;
  std::string m_szTableTerm;
  std::string m_szCurrentCatalog;
  uint32_t m_nCatalogUsage = 0;
  uint32_t m_nSchemaUsage = 0;
  uint16_t m_nCatalogLocation = 0;
  uint32_t m_nGetDataExtensions = 0;
  std::string m_szIdentifierQuoteChar;
  uint16_t m_nIdentifierCase[2] = {0, 0};
  uint16_t m_nCursorBehavior[2] = {0xFFFF, 0xFFFF};
  uint32_t m_nAsyncMode = 0xFFFFFFFF;
  uint32_t m_nDefaultIsolation = 0xFFFFFFFF;
  uint32_t m_nCurrentIsolation = 0xFFFFFFFF;
  uint32_t m_nIsolationOptions = 0xFFFFFFFF;
  uint16_t m_nTxnCapable = 0;
  uint32_t m_nUnion = 0xFFFFFFFF;
  void* m_henv = nullptr;
  void* m_hdbc = nullptr;
  void* m_pSqlite = nullptr;
  bool m_bSqliteSolo = false;  // read and written by the thread that holds the connection
  uint64_t m_nConnectionSerial = 0;
  bool m_bDead = false;
  bool m_bCommitOnDisconnect = false;
  int32_t m_nNoCatInTran = -1;
  bool m_bRowBindOffsetSupported = false;
  std::map<uint16_t, bool> m_mapFunctions;
  std::shared_ptr<CQVSQLStmt> m_pStmt[3];
  struct {
    bool m_bRead = false;
    int16_t m_nRC = 0;
    uint64_t m_nColumnSize = 19;
    int16_t m_nDecimalDigits = 0;
  } m_tsTypeInfo;
  struct {
    bool m_bDone = false;
    int32_t m_nResult = 0;
  } m_paramBindOffset[2];
  const DBMSTYPE* m_pDBMSType;
  bool m_bSuspect = false;
  bool m_bAutoCommitForced = false;
  bool m_bTextsHoldNoReals = false;
  std::map<std::string, std::vector<std::string>> m_mapSelectLabels;
  // A copy of the connection object takes the labels, not the lock.
  struct tagLabelsLock {
    std::mutex m;
    tagLabelsLock() = default;
    tagLabelsLock(const tagLabelsLock&) {}
    tagLabelsLock& operator=(const tagLabelsLock&) { return *this; }
  };
  mutable tagLabelsLock m_lockSelectLabels;
  Natives m_vConnectNatives;

  static std::set<tagDriverWarnKey> m_setDriverWarn;
  static std::mutex m_lockDriverWarn;
};

// A connection held whole by the calling thread, in solo use (above) for the
// life of this object when it can be.
class CQVSqliteSoloUse {
 public:
  explicit CQVSqliteSoloUse(CQVTr* tr) : m_pTr(tr && tr->SetSqliteSolo(true) ? tr : nullptr) {}
  ~CQVSqliteSoloUse() {
    if (m_pTr) m_pTr->SetSqliteSolo(false);
  }
  CQVSqliteSoloUse(const CQVSqliteSoloUse&) = delete;
  CQVSqliteSoloUse& operator=(const CQVSqliteSoloUse&) = delete;
  bool IsOn() const { return m_pTr != nullptr; }

 private:
  CQVTr* m_pTr;
};
