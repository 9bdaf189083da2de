// The connection's dialect questions that need the dialect table itself, and
// the statements a dialect runs on this connection.
#include <sql.h>
#include <sqlext.h>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrrunner.h"


// Equality goes by the ID of the dialect type, so two separate objects with the same ID count as
// the same DBMS.
bool CQVTr::IsDBMSType(const DBMSTYPE& d) const { return m_pDBMSType->GetID() == d.GetID(); }
bool CQVTr::IsDBMSGroup(const DBMSGroup& g) const { return m_pDBMSType->GetGroup() == g; }

// The table's name is made into text first, since the dialect takes only text. The runner is bound
// to this connection and lives until the call returns, so the dialect must not keep it. The
// dialect's status goes back to the caller unchanged.
int16_t CQVTr::SetIdentityInsert(const tagDBObject& table, bool on) {
  std::string name;
  GetSQLSchObjName(name, table, 1, nullptr);
  CQVTrSQLRunner runner(*this);
  return m_pDBMSType->SetIdentityInsert(runner, name.c_str(), nullptr, on);
}

int16_t CQVTr::InitIdentityInsert(const tagDBObject& table) {
  std::string name;
  GetSQLSchObjName(name, table, 1, nullptr);
  CQVTrSQLRunner runner(*this);
  return m_pDBMSType->InitIdentityInsert(runner, name.c_str(), nullptr);
}

int16_t CQVTr::ConcludeIdentityInsert(const tagDBObject& table) {
  std::string name;
  GetSQLSchObjName(name, table, 1, nullptr);
  CQVTrSQLRunner runner(*this);
  return m_pDBMSType->ConcludeIdentityInsert(runner, name.c_str(), nullptr);
}

const char* CQVTr::GetIdentifierName(std::string& out, const char* name, const QUOTEIDENTIFIER& quote,
                                     const IDENTIFIERCASE& idCase) const {
  // Merges both masks by OR into one flag word for the overload that takes a mask.
  return GetIdentifierName(out, name, quote.GetSQLNameMask() | idCase.GetSQLNameMask());
}
