/*
 * Holds the constant tables behind script kinds, constraint placement, drop clauses and the
 * handling of foreign keys and identity columns. SCRIPTAS_TYPE is the centre: the foreign-key and
 * identity tables store its ids as plain numbers, which their accessors look up when asked.
 * Renumbering a script kind therefore means changing those tables too. The names are references
 * bound by position to rows, and all of it is constant-initialised, so no start-up order matters.
 */
#include "tlymcom/vocab/scriptas.h"

namespace {
// Only the address is stored, so the table can be a compile-time constant; the lexer itself is
// reached when GetLexer is called.
constexpr const LEXER* Sql = &LEXER::SQL;
// Marks the absence of a script kind. Zero could not serve, since it is the id of Create; this
// value lies far outside the ids 0 to 27.
constexpr uint32_t NoKind = 0xFFFFFFFFu;
}  // namespace

// Each kind repeats its SQL kind's code, label and suffix so the table reads
// as one; a test checks that they agree.
constinit const SCRIPTAS_TYPE SCRIPTAS_TYPE::m_vScriptAsType[28] = {
    {0, "CRT", "Create", "crt", true, 5, Sql},
    {1, "ADD", "Add", "add", true, 7, Sql},
    {2, "DROP", "Drop", "drop", false, 9, Sql},
    {3, "RENAME", "Rename", "rename", false, 10, Sql},
    {4, "SETPOS", "Set Position", "set_position", false, 11, Sql},
    {5, "MODIFY", "Modify", "modify", false, 12, Sql},
    {6, "DROPDFLT", "Drop Default", "drop_default", false, 14, Sql},
    {7, "SETDFLT", "Set Default", "set_default", false, 15, Sql},
    {8, "DROPNN", "Drop Not Null", "drop_not_null", false, 16, Sql},
    {9, "SETNN", "Set Not Null", "set_not_null", false, 17, Sql},
    {10, "ENABLE", "Enable", "enable", true, 23, Sql},
    {11, "DISABLE", "Disable", "disable", false, 24, Sql},
    {12, "COMPILE", "Compile", "compile", false, 25, Sql},
    {13, "REBUILD", "Rebuild", "rebuild", false, 26, Sql},
    {14, "REORG", "Reorg", "reorg", false, 27, Sql},
    {15, "RECONST", "Reconstruct", "reconst", false, 28, Sql},
    {16, "SETSTATS", "Set Statistics", "setstats", false, 29, Sql},
    {17, "UNUSABLE", "Unusable", "unusable", false, 30, Sql},
    {18, "RESEED", "Reseed Identity", "reseed", false, 32, Sql},
    {19, "RESEEDIF", "Reseed Identity if Necessary", "reseedif", false, 33, Sql},
    {20, "IDENTINF", "Select Identity Info", "info", false, 34, Sql},
    {21, "DELETE", "Delete", "del", false, 35, Sql},
    {22, "TRUNC", "Truncate", "trunc", false, 36, Sql},
    {23, "ADDOPTPK", "Primary Key", "primary key", false, 19, Sql},
    {24, "ADDOPTAK", "Alternate Key", "alternate key", false, 20, Sql},
    {25, "ADDOPTIX", "Index", "index", false, 21, Sql},
    {26, "ADDOPTUX", "Unique Index", "unique index", false, 22, Sql},
    {27, "XML", "XML", "", false, 0, &LEXER::XML},
};
// A script kind's id is not its SQL kind's id: Create is 0 here and 5 there, Rename 3 here and 10
// there. Go through GetSQLType to cross from one to the other.
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Create = s_values[0];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Add = s_values[1];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Drop = s_values[2];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Rename = s_values[3];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::SetPosition = s_values[4];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Modify = s_values[5];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::DropDefault = s_values[6];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::SetDefault = s_values[7];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::DropNotNull = s_values[8];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::SetNotNull = s_values[9];
// Enable is one of three kinds flagged as restoring, with Create and Add. It is the step that
// follows Disable in the foreign-key handling below.
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Enable = s_values[10];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Disable = s_values[11];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Compile = s_values[12];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Rebuild = s_values[13];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Reorg = s_values[14];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Reconstruct = s_values[15];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::SetStats = s_values[16];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Unusable = s_values[17];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::ReseedIdentity = s_values[18];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::ReseedIdentityIfNecessary = s_values[19];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::SelectIdentityInfo = s_values[20];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Delete = s_values[21];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::Truncate = s_values[22];
// These four kinds have suffixes that contain spaces or read as object names, "primary key" for
// instance, unlike the underscored "drop_default".
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::AddPrimaryKey = s_values[23];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::AddAlternateKey = s_values[24];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::AddIndex = s_values[25];
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::AddUniqueIndex = s_values[26];
// Besides being a format of its own, this is the answer the foreign-key and identity accessors
// give when no script kind applies, so receiving it from them does not mean that XML output was
// asked for. It is also the one row with a lexer other than SQL.
constinit const SCRIPTAS_TYPE& SCRIPTAS_TYPE::XML = s_values[27];

// The last column is a bit mask, not the id: Outside has id 3 but mask 4. The non-zero masks are
// separate bits, so several placements can be combined in one value, Inline with Outside giving 5.
// No has mask 0 and cannot be found by testing a bit.
constinit const SCRIPTCONSTRAINT SCRIPTCONSTRAINT::s_values[4] = {
    {0, "NO", "No", 0},
    {1, "INLINE", "Inline", 1},
    {2, "INSIDE", "Inside", 2},
    {3, "OUTSIDE", "Outside", 4},
};
constinit const SCRIPTCONSTRAINT& SCRIPTCONSTRAINT::No = s_values[0];
constinit const SCRIPTCONSTRAINT& SCRIPTCONSTRAINT::Inline = s_values[1];
constinit const SCRIPTCONSTRAINT& SCRIPTCONSTRAINT::Inside = s_values[2];
constinit const SCRIPTCONSTRAINT& SCRIPTCONSTRAINT::Outside = s_values[3];

// These masks start at 2 and overlap those of SCRIPTCONSTRAINT: 4 is Cascade here but Outside
// there. The two sets must not share one mask value.
constinit const TableDropClause TableDropClause::s_values[4] = {
    {0, "TDCNONE", DISPLAY_NOT_SET, 0},
    {1, "RESTRICT", "Restrict", 2},
    {2, "CASCADE", "Cascade", 4},
    {3, "CASCONST", "Cascade Constraints", 8},
};
constinit const TableDropClause& TableDropClause::None = s_values[0];
constinit const TableDropClause& TableDropClause::Restrict = s_values[1];
constinit const TableDropClause& TableDropClause::Cascade = s_values[2];
constinit const TableDropClause& TableDropClause::CascadeConstraints = s_values[3];

// Disable/Enable and Drop/Add: the SCRIPTAS_TYPE ids 11/10 and 2/1.
constinit const FKCONSTRAINT FKCONSTRAINT::s_values[4] = {
    {0, "", "no action", NoKind, NoKind},
    {1, "FKIGNORE", "Ignore", NoKind, NoKind},
    {2, "FKDISIF", "Disable if necessary", 11, 10},
    {3, "FKDROPIF", "Drop if necessary", 2, 1},
};
// None and Ignore both lack script kinds, so HasHandling is false for either; they differ in code
// and label.
constinit const FKCONSTRAINT& FKCONSTRAINT::None = s_values[0];
constinit const FKCONSTRAINT& FKCONSTRAINT::Ignore = s_values[1];
// GetScriptAsType(0) looks up 11 and gives Disable, and GetScriptAsType(1) looks up 10 and gives
// Enable. The pair has to stay in that order, or the keys would be enabled before the data change
// and disabled after it.
constinit const FKCONSTRAINT& FKCONSTRAINT::DisableIfNecessary = s_values[2];
constinit const FKCONSTRAINT& FKCONSTRAINT::DropIfNecessary = s_values[3];

// The last column is a SCRIPTAS_TYPE id: 18 is ReseedIdentity and 19 ReseedIdentityIfNecessary.
// None holds NoKind, so it has no script kind.
constinit const IDENTITYCOL IDENTITYCOL::m_vIdentityCol[3] = {
    {0, "", "None", NoKind},
    {1, "IDCOLRE", "Reseed", 18},
    {2, "IDCOLRIF", "Reseed if necessary", 19},
};
constinit const IDENTITYCOL& IDENTITYCOL::None = s_values[0];
constinit const IDENTITYCOL& IDENTITYCOL::Reseed = s_values[1];
constinit const IDENTITYCOL& IDENTITYCOL::ReseedIfNecessary = s_values[2];

// The labels must be kept in lower case here, because GetLabelLC returns them as they stand
// without converting.
constinit const BREAKFKTYPE BREAKFKTYPE::s_values[2] = {
    {0, "BFKCYCLE", "cycle"},
    {1, "BFKSF", "self-reference"},
};
constinit const BREAKFKTYPE& BREAKFKTYPE::Cycle = s_values[0];
constinit const BREAKFKTYPE& BREAKFKTYPE::SelfReference = s_values[1];
