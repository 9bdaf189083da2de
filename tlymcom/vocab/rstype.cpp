/*
 * Holds two fixed tables, the kinds of result set a node can have and the catalogue result sets,
 * and works out the icon of a node kind. Each named constant is a reference to a table row picked
 * by position, so callers share the rows themselves. Everything is constant-initialised, so the
 * names can be used from static initialisers elsewhere. GetImageInfo turns a row's flags and
 * object kind id into an image, asking OBJECTTYPE when the kind stands for schema objects.
 */
#include "tlymcom/vocab/rstype.h"

namespace {
constexpr uint32_t kNoImage = OBJECTTYPE::NoImage;
// These bits must agree with the literals 0x1 and 0x2 that IsObject and IsObjectPattern test in
// the header. No row sets both, and NONE, QUERY, SHARED and FOLDER set neither.
constexpr uint32_t Object = 0x1, Pattern = 0x2;
// Ids of the object kinds the result-set kinds refer to.
constexpr uint32_t ObjNone = 0, ObjTableView = 7, ObjProcedure = 13, ObjSequence = 15;
// Images drawn for a list kind over its object kind's small image, and for folders.
constexpr uint32_t ListImage = 15765, FolderImage = 15540;
}  // namespace

// Each id equals the row's position, and the references below pick rows by position, so a row
// inserted in the middle would shift the names after it. A list kind and its single-object kind
// share an object kind id: TABLELS and TBLVIEW both hold 7.
constinit const RSTYPE RSTYPE::s_values[10] = {
    {0, "NONE", "None", 0, kNoImage, kNoImage, ObjNone, nullptr},
    {1, "TABLELS", "Tables/Views", Pattern, 15570, 15585, ObjTableView, "CMPTS"},
    {2, "PROCLS", "Procedures", Pattern, 15660, 15675, ObjProcedure, "CMPPROCS"},
    {3, "SEQLS", "Sequnces", Pattern, 15735, 15750, ObjSequence, "CMPSEQS"},
    {4, "TBLVIEW", "Table/View", Object, kNoImage, kNoImage, ObjTableView, "CMPTABLE"},
    {5, "PROC", "Procedure", Object, kNoImage, kNoImage, ObjProcedure, "CMPPROC"},
    {6, "SEQ", "Sequence", Object, kNoImage, kNoImage, ObjSequence, "CMPSEQ"},
    {7, "QUERY", "Query", 0, 15630, 15645, ObjNone, "CMPQUERY"},
    {8, "SHARED", "Shared", 0, kNoImage, kNoImage, ObjNone, nullptr},
    {9, "FOLDER", "Folder", 0, kNoImage, kNoImage, ObjNone, nullptr},
};

constinit const RSTYPE& RSTYPE::NONE = s_values[0];
constinit const RSTYPE& RSTYPE::TABLELS = s_values[1];
constinit const RSTYPE& RSTYPE::PROCLS = s_values[2];
constinit const RSTYPE& RSTYPE::SEQLS = s_values[3];
constinit const RSTYPE& RSTYPE::TBLVIEW = s_values[4];
constinit const RSTYPE& RSTYPE::PROC = s_values[5];
constinit const RSTYPE& RSTYPE::SEQ = s_values[6];
constinit const RSTYPE& RSTYPE::QUERY = s_values[7];
constinit const RSTYPE& RSTYPE::SHARED = s_values[8];
constinit const RSTYPE& RSTYPE::FOLDER = s_values[9];

// Overwrites info whatever the outcome; the result is false when the image id left there is
// ImageInfo::None. QUERY, for example, takes the last branch and gets 15630 from its own row.
bool RSTYPE::GetImageInfo(ImageInfo& info) const {
  info.clear();
  if (IsObjectPattern()) {
    // The list kinds' own images, such as 15570 for TABLELS, are not used here; they are reached
    // through GetImageID.
    info.setNormSmall(ListImage, GetObjectType().GetImageID(true));
  } else if (IsObject()) {
    info.set(GetObjectType().GetImageID(false), 0);
  } else if (Is(FOLDER)) {
    // FOLDER's row holds kNoImage, so without this branch it would fall through to the last one
    // and take that value.
    info.set(FolderImage, 0);
  } else {
    info.set(m_nImage, 0);
  }
  return info.getImageID() != ImageInfo::None;
}

// Function ids below 100 are ODBC's own; 1651 to 1654 number the catalogue
// sets read from SQL text kept in the repository.
constinit const SQLRSTYPE SQLRSTYPE::s_values[23] = {
    {0, "None", NoFunction, false},
    {1, "::SQLGetTypeInfo", 47, true},
    {2, "::SQLTables", 54, true},
    {3, "::SQLPrimaryKeys", 65, true},
    {4, "::SQLForeignKeys", 60, true},
    {5, "::SQLForeignKeys", 60, true},
    {6, "::SQLStatistics", 53, true},
    {7, "::SQLTablePrivileges", 70, true},
    {8, "Table Check Constraints", 1651, false},
    {9, "Table Triggers", 1652, false},
    {10, "::SQLProcedures", 67, true},
    {11, "Procedure Text", 1653, false},
    {12, "::SQLProcedureColumns", 66, true},
    {13, "Sequence Detail", 1654, false},
    {14, "Sequences", 1654, false},
    {15, "PK Info", NoFunction, false},
    {16, "FK Info", NoFunction, false},
    {17, "Index Info", NoFunction, false},
    {18, "Folder", NoFunction, false},
    {19, "Identity Type", NoFunction, false},
    {20, "Table Columns", NoFunction, false},
    {21, "Table Data", NoFunction, false},
    {22, "Driver Info", NoFunction, false},
};

constinit const SQLRSTYPE& SQLRSTYPE::None = s_values[0];
constinit const SQLRSTYPE& SQLRSTYPE::SQLGetTypeInfo = s_values[1];
constinit const SQLRSTYPE& SQLRSTYPE::SQLTables = s_values[2];
constinit const SQLRSTYPE& SQLRSTYPE::SQLPrimaryKeys = s_values[3];
// Both foreign-key sets carry function id 60, as SQLSequenceDetail and SQLSequences both carry
// 1654. Only the id tells such pairs apart, so code that chooses by GetFunctionID alone would
// merge them.
constinit const SQLRSTYPE& SQLRSTYPE::SQLForeignKeysIn = s_values[4];
constinit const SQLRSTYPE& SQLRSTYPE::SQLForeignKeysOut = s_values[5];
constinit const SQLRSTYPE& SQLRSTYPE::SQLStatistics = s_values[6];
constinit const SQLRSTYPE& SQLRSTYPE::SQLTableprivileges = s_values[7];
constinit const SQLRSTYPE& SQLRSTYPE::SQLTableCheckConstraints = s_values[8];
constinit const SQLRSTYPE& SQLRSTYPE::SQLTableTriggers = s_values[9];
constinit const SQLRSTYPE& SQLRSTYPE::SQLProcedures = s_values[10];
constinit const SQLRSTYPE& SQLRSTYPE::SQLProcedureText = s_values[11];
constinit const SQLRSTYPE& SQLRSTYPE::SQLProcedureColumns = s_values[12];
constinit const SQLRSTYPE& SQLRSTYPE::SQLSequenceDetail = s_values[13];
constinit const SQLRSTYPE& SQLRSTYPE::SQLSequences = s_values[14];
constinit const SQLRSTYPE& SQLRSTYPE::PKInfo = s_values[15];
constinit const SQLRSTYPE& SQLRSTYPE::FKInfo = s_values[16];
constinit const SQLRSTYPE& SQLRSTYPE::IndexInfo = s_values[17];
constinit const SQLRSTYPE& SQLRSTYPE::Folder = s_values[18];
constinit const SQLRSTYPE& SQLRSTYPE::IdentityType = s_values[19];
constinit const SQLRSTYPE& SQLRSTYPE::TableColumns = s_values[20];
constinit const SQLRSTYPE& SQLRSTYPE::TableData = s_values[21];
constinit const SQLRSTYPE& SQLRSTYPE::DriverInfo = s_values[22];
