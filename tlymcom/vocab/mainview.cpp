/*
 * Holds the table of pages a comparison window can show and the prompt texts of their commands.
 * The public references are bound to table rows by position, while GetMainViewPrompt works from
 * the command id alone and does not read the table. The two lists therefore have to be kept in
 * step by hand: in each row that has a command, the id is 5010 plus the row number, and the prompt
 * with that same number belongs to it.
 */
#include "tlymcom/vocab/mainview.h"

namespace {
constexpr uint32_t NoCmd = MAIN_VIEW::NoCommand;
constexpr uint16_t NoFn = MAIN_VIEW::NoFunction;
}  // namespace

// Function ids: 65 primary keys, 53 statistics, 60 foreign keys, 70 table
// privileges, 66 procedure columns; 1651 and 1652 the own sets of check
// constraints and triggers.
constinit const MAIN_VIEW MAIN_VIEW::m_aMainView[15] = {
    {0, "CONTENTS", "&Contents", "Contents", 5010, NoFn, false},
    {1, "DATATYPE", "&Data type", "Data type", 5011, NoFn, false},
    {2, "ITEMS", "&Items", "Items", 5012, NoFn, true},
    {3, "COLUMN", "Co&lumn", "Column", 5013, NoFn, true},
    {4, "PK", "&Primary key", "Primary key", 5014, 65, false},
    {5, "INDEX", "I&ndex", "Index", 5015, 53, false},
    {6, "FK", "&Foreign key", "Foreign key", 5016, 60, false},
    {7, "CHECK", "Chec&k constraint", "Check constraint", 5017, 1651, false},
    {8, "TRIGGER", "&Trigger", "Trigger", 5018, 1652, false},
    {9, "FKEXP", "&Exported foreign key", "Exported foreign key", 5019, 60, false},
    {10, "PRIV", "Per&mission", "Permission", 5020, 70, false},
    {11, "PROCCOL", "Procedure co&lumn", "Procedure column", 5021, 66, false},
    {12, "SCRIPTS1", "Scripts &1", "Scripts 1", 5022, NoFn, true},
    {13, "SCRIPTS2", "Scripts &2", "Scripts 2", 5023, NoFn, true},
    {14, "RUNHIST", "&Runs", "Runs", NoCmd, NoFn, false},
};
constinit const MAIN_VIEW& MAIN_VIEW::Contents = s_values[0];
constinit const MAIN_VIEW& MAIN_VIEW::DataType = s_values[1];
constinit const MAIN_VIEW& MAIN_VIEW::Items = s_values[2];
constinit const MAIN_VIEW& MAIN_VIEW::Col = s_values[3];
constinit const MAIN_VIEW& MAIN_VIEW::PK = s_values[4];
constinit const MAIN_VIEW& MAIN_VIEW::Index = s_values[5];
// FKIn and FKOut carry the same function id, 60, so the function id alone cannot tell these two
// pages apart; their codes, FK and FKEXP, can.
constinit const MAIN_VIEW& MAIN_VIEW::FKIn = s_values[6];
constinit const MAIN_VIEW& MAIN_VIEW::CheckConstraint = s_values[7];
constinit const MAIN_VIEW& MAIN_VIEW::Trigger = s_values[8];
constinit const MAIN_VIEW& MAIN_VIEW::FKOut = s_values[9];
constinit const MAIN_VIEW& MAIN_VIEW::Priv = s_values[10];
constinit const MAIN_VIEW& MAIN_VIEW::PCol = s_values[11];
// The names count from 0 but the codes and labels from 1: Scripts0 is the page with code SCRIPTS1,
// and Scripts1 the page with code SCRIPTS2.
constinit const MAIN_VIEW& MAIN_VIEW::Scripts0 = s_values[12];
constinit const MAIN_VIEW& MAIN_VIEW::Scripts1 = s_values[13];
constinit const MAIN_VIEW& MAIN_VIEW::Runs = s_values[14];

const char* GetMainViewPrompt(uint32_t cmdID) {
  static constexpr const char* prompts[] = {
      "Contents\nContents",
      "Data types\nData types",
      "Items\nItems",
      "Column\nColumn",
      "PK\nPrimary key",
      "Index\nIndex",
      "FK\nForeign key",
      "Check constraint\nCheck constraint",
      "Trigger\nTrigger",
      "Exported FK\nExported foreign key",
      "Permission\nPermission",
      "Procedure Column\nProcedure Column",
      "Scripts 1\nScripts 1",
      "Scripts 2\nScripts 2",
  };
  // Command 5013 gives index 3, the Column prompt; 5023 gives the last one, index 13, and 5024
  // gives null. The Runs page has NoCommand, which lies far above the range and gives null too.
  if (cmdID < 5010 || cmdID - 5010 >= std::size(prompts)) return nullptr;
  return prompts[cmdID - 5010];
}
