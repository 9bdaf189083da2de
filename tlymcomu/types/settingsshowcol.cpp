#include "tlymcomu/types/settingsshowcol.h"

constinit const SETTINGSSHOWCOL SETTINGSSHOWCOL::m_vSettingsshowcol[10] = {
    {0, "ShowColMatch", false},     {1, "ShowDataType", true},        {2, "ShowSQLDataType", true},
    {3, "ShowColumnSize", false},   {4, "ShowDecimalDigits", false},  {5, "ShowDescUnsigned", false},
    {6, "ShowColID", true},         {7, "ShowColCmp", false},         {8, "ShowColUpd", false},
    {9, "ShowCountUniqueDif", true},
};
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::Match = s_values[0];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::data_type = s_values[1];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::sql_data_type = s_values[2];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::column_size = s_values[3];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::decimal_digits = s_values[4];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::desc_unsigned = s_values[5];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::col_id = s_values[6];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::Comparison = s_values[7];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::Update = s_values[8];
constinit const SETTINGSSHOWCOL& SETTINGSSHOWCOL::CountUniqueDif = s_values[9];
