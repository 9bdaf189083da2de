#include "qvcom/catalog/qvsqlcolumns.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>

#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"

const char* const CQVSQLColumns::szCN_table_cat = "table_cat";
const char* const CQVSQLColumns::szCN_table_schem = "table_schem";
const char* const CQVSQLColumns::szCN_table_name = "table_name";
const char* const CQVSQLColumns::szCN_column_name = "column_name";
const char* const CQVSQLColumns::szCN_data_type = "data_type";
const char* const CQVSQLColumns::szCN_type_name = "type_name";
const char* const CQVSQLColumns::szCN_column_size = "column_size";
const char* const CQVSQLColumns::szCN_buffer_length = "buffer_length";
const char* const CQVSQLColumns::szCN_decimal_digits = "decimal_digits";
const char* const CQVSQLColumns::szCN_num_prec_radix = "num_prec_radix";
const char* const CQVSQLColumns::szCN_nullable = "nullable";
const char* const CQVSQLColumns::szCN_remarks = "remarks";
const char* const CQVSQLColumns::szCN_column_def = "column_def";
const char* const CQVSQLColumns::szCN_sql_data_type = "sql_data_type";
const char* const CQVSQLColumns::szCN_sql_datetime_sub = "sql_datetime_sub";
const char* const CQVSQLColumns::szCN_char_octet_length = "char_octet_length";
const char* const CQVSQLColumns::szCN_ordinal_position = "ordinal_position";
const char* const CQVSQLColumns::szCN_is_nullable = "is_nullable";
const char* const CQVSQLColumns::szCN_ss_udt_type_name = "ss_udt_type_name";

namespace {

// Copies text into a field of `cap` bytes: empty or null makes it NULL, a
// longer text is cut at a character boundary with a warning.
void SetField(char* field, int64_t& ind, size_t cap, const char* text) {
  if (!text || !*text) {
    field[0] = 0;
    ind = SQL_NULL_DATA;
    return;
  }
  size_t n = std::strlen(text);
  if (n >= cap) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::WARNING, QVFormatMessage("Text '%1!s!' cut to %2!d! bytes", {text, static_cast<int>(cap - 1)}).c_str(),
        "SetBuf", 0, "SetBuf", 0);
    n = cap - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(field, text, n);
  field[n] = 0;
  ind = static_cast<int64_t>(n);
}

// Case change of multi-byte text in place; a result that would not fit keeps
// the original text.
void ChangeCase(char* field, int64_t& ind, size_t cap, bool lower) {
  if (ind == SQL_NULL_DATA) return;
  const std::string s(field);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char32_t v = 0;
    const size_t len = qvutf::DecodeUtf8(s.data() + i, s.size() - i, v);
    if (!len) {
      // A byte that starts no character is kept as it is.
      out += s[i++];
      continue;
    }
    i += len;
    qvutf::AppendUtf8(static_cast<char32_t>(lower ? std::towlower(static_cast<wint_t>(v))
                                                  : std::towupper(static_cast<wint_t>(v))),
                      out);
  }
  if (out.size() >= cap) return;
  std::memcpy(field, out.c_str(), out.size() + 1);
  ind = static_cast<int64_t>(out.size());
}

bool StartsLower(const char* text) {
  char32_t v = 0;
  return qvutf::DecodeUtf8(text, std::strlen(text), v) != 0 && std::iswlower(static_cast<wint_t>(v)) != 0;
}

}  // namespace

CQVSQLColumns::CQVSQLColumns() : CQVDataObject<TQVSQLColumns>(static_cast<CQVTr*>(nullptr), 0) {
  tagBUF* b = GetBindRow();
  Bind(m_colTableCat, szCN_table_cat, SQL_C_CHAR, SQL_VARCHAR, b, b->table_cat, sizeof b->table_cat,
       &b->table_cat_ind);
  Bind(m_colTableSchem, szCN_table_schem, SQL_C_CHAR, SQL_VARCHAR, b, b->table_schem, sizeof b->table_schem,
       &b->table_schem_ind);
  Bind(m_colTableName, szCN_table_name, SQL_C_CHAR, SQL_VARCHAR, b, b->table_name, sizeof b->table_name,
       &b->table_name_ind);
  Bind(m_colColumnName, szCN_column_name, SQL_C_CHAR, SQL_VARCHAR, b, b->column_name, sizeof b->column_name,
       &b->column_name_ind);
  Bind(m_colDataType, szCN_data_type, SQL_C_SSHORT, SQL_SMALLINT, b, &b->data_type, 2, &b->data_type_ind, 1);
  Bind(m_colTypeName, szCN_type_name, SQL_C_CHAR, SQL_VARCHAR, b, b->type_name, sizeof b->type_name,
       &b->type_name_ind);
  Bind(m_colColumnSize, szCN_column_size, SQL_C_SLONG, SQL_INTEGER, b, &b->column_size, 8, &b->column_size_ind, 1);
  Bind(m_colBufferLength, szCN_buffer_length, SQL_C_SLONG, SQL_INTEGER, b, &b->buffer_length, 8,
       &b->buffer_length_ind, 1);
  Bind(m_colDecimalDigits, szCN_decimal_digits, SQL_C_SSHORT, SQL_SMALLINT, b, &b->decimal_digits, 2,
       &b->decimal_digits_ind, 1);
  Bind(m_colNumPrecRadix, szCN_num_prec_radix, SQL_C_SSHORT, SQL_SMALLINT, b, &b->num_prec_radix, 2,
       &b->num_prec_radix_ind, 1);
  Bind(m_colNullable, szCN_nullable, SQL_C_SSHORT, SQL_SMALLINT, b, &b->nullable, 2, &b->nullable_ind, 1);
  Bind(m_colRemarks, szCN_remarks, SQL_C_CHAR, SQL_VARCHAR, b, b->remarks, sizeof b->remarks, &b->remarks_ind);
  Bind(m_colColumnDef, szCN_column_def, SQL_C_CHAR, SQL_VARCHAR, b, &b->column_def, sizeof(char*),
       &b->column_def_ind, -1, true);
  Bind(m_colSQLDataType, szCN_sql_data_type, SQL_C_SSHORT, SQL_SMALLINT, b, &b->sql_data_type, 2,
       &b->sql_data_type_ind, 1);
  Bind(m_colSQLDatetimeSub, szCN_sql_datetime_sub, SQL_C_SSHORT, SQL_SMALLINT, b, &b->sql_datetime_sub, 2,
       &b->sql_datetime_sub_ind, 1);
  Bind(m_colCharOctetLength, szCN_char_octet_length, SQL_C_SLONG, SQL_INTEGER, b, &b->char_octet_length, 4,
       &b->char_octet_length_ind, 1);
  Bind(m_colOrdinalPosition, szCN_ordinal_position, SQL_C_SLONG, SQL_INTEGER, b, &b->ordinal_position, 4,
       &b->ordinal_position_ind, 1);
  Bind(m_colIsNullable, szCN_is_nullable, SQL_C_CHAR, SQL_VARCHAR, b, b->is_nullable, sizeof b->is_nullable,
       &b->is_nullable_ind);
  Bind(m_colSSUDTTypeName, szCN_ss_udt_type_name, SQL_C_CHAR, SQL_VARCHAR, b, b->ss_udt_type_name,
       sizeof b->ss_udt_type_name, &b->ss_udt_type_name_ind);
  for (tagBoundColAttr* c :
       {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colColumnName, &m_colDataType, &m_colTypeName,
        &m_colColumnSize, &m_colBufferLength, &m_colDecimalDigits, &m_colNumPrecRadix, &m_colNullable, &m_colRemarks,
        &m_colColumnDef, &m_colSQLDataType, &m_colSQLDatetimeSub, &m_colCharOctetLength, &m_colOrdinalPosition,
        &m_colIsNullable, &m_colSSUDTTypeName})
    DefineCol(c);

  // Named parameters that take the table of the bind row, for a derived
  // class's defaults query.
  struct P {
    NAMEDPARMATTR* parm;
    uint64_t size;
    void* value;
    int64_t* ind;
  } parms[] = {{&m_parmTableCat, sizeof b->table_cat, b->table_cat, &b->table_cat_ind},
               {&m_parmTableSchem, sizeof b->table_schem, b->table_schem, &b->table_schem_ind},
               {&m_parmTableName, sizeof b->table_name, b->table_name, &b->table_name_ind}};
  for (P& p : parms) {
    p.parm->m_nSQLType = SQL_VARCHAR;
    p.parm->m_nColumnSize = p.size;
    p.parm->m_nDecimalDigits = 0;
    p.parm->m_nCType = SQL_C_CHAR;
    p.parm->m_pValue = p.value;
    p.parm->m_cbBufLen = static_cast<int64_t>(p.size);
    p.parm->m_pInd = p.ind;
    p.parm->m_pRowBase = b;
    DefineParm(p.parm);
  }

  InitSpecialRows();
  SetExecute(RetrieveDefaultsID, [this](CQVSQLStmt& stmt, bool& canceled) { return ExecuteGetDefaults(stmt, canceled); });
  SetFetchRowFilter(RetrieveDefaultsID,
                    [this](const tagBUF* row, void* context) { return IsColumnDefFetchRow(row, context); });
  BuildMap(m_colColumnName, 0);
}

CQVSQLColumns::~CQVSQLColumns() {
  ResetRows(false);
  ClearTransObject();
}

void CQVSQLColumns::InitRow(tagBUF* row) {
  CQVDataObject<TQVSQLColumns>::InitRow(row);
  row->rs_key_seq_ind = row->pk_seq_ind = row->desc_unsigned_ind = row->identity_ind_ind = row->rs_column_no_ind =
      SQL_NULL_DATA;
}

int16_t CQVSQLColumns::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id == RetrieveDefaultsID) {
    stmt.DefineResultSetCol(m_colColumnName, COLUMN_NAME);
    stmt.DefineResultSetCol(m_colColumnDef, COLUMN_DEF);
    stmt.DefineResultSetCol(m_colTableName, TABLE_NAME);
    stmt.SetSQL("SQLColumns", STMTTYPE::SELECT);
    stmt.SetExternExecute(true, STMTTYPE::SELECT);
  } else {
    unsigned short n = 0;
    for (tagBoundColAttr* c :
         {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colColumnName, &m_colDataType, &m_colTypeName,
          &m_colColumnSize, &m_colBufferLength, &m_colDecimalDigits, &m_colNumPrecRadix, &m_colNullable,
          &m_colRemarks, &m_colColumnDef, &m_colSQLDataType, &m_colSQLDatetimeSub, &m_colCharOctetLength,
          &m_colOrdinalPosition, &m_colIsNullable})
      stmt.DefineResultSetCol(*c, ++n);
    stmt.SetSQL("SQLColumns", STMTTYPE::NONE);
  }
  SetRowBindOffset(stmt, 0);
  return 0;
}

int16_t CQVSQLColumns::RetrieveDefaults(const char* catalog, const char* schema, const char* table, uint64_t& rows,
                                        bool& canceled) {
  rows = 0;
  canceled = false;
  ResetRows(true);
  const int id = GetRetrieveDefaultsStmtID();
  tagBUF* b = GetBindRow();
  SetField(b->table_cat, b->table_cat_ind, sizeof b->table_cat, catalog);
  SetField(b->table_schem, b->table_schem_ind, sizeof b->table_schem, schema);
  SetField(b->table_name, b->table_name_ind, sizeof b->table_name, table);
  // The fetch overwrites the bind row; the filter compares with this copy.
  m_strRequestedTable = b->table_name_ind == SQL_NULL_DATA ? std::string() : std::string(b->table_name);
  int16_t rc = Execute(id, canceled);
  if (canceled || QVSqlFailed(rc)) return rc;
  return FetchAll(rows, canceled, 0, nullptr);
}

int16_t CQVSQLColumns::ExecuteGetDefaults(CQVSQLStmt& stmt, bool& canceled) {
  canceled = false;
  tagBUF* b = GetBindRow();
  const std::string cat = b->table_cat_ind == SQL_NULL_DATA ? std::string() : std::string(b->table_cat);
  const std::string schem = b->table_schem_ind == SQL_NULL_DATA ? std::string() : std::string(b->table_schem);
  const std::string name = b->table_name_ind == SQL_NULL_DATA ? std::string() : std::string(b->table_name);
  return ExecuteExternSQL(stmt, canceled, cat.c_str(), schem.c_str(), name.c_str(), nullptr);
}

int16_t CQVSQLColumns::ExecuteExternSQL(CQVSQLStmt& stmt, bool& canceled, const char* catalog, const char* schema,
                                        const char* table, const char* column) {
  canceled = false;
  int16_t allowed = QVCatalogCallAllowed(m_pTr, "SQL Error", "ExecuteExternSQL");
  if (allowed) return allowed;
  // Schema, table and column are search patterns to SQLColumns: escaped, so
  // that "_" and "%" in a name match only themselves.
  const std::string cat = catalog ? catalog : "";
  const std::string schem = QVEscapeSearchPattern(m_pTr, schema);
  // No table: every table of the schema.
  const std::string tab = table ? QVEscapeSearchPattern(m_pTr, table) : std::string("%");
  const std::string col = QVEscapeSearchPattern(m_pTr, column);
  SetCancelHandle(stmt);
  PushStatus(DO_STATUS::EXECUTING);
  SQLRETURN rc = SQLColumns(
      static_cast<SQLHSTMT>(stmt.GetHandle()), cat.empty() ? nullptr : (SQLCHAR*)cat.c_str(),
      static_cast<SQLSMALLINT>(cat.size()), schem.empty() ? nullptr : (SQLCHAR*)schem.c_str(),
      static_cast<SQLSMALLINT>(schem.size()), (SQLCHAR*)tab.c_str(), static_cast<SQLSMALLINT>(tab.size()),
      column ? (SQLCHAR*)col.c_str() : nullptr, static_cast<SQLSMALLINT>(column ? col.size() : 0));
  ClearCancelHandle();
  PopPushStatus(static_cast<int16_t>(rc));
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA) {
    CQVThread* self = CQVThread::GetWorkerThread();
    if (self && self->IsStopSignaled()) {
      canceled = true;
    } else {
      stmt.DiagSQLError(static_cast<int16_t>(rc), "ExecuteExternSQL");
      std::string text = QVFormatMessage(
          "Error executing SQLColumns for table cat: %1!s!, table schem: %2!s!, table name: %3!s!, column name: "
          "%4!s!",
          {catalog ? catalog : "", schema ? schema : "", table ? table : "Null", column ? column : "Null"});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "ExecuteExternSQL", rc);
    }
  }
  return static_cast<int16_t>(rc);
}

bool CQVSQLColumns::IsColumnDefFetchRow(const tagBUF* row, void*) const {
  if (!row || row->column_def_ind == SQL_NULL_DATA) return false;
  if (row->table_name_ind == SQL_NULL_DATA) return false;
  return m_strRequestedTable == row->table_name;
}

void CQVSQLColumns::AdjustColumn(tagBUF* row, const char* name, int32_t ordinal, uint32_t flags) {
  if (!row) return;
  RenameColumn(row, name, flags);
  if (ordinal >= 0) {
    row->ordinal_position = ordinal;
    row->ordinal_position_ind = sizeof(int32_t);
  }
  if (flags & 0x1) AdjustColumnDataType(row);
}

void CQVSQLColumns::AdjustColumn(uint64_t index, const char* name, int32_t ordinal, uint32_t flags) {
  if (index >= GetBaseCount()) return;
  AdjustColumn(GetRow(index), name, ordinal, flags);
}

void CQVSQLColumns::AdjustColumnDataType(tagBUF* row) {
  if (!row) return;
  auto narrow = [row](int16_t to, bool doubleSizes) {
    row->data_type = to;
    row->data_type_ind = sizeof(int16_t);
    if (!doubleSizes) return;
    row->column_size *= 2;
    row->column_size_ind = sizeof(int64_t);
    row->buffer_length *= 2;
    row->buffer_length_ind = sizeof(int64_t);
    row->decimal_digits = static_cast<int16_t>(row->decimal_digits * 2);
    row->decimal_digits_ind = sizeof(int16_t);
  };
  switch (row->data_type) {
    case SQL_WLONGVARCHAR: narrow(SQL_LONGVARCHAR, false); break;
    case SQL_WCHAR: narrow(SQL_CHAR, true); break;
    case SQL_WVARCHAR: narrow(SQL_VARCHAR, true); break;
    default: break;
  }
}

void CQVSQLColumns::AdjustColumnDataType(uint64_t index) {
  if (index < GetBaseCount()) AdjustColumnDataType(GetRow(index));
}

void CQVSQLColumns::AdjustColumnDataType() {
  for (uint64_t i = 0; i < GetBaseCount(); ++i) AdjustColumnDataType(GetRow(i));
}

void CQVSQLColumns::AdjustColumnDataTypeInteger(tagBUF* row) {
  if (!row || row->data_type == SQL_INTEGER) return;
  row->data_type = SQL_INTEGER;
  row->data_type_ind = 2;
  row->column_size = 4;
  row->column_size_ind = 8;
  row->buffer_length = 4;
  row->buffer_length_ind = 8;
  row->decimal_digits = 0;
  row->decimal_digits_ind = 2;
  row->desc_unsigned = 0;
  row->desc_unsigned_ind = 2;
}

void CQVSQLColumns::AdjustKeySeq(tagBUF* row, int16_t& seq) {
  if (!row) return;
  row->rs_key_seq = seq;
  row->rs_key_seq_ind = 2;
  row->pk_seq = seq;
  row->pk_seq_ind = 2;
  ++seq;
}

void CQVSQLColumns::AdjustKeySeq(uint64_t index, int16_t& seq) {
  if (index < GetBaseCount()) AdjustKeySeq(GetRow(index), seq);
}

int16_t CQVSQLColumns::RenameColumn(tagBUF* row, const char* name, uint32_t flags) {
  if (!row) return 100;
  bool lower = (flags & 0x20) != 0;
  bool upper = (flags & 0x40) != 0;
  if ((flags & 0x10) && row->column_name_ind != SQL_NULL_DATA) {
    lower = StartsLower(row->column_name);
    upper = !lower;
  }
  if (name) SetField(row->column_name, row->column_name_ind, sizeof row->column_name, name);
  if (lower)
    ChangeCase(row->column_name, row->column_name_ind, sizeof row->column_name, true);
  else if (upper)
    ChangeCase(row->column_name, row->column_name_ind, sizeof row->column_name, false);
  return 0;
}

int16_t CQVSQLColumns::RenameColumn(uint64_t index, const char* name, uint32_t flags) {
  if (index >= GetBaseCount()) return -1;
  return RenameColumn(GetRow(index), name, flags);
}

int16_t CQVSQLColumns::MarkForDelete(uint64_t index) {
  if (index >= GetBaseCount()) return -1;
  SetRowStatus(index, ROW_STATUS::Delete);
  return 0;
}

bool CQVSQLColumns::OrdinalPositionSort(uint64_t a, uint64_t b) const {
  return GetRowFromID(a)->ordinal_position < GetRowFromID(b)->ordinal_position;
}

uint32_t CQVSQLColumns::AdjustOrdinalPositions() {
  if (!m_pPrimary) return 0;
  std::stable_sort(m_pPrimary->begin(), m_pPrimary->end(),
                   [this](uint64_t a, uint64_t b) { return OrdinalPositionSort(a, b); });
  uint32_t changed = 0;
  int32_t n = 0;
  for (uint64_t id : *m_pPrimary) {
    tagBUF* r = GetRowFromID(id);
    ++n;
    if (r->ordinal_position_ind == SQL_NULL_DATA || r->ordinal_position != n) {
      r->ordinal_position = n;
      r->ordinal_position_ind = sizeof(int32_t);
      ++changed;
    }
  }
  return changed;
}
