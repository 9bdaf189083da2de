#include "tlymcom/vocab/sqltype.h"

namespace {
constexpr uint32_t Sel = 0x1, Inc = 0x2;
}  // namespace

// Pairs such as Create and Create2 share label and suffix: a DBMS may keep two
// statements of one kind.
constinit const SQLTYPE SQLTYPE::s_values[37] = {
    {0, "", "None", "", 0},
    {1, "RS", "ResultSet", "", Sel},
    {2, "ADDINFO", "Additional Info", "", Sel},
    {3, "IDENTYPE", "Identity Type", "", Sel},
    {4, "DEF", "Definition", "def", Inc},
    {5, "CRT", "Create", "crt", Inc},
    {6, "CRT2", "Create", "crt", Inc},
    {7, "ADD", "Add", "add", Inc},
    {8, "ADD2", "Add", "add", Inc},
    {9, "DROP", "Drop", "drop", Inc},
    {10, "RENAME", "Rename", "rename", Inc},
    {11, "SETPOS", "Set Position", "set_position", Inc},
    {12, "MODIFY", "Modify", "modify", Inc},
    {13, "MODIFY2", "Modify", "modify", Inc},
    {14, "DROPDFLT", "Drop Default", "drop_default", Inc},
    {15, "SETDFLT", "Set Default", "set_default", Inc},
    {16, "DROPNN", "Drop Not Null", "drop_not_null", Inc},
    {17, "SETNN", "Set Not Null", "set_not_null", Inc},
    {18, "ADDOPT", "Add with Option", "Add with option", 0},
    {19, "ADDOPTPK", "Primary Key", "primary key", Inc},
    {20, "ADDOPTAK", "Alternate Key", "alternate key", Inc},
    {21, "ADDOPTIX", "Index", "index", Inc},
    {22, "ADDOPTUX", "Unique Index", "unique index", Inc},
    {23, "ENABLE", "Enable", "enable", Inc},
    {24, "DISABLE", "Disable", "disable", Inc},
    {25, "COMPILE", "Compile", "compile", Inc},
    {26, "REBUILD", "Rebuild", "rebuild", Inc},
    {27, "REORG", "Reorg", "reorg", Inc},
    {28, "RECONST", "Reconstruct", "reconst", Inc},
    {29, "SETSTATS", "Set Statistics", "setstats", Inc},
    {30, "UNUSABLE", "Unusable", "unusable", Inc},
    {31, "MAKE", "Make", "make", 0},
    {32, "RESEED", "Reseed Identity", "reseed", Inc},
    {33, "RESEEDIF", "Reseed Identity if Necessary", "reseedif", Inc},
    {34, "IDENTINF", "Select Identity Info", "info", Sel | Inc},
    {35, "DELETE", "Delete", "del", 0},
    {36, "TRUNC", "Truncate", "trunc", 0},
};

constinit const SQLTYPE& SQLTYPE::None = s_values[0];
constinit const SQLTYPE& SQLTYPE::RS = s_values[1];
constinit const SQLTYPE& SQLTYPE::AdditionalInfo = s_values[2];
constinit const SQLTYPE& SQLTYPE::IdentityType = s_values[3];
constinit const SQLTYPE& SQLTYPE::Def = s_values[4];
constinit const SQLTYPE& SQLTYPE::Create = s_values[5];
constinit const SQLTYPE& SQLTYPE::Create2 = s_values[6];
constinit const SQLTYPE& SQLTYPE::Add = s_values[7];
constinit const SQLTYPE& SQLTYPE::Add2 = s_values[8];
constinit const SQLTYPE& SQLTYPE::Drop = s_values[9];
constinit const SQLTYPE& SQLTYPE::Rename = s_values[10];
constinit const SQLTYPE& SQLTYPE::SetPosition = s_values[11];
constinit const SQLTYPE& SQLTYPE::Modify = s_values[12];
constinit const SQLTYPE& SQLTYPE::Modify2 = s_values[13];
constinit const SQLTYPE& SQLTYPE::DropDefault = s_values[14];
constinit const SQLTYPE& SQLTYPE::SetDefault = s_values[15];
constinit const SQLTYPE& SQLTYPE::DropNotNull = s_values[16];
constinit const SQLTYPE& SQLTYPE::SetNotNull = s_values[17];
constinit const SQLTYPE& SQLTYPE::AddOpt = s_values[18];
constinit const SQLTYPE& SQLTYPE::AddOptPrimaryKey = s_values[19];
constinit const SQLTYPE& SQLTYPE::AddOptAlternateKey = s_values[20];
constinit const SQLTYPE& SQLTYPE::AddOptIndex = s_values[21];
constinit const SQLTYPE& SQLTYPE::AddOptUniqueIndex = s_values[22];
constinit const SQLTYPE& SQLTYPE::Enable = s_values[23];
constinit const SQLTYPE& SQLTYPE::Disable = s_values[24];
constinit const SQLTYPE& SQLTYPE::Compile = s_values[25];
constinit const SQLTYPE& SQLTYPE::Rebuild = s_values[26];
constinit const SQLTYPE& SQLTYPE::Reorg = s_values[27];
constinit const SQLTYPE& SQLTYPE::Reconstruct = s_values[28];
constinit const SQLTYPE& SQLTYPE::SetStats = s_values[29];
constinit const SQLTYPE& SQLTYPE::Unusable = s_values[30];
constinit const SQLTYPE& SQLTYPE::Make = s_values[31];
constinit const SQLTYPE& SQLTYPE::ReseedIdentity = s_values[32];
constinit const SQLTYPE& SQLTYPE::ReseedIdentityIfNecessary = s_values[33];
constinit const SQLTYPE& SQLTYPE::SelectIdentityInfo = s_values[34];
constinit const SQLTYPE& SQLTYPE::Delete = s_values[35];
constinit const SQLTYPE& SQLTYPE::Truncate = s_values[36];
