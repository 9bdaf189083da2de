/*
 * Defines the constant tables of node kinds and node activities and binds the public references to
 * their rows by position. Both are initialised at compile time, so they can be used even while
 * other static objects are being constructed.
 */
#include "tlymcom/vocab/nodetype.h"

namespace {
// Flag bits: retrievable, holds children, placeholder, a row of the node table.
constexpr uint32_t Retrieve = 0x1, Folder = 0x2, Info = 0x4, Repository = 0x8;
constexpr uint32_t None = NODETYPE::NoMenu;
}  // namespace

// The flag bits set here are the ones the header tests as plain hexadecimal masks, so both places
// must change together. Workspace, for example, has only Folder: it holds children, but
// AllowRetrieve and IsRepositoryNode are false for it.
constinit const NODETYPE NODETYPE::s_values[9] = {
    {0, "", "None", None, None, 0},
    {1, "CMPRSNRT", "Comparison Root", 748, 749, Retrieve | Folder | Repository},
    {2, "CMPRSNFD", "Comparison Folder", 624, None, Retrieve | Folder | Repository},
    {3, "BOOKMARK", "Bookmark", 624, None, Repository},
    {4, "RS", "Resultset", 624, 57601, Retrieve | Repository},
    {5, "DUMMY", "", None, None, Info},
    {6, "BUSY", "", None, None, Info},
    {7, "SENT", "Sentinel", None, None, 0},
    {8, "WORKSPACE", "Workspace", 746, None, Folder},
};

constinit const NODETYPE& NODETYPE::NONE = s_values[0];
constinit const NODETYPE& NODETYPE::COMPARISON_ROOT = s_values[1];
constinit const NODETYPE& NODETYPE::COMPARISON_FOLDER = s_values[2];
constinit const NODETYPE& NODETYPE::BOOKMARK = s_values[3];
constinit const NODETYPE& NODETYPE::RESULTSET = s_values[4];
constinit const NODETYPE& NODETYPE::DUMMY = s_values[5];
constinit const NODETYPE& NODETYPE::Busy = s_values[6];
constinit const NODETYPE& NODETYPE::Sentinel = s_values[7];
constinit const NODETYPE& NODETYPE::WORKSPACE = s_values[8];

// Row 0 must stay the idle state, because IsActive treats every id other than that of NONE as
// busy.
constinit const NODEACTIVETYPE NODEACTIVETYPE::s_values[6] = {
    {0, ""}, {1, "closing"}, {2, "connecting"}, {3, "loading"}, {4, "retrieving items"}, {5, "refreshing"},
};

constinit const NODEACTIVETYPE& NODEACTIVETYPE::NONE = s_values[0];
constinit const NODEACTIVETYPE& NODEACTIVETYPE::Closing = s_values[1];
constinit const NODEACTIVETYPE& NODEACTIVETYPE::Connecting = s_values[2];
constinit const NODEACTIVETYPE& NODEACTIVETYPE::LOADING = s_values[3];
constinit const NODEACTIVETYPE& NODEACTIVETYPE::Retrieving = s_values[4];
constinit const NODEACTIVETYPE& NODEACTIVETYPE::Refreshing = s_values[5];
