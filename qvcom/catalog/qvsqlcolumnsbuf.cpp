// A catalogue column row read as a dialect's type-name input. It is written
// here, beside the row, so that the dialects need nothing of the catalogue.
#include "qvcom/catalog/qvsqlcolumnsbuf.h"

#include "qvcom/dialect/qvdatatypename.h"

tagDataTypeNameInfo::tagDataTypeNameInfo(const tagQVSQLColumnsBUF& row) {
  Clear();
  m_nDataTypeInd = row.data_type_ind;
  m_nDataType = row.data_type;
  m_nTypeNameInd = row.type_name_ind;
  m_pszTypeName = row.type_name;
  m_nColumnSizeInd = row.column_size_ind;
  m_nColumnSize = row.column_size;
  m_nDecimalDigitsInd = row.decimal_digits_ind;
  m_nDecimalDigits = row.decimal_digits;
  SetDriverTypeName(row.ss_udt_type_name_ind == -1 ? "" : row.ss_udt_type_name);
}
