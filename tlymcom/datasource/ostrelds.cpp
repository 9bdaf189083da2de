/*
 * Works out, once a connection stands, how many statements it may run at once, and has its
 * database looked up in the repository through an installed registrar. The registrar is one
 * pointer for the whole process; without it the ids stay -1 and connecting still succeeds. The
 * inline update masks are worked out from the connection at each call and are not stored.
 */
#include "tlymcom/datasource/ostrelds.h"

#include <sql.h>
#include <sqlext.h>

#include <atomic>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostreldsregistrar.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"

namespace {
std::atomic<IOstrelDsRegistrar*> g_registrar{nullptr};
}

void IOstrelDsRegistrar::Set(IOstrelDsRegistrar* registrar) { g_registrar.store(registrar); }
IOstrelDsRegistrar* IOstrelDsRegistrar::Get() { return g_registrar.load(); }

int32_t COstrelDs::OnConnect() {
  COstrelTr::OnConnect();
  CQVMsg& hub = CQVMsg::Get();
  // 0xFFFF stands for no answer, so a call that succeeds without filling in the value can be told
  // from one that reports 0.
  SQLUSMALLINT value = 0xFFFF;
  SQLRETURN rc = SQLGetInfo(static_cast<SQLHDBC>(Gethdbc()), SQL_MAX_CONCURRENT_ACTIVITIES, &value, sizeof value,
                            nullptr);
  if (QVSqlFailed(rc)) {
    uint32_t fallback = 0;
    if (GetDBMSType().GetSQLGetInfoFallback(SQL_MAX_CONCURRENT_ACTIVITIES, fallback)) {
      value = static_cast<SQLUSMALLINT>(fallback);
      hub.LogDiag(("init max statements " + std::to_string(value)).c_str());
    } else {
      hub.DiagSQLError(Gethenv(), Gethdbc(), nullptr, rc, "OnConnect", nullptr);
      hub.SetLastMessage(MSGTYPE::ERR,
                         QVFormatMessage("Failed to determine maximum number of active statements for a connection "
                                         "for data Source %1!s!",
                                         {GetName()}),
                         "SQLGetInfo", 0, "OnConnect");
    }
  } else if (value == 0xFFFF) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       QVFormatMessage("Driver returned no info for maximum number of active statements for a "
                                       "connection for data source %1!s!",
                                       {GetName()}),
                       "SQLGetInfo", 0, "OnConnect");
  }
  if (value == 0xFFFF) value = 1;
  const DBMSTYPE& dbms = GetDBMSType();
  // These products get 1 whatever the driver or the fallback said, so the test comes after both.
  if (dbms.Is(DBMSTYPE::ANTs) || dbms.Is(DBMSTYPE::Virtuoso) || dbms.Is(DBMSTYPE::RDM)) {
    value = 1;
    hub.LogDiag(QVFormatMessage("Defaulting maximum number of active statements on a connection to 1 for data source "
                                "%1!s!",
                                {GetName()})
                    .c_str());
  }
  if (IsTransactionCapable()) {
    uint32_t isolation = GetSQLAttrTxnIsolation();
    // 0xFFFFFFFF is no real level and is ruled out first: with all its bits set it would pass the
    // mask test.
    if (isolation != 0xFFFFFFFF && (isolation & (SQL_TXN_REPEATABLE_READ | SQL_TXN_SERIALIZABLE))) value = 1;
  }
  // 0 (no limit reported) is kept; the pool makes it 16.
  m_nMaxConcurrentActivities = value;
  return 0;
}

int32_t COstrelDs::OnRepositoryConnect(COstrelDsRepository* repository) {
  // Reset first, so that a reconnect whose registration fails or is skipped does not keep the ids
  // of the earlier database.
  m_nDsOid = -1;
  m_nRootRsOid = -1;
  IOstrelDsRegistrar* registrar = IOstrelDsRegistrar::Get();
  if (!registrar || !repository) return 0;
  int32_t dsOid = -1, rootRsOid = -1;
  int32_t result = registrar->FindOrAddDataSource(*this, *repository, dsOid, rootRsOid);
  if (result == 0) {
    m_nDsOid = dsOid;
    m_nRootRsOid = rootRsOid;
  }
  return result;
}

const UPDATES_MASK& COstrelDs::GetDefaultInlineUpdatesMask() {
  if (!IsConnected() || !IsTransactionCapable()) return UPDATES_MASK::None;
  uint32_t isolation = GetSQLAttrTxnIsolation();
  // At these two levels even Oracle gets inserts only; otherwise Oracle gets every kind and the
  // other products inserts.
  if (isolation == SQL_TXN_REPEATABLE_READ || isolation == SQL_TXN_SERIALIZABLE) return UPDATES_MASK::Insert;
  return GetDBMSType().Is(DBMSTYPE::ORACLE) ? UPDATES_MASK::All : UPDATES_MASK::Insert;
}

void COstrelDs::GetSafeInlineUpdatesMask(SYNCITEM_DATA& item) { item.ApplyUpdTypeMask(GetDefaultInlineUpdatesMask()); }
