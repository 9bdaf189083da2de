/*
 * Defines the fixed toolbar types as constant-initialised objects, one plain entry and a table for
 * comparison windows, and binds the public named references to them. The objects are ready before
 * any dynamic initialiser runs, so other static objects may use them. Is and IsNot compare ids
 * alone, so the two None entries, both with id 0, count as equal.
 */
#include "tlymmn/kind/toolbartype.h"

// The codes are the repository's toolbar codes.

constinit const TOOLBARTYPE_ANC TOOLBARTYPE_ANC::s_none{0, ""};
constinit const TOOLBARTYPE_ANC& TOOLBARTYPE_ANC::None = s_none;

// The position in the table equals the id, and the references below pick their entries by
// position. CmpProc, for example, is s_values[5] with id 5. A row inserted in the middle would
// shift every reference after it.
constinit const TOOLBARTYPE_CMP TOOLBARTYPE_CMP::s_values[14] = {
    {0, ""},
    {1, "TBCDBMS"},
    {2, "TBCFLDR"},
    {3, "TBCTBLE"},
    {4, "TBCQUERY"},
    {5, "TBCPROC"},
    {6, "TBCSEQ"},
    {7, "TBCTBLI"},
    {8, "TBCTFKOU"},
    {9, "TBCTPIV"},
    {10, "TBCPROCI"},
    {11, "TBCPITMI"},
    {12, "TBCSCPT0"},
    {13, "TBCSCPT1"},
};

constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::None = s_values[0];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpDBMSRoot = s_values[1];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpFolder = s_values[2];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTable = s_values[3];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpQuery = s_values[4];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpProc = s_values[5];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpSeq = s_values[6];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTableInterface = s_values[7];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTableFKOut = s_values[8];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTablePriv = s_values[9];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpProcInterface = s_values[10];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpItemsInterface = s_values[11];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpScripts0 = s_values[12];
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpScripts1 = s_values[13];
