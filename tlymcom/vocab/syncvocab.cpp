/*
 * Defines the fixed value tables behind the synchronisation settings and binds a named reference
 * to each row. The references pick rows by position, so moving a row changes what a name means
 * without a compile error. As everything is constinit, the values are ready before any dynamic
 * initialisation in the program runs.
 */
#include "tlymcom/vocab/syncvocab.h"

// Precedence orders the passes: insert/update first, then deletes.
constinit const SYNCDATAOP SYNCDATAOP::m_vOp[4] = {
    {0, "", "None", 10},
    {1, "SDOPD", "delete", 1},
    {2, "SDOPDIU", "all", 2},
    {3, "SDOPIU", "insert/update", 0},
};
// s_values is another name for m_vOp here, so both reach the same rows. Precedence 10 puts None
// behind the three real passes.
constinit const SYNCDATAOP& SYNCDATAOP::None = s_values[0];
constinit const SYNCDATAOP& SYNCDATAOP::Del = s_values[1];
constinit const SYNCDATAOP& SYNCDATAOP::All = s_values[2];
constinit const SYNCDATAOP& SYNCDATAOP::InsUpd = s_values[3];

// SYNCITEM_DATA uses these ids to index its switches and queues, so the order delete, insert,
// update is fixed. The last column says whether a where-clause key is required; inserts need none.
constinit const SYNCITEM_UPDTYPE SYNCITEM_UPDTYPE::m_vSyncItemUpdType[3] = {
    {0, "SIUTDEL", "Delete", "Deletes", "Deletes", "Deleted", true},
    {1, "SIUTINS", "Insert", "Inserts", "Inserts", "Inserted", false},
    {2, "SIUTUPD", "Update", "Updates", "Updates", "Updated", true},
};
constinit const SYNCITEM_UPDTYPE& SYNCITEM_UPDTYPE::Del = s_values[0];
constinit const SYNCITEM_UPDTYPE& SYNCITEM_UPDTYPE::Ins = s_values[1];
constinit const SYNCITEM_UPDTYPE& SYNCITEM_UPDTYPE::Upd = s_values[2];

// The ids index m_aScriptID in SYNCITEM_DATA: 0 for the pre script, 1 for the post script.
constinit const SYNCITEM_SCRIPTTYPE SYNCITEM_SCRIPTTYPE::m_vSIScriptType[2] = {
    {0, "SISTPRE", "Pre Script"},
    {1, "SISTPOST", "Post Script"},
};
constinit const SYNCITEM_SCRIPTTYPE& SYNCITEM_SCRIPTTYPE::Pre = s_values[0];
constinit const SYNCITEM_SCRIPTTYPE& SYNCITEM_SCRIPTTYPE::Post = s_values[1];

constinit const UPDATESTYPE UPDATESTYPE::s_values[2] = {
    {0, "USPEND", "Updates", "Save Updates As"},
    {1, "USSYNC", "Sync Script", "Generate Sync Script"},
};
constinit const UPDATESTYPE& UPDATESTYPE::Pending = s_values[0];
constinit const UPDATESTYPE& UPDATESTYPE::SyncScript = s_values[1];

// The three flags stand for delete, insert and update, in SYNCITEM_UPDTYPE id order. Applying
// Ins/Del to a record with all kinds on leaves deletes and inserts.
constinit const UPDATES_MASK UPDATES_MASK::m_vUpdMask[6] = {
    {0, "", "Default", false, true, false},
    {1, "IUMNONE", "None", false, false, false},
    {2, "IUMIUD", "All", true, true, true},
    {3, "IUMI", "Insert", false, true, false},
    {4, "IUMID", "Ins/Del", true, true, false},
    {5, "IUMIU", "Ins/Upd", false, true, true},
};
constinit const UPDATES_MASK& UPDATES_MASK::Default = s_values[0];
constinit const UPDATES_MASK& UPDATES_MASK::None = s_values[1];
constinit const UPDATES_MASK& UPDATES_MASK::All = s_values[2];
constinit const UPDATES_MASK& UPDATES_MASK::Insert = s_values[3];
constinit const UPDATES_MASK& UPDATES_MASK::InsDel = s_values[4];
constinit const UPDATES_MASK& UPDATES_MASK::InsUpd = s_values[5];

// SYNCITEM_DATA::IsValid refuses row 0 while deletes or updates are switched on.
constinit const UPD_WCL_KEY UPD_WCL_KEY::s_values[4] = {
    {0, "", "None"},
    {1, "CMPKEY", "Comparison Key"},
    {2, "PK", "Primary Key/AK"},
    {3, "PKIFA", "PK/AK if available"},
};
constinit const UPD_WCL_KEY& UPD_WCL_KEY::NONE = s_values[0];
constinit const UPD_WCL_KEY& UPD_WCL_KEY::CMPKEY = s_values[1];
constinit const UPD_WCL_KEY& UPD_WCL_KEY::PK = s_values[2];
constinit const UPD_WCL_KEY& UPD_WCL_KEY::PKIFAVAIL = s_values[3];

// Row 0 is also what SYNCITEM_DATA::AdjustForOp sets for a delete or insert/update pass.
constinit const EXISTING_ROWS EXISTING_ROWS::s_values[3] = {
    {0, "", DISPLAY_NO_ACTION},
    {1, "ERDEL", "Delete"},
    {2, "ERTRUNC", "Truncate"},
};
constinit const EXISTING_ROWS& EXISTING_ROWS::None = s_values[0];
constinit const EXISTING_ROWS& EXISTING_ROWS::Delete = s_values[1];
constinit const EXISTING_ROWS& EXISTING_ROWS::Truncate = s_values[2];

// No row here stands for "not set"; the lookups in the class pass No as their fallback.
constinit const INSERTNULLS INSERTNULLS::s_values[3] = {
    {0, "INULLYES", "Yes"},
    {1, "INULLNO", "No"},
    {2, "INULLIF", "If column has a default"},
};
constinit const INSERTNULLS& INSERTNULLS::Yes = s_values[0];
constinit const INSERTNULLS& INSERTNULLS::No = s_values[1];
constinit const INSERTNULLS& INSERTNULLS::IfHasDefault = s_values[2];
