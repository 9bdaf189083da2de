#include "tlymcom/vocab/schemobject.h"

#include <cstring>

tagSchemObject::tagSchemObject(const TQVSQLForeignKeys::tagBUF& row) {
  tagDBObject table;
  *this = row.GetFKTable(table);
}

// The buffer is read no further than its size, in case the driver left it
// without a terminator.
tagTableObject::tagTableObject(const TQVSQLForeignKeys::tagBUF& row) : tagSchemObject(row) {
  if (row.fk_name_ind != SQL_NULL_DATA) m_strObjectName.assign(row.fk_name, strnlen(row.fk_name, sizeof row.fk_name));
}
