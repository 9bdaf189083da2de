#include "tlymcom/datasource/ostreldstableregistrar.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

#include "qvcom/base/qvdatetime.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/odbc/qvtrprober.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymrdo/tables/ostreldatasource.h"
#include "tlymrdo/tables/ostreluser.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {

// The internal message "Multiple Rows Found".
constexpr int32_t kMultipleRowsMsg = 3;


std::string OrNull(const char* text) { return text && *text ? std::string(text) : std::string("NULL"); }

// One table's part in a lookup-then-insert.
struct tagFindOrAdd {
  const char* table;
  // Looks the row up: the retrieve's code, the number of rows, canceled.
  std::function<int16_t(uint64_t& count, bool& canceled)> lookup;
  // Takes the ids of the one row found.
  std::function<void()> take;
  // Adds the row and writes it, taking its new ids; false when refused.
  std::function<bool()> insert;
  // Reports that the lookup found count rows.
  std::function<void(uint64_t count)> reportMultiple;
  // Told when the insert is due (may be empty).
  const std::function<void()>* insertDue = nullptr;
};

// Looks up, adds when missing, and commits. An insert that is refused (most
// often by the unique key, because another connection added the same row
// after our lookup) is rolled back and the row looked up once more; only when
// it is still missing does the registration fail.
//
// Every way out ends the repository connection's transaction: a connection
// left inside a read would hold its locks or its snapshot while pooled, and
// on PostgreSQL a failed statement leaves the transaction unusable.
int32_t FindOrAdd(CQVTr& repository, const tagFindOrAdd& f) {
  bool refused = false;
  for (;;) {
    uint64_t count = 0;
    bool canceled = false;
    int16_t rc = f.lookup(count, canceled);
    if (canceled) {
      repository.Rollback();
      return 0x1000;
    }
    if (rc != SQL_NO_DATA && QVSqlFailed(rc)) {
      repository.Rollback();
      return -1;
    }
    if (rc == SQL_NO_DATA) count = 0;
    if (count == 1) {
      f.take();
      if (QVSqlFailed(repository.Commit())) return -1;
      if (refused)
        CQVMsg::Get().LogDiag(
            (std::string("The row of ") + f.table + " was added by another connection at the same time; using it")
                .c_str());
      return 0;
    }
    if (count > 1) {
      f.reportMultiple(count);
      repository.Rollback();
      return -1;
    }
    // Still missing after a refused insert: the refusal was not a duplicate
    // (already reported); trying again would only repeat it.
    if (refused) {
      repository.Rollback();
      return -1;
    }
    // The read ends before the write begins. On SQLite a connection that
    // still holds its read and the other writer, whose commit waits for that
    // read to end, stall each other until the lock time-out, and the write is
    // refused for the lock; a fresh write waits for the other's commit and
    // then meets the unique key.
    if (QVSqlFailed(repository.Commit())) {
      repository.Rollback();
      return -1;
    }
    if (f.insertDue && *f.insertDue) (*f.insertDue)();
    if (f.insert() && QVSqlOk(repository.Commit())) return 0;
    repository.Rollback();
    refused = true;
  }
}

}  // namespace

bool COstrelDsTableRegistrar::IsRepositoryConnected() {
  return m_lender.m_fIsConnected && m_lender.m_fIsConnected();
}

COstrelDsRepository* COstrelDsTableRegistrar::AcquireRepository() {
  return m_lender.m_fAcquire ? m_lender.m_fAcquire() : nullptr;
}

void COstrelDsTableRegistrar::ReleaseRepository(COstrelDsRepository* repository) {
  if (repository && m_lender.m_fRelease) m_lender.m_fRelease(repository);
}

std::string COstrelDsTableRegistrar::GetServerUser(CQVTr& repository) {
  if (!repository.IsConnected()) return {};
  const DBMSTYPE* dbms = repository.GetDBMSTypePtr();
  const char* user = dbms ? dbms->GetUser() : nullptr;
  if (!user || !*user) return {};
  std::string sql = std::string("select ") + user;
  if (qvdialect::IsSelectFromClauseRequired(dbms))
    if (const char* from = qvdialect::GetOneRowFromClause(dbms); from && *from) sql += std::string(" ") + from;
  std::string value;
  bool isNull = true;
  if (QVSqlFailed(CQVTrQueryProber::Get().RetrieveText(repository, sql.c_str(), value, isNull)) || isNull) value.clear();
  return value;
}

int32_t COstrelDsTableRegistrar::FindOrAddUser(COstrelDsRepository& repository, const char* logid,
                                               int32_t& usrOid) {
  usrOid = -1;
  std::string login = logid ? logid : "";
  if (login.empty()) {
    // An empty login is stored as NULL, which neither a lookup nor the
    // unique key ever matches: every connect would add another user. The
    // server's own user name stands in for it.
    login = GetServerUser(repository);
    if (login.empty())
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::WARNING,
          QVFormatMessage("Data source %1!s! gives no login name; its repository user cannot be found again",
                          {std::string(repository.GetName())}),
          "Repository", 0, "OnRepositoryConnect");
  }

  CDOstrelUser user;
  user.SetTransObject(&repository);
  CQVScopeGuard detach([&user] { user.ClearTransObject(); });
  auto idOf = [](const CDOstrelUser::tagBUF* row) { return row->ind_usr_oid == SQL_NULL_DATA ? -1 : row->usr_oid; };

  tagFindOrAdd f;
  f.table = user.GetSQLTableName();
  f.lookup = [&](uint64_t& count, bool& canceled) { return user.RetrieveByAttr(login.c_str(), count, canceled); };
  f.take = [&] { usrOid = idOf(user.GetRow(0)); };
  f.insert = [&] {
    user.ResetRows();
    CDOstrelUser::tagBUF* row = user.AddRow();
    if (!row) return false;
    user.SetCol(row->ind_logid, row->logid, login.c_str());
    int64_t affected = 0;
    if (QVSqlFailed(user.UpdateRow(affected, row, CDOstrelUser::InsertID, 0))) return false;
    usrOid = idOf(row);
    return usrOid >= 0;
  };
  f.reportMultiple = [&](uint64_t count) {
    std::string text = "Expected one row, " + std::to_string(count) + " rows were retrieved\nLogid: " +
                       OrNull(login.c_str());
    CQVMsg::Get().SetLastMessage(kMultipleRowsMsg, text.c_str(), 0, "OnRepositoryConnect", -1);
  };
  f.insertDue = &m_fInsertDue;
  int32_t result = FindOrAdd(repository, f);
  if (result != 0) usrOid = -1;
  return result;
}

int32_t COstrelDsTableRegistrar::FindOrAddDataSource(const COstrelDs& ds, COstrelDsRepository& repository,
                                                     int32_t& dsOid, int32_t& rootRsOid) {
  dsOid = -1;
  rootRsOid = -1;
  const long owner = repository.GetUsrOid();

  CDOstrelDataSource table(&repository);
  CQVScopeGuard detach([&table] { table.ClearTransObject(); });

  tagFindOrAdd f;
  f.table = table.GetSQLTableName();
  f.lookup = [&](uint64_t& count, bool& canceled) {
    return table.Retrieve(ds.GetDBMSName(), ds.GetServerName(), ds.GetPort(), ds.GetClusterID(),
                          ds.GetDatabaseName(), ds.GetUserID(), owner, count, canceled);
  };
  f.take = [&] {
    const CDOstrelDataSource::tagBUF* row = table.GetRow(0);
    dsOid = row->ind_ds_oid == SQL_NULL_DATA ? -1 : row->ds_oid;
    rootRsOid = row->ind_root_rs_oid == SQL_NULL_DATA ? -1 : row->root_rs_oid;
  };
  f.insert = [&] {
    CDOstrelDataSource::tagBUF* row = table.AddRow(ds.GetDBMSName(), ds.GetServerName(), ds.GetPort(),
                                                   ds.GetClusterID(), ds.GetDatabaseName(), ds.GetUserID(), owner,
                                                   false);
    if (!row) return false;
    int64_t affected = 0;
    if (QVSqlFailed(table.UpdateRow(affected, row, CDOstrelDataSource::InsertID, 0))) return false;
    dsOid = row->ind_ds_oid == SQL_NULL_DATA ? -1 : row->ds_oid;
    return dsOid >= 0;
  };
  f.reportMultiple = [&](uint64_t count) {
    std::string server = OrNull(ds.GetServerName());
    if (ds.GetPort() >= 0) server += ":" + std::to_string(ds.GetPort());
    std::string text = std::string("Table: ") + table.GetSQLTableName() + "\nExpected one row, " +
                       std::to_string(count) + " rows were retrieved" + "\nDBMS: " + OrNull(ds.GetDBMSName()) +
                       "\nServer: " + server + "\nCluster id: " + OrNull(ds.GetClusterID()) +
                       "\nDatabase: " + OrNull(ds.GetDatabaseName()) + "\nLogid: " + OrNull(ds.GetUserID()) +
                       "\nOwner Oid: " + std::to_string(owner);
    CQVMsg::Get().SetLastMessage(kMultipleRowsMsg, text.c_str(), 0, "OnRepositoryConnect", -1);
  };
  f.insertDue = &m_fInsertDue;
  int32_t result = FindOrAdd(repository, f);
  if (result != 0) dsOid = rootRsOid = -1;
  return result;
}
