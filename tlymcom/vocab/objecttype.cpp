/*
 * Defines the constant tables of schema-object kinds and of ODBC table types, and the lookup of
 * XML element names. The two tables are linked one way: the last column of a table type is the id
 * of an object kind, which GetObjectType resolves through OBJECTTYPE. The ids of the two sets are
 * independent, so Synonym is 8 as a table type but 11 as an object kind. Changing an object id
 * means updating the table types that refer to it.
 */
#include "tlymcom/vocab/objecttype.h"

namespace {
// GetImageID returns this value as it stands, so a caller has to test for it before loading an
// image.
constexpr uint32_t No = OBJECTTYPE::NoImage;
// Flag bits: 0x1 a table object; with 0x2 also, one table may have several.
constexpr uint32_t TableObj = 0x1, ManyRows = 0x3;
}  // namespace

// The columns after the code are label, list label, singular tag, plural tag, flags, large image
// and small image. COLDFLT has only the first flag bit, so it is a table object of which a table
// has at most one row, while INDEX has both bits and may have several. COLUMN has none, so
// IsTableObject is false for it. A large image does not imply a small one: CKT has 15450 but no
// small image. The row count 23 is repeated in the class declaration and must change with the
// table.
constinit const OBJECTTYPE OBJECTTYPE::s_values[23] = {
    {0, "", "None", "None", nullptr, nullptr, 0, No, No},
    {1, "COLDFLT", "Default", "Default", nullptr, nullptr, TableObj, No, No},
    {2, "PK", "Primary Key", "Primary Keys", "primary_key", "primary_key", ManyRows, No, No},
    {3, "INDEX", "Index", "Indexes", "index", "indexes", ManyRows, No, No},
    {4, "FK", "Foreign Key", "Foreign Keys", "constraint", "fk_constraints", ManyRows, No, No},
    {5, "COLUMN", "Column", "Column", "column", "columns", 0, No, No},
    {6, "CKT", "Check Constraint", "Check Constraints", "check_constraint", "check_constraints", ManyRows, 15450, No},
    {7, "TABLEV", "Table/View", "Tables/Views", "TableView", "TableViews", 0, 15570, 15585},
    {8, "TABLE", "Table", "Tables", "table", "tables", 0, No, No},
    {9, "VIEW", "View", "Views", "view", "views", 0, No, No},
    {10, "SYSTABLE", "System Table", "System Tables", "system_table", "system_tables", 0, No, No},
    {11, "SYNONYM", "Synonym", "Synonyms", "synonym", "synonyms", 0, No, No},
    {12, "TRIGGER", "Trigger", "Triggers", "trigger", "triggers", ManyRows, 15465, No},
    {13, "PROC", "Procedure/Function", "Procedures/Functions", "procedure", "procedures", 0, 15660, 15675},
    {14, "PCOL", "Procedure Column", "Procedure Columns", nullptr, nullptr, 0, 15885, No},
    {15, "SEQ", "Sequence", "Sequences", "sequence", "sequences", 0, 15735, 15750},
    {16, "DBMSROOT", "DBMS Comparison", "DBMS Comparisons", nullptr, nullptr, 0, No, No},
    {17, "ITEM", "Item", "Items", nullptr, nullptr, 0, No, No},
    {18, "PRIV", "Permission", "Permissions", "permission", "permissions", ManyRows, 15435, No},
    {19, "FKCOL", "Foreign Key Column", "Foreign Key Columns", nullptr, nullptr, 0, No, No},
    {20, "PKCOL", "Primary Key Column", "Primary Key Columns", nullptr, nullptr, 0, No, No},
    {21, "SCHCOL", "Schema Column", "Schema Columns", nullptr, nullptr, 0, No, No},
    {22, "IDXCOL", "Index Column", "Index Columns", nullptr, nullptr, 0, No, No},
};

// These bindings use the row position, not the code or the id. A row inserted in the middle shifts
// every later name to the wrong kind, and also breaks the rule that a row's position equals its
// id.
constinit const OBJECTTYPE& OBJECTTYPE::NONE = s_values[0];
constinit const OBJECTTYPE& OBJECTTYPE::ColDefault = s_values[1];
constinit const OBJECTTYPE& OBJECTTYPE::PK = s_values[2];
constinit const OBJECTTYPE& OBJECTTYPE::Index = s_values[3];
constinit const OBJECTTYPE& OBJECTTYPE::FK = s_values[4];
constinit const OBJECTTYPE& OBJECTTYPE::TableColumn = s_values[5];
constinit const OBJECTTYPE& OBJECTTYPE::TableCheckConstraint = s_values[6];
constinit const OBJECTTYPE& OBJECTTYPE::TABLEVIEW = s_values[7];
constinit const OBJECTTYPE& OBJECTTYPE::TABLE = s_values[8];
constinit const OBJECTTYPE& OBJECTTYPE::VIEW = s_values[9];
constinit const OBJECTTYPE& OBJECTTYPE::SYSTEMTABLE = s_values[10];
constinit const OBJECTTYPE& OBJECTTYPE::SYNONYM = s_values[11];
constinit const OBJECTTYPE& OBJECTTYPE::TRIGGER = s_values[12];
constinit const OBJECTTYPE& OBJECTTYPE::PROCEDURE = s_values[13];
constinit const OBJECTTYPE& OBJECTTYPE::ProcColumn = s_values[14];
constinit const OBJECTTYPE& OBJECTTYPE::SEQUENCE = s_values[15];
constinit const OBJECTTYPE& OBJECTTYPE::DBMSRoot = s_values[16];
constinit const OBJECTTYPE& OBJECTTYPE::Item = s_values[17];
constinit const OBJECTTYPE& OBJECTTYPE::Privilege = s_values[18];
constinit const OBJECTTYPE& OBJECTTYPE::FKColumn = s_values[19];
constinit const OBJECTTYPE& OBJECTTYPE::PKColumn = s_values[20];
constinit const OBJECTTYPE& OBJECTTYPE::SchemaColumn = s_values[21];
constinit const OBJECTTYPE& OBJECTTYPE::IndexColumn = s_values[22];

// Singular and plural tags are stored separately and not derived from each other: FK gives
// "constraint" and "fk_constraints", and PK gives "primary_key" for both. Item has neither, so it
// gives "no_tag" or "no_tags". The result is never null and points to static text, so the caller
// must not free it.
const char* OBJECTTYPE::GetScriptAsXMLTag(bool plural) const {
  if (plural) return m_szTagPlural ? m_szTagPlural : "no_tags";
  return m_szTag ? m_szTag : "no_tag";
}

// Type VIEW holds 9 in its last column, so GetObjectType returns OBJECTTYPE::VIEW. A 0 there, as
// for SYSTEM VIEW or ALIAS, leads to OBJECTTYPE::NONE, so callers must expect table types without
// an object kind. The codes contain spaces where the object kinds' codes do not: "SYSTEM TABLE"
// here is SYSTABLE there.
constinit const TABLETYPE TABLETYPE::s_values[10] = {
    {0, "", "None", "None", No, No, 0},
    {1, "TABLE", "Table", "Tables", 15570, 15585, 8},
    {2, "VIEW", "View", "Views", 15600, 15615, 9},
    {3, "SYSTEM TABLE", "System Table", "System Tables", 15975, 15990, 10},
    {4, "SYSTEM VIEW", "System View", "System Views", 16005, 16020, 0},
    {5, "GLOBAL TEMPORARY", "Global Temporary", "Global Temporaries", No, No, 0},
    {6, "LOCAL TEMPORARY", "Local Temporary", "Local Temporaries", No, No, 0},
    {7, "ALIAS", "Alias", "Aliases", No, No, 0},
    {8, "SYNONYM", "Synonym", "Synonyms", 16035, 16050, 11},
    {9, "OTHER", "Other", "Others", No, No, 0},
};

// Bound by row position as well, so new rows belong at the end unless these indexes and the ids
// are adjusted too.
constinit const TABLETYPE& TABLETYPE::NONE = s_values[0];
constinit const TABLETYPE& TABLETYPE::TABLE = s_values[1];
constinit const TABLETYPE& TABLETYPE::VIEW = s_values[2];
constinit const TABLETYPE& TABLETYPE::SYSTEM_TABLE = s_values[3];
constinit const TABLETYPE& TABLETYPE::SYSTEM_VIEW = s_values[4];
constinit const TABLETYPE& TABLETYPE::GLOBAL_TEMPORARY = s_values[5];
constinit const TABLETYPE& TABLETYPE::LOCAL_TEMPORARY = s_values[6];
constinit const TABLETYPE& TABLETYPE::ALIAS = s_values[7];
constinit const TABLETYPE& TABLETYPE::SYNONYM = s_values[8];
constinit const TABLETYPE& TABLETYPE::OTHER = s_values[9];
