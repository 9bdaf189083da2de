// Describes the current result set column by column into a column catalogue
// object, correcting what drivers are known to report unusably.
#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {

// Removes blanks and no other white space. For two blanks, "id" and one blank, the first kept
// place is 2 and the last is 3, so 2 characters are copied. A null pointer or nothing but blanks
// gives empty text.
std::string Trim(const char* s) {
  std::string t(s ? s : "");
  size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

// Empty text is stored as NULL. Longer text is cut to leave room for the closing zero, and the
// indicator holds the stored length, not the full one: 300 bytes for a field of 257 store 256 and
// set 256.
void SetText(char* field, size_t size, int64_t& ind, const std::string& text) {
  if (text.empty()) {
    field[0] = 0;
    ind = SQL_NULL_DATA;
    return;
  }
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
  ind = static_cast<int64_t>(n);
}

// The result 0 means "not an integer C type" and lets the caller use the answer as a condition;
// none of the types returned here is 0.
int16_t SQLTypeOfIntegerCType(int16_t t) {
  switch (t) {
    case SQL_C_SBIGINT: case SQL_C_UBIGINT: return SQL_BIGINT;
    case SQL_C_SLONG: case SQL_C_ULONG: return SQL_INTEGER;
    case SQL_C_SSHORT: case SQL_C_USHORT: return SQL_SMALLINT;
    case SQL_C_STINYINT: case SQL_C_UTINYINT: return SQL_TINYINT;
    default: return 0;
  }
}

// Stands in for the driver's answer when that is missing or unusable: 2 for approximate numbers,
// 10 for exact ones, 0 for types without a radix. Only the low 16 bits of the argument count.
int64_t GetNumPrecRadix(int64_t type) {
  const int16_t t = static_cast<int16_t>(type & 0xFFFF);
  if (t == SQL_FLOAT || t == SQL_REAL || t == SQL_DOUBLE) return 2;
  if (IsExactNumber(t)) return 10;
  return 0;
}
}  // namespace

// The number is padded to the digits of the column count, so the names have equal length and sort
// in column order: column 7 of 120 has width 3 and becomes "<no_label_col_007>". A count of 0 is
// treated as 1, because its logarithm does not exist.
std::string CQVSQLStmt::GetNoLabelColumnName(unsigned n, unsigned count) {
  const int width = static_cast<int>(std::floor(std::log10(count == 0 ? 1.0 : static_cast<double>(count)))) + 1;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*u", width, n);
  return std::string("<no_label_col_") + buf + ">";
}

// With flags 0 an empty label stays empty and duplicates stay as they are; the lists are thrown
// away and the description is left in `columns`.
int16_t CQVSQLStmt::GetResultSetDescription(CQVSQLColumns& columns) {
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<int> unlabeled;
  return GetResultSetDescription(columns, labels, types, unlabeled, 0);
}

// Every column is described or the description fails: a result that stopped
// part-way is reported and returned as a failure, never as a shorter success.
int16_t CQVSQLStmt::GetResultSetDescription(CQVSQLColumns& columns, std::vector<std::string>& labels,
                                            std::vector<int16_t>& types, std::vector<int>& unlabeled,
                                            unsigned long flags) {
  // Bit 1 of flags generates a name for an empty label, bit 2 makes labels unique. `types` gets
  // one entry per column, but `labels` skips columns left without a label, so the two may differ
  // in length; `unlabeled` holds column numbers counted from 1. After a failure part-way the lists
  // and `columns` hold what was gathered up to then.
  labels.clear();
  types.clear();
  unlabeled.clear();
  columns.ResetRows(false);
  if (!m_pTr || !m_hstmt) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Attempt to use NULL statement/handle to describe resultset",
                                 "Resultset Description", 0, "GetResultSetDescription", -1);
    return -1;
  }
  const DBMSTYPE& dbms = m_pTr->GetDBMSType();
  const std::string quote = m_pTr->GetIdentifierQuoteChar();
  const std::string dsn = m_pTr->GetDSNName();
  auto error = [&](const std::string& text, int16_t rc, const char* caption = "SQLColAttribute") {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, caption, 0, "GetResultSetDescription", rc);
  };
  auto warn = [&](const std::string& text) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text, "SQLColAttribute", 0, "GetResultSetDescription", 0);
  };

  SQLSMALLINT count = 0;
  SQLRETURN rc = SQLNumResultCols(m_hstmt, &count);
  if (QVSqlFailed(rc)) {
    DiagSQLError(rc, "GetResultSetDescription");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to get number of columns for resultset", "SQL Error", 0,
                                 "GetResultSetDescription", rc);
    CQVMsg::Get().LogSQL(m_strSQL.c_str());
    return rc;
  }
  // A statement that returns no rows, such as an update, ends here with 100 and a warning, not
  // with an error.
  if (count <= 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "no column found for resultset", "Resultset Description", 0,
                                 "GetResultSetDescription", 0);
    return SQL_NO_DATA;
  }
  SQLHDESC ird = nullptr;
  // The descriptor is needed for interval columns alone, so failing to get it is reported but does
  // not end the description.
  rc = SQLGetStmtAttr(m_hstmt, SQL_ATTR_IMP_ROW_DESC, &ird, SQL_IS_POINTER, nullptr);
  if (QVSqlFailed(rc)) {
    DiagSQLError(rc, "GetResultSetDescription");
    error("Failed get IRD handle for statement", rc, "SQLGetStmtAttr");
    ird = nullptr;
  }

  // Labels are compared with their case. The counter runs over the whole result and not per label,
  // so a suffix is not given twice.
  std::set<std::string> taken;
  unsigned renames = 0;
  const unsigned N = static_cast<unsigned>(count);
  for (unsigned n = 1; n <= N; ++n) {
    const SQLUSMALLINT col = static_cast<SQLUSMALLINT>(n);
    uint64_t id = 0;
    tagQVSQLColumnsRow* row = columns.AddRow(id);
    if (!row) return -1;
    row->ordinal_position = static_cast<int32_t>(n);
    // A number's indicator holds the size of its field in bytes, as it would after a fetch, so the
    // row looks like one read from the database.
    row->ordinal_position_ind = 4;

    auto text = [&](SQLUSMALLINT field, char* buf, SQLSMALLINT size, SQLSMALLINT& len) {
      // Length and buffer are reset first, so a failed call leaves empty text and not the previous
      // attribute's. On truncation len still tells the full length.
      len = 0;
      buf[0] = 0;
      return ::SQLColAttribute(m_hstmt, col, field, buf, size, &len, nullptr);
    };
    // The variable may stay untouched when the call fails, so callers give it a starting value.
    auto number = [&](SQLUSMALLINT field, SQLLEN& value) {
      return ::SQLColAttribute(m_hstmt, col, field, nullptr, 0, nullptr, &value);
    };
    // A failure that ends the description: reported, and the whole result fails.
    auto stop = [&](int16_t code, const std::string& message) -> int16_t {
      DiagSQLError(code, "GetResultSetDescription");
      error(message, code);
      // A code that does not itself count as a failure is turned into -1, so that stopping never
      // looks like success.
      return QVSqlFailed(code) ? code : int16_t(-1);
    };

    // Label, generated when empty, made unique when asked.
    char buf[257];
    SQLSMALLINT len;
    rc = text(SQL_DESC_LABEL, buf, sizeof buf, len);
    if (QVSqlFailed(rc)) return stop(rc, QVFormatMessage("Failed to get column label for col %1!d!", {n}));
    std::string label = Trim(buf);
    if (label.empty()) {
      unlabeled.push_back(static_cast<int>(n));
      if (flags & 1) label = GetNoLabelColumnName(n, N);
    }
    if ((flags & 2) && !label.empty()) {
      const std::string first = label;
      bool askedName = false, suffixed = false;
      // A taken label is first replaced by the column's own name: a second "id" that is really
      // column "name" becomes "name", without a warning. When that does not help, a numbered
      // suffix is added until the label is free: three columns id, all named id, become id, id_1
      // and id_2.
      while (taken.count(label)) {
        if (!askedName) {
          askedName = true;
          char nbuf[257];
          SQLSMALLINT nlen;
          if (QVSqlOk(text(SQL_DESC_NAME, nbuf, sizeof nbuf, nlen))) {
            std::string name = Trim(nbuf);
            if (!name.empty() && name != label) {
              label = name;
              continue;
            }
          }
        }
        label += "_" + std::to_string(++renames);
        suffixed = true;
      }
      if (suffixed)
        warn(QVFormatMessage("Duplicate resultset column label %1!s! renamed to %2!s!", {first, label}));
    }
    if (!label.empty()) {
      labels.push_back(label);
      taken.insert(label);
    }
    SetText(row->column_name, sizeof row->column_name, row->column_name_ind, label);
    // This form is for messages only. ODBC reports a single blank as quote character when quoting
    // is not supported, so the blank is left out.
    const std::string display =
        label.empty() ? GetNoLabelColumnName(n, N) : (quote == " " ? "" : quote) + label + (quote == " " ? "" : quote);
    auto attrError = [&](const char* what) {
      return QVFormatMessage("%1!s! for %3!s! col %2!d!", {what, n, display});
    };

    // Type.
    SQLLEN v = 0;
    rc = number(SQL_DESC_CONCISE_TYPE, v);
    if (QVSqlFailed(rc)) return stop(rc, attrError("SQL_DESC_CONCISE_TYPE"));
    // 0 names no usable type, so the verbose type is asked for as a second choice; if that fails
    // too, the description ends.
    if (v == 0) {
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::WARNING,
          QVFormatMessage("Driver did not return a valid value for SQL_DESC_CONCISE_TYPE for col %1!d!", {n}) +
              "\nWill try to use SQL_DESC_TYPE instead",
          "SQLColAttribute", 0, "GetResultSetDescription", 0);
      rc = number(SQL_DESC_TYPE, v);
      if (QVSqlFailed(rc)) return stop(rc, attrError("SQL_DESC_TYPE"));
    }
    int16_t type = static_cast<int16_t>(v);
    // SQLite's driver answers CHAR for a BLOB here and BINARY only through
    // SQLDescribeCol: read as text, its values would arrive as X'..'. Its
    // blobs have no length limit whatever the declared size, so they are
    // read as long binary.
    if (IsChar(type)) {
      // The name is not wanted here, so two bytes do: a cut name returns SQL_SUCCESS_WITH_INFO,
      // which still counts as success.
      SQLCHAR nm[2];
      SQLSMALLINT nmLen = 0, T = 0, D = 0, nullable = 0;
      SQLULEN S = 0;
      if (QVSqlOk(::SQLDescribeCol(m_hstmt, col, nm, sizeof nm, &nmLen, &T, &S, &D, &nullable)) &&
          IsBinary(T) && !IsChar(T)) {
        CQVMsg::Get().LogDiag((dsn + " SQL_DESC_CONCISE_TYPE " + std::to_string(type) + " for " + display +
                                " col " + std::to_string(n) + " fix " + std::to_string(SQL_LONGVARBINARY))
                                  .c_str());
        type = SQL_LONGVARBINARY;
      }
    }
    // Some drivers (SQLite's for BIGINT) report an integer column by its
    // signed or unsigned C type code, which no SQL type uses.
    if (int16_t sqlType = SQLTypeOfIntegerCType(type)) {
      CQVMsg::Get().LogDiag((dsn + " SQL_DESC_CONCISE_TYPE " + std::to_string(type) + " for " + display + " col " +
                             std::to_string(n) + " fix " + std::to_string(sqlType))
                                .c_str());
      type = sqlType;
    }

    SQLLEN octets = 0;
    rc = number(SQL_DESC_OCTET_LENGTH, octets);
    // An unknown byte length is reported and stored as 0; the column can be described without it.
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "GetResultSetDescription");
      error(attrError("SQL_DESC_OCTET_LENGTH"), rc);
      octets = 0;
    }
    row->buffer_length = octets;
    row->buffer_length_ind = 8;

    // An exception out of the driver is handled like an empty type name, so the local type name
    // below still gets its chance.
    try {
      rc = text(SQL_DESC_TYPE_NAME, buf, sizeof buf, len);
    } catch (...) {
      error(attrError("SQL_DESC_TYPE_NAME driver crashed"), -1);
      rc = SQL_SUCCESS;
      buf[0] = 0;
      len = 0;
    }
    if (QVSqlFailed(rc)) return stop(rc, attrError("SQL_DESC_TYPE_NAME"));
    std::string typeName = buf;
    if (len >= static_cast<SQLSMALLINT>(sizeof buf)) {
      warn(attrError("Truncated SQL_DESC_TYPE_NAME attribute"));
      if (!typeName.empty()) typeName.pop_back();
    }
    if (typeName.empty()) {
      // Some drivers name a type only locally (psqlODBC's intervals).
      char lbuf[257];
      SQLSMALLINT llen = 0;
      if (QVSqlOk(text(SQL_DESC_LOCAL_TYPE_NAME, lbuf, sizeof lbuf, llen))) typeName = Trim(lbuf);
    }
    SetText(row->type_name, sizeof row->type_name, row->type_name_ind, typeName);

    // For this SQL Server type the user type's name is a separate attribute. If it cannot be read
    // the field stays unset and the description goes on.
    if (type == -151 && dbms.IsSQLServer05OrAbove()) {
      char ubuf[129];
      SQLSMALLINT ulen = 0;
      ubuf[0] = 0;
      SQLRETURN r2 = ::SQLColAttribute(m_hstmt, col, 1220 /* SQL_CA_SS_UDT_TYPE_NAME */, ubuf, sizeof ubuf, &ulen,
                                       nullptr);
      if (QVSqlFailed(r2)) {
        DiagSQLError(r2, "GetResultSetDescription");
        error(attrError("SQL_CA_SS_UDT_TYPE_NAME"), r2);
      } else {
        SetText(row->ss_udt_type_name, sizeof row->ss_udt_type_name, row->ss_udt_type_name_ind, ubuf);
      }
    } else if (dbms.GetGroup() == DBMSGroup::Access) {
      // Access text of these two types is described as wide characters. This must come before the
      // type is stored, as the list, the row and the checks below all use the corrected type.
      if (type == SQL_LONGVARCHAR) type = SQL_WLONGVARCHAR;
      if (type == SQL_VARCHAR) type = SQL_WVARCHAR;
    }
    types.push_back(type);
    row->data_type = type;
    row->data_type_ind = 2;

    SQLLEN P = 0;
    rc = number(SQL_DESC_PRECISION, P);
    if (QVSqlFailed(rc)) return stop(rc, QVFormatMessage("Error determining precision for col %1!d!", {n}));
    const CQVODBCDataType& registry = CQVODBCDataType::Get();
    // For types with fractional seconds, P has to become the number of fraction digits. The digits
    // from SQLDescribeCol win when not 0. Otherwise a P below 9 is taken as no fraction.
    if (registry.IsSecondPrecision(type)) {
      SQLCHAR nm[2];
      SQLSMALLINT nmLen = 0, T = 0, D = 0, nullable = 0;
      SQLULEN S = 0;
      SQLRETURN r2 = ::SQLDescribeCol(m_hstmt, col, nm, sizeof nm, &nmLen, &T, &S, &D, &nullable);
      if (QVSqlFailed(r2)) {
        DiagSQLError(r2, "GetResultSetDescription");
        error(QVFormatMessage("SQLDescribeCol col %1!d!", {n}), r2);
      } else if (D != 0) {
        P = D;
      } else if (P < 9) {
        P = 0;
      } else if (T == SQL_TYPE_TIME && S > 7) {
        // The column size is the length of the value as text: 8 for hh:mm:ss, and a fraction adds
        // a point and its digits. So size 12 gives 12 - 9 = 3 digits.
        P = S == 8 ? 0 : static_cast<SQLLEN>(S) - 9;
      } else if (T == SQL_TYPE_TIMESTAMP && S > 18) {
        // The same for a timestamp, whose text has 19 characters without a fraction: size 26 gives
        // 26 - 20 = 6 digits.
        P = S == 19 ? 0 : static_cast<SQLLEN>(S) - 20;
      }
      // SQLite keeps a timestamp as the text it was given, with any number
      // of fraction digits, and its driver reads them to the nanosecond.
      if (dbms.Is(DBMSTYPE::SQLite) && (type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP)) P = 9;
    }
    SQLLEN C = 0;
    rc = number(SQL_DESC_SCALE, C);
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "GetResultSetDescription");
      error(attrError("SQL_DESC_SCALE"), rc);
      C = 0;
    }
    // Scale applies to exact decimals: DECIMAL(10,2) stores 2. Other types store P, which for time
    // types is the fraction settled above.
    row->decimal_digits = static_cast<int16_t>(type == SQL_NUMERIC || type == SQL_DECIMAL ? C : P);
    row->decimal_digits_ind = 2;

    SQLLEN R = 0;
    rc = number(SQL_DESC_NUM_PREC_RADIX, R);
    if (QVSqlFailed(rc)) {
      R = GetNumPrecRadix(type);
      CQVMsg::Get().LogDiag(
          QVFormatMessage("%1!s! %2!s! for %4!s! col %3!d!", {dsn, "SQL_DESC_NUM_PREC_RADIX", n, display}).c_str());
    }
    // For MySQL decimals the driver's answer is overruled, because radix 10 is what makes the
    // precision the column size below. Elsewhere 0, 2 and 10 are accepted and any other value is
    // logged and replaced.
    if (dbms.GetGroup() == DBMSGroup::MySQL && (type == SQL_NUMERIC || type == SQL_DECIMAL)) {
      R = 10;
    } else if (R != 0 && R != 2 && R != 10) {
      CQVMsg::Get().LogDiag((dsn + " SQL_DESC_NUM_PREC_RADIX for " + display + " col " + std::to_string(n) + " fix " +
                             std::to_string(R))
                                .c_str());
      R = GetNumPrecRadix(type);
    }
    row->num_prec_radix = static_cast<int16_t>(R);
    row->num_prec_radix_ind = 2;

    SQLLEN intervalPrecision = 0;
    const bool interval = registry.IsDateTimeInterval(type);
    if (interval) {
      SQLINTEGER ip = 0;
      // Without the descriptor the read counts as failed. The error is reported, the precision
      // stays 0 and the column is still described.
      SQLRETURN r2 = ird ? SQLGetDescField(ird, col, SQL_DESC_DATETIME_INTERVAL_PRECISION, &ip, SQL_IS_INTEGER,
                                           nullptr)
                         : SQLRETURN(SQL_ERROR);
      if (QVSqlFailed(r2)) {
        if (ird) DiagSQLError(SQL_HANDLE_DESC, ird, r2, "GetResultSetDescription");
        error(QVFormatMessage("Failed to determine SQL_DESC_DATETIME_INTERVAL_PRECISION for %2!s! col %1!d!",
                              {n, display}),
              r2, "SQLGetDescField");
      } else {
        intervalPrecision = ip;
      }
    }

    int64_t size = 0;
    // A decimal radix means the size is the precision, 10 for DECIMAL(10,2); otherwise it is the
    // length, 50 for VARCHAR(50). For MySQL text and binary columns a precision other than 0 takes
    // the place of the length.
    if (R == 10) {
      size = P;
    } else {
      SQLLEN L = 0;
      rc = number(SQL_DESC_LENGTH, L);
      if (QVSqlFailed(rc)) {
        DiagSQLError(rc, "GetResultSetDescription");
        error(attrError("SQL_DESC_LENGTH"), rc);
      }
      size = L;
      if (dbms.GetGroup() == DBMSGroup::MySQL && P != 0 && (IsChar(type) || IsBinary(type))) size = P;
    }
    row->column_size = size;
    row->column_size_ind = 8;
    // A text column of size 0 is logged unless the product allows it for the type; the size is
    // stored as it is.
    if (size == 0 && IsChar(type) && !dbms.IsDynBuf(type, row->type_name, 0, octets) &&
        !dbms.IsValidZeroColumnSize(type)) {
      tagDataTypeNameInfo info(*row);
      std::string decorated;
      dbms.GetDataTypeDecoratedName(m_pTr, decorated, info);
      CQVMsg::Get().LogDiag(
          ("Invalid 0 column size for " + display + " " + decorated + " col " + std::to_string(n)).c_str());
    }
    // Replaces the size set above, since for an interval the column size is the precision of its
    // leading field.
    if (interval) row->column_size = intervalPrecision;

    SQLLEN uns = 0;
    rc = number(SQL_DESC_UNSIGNED, uns);
    if (QVSqlFailed(rc)) return stop(rc, attrError("SQL_DESC_UNSIGNED"));
    row->desc_unsigned = static_cast<int16_t>(uns);
    row->desc_unsigned_ind = 2;

    // The start value -1 shows whether the driver wrote anything: untouched, it matches no
    // accepted value and is logged. If just the low 32 bits were written as 1, the upper half is
    // still all ones, and masking brings back the 1.
    SQLLEN au = -1;
    rc = number(SQL_DESC_AUTO_UNIQUE_VALUE, au);
    int16_t autoUnique = 0;
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "GetResultSetDescription");
      error(attrError("SQL_DESC_AUTO_UNIQUE_VALUE"), rc);
    } else if (au == 0 || au == 1) {
      autoUnique = static_cast<int16_t>(au);
    } else if ((au & 0xFFFFFFFF) == 0 || (au & 0xFFFFFFFF) == 1) {
      autoUnique = static_cast<int16_t>(au & 0xFFFFFFFF);  // the driver wrote 32 bits only
    } else {
      CQVMsg::Get().LogDiag(QVFormatMessage("%1!s! for %3!s! col %2!d!",
                                            {"Driver did not return a valid value for SQL_DESC_AUTO_UNIQUE_VALUE", n,
                                             display})
                                .c_str());
    }
    // In spite of the names, identity_ind is the value and identity_ind_ind its length indicator.
    row->identity_ind = autoUnique;
    row->identity_ind_ind = 2;

    SQLLEN nullable = SQL_NULLABLE_UNKNOWN;
    rc = number(SQL_DESC_NULLABLE, nullable);
    if (QVSqlFailed(rc)) return stop(rc, attrError("SQL_DESC_NULLABLE"));
    row->nullable = static_cast<int16_t>(nullable);
    row->nullable_ind = 2;
    row->rs_column_no = static_cast<int16_t>(n);
    row->rs_column_no_ind = 2;
  }
  return 0;
}
