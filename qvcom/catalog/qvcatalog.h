// Helpers shared by the catalogue objects.
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/dataobject/qvdataobjectbase.h"

class CQVTr;

// The text with the driver's search-pattern escape put before every "_", "%"
// and escape character, so that a name given to a pattern argument of a
// catalogue function matches only itself. Unchanged when the driver has no
// escape character or the text is null.
std::string QVEscapeSearchPattern(CQVTr* tr, const char* text);

// Catalogue functions of some drivers fail inside an open transaction. Turning
// auto-commit on for them would commit the caller's work, so the call is
// refused instead: reports the refusal and returns -1; 0 when the call may run.
int16_t QVCatalogCallAllowed(CQVTr* tr, const char* caption, const char* routine);

// Binds the catalogue, schema and table-name columns that open the results of
// SQLTables and SQLPrimaryKeys to the fields of the same names in the row
// buffer.
template <class Buf>
void QVBindTableNameCols(Buf* b, tagBoundColAttr& cat, tagBoundColAttr& schem, tagBoundColAttr& name) {
  CQVDataObjectBase::Bind(cat, "table_cat", SQL_C_CHAR, SQL_VARCHAR, b, b->table_cat, sizeof b->table_cat,
                          &b->table_cat_ind);
  CQVDataObjectBase::Bind(schem, "table_schem", SQL_C_CHAR, SQL_VARCHAR, b, b->table_schem, sizeof b->table_schem,
                          &b->table_schem_ind);
  CQVDataObjectBase::Bind(name, "table_name", SQL_C_CHAR, SQL_VARCHAR, b, b->table_name, sizeof b->table_name,
                          &b->table_name_ind);
}
