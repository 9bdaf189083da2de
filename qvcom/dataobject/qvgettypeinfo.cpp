/*
 * Reads a driver's type list into rows by calling SQLGetTypeInfo directly instead of running SQL
 * text. The constructor binds the columns to the bind row, SetStmtAttr ties them to positions in
 * the driver's result, and Retrieve prepares the statement, makes the catalog call and fetches the
 * rows. FindType then searches those rows, and Retrieve itself uses it to decide whether to add a
 * row for SQL Server.
 */
#include "qvcom/dataobject/qvgettypeinfo.h"

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"

CQVSQLGetTypeInfo::CQVSQLGetTypeInfo(CQVTr* tr) : CQVDataObject<TQVSQLGetTypeInfo>(tr, 0) {
  tagBUF* b = GetBindRow();
  Bind(m_colTypeName, "type_name", SQL_C_CHAR, SQL_VARCHAR, b, b->type_name, sizeof b->type_name, &b->ind_type_name);
  Bind(m_colDataType, "data_type", SQL_C_SSHORT, SQL_SMALLINT, b, &b->data_type, 2, &b->ind_data_type, 1);
  // SQL_C_SLONG makes the driver write four bytes; for a fixed-length C type it ignores the buffer
  // length given here.
  Bind(m_colColumnSize, "column_size", SQL_C_SLONG, SQL_INTEGER, b, &b->column_size, 8, &b->ind_column_size, 1);
  Bind(m_colLiteralPrefix, "literal_prefix", SQL_C_CHAR, SQL_VARCHAR, b, b->literal_prefix, sizeof b->literal_prefix,
       &b->ind_literal_prefix);
  Bind(m_colLiteralSuffix, "literal_suffix", SQL_C_CHAR, SQL_VARCHAR, b, b->literal_suffix, sizeof b->literal_suffix,
       &b->ind_literal_suffix);
  Bind(m_colMinimumScale, "minimum_scale", SQL_C_SSHORT, SQL_SMALLINT, b, &b->minimum_scale, 2, &b->ind_minimum_scale,
       1);
  Bind(m_colMaximumScale, "maximum_scale", SQL_C_SSHORT, SQL_SMALLINT, b, &b->maximum_scale, 2, &b->ind_maximum_scale,
       1);
  Bind(m_colNumPrecRadix, "num_prec_radix", SQL_C_SLONG, SQL_INTEGER, b, &b->num_prec_radix, 4, &b->ind_num_prec_radix,
       1);
  for (tagBoundColAttr* c : {&m_colTypeName, &m_colDataType, &m_colColumnSize, &m_colLiteralPrefix,
                             &m_colLiteralSuffix, &m_colMinimumScale, &m_colMaximumScale, &m_colNumPrecRadix})
    DefineCol(c);
  InitSpecialRows();
}

CQVSQLGetTypeInfo::~CQVSQLGetTypeInfo() { ClearTransObject(); }

int16_t CQVSQLGetTypeInfo::SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) {
  // Result column positions set by ODBC, paired by index with cols below: entry 5 ties column 14
  // to m_colMinimumScale. Both arrays and the loop bound must change together.
  const unsigned short numbers[] = {1, 2, 3, 4, 5, 14, 15, 18};
  const tagBoundColAttr* cols[] = {&m_colTypeName,     &m_colDataType,     &m_colColumnSize,   &m_colLiteralPrefix,
                                   &m_colLiteralSuffix, &m_colMinimumScale, &m_colMaximumScale, &m_colNumPrecRadix};
  for (int i = 0; i < 8; ++i) stmt.DefineResultSetCol(*cols[i], numbers[i]);
  // The text is only a label, since Retrieve makes the driver call itself; the next line declares
  // that outside execution and that it yields rows like a select.
  stmt.SetSQL("SQLGetTypeInfo", STMTTYPE::NONE);
  stmt.SetExternExecute(true, STMTTYPE::SELECT);
  SetRowBindOffset(stmt, 0);
  return 0;
}

const CQVSQLGetTypeInfo::tagBUF* CQVSQLGetTypeInfo::FindType(int16_t type) const {
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const tagBUF* r = GetRow(i);
    // With a NULL indicator the data_type value means nothing, so it is not compared.
    if (r->ind_data_type != SQL_NULL_DATA && r->data_type == type) return r;
  }
  return nullptr;
}

int16_t CQVSQLGetTypeInfo::Retrieve(int16_t sqlType, uint64_t& rows) {
  rows = 0;
  ResetRows(true);
  int16_t rc = 0;
  bool autoCommitSwitched = false;
  (void)autoCommitSwitched;
  // A statement that is already initialized and needs no rebuild is reused, and rc then stays 0.
  if (!IsStmtInit(GetTypeInfoID) || IsRebuild(GetTypeInfoID)) rc = InitStmt(GetTypeInfoID, nullptr);
  if (QVSqlOk(rc)) {
    SetLastStmt(GetTypeInfoID, STMTTYPE::SELECT);
    // Switching auto-commit on here would commit the caller's open transaction.
    int16_t acrc = 0;
    // Refuses only when both hold: the connection does not allow catalog calls in a transaction,
    // and auto-commit is off. The driver is then not called.
    if (m_pTr && m_pTr->NoCatInTran() && !m_pTr->IsAutoCommit(acrc)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                   "Type information cannot be read while a transaction is open on this data source",
                                   "SQLGetTypeInfo", 0, "Retrieve", -1);
      rc = -1;
    } else {
      CQVSQLStmt* stmt = GetStmt(GetTypeInfoID);
      rc = SQLGetTypeInfo(stmt->GetHandle(), sqlType);
      if (QVSqlOk(rc)) {
        // The driver call above bypassed the object's own execution, so it is reported here before
        // the rows are fetched.
        OnExecute(GetTypeInfoID);
        rc = FetchAll(rows, 0);
      } else {
        stmt->DiagSQLError(rc, "Retrieve");
        std::string text = "Error retrieving type information for sql data type " + std::to_string(sqlType);
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQLGetTypeInfo", 0, "Retrieve", rc);
      }
    }
  }
  // Only a request for all types (0) can gain the extra row, and only when the driver did not list
  // type -151 itself.
  if (sqlType == 0 && m_pTr &&
      (&m_pTr->GetDBMSType() == &DBMSTYPE::SQLServer05 || &m_pTr->GetDBMSType() == &DBMSTYPE::SQLServer08) &&
      !FindType(-151)) {
    const tagBUF* lvb = FindType(SQL_LONGVARBINARY);
    // Copying the long varbinary row lets the columns not set below, such as the literal prefix,
    // keep that type's values.
    tagBUF* r = lvb ? AddRow(this, lvb, 0) : AddRow();
    if (r) {
      std::snprintf(r->type_name, sizeof r->type_name, "udt");
      // Indicators hold byte lengths: 3 for "udt", and 2 below for the 16-bit data_type.
      r->ind_type_name = 3;
      r->data_type = -151;
      r->ind_data_type = 2;
      // Leaves the added row with no change to write, as IsPendingUpdate is false for this status.
      SetRowStatus(r, ROW_STATUS::NotModified);
    }
  }
  InvalidateStmt(GetTypeInfoID);
  return rc;
}
