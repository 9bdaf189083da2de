// The connection object and its connect procedure.
#include "qvcom/odbc/qvtr.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <atomic>
#include <cstring>

#include "platform/dataprotect.h"
#include "platform/odbcprocess.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtrprober.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvtrthread.h"

// Driver warnings already logged, shared by all connections of the process and guarded by the
// mutex below.
std::set<CQVTr::tagDriverWarnKey> CQVTr::m_setDriverWarn;
std::mutex CQVTr::m_lockDriverWarn;
const char* const CQVTr::SAVEPOINT_NAME = "TLYMATCH";

namespace {
std::atomic<IQVTrProber*> g_pProber{nullptr};
// Tells "never set" from "set to null": after SetProber(nullptr) GetProber returns null and the
// probes are skipped, while without a call it falls back to the data-object layer.
bool g_bProberSet = false;

// For "ab  " the last non-blank is at 1 and the erase starts at 2. A text of blanks alone gives
// npos, which is turned into 0 so that the whole string goes.
void RTrimBlanks(std::string& s) {
  size_t e = s.find_last_not_of(' ');
  s.erase(e == std::string::npos ? 0 : e + 1);
}
}  // namespace

// Orders by product, driver, driver version and warning id in turn. The set treats two keys as
// equal when neither is less, so a field left out here would suppress warnings that differ in it
// alone.
bool CQVTr::tagDriverWarnKey::operator<(const tagDriverWarnKey& o) const {
  if (int c = m_strDBMSCD.compare(o.m_strDBMSCD)) return c < 0;
  if (int c = m_strDriverName.compare(o.m_strDriverName)) return c < 0;
  if (int c = m_strDriverVer.compare(o.m_strDriverVer)) return c < 0;
  return m_nID < o.m_nID;
}

CQVTr::CQVTr() : m_pDBMSType(qvdialect::None()) { ClearConnectionAttr(); }

CQVTr::CQVTr(const CQVTr& o) = default;
CQVTr& CQVTr::operator=(const CQVTr& o) = default;

CQVTr::~CQVTr() {
  DisconnectEx(false);
  TerminateCancelThreads();
}

void CQVTr::SetProber(IQVTrProber* prober) {
  g_pProber = prober;
  g_bProberSet = true;
}

IQVTrProber* CQVTr::GetProber() {
  // Unless another is installed, the data-object layer probes the driver.
  if (!g_bProberSet) return QVGetDataObjectProber();
  return g_pProber;
}

// Tells whether a value can stand in a connection string without braces. The empty test comes
// first because front() and back() need at least one character.
bool CQVTr::IsPlainConnectValue(const std::string& value) {
  if (value.empty()) return true;
  if (value.front() == ' ' || value.back() == ' ') return false;
  return value.find_first_of(";{}") == std::string::npos;
}

// Wraps a value that is not plain in braces and doubles a closing brace inside it, so the driver
// manager does not end the value early: key PWD with a}b;c gives PWD={a}}b;c}.
std::string CQVTr::ConnectAttr(const char* key, const std::string& value) {
  if (IsPlainConnectValue(value)) return std::string(key) + "=" + value;
  std::string out = std::string(key) + "={";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

const char* CQVTr::SetName(const char* name) {
  m_strName = name ? name : "";
  return m_strName.c_str();
}

// Resets what was learned about the server and driver, without touching the ODBC handles. Values
// such as port -1 or 0xFFFFFFFF differ from 0 because 0 could be a real answer. A fact added to
// the class needs its reset here, or a reconnect could show the previous server's value.
void CQVTr::ClearConnectionAttr() {
  m_pDBMSType = qvdialect::None();
  m_szDSNName.clear();
  m_szDBMSName.clear();
  m_szDBMSVer.clear();
  m_szDBMSVerMajor.clear();
  m_szDBMSVersion.clear();
  m_szDBMSVersionComment.clear();
  m_vDBMSExtensions.clear();
  m_strExtendDBMSInfo.clear();
  m_szDatabaseName.clear();
  m_szDatabaseCharacterSet.clear();
  m_szServerName.clear();
  m_nPort = -1;
  m_szClusterID.clear();
  m_szUserName.clear();
  m_szDriverODBCVer.clear();
  m_szDriverName.clear();
  m_szDriverVer.clear();
  m_pKeyWords.reset();
  m_bBackslashEscape = false;
  m_bCatalogNameSupported = m_bSchemaNameSupported = false;
  m_szCatalogNameSeparator.clear();
  m_szCatalogTerm.clear();
  m_szSchemaTerm.clear();
  m_szTableTerm.clear();
  m_szCurrentCatalog.clear();
  m_nCatalogUsage = m_nSchemaUsage = 0;
  m_nCatalogLocation = 0;
  m_nGetDataExtensions = 0;
  m_szIdentifierQuoteChar.clear();
  m_nIdentifierCase[0] = m_nIdentifierCase[1] = 0;
  m_nCursorBehavior[0] = m_nCursorBehavior[1] = 0xFFFF;
  m_nAsyncMode = m_nDefaultIsolation = m_nCurrentIsolation = m_nIsolationOptions = 0xFFFFFFFF;
  m_nTxnCapable = 0;
  m_nUnion = 0xFFFFFFFF;
  m_mapFunctions.clear();
  m_nNoCatInTran = -1;
  m_bRowBindOffsetSupported = m_bDead = m_bSuspect = m_bCommitOnDisconnect = false;
  m_bAutoCommitForced = false;
  m_tsTypeInfo = {};
  m_paramBindOffset[0] = m_paramBindOffset[1] = {};
  for (auto& s : m_pStmt)
    if (s && s->GetHandle()) s->Clear();
}

bool CQVTr::IsDBMSTypeNone() const { return qvdialect::IsNone(m_pDBMSType); }

// ---- reporting helpers ------------------------------------------------------------

void CQVTr::Diagnose(int16_t rc, const char* routine) {
  CQVMsg::Get().DiagSQLError(*this, nullptr, rc, routine, nullptr, "");
}

void CQVTr::Report(const MSGTYPE& type, const std::string& text, const char* caption, const char* routine,
                   int32_t rc) {
  CQVMsg::Get().SetLastMessage(type, text.c_str(), caption, 0, routine, rc);
}

// Reads a text fact; size counts the terminating zero. On failure out keeps its old value. The
// buffer starts zeroed and strnlen is bounded by size, so a driver that omits the terminator
// causes no read past the end.
int16_t CQVTr::GetInfoText(uint16_t infoType, std::string& out, size_t size) {
  std::vector<char> buf(size, 0);
  SQLSMALLINT len = 0;
  SQLRETURN rc = SQLGetInfo(m_hdbc, infoType, buf.data(), static_cast<SQLSMALLINT>(size), &len);
  if (QVSqlOk(rc)) out.assign(buf.data(), strnlen(buf.data(), size));
  return rc;
}

// Reads into a local first, so a failed call leaves out as it was. N must have the width ODBC
// defines for the info type, since drivers may ignore the length passed for fixed-size values.
template <class N>
int16_t CQVTr::GetInfoNumber(uint16_t infoType, N& out) {
  N v = 0;
  SQLRETURN rc = SQLGetInfo(m_hdbc, infoType, &v, sizeof v, nullptr);
  if (QVSqlOk(rc)) out = v;
  return rc;
}
// The template's body is in this source file, so other files can link only to the widths
// instantiated here.
template int16_t CQVTr::GetInfoNumber<uint16_t>(uint16_t, uint16_t&);
template int16_t CQVTr::GetInfoNumber<uint32_t>(uint16_t, uint32_t&);

// Turns the mode on or off and does nothing when it is already as asked. The flag changes only
// after the platform call succeeds, so it keeps matching the real state; turning it on needs an
// open SQLite connection.
bool CQVTr::SetSqliteSolo(bool on) {
  if (on == m_bSqliteSolo) return true;
  if (on && (!m_hdbc || !m_pDBMSType || !m_pDBMSType->Is(DBMSTYPE::SQLite))) return false;
  if (!plt::SetSqliteConnectionSolo(m_pSqlite, on)) return false;
  m_bSqliteSolo = on;
  return true;
}

// Solo mode is ended while m_pSqlite is still set. The connection handle goes before the
// environment, because ODBC refuses to free an environment that still has connections. Nulling
// both makes a second call harmless.
void CQVTr::FreeHandles() {
  if (m_bSqliteSolo) plt::SetSqliteConnectionSolo(m_pSqlite, false);
  m_bSqliteSolo = false;
  m_pSqlite = nullptr;
  if (m_hdbc) SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
  if (m_henv) SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
  m_hdbc = m_henv = nullptr;
}

// Replaces fact only when the product has a query for it and the answer is not null. Callers
// therefore read the driver's own answer first and let this override it; a failed query leaves the
// driver's value standing.
void CQVTr::ProbeText(IQVTrProber* prober, qvdialect::Query q, std::string& fact) {
  const char* sql = qvdialect::GetQuery(m_pDBMSType, q);
  if (!sql || !prober) return;
  std::string value;
  bool isNull = false;
  if (QVSqlOk(prober->RetrieveText(*this, sql, value, isNull)) && !isNull) fact = value;
}

// ---- the connect procedure ----------------------------------------------------------

int16_t CQVTr::Connect(const char* connect, const tagConnectOption& option, IQVSQLCancel<TR_STATUS>* cancel) {
  // The native errors gathered in this local are dropped on return; a caller that wants them uses
  // the overload that takes natives.
  Natives natives;
  return Connect(natives, connect, option, cancel);
}

int16_t CQVTr::Connect(const char* connect) { return Connect(connect, tagConnectOption{}, nullptr); }

// Drops any earlier connection, allocates the handles, calls the driver and then lets Connected
// gather the facts. Returns the ODBC code when connecting fails, SQL_NO_DATA when it was stopped,
// -1 after an exception, and otherwise the 0 or -1 set by Connected.
int16_t CQVTr::Connect(Natives& natives, const char* connect, const tagConnectOption& option,
                       IQVSQLCancel<TR_STATUS>* cancel) {
  const bool worker = qvworker::IsWorker();
  // Shows a status on the connection and, unless onCancel is false, on the cancel object as well.
  auto push = [&](const TR_STATUS& s, bool onCancel = true) {
    PushStatus(s);
    if (cancel && onCancel) cancel->PushStatus(s);
  };
  auto logCanceled = [&] {
    CQVMsg::Get().LogWarning(QVFormatMessage("Connecting to %1!s! was canceled", {m_strName}).c_str());
  };

  natives.clear();
  if (m_hdbc)
    DisconnectEx(false);
  else
    ClearConnectionAttr();

  plt::PrepareOdbcDrivers();
  SQLHENV henv = nullptr;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::ERR, "Failed to allocate environment handle", "Connect to Database", "Connect");
    m_henv = nullptr;
    return rc;
  }
  m_henv = henv;
  rc = SQLSetEnvAttr(m_henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (QVSqlFailed(rc)) {
    // The diagnostic records belong to the handle, so they are read before FreeHandles destroys
    // it.
    Diagnose(rc, "Connect");
    Report(MSGTYPE::ERR, "Failed to set environment odbc version attribute", "Connect to Database", "Connect");
    FreeHandles();
    return rc;
  }
  SQLHDBC hdbc = nullptr;
  rc = SQLAllocHandle(SQL_HANDLE_DBC, m_henv, &hdbc);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    m_hdbc = nullptr;
    FreeHandles();
    Report(MSGTYPE::ERR, "Failed to allocate connection handle", "Connect to Database", "Connect");
    return rc;
  }
  m_hdbc = hdbc;
  static std::atomic<uint64_t> s_nConnections{0};
  // The first connection handle of the process gets 1. An attempt that fails later has used up its
  // number, so serials can have gaps.
  m_nConnectionSerial = ++s_nConnections;

  if (m_bReadOnly) {
    rc = SQLSetConnectAttr(m_hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY),
                           SQL_IS_UINTEGER);
    if (QVSqlFailed(rc)) {
      Diagnose(rc, "Connect");
      Report(MSGTYPE::ERR, "Failed to set connection access mode to Read Only", "Set Access Mode", "Connect");
    }
  }

  // Without an owner window a driver dialog has nothing to belong to and no
  // one to answer it: a failed login must fail, not hang or fail as "dialog".
  SQLUSMALLINT completion =
      qvworker::IsNoPrompt() || !option.m_hWndOwner ? SQL_DRIVER_NOPROMPT : SQL_DRIVER_COMPLETE;

  // Last look at the stop signal before the driver call, which may block. Nothing is connected
  // yet, so freeing the handles is enough.
  if (worker && qvworker::IsStopSignaled()) {
    push(TR_STATUS::EXECUTION_CANCELED);
    logCanceled();
    FreeHandles();
    return SQL_NO_DATA;
  }

  // A caller that is testing a connection sets its status beforehand, and it is kept here instead
  // of being replaced by CONNECTING.
  push(GetStatus() == TR_STATUS::TESTING_CONNECTION ? TR_STATUS::TESTING_CONNECTION : TR_STATUS::CONNECTING);
  // From here another thread may cancel through this handle. It is withdrawn after the try block,
  // on the exception path too, before FreeHandles can release it.
  SetCancelHandleDBC(m_hdbc);
  if (cancel) cancel->SetCancelHandleDBC(m_hdbc);

  bool threw = false;
  try {
    // Receives the completed connection string. When outLen reaches 1024 the text was cut off, and
    // the string that was sent is kept for later connects instead.
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    std::string given = connect ? connect : "";
    SetLoginTimeoutOf(option, given);
    // A driver known from the string gets its switches in the first connect.
    std::string plain;
    // added is a set of kSwitch bits, 0 when nothing was put in. After the swap given holds the
    // string with the switches and plain the one the caller passed, which the retry below goes
    // back to.
    const int added = SwitchesConnStr(given, option.m_bStreamResults, plain);
    if (added) given.swap(plain);
    std::string cs = given;
    auto driverConnect = [&] {
      // The length parameter is a 16-bit signed number. A string above 32767 bytes is passed as
      // zero-terminated instead, since its length would not fit.
      SQLSMALLINT csLen = cs.size() <= 0x7FFF ? static_cast<SQLSMALLINT>(cs.size()) : SQL_NTS;
      return SQLDriverConnect(m_hdbc, static_cast<SQLHWND>(option.m_hWndOwner),
                              reinterpret_cast<SQLCHAR*>(cs.data()), csLen, out, sizeof out, &outLen, completion);
    };
    // The SQLite connection a driver opens on this thread is told apart.
    plt::ForgetSqliteOpened();
    rc = driverConnect();
    // A failed login or an unreachable server fails once, as it would have
    // without the switches; any other failure may be the driver refusing a
    // switch, so it is connected as it was asked.
    bool refused = false;
    if (added && QVSqlFailed(rc) && rc != SQL_NO_DATA && !IsLoginFailure(DriverFileOf(plain))) {
      // Read before the second attempt, because the next ODBC call on the handle discards the
      // records of this one.
      std::string why = FirstDiagText();
      plt::WipeString(given);
      given.swap(plain);
      plt::WipeString(cs);
      cs = given;
      rc = driverConnect();
      // The switches are blamed only when the same connect works without them; if both attempts
      // fail, the second error is the one reported.
      refused = QVSqlOk(rc);
      if (refused && (added & kSwitchFoundRows)) ReportFoundRowsRefused(rc);
      if (refused && (added & kSwitchStream))
        Report(MSGTYPE::WARNING,
               "The driver did not accept the streaming options (" + why +
                   "); large results are read whole into memory",
               "Connect to Database", "Connect", rc);
    }
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
      if (rc == SQL_SUCCESS_WITH_INFO) Diagnose(rc, "Connect");
      // What a driver dialog completed is what a second connect must use.
      if (outLen > 0 && static_cast<size_t>(outLen) < sizeof out)
        cs.assign(reinterpret_cast<const char*>(out), static_cast<size_t>(outLen));
      // Switches already in the string are not asked again; refused ones
      // would be refused again.
      int16_t again = rc;
      // again carries the state of the connection through both requests, so streaming is asked for
      // only if the step before left it connected.
      if (!refused && !(added & kSwitchFoundRows)) again = AskFoundRows(cs, rc, option.m_hWndOwner);
      if (option.m_bStreamResults && !refused && !(added & kSwitchStream) && QVSqlOk(again))
        again = AskStreaming(given, cs, again, option.m_hWndOwner);
      // Success with info was already diagnosed above; folding it into plain success keeps the
      // check after the try block from reporting it twice.
      rc = again == SQL_SUCCESS_WITH_INFO ? SQL_SUCCESS : again;
    }
    // The strings may carry the password: wipe them.
    memset(out, 0, sizeof out);
    plt::WipeString(cs);
    plt::WipeString(given);
    plt::WipeString(plain);
  } catch (...) {
    // The exception goes no further; the flag lets the cancel handle be cleared first, and the
    // failure is then turned into -1.
    threw = true;
  }
  ClearCancelHandle();
  if (cancel) cancel->ClearCancelHandle();
  // The last SQLite connection opened here is this connection's (every
  // attempt that failed closed its own); none on another product.
  m_pSqlite = (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && !threw ? plt::TakeSqliteOpened() : nullptr;
  if (threw) {
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Unhandled exception connecting to %1!s!", {m_strName}).c_str());
    m_bSuspect = true;
    rc = -1;
  }

  if (rc == SQL_SUCCESS_WITH_INFO) Diagnose(rc, "Connect");
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
    // This status is transient, so for a canceled connect the push of EXECUTION_CANCELED below
    // takes its place. The cancel object is not told of the failure, only of a cancellation.
    push(TR_STATUS::CONNECT_FAILED, false);
    if (!threw) {
      if (rc == SQL_NO_DATA) {
        push(TR_STATUS::EXECUTION_CANCELED);
        logCanceled();
      } else {
        // Collects the native errors for the caller while the handles that own them still exist.
        CQVMsg::Get().DiagSQLError(natives, m_henv, m_hdbc, nullptr, m_pDBMSType, rc, "Connect", nullptr, "");
      }
    }
    try {
      FreeHandles();
    } catch (...) {
      CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Unhandled exception freeing handles %1!s!", {m_strName}).c_str());
      m_bSuspect = true;
      // If freeing threw, the handles are in an unknown state; forgetting them keeps a later
      // disconnect from using them again.
      m_hdbc = m_henv = nullptr;
    }
    return rc;
  }

  // Connected: whatever path leaves from here, a worker that was not stopped
  // shows the outcome.
  push(TR_STATUS::BUSY);
  int16_t result = 0;
  // Pushes the outcome when Connect returns, also if Connected throws. It holds result by
  // reference and is declared after it, so it sees the final value while that still exists.
  struct Guard {
    CQVTr* tr;
    IQVSQLCancel<TR_STATUS>* cancel;
    bool worker;
    int16_t& result;
    ~Guard() {
      if (!worker || qvworker::IsStopSignaled()) return;
      const TR_STATUS& s = TR_STATUS::GetFromSQLReturn(result);
      tr->PushStatus(s);
      if (cancel) cancel->PushStatus(s);
    }
  } guard{this, cancel, worker, result};

  Connected(option, result);
  return result;
}

// Gathers the facts of a fresh connection. The order matters: the product must be recognised
// before its queries can be chosen, and refined after they ran. An unreadable or too old ODBC
// version, or a negative OnConnect, sets result to -1; other failures are reported and the work
// goes on.
void CQVTr::Connected(const tagConnectOption& option, int16_t& result) {
  SQLRETURN rc = GetInfoText(SQL_DRIVER_ODBC_VER, m_szDriverODBCVer, 9);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    DisconnectEx(false);
    Report(MSGTYPE::ERR, "Error determing driver ODBC version", "Driver ODBC Version", "Connect", rc);
    result = -1;
    return;
  }
  // ODBC versions are written as two digits, a point and two digits, so comparing text also
  // compares numbers: "02.50" is below "03.00" and "03.80" above it.
  if (strcmp(m_szDriverODBCVer.c_str(), "03.00") < 0) {
    // Copied first, so the message does not depend on what disconnecting leaves in the member.
    std::string ver = m_szDriverODBCVer;
    DisconnectEx(false);
    Report(MSGTYPE::ERR,
           "Incompatible driver ODBC version. Supported driver ODBC version is 03.00 or above, this driver version "
           "is " + ver,
           "Incompatible ODBC Driver Version", "Connect");
    result = -1;
    return;
  }

  rc = GetInfoText(SQL_DRIVER_NAME, m_szDriverName, 41);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::WARNING, "Unable to determine driver name", "SQL_DRIVER_NAME", "Connect", rc);
  }
  rc = GetInfoText(SQL_DRIVER_VER, m_szDriverVer, 41);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::WARNING, "Unable to determine driver version", "SQL_DRIVER_VER", "Connect", rc);
  }

  rc = GetInfoText(SQL_DBMS_NAME, m_szDBMSName, 513);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::ERR, "Error determing DBMS name", "DBMS Name", "Connect", rc);
  }
  RTrimBlanks(m_szDBMSName);
  if (m_szDBMSName.empty()) {
    Report(MSGTYPE::WARNING, "Driver did not supply a DBMS name for data source '" + m_strName + "'", "DBMS Name",
           "Connect");
    // assumed is stored as the DBMS name and so decides what Recognise sees below; shown is just
    // the wording of the warning. For sybdrvodb.dll they are "Sybase" and "SAP Adaptive Server".
    const char* assumed = nullptr;
    const char* shown = nullptr;
    if (strcasecmp(m_szDriverName.c_str(), "OdbcJdbc.dll") == 0) {
      assumed = shown = "InterBase";
    } else if (strcasecmp(m_szDriverName.c_str(), "sybdrvodb.dll") == 0 ||
               strcasecmp(m_szDriverName.c_str(), "adaptive server enterprise") == 0) {
      assumed = "Sybase";
      shown = "SAP Adaptive Server";
    }
    if (assumed) {
      m_szDBMSName = assumed;
      Report(MSGTYPE::WARNING,
             QVFormatMessage("Assuming DBMS is %1!s! for data source '%2!s!'", {std::string(shown), m_strName}),
             "DBMS Name", "Connect");
    }
  }

  rc = GetInfoText(SQL_DBMS_VER, m_szDBMSVer, 129);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::ERR, "Failed to determine DBMS version", "DBMS Version", "Connect", rc);
  }
  RTrimBlanks(m_szDBMSVer);
  if (m_szDBMSVer.empty())
    Report(MSGTYPE::WARNING, "Driver did not supply a DBMS version. Data source '" + m_strName + "'", "DBMS Version",
           "Connect");
  // "15.00.2000" gives "15"; an empty version gives an empty string, as substr accepts position 0
  // there.
  m_szDBMSVerMajor = m_szDBMSVer.substr(0, 2);

  m_pDBMSType = qvdialect::Recognise(m_szDBMSName.c_str(), m_szDBMSVer.c_str());

  IQVTrProber* prober = GetProber();
  if (!prober) CQVMsg::Get().LogDiag("Driver probes are not available: server facts by query and bind offset "
                                     "probes were not run");
  ProbeText(prober, qvdialect::Query::DBMSVersion, m_szDBMSVersion);
  ProbeText(prober, qvdialect::Query::DBMSVersionComment, m_szDBMSVersionComment);
  if (const char* sql = qvdialect::GetQuery(m_pDBMSType, qvdialect::Query::DBMSExtensions); sql && prober)
    prober->GetDBMSExtensions(*this, sql, m_vDBMSExtensions);

  // Runs after the probes because it is handed this connection, which by now holds the version
  // texts and extensions they returned.
  m_pDBMSType = qvdialect::Refine(m_pDBMSType, m_strExtendDBMSInfo, this);

  // A connection opened read-only stays read-only, whatever the product: the
  // owner asked for it, and silently allowing writes would break that promise.

  rc = GetInfoNumber<uint16_t>(SQL_TXN_CAPABLE, m_nTxnCapable);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::ERR, "Failed to determine transaction support level", "SQLGetInfo - SQL_TXN_CAPABLE", "Connect");
  }

  // The count starts at 0, so a failed query skips this block like a product without transactions.
  // The isolation level is set before autocommit goes off, since ODBC does not allow changing it
  // inside an open transaction.
  if (m_nTxnCapable != 0) {
    if (option.m_nIsolation != -1 && GetSQLTxnIsolationOption() != 0) {
      uint32_t level = static_cast<uint32_t>(option.m_nIsolation);
      // Isolation levels are single bits and the driver's options a mask of them: with options 0xA
      // (2 and 8), level 4 gives 0 and leads to the warning, while level 8 is set.
      if (level & GetSQLTxnIsolationOption())
        SetSQLAttrTxnIsolation(level);
      else
        Report(MSGTYPE::WARNING,
               QVFormatMessage("Driver does not support transaction isolation level %1!s!",
                               {std::string(GetTxnIsolationLevelDescription(level))}),
               "Connect to Database", "Connect");
    }
    rc = SetAutoCommit(false);
    int16_t acRC = 0;
    // The driver is asked back because it may accept the change without applying it. A failed read
    // does not count as "still on", so it does not take transactions away.
    bool stillOn = QVSqlOk(rc) && IsAutoCommit(acRC) && QVSqlOk(acRC);
    if (stillOn)
      Report(MSGTYPE::WARNING, "Autocommit was turned off with no error, but driver reports autocommit is on",
             "Connection Autocommit State", "Connect");
    if (QVSqlFailed(rc) || stillOn) {
      // Every statement commits on its own here: nothing could be rolled back,
      // so the connection must not be taken for a transactional one.
      m_nTxnCapable = 0;
      m_bAutoCommitForced = true;
    }
  }

  rc = GetInfoText(SQL_SERVER_NAME, m_szServerName, 257);
  if (QVSqlFailed(rc)) Diagnose(rc, "Connect");
  ProbeText(prober, qvdialect::Query::ServerName, m_szServerName);
  ProbeText(prober, qvdialect::Query::ClusterID, m_szClusterID);
  if (const char* sql = qvdialect::GetQuery(m_pDBMSType, qvdialect::Query::Port); sql && prober) {
    std::string v;
    // Starting as null means the port stays -1 unless the prober reports a real value. Text
    // without a leading number becomes 0, and the summary below prints only ports above 0.
    bool isNull = true;
    if (QVSqlOk(prober->RetrieveText(*this, sql, v, isNull)) && !isNull)
      m_nPort = static_cast<int32_t>(strtol(v.c_str(), nullptr, 10));
  }
  // LocalDB reports a generated instance name here. The path of master's data file (type 0)
  // replaces it when the query succeeds.
  if (qvdialect::IsGroup(m_pDBMSType, qvdialect::Group::SQLServer) &&
      m_szServerName.find("\\LOCALDB#") != std::string::npos && prober) {
    std::string v;
    bool isNull = true;
    if (QVSqlOk(prober->RetrieveText(
            *this,
            "select mf.physical_name from sys.databases d, sys.master_files mf where d.database_id = "
            "mf.database_id and mf.type = 0 and d.name = 'master'",
            v, isNull)) &&
        !isNull)
      m_szServerName = v;
  }
  RTrimBlanks(m_szServerName);

  rc = GetInfoText(SQL_DATABASE_NAME, m_szDatabaseName, 521);
  if (QVSqlFailed(rc)) Diagnose(rc, "Connect");
  ProbeText(prober, qvdialect::Query::DatabaseName, m_szDatabaseName);
  ProbeText(prober, qvdialect::Query::DatabaseCharacterSet, m_szDatabaseCharacterSet);

  rc = GetInfoText(SQL_USER_NAME, m_szUserName, 257);
  if (QVSqlFailed(rc)) Diagnose(rc, "Connect");
  ProbeText(prober, qvdialect::Query::UserID, m_szUserName);
  // Firebird stores unquoted names in upper case. The cast to unsigned char is needed because
  // toupper is undefined for negative values.
  if (qvdialect::Is(m_pDBMSType, qvdialect::Kind::Firebird))
    for (auto& c : m_szUserName) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (m_szUserName.empty() && qvdialect::Is(m_pDBMSType, qvdialect::Kind::Informix)) {
    char buf[257] = {0};
    if (getlogin_r(buf, sizeof buf) == 0)
      m_szUserName = buf;
    else
      CQVMsg::Get().GetLastError("Failed to Get Windows user name", nullptr, 0, "Connect");
  }

  {
    // info is reused by both calls, so each result is copied into text before the next one. The
    // last line can read "db1:5432 database: sales user: app", with unknown parts left out.
    std::string text = m_strName, info;
    text += "\n" + std::string(GetDBMSInfo(info));
    text += "\n" + std::string(GetDriverInfo(info));
    if (!m_szServerName.empty() || !m_szClusterID.empty() || !m_szDatabaseName.empty() || !m_szUserName.empty()) {
      std::string line;
      if (!m_szServerName.empty()) {
        line += m_szServerName;
        if (m_nPort > 0) line += ":" + std::to_string(m_nPort);
        line += " ";
      }
      if (!m_szClusterID.empty()) line += "cluster: " + m_szClusterID + " ";
      if (!m_szDatabaseName.empty()) line += "database: " + m_szDatabaseName + " ";
      if (!m_szUserName.empty()) line += "user: " + m_szUserName;
      text += "\n" + line;
    }
    Report(MSGTYPE::INFORMATION, text, "Connection", "Connect");
  }

  // Index 0 is the case rule for plain identifiers, 1 the one for quoted identifiers. If the
  // driver cannot answer, the product's known value is used, and it is an error only when there is
  // none.
  for (int i = 0; i < 2; ++i) {
    uint16_t infoType = i == 0 ? SQL_IDENTIFIER_CASE : SQL_QUOTED_IDENTIFIER_CASE;
    rc = GetInfoNumber<uint16_t>(infoType, m_nIdentifierCase[i]);
    if (QVSqlFailed(rc)) {
      uint32_t v;
      if (qvdialect::GetInfoFallback(m_pDBMSType, infoType, v)) {
        m_nIdentifierCase[i] = static_cast<uint16_t>(v);
        CQVMsg::Get().LogDiag(
            ("init identifier case " + std::to_string(infoType) + "(" + std::to_string(v) + ")").c_str());
      } else {
        Diagnose(rc, "Connect");
        Report(MSGTYPE::ERR, "Error determing identifier case support", "SQLGetInfo", "Connect", rc);
      }
    }
  }

  rc = GetInfoText(SQL_IDENTIFIER_QUOTE_CHAR, m_szIdentifierQuoteChar, 9);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "Connect");
    Report(MSGTYPE::ERR, "Failed to determine identifier quote char\nDSN: " + m_szDSNName, "SQLGetInfo", "Connect");
  }
  // ODBC drivers return a blank when identifiers cannot be quoted; trimming turns that into an
  // empty string.
  RTrimBlanks(m_szIdentifierQuoteChar);

  SQLGetDataExtensions(m_nGetDataExtensions);

  m_bRowBindOffsetSupported = false;
  if (qvdialect::CanCheckRowBindOffset(m_pDBMSType)) {
    // The second form of the probe runs only if the first returned 1, and its result replaces the
    // first: 1 then 0 ends as unsupported. NotRun is tested before the negative results so that a
    // missing prober is not logged as a driver problem.
    int32_t r = prober ? prober->CheckRowBindOffsetEx(*this, false) : IQVTrProber::NotRun;
    if (r == 1 && prober) r = prober->CheckRowBindOffsetEx(*this, true);
    // Logs a text once per process for the same product, driver, driver version and id, so
    // reconnecting stays quiet while a new driver version is reported again. The lock covers the
    // insert alone, not the logging.
    auto warnOnce = [&](int32_t id, const std::string& text) {
      tagDriverWarnKey key{qvdialect::GetCD(m_pDBMSType), m_szDriverName, m_szDriverVer, id};
      {
        std::lock_guard g(m_lockDriverWarn);
        if (!m_setDriverWarn.insert(key).second) return;
      }
      CQVMsg::Get().LogDiag(text.c_str());
    };
    if (r == 1) {
      m_bRowBindOffsetSupported = true;
    } else if (r == IQVTrProber::NotRun) {
      // Left unproven: the probe needs the data-object layer.
    } else if (r < 0) {
      warnOnce(200, QVFormatMessage(r == -2 ? "Data source %1!s!. Unable to verify driver support for row bind offsets"
                                            : "Data source %1!s!. Error trying to verify driver support for row bind "
                                              "offsets",
                                    {m_strName}));
    } else if (r == 0) {
      warnOnce(201, "Driver does not support row bind offsets. Data source '" + m_strName + "'");
    }
  }

  result = OnConnect() < 0 ? -1 : 0;
}

// ---- the connect thread ---------------------------------------------------------

struct CQVTr::tagConnectArgs {
  // These members borrow from ConnectThread's frame, the result by reference, so the frame must
  // outlive the worker; RunAndWait ensures that by waiting.
  CQVTr* m_pTr;
  const char* m_szConnect;
  const tagConnectOption* m_pOption;
  int16_t& m_nResult;
};

// Runs Connect on the worker and keeps the native errors in the connection, where they outlast the
// thread. Exceptions stop here, because one leaving a thread's procedure would end the process.
unsigned CQVTr::ConnectThreadProc(void* param) {
  auto* a = static_cast<tagConnectArgs*>(param);
  try {
    a->m_nResult = a->m_pTr->Connect(a->m_pTr->m_vConnectNatives, a->m_szConnect, *a->m_pOption, nullptr);
  } catch (...) {
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Unhandled exception connecting to %1!s!", {a->m_pTr->m_strName}).c_str());
    a->m_pTr->m_bSuspect = true;
    a->m_nResult = -1;
  }
  return 0;
}

int16_t CQVTr::ConnectThread(const char* connect, const tagConnectOption& option) {
  int16_t result = 0;
  m_vConnectNatives.clear();
  tagConnectArgs args{this, connect, &option, result};
  // When the worker could not be started result is still 0, which would read as success, so this
  // path returns -1 itself.
  if (!qvworker::RunAndWait([&] { ConnectThreadProc(&args); })) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create connect thread", "Create Thread", 0, "ConnectThread",
                                 0);
    return -1;
  }
  return result;
}
