/*
 * Registers the database with the repository as part of connecting, and reads catalogues, schemas
 * and table types through one shared SQLTables result. RetrieveList fills m_doTables and the
 * public methods copy its rows out, so one object can serve only one list at a time. Each list
 * first empties the output, which stays empty without a connection.
 */
#include "tlymcom/datasource/ostreldslist.h"

#include <algorithm>
#include <cctype>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostreldsregistrar.h"

namespace {
// Catalogue functions listing everything: the ODBC special forms take empty
// (not absent) patterns for the parts that are not listed.
constexpr const char* kAll = "%";
constexpr const char* kEmpty = "";
}  // namespace

int32_t COstrelDsList::OnConnect() {
  int32_t result = COstrelDs::OnConnect();
  // A negative result or the 0x1000 bit (canceled) ends here; other positive results go on to
  // registration.
  if (result < 0 || (result > 0 && (result & 0x1000))) return result;
  // Without a repository the connection still serves; its data-source id stays -1.
  IOstrelDsRegistrar* registrar = IOstrelDsRegistrar::Get();
  if (!registrar || !registrar->IsRepositoryConnected()) return result;
  COstrelDsRepository* repository = registrar->AcquireRepository();
  // A connected repository that yields no connection fails this connect, unlike having no
  // repository at all.
  if (!repository) return -1;
  result = OnRepositoryConnect(repository);
  // Given back whether or not the registration worked; the registration's result then becomes that
  // of the connect.
  registrar->ReleaseRepository(repository);
  return result;
}

int16_t COstrelDsList::RetrieveList(const char* catalog, const char* schema, const char* type) {
  uint64_t rows = 0;
  m_doTables.SetTransObject(this);
  int16_t rc = m_doTables.Retrieve(catalog, schema, kEmpty, type, rows);
  // Only the connection is detached; the rows stay in m_doTables for the caller to read.
  m_doTables.ClearTransObject();
  return rc;
}

void COstrelDsList::GetCatalogs(std::vector<tagTableCatBuf>& out) {
  out.clear();
  if (!IsConnected()) return;
  int16_t rc = RetrieveList(kAll, kEmpty, kEmpty);
  if (rc == 0 || rc == 1) {
    out.reserve(m_doTables.RowCount());
    for (uint64_t i = 0; i < m_doTables.RowCount(); ++i) {
      const auto* row = m_doTables.GetRow(i);
      // A null catalogue is skipped, while GetSchemas turns a null schema into an empty name.
      if (row && row->table_cat_ind != SQL_NULL_DATA) out.emplace_back(row->table_cat);
    }
  } else if (rc != SQL_NO_DATA) {
    std::string term = GetCatalogTerm();
    std::transform(term.begin(), term.end(), term.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    CQVMsg::Get().LogDiag(("Error retrieving list of " + term + "s " + "for '" + GetName() +
                           "'. Driver may not support this feature.")
                              .c_str());
    // After a failed listing the connected database is offered as the only catalogue, if catalogue
    // names are supported. SQL_NO_DATA does not come here and gives an empty list.
    if (IsCatalogNameSupported() && *GetDatabaseName()) out.emplace_back(GetDatabaseName());
  }
}

void COstrelDsList::GetSchemas(std::vector<tagTableSchemBuf>& out) {
  out.clear();
  if (!IsConnected()) return;
  int16_t rc = RetrieveList(kEmpty, kAll, kEmpty);
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR, std::string("Error retrieving list of ") + GetSchemaTerm() + "s " + "for " + GetName(),
        "SQLTables", 0, "GetSchemas", rc);
    return;
  }
  if (rc == SQL_NO_DATA) {
    // No rows is not an error: a product with its own schema query gets a second try, read from
    // m_doTables below as well.
    if (const char* sql = GetDBMSType().GetTableAllSchemasSQL(); sql && *sql) {
      m_doTables.SetTransObject(this);
      m_doTables.GetAllSchemas(sql);
      m_doTables.ClearTransObject();
    }
  }
  out.reserve(m_doTables.RowCount());
  for (uint64_t i = 0; i < m_doTables.RowCount(); ++i)
    if (const auto* row = m_doTables.GetRow(i)) out.emplace_back(row->table_schem_ind == SQL_NULL_DATA ? "" : row->table_schem);
}

void COstrelDsList::GetTableTypes(std::vector<TABLE_TYPE_BUF>& out) {
  out.clear();
  if (!IsConnected()) return;
  int16_t rc = RetrieveList(kEmpty, kEmpty, kAll);
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, std::string("Error retrieving list of table types for ") + GetName(),
                                 "SQLTables", 0, "GetTableTypes", rc);
    return;
  }
  std::vector<std::string> types;
  if (rc == SQL_NO_DATA) {
    // When ASE returns no rows its three types are filled in by hand; other products get a warning
    // and an empty list.
    if (GetDBMSType().Is(DBMSTYPE::ASE)) {
      types = {"TABLE", "VIEW", "SYSTEM TABLE"};
    } else {
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                   std::string("Data source ") + GetName() + " returned no rows for supported table types",
                                   "SQLTables", 0, "GetTableTypes", rc);
    }
  } else {
    for (uint64_t i = 0; i < m_doTables.RowCount(); ++i)
      if (const auto* row = m_doTables.GetRow(i); row && row->table_type_ind != SQL_NULL_DATA)
        types.emplace_back(row->table_type);
  }
  for (const auto& t : types) out.emplace_back(t.c_str());
  std::sort(out.begin(), out.end());
}
