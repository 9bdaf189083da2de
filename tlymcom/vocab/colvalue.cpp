/*
 * Holds the constant tables behind four small vocabularies on the treatment of column values, and
 * binds each public name to its row. Within a table the id equals the row's position, and the
 * names are bound by position too, so a new row belongs at the end.
 */
#include "tlymcom/vocab/colvalue.h"

// constinit makes the build fail if a row needed run-time initialisation, so static initialisers
// elsewhere can already use these values.
constinit const NILLISNULL NILLISNULL::s_values[4] = {
    {0, "NINYES", "Yes"},
    {1, "NINNO", "No"},
    {2, "NINCS", "Comparison Setting"},
    {3, "NINUS", "Updates Setting"},
};
constinit const NILLISNULL& NILLISNULL::Yes = s_values[0];
constinit const NILLISNULL& NILLISNULL::No = s_values[1];
constinit const NILLISNULL& NILLISNULL::ComparisonSetting = s_values[2];
constinit const NILLISNULL& NILLISNULL::UpdatesSetting = s_values[3];

// Ids are not interchangeable between the vocabularies: 2 is the comparison setting in NILLISNULL
// but Fixed Char here, which moves the comparison setting to 3.
constinit const RTRIMSPACE RTRIMSPACE::s_values[6] = {
    {0, "RTSYES", "Yes"},
    {1, "RTSNO", "No"},
    {2, "RTCHAR", "Fixed Char"},
    {3, "RTSCS", "Comparison Setting"},
    {4, "RTSUS", "Updates Setting"},
    {5, "RTSWCL", "Where Clause Columns"},
};
constinit const RTRIMSPACE& RTRIMSPACE::Yes = s_values[0];
constinit const RTRIMSPACE& RTRIMSPACE::No = s_values[1];
constinit const RTRIMSPACE& RTRIMSPACE::FixedChar = s_values[2];
constinit const RTRIMSPACE& RTRIMSPACE::ComparisonSetting = s_values[3];
constinit const RTRIMSPACE& RTRIMSPACE::UpdatesSetting = s_values[4];
constinit const RTRIMSPACE& RTRIMSPACE::WhereClauseColumns = s_values[5];

constinit const ZEROISNULL ZEROISNULL::s_values[4] = {
    {0, "ZINYES", "Yes"},
    {1, "ZINNO", "No"},
    {2, "ZINCS", "Comparison Setting"},
    {3, "ZINUS", "Updates Setting"},
};
constinit const ZEROISNULL& ZEROISNULL::Yes = s_values[0];
constinit const ZEROISNULL& ZEROISNULL::No = s_values[1];
constinit const ZEROISNULL& ZEROISNULL::ComparisonSetting = s_values[2];
constinit const ZEROISNULL& ZEROISNULL::UpdatesSetting = s_values[3];

constinit const RTRIM RTRIM::s_values[3] = {
    {0, "", "Not set"},
    {1, "RTRIMCOL", "Per Col"},
    {2, "RTRIMALL", "All"},
};
constinit const RTRIM& RTRIM::None = s_values[0];
// GetDflt returns this row, so the default is id 1 and not id 0.
constinit const RTRIM& RTRIM::PerColumn = s_values[1];
constinit const RTRIM& RTRIM::All = s_values[2];
