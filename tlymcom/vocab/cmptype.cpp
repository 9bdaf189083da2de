/*
 * Defines the comparison types as one constant table and binds a public name to each row. The
 * first field of a row equals its index, so the table can be read by id and the names below depend
 * on the row order. The last field is true only for DATA, TEXT and SEQD.
 */
#include "tlymcom/vocab/cmptype.h"

// A table part and its "M" variant (the part within a comparison of many
// objects) have codes of their own, so they keep separate sort settings.
constinit const CMPTYPE CMPTYPE::s_values[27] = {
    {0, "", "", "", false},
    {1, "DATA", "Data", "Data", true},
    {2, "TEXT", "Text", "Text", true},
    {3, "COL", "Column", "Col", false},
    {4, "COLM", "Column", "Col", false},
    {5, "PK", "PK", "PK", false},
    {6, "PKM", "PK", "PK", false},
    {7, "IDX", "Index", "Idx", false},
    {8, "IDXM", "Index", "Idx", false},
    {9, "FK", "FK", "FK", false},
    {10, "FKM", "FK", "FK", false},
    {11, "CKT", "Check Constraint", "ckt", false},
    {12, "CKTM", "Check Constraint", "ckt", false},
    {13, "TRG", "Trigger", "Trg", false},
    {14, "TRGM", "Trigger", "Trg", false},
    {15, "FKOUT", "FK (out)", "FK (out)", false},
    {16, "FKOUTM", "FK (out)", "FK (out)", false},
    {17, "PRIV", "Privilege", "Priv", false},
    {18, "PRIVM", "Privilege", "Priv", false},
    {19, "TABLE", "Tables", "Tables", false},
    {20, "PROCLS", "Procedures", "Procs", false},
    {21, "FOLDER", "Folder", "Folder", false},
    {22, "PCOL", "Column", "Col", false},
    {23, "PCOLM", "Column", "Col", false},
    {24, "SEQD", "Detail", "Detail", true},
    {25, "SEQLS", "Sequences", "Seq", false},
    {26, "DATYP", "Data type", "Data Type", false},
};

// Each name is a reference into the table, so comparing addresses tells types apart. With
// constinit the binding is done at compile time, and other static initialisers can use the names
// at once. A row put in the middle would shift every index after it, leaving the later names on
// the wrong rows without a compile error.
constinit const CMPTYPE& CMPTYPE::NONE = s_values[0];
constinit const CMPTYPE& CMPTYPE::DATA = s_values[1];
constinit const CMPTYPE& CMPTYPE::TEXT = s_values[2];
constinit const CMPTYPE& CMPTYPE::COL = s_values[3];
constinit const CMPTYPE& CMPTYPE::COLM = s_values[4];
constinit const CMPTYPE& CMPTYPE::PK = s_values[5];
constinit const CMPTYPE& CMPTYPE::PKM = s_values[6];
// The name and the stored code differ here: INDEX is found as "IDX", just as FKIn is found as
// "FK".
constinit const CMPTYPE& CMPTYPE::INDEX = s_values[7];
constinit const CMPTYPE& CMPTYPE::INDEXM = s_values[8];
constinit const CMPTYPE& CMPTYPE::FKIn = s_values[9];
constinit const CMPTYPE& CMPTYPE::FKInM = s_values[10];
constinit const CMPTYPE& CMPTYPE::CHECKCONSTRAINT = s_values[11];
constinit const CMPTYPE& CMPTYPE::CHECKCONSTRAINTM = s_values[12];
constinit const CMPTYPE& CMPTYPE::TRIGGER = s_values[13];
constinit const CMPTYPE& CMPTYPE::TRIGGERM = s_values[14];
constinit const CMPTYPE& CMPTYPE::FKOut = s_values[15];
constinit const CMPTYPE& CMPTYPE::FKOutM = s_values[16];
constinit const CMPTYPE& CMPTYPE::PRIV = s_values[17];
constinit const CMPTYPE& CMPTYPE::PRIVM = s_values[18];
constinit const CMPTYPE& CMPTYPE::TABLELS = s_values[19];
constinit const CMPTYPE& CMPTYPE::PROCLS = s_values[20];
constinit const CMPTYPE& CMPTYPE::FOLDER = s_values[21];
// Shows the same captions as COL, so only the id and the code tell the two apart.
constinit const CMPTYPE& CMPTYPE::PCOL = s_values[22];
constinit const CMPTYPE& CMPTYPE::PCOLM = s_values[23];
constinit const CMPTYPE& CMPTYPE::SEQD = s_values[24];
constinit const CMPTYPE& CMPTYPE::SEQLS = s_values[25];
// Index 26 is the last of the 27 rows; adding a type means raising the array size as well.
constinit const CMPTYPE& CMPTYPE::DATATYPE = s_values[26];
