/*
 * Defines the fixed option groups and the table of dialog pages. Both are constant-initialised, so
 * static objects elsewhere can use them during start-up. A group ties an ID and a short code to
 * the section that holds its values, while a page is an entry of one table reached through named
 * references.
 */
#include "tlymcom/options/optiongroup.h"

constinit const OPTIONGROUP OPTIONGROUP::None(0, "", "None");
constinit const OPTIONGROUP OPTIONGROUP::Environment(1, "ENV", "Environment");
constinit const OPTIONGROUP OPTIONGROUP::Prompt(2, "PROMPT", "Prompt");
constinit const OPTIONGROUP_DiffApp OPTIONGROUP::DiffApp0(3, "DIFFAPP0", "DiffApp0", "Diff App", "Ctrl+K, Ctrl+E");
constinit const OPTIONGROUP_DiffApp OPTIONGROUP::DiffApp1(4, "DIFFAPP1", "DiffApp1", "Diff App 2", "Ctrl+K, Shift+E");
constinit const OPTIONGROUP_DiffApp OPTIONGROUP::DiffApp2(5, "DIFFAPP2", "DiffApp2", "Diff App 3",
                                                          "Ctrl+K, Ctrl+Shift+E");
// The code and the section are separate texts: DISPLYHATCH identifies this group, while its values
// lie under Display\HatchStyle.
constinit const OPTIONGROUP OPTIONGROUP::Display(6, "DISPLYHATCH", "Display\\HatchStyle");
constinit const OPTIONGROUP OPTIONGROUP::DisplayObjNameSchem(7, "SCHEMDSP", "Display\\Name\\CmpObjSchem");
constinit const OPTIONGROUP OPTIONGROUP::DisplayMisc(8, "DISPMISC", "Display\\Misc");
constinit const OPTIONGROUP OPTIONGROUP::SaveAsHTML(9, "SAHTML", "SaveAsHTML");
constinit const OPTIONGROUP OPTIONGROUP::SaveAsHTMLDetail(10, "SAHTMLDT", "SaveAsHTML\\Detail");

// Returns the slots in order, so index 0 is DiffApp0, whose group ID is 3.
std::vector<const OPTIONGROUP_DiffApp*> OPTIONGROUP_DiffApp::GetValues() {
  return {&OPTIONGROUP::DiffApp0, &OPTIONGROUP::DiffApp1, &OPTIONGROUP::DiffApp2};
}

// Entries stand in ID order, and the references below pick them by position: s_values[3] is the
// page with ID 3. Inserting an entry means moving those indexes too.
constinit const OPTIONID OPTIONID::s_values[7] = {
    {0, "", "Null"},
    {1, "ENVGEN", "EnvGeneral"},
    {2, "ENVPROMPT", "EnvPrompt"},
    {3, "EXTDIFFA", "External Diff Apps"},
    {4, "DISPGEN", "DisplayGeneral"},
    {5, "DISPCOUNTER", "DisplayCounter"},
    {6, "SAHTML", "SaveAsHTML"},
};
constinit const OPTIONID& OPTIONID::None = s_values[0];
constinit const OPTIONID& OPTIONID::EnvGeneral = s_values[1];
constinit const OPTIONID& OPTIONID::EnvPrompt = s_values[2];
constinit const OPTIONID& OPTIONID::ExternDiffApps = s_values[3];
constinit const OPTIONID& OPTIONID::DisplayGeneral = s_values[4];
constinit const OPTIONID& OPTIONID::DisplayCounter = s_values[5];
constinit const OPTIONID& OPTIONID::SaveAsHTML = s_values[6];
