/*
 * Defines the status values as two constant tables whose ids form one sequence, 0 to 21 and then
 * 22 to 29. The named references are bound to rows by position, and the rows carry the id, the
 * label and, in the first table, the flag word. Equality compares ids alone, across both classes,
 * so an id used twice would make two different states count as the same one.
 */
#include "tlymcom/vocab/workstatus.h"

// Flag words: 1 transient (dropped before the next push or pop), 2 marquee.
constinit const BASE_STATUS BASE_STATUS::s_values[22] = {
    {0, "", 1},
    {1, "Working", 3},
    {2, "Connecting", 2},
    {3, "Error", 1},
    {4, "Cancel failed", 1},
    {5, "Reading", 0},
    {6, "Executing", 2},
    {7, "Retrieving", 0},
    {8, "Canceling", 0},
    {9, "Execution canceled", 1},
    {10, "Retrieve canceled", 1},
    {11, "Comparing", 0},
    {12, "Retrieving and comparing", 0},
    {13, "Synchronizing inline", 0},
    {14, "Initializing", 0},
    {15, "Stopping", 0},
    {16, "Stopped", 0},
    {17, "Canceled", 0},
    {18, "Filtering", 0},
    {19, "Sorting", 0},
    {20, "Saving as", 0},
    {21, "Scripting as XML", 0},
};

constinit const BASE_STATUS& BASE_STATUS::None = s_values[0];
// Flag word 3 is 1 + 2, so this state is both transient and marquee, while CONNECTING, with 2, is
// marquee only.
constinit const BASE_STATUS& BASE_STATUS::BUSY = s_values[1];
constinit const BASE_STATUS& BASE_STATUS::CONNECTING = s_values[2];
constinit const BASE_STATUS& BASE_STATUS::ERR = s_values[3];
constinit const BASE_STATUS& BASE_STATUS::CANCEL_FAILED = s_values[4];
constinit const BASE_STATUS& BASE_STATUS::Reading = s_values[5];
constinit const BASE_STATUS& BASE_STATUS::EXECUTING = s_values[6];
constinit const BASE_STATUS& BASE_STATUS::FETCHING = s_values[7];
constinit const BASE_STATUS& BASE_STATUS::CANCELING_EXECUTION = s_values[8];
constinit const BASE_STATUS& BASE_STATUS::EXECUTION_CANCELED = s_values[9];
constinit const BASE_STATUS& BASE_STATUS::FETCH_CANCELED = s_values[10];
constinit const BASE_STATUS& BASE_STATUS::COMPARING = s_values[11];
constinit const BASE_STATUS& BASE_STATUS::COMPARING_INLINE = s_values[12];
constinit const BASE_STATUS& BASE_STATUS::SYNCHRONIZING_INLINE = s_values[13];
constinit const BASE_STATUS& BASE_STATUS::Initializing = s_values[14];
constinit const BASE_STATUS& BASE_STATUS::STOPPING = s_values[15];
constinit const BASE_STATUS& BASE_STATUS::STOPPED = s_values[16];
constinit const BASE_STATUS& BASE_STATUS::Canceled = s_values[17];
constinit const BASE_STATUS& BASE_STATUS::FILTERING = s_values[18];
constinit const BASE_STATUS& BASE_STATUS::SORTING = s_values[19];
constinit const BASE_STATUS& BASE_STATUS::SAVING_AS = s_values[20];
constinit const BASE_STATUS& BASE_STATUS::SCRIPT_AS_XML = s_values[21];

// The row index is the id minus 22, so id 26 sits in s_values[4]. The last id, 29, is one below
// Count (30); a status added to either table needs Count raised, and a row appended to the first
// table also moves these ids up. The constructor passes flag word 0, so none of these states is
// transient or marquee.
constinit const CMP_STATUS CMP_STATUS::s_values[8] = {
    {22, "Counting unique differecnes"},
    {23, "Generate sync script is running"},
    {24, "Generating sync script inline"},
    {25, "Generate sync script task starting"},
    {26, "Comparing column(s)"},
    {27, "Saving"},
    {28, "Synchronizing"},
    {29, "Synchronize task starting"},
};

constinit const CMP_STATUS& CMP_STATUS::CountingUniqueDif = s_values[0];
constinit const CMP_STATUS& CMP_STATUS::GeneratingSyncScript = s_values[1];
constinit const CMP_STATUS& CMP_STATUS::GeneratingSyncScriptInline = s_values[2];
constinit const CMP_STATUS& CMP_STATUS::GENSYNCSCRIPT_STARTING = s_values[3];
constinit const CMP_STATUS& CMP_STATUS::RECOMPARING_COL = s_values[4];
constinit const CMP_STATUS& CMP_STATUS::SAVING = s_values[5];
constinit const CMP_STATUS& CMP_STATUS::SYNCHRONIZING = s_values[6];
constinit const CMP_STATUS& CMP_STATUS::SYNCHRONIZE_STARTING = s_values[7];
