#include "tlymcom/datasource/ostreldsrepository.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostreldsregistrar.h"

int32_t COstrelDsRepository::OnConnect() {
  int32_t result = COstrelDs::OnConnect();
  if (result < 0 || (result > 0 && (result & 0x1000))) return result;
  // The repository's text columns are written by this program as texts: its
  // selects need no rewriting to read them (its doubles are still read whole).
  SetTextsHoldNoReals(true);
  std::strncpy(m_szSchema, GetUserID(), sizeof m_szSchema - 1);
  m_szSchema[sizeof m_szSchema - 1] = '\0';
  if (IsTransactionCapable()) {
    uint32_t isolation = GetSQLAttrTxnIsolation();
    // A driver that offers no read committed (SQLite) keeps what it has:
    // asking would only fail, at every connect.
    bool canReadCommitted = (GetSQLTxnIsolationOption() & SQL_TXN_READ_COMMITTED) != 0;
    if (canReadCommitted && isolation != 0xFFFFFFFF &&
        (isolation & (SQL_TXN_REPEATABLE_READ | SQL_TXN_SERIALIZABLE))) {
      // Readers of the repository must see what other connections committed.
      std::string text = std::string("Change data source ") + GetName() + " isolation level from " +
                         ((isolation & SQL_TXN_REPEATABLE_READ) ? "repeatable read" : "serializable") +
                         " to read committed";
      CQVMsg::Get().SetLastMessage(MSGTYPE::INFORMATION, text, "Repository", 0, "OnConnect");
      SetSQLAttrTxnIsolation(SQL_TXN_READ_COMMITTED);
      if (!(GetSQLAttrTxnIsolation() & SQL_TXN_READ_COMMITTED))
        CQVMsg::Get().LogWarning("Repository data source isolation level is not read committed");
    }
  }
  return 0;
}

int32_t COstrelDsRepository::OnRepositoryConnect(COstrelDsRepository* repository) {
  IOstrelDsRegistrar* registrar = IOstrelDsRegistrar::Get();
  if (registrar && repository) {
    int32_t usrOid = -1;
    int32_t result = registrar->FindOrAddUser(*repository, m_szSchema, usrOid);
    if (result != 0) return result;
    m_nUsrOid = usrOid;
  }
  return COstrelDs::OnRepositoryConnect(repository);
}

void COstrelDsRepository::TakeWriteLock(bool fresh) {
  if (!IsDBMSType(DBMSTYPE::SQLite) || IsAutoCommit()) return;
  if (fresh && !CommitOrRollback(true)) return;
  CQVSQLStmt stmt(0);
  stmt.SetTransObject(this);
  stmt.SetSQL("delete from ostrel_resultset where 1 = 0", STMTTYPE::NONE);
  if (QVSqlFailed(stmt.InitSQLStmt())) return;
  bool canceled = false;
  stmt.Execute(canceled);
}
